/*
 * Draws one frame of combat on the map: contact stacks, own ships in formation, beams, bolts, hit
 * flares, death rings and floating numbers. begin() has to come first, since it stores the drawer
 * and scene pointers and empties the per-frame lists that the other methods fill and read. take()
 * gathers contacts and paint_stacks() draws them and registers where each member ended up;
 * paint_formation() does the same for own ships and passes their shots to the beam painter.
 * paint_effects() then looks those registered spots up in the shared FightFx memory, so it belongs
 * after both. Sizes are in map units unless a step resets the painter's transform and works in
 * screen pixels.
 */
#include "map/fight_paint.h"

#include "art/art.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "map/draw_layout.h"
#include "map/draw_marks.h"
#include "map/draw_style.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {
// Ids may arrive as text or as numbers; both become text so that they compare equal as hash keys.
// Other types give an empty string, which callers treat as having no id.
QString id_text(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }
QString layer_of(const Dict& snap) { return snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")); }
// For contacts only: own ships are resolved with {8, 8} as the second argument instead, so the two
// calls are not interchangeable.
QPoint cell_of(const Var& v) { return DrawLayout::cell_of(v, {8, 5}); }
Dict active_row(const Dict& snap) {
    const engine::Array ships = snap.get_array(QStringLiteral("ships"));
    // The first row flagged as selected wins; without one the first ship stands in, and an empty
    // list gives an empty Dict, whose lookups in begin() then yield an empty lock id.
    for (const Var& s : ships)
        if (s.is_dict() && s.get_bool(QStringLiteral("selected"))) return s.dict();
    return ships.isEmpty() || !ships.first().is_dict() ? Dict() : ships.first().dict();
}
}  // namespace

// ---------------------------------------------------------------- curves

double FightPaint::flare_alpha(double age, bool calm) {
    // Calm mode swaps the fade for a steady, weaker alpha that ends after one second, so nothing
    // flickers.
    if (calm) return age < 1.0 ? CALM_A : 0.0;
    return std::clamp(1.0 - age / FLARE_S, 0.0, 1.0);
}

// Full strength for the first NUMBER_HOLD share of the life, then a straight fade that reaches 0
// at NUMBER_S; midway between hold and end the alpha is 0.5. NUMBER_HOLD has to stay below 1, or
// the fade would divide by zero.
double FightPaint::number_alpha(double age, bool calm) {
    if (calm) return age < NUMBER_S ? 1.0 : 0.0;
    const double hold = NUMBER_S * NUMBER_HOLD;
    if (age < hold) return 1.0;
    return std::clamp(1.0 - (age - hold) / (NUMBER_S - hold), 0.0, 1.0);
}

double FightPaint::rise(double age, bool calm) { return calm ? 0.0 : RISE_PX * std::clamp(age / NUMBER_S, 0.0, 1.0); }

// Grows from r to r * (1 + RING_GROW) over RING_S and then stays there. Calm mode uses one fixed
// radius, so the ring does not move.
double FightPaint::ring_radius(double r, double age, bool calm) {
    return calm ? r * CALM_RING : r * (1.0 + RING_GROW * std::clamp(age / RING_S, 0.0, 1.0));
}

double FightPaint::ring_alpha(double age, bool calm) { return calm ? CALM_A : std::clamp(1.0 - age / RING_S, 0.0, 1.0); }

int FightPaint::number_px(bool phone) { return phone ? Kit::PHONE_BODY_PX : Pal::HEAD_PX; }

// Picks which cues get a number, as indices into the cue list. Walking from the end puts later
// cues first, and heals only fill the room that damage leaves. With room for three and the cues
// damage, heal, damage, the result is 2, 0, 1.
QVector<int> FightPaint::budget(const QVector<FightFx::Cue>& cues) {
    QVector<int> damage, heal;
    for (int i = int(cues.size()) - 1; i >= 0; --i) {
        const FightFx::Cue& c = cues[i];
        // Uses the same rounding as the printed text, so an amount of 0.4 takes no place in the
        // budget while 0.5 counts as 1.
        if (std::round(c.amount()) < 1.0) continue;
        (c.heal > 0.0 ? heal : damage) << i;
    }
    QVector<int> out;
    for (const int i : damage)
        if (out.size() < NUMBER_BUDGET) out << i;
    for (const int i : heal)
        if (out.size() < NUMBER_BUDGET) out << i;
    return out;
}

