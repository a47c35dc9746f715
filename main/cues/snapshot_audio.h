#pragma once
// The snapshot audio watchers: once per frame with snapshots the new watch record is compared
// with the previous one and the differences play sounds, voice lines and alarm toasts; own ship
// losses are confirmed by their receipts; new chat lines pick "chat" or "chat_mention".

#include "main/cues/cue_env.h"
#include "main/cues/snapshot_watch.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <limits>

class SnapshotAudio {
public:
    explicit SnapshotAudio(CueEnv& env) : env_(env) {}
    SnapshotAudio(const SnapshotAudio&) = delete;
    SnapshotAudio& operator=(const SnapshotAudio&) = delete;

    static constexpr qint64 JAMMED_GAP_MS = 120000;

    // Shows an alarm toast ("! " and the text).
    std::function<void(const QString&)> alarm = [](const QString&) {};

    void listen(const engine::Dict& snap, const engine::Dict& lost, bool saw_loss_receipt);
    engine::Dict observe_own_losses(const engine::Array& ships, const engine::Var& receipts, bool compare);
    // Forgets the previous record, the heard pilots, the loss baseline and a waiting dock cue;
    // the time of the last jammed line stays.
    void reset();

private:
    void _observe_dock_audio(const engine::Dict& snap, const SnapshotWatch::Record& now, const engine::Dict& lost, bool saw);
    SfxMix::Place _at(const engine::Var& row) const;
    QSet<QString> _pilots(const engine::Dict& snap) const;

    CueEnv& env_;
    SnapshotWatch::Record was_;
    bool fresh_ = true;
    QSet<QString> heard_;
    // The loss baseline.
    bool have_base_ = false;
    engine::Dict base_ships_;
    bool have_receipts_ = false;
    engine::Var base_receipts_;
    QHash<QString, qint64> held_;
    // A dock that may be a respawn.
    bool dock_wait_ = false;
    QSet<QString> dock_ids_;
    qint64 dock_at_ = 0;
    qint64 jammed_at_ = std::numeric_limits<qint64>::min() / 2;
};

// Picks "chat_mention" when a line newer than the last heard one names the pilot, else "chat".
class ChatCue {
public:
    QString pick(const engine::Dict& snap);

private:
    qint64 newest_ = -1;
};
