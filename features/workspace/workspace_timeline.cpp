/*
 * Seats the next timed events as countdown buttons and keeps them current. sync, fit and
 * set_placement store their input and call refresh, which rebuilds the seats from the stored rows,
 * places the widget and shows or hides it; a timer repeats refresh while something is seated.
 * Painting, mouse, keyboard and tooltips read the seats of the last refresh, with a seat's index
 * also serving as its hit index. A press or key ends in _ask, which checks the event again before
 * it emits details_asked.
 */
#include "workspace/workspace_timeline.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"
#include "workspace/workspace_timeline_model.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

using engine::Dict;

// Starts hidden and without focus; refresh shows the strip and allows focus once there is an event
// to seat.
WorkspaceTimeline::WorkspaceTimeline(QWidget* parent) : WorkspacePaintedPart(parent)
{
    setObjectName(QStringLiteral("WorkspaceTimeline"));
    setAccessibleName(QStringLiteral("Timeline"));
    setFocusPolicy(Qt::NoFocus);
    surface_ = Kit::hud_box();
    hide();
}

// The height must agree with _band_h, because refresh seats nothing in a lower room. A desktop
// strip needs width for one button and its insets, 112 + 12 = 124, whatever the count; three phone
// buttons need 3 * 104 + 2 * 6 = 324.
QSizeF WorkspaceTimeline::minimum_room(bool phone, int count, bool touch)
{
    if (!phone)
        return QSizeF(DESKTOP_BUTTON_W + 2 * INSET, (touch ? Kit::TAP_PX : DESKTOP_BUTTON_H) + DESKTOP_H - DESKTOP_BUTTON_H);
    const int n = std::clamp(count, 1, 3);
    return QSizeF(n * PHONE_BUTTON_W + (n - 1) * GAP, Kit::TAP_PX);
}

// A gap is added to the width because n buttons have only n - 1 gaps: 324 px gives 330 / 110 = 3
// slots, 323 px only 2.
int WorkspaceTimeline::phone_slots(double width)
{
    return std::clamp(int(std::floor((width + GAP) / (PHONE_BUTTON_W + GAP))), 0, 3);
}

// Searches downwards for a free row near the top of the safe area. Candidate rows start at the
// safe top and at the lower edge of each blocked rectangle that overlaps it, since those are the
// heights where space can open up. Returns a null rectangle when not even one button fits.
QRectF WorkspaceTimeline::edge_room(const QRectF& safe, const QList<QRectF>& blocked, bool phone, int count, bool touch)
{
    const QSizeF need = minimum_room(phone, 1, touch);
    if (safe.width() < need.width() || safe.height() < need.height())
        return {};
    const int wanted = std::clamp(count, 1, 3);
    QList<double> tops{safe.top()};
    for (const QRectF& b : blocked) {
        if (b.intersects(safe) && b.bottom() > safe.top())
            tops << b.bottom();
    }
    std::sort(tops.begin(), tops.end());
    QRectF fallback;
    for (double y : tops) {
        // The rows are sorted, so the first one that is too low ends the search. A row may start
        // at most two strip heights below the safe top.
        if (y + need.height() > safe.bottom() || y > safe.top() + 2 * need.height())
            break;
        // Starts with the full width and cuts out each blocked rectangle that crosses this row. A
        // block in the middle of a span leaves two pieces: 0 to 800 cut by 300 to 400 becomes 0 to
        // 300 and 400 to 800.
        QList<std::pair<double, double>> spans{{safe.left(), safe.right()}};
        for (const QRectF& b : blocked) {
            if (!(b.top() < y + need.height() && b.bottom() > y))
                continue;
            QList<std::pair<double, double>> next;
            for (const auto& [l, r] : spans) {
                if (b.right() <= l || b.left() >= r) {
                    next.append({l, r});
                    continue;
                }
                if (b.left() > l)
                    next.append({l, b.left()});
                if (b.right() < r)
                    next.append({b.right(), r});
            }
            spans = next;
        }
        std::pair<double, double> widest{0, 0};
        for (const auto& s : spans) {
            if (s.second - s.first > widest.second - widest.first)
                widest = s;
        }
        const double span = widest.second - widest.first;
        if (span < need.width())
            continue;
        const double w = std::min(span, phone ? 330.0 : 760.0);
        const QRectF room(widest.first + (span - w) / 2, y, w, need.height());
        if (!phone || phone_slots(w) >= wanted)
            return room;
        // A desktop strip takes the first row that fits, while a phone goes on looking for one
        // with the wanted number of slots. Until then the row with the most slots is kept, and the
        // higher row wins a tie.
        if (fallback.isNull() || phone_slots(w) > phone_slots(fallback.width()))
            fallback = room;
    }
    return fallback;
}

