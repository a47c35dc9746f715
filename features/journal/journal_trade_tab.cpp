/*
 * Paints the trade page from the panel's snapshot and turns its controls into requests sent with
 * p.ask(). paint() reads the "trade" entry and builds either the form that names a partner or,
 * through paint_open(), both offers with their controls; the recent trades follow in both cases.
 * goods_ is a working copy of the player's own offer: each paint refills or empties it, add_line()
 * and drop_line() edit it, and send_offer() sends it whole together with the Scrip field. The
 * field pointers last from one paint to the next leave(), so the handlers check them before
 * reading.
 */
#include "journal/journal_trade_tab.h"

#include "art/avatar_view.h"
#include "art/sheet_codex_parts.h"
#include "journal/journal_fold_row.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_box_label.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Starts from the widget's own palette so that its other roles stay as they were; WindowText is
// the one role replaced.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

}  // namespace

// Feeds the "Gave" and "Got" parts of a recent trade's sentence. A single line is quoted as it
// stands, amount included, while three lines shrink to "3 lots".
QString JournalTradeTab::goods_word(const Array& lines)
{
    if (lines.isEmpty()) return QStringLiteral("nothing");
    if (lines.size() == 1) return lines.first().to_text();
    return QStringLiteral("%1 lots").arg(lines.size());
}

// Splits at the first blank and accepts the left part as a count when it reads as a whole number
// and begins with a digit. "40 Iron plate" gives "Iron plate" and "40"; "+40 Iron" stays whole
// with "1", because whole() takes a sign but the digit test does not. A number past 64 bits also
// leaves the line whole.
std::pair<QString, QString> JournalTradeTab::lot(const QString& line)
{
    // The test for sp > 0 rules out both a line without a blank (-1) and one that starts with a
    // blank (0), where there would be no number to read.
    const qsizetype sp = line.indexOf(u' ');
    if (sp > 0) {
        const auto n = JournalText::whole(line.left(sp));
        if (n && line.at(0).isDigit()) return {line.mid(sp + 1), JournalText::grouped(*n)};
    }
    return {line, QStringLiteral("1")};
}

// Copies type, qty and item out of each line and leaves the label behind, as that is there for
// display. A line without a qty goes out as 1.
Array JournalTradeTab::wire_goods() const
{
    Array out;
    for (const Var& g : goods_)
        out.append(Var(Dict{{"type", g.get_text(QStringLiteral("type"))},
                            {"qty", g.get_int(QStringLiteral("qty"), 1)},
                            {"item", g.get_text(QStringLiteral("item"))}}));
    return out;
}

// Forgets the input widgets without deleting them. paint() also calls this first, so a handler
// cannot read a field from an earlier paint; goods_ is left alone here.
void JournalTradeTab::leave()
{
    scrip_field_ = nullptr;
    picker_ = nullptr;
    qty_ = nullptr;
}

// Fills one side of an unfolded trade. The section's count is the number of lines, not the sum of
// their amounts, and an empty side gets a muted "Nothing" row instead of a blank section.
void JournalTradeTab::goods_list(QWidget* parent, const QString& title, const Array& lines)
{
    RuledColumn* rows = JournalFoldRow::section(parent, title, QString::number(lines.size()));
    if (lines.isEmpty()) {
        JournalFoldRow::kv(rows, QStringLiteral("Nothing"), QString(), Pal::INK_400, Pal::INK_400);
        return;
    }
    for (const Var& l : lines) {
        const auto [name, value] = lot(l.to_text());
        JournalFoldRow::kv(rows, name, value);
    }
}

// Builds the head of one offer card. The confirmed state shows twice, in the colour of the caption
// and in the added pill, so both cards must pass their own side's flag.
QWidget* JournalTradeTab::column_head(QWidget* parent, const QString& text, bool ok)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("OfferHead"));
    auto* h = KitBoxes::row(w, 8, QMargins());
    h->addWidget(Kit::caps(text, nullptr, ok ? Pal::MOSS : Pal::INK_300), 1);
    if (ok) h->addWidget(Kit::pill(QStringLiteral("Confirmed"), Pal::MOSS));
    Kit::_add(parent, w);
    return w;
}

