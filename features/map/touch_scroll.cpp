/*
 * Lets a drag with the left button scroll the container under it, with a glide after a flick. The
 * press picks one of two paths: over an item list with a usable vertical bar the events are taken
 * and the bar is moved directly, and elsewhere the scroll areas around the point are only noted
 * while the widgets still get the events. Once such a drag passes DEADZONE, one area and one axis
 * are fixed until the release. tick() has to run regularly, as it moves the glide and hands a list
 * the tap that was kept from it.
 */
#include "map/touch_scroll.h"

#include "kit/platform.h"

#include "engine/frame_loop.h"
#include "engine/scroll_notice.h"
#include "map/touch_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QScroller>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <cmath>

namespace {

// The mark counts on the widget itself and on any of its ancestors.
bool opted_out(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property(TouchScroll::DRAGS_META).toBool()) return true;
    return false;
}

QAbstractItemView* list_of(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view;
        // The search stays inside one window, so a press on a popup does not find a list in the
        // window that owns it.
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace

TouchScroll::TouchScroll(QWidget* root, QObject* parent) : QObject(parent), root_(root) {}

qint64 TouchScroll::now() const { return now_ms >= 0 ? now_ms : engine::now_msec(); }

QPointF TouchScroll::root_point(const QMouseEvent* event) const
{
    // Events may be local to different widgets, so points are compared in root_'s coordinates,
    // reached through the global position.
    return root_ ? QPointF(root_->mapFromGlobal(event->globalPosition())) : event->position();
}

QScrollBar* TouchScroll::bar(QAbstractScrollArea* area, int axis)
{
    if (!area) return nullptr;
    return axis == 0 ? area->horizontalScrollBar() : area->verticalScrollBar();
}

bool TouchScroll::scrolls(QScrollBar* bar) { return bar && bar->maximum() - bar->minimum() > 0.5; }

namespace {

void notice(QWidget* to, QEvent::Type type, bool whole_tree)
{
    if (!to) return;
    QEvent e(type);
    QCoreApplication::sendEvent(to, &e);
    if (!whole_tree) return;
    for (QWidget* w : to->findChildren<QWidget*>()) {
        // Each child gets an event object of its own, so the accepted state left by one receiver
        // does not carry over to the next.
        QEvent each(type);
        QCoreApplication::sendEvent(w, &each);
    }
}

}  // namespace

bool TouchScroll::observe(QEvent* event)
{
    // The press and release that tick() sends must reach the list and not start a new drag here.
    if (replaying_ || !event) return false;
    if (list_) return list_event(event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
        // Any left press stops a running glide, even one that is then not followed as a touch.
        glide_.stop();
        glide_bar_ = nullptr;
        press_.reset();
        taken_.reset();
        if (!own_every_press && !TouchInput::owns(m)) return false;
        return begin(m);
    }
    if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton && press_) {
        end();
        return false;
    }
    if (type == QEvent::MouseMove && press_) move(m);
    return false;
}

bool TouchScroll::begin(const QMouseEvent* event)
{
    if (!root_) return false;
    const QPointF at = root_point(event);
    QWidget* hit = root_->childAt(at.toPoint());
    if (!hit) return false;
    if (QAbstractItemView* list = list_of(hit)) {
        QScrollBar* vbar = list->verticalScrollBar();
        // A press on a scroll bar is left to the bar, which has its own dragging.
        const bool on_bar = vbar && vbar->isVisible() && (hit == vbar || vbar->isAncestorOf(hit));
        const QScrollBar* hbar = list->horizontalScrollBar();
        const bool on_hbar = hbar && hbar->isVisible() && (hit == hbar || hbar->isAncestorOf(hit));
        if (vbar && vbar->isVisible() && scrolls(vbar) && !opted_out(list) && !on_bar && !on_hbar) {
            ListDrag d;
            d.list = list;
            d.bar = vbar;
            d.press_at = at;
            d.press_global = event->globalPosition();
            d.from = vbar->value();
            list_ = d;
            // The list does not see the press, so nothing is selected or activated until it is
            // known whether this is a tap or a drag.
            return true;
        }
        // A list that cannot be dragged is left alone, and the areas around it are not tried
        // either.
        return false;
    }
    const QAbstractSlider* slider = qobject_cast<QAbstractSlider*>(hit);
    // Dragging already has a meaning in these: sliders, scroll bars among them, move their handle,
    // and text editors select text.
    if (slider || qobject_cast<QAbstractSpinBox*>(hit)) return false;
    for (QWidget* w = hit; w; w = w->parentWidget())
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return false;
    Press p;
    p.at = at;
    p.hit = hit;
    // The chain runs from the innermost area outwards and ends at root_. One opted-out widget on
    // the way gives up the whole press.
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (w->property(DRAGS_META).toBool()) return false;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) p.chain << area;
        if (w == root_) break;
    }
    if (!p.chain.isEmpty()) press_ = p;
    return false;
}

