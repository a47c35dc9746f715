#pragma once
// What the HUD's stash opener needs of the stash screen (the industry family): whether it can
// show a tab and group now, opening, refreshing and the tab to show. The base class stands in
// (it agrees to every tab and shows nothing of its own) until the family connects the screen.

#include "engine/var.h"

#include <QString>

class HudStash {
public:
    virtual ~HudStash() = default;
    virtual bool can_open_workspace(const QString& tab, const QString& group, const engine::Dict& snap) const
    {
        return true;
    }
    virtual void open_stash(bool resume) {}
    virtual void refresh(const engine::Dict& snap, bool fight_busy) {}
    virtual void show_workspace_tab(const QString& tab, const QString& group) {}
};
