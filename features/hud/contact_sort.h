#pragma once
// The contact lists beside the map, as rows: which contacts go to the friendly and police
// columns, the order of the main list (threats first in combat, then by lock, hull or name),
// and which contact grows into the threat card.

#include "engine/var.h"

#include <QString>

class ContactSort {
public:
    // Not a blip, and not a pilot or a hostile or kill-on-sight pilot.
    static bool is_threat(const engine::Dict& row);
    static bool is_friendly_pilot(const engine::Dict& row);
    static bool is_police(const engine::Dict& row);
    static QString id_text(const engine::Var& id);

    // What the rows are sorted with.
    struct Context {
        QString tracked;  // the tracked id (a wing's focus while a view wing is set)
        QString lock;     // the active ship's lock target
        QString sort = QStringLiteral("lock");  // "lock", "hull" or "name"
        bool in_combat = false;
        // The active ship's lock times, copied onto its lock target's row.
        engine::Var lock_at;
        double lock_total = 2.0;
    };
    // The active ship's lock total: lock_total, else lock, else 2.
    static double lock_total_of(const engine::Dict& ship);

    // Rows without id are dropped; every row gains marked and locking (and the lock target
    // my_lock_at and my_lock_total, which other rows lose). Equal keys keep the input order;
    // a row without hull sorts after all others under "hull", one without name after the
    // named ones under "name".
    static engine::Array sorted(const engine::Array& rows, const Context& c);
    // The friendly column: by name ("~" when missing), then id.
    static engine::Array friendly_sorted(const engine::Array& rows);

    // The contact that grows into the threat card: empty unless the new look, not a phone and
    // in combat; else the lock, then the tracked id, whichever first names a threat of rows.
    static QString big_threat(const engine::Array& rows, const Context& c, bool new_look, bool phone);

    struct Split {
        engine::Array friendly;
        engine::Array police;
        engine::Array main;
    };
    // Friendly and fireteam pilots, then the Constabulary, then the rest, in input order.
    static Split split(const engine::Array& rows);

    // The npc rows the columns list: all of them, or while the fleet has wings those in the cell
    // of the viewed wing (while some of it is present at a cell) or else of the active ship in
    // space. *wing_gone: a view wing was asked that stands nowhere (the caller drops it).
    static engine::Array in_view(const engine::Dict& snap, const QString& view_wing, bool* wing_gone = nullptr);
    // The rows that show as cards of the main list, in input order.
    static engine::Array main_cards(const engine::Dict& snap, const QString& view_wing);

    // The heads and the empty text.
    static QString others_head(int others) { return QStringLiteral("Others  %1").arg(others); }
    static QString threat_head(int threats) { return QStringLiteral("%1 engaging").arg(threats); }
    static QString contacts_head(int rows, const QString& wing);
    static QString empty_text(bool docked, bool danger);
};
