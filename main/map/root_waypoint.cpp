/*
 * Passes the quest goal to its marker and works out where and whether the marker may show. Setting
 * a goal places it at once through _tick_waypoint, which hands the marker a fresh place with the
 * hide state, the world-to-screen transform, the free area and the distance. The free area comes
 * from the shell's HUD rectangles. Most methods do nothing without a marker, so _build_waypoint
 * has to come before set_waypoint for a goal to be kept.
 */
#include "main/map/root_waypoint.h"

#include "main/map/map_shell.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/layer_layout.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// Takes ownership, and a marker already held is destroyed. The marker is also the connection's
// context, so the connection ends with it and the captured this isn't called for a marker that is
// gone.
void RootWaypoint::_build_waypoint(std::unique_ptr<WaypointMarker> marker) {
    goal_marker = std::move(marker);
    if (goal_marker) QObject::connect(goal_marker.get(), &WaypointMarker::centre_asked, goal_marker.get(), [this] { centre_on_goal(); });
}

void RootWaypoint::set_waypoint(const QString& layer, QPoint cell, const QString& label, const QString& source,
                                const Dict& extra) {
    if (!goal_marker) return;
    // Starts as a copy of extra; the layer, cell and label arguments are inserted after it.
    Dict goal = extra;
    goal.insert(QStringLiteral("layer"), layer);
    goal.insert(QStringLiteral("cell"), Var(Array{Var(cell.x()), Var(cell.y())}));
    goal.insert(QStringLiteral("label"), label);
    goal_marker->set_goal(goal, source);
    _tick_waypoint();
}

void RootWaypoint::clear_waypoint(const QString& source) {
    if (goal_marker) goal_marker->clear(source);
}

void RootWaypoint::centre_on_goal() {
    if (!goal_marker || goal_marker->goal().empty()) {
        root_._note_error(QStringLiteral("No quest goal to center on."));
        return;
    }
    // The camera can glide only to a cell on the current layer. For a goal elsewhere the player
    // gets the goal's own text, or a stock line if it has none.
    if (goal_marker->here(root_.snap.get_text(QStringLiteral("layer")))) {
        const HexGrid& hex = root_.map()->state.layout.hex();
        root_.map()->camera_rig._glide_camera(hex.center(goal_marker->spot()));
        return;
    }
    const QString text = goal_marker->goal().text;
    root_._note_local(text.isEmpty() ? QStringLiteral("The quest goal is in another region.") : text);
}

// The order of the tests decides which reason is reported when several hold. The empty snapshot
// comes first because later tests read fields from it.
QString RootWaypoint::_waypoint_hide_reason() const {
    const Dict& snap = root_.snap;
    MapShell& shell = *root_.map()->shell;
    if (snap.empty()) return QStringLiteral("snapshot");
    if (snap.get_bool(QStringLiteral("docked"))) return QStringLiteral("docked");
    if (snap.get_bool(QStringLiteral("sandbox"))) return QStringLiteral("sandbox");
    if (!engine::settings().get(GOAL_CHIP)) return QStringLiteral("goal_chip");
    if (snap.get_text(QStringLiteral("layer")) == QLatin1String("tutorial")) return QStringLiteral("tutorial");
    if (shell.login_showing()) return QStringLiteral("login");
    if (shell.centre_open()) return QStringLiteral("sheet");
    if (shell.drawer_open()) return QStringLiteral("drawer");
    // Open chat hides the waypoint in the phone layout only.
    if (shell.rects(root_.view_rect()).phone && shell.chat_open()) return QStringLiteral("chat");
    return {};
}

QRectF RootWaypoint::_waypoint_open_rect() const {
    MapShell& shell = *root_.map()->shell;
    const MapShell::Rects r = shell.rects(root_.view_rect());
    // The room starts 8 pixels below the capsule, or below the phone's tabs if they reach lower,
    // and ends 8 above the command panel or the bar, whichever is higher. A command top of 700 and
    // a bar top of 660 give a bottom of 652.
    double top = r.capsule.bottom();
    if (r.phone && !r.tabs.isEmpty()) top = std::max(top, r.tabs.bottom());
    top += 8;
    double bottom = r.command.top();
    if (!r.bar.isEmpty()) bottom = std::min(bottom, r.bar.top());
    bottom -= 8;
    double left = r.centre.left() + 8;
    double right = r.centre.right() - 8;
    const QRectF strip = shell.touch_strip();
    // Once the strip has its phone seat, the room must also clear the dock and stay inside the
    // safe area.
    if (r.phone && shell.strip_seat_applied()) {
        bottom = std::min(bottom, r.dock.top() - 8);
        top = std::max(top, r.safe.top());
        bottom = std::min(bottom, r.safe.bottom());
        left = std::max(left, r.safe.left());
        right = std::min(right, r.safe.right());
        if (!strip.isEmpty()) {
            // The room is cut on the strip's side.
            if (strip.center().x() < (left + right) / 2)
                left = std::max(left, strip.right() + 8);
            else
                right = std::min(right, strip.left() - 8);
        }
    } else if (!strip.isEmpty()) {
        left = strip.right() + 8;
    }
    // Crossed edges give a width or height of 0, not a negative size.
    return QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

void RootWaypoint::_tick_waypoint() {
    if (!goal_marker || !root_.camera) return;
    WaypointMarker::Place place;
    if (goal_marker->goal().empty()) {
        // An empty goal still syncs, with a default place, so the marker isn't left with its last
        // position.
        goal_marker->sync(place);
        return;
    }
    RootCamera& cam = root_.map()->camera_rig;
    const HexGrid& hex = root_.map()->state.layout.hex();
    place.layer = root_.snap.get_text(QStringLiteral("layer"));
    place.hidden = _waypoint_hidden();
    // Chosen so the camera's position lands on the view's centre. With a centre of (400, 300), a
    // camera at (100, 50) and zoom 2 the offset is (200, 200), and (100, 50) maps to 100 * 2 + 200
    // = 400 and 50 * 2 + 200 = 300.
    const QPointF offset = root_.view_rect().center() - cam.position() * cam.zoom();
    place.to_screen = QTransform(cam.zoom(), 0, 0, cam.zoom(), offset.x(), offset.y());
    const QPoint spot = goal_marker->spot();
    place.world = hex.center(spot);
    place.open = _waypoint_open_rect();
    const Dict ship = LayerLayout::active_ship(root_.snap);
    // The distance counts from the active ship or, without one, from the cell under the camera.
    const QPoint from = ship.empty() ? hex.cell_at(cam.position())
                                     : LayerLayout::cell_of(ship.value(QStringLiteral("cell")), QPoint(8, 8));
    place.distance = HexGrid::distance(from, spot);
    place.phone = root_.hooks.kit->phone();
    goal_marker->sync(place);
}

void RootWaypoint::_on_touch_hold(QPointF at) {
    MapShell& shell = *root_.map()->shell;
    // The marker is tested first, so a hold on it shows its tip and gives no order to the cell
    // beneath.
    if (goal_marker && goal_marker->hit(at)) {
        shell.touch_tip(at, goal_marker->tip_text());
        return;
    }
    shell.touch_ring(at);
    root_.map()->clicks._run_action(QStringLiteral("context_order"), false, false, at);
}
