#pragma once
// What a fitting drag carries: a stash module ({stash_item: id}) or a fitted module
// ({fitted_item: id}), in the sheet's private MIME type, tagged with this process's run tag.
// A drop is read only from that type and that tag: text, files or a drag from another process
// never reach the sheet's requests.

#include "engine/var.h"

#include <QImage>
#include <QString>

#include <optional>

class QMimeData;
class QWidget;

class FitDrag {
public:
    FitDrag() = delete;

    static constexpr const char* MIME = "application/x-corvan-fitting-module";
    static constexpr const char* STASH = "stash_item";
    static constexpr const char* FITTED = "fitted_item";
    static constexpr int PICTURE_PX = 48;

    struct Payload {
        QString key;  // STASH or FITTED
        QString id;
    };

    // This run's tag (random, made once).
    static const QString& run_tag();
    static QMimeData* mime(const QString& key, const QString& id);
    // The payload of a drop; none unless it is the private type from this run with exactly one
    // known key holding a non-empty text id.
    static std::optional<Payload> read(const QMimeData* data);
    // Starts a drag from source with the module's picture (48 by 48 at 80 % opacity).
    static void start(QWidget* source, const QString& key, const QString& id, const QImage& picture);
};
