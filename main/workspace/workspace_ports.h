#pragma once
// What the workspace glue asks of screens that stand outside this family: the market window
// (its books, the pilot's open orders and whether a workspace command can run), the fitting
// sheet (its stat details and pointer previews), the tactical map's region search and the tabs
// that the stash, journal and charter offer to the search. Each has a stand-in that answers
// "nothing here" until its screen fills it.

#include "engine/var.h"
#include "workspace/workspace_layout_store.h"

#include <QList>
#include <QPair>
#include <QString>

class QWidget;
class TipButton;
class WorkspaceLayoutSettings;

// The one reader and writer of the settings file's layout state: the settings panel fills it;
// without it the workspace reads and writes through the layout store itself.
class WorkspaceLayoutConfigPort {
public:
    virtual ~WorkspaceLayoutConfigPort() = default;
    // The whole validated layout state.
    virtual engine::Dict workspace_layout_config() = 0;
    // Writes one device's profile; the real result of the write.
    virtual WorkspaceLayoutStore::Result write_workspace_layout_config(const QString& device, const engine::Dict& profile) = 0;
};

// The settings panel as the home of the layout controls, the Timeline box and Choose trackers.
class WorkspaceLayoutHost {
public:
    virtual ~WorkspaceLayoutHost() = default;
    // The panel that shows the controls.
    virtual QWidget* panel() const = 0;
    // Takes the layout controls into its Layouts group.
    virtual void adopt(WorkspaceLayoutSettings* controls) = 0;
    virtual TipButton* trackers_button() const = 0;
    // Opens the panel at its Layouts group.
    virtual void open_layouts() = 0;
    // The Layouts group shows exactly while layouts are available.
    virtual void present(bool available) = 0;
    // A layout action's result line ("ok", "warn"); renamed_slot closes that slot's rename box.
    virtual void result(const QString& text, const QString& kind, const QString& renamed_slot) = 0;
};

class WorkspaceMarketPort {
public:
    virtual ~WorkspaceMarketPort() = default;
    // Keeps the snapshot so that the market can answer workspace questions.
    virtual void set_snap(const engine::Dict& snap) {}
    // The books the market can name: {key, label, available}.
    virtual engine::Array workspace_items() const { return {}; }
    // The pilot's open orders from the last market reply: {id, key, label, side, left, at}.
    virtual engine::Array workspace_open_orders() const { return {}; }
    // {kind "sell", item, qty} or {kind "open_order", order}: whether the market can carry it out.
    // Quantities and order numbers stay whole 64-bit numbers all the way here.
    virtual bool can_workspace(const engine::Dict& command) const { return false; }
};

class WorkspaceFittingPort {
public:
    virtual ~WorkspaceFittingPort() = default;
    // Gives the first stat of the stat details the keyboard focus.
    virtual void focus_stat_details() {}
    // Whether the stat details hold the keyboard focus.
    virtual bool has_stat_focus() const { return false; }
    // Enter on a focused stat opens its details; true when it did.
    virtual bool activate_focused_stat() { return false; }
    // The phone's Search stands in the sheet's own header while the history bar offers it.
    virtual void set_workspace_search_in_header(bool on) {}
    // Drops a pointer-dwell preview aimed at this control (a peek shows for it instead).
    virtual void suppress_workspace_pointer_preview(QWidget* control) {}
};

class WorkspaceTabsPort {
public:
    virtual ~WorkspaceTabsPort() = default;
    struct Tab {
        QString tab, label, group;
    };
    // The stash's tabs as search destinations (Shields with its group when the stash holds one).
    virtual QList<Tab> stash_destinations(const engine::Dict& snap) const { return {}; }
    // The journal's tab for a tab or group name (the tab itself when it is one of its tabs);
    // empty while there is no journal.
    virtual QString journal_tab(const QString& tab, const QString& group) const { return {}; }
    // The charter tabs open to this pilot, in tab order.
    virtual QList<Tab> charter_destinations(const engine::Dict& snap) const { return {}; }
};

class WorkspaceRegionPort {
public:
    virtual ~WorkspaceRegionPort() = default;
    struct Match {
        QString id, name, map;
    };
    // Whether the tactical map exists.
    virtual bool exists() const { return false; }
    // Regions whose name or id holds the trimmed lower-case text, shown map first, at most limit.
    virtual QList<Match> find_matches(const QString& text, int limit) const { return {}; }
    // Goes to a region, switching to its map first.
    virtual void find_go(const QString& id, const QString& map) {}
};
