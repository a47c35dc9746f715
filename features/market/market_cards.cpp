/*
 * Builds the two cards of an order book as a fresh widget tree from one Context, which is read and
 * not changed. books_row picks the direction and the optional columns, then calls card for each
 * side; card sorts the orders, adds the broker's price as a row, measures the columns, and gives
 * heads and cells the same widths. Clicks leave through the sort and pick callbacks, which are
 * copied into the connections, so the Context may die once the call returns. No function here
 * alters a card already built, so showing a new sort key or picked order means building the row
 * again.
 */
#include "market/market_cards.h"

#include "art/item_tip.h"
#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/market_book.h"
#include "market/market_layout.h"
#include "market/market_row.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QScrollArea>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Pixels between a price and its size tag. The price column's width reserves the same gap, so both
// uses must share this constant.
constexpr int BADGE_GAP = 5;

// The numbers are column ids, not positions on screen: card shows them in the order 1, 0, 2, 4, 3.
// They also index MarketBook::BOOK_COLUMNS, so a new column needs a matching entry there, a base
// width and a cell text.
QString head_name(int col, bool sells, bool desktop)
{
    switch (col) {
    case 0: return QStringLiteral("Qty");
    case 1: return QStringLiteral("Price");
    case 2: return !sells && desktop ? QStringLiteral("Min quality") : QStringLiteral("Quality");
    case 3: return QStringLiteral("Where");
    default: return QStringLiteral("Dur");
    }
}

// What the column means on this side goes in front of the sorting help. The title is asked for
// with desktop set to true, so a buyers' head reading "Quality" on a phone still has "Min quality"
// in its tip.
QString head_tip(int col, bool sells)
{
    QString s = QStringLiteral("click to sort this book by it; click again to reverse.");
    if (col == 2 && !sells) s.prepend(QStringLiteral("the lowest quality each buyer accepts; "));
    if (col == 4) s.prepend(sells ? QStringLiteral("the listed module's durability, out of 100; ") : QStringLiteral("a buy order takes any durability; "));
    return Kit::tip(head_name(col, sells, true), s);
}

// The label lets mouse events through to the MarketRow beneath, which carries the tooltip and
// reports the press; a label that took them would leave dead spots in a pickable row. The colour
// is written with its alpha, so translucent inks survive the style sheet.
TipLabel* cell(const QString& text, const QColor& tone, bool tabular, Qt::Alignment align)
{
    auto* l = new TipLabel(text);
    l->setFont(tabular ? Kit::tabular_body_font() : Kit::body_font());
    l->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name(QColor::HexArgb)));
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Rounds up and adds two spare pixels so that text is not clipped by a fraction: an advance of
// 30.2 gives 31 + 2 = 33. The measure uses the tabular font even for Where texts, which are drawn
// in the body font.
int text_w(const QString& text)
{
    return int(std::ceil(QFontMetricsF(Kit::tabular_body_font()).horizontalAdvance(text))) + 2;
}

}  // namespace

// The returned widget has no parent, so the caller takes ownership by placing it in a layout or
// under a parent.
QWidget* MarketCards::books_row(const Context& c)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("BooksRow"));
    // Cards stack whenever the layout is not desktop; on desktop they stack only when folded.
    const bool vertical = (c.desktop && c.folded) || !c.desktop;
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(KitBoxes::column(row, int(MarketLayout::COLUMN_GAP), QMargins()))
                               : static_cast<QBoxLayout*>(KitBoxes::row(row, int(MarketLayout::COLUMN_GAP), QMargins()));
    // Desktop shows the Where column at all times; elsewhere it costs width and appears only if
    // the book spans many places.
    const bool wide = c.desktop || MarketBook::many_places(c.book);
    // Durability needs at least one order that states it and a layout that is not narrow. The
    // buyers' card drops the column on desktop, where it could say little, as a buy order takes
    // any durability.
    const bool dur = MarketBook::any_durability(c.book) && !c.narrow;
    QWidget* sellers = card(c, true, wide, dur);
    QWidget* buyers = card(c, false, wide, dur && !c.desktop);
    // Side by side, the cards share the width 12 to 10: of 660 pixels the sellers get 360 and the
    // buyers 300, unless a minimum width pushes back. Top alignment keeps the shorter card from
    // being stretched to the height of the taller one.
    box->addWidget(sellers, c.desktop && !vertical ? 12 : 0, Qt::AlignTop);
    box->addWidget(buyers, c.desktop && !vertical ? 10 : 0, Qt::AlignTop);
    return row;
}

