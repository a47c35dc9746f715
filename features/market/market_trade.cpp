/*
 * Works out what a trade on one market book would cost or bring in, and words the buttons, notes,
 * review rows and request ops that go with it. Everything is static and computed from its
 * arguments, so no call depends on an earlier one, but a form has to pass the same book, quantity
 * and pick to each step or its figures will disagree. Buying runs through one price-sorted list of
 * asks, which both the total and the legs text walk. Selling is computed once into a Sell, which
 * the title and rows then read. The op builders only return a Dict; nothing is sent from here.
 */
#include "market/market_trade.h"

#include "art/market_parts.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString money(qint64 v) { return MarketParts::money(v); }

// The asks a purchase takes from: the picked order alone, else every sell but the pilot's
// own and the broker for the whole quantity; sorted by price, lowest first.
QList<MarketTrade::Leg> asks(const Dict& book, qint64 units, const QString& pick)
{
    QList<MarketTrade::Leg> out;
    for (const Var& v : book.get_array(QStringLiteral("sells"))) {
        // The pilot's own orders are left out even when one of them is the pick, so picking one
        // yields no asks at all.
        if (!v.is_dict() || v.get_bool(QStringLiteral("mine"))) continue;
        if (!pick.isEmpty() && v.get_text(QStringLiteral("id")) != pick) continue;
        out.append({v.get_int(QStringLiteral("left")), v.get_int(QStringLiteral("price")), QString()});
    }
    const Dict broker = book.get_dict(QStringLiteral("broker"));
    // The broker counts as having as many units as were asked for, so with no pick a broker that
    // sells can always complete the quantity. The contains check keeps a broker without a sell
    // price out of the list. A pick shuts the broker out, since the purchase is then tied to that
    // one order.
    if (pick.isEmpty() && broker.contains(QStringLiteral("sell")))
        out.append({units, broker.get_int(QStringLiteral("sell")), QStringLiteral("Broker")});
    // The stable sort keeps book order among equal prices, and the broker, appended last, comes
    // after players who ask the same.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.price < b.price; });
    return out;
}

}  // namespace

// Unlike the asks list, this lookup does not skip the pilot's own rows, so a found row does not
// mean that units can be bought from it.
Dict MarketTrade::picked_row(const Dict& book, const QString& pick)
{
    if (pick.isEmpty()) return Dict();
    for (const Var& v : book.get_array(QStringLiteral("sells")))
        if (v.is_dict() && v.get_text(QStringLiteral("id")) == pick) return v.to_dict();
    return Dict();
}

// Walks the asks from the cheapest up until the quantity is met or they run out. With 2 units at
// 10 and the broker at 12, 5 units cost 2 × 10 + 3 × 12 = 56. No asks gives the default Fill with
// cost -1, which callers tell apart from a real cost of 0.
MarketTrade::Fill MarketTrade::cost(const Dict& book, qint64 units, const QString& pick)
{
    const QList<Leg> all = asks(book, units, pick);
    if (all.isEmpty()) return {};
    Fill f{0, 0};
    qint64 want = std::max<qint64>(0, units);
    for (const Leg& a : all) {
        if (want <= 0) break;
        // A negative amount left counts as zero; otherwise it would lower the cost and raise the
        // units still wanted.
        const qint64 take = std::min(want, std::max<qint64>(0, a.units));
        f.cost += take * a.price;
        want -= take;
    }
    // What was asked for minus what is still wanted: 5 asked with 2 unfilled covers 3.
    f.units = std::max<qint64>(0, units) - want;
    return f;
}

// The same walk as cost(), keeping each part instead of the sum. A change to how one takes units
// belongs in both, or the legs shown will not add up to the total.
QList<MarketTrade::Leg> MarketTrade::legs(const Dict& book, qint64 units, const QString& pick)
{
    QList<Leg> out;
    qint64 want = units;
    for (const Leg& a : asks(book, units, pick)) {
        if (want <= 0) break;
        const qint64 take = std::min(want, std::max<qint64>(0, a.units));
        // Orders with nothing left are dropped here, so they use up none of the few legs shown and
        // are not counted as more orders.
        if (take >= 1) out.append({take, a.price, a.label});
        want -= take;
    }
    return out;
}

