// SkillsPanel: fitting the frame to its room (phone, desktop sheet, paired pane), the queue tab,
// the tab choice, the list build, the live refresh with the meters, the Reset button and the
// warning.
#include "skills/skills_panel.h"

#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "skills/queue_column.h"
#include "skills/rank_rows.h"
#include "skills/skill_looks.h"
#include "skills/skill_reviews.h"
#include "skills/use_rows.h"
#include "skills/wide_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using engine::Dict;
using engine::Var;

// ---------------------------------------------------------------- layout state

bool SkillsPanel::wide() const
{
    // This tells what the width now calls for, while wide_set_ holds what the last list build
    // applied. A by-doing sheet in the new look passes at 900 px and fails at 899.
    return Pal::new_look() && by_doing() && !Kit::phone() && panel_width() >= WIDE_MIN_W;
}

// A positive width from the workspace wins over the widget's own. Zero or less means none was
// given.
double SkillsPanel::panel_width() const { return workspace_width_ > 0.0 ? workspace_width_ : double(width()); }

// A width of 849 gives two columns and 850 gives three, but a phone layout stays at two.
int SkillsPanel::grid_columns() const { return phone_layout() || panel_width() < GRID_WIDE_W ? 2 : 3; }

bool SkillsPanel::families_as_chips() const { return phone_layout() || compact_side(); }

// ---------------------------------------------------------------- fitting

void SkillsPanel::_fit_layout()
{
    // The order matters here: the phone frame and the compact flag are settled first, then the
    // list is rebuilt from them, then the queue tab and the visible parts follow.
    if (released_) return;
    // Both scroll positions are read before anything moves, because a rebuild empties the list and
    // loses them.
    const int list_at = list_scroll_ ? list_scroll_->verticalScrollBar()->value() : 0;
    const int queue_at = queue_scroll_ ? queue_scroll_->verticalScrollBar()->value() : 0;
    const bool was_tab = queue_tab_;
    const bool phone = Kit::phone();
    // phone_set_ starts at -1, which equals neither 0 nor 1, so the first fit runs _set_phone in
    // either case.
    const bool phone_moved = phone_set_ != int(phone);
    if (phone_moved) _set_phone(phone);
    if (phone) _seat_phone_tabs();
    // Only a width set by the workspace can make the sheet compact; a sheet standing alone keeps
    // the normal side layout however narrow it is.
    const bool compact = Pal::new_look() && !phone && workspace_width_ > 0.0 && workspace_width_ < SIDE_COMPACT_W;
    // A hull grid on show takes the columns of the new width too.
    const int cols = rank_rows_->grid_columns();
    // Each test compares the wanted state with the one last applied. A hull grid built with three
    // columns at 860 px is rebuilt when the width drops to 840, as grid_columns() then gives two.
    const bool reflow = phone_moved || wide() != wide_set_ || compact != side_set_ || (cols > 0 && cols != grid_columns());
    if (reflow) {
        // Set before the reflow, because families_as_chips() reads it while the list and the body
        // are put together.
        side_set_ = compact;
        head_box_->setSpacing(compact ? 6 : 10);
        week_note_->setWordWrap(compact);
        week_note_->setSizePolicy(compact ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
        _reflow_list();
    }
    const double pw = panel_width();
    // A paired pane gives up its queue column sooner: at 630 px it gets the Queue tab, while a
    // sheet on its own keeps the column. A width of zero is not yet a real one and asks for no
    // tab.
    const double least = workspace_width_ > 0.0 ? PAIRED_QUEUE_MIN_W : SIDE_MIN_W;
    _set_queue_tab(phone || (pw > 0.0 && pw < least));
    // Rows that survived without a rebuild still need the current height, 44 px on a phone and 36
    // elsewhere. Wide rows and rows with a detail part keep their own.
    if (!wide_set_)
        for (const SkillRowParts& p : rows_)
            if (p.line && !p.wide_row && !p.detail) p.line->setMinimumHeight(row_height());
    // Called here as well because _set_queue_tab returns early when the tab stays as it was.
    _show_body();
    if (reflow || queue_tab_ != was_tab) {
        // A scroll bar clamps its value to its present range, and the new range is known only
        // after the rebuilt content is laid out, so the positions go back in a deferred call. The
        // guard covers a panel deleted before then.
        engine::defer([guard = QPointer<SkillsPanel>(this), list_at, queue_at] {
            if (!guard) return;
            if (guard->list_scroll_) guard->list_scroll_->verticalScrollBar()->setValue(list_at);
            if (guard->queue_scroll_) guard->queue_scroll_->verticalScrollBar()->setValue(queue_at);
        });
    }
}

void SkillsPanel::_set_phone(bool on)
{
    // Stored first, since phone_layout() reads it for the parts placed further down.
    phone_set_ = on ? 1 : 0;
    root_->setSpacing(on ? PHONE_GAP : GAP);
    if (on) {
        root_->removeWidget(tabs_);
        head_box_->insertWidget(1, tabs_, 1);
        head_box_->setStretchFactor(title_, 0);
    } else {
        // The tabs may be in either layout at this point, because _seat_phone_tabs moves them to a
        // row of their own when the title lacks room. Removing a widget from a layout that doesn't
        // hold it does nothing.
        head_box_->removeWidget(tabs_);
        root_->removeWidget(tabs_);
        root_->insertWidget(root_->indexOf(meters_) + 1, tabs_);
        head_box_->setStretchFactor(title_, 1);
        // Setting an invalid QVariant removes the dynamic property, so the mark of the phone
        // seating doesn't stay on in the desktop frame.
        tabs_->setProperty("kit_head_apart", QVariant());
    }
    tabs_->show();
    for (QWidget* b : {static_cast<QWidget*>(tiers_), static_cast<QWidget*>(reset_), static_cast<QWidget*>(help_),
                       static_cast<QWidget*>(clear_)})
        SkillLooks::tap(b, on);
    close_->setFixedSize(on ? QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)) : QSize(34, 34));
    queue_->place_head();
    Kit::_queue_tab_fit(tabs_);
}

