#pragma once
// The two cards of an order book: Sellers over `sells` and Buyers over `buys`, each with the
// broker's standing price as a row, sortable column heads, the best row lit and, on Sellers,
// rows the player picks to buy from one order only.

#include "engine/var.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QWidget;

class MarketCards {
public:
    struct Context {
        engine::Dict book;
        bool desktop = true;
        bool folded = false;
        bool narrow = false;
        bool phone = false;
        QString sort_key;      // the Browse tab's sort key
        QString picked;    // the picked sell order
        std::function<void(const QString& column)> sort;
        std::function<void(const QString& order_id)> pick;
    };

    // The books row with both cards (named "BooksRow", cards "Sellers" and "Buyers").
    static QWidget* books_row(const Context& c);
    // The least width of a books row: its cards' least widths plus the gaps between them.
    static double books_width(QWidget* books_row);

private:
    static QWidget* card(const Context& c, bool sells, bool wide, bool dur);
};
