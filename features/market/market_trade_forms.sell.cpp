// The Sell card and the Buy order card, their live figures and their reviews.

#include "market/market_trade_forms.h"

#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_picker.h"
#include "kit/review_box.h"
#include "market/market_holdings.h"
#include "market/market_keys.h"
#include "market/market_review.h"
#include "market/market_state.h"
#include "market/market_trade_blocks.h"

#include <QLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Returns the holder widget without a parent and passes its row layout back through the reference,
// so a caller can fill the row first and add it to the card later.
QWidget* flow_row(QBoxLayout*& row)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Fields"));
    row = KitBoxes::row(w, 8);
    return w;
}

}  // namespace

// Replaces the previous SellBlock with a fresh one, then adds the fields that the kind of item
// needs, the price, the note and the button. Figures and button text are left to update_sell,
// which both the build and later edits go through. The last step decides whether a sell review
// opened from the earlier card may stay open.
void MarketTradeForms::sell_card(QVBoxLayout* into, const Page& page)
{
    if (!state_) return;
    sell_ = std::make_unique<SellBlock>();
    SellBlock& s = *sell_;
    s.book = page.book;
    s.figures = page.figures;
    s.desktop = page.desktop;
    const QString key = page.book.get_text(QStringLiteral("type"));
    s.kind = MarketTrade::kind_of(key);
    const MarketHoldings hold(state_->snap());
    QVBoxLayout* col = card(into, QStringLiteral("SellCard"), QStringLiteral("Sell"), page.desktop);
    s.column = col;
    QBoxLayout* fields = nullptr;
    QWidget* fields_w = flow_row(fields);

    if (s.kind == QLatin1String("mat")) {
        // The holding is floored at 0 and the top of the range at 1, so the field keeps a valid
        // range with an empty stash. Holding 25 gives 1 to 25 starting at 10, holding 4 starts at
        // 4, and holding 0 gives 1 to 1.
        const qint64 have = std::max<qint64>(0, hold.material_count(key));
        s.qty = spin(1, std::max<qint64>(1, have), have > 0 ? std::min<qint64>(have, 10) : 1, QStringLiteral("sell_qty"));
        s.qty->setObjectName(QStringLiteral("SellQuantity"));
        fields->addWidget(field(QStringLiteral("Qty (have %1)").arg(have), s.qty, s.desktop));
    } else if (s.kind == QLatin1String("hull")) {
        // Zero spares still give a field with the range 1 to 1; it is the nothing flag below that
        // makes update_sell disable the button.
        const int spares = hold.spare_hulls(key);
        s.qty = spin(1, std::max(1, spares), 1, QStringLiteral("sell_qty"));
        s.qty->setObjectName(QStringLiteral("SellQuantity"));
        fields->addWidget(field(QStringLiteral("Qty (spare %1)").arg(spares), s.qty, s.desktop));
        s.nothing = spares <= 0;
    } else if (s.kind == QLatin1String("mod") || s.kind == QLatin1String("bp")) {
        s.items = hold.sellables(key, state_->is_linked(key));
        s.nothing = s.items.isEmpty();
        if (s.nothing) {
            fields->addWidget(Kit::label(QStringLiteral("None in your stash")));
        } else {
            s.picker = new KitPicker();
            s.picker->setObjectName(QStringLiteral("SellPicker"));
            s.picker->setToolTip(Kit::tip(QStringLiteral("Item"), QStringLiteral("picks which of your items to sell.")));
            s.picker->setMinimumWidth(170);
            // Index 0 stands when the remembered pick is no longer among the items. The picker's
            // signal is connected further down, after setCurrentIndex, so restoring the selection
            // neither overwrites sell_pick nor closes a review.
            int at = 0;
            for (int i = 0; i < s.items.size(); ++i) {
                s.picker->addItem(s.items[i].label, s.items[i].id);
                if (s.items[i].id == state_->sell_pick) at = i;
            }
            s.picker->setCurrentIndex(at);
            // On desktop the picker gets a captioned column of its own, added to the card before
            // the fields row and so shown above it. Otherwise it is the first widget inside that
            // row.
            if (s.desktop) {
                auto* item = new QWidget();
                item->setObjectName(QStringLiteral("SellItem"));
                auto* ic = KitBoxes::column(item, 3);
                ic->addWidget(Kit::label(QStringLiteral("Item"), Pal::LABEL_PX));
                ic->addWidget(s.picker);
                col->addWidget(item);
            } else {
                fields->addWidget(s.picker);
            }
            if (s.kind == QLatin1String("bp") && s.items.first().runs > 1) {
                const qint64 runs = std::max<qint64>(1, s.items[at].runs);
                s.qty = spin(1, runs, 1, QStringLiteral("sell_qty"));
                s.qty->setObjectName(QStringLiteral("SellRuns"));
                fields->addWidget(field(QStringLiteral("Runs"), s.qty, s.desktop));
            }
            // The handler looks the block up through sell_ each time instead of capturing it,
            // because sell_card replaces the block. The index check also covers the -1 that a
            // combo box reports when it has no current item.
            QObject::connect(s.picker, &QComboBox::currentIndexChanged, s.picker, [this](int i) {
                if (!sell_ || i < 0 || i >= sell_->items.size()) return;
                state_->sell_pick = sell_->items[i].id;
                if (sell_->qty && sell_->kind == QLatin1String("bp")) {
                    // The runs limit belongs to the item, so it moves with the selection. Going
                    // from an item with 8 runs, all chosen, to one with 3 makes the range 1 to 3
                    // and pulls the value down to 3.
                    const qint64 runs = std::max<qint64>(1, sell_->items[i].runs);
                    sell_->qty->set_range(1, runs);
                    if (sell_->qty->value() > runs) sell_->qty->set_value(runs);
                }
                // The open review's op holds the id of the item picked when it was opened, so it
                // can't outlive a change of item. It is closed here with its own reason, and
                // update_sell is therefore called with closing off.
                if (review_ && review_->open_of(QStringLiteral("sell"))) review_->close(MarketTrade::SELL_ITEM_CHANGED);
                update_sell(false);
            });
        }
    }
    if (s.qty) s.qty->setMinimumWidth(s.desktop ? 64 : 96);
    s.price = spin(1, MarketTrade::PRICE_MAX, MarketTrade::sell_price_start(page.figures), QStringLiteral("sell_price"));
    s.price->setToolTip(Kit::tip(QStringLiteral("Price each"),
                                 QStringLiteral("type the price you ask for each unit, in Scrip; Top buyer sets it to the highest buyer's.")));
    s.price->setMinimumWidth(96);
    auto* price_w = field(QStringLiteral("Price each"), s.price, s.desktop);
    TipButton* top = Kit::button(QStringLiteral("Top buyer"), Kit::tip(QStringLiteral("Top buyer"), MarketTrade::top_buyer_effect(page.figures.bid, fee())),
                                 QStringLiteral("quiet"));
    top->setObjectName(QStringLiteral("TopBuyer"));
    top->setMinimumHeight(32);
    top->setEnabled(page.figures.bid > 0);
    // The bid is copied into the handler because a click comes long after this call, when the page
    // reference may no longer be valid.
    const qint64 bid = page.figures.bid;
    QObject::connect(top, &QAbstractButton::clicked, top, [this, bid] {
        if (sell_ && sell_->price) sell_->price->set_value(bid);
    });
    // On desktop the button joins the layout of the field's first direct child, if that child has
    // one. In the other cases it goes into the field's own layout.
    if (auto* inner = price_w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly); s.desktop && inner && inner->layout())
        inner->layout()->addWidget(top);
    else
        price_w->layout()->addWidget(top);
    fields->addWidget(price_w);
    fields->addStretch(1);
    col->addWidget(fields_w);

    s.note = note(QString());
    s.note->setObjectName(QStringLiteral("SellNote"));
    s.button = Kit::button(QStringLiteral("List for sale"), QString(), QStringLiteral("quiet"));
    s.button->setObjectName(QStringLiteral("SellButton"));
    s.button->setMinimumSize(120, 34);
    if (s.desktop) {
        col->addWidget(s.note);
        col->addWidget(s.button, 0, Qt::AlignLeft);
    } else {
        auto* foot = new QWidget();
        auto* fr = KitBoxes::row(foot, 12);
        // Without wrapping, the note stays on one line beside the button. update_sell repeats its
        // text as a tooltip in this layout, so a cut line can still be read.
        s.note->setWordWrap(false);
        fr->addWidget(s.note, 1);
        fr->addWidget(s.button);
        col->addWidget(foot);
    }
    QObject::connect(s.button, &QAbstractButton::clicked, s.button, [this] { open_sell(); });
    // qty is null for kinds or items without a quantity, hence the check. These connections are
    // made after the start values are set, so from here on a changed value counts as an edit and
    // closes an open sell review.
    for (MarketNumberField* f : {s.qty.data(), s.price.data()})
        if (f) QObject::connect(f, &MarketNumberField::value_changed, f, [this] { update_sell(true); });

    // Closing is off because rebuilding the card is no edit by the player; the block below judges
    // the open review instead.
    update_sell(false);
    // An open sell review of this book moves below the new foot, its title worked out again.
    if (review_ && review_->open_of(QStringLiteral("sell"))) {
        // The title is worked out again from the new page's figures and the new fields. If it
        // differs, what the player was asked to confirm no longer holds and the review closes. If
        // it matches, the review moves to the new column and its rows are refreshed, while the
        // title and op stay as they were when it was opened.
        const qint64 units = s.qty ? s.qty->value() : 1;
        const qint64 price = s.price->value();
        const MarketTrade::Sell f = MarketTrade::sell(price, units, s.figures.bid, fee(), tax());
        const QString name = s.picker ? s.picker->currentText() : s.book.get_text(QStringLiteral("label"));
        if (review_->box()->title_text() != MarketTrade::sell_title(f, units, name, price)) {
            review_->close(MarketTrade::BUYER_MOVED);
        } else {
            review_->attach(col);
            review_->box()->update_rows(MarketTrade::sell_rows(f, price, s.figures.bid, fee(), tax()));
            review_->box()->set_primary_enabled(!s.nothing, s.nothing ? QStringLiteral("You have none of this to sell now.") : QString());
        }
    }
}