// Returns how far the box must rise to clear the squares of side 2 * half around the spots; the
// caller's box is a copy and stays as it was.
double FightPaint::wreck_lift(QRectF box, const QVector<QPointF>& spots, double gap, double half) {
    double lift = 0.0;
    // A lift can push the box into a square that was already checked earlier in the list, hence
    // the repeated passes. Once lifted above a square the box does not come back to it, so one
    // pass per spot plus a final quiet one is enough.
    for (int pass = 0; pass <= spots.size(); ++pass) {
        bool moved = false;
        for (const QPointF s : spots) {
            const QRectF square(s.x() - half, s.y() - half, 2 * half, 2 * half);
            if (!box.intersects(square)) continue;
            // Puts the bottom of the box one gap above the top of the square. With a bottom at 10,
            // a square top at 4 and a gap of 2 the box rises by 8, to a bottom of 2.
            const double up = box.bottom() - square.top() + gap;
            box.translate(0, -up);
            lift += up;
            moved = true;
        }
        if (!moved) break;
    }
    return lift;
}

QString FightPaint::number_text(const FightFx::Cue& cue) {
    const qint64 n = std::llround(cue.amount());
    if (n < 1) return QString();
    return cue.heal > 0.0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

// ---------------------------------------------------------------- the frame

void FightPaint::begin(MapDrawer& md, const MapDrawer::Scene& s) {
    // Both are borrowed pointers: the drawer and the scene must outlive every paint call made
    // before the next begin().
    md_ = &md;
    s_ = &s;
    calm_ = s.reduced_flash || s.ui_still;
    zoom_ = s.camera ? s.zoom : 1.0;
    hex_r_ = FightLayout::HEX_R * md.grid().face_scale();
    FightFx::next_frame();
    // Many frames can show the same snapshot. Only a changed one is passed on to the fire and
    // effect memories, so a repaint does not count as new events.
    if (!s.snap.same(noted_)) {
        noted_ = s.snap;
        FightFire::note_structures(s.snap.value(QStringLiteral("structures")), FightFx::now());
        FightFx::note(s.snap);
    }
    // Emptied before the look check, so that with the new look off the lists hold nothing from an
    // earlier frame.
    plan_.clear();
    shots_.clear();
    numbers_.clear();
    drawn_marks_.clear();
    if (!Pal::new_look()) {
        pass_.on = false;
        return;
    }
    FightStacks::start(pass_, id_text(active_row(s.snap).value(QStringLiteral("lock_target"))),
                       id_text(s.snap.get_dict(QStringLiteral("track")).value(QStringLiteral("id"))),
                       FightLayout::active_at(zoom_));
}

// The return value tells the caller whether the stacks took this contact. It is false whenever the
// pass is off, and the contact is then left for the caller to draw.
bool FightPaint::take(const Dict& blip, QPointF spot) {
    if (!md_ || !pass_.on) return false;
    const QPoint cell = cell_of(blip.value(QStringLiteral("cell")));
    return FightStacks::take(pass_, blip, cell, spot, md_->grid().center(cell));
}

void FightPaint::paint_stacks(QPainter& p, double sonar) {
    if (!md_ || !pass_.on) return;
    const Dict& snap = s_->snap;
    const HexGrid& grid = md_->grid();
    FightFx::stacks_begin();
    FightStacks::add_waiting(pass_, snap);
    // Set before the early return below, so the gliding state is refreshed even in a frame without
    // stacks.
    FightFx::set_gliding(pass_.gliding);
    if (pass_.used == 0) return;
    const bool zoomed = pass_.zoomed;
    struct Own {
        QVector<double> worths;
        bool firing = false;
    };
    // Own ships per cell, limited to those in space on the shown layer. A row without a layer
    // counts as being on the current one.
    QHash<QPoint, Own> own;
    const QString layer = layer_of(snap);
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict() || !v.get_bool(QStringLiteral("in_space"), true) || v.get_text(QStringLiteral("layer"), layer) != layer) continue;
        Own& o = own[DrawLayout::cell_of(v.get(QStringLiteral("cell")), {8, 8})];
        const Var& sh = v.get(QStringLiteral("shield"));
        const Var& hu = v.get(QStringLiteral("hull"));
        // -1 marks a ship whose shield or hull is not a number, which keeps unknown strength apart
        // from a true 0. The entry is still added because the list size doubles as the ship count.
        o.worths << (sh.is_number() && hu.is_number() ? sh.to_float() + hu.to_float() : -1.0);
        o.firing = o.firing || v.get_bool(QStringLiteral("firing"));
    }
    QSet<QPoint> cued;
    if (!zoomed && !own.isEmpty()) cued = FightFx::live_cells(FightFx::now());
    const double chip_px = s_->phone ? FightStacks::PHONE_CHIP_PX : Pal::LABEL_PX;
    // Dividing by the zoom cancels the view scale, so a chip keeps its size on screen: with a chip
    // of LABEL_PX the factor is 0.5 at zoom 2. The 0.05 floor guards the division.
    const double in_chip = chip_px / Pal::LABEL_PX / std::max(zoom_, 0.05);
    // Chips beside the cell never shrink below their map size: zoom 0.5 gives at least 2, while
    // zoom 2 gives 1 unless the phone chip size asks for more.
    const double out_chip = std::max(1.0, in_chip);
    const double glow = std::max(sonar, 0.42);
    const double face = grid.face_scale();
    QVector<double> widths;
    for (int i = 0; i < pass_.used; ++i) {
        const FightStacks::CellGroups& c = pass_.cells[i];
        const QPointF centre = grid.center(c.cell);
        const auto o = own.constFind(c.cell);
        const int n_own = o == own.constEnd() ? 0 : int(o->worths.size());
        // The lit cell and its strength bar belong to the far view only; from the formation zoom
        // on the ships themselves show the fight.
        if (!zoomed && n_own > 0 && FightStacks::is_fight(n_own, o->firing, cued.contains(c.cell), c.sides)) {
            const auto corners = DrawLayout::corners_inset(grid, c.cell, FightStacks::FACE_INSET, grid.phone_faces);
            const QPolygonF poly(QVector<QPointF>(corners.begin(), corners.end()));
            p.setBrush(Pal::alpha(Pal::FLARE, FightStacks::LIT_FILL));
            p.setPen(QPen(Pal::alpha(Pal::FLARE, FightStacks::LIT_EDGE), 1.4));
            p.drawPolygon(poly);
            QVector<FightStacks::Stack> foes = c.sides[FightFx::HOSTILE].stacks;
            foes += c.sides[FightFx::NPC].stacks;
            // Own strength against hostile and NPC stacks together. The share is the fraction of
            // the bar drawn in the own colour from the left, and the rest is the foes' part.
            const double share = FightStacks::own_share(o->worths, foes);
            const double w = FightStacks::BAR_W * hex_r_;
            const QPointF tl = centre + QPointF(-w / 2, hex_r_ * FightStacks::FACE_INSET + FightStacks::BAR_GAP);
            p.setPen(Qt::NoPen);
            // One unit larger on every side than the bar, so it shows as a dark rim once the two
            // coloured parts are drawn over it.
            p.fillRect(QRectF(tl - QPointF(1, 1), QSizeF(w + 2, FightStacks::BAR_H + 2)), Pal::alpha(Pal::VOID, 0.85));
            p.fillRect(QRectF(tl, QSizeF(w * share, FightStacks::BAR_H)), QColor(Pal::MOSS));
            p.fillRect(QRectF(tl + QPointF(w * share, 0), QSizeF(w * (1 - share), FightStacks::BAR_H)), QColor(Pal::FLARE));
        }
        FightStacks::plan(c.sides, hex_r_, zoomed, n_own > 0, marks_);
        for (const FightStacks::Mark& m : marks_) {
            const FightFx::Spot spot{centre.x() + m.at.x(), centre.y() + m.at.y(), m.px / 2 + 2};
            // Registers the mark for each contact it stands for, so that bolts, flares and lock
            // aims meet the drawn stack and not the contact's own position.
            for (const int k : m.members) FightFx::place_stack(c.cell, m.side, k, spot);
            drawn_marks_.append({c.cell, m});
        }
        if (!zoomed) {
            widths.clear();
            // One width per mark, including single ones that get no chip, so the indices of widths
            // and marks_ stay in step.
            for (const FightStacks::Mark& m : marks_) widths << DrawMarks::badge_box({}, DrawMarks::count_text(m.count)).width();
            const QVector<QPointF> at = FightStacks::chip_spots(marks_, n_own, face, out_chip, widths);
            int k = 0;
            // k advances only on marks that stand for more than one contact, so the spots are used
            // up in the order of those marks. Marks beyond the last spot go without a chip.
            for (const FightStacks::Mark& m : marks_)
                if (m.count > 1 && k < at.size())
                    pass_.chips.append({centre + at[k++], DrawMarks::count_text(m.count), m.rel, out_chip});
        }
        const QPointF form = centre + FightLayout::form_at(hex_r_);
        for (const FightStacks::Mark& m : marks_) {
            const QPointF pt = centre + m.at;
            const QColor hue = Pal::relation(m.rel);
            DrawMarks::soft_ring(p, pt, m.px / 2 + 2, hue, 0.26, 0.6);
            if (sonar > 0.02) {
                // The ring widens as the pulse dies: at sonar 1 it lies on the mark's edge, at 0.5
                // it is 4 units outside, and its alpha falls at the same time.
                const double r = m.px / 2 + 8 * (1 - sonar);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Pal::alpha(hue, sonar * 0.8), 1.5));
                p.drawEllipse(pt, r, r);
            }
            if (m.class_id == FightStacks::UNKNOWN) {
                p.save();
                p.translate(pt);
                p.scale(FightStacks::FACE_INSET, FightStacks::FACE_INSET);
                DrawMarks::blip_marker(p, QPointF(0, 0), hue, -1, glow);
                p.restore();
            } else {
                // In the near view contacts turn toward the own formation's centre; in the far
                // view they all point up.
                const double angle = zoomed ? FightLayout::facing(pt, form, -M_PI / 2) : -M_PI / 2;
                QColor tint(Qt::white);
                tint.setAlphaF(0.95);
                DrawMarks::ship(p, pt, angle, tint, false, m.faction.isEmpty() ? QStringLiteral("raiders") : m.faction, m.class_id,
                                m.scale, false, QString(), false, zoom_, s_->ship_tex);
            }
            if (m.side == FightFx::FIRETEAM) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(hue, 1.6));
                p.drawEllipse(pt, m.px / 2 + 1, m.px / 2 + 1);
            }
            if (zoomed && m.lock)
                DrawMarks::corners(p, pt, m.px / 2 + 2, std::max(m.px * 0.25, 2.5), Pal::LANTERN, std::max(1.5 / std::max(zoom_, 0.05), 0.4));
            if (zoomed && m.count > 1)
                badge(p, pt + QPointF(0, -m.px / 2 - 7 * in_chip), DrawMarks::count_text(m.count), hue, in_chip);
        }
    }
}

