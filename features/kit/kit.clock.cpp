// Kit: the server clock estimate and the regenerating pools of ship rows.
#include "kit/kit.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A finite number, or nothing.
bool number_of(const engine::Var& v, double* out)
{
    if (!v.is_number()) return false;
    const double d = v.to_float(0.0);
    // NaN and infinities are refused like a missing value. On refusal *out stays as it was, so
    // callers preset it.
    if (!std::isfinite(d)) return false;
    *out = d;
    return true;
}

}  // namespace

double Kit::_local_now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

double Kit::server_time()
{
    // A positive test_now replaces the whole clock, server_offset included.
    if (test_now > 0.0) return test_now;
    return _local_now() + server_offset;
}

void Kit::note_server_now(const engine::Var& now, double trip_s, bool smooth)
{
    double at = 0.0;
    if (!number_of(now, &at) || !std::isfinite(trip_s)) return;
    // The stamp is taken to be half a round trip old on arrival. Stamp 1000.0, trip 0.4 and local
    // time 990.0 give an offset of 10.2.
    const double fresh = at + trip_s / 2.0 - _local_now();
    if (!smooth) {
        server_offset = fresh;
        return;
    }
    // The limit comes from the average before this sample: 0.2 s allows 0.6 s, and 0.05 s still
    // allows 0.25 s, as far as CLOCK_TRIP_MAX permits.
    const double limit = trip_avg < 0.0 ? CLOCK_TRIP_MAX : std::clamp(trip_avg * 3.0, 0.25, CLOCK_TRIP_MAX);
    const double sample = std::clamp(trip_s, 0.0, CLOCK_TRIP_MAX);
    // This runs before the rejection below, so slow replies also raise the average. A lasting
    // slowdown thus widens the limit until replies count again.
    trip_avg = trip_avg < 0.0 ? sample : trip_avg + (sample - trip_avg) * 0.3;
    if (trip_s < 0.0 || trip_s > limit) return;
    if (std::abs(fresh - server_offset) >= CLOCK_SNAP) {
        server_offset = fresh;
    } else {
        server_offset += (fresh - server_offset) * 0.3;
    }
}

double Kit::left_of(const engine::Var& at)
{
    double t = 0.0;
    // Zero or a negative stamp means no time is set, which reads as nothing left.
    if (!number_of(at, &t) || t <= 0.0) return 0.0;
    return std::max(0.0, t - server_time());
}

double Kit::left_in(const engine::Var& row, const QString& key)
{
    if (!row.is_dict()) return 0.0;
    return left_of(row.get(key));
}

double Kit::since_of(const engine::Var& at)
{
    double t = 0.0;
    if (!number_of(at, &t) || t <= 0.0) return 0.0;
    return std::max(0.0, server_time() - t);
}

double Kit::pool(const engine::Var& row, const QString& key, double cap)
{
    return pool_at(row, key, cap, server_time());
}

// Value 40, rate 2, pool_t 100 and t 110 make 60, which a cap of 50 cuts to 50. Without a rate or
// a stamp the stored value returns unclamped.
double Kit::pool_at(const engine::Var& row, const QString& key, double cap, double t)
{
    const double value = row.get_float(key, 0.0);
    const double rate = row.get_float(key + QStringLiteral("_rate"), 0.0);
    double stamp = 0.0;
    if (rate == 0.0 || !number_of(row.get(QStringLiteral("pool_t")), &stamp)) return value;
    // A t before the stamp counts as no time passed, so the pool never runs backwards.
    const double dt = std::max(0.0, t - stamp);
    const double top = std::max(0.0, cap);
    return std::clamp(value + rate * dt, 0.0, top);
}

double Kit::pool_slack(double cap) { return std::max(0.5, cap * 0.01); }

bool Kit::_refill_set(const engine::Var& row)
{
    double at = 0.0;
    return number_of(row.get(QStringLiteral("refill_at")), &at) && at > 0.0;
}

// Returns how far the pool lies below its predicted level; negative means it rose beyond it.
// Shield 40 with rate 2 at pool_t 100 predicts 50 at 105, so a new 45 is a fall of 5.
double Kit::pool_fall(const engine::Var& old_row, const engine::Var& new_row, const QString& key)
{
    if (!old_row.has(key) || !new_row.has(key)) return 0.0;
    double t = 0.0;
    if (!number_of(new_row.get(QStringLiteral("pool_t")), &t)) t = server_time();
    double before = 0.0;
    if (key == QLatin1String("hull")) {
        before = old_row.get_float(QStringLiteral("hull"), 0.0);
        // The refill came due in between: the old hull was full again.
        if (_refill_set(old_row) && old_row.get_float(QStringLiteral("refill_at"), 0.0) <= t &&
            !_refill_set(new_row)) {
            before = old_row.get_float(QStringLiteral("hull_max"), before);
        }
    } else {
        const QString max_key = key + QStringLiteral("_max");
        // With no stored maximum, the infinite cap lets the predicted regrowth run uncut.
        const double cap = old_row.has(max_key) ? old_row.get_float(max_key, 0.0)
                                                : std::numeric_limits<double>::infinity();
        before = pool_at(old_row, key, cap, t);
    }
    return before - new_row.get_float(key, 0.0);
}

double Kit::shield_now(const engine::Var& row)
{
    return pool(row, QStringLiteral("shield"), row.get_float(QStringLiteral("shield_max"), 0.0));
}

double Kit::battery_now(const engine::Var& row)
{
    return pool(row, QStringLiteral("battery"), row.get_float(QStringLiteral("battery_max"), 100.0));
}

double Kit::hull_now(const engine::Var& row)
{
    const double hull = row.get_float(QStringLiteral("hull"), 0.0);
    // left_of also gives 0 for a missing refill_at, so without the _refill_set test a row with no
    // refill would read as full.
    if (_refill_set(row) && left_of(row.get(QStringLiteral("refill_at"))) <= 0.0) {
        return row.get_float(QStringLiteral("hull_max"), hull);
    }
    return hull;
}
