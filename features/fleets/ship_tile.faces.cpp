// ShipTile: the faces of every card kind, drawn straight onto the card.
#include "fleets/ship_tile.h"

#include "fleets/constabulary.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"
#include "fleets/tile_paint.h"
#include "art/art.h"
#include "kit/kit.h"
#include "kit/painted_text.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "map/hex_grid.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// One reading, shield or hull, as _stats paints it. The value is printed rounded, the ratio fills
// the bar, and the unit appears only in the wide layout. Flash and from go on to
// TilePaint::draw_hit. Both faces that use it fill it by position, so swapping two fields of one
// type would still compile and mix up colours or numbers.
struct ShipTile::Stat {
    double value;
    double ratio;
    QString unit;
    QColor bar;
    QColor tone;
    double flash;
    double from;
};

namespace {

// Builds a rectangle whose top right corner is sliced off by c pixels along both edges. A c of 0
// gives the plain rectangle.
QPainterPath cut(const QRectF& r, double c)
{
    // A cut longer than the shorter side would put one of its two points outside the rectangle.
    c = std::clamp(c, 0.0, std::min(r.width(), r.height()));
    QPainterPath p;
    p.moveTo(r.topLeft());
    p.lineTo(r.right() - c, r.top());
    p.lineTo(r.right(), r.top() + c);
    p.lineTo(r.bottomRight());
    p.lineTo(r.bottomLeft());
    p.closeSubpath();
    return p;
}

// Fill and outline are independent: a fully transparent pair of fill colours or a transparent edge
// skips that part, so a caller can ask for either alone.
void surface(QPainter& p, const QRectF& r, const QColor& top, const QColor& low, const QColor& edge, double corner)
{
    if (top.alpha() > 0 || low.alpha() > 0) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, low);
        p.fillPath(cut(r, corner), g);
    }
    if (edge.alpha() > 0) {
        p.setPen(QPen(edge, 1));
        p.setBrush(Qt::NoBrush);
        // The half pixel inset puts the centre of the one pixel pen in the middle of a pixel row,
        // which keeps the straight edges sharp and inside r.
        p.drawPath(cut(r.adjusted(0.5, 0.5, -0.5, -0.5), corner));
    }
}

// Painting on the tile itself, the text is noted for the screen checks: the room it was given
// and the width of what shows (names cut to their room by design are not faults; a text past
// its room or its tile is).
void note(QPainter& p, const QFont& f, const QString& shown, const QRectF& room)
{
    QPaintDevice* d = p.device();
    // The cast below is valid only when the painter works on a widget, so drawing into an image or
    // pixmap leaves no note.
    if (!d || d->devType() != QInternal::Widget || shown.isEmpty()) return;
    // The key is the rounded top left of the room, so a repaint of text in the same place comes
    // back under the same key.
    const QString key = QStringLiteral("%1,%2").arg(qRound(room.x())).arg(qRound(room.y()));
    PaintedText::note(static_cast<QWidget*>(d), key, shown, room, QFontMetricsF(f).horizontalAdvance(shown));
}

// Draws text from x with its middle at centre_y. A negative width means no limit; from 0 up the
// text is cut by ShipTile::fit.
void text_at(QPainter& p, const QFont& f, const QColor& c, double x, double centre_y, const QString& t, double width = -1)
{
    p.setFont(f);
    p.setPen(c);
    const QString shown = width >= 0 ? ShipTile::fit(f, t, width) : t;
    p.drawText(QPointF(x, TilePaint::baseline(f, centre_y)), shown);
    const QFontMetricsF fm(f);
    // Without a limit the room is the text's own width, so such a text is never noted as past its
    // room.
    const double room_w = width >= 0 ? width : fm.horizontalAdvance(shown);
    note(p, f, shown, QRectF(x, centre_y - fm.height() / 2.0, room_w, fm.height()));
}

// Measures the text and ends it at right. Nothing is cut here, so the caller must have made the
// text fit.
void text_right(QPainter& p, const QFont& f, const QColor& c, double right, double centre_y, const QString& t)
{
    p.setFont(f);
    p.setPen(c);
    const QFontMetricsF fm(f);
    const double w = fm.horizontalAdvance(t);
    p.drawText(QPointF(right - w, TilePaint::baseline(f, centre_y)), t);
    note(p, f, t, QRectF(right - w, centre_y - fm.height() / 2.0, w, fm.height()));
}

// Paints ten cells with 2 px gaps, filled from the left. For a width of 98 the step is 10 and the
// cell 8; a ratio of 0.37 lights 3.7 cells, that is three whole ones and 5.6 px of the fourth.
void seg_bar(QPainter& p, const QRectF& r, double ratio, const QColor& tone)
{
    // The last cell has no gap after it, so 2 is added before dividing to let the cells end at the
    // right edge.
    const double step = (r.width() + 2) / 10.0;
    const double cell = std::max(1.0, step - 2);
    const double lit = std::clamp(ratio, 0.0, 1.0) * 10;
    for (int i = 0; i < 10; ++i) {
        const QRectF c(r.left() + std::floor(i * step), r.top(), cell, r.height());
        p.fillRect(c, Pal::alpha(Pal::NEW_TEXT, 0.09));
        const double share = std::clamp(lit - i, 0.0, 1.0);
        // A share above zero gets at least one pixel, so a nearly empty cell still shows.
        if (share > 0) p.fillRect(QRectF(c.left(), c.top(), std::max(1.0, c.width() * share), c.height()), tone);
    }
}

// Thin progress line. The ratio is not capped at 1 here; the lock, cycle and battery shares passed
// in already stay within that.
void rail(QPainter& p, const QRectF& r, double ratio, const QColor& tone)
{
    p.fillRect(r, Pal::alpha(Pal::NEW_TEXT, 0.09));
    if (ratio > 0) p.fillRect(QRectF(r.left(), r.top(), r.width() * ratio, r.height()), Pal::alpha(tone, 0.9));
}

// Draws a small boxed word and returns the width it took, which lets _threat_face set tags side by
// side. The box is the text plus 5 px on each side; a room above 0 caps it and the text is cut to
// match.
double tag(QPainter& p, const QString& t, const QColor& tone, const QPointF& at, bool solid, double room = 0)
{
    const QFont f = TilePaint::body(Pal::LABEL_PX);
    double w = QFontMetricsF(f).horizontalAdvance(t) + 10;
    if (room > 0) w = std::min(w, room);
    const QRectF box(at, QSizeF(w, 14));
    if (solid) p.fillRect(box, tone);
    else {
        p.setPen(QPen(Pal::alpha(tone, 0.6), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    text_at(p, f, solid ? QColor(Pal::NEW_VOID) : tone, box.left() + 5, box.center().y(), t, w - 10);
    return w;
}

void hex_badge(QPainter& p, const QPointF& c, double r, const QColor& tone, const QString& icon)
{
    QPolygonF hex;
    // Starting at -90 degrees puts the first corner straight up, as y grows downwards.
    for (int k = 0; k < 6; ++k) {
        const double a = (-90 + k * 60) * M_PI / 180.0;
        hex << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(Pal::alpha(tone, 0.14));
    p.setPen(QPen(Pal::alpha(tone, 0.55), 1));
    p.drawPolygon(hex);
    const QImage img = Kit::icon(icon);
    if (!img.isNull()) {
        const double s = std::floor(r * 0.95);
        // The icon is copied into a format with alpha before tinting, so the image from Kit::icon
        // keeps its own colours.
        QImage tinted = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            // This painter lives in its own block because it must have finished with the image
            // before the image is drawn below.
            QPainter t(&tinted);
            // SourceIn keeps the icon's alpha and replaces its colour, so the fill tints only the
            // drawn shape and not the whole square.
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), tone);
        }
        p.drawImage(QRectF(c.x() - s / 2, c.y() - s / 2, s, s), tinted);
    }
}

// Gives the largest centred square in a slot, with a 2 px margin all round if the slot is taller
// than 24. A 50 by 35 slot gives 31, a 66 by 46 slot gives 42, and a 20 by 20 slot stays 20. The
// livery must use the same square as the picture.
QRectF glyph_rect(const QRectF& slot)
{
    double s = std::min(slot.width(), slot.height());
    if (slot.height() > 24) s -= 4;
    return QRectF(slot.center().x() - s / 2, slot.center().y() - s / 2, s, s);
}

}  // namespace

