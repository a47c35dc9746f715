#pragma once
// The fitting sheet (screen "fitting"): one ship at a time on its stage with its slot wells,
// the ship's stats in the stat column, the spare modules of the stash under it, the ship's
// name, insurance and saved fittings. It shows the snapshot and emits requests; the root node
// sends them. It rebuilds only when a stamp of its inputs changes and never while the player
// types in one of its fields; a mode pass (wide, narrow, paired, phone) runs at most once per
// frame however often it is asked.
//
// One class over several files, by region: fitting_panel.cpp (building, opening, the
// workspace hooks, refresh and the ship switch slide), .mode.cpp (modes, panes, the phone
// arrangement and the stat bar), .head.cpp (ship tabs, head, insurance, saved fittings),
// .slots.cpp (wells, the tray, module texts and drops), .stash.cpp (the stash strip),
// .stats.cpp (the stat column).

#include "engine/var.h"
#include "fitting/fit_preview.h"
#include "fitting/stash_view.h"
#include "fitting/stat_sheet.h"
#include "fitting/well_rules.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <memory>

class FitResetNotice;
class FittingStage;
class KitListFilter;
class KitPicker;
class KitTween;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class QAbstractButton;
class QKeyEvent;
class QMouseEvent;
class SlotWell;
class StashCell;
class StatLedger;
class StatSheet;
class ThumbBar;
class TipButton;
class TipLabel;

class FittingPanel : public KitPanel, public WorkspaceScreen, public FitPreview::Host {
    Q_OBJECT
public:
    static constexpr double STATS_W = 256.0;
    static constexpr double WIDE_MIN = 560.0;
    static constexpr double TWO_UP_MIN = 520.0;
    static constexpr double FOOT_ONE_ROW = 600.0;
    static constexpr double STACK_GAP = 12.0;
    static constexpr double CELL = 48.0;
    static constexpr double LIST_GAP = 6.0;
    static constexpr double FIT_PICK_W = 92.0;
    static constexpr double PHONE_PICK_W = 172.0;
    static constexpr double PICK_W = 150.0;
    static constexpr double PHONE_NAME_W = 160.0;
    static constexpr double SWITCH_SLIDE = 28.0;
    static constexpr int DWELL_MS = 150, LOADING_MS = 150, TIMEOUT_MS = 4000;
    static inline const QString STASH_EMPTY_TITLE = QStringLiteral("No spare modules");
    static inline const QString STASH_EMPTY_WHY = QStringLiteral("Modules you buy, salvage or unfit wait here to be fitted.");
    static constexpr double TILE = 40.0, TILE_GAP = 5.0, GROUP_GAP = 10.0, WELL_PAD = 10.0;
    static constexpr double ROW_H = 20.0;
    static constexpr double STATS_SNAP_MIN = 0.6, THUMB_COMMIT_MAX = 240.0;
    static constexpr double SHIP_NAME_W = 118.0;
    static constexpr const char* LIST_KEY = "fitting_stash";
    static constexpr const char* STAT_SUBJECT = "stat_subject";

    explicit FittingPanel(QWidget* parent = nullptr);
    ~FittingPanel() override;

    // ---- what other parts call ----
    void open_panel(bool resume = false, const QString& ship_id = QString());
    void hide_panel();
    void refresh(const engine::Dict& snap);
    QString current_ship() const { return _ship_id; }
    // The stage on screen (the window's coordinates); empty before it exists.
    QRectF hero_rect() const;
    // The room the item card opened from the sheet must keep inside (window coordinates).
    Q_INVOKABLE QRectF inspector_room() const;
    QRectF list_rect() const;
    void bring_list();
    void bring_list_soon();
    double page_w(double inner) const;
    QWidget* foot_home() const;
    // The root node's take of another ship while the sheet shows a different one.
    void take_ship(const QString& ship_id);
    static QString ship_display_name(const engine::Var& ship);
    void set_workspace_search_in_header(bool on);

