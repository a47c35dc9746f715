#pragma once
// The fleets family's cards behind the HUD's card seam: contact, threat, station and
// structure cards are ship tiles, given the row derived against the active ship and the
// tracked contact, their attack and hold asks going through the fleets family (police first).

#include "hud/hud_cards.h"

class FleetSide;

class FleetCards : public HudCards {
public:
    explicit FleetCards(FleetSide& hud) : hud_(hud) {}
    std::unique_ptr<HudCard> make_card(QWidget* parent) override;

private:
    FleetSide& hud_;
};
