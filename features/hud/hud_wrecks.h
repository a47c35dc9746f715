#pragma once
// What the HUD needs of the Wrecks window: how many wrecks lie where own ships are, whether
// none of them is in space any more, and the window's show, close and refresh, and making it
// for the `loot` screen. The answers here are the neutral ones (no wrecks, a window that never
// shows) that a window without data gives.

#include "engine/var.h"

class QWidget;

class HudWrecks {
public:
    virtual ~HudWrecks() = default;
    // The wrecks in the sectors where own ships are in space.
    virtual qint64 wrecks_here(const engine::Dict& snap) const { return 0; }
    // No own ship is in space: docked, no active ship, or the active ship berthed.
    virtual bool out_of_space(const engine::Dict& snap) const { return false; }
    virtual bool visible() const { return false; }
    virtual void open(const engine::Dict& snap) {}
    virtual void close() {}
    virtual void refresh(const engine::Dict& snap) {}
    // The window in the HUD layer, made once; none when there is none.
    virtual QWidget* make_window(QWidget* layer) { return nullptr; }
};
