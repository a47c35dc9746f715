// The Industry sheet's review box, held primary buttons, and its buy-all ask.

#include "engine/frame_loop.h"
#include "industry/industry_jobs_tab.h"
#include "industry/industry_panel.h"
#include "industry/workbench_tab.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "market/buy_all_card.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/kit_meter.h"
#include "kit/tip_button.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;

void IndustryPanel::_open_review(const QString& key, const QString& title, const Array& rows, const QString& primary_text,
                                 std::function<void()> on_primary, const QString& cancel_text)
{
    // One box serves every tab, so the earlier review has to end before the new key, title and
    // action go in.
    if (review_->is_open()) {
        // The earlier review is replaced: it sends nothing and posts nothing.
        const QSignalBlocker quiet(review_);
        // With the box's signals blocked, nothing connected to its closing runs, so the held
        // buttons are given back by the direct call below. They are then held afresh for the new
        // review.
        review_->close();
        _release_held();
    }
    // The part of the key before the colon tells _recheck_review what to compare after a new view,
    // and the part after it names the job, blueprint, copy or group.
    review_key_ = key;
    review_scroll_->show();
    review_->open(title, rows, primary_text, std::move(on_primary), cancel_text);
    // This has to follow open(), because _hold_primaries does nothing while the box is closed.
    _hold_primaries();
    // The fit waits a frame and so measures the card with its new rows. The QPointer covers a
    // panel destroyed in between.
    engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
        if (self) self->_fit_review();
    });
}

// Does nothing when no review is open, so callers need not test first. The reason is handed to the
// box.
void IndustryPanel::_close_review(const QString& reason)
{
    if (review_ && review_->is_open()) review_->close(reason);
}

// Gives the review area a height: the card's full height if it fits, else a cap. The cap is half
// the short frame's height (0.6 on a phone), cut further to the room left in the sheet. With a
// frame of 800 the cap starts at 400; in a sheet 700 high whose other rows use 300, with spacing
// 8, the room is 700 - 300 - 16 - 40 = 344, so the cap becomes 344.
void IndustryPanel::_fit_review()
{
    if (!review_->is_open()) return;
    const Kit::Rects rects = Kit::layout();
    double cap = rects[QStringLiteral("frame_short")].height() * (Kit::phone() ? 0.6 : 0.5);
    // Never more than the room the sheet's other rows leave (read from their own heights, not
    // from where the last layout put them), less a strip of body.
    int used = root_->contentsMargins().top() + root_->contentsMargins().bottom();
    for (int i = 0; i < root_->count(); ++i) {
        QWidget* w = root_->itemAt(i)->widget();
        // The body and the review area share whatever is left, so they are not counted as used;
        // hidden rows take no space.
        if (!w || w == body_scroll_ || w == review_scroll_ || w->isHidden()) continue;
        used += std::max(w->height(), w->sizeHint().height()) + root_->spacing();
    }
    const int room = height() - used - 2 * root_->spacing() - 40;
    // A room of zero or less is ignored, and the cap stays at its share of the frame.
    if (room > 0) cap = std::min(cap, double(room));
    // Measured whole, with its rows in the card; taller than its room, the rows scroll inside
    // the card and its title and buttons stay in view.
    review_->set_consequence_scroll(false);
    const int want = review_->minimumSizeHint().height();
    const bool tight = cap > 0 && want > int(cap);
    review_->set_consequence_scroll(tight);
    // A card that fits also gets its maximum lifted, which undoes the cap of an earlier tight fit.
    review_scroll_->setMinimumHeight(tight ? int(cap) : want);
    review_scroll_->setMaximumHeight(tight ? int(cap) : QWIDGETSIZE_MAX);
    if (auto* rows = tight ? review_->findChild<QScrollArea*>(QStringLiteral("Consequences")) : nullptr) {
        // The area lays the card out at its full height for its width: the rows' part is held
        // to what the title and the buttons leave of the room.
        const int least = rows->minimumSizeHint().height();
        // With a cap of 344, a card of 500 and rows of 380, the title and buttons need 120, so the
        // rows may take 224. They never go below their own minimum height.
        const int rest = review_->heightForWidth(review_scroll_->viewport()->width()) - rows->sizeHint().height();
        rows->setMaximumHeight(std::max(least, int(cap) - rest));
    }
    // The layout is applied at once, so the scroll below works from the new sizes.
    layout()->activate();
    review_scroll_->ensureWidgetVisible(review_->primary_button(), 4, 4);
    // Once the new height is laid out, the buttons are brought into view again.
    engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
        if (self && self->review_->is_open()) self->review_scroll_->ensureWidgetVisible(self->review_->primary_button(), 4, 4);
    });
}

