/*
 * Shows the station the player is docked at as a slowly moving 3D scene, or as a flat picture when
 * 3D is off, not ready or failed. sync() picks the model and compares a signature of everything
 * the scene depends on; a change clears the scene and requests its models. Once they have all
 * arrived, three build stages run on separate frames and set ready_. After that a frame tick moves
 * ships and rocks and asks for pictures only when needed. generation_ marks each clear, so that
 * stages left over from an earlier scene stop.
 */
#include "hangar/station_window_3d.h"

#include "hangar/station_surface.h"

#include "art/art.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "facet/ship_view_3d.h"
#include "kit/facet_quick.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

using engine::Dict;
using engine::FacetBox;
using engine::FacetNode;
using engine::Var;

// The accepted values; anything else is treated as "high".
const QStringList StationWindow3D::QUALITIES{"high", "standard", "still"};
// Holders with a station model of their own. model_key gives other holders the haven model.
const QStringList StationWindow3D::FACTION_STATIONS{"raiders", "sentries", "breakers"};

namespace {

constexpr double PI = 3.14159265358979;

// One value shared by all windows. Empty means it has not been read from the settings yet.
QString& quality_value()
{
    static QString q;
    return q;
}

// Parses each file once and keeps the result. A missing or broken file is kept as an empty
// dictionary, so it isn't tried again until a reset. The reference points into the cache: don't
// hold it across a call that may add or clear entries.
Dict& points(const QString& file, bool reset = false)
{
    static QHash<QString, Dict> held;
    if (reset) {
        held.clear();
        static Dict none;
        return none;
    }
    auto it = held.find(file);
    if (it != held.end()) return it.value();
    Dict d;
    QFile f(engine::content_path(QStringLiteral("assets/facet/models/") + file));
    if (f.open(QIODevice::ReadOnly)) {
        if (auto v = engine::json::parse_object(f.readAll())) d = *v;
    }
    return held.insert(file, d).value();
}

// The default maker returns null where the platform has no renderer. stage_one then fails and the
// flat picture stays.
StationWindow3D::RendererMaker& renderer_maker()
{
    static StationWindow3D::RendererMaker m = []() -> std::unique_ptr<engine::FacetRenderer> {
        if (Platform::renderer_kind() == QLatin1String("none")) return nullptr;
        return std::make_unique<FacetQuick>();
    };
    return m;
}

QString rock_path() { return StationWindow3D::model_path(QStringLiteral("site_rock_1")); }

QMatrix4x4 translate(const QVector3D& v)
{
    QMatrix4x4 m;
    m.translate(v);
    return m;
}

}  // namespace

void StationWindow3D::set_renderer_maker(RendererMaker m) { renderer_maker() = std::move(m); }

// The command line comes first and is looked at on every call, then the held value, then the saved
// setting. A phone without a saved setting gets "still".
QString StationWindow3D::quality()
{
    for (const QString& a : Platform::user_args())
        if (a.startsWith(QLatin1String("--station-camera="))) {
            // 17 is the length of "--station-camera=".
            const QString v = a.mid(17);
            return QUALITIES.contains(v) ? v : QStringLiteral("high");
        }
    if (quality_value().isEmpty()) {
        const QString fallback = Platform::is_phone() ? QStringLiteral("still") : QStringLiteral("high");
        set_quality(engine::settings().value(QStringLiteral("settings"), QStringLiteral("station_camera"), Var(fallback)).to_text(fallback));
    }
    return quality_value();
}

void StationWindow3D::set_quality(const QString& value) { quality_value() = QUALITIES.contains(value) ? value : QStringLiteral("high"); }

void StationWindow3D::_reset()
{
    quality_value().clear();
    points(QString(), true);
}

