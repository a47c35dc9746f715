#include "main/hud/hud_settings.h"

#include "engine/frame_loop.h"
#include "hud/hud_layer.h"
#include "journal/settings_panel.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"

#include <QPointer>

#include <memory>

using engine::Dict;

SettingsPanel* HudSettings::panel(const Hud& hud)
{
    QWidget* layer = hud.shell().hud_layer;
    return layer ? layer->findChild<SettingsPanel*>(QStringLiteral("SettingsPanel")) : nullptr;
}

void HudSettings::plug(Hud& hud)
{
    if (!hud.workspace()) return;
    auto seat = std::make_shared<QPointer<SettingsPanel>>();
    hud.slots().screens().add(
        {QStringLiteral("settings"),
         [seat, &hud](QWidget* layer) -> ScreenPanel {
             auto* p = new SettingsPanel(layer);
             *seat = p;
             QObject::connect(p, &SettingsPanel::logout_asked, p, [&hud] {
                 if (Session* s = hud.root().session()) s->_log_out_asked();
             });
             QObject::connect(p, &SettingsPanel::quit_asked, p, [&hud] {
                 if (RootMap* m = hud.root().map()) m->focus._ask_quit();
             });
             QObject::connect(p, &SettingsPanel::timeline_changed, p, [&hud] {
                 if (hud.workspace()) hud.workspace()->_sync_workspace_timeline();
             });
             QObject::connect(p, &SettingsPanel::trackers_asked, p, [&hud](QWidget* source) {
                 if (hud.workspace()) hud.workspace()->_open_workspace_tracker_picker(source);
             });
             // Log out shows exactly while the login page does not; Choose trackers while
             // workspace actions are allowed. Written only when they change.
             QObject::connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, p, [p, &hud](double) {
                 Session* s = hud.root().session();
                 const bool login_up = s && s->landing().visible();
                 if (p->logout_button->isHidden() != login_up) p->logout_button->setVisible(!login_up);
             });
             return {p, p};
         },
         [seat, &hud](const Dict& route, QWidget*) {
             SettingsPanel* p = *seat;
             if (!p || !hud.workspace()) return;
             p->set_trackers_access(hud.workspace()->_workspace_actions_allowed());
             hud.workspace()->_show_centre(QStringLiteral("settings"), route);
             if (!p->isVisible()) p->show();
             p->raise();
         }});
}
