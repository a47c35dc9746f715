/*
 * Works out and draws weapon beams for own ships and for structures. Both paths choose a mode and
 * a time since the shot, gather lines and flashes into a batch, and stroke the batch grouped by
 * colour. Ships take their timing from the cycle fields of their row. Structures take theirs from
 * a shared store of when each target was first seen, so the store must be updated before the beams
 * are painted. Structure aims also go in order: collect the wanted targets, fill in their spots,
 * then build the beams.
 */
#include "map/fight_fire.h"

#include "art/art.h"
#include "kit/palette.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
// Numeric ids become text so that they compare equal to text ids and can serve as hash keys. Any
// other type gives an empty string, which callers treat as no target.
QString id_text(const Var& v) { return v.is_text() ? v.text() : (v.is_number() ? v.to_text() : QString()); }
QColor with_alpha(const QColor& c, double a) { return Pal::alpha(c, a); }
// Accepts either a dictionary holding the list under "here" or the bare list; anything else gives
// no rows.
Array here_of(const Var& view) {
    if (view.is_dict()) return view.get_array(QStringLiteral("here"));
    if (view.is_array()) return view.array();
    return {};
}
}  // namespace

// A row without a damage type is coloured as "impact". Mixed damage has its own neutral colour and
// does not go through the damage table.
QColor FightFire::hue_of(const Dict& row) {
    const QString kind = row.get_dict(QStringLiteral("stats")).get_text(QStringLiteral("damage_type"), QStringLiteral("impact"));
    if (kind == QLatin1String("mixed")) return Pal::INK_200;
    return Pal::damage(kind);
}

double FightFire::hull_inner(const QString&, int, const QString&) {
    // The art catalogue hands out whole hull pictures (no atlas cuts with margins).
    return 1.0;
}

// Malformed entries are skipped one by one, so a bad point does not lose the rest of the list.
// Elements after the second are ignored.
QVector<QPointF> FightFire::pairs(const Var& list) {
    QVector<QPointF> out;
    if (!list.is_array()) return out;
    for (const Var& v : list.array()) {
        if (!v.is_array() || v.array().size() < 2 || !v.array().at(0).is_number() || !v.array().at(1).is_number()) continue;
        out << QPointF(v.array().at(0).to_float(), v.array().at(1).to_float());
    }
    return out;
}

QVector<QPointF> FightFire::muzzle_points(const Shot& shot) {
    const QString faction = shot.row.get_text(QStringLiteral("faction"), QStringLiteral("humans"));
    const int cls = int(shot.row.get_int(QStringLiteral("class_id"), 0));
    const QString line = shot.row.get_text(QStringLiteral("line"));
    const double size = shot.size * Art::hull_scale(faction, cls, line) * hull_inner(faction, cls, line);
    QVector<QPointF> muzzles = pairs(Art::hull_points(faction, cls, line).get_dict(QStringLiteral("points")).value(QStringLiteral("muzzles")));
    if (muzzles.isEmpty()) muzzles << QPointF(NOSE_X, NOSE_Y);
    QTransform turn;
    turn.rotateRadians(shot.angle);
    QVector<QPointF> out;
    out.reserve(muzzles.size());
    // Muzzles are fractions of the hull picture, so the centre (0.5, 0.5) is taken off before
    // scaling and turning; otherwise the hull would turn about its corner. With size 100 and angle
    // 0 the nose (0.5, 0.04) lands 46 above the ship's spot.
    for (const QPointF m : muzzles) out << shot.spot + turn.map((m - QPointF(0.5, 0.5)) * size);
    return out;
}

// The longest of the numeric values wins, so 1.2 and 1.5 give 1.5. With none the result is 0,
// which steady() treats as a steady beam.
double FightFire::cycle_of(const Dict& row) {
    double best = 0.0;
    bool any = false;
    for (const Var* v : {&row.value(QStringLiteral("cycle_total")), &row.value(QStringLiteral("cycle")),
                         &row.get_dict(QStringLiteral("stats")).value(QStringLiteral("cycle"))}) {
        if (!v->is_number()) continue;
        best = any ? std::max(best, v->to_float()) : v->to_float();
        any = true;
    }
    return any ? best : 0.0;
}

double FightFire::since_shot(const Dict& row, double server_now) {
    const double cycle = cycle_of(row);
    if (cycle <= 0.0) return -1.0;
    double left;
    const Var& at = row.value(QStringLiteral("cycle_at"));
    const Var& rest = row.value(QStringLiteral("cycle_left"));
    // An absolute time of the next shot is preferred, as it keeps counting down between snapshots;
    // cycle_left is used as it stands.
    if (at.is_number() && at.to_float() > 0.0) left = at.to_float() - server_now;
    else if (rest.is_number()) left = rest.to_float();
    else return -1.0;
    // More time left than a whole cycle does not fit the cycle, so the phase counts as unknown.
    if (left > cycle) return -1.0;
    // With a cycle of 2 s and 0.5 s left the last shot was 1.5 s ago. If the due time passed 0.5 s
    // ago, left is -0.5 and 2.5 wraps to 0.5, as if the weapon had gone on firing on time.
    const double since = std::fmod(cycle - left, cycle);
    return since < 0.0 ? since + cycle : since;
}

