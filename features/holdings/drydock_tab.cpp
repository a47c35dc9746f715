/*
 * Lays the hangar's part of the charter snapshot out as cards and turns clicks into order
 * dictionaries. build() stores the snapshot and the layout flags, then adds the head, the
 * Dreadnought cards, the trust card and the bill card, and ends with tick(). What a player may do
 * comes from DrydockRules as gates, whose on flag enables a button and whose effect text explains
 * it. Recall, Deploy and the permission switches emit order_asked at once, while starting a bill
 * and contributing emit review_asked with the order packed inside. Combo and quantity choices pass
 * through _keep() into the shared state, where the next build() finds them.
 */
#include "holdings/drydock_tab.h"

#include "art/dread_view.h"
#include "charter/charter_bills.h"
#include "charter/charter_cards.h"
#include "charter/charter_review_mount.h"
#include "charter/charter_rules.h"
#include "charter/charter_tabs.h"
#include "holdings/drydock_rules.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = DrydockRules;

namespace {

// Every button of the tab gets its object name here, and on a phone a floor of 44 by 44 pixels,
// which the layout may exceed but not undercut.
TipButton* button(const QString& text, const QString& tip, const QString& kind, bool phone, const QString& name)
{
    TipButton* b = Kit::button(text, tip, kind);
    b->setObjectName(name);
    if (phone) b->setMinimumSize(44, 44);
    return b;
}

// Appends to the end of the layout, so the order of calls is the order on the card. The label is
// returned for callers that restyle it or keep it for tick().
TipLabel* line(QVBoxLayout* into, const QString& text, const QColor& tone, const QString& name)
{
    TipLabel* l = CharterCards::text(text, tone);
    l->setObjectName(name);
    l->setWordWrap(true);
    into->addWidget(l);
    return l;
}

// Raises the first letter only and leaves the rest as it stands, so names inside the sentence keep
// their case. The empty check passes an empty string straight through.
QString capital(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

// Narrows a 64-bit amount for Qt's int widgets by clamping instead of wrapping: -5 becomes 0 and
// 3000000000 becomes 2147483647.
int to_int(qint64 v) { return int(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max())); }

// Sets the height alone, because the width of these inputs is left to the row they sit in.
void fit(QWidget* control, bool phone)
{
    if (phone) control->setMinimumHeight(44);
}

}  // namespace

// Prepares just the empty column. The tab has no cards, and cool_ and done_ are null, until
// build() runs.
DrydockTab::DrydockTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("DrydockTab"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
}

// Without a state the picks read as empty, so callers can look keys up without testing for it. A
// change to the returned dictionary has to go back through _keep().
Dict DrydockTab::_picks() const { return state ? state->get_dict(QStringLiteral("drydock")) : Dict(); }

// Reads the picks, replaces one key and writes the whole dictionary back, so the other keys
// survive. The keys in use are deploy, bp, mat and qty. With no state attached the pick is simply
// not remembered.
void DrydockTab::_keep(const QString& key, const Var& value)
{
    if (!state) return;
    Dict picks = _picks();
    picks.insert(key, value);
    state->insert(QStringLiteral("drydock"), Var(picks));
}

