// The Buy now block: quantity, estimate, fill line, warning and Buy, and its review kept in step.

#include "market/market_trade_forms.h"

#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/review_box.h"
#include "market/market_review.h"
#include "market/market_state.h"
#include "market/market_trade_blocks.h"

#include <QLayout>
#include <QScrollArea>

using engine::Array;
using engine::Dict;

namespace {

// The layout that holds w and w's index in it.
std::pair<QBoxLayout*, int> place_of(QWidget* w)
{
    // A null or parentless widget gives no layout and index -1, and so does a parent whose layout
    // is not a box. Callers add one to the index, so they then pass a null layout and slot 0.
    if (!w || !w->parentWidget()) return {nullptr, -1};
    auto* box = qobject_cast<QBoxLayout*>(w->parentWidget()->layout());
    return {box, box ? box->indexOf(w) : -1};
}

// Changes only the text colour: the palette is copied, altered and set back, so its other roles
// stay as they were.
void warn_tone(QWidget* l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Pal::WARN);
    l->setPalette(pal);
}

}  // namespace

// Passing no line makes build_buy create its own row for the controls, inside this card's column.
void MarketTradeForms::buy_now(QVBoxLayout* into, const Page& page)
{
    QVBoxLayout* col = card(into, QStringLiteral("BuyNowCard"), QStringLiteral("Buy now"), page.desktop);
    build_buy(col, nullptr, page);
}

void MarketTradeForms::buy_line(QBoxLayout* into, const Page& page)
{
    // The phone price card's buy line: the controls inline, the notes and the review under it.
    QWidget* line = into->parentWidget();
    // The notes and the review go in the column that holds the line's own widget, so that widget
    // must already sit in a parent with a vertical box layout when this runs.
    auto* column = line && line->parentWidget() ? qobject_cast<QVBoxLayout*>(line->parentWidget()->layout()) : nullptr;
    build_buy(column, into, page);
}

