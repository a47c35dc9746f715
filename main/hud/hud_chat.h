#pragma once
// What the HUD needs of the chat dock: opening and closing it, its low place under an open
// centre screen, and its room on a phone. The chat dock provides it; the base class stands in
// (a dock that is never open) until the dock is built.

#include <QRectF>

class HudChat {
public:
    virtual ~HudChat() = default;
    virtual bool exists() const { return false; }
    virtual bool is_open() const { return false; }
    // The focus is the dock's own text field.
    virtual bool typing() const { return false; }
    virtual void open_panel(bool focus) {}
    virtual void hide_panel() {}
    virtual bool low() const { return false; }
    virtual void set_low(bool on) {}
    virtual QRectF phone_room() const { return {}; }
    // Stores the room and lays the dock out again.
    virtual void set_phone_room(const QRectF& room) {}
};