// Maps seconds left to a position from 0 to 1. The two parts meet at NEAR_SHARE, so a mark does
// not jump as it crosses twelve seconds: 6 s gives 0.29, 12 s gives 0.58, and the horizon or later
// gives 1.
double WorkspaceTimeline::axis_fraction(double s)
{
    if (!std::isfinite(s))
        return 0.0;
    if (s <= NEAR_S)
        return NEAR_SHARE * std::clamp(s / NEAR_S, 0.0, 1.0);
    const double f = std::clamp(s, NEAR_S, HORIZON_S);
    return NEAR_SHARE + (1 - NEAR_SHARE) * std::log(f / NEAR_S) / std::log(HORIZON_S / NEAR_S);
}

// Rounds up within the unit chosen by the unrounded time, so 61 s reads 2 min and 3599.5 s reads
// 60 min rather than 1 h. An event with a fraction of a second left still reads 1 s.
QString WorkspaceTimeline::duration(double left, bool compact)
{
    if (left >= 86400)
        return QString::asprintf(compact ? "%dd" : "%d d", int(std::ceil(left / 86400)));
    if (left >= 3600)
        return QString::asprintf(compact ? "%dh" : "%d h", int(std::ceil(left / 3600)));
    if (left >= 60)
        return QString::asprintf(compact ? "%dm" : "%d min", int(std::ceil(left / 60)));
    return QString::asprintf(compact ? "%ds" : "%d s", int(std::ceil(std::max(0.0, left))));
}

double WorkspaceTimeline::_now() const { return now_override > 0 ? now_override : Kit::server_time(); }
double WorkspaceTimeline::_button_h() const { return phone_ || touch_ ? Kit::TAP_PX : DESKTOP_BUTTON_H; }
// The band adds the same 22 px below the button at either desktop button height, as room for the
// insets and the axis. A phone has no axis, so its band is the button alone.
double WorkspaceTimeline::_band_h() const { return phone_ ? _button_h() : _button_h() + DESKTOP_H - DESKTOP_BUTTON_H; }

void WorkspaceTimeline::fit(const QRectF& room, bool phone, bool touch)
{
    if (room == room_ && phone == phone_ && touch == touch_)
        return;
    room_ = room;
    phone_ = phone;
    touch_ = touch;
    refresh();
}

void WorkspaceTimeline::sync(const QList<Dict>& upcoming, bool in_combat, bool details_allowed)
{
    rows_ = upcoming;
    combat_ = in_combat;
    details_ = details_allowed;
    refresh();
}

// A null rectangle drops the placement and also resets the look to full size and opacity, whatever
// scale and opacity were passed.
void WorkspaceTimeline::set_placement(const QRectF& placed, double scale, double opacity)
{
    placed_ = placed;
    set_edit_look(placed.isNull() ? 1.0 : scale, placed.isNull() ? 1.0 : opacity);
    refresh();
}

QString WorkspaceTimeline::text_of(const QString& id) const
{
    for (const Seat& s : seats_) {
        if (s.id == id)
            return s.text;
    }
    return {};
}

QRectF WorkspaceTimeline::button_rect(const QString& id) const
{
    for (const Seat& s : seats_) {
        if (s.id == id)
            return s.rect;
    }
    return {};
}

QString WorkspaceTimeline::tip_of(const QString& id) const
{
    for (const Seat& s : seats_)
        if (s.id == id) return s.tip;
    return {};
}

QString WorkspaceTimeline::spoken_of(const QString& id) const
{
    for (const Seat& s : seats_)
        if (s.id == id) return s.spoken;
    return {};
}

// Returns -1 for an id that is not seated. On a phone refresh computes no marks, so a seated id
// gives 0.
double WorkspaceTimeline::marker_of(const QString& id) const
{
    for (const Seat& s : seats_)
        if (s.id == id) return s.marker;
    return -1.0;
}

bool WorkspaceTimeline::urgent(const QString& id) const
{
    for (const Seat& s : seats_)
        if (s.id == id) return s.urgent;
    return false;
}

