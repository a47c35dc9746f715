#pragma once
// Stand-ins for the stash screen and the wrecks window that do what the test says and note
// what the HUD asks of them.

#include "hud/hud_stash.h"
#include "hud/hud_wrecks.h"

#include <QStringList>

// A stash screen that refuses what the test says and notes what it is asked.
class NotedStash : public HudStash {
public:
    bool agree = true;
    mutable QStringList asked;
    bool can_open_workspace(const QString& tab, const QString& group, const engine::Dict&) const override
    {
        asked << QStringLiteral("can %1 %2").arg(tab, group);
        return agree;
    }
    void open_stash(bool resume) override { asked << QStringLiteral("open resume=%1").arg(resume); }
    void refresh(const engine::Dict&, bool busy) override { asked << QStringLiteral("refresh busy=%1").arg(busy); }
    void show_workspace_tab(const QString& tab, const QString& group) override
    {
        asked << QStringLiteral("tab %1 %2").arg(tab, group);
    }
};

// A wrecks window with a set count and a shown flag.
class NotedWrecks : public HudWrecks {
public:
    qint64 here = 0;
    bool shown = false;
    bool away = false;  // no own ship in space
    int refreshes = 0;
    qint64 wrecks_here(const engine::Dict&) const override { return here; }
    bool out_of_space(const engine::Dict&) const override { return away; }
    bool visible() const override { return shown; }
    void open(const engine::Dict&) override { shown = true; }
    void close() override { shown = false; }
    void refresh(const engine::Dict&) override { ++refreshes; }
};

