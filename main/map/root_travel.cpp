/*
 * Turns changes between snapshots into camera moves, a transit zoom and a backdrop fade.
 * _sync_travel compares the new snapshot with the remembered one and jumps, glides or leaves the
 * camera alone; it also sets transit_end_at, which _tick_travel watches to start the pull. The
 * zoom from before the pull is kept in travel_pull until a later sync restores it or drops it. A
 * layer change starts the fade, which the tick advances and _draw_layer_fade paints.
 */
#include "main/map/root_travel.h"

#include "art/art.h"
#include "art/place_names.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/layer_layout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

constexpr double NEBULA_TILE = 2048.0;
// Margin in world units around the box of cell centres, so the fade reaches well past the
// outermost cells.
constexpr double FADE_GROW = 1600.0;

// Keys that start with "rift" share one palette row, and a key with no row falls back to the
// first.
QColor nebula_a(const QString& art_key) {
    const QString key = art_key.startsWith(QLatin1String("rift")) ? QStringLiteral("rift") : art_key;
    for (const auto& row : Pal::LAYER)
        if (QLatin1String(row.key.data(), qsizetype(row.key.size())) == key) return row.colours[0];
    return Pal::LAYER[0].colours[0];
}

}  // namespace

bool RootTravel::centre_on_jump() const { return engine::settings().get(CENTRE_ON_JUMP); }

double RootTravel::_transit_left() const {
    if (root_.snap.get_text(QStringLiteral("transit_dest")).isEmpty()) return 0.0;
    return Kit::left_in(engine::Var(root_.snap), QStringLiteral("transit_at"));
}

// Stays true for TRANSIT_GRACE seconds after the arrival time: with transit_at 100 it turns false
// at 101. A missing destination or a time of 0 or less means no transit.
bool RootTravel::_transit_on() const {
    const engine::Var& at = root_.snap.value(QStringLiteral("transit_at"));
    if (!at.is_number() || at.to_float() <= 0) return false;
    if (root_.snap.get_text(QStringLiteral("transit_dest")).isEmpty()) return false;
    return Kit::server_time() < at.to_float() + TRANSIT_GRACE;
}

void RootTravel::_sync_travel() {
    RootMap& map = *root_.map();
    RootCamera& cam = map.camera_rig;
    const Dict& snap = root_.snap;
    const QString layer = snap.get_text(QStringLiteral("layer"));
    const Dict ship = LayerLayout::active_ship(snap);
    // (-1, -1) stands for no active ship and is tested below as an invalid cell; (8, 8) is the
    // fallback passed for a ship's cell.
    const QPoint cell =
        ship.empty() ? QPoint(-1, -1) : LayerLayout::cell_of(ship.value(QStringLiteral("cell")), QPoint(8, 8));
    const double left = _transit_left();
    // Turns the seconds left into a time on the millisecond clock: 2.5 s left at 10000 gives
    // 12500. 0 means no transit is pending, which _tick_travel checks first.
    transit_end_at = left > 0 ? engine::now_msec() + qint64(left * 1000.0) : 0;

    const bool first = !has_seen;
    // Copied before travel_seen is overwritten. The update comes ahead of the early returns, so
    // the next snapshot compares with this one even when the camera did nothing.
    const Seen seen = travel_seen;
    travel_seen = Seen{layer, Art::snap_key(snap), cell, _transit_on()};
    has_seen = true;
    if (!first && layer != seen.layer) map.clicks.aim = QPoint(-1, -1);
    if (first || !root_.camera || (root_.shot && !root_.motion_shot)) {
        travel_pull = 0.0;
        return;
    }

    const bool docked = snap.get_bool(QStringLiteral("docked"));
    const bool dragging = map.pointer.dragging();
    const bool valid = cell != QPoint(-1, -1);
    const bool new_layer = layer != seen.layer;
    const bool moved = cell != seen.cell;
    // Landing is a new layer, or a transit that was on at the last snapshot, is over now and left
    // the ship on another cell.
    const bool landed = new_layer || (seen.transit && !_transit_on() && moved);
    const bool free_view = root_.view_wing.isEmpty() && !docked && !dragging;
    // Meeting the fleet after a landing ignores the centre-on-jump setting; following a plain move
    // needs it. Both give way to an open wing view, a docked ship or a drag.
    const bool meet = landed && valid && free_view;
    const bool follow = !new_layer && !landed && moved && valid && seen.cell != QPoint(-1, -1) && free_view &&
                        centre_on_jump();
    const QString old_key = seen.art.isEmpty() ? seen.layer : seen.art;

    // With a still UI the camera cuts to the fleet instead of gliding, and any pull is forgotten.
    if (Kit::_still_ui()) {
        travel_pull = 0.0;
        if (new_layer) _layer_crossfade(old_key);
        if (meet || follow) cam._jump_camera(cam._fleet_focus_at(cell));
        return;
    }
    if (new_layer) {
        _layer_crossfade(old_key);
        if ((travel_pull > 0.0 || seen.transit) && valid) {
            // The zoom to settle back to: the one from before the pull or, if no pull ran, the
            // current one. Without a pull the zoom is first set to 1.18 times that, within the
            // camera's limits, so a zoom of 1.0 starts at 1.18 and eases back to 1.0.
            const double before = travel_pull > 0.0 ? travel_pull : cam.zoom();
            if (meet) cam._jump_camera(cam._fleet_focus_at(cell));
            if (travel_pull <= 0.0) {
                const double z = std::clamp(before * PULL_ZOOM, RootCamera::ZOOM_MIN, RootCamera::ZOOM_MAX);
                root_.camera->zoom = QPointF(z, z);
            }
            cam._motion_zoom(before, 5.0);
        } else if (meet) {
            cam._jump_camera(cam._fleet_focus_at(cell));
        }
        travel_pull = 0.0;
        return;
    }
    // The transit ended or was dropped without a layer change, so the zoom goes back to where the
    // pull began.
    if (left <= 0.0 && travel_pull > 0.0) {
        cam._motion_zoom(travel_pull, 6.0);
        travel_pull = 0.0;
    }
    if (meet || follow) {
        cam._glide_camera(cam._fleet_focus_at(cell));
        return;
    }
    if (!moved || !valid || seen.cell == QPoint(-1, -1) || !root_.view_wing.isEmpty() || docked) return;
    // Centre-on-jump off or a drag: follow only a camera that was looking at the old cell.
    const HexGrid& hex = map.state.layout.hex();
    // Three quarters of the distance between two neighbouring cells: centres 40 apart give a reach
    // of 30. A glide counts by its target, so a ship that moves again mid-glide is still followed.
    const double reach = 0.75 * QLineF(hex.center({8, 8}), hex.center({9, 8})).length();
    const QPointF old_centre = hex.center(seen.cell);
    const bool looking = QLineF(cam.position(), old_centre).length() <= reach ||
                         (cam.cam_glide && QLineF(cam.cam_glide_to, old_centre).length() <= reach);
    if (looking) cam._glide_camera(cam._fleet_focus_at(cell));
}

