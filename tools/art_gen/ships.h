#pragma once
// Painters of hulls, titans, structures, the Haven station and rocks.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

namespace artgen {

// What a hull painter reports: its gun muzzles in sprite units (0..1).
struct HullPaint {
    QList<QPointF> muzzles;
};

// Paints the hull of a faction and class number n (1..6) into a square transparent image.
HullPaint paint_hull(QImage& img, const QString& faction, int n);
HullPaint paint_titan(QImage& img, const QString& faction);
// Paints a structure kind; returns its gun points in sprite units.
QList<QPointF> paint_structure(QImage& img, const QString& kind);
QList<QPointF> paint_station(QImage& img);
void paint_rock(QImage& img, int k);

}  // namespace artgen
