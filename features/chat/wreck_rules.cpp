/*
 * Decides which wrecks the player's own ships can reach and words what each one holds, reading
 * nothing but the snapshot, the wrecks and the time passed in. Ships in space give a set of cells,
 * and a wreck on the snapshot's layer is listed when its cell is in that set. A row's text is then
 * put together from the wreck's items, cargo, waiting materials and remnant, with the salvage
 * countdown looked up in the ships' mining data. The stamp is taken over the same list and leaves
 * the time out, so a running countdown alone does not change it.
 */
#include "chat/wreck_rules.h"

#include "art/active_ship.h"
#include "engine/json.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// On false the point is left untouched, so callers test the result before they use it. Entries
// past the second are ignored: [3, 4, 9] gives (3, 4).
bool cell_of(const Var& v, QPoint* out)
{
    if (!v.is_array()) return false;
    const Array& a = v.array();
    if (a.size() < 2 || !a.at(0).is_number() || !a.at(1).is_number()) return false;
    *out = QPoint(int(a.at(0).to_int()), int(a.at(1).to_int()));
    return true;
}

// Stands in for a cargo label the snapshot lacks: "iron" becomes "Iron", and the rest of the key
// keeps its case.
QString capitalised(const QString& key) { return key.left(1).toUpper() + key.mid(1); }

}  // namespace

bool WreckRules::out_of_space(const Dict& snap)
{
    if (snap.get_bool(QStringLiteral("docked"))) return true;
    // The active ship decides alone: other own ships in space do not help when it is missing or
    // not in space.
    const Dict active = ActiveShip::of(snap);
    return active.empty() || !ActiveShip::in_space(active);
}

Array WreckRules::wrecks_here(const Dict& snap)
{
    Array out;
    if (out_of_space(snap)) return out;
    const QString layer = snap.get_text(QStringLiteral("layer"));
    // A set, so two ships in one cell still list that cell's wrecks once.
    QSet<QPoint> cells;
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict()) continue;
        const Dict& ship = v.dict();
        QPoint c;
        if (ActiveShip::in_space(ship) && ship.get_text(QStringLiteral("layer")) == layer &&
            cell_of(ship.value(QStringLiteral("cell")), &c))
            cells.insert(c);
    }
    for (const Var& v : snap.get_array(QStringLiteral("wrecks"))) {
        if (!v.is_dict()) continue;
        const Dict& w = v.dict();
        QPoint c;
        // A wreck whose cell cannot be read is left out.
        if (w.get_text(QStringLiteral("layer")) == layer && cell_of(w.value(QStringLiteral("cell")), &c) && cells.contains(c))
            out << v;
    }
    return out;
}

bool WreckRules::takeable(const Dict& wreck)
{
    // Waiting materials and a remnant do not count here: a wreck with only these gives false.
    return !wreck.get_array(QStringLiteral("items")).isEmpty() || !wreck.get_dict(QStringLiteral("cargo")).empty();
}

QString WreckRules::wreck_text(const Dict& snap, const Dict& wreck, double now)
{
    // Items counted by name, in the order each name is first met.
    QStringList names;
    QHash<QString, int> counts;
    for (const Var& v : wreck.get_array(QStringLiteral("items"))) {
        // An entry that is not a dictionary counts as "Item", so several of them share one line.
        const QString name = v.is_dict() ? v.dict().get_text(QStringLiteral("name"), QStringLiteral("Item")) : QStringLiteral("Item");
        if (!counts.contains(name)) names << name;
        counts[name] += 1;
    }
    QStringList lines;
    for (const QString& n : names)
        lines << (counts.value(n) > 1 ? QStringLiteral("%1\u00D7 %2").arg(counts.value(n)).arg(n) : n);
    const Dict cargo = wreck.get_dict(QStringLiteral("cargo"));
    QString text;
    // Tells whether a line follows the heading, which picks the joint for the materials sentence:
    // 12 waiting units give "Wreck: 12 units..." on a bare heading and "; 12 units..." after a
    // list.
    bool anything = !lines.isEmpty();
    if (cargo.empty()) {
        text = QStringLiteral("Wreck:");
    } else {
        const QString from = wreck.get_text(QStringLiteral("from"));
        text = QStringLiteral("Dropped cargo%1:").arg(from.isEmpty() ? QString() : QStringLiteral(" of ") + from);
        const Dict info = snap.get_dict(QStringLiteral("material_info"));
        QStringList cargo_lines;
        for (const auto& [key, amount] : cargo) {
            const QString label = info.get_dict(key).get_text(QStringLiteral("label"), capitalised(key));
            cargo_lines << QStringLiteral("%1 %2").arg(label).arg(amount.to_int());
        }
        lines = cargo_lines + lines;
        anything = true;
    }
    for (const QString& l : lines) text += QLatin1Char('\n') + l;
    qint64 waiting = 0;
    for (const char* k : {"iron", "lithium", "copper", "scrap"}) waiting += wreck.get_int(QString::fromLatin1(k));
    if (waiting > 0) {
        const QString sentence = QStringLiteral("%1 units of materials wait for hold room").arg(waiting);
        text += anything ? QStringLiteral("; ") + sentence : QLatin1Char(' ') + sentence;
    }
    if (wreck.get_int(QStringLiteral("remnant")) > 0) {
        const double left = salvage_left(snap, wreck, now);
        // Rounded up, so 0.2 s still reads as 1 s and 0 appears only once the time is reached.
        const QString sentence = left >= 0.0 ? QStringLiteral("Salvaging the Remnant: %1 s left").arg(qint64(std::ceil(left)))
                                             : QStringLiteral("Remnant needs a Salvager");
        // After the bare heading the sentence stands on its own.
        text += text.endsWith(QLatin1Char(':')) ? QLatin1Char(' ') + sentence : QStringLiteral(". ") + sentence;
    }
    return text;
}

