#pragma once
// The stash screen (screen "stash"): the pilot's modules, goods and blueprints at Haven in
// three heads of tabs. The frame holds the title row, the head and sub-tab strips (one compact
// list on phones and narrow panes), the custom row, the head row of list filter, sort, search,
// Show empty and Sell all, the room row, the match row and the scrolling content. refresh()
// keeps the inputs and rebuilds the content only when the stamp changed; the head sync, the
// deposit count, the Haven line and Sell all update at every refresh without a rebuild.
// The module grid, the goods lists, the match row and the room rows are classes of their own.

#include "engine/settings.h"
#include "engine/var.h"
#include "hud/hud_stash.h"
#include "industry/stash_stamp.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FlowBox;
class KitListFilter;
class KitPicker;
class KitTwice;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class StashGoods;
class StashGrid;
class StashMatchRow;
class StashRoomRows;
class TipButton;
class TipLabel;
class TipTabs;

class AccountMenu : public KitPanel, public HudStash, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int COMPACT_WORKSPACE_W = 560;
    static constexpr int PAD = 16;
    static constexpr int CONTENT_MIN_W = 200;
    static constexpr const char* MODULE_GRID_COLUMNS = "stash_grid_columns";
    static constexpr const char* MATERIAL_GRID_SELLING = "stash_grid_selling";
    static inline const engine::Setting<QString> SORT{"ui", "stash_modules_sort", "cells"};
    static inline const engine::Setting<bool> REVERSE{"ui", "stash_modules_reverse", false};
    static constexpr const char* OLD_SLOT = "stash_modules_slot";

    explicit AccountMenu(QWidget* parent = nullptr);
    ~AccountMenu() override;

    // ---- the root node's side ----
    bool can_open_workspace(const QString& tab, const QString& group, const engine::Dict& snap) const override;
    void open_stash(bool resume) override;
    void refresh(const engine::Dict& snap, bool busy) override;
    void show_workspace_tab(const QString& tab, const QString& group) override;
    void hide_panel();
    engine::Array workspace_destinations(const engine::Dict& snap) const;
    engine::Dict workspace_context() const;
    // A request the stash sent was refused: its waiting button is plain again.
    void refused(const QString& op);

    // ---- workspace hooks ----
    void workspace_suspend() override;
    void workspace_release() override;
    void set_workspace_width(double width) override;

    // Where the requests go: the glue's sink returns whether the send went out (signal name,
    // arguments: "op" for order_asked, "item_id" for the module signals). Without a sink the
    // Qt signals alone carry them and every send counts as gone.
    std::function<bool(const QString& signal, const engine::Dict& args)> wire;
    bool ask(const QString& signal, const engine::Dict& args = {});

    // ---- state the tab builders share ----
    const engine::Dict& snap() const { return snap_; }
    bool busy() const { return busy_; }
    bool stash_mode() const { return mode_; }
    QString current_tab() const { return tab_; }
    bool open_now() const { return open_now_; }
    bool compact() const;
    bool phone_layout() const;
    double workspace_width() const { return workspace_w_; }
    QString sort() const { return sort_; }
    bool reversed() const { return reversed_; }
    QString search() const { return searches_.value(tab_); }
    bool show_empty() const { return show_empty_; }
    bool sell_confirm() const { return sell_confirm_; }
    void set_sell_confirm(bool on) { sell_confirm_ = on; }
    bool selling() const;
    QStringList& picks() { return picks_; }
    const QStringList& picks() const { return picks_; }
    bool matched() const { return matched_; }
    void set_matched(bool on) { matched_ = on; }
    QString carried() const { return carried_; }
    void set_carried(const QString& id) { carried_ = id; }
    KitListFilter* list_filter() const { return filter_; }
    // Whether a module passes the current tab's search and list filter.
    bool passes(const engine::Var& module) const;
    bool narrowed() const;
    // The current tab's modules, in snapshot order.
    engine::Array tab_modules(const QString& tab) const;
    // The list area the tab builders fill, and its inner width.
    QVBoxLayout* list_box() const { return list_box_; }
    QWidget* list() const { return list_; }
    QScrollArea* scroll() const { return scroll_; }
    int inner_width() const;
    // A picker's least width: its longest entry and the caret.
    static void size_picker(KitPicker* pick);
    // Drops the stamp and refreshes with the last inputs.
    void repaint_content();
    // Sets the sort (Show cells does not save it).
    void set_sort(const QString& sort, bool save);
    // Goes to a tab by the tab-change rules.
    void go_tab(const QString& tab);
    // Keeps only picks that are shown on the current tab.
    void drop_hidden_picks();
    // A two-press button whose request is out waits here for a refusal.
    void note_waiting(const QString& op, KitTwice* button);
    // A two-press button whose confirmed press sends op through order_asked.
    KitTwice* two_press(const QString& label, const QString& item, const QString& effect, const QString& armed,
                        const engine::Dict& op);

    // ---- parts (tests and pictures read them) ----
    StashGrid& grid() { return *grid_; }
    StashGoods& goods() { return *goods_; }
    StashMatchRow* match_row() const { return match_; }
    StashRoomRows& rooms() { return *rooms_; }
    TipTabs* head_tabs() const { return heads_; }
    TipTabs* module_tabs() const { return module_tabs_; }
    TipTabs* goods_tabs() const { return goods_tabs_; }
    KitPicker* compact_pick() const { return compact_pick_; }
    QWidget* custom_row() const { return custom_row_; }
    QWidget* head_row() const { return head_row_; }
    QWidget* room_row() const { return room_row_; }
    TipLabel* haven_line() const { return haven_; }
    TipButton* deposit_button() const { return deposit_; }
    TipButton* fitting_button() const { return fitting_; }
    TipButton* sell_all_button() const { return sell_all_; }
    KitPicker* sort_pick() const { return sort_pick_; }
    TipButton* reverse_button() const { return reverse_; }
    QLineEdit* search_field() const { return search_; }
    QCheckBox* show_empty_box() const { return empty_box_; }
    int rebuilds() const { return rebuilds_; }
    const StashStamp& stamp_maker() const { return stamper_; }

