#pragma once
// What the Drydock tab shows and allows, worked out from the charter view alone: the count of
// Dreadnoughts, the growth line, the cooldown line, why Deploy, Recall or Start the bill are
// off, the bill's materials and gifts, and how much the player may contribute.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

class DrydockRules {
public:
    DrydockRules() = delete;

    static constexpr double FUEL_HOURS_MIN = 1.0;

    // The view's hangar, an empty dictionary when none.
    static engine::Dict hangar(const engine::Dict& view);
    // The open bill, an empty dictionary when none.
    static engine::Dict bill(const engine::Dict& hangar);
    // The Dreadnought rows plus one for an open bill.
    static int count(const engine::Dict& hangar);
    // A whole number when within 0.01 of one, else two decimals.
    static QString sum_words(double sum);
    // The notice line about growing the Drydock; "" when none applies.
    static QString growth_line(const engine::Dict& view);
    // Whole seconds left of the shared cooldown, rounded up; 0 once it passed.
    static qint64 cool_left(const engine::Dict& hangar, double now);
    static QString cool_line(const engine::Dict& hangar, double now);

    struct Gate {
        bool on = false;
        QString effect;  // the tooltip's effect
    };
    static Gate deploy(const engine::Dict& hangar, double now);
    static Gate recall(const engine::Dict& hangar, double now);
    static Gate start(const engine::Dict& hangar);
    static QString recall_effect(bool can);

    // "Hull %d percent. %s" of a Dreadnought row.
    static QString dread_line(const engine::Dict& dread);
    // The picked target index kept inside the list (the first by default).
    static int target_index(int remembered, int targets);

    struct Material {
        QString key;
        QString name;
        qint64 have = 0;
        qint64 need = 0;
        bool full() const { return have >= need; }
        qint64 missing() const { return need > have ? need - have : 0; }
    };
    // The bill's materials in the order of need.
    static QList<Material> materials(const engine::Dict& bill);
    // "%s: %s" per giver, gifts "%s %s" joined by ", ".
    static QStringList gift_lines(const engine::Dict& bill);
    // The open materials the player holds more than 0 of, in the order of need.
    static QList<Material> choices(const engine::Dict& bill, const engine::Dict& stash);
    // The quantity field's top for a material: the smaller of held and missing, at least 1.
    static qint64 give_max(const engine::Dict& bill, const engine::Dict& stash, const QString& key);
    static qint64 held(const engine::Dict& stash, const QString& key);
    // "%s Dreadnought: %s  ·  %d percent filled".
    static QString bill_head(const engine::Dict& bill);
    // "Done in %s." while building.
    static QString done_line(const engine::Dict& bill, double now);
    // The Corvan blueprints among the player's blueprints.
    static engine::Array corvans(const engine::Dict& snap);
    // Whether the player holds the Dreadnought permission.
    static bool can(const engine::Dict& hangar);
};
