/*
 * Holds a request's sound back until its effect is seen. send_cued() reads the values the request
 * should change, sends it and queues a Wait. Later snapshots settle goods and charter waits
 * through confirm(), while answer() settles the oldest wait of a reply's channel and can hand an
 * industry wait over to the goods pass. Within a frame the order is observe() for the merged
 * messages, then finish(), then cue_snapshot().
 */
#include "main/cues/cue_system.h"

#include "main/cues/cue_prints.h"
#include "sound/hangar_cues.h"

#include <QHash>
#include <QSet>

using engine::Array;
using engine::Dict;
using engine::Var;

// Members are built in declaration order, so env exists before the parts bind to it; they refer to
// this member and not to the parameter.
CueSystem::CueSystem(CueEnv e) : env(std::move(e)) {}

QString CueSystem::channel(const QString& by)
{
    if (by == QLatin1String("charter") || by == QLatin1String("market") || by == QLatin1String("industry")) return by;
    return QStringLiteral("goods");
}

bool CueSystem::send_cued(const Dict& op, const QString& cue, const QString& by_in, const Dict& state,
                          const std::function<bool()>& send)
{
    const QString by = channel(by_in);
    const QString name = op.get_text(QStringLiteral("op"));
    const QString ship = CuePrints::text_of(op.value(QStringLiteral("ship")));
    const bool hangar_op = HangarCues::is_op(name);
    Dict watch;
    // The watch stays empty for other operations. For a hangar operation an empty watch means
    // there is nothing to prove, and no wait is queued below.
    if (hangar_op && !cue.isEmpty()) watch = HangarCues::before(op, state);
    // Industry waits compare against the last known industry reply, which is null until one has
    // arrived after a reset.
    const Var print = by == QLatin1String("industry") ? (industry_print_.isEmpty() ? Var() : Var(industry_print_))
                                                      : CuePrints::cue_op_value(name, ship, by, state);
    // Taken before the send: the evidence reads the snapshot as it was asked on.
    const Dict evidence = name == QLatin1String("charter_role") ? CuePrints::role_evidence(op, state) : Dict();
    // A second fingerprint, taken from the snapshot, lets answer() pass an industry wait on to the
    // goods pass.
    const Var goods = by == QLatin1String("industry") ? CuePrints::cue_op_value(name, ship, QStringLiteral("goods"), state) : Var();
    const bool was_sent = send();
    // A job cancel gets no Wait here; JobCues keeps its own record and matches it against the
    // industry reply.
    if (name == QLatin1String("job_cancel")) {
        if (was_sent && env.has_sound() && !cue.isEmpty())
            jobs.arm_cancel(CuePrints::text_of(op.value(QStringLiteral("job"))), cue, state);
        return was_sent;
    }
    // The result tells whether the request went out, not whether a wait was queued.
    if (!was_sent || !env.has_sound() || cue.isEmpty() || (hangar_op && watch.empty())) return was_sent;
    Wait w;
    w.op = name;
    w.ship = ship;
    w.cue = name == QLatin1String("deposit") ? QStringLiteral("deposit") : cue;
    w.by = by;
    w.at = env.now();
    w.print = print;
    w.hangar = watch;
    w.goods = goods;
    w.role_evidence = evidence;
    waits_.append(w);
    return true;
}

void CueSystem::sent(const Dict& op, const Dict& state)
{
    const QString name = op.get_text(QStringLiteral("op"));
    if (name == QLatin1String("sweep")) scan.arm(state);
    if (name == QLatin1String("order") && env.has_sound()) order.arm(op, state);
    owned.arm(op, state);
}

void CueSystem::observe(const Dict& receipt, const Dict& state)
{
    // owned holds a callback to scan.receipt_at(), so scan takes the message first; otherwise a
    // read from within owned.observe() would come before scan had seen it.
    scan.observe(receipt, state);
    owned.observe(receipt, state);
    order.observe(receipt, state);
}

void CueSystem::finish()
{
    order.finish();
    owned.finish();
}

// True means "not proven yet", which keeps the wait queued. A null fingerprint counts as
// unchanged, so such a wait can only run out in the snapshot passes.
bool CueSystem::unchanged(const Wait& w, const Dict& state) const
{
    if (HangarCues::is_op(w.op)) {
        const Var& before = w.hangar.value(QStringLiteral("log"));
        const Var& now = state.value(QStringLiteral("log"));
        Var notes;
        if (before.is_array() && now.is_array())
            if (const std::optional<Array> lines = CuePrints::private_log_append(before, now)) notes = Var(*lines);
        return !HangarCues::confirmed(w.hangar, state, notes);
    }
    if (w.op == QLatin1String("charter_role")) return !CuePrints::role_confirmed(w.role_evidence, state);
    return w.print.is_null() || w.print == CuePrints::cue_op_value(w.op, w.ship, w.by, state);
}

