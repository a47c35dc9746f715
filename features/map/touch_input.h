#pragma once
// The touch input: turns finger events into the four map gestures (tap, hold, pan, pinch), lets
// a control defer a finger press until it is known to be a tap, a hold or a drag, and tells the
// back swipe on a workspace sheet. Only fingers whose press reached the map (the map-press gate)
// make gestures. One object per client, reached by controls through current().
// Everything is fed with events and the clock (now_ms overrides it), so it runs without a view.

#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QTouchEvent;

class TouchInput : public QObject {
    Q_OBJECT
public:
    static constexpr double DRAG_PIXELS = 6.0;
    static constexpr qint64 LONG_MS = 450;
    static constexpr qint64 STALE_MS = 8000;
    static constexpr double WORKSPACE_SWIPE_MIN = 64.0;
    static constexpr double WORKSPACE_SWIPE_EDGE = 32.0;
    static constexpr double WORKSPACE_SWIPE_SLOP = 24.0;
    static constexpr qint64 WORKSPACE_SWIPE_MS = 900;

    enum class Mode { Idle, Wait, Pan, Pinch, Done };
    using Handler = std::function<void(QMouseEvent*)>;

    explicit TouchInput(QObject* parent = nullptr);
    ~TouchInput() override;

    // The live touch input; null when the client has none.
    static TouchInput* current();
    static void set_current(TouchInput* input);

    // The strip's Queue toggle: replays count as Shift held.
    bool queue_on = false;
    // True only while a deferred press is replayed.
    bool replaying = false;
    // Replays a quick release at once instead of after the release was delivered.
    bool instant = false;
    // When 0 or more, the clock in milliseconds; when -1, the frame loop's clock.
    qint64 now_ms = -1;
    // When 0 or more, the frame number; when -1, the frame loop's.
    qint64 frame_now = -1;

    // Whether a mouse button event was made from a touch (or, while touches are made from the
    // mouse, is a left click): such presses go to map_press, never to the map pointer.
    static bool owns(const QMouseEvent* click);
    // Set while the client makes touch events from the mouse (a desktop with --touch).
    static inline bool mouse_makes_touch = false;

    // ---- finger events ----
    void screen(const QTouchEvent* event);
    void finger_down(int index, QPointF at);
    void finger_move(int index, QPointF at);
    // Fingers that moved in one event, as one step.
    void fingers_move(const QList<QPair<int, QPointF>>& moves);
    void finger_up(int index, QPointF at, bool cancelled = false);
    // A press of an owned left click that no control took.
    void map_press(QPointF at);

    void poll();
    // Every event, seen before the controls.
    void observe(QEvent* event);
    void reset();
    bool gesturing() const { return mode_ == Mode::Pan || mode_ == Mode::Pinch; }
    Mode mode() const { return mode_; }
    int fingers() const { return int(order_.size()); }

    // ---- deferred presses ----
    // Takes a left press for later: true when the caller must stop and accept the event.
    static bool defer(QMouseEvent* event, Handler handler, QWidget* source = nullptr);
    // The pending press's point; none when nothing is pending.
    std::optional<QPointF> pending_at() const;
    bool pending() const { return bool(pending_); }

    // ---- the back swipe ----
    // Feeds one finger event; true when it completes a back swipe. sheet is the front
    // workspace sheet (empty when there is nothing to go back to), safe the safe view.
    struct Swipe {
        enum Kind { Press, Drag, Lift, Cancel } kind;
        int index;
        QPointF at;
        bool from_other_device = false;
    };
    bool workspace_back_swipe(const Swipe& event, const QRectF& sheet, const QRectF& safe, bool tablet, bool ios_edge);

    // ---- long-press tooltips ----
    // Called from poll() with the point of a press that rested LONG_MS and was not deferred,
    // while the left button is still held.
    std::function<void(QPointF)> on_long_press;
    std::function<void()> on_hide_tip;
    std::function<void()> on_poll_tips;
    // Whether a popup shows (no tooltip then).
    std::function<bool()> popup_open;
    // The left button held now (observe() tracks it; tests may set it).
    bool left_held = false;

Q_SIGNALS:
    void tapped(QPointF at);
    void held(QPointF at);
    void panned(QPointF relative);
    void pinched(double factor, QPointF at);
    // A back swipe matched: the root node takes its back step.
    void back_swiped();

private:
    struct Finger {
        QPointF at;
        bool map = false;
        bool emulated = false;
    };
    struct Pending {
        Handler handler;
        QPointer<QObject> guard;
        bool guarded = false;
        QEvent::Type type = QEvent::MouseButtonPress;
        QPointF local, scene, global;
        Qt::KeyboardModifiers modifiers;
        QPointF at;
        qint64 t0 = 0;
        bool fired = false;
        QPointer<QAbstractScrollArea> scroll;
        QPoint from;
    };
    struct SwipeFinger {
        QPointF start, at;
    };

    qint64 now() const;
    qint64 frame() const;
    bool gated(QPointF at) const;
    void confirm(int index);
    void _lift(int index, QPointF at, bool cancelled);
    // True when a pinch finger moved (the caller then runs one pinch step).
    bool _move(int index, QPointF at);
    void pinch_step();
    QList<int> map_fingers() const;
    void pinch_baseline();
    void replay(bool right);
    void clear_swipe();
    void swipe_move(int index, QPointF at, const QRectF& area);
    bool swipe_shape(const QRectF& area, const QRectF& safe, bool tablet, bool ios_edge) const;

    QHash<int, Finger> fingers_;
    QList<int> order_;
    int emulated_ = -1;
    qint64 last_event_ = 0;
    qint64 gate_frame_ = -1;
    QPointF gate_at_;
    bool gate_on_ = false;
    Mode mode_ = Mode::Idle;
    QPointF start_;
    qint64 t0_ = 0;
    double pinch_dist_ = 0.0;
    QPointF pinch_mid_;
    QPointF press_at_;
    std::optional<Pending> pending_;
    std::optional<std::pair<QPointF, qint64>> tip_press_;
    QHash<int, SwipeFinger> swipe_fingers_;
    QList<int> swipe_order_;
    qint64 swipe_started_ = -1;
    bool swipe_blocked_ = false;
};
