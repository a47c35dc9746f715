#pragma once
// Pictures shipped with the game.

#include <QImage>
#include <QString>
#include <QStringList>

namespace engine {

// The picture (PNG or JPEG) at a path of the shipped content ("assets/ship_patrol.png"): the copy compiled into the
// program when there is one, else the file in the content folder; a null image when neither
// reads as a picture.
QImage load_picture(const QString& relative);

// Starts reading these pictures on worker threads; a later load_picture of one of them takes
// its result (waiting for it if needed) instead of reading the file again.
void preload_pictures(const QStringList& relative);

// True while a preload of this picture is still being read (a load_picture would wait).
bool picture_pending(const QString& relative);

}  // namespace engine
