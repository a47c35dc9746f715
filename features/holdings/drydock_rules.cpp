/*
 * Turns the charter view's hangar record into the display lines, lists and on/off gates for
 * Dreadnoughts. A caller takes the hangar record out of the view, then the open bill out of that,
 * and hands these smaller records to the other functions; growth_line is the exception and starts
 * from the whole view. Nothing is kept between calls: the current time comes in as an argument and
 * must be in seconds on the same clock as the record's stored times. Values of the wrong type fall
 * back to defaults, so a partial record still gives a result.
 */
#include "holdings/drydock_rules.h"

#include "art/dread_view.h"
#include "charter/charter_rules.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The fallback covers a value of the wrong type too: a number stored as text is not parsed.
double number(const Dict& d, const char* key, double fallback = 0.0)
{
    const Var& v = d.value(QLatin1String(key));
    return v.is_number() ? v.to_float() : fallback;
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 gives 3; a value that is not a
// number counts as 0.
qint64 whole(const Var& v) { return v.is_number() ? qint64(std::llround(v.to_float())) : 0; }

QString group(qint64 n) { return CharterRules::money(n); }

}  // namespace

Dict DrydockRules::hangar(const Dict& view)
{
    const Var& h = view.value(QStringLiteral("hangar"));
    return h.is_dict() ? h.dict() : Dict();
}

Dict DrydockRules::bill(const Dict& hangar)
{
    const Var& b = hangar.value(QStringLiteral("build"));
    return b.is_dict() ? b.dict() : Dict();
}

int DrydockRules::count(const Dict& hangar)
{
    int n = 0;
    // Entries that are not dictionaries are skipped, so the count can be lower than the array's
    // length.
    for (const Var& d : hangar.value(QStringLiteral("dreads")).array()) n += d.is_dict() ? 1 : 0;
    return n + (hangar.value(QStringLiteral("build")).is_dict() ? 1 : 0);
}

QString DrydockRules::sum_words(double sum)
{
    const double near = std::round(sum);
    // With a sum of 299.995 the distance to 300 is 0.005, giving "300"; 299.98 is 0.02 away and
    // stays "299.98".
    if (std::abs(sum - near) <= 0.01) return QString::number(qint64(near));
    return QString::number(sum, 'f', 2);
}

QString DrydockRules::growth_line(const Dict& view)
{
    const Dict h = hangar(view);
    // The presence of need_skill, not its value, picks the skill branch; without that key the line
    // is about the Shard sum instead.
    if (h.contains(QStringLiteral("need_skill"))) {
        if (count(h) >= 3) return QString();
        const qint64 need = whole(h.value(QStringLiteral("need_skill")));
        // While the third slot is closed this text is returned whatever the skill sum is; the sum
        // is compared only once the slot is open.
        if (!h.value(QStringLiteral("third_slot")).to_bool()) {
            const Var& tier = view.get_dict(QStringLiteral("points")).value(QStringLiteral("ranks_per_tier"));
            const qint64 per = tier.is_number() ? std::max<qint64>(1, whole(tier)) : 5;
            return QStringLiteral("A third Dreadnought needs Hangar at Expert %1 and a charter skill sum of %2.").arg(per).arg(need);
        }
        const double sum = number(h, "skill_sum");
        if (sum < double(need))
            return QStringLiteral("A third Dreadnought needs a charter skill sum of %1 (yours is %2).").arg(need).arg(sum_words(sum));
        return QString();
    }
    const double shard = number(view, "shard_sum");
    const double need = number(h, "need_shard", 300.0);
    if (shard < need)
        return QStringLiteral("A Dreadnought needs a charter Shard sum of %1 (yours is %2).").arg(qint64(std::llround(need))).arg(sum_words(shard));
    return QString();
}

qint64 DrydockRules::cool_left(const Dict& hangar, double now)
{
    const double at = number(hangar, "cool_at");
    // Rounding up keeps the wait above 0 until the moment has passed: at 100.2 with now 97.9
    // leaves 2.3, shown as 3.
    return at > now ? qint64(std::ceil(at - now)) : 0;
}

QString DrydockRules::cool_line(const Dict& hangar, double now)
{
    const qint64 left = cool_left(hangar, now);
    if (left <= 0) return QStringLiteral("Deploy and recall: ready.");
    return QStringLiteral("Deploy and recall wait %1 s.").arg(left);
}

bool DrydockRules::can(const Dict& hangar) { return hangar.value(QStringLiteral("can_dread")).to_bool(); }

// The checks run in order of permission, target, fuel and cooldown, and the first that fails
// supplies the only reason shown. A missing fuel_hours reads as 0 and so keeps the gate off.
DrydockRules::Gate DrydockRules::deploy(const Dict& hangar, double now)
{
    const double fuel = number(hangar, "fuel_hours");
    if (!can(hangar)) return {false, QStringLiteral("needs the Dreadnought permission.")};
    if (hangar.value(QStringLiteral("targets")).array().isEmpty())
        return {false, QStringLiteral("needs your charter's online Post or an online outpost. None is online.")};
    if (fuel < FUEL_HOURS_MIN)
        return {false, QStringLiteral("needs an hour of Helium-3 in the fuel bay (%1 hours now).").arg(fuel, 0, 'f', 1)};
    if (const qint64 left = cool_left(hangar, now); left > 0)
        return {false, QStringLiteral("waits %1 s on the cooldown deploy and recall share for the whole charter.").arg(left)};
    return {true, QStringLiteral("flies it out at that structure. Your other ships berth at Haven; it wears an arrival flag for its "
                                 "first minute. Deploy and recall share one cooldown for the whole charter.")};
}