// Disables the primary-marked buttons under the body while a review is open, and notes in held_
// how each one was. It may be called again after a paint: buttons already held are skipped and new
// ones are added.
void IndustryPanel::_hold_primaries()
{
    if (!review_->is_open()) return;
    for (TipButton* b : body_->findChildren<TipButton*>()) {
        if (!b->property(PRIMARY).toBool()) continue;
        bool held = false;
        // Holding a button twice would save the disabled state and the hold's tip as its own, and
        // the release would then leave it disabled.
        for (const Held& h : held_)
            if (h.button == b) held = true;
        if (held) continue;
        held_.append(Held{b, !b->isEnabled(), b->toolTip()});
        b->setEnabled(false);
        b->setToolTip(Kit::tip(b->text(), QStringLiteral("a review is open below: confirm or cancel it first.")));
    }
}

// Puts back each button's state and tip as saved. A button that was disabled before the hold stays
// disabled, and one deleted by a repaint since then is skipped.
void IndustryPanel::_release_held()
{
    for (const Held& h : held_) {
        if (!h.button) continue;
        h.button->setEnabled(!h.was_disabled);
        h.button->setToolTip(h.tip);
    }
    held_.clear();
}

// Checks the open review against the current view, by the kind in its key, then refreshes it,
// closes it with a reason or leaves it alone. For "cancel:12" the job looked up is "12". A key of
// no listed kind leaves the review open.
void IndustryPanel::_recheck_review()
{
    if (!review_->is_open()) return;
    const QString key = review_key_;
    if (key == QLatin1String("workbench")) {
        // The Workbench tab judges its own review; an empty answer keeps it open.
        const QString why = workbench_->review_reason();
        if (!why.isEmpty()) _close_review(why);
        return;
    }
    if (key.startsWith(QLatin1String("cancel:"))) {
        const Dict job = IndustryRules::job(view_, key.mid(7));
        if (job.empty()) _close_review(QStringLiteral("The job is no longer running, so the review closed."));
        else review_->update_rows(IndustryRules::cancel_rows(job, view_, material_info_));
        return;
    }
    if (key.startsWith(QLatin1String("start:"))) {
        const engine::Var& pv = view_.value(QStringLiteral("preview"));
        // The review stands only while the preview exists, has the same start key and carries no
        // error.
        if (!pv.is_dict() || IndustryRules::start_key(pv.dict()) != key.mid(6) || !pv.get_text(QStringLiteral("error")).isEmpty())
            _close_review(QStringLiteral("The job preview changed, so the review closed."));
        return;
    }
    if (key.startsWith(QLatin1String("scrap:"))) {
        // The lookup goes by the current pick, and the id is then compared with the key, so
        // picking another blueprint closes the review too.
        const Dict row = IndustryRules::blueprint(blueprint_rows(), pick_.bp);
        if (row.empty() || row.get_text(QStringLiteral("id")) != key.mid(6))
            _close_review(QStringLiteral("That blueprint is gone, so the review closed."));
        return;
    }
    if (key.startsWith(QLatin1String("shop:"))) {
        for (const engine::Var& r : view_.get_array(QStringLiteral("shop")))
            if (r.get_text(QStringLiteral("id")) == key.mid(5)) {
                const qint64 scrip = view_.get_int(QStringLiteral("scrip"));
                review_->update_rows(IndustryShop::buy_rows(r, scrip));
                const QString gate = IndustryShop::buy_gate(r, scrip, view_.get_bool(QStringLiteral("at_haven")));
                // A copy still on sale keeps the review open even when it cannot be bought now:
                // the button goes off with the gate's words as the reason, and comes back on once
                // the gate is empty.
                review_->set_primary_enabled(gate.isEmpty(), gate);
                return;
            }
        _close_review(QStringLiteral("The shop no longer sells that copy, so the review closed."));
        return;
    }
    if (key.startsWith(QLatin1String("sell:"))) {
        const QString group = key.mid(5);
        const engine::Var& entry = view_.get_dict(QStringLiteral("sell_all")).value(group);
        // The entry may be a dict with a stack count or a plain number.
        const qint64 stacks = entry.is_dict() ? entry.get_int(QStringLiteral("stacks")) : entry.to_int();
        if (stacks <= 0) _close_review(QStringLiteral("Nothing in %1 is left to sell, so the review closed.").arg(group));
        return;
    }
}

