/*
 * Keeps the journal's tabs and their grouping in constant tables and answers lookups by walking
 * them. The tab key ties everything together: the heads list keys, and titles, tooltips and
 * requests are found by key. The desktop flag picks one of two head tables, so a tab can sit under
 * different heads in the two forms. For the workspace, one lookup turns a tab or head name into a
 * tab key, and another turns the current key back into a head name. An unknown key gets a fallback
 * value, not an error.
 */
#include "journal/journal_tabs.h"

#include "kit/kit.h"

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// Each key here stands in exactly one head of the phone table and one of the desktop table; a new
// tab needs a place in both, or no head will be found for it.
const QList<JournalTabs::Tab>& JournalTabs::tabs()
{
    static const QList<Tab> t{
        {"alerts", "Alerts", "rescue calls, structures under attack, bounties, trades, contracts, mapping and insurance, newest first"},
        {"log", "Log",
         "what your fleet did and what the server said, newest first; an order the server or the game refused, a lost "
         "connection or a report that did not send reads Error"},
        {"polls", "Polls",
         "polls decide major changes to Corvan. One vote per pilot account; you can change it until the poll closes. "
         "Totals stay hidden until then, so nobody is swayed by early votes"},
        {"factions", "Factions", "standing, quests and merchants of the three factions"},
        {"contracts", "Contracts", "the daily and weekly contracts; opens Quests at the Haven board"},
        {"mapping", "Mapping",
         "a rolling storm front sweeps each map once a cycle, every 14 days on the main map and every 7 in the Rift, "
         "reshaping each region once. A storm darkens your map of that region: chart every open sector of the new shape "
         "to be paid again, every shift"},
        {"losses", "Losses", "your last hull losses with killer, damage and modules"},
        {"loot", "Loot", "what you took from wrecks, newest first"},
        {"trade", "Trade", "direct trade with a charter mate or a pilot docked at the same Haven"},
        {"bounties", "Bounties", "put Scrip on a pilot's head"},
        {"leaders", "Leaders", "the server's top ten on each board; your row is green"},
        {"combat", "Combat", "your last 200 shots fired and taken"},
        {"crafts", "Crafts",
         "the items you crafted, newest first, and where each ended: fitted, in the stash, scrapped, lost, traded or sold"},
        {"collection", "Collection",
         "what you have found and held: uniques, variant modules, blueprint originals, Captains, Rift regions, "
         "incursions and kills, with the first time of each"},
        {"hiscores", "Hiscores",
         "every pilot ranked by skill total, NPC kills, pilot kills and collection log finds, the top 25 on each board, "
         "and the Ironman memorials; your row is green"},
        {"library", "Library", "the logs you recovered in derelicts, newest first, with their full text"},
    };
    return t;
}

// The match is exact and case-sensitive, unlike the one for head names in workspace_tab.
bool JournalTabs::known(const QString& key)
{
    for (const Tab& t : tabs())
        if (t.key == key) return true;
    return false;
}

QString JournalTabs::title(const QString& key)
{
    for (const Tab& t : tabs())
        if (t.key == key) return t.title;
    // A key such as "storms" becomes "Storms"; an empty key stays empty.
    return key.left(1).toUpper() + key.mid(1);
}

QString JournalTabs::effect(const QString& key)
{
    for (const Tab& t : tabs())
        if (t.key == key) return t.effect;
    return {};
}

QString JournalTabs::tip(const QString& key)
{
    const QString e = effect(key);
    return Kit::tip(title(key), e.isEmpty() ? QStringLiteral("shows this section.") : e);
}

