/*
 * Computes the loot prompt's rectangle in two stages: base picks the spot from the frame, dock and
 * keep-out area, and place moves it only if an open chat overlaps that spot. The result also tells
 * the chat how much height to reserve.
 */
#include "hud/loot_seat.h"

#include "kit/kit.h"

#include <algorithm>

QRectF LootSeat::base(const Inputs& in)
{
    const double h = std::max(MIN_H, in.prompt_h);
    const QRectF f = in.frame;
    if (!in.phone) return QRectF(f.left(), f.top() + 80, std::min(560.0, f.width()), h);
    double foot = in.dock_top;
    if (in.command_bar_top >= 0.0) foot = std::min(foot, in.command_bar_top);
    QRectF r(f.left(), std::max(f.top(), foot - Kit::EDGE - h), f.width(), h);
    // Beside what it would cover, where the room there takes the prompt whole.
    if (!in.keep_out.isEmpty() && in.keep_out.intersects(r)) {
        const double left = in.keep_out.right() + Kit::EDGE;
        if (f.right() - left >= in.prompt_w) r = QRectF(left, r.top(), f.right() - left, h);
    }
    return r;
}

LootSeat::Seat LootSeat::place(const Inputs& in)
{
    const QRectF b = base(in);
    const double h = b.height();
    const Chat& c = in.chat;
    Seat seat{b, Mode::Clear, 0.0};
    // Shrinking by half a pixel keeps a chat that merely touches the prompt from counting as an
    // overlap.
    if (!c.exists || !c.open || !c.shown || c.low || !c.rect.intersects(b.adjusted(0.5, 0.5, -0.5, -0.5))) return seat;
    if (!in.phone && c.rect.bottom() + 2 * Kit::EDGE + h <= in.dock_top) {
        seat.rect = QRectF(b.left(), c.rect.bottom() + Kit::EDGE, b.width(), h);
        seat.mode = Mode::Under;
        return seat;
    }
    seat.mode = Mode::In;
    seat.reserve = h + GAP;
    double top;
    // While the chat's band is still short of the room asked for, the prompt stands above the
    // chat, held inside the view and clear of the field.
    if (c.has_room && c.band < c.room - 0.5) {
        top = c.rect.top() - (GAP + h);
        top = std::max(top, in.view.top());
        top = std::min(top, c.field_top - GAP - h);
    } else {
        top = c.has_room ? c.prompt_top : c.field_top - h;
        top = std::max(top, c.body_top);
    }
    seat.rect = QRectF(c.inner.left(), top, c.inner.width(), h);
    return seat;
}