// The three members are set before any card is made, because the card methods read snap_, phone_
// and wide_ directly instead of taking them as arguments.
void DrydockTab::build(const Build& b)
{
    snap_ = b.snap;
    phone_ = Kit::phone();
    // A phone never gets the wide layout, even when the sheet asks for it, so the wide branches
    // below need no phone case.
    wide_ = b.wide && !phone_;
    const Dict view = CharterTabs::view(snap_);
    const Dict hangar = R::hangar(view);
    _head(view, hangar);
    // Counts as found only what was really drawn: entries that are not dictionaries are skipped,
    // and a list holding nothing else still leads to the empty card.
    bool any = false;
    for (const Var& d : hangar.value(QStringLiteral("dreads")).array())
        if (d.is_dict()) {
            _dread_card(hangar, d.dict());
            any = true;
        }
    // The hint to buy a blueprint shows only when there is neither a Dreadnought nor a bill. Once
    // a bill exists that step is behind the player, and the bill card tells the rest.
    if (!any && R::bill(hangar).empty())
        CharterCards::empty_card(this, wide_, QStringLiteral("Dreadnoughts"),
                                 QStringLiteral("No Dreadnought yet. Buy a Corvan blueprint at a faction merchant, then start the bill here."));
    // Wide puts trust and bill side by side inside one host widget; otherwise the same two cards
    // follow each other in the tab's own column, in the same order.
    if (wide_) {
        auto* pair = new QWidget();
        pair->setObjectName(QStringLiteral("DrydockPair"));
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        Kit::_add(this, pair);
        _trust(pair, view, hangar);
        _bill(pair, hangar);
        // Has to come after both cards are in, since it walks the row's current items. The equal
        // stretch of 1 shares the width evenly between them.
        for (int i = 0; i < row->count(); ++i) row->setStretch(i, 1);
        row->setAlignment(Qt::AlignTop);
    } else {
        _trust(this, view, hangar);
        _bill(this, hangar);
    }
    // The cooldown and time-left labels are created empty, so this first call gives them their
    // words before the event loop has to come round.
    tick();
}

// Nothing is rebuilt here: the two timed labels follow the new snapshot at once, while the cards
// keep the values and gates they were built with until the next build().
void DrydockTab::set_snapshot(const Dict& snap, bool layout_only)
{
    Q_UNUSED(layout_only);
    snap_ = snap;
    tick();
}

// Works out both lines afresh from snap_ and the server's clock, so it keeps no countdown of its
// own and can be called at any rate. The QPointers turn null when a rebuild deletes their labels,
// which makes a tick between builds harmless.
void DrydockTab::tick()
{
    const double now = Kit::server_time();
    const Dict hangar = R::hangar(CharterTabs::view(snap_));
    if (cool_) {
        const QString text = R::cool_line(hangar, now);
        // Comparing first spares the label a needless update on ticks where the wording stays the
        // same. The colour is set together with the new text: INK_200 while time is left, MOSS
        // once none is.
        if (cool_->text() != text) {
            cool_->setText(text);
            CharterCards::tone(cool_, R::cool_left(hangar, now) > 0 ? Kit::ink(Pal::INK_200) : Kit::ink(Pal::MOSS));
        }
    }
    // This label exists only while a bill is in the building state, so for an open bill or none
    // the block is skipped.
    if (done_) {
        const QString text = R::done_line(R::bill(hangar), now);
        if (done_->text() != text) done_->setText(text);
    }
}

// ---------------------------------------------------------------- head and Dreadnoughts

void DrydockTab::_head(const Dict& view, const Dict& hangar)
{
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("HangarHead"));
    // A hangar that names no cap counts as having room for one, so a single Dreadnought then reads
    // "Dreadnoughts: 1 of 1."
    const qint64 cap = hangar.contains(QStringLiteral("cap")) ? CharterRules::whole(hangar.value(QStringLiteral("cap"))) : 1;
    CharterCards::head_row(card, wide_, QStringLiteral("Hangar"), QStringLiteral("Dreadnoughts: %1 of %2.").arg(R::count(hangar)).arg(cap));
    // The text is rounded to one decimal but the colour is judged on the unrounded figure: 5.96
    // hours reads "Fuel 6.0 h" and is still compared as 5.96 with FUEL_HOURS_MIN.
    const double hours = hangar.value(QStringLiteral("fuel_hours")).to_float();
    auto* pills = new QHBoxLayout();
    pills->setContentsMargins(0, 0, 0, 0);
    KitBoxLabel* fuel = Kit::pill(QStringLiteral("Fuel %1 h").arg(hours, 0, 'f', 1), hours >= R::FUEL_HOURS_MIN ? Pal::MOSS : Pal::WARN);
    fuel->setObjectName(QStringLiteral("Fuel"));
    fuel->setToolTip(Kit::tip(QStringLiteral("Fuel bay"), QStringLiteral("%1 Helium-3, %2 hours. A Dreadnought out burns it, and an empty bay recalls it.")
                                                              .arg(CharterRules::money(CharterRules::whole(hangar.value(QStringLiteral("fuel")))))
                                                              .arg(hours, 0, 'f', 1)));
    pills->addWidget(fuel);
    pills->addStretch(1);
    card->addLayout(pills);
    const QString growth = R::growth_line(view);
    if (!growth.isEmpty()) line(card, growth, Kit::ink(Pal::NOTICE), QStringLiteral("Growth"));
    // Left without text or colour on purpose of order: tick() runs at the end of build() and
    // supplies both.
    cool_ = line(card, QString(), QColor(), QStringLiteral("Cooldown"));
    // This line only informs. Whether Deploy and Recall are enabled is decided by their own gates
    // on each card.
    if (!R::can(hangar))
        line(card, QStringLiteral("You do not hold the Dreadnought permission. The lead grants it below."), Kit::ink(Pal::NOTICE),
             QStringLiteral("NoPermission"));
}

