/*
 * Builds the skills page of the charter panel from one view dictionary: a head with the point
 * totals, one row per skill, then the doctrine and reset controls. Texts, ranks, prices and
 * refusals come from CharterSkillRules, so the code here mostly picks widgets and places them for
 * a wide or a narrow sheet. Clicks leave through the sheet: training and doctrine switches emit an
 * order at once, while unlocking and resetting first open a review that emits the order when
 * confirmed. Handlers capture ids and texts by value and reach live data through the sheet
 * pointer.
 */
#include "charter/charter_skills_tab.h"

#include "art/pip_strip.h"
#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "charter/charter_rules.h"
#include "charter/charter_skill_rules.h"
#include "charter/charter_tabs.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = CharterSkillRules;

namespace {

// Treasury now: the view's when it has one, else the claims upkeep's, else none (-1).
qint64 treasury_now(const Dict& snap)
{
    const Dict v = CharterTabs::view(snap);
    // The test is for the key, not for a positive amount, so an empty treasury in the view still
    // wins over the figure kept under claims.
    if (v.contains(QStringLiteral("treasury"))) return CharterRules::whole(v.value(QStringLiteral("treasury")));
    const Var& claims = snap.value(QStringLiteral("claims"));
    // Each level is checked before the next is read, so a snapshot with no claims, no upkeep or no
    // treasury key falls through to -1, which keeps "unknown" apart from a real 0.
    if (claims.is_dict() && claims.get(QStringLiteral("upkeep")).is_dict() && claims.get(QStringLiteral("upkeep")).dict().contains(QStringLiteral("treasury")))
        return CharterRules::whole(claims.get(QStringLiteral("upkeep")).get(QStringLiteral("treasury")));
    return -1;
}

// Returns a widget without a parent; the caller has to put it in a layout, which then owns it.
// Members who do not lead get a plain pill that only shows the state, the lead gets a button that
// sends the order. Both carry the same object name, built from the doctrine id.
QWidget* doctrine_control(CharterPanel& sheet, const Dict& view, const Dict& row, bool wide)
{
    const int per = R::per(view);
    const bool on = row.get_bool(QStringLiteral("doctrine_on"));
    const bool set = row.get_bool(QStringLiteral("doctrine_set"));
    const QString dl = R::doctrine_label(row);
    // A wide sheet marks only the on state, a narrow one spells out both: a doctrine labelled X
    // reads "X · on" or "X" when wide, and "X on" or "X off" when narrow.
    const QString text = wide ? dl + (on ? QStringLiteral(" \u00b7 on") : QString()) : dl + (on ? QStringLiteral(" on") : QStringLiteral(" off"));
    const QString desc = R::doctrine_description(row, per);
    if (!R::lead(view)) {
        KitBoxLabel* pill = Kit::pill(text, on ? QColor(Pal::MOSS) : Pal::INK_400);
        pill->setObjectName(QStringLiteral("Doctrine_") + row.value(QStringLiteral("doctrine")).to_text());
        pill->setToolTip(Kit::tip(dl, desc));
        return pill;
    }
    TipButton* b = Kit::button(text, Kit::tip(dl, desc), QStringLiteral("toggle"));
    b->setObjectName(QStringLiteral("Doctrine_") + row.value(QStringLiteral("doctrine")).to_text());
    // The pressed look follows doctrine_set, while the words and the moss tint follow doctrine_on.
    // The two fields are separate, so a button can be pressed in and still read as off.
    b->setChecked(set);
    Kit::tap_min(b, QSize(0, 0));
    if (on) CharterCards::tone(b, Kit::ink(Pal::MOSS));
    if (R::doctrine_locked(row, per)) {
        b->setEnabled(false);
        // Replaces the description given at creation, so a disabled switch tells which skill holds
        // it back. The last number is the ranks per tier, so with 5 per tier the text ends in "at
        // Advanced 5."
        b->setToolTip(Kit::tip(dl, QStringLiteral("%1 needs %2 at Advanced %3.").arg(dl, R::label(row)).arg(per)));
    }
    CharterPanel* s = &sheet;
    const QString id = row.value(QStringLiteral("doctrine")).to_text();
    // The order carries the opposite of the doctrine_set read when the control was built, not the
    // button's own checked state, which the click may already have flipped. The repaint is asked
    // for after the order has gone out.
    QObject::connect(b, &QAbstractButton::clicked, s, [s, id, set](bool) {
        s->emit_order(Dict{{"op", "charter_doctrine"}, {"id", id}, {"on", !set}});
        s->repaint_now();
    });
    return b;
}

TipButton* reset_button(CharterPanel& sheet, const Dict& view)
{
    // The time is read once, so the label, the tooltip and the enabled state are all worked out
    // for the same moment and cannot disagree at the edge of the cooldown.
    const double now = Kit::server_time();
    TipButton* b = Kit::button(R::reset_text(view, now), Kit::tip(QStringLiteral("Reset skills"), R::reset_effect(view, now)),
                               QStringLiteral("danger"));
    b->setObjectName(QStringLiteral("ResetSkills"));
    Kit::tap_min(b, QSize(0, 0));
    b->setEnabled(R::reset_enabled(view, now));
    CharterPanel* s = &sheet;
    QObject::connect(b, &QAbstractButton::clicked, s, [s] { CharterSkillsTab::ask_reset(*s); });
    return b;
}

}  // namespace

