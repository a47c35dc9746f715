#pragma once
// What the hangar's service cards say, worked out from the snapshot and the flown ship alone:
// the services in card order with their titles, icons and tooltips, each card's status line
// with its tone and short form, the ship class names, and the flown ship.

#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class HangarStatus {
public:
    HangarStatus() = delete;

    struct Service {
        QString key;
        QString title;
        QString icon;
    };
    // The services in card order.
    static const QList<Service>& SERVICES();
    static const QStringList CLASS_NAMES;

    // A card's status; an empty line means the card shows its title alone.
    struct Status {
        QString line;
        QColor tone;
        QString short_text;
        bool empty() const { return line.isEmpty(); }
        // What the card draws: the short form when given, else the line.
        QString shown() const { return short_text.isEmpty() ? line : short_text; }
    };

    // The effect half of a card's tooltip, by service key (merchant included).
    static QString service_tip(const QString& key);
    // Docked at an Enclave: the station's `enclave` names a faction.
    static bool at_enclave(const engine::Dict& snap);
    // The key a card press emits, its title and icon, at this station.
    static QString key_at(const QString& key, bool enclave);
    static QString title_at(const QString& key, bool enclave);
    static QString icon_at(const QString& key, bool enclave);
    // The status of a card from the snapshot, the active ship row and the board status.
    static Status status(const QString& key, const engine::Dict& snap, const engine::Dict& ship,
                         const QStringList& board);
    // The card's tooltip: its title and effect, then the status line on a line of its own.
    static QString card_tip(const QString& title, const QString& shown_key, const Status& status);

    // A whole number in groups of three digits, with a leading minus when negative.
    static QString grouped(qint64 value);
    // The flown ship: the first selected row of `ships`, else the first row; empty when none.
    static engine::Dict flown_ship(const engine::Dict& snap);
    // Its index in `ships` (0 when none is selected).
    static int flown_index(const engine::Array& ships);
    // Whether the hangar is wanted: the snapshot says docked.
    static bool wanted(const engine::Var& snap);
    // A ship class name by id ("Class %d" past the table).
    static QString class_name(qint64 class_id);
};