// The callers cast the returned widget's layout to QHBoxLayout with static_cast, which checks
// nothing at run time. Changing the layout type here means changing each of those callers too.
QWidget* DrydockTab::_button_row(QVBoxLayout* card)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("Actions"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    card->addWidget(row);
    return row;
}

// Draws one Dreadnought in one of two forms. When it is out, the card ends after a Recall button;
// otherwise it offers a target list and Deploy. Both forms take their gate at the time of
// building, so a gate that opens later shows with the next build().
void DrydockTab::_dread_card(const Dict& hangar, const Dict& dread)
{
    const double now = Kit::server_time();
    const QString id = dread.value(QStringLiteral("id")).to_text();
    const QString faction = dread.get_text(QStringLiteral("faction"));
    QVBoxLayout* card = CharterCards::card(this, wide_, Pal::faction(faction), false, QStringLiteral("Dread_") + id);
    TipLabel* title = line(card, QStringLiteral("%1 Dreadnought  %2").arg(DreadView::faction_word(faction), id), QColor(), QStringLiteral("DreadTitle"));
    CharterCards::bold(title);
    line(card, R::dread_line(dread), CharterCards::dim(), QStringLiteral("DreadLine"));
    QWidget* row = _button_row(card);
    auto* h = static_cast<QHBoxLayout*>(row->layout());
    // A Dreadnought without a state counts as being in the hangar, so it gets the Deploy form.
    if (dread.get_text(QStringLiteral("state"), QStringLiteral("hangar")) == QLatin1String("out")) {
        const R::Gate g = R::recall(hangar, now);
        TipButton* recall = button(QStringLiteral("Recall"), Kit::tip(QStringLiteral("Recall"), g.effect), QStringLiteral("quiet"), phone_,
                                   QStringLiteral("Recall"));
        recall->setEnabled(g.on);
        // The order carries no id, unlike the Deploy order below, which names its Dreadnought.
        connect(recall, &QAbstractButton::clicked, this, [this] { Q_EMIT order_asked(Dict{{"op", "dreadnought_recall"}}); });
        h->addWidget(recall);
        h->addStretch(1);
        return;
    }
    // The list is held by value and captured by the click handler below. A later set_snapshot()
    // may replace snap_, but the combo's rows and this array still belong together.
    const Array targets = hangar.value(QStringLiteral("targets")).array();
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("DeployTo"));
    pick->setToolTip(Kit::tip(QStringLiteral("Deploy to"), QStringLiteral("the charter Post or outpost the Dreadnought flies out at.")));
    for (const Var& t : targets) {
        // No target is skipped, not even one without a label, which shows its id instead. That
        // keeps row i of the combo equal to targets[i], and the click handler relies on it.
        const QString label = t.get_text(QStringLiteral("label"));
        pick->addItem(label.isEmpty() ? t.get(QStringLiteral("id")).to_text() : label);
    }
    // The kept pick is a row number stored under this Dreadnought's id, and target_index checks it
    // against the current number of targets. On a negative result the combo stays as Qt left it:
    // on the first row, or on -1 when it has none.
    const int at = R::target_index(int(_picks().get_dict(QStringLiteral("deploy")).value(id).to_int()), int(targets.size()));
    if (at >= 0) pick->setCurrentIndex(at);
    fit(pick, phone_);
    // The activated signal comes from the user's own choice and not from setCurrentIndex, so
    // restoring a pick does not write it back.
    connect(pick, &QComboBox::activated, this, [this, id](int i) {
        // The picks are nested, Dreadnought id to row number. Reading the inner dictionary first
        // and changing one id keeps the choices made for other Dreadnoughts.
        Dict deploy = _picks().get_dict(QStringLiteral("deploy"));
        deploy.insert(id, i);
        _keep(QStringLiteral("deploy"), Var(deploy));
    });
    // The wide row has space for a caption, so the combo gets a minimum width and leaves the rest
    // to the reason text. The narrow row gives the combo the leftover width instead.
    if (wide_) {
        pick->setMinimumWidth(PICK_W);
        h->addWidget(CharterCards::field(QStringLiteral("Deploy to"), pick), 0, Qt::AlignBottom);
    } else {
        h->addWidget(pick, 1);
    }
    const R::Gate g = R::deploy(hangar, now);
    TipButton* go = button(QStringLiteral("Deploy"), Kit::tip(QStringLiteral("Deploy"), g.effect), wide_ ? QStringLiteral("primary") : QStringLiteral("quiet"),
                           phone_, QStringLiteral("Deploy"));
    go->setEnabled(g.on);
    connect(go, &QAbstractButton::clicked, this, [this, id, targets, pick] {
        const int i = pick->currentIndex();
        // With no targets the combo reports -1, and without this test the lookup below would run
        // outside the array.
        if (i < 0 || i >= targets.size()) return;
        Q_EMIT order_asked(Dict{{"op", "dreadnought_deploy"}, {"id", id}, {"to", targets[i].get(QStringLiteral("id"))}});
    });
    h->addWidget(go, 0, Qt::AlignBottom);
    // A closed gate is explained in plain text beside the button when there is width for it; in
    // the narrow layout the reason stays in the tooltip alone. capital() is applied because here
    // the text stands as its own sentence.
    if (wide_ && !g.on) {
        TipLabel* why = CharterCards::text(capital(g.effect), CharterCards::dim());
        why->setObjectName(QStringLiteral("DeployWhy"));
        why->setWordWrap(true);
        h->addWidget(why, 1, Qt::AlignBottom);
    } else if (wide_) {
        h->addStretch(1);
    }
}

