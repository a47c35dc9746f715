#pragma once
// The Wrecks window's rules, callable without a window: whether no own ship is in space, the
// wrecks in the sectors where own ships are, which of them Take can empty, a wreck's text and
// the time left on a Remnant's salvage. Times are read against the server time given.

#include "engine/var.h"

#include <QString>

class WreckRules {
public:
    WreckRules() = delete;

    static inline const QString TAKE_TIP =
        QStringLiteral("moves this wreck's items and materials into your hold; what does not fit stays.");
    static inline const QString EMPTY = QStringLiteral(
        "No wrecks where your ships are. A destroyed ship leaves a wreck in its sector: fly a ship there, then open "
        "this list to take what it holds.");

    // Docked, no active ship, or the active ship not in space.
    static bool out_of_space(const engine::Dict& snap);
    // In the snapshot's order: the wrecks on the snapshot's layer in a cell of an own ship in
    // space there; none when out of space.
    static engine::Array wrecks_here(const engine::Dict& snap);
    // At least one item, or cargo.
    static bool takeable(const engine::Dict& wreck);
    // What a row says the wreck holds.
    static QString wreck_text(const engine::Dict& snap, const engine::Dict& wreck, double now);
    // Seconds until the soonest own salvage of this wreck completes; -1 with none.
    static double salvage_left(const engine::Dict& snap, const engine::Dict& wreck, double now);
    // The list's stamp: what rebuilds the rows (not the texts that move between snapshots).
    static QString stamp(const engine::Array& wrecks);
    // The wreck's id as text (a number or a text on the wire).
    static QString id_of(const engine::Dict& wreck);
};
