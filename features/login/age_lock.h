#pragma once
// The age lock: after an under-age refusal this device refuses new guests and new accounts
// for 24 hours by its own clock. Kept in the settings file, section `age`, key `locked_until`.

#include <QString>

#include <functional>

class AgeLock {
public:
    static constexpr double AGE_LOCK_HOURS = 24.0;
    static inline const QString AGE_UNDER = QStringLiteral("Sorry, you cannot make a Corvan account.");

    // The device clock in seconds since 1970; tests replace it (lives for the run).
    static inline std::function<double()> clock;
    static double now();

    // Reads the lock from the settings file; a file that cannot be read leaves no lock.
    void load();
    // True while the device clock is before the lock's end.
    bool locked() const;
    // Starts a fresh 24 hours and writes it, keeping the file's other sections.
    void refuse();

    double locked_until() const { return locked_until_; }

private:
    double locked_until_ = 0.0;
};