// An explicit station_owner wins. The region's general owner counts only if the region has a
// station or outpost; an empty result means nobody holds one.
QString StationWindow3D::station_controller(const Dict& region)
{
    const QString owner = region.get_text("station_owner");
    if (!owner.isEmpty()) return owner;
    for (const char* k : {"station", "outpost"}) {
        if (region.value(QString::fromLatin1(k)).is_array()) {
            const Var o = region.value(QStringLiteral("owner"));
            return o.is_null() ? QString() : o.to_text();
        }
    }
    return QString();
}

// The most specific model wins: a berth in the ship's own dock cell, then a free port, then the
// holder's faction, then the haven. With berth_here set, the free port step is passed over.
QString StationWindow3D::model_key(const Dict& snap, const Dict& ship)
{
    const Var cell = ship.value(QStringLiteral("dock_cell"));
    if (cell.is_array()) {
        const Var here = snap.get_dict("structures").value(QStringLiteral("here"));
        for (const Var& row : here.to_array())
            if (row.get_text("type") == QLatin1String("berth") && row.get("cell") == cell) return QStringLiteral("structure_berth");
    }
    const Dict region = snap.get_dict("region");
    if (region.value(QStringLiteral("free_port")).is_array() && !snap.get_bool("berth_here"))
        return QStringLiteral("station_freeport");
    const QString holder = station_controller(region);
    if (FACTION_STATIONS.contains(holder)) return QStringLiteral("station_") + holder;
    return QStringLiteral("station_haven");
}

QString StationWindow3D::model_path(const QString& key) { return QStringLiteral("assets/facet/models/structures/%1.glb").arg(key); }

// Turns a model's measured width into metres by the ratio in the points file: a row of 900 metres
// for 3 units makes a width of 3.2 units 960 metres. A station without a usable row borrows the
// haven's ratio, a berth has a fixed span, and anything else counts one unit as one metre.
double StationWindow3D::span_metres(const QString& model, double units)
{
    const Dict& sp = points(QStringLiteral("station_points.json"));
    auto of = [&](const QString& k, double* out) {
        const Dict row = sp.get_dict(k);
        const double m = row.get_float("metres_across"), u = row.get_float("units_across");
        // Both numbers must be above zero, which also keeps the division valid.
        if (m > 0 && u > 0) {
            *out = units * m / u;
            return true;
        }
        return false;
    };
    double out = 0;
    if (of(model, &out)) return out;
    if (model.startsWith(QLatin1String("station_")) && model != QLatin1String("station_haven") &&
        of(QStringLiteral("station_haven"), &out))
        return out;
    if (model == QLatin1String("structure_berth")) return SPAN_BERTH_M;
    return units;
}

// The index is held to 0 to 5 and names rows 1 to 6, so index 2 reads "hull_humans_3_line".
// stage_three leaves out a ship whose length isn't above zero.
double StationWindow3D::traffic_length(int index)
{
    const int n = std::clamp(index, 0, 5) + 1;
    return points(QStringLiteral("hull_points.json")).get_dict(QStringLiteral("hull_humans_%1_line").arg(n)).get_float("length_m");
}

StationWindow3D::StationWindow3D(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SceneJobs::watch(this, &StationWindow3D::on_loaded);
}

StationWindow3D::~StationWindow3D()
{
    // Ticks stop first. The renderer then lets go of its surface and of the world, as it was given
    // only a plain pointer to a tree this object owns.
    disconnect(tick_);
    if (renderer_) {
        renderer_->release_surface();
        renderer_->set_world(nullptr);
    }
}

bool StationWindow3D::visible_in_tree() const { return isVisible() && window() && window()->isVisible(); }

bool StationWindow3D::loading() const { return !loading_.isEmpty() || queued_ || building_; }

