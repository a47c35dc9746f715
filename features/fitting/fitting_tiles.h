#pragma once
// The tile looks the wells and the stash cells share: the module tile (a cut-corner box on a
// ground blended toward the module's faction, underlined in its grade's colour), the empty
// well's square dim box, the stash cell's picked and hovered looks, a module's picture (its
// slot icon when it has no art of its own) and its grade notches at a smaller scale.

#include "engine/var.h"
#include "kit/box_style.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

class FittingTiles {
public:
    FittingTiles() = delete;

    static constexpr double TILE = 40.0;
    static constexpr double TILE_GAP = 5.0;
    static constexpr double GROUP_GAP = 10.0;
    static constexpr double WELL_PAD = 10.0;

    // The module tile; ground defaults to NEW_800; an empty grade draws no underline.
    static BoxRef module_tile(const QString& faction, const QColor& edge, const QColor& ground, const QString& grade);
    // The ground of a tile: blended 10 % toward the faction's colour when one is given.
    static QColor tile_ground(const QString& faction, const QColor& ground);
    static BoxRef well_box(const QColor& edge);
    // A stash cell's look for a state ("normal", "hover", ...).
    static BoxRef cell_style(const engine::Dict& item, bool picked, const QString& state);
    static QImage picture(const engine::Dict& module);
    // Draws a module's picture inside a tile, aspect kept, inset by 4 px.
    static void draw_picture(QPainter& painter, const QRectF& tile, const QImage& picture, double opacity = 1.0);
    // The grade's notches at scale, at the top left of the tile.
    static QWidget* place_notches(QWidget* tile, const QString& grade, double scale = 0.7);
};
