/*
 * Turns the snapshot's region record and the clock into the wording and yes/no decisions of the
 * region rows, keeping nothing between calls. Numbers are bounded first and then cut to whole ones
 * for display. The stamp writes out what decides which rows exist and leaves out figures that move
 * on their own. The two sides must stay in step: a value that is shown but dropped from the stamp
 * needs a live rewrite on the card, or it goes stale there.
 */
#include "tactical/region_rows.h"

#include "art/dread_view.h"
#include "engine/json.h"
#include "engine/printable.h"
#include "art/active_ship.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A count that is a finite number of at least 0, else 0.
double at_least_0(const Var& v)
{
    if (!v.is_number()) return 0.0;
    const double d = v.to_float();
    // NaN, infinities and negatives become 0. The cap of 1.0e12 keeps the later cast to qint64 in
    // range.
    return std::isfinite(d) && d > 0.0 ? std::min(d, 1.0e12) : 0.0;
}

// Cuts toward zero, so 99.9 reads 99. The value must already be bounded, since casting a double
// outside the range of qint64 is undefined.
qint64 whole(double v) { return qint64(std::trunc(v)); }

}  // namespace

// Only the exact word `down` counts; any other state reads as a standing port.
bool RegionRows::port_down(const Dict& region) { return region.get_text(QStringLiteral("free_port_state")) == QLatin1String("down"); }

double RegionRows::port_hull(const Dict& region) { return at_least_0(region.value(QStringLiteral("free_port_hull"))); }

double RegionRows::port_hull_max(const Dict& region) { return at_least_0(region.value(QStringLiteral("free_port_hull_max"))); }

QString RegionRows::port_hull_text(const Dict& region)
{
    return QStringLiteral("%1 / %2").arg(whole(port_hull(region))).arg(whole(port_hull_max(region)));
}

QString RegionRows::free_port_text(const Dict& region, double now)
{
    if (!port_down(region)) return QStringLiteral("Free port: docks and repairs only");
    const double back = at_least_0(region.value(QStringLiteral("free_port_back_at")));
    if (back <= 0.0) return QStringLiteral("! Free port destroyed");
    if (back <= now) return QStringLiteral("! Free port destroyed, back soon");
    // Rounded up, so with 0.2 s left the clock text is made from 1, not 0.
    return QStringLiteral("! Free port destroyed, back in %1").arg(DreadView::clock(qint64(std::ceil(back - now))));
}

// All conditions must hold together: undocked, outside a pocket, a `free_port` array that is not
// down, a target id, and an active ship in space.
QString RegionRows::port_attack_target(const Dict& snap)
{
    const Dict region = OneMap::region(snap);
    if (snap.get_bool(QStringLiteral("docked")) || OneMap::in_pocket(snap)) return QString();
    if (!region.value(QStringLiteral("free_port")).is_array() || port_down(region)) return QString();
    const Var& target = region.value(QStringLiteral("free_port_target"));
    if (!target.is_text() || target.text().isEmpty()) return QString();
    const Dict ship = ActiveShip::of(snap);
    if (ship.empty() || !ActiveShip::in_space(ship)) return QString();
    return target.text();
}

QString RegionRows::station_controller(const Dict& region)
{
    const QString owner = region.get_text(QStringLiteral("station_owner"));
    if (!owner.isEmpty()) return owner;
    // Without a `station_owner` the region's owner stands in, but only where a station or outpost
    // exists; that owner may itself be empty.
    if (region.value(QStringLiteral("station")).is_array() || region.value(QStringLiteral("outpost")).is_array())
        return region.get_text(QStringLiteral("owner"));
    return QString();
}

QString RegionRows::station_name(const QString& controller)
{
    if (controller == QLatin1String("humans")) return QStringLiteral("Haven station");
    const QString key = engine::one_line(controller, OneMap::TEXT_MAX);
    // An unknown key still gives a readable name by raising its first letter: `foo` becomes `Foo
    // station`.
    const QString name = Pal::is_faction(key) ? Pal::faction_name(key) : key.left(1).toUpper() + key.mid(1);
    return QStringLiteral("%1 station").arg(name);
}

