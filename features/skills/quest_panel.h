#pragma once
// The quest sheet (screen "quests"): four tabs of what the pilot works on (Active), the Haven
// board, each faction's quest and the tutorial quest line. It takes every snapshot, repaints
// only while shown and only when a stamp of its inputs changed, and shows the cards of the tab
// through its journal: a column of rows beside the cards on a wide sheet, a drop-down otherwise,
// one card at a time. The tabs build through QuestTab, the cards through QuestCard.

#include "engine/var.h"
#include "hud/quest_sheet.h"
#include "skills/waypoint_marker.h"
#include "skills/quest_asks.h"
#include "skills/quest_buttons.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class KitPicker;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class QuestJournal;
class QuestTab;
class StatusLine;
class TipButton;
class TipLabel;
class TipTabs;

class QuestPanel : public KitPanel, public QuestSheet, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int GAP = 8;
    static constexpr int PHONE_GAP = 6;
    static constexpr int SIDE_COMPACT_W = 560;
    static constexpr int WIDE_MIN_W = 820;
    static constexpr int JOURNAL_W = 178;
    static constexpr int LIST_W = 330;
    static constexpr int PICKED_TEXT_MAX = 48;

    struct Tab {
        const char* key;
        const char* title;
        const char* effect;
    };
    static const std::array<Tab, 4> TABS;

    // One built card: the card, its buttons by name, the section that holds it.
    struct Card {
        QPointer<QWidget> card;
        QHash<QString, QPointer<QAbstractButton>> buttons;
        QString section;
        QPointer<QWidget> text;  // the objective text (hidden on phones when the picker says it)
    };

    explicit QuestPanel(QWidget* parent = nullptr);
    ~QuestPanel() override;

    // ---- the HUD's side ----
    QWidget* panel() const override { return const_cast<QuestPanel*>(this); }
    QComboBox* haven_picker() const override;
    void refresh(const engine::Dict& snap) override;
    engine::Dict board() const override { return board_; }
    engine::Dict qline() const override { return qline_; }
    engine::Array completions(const engine::Dict& before, const engine::Dict& now) const override;
    QString banner_line(const engine::Dict& done, const engine::Dict& next) const override;
    void open_at(const QString& tab, const QString& item_id, bool resume) override;
    bool visible() const override { return isVisible(); }
    void refuse(const QString& reason) override;
    QStringList board_value() const override;

    // ---- the sheet ----
    void open_panel(bool resume = false);
    void close_panel();
    void show_tab(const QString& tab);
    QString current_tab() const { return tab_; }
    QString focus() const { return focus_; }
    bool legacy() const { return legacy_; }
    const engine::Dict& snap() const { return snap_; }
    const engine::Dict& hauls() const { return hauls_; }

    // ---- workspace hooks ----
    void workspace_release() override;
    void set_workspace_width(double width) override;

    // ---- layout ----
    double panel_width() const;
    bool phone_layout() const { return phone_set_ == 1; }
    bool wide() const;
    bool compact() const { return compact_; }
    // Refits the layout (the sheet does it at the end of the frame after a resize).
    void fit_layout();

    // ---- what the tabs build with ----
    QVBoxLayout* list_box() const { return list_box_; }
    QWidget* list() const { return list_; }
    QWidget* pinned_strip() const { return pinned_; }
    // A section: its head (a fold on phones) and the box its cards go in.
    QVBoxLayout* section(const QString& key, const QString& title, qint64 count, const QString& figure,
                         const QString& figure_tip);
    QWidget* card(QVBoxLayout* into, const engine::Dict& entry, const QString& section_key = QString());
    // A built card joins the registry (an earlier card of its id hides) and the journal.
    void register_card(const QString& id, const Card& card, const engine::Dict& entry);
    void state_line(QVBoxLayout* into, const QString& text);
    // Whether a section is unfolded (phones).
    bool unfolded(const QString& key) const { return open_.get_bool(key); }
    void set_unfolded(const QString& key, bool on);

    // ---- registry ----
    const Card* card_of(const QString& id) const;
    QStringList section_order() const { return order_; }
    QWidget* section_head(const QString& key) const { return heads_.value(key); }
    QWidget* section_body(const QString& key) const { return bodies_.value(key); }
    engine::Dict pending() const { return asks_.pending(); }
    QuestAsks& asks() { return asks_; }

    // ---- requests, answers and the waypoint ----
    // The card's buttons as they stand now (pending look laid over).
    QList<QuestButtons::Button> buttons_of(const engine::Dict& entry) const;
    // A press of one of a card's buttons.
    void press(const QuestButtons::Button& button, const engine::Dict& entry);
    // Sends a board request with its pending mark and wait line (nothing on the legacy board).
    void _ask(const QString& kind, const QString& id);
    void _show_warn(const QString& text) { asks_.show_warn(text); }
    void _post_wait(const QString& word) { asks_.post_wait(word); }
    void _mark_log() { asks_.mark_log(QuestAsks::log_of(snap_)); }
    QString warn_line() const { return asks_.warn_line(); }
    QString waypoint_row() const { return waypoint_row_; }
    // Whether a raw goal is the waypoint on the map now.
    static bool shows_waypoint(const engine::Dict& goal);

    // ---- the quest line's presses and marks ----
    const engine::Dict& ql_pending() const { return ql_pending_; }
    // Track, Skip or Claim: the pending mark, the wait line, the log watch, the request.
    void ql_press(const QString& op, const QString& key, const engine::Dict& request);
    // A category's fold: none until first painted since the release.
    std::optional<bool> ql_open(const QString& cat) const;
    void set_ql_open(const QString& cat, bool on);
    const QString& ql_faction() const { return ql_faction_; }
    void set_ql_faction(const QString& key);
    const QString& ql_confused() const { return ql_confused_; }
    // "I'm confused" for a step (possibly empty).
    void confuse(const QString& step);
    QString claim_why() const;
    // Marks a waypoint for a goal outside the board (the phone's Locate).
    void ask_waypoint(const engine::Dict& goal);
    // ---- the territorial card and the Warrant streak ----
    const QString& front_faction() const { return front_faction_; }
    void set_front_faction(const QString& key);
    bool front_pending() const { return front_pending_; }
    // A front control: one press until the next refresh.
    void press_front(const engine::Dict& request);
    // A streak offer: one board press at a time.
    void buy_streak(const engine::Dict& offer);

    // A section or category made by a tab, for the paint order and section_head.
    void register_section(const QString& key, QWidget* head, QWidget* body);
    const QSet<QString>& seen() const { return seen_; }
    QuestJournal& journal() { return *journal_; }
    // Journal rows of the cards built this repaint.
    engine::Array& journal_rows() { return journal_rows_; }
    QHash<QString, QString>& journal_selection() { return selection_; }
    // Picks a journal row: the player's own pick clears the focus first.
    void select(const QString& id, bool by_player);

    // ---- counters the tests read ----
    int cards_built() const { return cards_built_; }
    int repaints() const { return repaints_; }

    // Parts.
    TipTabs* tab_strip() const { return tabs_; }
    StatusLine* status_line() const { return status_; }
    QWidget* journal_column() const { return journal_col_; }
    QScrollArea* journal_scroll() const { return journal_scroll_; }
    QScrollArea* list_scroll() const { return list_scroll_; }
    QWidget* workspace_row() const { return work_; }
    TipLabel* weekly_notice() const { return notice_; }
    KitPicker* picker() const { return picker_; }

