#pragma once
// Small building blocks of the trading and crafting screens: padded cards, spaced rules, drawn
// glyphs, round glyph buttons, grade notches, flat boxes, numerals and the money text.

#include "kit/palette.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QVBoxLayout;
class QWidget;
class TipButton;
class TipLabel;

class MarketParts {
public:
    MarketParts() = delete;

    static constexpr double ROW_H = 26.0;
    static inline const QStringList GRADES{"Common", "Uncommon", "Rare", "Legendary", "Ultimate"};

    // A card panel in parent; returns the vertical box its lines go into.
    static QVBoxLayout* card(QWidget* parent, QPointF padding = QPointF(16, 16), int gap = 8);
    static QWidget* rule(QWidget* parent, double room = 12.0);
    static QWidget* glyph(const QString& kind, const QColor& tone, double size = 14.0, QWidget* parent = nullptr);
    static void draw_glyph(QPainter& canvas, const QString& kind, const QRectF& rect, const QColor& tone);
    static QWidget* notches(const QString& grade, QWidget* parent);
    // How many notches a grade lights (0 for a grade outside GRADES).
    static int notches_lit(const QString& grade);
    static TipButton* round_button(const QString& tip_text, const QString& kind, QWidget* parent);
    static void flat(QWidget* control, const QColor& fill, const QColor& edge = Pal::alpha(Pal::INK_100, 0.0),
                     int radius = 3, const QStringList& states = {"normal"});
    static TipLabel* digits(const QString& text, int size, const QColor& tone, QWidget* parent);
    // The money text of an amount as a numeral.
    static TipLabel* digits(qint64 amount, int size, const QColor& tone, QWidget* parent);
    // Groups of three digits separated by commas, a leading minus for negatives.
    static QString money(qint64 amount);
};

using Parts = MarketParts;
