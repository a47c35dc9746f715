#include "main/hud/hud_stash_plug.h"

#include "charter/charter_tab_registry.h"
#include "charter/charter_tabs.h"
#include "industry/account_menu.h"
#include "industry/stash_rules.h"
#include "journal/journal_panel.h"
#include "main/hud/hud_journal.h"
#include "main/workspace/workspace_ports.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

// How long a sent op waits to be claimed by its refusal.
constexpr qint64 CLAIM_MS = 30000;

// The HUD's stash seam filled with the panel (which lives in the HUD layer).
class StashSeat : public HudStash {
public:
    explicit StashSeat(AccountMenu* menu) : menu_(menu) {}
    bool can_open_workspace(const QString& tab, const QString& group, const Dict& snap) const override
    {
        return menu_ ? menu_->can_open_workspace(tab, group, snap) : false;
    }
    void open_stash(bool resume) override
    {
        if (menu_) menu_->open_stash(resume);
    }
    void refresh(const Dict& snap, bool busy) override
    {
        if (menu_) menu_->refresh(snap, busy);
    }
    void show_workspace_tab(const QString& tab, const QString& group) override
    {
        if (menu_) menu_->show_workspace_tab(tab, group);
    }

private:
    QPointer<AccountMenu> menu_;
};

// The workspace search's stash destinations, from the stash's own hook, the journal's tabs
// from the journal in the HUD layer, and the charter tabs open to the pilot.
class StashTabs : public WorkspaceTabsPort {
public:
    explicit StashTabs(Hud& hud) : hud_(hud) {}
    QString journal_tab(const QString& tab, const QString& group) const override
    {
        JournalPanel* p = HudJournal::panel(hud_);
        return p ? p->workspace_tab(tab, group) : QString();
    }
    QList<Tab> charter_destinations(const Dict& snap) const override
    {
        QList<Tab> out;
        for (const CharterTabs::Tab& t : CharterTabs::destinations(snap, CharterTabRegistry::has(QStringLiteral("claims"))))
            out << Tab{t.key, t.label, QString()};
        return out;
    }
    QList<Tab> stash_destinations(const Dict& snap) const override
    {
        QList<Tab> out;
        for (const engine::Var& d : StashRules::workspace_destinations(snap))
            out << Tab{d.get_text(QStringLiteral("tab")), d.get_text(QStringLiteral("label")), d.get_text(QStringLiteral("group"))};
        return out;
    }

private:
    Hud& hud_;
};

struct StashState {
    QPointer<AccountMenu> menu;
    // The ops the stash sent, with when.
    QHash<QString, qint64> sent;
};

QString op_of_signal(const QString& signal, const Dict& args)
{
    if (signal == QLatin1String("order_asked")) return args.get_dict(QStringLiteral("op")).get_text(QStringLiteral("op"));
    if (signal == QLatin1String("break_down_asked")) return QStringLiteral("reprocess");
    if (signal == QLatin1String("research_asked")) return QStringLiteral("research_module");
    if (signal == QLatin1String("deposit_asked")) return QStringLiteral("deposit");
    return QString();
}

AccountMenu* make(Hud& hud, const std::shared_ptr<StashState>& state, QWidget* layer)
{
    if (state->menu) return state->menu;
    auto* menu = new AccountMenu(layer);
    state->menu = menu;
    std::weak_ptr<StashState> weak = state;
    menu->wire = [&hud, weak](const QString& signal, const Dict& args) {
        const bool went = hud.wire(QStringLiteral("account_menu"), signal, args);
        auto s = weak.lock();
        const QString op = op_of_signal(signal, args);
        if (went && s && !op.isEmpty()) s->sent.insert(op, QDateTime::currentMSecsSinceEpoch());
        return went;
    };
    hud.sheets().stash = std::make_unique<StashSeat>(menu);
    return menu;
}

}  // namespace

void HudStashPlug::plug(Hud& hud)
{
    auto state = std::make_shared<StashState>();
    HudSlots& s = hud.slots();
    // While it shows, every snapshot refreshes it with the fight test.
    s.add_step({QStringLiteral("stash"), QStringLiteral("inspect"), [state, &hud] {
                    if (state->menu && state->menu->isVisible()) state->menu->refresh(hud.root().snap, hud.fight_busy());
                }});
    // The stash takes no refusal line of its own: a refused op it sent frees its button and
    // shows as the toast (a stash_tab_ or stash_row_ op is then not the charter's).
    s.add_refusal_sheet({Sheet::Stash, [] { return false; }, {}, [state](const QString& op) {
                             const auto it = state->sent.find(op);
                             if (it == state->sent.end()) return false;
                             const bool fresh = QDateTime::currentMSecsSinceEpoch() - it.value() <= CLAIM_MS;
                             state->sent.erase(it);
                             if (fresh && state->menu) state->menu->refused(op);
                             return fresh;
                         }});
    if (!hud.workspace()) return;
    hud.workspace()->set_tabs_port(std::make_unique<StashTabs>(hud));
    s.screens().add({QStringLiteral("stash"),
                     [&hud, state](QWidget* layer) -> ScreenPanel {
                         AccountMenu* menu = make(hud, state, layer);
                         return {menu, menu};
                     },
                     [&hud](const Dict& route, QWidget*) {
                         const Dict asked = hud.workspace()->_workspace_layout_context(QStringLiteral("stash"), route);
                         hud._open_stash(route.get_bool(QStringLiteral("resume")), asked.get_text(QStringLiteral("tab")),
                                         asked.get_text(QStringLiteral("group")));
                     },
                     [state]() -> Dict { return state->menu ? state->menu->workspace_context() : Dict(); },
                     {},
                     // Built afresh for a room the shell narrowed.
                     [state, &hud] {
                         if (state->menu) state->menu->refresh(hud.root().snap, hud.fight_busy());
                     }});
}
