// ShipTile: the classic faces, drawn instead of the release faces while the older look is on.
// Same card sizes, buttons, badge and head band as the release faces; only the painting differs.
#include "fleets/ship_tile.h"

#include "fleets/classic_words.h"
#include "fleets/constabulary.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"
#include "fleets/tile_paint.h"
#include "art/art.h"
#include "kit/kit.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

double width_of(const QFont& f, const QString& t) { return QFontMetricsF(f).horizontalAdvance(t); }

// The point is the left end of the baseline, not the top of the text. A width of 0 or more
// shortens the text through ShipTile::fit, while a negative width means no limit. A caller that
// computes the width by subtraction should therefore clamp it at 0 first, or a lack of room would
// draw the whole text.
void text(QPainter& p, const QFont& f, const QColor& c, const QPointF& at, const QString& t, double width = -1)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(at, width >= 0 ? ShipTile::fit(f, t, std::max(0.0, width)) : t);
}

// The drawing sites' flat boxes, made on first use and restyled at every draw.
enum Site { FLEET_BODY, NUMBER, BADGE, CONTACT, PILL, STRIP, FLASH, SITES };

// Returns the one box kept for a drawing site, shared by every tile and alive until the program
// ends. SITES is only the count of sites and must stay last in the enum, since it sizes the array.
FlatBox& site(Site s)
{
    static std::array<std::shared_ptr<FlatBox>, SITES> boxes;
    if (!boxes[s]) boxes[s] = std::make_shared<FlatBox>();
    return *boxes[s];
}

// Sets each of these properties on every call because the shared box still holds the style of the
// previous draw. The default shadow arguments matter for the same reason: they clear a shadow left
// by an earlier call.
void flat(QPainter& p, Site s, const QRectF& r, const QColor& fill, const QColor& edge, int radius, int border,
          const QColor& shadow = QColor(0, 0, 0, 0), int shadow_size = 0)
{
    FlatBox& b = site(s);
    b.set_fill(fill);
    b.set_edge(edge);
    b.set_radius(radius);
    b.set_border(border);
    b.set_shadow_color(shadow);
    b.set_shadow_size(shadow_size);
    b.draw(p, r);
}

// The threat card's background, a kit surface kept like the flat boxes.
SurfaceBox& threat_surface()
{
    // The empty colours are placeholders: _classic_threat sets fill, edge and glow before each
    // draw.
    static std::shared_ptr<SurfaceBox> box = Kit::surface(QColor(), QColor(), Kit::CARD_RADIUS);
    return *box;
}

// A colour darkened or lightened toward black or white by a share.
QColor darkened(const QColor& c, double by)
{
    // Each channel keeps 1 - by of its value, so 0.8 darkened by 0.25 becomes 0.6. Alpha is left
    // alone.
    return QColor::fromRgbF(float(c.redF() * (1 - by)), float(c.greenF() * (1 - by)), float(c.blueF() * (1 - by)), c.alphaF());
}
QColor lightened(const QColor& c, double by)
{
    // Each channel moves by that share of its distance to 1, so 0.5 lightened by 0.2 becomes 0.6.
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * by), float(c.greenF() + (1 - c.greenF()) * by),
                            float(c.blueF() + (1 - c.blueF()) * by), c.alphaF());
}

// Draws two short arms inward from each corner. The arm length is capped at half the shorter side,
// so on a small box the arms do not run past the opposite corner.
void brackets(QPainter& p, const QRectF& r, const QColor& tone, double length)
{
    p.setPen(QPen(tone, 1));
    p.setBrush(Qt::NoBrush);
    const double l = std::min({length, r.width() / 2, r.height() / 2});
    // Half a pixel of inset puts the 1 px lines on pixel centres, inside the rect.
    const QRectF b = r.adjusted(0.5, 0.5, -0.5, -0.5);
    for (const QPointF& c : {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()}) {
        const double dx = c.x() < b.center().x() ? l : -l;
        const double dy = c.y() < b.center().y() ? l : -l;
        p.drawLine(c, c + QPointF(dx, 0));
        p.drawLine(c, c + QPointF(0, dy));
    }
}

// The track is painted first and the filled part over it. A ratio of 0 or less leaves the bare
// track, and one above 1 fills the width without spilling over.
void rail(QPainter& p, const QRectF& r, double ratio, const QColor& tone)
{
    p.fillRect(r, Pal::alpha(Pal::INK_700, 0.7));
    if (ratio > 0) p.fillRect(QRectF(r.left(), r.top(), r.width() * std::clamp(ratio, 0.0, 1.0), r.height()), Pal::alpha(tone, 0.9));
}

