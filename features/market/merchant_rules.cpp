/*
 * Turns the merchant snapshot into the text, numbers, ordering and filters a merchant panel shows.
 * The functions keep no changing state: data comes in as a snapshot, a row or plain values, and a
 * result goes out. Small lookups pull the views, goal and rows out of the snapshot; row tests such
 * as goods and pinnacle then sort rows into groups, and status decides whether one can be bought.
 * The shop, tooltip and preview functions build on those, so a change to a row test or to status
 * spreads to them.
 */
#include "market/merchant_rules.h"

#include "art/place_names.h"
#include "art/stash_sort.h"
#include "engine/json.h"
#include "kit/palette.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// Each entry holds a key, a name and a tip text. The key is what code compares, as after_value
// does with "shop", so the displayed name can change without touching the logic.
const std::array<MerchantRules::TabDef, 3> MerchantRules::TABS{{
    {"quests", "Quests", "this merchant's offers and your active quest."},
    {"shop", "Shop",
     "blueprint copies, the Dreadnought Corvan and Titan Beacons, bought with standing and Scrip. Copies are "
     "1-run, sell and trade like any copy, and the merchant never sells an original."},
    {"standing", "Standing", "your standing with all three factions and the last changes."},
}};
// The order matters as well as the content: the Standing tab draws its rows in this order, and
// stamp collects the beacon counts in it.
const QStringList MerchantRules::FACTIONS{"raiders", "sentries", "breakers"};
// goods treats a non-empty kind missing from this list as goods. A new kind that is not a material
// has to be added here, or it will be counted and listed as one.
const QStringList MerchantRules::NOT_GOODS{"hull", "module", "corvan", "beacon"};
// Sets the order of module slots in shop_taxonomy. A slot not listed here is still shown, after
// the listed ones.
const QStringList MerchantRules::SLOT_ORDER{"weapon", "drive",  "shield",     "armor",  "hold",
                                            "jam",    "grapple", "hull_brace", "sensor", "mender"};
const QString MerchantRules::RUMOUR_WHAT = QStringLiteral(
    "names a region you have not charted that holds a site you have not found, and marks the site on the "
    "tac-map. Fly into its sector to learn what it is.");

// An unknown key gives an empty string rather than a default tab name.
QString MerchantRules::tab_name(const QString& key)
{
    for (const TabDef& t : TABS)
        if (key == QLatin1String(t.key)) return QString::fromLatin1(t.name);
    return {};
}

// ---------------------------------------------------------------- the snapshot

Dict MerchantRules::views_of(const Dict& snap) { return snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("factions")); }

// The snapshot nests "factions" twice: the outer dict also holds the goal, log and kinds, and the
// inner one maps a faction key to its view. views_of takes both steps.
Dict MerchantRules::view_of(const Dict& snap, const QString& faction) { return views_of(snap).get_dict(faction); }

Dict MerchantRules::goal_of(const Dict& snap) { return snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("goal")); }

Array MerchantRules::rows_of(const Dict& snap, const QString& faction)
{
    return snap.get_dict(QStringLiteral("merchant")).get_array(faction);
}

// Returns the first row with this id, so a duplicate further down is never reached. No match gives
// an empty dict, which callers can test with empty(), as after_value does.
Dict MerchantRules::row_of(const Array& rows, const QString& id)
{
    for (const Var& r : rows)
        if (r.is_dict() && r.dict().get_text(QStringLiteral("id")) == id) return r.dict();
    return {};
}

QString MerchantRules::word(const QString& key)
{
    const QString w = Pal::faction_name(key);
    return w.isEmpty() ? key : w;
}

// The three known factions have fixed plurals. Another key gets an s after its display word, or
// after the key itself when the palette has no name for it.
QString MerchantRules::plural(const QString& key)
{
    if (key == QLatin1String("raiders")) return QStringLiteral("Raiders");
    if (key == QLatin1String("sentries")) return QStringLiteral("Sentries");
    if (key == QLatin1String("breakers")) return QStringLiteral("Breakers");
    return word(key) + u's';
}

