#pragma once
// The wide page of skills by doing (a desktop sheet of at least 900 pixels): a side list of
// every family of the three roles with their level counts under the pilot's total level, the
// family's skills as compact rows, and one detail pane for the picked skill; the hull family
// becomes a table of factions by hull classes. Every text comes from the by-doing rows.

#include "kit/kit_side_nav.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "engine/var.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QBoxLayout;
class QVBoxLayout;
class QWidget;
class SkillsPanel;
struct SkillRowParts;

class WidePage {
public:
    static constexpr int ROW_GAP = 10;

    explicit WidePage(SkillsPanel& panel);

    // The navigation column at the top of the family column, made once.
    QWidget* nav_box() const { return nav_box_; }
    void show_nav(bool on);
    void build_nav();
    void _sync_total();
    KitSideNav* nav() const { return nav_; }
    TipLabel* total_label() const { return nav_total_; }

    void build(const QString& fam, const QList<engine::Dict>& rows);
    // One compact row (also the row maker of the wide form).
    void make_row(const engine::Dict& row);
    void update_detail(const QString& id, SkillRowParts& parts, const engine::Dict& st);
    // The cell refresh: hull cells and the side list.
    void refresh();

    void _pick_skill(const QString& id);
    QString picked_skill(const QString& fam) const;
    void set_pick(const QString& fam, const QString& id) { skill_pick_.insert(fam, id); }

private:
    void build_hulls(QVBoxLayout* pane, const QList<engine::Dict>& rows);
    void _wide_detail(QBoxLayout* parent, const QString& id, SkillRowParts& parts);

    SkillsPanel& p_;
    QPointer<QWidget> nav_box_;
    QPointer<TipLabel> nav_total_;
    QPointer<KitSideNav> nav_;
    QString nav_stamp_;
    QHash<QString, QString> skill_pick_;
    QHash<QString, QPointer<TipButton>> hull_cells_;
    QVBoxLayout* compact_list_ = nullptr;
};
