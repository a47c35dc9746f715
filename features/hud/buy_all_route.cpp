/*
 * Hands a buy-all reply to the panel whose ask it matches and tells the caller whether to stop the
 * message, play the fill cue or log a note. An error for the operation goes to both panels and
 * stays unconsumed; any other message not of type buy_all is left alone.
 */
#include "hud/buy_all_route.h"

using engine::Dict;

BuyAllAsker* BuyAllRoute::first(const Dict& reply, BuyAllAsker* industry, BuyAllAsker* charter)
{
    BuyAllAsker* best = nullptr;
    for (BuyAllAsker* p : {industry, charter}) {
        if (!p || !p->buy_matches(reply)) continue;
        const qint64 at = p->buy_asked_at();
        if (at < 0) continue;
        if (!best || at < best->buy_asked_at()) best = p;
    }
    return best;
}

BuyAllRoute::Outcome BuyAllRoute::route(const Dict& msg, BuyAllAsker* industry, BuyAllAsker* charter)
{
    Outcome o;
    if (msg.get_text(QStringLiteral("op")) == QLatin1String(OP) && msg.contains(QStringLiteral("error"))) {
        for (BuyAllAsker* p : {industry, charter})
            if (p) p->refuse_buy_all();
        return o;
    }
    if (msg.get_text(QStringLiteral("type")) != QLatin1String("buy_all")) return o;
    o.consumed = true;
    BuyAllAsker* asker = first(msg, industry, charter);
    const bool taken = asker && asker->apply_buy_all(msg);
    const bool quote = msg.get_bool(QStringLiteral("quote"));
    const engine::Var& r = msg.value(QStringLiteral("refused"));
    const bool refused = !r.is_null() && !(r.is_bool() && !r.to_bool());
    const bool bought = !msg.get_array(QStringLiteral("bought")).isEmpty();
    // With no matching ask, for instance after it ended, the purchase still changed things, so
    // each visible panel refreshes.
    if (!asker && !quote && !refused && bought) {
        for (BuyAllAsker* p : {industry, charter})
            if (p && p->visible()) p->refresh_after(msg);
    }
    if (quote || refused) return o;
    o.fill = bought;
    // A note is logged here only if no panel took the reply.
    if (!taken) o.note = msg.get_text(QStringLiteral("note"));
    return o;
}
