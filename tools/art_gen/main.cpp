// The art generator: draws every catalogue picture, the emblems and the backgrounds, and
// writes the manifest and the point files. Usage: art_gen [content root] (default: the
// source tree). Output goes under <root>/assets/facet, <root>/assets/emblems, <root>/assets/bg,
// and the map's two fallback pictures <root>/assets/ship_patrol.png and station_haven.png.

#include "backgrounds.h"
#include "items.h"
#include "paint.h"
#include "ships.h"

#include "engine/json.h"
#include "engine/var.h"
#include "art/art.h"
#include "art/structure_pictures.h"
#include "kit/palette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Shared state of the functions below: main sets the root once before any painter runs, save() and
// entry() fill the totals and the catalogue, and main writes the tables out at the end.
QString g_root;
Dict g_entries;
// Muzzle points by hull or titan id, nested as points, then muzzles. The station table below is
// flatter, with guns directly under the id, so one reader cannot serve both shapes unchanged.
Dict g_hull_points;
Dict g_station_points;
int g_files = 0;
qint64 g_bytes = 0;

bool save(const QImage& img, const QString& relative)
{
    const QString path = g_root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The canvases hold premultiplied alpha while PNG stores straight alpha, so they are converted
    // first; a picture without an alpha channel goes out as plain RGB.
    const QImage out = img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32)
                                             : img.convertToFormat(QImage::Format_RGB32);
    // For PNG, quality 0 asks Qt for the strongest compression, not the worst picture: the format
    // is lossless, so it only costs time.
    if (!out.save(path, "PNG", 0)) {
        std::fprintf(stderr, "ART cannot write %s\n", qPrintable(path));
        return false;
    }
    ++g_files;
    g_bytes += QFileInfo(path).size();
    return true;
}

// Records only the category and the extent, not a path. Callers pass the same id and category to
// sprite(), which keeps the catalogue and the file names in step.
void entry(const QString& id, const QString& cat, double ext)
{
    g_entries.insert(id, Dict{{"cat", cat}, {"ext", ext}});
}

// Writes the sprite and, when map_side > 0, the map sprite of an id.
void sprite(const QString& id, const QString& cat, const QImage& full, int map_side)
{
    // The map copy is shrunk from the finished picture instead of being painted again, so both
    // show the same drawing. A map_side of 0, as items() passes, writes the sprite alone.
    save(full, QString("assets/facet/sprite/%1/%2.png").arg(cat, id));
    if (map_side > 0)
        save(full.scaled(map_side, map_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
             QString("assets/facet/map/%1/%2.png").arg(cat, id));
}

// Keeps the order of the points and rounds unit coordinates to three decimals, so 0.2696 is stored
// as 0.27.
Array pairs(const QList<QPointF>& pts)
{
    Array out;
    for (const QPointF& p : pts)
        out.append(Var(Array{Var(std::round(p.x() * 1000.0) / 1000.0), Var(std::round(p.y() * 1000.0) / 1000.0)}));
    return out;
}

bool write_json(const QString& relative, const Dict& value)
{
    const QString path = g_root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(engine::json::write(Var(value)));
    f.write("\n");
    return true;
}

QImage portrait_of(const QImage& hull, const QString& faction)
{
    const int side = 160;
    QImage img = artgen::canvas(side, side);
    QPainter p(&img);
    artgen::smooth(p);
    QColor tone = Pal::faction(faction);
    // A palette row with this key replaces the colour looked up above; without one, that colour
    // stays. The key is built from its data and length, so it need not end in a null byte.
    for (const auto& row : Pal::FACTION)
        if (QString::fromUtf8(row.key.data(), row.key.size()) == faction)
            tone = row.colour;
    QRadialGradient g(QPointF(side / 2.0, side / 2.0), side * 0.6);
    g.setColorAt(0, artgen::mix(QColor::fromRgb(0x10161E), tone, 0.25));
    g.setColorAt(1, QColor::fromRgb(0x04060B));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, side, side), 12, 12);
    // Moving the origin to the centre first makes the turn pivot there. With y pointing down, -30
    // leans the nose to the left, and the hull is drawn 0.8 * 160 = 128 pixels wide whatever its
    // own size.
    p.translate(side / 2.0, side / 2.0);
    p.rotate(-30);
    const double d = side * 0.8;
    p.drawImage(QRectF(-d / 2, -d / 2, d, d), hull);
    return img;
}

