/*
 * Draws a charter's wars from a snapshot: a card to declare one, the wars with their offers and
 * allies, and the ally invites that wait for an answer. build() stores the snapshot and the layout
 * flags, adds the cards, then calls tick() to fill in the clocks. A later set_snapshot() re-texts
 * the clocks and the fee rule and leaves the other widgets as built. The tab changes no state of
 * the charter itself: review_asked carries an order that must be confirmed first, and order_asked
 * carries one to send at once.
 */
#include "charter/charter_wars_tab.h"

#include "art/dread_view.h"
#include "charter/charter_cards.h"
#include "charter/charter_review_mount.h"
#include "charter/charter_rules.h"
#include "engine/json.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A desk that is missing or of another type becomes an empty dict, so callers can read keys from
// the result without testing it first.
Dict desk_of(const Dict& snap)
{
    const Var& d = snap.value(QStringLiteral("war_desk"));
    return d.is_dict() ? d.dict() : Dict();
}

// Entries that are not dicts are dropped here, so the loops over the result can call dict() and
// count the wars without a test of their own.
Array wars_of(const Dict& snap)
{
    Array out;
    const Var& w = snap.value(QStringLiteral("wars"));
    if (!w.is_array()) return out;
    for (const Var& r : w.array())
        if (r.is_dict()) out.append(r);
    return out;
}

qint64 whole(const Dict& d, const char* key) { return CharterRules::whole(d.value(QLatin1String(key))); }

// A side outside these three is shown as it came, and an empty one stays empty; _war then titles
// its tooltip "Side".
QString side_word(const QString& side)
{
    if (side == QLatin1String("attacker")) return QStringLiteral("Attacker");
    if (side == QLatin1String("defender")) return QStringLiteral("Defender");
    if (side == QLatin1String("ally")) return QStringLiteral("Ally");
    return side;
}

// Keeps each entry, since the length of the allies list is also used as the number of allies when
// it is compared with allies_max.
QStringList names(const Dict& war, const char* key)
{
    QStringList out;
    for (const Var& n : war.get_array(QLatin1String(key))) out << n.to_text();
    return out;
}

QLineEdit* field(const QString& hint, const QString& tip, int w, bool phone, const QString& name)
{
    auto* f = new QLineEdit();
    f->setObjectName(name);
    f->setPlaceholderText(hint);
    f->setToolTip(tip);
    f->setFixedWidth(w);
    if (phone) f->setFixedHeight(44);
    return f;
}

// The object name is a parameter here because the same kinds of button recur on several cards. On
// a phone both sides are at least 44 pixels, so a short word such as "Join" still gives a full
// touch target.
TipButton* button(const QString& text, const QString& tip, const QString& kind, bool phone, const QString& name)
{
    TipButton* b = Kit::button(text, tip, kind);
    b->setObjectName(name);
    if (phone) b->setMinimumSize(44, 44);
    return b;
}

}  // namespace

// The layout is made once here and build() adds to it. _wars casts layout() back to QVBoxLayout
// for the wide arrangement, so a different layout type here would hand it a null pointer.
CharterWarsTab::CharterWarsTab(QWidget* parent) : CharterHostedTab(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
}

// Either key is enough, and its type is what counts, not its content. A charter with an empty wars
// list still gets the tab, where it can read the rules and declare a war.
bool CharterWarsTab::shows(const Dict& snap)
{
    return snap.value(QStringLiteral("war_desk")).is_dict() || snap.value(QStringLiteral("wars")).is_array();
}

// Reduces the desk to a string that changes when the built widgets would no longer fit it. The
// treasury is left out, as tick() refreshes that figure in the text, but whether it covers the fee
// is kept as one digit because the Declare button depends on it. With a fee of 400, going from 900
// to 800 keeps the stamp, while going from 800 to 300 turns |1 into |0.
QString CharterWarsTab::desk_stamp(const Dict& snap)
{
    Dict desk = desk_of(snap);
    // Both figures must be read before the next line removes the treasury from the desk.
    const bool covers = whole(desk, "treasury") >= whole(desk, "fee");
    desk.erase(QStringLiteral("treasury"));
    return engine::json::write_text(Var(desk)) + (covers ? QStringLiteral("|1") : QStringLiteral("|0"));
}