// ---------------------------------------------------------------- who may fly it

void DrydockTab::_trust(QWidget* into, const Dict& view, const Dict& hangar)
{
    // The same member list has two forms: the lead gets switches that send orders, anyone else
    // gets a name with a word saying whether the member is trusted.
    Q_UNUSED(hangar);
    QVBoxLayout* card = CharterCards::card(into, wide_, QColor(), false, QStringLiteral("TrustCard"));
    QHBoxLayout* head = CharterCards::head_row(card, wide_, QStringLiteral("Who may fly it"));
    const QString tip = Kit::tip(QStringLiteral("Who may fly it"), QStringLiteral("the lead always may. Only the members on this list may deploy, recall, Siege, and call the Titan Beacon."));
    // The header row may hold spacers as well as widgets, and widget() is null for those, hence
    // the test before the tooltip is set.
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget()) w->setToolTip(tip);
    const bool lead = view.get_text(QStringLiteral("my_role")) == QLatin1String("lead");
    int listed = 0;
    for (const Var& m : view.value(QStringLiteral("members")).array()) {
        // The lead is left out because the lead needs no permission, so a switch for that row
        // would mean nothing.
        if (!m.is_dict() || m.get_text(QStringLiteral("role")) == QLatin1String("lead")) continue;
        // Counts the rows drawn and not the raw list, so a charter whose one member is the lead
        // still gets the "No other members." line.
        ++listed;
        const QString name = m.get_text(QStringLiteral("name"));
        const bool on = m.get_bool(QStringLiteral("dread"));
        if (lead) {
            TipButton* sw = button(name, Kit::tip(QStringLiteral("Dreadnought permission"), QStringLiteral("lets %1 deploy, recall, and Siege the charter's Dreadnought.").arg(name)),
                                   QStringLiteral("toggle"), phone_, QStringLiteral("Trust_") + name);
            sw->setCheckable(true);
            // Must stay ahead of the connect below. setChecked emits toggled when it changes the
            // state, and with the handler already attached merely building the card would send an
            // order for each trusted member.
            sw->setChecked(on);
            // Sends the wanted state and not a bare flip, so the order means the same whatever the
            // permission is when it arrives. The member is identified by name.
            connect(sw, &QAbstractButton::toggled, this, [this, name](bool now_on) {
                Q_EMIT order_asked(Dict{{"op", "hangar_trust"}, {"name", name}, {"on", now_on}});
            });
            auto* row = new QHBoxLayout();
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(sw);
            row->addStretch(1);
            card->addLayout(row);
        } else {
            auto* row = new QWidget();
            row->setObjectName(QStringLiteral("Trust_") + name);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(0);
            // The row has no spacing of its own, so the two trailing blanks are what separates the
            // name from the word after it.
            TipLabel* who = CharterCards::text(name + QStringLiteral("  "));
            who->setObjectName(QStringLiteral("TrustName"));
            TipLabel* word = CharterCards::text(on ? QStringLiteral("trusted") : QStringLiteral("not trusted"),
                                                on ? Kit::ink(Pal::MOSS) : CharterCards::dim());
            word->setObjectName(QStringLiteral("TrustWord"));
            h->addWidget(who);
            h->addWidget(word);
            h->addStretch(1);
            card->addWidget(row);
        }
    }
    if (listed == 0) line(card, QStringLiteral("No other members."), CharterCards::dim(), QStringLiteral("NoMembers"));
    if (wide_)
        CharterCards::note(card, QStringLiteral("The lead always may. Pilots switched on here may deploy, recall and Siege this charter's Dreadnought and light the Titan Beacon."),
                           QStringLiteral("TrustNote"));
    // Takes up the spare height, so the rows stay together at the top when the bill card beside
    // this one is taller.
    card->addStretch(1);
}

