#pragma once
// The backdrop drawn behind the map (the star layers live in it).

#include <QObject>

class MapBackdrop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
