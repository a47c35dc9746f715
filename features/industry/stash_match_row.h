#pragma once
// The match row above the module grid: grade, quality and durability bounds, Pick matching
// (every shown module of the open grid tab the bounds match, past 40 too) and the Auto list
// that sends the server's rule for new deposits. The choices are saved; the first rule the
// server reports on is adopted once, without saving it.

#include "engine/settings.h"
#include "engine/var.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class AccountMenu;
class KitPicker;
class TipButton;

class StashMatchRow : public QWidget {
    Q_OBJECT
public:
    static inline const QList<int> MATCH_STEPS{-1, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    static inline const QStringList RULE_ACTIONS{"off", "break", "research"};
    static inline const engine::Setting<QString> GRADE{"ui", "stash_match_grade", ""};
    static inline const engine::Setting<int> QUALITY{"ui", "stash_match_quality", -1};
    static inline const engine::Setting<int> DURABILITY{"ui", "stash_match_durability", -1};
    static constexpr double HOLD_S = 1.5;

    explicit StashMatchRow(AccountMenu& menu, QWidget* parent = nullptr);

    // Shows or hides the row, adopts the first rule, counts the matches and sets the texts.
    void sync();
    // The ids of the open tab's shown, placed modules the bounds match.
    QStringList matching() const;
    bool filter_set() const { return !grade_.isEmpty() || quality_ >= 0 || durability_ >= 0; }
    // "%s or lower, quality %d or less, durability %d or less" for the given bounds.
    static QString rule_words(const QString& grade, int quality, int durability);
    static QString read_grade(const QString& grade);
    static int read_step(qint64 step);

    QString grade() const { return grade_; }
    int quality() const { return quality_; }
    int durability() const { return durability_; }
    KitPicker* grade_pick() const { return grade_pick_; }
    KitPicker* quality_pick() const { return quality_pick_; }
    KitPicker* durability_pick() const { return durability_pick_; }
    TipButton* pick_button() const { return pick_; }
    KitPicker* auto_pick() const { return auto_; }
    // Seconds since the client started (the hold's clock; tests move it).
    static double now();
    static inline double clock_shift = 0.0;

private:
    void _chosen();
    void _show_choices();

    AccountMenu& menu_;
    QString grade_;
    int quality_ = -1;
    int durability_ = -1;
    bool rule_seen_ = false;
    double sent_at_ = -10.0;
    KitPicker* grade_pick_ = nullptr;
    KitPicker* quality_pick_ = nullptr;
    KitPicker* durability_pick_ = nullptr;
    TipButton* pick_ = nullptr;
    KitPicker* auto_ = nullptr;
};
