#include "workspace/workspace_painted_part.h"

#include "workspace/workspace_edit_geometry.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

WorkspacePaintedPart::WorkspacePaintedPart(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void WorkspacePaintedPart::set_edit_look(double scale, double opacity)
{
    const double s = std::isfinite(scale) ? std::clamp(scale, WorkspaceEditGeometry::MIN_SCALE,
                                                       WorkspaceEditGeometry::MAX_SCALE)
                                          : 1.0;
    const double o = std::isfinite(opacity) ? std::clamp(opacity, 0.85, 1.0) : 1.0;
    if (s == scale_ && o == opacity_)
        return;
    scale_ = s;
    opacity_ = o;
    _apply();
}

int WorkspacePaintedPart::hit(const QPointF& widget_pos) const
{
    const QPointF p = unscaled_pos(widget_pos);
    for (int i = 0; i < hits_.size(); ++i) {
        if (hits_[i].contains(p))
            return i;
    }
    return -1;
}

void WorkspacePaintedPart::set_unscaled(const QSizeF& size, const QList<QRectF>& hits, const QList<QRectF>& surfaces)
{
    if (size == unscaled_ && hits == hits_ && surfaces == surfaces_)
        return;
    unscaled_ = size;
    hits_ = hits;
    surfaces_ = surfaces;
    _apply();
}

void WorkspacePaintedPart::_apply()
{
    resize(int(std::ceil(unscaled_.width() * scale_)), int(std::ceil(unscaled_.height() * scale_)));
    QRegion mask;
    for (const QRectF& r : surfaces_ + hits_) {
        const QRectF s(r.topLeft() * scale_, r.size() * scale_);
        mask += s.toAlignedRect();
    }
    // An empty mask would mean "no mask": a part with nothing painted keeps one pixel off-part.
    if (mask.isEmpty())
        mask = QRegion(-1, -1, 1, 1);
    setMask(mask);
    update();
}

void WorkspacePaintedPart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    p.scale(scale_, scale_);
    paint_part(p);
}
