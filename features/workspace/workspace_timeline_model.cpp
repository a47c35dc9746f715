/*
 * Turns one snapshot into a flat list of future events, dictionaries that share one set of keys,
 * and measures the time left on one of them. rows() makes a Builder for the call, feeds it the
 * snapshot's sections one after another and returns the sorted list. Builder::add is the gate: it
 * drops an entry with no subject, with no finite time or already due, so callers hand over raw
 * values without testing them. Nothing is kept between calls, and an id is put together from a
 * source word and a subject, so the same event gets the same id next time.
 */
#include "workspace/workspace_timeline_model.h"

#include "art/gear_icons.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Missing, wrongly typed and blank text all come back as an empty string, so callers need a single
// isEmpty() test.
QString clean(const Var& v)
{
    return v.is_text() ? v.text().trimmed() : QString();
}

// Gathers the events of one rows() call. at_index maps an id to its position in events; that holds
// while events are appended or replaced in place, and is no longer true once the list is sorted.
struct Builder {
    double now;
    QList<Dict> events;
    QHash<QString, qsizetype> at_index;

    void add(const QString& id, const QString& source, const QString& subject, const QString& label,
             const QString& phone_label, const QString& detail, const Var& at, bool combat)
    {
        // The subject is tested rather than the id, because the caller has already put a prefix on
        // the id and it is not empty even when the subject is.
        if (subject.isEmpty() || !at.is_number())
            return;
        // An event due exactly now is out: with now at 100, a time of 100 is dropped and 100.5
        // stays. NaN compares false with now and would get past the second test, hence isfinite;
        // the sort also relies on it.
        const double t = at.to_float(NAN);
        if (!std::isfinite(t) || t <= now)
            return;
        Dict e{{QStringLiteral("id"), id},           {QStringLiteral("source"), source},
               {QStringLiteral("subject"), subject}, {QStringLiteral("label"), label},
               {QStringLiteral("phone_label"), phone_label}, {QStringLiteral("detail"), detail},
               {QStringLiteral("at"), t},            {QStringLiteral("combat"), combat}};
        // A repeated id replaces the earlier event in its place, so the last one accepted wins and
        // an id is listed once. A repeat rejected above leaves the earlier event standing.
        const auto it = at_index.constFind(id);
        if (it != at_index.cend()) {
            events[*it] = e;
        } else {
            at_index.insert(id, events.size());
            events.append(e);
        }
    }
};

// Adds the timers of one ship under ids such as ship:7:lock. Timers the ship lacks need no test
// here, since add drops a time that is not a number.
void ship_events(Builder& b, const Dict& ship)
{
    // Ship ids come as whole numbers from the server; a text id counts as well.
    const Var& raw = ship.value(QStringLiteral("id"));
    const QString id = raw.is_int() ? QString::number(raw.to_int()) : clean(raw);
    if (id.isEmpty())
        return;
    QString name = clean(ship.value(QStringLiteral("custom_name")));
    if (name.isEmpty())
        name = clean(ship.value(QStringLiteral("name")));
    if (name.isEmpty())
        name = QStringLiteral("Ship");
    const QString head = QStringLiteral("ship:") + id + u':';
    const QString s = QStringLiteral("ship");
    // The lock is upcoming only while there is a target, given as a whole number or as text, and
    // the ship is not yet locked; after that lock_at is ignored even if it lies ahead.
    const Var& target = ship.value(QStringLiteral("lock_target"));
    if ((target.is_int() || !clean(target).isEmpty()) && !ship.get_bool(QStringLiteral("locked")))
        b.add(head + QStringLiteral("lock"), s, id, QStringLiteral("Lock acquisition"), QStringLiteral("Lock"), name,
              ship.value(QStringLiteral("lock_at")), true);
    b.add(head + QStringLiteral("primary"), s, id, QStringLiteral("Primary weapon cycle"), QStringLiteral("Weapon"),
          name, ship.value(QStringLiteral("cycle_at")), true);
    b.add(head + QStringLiteral("reinforce:cooldown"), s, id, QStringLiteral("Reinforce cooldown ends"),
          QStringLiteral("Reinforce"), name, ship.value(QStringLiteral("brace_at")), true);
    // Jam is put in by hand before the GearIcons table, so that the loop below handles it like the
    // other powers.
    QList<std::pair<QString, QString>> powers{{QStringLiteral("jam"), QStringLiteral("Jam")}};
    for (const auto& p : GearIcons::POWERS)
        powers.append({p.op, p.word});
    const Var none;
    for (const auto& [op, word] : powers) {
        b.add(head + op + QStringLiteral(":cooldown"), s, id, QStringLiteral("%1 cooldown ends").arg(word), word, name,
              GearIcons::power_value(ship, op, QStringLiteral("cd_at"), none), true);
        // Recharge and drain repeat: their "at" is the next pulse and counts only while the power
        // is on. For the other powers "at" is the end of the effect, and no "on" flag is asked
        // for.
        if (op == u"recharge" || op == u"drain") {
            if (GearIcons::power_value(ship, op, QStringLiteral("on"), none).to_bool(false))
                b.add(head + op + QStringLiteral(":cycle"), s, id,
                      op == u"recharge" ? QStringLiteral("Next Recharge pulse") : QStringLiteral("Next Drain cycle"),
                      word, name, GearIcons::power_value(ship, op, QStringLiteral("at"), none), true);
        } else {
            b.add(head + op + QStringLiteral(":effect"), s, id,
                  op == u"jam" ? QStringLiteral("Jam on this ship ends") : QStringLiteral("%1 effect ends").arg(word),
                  word, name, GearIcons::power_value(ship, op, QStringLiteral("at"), none), true);
        }
    }
}

}  // namespace

