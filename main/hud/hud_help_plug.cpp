#include "main/hud/hud_help_plug.h"

#include "hud/hud_help.h"
#include "journal/help_panel.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

// The HUD's help seam, filled by the panel.
class HelpSeat : public HudHelp {
public:
    explicit HelpSeat(HelpPanel* panel) : panel_(panel) {}
    void set_skills_on(bool on) override
    {
        if (panel_) panel_->set_skills_on(on);
    }
    void set_runtime_modes(bool by_doing, bool point_mode) override
    {
        if (panel_) panel_->set_runtime_modes(by_doing, point_mode);
    }
    void reload() override
    {
        if (panel_) panel_->reload();
    }
    void session_ended() override
    {
        if (!panel_) return;
        panel_->set_runtime_modes(false, false);
        panel_->set_streaks_on(false);
        panel_->reset_tutorial_state();
    }

private:
    QPointer<HelpPanel> panel_;
};

}  // namespace

void HudHelpPlug::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<HelpPanel>>();
    HudSlots& s = hud.slots();
    // Every spread: the streaks topic while the board holds streaks, Tutorial while a quest line
    // stands; both off once the pilot is logged out or the link is down (the snapshot held then
    // is the last one of the dropped run).
    const auto sync = [seat, &hud] {
        HelpPanel* panel = *seat;
        if (!panel) return;
        const Dict& snap = hud.root().snap;
        const Session* session = hud.root().session();
        const bool logged = hud.root().logged() && (!session || session->state.session_ok);
        panel->set_streaks_on(logged && snap.get_dict(QStringLiteral("board")).contains(QStringLiteral("streaks")));
        panel->set_tutorial_state(logged && snap.contains(QStringLiteral("qline")));
        if (!logged) panel->set_runtime_modes(false, false);
    };
    s.add_step({QStringLiteral("help"), QString(), sync});
    if (!hud.workspace()) return;
    ScreenRow row{QStringLiteral("help"),
                     [seat, &hud, sync](QWidget* layer) -> ScreenPanel {
                         auto* panel = new HelpPanel(layer);
                         *seat = panel;
                         panel->set_client_version(QString::fromLatin1(RootCore::CLIENT_VERSION));
                         hud.sheets().help_panel = std::make_unique<HelpSeat>(panel);
                         hud.sheets().help_topics = [seat] { return *seat ? (*seat)->topic_ids() : QStringList(); };
                         QObject::connect(panel, &HelpPanel::tutorial_asked, panel, [&hud] {
                             hud.screens().open(QStringLiteral("quests"), Dict{{"tab", "tutorial"}, {"via", "help"}}, nullptr);
                         });
                         sync();
                         return {panel, panel};
                     },
                     [seat, &hud](const Dict& route, QWidget*) {
                         HelpPanel* panel = *seat;
                         RootWorkspace* ws = hud.workspace();
                         if (!panel || !ws) return;
                         const Dict asked = ws->_help_route(route);
                         const QString topic = asked.get_text(QStringLiteral("topic"));
                         ws->_show_centre(QStringLiteral("help"), asked);
                         // Resuming on the current topic only shows the panel, as it was left.
                         if (route.get_bool(QStringLiteral("resume")) && topic == panel->current_topic()) return;
                         panel->open_topic(topic);
                     },
                     [seat]() -> Dict {
                         if (!*seat || (*seat)->current_topic().isEmpty()) return {};
                         return Dict{{"topic", (*seat)->current_topic()}};
                     }};
    // A saved layout's topic only while the panel lists it now (a hidden one is not used).
    row.restorable = [seat](const Dict& saved) {
        const QString topic = saved.get_text(QStringLiteral("topic"));
        return topic.isEmpty() || !*seat || (*seat)->listed(topic);
    };
    s.screens().add(std::move(row));
}
