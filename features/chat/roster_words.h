#pragma once
// What the fireteam roster shows for its four inputs: the header, the members' places and tags,
// the loot rule and settings line, the raid line, the Rift objectives and which controls show
// to whom. Pure: the roster widget only carries this out.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class RosterWords {
public:
    RosterWords() = delete;

    static constexpr int DEFAULT_MAX = 5;
    static constexpr int RAID_MAX = 64;

    struct Right {
        const char* key;
        const char* label;
    };
    static const QList<Right>& rights();
    struct Rule {
        const char* key;
        const char* label;
    };
    static const QList<Rule>& rules();

    static bool in_team(const engine::Dict& team);
    static bool is_lead(const engine::Dict& team, const QString& me);
    // "Fireteam · %d of %d" in a fireteam, "Fireteam" outside.
    static QString title(const engine::Dict& team);
    // A rule's label; "Free" for one outside the table.
    static QString rule_label(const QString& rule);
    // Empty for the leader; "Loot %s · Contract share %s" for the others.
    static QString settings_label(const engine::Dict& team, const QString& me);
    static QString raid_info(const engine::Dict& team, const QString& me);
    // A cell as "[3, 4]".
    static QString cell_text(const engine::Var& cell);
    // `where`, and " %d, %d" when the cell has two entries.
    static QString place(const engine::Dict& member);
    static QStringList tags(const engine::Dict& member);
    static QString hull(const engine::Dict& member);
    // Rows of `rolls` that wait (a `left` below 0, or none).
    static engine::Array waiting_rolls(const engine::Array& rolls);
    // The encounter's objectives while it is not cleared; none otherwise.
    static engine::Array objectives(const engine::Dict& encounter);
    static QString objective_state(const engine::Dict& objective);
    static QString objective_item(int number, const engine::Dict& objective);
    static QString objective_tip(int number, const engine::Dict& objective);

    // Which controls show.
    struct View {
        bool head = true;
        bool leave = false;
        bool empty = true;
        bool settings_row = false;
        bool raid_box = false;
        bool leader_field = false;  // the leader-name field and Invite
        bool join_decline = false;
        bool leave_raid = false;
        bool remove_rally = false;
        bool objectives = false;
        bool loot_pick = false;
        bool grade_pick = false;
        bool share = false;
        bool in_head = false;       // the loot controls sit in the head row (phone)
    };
    static View view(const engine::Dict& team, const QString& me, const engine::Dict& encounter, bool folded, bool phone);
};
