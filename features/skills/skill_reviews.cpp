/*
 * Puts a confirm step between a skill's unlock or prestige button and the request: a press opens a
 * box in the skill's row, and only the box's confirm action leads to the panel's _ask. At most one
 * box is in use; box_, id_ and kind_ describe it, and for an unlock tier_ and price_ keep what was
 * offered. sync compares that with the model and refreshes or closes the box. take_for_reflow and
 * put_back are called as a pair around a rebuild of the rows, with the box parked in held_ between
 * them.
 */
#include "skills/skill_reviews.h"

#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "skills/skills_panel.h"
#include "skills/use_text.h"
#include "skills/wide_page.h"

#include <QApplication>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

SkillReviews::SkillReviews(SkillsPanel& panel) : p_(panel) {}

// Judges the state again at the press, so a button drawn before the last reply cannot open a
// review the model no longer allows.
void SkillReviews::review_unlock(const QString& id)
{
    if (!p_.by_doing()) return;
    if (!UseText::use_state(p_.model(), id, p_.press().waiting()).get_bool("unlock_ok")) return;
    _open_review(id, QStringLiteral("unlock"));
}

void SkillReviews::press_prestige(const QString& id)
{
    if (!p_.by_doing()) return;
    if (!UseText::use_state(p_.model(), id, p_.press().waiting()).get_bool("prestige_ok")) return;
    _open_review(id, QStringLiteral("prestige"));
}

// Each row is a caption and a value. With 900 Scrip and a price of 250 an unlock shows "900 to
// 650"; a prestige from 2 shows "2 to 3", and lifetime XP is xp plus past, so 300 and 1200 make
// 1500.
Array SkillReviews::_review_rows(const QString& id, const QString& kind) const
{
    const SkillModel& m = p_.model();
    if (kind == QLatin1String("unlock")) {
        const qint64 price = m.price(m.next_tier(id));
        return Array{Var(Array{Var("Price"), Var(QStringLiteral("%1 Scrip").arg(SkillModel::grouped(price)))}),
                     Var(Array{Var("Your Scrip"), Var(QStringLiteral("%1 to %2").arg(SkillModel::grouped(m.scrip),
                                                                                      SkillModel::grouped(m.scrip - price)))})};
    }
    const int held = m.held(id);
    const int prestige = m.use_prestige(id);
    const Dict row = m.use_row(id);
    const double life = SkillModel::number(row.value(QStringLiteral("xp"))) + SkillModel::number(row.value(QStringLiteral("past")));
    return Array{Var(Array{Var("Level"), Var(QStringLiteral("%1 to 1").arg(m.use_level(id)))}),
                 Var(Array{Var("Prestige"), Var(QStringLiteral("%1 to %2").arg(prestige).arg(prestige + 1))}),
                 Var(Array{Var("Unlocks"), Var(held >= 2   ? QStringLiteral("Advanced and Expert removed")
                                               : held == 1 ? QStringLiteral("Advanced removed")
                                                           : QStringLiteral("None held"))}),
                 Var(Array{Var("Lifetime XP"), Var(QStringLiteral("%1, kept").arg(SkillModel::_num(life, 2)))})};
}

void SkillReviews::_open_review(const QString& id, const QString& kind)
{
    auto it = p_.rows().find(id);
    // Returns before drop(), so asking for a skill without a usable row leaves the review already
    // open in place.
    if (it == p_.rows().end() || !it->info || !it->info_box) return;
    drop();
    const SkillModel& m = p_.model();
    ReviewBox* box = ReviewBox::make(nullptr);
    box->setObjectName(QStringLiteral("Review_") + kind);
    it->info_box->addWidget(box);
    QPointer<ReviewBox> guard(box);
    // An empty reason closes without a status post. box_ is cleared only while it still names this
    // box, because drop() empties it before closing and it may name a newer box by then.
    QObject::connect(box, &ReviewBox::closed, box, [this, guard](const QString& reason) {
        if (!reason.isEmpty()) p_.status_line()->post(reason, QStringLiteral("info"));
        if (guard && box_ == guard) box_ = nullptr;
        if (guard) guard->deleteLater();
    });
    box_ = box;
    id_ = id;
    kind_ = kind;
    if (kind == QLatin1String("prestige")) {
        box->open(QStringLiteral("Prestige %1?").arg(m.skill_name(id)), _review_rows(id, kind), QStringLiteral("Prestige"),
                  [this, id] { p_._ask(QStringLiteral("prestige"), id); }, QStringLiteral("Keep Level %1").arg(m.use_top()), {},
                  QStringLiteral("danger"));
    } else {
        const int tier = m.next_tier(id);
        tier_ = SkillModel::TIER_KEYS[tier];
        price_ = m.price(tier);
        // The confirm action gets its own copies, so it checks the tier and price this box offered
        // even if the members change later.
        const QString t = tier_;
        const qint64 p = price_;
        box->open(QStringLiteral("Unlock %1 on %2?").arg(SkillModel::TIER_NAMES[tier], m.skill_name(id)),
                  _review_rows(id, kind), QStringLiteral("Unlock for %1").arg(SkillModel::grouped(price_)),
                  [this, id, t, p] { _send_unlock(id, t, p); }, QStringLiteral("Cancel"), {}, QStringLiteral("primary"));
    }
    sync(id);
}

