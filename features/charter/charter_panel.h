#pragma once
// The charter sheet (screen "charter"): the pilot's charter in ten tabs behind gates, with the
// section rail on a wide desktop sheet and a tab strip elsewhere. A refresh reads the result
// line and re-checks the open review, holds while the pilot types or a list is open, then
// rebuilds the shown tab only when its stamp changed (keeping drafts and scroll) and else ticks
// its clocks. Requests leave through order_asked; the root node sends them.

#include "charter/charter_bills.h"
#include "charter/charter_goal_pick.h"
#include "charter/charter_hosted_tab.h"
#include "charter/charter_result_line.h"
#include "charter/charter_review_mount.h"
#include "charter/charter_stamp.h"
#include "engine/var.h"
#include "kit/kit_panel.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QList>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <map>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class StatusLine;
class TipButton;
class TipLabel;

class CharterPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int RAIL_W = 180;
    static constexpr int RAIL_MIN_FRAME = 900;
    static constexpr int RAIL_GAP = 14;
    static constexpr int NARROW_W = 560;
    static constexpr int WIDE_MIN = 700;
    static constexpr qint64 FOCUS_WAIT_MS = 15000;

    explicit CharterPanel(QWidget* parent = nullptr);
    ~CharterPanel() override;

    // ---- the root node's side ----
    void open_panel(const engine::Dict& snap, bool resume = false, const QString& tab = QString());
    QString current_tab() const { return tab_; }
    void refresh(const engine::Dict& snap, bool layout_only = false);
    QList<QPair<QString, QString>> workspace_destinations(const engine::Dict& snap) const;
    void refuse(const QString& reason);
    void post_status(const QString& text, const QString& kind = QStringLiteral("info"));
    StatusLine* status_line() const { return status_; }
    ReviewBox* review_box() const { return review_.box(); }
    QString review_kind() const { return review_.kind(); }

    // ---- workspace hooks ----
    void set_workspace_width(double width) override;
    void workspace_cache_only() override { cache_only_ = true; }
    void workspace_suspend() override;
    void workspace_release() override;

    // ---- what the tab builders share ----
    const engine::Dict& snap() const { return snap_; }
    engine::Dict view() const;
    bool member() const;
    bool phone() const;
    bool rail_on() const;
    double placed_width() const;
    double pane_width() const;
    bool narrow() const { return pane_width() < NARROW_W; }
    bool wide() const { return !phone() && !narrow(); }
    QString layout_key() const;
    // Where new cards go: the card target when set, else the body.
    QWidget* cards() const;
    void set_card_target(QWidget* target) { card_to_ = target; }
    QWidget* body() const { return body_; }
    QScrollArea* body_scroll() const { return body_scroll_; }
    CharterReviewMount& review() { return review_; }
    // One road for every request: the sheet's own handler runs first (result line, recruit notes).
    // False when the root node did not send it (it tells through note_went).
    bool emit_order(const engine::Dict& op);
    void note_went(bool went) { went_ = went; }
    // Repaints the shown tab from the held snapshot.
    void repaint_now();
    void pick_tab(const QString& key, bool repaint = true);
    // The sheet-owned text fields whose texts are kept across a rebuild (found, invite, rename, deposit).
    void own_field(const QString& key, QLineEdit* field);
    QLineEdit* owned_field(const QString& key) const { return fields_.value(key); }
    // The Pay form of the treasury: its charter, recipient list and amount field.
    void set_pay_form(const QString& charter, QComboBox* pick, QLineEdit* amount);
    struct PayDraft {
        QString name, amount;
    };
    const PayDraft& pay_draft() const { return pay_draft_; }
    engine::Dict& role_drafts() { return role_drafts_; }
    engine::Dict& recruit_state() { return recruit_state_; }
    CharterGoalPick& goal() { return goal_; }
    // Buy all under the bills of the hosted tabs, and the root's buy-all routing seat.
    CharterBills& bills() { return bills_; }
    // Hosts a hosted tab of this key in the cards column (made from the registry).
    CharterHostedTab* host(const QString& key, bool member_flag);
    // The Leave review, from the Danger zone and the member rows.
    void ask_leave();
    // The Rescue action entry of a member row: text, tooltip, disabled, request, danger.
    static engine::Array rescue_act(const engine::Dict& snap, const QString& who, const engine::Dict& target, double now);
    void add_rescue_tick(const QString& who, const engine::Dict& target, TipButton* button);
    // The new-structure focus set when a Build review is confirmed; it lives in the Structures
    // tab's state ("focus_at", ms), with the ids seen and the open storehouse tabs.
    void set_focus_new();
    bool focus_new() const;
    void drop_focus_new() { structures_state_.erase(QStringLiteral("focus_at")); }

    // ---- parts (tests and pictures read them) ----
    QWidget* rail() const { return rail_; }
    QWidget* strip() const { return strip_scroll_; }
    TipButton* tab_button(const QString& key) const { return tab_buttons_.value(key); }
    TipButton* section_button(const QString& key) const { return sections_.value(key); }
    QWidget* danger_zone() const { return danger_; }
    TipButton* close_button() const { return close_; }
    int rebuilds() const { return rebuilds_; }
    // Refreshes whose change in the member rows alone the shown tab took without a rebuild.
    int member_patches() const { return member_patches_; }
    int ticks() const { return ticks_; }
    bool waiting_result() const { return result_.waiting(); }
    const CharterStamp& stamp_maker() const { return stamper_; }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void help_asked(const QString& topic);
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_frame();
    void _own_order(const engine::Dict& op);
    void _read_result();
    void _rebuild(const QString& stamp);
    bool _take_members(const QString& stamp);
    void _draw_tab(const engine::Dict& view);
    void _clear_body();
    void _sync_tabs(const QHash<QString, bool>& gates, const engine::Dict& view);
    void _place_tabs();
    void _fit_marks();
    void _tick();
    void _detach_recruit();
    void _resume_recruit();
    bool _lists_open() const;
    void _close_sheet();
    QString _stamp();

    engine::Dict snap_;
    QString tab_ = QStringLiteral("overview");
    QString stamp_;
    CharterStamp::Span members_span_;
    engine::Dict painted_view_;
    QString painted_tab_, painted_charter_;
    bool painted_ = false;
    QString layout_key_;
    double workspace_w_ = 0.0;
    bool cache_only_ = false;
    bool quiet_ = false;
    // Set while a rebuild follows a layout change only: hosted tabs send nothing then.
    bool layout_only_ = false;
    bool recruit_browse_asked_ = false, recruit_page_asked_ = false;
    bool went_ = true;
    engine::Dict structures_state_;
    QPointer<QWidget> card_to_;
    QHash<QString, QPointer<QLineEdit>> fields_;
    QString pay_charter_;
    QPointer<QComboBox> pay_pick_;
    QPointer<QLineEdit> pay_amount_;
    PayDraft pay_draft_;
    engine::Dict role_drafts_;
    engine::Dict recruit_state_;
    engine::Dict claims_fitting_state_;
    struct RescueTick {
        QString who;
        engine::Dict target;
        QPointer<TipButton> button;
    };
    QList<RescueTick> rescue_ticks_;
    QList<QPointer<CharterHostedTab>> hosted_;
    std::map<QString, std::unique_ptr<CharterHostedTab>> probes_;
    CharterResultLine result_;
    CharterReviewMount review_;
    CharterGoalPick goal_;
    CharterBills bills_;
    CharterStamp stamper_;
    int rebuilds_ = 0;
    int member_patches_ = 0;
    int ticks_ = 0;

    QVBoxLayout* root_ = nullptr;
    QWidget* head_ = nullptr;
    QHBoxLayout* head_box_ = nullptr;
    TipLabel* title_ = nullptr;
    QWidget* slot_ = nullptr;
    QHBoxLayout* slot_box_ = nullptr;
    TipLabel* left_mark_ = nullptr;
    TipLabel* right_mark_ = nullptr;
    QScrollArea* strip_scroll_ = nullptr;
    QWidget* strip_row_ = nullptr;
    QHBoxLayout* strip_row_box_ = nullptr;
    QHash<QString, TipButton*> tab_buttons_;
    TipButton* close_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* rail_ = nullptr;
    TipLabel* rail_title_ = nullptr;
    QHash<QString, TipButton*> sections_;
    QWidget* danger_ = nullptr;
    QWidget* rail_line_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* body_scroll_ = nullptr;
    StatusLine* status_ = nullptr;
    QMetaObject::Connection ticking_;
};
