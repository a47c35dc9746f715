#include "engine/picture.h"

#include "engine/paths.h"

#include <QFile>

namespace engine {

QImage load_picture(const QString& relative) {
    const QString resource = QStringLiteral(":/") + relative;
    if (QFile::exists(resource)) {
        QImage img(resource);
        if (!img.isNull()) return img;
    }
    QFile file(content_path(relative));
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    return QImage::fromData(file.readAll(), "PNG");
}

}  // namespace engine