// Shortens text with an ellipsis by dropping one character at a time until it fits. At least one
// character stays, so in a very narrow room the result can be wider than asked.
QString ShipTile::fit(const QFont& font, const QString& text, double width)
{
    const QFontMetricsF m(font);
    if (m.horizontalAdvance(text) <= width) return text;
    const QString ell = QString(QChar(0x2026));
    QString rest = text;
    while (rest.size() > 1 && m.horizontalAdvance(rest + ell) > width) rest.chop(1);
    // Trimming avoids a blank between the last kept word and the ellipsis.
    return rest.trimmed() + ell;
}

// Like fit, but the end of the name survives: the words before the last blank are shortened and
// the last word stays whole. "Crimson Raider 12" can become "Crims… 12", which keeps numbered
// ships in a list apart.
QString ShipTile::row_name(const QFont& font, const QString& raw, double room)
{
    const QFontMetricsF m(font);
    const QString name = raw.trimmed();
    if (m.horizontalAdvance(name) <= room) return name;
    const int blank = name.lastIndexOf(QLatin1Char(' '));
    // A single word has no tail to protect, so it is cut in the ordinary way.
    if (blank <= 0) return fit(font, name, room);
    // The tail keeps its leading blank, so its width is counted in the room and the join below
    // needs no extra space.
    const QString last = name.mid(blank);
    const double head_room = room - m.horizontalAdvance(last);
    // If not even one letter and an ellipsis fit before the tail, the last word stands alone; if
    // that is too wide as well, the whole name is cut from its end.
    if (head_room < m.horizontalAdvance(name.left(1) + QChar(0x2026))) {
        const QString word = last.trimmed();
        if (m.horizontalAdvance(word) <= room) return word;
        return fit(font, name, room);
    }
    return fit(font, name.left(blank), head_room) + last;
}

// Picks the card's main colour; the first match wins. A mark therefore overrides the colours of
// ships, but not those of the station or of structures, and a known faction goes before the police
// colour.
QColor ShipTile::_accent() const
{
    if (info_.get_bool(QStringLiteral("station"))) return Pal::SEA;
    if (is_structure())
        return info_.get_text(QStringLiteral("state")) == QLatin1String("offline")
                   ? Pal::INK_400
                   : Pal::relation(info_.get_text(QStringLiteral("relation"), QStringLiteral("neutral")));
    if (info_.get_bool(QStringLiteral("marked"))) return Pal::LANTERN;
    // A factor of 143 darkens to about 70 percent brightness, which sets the active ship apart
    // from the other friendly ones.
    if (friendly_) return active_ ? QColor(Pal::SEA) : QColor(Pal::SEA).darker(143);
    if (info_.get_bool(QStringLiteral("pilot"))) return Pal::relation(info_.get_text(QStringLiteral("relation"), QStringLiteral("neutral")));
    const QString f = info_.get_text(QStringLiteral("faction"));
    if (Pal::is_faction(f)) return Pal::faction(f);
    if (police()) return Pal::POLICE_BLUE;
    return Pal::FLARE;
}

// Finds the picture for the row: titan art first, then a portrait, then the small ship image. It
// returns a null image without a faction, and callers must check for that.
QImage ShipTile::_sprite() const
{
    // The titan entry may be a dictionary holding a faction or the faction text itself; both forms
    // are read.
    const Var& titan = info_.value(QStringLiteral("titan"));
    const QString tf = titan.is_dict() ? titan.dict().get_text(QStringLiteral("faction")) : titan.to_text();
    if (!tf.isEmpty()) return Art::titan(tf);
    const QString faction = info_.get_text(QStringLiteral("faction"));
    if (faction.isEmpty()) return QImage();
    const int cls = int(info_.get_int(QStringLiteral("class_id")));
    const QString line = info_.get_text(QStringLiteral("line"));
    // Police ships skip the portrait and take the small "humans" picture at the end, whatever
    // faction the row names. The contact faces then paint the livery over it.
    if (!Constabulary::is_police(Var(info_))) {
        const QImage portrait = Art::portrait(faction, cls, line);
        if (!portrait.isNull()) return portrait;
    }
    return Art::ship_small(Constabulary::is_police(Var(info_)) ? QStringLiteral("humans") : faction, cls, line);
}

// Tells how far the row is from the active ship in hex steps. Without a position for the active
// ship it gives the raw cell as "x,y", and a missing or malformed cell gives an empty text.
QString ShipTile::_away() const
{
    const Array c = info_.get_array(QStringLiteral("cell"));
    if (c.size() < 2 || !c[0].is_number() || !c[1].is_number()) return QString();
    const QPoint cell(int(c[0].to_int()), int(c[1].to_int()));
    QPoint mine;
    // The callback may be unset, and it may answer false; either way the coordinates are shown
    // instead.
    if (active_cell_of && active_cell_of(&mine)) {
        const HexGrid::Cube a = HexGrid::cube_of(cell), b = HexGrid::cube_of(mine);
        // On cube coordinates the step count is the largest of the three axis differences:
        // differences of 2, -3 and 1 mean 3 steps.
        const int d = std::max({std::abs(a.q - b.q), std::abs(a.r - b.r), std::abs(a.s - b.s)});
        // _contact_face compares against this exact "here" to leave it off the name line, so the
        // two must change together.
        return d == 0 ? QStringLiteral("here") : QStringLiteral("%1 away").arg(d);
    }
    return QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y());
}

// Right limit of a contact's name line: 8 px before the attack button, or 244 when the button is
// hidden.
double ShipTile::_right_edge() const { return !attack_->isHidden() ? attack_->x() - 8 : 244; }

QString ShipTile::_label() const
{
    const QString name = FleetText::plain(info_.get_text(QStringLiteral("label")));
    return name.isEmpty() ? ShipRows::label(info_) : name;
}

