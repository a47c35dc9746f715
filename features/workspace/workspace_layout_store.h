#pragma once
// Reading and writing the layout state record in the settings file (section "layout", key
// "state") through the one settings service. A read is cleaned with validate(); a write keeps the
// other sections (the service saves the whole file atomically) and never touches a file that
// did not load. Layout access pauses in development captures and script runs: a write then
// answers Skipped and nothing is posted to the player.

#include "engine/settings.h"
#include "workspace/workspace_layout_state.h"

class WorkspaceLayoutStore {
public:
    WorkspaceLayoutStore() = delete;

    enum class Result { Ok, Skipped, Failed, BadDevice };

    static inline const engine::Setting<engine::Var> STATE{"layout", "state", engine::Var()};

    // The stored record cleaned; the default state while paused or when the file did not load.
    static engine::Dict read(const WorkspaceLayoutState::PairRule& pair_allowed, bool paused);
    // Stores profile as the device's; writes nothing when it changes nothing.
    static Result write(const QString& device, const engine::Dict& profile,
                        const WorkspaceLayoutState::PairRule& pair_allowed, bool paused);
    // What a layout action posts: ok_text on Ok, a warning on a failure, nothing when skipped.
    static QString result_text(Result result, const QString& ok_text);
};