QString MarketTrade::legs_line(const Dict& book, qint64 units, const QString& pick)
{
    const QList<Leg> all = legs(book, units, pick);
    if (all.isEmpty()) return QString();
    QStringList shown;
    for (int i = 0; i < all.size() && i < LEGS_SHOWN; ++i) {
        const Leg& l = all[i];
        shown << QStringLiteral("%1 × %2%3").arg(l.units).arg(money(l.price),
                                                  l.label.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(l.label));
    }
    QString tail;
    // Zero or negative when every leg fits. Five legs show three and then " + 2 more orders".
    const qsizetype more = all.size() - LEGS_SHOWN;
    if (more > 0) tail = QStringLiteral(" + %1 more order%2").arg(more).arg(more > 1 ? QStringLiteral("s") : QString());
    return QStringLiteral("%1: %2%3.").arg(pick.isEmpty() ? QStringLiteral("Cheapest first") : QStringLiteral("From the picked order only"),
                                           shown.join(QStringLiteral(" + ")), tail);
}

// Label and value pairs go in as two-element arrays, full-width sentences as plain strings. The
// cost comes from the caller while the legs are worked out again from the book, so it must belong
// to the same units and pick.
Array MarketTrade::buy_rows(const Dict& book, qint64 units, qint64 cost, qint64 wallet, const QString& pick)
{
    Array rows;
    rows.append(Var(Array{QStringLiteral("Quantity"), QString::number(units)}));
    rows.append(Var(Array{QStringLiteral("Estimated total"), cost < 0 ? QStringLiteral("—") : money(cost) + QStringLiteral(" Scrip")}));
    rows.append(Var(Array{QStringLiteral("Wallet"), money(wallet) + QStringLiteral(" Scrip")}));
    const QString line = legs_line(book, units, pick);
    if (!line.isEmpty()) rows.append(line);
    if (cost > wallet) rows.append(QStringLiteral("Short by %1 Scrip.").arg(money(cost - wallet)));
    rows.append(CAVEAT);
    return rows;
}

QString MarketTrade::buy_title(qint64 units, const QString& label) { return QStringLiteral("Buy %1 %2?").arg(units).arg(label); }

// The quantity is raised to at least 1. The op carries no price or total, so the figures in the
// review remain an estimate.
Dict MarketTrade::buy_op(const Dict& book, const QString& pick, qint64 units)
{
    return Dict{{"op", "market_buy"}, {"type", book.get_text(QStringLiteral("type"))}, {"order", pick}, {"qty", std::max<qint64>(1, units)}};
}