// Where a contact is really drawn: its stack mark if there is one, else its own gliding point. md_
// and s_ are used without a check, so callers must have returned already when there is no drawer.
FightFx::Spot FightPaint::contact_spot(const Dict& blip) const {
    const HexGrid& grid = md_->grid();
    const QString id = id_text(blip.value(QStringLiteral("id")));
    const QPointF centre = grid.center(cell_of(blip.value(QStringLiteral("cell"))));
    const QPointF glide = id.isEmpty() ? centre
                                       : md_->motion.spot(grid, QStringLiteral("b:") + id, Var(blip), s_->clock, s_->server_now, calm_);
    const FightFx::Spot stacked = FightFx::stack_mark(blip, glide, centre);
    if (stacked.ok()) return stacked;
    // A lone contact gets three quarters of its radius, at least 5, plus a margin of 8: a radius
    // of 20 gives 23 and a radius of 4 gives 13.
    return {glide.x(), glide.y(), std::max(blip.get_float(QStringLiteral("radius"), CONTACT_R) * 0.75, 5.0) + 8.0};
}

// False means that nothing was drawn here, because there is no camera or the zoom is below the
// formation view.
bool FightPaint::paint_formation(QPainter& p) {
    if (!md_ || !s_->camera || !FightLayout::active_at(zoom_)) return false;
    const Dict& snap = s_->snap;
    const HexGrid& grid = md_->grid();
    // Lock targets are resolved through contact_spot(), so ships turn toward the stack a target is
    // drawn in. The stacks therefore need to be registered before this runs.
    const QHash<QString, QPointF> targets =
        FightLayout::target_spots(snap, grid, [this](const Dict& b) { return contact_spot(b).point(); });
    FightLayout::plan(
        snap, grid, grid.phone_faces,
        [this, &grid](const Dict& row) {
            const QString id = id_text(row.value(QStringLiteral("id")));
            const QPointF centre = grid.center(DrawLayout::cell_of(row.value(QStringLiteral("cell")), {8, 8}));
            return id.isEmpty() ? centre : md_->motion.spot(grid, id, Var(row), s_->clock, s_->server_now, calm_);
        },
        targets, plan_);
    const Var structures = snap.value(QStringLiteral("structures"));
    // Keyed by target id; an entry whose x is not finite is still waiting for a drawn point. Own
    // ships offer theirs in the loop below and contacts fill what remains.
    QHash<QString, QPointF> aims = FightFire::structure_aims(structures);
    const QColor own = Pal::relation(QStringLiteral("own"));
    for (const FightLayout::Ship& s : plan_.ships) {
        FightFire::note_spot(aims, s.id, s.spot);
        QColor tint(Qt::white);
        tint.setAlphaF(s.lead ? 1.0 : 0.88);
        const int cls = int(s.row.get_int(QStringLiteral("class_id"), 0));
        DrawMarks::ship(p, s.spot, s.angle, tint, s.lead, s.row.get_text(QStringLiteral("faction"), QStringLiteral("humans")), cls,
                        s.scale, false, s.row.get_text(QStringLiteral("line")), false, zoom_, s_->ship_tex);
        // Gives the hull's drawn spot and half size to the effect memory, where paint_effects()
        // looks it up for bolts, flares and numbers.
        FightFx::place(s.id, s.spot, s.drawn / 2);
        if (s.dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::hull(s.hull));
            // The hull dot scales with the ship but keeps a radius of at least 1: a ship drawn at
            // 40 gets 2.8, set 16 units left of and below its centre.
            const double r = std::max(1.0, s.drawn * FightLayout::DOT);
            p.drawEllipse(s.spot + QPointF(-0.4, 0.4) * s.drawn, r, r);
        }
        if (s.picked) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(Pal::PEARL), 1.2));
            p.drawEllipse(s.spot, s.drawn / 2 + 2, s.drawn / 2 + 2);
        }
        if (s.shot) shots_.append({s.row, s.spot, s.angle, s.size, s.aim});
    }
    for (const FightLayout::Cell& c : plan_.cells)
        if (c.badge) DrawMarks::badge(p, c.badge_at, DrawMarks::count_text(c.count, QStringLiteral("×")), own);
    // Runs after the loops over ships and badges, so the beams lie on top of every hull and not
    // under those drawn later.
    FightFire::paint(p, shots_, calm_, s_->server_now);
    // Structure fire: contacts offer their points, then each firing structure aims its nearest gun.
    if (!aims.isEmpty()) {
        for (const Var& b : snap.get_array(QStringLiteral("blips"))) {
            if (!b.is_dict()) continue;
            const QString id = id_text(b.get(QStringLiteral("id")));
            // The finite test keeps a point that is already known, and skips the spot lookup for
            // contacts no structure aims at.
            if (aims.contains(id) && !std::isfinite(aims.value(id).x())) FightFire::note_spot(aims, id, contact_spot(b.dict()).point());
        }
        const engine::Array here = structures.is_dict() ? structures.get_array(QStringLiteral("here")) : engine::Array();
        const QHash<QString, QPointF> fan = FightLayout::structure_fan(grid, here);
        QHash<QString, QPair<QPointF, double>> places;
        const double grow = DrawStyle::grow(zoom_);
        for (const Var& r : here) {
            if (!r.is_dict()) continue;
            const QString id = id_text(r.get(QStringLiteral("id")));
            if (!fan.contains(id)) continue;
            // Small structures grow with the zoom but stop at the size of the big ones.
            // site_side() may then adjust this to the formation in the cell, so beams start from
            // the size worked out for the site.
            const double today = FightLayout::structure_big(r.dict()) ? MapDrawer::STRUCTURE_BIG_PX
                                                                     : std::min(MapDrawer::STRUCTURE_PX * grow, MapDrawer::STRUCTURE_BIG_PX);
            places.insert(id, {fan.value(id), site_side(DrawLayout::cell_of(r.get(QStringLiteral("cell")), {}), today)});
        }
        FightFire::paint_structures(p, FightFire::structure_beams(here, places, aims), FightFx::now(), calm_);
    }
    return true;
}

