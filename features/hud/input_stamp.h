#pragma once
// The inputs a HUD step read last time, to skip the step when none changed: containers are
// compared by identity (the snapshot merge keeps the identity of every key a message leaves
// out), other values by value.

#include "engine/var.h"

#include <QList>

#include <optional>

class InputStamp {
public:
    // True when the inputs differ from the last ones (always the first time); keeps them.
    bool changed(const QList<engine::Var>& inputs);
    void clear() { held_.reset(); }

private:
    std::optional<QList<engine::Var>> held_;
};
