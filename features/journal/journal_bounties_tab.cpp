/*
 * Builds the bounty form and the list of open bounties from the panel's snapshot, and takes a new
 * bounty from the fields through a review to the server. The Place button runs review_bounty,
 * which opens the ReviewBox, and confirming there runs send_bounty. The box, the reviewed name and
 * amount, the drafts and the field pointers live on the panel, so they outlast the widgets that
 * paint builds; this tab holds pointers to the current form and button. sync_review and sync_place
 * bring the box and the button in line with the snapshot and the box's open state, so they run
 * after either has changed.
 */
#include "journal/journal_bounties_tab.h"

#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "journal/journal_wait.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Var pair(const QString& a, const QString& b) { return Var(Array{Var(a), Var(b)}); }

}  // namespace

// The balance row shows the Scrip before and after: 500 held and a bounty of 200 read "500 to
// 300". It is left out when the snapshot has no scrip entry. The remainder is not held at zero, so
// an amount above the balance gives a negative figure here, while sync_review turns the confirm
// button off.
Array JournalBountiesTab::bounty_rows(const Dict& snap, const QString& who, qint64 amount)
{
    Array rows;
    rows.append(pair(QStringLiteral("Bounty on %1").arg(who), QStringLiteral("%1 Scrip").arg(JournalText::grouped(amount))));
    if (snap.contains(QStringLiteral("scrip"))) {
        const qint64 held = snap.get_int(QStringLiteral("scrip"));
        rows.append(pair(QStringLiteral("Your Scrip"),
                         QStringLiteral("%1 to %2").arg(JournalText::grouped(held), JournalText::grouped(held - amount))));
    }
    rows.append(Var(QStringLiteral("Spent now. Whoever destroys one of their hulls is paid from the pool, up to what that pilot lost.")));
    rows.append(Var(QStringLiteral("Their charter mates cannot claim it.")));
    return rows;
}

void JournalBountiesTab::sync_review(JournalPanel& p)
{
    ReviewBox* r = p.review_;
    if (!r || !r->is_open()) return;
    // The amount is parsed again from the text kept on the panel. Text that is no whole number
    // counts as 0 and so lands in the first refusal below.
    const qint64 amount = JournalText::whole(p.review_amount).value_or(0);
    r->update_rows(bounty_rows(p.snap(), p.review_name, amount));
    const Dict& snap = p.snap();
    if (amount <= 0) {
        // With 300 held, an amount of 500 is refused as short by 200, and exactly 300 passes.
        // Without a scrip entry there is nothing to compare with, so the button is enabled.
        r->set_primary_enabled(false, QStringLiteral("A bounty must be more than 0 Scrip."));
    } else if (snap.contains(QStringLiteral("scrip")) && amount > snap.get_int(QStringLiteral("scrip"))) {
        r->set_primary_enabled(false, QStringLiteral("Short by %1 Scrip.").arg(JournalText::grouped(amount - snap.get_int(QStringLiteral("scrip")))));
    } else {
        r->set_primary_enabled(true);
    }
}

void JournalBountiesTab::sync_place(JournalPanel& p)
{
    // Null before the first paint and after leave(), and the box's closed handler can still call
    // this then.
    if (!place_) return;
    const bool open = p.review_ && p.review_->is_open();
    place_->setEnabled(!open);
    place_->setToolTip(Kit::tip(QStringLiteral("Place bounty"),
                                open ? QStringLiteral("the review below is open; confirm or cancel it there.")
                                     : QStringLiteral("opens a review of the Scrip it spends now. Whoever destroys one of their hulls is paid "
                                                      "from the pool, up to what that pilot lost. Their charter mates cannot claim it.")));
}

void JournalBountiesTab::send_bounty(JournalPanel& p, const QString& who, qint64 amount)
{
    p.ask(Dict{{"op", "bounty_place"}, {"name", who}, {"amount", amount}});
    const Dict& snap = p.snap();
    // -1 tells the wait that the balance is unknown, apart from a real balance of 0. The pool and
    // the balance are taken from the snapshot as it stands at sending.
    const qint64 scrip = snap.value(QStringLiteral("scrip")).is_number() ? snap.get_int(QStringLiteral("scrip")) : -1;
    p.await_result(QStringLiteral("Placing a bounty of %1 Scrip on %2.").arg(JournalText::grouped(amount), who),
                   JournalWait::bounty(who, amount, JournalWait::pool_of(snap, who), scrip));
}

void JournalBountiesTab::review_bounty(JournalPanel& p)
{
    if (!p.bounty_name_field || !p.bounty_amount_field) return;
    const QString who = p.bounty_name_field->text().trimmed();
    const QString amount_text = p.bounty_amount_field->text().trimmed();
    // A number past 64 bits is no whole number.
    const std::optional<qint64> amount = JournalText::whole(amount_text);
    // An empty name or an unreadable amount opens nothing and says nothing. The size of the amount
    // is judged later, by sync_review in the open box.
    if (who.isEmpty() || !amount) return;
    // The box is made when the panel holds none and is reused after that, so the closed handler is
    // connected once for each box and does not pile up with every review.
    if (!p.review_) {
        p.review_ = ReviewBox::make(nullptr);
        p.review_->setObjectName(QStringLiteral("BountyReview"));
        QObject::connect(p.review_, &ReviewBox::closed, &p, [this, &p](const QString& reason) {
            sync_place(p);
            if (!reason.isEmpty() && p.status_line()) p.status_line()->post(reason, QStringLiteral("info"));
        });
    }
    // Puts the box directly beneath the form. Once it sits in the body it keeps its place, and
    // later reviews skip this step.
    if (p.review_->parentWidget() != p.body() && form_) {
        p.body_box()->insertWidget(p.body_box()->indexOf(form_) + 1, p.review_);
    }
    // Stored before the syncs below, because sync_review takes its name and amount from the panel,
    // and paint writes them back into the fields after a repaint.
    p.review_name = who;
    p.review_amount = amount_text;
    const qint64 value = *amount;
    // The callback holds its own copies of the name and the amount, so confirming sends the values
    // that were reviewed, not whatever the fields hold by then.
    p.review_->open(QStringLiteral("Place a bounty on %1?").arg(who), bounty_rows(p.snap(), who, value), QStringLiteral("Place bounty"),
                    [this, &p, who, value] { send_bounty(p, who, value); });
    p.review_->show();
    // Both syncs look at is_open(), so they have to follow open().
    sync_review(p);
    sync_place(p);
}

