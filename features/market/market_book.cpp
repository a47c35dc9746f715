/*
 * Computes what a Market order book shows for one item. figures() condenses orders, broker prices
 * and history into best prices and ranges, which the tip methods put into words. For the lists,
 * sorted() orders the player rows and with_broker() then slots in the broker's standing price,
 * relying on that order. Rows of the player's own and, among sellers, items the player already
 * owns are left out of the best prices, in figures() and best_index() alike. All methods work from
 * their arguments and keep no state.
 */
#include "market/market_book.h"

#include "art/item_tip.h"
#include "art/market_parts.h"
#include "art/module_lines.h"
#include "kit/kit.h"
#include "market/market_keys.h"

#include <QDate>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_PRICE = QStringLiteral("price");
const QString K_LEFT = QStringLiteral("left");
const QString K_MINE = QStringLiteral("mine");
const QString K_OWNED = QStringLiteral("owned");
const QString K_BROKER = QStringLiteral("broker");

bool own(const Dict& row) { return row.get_bool(K_MINE); }

}  // namespace

// A negative ask, bid, low or high stands for none seen yet, which is why each comparison first
// tests for below zero. The best prices are settled first, broker included, and the quantities at
// those prices are summed afterwards.
MarketBook::Figures MarketBook::figures(const Dict& book)
{
    Figures f;
    const bool owned_book = book.get_bool(K_OWNED);
    for (const Var& v : book.get_array(QStringLiteral("sells"))) {
        const Dict r = v.to_dict();
        // The player's own listings and items already owned cannot be bought, so they do not set
        // the lowest price.
        if (own(r) || r.get_bool(K_OWNED)) continue;
        const qint64 p = r.get_int(K_PRICE);
        if (f.ask < 0 || p < f.ask) f.ask = p;
    }
    for (const Var& v : book.get_array(QStringLiteral("buys"))) {
        const Dict r = v.to_dict();
        if (own(r)) continue;
        const qint64 p = r.get_int(K_PRICE);
        if (f.bid < 0 || p > f.bid) f.bid = p;
    }
    const Dict broker = book.get_dict(K_BROKER);
    // The broker's selling price is ignored when the book's item is already owned; its buying
    // price still counts.
    if (broker.contains(QStringLiteral("sell")) && !owned_book) {
        const qint64 p = broker.get_int(QStringLiteral("sell"));
        // Strictly lower, so on a tie the player orders keep the figure and their quantity is
        // shown. Against a lowest order of 40, a broker at 40 changes nothing, while one at 39
        // takes over.
        if (f.ask < 0 || p < f.ask) {
            f.ask = p;
            f.broker_ask = true;
        }
    }
    if (broker.contains(QStringLiteral("buy"))) {
        const qint64 p = broker.get_int(QStringLiteral("buy"));
        if (p > f.bid) {
            f.bid = p;
            f.broker_bid = true;
        }
    }
    // A second pass, because the best price is known only after the first. Orders of 5 and 7 units
    // both at the lowest price give 12. A broker price has no quantity, so the sum is skipped.
    if (!f.broker_ask && f.ask >= 0)
        for (const Var& v : book.get_array(QStringLiteral("sells"))) {
            const Dict r = v.to_dict();
            if (!own(r) && !r.get_bool(K_OWNED) && r.get_int(K_PRICE) == f.ask) f.ask_qty += r.get_int(K_LEFT);
        }
    if (!f.broker_bid && f.bid >= 0)
        for (const Var& v : book.get_array(QStringLiteral("buys"))) {
            const Dict r = v.to_dict();
            if (!own(r) && r.get_int(K_PRICE) == f.bid) f.bid_qty += r.get_int(K_LEFT);
        }
    const Array history = book.get_array(QStringLiteral("history"));
    for (const Var& v : history) {
        const Dict d = v.to_dict();
        // The price is read as a fraction and cut to a whole number: 12.9 becomes 12.
        const qint64 lo = qint64(d.get_float(QStringLiteral("low")));
        const qint64 hi = qint64(d.get_float(QStringLiteral("high")));
        if (f.lo < 0 || lo < f.lo) f.lo = lo;
        if (f.hi < 0 || hi > f.hi) f.hi = hi;
    }
    f.span = span_days(history);
    return f;
}

