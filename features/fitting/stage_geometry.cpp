/*
 * Turns the stage's measurements into drawing positions, and a ship row into its hero picture.
 * pad() comes first, since view_place() and hero_rect() both work from the centre, radii and area
 * it returns. view_place() must get the same Input as pad(), because it reads the arrangement
 * flags again to choose its limits.
 */
#include "fitting/stage_geometry.h"

#include "art/art.h"
#include "kit/palette.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

StageGeometry::Pad StageGeometry::pad(const Input& in)
{
    Pad p;
    p.area = in.floor;
    if (in.side_by_side) {
        p.rx = in.floor.width() * 0.35;
        p.ry = p.rx * FLAT;
        // A floor 400 wide gives rx 140 and ry 42. The factor 1.42 lifts the centre enough for the
        // plain pad's depth, which reaches 1.35 ry below it, to end above the tray.
        p.centre = QPointF(in.floor.center().x(), in.tray_top - 1.42 * p.ry - 4);
        return p;
    }
    if (in.compact) {
        const double left = std::max(in.head_right + 16, in.width * 0.45);
        const double top = in.insure_bottom + 12;
        const double right = in.width - PAD;
        const double bottom = in.tray_top - 6;
        // The inner max calls keep the rectangle from turning inside out when the head or the
        // insure line leaves no room; it then has zero width or height.
        p.area = QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
        // An area of 200 by 40 gives min(100, 60), so rx is 60 and ry 18.
        p.rx = std::max(30.0, std::min(p.area.width() * 0.5, p.area.height() * 1.5));
        p.ry = p.rx * FLAT;
        // The centre moves left of the area's middle when needed, so the pad's right edge stays
        // PAD inside the stage.
        p.centre = QPointF(std::floor(std::min(p.area.center().x(), in.width - PAD - p.rx)), in.tray_top - 1.15 * p.ry - 4);
        return p;
    }
    // The width cap is applied last, so a stage narrower than 100 gets less than the 40 minimum.
    p.rx = std::min(in.width * 0.4, std::max(40.0, (in.tray_top - in.column_top - 30) * 0.62));
    p.ry = p.rx * FLAT;
    p.centre = QPointF(std::floor(in.width * 0.5), in.tray_top - 1.42 * p.ry - 4);
    return p;
}

StageGeometry::ViewPlace StageGeometry::view_place(const Pad& pad, const Input& in)
{
    const double top = pad.area.top();
    const double bottom = in.tray_top - 4;
    const double left_limit = (in.compact || in.side_by_side) ? pad.area.left() : PAD;
    const double right_limit = in.side_by_side ? pad.area.right() : in.width - PAD;
    const double w = std::min(right_limit - left_limit, pad.rx * 2.5);
    double left = pad.centre.x() - w / 2;
    left = std::max(left_limit, std::min(left, right_limit - w));
    QRectF rect(left, top, w, std::max(8.0, bottom - top));
    rect = rect.normalized();
    // The focus is relative to the rectangle, hence the subtractions. Its height is the lower on
    // screen of two points: 1.1 ry above the pad's centre, or 45% of the way down.
    const QPointF focus(pad.centre.x() - left,
                        std::max(pad.centre.y() - 1.1 * pad.ry, top + 0.45 * (bottom - top)) - top);
    return ViewPlace{rect, focus};
}

QRectF StageGeometry::hero_rect(const Pad& pad, const QRectF& used)
{
    if (used.width() <= 0 || used.height() <= 0 || pad.rx <= 0) return QRectF();
    const double foot = pad.centre.y() + 0.75 * pad.ry;
    const double room_h = foot - (pad.area.top() - 6);
    if (room_h <= 0) return QRectF();
    // The tighter limit wins: with rx 100 and 80 of height, a 350 by 100 picture scales by
    // min(0.5, 0.8) to 175 by 50.
    const double scale = std::min(pad.rx * 1.75 / used.width(), room_h / used.height());
    const double w = used.width() * scale, h = used.height() * scale;
    if (w < 1 || h < 1) return QRectF();
    return QRectF(std::floor(pad.centre.x() - w / 2), std::floor(foot - h), std::floor(w), std::floor(h));
}

QString StageGeometry::faction_of(const Dict& row)
{
    QString f = row.get_text(QStringLiteral("faction"));
    if (f.isEmpty()) f = row.get_dict(QStringLiteral("stats")).get_text(QStringLiteral("faction"));
    if (!Pal::is_faction(f)) f = QStringLiteral("humans");
    return f;
}

bool StageGeometry::titan(const Dict& row)
{
    // The field may be a dict, a text or a bool; a number or a missing value is no titan.
    const Var& t = row.value(QStringLiteral("titan"));
    if (t.is_dict()) return !t.dict().empty();
    if (t.is_text()) return !t.text().isEmpty();
    if (t.is_bool()) return t.to_bool();
    return false;
}

QImage StageGeometry::hero(const Dict& row)
{
    const QString faction = faction_of(row);
    if (titan(row)) return Art::titan_hero(faction);
    const Var& c = row.value(QStringLiteral("class_id"));
    // Clamping happens before the narrowing to int, so a huge id cannot wrap: 9 reads 5 and -1
    // reads 0.
    const int class_id = c.is_number() ? int(std::clamp<qint64>(c.to_int(), 0, 5)) : 0;
    // Only a plain word reaches a picture's name.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    QString line = row.get_text(QStringLiteral("line"));
    if (!plain.match(line).hasMatch()) line.clear();
    return Art::portrait(faction, class_id, line);
}