void StationWindow3D::sync(const Dict& snap, const Dict& ship)
{
    snap_ = snap;
    ship_ = ship;
    // Lets showEvent repeat the last sync, because the choice between 3D and flat depends on
    // whether the window is visible.
    synced_ = true;
    const QString key = model_key(snap, ship);
    const QString q = quality();
    const bool in_tree = window() && window()->isVisible();
    const bool want = in_tree && q != QLatin1String("still") && renderer_maker();
    // Holds what the build reads: model, quality, 3D or flat, sky art and background detail. A new
    // input to the build must be added here, or a change to it won't rebuild the scene.
    const QString sig = QStringList{key, q, want ? "3d" : "flat", Art::snap_key(snap), Kit::background_detail()}.join('|');
    if (sig != signature_) {
        signature_ = sig;
        key_ = key;
        path_ = model_path(key);
        clear();
        if (want) request_scenes();
    }
    resize_target();
    update_motion();
    update();
}

void StationWindow3D::clear()
{
    // The number goes up before the wake, so a paused stage runs, finds itself outdated and
    // returns, and its one-time connection is freed.
    ++generation_;
    Q_EMIT assembly_wake();
    loading_.clear();
    scenes_.clear();
    queued_ = building_ = ready_ = false;
    stage_ = 0;
    // The renderer goes before the world it points into. station_, traffic_ and rocks_ also hold
    // plain pointers into that tree, so they are cleared along with it.
    if (renderer_) {
        renderer_->release_surface();
        renderer_.reset();
    }
    surface_ = nullptr;
    world_.reset();
    station_ = nullptr;
    traffic_.clear();
    rocks_.clear();
    time_ = 0;
    drawn_ = 0;
}

void StationWindow3D::request_scenes()
{
    const QStringList paths{path_, rock_path(), ShipView3D::hull_path("humans", 0), ShipView3D::hull_path("humans", 1),
                            ShipView3D::hull_path("humans", 2)};
    // All paths are entered before the first request. Otherwise a scene that is ready at once
    // would look like the last one and start the build too early.
    for (const QString& p : paths) loading_.insert(p);
    for (const QString& p : paths) {
        // One missing file gives up the whole 3D scene, and the flat picture stays.
        if (!QFileInfo(SceneJobs::file_of(p)).isFile()) {
            loading_.clear();
            return;
        }
        if (SceneRef s = SceneJobs::request(p)) {
            on_loaded(p, s);
            // Both sets empty after on_loaded means the import failed, so the remaining paths
            // aren't requested.
            if (loading_.isEmpty() && scenes_.isEmpty()) return;
        }
    }
    queue_build();
}

void StationWindow3D::on_loaded(const QString& path, SceneRef scene)
{
    // Drops scenes this window isn't waiting for, including late ones after a clear or a failure
    // emptied the set.
    if (!loading_.contains(path)) return;
    // A null scene and a failed import are treated alike: everything is dropped and the flat
    // picture is painted.
    engine::FacetSceneRef facet = scene ? engine::import_glb(scene->bytes, path) : nullptr;
    if (!facet) {
        loading_.clear();
        scenes_.clear();
        update();
        return;
    }
    scenes_.insert(path, facet);
    loading_.remove(path);
    queue_build();
}

engine::FacetSceneRef StationWindow3D::prepared(const QString& path) const { return scenes_.value(path); }

// Does nothing until the last scene is in. It may run twice for one load; the second start_build
// finds queued_ already false and returns.
void StationWindow3D::queue_build()
{
    if (!loading_.isEmpty() || !scenes_.contains(path_)) return;
    queued_ = true;
    QPointer<StationWindow3D> self(this);
    engine::FrameLoop::instance().defer([self] {
        if (self) self->start_build();
    });
}

void StationWindow3D::start_build()
{
    // If the widget isn't visible, queued_ stays set and update_motion tries again later.
    if (!queued_ || building_ || !visible_in_tree()) return;
    queued_ = false;
    building_ = true;
    stage_ = 0;
    run_stage(generation_);
}

