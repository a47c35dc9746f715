/*
 * Decides on each sync whether the hangar and the dock bar's powers show, and animates the change.
 * sync compares the docked flag with the last one seen, then hands over to hangar_in, hangar_out
 * and fade_dock. A widget fading out stays visible but carries the LEAVING property, which makes
 * the code count it as already gone. Each new fade starts from the pose where the stopped one was,
 * so a change of mind midway does not jump. In still mode settle drops the fades and visibility is
 * set directly.
 */
#include "hud/hangar_handoff.h"

#include "hud/hangar_seam.h"
#include "hud/visual_fade.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"

#include <algorithm>

using engine::Array;
using engine::Dict;

// The camera is held by reference and must outlive this object; the hangar sits in a QPointer, so
// its deletion reads as null.
HangarHandoff::HangarHandoff(HangarSeam* hangar, Camera& camera, QObject* parent)
    : QObject(parent), hangar_(hangar), camera_(camera)
{
}

void HangarHandoff::set_powers(QWidget* bar, QWidget* row)
{
    bar_ = bar;
    row_ = row;
}

bool HangarHandoff::leaving(const QWidget* w) { return w && w->property(LEAVING).toBool(); }

void HangarHandoff::set_leaving(QWidget* w, bool on)
{
    if (w && leaving(w) != on) w->setProperty(LEAVING, on);
}

