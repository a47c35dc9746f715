/*
 * Turns the region, tac and law blocks of a snapshot into what a map view displays: edge cells,
 * neighbour ghosts, text lines, chips and banners. The methods share no stored state; each reads
 * the snapshot it is given, through helpers that turn odd types and broken numbers into empty or
 * neutral values. Ids pass through id_text so that numbers and texts compare alike, and most
 * outside text passes through plain. The one result carried over time is the owner record of
 * note_flips: the caller hands it back on the next call together with the flips list, which
 * banners then reads.
 */
#include "tactical/one_map_view.h"

#include "art/place_names.h"
#include "engine/printable.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "map/hex_grid.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_REGION = QStringLiteral("region");
const QString K_TAC = QStringLiteral("tac");
const QString K_LAW = QStringLiteral("law");
const QString K_ID = QStringLiteral("id");
const QString K_NAME = QStringLiteral("name");
const QString K_EDGES = QStringLiteral("edges");
const QString K_CELL = QStringLiteral("cell");
const QString K_TO = QStringLiteral("to");
const QString K_TO_CELL = QStringLiteral("to_cell");
const QString K_BAND = QStringLiteral("band");
const QString K_TIER = QStringLiteral("tier");
const QString K_OWNER = QStringLiteral("owner");

struct Row {
    const char* key;
    const char* word;
    const char* tip;
};

const Row FLAGS[] = {
    {"crim", "CRIM", "criminal: anyone may shoot them without a flag, and station guns fire on them"},
    {"outlaw", "OUTLAW", "outlaw: anyone may shoot them in every band, and Governed police attack on sight"},
    {"war", "WAR", "a war target: your war lets you fire on them in every band, except station sectors and the Human core"},
    {"shield", "NEW",
     "a new pilot under the new-pilot shield: the server refuses every player's attack on them in Governed and Disputed space"},
    {"iron", "IRON", "an Ironman: anyone may attack it in every band with no flag, except at a station or in the Human core"},
};

const Row* flag_row(const QString& flag)
{
    for (const Row& r : FLAGS)
        if (flag == QLatin1String(r.key)) return &r;
    return nullptr;
}

// Outside text on one line, bounded.
QString plain(const QString& text) { return engine::one_line(text, OneMap::TEXT_MAX); }

// A number in a sane range, else the fallback; never converts a huge or broken value.
bool number(const Var& v, double& out)
{
    if (!v.is_number()) return false;
    const double d = v.to_float();
    // The bound also makes the later casts to qint64 well defined.
    if (!std::isfinite(d) || std::abs(d) > 1.0e12) return false;
    out = d;
    return true;
}

double time_of(const Var& v)
{
    // Callers treat 0 as no time set, so a broken value acts like a missing one.
    double d = 0.0;
    return number(v, d) ? d : 0.0;
}

// A whole number from a number or a text of digits; false for anything else.
bool whole(const Var& v, qint64& out)
{
    double d = 0.0;
    if (number(v, d)) {
        // Drops the fraction toward zero: 2.9 gives 2. Callers that need an exact whole number
        // have to compare again, as id_text does.
        out = qint64(std::trunc(d));
        return true;
    }
    if (v.is_text()) {
        bool ok = false;
        const qint64 n = v.text().toLongLong(&ok);
        // On failure out keeps its old value, so the result must be checked before out is used.
        if (ok) out = n;
        return ok;
    }
    return false;
}

bool non_empty_text(const Var& v) { return v.is_text() && !v.text().isEmpty(); }

// "%s %+.2f" with a sign on zero too.
QString signed_2(double v)
{
    // Replaces a negative zero, which would print as -0.00, and anything not finite by plain zero,
    // which prints as +0.00.
    if (!std::isfinite(v) || v == 0.0) v = 0.0;
    return QString::asprintf("%+.2f", v);
}

// Must match the key form of the shape record, whose keys ghost_cells splits at the comma.
QString shape_key(QPoint c) { return QStringLiteral("%1,%2").arg(c.x()).arg(c.y()); }

QPointF unit(QPointF v)
{
    const double len = std::hypot(v.x(), v.y());
    // A zero vector stays zero instead of being divided by its length; as a direction it then
    // scores 0 against everything.
    return len > 0.0 ? v / len : QPointF();
}

}  // namespace

// ---------------------------------------------------------------- tables