void StationWindow3D::run_stage(int gen)
{
    // A clear since this call was scheduled makes gen outdated.
    if (gen != generation_ || !building_) return;
    if (!window() || !window()->isVisible()) {
        building_ = false;
        return;
    }
    if (!isVisible()) {
        // Waits for the window to show again.
        QPointer<StationWindow3D> self(this);
        // The connection lives on the heap so that the slot can end itself on its first call.
        // assembly_wake is also sent while still hidden; run_stage then comes back here and waits
        // anew.
        auto* once = new QMetaObject::Connection;
        *once = connect(this, &StationWindow3D::assembly_wake, this, [self, gen, once] {
            QObject::disconnect(*once);
            delete once;
            if (self) self->run_stage(gen);
        });
        return;
    }
    ++stage_;
    if (stage_ == 1) {
        if (!stage_one()) {
            building_ = false;
            return;
        }
    } else if (stage_ == 2) {
        stage_two();
    } else {
        stage_three();
        return;
    }
    // The next stage waits for the next frame.
    QPointer<StationWindow3D> self(this);
    // One stage a frame spreads the cost of the build instead of stalling a single frame.
    engine::FrameLoop::instance().next_frame([self, gen] {
        if (self) self->run_stage(gen);
    });
}

bool StationWindow3D::stage_one()
{
    engine::FacetSceneRef scene = prepared(path_);
    if (!scene || !scene->root) return false;
    // A clone, because the prepared scene stays in scenes_ and the overrides and transforms belong
    // to this window alone.
    std::unique_ptr<FacetNode> model = scene->root->clone();
    StationSurface::apply(*model);
    const FacetBox b = ShipView3D::_local_box(*model);
    const double across = std::max(b.size().x(), b.size().z());
    // Width is the larger horizontal side. A model 3.2 units across that should span 960 metres
    // gives 300 metres a unit; the floor of 0.001 avoids dividing by zero for a flat or empty
    // model.
    metres_per_unit_ = span_metres(key_, across) / std::max(0.001, across);
    world_ = std::make_unique<FacetNode>();
    world_->name = QStringLiteral("StationCamera");
    auto st = std::make_unique<FacetNode>();
    st->name = key_;
    QMatrix4x4 m;
    m.scale(float(metres_per_unit_));
    // Qt applies the last call to a point first: the model is centred on the origin, then scaled
    // to metres.
    m.translate(-b.centre());
    st->local = m;
    st->add(std::move(model));
    station_ = world_->add(std::move(st));
    // Measured in metres and before ships and rocks are added, so the camera frames the station
    // alone.
    bounds_m_ = ShipView3D::_local_box(*world_);
    renderer_ = renderer_maker() ? renderer_maker()() : nullptr;
    if (!renderer_) return false;
    // No pictures are drawn while the scene is incomplete.
    renderer_->set_mode(engine::FacetRenderer::Never);
    renderer_->set_world(world_.get());
    return true;
}

void StationWindow3D::stage_two()
{
    const QString detail = Kit::background_detail();
    engine::FacetEnvironment env;
    env.transparent = false;
    env.background = Pal::VOID;
    env.ambient = Pal::PEARL;
    env.ambient_energy = 0.18f;
    env.tone = Platform::renderer_kind() == QLatin1String("full") ? QStringLiteral("aces") : QStringLiteral("filmic");
    env.msaa = quality() == QLatin1String("high") ? 8 : 4;
    // The sky needs both the background setting and a picture for this place; without either the
    // background stays plain.
    if (detail != QLatin1String("off") && !Art::nebula(Art::snap_key(snap_)).isNull()) {
        env.sky_shader = QStringLiteral("station_sky");
        env.sky_params["nebula_energy"] = detail == QLatin1String("full") ? 1.8 : 1.1;
        env.sky_params["star_density"] = detail == QLatin1String("full") ? 1.0 : 0.55;
        env.sky_params["star_color"] = QColor(Pal::PEARL);
        env.sky_params["art_key"] = Art::snap_key(snap_);
    }
    if (env.tone == QLatin1String("aces")) {
        env.extra["aoStrength"] = 110.0;  // occlusion at intensity 1.1
        // 0.65 model units, turned into metres like the rest of the world.
        env.extra["aoDistance"] = 0.65 * metres_per_unit_;
    }
    renderer_->set_environment(env);
    // Must come before stage three, which takes its light directions from the camera set here.
    resize_target();
}