// Sends the trimmed name from the panel's partner field. A missing field or a name of blanks alone
// sends nothing, so no request goes out without a partner.
void JournalTradeTab::open_trade(JournalPanel& p)
{
    if (!p.partner_field) return;
    const QString name = p.partner_field->text().trimmed();
    if (name.isEmpty()) return;
    p.ask(Dict{{"op", "trade_open"}, {"name", name}});
}

// Sends the complete offer, goods and Scrip together, whichever control was used. Adding or
// removing a line therefore also sends what stands in the Scrip field at that moment, even if Set
// Scrip was not pressed: "1,000" goes out as 1000 and "-5" as 0.
void JournalTradeTab::send_offer(JournalPanel& p)
{
    // Only a whole, non-negative Scrip in the money form goes out; anything else offers none.
    const qint64 scrip = scrip_field_ ? JournalText::scrip(scrip_field_->text()).value_or(0) : 0;
    p.ask(Dict{{"op", "trade_offer"}, {"goods", Var(wire_goods())}, {"scrip", scrip}});
}

// Appends the picked goods to goods_ and sends the offer. The picker's item data is an index into
// the tradable list, so this must be the same list that filled the picker; no selection or an
// index out of range adds nothing. The label is stored too, because paint_open() shows it.
void JournalTradeTab::add_line(JournalPanel& p, const Array& tradable)
{
    if (!picker_ || !qty_) return;
    bool ok = false;
    const int at = picker_->currentData().toInt(&ok);
    if (!ok || at < 0 || at >= tradable.size()) return;
    const Var& g = tradable.at(at);
    // The spin box has one fixed range for every kind of goods, so the cap is applied here: 500
    // asked with a "max" of 120 adds 120. Goods without a "max" count as 1.
    const qint64 qty = std::min<qint64>(qty_->value(), g.get_int(QStringLiteral("max"), 1));
    goods_.append(Var(Dict{{"type", g.get_text(QStringLiteral("type"))},
                           {"qty", qty},
                           {"item", g.get_text(QStringLiteral("item"))},
                           {"label", g.get_text(QStringLiteral("label"))}}));
    send_offer(p);
}

// Takes the line's position in goods_ as it was painted. An index out of range removes nothing,
// but the offer is still sent.
void JournalTradeTab::drop_line(JournalPanel& p, qsizetype index)
{
    if (index >= 0 && index < goods_.size()) goods_.remove(index);
    send_offer(p);
}

