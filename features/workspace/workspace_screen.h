#pragma once
// The workspace hooks a screen panel may have. The registry and the root node look for them on
// the panel (a panel that does not derive from WorkspaceScreen has none) and call each only when
// the panel has them.

#include "engine/var.h"

#include <QString>

class WorkspaceScreen {
public:
    virtual ~WorkspaceScreen() = default;
    // A retained screen was hidden: drop open reviews, menus and pending quotes, keep content.
    virtual void workspace_suspend() {}
    // A retained screen left the retained list: drop built content so it builds afresh.
    virtual void workspace_release() {}
    // The session ended: forget everything of the player's session.
    virtual void workspace_end_session() {}
    // Just before a hidden retained screen shows again: restart what suspend stopped.
    virtual void workspace_resume_layout() {}
    // The screen is shown from what it already holds, without asking the server.
    virtual void workspace_cache_only() {}
    // A saved layout's pair shows the screen from the snapshot (on the saved tab and filter
    // where the screen has tabs) without asking the server.
    virtual void workspace_present_cache(const engine::Dict& snapshot, const QString& tab, const engine::Dict& filter)
    {
        (void)snapshot, (void)tab, (void)filter;
    }
    // The pane width the screen is laid out for (0 when its pane rectangle is cleared).
    virtual void set_workspace_width(double width) { (void)width; }
};
