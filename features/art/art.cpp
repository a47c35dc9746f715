/*
 * Turns game keys such as faction, class, slot, material and layer into pictures read from the
 * content folder. A request is first mapped through the alias tables to an art id, the id is
 * looked up in the manifest, and the image is then loaded, tagged with its source and kept in a
 * cache shared by the picture lookups. Null results are cached as well, so a missing file is not
 * searched for on each draw. Depending on the kind of art, a gap is filled by a plainer picture,
 * by a checkered placeholder whose id is noted in `missing`, or by a null image the caller must
 * handle. Changing the content root needs `_reset`, because the caches do not record which root
 * they came from.
 */
#include "art/art.h"

#include "engine/json.h"
#include "engine/paths.h"
#include "kit/palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// faction_key() turns a name that is not listed here into "humans", so a new faction must be added
// here before its hull, module and emblem art can be found.
const QStringList Art::FACTIONS{"humans", "raiders", "breakers", "sentries"};

// blueprint_item() treats a piece as a module only when it is in this list; other pieces except
// "hull" give a null image.
const QStringList Art::SLOT_IDS{
    "weapon", "drive", "shield", "armor", "grapple", "jam", "sensor", "scanner",
    "hull_brace", "hold", "reactor", "mobility", "suppression", "interception", "miner", "harvester",
    "salvager", "mender", "hardener", "shield_recharger", "damage_amplifier", "battery_cell", "thruster",
    "targeting_computer", "designator", "spoofer", "shield_mender", "painter", "sapper", "spine", "rib",
    "spool_damper"};

const QStringList Art::MATERIAL_IDS{
    "hematite", "chalcopyrite", "lepidolite", "monazite", "bauxite", "cassiterite", "ilmenite",
    "pentlandite", "wolframite", "cobaltite", "chromite", "sperrylite", "uraninite", "columbite",
    "iron", "copper", "lithium", "rare_earths", "aluminum", "tin", "titanium", "nickel", "tungsten",
    "cobalt", "chromium", "platinum", "uranium", "niobium",
    "steel", "bronze", "titanium_alloy", "stainless_steel", "superalloy", "tungsten_alloy",
    "helium3", "deuterium", "neon", "argon", "xenon",
    "frame", "capacitor", "bearing", "actuator", "heat_sink", "gyroscope", "waveguide", "magnet",
    "circuit_board", "fuel_cell", "impact_coil", "phase_lens", "plasma_core",
    "scrap", "remnant_raiders", "remnant_sentries", "remnant_breakers",
    "spool", "corvan_plate", "beacon_raiders", "beacon_sentries", "beacon_breakers"};

const QStringList Art::MODIFIER_IDS{
    "retrofit_kit", "recalibration_kit", "rewire_kit", "lockwire", "teardown_kit",
    "impact_converter", "phase_converter", "plasma_converter", "thermal_tile", "cryocooler"};

const QStringList Art::VARIANT_IDS{"heavy", "light", "splitter", "reactive", "bulwark", "auto", "chain", "echo"};

const QStringList Art::UNIQUE_IDS{"bloodfire", "overload", "aegis", "mirror", "bastion", "last_stand",
                                  "prism", "lifeline", "siphon", "coral", "null", "lantern"};

// Layer key to the word used in background file names; file_key() reads it, for example "tier-4"
// gives "claim".
const QHash<QString, QString> Art::TIER_ART{
    {"tier-1", "inshore"}, {"tier-2", "field"}, {"tier-3", "reach"},
    {"tier-4", "claim"}, {"tier-5", "deep"}, {"tier-6", "limit"}};

// The first words double as the list of background names that may be loaded, and the front row is
// the nebula for an unknown layer, so the order of rows matters.
const std::vector<std::pair<QString, QPointF>> Art::LANDMARK_CORNER{
    {"inshore", {0, 1}}, {"field", {1, 0}}, {"reach", {1, 0}}, {"claim", {1, 1}},
    {"deep", {0, 0}}, {"limit", {1, 1}}, {"rift", {0, 0.5}}};