QString WorkspaceTimeline::focused() const { return hasFocus() && seated_ids_.contains(focus_id_) ? focus_id_ : QString(); }

// Refreshes first, because the event may have run out while the details were open and its seat
// would then be stale. An id that is no longer seated falls back to the first button.
bool WorkspaceTimeline::restore_focus(const QString& event_id)
{
    if (!details_open()) return false;
    refresh();
    if (!isVisible() || seats_.isEmpty()) return false;
    focus_id_ = seated_ids_.contains(event_id) ? event_id : seated_ids_.first();
    setFocus(Qt::OtherFocusReason);
    _sync_focus_name();
    update();
    return hasFocus();
}

// Gives a screen reader the focused button's text as the name of the whole widget, since the
// buttons are painted and are not widgets of their own. The name is set only when it differs, as
// refresh comes here on every clock tick.
void WorkspaceTimeline::_sync_focus_name()
{
    const QString spoken = spoken_of(focus_id_);
    const QString name = spoken.isEmpty() ? QStringLiteral("Timeline") : spoken;
    if (accessibleName() != name) setAccessibleName(name);
}

// Rebuilds the seats from rows_ in one pass: pick the events, place and word their buttons, then
// bring the hit areas, focus, visibility and clock into line with them. Rows are taken in the
// order given to sync, so that order decides which events get the slots.
void WorkspaceTimeline::refresh()
{
    const double now = _now();
    const double margin = phone_ ? 0 : INSET;
    const int slots = phone_ ? phone_slots(room_.width())
                             : std::min(DESKTOP_LIMIT, int(std::floor((room_.width() - 2 * margin + GAP) /
                                                                      (DESKTOP_BUTTON_W + GAP))));
    QList<Dict> picks;
    if (slots > 0 && room_.height() >= _band_h()) {
        for (const Dict& row : rows_) {
            if (picks.size() >= slots)
                break;
            // Events that have run out are passed over without using up a slot, so the strip moves
            // on by itself between two syncs. In combat only rows flagged for combat are seated.
            if (WorkspaceTimelineModel::left(row, now) > 0 && (!combat_ || row.get_bool(QStringLiteral("combat"))))
                picks << row;
        }
    }
    seats_.clear();
    seated_ids_.clear();
    const bool keep_reduced = Kit::reduce_motion && !phone_;
    if (!keep_reduced) reduced_.clear();
    const double width = room_.width();
    const double bh = _button_h();
    const int n = picks.size();
    if (n > 0) {
        const double usable = width - 2 * margin;
        // Shares the width evenly up to MAX_BUTTON_W. In a 760 px desktop room, six buttons get
        // floor((748 - 30) / 6) = 119 px each, while two stop at 180.
        const double bw = std::min(MAX_BUTTON_W, std::floor((usable - (n - 1) * GAP) / n));
        double next = margin;
        QFont f = font();
        f.setPixelSize(Pal::BODY_PX);
        const QFontMetricsF fm(f);
        for (int i = 0; i < n; ++i) {
            const Dict& e = picks[i];
            const double left = WorkspaceTimelineModel::left(e, now);
            const bool urgent = left <= IMMINENT_S;
            Seat s;
            s.id = e.get_text(QStringLiteral("id"));
            s.urgent = urgent;
            // With reduced motion a mark stays where the event's at was first seen.
            double axis_time = left;
            if (keep_reduced) {
                const double at = e.get_float(QStringLiteral("at"));
                auto it = reduced_.find(s.id);
                // A changed time for the same id counts as a new sighting, so a rescheduled event
                // gets a fresh mark instead of keeping the old one.
                if (it == reduced_.end() || it->first != at) it = reduced_.insert(s.id, {at, left});
                axis_time = it->second;
            }
            double x = next;
            if (!phone_) {
                s.marker = margin + axis_fraction(axis_time) * usable;
                // The furthest right this button may start and still leave room for those after
                // it. With two 180 px buttons in 760 px, the first may start at 388 at most and
                // the second at 574.
                const double latest = width - margin - (n - i) * bw - (n - i - 1) * GAP;
                // Centres the button over its mark, but never over the previous button. The inner
                // max keeps the clamp bounds in order.
                x = std::clamp(s.marker - bw / 2, next, std::max(next, latest));
            }
            s.rect = QRectF(x, phone_ ? 0 : INSET, bw, bh);
            QString text = (urgent ? QStringLiteral("! ") : QString()) +
                           QStringLiteral("%1  %2").arg(duration(left), e.get_text(QStringLiteral("label")));
            // Phones use the short wording at all times, a desktop only when the long text would
            // not fit between the 6 px paddings that paint_part leaves on both sides.
            if (phone_ || fm.horizontalAdvance(text) > bw - 12) {
                const bool market = e.get_text(QStringLiteral("source")) == u"market";
                text = QStringLiteral("%1 %2%3").arg(e.get_text(QStringLiteral("phone_label")),
                                                     (market ? QStringLiteral("~") : QString()) + duration(left, true),
                                                     urgent ? QStringLiteral("!") : QString());
            }
            s.text = text;
            const QString label = e.get_text(QStringLiteral("label"));
            const QString detail = e.get_text(QStringLiteral("detail"));
            const QString title = QStringLiteral("%1 · %2").arg(label, duration(left));
            s.tip = detail.isEmpty() ? title : Kit::tip(title, detail);
            s.spoken = (urgent ? QStringLiteral("Imminent. ") : QString()) +
                       QStringLiteral("%1 in %2").arg(label, duration(left)) +
                       (detail.isEmpty() ? QString() : QStringLiteral(". ") + detail);
            seats_ << s;
            seated_ids_ << s.id;
            next = x + bw + GAP;
        }
        // The stored placement wins over the room's corner here, in the same step, so the strip
        // never shows at the corner first.
        const QPointF at = placed_.isNull() ? room_.topLeft() : placed_.topLeft();
        // Hit areas go in seat order, because the mouse and tooltip code uses the index from hit()
        // to look into seats_. The list stays empty while details may not open.
        QList<QRectF> hit_list;
        if (details_ && !combat_) {
            for (const Seat& s : seats_)
                hit_list << s.rect;
        }
        QList<QRectF> surfaces{QRectF(0, 0, width, _band_h())};
        if (phone_) {
            surfaces.clear();
            // On a phone there is no band behind the buttons, so the gaps between them are not
            // part of the surface.
            for (const Seat& s : seats_) surfaces << s.rect;
        }
        set_unscaled(QSizeF(width, _band_h()), hit_list, surfaces);
        move(at.toPoint());
    }
    // Forgets the held marks of events that lost their seat, so the table cannot grow beyond the
    // seated ids.
    for (auto it = reduced_.begin(); it != reduced_.end();)
        it = seated_ids_.contains(it.key()) ? std::next(it) : reduced_.erase(it);
    // Buttons take the focus only while a press may open the details.
    const Qt::FocusPolicy policy = n > 0 && details_open() ? Qt::StrongFocus : Qt::NoFocus;
    if (focusPolicy() != policy) setFocusPolicy(policy);
    // Changing the policy does not take away a focus already held, so it is cleared here when
    // combat starts or the last event goes.
    if (policy == Qt::NoFocus && hasFocus()) clearFocus();
    if (!seated_ids_.contains(focus_id_)) focus_id_ = seated_ids_.value(0);
    _sync_focus_name();
    const bool visible = n > 0;
    setVisible(visible);
    // The clock runs only while something is seated. With it stopped, a later sync, fit or other
    // call to refresh has to bring the strip back.
    if (visible && clock_ == 0)
        clock_ = startTimer(int(CLOCK_STEP * 1000));
    else if (!visible && clock_ != 0) {
        killTimer(clock_);
        clock_ = 0;
    }
    update();
}

