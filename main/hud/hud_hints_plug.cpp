#include "main/hud/hud_hints_plug.h"

#include "journal/onboard_hints.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"

#include <QPointer>

#include <memory>

using engine::Dict;

OnboardHints* HudHintsPlug::box(QWidget* layer)
{
    return layer ? layer->findChild<OnboardHints*>(QStringLiteral("OnboardHint"), Qt::FindDirectChildrenOnly) : nullptr;
}

void HudHintsPlug::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<OnboardHints>>();
    HudSlots& s = hud.slots();
    s.add_part({QStringLiteral("onboard_hints"), [seat](QWidget* layer) {
                    if (!*seat) *seat = new OnboardHints(layer);
                }});
    // After every spread, while logged in: a tutorial step is the tutorial view's step.
    s.add_step({QStringLiteral("hints"), QString(), [seat, &hud] {
                    OnboardHints* hints = *seat;
                    if (!hints || !hud.root().logged()) return;
                    const Dict& snap = hud.root().snap;
                    hints->check(snap, hud.top().in_combat, snap.get_dict(QStringLiteral("tutorial")).contains(QStringLiteral("step")));
                }});
}
