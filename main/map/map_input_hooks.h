#pragma once
// The pointer part of the root node's input seam, bound to the map family. The touch input
// derives from it and fills the touch part.

#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <QGuiApplication>

class MapInputHooks : public InputHooks {
public:
    explicit MapInputHooks(RootCore& root) : root_(root) {}
    void create_pointer(RootCore& root) override { root.map()->_build_pointer(); }
    bool has_pointer() override { return true; }
    void set_pointer_key_down(bool down) override { root_.map()->pointer.key_down = down; }
    void poll_pointer(bool drag_button_down) override { root_.map()->pointer.poll(drag_button_down); }
    bool drag_button_down() override {
        const int button = root_.map()->pointer.drag_button;
        return button != 0 && (QGuiApplication::mouseButtons() & Qt::MouseButtons(button));
    }
    bool typing() override { return root_.map()->_typing(); }

protected:
    RootCore& root_;
};
