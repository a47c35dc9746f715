#pragma once
// The sector card's glyph: the active ship's sector as a hexagon tinted with the region's band
// colour, ringed by its six neighbours, with a dot for the fleet. It takes no pointer events.

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

class SectorGlyph : public QWidget {
    Q_OBJECT
public:
    static constexpr int W = 75;
    static constexpr int H = 67;
    // The design box the outlines are drawn in; the glyph scales it by its width over this.
    static constexpr double DESIGN_W = 112.0;

    explicit SectorGlyph(QWidget* parent = nullptr);

    // The seven hexagon outlines for a glyph in box: the sector first, then its neighbours.
    static QList<QPolygonF> hex_outlines(const QRectF& box);
    void set_hue(const QColor& hue);
    QColor hue() const { return hue_; }

    QSize sizeHint() const override { return {W, H}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor hue_;
};
