/*
 * Rebuilds the market page's widgets from the current state on each paint. paint() clears the
 * previous widgets, then chooses between the load card, the orders tab, the empty prompt, the
 * phone's list and a book, which _book() lays out for desktop or phone. One set of figures feeds
 * the hero or price card and the forms, so they agree on the prices. clear() must run before new
 * widgets are added, and _header() before _book(), because both set painted_book_. The width a
 * book needs is kept in need_ by its key, filled by probe() or by a desktop paint.
 */
#include "market/market_page.h"

#include "art/art.h"
#include "art/item_tip.h"
#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_box_label.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/market_browse.h"
#include "market/market_cards.h"
#include "market/market_forms.h"
#include "market/market_holdings.h"
#include "market/market_keys.h"
#include "market/market_state.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString capitalised(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

void tone(QWidget* w, const QColor& c) { w->setStyleSheet(QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb))); }

}  // namespace

qint64 MarketPage::_scrip() const
{
    // The view's figure wins; the snapshot stands in while the view has no numeric scrip, for
    // instance before a view has loaded.
    const Var& v = state_.view().value(QStringLiteral("scrip"));
    if (v.is_number()) return v.to_int();
    return state_.snap().get_int(QStringLiteral("scrip"));
}

QImage MarketPage::_picture(const QString& key) const
{
    // A key without a picture of its own gets an icon: a scroll for blueprints, a package for the
    // rest.
    QImage pic = Art::market_picture(key);
    if (pic.isNull()) pic = Kit::icon(key.startsWith(QLatin1String("bp:")) ? QStringLiteral("scroll") : QStringLiteral("package"));
    return pic;
}