// On a phone the tabs ride in the head while the title keeps its whole width there; else they
// stand in their own row under the head.
void SkillsPanel::_seat_phone_tabs()
{
    // A head without a width has not been laid out, so there is no room to measure yet.
    if (head_->width() <= 0) return;
    const bool joined = head_box_->indexOf(tabs_) >= 0;
    // Two spare pixels are asked for: a title 80 px wide needs 82 px of room before the tabs may
    // share the head.
    const bool join = Kit::head_title_width(title_) + 2 <= Kit::head_title_room(title_, head_, tabs_);
    // Nothing is moved when the seating is already right, which keeps repeated fits from
    // disturbing the layout.
    if (join == joined) return;
    tabs_->setProperty("kit_head_apart", !join);
    if (join) {
        root_->removeWidget(tabs_);
        head_box_->insertWidget(1, tabs_, 1);
        head_box_->setStretchFactor(title_, 0);
    } else {
        head_box_->removeWidget(tabs_);
        // Directly under the head, unlike the desktop frame, where the tabs follow the meters.
        root_->insertWidget(root_->indexOf(head_) + 1, tabs_);
        head_box_->setStretchFactor(title_, 1);
    }
    tabs_->show();
    Kit::_queue_tab_fit(tabs_);
}

void SkillsPanel::_set_queue_tab(bool on)
{
    // There is no rank queue by doing, so the tab is refused and the remembered choice is dropped
    // with it.
    if (by_doing()) {
        on = false;
        queue_selected_ = false;
    }
    if (on == queue_tab_) return;
    // While this is set _pick_tab ignores index changes. That keeps queue_selected_ alive when the
    // tab goes, so a sheet that turns narrow again comes back to the queue.
    refitting_queue_tab_ = true;
    if (on) {
        const int i = tabs_->addTab(QStringLiteral("Queue"));
        tabs_->setTabToolTip(i, Kit::tip(QStringLiteral("Queue"), QStringLiteral("the ranks queued to train, in order.")));
        queue_tab_ = true;
        if (queue_selected_) tabs_->setCurrentIndex(i);
    } else {
        // The Queue tab sits at index 3, behind the role tabs. The current role is selected before
        // the removal, so the tab strip doesn't choose a neighbour itself.
        if (tabs_->currentIndex() >= 3) tabs_->setCurrentIndex(role_);
        tabs_->removeTab(3);
        queue_tab_ = false;
    }
    refitting_queue_tab_ = false;
    Kit::_queue_tab_fit(tabs_);
    _show_body();
}

void SkillsPanel::_pick_tab(int index)
{
    // Changes made by _set_queue_tab and pick_family are skipped, as those methods update the
    // state themselves. A negative index means no tab is current.
    if (refitting_queue_tab_ || index < 0) return;
    if (queue_tab_ && index >= 3) {
        queue_selected_ = true;
    } else {
        queue_selected_ = false;
        // Coming back from the queue to the same role needs no rebuild; the list was hidden, not
        // emptied.
        if (index < SkillModel::roles().size() && index != role_) {
            role_ = index;
            _build_list();
        }
    }
    _show_body();
}

