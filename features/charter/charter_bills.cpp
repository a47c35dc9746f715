/*
 * Turns a bill into a block of name and amount lines, works out which items are still missing, and
 * offers to buy those through one ask shared by all the bills. The owner calls attach to supply
 * the callbacks; buy_row then lays out the button and the confirm card on each draw. The source
 * key made from the base and the items ties a held quote to the bill it was asked for. After a
 * purchase elsewhere, refresh_buy_all settles whether that quote still stands and calls for a
 * repaint.
 */
#include "charter/charter_bills.h"

#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/buy_all_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

CharterBills::CharterBills(std::function<qint64()> clock) : ask_(std::move(clock)) {}

void CharterBills::attach(std::function<void(const Dict&)> send, std::function<void()> repaint, std::function<bool()> shown,
                          std::function<Dict()> snap)
{
    ask_.send = std::move(send);
    ask_.repaint = std::move(repaint);
    ask_.shown = std::move(shown);
    // The lambda keeps this, so the object must stay at the same address, neither copied nor
    // moved, for as long as the ask may call it.
    ask_.refresh = [this](const Dict& reply) { refresh_buy_all(reply); };
    snap_ = std::move(snap);
}

void CharterBills::buy_row(QWidget* parent, const Array& items, const QString& base)
{
    const QString source = BuyAllCard::source_key(base, items);
    // This runs before the early return, so a bill that has just run out of missing items still
    // gets its old quote checked.
    ask_.check_stale(base, source);
    if (items.isEmpty() || !parent) return;
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("BuyAllRow"));
    auto* flow = new FlowBox(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    Kit::_add(parent, row);
    // The closed reason is worked out from the snapshot held at this draw; with no snapshot
    // callback it gets an empty dictionary.
    ask_.add_button(row, source, items, BuyAllCard::closed_reason(snap_ ? snap_() : Dict()));
    ask_.add_card(parent, source);
}

void CharterBills::refresh_buy_all(const Dict& reply)
{
    if (ask_.has_quote()) {
        // Both bills pass through the same normalisation, so like is compared with like. An empty
        // reply drops the quote without comparing; a reply with other lines leaves the card up,
        // and the repaint follows either way.
        const Array shown = BuyAllCard::normalized_bill(ask_.quote().get_array(QStringLiteral("lines")), QStringLiteral("want"));
        if (reply.empty() ||
            BuyAllCard::normalized_bill(reply.get_array(QStringLiteral("lines")), QStringLiteral("want")) == shown)
            ask_.drop_quote();
    }
    if (ask_.repaint) ask_.repaint();
}

Array CharterBills::dread_missing(const QStringList& open_keys, const Dict& need, const Dict& gave, const Var& materials)
{
    const Dict held = materials.is_dict() ? materials.dict() : Dict();
    Array bill;
    // With 10 needed, 4 given and 3 held, the row says need 6, have 3. Only the open keys are
    // billed.
    for (const QString& key : open_keys)
        bill.append(Dict{{"key", key},
                         {"need", CharterRules::whole(need.value(key)) - CharterRules::whole(gave.value(key))},
                         {"have", CharterRules::whole(held.value(key))}});
    return BuyAllCard::missing_lines(bill);
}

QString CharterBills::key_words(const QString& key)
{
    // Skipping empty parts means a doubled underscore gives no blank word: "hull__plate" also
    // becomes "Hull Plate".
    QStringList words = QString(key).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(u' ');
}

QColor CharterBills::card_ink() { return Pal::look(QStringLiteral("mid")); }

QWidget* CharterBills::bill_lines(QWidget* parent, const Dict& bill, qint64 scrip)
{
    auto* block = new QWidget();
    block->setObjectName(QStringLiteral("Bill"));
    QVBoxLayout* column = KitBoxes::column(block, 0);
    TipLabel* head = Kit::label(QStringLiteral("Bill"), Pal::LABEL_PX);
    head->setObjectName(QStringLiteral("BillHead"));
    CharterCards::tone(head, card_ink());
    column->addWidget(head);
    const auto line = [&](const QString& name, const QString& amount) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("BillLine"));
        QHBoxLayout* h = KitBoxes::row(row, 8);
        auto* left = new ElideLabel(name);
        left->setObjectName(QStringLiteral("BillName"));
        // The label may cut a long name short, so the tooltip carries it in full.
        left->setToolTip(name);
        left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        CharterCards::tone(left, card_ink());
        TipLabel* right = Kit::label(amount);
        right->setObjectName(QStringLiteral("BillAmount"));
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CharterCards::tone(right, Pal::look(QStringLiteral("text")));
        h->addWidget(left, 1);
        h->addWidget(right);
        column->addWidget(row);
    };
    for (const auto& [key, amount] : bill) line(key_words(key), CharterRules::money(CharterRules::whole(amount)));
    if (scrip >= 0) line(QStringLiteral("From the treasury"), QStringLiteral("%1 Scrip").arg(CharterRules::money(scrip)));
    Kit::_add(parent, block);
    return block;
}
