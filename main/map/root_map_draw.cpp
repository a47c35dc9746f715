/*
 * Gathers what the map shows into one scene value and passes it to the map drawer. The scene is
 * filled from the root's snapshot, camera, clocks and route and from the kit's HUD rectangles, and
 * damage, prepare and sync_back share it, so the repaint question and the painting work from the
 * same data. A paint pass runs prepare, draw_back, then draw_map; two flags let a later step run
 * the earlier ones when it is called alone. Apart from mount_stars, these steps return early until
 * create has set the root, and the damage and paint steps also wait for a camera.
 */
#include "main/map/root_map_draw.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <QPainter>
#include <QWidget>

#include <limits>

using engine::Dict;
using engine::Var;

void RootMapDraw::create(RootCore& root) {
    root_ = &root;
    drawer.fights = &fights;
    // Holds the root by reference, so the root must outlive the drawer that keeps this callback.
    drawer.paint_goal = [&root](QPainter& p, const HexGrid& grid, double zoom) {
        static QFont font;
        static int px = -1;
        // The font is rebuilt when the kit's label size changes; px starts at -1, so the first
        // paint builds it.
        if (const int want = Kit::text_px(Pal::LABEL_PX); want != px) {
            font = Kit::sized(Kit::body_font(), want);
            px = want;
        }
        if (const WaypointMarker* m = root.map()->waypoint.goal_marker.get()) m->paint(p, grid, zoom, font, root.reduced_flash);
    };
    // The camera keeps a phone's formation clear of the dock bar.
    root.map()->camera_rig.fight_hull_foot = [&root](QPoint cell, QPointF target) {
        // Without a grid there is no hull to measure. Screen y grows downward, so minus infinity
        // lies above everything and can't reach the dock.
        if (!root.hex) return -std::numeric_limits<double>::infinity();
        return FightLayout::hull_foot(root.snap, *root.hex, root.camera ? root.camera->zoom.x() : 1.0, cell, target, root.height());
    };
}

// Clears both lists before copying, so a second call replaces the stars and nebulae instead of
// doubling them.
void RootMapDraw::mount_stars() {
    if (!root_) return;
    scene_.stars.clear();
    for (const RootCore::Star& s : root_->star_field) scene_.stars.append({s.pos, s.radius, s.phase, s.brightness});
    scene_.blobs.clear();
    for (const RootCore::Nebula& n : root_->nebula) scene_.blobs.append({n.pos, n.radius, n.kind});
}

