/*
 * Shows one ship as a 3D model that can be turned by dragging, and asks for continuous drawing
 * only while something moves. Showing a ship loads its hull by path, mounts modules at the hull's
 * named points and centres the bounds; reframing then derives camera, lights and turn from the
 * pose. While the view is shown, frame ticks advance the scan and then one motion: drag,
 * turntable, easing back to rest or slow drift. The renderer reads the nodes owned here, so it is
 * told of each change of structure and let go of the world before the nodes are destroyed. The
 * on/off switch and the replaceable makers are shared by all views.
 */
#include "facet/ship_view_3d.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "facet/ship_hologram.h"
#include "kit/facet_quick.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using engine::Dict;
using engine::FacetBox;
using engine::FacetNode;
using engine::Var;

namespace {

constexpr float PI = 3.14159265f;

int& switch_state()
{
    // -1 means not read yet, 0 off, 1 on.
    static int s = -1;
    return s;
}
int& epoch_value()
{
    static int e = 0;
    return e;
}
// Starts with a maker that gives null when the renderer kind is "none"; the constructor then takes
// a recording renderer instead.
ShipView3D::RendererMaker& renderer_maker()
{
    static ShipView3D::RendererMaker m = []() -> std::unique_ptr<engine::FacetRenderer> {
        if (FacetQuick::renderer_kind() == QLatin1String("none")) return nullptr;
        return std::make_unique<FacetQuick>();
    };
    return m;
}
// Once true, has_renderer judges by the installed maker and no longer by the renderer kind.
bool& maker_set()
{
    static bool set = false;
    return set;
}

// Brings an angle into the range from -PI up to, not including, PI: 3.5 becomes about -2.78.
// Differences of two yaws pass through here too, so a turn takes the short way round.
float wrap(float a)
{
    while (a >= PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

QMatrix4x4 yaw_matrix(float yaw)
{
    QMatrix4x4 m;
    // The pose is kept in radians, while rotate takes degrees.
    m.rotate(yaw * 180.0f / PI, 0, 1, 0);
    return m;
}

const engine::Setting<bool> SHIP_3D{"settings", "ship_3d", true};

}  // namespace

// ---- the switch ----

bool ShipView3D::default_on() { return !Platform::is_phone(); }

bool ShipView3D::enabled()
{
    // The first such argument wins over the setting and over set_enabled, and any value but "off"
    // means on.
    for (const QString& a : Platform::user_args())
        if (a.startsWith(QLatin1String("--ship-3d="))) return a.mid(10) != QLatin1String("off");
    // The setting is read once and then cached; later changes reach this state through
    // set_enabled.
    if (switch_state() < 0) {
        const Var v = engine::settings().value(QStringLiteral("settings"), QStringLiteral("ship_3d"), Var(default_on()));
        switch_state() = v.to_bool(default_on()) ? 1 : 0;
    }
    return switch_state() == 1;
}

void ShipView3D::set_enabled(bool on)
{
    const int now = on ? 1 : 0;
    // The epoch moves only on a real change, so callers can compare it to learn whether to
    // rebuild. While the state is still unread, either value counts as a change. The stored
    // setting is not written here.
    if (switch_state() != now) {
        switch_state() = now;
        ++epoch_value();
    }
}

ShipView3D::Maker& ShipView3D::maker()
{
    static Maker m;
    return m;
}

void ShipView3D::install(Maker m) { maker() = std::move(m); }
void ShipView3D::uninstall() { maker() = Maker(); }

// An installed hook goes first; an empty one falls back to the built-in answer, as in available
// and make.
int ShipView3D::epoch() { return maker().epoch ? maker().epoch() : epoch_value(); }

void ShipView3D::set_renderer_maker(RendererMaker m)
{
    renderer_maker() = std::move(m);
    maker_set() = true;
}

bool ShipView3D::has_renderer()
{
    // An empty maker that was installed on purpose means there is no renderer.
    if (maker_set()) return bool(renderer_maker());
    return FacetQuick::renderer_kind() != QLatin1String("none");
}

bool ShipView3D::available(const Dict& ship)
{
    // The hook replaces all the checks below except the one for an empty ship.
    if (maker().available) return !ship.empty() && maker().available(ship);
    if (!enabled() || ship.empty() || !has_renderer()) return false;
    const QString titan = titan_faction(ship);
    // A titan needs its own model file, on top of the hull check that applies to other ships as
    // well.
    if (!titan.isEmpty() && !_model_exists(ship_path(ship))) return false;
    return has_hull(faction_of(ship), int(ship.get_int("class_id")));
}

ShipView3D* ShipView3D::make(QWidget* parent)
{
    if (maker().make) return maker().make(parent);
    return new ShipView3D(parent);
}

// ---- one view ----

ShipView3D::ShipView3D(QWidget* parent) : QWidget(parent)
{
    if (renderer_maker()) renderer_ = renderer_maker()();
    // From here on renderer_ is set, so the methods below call it without a test.
    if (!renderer_) renderer_ = std::make_unique<engine::RecordingRenderer>();
    holo_ = std::make_unique<ShipHologram>(Pal::new_look());
    world_ = std::make_unique<FacetNode>();
    world_->name = QStringLiteral("World");
    // The pivot carries the turn and the hull below it the centring shift, so setting one does not
    // overwrite the other.
    auto pivot = std::make_unique<FacetNode>();
    pivot->name = QStringLiteral("Pivot");
    pivot_ = world_->add(std::move(pivot));
    renderer_->set_world(world_.get());

    engine::FacetEnvironment env;
    env.transparent = true;
    env.ambient = Pal::INK_300;
    env.ambient_energy = holo_->on() ? AMBIENT_ENERGY : PLAIN_AMBIENT;
    env.tone = QStringLiteral("filmic");
    env.msaa = 4;
    renderer_->set_environment(env);
    renderer_->set_mode(engine::FacetRenderer::Always);

    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::SizeAllCursor);
    setToolTip(Kit::tip(QStringLiteral("Ship"), QStringLiteral("drag to turn it.")));
    setMouseTracking(false);
}

ShipView3D::~ShipView3D()
{
    // Ticks stop first, then the renderer lets go of its surface and the world. The nodes are
    // members and still exist at this point, so the renderer is not left with a dangling pointer.
    disconnect(tick_);
    if (renderer_) {
        renderer_->release_surface();
        renderer_->set_world(nullptr);
    }
}

void ShipView3D::clear_hull()
{
    holo_->forget();
    if (hull_) pivot_->take(hull_);
    hull_ = nullptr;
    // Emptying both keys makes the next show_ship load and mount again, even for the same ship.
    path_.clear();
    fit_key_.clear();
    mounted = Dict();
    renderer_->structure_changed();
}

// Works with two keys: the path decides whether the hull is loaded anew, the fit key whether the
// modules are mounted anew. A call with an unchanged ship only refreshes the drawing mode. False
// means the ship cannot be shown, and an earlier hull is then gone.
bool ShipView3D::show_ship(const Dict& ship)
{
    const QString faction = faction_of(ship);
    const QString path = ship_path(ship);
    const bool titan = !titan_faction(ship).isEmpty();
    if (ship.empty() || (titan && !_model_exists(path)) || !_scene(path)) {
        if (hull_ || !path_.isEmpty()) clear_hull();
        return false;
    }
    if (path != path_) {
        clear_hull();
        std::unique_ptr<FacetNode> inst = facet_instance(path);
        // clear_hull left path_ empty, so the next call tries to load again.
        if (!inst) return false;
        _strip_fit(*inst);
        holo_->paint(*inst);
        hull_ = pivot_->add(std::move(inst));
        path_ = path;
        // Comes before reframe and set_heights, which both use the radius found here.
        take_bounds();
        // An empty key equals no key built below, since those contain a bar, so a new hull gets
        // its modules in the same call.
        fit_key_.clear();
        reframe();
        holo_->set_heights(_local_box(*hull_).size().y(), radius_, true);
        renderer_->structure_changed();
    }
    const Dict places = assign(ship);
    // The faction belongs in the key because module paths depend on it. Changes in item fields not
    // listed below do not cause a remount.
    QString key = faction + QLatin1Char('|') + engine::json::write_text(Var(ship.get_dict("slots")));
    for (const QString& point : places.keys()) {
        const Var& it = places.value(point);
        key += QLatin1Char('|') + point;
        for (const char* f : {"id", "slot", "faction", "family", "variant", "cycle_profile", "unique"})
            key += QLatin1Char(':') + it.get(QString::fromLatin1(f)).to_text();
    }
    if (key != fit_key_) {
        fit_key_ = key;
        mount_fit(ship, faction);
    }
    update_mode();
    return true;
}

void ShipView3D::mount_fit(const Dict& ship, const QString& faction)
{
    mounted = Dict();
    const Dict slots = ship.get_dict("slots");
    const Dict places = assign(ship);
    // Points are collected before mounting, because mounting changes the children of the very tree
    // being walked.
    std::vector<FacetNode*> points;
    hull_->walk([&](FacetNode& n) {
        if (n.name.startsWith(QLatin1String("hp_"))) points.push_back(&n);
    });
    for (FacetNode* hp : points) {
        hp->clear_children();
        hp->visible = has_well(hp->name, slots);
        // A visible point without "fit" data gets no module and no entry in mounted.
        if (!hp->visible || !hp->meta.contains(QStringLiteral("fit"))) continue;
        const Var item = places.value(hp->name);
        const QString path = item.is_dict() ? module_path(item.dict(), faction) : QString();
        // A point with no item, or an item with no model, is recorded as "cap" and stays without a
        // module.
        const QString kind = path.isEmpty() ? QStringLiteral("cap") : item.get_text("slot");
        mounted.insert(hp->name, kind);
        if (path.isEmpty()) continue;
        // A point can hold a second placement under "twin". Each pass loads its own instance, as
        // one node cannot stand in two places.
        for (const char* pass : {"fit", "twin"}) {
            const QVariantMap fit = hp->meta.value(QString::fromLatin1(pass)).toMap();
            if (fit.isEmpty()) continue;
            std::unique_ptr<FacetNode> mod = _instance(path);
            if (!mod) break;
            mod->name = QLatin1String(pass) == QLatin1String("twin") ? QStringLiteral("mod_%1_twin").arg(kind)
                                                                      : QStringLiteral("mod_") + kind;
            FacetBox slot_box;
            slot_box.add(fit.value("lo").value<QVector3D>());
            slot_box.add(fit.value("hi").value<QVector3D>());
            const float k = fit_scale(_local_box(*mod), slot_box);
            QMatrix4x4 m = fit.value("transform").value<QMatrix4x4>();
            // The scale is multiplied in on the right, so the module is sized first and then moved
            // into its slot by the placement.
            m.scale(k);
            mod->local = m * mod->local;
            _keep_own(*mod);
            holo_->paint(*mod);
            hp->add(std::move(mod));
        }
    }
    // Runs after the mounting, so copies that old and new modules share are reused and only those
    // no longer on the hull are dropped.
    holo_->prune(*hull_);
    take_bounds();
    reframe();
    // A change of modules updates the heights but does not replay the scan.
    holo_->set_heights(_local_box(*hull_).size().y(), radius_, false);
    renderer_->structure_changed();
}

void ShipView3D::take_bounds()
{
    if (!hull_) return;
    // Centre the bounds (in the hull's own space, through its placement) on the origin.
    hull_->local.setToIdentity();
    FacetBox b = _local_box(*hull_);
    QMatrix4x4 m;
    m.translate(-b.centre());
    hull_->local = m;
    b = _local_box(*hull_).mapped(m);
    // Half the diagonal, so the sphere holds the box at any turn, plus room for modules.
    radius_ = std::max(1.0f, b.size().length() / 2 + MODULE_RISE);
    FacetBox frame = b;
    // Only the top is raised, so the framing leaves headroom above the hull but none below.
    frame.hi.setY(frame.hi.y() + MODULE_RISE);
    corners_ = frame.corners();
}

// ---- framing ----

float ShipView3D::fit_distance(float yaw, float pitch, const QPointF& at, const QSizeF& size) const
{
    const float w = float(size.width()), h = float(size.height());
    // Pixels per unit at distance 1: with a 90 degree FOV a height of 400 gives 200.
    const float k = h / (2 * std::tan(FOV / 2 * PI / 180));
    const float hx = w / 2 / FIT_MARGIN, hy = h / 2 / FIT_MARGIN;
    const float ox = float(at.x()) - w / 2, oy = float(at.y()) - h / 2;
    const QVector3D up(0, std::cos(pitch), -std::sin(pitch));
    const QVector3D back(0, std::sin(pitch), std::cos(pitch));
    // Starts at the radius, so the camera does not come nearer than that, whatever the corners ask
    // for.
    float need = radius_;
    const QMatrix4x4 turn = yaw_matrix(yaw);
    for (const QVector3D& c : corners_) {
        const QVector3D q = turn.map(c);
        const float depth = QVector3D::dotProduct(q, back);
        // Keeps each corner at least half a unit in front of the camera.
        need = std::max(need, depth + 0.5f);
        for (float s : {-1.0f, 1.0f}) {
            // Solves for the distance at which the corner just touches this side. With hx 200, no
            // offset, k 400, depth 1 and x 2 the need is (200 + 800) / 200 = 5, and indeed 400 * 2
            // / (5 - 1) = 200. A side within a pixel of the focus, or beyond it, is skipped, as
            // the divisor would near zero or turn negative.
            if (hx - s * ox > 1) need = std::max(need, (hx * depth + s * q.x() * k) / (hx - s * ox));
            const float qu = QVector3D::dotProduct(q, up);
            // The offset's sign is opposite to the line above, because screen y runs down while
            // the up axis runs up.
            if (hy + s * oy > 1) need = std::max(need, (hy * depth + s * qu * k) / (hy + s * oy));
        }
    }
    return need;
}

void ShipView3D::reframe()
{
    if (!hull_ || width() < 4 || height() < 4) return;
    const QSizeF size(width(), height());
    // A negative x in the focus means the middle of the view.
    const QPointF at = focus_.x() < 0 ? QPointF(width() / 2.0, height() / 2.0) : focus_;
    // Takes the largest distance over the current pose and those ahead: twelve yaws 30 degrees
    // apart on the turntable, otherwise nine poses spanning the drift. The ship therefore keeps
    // its size while it turns or drifts, and a drag to a wider pose moves the camera back.
    float d = fit_distance(yaw_, pitch_, at, size);
    if (turntable) {
        for (int i = 0; i < 12; ++i) d = std::max(d, fit_distance(2 * PI * float(i) / 12, TURNTABLE_PITCH, at, size));
    } else {
        for (float dy : {-DRIFT_YAW, 0.0f, DRIFT_YAW})
            for (float dp : {-DRIFT_PITCH, 0.0f, DRIFT_PITCH})
                d = std::max(d, fit_distance(REST_YAW + dy, REST_PITCH + dp, at, size));
    }
    const QVector3D base = QVector3D(0, std::sin(pitch_), std::cos(pitch_)) * d;
    const float p = 2 * std::tan(FOV / 2 * PI / 180) / float(height());
    // Camera and target are shifted alike, so the view direction stays and only the picture moves.
    // A focus right of the middle gives a negative shift: the camera goes left and the ship
    // appears further right.
    const float hoff = -(float(at.x()) - float(width()) / 2) * p * d;
    const float voff = (float(at.y()) - float(height()) / 2) * p * d;
    const QVector3D fwd = (-base).normalized();
    const QVector3D right = QVector3D::crossProduct(fwd, QVector3D(0, 1, 0)).normalized();
    const QVector3D up = QVector3D::crossProduct(right, fwd).normalized();
    const QVector3D off = right * hoff + up * voff;
    camera_.position = base + off;
    camera_.target = off;
    camera_.up = QVector3D(0, 1, 0);
    camera_.fov_deg = FOV;
    // The planes hug the ship by one and a half radii on either side; the floor keeps the near
    // plane positive when the camera is close.
    camera_.near_plane = std::max(0.05f, d - 1.5f * radius_);
    camera_.far_plane = d + 1.5f * radius_;
    camera_.shift = QPointF(hoff, voff);
    renderer_->set_camera(camera_);
    // Yaw turns the ship while pitch moves the camera, so the lights stay in place as the ship
    // turns.
    pivot_->local = yaw_matrix(yaw_);

    std::vector<engine::FacetLight> lights;
    // Turns the forward axis by pitch and yaw in degrees. A negative first angle shines downwards:
    // -32 gives a y of about -0.53.
    auto dir = [](float x, float y, float z) {
        QMatrix4x4 m;
        m.rotate(y, 0, 1, 0);
        m.rotate(x, 1, 0, 0);
        m.rotate(z, 0, 0, 1);
        return m.mapVector(QVector3D(0, 0, -1)).normalized();
    };
    const bool holo = holo_->on();
    lights.push_back({QStringLiteral("Key"), engine::FacetLight::Directional, QColor(Pal::PEARL),
                      holo ? KEY_ENERGY : PLAIN_KEY, dir(-32, -30, 0)});
    lights.push_back({QStringLiteral("Second"), engine::FacetLight::Directional, QColor(Pal::AZURE), 0.35f, dir(25, 120, 0)});
    lights.push_back({QStringLiteral("Third"), engine::FacetLight::Directional, QColor(Pal::SEA), 0.5f, dir(-15, 170, 0)});
    if (holo) lights.push_back(holo_->projector());
    renderer_->set_lights(lights);
    renderer_->transforms_changed();
    // Comes last, so the single picture asked for while at rest shows the new camera and lights.
    update_mode();
}

void ShipView3D::place(const QPointF& at, const QSizeF& area, const QPointF& focus)
{
    setGeometry(QRect(at.toPoint(), area.toSize()));
    focus_ = focus;
    // setGeometry can already have reframed through resizeEvent, but with the old focus.
    reframe();
}

void ShipView3D::set_focus(const QPointF& at)
{
    focus_ = at;
    reframe();
}

float ShipView3D::eye_elevation() const
{
    const QVector3D v = camera_.position - camera_.target;
    const float flat = std::hypot(v.x(), v.z());
    return std::atan2(camera_.position.y(), std::max(1e-6f, flat));
}

// Takes a point in the pivot's space and gives widget pixels. map divides by w itself, and y is
// flipped because widget rows run down.
QPointF ShipView3D::project(const QVector3D& world) const
{
    QMatrix4x4 view;
    view.lookAt(camera_.position, camera_.target, camera_.up);
    QMatrix4x4 proj;
    proj.perspective(camera_.fov_deg, float(width()) / std::max(1, height()), camera_.near_plane, camera_.far_plane);
    const QVector3D ndc = (proj * view).map(pivot_->local.map(world));
    return QPointF((ndc.x() + 1) / 2 * width(), (1 - ndc.y()) / 2 * height());
}

// ---- motion ----

std::pair<float, float> ShipView3D::rest_pose() const
{
    if (Kit::_still_ui()) return {REST_YAW, REST_PITCH};
    const float t = float(drift_);
    // The pitch swings 1.6 times slower, so the combined path repeats only after eight yaw
    // periods.
    return {REST_YAW + DRIFT_YAW * std::sin(2 * PI * t / DRIFT_PERIOD),
            REST_PITCH + DRIFT_PITCH * std::sin(2 * PI * t / (DRIFT_PERIOD * 1.6f))};
}

// The slow drift does not count as moving; it is shown through single pictures from advance.
bool ShipView3D::moving() const { return hull_ && (dragging_ || easing_ || turntable || holo_->scan() < 1); }

float ShipView3D::pose_px(float yaw, float pitch) const
{
    const float d = (camera_.position - camera_.target).length();
    // Without a usable camera the answer is huge, so the caller draws rather than waits.
    if (d <= 0 || height() < 1) return 1e9f;
    const float per_unit = float(height()) / (2 * std::tan(FOV / 2 * PI / 180)) / d;
    // Estimates how far the rim moves on screen: 50 pixels per unit, a radius of 2 and a turn of
    // 0.01 give 1 pixel.
    return per_unit * radius_ * (std::abs(wrap(yaw - yaw_)) + std::abs(pitch - pitch_));
}

void ShipView3D::update_mode()
{
    always_ = hull_ && moving();
    if (always_) {
        renderer_->set_mode(engine::FacetRenderer::Always);
    } else {
        // At rest the renderer draws once per request, so a change made at rest shows only if this
        // is called after it.
        renderer_->set_mode(engine::FacetRenderer::Once);
        renderer_->request_picture();
    }
}

void ShipView3D::set_pose(float yaw, float pitch)
{
    yaw_ = wrap(yaw);
    pitch_ = std::clamp(pitch, PITCH_MIN, PITCH_MAX);
    dragging_ = false;
    // The pose is a starting point, not a resting place: later ticks ease it back to rest, unless
    // the turntable runs.
    easing_ = true;
    reframe();
}

void ShipView3D::advance(double dt)
{
    if (!hull_) return;
    if (holo_->advance(dt, target_, height())) renderer_->transforms_changed();
    resize_target();
    // The mouse handler moves the pose during a drag, so the automatic motions below must not
    // touch it.
    if (dragging_) {
        renderer_->set_mode(engine::FacetRenderer::Always);
        return;
    }
    if (turntable) {
        yaw_ = wrap(yaw_ + TURN * float(dt));
        pitch_ = TURNTABLE_PITCH;
        reframe();
        return;
    }
    if (Kit::_still_ui()) {
        easing_ = false;
        const auto [ry, rp] = rest_pose();
        // With a still interface the pose jumps to rest. Later ticks only wait for the scan to
        // end, then leave continuous drawing.
        if (yaw_ != ry || pitch_ != rp) {
            yaw_ = ry;
            pitch_ = rp;
            reframe();
        } else if (always_) {
            update_mode();
        }
        return;
    }
    // Drift time runs only here, so it pauses during a drag or on the turntable and goes on from
    // the same place.
    drift_ += dt;
    const auto [ry, rp] = rest_pose();
    if (easing_) {
        // The share of the gap closed depends on elapsed time, not on frame count: EASE times dt
        // of 0.1 closes about 9.5 percent.
        const float step = 1 - std::exp(-EASE * float(dt));
        const float dy = wrap(ry - yaw_);
        yaw_ = wrap(yaw_ + step * dy);
        pitch_ += step * (rp - pitch_);
        // Cleared before reframe, whose update_mode can then already drop to single pictures.
        if (std::abs(wrap(ry - yaw_)) < 0.002f && std::abs(rp - pitch_) < 0.002f) easing_ = false;
        reframe();
        return;
    }
    // The drift is slow: a new picture only once the hull's rim would have moved a visible step.
    if (pose_px(ry, rp) < DRIFT_STEP_PX) {
        // Reached when a scan or an easing has ended: continuous drawing stops although the pose
        // did not change.
        if (always_) update_mode();
        return;
    }
    yaw_ = ry;
    pitch_ = rp;
    reframe();
}

bool ShipView3D::shown_in_tree() const { return isVisible() && window() && window()->isVisible(); }

void ShipView3D::set_running(bool on)
{
    // Disconnecting first keeps a second call with true from advancing twice per tick.
    disconnect(tick_);
    if (on)
        tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double dt) {
            if (isVisible()) advance(dt);
        });
}

