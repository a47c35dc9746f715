/*
 * Shows one goal item on a HUD chip that has two child faces, a one-line row and a tracker panel.
 * set_board gets the item from GoalModel and show_item writes it into the labels; fit then picks
 * the face, hides what has no room and sets the geometry, so it has to run after the texts change.
 * Labels let the mouse through to the chip itself, while the tracker's two buttons handle their
 * own clicks. A change of goal or step starts a short flash that tick counts down.
 */
#include "skills/goal_chip.h"

#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_model.h"
#include "workspace/workspace_sheet_stage.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// Writes a label's text only when it changed; true when it did.
bool put_text(QLabel* label, const QString& text)
{
    // The comparison avoids needless layout work, and the result lets show_item count real writes.
    if (label->text() == text) return false;
    label->setText(text);
    return true;
}

bool put_text(QAbstractButton* button, const QString& text)
{
    if (button->text() == text) return false;
    button->setText(text);
    return true;
}

bool put_tip(QWidget* w, const QString& tip)
{
    if (w->toolTip() == tip) return false;
    w->setToolTip(tip);
    return true;
}

void put_shown(QWidget* w, bool on)
{
    // isHidden() reads the widget's own flag, so a child of a hidden panel still compares
    // correctly; isVisible() would report false for it whatever its own setting.
    if (w->isHidden() == on) w->setVisible(on);
}

// A label the chip's press goes through.
template <class L>
L* passive(L* label)
{
    // Without this the label would receive the press in place of the chip. Plain text keeps markup
    // in server strings from being rendered.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void tone(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

}  // namespace

GoalChip::GoalChip(QWidget* parent) : HudGoalChip(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The parts must exist before the first show_item, which writes to the labels without null
    // checks.
    _build();
    // An empty board's pick, without a flash.
    show_item(GoalModel::with_marks(GoalModel::pick({}), {}));
}

GoalChip::~GoalChip()
{
    // The tick callback and the stage both refer to this chip, so they go first, while its members
    // are still alive.
    QObject::disconnect(tick_link_);
    stage_.reset();
}