// Decides whether the ship's picture may be shown. A pilot counts as seen at any detail level.
// This is separate from being scanned, which the faces judge by the presence of a hull value.
bool ShipTile::_seen() const { return info_.get_int(QStringLiteral("detail")) >= 1 || info_.get_bool(QStringLiteral("pilot")); }

// The relation "npc" counts as hostile here along with "hostile" and "kos".
bool ShipTile::_hostile() const
{
    const QString rel = ShipRows::relation(info_);
    return rel == QLatin1String("hostile") || rel == QLatin1String("kos") || rel == QLatin1String("npc");
}

QString ShipTile::_contact_icon() const
{
    // The question mark needs both conditions: a contact with a hull value gets a proper icon even
    // at detail 0.
    if (!_seen() && !info_.contains(QStringLiteral("hull"))) return QStringLiteral("question");
    return QStringList{"friendly", "fireteam", "neutral"}.contains(ShipRows::relation(info_)) ? QStringLiteral("rocket-launch")
                                                                                               : QStringLiteral("crosshair");
}

double ShipTile::_shield_share(double shield) const
{
    return ShipRows::ratio(shield, info_.get_float(QStringLiteral("shield_max"), 1.0));
}

double ShipTile::_hull_share(double hull) const { return ShipRows::ratio(hull, info_.get_float(QStringLiteral("hull_max"), 1.0)); }

// Grows from 0 to 1 as the lock completes: 1.5 s left of 6 s gives 0.75. The floor of 0.1 prevents
// a division by zero when the total is missing or 0.
double ShipTile::_lock_share() const
{
    return std::clamp(1 - ShipRows::lock_left(info_) / std::max(ShipRows::lock_total(info_), 0.1), 0.0, 1.0);
}

// Share of the weapon cycle still to run, so its rail shrinks while the lock rail grows. It is
// empty when the ship is not firing or the cycle has run out, and then no rail is drawn.
std::optional<double> ShipTile::_cycle_share() const
{
    const Var row(info_);
    if (!info_.get_bool(QStringLiteral("firing")) || Kit::left_in(row, QStringLiteral("cycle_at")) <= 0) return std::nullopt;
    double total = 1.0;
    // The first key holding a number wins, so cycle_total goes before cycle; with neither, the
    // total stays 1.
    for (const char* k : {"cycle_total", "cycle"})
        if (info_.value(QLatin1String(k)).is_number()) {
            total = info_.get_float(QLatin1String(k));
            break;
        }
    return std::clamp(Kit::left_in(row, QStringLiteral("cycle_at")) / std::max(total, 0.1), 0.0, 1.0);
}

// Gives nothing when the battery is within half a unit of full, so a full battery draws no rail.
// 60 of 100 gives 0.6, while 99.6 of 100 gives nothing.
std::optional<double> ShipTile::_battery_share() const
{
    const double bat = Kit::battery_now(Var(info_));
    // A charge above the stated maximum raises the maximum, which keeps the share from passing 1.
    const double full = std::max(info_.get_float(QStringLiteral("battery_max"), 100.0), bat);
    if (bat >= full - 0.5) return std::nullopt;
    return bat / std::max(full, 1.0);
}

// The warning colour depends on the charge itself, 20 or less, and not on its share of the
// maximum.
QColor ShipTile::_battery_tone() const { return Kit::battery_now(Var(info_)) > 20 ? QColor(Pal::LILAC) : QColor(Pal::WARN); }

// Right limit for a row of content at height y: the usual end, or 4 px before the attack button if
// the row and the button overlap vertically.
double ShipTile::_clear_end(double y, double h, double end) const
{
    if (attack_->isHidden()) return end;
    const QRect b = attack_->geometry();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the true lower
    // edge.
    if (y < b.bottom() + 1 && y + h > b.top()) return double(b.left() - 4);
    return end;
}

void ShipTile::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    ++paints_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    _draw(p);
}

