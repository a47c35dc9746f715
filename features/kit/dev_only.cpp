/*
 * Keeps the registry of development hooks by path. Release builds refuse additions in add_hook(),
 * so has_hook() and remove_hook() need no build test of their own.
 */
#include "kit/dev_only.h"

#include "engine/build.h"

#include <QHash>

namespace {
// Development hooks live for the run.
QHash<QString, DevHookRef>& hooks()
{
    // Created on first use, so hooks may register during static initialisation.
    static QHash<QString, DevHookRef> registry;
    return registry;
}
}  // namespace

bool DevOnly::on() { return engine::dev_build(); }

DevHookRef DevOnly::script(const QString& path) { return script(path, on()); }

DevHookRef DevOnly::script(const QString& path, bool dev)
{
    if (!dev) return nullptr;
    return hooks().value(path);
}

bool DevOnly::add_hook(const QString& path, DevHookRef hook)
{
    if constexpr (!engine::dev_build()) {
        return false;
    } else {
        if (path.isEmpty() || !hook) return false;
        // A second hook under the same path replaces the first.
        hooks().insert(path, std::move(hook));
        return true;
    }
}

void DevOnly::remove_hook(const QString& path) { hooks().remove(path); }

bool DevOnly::has_hook(const QString& path) { return hooks().contains(path); }