void GoalChip::_build()
{
    // The three looks are built once; paintEvent only chooses between them. They differ in the
    // edge colour alone.
    rest_box_ = Kit::hud_box();
    auto hover = Kit::hud_box();
    hover->set_edge(Kit::ink(Pal::INK_300));
    hover_box_ = hover;
    auto flash = Kit::hud_box();
    flash->set_edge(Kit::ink(Pal::PEARL));
    flash_box_ = flash;

    // The one-line chip.
    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("GoalRow"));
    // The attribute covers the row's children as well, so a press anywhere on the line lands on
    // the chip.
    row_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ROW_GAP);
    text_ = passive(new ElideLabel());
    text_->setObjectName(QStringLiteral("GoalText"));
    text_->setProperty("may_elide", true);
    text_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    tone(text_, Pal::INK_100);
    // The stretch makes the text take the spare width and give way first, while the count and
    // marks keep their own size.
    line->addWidget(text_, 1);
    count_ = passive(Kit::label(QString(), Pal::BODY_PX));
    count_->setObjectName(QStringLiteral("GoalCount"));
    tone(count_, GoalChip::goal_tone());
    line->addWidget(count_);
    marks_ = passive(Kit::label(QString(), Pal::LABEL_PX));
    marks_->setObjectName(QStringLiteral("GoalMarks"));
    tone(marks_, Pal::INK_500);
    line->addWidget(marks_);

    // The tracker panel.
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("GoalTracker"));
    auto* col = new QVBoxLayout(panel_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* head = new QWidget();
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* head_row = new QHBoxLayout(head);
    head_row->setContentsMargins(0, 0, 0, 0);
    head_row->setSpacing(8);
    head_ = passive(new ElideLabel());
    head_->setObjectName(QStringLiteral("TrackerHead"));
    head_->setProperty("may_elide", true);
    head_->setFont(Kit::sized(Kit::section_font(), Kit::text_px(Pal::LABEL_PX)));
    tone(head_, Pal::INK_300);
    head_row->addWidget(head_, 1);
    section_count_ = passive(Kit::label(QString(), Pal::LABEL_PX));
    section_count_->setObjectName(QStringLiteral("TrackerCount"));
    tone(section_count_, GoalChip::goal_tone());
    head_row->addWidget(section_count_);
    col->addWidget(head);
    step_ = passive(new ElideLabel());
    step_->setObjectName(QStringLiteral("TrackerStep"));
    step_->setProperty("may_elide", true);
    step_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    tone(step_, Pal::INK_100);
    col->addWidget(step_);
    hint_ = passive(Kit::label(QString(), Pal::LABEL_PX));
    hint_->setObjectName(QStringLiteral("TrackerHint"));
    hint_->setWordWrap(true);
    tone(hint_, Pal::INK_500);
    // Stays hidden until _fit_panel finds room for it, which it looks for on a phone only.
    hint_->hide();
    col->addWidget(hint_);
    footer_ = new QWidget();
    footer_->setObjectName(QStringLiteral("TrackerFoot"));
    auto* foot = new QHBoxLayout(footer_);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    // The range 0 to 1 is a placeholder; _fill_tracker sets the real numbers for each item.
    meter_ = Kit::bar(0, 1, GoalChip::goal_tone(), nullptr, QStringLiteral("Steps done"));
    meter_->setObjectName(QStringLiteral("TrackerMeter"));
    meter_->setAttribute(Qt::WA_TransparentForMouseEvents);
    foot->addWidget(meter_, 1);
    locate_ = Kit::button(QStringLiteral("Locate"), Kit::tip(QStringLiteral("Locate"), QStringLiteral("marks this step's place on the map.")));
    locate_->setObjectName(QStringLiteral("Locate"));
    locate_->setFocusPolicy(Qt::NoFocus);
    // Reads item_ at click time, so the button follows the step shown now. A step without a place,
    // or an unset callback, makes the click do nothing.
    QObject::connect(locate_, &QAbstractButton::clicked, this, [this] {
        const Dict goal = GoalModel::step_goal(item_.get_dict(QStringLiteral("step")));
        if (!goal.empty() && locate_asked) locate_asked(goal);
    });
    foot->addWidget(locate_);
    quests_ = Kit::button(QStringLiteral("Quests"),
                          Kit::tip(QStringLiteral("Quests"), QStringLiteral("opens the tutorial quest line at this section.")));
    quests_->setObjectName(QStringLiteral("TrackerQuests"));
    quests_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(quests_, &QAbstractButton::clicked, this, [this] {
        const QString tab = item_.get_text(QStringLiteral("tab"));
        if (opened) opened(item_.get_text(QStringLiteral("id")), tab.isEmpty() ? QStringLiteral("tutorial") : tab);
    });
    // _fit_panel shows this on a phone, where pressing the chip folds the tracker and so cannot
    // open Quests.
    quests_->hide();
    foot->addWidget(quests_);
    col->addWidget(footer_);
    panel_->hide();
}

QColor GoalChip::goal_tone() { return Pal::SEA; }

WorkspaceEditable* GoalChip::editable()
{
    // Made on first request and kept, so later calls return the same object. The chip owns it and
    // callers only borrow the pointer.
    if (!stage_) stage_ = std::make_unique<WorkspaceSheetStage>(this);
    return stage_.get();
}

bool GoalChip::is_qline() const { return item_.get_text(QStringLiteral("kind")) == u"qline"; }

// Off the phone a quest-line item uses the panel whatever expanded_ says; on a phone it must be
// unfolded first.
bool GoalChip::panel_mode() const { return is_qline() && (!phone_ || expanded_); }

Dict GoalChip::pick(const Dict& board, const Dict& qline) const { return GoalModel::pick(board, qline); }

void GoalChip::set_board(const Dict& board, const Dict& qline)
{
    // Marks are added before the comparison, so a new pin or a moved waypoint alone also refreshes
    // the chip. An equal item ends here with no write and no flash.
    const Dict next = GoalModel::with_marks(GoalModel::pick(board, qline), board);
    if (next != item_) show_item(next);
}

// ---------------------------------------------------------------- showing an item

