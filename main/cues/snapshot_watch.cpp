/*
 * Boils a snapshot down to a flat Record and works out from two successive Records, receipt lists
 * or chat lines what has just happened. watch() makes the Record, event_cues() compares it with
 * the one before and returns cue names, and the smaller functions answer single questions, such as
 * which ships were lost. Nothing is kept between calls, so the caller holds the previous Record
 * and passes it back in. Malformed input mostly ends as an empty value, -1 or no cue instead of an
 * error.
 */
#include "main/cues/snapshot_watch.h"

#include "engine/json.h"
#include "kit/kit.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

bool filled(const Var& v)
{
    // A number falls to the default and counts as filled, zero included.
    switch (v.kind()) {
    case Var::Kind::Null: return false;
    case Var::Kind::Bool: return v.to_bool();
    case Var::Kind::Text: return !v.text().isEmpty();
    case Var::Kind::Array: return !v.array().isEmpty();
    case Var::Kind::Dict: return !v.dict().empty();
    default: return true;
    }
}

// A cell as a pair of whole numbers; none for anything else.
std::optional<QPoint> cell_of(const Var& v)
{
    if (!v.is_array() || v.array().size() != 2 || !v.array()[0].is_number() || !v.array()[1].is_number()) return std::nullopt;
    return QPoint(int(v.array()[0].to_int()), int(v.array()[1].to_int()));
}

bool word_char(QChar c)
{
    // A hyphen belongs to names, as in the chat dock.
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

}  // namespace

// The pointer leads into this record's own list, so it holds until ships is changed or the record
// goes away; with duplicate ids the first row wins.
const SnapshotWatch::Ship* SnapshotWatch::Record::ship(const QString& id) const
{
    for (const Ship& s : ships)
        if (s.id == id) return &s;
    return nullptr;
}

QString SnapshotWatch::id_of(const Var& row)
{
    // Whole number 7 and text "7" both give "7", so ids compare equal whichever way a snapshot
    // writes them. Anything without a text or number id gives an empty string.
    if (!row.is_dict()) return {};
    const Var& id = row.get(QStringLiteral("id"));
    if (id.is_text()) return id.text();
    if (id.is_int()) return QString::number(id.to_int());
    if (id.is_float()) return QString::number(id.to_float());
    return {};
}

