#pragma once
// The dock capsule's rules, from the snapshot and the ship filter's picks alone: the filter's
// taxonomy of ship classes and factions, which ships it keeps, the filtered step of the ship
// arrows and Tab, the arrows' state and tooltips, Deposit hold, and the More menu's entries.

#include "engine/var.h"

#include <QList>
#include <QString>

class HangarShips {
public:
    HangarShips() = delete;

    static constexpr int HOME_ID = 99;
    static constexpr int ROUTE_ID = 100;
    static constexpr int DEPLOY_ID = 0;

    // The filter's picks ("all" for the unfiltered choice).
    struct Picks {
        QString category = QStringLiteral("all");
        QString sub = QStringLiteral("all");
        bool active() const;
        // Whether the picks keep a ship row (a dictionary whose class and faction match).
        bool keeps(const engine::Var& row) const;
    };

    // Groups by class id (ascending), each with the distinct factions of its rows.
    static engine::Array ship_taxonomy(const engine::Array& ships);
    // The signed row offset an arrow (or Tab) asks for; 0 when no other ship is kept.
    static int filtered_step(const engine::Array& ships, const Picks& picks, int step);

    // One arrow's state.
    struct Arrow {
        bool enabled = false;
        QString tip;
        bool operator==(const Arrow& o) const { return enabled == o.enabled && tip == o.tip; }
    };
    // key: the label of the bound ship_next key, empty when unbound; empty_text: the filter's
    // own explanation of a pick that keeps no ship.
    static Arrow arrow(bool next, const engine::Array& ships, const Picks& picks, const QString& key,
                       const QString& empty_text);
    // The scope sentence the filter adds to its tooltips; empty without a key.
    static QString scope_text(const QString& key);

    // Deposit hold.
    static qint64 hold_count(const engine::Dict& snap);
    static QString deposit_text(qint64 count);
    static QString deposit_tip(qint64 count);

    // The More menu.
    static QString deploy_text(const engine::Dict& snap);
    // The routes the menu lists (found rows with a faction, while ready) and the Haven return.
    static engine::Array routes(const engine::Dict& snap);
    static bool home(const engine::Dict& snap);
    static QString route_name(const engine::Dict& row);
    static QString more_tip(qsizetype routes, bool home);
    struct Entry {
        int id = DEPLOY_ID;
        QString text;
        QString icon;
        QString tip;
        QString service;  // what it emits
        bool separator = false;
    };
    // Every entry of the menu, the deploy entry first.
    static QList<Entry> entries(const engine::Dict& snap);
};
