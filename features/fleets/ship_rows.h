#pragma once
// The pure rules of ship and contact rows: the keys the HUD derives into each row before a card
// shows it, names, wing ranks, live lock values and hits between two rows of one ship.

#include "engine/var.h"

#include <QString>

class ShipRows {
public:
    ShipRows() = delete;

    // ---- own ship rows ----
    // custom_name, else name, else "Ship"; outside text made plain.
    static QString label(const engine::Dict& row);
    // The snapshot's ship rows (dictionaries only) with label, key, beacon_ready and contact
    // written in: key is n mod 10 for the n-th row with a non-empty id (1 to 9, then 0).
    static engine::Array derive_ships(const engine::Dict& snap);
    // Titan Beacons held: beacon_raiders, beacon_sentries and beacon_breakers of materials.
    static qint64 beacons(const engine::Dict& snap);
    // The row with selected true, else the first ship row, else empty.
    static engine::Dict active_ship(const engine::Dict& snap);

    // ---- contact rows ----
    // The tracked contact: the snapshot's track id, or the viewed wing's focus while a wing is viewed.
    static QString tracked_id(const engine::Dict& snap, const QString& view_wing);
    // A contact row with my_lock_at / my_lock_total, marked and locking written in (removed when
    // they do not hold); allied pilots are returned unchanged.
    static engine::Dict derive_contact(const engine::Dict& row, const engine::Dict& active, const QString& tracked);
    // relation as sent, else "neutral" for a pilot and "npc" otherwise.
    static QString relation(const engine::Dict& row);
    // A pilot at friendly or fireteam.
    static bool is_ally(const engine::Dict& row);
    // label, else name, else "Contact" for a contact at detail 1 or more or a pilot; else "Contact".
    static QString contact_name(const engine::Dict& row);

    // ---- wings ----
    // "0" to "4" give 0 to 4; a text that is no integer 0; integers outside the nearest end.
    static int wing_rank(const engine::Dict& row);
    static int wing_rank_of(const QString& wing);
    // Unassigned rows first, then Wing 1 to 4, keeping the given order within each.
    static engine::Array wing_order(const engine::Array& rows);

    // ---- live values ----
    static double ratio(double value, double full);
    // Seconds left on my_lock_at when the row has it, else on lock_at.
    static double lock_left(const engine::Dict& row);
    // my_lock_total, else lock_total, else lock, else 2.0.
    static double lock_total(const engine::Dict& row);
    static bool locked(const engine::Dict& row);
    // How much the pool fell between two rows of one ship, when that counts as a hit (above the
    // kit's slack for the new capacity); 0 otherwise.
    static double hit(const engine::Dict& old_row, const engine::Dict& new_row, const QString& key);
};
