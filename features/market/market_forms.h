#pragma once
// The slots of the order book page that the trading forms fill: the Buy now card (and the
// phone price card's buy line), the picked listing's lines card, the Sell and Buy order cards,
// the price history card and the My orders page (MarketTradeForms fills them).

#include "engine/var.h"
#include "market/market_book.h"

class MarketState;
class QBoxLayout;
class QVBoxLayout;
class QWidget;
class ReviewBox;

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
    // The window's state, its one review box and the root the box waits in between paints.
    virtual void bind(MarketState& state, ReviewBox* review, QWidget* root)
    {
        (void)state;
        (void)review;
        (void)root;
    }
    // Before the page is rebuilt; after it, an open review the paint did not place closes.
    virtual void begin_paint() {}
    virtual bool review_placed() const { return false; }
    virtual void buy_now(QVBoxLayout* into, const Page& page) = 0;
    virtual void buy_line(QBoxLayout* into, const Page& page) = 0;
    virtual void listing_lines(QVBoxLayout* into, const Page& page) = 0;
    virtual void sell_card(QVBoxLayout* into, const Page& page) = 0;
    virtual void bid_card(QVBoxLayout* into, const Page& page) = 0;
    virtual void price_history(QVBoxLayout* into, const Page& page) = 0;
    virtual void my_orders(QVBoxLayout* into, const engine::Dict& view) = 0;
};
