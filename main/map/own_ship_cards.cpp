/*
 * Turns the snapshot's ship rows into cards in a column, and holds the stock card parts used for
 * that. Each pass writes the derived fields into a row, finds or makes its card by id and fills
 * it, then frees the cards whose ids were not seen and moves the rest into wing order. The table
 * of cards lives with the caller and must be the same one on each pass, since it is how existing
 * cards are found again.
 */
#include "main/map/own_ship_cards.h"

#include "main/map/null_ship_card.h"
#include "main/map/ship_card_parts.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/layer_layout.h"

#include <QBoxLayout>
#include <QSet>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QStringList DREAD_FACTIONS{QStringLiteral("raiders"), QStringLiteral("sentries"), QStringLiteral("breakers")};

// A wing may arrive as a number or as text; both become text, and an empty one becomes "0", the
// unassigned wing.
QString wing_of(const Dict& row) {
    const Var& w = row.value(QStringLiteral("wing"));
    const QString text = w.is_number() ? QString::number(w.to_int()) : w.to_text();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

}  // namespace

// ---------------------------------------------------------------- stock parts

QWidget* ShipCardParts::make(RootCore&, const QString& id, QWidget* column) { return new NullShipCard(id, column); }

void ShipCardParts::fill(QWidget* card, const Dict& row, bool selected, bool) {
    if (auto* c = qobject_cast<NullShipCard*>(card)) c->fill(row, selected);
}

QList<Dict> ShipCardParts::wing_order(const QList<Dict>& rows) {
    // Wings 1 to 4 in order, unassigned ships last; the rows' order within a wing.
    QList<Dict> out = rows;
    std::stable_sort(out.begin(), out.end(), [](const Dict& a, const Dict& b) {
        const QString wa = wing_of(a), wb = wing_of(b);
        const bool ua = wa == QLatin1String("0"), ub = wb == QLatin1String("0");
        // When just one of the two is unassigned, a goes first exactly if b is the unassigned one.
        // Wings 2, 0, 1 come out as 1, 2, 0.
        if (ua != ub) return ub;
        return wa < wb;
    });
    return out;
}

QSet<QPoint> ShipCardParts::contact_cells(const Dict& snap) {
    QSet<QPoint> out;
    for (const QString& key : {QStringLiteral("blips"), QStringLiteral("npcs")}) {
        for (const Var& row : snap.get_array(key)) {
            // (-1, -1) marks a row whose cell can't be read, so such a row adds no contact.
            const QPoint c = LayerLayout::cell_of(row.get(QStringLiteral("cell")), QPoint(-1, -1));
            if (c != QPoint(-1, -1)) out.insert(c);
        }
    }
    return out;
}

// ---------------------------------------------------------------- cards

QString OwnShipCards::id_of(const Var& row) {
    const Var& id = row.get(QStringLiteral("id"));
    if (id.is_number()) return QString::number(id.to_int());
    return id.to_text();
}

qint64 OwnShipCards::_beacons_in_stash(const Dict& snap) {
    const Dict materials = snap.get_dict(QStringLiteral("materials"));
    // The bare "beacon_" entry counts along with the faction ones: 1 of it and 2 of
    // "beacon_raiders" make 3.
    qint64 sum = materials.get_int(QStringLiteral("beacon_"));
    for (const QString& f : DREAD_FACTIONS) sum += materials.get_int(QStringLiteral("beacon_") + f);
    return sum;
}

void OwnShipCards::_sync_tiles(QWidget* column, Array& rows, QHash<QString, QPointer<QWidget>>& tiles) {
    ShipCardParts& parts = *root_.map()->card_parts;
    parts.compact_station();
    auto* box = qobject_cast<QBoxLayout*>(column->layout());
    if (!box) box = new QVBoxLayout(column);
    const QSet<QPoint> contacts = parts.contact_cells(root_.snap);
    const bool beacons = _beacons_in_stash(root_.snap) > 0;
    QSet<QString> live;
    QList<Dict> filled;
    int place = 0;
    for (Var& v : rows) {
        // Rows that are not dicts or have no id get no card and use up no number key.
        if (!v.is_dict()) continue;
        Dict& row = v.dict_ref();
        const QString id = id_of(v);
        if (id.isEmpty()) continue;
        const QString custom = row.get_text(QStringLiteral("custom_name"));
        row.insert(QStringLiteral("label"), custom.isEmpty() ? row.get_text(QStringLiteral("name"), QStringLiteral("Ship")) : custom);
        // Keys follow the order of the rows, not of the wings: the first card gets 1, the ninth 9,
        // the tenth 0 and the eleventh 1 again.
        row.insert(QStringLiteral("key"), Var((place + 1) % 10));
        ++place;
        live.insert(id);
        QPointer<QWidget>& card = tiles[id];
        // The pointer is null for a new id and also after the card was destroyed elsewhere; both
        // cases make a fresh card.
        if (!card) {
            card = parts.make(root_, id, column);
            box->addWidget(card);
        }
        const bool in_space = row.get_bool(QStringLiteral("in_space"), true);
        const QPoint cell = LayerLayout::cell_of(row.value(QStringLiteral("cell")), QPoint(0, 0));
        row.insert(QStringLiteral("beacon_ready"), Var(row.get_bool(QStringLiteral("dreadnought")) && beacons));
        row.insert(QStringLiteral("contact"), Var(in_space && contacts.contains(cell)));
        // The fill comes after the inserts above because the card reads its label and flags from
        // the row.
        parts.fill(card, row, row.get_bool(QStringLiteral("selected")), root_.reduced_flash);
        filled.append(row);
    }
    // Cards of ships that left.
    for (auto it = tiles.begin(); it != tiles.end();) {
        if (live.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        // A card that is already gone only loses its table entry. Erasing returns the next entry,
        // so the loop must not step again.
        if (QWidget* w = it.value()) {
            box->removeWidget(w);
            delete w;
        }
        it = tiles.erase(it);
    }
    // Wing order, after the column's other cards.
    int lead = 0;
    // Widgets in the box that are not ship cards are counted first; with two of them, the first
    // ship card belongs at index 2.
    QSet<QWidget*> cards;
    for (const QPointer<QWidget>& c : tiles) cards.insert(c.data());
    for (int i = 0; i < box->count(); ++i)
        if (QWidget* w = box->itemAt(i)->widget(); w && !cards.contains(w)) ++lead;
    int index = lead;
    for (const Dict& row : parts.wing_order(filled)) {
        QWidget* card = tiles.value(id_of(Var(row)));
        if (!card) continue;
        // Cards already in place are left alone, so an unchanged order causes no layout changes.
        if (box->indexOf(card) != index) {
            box->removeWidget(card);
            box->insertWidget(index, card);
        }
        ++index;
    }
    parts.sync_fleet_drawer_selection();
}
