/*
 * Paints one palette colour as a square button and repaints when hover or dimming changes. The
 * picked and blocked marks are set at construction and have no setter, so a new state needs a new
 * swatch. dim() changes the look while set_waiting() only stores a flag, so a caller who wants
 * both must call both.
 */
#include "charter/charter_swatch.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QPainter>

CharterSwatch::CharterSwatch(int index, const QColor& tint, bool picked, bool blocked, bool phone, QWidget* parent)
    : QAbstractButton(parent), index_(index), picked_(picked), blocked_(blocked), side_(phone ? TAP_PX : SWATCH_PX), tint_(tint)
{
    setObjectName(QStringLiteral("Swatch%1").arg(index));
    setFixedSize(side_, side_);
    // The kit's phone fitting leaves the square as it is.
    setProperty("phone_keep", true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void CharterSwatch::dim(bool on)
{
    if (dim_ == on) return;
    dim_ = on;
    update();
}

QSize CharterSwatch::sizeHint() const { return {side_, side_}; }

void CharterSwatch::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CharterSwatch::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CharterSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = shown();
    // Picked wins over blocked: the charter's own colour keeps its full strength.
    if (blocked_ && !picked_) fill.setAlphaF(fill.alphaF() * 0.25);
    p.fillRect(rect(), fill);
    const bool lit = picked_ || (hover_ && isEnabled());
    QColor edge = lit ? QColor(Pal::PEARL) : Pal::alpha(Pal::INK_900, 0.9);
    const double w = lit ? 2.0 : 1.0;
    p.setPen(QPen(edge, w));
    p.setBrush(Qt::NoBrush);
    // Insets the outline by half the pen so that nothing is clipped. At 28 px a pen of 2 follows a
    // square from 1 to 27 and covers the outer two pixels.
    p.drawRect(r.adjusted(w / 2 - 0.5, w / 2 - 0.5, -(w / 2 - 0.5), -(w / 2 - 0.5)));
    if (picked_) {
        const QImage icon = Kit::icon(QStringLiteral("check"));
        if (!icon.isNull()) {
            const int s = std::max(10, side_ - 10);
            QImage tinted = icon.scaled(s, s, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter t(&tinted);
            // SourceIn keeps the icon's alpha and swaps its colour for INK_900.
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), QColor(Pal::INK_900));
            t.end();
            p.drawImage(QPointF((width() - tinted.width()) / 2.0, (height() - tinted.height()) / 2.0), tinted);
        }
    }
}
