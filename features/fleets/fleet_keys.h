#pragma once
// What the fleet parts need of the key map: an action's short key ("H", "F1", "" when unbound)
// and its label for tooltips. The key map installs both; until then no action has a key and
// labels come from the kit's key labels.

#include "kit/key_labels.h"

#include <QString>

#include <functional>

class FleetKeys {
public:
    FleetKeys() = delete;
    using Fn = std::function<QString(const QString& action)>;
    static void install(Fn short_key, Fn label)
    {
        short_fn() = std::move(short_key);
        label_fn() = std::move(label);
    }
    static QString short_key(const QString& action) { return short_fn() ? short_fn()(action) : QString(); }
    // The label of a bound action, empty when unbound.
    static QString label(const QString& action)
    {
        return label_fn() ? label_fn()(action) : KeyLabels::label(action);
    }
    static bool bound(const QString& action) { return !label(action).isEmpty(); }

private:
    static Fn& short_fn()
    {
        static Fn f;
        return f;
    }
    static Fn& label_fn()
    {
        static Fn f;
        return f;
    }
};
