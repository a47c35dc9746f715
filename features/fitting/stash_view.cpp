/*
 * Filters and sorts the stash into the rows to show, and makes the count, tab and token texts that
 * go with them. view() and total() share the same fittable test, so the shown count can never
 * exceed the total for the same stash.
 */
#include "fitting/stash_view.h"

#include "fitting/well_rules.h"

using engine::Array;
using engine::Dict;
using engine::Var;

int StashView::class_of(const Var& row)
{
    const Var& c = row.is_dict() ? row.get(QStringLiteral("class_id")) : Var();
    return c.is_number() ? int(c.to_int()) : 0;
}

QList<StashSort::SortRow> StashView::view(const Array& stash, const Var& ship, const Filters& f)
{
    QList<StashSort::SortRow> out;
    // A ship that is not a dict or has no numeric class counts as class 0, so fits_only then drops
    // modules of class 1 and up.
    const int hull = class_of(ship);
    for (int i = 0; i < stash.size(); ++i) {
        const Var& row = stash[i];
        if (!WellRules::fittable(row)) continue;
        if (f.tab != QLatin1String("all") && WellRules::id_text(row.get(QStringLiteral("tab"))) != f.tab) continue;
        if (!StashSort::keep(row, f.slot, f.search)) continue;
        if (f.fits_only && class_of(row) > hull) continue;
        // The stash index travels with the row, so its place in the stash is still known after
        // sorting.
        out.append({i, row});
    }
    StashSort::order(out, f.sort, f.reversed);
    return out;
}

int StashView::total(const Array& stash)
{
    int n = 0;
    for (const Var& row : stash)
        if (WellRules::fittable(row)) ++n;
    return n;
}

QString StashView::count_text(int shown, int total)
{
    // 12 of 12 reads "Modules 12", and 5 of 12 reads "Modules 5/12".
    if (shown == total) return QStringLiteral("Modules %1").arg(total);
    return QStringLiteral("Modules %1/%2").arg(shown).arg(total);
}

StashView::Tabs StashView::tabs(const Var& stash_tabs)
{
    Tabs t;
    if (!stash_tabs.is_dict()) return t;
    for (const Var& row : stash_tabs.get(QStringLiteral("tabs")).to_array()) {
        if (!row.is_dict() || row.get_text(QStringLiteral("kind")) != QLatin1String("grid")) continue;
        const QString id = WellRules::id_text(row.get(QStringLiteral("id")));
        if (id.isEmpty()) continue;
        // Keys and entries grow together, so the same index names the same tab in both lists.
        t.keys << id;
        t.entries << QStringLiteral("%1 %2").arg(row.get_text(QStringLiteral("name"))).arg(row.get_int(QStringLiteral("used")));
    }
    return t;
}

QString StashView::token(const Var& item, const Dict& layout)
{
    return WellRules::id_text(item.get(QStringLiteral("id"))) + QLatin1Char('|') + WellRules::well_of(item, layout);
}

Dict StashView::find(const Array& stash, const QString& id)
{
    // Without this check, an empty id would match a row whose own id reads as empty text.
    if (id.isEmpty()) return Dict();
    for (const Var& row : stash)
        if (row.is_dict() && WellRules::id_text(row.get(QStringLiteral("id"))) == id) return row.dict();
    return Dict();
}
