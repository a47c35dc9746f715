/*
 * Confirms a sent sweep with one sound. arm() stores the log, ping stamp and scanner fit from
 * before the reply, observe() looks for the sweep's lines and a newer ping in one message, and
 * finish() plays the cue. A doubtful result drops the wait and sets a quiet time during which
 * arm() refuses.
 */
#include "main/cues/scan_cue.h"

#include "main/cues/cue_prints.h"

#include <QRegularExpression>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// Gives ship id, module id, slot and mode as a fingerprint that observe() compares to notice a
// changed ship or module. Empty means that no scan can be expected.
Array ScanCue::crown_fit(const Var& rows)
{
    const std::optional<Dict> lead = CuePrints::crown(rows);
    if (!lead) return {};
    const Var& fitted = lead->value(QStringLiteral("fitted"));
    if (!fitted.is_array()) return {};
    // A scanner goes before a sensor, and the first module found decides: a scanner in another
    // mode gives an empty result without trying the sensor.
    for (const char* slot : {"scanner", "sensor"}) {
        for (const Var& item : fitted.array()) {
            if (!item.is_dict() || !item.get(QStringLiteral("slot")).is_text()) return {};
            if (item.get(QStringLiteral("slot")).text() != QLatin1String(slot)) continue;
            const Var& mode = item.get(QStringLiteral("mode"));
            // A mode that is not text becomes "?" and fails the test below, while an empty mode
            // passes as scan.
            const QString m = mode.is_text() ? mode.text() : QStringLiteral("?");
            const Var& id = item.get(QStringLiteral("id"));
            if ((m.isEmpty() || m == QLatin1String("scan")) && id.is_text() && !id.text().isEmpty())
                return Array{lead->value(QStringLiteral("id")), id, Var(QString::fromLatin1(slot)), Var(m)};
            return {};
        }
    }
    return {};
}

bool ScanCue::success_line(const QString& line)
{
    if (line == QLatin1String("Scan. The ping is fresh.")) return true;
    static const QRegularExpression re(
        QStringLiteral("^Scan\\. ([1-9][0-9]*) cloaked (ships?) visible (in range\\.|in this sector\\.)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch()) return false;
    // Number and noun must agree: "1 cloaked ship" and "3 cloaked ships" pass, "1 cloaked ships"
    // fails.
    return (m.captured(1) == QLatin1String("1")) == (m.captured(2) == QLatin1String("ship"));
}

void ScanCue::arm(const Dict& state)
{
    if (!env_.has_sound() || !env_.session_open()) return;
    const qint64 now = env_.now();
    const Array fit = crown_fit(state.value(QStringLiteral("ships")));
    const Var& log = state.value(QStringLiteral("log"));
    const Var& ping = state.value(QStringLiteral("ping_since"));
    // A null ping is a valid start, meaning no stamp yet, but the key has to be there.
    const bool baseline = state.contains(QStringLiteral("ping_since")) && (ping.is_null() || CuePrints::scan_stamp(ping) > 0.0);
    const double server = env_.server_now();
    const Var& name = state.value(QStringLiteral("name"));
    const bool repeat = wait_ && now - wait_->at <= CueEnv::CUE_WAIT_MS;
    // A sweep sent while another is open drops both, since their lines could not be told apart,
    // and restarts the quiet time.
    if (now < quiet_until_ || repeat || receipt_at_ < 0 || now - receipt_at_ > CueEnv::CUE_WAIT_MS || fit.isEmpty() ||
        !log.is_array() || !baseline || !std::isfinite(server) || server <= 0.0 || !name.is_text() || name.text().isEmpty()) {
        wait_.reset();
        quiet_until_ = now + CueEnv::CUE_WAIT_MS;
        return;
    }
    wait_ = Wait{now, server, name.text(), fit, log, CuePrints::scan_stamp(ping), false};
}

void ScanCue::observe(const Dict& receipt, const Dict& state)
{
    // Set before any early return, because arm() needs the time of the latest message even when no
    // wait is open.
    receipt_at_ = env_.now();
    if (!wait_ || wait_->ready) return;
    if (receipt_at_ - wait_->at > CueEnv::CUE_WAIT_MS || state.get_text(QStringLiteral("name")) != wait_->pilot ||
        crown_fit(state.value(QStringLiteral("ships"))) != wait_->fit) {
        silence();
        return;
    }
    if (!receipt.contains(QStringLiteral("log"))) return;
    const std::optional<Array> lines = CuePrints::private_log_append(wait_->before, receipt.value(QStringLiteral("log")));
    if (!lines) {
        silence();
        return;
    }
    int success = -1;
    int successes = 0;
    int sweeps = 0;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const Var& l = lines->at(i);
        if (!l.is_text()) continue;
        if (success_line(l.text())) {
            success = int(i);
            ++successes;
        }
        if (l.text() == QLatin1String("Sweep.")) ++sweeps;
    }
    if (successes >= 2) {
        silence();
        return;
    }
    // Lines that have nothing to do with the sweep leave the wait open.
    if (successes == 0 && sweeps == 0) return;
    // The success line must stand directly before the one "Sweep." line: indexes 0 and 1 pass, 0
    // and 2 do not.
    const bool pair = sweeps == 1 && successes == 1 && success + 1 < lines->size() &&
                      lines->at(success + 1) == Var(QStringLiteral("Sweep."));
    const double stamp = CuePrints::scan_stamp(receipt.value(QStringLiteral("ping_since")));
    // The ping must be newer than the stored one and no older than the sending, with 0.01 of
    // tolerance.
    if (pair && stamp > wait_->stamp && stamp + 0.01 >= wait_->sent) wait_->ready = true;
    else silence();
}

void ScanCue::finish()
{
    if (!wait_ || !wait_->ready) return;
    wait_.reset();
    if (env_.has_sound() && env_.session_open()) env_.play(QStringLiteral("scan"), SfxMix::NO_PLACE);
}

void ScanCue::silence()
{
    // Without a wait the quiet mark stays as it is.
    if (!wait_) return;
    quiet_until_ = std::max(quiet_until_, wait_->at + CueEnv::CUE_WAIT_MS);
    wait_.reset();
}

void ScanCue::reset()
{
    wait_.reset();
    // With -1 here, arm() refuses until observe() has seen a message.
    receipt_at_ = -1;
    quiet_until_ = -1;
}
