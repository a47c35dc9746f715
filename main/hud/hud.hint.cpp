// The hint ring: a pulsing outline on the hint overlay around the control that the tracked
// quest-line step needs, or around the tab of the drawer that holds it. The overlay shows only
// while there is a visible target and is repainted only when the ring moved or its pulse did,
// so a still interface paints it once.

#include "main/hud/hud.h"

#include "engine/frame_loop.h"
#include "hud/hud_counters.h"
#include "hud/hud_layer.h"
#include "kit/palette.h"
#include "kit/tip_button.h"

#include <QEvent>
#include <QPainter>

namespace {

// Paints the ring as the HUD last placed it.
class HintPainter : public QObject {
public:
    HintPainter(QWidget* overlay, Hud& hud) : QObject(overlay), hud_(hud) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || hud_.shell().hint_ring_drawn.isEmpty()) return false;
        QPainter p(static_cast<QWidget*>(watched));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Pal::alpha(Pal::PEARL, hud_.shell().hint_opacity), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(hud_.shell().hint_ring_drawn);
        return true;
    }

private:
    Hud& hud_;
};

}  // namespace

void Hud::_build_hint()
{
    if (!shell_.hint_overlay_) return;
    if (!shell_.hint_clock) shell_.hint_clock = [] { return double(engine::now_msec()) / 1000.0; };
    shell_.hint_overlay_->installEventFilter(new HintPainter(shell_.hint_overlay_, *this));
}

namespace {

// The control's rectangle in the layer's coordinates, when it shows there.
QRectF seen_rect(const QWidget* w, const QWidget* layer)
{
    if (!w || !layer || !w->isVisible() || w->width() < 2 || w->height() < 2) return {};
    const QRectF r(QPointF(layer->mapFromGlobal(w->mapToGlobal(QPoint(0, 0)))), QSizeF(w->size()));
    return r.intersects(QRectF(layer->rect())) ? r : QRectF();
}

}  // namespace

QWidget* Hud::_drawer_tab_for(QWidget* target) const
{
    for (auto it = shell_.drawers.begin(); it != shell_.drawers.end(); ++it)
        if (it.value() && target && it.value()->isAncestorOf(target)) return shell_.drawer_tabs.value(it.key());
    return nullptr;
}

QWidget* Hud::_hint_target() const
{
    const QString key = _hint_key();
    if (key.isEmpty()) return nullptr;
    QWidget* target = shell_.hint_targets.value(key).data();
    if (!target) return nullptr;
    if (!seen_rect(target, shell_.hud_layer).isEmpty()) return target;
    QWidget* tab = _drawer_tab_for(target);
    return seen_rect(tab, shell_.hud_layer).isEmpty() ? nullptr : tab;
}

QPolygonF Hud::_hint_ring(const QRectF& rect) const
{
    return HudCounters::hint_ring(rect, QRectF(shell_.hud_layer->rect()), Pal::new_look(), Kit::CONTROL_CUT + 2);
}

double Hud::_hint_pulse() const { return HudCounters::hint_opacity(shell_.hint_clock ? shell_.hint_clock() : 0.0, Kit::_still_ui()); }

void Hud::_draw_hint()
{
    if (!shell_.hint_overlay_ || !shell_.hud_layer) return;
    QWidget* target = _hint_target();
    const QRect was = shell_.hint_ring_drawn.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    if (!target) {
        shell_.hint_ring_drawn.clear();
        if (!shell_.hint_overlay_->isHidden()) shell_.hint_overlay_->hide();
        return;
    }
    if (shell_.hint_overlay_->geometry() != shell_.hud_layer->rect()) shell_.hint_overlay_->setGeometry(shell_.hud_layer->rect());
    const QPolygonF ring = _hint_ring(seen_rect(target, shell_.hud_layer));
    const double opacity = _hint_pulse();
    const bool appear = shell_.hint_overlay_->isHidden();
    // The ring lies over the whole HUD.
    if (!shell_.hud_layer->children().isEmpty() && shell_.hud_layer->children().last() != shell_.hint_overlay_) shell_.hint_overlay_->raise();
    if (!appear && ring == shell_.hint_ring_drawn && opacity == shell_.hint_opacity) return;
    shell_.hint_ring_drawn = ring;
    shell_.hint_opacity = opacity;
    ++hint_updates;
    if (appear) shell_.hint_overlay_->show();
    shell_.hint_overlay_->update(QRegion(was) | QRegion(ring.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2)));
}