Q_SIGNALS:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_frame();
    void _set_phone(bool on);
    void _fit_later();
    void _rebuild();
    bool _inputs_same() const;
    QString _stamp_text() const;
    void _clear_built();
    // Brings the card picked in the phone picker into view (reveal_), once the list has its places.
    void _reveal();
    QString reveal_;
    void _tint_focus(const QStringList& listed_before, bool kept_scroll);
    void _style_journal_box();
    void _fit_journal_height();
    void _follow_waypoint();
    void _mark_waypoint(const engine::Dict& entry);
    void _follow_clock();
    QMetaObject::Connection tick_link_;
    engine::Dict ql_pending_, ql_open_;
    QString ql_faction_, ql_confused_;
    QString front_faction_ = QStringLiteral("humans");
    bool front_pending_ = false;
    QuestAsks asks_;
    QString waypoint_row_;
    engine::Dict waypoint_goal_;

    // Inputs.
    engine::Dict snap_;
    engine::Dict board_;
    bool legacy_ = false;
    engine::Dict qline_;
    engine::Dict hauls_;
    QByteArray board_text_, qline_text_;
    // Sheet state.
    QString tab_ = QStringLiteral("active");
    QString stamp_, painted_tab_;
    QString focus_;
    QSet<QString> seen_;
    engine::Dict open_;
    QHash<QString, Card> cards_;
    QHash<QString, QPointer<QWidget>> heads_, bodies_;
    QStringList order_;
    engine::Array journal_rows_;
    QHash<QString, QString> selection_;
    int phone_set_ = -1;
    int wide_set_ = -1;
    bool compact_ = false;
    double workspace_width_ = 0.0;
    // The tab strip was taken out of the head for a compact pane and goes back when it widens.
    bool head_parted_ = false;
    bool built_ = false;
    bool fit_due_ = false;
    bool building_ = false;
    int cards_built_ = 0;
    int repaints_ = 0;
    // What the last stamp was made of, by identity.
    struct Seen {
        engine::Dict board, hauls, qline, fronts;
        engine::Var slots, command;
        QString tab, focus;
        bool phone = false, wide = false, compact = false;
        engine::Dict pending, open, ql_pending, ql_open;
        QString ql_faction, ql_confused, front_faction;
        bool front_pending = false;
        WaypointGoal waypoint;
        bool set = false;
    } last_;

    std::unique_ptr<QuestJournal> journal_;
    std::unique_ptr<QuestTab> active_, haven_, factions_, tutorial_;
    // Frame.
    QVBoxLayout* root_ = nullptr;
    QWidget* head_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* help_ = nullptr;
    TipButton* close_ = nullptr;
    TipTabs* tabs_ = nullptr;
    QWidget* pinned_ = nullptr;
    KitPicker* picker_ = nullptr;
    TipLabel* notice_ = nullptr;
    QWidget* work_ = nullptr;
    QWidget* journal_col_ = nullptr;
    QScrollArea* journal_scroll_ = nullptr;
    QWidget* journal_list_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_box_ = nullptr;
    QScrollArea* list_scroll_ = nullptr;
    StatusLine* status_ = nullptr;
};