MarketTrade::Buy MarketTrade::buy(const BuyIn& in)
{
    Buy b;
    const Dict& book = in.book;
    const bool owned = book.get_bool(QStringLiteral("owned"));
    const Dict row = picked_row(book, in.pick);
    // A pick that has left the book is treated as no pick, and the figures fall back to the
    // cheapest sellers.
    const QString pick = row.empty() ? QString() : in.pick;
    b.chosen = !pick.isEmpty() ? row.get_int(QStringLiteral("price")) : in.figures.ask;
    const qint64 qty = std::clamp<qint64>(in.qty, 1, QTY_MAX);
    // Texts use the units the book can cover, not the quantity typed: 5 wanted with 3 on offer
    // reads "Buy 3".
    b.fill = cost(book, qty, pick);
    const qint64 units = b.fill.units;
    b.text = pick.isEmpty() ? QStringLiteral("Buy %1").arg(units) : QStringLiteral("Buy %1 from the pick").arg(units);
    b.cover = QStringLiteral("You have %1 Scrip and %2 cost %3.").arg(money(in.wallet)).arg(units).arg(money(std::max<qint64>(0, b.fill.cost)));
    b.total = b.fill.cost < 0 ? QStringLiteral("—") : money(b.fill.cost);
    b.legs_line = legs_line(book, qty, pick);

    const bool hull = kind_of(book.get_text(QStringLiteral("type"))) == QLatin1String("hull");
    if (owned && pick.isEmpty()) {
        b.effect = OWNED_TIP;
    } else if (b.chosen < 0) {
        b.effect = QStringLiteral("nobody is selling yet; place a buy order below.");
    } else if (b.chosen > in.wallet) {
        b.effect = QStringLiteral("you have %1 Scrip and the first unit costs %2.").arg(money(in.wallet), money(b.chosen));
    } else {
        const QString last = hull ? QStringLiteral("A bought hull goes bare to your spare bay (Fleets), up to %1 ships and spare hulls.").arg(in.store_limit)
                                  : QStringLiteral("Bought goods go to your stash.");
        b.effect = QStringLiteral("buys the quantity %1 at their prices; no order fee, and no tax on a trade with the broker; a player seller pays the %2 tax. %3")
                       .arg(pick.isEmpty() ? QStringLiteral("from the cheapest sellers") : QStringLiteral("from the picked order"),
                            tax_percent(in.tax), last);
    }
    // Only the first unit has to be affordable; a total above the wallet sets the warning but
    // leaves the button on. With 100 in the wallet and two units at 60, the button is on and the
    // warning reads "Short by 20 Scrip". The units check turns it off when the pick is the pilot's
    // own order, which has a price but covers nothing. Owning the blueprint blocks a purchase only
    // without a pick.
    b.on = b.chosen >= 0 && b.chosen <= in.wallet && !(owned && pick.isEmpty()) && units >= 1;
    if (owned && pick.isEmpty()) b.warning = MarketBook::OWNED_WARN;
    else if (b.fill.cost > in.wallet) b.warning = QStringLiteral("Short by %1 Scrip").arg(money(b.fill.cost - in.wallet));
    else if (units < qty) {
        // With VIEW_ASKS rows or more the book may hold further orders beyond these, so the text
        // says "in view". A picked order's amount is known, so it says "for sale".
        const bool few = book.get_array(QStringLiteral("sells")).size() < VIEW_ASKS || !pick.isEmpty();
        b.warning = (few ? QStringLiteral("Only %1 for sale") : QStringLiteral("Only %1 in view")).arg(units);
    }
    // Comes last so that a waiting request overrides the button and tooltip decided above; the
    // warning and figures stay.
    if (in.pending) {
        b.on = false;
        b.effect = WAITING;
    }
    return b;
}

// Rounds to a whole percent for display only: 0.024 reads "2%", while tax_amount() works with the
// unrounded rate.
QString MarketTrade::tax_percent(double tax) { return QString::number(std::llround(tax * 100.0)) + QLatin1Char('%'); }

// The product goes through double, which is exact for whole numbers up to about 9 × 10^15;
// PRICE_MAX times QTY_MAX is about 10^15. For example, 50 at 0.05 is 2.5 and gives 3.
qint64 MarketTrade::tax_amount(qint64 gross, double tax) { return std::llround(double(gross) * tax); }

