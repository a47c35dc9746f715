/*
 * Reads pictures from the compiled-in resources or the content folder, either on the calling
 * thread or ahead of time on the global thread pool. Preloads sit in a table of futures by name,
 * guarded by preload_lock. A load takes its future out of the table, so one preload serves one
 * load.
 */
#include "engine/picture.h"

#include "engine/paths.h"

#include <QFile>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace engine {

namespace {

QImage read_picture(const QString& relative) {
    const QString resource = QStringLiteral(":/") + relative;
    if (QFile::exists(resource)) {
        QImage img(resource);
        // A resource that does not decode falls through to the content file.
        if (!img.isNull()) return img;
    }
    QFile file(content_path(relative));
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    return QImage::fromData(file.readAll());
}

QMutex preload_lock;
QHash<QString, QFuture<QImage>>& preloads() {
    static QHash<QString, QFuture<QImage>> pending;
    return pending;
}

}  // namespace

QImage load_picture(const QString& relative) {
    QFuture<QImage> pending;
    {
        QMutexLocker lock(&preload_lock);
        pending = preloads().take(relative);
    }
    // Waits outside the lock, so other callers can still reach the table. A name without a preload
    // gave a default future, which is not valid.
    if (pending.isValid()) return pending.result();
    return read_picture(relative);
}

bool picture_pending(const QString& relative) {
    QMutexLocker lock(&preload_lock);
    const auto it = preloads().constFind(relative);
    return it != preloads().constEnd() && !it->isFinished();
}

void preload_pictures(const QStringList& relative) {
    QMutexLocker lock(&preload_lock);
    for (const QString& name : relative) {
        if (!preloads().contains(name)) preloads().insert(name, QtConcurrent::run(read_picture, name));
    }
}

}  // namespace engine
