/*
 * Keeps the end of an age refusal in memory and in the settings and compares both with the device
 * clock; at the exact end the lock is open.
 */
#include "login/age_lock.h"

#include <QDateTime>

double AgeLock::now() {
    if (clock) return clock();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void AgeLock::load() { locked_until_ = engine::settings().get(LOCKED_UNTIL); }

bool AgeLock::locked() const { return holds() || now() < locked_until_; }

bool AgeLock::holds() { return now() < engine::settings().get(LOCKED_UNTIL); }

void AgeLock::refuse() {
    locked_until_ = now() + AGE_LOCK_HOURS * 3600.0;
    engine::settings().set(LOCKED_UNTIL, locked_until_);
}