// Counts calendar days from first to last entry, both included, so gaps count too: entries on the
// 1st and the 7th of a month span 7 days even if there are just two of them. No history gives 0,
// which history_tail() takes as nothing to say.
int MarketBook::span_days(const Array& history)
{
    if (history.isEmpty()) return 0;
    // The first ten characters hold the date of an ISO timestamp; a time after it would make the
    // parse fail.
    const QDate first = QDate::fromString(history.first().get_text(QStringLiteral("day")).left(10), Qt::ISODate);
    const QDate last = QDate::fromString(history.last().get_text(QStringLiteral("day")).left(10), Qt::ISODate);
    // Without readable dates, the number of entries stands in for the days.
    if (!first.isValid() || !last.isValid()) return int(history.size());
    return int(qAbs(first.daysTo(last))) + 1;
}

// "price:asc" gives "price". A key without a colon or with an unknown column gives an empty
// string, which the callers take as no sort chosen.
QString MarketBook::key_column(const QString& sort_key)
{
    const QString col = sort_key.section(u':', 0, 0);
    return BOOK_COLUMNS.contains(col) && sort_key.contains(u':') ? col : QString();
}

// Any direction other than "asc" reads as descending.
bool MarketBook::key_ascending(const QString& sort_key) { return sort_key.section(u':', 1) == QLatin1String("asc"); }

// Repeated presses on one column alternate between ascending and descending; a new column starts
// ascending.
QString MarketBook::next_sort_key(const QString& sort_key, const QString& column)
{
    if (sort_key == column + QStringLiteral(":asc")) return column + QStringLiteral(":desc");
    return column + QStringLiteral(":asc");
}

Array MarketBook::sorted(const Array& rows, bool sells, const QString& sort_key, bool dur_shown)
{
    QString col = key_column(sort_key);
    // Durability sorting applies just to sellers with that column on show. Elsewhere the key is
    // dropped and the rows come back in the order given.
    if (col == QLatin1String("dur") && !(sells && dur_shown)) col.clear();
    if (col.isEmpty()) return rows;
    const bool asc = key_ascending(sort_key);
    QList<Var> list(rows.begin(), rows.end());
    const auto key = [&](const Var& v) -> Var {
        const Dict r = v.to_dict();
        if (col == QLatin1String("qty")) return Var(r.get_int(K_LEFT));
        if (col == QLatin1String("price")) return Var(r.get_int(K_PRICE));
        // A sell order states its quality, a buy order the lowest quality it accepts.
        if (col == QLatin1String("quality")) return Var(r.get_int(sells ? QStringLiteral("quality") : QStringLiteral("min_quality")));
        if (col == QLatin1String("dur")) return Var(r.get_int(QStringLiteral("durability")));
        return Var(where_of(r));
    };
    // Stable, so rows with equal keys keep their incoming order.
    std::stable_sort(list.begin(), list.end(), [&](const Var& a, const Var& b) {
        const Var ka = key(a), kb = key(b);
        const bool less = ka.is_text() ? ka.text() < kb.text() : ka.to_int() < kb.to_int();
        const bool more = ka.is_text() ? kb.text() < ka.text() : kb.to_int() < ka.to_int();
        // Descending uses the reversed comparison rather than a reversed list, which keeps ties in
        // their incoming order there too.
        return asc ? less : more;
    });
    return Array(list);
}

// Expects rows already in the order that sort_key describes; it finds one place and does not sort.
Array MarketBook::with_broker(const Array& rows, bool sells, qint64 broker_price, const QString& sort_key)
{
    Array out = rows;
    const Var entry(Dict{{"broker", true}, {"price", broker_price}, {"left", 0}});
    const QString col = key_column(sort_key);
    // Sorted by anything but price, the broker row has no value to compare, so it goes last.
    if (!col.isEmpty() && col != QLatin1String("price")) {
        out.append(entry);
        return out;
    }
    // Ascending on Sellers and descending on Buyers without a sort key; a price key's own direction.
    const bool asc = col.isEmpty() ? sells : key_ascending(sort_key);
    qsizetype at = out.size();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qint64 p = out.at(i).get_int(K_PRICE);
        // Stops at the first strictly worse price, which puts the broker behind player orders at
        // the same price. Ascending 10, 12, 15 with a broker at 12 gives index 2. If no price is
        // worse, the row goes to the end.
        if (asc ? p > broker_price : p < broker_price) {
            at = i;
            break;
        }
    }
    out.insert(at, entry);
    return out;
}

