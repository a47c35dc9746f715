#pragma once
// The typing guard: whether the player types in a field inside a panel, and releasing that
// field when the player clicks elsewhere.

#include <QWidget>

class QEvent;

class UiGuard {
public:
    UiGuard() = delete;

    // The panel's named metadata flag: the last press fell outside the focused field.
    static constexpr const char* PRESSED_OUTSIDE = "ui_guard_pressed_outside";

    // True when the focused control of the panel's view lies inside panel (not the panel
    // itself) and is a text field, a text editor or a number spinner's field.
    static bool editing(const QWidget* panel);
    // Called with every input event the panel sees first; a press and a release both outside
    // the focused field take its keyboard focus away. The event goes on as usual.
    static void release_outside(QWidget* panel, const QEvent* event);

    // Whether a control is a field the player types into.
    static bool typing_control(const QWidget* control);
    // The area that counts as the field: the whole spinner for a spinner's field.
    static QWidget* field_area(QWidget* control);
    static bool in_tree(const QWidget* panel);
};
