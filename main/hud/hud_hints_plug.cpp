/*
 * Creates the hint box as a HUD part and registers a step that hands it the current state to
 * check. Both share one QPointer, so the step does nothing before the box is built or after it is
 * destroyed. The box calls keep_out when it needs the rectangles to avoid.
 */
#include "main/hud/hud_hints_plug.h"

#include "journal/onboard_hints.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

// The HUD parts over the map that a hint box keeps clear of.
const QStringList KEEP_CLEAR{"TopBar",      "StatusCapsule", "NewsTicker",    "CommandBar",   "CapsuleDock", "PowersRow",
                             "FleetTab",    "ContactTab",    "FleetColumn",   "ContactColumn", "FriendlyColumn",
                             "TitanPanel",  "GoalChip",      "WorkspaceRail", "ShipStrip",    "DuelStrip",   "TeamStrip",
                             "ChatDock",    "NewWing",       "HoldFigures",   "Hold",         "LayerBadge",  "GuestChip",
                             "WreckChip",   "LootPrompt",    "CallRow",       "HudJumpSpool", "WorkspaceLayoutsButton"};

}  // namespace

// Finds the box by object name among the layer's direct children only; a null layer or no match
// gives null.
OnboardHints* HudHintsPlug::box(QWidget* layer)
{
    return layer ? layer->findChild<OnboardHints*>(QStringLiteral("OnboardHint"), Qt::FindDirectChildrenOnly) : nullptr;
}

void HudHintsPlug::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<OnboardHints>>();
    HudSlots& s = hud.slots();
    s.add_part({QStringLiteral("onboard_hints"), [seat](QWidget* layer) {
                    // If the part's maker runs again while a box is alive, that box is kept.
                    if (*seat) return;
                    auto* box = new OnboardHints(layer);
                    *seat = box;
                    // The box keeps clear of the HUD's parts that stand over the map.
                    box->keep_out = [layer] {
                        QList<QRectF> out;
                        // Worked out on each call, so moved or hidden parts count as they are now.
                        // Nested widgets are mapped to the layer: one at (10, 20) inside a direct
                        // child at (100, 50) yields (110, 70).
                        for (const QString& name : KEEP_CLEAR)
                            for (QWidget* w : layer->findChildren<QWidget*>(name))
                                if (w->isVisible() && !w->size().isEmpty())
                                    out << QRectF(w->mapTo(layer, QPoint()), w->size());
                        return out;
                    };
                }});
    // After every spread, while logged in: a tutorial step is the tutorial view's step.
    s.add_step({QStringLiteral("hints"), QString(), [seat, &hud] {
                    OnboardHints* hints = *seat;
                    if (!hints || !hud.root().logged()) return;
                    const Dict& snap = hud.root().snap;
                    hints->check(snap, hud.top().in_combat, snap.get_dict(QStringLiteral("tutorial")).contains(QStringLiteral("step")),
                                 hud.root().view_wing);
                }});
}
