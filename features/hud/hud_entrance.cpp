/*
 * Starts the motions with which the HUD's elements appear, and fades out a picture of the login
 * screen. form gathers the layer's child widgets, drops those that takes_part refuses, finds the
 * region of the rest with classify, looks up delay and offset in step, and hands each to form_in.
 * login_ghost runs independently of that path. No running motion is recorded here; VisualFade and
 * KitMotion carry them.
 */
#include "hud/hud_entrance.h"

#include "hud/hangar_handoff.h"
#include "hud/visual_fade.h"
#include "kit/kit.h"
#include "kit/kit_ghost.h"
#include "kit/kit_motion.h"

#include <QPointer>
#include <QWidget>

HudEntrance::Step HudEntrance::step(Group group)
{
    switch (group) {
    case Group::Fleet: return {0.0, QPointF(-14, 0)};
    case Group::Capsule: return {0.04, QPointF(0, -10)};
    case Group::Contact: return {0.08, QPointF(14, 0)};
    case Group::Dock: break;
    }
    // Dock leaves the switch by its break and gets this value, the latest start of the four.
    return {0.12, QPointF(0, 12)};
}

HudEntrance::Group HudEntrance::classify(const QRectF& rect, const QRectF& fleet_col, const QRectF& contact_col,
                                         const QRectF& view)
{
    const QPointF c = rect.center();
    // The columns are tested before the height, so a high element in the fleet column is still
    // Fleet. With columns ending at 250 and starting at 950 in a 1200 by 800 view, a centre of
    // (600, 100) is Capsule and (600, 700) is Dock.
    if (c.x() < fleet_col.right()) return Group::Fleet;
    if (c.x() > contact_col.left()) return Group::Contact;
    if (c.y() < view.center().y()) return Group::Capsule;
    return Group::Dock;
}

bool HudEntrance::takes_part(QWidget* element, const QRectF& view, const Leave& leave)
{
    if (!element || element->isHidden() || element == leave.hangar) return false;
    if (element->property("kit_drive").toBool() || HangarHandoff::leaving(element)) return false;
    if (KitMotion::workspace_of(element)) return false;
    // In a view 1200 px wide, elements of 1080 px or more are left out.
    if (element->width() >= SPAN_SKIP * view.width()) return false;
    if (!leave.powers_too && leave.powers.contains(element)) return false;
    return true;
}

int HudEntrance::form(QWidget* layer, const QRectF& view, const QRectF& fleet_col, const QRectF& contact_col,
                      const Leave& leave)
{
    if (!layer) return 0;
    int n = 0;
    QList<QWidget*> elements;
    for (QObject* o : layer->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        if (leave.layers.contains(w)) {
            // A hidden layer is skipped with its children, because isHidden on a child does not
            // report that its parent is hidden and takes_part would let it through.
            if (w->isHidden()) continue;
            for (QObject* c : w->children())
                if (auto* cw = qobject_cast<QWidget*>(c)) elements << cw;
        } else {
            elements << w;
        }
    }
    for (QWidget* w : elements) {
        if (!takes_part(w, view, leave)) continue;
        // geometry() is relative to the direct parent, so for children of a listed layer this
        // relies on that layer starting at the HUD layer's origin.
        const Step s = step(classify(QRectF(w->geometry()), fleet_col, contact_col, view));
        form_in(w, s.delay, s.from);
        ++n;
    }
    return n;
}

void HudEntrance::form_in(QWidget* element, double delay, const QPointF& from)
{
    // An element that another motion or effect already holds shows as it is.
    if (!element || VisualFade::running(element) || VisualFade::effect_taken(element)) return;
    VisualFade::run(element, VisualFade::Pose{0.0, from}, VisualFade::Pose{}, Kit::STANDARD, delay);
}

KitGhost* HudEntrance::login_ghost(const QPixmap& frame, const QRectF& rect)
{
    if (frame.isNull() || rect.width() < 2 || rect.height() < 2 || !Kit::tree()) return nullptr;
    auto* g = new KitGhost(KitMotion::overlay(), frame, rect);
    g->setObjectName(QStringLiteral("LoginGhost"));
    g->set_alpha(1.0);
    g->show();
    g->raise();
    // The guard turns null if the ghost is destroyed early, and both callbacks then do nothing.
    QPointer<KitGhost> guard(g);
    KitTween::Style style;
    // The still picture fades even with reduced motion; only the instant interface cuts it.
    style.still = KitTween::Still::Instant;
    KitMotion::tween(
        g, Kit::STANDARD, 1.0, 0.0,
        [guard](double a) {
            if (guard) guard->set_alpha(a);
        },
        [guard] {
            if (!guard) return;
            guard->hide();
            // Deletion waits for the event loop, since this callback runs from a tween attached to
            // the ghost; hiding it first clears the screen at once. A caller must not keep the
            // returned pointer past the fade unguarded.
            guard->deleteLater();
        },
        style);
    return g;
}
