/*
 * Paints the Blueprint shop tab into the sheet's body and narrows it in place when the filter
 * changes. The filter lives on the sheet: build reads it, settles it against the current rows and
 * stores it back, and the controls' handlers change that stored copy before they notify the sheet.
 * refilter is the light path that refills the present grid through fill; build makes all the
 * widgets anew. A card's Buy only opens a review, and the order goes out when that review is
 * confirmed.
 */
#include "industry/industry_shop_tab.h"

#include "art/art.h"
#include "art/market_parts.h"
#include "industry/industry_panel.h"
#include "industry/industry_shop.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

TipLabel* plain(const QString& text, int px = Pal::BODY_PX, const QColor& tone = Pal::INK_200, bool wrap = false)
{
    TipLabel* l = Kit::label(text, px);
    // Texts from the view may hold angle brackets; plain format shows them as they are instead of
    // reading them as markup.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    l->setWordWrap(wrap);
    return l;
}

QString cap(QString t)
{
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// Opens the review for one row. Scrip and station are read from the view at this moment, not from
// when the card was made, so the gate can differ from the card's.
void open_buy(IndustryPanel& sheet, const Dict& row)
{
    const QString id = row.get_text(QStringLiteral("id"));
    const qint64 scrip = sheet.view().get_int(QStringLiteral("scrip"));
    // The handler keeps the sheet in a QPointer, so a confirm after the sheet is gone does
    // nothing.
    sheet._open_review(QStringLiteral("shop:") + id, QStringLiteral("Buy this blueprint copy?"), IndustryShop::buy_rows(row, scrip),
                       QStringLiteral("Buy"), [s = QPointer<IndustryPanel>(&sheet), id] {
                           if (s) s->emit_order(Dict{{"op", "shop_buy"}, {"id", id}});
                       });
    const QString gate = IndustryShop::buy_gate(row, scrip, sheet.view().get_bool(QStringLiteral("at_haven")));
    // Set after opening, since it acts on the opened review; an empty gate enables Buy, otherwise
    // the gate text goes along as the reason.
    sheet.review_box()->set_primary_enabled(gate.isEmpty(), gate);
}

// Builds one card from the row and the view as they are now. Its price colour, tips and Buy state
// are fixed here, and fill does not refresh them when it reuses the card.
QWidget* card(IndustryPanel& sheet, const Dict& row, bool first)
{
    const qint64 scrip = sheet.view().get_int(QStringLiteral("scrip"));
    const qint64 price = row.get_int(QStringLiteral("price"));
    const bool haven = sheet.view().get_bool(QStringLiteral("at_haven"));
    const bool phone = Kit::phone();
    QVBoxLayout* col = MarketParts::card(nullptr, QPointF(12, 10), 6);
    QWidget* panel = col->parentWidget();
    // fill looks a card up by this name, so both places must build it the same way.
    panel->setObjectName(QStringLiteral("ShopCard_") + row.get_text(QStringLiteral("id")));
    panel->setMinimumWidth(IndustryShop::CARD_W);
    auto* head = new QWidget();
    auto* hh = KitBoxes::row(head, 8, QMargins());
    if (Pal::new_look() && !phone) {
        auto* pic = new QLabel();
        pic->setFixedSize(44, 44);
        Dict art = row;
        if (IndustryShop::row_kind(Var(row)) == QLatin1String("hull")) art.insert(QStringLiteral("piece"), QStringLiteral("hull"));
        const QImage img = Art::blueprint_item(art);
        // Without an image the label stays blank but keeps its 44 by 44 size, so the titles keep
        // their place.
        if (!img.isNull()) pic->setPixmap(QPixmap::fromImage(img.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        hh->addWidget(pic);
    }
    auto* names = new QWidget();
    auto* nv = KitBoxes::column(names, 2, QMargins());
    TipLabel* title = plain(IndustryShop::title(Var(row)), Pal::BODY_PX, Pal::INK_100, true);
    title->setObjectName(QStringLiteral("ShopTitle"));
    title->setToolTip(cap(row.get_text(QStringLiteral("faction"))));
    nv->addWidget(title);
    const qint64 runs = row.get_int(QStringLiteral("runs"), 1);
    // class_id counts from zero, so 0 reads Class 1; components show only their runs.
    nv->addWidget(plain(IndustryShop::row_kind(Var(row)) == QLatin1String("component")
                            ? QStringLiteral("%1-run copy").arg(runs)
                            : QStringLiteral("Class %1  ·  %2-run copy").arg(row.get_int(QStringLiteral("class_id")) + 1).arg(runs),
                        Pal::LABEL_PX, Pal::INK_300));
    hh->addWidget(names, 1);
    col->addWidget(head);
    const QStringList pieces = IndustryShop::stat_pieces(row.get_array(QStringLiteral("stats")));
    if (!pieces.isEmpty()) {
        auto* stats = new QWidget();
        stats->setObjectName(QStringLiteral("ShopStats"));
        auto* flow = new FlowBox(stats, 4, 2);
        for (const QString& p : pieces) flow->addWidget(plain(p, Pal::LABEL_PX, Pal::INK_300));
        col->addWidget(stats);
    }
    QStringList say;
    if (!row.get_text(QStringLiteral("what")).isEmpty()) say << row.get_text(QStringLiteral("what"));
    for (const Var& t : row.get_array(QStringLiteral("traits"))) say << t.to_text();
    if (!row.get_text(QStringLiteral("bill")).isEmpty()) say << QStringLiteral("Build bill: ") + row.get_text(QStringLiteral("bill"));
    if (!say.isEmpty()) panel->setToolTip(Kit::tip(IndustryShop::title(Var(row)), say.join(QLatin1Char(' '))));
    col->addStretch(1);
    auto* foot = new QWidget();
    foot->setMinimumHeight(34);
    auto* fh = KitBoxes::row(foot, 8, QMargins());
    const bool short_of = scrip < price;
    QWidget* reading = Kit::reading(MarketParts::money(price), QStringLiteral("Scrip"));
    reading->setObjectName(QStringLiteral("ShopPrice"));
    if (short_of)
        if (auto* v = reading->findChild<QLabel*>(QStringLiteral("Value"))) v->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Pal::FLARE).name()));
    fh->addWidget(reading);
    fh->addStretch(1);
    // Used only where short_of holds, since otherwise the difference would be zero or negative.
    // With 380 Scrip and a price of 500 it says 120 short.
    const QString shortfall = QStringLiteral("you have %1 Scrip, %2 short.").arg(MarketParts::money(scrip), MarketParts::money(price - scrip));
    const QString tip = !haven     ? Kit::tip(QStringLiteral("Buy"), QStringLiteral("needs the Haven station."))
                        : short_of ? Kit::tip(QStringLiteral("Buy"), shortfall)
                                   : Kit::tip(QStringLiteral("Buy"), QStringLiteral("adds the copy to your blueprints for %1 Scrip.").arg(MarketParts::money(price)));
    TipButton* buy = first ? sheet.primary_button(QStringLiteral("Buy"), tip) : sheet.row_button(QStringLiteral("Buy"), tip);
    buy->setObjectName(QStringLiteral("ShopBuy"));
    buy->setEnabled(haven && !short_of);
    QObject::connect(buy, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), row] {
        if (s) open_buy(*s, row);
    });
    fh->addWidget(buy);
    // Shown only at Haven; elsewhere the missing station is what blocks Buy, and its tip says so.
    if (haven && short_of) col->addWidget(plain(cap(shortfall), Pal::LABEL_PX, Pal::FLARE, true));
    col->addWidget(foot);
    return panel;
}

