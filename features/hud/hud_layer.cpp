/*
 * A transparent widget that forwards pointer events to the widget below it when nothing inside
 * takes them. event makes that choice by asking taker, which looks through nested layers, and
 * sends on a copy in the other widget's coordinates. Fitted mode works differently: _fit masks the
 * layer to its shown children and solid back, and the child events and the filter on each child
 * widget call it again when that shape may have changed. The blocked state lives in the Qt
 * attribute itself, not in a field.
 */
#include "hud/hud_layer.h"

#include "kit/palette.h"

#include <QPainter>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

HudLayer::HudLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hud_layer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

QWidget* HudLayer::taker(const QPoint& at) const
{
    // childAt gives the deepest child at the point. If that is a nested layer, the search goes on
    // inside it with the point mapped to its coordinates, and null at the end means nothing takes
    // the pointer.
    QWidget* w = childAt(at);
    // Layers inside pass the pointer through themselves too.
    while (auto* inner = qobject_cast<HudLayer*>(w)) w = inner->childAt(inner->mapFrom(this, at));
    return w;
}

void HudLayer::set_blocked(bool on)
{
    if (blocked() != on) setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

void HudLayer::set_fitted(bool on)
{
    if (fitted_ == on) return;
    fitted_ = on;
    // Children already present get the filter here, and later ones get it in event(). Both paths
    // are needed for the mask to follow every child widget.
    for (QObject* o : children()) {
        if (!o->isWidgetType()) continue;
        if (on) o->installEventFilter(this);
        else o->removeEventFilter(this);
    }
    if (on) _fit();
    else clearMask();
}

void HudLayer::_fit()
{
    QRegion shape;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isHidden is asked rather than isVisible, because while the layer itself is hidden none
        // of its children are visible, yet they belong in the shape.
        if (w && !w->isWindow() && !w->isHidden()) shape += w->geometry();
    }
    // The rectangle is rounded outwards, so a width of 10.5 starting at 0 covers 11 px and no
    // painted edge is clipped.
    if (!solid_.isEmpty()) shape += solid_.toAlignedRect();
    // An empty mask is no mask at all: a point outside the layer stands for "nothing".
    if (shape.isEmpty()) shape = QRegion(-2, -2, 1, 1);
    if (shape != mask()) setMask(shape);
}

bool HudLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (fitted_ && watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            _fit();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool HudLayer::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (fitted_) {
            // A new child may still be under construction here, so it is asked only for what the
            // base class can answer.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                if (event->type() == QEvent::ChildAdded) child->installEventFilter(this);
                else child->removeEventFilter(this);
                _fit();
            }
        }
        break;
    case QEvent::Show:
        // A widget shown or hidden while the layer was hidden sent no event of its own.
        if (fitted_) _fit();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (!below_) break;
        auto* me = static_cast<QMouseEvent*>(event);
        // An event a child left unhandled stops here.
        if (taker(me->position().toPoint())) {
            event->accept();
            return true;
        }
        const QPointF at = below_->mapFromGlobal(me->globalPosition());
        QMouseEvent copy(me->type(), at, me->scenePosition(), me->globalPosition(), me->button(), me->buttons(),
                         me->modifiers(), me->pointingDevice());
        QCoreApplication::sendEvent(below_, &copy);
        // The answer is copied back, so an event the widget below ignored stays unaccepted and Qt
        // can offer it to the layer's parent.
        event->setAccepted(copy.isAccepted());
        return true;
    }
    case QEvent::Wheel: {
        if (!below_) break;
        auto* we = static_cast<QWheelEvent*>(event);
        // Unlike a mouse press, a wheel turn that a child ignored goes to the base class, which
        // ignores it too and so lets it travel on to the parent.
        if (taker(we->position().toPoint())) break;
        const QPointF at = below_->mapFromGlobal(we->globalPosition());
        QWheelEvent copy(at, we->globalPosition(), we->pixelDelta(), we->angleDelta(), we->buttons(), we->modifiers(),
                         we->phase(), we->inverted(), we->source(), we->pointingDevice());
        QCoreApplication::sendEvent(below_, &copy);
        event->setAccepted(copy.isAccepted());
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void HudLayer::set_solid(const QRectF& rect)
{
    if (rect == solid_) return;
    solid_ = rect;
    // The mask clips painting as well, so it has to follow the new rectangle or the added area
    // would not be drawn.
    if (fitted_) _fit();
    update();
}

void HudLayer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (solid_.isEmpty()) return;
    QPainter p(this);
    p.fillRect(solid_, QColor(Pal::NEW_VOID));
}
