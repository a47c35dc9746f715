// The Workbench tab in the server's point mode: the module list of the ordinary mode beside the
// actions (roll, rank, rarity), the quote in force and the candidate's comparison.

#include "industry/workbench_tab.h"

#include "art/market_parts.h"
#include "art/module_lines.h"
#include "industry/workbench_parts.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCheckBox>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;
using P = WorkbenchParts;

// ---------------------------------------------------------------- messages and choices

void WorkbenchTab::take_points(const Dict& reply)
{
    // A reply ends the wait, so sent_ is cleared before anything else and the controls come back
    // enabled at the next build. refusal_ is overwritten even when the reply carries none, which
    // wipes an older refusal off the page. A follow-up question goes out only if points_.take asks
    // for one.
    sent_ = false;
    const WorkbenchPoints::Taken t = points_.take(reply, reply_, item_);
    refusal_ = t.refusal;
    if (t.ask) queue_ask();
}

void WorkbenchTab::choose_action(const QString& action)
{
    // While a message is outstanding the action stays as it was, so the answer still belongs to
    // what the page shows. The same guard stands at the head of the other choosers.
    if (sent_) return;
    points_.choose_action(action);
    // The old refusal was about the earlier action and would mislead under the new one. The
    // repaint is needed because each action has its own set of controls.
    refusal_.clear();
    Q_EMIT repaint_asked();
}

void WorkbenchTab::toggle_protect(int index)
{
    // The index is a position in ModuleLines::open_lines of the picked item, as numbered by the
    // loop in point_actions. It means nothing for another item or for a list in another order.
    if (sent_) return;
    points_.toggle_protect(index);
    Q_EMIT repaint_asked();
}

void WorkbenchTab::choose_target(const Var& target)
{
    // The target is one of the entries of the item's rank_targets or rarity_targets, handed over
    // whole by the button that was built from it.
    if (sent_) return;
    points_.choose_target(target);
    Q_EMIT repaint_asked();
}

void WorkbenchTab::ask_quote()
{
    // Without a picked item there is nothing to quote. The bench is not tested here but where the
    // Get quote button is enabled, so a new caller has to test it first.
    if (sent_ || item_.isEmpty()) return;
    send(points_.quote_op(item_));
}

void WorkbenchTab::press_attempt()
{
    // An empty op means that points_ has nothing to attempt, and then no message leaves. Distance
    // and affordability are tested in point_quote when the button is enabled, not at this point.
    const Dict op = points_.attempt_op(item_);
    if (sent_ || op.empty()) return;
    send(op);
}

void WorkbenchTab::decide(bool accept)
{
    // Both answers to a candidate come through here: true takes it, false keeps the existing item.
    // An empty op stops the message, as in press_attempt.
    const Dict op = points_.decide_op(accept);
    if (sent_ || op.empty()) return;
    send(op);
}

// ---------------------------------------------------------------- the build

void WorkbenchTab::unavailable(QVBoxLayout* body)
{
    auto* row = new QWidget();
    auto* h = KitBoxes::row(row, 10, QMargins());
    // The text takes all the spare width, so the button keeps its own size at the end of the row.
    // The refusal is copied into the label now, so clearing it on Retry does not depend on this
    // row.
    h->addWidget(P::state_line(QStringLiteral("Workbench unavailable"), QStringLiteral("Workbench unavailable: ") + refusal_, Pal::WARN), 1);
    TipButton* retry = Kit::button(QStringLiteral("Retry"), Kit::tip(QStringLiteral("Retry"), QStringLiteral("asks the server for the Workbench again.")),
                                   QStringLiteral("quiet"));
    retry->setObjectName(QStringLiteral("WorkbenchRetry"));
    connect(retry, &QAbstractButton::clicked, this, [this] {
        // The refusal goes first, so that the repaint asked for below does not draw the old reason
        // while the new view is still on its way.
        refusal_.clear();
        ask_view();
        Q_EMIT repaint_asked();
    });
    h->addWidget(retry);
    body->addWidget(row);
}