QString OneMap::band_short(const QString& band)
{
    if (band == QLatin1String("governed")) return QStringLiteral("Governed");
    if (band == QLatin1String("disputed")) return QStringLiteral("Disputed");
    if (band == QLatin1String("nml")) return QStringLiteral("NML");
    return QString();
}

QString OneMap::band_law(const QString& band)
{
    if (band == QLatin1String("governed"))
        return QStringLiteral("Governed space: the server refuses random fights, police attack outlaws on sight, and only wars, "
                              "duels and Ironmen allow fights (never at a station or in the Human core).");
    if (band == QLatin1String("disputed"))
        return QStringLiteral("Disputed space: anyone may attack you, but an attacker who is not at war with you turns criminal; "
                              "anyone may shoot criminals and outlaws, and station guns fire on them.");
    if (band == QLatin1String("nml"))
        return QStringLiteral("No Man's Land: anyone may attack you with no flag, and a lost ship is lost in full.");
    return QString();
}

QString OneMap::flag_word(const QString& flag)
{
    const Row* r = flag_row(flag);
    // A flag without a row is still shown, as its own name in capitals.
    return r ? QString::fromLatin1(r->word) : plain(flag).toUpper();
}

QString OneMap::flag_tip(const QString& flag)
{
    const Row* r = flag_row(flag);
    return r ? QString::fromLatin1(r->tip) : plain(flag);
}

// ---------------------------------------------------------------- blocks

Dict OneMap::region(const Dict& snap) { return snap.get_dict(K_REGION); }
Dict OneMap::tac(const Dict& snap) { return snap.get_dict(K_TAC); }
Dict OneMap::law(const Dict& snap) { return snap.get_dict(K_LAW); }

// Either block is enough; the two may arrive separately.
bool OneMap::is_on(const Dict& snap) { return !region(snap).empty() || !tac(snap).empty(); }

// Gives one text form for ids sent as text or as numbers: 7 and "7" both become "7". A fractional
// number such as 7.5 gives an empty text, because truncating it would name another id.
QString OneMap::id_text(const Var& value)
{
    if (value.is_text()) return value.text();
    qint64 n = 0;
    if (value.is_number() && whole(value, n) && double(n) == value.to_float()) return QString::number(n);
    return QString();
}

// Returns the first row whose id matches, or an empty record; callers read a missing row as one
// with no fields.
Dict OneMap::tac_row(const Dict& snap, const QString& rid)
{
    for (const Var& row : tac(snap).get_array(QStringLiteral("regions")))
        if (row.is_dict() && id_text(row.dict().value(K_ID)) == rid) return row.dict();
    return {};
}

bool OneMap::in_pocket(const Dict& snap)
{
    const QString layer = snap.get_text(QStringLiteral("layer"));
    const Dict r = region(snap);
    // True when the player's layer is not the region itself. Without a layer or a region it is
    // false, so missing data does not hide the edges.
    return !layer.isEmpty() && !r.empty() && layer != id_text(r.value(K_ID));
}

// Answers (-1, -1) for anything unreadable, which callers must treat as no cell. Fractions are cut
// toward zero, and the bound of a million keeps the conversion to int in range.
QPoint OneMap::cell_of(const Var& value)
{
    if (!value.is_array() || value.array().size() < 2) return {-1, -1};
    double x = 0.0, y = 0.0;
    if (!number(value.array().at(0), x) || !number(value.array().at(1), y)) return {-1, -1};
    if (std::abs(x) > 1.0e6 || std::abs(y) > 1.0e6) return {-1, -1};
    return {int(std::trunc(x)), int(std::trunc(y))};
}

QString OneMap::region_name(const Dict& r)
{
    const QString name = plain(r.get_text(K_NAME));
    if (!name.isEmpty()) return name;
    // An unnamed region falls back to the name derived from its id.
    return plain(Names::layer(id_text(r.value(K_ID))));
}

// ---------------------------------------------------------------- edges and ghosts

QList<Dict> OneMap::edges_at(const Dict& snap, QPoint cell)
{
    QList<Dict> out;
    // The edges belong to the region's own map, so none are reported while the player is in
    // another layer.
    if (in_pocket(snap)) return out;
    for (const Var& row : region(snap).get_array(K_EDGES)) {
        if (!row.is_dict()) continue;
        const Dict& edge = row.dict();
        // An edge without a readable destination is left out here and in edge_cells, so both agree
        // on which edges exist.
        if (id_text(edge.value(K_TO)).isEmpty()) continue;
        if (cell_of(edge.value(K_CELL)) == cell) out << edge;
    }
    return out;
}

