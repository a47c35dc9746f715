#pragma once
// The Recruit tab: the public charter list with its search, filters, sort and paging; a
// charter's page with Join or Apply and a note; the pilot's own applications; and, for
// members, the charter's own page (editor or summary) and its applications queue. A fresh tab
// is built at every repaint; what lasts (query, mode, drafts, ask times) is in `state`.

#include "charter/charter_hosted_tab.h"
#include "charter/charter_recruit_rules.h"

#include <QPointer>

class QBoxLayout;
class QVBoxLayout;
class TipButton;
class TipLabel;

class CharterRecruitTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr double WIDE_MIN = CharterRecruitRules::WIDE_MIN;
    static inline const QString HELP_TOPIC = QStringLiteral("charter_recruit");

    explicit CharterRecruitTab(QWidget* parent = nullptr);

    static bool shows(const engine::Dict& snap) { return CharterRecruitRules::shows(snap); }
    // Whether the wide layout applies for that pane (0: from the HUD frame's width).
    static bool wide_sheet(double pane_width = 0.0);
    // The list ask from the query in the state.
    engine::Dict query() const;

    engine::Array close_ops(const engine::Dict& snap) const override { return CharterRecruitRules::close_ops(snap); }
    void build(const Build& b) override;

    bool wide() const { return wide_; }

private:
    engine::Dict& st();
    qint64 now_ms() const;
    void _ask();
    void _set_query(const QString& key, const engine::Var& value);
    // Disables the button for the pending time; a repaint shows a fresh one.
    void _pending(TipButton* button, std::function<void()> after = {});
    QWidget* _mode_pill(const QString& mode);
    // A wrapping label as tall as its lines at the width it gets.
    static TipLabel* _wrap(const QString& text, int px = 0, const QString& name = QString());

    // The charter list (charter_recruit_tab.cpp).
    void _list(QVBoxLayout* into);
    void _controls(QVBoxLayout* into);
    void _listing_narrow(QVBoxLayout* into, const engine::Dict& row);
    void _listing_wide(QVBoxLayout* into, const engine::Dict& row);
    void _paging(QVBoxLayout* into, const engine::Dict& browse);

    // The charter page and the pilot's applications (charter_recruit_tab.page.cpp).
    void _page(const engine::Dict& view);
    void _page_actions(QVBoxLayout* into, const engine::Dict& view);
    void _applications();

    // The member's view (charter_recruit_tab.own.cpp).
    void _own();
    void _summary(const engine::Dict& page);
    void _editor(const engine::Dict& page);
    void _tag_row(QVBoxLayout* into, const QString& title, const QString& key, qint64 most);
    void _queue();

    QVBoxLayout* box_ = nullptr;
    engine::Dict snap_, block_, lists_;
    engine::Dict fallback_state_;
    bool member_ = false;
    bool wide_ = false;
    bool phone_ = false;
    double pane_w_ = 0.0;
    QString charter_name_;
};
