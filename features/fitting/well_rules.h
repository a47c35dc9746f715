#pragma once
// Where modules go on a ship: the slot layout and its wells, the well groups the tray shows,
// the well a module goes in, the kinds one well takes, and the fitted modules that no well
// holds. Server counts are held within WELL_MAX before anything is sized from them.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class WellRules {
public:
    WellRules() = delete;

    // The most wells one key gives; a larger or broken count from the server is held to it.
    static constexpr int WELL_MAX = 24;

    struct Group {
        QString title;
        QStringList keys;
        bool operator==(const Group& o) const { return title == o.title && keys == o.keys; }
    };

    // Untyped and typed group tables, in order.
    static const QList<Group>& GROUPS();
    static const QList<Group>& TYPED_GROUPS();
    // The title of one well; an unknown key reads with blanks for underscores, each word capitalised.
    static QString slot_title(const QString& key);
    // The 32 module kinds the strip offers, each with its slot icon.
    static const QList<QPair<QString, QString>>& SLOT_ICON();
    static QString slot_icon(const QString& kind);
    static bool fittable(const engine::Var& item);

    // The ship row's layout: its slots (each count a whole number held to 0..WELL_MAX), or one
    // well of each untyped key when it has none.
    static engine::Dict layout_of(const engine::Var& ship);
    static int count(const engine::Dict& layout, const QString& key);
    static bool typed(const engine::Dict& layout);
    static QString well_of(const engine::Var& item, const engine::Dict& layout);
    // The groups the tray shows for a layout.
    static QList<Group> groups_for(const engine::Dict& layout);
    // The kinds one well takes, as one sentence ("A, B or C").
    static QString well_kinds(const QString& key, const engine::Dict& layout);
    // Fitted modules that no well of the ship holds.
    static engine::Array orphan_modules(const engine::Var& ship);
    // The ship's fitted modules by well key, in fitted order.
    static QHash<QString, engine::Array> fitted_by_well(const engine::Var& ship, const engine::Dict& layout);
    // A row's id as text: texts as they are, whole numbers in digits, anything else empty.
    static QString id_text(const engine::Var& id);
    // Names joined by ", " with " or " before the last.
    static QString or_list(const QStringList& names);
};
