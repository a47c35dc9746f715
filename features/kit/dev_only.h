#pragma once
// Development-only behaviour. Development hooks are compiled-in objects registered by name;
// only a development build keeps any, and every caller treats a missing hook as no
// development behaviour.

#include "engine/var.h"

#include <QString>

#include <memory>

// A compiled-in development hook (start-up checks, canned data, capture settings, audits).
class DevHook {
public:
    virtual ~DevHook() = default;
    // Runs one of the hook's entries; a null value when it has no such entry.
    virtual engine::Var call(const QString& entry, const engine::Var& arg = engine::Var()) = 0;
};

using DevHookRef = std::shared_ptr<DevHook>;

class DevOnly {
public:
    DevOnly() = delete;

    static constexpr const char* FEATURE = "dev_tools";

    // True in a development build, false in every release build.
    static bool on();

    // The hook registered at path; nothing unless this is a development build.
    static DevHookRef script(const QString& path);
    static DevHookRef script(const QString& path, bool dev);

    // Registers a hook under path. A release build keeps none and answers false.
    static bool add_hook(const QString& path, DevHookRef hook);
    static void remove_hook(const QString& path);
    static bool has_hook(const QString& path);
};
