/*
 * Turns server rows into the words and the map marker for Dreadnoughts and Titan pockets, holding
 * no state between calls. For the map, paint filters the snapshot through markers, places each row
 * with the DreadHex callbacks, then takes the first wording from marker_forms that fits across the
 * hex. Remaining times are read through Kit::left_in on each call, so a label is only as fresh as
 * its last repaint.
 */
#include "art/dread_view.h"

#include "kit/palette.h"
#include "art/title_words.h"
#include "kit/kit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Array;
using engine::Dict;
using engine::Var;

const QStringList DreadView::FACTIONS{"raiders", "sentries", "breakers"};
const QString DreadView::TRIANGLE_LINE =
    "Raiders beat Sentries, Sentries beat Breakers, Breakers beat Raiders. The faction a Titan's faction "
    "beats sells that Titan's Beacon.";

namespace {

// A whole cell coordinate of a server number, within sane bounds.
bool cell_coord(const Var& v, int* out)
{
    if (!v.is_number())
        return false;
    const double d = v.to_float(0.0);
    // The bound also keeps the cast below defined, since a double outside the int range must not
    // be converted. Truncation goes toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (!std::isfinite(d) || std::abs(d) > 1e6)
        return false;
    *out = int(std::trunc(d));
    return true;
}

QFont at_px(QFont font, int px)
{
    font.setPixelSize(std::max(1, px));
    return font;
}

}  // namespace

QString DreadView::faction_word(const QString& key)
{
    const QString word = Pal::faction_name(key);
    return word.isEmpty() ? TitleWords::of(key) : word;
}