void hulls()
{
    // Extent by class at index n - 1, scaled by the faction's factor: a class 3 raider gets 1.8 *
    // 0.92 = 1.656. A faction missing from the factor table would read as 0, so a new one in
    // Art::FACTIONS needs a row here.
    const double base_ext[6] = {1.0, 1.35, 1.8, 2.4, 3.1, 4.0};
    const QHash<QString, double> factor{{"humans", 1.0}, {"raiders", 0.92}, {"sentries", 1.04}, {"breakers", 1.1}};
    for (const QString& faction : Art::FACTIONS) {
        for (int n = 1; n <= 6; ++n) {
            const QString id = QString("hull_%1_%2_line").arg(faction).arg(n);
            QImage img = artgen::canvas(64 + 16 * n, 64 + 16 * n);
            const artgen::HullPaint paint = artgen::paint_hull(img, faction, n);
            sprite(id, "hulls", img, 28 + 6 * n);
            save(portrait_of(img, faction), "assets/facet/portrait/ships/" + id + ".png");
            entry(id, "hulls", base_ext[n - 1] * factor.value(faction));
            g_hull_points.insert(id, Dict{{"points", Dict{{"muzzles", pairs(paint.muzzles)}}}});
        }
        // Titans share the hulls' muzzle table but have one size per faction, no class in the id
        // and no portrait.
        const QString tid = "titan_" + faction;
        QImage titan = artgen::canvas(224, 224);
        const artgen::HullPaint paint = artgen::paint_titan(titan, faction);
        sprite(tid, "titans", titan, 80);
        entry(tid, "titans", 6.5 * factor.value(faction));
        g_hull_points.insert(tid, Dict{{"points", Dict{{"muzzles", pairs(paint.muzzles)}}}});
    }
}

void structures()
{
    // The names must match the branches of paint_structure; one it does not know is drawn as a
    // plain disc with a single gun. The number is the catalogue extent and does not alter the
    // drawing.
    const QList<QPair<QString, double>> kinds{
        {"post", 1.0}, {"shipyard", 1.4}, {"garrison", 1.2}, {"storehouse", 1.1}, {"berth", 1.2}, {"outpost", 0.9},
        {"drill", 1.0}, {"bastion", 1.6}, {"drydock", 1.5}, {"repair_bay", 1.1}, {"battery", 1.0}};
    for (const auto& [kind, ext] : kinds) {
        const QString id = "structure_" + kind;
        QImage img = artgen::canvas(128, 128);
        const QList<QPointF> guns = artgen::paint_structure(img, kind);
        sprite(id, "structures", img, 48);
        entry(id, "structures", ext);
        g_station_points.insert(id, Dict{{"guns", pairs(guns)}});
    }
    QImage haven = artgen::canvas(192, 192);
    const QList<QPointF> guns = artgen::paint_station(haven);
    sprite("station_haven", "stations", haven, 64);
    entry("station_haven", "stations", 2.2);
    // The key is structure_haven, in line with the other ids of this table, while the picture and
    // the catalogue entry use station_haven.
    g_station_points.insert("structure_haven", Dict{{"guns", pairs(guns)}});
    for (int k = 1; k <= 4; ++k) {
        const QString id = QString("site_rock_%1").arg(k);
        QImage img = artgen::canvas(96, 96);
        artgen::paint_rock(img, k);
        sprite(id, "sites", img, 40);
        entry(id, "sites", 0.8 + 0.1 * k);
    }
}

// The build cards' pictures, one per kind of the fixed map, larger than the sprites.
void structure_cards()
{
    for (const QString& kind : StructurePictures::kinds()) {
        QImage img = artgen::canvas(StructurePictures::SIDE, StructurePictures::SIDE);
        artgen::paint_structure(img, kind);
        save(img, StructurePictures::file_of(kind));
    }
}

// The two pictures the map falls back on where a hull or a station has no art of its own: a
// patrol ship of the home fleet and the haven station, on transparent ground.
void fallbacks()
{
    QImage ship = artgen::canvas(112, 112);
    artgen::paint_hull(ship, "humans", 3);
    save(ship, "assets/ship_patrol.png");
    QImage haven = artgen::canvas(192, 192);
    artgen::paint_station(haven);
    save(haven, "assets/station_haven.png");
}