void GoalChip::show_item(const Dict& next)
{
    // 1. A new goal, or the same goal at a new step.
    const QString was_id = item_.get_text(QStringLiteral("id"));
    // An empty item_ means the first show, made by the constructor; it counts neither as a new
    // goal nor as a moved step, so nothing flashes.
    const bool changed = !item_.empty() && was_id != next.get_text(QStringLiteral("id"));
    const bool step_moved = !changed && !item_.empty() &&
                            item_.get_dict(QStringLiteral("step")).get_text(QStringLiteral("id")) !=
                                next.get_dict(QStringLiteral("step")).get_text(QStringLiteral("id"));
    // A different goal folds the phone tracker again; a new step of the same goal leaves it open.
    if (changed) expanded_ = false;
    // The old item is needed by the comparisons above, the new one by is_qline and _fill_tracker
    // below, so the swap belongs exactly here.
    item_ = next;
    // 2. The line, the count and the marks.
    const QString text = item_.get_text(QStringLiteral("text"));
    // The fallback item's text stands alone, without the "Next: " prefix.
    const bool haven = item_.get_text(QStringLiteral("id")) == u"haven";
    int writes = 0;
    writes += put_text(text_, haven ? text : QStringLiteral("Next: ") + text);
    const QString count = item_.get_text(QStringLiteral("count"));
    writes += put_text(count_, count.isEmpty() ? QString() : QStringLiteral("· ") + count);
    const QString marks = GoalModel::marks_text(item_);
    writes += put_text(marks_, marks.isEmpty() ? QString() : QStringLiteral("· ") + marks);
    // 3. The tooltip.
    const QString label = item_.get_text(QStringLiteral("label"));
    writes += put_tip(this, Kit::tip(label.isEmpty() ? QStringLiteral("Next goal") : label, GoalModel::tip_effect(item_)));
    // 4. The tracker.
    if (is_qline()) _fill_tracker();
    // The extra one counts the call itself, so writes_ grows even when every text was already
    // right.
    writes_ += writes + 1;
    // 5. The flash.
    if ((changed || step_moved) && !Kit::_still_ui()) _flash();
    update();
}

void GoalChip::_fill_tracker()
{
    const QString label = item_.get_text(QStringLiteral("label"));
    const bool suggested = item_.get_bool(QStringLiteral("suggested"));
    // The item stays the same section either way; the prefix only tells that the section is
    // proposed and not yet tracked.
    put_text(head_, suggested ? QStringLiteral("Suggested: ") + label : label);
    QString cat = item_.get_text(QStringLiteral("cat_title"));
    if (cat.isEmpty()) cat = QStringLiteral("Tutorial");
    put_tip(head_, Kit::tip(label, QStringLiteral("%1, a section of the tutorial quest line%2.")
                                       .arg(cat, suggested ? QStringLiteral("; Track it in Quests") : QString())));
    put_text(section_count_, item_.get_text(QStringLiteral("count")));
    const QString text = item_.get_text(QStringLiteral("text"));
    const QString steps = item_.get_text(QStringLiteral("step_count"));
    // A step of several units gets its own progress at the end, as in "Next: Scan · 2 of 5";
    // step_count is empty for a single unit and the suffix is dropped.
    put_text(step_, QStringLiteral("Next: ") + text + (steps.isEmpty() ? QString() : QStringLiteral(" · ") + steps));
    put_tip(step_, Kit::tip(text.isEmpty() ? QStringLiteral("Step") : text, item_.get_text(QStringLiteral("why"))));
    put_text(hint_, item_.get_text(QStringLiteral("why")));
    const qint64 done = GoalModel::whole_of(item_, QStringLiteral("done"));
    // At least 1, so the meter never gets an empty range, even for an item handed straight to
    // show_item.
    const qint64 total = std::max<qint64>(1, GoalModel::whole_of(item_, QStringLiteral("total"), 1));
    Kit::set_bar(meter_, double(done), double(total));
    // The number drawn on the meter is a child label found by name; if there is none, only the bar
    // moves.
    if (auto* number = meter_->findChild<QLabel*>(QStringLiteral("Number"))) put_text(number, GoalModel::count_text(done, total));
    // Locate appears only when the step names a cell or an area, the same test its click handler
    // makes.
    const bool markable = !GoalModel::step_goal(item_.get_dict(QStringLiteral("step"))).empty();
    const bool set = item_.get_bool(QStringLiteral("waypoint"));
    put_text(locate_, set ? QStringLiteral("Waypoint set") : QStringLiteral("Locate"));
    put_tip(locate_, set ? Kit::tip(QStringLiteral("Waypoint set"),
                                    QStringLiteral("this step's place is marked on the map; press to mark it again."))
                         : Kit::tip(QStringLiteral("Locate"), QStringLiteral("marks this step's place on the map.")));
    put_shown(locate_, markable);
}

// ---------------------------------------------------------------- the flash

