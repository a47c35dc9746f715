#pragma once
// The skills sheet (screen "skills"): one sheet for both skill systems the server may run. In
// the rank system ranks are bought with XP from a pool, queued, and tiers unlocked for Scrip;
// by doing, skills level by use and only the unlock gates cost Scrip, with a prestige at the top.
// The sheet mirrors the server's `skills` replies and the snapshot's skills block, handles one
// press at a time, and builds its frame once: the head, the meters, the role tabs, the warning
// line, the family column, the skill list, the queue column and the status line. Its rows, the
// wide page, the reviews and the queue column are classes it owns.

#include "engine/var.h"
#include "hud/skill_polls.h"
#include "kit/kit_panel.h"
#include "skills/skill_model.h"
#include "skills/skill_press.h"
#include "skills/skill_row_parts.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

class ElideLabel;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QueueColumn;
class RankRows;
class ReviewBox;
class SkillReviews;
class StatusLine;
class TipButton;
class TipLabel;
class TipTabs;
class UseRows;
class WidePage;

class SkillsPanel : public KitPanel, public WorkspaceScreen, public SkillSheet {
    Q_OBJECT
public:
    static constexpr int GAP = 8;
    static constexpr int PHONE_GAP = 6;
    static constexpr int SIDE_MIN_W = 620;
    static constexpr int PAIRED_QUEUE_MIN_W = 640;
    static constexpr int SIDE_COMPACT_W = 560;
    static constexpr int QUEUE_W = 230;
    static constexpr int FAM_W = 132;
    static constexpr int NAV_W = 230;
    static constexpr int ROW_H = 36;
    static constexpr int CELL_W = 76;
    static constexpr int WIDE_MIN_W = 900;
    static constexpr int GRID_WIDE_W = 850;
    static constexpr double LOCKED_ALPHA = 0.5;

    explicit SkillsPanel(QWidget* parent = nullptr);
    ~SkillsPanel() override;

    // ---- the HUD's seam ----
    bool visible() const override { return isVisible(); }
    bool cache_only() const override { return cached_; }
    bool by_doing() const override { return model_.by_doing(); }
    QString pending() const override { return press_.kind(); }
    QString sheet_hash() const override { return model_.hash; }
    void poll_sent() override { press_.poll_sent(); }
    void poll_refused(const QString& op) override;
    void reset_polls() override { press_.reset_polls(); }
    void apply_reply(const engine::Dict& reply) override;
    void apply_snapshot(const engine::Dict& snap) override;
    void refuse(const QString& reason) override;
    void open_panel(bool resume = false) override;
    void close_panel() override;
    engine::Dict skills_view() const override { return model_.view; }

    // ---- workspace hooks ----
    void workspace_suspend() override;
    void workspace_release() override;
    void workspace_cache_only() override { cached_ = true; }
    void set_workspace_width(double width) override;
    bool workspace_is_cache_only() const { return cached_; }

    // ---- tabs, families and picks ----
    // A role key, or "queue".
    void show_tab(const QString& tab);
    bool queue_on_tab() const { return queue_tab_; }
    bool queue_current() const { return queue_tab_ && queue_selected_; }
    int role() const { return role_; }
    QString current_family() const;
    void pick_family(const QString& fam);
    void pick_hull(const QString& id);
    QString hull_pick() const { return hull_pick_; }
    void set_hull_pick(const QString& id) { hull_pick_ = id; }
    QString hull_faction() const { return hull_faction_; }
    void set_hull_faction(const QString& faction) { hull_faction_ = faction; }
    QHash<int, QString>& family_picks() { return fam_pick_; }

    // ---- class-level services ----
    static int queue_max() { return SkillModel::queue_max(); }
    static QColor pip_edge(bool open);
    static QString grouped(qint64 value);
    QString help_topic() const;

    // ---- the presses ----
    void _ask(const QString& kind, const QString& id, const QStringList& ids = {});
    void _press_reset();
    // One frame (the frame loop drives it; tests call it on their own clock).
    void tick(double delta);

    // ---- layout state the parts read ----
    bool phone_layout() const { return phone_set_ == 1; }
    bool compact_side() const { return side_set_; }
    bool wide() const;
    bool wide_set() const { return wide_set_; }
    double panel_width() const;
    int row_height() const { return phone_layout() ? 44 : ROW_H; }
    int grid_columns() const;
    bool released() const { return released_; }
    bool families_as_chips() const;

