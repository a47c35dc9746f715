/*
 * Turns presses, drags, double clicks and keys into signals; the widget itself is moved only by
 * place. A left press arms it, DRAG_PX of travel starts the drag, and moves then emit
 * resize_preview until the release emits resize_committed or cancel_drag emits resize_cancelled.
 * grip_, press_x_ and grab_ are in local coordinates, and _parent_x adds the widget's present x
 * when a signal is sent, so place may move the divider during a drag.
 */
#include "workspace/workspace_divider.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

}  // namespace

WorkspaceDivider::WorkspaceDivider(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceDivider"));
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Resize split"));
    setAccessibleDescription(QStringLiteral("Use the left and right arrows to resize. Press Enter to split evenly."));
    setToolTip(QStringLiteral("Drag to resize. Double-click to split evenly."));
    hide();
}

void WorkspaceDivider::place(const QRectF& divider, const QRectF& grip)
{
    // The half pixel of slack lets a grip overhang the divider by a rounding error without hiding
    // it.
    const bool good = finite(divider) && finite(grip) && grip.width() > 0 && grip.height() > 0 &&
                      divider.adjusted(-0.5, -0.5, 0.5, 0.5).contains(grip);
    if (!good) {
        cancel_drag();
        grip_ = QRectF();
        hide();
        return;
    }
    // Rounding goes outward: a divider from 100.4 to 108.4 becomes 100 to 109. The grip is shifted
    // by the whole 100, so it keeps its fraction.
    const QRect at = divider.toAlignedRect();
    if (geometry() != at) setGeometry(at);
    grip_ = grip.translated(-at.topLeft());
    show();
    raise();
    update();
}

void WorkspaceDivider::cancel_drag()
{
    const bool was = dragging_;
    // Cleared before the signal, so a slot that hides the divider comes back here and finds
    // nothing left to cancel.
    armed_ = dragging_ = false;
    if (was) {
        update();
        Q_EMIT resize_cancelled();
    }
}

double WorkspaceDivider::_parent_x(double local_x) const { return local_x + x(); }

void WorkspaceDivider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    armed_ = true;
    dragging_ = false;
    press_x_ = event->position().x();
    // Distance from the pointer to the grip centre, kept so the grip does not jump under the
    // pointer. With the centre at 6 and a press at 4 it is 2; a move to 14 with the widget at x
    // 100 reports 116.
    grab_ = grip_.center().x() - press_x_;
    event->accept();
}

void WorkspaceDivider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The divider stays disarmed, so the release that ends the double click commits nothing.
    cancel_drag();
    armed_ = false;
    Q_EMIT reset_requested();
    event->accept();
}

void WorkspaceDivider::mouseMoveEvent(QMouseEvent* event)
{
    if (!armed_) return QWidget::mouseMoveEvent(event);
    const double at = event->position().x();
    // Once begun, a drag goes on even if the pointer returns to within DRAG_PX of the press.
    if (!dragging_ && std::abs(at - press_x_) >= DRAG_PX) {
        dragging_ = true;
        update();
    }
    if (dragging_) Q_EMIT resize_preview(_parent_x(at + grab_));
    event->accept();
}

void WorkspaceDivider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !armed_) return QWidget::mouseReleaseEvent(event);
    const bool was = dragging_;
    // Cleared before the commit, so hiding the divider in answer to it sends no resize_cancelled.
    // A release without a drag emits nothing.
    armed_ = dragging_ = false;
    update();
    if (was) Q_EMIT resize_committed(_parent_x(event->position().x() + grab_));
    event->accept();
}

void WorkspaceDivider::keyPressEvent(QKeyEvent* event)
{
    // Keys are left alone while the button is held, so a step cannot mix with a drag.
    if (armed_) return QWidget::keyPressEvent(event);
    const double centre = _parent_x(grip_.center().x());
    switch (event->key()) {
    case Qt::Key_Left: Q_EMIT resize_committed(centre - KEY_STEP); break;
    case Qt::Key_Right: Q_EMIT resize_committed(centre + KEY_STEP); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT reset_requested(); break;
    default: return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void WorkspaceDivider::hideEvent(QHideEvent* event)
{
    cancel_drag();
    QWidget::hideEvent(event);
}

bool WorkspaceDivider::event(QEvent* event)
{
    // After a deactivation the release may never arrive, which would leave the divider armed.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::ApplicationDeactivate) cancel_drag();
    if (event->type() == QEvent::ParentChange) armed_ = dragging_ = false;
    return QWidget::event(event);
}

void WorkspaceDivider::paintEvent(QPaintEvent*)
{
    if (grip_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = grip_.center().x();
    p.setPen(QPen(QColor(Pal::NEW_LINE_2), 1.0));
    p.drawLine(QPointF(cx, 0), QPointF(cx, height()));
    // The handle shrinks with a low grip: 30 px of grip gives a 30 px handle, and 100 px gives 44.
    const double h = std::min(HANDLE_HEIGHT, grip_.height());
    const QRectF handle(grip_.x(), grip_.center().y() - h / 2, grip_.width(), h);
    Kit::cut_box(Pal::NEW_800, Pal::NEW_LINE_2)->draw(p, handle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(dragging_ ? Pal::PEARL : Pal::NEW_MID));
    for (const double dy : {-6.0, 0.0, 6.0}) p.drawEllipse(QPointF(cx, handle.center().y() + dy), 1.5, 1.5);
    if (hasFocus()) Kit::key_ring(0)->draw(p, handle);
}
