/*
 * Finger events, mouse events and back-swipe events feed three separate state machines that share
 * one clock. A finger is at first only recorded; map_press() or the gate makes it a map finger,
 * and mode_ then decides what its movement emits. A control parks its press through defer(), and
 * what observe() and poll() see next settles whether it comes back as a left press, comes back as
 * a right press or turns into scrolling. observe() must see a press before the control does, and
 * poll() must run regularly, because a finger at rest sends no events that could end a wait.
 */
#include "map/touch_input.h"

#include "engine/frame_loop.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTimer>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QPointer<TouchInput> g_current;

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

TouchInput::TouchInput(QObject* parent) : QObject(parent) {}

TouchInput::~TouchInput()
{
    // Cleared only while it still names this object, so destroying an old input leaves a newer one
    // from set_current() in place.
    if (g_current == this) g_current = nullptr;
}

TouchInput* TouchInput::current() { return g_current.data(); }

void TouchInput::set_current(TouchInput* input) { g_current = input; }

qint64 TouchInput::now() const { return now_ms >= 0 ? now_ms : engine::now_msec(); }

qint64 TouchInput::frame() const { return frame_now >= 0 ? frame_now : engine::frame_count(); }

bool TouchInput::owns(const QMouseEvent* click)
{
    if (!click) return false;
    if (click->source() != Qt::MouseEventNotSynthesized) return true;
    // An event whose source is not marked as synthesized can still name a touch screen as its
    // device, so both are asked.
    if (const QPointingDevice* d = click->pointingDevice(); d && d->type() == QInputDevice::DeviceType::TouchScreen)
        return true;
    return mouse_makes_touch && click->button() == Qt::LeftButton;
}

// ---------------------------------------------------------------- fingers

void TouchInput::screen(const QTouchEvent* event)
{
    if (!event) return;
    const bool cancel = event->type() == QEvent::TouchCancel;
    // Points that moved together in one event move as one step (a pinch then pans without zooming).
    QList<QPair<int, QPointF>> moves;
    for (const QEventPoint& p : event->points()) {
        if (!cancel && p.state() == QEventPoint::Updated) moves.append({p.id(), p.position()});
    }
    // Moves run before presses and releases, so a pinch step is measured between fingers that were
    // already down.
    if (!moves.isEmpty()) fingers_move(moves);
    for (const QEventPoint& p : event->points()) {
        const QPointF at = p.position();
        // A cancel lifts each of its points whatever its state, and a cancelled lift gives no tap
        // or hold.
        if (cancel) finger_up(p.id(), at, true);
        else if (p.state() == QEventPoint::Pressed) finger_down(p.id(), at);
        else if (p.state() == QEventPoint::Released) finger_up(p.id(), at, false);
    }
}

bool TouchInput::gated(QPointF at) const
{
    // The gate holds for one frame and a small circle: after a map press at (100, 200), a finger
    // landing at (103, 204) in that frame is 5 pixels away and passes.
    return gate_on_ && frame() == gate_frame_ && dist(at, gate_at_) <= DRAG_PIXELS;
}

// The result is in landing order, so its first two entries are the pinch pair.
QList<int> TouchInput::map_fingers() const
{
    QList<int> out;
    for (int i : order_)
        if (fingers_.value(i).map) out << i;
    return out;
}

// Stores the pair's present distance and midpoint, so the next pinch_step() measures from here and
// a changed pair does not make the map jump.
void TouchInput::pinch_baseline()
{
    const QList<int> map = map_fingers();
    if (map.size() < 2) return;
    const QPointF a = fingers_.value(map[0]).at, b = fingers_.value(map[1]).at;
    pinch_dist_ = dist(a, b);
    pinch_mid_ = (a + b) / 2.0;
}

