// The class-level side of the ship view: model files, the scene cache, instances, wells,
// assignment and stripping placeholders.

#include "facet/ship_view_3d.h"

#include "art/art.h"
#include "art/stash_sort.h"
#include "engine/paths.h"
#include "kit/scene_jobs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <list>

using engine::Dict;
using engine::FacetBox;
using engine::FacetNode;
using engine::FacetSceneRef;
using engine::Var;

const QStringList ShipView3D::FACTIONS{"humans", "raiders", "sentries", "breakers"};

// Turns a slot or weapon family into the kind used in a module's file name. Several keys may share
// one model: "recharger" and "shield_booster" both give "shield_recharger". module_path looks here
// before Art::FLEET_KIND, so an entry here wins over one there.
const QHash<QString, QString> ShipView3D::MODEL_KIND{
    {"clamp", "grapple"},         {"brace", "hull_brace"},       {"recharger", "shield_recharger"},
    {"shield_booster", "shield_recharger"}, {"amplifier", "damage_amplifier"}, {"battery", "battery_cell"},
    {"targeter", "targeting_computer"}, {"target_painter", "designator"}, {"sensor_dampener", "spoofer"},
    {"launcher", "driver"},       {"beam", "lance"}};

const QStringList ShipView3D::WELLS{"weapon", "system", "scanner", "drive", "armor", "shield", "hold"};

namespace {

const QString MODELS = QStringLiteral("assets/facet/models/");
QString& models_root()
{
    static QString root;
    return root;
}

// Names that reach a file name: lower-case words only, so "../x" or "a/b" never leave the folder.
bool plain_name(const QString& s)
{
    // The plus sign makes an empty name fail as well, which is how an item without a slot ends up
    // with no module path.
    static const QRegularExpression ok(QStringLiteral("^[a-z0-9_]+$"));
    return ok.match(s).hasMatch();
}

QString file_for(const QString& path)
{
    // With a root set, "assets/facet/models/ships/x.glb" becomes root + "/ships/x.glb". A path
    // outside the models folder gives an empty string, which callers take as "no file".
    if (!models_root().isEmpty()) {
        if (!path.startsWith(MODELS)) return QString();
        return models_root() + QLatin1Char('/') + path.mid(MODELS.size());
    }
    return SceneJobs::file_of(path);
}

struct Cached {
    QString path;
    FacetSceneRef scene;
};
// Ordered by use: a hit moves to the back and eviction takes the front. An entry's scene may be
// null when its load failed.
std::list<Cached>& cache()
{
    static std::list<Cached> c;
    return c;
}

}  // namespace

void ShipView3D::_set_models_root(const QString& root)
{
    // Cache entries are keyed by the asset path, not the resolved file, so scenes loaded under the
    // old root would still be served if the cache were kept.
    models_root() = root;
    _clear_cache();
}

