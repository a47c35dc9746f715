/*
 * Keeps the latest balance block in static storage and answers number lookups from it, each with
 * the caller's fallback. update replaces values and generation, the readers convert on lookup, and
 * held and put_back save and restore both together. A scene reset empties the store.
 */
#include "art/balance_values.h"

#include "kit/kit.h"

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

const bool g_scene_reset = Kit::on_scene_reset(&BalanceValues::clear);

}  // namespace

bool BalanceValues::_is_number(const Var& value)
{
    if (value.is_int()) return true;
    return value.is_float() && std::isfinite(value.to_float());
}

// 2.5 gives 3 and -2.5 gives -3.
qint64 BalanceValues::_whole_of(const Var& value, qint64 fallback)
{
    if (!_is_number(value)) return fallback;
    if (value.is_int()) return value.to_int(fallback);
    const double rounded = std::round(value.to_float());  // halves away from zero
    // Range check in double before the conversion: 2^63 itself is already out of range.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return fallback;
    return static_cast<qint64>(rounded);
}

// Values are replaced even when the generation is the same, so the result tells only whether the
// generation moved. A block that is not a dictionary leaves the store untouched, and a gen that is
// not a number counts as -1.
bool BalanceValues::update(const Var& block)
{
    if (!block.is_dict()) return false;
    const Var& values = block.get("values");
    _values = values.is_dict() ? values.dict() : Dict();
    const qint64 next = _whole_of(block.get("gen"), -1);
    const bool changed = next != _gen;
    _gen = next;
    return changed;
}

qint64 BalanceValues::gen() { return _gen; }

void BalanceValues::clear()
{
    _values = Dict();
    _gen = -1;
}

Dict BalanceValues::held()
{
    Dict state;
    state.insert(QStringLiteral("gen"), Var(_gen));
    state.insert(QStringLiteral("values"), Var(_values));
    return state;
}

void BalanceValues::put_back(const Dict& state)
{
    _gen = _whole_of(state.value(QStringLiteral("gen")), -1);
    const Var& values = state.value(QStringLiteral("values"));
    _values = values.is_dict() ? values.dict() : Dict();
}

double BalanceValues::num(const QString& key, double fallback)
{
    const Var& v = _values.value(key);
    return _is_number(v) ? v.to_float(fallback) : fallback;
}

qint64 BalanceValues::whole(const QString& key, qint64 fallback)
{
    return _whole_of(_values.value(key), fallback);
}