void CharterSkillsTab::ask_reset(CharterPanel& sheet)
{
    const Dict view = sheet.view();
    if (!CharterTabs::member(view)) return;
    // The charter id is fixed here and handed to the refusal check again while the review is open.
    // Reading it afresh at that point would compare the current charter with itself and miss a
    // change of charter.
    const QString id = CharterTabs::id_of(view);
    const QString why = R::reset_refusal(view, id, Kit::server_time());
    if (!why.isEmpty()) {
        // A refusal is posted as a status line and nothing opens, so a caller need not check
        // beforehand whether a reset is allowed.
        sheet.post_status(why, QStringLiteral("warn"));
        return;
    }
    // The tab is known as "passives" inside the panel. The switch comes before the review opens,
    // and is skipped when the tab is already showing.
    if (sheet.current_tab() != QLatin1String("passives")) sheet.pick_tab(QStringLiteral("passives"));
    CharterPanel* s = &sheet;
    // Rows and refusal are passed as functions that read the sheet's view and the server time when
    // called, not as results worked out now. The order itself names no charter; the id captured
    // for the refusal check is what ties the review to the charter it was opened on.
    sheet.review().open(
        QStringLiteral("skills_reset"), QStringLiteral("Reset charter skills?"), [s] { return R::reset_rows(s->view()); },
        QStringLiteral("Reset skills"), [s] { s->emit_order(Dict{{"op", "charter_board_reset"}}); }, QStringLiteral("Cancel"),
        [s, id] { return R::reset_refusal(s->view(), id, Kit::server_time()); });
}

