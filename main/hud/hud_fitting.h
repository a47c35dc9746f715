#pragma once
// The fitting sheet in the HUD: its screen row (the panel made in the HUD layer, the opener
// that sends `card` and opens the sheet on a ship, its history context), the snapshot step
// that feeds it while it shows, the sheet that takes its refusals, and the handlers of the
// panel wiring's calls it answers (the item card's seam, the list scroll after a pick, the
// ship the root node takes). It lives as long as the HUD's registrations.

#include "engine/var.h"
#include "fitting/fitting_panel.h"

#include <QPointer>
#include <QRectF>

#include <memory>


class Hud;
class ItemCard;
class QWidget;

class HudFitting {
public:
    explicit HudFitting(Hud& hud);
    ~HudFitting();

    // Registers the row, the step, the refusal sheet and the handlers on the HUD's slots.
    static void plug(Hud& hud);

    FittingPanel* panel() const { return panel_; }
    ItemCard* card() const { return card_.get(); }

    FittingPanel* make(QWidget* layer);
    // The registry's opener: notes the ship card it came from, sends `card`, shows the sheet
    // on the asked ship and flies the card into the stage.
    void open_inventory(QWidget* from_card, bool resume, const QString& ship_id);
    void sync();

private:
    void _wire();
    void _fly_card(QWidget* card, const QRectF& from);

    Hud& hud_;
    QPointer<FittingPanel> panel_;
    std::unique_ptr<ItemCard> card_;
};
