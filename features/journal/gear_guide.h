#pragma once
// The gear guide, the help page on the topic gear_guide: the player picks a module, faction,
// grade, rank, quality and durability, and the card shows that module's stat line as it would
// read. The stat lines by rank come whole from the gear content; quality and durability scale
// the numbers its mask marks. Picker rows show chips while they fit, else drop-downs, with a
// 30 px hysteresis. It sends nothing.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class KitButton;
class QComboBox;
class QSlider;
class TipLabel;

class GearGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr int CAPTION_W = 70;
    static constexpr int HYSTERESIS = 30;

    // Reads the gear content once (empty: only the missing line).
    explicit GearGuide(const engine::Dict& gear, QWidget* parent = nullptr);

    // ---- pure parts ----
    // The numbers of a stat line that the mask marks, times factor; decimals kept, whole numbers
    // rounded half away from zero.
    static QString _scaled(const QString& text, const QList<bool>& mask, double factor);
    // Whether the picker rows show chips: wide, given the page width, the chip rows' need and
    // whether they showed before.
    static bool _wide(double width, double need, bool was_wide);
    // The base stat line for a rank: the line at rank - rank_min, kept within the list.
    static QString _base_line(const QStringList& lines, int rank, int rank_min);
    static double _quality_factor(double floor, int quality) { return floor + (1.0 - floor) * quality / 100.0; }

    // ---- picks and what shows (tests) ----
    QString module() const { return module_; }
    QString faction() const { return faction_; }
    QString grade() const { return grade_; }
    int rank() const { return rank_; }
    int quality() const { return quality_; }
    int durability() const { return durability_; }
    bool wide() const { return wide_; }
    QString title_text() const;
    QString stat_text() const;
    TipLabel* stat_label() const { return stat_; }
    QSlider* slider(const QString& caption) const { return sliders_.value(caption); }
    QComboBox* drop(const QString& caption) const { return drops_.value(caption); }
    QWidget* chip_row(const QString& caption) const { return chip_rows_.value(caption); }
    KitButton* chip(const QString& caption, const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build();
    void _picker(const QString& caption, const QList<std::pair<QString, QString>>& items);
    void _pick(const QString& caption, const QString& key);
    void _fit();
    void _paint();
    engine::Dict _module_row() const;

    engine::Dict gear_;
    QString module_ = QStringLiteral("weapon");
    QString faction_ = QStringLiteral("raiders");
    QString grade_ = QStringLiteral("Common");
    int rank_ = 1;
    int quality_ = 100;
    int durability_ = 100;
    bool wide_ = false;

    QHash<QString, QWidget*> chip_rows_;
    QHash<QString, QHash<QString, KitButton*>> chips_;
    QHash<QString, QComboBox*> drops_;
    QHash<QString, QSlider*> sliders_;
    QHash<QString, TipLabel*> figures_;
    TipLabel* grade_figure_ = nullptr;
    TipLabel* title_ = nullptr;
    TipLabel* what_ = nullptr;
    TipLabel* stat_ = nullptr;
};
