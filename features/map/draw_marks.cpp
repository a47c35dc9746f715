/*
 * Paints the small map marks with a QPainter and works out the sizes, letters, colours and dash
 * pieces they need. The larger marks take their data from engine dictionaries, turn it into
 * colours and text with the small lookup methods, and then draw through the shared text, arc and
 * bracket helpers. Soft rings, contact markers and discs are kept as pictures in static caches
 * that last across calls, with direct painting when the painter's transform does not suit a copy.
 * Most methods leave their own pen, brush and font size on the painter, so a caller sets its own
 * before drawing on.
 */
#include "map/draw_marks.h"

#include "art/art.h"
#include "kit/palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Setting the font only when the size differs saves a font change per label. A font sized in
// points reports a pixel size of -1, so it is replaced too.
void set_px(QPainter& p, int px) {
    QFont f = p.font();
    if (f.pixelSize() != px) {
        f.setPixelSize(px);
        p.setFont(f);
    }
}

// Anything that is neither text nor a number becomes an empty string, so callers can use isEmpty()
// as their single test for a missing value.
QString text_of(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }

}  // namespace

QString DrawMarks::count_text(qint64 count, const QString& prefix) {
    return prefix + (count > 99 ? QStringLiteral("99+") : QString::number(count));
}

// One character or none gets a 14 by 14 box, which badge() turns into a plain circle. Longer text
// gets 4 px of room at each end: a text 20 px wide gives a box 28 px wide.
QRectF DrawMarks::badge_box(QPointF at, const QString& text) {
    double w = 14.0;
    if (text.size() >= 2) {
        QFont f;
        f.setPixelSize(Pal::LABEL_PX);
        w = std::max(14.0, QFontMetricsF(f).horizontalAdvance(text) + 8.0);
    }
    return QRectF(at.x() - w / 2.0, at.y() - 7.0, w, 14.0);
}

// Leaves the painter's font at px. text() and badge() rely on that side effect, since they draw
// straight after measuring.
double DrawMarks::text_width(QPainter& p, const QString& text, int px) {
    set_px(p, px);
    return QFontMetricsF(p.font()).horizontalAdvance(text);
}

// Text wider than the box is not cut: the offset turns negative and the text sticks out equally on
// both sides.
void DrawMarks::text(QPainter& p, QPointF left_base, double width, const QString& text, const QColor& colour, int px) {
    if (text.isEmpty()) return;
    const double w = text_width(p, text, px);
    p.setPen(colour);
    // drawText with a point paints the characters as they are: no markup is read.
    p.drawText(QPointF(left_base.x() + (width - w) / 2.0, left_base.y()), text);
}

// Walks the angle from one end to the other in radians. A closed shape uses n steps and repeats
// its first point, so 16 gives 17 points 22.5 degrees apart. An open arc includes both ends, so 10
// points over a half turn lie 20 degrees apart.
QPolygonF DrawMarks::circle(QPointF at, double r, int n, double from, double to, bool closed) {
    QPolygonF out;
    out.reserve(n + 1);
    // The lower limit of 1 keeps an open arc of a single point from dividing by zero.
    const int steps = closed ? n : std::max(n - 1, 1);
    for (int i = 0; i < n; ++i) {
        const double a = from + (to - from) * i / steps;
        out << at + QPointF(std::cos(a), std::sin(a)) * r;
    }
    if (closed && !out.isEmpty()) out << out.first();
    return out;
}

