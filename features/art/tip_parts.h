#pragma once
// Small building blocks shared by the item tip and the module card: labels styled as kit theme types,
// capital-letter captions, numerals, ellipsis cuts, hairlines and ink.

#include "kit/palette.h"

#include <QColor>
#include <QString>

class ElideLabel;
class QLabel;
class QWidget;
class TipLabel;

class TipParts {
public:
    TipParts() = delete;

    // A label in a kit theme type's font, size (px, else the type's own) and colour.
    static TipLabel* typed(const QString& text, const QString& type, int px = 0);
    // The kit's capital-letter caption.
    static TipLabel* caps(const QString& text, const QColor& tone = Pal::INK_300);
    // The kit's numeral at px.
    static TipLabel* numeral(const QString& text, int px);
    // Cuts the text with an ellipsis at width; the whole text stays the accessible name.
    static void elide(QLabel* label, const QString& text, double width);
    // A 1-pixel separator in the tooltip hairline colour.
    static QWidget* hairline(double width);
    static void set_ink(QWidget* widget, const QColor& colour);
    // A one-line label that ends in an ellipsis, dressed like the given kit label (its text,
    // font, colours, name and marks); the given label is deleted.
    static ElideLabel* eliding(TipLabel* model);
};
