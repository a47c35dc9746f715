#pragma once
// The map pointer: decides whether a mouse press on the map is a click or the start of a
// drag that pans the camera. A press of the drag button that also carries an action waits
// until it has travelled DRAG_PIXELS (then it pans) or is released (then it clicks where it
// began); a bound press of any other button clicks at once.

#include <QPointF>
#include <QString>

#include <functional>

class MapPointer {
public:
    static constexpr double DRAG_PIXELS = 6.0;
    // Qt's middle button, the drag button until the key map says otherwise.
    static constexpr int MIDDLE = 4;

    // The button that drags the map; 0 when the drag is on a key or on nothing.
    int drag_button = MIDDLE;
    // A key bound to the map drag is held: every motion pans.
    bool key_down = false;

    std::function<void(const QString& action, QPointF at)> clicked;
    std::function<void(QPointF relative)> panned;

    // A mouse button went down on the map; action is what the key map binds to it.
    void press(int button, QPointF at, const QString& action);
    void motion(QPointF relative);
    void release(int button);
    // Every frame, with whether the drag button is still physically down.
    void poll(bool drag_down);
    bool dragging() const { return panning_ || key_down; }
    // A press is held and has not yet become a click or a drag.
    bool waiting() const { return waiting_; }
    int held() const { return held_; }

private:
    void end();
    void emit_click(const QString& action, QPointF at) const;
    void emit_pan(QPointF relative) const;

    int held_ = 0;
    bool waiting_ = false;
    bool panning_ = false;
    QString action_;
    QPointF press_at_;
    QPointF moved_;
};
