/*
 * Draws the tactical map panel in two ways. Land, grid, region lines, contest lines and dots are
 * recorded as pictures in map units by record(), turned into images by layer(), and then only
 * moved and scaled with the camera; crests, sites, rings, the "you" arrow and the labels are
 * computed in screen pixels and drawn directly. paint() drives it: it calls sync_land() before the
 * layers so that the pictures match the model, zoom step and device, then draws the marks, then
 * the names. The mark functions give the same boxes to paint() and to plans(), which hands them to
 * the label planners as taken space. Much of the cached state changes inside const methods, so a
 * cached value is only as good as the key compared before it is reused.
 */
#include "tactical/tac_paint.h"

#include "art/art.h"
#include "engine/json.h"
#include "engine/printable.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"
#include "tactical/tac_facts.h"
#include "tactical/tac_map.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double TAU = 6.283185307179586;

QColor with_alpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(c.alphaF() * a, 0.0, 1.0)));
    return c;
}

// A cosmetic pen keeps its width in pixels under whatever scale the painter has, and width 0 is a
// hairline. Pictures drawn with such pens stay right when the zoom changes.
QPen cosmetic(const QColor& c, double w = 0.0)
{
    QPen pen(c, w);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Here the width is in the painter's own units, so it grows with the scale. A caller that wants n
// pixels passes n / s, and the picture must be recorded again when s has moved too far.
QPen mapped(const QColor& c, double w)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Lines grouped by colour: one drawLines per colour.
void draw_by_colour(QPainter& p, const QVector<QLineF>& lines, const QVector<QColor>& colours, double width, bool cosmetic_pen)
{
    // The hash has no fixed order, so the list remembers the order in which colours first appear.
    // Without it, overlapping translucent lines could stack differently from one run to the next.
    // Lines and colours are paired by index, and the longer list's surplus is ignored.
    QHash<QRgb, QVector<QLineF>> by;
    QList<QRgb> order;
    for (int i = 0; i < lines.size() && i < colours.size(); ++i) {
        const QRgb key = colours.at(i).rgba();
        if (!by.contains(key)) order << key;
        by[key] << lines.at(i);
    }
    for (const QRgb key : order) {
        const QColor c = QColor::fromRgba(key);
        p.setPen(cosmetic_pen ? cosmetic(c, width) : mapped(c, width));
        p.drawLines(by.value(key));
    }
}

// Polygons of one colour go into a single path, so translucent neighbours are filled in one pass
// and do not blend twice along shared edges. Winding fill keeps overlapping polygons of the same
// direction solid, where the default odd-even rule would leave a hole. The hues list must be at
// least as long as the polygon list.
void fill_mesh(QPainter& p, const TacLand::Fill& f)
{
    QHash<QRgb, QPainterPath> by;
    QList<QRgb> order;
    for (int i = 0; i < f.polys.size(); ++i) {
        const QRgb key = f.hues.at(i).rgba();
        if (!by.contains(key)) {
            order << key;
            by[key].setFillRule(Qt::WindingFill);
        }
        by[key].addPolygon(f.polys.at(i));
        by[key].closeSubpath();
    }
    p.setPen(Qt::NoPen);
    for (const QRgb key : order) p.fillPath(by.value(key), QColor::fromRgba(key));
}

// Seven points, the last repeating the first, so that drawPolyline closes the outline. Starting at
// 30 or at -90 degrees gives the same pointed-top hexagon, only begun at another corner.
QPolygonF hexagon(QPointF c, double r, double start_deg)
{
    QPolygonF h;
    for (int k = 0; k < 6; ++k) {
        const double a = (start_deg + 60.0 * k) * TAU / 360.0;
        h << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    h << h.first();
    return h;
}

void tinted(QPainter& p, const QRectF& box, const QImage& icon, const QColor& colour, double alpha)
{
    if (icon.isNull()) return;
    // The work is done on a copy, since painting detaches it from the caller's icon. Premultiplied
    // ARGB gives the composition mode an alpha channel to work with.
    QImage img = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // SourceIn keeps the icon's alpha and replaces its colour. The inner block ends this
        // painter before the image is drawn below.
        QPainter t(&img);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(img.rect(), colour);
    }
    p.save();
    // Multiplied into the current opacity, not set over it, so an icon drawn inside a fading group
    // fades with the group.
    p.setOpacity(p.opacity() * alpha);
    p.drawImage(box, img);
    p.restore();
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

}  // namespace

// ---------------------------------------------------------------- levels

double TacPaint::smooth(double lo, double hi, double x)
{
    // Smoothstep: flat at both ends, so a layer fades in without a jump. A quarter of the way
    // gives 0.0625 * 2.5, about 0.16, and halfway gives 0.5. lo and hi must differ, or the
    // division has no usable result.
    const double t = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double TacPaint::beat_at(double t, bool still)
{
    // The cosine starts at its peak, so t = 0 gives 1.0, half a period gives PULSE_LOW, and a full
    // period returns to 1.0. A still interface gets one constant level instead.
    if (still) return RAID_STILL;
    return PULSE_LOW + (1.0 - PULSE_LOW) * (0.5 + 0.5 * std::cos(TAU * t / TacMap::PULSE_S));
}

// Zoom is turned into two opacities from 0 to 1. The near level also moves the crests in
// station_marks() and decides whether sites exist for the pointer, so its limits affect more than
// fading.
double TacPaint::mid_level() const { return smooth(MID_LO, MID_HI, map_.cam_.zoom); }
double TacPaint::near_level() const { return smooth(NEAR_LO, NEAR_HI, map_.cam_.zoom); }
double TacPaint::line_factor() const { return map_.phone() ? PHONE_LINE : 1.0; }

TacLabels::Sizes TacPaint::sizes() const
{
    if (!map_.phone()) return {};
    return {Kit::phone_px(18), Kit::phone_px(14), Kit::phone_px(13), Kit::phone_px(11)};
}

// ---------------------------------------------------------------- land layers

bool TacPaint::sync_land(bool force)
{
    // Line widths in the land picture are in map units, so they drift from their pixel size as the
    // zoom changes. Rounding the logarithm to base 1.1 records again only about once per ten
    // percent: scale 1.04 gives 0.41 and stays at step 0, while 1.05 gives 0.51 and moves to step
    // 1. The scale must be above zero.
    const double s = map_.cam_.scale();
    // The device is part of the stamp because line_factor() changes the recorded widths.
    const QString stamp = map_.model_.stamp() + (map_.phone() ? QStringLiteral("|p") : QStringLiteral("|d"));
    const int step = int(std::lround(std::log(s) / std::log(1.1)));
    const bool cap = map_.land_.capped(s, map_.cam_.fit);
    if (!force && stamp == stamp_ && step == zoom_step_ && cap == capped_) return false;
    // This has to compare with the old stamp, before the next line overwrites it. If only the zoom
    // or the cap changed, record() may keep the grid picture, whose pen is cosmetic.
    grid_ok_ = !force && stamp == stamp_;
    stamp_ = stamp;
    zoom_step_ = step;
    capped_ = cap;
    record();
    // The images still show the previous pictures, so each must be made again. layer() does that
    // when it next needs one, and a layer that is faded out costs nothing until then.
    for (Raster& r : rasters_) r.ok = false;
    ++map_.land_draws_;
    return true;
}

void TacPaint::record()
{
    const TacLattice::Geo& g = map_.lattice_.geo();
    const TacLand& land = map_.land_;
    const double s = map_.cam_.scale();
    const double lf = line_factor();
    // True only when the land data is merged, belongs to the map on show, and the model has
    // regions. Otherwise the land, grid, region and contest pictures stay empty and layer() skips
    // them. The dots do not depend on it, as they come from the lattice alone.
    const bool ours = land.merged() && land.land_map() == map_.model_.shown_map() && !map_.model_.order().isEmpty();
    auto on = [&](const char* k) { return map_.legend_.on(QString::fromLatin1(k)); };
    // Must run before the sides are read below: it is given the scale and line factor that the
    // side widths are built for, and `land` refers to the same object.
    map_.land_.sync_sides(g, s, lf, map_.cam_.fit);
    // The land.
    land_ = QPicture();
    if (ours) {
        QPainter p(&land_);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (on("factions")) fill_mesh(p, land.faction_fill());
        if (on("charters")) {
            fill_mesh(p, land.charter_fill());
            draw_by_colour(p, land.hatch_lines(), land.hatch_hues(), 1.0, true);
        }
        const auto& sides = land.sides();
        // The contest kind is left out here because it has its own picture, whose opacity beats
        // while the land stays steady. A kind with an empty layer name has no legend switch and is
        // shown regardless.
        auto shown = [&](int k) {
            if (k == TacLand::T_CONTEST) return false;
            const char* layer = TacLand::kinds()[size_t(k)].layer;
            return *layer == 0 || on(layer);
        };
        // Casings for the shown kinds are drawn in a pass of their own before the coloured lines,
        // so that no casing covers a neighbouring line of another kind. The extra 2 / s map units
        // come to one pixel on each side.
        for (int k = 0; k < TacLand::KINDS; ++k) {
            if (!shown(k) || !sides[size_t(k)].info.casing || sides[size_t(k)].lines.isEmpty()) continue;
            p.setPen(mapped(with_alpha(QColor(Pal::TAC_CASING), 0.6), sides[size_t(k)].w + 2.0 / s));
            p.drawLines(sides[size_t(k)].lines);
        }
        for (const int k : {int(TacLand::T_BAND), int(TacLand::T_STRONG)}) {
            if (!shown(k)) continue;
            QVector<QColor> glows;
            // with_alpha() multiplies, so dividing by the colour's own alpha brings the glow to
            // 0.07 whatever it started with: alpha 0.5 gets a factor of 0.14, and 0.5 * 0.14 is
            // 0.07. The floor of 0.01 prevents division by zero.
            for (const TacLand::Entry& e : sides[size_t(k)].entries) glows << with_alpha(e.colour, 0.07 / std::max(0.01, double(e.colour.alphaF())));
            draw_by_colour(p, sides[size_t(k)].lines, glows, 6.0 / s, false);
        }
        // Entries and lines of a side run in parallel, one colour for each line, because
        // draw_by_colour() pairs them by index.
        for (int k = 0; k < TacLand::KINDS; ++k) {
            if (!shown(k)) continue;
            QVector<QColor> colours;
            for (const TacLand::Entry& e : sides[size_t(k)].entries) colours << e.colour;
            draw_by_colour(p, sides[size_t(k)].lines, colours, sides[size_t(k)].w, false);
        }
    }
    // The grid (hairlines: no redraw for zoom).
    if (!grid_ok_) {
        grid_ = QPicture();
        if (ours) {
            QPainter p(&grid_);
            p.setPen(cosmetic(with_alpha(QColor(Pal::NEW_MID), 0.58)));
            p.drawLines(g.rims);
        }
    }
    // Region and gate lines.
    mid_ = QPicture();
    if (ours) {
        QPainter p(&mid_);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(cosmetic(with_alpha(QColor(Pal::TAC_REGION), 0.24), lf));
        p.drawLines(land.region_lines());
        if (on("links")) {
            p.setPen(cosmetic(with_alpha(QColor(Pal::INK_400), 0.22)));
            p.drawLines(g.gates);
        }
    }
    // Contest dashes.
    pulse_ = QPicture();
    if (ours) {
        QPainter p(&pulse_);
        p.setRenderHint(QPainter::Antialiasing, true);
        const TacLand::SideSet& set = land.sides()[TacLand::T_CONTEST];
        QVector<QColor> colours;
        for (const TacLand::Entry& e : set.entries) colours << e.colour;
        draw_by_colour(p, set.lines, colours, set.w, false);
    }
    // Sector links and dots (one batch of squares).
    dots_ = QPicture();
    if (on("links")) {
        QPainter p(&dots_);
        p.setPen(cosmetic(with_alpha(QColor(Pal::INK_300), 0.4)));
        p.drawLines(g.links_in);
        // Three pixels expressed in map units: at scale 2 a square is 1.5 units wide. Between zoom
        // steps the size drifts slightly, like the line widths.
        const double q = 3.0 / s;
        QVector<QRectF> rects;
        rects.reserve(g.dot_total);
        for (const auto& list : g.spots)
            for (const QPointF& d : list) rects << QRectF(d.x() - q / 2, d.y() - q / 2, q, q);
        p.setPen(Qt::NoPen);
        p.setBrush(with_alpha(QColor(Pal::INK_300), 0.85));
        p.drawRects(rects);
    }
}

// A camera layer: its picture rasterised once at a camera (the view plus a margin), then only
// moved and scaled with the camera until the view leaves it or the picture is recorded again.
// The raster is as large as the panel and its margin, whatever the zoom.
void TacPaint::layer(QPainter& p, int i, const QPicture& pic, double alpha)
{
    Raster& r = rasters_[size_t(i)];
    // An empty picture or an almost invisible layer leaves before any image is made, so fading out
    // also saves the raster work.
    if (alpha <= 0.01 || pic.isNull()) return;
    const double s = map_.cam_.scale();
    const QSizeF half(map_.width() / 2.0, map_.height() / 2.0);
    const QSize want(map_.width() + 2 * RASTER_MARGIN, map_.height() + 2 * RASTER_MARGIN);
    // The view in the raster's pixels must lie inside it.
    const double k = s / std::max(r.s0, 1e-9);
    // The view's corners, in raster pixels measured from the raster's centre. With a panel 800
    // wide, scale 2 and a camera moved 10 units since the raster was made, lo.x is (10 - 200) * 2
    // = -380 and hi.x is (10 + 200) * 2 = 420. The raster still serves if its half width, 400 plus
    // the margin, is at least 420.
    const QPointF lo = (map_.cam_.centre - QPointF(half.width(), half.height()) / s - r.c0) * r.s0;
    const QPointF hi = (map_.cam_.centre + QPointF(half.width(), half.height()) / s - r.c0) * r.s0;
    const double hx = want.width() / 2.0, hy = want.height() / 2.0;
    // The old image is reused only while it is valid, has the right size, covers the whole view
    // and is stretched or shrunk by less than a factor of two. Beyond that it would look too
    // coarse.
    const bool covers = r.ok && r.img.size() == want && lo.x() >= -hx && lo.y() >= -hy && hi.x() <= hx && hi.y() <= hy && k > 0.5 && k < 2.0;
    if (!covers) {
        // The buffer is allocated again only when the panel size changes. The fill is needed
        // either way, as old or uninitialised pixels would show through the transparent parts.
        if (r.img.size() != want) r.img = QImage(want, QImage::Format_ARGB32_Premultiplied);
        r.img.fill(Qt::transparent);
        // Centre and scale are stored together with the pixels, because they are what later frames
        // use to place this image under a moved camera.
        r.c0 = map_.cam_.centre;
        r.s0 = s;
        QPainter q(&r.img);
        // Puts the camera's centre in the middle of the raster: a map point c0 lands at hx - c0 *
        // s + c0 * s = hx. The translation comes before the scale, so it is counted in pixels.
        q.translate(hx - r.c0.x() * s, hy - r.c0.y() * s);
        q.scale(s, s);
        q.drawPicture(0, 0, pic);
        r.ok = true;
        ++map_.raster_draws_;
    }
    // Read after the block above, which may have changed r.s0; a fresh raster gives exactly 1 and
    // is drawn without smoothing or scaling.
    const double kk = s / r.s0;
    p.save();
    p.setOpacity(alpha);
    // Moves the origin to the screen position of the raster's own centre. If the camera has not
    // moved this is the panel's centre, and the image is then drawn from minus half its size.
    p.translate(half.width() + (r.c0.x() - map_.cam_.centre.x()) * s, half.height() + (r.c0.y() - map_.cam_.centre.y()) * s);
    if (std::abs(kk - 1.0) > 1e-9) {
        p.scale(kk, kk);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    p.drawImage(QPointF(-want.width() / 2.0, -want.height() / 2.0), r.img);
    p.restore();
}

// ---------------------------------------------------------------- marks

QRectF TacPaint::free_area() const
{
    // The space left between the panels, with a margin. QRect's bottom() is the last pixel row
    // inside, hence the + 1: a head from 0 to 39 makes the space start at 40 plus the margin.
    // Large panels can make the result negative in size, so the caller checks width and height
    // before using it.
    const double m = Kit::EDGE;
    const QRectF panel = map_.rect();
    double left = m, right = panel.width() - m, top = m, bottom = panel.height() - m;
    if (map_.legend_box_ && map_.legend_box_->isVisible()) right = map_.legend_box_->geometry().left() - m;
    if (map_.head_) top = map_.head_->geometry().bottom() + 1 + m;
    if (map_.spool_box_ && map_.spool_box_->isVisible()) top = std::max(top, double(map_.spool_box_->geometry().bottom() + 1 + m));
    if (map_.card_ && map_.card_->isVisible()) bottom = map_.card_->geometry().top() - m;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Tests the panels themselves without the margin of free_area(), so a point can pass here and
// still lie outside that rectangle. The head blocks its full height across the whole width,
// whatever its own width.
bool TacPaint::in_free(QPointF p) const
{
    if (!map_.rect().contains(p.toPoint())) return false;
    if (map_.head_ && p.y() <= map_.head_->geometry().bottom() + 1) return false;
    for (const QWidget* w : {static_cast<QWidget*>(map_.legend_box_), static_cast<QWidget*>(map_.card_), static_cast<QWidget*>(map_.spool_box_)})
        if (w && w->isVisible() && QRectF(w->geometry()).contains(p)) return false;
    return true;
}

QList<QRectF> TacPaint::panel_rects() const
{
    QList<QRectF> out;
    if (map_.head_) out << QRectF(map_.head_->geometry());
    if (map_.legend_box_ && map_.legend_box_->isVisible()) out << QRectF(map_.legend_box_->geometry());
    if (map_.card_ && map_.card_->isVisible()) out << QRectF(map_.card_->geometry());
    if (map_.spool_box_ && map_.spool_box_->isVisible()) out << QRectF(map_.spool_box_->geometry());
    return out;
}

// Null when there is no own region, when that region is the picked one, or when it is off the
// panel or under a box. station_marks(), plans() and paint() share this rectangle, so crests give
// way to exactly the place where the tag is drawn.
QRectF TacPaint::you_rect() const
{
    const QString me = map_.model_._me();
    if (me.isEmpty() || me == map_.model_.picked()) return {};
    const QPointF at = map_.region_screen(me);
    if (!finite(at) || !in_free(at)) return {};
    const int px = map_.phone() ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
    const QFont f = Kit::sized(Kit::section_font(), px);
    const double w = QFontMetricsF(f).horizontalAdvance(QStringLiteral("You"));
    const double h = 1.2 * px;
    const double r = map_.cam_.radius();
    // The own region's ring has radius r + 3 and the tag ends 3 pixels above it. With r = 20 and a
    // 10 pixel font, the box runs from 38 to 26 pixels above the centre.
    return QRectF(at.x() - w / 2, at.y() - (r + 3) - 3 - h, w, h);
}

QList<TacPaint::Mark> TacPaint::station_marks() const
{
    QList<Mark> out;
    if (map_.model_.order().isEmpty() || map_.width() <= 0) return out;
    const double lf = line_factor();
    const double side = CREST_PX * lf;
    const double r = map_.cam_.radius();
    // The crest rises as the near level grows, from 0.7 r to r + 2 above the centre. For r = 20
    // that is 14 pixels far out, 18 halfway and 22 close in.
    const double lift = r * 0.7 + (r + 2 - r * 0.7) * near_level();
    const QRectF you = you_rect();
    const QRectF panel = map_.rect();
    for (const QString& id : map_.model_.order()) {
        const Dict row = map_.model_.rows().value(id);
        // A station's holder takes precedence over a port. With the factions layer off, the holder
        // is blank and a port region still shows its port mark.
        QString holder = map_.legend_.on(QStringLiteral("factions")) ? TacFacts::station_of(row) : QString();
        if (holder.isEmpty() && row.get_bool(QStringLiteral("port"))) holder = QStringLiteral("port");
        if (holder.isEmpty()) continue;
        const QPointF at = map_.region_screen(id);
        if (!finite(at)) continue;
        QRectF box(at.x() - side / 2, at.y() - lift - side, side, side);
        // A claimed region also carries a structure mark, centred on the region. Shifting by half
        // of both widths plus 4 sets them side by side with a 4 pixel gap.
        if (map_.legend_.on(QStringLiteral("charters")) && !row.value(QStringLiteral("claim_colour")).is_null())
            box.translate(-((side + STRUCTURE_PX * lf) / 2 + 4), 0);
        // A crest that would touch the "You" tag moves beside it. It goes left only if there is
        // room, and either the right side would leave the panel or the crest already lies left of
        // the tag's centre; otherwise it goes right.
        if (!you.isNull() && box.adjusted(-2, -2, 2, 2).intersects(you)) {
            const double left = you.left() - side - 4;
            const bool right_out = you.right() + 4 + side > panel.right();
            if (left >= panel.left() && (right_out || box.center().x() < you.center().x())) box.moveLeft(left);
            else box.moveLeft(you.right() + 4);
        }
        if (!box.intersects(panel)) continue;
        out << Mark{id, holder, holder == u"port" ? QColor(Pal::PEARL) : Pal::faction(holder), box};
    }
    return out;
}

// One region can give two marks: a claim above its centre and a "fob" to its right. Their kind
// decides how they look, since paint() fills "bastion" and outlines the other.
QList<TacPaint::Mark> TacPaint::structure_marks() const
{
    QList<Mark> out;
    if (!map_.legend_.on(QStringLiteral("charters")) || map_.model_.order().isEmpty() || map_.width() <= 0) return out;
    const double side = STRUCTURE_PX * line_factor();
    const double r = map_.cam_.radius();
    const QRectF panel = map_.rect();
    const Var& colour = map_.model_.full().get_dict(QStringLiteral("charter")).value(QStringLiteral("colour"));
    const QColor mine = colour.is_number() ? Pal::charter(colour) : QColor(Pal::SEA);
    for (const QString& id : map_.model_.order()) {
        const Dict row = map_.model_.rows().value(id);
        const QPointF at = map_.region_screen(id);
        if (!finite(at)) continue;
        if (!row.value(QStringLiteral("claim_colour")).is_null()) {
            const QRectF box(at.x() - side / 2, at.y() - r * 0.7 - side, side, side);
            if (box.intersects(panel)) out << Mark{id, QStringLiteral("bastion"), map_.model_._claim_hue(row), box};
        }
        if (map_.model_.jump_target(id).get_text(QStringLiteral("kind")) == QLatin1String("fob")) {
            const QRectF box(at.x() + r * 0.75, at.y() - side / 2, side, side);
            if (box.intersects(panel)) out << Mark{id, QStringLiteral("fob"), mine, box};
        }
    }
    return out;
}

QList<TacPaint::Site> TacPaint::site_marks() const
{
    QList<Site> out;
    const Var& sites = map_.model_.shown().value(QStringLiteral("sites"));
    // No sites are returned while the lattice is busy, while they are faded out, or with the links
    // layer off. site_at() reads this same list, so a site that is not drawn cannot be pointed at
    // either.
    if (!sites.is_dict() || map_.model_.order().isEmpty() || map_.width() <= 0 || map_.lattice_.busy() || near_level() <= 0.01 ||
        !map_.legend_.on(QStringLiteral("links")))
        return out;
    const TacLattice::Geo& g = map_.lattice_.geo();
    // The spots in map units, made again for a new geometry, map or sites block.
    if (site_key_ != g.key || site_map_ != map_.model_.shown_map() || !site_block_.same(sites)) {
        site_key_ = g.key;
        site_map_ = map_.model_.shown_map();
        site_block_ = sites;
        site_spots_.clear();
        for (const auto& [rid, list] : sites.dict()) {
            const int i = g.ids.indexOf(rid);
            if (i < 0 || i >= g.frames.size() || !list.is_array()) continue;
            for (const Var& row : list.array()) {
                const Array cell = row.get(QStringLiteral("cell")).to_array();
                if (!row.is_dict() || cell.size() < 2 || !cell.at(0).is_number() || !cell.at(1).is_number()) continue;
                site_spots_ << Site{rid, row.dict(), TacLattice::cell_spot(g, i, rid, int(cell.at(0).to_int()), int(cell.at(1).to_int()))};
            }
        }
    }
    const QRectF panel = QRectF(map_.rect()).adjusted(-SITE_REACH, -SITE_REACH, SITE_REACH, SITE_REACH);
    // The cached spots are in map units, while the returned ones are in screen pixels, although
    // both use the same struct. The reach around the panel keeps marks that are only partly
    // outside.
    for (const Site& s : site_spots_) {
        const QPointF at = map_.cam_.to_screen(s.at);
        if (panel.contains(at)) out << Site{s.id, s.row, at};
    }
    return out;
}

QString TacPaint::site_at(QPointF p, Dict* row) const
{
    const double reach = map_.phone() ? 12.5 : SITE_REACH;
    QString best;
    double best_d = reach;
    bool any = false;
    for (const Site& s : site_marks()) {
        const double d = std::hypot(s.at.x() - p.x(), s.at.y() - p.y());
        // The nearest site within reach wins, and at equal distance the later one does, because
        // only a larger distance is skipped. With sites at 8, 5 and 5 pixels the third is
        // returned. `row` may be null and is written only on a hit.
        if (d > reach || (any && d > best_d)) continue;
        best = site_tip(s.row);
        best_d = d;
        any = true;
        if (row) *row = s.row;
    }
    return best;
}

// The name is given away only for a site that is both found and named; anything else gets the text
// for an unknown site, even if the row carries a name.
QString TacPaint::site_tip(const Dict& row)
{
    const QString name = engine::one_line(row.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
    if (row.get_bool(QStringLiteral("found")) && !name.isEmpty()) {
        QString kind = engine::one_line(row.get_text(QStringLiteral("kind_name")), OneMap::TEXT_MAX);
        if (kind.isEmpty()) kind = QStringLiteral("Site");
        return Kit::tip(name, row.get_bool(QStringLiteral("cleared")) ? QStringLiteral("%1, cleared until the next storm.").arg(kind)
                                                                         : QStringLiteral("%1, found.").arg(kind));
    }
    return Kit::tip(QStringLiteral("Unknown site"), QStringLiteral("not yet found. Fly into its sector to find it."));
}

void TacPaint::hex_mark(QPainter& p, QPointF c, double radius, const QColor& colour, bool filled)
{
    const QPolygonF h = hexagon(c, radius, -90.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The dark 4 pixel line goes down first and the 2 pixel coloured outline over it, which leaves
    // a dark rim of one pixel on each side for contrast with the land.
    p.setPen(QPen(with_alpha(QColor(Pal::VOID), 0.85), 4));
    p.drawPolyline(h);
    if (filled) {
        p.setBrush(colour);
        p.setPen(QPen(with_alpha(QColor(Pal::INK_900), 0.9), 1));
        p.drawPolygon(h);
        p.setPen(Qt::NoPen);
        p.setBrush(with_alpha(QColor(Pal::INK_900), 0.9));
        p.drawEllipse(c, radius * 0.28, radius * 0.28);
    } else {
        p.setPen(QPen(colour, 2));
        p.drawPolyline(h);
    }
    p.restore();
}

void TacPaint::draw_label(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour)
{
    const QFontMetricsF fm(font);
    // Text is drawn from its baseline, so the offset centres the glyphs in the box: with ascent 10
    // and descent 2 the baseline is 4 below the middle and the text spans 6 either way. The box's
    // width is not enforced here.
    const QPointF at(box.left(), box.center().y() + (fm.ascent() - fm.descent()) / 2.0);
    p.save();
    p.setFont(font);
    // The 4 px outline as the text drawn around it (glyphs come from the cache; a stroked
    // text path would cost a path per label each frame).
    p.setPen(with_alpha(QColor(Pal::VOID), 0.85));
    // Eight offsets at about the same distance, since 1.4 is close to 2 divided by the square root
    // of 2. The coloured text must come last to cover the middle.
    static const QPointF RING[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1.4, -1.4}, {1.4, -1.4}, {-1.4, 1.4}, {1.4, 1.4}};
    for (const QPointF& d : RING) p.drawText(at + d, text);
    p.setPen(colour);
    p.drawText(at, text);
    p.restore();
}

void TacPaint::storm_mark(QPainter& p, QPointF at, int px)
{
    const QFont f = Kit::sized(Kit::face(), px);
    const QFontMetricsF fm(f);
    const QString t = QStringLiteral("!");
    const QPointF base(at.x() - fm.horizontalAdvance(t) / 2, at.y() + (fm.ascent() - fm.descent()) / 2);
    QPainterPath path;
    path.addText(base, f, t);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 4 pixel stroke is centred on the glyph's edge, so 2 pixels show outside and the fill
    // covers the inner half. Filling first would leave the glyph too thin.
    p.strokePath(path, QPen(with_alpha(QColor(Pal::VOID), 0.9), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, QColor(Pal::WARN));
    p.restore();
}

void TacPaint::site_mark(QPainter& p, QPointF at, double half, const QColor& colour, double alpha, bool filled)
{
    // The first corner is repeated so that drawPolyline closes the diamond. The fade is worked
    // into the colours here, so callers pass alpha and need not set the painter's opacity.
    QPolygonF d{at + QPointF(0, -half), at + QPointF(half, 0), at + QPointF(0, half), at + QPointF(-half, 0), at + QPointF(0, -half)};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(with_alpha(QColor(Pal::VOID), 0.85 * alpha), 4));
    p.drawPolyline(d);
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(with_alpha(colour, alpha));
        p.drawPolygon(d);
    } else {
        p.setPen(QPen(with_alpha(colour, alpha), 1.5));
        p.drawPolyline(d);
    }
    p.restore();
}

// ---------------------------------------------------------------- labels

bool TacPaint::names_shown() const { return map_.cam_.zoom >= TacLabels::NAME_ZOOM; }

// Plans the owner and region labels again only when something in the key has changed. Both label
// getters call it, so within one frame the second call usually costs only the building of the key.
void TacPaint::plans() const
{
    const TacModel& m = map_.model_;
    // The key must hold what the plan depends on: camera, panel size, picked and own region, model
    // stamp, device, panel boxes, legend switches, jump targets and the number of lands. A new
    // input that moves or hides a label has to be added here, or old labels stay on screen.
    Array key{Var(map_.cam_.centre.x()), Var(map_.cam_.centre.y()), Var(map_.cam_.zoom), Var(map_.width()), Var(map_.height()),
              Var(m.picked()), Var(m._me()), Var(m.stamp()), Var(map_.phone())};
    for (const QRectF& r : panel_rects()) key << Var(r.x()) << Var(r.y()) << Var(r.width()) << Var(r.height());
    for (const QString& l : TacLegend::LAYERS) key << Var(map_.legend_.on(l));
    key << m.full().value(QStringLiteral("quick_jump")).get(QStringLiteral("targets"));
    key << Var(qint64(map_.land_.lands().size()));
    const QString k = engine::json::write_text(Var(key));
    if (k == plans_key_) return;
    plans_key_ = k;
    const QRectF panel = map_.rect();
    const QList<QRectF> rects = panel_rects();
    // Space already used by panels, crests, structure marks and the "You" tag is collected before
    // any name is placed. These come from the same functions paint() draws from.
    QList<QRectF> taken = rects;
    for (const Mark& mk : station_marks()) taken << mk.box;
    for (const Mark& mk : structure_marks()) taken << mk.box;
    const QRectF you = you_rect();
    if (!you.isNull()) taken << you;
    const TacLabels::Sizes sz = sizes();
    const QFont owner_font = Kit::section_font();
    const QFont region_font = Kit::body_font();
    // One set of metrics per font and size for the whole plan.
    auto measure = [](const QFont& base) {
        // The metrics sit behind a shared pointer so that copies of the returned function share
        // one cache. The font is captured by value because the function outlives this call.
        auto metrics = std::make_shared<QHash<int, QFontMetricsF>>();
        return [base, metrics](const QString& t, int px) {
            auto it = metrics->find(px);
            if (it == metrics->end()) it = metrics->insert(px, QFontMetricsF(Kit::sized(base, px)));
            return it->horizontalAdvance(t);
        };
    };
    owner_plan_.clear();
    region_plan_.clear();
    // A snapshot is kept because the owner labels refer to lands by index; paint() looks the index
    // up in this list and not in the live one.
    plan_lands_ = map_.land_.lands();
    // Land positions mean something only on the map they were made for, so nothing is planned
    // while the land data still belongs to another map.
    if (!plan_lands_.isEmpty() && map_.head_ && map_.land_.land_map() == m.shown_map()) {
        QList<TacLabels::Land> lands;
        for (const TacLand::Land& l : plan_lands_)
            lands << TacLabels::Land{l.name, map_.cam_.to_screen(l.at), l.cells, l.charter, l.mine,
                                     map_.legend_.on(l.charter ? QStringLiteral("charters") : QStringLiteral("factions"))};
        owner_plan_ = TacLabels::owner_plan(lands, map_.lattice_.geo().cells_mean, panel, rects, taken, sz, measure(owner_font));
    }
    if (names_shown() && map_.head_ && !m.order().isEmpty()) {
        QList<TacLabels::Region> regions;
        const QPointF mid = panel.center();
        for (const QString& id : m.order()) {
            const QPointF at = map_.name_screen(id);
            if (!finite(at) || !panel.contains(at)) continue;
            const bool keep = id == m.picked() || id == m._me();
            regions << TacLabels::Region{id, TacFacts::name_of(m.rows().value(id), id), at, keep};
        }
        // The picked region goes first, then the own one, then the rest from the panel's centre
        // outwards. label_plan() receives the regions in this order.
        auto rank = [&](const TacLabels::Region& r) { return r.id == m.picked() ? 0 : r.id == m._me() ? 1 : 2; };
        std::stable_sort(regions.begin(), regions.end(), [&](const TacLabels::Region& a, const TacLabels::Region& b) {
            if (rank(a) != rank(b)) return rank(a) < rank(b);
            return std::hypot(a.at.x() - mid.x(), a.at.y() - mid.y()) < std::hypot(b.at.x() - mid.x(), b.at.y() - mid.y());
        });
        QList<TacLabels::Placed> placed = TacLabels::label_plan(regions, 0.7 * map_.cam_.radius(), panel, rects, taken, sz, measure(region_font));
        // The planner's index points into the sorted list, which is gone after this block. It is
        // turned into the region's place in the model: if the picked region is seventh there but
        // first here, 0 becomes 6.
        for (TacLabels::Placed& p : placed) p.index = map_.index_of(regions.at(p.index).id);
        region_plan_ = placed;
    }
}

QList<TacLabels::Placed> TacPaint::owner_labels() const
{
    plans();
    return owner_plan_;
}

QList<TacLabels::Placed> TacPaint::region_labels() const
{
    plans();
    return region_plan_;
}

// ---------------------------------------------------------------- the panel

void TacPaint::paint(QPainter& p)
{
    const TacModel& m = map_.model_;
    const QRectF panel = map_.rect();
    const bool phone = map_.phone();
    p.fillRect(panel, QColor(Pal::NEW_VOID));
    // The chart backdrop.
    // The chart backdrop, tiled once per map, detail and panel size.
    const QString detail = Kit::background_detail();
    const QString key = m.shown_map() + u'|' + detail + u'|' + QString::number(map_.width()) + u'x' + QString::number(map_.height());
    if (key != backdrop_key_) {
        backdrop_key_ = key;
        // Cleared first, so that with the detail off or no image available only the flat fill
        // remains. A new QImage holds undefined pixels, which is why it is filled before tiling.
        backdrop_ = QImage();
        const QImage neb = detail == QLatin1String("off") ? QImage()
                                                          : Art::nebula(m.shown_map() == QLatin1String("rift") ? QStringLiteral("rift") : QStringLiteral("tier-1"));
        if (!neb.isNull()) {
            backdrop_ = QImage(map_.size(), QImage::Format_ARGB32_Premultiplied);
            backdrop_.fill(Qt::transparent);
            QPainter b(&backdrop_);
            Art::tile(b, neb, panel, with_alpha(QColor(Pal::PEARL), detail == QLatin1String("full") ? 0.32 : 0.22));
        }
    }
    if (!backdrop_.isNull()) p.drawImage(QPointF(0, 0), backdrop_);
    // Without regions only the backdrop and this message are drawn; the early return also keeps
    // sync_land() and the marks from running on an empty model.
    if (m.order().isEmpty()) {
        const QFont f = Kit::sized(Kit::body_font(), phone ? Kit::phone_px(Pal::BODY_PX) : Pal::BODY_PX);
        p.setFont(f);
        p.setPen(Kit::ink(Pal::INK_300));
        p.drawText(QRectF(0, panel.height() / 2 - 20, panel.width(), 40), Qt::AlignCenter, QStringLiteral("The map arrives with the next update."));
        return;
    }
    // Must come before the layers, which would otherwise show pictures of an older model or zoom
    // step.
    sync_land(false);
    const double s = map_.cam_.scale();
    const QPointF origin = QPointF(panel.width() / 2, panel.height() / 2) - map_.cam_.centre * s;
    const double mid = mid_level(), near = near_level();
    const double beat = beat_at(map_.pulse_, m.raids_still() || Kit::_still_ui());
    Q_UNUSED(origin);
    // Each number is a slot in rasters_ and must belong to one picture only, since layer() decides
    // on reuse by slot and does not compare pictures. The order is from bottom to top.
    layer(p, 0, land_, 1.0);
    layer(p, 1, grid_, near);
    layer(p, 2, mid_, mid);
    layer(p, 3, pulse_, mid * beat);
    layer(p, 4, dots_, map_.legend_.on(QStringLiteral("links")) ? near : 0.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double r = map_.cam_.radius();
    const double now = map_.now_s();
    const Dict raids = m.shown().get_dict(QStringLiteral("raids"));
    // Incursion rings, fading out as the region marks' crosshairs fade in.
    const double raid_alpha = (1.0 - near) * beat;
    if (m.raid_count() > 0 && raid_alpha > 0.01) {
        const double ring = std::max(r, 10.0);
        const QImage cross = Kit::icon(QStringLiteral("crosshair"));
        for (const QString& id : m.order()) {
            const Var& raid = raids.value(id);
            if (!raid.is_dict() || raid.dict().empty()) continue;
            const QPointF at = map_.region_screen(id);
            if (!finite(at) || !panel.adjusted(-ring - 2, -ring - 2, ring + 2, ring + 2).contains(at)) continue;
            const double share = raid.get_bool(QStringLiteral("live")) ? 1.0 : 0.55;
            p.save();
            p.setOpacity(raid_alpha);
            p.setPen(Qt::NoPen);
            p.setBrush(with_alpha(QColor(Pal::FLARE), 0.22 * share));
            p.drawEllipse(at, ring, ring);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(with_alpha(QColor(Pal::FLARE), share), 1.5));
            p.drawEllipse(at, ring, ring);
            tinted(p, QRectF(at.x() - 5, at.y() - 5, 10, 10), cross, QColor(Pal::FLARE), share);
            p.restore();
        }
    }
    // Region marks.
    const double side = std::clamp(r * 0.45, MARK_MIN, MARK_MAX);
    const QString me = m._me();
    for (const QString& id : m.order()) {
        const QPointF at = map_.region_screen(id);
        if (!finite(at) || !panel.adjusted(-r - 16, -r - 16, r + 16, r + 16).contains(at)) continue;
        // If the own region is also picked, only the picked ring is drawn. The own ring has a
        // wider dark line underneath, and it gives way to the arrow further down when the region
        // is out of free view.
        if (id == m.picked()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(Pal::LANTERN), 1.6));
            p.drawPolyline(hexagon(at, r + 3, 30));
        } else if (id == me && in_free(at)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(with_alpha(QColor(Pal::VOID), 0.85), 2.5 + 2 * 2));
            p.drawPolyline(hexagon(at, r + 3, 30));
            p.setPen(QPen(QColor(Pal::SEA), YOU_PX));
            p.drawPolyline(hexagon(at, r + 3, 30));
        }
        // The rings above show at any zoom; the small icons and the bar below only close in. The
        // opacity set next applies to them together, and tinted() multiplies its own alpha into
        // it.
        if (near <= 0.01) continue;
        const Dict row = m.rows().value(id);
        p.save();
        p.setOpacity(near);
        if (TacFacts::campaign_text(row).size() > 0) {
            const QString c = row.get_text(QStringLiteral("campaign"));
            tinted(p, QRectF(at.x() + r * 0.7, at.y() - r * 0.7 - side, side, side), Kit::icon(QStringLiteral("flag")),
                   Pal::is_faction(c) ? Pal::faction(c) : QColor(Pal::PEARL), 1.0);
        }
        const double prog = TacFacts::prog_of(row);
        // A negative progress means no bar, while zero still draws the empty track. With r = 20
        // the track is 28 pixels wide, and progress 0.25 fills 7 of them.
        if (prog >= 0) {
            const QRectF bar(at.x() - r * 0.7, at.y() - r * 0.7 - 5, r * 1.4, 3);
            p.fillRect(bar, with_alpha(QColor(Pal::INK_700), 0.9));
            p.fillRect(QRectF(bar.topLeft(), QSizeF(bar.width() * prog, bar.height())), QColor(Pal::CONTESTED));
        }
        const Var& raid = raids.value(id);
        if (raid.is_dict() && !raid.dict().empty()) {
            const QString f = raid.get_text(QStringLiteral("faction"));
            tinted(p, QRectF(at.x() - r * 0.7 - side, at.y() - r * 0.7 - side, side, side), Kit::icon(QStringLiteral("crosshair")),
                   Pal::is_faction(f) ? Pal::faction(f) : QColor(Pal::FLARE), raid.get_bool(QStringLiteral("live")) ? 1.0 : 0.55);
        }
        if (!m.jump_target(id).empty())
            tinted(p, QRectF(at.x() - r * 0.7 - side, at.y() + r * 0.7, side, side), Kit::icon(QStringLiteral("rocket-launch")), QColor(Pal::SEA), 0.85);
        p.restore();
    }
    // Crests, structures, sites.
    const double lf = line_factor();
    // Without a visible band the limit is far above the panel and so has no effect at the top. On
    // the phone a crest must lie wholly inside the remaining area, so one cut by an edge is left
    // out there but drawn on the desktop.
    const double band_bottom = map_.band_ && map_.band_->isVisible() ? map_.band_->geometry().bottom() + 1 : -1e9;
    for (const Mark& mk : station_marks()) {
        if (phone && !QRectF(0, band_bottom, panel.width(), panel.height() - band_bottom).contains(mk.box.adjusted(-2, -2, 2, 2))) continue;
        const QPointF c = mk.box.center();
        const double rad = mk.box.width() / 2 + 2;
        p.setPen(Qt::NoPen);
        p.setBrush(with_alpha(QColor(Pal::VOID), 0.7));
        p.drawEllipse(c, rad, rad);
        p.setBrush(Qt::NoBrush);
        const double w = 1.5 * lf;
        p.setPen(QPen(mk.colour, w));
        // The pen is centred on its path, so half its width is taken off the radius to keep the
        // ring's outer edge level with the dark disc.
        p.drawEllipse(c, rad - w / 2, rad - w / 2);
        if (mk.kind == u"port") {
            const double in = mk.box.width() * 0.15;
            tinted(p, mk.box.adjusted(in, in, -in, -in), Kit::icon(QStringLiteral("anchor")), mk.colour, 0.95);
        } else {
            const QImage emblem = Art::emblem(mk.kind, true);
            if (!emblem.isNull()) {
                p.save();
                p.setOpacity(0.95);
                p.drawImage(mk.box.adjusted(1, 1, -1, -1), emblem);
                p.restore();
            } else {
                // With no emblem image, the first letter of the faction's name stands in.
                p.setFont(Kit::sized(Kit::body_font(), Pal::LABEL_PX));
                p.setPen(mk.colour);
                p.drawText(mk.box, Qt::AlignCenter, Pal::faction_name(mk.kind).left(1));
            }
        }
    }
    for (const Mark& mk : structure_marks()) hex_mark(p, mk.box.center(), mk.box.width() / 2, mk.colour, mk.kind == u"bastion");
    for (const Site& st : site_marks()) {
        const double half = SITE_PX * lf;
        const bool found = st.row.get_bool(QStringLiteral("found"));
        site_mark(p, st.at, half, found ? QColor(Pal::PEARL) : QColor(Pal::INK_300), near, found);
        const QString name = engine::one_line(st.row.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
        if (found && !name.isEmpty()) {
            const int px = phone ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
            const QFont f = Kit::sized(Kit::body_font(), px);
            const double w = QFontMetricsF(f).horizontalAdvance(name);
            p.save();
            p.setOpacity(near);
            draw_label(p, QRectF(st.at.x() + half + 4, st.at.y() - 0.65 * px, w, 1.3 * px), name, f, QColor(Pal::INK_200));
            p.restore();
        }
    }
    // The "you" arrow.
    const QPointF you_at = me.isEmpty() ? QPointF(qQNaN(), qQNaN()) : map_.region_screen(me);
    const QRectF free = free_area();
    if (finite(you_at) && !in_free(you_at) && free.width() > Kit::TAP_PX && free.height() > Kit::TAP_PX) {
        const QRectF inner = free.adjusted(MARK_MAX, MARK_MAX, -MARK_MAX, -MARK_MAX);
        QPointF dir = you_at - inner.center();
        const double len = std::hypot(dir.x(), dir.y());
        // If the region lies exactly at the centre there is no direction to normalise, so the
        // arrow points up instead of dividing by zero.
        dir = len > 0 ? dir / len : QPointF(0, -1);
        // Finds where the ray from the centre leaves the inner rectangle: the nearer of its
        // vertical and horizontal sides. For a 400 by 200 area and direction (0.6, 0.8) the
        // distances are 333 and 125, so the tip lies 125 out, at (75, 100) from the centre. A
        // component near zero is skipped to avoid a huge quotient.
        double ray = 1e300;
        if (std::abs(dir.x()) > 0.0001) ray = std::min(ray, inner.width() / 2 / std::abs(dir.x()));
        if (std::abs(dir.y()) > 0.0001) ray = std::min(ray, inner.height() / 2 / std::abs(dir.y()));
        const QPointF tip = inner.center() + dir * ray;
        const QPointF side_v(-dir.y(), dir.x());
        const QPolygonF tri{tip + dir * 10, tip - dir * 6 + side_v * 5, tip - dir * 6 - side_v * 5};
        p.setPen(QPen(with_alpha(QColor(Pal::VOID), 0.85), 3));
        p.setBrush(with_alpha(QColor(Pal::VOID), 0.85));
        p.drawPolygon(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Pal::SEA));
        p.drawPolygon(tri);
        const QString text = m.rows().contains(me) ? QStringLiteral("You: %1").arg(TacFacts::name_of(m.rows().value(me), me)) : QStringLiteral("You");
        const int px = phone ? Kit::phone_px(Pal::BODY_PX) : Pal::BODY_PX;
        const QFont f = Kit::sized(Kit::body_font(), px);
        const QSizeF box(QFontMetricsF(f).horizontalAdvance(text), 1.3 * px);
        // Half the text box's extent along the arrow, plus 16, so the text stays clear of the
        // triangle at any angle. For an arrow pointing right and text 80 wide, the centre is 56
        // back from the tip and the text's edge 16 back.
        const double away = 16 + (std::abs(dir.x()) * box.width() + std::abs(dir.y()) * box.height()) / 2;
        QPointF c = tip - dir * away;
        QRectF b(c.x() - box.width() / 2, c.y() - box.height() / 2, box.width(), box.height());
        // The right and bottom limits are applied last, so text too large for the free area keeps
        // those edges inside and overruns on the left or top.
        if (b.left() < free.left()) b.moveLeft(free.left());
        if (b.right() > free.right()) b.moveRight(free.right());
        if (b.top() < free.top()) b.moveTop(free.top());
        if (b.bottom() > free.bottom()) b.moveBottom(free.bottom());
        draw_label(p, b, text, f, QColor(Pal::SEA));
    }
    // Owner names, region names, the "You" tag.
    for (const TacLabels::Placed& pl : owner_labels()) {
        // The index refers to plan_lands_, the snapshot taken with the plan; one outside it is
        // skipped.
        if (pl.index < 0 || pl.index >= plan_lands_.size()) continue;
        const TacLand::Land& l = plan_lands_.at(pl.index);
        draw_label(p, pl.box, pl.text, Kit::sized(Kit::section_font(), pl.px), l.hue);
        if (l.mine) {
            const QPointF c(pl.box.left() - 8, pl.box.center().y());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Pal::SEA));
            p.drawPolygon(QPolygonF{c + QPointF(0, -4), c + QPointF(4, 0), c + QPointF(0, 4), c + QPointF(-4, 0)});
        }
    }
    for (const TacLabels::Placed& pl : region_labels()) {
        // An index outside the model's order gives an empty id, and the label is still drawn from
        // its own text.
        const QString id = pl.index >= 0 ? m.order().value(pl.index) : QString();
        const bool bright = id == m.picked() || id == me;
        draw_label(p, pl.box, pl.text, Kit::sized(Kit::body_font(), pl.px), bright ? QColor(Pal::PEARL) : Kit::ink(Pal::INK_200));
    }
    const QRectF you = you_rect();
    if (!you.isNull()) {
        const int px = phone ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
        draw_label(p, you, QStringLiteral("You"), Kit::sized(Kit::section_font(), px), QColor(Pal::SEA));
    }
    // Storm marks.
    const double storm_alpha = mid * beat;
    if (map_.legend_.on(QStringLiteral("storms")) && storm_alpha > 0.01) {
        p.save();
        p.setOpacity(storm_alpha);
        for (const QString& id : m.order()) {
            const double at_s = m._storm_of(m.rows().value(id));
            // Marks storms that are still ahead but no more than STORM_MARK_S away; one that has
            // begun is left out. Written as a negated condition, it also skips a NaN time.
            if (!(at_s > now && at_s - now <= STORM_MARK_S)) continue;
            const QPointF at = map_.region_screen(id);
            if (!finite(at) || !panel.adjusted(-r - 16, -r - 16, r + 16, r + 16).contains(at)) continue;
            storm_mark(p, at + QPointF(r * 0.8, r * 0.8), Pal::HEAD_PX);
        }
        p.restore();
    }
}
