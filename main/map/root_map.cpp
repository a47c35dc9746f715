#include "main/map/root_map.h"

#include "engine/paths.h"
#include "engine/picture.h"
#include "kit/palette.h"
#include "main/root.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

RootMap::RootMap(Root& root)
    : root_(root), view_(std::make_unique<MapView>(&root, static_cast<MapView::Drawer&>(*this))) {}

RootMap::~RootMap() = default;

// ---------------------------------------------------------------- drawing

QColor RootMap::clear_colour() const {
    return state.clear_colour.isValid() ? state.clear_colour : QColor(Pal::VOID);
}

void RootMap::draw(QPainter& painter) {
    if (state.map_back) root_.hooks.map_draw->draw_back(painter);
    root_.hooks.map_draw->draw_map(painter);
}

// ---------------------------------------------------------------- pictures and camera

void RootMap::_load_ship() { state.ship_tex = engine::load_picture(QStringLiteral("assets/ship_patrol.png")); }

void RootMap::_load_station() { state.station_tex = engine::load_picture(QStringLiteral("assets/station_haven.png")); }

int RootMap::_box_side() const {
    const engine::Dict& snap = root_.snap;
    qint64 side = snap.get_int(QStringLiteral("size"), 15);
    const engine::Array box = snap.get_dict(QStringLiteral("layout")).get_array(QStringLiteral("box"));
    if (box.size() >= 3) side = std::max(side, box.at(2).to_int(0));
    return int(std::clamp<qint64>(side, 1, HexGrid::BOX_MAX));
}

double RootMap::_box_fit_zoom() const {
    const int side = _box_side();
    const QRectF box = state.hex ? state.hex->bounds_rect({1, 1}, {side, side})
                                 : HexGrid().bounds_rect({1, 1}, {side, side});
    const QRectF view = root_.view_rect();
    const double zx = view.width() / std::max(box.width(), 1.0);
    const double zy = view.height() / std::max(box.height(), 1.0);
    return std::min(zx, zy) * 0.86;
}

double RootMap::_phone_tap_zoom() const {
    const double face = std::sqrt(3.0) * HexGrid::HEX_R * HexGrid::FACE_INSET;
    return std::clamp(Root::TAP_PX / face, Root::ZOOM_MIN, Root::ZOOM_MAX);
}

double RootMap::_phone_zoom_to(double z, bool to_phone) {
    if (to_phone) {
        const double near =
            std::clamp(std::max(z * Root::PHONE_MAP_ZOOM, _phone_tap_zoom()), Root::ZOOM_MIN, Root::ZOOM_MAX);
        state.camera_phone_mult = near / std::max(z, 0.0001);
        return near;
    }
    return std::clamp(z / std::max(state.camera_phone_mult, 0.0001), Root::ZOOM_MIN, Root::ZOOM_MAX);
}

void RootMap::_build_camera() {
    if (!state.hex) state.hex = std::make_unique<HexGrid>();
    if (!state.camera) state.camera = new MapCamera(&root_);
    const int side = _box_side();
    const int mid = (side + 1) / 2;
    state.camera->position = state.hex->center({mid, mid}) + QPointF(0.0, 24.0);
    double z = _box_fit_zoom();
    state.camera_phone = root_.hooks.kit->phone();
    if (state.camera_phone) z = _phone_zoom_to(z, true);
    state.camera->zoom = QPointF(z, z);
    _build_stars();
    if (!state.map_back) {
        state.map_back = new MapBackdrop(&root_);
        root_.hooks.map_draw->mount_stars();
    }
}

void RootMap::_build_stars() {
    if (!state.hex) state.hex = std::make_unique<HexGrid>();
    std::mt19937 rng(Root::STAR_SEED);
    const QRectF area =
        state.hex->bounds().adjusted(-Root::STAR_MARGIN, -Root::STAR_MARGIN, Root::STAR_MARGIN, Root::STAR_MARGIN);
    std::uniform_real_distribution<double> ux(area.left(), area.right());
    std::uniform_real_distribution<double> uy(area.top(), area.bottom());
    std::uniform_int_distribution<int> tier_of(0, 9);
    std::uniform_real_distribution<double> phase_of(0.0, 2.0 * M_PI);
    std::uniform_real_distribution<double> rate_of(0.6, 2.2);
    state.star_field.clear();
    state.stars.clear();
    state.nebula.clear();
    state.star_field.reserve(Root::STAR_COUNT);
    state.stars.reserve(Root::STAR_COUNT);
    for (int i = 0; i < Root::STAR_COUNT; ++i) {
        const double x = ux(rng);
        const double y = uy(rng);
        const int tier = tier_of(rng);
        const double phase = phase_of(rng);
        const double rate = rate_of(rng);
        double radius = 0.7, bright = 0.25;
        if (tier == 9) {
            radius = 1.7;
            bright = 0.8;
        } else if (tier >= 6) {
            radius = 1.1;
            bright = 0.45;
        }
        state.star_field.append(MapState::Star{QPointF(x, y), radius, phase, rate, bright});
        state.stars.append(QPointF(x, y));
    }
    std::uniform_real_distribution<double> blob_r(160.0, 340.0);
    std::uniform_int_distribution<int> kind_of(0, 1);
    for (int i = 0; i < Root::NEBULA_COUNT; ++i) {
        const double x = ux(rng);
        const double y = uy(rng);
        const double radius = blob_r(rng);
        const int kind = kind_of(rng);
        state.nebula.append(MapState::Nebula{QPointF(x, y), radius, kind});
    }
}
