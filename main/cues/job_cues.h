#pragma once
// The job cancel cue (the cancel request's own sound, once the industry reply names the cancel
// and no longer lists the job) and the job completion (`craft_done`, once a job leaves the
// snapshot with its done note in the pilot's log after its end time).

#include "engine/var.h"
#include "main/cues/cue_env.h"

#include <QMap>
#include <QString>

class JobCues {
public:
    struct Cancel {
        qint64 at = 0;
        QString cue;
        QString kind;
        bool playable = false;
        bool answered = false;
        bool confirmed = false;
    };

    explicit JobCues(CueEnv& env) : env_(env) {}

    // id -> {end, kind, output} for the rows of a jobs list that carry a text id.
    static engine::Dict job_rows(const engine::Var& rows);
    // The job kind a cancel note names ("refine", "alloy", "blueprint"), "none" for
    // "No such job.", "" for any other note.
    static QString cancel_kind(const QString& note);
    // Whether a log line is the done note of a job.
    static bool done_note(const engine::Dict& job, const QString& line);
    static bool finished(const engine::Dict& before, const engine::Dict& current, const QMap<QString, Cancel>& cancels,
                         const engine::Array& lines, double now);

    void arm_cancel(const QString& id, const QString& cue, const engine::Dict& state);
    // True when the industry reply is a job cancel reply (it is then no generic answer).
    bool cancel_reply(const engine::Dict& view);
    // True when a completion is proven by this jobs list.
    bool observe(const engine::Array& rows, const engine::Array& log, bool compare);
    void reset();

    const QMap<QString, Cancel>& cancels() const { return cancels_; }

private:
    void prune(const engine::Dict& digest);
    void expire();

    CueEnv& env_;
    QMap<QString, Cancel> cancels_;
    bool has_baseline_ = false;
    engine::Dict base_digest_;
    engine::Array base_log_;
};
