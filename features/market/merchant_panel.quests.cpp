// The merchant panel's Quests tab: the active quest, the way back, the offers and the locked card.
#include "market/merchant_panel.h"

#include "art/market_parts.h"
#include "art/place_names.h"
#include "art/sheet_fleet_parts.h"
#include "art/tip_parts.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Fits the icon inside a px by px square without stretching it, so a 40 by 20 icon at 20 comes out
// 20 by 10, then recolours it in one tone while keeping its transparency. A null image gives an
// empty pixmap, which leaves the caller's fixed-size label blank.
QPixmap tinted(const QImage& icon, const QColor& tone, int px)
{
    if (icon.isNull()) return {};
    QImage img = icon.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), tone);
    return QPixmap::fromImage(img);
}

// MarketParts::card hands back the card's layout, while titles, object names and children need the
// card widget itself. This works for a layout that is already set on a widget; otherwise
// parentWidget gives null.
QWidget* card_of(QVBoxLayout* box) { return box->parentWidget(); }

QWidget* head_with_count(const QString& title, QWidget* parent, const QString& count)
{
    return Rows::head(title, parent, count);
}

}  // namespace

// Finds the answer to a reroll. The Reroll button saves the log's texts and sets awaiting_; this
// compares them with the log of the current snapshot and, once a line is found, keeps it in reply_
// for the Offers card and stops waiting. With no match awaiting_ stays set, so a later call tries
// again.
void MerchantPanel::_take_reply()
{
    if (!awaiting_ || !snap_.value(QStringLiteral("log")).is_array()) return;
    if (const auto line = Rules::take_reply(reroll_log_, Rules::texts_of(snap_.value(QStringLiteral("log"))))) {
        reply_ = *line;
        awaiting_ = false;
    }
}

// Paints top to bottom into body_: the active quest or a line saying there is none, the
// restitution offers, then either the locked card or the ordinary offers. Restitution comes before
// the locked test, so the way back stays open while the faction's other quests are locked.
void MerchantPanel::_paint_quests(const Dict& view)
{
    const Var& act = view.value(QStringLiteral("active"));
    const bool busy = act.is_dict() && !act.dict().empty();
    if (busy)
        _active_card(act.dict(), view);
    else
        _line(QStringLiteral("No active quest."), Pal::INK_300, Pal::BODY_PX)->setObjectName(QStringLiteral("NoActiveQuest"));
    QList<Dict> back, others;
    for (const Var& o : view.get_array(QStringLiteral("offers"))) {
        if (!o.is_dict()) continue;
        (o.dict().get_bool(QStringLiteral("restitution")) ? back : others) << o.dict();
    }
    // One flag spans both lists, so it is reset here and not between them: at most one Accept per
    // paint gets the primary look, and a restitution offer that can be taken claims it first.
    primary_used_ = false;
    if (!back.isEmpty()) {
        QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
        card_of(box)->setObjectName(QStringLiteral("WayBack"));
        head_with_count(QStringLiteral("The way back"), card_of(box), QString::number(back.size()));
        RuledColumn* rows = Rows::rows(card_of(box));
        for (const Dict& o : back) _offer_card(rows, o, view, busy);
    }
    if (view.get_bool(QStringLiteral("locked"))) {
        _locked_card(view);
        return;
    }
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
    card_of(box)->setObjectName(QStringLiteral("Offers"));
    head_with_count(QStringLiteral("Offers"), card_of(box), QString::number(others.size()));
    if (!reply_.isEmpty()) {
        // Success is told by how the log line begins. Other replies get a "! " in front as well as
        // another colour, so the difference does not rest on colour alone.
        const bool ok = reply_.startsWith(QLatin1String("Offer rerolled"));
        _into(card_of(box), ok ? reply_ : QStringLiteral("! ") + reply_, ok ? Pal::MOSS : Pal::FLARE, Pal::BODY_PX)
            ->setObjectName(QStringLiteral("RerollReply"));
    }
    if (others.isEmpty()) {
        _into(card_of(box), QStringLiteral("No offers on the board."), Pal::INK_300, Pal::BODY_PX)->setObjectName(QStringLiteral("NoOffers"));
        return;
    }
    RuledColumn* rows = Rows::rows(card_of(box));
    for (const Dict& o : others) _offer_card(rows, o, view, busy);
}

