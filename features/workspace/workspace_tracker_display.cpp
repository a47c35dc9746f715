/*
 * Shows the tracked rows in two forms over one shared state: draggable cards on the desktop and a
 * single pill on the phone. WorkspaceTrackerDisplay holds the rows, the mode flags and the id
 * being dragged; the widgets keep little more than pointer state and fetch their texts through
 * title_of and sub_of while painting. Changes to rows or modes end in _rebuild, which matches
 * cards to rows by id and lays everything out again. Pointer input runs the other way, from the
 * widgets into signals, cycle and set_expanded. Where a change makes a running drag pointless,
 * cancel_input must come before the rebuild.
 */
#include "workspace/workspace_tracker_display.h"

#include "kit/kit.h"
#include "kit/painted_text.h"
#include "kit/palette.h"
#include "workspace/workspace_painted_part.h"
#include "workspace/workspace_tracker_model.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// Paints a line cut to its room at the left of it, and notes it for the screen checks.
void line_in(QPainter& p, QWidget* card, const QString& key, const QRectF& room, const QString& text, double width)
{
    // The metrics come from the painter's font, so the caller sets it first. The cut text is
    // noted, not the full one, so a check sees what was really painted.
    const QFontMetricsF fm(p.font());
    const QString shown = fm.elidedText(text, Qt::ElideRight, width);
    p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, shown);
    PaintedText::note(card, key, shown, room, fm.horizontalAdvance(shown));
}

}  // namespace