void StationWindow3D::stage_three()
{
    // Lights against the camera's axes.
    const QVector3D fwd = (camera_.target - camera_.position).normalized();
    const QVector3D right = QVector3D::crossProduct(fwd, QVector3D(0, 1, 0)).normalized();
    const QVector3D up = QVector3D::crossProduct(right, fwd);
    engine::FacetLight sun{QStringLiteral("ShadowedSun"), engine::FacetLight::Directional, QColor(Pal::PEARL), 1.05f,
                           (fwd * 0.6f - right * 0.65f - up * 1.0f).normalized()};
    sun.shadows = true;
    sun.extra["shadowBias"] = 0.1;
    sun.extra["shadowMapQuality"] = quality() == QLatin1String("high") ? 3 : 2;
    engine::FacetLight fill{QStringLiteral("SkyFill"), engine::FacetLight::Directional, QColor(Pal::AZURE), 0.12f,
                            (fwd * 1.0f + right * 0.8f).normalized()};
    renderer_->set_lights({sun, fill});

    for (int i = 0; i < 3; ++i) {
        engine::FacetSceneRef s = prepared(ShipView3D::hull_path("humans", i));
        const double len = traffic_length(i);
        // A ship without a scene or a known length is left out; the others still fly.
        if (!s || !s->root || len <= 0) continue;
        std::unique_ptr<FacetNode> hull = s->root->clone();
        const FacetBox hb = ShipView3D::_local_box(*hull);
        if (hb.size().z() <= 0) continue;
        ShipView3D::_keep_own(*hull);
        auto turn = std::make_unique<FacetNode>();
        turn->name = QStringLiteral("Turn");
        // Scales by length along Z: a hull 4 units long that should be 120 metres gets 30. The
        // calls below take effect in reverse order, so the hull is centred, scaled and then
        // turned.
        const float k = float(len / hb.size().z());
        turn->local.rotate(180, 0, 1, 0);
        turn->local.scale(k);
        turn->local.translate(-hb.centre());
        turn->add(std::move(hull));
        // animate() overwrites the carrier's transform on every step, so the fixed turn and scale
        // need a node of their own beneath it. The rocks' pivots follow the same pattern.
        auto carrier = std::make_unique<FacetNode>();
        carrier->name = QStringLiteral("Traffic%1").arg(i);
        carrier->add(std::move(turn));
        traffic_.push_back({world_->add(std::move(carrier)), i, len, TRAFFIC_M[i]});
    }
    if (engine::FacetSceneRef r = prepared(rock_path()); r && r->root) {
        for (int i = 0; i < 3; ++i) {
            // All three rocks are clones of one model, scaled so that the wider horizontal side is
            // ROCK_SPAN_M. Their index gives them different paths and angles.
            std::unique_ptr<FacetNode> rock = r->root->clone();
            StationSurface::apply(*rock);
            const FacetBox rb = ShipView3D::_local_box(*rock);
            const float k = float(ROCK_SPAN_M / std::max(0.001f, std::max(rb.size().x(), rb.size().z())));
            auto inner = std::make_unique<FacetNode>();
            inner->name = QStringLiteral("RockModel");
            inner->local.scale(k);
            inner->local.translate(-rb.centre());
            inner->add(std::move(rock));
            auto pivot = std::make_unique<FacetNode>();
            pivot->name = QStringLiteral("Rock%1").arg(i);
            pivot->add(std::move(inner));
            rocks_.push_back({world_->add(std::move(pivot)), i, ROCK_M[i]});
        }
    }
    // Set before the calls below: resize_target asks for a picture only when ready_ is set, and
    // update_motion starts the ticks only then.
    building_ = false;
    ready_ = true;
    renderer_->structure_changed();
    resize_target();
    animate(0);
    update_motion();
}

