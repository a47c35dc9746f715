#pragma once
// Picking ships and wings by bound keys: the wing ring of "ship_next", cycling ships, and
// picking by position with a second press that centres the camera.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <optional>

class KeyPick {
public:
    static constexpr qint64 DOUBLE_MS = 400;

    // An empty stop, then the slots "1" to "4" whose wing has members (a ship row of that wing,
    // or a wing row with `present` above 0).
    static QStringList wing_ring(const engine::Dict& snap);
    // Whether wings are cycled at all (the fleet has a `wings` dictionary and the pilot is not
    // docked); otherwise ships are cycled instead.
    static bool cycles_wings(const engine::Dict& snap);
    // The slot to send with `wing_select` ("0" for the empty stop); none when no wing is manned.
    static std::optional<QString> next_wing(const engine::Dict& snap, int step);
    // The index of the ship `step` places from the first selected one (the first when none),
    // wrapped; -1 without ships or with step 0.
    static int next_ship(const engine::Dict& snap, int step);

    // Presses of "ship_N": true when the same index was pressed again within 400 ms.
    bool press(int index, qint64 now_ms);

private:
    int last_index_ = -1;
    qint64 last_ms_ = 0;
};
