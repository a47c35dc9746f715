#pragma once
// One buy-all ask of a sheet (the industry and charter sheets each keep one): the pending ask
// with its source key, time, remembered bill and quote flag, the quote shown as a card with its
// source, and the dismissed flag of an ask whose sheet was put aside while it waited. One ask
// at a time; an ask lapses after ASK_WAIT_MS, and its 8.05 s timer ends only the ask it was
// armed for. Times are milliseconds of the caller's clock.

#include "engine/var.h"

#include <QString>

class BuyAllAsk {
public:
    static constexpr qint64 ASK_WAIT_MS = 8000;
    // The one-shot end of an ask: the wait and a frame's slack.
    static constexpr qint64 END_MS = 8050;
    static constexpr int LINES_MAX = 40;

    // ---- the bill helpers ----
    // The lines (key, need, have) whose need exceeds what is held: key and qty, at most 40.
    static engine::Array missing_lines(const engine::Array& lines);
    // The base, "|" and a hash of the items' text.
    static QString source_key(const QString& base, const engine::Array& items);
    // An open key of the same base whose bill has changed since.
    static bool stale(const QString& open, const QString& base, const QString& key);
    // The bill as sorted [market key, count] pairs, counted by count_key (older material ids
    // mapped to their market keys, an original blueprint counting 1).
    static engine::Array normalized_bill(const engine::Array& lines, const QString& count_key);
    // The quote ask and the purchase of a quote.
    static engine::Dict quote_op(const engine::Array& items);
    static engine::Dict buy_op(const engine::Dict& quote);

    // ---- the ask ----
    bool waiting(qint64 now) const;
    // Starts an ask of op (a quote ask or a purchase) for the source; false, and nothing
    // changes, while another ask waits. The shown quote is dropped.
    bool begin(const QString& source, const engine::Dict& op, qint64 now);
    // Whether a buy_all reply answers the waiting ask (its quote flag and bill).
    bool matches(const engine::Dict& reply, qint64 now) const;
    // When the pending ask was sent, -1 without one (also after the wait, until it ends).
    qint64 asked_at() const { return source_.isEmpty() ? -1 : at_; }
    const QString& pending_source() const { return source_; }

    struct Taken {
        bool took = false;
        bool purchase = false;   // a purchase answered: ask the view again
        QString note;            // a purchase's note (information)
        QString warn;            // a refusal that came back to a dismissed ask
    };
    // Takes a matching reply: a quote or refusal becomes the shown quote unless dismissed.
    Taken take(const engine::Dict& reply, qint64 now);
    // Ends the pending ask (an error reply); false when none was set.
    bool refuse();
    // The 8.05 s timer of the ask sent at asked: ends it when it is still the pending one.
    bool lapse(qint64 asked);
    // The sheet was put aside: drops the shown quote (true when one was dropped) and marks a
    // waiting ask dismissed.
    bool suspend();
    void clear();

    const engine::Dict& shown() const { return shown_; }
    const QString& shown_source() const { return shown_source_; }
    void drop_shown();
    bool dismissed() const { return dismissed_; }

private:
    QString source_;
    qint64 at_ = 0;
    engine::Array bill_;
    bool quote_ = false;
    engine::Dict shown_;
    QString shown_source_;
    bool dismissed_ = false;
};
