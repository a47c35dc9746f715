/*
 * Matches a typed text, ignoring case, against region names and ids in one or two map blocks, and
 * gives each hit a score that find_matches sorts by and hit_text reads back. A score of 2 or more
 * means the hit is not on the shown map, so both methods must keep the same scale.
 */
#include "tactical/tac_search.h"

#include "engine/printable.h"
#include "tactical/one_map_view.h"

#include <algorithm>

using engine::Dict;
using engine::Var;

QList<TacSearch::Hit> TacSearch::find_matches(const Dict& full, const QString& shown_map, const QString& text, int limit)
{
    QList<Hit> hits;
    const QString needle = text.trimmed().toLower();
    if (needle.isEmpty() || limit <= 0) return hits;
    QList<Var> blocks{full.value(QStringLiteral("tac"))};
    if (full.value(QStringLiteral("tac_alt")).is_dict()) blocks << full.value(QStringLiteral("tac_alt"));
    for (const Var& block : blocks) {
        if (!block.is_dict()) continue;
        const QString map = OneMap::id_text(block.get(QStringLiteral("map")));
        const int map_score = map == shown_map ? 0 : 1;
        for (const Var& row : block.get(QStringLiteral("regions")).to_array()) {
            if (!row.is_dict()) continue;
            const QString id = engine::one_line(OneMap::id_text(row.get(QStringLiteral("id"))), OneMap::TEXT_MAX);
            if (id.isEmpty()) continue;
            QString name = engine::one_line(row.get_text(QStringLiteral("name")), OneMap::TEXT_MAX);
            if (name.isEmpty()) name = id;
            const QString ln = name.toLower(), li = id.toLower();
            const bool prefix = ln.startsWith(needle) || li.startsWith(needle);
            if (!prefix && !ln.contains(needle) && !li.contains(needle)) continue;
            // A prefix match on the shown map scores 0 and an inner match 1; on the other map they
            // score 2 and 3. The index keeps row order among equals.
            hits << Hit{id, name, map, map_score * 2 + (prefix ? 0 : 1), int(hits.size())};
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score != b.score ? a.score < b.score : a.index < b.index; });
    // Cut only after sorting, so a late prefix match can still displace earlier, weaker hits.
    if (hits.size() > limit) hits = hits.mid(0, limit);
    return hits;
}

QString TacSearch::hit_text(const Hit& hit)
{
    QString text = QStringLiteral("%1  %2").arg(hit.name, hit.id);
    if (hit.score >= 2) text += QStringLiteral(" (%1)").arg(hit.map == QLatin1String("rift") ? QStringLiteral("the Rift") : QStringLiteral("the main map"));
    return text;
}

int TacSearch::moved(int selection, int step, int count)
{
    if (count <= 0) return 0;
    // C++ keeps the sign in %, so Up from 0 of 8 gives -1, then 7 after adding the count.
    return ((selection + step) % count + count) % count;
}
