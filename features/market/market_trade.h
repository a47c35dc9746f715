#pragma once
// The trading forms' figures without widgets: what a quantity costs across the book (cheapest
// first or from the picked order), its legs and fill line, the Buy button's state and the buy
// review's rows; the Sell card's live figures, texts and review; the Buy order card's escrow,
// note and review.

#include "engine/var.h"
#include "market/market_book.h"

#include <QList>
#include <QString>
#include <QStringList>

class MarketTrade {
public:
    static constexpr int LEGS_SHOWN = 3;
    static constexpr int VIEW_ASKS = 40;
    static constexpr qint64 QTY_MAX = 999999;
    static constexpr qint64 PRICE_MAX = 1000000000;
    static inline const QString OWNED_TIP = QStringLiteral(
        "you already own this blueprint original, and a pilot keeps one of each. A listing of another line can still be bought; blueprint copies have no limit.");
    static inline const QString CAVEAT =
        QStringLiteral("Buys from the book as it stands when the order lands; the final total can differ from this estimate.");
    static inline const QString WAITING = QStringLiteral("sent; waiting for the server.");
    static inline const QString PICK_CHANGED =
        QStringLiteral("The seller pick changed, so the review closed. Press Buy to review it again.");
    static inline const QString PICK_LEFT =
        QStringLiteral("The order you picked left the book, so the review closed. Nothing was bought.");
    static inline const QString SELL_CHANGED = QStringLiteral(
        "The price or quantity changed, so the review closed. Press the sell button to review it again.");
    static inline const QString SELL_ITEM_CHANGED =
        QStringLiteral("The item changed, so the review closed. Press the sell button to review it again.");
    static inline const QString BUYER_MOVED =
        QStringLiteral("The highest buyer moved, so the review closed. Press the sell button to review it again.");
    static inline const QString BID_CHANGED =
        QStringLiteral("The buy order changed, so the review closed. Press Place buy order to review it again.");

    struct Leg {
        qint64 units = 0;
        qint64 price = 0;
        QString label;  // "Broker" for the broker
    };
    struct Fill {
        qint64 cost = -1;  // -1 when nothing can be bought
        qint64 units = 0;  // the units covered
    };
    // The Buy button and its warning for a quantity.
    struct Buy {
        Fill fill;
        qint64 chosen = -1;  // the picked order's price, else the book's ask
        bool on = false;
        QString text;        // "Buy 3" / "Buy 3 from the pick"
        QString effect;      // the tooltip's sentence
        QString warning;     // without the leading "! "
        QString legs_line;
        QString total;       // grouped cost or "—"
        QString cover;       // "You have %s Scrip and %d cost %s."
    };
    struct BuyIn {
        engine::Dict book;
        MarketBook::Figures figures;
        qint64 qty = 1;
        QString pick;
        qint64 wallet = 0;
        double tax = 0.0;
        qint64 store_limit = 0;
        bool pending = false;  // a buy waits for the server
    };

    // The picked sell row, empty when the pick is not on the book.
    static engine::Dict picked_row(const engine::Dict& book, const QString& pick);
    static Fill cost(const engine::Dict& book, qint64 units, const QString& pick);
    static QList<Leg> legs(const engine::Dict& book, qint64 units, const QString& pick);
    static QString legs_line(const engine::Dict& book, qint64 units, const QString& pick);
    static engine::Array buy_rows(const engine::Dict& book, qint64 units, qint64 cost, qint64 wallet, const QString& pick);
    static Buy buy(const BuyIn& in);
    static engine::Dict buy_op(const engine::Dict& book, const QString& pick, qint64 units);
    static QString buy_title(qint64 units, const QString& label);

    // "5%" for 0.05.
    static QString tax_percent(double tax);
    // The gross times the tax, halves away from zero.
    static qint64 tax_amount(qint64 gross, double tax);

    struct Sell {
        qint64 gross = 0, tax = 0, net = 0, life = 0;
        bool crosses = false;
        QString button;       // "Sell or list" / "List for sale"
        QString phone_note;
        QStringList desktop_lines;
    };
    static Sell sell(qint64 price, qint64 units, qint64 bid, qint64 fee, double tax);
    static QString sell_title(const Sell& s, qint64 units, const QString& name, qint64 price);
    static engine::Array sell_rows(const Sell& s, qint64 price, qint64 bid, qint64 fee, double tax);
    // kind: the book kind ("mat", "hull", "mod", "bp"); nothing: nothing to sell.
    static QString sell_effect(const QString& kind, bool nothing, qint64 fee, double tax);
    static QString top_buyer_effect(qint64 bid, qint64 fee);
    static qint64 sell_price_start(const MarketBook::Figures& f);
    static qint64 bid_price_start(const MarketBook::Figures& f);
    static engine::Dict sell_op(const QString& type, qint64 price, qint64 qty, const QString& item);

    // escrow = price times units (units 1 without a quantity field).
    static QString bid_note(qint64 escrow, qint64 fee);
    static QString bid_effect(qint64 fee, double tax);
    // kind "mat" shows the quantity, "mod" the minimum quality.
    static engine::Array bid_rows(const QString& kind, qint64 price, qint64 qty, qint64 min_q, qint64 fee, double tax);
    static engine::Dict bid_op(const QString& type, const QString& kind, qint64 price, qint64 qty, qint64 min_q);

    static QString kind_of(const QString& key) { return key.section(QLatin1Char(':'), 0, 0); }
};
