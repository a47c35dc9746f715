/*
 * Shows the upcoming events as a list of buttons, with a caption for the chosen one and a button
 * that asks for its cause. present opens the panel and sync replaces the events while it is open;
 * both go through _take, which matches the buttons to the event ids and then calls paint_now. A
 * timer runs paint_now again while the panel is shown, so countdowns, enabled states and the
 * selection follow the time. A cause request is noted on press and sent on click only if it still
 * holds.
 */
#include "workspace/workspace_timeline_details.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "workspace/workspace_popup_parts.h"
#include "workspace/workspace_timeline_model.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

WorkspaceTimelineDetails::WorkspaceTimelineDetails(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("TimelineDetails"));
    set_box(Kit::fitted_frame_box(12, 10, 12, 10, true));
    auto* column = KitBoxes::column(this, 6, QMargins(12, 10, 12, 10));
    close_ = WorkspacePopupParts::head(this, column, QStringLiteral("Timeline"), QStringLiteral("Close"),
                                       QStringLiteral("returns to the workspace."));
    caption_ = Kit::label(QString(), Pal::BODY_PX, this);
    caption_->setObjectName(QStringLiteral("Caption"));
    // Event details are shown literally, so characters that look like markup do not change the
    // caption.
    caption_->setTextFormat(Qt::PlainText);
    caption_->setWordWrap(true);
    column->addWidget(caption_);
    list_ = WorkspacePopupParts::list(this, column, scroll_, QStringLiteral("TimelineEvents"), 6, true);
    cause_ = Kit::button(QStringLiteral("Show cause"), QString(), QStringLiteral("quiet"), this);
    cause_->setObjectName(QStringLiteral("ShowCause"));
    cause_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    column->addWidget(cause_);
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // Hides before emitting, so receivers of closed() find the panel already gone and can
        // place the focus elsewhere. Escape keeps the same order.
        hide();
        Q_EMIT closed();
    });
    // The press records what the user aimed at, and the click later compares it with what is
    // selected by then.
    connect(cause_, &QAbstractButton::pressed, this, [this] { cause_attempt_ = _routable_selection(); });
    connect(cause_, &QAbstractButton::clicked, this, [this] { _ask_cause(); });
    // The list follows the keyboard focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application, so focus changes outside the list are ignored.
        if (now && isVisible() && scroll_->widget()->isAncestorOf(now)) scroll_->ensureWidgetVisible(now, 0, 6);
    });
    hide();
}

double WorkspaceTimelineDetails::_now() const { return now_override > 0 ? now_override : Kit::server_time(); }

// Rounds up to whole seconds first, so a running event never reads 0 s. 125 gives 2 min 5 s and
// 3725 gives 1 h 2 min; there are no days, so 100000 gives 27 h 46 min. A non-finite time counts
// as zero.
QString WorkspaceTimelineDetails::until(double left)
{
    const qint64 s = std::max<qint64>(0, qint64(std::ceil(std::isfinite(left) ? left : 0.0)));
    if (s >= 3600) return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
    if (s >= 60) return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 s").arg(s);
}

QString WorkspaceTimelineDetails::utc_text(double at)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(std::floor(at)), Qt::UTC);
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

// The size is rounded down so that it never exceeds the room. On a phone the panel keeps to the
// right edge, otherwise it is centred; both start at the top of the room.
QRect WorkspaceTimelineDetails::bounds(const QRectF& room, bool phone)
{
    const double w = std::min<double>(MAX_W, room.width());
    const double h = std::min<double>(MAX_H, room.height());
    const double x = phone ? room.right() - w : room.left() + (room.width() - w) / 2;
    return QRect(int(std::round(x)), int(std::round(room.top())), int(std::floor(w)), int(std::floor(h)));
}

