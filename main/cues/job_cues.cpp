/*
 * Proves two things about jobs: that a requested cancel took effect, and that a job ran to its
 * end. arm_cancel() records the request and cancel_reply() checks the industry reply against it,
 * while observe() compares each jobs list and log with the previous pair. Both share cancels_,
 * because a canceled job also leaves the list and must not pass for a finished one.
 */
#include "main/cues/job_cues.h"

#include "main/cues/cue_prints.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

bool blueprint_kind(const QString& kind)
{
    return kind == QLatin1String("manufacture") || kind == QLatin1String("copy") || kind == QLatin1String("me") ||
           kind == QLatin1String("te");
}

}  // namespace

Dict JobCues::job_rows(const Var& rows)
{
    Dict out;
    for (const Var& r : rows.array()) {
        if (!r.is_dict() || !r.get(QStringLiteral("id")).is_text()) continue;
        // A missing or non-numeric end becomes 0, which finished() refuses as an end time.
        const Var& end = r.get(QStringLiteral("end"));
        out.insert(r.get(QStringLiteral("id")).text(),
                   Var(Dict{{"end", end.is_number() ? end.to_float() : 0.0},
                            {"kind", r.get_text(QStringLiteral("kind"))},
                            {"output", r.get_text(QStringLiteral("output"))}}));
    }
    return out;
}

QString JobCues::cancel_kind(const QString& note)
{
    if (note.startsWith(QLatin1String("Refining canceled. "))) return QStringLiteral("refine");
    if (note.startsWith(QLatin1String("Alloy job canceled. "))) return QStringLiteral("alloy");
    if (note.startsWith(QLatin1String("Job canceled. "))) return QStringLiteral("blueprint");
    if (note == QLatin1String("No such job.")) return QStringLiteral("none");
    return QString();
}

bool JobCues::done_note(const Dict& job, const QString& line)
{
    const QString kind = job.get_text(QStringLiteral("kind"));
    const QString output = job.get_text(QStringLiteral("output"));
    // An empty output would otherwise match a note such as "Refining done: .".
    if (output.isEmpty()) return false;
    if (kind == QLatin1String("refine")) return line == QStringLiteral("Refining done: %1.").arg(output);
    if (kind == QLatin1String("alloy")) {
        // The alloy note names only the part before " from ": output "X from Y" matches "Alloy
        // done: X.", and an output without that separator matches nothing.
        const qsizetype from = output.indexOf(QLatin1String(" from "));
        if (from < 0) return false;
        return line == QStringLiteral("Alloy done: %1.").arg(output.left(from));
    }
    if (blueprint_kind(kind)) {
        const QString head = QStringLiteral("Job done: %1.").arg(output);
        return line == head || line == head + QStringLiteral(" It is in your stash.") ||
               line == head + QStringLiteral(" Deploy it from Fleets at Haven.");
    }
    return false;
}

bool JobCues::finished(const Dict& before, const Dict& current, const QMap<QString, Cancel>& cancels, const Array& lines,
                       double now)
{
    int cancel_notes = 0;
    for (const Var& l : lines) {
        const QString k = l.is_text() ? cancel_kind(l.text()) : QString();
        if (!k.isEmpty() && k != QLatin1String("none")) ++cancel_notes;
    }
    // Cancel notes among the new lines make a vanished job ambiguous. The search goes on only if
    // there is exactly one such note and exactly one confirmed cancel, and that cancel is not an
    // alloy job.
    if (cancel_notes > 0) {
        int confirmed = 0;
        QString kind;
        for (const Cancel& c : cancels)
            if (c.confirmed) {
                ++confirmed;
                kind = c.kind;
            }
        if (cancel_notes != 1 || confirmed != 1 || kind == QLatin1String("alloy")) return false;
    }
    for (const Var& l : lines) {
        if (!l.is_text()) continue;
        QString job;
        int n = 0;
        // Counts the vanished jobs this line could describe. If two with the same kind and output
        // left together, n is 2 and the line proves neither.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (current.contains(it->first)) continue;
            if (done_note(it->second.dict(), l.text())) {
                job = it->first;
                ++n;
            }
        }
        if (n != 1 || cancels.contains(job)) continue;
        // The note alone isn't enough: with end 100, a server time of 99 proves nothing and 100
        // does.
        const double end = before.value(job).get_float(QStringLiteral("end"));
        if (std::isfinite(end) && end > 0.0 && end <= now) return true;
    }
    return false;
}

