/*
 * Gathers the rows a workspace search can choose from, group by group in a fixed order, and
 * answers market questions straight from a snapshot. Each row is a dictionary with a key, a label,
 * a route and its params, and optional fields that say how it may be suggested, searched or run as
 * a command. The query decides two things here: whether to stop after the suggestions, and which
 * regions to ask for. Ids pass through one text form, so that numbers and text compare alike. The
 * snapshot market keeps a snapshot from set_snap() and works out its books and orders afresh on
 * each call.
 */
#include "main/workspace/workspace_search_candidates.h"

#include "fitting/head_rules.h"
#include "workspace/workspace_registry.h"
#include "workspace/workspace_search.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Ids come as text or as whole numbers.
QString id_text(const Var& v)
{
    if (v.is_text()) return v.text();
    if (v.is_int()) return QString::number(v.to_int());
    // A whole float is accepted below 1e15, where a double still holds whole numbers exactly and
    // the cast to qint64 cannot overflow: 42.0 gives "42". 42.5, infinity and NaN fall through to
    // the empty text, which callers take as no id.
    if (v.is_float()) {
        const double d = v.to_float();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
    }
    return {};
}

QString shortcut_of(const WorkspaceSearchCandidates::Sources& from, const QString& action)
{
    // Calling an empty std::function throws, so a source without key_label gives no shortcut
    // instead.
    if (action.isEmpty() || !from.key_label) return {};
    return from.key_label(action);
}

// A row without a binding lacks the "shortcut" field altogether, rather than holding an empty one.
void add_shortcut(Dict& row, const QString& key)
{
    if (!key.isEmpty()) row.insert("shortcut", key);
}

// Appends one row that opens a screen at a tab. An unknown screen, an empty tab or an empty label
// adds nothing, so callers can pass on what a port gives them unchecked.
void add_tab(Array& rows, const WorkspaceSearchCandidates::Sources& from, const QString& screen, const QString& tab,
             const QString& label, const QString& group = QString())
{
    const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(screen);
    if (!r || tab.isEmpty() || label.isEmpty()) return;
    // The group is part of the key, so two tabs that differ in group alone stay apart; without a
    // group the key ends in a colon, as in "tab:industry:refine:". The three-argument arg() fills
    // all places in one pass, so a percent sign in a tab name is not replaced again.
    const QString key = QStringLiteral("tab:%1:%2:%3").arg(screen, tab, group);
    Dict row{{"key", key},
             {"rank_key", key},
             {"label", label},
             {"detail", r->title},
             {"icon", r->icon},
             {"route", screen},
             {"params", Dict{{"tab", tab}, {"group", group}}},
             {"terms", Array{r->title + " " + label, r->title + ": " + label}}};
    add_shortcut(row, shortcut_of(from, r->key));
    rows.append(row);
}

}  // namespace

const QList<QPair<QString, QString>>& WorkspaceSearchCandidates::industry_tabs()
{
    // Built on the first call and kept, so the returned reference stays valid for callers that
    // loop over it.
    static const QList<QPair<QString, QString>> tabs{{"overview", "Jobs"},
                                                     {"blueprints", "Blueprints"},
                                                     {"refine", "Refine"},
                                                     {"shop", "Blueprint shop"},
                                                     {"workbench", "Workbench"}};
    return tabs;
}

const QList<QPair<QString, QString>>& WorkspaceSearchCandidates::journal_tabs()
{
    static const QList<QPair<QString, QString>> tabs{
        {"alerts", "Alerts"},     {"log", "Log"},           {"polls", "Polls"},     {"factions", "Factions"},
        {"contracts", "Contracts"}, {"mapping", "Mapping"}, {"losses", "Losses"},   {"loot", "Loot"},
        {"trade", "Trade"},       {"bounties", "Bounties"}, {"leaders", "Leaders"}, {"combat", "Combat"},
        {"crafts", "Crafts"},     {"collection", "Collection"}, {"hiscores", "Hiscores"}, {"library", "Library"}};
    return tabs;
}

