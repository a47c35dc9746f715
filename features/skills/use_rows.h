#pragma once
// The rows of skills by doing: one card per skill of the family (name and level, the
// description, the Current and Next level bonuses, the compare preview with its slider, the
// progress bar and the actions line with Unlock and Prestige), their update, the compare level
// every slider shares, and the live refresh of this model (total level, title, rows, cells).

#include "engine/var.h"

#include <QString>

class QWidget;
class SkillsPanel;
struct SkillRowParts;

class UseRows {
public:
    explicit UseRows(SkillsPanel& panel);

    void make(const engine::Dict& row);
    // Brings one entry up to date: a card, a compact row of the wide page, or a detail pane.
    void update(const QString& id);
    void refresh_use();

    int compare_level() const { return compare_level_; }
    void _set_compare_level(int value);
    void _update_comparison(const QString& id);
    // The compare line of a row (caption, slider, lines) added to a column.
    void add_compare(SkillRowParts& parts, class QBoxLayout* into, bool detail);
    // The meters label's texts: "Total level: %s/%s" and its tooltip.
    QString total_text() const;
    QString total_tip() const;

private:
    void set_bar(QWidget* bar, const QString& id);

    SkillsPanel& p_;
    int compare_level_ = 100;
};