// Lays the quest's chips in a line that wraps when the panel is narrow. The chips let the mouse
// through, so a hover over one lands on the line and shows its single tooltip.
void MerchantPanel::_chip_line(QWidget* parent, const Dict& quest, bool as_offer, const QString& tip)
{
    auto* line = new TipBox();
    line->setObjectName(QStringLiteral("Chips"));
    auto* flow = new FlowBox(line, 14, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    const int px = Kit::phone() ? Pal::BODY_PX : Pal::LABEL_PX;
    for (const QString& c : Rules::chip_parts(quest, faction_, as_offer)) {
        TipLabel* chip = Kit::label(c, px);
        chip->setObjectName(QStringLiteral("Chip"));
        chip->setTextFormat(Qt::PlainText);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        _ink(chip, Kit::ink(Rules::chip_colour(c)));
        flow->addWidget(chip);
    }
    if (!tip.isEmpty()) line->setToolTip(tip);
    else line->setAttribute(Qt::WA_TransparentForMouseEvents);
    Kit::_add(parent, line);
}

// Builds one offer row: icon, words, Accept and, for ordinary offers, Reroll. Restitution offers
// can be accepted undocked, the others need the dock, and neither kind can be accepted while a
// quest is active.
void MerchantPanel::_offer_card(QWidget* parent, const Dict& offer, const Dict& view, bool busy)
{
    const bool rest = offer.get_bool(QStringLiteral("restitution"));
    const bool docked = view.get_bool(QStringLiteral("docked"));
    const QString fw = Rules::word(faction_);
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("Offer"));
    row->setMinimumHeight(52);
    auto* lay = KitBoxes::row(row, 10);
    const QString kind = offer.get_text(QStringLiteral("kind"));
    const QString kind_word = Rules::kind_word(snap_, kind);
    auto* icon = new TipLabel();
    icon->setObjectName(QStringLiteral("KindIcon"));
    icon->setFixedSize(20, 20);
    icon->setPixmap(tinted(Kit::icon(Rules::kind_icon(kind)), Kit::ink(_tone()), 20));
    icon->setToolTip(Kit::tip(kind_word, QStringLiteral("the kind of quest.")));
    lay->addWidget(icon, 0, Qt::AlignTop);
    auto* words = new QWidget();
    auto* wl = KitBoxes::column(words, 4);
    const QString head = QStringLiteral("%1: %2").arg(rest ? QStringLiteral("Restitution") : kind_word, offer.get_text(QStringLiteral("text")));
    _into(words, Rules::no_widow(head), Pal::PEARL, Pal::BODY_PX)->setObjectName(QStringLiteral("OfferTitle"));
    QString chip_tip;
    if (rest) {
        chip_tip = Kit::tip(QStringLiteral("Restitution"),
                            QStringLiteral("hunt %1 %2 ships in %3 or deeper to earn back ")
                                    .arg(offer.get_int(QStringLiteral("need"), 1))
                                    .arg(Rules::word(offer.get_text(QStringLiteral("rival"))), PlaceNames::layer(offer.get_text(QStringLiteral("layer"))))
                                + QString::asprintf("+%.1f ", offer.get_float(QStringLiteral("reward"))) + fw
                                + QStringLiteral(" standing. No docking needed: take it, fight, and hand it in from anywhere."));
    }
    _chip_line(words, offer, true, chip_tip);
    const QString why = offer.get_text(QStringLiteral("why"));
    if (!why.isEmpty()) _into(words, why, Pal::INK_200, Pal::LABEL_PX)->setObjectName(QStringLiteral("Why"));
    wl->addStretch(0);
    lay->addWidget(words, 1);

    const bool can = !busy && (docked || rest);
    QString effect;
    // An ordinary offer seen undocked and busy names the dock first, while a restitution offer
    // goes straight to the busy test since docking does not matter to it. Change these tests
    // together with can above, or the tooltip will disagree with the button.
    if (!docked && !rest) effect = QStringLiteral("dock at a %1 station or outpost to accept.").arg(fw);
    else if (busy) effect = QStringLiteral("hand in or abandon your current quest first.");
    else if (rest) effect = QStringLiteral("take this restitution hunt; no docking needed.");
    else effect = QStringLiteral("take this quest.");
    // An offer must be open to acceptance to claim the primary look, so a disabled button does not
    // use it up. Docked, with no active quest and three ordinary offers, the first is primary and
    // the other two are quiet.
    const bool primary = can && !primary_used_;
    if (primary) primary_used_ = true;
    TipButton* accept = Kit::button(QStringLiteral("Accept"), Kit::tip(QStringLiteral("Accept"), effect),
                                    primary ? QStringLiteral("primary") : QStringLiteral("quiet"));
    accept->setObjectName(QStringLiteral("Accept"));
    accept->setProperty("merchant_primary", primary);
    accept->setEnabled(can);
    // The lambdas below keep their own copy of the id, since offer refers to an entry in a list
    // local to _paint_quests that is gone by the time a button is pressed.
    const QString id = offer.get_text(QStringLiteral("id"));
    connect(accept, &QAbstractButton::clicked, this, [this, id] {
        _send(Dict{{"op", "quest_accept"}, {"faction", faction_}, {"offer", id}});
    });
    lay->addWidget(accept, 0, Qt::AlignVCenter);
    if (!rest) {
        const double price = Rules::reroll_price(offer.get_float(QStringLiteral("reward")), view.get_float(QStringLiteral("standing")));
        const QString ptext = Rules::reroll_price_text(price, faction_);
        const QString tip = docked ? QStringLiteral("swaps this offer for a fresh one ") + ptext + u'.'
                                   : QStringLiteral("dock at a %1 station or outpost to reroll; it swaps the offer %2.").arg(fw, ptext);
        TipButton* reroll = Kit::button(QStringLiteral("Reroll"), Kit::tip(QStringLiteral("Reroll"), tip));
        reroll->setObjectName(QStringLiteral("Reroll"));
        // Rerolling depends on the dock alone, so it stays available while another quest is active
        // and Accept is disabled.
        reroll->setEnabled(docked);
        connect(reroll, &QAbstractButton::clicked, this, [this, id] {
            // This state is set before the order goes out. If the log were saved afterwards, a
            // reply that had already arrived would count as old and not be found. Clearing reply_
            // keeps the last reroll's answer from passing for this one's.
            awaiting_ = true;
            reply_.clear();
            reroll_log_ = Rules::texts_of(snap_.value(QStringLiteral("log")));
            _send(Dict{{"op", "quest_reroll"}, {"faction", faction_}, {"offer", id}});
        });
        lay->addWidget(reroll, 0, Qt::AlignVCenter);
    }
    Kit::_add(parent, row);
}