// A pill 14 high from top whose right end is at right; returns its box.
QRectF pill(QPainter& p, const QFont& f, const QString& t, const QColor& tone, double right, double top, double max_w = -1)
{
    // The 10 is 5 px of padding at each end: a text 40 wide gives a pill 50 wide. With a cap, the
    // text is shortened to what is left inside the padding. Callers read the left edge of the
    // returned box to go on laying out leftward.
    double w = width_of(f, t) + 10;
    if (max_w > 0) w = std::min(w, max_w);
    const QRectF box(right - w, top, w, 14);
    flat(p, PILL, box, Pal::alpha(tone, 0.2), tone, Kit::CHIP_RADIUS, 1);
    text(p, f, tone, QPointF(box.left() + 5, TilePaint::baseline(f, box.center().y())), t, w - 10);
    return box;
}

void tinted_icon(QPainter& p, const QString& name, const QRectF& box, const QColor& tone)
{
    const QImage img = Kit::icon(name);
    if (img.isNull()) return;
    // The conversion gives an image with an alpha channel, which the tinting needs, and painting
    // on it leaves the image from Kit::icon untouched.
    QImage tinted = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the image is drawn, because an image should not
        // be drawn while another painter is still active on it.
        QPainter t(&tinted);
        // SourceIn keeps the icon's alpha and replaces its colour, so the fill shows only where
        // the icon has pixels.
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(tinted.rect(), tone);
    }
    p.drawImage(box, tinted);
}

// The spool glyph in an 11 px box that ends 3 px before right.
void spool_icon(QPainter& p, double right, double middle, const QColor& tone)
{
    tinted_icon(p, QStringLiteral("rocket-launch"), QRectF(right - 14, middle - 5.5, 11, 11), tone);
}

// Corners start at -90 degrees and step by 60, so one corner points straight up. The icon's side
// is rounded down to a whole number: radius 9 gives 8 and radius 16 gives 15.
void relation_hex(QPainter& p, const QPointF& c, double r, const QColor& tone, const QString& icon)
{
    QPolygonF hex;
    for (int k = 0; k < 6; ++k) {
        const double a = (-90 + k * 60) * M_PI / 180.0;
        hex << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(Pal::alpha(tone, 0.16));
    p.setPen(QPen(Pal::alpha(tone, 0.7), 1));
    p.drawPolygon(hex);
    const double s = std::floor(r * 0.95);
    tinted_icon(p, icon, QRectF(c.x() - s / 2, c.y() - s / 2, s, s), tone);
}

void ship_glyph(QPainter& p, const QPointF& c, const QColor& tone)
{
    p.setBrush(tone);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{c + QPointF(0, -8), c + QPointF(7, 7), c + QPointF(-7, 7)});
}

// Starting at 30 degrees yields the same six directions as relation_hex, so this hexagon also
// stands on a corner. It reaches 8 px above and below its centre.
void station_glyph(QPainter& p, const QPointF& c, const QColor& tone)
{
    QPolygonF hex;
    for (int k = 0; k < 6; ++k) {
        const double a = (30 + k * 60) * M_PI / 180.0;
        hex << c + QPointF(8 * std::cos(a), 8 * std::sin(a));
    }
    p.setBrush(Pal::alpha(tone, 0.35));
    p.setPen(QPen(tone, 1.5));
    p.drawPolygon(hex);
}

// One stat column of the fleet and contact cards: the value, then a block meter after its slot.
struct Column {
    // Callers fill this by position, and most fields are plain doubles, so reordering them would
    // still compile and draw wrong values. value is the printed figure, ratio the share shown by
    // the meter; flash and from go on to TilePaint::draw_hit.
    double x, top;
    double value, ratio;
    QColor meter, tone;
    double flash, from;
};

// Draws a column 107 wide. Callers place them at 12 and 133, which leaves 14 px between the two
// and ends the second at 240.
void stat_column(QPainter& p, const Column& c, bool reduced)
{
    constexpr double W = 107;
    const QFont f = TilePaint::numeral(Pal::HEAD_PX);
    const QString v = QString::number(qRound(c.value));
    text(p, f, c.tone, QPointF(c.x, c.top + 37), v);
    // Reserving at least the width of three digits keeps the meter still when a figure drops from
    // 100 to 99. A wider figure pushes the meter right and shortens it: a slot of 24 starts the
    // meter at x + 30 and leaves 77 px, ending at x + 107.
    const double slot = std::max(width_of(f, QStringLiteral("000")), width_of(f, v));
    const QRectF meter(c.x + slot + 6, c.top + 28, std::max(0.0, W - slot - 6), 6);
    KitMeter::draw_blocks(p, meter, c.ratio, c.meter);
    TilePaint::draw_hit(p, meter, c.flash, c.from, c.ratio, reduced);
}

bool locked(const Dict& row) { return row.get_bool(QStringLiteral("locking")) || ShipRows::lock_left(row) > 0; }

}  // namespace

