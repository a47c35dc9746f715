// The My orders tab: the sort chips, one card of the pilot's open orders with a Cancel on each,
// and the cancel review kept true to the orders as replies arrive.

#include "market/market_trade_forms.h"

#include "art/item_tip.h"
#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/flow_box.h"
#include "kit/kit_list_filter.h"
#include "market/market_catalogue.h"
#include "market/market_orders.h"
#include "market/market_review.h"
#include "market/market_state.h"

#include <QBoxLayout>
#include <QLayout>
#include <QPainter>

#include "engine/frame_loop.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A desktop window narrower than this folds an order into two lines: 559 is compact, 560 is not.
constexpr int COMPACT_WORKSPACE_W = 560;

TipLabel* tinted(const QString& text, int px, const QColor& tone)
{
    TipLabel* l = Kit::label(text, px);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, tone);
    l->setPalette(pal);
    return l;
}

// The SELL / BUY tag: outlined, without fill.
class SideTag : public TipLabel {
public:
    SideTag(const QString& text, const QColor& edge) : TipLabel(text), edge_(edge) {}
    void paintEvent(QPaintEvent* e) override
    {
        // The base class paints the text first; the outline then goes over it with a pen and no
        // brush, so the inside stays unfilled.
        TipLabel::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(edge_, 1));
        // Moving the edge in by half a pixel puts the one pixel pen wholly inside the widget and
        // keeps it sharp. A tag of 40 by 20 is outlined from 0.5, 0.5 to 39.5, 19.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    QColor edge_;
};

// The search starts at w itself and goes up through the parents; null means none of them has the
// name.
QWidget* market_window_of(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("MarketWindow")) return w;
    return nullptr;
}

}  // namespace

