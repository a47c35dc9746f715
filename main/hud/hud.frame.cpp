// Hud: the column at the frame's top left under the capsule (the duel strip, the fireteam
// invite, the loot prompt at its own place, the Titan panel), and what keeps clear of it.
#include "main/hud/hud.h"

#include "hud/drawer_mode.h"
#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "kit/kit.h"

#include <algorithm>
#include <cmath>

// Stacks the widgets at the frame's top left and reports the room they take. _stack_frame_top runs
// each frame and asks _frame_slot for each place in a fixed order, so a part gives way to the
// capsule and to parts before it, not to later ones. The loot prompt counts as taken room but is
// not moved here. The phone helpers work out what must stay clear of an open fleet drawer or the
// Titan panel.
QRectF Hud::_frame_slot(QWidget* part, const QRectF& want) const
{
    QList<QRectF> taken;
    if (caps_.cap && caps_.cap->isVisible() && caps_.cap_rest_bottom_ > 0) {
        // Only the capsule's resting height counts. The bottom is an inclusive row: top 10 and
        // resting bottom 49 give a height of 40.
        const QRect c = caps_.cap->geometry();
        taken << QRectF(c.left(), c.top(), c.width(), caps_.cap_rest_bottom_ + 1 - c.top());
    }
    QWidget* prompt = chat_ ? chat_->frame_prompt() : nullptr;
    for (QWidget* w : {strips_.duel_strip, strips_.team_strip, prompt, static_cast<QWidget*>(caps_.titan_hud)}) {
        if (!w) continue;
        // Stopping at the part itself is what makes the list's order the stacking order.
        if (w == part) break;
        if (w->isVisibleTo(w->parentWidget())) taken << QRectF(w->geometry());
    }
    // Down past whatever it meets, until it meets nothing.
    QRectF r = want;
    // Moving past one block can run into another, so the list is gone through again. Each move
    // goes further down, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRectF& t : taken)
            if (t.intersects(r)) {
                r.moveTop(std::ceil(t.bottom()) + Kit::GAP);
                moved = true;
            }
    }
    return r;
}

QRectF Hud::_phone_foot_frame(const Kit::Rects& r) const
{
    QRectF f = r["frame"];
    if (!r.phone || drawer_open_ != DrawerMode::FLEET) return f;
    const double left = r["fleet_col"].right() + Kit::EDGE;
    // With the frame's right at 900, a left of 400 leaves 500 and is used; a left of 500 leaves
    // 400, under the minimum of 420, and the frame stays whole.
    if (f.right() - left >= DRAWER_DOCK_MIN) f.setLeft(std::max(f.left(), left));
    return f;
}

QRectF Hud::_phone_keep_out(const Kit::Rects& r) const
{
    if (!r.phone || !caps_.titan_hud || !caps_.titan_hud->isVisible()) return {};
    return QRectF(caps_.titan_hud->geometry());
}

QRectF Hud::_phone_titan_block(const Kit::Rects& r) const
{
    QRectF block = _phone_keep_out(r);
    // The calls row only extends a shown Titan panel; alone it makes no block.
    if (QWidget* calls = chat_ ? chat_->titan_calls() : nullptr; calls && !block.isEmpty()) block |= QRectF(calls->geometry());
    return block;
}

void Hud::_stack_frame_top()
{
    const Kit::Rects& r = rects();
    QRectF f = r["frame"];
    auto put = [this](QWidget* w, const QRectF& want) {
        if (!w || !w->isVisibleTo(w->parentWidget())) return;
        const QPoint at = _frame_slot(w, want).topLeft().toPoint();
        // Moving only on a change spares needless move events each frame.
        if (w->pos() != at) w->move(at);
    };
    put(strips_.duel_strip, QRectF(f.topLeft(), QSizeF(strips_.duel_strip ? strips_.duel_strip->size() : QSize())));
    put(strips_.team_strip, QRectF(f.topLeft() + QPointF(0, TEAM_STRIP_DOWN), QSizeF(strips_.team_strip ? strips_.team_strip->size() : QSize())));
    // Beside an open phone fleet drawer (and its tab), as the capsule's band is.
    if (r.phone && drawer_open_ == DrawerMode::FLEET) f.setLeft(std::max(f.left(), _drawer_band(r["capsule"]).left()));
    // The left edge shifted for the drawer applies to the Titan panel alone, as the strips are
    // already placed.
    if (caps_.titan_hud) put(caps_.titan_hud, QRectF(f.topLeft() + QPointF(0, 2), QSizeF(caps_.titan_hud->size())));
    // The goal chip keeps clear of the column and the dock bar as they stand now.
    const QRectF column = _frame_column();
    const double foot = _dock_foot();
    // Compared after the moves above, so the goal chip follows this frame's positions.
    if (column != caps_.column_was_ || foot != caps_.dock_foot_was_) {
        caps_.column_was_ = column;
        caps_.dock_foot_was_ = foot;
        _place_goal_chip();
    }
}

QList<QRectF> Hud::_frame_parts() const
{
    QList<QRectF> parts;
    for (QWidget* w : {strips_.duel_strip, strips_.team_strip, chat_ ? chat_->frame_prompt() : nullptr})
        if (w && w->isVisible()) parts << QRectF(w->geometry());
    // A Titan panel still smaller than its minimum counts at the minimum: 200 by 80 with a minimum
    // height of 120 takes 120.
    if (caps_.titan_hud && caps_.titan_hud->isVisible())
        parts << QRectF(caps_.titan_hud->geometry().topLeft(), QSizeF(caps_.titan_hud->size().expandedTo(caps_.titan_hud->minimumSize())));
    if (QWidget* calls = chat_ ? chat_->titan_calls() : nullptr) parts << QRectF(calls->geometry());
    return parts;
}

QRectF Hud::_under_capsule_room(const QRectF& band) const
{
    if (!caps_.cap || !caps_.cap->isVisible()) return band;
    const QRect c = caps_.cap->geometry();
    const double left = std::min(band.left(), double(c.left()));
    // x plus width is used because QRect::right() falls one short of the true edge.
    const double right = std::max(band.right(), double(c.x() + c.width()));
    return QRectF(left, band.top(), right - left, band.height());
}

QRectF Hud::_frame_column() const
{
    // Starts as a null rectangle, which uniting ignores, so the origin is not drawn into the
    // column.
    QRectF column;
    for (const QRectF& p : _frame_parts()) column |= p;
    return column;
}