void JournalBountiesTab::paint(JournalPanel& p)
{
    const Var& v = p.snap().value(QStringLiteral("bounties"));
    const Dict view = v.is_dict() ? v.dict() : Dict();
    const qint64 on_me = view.get_int(QStringLiteral("on_me"));
    if (on_me > 0) {
        QVBoxLayout* card = Codex::card(p.body(), QPointF(14, 12), 4, Pal::FLARE);
        card->parentWidget()->setObjectName(QStringLiteral("OnMe"));
        card->addWidget(Kit::caps(QStringLiteral("! Bounty on you"), nullptr, Pal::FLARE));
        QWidget* reading = Kit::reading(JournalText::grouped(on_me), QStringLiteral("Scrip"), true);
        if (auto* value = reading->findChild<QLabel*>(QStringLiteral("Value"))) {
            QPalette pal = value->palette();
            pal.setColor(QPalette::WindowText, Kit::ink(Pal::FLARE));
            value->setPalette(pal);
        }
        card->addWidget(reading);
    }
    const qint64 least = view.get_int(QStringLiteral("min"));
    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("BountyForm"));
    form_ = form;
    auto* h = KitBoxes::row(form, 8, QMargins());
    // Every paint makes new fields, so they start from the panel's drafts; otherwise a repaint
    // would empty the form.
    auto* name = new QLineEdit(p.drafts().bounty_name);
    name->setObjectName(QStringLiteral("BountyName"));
    name->setPlaceholderText(QStringLiteral("Pilot name"));
    name->setToolTip(Kit::tip(QStringLiteral("Pilot name"), QStringLiteral("the pilot whose head you are putting Scrip on.")));
    h->addWidget(name, 1);
    auto* amount = new QLineEdit(p.drafts().bounty_amount);
    amount->setObjectName(QStringLiteral("BountyAmount"));
    amount->setPlaceholderText(QStringLiteral("Scrip, at least %1").arg(least));
    amount->setToolTip(Kit::tip(QStringLiteral("Scrip"), QStringLiteral("the pool added to this pilot's bounty; at least %1.").arg(least)));
    JournalPanel::numeral_when_typed(amount);
    h->addWidget(amount);
    TipButton* place = Kit::button(QStringLiteral("Place bounty"), QString(), QStringLiteral("primary"));
    place->setObjectName(QStringLiteral("PlaceBounty"));
    place_ = place;
    QObject::connect(place, &QAbstractButton::clicked, place, [this, &p] { review_bounty(p); });
    h->addWidget(place);
    p.body_box()->addWidget(form);
    p.bounty_name_field = name;
    p.bounty_amount_field = amount;

    // An open review goes back under the new form, and its values replace the drafts so that
    // fields and box agree. This must stay ahead of the textChanged connections below: setText
    // after them would run the handler and close the review on each repaint.
    if (p.review_ && p.review_->is_open()) {
        p.body_box()->addWidget(p.review_);
        p.review_->show();
        name->setText(p.review_name);
        amount->setText(p.review_amount);
        sync_review(p);
    }
    // The button is new, so its enabled state and tip have to be set again, whether or not a
    // review is open.
    sync_place(p);
    // Editing either field closes an open review, so the box does not stay up beside fields that
    // say something else.
    auto changed = [&p] {
        if (p.review_ && p.review_->is_open()) p.review_->close(QStringLiteral("The bounty changed, so the review closed."));
    };
    QObject::connect(name, &QLineEdit::textChanged, name, changed);
    QObject::connect(amount, &QLineEdit::textChanged, amount, changed);

    Codex::rule(p.body());
    const Array top = view.get_array(QStringLiteral("top"));
    Codex::head(QStringLiteral("Largest bounties"), p.body(), top.isEmpty() ? QString() : QStringLiteral("%1 open").arg(top.size()));
    if (top.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No bounties are open."));
        return;
    }
    QWidget* list = Codex::rows(p.body());
    for (qsizetype i = 0; i < top.size(); ++i) {
        const Var& r = top.at(i);
        QWidget* row = Codex::row(list);
        row->setObjectName(QStringLiteral("BountyRow"));
        // The rank is the position in the reply, counted from 1; nothing is sorted here.
        Codex::stamp(row, QStringLiteral("#%1").arg(i + 1), 30);
        ElideLabel* who = JournalPanel::clipped(Kit::label(r.get_text(QStringLiteral("name"))));
        who->setObjectName(QStringLiteral("Name"));
        who->setToolTip(r.get_text(QStringLiteral("name")));
        static_cast<QHBoxLayout*>(row->layout())->addWidget(who, 1, Qt::AlignVCenter);
        Codex::figure(row, JournalText::grouped(r.get_int(QStringLiteral("pool"))));
        static_cast<QHBoxLayout*>(row->layout())->addWidget(Kit::caps(QStringLiteral("Scrip")), 0, Qt::AlignVCenter);
    }
}
