/*
 * Decides when a `skills` request goes out and remembers the progress it last asked about.
 * sync_progress compares a fresh stamp with seen and polls on a difference, while poll_open polls
 * whatever the stamp says. Both hold back while a press is pending, and both move seen only after
 * send returned true, so a failed progress poll is tried again on the next call.
 */
#include "hud/skill_polls.h"

#include "engine/json.h"

using engine::Array;
using engine::Dict;
using engine::Var;

QString SkillPolls::stamp(const Dict& snap)
{
    const Dict shard = snap.get_dict(QStringLiteral("shard"));
    // Name A at level 3 with xp 40 gives ["A",3,40]; another name at the same level and xp still
    // differs.
    const Array parts{Var(snap.get_text(QStringLiteral("name"))), Var(shard.get_int(QStringLiteral("level"))),
                      Var(shard.get_int(QStringLiteral("xp")))};
    return engine::json::write_text(Var(parts));
}

bool SkillPolls::may_send(const Dict& op, const SkillSheet* sheet)
{
    if (op.get_text(QStringLiteral("op")) != QLatin1String("skills") || !sheet) return true;
    return sheet->pending().isEmpty();
}

void SkillPolls::note_sent(const Dict& op, bool sent, SkillSheet* sheet)
{
    if (sent && sheet && op.get_text(QStringLiteral("op")) == QLatin1String("skills")) sheet->poll_sent();
}

void SkillPolls::note_refused(const QString& op, SkillSheet* sheet)
{
    if (sheet) sheet->poll_refused(op);
}

void SkillPolls::reset(SkillSheet* sheet)
{
    seen.clear();
    if (sheet) sheet->reset_polls();
}

bool SkillPolls::poll_open(const Dict& snap, SkillSheet& sheet)
{
    if (!sheet.pending().isEmpty() || !send) return false;
    const bool out = send(Dict{{QStringLiteral("op"), Var("skills")}, {QStringLiteral("hash"), Var(sheet.sheet_hash())}});
    if (out && snap.value(QStringLiteral("shard")).is_dict()) seen = stamp(snap);
    return out;
}

bool SkillPolls::sync_progress(const Dict& snap, bool session_up, SkillSheet* sheet)
{
    // Without a skills dict the stamp is forgotten, so the next snapshot that has one can poll at
    // unchanged progress.
    if (!snap.value(QStringLiteral("skills")).is_dict()) {
        seen.clear();
        return false;
    }
    if (!snap.value(QStringLiteral("shard")).is_dict() || !session_up || !sheet || !send) return false;
    if (!sheet->visible() || sheet->cache_only() || !sheet->by_doing() || !sheet->pending().isEmpty()) return false;
    const QString now = stamp(snap);
    if (now == seen) return false;
    if (!send(Dict{{QStringLiteral("op"), Var("skills")}, {QStringLiteral("hash"), Var(sheet->sheet_hash())}})) return false;
    seen = now;
    return true;
}
