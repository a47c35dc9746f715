/*
 * Passes the stored value through WorkspaceLayoutState both ways: a read hands out a validated
 * Dict, and a write merges one device's profile into the current record. result_text() then turns
 * the outcome of a write into a message.
 */
#include "workspace/workspace_layout_store.h"

using engine::Dict;
using engine::Var;

Dict WorkspaceLayoutStore::read(const WorkspaceLayoutState::PairRule& pair_allowed, bool paused)
{
    engine::Settings& s = engine::settings();
    if (paused || s.load_failed()) return WorkspaceLayoutState::validate(Var(), pair_allowed);
    return WorkspaceLayoutState::validate(s.get(STATE), pair_allowed);
}

WorkspaceLayoutStore::Result WorkspaceLayoutStore::write(const QString& device, const Dict& profile,
                                                         const WorkspaceLayoutState::PairRule& pair_allowed,
                                                         bool paused)
{
    if (paused) return Result::Skipped;
    if (!WorkspaceLayoutState::DEVICES.contains(device)) return Result::BadDevice;
    engine::Settings& s = engine::settings();
    if (s.load_failed()) return Result::Failed;
    const bool stored = s.has(STATE);
    const Var before = s.get(STATE);
    const Dict next = WorkspaceLayoutState::with_profile(before, device, Var(profile), pair_allowed);
    // The stored value is compared in its cleaned form, so a record that differs from next only by
    // what validate() changes is not rewritten.
    if (stored && WorkspaceLayoutState::validate(before, pair_allowed) == next) return Result::Ok;
    // With nothing stored, a profile that only yields the default record is not written either, so
    // the key stays absent.
    if (!stored && WorkspaceLayoutState::validate(Var(), pair_allowed) == next) return Result::Ok;
    s.set(STATE, Var(next));
    return s.flush() ? Result::Ok : Result::Failed;
}

QString WorkspaceLayoutStore::result_text(Result result, const QString& ok_text)
{
    switch (result) {
    case Result::Ok: return ok_text;
    case Result::Skipped: return {};
    case Result::Failed:
    case Result::BadDevice: break;
    }
    return QStringLiteral("! The layout change could not be saved.");
}
