/*
 * Draws the charter's weekly goal card from the view's "goal" dictionary. In the offer state it
 * lists the offers with a Pick button each; in any other state it shows the progress of the goal
 * already picked, and either way a line about goals won may follow. A click records the pick in
 * the sheet's goal state, sends the order and repaints. That pending mark is the one thing the
 * card reads from the sheet's goal state and not from the view, and it is what disables the
 * buttons on the next build.
 */
#include "charter/charter_goal_card.h"

#include "charter/charter_cards.h"
#include "charter/charter_panel.h"
#include "charter/charter_rules.h"
#include "engine/frame_loop.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

// Joins only the parts that exist, so a layer without pay gives the layer alone, with no stray
// dot. With neither, the result is empty and build leaves the label out.
QString CharterGoalCard::goal_meta(const Dict& row)
{
    QStringList parts;
    const QString layer = row.value(QStringLiteral("layer_name")).to_text();
    if (!layer.isEmpty()) parts << layer;
    const qint64 pay = CharterRules::whole(row.value(QStringLiteral("pay")));
    if (pay > 0) parts << QStringLiteral("%1 Scrip to the treasury").arg(CharterRules::money(pay));
    return parts.join(QStringLiteral(" \u00b7 "));
}

void CharterGoalCard::build(CharterPanel& sheet, QWidget* into, const Dict& view, bool two_column)
{
    const Var& g = view.value(QStringLiteral("goal"));
    if (!g.is_dict() || g.dict().empty()) return;
    const Dict goal = g.dict();
    const bool wide = sheet.wide();
    QVBoxLayout* card = CharterCards::card(into, wide, QColor(), false, QStringLiteral("GoalCard"));
    // A goal without a state is treated as an offer. Of the other states only "done" is told
    // apart; the rest count as in progress.
    const QString state = goal.get_text(QStringLiteral("state"), QStringLiteral("offer"));
    const QString head_tip = QStringLiteral("Charter goal");
    CharterPanel* s = &sheet;
    // Puts one tooltip on each widget of the caption row. Layout items that hold no widget return
    // null, hence the test.
    const auto head = [&](const QString& right, const QString& effect) {
        QHBoxLayout* row = CharterCards::cap_row(card, QStringLiteral("Charter goal"), right);
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget()) w->setToolTip(Kit::tip(head_tip, effect));
    };
    if (state == QLatin1String("offer")) {
        const bool can = goal.get_bool(QStringLiteral("can_pick"));
        // Entries that are not dictionaries are dropped first, so the number in "on offer" matches
        // the rows drawn.
        QList<Dict> offers;
        const Var& list = goal.value(QStringLiteral("offers"));
        for (const Var& o : list.array())
            if (o.is_dict()) offers << o.dict();
        head(can ? QStringLiteral("Pick one") : QStringLiteral("%1 on offer").arg(offers.size()),
             QStringLiteral("every member's own count adds to it; it pays the treasury once."));
        if (offers.isEmpty()) card->addWidget(CharterCards::text(QStringLiteral("No offers this week.")));
        QWidget* rows = CharterCards::rows(card);
        // Read once before the loop, so the rows of one build agree with each other.
        const bool pending = sheet.goal().pending();
        const QString note = goal.get_text(QStringLiteral("pick_note"));
        for (const Dict& o : offers) {
            // The offer's own number, not its place in the list, names the row and goes back in
            // the order. The two can differ, for instance when an entry was dropped above.
            const qint64 index = CharterRules::whole(o.value(QStringLiteral("offer")));
            QHBoxLayout* line = CharterCards::lr(rows, 32, QStringLiteral("Offer_%1").arg(index));
            const QString item = o.contains(QStringLiteral("text")) ? o.value(QStringLiteral("text")).to_text() : QStringLiteral("Charter goal");
            const QString why = o.value(QStringLiteral("why")).to_text();
            const QString tip = Kit::tip(item, why.isEmpty() ? QStringLiteral("pays the treasury when the charter finishes it.") : why);
            // The line is a layout; its parentWidget is the row, so the tooltip also covers the
            // gaps between the labels.
            line->parentWidget()->setToolTip(tip);
            auto* words = new QVBoxLayout();
            words->setSpacing(2);
            TipLabel* text = Kit::label(o.value(QStringLiteral("text")).to_text(), Pal::BODY_PX);
            text->setWordWrap(true);
            text->setToolTip(tip);
            words->addWidget(text);
            const QString meta = goal_meta(o);
            if (!meta.isEmpty()) {
                TipLabel* m = Kit::label(meta, Pal::LABEL_PX);
                m->setObjectName(QStringLiteral("Meta"));
                CharterCards::tone(m, CharterCards::dim());
                m->setToolTip(tip);
                words->addWidget(m);
            }
            line->addLayout(words, 1);
            TipButton* pick = Kit::button(QStringLiteral("Pick"), QString());
            pick->setObjectName(QStringLiteral("Pick"));
            Kit::tap_min(pick, QSize(0, 0));
            QString effect;
            // Pending is tested before the right to pick, so someone who has just picked reads
            // that the order is on its way. A note from the view replaces the stock reason only
            // when the player may not pick.
            if (pending) {
                pick->setEnabled(false);
                effect = QStringLiteral("sent; waiting for the server.");
            } else if (!can) {
                pick->setEnabled(false);
                effect = note.isEmpty() ? QStringLiteral("only the lead and quartermasters pick the charter goal.") : note;
            } else {
                effect = QStringLiteral("sets this as the charter's goal for the week; the pick is final.");
            }
            pick->setToolTip(Kit::tip(QStringLiteral("Pick"), effect));
            line->addWidget(pick, 0, Qt::AlignVCenter);
            // The index is captured by value because the loop moves on. Naming the sheet as
            // context ends the connection when either the sheet or the button is destroyed.
            QObject::connect(pick, &QAbstractButton::clicked, s, [s, index] {
                // The button was drawn from an earlier state, so the pending mark is read again at
                // the click; a second click before the redraw then sends nothing.
                if (s->goal().pending()) return;
                // The pick is recorded, with the frame loop's time, before the order leaves and
                // before the repaint, so the redraw reads the state after it. Keep repaint_now
                // last: if it rebuilds the card, this button and the handler's captures go with
                // it.
                s->goal().pick(index, engine::FrameLoop::instance().msec());
                s->emit_order(Dict{{"op", "charter_goal_pick"}, {"offer", index}});
                s->repaint_now();
            });
        }
    } else {
        const bool done = state == QLatin1String("done");
        const qint64 have = CharterRules::whole(goal.value(QStringLiteral("have")));
        // At least 1, so the meter never gets an empty range; a need of 0 reads as "0 of 1".
        const qint64 need = std::max<qint64>(1, CharterRules::whole(goal.value(QStringLiteral("need")), 1));
        const qint64 mine = CharterRules::whole(goal.value(QStringLiteral("mine")));
        const qint64 pay = CharterRules::whole(goal.value(QStringLiteral("pay")));
        const QString layer = goal.get_text(QStringLiteral("layer_name"));
        const QString by = goal.get_text(QStringLiteral("picked_by"));
        const QString of = QStringLiteral("%1 of %2").arg(CharterRules::money(have), CharterRules::money(need));
        // In the two-column layout the right side stays blank while the goal runs, because the
        // count opens the note below instead.
        head(done ? QStringLiteral("Done") : two_column ? QString() : of,
             by.isEmpty() ? QStringLiteral("every member's own count adds to it.")
                          : QStringLiteral("picked by %1; every member's own count adds to it.").arg(by));
        TipLabel* text = Kit::label(goal.get_text(QStringLiteral("text")), Pal::BODY_PX);
        text->setObjectName(QStringLiteral("GoalText"));
        text->setWordWrap(true);
        if (done) CharterCards::tone(text, CharterCards::dim());
        card->addWidget(text);
        auto* meter_host = new QWidget();
        auto* meter_box = new QVBoxLayout(meter_host);
        meter_box->setContentsMargins(0, 0, 0, 0);
        // The fill is capped at the need: with 130 of 100 the bar is simply full, while the text
        // still says 130.
        QWidget* bar = Kit::bar(double(std::min(have, need)), double(need), done ? QColor(Pal::MOSS) : QColor(Pal::SEA), meter_host,
                                QStringLiteral("Charter goal"));
        bar->setObjectName(QStringLiteral("GoalMeter"));
        card->addWidget(meter_host);
        if (two_column) {
            // A pay of 0 is left out of this note, whereas the grid in the other branch shows Pay
            // in any case.
            QStringList parts{of, QStringLiteral("%1 yours").arg(CharterRules::money(mine))};
            if (pay > 0) parts << QStringLiteral("%1 Scrip to the treasury").arg(CharterRules::money(pay));
            if (!layer.isEmpty()) parts << layer;
            TipLabel* n = CharterCards::note(card, parts.join(QStringLiteral(" \u00b7 ")) + QStringLiteral(" \u00b7 Every member's own count adds to it."),
                                             QStringLiteral("GoalNote"));
            n->setToolTip(Kit::tip(QStringLiteral("Charter goal"),
                                   QStringLiteral("members get no personal Scrip; the pay goes to the treasury once the goal is done.")));
        } else {
            auto* grid_host = new QWidget();
            auto* grid = new QGridLayout(grid_host);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(12);
            // Running index for the 3-column grid: Yours, Pay and Where take 0, 1 and 2 and fill
            // the first row. A fourth stat would start a second row.
            int at = 0;
            CharterCards::stat(grid, at++, 3, QStringLiteral("Yours"), CharterRules::money(mine),
                               Kit::tip(QStringLiteral("Yours"), QStringLiteral("what your own ships added to the goal this week.")));
            CharterCards::stat(grid, at++, 3, QStringLiteral("Pay"), CharterRules::money(pay),
                               Kit::tip(QStringLiteral("Pay"), QStringLiteral("%1 Scrip to the treasury once the goal is done; members get no personal Scrip.")
                                                                   .arg(CharterRules::money(pay))));
            if (!layer.isEmpty())
                CharterCards::stat(grid, at++, 3, QStringLiteral("Where"), layer,
                                   Kit::tip(QStringLiteral("Where"), QStringLiteral("the layer the goal counts on.")));
            card->addWidget(grid_host);
        }
    }
    // Outside both branches, so past wins show beside offers as well as under a running goal. The
    // line needs a count above 0.
    const Var& trophy = goal.value(QStringLiteral("trophy"));
    if (trophy.is_dict() && CharterRules::whole(trophy.get(QStringLiteral("n"))) > 0) {
        const qint64 n = CharterRules::whole(trophy.get(QStringLiteral("n")));
        // The goal's text is filled in last, so a percent sign with a digit inside it is not taken
        // for a placeholder.
        TipLabel* t = Kit::label(QStringLiteral("Goals won %1 \u00b7 Last: %2").arg(n).arg(trophy.get(QStringLiteral("text")).to_text()),
                                 Pal::LABEL_PX);
        t->setObjectName(QStringLiteral("GoalTrophy"));
        t->setWordWrap(true);
        t->setToolTip(Kit::tip(QStringLiteral("Goals won"),
                               QStringLiteral("the charter has finished %1 weekly goal%2.").arg(n).arg(CharterRules::plural(n))));
        card->addWidget(t);
    }
}
