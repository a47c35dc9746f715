#pragma once
// My orders without widgets: the time-left words, the cancel review's rows and its line for an
// order that left, how an order ended, and the tab's sort.

#include "engine/var.h"

#include <QString>

class MarketOrders {
public:
    static inline const QString SORT_TAB = QStringLiteral("mine");
    static inline const QStringList SORT_COLUMNS{"item", "price", "expiry"};
    static inline const QString NOTHING_LEFT = QStringLiteral("Nothing is left to cancel.");

    // "%d d" from a day, "%d h" from an hour, else "%d min" (at least 1).
    static QString span(qint64 seconds);
    static engine::Array cancel_rows(const engine::Dict& row);
    // "filled", "expired", "was canceled", or "filled or expired" when the view does not say.
    static QString closed_end(const engine::Dict& view, const QString& order_id);
    static QString gone_line(const QString& label, const QString& end);
    static QString gone_notice(const QString& label, const QString& end);
    static engine::Dict cancel_op(const QString& order_id, const QString& type);
    // The rows sorted by "column:asc|desc"; an empty or unknown key keeps the reply's order.
    static engine::Array sorted(const engine::Array& rows, const QString& sort_key);
    // After a press on a chip: desc when it was the column ascending, else asc.
    static QString next_sort(const QString& sort_key, const QString& column);
    // The chip's text: "Price · asc" on a desktop, "Price asc" on a phone, the name when unsorted.
    static QString chip_text(const QString& name, const QString& column, const QString& sort_key, bool phone);
    // The order row of id in mine, empty when gone.
    static engine::Dict find(const engine::Array& mine, const QString& id);
};
