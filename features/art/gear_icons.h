#pragma once
// The client's vocabulary of gear: gear kinds that give a ship a power or a bonus, weapon
// families, variants and uniques, the table of ship powers, a power's live state on a ship
// row, the gear rows of an item card, and the small vector glyph of each kind and family.

#include "engine/var.h"
#include "kit/palette.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

class QPainter;
class QRectF;

// A glyph stroke: a polyline, or a dot (centre and a radius as a share of the width).
struct GlyphStroke {
    std::vector<QPointF> points;
    bool dot = false;
    QPointF centre;
    double radius = 0.0;
};
using Glyph = std::vector<GlyphStroke>;

// Builders of glyph strokes in unit coordinates (also used by the art generator).
namespace GlyphStrokes {
GlyphStroke line(std::initializer_list<QPointF> pts);
// An arc of 21 points from angle a0 to a1 (radians).
GlyphStroke arc(QPointF c, double r, double a0, double a1);
GlyphStroke ring(QPointF c, double r);
GlyphStroke dot(QPointF c, double r);
// The closed outline of a shield.
GlyphStroke shield_outline();
}  // namespace GlyphStrokes

// A texture that draws a glyph instead of holding pixels.
class GlyphTexture {
public:
    Glyph strokes;
    QColor tone = Pal::INK_100;
    int px = 32;

    int width() const { return px; }
    int height() const { return px; }
    bool has_alpha() const { return true; }
    // Fills the px by px square at the position.
    void draw(QPainter& canvas, const QPointF& position, const QColor& modulate = Qt::white) const;
    // Fills the rectangle.
    void draw_rect(QPainter& canvas, const QRectF& rect, const QColor& modulate = Qt::white) const;
    // The region is ignored: the whole glyph fills the rectangle.
    void draw_rect_region(QPainter& canvas, const QRectF& rect, const QRectF& region,
                          const QColor& modulate = Qt::white) const;
};

class GearIcons {
public:
    GearIcons() = delete;

    struct KindRow { QString label; QString family; QString power; };
    struct PowerRow { QString op; QString word; QString kind; QString key; QString tone; QString effect; };
    struct CardRow { QString label; QString value; QString tip; };

    static const QStringList KIND_ORDER;
    static const QHash<QString, KindRow> KINDS;
    static const QHash<QString, QString> KIND_ALIAS;
    static const QList<PowerRow> POWERS;
    static const QHash<QString, QString> FAMILY_NAME;
    static const QHash<QString, QString> FAMILY_ALIAS;
    static const QHash<QString, QString> FAMILY_TIP;
    static const QHash<QString, QString> VARIANT_NAME;
    static const QHash<QString, QString> VARIANT_TIP;
    static const QHash<QString, QString> UNIQUE_NAME;

    static QString kind_of(const QString& key);
    static QString item_kind(const engine::Dict& item);
    static QString family_of(const engine::Dict& item);

    // The POWERS row as a dictionary (op, word, kind, key, tone, effect); empty when none.
    static engine::Dict power_row(const QString& op);
    static engine::Dict power_for_key(const QString& action);
    static QColor tone(const engine::Dict& row);

    static engine::Var power_value(const engine::Dict& ship, const QString& op, const QString& field,
                                   const engine::Var& fallback = engine::Var(0.0));
    static double power_left(const engine::Dict& ship, const QString& op);
    static double power_cd_left(const engine::Dict& ship, const QString& op);
    static bool power_on(const engine::Dict& ship, const QString& op);

    static QList<CardRow> card_rows(const engine::Dict& item);

    static bool has_icon(const QString& key);
    static bool draw(QPainter& canvas, const QString& key, const QRectF& rect, const QColor& tone);
    static std::shared_ptr<GlyphTexture> texture(const QString& key, const QColor& tone = Pal::INK_100, int px = 32);

    // The glyph of a key (through kinds and family aliases); empty when it has none.
    static Glyph glyph(const QString& key);
    // Draws strokes into a rectangle in a colour (the one drawing rule of glyphs).
    static void paint_strokes(QPainter& canvas, const Glyph& strokes, const QRectF& rect, const QColor& colour);

private:
    static QString _glyph_key(const QString& key);
    static double _left(const engine::Var& at);
    static engine::Dict _row_dict(const PowerRow& row);
};
