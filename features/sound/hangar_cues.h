#pragma once
// The cue rules of the charter hangar, the Dreadnought and the Corvan purchase: `before` records
// from the snapshot at the send what the request should change (an empty record when it cannot
// be judged or would change nothing); `confirmed` says whether a later snapshot, and for a
// recall the log lines added since, prove exactly that change. Pure.

#include "engine/var.h"

#include <QStringList>

class HangarCues {
public:
    static const QStringList& OPS();
    static inline const QString RECALL_NOTE =
        QStringLiteral("The Dreadnought is back in the Drydock. Your own fleet waits berthed at Haven.");

    static bool is_op(const QString& op);
    // op is the request (with its `op` and fields).
    static engine::Dict before(const engine::Dict& op, const engine::Dict& state);
    // notes: the added log lines (a list), or null when unknown.
    static bool confirmed(const engine::Dict& watch, const engine::Dict& state, const engine::Var& notes = {});
};
