// ItemInspector: where the card stands and how tall it is (its home, its room, its height,
// the drag by its header and the checks it makes each frame while it shows).
#include "hangar/item_inspector.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/flow_box.h"

#include <QLayout>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// A rectangle of the view (the root window's coordinates) in the coordinates of w.
QRectF from_window(const QWidget* w, const QRectF& r)
{
    // With no widget to map into, the rectangle comes back in window coordinates. Otherwise the
    // window's origin is expressed in w's coordinates and added: for a w at (100, 50) the origin
    // is (-100, -50), so an x of 300 becomes 200.
    if (!w) return r;
    const QPoint origin = w->mapFrom(w->window(), QPoint(0, 0));
    return r.translated(QPointF(origin));
}

// The room a group member gives, through its invokable inspector_room().
bool asks_room(const QObject* node)
{
    return node && node->metaObject()->indexOfMethod("inspector_room()") >= 0;
}

// Gives an empty rectangle for a node without the method. The direct connection makes the call
// finish before r is read.
QRectF room_of(QObject* node)
{
    QRectF r;
    if (!asks_room(node)) return r;
    QMetaObject::invokeMethod(node, "inspector_room", Qt::DirectConnection, Q_RETURN_ARG(QRectF, r));
    return r;
}

}  // namespace

// Moves the card without the move counting as a new home: moveEvent returns early while placing_
// is set. Position changes made by this class should go through here.
void ItemInspector::own_move(const QPoint& at)
{
    placing_ = true;
    move(at);
    placing_ = false;
}

QRectF ItemInspector::sheet_rect() const { return from_window(parentWidget(), Kit::layout()["sheet"]); }

QRectF ItemInspector::view_in_parent() const { return from_window(parentWidget(), Kit::layout().view); }

// A given callback wins; without one, the first node of the group that has the invokable method is
// used. The lookup is skipped when the card is its own window.
void ItemInspector::take_room(RoomOf room_of)
{
    given_room_ = std::move(room_of);
    group_room_ = nullptr;
    if (!given_room_ && window() && window() != this)
        for (QObject* node : engine::Groups::nodes(QString::fromLatin1(ROOM_GROUP)))
            if (asks_room(node)) {
                group_room_ = node;
                break;
            }
    // -1 stands for "no room measured", so the next frame_check sees a difference as soon as a
    // room exists and fits the card again.
    room_bottom_ = -1.0;
    room_right_ = -1.0;
}

// An empty result means no room limits the card: it is dragged, hidden, has no source, or the
// source gave no width.
QRectF ItemInspector::room_now() const
{
    if (dragged_ || isHidden()) return {};
    QRectF global;  // the window's coordinates
    if (given_room_) global = given_room_();
    else if (group_room_) global = room_of(group_room_);
    else return {};
    if (global.width() <= 0.0) return {};
    return from_window(parentWidget(), global);
}

void ItemInspector::keep_in_room()
{
    if (dragged_) return;
    const QRectF room = room_now();
    // Starts from home_ and not from the present x, so the card can go back towards its home when
    // the room widens again.
    const double want = ItemCardPlace::kept_x(home_.x(), room, width());
    if (ItemCardPlace::moved(x(), want)) own_move(QPoint(int(std::round(want)), y()));
    // Remembers the spot when the card stands away from home, so that moveEvent doesn't take this
    // spot for a new home.
    if (x() != home_.x()) kept_ = pos();
    else kept_.reset();
}

void ItemInspector::fit_height()
{
    if (!parentWidget() || !layout()) return;
    ++fits_;
    // Stored so that frame_check refits once for each change of the dock's lift and not on every
    // frame.
    lifted_ = Kit::dock_lifted;
    const QMargins m = layout()->contentsMargins();
    const int inner_w = std::max(1, int(card_w()) - m.left() - m.right());
    // The part that doesn't depend on the body: margins of 10 and 10 with a header of 30 give 10 +
    // 10 + 30 + 5 = 55. A body of 200 then makes the wanted height 255.
    double fixed = m.top() + m.bottom() + head_->minimumSizeHint().height() + 5.0;
    if (foot_flow_->count() > 0) fixed += foot_flow_->heightForWidth(inner_w) + FOOT_GAP;
    double content = 0.0;
    if (QLayout* body = body_->layout())
        content = body->hasHeightForWidth() ? body->totalHeightForWidth(inner_w) : body->totalSizeHint().height();
    ItemCardPlace::Height h;
    h.fixed = fixed;
    h.want = fixed + content;
    h.top = y();
    h.sheet_bottom = sheet_rect().bottom();
    h.view_bottom = view_in_parent().bottom();
    const QRectF room = room_now();
    // These two edges are what frame_check compares against later, so they must be stored on each
    // fit.
    room_bottom_ = room.isEmpty() ? -1.0 : room.bottom();
    room_right_ = room.isEmpty() ? -1.0 : room.right();
    keep_in_room();
    h.room = !room.isEmpty();
    h.room_bottom = room.bottom();
    const int height = int(std::round(ItemCardPlace::height(h)));
    const QSize want(int(card_w()), std::max(1, height));
    placing_ = true;
    setMinimumSize(want);
    resize(want);
    placing_ = false;
    place_shade();
}