// Chooses the face by card kind and height. A row without data paints nothing, and the old look
// goes to its own routine.
void ShipTile::_draw(QPainter& p)
{
    if (info_.empty()) return;
    if (!Pal::new_look()) return _classic_draw(p);
    // Whole card hit effect for threat cards and strips. It must run after the face, which would
    // otherwise paint over it. Fleet and compact contact cards show hits on their bars only.
    auto flash = [&](const QRectF& r, double corner) {
        const double strength = std::max(hull_flash_, shield_flash_);
        if (strength <= 0) return;
        // Shield and hull share one effect: the stronger sets the strength, and a tie takes the
        // hull colour.
        const QColor tint = shield_flash_ > hull_flash_ ? QColor(Pal::SHIELD) : QColor(Pal::FLARE);
        // The tint fades with the time left, so half of FLASH_S gives an alpha of 0.13. With
        // reduced flashing only the outline below remains, and it does not fade.
        if (!reduced_flash_) p.fillPath(cut(r, corner), Pal::alpha(tint, std::clamp(strength / FLASH_S, 0.0, 1.0) * 0.26));
        p.setPen(QPen(tint, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cut(r.adjusted(1, 1, -1, -1), corner));
    };
    if (is_fleet_card()) {
        _fleet_face(p);
    } else if (!friendly_) {
        // Height alone separates the compact contact card from the large threat card.
        if (height() < 99.5) _contact_face(p);
        else {
            _threat_face(p);
            flash(QRectF(rect()), Kit::CARD_CUT);
        }
    } else {
        _strip_face(p);
        flash(QRectF(0, 0, std::min(width(), W), height()), Kit::CONTROL_CUT);
    }
}

// Paints up to two readings and returns one rectangle for each, in order, so the caller can line
// its rails up with them. The wide layout stacks them as rows; the phone layout sets them side by
// side.
QList<QRectF> ShipTile::_stats(QPainter& p, double top, double lead, const QList<Stat>& stats, double bar_end)
{
    QList<QRectF> out;
    const bool wide = !Kit::phone_sizes();
    if (wide) {
        const QFont num = TilePaint::numeral(Pal::BODY_PX);
        // Both rows share one figure column, as wide as the widest number and at least 28, so that
        // units and bars line up.
        double nw = 28;
        for (const Stat& s : stats) nw = std::max(nw, std::ceil(QFontMetricsF(num).horizontalAdvance(QString::number(qRound(s.value)))));
        // The cap reserves 40 px for the bar after the unit column and margins. With a lead of 65
        // the figures may take at most 99 px.
        nw = std::min(nw, 252.0 - 8 - 40 - 36 - 4 - lead);
        // With a lead of 65 and the smallest figure column the bar starts at 133, which leaves 111
        // px up to a bar end of 244.
        const double bar_x = lead + nw + 4 + 36;
        const double lines[2] = {23.5, 34.5};
        for (int i = 0; i < stats.size() && i < 2; ++i) {
            const Stat& s = stats[i];
            const double cy = top + lines[i];
            text_right(p, num, s.tone, lead + nw, cy, QString::number(qRound(s.value)));
            text_at(p, TilePaint::body(Pal::LABEL_PX), Pal::NEW_DIM, lead + nw + 4, cy, s.unit);
            const QRectF bar(bar_x, cy - 2, std::max(0.0, bar_end - bar_x), 4);
            seg_bar(p, bar, s.ratio, s.bar);
            TilePaint::draw_hit(p, bar, s.flash, s.from, s.ratio, reduced_flash_);
            out << bar;
        }
        return out;
    }
    // Two equal columns with a 14 px gap: a lead of 12 gives 107 px each, and the second starts at
    // 133.
    const double cw = std::floor((252 - 12 - lead - 14) / 2);
    const QFont num = TilePaint::numeral(Pal::HEAD_PX);
    for (int i = 0; i < stats.size() && i < 2; ++i) {
        const Stat& s = stats[i];
        const double x = lead + i * (cw + 14);
        const QString v = QString::number(qRound(s.value));
        p.setFont(num);
        p.setPen(s.tone);
        p.drawText(QPointF(x, top + 37), v);
        // Room for three digits is always kept, so the bar does not move when a value drops from
        // 100 to 99.
        const double slot = std::max(QFontMetricsF(num).horizontalAdvance(QStringLiteral("000")), QFontMetricsF(num).horizontalAdvance(v));
        const QRectF bar(x + slot + 6, top + 28, std::max(0.0, cw - slot - 6), 6);
        seg_bar(p, bar, s.ratio, s.bar);
        TilePaint::draw_hit(p, bar, s.flash, s.from, s.ratio, reduced_flash_);
        // This is the whole column and not just the bar, so on phones the rails run under the
        // figure as well.
        out << QRectF(x, top + 28, cw, 6);
    }
    return out;
}

// Paints the band above a wing's first card, from left to right: name, ship count, thin rule,
// optional risk tag and fold arrow. The positions to the left of the arrow depend on each other.
void ShipTile::_wing_head(QPainter& p)
{
    const QColor tone = hover_head_ ? QColor(Pal::NEW_TEXT) : QColor(Pal::NEW_DIM);
    const double cy = 7;
    const int rank = wing_rank();
    // A rank of 0 or less has no number to show and becomes a question mark.
    const QString label = rank > 0 ? QStringLiteral("WING %1").arg(rank) : QStringLiteral("WING ?");
    const QFont cf = TilePaint::caps(Pal::LABEL_PX);
    text_at(p, cf, tone, 12, cy, label);
    const double cx = 12 + QFontMetricsF(cf).horizontalAdvance(label) + 8;
    const QFont nf = TilePaint::numeral(Pal::LABEL_PX);
    text_at(p, nf, Pal::NEW_TEXT, cx, cy, QString::number(count_));
    const double count_end = cx + QFontMetricsF(nf).horizontalAdvance(QString::number(count_));
    p.setPen(QPen(tone, 1.5));
    p.setBrush(Qt::NoBrush);
    // The arrow points right when the wing is folded and down when it is open.
    if (collapsed_) p.drawPolyline(QPolygonF{{232, cy - 4}, {236, cy}, {232, cy + 4}});
    else p.drawPolyline(QPolygonF{{230, cy - 2}, {234, cy + 2}, {238, cy - 2}});
    double line_end = 222;
    // The risk tag appears only on a folded wing, since _fleet_face then stops after this band and
    // paints no card that could show the trouble.
    if (collapsed_ && !risk_.text.isEmpty()) {
        const double w = QFontMetricsF(TilePaint::body(Pal::LABEL_PX)).horizontalAdvance(risk_.text) + 10;
        tag(p, risk_.text, risk_.colour, QPointF(222 - w, cy - 7), false);
        line_end = 222 - w - 6;
    }
    // The rule starts further right while wing_spool_ is set, leaving a gap after the count. If
    // nothing remains before line_end, the rule is dropped.
    const double start = wing_spool_ ? count_end + 28 : cx + 16;
    if (line_end > start) {
        p.setPen(QPen(QColor(Pal::NEW_LINE), 1));
        p.drawLine(QPointF(start, cy), QPointF(line_end, cy));
    }
}

void ShipTile::_wing_badge(QPainter& p)
{
    const QRectF r = badge_rect();
    p.fillRect(r, hover_badge_ ? QColor(Pal::NEW_700) : QColor(Pal::NEW_800));
    p.setPen(QPen(hover_badge_ ? QColor(Pal::NEW_MID) : QColor(Pal::NEW_LINE_2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // The text gets the width less 14: 4 px on the left, and 10 on the right where the small arrow
    // sits.
    text_at(p, TilePaint::body(Pal::LABEL_PX), Pal::NEW_TEXT, r.left() + 4, r.center().y(), badge_text(), r.width() - 14);
    const QPointF c(r.right() - 7, r.center().y());
    p.setPen(QPen(QColor(Pal::NEW_DIM), 1));
    p.drawPolyline(QPolygonF{c + QPointF(-3, -1.5), c + QPointF(0, 1.5), c + QPointF(3, -1.5)});
}

// Paints a fleet ship. The order along the name line matters: badge and Beacon fix the right
// limit, the state word takes its place from there, and the name gets the rest. Stats come next
// because the rails take their position from the rectangles they return.
void ShipTile::_fleet_face(QPainter& p)
{
    const double t = top();
    if (head_) _wing_head(p);
    if (collapsed_) return;
    const bool wide = !Kit::phone_sizes();
    // A row that does not say is taken to be in space; only an explicit false dims the picture and
    // the bars.
    const bool in_space = info_.get_bool(QStringLiteral("in_space"), true);
    const QRectF body_rect(0, t, W, height() - t);
    const bool hover_body = hover_ && !hover_head_;
    if (wide && active_) {
        QColor top_c = Pal::NEW_700;
        // Hovering mixes 8 percent of the accent into the top colour of the active card.
        if (hover_body) top_c = QColor::fromRgbF(top_c.redF() * 0.92 + QColor(Pal::SEA).redF() * 0.08,
                                                 top_c.greenF() * 0.92 + QColor(Pal::SEA).greenF() * 0.08,
                                                 top_c.blueF() * 0.92 + QColor(Pal::SEA).blueF() * 0.08);
        surface(p, body_rect, top_c, Pal::NEW_800, Pal::SEA, Kit::CARD_CUT);
    } else if (wide) {
        p.fillRect(body_rect, hover_body ? Pal::alpha(Pal::NEW_800, 0.82) : Pal::alpha(Pal::NEW_900, 0.62));
        p.fillRect(QRectF(0, body_rect.bottom() - 1, W, 1), Pal::alpha(Pal::NEW_LINE, 0.75));
    } else {
        surface(p, body_rect, Pal::alpha(Pal::NEW_800, active_ || hover_body ? 0.86 : 0.72), Pal::alpha(Pal::NEW_900, 0.86),
                Pal::NEW_LINE, Kit::CARD_CUT);
    }
    if (active_) p.fillRect(QRectF(0, t + 8, 2, body_rect.height() - 16), Pal::SEA);
    if (info_.get_bool(QStringLiteral("picked"))) {
        p.setPen(QPen(QColor(Pal::PEARL), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(body_rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QRectF line = wide ? QRectF(0, t + 3, W, 14) : QRectF(0, t + 4, W, 16);
    const QRectF num_box = wide ? QRectF(65, line.top(), 16, 14) : QRectF(8, t + 4, 16, 16);
    p.fillRect(num_box, Pal::SEA);
    p.setFont(TilePaint::numeral(Pal::LABEL_PX));
    p.setPen(QColor(Pal::NEW_VOID));
    p.drawText(num_box, Qt::AlignCenter, QString::number(info_.get_int(QStringLiteral("key"))));
    const QRectF area = wide ? QRectF(7, 4 + t, 50, 35) : QRectF(28, t + 3, 20, 20);
    if (wide) {
        p.fillRect(area, Pal::alpha(Pal::NEW_TEXT, 0.03));
        p.setPen(QPen(Pal::alpha(Pal::NEW_LINE_2, 0.55), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QImage pic = _sprite();
    if (!pic.isNull()) {
        p.setOpacity(in_space ? 1.0 : 0.5);
        p.drawImage(glyph_rect(area), pic);
        // The opacity stays on the painter, so without this reset a ship out of space would fade
        // all that is drawn after it.
        p.setOpacity(1.0);
    } else {
        const QPointF c = area.center();
        p.setBrush(_accent());
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{c + QPointF(0, -8), c + QPointF(7, 7), c + QPointF(-7, 7)});
    }
    double right = wide ? 244 : 240;
    if (has_badge()) {
        _wing_badge(p);
        right = badge_rect().left() - 6;
    }
    // The Beacon stands at the end of the name line: the state word ends before it.
    if (!beacon_->isHidden()) right = std::min(right, beacon_->x() - 6.0);
    // Cleared first, so that a state word which gives way below leaves an empty rectangle and not
    // the one from the last paint.
    state_rect_ = QRectF();
    const double name_x = wide ? 87 : 54;
    // Card state.
    const double room = wide ? std::max(0.0, right - name_x - 8 - 44) : 132;
    // Urgent tags replace the role word with a boxed tag; quiet ones only change the plain word.
    // PICKED is left out because the outline above already shows it.
    QList<CardWords::Tag> urgent, quiet;
    for (const CardWords::Tag& tg : CardWords::status_tags(info_)) {
        if (tg.urgent) urgent << tg;
        else if (tg.text != QLatin1String("PICKED")) quiet << tg;
    }
    double state_x = right;
    const QFont cf = TilePaint::caps(Pal::LABEL_PX);
    if (!urgent.isEmpty()) {
        QString text = urgent.first().text;
        // Only the first tag is named and the rest are counted, so three urgent tags end in "+2".
        if (urgent.size() > 1) text += QStringLiteral(" +%1").arg(urgent.size() - 1);
        // On a wide card without badge or Beacon the room is 244 - 87 - 8 - 44 = 105, so even the
        // widest tag leaves 44 px for the name.
        const double w = std::min(QFontMetricsF(TilePaint::body(Pal::LABEL_PX)).horizontalAdvance(text) + 10, room);
        tag(p, text, urgent.first().colour, QPointF(right - w, line.center().y() - 7), false, w);
        state_x = right - w;
        state_rect_ = QRectF(right - w, line.center().y() - 7, w, 14);
    } else {
        QString word = CardWords::role(info_, active_, has_badge(), grouped_);
        QColor tone = active_ ? QColor(Pal::SEA) : QColor(Pal::NEW_MID);
        if (!quiet.isEmpty()) {
            word = quiet.first().text;
            if (quiet.size() > 1) word += QStringLiteral(" +%1").arg(quiet.size() - 1);
            tone = Pal::alpha(quiet.first().colour, 0.95);
        }
        word = word.toUpper();
        // The check relies on the word being in capitals already. A spooling word keeps 14 px free
        // in front of it, and state_rect_ covers that gap too.
        const bool spool = word.startsWith(QLatin1String("SPOOLING"));
        if (wide) word = fit(cf, word, std::max(8.0, spool ? room - 14 : room));
        const double span = std::min(QFontMetricsF(cf).horizontalAdvance(word), room);
        // A quiet word (the role, a quiet tag) gives way to a name that needs the room, as on
        // contact cards; the card's tooltip still tells it.
        const double name_w = QFontMetricsF(TilePaint::body(Pal::BODY_PX)).horizontalAdvance(_label());
        // For a label of 100 px and a word of 50, 87 + 100 + 8 + 50 is 245, one more than 244, so
        // the word goes. Urgent tags and spooling never give way.
        const bool yields = wide && !spool && name_x + name_w + 8 + span > right;
        if (!yields) {
            // The spare pixel keeps a word measured at exactly this span from being cut by
            // rounding.
            text_at(p, cf, tone, right - span, line.center().y(), word, span + 1);
            state_x = right - span - (spool ? 14 : 0);
            state_rect_ = QRectF(state_x, line.top(), right - state_x, line.height());
        }
    }
    // Name.
    const QString name = _label();
    // Keeps the name as it is actually shown. The width must match the one in the drawing call
    // below, or the record and the card would differ.
    shown_name_ = fit(TilePaint::body(Pal::BODY_PX), name, std::max(8.0, state_x - name_x - 8));
    text_at(p, TilePaint::body(Pal::BODY_PX), Pal::NEW_TEXT, name_x, line.center().y(), name, std::max(8.0, state_x - name_x - 8));
    // Stats.
    const Var row(info_);
    const double shield = Kit::shield_now(row), hull = Kit::hull_now(row);
    const double shield_ratio = _shield_share(shield);
    const double hull_ratio = _hull_share(hull);
    const QColor num_tone = in_space ? QColor(Pal::NEW_TEXT) : QColor(Pal::NEW_DIM);
    const double bar_a = in_space ? 1.0 : 0.45;
    // Below 0.5 the figure rounds to 0, which is when it turns to the alarm colour. Ships with no
    // shield at all are left out.
    const bool shield_out = in_space && info_.get_float(QStringLiteral("shield_max")) > 0 && shield < 0.5;
    const QColor hull_c = Pal::hull(hull_ratio);
    // Shield must come first and hull second: the rails below pick their column by that index.
    const QList<Stat> stats{
        Stat{shield, shield_ratio, QStringLiteral("shield"), Pal::alpha(Pal::SHIELD, bar_a), shield_out ? QColor(Pal::FLARE) : num_tone,
             shield_flash_, shield_from_},
        Stat{hull, hull_ratio, QStringLiteral("hull"), Pal::alpha(hull_c, bar_a),
             hull_ratio < 0.3 && in_space ? hull_c : num_tone, hull_flash_, hull_from_}};
    const QList<QRectF> cols = _stats(p, t, wide ? 65 : 12, stats, 244);
    // Rails.
    const double ry = t + (wide ? 39.5 : 39);
    if (const std::optional<double> bat = _battery_share()) {
        // The battery rail runs under the picture on wide cards and under the shield column on
        // phones.
        const QRectF r = wide ? QRectF(area.left(), ry, area.width(), 2) : QRectF(cols.value(0).left(), ry, cols.value(0).width(), 2);
        rail(p, r, *bat, _battery_tone());
    }
    const QRectF gun = QRectF(cols.value(1).left(), ry, cols.value(1).width(), 2);
    const double lock_left = ShipRows::lock_left(info_);
    // Lock and weapon cycle share the one rail under the hull; a running lock hides the cycle.
    if (lock_left > 0) rail(p, gun, _lock_share(), Pal::LANTERN);
    else if (const std::optional<double> cycle = _cycle_share()) rail(p, gun, *cycle, Pal::NEW_MID);
}

// Paints the compact contact card. The widths of the name, the state word and the leader tag are
// settled before the name is drawn, and an urgent word may move down to the hull row, which then
// shortens the bars.
void ShipTile::_contact_face(QPainter& p)
{
    const bool wide = !Kit::phone_sizes();
    const bool marked = info_.get_bool(QStringLiteral("marked"));
    const bool inc = info_.get_bool(QStringLiteral("inc"));
    const QRectF r(rect());
    // Police goes before marked, and marked before the plain look. The faint outline for an
    // incoming contact belongs to the plain look only, while the red bar at the left below is
    // drawn on all three.
    if (police()) surface(p, r, Pal::alpha(Pal::POLICE_FILL, 0.9), Pal::alpha(Pal::POLICE_FILL, 0.9),
                          Pal::alpha(Pal::POLICE_BLUE, hover_ ? 0.85 : 0.6), Kit::CARD_CUT);
    else if (marked) surface(p, r, Pal::NEW_SHEET_TOP, Pal::NEW_SHEET_MID, Pal::LANTERN, Kit::CARD_CUT);
    else if (wide) {
        p.fillRect(r, hover_ ? Pal::alpha(Pal::NEW_800, 0.82) : Pal::alpha(Pal::NEW_900, 0.62));
        p.fillRect(QRectF(0, r.bottom() - 1, W, 1), Pal::alpha(Pal::NEW_LINE, 0.75));
        if (inc) {
            p.setPen(QPen(Pal::alpha(Pal::FLARE, 0.35), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    } else {
        surface(p, r, Pal::alpha(Pal::NEW_800, hover_ ? 0.86 : 0.72), Pal::alpha(Pal::NEW_900, 0.86),
                inc ? Pal::alpha(Pal::FLARE, 0.35) : QColor(Pal::NEW_LINE), Kit::CARD_CUT);
    }
    if (inc) p.fillRect(QRectF(1, 5, 3, std::max(r.height() - 10, 0.0)), Pal::FLARE);
    const QColor tone = CardWords::relation_tone(info_);
    // A hull value in the row is what counts as scanned; without one the card ends in the scan
    // hint.
    const bool scanned = info_.contains(QStringLiteral("hull"));
    const bool seen = _seen();
    const QString icon = _contact_icon();
    const QRectF line = wide ? QRectF(0, 3, W, 14) : QRectF(8, 4, 16, 16);
    if (!wide) hex_badge(p, QPointF(16, 12), 9, tone, icon);
    const QRectF area = wide ? QRectF(7, 4, 50, 35) : QRectF(28, 3, 20, 20);
    if (wide) {
        p.fillRect(area, Pal::alpha(Pal::NEW_TEXT, 0.03));
        p.setPen(QPen(marked ? Pal::alpha(Pal::LANTERN, 0.3) : Pal::alpha(Pal::NEW_LINE_2, 0.55), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    bool drew = false;
    if (seen) {
        const QImage pic = _sprite();
        if (!pic.isNull()) {
            p.drawImage(glyph_rect(area), pic);
            if (police()) Constabulary::draw_livery(p, glyph_rect(area));
            drew = true;
        }
    }
    // On wide cards the badge overlaps the corner of the picture, so it has to be painted after
    // it. On phones it stands beside the picture and the order is free.
    if (wide) hex_badge(p, QPointF(15, 12), 7, tone, icon);
    // On phones the name moves left into the picture's place when none was drawn.
    const double name_x = wide ? 65 : (drew ? 54 : 28);
    const double right = _right_edge();
    const double cy = wide ? line.center().y() : 12;
    // The name line: the state word (or the relation word) beside the name.
    const auto state = CardWords::contact_state(info_, _accent(), true);
    const QString rel = ShipRows::relation(info_);
    const bool urgent = state.has_value();
    // These calmer relations are written in the word's own case and joined to the distance with a
    // comma; the rest use capitals and a dot. The shortening below looks for the same separator.
    const bool others = !urgent && (rel == QLatin1String("neutral") || rel == QLatin1String("friendly") ||
                                    rel == QLatin1String("fireteam") || police());
    QString word = urgent ? state->text : (others ? CardWords::relation_word(info_) : CardWords::relation_word(info_).toUpper());
    QColor wtone = urgent ? state->colour : ((is_ally() || police() || others) ? tone : QColor(Pal::NEW_DIM));
    const QString away = _away();
    if (!away.isEmpty() && away != QLatin1String("here"))
        word += others ? QStringLiteral(", ") + away : QStringLiteral(" · ") + away.toUpper();
    const QString dmg = CardWords::damage_short(info_.get_text(QStringLiteral("damage")));
    // The check for an empty damage text is needed because every string starts with the empty one.
    const QFont wf = (others || (!dmg.isEmpty() && word.startsWith(dmg))) ? TilePaint::body(Pal::LABEL_PX) : TilePaint::caps(Pal::LABEL_PX);
    double span = QFontMetricsF(wf).horizontalAdvance(word);
    const QString name = ShipRows::contact_name(info_);
    const QFont nf = TilePaint::body(Pal::BODY_PX);
    const bool leader = !info_.get_bool(QStringLiteral("pilot")) && info_.get_bool(QStringLiteral("lead"));
    const double leader_room = leader ? QFontMetricsF(TilePaint::body(Pal::LABEL_PX)).horizontalAdvance(QStringLiteral("LEADER")) + 16 : 0;
    const double need = name_x + QFontMetricsF(nf).horizontalAdvance(name) + 8 + span + leader_room;
    // A word that is not urgent disappears entirely when the full name, the word and the leader
    // tag do not fit together.
    if (!urgent && need > right) span = 0;
    // An urgent word is never dropped: on a wide, scanned card it moves down to the hull row, and
    // elsewhere it stays and the name is shortened.
    const bool low = wide && urgent && scanned && need > right;
    double word_room = right - name_x - 40;
    // Room on the hull row is 252 - 8 - 6 - 105 - 40 = 93 px, or 79 while spooling.
    if (low) word_room = std::max(0.0, 252.0 - 8 - 6 - 105 - 40 - (spooling() ? 14 : 0));
    if (span > word_room) {
        const QString sep = others ? QStringLiteral(", ") : QStringLiteral(" · ");
        // The distance is given up first; only if the word is still too long is it cut with an
        // ellipsis.
        if (word.contains(sep)) word = word.left(word.indexOf(sep));
        span = QFontMetricsF(wf).horizontalAdvance(word);
        if (span > word_room) {
            word = fit(wf, word, word_room);
            span = QFontMetricsF(wf).horizontalAdvance(word);
        }
    }
    if (span > 0) {
        if (low) text_right(p, wf, wtone, 244, 34.5, word);
        else text_right(p, wf, wtone, right, cy, word);
    }
    // A word on the hull row takes nothing from the name line, so the name gets the full width
    // back.
    const double line_span = low || span <= 0 ? 0 : span + (word.startsWith(QLatin1String("SPOOLING")) ? 14 : 0);
    double name_room = right - name_x - (line_span > 0 ? line_span + 8 : 0);
    lead_rect_ = QRectF();
    if (leader) {
        const QFont lf = TilePaint::body(Pal::LABEL_PX);
        // Takes the longest form that leaves the name at least 8 px. If even "L" does not fit, no
        // tag is drawn and lead_rect_ stays empty.
        for (const char* w : {"LEADER", "LDR", "L"}) {
            const double lw = QFontMetricsF(lf).horizontalAdvance(QLatin1String(w)) + 16;
            if (name_room - lw >= 8) {
                // The 16 px in lw are the tag's own 10 px of padding and a gap of 6 before it, so
                // the tag ends exactly where the name's room ended.
                const QPointF at(name_x + name_room - lw + 6, cy - 7);
                const double tw = tag(p, QLatin1String(w), tone, at, false);
                lead_rect_ = QRectF(at, QSizeF(tw, 14));
                name_room -= lw;
                break;
            }
        }
    }
    name_room = std::max(0.0, name_room);
    p.setFont(nf);
    p.setPen(QColor(Pal::NEW_TEXT));
    p.drawText(QPointF(name_x, TilePaint::baseline(nf, cy)), wide ? row_name(nf, name, name_room) : fit(nf, name, name_room));
    if (!scanned) {
        p.setFont(TilePaint::body(Pal::LABEL_PX));
        p.setPen(QColor(Pal::NEW_DIM));
        const QPointF at = wide ? QPointF(65, 27.5) : QPointF(12, 37);
        p.drawText(at, fit(TilePaint::body(Pal::LABEL_PX), QStringLiteral("Scan for more detail"), 244 - at.x()));
        return;
    }
    const Var row(info_);
    const double shield = Kit::shield_now(row), hull = Kit::hull_now(row);
    const double hull_ratio = _hull_share(hull);
    const QColor hull_c = Pal::hull(hull_ratio);
    const QList<Stat> stats{
        Stat{shield, _shield_share(shield), QStringLiteral("shield"), Pal::SHIELD,
             info_.get_float(QStringLiteral("shield_max")) > 0 && shield < 0.5 ? QColor(Pal::FLARE) : QColor(Pal::NEW_TEXT),
             shield_flash_, shield_from_},
        Stat{hull, hull_ratio, QStringLiteral("hull"), hull_c, hull_ratio < 0.3 ? hull_c : QColor(Pal::NEW_TEXT), hull_flash_, hull_from_}};
    // With the word on the hull row both bars stop 6 px before it, so they keep equal lengths.
    const QList<QRectF> cols = _stats(p, 0, wide ? 65 : 12, stats, low ? 244 - span - 6 : 244);
    const double lock_left = ShipRows::lock_left(info_);
    // The rail needs my_lock_at in the row, so time left on a lock is not enough by itself to show
    // it.
    if (lock_left > 0 && info_.contains(QStringLiteral("my_lock_at")))
        rail(p, QRectF(cols.value(1).left(), wide ? 39.5 : 39, cols.value(1).width(), 2),
             _lock_share(), Pal::LANTERN);
}

// Paints the large card: picture and title above, up to two rows of tags, then hull and shield as
// big percentages at the bottom. Positions at the bottom are counted from the card's height, so
// they follow it.
void ShipTile::_threat_face(QPainter& p)
{
    // A lock or a mark lights the card's edge, and that goes before the police edge.
    const bool lit = ShipRows::locked(info_) || info_.get_bool(QStringLiteral("marked"));
    const QRectF r(rect());
    surface(p, r, Pal::NEW_SHEET_TOP, Pal::NEW_SHEET_MID,
            lit ? QColor(Pal::LANTERN) : police() ? Pal::alpha(Pal::POLICE_BLUE, 0.6) : QColor(Pal::NEW_LINE_2), Kit::CARD_CUT);
    if (info_.get_bool(QStringLiteral("inc"))) p.fillRect(QRectF(1, 5, 3, std::max(r.height() - 10, 0.0)), Pal::FLARE);
    const QRectF slot(10, 10, 66, 46);
    p.fillRect(slot, Pal::alpha(Pal::NEW_TEXT, 0.03));
    p.setPen(QPen(lit ? Pal::alpha(Pal::LANTERN, 0.3) : Pal::alpha(Pal::NEW_LINE_2, 0.55), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(slot.adjusted(0.5, 0.5, -0.5, -0.5));
    if (_seen()) {
        const QImage pic = _sprite();
        if (!pic.isNull()) {
            p.drawImage(glyph_rect(slot), pic);
            if (police()) Constabulary::draw_livery(p, glyph_rect(slot));
        }
    }
    auto clear_end = [this](double y, double h) { return _clear_end(y, h, 242); };
    // The title runs from 84 to 234 at most, and less where the attack button reaches into its
    // height.
    const QRectF title(84, 10, std::min(234.0, clear_end(10, 18)) - 84, 18);
    const QColor tone = CardWords::relation_tone(info_);
    const bool scanned = info_.contains(QStringLiteral("hull"));
    const bool seen = _seen();
    hex_badge(p, QPointF(91, title.center().y()), 8, tone,
              (!seen && !scanned) ? QStringLiteral("question") : QStringLiteral("crosshair"));
    text_at(p, TilePaint::body(Pal::HEAD_PX), Pal::NEW_TEXT, 102, title.center().y(), ShipRows::contact_name(info_),
            std::max(8.0, title.width() - 18));
    // Tags.
    struct T {
        QString text;
        QColor colour;
        bool solid;
    };
    // The order is the priority, because tags that find no room are dropped from the end of the
    // list.
    QList<T> tags;
    const double ll = ShipRows::lock_left(info_);
    if (ll > 0) tags << T{QStringLiteral("Locking %1 s").arg(QString::number(ll, 'f', 1)), Pal::LANTERN, false};
    else if (info_.get_bool(QStringLiteral("locking"))) tags << T{QStringLiteral("Locked"), Pal::LANTERN, true};
    const QString dmg = CardWords::damage_short(info_.get_text(QStringLiteral("damage")));
    // A state that merely repeats the damage word is skipped; the damage has its own tag further
    // down once the detail reaches 1.
    if (auto s = CardWords::contact_state(info_, _accent(), true); s && s->text != dmg) tags << T{s->text, s->colour, false};
    tags << T{CardWords::relation_word(info_), (is_ally() || police()) ? tone : QColor(Pal::NEW_MID), false};
    if (!info_.get_bool(QStringLiteral("pilot")) && info_.get_bool(QStringLiteral("lead")))
        tags << T{QStringLiteral("Leader"), tone, false};
    const QString group = FleetText::plain(info_.get_text(QStringLiteral("group")));
    if (!group.isEmpty() && info_.get_int(QStringLiteral("detail")) >= 1) tags << T{group, Pal::NEW_MID, false};
    const QString away = _away();
    if (!away.isEmpty()) tags << T{away, Pal::NEW_MID, false};
    if (info_.get_int(QStringLiteral("detail")) >= 1 && !dmg.isEmpty())
        tags << T{dmg, dmg == QLatin1String("SPLIT") ? QColor(Pal::NEW_MID) : Pal::damage(info_.get_text(QStringLiteral("damage"))), false};
    // Each tag row has its own right end, since the attack button may stand beside one and not the
    // other.
    const double ends[2] = {clear_end(30, 14), clear_end(48, 14)};
    int row_i = 0;
    double x = 84;
    bool first = true;
    const QFont tf = TilePaint::body(Pal::LABEL_PX);
    for (const T& t : tags) {
        const double w = QFontMetricsF(tf).horizontalAdvance(t.text) + 10;
        // A tag that does not fit starts the second row, and a third row ends the loop. With an
        // end of 242, tags of 80 and 70 px take 84 to 164 and 168 to 238, and the next one wraps.
        // The first tag of a row never wraps but is cut to the room left.
        if (x + w > ends[row_i] && !first) {
            if (++row_i > 1) break;
            x = 84;
            first = true;
        }
        if (x >= ends[row_i] - 12) break;
        x += tag(p, t.text, t.colour, QPointF(x, 30 + row_i * 18), t.solid, ends[row_i] - x) + 4;
        first = false;
    }
    if (!scanned) {
        p.setFont(tf);
        p.setPen(QColor(Pal::NEW_DIM));
        p.drawText(QPointF(10, height() - 14), fit(tf, QStringLiteral("Scan for more detail"), 232));
        return;
    }
    const bool hostile = _hostile();
    const Var row(info_);
    const double base = height() - 14;
    // Draws one 108 px column: a large percentage, its word in the space left over, and the bar
    // beneath. All text stands on the shared base line.
    auto column = [&](double cx, double ratio, const QString& word, const QColor& bar, const QColor& value, double flash, double from) {
        const QFont hf = TilePaint::sized(Kit::hero_numeral_font(), Kit::HERO_PX);
        const QString pct = QStringLiteral("%1%").arg(qRound(ratio * 100));
        p.setFont(hf);
        p.setPen(value);
        p.drawText(QPointF(cx, base), pct);
        const double pw = QFontMetricsF(hf).horizontalAdvance(pct);
        p.setFont(tf);
        p.setPen(QColor(Pal::NEW_DIM));
        p.drawText(QPointF(cx + pw + 5, base), fit(tf, word, std::max(0.0, 108 - pw - 5)));
        const QRectF b(cx, base + 3, 108, 4);
        seg_bar(p, b, ratio, bar);
        TilePaint::draw_hit(p, b, flash, from, ratio, reduced_flash_);
    };
    const double hull_ratio = _hull_share(Kit::hull_now(row));
    // A hostile hull bar keeps one colour at any damage; for others the colour follows the ratio.
    column(134, hull_ratio, QStringLiteral("hull"), hostile ? QColor(Pal::FLARE) : Pal::hull(hull_ratio), Pal::NEW_TEXT, hull_flash_, hull_from_);
    // A contact without a shield leaves the left column empty; the hull does not move over.
    if (info_.get_float(QStringLiteral("shield_max")) > 0) {
        const double sr = _shield_share(Kit::shield_now(row));
        column(10, sr, QStringLiteral("shield"), Pal::SHIELD, sr <= 0 ? QColor(Pal::FLARE) : QColor(Pal::NEW_TEXT), shield_flash_, shield_from_);
    }
    if (ll > 0) rail(p, QRectF(10, height() - 5, 232, 2), _lock_share(), Pal::LANTERN);
}

// Paints the low strip for the station and for structures, with the picture or glyph at the left,
// the name in the middle and one status word at the right.
void ShipTile::_strip_face(QPainter& p)
{
    const QRectF r(0, 0, std::min(width(), W), height());
    const QColor accent = _accent();
    // A mark changes only the edge; the bar at the left and the glyph keep the accent.
    const QColor edge = info_.get_bool(QStringLiteral("marked")) ? QColor(Pal::LANTERN) : accent;
    surface(p, r, hover_ ? QColor(Pal::NEW_700) : QColor(Pal::NEW_800), Pal::NEW_900, edge, Kit::CONTROL_CUT);
    p.fillRect(QRectF(2, 6, 2, std::max(r.height() - 12, 0.0)), accent);
    // Hexagon for the station, also used when a structure has no picture of its own.
    auto station_glyph = [&](const QPointF& c) {
        QPolygonF hex;
        for (int k = 0; k < 6; ++k) {
            const double a = (30 + k * 60) * M_PI / 180.0;
            hex << c + QPointF(8 * std::cos(a), 8 * std::sin(a));
        }
        p.setBrush(Pal::alpha(accent, 0.35));
        p.setPen(QPen(accent, 1.5));
        p.drawPolygon(hex);
    };
    const QFont lf = TilePaint::body(Pal::LABEL_PX), bf = TilePaint::body(Pal::BODY_PX);
    auto right_word = [&](const QString& w) {
        const QString t = w + QStringLiteral("  ›");
        p.setFont(lf);
        p.setPen(QColor(Pal::NEW_DIM));
        // The box starts at 150, which is where the 116 px given to a structure name from 34 end,
        // so the two do not meet.
        p.drawText(QRectF(150, 0, 92, r.height()), Qt::AlignRight | Qt::AlignVCenter, t);
    };
    if (info_.get_bool(QStringLiteral("station"))) {
        station_glyph(QPointF(18, 12));
        text_at(p, bf, Pal::NEW_TEXT, 34, 12, FleetText::plain(info_.get_text(QStringLiteral("name"), QStringLiteral("Haven"))), 130);
        right_word(QStringLiteral("Fitting"));
        return;
    }
    const QString state = info_.get_text(QStringLiteral("state"));
    const QImage pic = Art::structure(info_.get_text(QStringLiteral("type")));
    if (!pic.isNull()) {
        p.setOpacity(state == QLatin1String("offline") ? 0.55 : 1.0);
        p.drawImage(QRectF(8, 2, 20, 20), pic);
        p.setOpacity(1.0);
    } else station_glyph(QPointF(18, 12));
    QString name = FleetText::plain(info_.get_text(QStringLiteral("label"), QStringLiteral("Structure")));
    const QString charter = FleetText::plain(info_.get_text(QStringLiteral("charter")));
    // The charter is added only if it fits whole, so it never causes the name itself to be cut.
    if (!charter.isEmpty() && QFontMetricsF(bf).horizontalAdvance(name + QStringLiteral(" · ") + charter) <= 116)
        name += QStringLiteral(" · ") + charter;
    text_at(p, bf, Pal::NEW_TEXT, 34, 12, name, 116);
    // Whole minutes plus one, so the text never says 0: 59 s shows 1 and 125 s shows 3. The hull
    // percentage in the last branch is cut down, not rounded, so 99.9 shows as 99.
    if (state == QLatin1String("building"))
        right_word(QStringLiteral("Ready in %1 min").arg(int(Kit::left_in(Var(info_), QStringLiteral("ready_at"))) / 60 + 1));
    else if (state == QLatin1String("offline")) right_word(QStringLiteral("Offline"));
    else
        right_word(QStringLiteral("Hull %1%").arg(int(100 * Kit::hull_now(Var(info_)) /
                                                       std::max(1.0, info_.get_float(QStringLiteral("hull_max"), 1.0)))));
}