// ---------------------------------------------------------------- which face

void ShipTile::_classic_draw(QPainter& p)
{
    // The fleet card test comes first, then friendliness, then height, which alone separates the
    // contact card from the taller threat card. Fleet and contact cards show a hit on their meters
    // only, while threat cards and strips also get a flash over the whole face.
    if (is_fleet_card()) {
        _classic_fleet(p);
    } else if (!friendly_) {
        if (height() < 99.5) _classic_contact(p);
        else {
            _classic_threat(p);
            _classic_flash(p, QRectF(rect()));
        }
    } else {
        _classic_strip(p);
        _classic_flash(p, QRectF(0, 0, std::min(width(), W), height()));
    }
}

// Has to run after the face is painted, since it tints what is already there. The stronger of the
// two flashes picks the colour, and a tie goes to the hull's. The fill fades with the time left,
// so half of FLASH_S gives an alpha of 0.13. With reduced flashes only the edge is drawn, and it
// stays at full strength until the value reaches 0.
void ShipTile::_classic_flash(QPainter& p, const QRectF& r)
{
    const double strength = std::max(hull_flash_, shield_flash_);
    if (strength <= 0) return;
    const QColor tint = shield_flash_ > hull_flash_ ? QColor(Pal::SHIELD) : QColor(Pal::FLARE);
    const QColor fill = reduced_flash_ ? QColor(0, 0, 0, 0) : Pal::alpha(tint, std::clamp(strength / FLASH_S, 0.0, 1.0) * 0.26);
    flat(p, FLASH, r, fill, tint, 6, 2);
}

// ---------------------------------------------------------------- fleet card

