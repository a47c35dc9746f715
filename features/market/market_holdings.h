#pragma once
// What the pilot holds for trading, read from the snapshot: the owned set (every book key the
// pilot holds something of), the items the Sell form offers for a book, spare hulls and counts.
// A stash module belongs to the book its own key names; a module without a key (no size, an
// unreadable class) is filed by slot, faction, grade and size.

#include "engine/var.h"

#include <QList>
#include <QString>

class MarketHoldings {
public:
    // One item the Sell form offers: sent as `item`; runs of a copy (0 for an original).
    struct Sellable {
        QString id;
        QString label;
        qint64 runs = 0;
    };

    explicit MarketHoldings(const engine::Dict& snap) : snap_(snap) {}

    // Book key -> label, in the order materials, stash modules, blueprints, spare hulls.
    engine::Dict owned_types() const;
    // The valid spare hull rows of `fleets.spares`.
    engine::Array spares() const;
    int spare_hulls(const QString& key) const;
    // The Sell form's items for a mod: or bp: key; linked: the book a workspace link opened,
    // where only an exact module key matches.
    QList<Sellable> sellables(const QString& key, bool linked = false) const;
    // The stash count of a `mat:<id>` key; 0 for every other key.
    qint64 material_count(const QString& key) const;
    // What the hero's "you hold" counts: materials held, sellable items, spare hulls, blueprints.
    qint64 held(const QString& key, bool linked = false) const;
    // The book a stash module is filed under.
    static QString module_home(const engine::Dict& item);
    static QString blueprint_key(const engine::Dict& bp);

private:
    engine::Dict snap_;
};
