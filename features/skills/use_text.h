#pragma once
// The texts of skills by doing, read from the model's by-doing view: a skill's level text, its
// state (line, unlock and prestige flags with their sentences), what trains it, its tooltip,
// the bonus columns, the compare preview and the progress bar's values. Plain functions.

#include "engine/var.h"

#include <QPair>
#include <QString>
#include <QStringList>

class SkillModel;

class UseText {
public:
    UseText() = delete;

    // "Level %d", then " · Prestige %d" with prestige marks.
    static QString level_text(const SkillModel& m, const QString& id);
    // {line, locked, unlock_ok, unlock_why, prestige_ok}.
    static engine::Dict use_state(const SkillModel& m, const QString& id, bool waiting);
    // "Trained by: %s." from the view's `actions` in the server's order; empty when none.
    static QString trained_by(const SkillModel& m, const QString& id);
    static QString use_tip(const SkillModel& m, const QString& id);
    // The Current (next false) or Next level column: one line per bonus with a figure.
    static QString bonus_text(const SkillModel& m, const QString& id, bool next_level);
    // Every run of digits, a point and digits written with at most two decimals.
    static QString bonus_figures(const QString& text);
    // The compare preview's lines at a level; empty when the level has no training power.
    static QStringList compare_lines(const SkillModel& m, const QString& id, int level);
    // The progress bar: value and maximum.
    static QPair<double, double> bar(const SkillModel& m, const QString& id);
    // The labels of the served actions, in the table's order.
    static const QList<QPair<QString, QString>>& action_labels();
    // The tier a skill unlocks next and its price.
    static qint64 unlock_price(const SkillModel& m, const QString& id);
    // A sentence with its first letter in upper case.
    static QString capital(const QString& text);
};
