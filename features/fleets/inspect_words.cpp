/*
 * Turns one ship or contact row into the words, tones, flags and picture an inspect view shows.
 * The cell, safe text, attack word and picture are worked out for both kinds of row; then an own
 * ship returns early with its hull word and status tags, while a contact goes on to relation,
 * police, attack, state and distance. What a contact reveals depends on its detail level, and
 * pilots count as known at any level.
 */
#include "fleets/inspect_words.h"

#include "art/art.h"
#include "fleets/card_words.h"
#include "fleets/constabulary.h"
#include "fleets/ship_rows.h"
#include "kit/palette.h"
#include "map/hex_grid.h"

#include <QHash>
#include <QPainter>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The hull in the portraits' pose (turned 30 degrees to the left) on a clear canvas: the stage
// draws it over its floor rings, where the portrait's own dark backdrop would stand as a square.
QImage stage_hull(const QImage& hull)
{
    // Keyed by the source image's cacheKey, so each hull is turned once and later calls share the
    // finished picture.
    static QHash<qint64, QImage> made;
    if (hull.isNull()) return hull;
    if (const auto it = made.constFind(hull.cacheKey()); it != made.constEnd()) return *it;
    // The side is the hull's diagonal, so no corner is cut at any angle: a 30 by 40 hull gets a 50
    // by 50 canvas.
    const int side = int(std::ceil(std::hypot(hull.width(), hull.height())));
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(side / 2.0, side / 2.0);
    p.rotate(-30);
    p.drawImage(QRectF(-hull.width() / 2.0, -hull.height() / 2.0, hull.width(), hull.height()), hull);
    p.end();
    // Emptied whole once it holds more than 64 entries, which bounds memory; dropped hulls are
    // simply drawn again when next asked for.
    if (made.size() > 64) made.clear();
    made.insert(hull.cacheKey(), out);
    return out;
}

}  // namespace

// Writes the cell only on success, so on false the caller's point is unchanged; a null pointer
// just tests whether the row has a cell.
bool InspectWords::cell_of(const Dict& row, QPoint* cell)
{
    const Var& c = row.value(QStringLiteral("cell"));
    if (!c.is_array() || c.array().size() < 2) return false;
    if (cell) *cell = QPoint(int(c.array()[0].to_int()), int(c.array()[1].to_int()));
    return true;
}

QImage InspectWords::picture_of(const Dict& row, bool own)
{
    if (!own && row.get_int(QStringLiteral("detail")) < 1 && !row.get_bool(QStringLiteral("pilot"))) return QImage();
    const Var& titan = row.value(QStringLiteral("titan"));
    // The titan entry may be a dict with a faction or the plain faction text. If no titan art
    // loads, the ship art below is tried.
    const QString titan_faction = titan.is_dict() ? titan.get_text(QStringLiteral("faction")) : titan.to_text();
    if (!titan_faction.isEmpty()) {
        const QImage t = Art::titan(titan_faction);
        if (!t.isNull()) return t;
    }
    const QString faction = row.get_text(QStringLiteral("faction"));
    if (faction.isEmpty()) return QImage();
    const bool police = Constabulary::is_police(Var(row));
    const int cls = int(row.get_int(QStringLiteral("class_id"), 0));
    const QString line = row.get_text(QStringLiteral("line"));
    // Police skip the turned stage pose and take the humans art whatever their faction, though an
    // empty faction has already returned no image.
    if (!police) return stage_hull(Art::ship(faction, cls, line));
    return Art::ship(QStringLiteral("humans"), cls, line);
}

InspectWords InspectWords::of(const Dict& row, bool own, const Scene* scene)
{
    InspectWords w;
    QPoint cell;
    const bool has_cell = cell_of(row, &cell);
    // The 0,0 fallback reads like a real cell, so the distance step below tests has_cell instead.
    w.where = has_cell ? QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()) : QStringLiteral("0,0");
    w.safe = row.get_text(QStringLiteral("safe"));
    w.attack_off = !w.safe.isEmpty();
    const bool view = scene && scene->view_wing;
    // Safe wins over locking, and a wing view shows Attack even while the row is locking.
    if (!w.safe.isEmpty()) w.attack_word = QStringLiteral("Safe");
    else if (row.get_bool(QStringLiteral("locking")) && !view) w.attack_word = QStringLiteral("Stop");
    else w.attack_word = QStringLiteral("Attack");
    w.picture = picture_of(row, own);
    if (own) {
        w.name = row.get_text(QStringLiteral("label"), row.get_text(QStringLiteral("name"), QStringLiteral("Ship")));
        static const QHash<QString, QString> HULL{
            {"raiders", "Raider"}, {"sentries", "Sentry"}, {"breakers", "Breaker"}, {"humans", "Human"}};
        const QString word = HULL.value(row.get_text(QStringLiteral("faction")));
        w.relation = word.isEmpty() ? QString() : word + QStringLiteral(" hull");
        w.tone = Pal::SEA;
        for (const CardWords::Tag& t : CardWords::status_tags(row)) w.states << qMakePair(t.text, t.colour);
        return w;
    }
    const bool named = row.get_int(QStringLiteral("detail")) >= 1 || row.get_bool(QStringLiteral("pilot"));
    w.name = named ? row.get_text(QStringLiteral("label"), row.get_text(QStringLiteral("name"), QStringLiteral("Contact")))
                   : QStringLiteral("Contact");
    w.relation = CardWords::relation_word(row);
    w.tone = CardWords::relation_tone(row);
    w.police = Constabulary::is_police(Var(row));
    w.attack = !row.get_bool(QStringLiteral("station")) && !(row.get_bool(QStringLiteral("pilot")) && ShipRows::is_ally(row));
    // A state that merely repeats the short damage word is left out, so the same word is not shown
    // twice.
    const QString damage_word = CardWords::damage_short(row.get_text(QStringLiteral("damage")));
    if (const auto state = CardWords::contact_state(row, w.tone); state && state->text != damage_word)
        w.states << qMakePair(state->text, state->colour);
    if (!row.get_bool(QStringLiteral("pilot")) && row.get_bool(QStringLiteral("lead")))
        w.states << qMakePair(QStringLiteral("LEADER"), w.tone);
    if (scene && scene->has_active && has_cell) {
        const int d = HexGrid::distance(scene->active_cell, cell);
        w.away = d == 0 ? QStringLiteral("here") : QStringLiteral("%1 away").arg(d);
    }
    return w;
}