// Works the sale out from the current fields and writes the result to the button and note; a
// missing quantity field counts as one unit. Field edits pass closing as true, since an open
// review still shows the old numbers. The card build and the item picker pass false because they
// deal with the review themselves.
void MarketTradeForms::update_sell(bool closing)
{
    if (!sell_ || !sell_->price || !state_) return;
    SellBlock& s = *sell_;
    const qint64 units = s.qty ? s.qty->value() : 1;
    const MarketTrade::Sell f = MarketTrade::sell(s.price->value(), units, s.figures.bid, fee(), tax());
    s.button->setText(f.button);
    // While a sell is pending the button stays disabled and its tooltip gives the waiting text in
    // place of the effect of selling.
    const bool pending = state_->pending_kind() == QLatin1String("sell");
    s.button->setEnabled(!s.nothing && !pending);
    s.button->setToolTip(Kit::tip(QStringLiteral("Sell"), pending ? MarketTrade::WAITING : MarketTrade::sell_effect(s.kind, s.nothing, fee(), tax())));
    if (s.desktop) {
        s.note->setText(f.desktop_lines.join(QLatin1Char('\n')));
    } else {
        s.note->setText(f.phone_note);
        s.note->setToolTip(f.phone_note);
    }
    if (closing && review_ && review_->open_of(QStringLiteral("sell"))) review_->close(MarketTrade::SELL_CHANGED);
}

