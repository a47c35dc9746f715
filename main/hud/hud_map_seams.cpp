/*
 * Translates between the map's two interfaces and the HUD. HudMapShell answers questions about
 * layout and open panels from live HUD state, and HudMapOrders forwards map input to the HUD, the
 * fleets part or the server send. Neither keeps state beyond its Hud reference, so the HUD must
 * outlive both. Fleet calls are skipped while the fleets part or its command bar is absent.
 */
#include "main/hud/hud_map_seams.h"

#include "fleets/command_bar.h"
#include "hud/ship_choice.h"
#include "login/landing.h"
#include "kit/kit_panel.h"
#include "main/fleets/fleet_hud.h"
#include "main/hud/hud.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

using engine::Array;
using engine::Dict;
using engine::Var;

// ---------------------------------------------------------------- shell

QList<QWidget*> HudMapShell::glass_columns() {
    QList<QWidget*> cols;
    for (KitPanel* col : hud_.shell().shell_cols) cols << col;
    return cols;
}

MapShell::Rects HudMapShell::rects(const QRectF& view) {
    const Kit::Rects r = Kit::layout(view);
    Rects out;
    out.view = r.view;
    out.centre = r["centre"];
    out.capsule = r["capsule"];
    out.command = r["command"];
    out.dock = r["dock_top"];
    // Bar and spool are filled in only while visible; otherwise their rectangles stay empty and
    // the map has nothing to avoid there.
    if (hud_.strips().command_bar && hud_.strips().command_bar->isVisible()) out.bar = QRectF(hud_.strips().command_bar->geometry());
    if (QWidget* spool = hud_.sheets().jump_spool; spool && spool->isVisible()) out.spool = QRectF(spool->geometry());
    out.safe = r.has(QStringLiteral("centre")) ? r["centre"] : r.view;
    out.phone = r.phone;
    // An empty centre becomes the whole view, so callers get an area they can use.
    if (out.centre.isEmpty()) out.centre = out.view;
    return out;
}

bool HudMapShell::login_showing() { return hud_.landing() && hud_.landing()->isVisible(); }
bool HudMapShell::centre_open() { return hud_.screens().centre_open(); }
bool HudMapShell::drawer_open() { return !hud_.drawer_open().isEmpty(); }
bool HudMapShell::chat_open() { return hud_.chat().is_open(); }
void HudMapShell::go_back() { hud_._go_back(); }

QRectF HudMapShell::back_swipe_sheet()
{
    // An empty rectangle means there is no sheet to swipe: the history cannot move, a drawer is
    // open, or the player is typing.
    if (!hud_.screens().history_moves() || !hud_.drawer_open().isEmpty() || hud_.root().map()->_typing()) return {};
    return hud_.screens().front_sheet();
}
void HudMapShell::escape_step() { hud_._escape_step(false); }
// Takes the longer of the two times, so a short request cannot cut a running one. With 3 seconds
// left, asking for 1.5 keeps 3 and asking for 5 gives 5.
void HudMapShell::raise_command(double seconds) { hud_.strips().command_left = std::max(hud_.strips().command_left, seconds); }

// ---------------------------------------------------------------- orders

void HudMapOrders::select_index(int index) { hud_._select_index(index); }

void HudMapOrders::wing_key(int number, bool shift, bool ctrl) {
    if (hud_.fleets) hud_.fleets->on_wing_key(number, shift, ctrl);
}

void HudMapOrders::cycle_wing(bool back) { hud_._cycle_wing(back ? -1 : 1); }

void HudMapOrders::run_power(const QString& action) { hud_._run_power_key(action); }

void HudMapOrders::run_canopy() { hud_._run_power_key(QStringLiteral("canopy")); }

void HudMapOrders::arm_gather() {
    if (hud_.fleets && hud_.fleets->bar()) hud_.fleets->bar()->arm_gather();
}

void HudMapOrders::set_armed(const QString& kind) {
    if (hud_.fleets && hud_.fleets->bar()) hud_.fleets->bar()->set_armed(kind);
}

void HudMapOrders::context_order(RootCore& root, QPoint cell) {
    // The rules may find no order for this cell, and then the click does nothing.
    const auto order = ShipChoice::context_order(root.snap, cell.x(), cell.y());
    if (!order) return;
    // A focus order wins over a move: it goes to the fleets part and returns, so one click never
    // sends both. The move is sent only when focus is empty.
    if (!order->focus.isEmpty()) {
        if (hud_.fleets) hud_.fleets->focus_order(order->focus);
        return;
    }
    root._send(order->move);
}

void HudMapOrders::open_screen(const QString& id, const Dict& params) { hud_.screens().open(id, params); }

void HudMapOrders::toggle_tac_map() { hud_._toggle_tac_map(); }