// Groups the edges by cell, keeping the order in which cells first appear. ghost_cells depends on
// that order, since earlier ghosts take cells away from later ones.
OneMap::EdgeCells OneMap::edge_cells(const Dict& snap)
{
    EdgeCells out;
    if (in_pocket(snap)) return out;
    for (const Var& row : region(snap).get_array(K_EDGES)) {
        if (!row.is_dict()) continue;
        const Dict& edge = row.dict();
        if (id_text(edge.value(K_TO)).isEmpty()) continue;
        const QPoint cell = cell_of(edge.value(K_CELL));
        // Unreadable cells are dropped; otherwise they would all gather in one group at (-1, -1).
        if (cell == QPoint(-1, -1)) continue;
        auto it = std::find_if(out.begin(), out.end(), [cell](const auto& p) { return p.first == cell; });
        if (it == out.end()) out.append({cell, {edge}});
        else it->second.append(edge);
    }
    return out;
}

// For each edge that names an arrival cell, picks a free neighbour of the edge's cell to stand for
// the region beyond. It finds the middle of the shape, collects the cells that may not be used,
// then scores the neighbours; an edge with no free neighbour gets no ghost.
QList<OneMap::Ghost> OneMap::ghost_cells(const Dict& snap, const HexGrid& hex, const Dict& shape)
{
    QList<Ghost> out;
    const EdgeCells groups = edge_cells(snap);
    if (groups.isEmpty() || shape.empty()) return out;
    // The middle: the mean centre of the shape's cells that are not holes.
    QPointF middle;
    int count = 0;
    for (const auto& [key, kind] : shape) {
        // Holes do not pull the middle, yet their keys are in the shape, so blocked still refuses
        // them as ghost cells.
        if (kind.to_text() == QLatin1String("missing")) continue;
        const QStringList parts = key.split(u',');
        bool okx = false, oky = false;
        const int x = parts.size() == 2 ? parts[0].toInt(&okx) : 0;
        const int y = parts.size() == 2 ? parts[1].toInt(&oky) : 0;
        // A key that is not two whole numbers is skipped rather than counted as cell 0,0.
        if (!okx || !oky) continue;
        middle += hex.center({x, y});
        ++count;
    }
    // Prevents a division by zero when no key was usable.
    if (count == 0) return out;
    middle /= count;
    // A box: x0, y0, x1, y1.
    const Array box = snap.get_dict(QStringLiteral("layout")).get_array(QStringLiteral("box"));
    double b[4] = {0, 0, 0, 0};
    bool boxed = box.size() >= 4;
    // One unreadable bound switches the box test off altogether, so a half-read box cannot block
    // cells.
    for (int i = 0; boxed && i < 4; ++i) boxed = number(box.at(i), b[i]);
    QSet<QPoint> inside;
    for (const auto& g : groups) inside.insert(g.first);
    QSet<QPoint> ghosts;
    // A ghost may not lie on the shape, on an earlier ghost, on an edge cell or in the layout box.
    // The box includes its ends: 0, 0, 9, 9 blocks columns 0 to 9.
    auto blocked = [&](QPoint c) {
        if (shape.contains(shape_key(c)) || ghosts.contains(c) || inside.contains(c)) return true;
        return boxed && b[0] <= c.x() && c.x() <= b[2] && b[1] <= c.y() && c.y() <= b[3];
    };
    for (const auto& [cell, edges] : groups) {
        // Only edges with an arrival cell count, and their number chooses the scoring below: two
        // edges of which one lacks to_cell are scored like a single edge.
        QList<Dict> kept;
        for (const Dict& e : edges)
            if (e.value(K_TO_CELL).is_array()) kept << e;
        const QPointF from = hex.center(cell);
        const HexGrid::Cube c = HexGrid::cube_of(cell);
        for (const Dict& edge : kept) {
            // Points from the arrival cell, placed on this same grid, through the middle. Arriving
            // at the left side means travelling right, so the ghost is wanted on the right.
            const QPointF wanted = unit(middle - hex.center(cell_of(edge.value(K_TO_CELL))));
            QPoint best(-1, -1);
            double best_score = -std::numeric_limits<double>::infinity();
            bool found = false;
            for (const HexGrid::Cube& d : HexGrid::dirs()) {
                const QPoint n = HexGrid::cell_of_cube({c.q + d.q, c.r + d.r, c.s + d.s});
                if (blocked(n)) continue;
                const QPointF at = hex.center(n);
                double score = 0.0;
                // A lone edge takes the neighbour farthest from the middle; the squared distance
                // is enough for comparing. Several edges on one cell would then compete for the
                // same spot, so each takes the neighbour whose direction best matches its wanted
                // one, measured by the dot product.
                if (kept.size() == 1) {
                    const QPointF v = at - middle;
                    score = v.x() * v.x() + v.y() * v.y();
                } else {
                    const QPointF step = unit(at - from);
                    score = step.x() * wanted.x() + step.y() * wanted.y();
                }
                // The strict comparison lets the first direction win a tie, so the same input
                // gives the same ghost each time.
                if (!found || score > best_score) {
                    found = true;
                    best_score = score;
                    best = n;
                }
            }
            if (!found) continue;
            // Reserved at once, so the next edge cannot choose the same cell.
            ghosts.insert(best);
            Dict copy = edge;
            // The ghost's record is a copy of the edge plus the cell it leaves from, since best
            // holds only the ghost's own place.
            copy.insert(QStringLiteral("from"), Var(Array{Var(cell.x()), Var(cell.y())}));
            out << Ghost{best, copy};
        }
    }
    return out;
}

