/*
 * Turns loosely typed fireteam, raid, member and encounter data into the texts and visibility
 * flags of a roster display. Nothing is kept between calls except the two constant tables, so each
 * answer depends on the arguments alone. in_team() and is_lead() are the tests the rest builds on,
 * and view() combines them with the raid and encounter data into one set of flags. Fields that are
 * absent or odd mostly lead to a default word or an empty text.
 */
#include "chat/roster_words.h"

using engine::Array;
using engine::Dict;
using engine::Var;

const QList<RosterWords::Right>& RosterWords::rights()
{
    static const QList<Right> table{
        {"invite", "Invite"}, {"target", "Target calls"}, {"move", "Movement calls"}, {"fire", "Fire here"}};
    return table;
}

const QList<RosterWords::Rule>& RosterWords::rules()
{
    static const QList<Rule> table{{"free", "Free"}, {"round_robin", "Round robin"}, {"need_greed", "Need or greed"}};
    return table;
}

// An id may be text or a number. Empty text means no team, while any number counts, 0 included.
bool RosterWords::in_team(const Dict& team)
{
    const Var& id = team.value(QStringLiteral("id"));
    return (id.is_text() && !id.text().isEmpty()) || id.is_number();
}

// An empty me is never the lead; without that test it would match a team whose lead is empty text.
bool RosterWords::is_lead(const Dict& team, const QString& me)
{
    return in_team(team) && !me.isEmpty() && team.get_text(QStringLiteral("lead")) == me;
}

QString RosterWords::title(const Dict& team)
{
    if (!in_team(team)) return QStringLiteral("Fireteam");
    return QStringLiteral("Fireteam \u00B7 %1 of %2")
        .arg(team.get_array(QStringLiteral("members")).size())
        .arg(team.get_int(QStringLiteral("max"), DEFAULT_MAX));
}

QString RosterWords::rule_label(const QString& rule)
{
    // The key must match exactly. An unknown one reads as "Free", the same as the "free" rule
    // itself.
    for (const Rule& r : rules())
        if (rule == QLatin1String(r.key)) return QString::fromLatin1(r.label);
    return QStringLiteral("Free");
}

QString RosterWords::settings_label(const Dict& team, const QString& me)
{
    // The leader gets no summary, since view() turns on the loot and share controls for them
    // instead.
    if (is_lead(team, me)) return QString();
    const QString rule = team.get_text(QStringLiteral("loot"), QStringLiteral("free"));
    QString loot = rule_label(rule);
    // Only this rule has a grade. With no grade given and sharing on, the line reads "Loot Need or
    // greed from Uncommon · Contract share on".
    if (rule == QLatin1String("need_greed"))
        loot += QStringLiteral(" from %1").arg(team.get_text(QStringLiteral("grade"), QStringLiteral("Uncommon")));
    return QStringLiteral("Loot %1 \u00B7 Contract share %2")
        .arg(loot, team.get_bool(QStringLiteral("share")) ? QStringLiteral("on") : QStringLiteral("off"));
}

// Writes a cell as "[3, -2]". Fewer than two entries give an empty text, and further ones are
// ignored.
QString RosterWords::cell_text(const Var& cell)
{
    const Array c = cell.to_array();
    if (c.size() < 2) return QString();
    return QStringLiteral("[%1, %2]").arg(c.at(0).to_int()).arg(c.at(1).to_int());
}

QString RosterWords::raid_info(const Dict& team, const QString& me)
{
    Q_UNUSED(me);
    const Dict raid = team.get_dict(QStringLiteral("raid"));
    // Raid data without an id means not joined: it can still carry an invite, which is then added
    // after the sentence about linking.
    const bool joined = !raid.get_text(QStringLiteral("id")).isEmpty();
    QString info = joined ? QStringLiteral("Raid \u00B7 %1 of %2 pilots \u00B7 %3 fireteams")
                                .arg(raid.get_array(QStringLiteral("members")).size())
                                .arg(raid.get_int(QStringLiteral("max"), RAID_MAX))
                                .arg(raid.get_array(QStringLiteral("teams")).size())
                          : QStringLiteral("Link fireteams for the Rift. Support and quests stay within each fireteam.");
    if (raid.contains(QStringLiteral("invite")))
        info += QStringLiteral(" \u00B7 Invite from %1").arg(raid.get_dict(QStringLiteral("invite")).get_text(QStringLiteral("from")));
    if (raid.contains(QStringLiteral("call")))
        info += QStringLiteral(" \u00B7 Rally %1").arg(cell_text(raid.get_dict(QStringLiteral("call")).value(QStringLiteral("cell"))));
    return info;
}