void RootTravel::_tick_travel(double delta) {
    if (layer_fade_t >= 0.0) {
        layer_fade_t += delta;
        if (layer_fade_t >= LAYER_FADE || Kit::_instant_ui()) {
            layer_fade_t = -1.0;
            layer_fade_shown = false;
        }
    }
    // Starts PULL_MS before the end: for an end at 12500, from 12100 on. A travel_pull above 0
    // means the pull has already begun, which keeps it from compounding on each frame.
    if (transit_end_at == 0 || travel_pull > 0.0 || engine::now_msec() < transit_end_at - PULL_MS ||
        Kit::_still_ui() || !root_.camera)
        return;
    const Dict ship = LayerLayout::active_ship(root_.snap);
    if (ship.empty()) return;
    RootCamera& cam = root_.map()->camera_rig;
    travel_pull = cam.zoom();
    cam._motion_zoom(travel_pull * PULL_ZOOM, 6.0);
    const QPoint cell = LayerLayout::cell_of(ship.value(QStringLiteral("cell")), QPoint(8, 8));
    // Anchors the zoom at the ship's place on screen, so it closes in on the ship and not on the
    // middle of the view.
    cam.zoom_anchor = cam._screen_at(root_.map()->state.layout.hex().center(cell));
}

// A new call during a running fade restarts it from the given key. Without a kept backdrop, an old
// key or motion in the UI there is no fade.
void RootTravel::_layer_crossfade(const QString& old_key) {
    if (!root_.map_back || old_key.isEmpty() || Kit::_instant_ui()) return;
    layer_fade_key = old_key;
    layer_fade_t = 0.0;
    layer_fade_shown = true;
}

void RootTravel::_draw_layer_fade(QPainter& painter) const {
    if (!layer_fade_shown || layer_fade_t < 0.0 || !root_.camera) return;
    const double t = std::clamp(layer_fade_t / LAYER_FADE, 0.0, 1.0);
    // Squared, so the old backdrop fades fast at first and slowly at the end: halfway through,
    // fall is 0.25 and the tint's alpha about 0.105.
    const double fall = (1.0 - t) * (1.0 - t);
    const HexGrid& hex = root_.map()->state.layout.hex();
    const int side = root_.map()->state.layout.box_side();
    const QRectF area = QRectF(hex.center({1, 1}), hex.center({side, side}))
                            .normalized()
                            .adjusted(-FADE_GROW, -FADE_GROW, FADE_GROW, FADE_GROW);
    painter.save();
    const double z = root_.map()->camera_rig.zoom();
    const QPointF centre = root_.view_rect().center();
    // Maps a world point to the view centre plus its offset from the camera times the zoom. The
    // order of the three calls matters.
    painter.translate(centre);
    painter.scale(z, z);
    painter.translate(-root_.camera->position);
    const QImage neb = Art::nebula(layer_fade_key);
    if (!neb.isNull()) {
        QColor tint = Pal::INK_100;
        tint.setAlphaF(float(0.42 * fall));
        Art::tile(painter, neb, area, tint, int(NEBULA_TILE));
    }
    QColor wash = nebula_a(Art::snap_key(root_.snap));
    // The new layer's colour rises to an alpha of 0.1 at the midpoint and returns to 0, so the
    // wash starts and ends without a step.
    wash.setAlphaF(float(std::clamp(0.1 * std::sin(M_PI * t), 0.0, 1.0)));
    painter.fillRect(area, wash);
    painter.restore();
}

// Layer keys and names with a known prefix get their display name from PlaceNames; others just get
// a capital first letter, so "harbour" becomes "Harbour".
QString RootTravel::_place_word(const QString& name) {
    if (name.isEmpty()) return {};
    if (PlaceNames::is_layer_key(name) || name.startsWith(QLatin1String("rift-")) ||
        name.startsWith(QLatin1String("titan-")) || name.startsWith(QLatin1String("belt-")))
        return PlaceNames::layer(name);
    return name.left(1).toUpper() + name.mid(1);
}
