#pragma once
// The map's questions about input answered by the player's bindings: which action a mouse
// button or wheel notch runs, the drag button and key, the zoom step, the held pan keys, and
// whether a binding is being captured.

#include "main/map/map_actions.h"

class KeyMapActions : public MapActions {
public:
    QString action_of_button(int button, Qt::KeyboardModifiers mods) override;
    QString action_of_wheel(bool up) override;
    int drag_button() override;
    bool drag_key_down() override;
    double zoom_multiplier(bool zoom_in, double factor, bool wheel) override;
    bool smooth_zoom() override;
    QPointF pan_push() override;
    bool capturing() override;
};