    // ---- fit previews (the root node and the workspace call these) ----
    void show_preview(const engine::Dict& reply);
    void ask_preview(const QString& item_id);
    void suppress_workspace_pointer_preview(QWidget* source);
    FitPreview& previews() { return *_fp; }
    const FitPreview& previews() const { return *_fp; }

    // ---- pins ----
    void pin(const QString& item_id);
    static bool pin_gesture(const QMouseEvent* event);
    static bool pin_key(const QKeyEvent* event);
    static QString _pin_keys();
    QStringList pins() const { return _pins; }
    // The pin key's binding (the key map's `pin` action, P by default); Qt::Key_unknown when unbound.
    static inline QKeyCombination pin_binding{Qt::Key_P};
    bool ledger_all() const { return _ledger_all; }

    // ---- stat details ----
    void focus_stat_details();
    bool has_stat_focus() const;
    bool activate_focused_stat();
    StatSheet* stat_details() const { return _stat_details; }

    // ---- workspace hooks ----
    void set_workspace_width(double width) override;
    void workspace_suspend() override;
    void workspace_resume_layout() override;
    void workspace_cache_only() override;
    void workspace_release() override;

    // ---- state, for the HUD and the tests ----
    engine::Dict shown_ship() const { return _ship(); }
    QString picked() const { return _picked; }
    bool picked_fitted() const { return _picked_fitted; }
    const engine::Array& stamp() const { return _stamp; }
    int rebuilds() const { return rebuilds_; }
    int mode_passes() const { return mode_passes_; }
    bool wide() const { return _wide; }
    bool phone_panes() const { return _phone_panes; }
    bool suspended() const { return _fp->_workspace_suspended; }
    bool cached() const { return _fp->_workspace_cached; }
    QString slot_filter() const { return _slot_filter; }
    bool well_open() const { return _well_open; }
    QString tab_filter() const { return _tab_filter; }
    QString search_text() const { return _search; }
    int stat_columns() const;
    bool bar_stacked() const;
    // The stamp of the inputs for a snapshot and a ship: the list whose JSON text tells one
    // rebuild's inputs from another's. refresh compares the lists themselves, which costs far
    // less than writing the text (parts the snapshot kept unchanged compare by identity).
    static engine::Array stamp_of(const engine::Dict& snap, const engine::Dict& ship, const QString& picked,
                            const engine::Dict& preview);
    FittingStage* stage() const { return _stage; }
    ThumbBar* thumb_bar() const { return _thumb; }
    FitResetNotice* notice() const { return _notice; }
    QScrollArea* page_scroll() const { return _page_scroll; }
    QScrollArea* stats_scroll() const { return _stats_scroll; }
    QScrollArea* stash_scroll() const { return _stash_scroll; }
    QList<SlotWell*> wells() const;
    QList<StashCell*> cells() const;

    // The subject a stash cell offers the workspace peek for its token; empty when the cell no
    // longer shows that module in that well (filtered away, moved, gone, too large with Fits on).
    engine::Dict peek_candidate(const QWidget* source, const QString& token) const;

    // ---- module and well texts ----
    QString module_tip(const engine::Dict& item, bool fitted) const;
    QString slot_tip(const QString& key) const;
    QString module_need(const engine::Dict& item, bool fitted) const;
    static double free_power(const engine::Var& ship);
    static QString power_words(const engine::Dict& item, const engine::Var& ship, const engine::Dict& reply);

Q_SIGNALS:
    void fit_swap_asked(const QString& item_id, const QString& ship_id, const QString& swaps_id);
    void remove_asked(const QString& item_id, const QString& ship_id);
    void preview_asked(const QString& ship_id, const QString& item_id, const QString& swaps_id);
    void market_asked();
    void ship_asked(const QString& ship_id);
    void stash_asked();
    void inspect_asked(const QString& item_id, const QString& ship_id);
    void order_asked(const engine::Dict& op);
    void closed();
    // Connected by the root node, never emitted by the sheet.
    void fit_asked(const QString& item_id, const QString& ship_id);
    void rank_asked(const QString& item_id, const QString& ship_id, int direction);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // ---- building (fitting_panel.cpp) ----
    void _build();
    void _build_head_row();
    void _build_page();
    void _build_stash_bar(QVBoxLayout* page);
    void _build_stash_hint(QVBoxLayout* page);
    void _build_foot();
    void _build_stats_column();
    void _rebuild(const engine::Dict& ship);
    void _switch_hero(int step);
    void _stop_slide();
    engine::Dict _ship() const;
    QString _active_ship_id() const;
    bool _ship_known(const QString& id) const;
    void _reset_picks();
    void _note_offsets(int* page, int* stats, int* list) const;
    void _let_go();
    void _closing();
    static QRectF _screen_rect(const QWidget* w);