void DrawMarks::badge(QPainter& p, QPointF at, const QString& text, const QColor& colour) {
    const QRectF box = badge_box(at, text);
    // The box is mapped through the transform because the list is shared by marks that may be
    // drawn under different transforms.
    if (badges_seen) *badges_seen << p.transform().mapRect(box);
    // Half the length of the straight middle part, measured between the centres of the two round
    // ends. A 28 px box gives 7, and the smallest box gives 0, where both ends fall on the same
    // circle.
    const double cap = box.width() / 2.0 - 7.0;
    const QColor fill = Pal::alpha(Pal::INK_900, 0.95);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(at - QPointF(cap, 0), 7.0, 7.0);
    p.drawEllipse(at + QPointF(cap, 0), 7.0, 7.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.2));
    if (cap > 0) {
        p.fillRect(QRectF(at.x() - cap, at.y() - 7.0, 2 * cap, 14.0), fill);
        p.drawLine(QPointF(at.x() - cap, at.y() - 7), QPointF(at.x() + cap, at.y() - 7));
        p.drawLine(QPointF(at.x() - cap, at.y() + 7), QPointF(at.x() + cap, at.y() + 7));
        // The ends are open half circles, so no outline runs through the middle of the pill. The
        // left one goes from 90 to 270 degrees and the right one from -90 to 90.
        p.drawPolyline(circle(at - QPointF(cap, 0), 7.0, 10, M_PI / 2, 3 * M_PI / 2, false));
        p.drawPolyline(circle(at + QPointF(cap, 0), 7.0, 10, -M_PI / 2, M_PI / 2, false));
    } else {
        p.drawPolyline(circle(at, 7.0, 16));
    }
    const double w = text_width(p, text, Pal::LABEL_PX);
    p.setPen(colour);
    p.drawText(QPointF(at.x() - w / 2.0, at.y() + 3.5), text);
}

// The point buffer is static and rewritten by each call, so calls must not overlap on different
// threads.
void DrawMarks::corners_box(QPainter& p, QPointF at, QPointF half, QPointF arm, const QColor& colour, double width) {
    // One reused buffer of 16 points: eight arms.
    static std::array<QPointF, 16> pts;
    static constexpr std::array<std::pair<int, int>, 4> SIGNS{{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};
    int k = 0;
    for (const auto& [sx, sy] : SIGNS) {
        const QPointF corner = at + QPointF(sx * half.x(), sy * half.y());
        // Both arms of a corner start at the corner itself and run back towards the centre. With
        // half 10 and arm 4, the corner at (10, 10) gives lines to (6, 10) and (10, 6).
        pts[size_t(k++)] = corner;
        pts[size_t(k++)] = corner - QPointF(sx * arm.x(), 0);
        pts[size_t(k++)] = corner;
        pts[size_t(k++)] = corner - QPointF(0, sy * arm.y());
    }
    p.setPen(QPen(colour, width));
    // drawLines reads the points in pairs, so the count is 8 lines for the 16 points.
    p.drawLines(pts.data(), 8);
}

namespace {

// Small marks that repeat every frame are painted once per look and scale into a picture and
// copied after that. The key holds the mark's kind and its look in whole numbers.
using SpriteKey = std::array<qint64, 5>;
// The standard library has no hash for std::array, so the map needs this one.
struct SpriteHash {
    size_t operator()(const SpriteKey& k) const { return qHashRange(k.begin(), k.end()); }
};

// Copies the mark at a world point, painting it first when it is new; false when the painter
// turns or skews (the caller then paints the mark itself).
bool stamp(QPainter& p, QPointF at, SpriteKey key, double extent, const std::function<void(QPainter&)>& paint) {
    const QTransform& t = p.transform();
    // Unequal scales on the two axes are refused as well, because one scale number has to describe
    // the whole picture.
    if (t.type() > QTransform::TxScale || std::abs(t.m11() - t.m22()) > 1e-9) return false;
    static std::unordered_map<SpriteKey, QImage, SpriteHash> sprites;
    // The transform works in logical units, so the device pixel ratio is multiplied in to paint
    // the picture at the screen's real resolution.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double scale = t.m11() * dpr;
    // Callers leave the last slot at 0 and it is filled here with the scale in thousandths, so
    // 1.25 becomes 1250. A new zoom level therefore gets its own picture.
    key[4] = qint64(std::lround(scale * 1000));
    auto it = sprites.find(key);
    if (it == sprites.end()) {
        // Smooth zooming keeps adding scales, so the cache is emptied once it has grown past the
        // limit. No iterator survives this: the lookup result is replaced by the one from emplace
        // below.
        if (sprites.size() > 1024) sprites.clear();
        // The extent is the mark's reach from its centre in its own units, and 3 pixels are added
        // on each side for soft edges. An extent of 20 at scale 1.5 gives 2 * (30 + 3) = 66
        // pixels.
        const int side = int(std::ceil(2 * (extent * scale + 3)));
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter sp(&img);
        sp.setRenderHint(QPainter::Antialiasing);
        // With the origin in the middle and the scale set, the paint function draws in the mark's
        // own units around (0, 0).
        sp.translate(side / 2.0, side / 2.0);
        sp.scale(scale, scale);
        paint(sp);
        // Painting has to end before the image is moved into the map, since a painter must not
        // stay active on an image that moves away.
        sp.end();
        it = sprites.emplace(key, std::move(img)).first;
    }
    const QImage& img = it->second;
    const QPointF device = t.map(at) * dpr;
    p.save();
    // After the reset and the inverse ratio, one unit is one device pixel, so the picture is
    // copied without being resized.
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);
    // Rounding the corner to a whole pixel keeps the copy sharp, at the cost of up to half a pixel
    // of shift. A 66 pixel picture centred on device x 20.6 starts at -12.4, which becomes -12.
    p.drawImage(QPointF(std::round(device.x() - img.width() / 2.0), std::round(device.y() - img.height() / 2.0)), img);
    p.restore();
    return true;
}

}  // namespace

