/*
 * Holds one quest goal and turns it, frame by frame, into a ring or dashed circle on the map, or
 * into an arrow at the rim of the open view. A raw dictionary goes through normalize into goal_; a
 * difference from the goal before restarts the glow and raises the revision that draw_key builds
 * on. sync has to run before hit, draw_key and paint, since it works out on_map and screen_ for
 * them. The shown goal is a static shared by all markers, so the last set_goal wins. Text widths,
 * pens and the label layout are cached between frames.
 */
#include "skills/waypoint_marker.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "map/hex_grid.h"
#include "map/keymap.h"
#include "skills/goal_arrow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A whole number from a value when it is a finite number within a cell-sized range (checked
// before the conversion); the fallback otherwise.
std::optional<int> small_whole(const Var& v)
{
    if (!v.is_number()) return std::nullopt;
    const double d = v.to_float();
    // Casting a double outside int's range is undefined, and a NaN would slip past both
    // comparisons, hence the separate finite test. The cast drops the fraction toward zero: 2.9
    // gives 2 and -2.9 gives -2.
    if (!std::isfinite(d) || d > 1.0e6 || d < -1.0e6) return std::nullopt;
    return int(std::trunc(d));
}

// A cell from a list of two numbers; entries after the second are ignored, and one bad number
// rejects the whole pair.
std::optional<QPoint> pair_of(const Var& v)
{
    if (!v.is_array()) return std::nullopt;
    const Array& a = v.array();
    if (a.size() < 2) return std::nullopt;
    const auto x = small_whole(a.at(0));
    const auto y = small_whole(a.at(1));
    if (!x || !y) return std::nullopt;
    return QPoint(*x, *y);
}

// The shown goal is static and outlives a marker, so a hook registered during static
// initialisation empties it at a scene reset.
const bool reset_shown = Kit::on_scene_reset([] { WaypointMarker::reset_shown(); });

}  // namespace

WaypointMarker::WaypointMarker(QWidget* layer)
{
    (void)reset_shown;
    if (layer) {
        arrow_ = new GoalArrow(layer);
    } else {
        // Without a layer there is no Qt parent to delete the arrow, so loose_ owns it and arrow_
        // merely points at it.
        loose_ = std::make_unique<GoalArrow>();
        arrow_ = loose_.get();
    }
    connect(arrow_, &QAbstractButton::clicked, this, [this] { Q_EMIT centre_asked(); });
}

WaypointMarker::~WaypointMarker()
{
    // Another marker may have set the shared goal since, so it is emptied only when it equals this
    // marker's goal.
    if (shown_ == goal_) shown_ = Goal();
    // A loose arrow is deleted by loose_; deleting it here too would free it twice. An arrow on a
    // layer would outlive the marker, and the QPointer is null if the layer has already deleted
    // it.
    if (arrow_ && !loose_) delete arrow_.data();
}

void WaypointMarker::adopt(QWidget* layer)
{
    if (!layer || !arrow_ || arrow_->parentWidget() == layer) return;
    // Ownership is given up before the layer becomes the parent, because a Qt parent deletes its
    // children and loose_ would delete the arrow again.
    if (loose_) (void)loose_.release();
    arrow_->hide();
    arrow_->setParent(layer);
    // The old layer's open area no longer applies, and a width of 0 makes the next sync measure
    // the text afresh.
    place_.open = QRectF();
    sized_w_ = 0;
}

WaypointMarker::Goal WaypointMarker::normalize(const Dict& raw)
{
    Goal g;
    g.set = true;
    const QString kind = raw.get_text(QStringLiteral("kind"));
    g.kind = kind.isEmpty() ? QStringLiteral("point") : kind;
    g.layer = raw.get_text(QStringLiteral("layer"));
    g.layer_name = raw.get_text(QStringLiteral("layer_name"));
    g.label = raw.get_text(QStringLiteral("label"));
    g.text = raw.get_text(QStringLiteral("text"));
    g.to_name = raw.get_text(QStringLiteral("to_name"));
    g.live = raw.get_bool(QStringLiteral("live"));
    // A missing or malformed cell leaves the default (-1, -1), which spot and here treat as no
    // cell.
    if (const auto c = pair_of(raw.value(QStringLiteral("cell")))) g.cell = *c;
    const Var& area = raw.value(QStringLiteral("area"));
    if (area.is_dict()) {
        if (const auto c = pair_of(area.dict().value(QStringLiteral("cell")))) {
            g.area_cell = *c;
            const Var& r = area.dict().value(QStringLiteral("r"));
            // A missing or negative radius becomes 0, so area_r stays at -1 only when there is no
            // usable area; paint relies on that.
            g.area_r = std::max(0, small_whole(r).value_or(0));
        }
    }
    // A captain's label "Vega" becomes "Captain Vega", one that already has the word in any case
    // stays, and an empty one becomes "Captain" once trimmed.
    if (g.kind == u"captain" && !g.label.contains(QStringLiteral("captain"), Qt::CaseInsensitive))
        g.label = (QStringLiteral("Captain ") + g.label).trimmed();
    return g;
}

