/*
 * Turns each request into one text line in asked, in call order, without drawing anything.
 */
#include "fitting/recording_item_card.h"

void RecordingItemCard::open_item(const QString& item_id, const QString& ship_id, const engine::Dict&,
                                  std::function<QRectF()> room, bool offer_market)
{
    // The room is asked once, at opening, so last_room keeps that moment's rectangle; without a
    // function it is empty and logged as 0x0.
    last_room = room ? room() : QRectF();
    asked << QStringLiteral("open %1 %2 room=%3x%4 market=%5")
                 .arg(item_id, ship_id)
                 .arg(qRound(last_room.width()))
                 .arg(qRound(last_room.height()))
                 .arg(offer_market ? 1 : 0);
}

void RecordingItemCard::follow(const QString& item_id, const QString& ship_id)
{
    asked << QStringLiteral("follow %1 %2").arg(item_id, ship_id);
}

void RecordingItemCard::hide() { asked << QStringLiteral("hide"); }