// ---------------------------------------------------------------- buy-all

bool IndustryPanel::buy_matches(const Dict& reply) const { return buy_.buy_matches(reply); }

// Returns false, with nothing changed here, when the ask does not take the reply. A quote posts
// nothing unless it was refused after the sheet was put aside; a purchase posts its note and asks
// for the view.
bool IndustryPanel::apply_buy_all(const Dict& reply)
{
    // Read before the flag is cleared below, since the refusal's post depends on it.
    const bool left = buy_left_;
    if (!buy_.apply_buy_all(reply)) return false;
    buy_left_ = false;
    const QString refused = reply.get_text(QStringLiteral("refused"));
    if (left && !refused.isEmpty()) post(refused, QStringLiteral("warn"));
    if (!reply.get_bool(QStringLiteral("quote")) && refused.isEmpty()) {
        // A purchase: its note, and the view again so that the bill shows what was bought.
        post(reply.get_text(QStringLiteral("note")));
        _ask();
    }
    return true;
}

void IndustryPanel::refuse_buy_all()
{
    buy_left_ = false;
    buy_.refuse_buy_all();
}

void IndustryPanel::_buy_row(QWidget* parent, const Array& items, const QString& base, QWidget* card_parent, const QString& note)
{
    const QString source = BuyAllCard::source_key(base, items);
    // Done before the early return, so a bill with nothing missing any more still has its earlier
    // ask checked.
    buy_.check_stale(base, source);
    if (items.isEmpty() || !parent) return;
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("BuyAllRow"));
    auto* flow = new FlowBox(row);
    if (!note.isEmpty()) {
        TipLabel* l = Kit::label(note, Pal::LABEL_PX);
        // The note is shown letter for letter, so markup characters in it are not read as rich
        // text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        flow->addWidget(l);
    }
    Kit::_add(parent, row);
    // On a job bill the press first commits a typed runs value; a changed value asks a fresh
    // preview instead of a quote.
    const bool job = base.startsWith(QLatin1String("job:"));
    TipButton* b = BuyAllCard::button(row, items, closed_reason_,
                                      [self = QPointer<IndustryPanel>(this), source, job](const Dict& op) {
                                          if (!self) return;
                                          // True means that the runs changed, so the items
                                          // captured by this button belong to the old bill and
                                          // must not be asked for.
                                          if (job && self->commit_runs && self->commit_runs()) return;
                                          self->buy_.ask(source, op);
                                      },
                                      buy_.asking());
    b->setObjectName(QStringLiteral("BuyAll"));
    if (ReviewBox* card = buy_.add_card(card_parent ? card_parent : parent, source)) card->setObjectName(QStringLiteral("BuyAllCard"));
}
