#pragma once
// The confirmation cues of the root node: a request's sound plays only once a later reply or
// snapshot proves its effect within 4000 ms. The cued send records what a request should
// change (a fingerprint of the snapshot, or the hangar rules' watch record); the confirm passes
// after each batch of snapshots, and the answers of market and industry replies, play the
// proven ones; errors and refusals drop them. The job, scan, fleet order and owned power cues
// hang off the same calls.

#include "engine/var.h"
#include "main/cues/cue_env.h"
#include "main/cues/snapshot_audio.h"
#include "main/cues/job_cues.h"
#include "main/cues/order_cue.h"
#include "main/cues/owned_cues.h"
#include "main/cues/scan_cue.h"

#include <QList>
#include <QString>

#include <functional>

class CueSystem {
public:
    struct Wait {
        QString op;
        QString ship;
        QString cue;
        QString by;
        qint64 at = 0;
        // The fingerprint at the send: the picked values (goods and charter), the industry
        // view's fingerprint text (industry), null when empty.
        engine::Var print;
        engine::Dict hangar;
        engine::Var goods;
        engine::Dict role_evidence;
    };

    explicit CueSystem(CueEnv env);
    // The parts hold the environment by reference.
    CueSystem(const CueSystem&) = delete;
    CueSystem& operator=(const CueSystem&) = delete;

    CueEnv env;
    JobCues jobs{env};
    ScanCue scan{env};
    OrderCue order{env};
    OwnedCues owned{env, [this] { return scan.receipt_at(); }};
    SnapshotAudio watch{env};

    // The channel of a cued send: goods, charter, market or industry (any other source: goods).
    static QString channel(const QString& by);

    // Sends through send() and arms the request's wait; returns whether it was sent.
    bool send_cued(const engine::Dict& op, const QString& cue, const QString& by, const engine::Dict& state,
                   const std::function<bool()>& send);
    // After every request that went out (the scan, order and owned power cues arm here).
    void sent(const engine::Dict& op, const engine::Dict& state);

    // A `snap` message merged into state.
    void observe(const engine::Dict& receipt, const engine::Dict& state);
    // After the frame's snapshot was spread (before the job sounds and the watchers).
    void finish();
    // Last in the frame's snapshot step: the scan cue, then the goods and charter passes.
    void cue_snapshot(const engine::Dict& state);
    void confirm(const QString& by, const engine::Dict& state);
    void answer(const QString& by, bool ok, const QString& now_print = QString());
    void drop(const QString& op);
    void refused(const QString& op);
    // The industry reply: its fingerprint becomes the known one.
    QString industry_reply(const engine::Dict& view);

    // Clears every pending cue (the snapshot audio reset).
    void reset();

    const QList<Wait>& waits() const { return waits_; }
    const QString& industry_print() const { return industry_print_; }

private:
    bool unchanged(const Wait& w, const engine::Dict& state) const;

    QList<Wait> waits_;
    QString industry_print_;
};