namespace {

// The soft ring in pixels: the halo disc fading from the middle colour to nothing at the
// rim, then the wide and the thin circle.
void paint_soft_ring(QPainter& p, QPointF at, double radius, const QColor& hue, double halo, double stroke) {
    const QColor middle = Pal::alpha(hue, halo);
    QRadialGradient g(at, radius + 8.0);
    g.setColorAt(0.0, middle);
    // The outer stop keeps the same hue and only loses its alpha, so the halo fades without
    // changing colour.
    QColor rim = middle;
    rim.setAlpha(0);
    g.setColorAt(1.0, rim);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius + 8.0, radius + 8.0);
    p.setBrush(Qt::NoBrush);
    // The wide circle is a faint glow under the thin one: a stroke of 0.5 gives it an alpha of
    // 0.11.
    p.setPen(QPen(Pal::alpha(hue, stroke * 0.22), 4.0));
    p.drawEllipse(at, radius, radius);
    p.setPen(QPen(Pal::alpha(hue, stroke), 1.4));
    p.drawEllipse(at, radius, radius);
}

}  // namespace

void DrawMarks::soft_ring(QPainter& p, QPointF at, double radius, const QColor& hue, double halo, double stroke) {
    // The halo's gradient is the costly part of a contact mark: made once per colour, size
    // and scale.
    const SpriteKey key{2, qint64(hue.rgba()), qint64(std::lround(halo * 1000)) << 20 | qint64(std::lround(stroke * 1000)),
                        qint64(std::lround(radius * 16)), 0};
    // The extent matches the halo disc, which reaches 8 beyond the ring's radius.
    if (stamp(p, at, key, radius + 8.0, [&](QPainter& sp) { paint_soft_ring(sp, QPointF(0, 0), radius, hue, halo, stroke); }))
        return;
    paint_soft_ring(p, at, radius, hue, halo, stroke);
}

void DrawMarks::disc(QPainter& p, QPointF at, double radius, const QColor& colour) {
    const QTransform& t = p.transform();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // A picture only fits an unturned painter with equal scales; otherwise the disc is painted
    // directly, alpha included.
    if (t.type() > QTransform::TxScale || std::abs(t.m11() - t.m22()) > 1e-9) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, radius, radius);
        return;
    }
    const double r = radius * t.m11() * dpr;
    static QHash<quint64, QImage> sprites;
    // The colour without its alpha sits above 24 bits of radius in eighths of a device pixel, so a
    // radius of 5.3 is stored as 42. The scale needs no slot of its own because the radius already
    // includes it.
    const quint64 key = (quint64(colour.rgb() & 0xFFFFFF) << 24) | quint64(std::clamp(std::lround(r * 8), 0L, 0xFFFFFFL));
    auto it = sprites.find(key);
    if (it == sprites.end()) {
        if (sprites.size() > 512) sprites.clear();
        // Leaves 2 pixels around the disc for the antialiased edge.
        const int side = int(std::ceil(2 * r + 4));
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter sp(&img);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(Qt::NoPen);
        QColor solid = colour;
        // The picture is opaque so that it can serve every alpha; the colour's own alpha is
        // applied when copying.
        solid.setAlpha(255);
        sp.setBrush(solid);
        sp.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
        sp.end();
        it = sprites.insert(key, img);
    }
    const QPointF device = t.map(at) * dpr;
    p.save();
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);
    // Multiplying keeps an opacity set by the caller: 0.5 on the painter and 0.5 in the colour
    // give 0.25. The restore below puts the caller's value back.
    p.setOpacity(p.opacity() * colour.alphaF());
    p.drawImage(QPointF(std::round(device.x() - it->width() / 2.0), std::round(device.y() - it->height() / 2.0)), *it);
    p.restore();
}

