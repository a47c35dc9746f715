// The merchant panel's Shop tab: the picked card, the filter row, the cards of rows, and the
// purchases (merchant_buy, merchant_goal, corvan_buy, beacon_buy).
#include "market/merchant_panel.h"

#include "art/art.h"
#include "engine/frame_loop.h"
#include "art/dread_view.h"
#include "art/market_parts.h"
#include "art/sheet_fleet_parts.h"
#include "art/tip_parts.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCheckBox>
#include <QPointer>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Fits an image into a px by px square, keeping its proportions. A default QColor is invalid and
// means no tint, so ship and module art keep their own colours, while the flag and package icons
// are filled with one colour through their alpha. A null image gives an empty pixmap.
QPixmap picture(const QImage& img, int px, const QColor& tint = QColor())
{
    if (img.isNull()) return {};
    QImage out = img.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint.isValid()) {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), tint);
    }
    return QPixmap::fromImage(out);
}

// Builds one right-aligned figure for a shop row. The width passed in is the constant that
// _price_heads gives its titles, so the figures stand under them. A price out of reach is drawn in
// a different ink.
TipLabel* price_cell(const QString& figure, int width, bool short_of)
{
    TipLabel* l = Kit::numeral(figure);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(width);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (short_of) MerchantPanel::_ink(l, Kit::ink(Pal::INK_300));
    return l;
}

}  // namespace

QVBoxLayout* MerchantPanel::_card(const QColor& edge, bool tight)
{
    QVBoxLayout* box = tight ? MarketParts::card(body_, QPointF(10, 8), 4) : MarketParts::card(body_, QPointF(16, 14), 6);
    Kit::tint_edge(box->parentWidget(), Pal::alpha(edge, 0.8));
    return box;
}

void MerchantPanel::_cost(QWidget* box, double spend, qint64 fee)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("Cost"));
    auto* lay = KitBoxes::row(row, 18);
    lay->setContentsMargins(0, 0, 0, 0);
    Kit::reading(QString::asprintf("%.1f", spend), QStringLiteral("standing"), false, row);
    Kit::reading(Rules::thousands(fee), QStringLiteral("Scrip"), false, row);
    lay->addStretch(1);
    Kit::_add(box, row);
}

// The dock is tested first, so an undocked player reads about docking even when the price is out
// of reach too. Once docked, a shortfall turns the status text into the thing to do first.
QString MerchantPanel::_buy_tip(const Rules::Status& st) const
{
    if (!_docked()) return Kit::tip(QStringLiteral("Buy"), QStringLiteral("dock at a %1 station or outpost to buy.").arg(Rules::word(faction_)));
    if (!st.buy) return Kit::tip(QStringLiteral("Buy"), st.text.toLower() + QStringLiteral(" first."));
    return Kit::tip(QStringLiteral("Buy"), QStringLiteral("asks you to confirm the standing and Scrip it spends."));
}

void MerchantPanel::_paint_shop()
{
    _preview();
    _rumour_card();
    // Must run before the cards are chosen: _filter_row can rewrite section_ and slot_filter_ from
    // what its control settled on, and the loop below reads both. Swapped, the rows could follow a
    // different filter from the one on show.
    _filter_row();
    for (const Rules::Card& c : Rules::shop_cards(_rows(), Rules::Filter{can_only_, section_, slot_filter_, class_filter_}, _standing(), _scrip()))
        _shop_card(c);
}