// The order of keys within a head matters: first_shown opens the first, so Activity leads to
// alerts and World to factions. The last field stays empty in this form.
const QList<JournalTabs::Head>& JournalTabs::phone_heads()
{
    static const QList<Head> h{
        {"Activity", {"alerts", "log", "losses", "loot", "combat"}, "your alerts, the game log, hull losses, loot and the combat log", {}},
        {"Economy", {"trade", "bounties", "contracts", "crafts"}, "direct trade, bounties, the contracts and your craft history", {}},
        {"World",
         {"factions", "mapping", "polls", "collection", "library"},
         "faction standing, sector mapping, community polls, your collection log and, while derelicts are on, the Library "
         "of recovered logs",
         {}},
        {"Leaders", {"leaders", "hiscores"}, "the server's top ten on every board, and every pilot's rank on the hiscores", {}},
    };
    return h;
}

// The last field can differ from the name, as with Timeline and "Category". Lookups compare the
// name only, so "category" finds no head.
const QList<JournalTabs::Head>& JournalTabs::desk_heads()
{
    static const QList<Head> h{
        {"Timeline",
         {"alerts", "log", "combat", "loot", "losses", "trade", "crafts", "collection", "contracts", "mapping", "bounties"},
         "your alerts, the game log, combat, loot, losses, trade, crafts, the collection log, contracts, mapping and bounties",
         "Category"},
        {"Galaxy",
         {"leaders", "hiscores", "polls", "factions", "library"},
         "the top ten boards, the hiscores, community polls, faction standing and, while derelicts are on, the Library of "
         "recovered logs",
         "Galaxy"},
    };
    return h;
}

QString JournalTabs::head_tip(const Head& head) { return Kit::tip(head.name, QStringLiteral("shows ") + head.description); }

int JournalTabs::head_of(bool desk, const QString& tab)
{
    const QList<Head>& h = heads(desk);
    // The first match is enough, since no key stands in two heads of the same form.
    for (int i = 0; i < h.size(); ++i)
        if (h.at(i).tabs.contains(tab)) return i;
    return -1;
}

// The library stands last in both of its heads, so with these tables the flag changes nothing; it
// counts once the library is moved to the front of a head.
QString JournalTabs::first_shown(const Head& head, bool has_library)
{
    for (const QString& k : head.tabs)
        if (k != QLatin1String("library") || has_library) return k;
    // Reached when the head is empty or holds nothing but a library that is not there. value(0)
    // gives an empty string for an empty list, where at(0) would be out of range.
    return head.tabs.value(0);
}

// The op can differ from the tab key, as with combat and "combat_log", so a key must not be sent
// in its place. Tabs not named here send nothing when opened.
QString JournalTabs::request(const QString& tab)
{
    if (tab == QLatin1String("alerts")) return QStringLiteral("alerts_read");
    if (tab == QLatin1String("leaders")) return QStringLiteral("leaders");
    if (tab == QLatin1String("combat")) return QStringLiteral("combat_log");
    if (tab == QLatin1String("crafts")) return QStringLiteral("craft_history");
    if (tab == QLatin1String("collection")) return QStringLiteral("collection");
    if (tab == QLatin1String("hiscores")) return QStringLiteral("hiscores");
    return {};
}

QString JournalTabs::workspace_tab(const QString& tab, const QString& group, const QString& current, bool desk,
                                   bool has_library)
{
    // A known tab wins and the group is then ignored.
    if (known(tab)) return tab;
    for (const Head& h : heads(desk)) {
        if (h.name.compare(group, Qt::CaseInsensitive) != 0) continue;
        // Going to the head that already holds the current tab keeps that tab. On the phone, group
        // "world" keeps "mapping" when that is current, but takes "loot" to "factions".
        return h.tabs.contains(current) ? current : first_shown(h, has_library);
    }
    // Neither name was found, so the workspace stays where it is. "world" ends here on the
    // desktop, which has no such head.
    return current;
}

QString JournalTabs::workspace_group(const QString& current, bool desk)
{
    const int i = head_of(desk, current);
    // An index of -1 is turned into 0 before at(), which needs a valid index. "polls" gives
    // "galaxy" on the desktop and "world" on the phone; an unknown tab gives "timeline" or
    // "activity".
    return heads(desk).at(i < 0 ? 0 : i).name.toLower();
}
