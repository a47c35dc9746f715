/*
 * Draws the platform under the flown ship, and the ship's still picture on it. The setters store
 * the layout and the ship, and pick_art turns them into one image, art_, which hero_rect places
 * and paintEvent draws cropped to its visible pixels. The platform is the projector pad on the
 * wide layout with the pad switched on, and the breathing ring otherwise; of the two, only the
 * ring moves with the clock. Two caches, both keyed by QImage::cacheKey, avoid repeated work: the
 * measured bounds and the turned phone picture.
 */
#include "hangar/hangar_stage.h"

#include "art/art.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

constexpr double TAU = 6.283185307179586;

QColor sea(double a) { return Pal::SEA.alpha(a); }

// The beam's colours run from nothing at its top to 10 % at its base, whatever its size: one
// gradient in the beam's own box, made once.
const QLinearGradient& beam_gradient()
{
    static const QLinearGradient g = [] {
        QLinearGradient lg(0.0, 0.0, 0.0, 1.0);
        lg.setCoordinateMode(QGradient::ObjectMode);
        lg.setColorAt(0.0, sea(0.0));
        lg.setColorAt(1.0, sea(0.10));
        return lg;
    }();
    return g;
}

// Draws an open line. A full outline closes only because pad_ellipse repeats its first point, and
// part of one can be passed to get an arc.
void stroke(QPainter& p, const QPolygonF& poly, const QColor& c, double w)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(poly);
}

void fill(QPainter& p, const QPolygonF& poly, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(poly);
}

}  // namespace

HangarStage::HangarStage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HangarStage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void HangarStage::set_frame(const QRectF& cradle, const QRectF& ruler, bool phone, bool pad_on)
{
    const bool phone_changed = phone != phone_;
    if (cradle == cradle_ && ruler == ruler_ && !phone_changed && pad_on == pad_on_) return;
    cradle_ = cradle;
    ruler_ = ruler;
    phone_ = phone;
    pad_on_ = pad_on;
    // Only the phone flag affects which picture is used; the other values just move or swap what
    // is drawn.
    if (phone_changed) pick_art();
    update();
}

void HangarStage::set_ship(const Dict& ship)
{
    if (ship.same(ship_)) return;
    ship_ = ship;
    // Copies of one QImage share a cache key, so comparing keys shows whether the picture really
    // changed. A row that differs only in other fields asks for no repaint.
    const qint64 was = art_.cacheKey();
    pick_art();
    if (art_.cacheKey() != was) update();
}

void HangarStage::set_hide_hero(bool on)
{
    if (hide_hero_ == on) return;
    hide_hero_ = on;
    update();
}

void HangarStage::set_view_shown(bool on)
{
    if (view_shown_ == on) return;
    view_shown_ = on;
    update();
}

void HangarStage::set_animating(bool on)
{
    engine::follow_ticks(ticks_, on, this, [this](double delta) { tick(delta); });
}

void HangarStage::tick(double delta)
{
    // A negative delta is dropped so the animation does not run backwards.
    clock_ += std::max(0.0, delta);
    update();
}

QString HangarStage::art_faction(const Dict& ship)
{
    const QString f = ship.get_text(QStringLiteral("faction"));
    // A faction without a known name borrows the humans' art.
    return Pal::faction_name(f).isEmpty() ? QStringLiteral("humans") : f;
}

QString HangarStage::art_line(const Dict& ship)
{
    static const QRegularExpression SAFE(QStringLiteral("^[a-z0-9_]+$"));
    const QString line = ship.get_text(QStringLiteral("line"));
    // A line such as "mk_2" passes, while "Mk-2" or one longer than 64 characters becomes empty,
    // and the art is then looked up without a line.
    return line.size() <= 64 && SAFE.match(line).hasMatch() ? line : QString();
}

bool HangarStage::is_titan(const Dict& ship)
{
    const Var& t = ship.value(QStringLiteral("titan"));
    // The field may be a dictionary, a text or a flag. Any non-empty text counts, even "false",
    // while a number does not.
    return (t.is_dict() && !t.dict().empty()) || (t.is_text() && !t.text().isEmpty()) || (t.is_bool() && t.to_bool());
}