// Each segment starts the pattern afresh, so a dash does not carry on round a bend. As t grows the
// dashes move towards the segment's first point.
QVector<QLineF> DrawMarks::dash_pieces(const QPolygonF& points, double t) {
    QVector<QLineF> out;
    // The pattern repeats every 12 px, so only the remainder matters. At t = 0.25 the shift is 6:
    // the first dash covers -6 to 1 and is cut to 0 to 1, and the next runs from 6 to 13.
    const double shift = std::fmod(24.0 * t, 12.0);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i], b = points[i + 1];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Repeated points give no direction, and dividing by their length would spoil the unit
        // vector.
        if (len <= 0.01) continue;
        const QPointF u = (b - a) / len;
        for (double s = -shift; s < len; s += 12.0) {
            const double s0 = std::max(s, 0.0), s1 = std::min(s + 7.0, len);
            // A dash that ends before the segment begins is dropped: with a shift of 8 it would
            // cover -8 to -1.
            if (s1 > s0) out.append(QLineF(a + u * s0, a + u * s1));
        }
    }
    return out;
}

void DrawMarks::dashed(QPainter& p, const QPolygonF& points, const QColor& colour, double t) {
    const QVector<QLineF> pieces = dash_pieces(points, t);
    if (pieces.isEmpty()) return;
    // Flat caps keep the gaps at their full size. Qt's default square caps would add 1 px to both
    // ends of each dash and shrink a 5 px gap to 3.
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(pieces);
}

// The later checks override the earlier ones: a titan's colour wins over an enclave's, and either
// wins over the age. A missing age counts as fresh, and an unknown one gets the same pearl.
QColor DrawMarks::hole_colour(const Dict& hole) {
    const QString age = hole.get_text(QStringLiteral("age"), QStringLiteral("fresh"));
    QColor c = age == QLatin1String("end of life") ? Pal::alpha(Pal::FLARE, 0.75)
               : age == QLatin1String("aging")     ? QColor(Pal::INK_300)
                                                   : QColor(Pal::PEARL);
    const QString enclave = text_of(hole.value(QStringLiteral("enclave")));
    if (!enclave.isEmpty()) c = Pal::faction(enclave);
    const QString titan = text_of(hole.value(QStringLiteral("titan")));
    if (!titan.isEmpty()) c = Pal::faction(titan);
    return c;
}

// Each mark goes in front of what is already there, so the order of the checks sets the reading
// order: a code of C3 with both marks reads "TITAN ! C3".
QString DrawMarks::hole_label(const Dict& hole) {
    QString label = text_of(hole.value(QStringLiteral("code")));
    if (hole.get_text(QStringLiteral("age")) == QLatin1String("end of life")) label.prepend(QStringLiteral("! "));
    if (!text_of(hole.value(QStringLiteral("titan"))).isEmpty()) label.prepend(QStringLiteral("TITAN "));
    return label;
}

// Levels up to 1, including 0 and below, get the first colour, 2 and 3 the second, and 4 and above
// the warning colour.
QColor DrawMarks::danger_colour(qint64 level) {
    if (level <= 1) return Pal::MOSS;
    if (level <= 3) return Pal::PEARL;
    return Pal::WARN;
}

