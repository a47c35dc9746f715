/*
 * Shares one guarded pointer between the part that creates the warm-up object and the step that
 * reports the login state, so the step does nothing while no such object exists.
 */
#include "main/hud/hud_graphics_warmup.h"

#include "hangar/graphics_warmup.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"

#include <QPointer>

#include <memory>

void HudGraphicsWarmup::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<GraphicsWarmup>>();
    HudSlots& s = hud.slots();
    s.add_part({QStringLiteral("graphics_warmup"), [seat](QWidget* layer) { *seat = new GraphicsWarmup(layer); }});
    s.add_step({QStringLiteral("graphics_warmup"), QString(), [seat, &hud] {
                    if (*seat) (*seat)->note_session(hud.root().logged());
                }});
}