void HangarStage::pick_art()
{
    if (ship_.empty()) {
        art_ = QImage();
        return;
    }
    const QString faction = art_faction(ship_);
    const int class_id = Art::class_of(ship_.value(QStringLiteral("class_id")), 0);
    const QString line = art_line(ship_);
    // Comes before the phone branch, so a titan's picture is used unturned in both layouts.
    if (is_titan(ship_)) {
        art_ = Art::titan_hero(faction);
        return;
    }
    if (phone_) {
        const QImage source = Art::ship(faction, class_id, line);
        if (source.isNull()) {
            art_ = QImage();
            return;
        }
        // Turning copies the whole image, so it is done again only when the source's key changes.
        // The turned copy survives a switch to the wide layout and back.
        if (turned_.isNull() || turned_from_ != source.cacheKey()) {
            // Must run before turned_ is replaced: afterwards the old key is gone, and its entry
            // in the bounds cache could no longer be removed.
            if (!turned_.isNull()) forget_bounds(turned_);
            turned_ = source.transformed(QTransform().rotate(90.0));
            turned_from_ = source.cacheKey();
            ++_turns;
        }
        art_ = turned_;
        return;
    }
    // A portrait stands on the pad only as a cut-out; a framed one (its pixels reaching every
    // edge) would show its own backdrop there, so the hull's picture stands instead.
    const QImage portrait = Art::portrait(faction, class_id, line);
    // Bounds equal to the full rectangle mean a framed portrait. art_bounds also returns the full
    // rectangle for an image without alpha or with almost nothing visible, so those fall back to
    // the hero picture too.
    const bool cut_out = !portrait.isNull() && art_bounds(portrait) != portrait.rect();
    art_ = cut_out ? portrait : Art::hero(faction, class_id);
}

QRect HangarStage::art_bounds(const QImage& texture)
{
    if (texture.isNull()) return QRect();
    const qint64 key = texture.cacheKey();
    // The scan below reads every pixel, and hero_rect and paintEvent ask for the same bounds at
    // each paint, so the result is remembered per image.
    const auto found = _bounds.constFind(key);
    if (found != _bounds.constEnd()) return *found;
    const QRect whole = texture.rect();
    QRect used = whole;
    if (texture.hasAlphaChannel()) {
        // A fixed 32-bit format lets each row be read as QRgb values, whatever format the picture
        // came in.
        const QImage img = texture.convertToFormat(QImage::Format_ARGB32);
        // The limits start inside out, so the first visible pixel sets all four, and a right edge
        // still at -1 means that nothing was visible.
        int left = img.width(), right = -1, top = img.height(), bottom = -1;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(row[x]) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        used = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
        // A sliver of 4 pixels or less, or nothing at all, counts as the whole picture, so a
        // non-null image does not yield an empty region.
        if (used.width() <= 4 || used.height() <= 4) used = whole;
    }
    _bounds.insert(key, used);
    return used;
}

void HangarStage::forget_bounds(const QImage& texture) { _bounds.remove(texture.cacheKey()); }

QRect HangarStage::art_region() const { return art_bounds(art_); }

HangarStageShape::Ellipse HangarStage::pad() const { return HangarStageShape::pad(cradle_, ship_y()); }

QRectF HangarStage::hero_rect() const
{
    if (art_.isNull() || !HangarStageShape::drawn(cradle_)) return {};
    // Sizes the ship by its visible region, the same one paintEvent draws from, so transparent
    // margins do not shrink it.
    const QSizeF bounds = art_region().size();
    if (phone_) return HangarStageShape::hero_on_ring(cradle_, bounds);
    // Without the pad the ship is centred 60 % down the cradle: with a top of 100 and a height of
    // 500 that is y = 400.
    const QPointF centre =
        pad_on_ ? pad().centre : QPointF(cradle_.center().x(), cradle_.top() + 0.6 * cradle_.height());
    return HangarStageShape::hero_on_pad(cradle_, bounds, centre, ruler_.bottom());
}

// Returns points + 1 corners, the last equal to the first. It starts at the right and, because y
// grows downwards, passes through the bottom first, so the first half of the list is the edge
// nearest the viewer. Fewer than 3 points are raised to 3.
QPolygonF HangarStage::pad_ellipse(const QPointF& centre, const QSizeF& radii, int points)
{
    points = std::max(3, points);
    QPolygonF out;
    out.reserve(points + 1);
    for (int i = 0; i < points; ++i) {
        const double a = TAU * i / points;
        out << QPointF(centre.x() + std::cos(a) * radii.width(), centre.y() + std::sin(a) * radii.height());
    }
    out << out.first();
    return out;
}