void ShipView3D::resize_target()
{
    QSize want(std::max(2, width()), std::max(2, height()));
    if (window()) {
        const double scale = devicePixelRatioF();
        want = QSize(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
    }
    const double px = double(want.width()) * want.height();
    if (px > MAX_PIXELS) {
        // The square root shrinks both sides alike so that the area fits: were the limit one
        // million, 2000 by 2000 would become 1000 by 1000.
        const double k = std::sqrt(MAX_PIXELS / px);
        want = QSize(int(want.width() * k), int(want.height() * k));
    }
    want = want.expandedTo(QSize(2, 2));
    // Only a real change reaches the renderer, since this runs on every advance with a hull.
    if (want != target_) {
        target_ = want;
        renderer_->set_target_size(target_);
    }
}

void ShipView3D::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The surface exists only while the view shows.
    if (QWidget* s = renderer_->surface(this)) {
        surface_ = s;
        s->setGeometry(rect());
        // The surface covers the view, so without this it would take the presses that turn the
        // ship.
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        s->show();
    }
    set_running(true);
    // A hold covers the one show after a reparent.
    if (!hold_scan_on_reparent) holo_->start_scan();
    // Cleared on each show, so a hold is good for one show only.
    hold_scan_on_reparent = false;
    resize_target();
    // Queued until the event loop runs again, after this show has been handled; dropped if the
    // view is destroyed first.
    QMetaObject::invokeMethod(this, [this] { update_mode(); }, Qt::QueuedConnection);
}