// ---------------------------------------------------------------- the bill

void DrydockTab::_bill(QWidget* into, const Dict& hangar)
{
    // Shows one of three forms. Without a bill it offers to start one, with Contribute disabled.
    // An open bill gets the meter, the material table, the gifts, Buy all and the contribute row.
    // A bill being built keeps the meter, table and gifts, adds the time left, and has Contribute
    // disabled again.
    QVBoxLayout* card = CharterCards::card(into, wide_, QColor(), false, QStringLiteral("BillCard"));
    CharterCards::head_row(card, wide_, QStringLiteral("Build"));
    const Dict bill = R::bill(hangar);
    if (bill.empty()) {
        _start(card, hangar);
        _give_off(card);
        card->addStretch(1);
        return;
    }
    const QString faction = bill.get_text(QStringLiteral("faction"));
    line(card, R::bill_head(bill), Kit::ink(Pal::faction(faction)), QStringLiteral("BillHead"));
    const qint64 pct = CharterRules::whole(bill.value(QStringLiteral("pct")));
    KitMeter* meter = Kit::meter(double(pct), 100.0, QStringLiteral("sea"));
    meter->setObjectName(QStringLiteral("BillMeter"));
    meter->setToolTip(Kit::tip(QStringLiteral("The bill"), QStringLiteral("%1 percent filled.").arg(pct)));
    card->addWidget(meter);
    // A bill that carries no state is treated as open, so it still takes materials.
    const bool building = bill.get_text(QStringLiteral("state"), QStringLiteral("bill")) == QLatin1String("building");
    // Created empty like the cooldown line; the tick that closes build() writes the remaining
    // time.
    if (building) done_ = line(card, QString(), QColor(), QStringLiteral("DoneIn"));
    auto* grid_host = new QWidget();
    grid_host->setObjectName(QStringLiteral("BillGrid"));
    auto* grid = new QGridLayout(grid_host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    int r = 0;
    // One grid row for each material: name, have against need, and what is missing. A full
    // material is toned MOSS in all three cells, so finished rows stand out from open ones.
    for (const R::Material& m : R::materials(bill)) {
        const QColor tone = m.full() ? Kit::ink(Pal::MOSS) : QColor();
        TipLabel* name = CharterCards::text(m.name, tone);
        name->setObjectName(QStringLiteral("Need_") + m.key);
        TipLabel* figures = CharterCards::text(QStringLiteral("%1 / %2").arg(CharterRules::money(m.have), CharterRules::money(m.need)), tone);
        figures->setObjectName(QStringLiteral("Figures"));
        TipLabel* left = CharterCards::text(m.full() ? QStringLiteral("full") : QStringLiteral("%1 to go").arg(CharterRules::money(m.missing())),
                                            m.full() ? tone : CharterCards::dim());
        left->setObjectName(QStringLiteral("ToGo"));
        grid->addWidget(name, r, 0);
        grid->addWidget(figures, r, 1, Qt::AlignRight);
        grid->addWidget(left, r, 2);
        ++r;
    }
    // Column 3 holds nothing. Giving it the stretch makes it absorb the spare width, which keeps
    // the three filled columns close together on the left.
    grid->setColumnStretch(3, 1);
    card->addWidget(grid_host);
    const QStringList gifts = R::gift_lines(bill);
    if (!gifts.isEmpty()) {
        TipLabel* caps = Kit::caps(QStringLiteral("Who gave what"));
        caps->setObjectName(QStringLiteral("GaveHead"));
        card->addWidget(caps);
        for (const QString& g : gifts) line(card, g, CharterCards::dim(), QStringLiteral("Gave"));
    }
    // Once building has begun there is nothing left to fill, so neither Buy all nor the contribute
    // row is offered.
    if (building) {
        _give_off(card);
    } else {
        // Buy all for what the open materials still need, then the contribute row.
        if (bills) {
            QStringList open;
            for (const R::Material& m : R::materials(bill))
                if (!m.full()) open << m.key;
            bills->buy_row(card->parentWidget(),
                           CharterBills::dread_missing(open, bill.get_dict(QStringLiteral("need")), bill.get_dict(QStringLiteral("gave")),
                                                       snap_.value(QStringLiteral("materials"))),
                           QStringLiteral("dread"));
        }
        _give(card, bill);
    }
    card->addStretch(1);
}

// Leaves early when no Corvan blueprint is held, since the order has to name one. The blueprints
// come from the whole snapshot, not from the charter view that the hangar is read from.
void DrydockTab::_start(QVBoxLayout* card, const Dict& hangar)
{
    const Array corvans = R::corvans(snap_);
    if (corvans.isEmpty()) {
        line(card, QStringLiteral("No Corvan blueprint."), CharterCards::dim(), QStringLiteral("NoCorvan"));
        return;
    }
    const int n = int(corvans.size());
    line(card, QStringLiteral("%1 Corvan blueprint%2 held. Fly a ship to your charter's online shipyard first.").arg(n).arg(CharterRules::plural(n)),
         QColor(), QStringLiteral("CorvanCount"));
    QWidget* row = _button_row(card);
    auto* h = static_cast<QHBoxLayout*>(row->layout());
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("CorvanPick"));
    pick->setToolTip(Kit::tip(QStringLiteral("Corvan blueprint"), QStringLiteral("the blueprint the bill spends; it names the Dreadnought's faction.")));
    // This pick is kept by blueprint id, not by row, so it holds when the list shifts. With b1, b2
    // and b3 held and b2 kept, at becomes 1; if b2 has since gone, no row matches and at stays 0,
    // the first blueprint.
    const QString kept = _picks().value(QStringLiteral("bp")).to_text();
    int at = 0;
    for (int i = 0; i < n; ++i) {
        const QString name = corvans[i].get_text(QStringLiteral("name"));
        pick->addItem(name.isEmpty() ? QStringLiteral("Corvan") : name);
        if (corvans[i].get(QStringLiteral("id")).to_text() == kept) at = i;
    }
    pick->setCurrentIndex(at);
    fit(pick, phone_);
    connect(pick, &QComboBox::activated, this, [this, corvans](int i) {
        if (i >= 0 && i < corvans.size()) _keep(QStringLiteral("bp"), corvans[i].get(QStringLiteral("id")).to_text());
    });
    h->addWidget(pick, 1);
    // The gate looks at the hangar alone. That a blueprint is held was settled by the early return
    // above.
    const R::Gate g = R::start(hangar);
    TipButton* go = button(QStringLiteral("Start the bill"), Kit::tip(QStringLiteral("Start the bill"), g.effect), QStringLiteral("primary"), phone_,
                           QStringLiteral("StartBill"));
    go->setEnabled(g.on);
    // The row is read at the moment of the click, and the id and name are copied into the request,
    // so later changes to the combo do not alter what is being reviewed.
    connect(go, &QAbstractButton::clicked, this, [this, corvans, pick] {
        const int i = pick->currentIndex();
        if (i < 0 || i >= corvans.size()) return;
        const QString name = corvans[i].get_text(QStringLiteral("name"));
        const QString shown = name.isEmpty() ? QStringLiteral("Corvan") : name;
        CharterReviewAsk a;
        a.kind = QStringLiteral("bill");
        a.title = QStringLiteral("Start the Dreadnought bill?");
        // The rows are a function because the review supplies a snapshot when it asks for them;
        // this one ignores it, as nothing shown depends on stock. An inner array is a label with
        // its value, a bare string is a sentence.
        a.rows = [shown](const Dict&) {
            return Array{Var(Array{QStringLiteral("Spends"), shown}),
                         QStringLiteral("Opens the bill for every member; members fill it from their stash.")};
        };
        a.primary = QStringLiteral("Start the bill");
        // The order travels inside the request instead of through order_asked, so a click by
        // itself emits nothing but the question.
        a.op = Dict{{"op", "hangar_build"}, {"bp", corvans[i].get(QStringLiteral("id"))}};
        Q_EMIT review_asked(a);
    });
    h->addWidget(go);
}