// The label wins over the level, and the fallback is used when both are empty. Callers pick the
// fallback, so they decide how a missing view reads.
QString MerchantRules::label_of(const Dict& view, const QString& fallback)
{
    QString l = view.get_text(QStringLiteral("label"));
    if (l.isEmpty()) l = view.get_text(QStringLiteral("level"));
    return l.isEmpty() ? fallback : l;
}

// ---------------------------------------------------------------- merchant rows

bool MerchantRules::pinnacle(const Dict& row)
{
    const QString k = row.get_text(QStringLiteral("kind"));
    return k == QLatin1String("corvan") || k == QLatin1String("beacon");
}

bool MerchantRules::goods(const Dict& row)
{
    // An empty kind is rejected first; without that test a row lacking a kind would count as
    // goods, since an empty string isn't in NOT_GOODS.
    const QString k = row.get_text(QStringLiteral("kind"));
    return !k.isEmpty() && !NOT_GOODS.contains(k);
}

QString MerchantRules::goods_key(const Dict& row)
{
    const QString m = row.get_text(QStringLiteral("material"));
    return m.isEmpty() ? row.get_text(QStringLiteral("key")) : m;
}

int MerchantRules::lot(const Dict& row)
{
    // A row without a lot field is sold singly. goods_name adds the size only above 1, so a lot of
    // 50 labelled Ore reads "Ore x50".
    return row.contains(QStringLiteral("lot")) ? int(row.get_int(QStringLiteral("lot"), 1)) : 1;
}

QString MerchantRules::goods_name(const Dict& row)
{
    const QString label = row.get_text(QStringLiteral("label"));
    const int n = lot(row);
    return n > 1 ? QStringLiteral("%1 x%2").arg(label).arg(n) : label;
}

// Counts what the player holds of a row's item, by kind. Goods and beacons are read as amounts
// from materials, giving 0 when that isn't a dict; for goods this is the number of units, not of
// lots. Corvan, hull and module copies are counted by walking the blueprints.
int MerchantRules::owned(const Dict& snap, const QString& faction, const Dict& row)
{
    const Var& mats = snap.value(QStringLiteral("materials"));
    const QString kind = row.get_text(QStringLiteral("kind"));
    if (goods(row)) return mats.is_dict() ? int(mats.dict().get_int(goods_key(row))) : 0;
    if (kind == QLatin1String("beacon"))
        return mats.is_dict() ? int(mats.dict().get_int(QStringLiteral("beacon_") + row.get_text(QStringLiteral("titan")))) : 0;
    const Array bps = snap.get_array(QStringLiteral("blueprints"));
    int n = 0;
    if (kind == QLatin1String("corvan")) {
        // A corvan row may name its own faction; if it doesn't, the merchant's faction is used for
        // the match.
        const QString f = row.get_text(QStringLiteral("faction"), faction);
        for (const Var& b : bps)
            if (b.get_text(QStringLiteral("kind")) == QLatin1String("corvan") && b.get_text(QStringLiteral("faction")) == f) ++n;
        return n;
    }
    // A row without a numeric class id counts as none owned, and the loop skips blueprints that
    // lack one. Otherwise a missing id could be compared as if it were a real class.
    if (!row.value(QStringLiteral("class_id")).is_number()) return 0;
    const qint64 cls = row.get_int(QStringLiteral("class_id"));
    const QString piece = row.get_text(QStringLiteral("piece"));
    const bool hull = kind == QLatin1String("hull");
    for (const Var& b : bps) {
        if (!b.is_dict() || !b.get(QStringLiteral("class_id")).is_number()) continue;
        if (b.get_text(QStringLiteral("faction")) != faction || b.get_text(QStringLiteral("piece")) != piece) continue;
        if (b.get_int(QStringLiteral("class_id")) != cls) continue;
        // Hulls must also match on line, so two hulls of the same class and piece are kept apart.
        // Modules ignore the line.
        if (hull && b.get_text(QStringLiteral("line")) != row.get_text(QStringLiteral("line"))) continue;
        ++n;
    }
    return n;
}

