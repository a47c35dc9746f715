/*
 * Joins the quest panel to the HUD through a seat that passes calls down to the widget and hands
 * its requests up to callbacks set on the sheet. plug() installs the maker of the sheet and chip,
 * then a refusal sheet, and with a workspace also the "quests" screen row. The row's functions
 * look the panel up through the HUD's quest part when they run, so they can be registered before
 * it exists. The seat holds the widget by QPointer and answers with empty or base-class values
 * once it is gone.
 */
#include "main/hud/hud_quests.h"

#include "hud/hud_layer.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "skills/goal_chip.h"
#include "skills/quest_panel.h"

#include <QPointer>

using engine::Array;
using engine::Dict;

namespace {

// The HUD's quest sheet filled with the panel (the panel lives in the HUD layer; the seat only
// points at it and relays what the panel asks).
class QuestSeat : public QuestSheet {
public:
    // The panel must not be null here. A handler on the sheet is tested when the request fires, so
    // it can be set or replaced after the seat is made, and a request without one is dropped
    // instead of throwing from an empty std::function.
    explicit QuestSeat(QuestPanel* panel) : panel_(panel)
    {
        panel->order_asked = [this](const Dict& op) {
            if (order_asked) order_asked(op);
        };
        panel->help_asked = [this](const QString& topic) {
            if (help_asked) help_asked(topic);
        };
        panel->waypoint_asked = [this](const Dict& goal) {
            if (waypoint_asked) waypoint_asked(goal);
        };
        panel->waypoint_cleared = [this] {
            if (waypoint_cleared) waypoint_cleared();
        };
        panel->confused_asked = [this] {
            if (confused_asked) confused_asked();
        };
    }
    // The seat does not delete the panel, so the panel can outlive it with callbacks that captured
    // this seat. They are emptied here; a callback added in the constructor needs its reset here
    // too.
    ~QuestSeat() override
    {
        if (!panel_) return;
        panel_->order_asked = {};
        panel_->help_asked = {};
        panel_->waypoint_asked = {};
        panel_->waypoint_cleared = {};
        panel_->confused_asked = {};
    }
    QWidget* panel() const override { return panel_; }
    QComboBox* haven_picker() const override { return panel_ ? panel_->haven_picker() : nullptr; }
    void refresh(const Dict& snap) override
    {
        if (panel_) panel_->refresh(snap);
    }
    Dict board() const override { return panel_ ? panel_->board() : Dict(); }
    Dict qline() const override { return panel_ ? panel_->qline() : Dict(); }
    Array completions(const Dict& before, const Dict& now) const override
    {
        return panel_ ? panel_->completions(before, now) : Array();
    }
    QString banner_line(const Dict& done, const Dict& next) const override
    {
        return panel_ ? panel_->banner_line(done, next) : QString();
    }
    void open_at(const QString& tab, const QString& item, bool resume) override
    {
        if (panel_) panel_->open_at(tab, item, resume);
    }
    bool visible() const override { return panel_ && panel_->isVisible(); }
    void refuse(const QString& reason) override
    {
        if (panel_) panel_->refuse(reason);
    }
    QStringList board_value() const override { return panel_ ? panel_->board_value() : QuestSheet::board_value(); }

private:
    QPointer<QuestPanel> panel_;
};

class QuestMaker : public QuestSide {
public:
    std::unique_ptr<QuestSheet> make_sheet(QWidget* layer) override
    {
        return std::make_unique<QuestSeat>(new QuestPanel(layer));
    }
    HudGoalChip* make_chip(QWidget* layer) override { return new GoalChip(layer); }
};

// Null while no sheet is made, after the seat's widget is deleted, or when the sheet's panel is of
// another class.
QuestPanel* panel_of(Hud& hud)
{
    const auto& sheet = hud.quests().quest_panel;
    return sheet ? qobject_cast<QuestPanel*>(sheet->panel()) : nullptr;
}

}  // namespace

void HudQuests::plug(Hud& hud)
{
    hud.quests().quest_side = std::make_unique<QuestMaker>();
    HudSlots& s = hud.slots();
    s.add_refusal_sheet({Sheet::Quests, [&hud] { return hud.quests().quest_panel && hud.quests().quest_panel->visible(); },
                         [&hud](const QString& reason) {
                             if (hud.quests().quest_panel) hud.quests().quest_panel->refuse(reason);
                         }});
    // Without a workspace the maker and the refusal sheet stay, but no screen row is added: its
    // opener needs the workspace to show the panel.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("quests"),
                     [&hud](QWidget*) -> ScreenPanel {
                         // Reuses a panel that is already built; without a HUD layer the row gets
                         // an empty ScreenPanel.
                         if (!panel_of(hud) && hud.shell().hud_layer) hud._build_quests(hud.shell().hud_layer);
                         QuestPanel* panel = panel_of(hud);
                         if (!panel) return {};
                         return {panel, panel};
                     },
                     [&hud](const Dict& route, QWidget*) {
                         QuestPanel* panel = panel_of(hud);
                         if (!panel || !hud.workspace()) return;
                         // Tab and item come from this resolved context, resume from the route
                         // itself. The refresh precedes open_at so that the panel has been given
                         // the current snapshot before it turns to the item.
                         const Dict asked = hud.workspace()->_workspace_layout_context(QStringLiteral("quests"), route);
                         hud.workspace()->_show_centre(QStringLiteral("quests"), route);
                         panel->refresh(hud.root().snap);
                         panel->open_at(asked.get_text(QStringLiteral("tab")), asked.get_text(QStringLiteral("item")),
                                        route.get_bool(QStringLiteral("resume")));
                     },
                     // The history keeps the tab, and the item while it is still the focus with a card.
                     [&hud]() -> Dict {
                         QuestPanel* panel = panel_of(hud);
                         if (!panel) return {};
                         Dict context{{"tab", panel->current_tab()}};
                         if (panel->card_of(panel->focus())) context.insert(QStringLiteral("item"), panel->focus());
                         return context;
                     }});
}
