#pragma once
// The ship sheet of the stat column: the shown ship's stats in six groups (Offense, Defense,
// the power grid card, Navigation, Capacitor and hold, Hull traits), open blocks off a phone
// and cards on one, with a change mark on every stat a previewed change would move.

#include "engine/var.h"

#include <QList>

class QWidget;

class ShipSheet {
public:
    ShipSheet() = delete;

    // The groups, in order, unparented; after empty: no change marks; power false leaves the
    // power card out.
    static QList<QWidget*> build(const engine::Var& ship, const engine::Dict& after = {}, bool power = true,
                                 double bar_room = 0.0);
    static QWidget* offense(const engine::Dict& stats, const engine::Dict& after, bool open, double bar_room);
    static QWidget* defense(const engine::Dict& stats, const engine::Dict& after, bool open, double bar_room);
    static QWidget* power_card(const engine::Var& ship, const engine::Dict& after, bool open, double bar_room);
    static QWidget* resist_chips(const engine::Dict& stats, const engine::Dict& after);
};