void FightPaint::paint_chips(QPainter& p) {
    for (const FightStacks::Chip& c : pass_.chips) badge(p, c.at, c.text, Pal::relation(c.rel), c.scale);
}

// Takes a map position, but copies the finished picture in screen pixels. k is the badge's scale
// in map units.
void FightPaint::badge(QPainter& p, QPointF at, const QString& text, const QColor& hue, double k) {
    // Chips keep one size on screen while the camera rests: drawn once per text, colour and
    // screen scale, then copied.
    const QTransform& T = p.transform();
    // Length of the transformed x axis, so the scale is right under rotation too. With k 0.5 and a
    // view scale of 2 the picture is made at scale 1.
    const double screen = k * std::hypot(T.m11(), T.m12());
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The scale enters in steps of a hundredth, so tiny zoom changes share a picture while larger
    // ones make a new one.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(text).arg(hue.rgba()).arg(std::lround(screen * 100)).arg(dpr);
    auto it = badges_.find(key);
    if (it == badges_.end()) {
        // A moving zoom keeps making new keys. Dropping the whole cache past 512 entries bounds
        // the memory, at the price of redrawing the badges still in view.
        if (badges_.size() > 512) badges_.clear();
        const QRectF box = DrawMarks::badge_box({}, text).adjusted(-2, -2, 2, 2);
        QImage img((box.size() * screen * dpr).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing, true);
        ip.setFont(p.font());
        ip.scale(screen, screen);
        ip.translate(-box.topLeft());
        DrawMarks::badge(ip, QPointF(0, 0), text, hue);
        ip.end();
        // The stored offset is the place of the badge's anchor inside the picture; subtracting it
        // from the mapped point below lines the two up.
        it = badges_.insert(key, {img, -box.topLeft() * screen});
    }
    const QPointF spot = T.map(at) - it->second;
    p.save();
    p.resetTransform();
    // Whole positions keep the copied text from being smeared across neighbouring pixels.
    p.drawImage(QPointF(std::round(spot.x()), std::round(spot.y())), it->first);
    p.restore();
}

