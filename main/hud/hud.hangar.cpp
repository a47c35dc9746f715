// Hud: the hangar and its hand-off, the HUD entrance after the login, the fleet-column corner
// and the clocks.
#include "main/hud/hud.h"

#include "hud/dock_bar.h"
#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "hud/fleet_corner.h"
#include "hud/hangar_handoff.h"
#include "hud/hud_entrance.h"
#include "hud/hud_layer.h"
#include "hud/visual_fade.h"
#include "main/hud/hud_dock_camera.h"
#include "main/core/map_camera.h"
#include "main/core/root_core.h"
#include "main/session/session.h"
#include "art/avatar_picker.h"
#include "map/hex_grid.h"

#include <QDateTime>

using engine::Dict;

void Hud::_build_hangar(QWidget* layer)
{
    hangar = new HangarView(layer);
    hangar->lower();
    Kit::place(hangar, QStringLiteral("centre"));
    hangar->hide();
    hangar->undock_asked = [this] { _on_undock(); };
    hangar->switch_ship_asked = [this](int step) { _cycle_ship(step); };
    hangar->open_fleet_asked = [this] { screens().open(QStringLiteral("fleets"), {}, nullptr); };
    hangar->service_asked = [this](const QString& key) { _on_hangar_service(key); };
    dock_camera = std::make_unique<HudDockCamera>(root_);
    handoff = std::make_unique<HangarHandoff>(hangar, *dock_camera);
    handoff->docked_workspace = [this](bool on) { _set_docked_workspace(on); };
}

bool Hud::_motion_reduced() const { return Kit::reduce_motion || root_.reduced_flash; }

void Hud::_sync_hangar()
{
    if (!handoff) return;
    HangarHandoff::State st;
    st.snap = root_.snap;
    st.active = _active_ship();
    st.centre_open = screens().centre_open();
    st.still = _motion_reduced() || Kit::_still_ui();
    st.view = rects().view;
    handoff->sync(st);
}

void Hud::_tick_dock_zoom(double delta)
{
    if (dock_camera) dock_camera->tick(delta);
}

void Hud::_build_corner(QWidget* layer)
{
    corner = std::make_unique<FleetCorner>();
    corner->build(layer);
    if (corner->avatar_picker) corner->avatar_picker->sender = [this](const Dict& op) { return root_._send(op); };
    corner->guest_pressed = [this] {
        if (Session* s = root_.session()) s->_open_guest_save();
    };
    hint_targets.insert(QStringLiteral("hold"), corner->hold_box);
}

void Hud::_sync_corner()
{
    if (!corner) return;
    const QString cell = cell_text(_active_ship().value(QStringLiteral("cell")));
    if (!cell.isEmpty()) corner->shell_sector = cell;
    corner->sync(root_.snap);
    // The guest chip shows exactly while the pilot is a guest; the corner is laid out again.
    const bool guest = root_.snap.value(QStringLiteral("guest")).is_dict();
    if (corner->guest_chip && corner->guest_chip->isHidden() == guest) {
        corner->guest_chip->setVisible(guest);
        _dock_fit();
    }
}

void Hud::sync_clock()
{
    if (corner) corner->sync_clock(QDateTime::currentDateTime());
}

void Hud::_form_hud(const QPixmap& frame, const QRectF& rect)
{
    const bool still = Kit::_still_ui();
    const Dict& s = root_.snap;
    const Dict active = _active_ship();
    const bool docked = s.get_bool(QStringLiteral("docked"));
    // The camera goes to the active ship: a jump under the still interface, else a glide.
    if (dock_camera && dock_camera->exists() && !active.empty() && !docked &&
        s.get_text(QStringLiteral("view_wing")).isEmpty()) {
        const QPoint cell = HangarHandoff::ship_cell(active);
        if (still && root_.hex) root_.camera->position = root_.hex->center(cell);
        else dock_camera->glide_to(cell);
    }
    // The login screen fades as a still picture, with reduced motion too.
    if (!frame.isNull() && (!still || _motion_reduced())) HudEntrance::login_ghost(frame, rect);
    if (still || !hud_layer) return;
    const Kit::Rects& r = rects();
    HudEntrance::Leave leave;
    leave.hangar = hangar;
    if (DockBar* bar = dock_bar()) leave.powers = {bar->tray(), bar->row()};
    for (QWidget* d : drawers) leave.layers << d;
    leave.powers_too = !docked && !(leave.powers.size() == 2 && VisualFade::running(leave.powers.first()));
    HudEntrance::form(hud_layer, r.view, r["fleet_col"], r["contact_col"], leave);
}