void SkillsPanel::show_tab(const QString& tab)
{
    // Fitting first makes sure the Queue tab exists if the width calls for it.
    _fit_layout();
    if (tab == QLatin1String("queue")) {
        // Without the tab there is nothing to select: the queue then stands in its own column, or
        // there is none by doing. An unknown key also leaves the sheet as it is.
        if (queue_tab_) tabs_->setCurrentIndex(3);
        return;
    }
    for (int i = 0; i < SkillModel::roles().size(); ++i) {
        if (SkillModel::roles()[i].key != tab) continue;
        queue_selected_ = false;
        // Setting the index that is already current reports no change, so the pick is run by hand.
        if (tabs_->currentIndex() == i) _pick_tab(i);
        else tabs_->setCurrentIndex(i);
        return;
    }
}

void SkillsPanel::_show_body()
{
    // The list gives way only to a current Queue tab. The family column goes with it, and also
    // hides when the families are shown as chips, except on the wide page.
    const bool list_on = !queue_current();
    SkillLooks::put_shown(list_scroll_, list_on);
    SkillLooks::put_shown(fam_col_, list_on && (wide_set_ || !families_as_chips()));
    SkillLooks::put_shown(queue_col_, !by_doing() && (!queue_tab_ || queue_current()));
    if (queue_tab_) {
        // setFixedWidth pinned both limits while the queue was a side column, so both are loosened
        // before it can fill the sheet.
        queue_col_->setMinimumWidth(0);
        queue_col_->setMaximumWidth(QWIDGETSIZE_MAX);
        split_box_->setStretchFactor(queue_col_, 1);
    } else {
        queue_col_->setFixedWidth(QUEUE_W);
        split_box_->setStretchFactor(queue_col_, 0);
    }
}

void SkillsPanel::_apply_wide()
{
    // Taken over only as part of a list build, so the frame and the rows in it agree on one layout
    // until the next build.
    wide_set_ = wide();
    SkillLooks::put_shown(tabs_, !wide_set_);
    fam_col_->setFixedWidth(wide_set_ ? NAV_W : FAM_W);
    split_box_->setSpacing(wide_set_ ? 0 : 14);
}

void SkillsPanel::_reflow_list()
{
    // _fill_list drops the reviews, so what is open is taken out before the rebuild and put back
    // once the new rows stand.
    const QString keep = reviews_->take_for_reflow();
    _build_list();
    reviews_->put_back(keep);
    _show_body();
}

// ---------------------------------------------------------------- tabs, families and picks

QString SkillsPanel::current_family() const
{
    // The role's remembered pick counts only while that family has rows; otherwise the role's
    // first family with rows is used. An empty string means the role has none, or is out of range.
    if (role_ < 0 || role_ >= SkillModel::roles().size()) return QString();
    const QString picked = fam_pick_.value(role_);
    if (!picked.isEmpty() && !model_.family_rows(picked).isEmpty()) return picked;
    for (const QString& fam : SkillModel::roles()[role_].families)
        if (!model_.family_rows(fam).isEmpty()) return fam;
    return QString();
}

void SkillsPanel::pick_family(const QString& fam)
{
    const int r = SkillModel::role_of(fam);
    // The family may belong to another role, which then becomes current. The guard stops the tab
    // change from building a list through _pick_tab, before the new pick is stored; the one build
    // follows below.
    if (r >= 0 && r != role_) {
        queue_selected_ = false;
        role_ = r;
        refitting_queue_tab_ = true;
        tabs_->setCurrentIndex(r);
        refitting_queue_tab_ = false;
    }
    fam_pick_.insert(role_, fam);
    _build_list();
    _show_body();
}

void SkillsPanel::pick_hull(const QString& id)
{
    hull_pick_ = id;
    // The faction comes from the picked hull's own row, so the two picks agree when the grid is
    // rebuilt.
    hull_faction_ = model_.row(id).get_dict(QStringLiteral("scope")).get_text(QStringLiteral("faction"));
    _build_list();
}

// ---------------------------------------------------------------- the list

void SkillsPanel::_build_list()
{
    // Nothing is built before the frame exists or after the sheet was released.
    if (!built_ || released_) return;
    _fill_list();
    // The rows stand at the top of the list.
    list_box_->addStretch(1);
}