bool MarketBook::owned_row(const Dict& row, bool sells, bool book_owned)
{
    if (!sells) return false;
    // The broker's row is built without an owned flag, so the flag of the whole book decides.
    if (row.get_bool(K_BROKER)) return book_owned;
    return row.get_bool(K_OWNED);
}

bool MarketBook::pickable(const Dict& row, bool sells, bool book_owned)
{
    // A single order can be picked just among other players' sell orders for something not yet
    // owned; the broker's row is excluded.
    return sells && !row.get_bool(K_BROKER) && !own(row) && !owned_row(row, sells, book_owned);
}

int MarketBook::best_index(const Array& rows, bool sells, bool book_owned)
{
    qint64 best = -1;
    bool found = false;
    for (const Var& v : rows) {
        const Dict r = v.to_dict();
        if (own(r) || owned_row(r, sells, book_owned)) continue;
        const qint64 p = r.get_int(K_PRICE);
        // found, not a special price, marks the first candidate, so a price of any value can be
        // the best.
        if (!found || (sells ? p < best : p > best)) best = p;
        found = true;
    }
    if (!found) return -1;
    // Returns the first row at the best price, so on a tie the upper one is marked. The broker's
    // row takes part like any other.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Dict r = rows.at(i).to_dict();
        if (!own(r) && !owned_row(r, sells, book_owned) && r.get_int(K_PRICE) == best) return int(i);
    }
    return -1;
}

QString MarketBook::where_of(const Dict& row)
{
    // The fallback also feeds sorting and many_places(), so orders without a place sort under
    // "Anywhere" and count as one place of their own.
    const QString w = row.get_text(QStringLiteral("where"));
    return w.isEmpty() ? QStringLiteral("Anywhere") : w;
}

bool MarketBook::many_places(const Dict& book)
{
    QStringList seen;
    // Places are gathered over both sides together: all sellers in one place and one buyer in
    // another already makes two.
    for (const char* side : {"sells", "buys"})
        for (const Var& v : book.get_array(QString::fromLatin1(side))) {
            const QString w = where_of(v.to_dict());
            if (!seen.contains(w)) seen << w;
        }
    return seen.size() > 1;
}

bool MarketBook::any_durability(const Dict& book)
{
    for (const Var& v : book.get_array(QStringLiteral("sells")))
        if (v.to_dict().contains(QStringLiteral("durability"))) return true;
    return false;
}

QString MarketBook::time_left(qint64 seconds)
{
    // Rounds down to the largest whole unit: 90000 seconds reads "1 d" and 7199 reads "1 h".
    // Anything under two minutes, even zero or less, reads "1 min".
    if (seconds >= 86400) return QStringLiteral("%1 d").arg(seconds / 86400);
    if (seconds >= 3600) return QStringLiteral("%1 h").arg(seconds / 3600);
    return QStringLiteral("%1 min").arg(qMax<qint64>(1, seconds / 60));
}

QString MarketBook::module_bits(const Dict& row)
{
    QString out;
    // Each part opens with a comma because row_tip() puts the result straight after the quality
    // number; a row with neither field adds nothing.
    if (row.contains(QStringLiteral("durability")))
        out += QStringLiteral(", durability %1").arg(row.get_int(QStringLiteral("durability")));
    if (row.contains(QStringLiteral("class_id"))) {
        // Held to 0 to 5 before it indexes the two name lists, so a class_id of 9 reads as 5
        // instead of running past the end.
        const int c = int(qBound<qint64>(qint64(0), row.get_int(QStringLiteral("class_id")), qint64(5)));
        out += QStringLiteral(", %1 (fits a %2 or larger)").arg(ItemTip::SIZE_NAMES.at(c), MarketKeys::HULL_CLASSES.at(c));
    }
    return out;
}

