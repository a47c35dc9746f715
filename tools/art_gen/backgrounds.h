#pragma once
// Painters of the backgrounds: the starfield, tileable nebulas and the landmarks.

#include <QColor>
#include <QImage>
#include <QString>

namespace artgen {

QImage starfield(int side);
QImage nebula(int side, const QColor& a, const QColor& b, int seed);
QImage landmark(int side, const QString& key);

}  // namespace artgen
