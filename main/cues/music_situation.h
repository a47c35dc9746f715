#pragma once
// What the music should be for the current state: the title music on the login page or before
// any snapshot, else the map layer's music with the docked flag and whether an own ship fights;
// and the non-pilot contacts that share a cell with the player's ships in space.

#include "engine/var.h"

#include <QString>

class MusicSituation {
public:
    struct Want {
        bool title = false;
        QString layer;
        bool docked = false;
        bool combat = false;
        bool operator==(const Want&) const = default;
    };

    // An own ship fires, locks (a lock time still running) or was recently hurt; never docked.
    static bool fighting(const engine::Dict& snap);
    static Want decide(const engine::Dict& snap, bool login_visible);
    // Contact id to hull fraction, for contacts (not pilots) in a cell with an own ship in space.
    static engine::Dict _hostiles_here(const engine::Dict& snap);
};
