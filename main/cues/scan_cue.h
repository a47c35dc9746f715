#pragma once
// The sweep's scan cue: armed after a sent sweep, ready once one receipt carries the sweep's own
// log lines (a scan success line, then "Sweep.") and a fresh ping stamp, played after the spread.

#include "engine/var.h"
#include "main/cues/cue_env.h"

#include <optional>

class ScanCue {
public:
    explicit ScanCue(CueEnv& env) : env_(env) {}

    static engine::Array crown_fit(const engine::Var& rows);
    static bool success_line(const QString& line);

    // After a sweep went out, with the snapshot as it was sent on.
    void arm(const engine::Dict& state);
    void observe(const engine::Dict& receipt, const engine::Dict& state);
    void finish();
    void silence();
    void reset();

    bool open() const { return wait_.has_value(); }
    qint64 receipt_at() const { return receipt_at_; }

private:
    struct Wait {
        qint64 at = 0;
        double sent = 0.0;
        QString pilot;
        engine::Array fit;
        engine::Var before;
        double stamp = 0.0;
        bool ready = false;
    };

    CueEnv& env_;
    std::optional<Wait> wait_;
    qint64 receipt_at_ = -1;
    qint64 quiet_until_ = -1;
};
