#pragma once
// The tactical map's pointer input as a plain state machine: a click or tap picks, a drag past
// 6 px pans, the wheel zooms at the pointer, two fingers pinch-zoom about their midpoint while
// panning, and a trackpad's magnify zooms. Mouse events made from touches are not taken twice:
// while touch is seen, mouse buttons and motion are ignored until a buttonless motion.

#include <QList>
#include <QPair>
#include <QPointF>

#include <functional>
#include <optional>

class TacInput {
public:
    static constexpr double DRAG_PX = 6.0;
    static constexpr double WHEEL_STEP = 1.12;

    std::function<void(QPointF offset)> pan;
    std::function<void(QPointF at, double factor)> zoom;
    std::function<void(QPointF at)> tap;
    std::function<void(QPointF at)> site_tap;  // fingers only
    std::function<void()> press;               // any press: the find field gives up focus

    void mouse_press(QPointF p, Qt::MouseButton b, bool from_touch);
    void mouse_move(QPointF p, Qt::MouseButtons held, bool from_touch);
    void mouse_release(QPointF p, Qt::MouseButton b, bool from_touch);
    void wheel(QPointF p, int delta);  // angle delta, 120 a notch
    void finger_down(int id, QPointF p);
    void finger_move(int id, QPointF p);
    void finger_up(int id, QPointF p);
    void magnify(QPointF p, double factor);
    void forget();

    bool dragging() const { return dragging_; }
    bool touch_seen() const { return touch_seen_; }

private:
    double gap() const;
    std::optional<QPointF> press_;
    QPointF last_;
    bool dragging_ = false;
    bool touch_seen_ = false;
    QList<QPair<int, QPointF>> fingers_;
    double gap_ = 0.0;
    int wheel_sum_ = 0;
};
