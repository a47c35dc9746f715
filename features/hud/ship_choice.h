#pragma once
// What the fleet cards, the own-ship strip, the command bar and the wing keys ask for, as
// requests: the card menu's rows and triggers, picks, attacks and holds, the context order on
// a cell, wing selection with the double tap. Pure rules over the snapshot; the HUD shows the
// rows and sends what these return.
//
// Picks and reinforce lines change on the server a round trip later; a local overlay keeps
// what was asked until the snapshot shows it, so two quick taps build on each other.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class ShipChoice {
public:
    static constexpr int SOONER = 1;
    static constexpr int LATER = 2;
    static constexpr int JAM = 3;
    static constexpr int GRAPPLE = 4;
    static constexpr int INSPECT = 90;
    static constexpr double REINFORCE_DEFAULT = 0.4;
    static constexpr double REINFORCE_CEILING = 0.95;  // the balance value's fallback
    static constexpr qint64 DOUBLE_TAP_MS = 400;

    struct MenuRow {
        int id = 0;            // 0 for a separator
        QString text;          // a separator's title may be empty
        bool checkable = false;
        bool checked = false;
        bool operator==(const MenuRow&) const = default;
    };

    // The first ship row whose id, as text, is id; empty when none.
    static engine::Dict ship_row(const engine::Dict& snap, const QString& id);
    // The card menu for a ship row; none when the ship has no row.
    static QList<MenuRow> card_menu(const engine::Dict& row, bool new_look);
    // The reinforce ceiling from the balance value: rounded down to a tenth, never below 0.
    static double reinforce_ceiling(double balance_max);
    // The trigger a chosen row sends for the ship's row; empty for Inspect and unknown rows.
    static engine::Dict trigger(int item, const QString& ship, const engine::Dict& row, double ceiling);

    // The pick request with id's mark flipped among the picked ships, in snapshot order.
    static engine::Dict pick(const engine::Dict& snap, const QString& id);
    // A contact card's Attack: the request, or an error line to write instead.
    struct Attack {
        engine::Dict request;  // empty when nothing is sent
        QString error;
    };
    static Attack attack(const engine::Dict& active_row, const QString& target, bool solo, const QString& view_wing);
    static engine::Dict hold(bool solo);
    static engine::Dict solo(engine::Dict order, bool solo);
    // The map's context order on a cell: the first non-station contact there that is no pilot or
    // a hostile pilot is the focus target; else a move. Nothing while docked.
    struct Context {
        engine::Dict move;    // a move request, or empty
        QString focus;        // the focus target's id, or empty
    };
    static std::optional<Context> context_order(const engine::Dict& snap, int x, int y);
    // The requests of a wing press (slot "0" is the main body): [request] in order.
    static QList<engine::Dict> wing_requests(const QString& slot, const QString& mode);

    // Local state kept between presses.
    class Pending {
    public:
        // The snapshot as the player asked it: the picks and reinforce lines asked for, over
        // the rows the server sent. A request the snapshot now shows drops out.
        engine::Dict overlay(const engine::Dict& snap);
        // Notes what a sent request asked for.
        void note_pick(const engine::Dict& request);
        void note_trigger(const engine::Dict& request);
        // Notes a wing_select sent while the snapshot showed snap: the fleet's selection becomes
        // that one wing (none for the main body, slot "0"), the listed `slots`, or, with `add`,
        // the selection so far with the slot added. The asks drop out as the snapshot shows
        // them, all of them when it shows another selection.
        void note_wing(const engine::Dict& request, const engine::Dict& snap);
        bool empty() const { return !picks_ && reinforce_.isEmpty() && wing_asks_.isEmpty(); }

    private:
        std::optional<QStringList> picks_;
        QHash<QString, double> reinforce_;
        QStringList wing_base_;            // the selection shown when the first ask went
        QList<QStringList> wing_asks_;     // the selections asked, oldest first
    };

    // The wing keys' double tap: same number, less than 400 ms apart.
    class WingTaps {
    public:
        bool tap(int number, qint64 now_ms);

    private:
        int last_ = 0;
        qint64 at_ = 0;
    };
};
