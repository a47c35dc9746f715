/*
 * Turns the state of a map cell into fill, rim and width, picks four layer colours from a
 * snapshot, and paints the small picture that marks a cell's kind. The cell style is built as a
 * stack of overrides: it starts from the plain glass look and each later state replaces what
 * earlier ones set, so the order of the blocks is the order of priority. Nothing is remembered
 * between calls; pulse, flicker and time come in as arguments.
 */
#include "map/draw_style.h"

#include "map/draw_marks.h"

#include "art/art.h"
#include "art/place_names.h"
#include "kit/palette.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using engine::Dict;

QColor DrawStyle::filled_top() { return Pal::alpha(Pal::NEW_SECTOR, NEW_FILL_TOP); }
QColor DrawStyle::filled_bottom() { return Pal::alpha(Pal::NEW_SECTOR, NEW_FILL_LOW); }
QColor DrawStyle::filled_rim() { return Pal::alpha(Pal::NEW_SECTOR_RIM, NEW_RIM_ALPHA); }
QColor DrawStyle::hollow_rim() { return Pal::alpha(Pal::NEW_DIM, NEW_HOLLOW_ALPHA); }

// A linear mix per channel: a red of 0.2 moved toward 1.0 with share 0.5 gives 0.6. The clamp
// keeps the result from overshooting the hue.
QColor DrawStyle::state_fill(const QColor& colour, const QColor& hue, double share) {
    const double s = std::clamp(share, 0.0, 1.0);
    QColor out;
    out.setRgbF(float(colour.redF() + (hue.redF() - colour.redF()) * s),
                float(colour.greenF() + (hue.greenF() - colour.greenF()) * s),
                float(colour.blueF() + (hue.blueF() - colour.blueF()) * s), colour.alphaF());
    return out;
}

DrawStyle::Style DrawStyle::cell_style(QPoint cell, const QString& kind, const Marks& m, double pulse, double flicker) {
    // A cell counts as unvisited only while charting is on, so with nothing mapped the whole map
    // keeps the plain fill instead of turning dark.
    Style s{filled_top(), filled_rim(), 1.0, m.charting && !m.mapped, filled_bottom()};
    // Clearing the flag here makes debris skip the next block, which would otherwise replace its
    // dark fill.
    if (kind == QLatin1String("debris")) {
        s.top = s.bottom = Pal::alpha(Pal::INK_900, 0.55);
        s.unvisited = false;
    }
    if (s.unvisited) {
        s.top = Pal::alpha(Pal::NEW_900, 0.2);
        s.bottom = Pal::alpha(Pal::NEW_VOID, 0.24);
    }
    // This cell gets the plain fill back even when unvisited, but the flag in the returned style
    // stays set.
    if (cell == QPoint(8, 8)) {
        s.top = filled_top();
        s.bottom = filled_bottom();
        s.rim = Pal::alpha(Pal::PEARL, 0.6);
    }
    // Tints whatever fill was chosen above: the share runs from 0.5 to 0.65 as pulse goes from 0
    // to 1.
    if (m.danger) {
        const double share = NEW_DANGER_MIX + NEW_DANGER_PULSE * pulse;
        s.top = state_fill(s.top, Pal::FLARE, share);
        s.bottom = state_fill(s.bottom, Pal::FLARE, share);
        s.rim = Pal::alpha(Pal::FLARE, 0.35 + 0.3 * pulse);
        s.width = 1.6;
    }
    // Must follow the danger block: an own ship in the cell replaces the danger fill, rim and
    // width completely.
    if (m.mine) {
        s.top = filled_top();
        s.bottom = filled_bottom();
        s.rim = Pal::alpha(Pal::SEA, 0.85);
        s.width = 1.8;
    }
    // Mixes from the plain fill rather than from s.top, so a danger tint is not added a second
    // time.
    if (m.contact) {
        s.top = state_fill(filled_top(), Pal::FLARE, NEW_CONTACT_MIX);
        s.bottom = state_fill(filled_bottom(), Pal::FLARE, NEW_CONTACT_MIX);
        s.rim = Pal::alpha(Pal::FLARE, 0.6 + 0.4 * pulse);
        s.width = 2.6;
    }
    // Changes only the rim and width, so the fill still tells the cell's state. The maximum keeps
    // a contact's 2.6 and lifts a plain 1.0 to 1.8.
    if (m.storm_edge) {
        s.rim = Pal::alpha(Pal::FLARE, 0.3 + 0.6 * flicker);
        s.width = std::max(s.width, 1.8);
    }
    return s;
}