    // ---- modes (fitting_panel.mode.cpp) ----
    void _mode_soon();
    void _apply_mode();
    bool _sync_panes(bool is_wide);
    double _inner_w() const;
    bool _paired() const { return _workspace_width > 0; }
    bool _phone_stack(bool changed);
    double _one_row_w() const;
    double _stage_key() const;
    void _build_stats_bar();
    void _sync_stats_bar();
    double stats_snap() const;
    void _snap_stats();
    bool stats_cut() const;
    void _sync_stats_height();
    QRectF _slots_shown() const;
    void _reset_stash_scroll();

    // ---- ship tabs, head and tools (fitting_panel.head.cpp) ----
    void _build_ships(bool reveal);
    void _fit_phone_ship_tabs(bool reveal);
    void _trim_ship_strip_soon();
    void _trim_ship_strip();
    void _build_head(const engine::Dict& ship);
    void _build_insure(const engine::Dict& ship);
    void _build_tools(const engine::Dict& ship);
    TipButton* _build_unfit_all(const engine::Dict& ship, bool berthed, const QString& ship_id);
    void _press_tab(const QString& ship_id);
    static void _quiet_field(QLineEdit* field);

    // ---- wells and the tray (fitting_panel.slots.cpp) ----
    void _build_slots(const engine::Dict& ship);
    SlotWell* _well(const QString& key, const engine::Dict& module, bool glow);
    double _tray_room() const;
    QString _home(const engine::Dict& item, const engine::Dict& layout) const;
    void _press_well(SlotWell* well);
    bool _can_drop(const QString& stash_id, const QString& key) const;
    void _drop(const QString& stash_id, const QString& swaps_id);
    bool _can_unfit(const QString& fitted_id) const;
    void _unfit(const QString& fitted_id);
    QString _refusal(const engine::Dict& item) const;

    // ---- the stash strip (fitting_panel.stash.cpp) ----
    void _build_stash(const engine::Dict& ship);
    void _build_stash_soon();
    void _sync_tab_pick();
    void _set_filter(const QString& key, bool reveal = true);
    QString _focus_key() const;
    engine::Dict _find_stash(const QString& item_id) const;
    void _pick_stash(StashCell* cell);
    void _drag_from(StashCell* cell);

    // ---- the stat column (fitting_panel.stats.cpp) ----
    void _build_stats(const engine::Dict& ship);
    void _place_stat_cards();
    engine::Dict _shown() const { return _fp->_shown(); }
    engine::Dict _stat_echo() const;
    void _build_preview_card(const engine::Dict& ship, const engine::Dict& shown);
    void _rebuild_ledger();
    QWidget* _head_card(const QString& title, const QString& name, QVBoxLayout** col);
    void _empty_well(const QString& text);
    QString _empty_well_text(const engine::Dict& ship) const;
    QString _fits_text(const engine::Dict& item, const engine::Dict& ship) const;
    engine::Dict _fitted_item(const engine::Dict& ship, const QString& item_id) const;
    QList<double> _grid_costs(const engine::Dict& ship) const;

