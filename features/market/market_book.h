#pragma once
// The figures of one order book and the rules of its two cards (Sellers over `sells`, Buyers
// over `buys`): sorting by a column, where the broker's standing price joins, the best row,
// owned rows, tallies, time left and the rows' tooltips. Pure: the page builds from these.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

class MarketBook {
public:
    MarketBook() = delete;

    // The book's headline figures; -1 where there is none.
    struct Figures {
        qint64 ask = -1;
        qint64 bid = -1;
        qint64 ask_qty = 0;
        qint64 bid_qty = 0;
        bool broker_ask = false;
        bool broker_bid = false;
        qint64 lo = -1;
        qint64 hi = -1;
        int span = 0;
    };

    // The column keys in their fixed order, which is also their index.
    static inline const QStringList BOOK_COLUMNS{"qty", "price", "quality", "where", "dur"};
    static inline const QString OWNED_WARN = QStringLiteral("You already own this blueprint original");
    static inline const QString PICK_HINT =
        QStringLiteral("Pick a price to buy from that order only; pick it again to go back to cheapest first.");
    static constexpr int BOOK_ROWS_PAGE = 6;
    static constexpr int PHONE_ROWS_PAGE = 3;

    static Figures figures(const engine::Dict& book);
    // Calendar days from the first to the last history day, both counted; 0 without history.
    static int span_days(const engine::Array& history);

    // The sort key's column when it names one of the five ("price:asc" gives "price").
    static QString key_column(const QString& sort_key);
    static bool key_ascending(const QString& sort_key);
    // The sort key after a press on a column's head: ascending, or descending when it was ascending.
    static QString next_sort_key(const QString& sort_key, const QString& column);
    // The rows of one card in display order; a `dur` sort key sorts only a Sellers card with Dur.
    static engine::Array sorted(const engine::Array& rows, bool sells, const QString& sort_key, bool dur_shown);
    // The broker pseudo-row {broker, price, left 0} joined where its price belongs.
    static engine::Array with_broker(const engine::Array& rows, bool sells, qint64 broker_price, const QString& sort_key);
    // A row the pilot cannot buy: an `owned` sell row, or the broker's sell row on an owned book.
    static bool owned_row(const engine::Dict& row, bool sells, bool book_owned);
    // The index of the highlighted row in display order; -1 for none.
    static int best_index(const engine::Array& rows, bool sells, bool book_owned);
    // A row the player picks to buy from (a Sellers row neither own nor owned).
    static bool pickable(const engine::Dict& row, bool sells, bool book_owned);

    static QString where_of(const engine::Dict& row);
    // Whether the book's rows name more than one place.
    static bool many_places(const engine::Dict& book);
    static bool any_durability(const engine::Dict& book);
    // "3 d", "5 h", "12 min" (never below 1 min).
    static QString time_left(qint64 seconds);
    static QString module_bits(const engine::Dict& row);
    // The tally at the right of a card's head.
    static QString tally(const engine::Array& rows, bool sells, bool phone, bool has_broker);
    static QString row_tip(const engine::Dict& row, bool sells, bool book_owned);
    static QString broker_tip(const engine::Dict& broker);
    // with_history: the price card's figures end with the days shown.
    static QString ask_tip(const Figures& f, bool with_history = false);
    static QString bid_tip(const Figures& f, bool with_history = false);
    // " Over the %d days shown: low %s, high %s." when the history has days; empty otherwise.
    static QString history_tail(const Figures& f);
};
