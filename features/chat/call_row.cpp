/*
 * Turns each snapshot's calls block into a row of clickable lines and sends the player's choices
 * out as signals, changing no call itself. update_from stores the rights and lock that the menu
 * reads when it opens, decides visibility, then rebuilds the lines only when their stamp changes.
 * Text form and widths are settled in _reshape, which runs after a rebuild and after a flat or
 * side change. lines_ and shown_ run in parallel, so index i in one belongs to index i in the
 * other.
 */
#include "chat/call_row.h"

#include "chat/call_words.h"
#include "chat/pilot_safety.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"

#include <QBoxLayout>
#include <QMenu>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

CallRow::CallRow(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("CallRow"));
    box_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(2);
    head_ = new QWidget(this);
    auto* head = new QHBoxLayout(head_);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
    call_ = Kit::button(QStringLiteral("Call"),
                        Kit::tip(QStringLiteral("Call"),
                                 QStringLiteral("calls your fireteam: Target 1 to 3 on your lock, Spool to or Fire here on the "
                                                "next sector you click, or Hold.")),
                        QStringLiteral("quiet"), head_);
    call_->setObjectName(QStringLiteral("CallButton"));
    call_->set_px(Pal::LABEL_PX);
    // Without focus, a click or Tab leaves the keyboard with whatever widget had it.
    call_->setFocusPolicy(Qt::NoFocus);
    follow_ = Kit::button(QStringLiteral("Follow calls"),
                          Kit::tip(QStringLiteral("Follow calls"),
                                   QStringLiteral("your picked wing (or every wing with All) answers Spool to, Target and Hold "
                                                  "calls. Anything you order after overrides it until the next call.")),
                          QStringLiteral("toggle"), head_);
    follow_->setObjectName(QStringLiteral("FollowCalls"));
    follow_->set_px(Pal::LABEL_PX);
    follow_->setFocusPolicy(Qt::NoFocus);
    head->addWidget(call_);
    head->addWidget(follow_);
    head->addStretch(1);
    box_->addWidget(head_);
    list_ = new QWidget(this);
    list_box_ = new QBoxLayout(QBoxLayout::TopToBottom, list_);
    list_box_->setContentsMargins(0, 0, 0, 0);
    list_box_->setSpacing(2);
    box_->addWidget(list_);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("CallMenu"));
    menu_->setToolTipsVisible(true);
    connect(call_, &QAbstractButton::clicked, this, [this] { _open_menu(); });
    // toggled also fires when code sets the button, so update_from blocks signals while it copies
    // the snapshot's state in.
    connect(follow_, &QAbstractButton::toggled, this, [this](bool on) { Q_EMIT op_asked(Dict{{"op", "follow_calls"}, {"on", on}}); });
    // Stays hidden until update_from gets a calls block that isn't empty.
    hide();
}

void CallRow::gate_menu()
{
    // Clearing deletes the menu's own actions and their connections, so reopening never stacks
    // duplicates.
    menu_->clear();
    for (const CallWords::Item& item : CallWords::menu(rights_, lock_)) {
        QAction* a = menu_->addAction(item.text);
        a->setObjectName(QStringLiteral("Call_%1").arg(item.id));
        a->setEnabled(item.enabled);
        a->setToolTip(item.tip);
        // The lambda outlives the loop's item, so it keeps its own copy of the id.
        const QString id = item.id;
        connect(a, &QAction::triggered, this, [this, id] {
            if (id.startsWith(QLatin1String("target"))) {
                // mid(6) skips the six letters of "target": "target2" gives slot 2.
                Q_EMIT op_asked(Dict{{"op", "call"}, {"kind", "target"}, {"slot", id.mid(6).toInt()}, {"target", lock_}});
            } else if (id == QLatin1String("hold")) {
                Q_EMIT op_asked(Dict{{"op", "call"}, {"kind", "hold"}});
            } else {
                // Other ids need a place on the map first, so they arm a click instead of sending
                // an op.
                Q_EMIT arm_asked(id);
            }
        });
    }
}

void CallRow::_open_menu()
{
    gate_menu();
    PilotSafety::pop_menu(menu_, QPointF(call_->mapToGlobal(QPoint(0, call_->height()))));
}

