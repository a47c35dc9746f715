#pragma once
// The game pad's buttons as the fitting sheet hears them. No pad source feeds it on the desktop
// (Qt has none here); a platform with pads, and the tests, post presses through it.

#include <QObject>
#include <QString>

class PadInput : public QObject {
    Q_OBJECT
public:
    static PadInput& port()
    {
        static PadInput p;
        return p;
    }
    // A press of a pad button by its name ("y" for the Y button).
    void post(const QString& button) { Q_EMIT pressed(button); }

Q_SIGNALS:
    void pressed(const QString& button);
};
