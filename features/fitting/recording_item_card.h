#pragma once
// The item card's stand-in while the hangar's card is not built: it shows nothing and records
// every ask ("open <item> <ship> room=<w>x<h> market=<0|1>", "follow <item> <ship>", "hide").

#include "fitting/item_card.h"

#include <QStringList>

class RecordingItemCard : public ItemCard {
public:
    void open_item(const QString& item_id, const QString& ship_id, const engine::Dict& snap,
                   std::function<QRectF()> room, bool offer_market) override;
    void follow(const QString& item_id, const QString& ship_id) override;
    void hide() override;
    bool visible() const override { return false; }

    QStringList asked;
    QRectF last_room;
};