void ShipTile::_classic_head(QPainter& p)
{
    // Everything in the band is centred on this height; the pill, 14 high, runs from 0 to 14.
    const double cy = 7;
    const QColor tone = hover_head_ ? QColor(Pal::INK_100) : QColor(Pal::INK_300);
    const int rank = wing_rank();
    const QString label = rank > 0 ? QStringLiteral("WING %1").arg(rank) : QStringLiteral("WING ?");
    const QFont cf = TilePaint::caps(Pal::LABEL_PX), nf = TilePaint::numeral(Pal::LABEL_PX);
    text(p, cf, tone, QPointF(12, TilePaint::baseline(cf, cy)), label);
    // From here a position moves rightward past the label, the count and the optional spool icon,
    // and the thin line starts 16 px after whatever came last.
    const double count_x = 12 + width_of(cf, label) + 8;
    const QString count = QString::number(count_);
    text(p, nf, Pal::PEARL, QPointF(count_x, TilePaint::baseline(nf, cy)), count);
    double end = count_x + width_of(nf, count);
    if (wing_spool_) {
        // spool_icon draws from 14 to 3 px before the point it is given, so end + 20 puts the icon
        // between end + 6 and end + 17. The step of 17 then lands on its right edge.
        spool_icon(p, end + 20, cy, Pal::SEA);
        end += 17;
    }
    p.setPen(QPen(tone, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The arrow points right while the wing is collapsed and down while it is open.
    if (collapsed_) p.drawPolyline(QPolygonF{{232, cy - 4}, {236, cy}, {232, cy + 4}});
    else p.drawPolyline(QPolygonF{{230, cy - 2}, {234, cy + 2}, {238, cy - 2}});
    double line_end = 222;
    // The risk pill shows only on a collapsed wing, and the line then stops 6 px before it.
    if (collapsed_ && !risk_.text.isEmpty()) line_end = pill(p, TilePaint::body(Pal::LABEL_PX), risk_.text, risk_.colour, W - 30, cy - 7).left() - 6;
    const double start = end + 16;
    // A long label or pill can leave no room, and then the line is left out instead of being drawn
    // backwards.
    if (line_end > start) {
        p.setPen(QPen(Pal::alpha(Pal::PEARL, 0.08), 1));
        p.drawLine(QPointF(start, cy + 0.5), QPointF(line_end, cy + 0.5));
    }
}

void ShipTile::_classic_badge(QPainter& p)
{
    const QRectF r = badge_rect();
    flat(p, BADGE, r, Pal::alpha(Pal::PEARL, hover_badge_ ? 0.16 : 0.06), Pal::alpha(Pal::PEARL, hover_badge_ ? 0.45 : 0.2),
         Kit::CHIP_RADIUS, 1);
    const QFont f = TilePaint::body(Pal::LABEL_PX);
    // The text starts 4 px in and is cut to the width less 14, so it ends 10 px before the right
    // edge, exactly where the small arrow begins.
    text(p, f, Pal::INK_100, QPointF(r.left() + 4, TilePaint::baseline(f, r.center().y())), badge_text(), r.width() - 14);
    const QPointF c(r.right() - 7, r.center().y());
    p.setPen(QPen(QColor(Pal::INK_300), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{c + QPointF(-3, -1.5), c + QPointF(0, 1.5), c + QPointF(3, -1.5)});
}

// Draws the optional head band, then the card body below it, shifted down by top(). The top row is
// laid out from the right: badge, state word, then the name in what remains. The shield and hull
// columns and the two rails sit under it.
void ShipTile::_classic_fleet(QPainter& p)
{
    const double t = top();
    if (head_) _classic_head(p);
    if (collapsed_) return;
    const bool in_space = info_.get_bool(QStringLiteral("in_space"), true);
    const QRectF body_rect(0, t, W, height() - t);
    // Pointing at the head band does not light up the body.
    const bool hover_body = hover_ && !hover_head_;
    QColor fill = Pal::alpha(Pal::INK_900, 0.62), edge = Pal::alpha(Pal::PEARL, 0.06);
    if (active_) {
        fill = Pal::alpha(Pal::INK_700, 0.82);
        edge = Pal::alpha(Pal::PEARL, 0.16);
    } else if (hover_body) {
        fill = Pal::alpha(Pal::INK_800, 0.82);
        edge = Pal::alpha(Pal::PEARL, 0.12);
    }
    // This comes after the active and hover choices, so a picked card gets the full pearl edge in
    // either state.
    if (info_.get_bool(QStringLiteral("picked"))) edge = Pal::PEARL;
    flat(p, FLEET_BODY, body_rect, fill, edge, Kit::CARD_RADIUS, 1);
    if (active_) {
        p.setPen(QPen(Pal::alpha(Pal::PEARL, 0.22), 1));
        p.drawLine(QPointF(4, t + 1.5), QPointF(248, t + 1.5));
        brackets(p, body_rect.adjusted(1, 1, -1, -1), Pal::alpha(Pal::INK_200, 0.6), 9);
    }
    // Number badge.
    const QRectF num(8, t + 4, 16, 16);
    flat(p, NUMBER, num, active_ ? QColor(Pal::PEARL) : Pal::alpha(Pal::PEARL, 0.14), QColor(0, 0, 0, 0), Kit::CARD_RADIUS, 0);
    p.setFont(TilePaint::numeral(Pal::LABEL_PX));
    p.setPen(active_ ? QColor(Pal::INK_900) : QColor(Pal::INK_100));
    p.drawText(num, Qt::AlignCenter, QString::number(info_.get_int(QStringLiteral("key"))));
    // Picture.
    const QRectF area(28, t + 3, 20, 20);
    const QImage pic = _sprite();
    if (!pic.isNull()) {
        p.setOpacity(in_space ? 1.0 : 0.5);
        p.drawImage(area, pic);
        // Opacity stays set on the painter, so without this reset the rest of the card would be
        // faded too.
        p.setOpacity(1.0);
    } else ship_glyph(p, area.center(), _accent());
    // State and name.
    double right = 240;
    if (has_badge()) {
        _classic_badge(p);
        right = badge_rect().left() - 6;
    }
    const double cy = t + 12;
    const ClassicWords::Word state = ClassicWords::card_state(info_, active_, has_badge(), grouped_);
    double state_x = right;
    if (state.pill) {
        // The pill, like the plain word below, is held to STATE_MAX so that a long state cannot
        // push the name out.
        state_x = pill(p, TilePaint::body(Pal::LABEL_PX), state.text, state.colour, right, cy - 7, ClassicWords::STATE_MAX).left();
    } else {
        const QFont cf = TilePaint::caps(Pal::LABEL_PX);
        const QString word = fit(cf, state.text, ClassicWords::STATE_MAX);
        const double span = width_of(cf, word);
        text(p, cf, state.colour, QPointF(right - span, TilePaint::baseline(cf, cy)), word);
        state_x = right - span;
        // The test runs on the shortened word, so a word cut before the end of SPOOLING gets no
        // icon. The icon's box and gap take 14 px, which are taken off the name's room.
        if (word.startsWith(QLatin1String("SPOOLING"))) {
            spool_icon(p, state_x, cy, state.colour);
            state_x -= 14;
        }
    }
    const QString name = _label();
    const QFont nf = TilePaint::body(Pal::BODY_PX);
    // The name starts at 54 and stops 8 px before the state: with state_x at 180 it gets 118 px.
    // The floor of 8 also keeps the width from going negative, which text would read as no limit.
    text(p, nf, active_ ? QColor(Pal::PEARL) : QColor(Pal::INK_100), QPointF(54, TilePaint::baseline(nf, cy)), name,
         std::max(8.0, state_x - 54 - 8));
    // Shield and hull.
    const Var row(info_);
    const double shield = Kit::shield_now(row), hull = Kit::hull_now(row);
    const double shield_ratio = _shield_share(shield);
    const double hull_ratio = _hull_share(hull);
    // Out of space the meters and figures are dimmed, and the low hull colour on the number is
    // dropped as well.
    const double meter_a = in_space ? 1.0 : 0.45;
    const QColor num_tone = in_space ? QColor(Pal::INK_100) : QColor(Pal::INK_400);
    const QColor hull_c = Pal::hull(hull_ratio);
    stat_column(p, Column{12, t, shield, shield_ratio, Pal::alpha(Pal::SHIELD, meter_a), num_tone, shield_flash_, shield_from_},
                reduced_flash_);
    stat_column(p, Column{133, t, hull, hull_ratio, Pal::alpha(hull_c, meter_a), in_space && hull_ratio < 0.3 ? hull_c : num_tone,
                          hull_flash_, hull_from_},
                reduced_flash_);
    // Battery and gun rails.
    const double ry = t + 39;
    // An empty optional draws nothing, not even the track, unlike a share of 0.
    if (const std::optional<double> bat = _battery_share()) rail(p, QRectF(12, ry, 107, 2), *bat, _battery_tone());
    const QRectF gun(133, ry, 107, 2);
    // The lock and the cycle share one place under the hull meter, and a running lock wins.
    if (ShipRows::lock_left(info_) > 0) rail(p, gun, _lock_share(), Pal::LANTERN);
    else if (const std::optional<double> cycle = _cycle_share()) rail(p, gun, *cycle, Pal::INK_200);
}

// ---------------------------------------------------------------- contact card

void ShipTile::_classic_contact(QPainter& p)
{
    const bool marked = info_.get_bool(QStringLiteral("marked"));
    const bool inc = info_.get_bool(QStringLiteral("inc"));
    const QRectF r(rect());
    QColor fill = hover_ ? Pal::alpha(Pal::INK_800, 0.82) : Pal::alpha(Pal::INK_900, 0.62);
    QColor edge = Pal::alpha(Pal::PEARL, hover_ ? 0.12 : 0.06);
    // Later choices override earlier ones. Police colours replace the plain and hover ones, and a
    // mark replaces both fill and edge. An inc flag changes only the edge, and only on an unmarked
    // card, but its bar at the left is drawn in either case.
    if (police()) {
        fill = Pal::alpha(Pal::POLICE_FILL, 0.9);
        edge = Pal::alpha(Pal::POLICE_BLUE, hover_ ? 0.85 : 0.6);
    }
    if (marked) {
        fill = Pal::alpha(Pal::LANTERN, 0.08);
        edge = Pal::alpha(Pal::LANTERN, 0.45);
    } else if (inc) edge = Pal::alpha(Pal::FLARE, 0.35);
    flat(p, CONTACT, r, fill, edge, Kit::CARD_RADIUS, 1);
    if (inc) p.fillRect(QRectF(1, 5, 3, std::max(r.height() - 10, 0.0)), Pal::FLARE);
    const QColor tone = CardWords::relation_tone(info_);
    // The key being present is what counts, not its value: a contact with hull 0 is still a
    // scanned one.
    const bool scanned = info_.contains(QStringLiteral("hull"));
    const bool seen = _seen();
    const QString icon = _contact_icon();
    relation_hex(p, QPointF(16, 12), 9, tone, icon);
    bool drew = false;
    if (seen) {
        const QImage pic = _sprite();
        if (!pic.isNull()) {
            const QRectF area(28, 3, 20, 20);
            p.drawImage(area, pic);
            if (police()) Constabulary::draw_livery(p, area);
            drew = true;
        }
    }
    // The name moves left into the picture's place when no picture was drawn, whether the contact
    // is unseen or the image is null.
    const double name_x = drew ? 54 : 28;
    const double right = _right_edge();
    const double cy = 12;
    // The state word against the right edge.
    const ClassicWords::Word w = ClassicWords::first_line(info_, _away(), _accent());
    const QFont wf = w.caps ? TilePaint::caps(Pal::LABEL_PX) : TilePaint::body(Pal::LABEL_PX);
    const QFont nf = TilePaint::body(Pal::BODY_PX);
    const QString name = ShipRows::contact_name(info_);
    const bool leader = !info_.get_bool(QStringLiteral("pilot")) && info_.get_bool(QStringLiteral("lead"));
    const QFont pf = TilePaint::caps(Pal::LABEL_PX);
    // Divides the row between the state word, the leader pill and the name, so the measured name
    // width goes in too. A span of 0 means that no state word is drawn.
    ClassicWords::Fit f = ClassicWords::row1_fit(w.text, w.urgent, wf, pf, leader, name_x, right, width_of(nf, name));
    if (f.span > 0) {
        text(p, wf, w.colour, QPointF(right - f.span, TilePaint::baseline(wf, cy)), f.word);
        if (f.word.startsWith(QLatin1String("SPOOLING"))) {
            spool_icon(p, right - f.span, cy, w.colour);
            // Adding the icon's 14 px to the span makes the room worked out below leave space for
            // it.
            f.span += 14;
        }
    }
    // With right at 240, the name at 54 and a span of 60, the room is 240 - 54 - 68 = 118. Without
    // a state word the 8 px gap is not taken off either.
    double room = right - name_x - (f.span > 0 ? f.span + 8 : 0);
    // Cleared on every draw, so that no old rectangle remains when the contact is no longer a
    // leader or the pill does not fit.
    lead_rect_ = QRectF();
    if (leader) {
        const QString lw = ClassicWords::leader_fit(pf, room);
        if (!lw.isEmpty()) {
            // The pill sits at the right end of the room, and the room then shrinks by leader_w
            // before the name is drawn.
            lead_rect_ = pill(p, pf, lw, tone, name_x + room, 5);
            room -= ClassicWords::leader_w(pf, lw);
        }
    }
    text(p, nf, marked ? QColor(Pal::PEARL) : QColor(Pal::INK_100), QPointF(name_x, TilePaint::baseline(nf, cy)), name, std::max(0.0, room));
    const QFont lf = TilePaint::body(Pal::LABEL_PX);
    // Without a scan there are no hull figures to show, so one line of text replaces both columns
    // and the lock rail.
    if (!scanned) {
        text(p, lf, Pal::INK_300, QPointF(12, 37), QStringLiteral("Scan for more detail"), 228);
        return;
    }
    const Var row(info_);
    const double shield = Kit::shield_now(row), hull = Kit::hull_now(row);
    const double hull_ratio = _hull_share(hull);
    const QColor hull_c = Pal::hull(hull_ratio);
    stat_column(p, Column{12, 0, shield, _shield_share(shield), Pal::SHIELD,
                          Pal::INK_100, shield_flash_, shield_from_},
                reduced_flash_);
    stat_column(p, Column{133, 0, hull, hull_ratio, hull_c, hull_ratio < 0.3 ? hull_c : QColor(Pal::INK_100), hull_flash_, hull_from_},
                reduced_flash_);
    // The rail needs the my_lock_at key as well as lock time left; a lock time alone does not draw
    // it here.
    if (ShipRows::lock_left(info_) > 0 && info_.contains(QStringLiteral("my_lock_at")))
        rail(p, QRectF(133, 39, 107, 2), _lock_share(), Pal::LANTERN);
}

// ---------------------------------------------------------------- threat card

void ShipTile::_classic_threat(QPainter& p)
{
    const bool lit = locked(info_);
    const bool marked = info_.get_bool(QStringLiteral("marked"));
    const QRectF r(rect());
    // This surface is shared by all threat cards, so each branch below sets fill, edge and glow
    // colour. The glow size is set only when lit: the other branches make the glow transparent, so
    // a size left from another card does not show.
    SurfaceBox& s = threat_surface();
    if (lit) {
        s.set_fill(Pal::alpha(Pal::FLARE, 0.13));
        s.set_edge(Pal::alpha(Pal::FLARE, 0.55));
        s.set_glow(Pal::alpha(Pal::FLARE, 0.3));
        s.set_glow_size(10);
    } else if (marked) {
        s.set_fill(Pal::alpha(Pal::LANTERN, 0.08));
        s.set_edge(Pal::alpha(Pal::LANTERN, 0.45));
        s.set_glow(QColor(0, 0, 0, 0));
    } else {
        s.set_fill(Pal::alpha(Pal::INK_900, hover_ ? 0.7 : 0.55));
        s.set_edge(Pal::alpha(Pal::PEARL, hover_ ? 0.1 : 0.06));
        s.set_glow(QColor(0, 0, 0, 0));
    }
    s.draw(p, r);
    brackets(p, r.adjusted(1, 1, -1, -1), lit ? Pal::alpha(Pal::FLARE, 0.9) : Pal::alpha(Pal::INK_200, 0.55), 9);
    const QColor tone = CardWords::relation_tone(info_);
    const bool scanned = info_.contains(QStringLiteral("hull"));
    const bool seen = _seen();
    // The question mark needs both conditions; a contact that is seen or has been scanned gets the
    // crosshair.
    relation_hex(p, QPointF(27, 28), 16, tone, (!seen && !scanned) ? QStringLiteral("question") : QStringLiteral("crosshair"));
    // The text ends before the Attack button where the button shares its rows.
    auto clear_end = [this](double y, double h) { return _clear_end(y, h, 240); };
    const QFont hf = TilePaint::body(Pal::HEAD_PX), lf = TilePaint::body(Pal::LABEL_PX);
    // The two arguments give the top and height of the text's row, here 11 to 27, and subtracting
    // the start at 52 turns the end position into a width.
    text(p, hf, Pal::PEARL, QPointF(52, 25), ShipRows::contact_name(info_), clear_end(11, 16) - 52);
    const ClassicWords::Word line = ClassicWords::contact_line(info_, _away());
    text(p, lf, lit ? QColor(Pal::INK_200) : line.colour, QPointF(52, 41), line.text, clear_end(32, 12) - 52);
    if (!scanned) {
        text(p, lf, Pal::INK_300, QPointF(12, 74), QStringLiteral("Scan for more detail"), 228);
        return;
    }
    const bool hostile = _hostile();
    const Var row(info_);
    // Where the Attack button sits low on the card (its wide place), the figures keep 4 px below it.
    const double base = std::max(72.0, attack_->isHidden() ? 0.0 : attack_->geometry().bottom() + 1 + 4 + 8.0);
    // Unlike stat_column, this prints a percent instead of the raw figure. Number, percent sign
    // and word follow one another by measured width, and the word gets what is left of the 107 px
    // column.
    auto column = [&](double x, double ratio, const QString& word, const QColor& meter, double flash, double from) {
        const QFont nf = TilePaint::numeral(Pal::TITLE_PX), cf = TilePaint::caps(Pal::LABEL_PX);
        const QString pct = QString::number(qRound(ratio * 100));
        text(p, nf, Pal::PEARL, QPointF(x, base), pct);
        const double px = x + width_of(nf, pct) + 1;
        text(p, lf, Pal::INK_200, QPointF(px, base), QStringLiteral("%"));
        const double wx = px + width_of(lf, QStringLiteral("%")) + 5;
        text(p, cf, Pal::INK_300, QPointF(wx, base), word, x + 107 - wx);
        const QRectF m(x, base + 8, 107, 6);
        KitMeter::draw_blocks(p, m, ratio, meter);
        TilePaint::draw_hit(p, m, flash, from, ratio, reduced_flash_);
    };
    const double hull_ratio = _hull_share(Kit::hull_now(row));
    // A hostile contact's hull meter keeps one colour at any level; for others the colour follows
    // the hull share.
    column(133, hull_ratio, QStringLiteral("HULL"), hostile ? QColor(Pal::FLARE) : Pal::hull(hull_ratio), hull_flash_, hull_from_);
    // A ship with no shield capacity gets no shield column at all, where an empty meter would
    // suggest a shield that is down.
    if (info_.get_float(QStringLiteral("shield_max")) > 0)
        column(12, _shield_share(Kit::shield_now(row)), QStringLiteral("SHIELD"),
               Pal::SHIELD, shield_flash_, shield_from_);
    if (ShipRows::lock_left(info_) > 0) rail(p, QRectF(12, height() - 7, 228, 2), _lock_share(), Pal::LANTERN);
}

// ---------------------------------------------------------------- strips

void ShipTile::_classic_strip(QPainter& p)
{
    const QRectF r(0, 0, std::min(width(), W), height());
    const QColor accent = _accent();
    // A mark changes only the frame; the bar at the left and the fallback glyph keep the accent
    // colour.
    const QColor edge = info_.get_bool(QStringLiteral("marked")) ? QColor(Pal::LANTERN) : accent;
    flat(p, STRIP, r, hover_ ? Pal::alpha(Pal::INK_800, 0.98) : Pal::alpha(Pal::INK_900, 0.96), edge, Kit::FRAME_RADIUS, 2,
         Pal::alpha(Qt::black, 0.45), 4);
    p.fillRect(QRectF(2, 6, 3, std::max(r.height() - 12, 0.0)), accent);
    p.fillRect(QRectF(6, 2, std::max(r.width() - 12, 0.0), 18), Pal::alpha(Qt::white, 0.025));
    const QFont bf = TilePaint::body(Pal::BODY_PX), lf = TilePaint::body(Pal::LABEL_PX);
    // Shortens the word to 92 px and aligns its right end at 242, so a word 60 wide starts at 182.
    // The arrow is part of the shortened text, not drawn apart.
    auto right_word = [&] {
        const QString t = ClassicWords::strip_word(info_) + QStringLiteral("  \u203a");
        const QString shown = fit(lf, t, 92);
        text(p, lf, Pal::INK_300, QPointF(150 + 92 - width_of(lf, shown), 17), shown);
    };
    // A station returns here, before the structure picture is looked up by type.
    if (info_.get_bool(QStringLiteral("station"))) {
        station_glyph(p, QPointF(18, 12), accent);
        text(p, bf, Pal::INK_100, QPointF(34, 17), FleetText::plain(info_.get_text(QStringLiteral("name"), QStringLiteral("Haven"))), 130);
        right_word();
        return;
    }
    const QImage pic = Art::structure(info_.get_text(QStringLiteral("type")));
    if (!pic.isNull()) {
        // An offline structure's picture is faded, and the opacity is put back to 1 before the
        // texts are drawn.
        p.setOpacity(info_.get_text(QStringLiteral("state")) == QLatin1String("offline") ? 0.6 : 1.0);
        p.drawImage(QRectF(8, 2, 20, 20), pic);
        p.setOpacity(1.0);
    } else station_glyph(p, QPointF(18, 12), accent);
    text(p, bf, Pal::INK_100, QPointF(34, 17), ClassicWords::strip_name(info_, bf), ClassicWords::STRIP_NAME_W);
    right_word();
}

// ---------------------------------------------------------------- buttons

void ShipTile::_classic_lock(bool threat, bool on)
{
    const int px = threat ? Pal::BODY_PX : Pal::LABEL_PX;
    // The size is set before the early return because it is not part of the key; after the return,
    // a change of phone sizes would be missed.
    attack_->set_px(Kit::phone_sizes() ? Kit::phone_px(px) : px);
    // The key holds the inputs that choose the look below, and an unchanged key skips rebuilding
    // the boxes. Any new input has to be added to it, or the button would keep its old look.
    const QString key = QStringLiteral("classic %1 %2 %3").arg(threat).arg(on).arg(!attack_->isEnabled());
    if (key == lock_look_) return;
    lock_look_ = key;
    QImage icon;
    if (threat) {
        icon = Kit::icon(QStringLiteral("crosshair"));
        // Only icons wider than 14 px are scaled down; smaller ones are not stretched.
        if (!icon.isNull() && icon.width() > 14) icon = icon.scaledToWidth(14, Qt::SmoothTransformation);
    }
    attack_->set_icon_image(icon);
    const QColor flare = Pal::FLARE, pearl = Pal::PEARL;
    // Makes a new surface on each call, so the glow added to rest below does not spread to the
    // other states.
    auto look = [](const QColor& fill, const QColor& edge) {
        auto b = Kit::surface(fill, edge, 8);
        b->margins(4, 0);
        return b;
    };
    auto rest = look(on ? Pal::alpha(flare, 0.9) : Pal::alpha(pearl, 0.1), on ? flare : Pal::alpha(pearl, 0.16));
    if (on) {
        rest->set_glow(Pal::alpha(flare, 0.4));
        rest->set_glow_size(8);
    }
    attack_->set_box(QStringLiteral("normal"), rest);
    attack_->set_box(QStringLiteral("hover"),
                     Kit::glow(look(on ? flare : Pal::alpha(pearl, 0.16), on ? flare : Pal::alpha(pearl, 0.22)), on ? flare : pearl));
    for (const char* s : {"pressed", "hover_pressed"})
        attack_->set_box(QLatin1String(s), look(on ? Pal::alpha(flare, 0.75) : Pal::alpha(pearl, 0.22), on ? flare : Pal::alpha(pearl, 0.26)));
    attack_->set_box(QStringLiteral("disabled"), look(Pal::alpha(Pal::INK_800, 0.5), Pal::alpha(pearl, 0.06)));
    const QColor ink = on ? QColor(Pal::VOID) : pearl;
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed"}) attack_->set_text_colour(QLatin1String(s), ink);
    attack_->set_text_colour(QStringLiteral("disabled"), Pal::INK_400);
    attack_->set_icon_tints(ink, ink);
}

// Styles the button from a single edge colour and, having no key like _classic_lock, rebuilds its
// boxes on every call.
void ShipTile::_classic_beacon()
{
    const QColor edge = Pal::LANTERN;
    auto look = [](const QColor& fill, const QColor& border) {
        auto b = Pal::box(fill, border, Kit::CONTROL_RADIUS, 1);
        b->set_content_margins(QMarginsF(4, 0, 4, 0));
        return b;
    };
    beacon_->set_box(QStringLiteral("normal"), look(Pal::alpha(Pal::INK_800, 0.95), darkened(edge, 0.25)));
    // The hover fill keeps 40 percent of the edge colour's channels and the pressed fill 55
    // percent, so pressing brightens the button further.
    beacon_->set_box(QStringLiteral("hover"), look(darkened(edge, 0.6), edge));
    for (const char* s : {"pressed", "hover_pressed"}) beacon_->set_box(QLatin1String(s), look(darkened(edge, 0.45), lightened(edge, 0.2)));
    beacon_->set_box(QStringLiteral("disabled"), look(Pal::alpha(Pal::INK_900, 0.9), Pal::INK_600));
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed"}) beacon_->set_text_colour(QLatin1String(s), Pal::INK_100);
    beacon_->set_text_colour(QStringLiteral("disabled"), Pal::INK_400);
}