bool WaypointMarker::markable(const Dict& raw)
{
    return !raw.empty() && (raw.value(QStringLiteral("cell")).is_array() || raw.value(QStringLiteral("area")).is_dict());
}

void WaypointMarker::set_goal(const Dict& raw, const QString& from)
{
    // An empty goal clears under the caller's name, so it leaves a goal set by another source
    // alone.
    if (raw.empty()) {
        clear(from);
        return;
    }
    const Goal g = normalize(raw);
    // Sending the same goal again must not restart the glow or discard the tooltip, so these
    // change only with a differing field.
    if (!(g == goal_)) {
        changed_ms_ = engine::now_msec();
        ++revision_;
        tip_.clear();
    }
    goal_ = g;
    raw_ = raw;
    source_ = from;
    shown_ = goal_;
}

void WaypointMarker::clear(const QString& from)
{
    // A named source can clear just its own goal; an empty name clears whichever is set.
    if (!from.isEmpty() && from != source_) return;
    if (goal_.set) ++revision_;
    goal_ = Goal();
    raw_ = Dict();
    source_.clear();
    shown_ = Goal();
    on_map = false;
    // The screen point and on_map go at once, so hit and paint stop without waiting for the next
    // sync.
    screen_.reset();
    hide_arrow();
}

QPoint WaypointMarker::spot() const
{
    if (goal_.empty()) return {-1, -1};
    // The cell wins over the area, but only with x above 0; otherwise the area's cell is used,
    // itself (-1, -1) when there is none.
    return goal_.cell.x() > 0 ? goal_.cell : goal_.area_cell;
}

bool WaypointMarker::here(const QString& layer) const
{
    // A goal that names no layer matches every layer.
    return !goal_.empty() && spot().x() > 0 && (goal_.layer.isEmpty() || goal_.layer == layer);
}

void WaypointMarker::hide_arrow()
{
    // isHidden reads the arrow's own flag; isVisible is also false under a hidden parent, and the
    // arrow would then return with that parent.
    if (arrow_ && !arrow_->isHidden()) arrow_->hide();
}

void WaypointMarker::sync(const Place& place)
{
    place_ = place;
    // 1. On the map and where.
    on_map = !place.hidden && here(place.layer);
    // screen_ holds a value exactly when on_map is true here, which is what allows the test below
    // to dereference it after checking on_map.
    if (on_map) screen_ = place.to_screen.map(place.world);
    else screen_.reset();
    // 2. The arrow only for a goal on the map outside the open area.
    if (!on_map || place.open.contains(*screen_) || !arrow_) {
        hide_arrow();
        return;
    }
    // 3. The text.
    QString text;
    if (goal_.kind == u"travel" && !goal_.to_name.isEmpty()) text = goal_.to_name;
    else if (place.distance == 1) text = QStringLiteral("1 sector");
    else text = QStringLiteral("%1 sectors").arg(std::max(0, place.distance));
    // 4. The size; the text is measured only when it or the phone mode changed.
    const int h = place.phone ? PHONE_H : DESK_H;
    if (text != sized_text_ || place.phone != sized_phone_ || sized_w_ == 0) {
        const int px = Kit::text_px(place.phone ? Kit::PHONE_LABEL_PX : Pal::LABEL_PX);
        const QFontMetricsF fm(Kit::sized(Kit::body_font(), px));
        // With a text 61.3 wide the sum is 30 + 61.3 + 10 = 101.3, rounded up to 102; the height
        // is the lower limit.
        sized_w_ = std::max(h, int(std::ceil(ARROW_W + fm.horizontalAdvance(text) + 10.0)));
        sized_text_ = text;
        sized_phone_ = place.phone;
    }
    const int w = sized_w_;
    // 5. The direction from the open area's centre.
    const QPointF centre = place.open.center();
    const QPointF delta = *screen_ - centre;
    const double len = std::hypot(delta.x(), delta.y());
    // A zero length cannot be divided by, so a goal at the very centre of an empty open area
    // points right.
    const QPointF dir = len > 0.0 ? delta / len : QPointF(1.0, 0.0);
    // 6. On the rim of the open area shrunk by half the arrow: the reach uses the size of each
    // part of the direction, so a goal left of or above the area lands on that edge too.
    const double half_w = std::max(0.0, place.open.width() / 2.0 - w / 2.0);
    const double half_h = std::max(0.0, place.open.height() / 2.0 - h / 2.0);
    double reach = std::numeric_limits<double>::infinity();
    // The nearer edge decides. For an 800 by 600 area and a 100 by 32 arrow the halves are 350 and
    // 284; direction (0.6, 0.8) gives 583 and 355, so the arrow sits 355 out, at offset (213, 284)
    // on the bottom edge.
    if (std::abs(dir.x()) > 0.0001) reach = std::min(reach, half_w / std::abs(dir.x()));
    if (std::abs(dir.y()) > 0.0001) reach = std::min(reach, half_h / std::abs(dir.y()));
    if (!std::isfinite(reach)) reach = 0.0;
    reach = std::max(0.0, reach);
    const QPointF at = centre + dir * reach;
    const QRect geo(int(std::lround(at.x() - w / 2.0)), int(std::lround(at.y() - h / 2.0)), w, h);
    // 7. The tooltip.
    const bool moved_text = text != arrow_text_;
    arrow_text_ = text;
    dir_ = dir;
    // set_goal empties tip_ for a new goal, so the tooltip is rebuilt for a new name even when the
    // distance text is the same.
    if (moved_text || tip_.isEmpty()) {
        tip_ = Kit::tip(QStringLiteral("Quest goal"),
                        QStringLiteral("%1, %2 away; centers the map on it.").arg(goal_name(), text), Keymap::label(QStringLiteral("goal")));
        arrow_->setToolTip(tip_);
    }
    // 8. Shown, touched only where it changed.
    if (arrow_->geometry() != geo) arrow_->setGeometry(geo);
    arrow_->set_face(text, dir);
    // A loose arrow (no layer yet) never shows as a window of its own.
    if (arrow_->isHidden() && arrow_->parentWidget()) {
        arrow_->show();
        arrow_->raise();
    }
}

