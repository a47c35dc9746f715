#pragma once
// Pictures shipped with the game.

#include <QImage>
#include <QString>

namespace engine {

// The PNG at a path of the shipped content ("assets/ship_patrol.png"): the copy compiled into the
// program when there is one, else the file in the content folder; a null image when neither
// reads as a picture.
QImage load_picture(const QString& relative);

}  // namespace engine
