/*
 * Falls back to the recording card when maker is unset or returns null.
 */
#include "fitting/item_card.h"

#include "fitting/recording_item_card.h"

std::unique_ptr<ItemCard> ItemCard::make(QWidget* layer)
{
    if (maker) {
        if (std::unique_ptr<ItemCard> card = maker(layer)) return card;
    }
    return std::make_unique<RecordingItemCard>();
}
