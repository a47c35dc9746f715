// Hud: the hangar and its hand-off, the HUD entrance after the login, the fleet-column corner
// and the clocks.
#include "main/hud/hud.h"

#include "hud/dock_bar.h"
#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "hud/fleet_corner.h"
#include "hangar/hangar_view.h"
#include "hud/hangar_handoff.h"
#include "hud/hud_tac.h"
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
    dock_.hangar = new HangarView(layer);
    dock_.hangar->lower();
    Kit::place(dock_.hangar, QStringLiteral("centre"));
    dock_.hangar->hide();
    dock_.hangar->undock_asked = [this] { _on_undock(); };
    dock_.hangar->switch_ship_asked = [this](int step) { _cycle_ship(step); };
    dock_.hangar->open_fleet_asked = [this] { screens().open(QStringLiteral("fleets"), {}, nullptr); };
    dock_.hangar->service_asked = [this](const QString& key) { _on_hangar_service(key); };
    dock_.dock_camera = std::make_unique<HudDockCamera>(root_);
    dock_.handoff = std::make_unique<HangarHandoff>(dock_.hangar, *dock_.dock_camera);
    dock_.handoff->docked_workspace = [this](bool on) { _set_docked_workspace(on); };
}

bool Hud::_motion_reduced() const { return Kit::reduce_motion || root_.reduced_flash; }

void Hud::_sync_hangar()
{
    if (!dock_.handoff) return;
    HangarHandoff::State st;
    st.snap = root_.snap;
    st.active = _active_ship();
    st.centre_open = screens().centre_open();
    st.dock_hidden = sheets_.trace_panel && sheets_.trace_panel->hides_dock();
    st.still = _motion_reduced() || Kit::_still_ui();
    st.view = rects().view;
    // The board card's status comes from the quest sheet.
    if (dock_.hangar) dock_.hangar->board_status = quests_.quest_panel ? quests_.quest_panel->board_status() : QStringList();
    dock_.handoff->sync(st);
}

void Hud::_tick_dock_zoom(double delta)
{
    if (dock_.dock_camera) dock_.dock_camera->tick(delta);
}

void Hud::_build_corner(QWidget* layer)
{
    dock_.corner = std::make_unique<FleetCorner>();
    dock_.corner->build(layer);
    if (dock_.corner->avatar_picker) dock_.corner->avatar_picker->sender = [this](const Dict& op) { return root_._send(op); };
    dock_.corner->guest_pressed = [this] {
        if (Session* s = root_.session()) s->_open_guest_save();
    };
    shell_.hint_targets.insert(QStringLiteral("hold"), dock_.corner->hold_box);
}

void Hud::_sync_corner()
{
    if (!dock_.corner) return;
    const QString cell = cell_text(_active_ship().value(QStringLiteral("cell")));
    if (!cell.isEmpty()) dock_.corner->shell_sector = cell;
    dock_.corner->sync(root_.snap);
    // The guest chip shows exactly while the pilot is a guest; the corner is laid out again.
    const bool guest = root_.snap.value(QStringLiteral("guest")).is_dict();
    if (dock_.corner->guest_chip && dock_.corner->guest_chip->isHidden() == guest) {
        dock_.corner->guest_chip->setVisible(guest);
        _dock_fit();
    }
}

void Hud::sync_clock()
{
    if (dock_.corner) dock_.corner->sync_clock(QDateTime::currentDateTime());
    // Once a second the countdowns move on the server clock, snapshot or not: the place text
    // (transit, berthing, gathering), the banners and their chips, and the Titan panel.
    if (!root_.logged() || !caps_.cap) return;
    const Dict& s = root_.snap;
    const bool place_counts = !s.get_text(QStringLiteral("transit_dest")).isEmpty() || s.contains(QStringLiteral("dock_at")) ||
                              !s.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("muster")).empty();
    if (place_counts) _sync_place();
    _sync_titan();
    _sync_banner();
}

void Hud::_form_hud(const QPixmap& frame, const QRectF& rect)
{
    const bool still = Kit::_still_ui();
    const Dict& s = root_.snap;
    const Dict active = _active_ship();
    const bool docked = s.get_bool(QStringLiteral("docked"));
    // The camera goes to the active ship: a jump under the still interface, else a glide.
    if (dock_.dock_camera && dock_.dock_camera->exists() && !active.empty() && !docked &&
        root_.view_wing.isEmpty()) {
        const QPoint cell = HangarHandoff::ship_cell(active);
        if (still && root_.hex) root_.camera->position = root_.hex->center(cell);
        else dock_.dock_camera->glide_to(cell);
    }
    // The login screen fades as a still picture, with reduced motion too.
    if (!frame.isNull() && (!still || _motion_reduced())) HudEntrance::login_ghost(frame, rect);
    if (still || !shell_.hud_layer) return;
    const Kit::Rects& r = rects();
    HudEntrance::Leave leave;
    leave.hangar = dock_.hangar;
    if (DockBar* bar = dock_bar()) leave.powers = {bar->tray(), bar->row()};
    for (QWidget* d : shell_.drawers) leave.layers << d;
    // The powers come in with the HUD unless a docked hangar's own dock row stands for them.
    const bool hangar_row = docked && dock_.hangar && dock_.hangar->has_dock_row();
    leave.powers_too = !hangar_row && !(leave.powers.size() == 2 && VisualFade::running(leave.powers.first()));
    HudEntrance::form(shell_.hud_layer, r.view, r["fleet_col"], r["contact_col"], leave);
}
