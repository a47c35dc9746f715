#pragma once
// The texts the tactical map tells of a region: the card's lines, the facts shared by the card
// and the region tooltip, and the few marks' rules they read (station holder, changing hands).
// Static functions over the map's snapshot model; outside names come back on one bounded line.

#include "engine/var.h"

#include <QColor>
#include <QString>
#include <QStringList>

class TacModel;

class TacFacts {
public:
    TacFacts() = delete;

    struct Card {
        QString name, band, owner, claim, more;
        QColor band_ink, owner_ink, claim_ink;
        bool claim_shown = false;
    };
    // The card of a region; sectors is the count of its charted sectors drawn.
    static Card card(const TacModel& model, const QString& rid, int sectors, double now);
    // The region tooltip's facts, in order.
    static QStringList facts(const TacModel& model, const QString& rid, int sectors, double now);

    static QString name_of(const engine::Dict& row, const QString& rid);
    static QString band_name(const QString& band);
    static qint64 tier_of(const engine::Dict& row);
    static QString claim_name(const TacModel& model, const engine::Dict& row);
    static QString space_text(const engine::Dict& row);
    static QString station_of(const engine::Dict& row);
    static QString station_text(const engine::Dict& row);
    static QString reference_party_text(const engine::Dict& row);
    static QString protected_text(const engine::Dict& row, qint64 now);
    static double prog_of(const engine::Dict& row);  // -1 without changing hands
    static QString prog_text(const engine::Dict& row);
    static QString campaign_text(const engine::Dict& row);
    static QString incursion_text(const engine::Dict& raid, double now);
    static QString storm_text(double at, double now);
    static QString owner_text(const engine::Dict& row);
    static QString faction_single(const QString& faction);
};