void WorkbenchTab::build_points(QVBoxLayout* body, double width)
{
    // A settled candidate's word floats on the sheet's status line.
    if (!points_.toast.isEmpty()) {
        Q_EMIT status_posted(points_.toast, QStringLiteral("ok"));
        // The build runs again at each repaint, so the toast has to be emptied once posted or the
        // same words would be posted every time.
        points_.toast.clear();
    }
    // Being away does not end the build. The list and the details stay readable, and only the
    // buttons that need the bench are disabled further down.
    if (!bench()) body->addWidget(P::state_line(QStringLiteral("Away from the Workbench"), away_text()));
    const Array rows = items();
    // This return also protects rows[0] below, which needs at least one row. item_ keeps its old
    // value while the stash is empty.
    if (rows.isEmpty()) {
        body->addWidget(P::state_line(QStringLiteral("Empty stash"), QStringLiteral("Deposit a module to change it.")));
        return;
    }
    // The picked module can be gone from the list, or none may have been picked yet. With item_
    // "b" and rows "a" and "c", nothing matches and the pick falls back to "a".
    bool listed = false;
    for (const Var& r : rows)
        if (r.get_text(QStringLiteral("id")) == item_) listed = true;
    if (!listed) {
        item_ = rows[0].get_text(QStringLiteral("id"));
        // item_ is changed first because repick and the queued question are both about the new
        // module. The build goes on with what reply_ holds now, and the answer fills in the rest
        // later.
        points_.repick(reply_, item_);
        queue_ask();
    }
    split(body, width, 8, [this](QVBoxLayout* col, bool narrow) { point_details(col, narrow); });
}

void WorkbenchTab::point_details(QVBoxLayout* into, bool narrow)
{
    // With no matching item the details column stays blank, and none of the panels below has to
    // deal with an empty one.
    const Dict item = picked_item();
    if (item.empty()) return;
    const Var it(item);
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("WorkbenchHead"));
    auto* hv = KitBoxes::column(head, 2, QMargins());
    const QString name = item.get_text(QStringLiteral("name"), QStringLiteral("Module"));
    auto* title = new ElideLabel(name);
    title->setObjectName(QStringLiteral("PointName"));
    title->setProperty("kit_px", Pal::HEAD_PX);
    title->setFont(Kit::sized(Kit::face(), Kit::text_px(Pal::HEAD_PX, Kit::compact())));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(Pal::INK_100).name()));
    // The label may cut a long name to the room it has, so the tooltip carries it in full.
    title->setToolTip(Kit::tip(name, QStringLiteral("the module the attempt acts on.")));
    hv->addWidget(title);
    // A missing rank reads as 1. Wear joins the line only when wear_text has something to say, so
    // no separator is left hanging at the end.
    QString sub = ModuleLines::grade_of(it) + QStringLiteral(" · Rank %1").arg(item.get_int(QStringLiteral("rank"), 1));
    const QString wear = ModuleLines::wear_text(it);
    if (!wear.isEmpty()) sub += QStringLiteral(" · ") + wear;
    hv->addWidget(P::plain(sub, Pal::LABEL_PX, Pal::INK_300));
    into->addWidget(head);
    // A waiting candidate takes the place of the actions, so no further attempt can be started
    // from this page until it is accepted or rejected.
    if (!points_.candidate.empty()) point_compare(into);
    else point_actions(into, item, narrow);
    if (!refusal_.isEmpty()) {
        TipLabel* r = P::plain(QStringLiteral("! ") + refusal_, Pal::BODY_PX, Pal::WARN, true);
        r->setObjectName(QStringLiteral("PointRefusal"));
        into->addWidget(r);
    }
    if (sent_) into->addWidget(P::state_line(QStringLiteral("Waiting for the server"), QStringLiteral("Waiting for the server.")));
    // The odds step aside while a candidate is compared, but odds_shown_ is left alone, so an
    // opened block comes back after the decision.
    if (odds_shown_ && points_.candidate.empty()) {
        TipLabel* odds = P::plain(WorkbenchPoints::odds_block(reply_).join(QLatin1Char('\n')), Pal::LABEL_PX, Pal::INK_300, true);
        odds->setObjectName(QStringLiteral("PointOdds"));
        into->addWidget(odds);
    }
}

