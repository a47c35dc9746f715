/*
 * Stands a picture of an element in for the element itself while a tween drives that picture from
 * one pose to another. The element's property holds the running ghost, and a marked zero-opacity
 * effect keeps the element from drawing; both are set in run and undone together, by stop or by
 * the tween's end. A new run first stops the old one, so an element has at most one ghost here.
 */
#include "hud/visual_fade.h"

#include "kit/kit.h"
#include "kit/kit_ghost.h"
#include "kit/kit_motion.h"

#include <QGraphicsOpacityEffect>
#include <QHash>

namespace {

constexpr const char* HIDE_EFFECT = "visual_fade_hide";
constexpr const char* GHOST = "visual_fade_ghost";

// From 1 to 0 at t = 0.25 this gives 0.75.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The property is a plain pointer that does not notice deletion, so it must be cleared before the
// ghost is released.
KitGhost* ghost_of(const QWidget* w)
{
    if (!w) return nullptr;
    return qobject_cast<KitGhost*>(w->property(GHOST).value<QObject*>());
}

// The element draws nothing while its picture stands in for it.
void hide_drawing(QWidget* w, bool hidden)
{
    // A widget holds one graphics effect and setting another deletes the first, so a foreign
    // effect is left in place and only the marked one is removed.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    const bool ours = effect && effect->property(HIDE_EFFECT).toBool();
    if (hidden && !w->graphicsEffect()) {
        auto* e = new QGraphicsOpacityEffect(w);
        e->setProperty(HIDE_EFFECT, true);
        e->setOpacity(0.0);
        w->setGraphicsEffect(e);
    } else if (!hidden && ours) {
        w->setGraphicsEffect(nullptr);
    }
}

}  // namespace

bool VisualFade::effect_taken(const QWidget* element)
{
    QGraphicsEffect* e = element ? element->graphicsEffect() : nullptr;
    return e && !e->property(HIDE_EFFECT).toBool();
}

bool VisualFade::running(const QWidget* element) { return ghost_of(element) != nullptr; }

VisualFade::Pose VisualFade::pose(const QWidget* element)
{
    KitGhost* g = ghost_of(element);
    if (!g) return {};
    return Pose{g->alpha(), g->offset(), g->scale()};
}

VisualFade::Pose VisualFade::stop(QWidget* element)
{
    KitGhost* g = ghost_of(element);
    if (!g) return {};
    // The pose is read while the ghost still exists, so a caller can start its next motion from
    // there.
    const Pose at{g->alpha(), g->offset(), g->scale()};
    if (KitTween* t = KitMotion::tween_of(g)) t->stop();
    element->setProperty(GHOST, QVariant());
    g->hide();
    g->deleteLater();
    hide_drawing(element, false);
    return at;
}

KitGhost* VisualFade::run(QWidget* element, const Pose& from, const Pose& to, double seconds, double delay,
                          std::function<void()> done)
{
    if (!element) return nullptr;
    // This must precede the picture: the old motion's effect would otherwise leave the element
    // blank in it.
    stop(element);
    const QPixmap picture = (KitMotion::still() || !Kit::tree()) ? QPixmap() : KitGhost::picture_of(element);
    if (picture.isNull()) {
        // Here done runs before run returns, so the caller must be ready for it already.
        if (done) done();
        return nullptr;
    }
    QWidget* overlay = KitMotion::overlay();
    const QRectF at(QPointF(element->mapTo(element->window(), QPoint(0, 0))), QSizeF(element->size()));
    auto* g = new KitGhost(overlay, picture, at);
    g->setObjectName(QStringLiteral("VisualFade"));
    g->set_alpha(from.alpha);
    g->set_offset(from.offset);
    g->set_scale(from.scale);
    g->show();
    g->raise();
    element->setProperty(GHOST, QVariant::fromValue<QObject*>(g));
    hide_drawing(element, true);
    QPointer<KitGhost> guard(g);
    QPointer<QWidget> el(element);
    KitTween::Style style;
    style.delay = delay;
    style.still = KitTween::Still::Never;
    KitMotion::tween(
        g, seconds, 0.0, 1.0,
        [guard, from, to](double t) {
            if (!guard) return;
            guard->set_alpha(lerp(from.alpha, to.alpha, t));
            guard->set_offset(QPointF(lerp(from.offset.x(), to.offset.x(), t), lerp(from.offset.y(), to.offset.y(), t)));
            guard->set_scale(lerp(from.scale, to.scale, t));
        },
        [guard, el, done] {
            // The element is shown again only if this ghost is still its current one; a newer
            // motion keeps it hidden.
            if (el && ghost_of(el) == guard) {
                el->setProperty(GHOST, QVariant());
                hide_drawing(el, false);
            }
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
            if (done) done();
        },
        style);
    return g;
}
