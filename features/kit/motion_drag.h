#pragma once
// Connects an attached panel's own input to the panel drag, on the panel's motion drive.
// Panel motion calls hook() when it attaches a panel.

class QWidget;

class MotionDrag {
public:
    MotionDrag() = delete;

    // Watches the panel's own presses, releases and pointer motion; a second call does nothing.
    static void hook(QWidget* panel);
    static bool hooked(const QWidget* panel);
};