// One desktop card: grip, title and the line of facts.
class TrackerCard : public WorkspacePaintedPart {
public:
    static constexpr double W = 184, GRIP = 22, TITLE_H = 22, SUB_H = 18;
    TrackerCard(WorkspaceTrackerDisplay* owner, const QString& id, QWidget* parent)
        : WorkspacePaintedPart(parent), owner_(owner), id_(id)
    {
        setObjectName(QStringLiteral("Tracker_") + QString(id).replace(u':', u'_'));
        setCursor(Qt::ArrowCursor);
        // The map beneath takes the pointer everywhere but on the grip and the title.
        set_pointer_through(true);
        relayout();
    }
    // The order of the hits is a contract: 0 is the grip and 1 the title, and painting and the
    // mouse handlers use these numbers. With a grip of 22 the title starts at 32 and is 184 - 22 -
    // 16 = 146 wide, so it ends 6 short of the edge. A touch grip takes its extra width from the
    // title. A passive card gets no hits.
    void relayout()
    {
        const double h = 4 + TITLE_H + SUB_H + 4;
        const double grip = owner_->touch_ ? Kit::TAP_PX : GRIP;
        QList<QRectF> hits;
        if (!owner_->passive_)
            hits = {QRectF(6, 4, grip, TITLE_H), QRectF(6 + grip + 4, 4, W - grip - 16, TITLE_H)};
        set_unscaled(QSizeF(W, h), hits, {QRectF(0, 0, W, h)});
    }
    QString id_;

protected:
    void paint_part(QPainter& p) override
    {
        const QSizeF s = unscaled_size();
        // A passive card is a bare outline and leaves before the grip and title are read, as
        // relayout gave it neither.
        if (owner_->passive_) {
            QColor edge = Pal::INK_200;
            edge.setAlphaF(WorkspaceTrackerDisplay::PASSIVE_ALPHA);
            p.setPen(QPen(edge, 1));
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the 1 px line sharp and inside the card.
            p.drawRect(QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5));
            return;
        }
        p.setPen(QPen(Kit::ink(Pal::INK_600), 1));
        p.setBrush(QColor(12, 12, 22, 215));
        p.drawRect(QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = font();
        f.setPixelSize(Pal::BODY_PX);
        p.setFont(f);
        const QRectF grip = hits().value(0), title = hits().value(1);
        p.setPen(Kit::ink(Pal::INK_300));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(grip.left() + 5, grip.top() + 7 + 4 * i), QPointF(grip.right() - 5, grip.top() + 7 + 4 * i));
        p.setPen(Kit::ink(Pal::INK_100));
        const QFontMetricsF fm(f);
        line_in(p, this, QStringLiteral("title"), title, owner_->title_of(id_), title.width());
        f.setPixelSize(Pal::LABEL_PX);
        p.setFont(f);
        p.setPen(Kit::ink(Pal::INK_300));
        const QRectF sub(6, 4 + TITLE_H, s.width() - 12, SUB_H);
        line_in(p, this, QStringLiteral("sub"), sub, owner_->sub_of(id_), sub.width());
    }
    // The grip starts a drag on the press itself, with no distance to cover first; the title is
    // only armed and decided at release. One drag runs at a time across all cards, which the
    // shared dragging_ ensures.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (owner_->passive_ || e->button() != Qt::LeftButton)
            return;
        armed_ = hit(e->position());
        if (armed_ == 0 && owner_->dragging_.isEmpty()) {
            owner_->dragging_ = id_;
            Q_EMIT owner_->drag_started(id_, view_pos(e));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (owner_->dragging_ != id_)
            return;
        // A move without the left button means that the release was missed, so the drag ends here
        // with true, the value for a broken-off drag.
        if (e->buttons() & Qt::LeftButton) {
            Q_EMIT owner_->drag_moved(id_, view_pos(e));
        } else {
            owner_->dragging_.clear();
            Q_EMIT owner_->drag_finished(id_, view_pos(e), true);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const int was = armed_;
        armed_ = -1;
        // dragging_ is cleared before the signal, so a slot that hides this card or cancels input
        // cannot end the same drag twice.
        if (owner_->dragging_ == id_) {
            owner_->dragging_.clear();
            Q_EMIT owner_->drag_finished(id_, view_pos(e), false);
            return;
        }
        // A click needs press and release both on the title. After a drag ended by cancel_input,
        // "was" is still 0, so letting go of the button asks for nothing.
        if (was == 1 && hit(e->position()) == 1 && !owner_->passive_ && isVisible())
            Q_EMIT owner_->cause_asked(id_);
    }
    // A hidden card cannot count on a release, so its drag is broken off here, with an empty
    // position. If cancel_input came first, dragging_ is already empty and no second signal goes
    // out.
    void hideEvent(QHideEvent*) override
    {
        armed_ = -1;
        if (owner_->dragging_ == id_) {
            owner_->dragging_.clear();
            Q_EMIT owner_->drag_finished(id_, QPointF(), true);
        }
    }

private:
    // Positions are given in the parent's coordinates, because the card's own would shift with it
    // when it is moved during the drag.
    QPointF view_pos(QMouseEvent* e) const { return parentWidget() ? mapToParent(e->position()) : e->position(); }
    WorkspaceTrackerDisplay* owner_;
    int armed_ = -1;
};

