/*
 * Connects the industry sheet to the HUD's snapshots, replies, refusals and screen routes. The
 * callbacks share one QPointer that make() fills when the screen row is built, so they check it
 * before use. Orders and help requests leave through hud.wire(), and replies come back through the
 * named handlers.
 */
#include "main/hud/hud_industry_plug.h"

#include "industry/industry_panel.h"
#include "industry/workbench_tab.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

// Builds the panel once, connects its outgoing signals and publishes it as the HUD's industry_buy;
// later calls return the living panel.
IndustryPanel* make(Hud& hud, const std::shared_ptr<QPointer<IndustryPanel>>& seat, QWidget* layer)
{
    if (*seat) return *seat;
    auto* p = new IndustryPanel(layer);
    *seat = p;
    QObject::connect(p, &IndustryPanel::order_asked, p, [&hud, p](const Dict& op) {
        // When wire() returns false, the panel gets the same op back through order_unsent(), so it
        // learns that this order did not go out.
        if (!hud.wire(QStringLiteral("industry_panel"), QStringLiteral("order_asked"), Dict{{"op", op}})) p->order_unsent(op);
    });
    QObject::connect(p->workbench(), &WorkbenchTab::help_asked, p, [&hud](const QString& topic) {
        hud.wire(QStringLiteral("workbench"), QStringLiteral("help_asked"), Dict{{"topic", topic}});
    });
    // Gives a new panel the current snapshot at once; otherwise it would wait for the next
    // snapshot step.
    p->note_snapshot(hud.root().snap);
    hud.sheets().industry_buy = p;
    QObject::connect(p, &QObject::destroyed, p, [&hud, p] {
        // Clears the shared pointer only if it still names this panel, so a late destruction
        // cannot wipe out a newer one.
        if (hud.sheets().industry_buy == p) hud.sheets().industry_buy = nullptr;
    });
    return p;
}

}  // namespace

void HudIndustryPlug::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<IndustryPanel>>();
    HudSlots& s = hud.slots();
    // Every snapshot reaches the sheet, shown or not.
    s.add_step({QStringLiteral("industry"), QString(), [seat, &hud] {
                    if (*seat) (*seat)->note_snapshot(hud.root().snap);
                }});
    // A refused workbench_ op also ends the Workbench tab's wait (the refusal still goes on to
    // the status line or a toast).
    s.add_refusal_sheet({Sheet::Industry, [seat] { return *seat && (*seat)->isVisible(); },
                         [seat](const QString& reason) {
                             if (*seat) (*seat)->refuse(reason);
                         },
                         [seat](const QString& op) {
                             if (*seat) (*seat)->op_refused(op);
                             return false;
                         }});
    s.add_handler({QStringLiteral("industry_apply"), [seat](const Dict& msg) {
                       if (*seat) (*seat)->apply(msg);
                   }});
    s.add_handler({QStringLiteral("apply_workbench"), [seat](const Dict& msg) {
                       if (*seat) (*seat)->apply_workbench(msg);
                   }});
    // A new balance generation re-asks only while the sheet shows.
    s.add_handler({QStringLiteral("industry_balance"), [seat](const Dict&) {
                       if (*seat && (*seat)->isVisible()) (*seat)->_ask();
                   }});
    // Deploying without a spare hull: the other centre screens hide and the sheet opens on
    // the hull blueprint, or on the shop's hull copies.
    s.add_handler({QStringLiteral("industry_open_hulls"), [seat, &hud](const Dict&) {
                       IndustryPanel* p = *seat;
                       if (!p) {
                           // No sheet built (no workspace): the screen road with the hull route.
                           hud.screens().open(QStringLiteral("industry"), Dict{{"tab", "blueprints"}, {"filter", "hulls"}}, nullptr);
                           return;
                       }
                       // The blueprints are handed over before open_hulls() runs, so they are
                       // there when the sheet opens.
                       p->blueprints_hint = hud.root().snap.get_array(QStringLiteral("blueprints"));
                       if (hud.workspace()) hud.workspace()->_hide_centre(p);
                       p->open_hulls();
                   }});
    // Without a workspace no row is added and the seat stays empty, which is the case that
    // industry_open_hulls handles above.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("industry"),
                     [&hud, seat](QWidget* layer) -> ScreenPanel {
                         IndustryPanel* p = make(hud, seat, layer);
                         return {p, p};
                     },
                     [&hud, seat](const Dict& route, QWidget*) {
                         IndustryPanel* p = *seat;
                         if (!p || !hud.workspace()) return;
                         // The panel opens on the context the workspace derives from the route,
                         // while _show_centre() below gets the route as it came.
                         const Dict asked = hud.workspace()->_workspace_layout_context(QStringLiteral("industry"), route);
                         const engine::Var& f = asked.value(QStringLiteral("filter"));
                         // A filter that is not a Dict is replaced by an empty one.
                         p->open_panel(asked.get_text(QStringLiteral("tab")), f.is_dict() ? f.dict() : Dict());
                         hud.workspace()->_show_centre(QStringLiteral("industry"), route);
                     },
                     [seat]() -> Dict {
                         if (!*seat) return {};
                         // Filters that are all off are left out of the context.
                         Dict out{{"tab", (*seat)->current_tab()}};
                         const Dict f = (*seat)->current_filter();
                         // One value with text is enough to store the whole filter, blanks
                         // included. For example, {a: "", b: "x"} is stored complete, while {a:
                         // "", b: ""} leaves only the tab.
                         for (const auto& [k, v] : f)
                             if (!v.to_text().isEmpty()) {
                                 out.insert(QStringLiteral("filter"), f);
                                 break;
                             }
                         return out;
                     }});
}
