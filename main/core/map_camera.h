#pragma once
// The map camera: where it looks and how close.

#include <QObject>
#include <QPointF>

class MapCamera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QPointF position;
    QPointF zoom{1.0, 1.0};
};
