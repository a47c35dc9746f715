/*
 * Joins the settings panel to the HUD, the sound nodes and the workspace. plug() registers request
 * handlers, a snapshot step and the "settings" screen row, whose builder makes the panel, sends
 * its signals on through hud.wire() and gives the workspace adapters for layout storage and layout
 * controls. Pilot state flows the other way: spread() copies it from the snapshot when the panel
 * is built and again in the snapshot step. The Hud::settings_ methods look the panel up when
 * called, and do nothing or answer false while there is none.
 */
#include "main/hud/hud_settings.h"

#include "engine/frame_loop.h"
#include "art/avatar_picker.h"
#include "hud/fleet_corner.h"
#include "hud/hud_layer.h"
#include "login/landing.h"
#include "journal/settings_panel.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"
#include "engine/node.h"
#include "sound/music.h"
#include "sound/sfx.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

// The settings panel's sound port over the sound effects node: the bus levels and the focus mute
// go to the node when there is one, else straight to the run's buses; the music mute goes to
// the music node.
class SfxSound : public SettingsSound {
public:
    void set_level(const QString& bus, double level) override
    {
        if (Sfx* s = node()) s->set_level(bus, level);
        else Sfx::apply_level(bus, level);
    }
    // Unlike set_level there is no fallback to the buses: with no effects node the change is
    // dropped here.
    void set_focus_mute(bool on) override
    {
        if (Sfx* s = node()) s->set_focus_mute(on);
    }
    void set_music_muted(bool on) override
    {
        // The cast gives null when the group is empty or its first member is not a Music, and the
        // mute is then left as it was.
        if (auto* m = qobject_cast<Music*>(engine::Groups::first(QString::fromLatin1(MusicPlayer::GROUP)))) m->set_muted(on);
    }

private:
    static Sfx* node() { return qobject_cast<Sfx*>(engine::Groups::first(Sfx::GROUP)); }
};

// The workspace reads and writes the layout state through the settings panel.
class LayoutConfig : public WorkspaceLayoutConfigPort {
public:
    explicit LayoutConfig(SettingsPanel* p) : p_(p) {}
    Dict workspace_layout_config() override
    {
        // Without the panel a read goes straight to the store under the workspace's pair rule, so
        // the layout state can still be read. A write has no such path and reports Skipped.
        return p_ ? p_->workspace_layout_config() : WorkspaceLayoutStore::read(RootWorkspace::pair_rule(), true);
    }
    WorkspaceLayoutStore::Result write_workspace_layout_config(const QString& device, const Dict& profile) override
    {
        return p_ ? p_->write_workspace_layout_config(device, profile) : WorkspaceLayoutStore::Result::Skipped;
    }

private:
    QPointer<SettingsPanel> p_;
};

// The settings panel as the home of the workspace's layout controls.
class LayoutHost : public WorkspaceLayoutHost {
public:
    LayoutHost(Hud& hud, SettingsPanel* p) : hud_(hud), p_(p) {}
    QWidget* panel() const override { return p_; }
    void adopt(WorkspaceLayoutSettings* controls) override
    {
        if (p_) p_->host_layouts(controls);
    }
    TipButton* trackers_button() const override { return p_ ? p_->trackers_button() : nullptr; }
    void open_layouts() override
    {
        if (!p_) return;
        // The screen is opened first so that the layouts are turned to on a panel already on its
        // way up; a visible panel skips this and keeps its place.
        if (!p_->isVisible()) hud_.screens().open(QStringLiteral("settings"), Dict(), nullptr);
        p_->show_layouts();
    }
    void present(bool available) override
    {
        if (p_) p_->present_workspace_layouts(available);
    }
    void result(const QString& text, const QString& kind, const QString& renamed_slot) override
    {
        if (p_) p_->workspace_layout_result(text, kind, renamed_slot);
    }

private:
    Hud& hud_;
    QPointer<SettingsPanel> p_;
};

}  // namespace

// Found by object name, so a panel named otherwise is missed by the callers here. The layer is
// searched at any depth and first; on the login page just the direct children are looked at. Null
// when neither holds it.
SettingsPanel* HudSettings::panel(const Hud& hud)
{
    // In the HUD layer, or lifted onto the login page.
    const QString name = QStringLiteral("SettingsPanel");
    QWidget* layer = hud.shell().hud_layer;
    SettingsPanel* p = layer ? layer->findChild<SettingsPanel*>(name) : nullptr;
    if (!p && hud.landing()) p = hud.landing()->findChild<SettingsPanel*>(name, Qt::FindDirectChildrenOnly);
    return p;
}

void Hud::settings_iron(const Dict& msg)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->apply_iron(msg);
}

void Hud::settings_iron_refused(const QString& text)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->iron_refused(text);
}

// True for a hidden panel as well; settings_visible() is the narrower test.
bool Hud::settings_exists() { return HudSettings::panel(*this); }

