#pragma once
// The Factions tab: the pilot's standing with the raiders, sentries and breakers, each with its
// standing bar, active quest, restitution offer, the goal when it is theirs, and their Enclave
// door; a Merchant button per faction and Show on map for a found door. A desktop grid of
// cards (three columns from a room of 750), or on a phone three compact cards with detail
// cards below. Reads the snapshot only; the buttons emit the journal's events.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QString>
#include <QStringList>

class QWidget;

class JournalFactionsTab : public JournalTab {
public:
    static constexpr int FACTION_MIN_W = 250;
    static const QStringList KEYS;
    static const QString RESTITUTION_LINE;

    void paint(JournalPanel& panel) override;
    // Refits the desktop grid to the panel's room (a change of the column count repaints).
    static void fit(JournalPanel& panel, QWidget* grid);
    static int columns(double room) { return room >= 3 * FACTION_MIN_W ? 3 : 1; }

    // ---- what the cards read ----
    static engine::Dict row(const engine::Dict& snap, const QString& key);
    static engine::Dict goal(const engine::Dict& snap);
    static double standing(const engine::Dict& row);
    // The row's `label`, else its `level`, else the fallback.
    static QString level_word(const engine::Dict& row, const QString& fallback);
    // The active quest; empty for none.
    static engine::Dict active(const engine::Dict& row);

    // ---- text makers ----
    static bool _faction_restitution(const engine::Dict& row);
    static QString _faction_quest_line(const engine::Dict& active);
    static QString _faction_quest_summary(const engine::Dict& active, bool restitution);
    static QString _faction_goal_line(const engine::Dict& goal, double standing);
    // The found door's line; empty when the door is not found.
    static QString door_line(const engine::Dict& door);

private:
    static void desk_card(JournalPanel& p, QWidget* card, const QString& key, bool wide);
    static void phone_cards(JournalPanel& p);
    static QWidget* found_door(JournalPanel& p, const engine::Dict& door, QWidget* description, QWidget* actions);
    static QWidget* merchant(JournalPanel& p, const QString& key, QWidget* actions);
};