void GoalChip::_flash()
{
    // A second change during a flash starts the full time again and does not add to it.
    flash_ = FLASH_S;
    engine::follow_ticks(tick_link_, true, this, [this](double delta) { tick(delta); });
}

void GoalChip::tick(double delta)
{
    if (flash_ <= 0.0) return;
    // Turning on the still interface mid-flash ends it at the next tick. Otherwise 0.6 with frames
    // of 0.25 goes to 0.35, 0.10 and then 0, held there by the max.
    flash_ = Kit::_still_ui() ? 0.0 : std::max(0.0, flash_ - delta);
    if (flash_ <= 0.0) {
        // The flash edge does not fade, so one repaint at the end is enough, and the chip then
        // stops listening to frames.
        engine::follow_ticks(tick_link_, false, this, {});
        update();
    }
}

// ---------------------------------------------------------------- size

double GoalChip::natural_w() const
{
    // Depends on which labels are hidden, so _fit_row settles that first. Text of 100.3 becomes
    // 103, a count 40 wide adds 46 with its gap, and the padding adds 20, which makes 169.
    const QFontMetricsF fm(text_->font());
    double w = std::ceil(fm.horizontalAdvance(text_->text())) + 2.0;
    for (const TipLabel* l : {count_, marks_})
        if (!l->isHidden()) w += ROW_GAP + l->sizeHint().width();
    return w + 2.0 * PAD;
}

QSizeF GoalChip::_fit_row(double max_w)
{
    // On a phone the count, then the marks, show only while each still fits beside the text.
    const double text_w = std::ceil(QFontMetricsF(text_->font()).horizontalAdvance(text_->text())) + 2.0;
    // With max_w 200 and text_w 120 there are 60 left: a count needing 46 fits and leaves 14, so
    // marks needing 50 are hidden.
    double room = max_w - text_w - 2.0 * PAD;
    for (TipLabel* l : {count_, marks_}) {
        // An empty label is hidden too, or natural_w would count its gap. Off the phone any
        // non-empty label shows and the text elides instead.
        bool on = !l->text().isEmpty();
        if (on && phone_) {
            const double need = ROW_GAP + l->sizeHint().width();
            on = need <= room;
            if (on) room -= need;
        }
        put_shown(l, on);
    }
    const double h = phone_ ? PHONE_H : H;
    // The inner max keeps the upper bound from falling below 44, which std::clamp requires. A
    // max_w of 30 therefore still gives 44.
    const double w = std::clamp(natural_w(), 44.0, std::max(44.0, max_w));
    return {std::floor(w), h};
}