// Builds one of two shapes: with a line the controls go straight into it, without one they get a
// new row in the column. The labels start empty; the closing update_buy fills them.
void MarketTradeForms::build_buy(QVBoxLayout* column, QBoxLayout* line, const Page& page)
{
    if (!state_) return;
    // The new block replaces the former one. The handlers below read buy_ when they fire and do
    // not capture b, so they reach whichever block is then in place.
    buy_ = std::make_unique<BuyBlock>();
    BuyBlock& b = *buy_;
    b.book = page.book;
    b.figures = page.figures;
    b.desktop = page.desktop;
    b.phone_line = line != nullptr;
    // Inline puts Buy in the same row as the quantity and the total: on the phone line, and on a
    // desktop page that is not sided. Otherwise the button stands on its own under the notes.
    b.inline_ = line != nullptr || (page.desktop && !page.sided);

    auto* row_w = line ? nullptr : new QWidget();
    QBoxLayout* row = line ? line : KitBoxes::row(row_w, 10);
    // The key lets spin bring back the quantity last set for this book; the 1 counts only when
    // nothing is remembered.
    b.qty = spin(1, MarketTrade::QTY_MAX, 1, QStringLiteral("buy_qty"));
    QWidget* step = stepper(b.qty);
    if (page.desktop) {
        auto* q = new QWidget();
        auto* qc = KitBoxes::column(q, 2);
        qc->addWidget(Kit::caps(QStringLiteral("Qty")));
        qc->addWidget(step);
        row->addWidget(q);
    } else {
        row->addWidget(step);
    }
    if (!line) row->addStretch(1);
    auto* tot = new QWidget();
    tot->setObjectName(QStringLiteral("BuyTotal"));
    auto* tc = KitBoxes::column(tot, 2);
    TipLabel* cap = Kit::caps(QStringLiteral("Estimated total"));
    cap->setAlignment(Qt::AlignRight);
    tc->addWidget(cap);
    b.total = Kit::label(QString(), Pal::HEAD_PX);
    b.total->setObjectName(QStringLiteral("BuyTotalValue"));
    b.total->setFont(Kit::sized(Kit::numeral_font(), Pal::HEAD_PX));
    b.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tc->addWidget(b.total);
    QString total_tip = QStringLiteral("what the quantity costs at the prices on the book now, cheapest sellers first; each unit settles at its seller's price. The market lists the %1 cheapest sell orders, so the estimate covers those.")
                            .arg(MarketTrade::VIEW_ASKS);
    // The caveat label is hidden in the inline shape, so its sentence moves into the total's tip.
    if (b.inline_) total_tip += QLatin1Char(' ') + MarketTrade::CAVEAT;
    tot->setToolTip(Kit::tip(QStringLiteral("Estimated total"), total_tip));
    row->addWidget(tot);

    b.button = Kit::button(QStringLiteral("Buy"), QString(), QStringLiteral("primary"));
    b.button->setObjectName(QStringLiteral("BuyButton"));
    b.button->setFixedSize(96, page.desktop ? 34 : 40);
    if (b.inline_) row->addWidget(b.button);
    if (row_w && column) column->addWidget(row_w);

    b.legs = note(QString());
    b.legs->setObjectName(QStringLiteral("FillLine"));
    b.legs->setToolTip(Kit::tip(QStringLiteral("Fills from"),
                                QStringLiteral("pick a seller's price in Sellers to buy from that order only; pick it again to go back to cheapest first.")));
    b.caveat = note(MarketTrade::CAVEAT);
    b.caveat->setObjectName(QStringLiteral("BuyCaveat"));
    b.caveat->setVisible(!b.inline_);
    b.warn = note(QString());
    b.warn->setObjectName(QStringLiteral("BuyWarning"));
    warn_tone(b.warn);
    b.warn->hide();
    b.cover = note(QString());
    b.cover->setObjectName(QStringLiteral("BuyCover"));
    b.cover->hide();
    if (column) {
        for (QWidget* w : {static_cast<QWidget*>(b.legs.data()), static_cast<QWidget*>(b.caveat.data()), static_cast<QWidget*>(b.warn.data())})
            column->addWidget(w);
        if (!b.inline_) column->addWidget(b.button, 0, Qt::AlignLeft);
        column->addWidget(b.cover);
    }
    // The review takes the slot after the anchor. Inline, that is below the cover note, the last
    // thing added to the column; otherwise it is right under the button, ahead of the cover note.
    b.anchor = b.inline_ ? static_cast<QWidget*>(b.cover.data()) : static_cast<QWidget*>(b.button.data());

    if (line) {
        // A type that starts with hull: leads to SellCard and its sell_price field, any other type
        // to BuyOrderCard and bid_price.
        const bool hull = page.book.get_text(QStringLiteral("type")).startsWith(QLatin1String("hull:"));
        TipButton* jump = Kit::button(QStringLiteral("Create orders"),
                                      Kit::tip(QStringLiteral("Create orders"),
                                               hull ? QStringLiteral("goes to the Sell form below to list a spare hull; ships take no buy orders.")
                                                    : QStringLiteral("goes to the order forms below, Sell and then Buy order, to name the price you pay.")),
                                      QStringLiteral("quiet"));
        jump->setObjectName(QStringLiteral("CreateOrders"));
        jump->setFixedHeight(40);
        QObject::connect(jump, &QAbstractButton::clicked, jump, [this, hull] {
            // The form is looked up by object name at the click, from the window down, because
            // this line holds no pointer to it. If the card is not there, the click does nothing.
            QWidget* page_root = buy_ && buy_->button ? buy_->button->window() : nullptr;
            if (!page_root) return;
            QWidget* form = page_root->findChild<QWidget*>(hull ? QStringLiteral("SellCard") : QStringLiteral("BuyOrderCard"));
            auto* price = form ? form->findChild<MarketNumberField*>(hull ? QStringLiteral("sell_price") : QStringLiteral("bid_price")) : nullptr;
            if (!form) return;
            // Climbs from the form and scrolls only the nearest scroll area around it.
            for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(w)) {
                    s->ensureWidgetVisible(form, 0, 0);
                    break;
                }
            if (price) price->setFocus(Qt::OtherFocusReason);
        });
        line->addWidget(jump);
    }

    // The purchase is worked out again at the click from the quantity, pick, wallet and tax of
    // that moment, and the click is dropped if it is no longer on.
    QObject::connect(b.button, &QAbstractButton::clicked, b.button, [this] {
        if (!buy_ || !review_) return;
        const MarketTrade::BuyIn in{buy_->book, buy_->figures, buy_->qty->value(), state_->selected_sell, wallet(), tax(), 0,
                                    state_->pending_kind() == QLatin1String("buy")};
        const MarketTrade::Buy now = MarketTrade::buy(in);
        if (!now.on) return;
        auto [box, at] = place_of(buy_->anchor);
        // With the anchor at index 5 the review is asked for at 6, directly after it.
        review_->open(QStringLiteral("buy"), box, at + 1, MarketTrade::buy_title(now.fill.units, buy_->book.get_text(QStringLiteral("label"))),
                      MarketTrade::buy_rows(buy_->book, now.fill.units, now.fill.cost, wallet(), state_->selected_sell), now.text,
                      MarketTrade::buy_op(buy_->book, state_->selected_sell, now.fill.units));
    });
    // Connected after spin's own handler on the same signal, so the new quantity is already
    // remembered when update_buy runs. The field is also the context object, which ends the link
    // with it.
    QObject::connect(b.qty, &MarketNumberField::value_changed, b.qty, [this] { update_buy(); });

    // An open buy review of this book comes back right after the anchor.
    if (review_ && review_->open_of(QStringLiteral("buy"))) {
        auto [box, at] = place_of(b.anchor);
        review_->attach(box, at + 1);
    }
    // Runs last, so the labels, the button and a review just put back all take their values from
    // one calculation.
    update_buy();
}

