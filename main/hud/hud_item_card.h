#pragma once
// The HUD's side of the item card: it makes the card once in the HUD layer, pins it below the
// frame's top right corner on every layout (the fitting screen's pane while that stands in a
// pair), spreads every snapshot to it, opens it when the fitting panel asks to inspect a module
// and follows the module the fitting panel moves, and turns the card's signals into requests
// through the wiring table. The card lives in the HUD layer; these functions find it there.

#include "engine/var.h"

#include <QString>

class Hud;
class ItemInspector;
class QWidget;

class HudItemCard {
public:
    HudItemCard() = delete;

    // Makes the card in the layer, wires its signals and pins it.
    static ItemInspector* build(Hud& hud, QWidget* layer);
    // The card in the HUD layer; none before the interface is built.
    static ItemInspector* card(const Hud& hud);
    // Where the card's top left corner goes for these rectangles.
    static QPointF pin_spot(const Hud& hud);
    // The fan-out's step: the snapshot to the card.
    static void refresh(Hud& hud);
    // The wiring's handlers (inspector_open_item, inspector_follow, inspector_hide); false for
    // any other handler.
    static bool call(Hud& hud, const QString& handler, const engine::Dict& args);
    // Whether the card may go on showing: no full screen but the fitting screen (alone or in a
    // pane beside another) is in front.
    static bool may_show(const Hud& hud);
};