// The phone pill: summary (tap, swipe), Next and the unfolding list.
class TrackerPill : public WorkspacePaintedPart {
public:
    static constexpr double ROW_H = 44;
    TrackerPill(WorkspaceTrackerDisplay* owner, QWidget* parent) : WorkspacePaintedPart(parent), owner_(owner)
    {
        setObjectName(QStringLiteral("TrackerPill"));
        relayout();
    }
    // Hit 0 is the summary, 1 is Next and 2 onwards are the list rows. Unfolded with three rows,
    // the pill is 44 * 4 = 176 high.
    void relayout()
    {
        const double w = std::max(WorkspaceTrackerDisplay::PHONE_WIDTH, 220.0);
        const bool next = owner_->rows_.size() >= 2;
        const double summary_w = next ? w - 44 : w;
        QList<QRectF> hits{QRectF(0, 0, summary_w, ROW_H)};
        // With fewer than two rows Next becomes a null rect instead of being left out, so that
        // list row i stays at hit i + 2.
        hits << (next ? QRectF(summary_w, 0, 44, ROW_H) : QRectF());
        const int rows = owner_->expanded_ ? int(owner_->rows_.size()) : 0;
        for (int i = 0; i < rows; ++i)
            hits << QRectF(0, ROW_H * (i + 1), w, ROW_H);
        set_unscaled(QSizeF(w, ROW_H * (rows + 1)), hits, {QRectF(0, 0, w, ROW_H * (rows + 1))});
    }
    // Drops a press on the summary. armed_ stays 0, for which the release handler has no action,
    // so the later release does nothing.
    void cancel() { pressed_ = false; }

protected:
    void paint_part(QPainter& p) override
    {
        const QSizeF s = unscaled_size();
        p.setPen(QPen(Kit::ink(Pal::INK_600), 1));
        p.setBrush(QColor(12, 12, 22, pressed_ ? 245 : 215));
        p.drawRect(QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = font();
        f.setPixelSize(Pal::BODY_PX);
        p.setFont(f);
        const QFontMetricsF fm(f);
        p.setPen(Kit::ink(Pal::INK_100));
        const QRectF summary = hits().value(0).adjusted(10, 0, -6, 0);
        line_in(p, this, QStringLiteral("summary"), summary, owner_->title_of(owner_->pill_id_), summary.width());
        if (!hits().value(1).isNull())
            p.drawText(hits().value(1), Qt::AlignCenter, QStringLiteral("›"));
        for (int i = 2; i < hits().size(); ++i) {
            const QString id = owner_->rows_.value(i - 2).get_text(QStringLiteral("id"));
            const QString sub = owner_->sub_of(id);
            const QString text = sub.isEmpty() ? owner_->title_of(id) : owner_->title_of(id) + QStringLiteral(" · ") + sub;
            // The 16 taken off the width are the insets of 10 and 6, so the text is cut to the
            // room it is drawn in.
            line_in(p, this, QStringLiteral("row%1").arg(i - 2), hits()[i].adjusted(10, 0, -6, 0), text, hits()[i].width() - 16);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (owner_->passive_ || e->button() != Qt::LeftButton)
            return;
        // Only a press on the summary is followed as a gesture; Next and the list rows are just
        // armed and wait for the release.
        armed_ = hit(e->position());
        pressed_ = armed_ == 0;
        start_ = e->position();
        max_dx_ = max_dy_ = 0;
        clock_.start();
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!pressed_)
            return;
        if (!(e->buttons() & Qt::LeftButton)) {
            pressed_ = false;
            update();
            return;
        }
        // Keeps the farthest reach on each axis, not the present distance, so a finger that
        // wanders off and comes back is not taken for a tap.
        max_dx_ = std::max(max_dx_, std::abs(e->position().x() - start_.x()));
        max_dy_ = std::max(max_dy_, std::abs(e->position().y() - start_.y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const int was = armed_;
        armed_ = -1;
        if (pressed_) {
            pressed_ = false;
            // The release point is counted too, since the last move may have stopped short of it.
            // The final x distance keeps its sign, which gives the swipe its direction.
            max_dx_ = std::max(max_dx_, std::abs(e->position().x() - start_.x()));
            max_dy_ = std::max(max_dy_, std::abs(e->position().y() - start_.y()));
            owner_->run_gesture(WorkspaceTrackerDisplay::classify(max_dx_, max_dy_, e->position().x() - start_.x(),
                                                                  clock_.elapsed(), hit(e->position()) == 0));
            update();
            return;
        }
        const int at = hit(e->position());
        if (was != at || owner_->passive_)
            return;
        if (was == 1)
            owner_->cycle(true);
        else if (was >= 2) {
            // The id is taken before the list folds, because set_expanded emits shape_changed and
            // a slot could change the rows under this index.
            const QString id = owner_->rows_.value(was - 2).get_text(QStringLiteral("id"));
            owner_->set_expanded(false);
            Q_EMIT owner_->cause_asked(id);
        }
    }

private:
    WorkspaceTrackerDisplay* owner_;
    int armed_ = -1;
    bool pressed_ = false;
    QPointF start_;
    double max_dx_ = 0, max_dy_ = 0;
    QElapsedTimer clock_;
};

// Time is judged first, then swipe, then tap. The farthest reach decides whether it is a swipe and
// final_dx which way; a swipe that returns to its start, with 0, counts as Previous. A swipe may
// end outside the pill, a tap may not. A reach of 3 across and 4 down measures 5 against TAP_SLOP.
WorkspaceTrackerDisplay::Gesture WorkspaceTrackerDisplay::classify(double max_dx, double max_dy, double final_dx,
                                                                   qint64 ms, bool inside)
{
    if (ms > GESTURE_MS)
        return Gesture::None;
    if (max_dx >= SWIPE_PX && max_dx >= SWIPE_RATIO * max_dy)
        return final_dx < 0 ? Gesture::Next : Gesture::Previous;
    if (inside && std::hypot(max_dx, max_dy) <= TAP_SLOP)
        return Gesture::Tap;
    return Gesture::None;
}

WorkspaceTrackerDisplay::WorkspaceTrackerDisplay(QWidget* layer) : QObject(layer), layer_(layer) {}

// The cards and the pill are children of layer_ and go with it, so they are deleted here only
// while it is set.
WorkspaceTrackerDisplay::~WorkspaceTrackerDisplay()
{
    if (layer_) {
        qDeleteAll(cards_);
        delete pill_;
    }
}

// A positive override replaces the server clock, which lets the facts be painted for a fixed time.
double WorkspaceTrackerDisplay::_now() const { return now_override > 0 ? now_override : Kit::server_time(); }

QStringList WorkspaceTrackerDisplay::ids() const
{
    QStringList out;
    for (const Dict& r : rows_)
        out << r.get_text(QStringLiteral("id"));
    return out;
}

// Takes the first LIMIT usable entries in the order given. Entries that are not dictionaries, have
// unknown ids or repeat an id are skipped without using up a place.
void WorkspaceTrackerDisplay::sync_rows(const engine::Array& selected)
{
    QList<Dict> next;
    QStringList taken;
    for (const Var& v : selected) {
        if (next.size() >= LIMIT)
            break;
        if (!v.is_dict())
            continue;
        const QString id = v.get_text(QStringLiteral("id"));
        if (!WorkspaceTrackerModel::known_id(id) || taken.contains(id))
            continue;
        taken << id;
        next << v.dict();
    }
    if (next == rows_)
        return;
    // Only a change in the ids or their order breaks off input; new facts for the same ids let a
    // drag go on. This must run before rows_ is replaced, as ids() still reads the old rows.
    if (taken != ids())
        cancel_input();
    rows_ = next;
    // The pill stays on its row while that is listed, else moves to the first, or to an empty id
    // when there are no rows.
    if (!taken.contains(pill_id_))
        pill_id_ = taken.value(0);
    _rebuild();
}

void WorkspaceTrackerDisplay::_rebuild()
{
    if (!layer_)
        return;
    if (rows_.isEmpty())
        expanded_ = false;
    const QStringList want = ids();
    // Runs backwards so that removeAt does not shift cards still to be checked. hide() takes the
    // card away at once and ends its drag through hideEvent; deleteLater is used because a slot
    // could bring us here from the card's own mouse handler.
    for (int i = cards_.size() - 1; i >= 0; --i) {
        auto* c = static_cast<TrackerCard*>(cards_[i]);
        if (!want.contains(c->id_)) {
            c->hide();
            c->deleteLater();
            cards_.removeAt(i);
        }
    }
    QList<WorkspacePaintedPart*> ordered;
    for (const QString& id : want) {
        TrackerCard* found = nullptr;
        for (auto* c : cards_) {
            if (static_cast<TrackerCard*>(c)->id_ == id)
                found = static_cast<TrackerCard*>(c);
        }
        if (!found)
            found = new TrackerCard(this, id, layer_);
        // Reused cards are laid out again as well, since touch and passive change their hits.
        found->relayout();
        found->setVisible(!phone_);
        found->update();
        ordered << found;
    }
    // The cards now follow the order of the rows. Nothing is lost by the assignment: unwanted
    // cards were removed above, and sync_rows lets no id in twice.
    cards_ = ordered;
    // The pill is made once, on the desktop too, and from then on only shown or hidden.
    if (!pill_)
        pill_ = new TrackerPill(this, layer_);
    static_cast<TrackerPill*>(pill_)->relayout();
    // In passive mode the pill disappears altogether, while the cards remain as outlines.
    pill_->setVisible(phone_ && !passive_ && !rows_.isEmpty());
    pill_->update();
}

void WorkspaceTrackerDisplay::set_phone(bool on)
{
    if (on == phone_)
        return;
    phone_ = on;
    // Ends a card's drag before the rebuild hides the cards. The list is folded directly here, so
    // shape_changed does not follow; set_expanded is what emits it.
    cancel_input();
    expanded_ = false;
    _rebuild();
}

void WorkspaceTrackerDisplay::set_touch(bool on)
{
    if (on == touch_)
        return;
    touch_ = on;
    cancel_input();
    _rebuild();
}

void WorkspaceTrackerDisplay::set_passive(bool on)
{
    if (on == passive_)
        return;
    passive_ = on;
    // Leaving passive mode has nothing to cancel, because no press is accepted while it lasts.
    if (on) {
        cancel_input();
        expanded_ = false;
    }
    _rebuild();
}

void WorkspaceTrackerDisplay::set_expanded(bool on)
{
    // A wish to unfold counts only on an active phone pill with rows. On the desktop,
    // set_expanded(true) becomes false, equals the present state and returns without a signal.
    const bool next = on && phone_ && !passive_ && !rows_.isEmpty();
    if (next == expanded_)
        return;
    expanded_ = next;
    _rebuild();
    Q_EMIT shape_changed();
}

void WorkspaceTrackerDisplay::cancel_input()
{
    if (pill_)
        static_cast<TrackerPill*>(pill_)->cancel();
    if (!dragging_.isEmpty()) {
        // The id is copied and dragging_ cleared first, so a slot that calls back in finds no drag
        // and the end is reported once.
        const QString id = dragging_;
        dragging_.clear();
        Q_EMIT drag_finished(id, QPointF(), true);
    }
}

QWidget* WorkspaceTrackerDisplay::card(const QString& id) const
{
    for (auto* c : cards_) {
        if (static_cast<TrackerCard*>(c)->id_ == id)
            return c;
    }
    return nullptr;
}

QWidget* WorkspaceTrackerDisplay::phone_face() const { return pill_; }

void WorkspaceTrackerDisplay::cycle(bool forward)
{
    if (!phone_ || passive_ || rows_.size() < 2)
        return;
    const QStringList list = ids();
    // A pill id that is not listed gives -1 and is treated as the first row.
    const int at = std::max(0, int(list.indexOf(pill_id_)));
    // Going back adds size - 1 so that the index cannot turn negative: from row 0 of three, (0 +
    // 2) % 3 is 2, the last row.
    pill_id_ = list[(at + (forward ? 1 : list.size() - 1)) % list.size()];
    if (pill_)
        pill_->update();
}

void WorkspaceTrackerDisplay::run_gesture(Gesture g)
{
    // Checked again here, since the mode may have changed between press and release.
    if (!phone_ || passive_)
        return;
    if (g == Gesture::Next)
        cycle(true);
    else if (g == Gesture::Previous)
        cycle(false);
    else if (g == Gesture::Tap)
        set_expanded(!expanded_);
}

// An id with no row gives an empty title, which is also what the pill gets while its id is empty.
QString WorkspaceTrackerDisplay::title_of(const QString& id) const
{
    for (const Dict& r : rows_) {
        if (r.get_text(QStringLiteral("id")) == id)
            return WorkspaceTrackerModel::title(r);
    }
    return {};
}

QString WorkspaceTrackerDisplay::sub_of(const QString& id) const
{
    for (const Dict& r : rows_) {
        // The facts are worked out for the time of the call, so a painted card is as current as
        // its last repaint.
        if (r.get_text(QStringLiteral("id")) == id)
            return WorkspaceTrackerModel::facts(r, _now());
    }
    return {};
}
