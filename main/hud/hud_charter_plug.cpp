/*
 * Registers the charter sheet with the HUD: a snapshot step, a refusal handler and, when there is
 * a workspace, a screen row. The closures share one seat, a guarded pointer that make() fills and
 * that turns null when the sheet is destroyed, so they do nothing without a sheet. Orders leave
 * through hud.wire(), and refusals come back to the sheet through refuse().
 */
#include "main/hud/hud_charter_plug.h"

#include "charter/charter_panel.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

CharterPanel* make(Hud& hud, const std::shared_ptr<QPointer<CharterPanel>>& seat, QWidget* layer)
{
    // A living sheet is handed back as it is, so its signals are connected only once.
    if (*seat) return *seat;
    auto* p = new CharterPanel(layer);
    *seat = p;
    QObject::connect(p, &CharterPanel::order_asked, p, [&hud, p](const Dict& op) {
        p->note_went(hud.wire(QStringLiteral("charter_panel"), QStringLiteral("order_asked"), Dict{{"op", op}}));
    });
    QObject::connect(p, &CharterPanel::help_asked, p, [&hud](const QString& topic) {
        hud.wire(QStringLiteral("charter_panel"), QStringLiteral("help_asked"), Dict{{"topic", topic}});
    });
    // Buy-all replies reach the sheet's one ask through the root's routing.
    BuyAllAsker* buy = &p->bills().ask();
    hud.sheets().charter_buy = buy;
    // Clears the pointer only while it still names this sheet's asker, so a late destruction
    // cannot wipe a newer sheet's. By then buy is only compared, never followed.
    QObject::connect(p, &QObject::destroyed, p, [&hud, buy] {
        if (hud.sheets().charter_buy == buy) hud.sheets().charter_buy = nullptr;
    });
    return p;
}

}  // namespace

void HudCharterPlug::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<CharterPanel>>();
    HudSlots& s = hud.slots();
    // Only while it shows; a hidden sheet draws from the snapshot it is opened with.
    s.add_step({QStringLiteral("charter"), QString(), [seat, &hud] {
                    if (*seat && (*seat)->isVisible()) (*seat)->refresh(hud.root().snap);
                }});
    s.add_refusal_sheet({Sheet::Charter, [seat] { return *seat && (*seat)->isVisible(); },
                         [seat](const QString& reason) {
                             if (*seat) (*seat)->refuse(reason);
                         }});
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("charter"),
                     [&hud, seat](QWidget* layer) -> ScreenPanel {
                         CharterPanel* p = make(hud, seat, layer);
                         return {p, p};
                     },
                     [&hud, seat](const Dict& route, QWidget*) {
                         CharterPanel* p = *seat;
                         if (!p || !hud.workspace()) return;
                         const bool resume = route.get_bool(QStringLiteral("resume"));
                         // The tab to open comes from the context the workspace returns, while
                         // resume is read from the route itself.
                         const Dict asked = hud.workspace()->_workspace_layout_context(QStringLiteral("charter"), route);
                         hud.workspace()->_show_centre(QStringLiteral("charter"), route);
                         p->open_panel(hud.root().snap, resume, asked.get_text(QStringLiteral("tab")));
                     },
                     [seat]() -> Dict {
                         if (!*seat) return {};
                         return Dict{{"tab", (*seat)->current_tab()}};
                     }});
}