double WreckRules::salvage_left(const Dict& snap, const Dict& wreck, double now)
{
    // A wreck that names no layer is taken to lie on the snapshot's layer.
    const QString layer = wreck.contains(QStringLiteral("layer")) ? wreck.get_text(QStringLiteral("layer"))
                                                                  : snap.get_text(QStringLiteral("layer"));
    QPoint cell;
    const bool has_cell = cell_of(wreck.value(QStringLiteral("cell")), &cell);
    const QString id = id_of(wreck);
    double best = std::numeric_limits<double>::infinity();
    for (const Var& v : snap.get_array(QStringLiteral("ships"))) {
        if (!v.is_dict()) continue;
        const Dict& ship = v.dict();
        QPoint at;
        // Without has_cell, a wreck with no readable cell would keep the default point and match a
        // ship at (0, 0).
        if (!ActiveShip::in_space(ship) || ship.get_text(QStringLiteral("layer")) != layer || !has_cell ||
            !cell_of(ship.value(QStringLiteral("cell")), &at) || at != cell)
            continue;
        const Dict mining = ship.get_dict(QStringLiteral("mining"));
        const Var& salvaged = mining.value(QStringLiteral("salvage_wreck"));
        // Number and text ids are both brought to text, as id_of does for the wreck, so 7 matches
        // "7". An empty id matches nothing.
        const QString of = salvaged.is_text() ? salvaged.text() : salvaged.is_number() ? QString::number(salvaged.to_int()) : QString();
        if (of.isEmpty() || of != id || !mining.contains(QStringLiteral("salvage_at"))) continue;
        const Var& at_v = mining.value(QStringLiteral("salvage_at"));
        // Due at 130 with now at 118.5 leaves 11.5. A past due time, or one that is not a positive
        // number, leaves 0, which still counts as a salvage under way.
        const double due = at_v.is_number() ? at_v.to_float() : 0.0;
        const double left = due > 0.0 ? std::max(0.0, due - now) : 0.0;
        best = std::min(best, left);
    }
    // Infinity remains only when no ship matched.
    return std::isinf(best) ? -1.0 : best;
}

QString WreckRules::stamp(const Array& wrecks)
{
    Array parts;
    for (const Var& v : wrecks) {
        // Each entry must be a dictionary; wrecks_here lets only those through.
        const Dict& w = v.dict();
        // Items enter by their number and cargo in full, and the order of the wrecks counts too.
        parts << Var(Array{w.value(QStringLiteral("id")), w.value(QStringLiteral("cell")),
                           Var(qint64(w.get_array(QStringLiteral("items")).size())), w.value(QStringLiteral("remnant")),
                           w.value(QStringLiteral("cargo")), Var(takeable(w))});
    }
    return engine::json::write_text(Var(parts));
}

QString WreckRules::id_of(const Dict& wreck)
{
    const Var& id = wreck.value(QStringLiteral("id"));
    if (id.is_text()) return id.text();
    if (id.is_number()) return QString::number(id.to_int());
    return QString();
}