// Reads the fields at the moment of the click and fixes them in the review's title, rows and op.
// Later edits don't alter that op; they close the review through update_sell.
void MarketTradeForms::open_sell()
{
    if (!sell_ || !review_ || !sell_->price) return;
    SellBlock& s = *sell_;
    const qint64 units = s.qty ? s.qty->value() : 1;
    const qint64 price = s.price->value();
    const MarketTrade::Sell f = MarketTrade::sell(price, units, s.figures.bid, fee(), tax());
    const QString name = s.picker ? s.picker->currentText() : s.book.get_text(QStringLiteral("label"));
    const QString item = s.picker ? s.picker->currentData().toString() : QString();
    // Title and rows count one unit when there is no quantity field, but the op is given 0 in that
    // case. Without a picker it is given an empty item id.
    const Dict op = MarketTrade::sell_op(s.book.get_text(QStringLiteral("type")), price, s.qty ? units : 0, s.picker ? item : QString());
    review_->open(QStringLiteral("sell"), s.column, -1, MarketTrade::sell_title(f, units, name, price),
                  MarketTrade::sell_rows(f, price, s.figures.bid, fee(), tax()), f.button, op);
}

// Follows the same steps as sell_card with a fresh BidBlock. The quantity field exists for "mat"
// alone and the minimum quality for "mod" alone; for other kinds both pointers stay null, and the
// methods below put default values in their place.
void MarketTradeForms::bid_card(QVBoxLayout* into, const Page& page)
{
    if (!state_) return;
    bid_ = std::make_unique<BidBlock>();
    BidBlock& b = *bid_;
    b.book = page.book;
    b.desktop = page.desktop;
    b.kind = MarketTrade::kind_of(page.book.get_text(QStringLiteral("type")));
    QVBoxLayout* col = card(into, QStringLiteral("BuyOrderCard"), QStringLiteral("Buy order"), page.desktop);
    b.column = col;
    QBoxLayout* fields = nullptr;
    QWidget* fields_w = flow_row(fields);
    b.price = spin(1, MarketTrade::PRICE_MAX, MarketTrade::bid_price_start(page.figures), QStringLiteral("bid_price"));
    b.price->setMinimumWidth(96);
    fields->addWidget(field(QStringLiteral("Price"), b.price, b.desktop));
    if (b.kind == QLatin1String("mat")) {
        b.qty = spin(1, 9999, 1, QStringLiteral("bid_qty"));
        b.qty->setMinimumWidth(b.desktop ? 64 : 96);
        fields->addWidget(field(QStringLiteral("Qty"), b.qty, b.desktop));
    } else if (b.kind == QLatin1String("mod")) {
        b.min_q = spin(0, 100, 0, QStringLiteral("min_q"));
        b.min_q->setMinimumWidth(b.desktop ? 64 : 96);
        fields->addWidget(field(QStringLiteral("Min quality"), b.min_q, b.desktop));
    }
    fields->addStretch(1);
    col->addWidget(fields_w);
    b.note = note(QString());
    b.note->setObjectName(QStringLiteral("BidNote"));
    b.button = Kit::button(QStringLiteral("Place buy order"), QString(), QStringLiteral("quiet"));
    b.button->setObjectName(QStringLiteral("PlaceBuyOrder"));
    b.button->setMinimumHeight(34);
    if (b.desktop) {
        col->addWidget(b.note);
        col->addWidget(b.button, 0, Qt::AlignLeft);
    } else {
        auto* foot = new QWidget();
        auto* fr = KitBoxes::row(foot, 12);
        b.note->setWordWrap(false);
        fr->addWidget(b.note, 1);
        fr->addWidget(b.button);
        col->addWidget(foot);
    }
    QObject::connect(b.button, &QAbstractButton::clicked, b.button, [this] { open_bid(); });
    for (MarketNumberField* f : {b.price.data(), b.qty.data(), b.min_q.data()})
        if (f) QObject::connect(f, &MarketNumberField::value_changed, f, [this] { update_bid(true); });
    update_bid(false);
    // Here the review is kept without comparing titles. Its main button copies the state of the
    // card's button, so update_bid has to run first.
    if (review_ && review_->open_of(QStringLiteral("bid"))) {
        review_->attach(col);
        review_->box()->set_primary_enabled(b.button->isEnabled(), b.button->isEnabled() ? QString() : MarketBook::OWNED_WARN);
    }
}