// Builds the filters afresh on each call from the panel's fields. A change writes the field and
// repaints, so the choice lives in the fields and outlasts the widgets.
void MerchantPanel::_filter_row()
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("ShopFilters"));
    auto* flow = new FlowBox(row, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* check = new QCheckBox(QStringLiteral("I can buy"));
    check->setObjectName(QStringLiteral("CanBuy"));
    Kit::style_check(check);
    check->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    check->setToolTip(Kit::tip(QStringLiteral("I can buy"), QStringLiteral("shows only what your standing and Scrip cover now.")));
    // Set before the connection below, so restoring the tick does not reach the handler and start
    // a repaint in the middle of this one.
    check->setChecked(can_only_);
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
        can_only_ = on;
        _repaint_now();
    });
    flow->addWidget(check);

    // Built from all the rows, not the filtered ones, so choosing one section does not remove the
    // others from the list.
    const Array tax = Rules::shop_taxonomy(_rows());
    const QStringList now{section_, slot_filter_.isEmpty() ? QStringLiteral("all") : slot_filter_};
    KitListFilter* pair = nullptr;
    // The first build in this panel goes through Kit::list_filter. Later ones make a new control
    // and hand the panel's current pair to resume; list_seen_ tells the two cases apart.
    if (!list_seen_) {
        pair = Kit::list_filter(QStringLiteral("merchant_shop"), tax, QStringLiteral("goods"), nullptr, QString(), now);
        list_seen_ = true;
    } else {
        pair = new KitListFilter();
        pair->resume(QStringLiteral("merchant_shop"), tax, QStringLiteral("goods"), now);
    }
    pair->setObjectName(QStringLiteral("ShopPair"));
    pair->guard = this;
    // Reads the pair back because the control may hold another choice than the one passed in. From
    // here the fields and the control agree, which _paint_shop relies on.
    section_ = pair->category;
    slot_filter_ = pair->subcategory == QLatin1String(KitListFilter::ALL) ? QString() : pair->subcategory;
    connect(pair, &KitListFilter::changed, this, [this](const QString& cat, const QString& sub) {
        section_ = cat;
        slot_filter_ = sub == QLatin1String(KitListFilter::ALL) ? QString() : sub;
        _repaint_now();
    });
    flow->addWidget(pair);

    auto* cls = new KitPicker();
    cls->setObjectName(QStringLiteral("ClassFilter"));
    cls->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    cls->setMinimumWidth(118);
    cls->addItem(QStringLiteral("Every class"));
    for (int i = 1; i <= 5; ++i) cls->addItem(QStringLiteral("Class %1").arg(i));
    // The picker's first entry stands for no class filter, so the index is one above the stored
    // value: -1 gives entry 0, and 2 gives entry 3, "Class 3". The handler subtracts one again.
    cls->setCurrentIndex(class_filter_ + 1);
    cls->setToolTip(Kit::tip(QStringLiteral("Class"), QStringLiteral("shows one ship class only.")));
    connect(cls, &QComboBox::activated, this, [this](int n) {
        class_filter_ = n - 1;
        _repaint_now();
    });
    pair->setProperty("kit_fold_extra", class_filter_ >= 0 ? 1 : 0);
    if (Kit::phone()) {
        cls->setMinimumSize(Kit::tap_min(cls, cls->minimumSize()));
        Kit::_add(pair, cls);
    } else {
        flow->addWidget(cls);
    }
    Kit::_add(body_, row);
}

// Puts the Standing and Scrip titles over the price columns. On a phone they go into the section
// head's own layout and save a row; elsewhere they get a row of their own, pushed right by a
// stretch. The widths are the constants _shop_row uses, and changing one side alone would shift
// the titles off their figures.
void MerchantPanel::_price_heads(QWidget* parent, bool mark_col, QWidget* section)
{
    const auto heads = [&](QBoxLayout* lay, bool trail) {
        TipLabel* st = Kit::column_head(QStringLiteral("Standing"));
        st->setObjectName(QStringLiteral("StandingHead"));
        st->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        st->setMinimumWidth(Rules::STANDING_W);
        lay->addWidget(st);
        TipLabel* sc = Kit::column_head(QStringLiteral("Scrip"));
        sc->setObjectName(QStringLiteral("ScripHead"));
        sc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sc->setMinimumWidth(Rules::SCRIP_W);
        lay->addWidget(sc);
        if (mark_col) {
            auto* blank = new QWidget();
            blank->setObjectName(QStringLiteral("MarkHead"));
            blank->setFixedWidth(Rules::MARK_W);
            lay->addWidget(blank);
        }
        if (trail) lay->addSpacing(0);
    };
    if (Kit::phone() && section) {
        if (auto* lay = qobject_cast<QBoxLayout*>(section->layout())) heads(lay, false);
        return;
    }
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("PriceHeads"));
    auto* lay = KitBoxes::row(row, 10);
    lay->addStretch(1);
    heads(lay, true);
    Kit::_add(parent, row);
}

