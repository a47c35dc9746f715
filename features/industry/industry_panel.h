#pragma once
// The Industry sheet (screen "industry"): jobs, blueprints, refining, the blueprint shop and the
// workbench in five tabs. It keeps the latest industry reply whole (the Industry view) and
// paints the open tab from it; it asks industry_view only on its fixed occasions, holds a
// paint while the player types or a drop-down is open, and ticks the job clocks in place. The
// one review box, the buy-all ask and the held primary buttons serve every tab. Requests leave
// through order_asked; the root node sends them.

#include "engine/var.h"
#include "hud/buy_all_route.h"
#include "industry/industry_rules.h"
#include "industry/industry_shop.h"
#include "kit/kit_meter.h"
#include "kit/kit_panel.h"
#include "kit/tip_label.h"
#include "market/buy_all_ask.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class IndustryJobsTab;

class KitNotice;
class KitBoxLabel;
class KitListFilter;
class QLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class ReviewBox;
class StatusLine;
class TipButton;

class TipTabs;
class WorkbenchTab;

class IndustryPanel : public KitPanel, public WorkspaceScreen, public BuyAllAsker {
    Q_OBJECT
public:
    static constexpr int PAD = 16;
    static constexpr const char* PRIMARY = "primary";

    explicit IndustryPanel(QWidget* parent = nullptr);
    ~IndustryPanel() override;

    // ---- the root node's side ----
    void open_panel(const QString& tab = QString(), const engine::Dict& filter = {});
    void open_hulls();
    engine::Array blueprints_hint;
    void apply(const engine::Dict& view);
    void apply_workbench(const engine::Dict& reply);
    void note_snapshot(const engine::Dict& snap);
    void refuse(const QString& reason);
    // A request that the root node could not send, or a refused op: a workbench_ op ends the
    // Workbench tab's wait so that its rows do not stay disabled.
    void order_unsent(const engine::Dict& op);
    void op_refused(const QString& op);
    QString current_tab() const { return tab_; }
    engine::Dict current_filter() const;
    void _ask(bool deliberate = false);
    WorkbenchTab* workbench() const { return workbench_.get(); }

    // ---- workspace hooks ----
    void workspace_cache_only() override { cache_only_ = true; }
    void workspace_present_cache(const engine::Dict& snapshot, const QString& tab = QString(), const engine::Dict& filter = {}) override;
    void workspace_suspend() override;
    void workspace_release() override;
    void workspace_end_session() override;
    void set_workspace_width(double width) override;

    // ---- buy-all (the root node's routing) ----
    bool visible() const override { return isVisible(); }
    bool buy_matches(const engine::Dict& reply) const override;
    qint64 buy_asked_at() const override { return buy_.buy_asked_at(); }
    bool apply_buy_all(const engine::Dict& reply) override;
    void refuse_buy_all() override;
    // The buy-all row of a bill's missing items under parent (its card under card_parent, else
    // under the row), with an optional note first.
    // Commits what is typed in a runs field; true when that changed the runs (the tab sets it).
    std::function<bool()> commit_runs;
    void _buy_row(QWidget* parent, const engine::Array& items, const QString& base, QWidget* card_parent = nullptr,
                  const QString& note = QString());
    void refresh_after(const engine::Dict& reply) override { buy_.refresh_after(reply); }

    // ---- what the tabs share ----
    const engine::Dict& view() const { return view_; }
    bool has_view() const { return !view_.empty(); }
    engine::Array blueprint_rows() const { return IndustryRules::blueprint_rows(view_, blueprints_hint); }
    const engine::Dict& material_info() const { return material_info_; }
    const IndustryRules::Pick& pick() const { return pick_; }
    bool cache_only() const { return cache_only_; }
    bool narrow() const;
    bool stacked() const;
    double placed_width() const;
    QVBoxLayout* body_box() const { return body_box_; }
    QWidget* body() const { return body_; }
    QScrollArea* body_scroll() const { return body_scroll_; }
    // Switches to a tab as a tab press does.
    void switch_tab(const QString& tab);
    // Picks a blueprint for its preview and asks (runs back to 1 when asked).
    void pick_blueprint(const QString& id, bool reset_runs);
    void emit_order(const engine::Dict& op);
    void post(const QString& text, const QString& kind = QStringLiteral("info"));
    // A primary-marked row button (held while a review is open).
    TipButton* primary_button(const QString& text, const QString& tip);
    TipButton* row_button(const QString& text, const QString& tip, const QString& kind = QStringLiteral("quiet"));

    // ---- the Refine tab's state ----
    // A refine request waits for its answer (the next reply, or 8050 ms).
    bool refine_waiting() const;
    QString refine_ore() const { return refine_ore_; }
    void send_refine(const QString& ore);
    QString material_group() const { return mat_group_; }
    void set_material_group(const QString& g) { mat_group_ = g; }
    int alloy_batches(const QString& key) const { return alloy_batches_.value(key, 1); }
    void set_alloy_batches(const QString& key, int n) { alloy_batches_.insert(key, n); }

    // ---- the Blueprints tab's settings ----
    void set_pick_kind(const QString& kind);
    void set_pick_runs(int runs);
    void set_pick_mult(double mult);
    void set_blueprint_filter(const IndustryRules::BlueprintFilter& f) { bp_filter_ = f; }
    int blueprint_scroll() const { return bp_scroll_; }
    void set_blueprint_scroll(int at) { bp_scroll_ = at; }
    // Paints on the next frame (a pick of a list pair repaints after its own handler).
    void repaint_now();
    // Runs fn on the next frame unless another paint came first.
    void after_frame(std::function<void()> fn);
    void _drop_focus();
    // A list pair under a list key: the saved pick the first time, the tab's values after.
    KitListFilter* _list_pair(const QString& key, const engine::Array& taxonomy, const QString& what, QLayout* into,
                              const QStringList& now);
    QString _pair_empty(const QString& key, const QString& fallback) const;