bool WaypointMarker::hit(QPointF at) const
{
    if (!on_map || !screen_) return false;
    // The distance is in screen pixels from the point of the last sync, with the rim of the circle
    // included.
    return std::hypot(screen_->x() - at.x(), screen_->y() - at.y()) <= HIT_PX;
}

QString WaypointMarker::goal_name() const
{
    if (!goal_.text.isEmpty()) return goal_.text;
    if (!goal_.label.isEmpty()) return goal_.label;
    return QStringLiteral("the goal");
}

QString WaypointMarker::tip_text() const
{
    return Kit::tip(goal_.label.isEmpty() ? QStringLiteral("Quest goal") : goal_.label, goal_name() + QStringLiteral("."));
}

double WaypointMarker::glow_at(qint64 now_ms, bool reduced) const
{
    if (reduced || Kit::reduce_motion) return 0.0;
    // The glow falls evenly over GLOW_S: 45 ms after a change it is 1 - 0.045 / 0.18 = 0.75, and
    // from 180 ms on it is 0.
    return std::clamp(1.0 - double(now_ms - changed_ms_) / 1000.0 / GLOW_S, 0.0, 1.0);
}

qint64 WaypointMarker::draw_key(qint64 now_ms, bool reduced) const
{
    if (!on_map) return 0;
    const double g = glow_at(now_ms, reduced);
    // The glow part is at most 1 + 32 = 33, below 64, so two revisions cannot share a key.
    // Revision 3 at glow 0.75 gives 192 + 25 = 217, and 192 once the glow is over.
    return revision_ * 64 + (g > 0.0 ? 1 + qint64(g * 32.0) : 0);
}