// The lengths 8 and 7 must match the prefixes tested. Any other key is split at underscores and
// capitalised part by part, so iron__ORE becomes Iron Ore.
QString DreadView::material_label(const QString& key)
{
    if (key.startsWith("remnant_"))
        return faction_word(key.mid(8)) + " Remnant";
    if (key.startsWith("beacon_"))
        return faction_word(key.mid(7)) + " Titan Beacon";
    QStringList parts = key.split('_', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.left(1).toUpper() + part.mid(1).toLower();
    return parts.join(' ');
}

// Shows two units and drops the rest without rounding: 90061 gives 1d 01h, 3725 gives 1h 02m and
// 59 gives 0m 59s. Negative input counts as zero.
QString DreadView::clock(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    if (s >= 86400)
        return QString::asprintf("%lldd %02lldh", s / 86400, (s % 86400) / 3600);
    if (s >= 3600)
        return QString::asprintf("%lldh %02lldm", s / 3600, (s % 3600) / 60);
    return QString::asprintf("%lldm %02llds", s / 60, s % 60);
}

// paint indexes cell at 0 and 1 with no check of its own, so it relies on the size test here.
// Whether the two entries are usable numbers is left to cell_coord.
Array DreadView::markers(const Dict& snap)
{
    Array out;
    const Var& rows = snap.value("dreads");
    if (!rows.is_array())
        return out;
    for (const Var& row : rows.array())
        if (row.is_dict() && row.get("cell").is_array() && row.get("cell").size() >= 2)
            out.append(row);
    return out;
}

// Rounds up so that the last fraction of a second still reads 1; 0 means no siege countdown. The
// 1e9 cap keeps the value inside int.
int DreadView::_siege_left(const Dict& row)
{
    const double left = Kit::left_in(Var(row), "siege_at");
    return left > 0.0 ? int(std::min(1e9, std::ceil(left))) : 0;
}

QString DreadView::marker_label(const Dict& row)
{
    QString label = "DREAD";
    const QString charter = row.get_text("charter");
    if (!charter.isEmpty())
        label += " " + charter;
    const int left = _siege_left(row);
    if (left > 0)
        label += QString("  SIEGE %1 s").arg(left);
    return label;
}

// Order matters, as paint takes the first form that fits. With charter X and 40 s left the forms
// are one long line, then DREAD X over SIEGE 40 s, then DREAD over SIEGE 40 s. Without a charter
// the middle form is left out, because it would equal the last.
QList<QStringList> DreadView::marker_forms(const Dict& row)
{
    QList<QStringList> forms{{marker_label(row)}};
    const QString charter = row.get_text("charter");
    const int left = _siege_left(row);
    const QString siege = QString("SIEGE %1 s").arg(left);
    if (!charter.isEmpty()) {
        QStringList two{"DREAD " + charter};
        if (left > 0)
            two << siege;
        forms << two;
    }
    QStringList last{"DREAD"};
    if (left > 0)
        last << siege;
    forms << last;
    return forms;
}

double DreadView::form_width(const QFont& font, const QStringList& lines, int px)
{
    const QFontMetricsF fm(at_px(font, px));
    double widest = 0.0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Gives a size in canvas units that still covers the least size on screen when zoomed out. With a
// least size of 12, scale 0.5 gives 24, while scale 2 stays at 12 and the text grows with the
// zoom. The 1e-9 stops a quotient a hair above a whole number from gaining a pixel.
int DreadView::label_px(double screen_scale, bool phone)
{
    const int least = phone ? Kit::phone_px(Pal::LABEL_PX) : Pal::LABEL_PX;
    const double scale = std::max(0.1, screen_scale);
    return std::max(least, int(std::ceil(least / scale - 1e-9)));
}

void DreadView::paint(QPainter& canvas, const DreadHex& hex, const QFont& font, const Dict& snap, double pulse)
{
    // Calling an empty std::function throws, so a hex service with a callback unset draws nothing.
    if (!hex.center || !hex.on_grid || !hex.corners_inset)
        return;
    const Array rows = markers(snap);
    if (rows.isEmpty())
        return;
    const double zoom = std::max(0.1, std::abs(canvas.combinedTransform().m11()));
    // One screen pixel in canvas units; the plate's gap and padding are multiplied by it to keep
    // their size on screen.
    const double screen_px = 1.0 / zoom;
    const int px = label_px(zoom, Kit::phone_sizes());
    const QFont plate_font = at_px(font, px);
    const QFontMetricsF fm(plate_font);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    for (const Var& v : rows) {
        const Dict row = v.dict();
        const Array cell_pair = row.get_array("cell");
        int x = 0, y = 0;
        if (!cell_coord(cell_pair[0], &x) || !cell_coord(cell_pair[1], &y))
            continue;
        const QPoint cell(x, y);
        if (!hex.on_grid(cell))
            continue;
        const QColor tint = Pal::faction(row.get_text("faction"));
        const bool sieging = _siege_left(row) > 0;
        const QPointF centre = hex.center(cell);
        const QList<QPointF> outer = hex.corners_inset(cell, 0.97);
        const QList<QPointF> inner = hex.corners_inset(cell, 0.8);
        if (outer.isEmpty())
            continue;
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(Pal::alpha(tint, 0.07 + 0.05 * pulse));
        canvas.drawPolygon(QPolygonF(inner));
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(QPen(Pal::alpha(tint, 0.9), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        canvas.drawPolygon(QPolygonF(outer));
        canvas.setPen(QPen(Pal::alpha(tint, 0.5), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        canvas.drawPolygon(QPolygonF(inner));
        if (sieging) {
            QPolygonF circle;
            const double r = 30.0 + 3.0 * pulse;
            // 41 points make 40 segments: the last point repeats the first and closes the line.
            for (int i = 0; i <= 40; ++i) {
                const double a = 2.0 * std::numbers::pi * i / 40.0;
                circle << centre + QPointF(r * std::cos(a), r * std::sin(a));
            }
            canvas.setPen(QPen(Pal::FLARE.alpha(0.55 + 0.4 * pulse), 2.4));
            canvas.drawPolyline(circle);
        }
        // The name plate above the ring.
        double top = outer[0].y(), left = outer[0].x(), right = outer[0].x(), sum = 0.0;
        for (const QPointF& q : outer) {
            top = std::min(top, q.y());
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            sum += q.x();
        }
        const double middle = sum / outer.size();
        const QList<QStringList> forms = marker_forms(row);
        if (forms.isEmpty())
            continue;
        // The shortest form stands when none fits, even if it is wider than the hex.
        QStringList lines = forms.last();
        for (const QStringList& form : forms)
            if (form_width(font, form, px) <= right - left) {
                lines = form;
                break;
            }
        const double w = form_width(font, lines, px);
        const double h = fm.height() * lines.size();
        const QRectF text_box(middle - w / 2.0, top - 3.0 * screen_px - h, w, h);
        const QRectF plate = text_box.adjusted(-4.0 * screen_px, -2.0 * screen_px, 4.0 * screen_px, 2.0 * screen_px);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(Pal::alpha(Pal::VOID, 0.78));
        canvas.drawRect(plate);
        canvas.setFont(plate_font);
        canvas.setPen(sieging ? QColor(Pal::FLARE) : tint);
        // drawText takes the baseline of a line, not its top, so the ascent is added once and then
        // a full height per line.
        double baseline = text_box.top() + fm.ascent();
        for (const QString& line : lines) {
            canvas.drawText(QPointF(middle - fm.horizontalAdvance(line) / 2.0, baseline), line);
            baseline += fm.height();
        }
    }
    canvas.restore();
}

QString DreadView::pocket_line(const Dict& hole)
{
    QString leads = hole.get_text("leads");
    if (leads.isEmpty())
        leads = "Titan pocket";
    const qint64 inside = std::clamp<qint64>(hole.get_int("inside", 0), 0, 1000000);
    const double left = Kit::left_in(Var(hole), "pocket_at");
    // Rounds up, so 61 s reads 2 min and the last second still reads 1.
    const int minutes = left > 0.0 ? int(std::min(1e9, std::ceil(left / 60.0))) : 0;
    return QString("%1, %2 pilot%3 inside, closes in %4 min")
        .arg(leads)
        .arg(inside)
        .arg(inside == 1 ? "" : "s")
        .arg(minutes);
}

// The presence of either key is enough; its value is not looked at.
bool DreadView::is_pocket(const Dict& hole)
{
    return hole.contains("pocket") || hole.contains("titan");
}
