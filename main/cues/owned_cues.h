#pragma once
// The owned power cues: jam, reinforce (brace) and a target lock (attack, wing focus), each in a
// lane of its own, confirmed by its sound once the log shows exactly one note of that power and
// the ship rows show a fresh stamp of it.

#include "engine/var.h"
#include "main/cues/cue_env.h"

#include <QHash>
#include <QList>
#include <QStringList>

class OwnedCues {
public:
    static inline const QString BRACE_ON =
        QStringLiteral("Reinforce on. The hull is restored every cycle while it is below full and battery lasts.");
    static inline const QString BRACE_FIRE = QStringLiteral("Reinforce.");
    static inline const QString BRACE_OFF = QStringLiteral("Reinforce off.");
    static inline const QString JAM_NOTE = QStringLiteral("Jam fired.");

    // receipt_at: the time of the last snapshot message (the scan cue's).
    OwnedCues(CueEnv& env, std::function<qint64()> receipt_at) : env_(env), receipt_at_(std::move(receipt_at)) {}

    // The lane a request arms ("jam", "brace", "lock"), "" for none.
    static QString lane_of(const QString& op);
    static QList<engine::Dict> scope(const QString& lane, const QString& kind, const engine::Var& explicit_wings,
                                     const engine::Dict& state);
    // Notes of the lane among the lines; -1 for a contradiction.
    static int note_count(const QString& lane, const engine::Array& lines, const QString& target);
    static bool lock_note(const QString& line, const QString& target);

    void arm(const engine::Dict& op, const engine::Dict& state);
    void observe(const engine::Dict& receipt, const engine::Dict& state);
    void finish();
    // Silences a lane until the latest of its mark, until and the open wait's end.
    void silence(const QString& lane, qint64 until = -1);
    void silence_all();
    void reset();
    bool open(const QString& lane) const { return waits_.contains(lane); }

private:
    CueEnv& env_;
    std::function<qint64()> receipt_at_;
    QHash<QString, engine::Dict> waits_;
    QHash<QString, qint64> quiet_;
};