FightFire::Mode FightFire::mode(const Dict& row, bool calm, double server_now) {
    const double cycle = cycle_of(row);
    // Checked first, so calm motion and weapons of 3 Hz or more never show a bolt. A trace remains
    // for slower weapons whose phase is unknown.
    if (calm || steady(cycle)) return STEADY;
    return since_shot(row, server_now) < 0.0 ? TRACE : BOLT;
}

// Empties the lists but keeps the colour keys, so flush() must expect keys with no lines.
void FightFire::Batch::clear() {
    for (auto* h : {&steady, &trace, &bolt})
        for (auto& v : *h) v.clear();
    core.clear();
    flashes.clear();
}

void FightFire::beam(Batch& b, QPointF from, QPointF to, const QColor& hue, Mode mode, double since, double travel) {
    // Lines are grouped by colour without alpha; flush() sets the opacity for each kind of line.
    const QRgb key = hue.rgb();
    if (mode == STEADY) {
        b.steady[key] << QLineF(from, to);
        return;
    }
    // The trace is also laid under a bolt, so the beam stays visible between shots.
    b.trace[key] << QLineF(from, to);
    if (mode != BOLT || since < 0.0) return;
    if (since < travel && travel > 0.0) {
        // Halfway through its travel the head is at 0.5 and the tail at 0.2 of the beam; the
        // bright core covers the front half, 0.35 to 0.5. Near the start the tail stays at the
        // muzzle.
        const double k = since / travel;
        const QLineF l(from, to);
        const QPointF head = l.pointAt(k), tail = l.pointAt(std::max(0.0, k - BOLT_LEN));
        b.bolt[key] << QLineF(tail, head);
        b.core << QLineF((tail + head) / 2.0, head);
    }
    // The muzzle flash shrinks and fades in a straight line: radius 2.0 and alpha 0.7 at the shot,
    // 1.4 and 0.35 after 0.07 s.
    if (since < FLASH_S) {
        const double a = 1.0 - since / FLASH_S;
        b.flashes.append({from, 0.8 + 1.2 * a, with_alpha(hue, 0.7 * a)});
    }
}

void FightFire::flush(QPainter& p, Batch& b) {
    p.setBrush(Qt::NoBrush);
    auto stroke = [&](const QHash<QRgb, QVector<QLineF>>& lines, double alpha, double width) {
        for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
            if (it->isEmpty()) continue;
            p.setPen(QPen(with_alpha(QColor(it.key()), alpha), width, Qt::SolidLine, Qt::FlatCap));
            p.drawLines(*it);
        }
    };
    // Drawing order matters: faint traces lie lowest, then steady beams and bolts, with bright
    // cores and flashes on top.
    stroke(b.trace, TRACE_A, TRACE_W);
    stroke(b.steady, CALM_A, CALM_W);
    stroke(b.bolt, 0.95, BOLT_W);
    if (!b.core.isEmpty()) {
        p.setPen(QPen(with_alpha(Pal::PEARL, 0.8), CORE_W, Qt::SolidLine, Qt::FlatCap));
        p.drawLines(b.core);
    }
    p.setPen(Qt::NoPen);
    for (const Batch::Flash& f : b.flashes) {
        p.setBrush(f.colour);
        p.drawEllipse(f.at, f.r, f.r);
    }
    // The callers keep their batch in a static variable, so leaving lines here would draw them
    // again in the next frame.
    b.clear();
}

void FightFire::paint(QPainter& p, const QVector<Shot>& shots, bool calm, double server_now) {
    // Kept between frames so its storage can be reused. It is shared by all calls, so calls must
    // not overlap.
    static Batch batch;
    for (const Shot& s : shots) {
        const QColor hue = hue_of(s.row);
        const Mode m = mode(s.row, calm, server_now);
        const double since = since_shot(s.row, server_now);
        const double t = travel(cycle_of(s.row));
        for (const QPointF from : muzzle_points(s)) beam(batch, from, s.aim, hue, m, since, t);
    }
    flush(p, batch);
}

// One store for the whole process: note_structures() writes it and cue_since() reads it.
QHash<QString, QPair<QString, double>>& FightFire::store() {
    static QHash<QString, QPair<QString, double>> held;
    return held;
}

void FightFire::note_structures(const Var& view, double now) {
    if (!Pal::new_look()) return;
    note_into(store(), view, now);
}