    // ---- the review (one at a time) ----
    void _open_review(const QString& key, const QString& title, const engine::Array& rows, const QString& primary_text,
                      std::function<void()> on_primary, const QString& cancel_text = QStringLiteral("Cancel"));
    void _close_review(const QString& reason = QString());
    void _recheck_review();
    void hold_primaries() { _hold_primaries(); }
    QString review_key() const { return review_key_; }
    ReviewBox* review_box() const { return review_; }
    QScrollArea* review_area() const { return review_scroll_; }

    // ---- the job clocks ----
    struct Clock {
        QString job;
        QPointer<TipLabel> label;
        QPointer<KitMeter> meter;
        double left = 0.0;
        double whole = 0.0;
        QString text;
    };
    void add_clock(const QString& job, TipLabel* label, KitMeter* meter, double left, double whole);
    void _tick();
    bool _lists_open() const;
    bool paint_pending() const { return pending_; }
    int paint_generation() const { return gen_; }

    // ---- parts (tests and pictures read them) ----
    TipTabs* tab_strip() const { return tabs_; }
    TipButton* build_hull_button() const { return hull_; }
    TipButton* close_button() const { return close_; }
    KitBoxLabel* tier_pill() const { return tier_; }
    TipLabel* status_label() const { return status_label_; }
    StatusLine* status_line() const { return status_; }
    KitNotice* crafting_strip() const { return notice_; }
    QWidget* head_row() const { return head_; }
    QWidget* tab_row() const { return tab_row_; }
    const IndustryRules::BlueprintFilter& blueprint_filter() const { return bp_filter_; }
    QString shop_query() const { return shop_.search; }
    QString shop_kind() const { return shop_.kind; }
    QString shop_class() const { return shop_.cls; }
    const IndustryShop::Filter& shop_filter() const { return shop_; }
    void set_shop_filter(const IndustryShop::Filter& f) { shop_ = f; }
    // The search changed: the tab repaints once the change is handled, the field keeps focus.
    void shop_search_typed();
    bool refocus_search()
    {
        const bool on = refocus_;
        refocus_ = false;
        return on;
    }
    const BuyAllAsk& buy_state() const { return buy_; }
    QString market_closed_reason() const { return closed_reason_; }
    bool seen_list(const QString& key) const { return seen_.contains(key); }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_frame();
    void _wire_workbench();
    void _sync_header();
    void _sync_crafting();
    void _place_tabs();
    void _paint();
    void _paint_cache_card();
    bool _route(const QString& tab, const engine::Dict& filter);
    bool _editing() const;
    void _hold_primaries();
    void _release_held();
    void _fit_review();
    void _close_sheet();
    void _go_tab(const QString& tab, bool ask_workbench);

    QString tab_ = QStringLiteral("blueprints");
    IndustryRules::Pick pick_;
    engine::Dict view_;
    engine::Dict crafting_;
    engine::Dict material_info_;
    QString closed_reason_;
    bool pending_ = false;
    bool cache_only_ = false;
    QString painted_tab_;
    int gen_ = 0;
    qint64 arrival_ms_ = 0;
    qint64 clocks_base_ = 0;
    double workspace_w_ = 0.0;
    bool built_ = false;
    BuyAllAsk buy_;
    // The sheet was put aside while an ask waited: a refusal that answers it is posted.
    bool buy_left_ = false;
    IndustryRules::BlueprintFilter bp_filter_;
    IndustryShop::Filter shop_;
    QString refine_ore_;
    qint64 refine_at_ = -1;
    QString mat_group_ = QStringLiteral("all");
    QHash<QString, int> alloy_batches_;
    bool refocus_ = false;
    bool search_queued_ = false;
    QSet<QString> seen_;
    int bp_scroll_ = 0;

    QString review_key_;
    struct Held {
        QPointer<QWidget> button;
        bool was_disabled = false;
        QString tip;
    };
    QList<Held> held_;
    QList<Clock> clocks_;
    bool reask_armed_ = true;
    // The jobs whose clock at zero asked already: how often, and when the next ask may go.
    struct ZeroAsk {
        int count = 0;
        qint64 next_ms = 0;
    };
    QHash<QString, ZeroAsk> zero_asks_;
    // The pick whose reply lacked a preview and was asked once more.
    IndustryRules::Pick reasked_{QStringLiteral("\x01")};
    QMetaObject::Connection ticking_;

    std::unique_ptr<WorkbenchTab> workbench_;
    QVBoxLayout* root_ = nullptr;
    QWidget* head_ = nullptr;
    QHBoxLayout* head_box_ = nullptr;
    TipLabel* title_ = nullptr;
    TipTabs* tabs_ = nullptr;
    QWidget* tab_row_ = nullptr;
    QHBoxLayout* tab_row_box_ = nullptr;
    TipButton* hull_ = nullptr;
    KitBoxLabel* tier_ = nullptr;
    TipButton* close_ = nullptr;
    TipLabel* status_label_ = nullptr;
    KitNotice* notice_ = nullptr;
    QScrollArea* body_scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_box_ = nullptr;
    QScrollArea* review_scroll_ = nullptr;
    ReviewBox* review_ = nullptr;
    StatusLine* status_ = nullptr;
    bool syncing_tabs_ = false;
};