void TouchInput::finger_down(int index, QPointF at)
{
    last_event_ = now();
    // An index pressed again without a lift replaces its old finger, which goes as cancelled so
    // that it gives no tap.
    if (fingers_.contains(index)) _lift(index, fingers_.value(index).at, true);
    Finger f;
    f.at = at;
    if (emulated_ < 0) {
        emulated_ = index;
        f.emulated = true;
    }
    const bool map_down = !map_fingers().isEmpty();
    fingers_.insert(index, f);
    order_ << index;
    // The finger with the emulated mark needs the map press to get in. Any other finger also joins
    // as soon as a map finger is down, which lets the second finger of a pinch in without a press
    // of its own.
    if (gated(at) || (!f.emulated && map_down)) confirm(index);
}

void TouchInput::confirm(int index)
{
    auto it = fingers_.find(index);
    if (it == fingers_.end() || it->map) return;
    it->map = true;
    // The first map finger starts the wait for a tap, hold or drag, and the second turns whatever
    // mode runs into a pinch. A third changes neither the mode nor the baseline.
    const QList<int> map = map_fingers();
    if (map.size() == 1) {
        mode_ = Mode::Wait;
        start_ = it->at;
        t0_ = now();
    } else if (map.size() == 2) {
        mode_ = Mode::Pinch;
        pinch_baseline();
    }
}

void TouchInput::map_press(QPointF at)
{
    tip_press_.reset();
    gate_on_ = true;
    gate_frame_ = frame();
    gate_at_ = at;
    // Fingers that landed before this press are confirmed here, in whatever frame they came. One
    // that lands later in the same frame gets in through gated().
    for (int i : QList<int>(order_)) {
        const Finger f = fingers_.value(i);
        if (!f.map && dist(f.at, at) <= DRAG_PIXELS) confirm(i);
    }
}

void TouchInput::finger_move(int index, QPointF at) { fingers_move({{index, at}}); }

void TouchInput::fingers_move(const QList<QPair<int, QPointF>>& moves)
{
    last_event_ = now();
    bool pinch_moved = false;
    for (const auto& [index, at] : moves) pinch_moved |= _move(index, at);
    // All positions are stored before the one step. If fingers at x 100 and 300 both move by 10,
    // the distance stays 200 and only a pan of 10 goes out; a step after each finger would also
    // zoom by 190/200 and back.
    if (pinch_moved) pinch_step();
}

void TouchInput::pinch_step()
{
    const QList<int> map = map_fingers();
    if (mode_ != Mode::Pinch || map.size() < 2) return;
    const QPointF a = fingers_.value(map[0]).at, b = fingers_.value(map[1]).at;
    const double d = dist(a, b);
    const QPointF mid = (a + b) / 2.0;
    if (mid != pinch_mid_) Q_EMIT panned(mid - pinch_mid_);
    // The pan goes out first, so the zoom is centred on the new midpoint. A distance from 200 to
    // 220 gives a factor of 1.1; distances of 1 pixel or less are skipped, as dividing by them
    // would give wild factors.
    if (pinch_dist_ > 1.0 && d > 1.0 && std::abs(d - pinch_dist_) > 1e-6) Q_EMIT pinched(d / pinch_dist_, mid);
    // The baseline moves on with each step, so both signals carry increments and not totals.
    pinch_dist_ = d;
    pinch_mid_ = mid;
}

void TouchInput::finger_up(int index, QPointF at, bool cancelled)
{
    last_event_ = now();
    _lift(index, at, cancelled);
}

bool TouchInput::_move(int index, QPointF at)
{
    auto it = fingers_.find(index);
    if (it == fingers_.end()) return false;
    const QPointF before = it->at;
    // A finger that is not on the map yet is still tracked, because map_press() compares its
    // latest position.
    it->at = at;
    if (!it->map) return false;
    switch (mode_) {
    case Mode::Wait:
        if (dist(at, start_) > DRAG_PIXELS) {
            mode_ = Mode::Pan;
            // The first pan carries the whole travel since the press: moving 4 pixels emits
            // nothing, and reaching 7 emits all 7. Later pans carry only the step from the
            // previous position.
            Q_EMIT panned(at - start_);
        }
        return false;
    case Mode::Pan:
        Q_EMIT panned(at - before);
        return false;
    case Mode::Pinch: {
        const QList<int> map = map_fingers();
        return map.size() >= 2 && (index == map[0] || index == map[1]);
    }
    default:
        return false;
    }
}