// Each test below can turn the offer down with (-1, -1); build() looks at x alone to tell whether
// there is a cell.
QPoint WorkspaceSearchCandidates::haven(const Dict& snap)
{
    const Var& block = snap.value("station");
    if (!block.is_dict()) return {-1, -1};
    const Dict station = block.dict();
    if (station.get_text("name").compare(QLatin1String("Haven"), Qt::CaseInsensitive) != 0) return {-1, -1};
    if (snap.get_dict("region").value("free_port").is_array()) return {-1, -1};
    const Var& enclave = station.value("enclave");
    // Null, empty text and false all count as no enclave. Any other value rules Haven out, even
    // the number 0 or an empty dictionary.
    if (!enclave.is_null() && !(enclave.is_text() && enclave.text().isEmpty()) && !(enclave.is_bool() && !enclave.to_bool()))
        return {-1, -1};
    // The cell is given without its layer, so it is offered just when the station's layer equals
    // the snapshot's own.
    if (station.get_text("layer") != snap.get_text("layer")) return {-1, -1};
    const Array cell = station.get_array("cell");
    if (cell.size() != 2 || !cell[0].is_number() || !cell[1].is_number()) return {-1, -1};
    return {int(cell[0].to_int()), int(cell[1].to_int())};
}

// Rows come back in the order of the numbered steps, unranked and mostly not yet matched against
// the query. Null ports skip their groups.
Array WorkspaceSearchCandidates::build(const QString& query, const Sources& from)
{
    Array rows;
    // 1. Saved layouts.
    if (from.actions_allowed) rows += from.layout_rows;
    // 2. Recent screens: suggestions only.
    for (const QString& id : from.recents) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        if (!r) continue;
        // The key differs from the plain screen row's, but the rank key is the same:
        // "recent:market" and "screen:market" both rank as "screen:market". The route is "recent",
        // with the screen's id moved into the params.
        Dict row{{"key", "recent:" + id}, {"rank_key", "screen:" + id}, {"label", r->title}, {"icon", r->icon},
                 {"route", "recent"},     {"params", Dict{{"screen", id}}}, {"suggest", "recent"},
                 {"searchable", false}};
        add_shortcut(row, shortcut_of(from, r->key));
        rows.append(row);
    }
    // 3. The rail's screens, then Stash.
    QStringList screens = WorkspaceRegistry::listed(QStringLiteral("rail"));
    // Nothing here removes duplicates, so the rail list must not name stash itself, or two rows
    // would share the key "screen:stash".
    screens << QStringLiteral("stash");
    for (const QString& id : screens) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        if (!r) continue;
        Dict row{{"key", "screen:" + id}, {"rank_key", "screen:" + id}, {"label", r->title}, {"icon", r->icon},
                 {"route", id},           {"params", Dict()},           {"terms", Array{r->effect}},
                 {"suggest", "screen"}};
        add_shortcut(row, shortcut_of(from, r->key));
        rows.append(row);
    }
    // 4. Haven.
    const QPoint haven_cell = haven(from.snap);
    // Kept for the region step too, which drops a region named Haven when this row already stands
    // for it.
    const bool haven_offered = haven_cell.x() >= 0;
    if (haven_offered)
        rows.append(Dict{{"key", "place:haven"},
                         {"rank_key", "place:haven"},
                         {"label", "Show Haven on map"},
                         {"icon", "map"},
                         {"route", "haven"},
                         {"params", Dict{{"cell", Array{haven_cell.x(), haven_cell.y()}}}},
                         {"command", "place"},
                         {"command_value", "haven"},
                         {"terms", Array{"Haven"}},
                         {"suggest", "place"}});
    // With nothing typed, the rows so far are the whole answer; the groups below would only swell
    // the suggestions.
    const QString trimmed = WorkspaceSearch::normalise(query);
    if (trimmed.isEmpty()) return rows;

    // 5. Screen tabs.
    if (from.tabs) {
        for (const WorkspaceTabsPort::Tab& t : from.tabs->stash_destinations(from.snap))
            add_tab(rows, from, QStringLiteral("stash"), t.tab, t.label, t.group);
        // A journal tab is listed when the port gives the same name back. The base port answers
        // with empty text, so without a journal none of them appear.
        for (const auto& [tab, label] : journal_tabs())
            if (from.tabs->journal_tab(tab, QString()) == tab) add_tab(rows, from, QStringLiteral("journal"), tab, label);
    }
    // These tabs come from the fixed list and need no port, which is why the check of from.tabs is
    // made again for the charter after them.
    for (const auto& [tab, label] : industry_tabs()) add_tab(rows, from, QStringLiteral("industry"), tab, label);
    if (from.tabs)
        for (const WorkspaceTabsPort::Tab& t : from.tabs->charter_destinations(from.snap))
            add_tab(rows, from, QStringLiteral("charter"), t.tab, t.label);

    // 6. The market.
    if (from.market && !from.snap.empty()) {
        // Looked up once, since each book row carries the same market shortcut.
        const QString market_key = shortcut_of(from, QStringLiteral("ws_market"));
        for (const Var& item : from.market->workspace_items()) {
            const QString key = item.get_text("key");
            const QString label = item.get_text("label");
            if (key.isEmpty() || label.isEmpty()) continue;
            Dict book{{"key", "book:" + key}, {"rank_key", "book:" + key}, {"label", label},
                      {"detail", "Market"},   {"icon", "storefront"},     {"route", "market"},
                      {"params", Dict{{"item", key}}}, {"terms", Array{"Market " + label, key}}};
            add_shortcut(book, market_key);
            rows.append(book);
            // Only material books get a sell row as well. A key "mat:iron" gives "book:mat:iron"
            // and "sell:mat:iron", both with the book's rank key; the sell row is kept out of
            // plain text search and is found through its command and lower-case label.
            if (!key.startsWith(QLatin1String("mat:"))) continue;
            rows.append(Dict{{"key", "sell:" + key},
                             {"rank_key", "book:" + key},
                             {"label", label},
                             {"detail", "Market sell form"},
                             {"icon", "storefront"},
                             {"route", "market"},
                             {"params", Dict{{"item", key}}},
                             {"command", "sell"},
                             {"command_value", label.toLower()},
                             {"owned", item.get_int("available")},
                             {"searchable", false}});
        }
        for (const Var& order : from.market->workspace_open_orders()) {
            const QString id = id_text(order.dict().value("id"));
            if (id.isEmpty()) continue;
            // One leading "o" is dropped for display alone: "o17" reads "Open order 17", while the
            // key, the params and the command value keep "o17".
            const QString number = id.startsWith('o') ? id.mid(1) : id;
            rows.append(Dict{{"key", "order:" + id},
                             {"label", QStringLiteral("Open order %1").arg(number)},
                             {"detail", order.get_text("label")},
                             {"icon", "storefront"},
                             {"route", "market"},
                             {"params", Dict{{"order", id}}},
                             {"command", "order"},
                             {"command_value", id},
                             {"searchable", false}});
        }
    }
    // 7. Own ships.
    for (const Var& ship : from.snap.get_array("ships")) {
        if (!ship.is_dict()) continue;
        const QString id = id_text(ship.dict().value("id"));
        if (id.isEmpty()) continue;
        const QString label = HeadRules::display_name(ship).trimmed();
        if (label.isEmpty()) continue;
        const QString hull = ship.get_text("name").trimmed();
        // A ship with a name of its own can be found by that name and by its hull, and shows the
        // hull in its detail. When both texts are equal, the second term would only repeat the
        // first.
        const bool other = !hull.isEmpty() && hull != label;
        Array terms{"ship " + label};
        if (other) terms.append("ship " + hull);
        rows.append(Dict{{"key", "ship:" + id},
                         {"label", label},
                         {"detail", other ? QStringLiteral("Your ship · ") + hull : QStringLiteral("Your ship")},
                         {"icon", "rocket-launch"},
                         {"route", "fitting"},
                         {"params", Dict{{"ship", id}}},
                         {"terms", terms}});
    }
    // 8. Contacts of the viewed cell: scanned ones and pilots.
    for (const Var& contact : from.contacts) {
        if (!contact.is_dict()) continue;
        // Contacts with a detail below 1 are left out unless they are pilots.
        if (contact.get_int("detail") < 1 && !contact.get_bool("pilot")) continue;
        const QString id = id_text(contact.dict().value("id"));
        QString label = contact.get_text("label").trimmed();
        if (label.isEmpty()) label = contact.get_text("name").trimmed();
        // A label that is just "Contact" tells one contact from another no better than the detail
        // line does, so it is dropped like an empty one.
        if (id.isEmpty() || label.isEmpty() || label == QLatin1String("Contact")) continue;
        rows.append(Dict{{"key", "contact:" + id},
                         {"label", label},
                         {"detail", "Contact"},
                         {"icon", "crosshair"},
                         {"route", "inspect"},
                         {"params", Dict{{"ship", id}, {"own", false}}},
                         {"terms", Array{"contact " + label}}});
    }
    // 9. Regions of the tactical map.
    if (from.regions && from.regions->exists()) {
        QString term = trimmed;
        // The six characters of "go to " are cut off before the lookup, so "go to vega" asks for
        // "vega".
        if (term.startsWith(QLatin1String("go to "))) term = term.mid(6).trimmed();
        for (const WorkspaceRegionPort::Match& m : from.regions->find_matches(term, 10)) {
            // This skip comes after the limit of ten, so the list can end up shorter than the
            // port's answer.
            if (haven_offered && m.name.compare(QLatin1String("Haven"), Qt::CaseInsensitive) == 0) continue;
            rows.append(Dict{{"key", "region:" + m.id},
                             {"rank_key", "region:" + m.id},
                             {"label", m.name},
                             {"detail", "Region " + m.id},
                             {"icon", "map"},
                             {"route", "region"},
                             {"params", Dict{{"id", m.id}, {"map", m.map}}},
                             {"command", "place"},
                             {"command_value", m.name.toLower()},
                             {"terms", Array{m.id}}});
        }
    }
    return rows;
}