    // ---- pins, the item strip and the commit (fitting_panel.pins.cpp) ----
    void _build_card(const engine::Dict& ship);
    void _build_pins();
    void _add_chip(QVBoxLayout* box, const QString& item_id, const engine::Dict& item);
    QList<QPair<QString, QString>> _pin_choices(const QString& item_id) const;
    QStringList _pair_ids() const { return _fp->_pair_ids(); }
    engine::Array _pair() const;
    void _build_pair(const engine::Dict& ship, const engine::Array& pair);
    bool _commit_shown() const;
    engine::Dict _commit_info(const engine::Dict& ship) const;
    void _build_commit(QVBoxLayout* box, const engine::Dict& ship);
    void _commit_now();
    void _sync_thumb(const engine::Dict& ship);
    void _thumb_back();
    QString _shown_key() const { return _fp->_shown_key(); }
    bool _shown_failed() const { return _fp->_shown_failed(); }
    void _retry();
    void _show_fitted(const engine::Dict& item);
    bool _ledger_tells(const QString& refused) const;
    void _sync_card_tell();
    void _put_down();
    QString _module_name(const QString& item_id) const;
    // Hover, focus and pin input on the stash cells and the sheet; true when taken.
    bool _preview_events(QObject* watched, QEvent* event);

    // ---- stat details (fitting_panel.details.cpp) ----
    void _wire_preview_stats(StatLedger* ledger, const engine::Dict& echo);
    void _wire_pair_stats(StatLedger* ledger, const engine::Array& pair);
    void _wire_sheet_stats(QWidget* card, const engine::Dict& shown);
    void _wire_stat(QWidget* row, const QString& key, const QString& label, const QString& value,
                    const QString& legacy_preview = QString(), const QString& weapon = QString(), bool preview_only = false,
                    bool compare = false);
    void _open_stat_details(QAbstractButton* button, const engine::Dict& subject);
    void _close_stat_details();
    void _inspect_stat_source(const QString& item_id);
    void _stat_details_closed();
    void _restore_stat_focus(const engine::Dict& subject, bool returning);
    void _rebind_stat_details(const engine::Dict& ship, const engine::Dict& prior_focus);
    void _fit_open_stat();
    engine::Dict _stat_payload(const engine::Dict& ship, const engine::Dict& subject) const;
    engine::Dict _pair_stat_payload(const engine::Dict& ship, const engine::Dict& subject) const;
    bool _is_stat_trigger(const QAbstractButton* button) const;
    engine::Dict _focused_stat_subject() const;
    QAbstractButton* _find_stat_trigger(const engine::Dict& subject) const;
    bool _stat_popup_open() const;
    QRectF _stat_room() const;

    // ---- the preview machine's view of the sheet (fitting_panel.pins.cpp) ----
    QString fp_ship_id() const override;
    engine::Dict fp_ship() const override { return _ship(); }
    engine::Dict fp_stash_row(const QString& item_id) const override { return _find_stash(item_id); }
    bool fp_visible() const override { return isVisible(); }
    bool fp_has_snapshot() const override { return !_snap.empty(); }
    QString fp_picked() const override { return _picked; }
    bool fp_picked_fitted() const override { return !_picked.isEmpty() && _picked_fitted; }
    QStringList fp_pins() const override { return _pins; }
    int fp_vs_pin(const QString& item_id) const override;
    void fp_rebuild_sheet() override;
    void fp_rebuild_side() override;
    void fp_rebuild_stats() override;
    void fp_ticking(bool on) override;