// Sets the picture size and the camera together, since the framing depends on the widget's shape.
// It does nothing until stage one has made the world and renderer.
void StationWindow3D::resize_target()
{
    if (!world_ || !renderer_) return;
    const bool high = quality() == QLatin1String("high");
    const double scale = (window() ? devicePixelRatioF() : 1.0) * (high ? 1.5 : 1.0);
    double w = width() * scale, h = height() * scale;
    const double cap = high ? 8000000.0 : 2500000.0;
    // Limits the pixel count but keeps the proportions. A 4000 by 3000 target at high is 12
    // million against 8, so k is about 0.816 and the result is 3266 by 2449.
    if (w * h > cap) {
        const double k = std::sqrt(cap / (w * h));
        w *= k;
        h *= k;
    }
    renderer_->set_target_size(QSize(std::max(2, int(std::lround(w))), std::max(2, int(std::lround(h)))));
    // Framing.
    QVector3D out(1, 0, 0);
    if (station_)
        if (FacetNode* dock = station_->find(QStringLiteral("dock_0"))) {
            // The camera looks at the side that dock_0 faces: its +Z axis in the station's
            // coordinates, flattened to the horizontal. Without a dock, or with one facing
            // straight up or down, it stays at +X.
            QVector3D z = ShipView3D::_to_root(dock, station_).mapVector(QVector3D(0, 0, 1));
            z.setY(0);
            if (z.length() > 0.01f) out = z.normalized();
        }
    const double across = std::max(bounds_m_.size().x(), bounds_m_.size().z());
    // Half the height the station takes up when seen from above at an angle: its own height
    // shortened by the cosine, plus its depth tilted into view by the sine. VIEW_ELEVATION is in
    // radians, VIEW_FOV in degrees.
    const double half_h = 0.5 * (bounds_m_.size().y() * std::cos(VIEW_ELEVATION) + across * std::sin(VIEW_ELEVATION));
    const double t = std::tan(VIEW_FOV / 2 * PI / 180);
    // 3.6 stands in until the widget has a real height.
    const double aspect = height() <= 1 ? 3.6 : double(width()) / height();
    // Takes the farther of the distances that fit the height and the width, then adds half the
    // width because the near side is closer than the centre. With half_h 200, across 1000, t 0.25,
    // aspect 3.6 and a fill of 0.8, these are 1000 and about 694, so d is 1500.
    const double d = std::max(half_h / (t * VIEW_FILL), 0.5 * across / (t * aspect * VIEW_FILL)) + 0.5 * across;
    const QVector3D c = bounds_m_.centre();
    camera_.position = c + (out * float(std::cos(VIEW_ELEVATION)) + QVector3D(0, 1, 0) * float(std::sin(VIEW_ELEVATION))) * float(d);
    camera_.target = c;
    camera_.fov_deg = float(VIEW_FOV);
    const float diag = bounds_m_.size().length();
    // Nearer than the station's front, so the nearest passing ship is not cut away.
    camera_.near_plane = std::max(1.0f, std::min(float(d) - diag, float(TRAFFIC_M[0]) * 0.5f));
    camera_.far_plane = float(d) + diag + 8000;
    renderer_->set_camera(camera_);
    // Redraws at the new size or framing. Otherwise update_motion asks for the first picture once
    // the scene is ready and visible.
    if (ready_ && visible_in_tree()) {
        renderer_->set_mode(engine::FacetRenderer::Once);
        renderer_->request_picture();
        ++pictures_;
    }
}