// ---------------------------------------------------------------- the snapshot's market

Array SnapMarketPort::workspace_items() const
{
    // Held materials come first and stash rows fill in what they lack; seen keeps a key from being
    // listed twice.
    Array out;
    QStringList seen;
    const Dict held = snap_.get_dict("materials");
    const Dict info = snap_.get_dict("material_info");
    for (const auto& [material, count] : held) {
        const QString label = info.get_dict(material).get_text("label");
        // A material skipped here is not put in seen, so a stash row with the same key can still
        // supply its label and count.
        if (label.isEmpty() || !count.is_int()) continue;
        seen << "mat:" + material;
        out.append(Dict{{"key", "mat:" + material}, {"label", label}, {"available", count.to_int()}});
    }
    for (const Var& item : snap_.get_array("stash")) {
        const QString key = item.get_text("key");
        const QString name = item.get_text("name");
        if (!key.startsWith(QLatin1String("mat:")) || name.isEmpty() || seen.contains(key)) continue;
        seen << key;
        // "count" is preferred, with "qty" as the fallback for rows that lack it.
        out.append(Dict{{"key", key}, {"label", name}, {"available", item.get_int("count", item.get_int("qty"))}});
    }
    return out;
}

Array SnapMarketPort::workspace_open_orders() const
{
    Array out;
    for (const Var& order : snap_.get_array("my_orders")) {
        // An order whose id has no text form could not be named in a command, so it is left out;
        // the others pass through whole.
        if (!order.is_dict() || id_text(order.dict().value("id")).isEmpty()) continue;
        out.append(order);
    }
    return out;
}

bool SnapMarketPort::can_workspace(const Dict& command) const
{
    const QString kind = command.get_text("kind");
    if (kind == QLatin1String("sell")) {
        const Var& qty = command.value("qty");
        // Floats and text are refused even when they look whole, so the amount is compared as an
        // exact 64-bit number.
        if (!qty.is_int()) return false;
        const qint64 want = qty.to_int();
        if (want < 1) return false;
        // The first book with the item's key decides: with 40 available, 40 passes and 41 fails.
        // An item that is not listed is refused.
        for (const Var& item : workspace_items())
            if (item.get_text("key") == command.get_text("item")) return want <= item.get_int("available");
        return false;
    }
    if (kind == QLatin1String("open_order")) {
        // Both sides go through id_text, so the number 17 matches the text "17", but "o17" does
        // not match 17.
        const QString id = id_text(command.value("order"));
        for (const Var& order : workspace_open_orders())
            if (!id.isEmpty() && id_text(order.dict().value("id")) == id) return true;
    }
    // Unknown kinds end here, and so does an open_order that found no match.
    return false;
}
