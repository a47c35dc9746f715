#pragma once
// What the duel strip and the fireteam invite strip show for a snapshot. Names come from other
// pilots: the strips show them as plain text.

#include "engine/var.h"

#include <QColor>
#include <QString>

class DuelStrip {
public:
    struct View {
        bool shown = false;
        QString text;
        QColor colour;
        bool accept = false;
        bool decline = false;
    };
    // "waiting": this pilot offered, Decline only; "offered": another pilot offered, both
    // buttons; anything else hides the strip.
    static View duel(const engine::Dict& snap);
    // The fireteam's invite: hidden unless a non-empty dictionary.
    static View invite(const engine::Dict& snap);
};