// Standing is tested before Scrip, so a row short of both reports the standing. REACH is a
// tolerance: a shortfall no larger than it still passes, which absorbs rounding in the doubles.
// When the gap is beyond it, standing 2.0 against a need of 3.5 reads "Need +1.5 standing".
MerchantRules::Status MerchantRules::status(double standing, qint64 scrip, const Dict& row)
{
    const double need = row.get_float(QStringLiteral("standing"));
    const qint64 fee = row.get_int(QStringLiteral("fee"));
    if (standing + REACH < need)
        return {QString::asprintf("Need +%.1f standing", need - standing), Pal::INK_300, false};
    if (scrip < fee) return {QStringLiteral("Need %1 Scrip").arg(thousands(fee)), Pal::INK_300, false};
    return {QStringLiteral("Buy"), Pal::MOSS, true};
}

QString MerchantRules::thousands(qint64 value)
{
    // The magnitude is taken in unsigned arithmetic because the lowest qint64 has no positive
    // counterpart, and negating it as signed would overflow.
    const quint64 mag = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(mag);
    // Commas go in from the right so that earlier positions stay valid. For 1234567 the first
    // lands at index 4 and the next at 1, giving 1,234,567; stopping above 0 keeps 123 from
    // gaining a leading comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

// Joins the last two words with a no-break space so that the last word doesn't wrap alone. Text
// with fewer than two spaces is returned unchanged. The check for last <= 0 comes first because
// lastIndexOf reads a start of -1 as the end of the string.
QString MerchantRules::no_widow(const QString& text)
{
    const qsizetype last = text.lastIndexOf(u' ');
    if (last <= 0 || text.lastIndexOf(u' ', last - 1) < 0) return text;
    QString out = text;
    out[last] = QChar(0x00A0);
    return out;
}

// ---------------------------------------------------------------- the panel

QString MerchantRules::title(const QString& faction, int width)
{
    // A width of zero or less gets the long title, so a caller without a real width can pass 0.
    if (width > 0 && width < SHORT_TITLE_W) return QStringLiteral("Merchant");
    return QStringLiteral("%1 merchant").arg(word(faction));
}

QString MerchantRules::greeting(const Dict& view, const QString& faction)
{
    if (view.get_bool(QStringLiteral("docked"))) return {};
    QString g = QStringLiteral("Dock at a %1 station or outpost to accept, hand in or buy.").arg(word(faction));
    // This reads the level and not the display label, so a view with its own label wording still
    // gets the extra sentence.
    const QString level = view.get_text(QStringLiteral("level"));
    if (level == QLatin1String("Hostile") || level == QLatin1String("KOS")) g += QStringLiteral(" A Restitution hunt needs no dock.");
    return g;
}

// Previews the standing left after buying the picked row, or NONE when there is nothing to
// preview. Quantity counts for modules and goods; other kinds are taken as one. At standing 5.0,
// two modules costing 1.5 each leave 2.0. Only corvan and beacon results are held at 0 or above.
double MerchantRules::after_value(const Dict& snap, const QString& faction, const QString& tab, const QString& pick, int qty)
{
    if (tab != QLatin1String("shop") || pick.isEmpty()) return NONE;
    const Dict row = row_of(rows_of(snap, faction), pick);
    if (row.empty()) return NONE;
    const double now = view_of(snap, faction).get_float(QStringLiteral("standing"));
    const QString kind = row.get_text(QStringLiteral("kind"));
    const int n = (kind == QLatin1String("module") || goods(row)) ? qty : 1;
    double after = now - row.get_float(QStringLiteral("standing")) * n;
    if (pinnacle(row)) after = std::max(0.0, after);
    return after;
}

// Gives the goal's standing only when the goal belongs to this faction and holds a number;
// otherwise NONE, which keeps a missing value from looking like a goal at 0.
double MerchantRules::goal_tick(const Dict& snap, const QString& faction)
{
    const Dict goal = goal_of(snap);
    if (goal.get_text(QStringLiteral("faction")) != faction || !goal.value(QStringLiteral("standing")).is_number()) return NONE;
    return goal.get_float(QStringLiteral("standing"));
}

// Writes the panel inputs and the snapshot parts it draws from as one JSON array, so that two
// states can be compared as bytes. The values carry no names and are told apart by position: pick
// "a" with no confirm differs from confirm "a" with no pick. Something newly drawn from the
// snapshot must be added here, or its change will not alter the stamp.
QByteArray MerchantRules::stamp(const Dict& snap, const StampInputs& in)
{
    const Dict fac = snap.get_dict(QStringLiteral("factions"));
    const Var& mats = snap.value(QStringLiteral("materials"));
    Array beacons;
    if (mats.is_dict())
        for (const QString& f : FACTIONS) beacons.append(Var(mats.dict().get_int(QStringLiteral("beacon_") + f)));
    Array parts;
    parts.reserve(24);
    parts.append(Var(in.faction));
    parts.append(Var(in.tab));
    parts.append(Var(in.pick));
    parts.append(Var(in.confirm));
    parts.append(Var(in.reply));
    parts.append(Var(qint64(in.qty)));
    parts.append(Var(in.can_only));
    parts.append(Var(in.section));
    parts.append(Var(in.slot));
    parts.append(Var(qint64(in.class_filter)));
    parts.append(Var(in.phone));
    // Every faction's view (the Standing tab shows all three), the goal, the log and the kinds.
    parts.append(fac.value(QStringLiteral("factions")));
    parts.append(fac.value(QStringLiteral("goal")));
    parts.append(fac.value(QStringLiteral("log")));
    parts.append(fac.value(QStringLiteral("kinds")));
    // Only the current faction's rows are included, so a change in another merchant's stock leaves
    // the stamp alone.
    parts.append(Var(rows_of(snap, in.faction)));
    parts.append(snap.value(QStringLiteral("scrip")));
    // The goods held and the blueprints themselves feed the OWN marks.
    parts.append(mats);
    parts.append(snap.value(QStringLiteral("blueprints")));
    parts.append(Var(beacons));
    parts.append(Var(in.narrow));
    parts.append(snap.value(QStringLiteral("rumour")));
    return engine::json::write(Var(parts));
}

// ---------------------------------------------------------------- Quests

double MerchantRules::abandon_cost(double reward) { return std::ceil(reward * 0.1 * 10.0 - REACH) / 10.0; }

QStringList MerchantRules::texts_of(const Var& log)
{
    QStringList out;
    for (const Var& v : log.array()) out << v.to_text();
    return out;
}

// Finds the newest reroll or refusal message among the log lines added since saved was taken. It
// assumes that new lines join at the end while old ones may drop off the front. Returns nullopt
// when nothing is new or no new line matches.
std::optional<QString> MerchantRules::take_reply(const QStringList& saved, const QStringList& now)
{
    if (saved == now) return std::nullopt;
    qsizetype k = std::min(saved.size(), now.size());
    // Looks for the longest tail of saved that is also the head of now; lines from k on are new.
    // With saved a, b, c and now b, c, d, k = 3 fails and k = 2 fits, leaving d. Trying long
    // overlaps first stops repeated lines from being taken as new. With no overlap k ends at 0 and
    // the whole list is new.
    for (; k > 0; --k) {
        bool same = true;
        for (qsizetype i = 0; i < k && same; ++i) same = saved[saved.size() - k + i] == now[i];
        if (same) break;
    }
    for (qsizetype i = now.size() - 1; i >= k; --i) {
        const QString& line = now[i];
        // Replies are recognised by their wording, so these strings have to stay in step with the
        // messages written to the log.
        if (line.startsWith(QLatin1String("Offer rerolled")) || line.contains(QLatin1String("reroll"), Qt::CaseInsensitive)
            || line == QLatin1String("That offer is gone.") || line.startsWith(QLatin1String("Quests are closed"))
            || line == QLatin1String("Pick a faction."))
            return line;
    }
    return std::nullopt;
}

QString MerchantRules::kind_word(const Dict& snap, const QString& kind)
{
    const QString w = snap.get_dict(QStringLiteral("factions")).get_dict(QStringLiteral("kinds")).get_text(kind);
    if (!w.isEmpty()) return w;
    // With no word in the snapshot, one is built from the key: "deep_survey" becomes "Deep
    // Survey". Skipping empty parts matters, since the next line reads the first character of each
    // word.
    QStringList words = QString(kind).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString& x : words) x[0] = x[0].toUpper();
    return words.join(u' ');
}

