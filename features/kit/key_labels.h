#pragma once
// How controls label the key of a bound action for their tooltips. The key map installs its
// labels; until then no action has a key label, and tooltips name no key.

#include <QString>

#include <functional>

class KeyLabels {
public:
    KeyLabels() = delete;
    static void install(std::function<QString(const QString& action)> labeller) { fn() = std::move(labeller); }
    // The key label of an action, empty when none is bound or known.
    static QString label(const QString& action) { return fn() ? fn()(action) : QString(); }

private:
    static std::function<QString(const QString&)>& fn()
    {
        static std::function<QString(const QString&)> f;
        return f;
    }
};
