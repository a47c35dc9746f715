/*
 * Finds the picture of a structure kind in two steps: of turns the kind into a file through
 * file_of, then the file into an image it loads once. A kind gets a file just by matching a row of
 * MAP, so a new structure needs a new row and a larger array size.
 */
#include "art/structure_pictures.h"

#include "art/art.h"
#include "engine/paths.h"

#include <QHash>

#include <array>
#include <utility>

namespace {

struct Entry {
    const char* kind;
    const char* file;
};

// Every path here is written out: no server word takes part in one.
constexpr std::array<Entry, 11> MAP{{
    {"post", "assets/facet/card/structures/post.png"},
    {"shipyard", "assets/facet/card/structures/shipyard.png"},
    {"garrison", "assets/facet/card/structures/garrison.png"},
    {"storehouse", "assets/facet/card/structures/storehouse.png"},
    {"berth", "assets/facet/card/structures/berth.png"},
    {"outpost", "assets/facet/card/structures/outpost.png"},
    {"drill", "assets/facet/card/structures/drill.png"},
    {"bastion", "assets/facet/card/structures/bastion.png"},
    {"drydock", "assets/facet/card/structures/drydock.png"},
    {"repair_bay", "assets/facet/card/structures/repair_bay.png"},
    {"battery", "assets/facet/card/structures/battery.png"},
}};

}  // namespace

QStringList StructurePictures::kinds()
{
    QStringList out;
    for (const Entry& e : MAP) out << QString::fromLatin1(e.kind);
    return out;
}

QString StructurePictures::file_of(const QString& kind)
{
    for (const Entry& e : MAP)
        if (kind == QLatin1String(e.kind)) return QString::fromLatin1(e.file);
    return QString();
}

QImage StructurePictures::of(const QString& kind)
{
    // The kind haven has no row in MAP, so kinds and file_of don't know it; it must be answered
    // before the look-up.
    if (kind == QLatin1String("haven")) return Art::station();
    // Keyed by file. A picture that fails to load is stored as a null image, so its file isn't
    // read again in this run.
    static QHash<QString, QImage> cache;
    const QString file = file_of(kind);
    if (file.isEmpty()) return QImage();
    auto it = cache.find(file);
    if (it == cache.end()) {
        QImage picture;
        picture.load(engine::content_path(file), "PNG");
        it = cache.insert(file, picture);
    }
    return it.value();
}