bool ShipView3D::_model_exists(const QString& path)
{
    const QString file = file_for(path);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

QString ShipView3D::faction_of(const Dict& ship)
{
    QString f = ship.get_text("faction");
    // The stats are consulted only when the row has no faction text at all; an unknown faction on
    // the row goes straight to "humans".
    if (f.isEmpty()) f = ship.get_dict("stats").get_text("faction");
    return FACTIONS.contains(f) ? f : QStringLiteral("humans");
}

QString ShipView3D::hull_path(const QString& faction, int class_id, const QString& line)
{
    const QString f = FACTIONS.contains(faction) ? faction : QStringLiteral("humans");
    // Class ids 0 to 5 become file numbers 1 to 6; out-of-range ids are clamped, so -3 gives 1 and
    // 9 gives 6.
    const int number = std::clamp(class_id, 0, 5) + 1;
    if (!line.isEmpty() && line != QLatin1String("line") && plain_name(line)) {
        const QString own = MODELS + QStringLiteral("ships/hull_%1_%2_%3.glb").arg(f).arg(number).arg(line);
        if (_model_exists(own)) return own;
    }
    // This fallback is returned without checking that the file exists, so a caller learns of a
    // missing hull only when the scene comes back null.
    return MODELS + QStringLiteral("ships/hull_%1_%2_line.glb").arg(f).arg(number);
}

QString ShipView3D::titan_faction(const Dict& ship)
{
    // The value may be a dictionary, a text or a bool. A non-empty dictionary or text marks a
    // Titan even when it names no known faction; the ship's own faction then stands in. Any other
    // type, false included, means not a Titan.
    const Var t = ship.value("titan");
    const QString own = faction_of(ship);
    if (t.is_dict()) {
        if (t.dict().empty()) return QString();
        const QString f = t.get_text("faction");
        return FACTIONS.contains(f) ? f : own;
    }
    if (t.is_text()) {
        if (t.text().isEmpty()) return QString();
        return FACTIONS.contains(t.text()) ? t.text() : own;
    }
    if (t.is_bool() && t.to_bool()) return own;
    return QString();
}

QString ShipView3D::ship_path(const Dict& ship)
{
    const QString titan = titan_faction(ship);
    if (!titan.isEmpty()) return MODELS + QStringLiteral("ships/titan_%1.glb").arg(titan);
    return hull_path(faction_of(ship), int(ship.get_int("class_id")), ship.get_text("line"));
}

// This loads the scene rather than just looking for the file, so it also counts as a use in the
// cache and can push out another scene.
bool ShipView3D::has_hull(const QString& faction, int class_id) { return bool(_scene(hull_path(faction, class_id))); }

QString ShipView3D::module_path(const Dict& item, const QString& faction)
{
    QString kind = item.get_text("slot");
    const QString family = item.get_text("family");
    // Weapons are told apart by family, except guns and those without one, which stay "weapon". A
    // weapon of family "beam" goes on to become "lance" through MODEL_KIND.
    if (kind == QLatin1String("weapon") && !family.isEmpty() && family != QLatin1String("gun")) kind = family;
    if (MODEL_KIND.contains(kind))
        kind = MODEL_KIND.value(kind);
    else if (Art::FLEET_KIND.contains(kind))
        kind = Art::FLEET_KIND.value(kind);
    if (!plain_name(kind)) return QString();
    const QString own = item.get_text("faction");
    // The item's own faction outranks the one passed in, so a raiders module keeps its look on a
    // humans hull.
    const QString f = FACTIONS.contains(own) ? own : (FACTIONS.contains(faction) ? faction : QStringLiteral("humans"));
    QString variant = item.get_text("variant");
    variant = Art::VARIANT_ALIAS.value(variant, variant);
    // An unusable variant is dropped instead of failing the module, which can still use its plain
    // model.
    if (!variant.isEmpty() && !plain_name(variant)) variant.clear();
    QStringList names;
    if (!variant.isEmpty()) names << QStringLiteral("%1_%2_%3").arg(kind, f, variant);
    names << QStringLiteral("%1_%2").arg(kind, f) << QStringLiteral("%1_humans").arg(kind);
    // Tried from most to least specific: a "lance" for raiders with variant "x" looks for
    // lance_raiders_x, then lance_raiders, then lance_humans. If none exists the path is empty.
    for (const QString& n : names) {
        const QString p = MODELS + QStringLiteral("modules/mod_%1.glb").arg(n);
        if (_model_exists(p)) return p;
    }
    return QString();
}

QString ShipView3D::point_well(const QString& slot)
{
    if (slot == QLatin1String("scanner")) return slot;
    const QString home = StashSort::home(slot);
    // These three homes share one well, so their modules are numbered in a single run of system
    // hardpoints. well_count must add up the same three.
    if (home == QLatin1String("defence") || home == QLatin1String("offence") || home == QLatin1String("utility"))
        return QStringLiteral("system");
    return home;
}

int ShipView3D::well_count(const QString& well, const Dict& slots)
{
    // An explicit "system" count wins, even if it is zero. Without one, defence 2, offence 1 and
    // utility 1 give 4 places.
    if (well == QLatin1String("system") && !slots.contains(QStringLiteral("system")))
        return int(slots.get_int("defence") + slots.get_int("offence") + slots.get_int("utility"));
    return int(slots.get_int(well));
}

bool ShipView3D::has_well(const QString& point, const Dict& slots)
{
    // No slot table means no limit, the same reading assign uses.
    if (slots.empty()) return true;
    QString rest = point.startsWith(QLatin1String("hp_")) ? point.mid(3) : point;
    // Splitting at the last underscore lets a well name hold underscores itself. "hp_weapon_2"
    // gives well "weapon" and index 2, so it needs a count of at least 3. A missing well or index
    // is refused below.
    const qsizetype cut = rest.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0 || cut == rest.size() - 1) return false;
    bool ok = false;
    const int index = rest.mid(cut + 1).toInt(&ok);
    if (!ok || index < 0) return false;
    return index < well_count(rest.left(cut), slots);
}

