/*
 * Lets a panel be dragged down by its top edge and either closed or sent back. A left press in the
 * grab band rewrites the drive's current pose as a vertical travel in pixels, each move sets that
 * travel from the pointer and records it in a short trail, and the release uses the trail's
 * velocity to choose the ending. The drive holds all the state between events, so moves and
 * releases count only after an accepted press.
 */
#include "kit/panel_drag.h"

#include "engine/frame_loop.h"
#include "kit/kit_sheet.h"
#include "kit/kit.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Not clamped, unlike the scale: with a rise of 400, a travel of 500 moves the panel past from,
// while scale_at stays at s0.
QPointF PanelDragDrive::offset_at(double at) const { return from * (at / std::max(rise, 1.0)); }

double PanelDragDrive::scale_at(double at) const
{
    const double t = std::clamp(at / std::max(rise, 1.0), 0.0, 1.0);
    return 1.0 + (s0 - 1.0) * t;
}

// The carry is what the main travel cannot express; carry_k weights it, from 0 (no effect) to 1
// (full).
double PanelDragDrive::vis_scale() const { return scale_at(y) * (1.0 + (carry_s - 1.0) * carry_k); }

QPointF PanelDragDrive::vis_offset() const { return offset_at(y) + carry_off * carry_k; }

QRectF PanelDrag::rest_rect(const QWidget* panel)
{
    if (!panel) return QRectF();
    return QRectF(QPointF(panel->mapToGlobal(QPoint(0, 0))), QSizeF(panel->size()));
}

void PanelDrag::vertical(PanelDragDrive& d, const QRectF& rest, const QRectF& view)
{
    const double r = std::max(1.0, view.bottom() - rest.top());
    const double s = d.vis_scale();
    const QPointF mid(rest.width() / 2.0, rest.height() / 2.0);
    // Moving the pivot to the centre would shift a scaled panel, so the offset takes up the
    // difference: at scale 0.9, a pivot 100 px left of the centre adds -10 px.
    const QPointF shift = d.vis_offset() + (d.pivot - mid) * (1.0 - s);
    d.y = std::max(0.0, shift.y());
    // Sideways or upward displacement goes to the carry: a shift of (12, -5) gives y 0 and carry
    // (12, -5).
    d.carry_off = shift - QPointF(0.0, d.y);
    d.carry_s = s;
    const double off = std::hypot(d.carry_off.x(), d.carry_off.y());
    d.carry_k = (off > 0.5 || std::abs(s - 1.0) > 0.001) ? 1.0 : 0.0;
    d.carry_kv = 0.0;
    d.rise = r;
    // With from equal to the rise, offset_at(y) is exactly y pixels down.
    d.from = QPointF(0.0, r);
    d.s0 = 1.0;
    d.pivot = mid;
    d.icon = QRectF();
    d.v = 0.0;
    d.fade_only = false;
}

bool PanelDrag::press(PanelDragDrive& d, QEvent* event, const QRectF& view)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* panel = d.panel();
    const QRectF rest = rest_rect(panel);
    const bool moving = d.workspace_running();
    QRectF pose = rest;
    QPointF drawn = d.vis_offset();
    if (moving) {
        pose = d.workspace_rect();
        drawn = pose.topLeft() - rest.topLeft();
    }
    const double at = mouse->position().y();
    if (at < drawn.y() - 4.0 || at > drawn.y() + KitSheet::GRAB_BAND) return false;
    if (moving) {
        // The move becomes the drive's own pose, so nothing jumps at the grab.
        const double alpha = std::clamp(d.panel_alpha(), 0.0, 1.0);
        // The pose and alpha are read before this reset, and the fields below are filled after it.
        d.rest();
        d.rise = 1.0;
        d.y = 1.0;
        d.from = drawn;
        d.s0 = pose.width() / std::max(rest.width(), 1.0);
        d.pivot = QPointF(0.0, 0.0);
        // Inverts alpha = 1 - (1 - t)^4 to find the matching fade time: alpha 0.9375 gives half of
        // QUICK.
        d.fade = Kit::QUICK * (1.0 - std::pow(1.0 - alpha, 0.25));
        d.fade_in = true;
        d.fade_only = false;
    }
    vertical(d, rest, view);
    d.drag = true;
    // Global coordinates keep the pointer reading independent of the panel's own movement.
    d.grab = mouse->globalPosition().y() - d.y;
    d.trail = {QPointF(double(engine::now_msec()), d.y)};
    if (moving) d.apply();
    d.join_hub();
    event->accept();
    return true;
}

void PanelDrag::release(PanelDragDrive& d)
{
    d.drag = false;
    const double v = KitSheet::trail_velocity(d.trail);
    d.v = v;
    QWidget* panel = d.panel();
    if (KitSheet::release_closes(d.y, v, panel->height())) {
        d.workspace_drag_close = d.workspace_motion();
        d.hand_over();
        close_panel(panel);
        return;
    }
    if (Kit::_still_ui()) {
        d.rest();
        return;
    }
    if (std::abs(v) > KitSheet::FLICK_V) {
        d.response = KitSheet::FLICK_RESPONSE;
        d.zeta = KitSheet::FLICK_DAMPING;
    } else {
        d.response = KitSheet::RESPONSE;
        d.zeta = 1.0;
    }
    d.closing = false;
    d.join_hub();
}

bool PanelDrag::handle(PanelDragDrive& d, QEvent* event, const QRectF& view)
{
    QWidget* panel = d.panel();
    if (!panel || !event || panel->isHidden() || !panel->parentWidget()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || d.drag) return false;
        return press(d, event, view);
    }
    case QEvent::MouseMove: {
        if (!d.drag) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const double raw = mouse->globalPosition().y() - d.grab;
        // Pulling above the rest position gives a negative raw value, which goes through the
        // rubber function instead of being followed directly.
        d.y = raw >= 0.0 ? raw : KitSheet::rubber(raw, panel->height());
        d.trail.append(QPointF(double(engine::now_msec()), d.y));
        while (d.trail.size() > 8) d.trail.removeFirst();
        d.apply();
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!d.drag || mouse->button() != Qt::LeftButton) return false;
        release(d);
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

void PanelDrag::close_panel(QWidget* panel)
{
    if (!panel) return;
    const QMetaObject* meta = panel->metaObject();
    // The first method found wins and runs before invoke returns; a panel with neither is hidden
    // and its closed() signal, if declared, is emitted by hand.
    for (const char* op : {"hide_panel()", "close_panel()"}) {
        const int at = meta->indexOfMethod(op);
        if (at >= 0) {
            meta->method(at).invoke(panel, Qt::DirectConnection);
            return;
        }
    }
    panel->hide();
    const int signal = meta->indexOfSignal("closed()");
    if (signal >= 0) meta->method(signal).invoke(panel, Qt::DirectConnection);
}