// Builds the material combo, the quantity box and the Contribute button, and keeps the box's limit
// in step with the picked material. The bill and stash are those of the build, so the limit moves
// on with the next rebuild.
void DrydockTab::_give(QVBoxLayout* card, const Dict& bill)
{
    const Dict stash = snap_.get_dict(QStringLiteral("materials"));
    const QList<R::Material> choices = R::choices(bill, stash);
    if (choices.isEmpty()) {
        line(card, QStringLiteral("You hold nothing the bill still needs."), CharterCards::dim(), QStringLiteral("GiveNone"));
        return;
    }
    TipLabel* caps = Kit::caps(QStringLiteral("Contribute"));
    caps->setObjectName(QStringLiteral("GiveHead"));
    card->addWidget(caps);
    QWidget* row = _button_row(card);
    auto* h = static_cast<QHBoxLayout*>(row->layout());
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("GivePick"));
    pick->setToolTip(Kit::tip(QStringLiteral("Material"), QStringLiteral("what you add to the bill, with how much you hold.")));
    // Kept by material key, so a pick survives a change in the order of choices. When the material
    // is full or used up it is no longer among them, and the first choice is taken.
    const QString kept = _picks().value(QStringLiteral("mat")).to_text();
    int at = 0;
    for (int i = 0; i < choices.size(); ++i) {
        pick->addItem(QStringLiteral("%1 (you hold %2)").arg(choices[i].name, CharterRules::money(R::held(stash, choices[i].key))));
        if (choices[i].key == kept) at = i;
    }
    fit(pick, phone_);
    auto* qty = new QSpinBox();
    qty->setObjectName(QStringLiteral("GiveQty"));
    qty->setToolTip(Kit::tip(QStringLiteral("Quantity"), QStringLiteral("how much to add; at most what you hold and the bill still needs.")));
    qty->setMinimum(1);
    fit(qty, phone_);
    // Runs once while the row is built and again on each choice by the user, so both paths set the
    // limit the same way. It also stores the key, which means the default choice is remembered
    // even if the user never touches the combo.
    auto pick_one = [this, bill, stash, choices, qty](int i) {
        if (i < 0 || i >= choices.size()) return;
        _keep(QStringLiteral("mat"), choices[i].key);
        const int most = to_int(R::give_max(bill, stash, choices[i].key));
        const qint64 kept_qty = _picks().contains(QStringLiteral("qty")) ? _picks().value(QStringLiteral("qty")).to_int() : 1;
        // Lowering the maximum can change the value and emit valueChanged, which would overwrite
        // the kept quantity. With 500 kept and 120 possible the box shows 120 while the state
        // still holds 500, so switching to a material that allows 800 brings 500 back.
        const QSignalBlocker quiet(qty);
        qty->setMaximum(std::max(1, most));
        qty->setValue(std::clamp<int>(int(std::clamp<qint64>(kept_qty, 1, most)), 1, std::max(1, most)));
    };
    pick->setCurrentIndex(at);
    // Called by hand because setCurrentIndex does not emit activated; without it the quantity box
    // would keep Qt's default maximum.
    pick_one(at);
    connect(pick, &QComboBox::activated, this, pick_one);
    // From here on a value typed or stepped by the user is stored as the wanted quantity, for
    // whichever material is picked.
    connect(qty, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { _keep(QStringLiteral("qty"), v); });
    h->addWidget(pick, 1);
    h->addWidget(qty);
    TipButton* go = button(QStringLiteral("Contribute"),
                           Kit::tip(QStringLiteral("Contribute"),
                                    QStringLiteral("moves it from your stash into the bill. Any charter member can fill the bill from their stash. Fly a ship to "
                                                   "your charter's online storehouse first: a ship of yours must be in the storehouse's sector.")),
                           QStringLiteral("primary"), phone_, QStringLiteral("Contribute"));
    connect(go, &QAbstractButton::clicked, this, [this, choices, pick, qty] {
        const int i = pick->currentIndex();
        if (i < 0 || i >= choices.size()) return;
        const QString key = choices[i].key;
        // The quantity is fixed at the click and goes unchanged into the title, the stash row and
        // the order, so the three agree.
        const qint64 q = qty->value();
        CharterReviewAsk a;
        a.kind = QStringLiteral("contribute");
        a.title = QStringLiteral("Contribute %1 %2?").arg(CharterRules::money(q), choices[i].name);
        // Uses the snapshot handed in by the review instead of the captured stash, so the amount
        // held is as fresh as that snapshot. The change is passed as a negative number because the
        // material leaves the stash: contributing 50 passes -50.
        a.rows = [key, q](const Dict& snap) {
            const qint64 held = R::held(snap.get_dict(QStringLiteral("materials")), key);
            return Array{Var(Array{QStringLiteral("Your stash"), CharterReviewMount::before_after(held, -q)}),
                         QStringLiteral("It moves into the bill and does not come back.")};
        };
        a.primary = QStringLiteral("Contribute");
        a.op = Dict{{"op", "hangar_contribute"}, {"key", key}, {"qty", q}};
        Q_EMIT review_asked(a);
    });
    h->addWidget(go);
}

// Stands in for the contribute row when there is no bill and when one is already being built. The
// button is permanently disabled and has its own object name, so it cannot be mistaken for the
// working one.
void DrydockTab::_give_off(QVBoxLayout* card)
{
    QWidget* row = _button_row(card);
    auto* h = static_cast<QHBoxLayout*>(row->layout());
    TipButton* off = button(QStringLiteral("Contribute"),
                            Kit::tip(QStringLiteral("Contribute"), QStringLiteral("There is no open bill. An open bill takes members' materials here.")),
                            QStringLiteral("quiet"), phone_, QStringLiteral("ContributeOff"));
    off->setEnabled(false);
    h->addWidget(off);
    TipLabel* why = CharterCards::text(QStringLiteral("There is no open bill."), CharterCards::dim());
    why->setObjectName(QStringLiteral("NoBill"));
    h->addWidget(why, 1);
}
