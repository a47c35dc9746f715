#pragma once
// Finger scrolling: a finger drags any scroll area, list or tree of the interface, also where it
// lands on a button that takes the press, and a quick flick carries on as a glide that slows
// down (FlingGlide). It watches every input event before the controls (observe) and runs once a
// frame (tick). It acts only on presses the touch input owns (TouchInput::owns). Controls opt
// out with the property "touch_drags".

#include "map/fling_glide.h"

#include <QAbstractItemView>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QScrollBar>

#include <memory>
#include <optional>

class QMouseEvent;
class QWidget;

class TouchScroll : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DRAGS_META = "touch_drags";
    static constexpr double DEADZONE = 10.0;

    // root: the tree the finger's point is looked up in.
    explicit TouchScroll(QWidget* root, QObject* parent = nullptr);

    // Whether the device has a touch screen; -1: ask the platform (tests set it).
    static inline int touchscreen = -1;

    // When 0 or more, the clock in milliseconds.
    qint64 now_ms = -1;
    // Presses count as owned by the touch input without asking it (tests, --touch).
    bool own_every_press = false;

    // One input event; true when it is taken (the controls must not see it).
    bool observe(QEvent* event);
    // One frame: a queued tap replay, then the glide.
    void tick(double dt);
    // Forgets the press, the list drag and any glide (focus lost, paused).
    void reset();

    bool dragging() const { return bool(taken_); }
    // The taken container follows the finger by itself (its own scroller on a touch screen):
    // this node only helps then.
    bool assisting() const { return taken_ && taken_->assist; }
    bool gliding() const { return glide_.gliding() && glide_bar_; }
    const FlingGlide& glide() const { return glide_; }

private:
    struct Press {
        QPointF at;
        QPointer<QWidget> hit;
        QList<QPointer<QAbstractScrollArea>> chain;
    };
    struct Taken {
        QPointer<QAbstractScrollArea> area;
        int axis = 1;
        int from = 0;
        double start = 0.0;
        bool assist = false;
    };
    struct ListDrag {
        QPointer<QAbstractItemView> list;
        QPointer<QScrollBar> bar;
        QPointF press_at, press_global;
        int from = 0;
        double start = 0.0;
        bool moving = false;
    };
    struct Replay {
        QPointer<QAbstractItemView> list;
        QPointF at, global;
    };

    qint64 now() const;
    QPointF root_point(const QMouseEvent* event) const;
    bool begin(const QMouseEvent* event);
    void move(const QMouseEvent* event);
    void end();
    bool list_event(QEvent* event);
    static QScrollBar* bar(QAbstractScrollArea* area, int axis);
    static bool scrolls(QScrollBar* bar);

    QPointer<QWidget> root_;
    std::optional<Press> press_;
    std::optional<Taken> taken_;
    std::optional<ListDrag> list_;
    std::optional<Replay> replay_;
    bool replaying_ = false;
    FlingGlide glide_;
    QPointer<QScrollBar> glide_bar_;
};