void JobCues::expire()
{
    const qint64 now = env_.now();
    for (auto it = cancels_.begin(); it != cancels_.end();) {
        if (now - it->at > CueEnv::CUE_WAIT_MS) it = cancels_.erase(it);
        else ++it;
    }
}

void JobCues::arm_cancel(const QString& id, const QString& cue, const Dict& state)
{
    // Runs first so that an expired cancel doesn't make the new one count as overlapping.
    expire();
    if (id.isEmpty()) return;
    const Var* job = nullptr;
    for (const Var& r : state.value(QStringLiteral("jobs")).array())
        if (r.is_dict() && CuePrints::text_of(r.get(QStringLiteral("id"))) == id) {
            job = &r;
            break;
        }
    if (!job) return;
    // Replies are matched without a job id, so overlapping cancels can't be told apart and all
    // become silent. They stay recorded, since finished() must still exclude their jobs.
    const bool playable = cancels_.isEmpty();
    for (Cancel& c : cancels_) c.playable = false;
    cancels_.insert(id, Cancel{env_.now(), cue, job->get_text(QStringLiteral("kind")), playable});
}

// The result only says that the note belongs to a cancel, so it is true even when nothing plays.
bool JobCues::cancel_reply(const Dict& view)
{
    const QString note = view.get_text(QStringLiteral("note"));
    const QString kind = cancel_kind(note);
    if (kind.isEmpty()) return false;
    if (cancels_.size() != 1) return true;
    const QString id = cancels_.firstKey();
    Cancel& c = cancels_.first();
    if (!c.playable || c.answered || env_.now() - c.at > CueEnv::CUE_WAIT_MS) return true;
    if (kind == QLatin1String("none")) {
        // The cancel found no job, so the record goes and no longer keeps finished() from
        // reporting that job as completed.
        cancels_.remove(id);
        return true;
    }
    // Set before the checks below, so a reply that fails them still uses up the cancel and a
    // second reply can't play it.
    c.answered = true;
    // The note says only "blueprint" where the stored kind is, for example, "copy" or "te".
    const bool match = kind == c.kind || (kind == QLatin1String("blueprint") && blueprint_kind(c.kind));
    const Var& jobs = view.value(QStringLiteral("jobs"));
    if (!match || !jobs.is_array()) return true;
    // A malformed row leaves it open whether the job is gone, so it blocks the cue just as a row
    // with the job's id does.
    for (const Var& r : jobs.array())
        if (!r.is_dict() || CuePrints::text_of(r.get(QStringLiteral("id"))) == id) return true;
    c.confirmed = true;
    if (!c.cue.isEmpty()) env_.play(c.cue, SfxMix::NO_PLACE);
    return true;
}

void JobCues::prune(const Dict& digest)
{
    const qint64 now = env_.now();
    for (auto it = cancels_.begin(); it != cancels_.end();) {
        // An unanswered cancel survives its job leaving the list, because the snapshot can arrive
        // ahead of the reply.
        if (now - it->at > CueEnv::CUE_WAIT_MS || (it->answered && !digest.contains(it.key()))) it = cancels_.erase(it);
        else ++it;
    }
}

bool JobCues::observe(const Array& rows, const Array& log, bool compare)
{
    const Dict digest = job_rows(Var(rows));
    // The old baseline is copied before it is replaced. It moves on even when compare is false,
    // and the first call after a reset only sets it.
    const bool had = has_baseline_;
    const Dict before = base_digest_;
    const Array before_log = base_log_;
    has_baseline_ = true;
    base_digest_ = digest;
    base_log_ = log;
    bool done = false;
    if (compare && had) {
        const std::optional<Array> lines = CuePrints::private_log_append(Var(before_log), Var(log));
        if (lines) done = finished(before, digest, cancels_, *lines, env_.server_now());
    }
    // Must follow finished(), which still needs the answered cancels of jobs that have just left
    // the list.
    prune(digest);
    return done;
}

void JobCues::reset()
{
    cancels_.clear();
    has_baseline_ = false;
    base_digest_.clear();
    base_log_.clear();
}
