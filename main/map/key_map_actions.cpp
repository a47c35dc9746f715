/*
 * Answers the map's input questions by handing them to Keymap, so clicks, wheel notches and held
 * keys follow the bindings. Buttons and notches become temporary Qt events for Keymap::action_of,
 * while panning polls the keys on each call.
 */
#include "main/map/key_map_actions.h"

#include "map/keymap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The key held for an action: any of its keyboard tokens is down.
bool held(const QString& action) {
    for (const QString& token : Keymap::tokens_of(action)) {
        const Keymap::Input input = Keymap::input_of(token);
        // Tokens without a positive key code are skipped, so they can't count as held.
        if (input.key > 0 && Keymap::key_down(input.key)) return true;
    }
    return false;
}

}  // namespace

QString KeyMapActions::action_of_button(int button, Qt::KeyboardModifiers mods) {
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), QPointF(), Qt::MouseButton(button),
                            Qt::MouseButtons(button), mods);
    return Keymap::action_of(&press);
}

QString KeyMapActions::action_of_wheel(bool up) {
    // 120 is one standard wheel notch in Qt, positive for up; the modifiers are read now because
    // the caller passes none.
    const QWheelEvent notch(QPointF(), QPointF(), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                            QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
    return Keymap::action_of(&notch);
}

int KeyMapActions::drag_button() { return int(Keymap::drag_button()); }

bool KeyMapActions::drag_key_down() { return Keymap::drag_key_down(); }

double KeyMapActions::zoom_multiplier(bool zoom_in, double factor, bool wheel) {
    return Keymap::zoom_multiplier(zoom_in, factor, wheel);
}

bool KeyMapActions::smooth_zoom() { return Keymap::smooth_zoom; }

QPointF KeyMapActions::pan_push() {
    // Opposite keys cancel: left and right together give 1 - 1 = 0.
    return {double(held(QStringLiteral("pan_right"))) - double(held(QStringLiteral("pan_left"))),
            double(held(QStringLiteral("pan_down"))) - double(held(QStringLiteral("pan_up")))};
}

bool KeyMapActions::capturing() { return Keymap::capturing; }
