#pragma once
// What the HUD needs of the chat share (the chat dock with the pilot safety box, the loot
// prompt and the calls row): opening and closing the dock, its low place under an open centre
// screen and its room on a phone, building with the interface, a frame's work, the HUD's
// relayout and the blocked list. HudChatShare (main/hud/hud_chat_share.h) is the share.

#include "engine/var.h"

#include <QRectF>

class QWidget;

class HudChat {
public:
    virtual ~HudChat() = default;
    virtual bool exists() const = 0;
    virtual bool is_open() const = 0;
    // The focus is the dock's own text field.
    virtual bool typing() const = 0;
    virtual void open_panel(bool focus) = 0;
    virtual void hide_panel() = 0;
    virtual bool low() const = 0;
    virtual void set_low(bool on) = 0;
    virtual QRectF phone_room() const = 0;
    // Stores the room and lays the dock out again.
    virtual void set_phone_room(const QRectF& room) = 0;

    // Builds the share's widgets in the HUD layer (once, while the interface is built).
    virtual void build(QWidget* layer) {}
    // One frame of the shell tick.
    virtual void tick(double delta) {}
    // Every HUD relayout.
    virtual void layout() {}
    // A `blocks` message.
    virtual void apply_blocks(const engine::Dict& msg) {}
    // The dock itself, for the HUD's stacking; none while not built.
    virtual QWidget* dock_widget() const { return nullptr; }
    // The loot prompt while it shows at its own place over the frame's top (not in or under
    // the chat dock); null otherwise. It stands in the frame's top column (Hud::_frame_slot).
    virtual QWidget* frame_prompt() const { return nullptr; }
    // The calls row while it stands right under the Titan panel (a phone's fight); null
    // otherwise. What keeps clear of the panel keeps clear of it too.
    virtual QWidget* titan_calls() const { return nullptr; }
    // The loot prompt while it shows anywhere (the player's pending choice); null otherwise.
    virtual QWidget* shown_prompt() const { return nullptr; }
};
