/*
 * Turns the tactical model into a flat list of legend lines and keeps the on/off state of the map
 * layers. lines() walks the regions once to count them and then emits the lines in display order;
 * layer_of() later tells from a finished line which layer it switches. The layer state is changed
 * by press() and load() and copied out by saved(). The gesture methods share one pending press: a
 * release gives an outcome only if a press came first and no movement cancelled it, and the caller
 * hands that outcome on to press().
 */
#include "tactical/tac_legend.h"

#include "art/place_names.h"
#include "engine/printable.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"
#include "tactical/tac_facts.h"
#include "tactical/tac_model.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

QString TacLegend::layer_name(const QString& key)
{
    if (key == u"bands") return QStringLiteral("Bands");
    if (key == u"factions") return QStringLiteral("Factions");
    if (key == u"charters") return QStringLiteral("Charters");
    if (key == u"links") return QStringLiteral("Sectors and links");
    if (key == u"storms") return QStringLiteral("Storms");
    return key;
}

QString TacLegend::layer_of(const Line& l)
{
    // A heading is recognised by its displayed words, so renaming one in lines() without changing
    // it here would leave it with no layer to switch. Both band titles lead to one layer, as
    // lines() emits one or the other by map.
    if (l.kind == u"head") {
        if (l.words == u"Factions") return QStringLiteral("factions");
        if (l.words == u"Charters") return QStringLiteral("charters");
        if (l.words == u"Bands" || l.words == u"Rift tiers") return QStringLiteral("bands");
        return QString();
    }
    if (l.kind == u"dots") return QStringLiteral("links");
    if (l.kind == u"storm") return QStringLiteral("storms");
    return QString();
}

QString TacLegend::count_text(int n) { return QStringLiteral("%1 region%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")); }

QString TacLegend::where_text(const TacModel& model)
{
    // Read from the full snapshot, not from the shown map, so the answer stays the same while
    // another map is being viewed. An id other than rift, an empty one included, gives the main
    // map.
    const QString own = OneMap::id_text(model.full().get_dict(QStringLiteral("tac")).value(QStringLiteral("map")));
    return own == QLatin1String("rift") ? QStringLiteral("You are in the Rift") : QStringLiteral("You are in the main map");
}