// Puts the fee into words without working it out: the caller supplies the fee, and the base and
// the count only explain it. A base of 100 with 2 open wars fits a fee of 400, since 100 is
// doubled twice. Without a base figure the sentence says just "the base fee".
QString CharterWarsTab::fee_words(qint64 fee, qint64 open, qint64 base)
{
    if (open <= 0)
        return QStringLiteral("Fee now %1 Scrip: none of your declared wars is still open. Paid from the treasury.").arg(CharterRules::money(fee));
    // Each arg() call fills the lowest placeholders still left, so the calls must stay in this
    // order: fee and base first, then the count, then the word endings.
    return QStringLiteral("Fee now %1 Scrip: %2, doubled for each of the %3 war%4 your charter declared that %5 not ended. Paid from the treasury.")
        .arg(CharterRules::money(fee),
             base > 0 ? QStringLiteral("the base fee of %1 Scrip").arg(CharterRules::money(base)) : QStringLiteral("the base fee"))
        .arg(open)
        .arg(CharterRules::plural(open), open == 1 ? QStringLiteral("has") : QStringLiteral("have"));
}

// The fee is the one fixed when the review was asked for, while the treasury comes from the
// snapshot passed in. A treasury of 1000 and a fee of 400 give before_after a change of -400.
Array CharterWarsTab::declare_rows(const Dict& snap, qint64 fee)
{
    const Dict desk = desk_of(snap);
    return Array{Array{QStringLiteral("Fee"), QStringLiteral("%1 Scrip").arg(CharterRules::money(fee))},
                 Array{QStringLiteral("Treasury"), CharterReviewMount::before_after(whole(desk, "treasury"), -fee) + QStringLiteral(" Scrip")},
                 QStringLiteral("The war goes live in %1 hours and lasts %2 days.").arg(whole(desk, "notice_hours")).arg(whole(desk, "length_days"))};
}

// The amount enters the treasury row as a gain, the opposite sign to the fee in declare_rows. The
// last sentence is needed because closing this review does not answer the offer.
Array CharterWarsTab::accept_rows(const Dict& snap, const QString& enemy, qint64 amount)
{
    const Dict desk = desk_of(snap);
    return Array{QStringLiteral("The war ends now."),
                 Array{QStringLiteral("From %1").arg(enemy), QStringLiteral("%1 Scrip").arg(CharterRules::money(amount))},
                 Array{QStringLiteral("Treasury"), CharterReviewMount::before_after(whole(desk, "treasury"), amount) + QStringLiteral(" Scrip")},
                 QStringLiteral("Closing this review leaves the offer open; Refuse turns it down.")};
}

// Trims the ends and folds each run of blanks into one space, so "  Red   Fleet " becomes "Red
// Fleet". A name of blanks alone comes out empty, and the handlers for Declare and Invite ally
// stop on that.
QString CharterWarsTab::clean_name(const QString& typed) { return typed.simplified(); }

// Counts down to live_at first and from then on to ends. Rounding up keeps the clock from reading
// zero while a part of a second is left: with live_at at 100 and now at 97.3, the 2.7 seconds
// count as 3. Once ends has passed, the time left is held at 0 and does not turn negative.
QString CharterWarsTab::clock_text(const Dict& war, double now)
{
    const double live = war.value(QStringLiteral("live_at")).to_float();
    if (live - now > 0) return QStringLiteral("Live in %1").arg(DreadView::clock(qint64(std::ceil(live - now))));
    const double left = std::max(0.0, war.value(QStringLiteral("ends")).to_float() - now);
    return QStringLiteral("Live, ends in %1").arg(DreadView::clock(qint64(std::ceil(left))));
}

// The order matters. snap_ and wide_ must be set before the cards, because _fee_rule reads both,
// and the old clocks must be dropped before _war adds new ones. tick() comes last, since the clock
// labels are created empty.
void CharterWarsTab::build(const Build& b)
{
    snap_ = b.snap;
    phone_ = Kit::phone();
    // A phone is not treated as wide whatever the pane measures, so the two flags are never both
    // true.
    wide_ = !phone_ && b.pane_width >= WIDE_MIN;
    clocks_.clear();
    const Dict desk = desk_of(b.snap);
    const Array wars = wars_of(b.snap);
    _declare_card(desk, wars);
    _wars(desk, wars);
    _invites(desk);
    tick();
}

