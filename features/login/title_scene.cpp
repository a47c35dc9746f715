/*
 * Paints an animated backdrop: a plate picture with two drifting star layers, a swaying mark
 * crossed by a light band, a tinted title, corner brackets and labels. A clock counted from
 * start_drift feeds pose(), and tick() compares that pose with the last painted one to repaint
 * only what changed. paintEvent first loads and scales the pictures if the size or device ratio
 * changed, then composes plate and stars into one opaque field and draws the rest over it. Scaled
 * pictures, star pixels, field and turned mark are cached, and a new scaling drops or rebuilds
 * them.
 */
#include "login/title_scene.h"

#include "engine/frame_loop.h"
#include "engine/picture.h"
#include "kit/palette.h"
#include "kit/kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QTransform>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// One square star tile that repeats over the view: its side in pixels, the stars rolled for it,
// its shift at clock zero and its drift in pixels per second of the drift clock.
struct StarLayer {
    int side;
    int count;
    QPointF start;
    QPointF drift;
};
constexpr StarLayer LAYERS[2] = {
    {1288, 518, {37.0, 91.0}, {-2.0, 0.6}},
    {824, 452, {211.0, 143.0}, {-4.5, 1.3}},
};

// A brightness class: its share of the stars, the range its peak is rolled from and the radius of
// its soft spot in pixels. The three shares add up to 1.
struct Grade {
    double chance, from, to, radius;
};
constexpr Grade GRADES[3] = {{0.8, 0.1, 0.2, 0.6}, {0.15, 0.25, 0.4, 0.7}, {0.05, 0.55, 0.75, 0.9}};

// The anchor is in clip coordinates, at the label's mid-height, and marks its left edge or, with
// right set, its right edge; tone is the share of brightness kept. LABELS is indexed by
// TitleScene::Label, so its order must follow that enum.
struct CornerLabel {
    QPointF anchor;
    bool right;
    double tone;
};
constexpr CornerLabel LABELS[4] = {
    {{74.0, 62.0}, false, 0.834},
    {{1846.0, 62.0}, true, 0.821},
    {{74.0, 994.0}, false, 0.8},
    {{1652.0, 994.0}, true, 0.871},
};

// The runs of a label: plain text and stronger text, in order.
struct Run {
    QString text;
    bool strong;
};

// Takes a share off the colour channels and leaves alpha alone: by = 0.2 keeps 80% of the
// brightness. Callers that hold the share to keep pass one minus it.
QColor darken(QColor c, double by) {
    const double f = std::clamp(1.0 - by, 0.0, 1.0);
    return QColor::fromRgbF(float(c.redF() * f), float(c.greenF() * f), float(c.blueF() * f), c.alphaF());
}

QString art_path(const QString& name) { return QStringLiteral("assets/login/") + name; }

std::array<QImage, 2> make_tiles();

// The scene's pictures as read, shared by every scene (the start-up's first frame and the
// login screen's own) until the scenes have scaled them; dropped then, and read again only
// when a view changes its size.
QHash<QString, QImage>& art_read() {
    static QHash<QString, QImage> read;
    return read;
}

QImage load_art(const QString& name) {
    auto it = art_read().constFind(name);
    if (it != art_read().constEnd()) return *it;
    const QImage img = engine::load_picture(art_path(name));
    // Whatever the loader returned is stored, a null picture included, so a failed read is not
    // repeated until the cache is cleared.
    art_read().insert(name, img);
    return img;
}

// How long the pictures as read are kept after a scene last scaled them: a window being
// resized scales them again and again.
constexpr int KEEP_SOURCES_MS = 4000;

// The lit pixels of a star tile (x, y, premultiplied colour), made once per run: a tile is a
// few thousand of them over a mostly clear picture.
struct TileDots {
    int side = 0;
    std::vector<std::array<quint32, 3>> dots;
};
const std::array<TileDots, 2>& tile_dots() {
    static const std::array<TileDots, 2> dots = [] {
        std::array<TileDots, 2> out;
        // The whole images live only inside this lambda; the pixel lists are what stays in memory.
        const std::array<QImage, 2> tiles = make_tiles();
        for (size_t i = 0; i < 2; ++i) {
            const QImage& tile = tiles[i];
            out[i].side = tile.width();
            for (int y = 0; y < tile.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                for (int x = 0; x < tile.width(); ++x)
                    if (line[x]) out[i].dots.push_back({quint32(x), quint32(y), line[x]});
            }
        }
        return out;
    }();
    return dots;
}