QString RegionRows::rift_encounter_text(const Var& encounter, double now)
{
    if (!encounter.is_dict() || encounter.dict().empty()) return QString();
    const Dict& e = encounter.dict();
    auto count = [&](const char* key, qint64 fallback) {
        const Var& v = e.value(QString::fromLatin1(key));
        // A missing or non-numeric field takes the fallback; the clamp bounds large values before
        // the cast.
        return v.is_number() ? whole(std::clamp(v.to_float(), -1.0e9, 1.0e9)) : fallback;
    };
    const qint64 party = std::max<qint64>(1, count("recommended_players", 1));
    const qint64 wave = std::max<qint64>(1, count("wave", 1));
    // The total is never below the current wave: wave 3 with a total of 2 reads `Wave 3/3`.
    const qint64 waves = std::max(wave, count("waves", wave));
    const QString status = e.get_text(QStringLiteral("status"));
    QString second;
    if (status == QLatin1String("warning")) {
        const Var& at = e.value(QStringLiteral("warning_at"));
        // A time already passed, or one that cannot be read, leaves 0 s; 4.1 s left shows as 5.
        const double left = at.is_number() && std::isfinite(at.to_float()) ? std::clamp(at.to_float() - now, 0.0, 1.0e9) : 0.0;
        second = QStringLiteral("Wave %1/%2 in %3 s").arg(wave).arg(waves).arg(qint64(std::ceil(left)));
    } else if (status == QLatin1String("cleared")) {
        second = QStringLiteral("Cleared · %1/%2 waves").arg(waves).arg(waves);
    } else {
        second = QStringLiteral("Wave %1/%2 · %3 ships remaining").arg(wave).arg(waves).arg(std::max<qint64>(0, count("remaining", 0)));
    }
    return QStringLiteral("Rift encounter · %1 recommended players\n%2").arg(party).arg(second);
}

QString RegionRows::stamp(const Dict& snap, double now, const QString& binding)
{
    Dict region = OneMap::region(snap);
    region.erase(QStringLiteral("influence"));
    // The hull moves with each hit and the card rewrites it in place. Its maximum stays in the
    // stamp, so a new maximum means a new build.
    region.erase(QStringLiteral("free_port_hull"));
    if (region.value(QStringLiteral("rift_encounter")).is_dict()) {
        Dict rift = region.get_dict(QStringLiteral("rift_encounter"));
        // The rest of the encounter stays in, so a new wave or status still changes the stamp.
        rift.erase(QStringLiteral("warning_at"));
        region.insert(QStringLiteral("rift_encounter"), rift);
    }
    const Dict law = OneMap::law(snap);
    const Var& until = law.value(QStringLiteral("criminal_until"));
    // Only the yes or no goes in, so the stamp changes once when the time runs out and not with
    // each second.
    const bool criminal = until.is_number() && until.to_float() > now;
    const Var& flags = snap.value(QStringLiteral("flags"));
    const Dict ship = ActiveShip::of(snap);
    const Var& cell = ship.value(QStringLiteral("cell"));
    const Array list{Var(region),
                     Var(Array{law.contains(QStringLiteral("pirate")) ? law.value(QStringLiteral("pirate")) : Var(0),
                               Var(law.get_text(QStringLiteral("label"))), Var(law.get_bool(QStringLiteral("outlaw")))}),
                     Var(criminal),
                     flags.is_dict() ? flags : Var(Dict()),
                     Var(binding),
                     Var(OneMap::tac(snap).empty()),
                     ship.empty() ? Var(Array()) : cell,
                     Var(snap.get_bool(QStringLiteral("docked"))),
                     Var(OneMap::in_pocket(snap))};
    return engine::json::write_text(Var(list));
}
