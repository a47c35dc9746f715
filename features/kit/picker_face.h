#pragma once
// The face of a closed picker, painted like a kit button: the theme's button box for the
// state, the shown text cut with an ellipsis, and a caret at the right. Shared by the kit's
// picker and the buttons that open a picker menu.

#include <QString>

class QWidget;

class PickerFace {
public:
    PickerFace() = delete;

    // "disabled", "hover_pressed", "pressed", "hover" or "normal", from the widget and whether
    // its list is open.
    static QString state(const QWidget* picker, bool open);
    static void paint(QWidget* picker, const QString& state, const QString& text);
};