void items()
{
    for (const QString& kind : artgen::module_kinds()) {
        for (const QString& faction : Art::FACTIONS) {
            const QString id = QString("mod_%1_%2").arg(kind, faction);
            QImage img = artgen::canvas(64, 64);
            artgen::paint_module(img, kind, faction);
            sprite(id, "modules", img, 0);
            entry(id, "modules", 1.0);
        }
    }
    // Variants with art of their own.
    const QList<QStringList> own{{"weapon", "raiders", "heavy"}, {"shield", "humans", "bulwark"},
                                 {"mender", "sentries", "chain"}, {"jam", "breakers", "echo"}};
    // v holds kind, faction and variant. The variant also ends the id, as in
    // mod_shield_humans_bulwark, which keeps it apart from the plain tile.
    for (const QStringList& v : own) {
        const QString id = QString("mod_%1_%2_%3").arg(v[0], v[1], v[2]);
        QImage img = artgen::canvas(64, 64);
        artgen::paint_module(img, v[0], v[1], v[2]);
        sprite(id, "modules", img, 0);
        entry(id, "modules", 1.0);
    }
    for (const QString& variant : Art::VARIANT_IDS) {
        QImage img = artgen::canvas(32, 32);
        artgen::paint_variant_mark(img, variant);
        save(img, "assets/facet/sprite/items/variant_" + variant + ".png");
    }
    for (int i = 0; i < Art::UNIQUE_IDS.size(); ++i) {
        const QString id = "unique_" + Art::UNIQUE_IDS[i];
        QImage img = artgen::canvas(64, 64);
        artgen::paint_unique(img, i);
        sprite(id, "uniques", img, 0);
        entry(id, "uniques", 1.0);
    }
    // Material groups follow the order of the material list.
    const QList<QPair<QString, int>> groups{{"ore", 14}, {"refined", 14}, {"alloy", 6}, {"gas", 5},
                                            {"component", 13}, {"salvage", 4}, {"special", 5}};
    // Runs on across the groups as an index into the whole material list: refined starts at 14,
    // alloy at 28, special at 56. The counts add up to 61, so the list must hold at least that
    // many ids, and a material added to a group needs that group's count raised.
    int at = 0;
    for (const auto& [group, count] : groups) {
        for (int i = 0; i < count; ++i, ++at) {
            const QString mid = Art::MATERIAL_IDS[at];
            QImage img = artgen::canvas(48, 48);
            artgen::paint_material(img, mid, group, at);
            sprite("material_" + mid, "materials", img, 0);
            entry("material_" + mid, "materials", 1.0);
        }
    }
    for (int i = 0; i < Art::MODIFIER_IDS.size(); ++i) {
        const QString id = "modifier_" + Art::MODIFIER_IDS[i];
        QImage img = artgen::canvas(64, 64);
        artgen::paint_modifier(img, Art::MODIFIER_IDS[i], i);
        sprite(id, "modifiers", img, 0);
        entry(id, "modifiers", 1.0);
    }
}

void emblems_and_backgrounds()
{
    for (const QString& faction : Art::FACTIONS) {
        QImage full = artgen::canvas(128, 128);
        artgen::paint_emblem(full, faction, false);
        save(full, "assets/emblems/emblem_" + faction + ".png");
        QImage flat = artgen::canvas(64, 64);
        artgen::paint_emblem(flat, faction, true);
        save(flat, "assets/emblems/emblem_" + faction + "_flat.png");
    }
    save(artgen::starfield(Art::BG_TILE), "assets/bg/starfield.png");
    // Nebula colours: the layer table's rows for the tiers, the rift row for the rift.
    const QHash<QString, QString> layer_of{{"inshore", "tier-1"}, {"field", "tier-2"}, {"reach", "tier-3"},
                                           {"claim", "tier-4"}, {"deep", "tier-5"}, {"limit", "tier-6"},
                                           {"rift", "rift"}};
    // Goes up by one per landmark and hands nebula() 17, 34, 51 and so on, so reordering the
    // landmark table changes the seeds.
    int seed = 1;
    for (const auto& [key, corner] : Art::LANDMARK_CORNER) {
        Q_UNUSED(corner);
        // Kept when no layer row matches the landmark; a match replaces both with the row's first
        // two colours, made 40 percent brighter.
        QColor a(0x1E4E52), b(0x23305E);
        for (const auto& row : Pal::LAYER)
            if (QString::fromUtf8(row.key.data(), row.key.size()) == layer_of.value(key)) {
                a = row.colours[0].lighter(140);
                b = row.colours[1].lighter(140);
            }
        save(artgen::nebula(384, a, b, seed * 17), "assets/bg/nebula_" + key + ".png");
        save(artgen::landmark(320, key), "assets/bg/landmark_" + key + ".png");
        ++seed;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when it is built;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CORVAN_SOURCE_DIR);
    // Clearing comes before the first picture is painted, so files of ids that no longer exist do
    // not linger. The emblem and background folders are not cleared; their files are overwritten
    // one by one.
    for (const char* dir : {"assets/facet/sprite", "assets/facet/map", "assets/facet/portrait", "assets/facet/card"})
        QDir(g_root + "/" + dir).removeRecursively();

    hulls();
    structures();
    structure_cards();
    fallbacks();
    items();
    emblems_and_backgrounds();

    bool ok = write_json("assets/facet/manifest.json", Dict{{"entries", g_entries}});
    // write_json stands to the left of &&, so the file is still attempted after an earlier one
    // failed, while ok stays false.
    ok = write_json("assets/facet/hull_points.json", g_hull_points) && ok;
    ok = write_json("assets/facet/station_points.json", g_station_points) && ok;
    std::printf("ART %d pictures, %lld bytes, %lld catalogue entries\n", g_files, (long long)g_bytes,
                (long long)g_entries.size());
    return ok ? 0 : 1;
}
