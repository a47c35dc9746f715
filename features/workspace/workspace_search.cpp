/*
 * Turns typed text into an ordered list of candidate rows. An empty query gives suggestions, one
 * that begins with a command word is matched only against rows carrying that command, and the rest
 * is scored against labels and terms. Remembered uses decide between equal matches. Searching
 * leaves that memory alone; it grows when a caller reports a choice.
 */
#include "workspace/workspace_search.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct Command {
    QString kind;  // empty: an ordinary search; "invalid": matches nothing
    QString value;
    qint64 quantity = 0;
};

// Ten digits at most keep the value far inside qint64, so the conversion cannot overflow; "0"
// fails, "007" passes as 7.
bool positive_whole(const QString& word)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(word).hasMatch() && word.toLongLong() > 0;
}

// Expects normalised text. A first word of sell, go or open claims the whole query: "sell 20 iron
// ore" gives "iron ore" and 20, but "sell iron" is invalid and finds nothing instead of becoming
// an ordinary search.
Command command_of(const QString& query)
{
    const QStringList w = query.split(' ', Qt::SkipEmptyParts);
    Command c;
    if (w.isEmpty()) return c;
    if (w[0] == QLatin1String("sell")) {
        if (w.size() >= 3 && positive_whole(w[1])) return {"sell", w.mid(2).join(' '), w[1].toLongLong()};
        return {"invalid", {}, 0};
    }
    if (w[0] == QLatin1String("go")) {
        if (w.size() >= 3 && w[1] == QLatin1String("to")) return {"place", w.mid(2).join(' '), 0};
        return {"invalid", {}, 0};
    }
    if (w[0] == QLatin1String("open")) {
        if (w.size() == 3 && w[1] == QLatin1String("order")) {
            // "15" and "o15" both become "o15"; "015" is refused.
            QString n = w[2];
            if (n.startsWith('o')) n = n.mid(1);
            if (positive_whole(n) && !n.startsWith('0')) return {"order", "o" + n, 0};
        }
        return {"invalid", {}, 0};
    }
    return c;
}

// Lower is better: 0 for the exact label, 1 when the label or a term starts with the query, 2 when
// each query word begins some word of one text ("or bo" on "Order book"), -1 for no match.
int match_score(const Dict& row, const QString& query)
{
    const QString label = WorkspaceSearch::normalise(row.get_text("label"));
    if (label == query) return 0;
    QStringList texts{label};
    for (const Var& t : row.get_array("terms"))
        if (t.is_text()) texts << WorkspaceSearch::normalise(t.text());
    for (const QString& t : texts)
        if (t.startsWith(query)) return 1;
    const QStringList words = query.split(' ', Qt::SkipEmptyParts);
    for (const QString& t : texts) {
        const QStringList own = t.split(' ', Qt::SkipEmptyParts);
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& q) {
            return std::any_of(own.begin(), own.end(), [&](const QString& o) { return o.startsWith(q); });
        });
        if (all) return 2;
    }
    return -1;
}

Dict command_result(const Dict& row, const Command& c)
{
    if (row.get_text("command") != c.kind) return {};
    if (WorkspaceSearch::normalise(row.get_text("command_value")) != c.value) return {};
    if (c.kind != QLatin1String("sell")) return row;
    // A row without an owned count counts as owning none, so it offers no sale.
    if (c.quantity > row.get_int("owned", 0)) return {};
    Dict out = row;
    Dict params = row.get_dict("params");
    params.insert("quantity", c.quantity);
    out.insert("params", params);
    out.insert("label", QStringLiteral("Sell %1 %2").arg(c.quantity).arg(row.get_text("label")));
    return out;
}

}  // namespace

QString WorkspaceSearch::normalise(const QString& text)
{
    return text.trimmed().toLower().split(' ', Qt::SkipEmptyParts).join(' ');
}

// Rows with the same rank_key share one use record; used() must be given this key for the ranking
// to find it.
QString WorkspaceSearch::result_rank_key(const Dict& row)
{
    const QString rank = row.get_text("rank_key");
    if (!rank.isEmpty()) return rank;
    return row.get_text("key");
}

Array WorkspaceSearch::find(const QString& raw, const Array& candidates) const
{
    const QString query = normalise(raw);
    Array out;
    if (query.isEmpty()) {
        Array recent, place, screen;
        for (const Var& v : candidates) {
            const QString s = v.get_text("suggest");
            if (s == QLatin1String("recent") && recent.size() < RECENT_LIMIT) recent << v;
            else if (s == QLatin1String("place")) place << v;
            else if (s == QLatin1String("screen")) screen << v;
        }
        out = recent + place;
        if (out.isEmpty()) out = screen;
        return out.mid(0, LIMIT);
    }
    const Command c = command_of(query);
    if (c.kind == QLatin1String("invalid")) return out;
    if (c.kind == QLatin1String("sell")) {
        QString key;
        int rows = 0;
        for (const Var& v : candidates) {
            if (v.get_text("command") != QLatin1String("sell") || normalise(v.get_text("command_value")) != c.value)
                continue;
            if (rows > 0 && v.get_text("key") != key) return out;
            key = v.get_text("key");
            ++rows;
        }
        // A sale needs exactly one matching row; with more, the item is ambiguous and nothing is
        // offered.
        if (rows != 1) return out;
    }
    struct Ranked {
        std::array<qint64, 4> rank;
        Dict row;
    };
    QList<Ranked> kept;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const Dict& candidate = candidates[i].dict();
        Dict row;
        int score = 0;
        if (!c.kind.isEmpty()) {
            row = command_result(candidate, c);
            if (row.empty()) continue;
        } else {
            if (!candidate.get_bool("searchable", true)) continue;
            row = candidate;
            score = match_score(row, query);
            if (score < 0) continue;
        }
        const auto use = uses_.constFind(result_rank_key(row));
        qint64 weight = 0, last = 0;
        if (use != uses_.constEnd()) {
            // The latest used key gets 8, less one for each use since. Three uses, the last two
            // steps back, weigh 6 + 2 * 3 = 12.
            const qint64 recency = std::max<qint64>(0, RECENCY_WINDOW - (sequence_ - use->last));
            weight = recency + 2 * std::min(use->count, FREQUENCY_LIMIT);
            last = use->last;
        }
        // Compared left to right, so use never outranks a better match. The index keeps candidate
        // order on ties, which std::sort alone does not promise.
        kept.append({{score, -weight, -last, i}, row});
    }
    std::sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    for (const Ranked& r : kept.mid(0, LIMIT)) out.append(r.row);
    return out;
}

void WorkspaceSearch::used(const QString& key)
{
    if (key.isEmpty()) return;
    ++sequence_;
    Use& u = uses_[key];
    u.last = sequence_;
    ++u.count;
    // The key just used has the highest sequence number, so it is never the one dropped.
    if (uses_.size() > USE_LIMIT) {
        auto oldest = uses_.begin();
        for (auto it = uses_.begin(); it != uses_.end(); ++it)
            if (it->last < oldest->last) oldest = it;
        uses_.erase(oldest);
    }
}

void WorkspaceSearch::clear()
{
    uses_.clear();
    sequence_ = 0;
}
