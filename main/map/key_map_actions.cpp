#include "main/map/key_map_actions.h"

#include "map/key_map.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The key held for an action: any of its keyboard tokens is down.
bool held(const QString& action) {
    for (const QString& token : KeyMap::tokens_of(action)) {
        const KeyMap::Input input = KeyMap::input_of(token);
        if (input.key > 0 && KeyMap::key_down(input.key)) return true;
    }
    return false;
}

}  // namespace

QString KeyMapActions::action_of_button(int button, Qt::KeyboardModifiers mods) {
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), QPointF(), Qt::MouseButton(button),
                            Qt::MouseButtons(button), mods);
    return KeyMap::action_of(&press);
}

QString KeyMapActions::action_of_wheel(bool up) {
    const QWheelEvent notch(QPointF(), QPointF(), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                            QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
    return KeyMap::action_of(&notch);
}

int KeyMapActions::drag_button() { return int(KeyMap::drag_button()); }

bool KeyMapActions::drag_key_down() { return KeyMap::drag_key_down(); }

double KeyMapActions::zoom_multiplier(bool zoom_in, double factor, bool wheel) {
    return KeyMap::zoom_multiplier(zoom_in, factor, wheel);
}

bool KeyMapActions::smooth_zoom() { return KeyMap::smooth_zoom; }

QPointF KeyMapActions::pan_push() {
    return {double(held(QStringLiteral("pan_right"))) - double(held(QStringLiteral("pan_left"))),
            double(held(QStringLiteral("pan_down"))) - double(held(QStringLiteral("pan_up")))};
}

bool KeyMapActions::capturing() { return KeyMap::capturing; }