void WorkbenchTab::point_actions(QVBoxLayout* into, const Dict& item, bool narrow)
{
    const Var it(item);
    // A unique item gets its notice and nothing else: returning here means that no action, target
    // or quote button is ever built for it.
    if (ModuleLines::is_unique(it)) {
        into->addWidget(P::state_line(QStringLiteral("Unique"), QStringLiteral("Unique items have fixed properties.")));
        return;
    }
    const bool here = bench();
    // The keys have to match the entries of WorkbenchPoints::ACTIONS. An action missing here would
    // get a button with an empty caption, because value() returns an empty string for an unknown
    // key.
    static const QHash<QString, QString> WORDS{{"roll", "Roll properties"}, {"rank", "Change rank"}, {"rarity", "Raise rarity"}};
    auto* acts = new QWidget();
    acts->setObjectName(QStringLiteral("PointActions"));
    auto* flow = new FlowBox(acts, 8, 6);
    for (const QString& a : WorkbenchPoints::ACTIONS) {
        TipButton* b = Kit::button(WORDS.value(a), Kit::tip(WORDS.value(a), QStringLiteral("shows the exact inputs before anything is spent.")),
                                   QStringLiteral("toggle"));
        b->setObjectName(QStringLiteral("PointAction_") + a);
        b->setCheckable(true);
        // The checked state comes from points_, not from the button. A click flips the button by
        // itself at once, and the rebuild then sets it to the action really in force.
        b->setChecked(a == points_.action);
        b->setEnabled(!sent_);
        connect(b, &QAbstractButton::clicked, this, [this, a] { choose_action(a); });
        flow->addWidget(b);
    }
    into->addWidget(acts);
    const QString action = points_.action;
    if (action == QLatin1String("roll")) {
        into->addWidget(P::plain(QStringLiteral("Protect the properties to keep. Every other property changes; at least one must remain unprotected."),
                                 Pal::BODY_PX, Pal::INK_200, true));
        const Array lines = ModuleLines::open_lines(it);
        const int limit = int(item.get_int(QStringLiteral("protection_limit")));
        for (int i = 0; i < lines.size(); ++i) {
            const QString words = ModuleLines::line_text(lines[i]);
            auto* box = Kit::style_check(new QCheckBox());
            box->setObjectName(QStringLiteral("Protect_%1").arg(i));
            // The font has to be set before the text is cut, since elidedText below measures with
            // the box's own metrics.
            box->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
            const bool on = points_.protect.contains(i);
            box->setChecked(on);
            box->setEnabled(!sent_ && (on || points_.protect.size() < limit));
            box->setToolTip(Kit::tip(words, QStringLiteral("keeps this exact property and amount through the attempt.")));
            // Cut to the details column's room.
            const int room = std::max(120, int(narrow ? 300 : 420));
            box->setText(box->fontMetrics().elidedText(QStringLiteral("Protect · ") + words, Qt::ElideRight, room));
            connect(box, &QCheckBox::clicked, this, [this, i] { toggle_protect(i); });
            into->addWidget(box, 0, Qt::AlignLeft);
        }
        into->addWidget(P::plain(QStringLiteral("Inputs are spent when a candidate is rolled. You can keep the existing result."), Pal::LABEL_PX,
                                 Pal::INK_300, true));
        TipButton* odds = Kit::button(QStringLiteral("Roll odds"),
                                      Kit::tip(QStringLiteral("Roll odds"),
                                               QStringLiteral("shows the published chance of each value bin; property types are chosen without duplicates.")),
                                      QStringLiteral("quiet"));
        odds->setObjectName(QStringLiteral("RollOdds"));
        // reply_ may still describe the module picked before, so its odds count only if they name
        // this item and are not empty. sent_ plays no part, because the button merely shows or
        // hides data already at hand.
        odds->setEnabled(reply_.get_text(QStringLiteral("point_odds_item")) == item_ && !reply_.get_dict(QStringLiteral("point_odds")).empty());
        connect(odds, &QAbstractButton::clicked, this, [this] {
            odds_shown_ = !odds_shown_;
            Q_EMIT repaint_asked();
        });
        into->addWidget(odds, 0, Qt::AlignLeft);
    } else {
        // Any action other than roll and rank is treated as rarity, here and in the wording of the
        // commit button.
        const Array targets = item.get_array(action == QLatin1String("rank") ? QStringLiteral("rank_targets") : QStringLiteral("rarity_targets"));
        if (targets.isEmpty()) {
            into->addWidget(P::state_line(QStringLiteral("Highest level"), QStringLiteral("This item is already at the highest level.")));
        } else {
            auto* row = new QWidget();
            row->setObjectName(QStringLiteral("PointTargets"));
            auto* tf = new FlowBox(row, 8, 6);
            for (const Var& t : targets) {
                TipButton* b = Kit::button(WorkbenchPoints::target_text(t),
                                           Kit::tip(action == QLatin1String("rank") ? QStringLiteral("Choose rank") : QStringLiteral("Choose rarity"),
                                                    QStringLiteral("the cost or returned materials are quoted before the change is applied.")),
                                           QStringLiteral("toggle"));
                b->setObjectName(QStringLiteral("PointTarget_") + WorkbenchPoints::target_text(t));
                b->setCheckable(true);
                b->setChecked(WorkbenchPoints::same_target(t, points_.target));
                b->setEnabled(!sent_);
                // The target is captured by value: the loop variable refers into a local array
                // that is gone by the time of the click.
                connect(b, &QAbstractButton::clicked, this, [this, t] { choose_target(t); });
                tf->addWidget(b);
            }
            into->addWidget(row);
        }
    }
    TipButton* ask = Kit::button(QStringLiteral("Get quote"), Kit::tip(QStringLiteral("Get quote"), QStringLiteral("asks for the exact materials and Scrip; spends nothing.")),
                                 QStringLiteral("quiet"));
    ask->setObjectName(QStringLiteral("GetQuote"));
    // A roll needs no target, while rank and rarity need one. With the action "rank" and nothing
    // chosen, the target is null and the button stays disabled even at the bench.
    ask->setEnabled(!sent_ && here && (action == QLatin1String("roll") || !points_.target.is_null()));
    connect(ask, &QAbstractButton::clicked, this, [this] { ask_quote(); });
    into->addWidget(ask, 0, Qt::AlignLeft);
    if (!points_.quote.empty()) point_quote(into);
}