SnapshotWatch::Record SnapshotWatch::watch(const Dict& snap, double now, const Record& was)
{
    Record r;
    r.valid = true;
    r.docked = snap.get_bool(QStringLiteral("docked"));
    const Var& transit_at = snap.value(QStringLiteral("transit_at"));
    // Transit outlasts its arrival time by one second: with transit_at 100 it still holds at 100.5
    // and has ended at 101. event_cues() plays "arrive" on that change.
    r.transit = transit_at.is_number() && transit_at.to_float() > 0 && now < transit_at.to_float() + 1.0 &&
                filled(snap.value(QStringLiteral("transit_dest")));
    r.layer = snap.get_text(QStringLiteral("layer"));
    r.incursions = incursion_ids(snap.value(QStringLiteral("incursions")));
    const Var& ping_at = snap.value(QStringLiteral("ping_at"));
    r.ping = ping_at.is_number() ? std::max(0.0, ping_at.to_float() - now) : 0.0;
    QSet<QPoint> own_cells;
    const Var& ships = snap.value(QStringLiteral("ships"));
    if (ships.is_array()) {
        for (const Var& row : ships.array()) {
            if (!row.is_dict()) continue;
            Ship s;
            s.id = id_of(row);
            s.row = row;
            s.hull = Kit::hull_now(row);
            s.shield = Kit::shield_now(row);
            s.locked = row.get_bool(QStringLiteral("locked"));
            s.cycle = row.get_float(QStringLiteral("cycle_at"));
            s.cycle_total = row.get_float(QStringLiteral("cycle_total"));
            // -1 marks a row without a shield value, so that event_cues() can't mistake a missing
            // shield for one that has just dropped to 0.
            s.ev_shield = row.has(QStringLiteral("shield")) ? s.shield : -1.0;
            s.ev_target = row.get(QStringLiteral("lock_target")).to_text();
            if (row.get_bool(QStringLiteral("in_space"))) r.flying_ids.insert(s.id);
            // A row that doesn't say in_space still lends its cell here. The cells must be
            // gathered before the npcs are read, because they decide who is hostile.
            if (row.get_bool(QStringLiteral("in_space"), true))
                if (auto c = cell_of(row.get(QStringLiteral("cell")))) own_cells.insert(*c);
            const Var& mining = row.get(QStringLiteral("mining"));
            if ((mining.is_dict() && !mining.dict().empty()) || (mining.is_bool() && mining.to_bool()) ||
                (mining.is_text() && !mining.text().isEmpty()))
                r.ev_mining = true;
            r.ships << s;
        }
    }
    const Ship* active = nullptr;
    for (const Ship& s : r.ships)
        if (s.row.get_bool(QStringLiteral("selected"))) {
            active = &s;
            break;
        }
    if (!active && !r.ships.isEmpty()) active = &r.ships.first();
    if (active) {
        r.active_id = active->id;
        // A row with neither key counts as 1 of 1, and the floor of 1 under hull_max rules out
        // dividing by zero. A hull of 25 out of 100 gives 0.25 and is low; 30 out of 100 isn't
        // below LOW_HULL.
        const double cur = active->row.has(QStringLiteral("hull")) ? active->hull : 1.0;
        const double max = std::max(1.0, active->row.get_float(QStringLiteral("hull_max"), 1.0));
        r.low = !r.docked && cur / max < LOW_HULL;
        const Var& jam = active->row.get(QStringLiteral("jam_at"));
        r.active_jammed = jam.is_number() && jam.to_float() > now;
    }
    const Var& npcs = snap.value(QStringLiteral("npcs"));
    if (npcs.is_array())
        for (const Var& row : npcs.array()) {
            if (!row.is_dict()) continue;
            const QString id = id_of(row);
            // Noted ahead of the pilot check, so the lost-lock cue also works for pilots, while
            // hostiles leaves them out.
            r.ev_contacts.insert(id);
            if (row.get_bool(QStringLiteral("pilot"))) continue;
            if (auto c = cell_of(row.get(QStringLiteral("cell"))); c && own_cells.contains(*c)) r.hostiles.insert(id);
        }
    for (const Var& row : snap.get_array(QStringLiteral("contracts")))
        if (row.is_dict() && row.get_bool(QStringLiteral("done"))) ++r.contracts;
    r.tut_step = int(snap.get_dict(QStringLiteral("tutorial")).get_int(QStringLiteral("step")));
    // The event fields.
    r.ev_name = snap.get_text(QStringLiteral("name"));
    const Var& shard = snap.value(QStringLiteral("shard"));
    // With -1 for an unknown level, event_cues() skips the skill cue rather than take the first
    // known level for a rise.
    r.ev_shard = shard.is_dict() ? int(shard.get_int(QStringLiteral("level"), -1)) : -1;
    r.has_quests = true;
    for (const Var& q : snap.get_array(QStringLiteral("quests")))
        if (q.is_dict())
            r.ev_quests.insert(q.get(QStringLiteral("faction")).to_text() + QLatin1Char('|') + q.get(QStringLiteral("kind")).to_text() +
                               QLatin1Char('|') + q.get(QStringLiteral("text")).to_text());
    r.ev_trade = trade_log_print(snap.get_dict(QStringLiteral("trade")).value(QStringLiteral("log")));
    const Var& prints = snap.value(QStringLiteral("blueprints"));
    r.ev_prints = prints.is_array() ? int(prints.array().size()) : 0;
    r.ev_research = engine::json::write_text(Var(snap.get_dict(QStringLiteral("research"))));
    r.ev_duel = snap.get_dict(QStringLiteral("duel")).get_text(QStringLiteral("state"));
    r.ev_storm = filled(snap.get_dict(QStringLiteral("events")).value(QStringLiteral("storm")));
    const Var& spool = snap.get_dict(QStringLiteral("quick_jump")).value(QStringLiteral("spool"));
    if (spool.is_dict()) r.ev_spool = spool.get(QStringLiteral("done")).to_text();
    r.ev_hold = snap.value(QStringLiteral("hold_used")).to_int();
    r.ev_mined_at = was.valid ? was.ev_mined_at : -1000.0;
    return r;
}

