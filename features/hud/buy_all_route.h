#pragma once
// The buy-all replies of the Market go to whichever panel asked: the industry panel or the
// charter panel, each seen through this seam (a missing panel is a null pointer).

#include "engine/var.h"

#include <QString>

class BuyAllAsker {
public:
    virtual ~BuyAllAsker() = default;
    virtual bool visible() const { return false; }
    // The ask is pending, younger than 8 s, of the reply's quote flag and bill.
    virtual bool buy_matches(const engine::Dict& reply) const { return false; }
    // When the ask was sent (ms), -1 without an ask.
    virtual qint64 buy_asked_at() const { return -1; }
    virtual bool apply_buy_all(const engine::Dict& reply) { return false; }
    virtual void refuse_buy_all() {}
    // The industry panel asks its view again; the charter panel repaints from the reply.
    virtual void refresh_after(const engine::Dict& reply) {}
};

class BuyAllRoute {
public:
    static constexpr const char* OP = "market_buy_all";
    struct Outcome {
        bool consumed = false;  // the message went no further
        bool fill = false;      // "market_fill" plays
        QString note;           // a local log line
    };
    // The asker a reply or refusal answers: of those that match, the oldest ask; on equal
    // times the industry panel. Null when none matches.
    static BuyAllAsker* first(const engine::Dict& reply, BuyAllAsker* industry, BuyAllAsker* charter);
    // A buy-all refusal (its op and error, nothing else) ends the buy-all ask of each panel,
    // the industry panel first, and goes on down the error road.
    static Outcome route(const engine::Dict& msg, BuyAllAsker* industry, BuyAllAsker* charter);
};