QString DrydockRules::recall_effect(bool can)
{
    return can ? QStringLiteral("brings it home. Not while the ship is locked, firing, sieged, or in its arrival minute.")
               : QStringLiteral("needs the Dreadnought permission.");
}

DrydockRules::Gate DrydockRules::recall(const Dict& hangar, double now)
{
    // The cooldown turns the gate off but leaves the effect text alone, unlike deploy; cool_line
    // carries the wait. The lock, firing, siege and arrival conditions are only worded in the
    // text, not tested here.
    return {can(hangar) && cool_left(hangar, now) <= 0, recall_effect(can(hangar))};
}

DrydockRules::Gate DrydockRules::start(const Dict& hangar)
{
    if (!can(hangar)) return {false, QStringLiteral("needs the Dreadnought permission.")};
    const int n = count(hangar);
    // A missing cap means 1, while a cap that is present but not a number becomes 0 and blocks
    // every start. The open bill is part of n, so with a cap of 1 it already fills the Drydock.
    const qint64 cap = hangar.contains(QStringLiteral("cap")) ? whole(hangar.value(QStringLiteral("cap"))) : 1;
    if (n >= cap) return {false, QStringLiteral("the Drydock is full (%1 of %2).").arg(n).arg(cap)};
    return {true, QStringLiteral("spends this Corvan and opens the bill for every member.")};
}

QString DrydockRules::dread_line(const Dict& dread)
{
    // Hull is stored as a fraction: 0.456 becomes 46 percent, and a missing value reads as 100.
    const qint64 hull = qint64(std::llround(number(dread, "hull", 1.0) * 100.0));
    QString where = QStringLiteral("In the Drydock.");
    if (dread.get_text(QStringLiteral("state"), QStringLiteral("hangar")) == QLatin1String("out")) {
        const Array cell = dread.value(QStringLiteral("cell")).array();
        const QString pilot = dread.get_text(QStringLiteral("pilot"));
        where = QStringLiteral("Out: %1 flies it, on %2 at %3, %4.")
                    .arg(pilot.isEmpty() ? QStringLiteral("?") : pilot, dread.get_text(QStringLiteral("layer_name")))
                    .arg(cell.value(0).to_int())
                    .arg(cell.value(1).to_int());
    }
    return QStringLiteral("Hull %1 percent. %2").arg(hull).arg(where);
}

int DrydockRules::target_index(int remembered, int targets)
{
    // Returning early also protects the clamp, whose upper bound would otherwise fall below its
    // lower one. With 3 targets, a remembered 5 becomes 2 and -1 becomes 0.
    if (targets <= 0) return -1;
    return std::clamp(remembered, 0, targets - 1);
}

QList<DrydockRules::Material> DrydockRules::materials(const Dict& bill)
{
    QList<Material> out;
    const Dict have = bill.get_dict(QStringLiteral("have"));
    // Only keys in need produce a row: one absent from have counts as 0 held, and one found only
    // in have is left out.
    for (const auto& [key, need] : bill.get_dict(QStringLiteral("need")))
        out << Material{key, DreadView::material_label(key), whole(have.value(key)), whole(need)};
    return out;
}

QStringList DrydockRules::gift_lines(const Dict& bill)
{
    QStringList out;
    for (const auto& [who, gifts] : bill.get_dict(QStringLiteral("gave"))) {
        QStringList parts;
        for (const auto& [key, qty] : gifts.dict()) parts << QStringLiteral("%1 %2").arg(group(whole(qty)), DreadView::material_label(key));
        out << QStringLiteral("%1: %2").arg(who, parts.join(QStringLiteral(", ")));
    }
    return out;
}

qint64 DrydockRules::held(const Dict& stash, const QString& key) { return whole(stash.value(key)); }

QList<DrydockRules::Material> DrydockRules::choices(const Dict& bill, const Dict& stash)
{
    QList<Material> out;
    for (const Material& m : materials(bill))
        if (!m.full() && held(stash, m.key) > 0) out << m;
    return out;
}

qint64 DrydockRules::give_max(const Dict& bill, const Dict& stash, const QString& key)
{
    // With 40 held and 25 missing the top is 25. The floor of 1 also applies when nothing is held
    // or missing, so a result of 1 does not prove that the player can give one.
    for (const Material& m : materials(bill))
        if (m.key == key) return std::max<qint64>(1, std::min(held(stash, key), m.missing()));
    return 1;
}

QString DrydockRules::bill_head(const Dict& bill)
{
    const bool building = bill.get_text(QStringLiteral("state"), QStringLiteral("bill")) == QLatin1String("building");
    return QStringLiteral("%1 Dreadnought: %2  ·  %3 percent filled")
        .arg(DreadView::faction_word(bill.get_text(QStringLiteral("faction"))),
             building ? QStringLiteral("building") : QStringLiteral("the bill is open"))
        .arg(whole(bill.value(QStringLiteral("pct"))));
}

QString DrydockRules::done_line(const Dict& bill, double now)
{
    const double at = number(bill, "at");
    // Once the finish time has passed, the clock is given 0 rather than a negative number.
    return QStringLiteral("Done in %1.").arg(DreadView::clock(at > now ? qint64(std::ceil(at - now)) : 0));
}

Array DrydockRules::corvans(const Dict& snap)
{
    Array out;
    // The type test comes first so that only dictionaries are asked for their kind; matches are
    // kept whole and in their original order.
    for (const Var& b : snap.value(QStringLiteral("blueprints")).array())
        if (b.is_dict() && b.get_text(QStringLiteral("kind")) == QLatin1String("corvan")) out.append(b);
    return out;
}