    // Ship and snapshot.
    engine::Dict _snap;
    QString _ship_id;
    QString _shown_ship;
    QString _workspace_active_ship;
    // Pick and compare.
    QString _picked;
    bool _picked_fitted = false;
    QStringList _pins{QString(), QString()};
    engine::Dict _vs_pin;
    bool _ledger_all = false;
    // The preview machine and its frame tick.
    std::unique_ptr<FitPreview> _fp;
    QMetaObject::Connection _fp_tick;
    // Stat details.
    QPointer<StatSheet> _stat_details;
    QPointer<QAbstractButton> _stat_trigger;
    engine::Dict _stat_subject;
    engine::Dict _stat_data;
    QList<QPointer<QWidget>> _stat_heads;
    // Rebuild stamp; empty forces the next refresh to rebuild.
    engine::Array _stamp;
    // Stash view.
    QString _slot_filter = QStringLiteral("all");
    bool _well_open = false;
    bool _fits_only = false;
    QString _sort = QStringLiteral("newest");
    bool _sort_reversed = false;
    QString _search;
    QString _tab_filter = QStringLiteral("all");
    QStringList _tab_keys{QStringLiteral("all")};
    QStringList _tab_entries{QStringLiteral("Every tab")};
    QHash<QString, int> _filter_buttons;
    bool _stash_empty = false;
    bool _hint_shown = false;
    // Layout.
    bool _wide = true;
    bool _moded = false;
    bool _phone_panes = false;
    double _workspace_width = 0.0;
    bool _mode_due = false;
    bool _workspace_mode_due = false;
    bool _stacked = false;
    qint64 _mode_frame = -1;
    int _columns = 1;
    // Workspace.
    bool _closed_told = false;
    // Other regions' fields.
    QString _ship_name_baseline;
    QStringList _fit_ids;
    double _bar_room = 0.0;
    bool _search_in_header = false;
    bool _stash_due = false;
    bool _trim_due = false;

    // Regions.
    QVBoxLayout* _root = nullptr;
    QWidget* _head = nullptr;
    QHBoxLayout* _head_lay = nullptr;
    QScrollArea* _ship_scroll = nullptr;
    QWidget* _ships = nullptr;
    TipButton* _phone_filters = nullptr;
    TipLabel* _phone_loading = nullptr;
    TipButton* _close = nullptr;
    QWidget* _panes = nullptr;
    QHBoxLayout* _panes_lay = nullptr;
    QScrollArea* _page_scroll = nullptr;
    QWidget* _page = nullptr;
    QVBoxLayout* _page_lay = nullptr;
    FitResetNotice* _notice = nullptr;
    QWidget* _body = nullptr;
    QBoxLayout* _body_lay = nullptr;
    FittingStage* _stage = nullptr;
    QWidget* _tray_col = nullptr;
    QVBoxLayout* _tray_col_lay = nullptr;
    QWidget* _slots_box = nullptr;
    QGridLayout* _slots_grid = nullptr;
    QWidget* _orphan_box = nullptr;
    QScrollArea* _stats_scroll = nullptr;
    QWidget* _stats_box = nullptr;
    QGridLayout* _stats_grid = nullptr;
    QScrollBar* _stats_bar = nullptr;
    QList<QPointer<QWidget>> _stat_cards;
    QList<QPointer<SlotWell>> _well_list;
    QList<QPointer<StashCell>> _cell_list;
    QWidget* _card_box = nullptr;
    QWidget* _stash_bar = nullptr;
    QBoxLayout* _stash_bar_lay = nullptr;
    QWidget* _filter_row = nullptr;
    QWidget* _tools_row = nullptr;
    TipLabel* _stash_count = nullptr;
    KitListFilter* _filter_pick = nullptr;
    KitPicker* _tab_pick = nullptr;
    QCheckBox* _fits_check = nullptr;
    TipLabel* _stash_none = nullptr;
    KitPicker* _sort_pick = nullptr;
    TipButton* _reverse = nullptr;
    QLineEdit* _stash_search = nullptr;
    QScrollArea* _stash_scroll = nullptr;
    QWidget* _stash_row = nullptr;
    QWidget* _stash_hint = nullptr;
    TipButton* _hint_market = nullptr;
    ThumbBar* _thumb = nullptr;
    QWidget* _foot = nullptr;
    QWidget* _tools = nullptr;
    KitPicker* _fit_pick = nullptr;
    QPointer<QLineEdit> _fit_name;
    QPointer<QLineEdit> _ship_name;
    QPointer<QWidget> _note;
    QPointer<QWidget> _phone_ship_summary;
    QPointer<KitTween> _switch_tween;

    int rebuilds_ = 0;
    int mode_passes_ = 0;
    int restore_token_ = 0;
};
