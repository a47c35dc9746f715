/*
 * Paints the arrow button by hand from two stored values, the text and the direction. set_face
 * changes them and asks for a repaint only on a difference; paintEvent then draws the state's box,
 * the triangle and the elided text in that order, so later parts lie on top.
 */
#include "skills/goal_arrow.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "skills/waypoint_marker.h"

#include <QPainter>

#include <cmath>

GoalArrow::GoalArrow(QWidget* parent) : TipButton(parent)
{
    setObjectName(QStringLiteral("GoalArrow"));
    setFocusPolicy(Qt::NoFocus);
    setProperty("phone_keep", true);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        set_box(QString::fromLatin1(state), WaypointMarker::state_box(QString::fromLatin1(state)));
    hide();
}

void GoalArrow::set_face(const QString& text, QPointF direction)
{
    if (text == text_ && direction == dir_) return;
    text_ = text;
    dir_ = direction;
    update();
}

void GoalArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus has no look of its own here, so it borrows the normal box.
    const QString st = state() == QLatin1String("focus") ? QStringLiteral("normal") : state();
    if (BoxRef b = box(st)) b->draw(p, QRectF(rect()));
    // The triangle at (17, h/2) along the direction: tip 8 ahead, base 6 behind and 6 aside.
    const double h = height();
    const QPointF c(17.0, h / 2.0);
    const QPointF d = dir_;
    // The direction turned a quarter turn. With direction (1, 0) and height 26 the points are (25,
    // 13), (11, 19) and (11, 7); a direction that is not unit length scales the triangle.
    const QPointF side(-d.y(), d.x());
    const QPointF tri[3] = {c + d * 8.0, c - d * 6.0 + side * 6.0, c - d * 6.0 - side * 6.0};
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::ink(Pal::AZURE));
    p.drawPolygon(tri, 3);
    // The text from x = ARROW_W, baseline at h/2 + 0.35 of the size.
    const int px = Kit::text_px(h >= WaypointMarker::PHONE_H ? Kit::PHONE_LABEL_PX : Pal::LABEL_PX);
    QFont f = Kit::sized(Kit::body_font(), px);
    p.setFont(f);
    p.setPen(Kit::ink(Pal::INK_100));
    const double room = std::max(0.0, double(width()) - WaypointMarker::ARROW_W - 4.0);
    const QString shown = p.fontMetrics().elidedText(text_, Qt::ElideRight, int(room));
    p.drawText(QPointF(WaypointMarker::ARROW_W, h / 2.0 + 0.35 * px), shown);
}