void DrawMarks::wormhole(QPainter& p, QPointF c, const Dict& hole, double t) {
    const QColor colour = hole_colour(hole);
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(colour, 0.08));
    p.drawEllipse(c, 20.0, 20.0);
    p.setBrush(Qt::NoBrush);
    // The spin is an angle in radians, so a fresh hole turns at 1.4 per unit of t and the others
    // at 0.8.
    const double spin = t * (hole.get_text(QStringLiteral("age"), QStringLiteral("fresh")) == QLatin1String("fresh") ? 1.4 : 0.8);
    for (int i = 0; i < 3; ++i) {
        // Three arms stand 120 degrees apart. The outer arcs span 1.4 radians; the inner ones
        // multiply the angle by -1.3, so they turn the other way and a little faster.
        const double start = spin + 2.0 * M_PI * i / 3.0;
        p.setPen(QPen(Pal::alpha(colour, 0.85), 2.0));
        p.drawPolyline(circle(c, 15.0, 10, start, start + 1.4, false));
        p.setPen(QPen(Pal::alpha(colour, 0.55), 1.5));
        p.drawPolyline(circle(c, 9.0, 8, -1.3 * start, -1.3 * start + 1.0, false));
    }
    const QString enclave = text_of(hole.value(QStringLiteral("enclave")));
    if (!enclave.isEmpty()) {
        const QImage emblem = Art::emblem(enclave, true);
        if (!emblem.isNull()) {
            p.setOpacity(0.9);
            p.drawImage(QRectF(c.x() - 9, c.y() - 9, 18, 18), emblem);
            p.setOpacity(1.0);
        } else {
            // Without an emblem picture the first letter of the faction's name stands in, or a
            // question mark when the name is empty.
            const QString name = Pal::faction_name(enclave);
            text(p, c + QPointF(-6, 5), 12, name.isEmpty() ? QStringLiteral("?") : name.left(1), colour, 12);
        }
    }
    // The box starts 34 left of the centre and is 68 wide, which centres the text under the hole.
    // The danger text uses the same box 11 px lower.
    text(p, c + QPointF(-34, 27), 68, hole_label(hole), colour, Pal::LABEL_PX);
    const QString danger = text_of(hole.value(QStringLiteral("danger_short")));
    if (!danger.isEmpty())
        text(p, c + QPointF(-34, 38), 68, danger, danger_colour(hole.get_int(QStringLiteral("danger_level"), 0)), Pal::LABEL_PX);
}

void DrawMarks::belt_entrance(QPainter& p, QPointF c, const Dict& hole, bool inside, double t) {
    const QColor pearl = Pal::PEARL;
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(pearl, 0.08));
    p.drawEllipse(c, 20.0, 20.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Pal::alpha(pearl, 0.35), 1.0));
    p.drawPolyline(circle(c, 13.0, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(pearl, 0.9));
    const double spin = t * 0.4;
    for (int i = 0; i < 6; ++i) {
        const double a = spin + 2.0 * M_PI * i / 6.0;
        const double r = i % 2 == 0 ? 2.6 : 1.8;
        // The six dots run on an ellipse flattened to 0.6 of its height, while the ring behind
        // them is a true circle. Dots alternate between two sizes.
        p.drawEllipse(c + 13.0 * QPointF(std::cos(a), 0.6 * std::sin(a)), r, r);
    }
    p.setBrush(Pal::alpha(pearl, 0.6));
    p.drawEllipse(c, 3.5, 3.5);
    text(p, c + QPointF(-44, 27), 88, inside ? QStringLiteral("Belt exit") : QStringLiteral("Asteroid belt"), pearl,
         Pal::LABEL_PX);
    const QString danger = text_of(hole.value(QStringLiteral("danger_short")));
    // The danger line is shown on the way in only; the exit drawn inside the belt leaves it out.
    if (!inside && !danger.isEmpty())
        text(p, c + QPointF(-34, 38), 68, danger, danger_colour(hole.get_int(QStringLiteral("danger_level"), 0)), Pal::LABEL_PX);
}

