#pragma once
// Book keys: the text that names one order book ("mat:iron", "mod:shield:raiders:Common:c-1",
// "bp:original:humans:weapon:0", "hull:2:raiders:line_a"), made from a module item and read back.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class MarketKeys {
public:
    MarketKeys() = delete;

    // Module sizes 0 to 4 (Small to Massive); a larger class is filed as Massive.
    static constexpr int MODULE_SIZES = 5;
    // The smallest hull a size fits, by size.
    static inline const QStringList HULL_CLASSES{"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier", "Dreadnought"};

    struct WeaponName {
        const char* family;
        const char* name;
        const char* damage;
    };
    // Weapon names that tell the damage of a weapon without a damage type.
    static const QList<WeaponName>& WEAPON_BOOK_NAMES();

    // The book key of a module item; empty when it has none.
    static QString module_book_key(const engine::Var& item);
    // 0 to 4 from the item's class_id (a number truncated, text of an integer read, else 0).
    static int module_size(const engine::Var& item);
    // The size part of a module key ("...:c-4" gives 4); 0 without one.
    static int key_size(const QString& key);
    // How many dictionaries with a non-empty text `type` lie anywhere in data, each counted once.
    static int count_types(const engine::Var& data);

    // A module's key by slot, faction, grade and size alone ("mod:shield:raiders:Common:c-1").
    static QString plain_module_key(const engine::Dict& item);
    // The text before the first colon.
    static QString prefix_of(const QString& key);
    // The piece of a bp: key, the second field of any other; empty when missing.
    static QString part_of(const QString& key);
    // A non-empty run of letters, digits and underscores that does not begin with a digit.
    static bool identifier(const QString& text, bool lower_only = false);
    // The material id of a `mat:<id>` key (no further colon); empty for any other key.
    static QString material_of(const QString& key);
};
