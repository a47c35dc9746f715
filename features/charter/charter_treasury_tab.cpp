/*
 * Turns the charter's view and the panel's snapshot into the Treasury tab, and turns what the
 * member types there into orders. build() makes the deposit, pay and tax controls first, wires
 * them to the panel, then places those same widgets in one of three layouts: wide, compact or
 * phone. Deposits and payments pass through the panel's review, whose row callbacks read the
 * panel's data again when they run, so the figures can follow a newer snapshot. The tax rate skips
 * the review and is sent on the click. The book lines are drawn last, below whichever layout was
 * used.
 */
#include "charter/charter_treasury_tab.h"

#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "charter/charter_rules.h"
#include "charter/charter_tabs.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Figures go through CharterRules::whole, with the fallback handed on and 0 when the caller names
// none. Code that must tell a missing key from a 0 asks contains() first, as build() does for
// pay_left, tax_next and books_total.
qint64 num(const Dict& d, const char* key, qint64 fallback = 0) { return CharterRules::whole(d.value(QLatin1String(key)), fallback); }

// Looks in the charter view first, then under claims.upkeep in the snapshot. The result is -1 when
// neither place holds a figure, which keeps an unknown balance apart from an empty treasury of 0;
// deposit_rows hands it on as it is.
qint64 treasury_now(const Dict& snap)
{
    const Dict v = CharterTabs::view(snap);
    if (v.contains(QStringLiteral("treasury"))) return num(v, "treasury");
    const Var& claims = snap.value(QStringLiteral("claims"));
    // Each level is tested to be a dict before the next one is opened, so a snapshot with no
    // claims, or claims with no upkeep, falls through to -1.
    if (claims.is_dict() && claims.get(QStringLiteral("upkeep")).is_dict() &&
        claims.get(QStringLiteral("upkeep")).dict().contains(QStringLiteral("treasury")))
        return CharterRules::whole(claims.get(QStringLiteral("upkeep")).get(QStringLiteral("treasury")));
    return -1;
}

}  // namespace

// Keeps the order of the member rows and skips rows that are not dicts or have no name. Two
// members with the same name both stay in the list. build() fills the recipient box from it and
// looks up the drafted name in it.
QStringList CharterTreasuryTab::recipients(const Dict& view)
{
    QStringList out;
    for (const Var& m : view.value(QStringLiteral("members")).array()) {
        if (!m.is_dict()) continue;
        const QString n = m.get(QStringLiteral("name")).to_text();
        if (!n.isEmpty()) out << n;
        // The test comes after the append, so the list stops at exactly MEMBERS_MOST names: the
        // 500th is added and then the loop ends.
        if (out.size() >= CharterTreasuryTab::MEMBERS_MOST) break;
    }
    return out;
}

namespace {

// The field takes free text with no validator. Checking waits until the button or Enter is
// pressed, when CharterRules::amount reads it. It is created without a parent, and each layout
// branch of build() then adds it to a row.
QLineEdit* amount_field(const QString& tip, bool phone)
{
    auto* f = new QLineEdit();
    f->setPlaceholderText(QStringLiteral("Scrip"));
    f->setToolTip(tip);
    f->setMinimumWidth(110);
    if (phone) f->setFixedHeight(44);
    return f;
}

}  // namespace

// The table is built once, on the first call. A kind it does not list, an empty one included,
// reads as "Books", so a book line of a new kind still gets a tooltip title.
QString CharterTreasuryTab::book_word(const QString& kind)
{
    static const QHash<QString, QString> WORDS{{"deposit", "Deposit"}, {"pay", "Pay"},           {"tax", "Tax"}, {"rate", "Tax rate"},
                                               {"unlock", "Unlock"},   {"goal", "Charter goal"}, {"war", "War"}};
    return WORDS.value(kind, QStringLiteral("Books"));
}

