#pragma once
// The slots of the order book page that the trading forms fill: the Buy now card (and the
// phone price card's buy line), the picked listing's lines card, the Sell and Buy order cards,
// the price history card and the My orders page. The null forms add nothing.

#include "engine/var.h"
#include "market/market_book.h"

class MarketState;
class QBoxLayout;
class QVBoxLayout;

class MarketForms {
public:
    // What a form reads of the page being painted.
    struct Page {
        engine::Dict book;
        MarketBook::Figures figures;
        bool desktop = true;
        bool sided = false;
    };

    virtual ~MarketForms() = default;
    virtual void buy_now(QVBoxLayout* into, const Page& page) = 0;
    virtual void buy_line(QBoxLayout* into, const Page& page) = 0;
    virtual void listing_lines(QVBoxLayout* into, const Page& page) = 0;
    virtual void sell_card(QVBoxLayout* into, const Page& page) = 0;
    virtual void bid_card(QVBoxLayout* into, const Page& page) = 0;
    virtual void price_history(QVBoxLayout* into, const Page& page) = 0;
    virtual void my_orders(QVBoxLayout* into, const engine::Dict& view) = 0;
};

class NullMarketForms : public MarketForms {
public:
    void buy_now(QVBoxLayout*, const Page&) override {}
    void buy_line(QBoxLayout*, const Page&) override {}
    void listing_lines(QVBoxLayout*, const Page&) override {}
    void sell_card(QVBoxLayout*, const Page&) override {}
    void bid_card(QVBoxLayout*, const Page&) override {}
    void price_history(QVBoxLayout*, const Page&) override {}
    void my_orders(QVBoxLayout*, const engine::Dict&) override {}
};