// Several ships may be locking the same target, so the furthest progress wins, and one finished
// lock ends the search with 1. An empty id or no matching ship gives 0.
double DrawMarks::lock_share(const Dict& snap, const QString& id, double server_now) {
    if (id.isEmpty()) return 0.0;
    double best = 0.0;
    for (const Var& s : snap.get_array(QStringLiteral("ships"))) {
        if (!s.is_dict() || text_of(s.get(QStringLiteral("lock_target"))) != id) continue;
        if (s.get_bool(QStringLiteral("locked"))) return 1.0;
        const double left = std::max(0.0, s.get_float(QStringLiteral("lock_at")) - server_now);
        // A countdown that has run out does not count as a lock by itself. Such a ship adds
        // nothing until its locked flag is set.
        if (left <= 0.0) continue;
        // The total is never less than the time left, so it is above zero here and the share
        // cannot go negative. With 6 seconds left of 10 the share is 0.4; without a total it is 0.
        const double total = std::max(s.get_float(QStringLiteral("lock_total"), left), left);
        best = std::max(best, std::clamp(1.0 - left / total, 0.0, 1.0));
    }
    return best;
}

// Expects a lock from 0 to 1. The bracket closes in from a half size of 42 to 30 while its alpha
// rises from 0.5 to 0.95.
void DrawMarks::track(QPainter& p, QPointF at, double lock) {
    const QColor c = Pal::alpha(Pal::LANTERN, 0.5 + 0.45 * lock);
    corners(p, at, 30.0 + 12.0 * (1.0 - lock), 14.0, c, 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, 2.6, 2.6);
}

void DrawMarks::blip_marker(QPainter& p, QPointF s, const QColor& hue, int class_id, double glow) {
    // Class and glow are reduced to few steps so that pictures are reused: negative classes share
    // one shape, and classes from 6 up share an entry. Glow is held in 64ths.
    const SpriteKey key{1, qint64(hue.rgba()), qint64(std::clamp(class_id, -1, 6)), qint64(std::lround(std::clamp(glow, 0.0, 1.0) * 64)), 0};
    // The largest shape has a radius of 11; with the margin and the factor below, the reach is
    // 19.5. That also holds the class 1 tail, which ends 1.25 radii below the centre.
    const double extent = 7.0 + 0.8 * 5 + 4.0;
    if (stamp(p, s, key, extent * 1.3, [&](QPainter& sp) { blip_shape(sp, QPointF(0, 0), hue, class_id, glow); })) return;
    blip_shape(p, s, hue, class_id, glow);
}