void SkillReviews::drop()
{
    if (!box_) return;
    ReviewBox* box = box_;
    box_ = nullptr;
    box->close();
    box->deleteLater();
}

// Empty means the offer still holds. The tier is compared first, so the price sentence appears
// only when the same tier went, say, from 250 to 300.
QString SkillReviews::_unlock_moved(const QString& id, const QString& tier, qint64 price) const
{
    const SkillModel& m = p_.model();
    const int next = m.next_tier(id);
    if (SkillModel::TIER_KEYS[next] != tier) return QStringLiteral("The tier to unlock changed, so the review closed.");
    if (m.price(next) != price) return QStringLiteral("The price changed, so the review closed.");
    return QString();
}

// _ask carries neither tier nor price, so this is the last comparison with what the box showed
// before the request goes out.
void SkillReviews::_send_unlock(const QString& id, const QString& tier, qint64 price)
{
    const QString why = _unlock_moved(id, tier, price);
    if (!why.isEmpty()) {
        p_.status_line()->post(why, QStringLiteral("info"));
        return;
    }
    p_._ask(QStringLiteral("unlock"), id);
}

void SkillReviews::sync_open()
{
    if (box_) sync(id_);
}

void SkillReviews::sync(const QString& id)
{
    if (!box_ || !box_->is_open() || id != id_) return;
    const SkillModel& m = p_.model();
    const Dict st = UseText::use_state(m, id, p_.press().waiting());
    if (kind_ == QLatin1String("prestige")) {
        // The return after each close is needed, since the closed handler may already have emptied
        // box_.
        if (m.use_level(id) < m.use_top()) {
            box_->close(QStringLiteral("%1 is no longer at Level %2, so the review closed.").arg(m.skill_name(id)).arg(m.use_top()));
            return;
        }
        box_->update_rows(_review_rows(id, kind_));
        box_->set_primary_enabled(st.get_bool("prestige_ok"), QStringLiteral("Waiting for the server."));
        return;
    }
    // Tested before _unlock_moved, because with both tiers held there is no next tier to compare.
    if (m.held(id) >= 2) {
        box_->close(QStringLiteral("Advanced and Expert are unlocked on %1, so the review closed.").arg(m.skill_name(id)));
        return;
    }
    const QString moved = _unlock_moved(id, tier_, price_);
    if (!moved.isEmpty()) {
        box_->close(moved);
        return;
    }
    box_->update_rows(_review_rows(id, kind_));
    box_->set_primary_enabled(st.get_bool("unlock_ok"), UseText::capital(st.get_text("unlock_why")));
}

QString SkillReviews::take_for_reflow()
{
    if (!box_ || !box_->is_open()) return QString();
    QWidget* f = QApplication::focusWidget();
    // Noted before the box is hidden, since hiding it takes the keyboard focus away.
    focus_ = f && box_->isAncestorOf(f) ? f : nullptr;
    // Out of the row before the row goes; it stays open meanwhile.
    held_ = box_;
    // With box_ empty, sync and drop do nothing during the rebuild; detaching the box keeps it
    // from being deleted with its old row.
    box_ = nullptr;
    held_->setParent(nullptr);
    held_->hide();
    if (p_.wide()) {
        // The wide form shows the review in the pick's detail pane.
        const QString fam = p_.model().row(id_).get_text(QStringLiteral("family"));
        if (fam != QLatin1String("hulls")) {
            p_.wide_page().set_pick(fam, id_);
            p_.family_picks().insert(SkillModel::role_of(fam), fam);
        }
    }
    return id_;
}

void SkillReviews::put_back(const QString& id)
{
    if (id.isEmpty() || !held_) return;
    // Set again before the row is looked up, so drop() can close and delete the box if the skill
    // has no row after the rebuild.
    box_ = held_;
    held_ = nullptr;
    auto it = p_.rows().find(id);
    if (it == p_.rows().end() || !it->info_box) {
        drop();
        return;
    }
    it->info_box->addWidget(box_);
    box_->show();
    if (focus_) focus_->setFocus();
    sync(id);
}