// Looked up once per name and not followed further, so each value must already be the kind used in
// the "mod_<kind>_<faction>" ids.
const QHash<QString, QString> Art::FLEET_KIND{
    {"clamp", "grapple"}, {"brace", "hull_brace"}, {"recharger", "shield_recharger"},
    {"shield_booster", "shield_recharger"}, {"amplifier", "damage_amplifier"}, {"battery", "battery_cell"},
    {"targeter", "targeting_computer"}, {"target_painter", "designator"}, {"sensor_dampener", "spoofer"},
    {"fam_1", "driver"}, {"launcher", "driver"}, {"fam_2", "lance"}, {"beam", "lance"},
    {"kind_1", "hardener"}, {"kind_2", "shield_recharger"}, {"kind_3", "damage_amplifier"},
    {"kind_4", "battery_cell"}, {"kind_5", "thruster"}, {"kind_6", "targeting_computer"},
    {"kind_7", "designator"}, {"kind_8", "spoofer"}};

const QHash<QString, QString> Art::MATERIAL_ALIAS{
    {"junk", "scrap"}, {"breach_coil", "impact_coil"}, {"plate", "iron"}, {"cell", "lithium"},
    {"cable", "copper"}, {"trace", "rare_earths"}, {"helium_3", "helium3"},
    {"alloy_1", "steel"}, {"alloy_2", "bronze"}, {"alloy_3", "titanium_alloy"},
    {"alloy_4", "stainless_steel"}, {"alloy_5", "superalloy"}, {"alloy_6", "tungsten_alloy"},
    {"cmp_1", "bearing"}, {"cmp_2", "actuator"}, {"cmp_3", "heat_sink"}, {"cmp_4", "gyroscope"},
    {"cmp_5", "waveguide"}, {"cmp_6", "magnet"}, {"cmp_7", "circuit_board"}, {"cmp_8", "fuel_cell"}};

const QHash<QString, QString> Art::MODIFIER_ALIAS{
    {"mod_1", "retrofit_kit"}, {"mod_2", "recalibration_kit"}, {"mod_3", "rewire_kit"},
    {"mod_4", "lockwire"}, {"mod_5", "teardown_kit"}, {"mod_6", "impact_converter"},
    {"mod_7", "phase_converter"}, {"mod_8", "plasma_converter"}, {"lock", "lockwire"},
    {"grade_uncommon", "thermal_tile"}, {"grade_rare", "cryocooler"}};

// module() replaces a variant listed here and keeps an unlisted one as it is.
const QHash<QString, QString> Art::VARIANT_ALIAS{{"", ""}, {"plain", ""}, {"base", ""}};

const QHash<QString, QString> Art::UNIQUE_ALIAS{};