QString MarketBook::tally(const Array& rows, bool sells, bool phone, bool has_broker)
{
    // On a phone with a broker price, an empty list gets a sentence about players instead of "0
    // listed", which could read as nothing for sale.
    if (phone && has_broker && rows.isEmpty()) return sells ? QStringLiteral("No player offers") : QStringLiteral("No player bids");
    qint64 n = 0;
    for (const Var& v : rows) n += v.get_int(K_LEFT);
    return QStringLiteral("%1 %2").arg(n).arg(sells ? QStringLiteral("listed") : QStringLiteral("wanted"));
}

QString MarketBook::row_tip(const Dict& row, bool sells, bool book_owned)
{
    QString ending;
    // Own orders are tested first, so a row that is both own and owned is called the player's. Buy
    // orders of others get no ending.
    if (own(row))
        ending = QStringLiteral(" This one is yours.");
    else if (owned_row(row, sells, book_owned))
        ending = QStringLiteral(" %1; a pilot keeps one of each.").arg(OWNED_WARN);
    else if (sells)
        ending = QStringLiteral(" Click to buy from this order only; click it again to go back to cheapest first.");
    // The place name goes in with the last arg() call, which fills its markers in one pass, so a
    // percent sign with a digit in that text is not taken for another marker.
    const QString sentence =
        QStringLiteral("%1 at %2 Scrip each, %3 %4%5, listed %6, expires in %7.%8")
            .arg(row.get_int(K_LEFT))
            .arg(MarketParts::money(row.get_int(K_PRICE)), sells ? QStringLiteral("quality") : QStringLiteral("minimum quality"))
            .arg(row.get_int(sells ? QStringLiteral("quality") : QStringLiteral("min_quality")))
            .arg(module_bits(row), where_of(row), time_left(row.get_int(QStringLiteral("expires_in"))), ending);
    QString tip = Kit::tip(sells ? QStringLiteral("Sell order") : QStringLiteral("Buy order"), sentence);
    if (ModuleLines::carries_lines(Var(row))) tip += QStringLiteral("\nLines: ") + ModuleLines::lines_summary(Var(row));
    return tip;
}

QString MarketBook::broker_tip(const Dict& broker)
{
    // Presence of the key decides, not the amount, so a price of zero still counts as an offer.
    const bool sells = broker.contains(QStringLiteral("sell"));
    const bool buys = broker.contains(QStringLiteral("buy"));
    const QString s = MarketParts::money(broker.get_int(QStringLiteral("sell")));
    const QString b = MarketParts::money(broker.get_int(QStringLiteral("buy")));
    QString sentence;
    if (sells && !buys)
        sentence = QStringLiteral("a standing price: it sells at %1 Scrip, without tax, and never runs out or expires. It does not buy these.").arg(s);
    else if (sells)
        sentence = QStringLiteral("a standing price: it buys at %1 and sells at %2 Scrip, without tax, and never runs out or expires.").arg(b, s);
    else
        sentence = QStringLiteral("a standing price: it buys at %1 Scrip, without tax. It never sells.").arg(b);
    return Kit::tip(QStringLiteral("Broker"), sentence);
}

QString MarketBook::history_tail(const Figures& f)
{
    // Otherwise the text starts with a space, ready to follow another sentence.
    if (f.span <= 0) return {};
    return QStringLiteral(" Over the %1 days shown: low %2, high %3.").arg(f.span).arg(MarketParts::money(f.lo), MarketParts::money(f.hi));
}

QString MarketBook::ask_tip(const Figures& f, bool with_history)
{
    QString s;
    if (f.ask < 0) s = QStringLiteral("nobody else is selling yet.");
    else if (f.broker_ask) s = QStringLiteral("the broker sells at this price without limit.");
    else s = QStringLiteral("%1 at this price; your own listings are left out.").arg(f.ask_qty);
    return Kit::tip(QStringLiteral("Lowest seller, not yours"), s + (with_history ? history_tail(f) : QString()));
}

QString MarketBook::bid_tip(const Figures& f, bool with_history)
{
    QString s;
    if (f.bid < 0) s = QStringLiteral("nobody is buying yet.");
    else if (f.broker_bid) s = QStringLiteral("the broker buys at this price without limit.");
    else s = QStringLiteral("%1 wanted at this price.").arg(f.bid_qty);
    return Kit::tip(QStringLiteral("Highest buyer"), s + (with_history ? history_tail(f) : QString()));
}