QString MerchantRules::kind_icon(const QString& kind)
{
    static const QHash<QString, QString> icons{{"hunt", "crosshair"},          {"haul", "package"}, {"salvage", "wrench"},
                                               {"survey", "magnifying-glass"}, {"incursion", "flag"}};
    return icons.value(kind, QStringLiteral("scroll"));
}

// Builds the short texts shown for a quest. A restitution hunt on offer has its own set and
// returns early. The same quest once active takes the general path, where the restitution test
// leaves out the rival's cost. The leading + or - is more than text, because chip_colour picks the
// colour from it.
QStringList MerchantRules::chip_parts(const Dict& q, const QString& faction, bool as_offer)
{
    QStringList out;
    const QString rival = q.get_text(QStringLiteral("rival"));
    const double reward = q.get_float(QStringLiteral("reward"));
    const qint64 xp = q.get_int(QStringLiteral("xp"));
    if (as_offer && q.get_bool(QStringLiteral("restitution"))) {
        out << QStringLiteral("Hunt %1 %2 ships in %3+")
                   .arg(q.get_int(QStringLiteral("need"), 1))
                   .arg(word(rival), PlaceNames::layer(q.get_text(QStringLiteral("layer"))));
        out << QString::asprintf("+%.1f ", reward) + word(faction) + QStringLiteral(" standing");
        out << QStringLiteral("+%1 XP").arg(xp);
        out << QStringLiteral("No docking needed");
        return out;
    }
    out << QString::asprintf("+%.1f ", reward) + plural(faction);
    if (q.get_text(QStringLiteral("kind")) == QLatin1String("hunt") && !q.get_bool(QStringLiteral("restitution")))
        out << QString::asprintf("-%.1f ", q.get_float(QStringLiteral("rival_cost"))) + plural(rival);
    out << QStringLiteral("+%1 XP").arg(xp);
    const QString odds = q.get_text(QStringLiteral("odds"));
    if (!odds.isEmpty()) out << odds;
    return out;
}