// Adds the widths as if the cards stood side by side, whatever direction the row has now, so a
// caller can compare the sum with the room it has.
double MarketCards::books_width(QWidget* books_row)
{
    double w = 0;
    int n = 0;
    for (QWidget* card : books_row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The object names set in card are what marks a card here; renaming one there would drop
        // it from the sum.
        if (card->objectName() != QLatin1String("Sellers") && card->objectName() != QLatin1String("Buyers")) continue;
        w += card->minimumSizeHint().width();
        ++n;
    }
    // Two cards of 300 and 260 give 560 plus one gap. The lower bound of 0 keeps a row without
    // cards from subtracting a gap.
    return w + MarketLayout::COLUMN_GAP * std::max(0, n - 1);
}

// Builds one side. The order of steps matters: the broker's row joins before the best row is
// found, and the heads are built before the rows because they may still widen a column.
QWidget* MarketCards::card(const Context& c, bool sells, bool wide, bool dur)
{
    const Dict& book = c.book;
    const bool owned_book = book.get_bool(QStringLiteral("owned"));
    const Dict broker = book.get_dict(QStringLiteral("broker"));
    const QString side_key = sells ? QStringLiteral("sell") : QStringLiteral("buy");
    const bool has_broker = broker.contains(side_key);
    const Array rows = book.get_array(sells ? QStringLiteral("sells") : QStringLiteral("buys"));
    // If the book gives no total, the number of rows stands in, which keeps the "Showing" note
    // below from appearing.
    const qint64 total = book.get_int(sells ? QStringLiteral("sells_total") : QStringLiteral("buys_total"), rows.size());

    auto* holder = new QWidget();
    holder->setObjectName(sells ? QStringLiteral("Sellers") : QStringLiteral("Buyers"));
    auto* outer = KitBoxes::column(holder, 0, QMargins());
    QVBoxLayout* col = MarketParts::card(holder, c.phone ? QPointF(12, 6) : QPointF(12, 10), c.phone ? 2 : 4);
    (void)outer;

    // The head: the title and the tally.
    auto* head = new QWidget();
    auto* hr = KitBoxes::row(head, 8, QMargins());
    hr->addWidget(Kit::caps(sells ? QStringLiteral("Sellers") : QStringLiteral("Buyers")));
    hr->addStretch(1);
    TipLabel* tally = Kit::label(MarketBook::tally(rows, sells, c.phone, has_broker), Pal::LABEL_PX);
    tally->setObjectName(QStringLiteral("Tally"));
    tally->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_300).name()));
    hr->addWidget(tally);
    col->addWidget(head);

    // Columns shown, in order: Price, Qty, Quality, Dur, Where.
    QList<int> cols{1, 0, 2};
    // Where goes last because it is the column that stretches and takes up the spare width.
    if (dur) cols << 4;
    if (wide) cols << 3;

    const QString sort_key = c.sort_key;
    Array shown = MarketBook::sorted(rows, sells, sort_key, dur);
    // The broker's row is placed under the same sort key as the orders. A durability sort is
    // passed on only for a sellers' card that shows that column; in other cases an empty key goes
    // in its place.
    if (has_broker) shown = MarketBook::with_broker(shown, sells, broker.get_int(side_key), MarketBook::key_column(sort_key) == QLatin1String("dur") && !(sells && dur) ? QString() : sort_key);
    // An index into `shown` as it stands now. Sorting or inserting after this line would light the
    // wrong row.
    const int best = MarketBook::best_index(shown, sells, owned_book);

    // Widths: the larger of the base and the widest text, each column at least its head.
    bool sized = false;
    // One order with a size class is enough to widen the price column for the whole card, so that
    // prices and tags line up from row to row. The broker's class is kept apart from the orders
    // and is checked separately.
    for (const Var& v : rows)
        if (v.to_dict().contains(QStringLiteral("class_id"))) sized = true;
    if (sells && broker.contains(QStringLiteral("sell_class"))) sized = true;
    QHash<int, int> width;
    const QHash<int, int> base = c.desktop ? QHash<int, int>{{0, 28}, {1, 44}, {2, sells ? 50 : 80}, {3, 56}, {4, 28}}
                                           : QHash<int, int>{{0, 32}, {1, 44}, {2, 56}, {3, 64}, {4, 36}};
    for (int k : cols) width[k] = base.value(k);
    for (const Var& v : shown) {
        const Dict r = v.to_dict();
        width[1] = std::max(width[1], text_w(MarketParts::money(r.get_int(QStringLiteral("price")))));
        width[0] = std::max(width[0], text_w(r.get_bool(QStringLiteral("broker")) ? QStringLiteral("∞") : QString::number(r.get_int(QStringLiteral("left")))));
        width[2] = std::max(width[2], text_w(QString::number(r.get_int(sells ? QStringLiteral("quality") : QStringLiteral("min_quality")))));
        // Where stops at 110 pixels, so a long place name cannot push the card wider: a text of
        // 150 gives 110, while a short one keeps the base of 56 on desktop.
        if (wide) width[3] = std::min(110, std::max(width[3], text_w(r.get_bool(QStringLiteral("broker")) ? QStringLiteral("Broker") : MarketBook::where_of(r) + (r.get_bool(QStringLiteral("mine")) ? QStringLiteral(" · yours") : QString()))));
    }
    // Room for the tag: one letter, 10 pixels and the gap. It is added once, after the loop has
    // found the widest price.
    if (sized) width[1] += text_w(QStringLiteral("X")) + 10 + BADGE_GAP;
    if (c.phone) width[0] = std::max(width[0], int(Kit::TAP_PX));

    const bool player_rows = !rows.isEmpty();
    // Tests the players' orders, not `shown`: on a phone, a card holding just the broker's row has
    // no heads, as there is nothing to sort.
    if (!(c.phone && !player_rows)) {
        auto* heads = new QWidget();
        heads->setObjectName(QStringLiteral("Heads"));
        auto* h = KitBoxes::row(heads, 8, c.desktop ? QMargins(6, 0, 6, 0) : QMargins());
        for (int k : cols) {
            QString text = head_name(k, sells, c.desktop);
            const QString column = MarketBook::BOOK_COLUMNS.at(k);
            // The direction word is added before the head is measured, so the column being sorted
            // by grows to fit it.
            if (MarketBook::key_column(sort_key) == column) text += MarketBook::key_ascending(sort_key) ? QStringLiteral(" asc") : QStringLiteral(" desc");
            auto* b = Kit::button(text.toUpper(), head_tip(k, sells), QStringLiteral("quiet"));
            b->setObjectName(QStringLiteral("Head_") + column);
            b->setFocusPolicy(Qt::NoFocus);
            b->set_px(Pal::LABEL_PX);
            // A flat head: the column's name, no frame, as wide as its column.
            for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"}) {
                auto flat = Kit::surface(Pal::alpha(Pal::PEARL, 0.0), Pal::alpha(Pal::PEARL, 0.0), 0);
                flat->set_content_margins(QMarginsF(0, 2, 0, 2));
                b->set_box(QString::fromLatin1(state), flat);
            }
            b->set_text_colour(QStringLiteral("normal"), Kit::ink(Pal::INK_300));
            b->set_text_colour(QStringLiteral("hover"), Kit::ink(Pal::INK_100));
            b->setMinimumSize(0, 0);
            const QFontMetricsF fm(Kit::sized(Kit::body_font(), Pal::LABEL_PX));
            // The head's own text can widen the column: an advance of 40 gives 44.8, rounded up to
            // 45, plus 4, so 49. The result goes back into `width`, which the cells below read.
            width[k] = std::max(width[k], int(std::ceil(fm.horizontalAdvance(b->text()) * 1.12)) + 4);
            // The callback and the column are captured by value, and the button is the
            // connection's context, so the connection ends with the button.
            QObject::connect(b, &QAbstractButton::clicked, b, [sort = c.sort, column] {
                if (sort) sort(column);
            });
            h->addWidget(b, k == 3 ? 1 : 0, Qt::AlignLeft);
        }
        for (int i = 0; i < h->count(); ++i)
            if (QWidget* w = h->itemAt(i)->widget()) {
                // Item i matches cols[i] because this layout holds the head buttons and nothing
                // else. Adding a spacer or another widget to it would shift the widths onto the
                // wrong heads.
                const int k = cols.at(i);
                if (k == 3) w->setMinimumWidth(width[k]);
                else w->setFixedWidth(width[k]);
            }
        if (c.desktop) col->addWidget(heads);
        else col->addWidget(heads);
    }

    // The rows, in a list that scrolls past its cap.
    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("Rows"));
    auto* lv = KitBoxes::column(list, 0, QMargins());
    // Sellers' rows are taller on a phone, where they are tapped to pick. The scroll area's height
    // is worked out from the same number.
    const double row_h = c.phone && sells ? 44.0 : MarketParts::ROW_H;
    int index = 0;
    for (const Var& v : shown) {
        const Dict r = v.to_dict();
        const bool is_broker = r.get_bool(QStringLiteral("broker"));
        const bool mine = r.get_bool(QStringLiteral("mine"));
        const bool owned = MarketBook::owned_row(r, sells, owned_book);
        const bool pickable = MarketBook::pickable(r, sells, owned_book);
        const QString id = r.get_text(QStringLiteral("id"));
        // An order counts as picked only if it is pickable and has an id; without the id test,
        // rows lacking one would match when nothing is picked.
        auto* row = new MarketRow(pickable, index == best, pickable && !id.isEmpty() && id == c.picked, index > 0);
        row->setObjectName(is_broker ? QStringLiteral("BrokerRow") : QStringLiteral("Order_") + id);
        row->setMinimumHeight(int(row_h));
        QColor tone = Kit::ink(Pal::INK_100);
        // The first match decides: the broker's row, then the player's own order, then an item
        // already owned. An order that is both the player's and owned is therefore drawn as the
        // player's.
        if (is_broker) tone = owned ? QColor(Pal::NEW_LINE_2) : Kit::ink(Pal::INK_300);
        else if (mine) tone = Pal::SEA;
        else if (owned) tone = Pal::NEW_LINE_2;
        const bool bright = !is_broker && !mine && !owned;
        // On ordinary rows the other cells are one ink dimmer than the default tone; marked rows
        // keep their one colour throughout.
        const QColor other = bright ? Kit::ink(Pal::INK_200) : tone;
        if (is_broker) {
            QString tip = MarketBook::broker_tip(broker);
            if (owned) tip += QStringLiteral(" %1; a pilot keeps one of each.").arg(MarketBook::OWNED_WARN);
            row->setToolTip(tip);
        } else {
            row->setToolTip(MarketBook::row_tip(r, sells, owned_book));
        }
        // Walks the same `cols` as the heads, which keeps cells under their heads. The broker has
        // no stock count, quality or durability, so its name goes under Where on desktop and under
        // Quality elsewhere, where the Where column may be absent. An order without a durability
        // reads "any".
        for (int k : cols) {
            QString text;
            if (k == 1) text = MarketParts::money(r.get_int(QStringLiteral("price")));
            else if (k == 0) text = is_broker ? QStringLiteral("∞") : QString::number(r.get_int(QStringLiteral("left")));
            else if (k == 2) text = is_broker ? (c.desktop ? QString() : QStringLiteral("Broker")) : QString::number(r.get_int(sells ? QStringLiteral("quality") : QStringLiteral("min_quality")));
            else if (k == 4) text = is_broker ? QString() : (r.contains(QStringLiteral("durability")) ? QString::number(r.get_int(QStringLiteral("durability"))) : QStringLiteral("any"));
            else text = is_broker ? (c.desktop ? QStringLiteral("Broker") : QString()) : MarketBook::where_of(r) + (mine && c.desktop ? QStringLiteral(" · yours") : QString());
            // The price ink tells what a click does: link colour, with the underline below, for a
            // pickable order, a faint ink for the player's own, and the row's tone for the rest.
            QColor ink = k == 1 ? (pickable ? QColor(Pal::SEA) : mine ? Kit::ink(Pal::INK_400) : tone) : other;
            TipLabel* l = cell(text, ink, k != 3, c.desktop || k == 1 ? Qt::AlignLeft : Qt::AlignRight);
            l->setObjectName(QStringLiteral("Cell_") + MarketBook::BOOK_COLUMNS.at(k));
            if (k == 1 && pickable) {
                QFont f = l->font();
                f.setUnderline(true);
                l->setFont(f);
            }
            // A price with a size tag is wrapped in a widget as wide as the column, so the next
            // cell starts at the same place as in rows without a tag. The wrapper and the tag let
            // the mouse through, as the cells do. The `continue` skips the code that would add the
            // label a second time.
            if (k == 1 && (r.contains(QStringLiteral("class_id")) || (is_broker && sells && broker.contains(QStringLiteral("sell_class"))))) {
                auto* pair = new QWidget();
                pair->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* pr = KitBoxes::row(pair, BADGE_GAP, QMargins());
                pr->addWidget(l);
                TipLabel* tag = ItemTip::size_label(is_broker ? broker.value(QStringLiteral("sell_class")) : r.value(QStringLiteral("class_id")), pair);
                tag->setAttribute(Qt::WA_TransparentForMouseEvents);
                pr->addWidget(tag);
                pr->addStretch(1);
                pair->setFixedWidth(width[k]);
                row->cells()->addWidget(pair);
                continue;
            }
            if (k == 3) {
                l->setMinimumWidth(width[k]);
                row->cells()->addWidget(l, 1);
            } else {
                l->setFixedWidth(width[k]);
                row->cells()->addWidget(l);
            }
        }
        // Without Where no cell stretches, so this spacer takes the slack and keeps the cells to
        // the left.
        if (!wide) row->cells()->addStretch(1);
        if (pickable) QObject::connect(row, &MarketRow::pressed_row, row, [pick = c.pick, id] {
            if (pick) pick(id);
        });
        lv->addWidget(row);
        ++index;
    }
    // Reached only when there is neither an order nor a broker price on this side.
    if (shown.isEmpty()) {
        TipLabel* none = Kit::label(QStringLiteral("No orders yet"));
        none->setObjectName(QStringLiteral("NoOrders"));
        none->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_300).name()));
        none->setMinimumHeight(int(MarketParts::ROW_H));
        lv->addWidget(none);
    }
    const int cap = c.phone ? MarketBook::PHONE_ROWS_PAGE : MarketBook::BOOK_ROWS_PAGE;
    if (shown.size() > cap) {
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("RowsScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Exactly `cap` rows are visible at once; the rest are reached by scrolling.
        scroll->setFixedHeight(int(cap * row_h));
        list->setContentsMargins(0, 0, 10, 0);
        scroll->setWidget(list);
        // A scroll area does not take over its content's minimum width, and the horizontal bar is
        // off, so without this the right-hand cells could be cut off. books_width also relies on
        // it through the card's size hint.
        scroll->setMinimumWidth(list->minimumSizeHint().width() + 12);
        Kit::edge_fade(scroll);
        col->addWidget(scroll);
    } else {
        col->addWidget(list);
    }
    // Counts orders as sent, without the broker's row: 50 rows out of 120 read "Showing 50 of 120
    // orders." The note takes the place of the pick hint, so a card shows one or the other.
    if (total > rows.size()) {
        TipLabel* more = Kit::label(QStringLiteral("Showing %1 of %2 orders.").arg(rows.size()).arg(total), Pal::LABEL_PX);
        more->setObjectName(QStringLiteral("ShowingNote"));
        more->setToolTip(Kit::tip(QStringLiteral("Showing %1 of %2").arg(rows.size()).arg(total),
                                  QStringLiteral("the book lists the best-priced orders; the rest wait behind them at worse prices.")));
        more->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_300).name()));
        col->addWidget(more);
    } else if (!shown.isEmpty() && sells && c.desktop) {
        TipLabel* hint = Kit::label(MarketBook::PICK_HINT, Pal::LABEL_PX);
        hint->setObjectName(QStringLiteral("PickHint"));
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_300).name()));
        col->addWidget(hint);
    }
    return holder;
}
