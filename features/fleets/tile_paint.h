#pragma once
// What both looks of the ship tile paint alike: the card fonts at a pixel size, the baseline that
// centres a line of text, and the hit flash over a meter.

#include <QFont>
#include <QRectF>

class QPainter;

class TilePaint {
public:
    TilePaint() = delete;

    static QFont sized(QFont f, int px);
    static QFont body(int px);
    static QFont caps(int px);
    static QFont numeral(int px);
    // Baseline that centres text of the font on the line at centre_y.
    static double baseline(const QFont& f, double centre_y);
    // The flash over a meter bar hit `left` seconds ago, with the lost share from `from` to `now`.
    static void draw_hit(QPainter& p, const QRectF& bar, double left, double from, double now, bool reduced);
};