// At price 100, 3 units, a fee of 10 and a tax of 0.05: gross 300, tax 15, net 285, life 275. The
// gross uses the asked price even when a buyer bids more.
MarketTrade::Sell MarketTrade::sell(qint64 price, qint64 units, qint64 bid, qint64 fee, double tax)
{
    Sell s;
    s.gross = price * std::max<qint64>(1, units);
    s.tax = tax_amount(s.gross, tax);
    s.net = s.gross - s.tax;
    s.life = s.net - fee;
    // A bid of zero or below means no buyer, so it cannot cross even a price of 0.
    s.crosses = bid > 0 && bid >= price;
    s.button = s.crosses ? QStringLiteral("Sell or list") : QStringLiteral("List for sale");
    if (s.crosses) {
        s.phone_note = QStringLiteral("To the top buyer at %1 if it meets their order, else it lists · fee %2").arg(money(bid), money(fee));
        s.desktop_lines = {QStringLiteral("Sells to the top buyer at %1 if it meets their order; otherwise it lists.").arg(money(bid)),
                           QStringLiteral("Listing fee if it lists: %1.").arg(money(fee))};
    } else {
        s.phone_note = QStringLiteral("Fee %1 now · tax %2 · you get %3").arg(money(fee), money(s.tax), money(s.net));
        // The sign is written separately and money() gets the absolute value, because the fee can
        // exceed the net: 1 unit at 10 with tax 1 and fee 10 shows −1.
        s.desktop_lines = {QStringLiteral("Now: listing fee %1 leaves your wallet.").arg(money(fee)),
                           QStringLiteral("When it sells: tax %1 (%2) is taken; you get %3.").arg(money(s.tax), tax_percent(tax), money(s.net)),
                           QStringLiteral("Over the order's life: %1%2.")
                               .arg(s.life >= 0 ? QStringLiteral("+") : QStringLiteral("−"), money(s.life >= 0 ? s.life : -s.life))};
    }
    return s;
}

QString MarketTrade::sell_title(const Sell& s, qint64 units, const QString& name, qint64 price)
{
    if (s.crosses) return QStringLiteral("Sell or list %1 %2 at %3?").arg(units).arg(name, money(price));
    return QStringLiteral("List %1 %2 for sale?").arg(units).arg(name);
}

// When the price crosses, the sale may go to the buyer or end up listed, so the rows give the rate
// and the possible fee instead of a fixed tax and net.
Array MarketTrade::sell_rows(const Sell& s, qint64 price, qint64 bid, qint64 fee, double tax)
{
    const QString scrip = QStringLiteral(" Scrip");
    if (s.crosses)
        return Array{Var(Array{QStringLiteral("Price each"), money(price) + scrip}),
                     Var(Array{QStringLiteral("Highest buyer"), money(bid) + scrip}),
                     Var(Array{QStringLiteral("Listing fee if any lists"), money(fee) + scrip}),
                     Var(Array{QStringLiteral("Tax on a sale to a player"), tax_percent(tax)}),
                     QStringLiteral("Sells to the top buyer if the item meets their order; otherwise, or for what they do not take, it lists as a sell order for the listing fee. A sale to the broker is not taxed.")};
    return Array{Var(Array{QStringLiteral("Price each"), money(price) + scrip}),
                 Var(Array{QStringLiteral("Listing fee now"), money(fee) + scrip}),
                 Var(Array{QStringLiteral("Tax when it sells"), QStringLiteral("%1 Scrip (%2)").arg(money(s.tax), tax_percent(tax))}),
                 Var(Array{QStringLiteral("You get when it sells"), money(s.net) + scrip})};
}

// The order of the checks matters: hulls have their own wording in both cases, and the module text
// must come before the general one for an empty stash.
QString MarketTrade::sell_effect(const QString& kind, bool nothing, qint64 fee, double tax)
{
    if (kind == QLatin1String("hull") && nothing)
        return QStringLiteral("you have no spare hull of this kind to sell. Strip a stowed ship (only the free starter gun may stay), empty its hold and end its insurance to sell it as a bare hull; a Haven-issued hull never sells.");
    if (kind == QLatin1String("hull"))
        return QStringLiteral("lists spare hulls as a sell order, docked at Haven only, for an order fee of %1 Scrip now and %2 tax when one sells. A stowed ship sells as a bare hull once it is stripped, empty, uninsured and repaired; a Haven-issued hull never sells.")
            .arg(money(fee), tax_percent(tax));
    if (kind == QLatin1String("mod") && nothing) return QStringLiteral("you have no module of this size in the stash to sell.");
    if (nothing) return QStringLiteral("you have none of this in the stash to sell.");
    return QStringLiteral("sells at once to a crossing buyer, or rests as a sell order for an order fee of %1 Scrip now and %2 tax when it sells; a sale to a standing buyer is taxed too, a sale to the broker is not.")
        .arg(money(fee), tax_percent(tax));
}