// Paints one card: its head with the row count, the column titles, then the rows. An empty card
// says that the filters left nothing, except the titan card, which keeps its titles and goes
// without the message.
void MerchantPanel::_shop_card(const Rules::Card& c)
{
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
    QWidget* card = box->parentWidget();
    card->setObjectName(c.key == QLatin1String("goods") ? QStringLiteral("Goods") : QStringLiteral("Shop_") + c.key);
    QWidget* head = Rows::head(c.title, card, QString::number(c.rows.size()));
    // The mark column is settled over all the rows before any is built, because the titles and the
    // rows must agree on it. One owned or affordable row is enough to turn it on for the whole
    // card.
    bool mark_col = false;
    for (const Dict& r : c.rows)
        mark_col = mark_col || Rules::owned(snap_, faction_, r) > 0 || Rules::status(_standing(), _scrip(), r).buy;
    if (!c.rows.isEmpty() || c.key == QLatin1String("titan")) _price_heads(card, mark_col, head);
    if (c.rows.isEmpty()) {
        if (c.key != QLatin1String("titan"))
            _into(card, QStringLiteral("Nothing here with these filters."), Pal::INK_300, Pal::BODY_PX)->setObjectName(QStringLiteral("Empty"));
        return;
    }
    RuledColumn* rows = Rows::rows(card);
    for (const Dict& r : c.rows) _shop_row(rows, r, mark_col);
}