// Reads snap_ and not an argument, so that tick() can ask for the same text again after
// set_snapshot() has replaced the snapshot.
QString CharterWarsTab::_fee_rule() const
{
    const Dict desk = desk_of(snap_);
    qint64 open = 0;
    // The desk's own count wins when it has one. Otherwise the wars in which this charter is the
    // attacker are counted; wars it defends in or joined as an ally do not raise the fee.
    if (desk.contains(QStringLiteral("fee_open"))) open = whole(desk, "fee_open");
    else
        for (const Var& w : wars_of(snap_)) open += w.get_text(QStringLiteral("side")) == QLatin1String("attacker") ? 1 : 0;
    QString words = fee_words(whole(desk, "fee"), open, whole(desk, "fee_base"));
    // This finds the last sentence of fee_words by its exact wording. If the sentence is changed
    // there and not here, nothing is replaced and the wide layout loses its treasury figure
    // without any error.
    if (wide_)
        words.replace(QStringLiteral("Paid from the treasury."),
                      QStringLiteral("Paid from the treasury (%1).").arg(CharterRules::money(whole(desk, "treasury"))));
    return words;
}

// Builds the name field, the button and the fee rule. The fee is read once here and then used for
// the heading, the review and the order, so all three name the same figure.
void CharterWarsTab::_declare_card(const Dict& desk, const Array& wars)
{
    Q_UNUSED(wars);
    const qint64 fee = whole(desk, "fee");
    const qint64 treasury = whole(desk, "treasury");
    const bool can = desk.get_bool(QStringLiteral("can"));
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("DeclareCard"));
    QHBoxLayout* head = CharterCards::head_row(card, wide_, QStringLiteral("Declare war"),
                                               wide_ ? QString() : QStringLiteral("Fee %1 Scrip").arg(CharterRules::money(fee)));
    const QString fee_tip = Kit::tip(QStringLiteral("Fee"), QStringLiteral("%1 Scrip from the treasury. It doubles for each war your charter declared that has not ended.")
                                                                .arg(CharterRules::money(fee)));
    // The tooltip goes on each widget of the heading, so it shows over the title as well as the
    // figure. Layout items that hold no widget, such as stretches, return null and are skipped.
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(fee_tip);
    QLineEdit* target = field(QStringLiteral("Charter name"), Kit::tip(QStringLiteral("Charter"), QStringLiteral("the charter to declare war on. Never a solo pilot.")),
                              wide_ ? 200 : 170, phone_, QStringLiteral("WarTarget"));
    TipButton* go = button(QStringLiteral("Declare"),
                           Kit::tip(QStringLiteral("Declare"), QStringLiteral("asks first in a review, then pays the fee. The war goes live after %1 hours of notice and lasts %2 days.")
                                                                   .arg(whole(desk, "notice_hours")).arg(whole(desk, "length_days"))),
                           wide_ ? QStringLiteral("danger") : QStringLiteral("quiet"), phone_, QStringLiteral("Declare"));
    // A missing right is reported before a short treasury, as more Scrip would not help a member
    // who may not declare. In both cases the tooltip is replaced with the reason.
    if (!can) {
        go->setEnabled(false);
        go->setToolTip(Kit::tip(QStringLiteral("Declare"), NO_RIGHT));
    } else if (treasury < fee) {
        go->setEnabled(false);
        go->setToolTip(Kit::tip(QStringLiteral("Declare"), QStringLiteral("the treasury holds %1 of %2 Scrip.").arg(CharterRules::money(treasury), CharterRules::money(fee))));
    }
    // Serves the button and Enter alike. Enter in the name field works even while the button is
    // disabled, so the handler tests the button itself; without that, a member without the right
    // could still open the review.
    auto declare = [this, target, go, fee] {
        const QString name = clean_name(target->text());
        if (name.isEmpty() || !go->isEnabled()) return;
        CharterReviewAsk a;
        a.kind = QStringLiteral("war_declare");
        a.title = QStringLiteral("Declare war on %1?").arg(name);
        // The callback is given a snapshot when the rows are drawn, so the treasury figure can
        // move while the review is open. The fee stays as captured, and the order carries that
        // same fee.
        a.rows = [fee](const Dict& snap) { return declare_rows(snap, fee); };
        a.primary = QStringLiteral("Declare war");
        a.op = Dict{{"op", "war_declare"}, {"charter", name}, {"fee", fee}};
        Q_EMIT review_asked(a);
    };
    connect(go, &QAbstractButton::clicked, this, declare);
    connect(target, &QLineEdit::returnPressed, this, declare);
    FlowBox* row = CharterCards::frow(card, QStringLiteral("DeclareRow"));
    row->addWidget(wide_ ? CharterCards::field(QStringLiteral("Charter to declare on"), target) : static_cast<QWidget*>(target));
    row->addWidget(go);
    // The label is kept in fee_rule_ because tick() writes new words into it when the treasury
    // changes.
    fee_rule_ = CharterCards::note(card, _fee_rule(), QStringLiteral("FeeRule"));
}

