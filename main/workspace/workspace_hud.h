#pragma once
// What the workspace family needs of the HUD it places its screens in: the HUD layer and the
// login screen, the named parts that stand over the map, the drawers, the fight state, the
// tactical map, and the HUD's re-layout, pins and command bar hold. The stock side (no HUD)
// answers "nothing is built"; the HUD fills it when it makes the workspace.

#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class HudTacticalMap;
class QMenu;
class WorkspaceEditable;

class WorkspaceHud {
public:
    virtual ~WorkspaceHud() = default;
    // Whether a HUD is built over the map.
    virtual bool built() const { return false; }
    virtual QWidget* layer() const { return nullptr; }
    virtual QWidget* landing() const { return nullptr; }
    // The HUD's parts over the map by name: "top_bar", "nav_row", "capsule", "orders",
    // "goal", "news_ticker", "titan", "touch_strip", "jump_spool", "alert_banner",
    // "qline_toasts", "loot_prompt" (while shown), "call_row"; none while not built.
    virtual QWidget* part(const QString& name) const { return nullptr; }
    // The editable face of a part ("orders", "goal"); none when the part is not editable.
    virtual WorkspaceEditable* editable(const QString& name) const { return nullptr; }
    virtual bool in_combat() const { return false; }
    virtual bool modal_up() const { return false; }
    virtual bool chat_open() const { return false; }
    // The report box shows (it counts as an open sheet in the desktop shell).
    virtual bool report_open() const { return false; }
    virtual HudTacticalMap* tac_map() const { return nullptr; }
    // The drawer that is open ("" for none), the drawers and their tabs by key.
    virtual QString drawer_open() const { return {}; }
    virtual QWidget* drawer(const QString& key) const { return nullptr; }
    virtual QWidget* drawer_tab(const QString& key) const { return nullptr; }
    // Whether the status capsule (and the Titan panel under it) can stand clear of a spot in
    // the HUD layer: the phone's Layouts button takes no spot under them.
    virtual bool capsule_clears(const QRectF& spot) const { return true; }
    virtual void open_drawer(const QString& key, bool fold_immediately) {}
    virtual void layout_hud() {}
    virtual void repin(QWidget* node) {}
    virtual void place_goal_chip() {}
    // The goal the chip shows (id, tab, label, text, count, step_count); empty when none.
    virtual engine::Dict goal_pick() const { return {}; }
    // The contacts of the viewed cell (the viewed wing's, else the active ship's).
    virtual engine::Array view_contacts() const { return {}; }
    // Whether a danger cell's outline meets the rectangle (HUD layer coordinates).
    virtual bool danger_under(const QRectF& rect) const { return false; }
    // The dock's top on the HUD layer (the view's bottom when it has none).
    virtual double dock_foot() const { return 0.0; }
    // The screen rectangle of the active ship's own hex cell; empty when it has none.
    virtual QRectF own_cell() const { return {}; }
    // Closes the topmost popup (a menu, another window, the quit question); whether one closed.
    virtual bool close_top_popup() { return false; }
    // Closes the first workspace overlay found (the history list, the tactical map, an open
    // drawer, a text field's focus, the chat, the tier card, the shell's report box).
    virtual bool close_workspace_overlay() { return false; }
    // What stands in the glass side columns over the map (their heads and feet, the nav row, the
    // sector card), on the HUD layer; the trackers keep clear of it.
    virtual QList<QRectF> column_parts() const { return {}; }
    // The workspace's history list, for the Escape steps.
    virtual void set_history_menu(QWidget* menu) {}
    // Keeps the command bar up at least this many seconds.
    virtual void hold_command(double seconds) {}
    // Runs after the HUD placed a widget (nullptr: after every pin).
    virtual void on_placed(std::function<void(QWidget* node)> placed) {}
    // The top bar's Search button.
    virtual void on_search_pressed(std::function<void()> pressed) {}
    // Pops a menu up from its control by the HUD's one popup rule (the stock side: under it).
    virtual void popup_menu(QMenu* menu, QWidget* from);
    // Where a popup of the wanted size opened from anchor stands by that rule, both in global
    // coordinates (the stock side: right under the anchor).
    virtual QRect popup_rect(const QRectF& anchor, const QSizeF& want);
};