void MarketPage::clear()
{
    painted_book_.clear();
    // Reset together with the widgets, since the label it points at is among those deleted below.
    hero_art_ = nullptr;
    // Runs backwards, so taking an item does not shift the indexes still to be visited. The browse
    // and banner widgets outlive a paint and stay in the layout.
    if (parts.body_col)
        for (int i = parts.body_col->count() - 1; i >= 0; --i) {
            QWidget* w = parts.body_col->itemAt(i)->widget();
            if (w == parts.browse || w == parts.banner) continue;
            QLayoutItem* item = parts.body_col->takeAt(i);
            if (w) {
                // Out of the tree at once (a press may be running inside it), freed later.
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            // takeAt() hands over the layout item, which is separate from its widget and has to be
            // deleted here.
            delete item;
        }
    // Nothing in the trade column outlives a paint. The closing stretch that _book() adds has no
    // widget, so just its item is deleted.
    if (parts.trade_col)
        while (parts.trade_col->count() > 0) {
            QLayoutItem* item = parts.trade_col->takeAt(0);
            if (QWidget* w = item->widget()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            delete item;
        }
}

QWidget* MarketPage::_column()
{
    auto* col = new QWidget();
    col->setObjectName(QStringLiteral("PageColumn"));
    KitBoxes::column(col, 12, QMargins());
    // Appended after whatever clear() left in place, which is why paint() moves the banner below
    // it on a phone.
    parts.body_col->addWidget(col);
    return col;
}

QString MarketPage::hero_line(const QString& key, const Dict& snap, const Array& tree, qint64 held)
{
    // For the key "mod:shield:raiders:Common:c-1", a tree slot with section "Defence" and label
    // "Shield", and 2 held, the line reads "Defence · Shield · you hold 2".
    QStringList bits;
    const QString prefix = MarketKeys::prefix_of(key);
    if (prefix == QLatin1String("mod")) {
        const QString slot = MarketKeys::part_of(key);
        QString section, label;
        for (const Var& c : tree)
            for (const Var& s : c.get_array(QStringLiteral("slots")))
                if (MarketKeys::part_of(MarketCatalogue::first_type(s)) == slot && MarketKeys::prefix_of(MarketCatalogue::first_type(s)) == prefix) {
                    // The walk goes on after a match, so a later slot of the same kind replaces
                    // the earlier one.
                    section = s.get_text(QStringLiteral("section"));
                    label = s.get_text(QStringLiteral("label"));
                }
        if (label.isEmpty()) label = capitalised(slot);
        if (!section.isEmpty()) bits << section;
        bits << label;
    } else if (prefix == QLatin1String("mat")) {
        bits << QStringLiteral("Material");
        held = snap.get_dict(QStringLiteral("materials")).get_int(MarketKeys::part_of(key));
    } else if (prefix == QLatin1String("hull")) {
        bits << QStringLiteral("Ship");
    } else if (prefix == QLatin1String("bp")) {
        bits << QStringLiteral("Blueprint");
    }
    bits << (prefix == QLatin1String("hull") ? QStringLiteral("you have %1 spare").arg(held) : QStringLiteral("you hold %1").arg(held));
    return bits.join(QStringLiteral(" · "));
}

// An empty book turns the header into the plain Market title: back button, art and notches are
// hidden, the title's tip is removed and painted_book_ is emptied. The desktop paths of paint()
// pass one, because _hero() shows the item there.
void MarketPage::_header(const Dict& book)
{
    const QString key = book.get_text(QStringLiteral("type"));
    painted_book_ = key;
    const bool with = !key.isEmpty();
    if (parts.back) parts.back->setVisible(with);
    if (parts.art) parts.art->setVisible(with);
    const QString label = book.get_text(QStringLiteral("label"), QStringLiteral("Market"));
    parts.title->setText(with ? (label.isEmpty() ? QStringLiteral("Market") : label) : QStringLiteral("Market"));
    if (!with) parts.title->setToolTip(QString());
    else if (!book.get_dict(QStringLiteral("broker")).empty()) parts.title->setToolTip(MarketBook::broker_tip(book.get_dict(QStringLiteral("broker"))));
    else parts.title->setToolTip(Kit::tip(label, QStringLiteral("the item type this book trades.")));
    // The notch row is refilled for a module book.
    if (QLayout* l = parts.notches->layout())
        while (l->count() > 0) {
            QLayoutItem* item = l->takeAt(0);
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
    // Hidden until the refill below, so a book without a grade does not leave an empty row.
    parts.notches->hide();
    if (!with) return;
    // Field 3 counts from 0, so "mod:shield:raiders:Common:c-1" gives Common. Other kinds of key
    // have no grade, and get the neutral rim and no notches.
    const QString grade = key.startsWith(QLatin1String("mod:")) ? key.section(u':', 3, 3) : QString();
    const QColor rim = grade.isEmpty() ? Kit::ink(Pal::INK_300) : Pal::rarity(grade);
    parts.art->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                 .arg(Pal::alpha(rim, 0.16).name(QColor::HexArgb), Pal::alpha(rim, 0.40).name(QColor::HexArgb)));
    const QImage pic = _picture(key);
    parts.art->setPixmap(QPixmap::fromImage(pic.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (!grade.isEmpty()) {
        MarketParts::notches(grade, parts.notches);
        ItemTip::size_label(Var(qint64(MarketKeys::key_size(key))), parts.notches);
        parts.notches->show();
    }
}

void MarketPage::_wallet_line(QVBoxLayout* into, bool right)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("WalletLine"));
    auto* r = KitBoxes::row(w, 8, QMargins());
    if (right) r->addStretch(1);
    r->addWidget(Kit::caps(QStringLiteral("Wallet")));
    TipLabel* amount = Kit::label(MarketParts::money(_scrip()));
    amount->setFont(Kit::tabular_body_font());
    r->addWidget(amount);
    r->addWidget(Kit::caps(QStringLiteral("Scrip")));
    if (!right) r->addStretch(1);
    w->setToolTip(Kit::tip(QStringLiteral("Wallet"), QStringLiteral("the Scrip you can spend on the market.")));
    into->addWidget(w);
    // The amount now stands in this line, so the purse goes; paint() shows it again at the start
    // of the next paint, when this line may not be built.
    if (parts.purse) parts.purse->hide();
}

void MarketPage::_hero(QVBoxLayout* into, const Dict& book, const MarketBook::Figures& f)
{
    const QString key = book.get_text(QStringLiteral("type"));
    auto* hero = new QWidget();
    hero->setObjectName(QStringLiteral("Hero"));
    auto* row = KitBoxes::row(hero, 12, QMargins());
    auto* pic = new QLabel();
    pic->setObjectName(QStringLiteral("HeroArt"));
    pic->setFixedSize(HERO_ART, HERO_ART);
    pic->setAlignment(Qt::AlignCenter);
    pic->setPixmap(QPixmap::fromImage(_picture(key).scaled(HERO_ART, HERO_ART, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    pic->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(pic, 0, Qt::AlignTop);
    hero_art_ = pic;
    auto* names = new QWidget();
    auto* nc = KitBoxes::column(names, 4, QMargins());
    const QString label = book.get_text(QStringLiteral("label"));
    TipLabel* title = Kit::title(label.isEmpty() ? QStringLiteral("Market") : label);
    title->setObjectName(QStringLiteral("HeroTitle"));
    title->setWordWrap(true);
    title->setToolTip(book.get_dict(QStringLiteral("broker")).empty() ? Kit::tip(label, QStringLiteral("the item type this book trades."))
                                                                      : MarketBook::broker_tip(book.get_dict(QStringLiteral("broker"))));
    nc->addWidget(title);
    auto* tags = new QWidget();
    auto* tr = KitBoxes::row(tags, 8, QMargins());
    if (key.startsWith(QLatin1String("mod:"))) {
        const QString grade = key.section(u':', 3, 3);
        KitBoxLabel* pill = Kit::pill(capitalised(grade), Pal::rarity(grade));
        pill->setToolTip(Kit::tip(grade, QStringLiteral("the module's rarity.")));
        tr->addWidget(pill);
        tr->addWidget(ItemTip::size_label(Var(qint64(MarketKeys::key_size(key))), nullptr));
    }
    const MarketHoldings h(state_.snap());
    TipLabel* line = Kit::label(hero_line(key, state_.snap(), state_.tree_data(), h.held(key, state_.is_linked(key))));
    line->setObjectName(QStringLiteral("HeroLine"));
    line->setWordWrap(true);
    tone(line, Kit::ink(Pal::INK_200));
    tr->addWidget(line, 1);
    nc->addWidget(tags);
    row->addWidget(names, 1);
    auto* ask = new QWidget();
    ask->setObjectName(QStringLiteral("HeroAsk"));
    auto* ac = KitBoxes::column(ask, 2, QMargins());
    TipLabel* cap = Kit::caps(QStringLiteral("Lowest seller, not yours"));
    cap->setObjectName(QStringLiteral("AskCaption"));
    cap->setAlignment(Qt::AlignRight);
    ac->addWidget(cap);
    // A negative ask stands for no price and shows a dash; 0 would still be printed as a price.
    QWidget* figure = Kit::reading(f.ask < 0 ? QStringLiteral("—") : MarketParts::money(f.ask), QStringLiteral("Scrip"), true);
    figure->setObjectName(QStringLiteral("AskFigure"));
    figure->setToolTip(MarketBook::ask_tip(f));
    ac->addWidget(figure, 0, Qt::AlignRight);
    row->addWidget(ask, 0, Qt::AlignTop);
    into->addWidget(hero);
}

void MarketPage::_price_card(QVBoxLayout* into, const Dict& book, const MarketBook::Figures& f, const MarketLayout& layout)
{
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("PriceCard"));
    KitBoxes::column(holder, 0, QMargins());
    QVBoxLayout* col = MarketParts::card(holder, QPointF(12, 10), 8);
    auto* figs = new QWidget();
    auto* fr = KitBoxes::row(figs, 16, QMargins());
    // The caption doubles as the object name with its spaces replaced: "Lowest seller" gives
    // Figure_Lowest_seller, so a new caption also renames the widget.
    const auto figure = [&](const QString& name, const QString& value, const QString& tip) {
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("Figure_") + QString(name).replace(u' ', u'_'));
        auto* c = KitBoxes::column(w, 2, QMargins());
        c->addWidget(Kit::caps(name));
        TipLabel* v = Kit::head(value);
        v->setFont(Kit::sized(Kit::tabular_body_font(), Pal::HEAD_PX));
        c->addWidget(v);
        w->setToolTip(tip);
        fr->addWidget(w);
    };
    figure(QStringLiteral("Lowest seller"), f.ask < 0 ? QStringLiteral("—") : MarketParts::money(f.ask), MarketBook::ask_tip(f, true));
    figure(QStringLiteral("Highest buyer"), f.bid < 0 ? QStringLiteral("—") : MarketParts::money(f.bid), MarketBook::bid_tip(f, true));
    // Needs a price on both sides. With an ask of 200 and a bid of 150 the gap is 50 and its share
    // 25.0%, as 50 / 200 is a quarter. The divisor is held at 1 or more, so an ask of 0 does not
    // divide by zero.
    if (f.ask >= 0 && f.bid >= 0)
        figure(QStringLiteral("Spread"),
               QStringLiteral("%1 · %2%").arg(MarketParts::money(f.ask - f.bid)).arg(double(f.ask - f.bid) * 100.0 / double(std::max<qint64>(f.ask, 1)), 0, 'f', 1),
               Kit::tip(QStringLiteral("Spread"), QStringLiteral("the lowest seller's price less the highest buyer's, and that gap as a share of the seller's price.")));
    fr->addStretch(1);
    col->addWidget(figs);
    auto* buy = new QWidget();
    buy->setObjectName(QStringLiteral("BuyLine"));
    auto* br = KitBoxes::row(buy, 10, QMargins());
    MarketForms::Page page{book, f, layout.desktop, layout.sided};
    forms_.buy_line(br, page);
    col->addWidget(buy);
    into->addWidget(holder);
}

void MarketPage::_empty(QVBoxLayout* into, bool folded)
{
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("EmptyPrompt"));
    KitBoxes::column(holder, 0, QMargins());
    QVBoxLayout* col = MarketParts::card(holder, QPointF(16, 16), 8);
    TipLabel* head = Kit::head(folded ? QStringLiteral("Pick an item type above") : QStringLiteral("Pick an item type on the left"));
    head->setObjectName(QStringLiteral("EmptyHead"));
    col->addWidget(head);
    TipLabel* why = Kit::label(QStringLiteral("Its sellers, buyers, price history and the Buy and Sell forms open here."));
    why->setWordWrap(true);
    tone(why, Kit::ink(Pal::INK_200));
    col->addWidget(why);
    into->addWidget(holder);
}

void MarketPage::_cached(QVBoxLayout* into)
{
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("CachedPage"));
    KitBoxes::column(holder, 0, QMargins());
    QVBoxLayout* col = MarketParts::card(holder, QPointF(16, 16), 10);
    TipLabel* head = Kit::head(QStringLiteral("Market data unavailable"));
    head->setObjectName(QStringLiteral("CachedHead"));
    col->addWidget(head);
    TipButton* load = Kit::button(QStringLiteral("Load Market"), Kit::tip(QStringLiteral("Load Market"), QStringLiteral("requests the current Market view.")));
    load->setObjectName(QStringLiteral("LoadMarket"));
    // The handler keeps its own copy of load_market, taken when the card is built, so a callback
    // set later reaches the card after the next paint. With an unset one the press does nothing.
    QObject::connect(load, &QAbstractButton::clicked, load, [f = load_market] {
        if (f) f();
    });
    col->addWidget(load, 0, Qt::AlignLeft);
    into->addWidget(holder);
}

// Finds how wide the two book cards need to be before the book is painted, by building the row,
// reading its width and deleting it without showing it. True means a new width was stored; an
// empty key or one already in need_ gives false and leaves last_need_ as it was.
bool MarketPage::probe(const Dict& book, const MarketLayout& layout)
{
    const QString key = book.get_text(QStringLiteral("type"));
    if (key.isEmpty() || need_.contains(key)) return false;
    MarketCards::Context c;
    c.book = book;
    c.desktop = layout.desktop;
    c.folded = false;
    c.narrow = layout.narrow;
    c.sort_key = state_.sort_key(QStringLiteral("browse"));
    QWidget* row = MarketCards::books_row(c);
    // Styles and fonts are normally applied on first show; this row is never shown, so they are
    // forced before measuring.
    row->ensurePolished();
    const double w = MarketCards::books_width(row);
    delete row;
    need_.insert(key, w);
    last_need_ = w;
    return true;
}

void MarketPage::paint(const MarketLayout& layout, const QString& arrangement, bool phone)
{
    (void)arrangement;
    // Undoes the hide that _wallet_line() did in an earlier paint; a paint with a trade column
    // hides it again.
    if (parts.purse) parts.purse->show();
    if (parts.purse_value) parts.purse_value->setText(MarketParts::money(_scrip()));
    clear();
    const Dict book = state_.book();
    const bool browse = state_.tab() == QLatin1String("browse");
    // With no book picked, or while state_ reports listing, the phone shows the catalogue in place
    // of the page. The desktop path ignores this and shows both.
    const bool list_page = browse && (book.empty() || state_.listing());
    // Cached without any view: the one card that asks for it.
    if (state_.cached() && state_.view().empty()) {
        parts.browse->hide();
        parts.scroll->show();
        _header(Dict());
        if (parts.rule1) parts.rule1->hide();
        if (parts.rule2) parts.rule2->hide();
        if (parts.trade) parts.trade->hide();
        auto* col = qobject_cast<QVBoxLayout*>(_column()->layout());
        _cached(col);
        return;
    }
    if (layout.desktop) {
        parts.browse->setVisible(browse);
        parts.scroll->show();
        _header(Dict());
        // The three conditions must hold together: without a picked book nothing would fill the
        // trade column. Its rule is shown or hidden with it.
        const bool trade = browse && !book.empty() && layout.sided;
        if (parts.trade) parts.trade->setVisible(trade);
        if (parts.rule1) parts.rule1->setVisible(browse && arrangement == QLatin1String("columns"));
        if (parts.rule2) parts.rule2->setVisible(trade);
        auto* col = qobject_cast<QVBoxLayout*>(_column()->layout());
        if (!browse) {
            forms_.my_orders(col, state_.view());
            return;
        }
        if (book.empty()) {
            _empty(col, layout.folded);
            return;
        }
        _book(book, layout, phone, col);
        return;
    }
    // Phone: the list or the page.
    parts.browse->setVisible(list_page);
    parts.scroll->setVisible(!list_page);
    // On a phone the header carries the book's name and art, as there is no hero; the list and the
    // orders tab get the plain title.
    _header(browse && !list_page ? book : Dict());
    auto* col = qobject_cast<QVBoxLayout*>(_column()->layout());
    if (list_page) return;
    if (!browse) {
        forms_.my_orders(col, state_.view());
        return;
    }
    _book(book, layout, phone, col);
    // The notice banner follows the prices and the buy controls.
    if (parts.banner && parts.body_col->indexOf(parts.banner) >= 0) {
        // clear() left the banner in place and the new column was appended after it, so taking it
        // out and adding it again puts it last. removeWidget() detaches it from the layout without
        // deleting it.
        parts.body_col->removeWidget(parts.banner);
        parts.body_col->addWidget(parts.banner);
    }
}

void MarketPage::_book(const Dict& book, const MarketLayout& layout, bool phone, QVBoxLayout* page)
{
    // A picked sell order the book no longer offers is dropped.
    if (!state_.selected_sell.isEmpty()) {
        // The player's own orders do not count as offered, so a pick now marked mine or owned is
        // dropped as well.
        bool still = false;
        for (const Var& v : book.get_array(QStringLiteral("sells"))) {
            const Dict r = v.to_dict();
            if (r.get_text(QStringLiteral("id")) == state_.selected_sell && !r.get_bool(QStringLiteral("mine")) && !r.get_bool(QStringLiteral("owned"))) still = true;
        }
        if (!still) state_.selected_sell.clear();
    }
    const MarketBook::Figures f = MarketBook::figures(book);
    const MarketForms::Page form{book, f, layout.desktop, layout.sided};
    MarketCards::Context c;
    c.book = book;
    c.desktop = layout.desktop;
    c.folded = layout.folded;
    c.narrow = layout.narrow;
    c.phone = phone;
    c.sort_key = state_.sort_key(QStringLiteral("browse"));
    c.picked = state_.selected_sell;
    c.sort = sort;
    c.pick = pick;
    // This is where the trade forms go: the trade column when there is one, else the page itself.
    // The books and the price history stay on the page either way.
    QVBoxLayout* side = page;
    if (layout.desktop) {
        // _header() was given an empty book on desktop and emptied this, so it is set again here,
        // before need_ is keyed by it.
        painted_book_ = book.get_text(QStringLiteral("type"));
        _hero(page, book, f);
        if (layout.sided && parts.trade_col) {
            side = parts.trade_col;
            _wallet_line(side, false);
            forms_.buy_now(side, form);
        } else {
            forms_.buy_now(page, form);
        }
        QWidget* row = MarketCards::books_row(c);
        page->addWidget(row);
        // Measured from the real row, this replaces the width probe() stored for the same book.
        const double need = MarketCards::books_width(row);
        last_need_ = need;
        need_.insert(painted_book_, need);
        forms_.price_history(page, form);
    } else {
        // On a phone the buy line sits inside the price card, so buy_now() is not called on this
        // path.
        _price_card(page, book, f, layout);
        page->addWidget(MarketCards::books_row(c));
        forms_.price_history(page, form);
    }
    forms_.listing_lines(side, form);
    forms_.sell_card(side, form);
    // Hull books get no bid card; the sell card above is added for them too.
    if (!book.get_text(QStringLiteral("type")).startsWith(QLatin1String("hull:"))) forms_.bid_card(side, form);
    auto* foot = new QWidget();
    foot->setFixedHeight(4);
    page->addWidget(foot);
    if (side != page) side->addStretch(1);
}
