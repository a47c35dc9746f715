#pragma once
// The Industry sheet's Workbench tab, one object the sheet owns for life: it keeps the latest
// workbench view, asks workbench_view, and builds into the sheet's body the module list (search
// and sort), the module head, the item card with its fixed and open lines, the Modifiers card and
// the Apply card whose press opens the sheet's review. One request waits at a time; the wait
// ends with the next workbench message, a refusal of a workbench_ op, or a send that did not go.
// In the server's point mode the right side holds the quoted attempts instead (workbench_tab.points.cpp).

#include "industry/workbench_points.h"

#include "engine/settings.h"
#include "engine/var.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QVBoxLayout;
class QWidget;
class TipButton;

class WorkbenchTab : public QObject {
    Q_OBJECT
public:
    static inline const engine::Setting<bool> SEEN{"ui", "workbench_seen", false};
    static constexpr double LIST_W = 300.0;
    static constexpr double PHONE_LIST_W = 346.0;
    static constexpr double ROW_H = 46.0;
    static constexpr int BEAT_MS = 1000;
    static inline const QStringList SORTS{"name", "grade", "lines"};

    explicit WorkbenchTab(QObject* parent = nullptr) : QObject(parent) {}

    // ---- the sheet's side ----
    void apply(const engine::Dict& reply);
    const engine::Dict& reply() const { return reply_; }
    void ask_view();
    // Builds into the sheet's body; width: the sheet's placed width (list and details side by
    // side from 640 px).
    void build(QVBoxLayout* body, const engine::Dict& view, double width = 1000.0);
    QString review_reason() const;
    void drop_review() { review_op_ = engine::Dict(); }
    // The phone's kit drop-down has its list open: the sheet holds its repaints.
    bool lists_open() const;
    void release();
    void end_session();
    // A refused workbench_ op, or a request that could not be sent: the wait ends.
    void end_wait();

    // ---- what the tab reads ----
    static bool should_show();
    static void mark_seen();
    bool bench(const engine::Dict& industry_view = {}) const;
    QString away_text() const;
    engine::Array items() const;
    engine::Dict picked_item() const;
    bool waiting() const { return sent_; }
    QString picked_id() const { return item_; }
    int picked_line() const { return line_; }
    QString picked_mod() const { return mod_; }
    QString sort() const { return sort_; }
    // The rows the list filter and the search keep, in the sort's order.
    engine::Array shown_rows() const;
    // The list filter's categories: the rows' tabs in first-seen order, each with its slots.
    static engine::Array list_taxonomy(const engine::Array& rows, const engine::Dict& tabs_view = {});
    static QString row_tab(const engine::Var& row);
    // The stash's tabs (the Snapshot's stash_tabs), which name custom tabs.
    engine::Dict tabs_view;
    QString filter() const { return filter_; }
    QString sub() const { return sub_; }

    // ---- picks ----
    void pick_item(const QString& id);
    void pick_line(int line);
    void pick_mod(const QString& id);
    void next_sort();
    void set_search(const QString& text) { search_ = text; }
    void press_apply();

    // ---- point mode ----
    const WorkbenchPoints& points() const { return points_; }
    void choose_action(const QString& action);
    void toggle_protect(int index);
    void choose_target(const engine::Var& target);
    void ask_quote();
    void press_attempt();
    void decide(bool accept);
    // The line the last application changed and its old wording, for a second.
    int beat_line() const { return beat_line_; }
    QString beat_old() const { return beat_old_; }

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void review_asked(const QString& title, const engine::Array& rows, const QString& primary_text,
                      std::function<void()> on_primary);
    void status_posted(const QString& text, const QString& kind);
    void repaint_asked();
    void help_asked(const QString& topic);

private:
    void send(const engine::Dict& op);
    void list(QVBoxLayout* into);
    void fill_rows(QVBoxLayout* rows);
    void details(QVBoxLayout* into, bool narrow);
    void item_card(QVBoxLayout* into, const engine::Dict& item, bool narrow);
    void mods_card(QVBoxLayout* into, const engine::Dict& item);
    void apply_card(QVBoxLayout* into, const engine::Dict& item);
    // The phone's action row: the sort button, the kit drop-down and Apply, the cost line under.
    QWidget* compact_controls(const engine::Dict& item);
    TipButton* sort_button();
    TipButton* apply_button(const engine::Dict& item, bool compact);
    QString cost_line(const engine::Dict& item) const;
    QString apply_reason(const engine::Dict& item) const;
    int fee(const engine::Dict& item) const;
    void split(QVBoxLayout* body, double width, int gap, const std::function<void(QVBoxLayout*, bool)>& details);
    void take_points(const engine::Dict& reply);
    void build_points(QVBoxLayout* body, double width);
    void point_details(QVBoxLayout* into, bool narrow);
    void point_actions(QVBoxLayout* into, const engine::Dict& item, bool narrow);
    void point_quote(QVBoxLayout* into);
    void point_compare(QVBoxLayout* into);
    void unavailable(QVBoxLayout* body);
    void queue_ask();

    engine::Dict reply_;
    engine::Dict bench_view_;
    QString item_;
    int line_ = -1;
    QString mod_;
    bool sent_ = false;
    QString refusal_;
    QString search_;
    QString filter_ = QStringLiteral("all");
    QString sub_ = QStringLiteral("all");
    bool list_seen_ = false;
    QString empty_text_;
    QString sort_ = QStringLiteral("name");
    bool dismissed_ = false;
    engine::Dict review_op_;
    QVBoxLayout* rows_ = nullptr;
    WorkbenchPoints points_;
    bool compact_ = false;
    QPointer<QComboBox> kit_box_;
    bool odds_shown_ = false;
    int beat_line_ = -1;
    QString beat_old_;
    qint64 beat_until_ = 0;
    bool beat_timer_ = false;
};
