/*
 * Shows one review box either at the end of the sheet's body or, for some reviews on a phone, in a
 * pane that replaces the scrolling body. make must run first; until set_pane has supplied a pane
 * and scroll area, the box stays in the body. open seats and fills the box, refresh moves it if
 * the layout has changed and rechecks its contents, and the box's closed signal puts it back,
 * drops the callbacks and posts the reason.
 */
#include "charter/charter_review_mount.h"

#include "charter/charter_rules.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/review_box.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

void CharterReviewMount::make(QWidget* body, std::function<void(const QString&)> post)
{
    body_ = body;
    post_ = std::move(post);
    box_ = ReviewBox::make();
    body->layout()->addWidget(box_);
    box_->hide();
    QObject::connect(box_, &ReviewBox::closed, box_, [this](const QString& reason) {
        // Closed by the sheet hiding (perhaps as its window is torn down): reseat once the tree
        // has settled, and not at all when the box went with it.
        if (box_->window()->isVisible()) seat(false);
        else
            engine::defer([this, box = QPointer<ReviewBox>(box_)] {
                if (box) seat(false);
            });
        kind_.clear();
        rows_ = {};
        check_ = {};
        shown_ = {};
        if (!reason.isEmpty() && post_) post_(reason);
    });
}

void CharterReviewMount::set_pane(QLayout* pane, QScrollArea* body_scroll, std::function<QString()> tab,
                                  std::function<bool()> shows)
{
    pane_ = pane;
    body_scroll_ = body_scroll;
    tab_ = std::move(tab);
    shows_ = std::move(shows);
}

bool CharterReviewMount::takes_pane(const QString& kind) { return kind == QLatin1String("deconstruct") && Kit::phone(); }

void CharterReviewMount::seat(bool over_pane)
{
    if (!box_ || !body_) return;
    if (over_pane && (!pane_ || !body_scroll_)) over_pane = false;
    if (over_pane == over_pane_) return;
    if (over_pane) {
        // Tab and scroll position are noted before the body is hidden, for the way back.
        return_scroll_ = body_scroll_->verticalScrollBar()->value();
        return_tab_ = tab_ ? tab_() : QString();
        body_->layout()->removeWidget(box_);
        pane_->addWidget(box_);
        body_scroll_->hide();
        over_pane_ = true;
        box_->set_consequence_scroll(true);
        return;
    }
    over_pane_ = false;
    if (pane_) pane_->removeWidget(box_);
    body_->layout()->addWidget(box_);
    if (body_scroll_) body_scroll_->show();
    box_->set_consequence_scroll(false);
    const QString tab = return_tab_;
    const int at = return_scroll_;
    // The restore waits a frame so the body can show first. It takes copies, because another move
    // to the pane would overwrite the members.
    engine::FrameLoop::instance().next_frame([this, guard = QPointer<ReviewBox>(box_), tab, at] {
        if (guard) restore_scroll(tab, at);
    });
}

void CharterReviewMount::restore_scroll(const QString& tab, int at)
{
    if (over_pane_ || !body_scroll_ || !body_ || !body_->isAncestorOf(box_)) return;
    // The position belongs to the tab it was read on, so it is dropped if another tab shows now.
    if ((shows_ && !shows_()) || (tab_ && tab_() != tab)) return;
    // The body shows again: lay it out first, so that its height allows the old place.
    QCoreApplication::sendPostedEvents();
    if (QLayout* l = body_->layout()) l->activate();
    // A scroll bar clamps its value to its range: with a range still ending at 400, a saved 900
    // would land at 400. The body is therefore grown to its size hint first.
    body_->resize(body_->width(), std::max(body_->height(), body_->sizeHint().height()));
    body_scroll_->verticalScrollBar()->setValue(at);
}

bool CharterReviewMount::is_open() const { return box_ && box_->is_open(); }

void CharterReviewMount::open(const QString& kind, const QString& title, Rows rows, const QString& primary_text,
                              std::function<void()> act, const QString& cancel_text, Check check)
{
    if (!box_) return;
    // Closing comes before the new state is set, because the closed handler clears rows_, check_
    // and shown_.
    close();
    shown_ = rows ? rows() : engine::Array();
    redraws_ = 0;
    seat(takes_pane(kind));
    stack_inline();
    box_->open(title, shown_, primary_text, std::move(act), cancel_text, {},
               DANGER_REVIEWS.contains(kind) ? QStringLiteral("danger") : QStringLiteral("primary"));
    kind_ = kind;
    rows_ = std::move(rows);
    check_ = std::move(check);
    if (!over_pane_) Kit::show_whole(box_);
}

void CharterReviewMount::refresh(bool member)
{
    if (!is_open()) return;
    seat(takes_pane(kind_));
    recheck(member);
}

// Membership is tested first, then check_, then the rows, so a review that no longer holds closes
// with its reason instead of being redrawn.
void CharterReviewMount::recheck(bool member)
{
    if (!is_open()) return;
    if (!member) {
        close(LEFT_CHARTER);
        return;
    }
    if (check_) {
        const QString why = check_();
        if (!why.isEmpty()) {
            close(why);
            return;
        }
    }
    if (rows_) {
        const engine::Array now = rows_();
        // Unchanged rows are left alone, so a refresh without news doesn't redraw the box.
        if (!(now == shown_)) {
            shown_ = now;
            ++redraws_;
            box_->update_rows(now);
        }
    }
}

void CharterReviewMount::close(const QString& reason)
{
    if (box_ && box_->is_open()) box_->close(reason);
    kind_.clear();
}

void CharterReviewMount::stack_inline()
{
    if (!box_ || !body_ || over_pane_) return;
    auto* lay = qobject_cast<QVBoxLayout*>(body_->layout());
    if (!lay) return;
    const int at = lay->indexOf(box_);
    // Widgets added to the body later would push the box up, so it is moved back to the end unless
    // it is already last.
    if (at >= 0 && at == lay->count() - 1) return;
    lay->removeWidget(box_);
    lay->addWidget(box_);
}

QString CharterReviewMount::before_after(qint64 figure, qint64 change)
{
    // A negative figure gives a dash. Otherwise 500 with a change of -200 shows 500, the arrow and
    // 300, each through money.
    if (figure < 0) return QStringLiteral("-");
    return CharterRules::money(figure) + CharterRules::ARROW + CharterRules::money(figure + change);
}