// Places ships and rocks relative to the camera for time t in seconds. Positions depend only on t
// and the camera, so any moment can be drawn without stepping through the ones before it.
void StationWindow3D::animate(double t)
{
    if (!world_) return;
    const QVector3D fwd = (camera_.target - camera_.position).normalized();
    const QVector3D right = QVector3D::crossProduct(fwd, QVector3D(0, 1, 0)).normalized();
    const QVector3D up = QVector3D::crossProduct(right, fwd);
    for (Traffic& s : traffic_) {
        const double phase = traffic_phase(s.index, t);
        s.visible = phase < TRAFFIC_CROSS_S;
        s.node->visible = s.visible;
        // Runs from minus half the sweep to plus half over one crossing, with zero at the middle
        // of the view. The sweep grows with distance, so every ship crosses the same angle.
        double across = (phase / TRAFFIC_CROSS_S - 0.5) * TRAFFIC_SWEEP * s.distance_m;
        // Ship 1 flies the other way, and its heading below is turned to match.
        if (s.index == 1) across = -across;
        const QVector3D pos = camera_.position + fwd * float(s.distance_m) + right * float(across) +
                              up * float(s.distance_m * (0.04 + 0.025 * s.index));
        const QVector3D way = s.index == 1 ? -right : right;
        QMatrix4x4 m = translate(pos);
        // The carrier's +Z (the hull's nose after the half turn is -Z) faces the way of travel.
        m.rotate(QQuaternion::fromDirection(-way, QVector3D(0, 1, 0)));
        s.node->local = m;
    }
    for (Rock& r : rocks_) {
        // Moves sideways and wraps between -0.7 and 0.7 of the distance. Rock 0 at 1000 metres
        // starts at -700 and, at 1.5 metres a second, reaches -550 after 100 seconds.
        const double drift = std::fmod(t * (1.5 + 0.3 * r.index) + 1200.0 * r.index, 1.4 * r.distance_m) - 0.7 * r.distance_m;
        const QVector3D pos = camera_.position + fwd * float(r.distance_m) + right * float(drift) -
                              up * float(r.distance_m * (0.1 + 0.045 * r.index));
        QMatrix4x4 m = translate(pos);
        m.rotate(float(0.1 * 180 / PI), 1, 0, 0);
        // The index is added as an angle in radians, so the rocks don't turn in step.
        m.rotate(float((r.index + ROCK_SPIN * t) * 180 / PI), 0, 1, 0);
        m.rotate(float(0.2 * 180 / PI), 0, 0, 1);
        r.node->local = m;
    }
    if (renderer_) renderer_->transforms_changed();
}

// As of the last animate() call; a ship that was not built counts as not visible.
bool StationWindow3D::ship_visible(int i) const
{
    for (const Traffic& s : traffic_)
        if (s.index == i) return s.visible;
    return false;
}

QVector3D StationWindow3D::ship_position(int i) const
{
    // The fourth column of the transform is the position, which is kept up to date while the ship
    // is hidden too.
    for (const Traffic& s : traffic_)
        if (s.index == i) return s.node->local.column(3).toVector3D();
    return {};
}

// Brings build, ticks and surface in line with what is visible now. It is called after every sync,
// show and hide, and at the end of the build.
void StationWindow3D::update_motion()
{
    // Resumes a build stage that paused while the widget was hidden.
    Q_EMIT assembly_wake();
    if (isVisible() && queued_) {
        QPointer<StationWindow3D> self(this);
        engine::FrameLoop::instance().defer([self] {
            if (self) self->start_build();
        });
    }
    const bool run = visible_in_tree() && ready_ && !Kit::_still_ui();
    if (run != running_) {
        running_ = run;
        // Disconnecting on either change means there is never more than one tick connection.
        disconnect(tick_);
        if (run) tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &StationWindow3D::advance);
    }
    if (renderer_) {
        if (!visible_in_tree() || !ready_) {
            // While hidden or unfinished the surface is given up, and with surface_ null
            // paintEvent falls back to the flat picture.
            renderer_->set_mode(engine::FacetRenderer::Never);
            renderer_->release_surface();
            surface_ = nullptr;
        } else {
            if (!surface_) {
                // May give null, in which case the flat picture is kept and the next call tries
                // again.
                surface_ = renderer_->surface(this);
                if (surface_) {
                    surface_->setGeometry(rect());
                    surface_->setAttribute(Qt::WA_TransparentForMouseEvents);
                    surface_->show();
                }
            }
            // With a still interface the scene is posed once at time zero; otherwise it goes on
            // from where it stopped.
            animate(Kit::_still_ui() ? 0.0 : time_);
            drawn_ = time_;
            renderer_->set_mode(engine::FacetRenderer::Once);
            renderer_->request_picture();
            ++pictures_;
        }
    }
    update();
}