void CharterSkillsTab::build(CharterPanel& sheet, const Dict& view)
{
    const bool phone = sheet.phone();
    const bool wide = sheet.wide();
    const int per = R::per(view);
    const Dict pts = R::points(view);
    const double sum = pts.value(QStringLiteral("sum")).to_float();
    const qint64 points = CharterRules::whole(pts.value(QStringLiteral("points")));
    const qint64 spent = CharterRules::whole(pts.value(QStringLiteral("spent")));
    // Held at 0 or above, so a charter with more points spent than it now has shows 0 to spend and
    // not a negative number.
    const qint64 unspent = std::max<qint64>(0, CharterRules::whole(pts.value(QStringLiteral("unspent"))));
    const qint64 paused = CharterRules::whole(pts.value(QStringLiteral("paused")));
    const qint64 need_sum = CharterRules::whole(pts.value(QStringLiteral("need_sum")));
    const Array rows = R::rows(view);
    const bool lead = R::lead(view);
    CharterPanel* s = &sheet;
    QWidget* into = sheet.cards();

    const QString sum_tip = Kit::tip(QStringLiteral("Skill sum"), QStringLiteral("every member's level, counted; it sets the charter's points."));
    const QString pts_tip = Kit::tip(QStringLiteral("Points"), QStringLiteral("%1 charter point%2 from a skill sum of %3.")
                                                                  .arg(points)
                                                                  .arg(CharterRules::plural(points))
                                                                  .arg(CharterRules::short_number(sum)));
    const QString spent_tip = Kit::tip(QStringLiteral("Spent"), QStringLiteral("%1 point%2 in ranks.").arg(spent).arg(CharterRules::plural(spent)));
    const QString left_tip =
        Kit::tip(QStringLiteral("To spend"), QStringLiteral("%1 point%2 waiting for a rank.").arg(unspent).arg(CharterRules::plural(unspent)));
    // Created before the layouts split because both use it; whichever branch runs adds it to its
    // own first line and so takes ownership.
    TipButton* help = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Charter skills topic.")));
    help->setObjectName(QStringLiteral("SkillsHelp"));
    Kit::tap_min(help, QSize(34, 0));
    QObject::connect(help, &QAbstractButton::clicked, s, [s] { Q_EMIT s->help_asked(QStringLiteral("charter_skills")); });

    // Both branches must set this, since the paused line further down is added to it whichever
    // layout was chosen.
    QVBoxLayout* head = nullptr;
    if (wide) {
        auto* host = new QWidget();
        host->setObjectName(QStringLiteral("SkillsHead"));
        head = new QVBoxLayout(host);
        head->setContentsMargins(0, 0, 0, 0);
        auto* line = new QHBoxLayout();
        auto* tiles_host = new QWidget();
        auto* tiles_col = new QVBoxLayout(tiles_host);
        tiles_col->setContentsMargins(0, 0, 0, 0);
        FlowBox* tiles = CharterCards::tiles(tiles_col, QStringLiteral("SkillTiles"));
        CharterCards::tile(tiles, QStringLiteral("Skill sum"), CharterRules::short_number(sum), QString(), sum_tip);
        CharterCards::tile(tiles, QStringLiteral("Points"), QString::number(points), QString(), pts_tip);
        CharterCards::tile(tiles, QStringLiteral("Spent"), QString::number(spent), QString(), spent_tip);
        TipLabel* left = CharterCards::tile(tiles, QStringLiteral("To spend"), QString::number(unspent), QString(), left_tip);
        CharterCards::tone(left, unspent > 0 ? Kit::ink(Pal::LILAC) : CharterCards::dim());
        line->addWidget(tiles_host, 1);
        line->addWidget(help, 0, Qt::AlignTop);
        head->addLayout(line);
        Kit::_add(into, host);
    } else {
        head = CharterCards::card(into, false, QColor(), false, QStringLiteral("SkillsHead"));
        auto* line = new QHBoxLayout();
        line->addWidget(Kit::head(QStringLiteral("Charter skills")), 1);
        line->addWidget(help);
        head->addLayout(line);
        head->addWidget(CharterCards::hairline());
        auto* grid_host = new QWidget();
        auto* grid = new QGridLayout(grid_host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(10);
        CharterCards::stat(grid, 0, 2, QStringLiteral("Skill sum"), CharterRules::short_number(sum), sum_tip);
        CharterCards::stat(grid, 1, 2, QStringLiteral("Points"), QString::number(points), pts_tip);
        CharterCards::stat(grid, 2, 2, QStringLiteral("Spent"), QString::number(spent), spent_tip);
        TipLabel* left = CharterCards::stat(grid, 3, 2, QStringLiteral("To spend"), QString::number(unspent), left_tip);
        CharterCards::tone(left, unspent > 0 ? Kit::ink(Pal::LILAC) : CharterCards::dim());
        head->addWidget(grid_host);
    }
    if (paused > 0) {
        // The second piece carries both the plural and the verb, so 1 gives "1 rank waits" and 3
        // gives "3 ranks wait". The sentence is finished below, naming the needed skill sum only
        // when the view gives one above 0.
        const QString count = QStringLiteral("%1 rank%2").arg(paused).arg(paused == 1 ? QStringLiteral(" waits") : QStringLiteral("s wait"));
        const QString text = need_sum > 0
                                 ? QStringLiteral("%1 until the skill sum is back to %2.").arg(count, CharterRules::short_number(double(need_sum)))
                                 : QStringLiteral("%1 for a higher skill sum.").arg(count);
        TipLabel* l = Kit::label(text, Pal::BODY_PX);
        l->setObjectName(QStringLiteral("PausedLine"));
        l->setWordWrap(true);
        CharterCards::tone(l, Kit::ink(Pal::NOTICE));
        head->addWidget(l);
    }

    qint64 total = 0;
    for (const Var& r : rows) total += R::rank(r.dict(), per);
    // The 3 stands for the tiers Basic, Advanced and Expert, each holding the same number of
    // ranks. With 4 skills and 5 ranks per tier the total is 4 * 3 * 5 = 60, counting tiers that
    // are still locked.
    const QString count = QStringLiteral("%1 of %2 ranks").arg(total).arg(qint64(rows.size()) * 3 * per);
    QVBoxLayout* list = CharterCards::card(into, wide, QColor(), false, QStringLiteral("SkillsCard"));
    CharterCards::head_row(list, wide, wide ? QStringLiteral("Charter skills") : QStringLiteral("Skills"), count);
    QWidget* ruled = CharterCards::rows(list);
    // Filled only on a wide sheet, where the switches are gathered in a card of their own below
    // the list. They have no parent while they wait here; the footer is built whenever this list
    // is not empty, so each one gets an owner.
    QList<QWidget*> doctrines;
    for (const Var& v : rows) {
        const Dict row = v.dict();
        const QString id = row.value(QStringLiteral("id")).to_text();
        const QString label = R::label(row);
        const QString effect = R::effect(row, per);
        auto* block = new QWidget();
        block->setObjectName(QStringLiteral("Skill_") + id);
        auto* col = new QVBoxLayout(block);
        col->setContentsMargins(0, 2, 0, 2);
        col->setSpacing(2);
        auto* main = new QWidget();
        // Phone is tested first, so a sheet that is both phone and wide still gets the 44 pixel
        // row that its touch buttons need.
        main->setMinimumHeight(phone ? 44 : wide ? 40 : 30);
        auto* line = new QHBoxLayout(main);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        TipLabel* name = Kit::label(label, Pal::BODY_PX);
        name->setObjectName(QStringLiteral("SkillName"));
        name->setToolTip(Kit::tip(label, effect));
        if (wide) {
            CharterCards::bold(name);
            name->setMinimumWidth(110);
        }
        line->addWidget(name);
        auto* pips = new PipStrip();
        pips->setObjectName(QStringLiteral("Pips"));
        pips->set_pips(per, int(R::active(row, per)), int(R::rank(row, per)), R::unlocked(row));
        pips->setToolTip(Kit::tip(label, R::pips_sentence(row, per)));
        pips->set_fill(!wide);
        // On a narrow sheet the strip fills and takes the spare width; on a wide one it keeps its
        // own size and the text after it stretches instead.
        line->addWidget(pips, wide ? 0 : 1, Qt::AlignVCenter);
        TipLabel* where = Kit::label(R::where(row, per), Pal::LABEL_PX);
        where->setObjectName(QStringLiteral("Where"));
        if (R::rank(row, per) == 0) CharterCards::tone(where, CharterCards::dim());
        if (wide) {
            where->setToolTip(Kit::tip(label, effect));
            line->addWidget(where, 1);
        }
        // Train.
        const QString why = R::train_reason(view, row);
        TipButton* train = Kit::button(wide ? QStringLiteral("Train %1").arg(label) : QStringLiteral("+"), QString());
        train->setObjectName(QStringLiteral("Train"));
        train->setMinimumWidth(34);
        // Raises the minimum width of 34 set just above to a 44 by 44 touch target, matching the
        // row height for phones.
        if (phone) train->setMinimumSize(44, 44);
        // An empty reason is the only sign that training is allowed. The same string decides the
        // enabled state and the tooltip, so a disabled button always has its reason to show.
        train->setEnabled(why.isEmpty());
        train->setToolTip(why.isEmpty() ? Kit::tip(QStringLiteral("Train %1").arg(label), R::train_effect(view, row)) : Kit::tip(label, why));
        // Sent without a review, unlike Unlock. The order names the skill alone; which rank comes
        // next is not part of it.
        QObject::connect(train, &QAbstractButton::clicked, s, [s, id] { s->emit_order(Dict{{"op", "charter_skill_buy"}, {"id", id}}); });
        // Unlock.
        TipButton* unlock = nullptr;
        // The pointer stays null when there is nothing to unlock, and the placing code below tests
        // it. When it is shown but refused, the button stays visible, disabled, with the reason in
        // place of the price.
        if (R::unlock_shown(view, row)) {
            const QString tier = R::unlock_tier(row);
            const QString uwhy = R::unlock_reason(view, row);
            const qint64 price = R::unlock_price(view, row);
            unlock = Kit::button(QStringLiteral("Unlock %1").arg(tier), QString());
            unlock->setObjectName(QStringLiteral("Unlock"));
            Kit::tap_min(unlock, QSize(0, 0));
            unlock->setEnabled(uwhy.isEmpty());
            unlock->setToolTip(Kit::tip(QStringLiteral("Unlock %1").arg(tier),
                                        uwhy.isEmpty() ? QStringLiteral("opens %1 on %2 for %3 Scrip from the treasury.")
                                                             .arg(tier, label, CharterRules::money(price))
                                                       : uwhy));
            // The order needs a fixed lowercase word, kept apart from the tier name shown on the
            // button. With no tier unlocked yet the next one is "advanced", otherwise "expert".
            const QString wire_tier = R::unlocked(row) == 0 ? QStringLiteral("advanced") : QStringLiteral("expert");
            QObject::connect(unlock, &QAbstractButton::clicked, s, [s, id, tier, label, price, wire_tier] {
                s->review().ask_spend(
                    QStringLiteral("unlock"), QStringLiteral("Unlock %1 on %2?").arg(tier, label),
                    [s, tier, label, price] {
                        // The treasury is read from the sheet's snapshot each time the rows are
                        // asked for, whereas the price is the one captured when this button was
                        // built. It is passed negated because it is a change to the balance: a
                        // price of 200 goes in as -200.
                        return Array{Array{QStringLiteral("Treasury"), CharterReviewMount::before_after(treasury_now(s->snap()), -price)},
                                     QStringLiteral("Opens the %1 ranks of %2 for the whole charter.").arg(tier, label)};
                    },
                    QStringLiteral("Unlock %1").arg(tier),
                    [s, id, wire_tier] { s->emit_order(Dict{{"op", "charter_skill_unlock"}, {"id", id}, {"tier", wire_tier}}); });
            });
        }
        const bool has_doctrine = !row.value(QStringLiteral("doctrine")).to_text().isEmpty();
        // The widgets made above are placed here. A wide row is a single line, with Unlock before
        // Train and the doctrine set aside for the footer; a narrow one keeps name, pips and Train
        // on top and moves the rest to a second line.
        if (wide) {
            if (unlock) line->addWidget(unlock);
            line->addWidget(train);
            if (has_doctrine) doctrines << doctrine_control(sheet, view, row, true);
            col->addWidget(main);
        } else {
            line->addWidget(train);
            col->addWidget(main);
            auto* sub = new QHBoxLayout();
            sub->setSpacing(8);
            sub->addWidget(where);
            // The effect sentence is shown only for rows that carry a value. Otherwise a stretch
            // takes its place, which keeps Unlock and the doctrine switch pushed to the right end.
            if (row.contains(QStringLiteral("value"))) {
                TipLabel* e = Kit::label(effect, Pal::LABEL_PX);
                e->setObjectName(QStringLiteral("Effect"));
                e->setWordWrap(true);
                CharterCards::tone(e, CharterCards::dim());
                sub->addWidget(e, 1);
            } else {
                sub->addStretch(1);
            }
            if (unlock) sub->addWidget(unlock);
            if (has_doctrine) sub->addWidget(doctrine_control(sheet, view, row, false));
            col->addLayout(sub);
        }
        ruled->layout()->addWidget(block);
    }
    if (wide) {
        // Without this test a member who does not lead would get an empty card when no skill has a
        // doctrine. The lead gets the card regardless, as it also holds the reset button.
        if (!doctrines.isEmpty() || lead) {
            QVBoxLayout* foot = CharterCards::card(into, true, QColor(), false, QStringLiteral("DoctrinesCard"));
            CharterCards::cap_row(foot, QStringLiteral("Doctrines"));
            FlowBox* flow = CharterCards::frow(foot, QStringLiteral("Doctrines"));
            for (QWidget* d : doctrines) flow->addWidget(d);
            if (lead) flow->addWidget(reset_button(sheet, view));
        }
    } else if (lead) {
        // A narrow sheet has no doctrine card, so the reset button gets a bare row of its own,
        // pushed right by the stretch. Others than the lead see nothing here.
        auto* host = new QWidget();
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(reset_button(sheet, view));
        Kit::_add(into, host);
    }
}
