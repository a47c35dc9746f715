/*
 * Names the label after the ship id and stores each row it shows.
 */
#include "main/map/null_ship_card.h"

NullShipCard::NullShipCard(const QString& id, QWidget* parent) : QLabel(parent), id_(id) {
    setObjectName(QStringLiteral("ship_card_") + id);
    // Markup in a ship's name shows literally.
    setTextFormat(Qt::PlainText);
}

void NullShipCard::fill(const engine::Dict& row, bool selected) {
    row_ = row;
    selected_ = selected;
    setText(row.get_text(QStringLiteral("label")));
}
