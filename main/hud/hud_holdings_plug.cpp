#include "main/hud/hud_holdings_plug.h"

#include "charter/charter_tab_registry.h"
#include "holdings/drydock_tab.h"
#include "holdings/structure_menu.h"
#include "holdings/claims_tab.h"
#include "holdings/structures_tab.h"
#include "kit/kit.h"
#include "main/hud/hud.h"
#include "hud/status_capsule.h"
#include "main/hud/hud_structure_seat.h"

#include <QPointer>

#include <memory>

using engine::Dict;

void HudHoldingsPlug::plug(Hud& hud)
{
    HudSlots& s = hud.slots();
    // The charter sheet's hosted tabs, by tab key.
    CharterTabRegistry::set(QStringLiteral("hangar"), [] { return static_cast<CharterHostedTab*>(new DrydockTab()); });
    // The structure menu: made once on the HUD layer; the HUD's structure cards open it, and
    // its requests go out through the plain send.
    auto menu = std::make_shared<QPointer<StructureMenu>>();
    s.add_part({QStringLiteral("structure_menu"), [&hud, menu](QWidget* layer) {
                    auto* m = new StructureMenu(layer);
                    *menu = m;
                    QObject::connect(m, &StructureMenu::order_asked, m, [&hud](const Dict& op) {
                        hud.wire(QStringLiteral("structure_menu"), QStringLiteral("order_asked"), Dict{{"op", op}});
                    });
                    // The card of the structure is drawn plain again at once.
                    QObject::connect(m, &StructureMenu::closed, m, [&hud] { hud._sync_structures(); });
                    // On a desktop it stands clear of the capsule and of the frame's top column
                    // (the strips, the loot prompt, the Titan panel), the spool and the goal chip,
                    // inside the map's centre over the dock, where that leaves it room.
                    m->set_clearance([&hud] {
                        const Kit::Rects& r = hud.rects();
                        if (r.phone) return StructureMenu::Clearance{};
                        StructureMenu::Clearance c;
                        c.parts = hud._frame_parts();
                        for (QWidget* w : {static_cast<QWidget*>(hud.caps().cap), static_cast<QWidget*>(hud.sheets().jump_spool.data()),
                                           static_cast<QWidget*>(hud.quests().goal_chip.data())})
                            if (w && w->isVisible()) c.parts << QRectF(w->geometry());
                        const QRectF centre = r["centre"];
                        c.room = QRectF(centre.left(), centre.top(), centre.width(), hud._dock_foot() - Kit::EDGE - centre.top());
                        return c;
                    });
                    hud.contacts().structure_menu = std::make_unique<HudStructureSeat>(m);
                }});
    // Escape closes it before any step of the HUD's own ladder, and goes no further.
    s.add_escape_step({QStringLiteral("structure_menu"), std::nullopt,
                       [menu] { return *menu && (*menu)->visible(); },
                       [menu] {
                           if (*menu) (*menu)->close_menu();
                       }});
    CharterTabRegistry::set(QStringLiteral("claims"), [] { return new ClaimsTab(); });
    CharterTabRegistry::set(QStringLiteral("structures"), [] { return static_cast<CharterHostedTab*>(new StructuresTab()); });
}