Dict ShipView3D::assign(const Dict& ship)
{
    const Dict slots = ship.get_dict("slots");
    QHash<QString, int> used;
    Dict out;
    for (const Var& v : ship.get_array("fitted")) {
        if (!v.is_dict()) continue;
        const QString well = point_well(v.get_text("slot"));
        // Numbers run per well in the order of the fitted array: two modules in the weapon well
        // get hp_weapon_0 and hp_weapon_1. With a weapon count of 1 the second is left out, so
        // reordering the array changes which module is shown.
        const int index = used.value(well, 0);
        used[well] = index + 1;
        if (!slots.empty() && index >= well_count(well, slots)) continue;
        out.insert(QStringLiteral("hp_%1_%2").arg(well).arg(index), v);
    }
    return out;
}

float ShipView3D::fit_scale(const FacetBox& module_box, const FacetBox& slot_box)
{
    const QVector3D m = module_box.size(), s = slot_box.size();
    // The smallest ratio over the axes keeps the proportions and fits every measured side. A 2 x 1
    // x 4 module in a 1 x 1 x 1 slot has ratios 0.5, 1 and 0.25, so it scales by 0.25. Nearly flat
    // axes are skipped to avoid dividing by almost zero; if none is left the scale is 1.
    float best = -1;
    for (int i = 0; i < 3; ++i) {
        if (m[i] > 0.001f && s[i] > 0.001f) {
            const float k = s[i] / m[i];
            best = best < 0 ? k : std::min(best, k);
        }
    }
    return best < 0 ? 1.0f : best;
}

// ---- scenes ----

FacetSceneRef ShipView3D::_scene(const QString& path)
{
    auto& c = cache();
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (it->path != path) continue;
        // Splicing relinks the entry without copying it, and marks it as the most recently used.
        c.splice(c.end(), c, it);
        return c.back().scene;
    }
    FacetSceneRef scene;
    const QString file = file_for(path);
    if (!file.isEmpty()) {
        // The scene jobs' decoder when it holds this path already, else the file itself.
        if (models_root().isEmpty())
            if (SceneRef held = SceneJobs::cached(path))
                if (!held->bytes.isEmpty()) scene = engine::import_glb(held->bytes, path);
        if (!scene) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) scene = engine::import_glb(f.readAll(), path);
        }
    }
    while (int(c.size()) >= SCENE_CACHE_MAX) c.pop_front();
    // A failed load is stored too, so a missing file is not tried again until its entry is evicted
    // or the cache is cleared.
    c.push_back({path, scene});
    return scene;
}

QStringList ShipView3D::_cached_paths()
{
    QStringList out;
    for (const Cached& e : cache()) out << e.path;
    return out;
}

void ShipView3D::_clear_cache() { cache().clear(); }

std::unique_ptr<FacetNode> ShipView3D::_instance(const QString& path)
{
    FacetSceneRef scene = _scene(path);
    if (!scene || !scene->root) return nullptr;
    // Callers get a clone, so a change to its transform, such as the turn in facet_instance,
    // leaves the cached root as it was.
    return scene->root->clone();
}

std::unique_ptr<FacetNode> ShipView3D::facet_instance(const QString& path)
{
    std::unique_ptr<FacetNode> inner = _instance(path);
    if (!inner) return nullptr;
    QMatrix4x4 turn;
    // FACET_TURN is in radians and rotate takes degrees, so this is a half turn about y. It is
    // multiplied on the left to apply after the root's own transform, and sits below the carrier
    // so a holder can set the carrier's transform without losing it.
    turn.rotate(FACET_TURN * 180.0f / 3.14159265f, 0, 1, 0);
    inner->local = turn * inner->local;
    auto carrier = std::make_unique<FacetNode>();
    carrier->name = QFileInfo(path).completeBaseName();
    carrier->add(std::move(inner));
    _keep_own(*carrier);
    return carrier;
}

void ShipView3D::_keep_own(FacetNode& node)
{
    node.walk([](FacetNode& n) {
        if (!n.mesh) return;
        // Overrides match the mesh's surfaces by index, so both must have the same length. Filling
        // them lets a material be swapped on this node without editing the mesh; overrides set
        // earlier are overwritten.
        n.overrides.resize(n.mesh->surfaces.size());
        for (size_t i = 0; i < n.mesh->surfaces.size(); ++i) n.overrides[i] = n.mesh->surfaces[i].material;
    });
}