QString RosterWords::place(const Dict& member)
{
    QString where = member.get_text(QStringLiteral("where"));
    const Array cell = member.get_array(QStringLiteral("cell"));
    // Only a cell of exactly two entries is added, without the brackets cell_text() uses: "Rift 3,
    // 4".
    if (cell.size() == 2) where += QStringLiteral(" %1, %2").arg(cell.at(0).to_int()).arg(cell.at(1).to_int());
    return where;
}

QStringList RosterWords::tags(const Dict& member)
{
    QStringList out;
    if (member.get_bool(QStringLiteral("lead"))) out << QStringLiteral("Lead");
    // A member whose data lacks "online" is not marked as away; only an explicit false does that.
    if (member.contains(QStringLiteral("online")) && !member.get_bool(QStringLiteral("online"), true)) out << QStringLiteral("Away");
    if (member.get_bool(QStringLiteral("canopy"))) out << QStringLiteral("Canopy");
    return out;
}

QString RosterWords::hull(const Dict& member)
{
    // With no ships there is no hull to speak of, so the text is empty rather than a misleading
    // percentage.
    if (member.get_int(QStringLiteral("ships")) <= 0) return QString();
    return QStringLiteral("Hull %1%").arg(member.get_int(QStringLiteral("hull")));
}

Array RosterWords::waiting_rolls(const Array& rolls)
{
    Array out;
    for (const Var& v : rolls) {
        if (!v.is_dict()) continue;
        const Var& left = v.dict().value(QStringLiteral("left"));
        // Keeps rolls whose "left" is missing, not a number or negative. A "left" of 0 drops the
        // roll, just as a larger number does.
        if (!left.is_number() || left.to_float() < 0.0) out << v;
    }
    return out;
}

// A cleared encounter has no objectives here even if its data still lists some, which also turns
// off the flag in view(). Entries that are not dicts are dropped.
Array RosterWords::objectives(const Dict& encounter)
{
    if (encounter.get_text(QStringLiteral("status")) == QLatin1String("cleared")) return {};
    Array out;
    for (const Var& v : encounter.get_array(QStringLiteral("objectives")))
        if (v.is_dict()) out << v;
    return out;
}

QString RosterWords::objective_state(const Dict& objective)
{
    const qint64 remaining = objective.get_int(QStringLiteral("remaining"));
    // Hostiles outrank occupation: a sector that is occupied with 2 remaining reads "2 hostile".
    if (remaining > 0) return QStringLiteral("%1 hostile").arg(remaining);
    if (objective.get_bool(QStringLiteral("occupied"))) return QStringLiteral("Occupied");
    return QStringLiteral("Needs ships");
}

QString RosterWords::objective_item(int number, const Dict& objective)
{
    // The number fills %1 first, then the two texts fill the rest together, giving for example "2:
    // [3, 4] · 5 hostile".
    return QStringLiteral("%1: %2 \u00B7 %3").arg(number).arg(cell_text(objective.value(QStringLiteral("cell"))), objective_state(objective));
}

QString RosterWords::objective_tip(int number, const Dict& objective)
{
    return QStringLiteral("Objective %1 \u00B7 sector %2 \u00B7 reference team %3 \u00B7 %4")
        .arg(number)
        .arg(cell_text(objective.value(QStringLiteral("cell"))))
        .arg(objective.get_int(QStringLiteral("reference_players")))
        .arg(objective_state(objective));
}

// Folding hides only the head and the settings row; the other flags do not depend on it.
RosterWords::View RosterWords::view(const Dict& team, const QString& me, const Dict& encounter, bool folded, bool phone)
{
    View v;
    const bool in = in_team(team);
    const bool lead = is_lead(team, me);
    v.head = !folded;
    v.leave = in;
    v.empty = !in;
    v.in_head = phone;
    // The settings row shows the members' line, and the leader's controls on a desktop.
    v.settings_row = in && !folded && (!lead || !phone);
    const Dict raid = team.get_dict(QStringLiteral("raid"));
    v.raid_box = in && !raid.empty();
    // Without a raid box the raid flags below keep the defaults of View.
    if (v.raid_box) {
        const bool joined = !raid.get_text(QStringLiteral("id")).isEmpty();
        const bool leading = !me.isEmpty() && raid.get_text(QStringLiteral("lead")) == me;
        const bool invited = raid.contains(QStringLiteral("invite"));
        // Two leads are in play: lead is the fireteam's and leading is the raid's. A fireteam
        // leader has the field before joining a raid, and after joining only when leading the raid
        // too.
        v.leader_field = lead && (!joined || leading);
        v.join_decline = lead && invited;
        v.leave_raid = lead && joined;
        v.remove_rally = leading && joined;
    }
    v.objectives = !objectives(encounter).isEmpty();
    v.loot_pick = lead;
    v.share = lead;
    // Follows the loot rule in the team data, so the grade control appears only once that data
    // says "need_greed".
    v.grade_pick = lead && team.get_text(QStringLiteral("loot")) == QLatin1String("need_greed");
    return v;
}