void SkillsPanel::_fill_list()
{
    // Reviews, widgets and the row map go together, as the map holds pointers into the widgets
    // being emptied.
    reviews_->drop();
    _empty(list_box_);
    rows_.clear();
    _apply_wide();
    if (!model_.has_rows()) {
        rank_rows_->clear_families();
        wide_->show_nav(false);
        _state_line(model_.block_seen ? QStringLiteral("Loading the skill sheet…")
                                      : QStringLiteral("The skill sheet is not on in this build."));
        return;
    }
    rank_rows_->build_families();
    const QString fam = current_family();
    const QList<Dict> rows = model_.family_rows(fam);
    if (rows.isEmpty()) {
        _state_line(QStringLiteral("No skills in this role yet."));
        return;
    }
    // Tested ahead of the hulls, so the hull grid is used only off the wide page.
    if (wide_set_) {
        wide_->build(fam, rows);
        return;
    }
    if (fam == QLatin1String("hulls")) {
        rank_rows_->build_hull_grid(rows);
        return;
    }
    for (const Dict& r : rows) _make_row(r);
}

void SkillsPanel::_make_row(const Dict& row)
{
    if (by_doing()) {
        if (wide_set_) wide_->make_row(row);
        else use_rows_->make(row);
    } else {
        rank_rows_->make(row);
    }
}

void SkillsPanel::_update_row(const QString& id, double xp)
{
    // Counts calls, not changes. The XP matters to rank rows alone; use rows are refreshed by id.
    ++row_updates_;
    if (by_doing()) use_rows_->update(id);
    else rank_rows_->update(id, xp);
}

void SkillsPanel::_build_queue()
{
    if (!released_) queue_->build();
}

// ---------------------------------------------------------------- the live refresh

void SkillsPanel::_refresh_live()
{
    if (released_) return;
    const bool bd = by_doing();
    SkillLooks::put_shown(meters_, !((phone_layout() && bd) || wide_set_));
    SkillLooks::put_shown(status_, bd);
    for (QWidget* w : {static_cast<QWidget*>(week_caption_), week_bar_, static_cast<QWidget*>(week_note_)})
        SkillLooks::put_shown(w, !bd);
    // By doing, the use rows take over the rest of the refresh, so everything below is for the
    // rank system.
    if (bd) {
        use_rows_->refresh_use();
        return;
    }
    if (title_->property("title_text").toString() != QLatin1String("Skills")) {
        title_->setProperty("title_text", QStringLiteral("Skills"));
        SkillLooks::put_text(title_, QStringLiteral("SKILLS"));
        SkillLooks::put_tip(title_, QString());
    }
    const double pool = SkillModel::pool_now(model_.block);
    _refresh_meters(pool);
    // Bounded before the cast, because converting a double outside the integer's range is
    // undefined. A pool that isn't finite counts as 0.
    const qint64 whole_pool = std::isfinite(pool) ? qint64(std::clamp(std::floor(pool), -9.0e15, 9.0e15)) : 0;
    const QPair<int, qint64> at{model_.rev, whole_pool};
    // The pool can move by fractions, so rows are rewritten only for a new revision or a new whole
    // XP: 120.2 to 120.9 changes nothing, 121.0 does.
    if (at != rows_at_) {
        rows_at_ = at;
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) _update_row(it.key(), pool);
        _sync_reset();
    }
    _show_warn();
}

bool SkillsPanel::_rows_due()
{
    // The pool slot is held at 0 here, so the revision alone decides.
    const QPair<int, qint64> at{model_.rev, 0};
    if (at == rows_at_) return false;
    rows_at_ = at;
    return true;
}

