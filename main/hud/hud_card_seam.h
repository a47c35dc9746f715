#pragma once
// The fitting sheet's item card seam filled with the HUD's item card: the sheet and its HUD
// wiring open, follow and hide the one card the HUD made in its layer, found in the window of
// the layer the sheet was made in. The hangar's stage art fills the sheet's stage seam too.

#include "fitting/item_card.h"

#include <QPointer>

class ItemInspector;

class HudCardSeam : public ItemCard {
public:
    explicit HudCardSeam(QWidget* layer);

    void open_item(const QString& item_id, const QString& ship_id, const engine::Dict& snap,
                   std::function<QRectF()> room, bool offer_market) override;
    void follow(const QString& item_id, const QString& ship_id) override;
    void hide() override;
    bool visible() const override;
    double card_w() const override;

    // Installs the card maker (unless one is set already) and the stage art.
    static void install();

private:
    ItemInspector* card() const;
    QPointer<QWidget> layer_;
};