QList<TacLegend::Line> TacLegend::lines(const TacModel& model, const QMap<QString, bool>& layers, bool sites_here)
{
    auto layer = [&](const char* k) { return layers.value(QString::fromLatin1(k), true); };
    const bool rift = model.shown_map() == QLatin1String("rift");
    // 1. Counts.
    QHash<QString, int> zones, holders, claims;
    // The first row met for each claim key supplies the name and hue of its line later; claim_keys
    // holds the same keys in a list that can be sorted.
    QHash<QString, Dict> claim_first;
    QStringList claim_keys;
    bool space = false, port = false, jump = false, fob = false;
    const Dict targets = model.full().get_dict(QStringLiteral("quick_jump")).get_dict(QStringLiteral("targets"));
    QString station_pick;
    bool human_station = false;
    for (const QString& id : model.order()) {
        const Dict row = model.rows().value(id);
        // Tiers are forced into 1 to 6, the range listed further down: a row with tier 9 counts
        // under tier:6, and one without a tier under tier:1.
        const QString zone = rift ? QStringLiteral("tier:%1").arg(std::clamp(int(row.get_int(QStringLiteral("tier"), 1)), 1, 6))
                                  : row.get_text(QStringLiteral("band"));
        ++zones[zone];
        const QString holder = TacModel::_holder(row);
        if (!holder.isEmpty()) ++holders[holder];
        if (!row.value(QStringLiteral("claim_colour")).is_null()) {
            const QString key = model._claim_key(row);
            if (!claims.contains(key)) claim_first.insert(key, row), claim_keys << key;
            ++claims[key];
        }
        if (!TacFacts::space_text(row).isEmpty()) space = true;
        if (row.get_bool(QStringLiteral("port"))) port = true;
        const Var& t = targets.value(id);
        if (t.is_dict()) {
            jump = true;
            if (t.get_text(QStringLiteral("kind")) == QLatin1String("fob")) fob = true;
        }
        // The first station that isn't the humans' wins, wherever it stands in the order; the
        // human one is the fallback when no other was met.
        const QString st = TacFacts::station_of(row);
        if (st == QLatin1String("humans")) human_station = true;
        else if (!st.isEmpty() && station_pick.isEmpty()) station_pick = st;
    }
    if (station_pick.isEmpty() && human_station) station_pick = QStringLiteral("humans");
    QList<Line> out;
    // 2. to 6. Factions.
    out << Line{QStringLiteral("head"), QColor(), QStringLiteral("Factions"), QString()};
    bool any = false;
    for (const char* f : {"raiders", "sentries", "breakers", "humans"}) {
        const QString key = QString::fromLatin1(f);
        // Factions come in this fixed order, and one without a region gets no line.
        if (holders.value(key) < 1) continue;
        const Dict entry = model._owner_entry(key);
        QString name = engine::one_line(entry.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
        // With no usable name the key itself is shown with a capital, so raiders becomes Raiders.
        if (name.isEmpty()) name = key.left(1).toUpper() + key.mid(1);
        out << Line{QStringLiteral("glow"), TacModel::_entry_hue(entry, key), name, count_text(holders.value(key))};
        any = true;
    }
    if (!any) out << Line{QStringLiteral("note"), QColor(), QStringLiteral("No faction holds land here"), QString()};
    if (space) out << Line{QStringLiteral("faded"), QColor(Pal::INK_200), QStringLiteral("Faction space in No Man's Land"), QString()};
    if (!station_pick.isEmpty())
        out << Line{QStringLiteral("station:") + station_pick, Pal::faction(station_pick),
                    station_pick == QLatin1String("humans") ? QStringLiteral("Haven station") : QStringLiteral("Faction station"), QString()};
    // 7. to 11. Charters.
    out << Line{QStringLiteral("head"), QColor(), QStringLiteral("Charters"), QString()};
    // Largest holder first, ties by key: counts a=2, b=5, c=2 give b, a, c. The tie-break makes
    // the result independent of the order of the rows.
    std::stable_sort(claim_keys.begin(), claim_keys.end(), [&](const QString& a, const QString& b) {
        return claims.value(a) != claims.value(b) ? claims.value(a) > claims.value(b) : a < b;
    });
    for (const QString& key : claim_keys) {
        const Dict row = claim_first.value(key);
        out << Line{QStringLiteral("land"), model._claim_hue(row), TacFacts::claim_name(model, row), count_text(claims.value(key))};
    }
    if (claim_keys.isEmpty()) out << Line{QStringLiteral("note"), QColor(), QStringLiteral("No charter holds land yet"), QString()};
    if (layer("charters") && !claim_keys.isEmpty()) out << Line{QStringLiteral("bastion"), QColor(Pal::INK_200), QStringLiteral("Bastion"), QString()};
    // Needs a jump target of kind fob on the shown map as well as the layer; the mark takes the
    // charter's colour when that is a number.
    if (layer("charters") && fob) {
        const Var& colour = model.full().get_dict(QStringLiteral("charter")).value(QStringLiteral("colour"));
        out << Line{QStringLiteral("fob"), colour.is_number() ? Pal::charter(colour) : QColor(Pal::SEA), QStringLiteral("Your FOB"), QString()};
    }
    // 12. and 13. Bands or Rift tiers.
    out << Line{QStringLiteral("head"), QColor(), rift ? QStringLiteral("Rift tiers") : QStringLiteral("Bands"), QString()};
    if (rift) {
        for (int t = 1; t <= 6; ++t)
            out << Line{QStringLiteral("zone"), Pal::rift_tier(Var(qint64(t))), QStringLiteral("Tier %1").arg(t), count_text(zones.value(QStringLiteral("tier:%1").arg(t)))};
    } else {
        for (const char* b : {"governed", "disputed", "nml"}) {
            const QString key = QString::fromLatin1(b);
            out << Line{QStringLiteral("zone"), Pal::band(key), Names::band(key), count_text(zones.value(key))};
        }
    }
    // 14. to 21. The map key.
    out << Line{QStringLiteral("head"), QColor(), QStringLiteral("Map key"), QString()};
    out << Line{QStringLiteral("dots"), QColor(Pal::INK_300), QStringLiteral("Charted sectors"), QString()};
    if (layer("links") && sites_here) out << Line{QStringLiteral("site"), QColor(Pal::INK_300), QStringLiteral("Unknown site"), QString()};
    out << Line{QStringLiteral("dashed"), QColor(Pal::CONTESTED), QStringLiteral("Contested"), QString()};
    out << Line{QStringLiteral("storm"), QColor(Pal::WARN), QStringLiteral("Storm front soon"), QString()};
    if (port) out << Line{QStringLiteral("port"), QColor(Pal::PEARL), QStringLiteral("Free port"), QString()};
    if (jump) {
        const Var& cost = model.full().get_dict(QStringLiteral("quick_jump")).value(QStringLiteral("cost"));
        out << Line{QStringLiteral("jump"), QColor(Pal::SEA), QStringLiteral("Quick jump, %1 Quanta").arg(cost.is_number() ? cost.to_int() : 1), QString()};
    }
    const QString me = model._me();
    QString ring;
    // Three cases: the own region is on the shown map and is named; another map was asked for, so
    // the line says which map you are in; or the position is unknown here.
    if (!me.isEmpty() && model.rows().contains(me)) ring = QStringLiteral("You: %1").arg(TacFacts::name_of(model.rows().value(me), me));
    else if (!model.wanted_map().isEmpty()) ring = where_text(model);
    else ring = QStringLiteral("You are not on this map");
    out << Line{QStringLiteral("ring"), QColor(Pal::SEA), ring, QString()};
    return out;
}

// ---------------------------------------------------------------- layers

void TacLegend::press(const QString& key, bool alone)
{
    if (!LAYERS.contains(key)) return;
    if (alone) {
        // A second solo press undoes the first: if this layer is on and the others are off, all
        // come back on. Otherwise this one goes on and the rest off, even if it was off itself.
        bool only = on(key);
        for (const QString& k : LAYERS)
            if (k != key && on(k)) only = false;
        for (const QString& k : LAYERS) state.insert(k, only ? true : k == key);
        return;
    }
    state.insert(key, !on(key));
}

void TacLegend::load(const Var& stored)
{
    if (!stored.is_dict()) return;
    for (const QString& k : LAYERS) {
        const Var& v = stored.get(k);
        // A value of another type is skipped, and that layer keeps the state it had.
        if (v.is_bool()) state.insert(k, v.to_bool());
    }
}

Dict TacLegend::saved() const
{
    Dict out;
    for (auto it = state.begin(); it != state.end(); ++it) out.insert(it.key(), it.value());
    return out;
}

// ---------------------------------------------------------------- gesture

void TacLegend::gesture_press(qint64 ms, QPointF at)
{
    pressed_ = true;
    press_ms_ = ms;
    press_at_ = at;
    drag_sum_ = 0.0;
}

void TacLegend::gesture_drag(QPointF delta)
{
    if (!pressed_) return;
    // Adds up the path, so 4 px out and 4 px back make 8 px and end the press although the finger
    // is back at its start. gesture_move() measures the straight distance from the press instead.
    drag_sum_ += std::hypot(delta.x(), delta.y());
    if (drag_sum_ > DRAG_PX) pressed_ = false;
}

void TacLegend::gesture_move(QPointF at)
{
    if (pressed_ && std::hypot(at.x() - press_at_.x(), at.y() - press_at_.y()) > DRAG_PX) pressed_ = false;
}

TacLegend::Outcome TacLegend::gesture_release(qint64 ms, QPointF at)
{
    if (!pressed_) return Outcome::None;
    pressed_ = false;
    if (std::hypot(at.x() - press_at_.x(), at.y() - press_at_.y()) > DRAG_PX) return Outcome::None;
    // The hold is judged at release, with no timer: 450 ms gives Alone, 449 ms gives Flip.
    return ms - press_ms_ >= LONG_PRESS_MS ? Outcome::Alone : Outcome::Flip;
}
