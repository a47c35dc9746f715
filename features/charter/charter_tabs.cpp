/*
 * Holds the fixed table of tabs and works out from a snapshot which of them are open. view() takes
 * out the charter's dictionary, member() judges it by its id, gates() combines that with what else
 * the snapshot carries, and destinations() filters the table by the result. No state is kept
 * between calls, so each answer depends on its arguments alone.
 */
#include "charter/charter_tabs.h"

using engine::Dict;
using engine::Var;

const QList<CharterTabs::Tab>& CharterTabs::TABS()
{
    static const QList<Tab> t{
        {"overview", "Overview", "your charter's Shard sum, the services it opens and your role."},
        {"members", "Members", "who is in the charter, their role, Shard and last seen."},
        {"structures", "Structures", "what the charter can build and what it has built."},
        {"passives", "Skills", "the charter's skills, trained with points from the charter's skill sum."},
        {"hangar", "Drydock", "the charter's Dreadnoughts, their fuel and the bill."},
        {"standings", "Standings", "who is friendly, hostile or kill on sight to you and your charter."},
        {"treasury", "Treasury", "the charter's Scrip: deposits, pay, the tax and the books."},
        {"wars", "Wars", "declare war on a charter, call allies, and offer or answer a surrender."},
        {"claims", "Claims", "the regions your charter holds, their hold and their upkeep."},
        {"recruit", "Recruit", "your charter's public recruitment page and the applications pilots send."},
    };
    return t;
}

int CharterTabs::index_of(const QString& key)
{
    const QList<Tab>& t = TABS();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].key == key) return i;
    return -1;
}

QString CharterTabs::label_of(const QString& key)
{
    const int i = index_of(key);
    return i < 0 ? QString() : TABS()[i].label;
}

Dict CharterTabs::view(const Dict& snap)
{
    const Var& c = snap.value(QStringLiteral("charter"));
    return c.is_dict() ? c.dict() : Dict();
}

QString CharterTabs::id_of(const Dict& view)
{
    const Var& id = view.value(QStringLiteral("id"));
    // Whole numbers go first because the floating-point form of QString::number() keeps six
    // significant digits: 12345678 would turn into 1.23457e+07.
    if (id.is_int()) return QString::number(id.to_int());
    if (id.is_number()) return QString::number(id.to_float());
    return id.to_text();
}

// A numeric id of 0 reads as the text 0, which is not empty, and so counts as membership.
bool CharterTabs::member(const Dict& view) { return !id_of(view).isEmpty(); }

QHash<QString, bool> CharterTabs::gates(const Dict& snap, bool claims_present)
{
    const Dict v = view(snap);
    const bool in = member(v);
    const bool wars = snap.value(QStringLiteral("war_desk")).is_dict() || snap.value(QStringLiteral("wars")).is_array();
    const bool map = wars || snap.contains(QStringLiteral("tac")) || snap.contains(QStringLiteral("region"));
    QHash<QString, bool> g;
    // Every tab starts open and the inserts below overwrite five of them; the other five stay open
    // even without a charter.
    for (const Tab& t : TABS()) g.insert(t.key, true);
    g.insert(QStringLiteral("hangar"), in && v.value(QStringLiteral("hangar")).is_dict());
    g.insert(QStringLiteral("treasury"), in && v.contains(QStringLiteral("treasury")));
    g.insert(QStringLiteral("wars"), in && wars);
    // Claims opens on any of the war data, tac or region, so a member whose snapshot has region
    // alone gets Claims, if its class is there, but not Wars.
    g.insert(QStringLiteral("claims"), in && map && claims_present);
    g.insert(QStringLiteral("recruit"), in && snap.value(QStringLiteral("recruit")).is_dict());
    return g;
}

QList<CharterTabs::Tab> CharterTabs::destinations(const Dict& snap, bool claims_present)
{
    const QHash<QString, bool> g = gates(snap, claims_present);
    QList<Tab> out;
    for (const Tab& t : TABS())
        if (g.value(t.key, true)) out << t;
    return out;
}

QString CharterTabs::effect(const QString& key, const Dict& view)
{
    // Any array will do, even an empty one; other cases fall through to the table's text, and an
    // unknown key gives an empty string.
    if (key == QLatin1String("passives") && member(view) && view.value(QStringLiteral("skills")).is_array()) return SKILLS_13;
    const int i = index_of(key);
    return i < 0 ? QString() : TABS()[i].effect;
}