void TouchInput::_lift(int index, QPointF at, bool cancelled)
{
    auto it = fingers_.find(index);
    if (it == fingers_.end()) return;
    const bool was_map = it->map;
    fingers_.erase(it);
    order_.removeAll(index);
    if (emulated_ == index) emulated_ = -1;
    if (!was_map) return;
    const QList<int> left = map_fingers();
    // Only a lone finger still in Wait can tap; a pan, a pinch or a hold already emitted has left
    // that mode.
    if (mode_ == Mode::Wait && left.isEmpty() && !cancelled && dist(at, start_) <= DRAG_PIXELS) {
        // The rest may have reached LONG_MS since the last poll(), so the lift itself can still be
        // the hold.
        if (now() - t0_ >= LONG_MS) Q_EMIT held(start_);
        else Q_EMIT tapped(start_);
    }
    // A finger left over from a pinch goes on as a pan and not as a wait, so lifting it later
    // gives no tap. With two or more left the pair may be a new one and needs a new baseline.
    if (left.isEmpty()) mode_ = Mode::Idle;
    else if (left.size() == 1) mode_ = Mode::Pan;
    else {
        mode_ = Mode::Pinch;
        pinch_baseline();
    }
}

// ---------------------------------------------------------------- per frame

void TouchInput::poll()
{
    const qint64 t = now();
    if (swipe_started_ >= 0 && t - swipe_started_ > STALE_MS) clear_swipe();
    // An event from any finger renews the time for all of them. After STALE_MS without one they
    // are lifted as cancelled, so a lost release cannot keep a gesture open.
    if (!order_.isEmpty() && t - last_event_ > STALE_MS) {
        for (int i : QList<int>(order_)) _lift(i, fingers_.value(i).at, true);
    }
    if (pending_ && t - pending_->t0 > STALE_MS) pending_.reset();
    if (mode_ == Mode::Wait && t - t0_ >= LONG_MS) {
        // Done keeps the lift from emitting a second hold or a tap, and movement is ignored from
        // here.
        mode_ = Mode::Done;
        Q_EMIT held(start_);
    }
    if (pending_ && !pending_->fired && t - pending_->t0 >= LONG_MS) {
        // The press stays pending but fired, so the coming release only clears it and does not
        // replay it as a left press too.
        pending_->fired = true;
        replay(true);
    }
    if (tip_press_ && t - tip_press_->second >= LONG_MS && !pending_) {
        const QPointF at = tip_press_->first;
        // Cleared before the callback, so one press asks for at most one tooltip.
        tip_press_.reset();
        if (left_held && !(popup_open && popup_open()) && on_long_press) on_long_press(at);
    }
    if (on_poll_tips) on_poll_tips();
}

void TouchInput::reset()
{
    // The state goes without any gesture signal, and later events for the dropped fingers are
    // ignored because their indexes are unknown.
    clear_swipe();
    fingers_.clear();
    order_.clear();
    mode_ = Mode::Idle;
    pending_.reset();
    emulated_ = -1;
    gate_on_ = false;
    gate_frame_ = -1;
    tip_press_.reset();
    left_held = false;
    if (on_hide_tip) on_hide_tip();
}

// ---------------------------------------------------------------- deferred presses

bool TouchInput::defer(QMouseEvent* event, Handler handler, QWidget* source)
{
    TouchInput* self = current();
    // While a press is replayed this returns false, so a handler that calls defer() again goes on
    // to its real action instead of parking the press once more.
    if (!self || self->replaying || !event || event->type() != QEvent::MouseButtonPress ||
        event->button() != Qt::LeftButton)
        return false;
    Pending p;
    p.handler = std::move(handler);
    p.guard = source;
    // Remembers that a source was given, since a null guard alone could also mean that there never
    // was one.
    p.guarded = source != nullptr;
    p.local = event->position();
    p.scene = event->scenePosition();
    p.global = event->globalPosition();
    p.modifiers = event->modifiers();
    // This is the point observe() stored for the press, in the coordinates its later moves are
    // compared in; the event's own position is local to the control.
    p.at = self->press_at_;
    p.t0 = self->now();
    self->pending_ = std::move(p);
    event->accept();
    return true;
}

