#pragma once
// The seam of the item card (the hangar's item inspector) as the fitting sheet and the HUD use
// it: opening the card on a module of a ship inside a room, following a module after a fit or
// removal, hiding. A sheet that gives the card its room joins ROOM_GROUP. Until the hangar's
// card is installed, the HUD holds the recording stand-in.

#include "engine/var.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

class ItemCard {
public:
    static constexpr const char* ROOM_GROUP = "item_card_room";
    static constexpr double INSET = 8.0;
    static constexpr double ROOM_MIN = 120.0;
    static constexpr double WIDTH = 384.0;

    virtual ~ItemCard() = default;
    // room: the rectangle (screen coordinates) the card must keep inside; none: the first
    // member of ROOM_GROUP that gives one.
    virtual void open_item(const QString& item_id, const QString& ship_id, const engine::Dict& snap,
                           std::function<QRectF()> room, bool offer_market) = 0;
    virtual void follow(const QString& item_id, const QString& ship_id) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    // The card's width (a phone's is never wider than its frame less twice the inset).
    virtual double card_w() const { return WIDTH; }

    // The hangar installs its card maker here; none: the recording stand-in.
    static inline std::function<std::unique_ptr<ItemCard>(QWidget* layer)> maker;
    static std::unique_ptr<ItemCard> make(QWidget* layer);
};
