#pragma once
// Inside the skills sheet's split: the family chips (in the family column, or as a wrapping row
// at the head of the list on a phone and in a compact pane), the hull grid of hull skills (two
// drop-downs on a phone), and the rank rows of the rank system with their pips, status text,
// bonus columns, lead action, More menu and tooltips. By doing, the rows are UseRows' and the
// grid's cells read levels.

#include "kit/kit_button.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "engine/var.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;
class SkillsPanel;

class RankRows {
public:
    explicit RankRows(SkillsPanel& panel);

    // The family column and chip row emptied (the wide page's navigation stays).
    void clear_families();
    void build_families();
    void build_hull_grid(const QList<engine::Dict>& rows);
    void make(const engine::Dict& row);
    void update(const QString& id, double xp);

    // Tooltips of a rank row.
    QString title_tip(const QString& id) const;
    QString pips_tip(const QString& id) const;
    QString detail_tip(const QString& id) const;

    // The chip's tooltip and a hull cell's two lines and tooltip, in either skill system.
    QString chip_tip(const QString& fam) const;
    QString cell_rank(const QString& id) const;
    QString cell_tip(const QString& id) const;
    // Refreshes every chip's text and tooltip and every hull cell (a by-doing live refresh).
    void refresh_cells();

    const QHash<QString, QPointer<KitButton>>& chips() const { return chips_; }
    const QHash<QString, QPointer<TipButton>>& cells() const { return cells_; }
    KitPicker* faction_picker() const { return faction_picker_; }
    // The columns of the hull grid on show; 0 when none shows.
    int grid_columns() const { return grid_ ? grid_cols_ : 0; }
    KitPicker* class_picker() const { return class_picker_; }

    // Hull skills by faction and class, in the order they first appear.
    struct Hulls {
        QStringList factions;
        QStringList classes;
        QHash<QString, QString> by;  // faction + '|' + class -> skill id
    };
    static Hulls gather(const QList<engine::Dict>& rows);
    static QString class_of(const engine::Dict& row);
    static QString faction_of(const engine::Dict& row);
    static QString faction_word(const QString& key);

private:
    SkillsPanel& p_;
    QHash<QString, QPointer<KitButton>> chips_;
    QHash<QString, QPointer<TipButton>> cells_;
    QPointer<KitPicker> faction_picker_;
    QPointer<KitPicker> class_picker_;
    QPointer<QWidget> grid_;
    int grid_cols_ = 0;
};
