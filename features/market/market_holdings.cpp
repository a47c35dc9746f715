/*
 * Matches the pilot's snapshot against order book keys, to tell which books the pilot holds
 * something of and what can be sold on one of them. Each kind of holding gets its key differently:
 * materials from their id, stash modules and blueprints from their fields, spare hulls from a key
 * stored in the row. The same key functions serve the owned set and the sell list, so a change to
 * one shifts both. Nothing is cached; each call walks the snapshot again.
 */
#include "market/market_holdings.h"

#include "art/item_tip.h"
#include "market/market_keys.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Makes a readable label from an id: "iron_ore" becomes "Iron Ore". Skipping empty parts matters,
// because the loop reads the first character of each part.
QString words_of(const QString& id)
{
    QStringList parts = id.split(u'_', Qt::SkipEmptyParts);
    for (QString& p : parts) p[0] = p.at(0).toUpper();
    return parts.join(u' ');
}

}  // namespace

QString MarketHoldings::module_home(const Dict& item)
{
    const QString own = MarketKeys::module_book_key(Var(item));
    if (!own.isEmpty()) return own;
    // A stash entry without a slot, faction or grade (a material lot) is no module.
    for (const char* field : {"slot", "faction", "grade"})
        if (item.get_text(QString::fromLatin1(field)).isEmpty()) return {};
    // The three fields are known to be filled here, which plain_module_key does not check itself.
    return MarketKeys::plain_module_key(item);
}

// The kind is part of the key, so copies and originals of one piece go to separate books. The
// piece must stay the fourth field, where MarketKeys::part_of looks for it.
QString MarketHoldings::blueprint_key(const Dict& bp)
{
    return QStringLiteral("bp:%1:%2:%3:%4")
        .arg(bp.get_text(QStringLiteral("kind")), bp.get_text(QStringLiteral("faction")), bp.get_text(QStringLiteral("piece")))
        .arg(bp.get_int(QStringLiteral("class_id")));
}

Dict MarketHoldings::owned_types() const
{
    Dict out;
    const Var& mats = snap_.value(QStringLiteral("materials"));
    if (mats.is_dict()) {
        const Dict info = snap_.get_dict(QStringLiteral("material_info"));
        for (const auto& [id, count] : mats.dict()) {
            // An entry that has dropped to 0 stays out of the owned set.
            if (count.to_int() <= 0) continue;
            const QString label = info.get_dict(id).get_text(QStringLiteral("label"));
            out.insert(QStringLiteral("mat:") + id, label.isEmpty() ? words_of(id) : label);
        }
    }
    for (const Var& v : snap_.get_array(QStringLiteral("stash"))) {
        const QString home = v.is_dict() ? module_home(v.dict()) : QString();
        if (!home.isEmpty()) out.insert(home, v.dict().get_text(QStringLiteral("name")));
    }
    for (const Var& v : snap_.get_array(QStringLiteral("blueprints")))
        if (v.is_dict()) out.insert(blueprint_key(v.dict()), v.dict().get_text(QStringLiteral("name")));
    // A hull row names its book in its market field; a row without one belongs to no book and is
    // left out.
    for (const Var& v : spares()) {
        const QString market = v.dict().get_text(QStringLiteral("market"));
        if (!market.isEmpty()) out.insert(market, v.dict().get_text(QStringLiteral("name")));
    }
    return out;
}

// Rows that are not dictionaries are dropped here, which lets owned_types and spare_hulls call
// dict() on each row without testing it. A missing or mistyped level gives an empty list.
Array MarketHoldings::spares() const
{
    Array out;
    const Var& fleets = snap_.value(QStringLiteral("fleets"));
    if (!fleets.is_dict()) return out;
    const Var& rows = fleets.dict().value(QStringLiteral("spares"));
    if (!rows.is_array()) return out;
    for (const Var& v : rows.array())
        if (v.is_dict()) out.append(v);
    return out;
}

int MarketHoldings::spare_hulls(const QString& key) const
{
    int n = 0;
    for (const Var& v : spares())
        if (v.dict().get_text(QStringLiteral("market")) == key) ++n;
    return n;
}

// Only mod: and bp: keys list items; another prefix gives an empty list. The linked flag affects
// modules without a key of their own and has no effect on blueprints.
QList<MarketHoldings::Sellable> MarketHoldings::sellables(const QString& key, bool linked) const
{
    QList<Sellable> out;
    if (key.startsWith(QLatin1String("mod:"))) {
        for (const Var& v : snap_.get_array(QStringLiteral("stash"))) {
            if (!v.is_dict()) continue;
            const Dict& item = v.dict();
            const QString own = MarketKeys::module_book_key(v);
            // A keyed module sells on its own book only; a module without a key sells on the
            // book of its slot, faction, grade and size, never on a linked book.
            const bool match = own.isEmpty() ? (!linked && module_home(item) == key) : own == key;
            if (!match) continue;
            out << Sellable{item.get_text(QStringLiteral("id")),
                            QStringLiteral("%1 [%2], Q%3 D%4")
                                .arg(item.get_text(QStringLiteral("name")), ItemTip::size_tag(v))
                                .arg(item.get_int(QStringLiteral("quality")))
                                .arg(item.get_int(QStringLiteral("durability"))),
                            0};
        }
    } else if (key.startsWith(QLatin1String("bp:"))) {
        for (const Var& v : snap_.get_array(QStringLiteral("blueprints"))) {
            if (!v.is_dict() || blueprint_key(v.dict()) != key) continue;
            const Dict& bp = v.dict();
            const qint64 runs = bp.get_int(QStringLiteral("runs"), 1);
            const bool copy = bp.get_text(QStringLiteral("kind")) == QLatin1String("copy");
            // The label prints the run count for both kinds, but the runs field is filled for a
            // copy only: a copy with 5 runs carries 5, an original 0.
            out << Sellable{bp.get_text(QStringLiteral("id")),
                            QStringLiteral("%1, %2 run%3")
                                .arg(bp.get_text(QStringLiteral("name")))
                                .arg(runs)
                                .arg(runs == 1 ? QString() : QStringLiteral("s")),
                            copy ? runs : 0};
        }
    }
    return out;
}

qint64 MarketHoldings::material_count(const QString& key) const
{
    const QString id = MarketKeys::material_of(key);
    if (id.isEmpty()) return 0;
    // A negative stored count is reported as 0.
    return qMax<qint64>(0, snap_.get_dict(QStringLiteral("materials")).get_int(id));
}

// For modules and blueprints this counts entries, not runs: one copy with 5 runs adds 1. A prefix
// that sellables does not know ends up as 0.
qint64 MarketHoldings::held(const QString& key, bool linked) const
{
    const QString prefix = MarketKeys::prefix_of(key);
    if (prefix == QLatin1String("mat")) return snap_.get_dict(QStringLiteral("materials")).get_int(MarketKeys::part_of(key));
    if (prefix == QLatin1String("hull")) return spare_hulls(key);
    return sellables(key, linked).size();
}