// Rebuilds the queue: expired waits of every channel go, waits of other channels and unproven ones
// stay, and proven ones play and go. Two waits proven in one pass with the same cue make one
// sound.
void CueSystem::confirm(const QString& by, const Dict& state)
{
    const qint64 now = env.now();
    QList<Wait> stay;
    QSet<QString> played;
    // Waits of the same request kind and ship watch the same values: each is read once per
    // pass, and a wait whose fingerprint equals one already judged takes that verdict.
    struct Judged {
        QString key;
        Var print;
        bool unchanged;
    };
    QList<Judged> judged;
    QHash<QString, Var> values;
    auto still = [&](const Wait& w) {
        // These verdicts rest on evidence stored in the wait itself, or need no reading, so they
        // bypass the shared values.
        if (HangarCues::is_op(w.op) || w.op == QLatin1String("charter_role") || w.print.is_null()) return unchanged(w, state);
        const std::optional<QStringList> keys = CuePrints::op_keys(w.op);
        // Waits with equal keys share one reading, so the key must hold whatever the value depends
        // on. Keys "a" and "ships.b" for ship 7 give "a,ships.b|7"; an operation without keys on
        // the goods channel gives "*goods|".
        const QString key = (keys ? keys->join(QLatin1Char(',')) : QStringLiteral("*") + w.by) + QLatin1Char('|') +
                            (keys && keys->join(QString()).contains(QLatin1String("ships.")) ? w.ship : QString());
        for (const Judged& j : judged)
            if (j.key == key && j.print == w.print) return j.unchanged;
        auto it = values.constFind(key);
        if (it == values.constEnd()) it = values.insert(key, CuePrints::cue_op_value(w.op, w.ship, w.by, state));
        const bool same = w.print == *it;
        judged.append(Judged{key, w.print, same});
        return same;
    };
    for (const Wait& w : waits_) {
        // The limit is inclusive: with a 4000 ms window, a wait aged 4000 can still play and one
        // aged 4001 is dropped.
        if (now - w.at > CueEnv::CUE_WAIT_MS) continue;
        if (w.by != by || still(w)) {
            stay.append(w);
            continue;
        }
        if (!played.contains(w.cue)) {
            played.insert(w.cue);
            env.play(w.cue, SfxMix::NO_PLACE);
        }
    }
    waits_ = stay;
}

void CueSystem::cue_snapshot(const Dict& state)
{
    scan.finish();
    if (waits_.isEmpty()) return;
    confirm(QStringLiteral("goods"), state);
    confirm(QStringLiteral("charter"), state);
}

void CueSystem::answer(const QString& by, bool ok, const QString& now_print)
{
    const qint64 now = env.now();
    // Stale waits go first, or a late reply would be matched to a request that has already run
    // out.
    waits_.removeIf([now](const Wait& w) { return now - w.at > CueEnv::CUE_WAIT_MS; });
    qsizetype i = 0;
    while (i < waits_.size() && waits_[i].by != by) ++i;
    if (i >= waits_.size()) return;
    Wait w = waits_.takeAt(i);
    // The send time is kept on this handover, so the goods pass gets only what is left of the
    // window.
    if (by == QLatin1String("industry") && (CuePrints::GOODS_SETTLED().contains(w.op) || w.print.is_null()) &&
        !w.goods.is_null()) {
        // The goods pass confirms it from the snapshot, within the same window.
        w.by = QStringLiteral("goods");
        w.print = w.goods;
        waits_.append(w);
        return;
    }
    // Without a new fingerprint, ok alone is enough. With one, it must differ from a known old
    // one: "a" then "b" plays, while "a" then "a", or no old value, stays silent.
    if (ok && !w.cue.isEmpty() && (now_print.isEmpty() || (!w.print.is_null() && w.print.text() != now_print)))
        env.play(w.cue, SfxMix::NO_PLACE);
}

void CueSystem::drop(const QString& op)
{
    if (op.isEmpty()) owned.silence_all();
    else if (const QString lane = OwnedCues::lane_of(op); !lane.isEmpty()) owned.silence(lane);
    if (op.isEmpty() || op == QLatin1String("sweep") || op == QLatin1String("sensor")) scan.silence();
    if (op.isEmpty() || op == QLatin1String("order")) order.silence();
    if (op.isEmpty()) {
        waits_.clear();
        return;
    }
    // A named operation loses only its oldest wait; later requests of the same kind keep theirs.
    for (qsizetype i = 0; i < waits_.size(); ++i)
        if (waits_[i].op == op) {
            waits_.removeAt(i);
            return;
        }
}

void CueSystem::refused(const QString& op)
{
    if (env.has_sound() && CuePrints::DENY_OPS().contains(op)) env.play(QStringLiteral("deny"), SfxMix::NO_PLACE);
}

QString CueSystem::industry_reply(const Dict& view)
{
    // Queued waits hold their own copy of the earlier text, so replacing it here doesn't disturb
    // their comparison.
    industry_print_ = CuePrints::cue_industry_print(view);
    return industry_print_;
}

void CueSystem::reset()
{
    waits_.clear();
    industry_print_.clear();
    jobs.reset();
    scan.reset();
    order.reset();
    owned.reset();
    watch.reset();
}