QStringList SnapshotWatch::event_cues(const Record& was, Record& now_watch, double now, bool fresh)
{
    QStringList out;
    // A change of ev_name means another pilot's snapshot, whose quests and levels would look like
    // news.
    if (fresh || !was.valid || !was.has_quests || was.ev_name != now_watch.ev_name) return out;
    const Record& n = now_watch;
    if (was.ev_shard >= 0 && n.ev_shard > was.ev_shard) out << QStringLiteral("skill_up");
    for (const QString& q : n.ev_quests)
        if (!was.ev_quests.contains(q)) {
            out << QStringLiteral("quest_accept");
            break;
        }
    if (trade_receipt_added(was.ev_trade, n.ev_trade)) out << QStringLiteral("trade_done");
    if (n.ev_prints > was.ev_prints && n.ev_research != was.ev_research) out << QStringLiteral("research_done");
    if (n.ev_duel == QLatin1String("offered") && was.ev_duel != QLatin1String("offered")) out << QStringLiteral("duel_offer");
    if (n.ev_storm && !was.ev_storm) out << QStringLiteral("storm_onset");
    if (!n.ev_spool.isEmpty() && n.ev_spool != was.ev_spool) out << QStringLiteral("jump_spool");
    if (was.transit && !n.transit) out << QStringLiteral("arrive");
    // With the last cue at 10, a rise in hold at 13 is silent and one at 14 plays. The time goes
    // into now_watch, so the caller must keep that very record as the next previous one or the gap
    // is lost.
    if (!n.docked && n.ev_mining && n.ev_hold > was.ev_hold && now - was.ev_mined_at >= MINING_GAP_S) {
        out << QStringLiteral("mining");
        now_watch.ev_mined_at = now;
    }
    for (const Ship& s : n.ships)
        if (const Ship* p = was.ship(s.id); p && p->ev_shield > 0 && s.ev_shield == 0) {
            out << QStringLiteral("shield_break");
            break;
        }
    // A lock that ends because its target left the contacts makes no cue.
    for (const Ship& s : n.ships)
        if (const Ship* p = was.ship(s.id);
            p && !p->ev_target.isEmpty() && s.ev_target.isEmpty() && n.ev_contacts.contains(p->ev_target)) {
            out << QStringLiteral("lock_lost");
            break;
        }
    return out;
}

bool SnapshotWatch::cycle_restarted(double cycle, double total, double last, std::optional<double> last_total)
{
    // The cycle value has to rise at all; then a changed total settles it, else the rise must
    // reach half the total. With total 6 and last 100, 102 is too small a shift and 106 is a new
    // cycle. The floor of 0.1 keeps a total of 0 from accepting the tiniest rise.
    if (cycle <= 0 || cycle <= last) return false;
    if (last_total && *last_total != total) return true;
    return cycle - last >= std::max(total, 0.1) / 2.0;
}

QSet<QString> SnapshotWatch::incursion_ids(const Var& rows)
{
    QSet<QString> out;
    if (!rows.is_array()) return out;
    for (const Var& row : rows.array()) {
        const QString id = id_of(row);
        if (!id.isEmpty()) out.insert(id);
    }
    return out;
}

bool SnapshotWatch::incursion_started(const QSet<QString>& before, const QSet<QString>& after)
{
    for (const QString& id : after)
        if (!before.contains(id)) return true;
    return false;
}

QString SnapshotWatch::hull_name(const Dict& row)
{
    // class_id is the index, so the order matters: 2 is Destroyer. The text must equal a receipt's
    // hull for cue_ship_losses() to match.
    static const QStringList NAMES{"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier", "Dreadnought"};
    const Var& c = row.value(QStringLiteral("class_id"));
    if (c.is_number() && c.to_int() >= 0 && c.to_int() < NAMES.size()) return NAMES[int(c.to_int())];
    return row.get_text(QStringLiteral("name"));
}

QString SnapshotWatch::fire_cue(const Dict& row)
{
    const QString t = row.get_dict(QStringLiteral("stats")).get_text(QStringLiteral("damage_type"));
    static const QStringList KNOWN{"impact", "phase", "plasma", "mixed"};
    return QStringLiteral("fire_") + (KNOWN.contains(t) ? t : QStringLiteral("impact"));
}

Dict SnapshotWatch::cue_ship_losses(const Dict& before, const Dict& current, const Var& prior, const Var& receipts)
{
    Dict lost;
    const int n = receipt_prepend_count(prior, receipts, RECEIPT_CAP);
    for (int i = 0; i < n; ++i) {
        const Var& r = receipts.array()[i];
        if (!r.is_dict() || r.get_bool(QStringLiteral("stowed")) || !r.has(QStringLiteral("wear"))) continue;
        if (r.has(QStringLiteral("kept")) && !r.get(QStringLiteral("kept")).is_array()) continue;
        if (r.has(QStringLiteral("broke")) && !r.get(QStringLiteral("broke")).is_array()) continue;
        const QString at = r.get(QStringLiteral("at")).to_text();
        const QString layer = r.get(QStringLiteral("layer")).to_text();
        if (at.isEmpty() || layer.isEmpty()) continue;
        const auto cell = cell_of(r.get(QStringLiteral("cell")));
        const QString hull = r.get(QStringLiteral("hull")).to_text();
        QString found;
        int count = 0;
        for (const auto& [id, row] : before) {
            if (current.contains(id) || !row.is_dict()) continue;
            if (!row.get_bool(QStringLiteral("in_space")) || row.get(QStringLiteral("layer")).to_text() != layer) continue;
            const auto c = cell_of(row.get(QStringLiteral("cell")));
            if (!c || !cell || *c != *cell || hull_name(row.dict()) != hull) continue;
            found = id;
            ++count;
        }
        // If two frigates vanish from the same cell and layer, both fit, count reaches 2 and
        // neither is reported, since the receipt can't tell them apart. The row returned is the
        // last one known before the loss.
        if (count == 1) lost.insert(found, before.value(found));
    }
    return lost;
}

