/*
 * Builds the words, rows and cancel request of the My orders tab from plain values, holding no
 * state between calls. A press on a sort chip goes through next_sort() to a key such as
 * "price:desc", which sorted() and chip_text() both read by splitting at the colon. The word
 * closed_end() returns is shaped to fit the sentences of gone_line() and gone_notice().
 */
#include "market/market_orders.h"

#include "art/market_parts.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

QString MarketOrders::span(qint64 seconds)
{
    // Division drops the remainder: 90000 seconds give "1 d", 5400 give "1 h", and 30 are lifted
    // to "1 min".
    if (seconds >= 86400) return QStringLiteral("%1 d").arg(seconds / 86400);
    if (seconds >= 3600) return QStringLiteral("%1 h").arg(seconds / 3600);
    return QStringLiteral("%1 min").arg(std::max<qint64>(1, seconds / 60));
}

Array MarketOrders::cancel_rows(const Dict& row)
{
    const qint64 left = row.get_int(QStringLiteral("left"));
    const qint64 price = row.get_int(QStringLiteral("price"));
    Array rows{QStringLiteral("%1: %2 left × %3 Scrip each.").arg(row.get_text(QStringLiteral("label"))).arg(left).arg(MarketParts::money(price))};
    if (row.get_text(QStringLiteral("side")) == QLatin1String("sell")) {
        const bool hull = row.get_text(QStringLiteral("type")).startsWith(QLatin1String("hull:"));
        rows.append(QStringLiteral("%1 come%2 back to your %3.")
                        .arg(left)
                        .arg(left == 1 ? QStringLiteral("s") : QString(), hull ? QStringLiteral("hangar") : QStringLiteral("stash")));
    } else {
        // Any side other than sell lands here. The refund is the open part at its price: 3 left at
        // 250 give 750.
        rows.append(QStringLiteral("%1 Scrip of escrow comes back to your wallet.").arg(MarketParts::money(left * price)));
    }
    return rows;
}

QString MarketOrders::closed_end(const Dict& view, const QString& order_id)
{
    const Var& closed = view.value(QStringLiteral("closed"));
    if (closed.is_array() && !order_id.isEmpty()) {
        for (const Var& v : closed.array()) {
            if (!v.is_dict() || v.get_text(QStringLiteral("id")) != order_id) continue;
            const QString end = v.get_text(QStringLiteral("end"));
            if (end == QLatin1String("filled")) return QStringLiteral("filled");
            if (end == QLatin1String("expired")) return QStringLiteral("expired");
            if (end == QLatin1String("canceled")) return QStringLiteral("was canceled");
            // The matching order has some other end word, so the search stops and the vague answer
            // below is used.
            break;
        }
    }
    return QStringLiteral("filled or expired");
}

QString MarketOrders::gone_line(const QString& label, const QString& end)
{
    return QStringLiteral("%1: this order %2 while the review was open. Nothing is left to cancel.").arg(label, end);
}

QString MarketOrders::gone_notice(const QString& label, const QString& end)
{
    return QStringLiteral("Your %1 order has left My orders: it %2.").arg(label, end);
}

Dict MarketOrders::cancel_op(const QString& order_id, const QString& type)
{
    return Dict{{"op", "market_cancel"}, {"order", order_id}, {"type", type}};
}

Array MarketOrders::sorted(const Array& rows, const QString& sort_key)
{
    const QString column = sort_key.section(QLatin1Char(':'), 0, 0);
    if (!SORT_COLUMNS.contains(column)) return rows;
    // A key without a direction, such as "price", sorts ascending; chip_text() shows it as asc
    // too.
    const bool asc = sort_key.section(QLatin1Char(':'), 1, 1) != QLatin1String("desc");
    // Sorting works on a copy, so the elements moved out below leave the caller's rows intact.
    std::vector<Var> list(rows.begin(), rows.end());
    auto less = [&column](const Var& a, const Var& b) {
        if (column == QLatin1String("item"))
            return a.get_text(QStringLiteral("label")).compare(b.get_text(QStringLiteral("label"))) < 0;
        const QString f = column == QLatin1String("price") ? QStringLiteral("price") : QStringLiteral("expires_in");
        return a.get_int(f) < b.get_int(f);
    };
    // Descending swaps the arguments instead of reversing the list, so rows with equal values keep
    // the reply's order in both directions.
    if (asc) std::stable_sort(list.begin(), list.end(), less);
    else std::stable_sort(list.begin(), list.end(), [&less](const Var& a, const Var& b) { return less(b, a); });
    Array out;
    out.reserve(qsizetype(list.size()));
    for (Var& v : list) out.append(std::move(v));
    return out;
}

QString MarketOrders::next_sort(const QString& sort_key, const QString& column)
{
    // From "price:asc" a press on price gives "price:desc" and the next one "price:asc"; a press
    // on another column starts ascending.
    return sort_key == column + QStringLiteral(":asc") ? column + QStringLiteral(":desc") : column + QStringLiteral(":asc");
}

QString MarketOrders::chip_text(const QString& name, const QString& column, const QString& sort_key, bool phone)
{
    if (sort_key.section(QLatin1Char(':'), 0, 0) != column) return name;
    const QString dir = sort_key.section(QLatin1Char(':'), 1, 1) == QLatin1String("desc") ? QStringLiteral("desc") : QStringLiteral("asc");
    return name + (phone ? QStringLiteral(" ") : QStringLiteral(" · ")) + dir;
}

Dict MarketOrders::find(const Array& mine, const QString& id)
{
    for (const Var& v : mine)
        if (v.is_dict() && v.get_text(QStringLiteral("id")) == id) return v.to_dict();
    return Dict();
}