DrawStyle::Palette DrawStyle::palette(const Dict& snap) {
    QString key = PlaceNames::belt_parent(snap.get_text(QStringLiteral("layer"), QStringLiteral("tier-1")));
    // Keys with a suffix share one row per family, so the suffix must go before the exact
    // comparison below.
    if (key.startsWith(QLatin1String("rift-"))) key = QStringLiteral("rift");
    else if (key.startsWith(QLatin1String("titan-"))) key = QStringLiteral("tier-6");
    const Pal::LayerRow* row = nullptr;
    for (const auto& r : Pal::LAYER)
        if (QLatin1String(r.key.data(), qsizetype(r.key.size())) == key) row = &r;
    // With no matching key the region's tier picks the row, tier 3 giving index 2, so the first
    // six rows must stay in tier order. Rift keys and tiers outside 1..6 stay on row 0.
    if (!row) {
        row = &Pal::LAYER[0];
        const qint64 tier = snap.get_dict(QStringLiteral("region")).get_int(QStringLiteral("tier"), 0);
        if (!key.startsWith(QLatin1String("rift")) && tier >= 1 && tier <= 6) row = &Pal::LAYER[size_t(tier - 1)];
    }
    return {row->colours[0], row->colours[1], row->colours[2], row->colours[3]};
}

// Zoom 0.5 gives 2.0 and zoom 2 gives 1.0. The floor of 0.1 keeps a zero zoom from dividing by
// zero.
double DrawStyle::grow(double zoom) { return std::clamp(1.0 / std::max(zoom, 0.1), 1.0, 2.2); }

void DrawStyle::paint_kind(QPainter& p, QPointF c, const QString& kind, double pulse, double t, int column) {
    if (kind == QLatin1String("debris")) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(ROCKS.size()); ++i) {
            const auto& [off, r] = ROCKS[size_t(i)];
            const QImage rock = Art::rock(i);
            // The save and restore pair confines the shift, turn and opacity to one rock; without
            // it they would pile up over the loop. A missing picture falls back to a plain disc of
            // radius r.
            if (!rock.isNull()) {
                p.save();
                p.translate(c + off);
                p.rotate(i * 1.1 * 180.0 / M_PI);
                const double side = 2.6 * r;
                p.setOpacity(0.95);
                p.drawImage(QRectF(-side / 2, -side / 2, side, side), rock);
                p.restore();
            } else {
                p.setBrush(Pal::alpha(Pal::INK_500, 0.9));
                p.drawEllipse(c + off, r, r);
            }
        }
    } else if (kind == QLatin1String("nebula")) {
        const QColor haze = Pal::alpha(Pal::LILAC, 0.09 + 0.03 * pulse);
        for (int i = 0; i < 6; ++i) {
            // Six discs in a zigzag 30 wide, each drifting up to 5 on each axis; the offsets by i
            // keep them from moving in step.
            const QPointF at = c + QPointF((i - 2.5) * 6.0, (i % 2) * 7.0 - 3.5) +
                               5.0 * QPointF(std::cos(0.25 * t + 1.9 * i), std::sin(0.3 * t + 1.4 * i));
            DrawMarks::disc(p, at, 13.0, haze);
        }
    } else if (kind == QLatin1String("ion")) {
        p.setBrush(Qt::NoBrush);
        static constexpr std::array<QPointF, 4> STEPS{{{5, 7}, {-1, 12}, {6, 20}, {2, 28}}};
        // Sparks start at x -16, -5 and 6 and run from y -14 to 14. The column shifts the flicker
        // phase, so neighbouring columns do not flash together.
        for (int i = 0; i < 3; ++i) {
            const QPointF start = c + QPointF(-16 + 11 * i, -14);
            QPolygonF spark{start};
            for (const QPointF s : STEPS) spark << start + s;
            p.setPen(QPen(Pal::alpha(Pal::AZURE, ion_at(t, i, column)), 1.4));
            p.drawPolyline(spark);
        }
    } else if (kind == QLatin1String("narrows")) {
        p.setPen(QPen(Pal::alpha(Pal::INK_400, 0.8), 3.0));
        for (int i = 0; i < 4; ++i) {
            const QPointF a = c + QPointF(-18 + 12 * i, (i % 2) * 10 - 5);
            p.drawLine(a, a + QPointF(7, 3));
        }
        DrawMarks::text(p, c + QPointF(-14, 24), 28, QStringLiteral("≤ D"), Pal::alpha(Pal::INK_200, 0.85), Pal::LABEL_PX);
    }
}
