#pragma once
// The combat, danger and docked state worked out from the snapshot once per fan-out: which
// cells hold danger or contacts, whether the player is in combat (a hostile in an own cell, a
// busy ship, or an own ship that lost hull or shield within the combat window), and whether
// the player is docked. Kept apart from the widgets that show it.

#include "engine/var.h"

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QString>

#include <optional>

class CombatState {
public:
    static constexpr qint64 COMBAT_LINGER_MS = 5000;

    // The cells of own ships in space on the snapshot's layer (a row without cell counts 8,8).
    static QSet<QPoint> own_cells(const engine::Dict& snap);
    // The combat window in milliseconds: the balance value "gear_powers.COMBAT_WINDOW" in
    // seconds (fallback 5), rounded, never below 0.
    static qint64 linger_ms();
    // Any ship firing, locking, travelling or just hurt (travel counts, contacts do not).
    static bool fight_busy(const engine::Dict& snap);

    // What one pass of the danger scan found.
    struct Scan {
        QSet<QPoint> danger;             // cells one step from an own cell holding a threat blip
        QSet<QPoint> contacts;           // own cells holding a contact that is a threat
        QHash<QString, engine::Var> at;  // contact id -> its cell as sent
        int near = 0;                    // threat blips one step out, one per blip
    };
    static Scan scan(const engine::Dict& snap);

    // The combat test of one pass at now_ms (process clock); true when in_combat flipped.
    bool test(const engine::Dict& snap, bool hostile_near, qint64 now_ms, qint64 window_ms);

    bool in_combat = false;
    // When an own ship was last seen losing pools; none until it happens, so nothing lingers
    // at start-up whatever the window.
    std::optional<qint64> hurt_at;
    // Ship id -> [hull, shield] seen by the previous pass.
    QHash<QString, QPair<double, double>> seen;
};

// The docked flag and the station it belongs to.
class DockedState {
public:
    // True when the flag changed with this snapshot.
    bool sync(const engine::Dict& snap);
    bool is_docked = false;
    engine::Dict station;
};
