#pragma once
// The root node's dock bar seam: made at start-up with the root node, it holds the dock bar,
// which the HUD builds on its layer and which reaches the root node only through the HUD.

#include "hud/dock_bar.h"
#include "main/core/root_hooks.h"

#include <memory>

class Hud;

class DockBarSeam : public DockBarHooks, public DockBar::Host {
public:
    explicit DockBarSeam(Hud& hud) : hud_(hud) {}

    void create(RootCore& root) override;
    DockBar* bar() const { return bar_.get(); }

    const engine::Dict& snap() const override;
    engine::Dict active_ship() const override;
    bool in_combat() const override;
    Kit::Rects rects() const override;
    void set_dock_lifted(bool on) override;
    bool send(const engine::Dict& op) override;
    bool send_cued(const engine::Dict& op, const QString& cue) override;
    void press(const QString& id, bool solo) override;
    PowerRules::Keys keys() const override;
    bool keys_blocked() const override;
    std::optional<QPointF> pointer() const override;

private:
    Hud& hud_;
    RootCore* root_ = nullptr;
    std::unique_ptr<DockBar> bar_;
};