std::optional<QPointF> TouchInput::pending_at() const
{
    if (!pending_) return std::nullopt;
    return pending_->at;
}

void TouchInput::replay(bool right)
{
    if (!pending_) return;
    // The handler runs on a copy, so it may change or drop pending_. A left replay clears pending_
    // first, while a right one leaves it for the release to clear.
    Pending p = *pending_;
    if (!right) pending_.reset();
    // The source was destroyed while the press waited, so its handler must not run.
    if (p.guarded && !p.guard) return;
    if (!p.handler) return;
    Qt::KeyboardModifiers mods = p.modifiers;
    if (queue_on) mods |= Qt::ShiftModifier;
    const Qt::MouseButton b = right ? Qt::RightButton : Qt::LeftButton;
    QMouseEvent copy(QEvent::MouseButtonPress, p.local, p.scene, p.global, b, b, mods);
    replaying = true;
    p.handler(&copy);
    replaying = false;
}

void TouchInput::observe(QEvent* event)
{
    if (!event) return;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return;
    auto* m = static_cast<QMouseEvent*>(event);
    const QPointF at = m->position();
    if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
        left_held = true;
        press_at_ = at;
        if (on_hide_tip) on_hide_tip();
        tip_press_ = std::make_pair(at, now());
        return;
    }
    if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
        left_held = false;
        tip_press_.reset();
        if (!pending_) return;
        if (pending_->fired) {
            pending_.reset();
        } else if (instant) {
            replay(false);
        } else {
            QPointer<TouchInput> self(this);
            // The zero timer lets the control receive the release before the replayed press. By
            // then the press may have been dropped or fired, so both are checked again.
            QTimer::singleShot(0, this, [self] {
                if (self && self->pending_ && !self->pending_->fired) self->replay(false);
            });
        }
        return;
    }
    if (type == QEvent::MouseMove) {
        if (tip_press_ && dist(at, tip_press_->first) > DRAG_PIXELS) tip_press_.reset();
        if (!pending_) return;
        Pending& p = *pending_;
        if (!p.fired) {
            if (dist(at, p.at) <= DRAG_PIXELS) return;
            // From here the release no longer replays the press, even when no scroll container is
            // found and the drag moves nothing.
            p.fired = true;
            // The source's own scroll container follows the finger from here.
            for (QObject* o = p.guard.data(); o; o = o->parent()) {
                if (auto* area = qobject_cast<QAbstractScrollArea*>(o)) {
                    p.scroll = area;
                    p.from = QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
                    break;
                }
            }
            if (!p.scroll) return;
        }
        if (!p.scroll) return;
        // Travel counts from the press, so the bar follows the finger exactly: from value 120, a
        // finger going from y 300 to 260 sets 160.
        const QPointF travel = at - p.at;
        p.scroll->horizontalScrollBar()->setValue(p.from.x() - int(travel.x()));
        p.scroll->verticalScrollBar()->setValue(p.from.y() - int(travel.y()));
    }
}

// ---------------------------------------------------------------- the back swipe

void TouchInput::clear_swipe()
{
    swipe_fingers_.clear();
    swipe_order_.clear();
    swipe_started_ = -1;
    swipe_blocked_ = false;
}

void TouchInput::swipe_move(int index, QPointF at, const QRectF& area)
{
    auto it = swipe_fingers_.find(index);
    if (it == swipe_fingers_.end()) return;
    if (!swipe_blocked_) {
        // The block is permanent for this swipe. Sideways drift may reach 24 pixels or 0.6 of the
        // way to the right, whichever is more: 24 after 20 pixels, 60 after 100.
        const QPointF moved = at - it->start;
        if (!area.contains(at) || moved.x() < -WORKSPACE_SWIPE_SLOP ||
            std::abs(moved.y()) > std::max(WORKSPACE_SWIPE_SLOP, 0.6 * std::max(0.0, moved.x())))
            swipe_blocked_ = true;
    }
    it->at = at;
}

