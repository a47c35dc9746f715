// Hud: the dock bar on the HUD layer, its presses and the root node's handlers of powers,
// services and travel, and feeding it the snapshot and the cooldown tick.
#include "main/hud/hud.h"

#include "art/avatar_view.h"
#include "hud/dock_bar.h"
#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "hud/drawer_mode.h"
#include "hud/fleet_corner.h"
#include "hud/hangar_handoff.h"
#include "hud/hud_layer.h"
#include "kit/tip_label.h"
#include "login/landing.h"
#include "hud/power_rules.h"
#include "main/hud/dock_bar_seam.h"
#include "main/hud/hud_dock_camera.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <QEvent>

using engine::Array;
using engine::Dict;
using engine::Var;

// Ties the Hud to its dock bar: the bar is made through the seam this HUD installed, is fed the
// active ship from the snapshot, and its presses become sent requests or opened screens.
// _build_dock has to run before _build_dock_powers, which does nothing without a bar. From then on
// _tick_dock spreads a changed snapshot, starts a pending entrance and ticks the bar. Code outside
// _build_dock asks dock_bar() each time and skips its bar work on null, which it gives once
// another seam stands in the root node's hook.
DockBar* Hud::dock_bar() const
{
    // The seam this HUD installed, while it is still the root node's.
    const bool ours = dock_seam_ && root_.hooks.dock_bar.get() == dock_seam_;
    return ours ? dock_seam_->bar() : nullptr;
}

// The first row flagged selected wins, else the first row, else an empty Dict. With ships A, B, C
// and only B selected this gives B; with none selected it gives A.
Dict Hud::_active_ship() const
{
    const Array ships = root_.snap.get_array(QStringLiteral("ships"));
    for (const Var& row : ships)
        if (row.to_dict().get_bool(QStringLiteral("selected"))) return row.to_dict();
    return ships.isEmpty() ? Dict() : ships.first().to_dict();
}

void Hud::_build_dock(QWidget* layer)
{
    DockBarSeam* seam = dock_seam_ && root_.hooks.dock_bar.get() == dock_seam_ ? dock_seam_ : nullptr;
    if (!seam) return;
    // The bar is created once per seam, but build() runs on each call with the layer given.
    if (!seam->bar()) seam->create(root_);
    DockBar* bar = seam->bar();
    bar->build(layer);
    shell_.hint_targets.insert(QStringLiteral("powers"), bar->row());
    // The layer is the connection's context, so Qt drops the connection when the layer dies. The
    // bar is looked up again at each signal because the seam may have been replaced since.
    QObject::connect(&root_, &RootCore::combat_changed, layer, [this](bool) {
        if (DockBar* b = dock_bar()) b->apply_view();
    });
}

void Hud::_build_dock_powers()
{
    DockBar* bar = dock_bar();
    if (!bar) return;
    bar->build_powers();
    // The registered buttons, before More.
    for (const HudSlots::Button& b : slots_.buttons()) bar->add_button(b.id, b.text, b.icon, b.tip, b.shown);
    if (dock_.handoff) dock_.handoff->set_powers(bar->tray(), bar->row());
    // The corner belongs to the fleet column and its foot line to the contact column: on a
    // phone they move with their drawers.
    if (dock_.corner) {
        // Moves widgets into the drawer of that key, but only direct children of the HUD layer, so
        // a repeated call leaves those already moved alone. Without such a drawer they stay where
        // they are.
        auto move_into = [this](const QString& key, const QList<QWidget*>& members) {
            QWidget* d = shell_.drawers.value(key);
            if (!d) return;
            for (QWidget* m : members) {
                if (!m || m->parentWidget() != shell_.hud_layer) continue;
                // Geometry and visibility are read first because setParent() hides a widget and
                // resets its position. The same numbers then count from the drawer's origin.
                const QRect g = m->geometry();
                const bool shown = !m->isHidden();
                m->setParent(d);
                m->setGeometry(g);
                m->setVisible(shown);
            }
        };
        move_into(DrawerMode::FLEET, QList<QWidget*>{dock_.corner->pilot_badge.data(), dock_.corner->pilot_name.data(),
                                                     dock_.corner->wallet_scrip.data(), dock_.corner->wallet_rest.data(),
                                                     dock_.corner->guest_chip.data(), dock_.corner->hold_box.data(),
                                                     dock_.corner->clock_utc.data()});
        move_into(DrawerMode::CONTACT, QList<QWidget*>{dock_.corner->contact_foot.data()});
    }
    // The login screen's last picture, taken as it gives way to the HUD, for the entrance.
    if (Landing* l = landing()) {
        // Watches the login screen for its Hide event. The filter belongs to the HUD layer and
        // goes with it.
        struct LandingHide : QObject {
            Hud* hud;
            LandingHide(QObject* o, Hud* h) : QObject(o), hud(h) {}
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* w = static_cast<QWidget*>(o);
                // Only a hide while logged in counts, and a login screen of at most one pixel
                // either way gives no picture.
                if (e->type() == QEvent::Hide && hud->root().logged() && w->width() > 1 && w->height() > 1) {
                    hud->dock().entrance_frame = w->grab();
                    // The rectangle is kept in window coordinates, not in those of the login
                    // screen's parent.
                    hud->dock().entrance_rect = QRectF(QPointF(w->mapTo(w->window(), QPoint(0, 0))), QSizeF(w->size()));
                    hud->dock().entrance_due = true;
                    // _tick_dock tests this counter before lowering it: at 1 the first tick
                    // passes, and the second finds 0 and starts the entrance.
                    hud->dock().entrance_wait = 1;
                }
                // False lets the event go on to the login screen as usual.
                return false;
            }
        };
        l->installEventFilter(new LandingHide(shell_.hud_layer, this));
        QObject::connect(l, &Landing::help_asked, shell_.hud_layer, [this] { _on_login_help(); });
        QObject::connect(l, &Landing::settings_asked, shell_.hud_layer, [this] { _on_login_settings(); });
    }
}