void HangarStage::projector_pad(QPainter& p, const QPointF& c, double rx, double ry, const QRectF& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // 1. The beam.
    const double beam_h = std::min(1.4 * rx, c.y() - area.top() + 24.0);
    if (beam_h > 0.0) {
        QPolygonF beam;
        beam << QPointF(c.x() - 0.32 * rx, c.y() - beam_h) << QPointF(c.x() + 0.32 * rx, c.y() - beam_h)
             << QPointF(c.x() + HangarStageShape::PAD_LIT * rx, c.y()) << QPointF(c.x() - HangarStageShape::PAD_LIT * rx, c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(beam_gradient());
        p.drawPolygon(beam);
    }
    // 2. The ticks.
    for (int i = 0; i < HangarStageShape::PAD_TICKS; ++i) {
        const double a = TAU * i / HangarStageShape::PAD_TICKS;
        const QPointF d(std::cos(a) * rx * HangarStageShape::PAD_TICK_RING, std::sin(a) * ry * HangarStageShape::PAD_TICK_RING);
        const bool major = i % 8 == 0;
        const QPointF from = c + d;
        // Scaling the offset from the centre makes each tick point outwards and shorten with the
        // ellipse. Every eighth tick is twice as long and brighter.
        const QPointF to = c + d * (1.0 + (major ? 0.04 : 0.02));
        p.setPen(QPen(sea(major ? 0.45 : 0.24), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    // 3. The body, from its depth up to the top face, then the front of its rim.
    const double depth = std::max(2.0, ry * HangarStageShape::PAD_DEPTH);
    const QSizeF radii(rx, ry);
    // Builds the side wall from ellipses one pixel apart, lowest first, so each covers the one
    // below and the top face can finally cover them all.
    for (double off = depth; off > 0.0; off -= 1.0) fill(p, pad_ellipse(c + QPointF(0.0, off), radii, 48), Pal::NEW_900);
    {
        const QPolygonF low = pad_ellipse(c + QPointF(0.0, depth), radii, 64);
        // Points 0 to 32 of 64 run from the right through the bottom to the left, which is the
        // front half of the rim.
        stroke(p, low.mid(0, 33), Pal::NEW_LINE_2.alpha(0.7), 1.0);
    }
    // 4. The top face.
    const QPolygonF top = pad_ellipse(c, radii, 48);
    fill(p, top, Pal::NEW_800);
    stroke(p, top, Pal::NEW_LINE_2, 1.0);
    // 5. The light.
    for (int k = 0; k < 8; ++k) {
        // Eight shrinking discs overlap, so the faint fills add up towards the middle: at the
        // centre all eight cover about 1 - 0.955^8, or 31 %.
        const double s = HangarStageShape::PAD_LIT * (1.0 - k / 8.0);
        fill(p, pad_ellipse(c, radii * s, 48), sea(0.045));
    }
    fill(p, pad_ellipse(c, radii * 0.16, 32), sea(0.22));
    // 6. The lit rings.
    const QPolygonF lit = pad_ellipse(c, radii * HangarStageShape::PAD_LIT, 64);
    // Wide and faint first, narrow and bright last, which gives a glow with a crisp line on top.
    stroke(p, lit, sea(0.12), 6.0);
    stroke(p, lit, sea(0.25), 3.0);
    stroke(p, lit, sea(0.95), 1.5);
    stroke(p, pad_ellipse(c, radii * 0.42, 64), sea(0.30), 1.0);
    p.restore();
}

void HangarStage::draw_ring(QPainter& p)
{
    const HangarStageShape::Ellipse r = HangarStageShape::ring(cradle_, phone_);
    const bool still = Kit::_still_ui();
    // Swings between 0 and 1 once every BREATHE_S seconds. The still interface holds the middle
    // value, so the ring keeps its average brightness.
    const double breathe = still ? 0.5 : 0.5 + 0.5 * std::sin(clock_ * TAU / HangarStageShape::BREATHE_S);
    const QSizeF radii(r.rx, r.ry);
    fill(p, pad_ellipse(r.centre, radii * 0.92, 48), sea(0.04 + 0.03 * breathe));
    stroke(p, pad_ellipse(r.centre, radii, 64), sea(0.35), 1.2);
    stroke(p, pad_ellipse(r.centre, radii * 0.62, 64), sea(0.16), 1.0);
    const double spin = still ? 0.0 : clock_ * TAU / HangarStageShape::SPIN_S;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 28; ++i) {
        const double a = spin + TAU * i / 28.0;
        // Runs from 0.1 at the back to 1.0 at the bottom, nearest the viewer. The dots therefore
        // grow from a radius of 1.68 to 2.4 and their alpha rises from 0.40 to 0.85 as they come
        // round.
        const double front = 0.55 + 0.45 * std::sin(a);
        p.setBrush(sea(0.35 + 0.5 * front));
        const double dr = 1.6 + 0.8 * front;
        p.drawEllipse(QPointF(r.centre.x() + std::cos(a) * r.rx, r.centre.y() + std::sin(a) * r.ry), dr, dr);
    }
    for (int k = 0; k < 4; ++k) fill(p, pad_ellipse(r.centre, radii * (0.5 * (1.0 - 0.2 * k)), 24), sea(0.025 + 0.02 * breathe));
}

void HangarStage::paintEvent(QPaintEvent*)
{
    ++redraws_;
    if (!HangarStageShape::drawn(cradle_)) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool pad = pad_on_ && !phone_;
    if (pad) {
        const HangarStageShape::Ellipse e = this->pad();
        projector_pad(p, e.centre, e.rx, e.ry, HangarStageShape::pad_area(cradle_, ruler_));
    } else {
        draw_ring(p);
    }
    // On the pad the still picture gives way while the view is shown. The ring ignores that flag,
    // so there only hide_hero_ removes the ship.
    if (hide_hero_ || (pad && view_shown_)) return;
    const QRectF at = hero_rect();
    if (!at.isEmpty()) p.drawImage(at, art_, art_region());
}
