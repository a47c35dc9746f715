/*
 * Keeps one review box alive across page rebuilds and turns its confirm into a pending request.
 * begin_paint parks the box under the root, attach puts it into the new page, and open fills it
 * and stores the op that send later hands to MarketState::start_pending. A close with a reason
 * ends as a notice in the state's status line.
 */
#include "market/market_review.h"

#include "kit/review_box.h"
#include "market/market_state.h"

#include <QBoxLayout>
#include <QLayout>

using engine::Dict;

MarketReview::MarketReview(MarketState& state, ReviewBox* box, QWidget* root)
    : QObject(box), state_(state), box_(box), root_(root)
{
    connect(box, &ReviewBox::closed, this, &MarketReview::on_closed);
}

void MarketReview::begin_paint()
{
    placed_ = false;
    if (!box_ || !root_ || box_->parentWidget() == root_) return;
    const bool shown = box_->isVisible();
    if (QWidget* p = box_->parentWidget())
        if (p->layout()) p->layout()->removeWidget(box_);
    box_->setParent(root_);
    if (!shown) box_->hide();
}

bool MarketReview::is_open() const { return box_ && box_->is_open(); }

bool MarketReview::open_of(const QString& kind) const { return is_open() && kind_ == kind && type_ == state_.type(); }

void MarketReview::attach(QBoxLayout* into, int at)
{
    if (!box_ || !into) return;
    if (QWidget* p = box_->parentWidget())
        if (p->layout()) p->layout()->removeWidget(box_);
    // Counted after the box has left its old layout, which may be this same one: three items with
    // the box among them give n = 2, and at = 3 becomes 2.
    const int n = into->count();
    into->insertWidget(at < 0 ? n : std::min(at, n), box_);
    // Qt hides a widget when its parent changes, so an open box has to be shown again.
    if (box_->is_open()) box_->show();
    placed_ = true;
}

void MarketReview::open(const QString& kind, QBoxLayout* into, int at, const QString& title, const engine::Array& rows,
                        const QString& primary, const Dict& op, const QString& cancel_text, const QString& tone)
{
    if (!box_) return;
    // The old review closes first, so that on_closed cannot clear the kind set below.
    if (box_->is_open()) box_->close();
    attach(into, at);
    kind_ = kind;
    type_ = state_.type();
    op_ = op;
    box_->open(title, rows, primary, [this] { send(); }, cancel_text, {}, tone);
    placed_ = true;
}

void MarketReview::close(const QString& reason)
{
    if (box_ && box_->is_open()) box_->close(reason);
}

void MarketReview::send()
{
    // The box closed itself already; the op goes out once.
    const Dict op = op_;
    op_ = Dict();
    if (op.empty()) return;
    state_.start_pending(op);
}

void MarketReview::on_closed(const QString& reason)
{
    // op_ stays, because send still needs it after the box has closed.
    kind_.clear();
    order_row = Dict();
    if (!reason.isEmpty()) state_.post(reason, MarketState::Role::Notice);
}