void StationWindow3D::advance(double dt)
{
    // The interface became still during a run: the ticks stop, and update_motion draws the resting
    // pose.
    if (Kit::_still_ui()) {
        running_ = false;
        disconnect(tick_);
        update_motion();
        return;
    }
    time_ += dt;
    // Reset only when a picture is drawn. Once the step has passed, each further tick checks the
    // motion again until it is large enough to show.
    clock_ += dt;
    const double step = quality() == QLatin1String("high") ? 1.0 / 60.0 : 1.0 / 30.0;
    if (clock_ < step) return;
    // Everything in the window moves slowly: a new picture once something would have moved a
    // visible step, or a passing ship comes or goes.
    if (motion_px(time_ - drawn_) < STEP_PX && traffic_shown(time_) == traffic_shown(drawn_)) return;
    clock_ = 0;
    drawn_ = time_;
    animate(time_);
    if (renderer_) renderer_->request_picture();
    ++pictures_;
}

// Each ship repeats every 90 seconds with its own offset. At time 0 ships 0, 1 and 2 are at phases
// 16, 35 and 54; ship 0 begins its next crossing at 74 seconds.
double StationWindow3D::traffic_phase(int index, double t) { return std::fmod(t + 19.0 * index + 16.0, 90.0); }

// One bit for each ship in view, so ships 0 and 2 give 1 + 4 = 5. advance() compares two such
// masks to notice a ship coming or going.
int StationWindow3D::traffic_shown(double t) const
{
    int bits = 0;
    for (const Traffic& s : traffic_)
        if (traffic_phase(s.index, t) < TRAFFIC_CROSS_S) bits |= 1 << s.index;
    return bits;
}

// Estimates how far the fastest thing in view has moved on screen in the elapsed seconds, from its
// angular speed. It should follow the speeds in animate(), or pictures will come too rarely or too
// often.
double StationWindow3D::motion_px(double elapsed) const
{
    // Screen pixels per radian across the view's middle.
    const double k = std::max(1, height()) / (2 * std::tan(VIEW_FOV / 2 * PI / 180));
    double rate = 0;  // radians a second, the fastest thing in view
    // The distance cancels out for ships, since their sweep is proportional to it.
    if (traffic_shown(drawn_)) rate = TRAFFIC_SWEEP / TRAFFIC_CROSS_S;
    for (const Rock& r : rocks_)
        rate = std::max(rate, ((1.5 + 0.3 * r.index) + ROCK_SPIN * ROCK_SPAN_M / 2) / r.distance_m);
    return k * rate * std::abs(elapsed);
}

void StationWindow3D::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A sync made while the window was hidden chose the flat picture, so the choice is made again
    // with the last data.
    if (synced_) sync(snap_, ship_);
    else update_motion();
}

void StationWindow3D::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Stops the ticks and gives up the surface. The built world stays, so showing the same station
    // again needs no rebuild if the signature hasn't changed.
    update_motion();
}

void StationWindow3D::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (surface_) surface_->setGeometry(rect());
    resize_target();
}

QImage StationWindow3D::still_art() const
{
    return key_ == QLatin1String("structure_berth") ? Art::structure(QStringLiteral("berth")) : Art::station();
}

void StationWindow3D::paintEvent(QPaintEvent*)
{
    // The 3D surface fills the widget, so nothing is painted beneath it.
    if (ready_ && surface_) return;
    const QImage art = still_art();
    if (art.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A centred square of 92 percent of the shorter side: a 1000 by 300 widget gets 276, drawn at
    // (362, 12).
    const double side = 0.92 * std::min(width(), height());
    p.drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), art);
}