Q_SIGNALS:
    void deposit_asked();
    void fitting_asked();
    void break_down_asked(const QString& item_id);
    void research_asked(const QString& item_id);
    void order_asked(const engine::Dict& op);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_frame();
    void _build_head_row(QVBoxLayout* root);
    void _head_sync();
    void _sync_filter();
    void _sync_deposit();
    void _rebuild();
    QByteArray _stamp();
    void _sub_tab_tips();
    void _clear_list();
    void _fit();
    void _old_slot_move();
    void _fill_compact();
    void _set_phone(bool on);
    void _place_compact();
    QString _first_custom() const;
    engine::Array _taxonomy(const QString& tab) const;
    QString _noun(const QString& tab) const;

    engine::Dict snap_;
    bool busy_ = false;
    bool mode_ = false;
    QString tab_ = QStringLiteral("materials");
    QByteArray stamp_;
    StashStamp stamper_;
    QStringList picks_;
    bool matched_ = false;
    QString carried_;
    QHash<QString, QString> searches_;
    bool show_empty_ = false;
    QString sort_ = QStringLiteral("cells");
    bool reversed_ = false;
    bool sell_confirm_ = false;
    bool open_now_ = false;
    double workspace_w_ = 0.0;
    QString filter_tab_;
    bool slot_moved_ = false;
    bool compact_set_ = false;
    int rebuilds_ = 0;
    bool syncing_ = false;
    QHash<QString, QPointer<KitTwice>> waiting_;
    // What the refresh worked out last, kept while the stash list keeps its identity.
    mutable engine::Var modules_seen_;
    mutable QString modules_tab_;
    mutable engine::Array modules_;
    engine::Var held_seen_;
    engine::Var taxonomy_seen_;
    QString taxonomy_tab_;

    std::unique_ptr<StashGrid> grid_;
    std::unique_ptr<StashGoods> goods_;
    std::unique_ptr<StashRoomRows> rooms_;

    QVBoxLayout* root_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* fitting_ = nullptr;
    TipButton* deposit_ = nullptr;
    TipButton* close_ = nullptr;
    TipLabel* haven_ = nullptr;
    TipTabs* heads_ = nullptr;
    TipTabs* module_tabs_ = nullptr;
    TipTabs* goods_tabs_ = nullptr;
    KitPicker* compact_pick_ = nullptr;
    QStringList compact_keys_;
    QWidget* custom_row_ = nullptr;
    QWidget* head_row_ = nullptr;
    FlowBox* head_flow_ = nullptr;
    QWidget* room_row_ = nullptr;
    KitListFilter* filter_ = nullptr;
    KitPicker* sort_pick_ = nullptr;
    TipButton* reverse_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* empty_box_ = nullptr;
    TipButton* sell_all_ = nullptr;
    StashMatchRow* match_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* phone_top_ = nullptr;
    int phone_set_ = -1;
    bool relayout_due_ = false;
    QVBoxLayout* list_box_ = nullptr;
};
