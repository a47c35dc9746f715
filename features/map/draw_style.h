#pragma once
// How a sector face looks: its glass fill (top and bottom colour), rim colour and width by what
// happens in the cell, the marks of the cell kinds, the layer's palette and the animation
// clocks. Pure rules, shared by the back layer (still) and the per-frame layer (live).

#include "engine/var.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>

#include <array>

class QPainter;

class DrawStyle {
public:
    static constexpr double NEW_FILL_TOP = 0.44;
    static constexpr double NEW_FILL_LOW = 0.34;
    static constexpr double NEW_RIM_ALPHA = 0.72;
    static constexpr double NEW_HOLLOW_ALPHA = 0.3;
    static constexpr double NEW_DANGER_MIX = 0.5;
    static constexpr double NEW_DANGER_PULSE = 0.15;
    static constexpr double NEW_CONTACT_MIX = 0.6;
    static constexpr double SHELL_DIM = 0.8;

    struct Style {
        QColor top;
        QColor rim;
        double width = 1.0;
        bool unvisited = false;
        QColor bottom;
        bool operator==(const Style&) const = default;
    };

    // What a cell is in this frame.
    struct Marks {
        bool charting = false;    // some cells are mapped
        bool mapped = false;      // this cell's key is mapped
        bool danger = false;
        bool mine = false;        // an own ship is in the cell
        bool contact = false;
        bool storm_edge = false;  // a storm is soon and the cell is on the shape's rim
    };

    static Style cell_style(QPoint cell, const QString& kind, const Marks& marks, double pulse, double flicker);
    static QColor filled_top();
    static QColor filled_bottom();
    static QColor filled_rim();
    static QColor hollow_rim();
    // The colour moved toward hue by share (0..1) in red, green and blue, keeping its alpha.
    static QColor state_fill(const QColor& colour, const QColor& hue, double share);

    // The layer palette: nebula a, nebula b, edge, accent.
    struct Palette {
        QColor neb_a, neb_b, edge, accent;
    };
    static Palette palette(const engine::Dict& snap);

    // Clocks.
    static double pulse_at(double t) { return 0.5 + 0.5 * std::sin(2.6 * t); }
    static double flicker_at(double t) { return 0.35 + 0.65 * std::abs(std::sin(9.0 * t)); }
    static double ion_at(double t, int i, int column) {
        return 0.25 + 0.5 * std::abs(std::sin((5.0 + i) * t + 1.7 * column + i));
    }
    static double held_t(double t, bool still) { return still ? 0.0 : t; }
    // 1 / zoom clamped to 1..2.2.
    static double grow(double zoom);

    // The mark of a kind about the cell's centre (no mark for "open" and unknown kinds).
    // t is the animation time, column the cell's column (ion sparks).
    static void paint_kind(QPainter& p, QPointF centre, const QString& kind, double pulse, double t, int column);
    // Whether a kind has a mark that moves.
    static bool animated(const QString& kind) { return kind == QLatin1String("nebula") || kind == QLatin1String("ion"); }
    static constexpr std::array<std::pair<QPointF, double>, 7> ROCKS{{{{-10, -6}, 7.0}, {{6, -10}, 6.0}, {{11, 4}, 7.5},
                                                                      {{-3, 9}, 6.5}, {{-13, 7}, 4.5}, {{2, -1}, 8.0},
                                                                      {{14, -6}, 3.5}}};
};