void WorkbenchTab::point_quote(QVBoxLayout* into)
{
    // The reference is used only while the card is built. The button's handler does not keep it,
    // so a later change of points_.quote cannot leave it dangling.
    const Dict& q = points_.quote;
    QVBoxLayout* c = P::card(into, QStringLiteral("PointQuote"), QStringLiteral("Quote"));
    c->addWidget(P::plain(WorkbenchPoints::cost_line(q), Pal::BODY_PX, Pal::INK_100, true));
    const QString refund = WorkbenchPoints::refund_line(q);
    if (!refund.isEmpty()) c->addWidget(P::plain(refund, Pal::BODY_PX, Pal::INK_300, true));
    const bool affordable = q.get_bool(QStringLiteral("affordable"));
    if (!affordable) c->addWidget(P::plain(QStringLiteral("Not enough materials or Scrip for this quote."), Pal::BODY_PX, Pal::WARN, true));
    const QString action = points_.action;
    // The preservation fee, its cap and the odds are shown for a roll alone; the other two actions
    // have just the cost and, where there is one, the refund.
    if (action == QLatin1String("roll")) {
        c->addWidget(P::plain(QStringLiteral("Preservation: %1 Scrip · maximum %2 Scrip")
                                  .arg(MarketParts::money(q.get_int(QStringLiteral("preservation_fee"))), MarketParts::money(q.get_int(QStringLiteral("preservation_cap")))),
                              Pal::LABEL_PX, Pal::INK_300, true));
        c->addWidget(P::plain(WorkbenchPoints::odds_line(q), Pal::LABEL_PX, Pal::INK_300, true));
    }
    const QString text = action == QLatin1String("roll")   ? QStringLiteral("Roll candidate")
                         : action == QLatin1String("rank") ? QStringLiteral("Confirm rank change")
                                                           : QStringLiteral("Confirm rarity");
    TipButton* go = Kit::button(text, Kit::tip(text, QStringLiteral("applies the quoted cost or returned materials exactly once.")), QStringLiteral("primary"));
    go->setObjectName(QStringLiteral("PointCommit"));
    go->setProperty("primary", true);
    go->setEnabled(!sent_ && bench() && affordable);
    // The click passes nothing from this card. press_attempt builds its op afresh from points_, so
    // what is sent follows the state at the click.
    connect(go, &QAbstractButton::clicked, this, [this] { press_attempt(); });
    c->addWidget(go, 0, Qt::AlignLeft);
}

void WorkbenchTab::point_compare(QVBoxLayout* into)
{
    QVBoxLayout* c = P::card(into, QStringLiteral("PointCompare"), QStringLiteral("Compare candidate"));
    c->addWidget(P::plain(QStringLiteral("The inputs have been spent. Choose the candidate or keep your existing item."), Pal::BODY_PX, Pal::INK_200, true));
    for (const QString& line : WorkbenchPoints::compare_lines(points_.candidate)) {
        TipLabel* l = P::plain(line, Pal::BODY_PX, Pal::INK_100, true);
        l->setObjectName(QStringLiteral("CompareLine"));
        c->addWidget(l);
    }
    auto* row = new QWidget();
    auto* flow = new FlowBox(row, 10, 6);
    TipButton* keep = Kit::button(QStringLiteral("Keep existing"),
                                  Kit::tip(QStringLiteral("Keep existing"), QStringLiteral("rejects this candidate; the attempt's inputs stay spent.")),
                                  QStringLiteral("quiet"));
    keep->setObjectName(QStringLiteral("KeepExisting"));
    // Rejecting works away from the bench, while accepting below also needs bench(). Either way
    // the buttons lock once an answer is on its way, so it is not given twice.
    keep->setEnabled(!sent_);
    connect(keep, &QAbstractButton::clicked, this, [this] { decide(false); });
    flow->addWidget(keep);
    TipButton* take = Kit::button(QStringLiteral("Accept candidate"),
                                  Kit::tip(QStringLiteral("Accept candidate"), QStringLiteral("replaces the current properties with the displayed candidate.")),
                                  QStringLiteral("primary"));
    take->setObjectName(QStringLiteral("AcceptCandidate"));
    take->setProperty("primary", true);
    take->setEnabled(!sent_ && bench());
    connect(take, &QAbstractButton::clicked, this, [this] { decide(true); });
    flow->addWidget(take);
    c->addWidget(row);
}