// Both tiles from one generator, layer 1 first. A star touches a 5x5 patch only, so the tile
// starts clear in one fill and only the touched pixels are summed and written.
std::array<QImage, 2> make_tiles() {
    // A fixed seed and a plain mapping of the raw 32-bit output give the same sky on each run,
    // while the standard distributions may differ between libraries. The order of the rolls is
    // part of the picture.
    std::mt19937 rng(TitleScene::STAR_SEED);
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (double(rng()) / 4294967296.0); };
    std::array<QImage, 2> out;
    const QColor ink = Pal::INK_100;
    std::unordered_map<quint32, float> grey;
    for (int layer = 0; layer < 2; ++layer) {
        const int side = LAYERS[layer].side;
        grey.clear();
        grey.reserve(size_t(LAYERS[layer].count) * 25u);
        for (int i = 0; i < LAYERS[layer].count; ++i) {
            // The grade is found by taking the shares off the roll in turn: 0.9 is not below 0.8,
            // which leaves 0.1, and 0.15 is above that, so grade 1. The preset grade 2 catches a
            // roll that rounding carries past the last share.
            double u = uniform(0.0, 1.0);
            int grade = 2;
            for (int g = 0; g < 3; ++g) {
                if (GRADES[g].chance > u) {
                    grade = g;
                    break;
                }
                u -= GRADES[g].chance;
            }
            const double peak = uniform(GRADES[grade].from, GRADES[grade].to);
            const double x = uniform(0.0, side);
            const double y = uniform(0.0, side);
            // Skipping before the rolls above would leave the generator at another point and move
            // the stars that follow.
            if (grade == 2) continue;  // drawn all the same, never painted
            const double r = GRADES[grade].radius;
            const int ix = int(std::floor(x)), iy = int(std::floor(y));
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int px = ix + dx, py = iy + dy;
                    // Measured from the pixel's centre to the star's exact place, so a star
                    // between two pixels lights them unevenly.
                    const double ddx = px + 0.5 - x, ddy = py + 0.5 - y;
                    const double add = peak * std::exp(-(ddx * ddx + ddy * ddy) / (2.0 * r * r));
                    // Light that spills over an edge comes in at the opposite one, so the tile
                    // repeats without a seam: on the 824 tile, -1 becomes 823. The side is added
                    // because % keeps the sign of a negative number.
                    const int wx = ((px % side) + side) % side, wy = ((py % side) + side) % side;
                    float& cell = grey[quint32(wy) * quint32(side) + quint32(wx)];
                    cell = float(std::min(1.0, double(cell) + add));
                }
            }
        }
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        for (const auto& [at, cell] : grey) {
            const double v = cell;
            // The pixels are premultiplied, so the ink is scaled by the same v that gives alpha: v
            // = 0.2 gives alpha 51 and a fifth of the ink. No channel can then exceed its alpha.
            const int a = int(std::lround(v * 255.0));
            reinterpret_cast<QRgb*>(img.scanLine(int(at / quint32(side))))[at % quint32(side)] =
                qRgba(int(std::lround(ink.red() * v)), int(std::lround(ink.green() * v)), int(std::lround(ink.blue() * v)), a);
        }
        out[size_t(layer)] = img;
    }
    return out;
}

}  // namespace

TitleScene::TitleScene(QWidget* parent) : QWidget(parent) {
    setObjectName("TitleScene");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background with this set, so paintEvent must cover the whole view or
    // old pixels would show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each scaling restarts this timer, so it fires once, after the size has held still for
    // KEEP_SOURCES_MS.
    release_timer_.setSingleShot(true);
    connect(&release_timer_, &QTimer::timeout, this, &TitleScene::release_sources);
}

// ---------------------------------------------------------------- pure parts

double TitleScene::drift_read(double t) {
    if (t <= 0.0) return 0.0;
    // The speed rises from 0 to 1 over the first two seconds, then the clock runs one second
    // behind real time. Both branches give 1 at t = 2 with the same slope, so the motion has no
    // jerk there.
    return t < 2.0 ? t * t / 4.0 : t - 1.0;
}

// Cubic ease, slow at both ends and clamped outside 0..1: 0.25 gives 0.0625, 0.5 gives 0.5 and
// 0.75 gives 0.9375.
double TitleScene::ease_in_out(double f) {
    f = std::clamp(f, 0.0, 1.0);
    return f < 0.5 ? 4.0 * f * f * f : 1.0 - std::pow(2.0 - 2.0 * f, 3.0) / 2.0;
}

// Cubic ease that starts fast and lands softly: half way through, 0.875 is already covered.
double TitleScene::ease_out(double f) {
    f = std::clamp(f, 0.0, 1.0);
    return 1.0 - std::pow(1.0 - f, 3.0);
}

// The share of brightness kept at a clip point. The distance from the centre is counted in 0.62 of
// the clip's width and height, and nothing is lost up to 0.55; a corner lies at about 1.14 and
// keeps about 0.70.
double TitleScene::vignette(QPointF clip_point) {
    const double ox = (clip_point.x() - CLIP_W / 2.0) / (0.62 * CLIP_W);
    const double oy = (clip_point.y() - CLIP_H / 2.0) / (0.62 * CLIP_H);
    const double v = std::hypot(ox, oy);
    return 1.0 - 0.38 * std::pow(std::clamp((v - 0.55) / 0.7, 0.0, 1.0), 1.4);
}

std::array<QImage, 2> TitleScene::make_star_tiles() { return make_tiles(); }

// Two whole images stay in memory from the first call on; a layer out of range is pulled to 0 or
// 1.
const QImage& TitleScene::star_tile(int layer) {
    static const std::array<QImage, 2> tiles = make_tiles();
    return tiles[size_t(std::clamp(layer, 0, 1))];
}

// The band's centre in the units draw_mark uses, or NaN while no band passes: before the clock
// starts, and after the first SWEEP_RUN seconds of each SWEEP_EVERY cycle. It travels from -0.3 to
// 1.6, beyond both ends of the picture's range of 0 to 1.3.
double TitleScene::sweep_centre(double clock) {
    if (clock <= 0.0) return std::numeric_limits<double>::quiet_NaN();
    const double phase = std::fmod(clock, SWEEP_EVERY);
    if (phase > SWEEP_RUN) return std::numeric_limits<double>::quiet_NaN();
    return -0.3 + 1.9 * phase / SWEEP_RUN;
}

// An unknown detail name gets the middle value, here and in breathing_depth.
double TitleScene::star_strength(const QString& detail) {
    if (detail == QLatin1String("full")) return 1.0;
    if (detail == QLatin1String("off")) return 0.0;
    return 0.55;
}

double TitleScene::breathing_depth(const QString& detail) {
    if (detail == QLatin1String("full")) return 0.05;
    if (detail == QLatin1String("off")) return 0.0;
    return 0.025;
}

// ---------------------------------------------------------------- state

bool TitleScene::still() const { return Kit::reduce_motion || Kit::_still_ui(); }

void TitleScene::set_version(const QString& version) {
    version_ = version;
    update();
}

void TitleScene::set_link_lost(bool lost) {
    if (link_lost_ == lost) return;
    link_lost_ = lost;
    update();
}