// Lays the first 60 matches into the grid: the cards made before for a row are reused, the
// first card is made afresh (it carries the primary Buy). Returns how many show.
int fill(IndustryPanel& sheet, QWidget* grid_box, const Array& rows, const QList<int>& matched)
{
    auto* grid = qobject_cast<QGridLayout*>(grid_box->layout());
    // takeAt removes only the layout entry, and the widget stays a child of grid_box. Ordinary
    // cards are merely hidden, so the loop below can find them again by name.
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (w->property("shop_first").toBool()) w->deleteLater();
            w->hide();
        }
        delete item;
    }
    // The width left after the padding on both sides and 12 pixels more. The placing below divides
    // by cols, which columns keeps at 1 or above.
    const int cols = IndustryShop::columns(sheet.placed_width() - IndustryPanel::PAD * 2 - 12, Kit::phone());
    const int shown = std::min<int>(int(matched.size()), IndustryShop::CARDS_MAX);
    for (int i = 0; i < shown; ++i) {
        const Dict row = rows[matched[i]].dict();
        QWidget* w = nullptr;
        if (i > 0) w = grid_box->findChild<QWidget*>(QStringLiteral("ShopCard_") + row.get_text(QStringLiteral("id")), Qt::FindDirectChildrenOnly);
        // deleteLater waits for the event loop, so the old first card can still be found here.
        // Reusing it at a later place would leave a card that soon vanishes, so a new one is made.
        if (w && w->property("shop_first").toBool()) w = nullptr;
        if (!w) {
            w = card(sheet, row, i == 0);
            w->setProperty("shop_first", i == 0);
        }
        // Fills row by row: with 3 columns, i = 4 lands in row 4 / 3 = 1 and column 4 % 3 = 1.
        grid->addWidget(w, i / cols, i % cols, Qt::AlignTop);
        w->show();
    }
    for (int c = 0; c < cols; ++c) grid->setColumnStretch(c, 1);
    return shown;
}

}  // namespace