// The returned reference points into the cache, and a later call that inserts or clears can
// invalidate it, so use it before asking for the next picture.
const FightPaint::Picture& FightPaint::picture(qint64 amount, bool heal, int px, qreal dpr) {
    // Packs heal into bit 0, the pixel size into bits 1 to 7 and the pixel ratio in quarters above
    // that, so px has to stay below 128. Heal, 16 px and ratio 2 give 1 + 32 + 2048 = 2081.
    const QPair<qint64, int> key(amount, (heal ? 1 : 0) | (px << 1) | (int(std::lround(dpr * 4)) << 8));
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return *it;
    if (pictures_.size() > 512) pictures_.clear();
    Picture pic;
    QFont f = font_;
    f.setPixelSize(px);
    const QString text = heal ? QStringLiteral("+%1").arg(amount) : QString::number(amount);
    const QFontMetricsF fm(f);
    pic.width = fm.horizontalAdvance(text);
    // Room for the outline on each side, plus one pixel for its smoothed edge. left and base
    // together locate the text's baseline start inside the picture.
    pic.left = OUTLINE_PX + 1;
    pic.base = OUTLINE_PX + 1 + fm.ascent();
    const QSizeF size(pic.width + 2 * pic.left, fm.height() + 2 * pic.left);
    pic.image = QImage((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    pic.image.setDevicePixelRatio(dpr);
    pic.image.fill(Qt::transparent);
    QPainterPath path;
    path.addText(QPointF(pic.left, pic.base), f, text);
    QPainter ip(&pic.image);
    ip.setRenderHint(QPainter::Antialiasing, true);
    // The stroke is centred on the glyph edge, so it comes first: the fill then covers its inner
    // half and the letters keep their full weight.
    ip.strokePath(path, QPen(Pal::alpha(Pal::VOID, 0.85), OUTLINE_PX, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    ip.fillPath(path, heal ? QColor(Pal::MOSS) : QColor(Pal::FLARE));
    ip.end();
    ++pictures_made_;
    return *pictures_.insert(key, pic);
}

void FightPaint::paint_effects(QPainter& p, const QVector<QPointF>& wreck_spots) {
    if (!md_ || !Pal::new_look()) return;
    const FightFx::Memory& m = FightFx::memo();
    // Cues of another layer are skipped, since their cells and ids do not belong to the map being
    // shown.
    if (!m.valid || (m.cues.isEmpty() && m.rings.isEmpty()) || layer_of(s_->snap) != m.layer) return;
    const double clock = FightFx::now();
    const int frame = FightFx::frame();
    const double ts = text_scale(zoom_);
    const HexGrid& grid = md_->grid();
    // Kept as a member because picture() builds its glyphs from this font; it has to be set before
    // the numbers are drawn.
    font_ = p.font();
    // Contact marks of the cue keys and sources.
    QSet<QString> want;
    for (const FightFx::Cue& c : m.cues) {
        if (c.key.startsWith(QLatin1String("b:"))) want.insert(c.key.mid(2));
        for (const QString& f : c.from) want.insert(f.mid(2));
    }
    QHash<QString, FightFx::Spot> marks;
    QHash<QString, QString> rel_of;
    if (!want.isEmpty())
        for (const Var& b : s_->snap.get_array(QStringLiteral("blips"))) {
            if (!b.is_dict()) continue;
            const QString id = id_text(b.get(QStringLiteral("id")));
            if (!want.contains(id) || marks.contains(id)) continue;
            marks.insert(id, contact_spot(b.dict()));
            rel_of.insert(id, b.get_text(QStringLiteral("relation"), QStringLiteral("npc")));
        }
    // Own targets come from the spots placed this frame, contacts from the table above. An unknown
    // key gives a default Spot, which the ok() tests below filter out.
    auto spot_of = [&](const FightFx::Cue& c) -> FightFx::Spot {
        if (c.own) return FightFx::own_spot(c.key, frame);
        return marks.value(c.key.mid(2));
    };
    p.save();
    // Incoming bolts onto own ships.
    const double bolt_life = calm_ ? CALM_HOLD : BOLT_HOLD;
    for (const FightFx::Cue& c : m.cues) {
        // Clamped because a cue may be stamped slightly after the clock read above; a negative age
        // would put the bolt behind its source.
        const double age = std::max(0.0, clock - c.at);
        if (!c.own || c.from.isEmpty() || age >= bolt_life) continue;
        const FightFx::Spot ship = FightFx::own_spot(c.key, frame);
        if (!ship.ok()) continue;
        QString from;
        double near = FightFx::INF;
        for (const QString& k : c.from) {
            const FightFx::Spot s = marks.value(k.mid(2));
            if (!s.ok()) continue;
            const double d = QLineF(s.point(), ship.point()).length();
            // Of several attackers only the nearest one with a drawn spot fires the bolt, and on
            // equal distance the earlier one in the list stays.
            if (d < near) {
                near = d;
                from = k.mid(2);
            }
        }
        if (from.isEmpty()) continue;
        const QColor hue = Pal::relation(rel_of.value(from, QStringLiteral("npc")));
        const QPointF a = marks.value(from).point(), b = ship.point();
        p.setBrush(Qt::NoBrush);
        // Calm mode shows a still line for the whole life of the cue, with no moving head and no
        // fade.
        if (calm_) {
            p.setPen(QPen(Pal::alpha(hue, 0.7), STROKE_PX * ts));
            p.drawLine(a, b);
            continue;
        }
        p.setPen(QPen(Pal::alpha(hue, 0.44 * (1 - age / BOLT_HOLD)), 0.96 * ts));
        p.drawLine(a, b);
        if (age < FightFire::BOLT_S) {
            const double k = age / FightFire::BOLT_S;
            const QLineF l(a, b);
            // The tail trails the head by BOLT_LEN as a fraction of the path. Clamping it at 0
            // lets the bolt emerge from the source and not start behind it.
            const QPointF head = l.pointAt(k), tail = l.pointAt(std::max(0.0, k - FightFire::BOLT_LEN));
            p.setPen(QPen(Pal::alpha(hue, 0.95), 2.24 * ts, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(tail, head);
            p.setPen(QPen(Pal::alpha(Pal::PEARL, 0.8), 0.96 * ts, Qt::SolidLine, Qt::FlatCap));
            // The bright core covers just the front half of the bolt, which shows its direction.
            p.drawLine((tail + head) / 2, head);
        }
    }
    // Hit flares.
    for (const FightFx::Cue& c : m.cues) {
        if (c.heal > 0.0) continue;
        const double a = flare_alpha(std::max(0.0, clock - c.at), calm_);
        if (a <= 0.0) continue;
        const FightFx::Spot s = spot_of(c);
        if (!s.ok()) continue;
        // A cue can have taken both shield and hull, so the two flares are tested separately and
        // may overlap.
        if (c.shield > 0.0) {
            const double r = s.r + 2 * ts;
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::alpha(Pal::SHIELD, 0.14 * a));
            p.drawEllipse(s.point(), r, r);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(Pal::SHIELD, 0.9 * a), STROKE_PX * ts));
            p.drawEllipse(s.point(), r, r);
        }
        if (c.hull > 0.0) {
            // The hull flare swells by up to 60 percent as it fades: at half alpha the factor is
            // 1.3, so a disc of 6.4 becomes 8.32. Calm mode holds it at 1.
            const double g = calm_ ? 1.0 : 1.0 + 0.6 * (1 - a);
            const double disc = std::max(2 * ts, s.r * 0.32) * g, ring = std::max(3 * ts, s.r * 0.5) * g;
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::alpha(Pal::FLARE, 0.7 * a));
            p.drawEllipse(s.point(), disc, disc);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Pal::alpha(Pal::FLARE, 0.8 * a), STROKE_PX * ts));
            p.drawEllipse(s.point(), ring, ring);
        }
    }
    // Death rings.
    for (const FightFx::Ring& r : m.rings) {
        const double age = std::max(0.0, clock - r.at);
        if (age >= RING_S) continue;
        // A ship that was never placed has no spot, so its ring falls back to the cell centre and
        // a radius of 12.
        const QPointF at = r.spot.ok() ? r.spot.point() : grid.center(r.cell);
        const double base = r.spot.ok() && r.spot.r > 0 ? r.spot.r : 12.0;
        const double rad = ring_radius(base, age, calm_), ra = ring_alpha(age, calm_);
        const QColor hue = Pal::relation(r.relation);
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::alpha(hue, 0.12 * ra));
        p.drawEllipse(at, rad, rad);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Pal::alpha(hue, 0.9 * ra), 3.2 * ts));
        p.drawEllipse(at, rad, rad);
    }
    p.restore();
    // Numbers, in screen pixels around each point's screen position.
    const int px = number_px(s_->phone);
    QFont f = font_;
    f.setPixelSize(px);
    const QFontMetricsF fm(f);
    const double line_h = fm.height() + 6;
    // Saved before the reset, because the loop still needs it to map each point to the screen
    // while the pictures are drawn in pixels.
    const QTransform to_screen = p.transform();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QHash<QPoint, double> last_y;
    p.save();
    p.resetTransform();
    for (const int i : budget(m.cues)) {
        const FightFx::Cue& c = m.cues[i];
        const FightFx::Spot s = spot_of(c);
        const double age = std::max(0.0, clock - c.at);
        const double alpha = number_alpha(age, calm_);
        const qint64 amount = std::llround(c.amount());
        if (!s.ok() || alpha <= 0.0 || amount < 1) continue;
        const bool heal = c.heal > 0.0;
        const Picture& pic = picture(amount, heal, px, dpr);
        // Measured from the target's screen point, with negative values going up. The radius is in
        // map units and takes the zoom, while the gap and the rise are already in pixels.
        double y = -(s.r * zoom_ + GAP_PX + rise(age, calm_));
        const QPoint key(int(std::lround(s.x)), int(std::lround(s.y)));
        const auto prev = last_y.constFind(key);
        // Numbers on the same rounded point pile upward. The smaller value is the higher one, so a
        // number that has already risen above the free place is not pulled back down.
        if (prev != last_y.constEnd()) y = std::min(y, *prev - line_h - GAP_PX);
        if (!wreck_spots.isEmpty()) {
            // The box in screen pixels, marker squares scaled to the same frame.
            const QRectF box(-pic.width / 2 - 3, y - fm.ascent() - 3, pic.width + 6, line_h);
            QVector<QPointF> spots;
            spots.reserve(wreck_spots.size());
            // Turns each wreck's map position into pixels relative to this number's point, the
            // same frame the box uses.
            for (const QPointF w : wreck_spots) spots << (w - s.point()) * zoom_;
            y -= wreck_lift(box, spots, GAP_PX, WRECK_MARKER_RADIUS * zoom_);
        }
        // Stored after the wreck lift, so the next number on this point stacks above the place
        // really used.
        last_y.insert(key, y);
        // The left end of the text's baseline, centred on the point; the picture is shifted by its
        // own margins to meet it.
        const QPointF base = to_screen.map(s.point()) + QPointF(-pic.width / 2, y);
        p.setOpacity(alpha);
        p.drawImage(base - QPointF(pic.left, pic.base), pic.image);
        numbers_.append({heal ? QStringLiteral("+%1").arg(amount) : QString::number(amount), base, alpha, heal});
    }
    p.restore();
}