// The wide layout gives each war a card of its own in the tab's layout; the other layouts put all
// of them into a single card. With no wars, both show the note on how wars work and return before
// the rule line.
void CharterWarsTab::_wars(const Dict& desk, const Array& wars)
{
    const QString head_tip = Kit::tip(QStringLiteral("Wars"), QStringLiteral("a pilot who leaves the charter stays a target in its wars until they end, and the charter cannot close while at war."));
    bool live = false;
    // One live war is enough to choose the rule about open fire, even when the other wars in the
    // list are still in their notice time.
    for (const Var& w : wars) live = live || w.get_text(QStringLiteral("state")) == QLatin1String("live");
    const QString rule = live ? QStringLiteral("While a war is live, members of both sides may fire on each other outside stations and the Human core.")
                              : QStringLiteral("No war is live yet: fire opens when a war's notice ends.");
    const QString none = QStringLiteral("No war is live: each region's own law applies. A declared war gives %1 hours of notice, then runs %2 days; members of both sides may fire on each other outside stations and the Human core.")
                             .arg(whole(desk, "notice_hours")).arg(whole(desk, "length_days"));
    if (wide_) {
        auto* col = qobject_cast<QVBoxLayout*>(layout());
        // The wide caption shows a count from 2 wars upward, since a single card needs none. The
        // shared card below shows the number each time, 0 included.
        QHBoxLayout* head = CharterCards::cap_row(col, QStringLiteral("Wars"), wars.size() >= 2 ? QString::number(wars.size()) : QString());
        for (int i = 0; i < head->count(); ++i)
            if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(head_tip);
        if (wars.isEmpty()) {
            CharterCards::note(col, none, QStringLiteral("NoWar"));
            return;
        }
        for (const Var& w : wars) {
            QVBoxLayout* card = CharterCards::card(this, true, QColor(), false, QStringLiteral("War_") + w.get_text(QStringLiteral("id")));
            _war(card, desk, w.dict());
        }
        CharterCards::note(col, rule, QStringLiteral("WarRule"));
        return;
    }
    QVBoxLayout* card = CharterCards::card(this, false, QColor(), false, QStringLiteral("WarsCard"));
    QHBoxLayout* head = CharterCards::head_row(card, false, QStringLiteral("Wars"), QString::number(wars.size()));
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(head_tip);
    if (wars.isEmpty()) {
        CharterCards::note(card, none, QStringLiteral("NoWar"));
        return;
    }
    bool first = true;
    for (const Var& w : wars) {
        // The line goes before each war except the first, so three wars get two separators and
        // none trails at the end.
        if (!first) card->addWidget(CharterCards::hairline());
        first = false;
        // The wars share one card here, so each gets a holder that carries its "War_" name, the
        // name the card itself has in the wide layout.
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("War_") + w.get_text(QStringLiteral("id")));
        auto* hb = new QVBoxLayout(holder);
        hb->setContentsMargins(0, 0, 0, 0);
        hb->setSpacing(6);
        card->addWidget(holder);
        _war(hb, desk, w.dict());
    }
    CharterCards::note(card, rule, QStringLiteral("WarRule"));
}