void FightFire::note_into(QHash<QString, QPair<QString, double>>& into, const Var& view, double now) {
    QSet<QString> firing;
    for (const Var& v : here_of(view)) {
        if (!v.is_dict()) continue;
        const QString target = id_text(v.get(QStringLiteral("target")));
        if (target.isEmpty()) continue;
        const QString id = id_text(v.get(QStringLiteral("id")));
        firing.insert(id);
        auto it = into.find(id);
        // The clock restarts only for a new structure or a changed target; repeating the same
        // target keeps the first time, so the bolt is not replayed on each update.
        if (it == into.end() || it->first != target) into.insert(id, {target, now});
    }
    // Every firing id is in the store by now, so equal sizes mean there is nothing to drop.
    // Otherwise structures that stopped firing are removed, and firing again later starts a new
    // cue.
    if (into.size() > firing.size())
        for (auto it = into.begin(); it != into.end();) it = firing.contains(it.key()) ? std::next(it) : into.erase(it);
}

double FightFire::cue_since(const Dict& row, double now) {
    const auto it = store().constFind(id_text(row.value(QStringLiteral("id"))));
    // A row whose target differs from the stored one has no cue yet. The clamp below gives 0 if
    // the clock is behind the noted time.
    if (it == store().constEnd() || it->first != id_text(row.value(QStringLiteral("target")))) return -1.0;
    return std::max(0.0, now - it->second);
}

QHash<QString, QPointF> FightFire::structure_aims(const Var& view) {
    QHash<QString, QPointF> out;
    if (!Pal::new_look()) return out;
    for (const Var& v : here_of(view)) {
        if (!v.is_dict()) continue;
        const QString target = id_text(v.get(QStringLiteral("target")));
        // Infinity marks a target whose place is still to be found; structure_beams() leaves out
        // those that stay that way.
        if (!target.isEmpty()) out.insert(target, QPointF(INF, INF));
    }
    return out;
}

void FightFire::note_spot(QHash<QString, QPointF>& aims, const QString& id, QPointF spot) {
    auto it = aims.find(id);
    // Only wanted targets are filled, and the first spot noted wins; later spots for the same id
    // are ignored.
    if (it != aims.end() && !std::isfinite(it->x())) *it = spot;
}

QPointF FightFire::gun_from(const Dict& row, QPointF centre, double side, QPointF aim) {
    const QString type = row.get_text(QStringLiteral("type"));
    const double art = side * ART_SHARE * Art::structure_scale(type);
    const QVector<QPointF> guns = pairs(Art::station_points(QStringLiteral("structure_") + type).value(QStringLiteral("guns")));
    // Starts from the centre, so a structure without gun points fires from there. Otherwise the
    // gun nearest the aim is taken, and on a tie the earlier one.
    QPointF best = centre;
    double near = INF;
    for (const QPointF g : guns) {
        const QPointF at = centre + (g - QPointF(0.5, 0.5)) * art;
        const double d = QLineF(at, aim).length();
        if (d < near) {
            near = d;
            best = at;
        }
    }
    return best;
}

QVector<FightFire::Beam> FightFire::structure_beams(const Array& rows, const QHash<QString, QPair<QPointF, double>>& places,
                                                     const QHash<QString, QPointF>& aims) {
    QVector<Beam> out;
    if (!Pal::new_look()) return out;
    for (const Var& v : rows) {
        if (!v.is_dict()) continue;
        const QString target = id_text(v.get(QStringLiteral("target")));
        if (target.isEmpty()) continue;
        const QPointF aim = aims.value(target, QPointF(INF, INF));
        if (!std::isfinite(aim.x())) continue;
        // A structure that has no place in this view gets no beam, even when its target was found.
        const auto place = places.constFind(id_text(v.get(QStringLiteral("id"))));
        if (place == places.constEnd()) continue;
        out << Beam{v.dict(), gun_from(v.dict(), place->first, place->second, aim), aim};
    }
    return out;
}

// Ownership comes before the relation field, and a row with neither counts as neutral.
QColor FightFire::structure_hue(const Dict& row) {
    return Pal::relation(row.get_bool(QStringLiteral("mine")) ? QStringLiteral("own")
                                                              : row.get_text(QStringLiteral("relation"), QStringLiteral("neutral")));
}

FightFire::Mode FightFire::structure_mode(const Dict& row, double now, bool calm) {
    const double since = cue_since(row, now);
    // The cue lasts as long as the longer of bolt and flash, 0.22 s. After that the beam stays
    // steady until the target changes.
    if (calm || since < 0.0 || since >= std::max(BOLT_S, FLASH_S)) return STEADY;
    return BOLT;
}

void FightFire::paint_structures(QPainter& p, const QVector<Beam>& beams, double now, bool calm) {
    static Batch batch;
    for (const Beam& b : beams)
        beam(batch, b.gun, b.aim, structure_hue(b.row), structure_mode(b.row, now, calm), cue_since(b.row, now), BOLT_S);
    flush(p, batch);
}
