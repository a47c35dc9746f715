#pragma once
// The HUD's inspect seam filled with the fleets family's inspect sheet (the sheet itself lives
// in the HUD layer; the seat only points at it).

#include "hud/hud_cards.h"

#include <functional>

class InspectSeat : public HudInspect {
public:
    std::function<bool()> shows;
    std::function<void(const QString& id, bool own)> open_on;
    std::function<void()> refresh_on;

    bool visible() const override { return shows && shows(); }
    void open(const QString& id, bool own, const engine::Dict&) override
    {
        if (open_on) open_on(id, own);
    }
    void refresh(const engine::Dict&) override
    {
        if (refresh_on) refresh_on();
    }
};