void Hud::_dock_fit()
{
    if (DockBar* bar = dock_bar()) bar->fit();
    // The corner is placed from the current rectangles even when there is no bar.
    if (dock_.corner) {
        const Kit::Rects& r = rects();
        dock_.corner->place(r["fleet_col"], r["hold"], r["fleet_foot"], r["contact_foot"]);
    }
}

void Hud::_sync_dock()
{
    if (DockBar* bar = dock_bar()) bar->sync(_active_ship());
}

void Hud::tick_cools()
{
    // Uses the same choice of ship as _sync_dock, so the cooldowns and the rest of the bar speak
    // of one ship.
    if (DockBar* bar = dock_bar()) bar->tick_cools(_active_ship());
}

void Hud::set_offline()
{
    if (DockBar* bar = dock_bar()) bar->set_offline();
}

void Hud::_tick_dock(double delta)
{
    // The snapshot spread of the dock bar, the hangar and the corner, until the fan-out runs them.
    if (!dock_.dock_synced_once || !root_.snap.same(dock_.dock_synced_of)) {
        // Noted before the syncs run, so one snapshot spreads once. The flag covers the first
        // tick, when an empty snapshot could equal the empty one stored here.
        dock_.dock_synced_of = root_.snap;
        dock_.dock_synced_once = true;
        _drop_lifted();
        if (root_.logged()) {
            _sync_corner();
            _sync_dock();
            _sync_hangar();
        }
    }
    if (dock_.entrance_due && dock_.entrance_wait-- <= 0) {
        dock_.entrance_due = false;
        const QPixmap frame = dock_.entrance_frame;
        // The member lets go of the picture before the entrance runs; the local copy keeps it
        // alive for the call.
        dock_.entrance_frame = QPixmap();
        _form_hud(frame, dock_.entrance_rect);
    }
    if (DockBar* bar = dock_bar()) bar->tick(delta);
    _tick_dock_zoom(delta);
    _sync_modal_scrim();
}

bool Hud::_run_power_key(const QString& action)
{
    // False stands both for a missing bar and for a key the bar did not run.
    DockBar* bar = dock_bar();
    return bar && bar->run_key(action);
}

