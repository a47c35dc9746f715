#pragma once
// The pure rules of the Structures tab: the active ship and where it is, the explanation, the
// bill of the day, the detail line of a structure, and which new row to bring into view.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

class StructureListRules {
public:
    StructureListRules() = delete;

    static constexpr qint64 FOCUS_WAIT_MS = 15000;

    enum class Tone { Dim, Bad, Good };
    struct Detail {
        QString text;
        Tone tone = Tone::Good;
    };

    // The first ship in space, alive and selected; else the first in space and alive; else {}.
    static engine::Dict active_ship(const engine::Dict& snap);
    // "" with no ship in space; "a ship is in space" without a name or cell; else "%s is at %s %d,%d".
    static QString ship_words(const engine::Dict& snap);
    // The explanation of how building works, in the classic or the one-map look.
    static QString how(const engine::Dict& view);
    // The bill of the day: daily_total in daily billing, else the claims' bill_day.
    static qint64 bill_of_day(const engine::Dict& snap);
    // "%dh %02dm" from an hour on, else "%dm %02ds" (whole seconds, negatives as 0).
    static QString clock(qint64 seconds);
    // "Building, %s left", or "%s, hull %d%%" with an outpost's vision.
    static Detail detail(const engine::Dict& row, double now);
    // "%s %d,%d": the layer's place name (or the row's layer_name when asked and set), column, row.
    static QString place(const engine::Dict& row, bool own_name);
    // The ids of the rows of mine, in order.
    static QStringList ids(const engine::Array& mine);
    // While the focus is up, the row to bring into view: the last id not seen before (when
    // something was seen), or the last row of a charter's first structures; -1 for none.
    static int focus_row(const QStringList& seen, const QStringList& now, bool focus_up);
};