// Builds the open trade from top to bottom: partner, both offer cards, the add row, then Scrip and
// the trade's actions. The handlers capture this and the panel by address, so both must outlive
// the widgets; each connection uses its own button or field as context and ends with it.
void JournalTradeTab::paint_open(JournalPanel& p, const Dict& view)
{
    const QString with = view.get_text(QStringLiteral("with"));
    auto* title = new QWidget();
    title->setObjectName(QStringLiteral("TradingWith"));
    auto* t = KitBoxes::row(title, 10, QMargins());
    t->addWidget(Kit::caps(QStringLiteral("Trading with")), 0, Qt::AlignVCenter);
    t->addWidget(AvatarView::make(28, view.value(QStringLiteral("with_avatar")), with), 0, Qt::AlignVCenter);
    TipLabel* who = Kit::head(with);
    who->setObjectName(QStringLiteral("Partner"));
    ink(who, Pal::PEARL);
    t->addWidget(who, 1, Qt::AlignVCenter);
    p.body_box()->addWidget(title);

    const Dict mine = view.get_dict(QStringLiteral("mine"));
    const Dict theirs = view.get_dict(QStringLiteral("theirs"));
    // The snapshot's version of the offer replaces local edits at each paint. goods_ then gets
    // storage of its own, since add_line() and drop_line() change it in place.
    goods_ = mine.get_array(QStringLiteral("goods"));
    goods_.detach();
    const bool ok_mine = view.get_bool(QStringLiteral("ok_mine"));
    const bool ok_theirs = view.get_bool(QStringLiteral("ok_theirs"));

    auto* cards = new QWidget();
    cards->setObjectName(QStringLiteral("Offers"));
    KitBoxes::row(cards, 12, QMargins());
    p.body_box()->addWidget(cards);
    // A confirmed side turns moss here and in its head. The same rule colours the partner's card
    // below, from ok_theirs.
    QVBoxLayout* left = Codex::card(cards, QPointF(14, 12), 6, ok_mine ? QColor(Pal::MOSS) : Pal::alpha(Pal::INK_200, 0.55));
    left->parentWidget()->setObjectName(QStringLiteral("MyOffer"));
    column_head(left->parentWidget(), QStringLiteral("Your offer"), ok_mine);
    for (qsizetype i = 0; i < goods_.size(); ++i) {
        auto* line = new QWidget();
        line->setObjectName(QStringLiteral("OfferLine"));
        auto* h = KitBoxes::row(line, 8, QMargins());
        TipLabel* l = Kit::label(goods_.at(i).get_text(QStringLiteral("label")));
        h->addWidget(l, 1);
        TipButton* drop = Kit::button(QString(), Kit::tip(QStringLiteral("Remove"), QStringLiteral("takes this line out of your offer; both confirmations clear.")),
                                      QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
        drop->setObjectName(QStringLiteral("Remove"));
        // The index is captured by value, so each button keeps its own line number after the loop
        // has moved on.
        QObject::connect(drop, &QAbstractButton::clicked, drop, [this, &p, i] { drop_line(p, i); });
        h->addWidget(drop);
        left->addWidget(line);
    }
    left->addWidget(Kit::reading(JournalText::grouped(mine.get_int(QStringLiteral("scrip"))), QStringLiteral("Scrip")));
    QVBoxLayout* right = Codex::card(cards, QPointF(14, 12), 6, ok_theirs ? QColor(Pal::MOSS) : Pal::alpha(Pal::INK_200, 0.55));
    right->parentWidget()->setObjectName(QStringLiteral("TheirOffer"));
    column_head(right->parentWidget(), QStringLiteral("%1 offers").arg(with), ok_theirs);
    // The partner's lines are read straight from the snapshot and get no Remove button; goods_
    // holds the player's side alone.
    for (const Var& g : theirs.get_array(QStringLiteral("goods"))) right->addWidget(Kit::label(g.get_text(QStringLiteral("label"))));
    right->addWidget(Kit::reading(JournalText::grouped(theirs.get_int(QStringLiteral("scrip"))), QStringLiteral("Scrip")));

    Kit::rule(p.body());
    const Array tradable = view.get_array(QStringLiteral("goods"));
    auto* add = new QWidget();
    add->setObjectName(QStringLiteral("AddRow"));
    auto* a = KitBoxes::row(add, 8, QMargins());
    auto* picker = new KitPicker();
    picker->setObjectName(QStringLiteral("GoodsPicker"));
    picker->setToolTip(Kit::tip(QStringLiteral("Goods"), QStringLiteral("what you can add to the offer, with the most you hold.")));
    // Stores the position in tradable as item data, which add_line() turns back into the goods.
    // Labels are not used for the lookup, so two entries may share one.
    for (qsizetype i = 0; i < tradable.size(); ++i) picker->addItem(tradable.at(i).get_text(QStringLiteral("label")), int(i));
    picker_ = picker;
    picker->setMinimumWidth(220);
    a->addWidget(picker);
    auto* qty = new QSpinBox();
    qty->setObjectName(QStringLiteral("Quantity"));
    // The lower bound keeps zero and negative amounts out of the spin box; the upper one is not
    // the holding, which add_line() applies.
    qty->setRange(1, 999999);
    qty->setValue(1);
    qty->setToolTip(Kit::tip(QStringLiteral("Quantity"), QStringLiteral("how many to add; capped at what you hold.")));
    qty_ = qty;
    qty->setFixedWidth(110);
    a->addWidget(qty);
    TipButton* add_b = Kit::button(QStringLiteral("Add"),
                                   Kit::tip(QStringLiteral("Add"), tradable.isEmpty() ? QStringLiteral("needs goods you can trade; you hold none.")
                                                                                      : QStringLiteral("puts the picked goods in your offer; both confirmations clear.")));
    add_b->setObjectName(QStringLiteral("Add"));
    add_b->setEnabled(!tradable.isEmpty());
    // Captures the list by value, so the picker's indices keep matching it even if a later
    // snapshot lists other goods.
    QObject::connect(add_b, &QAbstractButton::clicked, add_b, [this, &p, tradable] { add_line(p, tradable); });
    a->addWidget(add_b);
    a->addStretch(1);
    p.body_box()->addWidget(add);

    auto* acts = new QWidget();
    acts->setObjectName(QStringLiteral("TradeActions"));
    auto* flow = new FlowBox(acts, 8, 6);
    // Filled with plain digits, without commas; the Scrip reader accepts both forms, so sending
    // the field untouched repeats the present amount.
    auto* scrip = new QLineEdit(QString::number(mine.get_int(QStringLiteral("scrip"))));
    scrip->setObjectName(QStringLiteral("ScripField"));
    scrip->setPlaceholderText(QStringLiteral("Scrip to offer"));
    scrip->setToolTip(Kit::tip(QStringLiteral("Scrip to offer"), QStringLiteral("the Scrip you put in the trade; press Set Scrip or Enter.")));
    scrip->setMinimumWidth(140);
    JournalPanel::numeral_when_typed(scrip);
    // Enter takes the same path as Set Scrip, so the goods travel with the new amount here too.
    QObject::connect(scrip, &QLineEdit::returnPressed, scrip, [this, &p] { send_offer(p); });
    scrip_field_ = scrip;
    flow->addWidget(scrip);
    TipButton* set = Kit::button(QStringLiteral("Set Scrip"), Kit::tip(QStringLiteral("Set Scrip"), QStringLiteral("sets the Scrip in your offer; both confirmations clear.")));
    set->setObjectName(QStringLiteral("SetScrip"));
    QObject::connect(set, &QAbstractButton::clicked, set, [this, &p] { send_offer(p); });
    flow->addWidget(set);
    TipButton* confirm =
        ok_mine ? Kit::button(QStringLiteral("Confirmed"),
                              Kit::tip(QStringLiteral("Confirmed"), QStringLiteral("waiting for %1 to confirm; any change clears both.").arg(with)),
                              QStringLiteral("primary"))
                : Kit::button(QStringLiteral("Confirm"),
                              Kit::tip(QStringLiteral("Confirm"), QStringLiteral("the trade completes when both of you confirm the same offers.")),
                              QStringLiteral("primary"));
    confirm->setObjectName(QStringLiteral("Confirm"));
    // Once the player has confirmed, the button only reports that state. It can be pressed again
    // when a later paint finds ok_mine false.
    confirm->setEnabled(!ok_mine);
    QObject::connect(confirm, &QAbstractButton::clicked, confirm, [&p] { p.ask(Dict{{"op", "trade_confirm"}}); });
    flow->addWidget(confirm);
    TipButton* cancel = Kit::button(QStringLiteral("Cancel trade"),
                                    Kit::tip(QStringLiteral("Cancel trade"), QStringLiteral("ends the trade for both of you; nothing changes hands.")),
                                    QStringLiteral("danger"));
    cancel->setObjectName(QStringLiteral("CancelTrade"));
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [&p] { p.ask(Dict{{"op", "trade_cancel"}}); });
    flow->addWidget(cancel);
    p.body_box()->addWidget(acts);
}

