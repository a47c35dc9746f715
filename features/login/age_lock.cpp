#include "login/age_lock.h"

#include "engine/config_file.h"
#include "engine/paths.h"

#include <QDateTime>

namespace {

QString settings_path() { return engine::user_path(QStringLiteral("corvan_settings.cfg")); }

}  // namespace

double AgeLock::now() {
    if (clock) return clock();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void AgeLock::load() {
    locked_until_ = 0.0;
    engine::ConfigFile cfg(settings_path());
    if (!cfg.load()) return;
    locked_until_ = cfg.get(QStringLiteral("age"), QStringLiteral("locked_until")).to_float(0.0);
}

bool AgeLock::locked() const { return now() < locked_until_; }

void AgeLock::refuse() {
    locked_until_ = now() + AGE_LOCK_HOURS * 3600.0;
    engine::ConfigFile cfg(settings_path());
    cfg.load();
    cfg.set(QStringLiteral("age"), QStringLiteral("locked_until"), locked_until_);
    // A file that exists but did not load is left as it is.
    cfg.save();
}