void TouchScroll::move(const QMouseEvent* event)
{
    const QPointF at = root_point(event);
    if (!taken_) {
        // A control that deferred the press scrolls its own container.
        if (TouchInput* touch = TouchInput::current(); touch && touch->pending()) {
            press_.reset();
            return;
        }
        const QPointF travel = at - press_->at;
        // The axis with the longer travel is tried first. With 30 down and 12 right, a sideways
        // container is asked only if no vertical one takes the drag and 12 is past DEADZONE.
        const bool vertical_first = std::abs(travel.y()) >= std::abs(travel.x());
        for (int axis : vertical_first ? QList<int>{1, 0} : QList<int>{0, 1}) {
            if (std::abs(axis == 0 ? travel.x() : travel.y()) <= DEADZONE) continue;
            for (const QPointer<QAbstractScrollArea>& area : press_->chain) {
                if (!area || !area->isVisible()) continue;
                const Qt::ScrollBarPolicy policy =
                    axis == 0 ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
                QScrollBar* b = bar(area, axis);
                // The innermost area with any range on this axis wins, even if it already stands
                // at its end; one without range passes the drag outwards.
                if (policy == Qt::ScrollBarAlwaysOff || !scrolls(b)) continue;
                Taken t;
                t.area = area;
                t.axis = axis;
                t.from = b->value();
                // Measured from the present point and not from the press, so the content does not
                // jump by the dead zone when the drag is taken.
                t.start = axis == 0 ? at.x() : at.y();
                // On a touch screen a container with its own scroller follows the finger by
                // itself, unless a control between the finger and it keeps the events.
                const bool screen = touchscreen >= 0 ? touchscreen > 0 : Platform::touch_available();
                t.assist = press_->hit && screen && QScroller::hasScroller(area->viewport());
                for (QWidget* w = press_->hit; t.assist && w && w != area && w != area->viewport(); w = w->parentWidget())
                    if (w->property(DRAGS_META).toBool() || qobject_cast<QAbstractButton*>(w)) t.assist = false;
                taken_ = t;
                glide_.begin_samples(t.start, now());
                // The drag never clicks the button it started on.
                for (QWidget* w = press_->hit; w && w != area; w = w->parentWidget()) {
                    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                        // A Qt button clicks on release only while it is down, so raising it is
                        // enough and the release can still be delivered.
                        button->setDown(false);
                        break;
                    }
                }
                if (!t.assist) notice(area, engine::scroll_begin_notice(), true);
                break;
            }
            if (taken_) break;
        }
        if (!taken_) return;
    }
    // The area can be destroyed in the middle of a drag, which ends it.
    if (!taken_->area) {
        press_.reset();
        taken_.reset();
        return;
    }
    const double coord = taken_->axis == 0 ? at.x() : at.y();
    glide_.sample(coord, now());
    // The area's own scroller moves the content, and setting the bar here too would move it twice.
    if (taken_->assist) return;
    // The content follows the finger, so the bar goes the other way: from value 100, a finger
    // moving from 300 to 250 sets 150.
    bar(taken_->area, taken_->axis)->setValue(int(std::lround(taken_->from - (coord - taken_->start))));
}

void TouchScroll::end()
{
    press_.reset();
    // Copied before the reset, as the notice and the glide below still need the area and axis.
    const std::optional<Taken> t = taken_;
    taken_.reset();
    if (!t || !t->area || t->assist) return;
    notice(t->area, engine::scroll_end_notice(), false);
    if (glide_.flick_at(now())) {
        glide_bar_ = bar(t->area, t->axis);
        glide_.start(glide_bar_->value(), glide_.finger_speed());
    }
}

bool TouchScroll::list_event(QEvent* event)
{
    ListDrag& d = *list_;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (!d.list || !d.bar) {
            list_.reset();
            return false;
        }
        const double y = root_point(m).y();
        if (!d.moving && std::abs(y - d.press_at.y()) > DEADZONE) {
            d.moving = true;
            // The drag counts from where it left the dead zone, so the first step moves nothing:
            // with the bar at 40 and a start of 200, a finger at 170 sets 70.
            d.start = y;
        }
        if (d.moving) d.bar->setValue(int(std::lround(d.from - (y - d.start))));
        return true;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const bool release = type == QEvent::MouseButtonRelease;
        // A release without a drag was a tap on the list. It is stored with its global point and
        // sent by the next tick().
        if (release && !d.moving && d.list && d.list->isVisible())
            replay_ = Replay{d.list, d.press_at, d.press_global};
        list_.reset();
        // A press that comes while a list is held is handled as a fresh one; list_ is already
        // empty, so observe() does not lead back here.
        if (!release) return observe(event);
        return true;
    }
    return false;
}

void TouchScroll::tick(double dt)
{
    if (replay_) {
        const Replay r = *replay_;
        // Taken out before sending, since the list's handlers may run code that stores or clears a
        // replay.
        replay_.reset();
        // The list can have been hidden or destroyed since the release, and the tap is then
        // dropped.
        if (r.list && r.list->isVisible() && root_) {
            QWidget* target = r.list->viewport();
            const QPointF local = target->mapFromGlobal(r.global);
            replaying_ = true;
            QMouseEvent press(QEvent::MouseButtonPress, local, local, r.global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, local, r.global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(target, &release);
            replaying_ = false;
        }
    }
    if (!glide_.gliding()) return;
    // A glide ends with its bar, whether that was destroyed or only hidden.
    if (!glide_bar_ || !glide_bar_->isVisible()) {
        glide_.stop();
        return;
    }
    QScrollBar* b = glide_bar_;
    glide_.step(dt, b->value(), [b](int target) {
        b->setValue(target);
        // setValue() clamps to the bar's range, so the value really reached is handed back and not
        // the one asked for.
        return b->value();
    });
}

void TouchScroll::reset()
{
    press_.reset();
    taken_.reset();
    list_.reset();
    // A tap still waiting is dropped too, so it cannot reach the list on a later tick().
    replay_.reset();
    glide_.stop();
    glide_bar_ = nullptr;
}