// Rebuilds the whole tab from the view's orders. There are three ways out: no orders at all, all
// of them filtered away, or the card of rows. An open cancel review has to be attached again on
// whichever way is taken, so a new early return needs that step too.
void MarketTradeForms::my_orders(QVBoxLayout* into, const Dict& view)
{
    if (!state_) return;
    const bool phone = Kit::phone();
    const bool desktop = !phone;
    QWidget* win = market_window_of(into->parentWidget());
    // If the window is not found or has no width yet, the list is not compact and gets the full
    // columns.
    const bool compact = desktop && win && win->width() > 0 && win->width() < COMPACT_WORKSPACE_W;
    const bool columns = desktop && !compact;
    const Array mine = view.get_array(QStringLiteral("mine"));

    auto place_review_at_end = [this, into] {
        // Only a cancel review belongs to this tab; one of another kind is left alone.
        if (review_ && review_->is_open() && review_->kind() == QLatin1String("cancel")) review_->attach(into);
    };

    if (mine.empty()) {
        QWidget* empty = Kit::empty_state(nullptr, QStringLiteral("No open orders"),
                                          QStringLiteral("Sell and buy orders you place wait here until they fill, expire or you cancel them."),
                                          QStringLiteral("Browse items"), [this] { state_->set_tab(QStringLiteral("browse")); },
                                          Kit::tip(QStringLiteral("Browse items"), QStringLiteral("opens Browse, where each item's Sell and Buy order forms are.")));
        empty->setObjectName(QStringLiteral("MineEmpty"));
        into->addWidget(empty);
        if (review_ && review_->is_open() && review_->kind() == QLatin1String("cancel")) {
            place_review_at_end();
            // The order it speaks of is gone with the rest.
            const Dict row = review_->order_row;
            const QString end = MarketOrders::closed_end(view, row.get_text(QStringLiteral("id")));
            // The review stays open but becomes a statement: one line on how the order ended, with
            // the confirm button disabled since there is nothing left to cancel.
            review_->box()->update_rows(Array{MarketOrders::gone_line(row.get_text(QStringLiteral("label")), end)});
            review_->box()->set_primary_enabled(false, MarketOrders::NOTHING_LEFT);
            if (!row.get_bool(QStringLiteral("gone"))) {
                // The mark is kept on the review's own row, which lasts across paints, so the
                // notice is posted once and not again at the next repaint.
                review_->order_row.insert(QStringLiteral("gone"), true);
                state_->post(MarketOrders::gone_notice(row.get_text(QStringLiteral("label")), end), MarketState::Role::Notice);
            }
        }
        return;
    }

    // Sort chips.
    const QString sort_key = state_->sort_key(MarketOrders::SORT_TAB);
    auto* sort_w = new QWidget();
    sort_w->setObjectName(QStringLiteral("MineSort"));
    // Wraps when the pane is narrow: the chips, then the filter.
    auto* sr = new FlowBox(sort_w, 6, 6);
    sr->addWidget(desktop ? Kit::column_head(QStringLiteral("Sort")) : Kit::caps(QStringLiteral("Sort")));
    // The first text is the column as the stored sort key names it, the second is what the chip
    // shows.
    const QList<std::pair<QString, QString>> chips{{"item", "Item"}, {"price", "Price"}, {"expiry", "Time left"}};
    for (const auto& [column, name] : chips) {
        KitButton* chip = Kit::chip(MarketOrders::chip_text(name, column, sort_key, phone));
        chip->setObjectName(QStringLiteral("Sort_") + column);
        chip->setCheckable(true);
        // The part of the sort key before the colon names the column, so a key that starts with
        // price: checks the Price chip.
        chip->setChecked(sort_key.section(QLatin1Char(':'), 0, 0) == column);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setToolTip(Kit::tip(QStringLiteral("Sort by ") + name.toLower(), QStringLiteral("orders this list by it; click again to reverse.")));
        // C++17 does not let a lambda capture a structured binding, so the column is copied into a
        // plain variable first.
        const QString col = column;
        QObject::connect(chip, &QAbstractButton::clicked, chip, [this, col] {
            // The sort key is read again at the click, so the next one follows from the current
            // order and not from the one at paint time.
            const QString now = state_->sort_key(MarketOrders::SORT_TAB);
            state_->set_sort_key(MarketOrders::SORT_TAB, MarketOrders::next_sort(now, col));
            state_->repaint();
        });
        sr->addWidget(chip);
    }

    // The orders' filter over the taxonomy of the orders present.
    Array keys;
    // The types come from all open orders, before filtering. Taking them from the kept rows would
    // make the other categories disappear as soon as one was chosen.
    for (const Var& v : mine) keys.append(v.get_text(QStringLiteral("type")));
    const MarketCatalogue::Taxonomy tax = MarketCatalogue::taxonomy(state_->tree_data(), state_->snap(), keys, Dict());
    auto* filter = new KitListFilter();
    filter->setObjectName(QStringLiteral("MineFilter"));
    filter->guard = win;
    // The filter widget is new at each paint, while this object stays. The first time it is set up
    // from its own stored choice key; afterwards it resumes with the two picks held here.
    if (!mine_seen_) {
        filter->setup(QStringLiteral("market"), tax.rows, QStringLiteral("orders"), MarketOrders::SORT_TAB);
        mine_seen_ = true;
    } else {
        filter->resume(QStringLiteral("market"), tax.rows, QStringLiteral("orders"), {mine_pick_cat_, mine_pick_sub_}, MarketOrders::SORT_TAB);
    }
    // Read back from the filter, so the members match what it really holds after setup or resume.
    mine_pick_cat_ = filter->category;
    mine_pick_sub_ = filter->subcategory;
    QObject::connect(filter, &KitListFilter::changed, filter, [this](const QString& cat, const QString& sub) {
        mine_pick_cat_ = cat;
        mine_pick_sub_ = sub;
        MarketState* st = state_;
        // The filter is rebuilt by the repaint: repaint after its own handler.
        engine::defer([st] { st->repaint(); });
    });
    sr->addWidget(filter);
    into->addWidget(sort_w);

    // Rows the filter lets through, and always the workspace command's order; sorted when a sort is stored.
    Array kept;
    for (const Var& v : mine) {
        const QString type = v.get_text(QStringLiteral("type"));
        // The awaited order skips the filter only while it is marked as the pilot's and has units
        // left. With left at 0 it is filtered like the others.
        const bool command = v.get_text(QStringLiteral("id")) == state_->waiting_order() && v.get_bool(QStringLiteral("mine")) &&
                             v.get_int(QStringLiteral("left")) > 0;
        if (command || filter->keeps(MarketCatalogue::cat_of(tax, type), MarketCatalogue::sub_of(tax, type))) kept.append(v);
    }
    // Orders exist but none passes. The filter stays above the message so the choice can be
    // changed.
    if (kept.empty()) {
        TipLabel* none = Kit::empty_line(nullptr, filter->empty_text());
        none->setObjectName(QStringLiteral("MineFiltered"));
        into->addWidget(none);
        place_review_at_end();
        return;
    }
    const Array rows = MarketOrders::sorted(kept, sort_key);
    QVBoxLayout* col = MarketParts::card(nullptr, QPointF(12, 8), 0);
    QWidget* card = col->parentWidget();
    if (desktop) {
        card->setObjectName(QStringLiteral("MyOrders"));
        auto* head = new QWidget();
        auto* hr = KitBoxes::row(head, 8);
        hr->addWidget(Kit::column_head(QStringLiteral("My orders")), 1);
        // Counts the rows shown, not all open orders: with five orders and two let through it
        // reads 2 open.
        hr->addWidget(Kit::label(QStringLiteral("%1 open").arg(rows.size()), Pal::LABEL_PX));
        col->addWidget(head);
    } else {
        card->setObjectName(QStringLiteral("MyOrdersPhone"));
    }
    if (columns) {
        auto* heads = new QWidget();
        heads->setObjectName(QStringLiteral("MineColumns"));
        heads->setFixedHeight(22);
        auto* hr = KitBoxes::row(heads, 10);
        // A width of 0 makes the column take the spare room. The widths 40, 150, 70 and 110 and
        // the spacing of 10 repeat those of the rows below; change both together or the headings
        // no longer line up.
        auto head = [&](const QString& t, int w, Qt::Alignment a) {
            TipLabel* l = Kit::column_head(t);
            l->setAlignment(a | Qt::AlignBottom);
            if (w > 0) l->setFixedWidth(w);
            hr->addWidget(l, w > 0 ? 0 : 1);
        };
        head(QString(), 40, Qt::AlignLeft);
        head(QStringLiteral("Item"), 0, Qt::AlignLeft);
        head(QStringLiteral("Left × price each"), 150, Qt::AlignRight);
        head(QStringLiteral("Expires"), 70, Qt::AlignRight);
        head(QString(), 110, Qt::AlignRight);
        col->addWidget(heads);
    }

    // The id of the order the open cancel review speaks of, or empty when there is no such review.
    // It is read before the loop, which may replace order_row.
    const QString review_id = review_ && review_->is_open() && review_->kind() == QLatin1String("cancel")
                                  ? review_->order_row.get_text(QStringLiteral("id"))
                                  : QString();
    // Tells the code after the loop whether the review found its row among those shown.
    bool placed = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Dict row = rows.at(i).to_dict();
        const QString id = row.get_text(QStringLiteral("id"));
        const bool sell = row.get_text(QStringLiteral("side")) == QLatin1String("sell");
        // The rules take slots in the column as well, so a row's slot is not i. That is why the
        // review's place is found with indexOf.
        if (i > 0) col->addWidget(MarketParts::rule(nullptr, 0));
        auto* line = new QWidget();
        // The awaited order gets a fixed name, so it can be found without knowing its id.
        line->setObjectName(id == state_->waiting_order() ? QStringLiteral("WorkspaceOrder") : QStringLiteral("MineRow_") + id);
        line->setMinimumHeight(40);
        QBoxLayout* first = nullptr;
        QBoxLayout* second = nullptr;
        // Compact rows hold the tag and name on the first line, the amount, time and button on the
        // second.
        if (compact) {
            auto* lc = KitBoxes::column(line, 2);
            auto* a = new QWidget();
            first = KitBoxes::row(a, 10);
            auto* b = new QWidget();
            second = KitBoxes::row(b, 8);
            lc->addWidget(a);
            lc->addWidget(b);
        } else {
            // Both pointers lead to the same row here, so the code below can add to first and
            // second without asking which layout it is in.
            first = second = KitBoxes::row(line, 10);
        }
        // On desktop a sell tag is neutral and a buy tag takes the sea colour. On the phone both
        // take it, with a fainter outline.
        const QColor tag_tone = desktop && sell ? Kit::ink(Pal::INK_200) : QColor(Pal::SEA);
        const QColor edge = desktop && sell ? QColor(Pal::NEW_LINE_2) : (desktop ? QColor(Pal::SEA) : Pal::SEA.alpha(0.6));
        auto* tag = new SideTag(sell ? QStringLiteral("SELL") : QStringLiteral("BUY"), edge);
        tag->setFont(Kit::sized(tag->font(), Pal::LABEL_PX));
        {
            QPalette pal = tag->palette();
            pal.setColor(QPalette::WindowText, tag_tone);
            tag->setPalette(pal);
        }
        tag->setObjectName(QStringLiteral("SideTag"));
        tag->setMinimumWidth(40);
        tag->setAlignment(Qt::AlignCenter);
        tag->setToolTip(Kit::tip(QStringLiteral("Your %1 order").arg(sell ? QStringLiteral("sell") : QStringLiteral("buy")),
                                 QStringLiteral("an open order of yours on the book.")));
        tag->setFixedHeight(20);
        first->addWidget(tag, 0, Qt::AlignVCenter);
        if (row.contains(QStringLiteral("class_id"))) {
            // The class is held within the list of size tags, so an unexpected number cannot read
            // past its ends. With four tags, 7 becomes 3 and -1 becomes 0.
            const int size = int(std::clamp<qint64>(row.get_int(QStringLiteral("class_id")), 0, ItemTip::SIZE_TAGS.size() - 1));
            TipLabel* badge = tinted(ItemTip::SIZE_TAGS.at(size), Pal::LABEL_PX, Kit::ink(Pal::INK_300));
            badge->setObjectName(QStringLiteral("SizeBadge"));
            first->addWidget(badge);
        }
        const qint64 left = row.get_int(QStringLiteral("left"));
        const qint64 price = row.get_int(QStringLiteral("price"));
        const QString span = MarketOrders::span(row.get_int(QStringLiteral("expires_in")));
        TipLabel* name = Kit::label(row.get_text(QStringLiteral("label")));
        name->setObjectName(QStringLiteral("OrderName"));
        name->setMinimumWidth(40);
        // Ignoring the text's own width lets a long name give way to the amount, time and button,
        // down to the minimum of 40. The full name remains in the tip.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(Kit::tip(row.get_text(QStringLiteral("label")),
                                  QStringLiteral("%1 left at %2 Scrip each; expires in %3.").arg(left).arg(MarketParts::money(price), span)));
        first->addWidget(name, 1);
        const QString amount = QStringLiteral("%1 × %2").arg(desktop ? MarketParts::money(left) : QString::number(left), MarketParts::money(price));
        TipLabel* amt = Kit::label(amount);
        amt->setObjectName(QStringLiteral("OrderAmount"));
        amt->setFont(Kit::sized(Kit::tabular_body_font(), Pal::BODY_PX));
        amt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (columns) amt->setFixedWidth(150);
        // In the compact layout the amount takes the spare room of the second line and so pushes
        // the time and button to the right.
        second->addWidget(amt, compact ? 1 : 0);
        TipLabel* when = Kit::label(columns ? span : span + QStringLiteral(" left"), desktop ? Pal::BODY_PX : Pal::LABEL_PX);
        when->setObjectName(QStringLiteral("OrderLeft"));
        when->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        when->setMinimumWidth(columns ? 70 : 44);
        when->setToolTip(Kit::tip(QStringLiteral("Time left"), QStringLiteral("how long this order stays on the book before it expires.")));
        second->addWidget(when);
        TipButton* cancel = Kit::button(QStringLiteral("Cancel"),
                                        Kit::tip(QStringLiteral("Cancel"), QStringLiteral("withdraws this order from the book; asks first and says what comes back.")),
                                        QStringLiteral("danger"));
        cancel->setObjectName(QStringLiteral("CancelOrder"));
        // Only the order whose cancel is under way loses its button; the other rows can still be
        // used.
        if (state_->pending_kind() == QLatin1String("cancel") && state_->pending_order() == id) {
            cancel->setEnabled(false);
            cancel->setToolTip(Kit::tip(QStringLiteral("Cancel"), MarketTrade::WAITING));
        }
        if (columns) {
            // The slot is as wide as the last, untitled heading, and the stretch holds the button
            // at its right edge.
            auto* slot = new QWidget();
            slot->setFixedWidth(110);
            auto* s = KitBoxes::row(slot, 0);
            s->addStretch(1);
            s->addWidget(cancel);
            second->addWidget(slot);
        } else {
            second->addWidget(cancel);
        }
        col->addWidget(line);
        // The row is captured by value because the loop's copy ends with the pass. The column and
        // line belong to the same card as the button, so they are there whenever it can be
        // clicked.
        QObject::connect(cancel, &QAbstractButton::clicked, cancel, [this, row, col, line, sell] {
            if (!review_) return;
            // Looked up at the click, because a review opened under an earlier row moves the later
            // ones down.
            const int at = col->indexOf(line);
            review_->open(QStringLiteral("cancel"), col, at + 1,
                          QStringLiteral("Cancel this %1 order?").arg(sell ? QStringLiteral("sell") : QStringLiteral("buy")),
                          MarketOrders::cancel_rows(row), QStringLiteral("Cancel order"),
                          MarketOrders::cancel_op(row.get_text(QStringLiteral("id")), state_->type()), QStringLiteral("Keep order"),
                          QStringLiteral("danger"));
            // Later paints use this row to find the order again by id, and to name it once it is
            // gone.
            review_->order_row = row;
        });
        if (!review_id.isEmpty() && id == review_id) {
            // This is how a review left open by the last paint returns under its own order. Its
            // rows are written again because the quantity left may have changed since.
            review_->attach(col, col->indexOf(line) + 1);
            review_->order_row = row;
            review_->box()->update_rows(MarketOrders::cancel_rows(row));
            review_->box()->set_primary_enabled(true);
            placed = true;
        }
    }
    into->addWidget(card);
    // The review's order is not among the rows shown, so the review goes to the end of the card.
    // The order may only be hidden by the filter, or it may be gone.
    if (!review_id.isEmpty() && !placed) {
        review_->attach(col);
        // The search runs over the unfiltered orders, which tells the two cases apart. An order
        // that is found can still be cancelled, so its review is refreshed and stays enabled.
        const Dict found = MarketOrders::find(mine, review_id);
        if (!found.empty()) {
            review_->order_row = found;
            review_->box()->update_rows(MarketOrders::cancel_rows(found));
            review_->box()->set_primary_enabled(true);
        } else {
            const QString label = review_->order_row.get_text(QStringLiteral("label"));
            const QString end = MarketOrders::closed_end(view, review_id);
            // With the order gone, its label can come only from the row the review kept, and the
            // way it ended from the view.
            review_->box()->update_rows(Array{MarketOrders::gone_line(label, end)});
            review_->box()->set_primary_enabled(false, MarketOrders::NOTHING_LEFT);
            // As with the empty list, the mark keeps later repaints from posting the notice again.
            if (!review_->order_row.get_bool(QStringLiteral("gone"))) {
                review_->order_row.insert(QStringLiteral("gone"), true);
                state_->post(MarketOrders::gone_notice(label, end), MarketState::Role::Notice);
            }
        }
    }
    if (desktop) {
        TipLabel* n = note(QStringLiteral("The quantity left and the refund can change until a cancel goes through."));
        n->setObjectName(QStringLiteral("MineNote"));
        into->addWidget(n);
    }
}
