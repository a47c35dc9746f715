#pragma once
// What the own-ship cards need from the fleets subsystem and the HUD: making a ship card in
// the fleet column (wired to the root's ship choice, pick toggle, beacon, card menu and the
// command bar's wing drags), filling it from its row, the cards' wing order, and the HUD's
// contact cells, station card and fleet drawer. The stock parts make null cards that keep
// their row; the fleets subsystem installs its own (RootMap::card_parts).

#include "engine/var.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

class QWidget;
class RootCore;

class ShipCardParts {
public:
    virtual ~ShipCardParts() = default;
    virtual QWidget* make(RootCore& root, const QString& id, QWidget* column);
    // set_compact, reduced flash and set_tile(row, own, selected).
    virtual void fill(QWidget* card, const engine::Dict& row, bool selected, bool reduced_flash);
    // The rows in the ship card's wing order.
    virtual QList<engine::Dict> wing_order(const QList<engine::Dict>& rows);
    // Cells that hold contacts (the HUD's danger reading); by default every blip and npc cell.
    virtual QSet<QPoint> contact_cells(const engine::Dict& snap);
    virtual void compact_station() {}
    virtual void sync_fleet_drawer_selection() {}
};