// Shows the quest in progress with its meter, Hand in and Abandon. Handing in needs the dock
// unless the quest is restitution; abandoning is also open undocked at Hostile or KOS. Abandon
// takes two presses: the first stores "abandon" in confirm_ and repaints, and the card then offers
// the button that sends the order and a way back.
void MerchantPanel::_active_card(const Dict& q, const Dict& view)
{
    const QString fw = Rules::word(faction_);
    const bool rest = q.get_bool(QStringLiteral("restitution"));
    const bool can_act = view.get_bool(QStringLiteral("docked")) || rest;
    const QString level = view.get_text(QStringLiteral("level"));
    const bool hostile = level == QLatin1String("Hostile") || level == QLatin1String("KOS");
    const bool can_drop = can_act || hostile;
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 14), 6);
    QWidget* card = card_of(box);
    card->setObjectName(QStringLiteral("ActiveCard"));
    Kit::tint_edge(card, Pal::alpha(_tone(), 0.8));
    const QString kind = q.get_text(QStringLiteral("kind"));
    _into(card, QStringLiteral("ACTIVE  \u00B7  %1: %2").arg(rest ? QStringLiteral("Restitution") : Rules::kind_word(snap_, kind), q.get_text(QStringLiteral("text"))),
          Pal::PEARL, Pal::BODY_PX)
        ->setObjectName(QStringLiteral("ActiveTitle"));
    _chip_line(card, q, false, QString());
    // A missing or zero need becomes 1, so the meter has a range above zero and the figure does
    // not read as out of 0.
    const int need = int(std::max<qint64>(1, q.get_int(QStringLiteral("need"), 1)));
    int have = int(q.get_int(QStringLiteral("progress")));
    const bool haul = kind == QLatin1String("haul") || kind == QLatin1String("salvage");
    const Dict h = view.get_dict(QStringLiteral("haul"));
    // For haul and salvage the count comes from the goods held, not from the progress field, and
    // is capped at the need: with a need of 10, 4 in the hold and 9 in the stash make 13, shown as
    // 10/10.
    if (haul) have = int(std::min<qint64>(need, h.get_int(QStringLiteral("hold")) + h.get_int(QStringLiteral("stash"))));
    auto* prog = new QWidget();
    auto* pl = KitBoxes::row(prog, 10);
    KitMeter* meter = Kit::meter(have, need, QStringLiteral("sea"), nullptr, QStringLiteral("Progress"));
    pl->addWidget(meter, 1, Qt::AlignVCenter);
    TipLabel* fig = Kit::numeral(QStringLiteral("%1/%2").arg(have).arg(need));
    fig->setObjectName(QStringLiteral("Progress"));
    pl->addWidget(fig, 0, Qt::AlignVCenter);
    box->addWidget(prog);

    auto* buttons = new QWidget();
    auto* bl = KitBoxes::row(buttons, 8);
    // Haul and salvage are also ready as soon as the goods suffice, even if the snapshot has not
    // marked the quest done.
    const bool ready = q.get_bool(QStringLiteral("done")) || (haul && have >= need);
    QString hand_text = QStringLiteral("Hand in");
    if (haul && ready)
        hand_text = QStringLiteral("Hand in: %1 %2 from your hold, %3 from the stash")
                        .arg(h.get_int(QStringLiteral("hold")))
                        .arg(h.get_text(QStringLiteral("label")))
                        .arg(h.get_int(QStringLiteral("stash")));
    QString hand_tip;
    if (!can_act) hand_tip = QStringLiteral("dock at a %1 station or outpost to hand in.").arg(fw);
    else if (!ready) hand_tip = QStringLiteral("the quest is not done yet.");
    else hand_tip = QStringLiteral("collects the reward.");
    TipButton* hand = Kit::button(hand_text, Kit::tip(QStringLiteral("Hand in"), hand_tip), QStringLiteral("primary"));
    hand->setObjectName(QStringLiteral("HandIn"));
    hand->setEnabled(ready && can_act);
    connect(hand, &QAbstractButton::clicked, this, [this] { _send(Dict{{"op", "quest_hand_in"}, {"faction", faction_}}); });
    bl->addWidget(hand);

    double cost = Rules::abandon_cost(q.get_float(QStringLiteral("reward")));
    // For restitution or hostile standing the cost is limited to the standing there is to lose:
    // 1.0 at standing 0.6 becomes 0.6, and at -3.0 it becomes 0, which makes free_drop true and
    // switches the button, tooltip and question to their costless wording.
    if (rest || hostile) cost = std::min(cost, std::max(0.0, view.get_float(QStringLiteral("standing"))));
    const bool free_drop = (rest || hostile) && cost <= 0.0;
    // confirm_ is shared with the Shop tab, which stores "buy" in it, so the exact word is tested
    // and not just whether it is empty.
    if (confirm_ != QLatin1String("abandon")) {
        const QString text = free_drop ? QStringLiteral("Abandon") : QString::asprintf("Abandon (-%.1f)", cost);
        QString tip;
        if (can_drop) tip = free_drop ? QStringLiteral("asks you to confirm; it costs no standing.") : QStringLiteral("asks you to confirm; it costs standing, never below 0.");
        else tip = QStringLiteral("dock at a %1 station or outpost to abandon.").arg(fw);
        TipButton* ab = Kit::button(text, Kit::tip(QStringLiteral("Abandon"), tip), QStringLiteral("danger"));
        ab->setObjectName(QStringLiteral("Abandon"));
        ab->setEnabled(can_drop);
        connect(ab, &QAbstractButton::clicked, this, [this] {
            confirm_ = QStringLiteral("abandon");
            _repaint_now();
        });
        bl->addWidget(ab);
    } else {
        TipButton* ab = Kit::button(QStringLiteral("Abandon"),
                                    Kit::tip(QStringLiteral("Abandon"),
                                             free_drop ? QStringLiteral("gives the quest up now; it costs no standing. The offer goes back on the board.")
                                                       : QStringLiteral("gives the quest up now; the standing it costs never takes you below 0. The offer goes back on the board.")),
                                    QStringLiteral("danger"));
        ab->setObjectName(QStringLiteral("AbandonConfirm"));
        // One press sends once: the card returns to its plain form at once.
        connect(ab, &QAbstractButton::clicked, this, [this] {
            // A second press that arrives before the repaint replaces the button finds confirm_
            // empty and stops here. It is cleared ahead of _send, so a repaint set off by the
            // order already sees the plain form.
            if (confirm_ != QLatin1String("abandon")) return;
            confirm_.clear();
            _send(Dict{{"op", "quest_abandon"}, {"faction", faction_}});
            _repaint_now();
        });
        bl->addWidget(ab);
        TipButton* keep = Kit::button(QStringLiteral("Keep it"), Kit::tip(QStringLiteral("Keep it"), QStringLiteral("goes back without abandoning.")));
        keep->setObjectName(QStringLiteral("KeepIt"));
        connect(keep, &QAbstractButton::clicked, this, [this] {
            confirm_.clear();
            _repaint_now();
        });
        bl->addWidget(keep);
    }
    bl->addStretch(1);
    box->addWidget(buttons);
    if (confirm_ == QLatin1String("abandon")) {
        const QString ask = free_drop ? QStringLiteral("Abandon this %1?").arg(rest ? QStringLiteral("restitution hunt") : QStringLiteral("quest"))
                                      : QString::asprintf("Abandon for -%.1f ", cost) + fw + QStringLiteral(" standing?");
        _into(card, ask, Pal::PEARL, Pal::BODY_PX)->setObjectName(QStringLiteral("AbandonAsk"));
    }
}

// Builds the card from a title, whose tooltip says how to open the quests, and one hint line. The
// hint in the view wins, and the general text about the wandering door is used when it is empty or
// missing.
void MerchantPanel::_locked_card(const Dict& view)
{
    const QString fw = Rules::word(faction_);
    QVBoxLayout* box = MarketParts::card(body_, QPointF(16, 12), 4);
    QWidget* card = card_of(box);
    card->setObjectName(QStringLiteral("Locked"));
    QWidget* head = Rows::head(QStringLiteral("Quests locked"), card);
    head->setToolTip(Kit::tip(QStringLiteral("Quests locked"),
                              QStringLiteral("enter the %1 Enclave through its wandering door to open its quests.").arg(fw)));
    QString hint = view.get_text(QStringLiteral("hint"));
    if (hint.isEmpty()) hint = QStringLiteral("Find the %1 Enclave door: it wanders Layers 2 to 6.").arg(fw);
    _into(card, hint, Pal::INK_200, Pal::BODY_PX)->setObjectName(QStringLiteral("LockedHint"));
}