QMatrix4x4 ShipView3D::_to_root(const FacetNode* node, const FacetNode* root)
{
    QMatrix4x4 m;
    // Each parent's transform goes on the left while climbing. The root's own transform is left
    // out, so the result is in the root's space, and asking for the root itself gives the
    // identity.
    for (const FacetNode* n = node; n && n != root; n = n->parent()) m = n->local * m;
    return m;
}

FacetBox ShipView3D::_local_box(const FacetNode& node)
{
    FacetBox out;
    node.walk([&](const FacetNode& n) {
        if (n.mesh) out.add(n.mesh->bounds.mapped(_to_root(&n, &node)));
    });
    return out;
}

namespace {

bool is_hardpoint(const FacetNode& n) { return n.name.startsWith(QLatin1String("hp_")); }

bool has_hardpoint_below(const FacetNode& n)
{
    for (const auto& k : n.children())
        if (is_hardpoint(*k) || has_hardpoint_below(*k)) return true;
    return false;
}

bool placeholder_group(const FacetNode& n)
{
    // A group with a hardpoint anywhere below it is refused, because removing the group would take
    // that hardpoint with it.
    return !n.mesh && !is_hardpoint(n) && !n.children().empty() && !has_hardpoint_below(n);
}

}  // namespace

// Takes placeholder groups off the hull after recording each one's pose and box in the meta of the
// hardpoint it stands for. Returns how many were removed.
int ShipView3D::_strip_fit(FacetNode& hull)
{
    struct Point {
        FacetNode* node;
        QVector3D at;
    };
    std::vector<Point> points;
    std::vector<FacetNode*> groups;
    // Nodes are only gathered here and removed at the very end, so the walk never runs over a tree
    // that is changing and the pointers stay usable.
    hull.walk([&](FacetNode& n) {
        if (&n == &hull) return;
        if (is_hardpoint(n))
            points.push_back({&n, _to_root(&n, &hull).map(QVector3D())});
        else if (placeholder_group(n))
            groups.push_back(&n);
    });
    std::vector<FacetNode*> claimed;
    auto inside_claimed = [&](const FacetNode* g) {
        for (const FacetNode* p = g; p; p = p->parent())
            if (std::find(claimed.begin(), claimed.end(), p) != claimed.end()) return true;
        return false;
    };
    // Direct matches come first; "twin" then tries the leftover groups against each hardpoint's
    // mirror image across x = 0. A hardpoint at (2, 0, 1) finds its twin at (-2, 0, 1).
    for (const char* pass : {"fit", "twin"}) {
        const bool twin = QLatin1String(pass) == QLatin1String("twin");
        for (FacetNode* g : groups) {
            if (inside_claimed(g)) continue;
            const QMatrix4x4 g_hull = _to_root(g, &hull);
            const QVector3D origin = g_hull.map(QVector3D());
            Point* best = nullptr;
            // Starting from the limit means a hardpoint must lie strictly closer than 0.05 to
            // count, and the nearest one wins.
            float best_d = FIT_SNAP;
            for (Point& p : points) {
                QVector3D target = p.at;
                if (twin) {
                    // A hardpoint this close to the centre plane is nearly its own mirror image,
                    // so it has no separate twin.
                    if (std::abs(p.at.x()) <= FIT_SNAP) continue;
                    target.setX(-target.x());
                }
                const float d = (target - origin).length();
                if (d < best_d) {
                    best_d = d;
                    best = &p;
                }
            }
            // The first group to reach a hardpoint in a pass keeps it; a later one stays unclaimed
            // and is not overwritten into the meta.
            if (!best || best->node->meta.contains(QString::fromLatin1(pass))) continue;
            // The group's pose as seen from the hardpoint: hardpoint pose times rel gives back the
            // group's pose in the hull. For an unrotated, unscaled hardpoint at x = 2 with a twin
            // at x = -2, the x offset is -4.
            const QMatrix4x4 rel = _to_root(best->node, &hull).inverted() * g_hull;
            QVariantMap fit;
            fit["transform"] = QVariant::fromValue(rel);
            const FacetBox box = _local_box(*g);
            fit["lo"] = QVariant::fromValue(box.lo);
            fit["hi"] = QVariant::fromValue(box.hi);
            best->node->meta[QString::fromLatin1(pass)] = fit;
            claimed.push_back(g);
        }
    }
    // A group inside an already claimed one was skipped, so taking a group off never removes one
    // that is still to come in this list.
    for (FacetNode* g : claimed)
        if (FacetNode* parent = g->parent()) parent->take(g);
    return int(claimed.size());
}