void HangarHandoff::let_pointer(QWidget* w, bool on)
{
    // The attribute means the opposite of on, so equal values are the case that needs a change.
    if (w && w->testAttribute(Qt::WA_TransparentForMouseEvents) == on) w->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

QPoint HangarHandoff::ship_cell(const Dict& active)
{
    const Array c = active.get_array(QStringLiteral("cell"));
    // A missing or short cell falls back to (8, 8).
    if (c.size() < 2) return QPoint(8, 8);
    return QPoint(int(c[0].to_int()), int(c[1].to_int()));
}

QRectF HangarHandoff::ship_screen_rect(const QSizeF& aspect, const State& state) const
{
    if (state.active.empty() || !camera_.exists() || !(aspect.height() > 0)) return {};
    const QPointF at = camera_.screen_of(ship_cell(state.active));
    // The height follows the zoom and the width follows the aspect: a 200 by 100 picture at zoom
    // 1.5 gives a box 120 by 60. A box partly outside the view returns empty, which makes the
    // callers skip the flight.
    const double h = SHIP_BOX_H * camera_.zoom();
    const double w = h * aspect.width() / aspect.height();
    const QRectF r(at.x() - w / 2, at.y() - h / 2, w, h);
    return state.view.contains(r) ? r : QRectF();
}

void HangarHandoff::end_fly()
{
    if (fly_) {
        // Hidden at once because deleteLater waits for the event loop, and the old picture would
        // linger beside a new flight.
        fly_->hide();
        fly_->deleteLater();
    }
    fly_ = nullptr;
    if (hangar_ && hangar_->hide_hero()) hangar_->set_hide_hero(false);
}

void HangarHandoff::settle()
{
    for (QWidget* w : {static_cast<QWidget*>(hangar_.data()), bar_.data(), row_.data()}) {
        if (!w) continue;
        VisualFade::stop(w);
        // A widget caught fading out goes straight to its end state, hidden; the others just stay
        // as they are.
        if (leaving(w)) {
            set_leaving(w, false);
            w->hide();
        }
        let_pointer(w, true);
    }
    if (hangar_ && hangar_->hide_hero()) hangar_->set_hide_hero(false);
}

void HangarHandoff::hangar_in(bool docking, bool fresh, const State& state)
{
    if (!hangar_) return;
    const VisualFade::Pose was = VisualFade::stop(hangar_);
    end_fly();
    set_leaving(hangar_, false);
    let_pointer(hangar_, true);
    // A hangar that was hidden starts transparent and slightly enlarged; one caught while leaving
    // resumes from its present pose.
    const VisualFade::Pose from = fresh ? VisualFade::Pose{0.0, QPointF(), AWAY_SCALE} : was;
    double delay = 0.0;
    if (docking && camera_.exists() && !state.active.empty()) {
        const QRectF to = hangar_->hero_rect();
        const QPixmap art = hangar_->hero_texture();
        // Measured before the camera is told to move, so the picture takes off from where the ship
        // is now drawn.
        const QRectF from_rect = ship_screen_rect(to.size(), state);
        camera_.glide_to(ship_cell(state.active));
        // Zero means no zoom is remembered. Keeping the first value stops the docking factor from
        // compounding: from 1.0 the target is 1.08, and from 3.9 it is 4.212, clamped to 4.0.
        if (dock_zoom_ <= 0.0) dock_zoom_ = camera_.zoom();
        camera_.ease_zoom(std::clamp(DOCK_ZOOM * dock_zoom_, ZOOM_MIN, ZOOM_MAX), ZOOM_RATE);
        if (!to.isEmpty() && !from_rect.isEmpty() && !art.isNull()) {
            hangar_->set_hide_hero(true);
            delay = FLY_DELAY;
            QPointer<HangarSeam> h(hangar_);
            fly_ = KitMotion::fly(art, from_rect, to, FLIGHT, [this, h] {
                fly_ = nullptr;
                if (h) h->set_hide_hero(false);
            });
        }
    }
    VisualFade::run(hangar_, from, VisualFade::Pose{}, Kit::STANDARD, delay);
}

void HangarHandoff::hangar_out(bool undocking, const State& state)
{
    if (!hangar_) return;
    const VisualFade::Pose was = VisualFade::stop(hangar_);
    end_fly();
    set_leaving(hangar_, true);
    let_pointer(hangar_, false);
    if (undocking && camera_.exists()) {
        const QRectF from_rect = hangar_->hero_rect();
        const QPixmap art = hangar_->hero_texture();
        const QRectF to = ship_screen_rect(from_rect.size(), state);
        if (!from_rect.isEmpty() && !to.isEmpty() && !art.isNull()) {
            // The flight's end does not bring the stage's ship back; the fade's callback does,
            // once the hangar is hidden, so the ship is not seen twice.
            hangar_->set_hide_hero(true);
            fly_ = KitMotion::fly(art, from_rect, to, FLIGHT, [this] { fly_ = nullptr; }, 1.0, UNDOCK_ALPHA);
        }
    }
    QPointer<HangarSeam> h(hangar_);
    // Hiding waits for the fade to end. The mark, the pointer and the hero are then reset so that
    // the next show starts from a normal state.
    VisualFade::run(hangar_, was, VisualFade::Pose{0.0, QPointF(), AWAY_SCALE}, Kit::STANDARD, 0.0, [h] {
        if (!h) return;
        set_leaving(h, false);
        h->hide();
        let_pointer(h, true);
        if (h->hide_hero()) h->set_hide_hero(false);
    });
}

void HangarHandoff::fade_dock(bool show)
{
    if (!bar_) return;
    // The bar alone stands for both widgets. A repeated sync with the same answer returns here and
    // does not restart the fade.
    const bool shown = !bar_->isHidden() && !leaving(bar_);
    if (shown == show) return;
    if (show) {
        set_leaving(bar_, false);
        for (QWidget* w : {bar_.data(), row_.data()}) {
            if (!w) continue;
            // Must be read before setVisible, as it decides between starting from zero and
            // resuming a half-done fade.
            const bool was_hidden = w->isHidden();
            const VisualFade::Pose at = VisualFade::stop(w);
            w->setVisible(true);
            let_pointer(w, true);
            VisualFade::run(w, VisualFade::Pose{was_hidden ? 0.0 : at.alpha, QPointF(), 1.0}, VisualFade::Pose{}, Kit::STANDARD, 0.0);
        }
        return;
    }
    set_leaving(bar_, true);
    QPointer<QWidget> bar(bar_), row(row_);
    for (QWidget* w : {bar_.data(), row_.data()}) {
        if (!w) continue;
        const VisualFade::Pose at = VisualFade::stop(w);
        let_pointer(w, false);
        // Only the row's callback, or the bar's when there is no row, does the hiding, so both
        // vanish together.
        const bool last = w == (row_ ? row_.data() : bar_.data());
        VisualFade::run(w, at, VisualFade::Pose{0.0, QPointF(), 1.0}, Kit::STANDARD, 0.0, [bar, row, last] {
            if (!last) return;
            for (QWidget* x : {bar.data(), row.data()}) {
                if (!x) continue;
                set_leaving(x, false);
                x->hide();
                let_pointer(x, true);
            }
        });
    }
}

void HangarHandoff::sync(const State& state)
{
    if (!hangar_) return;
    const bool docked = state.snap.get_bool(QStringLiteral("docked"));
    // Compared with the kit's own flag, so the first sync also corrects it, before anything counts
    // as a change.
    if (docked_workspace && Kit::docked_workspace != docked) docked_workspace(docked);
    const bool want = docked && !state.centre_open;
    // True for a change in either direction, despite the name. The first sync has nothing to
    // compare with, so it brings no flight or zoom.
    const bool docking = docked_seen_.has_value() && *docked_seen_ != docked;
    docked_seen_ = docked;
    if (docking && !docked && dock_zoom_ > 0.0) {
        if (camera_.exists()) camera_.ease_zoom(std::clamp(dock_zoom_, ZOOM_MIN, ZOOM_MAX), ZOOM_RATE);
        dock_zoom_ = 0.0;
    }
    // A hangar without its own dock row never takes the dock bar's place.
    const bool covers_dock = want && hangar_->has_dock_row();
    if (state.still) {
        settle();
        if (hangar_->isHidden() == want) hangar_->setVisible(want);
        if (want) hangar_->sync(state.snap, state.active);
        const bool powers = !covers_dock && !state.dock_hidden;
        for (QWidget* w : {bar_.data(), row_.data()})
            if (w && w->isHidden() == powers) w->setVisible(powers);
        return;
    }
    const bool shown = !hangar_->isHidden() && !leaving(hangar_);
    if (want && !shown) {
        // Read before show(), which would make it always false. The hangar is then synced before
        // hangar_in, which asks it for the ship's place and picture.
        const bool fresh = hangar_->isHidden();
        hangar_->show();
        hangar_->sync(state.snap, state.active);
        hangar_in(docking, fresh, state);
    } else if (want) {
        hangar_->sync(state.snap, state.active);
    } else if (shown) {
        hangar_out(docking, state);
    }
    // This follows what is wanted, not what is on screen, so the bar can fade in while the hangar
    // is still fading out.
    fade_dock(!covers_dock && !state.dock_hidden);
}
