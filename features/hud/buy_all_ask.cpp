/*
 * Builds the bills of a buy-all request and tracks the one request in flight. begin stores the
 * source, time, quote flag and bill; take accepts a reply only if matches finds the same flag and
 * bill. Both sides go through normalized_bill, so a reply is recognised by its content. A
 * non-empty source_ marks an ask as pending, even past its wait, until take, refuse, lapse or
 * clear ends it or begin replaces it.
 */
#include "hud/buy_all_ask.h"

#include "engine/json.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>

using engine::Array;
using engine::Dict;
using engine::Var;

Array BuyAllAsk::missing_lines(const Array& lines)
{
    Array out;
    for (const Var& l : lines) {
        if (!l.is_dict()) continue;
        const QString key = l.get_text(QStringLiteral("key"));
        const qint64 need = l.get_int(QStringLiteral("need"));
        const qint64 have = l.get_int(QStringLiteral("have"));
        if (key.isEmpty() || need <= have) continue;
        out.append(Dict{{"key", key}, {"qty", need - have}});
        // Counted after the append, so skipped lines do not use up the limit.
        if (out.size() >= LINES_MAX) break;
    }
    return out;
}

// The hash covers the written text of the items, so a different quantity or a different order
// gives another key.
QString BuyAllAsk::source_key(const QString& base, const Array& items)
{
    const QByteArray text = engine::json::write(Var(items));
    return base + QLatin1Char('|') + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16));
}

bool BuyAllAsk::stale(const QString& open, const QString& base, const QString& key)
{
    // The separator belongs to the comparison: base "a" must not claim a key that starts with
    // "ab|".
    return !open.isEmpty() && open != key && open.startsWith(base + QLatin1Char('|'));
}

// The map sorts by key and adds up lines that meet under one key, so line order and splitting do
// not matter: plate 3 and mat:iron 2 become one pair, mat:iron 5.
Array BuyAllAsk::normalized_bill(const Array& lines, const QString& count_key)
{
    static const QHash<QString, QString> ALIAS{{"plate", "iron"},  {"cell", "lithium"}, {"cable", "copper"},
                                               {"trace", "rare_earths"}, {"junk", "scrap"}, {"breach_coil", "impact_coil"}};
    QMap<QString, qint64> sum;
    for (const Var& l : lines) {
        if (!l.is_dict()) continue;
        QString key = l.get_text(QStringLiteral("key")).trimmed();
        // A key without a colon is taken as a material; the prefix must be there before the alias
        // lookup.
        if (!key.contains(QLatin1Char(':'))) key = QStringLiteral("mat:") + key;
        if (key.startsWith(QLatin1String("mat:"))) {
            const auto it = ALIAS.find(key.mid(4));
            if (it != ALIAS.end()) key = QStringLiteral("mat:") + it.value();
        }
        sum[key] += l.get_int(count_key);
    }
    Array out;
    for (auto it = sum.cbegin(); it != sum.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char(':'));
        // Counting an original as 1 on both sides lets ask and reply match even if their counts
        // differ.
        const bool original = parts.size() >= 5 && parts[0] == QLatin1String("bp") && parts[1] == QLatin1String("original");
        out.append(Var(Array{it.key(), original ? qint64(1) : it.value()}));
    }
    return out;
}

Dict BuyAllAsk::quote_op(const Array& items)
{
    return Dict{{"op", "market_buy_all"}, {"items", items}, {"quote", true}};
}

Dict BuyAllAsk::buy_op(const Dict& quote)
{
    Array items;
    for (const Var& l : quote.get_array(QStringLiteral("lines"))) {
        // The wanted count goes out as qty, which begin reads into the bill; matches later
        // compares it with the reply's want.
        if (l.get_int(QStringLiteral("want")) <= 0) continue;
        items.append(Dict{{"key", l.get_text(QStringLiteral("key"))},
                          {"qty", l.get_int(QStringLiteral("want"))},
                          {"can", l.get_int(QStringLiteral("can"))},
                          {"cost", l.get_int(QStringLiteral("cost"))}});
    }
    return Dict{{"op", "market_buy_all"}, {"items", items}, {"max_total", quote.get_int(QStringLiteral("total"))}};
}

// The limit is exclusive: 7999 ms after the ask it still waits, at 8000 it no longer does.
bool BuyAllAsk::waiting(qint64 now) const { return !source_.isEmpty() && now - at_ < ASK_WAIT_MS; }

bool BuyAllAsk::begin(const QString& source, const Dict& op, qint64 now)
{
    if (waiting(now) || source.isEmpty()) return false;
    // Copied before drop_shown runs, because the caller may pass a reference to the shown source,
    // which that call clears.
    source_ = source;
    at_ = now;
    quote_ = op.get_bool(QStringLiteral("quote"));
    bill_ = normalized_bill(op.get_array(QStringLiteral("items")), QStringLiteral("qty"));
    drop_shown();
    return true;
}

bool BuyAllAsk::matches(const Dict& reply, qint64 now) const
{
    // An empty bill is turned away, since a reply without lines would otherwise equal it.
    if (!waiting(now) || bill_.isEmpty()) return false;
    if (reply.get_bool(QStringLiteral("quote")) != quote_) return false;
    return normalized_bill(reply.get_array(QStringLiteral("lines")), QStringLiteral("want")) == bill_;
}

BuyAllAsk::Taken BuyAllAsk::take(const Dict& reply, qint64 now)
{
    Taken t;
    if (source_.isEmpty() || !matches(reply, now)) return t;
    t.took = true;
    // Kept aside because the ask ends here, while a shown card still needs its source.
    const QString source = source_;
    source_.clear();
    bill_ = Array();
    const Var& r = reply.value(QStringLiteral("refused"));
    // Null, false and empty text mean not refused; any other value does.
    const bool refused = !r.is_null() && !(r.is_bool() && !r.to_bool()) && !(r.is_text() && r.text().isEmpty());
    if (reply.get_bool(QStringLiteral("quote")) || refused) {
        if (!dismissed_) {
            shown_ = reply;
            shown_source_ = source;
        } else if (refused) {
            // No card opens for a dismissed ask, so its refusal is handed back as a warning; a
            // dismissed quote is dropped silently.
            t.warn = r.is_text() ? r.text() : reply.get_text(QStringLiteral("note"));
        }
    } else {
        drop_shown();
        t.purchase = true;
        t.note = reply.get_text(QStringLiteral("note"));
    }
    // The mark belonged to the ask that just ended; left set, it would hide the next one's card.
    dismissed_ = false;
    return t;
}

bool BuyAllAsk::refuse()
{
    if (source_.isEmpty()) return false;
    source_.clear();
    bill_ = Array();
    dismissed_ = false;
    return true;
}

// The send time tells asks apart: a timer armed for the ask at 1000 does nothing if the pending
// one was sent at 4000.
bool BuyAllAsk::lapse(qint64 asked) { return !source_.isEmpty() && at_ == asked && refuse(); }

bool BuyAllAsk::suspend()
{
    const bool had = !shown_.empty();
    drop_shown();
    // The ask stays pending, so a purchase reply can still be taken after the sheet is put aside.
    if (!source_.isEmpty()) dismissed_ = true;
    return had;
}

void BuyAllAsk::clear() { *this = BuyAllAsk(); }

void BuyAllAsk::drop_shown()
{
    shown_ = Dict();
    shown_source_.clear();
}
