/*
 * Sets up the trading forms, clears them between paints and supplies the parts they are built
 * from: cards, notes, number fields and the money figures read from the state. bind has to come
 * first, since it stores the state and creates the review. begin_paint then drops the blocks of
 * the last paint, while the review object lives on. Field values survive too, because spin keeps
 * them in the state's remembered map under a book and field key. The picked listing's lines and
 * the price history are built here as whole cards.
 */
#include "market/market_trade_forms.h"

#include "art/market_parts.h"
#include "art/module_lines.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/market_history_card.h"
#include "market/market_number_field.h"
#include "market/market_review.h"
#include "market/market_state.h"
#include "market/market_trade_blocks.h"

#include <QBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// One row for a field key, matched in spin by exact text. A key without a row gets the general
// Amount tip.
struct FieldTip {
    const char* key;
    const char* title;
    const char* sentence;
};
const FieldTip FIELD_TIPS[] = {
    {"buy_qty", "Quantity", "how many units to buy, cheapest sellers first."},
    {"sell_qty", "Quantity", "how many units (or runs) to sell."},
    {"sell_price", "Price", "the price you ask for each unit, in Scrip."},
    {"bid_price", "Price", "the most you pay for each unit, in Scrip."},
    {"bid_qty", "Quantity", "how many units you want."},
    {"min_q", "Minimum quality", "the lowest module quality you accept."},
};

}  // namespace

// The constructor and destructor are defined here because the header only declares MarketReview
// and the block structs, and unique_ptr needs the complete types to delete them.
MarketTradeForms::MarketTradeForms() = default;
MarketTradeForms::~MarketTradeForms() = default;

// The state is kept by address, so it must outlive these forms. Binding again replaces the review.
void MarketTradeForms::bind(MarketState& state, ReviewBox* review, QWidget* root)
{
    state_ = &state;
    review_ = std::make_unique<MarketReview>(state, review, root);
}

void MarketTradeForms::begin_paint()
{
    buy_.reset();
    sell_.reset();
    bid_.reset();
    if (review_) review_->begin_paint();
}

bool MarketTradeForms::review_placed() const { return review_ && review_->placed(); }

qint64 MarketTradeForms::wallet() const
{
    // The reply's scrip, else the snapshot's.
    if (!state_) return 0;
    const Var& v = state_->view().value(QStringLiteral("scrip"));
    // The test is on the type, not the amount: a reply with scrip 0 gives 0 and does not fall back
    // to the snapshot.
    return v.is_number() ? v.to_int() : state_->snap().get_int(QStringLiteral("scrip"));
}
// Before bind there is no state, and the fee and the tax both read as 0.
qint64 MarketTradeForms::fee() const { return state_ ? state_->view().get_int(QStringLiteral("fee")) : 0; }
double MarketTradeForms::tax() const { return state_ ? state_->view().get_float(QStringLiteral("tax")) : 0.0; }

// Returns the inner column, so callers add their content below the head. The name goes on the
// outer panel, which is what a lookup by object name finds, as the Create orders jump does.
QVBoxLayout* MarketTradeForms::card(QVBoxLayout* into, const QString& name, const QString& title, bool desktop, const QString& right)
{
    QVBoxLayout* col = MarketParts::card(nullptr, desktop ? QPointF(14, 12) : QPointF(16, 14), desktop ? 6 : 10);
    QWidget* panel = col->parentWidget();
    panel->setObjectName(name);
    auto* head = new QWidget();
    auto* hr = KitBoxes::row(head, 8);
    TipLabel* t = desktop ? Kit::column_head(title) : Kit::caps(title);
    t->setObjectName(QStringLiteral("CardTitle"));
    hr->addWidget(t, 1);
    if (!right.isEmpty()) hr->addWidget(Kit::label(right, Pal::LABEL_PX));
    col->addWidget(head);
    into->addWidget(panel);
    return col;
}

TipLabel* MarketTradeForms::note(const QString& text)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setWordWrap(true);
    // A wrapping label can shrink to a very narrow, tall strip; the minimum width prevents that.
    l->setMinimumWidth(120);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
    l->setPalette(pal);
    return l;
}