// before_after takes the figure now and the change to it. For a deposit of 120 the purse row gets
// -120 and the treasury row +120. The review calls this through a callback with the panel's
// current snapshot, so nothing here may rely on figures from when the tab was built.
Array CharterTreasuryTab::deposit_rows(const Dict& snap, qint64 amount)
{
    const qint64 purse = CharterRules::whole(snap.value(QStringLiteral("scrip")));
    // Entries that are arrays pair a label with a value; the bare string at the end is a sentence
    // that stands alone. pay_rows builds its list the same way.
    return Array{Array{QStringLiteral("Your purse"), CharterReviewMount::before_after(purse, -amount)},
                 Array{QStringLiteral("Treasury"), CharterReviewMount::before_after(treasury_now(snap), amount)},
                 QStringLiteral("A line in the books every member reads.")};
}

// Works out the balance after the payment from the view it is given: a treasury of 1000 and a
// payment of 250 read as 1000 → 750. Unlike deposit_rows it takes the treasury from the view
// alone, with no second place to look.
Array CharterTreasuryTab::pay_rows(const Dict& view, const QString& name, qint64 amount)
{
    const qint64 t = num(view, "treasury");
    Array rows{Array{QStringLiteral("To"), name}, Array{QStringLiteral("Amount"), QStringLiteral("%1 Scrip").arg(CharterRules::money(amount))},
               Array{QStringLiteral("Treasury"),
                     QStringLiteral("%1 \u2192 %2 Scrip").arg(CharterRules::money(t), CharterRules::money(t - amount))}};
    // The key's presence means the role has a daily cap, so the test is on the key and not on its
    // value. A role with 0 left still gets the row, while a role without a cap gets none.
    if (view.contains(QStringLiteral("pay_left")))
        rows.append(Var(Array{QStringLiteral("Your role may pay today"), QStringLiteral("%1 Scrip").arg(CharterRules::money(num(view, "pay_left")))}));
    rows.append(QStringLiteral("Untaxed, and a line in the books every member reads."));
    return rows;
}

// Returns the sentence to show when the review must close, or an empty string while the payment
// can still stand. The charter is compared first, because the pay right and the member list of a
// different charter say nothing about this payment. The last test goes through the whole member
// list, not the capped one from recipients(), and needs an exact match of the name.
QString CharterTreasuryTab::pay_check(const Dict& view, const QString& charter, const QString& name)
{
    if (CharterTabs::id_of(view) != charter) return QStringLiteral("Your charter changed. Open a new review.");
    if (!view.get_bool(QStringLiteral("can_pay"))) return QStringLiteral("Your role can no longer pay, so the Pay review closed.");
    for (const Var& m : view.value(QStringLiteral("members")).array())
        if (m.is_dict() && m.get(QStringLiteral("name")).to_text() == name) return QString();
    return QStringLiteral("%1 is no longer a member, so the Pay review closed.").arg(name);
}