// The selection and the route test must be set before _take, because its paint_now uses both and
// clears a selection that is missing or over. An empty list closes the panel without emitting
// closed().
void WorkspaceTimelineDetails::present(const QList<Dict>& events, const QString& event_id, const QRectF& room,
                                       bool phone, RouteTest can_route)
{
    selected_ = event_id;
    cause_attempt_ = Dict();
    phone_ = phone;
    can_route_ = std::move(can_route);
    _take(events);
    if (events.isEmpty()) {
        dismiss();
        return;
    }
    room_ = room;
    setGeometry(bounds(room_, phone_));
    show();
    raise();
    // Focus is given after the current work is done. The panel may have been destroyed or hidden
    // by then, hence the guard. The chosen event's button gets the focus if it is enabled,
    // otherwise Close does.
    engine::defer([guard = QPointer<WorkspaceTimelineDetails>(this)] {
        if (!guard || !guard->isVisible()) return;
        guard->_place_again();
        TipButton* b = guard->buttons_.value(guard->selected_);
        if (b && b->isEnabled()) b->setFocus(Qt::OtherFocusReason);
        else guard->close_->setFocus(Qt::OtherFocusReason);
    });
}

void WorkspaceTimelineDetails::sync(const QList<Dict>& events)
{
    // A hidden panel ignores updates, since present brings a full list when it opens.
    if (isVisible()) _take(events);
}

void WorkspaceTimelineDetails::fit_room(const QRectF& room)
{
    // An empty room is ignored, which leaves the panel at its last good place.
    if (!isVisible() || room.isEmpty() || room == room_) return;
    room_ = room;
    _place_again();
}

void WorkspaceTimelineDetails::_place_again()
{
    if (!isVisible()) return;
    const QRect at = bounds(room_, phone_);
    if (geometry() != at) setGeometry(at);
}

void WorkspaceTimelineDetails::dismiss()
{
    // Tests the hidden flag rather than visibility: under a hidden parent the panel is not
    // visible, yet would come back with the parent unless it is hidden itself.
    if (!isHidden()) hide();
}

void WorkspaceTimelineDetails::_focus_close_from(QWidget* w)
{
    if (w && w->hasFocus()) close_->setFocus(Qt::OtherFocusReason);
}

// Keeps the button of every id that is still listed, so an update does not disturb its focus.
// Buttons of dropped ids go first, then new ones are made and the order is put right.
void WorkspaceTimelineDetails::_take(const QList<Dict>& events)
{
    events_ = events;
    QStringList ids;
    for (const Dict& e : events_) ids << e.get_text(QStringLiteral("id"));
    bool changed = false;
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        if (ids.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        if (TipButton* b = it.value()) {
            // The focus moves to Close before the button goes, otherwise Qt would pick the next
            // holder. The button leaves the layout and is hidden at once because deleteLater keeps
            // it alive until the event loop runs.
            _focus_close_from(b);
            list_->removeWidget(b);
            b->hide();
            b->deleteLater();
        }
        it = buttons_.erase(it);
        changed = true;
    }
    QWidget* body = scroll_->widget();
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids[i];
        TipButton* b = buttons_.value(id);
        if (!b) {
            b = Kit::button(QString(), QString(), QStringLiteral("quiet"), nullptr);
            b->setParent(body);
            b->setObjectName(QStringLiteral("TimelineEvent"));
            b->setProperty("event_id", id);
            b->text_left = true;
            b->elide = true;
            b->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(b, &QAbstractButton::clicked, this, [this, id] { choose(id); });
            buttons_.insert(id, b);
        }
        // Rows before i are already in place, so moving this button to i cannot upset them. When
        // a, b becomes b, a, moving b to 0 leaves a at 1 and no second move is needed.
        if (list_->indexOf(b) != i) {
            list_->removeWidget(b);
            list_->insertWidget(i, b);
            changed = true;
        }
        b->show();
    }
    paint_now();
    if (changed && isVisible()) {
        // Scrolling waits until the layout has had a chance to move the rows; the focused row's
        // position would still be the old one here.
        engine::defer([guard = QPointer<WorkspaceTimelineDetails>(this)] {
            if (!guard) return;
            QWidget* f = QApplication::focusWidget();
            if (f && guard->scroll_->widget()->isAncestorOf(f)) guard->scroll_->ensureWidgetVisible(f, 0, 6);
        });
    }
}

Dict WorkspaceTimelineDetails::_event(const QString& id) const
{
    for (const Dict& e : events_)
        if (e.get_text(QStringLiteral("id")) == id) return e;
    return {};
}

