/*
 * Connects the map's view, pointer, camera and helpers to the root node. Mouse events on the map
 * widget pass through an event filter to the pointer, whose callbacks lead to the click handler or
 * the camera rig, while the wheel goes straight to the action runner. Snapshots update the layout,
 * storm and travel, and frame requests repaint the whole view or just the damaged region. No
 * repaint is requested until the camera has been built, and nothing is drawn or prepared before
 * login.
 */
#include "main/map/root_map.h"

#include "workspace/workspace_sheet_stage.h"

#include "engine/paths.h"
#include "engine/picture.h"
#include "art/art.h"
#include "kit/graphics_mode.h"
#include "kit/palette.h"
#include "main/core/root_core.h"

#include "engine/frame_loop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Feeds the map widget's mouse to the pointer and its wheel to the action runner.
class MapMouse : public QObject {
public:
    MapMouse(RootCore& root, RootMap& map) : root_(root), map_(map) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Left unconsumed, a mouse event made from a touch does not also start a press here,
            // so one finger cannot act twice.
            if (skip(e)) return false;
            last_ = e->position();
            // The drag button is read from the bindings at each press and set before press() runs,
            // so a changed binding counts from the next press.
            map_.pointer.drag_button = map_.actions->drag_button();
            // The action is settled now, from the modifiers held at the press. The release passes
            // on only its button, so letting go of Shift in between does not change the action.
            map_.pointer.press(int(e->button()), e->position(),
                               map_.actions->action_of_button(int(e->button()), e->modifiers()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (skip(e)) return false;
            map_.pointer.release(int(e->button()));
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (skip(e)) return false;
            // The pointer gets the movement since the last press or move, not a position. A press
            // also sets last_, so the first move of a drag is measured from where the button went
            // down.
            const QPointF rel = e->position() - last_;
            last_ = e->position();
            map_.pointer.motion(rel);
            // Unlike presses and releases, moves are not consumed and still reach the widget.
            return false;
        }
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            const int dy = e->angleDelta().y();
            if (dy == 0) return false;
            // Qt reports 120 for one notch of a common wheel, so 120 gives 1.0 and a fine 60 gives
            // 0.5. The sign only picks the action, and a purely sideways scroll has already been
            // passed on.
            const double factor = std::abs(dy) / 120.0;
            map_.clicks._run_action(map_.actions->action_of_wheel(dy > 0), false, false, e->position(), factor, true);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Mouse events the platform makes up from touches go to the touch input when it exists.
    bool skip(QMouseEvent* e) const {
        return root_.touch_built && e->source() != Qt::MouseEventNotSynthesized;
    }
    RootCore& root_;
    RootMap& map_;
    QPointF last_;
};

}  // namespace

RootMap::RootMap(RootCore& root)
    : state(root.map_state),
      camera_rig(root),
      clicks(root),
      travel(root),
      storm(root),
      ship_cards(root),
      waypoint(root),
      focus(root),
      root_(root),
      view_(std::make_unique<MapView>(&root, static_cast<MapView::Drawer&>(*this),
                                      MapView::surface_of(GraphicsMode::map_surface()),
                                      [&root](const QString& line) { root._note_local(line); })) {}

RootMap::~RootMap() = default;

// ---------------------------------------------------------------- drawing

QColor RootMap::clear_colour() const {
    return state.clear_colour.isValid() ? state.clear_colour : QColor(Pal::VOID);
}

void RootMap::prepare() {
    if (root_.logged()) root_.hooks.map_draw->prepare();
}

void RootMap::_request_frame() {
    // The map shows once it has a camera; until then the view is its clear colour.
    if (!view_ || !state.camera || view_->covered()) return;
    // The surface is chosen once the player is in: never under the login screen.
    if (root_.logged()) view_->allow_choice();
    // The layer cross-fade moves the whole view.
    const std::optional<QRegion> region =
        travel.fading() ? std::nullopt : root_.hooks.map_draw->damage(view_->overlaid());
    // Without a region, as during a layer fade, the whole view is repainted.
    if (!region) view_->update();
    else view_->update(*region);
}

void RootMap::draw(QPainter& painter) {
    // Before the player is in, the map under the login screen is its clear colour: its
    // cached pictures are made only for a map that shows.
    if (!root_.logged()) return;
    // Painted from back to front: the backdrop, then the layer fade over it, then the map on top
    // of both.
    if (state.map_back) {
        root_.hooks.map_draw->draw_back(painter);
        travel._draw_layer_fade(painter);
    }
    root_.hooks.map_draw->draw_map(painter);
}

// ---------------------------------------------------------------- snapshot, pointer, route

void RootMap::_sync_snapshot() {
    state.layout.sync(root_.snap);
    storm._sync_storm();
    travel._sync_travel();
}

