#pragma once
// The journal (screen "journal"): the player's history and the galaxy's standings in sixteen
// tabs under four phone heads or two desktop heads with a side navigation. It takes every
// snapshot and every log update, shown or hidden; it repaints only while shown, only when its
// one repaint stamp changed, and never while one of its fields has the focus. Each tab paints
// into the one scrolling body through its own painter (the tab table); the shell keeps the
// unread marks, the reply stores, the fold rows' state and the result wait.

#include "engine/var.h"
#include "journal/journal_log_row.h"
#include "journal/journal_marks.h"
#include "journal/journal_wait.h"
#include "kit/kit_panel.h"
#include "kit/review_box.h"
#include "workspace/workspace_screen.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ElideLabel;
class JournalCollectionTab;
class JournalHiscoresTab;
class JournalTab;
class KitButton;
class QLabel;
class KitSideNav;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ReviewBox;
class StatusLine;
class TipButton;
class TipLabel;
class TipTabs;

class JournalPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int NAV_W = 176;
    static constexpr int STAMP_W = 118;
    static constexpr int FOLD_W = 18;
    static constexpr int NARROW_W = 560;

    explicit JournalPanel(QWidget* parent = nullptr);
    ~JournalPanel() override;

    // ---- the root node's side ----
    void refresh(const engine::Dict& snap);
    void set_log(const QList<JournalLogRow>& rows, bool repaint = true);
    void open_tab(const QString& tab, bool resume = false);
    QString current_tab() const { return tab_; }
    QString workspace_tab(const QString& tab, const QString& group) const;
    QString workspace_group() const;
    bool log_errors_unseen();
    void apply_combat(const engine::Dict& reply);
    void apply_crafts(const engine::Dict& reply);
    void apply_leaders(const engine::Dict& reply);
    void apply_collection(const engine::Dict& reply);
    void apply_hiscores(const engine::Dict& reply);
    void clear_collection();
    void clear_hiscores();
    void clear_crafts();
    void take_refused(const QString& op, const QString& reason);
    void refuse(const QString& reason);
    StatusLine* status_line() const { return status_; }
    ReviewBox* review() const { return review_; }
    // Unread alerts and votable polls of the last snapshot (the Journal button's count).
    qint64 unread_count() const { return JournalMarks::unread_count(snap_); }

    // ---- workspace hooks ----
    void workspace_suspend() override;
    void workspace_release() override;

    // ---- what the tests and the tabs read ----
    const engine::Dict& snap() const { return snap_; }
    const QList<JournalLogRow>& log_rows() const { return log_; }
    QSet<QString> unread();
    bool desk() const { return desk_; }
    int paints() const { return paints_; }
    TipTabs* head_strip() const { return heads_; }
    TipTabs* sub_strip(int head) const { return subs_.at(size_t(head)); }
    KitSideNav* side_nav() const { return nav_; }
    QScrollArea* scroll() const { return scroll_; }
    QWidget* body() const { return body_; }
    QWidget* title_row() const { return title_row_; }
    // The panel's millisecond clock (the result wait's); tests set their own.
    std::function<qint64()> clock;
    qint64 now() const;

    // ---- the shell's painters ----
    static int text_size(int px);
    TipLabel* line(const QString& text, const QColor& colour = QColor(), int px = 13);
    // A wrapping note at body size in a colour, added to the parent.
    static TipLabel* small(const QString& text, const QColor& colour, QWidget* parent);
    static TipButton* refresh_button(const QString& tip, QWidget* parent = nullptr);
    // A label that clips with an ellipsis by design (names, places, fates).
    static ElideLabel* clipped(TipLabel* model);
    static void numeral_when_typed(QLineEdit* field);
    // Whether the journal's frame is narrower than 560 px.
    bool narrow() const;
    // The usable width of the scroll area (460 while it has none).
    double room() const;
    void fit_grids();
    // A bar of chips named after them with "Bar" appended: a wrapping flow on a desktop, a
    // sideways sliding strip ("Slide") on a phone. The chips' container bears the name.
    QWidget* chip_row(const QString& name);
    static void add_chip(QWidget* chips, KitButton* chip);
    // The width a label's text takes on one line in its present font.
    static int text_width(const QLabel* label);
    // Keeps a label's whole text in its width whenever its font changes (the phone theme sets
    // sizes late); a wider label widens the controls of its column with it.
    static void keep_whole(QLabel* label, const QList<QWidget*>& column = {});
    // Runs fn on the next frame while the panel lives (after the new body's layout and theme).
    void later(std::function<void()> fn) { _later(std::move(fn)); }
    // Clears the stamp and repaints at once (a chip or Refresh press).
    void repaint_now();
    // Whether the phone Mapping tooltip is the fronts one.
    bool mapping_tip_fronts() const { return mapping_tip_fronts_; }
    JournalCollectionTab& collection() { return *collection_; }
    JournalHiscoresTab& hiscores() { return *hiscores_; }
    // The fold state, by fold key.
    bool folded_open(const QString& key) const { return folds_.contains(key); }
    void set_fold(const QString& key, bool open);
    const QSet<QString>& folds() const { return folds_; }

    // ---- the tabs' shared state ----
    struct Drafts {
        QString partner, bounty_name, bounty_amount;
    };
    const Drafts& drafts() const { return drafts_; }
    QPointer<QLineEdit> partner_field, bounty_name_field, bounty_amount_field;
    // The bounty review: kept out of the body's clearing, freed on release.
    QPointer<ReviewBox> review_;
    QString review_name, review_amount;
    JournalWait& wait() { return wait_; }
    // Starts the result wait with its asked text.
    void await_result(const QString& asked, const engine::Dict& record);
    void post(const std::optional<JournalWait::Post>& p);
    // The leaders reply.
    const engine::Dict& leaders() const { return leaders_; }
    const engine::Array& combat() const { return combat_; }
    const engine::Array& crafts() const { return crafts_; }
    qint64 crafts_keep() const { return crafts_keep_; }
    bool crafts_got() const { return crafts_got_; }
    // The body's column layout.
    QVBoxLayout* body_box() const { return body_box_; }
    void ask(const engine::Dict& op) { Q_EMIT order_asked(op); }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void closed();
    void quests_asked(const QString& tab);
    void merchant_asked(const QString& faction);
    void show_cell(const engine::Var& cell);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_frame();
    void _sync_groups();
    void _fit_phone();
    void _fit_phone_subs();
    void _head_pick(int index);
    void _sub_pick(int head, int index);
    void _sync_tabs(const QSet<QString>& unread);
    bool _stamp_changed();
    void _paint();
    void _clear_body();
    void _phone_top_empty();
    void _set_dot(TipTabs* strip, int index, bool on);
    void _later(std::function<void()> fn);
    void _sync_mapping_tip(const engine::Dict& snap);

    engine::Dict snap_;
    QString tab_ = QStringLiteral("alerts");
    QString stamp_;
    QString painted_tab_;
    bool desk_ = true;
    bool retitling_ = false;
    JournalMarks marks_;
    QList<JournalLogRow> log_;
    QSet<QString> marked_;
    bool marked_set_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* title_row_ = nullptr;
    QHBoxLayout* title_box_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* close_ = nullptr;
    TipTabs* heads_ = nullptr;
    std::array<TipTabs*, 4> subs_{};
    int sub_px_ = 0;  // the sub-tab strips' own text size
    QWidget* content_ = nullptr;
    KitSideNav* nav_ = nullptr;
    QWidget* nav_rule_ = nullptr;
    QString nav_text_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_box_ = nullptr;
    StatusLine* status_ = nullptr;
    QHash<const TipTabs*, QSet<int>> dots_;

    // Stamp parts cached while their value is the same shared container.
    struct Part {
        engine::Var value;
        QString text;
        bool set = false;
    };
    QList<Part> parts_;
    const QString& _part(int i, const engine::Var& v);

    // Reply stores.
    engine::Dict leaders_;
    engine::Array combat_;
    engine::Array crafts_;
    qint64 crafts_keep_ = 0;
    bool crafts_got_ = false;

    Drafts drafts_;
    QSet<QString> folds_;
    JournalWait wait_;
    QHash<QString, JournalTab*> painters_;
    std::vector<std::unique_ptr<JournalTab>> tabs_owned_;
    int paints_ = 0;
    bool fit_due_ = false;
    bool mapping_tip_fronts_ = false;
    JournalCollectionTab* collection_ = nullptr;
    JournalHiscoresTab* hiscores_ = nullptr;
};