// ---------------------------------------------------------------- texts

QString OneMap::wait_text(double seconds)
{
    // Negative or broken input reads as 0:00. Units left over are cut off, not rounded: 3725 s
    // gives 1 h 02 min, 754 s gives 12 min and 75 s gives 1:15.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const qint64 s = qint64(std::floor(std::min(seconds, 1.0e9)));
    if (s >= 3600) return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
    if (s >= 600) return QStringLiteral("%1 min").arg(s / 60);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString OneMap::faction_plural(const QString& faction)
{
    const QString key = plain(faction);
    if (key.isEmpty()) return QStringLiteral("Nobody");
    // Splits at underscores and capitalises each word, so red_fleet becomes Red Fleet; doubled
    // underscores leave no empty words. No plural ending is added.
    QStringList words = key.split(u'_', Qt::SkipEmptyParts);
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1);
    return words.join(u' ');
}

QString OneMap::faction_name(const QString& faction)
{
    // A faction the palette does not know is spelled from its key.
    return Pal::is_faction(faction) ? Pal::faction_name(faction) : faction_plural(faction);
}

QString OneMap::owner_line(const QString& owner, bool contested, const QString& band, const QString& challenger, const QString& npc)
{
    // Decided before the owner is looked at, so an owner sent for such a region is ignored and
    // only the NPC faction can be named.
    if (band == QLatin1String("nml"))
        return npc.isEmpty() ? QStringLiteral("No faction owns No Man's Land") : QStringLiteral("%1 space").arg(faction_name(npc));
    if (owner.isEmpty()) return contested ? QStringLiteral("Contested, no owner") : QStringLiteral("No owner");
    QString line = QStringLiteral("%1 space").arg(faction_name(owner));
    if (contested) {
        line += QStringLiteral(", contested");
        // A challenger is named only for a contested region that has an owner; with no owner the
        // shorter text above is returned.
        if (!challenger.isEmpty()) line += QStringLiteral(" by the %1").arg(faction_plural(challenger));
    }
    return line;
}