    // ---- parts ----
    SkillModel& model() { return model_; }
    const SkillModel& model() const { return model_; }
    SkillPress& press() { return press_; }
    const SkillPress& press() const { return press_; }
    QHash<QString, SkillRowParts>& rows() { return rows_; }
    QVBoxLayout* list_box() const { return list_box_; }
    QWidget* list() const { return list_; }
    QWidget* family_column() const { return fam_col_; }
    QVBoxLayout* family_box() const { return fam_box_; }
    QWidget* chip_row() const { return chips_; }
    QWidget* queue_head() const { return queue_head_; }
    QVBoxLayout* queue_box() const { return queue_box_; }
    QWidget* queue_list() const { return queue_list_; }
    TipLabel* queue_count() const { return queue_count_; }
    TipButton* clear_button() const { return clear_; }
    StatusLine* status_line() const { return status_; }
    ReviewBox* review() const;
    SkillReviews& reviews() { return *reviews_; }
    RankRows& rank_rows() { return *rank_rows_; }
    UseRows& use_rows() { return *use_rows_; }
    WidePage& wide_page() { return *wide_; }
    TipTabs* tab_strip() const { return tabs_; }
    TipButton* reset_button() const { return reset_; }
    TipLabel* title_label() const { return title_; }
    TipLabel* spend_label() const { return spend_; }
    // The warning line's text while it shows (by doing: the warning itself).
    QString warn_line() const;
    // Row updates so far (the live refresh rewrites rows only when something changed).
    int row_updates() const { return row_updates_; }

    // ---- building and refreshing ----
    void _build_list();
    void _build_queue();
    void _fit_layout();
    void _refresh_live();
    // Whether the revision moved since the rows were last rewritten (and marks them rewritten).
    bool _rows_due();
    void _update_row(const QString& id, double xp);
    void _make_row(const engine::Dict& row);
    void _sync_reset();
    void _show_warn();
    // Shows a press's outcome: posts, rows leaving the waiting look.
    void _after(const SkillPress::Out& out, bool rebuild_queue = true);
    // A dim wrapped line for an empty list.
    TipLabel* _state_line(const QString& text);
    // Empties a list box, keeping the queue head and the family chip row.
    void _empty(QVBoxLayout* box);

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void help_asked(const QString& topic);
    void tiers_asked();
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _build_frame();
    void _fill_list();
    void _set_phone(bool on);
    void _seat_phone_tabs();
    void _set_queue_tab(bool on);
    void _pick_tab(int index);
    void _show_body();
    void _apply_wide();
    void _fit_later();
    void _refresh_reply(bool rebuild);
    void _refresh_meters(double pool);
    void _reflow_list();

    SkillModel model_;
    SkillPress press_;
    std::unique_ptr<RankRows> rank_rows_;
    std::unique_ptr<UseRows> use_rows_;
    std::unique_ptr<WidePage> wide_;
    std::unique_ptr<SkillReviews> reviews_;
    std::unique_ptr<QueueColumn> queue_;
    QHash<QString, SkillRowParts> rows_;

    // The frame.
    QVBoxLayout* root_ = nullptr;
    QWidget* head_ = nullptr;
    QHBoxLayout* head_box_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* tiers_ = nullptr;
    TipButton* reset_ = nullptr;
    TipButton* help_ = nullptr;
    TipButton* close_ = nullptr;
    QWidget* meters_ = nullptr;
    TipLabel* spend_ = nullptr;
    TipLabel* week_caption_ = nullptr;
    QWidget* week_bar_ = nullptr;
    TipLabel* week_note_ = nullptr;
    TipTabs* tabs_ = nullptr;
    ElideLabel* warn_ = nullptr;
    QWidget* split_ = nullptr;
    QHBoxLayout* split_box_ = nullptr;
    QWidget* fam_col_ = nullptr;
    QVBoxLayout* fam_box_ = nullptr;
    QPointer<QWidget> chips_;
    QScrollArea* list_scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_box_ = nullptr;
    QWidget* queue_col_ = nullptr;
    QWidget* queue_head_ = nullptr;
    TipLabel* queue_count_ = nullptr;
    TipButton* clear_ = nullptr;
    QScrollArea* queue_scroll_ = nullptr;
    QWidget* queue_list_ = nullptr;
    QVBoxLayout* queue_box_ = nullptr;
    StatusLine* status_ = nullptr;

    // Layout state.
    int phone_set_ = -1;
    bool side_set_ = false;
    bool wide_set_ = false;
    bool queue_tab_ = false;
    bool queue_selected_ = false;
    bool refitting_queue_tab_ = false;
    int role_ = 0;
    double workspace_width_ = 0.0;
    bool cached_ = false;
    bool released_ = false;
    bool built_ = false;
    bool fit_due_ = false;
    double tick_ = 0.0;
    QPair<int, qint64> rows_at_{-1, -1};
    int row_updates_ = 0;
    QString last_week_tip_;

    // Picks.
    QHash<int, QString> fam_pick_;
    QString hull_pick_;
    QString hull_faction_;
    QMetaObject::Connection tick_link_;
};