// Works out the purchase once, then writes it to the labels and the button, and last to an open
// buy review. Call it after anything that changes the quantity or the pick.
void MarketTradeForms::update_buy()
{
    // The QPointer reads null once the field is deleted, so a late call ends here.
    if (!buy_ || !buy_->qty || !state_) return;
    BuyBlock& b = *buy_;
    const qint64 limit = state_->snap().get_dict(QStringLiteral("fleets")).get_int(QStringLiteral("store_limit"));
    const MarketTrade::BuyIn in{b.book, b.figures, b.qty->value(), state_->selected_sell, wallet(), tax(), limit,
                                state_->pending_kind() == QLatin1String("buy")};
    const MarketTrade::Buy now = MarketTrade::buy(in);
    // A stored pick counts only while its row is in this book; an id that is not found is treated
    // as no pick.
    const bool pick = !MarketTrade::picked_row(b.book, state_->selected_sell).empty();
    b.button->setText(now.text);
    QString effect = now.effect;
    // Off desktop the fill line can be hidden, so its text joins the button's tip, except while a
    // buy is pending.
    if (!b.desktop && !now.legs_line.isEmpty() && !in.pending) effect += QLatin1Char(' ') + now.legs_line;
    b.button->setToolTip(Kit::tip(QStringLiteral("Buy"), effect));
    b.button->setEnabled(now.on);
    b.total->setText(now.total);
    b.cover->setText(now.cover);
    // Shown on desktop only when the cost is above the wallet: 500 against 400 shows it, 400
    // against 400 does not.
    b.cover->setVisible(b.desktop && now.fill.cost > wallet());
    b.legs->setText(now.legs_line);
    // The phone line shows the fill text only for a picked seller; the other shapes show it
    // whenever there is some.
    b.legs->setVisible(!now.legs_line.isEmpty() && (!b.phone_line || pick));
    b.warn->setText(now.warning.isEmpty() ? QString() : QStringLiteral("! ") + now.warning);
    b.warn->setVisible(!now.warning.isEmpty());

    // The open buy review follows the quantity and the pick.
    if (!review_ || !review_->open_of(QStringLiteral("buy"))) return;
    const QString asked = review_->op().get_text(QStringLiteral("order"));
    const QString current = pick ? state_->selected_sell : QString();
    // An open review must not slide over to another seller, so a pick that differs from the op's
    // order closes it. An empty op has no order to compare and goes on to the refresh.
    if (!review_->op().empty() && asked != current) {
        // The closing message depends on why. If the review asked for order A and the pick is now
        // B, it says PICK_CHANGED while A is still in the book and PICK_LEFT once A is gone.
        const bool vanished = !asked.isEmpty() && MarketTrade::picked_row(b.book, asked).empty();
        review_->close(vanished ? MarketTrade::PICK_LEFT : MarketTrade::PICK_CHANGED);
        return;
    }
    const QString title = MarketTrade::buy_title(now.fill.units, b.book.get_text(QStringLiteral("label")));
    const Array rows = MarketTrade::buy_rows(b.book, now.fill.units, now.fill.cost, wallet(), current);
    const Dict op = MarketTrade::buy_op(b.book, current, now.fill.units);
    ReviewBox* box = review_->box();
    // The title is built from the unit count and the label. When it changes the review is opened
    // again in the same slot; otherwise the rows, button text and op are replaced in place.
    if (box->title_text() != title) {
        auto [lay, at] = place_of(b.anchor);
        review_->open(QStringLiteral("buy"), lay, at + 1, title, rows, now.text, op);
        // The box is fetched again after open, so the last line acts on the one now in use.
        box = review_->box();
    } else {
        box->update_rows(rows);
        box->primary_button()->setText(now.text);
        // The op has to change along with the rows, or confirming would send a quantity other than
        // the one displayed.
        review_->set_op(op);
    }
    box->set_primary_enabled(now.on, now.on ? QString() : (now.warning.isEmpty() ? QStringLiteral("Nothing to buy at these prices.") : now.warning));
}