QString OneMap::crossing_line(const Dict& snap)
{
    const Dict r = region(snap);
    if (r.empty()) return QString();
    QStringList parts{region_name(r)};
    qint64 tier = 0;
    if (r.contains(K_TIER) && whole(r.value(K_TIER), tier)) parts << QStringLiteral("Tier %1").arg(tier);
    const QString band = r.get_text(K_BAND);
    parts << plain(Names::band(band));
    const Var& claim = r.value(QStringLiteral("claim"));
    const QString charter = claim.is_dict() ? plain(claim.get_text(QStringLiteral("charter"))) : QString();
    const QString owner = r.get_text(K_OWNER);
    // A charter's claim takes the place of the owning faction, so at most one holder is named.
    if (!charter.isEmpty()) parts << charter;
    else if (!owner.isEmpty() && band != QLatin1String("nml")) parts << faction_plural(owner);
    // A missing band name would otherwise leave two separators in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

// Looks first for a time on the region's own row, then follows the row's front to the matching
// entry in fronts. 0 means that no storm is known, which banners relies on.
double OneMap::storm_at(const Dict& snap, const QString& rid)
{
    const Dict row = tac_row(snap, rid);
    double at = 0.0;
    if (number(row.value(QStringLiteral("storm_at")), at)) return at;
    const Var& front = row.value(QStringLiteral("front"));
    if (row.empty() || front.is_null()) return 0.0;
    for (const Var& f : tac(snap).get_array(QStringLiteral("fronts"))) {
        if (!f.is_dict()) continue;
        const Var& n = f.get(QStringLiteral("front"));
        // Numbers are compared by value, so 3 and 3.0 match; other types need equality as they
        // are.
        const bool same = n.is_number() && front.is_number() ? n.to_float() == front.to_float() : n == front;
        if (same) return time_of(f.get(QStringLiteral("at")));
    }
    return 0.0;
}

bool OneMap::fronts_on(const Var& rows)
{
    if (!rows.is_array() || rows.array().isEmpty()) return false;
    const Var& first = rows.array().first();
    // Only the first row is examined, so the list is taken to be uniform.
    return first.is_dict() && first.has(QStringLiteral("front")) && first.has(QStringLiteral("regions"));
}

bool OneMap::claim_is_mine(const Dict& snap, const Var& colour)
{
    const Var& charter = snap.value(QStringLiteral("charter"));
    // A missing colour must not count as a match between two absent values.
    if (!charter.is_dict() || colour.is_null()) return false;
    const Var& own = charter.get(QStringLiteral("colour"));
    if (own.is_null()) return false;
    qint64 a = 0, b = 0;
    // Both sides are read as whole numbers, so 12 and "12" are the same colour.
    return whole(own, a) && whole(colour, b) && a == b;
}

// Returns three texts in fixed order: the line, its tooltip and the raw band. The list is empty
// without a readable tier, so callers must check before indexing.
QStringList OneMap::tier_line(const Dict& snap, bool short_form)
{
    const Dict r = region(snap);
    qint64 tier = 0;
    if (r.empty() || !r.contains(K_TIER) || !whole(r.value(K_TIER), tier)) return {};
    const QString band = r.get_text(K_BAND);
    const QString mark = Pal::band_rank(band, 0) == 2 ? QStringLiteral("! ") : QString();
    const QString npc = r.get_text(QStringLiteral("npc_faction"));
    // Set only in No Man's Land with an NPC faction. It then replaces the band name in the long
    // form and adds the paragraph about that faction to the tooltip.
    const QString space = band == QLatin1String("nml") && !npc.isEmpty() ? QStringLiteral("%1 space").arg(faction_name(npc)) : QString();
    const QString band_name = plain(Names::band(band));
    const QString name = region_name(r);
    QString text;
    if (short_form) {
        const QString word = band_short(band);
        // Tier 2 in governed space reads T2 Governed; a band with no short word shows its full
        // name.
        text = QStringLiteral("%1T%2 %3").arg(mark).arg(tier).arg(word.isEmpty() ? band_name : word);
    } else {
        // The last two texts go in with one arg call, so a percent sign followed by a digit inside
        // the first is not taken for a placeholder.
        text = QStringLiteral("%1Tier %2 · %3 · %4").arg(mark).arg(tier).arg(space.isEmpty() ? band_name : space, name);
    }
    QString effect = QStringLiteral("tier %1 of 6. The higher the tier, the better geared and larger the NPC squads, the stronger "
                                    "the incursions, and the better the loot and pay. %2")
                         .arg(tier)
                         .arg(band_law(band));
    if (!space.isEmpty())
        effect += QStringLiteral(" %1: the %2 spawn here and attack anyone below Trusted standing with them, and killing them "
                                 "here costs no standing. No faction owns it, so a charter may claim it.")
                      .arg(space, faction_plural(npc));
    const QString item = r.get_text(K_NAME).isEmpty() ? QStringLiteral("This region") : plain(r.get_text(K_NAME));
    // Trimmed because an unknown band adds an empty law text and would leave a trailing space.
    return {plain(text), Kit::tip(item, effect.trimmed()), band};
}

OneMap::LawLine OneMap::law_line(const Dict& snap, double now)
{
    const Dict l = law(snap);
    if (l.empty()) return {};
    const QString label = plain(l.get_text(QStringLiteral("label")));
    const double pirate = time_of(l.value(QStringLiteral("pirate")));
    const QString standing =
        label.isEmpty() ? QStringLiteral("Pirate standing %1").arg(signed_2(pirate)) : QStringLiteral("%1 %2").arg(label, signed_2(pirate));
    // Outlaw is tested first and hides a criminal countdown running at the same time.
    if (l.get_bool(QStringLiteral("outlaw"))) return {QStringLiteral("! Outlaw · %1").arg(standing), true};
    const double until = time_of(l.value(QStringLiteral("criminal_until")));
    if (until > now)
        return {QStringLiteral("! Criminal %1 · %2").arg(wait_text(std::ceil(until - now)), standing), true};
    return {standing, false};
}

QList<QPair<QString, QStringList>> OneMap::flag_rows(const Dict& snap)
{
    QList<QPair<QString, QStringList>> out;
    const Var& flags = snap.value(QStringLiteral("flags"));
    if (!flags.is_dict()) return out;
    for (const auto& [name, list] : flags.dict()) {
        if (!list.is_array()) continue;
        QStringList words;
        for (const Var& w : list.array())
            if (non_empty_text(w)) words << plain(w.text());
        // A name with no usable flag gets no row at all.
        if (words.isEmpty()) continue;
        out.append({plain(name), words});
    }
    // Sorted by the cleaned name, so rows stay in place from one snapshot to the next; names that
    // become equal by cleaning keep their relative order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

QStringList OneMap::shield_chip(const Dict& snap, double now, bool phone)
{
    const double until = time_of(snap.value(QStringLiteral("new_pilot_shield")));
    // An empty list means no chip, which covers a missing shield time too because time_of gives 0.
    if (until <= now) return {};
    const qint64 left = qint64(std::ceil(std::min(until - now, 1.0e9)));
    // From one day on it shows days and hours: 90000 s is 1 d 1 h. Below that wait_text takes
    // over.
    const QString span = left >= 86400 ? QStringLiteral("%1 d %2 h").arg(left / 86400).arg((left % 86400) / 3600) : wait_text(double(left));
    const QString tip = Kit::tip(QStringLiteral("New-pilot shield"),
                                 QStringLiteral("no player can attack you in Governed or Disputed space for %1 more. NPCs and "
                                                "incursions still fight you. It ends for good if you attack a pilot or a charter's "
                                                "structure, or enter No Man's Land, the Rift or a Titan fight.")
                                     .arg(span));
    return {phone ? QStringLiteral("Shielded") : QStringLiteral("New-pilot shield"), tip};
}

// ---------------------------------------------------------------- flips and banners

Dict OneMap::note_flips(const Dict& seen, const Dict& snap, double now, QList<Flip>& flips)
{
    // Compares each region's owner with the one in seen, appends changes to flips and returns the
    // record to pass as seen next time. flips is ordered oldest first, because entries are
    // appended with the current time, and the expiry loop depends on it: it looks at the front
    // alone.
    const Dict t = tac(snap);
    // A snapshot without the block keeps the old record, so a gap does not lose the owners to
    // compare with.
    if (t.empty()) return seen;
    Dict owners;
    QHash<QString, QString> bands;
    for (const Var& row : t.get_array(QStringLiteral("regions"))) {
        if (!row.is_dict()) continue;
        const QString id = id_text(row.dict().value(K_ID));
        // SEEN_MAP is the key under which the record keeps the map's id, so no region may use it.
        if (id.isEmpty() || id == SEEN_MAP) continue;
        owners.insert(id, row.dict().get_text(K_OWNER));
        bands.insert(id, row.dict().get_text(K_BAND));
    }
    const QString map = id_text(t.value(QStringLiteral("map")));
    // The first record and a change of map only set the starting point; without this test, owners
    // from another map would be reported as flips.
    if (!seen.empty() && seen.get_text(SEEN_MAP) == map) {
        for (const auto& [id, owner] : owners) {
            // A region absent from the last record has no earlier owner, so its appearance is no
            // flip.
            if (!seen.contains(id)) continue;
            const QString was = seen.get_text(id);
            // Only disputed regions announce a change, yet the new owner is recorded for every
            // band. Losing an owner counts too, as the new owner is then an empty text.
            if (was != owner.text() && bands.value(id) == QLatin1String("disputed")) flips.append({id, owner.text(), now});
        }
    }
    while (!flips.isEmpty() && now - flips.first().at > FLIP_SHOW_S) flips.removeFirst();
    owners.insert(SEEN_MAP, map);
    return owners;
}

// Builds the banners in a fixed order: Rift, flips, storm front. The first text of each is made
// from ids and start times, so it stays the same while the second counts down.
QList<OneMap::Banner> OneMap::banners(const Dict& snap, double now, const QList<Flip>& flips)
{
    QList<Banner> out;
    if (!is_on(snap)) return out;
    const Dict r = region(snap);
    // 1. A running Rift encounter.
    const Var& rift = r.value(QStringLiteral("rift_encounter"));
    if (rift.is_dict() && !rift.dict().empty() && rift.get_text(QStringLiteral("status")) != QLatin1String("cleared")) {
        const Dict& e = rift.dict();
        const QString status = e.get_text(QStringLiteral("status"));
        // The hostile count is the text for every status other than holding and warning.
        QString part = QStringLiteral("%1 hostile").arg(e.get_int(QStringLiteral("remaining")));
        if (status == QLatin1String("holding")) {
            int held = 0, all = 0;
            for (const Var& o : e.get_array(QStringLiteral("objectives"))) {
                if (!o.is_dict()) continue;
                ++all;
                // An objective is held only when it is occupied and no hostiles remain there: with
                // three objectives, two occupied and one of those still fought over, the banner
                // says 1/3.
                if (o.get_bool(QStringLiteral("occupied")) && o.get_int(QStringLiteral("remaining")) == 0) ++held;
            }
            part = QStringLiteral("Hold %1/%2 · %3/%4s")
                       .arg(held)
                       .arg(all)
                       .arg(QString::number(time_of(e.value(QStringLiteral("hold_elapsed"))), 'f', 1),
                            QString::number(time_of(e.value(QStringLiteral("hold_seconds"))), 'f', 1));
        } else if (status == QLatin1String("warning")) {
            const Var& at = e.value(QStringLiteral("warning_at"));
            // A missing or past warning time shows 0:00 rather than a negative wait.
            const double left = at.is_null() ? 0.0 : std::max(0.0, std::ceil(time_of(at) - now));
            part = QStringLiteral("Wave in %1").arg(wait_text(left));
        }
        out << Banner{QStringLiteral("om:rift:") + plain(id_text(e.value(K_ID))),
                      QStringLiteral("Rift T%1 · Wave %2/%3 · %4 · Objectives in Fireteam chat")
                          .arg(e.get_int(K_TIER))
                          .arg(e.get_int(QStringLiteral("wave"), 1))
                          .arg(e.get_int(QStringLiteral("waves"), 1))
                          .arg(part)};
    }
    // 2. The owner flips noted, oldest first.
    for (const Flip& f : flips) {
        const QString name = plain(Names::layer(f.region));
        out << Banner{QStringLiteral("om:flip:%1:%2:%3").arg(f.region, f.owner).arg(qint64(std::floor(f.at))),
                      f.owner.isEmpty() ? QStringLiteral("%1 has no owner now").arg(name)
                                        : QStringLiteral("%1 fell to the %2").arg(name, faction_plural(f.owner))};
    }
    // 3. The storm front on the player's region, from 300 s before it.
    const Dict t = tac(snap);
    // The player's own region from tac is preferred; the region block's id serves when tac has no
    // me field.
    const QString rid = t.contains(QStringLiteral("me")) ? id_text(t.value(QStringLiteral("me"))) : id_text(r.value(K_ID));
    const double at = storm_at(snap, rid);
    const Var& storm = snap.get_dict(QStringLiteral("events")).value(QStringLiteral("storm"));
    const bool building = storm.is_dict() && !storm.dict().empty();
    // The front is announced only while it lies ahead and within STORM_WARN_S, and not once the
    // events block carries a storm record. The test for a positive time drops the 0 that storm_at
    // gives for no storm.
    if (at > 0.0 && at >= now && at - now <= STORM_WARN_S && !building)
        out << Banner{QStringLiteral("om!front:%1:%2").arg(rid).arg(qint64(std::floor(at))),
                      QStringLiteral("A storm front reshapes %1 in %2").arg(plain(Names::layer(rid)), wait_text(std::floor(at - now)))};
    return out;
}