// Passes the wanted spot through the placement rule and stores the result before moving, so that
// pos() and drag_spot_ agree. The height is fitted last because it depends on the card's new top.
void ItemInspector::place_dragged()
{
    if (!dragged_ || !parentWidget()) return;
    const QPointF spot = ItemCardPlace::drag_spot(QPointF(drag_spot_), sheet_rect(), view_in_parent(), QSizeF(size()));
    drag_spot_ = spot.toPoint();
    own_move(drag_spot_);
    fit_height();
}

void ItemInspector::release_hold() { holding_ = false; }

void ItemInspector::watch_frames(bool on)
{
    engine::follow_ticks(frame_ticks_, on, this, [this](double) { frame_check(); });
}

// The checks run in order of weight: a card that may no longer show is hidden, then a changed dock
// lift refits it, and only then is the room compared. A dragged card ignores the room.
void ItemInspector::frame_check()
{
    if (isHidden()) return;
    if (may_show && !may_show()) {
        hide();
        return;
    }
    if (lifted_ != Kit::dock_lifted) {
        fit_height();
        if (dragged_) place_dragged();
        return;
    }
    if (dragged_ || (!given_room_ && !group_room_)) return;
    const QRectF room = room_now();
    const double bottom = room.isEmpty() ? -1.0 : room.bottom();
    const double right = room.isEmpty() ? -1.0 : room.right();
    if (ItemCardPlace::moved(bottom, room_bottom_) || ItemCardPlace::moved(right, room_right_)) fit_height();
}

void ItemInspector::moveEvent(QMoveEvent* event)
{
    KitPanel::moveEvent(event);
    if (placing_) return;
    if (!dragged_) {
        // A move from outside sets a new home, unless it only lands on the spot keep_in_room
        // chose.
        if (!kept_ || pos() != *kept_) home_ = pos();
        if (isVisible() && !room_now().isEmpty()) keep_in_room();
        return;
    }
    if (pos() != drag_spot_) {
        // While dragged, an outside move changes just the home to return to. The card goes back to
        // its dragged spot in a deferred call, and the QPointer covers a card destroyed before
        // then.
        home_ = pos();
        QPointer<ItemInspector> self(this);
        engine::defer([self] {
            if (self) self->place_dragged();
        });
    }
}

void ItemInspector::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    place_shade();
}

void ItemInspector::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    watch_frames(true);
}

void ItemInspector::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    release_hold();
    watch_frames(false);
    // A drag lasts only while the card shows; hiding it puts it back at home_.
    if (dragged_) {
        dragged_ = false;
        own_move(home_);
    }
}

bool ItemInspector::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (name != QLatin1String("Grip") && name != QLatin1String("Title")) return KitPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        holding_ = event->type() == QEvent::MouseButtonPress;
        // The pointer's offset from the card's corner, in the parent's coordinates. Pressing at
        // (130, 90) on a card at (100, 80) gives (30, 10); moving to (150, 100) then asks for the
        // spot (120, 90).
        if (parentWidget()) grab_ = parentWidget()->mapFromGlobal(e->globalPosition().toPoint()) - pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A move without the left button means the release was not seen here, so the hold ends.
        if (!(e->buttons() & Qt::LeftButton)) {
            holding_ = false;
            break;
        }
        if (!holding_ || !parentWidget()) break;
        dragged_ = true;
        drag_spot_ = parentWidget()->mapFromGlobal(e->globalPosition().toPoint()) - grab_;
        place_dragged();
        return true;
    }
    default:
        break;
    }
    return KitPanel::eventFilter(watched, event);
}
