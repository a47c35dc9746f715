/*
 * Gives material keys a label, a kind and a group, and sorts bill lines into ordered groups. The
 * server's view is asked first, then the info table held beside it, and last come built-in
 * fallbacks. group_bill names a group for each line through group_of, and sort turns those names
 * into lists of line positions in the order set by table.
 */
#include "industry/industry_materials.h"

using engine::Array;
using engine::Dict;
using engine::Var;

// Used when the view brings no usable groups. The order here is also the order in which sort
// returns the groups.
const QList<IndustryMaterials::Group>& IndustryMaterials::DEFAULT_GROUPS()
{
    static const QList<Group> groups{{"Ore", {"ore"}},
                                     {"Volatiles", {"gas"}},
                                     {"Refined", {"refined", "element", "alloy"}},
                                     {"Components", {"component", "faction_part", "spool"}},
                                     {"Salvage", {"remnant", "junk", "salvage", "scrap"}},
                                     {"Rare", {"corvan", "beacon", "rare"}},
                                     {"Modifiers", {"modifier", "grade_input"}}};
    return groups;
}

// Rows are not merged: a dict in the view hides the whole info_ row, even fields that it lacks
// itself.
Dict IndustryMaterials::info_row(const QString& key) const
{
    const Var& own = view_.get_dict(QStringLiteral("material_info")).value(key);
    if (own.is_dict()) return own.dict();
    return info_.get_dict(key);
}

// Unlike info_row, this falls through field by field, so a view row without a label still lets the
// info_ label show. With no label anywhere the key is spelled out: iron_ore becomes Iron Ore.
QString IndustryMaterials::label(const QString& key) const
{
    const QString l = view_.get_dict(QStringLiteral("labels")).get_text(key);
    if (!l.isEmpty()) return l;
    const QString own = view_.get_dict(QStringLiteral("material_info")).get_dict(key).get_text(QStringLiteral("label"));
    if (!own.isEmpty()) return own;
    const QString snap = info_.get_dict(key).get_text(QStringLiteral("label"));
    if (!snap.isEmpty()) return snap;
    QStringList words = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty()) w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// The view's kinds map wins over the kind in the material's row; the result is empty if neither
// has one.
QString IndustryMaterials::kind(const QString& key) const
{
    const QString k = view_.get_dict(QStringLiteral("kinds")).get_text(key);
    return k.isEmpty() ? info_row(key).get_text(QStringLiteral("kind")) : k;
}

QList<IndustryMaterials::Group> IndustryMaterials::table() const
{
    QList<Group> out;
    for (const Var& row : view_.get_array(QStringLiteral("material_groups"))) {
        // A row of a group name and a list of kinds ([name, [kinds]] or {name, kinds}).
        QString name;
        // Stays empty for a row of neither shape, and such a row is skipped below for want of a
        // name.
        Array kinds;
        if (row.is_array() && row.array().size() >= 2 && row.array()[1].is_array()) {
            name = row.array()[0].to_text();
            kinds = row.array()[1].array();
        } else if (row.is_dict()) {
            name = row.get_text(QStringLiteral("name"));
            kinds = row.get_array(QStringLiteral("kinds"));
        }
        if (name.isEmpty()) continue;
        Group g{name, {}};
        for (const Var& k : kinds) g.kinds << k.to_text();
        out << g;
    }
    // The defaults replace the table only when no row was usable; they never fill gaps in it.
    return out.isEmpty() ? DEFAULT_GROUPS() : out;
}

// A group named in the material's row wins. Otherwise the line's kind, or the material's own if
// that is empty, picks the first group listing it, and OTHER takes the rest.
QString IndustryMaterials::group_of(const QString& key, const QString& line_kind) const
{
    const QString own = info_row(key).get_text(QStringLiteral("group"));
    if (!own.isEmpty()) return own;
    const QString k = line_kind.isEmpty() ? kind(key) : line_kind;
    for (const Group& g : table())
        if (g.kinds.contains(k)) return g.name;
    return OTHER;
}

QList<QPair<QString, QList<int>>> IndustryMaterials::sort(const QStringList& names) const
{
    QStringList order;
    for (const Group& g : table()) order << g.name;
    for (const QString& n : names)
        if (!order.contains(n) && n != OTHER) order << n;
    // OTHER is removed and added again so that it comes last, even when the table names it
    // earlier.
    order.removeAll(OTHER);
    order << OTHER;
    QList<QPair<QString, QList<int>>> out;
    for (const QString& g : order) {
        QList<int> members;
        // Positions, not names, are collected: Rare, Ore, Ore under the default table gives Ore
        // with 1 and 2, then Rare with 0. Groups without members are dropped.
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == g) members << i;
        if (!members.isEmpty()) out.append({g, members});
    }
    return out;
}

QList<QPair<QString, QList<int>>> IndustryMaterials::group_bill(const Array& lines) const
{
    // Gets exactly one name per line, so the positions that sort returns are also positions in
    // lines.
    QStringList names;
    for (const Var& l : lines) {
        const QString own = l.get_text(QStringLiteral("group"));
        names << (own.isEmpty() ? group_of(l.get_text(QStringLiteral("key")), l.get_text(QStringLiteral("kind"))) : own);
    }
    return sort(names);
}