void CallRow::update_from(const Var& calls, const Var& my_rights, const QString& my_lock)
{
    rights_ = my_rights.is_dict() ? my_rights.dict() : Dict();
    lock_ = my_lock;
    const Dict block = calls.is_dict() ? calls.dict() : Dict();
    has_calls_ = !block.empty();
    // An empty block hides the row and drops the stamp, so the next block that isn't empty
    // rebuilds even if its rows are the same as before. A held row with calls is hidden too but
    // carries on below, so its lines are current when set_held(false) shows it.
    if (block.empty() || held_) {
        if (block.empty()) stamp_.clear();
        if (isVisibleTo(parentWidget())) hide();
        if (block.empty()) return;
    }
    if (follow_->isChecked() != block.get_bool(QStringLiteral("follow"))) {
        // Blocked so that taking over the snapshot's follow state doesn't send it back as a
        // follow_calls op.
        const bool was = follow_->blockSignals(true);
        follow_->setChecked(block.get_bool(QStringLiteral("follow")));
        follow_->blockSignals(was);
    }
    // Must come before the stamp, which records flat_: a switch between phone and column forces a
    // rebuild even with unchanged rows.
    set_flat(Kit::phone());
    const Array rows = block.get_array(QStringLiteral("rows"));
    const QString stamp = engine::json::write_text(Var(rows)) + (flat_ ? QStringLiteral("|flat") : QStringLiteral("|column"));
    if (!held_ && !isVisibleTo(parentWidget())) show();
    if (stamp == stamp_) return;
    stamp_ = stamp;
    for (TipButton* b : std::as_const(lines_)) {
        list_box_->removeWidget(b);
        // deleteLater waits for the event loop, so the old line is hidden now to keep it from
        // showing beside its replacement.
        b->hide();
        b->deleteLater();
    }
    lines_.clear();
    shown_ = CallWords::shown(rows);
    for (const Var& v : std::as_const(shown_)) {
        const Dict& call = v.dict();
        TipButton* b = Kit::button(CallWords::full(call), CallWords::tip(call), QStringLiteral("quiet"), list_);
        b->setObjectName(QStringLiteral("CallLine"));
        b->setFocusPolicy(Qt::NoFocus);
        b->set_px(Pal::LABEL_PX);
        b->text_left = true;
        b->elide = true;
        const QColor tone = CallWords::snared(call) ? QColor(Pal::WARN) : Pal::relation(QStringLiteral("fireteam"));
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed"}) b->set_text_colour(QString::fromLatin1(state), tone);
        // Taken by value, so a later click doesn't depend on shown_, which the next rebuild
        // replaces.
        const QPoint cell = CallWords::cell(call);
        connect(b, &QAbstractButton::clicked, this, [this, cell] { Q_EMIT centre_asked(cell); });
        list_box_->addWidget(b);
        lines_ << b;
    }
    ++builds_;
    _reshape();
}

void CallRow::set_flat(bool on)
{
    // The direction is checked as well as the flag, so the early return needs a layout that
    // already matches.
    if (on == flat_ && box_->direction() == (on ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)) return;
    flat_ = on;
    if (Pal::new_look()) {
        if (on) {
            auto box = Kit::hud_box();
            box->margins(12, 2);
            set_box(box);
        } else {
            set_box(nullptr);
        }
        sync_margins();
    }
    _arrange();
    _reshape();
}

void CallRow::_arrange()
{
    box_->setDirection(flat_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    box_->setSpacing(flat_ ? 6 : 2);
    list_box_->setDirection(flat_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    list_box_->setSpacing(flat_ ? 6 : 2);
}

void CallRow::set_held(bool on)
{
    if (on == held_) return;
    held_ = on;
    // isVisibleTo asks whether the row itself is hidden, so the answer holds even while its parent
    // isn't on screen.
    if (on && isVisibleTo(parentWidget())) hide();
    else if (!on && has_calls_ && !isVisibleTo(parentWidget())) show();
}

void CallRow::set_side(bool on)
{
    // In a column this changes no text, since the compact form needs both flat_ and side_.
    if (on == side_) return;
    side_ = on;
    _reshape();
}

void CallRow::_reshape()
{
    for (int i = 0; i < lines_.size() && i < shown_.size(); ++i) {
        TipButton* b = lines_.at(i);
        const Dict& call = shown_.at(i).dict();
        const bool compact = flat_ && side_;
        const QString text = compact ? CallWords::compact(call) : CallWords::full(call);
        if (b->text() != text) b->setText(text);
        // Text and elide must be set before _hold_whole, which reads elide to choose the rule and
        // sizeHint for the width.
        b->elide = !compact;
        _hold_whole(b);
        b->setSizePolicy(flat_ ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
        // In a flat row equal stretch shares the spare width among the lines; in a column each
        // keeps its own size.
        list_box_->setStretchFactor(b, flat_ ? 1 : 0);
        b->updateGeometry();
    }
    // The list's own size is cached in the row's layout: drop it, so the row's least width
    // holds the new texts before the HUD reads it.
    list_->updateGeometry();
    adjustSize();
}

void CallRow::_hold_whole(TipButton* line)
{
    // A compact text shows whole: the line may not shrink below it (nor below a tap).
    const int want = line->elide ? 0 : line->sizeHint().width();
    const QVariant held = line->property("whole_width");
    // The last width is kept on the button, so repeated calls do nothing until the text or its
    // size changes. A new line has no such property and is set the first time.
    if (held.isValid() && held.toInt() == want) return;
    line->setProperty("whole_width", want);
    Kit::tap_min(line, QSize(want, 0));
}

void CallRow::hold_lines()
{
    for (TipButton* b : std::as_const(lines_)) _hold_whole(b);
}

// Works out the width without switching the lines to compact: it starts from the present minimum
// and adds what each line falls short. With a hint of 140 and a text of 120, inner is 20; a
// compact text of 60.4 then wants ceil(82.4) = 83, and a line whose least is 44 adds 39. A line
// already wide enough adds 0.
int CallRow::side_minimum_width() const
{
    int w = minimumSizeHint().width();
    for (int i = 0; i < lines_.size() && i < shown_.size(); ++i) {
        TipButton* b = lines_.at(i);
        const QFontMetricsF fm(b->draw_font());
        // The inner margins are the look's, as the button's own size takes them.
        const double inner = b->sizeHint().width() - fm.horizontalAdvance(b->text());
        const int want = int(std::ceil(fm.horizontalAdvance(CallWords::compact(shown_.at(i).dict())) + inner + 2));
        // The line's minimum as its layout takes it: a set minimum (a tap's) before the hint.
        const int least = b->minimumWidth() > 0 ? b->minimumWidth() : b->minimumSizeHint().width();
        w += std::max(0, want - least);
    }
    return w;
}