bool Hud::settings_visible()
{
    SettingsPanel* p = HudSettings::panel(*this);
    return p && p->isVisible();
}

// Ignores a widget that is not the settings panel, so a caller can pass whichever panel it has
// lifted.
void Hud::settings_login_sheet(QWidget* panel)
{
    SettingsPanel* p = HudSettings::panel(*this);
    if (p && p == panel) p->set_login_sheet(landing());
}

void Hud::settings_link(const Dict& msg)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->apply_link(msg);
}

bool Hud::settings_delete_pending()
{
    SettingsPanel* p = HudSettings::panel(*this);
    return p && p->delete_pending();
}

bool Hud::settings_delete_open()
{
    SettingsPanel* p = HudSettings::panel(*this);
    return p && p->delete_open();
}

void Hud::settings_delete(const QString& note, bool refused)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->apply_delete(note, refused);
}

void Hud::settings_email(const Dict& msg)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->apply_email(msg);
}

void Hud::settings_email_refused(const QString& text)
{
    if (SettingsPanel* p = HudSettings::panel(*this)) p->email_refused(text);
}

bool Hud::settings_email_pending()
{
    SettingsPanel* p = HudSettings::panel(*this);
    return p && p->email_pending();
}

void HudSettings::spread(Hud& hud, SettingsPanel* p)
{
    const Dict& snap = hud.root().snap;
    p->pilot_name = snap.get_text(QStringLiteral("name"));
    p->set_identity(snap.get_dict(QStringLiteral("identity")));
    // A missing key becomes an empty Dict, while a value that is present goes through as it is,
    // whatever its type.
    p->set_iron(snap.contains(QStringLiteral("iron")) ? snap.value(QStringLiteral("iron")) : engine::Var(Dict()));
    Session* s = hud.root().session();
    p->set_flash(snap.get_bool(QStringLiteral("reduced_flash")));
    const Dict team = snap.get_dict(QStringLiteral("fireteam"));
    // The value's type decides: a fireteam that is missing or not a Dict gives "anyone", and so
    // does a Dict without "privacy".
    p->set_team_invites(snap.value(QStringLiteral("fireteam")).is_dict() ? team.get_text(QStringLiteral("privacy"), QStringLiteral("anyone"))
                                                                         : QStringLiteral("anyone"));
    p->set_auto_deposit(snap.get_bool(QStringLiteral("auto_deposit")));
    p->set_mask_mild(snap.get_bool(QStringLiteral("mask_mild"), true));
    // The snapshot stores opt-outs and the panel shows opt-ins, so the flag is turned round:
    // tel_off true gives false here. hi_off below works the same way. Without a session the second
    // argument is false.
    p->set_play_stats(!snap.get_bool(QStringLiteral("tel_off")), s && s->_play_stats_open());
    p->set_hi_list(!snap.get_bool(QStringLiteral("hi_off")));
    p->set_guest(snap.value(QStringLiteral("guest")).is_dict());
}