void WorkspaceTimeline::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == clock_)
        refresh();
}

// Draws in unscaled coordinates, the same ones in which refresh laid out the seats. On a desktop
// the band, axis and marks come first and the buttons go on top.
void WorkspaceTimeline::paint_part(QPainter& p)
{
    const QSizeF size = unscaled_size();
    QFont f = font();
    f.setPixelSize(Pal::BODY_PX);
    p.setFont(f);
    const bool marks = !phone_ && !seats_.isEmpty();
    const double axis_y = size.height() - INSET;
    if (marks) {
        surface_->draw(p, QRectF(QPointF(0, 0), size));
        p.setPen(QPen(Kit::hairline(), 1));
        p.drawLine(QPointF(INSET, axis_y), QPointF(size.width() - INSET, axis_y));
        for (const Seat& s : seats_) {
            const QColor tone = Kit::ink(s.urgent ? QColor(Pal::WARN) : QColor(Pal::PEARL));
            p.setPen(QPen(Pal::alpha(tone, 0.48), 1));
            // Joins the button to its mark, which matters when neighbours have pushed the button
            // away from the place above it.
            p.drawLine(QPointF(s.rect.center().x(), INSET + s.rect.height()), QPointF(s.marker, axis_y));
            p.setPen(Qt::NoPen);
            p.setBrush(tone);
            p.drawEllipse(QPointF(s.marker, axis_y), 2.0, 2.0);
        }
    }
    const bool focus_shown = hasFocus();
    for (int i = 0; i < seats_.size(); ++i) {
        const Seat& s = seats_[i];
        const QColor tone = s.urgent ? Kit::ink(QColor(Pal::WARN)) : Kit::ink(Pal::INK_100);
        const bool lit = i == pressed_ || (focus_shown && s.id == focus_id_);
        p.setPen(QPen(lit ? tone : Kit::ink(Pal::INK_600), 1));
        p.setBrush(QColor(24, 24, 40, 230));
        // The half pixel inset puts the one pixel pen on whole pixels and inside the seat.
        p.drawRect(s.rect.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(tone);
        p.drawText(s.rect.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(s.text, Qt::ElideRight, s.rect.width() - 12));
    }
}

void WorkspaceTimeline::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton && details_ && !combat_ ? hit(e->position()) : -1;
    update();
}