void ShipView3D::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    set_running(false);
    renderer_->release_surface();
    // Keeps resizeEvent from touching a surface that was given back.
    surface_ = nullptr;
}

void ShipView3D::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (surface_) surface_->setGeometry(rect());
    // The target takes its new size before reframe asks for a picture, so that picture is drawn at
    // the right size.
    resize_target();
    update();
    reframe();
}

void ShipView3D::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    dragging_ = true;
    easing_ = false;
    last_ = e->position().toPoint();
    // With dragging_ set this switches to continuous drawing at once, without waiting for the
    // first move.
    update_mode();
    e->accept();
}

void ShipView3D::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_) return QWidget::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    const QPoint d = p - last_;
    // Each move is measured from the previous one, so yaw can go round without end while pitch
    // stops at its limits.
    last_ = p;
    yaw_ = wrap(yaw_ + DRAG_YAW * float(d.x()));
    pitch_ = std::clamp(pitch_ + DRAG_PITCH * float(d.y()), PITCH_MIN, PITCH_MAX);
    reframe();
    e->accept();
}

void ShipView3D::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(e);
    dragging_ = false;
    // The turntable sets the pose itself, so only a view without it eases back to rest.
    easing_ = !turntable;
    update_mode();
    e->accept();
}

void ShipView3D::paintEvent(QPaintEvent*)
{
    // The surface child draws the picture; without one there is nothing to draw here.
}
