#pragma once
// What the kit reads of the root node's run flags. The root node implements RootFlags and
// installs itself as the provider; without one every flag is false.

#include "engine/build.h"

class RootFlags {
public:
    virtual ~RootFlags() = default;

    // A development screenshot run.
    virtual bool shot() const { return false; }
    // Development tour and motion screenshot runs.
    virtual bool tour_shot() const { return false; }
    virtual bool motion_shot() const { return false; }
    // The snapshot's reduced_flash preference.
    virtual bool reduced_flash() const { return false; }

    static void set_provider(const RootFlags* provider) { provider_ = provider; }
    static const RootFlags* provider() { return provider_; }

    // The screenshot flags exist only in development builds.
    static bool is_shot() { return engine::dev_build() && provider_ && provider_->shot(); }
    static bool is_tour_shot() { return engine::dev_build() && provider_ && provider_->tour_shot(); }
    static bool is_motion_shot() { return engine::dev_build() && provider_ && provider_->motion_shot(); }
    static bool is_reduced_flash() { return provider_ && provider_->reduced_flash(); }

private:
    // Lives with the root node: the root sets it and clears it when it goes.
    static inline const RootFlags* provider_ = nullptr;
};