// The starting value is the remembered one if there is any, else the value passed in, and either
// is forced into the range. With 1 to 5 and a remembered 9 the field starts at 5.
MarketNumberField* MarketTradeForms::spin(qint64 lo, qint64 hi, qint64 value, const QString& key)
{
    qint64 start = value;
    const QString book = state_ ? state_->type() : QString();
    if (!key.isEmpty() && state_) {
        const Var& kept = state_->remembered.value(input_key(book, key));
        if (!kept.is_null()) start = kept.to_int(value);
    }
    // std::clamp is undefined when the upper bound is below the lower. Taking the larger of the
    // two avoids that: lo 1 and hi 0 give a start of 1.
    start = std::clamp(start, lo, std::max(hi, lo));
    auto* f = new MarketNumberField(lo, hi, start);
    f->setObjectName(key.isEmpty() ? QStringLiteral("Amount") : key);
    QString title = QStringLiteral("Amount"), sentence = QStringLiteral("set the amount.");
    for (const FieldTip& t : FIELD_TIPS)
        if (key == QLatin1String(t.key)) {
            title = QString::fromUtf8(t.title);
            sentence = QString::fromUtf8(t.sentence);
        }
    f->setToolTip(Kit::tip(title, sentence));
    if (!key.isEmpty() && state_) {
        MarketState* s = state_;
        // The book and key are captured by value when the field is built, so a change is stored
        // under that book even if the state has since moved to another type.
        QObject::connect(f, &MarketNumberField::value_changed, f, [s, book, key](qint64 v) {
            s->remembered.insert(input_key(book, key), Var(v));
        });
    }
    return f;
}

QWidget* MarketTradeForms::stepper(MarketNumberField* f)
{
    auto* well = new QWidget();
    well->setObjectName(QStringLiteral("Stepper"));
    auto* row = KitBoxes::row(well, 0);
    auto make = [](const QString& text, const QString& tip) {
        TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"));
        b->setFixedSize(30, 32);
        // Without focus on the buttons, a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    TipButton* minus = make(QStringLiteral("−"), Kit::tip(QStringLiteral("Fewer"), QStringLiteral("one fewer to buy.")));
    minus->setObjectName(QStringLiteral("Fewer"));
    TipButton* plus = make(QStringLiteral("+"), Kit::tip(QStringLiteral("More"), QStringLiteral("one more to buy.")));
    plus->setObjectName(QStringLiteral("More"));
    f->setMinimumWidth(40);
    f->setAlignment(Qt::AlignCenter);
    f->setFrame(false);
    f->setFont(Kit::sized(Kit::numeral_font(), Pal::HEAD_PX));
    QObject::connect(minus, &QAbstractButton::clicked, f, [f] { f->step(-1); });
    QObject::connect(plus, &QAbstractButton::clicked, f, [f] { f->step(1); });
    row->addWidget(minus);
    row->addWidget(f, 1);
    row->addWidget(plus);
    return well;
}

// On desktop the label stands above the control, on the phone beside it. An empty label is left
// out and takes no room.
QWidget* MarketTradeForms::field(const QString& label, QWidget* control, bool desktop)
{
    auto* w = new QWidget();
    if (desktop) {
        auto* col = KitBoxes::column(w, 3);
        if (!label.isEmpty()) col->addWidget(Kit::label(label, Pal::LABEL_PX));
        auto* line = new QWidget();
        auto* row = KitBoxes::row(line, 6);
        row->addWidget(control);
        col->addWidget(line);
    } else {
        auto* row = KitBoxes::row(w, 8);
        if (!label.isEmpty()) {
            TipLabel* name = Kit::label(label, Pal::LABEL_PX);
            name->setMinimumHeight(32);
            row->addWidget(name);
        }
        row->addWidget(control);
    }
    return w;
}

void MarketTradeForms::listing_lines(QVBoxLayout* into, const Page& page)
{
    if (!state_ || state_->selected_sell.isEmpty()) return;
    const Dict row = MarketTrade::picked_row(page.book, state_->selected_sell);
    // Adds nothing when the pick is not in this book or when its row has no lines to show.
    if (row.empty() || !ModuleLines::carries_lines(Var(row))) return;
    QVBoxLayout* col = MarketParts::card(nullptr, QPointF(12, 10), 4);
    col->parentWidget()->setObjectName(QStringLiteral("ListingLines"));
    col->addWidget(Kit::caps(QStringLiteral("Picked listing")));
    if (QWidget* block = ModuleLines::lines_block(nullptr, Var(row))) col->addWidget(block);
    into->addWidget(col->parentWidget());
}

void MarketTradeForms::price_history(QVBoxLayout* into, const Page& page)
{
    QVBoxLayout* col = MarketParts::card(nullptr, QPointF(0, 0), 0);
    QWidget* panel = col->parentWidget();
    panel->setObjectName(QStringLiteral("PriceHistoryCard"));
    col->addWidget(new MarketHistoryCard(page.book.get_array(QStringLiteral("history")), page.desktop));
    into->addWidget(panel);
}