QSizeF GoalChip::_fit_panel(double max_w, double max_h)
{
    const double w = std::max(44.0, phone_ ? max_w : std::min(PANEL_W, max_w));
    const double inner = w - 2.0 * PAD;
    // Must come before the sum below, which skips hidden buttons.
    put_shown(quests_, phone_);
    if (phone_) {
        // The meter takes what the count, the buttons and their gaps leave it.
        double rest = 0.0;
        for (QWidget* b : {static_cast<QWidget*>(locate_), static_cast<QWidget*>(quests_)})
            if (!b->isHidden()) rest += 8 + b->sizeHint().width();
        // With inner 200 and buttons 70 and 60 wide, rest is 146 and the meter may take 54; in
        // wider panels it stops at 80. The 8 matches the footer's spacing.
        const int room = int(std::floor(inner - rest));
        meter_->setMaximumWidth(std::max(meter_->minimumSizeHint().width(), std::min(80, room)));
    } else {
        // Lifts the cap a phone layout may have left behind.
        meter_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Hidden before measuring, so that h is the height without the hint and the hint's share can
    // be added afterwards.
    hint_->hide();
    // The width is fixed first because the hint's wrapped height depends on it. If the footer
    // needs more than inner, the panel grows and the returned width can exceed max_w.
    panel_->setFixedWidth(int(std::max(inner, double(footer_->minimumSizeHint().width()))));
    const double width = std::max(w, panel_->width() + 2.0 * PAD);
    double h = panel_->layout()->minimumSize().height() + 2.0 * PAD_Y;
    // On a phone the hint shows below with as many lines as the room allows.
    if (phone_ && !hint_->text().isEmpty() && std::isfinite(max_h)) {
        const QFontMetricsF fm(hint_->font());
        const double spacing = 4.0;
        const double room = max_h - h - spacing;
        const double whole = hint_->heightForWidth(panel_->width());
        double shown_h = 0.0;
        if (whole <= room) shown_h = whole;
        else {
            const double step = std::max(1.0, std::ceil(fm.height()) + fm.leading());
            // Whole lines only, so no line is cut through. With a step of 16 and no leading, a
            // room of 50 gives 3 lines, 48 high; a room of 17 gives none and the hint stays
            // hidden.
            const int lines = int(std::floor((room + fm.leading() - 2.0) / step));
            if (lines >= 1) shown_h = lines * step;
        }
        if (shown_h > 0.0) {
            hint_->setMaximumHeight(int(std::ceil(shown_h)));
            hint_->show();
            h += spacing + shown_h;
        }
    } else if (phone_ && !hint_->text().isEmpty()) {
        // No finite height limit: the whole hint shows, and a cap from an earlier fit is removed.
        hint_->setMaximumHeight(QWIDGETSIZE_MAX);
        hint_->show();
        h += 4.0 + hint_->heightForWidth(panel_->width());
    }
    return {std::floor(width), std::ceil(h)};
}

QSizeF GoalChip::fit(double max_w, bool phone, double max_h)
{
    // Stored before anything else, as panel_mode and both fit helpers read it.
    phone_ = phone;
    if (!is_qline()) expanded_ = false;
    const bool panel = panel_mode();
    put_shown(row_, !panel);
    put_shown(panel_, panel);
    QSizeF size = panel ? _fit_panel(max_w, max_h) : _fit_row(max_w);
    // Raises the result to a size a finger can hit, even where the limits passed in were smaller.
    if (phone) size = size.expandedTo(QSizeF(Kit::TAP_PX, Kit::TAP_PX));
    const QSize s(int(size.width()), int(size.height()));
    if (panel) {
        const QRect at(int(PAD), int(PAD_Y), s.width() - int(2 * PAD), s.height() - int(2 * PAD_Y));
        if (panel_->geometry() != at) {
            // The fixed size comes first: _fit_panel pinned the width, and setGeometry would be
            // held to the old limits.
            panel_->setFixedSize(at.size());
            panel_->setGeometry(at);
        }
    } else {
        const QRect at(int(PAD), 0, s.width() - int(2 * PAD), s.height());
        if (row_->geometry() != at) row_->setGeometry(at);
    }
    if (this->size() != s) resize(s);
    return QSizeF(s);
}

double GoalChip::below_docked_banner(double top, const QRectF& banner, bool phone)
{
    if (!phone || banner.isEmpty()) return top;
    // With top 50, a banner ending at 70 moves the chip to 76, while one ending at 20 leaves it at
    // 50.
    return std::max(top, banner.bottom() + 6.0);
}

// ---------------------------------------------------------------- press and look

void GoalChip::_press()
{
    // On a phone the press only flips the flag and reports it; the new size comes with the next
    // fit.
    if (phone_ && is_qline()) {
        expanded_ = !expanded_;
        if (expand_changed) expand_changed();
        return;
    }
    QString id = item_.get_text(QStringLiteral("id"));
    QString tab = item_.get_text(QStringLiteral("tab"));
    // An item without an id or a tab still opens somewhere, on the Haven board.
    if (id.isEmpty()) id = QStringLiteral("haven");
    if (tab.isEmpty()) tab = QStringLiteral("haven");
    if (opened) opened(id, tab);
}

void GoalChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return HudGoalChip::mousePressEvent(event);
    down_ = true;
    update();
    event->accept();
}

void GoalChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !down_) return HudGoalChip::mouseReleaseEvent(event);
    down_ = false;
    update();
    event->accept();
    // Releasing outside the chip cancels the press. The callback runs last, after the chip's own
    // state is settled.
    if (rect().contains(event->position().toPoint())) _press();
}

void GoalChip::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    HudGoalChip::enterEvent(event);
}

void GoalChip::leaveEvent(QEvent* event)
{
    hover_ = false;
    // Forgetting the press here means that a release arriving after the pointer has left does not
    // open anything.
    down_ = false;
    update();
    HudGoalChip::leaveEvent(event);
}

void GoalChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The flash wins over hover, and a disabled chip keeps the resting look under the pointer.
    const BoxRef& box = lit() ? flash_box_ : (hover_ || down_) && isEnabled() ? hover_box_ : rest_box_;
    box->draw(p, QRectF(rect()));
}