// Refills the grid for the stored filter and leaves the controls alone, so the search field keeps
// its focus and cursor. False means that nothing was changed and the tab still needs a full build.
bool IndustryShopTab::refilter(IndustryPanel& sheet)
{
    QWidget* grid_box = nullptr;
    // If several widgets carry this name, only visible ones count and the last of them wins.
    for (QWidget* w : sheet.body()->findChildren<QWidget*>(QStringLiteral("ShopGrid")))
        if (w->isVisible()) grid_box = w;
    TipLabel* count = nullptr;
    for (TipLabel* l : sheet.body()->findChildren<TipLabel*>(QStringLiteral("ShopCount")))
        if (l->isVisible()) count = l;
    if (!grid_box || !count) return false;
    const Array rows = sheet.view().get_array(QStringLiteral("shop"));
    const QList<int> matched = IndustryShop::matches(rows, sheet.shop_filter());
    // An empty grid shows its line: the whole tab is painted then, and when it was empty.
    const bool was_empty = grid_box->layout()->count() == 0;
    if (matched.isEmpty() || was_empty) return false;
    fill(sheet, grid_box, rows, matched);
    count->setText(IndustryShop::count_text(int(matched.size())));
    // Comes after fill, which has just made a new primary Buy.
    sheet.hold_primaries();
    return true;
}