QString MarketTrade::top_buyer_effect(qint64 bid, qint64 fee)
{
    if (bid <= 0) return QStringLiteral("nobody is buying this yet, so there is no price to match.");
    return QStringLiteral("sets the price to the highest buyer's, %1 Scrip: it sells to them if the item meets their order, otherwise it lists for the %2 Scrip listing fee.")
        .arg(money(bid), money(fee));
}

// Starts at the lowest ask, then the highest bid, then 1000 when the book has neither.
qint64 MarketTrade::sell_price_start(const MarketBook::Figures& f) { return f.ask > 0 ? f.ask : f.bid > 0 ? f.bid : 1000; }

// Matches the highest bid, else goes one under the ask: an ask of 500 gives 499. The floor of 1
// also covers a book with no ask.
qint64 MarketTrade::bid_price_start(const MarketBook::Figures& f) { return f.bid > 0 ? f.bid : std::max<qint64>(1, f.ask - 1); }

Dict MarketTrade::sell_op(const QString& type, qint64 price, qint64 qty, const QString& item)
{
    Dict op{{"op", "market_sell"}, {"type", type}, {"price", price}};
    if (qty > 0) op.insert(QStringLiteral("qty"), qty);
    // Tests for null, not empty: a default QString() leaves the key out, while an empty but
    // non-null string is still sent.
    if (!item.isNull()) op.insert(QStringLiteral("item"), item);
    return op;
}

QString MarketTrade::bid_note(qint64 escrow, qint64 fee) { return QStringLiteral("Escrow %1 · fee %2 if it rests").arg(money(escrow), money(fee)); }

QString MarketTrade::bid_effect(qint64 fee, double tax)
{
    return QStringLiteral("escrows price times quantity and rests for an order fee of %1 Scrip; a crossing seller fills it at their price and pays the %2 tax.")
        .arg(money(fee), tax_percent(tax));
}

Array MarketTrade::bid_rows(const QString& kind, qint64 price, qint64 qty, qint64 min_q, qint64 fee, double tax)
{
    // Only materials are bid for in quantity. The escrow row must use the same rule as the
    // quantity in bid_op(), or the review would show a different sum from the order placed.
    const qint64 units = kind == QLatin1String("mat") ? qty : 1;
    Array rows{Var(Array{QStringLiteral("Price each"), money(price) + QStringLiteral(" Scrip")})};
    if (kind == QLatin1String("mat")) rows.append(Var(Array{QStringLiteral("Quantity"), QString::number(qty)}));
    else if (kind == QLatin1String("mod")) rows.append(Var(Array{QStringLiteral("Min quality"), QString::number(min_q)}));
    rows.append(Var(Array{QStringLiteral("Escrow now"), money(price * units) + QStringLiteral(" Scrip")}));
    rows.append(Var(Array{QStringLiteral("Order fee if it rests"), money(fee) + QStringLiteral(" Scrip")}));
    rows.append(QStringLiteral("Sellers fill it and pay the %1 tax; Cancel in My orders returns the escrow left.").arg(tax_percent(tax)));
    return rows;
}

// Form values that do not apply to the kind are replaced: the quantity becomes 1 for anything but
// "mat", and the minimum quality 0 for anything but "mod".
Dict MarketTrade::bid_op(const QString& type, const QString& kind, qint64 price, qint64 qty, qint64 min_q)
{
    return Dict{{"op", "market_bid"},
                {"type", type},
                {"price", price},
                {"qty", kind == QLatin1String("mat") ? qty : qint64(1)},
                {"min_quality", kind == QLatin1String("mod") ? min_q : qint64(0)}};
}
