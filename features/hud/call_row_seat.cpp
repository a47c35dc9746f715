#include "hud/call_row_seat.h"

#include "kit/kit.h"

#include <algorithm>
#include <cmath>

CallRowSeat::Seat CallRowSeat::place(const Inputs& in)
{
    const double edge = Kit::EDGE;
    const QRectF f = in.frame;
    const double w = in.phone ? f.width() : std::min({360.0, f.width(), std::max(in.row.width(), 0.0)});
    const double h = in.row.height();
    double foot = in.dock_top;
    for (const std::optional<double>& top : {in.power_top, in.command_bar_top})
        if (top) foot = std::min(foot, *top);
    if (!in.phone && in.command_top) foot = std::min(foot, *in.command_top);
    if (in.phone && in.loot_top) foot = std::min(foot, *in.loot_top);
    const double left = std::floor(f.center().x() - w / 2.0);
    QRectF r(left, std::max(f.top(), foot - edge - h), w, h);
    const bool off_hex = in.own_hex.isEmpty();
    auto over_hex = [&in](const QRectF& at) { return !in.own_hex.isEmpty() && at.intersects(in.own_hex); };
    auto covered = [&in](const QRectF& at) {
        return std::any_of(in.keep_out.begin(), in.keep_out.end(), [&at](const QRectF& k) { return !k.isEmpty() && k.intersects(at); });
    };
    auto danger = [&in](const QRectF& at) { return in.danger && in.danger(at); };
    const QRectF rest = r;
    if (in.new_look && in.phone && !off_hex && over_hex(r)) {
        const double left_room = in.own_hex.left() - f.left() - edge;
        const double right_room = f.right() - in.own_hex.right() - edge;
        const bool right = right_room >= left_room;
        const double room = right ? right_room : left_room;
        if (room >= in.side_width) {
            const double x = right ? in.own_hex.right() + edge : f.left();
            r = QRectF(x, r.top(), room, h);
        } else if (in.own_hex.top() - edge - h >= in.cap_foot + edge) {
            r.moveTop(in.own_hex.top() - edge - h);
        }
    } else if (in.new_look && !in.phone && in.shown && (danger(r) || covered(r))) {
        const double step = h + edge;
        const QRectF tries[] = {r.translated(0, -step),
                                QRectF(in.centre.left() + edge, r.top(), w, h),
                                QRectF(in.centre.right() - edge - w, r.top(), w, h),
                                r.translated(0, -2 * step)};
        for (const QRectF& t : tries) {
            if (t.top() < in.cap_foot + edge || !in.centre.contains(t) || over_hex(t) || danger(t) || covered(t)) continue;
            r = t;
            break;
        }
    }
    // On a phone, clear of what it would cover: the first of its places (this one, where it
    // rests, beside the own hex on either side, above it) that, narrowed clear of the parts
    // it meets, keeps its side form's room and stays off the own hex.
    if (in.phone && covered(r)) {
        auto narrowed = [&](QRectF c) {
            for (const QRectF& k : in.keep_out) {
                if (k.isEmpty() || !k.intersects(c)) continue;
                if (k.center().x() < c.center().x()) c.setLeft(k.right() + edge);
                else c.setRight(k.left() - edge);
            }
            return c;
        };
        QList<QRectF> places{r, rest};
        if (!off_hex) {
            places << QRectF(in.own_hex.right() + edge, rest.top(), f.right() - in.own_hex.right() - edge, h)
                   << QRectF(f.left(), rest.top(), in.own_hex.left() - edge - f.left(), h);
            if (in.own_hex.top() - edge - h >= in.cap_foot + edge)
                places << QRectF(f.left(), in.own_hex.top() - edge - h, f.width(), h);
        }
        bool seated = false;
        for (const QRectF& p : places) {
            const QRectF c = narrowed(p);
            if (c.width() >= in.side_width && !covered(c) && !over_hex(c)) {
                r = c;
                seated = true;
                break;
            }
        }
        // Too tight for the side form everywhere (a Titan panel and a goal chip beside it): the
        // full form in the first clear room that takes its least width, its lines cut short.
        if (!seated && in.least_width > 0.0) {
            for (const QRectF& p : places) {
                const QRectF c = narrowed(p);
                if (c.width() >= in.least_width && !covered(c) && !over_hex(c)) {
                    return Seat{c, false};
                }
            }
        }
    }
    return Seat{r, in.phone && r.width() < f.width() - 0.5};
}
