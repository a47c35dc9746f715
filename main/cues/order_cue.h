#pragma once
// The fleet order cue: a hold, follow or retreat order is confirmed by the radio's line of that
// order once the pilot's log shows the order's own note and the fleet block shows the order on
// exactly the wings it named.

#include "engine/var.h"
#include "main/cues/cue_env.h"

#include <QStringList>

#include <optional>

class OrderCue {
public:
    explicit OrderCue(CueEnv& env) : env_(env) {}

    // hold -> "Hold position", follow -> "Follow", retreat -> "Retreat"; "" for other kinds.
    static QString label(const QString& kind);
    static const QStringList& SLOTS();
    // Sorted slots without repeats; nullopt when invalid.
    static std::optional<QStringList> order_slots(const engine::Var& value);
    // Per slot {order, present, members}; nullopt when the fleet block does not give them.
    static std::optional<engine::Dict> wing_facts(const engine::Var& fleet);
    // The wait an order arms on the snapshot (empty when none).
    static engine::Dict witness(const engine::Dict& op, const engine::Dict& state);
    // -1 disproved, 0 undecided, 1 proven.
    static int receipt(const engine::Dict& wait, const engine::Dict& receipt);

    // After a sent order; receipt_at: ms of the last snapshot message (-1 none).
    void arm(const engine::Dict& op, const engine::Dict& state);
    void observe(const engine::Dict& receipt, const engine::Dict& state);
    void finish();
    void silence();
    void reset();
    bool open() const { return !wait_.empty(); }

private:
    CueEnv& env_;
    engine::Dict wait_;
    qint64 receipt_at_ = -1;
    qint64 quiet_until_ = -1;
};