// The order matters: the pair and the class chips settle the filter, it is stored, and then the
// matches, count and grid use the settled copy.
void IndustryShopTab::build(IndustryPanel& sheet)
{
    const Array rows = sheet.view().get_array(QStringLiteral("shop"));
    QVBoxLayout* body = sheet.body_box();
    IndustryShop::Filter f = sheet.shop_filter();

    auto* filters = new QWidget();
    filters->setObjectName(QStringLiteral("ShopFilters"));
    auto* flow = new FlowBox(filters);
    const Array taxonomy = IndustryShop::taxonomy(rows);
    // The pair says "all" for no piece where the filter keeps an empty text, so the value is
    // translated on the way in and out.
    KitListFilter* pair = sheet._list_pair(QStringLiteral("industry_shop"), taxonomy, QStringLiteral("copies"), flow,
                                           {f.kind, f.piece.isEmpty() ? QStringLiteral("all") : f.piece});
    // Takes back the pick the pair holds, in case it differs from the one passed in. Without rows
    // there is nothing to pick from, so the stored kind and piece stay for a later build.
    if (!taxonomy.isEmpty()) {
        f.kind = pair->category;
        f.piece = pair->subcategory == QLatin1String("all") ? QString() : pair->subcategory;
    }
    // Starts from the sheet's current filter, not from f, so a search typed since this build is
    // kept.
    QObject::connect(pair, &KitListFilter::changed, &sheet, [s = QPointer<IndustryPanel>(&sheet)](const QString& c, const QString& sub) {
        if (!s) return;
        IndustryShop::Filter g = s->shop_filter();
        g.kind = c;
        g.piece = sub == QLatin1String("all") ? QString() : sub;
        s->set_shop_filter(g);
        s->repaint_now();
    });
    // A kind without Class 3 clears a Class 3 pick.
    bool has_cls = false;
    for (const auto& [value, text] : IndustryShop::class_chips(f.kind))
        if (value == f.cls) has_cls = true;
    // Components have no chips, so any class pick is cleared there too.
    if (!has_cls) f.cls.clear();
    sheet.set_shop_filter(f);
    for (const auto& [value, text] : IndustryShop::class_chips(f.kind)) {
        KitButton* chip = Kit::chip(text);
        chip->setObjectName(QStringLiteral("ClassChip"));
        chip->setChecked(value == f.cls);
        chip->setToolTip(Kit::tip(text, QStringLiteral("filters the list by class.")));
        // value = value gives each handler its own copy, as the chip list is gone after the loop.
        QObject::connect(chip, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), value = value] {
            if (!s) return;
            IndustryShop::Filter g = s->shop_filter();
            g.cls = value;
            s->set_shop_filter(g);
            s->repaint_now();
        });
        flow->addWidget(chip);
    }
    auto* search = new QLineEdit();
    search->setObjectName(QStringLiteral("ShopSearch"));
    search->setPlaceholderText(QStringLiteral("Search, for example shield or jam"));
    search->setToolTip(Kit::tip(QStringLiteral("Search the shop"), QStringLiteral("narrows the copies to names, effects and traits that contain what you type.")));
    search->setClearButtonEnabled(true);
    search->setMinimumWidth(sheet.narrow() || Kit::phone() ? 160 : 240);
    search->setText(f.search);
    // textEdited fires for the user's edits and not for the setText above, so restoring the stored
    // search starts no new pass.
    QObject::connect(search, &QLineEdit::textEdited, &sheet, [s = QPointer<IndustryPanel>(&sheet)](const QString& text) {
        if (!s) return;
        IndustryShop::Filter g = s->shop_filter();
        g.search = text;
        s->set_shop_filter(g);
        s->shop_search_typed();
    });
    flow->addWidget(search);
    const QList<int> matched = IndustryShop::matches(rows, f);
    // Takes the number of all matches, not of cards laid out, so the text can tell when some are
    // left out.
    TipLabel* count = plain(IndustryShop::count_text(int(matched.size())), Pal::LABEL_PX, Pal::INK_300);
    count->setObjectName(QStringLiteral("ShopCount"));
    flow->addWidget(count);
    body->addWidget(filters);
    TipLabel* note = plain(QStringLiteral("The price buys the blueprint copy, not the item; each run builds one item from your materials."),
                           Pal::LABEL_PX, Pal::INK_300, true);
    note->setToolTip(Kit::tip(QStringLiteral("Haven blueprint shop"),
                              QStringLiteral("human copies only. Originals drop only from incursions. Hull copies here are class 1 and 2; class 3 "
                                             "and up come from incursion clears.")));
    body->addWidget(note);

    auto* grid_box = new QWidget();
    grid_box->setObjectName(QStringLiteral("ShopGrid"));
    auto* grid = new QGridLayout(grid_box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const int shown = fill(sheet, grid_box, rows, matched);
    body->addWidget(grid_box);
    if (shown == 0) {
        // The pair's own text fits only when no search or class narrows the list as well;
        // otherwise the general line is shown.
        const QString line = f.search.isEmpty() && f.cls.isEmpty() && pair->active()
                                 ? pair->empty_text()
                                 : QStringLiteral("Nothing matches. Clear the search or filters.");
        TipLabel* none = plain(line, Pal::BODY_PX, Pal::INK_300, true);
        none->setObjectName(QStringLiteral("ShopNone"));
        none->setAlignment(Qt::AlignCenter);
        body->addWidget(none);
    }
    if (sheet.refocus_search()) {
        // After the new field is shown (queued by its layout).
        QTimer::singleShot(0, search, [search] {
            search->setFocus();
            search->setCursorPosition(int(search->text().size()));
        });
    }
}