// Rebuilds the tab from the snapshot. A "trade" entry that is missing or not a dictionary becomes
// an empty one, which leads to the opening form with no recent trades.
void JournalTradeTab::paint(JournalPanel& p)
{
    leave();
    const Var& v = p.snap().value(QStringLiteral("trade"));
    const Dict view = v.is_dict() ? v.dict() : Dict();
    // A partner's name is what marks a trade as open; there is no separate flag.
    const bool open = !view.get_text(QStringLiteral("with")).isEmpty();
    if (!open) {
        // Drops the lines of an earlier trade, so goods() and wire_goods() report nothing while no
        // trade is open.
        goods_ = Array();
        auto* form = new QWidget();
        form->setObjectName(QStringLiteral("TradeForm"));
        auto* h = KitBoxes::row(form, 8, QMargins());
        // Starts from the panel's partner draft instead of an empty field, since each paint makes
        // a new line edit.
        auto* name = new QLineEdit(p.drafts().partner);
        name->setObjectName(QStringLiteral("PartnerField"));
        name->setPlaceholderText(QStringLiteral("Pilot name"));
        name->setToolTip(Kit::tip(QStringLiteral("Pilot name"),
                                  QStringLiteral("who to trade with: a charter mate anywhere, or a pilot docked at your Haven.")));
        QObject::connect(name, &QLineEdit::returnPressed, name, [this, &p] { open_trade(p); });
        p.partner_field = name;
        h->addWidget(name, 1);
        TipButton* go = Kit::button(QStringLiteral("Open trade"),
                                    Kit::tip(QStringLiteral("Open trade"), QStringLiteral("asks this pilot to trade; both of you confirm, and any change clears both.")),
                                    QStringLiteral("primary"));
        go->setObjectName(QStringLiteral("OpenTrade"));
        QObject::connect(go, &QAbstractButton::clicked, go, [this, &p] { open_trade(p); });
        h->addWidget(go);
        p.body_box()->addWidget(form);
    } else {
        paint_open(p, view);
    }
    const Array log = view.get_array(QStringLiteral("log"));
    if (log.isEmpty()) {
        // The empty-state text belongs to the page without a trade; under an open trade an empty
        // log adds nothing.
        if (!open) Codex::empty_state(p.body(), QStringLiteral("No trades yet"), TRADE_EMPTY_WHY);
        return;
    }
    Kit::rule(p.body());
    Codex::head(QStringLiteral("Recent trades"), p.body(), QString::number(log.size()));
    QWidget* list = Codex::rows(p.body());
    for (const Var& r : log) {
        const QString with = r.get_text(QStringLiteral("with"));
        const Array gave = r.get_array(QStringLiteral("gave"));
        const Array got = r.get_array(QStringLiteral("got"));
        // The three values go into one arg() call, which replaces the markers in a single pass. A
        // "%2" inside a partner's name is therefore not filled in by a later value.
        const QString text = QStringLiteral("With %1. Gave %2. Got %3.").arg(with, goods_word(gave), goods_word(got));
        QWidget* line = nullptr;
        // The sentence already tells everything when at most one lot moved, as with one given and
        // none received. One lot each way makes 2 and gets a fold row.
        if (gave.size() + got.size() <= 1) {
            line = Codex::row(list);
            line->setObjectName(QStringLiteral("TradeRow"));
            JournalFoldRow::gap(static_cast<QHBoxLayout*>(line->layout()));
        } else {
            // Builds the key from the trade's own fields, not from its place in the list, so it
            // stays the same when newer trades shift the rows.
            const QString key = QStringList{QStringLiteral("trade"), r.get_text(QStringLiteral("at")), with, QString::number(gave.size()),
                                            QString::number(got.size())}
                                    .join(u'|');
            JournalFoldRow* f = JournalFoldRow::add(list, p, key,
                                                    Kit::tip(QStringLiteral("Trade with %1").arg(with),
                                                             QStringLiteral("click to show every item and Scrip that went each way.")));
            f->setObjectName(QStringLiteral("TradeFold"));
            const bool narrow = p.narrow();
            // Captures copies of both lists and of the width choice, so the builder does not
            // depend on this loop's variables when it runs.
            f->set_builder([gave, got, narrow](QWidget* d) {
                const auto [a, b] = JournalFoldRow::columns(d, narrow);
                goods_list(a, QStringLiteral("Gave"), gave);
                goods_list(b, QStringLiteral("Got"), got);
            });
            line = f->line();
        }
        Codex::stamp(line, r.get_text(QStringLiteral("at")) + QStringLiteral(" UTC"), JournalPanel::STAMP_W);
        // The cast requires both kinds of row to carry a QHBoxLayout; changing either row's layout
        // type would break this line.
        static_cast<QHBoxLayout*>(line->layout())->addWidget(AvatarView::make(20, r.get(QStringLiteral("avatar")), with), 0, Qt::AlignVCenter);
        Codex::text(line, text, Pal::INK_200);
    }
}