// Adds one war in three steps: who fights whom, then an open offer, then the defender's own
// actions. The side decides what appears: the attacker can answer an offer, the defender can
// invite allies and make an offer, and an ally only reads.
void CharterWarsTab::_war(QVBoxLayout* into, const Dict& desk, const Dict& war)
{
    const QString id = war.get_text(QStringLiteral("id"));
    const QString enemy = war.get_text(QStringLiteral("with"));
    const QString side = war.get_text(QStringLiteral("side"));
    const QString attacker = war.get_text(QStringLiteral("attacker"));
    const QString defender = war.get_text(QStringLiteral("defender"));
    const bool can = desk.get_bool(QStringLiteral("can"));
    const QString word = side_word(side);
    const QString side_tip = Kit::tip(word.isEmpty() ? QStringLiteral("Side") : word, QStringLiteral("%1 declared on %2.").arg(attacker, defender));
    const QStringList allies = names(war, "allies");
    const QStringList invited = names(war, "invited");
    auto* clock = Kit::label(QString());
    clock->setObjectName(QStringLiteral("WarClock"));
    // tick() takes the times from the war stored here and not from snap_, so a changed live_at or
    // ends reaches the clock through a new build. The label stays blank until the tick() at the
    // end of build().
    clocks_ << Clock{war, clock};

    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    if (wide_) {
        // An ally stands on the defender's side, so every side but the attacker gets the
        // defender's name as "ours". The pill next to it then says whether that defender is you or
        // your ally.
        const bool attack = side == QLatin1String("attacker");
        auto* ours = new ElideLabel(attack ? attacker : defender);
        ours->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        ours->setToolTip(attack ? attacker : defender);
        CharterCards::bold(ours);
        line->addWidget(ours);
        KitBoxLabel* pill = Kit::pill(side == QLatin1String("ally") ? QStringLiteral("Defender \u00b7 your ally") : word + QStringLiteral(" \u00b7 you"), Pal::SEA);
        pill->setToolTip(side_tip);
        line->addWidget(pill);
        line->addWidget(Kit::label(QStringLiteral("vs")));
        auto* them = new ElideLabel(enemy);
        them->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        them->setToolTip(enemy);
        CharterCards::bold(them);
        line->addWidget(them);
        line->addWidget(Kit::pill(attack ? QStringLiteral("Defender") : QStringLiteral("Attacker"), Pal::FLARE));
        line->addStretch(1);
        line->addWidget(clock);
        into->addLayout(line);
        // The wide card has room to say that there are no allies. The narrow one leaves the line
        // out unless someone has joined or been invited.
        QString al = QStringLiteral("Allies: %1").arg(allies.isEmpty() ? QStringLiteral("none") : allies.join(QStringLiteral(", ")));
        if (!invited.isEmpty()) al += QStringLiteral(" \u00b7 Invited: %1").arg(invited.join(QStringLiteral(", ")));
        CharterCards::note(into, al, QStringLiteral("Allies"));
    } else {
        auto* them = new ElideLabel(enemy);
        them->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        them->setToolTip(enemy);
        line->addWidget(them, 1);
        TipLabel* sw = Kit::label(word, Pal::LABEL_PX);
        sw->setToolTip(side_tip);
        line->addWidget(sw);
        line->addWidget(clock);
        into->addLayout(line);
        if (!allies.isEmpty() || !invited.isEmpty()) {
            QString al = QStringLiteral("Allies: %1").arg(allies.isEmpty() ? QStringLiteral("none") : allies.join(QStringLiteral(", ")));
            if (!invited.isEmpty()) al += QStringLiteral(". Invited: %1").arg(invited.join(QStringLiteral(", ")));
            CharterCards::note(into, al, QStringLiteral("Allies"));
        }
    }

    // An offer that is not a dict counts as no offer, and the whole block with its buttons is left
    // out.
    const Var& offer = war.value(QStringLiteral("offer"));
    if (offer.is_dict()) {
        const qint64 amount = CharterRules::whole(offer.get(QStringLiteral("scrip")));
        const QString money = CharterRules::money(amount);
        if (wide_) {
            // Each side gets its own sentence: the defender reads about its own offer, the
            // attacker what accepting would bring, and an ally that the answer is not its to give.
            const QString text = side == QLatin1String("defender")
                                     ? QStringLiteral("You offered %1 Scrip to end the war. It is paid from the treasury only if they accept; a new offer replaces it.").arg(money)
                                 : side == QLatin1String("attacker")
                                     ? QStringLiteral("%1, the defender, offers to surrender. If you accept: the war ends and %2 Scrip moves from their treasury to ours. Only the defender offers; only the attacker accepts.").arg(enemy, money)
                                     : QStringLiteral("%1, the attacker, has an offer of %2 Scrip from the defender. Only the attacker accepts.").arg(enemy, money);
            auto* box = new QWidget();
            box->setObjectName(QStringLiteral("OfferNotice"));
            auto* bb = new QHBoxLayout(box);
            bb->setContentsMargins(0, 0, 0, 0);
            bb->setSpacing(8);
            auto* bar = new QWidget();
            bar->setFixedWidth(3);
            // A plain widget does not paint its palette's window colour unless this is on; without
            // it the coloured bar would not be seen.
            bar->setAutoFillBackground(true);
            QPalette pal = bar->palette();
            pal.setColor(QPalette::Window, Pal::LANTERN);
            bar->setPalette(pal);
            bb->addWidget(bar);
            TipLabel* t = CharterCards::text(text);
            t->setWordWrap(true);
            bb->addWidget(t, 1);
            into->addWidget(box);
        } else {
            TipLabel* t = CharterCards::text(side == QLatin1String("defender") ? QStringLiteral("Your offer: %1 Scrip").arg(money)
                                                                               : QStringLiteral("Surrender offered: %1 Scrip").arg(money),
                                             Pal::NOTICE);
            t->setObjectName(QStringLiteral("OfferLine"));
            into->addWidget(t);
        }
        // Refuse sends its order on the click, while Accept asks for a review first because it
        // ends the war. Both orders carry the amount that was on screen, so the answer names the
        // offer the member read.
        if (side == QLatin1String("attacker")) {
            TipButton* accept = button(QStringLiteral("Accept"), Kit::tip(QStringLiteral("Accept"), QStringLiteral("ends the war; %1 Scrip moves from their treasury to yours.").arg(money)),
                                       wide_ ? QStringLiteral("primary") : QStringLiteral("quiet"), phone_, QStringLiteral("Accept"));
            TipButton* refuse = button(QStringLiteral("Refuse"), Kit::tip(QStringLiteral("Refuse"), QStringLiteral("turns the offer down; the war goes on and they keep the Scrip.")),
                                       QStringLiteral("quiet"), phone_, QStringLiteral("Refuse"));
            // The buttons stay visible without the right, and their tooltips say why they cannot
            // be pressed.
            if (!can)
                for (TipButton* b : {accept, refuse}) {
                    b->setEnabled(false);
                    b->setToolTip(Kit::tip(b->text(), NO_RIGHT));
                }
            connect(refuse, &QAbstractButton::clicked, this, [this, id, amount] {
                Q_EMIT order_asked(Dict{{"op", "war_surrender_answer"}, {"war", id}, {"accept", false}, {"amount", amount}});
            });
            connect(accept, &QAbstractButton::clicked, this, [this, id, amount, enemy] {
                CharterReviewAsk a;
                a.kind = QStringLiteral("war_accept");
                a.title = QStringLiteral("Accept %1's surrender?").arg(enemy);
                a.rows = [enemy, amount](const Dict& snap) { return accept_rows(snap, enemy, amount); };
                a.primary = QStringLiteral("Accept surrender");
                // The button is named "Close review" so that leaving the review is not taken for
                // turning the offer down, which is what Refuse does.
                a.cancel = QStringLiteral("Close review");
                a.op = Dict{{"op", "war_surrender_answer"}, {"war", id}, {"accept", true}, {"amount", amount}};
                Q_EMIT review_asked(a);
            });
            auto* row = new QHBoxLayout();
            row->addWidget(accept);
            row->addWidget(refuse);
            row->addStretch(1);
            into->addLayout(row);
        }
    }

    // Everything below is for a defender who holds the right. The attacker, an ally, or a member
    // without the right ends here.
    if (side != QLatin1String("defender") || !can) return;
    auto* host = new QWidget();
    host->setObjectName(QStringLiteral("DefenderActions"));
    auto* flow = new FlowBox(host, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    into->addWidget(host);
    const qint64 max = whole(desk, "allies_max");
    QLineEdit* ally = field(QStringLiteral("Ally charter"), Kit::tip(QStringLiteral("Ally"), QStringLiteral("a charter to invite to your side; it joins for the war's remaining length.")),
                            wide_ ? 180 : 140, phone_, QStringLiteral("AllyName"));
    TipButton* invite = button(QStringLiteral("Invite ally"), Kit::tip(QStringLiteral("Invite ally"), QStringLiteral("%1 of %2 allies so far.").arg(allies.size()).arg(max)),
                               QStringLiteral("quiet"), phone_, QStringLiteral("InviteAlly"));
    // Only charters that have joined count against the limit, not those still invited. With a
    // maximum of 3, two allies and two open invites leave the button enabled; a third ally
    // disables it.
    if (allies.size() >= max) {
        invite->setEnabled(false);
        invite->setToolTip(Kit::tip(QStringLiteral("Invite ally"), QStringLiteral("the war has its %1 allies.").arg(max)));
    }
    // As with Declare, Enter reaches this handler even when the button is off, so the test of the
    // button is what holds the ally limit here.
    auto send_invite = [this, ally, invite, id] {
        const QString name = clean_name(ally->text());
        if (name.isEmpty() || !invite->isEnabled()) return;
        Q_EMIT order_asked(Dict{{"op", "war_ally_invite"}, {"war", id}, {"charter", name}});
    };
    connect(invite, &QAbstractButton::clicked, this, send_invite);
    connect(ally, &QLineEdit::returnPressed, this, send_invite);
    QLineEdit* offer_f = field(QStringLiteral("Scrip"), Kit::tip(QStringLiteral("Offer"), QStringLiteral("whole Scrip from the treasury to end the war, paid only if they accept.")),
                               120, phone_, QStringLiteral("OfferAmount"));
    TipButton* offer_go = button(QStringLiteral("Offer surrender"), Kit::tip(QStringLiteral("Offer surrender"), QStringLiteral("sends the attacker your offer; a new offer replaces the old one.")),
                                 QStringLiteral("quiet"), phone_, QStringLiteral("OfferSurrender"));
    auto send_offer = [this, offer_f, id, enemy] {
        // One parser for typed amounts; a surrender offer is above 0.
        const std::optional<qint64> amount = CharterRules::amount(offer_f->text());
        // An empty value must be ruled out before the figure is read. A refused amount leaves the
        // screen as it was, with no review and no message.
        if (!amount || *amount <= 0) return;
        const qint64 n = *amount;
        CharterReviewAsk a;
        a.kind = QStringLiteral("war_offer");
        a.title = QStringLiteral("Offer %1 %2 Scrip to end the war?").arg(enemy, CharterRules::money(n));
        // These rows ignore the snapshot, because an offer takes nothing from the treasury until
        // it is accepted and so has no balance after it to show.
        a.rows = [n](const Dict&) {
            return Array{Array{QStringLiteral("Offer"), QStringLiteral("%1 Scrip from the treasury").arg(CharterRules::money(n))},
                         QStringLiteral("Paid only if they accept; the war ends then. A new offer replaces the old one.")};
        };
        a.primary = QStringLiteral("Offer surrender");
        a.op = Dict{{"op", "war_surrender_offer"}, {"war", id}, {"amount", n}};
        Q_EMIT review_asked(a);
    };
    connect(offer_go, &QAbstractButton::clicked, this, send_offer);
    connect(offer_f, &QLineEdit::returnPressed, this, send_offer);
    flow->addWidget(wide_ ? CharterCards::field(QStringLiteral("Invite an ally to our side"), ally) : static_cast<QWidget*>(ally));
    flow->addWidget(invite);
    flow->addWidget(wide_ ? CharterCards::field(QStringLiteral("Offer to end the war"), offer_f) : static_cast<QWidget*>(offer_f));
    flow->addWidget(offer_go);
}

// The invites are filtered before they are counted, so an entry that is not a dict neither adds to
// the number in the heading nor brings up an empty card.
void CharterWarsTab::_invites(const Dict& desk)
{
    Array invites;
    for (const Var& i : desk.get_array(QStringLiteral("invites")))
        if (i.is_dict()) invites.append(i);
    if (invites.isEmpty()) return;
    const bool can = desk.get_bool(QStringLiteral("can"));
    const qint64 max = whole(desk, "allies_max");
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("AllyInvites"));
    CharterCards::head_row(card, wide_, QStringLiteral("Ally invites"), QString::number(invites.size()));
    QWidget* rows = CharterCards::rows(card);
    for (const Var& i : invites) {
        const QString id = i.get_text(QStringLiteral("id"));
        const QString defender = i.get_text(QStringLiteral("defender"));
        QHBoxLayout* line = CharterCards::lr(rows, 34, QStringLiteral("Invite_") + id);
        auto* what = new ElideLabel(QStringLiteral("%1 against %2").arg(defender, i.get_text(QStringLiteral("attacker"))));
        what->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        what->setToolTip(what->text());
        line->addWidget(what, 1);
        // In an invite, allies is a number and not the list of names that a war holds, so it is
        // read as a figure. The limit comes from the desk and is the same for each row.
        TipButton* join = button(QStringLiteral("Join"),
                                 Kit::tip(QStringLiteral("Join"), QStringLiteral("your charter joins %1's side until the war ends; %2 of %3 allies so far.")
                                                                      .arg(defender).arg(CharterRules::whole(i.get(QStringLiteral("allies")))).arg(max)),
                                 QStringLiteral("quiet"), phone_, QStringLiteral("Join"));
        if (!can) {
            join->setEnabled(false);
            join->setToolTip(Kit::tip(QStringLiteral("Join"), NO_RIGHT));
        }
        // Each row's handler has its own copy of the id, so it names the right war after the loop
        // has moved on. Joining is sent at once, without a review.
        connect(join, &QAbstractButton::clicked, this, [this, id] { Q_EMIT order_asked(Dict{{"op", "war_ally_join"}, {"war", id}}); });
        line->addWidget(join);
    }
}