void SkillsPanel::_refresh_meters(double pool)
{
    const Dict& b = model_.block;
    SkillLooks::put_text(spend_, QStringLiteral("XP to spend: %1").arg(SkillModel::grouped_whole(pool)));
    QString effect;
    if (!model_.queue.isEmpty() && model_.has_view()) {
        const QString head = model_.queue.first();
        // The queue's head trains the rank after the one held: at rank 2, the cost and name shown
        // are those of rank 3.
        const int next = model_.rank(head) + 1;
        const double left = Kit::left_of(b.value(QStringLiteral("queue_at")));
        effect = QStringLiteral("%1 XP of %2 for %3 %4%5.")
                     .arg(SkillModel::grouped_whole(pool), SkillModel::grouped(model_.cost(next)), model_.skill_name(head),
                          model_.rank_text(next),
                          left > 0.0 ? QStringLiteral("; trains in about %1 on trickle alone").arg(SkillModel::_span(left))
                                     : QString());
    } else {
        effect = QStringLiteral("%1 XP, with no limit; Buy trains a rank now, Queue trains it when you hold its cost.")
                     .arg(SkillModel::grouped_whole(pool));
    }
    SkillLooks::put_tip(spend_, Kit::tip(QStringLiteral("XP to spend"), effect));

    const double count = SkillModel::week_now(b);
    const double mark = SkillModel::number(b.value(QStringLiteral("week_cap")));
    SkillLooks::put_text(week_note_, SkillModel::week_line(b));
    QString tier = b.get_text(QStringLiteral("tier"), QStringLiteral("free"));
    // The default above covers a missing key; a tier that is present but empty needs this second
    // step.
    if (tier.isEmpty()) tier = QStringLiteral("free");
    tier = tier.left(1).toUpper() + tier.mid(1);
    const Var& share = b.value(QStringLiteral("over_share"));
    // The share is a fraction, so 0.25 is multiplied up to 25 percent.
    const QString at = share.is_number() ? QStringLiteral(" at %1%").arg(SkillModel::_num(100.0 * SkillModel::number(share), 1))
                                         : QStringLiteral(" at a share");
    const QString tip = Kit::tip(QStringLiteral("This week"),
                                 QStringLiteral("%1 of %2 XP at the full rate on the %3 tier; %4 in %5.")
                                     .arg(SkillModel::grouped_whole(count), SkillModel::grouped_whole(mark), tier,
                                          QStringLiteral("past it, trickle and play XP come in%1 until the reset").arg(at),
                                          SkillModel::_span(Kit::left_of(b.value(QStringLiteral("week_at"))))));
    // The bar stops at the mark while its number shows the true count: 1500 against a mark of 1000
    // fills to 1000 and reads 1500. A mark below 1 is raised to 1, so the bar has a range.
    const double fill = std::min(count, mark);
    const double most = std::max(mark, 1.0);
    const QString number = SkillModel::grouped_whole(count);
    auto* num = week_bar_->findChild<QLabel*>(QStringLiteral("Number"));
    // The stamp joins whatever the bar and its tips show, so they are touched only when some part
    // of it differs.
    const QString stamp = QStringLiteral("%1|%2|%3").arg(fill).arg(most).arg(number) + tip;
    if (stamp != last_week_tip_) {
        last_week_tip_ = stamp;
        Kit::set_bar(week_bar_, fill, most);
        SkillLooks::put_text(num, number);
        week_bar_->setToolTip(tip);
        if (QWidget* meter = week_bar_->findChild<QWidget*>(QStringLiteral("Meter"))) meter->setToolTip(tip);
        week_note_->setToolTip(tip);
    }
}

void SkillsPanel::_sync_reset()
{
    if (by_doing()) {
        SkillLooks::put_shown(reset_, false);
        return;
    }
    SkillLooks::put_shown(reset_, true);
    const QString why = press_.reset_why();
    QString text = QStringLiteral("Reset");
    QString tip;
    if (!why.isEmpty()) {
        // A reason against the reset also cancels a half-given confirmation, so once the reason is
        // gone the first press asks again.
        press_.disarm();
        tip = Kit::tip(QStringLiteral("Reset"), why);
    } else if (press_.armed()) {
        text = QStringLiteral("Confirm");
        tip = Kit::tip(QStringLiteral("Confirm reset"),
                       QStringLiteral("press again to reset every rank now; this spends the one free reset."));
    } else {
        tip = Kit::tip(QStringLiteral("Reset"), QStringLiteral("the one free reset: every rank's XP back in the pool and the "
                                                               "queue cleared; unlocks stay. Asks to confirm."));
    }
    if (reset_->text() != text) reset_->setText(text);
    if (reset_->isEnabled() != why.isEmpty()) reset_->setEnabled(why.isEmpty());
    SkillLooks::put_tip(reset_, tip);
}

void SkillsPanel::_show_warn()
{
    const QString w = press_.warning;
    if (!by_doing()) {
        SkillLooks::put_text(warn_, w);
        // The label may cut the warning short, so the tip carries the whole text.
        SkillLooks::put_tip(warn_, w);
        SkillLooks::put_shown(warn_, !w.isEmpty());
        return;
    }
    SkillLooks::put_shown(warn_, false);
    // Without a warning the status line keeps whatever was posted last.
    if (w.isEmpty()) return;
    // The leading mark is dropped for the status line: "! Low" becomes "Low". It is posted only
    // when the text or kind differs, so the repeated live refresh doesn't post it again.
    const QString text = w.startsWith(QLatin1String("! ")) ? w.mid(2) : w;
    if (status_->text() != text || status_->kind() != QLatin1String("warn")) status_->post(text, QStringLiteral("warn"));
}
