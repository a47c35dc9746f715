/*
 * Renders a widget into a pixmap and shows it on a click-through overlay that fills the host. The
 * setters store a value and repaint, and paintEvent combines position, offset, scale, mask and
 * alpha. The pivot, radius and cut are plain fields: writing one shows only at the next repaint.
 */
#include "kit/kit_ghost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

KitGhost* KitGhost::of(QWidget* source)
{
    if (!source) return nullptr;
    QWidget* host = source->window();
    // Delivers waiting layout requests first, so a control that was just built or changed is
    // pictured at its settled size and place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPixmap pic = picture_of(source);
    const QPoint top_left = source->mapTo(host, QPoint(0, 0));
    auto* g = new KitGhost(host, pic, QRectF(QPointF(top_left), QSizeF(source->size())));
    return g;
}

QPixmap KitGhost::picture_of(QWidget* source)
{
    if (!source || source->width() <= 0 || source->height() <= 0) return {};
    const qreal dpr = source->devicePixelRatioF();
    // The image is sized in device pixels and then told its ratio: at ratio 2, a 100 by 40 control
    // gives 200 by 80 pixels and stays sharp.
    QImage img(source->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    source->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return QPixmap::fromImage(img);
}

KitGhost::KitGhost(QWidget* host, const QPixmap& picture, const QRectF& at)
    : QWidget(host), picture_(picture), at_(at)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setProperty("ui_overlay", true);
    if (host) setGeometry(host->rect());
    raise();
    show();
}

void KitGhost::set_alpha(double a)
{
    alpha_ = a;
    update();
}

void KitGhost::set_offset(const QPointF& o)
{
    offset_ = o;
    update();
}

void KitGhost::set_scale(double s)
{
    scale_ = s;
    update();
}

void KitGhost::set_at(const QRectF& at)
{
    at_ = at;
    update();
}

void KitGhost::paintEvent(QPaintEvent*)
{
    if (alpha_ <= 0.0 || picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setOpacity(std::min(1.0, alpha_));
    const QPointF origin(at_.x() + at_.width() * pivot.x(), at_.y() + at_.height() * pivot.y());
    // Points pass through these steps from last to first: the pivot goes to zero, the scale
    // applies, and the pivot returns with the offset added. The offset is therefore in host units,
    // not multiplied by the scale.
    p.translate(origin + offset_);
    p.scale(scale_, scale_);
    p.translate(-origin);
    if (cut > 0 || radius > 0) {
        QPainterPath mask;
        // A cut wins over a radius when both are set.
        if (cut > 0) {
            const QRectF r = at_;
            mask.moveTo(r.topLeft());
            mask.lineTo(r.right() - cut, r.top());
            mask.lineTo(r.right(), r.top() + cut);
            mask.lineTo(r.bottomRight());
            mask.lineTo(r.bottomLeft());
            mask.closeSubpath();
        } else {
            mask.addRoundedRect(at_, radius, radius);
        }
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipPath(mask);
    }
    p.drawPixmap(at_, picture_, QRectF(picture_.rect()));
}