namespace {

// A key without a row is returned unchanged, so real ids pass straight through and only the other
// spellings need rows.
QString alias(const QHash<QString, QString>& table, const QString& key)
{
    return table.value(key, key);
}

QString yes_no(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A readable, smooth-drawn copy: the tag survives later copies of the image.
QImage tagged(QImage picture, const QString& source, bool smooth)
{
    if (picture.isNull())
        return picture;
    // source_path() reads this text back; it travels inside the image, so no separate table from
    // picture to file is needed.
    picture.setText("source", source);
    if (smooth)
        picture.setText("smooth", "1");
    return picture;
}

}  // namespace

// ---- safety ----

bool Art::safe_key(const QString& key)
{
    // Keys are pasted into file paths, so they must stay a single path component: no slash is
    // accepted below and no ".." here. "a.b" passes, while "a..b" and an empty key are refused.
    if (key.isEmpty() || key.size() > 128 || key.contains(QLatin1String("..")))
        return false;
    for (QChar c : key) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '_' || u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

QString Art::faction_key(const QString& faction)
{
    return FACTIONS.contains(faction) ? faction : QStringLiteral("humans");
}

int Art::class_of(const Var& value, int fallback)
{
    // A value that is no number gives the fallback, which is clamped too, so the result stays
    // within 0 to 5 whatever the caller passes.
    if (!value.is_number())
        return std::clamp(fallback, 0, 5);
    const double v = value.to_float(double(fallback));
    // NaN would pass through the clamp below, and converting it to int is undefined, so it has to
    // be caught first.
    if (!std::isfinite(v))
        return std::clamp(fallback, 0, 5);
    // Fractions are cut toward zero before clamping: 2.9 gives 2, -0.5 gives 0 and 7 gives 5.
    return int(std::clamp(std::trunc(v), 0.0, 5.0));
}

// ---- loading ----

void Art::_reset(const QString& content_root)
{
    // All state derived from the old root is dropped together; keeping one cache would mix
    // pictures, points or mean sizes of two roots. The manifest is read again on its next use.
    // References obtained from _points() must not be kept across this call.
    _root = content_root;
    _manifest_read = false;
    _entries = Dict();
    _point_files.clear();
    _means.clear();
    _pictures.clear();
    missing.clear();
}

QString Art::_path(const QString& relative)
{
    // Without a root of its own the lookup is left to engine::content_path.
    if (_root.isEmpty())
        return engine::content_path(relative);
    const QString base = QDir::cleanPath(_root);
    const QString full = QDir::cleanPath(base + QLatin1Char('/') + relative);
    // The cleaned path must still lie below the root, otherwise the answer is an empty string,
    // which _load() takes as "no file". With root "/c", "../x" becomes "/x" and is dropped; the
    // added slash also keeps "/c2/x" from counting as inside "/c".
    return full.startsWith(base + QLatin1Char('/')) ? full : QString();
}

QImage Art::_load(const QString& relative, bool smooth)
{
    const QString path = _path(relative);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImage picture;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return QImage();
        // Each side is limited to 4096 pixels so that a huge declared size cannot demand a huge
        // image; a drawing without a usable size gets 64 by 64.
        QSize size = svg.defaultSize().boundedTo(QSize(4096, 4096));
        if (size.isEmpty())
            size = QSize(64, 64);
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialized pixels, and the drawing may not cover all of them, so
        // it is cleared before rendering.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        svg.render(&p);
    } else {
        // The format is fixed, so a file that is not PNG data leaves the picture null, and
        // tagged() hands that null on to the caller.
        picture.load(path, "PNG");
    }
    return tagged(picture, path, smooth);
}

QImage Art::_cached(const QString& key)
{
    // A null result may mean "not cached" or "cached as missing"; callers therefore ask
    // _pictures.contains() first.
    return _pictures.value(key);
}

QImage Art::_store(const QString& key, const QImage& picture)
{
    // Null pictures are stored too, which makes a failed load final until the cache is cleared.
    _pictures.insert(key, picture);
    return picture;
}

const Dict& Art::_manifest()
{
    if (!_manifest_read) {
        // Set before the file is opened, so a missing or broken manifest is tried once and then
        // leaves the entries empty instead of being parsed again on each lookup.
        _manifest_read = true;
        QFile file(_path("assets/facet/manifest.json"));
        if (file.open(QIODevice::ReadOnly)) {
            // At most 32 MiB are read; a longer file is cut there before it is parsed.
            const auto parsed = engine::json::parse(file.read(32 << 20));
            if (parsed && parsed->is_dict() && parsed->get("entries").is_dict())
                _entries = parsed->get("entries").dict();
        }
    }
    return _entries;
}

const Dict& Art::_points(const QString& file)
{
    auto it = _point_files.find(file);
    // A file that cannot be read or parsed is remembered as an empty dictionary, so it too is
    // opened just once. The returned reference looks into this cache.
    if (it == _point_files.end()) {
        Dict rows;
        QFile f(_path("assets/facet/" + file));
        if (f.open(QIODevice::ReadOnly)) {
            const auto parsed = engine::json::parse(f.read(16 << 20));
            if (parsed && parsed->is_dict())
                rows = parsed->dict();
        }
        it = _point_files.insert(file, rows);
    }
    return it.value();
}

// ---- catalogue ----

Dict Art::facet_entries()
{
    return _manifest();
}

bool Art::has_facet(const QString& id)
{
    return _manifest().contains(id);
}

double Art::facet_ext(const QString& id)
{
    // Zero is the answer for "size unknown": a missing, non-numeric, infinite, NaN or negative
    // value ends up there, and _extent_scale() tests for it.
    const Var& ext = _manifest().value(id).get("ext");
    const double v = ext.is_number() ? ext.to_float(0.0) : 0.0;
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

QImage Art::facet(const QString& id, bool small)
{
    const QString key = "facet:" + id + ":" + yes_no(small);
    if (_pictures.contains(key))
        return _cached(key);
    const QString cat = _manifest().value(id).get_text("cat");
    QImage picture;
    // Both the id and the category from the manifest become parts of the path, so both are
    // checked. If either is refused the picture stays null, and that null is cached like a failed
    // load. `small` only swaps the "sprite" folder for "map".
    if (safe_key(id) && safe_key(cat))
        picture = _load(QString("assets/facet/%1/%2/%3.png").arg(small ? "map" : "sprite", cat, id), true);
    return _store(key, picture);
}

QImage Art::placeholder()
{
    if (_pictures.contains("placeholder"))
        return _cached("placeholder");
    QImage picture(32, 32, QImage::Format_ARGB32);
    const QRgb dark = QColor(Pal::INK_400).rgba();
    const QRgb light = QColor(Pal::INK_100).rgba();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? dark : light);
    return _store("placeholder", tagged(picture, "placeholder", false));
}

QImage Art::_placeholder_for(const QString& id)
{
    // Collects the art ids that had no picture. Callers that cache the placeholder under their own
    // key get here only on the first request for that key.
    missing.insert(id);
    return placeholder();
}

QString Art::source_path(const QImage& picture)
{
    return picture.isNull() ? QString() : picture.text("source");
}

// ---- ships and structures ----

QString Art::hull_id(const QString& faction, int class_id, const QString& line)
{
    const QString f = faction_key(faction);
    // Classes count from 0 in the code but from 1 in the art ids: "humans" with class 2 gives
    // "hull_humans_3_line". Out-of-range classes take the nearest end.
    const int n = std::clamp(class_id, 0, 5) + 1;
    const QString base = QString("hull_%1_%2_line").arg(f).arg(n);
    // A special line is used only if the manifest has art for it; otherwise the plain "line" hull
    // of the same class stands in. An empty result means that neither exists.
    if (!line.isEmpty() && line != "line" && safe_key(line)) {
        const QString own = QString("hull_%1_%2_%3").arg(f).arg(n).arg(line);
        if (has_facet(own))
            return own;
    }
    return has_facet(base) ? base : QString();
}

QImage Art::ship(const QString& faction, int class_id, const QString& line)
{
    return _hull(faction, class_id, line, false);
}

QImage Art::ship_small(const QString& faction, int class_id, const QString& line)
{
    return _hull(faction, class_id, line, true);
}

QImage Art::_hull(const QString& faction, int class_id, const QString& line, bool small)
{
    // The key holds the arguments as given, before faction and class are corrected, so class 5 and
    // class 9 have separate entries that show the same hull.
    const QString key = QString("hull:%1:%2:%3:%4").arg(faction).arg(class_id).arg(line).arg(small ? 1 : 0);
    if (_pictures.contains(key))
        return _cached(key);
    const QString id = hull_id(faction, class_id, line);
    QImage picture = id.isEmpty() ? QImage() : facet(id, small);
    // Reached when no id was found or when the listed file failed to load. In the first case the
    // id of the plain hull is rebuilt so that `missing` names the art that was wanted.
    if (picture.isNull())
        picture = _placeholder_for(id.isEmpty() ? QString("hull_%1_%2_line").arg(faction_key(faction)).arg(std::clamp(class_id, 0, 5) + 1) : id);
    return _store(key, picture);
}

QImage Art::portrait(const QString& faction, int class_id, const QString& line)
{
    const QString key = QString("portrait:%1:%2:%3").arg(faction).arg(class_id).arg(line);
    if (_pictures.contains(key))
        return _cached(key);
    const QString id = hull_id(faction, class_id, line);
    QImage picture;
    if (!id.isEmpty())
        picture = _load("assets/facet/portrait/ships/" + id + ".png", true);
    // Hulls without a portrait show their sprite, and ship() in turn ends at the placeholder.
    if (picture.isNull())
        picture = ship(faction, class_id, line);
    return _store(key, picture);
}

QImage Art::hero(const QString& faction, int class_id)
{
    return ship(faction, class_id);
}

QImage Art::titan(const QString& faction)
{
    const QString id = "titan_" + faction;
    // The faction is used as given here, so an unknown one gets no titan of another faction but
    // the class 5 hull from ship(). A titan that is listed but cannot be loaded shows the
    // placeholder instead.
    if (!faction.isEmpty() && has_facet(id)) {
        const QImage picture = facet(id);
        return picture.isNull() ? _placeholder_for(id) : picture;
    }
    return ship(faction, 5);
}

QImage Art::structure(const QString& kind)
{
    const QString id = "structure_" + kind;
    // An unlisted kind gives a null image and no entry in `missing`; the placeholder is kept for
    // kinds the manifest lists but whose picture fails to load.
    if (!has_facet(id))
        return QImage();
    const QImage picture = facet(id);
    return picture.isNull() ? _placeholder_for(id) : picture;
}

QImage Art::station()
{
    const QImage picture = facet("station_haven");
    return picture.isNull() ? _placeholder_for("station_haven") : picture;
}

QImage Art::structure_hero(const QString& kind)
{
    return kind == "haven" ? station() : structure(kind);
}

QImage Art::rock(int index)
{
    // The second modulo keeps negative indexes in range, since % can give a negative result in
    // C++: -1 becomes 3 and then rock 4, while 5 becomes rock 2.
    const int k = ((index % 4) + 4) % 4 + 1;
    const QString id = QString("site_rock_%1").arg(k);
    const QImage picture = facet(id);
    return picture.isNull() ? _placeholder_for(id) : picture;
}

Dict Art::hull_points(const QString& faction, int class_id, const QString& line)
{
    // Uses the same id choice as the ship picture, so when a line falls back to the plain hull its
    // points fall back with it.
    const QString id = hull_id(faction, class_id, line);
    return id.isEmpty() ? Dict() : _points("hull_points.json").get_dict(id);
}

Dict Art::station_points(const QString& key)
{
    return _points("station_points.json").get_dict(key);
}

// ---- scale rules ----

double Art::_extent_scale(const QString& id, const QString& group, double cap)
{
    // Scales a picture by its extent relative to the mean of its group, so big hulls look bigger
    // than small ones of the same class. With extents 80 and 120 the mean is 100 and the larger
    // gets 1.2, before the clamp. Unknown extents leave the scale at 1.
    const double ext = facet_ext(id);
    if (ext <= 0.0)
        return 1.0;
    auto it = _means.find(group);
    // The mean is worked out by one pass over the manifest per group and then kept in _means until
    // _reset().
    if (it == _means.end()) {
        double sum = 0.0;
        int count = 0;
        const bool hulls = group.startsWith("hull:");
        const QString n = hulls ? group.mid(5) : QString();
        for (const auto& [key, entry] : _manifest()) {
            // For group "hull:3" the number is "3", which is the third piece of
            // "hull_humans_3_line"; the mean thus covers all factions and lines of that class.
            // This relies on faction names without an underscore.
            const bool member = hulls ? (key.startsWith("hull_") && key.section('_', 2, 2) == n)
                                      : key.startsWith("structure_");
            if (!member)
                continue;
            const double e = facet_ext(key);
            // Entries without a known extent are left out of both sum and count, as a zero would
            // pull the mean down.
            if (e > 0.0) {
                sum += e;
                ++count;
            }
        }
        it = _means.insert(group, count > 0 ? sum / count : 0.0);
    }
    const double mean = it.value();
    if (mean <= 0.0)
        return 1.0;
    return std::clamp(ext / mean, SCALE_MIN, cap);
}

double Art::hull_scale(const QString& faction, int class_id, const QString& line)
{
    const QString id = hull_id(faction, class_id, line);
    if (id.isEmpty())
        return 1.0;
    // The number is taken from the id that was found, so it is already clamped and counts from 1,
    // matching what _extent_scale() compares.
    return _extent_scale(id, "hull:" + id.section('_', 2, 2), HULL_SCALE_MAX);
}

double Art::structure_scale(const QString& kind)
{
    return _extent_scale("structure_" + kind, "structure", STRUCTURE_SCALE_MAX);
}

// ---- modules and items ----

QString Art::module_kind(const QString& slot_key, const QString& family)
{
    // The family decides the kind unless it is empty or "gun", in which case the slot does: slot
    // "weapon" with family "beam" gives "lance", slot "clamp" with family "gun" gives "grapple".
    if (!family.isEmpty() && family != "gun")
        return alias(FLEET_KIND, family);
    return alias(FLEET_KIND, slot_key);
}

QImage Art::module(const QString& slot_key, const QString& faction, const QString& family,
                   const QString& variant, const QString& unique, const QString& cycle_profile)
{
    Q_UNUSED(cycle_profile);
    // The cycle profile is left out of the key because it has no effect on the picture. Any
    // argument that does change the picture has to be added here, or different modules would share
    // one entry.
    const QString key = QString("module:%1:%2:%3:%4:%5").arg(slot_key, faction, family, variant, unique);
    if (_pictures.contains(key))
        return _cached(key);

    // Art of a unique item outranks everything else; a unique without its own art goes on as an
    // ordinary module.
    if (!unique.isEmpty()) {
        const QImage own = unique_art(unique);
        if (!own.isNull())
            return _store(key, own);
    }

    const QString f = faction_key(faction);
    QString kind = module_kind(slot_key, family);
    // If the faction has no art for the family's kind, the slot's own kind is tried. That one may
    // be absent too, which the placeholder below covers.
    if (!has_facet(QString("mod_%1_%2").arg(kind, f)))
        kind = module_kind(slot_key);
    const QString base = QString("mod_%1_%2").arg(kind, f);

    const QString v = VARIANT_ALIAS.contains(variant) ? VARIANT_ALIAS.value(variant) : variant;
    // A full picture made for the variant is preferred over stamping a mark on the base picture.
    if (!v.isEmpty() && has_facet(base + "_" + v)) {
        const QImage own = facet(base + "_" + v);
        return _store(key, own.isNull() ? _placeholder_for(base + "_" + v) : own);
    }

    QImage picture = has_facet(base) ? facet(base) : QImage();
    if (picture.isNull())
        return _store(key, _placeholder_for(base));
    // The variant comes from the caller and becomes part of a file name below, so an unsuitable
    // one just shows the plain module.
    if (v.isEmpty() || !safe_key(v))
        return _store(key, picture);

    const QImage mark = _load("assets/facet/sprite/items/variant_" + v + ".png", false);
    if (mark.isNull())
        return _store(key, picture);
    QImage out = picture.convertToFormat(QImage::Format_RGBA8888);
    const int n = out.width();
    // The mark is a square sized from the picture's width; the lower bound of 1 keeps a tiny
    // picture from asking for a mark of zero size.
    const int m = std::max(1, int(std::lround(n * MARK_SHARE)));
    const QImage scaled = mark.convertToFormat(QImage::Format_RGBA8888)
                              .scaled(m, m, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        // The inner block ends the painter before `out` is tagged and stored, as an image should
        // not be passed on while it is still being painted.
        QPainter p(&out);
        p.drawImage(QPoint(n - m, out.height() - m), scaled);
    }
    // The source becomes the base path plus "+" and the variant, so for marked pictures
    // source_path() returns a label and not a file that can be opened.
    return _store(key, tagged(out, source_path(picture) + "+" + v, true));
}

QImage Art::module_item(const Dict& item)
{
    // "slot" wins whenever the key is present; "kind" is read only for rows that lack it.
    const QString slot = item.contains("slot") ? item.get_text("slot") : item.get_text("kind");
    return module(slot, item.get_text("faction"), item.get_text("family"), item.get_text("variant"),
                  item.get_text("unique"), item.get_text("cycle_profile"));
}

QImage Art::blueprint_item(const Dict& item)
{
    const QString piece = item.get_text("piece");
    if (piece == "hull")
        return portrait(item.get_text("faction"), class_of(item.value("class_id")), item.get_text("line"));
    if (SLOT_IDS.contains(piece)) {
        // Works on a copy because module_item() reads the slot from the row, while a blueprint
        // names it under "piece".
        Dict row = item;
        row.insert("slot", piece);
        return module_item(row);
    }
    return QImage();
}

QImage Art::material(const QString& id)
{
    const QString real = alias(MATERIAL_ALIAS, id);
    const QString art = "material_" + real;
    const QImage picture = has_facet(art) ? facet(art) : QImage();
    // The id noted as missing is the one after aliasing, so "junk" is reported as
    // "material_scrap".
    return picture.isNull() ? _placeholder_for(art) : picture;
}

QImage Art::modifier(const QString& kind)
{
    const QString art = "modifier_" + alias(MODIFIER_ALIAS, kind);
    const QImage picture = has_facet(art) ? facet(art) : QImage();
    return picture.isNull() ? _placeholder_for(art) : picture;
}

QImage Art::unique_art(const QString& id)
{
    if (id.isEmpty())
        return QImage();
    const QString art = "unique_" + alias(UNIQUE_ALIAS, id);
    // Returns null rather than a placeholder, because module() takes null as the sign to draw the
    // ordinary module.
    return has_facet(art) ? facet(art) : QImage();
}

// ---- market keys ----

QImage Art::market_picture(const QString& key)
{
    // The first part picks the reader and the part count must fit: "mat:iron" has exactly two, a
    // hull key exactly four (class, faction, line), a module key three or more. Anything else
    // gives a null image.
    const QStringList parts = key.split(':');
    if (parts.size() == 2 && parts[0] == "mat")
        return material(parts[1]);
    if (parts.size() >= 3 && parts[0] == "mod")
        return market_module(key);
    if (parts.size() == 4 && parts[0] == "hull") {
        bool whole = false;
        const int class_id = parts[1].toInt(&whole);
        // Class text that is not a whole number is refused instead of being read as class 0; a
        // number out of range is clamped later by hull_id().
        if (!whole)
            return QImage();
        return portrait(parts[2], class_id, parts[3]);
    }
    return QImage();
}

QImage Art::market_module(const QString& key)
{
    const QStringList parts = key.split(':');
    if (parts.size() < 3 || parts[0] != "mod")
        return QImage();
    Dict row{{"slot", parts[1]}, {"faction", parts[2]}};
    if (parts.size() > 3)
        row.insert("grade", parts[3]);
    // The first four parts go by position, the rest by prefix in any order:
    // "mod:weapon:raiders:common:f-beam:v-heavy" gives family "beam" and variant "heavy". Parts
    // with another prefix are skipped.
    for (int i = 4; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A bare prefix such as "f-" carries no value and must not set an empty field.
        if (part.size() <= 2)
            continue;
        if (part.startsWith("f-"))
            row.insert("family", part.mid(2));
        else if (part.startsWith("v-"))
            row.insert("variant", part.mid(2));
        else if (part.startsWith("u-"))
            row.insert("unique", part.mid(2));
    }
    return module_item(row);
}

// ---- layers and backgrounds ----

QString Art::snap_key(const Dict& snap)
{
    const QString layer = snap.get_text("layer", "tier-1");
    const Var& region = snap.value("region");
    // A rift keeps its own key even when the snapshot also has a region with a tier.
    if (layer.startsWith("rift-") || !region.is_dict())
        return layer;
    const Var& tier = region.get("tier");
    if (!tier.is_number())
        return layer;
    const double t = tier.to_float(0.0);
    // Only whole tiers from 1 to 6 replace the layer: 3.0 gives "tier-3", while 2.5 or 7 leave the
    // layer as it was.
    if (std::isfinite(t) && t >= 1.0 && t <= 6.0 && t == std::floor(t))
        return QString("tier-%1").arg(int(t));
    return layer;
}

QString Art::file_key(const QString& layer_key)
{
    if (layer_key.startsWith("rift-"))
        return "rift";
    if (layer_key.startsWith("titan-"))
        return "limit";
    // An unknown key comes back unchanged, so callers check the result against LANDMARK_CORNER
    // before building a file name.
    return TIER_ART.value(layer_key, layer_key);
}

QImage Art::background(const QString& key)
{
    const QString cache = "bg:" + key;
    if (_pictures.contains(cache))
        return _cached(cache);
    // The key is pasted into a path, so only "starfield" and the nebula and landmark names built
    // from LANDMARK_CORNER reach the disk; other keys are cached as null.
    bool known = key == "starfield";
    for (const auto& [file, corner] : LANDMARK_CORNER) {
        Q_UNUSED(corner);
        if (key == "nebula_" + file || key == "landmark_" + file)
            known = true;
    }
    return _store(cache, known ? _load("assets/bg/" + key + ".png", false) : QImage());
}

QImage Art::nebula(const QString& layer_key)
{
    QString fk = file_key(layer_key);
    const bool known = std::any_of(LANDMARK_CORNER.begin(), LANDMARK_CORNER.end(),
                                   [&](const auto& row) { return row.first == fk; });
    if (!known)
        fk = LANDMARK_CORNER.front().first;
    const QImage picture = background("nebula_" + fk);
    // The second fallback covers a known layer whose nebula file will not load.
    return picture.isNull() ? background("nebula_inshore") : picture;
}

QImage Art::landmark(const QString& layer_key)
{
    QString fk = file_key(layer_key);
    const bool known = std::any_of(LANDMARK_CORNER.begin(), LANDMARK_CORNER.end(),
                                   [&](const auto& row) { return row.first == fk; });
    if (!known)
        fk = "inshore";
    // Cached by file word and not by layer key, so all rift layers share one picture. The entry is
    // separate from background()'s, which loads without the smooth tag.
    const QString cache = "landmark:" + fk;
    if (_pictures.contains(cache))
        return _cached(cache);
    return _store(cache, _load("assets/bg/landmark_" + fk + ".png", true));
}

QImage Art::emblem(const QString& faction, bool flat)
{
    // No faction means no emblem, whereas an unknown faction name gets the humans emblem through
    // faction_key().
    if (faction.isEmpty())
        return QImage();
    const QString cache = "emblem:" + faction + ":" + yes_no(flat);
    if (_pictures.contains(cache))
        return _cached(cache);
    const QString f = faction_key(faction);
    return _store(cache, _load("assets/emblems/emblem_" + f + (flat ? "_flat" : "") + ".png", true));
}

void Art::tile(QPainter& canvas, const QImage& picture, const QRectF& area, const QColor& tint, int side)
{
    if (picture.isNull() || side <= 0 || area.isEmpty())
        return;
    // The tinted copy: colour multiplied by the tint, alpha by the tint's alpha.
    QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint.isValid() && tint != QColor(Qt::white)) {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(tinted.rect(), QColor(tint.red(), tint.green(), tint.blue()));
        // Multiplying with an opaque fill also turns clear pixels opaque, so the original picture
        // is used as a mask to bring its own alpha back.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, picture);
    }
    // The grid starts at multiples of `side` and not at the area's edge, so neighbouring areas
    // join without a seam. With side 64, a left edge of 70 starts at 64 and one of -10 starts at
    // -64.
    const double x0 = std::floor(area.left() / side) * side;
    const double y0 = std::floor(area.top() / side) * side;
    const qreal opacity = canvas.opacity();
    canvas.save();
    // The tint's alpha is multiplied into the opacity the canvas already had, so a fading caller
    // keeps its fade; save and restore put the old state back.
    canvas.setOpacity(opacity * (tint.isValid() ? tint.alphaF() : 1.0));
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Tiles are drawn whole, so those at the edges reach beyond `area` unless the canvas has a
    // clip set.
    for (double y = y0; y < area.bottom(); y += side)
        for (double x = x0; x < area.right(); x += side)
            canvas.drawImage(QRectF(x, y, side, side), tinted);
    canvas.restore();
}
