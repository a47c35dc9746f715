/*
 * Paints the panel and decides, frame by frame, whether hovering holds it open. Each tick starts
 * from the current open flag, lets the pointer on More raise it and lets time spent away lower it.
 * Only a real change is stored and reported, and nothing advances while the tray is hidden or has
 * no changed callback.
 */
#include "hud/dock_bar_tray.h"

#include "kit/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

DockBarTray::DockBarTray(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CapsuleDock"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void DockBarTray::tick(double delta, const std::optional<QPointF>& pointer)
{
    if (!isVisible() || !changed) return;
    bool wanted = open;
    if (more && more->isVisible() && pointer) {
        const QRectF m = QRectF(more->geometry().translated(more->parentWidget()->pos())).adjusted(-4, -4, 4, 4);
        if (m.contains(*pointer)) wanted = true;
    }
    if (pointer && QRectF(geometry()).adjusted(-8, -8, 8, 8).contains(*pointer)) {
        away = 0.0;
    } else if (open) {
        // A missing pointer counts as away too. At 0.1 s a frame, away reaches 0.4 on the fourth
        // frame and passes the 0.35 linger.
        away += delta;
        if (away > OPEN_LINGER) wanted = false;
    }
    if (wanted != open) {
        // Stored before the call, so the callback already reads the new state.
        open = wanted;
        changed(open);
    }
}

void DockBarTray::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(rect());
    auto outline = [](const QRectF& b, double cut) {
        cut = std::min({cut, b.width() / 2.0, b.height()});
        QPainterPath path;
        path.moveTo(b.left(), b.top() + cut);
        path.lineTo(b.left() + cut, b.top());
        path.lineTo(b.right() - cut, b.top());
        path.lineTo(b.right(), b.top() + cut);
        path.lineTo(b.right(), b.bottom());
        path.lineTo(b.left(), b.bottom());
        path.closeSubpath();
        return path;
    };
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, Pal::NEW_SHEET_TOP);
    fill.setColorAt(1, Pal::NEW_SHEET_MID);
    p.fillPath(outline(r, TRAY_CUT), fill);
    p.setPen(QPen(Pal::alpha(Pal::PEARL, 0.3), 1));
    // The half-pixel inset centres the 1 px pen on whole pixels and keeps the line inside the
    // widget.
    p.drawPath(outline(r.adjusted(0.5, 0.5, -0.5, -0.5), TRAY_CUT - 0.2));
    p.fillRect(r.adjusted(5, 5, -5, -5), Pal::alpha(Pal::NEW_VOID, 0.45));
}

void DockBarTray::mousePressEvent(QMouseEvent* event) { event->accept(); }
