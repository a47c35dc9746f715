#pragma once
// The stat ledger: one fit preview as the server worked it out (a verdict, the per-group counts,
// one row per changed stat, the unchanged count with Show all, and the server's refusal), or
// the compare of two pinned modules (B against A). A loading line with a sweep bar and a failure
// line with Retry lay over the last preview without touching it. Its static rules serve the rest
// of the fitting sheet: the fit button's record (commit_for), the change chip, the pair rows.
// One class over three files: stat_ledger.cpp (rules), .pair.cpp (the compare), .view.cpp.
// Child elements carry object names (Rows, Row_<key>, Verdict, ...) that the sheet finds them by.

#include "engine/var.h"

#include <QString>
#include <QWidget>

#include <optional>

class ChangeChip;
class QVBoxLayout;

class StatLedger : public QWidget {
    Q_OBJECT
public:
    static inline const QString LOADING_WORDS = QStringLiteral("Updating preview");
    static inline const QString UP = QStringLiteral("↑");
    static inline const QString DOWN = QStringLiteral("↓");
    static inline const QString OVER_HEAD = QStringLiteral("Would be, if it fit");
    static inline const QString NO_CHANGE = QStringLiteral("No change to this ship");
    static inline const QString PAIR_HEAD = QStringLiteral("B vs A");
    static constexpr double DASH = 3.0;
    static constexpr double HATCH = 6.0;
    static constexpr double LOADING_BAR_PX = 3.0;
    static constexpr double PAIR_COL = 48.0;
    static constexpr double DIFF_COL = 68.0;
    static const QStringList& GROUP_ORDER();
    static QString group_name(const QString& key);
    static QString cause_text(const QString& cause);
    static bool hard_code(const QString& code);

    // ---- rules ----
    static int direction(const QString& delta_text);
    static QString grouped(qint64 value);
    static QString chip_text(const QString& delta_text);
    static ChangeChip* chip(const QString& delta_text, std::optional<bool> better = std::nullopt,
                            const QString& tip_text = QString(), QWidget* parent = nullptr);
    static engine::Array rows_of(const engine::Dict& reply);
    static bool has_rows(const engine::Dict& reply);
    static QString refusal_code(const engine::Dict& reply);
    static QString refusal_text(const engine::Dict& reply);
    static bool hard_refusal(const engine::Dict& reply);
    static QString verdict_word(const engine::Dict& reply);
    static QString groups_line(const engine::Array& groups);
    static QString groups_line(const engine::Dict& reply) { return groups_line(reply.get_array(QStringLiteral("groups"))); }
    static QString spoken(const engine::Dict& row);
    static std::optional<bool> better_of(const engine::Var& v);
    // The fit button's record: state, text, kind, enabled, tip.
    static engine::Dict commit_for(const engine::Dict& reply, bool removing = false, qint64 scrip = -1,
                                   const QString& item_name = QStringLiteral("the module"),
                                   const QString& out_name = QString());
    // An element name made of a stat key: characters other than letters, digits and "_" become "_".
    static QString element_key(const QString& key);

    // ---- the compare ----
    static engine::Array pair_rows(const engine::Dict& a, const engine::Dict& b);
    static QString diff_text(const QString& a_text, const QString& b_text);
    // meta: the stat definitions (stat_meta); sent: A's row and B's row.
    static std::optional<bool> pair_better(const QString& key, const QString& diff, const engine::Array& sent,
                                           const engine::Dict& meta);
    static std::optional<bool> pair_better(const QString& key, const QString& diff, const engine::Array& sent);
    static engine::Array pair_groups(const engine::Array& rows);

    explicit StatLedger(QWidget* parent = nullptr);

    QString mode = QStringLiteral("preview");
    bool expanded = false;
    engine::Dict item;
    QString fits_text;

    void apply(const engine::Dict& reply);
    void apply_pair(const engine::Dict& a, const engine::Dict& b, const QString& a_name, const QString& b_name);
    void set_loading(bool on);
    void set_failed(bool on);
    QWidget* rows_box() const { return rows_; }

Q_SIGNALS:
    void show_all_toggled(bool on);
    void show_fitted_asked();
    void retry_asked();

private:
    void _clear();
    QWidget* _line(const QString& name, const QString& text, const QColor& tone, const QString& tip_text = QString(),
                   int min_w = 120);
    QWidget* _row(const engine::Dict& row);
    QWidget* _pair_row(const engine::Dict& row);
    void _foot(int unchanged, const QString& show_tip);

    QVBoxLayout* lay_ = nullptr;
    QWidget* rows_ = nullptr;
    bool verdict_hidden_ = false;
};
