/*
 * Connects the MerchantPanel to the HUD by way of one shared seat, which the screen row's maker
 * fills. Snapshots reach the panel through the fan-out step, Escape closes it through the ladder,
 * and its order and help signals leave through Hud::wire. plug() also extends the menus'
 * screen_tabs function, so it has to run after whatever set the earlier one.
 */
#include "main/hud/hud_merchant.h"

#include "hud/hud_layer.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "market/merchant_panel.h"

#include <QPointer>

#include <memory>

using engine::Dict;

MerchantPanel* HudMerchant::panel(const Hud& hud)
{
    QWidget* layer = hud.shell().hud_layer;
    return layer ? layer->findChild<MerchantPanel*>(QStringLiteral("MerchantPanel")) : nullptr;
}

void HudMerchant::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<MerchantPanel>>();
    HudSlots& s = hud.slots();
    // The history labels a merchant entry with its tab's name.
    auto earlier = hud.menus().screen_tabs;
    // Wraps the earlier function instead of replacing it: other screens still get their labels
    // from it, or an empty list if none was set. The copy is held by value, so it stays valid
    // after plug() returns.
    hud.menus().screen_tabs = [earlier](const QString& screen) -> QList<QPair<QString, QString>> {
        if (screen != QLatin1String("merchant")) return earlier ? earlier(screen) : QList<QPair<QString, QString>>{};
        QList<QPair<QString, QString>> out;
        for (const MerchantRules::TabDef& t : MerchantRules::TABS) out.append({QString::fromLatin1(t.key), QString::fromLatin1(t.name)});
        return out;
    };
    // The panel stores every snapshot; hidden, it does nothing more.
    s.add_step({QStringLiteral("merchant"), QString(), [seat, &hud] {
                    if (*seat) (*seat)->refresh(hud.root().snap);
                }});
    // The shell's Escape closes it like its close button.
    s.add_escape_step({QStringLiteral("merchant"), EscapeLadder::Step::CloseCentrePanel, [seat] { return *seat && (*seat)->isVisible(); },
                       [seat] {
                           if (*seat) (*seat)->close_panel();
                       }});
    // Without a workspace the panel is never made. The tab names above still work, as they come
    // from a fixed table and not from the panel.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("merchant"),
                     [seat, &hud](QWidget* layer) -> ScreenPanel {
                         auto* p = new MerchantPanel(layer);
                         *seat = p;
                         QObject::connect(p, &MerchantPanel::order_asked, p, [&hud](const Dict& op) {
                             hud.wire(QStringLiteral("merchant_panel"), QStringLiteral("order_asked"), Dict{{"op", op}});
                         });
                         QObject::connect(p, &MerchantPanel::help_asked, p, [&hud](const QString& topic) {
                             hud.wire(QStringLiteral("merchant_panel"), QStringLiteral("help_asked"), Dict{{"topic", topic}});
                         });
                         // Gives the new panel the current snapshot, since the step only reaches
                         // it from the next one on.
                         p->refresh(hud.root().snap);
                         return {p, p};
                     },
                     [seat, &hud](const Dict& route, QWidget*) {
                         MerchantPanel* p = *seat;
                         if (!p || !hud.workspace()) return;
                         // The centre is shown first, then the snapshot goes in, so open_for()
                         // picks the faction and tab on current data. raise() comes last to put
                         // the panel above its siblings.
                         hud.workspace()->_show_centre(QStringLiteral("merchant"), route);
                         p->refresh(hud.root().snap);
                         p->open_for(route.get_text(QStringLiteral("faction")), route.get_text(QStringLiteral("tab")));
                         p->raise();
                     },
                     [seat]() -> Dict {
                         if (!*seat) return {};
                         // Faction and tab are the same keys the opener reads, so this Dict can
                         // reopen the panel where it stood.
                         return Dict{{"faction", (*seat)->faction()}, {"tab", (*seat)->tab()}};
                     }});
}
