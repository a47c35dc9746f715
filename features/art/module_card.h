#pragma once
// The module card for items whose server rows carry structured stat rows ("stats"): picture,
// rarity notches, name, tag line and the headline or every stat, labelled from the snapshot's
// stat_meta. Also formats stat values for the rest of the client.

#include "engine/var.h"
#include "kit/palette.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;
class QLabel;

class ModuleCard {
public:
    ModuleCard() = delete;

    static constexpr double WIDTH = 252.0;
    static constexpr double PHONE_WIDTH = 300.0;
    static constexpr int HEADLINE = 4;
    // Most stat lines a detail shows; the rest of a longer list is left out.
    static constexpr int DETAIL_MAX = 40;
    static constexpr const char* OWN_CAPTION = "This module's own values";
    static constexpr int NOTCH_COUNT = 5;
    static constexpr int NOTCH_W = 5;
    static constexpr int NOTCH_GAP = 2;
    static inline const QStringList GRID_KEYS{"grid", "power", "grid_cost"};

    static void set_stat_meta(const engine::Var& meta);
    static engine::Dict stat_meta() { return _stat_meta; }
    static bool has_stats(const engine::Var& item);
    static double width();
    static bool point_marked(const engine::Var& stat);
    static bool point_item(const engine::Var& item);
    static QString point_number(double value);
    static bool point_unit(const engine::Var& stats, const QString& key);
    static QString application_value(const engine::Var& stats, const QString& key);
    static bool base_hit(const engine::Var& stats);
    static QString label_of(const engine::Var& stat);
    static QString value_of(const engine::Var& stat);
    static QString tip_of(const engine::Var& stat);
    static engine::Dict grid_stat(const engine::Var& item);
    static engine::Array headline(const engine::Var& item);
    static QWidget* notch_glyph(const QString& grade);
    static QColor notch_edge();
    static int ring_radius() { return 0; }
    static QString tag_line(const engine::Var& item);
    static QWidget* stat_row(const engine::Var& stat, bool focusable = false);
    static bool all_own(const engine::Array& stats);
    static QLabel* own_caption(QWidget* parent);
    static QWidget* own_row(const engine::Var& stat, bool focusable = false);
    static QWidget* build(const engine::Var& item, const QString& note = QString(),
                          const QColor& note_tone = Pal::INK_300, bool detail = false);

private:
    static QWidget* _line(const engine::Var& stat, bool focusable, bool tagged);
    // The server's stat meta lives for the run: a later session's meta replaces it.
    static inline engine::Dict _stat_meta;
};
