/*
 * Carries one Buy all request from press to answer. ask() records the source, send time and
 * normalized bill, then hands the request to send; buy_matches() compares a reply with that
 * record, and apply_buy_all() turns a matching one into the open quote that add_card() draws. A
 * send time of -1 means nothing is in flight. An ask ends by a matching reply, a refusal or the
 * lapse timer.
 */
#include "market/buy_all_ask.h"

#include "engine/frame_loop.h"
#include "market/buy_all_card.h"

#include <QTimer>

using engine::Array;
using engine::Dict;

BuyAllAsk::BuyAllAsk(std::function<qint64()> clock) : clock_(std::move(clock)), timers_(std::make_unique<QObject>()) {}

BuyAllAsk::~BuyAllAsk() = default;

qint64 BuyAllAsk::now() const { return clock_ ? clock_() : engine::now_msec(); }

bool BuyAllAsk::asking() const { return sent_at_ >= 0 && now() - sent_at_ < BuyAllCard::ASK_WAIT_MS; }

void BuyAllAsk::redraw() const
{
    if (repaint) repaint();
}

void BuyAllAsk::later_redraw() const
{
    // A press repaints after its own handler: the repaint may free the pressed control.
    QPointer<QObject> alive(timers_.get());
    // timers_ doubles as a sign of life: once it is destroyed the pointer reads null and the
    // captured this is left alone.
    engine::defer([this, alive] {
        if (alive) redraw();
    });
}

bool BuyAllAsk::ask(const QString& source, const Dict& request)
{
    if (asking()) {
        later_redraw();
        return false;
    }
    asked_source_ = source;
    sent_at_ = now();
    asked_bill_ = BuyAllCard::normalized_bill(request.get_array(QStringLiteral("items")), QStringLiteral("qty"));
    asked_quote_ = request.get_bool(QStringLiteral("quote"));
    left_ = false;
    // Any new ask drops the quote shown, of whichever bill.
    drop_quote();
    const qint64 at = sent_at_;
    // Fires at 8050 ms, just past the 8000 ms wait. The captured send time lets lapse() ignore an
    // ask that a newer one has replaced.
    QTimer::singleShot(int(BuyAllCard::ASK_WAIT_MS + 50), timers_.get(), [this, at] { lapse(at); });
    if (send) send(request);
    later_redraw();
    return true;
}

void BuyAllAsk::lapse(qint64 sent_at)
{
    if (sent_at_ >= 0 && sent_at_ == sent_at) refuse_buy_all();
}

void BuyAllAsk::check_stale(const QString& base, const QString& source)
{
    if (BuyAllCard::stale(quote_source_, base, source)) drop_quote();
}

void BuyAllAsk::drop_quote()
{
    quote_ = Dict();
    quote_source_.clear();
}

void BuyAllAsk::suspend()
{
    drop_quote();
    if (sent_at_ >= 0) left_ = true;
}

void BuyAllAsk::end_ask()
{
    asked_source_.clear();
    sent_at_ = -1;
    asked_bill_ = Array();
    asked_quote_ = false;
}

bool BuyAllAsk::buy_matches(const Dict& reply) const
{
    if (!asking()) return false;
    if (reply.get_bool(QStringLiteral("quote")) != asked_quote_) return false;
    // An empty bill would equal any reply without lines, so it matches nothing.
    if (asked_bill_.empty()) return false;
    return BuyAllCard::normalized_bill(reply.get_array(QStringLiteral("lines")), QStringLiteral("want")) == asked_bill_;
}

bool BuyAllAsk::apply_buy_all(const Dict& reply)
{
    if (sent_at_ < 0 || !buy_matches(reply)) return false;
    // end_ask() clears the source, so it is copied first.
    const QString source = asked_source_;
    const bool left = left_;
    end_ask();
    // A price quote or a refused purchase stays open as a card; a purchase that went through
    // closes it.
    const bool keep = reply.get_bool(QStringLiteral("quote")) || !reply.get_text(QStringLiteral("refused")).isEmpty();
    if (!left && keep) {
        quote_ = reply;
        quote_source_ = source;
    } else {
        drop_quote();
    }
    redraw();
    return true;
}

void BuyAllAsk::refuse_buy_all()
{
    if (sent_at_ < 0) return;
    end_ask();
    redraw();
}

void BuyAllAsk::refresh_after(const Dict& reply)
{
    if (refresh) refresh(reply);
}

TipButton* BuyAllAsk::add_button(QWidget* parent, const QString& source, const Array& lines, const QString& closed)
{
    return BuyAllCard::button(parent, lines, closed, [this, source](const Dict& op) { ask(source, op); }, asking());
}

ReviewBox* BuyAllAsk::add_card(QWidget* parent, const QString& source)
{
    if (quote_.empty() || quote_source_ != source) return nullptr;
    return BuyAllCard::card(
        parent, quote_, [this, source](const Dict& op) { ask(source, op); },
        [this] {
            drop_quote();
            later_redraw();
        });
}