// With the pass off the centre is returned unchanged. An empty result means the stacks gave no
// finite point for the track.
std::optional<QPointF> FightPaint::track_at(QPointF centre) {
    if (!pass_.on) return centre;
    const QPointF at = FightStacks::track_at(pass_, centre);
    if (!std::isfinite(at.x())) return std::nullopt;
    return at;
}

// Lets the code that draws a ship itself register its spot, so that effects find it as they find
// the formation's ships.
void FightPaint::placed(const QString& id, QPointF spot, double radius) { FightFx::place(id, spot, radius); }

double FightPaint::site_side(QPoint cell, double today) {
    if (!s_) return today;
    return FightLayout::site_side(s_->snap, zoom_, md_ && md_->grid().phone_faces, cell, today);
}

// The map area that needs repainting while something moves, in the coordinates of the grid's cell
// centres; it is empty when there are no beams and no live cues.
QRectF FightPaint::busy() const {
    if (!md_) return {};
    // Beams move every frame; cues (bolts, flares, numbers, rings) while they last, over the
    // fight cells and their formations. Stacks at rest do not move.
    QRectF out;
    // An aim may lie left of or above the ship, which would give a negative size, so the rectangle
    // is normalized before 24 units are added for the width of the beam and its ends.
    for (const FightFire::Shot& s : shots_) out |= QRectF(s.spot, s.aim).normalized().adjusted(-24, -24, 24, 24);
    const FightFx::Memory& m = FightFx::memo();
    const double clock = FightFx::now();
    const double life = std::max({NUMBER_S + NUMBER_HOLD, CALM_HOLD, BOLT_HOLD, FLARE_S}) + 0.1;
    bool alive = false;
    for (const FightFx::Cue& c : m.cues) alive = alive || clock - c.at < life;
    for (const FightFx::Ring& r : m.rings) alive = alive || clock - r.at < RING_S * CALM_RING + 0.1;
    if (!alive) return out;
    // Half the side of a square reaching well past the cell, since numbers rise and rings grow
    // beyond its edge.
    const double r = 2.5 * hex_r_ * DrawStyle::grow(zoom_);
    auto add_cell = [&](QPoint c) {
        const QPointF at = md_->grid().center(c);
        out |= QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r));
    };
    if (pass_.on)
        for (int i = 0; i < pass_.used && i < pass_.cells.size(); ++i) add_cell(pass_.cells[i].cell);
    for (const FightLayout::Cell& c : plan_.cells)
        if (c.lit) add_cell(c.cell);
    return out;
}
