#pragma once
// Buy all: a sheet that shows a bill asks the Market to price what the player lacks, shows the
// quote as a confirm card and buys with the quoted total as its ceiling. Static: every state
// lives in the asking sheet (see BuyAllAsk).

#include "engine/var.h"

#include <QPair>
#include <QString>

#include <functional>

class QWidget;
class ReviewBox;
class TipButton;

class BuyAllCard {
public:
    static constexpr const char* OP = "market_buy_all";
    static constexpr int LINES_MAX = 40;
    static constexpr qint64 ASK_WAIT_MS = 8000;
    static const QString SANDBOX_WHY;
    static const QString TUTORIAL_WHY;
    static const QString VERIFY_WHY;

    using Supply = QPair<qint64, qint64>;  // units the Market can supply, units wanted
    using Ask = std::function<void(const engine::Dict&)>;

    // Ask lines ({key, qty}) for each shortfall of bill lines ({key, need, have}), at most 40.
    static engine::Array missing_lines(const engine::Array& bill);
    // One bill line per key of need, in its order, have looked up by key.
    static engine::Array missing_bill(const engine::Dict& need, const engine::Dict& have);
    // Why the Market is closed for Buy all, "" when open.
    static QString closed_reason(const engine::Dict& snap);
    static engine::Dict quote_op(const engine::Array& lines);
    static engine::Dict buy_op(const engine::Dict& quote);
    // base "|" a stable hash of the lines' text form.
    static QString source_key(const QString& base, const engine::Array& lines);
    // True when a quote is open for the same base under another bill.
    static bool stale(const QString& open_source, const QString& base, const QString& current);
    static Supply supply(const engine::Dict& quote);
    static QString total_label(const Supply& s);
    static QString confirm_text(const Supply& s, qint64 total);
    static QString grouped(qint64 n);
    // Sorted [market key, count] pairs; count_field is "qty" for ask lines, "want" for replies.
    static engine::Array normalized_bill(const engine::Array& lines, const QString& count_field);

    // The "Buy all" button, added to parent; pressing disables it and asks quote_op(lines).
    static TipButton* button(QWidget* parent, const engine::Array& lines, const QString& closed, Ask ask,
                             bool asking = false);
    // The confirm card of a quote, added to parent as its last child and opened.
    static ReviewBox* card(QWidget* parent, const engine::Dict& quote, Ask send, std::function<void()> cancel);

    // The key made safe as a node name.
    static QString node_safe(const QString& key);
};