void RootMapDraw::fill_scene() {
    RootCore& r = *root_;
    MapDrawer::Scene& s = scene_;
    // Motion is noted only when the snapshot differs, so refilling the scene on later frames
    // doesn't restart it. The time is in seconds, on the same clock as s.clock below: 2500 ms
    // becomes 2.5.
    if (!s.snap.same(r.snap)) {
        s.snap = r.snap;
        drawer.motion.note_snapshot(double(engine::FrameLoop::instance().msec()) / 1000.0);
    }
    // The HUD's danger scan of this snapshot: one rule for the HUD and the map.
    s.danger = r.map_state.danger_cells;
    s.contact = r.map_state.contact_cells;
    s.view = QSizeF(r.size());
    s.camera = r.camera != nullptr;
    // Without a camera the position and zoom keep their last values, so s.camera has to be checked
    // before they are used.
    if (r.camera) {
        s.camera_pos = r.camera->position;
        s.zoom = r.camera->zoom.x();
    }
    s.hover = r.hover_cell;
    s.anim_t = r.anim_t;
    s.clock = double(engine::FrameLoop::instance().msec()) / 1000.0;
    s.server_now = Kit::server_time();
    s.reduced_flash = r.reduced_flash;
    s.ui_still = Kit::_still_ui();
    s.phone = r.hooks.kit->phone();
    s.background_detail = Kit::background_detail();
    s.background_epoch = Kit::background_epoch;
    s.storm_flash = r.storm_flash;
    // The map darkens under the glass of the HUD's side columns.
    s.shell_dims.clear();
    RootMap* m = r.map();
    // isVisibleTo asks about visibility relative to the root, so a column still counts while the
    // root itself isn't on screen. mapTo then gives its corner in the root's coordinates.
    for (QWidget* col : m->shell->glass_columns())
        if (col && col->isVisibleTo(&r) && col->width() > 0 && col->height() > 0)
            s.shell_dims << QRectF(col->mapTo(&r, QPoint(0, 0)), QSizeF(col->size()));
    s.storm_soon = m->storm._storm_soon();
    const WaypointMarker* goal = m->waypoint.goal_marker.get();
    s.goal_key = goal ? goal->draw_key(engine::now_msec(), r.reduced_flash) : 0;
    s.ghosts = MapDrawer::ghost_cells(m->state.layout);
    QVector<QPoint> route;
    for (const QPoint c : m->_route()) route << c;
    s.route = route;
    s.ship_tex = r.ship_tex;
    s.station_tex = r.station_tex;
    s.clear = r.clear_colour.isValid() ? r.clear_colour : QColor(Pal::VOID);
    // HUD keep-outs from the kit's layout, while the HUD is built.
    const Kit::Rects rects = Kit::layout();
    // Cleared before the check, so old keep-outs don't linger when the HUD isn't built.
    s.marker_keepouts.clear();
    s.label_keepouts.clear();
    if (m->shell->hud_built()) {
        auto add = [&rects](QVector<QRectF>& to, const char* name) {
            const QRectF rect = rects[QLatin1String(name)];
            if (!rect.isEmpty()) to << rect;
        };
        add(s.marker_keepouts, "command");
        add(s.marker_keepouts, "dock");
        add(s.label_keepouts, "capsule");
        add(s.label_keepouts, "top_bar");
    }
    const QRectF centre = rects[QStringLiteral("centre")];
    const QRectF plate = rects[QStringLiteral("plate")];
    const QRectF command = rects[QStringLiteral("command")];
    // Labels get the strip between the plate and the command panel. With a centre from 40 to 700,
    // a plate ending at 90 and a command panel starting at 600, the room starts at 90 and is 510
    // high. If the two overlap, the height stops at 0.
    if (!centre.isEmpty()) {
        const double top = plate.isEmpty() ? centre.top() : plate.bottom();
        const double bottom = command.isEmpty() ? centre.bottom() : command.top();
        s.label_room = QRectF(centre.left(), top, centre.width(), std::max(0.0, bottom - top));
    } else {
        s.label_room = QRectF(QPointF(0, 0), s.view);
    }
}

QString RootMapDraw::sync_back() {
    if (!root_) return {};
    fill_scene();
    drawer.sync(scene_);
    return drawer.back().current_key();
}

void RootMapDraw::prepare() {
    // Nothing to show before the camera is built.
    if (!root_ || !root_->camera) return;
    if (scene_.stars.isEmpty() && !root_->star_field.isEmpty()) mount_stars();
    const qint64 frame = engine::frame_count();
    // damage may already have filled the scene in this frame, and then it is reused. A size change
    // since that fill forces a new one, as the view and HUD rectangles would be out of date.
    if (frame != filled_frame_ || scene_.view != QSizeF(root_->size())) {
        filled_frame_ = frame;
        fill_scene();
    }
    // The map's geometry draws phone faces while the kit is in phone mode (map clicks too).
    if (root_->hex) root_->hex->phone_faces = scene_.phone;
    prepared_ = true;
}

// An empty region means nothing needs repainting, while nullopt asks for the whole map; callers
// must keep the two apart.
std::optional<QRegion> RootMapDraw::damage(const QRegion& hidden) {
    if (!root_ || !root_->camera) return QRegion();
    if (scene_.stars.isEmpty() && !root_->star_field.isEmpty()) mount_stars();
    // Marks the frame as filled, so a prepare in the same frame paints the very scene this damage
    // was worked out from.
    filled_frame_ = engine::frame_count();
    fill_scene();
    const MapDamage::Damage d = drawer.take_damage(scene_, hidden);
    if (d.full) return std::nullopt;
    QRegion out;
    for (const QRect& r : d.rects) out += r;
    return out;
}

void RootMapDraw::draw_back(QPainter& painter) {
    if (!root_ || !root_->camera) return;
    // Painted outside a prepared pass (a grab): the scene as it is now.
    if (!prepared_) prepare();
    drawer.paint_back(painter, scene_);
    back_drawn_ = true;
}

void RootMapDraw::draw_map(QPainter& painter) {
    if (!root_ || !root_->camera) return;
    // draw_back normally ran just before; if not, it runs here so the frame layer has a
    // background. Both flags are then dropped, so the next pass prepares and paints its back
    // again.
    if (!back_drawn_) draw_back(painter);
    back_drawn_ = false;
    prepared_ = false;
    drawer.paint_frame(painter, scene_);
}