void RootMap::_build_pointer() {
    pointer.clicked = [this](const QString& action, QPointF at) { clicks._on_pointer_click(action, at); };
    pointer.panned = [this](QPointF relative) { camera_rig._on_pointer_pan(relative); };
    // A set mouse_ means an earlier call has already hooked everything up. Connecting again would
    // report each focus change twice.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); gui && !mouse_) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, &root_, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive) focus.notify(RootFocus::Event::APP_FOCUS_GAINED);
            else if (s == Qt::ApplicationSuspended) focus.notify(RootFocus::Event::APP_PAUSED);
            else focus.notify(RootFocus::Event::APP_FOCUS_LOST);
        });
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, &root_, [this](QWindow* w) {
            // The window is null when no window of the application has the focus. That, or another
            // window of the application taking it, counts as the root's window losing focus.
            const bool ours = w && root_.window() && root_.window()->windowHandle() == w;
            focus.notify(ours ? RootFocus::Event::WINDOW_FOCUS_GAINED : RootFocus::Event::WINDOW_FOCUS_LOST);
        });
    }
    if (!mouse_ && view_ && view_->widget()) {
        mouse_ = std::make_unique<MapMouse>(root_, *this);
        view_->widget()->installEventFilter(mouse_.get());
        // Without tracking, Qt sends move events only while a button is held.
        view_->widget()->setMouseTracking(true);
    }
}

bool RootMap::_typing() const {
    if (actions->capturing()) return true;
    QWidget* focus = QApplication::focusWidget();
    // A field of a screen shown scaled has the focus inside its stage.
    if (QWidget* inside = WorkspaceSheetStage::focus_inside(focus)) focus = inside;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return true;
    // For 400 ms after typed_at_ms the answer stays true, even when no field has the focus any
    // more.
    return engine::now_msec() - typed_at_ms < 400;
}

QPointF RootMap::_at_cursor(QPointF at, std::optional<QPointF> cursor) const {
    // isNull() is true for exactly (0, 0), which is also the default of an action's position, so
    // that point means "not given". The fallbacks are then the caller's cursor, the mouse in the
    // view, and last the system cursor, which may lie outside the view.
    if (!at.isNull()) return at;
    if (cursor) return *cursor;
    if (std::optional<QPointF> mouse = root_.hooks.input->mouse_in_view()) return *mouse;
    return QPointF(root_.mapFromGlobal(QCursor::pos()));
}

QList<QPoint> RootMap::_route() {
    const engine::Dict ship = LayerLayout::active_ship(root_.snap);
    const engine::Array path = ship.get_array(QStringLiteral("path"));
    if (!path.isEmpty()) {
        // A path in the snapshot replaces the preview, so the goal is cleared and will not come
        // back once that path runs out.
        clicks.aim = QPoint(-1, -1);
        QList<QPoint> out;
        for (const engine::Var& c : path) {
            // (-1, -1) marks an entry that gives no cell. Such entries are left out and the rest
            // keep their order.
            const QPoint cell = LayerLayout::cell_of(c, QPoint(-1, -1));
            if (cell != QPoint(-1, -1)) out.append(cell);
        }
        return out;
    }
    if (root_.snap.get_bool(QStringLiteral("docked"))) return {};
    // Cells count from 1, so this test also rejects the (-1, -1) that stands for no goal.
    if (clicks.aim.x() > 0 && !ship.empty()) {
        // (8, 8) is the middle of the default box of side 15.
        const QPoint from = LayerLayout::cell_of(ship.value(QStringLiteral("cell")), QPoint(8, 8));
        return state.layout.preview_path(from, clicks.aim, Art::class_of(ship.value(QStringLiteral("class_id")), 0));
    }
    return {};
}

// ---------------------------------------------------------------- pictures and camera

void RootMap::_load_ship() { state.ship_tex = engine::load_picture(QStringLiteral("assets/ship_patrol.png")); }

void RootMap::_load_station() { state.station_tex = engine::load_picture(QStringLiteral("assets/station_haven.png")); }

int RootMap::_box_side() const {
    const engine::Dict& snap = root_.snap;
    qint64 side = snap.get_int(QStringLiteral("size"), 15);
    const engine::Array box = snap.get_dict(QStringLiteral("layout")).get_array(QStringLiteral("box"));
    // The larger of the two sizes wins: a size of 15 with a third box entry of 21 gives 21. A
    // missing or shorter box leaves the size alone, and the clamp keeps the result usable as a
    // grid side.
    if (box.size() >= 3) side = std::max(side, box.at(2).to_int(0));
    return int(std::clamp<qint64>(side, 1, HexGrid::BOX_MAX));
}

double RootMap::_box_fit_zoom() const {
    const int side = _box_side();
    // A temporary grid stands in when this runs before the camera build has made the shared one.
    const QRectF box = state.hex ? state.hex->bounds_rect({1, 1}, {side, side})
                                 : HexGrid().bounds_rect({1, 1}, {side, side});
    const QRectF view = root_.view_rect();
    const double zx = view.width() / std::max(box.width(), 1.0);
    const double zy = view.height() / std::max(box.height(), 1.0);
    // The tighter direction decides, and the factor leaves a margin around the box. A 1200 by 800
    // view on a 1000 by 1000 box gives min(1.2, 0.8) * 0.86 = 0.688.
    return std::min(zx, zy) * 0.86;
}

