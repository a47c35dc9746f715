#pragma once
// The age lock: after an under-age refusal this device refuses new guests and new accounts
// for 24 hours by its own clock. Kept in the settings file, section `age`, key `locked_until`.

#include "engine/settings.h"

#include <QString>

#include <functional>

class AgeLock {
public:
    static constexpr double AGE_LOCK_HOURS = 24.0;
    static inline const QString AGE_UNDER = QStringLiteral("Sorry, you cannot make a Corvan account.");
    // The lock's end in device seconds since 1970; 0 for none.
    static inline const engine::Setting<double> LOCKED_UNTIL{"age", "locked_until", 0.0};

    // The device clock in seconds since 1970; tests replace it (lives for the run).
    static inline std::function<double()> clock;
    static double now();

    // Reads the lock from the settings; a file that could not be read leaves no lock.
    void load();
    // True while the device clock is before the lock's end: the one read at load, or the one the
    // settings hold now (another client on this device may have stored a later one).
    bool locked() const;
    // Whether the device is locked now, by the settings alone: what the session asks before a
    // new account or a new guest leaves, whatever the login screen decided.
    static bool holds();
    // Starts a fresh 24 hours and stores it beside the other settings.
    void refuse();

    double locked_until() const { return locked_until_; }

private:
    double locked_until_ = 0.0;
};