// Runs on each clock tick, so texts, geometry and states are written only where they differ, as
// far as the buttons and caption go. An event that has run out stays listed but disabled until a
// later sync leaves it out.
void WorkspaceTimelineDetails::paint_now()
{
    const double now = _now();
    bool any = false;
    for (const Dict& e : events_) {
        const QString id = e.get_text(QStringLiteral("id"));
        TipButton* b = buttons_.value(id);
        if (!b) continue;
        const double left = WorkspaceTimelineModel::left(e, now);
        const QString text = QStringLiteral("%1  ·  %2").arg(e.get_text(QStringLiteral("label")), until(left));
        if (b->text() != text) b->setText(text);
        const bool live = left > 0;
        any = any || live;
        // Must come before the disabling, as a disabled widget cannot keep the focus.
        if (!live) _focus_close_from(b);
        if (b->isEnabled() != live) b->setEnabled(live);
    }
    Dict chosen = _event(selected_);
    // A selection that has vanished or run out is dropped for good, along with a half-made cause
    // request, and the caption goes back to a general line.
    if (chosen.empty() || WorkspaceTimelineModel::left(chosen, now) <= 0) {
        chosen = Dict();
        selected_.clear();
        cause_attempt_ = Dict();
    }
    QString caption;
    if (!chosen.empty()) {
        const QString detail = chosen.get_text(QStringLiteral("detail"));
        caption = utc_text(chosen.get_float(QStringLiteral("at")));
        if (!detail.isEmpty()) caption = detail + QStringLiteral("  ·  ") + caption;
    } else {
        caption = any ? QStringLiteral("Choose an upcoming event.") : QStringLiteral("No upcoming events.");
    }
    if (caption_->text() != caption) caption_->setText(caption);
    const bool cause = !chosen.empty() && can_route_ && can_route_(chosen);
    if (!cause) {
        cause_attempt_ = Dict();
        // Moves the focus away before the button is hidden, for the same reason as with the event
        // buttons.
        _focus_close_from(cause_);
    }
    cause_->setVisible(cause);
    cause_->setEnabled(cause);
}

void WorkspaceTimelineDetails::choose(const QString& id)
{
    TipButton* b = buttons_.value(id);
    if (!b || !b->isEnabled()) return;
    // A press noted for one event must not be completed for another.
    if (id != selected_) cause_attempt_ = Dict();
    selected_ = id;
    paint_now();
}

// Describes the current selection by id and time, or returns an empty Dict when it cannot be
// routed now. The time is included so that a rescheduled event no longer equals the one that was
// pressed.
Dict WorkspaceTimelineDetails::_routable_selection() const
{
    if (!isVisible() || selected_.isEmpty() || !can_route_) return {};
    const Dict e = _event(selected_);
    if (e.empty() || WorkspaceTimelineModel::left(e, _now()) <= 0 || !can_route_(e)) return {};
    return Dict{{"id", selected_}, {"at", e.get_float(QStringLiteral("at"))}};
}

void WorkspaceTimelineDetails::_ask_cause()
{
    const Dict attempt = cause_attempt_;
    // Cleared before anything else, so one press can send at most one request. If the event was
    // pressed with time 1000 and a sync moved it to 1030, the two differ and nothing is emitted.
    cause_attempt_ = Dict();
    if (attempt.empty() || attempt != _routable_selection()) return;
    Q_EMIT cause_asked(attempt.get_text(QStringLiteral("id")));
}

QString WorkspaceTimelineDetails::caption_text() const { return caption_->text(); }

QStringList WorkspaceTimelineDetails::listed() const
{
    QStringList out;
    // Reads the layout itself, so the ids come in the order shown; items that hold no widget are
    // skipped.
    for (int i = 0; i < list_->count(); ++i)
        if (QWidget* w = list_->itemAt(i)->widget()) out << w->property("event_id").toString();
    return out;
}

void WorkspaceTimelineDetails::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        Q_EMIT closed();
        return;
    }
    KitPanel::keyPressEvent(event);
}

void WorkspaceTimelineDetails::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // The zero test prevents a second timer if a show event arrives while one is running.
    if (clock_ == 0) clock_ = startTimer(int(CLOCK_STEP * 1000));
}

void WorkspaceTimelineDetails::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    if (clock_ != 0) {
        killTimer(clock_);
        clock_ = 0;
    }
    // A press that was under way when the panel closed must not count after it is opened again.
    cause_attempt_ = Dict();
}

void WorkspaceTimelineDetails::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == clock_) paint_now();
    else KitPanel::timerEvent(event);
}
