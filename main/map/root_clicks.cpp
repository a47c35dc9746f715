/*
 * Turns action names from clicks, keys and the touch strip into requests to the server, calls on
 * the HUD's orders or camera moves. _run_action picks the branch by name, and the two map actions
 * go on to _map_click, which turns the screen point into a cell and decides which order it means.
 * The armed call and the armed attack are state held between clicks: the next click that gets as
 * far as their check uses them up.
 */
#include "main/map/root_clicks.h"

#include "main/map/map_orders.h"
#include "main/map/map_shell.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/layer_layout.h"

#include <QGuiApplication>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Var cell_var(QPoint c) { return Var(Array{Var(c.x()), Var(c.y())}); }

// Actions that send one request with no fields.
const QHash<QString, QString>& plain_ops() {
    // The action's name and the request's can differ: "grapple" sends "snare".
    static const QHash<QString, QString> ops{
        {"reinforce", "reinforce"}, {"grapple", "snare"}, {"cut_free", "cut_free"}, {"jam", "jam"}};
    return ops;
}

// Actions that send a fleet order of a kind.
const QHash<QString, QString>& order_kinds() {
    static const QHash<QString, QString> kinds{{"follow", "follow"}, {"stand", "hold"}, {"retreat", "retreat"}};
    return kinds;
}

const QSet<QString>& dock_powers() {
    static const QSet<QString> powers{"harden", "recharge", "burn", "mark", "spoof", "paint", "drain", "drag"};
    return powers;
}

}  // namespace

void MapOrders::context_order(RootCore& root, QPoint cell) {
    Dict op{{"op", "move"}, {"goal", cell_var(cell)}};
    root.map()->clicks.aim = cell;
    root._send(op);
}

bool RootClicks::_shift_held() const {
    // The modifiers are queried from the system at this moment, not taken from the last event; the
    // touch Queue toggle counts as Shift.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) || root_.map()->orders->queue_toggle();
}

void RootClicks::_on_pointer_click(const QString& action, QPointF at) {
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    _run_action(action, _shift_held(), ctrl, at);
}

void RootClicks::_run_action(const QString& action, bool shift, bool ctrl, QPointF at, double factor, bool wheel) {
    MapOrders& orders = *root_.map()->orders;
    // "ship_next" shares the prefix but has no number, so it is left for its own branch below.
    if (action.startsWith(QLatin1String("ship_")) && action != QLatin1String("ship_next")) {
        bool ok = false;
        const int n = action.mid(5).toInt(&ok);
        // Names count from 1 and indices from 0: "ship_3" selects index 2. A suffix that is not a
        // number does nothing.
        if (ok) orders.select_index(n - 1);
        return;
    }
    if (action.startsWith(QLatin1String("wing_"))) {
        bool ok = false;
        // "wing_main" stands for wing key 5; the others carry their number, so "wing_2" gives 2.
        const int n = action == QLatin1String("wing_main") ? 5 : action.mid(5).toInt(&ok);
        if (ok || action == QLatin1String("wing_main")) orders.wing_key(n, shift, ctrl);
        return;
    }
    if (action == QLatin1String("move") || action == QLatin1String("context_order")) {
        _map_click(action, at);
    } else if (action == QLatin1String("ship_next")) {
        orders.cycle_wing(shift);
    } else if (const auto op = plain_ops().constFind(action); op != plain_ops().constEnd()) {
        root_._send(Dict{{"op", op.value()}});
    } else if (action == QLatin1String("siege")) {
        // The request goes out only when the active ship's row is marked as a dreadnought.
        if (LayerLayout::active_ship(root_.snap).get_bool(QStringLiteral("dreadnought")))
            root_._send(Dict{{"op", "siege"}});
    } else if (dock_powers().contains(action)) {
        orders.run_power(action);
    } else if (action == QLatin1String("canopy")) {
        orders.run_canopy();
    } else if (const auto kind = order_kinds().constFind(action); kind != order_kinds().constEnd()) {
        Dict op{{"op", "order"}, {"kind", kind.value()}};
        root_._send(op);
    } else if (action == QLatin1String("regroup")) {
        orders.arm_gather();
    } else if (action == QLatin1String("center")) {
        const Dict ship = LayerLayout::active_ship(root_.snap);
        // With no active ship the camera stays put. A ship row without a readable cell falls back
        // to (8, 8).
        if (!ship.empty()) {
            RootCamera& cam = root_.map()->camera_rig;
            cam._glide_camera(cam._fleet_focus_at(LayerLayout::cell_of(ship.value(QStringLiteral("cell")), {8, 8})));
        }
    } else if (action == QLatin1String("goal")) {
        root_.map()->waypoint.centre_on_goal();
    } else if (action == QLatin1String("zoom_in") || action == QLatin1String("zoom_out")) {
        root_.map()->camera_rig._zoom_step(action == QLatin1String("zoom_in"), at, factor, wheel);
    } else if (action == QLatin1String("help")) {
        orders.open_screen(QStringLiteral("help"), Dict{{"fallback", ""}});
    } else if (action == QLatin1String("passives")) {
        orders.open_screen(QStringLiteral("skills"), Dict{{"toggle", true}});
    } else if (action == QLatin1String("tac_map")) {
        orders.toggle_tac_map();
    }
}