// Registered buttons are searched before the built-in ids, so one that reuses a built-in id takes
// its presses. An id found nowhere does nothing.
void Hud::_dock_press(const QString& id, bool solo)
{
    for (const HudSlots::Button& b : slots_.buttons())
        if (b.id == id) {
            // A registered button without a handler still ends the press here and does not fall
            // through to the built-in actions.
            if (b.pressed) b.pressed();
            return;
        }
    static const QStringList POWERS{"reinforce", "snare", "jam", "cut_free", "relay", "sweep", "siege", "beacon"};
    if (POWERS.contains(id)) {
        // An empty request means there is nothing to send for this ship.
        const Dict op = PowerRules::request(id, solo, _active_ship());
        if (!op.empty()) send(op);
    } else if (id == QLatin1String("undock")) {
        _on_undock();
    } else if (id == QLatin1String("dock")) {
        _on_dock();
    } else if (id == QLatin1String("deploy")) {
        _on_deploy();
    } else if (id == QLatin1String("fitting")) {
        // The fitting panel asks for a fresh card of the picked ship.
        send(Dict{{"op", "card"}});
        screens().open(QStringLiteral("fitting"), {}, nullptr);
    } else if (id == QLatin1String("stash") || id == QLatin1String("industry") || id == QLatin1String("market")) {
        screens().open(id, {}, nullptr);
    } else if (id == QLatin1String("merchant")) {
        screens().open(QStringLiteral("merchant"), Dict{{"faction", PowerRules::station_faction(root_.snap)}}, nullptr);
    }
}

void Hud::_on_undock() { send(Dict{{"op", "undock"}}); }

void Hud::_on_dock() { send(Dict{{"op", "dock"}}); }

void Hud::_on_deploy()
{
    const Dict& s = root_.snap;
    // A snapshot without a hangar count reads as 1 and does not block. A count of 0 with two ships
    // opens Industry and explains why; a count of 0 with no ships at all still sends the deploy.
    if (s.get_int(QStringLiteral("hangar"), 1) <= 0 && !s.get_array(QStringLiteral("ships")).isEmpty()) {
        call(QStringLiteral("industry_open_hulls"), Dict());
        root_._note_error(QStringLiteral(
            "No spare hull. Manufacture a hull from a hull blueprint in Industry > Blueprints, then Deploy."));
        return;
    }
    // The request is the same docked or in space; only the cue differs.
    send_cued(Dict{{"op", "deploy"}}, s.get_bool(QStringLiteral("docked")) ? QStringLiteral("fit") : QStringLiteral("undock"),
              QStringLiteral("dock_bar"));
}

void Hud::_on_beacon_card(const Var& ship_id)
{
    const Dict active = _active_ship();
    const Var& current = active.value(QStringLiteral("id"));
    // Two numbers are compared as integers, so 7 and 7.0 name the same ship; other values need
    // plain equality.
    const bool same = current.is_number() && ship_id.is_number() ? current.to_int() == ship_id.to_int() : current == ship_id;
    // The take has to go out before the beacon request, which is meant for the ship picked here.
    if (!same) send(Dict{{"op", "take"}, {"ship", ship_id}});
    // The beacon names the ship it is meant for: a refused take cannot light another one.
    send(Dict{{"op", "beacon_use"}, {"ship", ship_id}});
}

// Repair and insurance have no screen of their own here and lead to the fitting screen. Unlike the
// dock bar's fitting press, this route sends no card request.
void Hud::_on_hangar_service(const QString& key)
{
    // The order matters at the end of the chain: "enclave:home" also starts with "enclave:", so it
    // is tested first. The prefix is 8 characters long, so "enclave:abc" travels to "abc", and a
    // bare "enclave:" does nothing.
    if (key == QLatin1String("fitting") || key == QLatin1String("repair") || key == QLatin1String("insurance"))
        screens().open(QStringLiteral("fitting"), {}, nullptr);
    else if (key == QLatin1String("market") || key == QLatin1String("industry") || key == QLatin1String("stash"))
        screens().open(key, {}, nullptr);
    else if (key == QLatin1String("merchant"))
        screens().open(QStringLiteral("merchant"), Dict{{"faction", PowerRules::station_faction(root_.snap)}}, nullptr);
    else if (key == QLatin1String("board"))
        screens().open(QStringLiteral("quests"), Dict{{"tab", "haven"}, {"via", "hangar_board"}}, nullptr);
    else if (key == QLatin1String("deploy")) _on_deploy();
    else if (key == QLatin1String("deposit")) send_cued(Dict{{"op", "deposit"}}, QStringLiteral("fit"), QStringLiteral("hangar"));
    else if (key == QLatin1String("enclave:home")) send(Dict{{"op", "enclave_return"}});
    else if (key.startsWith(QLatin1String("enclave:")) && key.size() > 8)
        send(Dict{{"op", "enclave_travel"}, {"faction", key.mid(8)}});
}