std::optional<QStringList> SnapshotWatch::trade_log_print(const Var& rows)
{
    if (!rows.is_array() || rows.array().size() > RECEIPT_CAP) return std::nullopt;
    QStringList out;
    for (const Var& row : rows.array()) {
        // One malformed row voids the whole log. That differs from an empty list: an empty log can
        // gain its first trade, an unreadable one doesn't count as grown.
        if (!row.is_dict()) return std::nullopt;
        const Var& at = row.get(QStringLiteral("at"));
        const Var& with = row.get(QStringLiteral("with"));
        if (!at.is_text() || at.text().isEmpty() || !with.is_text() || with.text().isEmpty()) return std::nullopt;
        if (!row.get(QStringLiteral("gave")).is_array() || !row.get(QStringLiteral("got")).is_array()) return std::nullopt;
        out << engine::json::write_text(Var(Array{at, with, row.get(QStringLiteral("gave")), row.get(QStringLiteral("got"))}));
    }
    return out;
}

bool SnapshotWatch::trade_receipt_added(const std::optional<QStringList>& before, const std::optional<QStringList>& after)
{
    if (!before || !after) return false;
    auto list = [](const QStringList& l) {
        Array a;
        for (const QString& s : l) a.append(Var(s));
        return Var(a);
    };
    return receipt_prepend_count(list(*before), list(*after), RECEIPT_CAP) > 0;
}

int SnapshotWatch::receipt_prepend_count(const Var& before, const Var& after, int cap)
{
    if (!before.is_array() || !after.is_array()) return 0;
    const Array& a = before.array();
    const Array& b = after.array();
    if (b.isEmpty() || b == a || b.size() > cap) return 0;
    if (a.isEmpty()) return int(b.size());
    const qsizetype len = b.size();
    const qsizetype g = len - a.size();
    // Below the cap the old list must follow the new entries whole: [c, b] turning into [d, c, b]
    // gives 1.
    if (len < cap) return (g > 0 && b.mid(g) == a) ? int(g) : 0;
    // At the cap old entries may have fallen off the end, so the smallest shift is sought at which
    // the rest equals the head of the old list. With cap 10, entries 10 to 1 turning into 11 to 2
    // match at a shift of 1. At least one old entry must remain; a wholly new list gives 0.
    for (qsizetype n = std::max<qsizetype>(1, g); n <= len - 1; ++n)
        if (b.mid(n) == a.mid(0, len - n)) return int(n);
    return 0;
}

bool SnapshotWatch::chat_names(const Dict& chat, const QString& me, qint64 after)
{
    if (me.isEmpty()) return false;
    const QString name = me.toLower();
    for (const auto& [channel, lines] : chat) {
        if (!lines.is_array()) continue;
        for (const Var& row : lines.array()) {
            if (!row.is_dict() || !row.get(QStringLiteral("id")).is_number()) continue;
            // The sender is compared with case, the text below without.
            if (row.get_int(QStringLiteral("id")) <= after || row.get_text(QStringLiteral("from")) == me) continue;
            const QString text = row.get_text(QStringLiteral("text")).toLower();
            // After a hit inside a longer word the search goes on one character further: for
            // "rook", "rookie rook" matches at the second word, while "rook-2" doesn't match
            // because the hyphen belongs to the name.
            for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
                const qsizetype end = at + name.size();
                const bool before_ok = at == 0 || !word_char(text.at(at - 1));
                const bool after_ok = end >= text.size() || !word_char(text.at(end));
                if (before_ok && after_ok) return true;
            }
        }
    }
    return false;
}

qint64 SnapshotWatch::chat_newest(const Dict& chat)
{
    // Ids are compared across all channels, so the order of lines doesn't matter; -1 stands for no
    // lines.
    qint64 best = -1;
    for (const auto& [channel, lines] : chat) {
        if (!lines.is_array()) continue;
        for (const Var& row : lines.array())
            if (row.is_dict() && row.get(QStringLiteral("id")).is_number()) best = std::max(best, row.get_int(QStringLiteral("id")));
    }
    return best;
}
