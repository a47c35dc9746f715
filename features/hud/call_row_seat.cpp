#include "hud/call_row_seat.h"

#include "kit/kit.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
    auto narrowed = [&](QRectF c) {
        for (const QRectF& k : in.keep_out) {
            if (k.isEmpty() || !k.intersects(c)) continue;
            if (k.center().x() < c.center().x()) c.setLeft(k.right() + edge);
            else c.setRight(k.left() - edge);
        }
        return c;
    };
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
        auto fits = [&](const QRectF& t) {
            return t.top() >= in.cap_foot + edge && in.centre.contains(t) && !over_hex(t) && !danger(t) && !covered(t);
        };
        bool seated = false;
        for (const QRectF& t : tries)
            if (fits(t)) {
                r = t;
                seated = true;
                break;
            }
        // Else at the map centre's left or right edge, at the lowest level clear of what it
        // keeps out (its own line, or right above or right below one of them), in its width or
        // narrowed clear of them to its least width (lines cut short): an expanded tracker under
        // the Titan column leaves no room for it on the dock's line.
        if (!seated) {
            QList<double> tops{rest.top()};
            for (const QRectF& k : in.keep_out)
                if (!k.isEmpty()) tops << k.top() - edge - h << std::ceil(k.bottom()) + edge;
            std::sort(tops.begin(), tops.end(), std::greater<double>());
            for (const double top : tops) {
                if (top > rest.top()) continue;
                const QRectF sides[] = {QRectF(in.centre.left() + edge, top, w, h), QRectF(in.centre.right() - edge - w, top, w, h)};
                std::optional<QRectF> at;
                for (const QRectF& t : sides)
                    if (!at && fits(t)) at = t;
                for (const QRectF& t : sides) {
                    const QRectF c = narrowed(t);
                    if (!at && in.least_width > 0.0 && c.width() >= in.least_width && fits(c)) at = c;
                }
                if (!at) continue;
                r = *at;
                seated = true;
                break;
            }
        }
        // No clear place in the map: the row gives way whole until one frees.
        if (!seated) return Seat{rest, false, false};
    }
    // On a phone, clear of what it would cover: the first of its places (this one, where it
    // rests, beside the own hex on either side, above it) that, narrowed clear of the parts
    // it meets, keeps its side form's room and stays off the own hex.
    if (in.phone && covered(r)) {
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