void MarketTradeForms::update_bid(bool closing)
{
    if (!bid_ || !bid_->price || !state_) return;
    BidBlock& b = *bid_;
    const qint64 units = b.qty ? b.qty->value() : 1;
    // The note is worked out from the whole order: a price of 250 and a quantity of 4 pass 1000.
    // Without a quantity field the price itself is passed.
    const QString n = MarketTrade::bid_note(b.price->value() * units, fee());
    b.note->setText(n);
    b.note->setToolTip(n);
    // An item already owned or a bid still pending disables the button. When both hold, the
    // tooltip explains the ownership.
    const bool owned = b.book.get_bool(QStringLiteral("owned"));
    const bool pending = state_->pending_kind() == QLatin1String("bid");
    b.button->setEnabled(!owned && !pending);
    b.button->setToolTip(Kit::tip(QStringLiteral("Place buy order"),
                                  owned ? MarketTrade::OWNED_TIP : pending ? MarketTrade::WAITING : MarketTrade::bid_effect(fee(), tax())));
    if (closing && review_ && review_->open_of(QStringLiteral("bid"))) review_->close(MarketTrade::BID_CHANGED);
}

void MarketTradeForms::open_bid()
{
    if (!bid_ || !review_) return;
    BidBlock& b = *bid_;
    const qint64 price = b.price->value();
    // A kind without a quantity field orders one unit, and one without a quality field passes a
    // minimum of 0, the same value that field starts with.
    const qint64 qty = b.qty ? b.qty->value() : 1;
    const qint64 min_q = b.min_q ? b.min_q->value() : 0;
    const QString type = b.book.get_text(QStringLiteral("type"));
    review_->open(QStringLiteral("bid"), b.column, -1,
                  QStringLiteral("Place a buy order for %1?").arg(b.book.get_text(QStringLiteral("label"))),
                  MarketTrade::bid_rows(b.kind, price, qty, min_q, fee(), tax()), QStringLiteral("Place buy order"),
                  MarketTrade::bid_op(type, b.kind, price, qty, min_q));
}