// The controls are created before the layout is chosen, so their handlers, names and limits are
// the same in all three layouts. A change to behaviour belongs in the first half, and a change to
// placement must be made in each branch that needs it.
void CharterTreasuryTab::build(CharterPanel& sheet, const Dict& view)
{
    const bool phone = sheet.phone();
    const bool wide = sheet.wide();
    // The handlers run long after this call has returned, so they capture this pointer by value.
    // It is also the context object of the connections, which Qt drops when the panel is
    // destroyed.
    CharterPanel* s = &sheet;
    QWidget* into = sheet.cards();
    const Dict& snap = sheet.snap();
    const QString charter = CharterTabs::id_of(view);
    const qint64 treasury = num(view, "treasury");
    const qint64 tax = num(view, "tax");
    // A negative maximum becomes 0, so the tax box cannot be given a range whose top lies below
    // its bottom.
    const qint64 tax_max = std::max<qint64>(0, num(view, "tax_max"));
    // Tells a snapshot without a purse from a purse of 0. The wide layout leaves the purse tile
    // out in the first case and shows 0 in the second.
    const bool has_purse = snap.contains(QStringLiteral("scrip"));
    const qint64 purse = CharterRules::whole(snap.value(QStringLiteral("scrip")));
    const bool can_pay = view.get_bool(QStringLiteral("can_pay"));
    const bool can_tax = view.get_bool(QStringLiteral("can_tax"));
    // As in pay_rows, it is the key that says there is a cap. pay_left reads as 0 without it, so
    // the texts built from that figure are used only behind this flag.
    const bool capped = view.contains(QStringLiteral("pay_left"));
    const qint64 pay_left = num(view, "pay_left");
    const bool lead = view.value(QStringLiteral("my_role")).to_text() == QLatin1String("lead");
    // Lines that are not dicts are dropped here and the list is cut at BOOKS_MOST. The row loop at
    // the end depends on this, as it calls dict() on each entry without testing it.
    Array books;
    for (const Var& b : view.value(QStringLiteral("books")).array())
        if (b.is_dict() && books.size() < BOOKS_MOST) books.append(b);
    // The total named by the view wins over the number of lines kept above. With 500 lines kept
    // and a books_total of 800, the tooltip says 800 and the card's heading says "500 of 800".
    const qint64 books_total = view.contains(QStringLiteral("books_total")) ? num(view, "books_total") : books.size();

    const QString balance_tip = Kit::tip(QStringLiteral("Treasury"), QStringLiteral("%1 Scrip the charter holds; the lead spends it on unlocks and pays members from it.")
                                                                         .arg(CharterRules::money(treasury)));
    const QString tax_tip = Kit::tip(QStringLiteral("Tax"), QStringLiteral("%1 percent of each member's game payouts goes to the treasury; never of player trades.").arg(tax));
    const QString purse_tip = Kit::tip(QStringLiteral("Your purse"), QStringLiteral("the Scrip you hold; a deposit moves it into the treasury."));
    const QString books_tip = Kit::tip(QStringLiteral("Books"), QStringLiteral("%1 line%2: every deposit, payment, unlock and tax.")
                                                                   .arg(books_total)
                                                                   .arg(CharterRules::plural(books_total)));
    TipButton* help = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Charter treasury topic.")));
    help->setObjectName(QStringLiteral("TreasuryHelp"));
    Kit::tap_min(help, QSize(34, 0));
    QObject::connect(help, &QAbstractButton::clicked, s, [s] { Q_EMIT s->help_asked(QStringLiteral("charter_treasury")); });

    // The controls every layout holds.
    QLineEdit* deposit = amount_field(Kit::tip(QStringLiteral("Deposit"), QStringLiteral("whole Scrip from your purse; you hold %1. Press Enter or Deposit.")
                                                                              .arg(CharterRules::money(purse))),
                                      phone);
    deposit->setObjectName(QStringLiteral("DepositAmount"));
    sheet.own_field(QStringLiteral("deposit"), deposit);
    TipButton* deposit_go = Kit::button(QStringLiteral("Deposit"),
                                        Kit::tip(QStringLiteral("Deposit"), QStringLiteral("moves that much of your Scrip into the treasury; it is a line in the books.")),
                                        wide ? QStringLiteral("primary") : QStringLiteral("quiet"));
    deposit_go->setObjectName(QStringLiteral("Deposit"));
    if (phone) deposit_go->setMinimumSize(44, 44);
    // The handler is tied to the panel and not to the field, so it could run after the field is
    // gone. The QPointer is null by then, and the handler treats that like an amount that cannot
    // be read.
    QPointer<QLineEdit> dep = deposit;
    // The button and Enter share this handler, so both follow the same path: read the amount,
    // refuse it with a message, or open the review. No order leaves from here directly; the
    // review's last callback sends it.
    const auto ask_deposit = [s, dep] {
        const std::optional<qint64> a = dep ? CharterRules::amount(dep->text()) : std::nullopt;
        // An amount the parser refuses has no value, and 0 has one but is still turned down, so
        // the empty case is tested before the figure is used. The open review is closed as well,
        // so it cannot stay up beside a field it no longer matches.
        if (!a || *a <= 0) {
            s->review().close();
            s->post_status(QStringLiteral("Type the amount as a whole number of Scrip above 0, then press Deposit."), QStringLiteral("warn"));
            return;
        }
        const qint64 amount = *a;
        const QString figure = CharterRules::money(amount);
        // The amount is captured by value, so the title, the rows and the order carry the same
        // figure whatever the field holds later. The rows callback asks the panel for its snapshot
        // each time, which lets the before and after figures move with new data.
        s->review().ask_spend(QStringLiteral("deposit"), QStringLiteral("Deposit %1 Scrip?").arg(figure),
                              [s, amount] { return CharterTreasuryTab::deposit_rows(s->snap(), amount); },
                              QStringLiteral("Deposit %1 Scrip").arg(figure),
                              [s, amount] { s->emit_order(Dict{{"op", "charter_deposit"}, {"scrip", amount}}); });
    };
    QObject::connect(deposit_go, &QAbstractButton::clicked, s, ask_deposit);
    QObject::connect(deposit, &QLineEdit::returnPressed, s, ask_deposit);
    // textEdited is sent for the user's typing and not for setText, so filling the field from code
    // leaves a review open. The kind is checked so that typing a deposit does not close a Pay
    // review.
    QObject::connect(deposit, &QLineEdit::textEdited, s, [s] {
        if (s->review_kind() == QLatin1String("deposit"))
            s->review().close(QStringLiteral("The amount changed, so the Deposit review closed. Press Deposit to review it again."));
    });

    // These stay null when the role has no pay right. The layout branches below test can_pay
    // before they touch them, and a new use must do the same.
    QComboBox* to = nullptr;
    QLineEdit* pay = nullptr;
    TipButton* pay_go = nullptr;
    if (can_pay) {
        to = new QComboBox();
        to->setObjectName(QStringLiteral("PayTo"));
        to->setToolTip(Kit::tip(QStringLiteral("Pay to"), QStringLiteral("the member the Scrip goes to.")));
        // The width of the box comes from the 10 characters set below and not from the longest
        // entry, so one long member name cannot push the amount field out of the row.
        to->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        to->setMinimumContentsLength(10);
        if (phone) to->setMinimumSize(44, 44);
        const QStringList names = recipients(view);
        to->addItems(names);
        pay = amount_field(Kit::tip(QStringLiteral("Pay"), capped ? QStringLiteral("whole Scrip from the treasury; your role may pay %1 more today.")
                                                                          .arg(CharterRules::money(pay_left))
                                                                    : QStringLiteral("whole Scrip from the treasury, untaxed.")),
                           phone);
        pay->setObjectName(QStringLiteral("PayAmount"));
        pay_go = Kit::button(QStringLiteral("Pay"), Kit::tip(QStringLiteral("Pay"), QStringLiteral("pays that member from the treasury; it is a line in the books every member reads.")));
        pay_go->setObjectName(QStringLiteral("Pay"));
        if (phone) pay_go->setMinimumSize(44, 44);
        // Disabling the button does not stop Enter in the amount field, which still reaches
        // ask_pay. That handler has its own test for an empty list.
        if (names.isEmpty()) {
            pay_go->setEnabled(false);
            pay_go->setToolTip(Kit::tip(QStringLiteral("Pay"), QStringLiteral("no member to pay.")));
        }
        // The pay draft of the same charter comes back (closing no review).
        const CharterPanel::PayDraft& draft = sheet.pay_draft();
        // The index is -1 when the drafted member is not in the list. The amount is then left out
        // together with the name, so a figure typed for one member does not end up beside another.
        const int at = names.indexOf(draft.name);
        if (at >= 0) {
            to->setCurrentIndex(at);
            pay->setText(draft.amount);
        }
        // The draft goes into the fields before the form is handed to the panel, so the panel
        // receives fields that already show it.
        sheet.set_pay_form(charter, to, pay);
        QPointer<QComboBox> pick = to;
        QPointer<QLineEdit> amt = pay;
        // Follows the deposit handler, with a recipient added. The charter id is the one from when
        // the tab was built; pay_check later compares it with the panel's current view.
        const auto ask_pay = [s, pick, amt, charter] {
            const std::optional<qint64> a = amt ? CharterRules::amount(amt->text()) : std::nullopt;
            if (!a || *a <= 0) {
                s->review().close();
                s->post_status(QStringLiteral("Type the amount as a whole number of Scrip above 0, then press Pay."), QStringLiteral("warn"));
                return;
            }
            // Stops when the box is gone or has no names. If there are names but none is chosen,
            // the first is selected in the box itself, so the user can see who the review is
            // about.
            if (!pick || pick->count() == 0) return;
            if (pick->currentIndex() < 0) pick->setCurrentIndex(0);
            const QString name = pick->currentText();
            const qint64 amount = *a;
            const QString figure = CharterRules::money(amount);
            // Name and amount are fixed at this point, while the rows and the final check read the
            // panel's view when they run. That check closes the review when the charter changed,
            // the pay right went away or the member left, each with its own sentence.
            s->review().open(
                QStringLiteral("pay"), QStringLiteral("Pay %1 %2 Scrip?").arg(name, figure),
                [s, name, amount] { return CharterTreasuryTab::pay_rows(s->view(), name, amount); }, QStringLiteral("Pay %1 Scrip").arg(figure),
                [s, name, amount] { s->emit_order(Dict{{"op", "charter_pay"}, {"name", name}, {"scrip", amount}}); },
                QStringLiteral("Cancel payment"), [s, charter, name] { return CharterTreasuryTab::pay_check(s->view(), charter, name); });
        };
        QObject::connect(pay_go, &QAbstractButton::clicked, s, ask_pay);
        QObject::connect(pay, &QLineEdit::returnPressed, s, ask_pay);
        QObject::connect(pay, &QLineEdit::textEdited, s, [s] {
            if (s->review_kind() == QLatin1String("pay"))
                s->review().close(QStringLiteral("The amount changed, so the Pay review closed. Press Pay to review it again."));
        });
        // activated is sent when the user picks an entry, not when code sets the index, so
        // restoring a draft closes nothing. Picking the same name again also sends it and closes
        // an open Pay review.
        QObject::connect(to, &QComboBox::activated, s, [s](int) {
            if (s->review_kind() == QLatin1String("pay"))
                s->review().close(QStringLiteral("The recipient changed, so the Pay review closed. Press Pay to review it again."));
        });
    }
    QSpinBox* rate = nullptr;
    TipButton* rate_go = nullptr;
    if (can_tax) {
        rate = new QSpinBox();
        rate->setObjectName(QStringLiteral("TaxRate"));
        // The limit is brought down to at most 100000 while still 64 bits wide, so the cast to int
        // cannot overflow. A tax_max of 30 gives a range of 0 to 30.
        rate->setRange(0, int(std::min<qint64>(tax_max, 100000)));
        rate->setSuffix(QStringLiteral("%"));
        // A tax_next in the view takes the place of the current rate as the starting value. The
        // range has to be set before this, because a spin box clamps to the range it has at that
        // moment: with a maximum of 30, a rate of 40 would show as 30.
        rate->setValue(int(view.contains(QStringLiteral("tax_next")) ? num(view, "tax_next") : tax));
        rate->setMinimumWidth(phone ? 76 : 70);
        if (phone) rate->setMinimumHeight(44);
        rate->setToolTip(Kit::tip(QStringLiteral("Tax"), QStringLiteral("a whole percent of members' game payouts, 0 to %1. A change applies at once, and every member gets a popup.")
                                                             .arg(tax_max)));
        rate_go = Kit::button(QStringLiteral("Set tax"), Kit::tip(QStringLiteral("Set tax"), QStringLiteral("applies at once; every member gets a popup.")));
        rate_go->setObjectName(QStringLiteral("SetTax"));
        if (phone) rate_go->setMinimumSize(44, 44);
        QPointer<QSpinBox> r = rate;
        // The rate is read at the click and sent with no review, which is why both tooltips say
        // that the change applies at once.
        QObject::connect(rate_go, &QAbstractButton::clicked, s, [s, r] {
            if (r) s->emit_order(Dict{{"op", "charter_tax"}, {"rate", r->value()}});
        });
    }
    const QString no_pay = QStringLiteral("Your role has no pay right. A role with it sees Pay here.");
    // A cap is tested before the lead role, so a lead whose view holds pay_left sees the remaining
    // amount and not the line about having no cap. This longer note appears in the wide layout;
    // the other two show the shorter left_today.
    const QString cap_note = capped ? QStringLiteral("Your role may pay %1 more today; it resets at 00:00 UTC.").arg(CharterRules::money(pay_left))
                             : lead ? QStringLiteral("The lead has no daily cap.")
                                    : QStringLiteral("Your role has no daily cap.");
    const QString left_today = QStringLiteral("%1 left today").arg(CharterRules::money(pay_left));

    if (wide) {
        auto* head = new QWidget();
        head->setObjectName(QStringLiteral("TreasuryHead"));
        auto* line = new QHBoxLayout(head);
        line->setContentsMargins(0, 0, 0, 0);
        auto* tiles_host = new QWidget();
        auto* tcol = new QVBoxLayout(tiles_host);
        tcol->setContentsMargins(0, 0, 0, 0);
        FlowBox* tiles = CharterCards::tiles(tcol, QStringLiteral("TreasuryTiles"));
        CharterCards::tile(tiles, QStringLiteral("Charter treasury"), CharterRules::money(treasury), QStringLiteral("Scrip"), balance_tip,
                           QStringLiteral("Balance"));
        CharterCards::tile(tiles, QStringLiteral("Tax"), QStringLiteral("%1%").arg(tax), QString(), tax_tip);
        if (has_purse) CharterCards::tile(tiles, QStringLiteral("Your purse"), CharterRules::money(purse), QStringLiteral("Scrip"), purse_tip);
        // The tiles take all the stretch, which keeps the help button in the top right corner
        // however wide the pane is.
        line->addWidget(tiles_host, 1);
        line->addWidget(help, 0, Qt::AlignTop);
        Kit::_add(into, head);
        auto* grid_host = new QWidget();
        grid_host->setObjectName(QStringLiteral("TreasuryPanels"));
        // The Maximum policy stops the row of panels from growing taller than its content when the
        // pane has height to spare.
        grid_host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto* grid = new QGridLayout(grid_host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(12);
        // Each card sits in a holder of its own aligned to the top, so a short panel keeps its
        // height beside a taller one. Equal stretch gives the three columns the same share of the
        // width. The lambda captures by reference, so it must stay local to this branch.
        const auto panel = [&](int col, const QString& name) {
            auto* holder = new QWidget();
            auto* hb = new QVBoxLayout(holder);
            hb->setContentsMargins(0, 0, 0, 0);
            QVBoxLayout* card = CharterCards::card(holder, true, QColor(), false, name);
            grid->addWidget(holder, 0, col, Qt::AlignTop);
            grid->setColumnStretch(col, 1);
            return card;
        };
        QVBoxLayout* dp = panel(0, QStringLiteral("DepositPanel"));
        CharterCards::cap_row(dp, QStringLiteral("Deposit \u00b7 your purse \u2192 treasury"));
        FlowBox* df = CharterCards::frow(dp);
        df->addWidget(CharterCards::field(QStringLiteral("Amount"), deposit));
        df->addWidget(CharterCards::text(QStringLiteral("Scrip"), CharterCards::dim(), 11));
        df->addWidget(deposit_go);
        QVBoxLayout* pp = panel(1, QStringLiteral("PayPanel"));
        // The remaining amount shows beside the caption only for a role that can pay and has a
        // cap; otherwise left_today would name a 0 that means nothing.
        CharterCards::cap_row(pp, QStringLiteral("Pay \u00b7 treasury \u2192 member"), can_pay && capped ? left_today : QString());
        if (can_pay) {
            FlowBox* pf = CharterCards::frow(pp);
            pf->addWidget(CharterCards::field(QStringLiteral("To"), to));
            pf->addWidget(CharterCards::field(QStringLiteral("Scrip"), pay));
            pf->addWidget(pay_go);
            CharterCards::note(pp, cap_note, QStringLiteral("PayNote"));
        } else {
            CharterCards::note(pp, no_pay, QStringLiteral("PayNote"));
        }
        QVBoxLayout* tp = panel(2, QStringLiteral("TaxPanel"));
        CharterCards::cap_row(tp, QStringLiteral("Tax"), QStringLiteral("now %1%").arg(tax));
        if (can_tax) {
            FlowBox* tf = CharterCards::frow(tp);
            tf->addWidget(CharterCards::field(QStringLiteral("Rate"), rate));
            tf->addWidget(rate_go);
        } else {
            CharterCards::note(tp, QStringLiteral("%1% of members' game payouts. The lead sets it.").arg(tax), QStringLiteral("TaxNote"));
        }
        Kit::_add(into, grid_host);
    } else if (!phone) {
        // The compact layout stacks two cards, one for the figures and one for the moves. The
        // purse is not among its figures, so the member finds it in the deposit field's tooltip.
        QVBoxLayout* top = CharterCards::card(into, false, QColor(), false, QStringLiteral("TreasuryHead"));
        auto* line = new QHBoxLayout();
        line->addWidget(Kit::head(QStringLiteral("Treasury")), 1);
        line->addWidget(help);
        top->addLayout(line);
        TipLabel* bal = Kit::numeral(QStringLiteral("%1 Scrip").arg(CharterRules::money(treasury)), true);
        bal->setObjectName(QStringLiteral("Balance"));
        bal->setToolTip(balance_tip);
        top->addWidget(bal);
        top->addWidget(CharterCards::hairline());
        auto* gh = new QWidget();
        auto* grid = new QGridLayout(gh);
        grid->setContentsMargins(0, 0, 0, 0);
        CharterCards::stat(grid, 0, 2, QStringLiteral("Tax"), QStringLiteral("%1%").arg(tax), tax_tip);
        CharterCards::stat(grid, 1, 2, QStringLiteral("Books"), QString::number(books_total), books_tip);
        top->addWidget(gh);
        QVBoxLayout* moves = CharterCards::card(into, false, QColor(), false, QStringLiteral("TreasuryMoves"));
        CharterCards::head_row(moves, false, QStringLiteral("Deposit"));
        FlowBox* df = CharterCards::frow(moves);
        df->addWidget(deposit);
        df->addWidget(deposit_go);
        if (can_pay) {
            CharterCards::head_row(moves, false, QStringLiteral("Pay a member"), capped ? left_today : QString());
            FlowBox* pf = CharterCards::frow(moves);
            pf->addWidget(to);
            pf->addWidget(pay);
            pf->addWidget(pay_go);
        } else {
            CharterCards::note(moves, no_pay, QStringLiteral("PayNote"));
        }
        if (can_tax) {
            CharterCards::head_row(moves, false, QStringLiteral("Tax"), QStringLiteral("now %1%").arg(tax));
            FlowBox* tf = CharterCards::frow(moves);
            tf->addWidget(rate);
            tf->addWidget(rate_go);
        }
    } else {
        // The phone layout puts everything above the books into one card with two flow rows.
        QVBoxLayout* card = CharterCards::card(into, false, QColor(), true, QStringLiteral("TreasuryHead"));
        FlowBox* head = CharterCards::frow(card, QStringLiteral("TreasuryTop"));
        head->addWidget(Kit::head(QStringLiteral("Treasury")));
        TipLabel* bal = Kit::numeral(QStringLiteral("%1 Scrip").arg(CharterRules::money(treasury)), false);
        bal->setObjectName(QStringLiteral("Balance"));
        bal->setToolTip(balance_tip);
        head->addWidget(bal);
        // Tax and Books share one loop because their cells differ in nothing but caption, value
        // and tooltip. The tooltip is set on the cell, so it covers the caption and the value
        // together.
        for (const auto& [cap, value, tip] : {std::tuple{QStringLiteral("Tax"), QStringLiteral("%1%").arg(tax), tax_tip},
                                              std::tuple{QStringLiteral("Books"), QString::number(books_total), books_tip}}) {
            auto* cell = new QWidget();
            cell->setToolTip(tip);
            auto* cl = new QHBoxLayout(cell);
            cl->setContentsMargins(0, 0, 0, 0);
            cl->setSpacing(4);
            TipLabel* c = Kit::label(cap, Pal::LABEL_PX);
            CharterCards::tone(c, CharterCards::dim());
            cl->addWidget(c);
            cl->addWidget(Kit::label(value, Pal::BODY_PX));
            head->addWidget(cell);
        }
        if (can_pay && capped) head->addWidget(CharterCards::text(left_today, CharterCards::dim(), 11));
        head->addWidget(help);
        FlowBox* line = CharterCards::frow(card, QStringLiteral("TreasuryLine"));
        line->addWidget(deposit);
        line->addWidget(deposit_go);
        if (can_pay) {
            // A flow row has no groups of its own, so this empty widget sets the payment controls
            // apart from the deposit ones.
            auto* gap = new QWidget();
            gap->setFixedWidth(12);
            line->addWidget(gap);
            line->addWidget(to);
            line->addWidget(pay);
            line->addWidget(pay_go);
        }
        if (can_tax) {
            // The rate and its button share one host widget, so the flow treats them as a single
            // item and cannot wrap between them.
            auto* pair = new QWidget();
            auto* pl = new QHBoxLayout(pair);
            pl->setContentsMargins(0, 0, 0, 0);
            pl->setSpacing(8);
            pl->addWidget(rate);
            pl->addWidget(rate_go);
            line->addWidget(pair);
        }
        if (!can_pay) CharterCards::note(card, no_pay, QStringLiteral("PayNote"));
    }

    // Books.
    QVBoxLayout* bc = CharterCards::card(into, wide, QColor(), false, QStringLiteral("BooksCard"));
    CharterCards::head_row(bc, wide, QStringLiteral("Books"),
                           books_total > books.size() ? QStringLiteral("%1 of %2").arg(books.size()).arg(books_total)
                                                      : QString::number(books.size()));
    // This returns from build() itself. Anything added to the tab after the book rows would be
    // missing for a charter with no lines, so it has to go above this test.
    if (books.isEmpty()) {
        bc->addWidget(CharterCards::text(QStringLiteral("No lines yet. A deposit writes the first."), CharterCards::dim()));
        return;
    }
    QWidget* rows = CharterCards::rows(bc);
    int n = 0;
    for (const Var& v : books) {
        const Dict b = v.dict();
        const qint64 at = CharterRules::whole(b.value(QStringLiteral("at")));
        const qint64 change = CharterRules::whole(b.value(QStringLiteral("scrip")));
        // Rows are named by their position, from Book_0 upward, so a name belongs to a place in
        // the list and not to a fixed entry. The tooltip goes on the row's host widget, reached
        // through the layout, so it covers the empty space in the row too.
        QHBoxLayout* line = CharterCards::lr(rows, 28, QStringLiteral("Book_%1").arg(n++));
        line->parentWidget()->setToolTip(Kit::tip(book_word(b.value(QStringLiteral("kind")).to_text()),
                                                  QStringLiteral("%1 UTC; the treasury held %2 Scrip after it.")
                                                      .arg(CharterRules::book_time(at, true), CharterRules::money(num(b, "treasury")))));
        // The narrower layouts leave out " UTC" to save width; the row's tooltip names the zone in
        // every layout.
        TipLabel* when = Kit::label(CharterRules::book_time(at, false) + (wide ? QStringLiteral(" UTC") : QString()), Pal::LABEL_PX);
        when->setObjectName(QStringLiteral("BookTime"));
        CharterCards::tone(when, CharterCards::dim());
        line->addWidget(when);
        TipLabel* text = Kit::label(b.value(QStringLiteral("text")).to_text(), Pal::BODY_PX);
        text->setWordWrap(true);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(text, 1);
        // A change of 0 gets no unit, and the narrower layouts leave the unit out altogether.
        // Gains alone are coloured below; losses and zeros keep the label's own ink.
        TipLabel* amount = Kit::label(CharterRules::signed_money(change) + (wide && change != 0 ? QStringLiteral(" Scrip") : QString()),
                                      Pal::BODY_PX);
        amount->setObjectName(QStringLiteral("BookAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (change > 0) CharterCards::tone(amount, Kit::ink(Pal::MOSS));
        line->addWidget(amount);
    }
}