QColor MerchantRules::chip_colour(const QString& chip)
{
    if (chip.startsWith(u'+')) return Pal::MOSS;
    if (chip.startsWith(u'-')) return Pal::FLARE;
    return Pal::INK_200;
}

// A reroll costs what abandoning would, capped at the standing above zero, so it never pushes
// standing below 0. If abandoning costs 1.2, a standing of 0.5 makes it 0.5 and a standing of -3
// makes it 0, which reroll_price_text words as free.
double MerchantRules::reroll_price(double reward, double standing) { return std::min(abandon_cost(reward), std::max(0.0, standing)); }

QString MerchantRules::reroll_price_text(double price, const QString& faction)
{
    if (price > 0.0)
        return QString::asprintf("for -%.1f ", price) + word(faction) + QStringLiteral(" standing (what abandoning it costs; never below 0)");
    return QStringLiteral("for no standing while yours is at 0 or below");
}

// ---------------------------------------------------------------- Shop

Array MerchantRules::shop_taxonomy(const Array& rows)
{
    // The first pass records which sections have rows and collects distinct module slots. Sections
    // without rows are then left out of the result.
    QSet<QString> marked;
    QStringList slots;
    for (const Var& v : rows) {
        if (!v.is_dict()) continue;
        const Dict& r = v.dict();
        const QString k = r.get_text(QStringLiteral("kind"));
        if (pinnacle(r)) marked.insert(QStringLiteral("titan"));
        else if (k == QLatin1String("hull") || k == QLatin1String("module")) marked.insert(k);
        else if (goods(r)) marked.insert(QStringLiteral("goods"));
        const QString piece = r.get_text(QStringLiteral("piece"));
        if (k == QLatin1String("module") && !piece.isEmpty() && !slots.contains(piece)) slots << piece;
    }
    const auto place = [](const QString& s) {
        const qsizetype i = SLOT_ORDER.indexOf(s);
        // Unlisted slots get 99, beyond the indexes of SLOT_ORDER, and are ordered by name among
        // themselves. So drive, mender, beam, scanner is the sorted order when the last two are
        // unlisted.
        return i < 0 ? 99 : int(i);
    };
    std::sort(slots.begin(), slots.end(), [&](const QString& a, const QString& b) {
        return place(a) != place(b) ? place(a) < place(b) : a < b;
    });
    Array out;
    static const std::array<std::pair<const char*, const char*>, 4> SECTIONS{
        {{"titan", "Dreadnought and Titan"}, {"goods", "Goods"}, {"hull", "Hulls"}, {"module", "Modules"}}};
    for (const auto& [key, label] : SECTIONS) {
        if (!marked.contains(QLatin1String(key))) continue;
        Array subs;
        if (QLatin1String(key) == QLatin1String("module"))
            for (const QString& s : slots) subs.append(Var(Array{Var(s), Var(StashSort::kind_name(s))}));
        // An entry is a key, a label and a list of slot pairs. That list is filled for modules
        // alone and stays empty for the other sections.
        out.append(Var(Array{Var(QString::fromLatin1(key)), Var(QString::fromLatin1(label)), Var(subs)}));
    }
    return out;
}

