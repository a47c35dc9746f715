#pragma once
// The player's own ships as cards in the fleet column: once per snapshot each ship row with
// an id gets its label and number key written into it and one card filled from it; the cards
// follow the column's other cards in wing order, and cards of ships that left are freed.

#include "engine/var.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class RootCore;

class OwnShipCards {
public:
    explicit OwnShipCards(RootCore& root) : root_(root) {}

    // The id of a ship row as text ("" when it has none).
    static QString id_of(const engine::Var& row);
    // Beacons in the stash: "beacon_" materials plus one per Dreadnought faction.
    static qint64 _beacons_in_stash(const engine::Dict& snap);
    // Fills the column from the rows (written back with `label`, `key`, `beacon_ready` and
    // `contact`) and keeps the table of cards by ship id.
    void _sync_tiles(QWidget* column, engine::Array& rows, QHash<QString, QPointer<QWidget>>& tiles);

private:
    RootCore& root_;
};