double RootMap::_phone_tap_zoom() const {
    // The distance between opposite flat sides of a hexagon with radius HEX_R, reduced by the
    // inset. Dividing TAP_PX by it gives the zoom at which a cell's face is that many pixels
    // across, within the zoom limits.
    const double face = std::sqrt(3.0) * HexGrid::HEX_R * HexGrid::FACE_INSET;
    return std::clamp(RootCore::TAP_PX / face, RootCore::ZOOM_MIN, RootCore::ZOOM_MAX);
}

double RootMap::_phone_zoom_to(double z, bool to_phone) {
    if (to_phone) {
        const double near =
            std::clamp(std::max(z * RootCore::PHONE_MAP_ZOOM, _phone_tap_zoom()), RootCore::ZOOM_MIN, RootCore::ZOOM_MAX);
        // The ratio is taken after clamping, so it is the change really made and the way back can
        // undo it. Going from 0.5 to 1.0 stores 2, and a later phone zoom of 1.4 returns to 0.7.
        // The small floor prevents a division by zero.
        state.camera_phone_mult = near / std::max(z, 0.0001);
        return near;
    }
    return std::clamp(z / std::max(state.camera_phone_mult, 0.0001), RootCore::ZOOM_MIN, RootCore::ZOOM_MAX);
}

void RootMap::_build_camera() {
    // May run again: the grid, camera and backdrop are kept, while the position, zoom and stars
    // are set anew.
    if (!state.hex) state.hex = std::make_unique<HexGrid>();
    if (!state.camera) state.camera = new MapCamera(&root_);
    const int side = _box_side();
    // Side 15 gives cell 8, the exact middle. An even side has no middle cell, so 16 also gives 8.
    const int mid = (side + 1) / 2;
    state.camera->position = state.hex->center({mid, mid}) + QPointF(0.0, 24.0);
    double z = _box_fit_zoom();
    state.camera_phone = root_.hooks.kit->phone();
    if (state.camera_phone) z = _phone_zoom_to(z, true);
    state.camera->zoom = QPointF(z, z);
    // The star lists are filled before mount_stars() is called below.
    _build_stars();
    if (!state.map_back) {
        state.map_back = new MapBackdrop(&root_);
        root_.hooks.map_draw->mount_stars();
    }
}

void RootMap::_build_stars() {
    if (!state.hex) state.hex = std::make_unique<HexGrid>();
    // The fixed seed gives the same sky on each rebuild. All values come from this one generator
    // in sequence, so adding, removing or reordering a draw changes everything after it, and a
    // different star count also moves the nebulae.
    std::mt19937 rng(RootCore::STAR_SEED);
    const QRectF area =
        state.hex->bounds().adjusted(-RootCore::STAR_MARGIN, -RootCore::STAR_MARGIN, RootCore::STAR_MARGIN, RootCore::STAR_MARGIN);
    std::uniform_real_distribution<double> ux(area.left(), area.right());
    std::uniform_real_distribution<double> uy(area.top(), area.bottom());
    std::uniform_int_distribution<int> tier_of(0, 9);
    std::uniform_real_distribution<double> phase_of(0.0, 2.0 * M_PI);
    std::uniform_real_distribution<double> rate_of(0.6, 2.2);
    // Cleared first, or a rebuild would add a second sky to the old one.
    state.star_field.clear();
    state.stars.clear();
    state.nebula.clear();
    state.star_field.reserve(RootCore::STAR_COUNT);
    state.stars.reserve(RootCore::STAR_COUNT);
    for (int i = 0; i < RootCore::STAR_COUNT; ++i) {
        const double x = ux(rng);
        const double y = uy(rng);
        const int tier = tier_of(rng);
        const double phase = phase_of(rng);
        const double rate = rate_of(rng);
        double radius = 0.7, bright = 0.25;
        // Of the ten equally likely tiers, 9 gives the largest and brightest stars, 6 to 8 the
        // middle ones, and 0 to 5 keep the small, dim defaults: about 10, 30 and 60 percent.
        if (tier == 9) {
            radius = 1.7;
            bright = 0.8;
        } else if (tier >= 6) {
            radius = 1.1;
            bright = 0.45;
        }
        state.star_field.append(MapState::Star{QPointF(x, y), radius, phase, rate, bright});
        // Appended together with star_field, so the same index means the same star in both lists.
        state.stars.append(QPointF(x, y));
    }
    std::uniform_real_distribution<double> blob_r(160.0, 340.0);
    std::uniform_int_distribution<int> kind_of(0, 1);
    for (int i = 0; i < RootCore::NEBULA_COUNT; ++i) {
        const double x = ux(rng);
        const double y = uy(rng);
        const double radius = blob_r(rng);
        const int kind = kind_of(rng);
        state.nebula.append(MapState::Nebula{QPointF(x, y), radius, kind});
    }
}