QList<Dict> WorkspaceTimelineModel::rows(const Dict& snap, bool in_combat, const Var& local_cell,
                                         const Array& market_orders, double now)
{
    Builder b{now, {}, {}};
    const QString layer = clean(snap.value(QStringLiteral("layer")));
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    // The layer must be known, because an empty one would equal the empty layer of a ship that
    // gives none.
    if (!layer.isEmpty() && !docked) {
        for (const Var& ship : snap.get_array(QStringLiteral("ships"))) {
            if (ship.is_dict() && ship.get_bool(QStringLiteral("in_space")) &&
                clean(ship[QStringLiteral("layer")]) == layer)
                ship_events(b, ship.dict());
        }
    }
    if (!in_combat) {
        // With no jump spooling, "to" is empty and add drops the event for its empty subject.
        const Dict spool = snap.get_dict(QStringLiteral("quick_jump")).get_dict(QStringLiteral("spool"));
        const QString to = clean(spool.value(QStringLiteral("to")));
        const QString jump_name = clean(spool.value(QStringLiteral("name")));
        b.add(QStringLiteral("quick_jump:") + to, QStringLiteral("quick_jump"), to, QStringLiteral("Quick Jump"),
              QStringLiteral("Jump"), jump_name.isEmpty() ? to : jump_name, spool.value(QStringLiteral("done")), false);
        const Dict storm = snap.get_dict(QStringLiteral("events")).get_dict(QStringLiteral("storm"));
        const QString region = clean(storm.value(QStringLiteral("layer_id")));
        const QString storm_name = clean(storm.value(QStringLiteral("name")));
        b.add(QStringLiteral("storm:") + region, QStringLiteral("storm"), region,
              storm_name.isEmpty() ? QStringLiteral("Storm") : storm_name, QStringLiteral("Storm"),
              clean(storm.value(QStringLiteral("layer"))), storm.value(QStringLiteral("at")), false);
        // Jobs without an id all build the same bare "job:" id, yet do not overwrite one another,
        // as add turns them away before it looks at the index.
        for (const Var& job : snap.get_array(QStringLiteral("jobs"))) {
            if (!job.is_dict())
                continue;
            const QString id = clean(job[QStringLiteral("id")]);
            b.add(QStringLiteral("job:") + id, QStringLiteral("job"), id, QStringLiteral("Industry job"),
                  QStringLiteral("Job"), clean(job[QStringLiteral("output")]), job[QStringLiteral("end")], false);
        }
        // The subject is a fixed word, so this event depends on week_ends alone.
        b.add(QStringLiteral("board:weekly"), QStringLiteral("board"), QStringLiteral("haven"),
              QStringLiteral("Weekly reset"), QStringLiteral("Weekly"), QStringLiteral("Haven board"),
              snap.get_dict(QStringLiteral("board")).value(QStringLiteral("week_ends")), false);
        for (const Var& order : market_orders) {
            if (!order.is_dict())
                continue;
            const QString id = clean(order[QStringLiteral("id")]);
            b.add(QStringLiteral("market:") + id, QStringLiteral("market"), id,
                  QStringLiteral("Market order expires (approx.)"), QStringLiteral("Order"),
                  clean(order[QStringLiteral("label")]), order[QStringLiteral("at")], false);
        }
    }
    const Dict titan = snap.get_dict(QStringLiteral("titan"));
    const QString pocket = clean(titan.value(QStringLiteral("pocket")));
    // Inside the pocket its closing is a combat event and is listed in combat too. Elsewhere it is
    // read from the wormholes, outside combat and undocked only, and is not marked as combat.
    if (!pocket.isEmpty() && pocket == layer) {
        b.add(QStringLiteral("titan:") + pocket, QStringLiteral("titan"), pocket, QStringLiteral("Titan pocket closes"),
              QStringLiteral("Titan"), QString(), titan.value(QStringLiteral("closes_at")), true);
    } else if (!in_combat && !docked && local_cell.is_array()) {
        for (const Var& hole : snap.get_array(QStringLiteral("wormholes"))) {
            // Only a hole in the ship's own cell that names a titan counts. The is_array() test
            // above keeps a null local cell from being compared with holes that have no cell.
            if (!hole.is_dict() || hole[QStringLiteral("cell")] != local_cell ||
                clean(hole[QStringLiteral("titan")]).isEmpty())
                continue;
            const QString p = clean(hole[QStringLiteral("pocket")]);
            b.add(QStringLiteral("titan:") + p, QStringLiteral("titan"), p, QStringLiteral("Titan pocket closes"),
                  QStringLiteral("Titan"), QString(), hole[QStringLiteral("pocket_at")], false);
        }
    }
    // Equal times are ordered by id, so two events due together do not swap places when the
    // snapshot lists them differently. Ids are unique here, which leaves no ties.
    std::stable_sort(b.events.begin(), b.events.end(), [](const Dict& a, const Dict& c) {
        const double ta = a.get_float(QStringLiteral("at")), tc = c.get_float(QStringLiteral("at"));
        if (ta != tc)
            return ta < tc;
        return a.get_text(QStringLiteral("id")) < c.get_text(QStringLiteral("id"));
    });
    return b.events;
}

double WorkspaceTimelineModel::left(const Dict& event, double now)
{
    const Var& at = event.value(QStringLiteral("at"));
    if (!at.is_number())
        return 0.0;
    const double t = at.to_float(NAN);
    return std::isfinite(t) && t > now ? t - now : 0.0;
}
