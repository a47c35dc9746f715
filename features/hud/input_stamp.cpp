/*
 * Decides whether a step has to run again by comparing its inputs, in order, with the list held
 * from the last call that differed.
 */
#include "hud/input_stamp.h"

using engine::Var;

namespace {

bool same_value(const Var& a, const Var& b)
{
    if ((a.is_array() || a.is_dict()) && (b.is_array() || b.is_dict())) return a.same(b);
    return a == b;
}

}  // namespace

bool InputStamp::changed(const QList<Var>& inputs)
{
    bool differ = !held_ || held_->size() != inputs.size();
    for (qsizetype i = 0; !differ && i < inputs.size(); ++i) differ = !same_value((*held_)[i], inputs[i]);
    if (differ) held_ = inputs;
    return differ;
}
