#pragma once
// Words shared by the screens that speak of Dreadnoughts, Titans and Titan pockets, and the
// map's Dreadnought marker: a hex badge with a name plate, painted once per frame.

#include "engine/var.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <numbers>

class QPainter;

// What the marker needs of the map's hex grid.
struct DreadHex {
    std::function<QPointF(QPoint)> center;
    std::function<bool(QPoint)> on_grid;
    // The six corners at a radius of 46 x scale around the centre.
    std::function<QList<QPointF>(QPoint, double)> corners_inset;

    // The service of the map's hex grid (centre, on_grid, HEX_R); phone_faces grows the corners by
    // 1.3 as the grid's phone faces do.
    template <class Grid>
    static DreadHex of(const Grid& grid, bool phone_faces = false)
    {
        DreadHex hex;
        hex.center = [&grid](QPoint cell) { return grid.center(cell); };
        hex.on_grid = [](QPoint cell) { return Grid::on_grid(cell); };
        hex.corners_inset = [&grid, phone_faces](QPoint cell, double scale) {
            const QPointF c = grid.center(cell);
            const double r = Grid::HEX_R * scale * (phone_faces ? 1.3 : 1.0);
            QList<QPointF> out;
            for (int i = 0; i < 6; ++i) {
                const double a = (30.0 + 60.0 * i) * std::numbers::pi / 180.0;
                out << c + QPointF(r * std::cos(a), r * std::sin(a));
            }
            return out;
        };
        return hex;
    }
};

class DreadView {
public:
    DreadView() = delete;

    static const QStringList FACTIONS;
    static const QString TRIANGLE_LINE;
    static constexpr double CORVAN_MIN_STANDING = 10.0;

    static QString faction_word(const QString& key);
    static QString material_label(const QString& key);
    static QString clock(qint64 seconds);
    static engine::Array markers(const engine::Dict& snap);
    static QString marker_label(const engine::Dict& row);
    static QList<QStringList> marker_forms(const engine::Dict& row);
    static double form_width(const QFont& font, const QStringList& lines, int px);
    static int label_px(double screen_scale, bool phone);
    static void paint(QPainter& canvas, const DreadHex& hex, const QFont& font, const engine::Dict& snap, double pulse);
    static QString pocket_line(const engine::Dict& hole);
    static bool is_pocket(const engine::Dict& hole);

private:
    static int _siege_left(const engine::Dict& row);
};