// Builds the shop's cards from the rows that pass the filter. Rows are sorted once, cheapest
// standing first and then by fee, and the stable sort keeps the merchant's order for ties. The
// cards are filled from that list, so they all share this order.
QList<MerchantRules::Card> MerchantRules::shop_cards(const Array& rows, const Filter& f, double standing, qint64 scrip)
{
    QList<Dict> sorted;
    for (const Var& v : rows)
        if (v.is_dict()) sorted << v.dict();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Dict& a, const Dict& b) {
        const double sa = a.get_float(QStringLiteral("standing")), sb = b.get_float(QStringLiteral("standing"));
        if (sa != sb) return sa < sb;
        return a.get_int(QStringLiteral("fee")) < b.get_int(QStringLiteral("fee"));
    });
    const bool no_slot = f.slot.isEmpty();
    const auto in_section = [&](const char* s) { return f.section == QLatin1String("all") || f.section == QLatin1String(s); };
    // These flags look at the rows before filtering. A titan or goods card therefore stays,
    // possibly empty, when the filter removes its rows, but is absent when the merchant has none.
    // Hull and module cards don't depend on having rows.
    bool has_titan = false, has_goods = false;
    for (const Dict& r : sorted) {
        has_titan = has_titan || pinnacle(r);
        has_goods = has_goods || goods(r);
    }
    const auto keep = [&](const Dict& r, bool class_applies) {
        if (f.can_only && !status(standing, scrip, r).buy) return false;
        // A negative class_filter means no class limit. The titan and goods cards pass
        // class_applies as false, so choosing a class doesn't empty them.
        if (class_applies && f.class_filter >= 0 && r.get_int(QStringLiteral("class_id")) != f.class_filter) return false;
        return true;
    };
    QList<Card> out;
    const auto add = [&](const char* key, const char* title, auto is_kind, bool class_applies) {
        Card c{QString::fromLatin1(key), QString::fromLatin1(title), {}};
        for (const Dict& r : sorted)
            if (is_kind(r) && keep(r, class_applies)) c.rows << r;
        out << c;
    };
    const auto kind_is = [](const char* k) { return [k](const Dict& r) { return r.get_text(QStringLiteral("kind")) == QLatin1String(k); }; };
    if (no_slot && in_section("titan") && has_titan) add("titan", "Dreadnought and Titan", [](const Dict& r) { return pinnacle(r); }, false);
    if (no_slot && in_section("goods") && has_goods) add("goods", "Goods", [](const Dict& r) { return goods(r); }, false);
    if (no_slot && in_section("hull")) add("hull", "Hulls", kind_is("hull"), true);
    // A chosen slot overrides the section: slot "drive" with section "hull" yields just the module
    // card, holding drive rows.
    if (in_section("module") || !no_slot)
        add("module", "Modules",
            [&](const Dict& r) {
                return r.get_text(QStringLiteral("kind")) == QLatin1String("module") && (no_slot || r.get_text(QStringLiteral("piece")) == f.slot);
            },
            true);
    return out;
}