// Brings the time-dependent texts up to date without rebuilding a card, so text typed into the
// fields is kept. Both build() and set_snapshot() end with it. The time is read once, so all the
// clocks of one pass agree.
void CharterWarsTab::tick()
{
    const double now = Kit::server_time();
    for (Clock& c : clocks_) {
        if (!c.label) continue;
        const QString text = clock_text(c.war, now);
        // An unchanged text skips both the label and its colour. This holds for the first pass
        // too: the label starts out empty, so the first text differs and sets the colour with it.
        if (c.label->text() == text) continue;
        c.label->setText(text);
        // The colour follows from the opening words that clock_text writes. Changing "Live in"
        // there without changing it here would give wars still in their notice time the colour of
        // live ones.
        CharterCards::tone(c.label, text.startsWith(QLatin1String("Live in")) ? QColor(Pal::NOTICE) : QColor(Pal::FLARE));
    }
    // The stamp leaves the treasury out, so the fee rule's treasury figure is re-texted here.
    if (fee_rule_) {
        const QString words = _fee_rule();
        // The words are compared first, so the label is written to only when the fee, the count or
        // the treasury figure has changed.
        if (fee_rule_->text() != words) fee_rule_->setText(words);
    }
}

// Replaces the stored snapshot and refreshes the texts that depend on it. Buttons, offers and the
// list of wars stay as build() left them; desk_stamp changes when the desk does, or when the
// treasury crosses the fee.
void CharterWarsTab::set_snapshot(const Dict& snap, bool)
{
    snap_ = snap;
    tick();
}