void TitleScene::set_hero_opacity(double opacity) {
    // A step too small to see is dropped without moving the stored value, so a run of tiny steps
    // still adds up and passes in the end.
    if (std::abs(hero_opacity_ - opacity) < 1e-4) return;
    hero_opacity_ = opacity;
    // Only the mark and the title take this opacity, so their box is enough to repaint.
    update(hero_bounds());
}

void TitleScene::set_title_opacity(double opacity) {
    if (std::abs(title_opacity_ - opacity) < 1e-4) return;
    title_opacity_ = opacity;
    update(title_rect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

// The title is 516 by 114 clip units; scale_pictures uses the same numbers for the picture, so
// change them together.
QRectF TitleScene::title_rect() const { return QRectF(centred(QPointF(702.0, 678.0)), QSizeF(516.0, 114.0) * k()); }

void TitleScene::set_bottom_left_opacity(double opacity) {
    if (std::abs(bottom_left_opacity_ - opacity) < 1e-4) return;
    bottom_left_opacity_ = opacity;
    update();
}

// A label is drawn only when it is shown and not clear; for the bottom right one the meter in
// draw_frame follows both flags too.
void TitleScene::set_label_shown(Label label, bool shown) {
    if (label_shown_[label] == shown) return;
    label_shown_[label] = shown;
    update();
}

void TitleScene::set_label_clear(Label label, bool clear) {
    if (label_clear_[label] == clear) return;
    label_clear_[label] = clear;
    update();
}

// Only the first call sets the start, so a repeated call does not throw the sky back. A negative
// start means the drift has not begun.
void TitleScene::start_drift() {
    if (drift_start_ms_ < 0) drift_start_ms_ = engine::now_msec();
}

// Zero for a still interface or before the start. As life() is zero then too, pose() gives a
// resting mark with no stars, no breath and no sweep.
double TitleScene::clock() const {
    if (still() || drift_start_ms_ < 0) return 0.0;
    return drift_read(double(engine::now_msec() - drift_start_ms_) / 1000.0);
}

// Eased progress from 0 to 1 over a span that begins delay seconds after the start. It counts real
// seconds, not the slowed ones of clock(): life(1.9, 2.0) is 0.5 at 2.9 s. The floor keeps a zero
// span from dividing by zero.
double TitleScene::life(double delay, double span) const {
    if (still() || drift_start_ms_ < 0) return 0.0;
    const double t = double(engine::now_msec() - drift_start_ms_) / 1000.0 - delay;
    return ease_in_out(t / std::max(span, 1e-6));
}

// Compares just what make_field draws from, which lets tick() tell a change of the whole view from
// one of the mark alone. Exact comparison works because pose() rounds these values to steps.
bool TitleScene::Pose::same_field(const Pose& o) const {
    return stars[0] == o.stars[0] && stars[1] == o.stars[1] && star_alpha == o.star_alpha && breath == o.breath;
}

bool TitleScene::Pose::operator==(const Pose& o) const {
    // NaN is not equal to itself, so without this case two poses with no sweep would differ and
    // each tick would repaint.
    const bool same_sweep = (std::isnan(sweep) && std::isnan(o.sweep)) || sweep == o.sweep;
    return same_field(o) && mark_at == o.mark_at && turn == o.turn && same_sweep && light == o.light;
}

TitleScene::Pose TitleScene::pose() const {
    Pose out;
    const double t = clock();
    const QString detail = Kit::background_detail();
    const double fade_in = life(0.0, 3.0);
    // Star offsets in whole pixels: the tiles are drawn untransformed.
    for (int layer = 0; layer < 2; ++layer) {
        const StarLayer& layer_of = LAYERS[layer];
        const double side = layer_of.side;
        const QPointF shift = layer_of.start + layer_of.drift * t;
        // Wraps the shift into one tile; side is added for negative remainders. The tile point at
        // the view's corner is then side minus the shift: layer 0 at clock zero has 37 and 91,
        // which gives 1251 and 1197. The last % turns a full side back into 0.
        const double ox = std::fmod(std::fmod(shift.x(), side) + side, side);
        const double oy = std::fmod(std::fmod(shift.y(), side) + side, side);
        out.stars[layer] = QPoint(int(std::floor(side - ox)) % int(side), int(std::floor(side - oy)) % int(side));
    }
    // Rounded to steps of 1/255, so a slow fade changes the pose only when a colour can change.
    out.star_alpha = std::round(star_strength(detail) * fade_in * 255.0) / 255.0;
    // The cosine part goes from 0 at t = 0 to 1 at t = 8 and back to 0 at t = 16. At full detail
    // the peak of 0.05 rounds to 13/255.
    const double level = breathing_depth(detail) * fade_in * (0.5 - 0.5 * std::cos(2.0 * M_PI * t / 16.0));
    out.breath = std::round(std::min(level, 1.0) * 255.0) / 255.0;
    // The mark to half a device pixel, its turn to half a device pixel at its far corner.
    const double half = 0.5 * device_px();
    const double kk = k();
    const QPointF at = centred(QPointF(972.0, 452.0)) + QPointF(6.0 * std::sin(0.17 * t), 5.0 * std::sin(0.43 * t)) * kk;
    // Snapping lets several ticks share one position, so tick() can skip them and draw_mark can
    // reuse its turned layer.
    out.mark_at = QPointF(std::round(at.x() / half) * half, std::round(at.y() / half) * half);
    const double reach = std::max(1.0, std::hypot(880.0, 550.0) * kk);
    // A turn moves a point by the angle times its distance, so this is the angle that moves the
    // far corner by half a device pixel. With k and the ratio at 1 the reach is about 1038 and the
    // step about 0.0005 radians.
    const double turn_step = half / reach;
    out.turn = std::round(0.02 * std::sin(0.11 * t) / turn_step) * turn_step;
    out.light = still() ? 0.0 : 0.34 * life(1.9, 2.0);
    out.sweep = out.light > 0.0 ? sweep_centre(t) : std::numeric_limits<double>::quiet_NaN();
    // The light is cleared along with the sweep, so between two passes the poses stay equal even
    // while life() is still rising.
    if (std::isnan(out.sweep)) out.light = 0.0;
    return out;
}

// Maps the picture's rectangle through the same move and turn as draw_mark, around the same pivot;
// if one changes, so must the other. The 2 px margin leaves room for smoothed edges.
QRect TitleScene::mark_bounds(const Pose& pose) const {
    if (mark_.isNull()) return {};
    const double kk = k();
    const QPointF pivot(440.0 * kk, 382.0 * kk);
    QTransform t;
    t.translate(pose.mark_at.x(), pose.mark_at.y());
    t.rotate(pose.turn * 180.0 / M_PI);
    const QSizeF size = QSizeF(mark_.size()) / mark_.devicePixelRatio();
    return t.mapRect(QRectF(-pivot, size)).toAlignedRect().adjusted(-2, -2, 2, 2);
}

QRect TitleScene::hero_bounds() const {
    // Uses the last painted pose, since that is what stands on the screen; without a valid one the
    // whole view is taken.
    QRect r = drawn_valid_ ? mark_bounds(drawn_) : rect();
    if (!title_.isNull()) r |= title_rect().toAlignedRect().adjusted(-1, -1, 1, 1);
    return r;
}

void TitleScene::tick() {
    const QString detail = Kit::background_detail();
    if (detail != detail_seen_) {
        detail_seen_ = detail;
        update();
    }
    // After a new scaling drawn_ no longer holds, and there is nothing to compare with until the
    // next paint sets it.
    if (!drawn_valid_ || !isVisible()) return;
    const Pose now = pose();
    if (now == drawn_) return;
    // For a moved mark the old box is repainted along with the new one, or its former edges would
    // stay on the screen.
    if (!now.same_field(drawn_)) update();
    else update(mark_bounds(drawn_) | mark_bounds(now));
}

// The size of one device pixel in logical units: 0.5 at a ratio of 2. The floor keeps a zero ratio
// from dividing by zero.
double TitleScene::device_px() const {
    const double ratio = devicePixelRatioF();
    return 1.0 / std::max(ratio, 0.01);
}

// Centred across the view; the left edge turns negative when the view is narrower than the scaled
// clip, which cuts both sides alike.
QRectF TitleScene::clip_rect() const {
    const double w = CLIP_W * k();
    return QRectF(std::round((width() - w) / 2.0), 0.0, std::round(w), height());
}

QPointF TitleScene::centred(QPointF clip_point) const {
    const QRectF clip = clip_rect();
    return QPointF(clip.left() + clip_point.x() * k(), clip_point.y() * k());
}

// Keeps a point at its scaled distance from the nearer side edge of the view, so corner pieces
// stay in the corners at any width; centred() instead keeps a point in place on the plate.
QPointF TitleScene::anchored(QPointF clip_point) const {
    const double x = clip_point.x() < CLIP_W / 2.0 ? clip_point.x() * k() : width() - (CLIP_W - clip_point.x()) * k();
    return QPointF(x, clip_point.y() * k());
}

// ---------------------------------------------------------------- pictures

namespace {
QString plate_name(bool tall) { return tall ? QStringLiteral("corvan_login_plate_1440.jpg") : QStringLiteral("corvan_login_plate.jpg"); }
QString title_name(bool tall) { return tall ? QStringLiteral("corvan_login_title_1440.png") : QStringLiteral("corvan_login_title.png"); }
const QString MARK_NAME = QStringLiteral("corvan_login_mark.png");
}  // namespace

// Must pick the same files as load_pictures, or the wrong set is read ahead. The height is in
// device pixels here, while the widget multiplies its own height by the device ratio.
void TitleScene::preload(int view_height_px) {
    const bool tall = view_height_px > TALL_PX;
    engine::preload_pictures({art_path(plate_name(tall)), art_path(title_name(tall)), art_path(MARK_NAME)});
}

bool TitleScene::pictures_pending() const {
    const bool tall = height() * devicePixelRatioF() > TALL_PX;
    for (const QString& name : {plate_name(tall), title_name(tall), MARK_NAME})
        if (engine::picture_pending(art_path(name))) return true;
    return false;
}

void TitleScene::load_pictures() {
    const bool tall = height() * devicePixelRatioF() > TALL_PX;
    // Called on each layout and paint, but goes on only until the first load is done or when the
    // device height crosses TALL_PX.
    if (pictures_loaded_ && tall == tall_) return;
    // Pictures still being read on worker threads are not waited for: the scene shows its
    // ground until they are there.
    if (pictures_pending()) {
        // The flag keeps repeated paints from starting a second timer while one is already
        // polling.
        if (!waiting_) {
            waiting_ = true;
            auto* poll = new QTimer(this);
            poll->setInterval(8);
            connect(poll, &QTimer::timeout, this, [this, poll] {
                if (pictures_pending()) return;
                // The timer is inside its own signal here, so it is only marked for deletion. The
                // flag must fall before lay_out, which skips the scaling while it is set.
                poll->deleteLater();
                waiting_ = false;
                lay_out();
            });
            poll->start();
        }
        return;
    }
    pictures_loaded_ = true;
    tall_ = tall;
    plate_src_ = load_art(plate_name(tall));
    title_src_ = load_art(title_name(tall));
    mark_src_ = load_art(MARK_NAME);
    // An invalid size matches no view, so scale_pictures runs for the new pictures even when the
    // view's size is unchanged.
    scaled_for_ = QSize();
}

// Fetches the sources again after release_sources has dropped them; one that is not null means the
// set is still held.
void TitleScene::keep_sources() {
    if (!plate_src_.isNull() || !title_src_.isNull() || !mark_src_.isNull()) return;
    plate_src_ = load_art(plate_name(tall_));
    title_src_ = load_art(title_name(tall_));
    mark_src_ = load_art(MARK_NAME);
}

// The members and the shared cache refer to the same pixels, so both must let go before the memory
// is freed. Another scene that still holds them keeps them alive until it releases its own.
void TitleScene::release_sources() {
    plate_src_ = QImage();
    title_src_ = QImage();
    mark_src_ = QImage();
    art_read().clear();
#ifdef __GLIBC__
    // The pictures were freed into the allocator's arenas: hand the free pages back.
    malloc_trim(0);
#endif
}

void TitleScene::scale_pictures() {
    // The ratio is checked apart from the size, since a move to another screen can change it while
    // the logical size stays the same.
    if (scaled_for_ == size() && scaled_dpr_ == devicePixelRatioF()) return;
    keep_sources();
    scaled_for_ = size();
    // The turned layer belongs to the old size, and draw_mark does not check the size before it
    // reuses one.
    layer_ = QImage();
    scaled_dpr_ = devicePixelRatioF();
    drawn_valid_ = false;
    const QRectF clip = clip_rect();
    const double dpr = devicePixelRatioF();
    const QImage plate = plate_src_.isNull() ? QImage()
                                             : plate_src_.scaled((clip.size() * dpr).toSize(), Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation)
                                                   .convertToFormat(QImage::Format_RGB32);
    // The plate and the bands beside a view wider than the clip (the plate's outermost
    // columns, stretched), made once per view size; the breathing light brightens the plate's
    // part of it, so the plate itself is not kept.
    backdrop_ = QImage();
    plate_part_ = QRect();
    if (!plate.isNull() && !size().isEmpty()) {
        backdrop_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
        backdrop_.fill(QColor(Pal::VOID));
        const QPoint at = (clip.topLeft() * dpr).toPoint();
        const int w = plate.width(), h = plate.height();
        QPainter bp(&backdrop_);
        bp.drawImage(at, plate);
        if (at.x() > 0) bp.drawImage(QRect(0, 0, at.x(), backdrop_.height()), plate, QRect(0, 0, 1, h));
        if (at.x() + w < backdrop_.width())
            bp.drawImage(QRect(at.x() + w, 0, backdrop_.width() - at.x() - w, backdrop_.height()), plate,
                         QRect(w - 1, 0, 1, h));
        bp.end();
        backdrop_.setDevicePixelRatio(dpr);
        // Cut to the backdrop, because in a view narrower than the clip the plate starts at a
        // negative x.
        plate_part_ = QRect(at, plate.size()) & QRect(QPoint(0, 0), backdrop_.size());
    }
    const QSizeF title_size = QSizeF(516.0, 114.0) * k();
    title_ = title_src_.isNull() ? QImage()
                                 : title_src_.scaled((title_size * dpr).toSize(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation)
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!title_.isNull()) {
        QPainter tint(&title_);
        // SourceIn keeps the picture's alpha and replaces its colour, so only the shape of the
        // title is taken from the file.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(title_.rect(), QColor(Pal::PEARL));
    }
    title_.setDevicePixelRatio(dpr);
    // Two source pixels make one clip unit, hence the half; the pivot of (440, 382) is counted in
    // those units.
    const QSizeF mark_size = QSizeF(mark_src_.size()) / 2.0 * k();
    mark_ = mark_src_.isNull() ? QImage()
                               : mark_src_.scaled((mark_size * dpr).toSize(), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    mark_.setDevicePixelRatio(dpr);
    // The star tiles at the device's pixel size, kept as their lit pixels alone. At another
    // size than the tile's own, the tile is drawn from its pixels for the scaling and let go.
    for (int i = 0; i < 2; ++i) {
        const TileDots& tile = tile_dots()[size_t(i)];
        // Rounded to whole device pixels so that repeated tiles still meet: 824 at a ratio of 1.15
        // is 947.6 and becomes 948.
        const int side = int(std::lround(tile.side * dpr));
        tile_side_[i] = side;
        dots_[i].clear();
        if (side == tile.side) {
            dots_[i].reserve(tile.dots.size());
            for (const auto& d : tile.dots) dots_[i].push_back({int(d[0]), int(d[1]), QRgb(d[2])});
            continue;
        }
        if (side <= 0) continue;
        QImage whole(tile.side, tile.side, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        for (const auto& d : tile.dots) reinterpret_cast<QRgb*>(whole.scanLine(int(d[1])))[d[0]] = QRgb(d[2]);
        // Nearest-pixel scaling blends nothing, so the clear pixels between the stars stay clear
        // and the list stays short.
        const QImage at_size = whole.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < at_size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(at_size.constScanLine(y));
            for (int x = 0; x < at_size.width(); ++x)
                if (line[x]) dots_[i].push_back({x, y, line[x]});
        }
    }
    // No real strength is negative, so add_stars is made to rebuild dot_lit_. Otherwise that list
    // would keep its old length while being indexed by the new dots.
    dots_alpha_ = -1.0;
    glow_ = QImage();
    field_ = QImage();
    field_valid_ = false;
    // The pictures as read go a while after the last scaling (a resize scales them again).
    release_timer_.start(KEEP_SOURCES_MS);
}

void TitleScene::lay_out() {
    // Must come before the scaling: it may set waiting_, and it resets scaled_for_ when another
    // set of pictures is taken.
    load_pictures();
    if (!waiting_) scale_pictures();
    update();
}

void TitleScene::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out();
}

// ---------------------------------------------------------------- drawing

void TitleScene::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Pictures follow the view's size and device ratio (both checks are cheap when unchanged).
    load_pictures();
    if (waiting_) {
        p.fillRect(rect(), QColor(Pal::VOID));
        return;
    }
    scale_pictures();
    const Pose now = pose();
    // Recorded after scale_pictures, which clears drawn_valid_; from here on tick() compares
    // against this pose.
    drawn_ = now;
    drawn_valid_ = true;
    make_field(now);
    if (field_.isNull()) p.fillRect(rect(), QColor(Pal::VOID));
    else p.drawImage(QPointF(0, 0), field_);
    draw_mark(p, now);
    draw_title(p);
    draw_frame(p);
    draw_labels(p);
}

namespace {

// a + b per byte, each byte saturating at 255.
inline quint32 add_saturated(quint32 a, quint32 b) {
    // Adds four bytes at once without a carry running into the next: the low seven bits are
    // summed, the top bits handled apart. A byte overflows when both top bits are set, or one is
    // and the low sum carries. For 0xC0 + 0x80, low is 0x40, high is 0 and over is 0x80, which the
    // multiplication widens to 0xFF.
    const quint32 low = (a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu);
    const quint32 high = (a ^ b) & 0x80808080u;
    const quint32 over = ((a & b) | (low & high)) & 0x80808080u;
    return (low ^ high) | ((over >> 7) * 0xffu);
}

}  // namespace

// Works in two cached steps: glow_ is the backdrop with the breath added, field_ is glow_ with the
// stars added. Drifting stars rebuild only field_, a changed breath rebuilds both, and a moving
// mark or sweep neither.
void TitleScene::make_field(const Pose& pose) {
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (device.isEmpty()) return;
    if (field_valid_ && field_pose_.same_field(pose) && field_.size() == device) return;
    const double dpr = devicePixelRatioF();
    if (glow_.isNull() || glow_.size() != device || glow_level_ != pose.breath) {
        // Breathing: a slow grey brightening every 16 s of the drift clock.
        if (glow_.size() != device) glow_ = QImage(device, QImage::Format_RGB32);
        // With a ratio of 1 the painter below counts in device pixels, as plate_part_ does; the
        // real ratio is set back afterwards.
        glow_.setDevicePixelRatio(1.0);
        if (!backdrop_.isNull() && backdrop_.size() == device) {
            // A plain copy works because both images are RGB32 of the same size and so have equal
            // rows; changing one format would break it.
            std::memcpy(glow_.bits(), backdrop_.constBits(), size_t(glow_.sizeInBytes()));
            if (pose.breath > 0.0 && !plate_part_.isEmpty()) {
                // The plate's part brightened by itself (the backdrop holds the plate there).
                const QImage plate(backdrop_.constBits(), backdrop_.width(), backdrop_.height(),
                                   backdrop_.bytesPerLine(), backdrop_.format());
                QPainter gp(&glow_);
                // Adds a share of the plate to itself: at an opacity of 0.05 a channel of 100
                // becomes 105, while black stays black.
                gp.setCompositionMode(QPainter::CompositionMode_Plus);
                gp.setOpacity(pose.breath);
                gp.drawImage(plate_part_.topLeft(), plate, plate_part_);
            }
        } else {
            glow_.fill(QColor(Pal::VOID));
        }
        glow_.setDevicePixelRatio(dpr);
        glow_level_ = pose.breath;
    }
    if (field_.size() != device) {
        field_ = QImage(device, QImage::Format_RGB32);
        field_.setDevicePixelRatio(dpr);
    }
    // The stars are added in place, so each new field starts from a fresh copy; otherwise the last
    // frame's stars would remain and pile up.
    std::memcpy(field_.bits(), glow_.constBits(), size_t(glow_.sizeInBytes()));
    add_stars(pose);
    field_pose_ = pose;
    field_valid_ = true;
}

// The star layers added onto the field: each lit pixel of a tile at every place the tile
// repeats across the view, as drawing the tiles with the Plus mode at the stars' strength.
void TitleScene::add_stars(const Pose& pose) {
    if (pose.star_alpha <= 0.0) return;
    // The dots scaled by the strength are kept until it changes, so once the fade-in is over a
    // frame only has to add them.
    if (dots_alpha_ != pose.star_alpha) {
        for (int layer = 0; layer < 2; ++layer) {
            dot_lit_[layer].resize(dots_[layer].size());
            for (size_t i = 0; i < dots_[layer].size(); ++i) {
                const QRgb c = dots_[layer][i].rgba;
                auto at = [&](int v) { return int(std::lround(v * pose.star_alpha)); };
                dot_lit_[layer][i] = qRgba(at(qRed(c)), at(qGreen(c)), at(qBlue(c)), at(qAlpha(c)));
            }
        }
        dots_alpha_ = pose.star_alpha;
    }
    const int w = field_.width(), h = field_.height();
    // The row length in 32-bit pixels, padding included, for stepping through bits.
    const qsizetype stride = field_.bytesPerLine() / 4;
    quint32* bits = reinterpret_cast<quint32*>(field_.bits());
    const double dpr = devicePixelRatioF();
    for (int layer = 0; layer < 2; ++layer) {
        const int side = tile_side_[layer];
        if (side <= 0) continue;
        // The tile's point at the view's origin, in device pixels.
        const int ox = int(std::lround(pose.stars[layer].x() * dpr)) % side;
        const int oy = int(std::lround(pose.stars[layer].y() * dpr)) % side;
        const std::vector<Dot>& dots = dots_[layer];
        const std::vector<QRgb>& lit = dot_lit_[layer];
        for (size_t i = 0; i < dots.size(); ++i) {
            // The dot's first place in the view: on the 1288 tile with ox = 1251, a dot at x = 10
            // gives -1241 and so starts at 47. From there the loops below step by whole tiles, and
            // a dot whose first place lies outside is skipped.
            const int x0 = ((dots[i].x - ox) % side + side) % side;
            const int y0 = ((dots[i].y - oy) % side + side) % side;
            for (int y = y0; y < h; y += side) {
                quint32* line = bits + stride * y;
                for (int x = x0; x < w; x += side) line[x] = add_saturated(line[x], lit[i]);
            }
        }
    }
}

void TitleScene::draw_mark(QPainter& p, const Pose& pose) {
    if (mark_.isNull() || hero_opacity_ <= 0.0) return;
    const double kk = k();
    const QPointF pivot(440.0 * kk, 382.0 * kk);
    const double degrees = pose.turn * 180.0 / M_PI;
    // The mark turned and placed, drawn once per pose into a layer of its own; frames that
    // only move the light sweep copy the layer instead of turning the mark again.
    const double dpr = devicePixelRatioF();
    // The pose is compared exactly, which pays off because pose() has rounded position and turn to
    // half-pixel steps.
    if (layer_.isNull() || layer_at_ != pose.mark_at || layer_turn_ != pose.turn || layer_.devicePixelRatio() != dpr) {
        const QRect bounds = mark_bounds(pose);
        layer_ = QImage((QSizeF(bounds.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(dpr);
        layer_.fill(Qt::transparent);
        QPainter lp(&layer_);
        lp.setRenderHint(QPainter::SmoothPixmapTransform);
        // The layer is only as large as the mark's box, so view positions are moved back by the
        // box's corner; layer_origin_ keeps that corner for the final drawing.
        lp.translate(pose.mark_at - QPointF(bounds.topLeft()));
        lp.rotate(degrees);
        lp.drawImage(-pivot, mark_);
        lp.end();
        layer_origin_ = bounds.topLeft();
        layer_at_ = pose.mark_at;
        layer_turn_ = pose.turn;
    }

    const QImage* picture = &layer_;
    QImage swept;
    const double centre = pose.sweep;
    const double light = pose.light;
    if (light > 0.0 && !std::isnan(centre)) {
        // The band is one gradient composited over the turned mark, in the mark's own frame.
        swept = layer_;
        const double w = mark_.width(), h = mark_.height();
        // Band coordinate b = 0.93 u + 0.37 v (u, v in 0..1 of the picture); b runs 0..1.3.
        const QPointF grad(0.93 / w, 0.37 / h);
        const double len2 = grad.x() * grad.x() + grad.y() * grad.y();
        // b grows by grad times the distance moved, so the point along grad where b reaches 1.3 is
        // grad * 1.3 / len2; multiplied with grad it gives 1.3 again. Gradient position s
        // therefore stands for b = 1.3 s.
        const QPointF end = grad * (1.3 / len2);
        QLinearGradient band(QPointF(0, 0), end);
        const QColor pearl = Pal::PEARL;
        // Qt blends linearly between stops, so the bell curve is traced in 32 pieces, each about
        // 0.04 of b wide.
        constexpr int STOPS = 33;
        for (int i = 0; i < STOPS; ++i) {
            const double s = double(i) / (STOPS - 1);
            const double b = s * 1.3;
            const double strength = std::exp(-(b - centre) * (b - centre) / (2.0 * SWEEP_WIDTH * SWEEP_WIDTH)) * light;
            band.setColorAt(s, Pal::alpha(pearl, strength));
        }
        QPainter sp(&swept);
        // SourceAtop paints only where the mark already has pixels and keeps its alpha, so the
        // band does not light the clear area around it.
        sp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        sp.translate(pose.mark_at - QPointF(layer_origin_));
        sp.rotate(degrees);
        sp.translate(-pivot);
        // Only the strip where the band shows at all (past it, less than half a shade) is
        // filled: b within reach of the centre, b = 0.93 x / w + 0.37 y / h.
        const double reach = SWEEP_WIDTH * std::sqrt(2.0 * std::log(std::max(2.0 * 255.0 * light, 1.0 + 1e-9)));
        const double lo = centre - reach, hi = centre + reach;
        // Gives the x at which the band value is b at height y. The slanted strip made from it
        // runs a little past top and bottom and is then cut to the picture.
        auto at = [w, h](double b, double y) { return QPointF((b - 0.37 * y / h) * w / 0.93, y); };
        const QPolygonF strip{at(lo, -1.0), at(hi, -1.0), at(hi, h + 1.0), at(lo, h + 1.0)};
        const QPolygonF area = strip.intersected(QPolygonF(QRectF(0, 0, w, h)));
        if (!area.isEmpty()) {
            sp.setPen(Qt::NoPen);
            sp.setBrush(band);
            sp.drawPolygon(area);
        }
        sp.end();
        picture = &swept;
    }
    p.save();
    p.setOpacity(hero_opacity_);
    p.drawImage(QPointF(layer_origin_), *picture);
    p.restore();
}

void TitleScene::draw_title(QPainter& p) {
    if (title_.isNull() || hero_opacity_ * title_opacity_ <= 0.0) return;
    p.save();
    // The two opacities multiply, so the title fades together with the mark and can also fade
    // alone.
    p.setOpacity(hero_opacity_ * title_opacity_);
    p.drawImage(title_rect().topLeft(), title_);
    p.restore();
}

void TitleScene::draw_frame(QPainter& p) {
    const double kk = k();
    const double dev = device_px();
    // At least one device pixel thick, so the lines do not vanish in a small view.
    const double thick = std::max(1.5 * kk, dev);
    const double arm = std::max(64.0 * kk, thick);
    // Rounds to the device pixel grid so that the filled edges stay crisp: at a ratio of 2, 10.3
    // becomes 10.5.
    auto snap = [dev](double v) { return std::round(v / dev) * dev; };
    p.save();
    const QPointF corners[4] = {{40.0, 40.0}, {CLIP_W - 40.0, 40.0}, {40.0, CLIP_H - 40.0}, {CLIP_W - 40.0, CLIP_H - 40.0}};
    for (const QPointF& c : corners) {
        const QPointF at = anchored(c);
        // The arms run from the corner towards the middle: a sign of 1 means right or down, -1
        // left or up. The line's thickness is laid to the inner side in the same way.
        const double sx = c.x() < CLIP_W / 2.0 ? 1.0 : -1.0;
        const double sy = c.y() < CLIP_H / 2.0 ? 1.0 : -1.0;
        const QColor tone = darken(Pal::alpha(Pal::PEARL, 0.42), 1.0 - vignette(c));
        const double x = snap(at.x()), y = snap(at.y());
        const double tx = sx > 0 ? x : x - thick, ty = sy > 0 ? y : y - thick;
        p.fillRect(QRectF(sx > 0 ? x : x - arm, ty, arm, thick), tone);
        p.fillRect(QRectF(tx, sy > 0 ? y : y - arm, thick, arm), tone);
    }
    // The sync meter, beside the bottom-right label.
    if (label_shown_[BOTTOM_RIGHT] && !label_clear_[BOTTOM_RIGHT]) {
        // Ten bars, 14 units wide and 18 apart: the last one ends at 1670 + 162 + 14 = 1846, the x
        // of the right-hand label at the top. The bottom right label ends at 1652, 18 units before
        // the first bar.
        const QPointF first = anchored(QPointF(1670.0, 1004.0));
        const double bar_h = std::max(3.0 * kk, 2.0 * dev);
        for (int i = 0; i < 10; ++i) {
            // The middle of this bar in clip units, so each bar is shaded for its own place.
            const QPointF clip_centre(1670.0 + 18.0 * i + 7.0, 1005.5);
            QColor tone = darken(QColor(Pal::PEARL), 1.0 - vignette(clip_centre));
            tone.setAlphaF(link_lost_ ? 0.12 : 0.5);
            p.fillRect(QRectF(snap(first.x() + 18.0 * kk * i), snap(first.y()), snap(14.0 * kk), bar_h), tone);
        }
    }
    p.restore();
}

namespace {

QList<Run> label_runs(TitleScene::Label label, const QString& version, bool lost) {
    switch (label) {
    case TitleScene::TOP_LEFT:
        return {{"CORVAN \u00B7 ", false}, {"HAVEN APPROACH", true}};
    case TitleScene::TOP_RIGHT:
        return {{"GOVERNED \u00B7 ", false}, {"HUMAN CORE", true}};
    case TitleScene::BOTTOM_LEFT:
        // Only the part before the first dash is shown: 1.2.3-abc becomes 1.2.3.
        return {{"ALPHA \u00B7 ", false}, {version.section(u'-', 0, 0), true}};
    case TitleScene::BOTTOM_RIGHT:
        return {{"SYNC ", false}, {lost ? "0" : "100", true}, {"%", false}};
    }
    return {};
}

// 18 clip units at the view's scale, but not below CORNER_PX, so labels stop shrinking in a small
// view.
int label_px(double k) { return std::max(int(std::lround(18.0 * k)), Kit::CORNER_PX); }

QFont label_font(bool strong, int px) { return Kit::sized(strong ? Kit::face() : Kit::body_font(), px); }

// Must measure the way draw_label sets the text, one character at a time with tracking between
// them, or right-aligned labels would miss their anchor. Tracking is counted between characters
// only: 12 of them at 20 px have 11 gaps of 3.6, which is 39.6.
double label_width(const QList<Run>& runs, int px) {
    const double track = 0.18 * px;
    double w = 0.0;
    int chars = 0;
    for (const Run& run : runs) {
        const QFontMetricsF fm(label_font(run.strong, px));
        for (const QChar c : run.text) {
            w += fm.horizontalAdvance(c);
            ++chars;
        }
    }
    return w + track * std::max(0, chars - 1);
}

}  // namespace

QRectF TitleScene::label_rect(Label label) const {
    const int px = label_px(k());
    const QList<Run> runs = label_runs(label, version_, link_lost_);
    const double w = label_width(runs, px);
    // The strong font sets the height for the whole label, whichever runs it has.
    const double h = QFontMetricsF(label_font(true, px)).height();
    const QPointF at = anchored(LABELS[label].anchor);
    const double left = LABELS[label].right ? at.x() - w : at.x();
    return QRectF(left, at.y() - h / 2.0, w, h);
}

void TitleScene::draw_labels(QPainter& p) {
    for (int i = 0; i < 4; ++i) draw_label(p, Label(i));
}

void TitleScene::draw_label(QPainter& p, Label label) {
    if (!label_shown_[label] || label_clear_[label]) return;
    const double fade = label == BOTTOM_LEFT ? bottom_left_opacity_ : 1.0;
    if (fade <= 0.0) return;
    const int px = label_px(k());
    const QRectF box = label_rect(label);
    const double tone = LABELS[label].tone;
    const double track = 0.18 * px;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(fade);
    double x = box.left();
    for (const Run& run : label_runs(label, version_, link_lost_)) {
        const QFont font = label_font(run.strong, px);
        const QFontMetricsF fm(font);
        QColor ink = run.strong ? Pal::alpha(Pal::PEARL, 0.95) : Pal::alpha(Pal::INK_300, 0.9);
        ink = darken(ink, 1.0 - tone);
        p.setFont(font);
        p.setPen(ink);
        // drawText takes the baseline, so each run's line is centred in the box by its own metrics
        // and then lowered by its ascent.
        const double base = box.top() + (box.height() - fm.height()) / 2.0 + fm.ascent();
        for (const QChar c : run.text) {
            // A space is not drawn but still moves x on, as label_width counts it.
            if (!c.isSpace()) p.drawText(QPointF(x, base), QString(c));
            x += fm.horizontalAdvance(c) + track;
        }
    }
    p.restore();
}