void WaypointMarker::paint(QPainter& p, const HexGrid& hex, double zoom, const QFont& font, bool reduced) const
{
    if (!on_map) return;
    // Pens, brushes and the label's layout are kept and renewed only when they change, so a
    // frame makes none; the painter's own pen, brush, font and hints come back at the end.
    const double glow = glow_at(engine::now_msec(), reduced);
    const double z = std::max(zoom, 0.25);
    const QColor azure = Kit::ink(Pal::AZURE);
    const bool area = goal_.cell.x() <= 0 && goal_.area_r >= 0;
    // The width grows as the zoom falls: at rest it is 4 units at zoom 0.5 and 1 unit at zoom 2.
    // The floor of 0.25 on z stops it at 8.
    const double line_w = (2.0 + 2.0 * glow) / z;
    const double s = zoom < 1.0 ? 1.0 / z : 1.0;
    Paints& k = paints_;
    // The three cache checks all compare the colour, and the last one stores it; storing it sooner
    // would leave the later pens and brushes in the old colour.
    if (k.azure != azure || k.line_w != line_w || k.area != area) {
        QColor tone = azure;
        tone.setAlphaF(area ? 0.85 : 0.9);
        k.line = QPen(tone, line_w, Qt::SolidLine, Qt::FlatCap);
        k.line_w = line_w;
        k.area = area;
    }
    if (k.azure != azure || k.pole_s != s) {
        k.pole = QPen(azure, 1.6 * s);
        k.pole_s = s;
    }
    if (k.azure != azure) {
        k.fill = QBrush(azure);
        k.text = QPen(azure);
        k.dot = QBrush(Pal::relation(QStringLiteral("npc")));
        k.azure = azure;
    }
    const QPen was_pen = p.pen();
    const QBrush was_brush = p.brush();
    const bool was_aa = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(k.line);
    if (area) {
        // A dashed circle: 48 steps around, a dash on every other one.
        const QPointF c = hex.center(goal_.area_cell);
        const QPointF next = hex.center(goal_.area_cell + QPoint(1, 0));
        // Half a cell is added so the circle takes in the outermost cells: radius 2 with centres
        // 40 apart gives 2.5 * 40 = 100.
        const double r = (goal_.area_r + 0.5) * std::hypot(next.x() - c.x(), next.y() - c.y());
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        constexpr int steps = 48;
        // Qt counts arc angles in sixteenths of a degree, 5760 to the full circle, so a dash spans
        // 120 units, or 7.5 degrees.
        for (int i = 0; i < steps; i += 2) p.drawArc(box, i * 5760 / steps, 5760 / steps);
    } else {
        const std::array<QPointF, 6> ring = hex.corners_inset(goal_.cell, 0.82);
        p.drawPolygon(ring.data(), int(ring.size()));
    }
    // The flag.
    const QPointF foot = hex.center(spot()) + QPointF(12, -6) * s;
    p.setPen(k.pole);
    p.drawLine(foot, foot + QPointF(0, -16) * s);
    p.setPen(Qt::NoPen);
    p.setBrush(k.fill);
    const QPointF pennant[3] = {foot + QPointF(0, -16) * s, foot + QPointF(11, -12.5) * s, foot + QPointF(0, -9) * s};
    p.drawPolygon(pennant, 3);
    if (goal_.kind == u"captain" && goal_.live) {
        p.setBrush(k.dot);
        p.drawEllipse(foot + QPointF(-4, 0) * s, 3 * s, 3 * s);
    }
    if (!goal_.label.isEmpty()) {
        // pixelSize is -1 for a font sized in points, so the kit's label size stands in.
        const int base = font.pixelSize() > 0 ? font.pixelSize() : Kit::text_px(Pal::LABEL_PX);
        // Zoomed out, the label grows to stay readable: a base of 12 at zoom 0.5 becomes 24, and
        // the floor of 0.1 limits it to ten times the base.
        const int px = zoom < 1.0 ? int(std::ceil(base / std::max(zoom, 0.1))) : base;
        if (px != k.label_px || goal_.label != k.label_text) {
            k.label_font = font;
            k.label_font.setPixelSize(px);
            k.label_px = px;
            k.label_text = goal_.label;
            k.label = QStaticText(goal_.label);
            // Plain text keeps a label that contains markup from being laid out as rich text.
            k.label.setTextFormat(Qt::PlainText);
            k.label.prepare(QTransform(), k.label_font);
            // drawStaticText takes the top left corner, so the ascent is kept to lift the label
            // until its baseline meets the point.
            k.ascent = QFontMetricsF(k.label_font).ascent();
        }
        const QFont was_font = p.font();
        p.setFont(k.label_font);
        p.setPen(k.text);
        // The label's baseline at the point.
        p.drawStaticText(foot + QPointF(14, -9) * s - QPointF(0, k.ascent), k.label);
        p.setFont(was_font);
    }
    p.setPen(was_pen);
    p.setBrush(was_brush);
    p.setRenderHint(QPainter::Antialiasing, was_aa);
}

// An unknown state name falls through to the same box as "normal", and "hover_pressed" shares the
// pressed one.
std::shared_ptr<BoxStyle> WaypointMarker::state_box(const QString& state)
{
    if (state == u"hover") return Kit::surface(Kit::ink(Pal::NEW_800), Kit::ink(Pal::NEW_LINE_2), 0);
    if (state == u"pressed" || state == u"hover_pressed") return Kit::surface(Kit::ink(Pal::NEW_700), Kit::ink(Pal::NEW_LINE_2), 0);
    if (state == u"disabled") {
        QColor fill = Kit::ink(Pal::NEW_900), edge = Kit::ink(Pal::NEW_LINE);
        fill.setAlphaF(0.6);
        edge.setAlphaF(0.6);
        return Kit::surface(fill, edge, 0);
    }
    auto box = Kit::hud_box(0);
    return box;
}
