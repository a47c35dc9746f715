/*
 * Forwards the dock bar's reads and orders to the HUD. create makes the bar with this object as
 * its host, and the bar's calls then come back through these methods, which ask the HUD afresh
 * each time.
 */
#include "main/hud/dock_bar_seam.h"

#include "main/hud/hud.h"
#include "main/core/root_core.h"

void DockBarSeam::create(RootCore& root)
{
    root_ = &root;
    // A repeated create keeps the existing bar, so pointers taken from bar() stay valid.
    if (!bar_) bar_ = std::make_unique<DockBar>(*this);
}

const engine::Dict& DockBarSeam::snap() const { return hud_.root().snap; }

engine::Dict DockBarSeam::active_ship() const { return hud_._active_ship(); }

bool DockBarSeam::in_combat() const { return hud_.top().in_combat; }

Kit::Rects DockBarSeam::rects() const { return hud_.rects(); }

void DockBarSeam::set_dock_lifted(bool on) { hud_._set_dock_lifted(on); }

bool DockBarSeam::send(const engine::Dict& op) { return hud_.send(op); }

bool DockBarSeam::send_cued(const engine::Dict& op, const QString& cue)
{
    return hud_.send_cued(op, cue, QStringLiteral("dock_bar"));
}

void DockBarSeam::press(const QString& id, bool solo) { hud_._dock_press(id, solo); }

PowerRules::Keys DockBarSeam::keys() const
{
    PowerRules::Keys k;
    RootCore* r = &hud_.root();
    // The label is looked up on each call, so the returned Keys must not outlive the root node.
    k.short_of = [r](const QString& action) { return r->hooks.keymap->label(action); };
    k.label_of = [r](const QString& action) { return r->hooks.keymap->label(action); };
    return k;
}

bool DockBarSeam::keys_blocked() const
{
    // key_capturing may be unset, so it is tested before the call.
    return (hud_.dock().key_capturing && hud_.dock().key_capturing()) || hud_.root().hooks.input->typing();
}

std::optional<QPointF> DockBarSeam::pointer() const { return hud_.shell().pointer_at ? hud_.shell().pointer_at() : std::nullopt; }
