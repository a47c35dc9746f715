#include "workspace/workspace_painted_part.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

// A bare sibling over one hit area of a pointer-through part: it paints nothing and hands its
// pointer input to the part, in the part's coordinates.
class WorkspacePartHit : public QWidget {
public:
    explicit WorkspacePartHit(WorkspacePaintedPart* part) : QWidget(part->parentWidget()), part_(part)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("WorkspacePartHit"));
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (part_)
                part_->_pass(e, pos() - part_->pos());
            return true;
        default: return QWidget::event(e);
        }
    }
    void paintEvent(QPaintEvent*) override {}

private:
    QPointer<WorkspacePaintedPart> part_;
};

WorkspacePaintedPart::WorkspacePaintedPart(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

WorkspacePaintedPart::~WorkspacePaintedPart()
{
    for (const QPointer<QWidget>& h : hit_areas_)
        delete h.data();
}

void WorkspacePaintedPart::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    _sync_hits();
}

void WorkspacePaintedPart::set_edit_look(double scale, double opacity)
{
    const double s = clamp_scale(scale);
    const double o = clamp_opacity(opacity);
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

void WorkspacePaintedPart::set_pointer_through(bool on)
{
    if (through_ == on)
        return;
    through_ = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
    _apply();
}

void WorkspacePaintedPart::_pass(QEvent* event, const QPoint& offset)
{
    auto* m = static_cast<QMouseEvent*>(event);
    QMouseEvent moved(m->type(), m->position() + QPointF(offset), m->scenePosition(), m->globalPosition(), m->button(),
                      m->buttons(), m->modifiers(), m->pointingDevice());
    switch (m->type()) {
    case QEvent::MouseButtonPress: mousePressEvent(&moved); break;
    case QEvent::MouseButtonRelease: mouseReleaseEvent(&moved); break;
    case QEvent::MouseButtonDblClick: mouseDoubleClickEvent(&moved); break;
    default: mouseMoveEvent(&moved); break;
    }
    // The hit area is the part's button: the press stops here and never reaches the part twice.
    m->accept();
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
    _sync_hits();
    update();
}

void WorkspacePaintedPart::_sync_hits()
{
    const int wanted = through_ && parentWidget() ? int(hits_.size()) : 0;
    // Areas left with an old parent go; new ones are made beside the part where it is now.
    for (int i = hit_areas_.size() - 1; i >= 0; --i) {
        if (!hit_areas_[i] || hit_areas_[i]->parentWidget() != parentWidget())
            delete hit_areas_.takeAt(i).data();
    }
    while (hit_areas_.size() > wanted)
        delete hit_areas_.takeLast().data();
    while (hit_areas_.size() < wanted) {
        auto* h = new WorkspacePartHit(this);
        h->setMouseTracking(hasMouseTracking());
        hit_areas_ << h;
    }
    const bool shown = !isHidden();
    // The areas stand right above the part, in order; restack only when they do not.
    const QObjectList& order = parentWidget() ? parentWidget()->children() : QObjectList();
    const qsizetype at = order.indexOf(this);
    bool stacked = true;
    for (int i = 0; i < wanted; ++i)
        stacked = stacked && at >= 0 && order.value(at + 1 + i) == hit_areas_[i].data();
    for (int i = 0; i < wanted; ++i) {
        QWidget* h = hit_areas_[i];
        h->setGeometry(QRectF(QPointF(pos()) + hits_[i].topLeft() * scale_, hits_[i].size() * scale_).toAlignedRect());
        h->setVisible(shown);
    }
    if (stacked)
        return;
    stacking_ = true;
    // Last area first: each goes under the part, then the part under it, so the areas end
    // right above the part in their order.
    for (int i = wanted - 1; i >= 0; --i) {
        hit_areas_[i]->stackUnder(this);
        stackUnder(hit_areas_[i]);
    }
    stacking_ = false;
}

bool WorkspacePaintedPart::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        _sync_hits();
        break;
    case QEvent::ZOrderChange:
        if (!stacking_)
            _sync_hits();
        break;
    default: break;
    }
    return handled;
}

void WorkspacePaintedPart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    p.scale(scale_, scale_);
    paint_part(p);
}