QString MerchantRules::shop_name(const Dict& row, const QString& faction)
{
    const QString kind = row.get_text(QStringLiteral("kind"));
    if (kind == QLatin1String("corvan")) return QStringLiteral("Dreadnought Corvan");
    if (kind == QLatin1String("beacon")) return QStringLiteral("%1 Titan Beacon").arg(word(row.get_text(QStringLiteral("titan"))));
    if (kind == QLatin1String("hull") || kind == QLatin1String("module")) {
        // The label is cut down to the item's own name. If the faction's word is Raider, "Raider
        // Wasp copy" becomes "Wasp".
        QString name = row.get_text(QStringLiteral("label"));
        name.remove(QStringLiteral(" copy"));
        name.remove(word(faction) + u' ');
        return name;
    }
    return goods_name(row);
}

QString MerchantRules::card_tip(const Dict& row, int owned_n, const Status& st)
{
    QString e = QString::asprintf("costs %.1f standing and ", row.get_float(QStringLiteral("standing")))
                + thousands(row.get_int(QStringLiteral("fee"))) + QStringLiteral(" Scrip.");
    // Owning a copy takes priority over the shortfall, so the tip says why a row can't be bought
    // only when none is owned.
    if (owned_n > 0) e += QStringLiteral(" You own %1.").arg(owned_n);
    else if (!st.buy) e += u' ' + st.text + u'.';
    return e;
}

// ---------------------------------------------------------------- Standing and rumour

QPair<QString, QString> MerchantRules::rumour_state(const Dict& offer, bool docked, qint64 scrip, const QString& faction)
{
    // The checks run in order: docking, the offer's own reason, then Scrip. The first string is
    // the button text and the second the reason for blocking; an empty second string means the
    // rumour can be bought, and the panel enables its button on that.
    if (!docked) return {QStringLiteral("Buy"), QStringLiteral("Dock at a %1 station or outpost to buy.").arg(word(faction))};
    const QString why = offer.get_text(QStringLiteral("why"));
    if (!why.isEmpty()) return {QStringLiteral("Buy"), why};
    const qint64 price = offer.get_int(QStringLiteral("price"));
    if (scrip < price)
        return {QStringLiteral("Need %1 Scrip").arg(thousands(price)), QStringLiteral("You need %1 Scrip.").arg(thousands(price))};
    return {QStringLiteral("Buy"), QString()};
}

QString MerchantRules::log_time(qint64 at, const QTimeZone& zone)
{
    // The time is in seconds, not milliseconds, and is shown in the given zone without a year. A
    // value of 0 in UTC reads "01-01 00:00".
    return QDateTime::fromSecsSinceEpoch(at, zone).toString(QStringLiteral("MM-dd HH:mm"));
}