// Makes a row as one checkable button with picture, name, prices and mark laid inside it. A press
// stores the id in pick_ and repaints, and _preview then shows the item at the top of the tab. The
// checked look is restored from pick_, not from the button's own toggling.
void MerchantPanel::_shop_row(QWidget* parent, const Dict& row, bool mark_col)
{
    const QString kind = row.get_text(QStringLiteral("kind"));
    const QString id = row.get_text(QStringLiteral("id"));
    const int held = Rules::owned(snap_, faction_, row);
    const Rules::Status st = Rules::status(_standing(), _scrip(), row);
    auto* b = Kit::button(QString(), QString());
    b->setObjectName(QStringLiteral("ShopRow"));
    b->setProperty("merchant_row", id);
    b->setCheckable(true);
    b->setChecked(id == pick_);
    if (id == pick_) b->setProperty(Rows::NO_RULE, true);
    b->setMinimumHeight(Rows::ROW_H + 4);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString name = Rules::shop_name(row, faction_);
    QString tip_item = Rules::goods(row) ? Rules::goods_name(row) : row.get_text(QStringLiteral("label"));
    if (tip_item.isEmpty()) tip_item = name;
    b->setToolTip(Kit::tip(tip_item, Rules::card_tip(row, held, st)));
    auto* lay = KitBoxes::row(b, 10, QMargins(8, 0, 10, 0));
    QColor tint = Pal::INK_100;
    QPixmap pic;
    if (kind == QLatin1String("module")) {
        pic = picture(Art::module(row.get_text(QStringLiteral("piece")), faction_), 24);
    } else if (kind == QLatin1String("hull")) {
        QImage img = Art::portrait(faction_, int(row.get_int(QStringLiteral("class_id"))), row.get_text(QStringLiteral("line")));
        // The ship drawing is the fallback for a missing portrait. If both are missing the pixmap
        // is empty, but the fixed 24 by 24 label still holds the space and the names stay aligned.
        if (img.isNull()) img = Art::ship(faction_, int(row.get_int(QStringLiteral("class_id"))), row.get_text(QStringLiteral("line")));
        pic = picture(img, 24);
    } else if (kind == QLatin1String("corvan")) {
        tint = Pal::faction(row.get_text(QStringLiteral("faction"), faction_));
        pic = picture(Art::portrait(faction_, 5, row.get_text(QStringLiteral("line"))), 24);
    } else if (kind == QLatin1String("beacon")) {
        tint = Pal::faction(row.get_text(QStringLiteral("titan")));
        pic = picture(Kit::icon(QStringLiteral("flag")), 24, Kit::ink(tint));
    } else {
        pic = picture(Kit::icon(QStringLiteral("package")), 24, Kit::ink(tint));
    }
    auto* icon = new TipLabel();
    icon->setObjectName(QStringLiteral("Picture"));
    icon->setFixedSize(24, 24);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(pic);
    lay->addWidget(icon, 0, Qt::AlignVCenter);
    auto* label = new ElideLabel(name);
    label->setObjectName(QStringLiteral("Name"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    label->setMinimumWidth(70);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _ink(label, Kit::ink(tint));
    lay->addWidget(label, 1, Qt::AlignVCenter);
    const double need = row.get_float(QStringLiteral("standing"));
    const qint64 fee = row.get_int(QStringLiteral("fee"));
    // A standing that falls under the price by no more than REACH is not drawn as short. Scrip is
    // a whole number and is compared exactly.
    lay->addWidget(price_cell(QString::asprintf("%.1f", need), Rules::STANDING_W, _standing() + Rules::REACH < need));
    lay->addWidget(price_cell(Rules::thousands(fee), Rules::SCRIP_W, _scrip() < fee));
    TipLabel* mark = Kit::label(QString(), Pal::LABEL_PX);
    mark->setObjectName(QStringLiteral("Mark"));
    mark->setTextFormat(Qt::PlainText);
    mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mark->setFixedWidth(Rules::MARK_W);
    // Owning wins over affording: a row with 2 held that could be bought again reads OWN 2. While
    // the card has a mark column, a row with neither keeps an empty label of the same width, so
    // its prices stay in line.
    if (held > 0) {
        mark->setText(QStringLiteral("OWN %1").arg(held));
        _ink(mark, Kit::ink(Pal::AZURE));
    } else if (st.buy) {
        mark->setText(QStringLiteral("Can buy"));
        _ink(mark, Kit::ink(Pal::MOSS));
    }
    mark->setVisible(mark_col);
    lay->addWidget(mark, 0, Qt::AlignVCenter);
    // Makes the whole row one target: the mouse goes past the picture, name and figures to the
    // button. This must come after the last child is added, since findChildren sees just those
    // that exist now.
    for (QWidget* w : b->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(b, &QAbstractButton::clicked, this, [this, id] {
        // A half-made purchase must not carry over to another item, so the pending confirmation
        // and the quantity are reset with the pick: x5 of one module becomes x1 of the next.
        pick_ = id;
        confirm_.clear();
        qty_ = 1;
        _repaint_now();
    });
    Kit::_add(parent, b);
}

// Paints the picked item with its cost, buttons and, for modules and goods, a quantity. Nothing is
// drawn without a pick or when the row has left the snapshot; pick_ is kept here, so the card
// returns if the row does. Buying takes two presses, through "buy" in confirm_, and pinnacle rows
// go to _preview_pinnacle.
void MerchantPanel::_preview()
{
    if (pick_.isEmpty()) return;
    const Dict row = Rules::row_of(_rows(), pick_);
    if (row.empty()) return;
    if (Rules::pinnacle(row)) {
        _preview_pinnacle(row);
        return;
    }
    const bool phone = Kit::phone();
    const QString kind = row.get_text(QStringLiteral("kind"));
    const bool goods = Rules::goods(row);
    const bool copy = kind == QLatin1String("hull") || kind == QLatin1String("module");
    QVBoxLayout* box = _card(_tone(), phone);
    QWidget* card = box->parentWidget();
    card->setObjectName(QStringLiteral("PickedCard"));

    // The title and its tooltip.
    const QString name = goods ? Rules::goods_name(row) : row.get_text(QStringLiteral("label"));
    QStringList lines;
    if (const QString what = row.get_text(QStringLiteral("what")); !what.isEmpty()) lines << what;
    for (const Var& t : row.get_array(QStringLiteral("traits"))) lines << QStringLiteral("\u2022 %1").arg(t.to_text());
    if (copy) lines << QStringLiteral("Bill per run: %1").arg(row.get_text(QStringLiteral("bill")));
    if (goods && lines.isEmpty()) lines << QStringLiteral("A crafting good; it goes into your stash's materials.");
    const qint64 cls = row.get_int(QStringLiteral("class_id"));
    QString note;
    if (copy && cls >= 3) {
        // class_id counts from zero, so 3 is shown as Class 4 with a default sum of 50 and 4 as
        // Class 5 with 200, unless the row brings its own shard_need. On a phone the note goes
        // into the tooltip, elsewhere it stands under the title.
        const qint64 shard = row.get_int(QStringLiteral("shard_need"), cls >= 4 ? 200 : 50);
        note = QStringLiteral("Class %1 jobs need a charter Shard sum of %2 at the industry desk. You can still buy the copy.").arg(cls + 1).arg(shard);
        if (phone) lines << note;
    }
    TipLabel* title = Kit::label(name, phone ? Pal::BODY_PX : Pal::HEAD_PX);
    title->setObjectName(QStringLiteral("PickedTitle"));
    title->setTextFormat(Qt::PlainText);
    _ink(title, Kit::ink(Pal::PEARL));
    title->setToolTip(Kit::tip(row.get_text(QStringLiteral("label")), lines.join(u'\n')));

    const int n = copy && kind == QLatin1String("hull") ? 1 : qty_;
    const double spend = row.get_float(QStringLiteral("standing")) * n;
    const qint64 fee = row.get_int(QStringLiteral("fee")) * n;
    // The totals are wrapped in the shape of a row so that status judges the whole purchase. An
    // item at 2.5 standing times 3 needs 7.5, and may be out of reach here while its shop row
    // still says it can be bought.
    Dict totals{{"standing", spend}, {"fee", fee}};
    const Rules::Status st = Rules::status(_standing(), _scrip(), totals);
    const bool confirming = confirm_ == QLatin1String("buy");

    auto* buttons = new QWidget();
    buttons->setObjectName(QStringLiteral("PickedButtons"));
    auto* flow = new FlowBox(buttons, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QSpinBox* field = nullptr;
    if (kind == QLatin1String("module") || goods) {
        field = new QSpinBox();
        field->setObjectName(QStringLiteral("Quantity"));
        field->setRange(1, 20);
        field->setPrefix(QStringLiteral("x"));
        field->setValue(qty_);
        field->setToolTip(Kit::tip(QStringLiteral("Quantity"), QStringLiteral("how many %1 to buy; the standing and Scrip scale with it.")
                                                                    .arg(goods ? QStringLiteral("lots") : QStringLiteral("copies"))));
        connect(field, &QSpinBox::valueChanged, this, [this](int v) {
            if (v == qty_) return;
            qty_ = v;
            // With the stamp cleared, refresh sees the panel as changed even though the snapshot
            // passed in is the same one.
            stamp_.clear();
            // Repaints once the field lets the focus go (never while typing).
            refresh(snap_);
        });
        connect(field, &QSpinBox::editingFinished, this, [this] {
            // The refresh is deferred so that the field can finish its own signal before a repaint
            // replaces it. The guarded pointer covers a panel destroyed before the deferred call
            // runs.
            QPointer<MerchantPanel> self(this);
            engine::defer([self] {
                if (self) self->refresh(self->snap_);
            });
        });
    }
    QList<QWidget*> acts;
    if (!confirming) {
        TipButton* buy = Kit::button(st.buy ? QStringLiteral("Buy") : st.text, _buy_tip(st), QStringLiteral("primary"));
        buy->setObjectName(QStringLiteral("Buy"));
        buy->setEnabled(st.buy && _docked());
        connect(buy, &QAbstractButton::clicked, this, [this] {
            confirm_ = QStringLiteral("buy");
            _repaint_now();
        });
        acts << buy;
    } else {
        TipButton* ok = Kit::button(QStringLiteral("Confirm"), Kit::tip(QStringLiteral("Confirm"), QStringLiteral("spends the standing and Scrip named above and buys it.")),
                                    QStringLiteral("primary"));
        ok->setObjectName(QStringLiteral("Confirm"));
        const QString id = row.get_text(QStringLiteral("id"));
        // One press sends once: the card goes back to Buy at once.
        connect(ok, &QAbstractButton::clicked, this, [this, id, n] {
            // confirm_ is cleared before the order goes out, so a further press on the same button
            // is ignored. The order carries the n this card was painted with, which is the
            // quantity that the question on the card priced.
            if (confirm_ != QLatin1String("buy")) return;
            confirm_.clear();
            _send(Dict{{"op", "merchant_buy"}, {"faction", faction_}, {"row", id}, {"qty", qint64(n)}});
            _repaint_now();
        });
        TipButton* back = Kit::button(QStringLiteral("Back"), Kit::tip(QStringLiteral("Back"), QStringLiteral("goes back without buying.")));
        back->setObjectName(QStringLiteral("Back"));
        connect(back, &QAbstractButton::clicked, this, [this] {
            confirm_.clear();
            _repaint_now();
        });
        acts << ok << back;
    }
    const bool pinned = Rules::goal_of(snap_).get_text(QStringLiteral("id")) == row.get_text(QStringLiteral("id"));
    const QString noun = goods ? QStringLiteral("row") : QStringLiteral("copy");
    TipButton* pin = Kit::button(pinned ? QStringLiteral("Unpin goal") : QStringLiteral("Pin as goal"),
                                 Kit::tip(QStringLiteral("Pin as goal"),
                                          pinned ? QStringLiteral("stops tracking this %1 as your goal.").arg(noun)
                                                 : QStringLiteral("shows this %1's standing and Scrip goal on the standing bar.").arg(noun)));
    pin->setObjectName(QStringLiteral("Pin"));
    const QString rid = row.get_text(QStringLiteral("id"));
    connect(pin, &QAbstractButton::clicked, this, [this, rid, pinned] {
        // The same button pins and unpins: for a row that is already the goal the order goes out
        // without its id. pinned is kept as it was at painting, so the press does what the
        // button's label said.
        _send(Dict{{"op", "merchant_goal"}, {"faction", faction_}, {"row", pinned ? QString() : rid}});
    });
    acts << pin;

    const QString ask = QString::asprintf("Spend %.1f ", spend) + Rules::word(faction_)
                        + QString::asprintf(" standing (%.1f \u2192 %.1f) and ", _standing(), _standing() - spend) + Rules::thousands(fee)
                        + QStringLiteral(" Scrip?");
    const auto add_ask = [&] {
        _into(card, ask, Pal::PEARL, Pal::BODY_PX)->setObjectName(QStringLiteral("BuyAsk"));
    };
    // Three arrangements share the same widgets. Off the phone the parts stack, with the question
    // after the cost. On a phone the title, cost and buttons flow together to save height, but
    // while confirming, the title and question get lines of their own above the rest.
    if (!phone) {
        title->setWordWrap(true);
        box->addWidget(title);
        if (!note.isEmpty()) _into(card, note, Pal::NOTICE, Pal::LABEL_PX)->setObjectName(QStringLiteral("ClassNote"));
        _cost(card, spend, fee);
        if (confirming) add_ask();
        if (field) flow->addWidget(field);
    } else if (!confirming) {
        title->setWordWrap(false);
        // The title takes its text width plus 2 pixels, up to 280, so it does not spread over the
        // flow: 150 gives 152 and 400 gives 280.
        const int want = QFontMetrics(title->font()).horizontalAdvance(name) + 2;
        title->setMaximumWidth(std::min(280, want));
        flow->addWidget(title);
        _cost(buttons, spend, fee);
        if (field) flow->addWidget(field);
    } else {
        title->setWordWrap(true);
        box->addWidget(title);
        add_ask();
        _cost(buttons, spend, fee);
        if (field) flow->addWidget(field);
    }
    for (QWidget* a : acts) flow->addWidget(a);
    box->addWidget(buttons);
}

// Draws the card for a Corvan or a Titan Beacon. Each order is for a single item, so there is no
// quantity field and the row itself goes to status. The two-step purchase matches _preview, but
// the order names an operation and a faction instead of a row id.
void MerchantPanel::_preview_pinnacle(const Dict& row)
{
    const QString kind = row.get_text(QStringLiteral("kind"));
    const bool corvan = kind == QLatin1String("corvan");
    const QString fw = Rules::word(faction_);
    const QString titan = row.get_text(QStringLiteral("titan"));
    QVBoxLayout* box = _card(_tone(), false);
    QWidget* card = box->parentWidget();
    card->setObjectName(QStringLiteral("PickedCard"));
    const QString name = corvan ? QStringLiteral("%1 Dreadnought Corvan").arg(fw) : QStringLiteral("%1 Titan Beacon").arg(Rules::word(titan));
    const QString label = row.get_text(QStringLiteral("label"), name).isEmpty() ? name : row.get_text(QStringLiteral("label"), name);
    const double need = row.contains(QStringLiteral("standing")) ? row.get_float(QStringLiteral("standing")) : DreadView::CORVAN_MIN_STANDING;
    QStringList lines;
    if (const QString what = row.get_text(QStringLiteral("what")); !what.isEmpty()) lines << what;
    if (corvan) {
        lines << QStringLiteral("A one-use blueprint. Your charter's shipyard turns it, a big bill, and days of building into a %1 Dreadnought, "
                                "wearing this faction's hull traits. It is not a copy: it cannot be copied, researched, sold, or listed.")
                     .arg(fw);
        lines << QString::asprintf("Needs the full %.1f standing with ", need) + fw
                     + QStringLiteral(", the top of Trusted, and the Scrip fee. The server holds you to one Corvan at a time.");
    } else {
        lines << QStringLiteral("A one-use item. Only a Dreadnought can light it. It opens a Titan pocket with a wormhole at the Dreadnought's sector "
                                "that anyone may follow, rivals too. The pocket closes after the kill or a time limit.");
        lines << QStringLiteral("The triangle: ") + DreadView::TRIANGLE_LINE;
    }
    TipLabel* title = _into(card, label, Pal::PEARL, Pal::HEAD_PX);
    title->setObjectName(QStringLiteral("PickedTitle"));
    title->setToolTip(Kit::tip(label, lines.join(u'\n')));
    if (corvan)
        _into(card, QString::asprintf("Spends the full %.1f standing with ", need) + fw + QStringLiteral(": you drop to 0."), Pal::NOTICE, Pal::LABEL_PX)
            ->setObjectName(QStringLiteral("CorvanNote"));
    const qint64 fee = row.get_int(QStringLiteral("fee"));
    _cost(card, row.get_float(QStringLiteral("standing")), fee);
    auto* buttons = new QWidget();
    buttons->setObjectName(QStringLiteral("PickedButtons"));
    auto* bl = KitBoxes::row(buttons, 8);
    const Rules::Status st = Rules::status(_standing(), _scrip(), row);
    // The first step ends in this block with Buy alone; the code after it runs while confirming
    // and adds Confirm, Back and the question beneath them.
    if (confirm_ != QLatin1String("buy")) {
        TipButton* buy = Kit::button(st.buy ? QStringLiteral("Buy") : st.text, _buy_tip(st), QStringLiteral("primary"));
        buy->setObjectName(QStringLiteral("Buy"));
        buy->setEnabled(st.buy && _docked());
        connect(buy, &QAbstractButton::clicked, this, [this] {
            confirm_ = QStringLiteral("buy");
            _repaint_now();
        });
        bl->addWidget(buy);
        bl->addStretch(1);
        box->addWidget(buttons);
        return;
    }
    TipButton* ok = Kit::button(QStringLiteral("Confirm"), Kit::tip(QStringLiteral("Confirm"), QStringLiteral("spends the standing and Scrip named above and buys it.")),
                                QStringLiteral("primary"));
    ok->setObjectName(QStringLiteral("Confirm"));
    connect(ok, &QAbstractButton::clicked, this, [this, corvan, titan] {
        if (confirm_ != QLatin1String("buy")) return;
        confirm_.clear();
        // A Corvan is ordered from the faction on show, a beacon by the titan faction that its row
        // names. Sending faction_ for a beacon would lose which one was picked.
        _send(corvan ? Dict{{"op", "corvan_buy"}, {"faction", faction_}} : Dict{{"op", "beacon_buy"}, {"faction", titan}});
        _repaint_now();
    });
    TipButton* back = Kit::button(QStringLiteral("Back"), Kit::tip(QStringLiteral("Back"), QStringLiteral("goes back without buying.")));
    back->setObjectName(QStringLiteral("Back"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        confirm_.clear();
        _repaint_now();
    });
    bl->addWidget(ok);
    bl->addWidget(back);
    bl->addStretch(1);
    box->addWidget(buttons);
    const double spend = row.get_float(QStringLiteral("standing"));
    // The standing left is held at 0: 9.9 with a spend of 10.0 reads as 0.0 and not as -0.1.
    _into(card,
          QString::asprintf("Spend %.1f ", spend) + fw
              + QString::asprintf(" standing (%.1f \u2192 %.1f at the floor) and ", _standing(), std::max(0.0, _standing() - spend))
              + Rules::thousands(fee) + QStringLiteral(" Scrip?"),
          Pal::PEARL, Pal::BODY_PX)
        ->setObjectName(QStringLiteral("BuyAsk"));
}