bool TouchInput::swipe_shape(const QRectF& area, const QRectF& safe, bool tablet, bool ios_edge) const
{
    for (int i : swipe_order_) {
        const SwipeFinger& f = swipe_fingers_[i];
        const double dx = f.at.x() - f.start.x();
        // Each finger must go at least 64 pixels right and at most half as far up or down: 80
        // right with 40 down passes, with 41 it fails.
        if (!area.contains(f.start) || !area.contains(f.at) || dx < WORKSPACE_SWIPE_MIN ||
            std::abs(f.at.y() - f.start.y()) > dx / 2.0)
            return false;
    }
    if (swipe_order_.size() == 1) {
        const SwipeFinger& f = swipe_fingers_[swipe_order_[0]];
        return ios_edge && f.start.x() - safe.left() < WORKSPACE_SWIPE_EDGE;
    }
    if (swipe_order_.size() == 2 && tablet) {
        const SwipeFinger& a = swipe_fingers_[swipe_order_[0]];
        const SwipeFinger& b = swipe_fingers_[swipe_order_[1]];
        const QPointF off0 = b.start - a.start, off1 = b.at - a.at;
        const double d0 = dist(a.start, b.start), d1 = dist(a.at, b.at);
        // Both fingers must move as a pair: their offset may change by 24 pixels, and their
        // distance by a fifth but at least 12, so by 20 when they start 100 apart.
        return dist(off0, off1) <= WORKSPACE_SWIPE_SLOP && std::abs(d1 - d0) <= std::max(12.0, d0 / 5.0);
    }
    return false;
}

bool TouchInput::workspace_back_swipe(const Swipe& event, const QRectF& sheet, const QRectF& safe, bool tablet,
                                      bool ios_edge)
{
    const QRectF area = sheet.intersected(safe);
    if ((!tablet && !ios_edge) || area.isEmpty()) {
        clear_swipe();
        return false;
    }
    if (event.from_other_device) return false;
    switch (event.kind) {
    case Swipe::Drag:
        swipe_move(event.index, event.at, area);
        return false;
    case Swipe::Press: {
        // A known index pressed again means its lift never came, so the swipe starts afresh.
        if (swipe_fingers_.contains(event.index)) clear_swipe();
        if (swipe_fingers_.isEmpty()) {
            swipe_started_ = now();
        } else {
            const SwipeFinger& first = swipe_fingers_[swipe_order_.first()];
            // A second finger must land before the first has really travelled, or the two do not
            // count as one swipe.
            if (dist(first.at, first.start) > WORKSPACE_SWIPE_SLOP) swipe_blocked_ = true;
        }
        swipe_fingers_.insert(event.index, {event.at, event.at});
        swipe_order_ << event.index;
        if (!area.contains(event.at) || swipe_order_.size() > (tablet ? 2 : 1)) swipe_blocked_ = true;
        return false;
    }
    case Swipe::Lift:
    case Swipe::Cancel: {
        if (!swipe_fingers_.contains(event.index)) return false;
        swipe_move(event.index, event.at, area);
        // Judged before the finger is removed, because swipe_shape() needs the whole set. The
        // first lift therefore decides for both fingers.
        const bool match = event.kind == Swipe::Lift && !swipe_blocked_ &&
                           now() - swipe_started_ <= WORKSPACE_SWIPE_MS && swipe_shape(area, safe, tablet, ios_edge);
        swipe_fingers_.remove(event.index);
        swipe_order_.removeAll(event.index);
        if (swipe_fingers_.isEmpty()) clear_swipe();
        else swipe_blocked_ = true;
        if (match) {
            // The same touch may also have parked a press or started a tooltip wait; both are
            // dropped so that the swipe does not click as well.
            tip_press_.reset();
            pending_.reset();
            Q_EMIT back_swiped();
        }
        return match;
    }
    }
    return false;
}