void HudSettings::plug(Hud& hud)
{
    HudSlots& slots = hud.slots();
    // The list of blocked pilots follows every `blocks` message (none without the panel).
    slots.add_handler({QStringLiteral("settings_blocks"), [&hud](const Dict& msg) {
                           if (SettingsPanel* p = panel(hud)) p->apply_blocks(msg);
                       }});
    if (!hud.workspace()) return;
    // The step is registered before the panel exists, so step, builder and opener share this cell,
    // which the builder fills. The shared_ptr keeps the cell alive for the lambdas, and the
    // QPointer inside turns null when the panel is deleted.
    auto seat = std::make_shared<QPointer<SettingsPanel>>();
    // Every snapshot spread sets the switches saved on the pilot, shown or hidden.
    slots.add_step({QStringLiteral("settings"), QString(), [seat, &hud] {
                        // An empty snapshot is skipped, so it does not overwrite the switches with
                        // defaults.
                        if (*seat && !hud.root().snap.empty()) spread(hud, *seat);
                    }});
    // The switch rows' requests that the session answers.
    slots.add_handler({QStringLiteral("_on_share_usage"), [&hud](const Dict& args) {
                           if (Session* s = hud.root().session()) s->_on_share_usage(args.get_bool(QStringLiteral("on")));
                       }});
    slots.add_handler({QStringLiteral("_on_account_deleted"), [&hud](const Dict& args) {
                           if (Session* s = hud.root().session()) s->_on_account_deleted(args.get_text(QStringLiteral("pilot")));
                       }});
    // Change on the Avatar row: the fleet corner's avatar picker, placed beside the button.
    slots.add_handler({QStringLiteral("_open_avatar_picker"), [&hud](const Dict&) {
                           const Dict& snap = hud.root().snap;
                           SettingsPanel* p = panel(hud);
                           AvatarPicker* picker = hud.dock().corner ? hud.dock().corner->avatar_picker.data() : nullptr;
                           const QString name = snap.get_text(QStringLiteral("name"));
                           const QRect anchor = p ? p->avatar_anchor() : QRect();
                           // No picker or no pilot name ends the request. A missing panel does
                           // not: the picker then opens with an empty anchor.
                           if (!picker || name.isEmpty()) return;
                           picker->open(snap.value(QStringLiteral("avatar")), name, anchor);
                       }});
    slots.add_handler({QStringLiteral("_on_play_stats"), [&hud](const Dict& args) {
                           if (Session* s = hud.root().session()) s->_on_play_stats(args.get_bool(QStringLiteral("on")));
                       }});
    slots.screens().add(
        {QStringLiteral("settings"),
         [seat, &hud](QWidget* layer) -> ScreenPanel {
             SettingsPanel::Ports ports;
             ports.sound = std::make_unique<SfxSound>();
             auto* p = new SettingsPanel(layer, std::move(ports));
             *seat = p;
             // Signal names travel as text, so renaming a signal of the panel means changing its
             // string here too; the compiler checks just the member pointer. The lambda is copied
             // into the connections and refers to the HUD, which must outlive them.
             const auto wire = [&hud](const char* signal, const Dict& args = {}) {
                 hud.wire(QStringLiteral("settings_panel"), QString::fromLatin1(signal), args);
             };
             // With p as the context object too, these connections end when the panel is
             // destroyed.
             QObject::connect(p, &SettingsPanel::logout_asked, p, [wire] { wire("logout_asked"); });
             QObject::connect(p, &SettingsPanel::quit_asked, p, [wire] { wire("quit_asked"); });
             QObject::connect(p, &SettingsPanel::timeline_changed, p, [wire] { wire("timeline_changed"); });
             QObject::connect(p, &SettingsPanel::flash_asked, p, [wire](bool on) { wire("flash_asked", Dict{{"on", on}}); });
             QObject::connect(p, &SettingsPanel::op_asked, p, [wire](const Dict& op) { wire("op_asked", Dict{{"op", op}}); });
             QObject::connect(p, &SettingsPanel::share_usage_changed, p,
                              [wire](bool on) { wire("share_usage_changed", Dict{{"on", on}}); });
             QObject::connect(p, &SettingsPanel::account_deleted, p,
                              [wire](const QString& pilot) { wire("account_deleted", Dict{{"pilot", pilot}}); });
             QObject::connect(p, &SettingsPanel::avatar_asked, p, [wire] { wire("avatar_asked"); });
             QObject::connect(p, &SettingsPanel::play_stats_changed, p,
                              [wire](bool on) { wire("play_stats_changed", Dict{{"on", on}}); });
             // Goes to the workspace directly instead of through wire(), handing over the source
             // widget itself.
             QObject::connect(p, &SettingsPanel::trackers_asked, p, [&hud](QWidget* source) {
                 if (hud.workspace()) hud.workspace()->_open_workspace_tracker_picker(source);
             });
             // Log out shows exactly while the login page does not; Choose trackers while
             // workspace actions are allowed. Written only when they change.
             QObject::connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, p, [p, &hud](double) {
                 Session* s = hud.root().session();
                 const bool login_up = s && s->landing().visible();
                 // isHidden() reads the button's own flag, so the test also holds while the whole
                 // panel is closed; isVisible() would be false then and cause a write on each
                 // tick. Example: with the login page up and the button hidden, true equals true
                 // and nothing happens; once the page goes, true differs from false and the button
                 // is shown. No session counts as no login page.
                 if (p->logout_button->isHidden() != login_up) p->logout_button->setVisible(!login_up);
             });
             p->layout_io_paused = [&hud] { return hud.workspace() && hud.workspace()->_layout_paused(); };
             hud.workspace()->set_layout_config_port(std::make_unique<LayoutConfig>(p));
             // A panel without a "Layouts" group is not offered as the home of the layout
             // controls, though it still serves as the config port.
             if (p->group(QStringLiteral("Layouts"))) hud.workspace()->set_layout_host(std::make_unique<LayoutHost>(hud, p));
             // Fills the new panel at once instead of at the next snapshot. Unlike the step, this
             // runs on an empty snapshot too.
             HudSettings::spread(hud, p);
             return {p, p};
         },
         [seat, &hud](const Dict& route, QWidget*) {
             SettingsPanel* p = *seat;
             if (!p || !hud.workspace()) return;
             p->set_trackers_access(hud.workspace()->_workspace_actions_allowed());
             hud.workspace()->_show_centre(QStringLiteral("settings"), route);
             // Covers the case where the panel is still not visible after _show_centre; raise()
             // then puts it above its sibling widgets.
             if (!p->isVisible()) p->show();
             p->raise();
             hud.workspace()->_present_workspace_layout_settings();
         }});
}