// The press counts only if it is released over the seat index where it began. pressed_ is reset
// first, so a release elsewhere cancels it.
void WorkspaceTimeline::mouseReleaseEvent(QMouseEvent* e)
{
    const int was = pressed_;
    pressed_ = -1;
    update();
    if (was < 0 || was >= seats_.size() || hit(e->position()) != was)
        return;
    _ask(was);
}

void WorkspaceTimeline::_ask(int seat)
{
    // Only a seated button of an event still to come opens the details, and only while allowed.
    if (!details_open() || !isVisible() || seat < 0 || seat >= seats_.size())
        return;
    const Seat& s = seats_[seat];
    bool live = false;
    // Looks in rows_ again, because the event can run out between two clock ticks while its button
    // is still seated.
    for (const Dict& row : rows_)
        if (row.get_text(QStringLiteral("id")) == s.id)
            live = WorkspaceTimelineModel::left(row, _now()) > 0;
    if (!live)
        return;
    // Seats are stored unscaled, so the rectangle is scaled by the edit look before it is reported
    // in screen coordinates.
    const double sc = edit_scale();
    Q_EMIT details_asked(s.id, QRectF(mapToGlobal(QPointF(s.rect.topLeft() * sc).toPoint()), QSizeF(s.rect.size() * sc)));
}

// The arrows stop at either end without wrapping and are consumed even there. Return, Enter and
// Space go to _ask, which turns down the -1 of an unknown focus id.
void WorkspaceTimeline::keyPressEvent(QKeyEvent* e)
{
    const int at = seated_ids_.indexOf(focus_id_);
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = std::clamp(at + (e->key() == Qt::Key_Left ? -1 : 1), 0, int(seated_ids_.size()) - 1);
        if (next >= 0 && next != at) {
            focus_id_ = seated_ids_[next];
            _sync_focus_name();
            update();
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        _ask(at);
        return;
    default:
        break;
    }
    WorkspacePaintedPart::keyPressEvent(e);
}

// The remembered button may be gone by the time the focus returns, so the first seated one takes
// its place.
void WorkspaceTimeline::focusInEvent(QFocusEvent* e)
{
    if (!seated_ids_.contains(focus_id_)) focus_id_ = seated_ids_.value(0);
    _sync_focus_name();
    update();
    WorkspacePaintedPart::focusInEvent(e);
}

void WorkspaceTimeline::focusOutEvent(QFocusEvent* e)
{
    update();
    WorkspacePaintedPart::focusOutEvent(e);
}

// Picks the tip by seat, as the whole strip is one widget to Qt. Returning true keeps the default
// tooltip handling from running as well.
bool WorkspaceTimeline::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int seat = hit(help->pos());
        if (seat >= 0 && seat < seats_.size()) TipCardHost::show_tip(this, seats_[seat].tip, help->globalPos());
        else TipCardHost::show_plain(this, QString(), help->globalPos());
        return true;
    }
    return WorkspacePaintedPart::event(e);
}