void DrawMarks::blip_shape(QPainter& p, QPointF s, const QColor& hue, int class_id, double glow) {
    const QColor fill = Pal::alpha(hue, std::max(glow, 0.85));
    const QColor line = Pal::alpha(Pal::VOID, 0.85);
    // A negative class has no hull shape and is drawn as a ring with a dot.
    if (class_id < 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::alpha(Pal::VOID, 0.55));
        p.drawEllipse(s, 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 1.6));
        p.drawEllipse(s, 6.0, 6.0);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(s, 2.2, 2.2);
        return;
    }
    // The radius grows from 7 for class 0 to 11 for class 5 and stays there for higher ones.
    const double r = 7.0 + 0.8 * std::clamp(class_id, 0, 5);
    QPolygonF shape;
    // Classes 0 and 1 are notched arrowheads, 2 and 3 diamonds, and the rest hexagons. The points
    // are laid out around the origin and moved into place afterwards.
    if (class_id <= 1) shape << QPointF(0, -r) << QPointF(0.9 * r, 0.75 * r) << QPointF(0, 0.25 * r) << QPointF(-0.9 * r, 0.75 * r);
    else if (class_id <= 3) shape << QPointF(0, -r) << QPointF(0.8 * r, 0) << QPointF(0, r) << QPointF(-0.8 * r, 0);
    else
        for (int i = 0; i < 6; ++i) shape << r * QPointF(std::cos(-M_PI / 2 + i * M_PI / 3), std::sin(-M_PI / 2 + i * M_PI / 3));
    shape.translate(s);
    p.setBrush(Qt::NoBrush);
    // The dark outline goes first and the fill covers its inner half, which leaves a rim of about
    // 1.6 px around the shape.
    p.setPen(QPen(line, 3.2));
    p.drawPolygon(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(shape);
    // The extra marks tell apart classes that share a shape: class 1 gets a tail, while class 3
    // and those from 5 up get a centre dot.
    if (class_id == 1) {
        p.setPen(QPen(fill, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{s + QPointF(-0.55 * r, 1.25 * r), s + QPointF(0, 0.85 * r), s + QPointF(0.55 * r, 1.25 * r)});
    }
    if (class_id == 3 || class_id >= 5) {
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawEllipse(s, 0.3 * r, 0.3 * r);
    }
}

void DrawMarks::station(QPainter& p, QPointF at, double side, const QImage& fallback) {
    // The picture shrinks with the given side but never grows past STATION_PX: a side of 30 gives
    // half size, and 200 still gives 60.
    const double scale = side >= STATION_PX ? 1.0 : side / STATION_PX;
    QImage picture = Art::station();
    if (picture.isNull()) picture = fallback;
    const double s = STATION_PX * scale;
    if (!picture.isNull()) {
        p.drawImage(QRectF(at.x() - s / 2, at.y() - s / 2, s, s), picture);
    } else {
        const double q = 28.0 * scale;
        p.fillRect(QRectF(at.x() - q / 2, at.y() - q / 2, q, q), Pal::alpha(Pal::PEARL, 0.95));
    }
}

// A smooth step between the two pixel limits, flat at both ends so that the change does not jump.
// Up to 40 px the share is 1, at 52 px 0.5, and from 64 px on 0.
double DrawMarks::small_hull_share(double s) {
    const double x = std::clamp((s - SMALL_HULL_PX) / (FULL_HULL_PX - SMALL_HULL_PX), 0.0, 1.0);
    return 1.0 - x * x * (3.0 - 2.0 * x);
}

// A ship without an order, or with a kind not listed here, shows H as if holding.
QString DrawMarks::order_letter(const Dict& ship) {
    const Var order = ship.value(QStringLiteral("order"));
    const QString kind = order.is_dict() ? order.get_text(QStringLiteral("kind"), QStringLiteral("hold")) : QStringLiteral("hold");
    if (kind == QLatin1String("follow")) return QStringLiteral("F");
    if (kind == QLatin1String("gather") || kind == QLatin1String("regroup")) return QStringLiteral("↺");
    if (kind == QLatin1String("retreat")) return QStringLiteral("R");
    return QStringLiteral("H");
}

QString DrawMarks::wing_letter(const QString& wing) {
    // The length check is needed because text compares character by character: "25" would also
    // fall between "1" and "4".
    return wing.size() == 1 && wing >= QLatin1String("1") && wing <= QLatin1String("4") ? wing : QString();
}

// Lays the badges side by side in a row centred on 0 and returns the x of each disc. The wing
// letter hangs to the left of its disc, so the disc sits 8.5 from the right end of its slot. One
// badge with a wing and one without span 30 + 17 = 47, which puts the discs at -2 and 15.
QVector<double> DrawMarks::shared_badges(const QVector<QPair<QString, QString>>& marks) {
    QVector<double> units;
    double span = 0.0;
    for (const auto& m : marks) {
        const double u = m.second != QLatin1String("0") && !wing_letter(m.second).isEmpty() ? BADGE_UNIT : BADGE_ONLY;
        units << u;
        span += u;
    }
    QVector<double> out;
    double x = -span / 2.0;
    for (const double u : units) {
        out << x + u - 8.5;
        x += u;
    }
    return out;
}

void DrawMarks::order_badge(QPainter& p, QPointF at, const QString& letter, const QString& wing) {
    // The recorded box reaches 21 to the left to cover the wing letter, and keeps that size when
    // there is none.
    if (badges_seen) *badges_seen << p.transform().mapRect(QRectF(at.x() - 21, at.y() - 7.5, 28.5, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::alpha(Pal::INK_900, 0.92));
    p.drawEllipse(at, 7.5, 7.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Pal::relation(QStringLiteral("own")), 1.2));
    p.drawPolyline(circle(at, 7.5, 18));
    text(p, at + QPointF(-5, 4), 10, letter, Pal::PEARL, 11);
    const QString w = wing != QLatin1String("0") ? wing_letter(wing) : QString();
    if (!w.isEmpty()) text(p, at + QPointF(-21, 4), 10, w, Pal::SEA, 11);
}

double DrawMarks::ship_px(int class_id, double scale) {
    // Classes outside 0 to 4 use the nearest size. Class 2 at scale 1 gives 35 * HULL_SPACE, about
    // 34 px.
    return (28.0 + 3.5 * std::min(std::max(class_id, 0), 4)) * scale * HULL_SPACE;
}

void DrawMarks::ship(QPainter& p, QPointF at, double angle, const QColor& tint, bool active, const QString& faction,
                     int class_id, double scale, bool solo, const QString& line, bool snug, double zoom,
                     const QImage& fallback) {
    QImage full = Art::ship(faction, class_id, line);
    const QImage small = Art::ship_small(faction, class_id, line);
    if (full.isNull()) full = fallback;
    // A solo hull has a fixed size of 57 px, whatever its class, scale or picture.
    const double px = solo ? std::floor(46.0 * std::sqrt(3.0) * SOLO_FILL) : ship_px(class_id, scale) * Art::hull_scale(faction, class_id, line);
    // The fade is skipped when the small picture is missing or is the same image as the full one.
    // The size on screen decides it, so zoom is multiplied in.
    const double share = !small.isNull() && small.cacheKey() != full.cacheKey() ? small_hull_share(px * zoom) : 0.0;
    if (full.isNull() && small.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(at, 6.0, 6.0);
    } else {
        p.save();
        p.translate(at);
        // The angle comes in radians, while QPainter turns in degrees.
        p.rotate(angle * 180.0 / M_PI);
        const QRectF box(-px / 2, -px / 2, px, px);
        const double a = tint.alphaF();
        if (share < 1.0 && !full.isNull()) {
            // The small picture is laid over the full one, so the full one's opacity is raised
            // until both together give exactly a. With a = 0.8 and share = 0.5 it gets 0.4 / 0.6 =
            // 0.67, and 0.4 + 0.6 * 0.67 = 0.8. The floor of 0.001 avoids dividing by zero as a
            // and share near 1.
            p.setOpacity(share <= 0.0 ? a : a * (1.0 - share) / std::max(1.0 - a * share, 0.001));
            p.drawImage(box, full);
        }
        if (share > 0.0) {
            p.setOpacity(a * share);
            p.drawImage(box, small);
        }
        // Undoes the move, the turn and the opacity, so the bracket below stays upright at the
        // ship's point.
        p.restore();
    }
    if (active) {
        const QColor c = Pal::alpha(Pal::PEARL, 0.7);
        if (snug) {
            // Half of one pitch, so the brackets of hulls standing a pitch apart touch but do not
            // overlap.
            const double w = SHARE_PITCH * HULL_SPACE * 0.5;
            corners_box(p, at, {w, px * SNUG_TALL}, {w / 2.0, 5.0}, c, 1.2);
        } else {
            corners(p, at, px / 2.0 + 6.0, 7.0, c, 1.2);
        }
    }
}

void DrawMarks::status(QPainter& p, QPointF spot, const Dict& ship, bool lead, bool in_row) {
    // A hull_max below 1 is raised to 1, which avoids dividing by zero, and the clamp holds the
    // ratio in range when hull exceeds its maximum. A hull of 45 out of 60 gives 0.75.
    const double ratio = std::clamp(ship.get_float(QStringLiteral("hull")) / std::max(ship.get_float(QStringLiteral("hull_max"), 1.0), 1.0), 0.0, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::hull(ratio));
    p.drawEllipse(spot + (in_row ? QPointF(0, 14) : QPointF(-11, 12)) * HULL_SPACE, 2.6, 2.6);
    // A lead ship or one in a row gets the hull dot without an order badge.
    if (lead || in_row) return;
    order_badge(p, spot + QPointF(10, -12) * HULL_SPACE, order_letter(ship), ship.get_text(QStringLiteral("wing"), QStringLiteral("0")));
}