void RootClicks::_on_touch_strip(const QString& id) {
    MapShell& shell = *root_.map()->shell;
    // Cancel is a step of the shell, not an action, so it never reaches _run_action.
    if (id == QLatin1String("cancel")) {
        shell.escape_step();
        return;
    }
    // The command bar is raised for 3 seconds before the gather order is armed.
    if (id == QLatin1String("regroup")) shell.raise_command(3.0);
    _run_action(id);
}

bool RootClicks::_touch_strip_wanted() const {
    MapShell& shell = *root_.map()->shell;
    return !root_.snap.get_bool(QStringLiteral("docked")) && !shell.centre_open() && !shell.login_showing();
}

bool RootClicks::tap_again_cancels(QPoint cell) const {
    const Dict ship = LayerLayout::active_ship(root_.snap);
    // True only while the ship's phase is "cancel" and its path ends on this cell: with a path
    // ending in [5, 6], a tap on (5, 6) cancels and one on (5, 7) does not.
    if (ship.get_text(QStringLiteral("phase")) != QLatin1String("cancel")) return false;
    const Array path = ship.get_array(QStringLiteral("path"));
    if (path.isEmpty()) return false;
    const Var& last = path.last();
    if (!last.is_array() || last.array().size() != 2) return false;
    return LayerLayout::cell_of(last, QPoint(-1, -1)) == cell;
}

void RootClicks::_map_click(const QString& action, QPointF at, std::optional<QPointF> cursor) {
    RootMap& map = *root_.map();
    MapOrders& orders = *map.orders;
    const bool move = action == QLatin1String("move");
    // A docked ship takes no map orders, so whatever was armed is dropped with its label instead
    // of waiting for the undocking. The message is left out once the touch input is built.
    if (root_.snap.get_bool(QStringLiteral("docked"))) {
        arm_attack = false;
        orders.set_armed(QString());
        call_armed.clear();
        if (!root_.touch_built) root_._note_error(QStringLiteral("Undock before you move."));
        return;
    }
    const QPointF screen = map._at_cursor(at, cursor);
    // The root's live grid is preferred; the layout's grid stands in when there is none.
    QPoint cell = map.state.hex ? map.state.hex->cell_at(map.camera_rig._world_at(screen))
                                : map.state.layout.hex().cell_at(map.camera_rig._world_at(screen));
    const WaypointMarker* marker = map.waypoint.goal_marker.get();
    // The goal marker takes part only in move taps with touch input built. A hit on it skips the
    // ghost check, so a ghost drawn there can't swallow the tap.
    const bool on_goal = move && root_.touch_built && marker && marker->hit(screen);
    if (!on_goal) {
        if (const LayerLayout::Ghost* ghost = map.state.layout.drawn_ghost_at(cell)) {
            const Array to_cell = ghost->edge.get_array(QStringLiteral("to_cell"));
            // A ghost starts a move into the layer its edge leads to, but only with nothing armed
            // and a destination cell of two numbers. For a to_cell of [4, 7] the goal is [4, 7] in
            // that layer.
            if (move && call_armed.isEmpty() && !arm_attack && to_cell.size() >= 2 && to_cell.at(0).is_number() &&
                to_cell.at(1).is_number()) {
                Dict op{{"op", "move"},
                        {"goal", Var(Array{Var(to_cell.at(0).to_int()), Var(to_cell.at(1).to_int())})},
                        {"layer", ghost->edge.value(QStringLiteral("to"))}};
                root_._send(op);
            }
            // Any other click on a ghost ends here without an order, and what was armed stays
            // armed.
            return;
        }
    }
    // Clicks off the grid and on debris return before the armed checks, so a missed click does not
    // use up an armed order.
    if (!HexGrid::on_grid(cell)) return;
    if (map.state.layout.cell_kind(cell) == LayerLayout::DEBRIS) {
        root_._note_error(QStringLiteral("That hex is debris, an impassable wall. No order sent."));
        return;
    }
    // The marker can be hit from outside its own cell, so the order takes the marker's cell, not
    // the one under the finger.
    if (on_goal) cell = marker->spot();
    // Context orders come before the armed checks and leave an armed call or attack waiting.
    if (action == QLatin1String("context_order")) {
        orders.context_order(root_, cell);
        return;
    }
    if (!call_armed.isEmpty()) {
        // The request must be built before call_armed is cleared, since it carries that text as
        // its kind. A call goes ahead of an armed attack, which then stays armed.
        Dict op{{"op", "call"}, {"kind", call_armed}, {"cell", cell_var(cell)}};
        call_armed.clear();
        root_._send(op);
        return;
    }
    if (arm_attack) {
        // The attack serves one click: the flag and the command bar's label are cleared together
        // so that they agree.
        arm_attack = false;
        orders.set_armed(QString());
        Dict op{{"op", "order"}, {"kind", "attack_move"}, {"cell", cell_var(cell)}};
        root_._send(op);
        return;
    }
    // Tested after the armed orders, so an armed order on the route's last cell is sent there and
    // does not cancel the route.
    if (move && tap_again_cancels(cell)) {
        root_._send(Dict{{"op", "cancel"}});
        return;
    }
    // Only a plain move records its cell as the aim here; the ghost, call, attack and cancel
    // branches have returned by now.
    aim = cell;
    Dict op{{"op", "move"}, {"goal", cell_var(cell)}};
    root_._send(op);
}
