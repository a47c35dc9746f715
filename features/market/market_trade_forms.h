#pragma once
// The trading forms in the order book page's slots: the Buy now block (and the phone price
// card's buy line), the picked listing's lines, the Sell and Buy order cards, the price history
// card and the My orders tab. Every request goes through the window's one review; its confirm
// hands the op to the state's pending start.

#include "market/market_forms.h"
#include "market/market_trade.h"

#include <QPointer>
#include <QString>

#include <memory>

class MarketNumberField;
class MarketReview;
class QLabel;
class TipButton;
class TipLabel;

class MarketTradeForms : public MarketForms {
public:
    MarketTradeForms();
    ~MarketTradeForms() override;

    void bind(MarketState& state, ReviewBox* review, QWidget* root) override;
    void begin_paint() override;
    bool review_placed() const override;

    void buy_now(QVBoxLayout* into, const Page& page) override;
    void buy_line(QBoxLayout* into, const Page& page) override;
    void listing_lines(QVBoxLayout* into, const Page& page) override;
    void sell_card(QVBoxLayout* into, const Page& page) override;
    void bid_card(QVBoxLayout* into, const Page& page) override;
    void price_history(QVBoxLayout* into, const Page& page) override;
    void my_orders(QVBoxLayout* into, const engine::Dict& view) override;

    MarketReview* review() const { return review_.get(); }
    // The number field of a field key as "<book key>|<field key>" remembers it.
    static QString input_key(const QString& book, const QString& field) { return book + QLatin1Char('|') + field; }

private:
    struct BuyBlock;
    struct SellBlock;
    struct BidBlock;

    // Form parts.
    QVBoxLayout* card(QVBoxLayout* into, const QString& name, const QString& title, bool desktop, const QString& right = {});
    MarketNumberField* spin(qint64 lo, qint64 hi, qint64 value, const QString& key);
    QWidget* stepper(MarketNumberField* field);
    QWidget* field(const QString& label, QWidget* control, bool desktop);
    static TipLabel* note(const QString& text);

    void build_buy(QVBoxLayout* column, QBoxLayout* line, const Page& page);
    void update_buy();
    void update_sell(bool closing);
    void update_bid(bool closing);
    void open_sell();
    void open_bid();
    qint64 wallet() const;
    qint64 fee() const;
    double tax() const;

    MarketState* state_ = nullptr;
    std::unique_ptr<MarketReview> review_;
    std::unique_ptr<BuyBlock> buy_;
    std::unique_ptr<SellBlock> sell_;
    std::unique_ptr<BidBlock> bid_;
    QString mine_pick_cat_ = QStringLiteral("all");
    QString mine_pick_sub_ = QStringLiteral("all");
    bool mine_seen_ = false;
};
