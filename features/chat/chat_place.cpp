#include "chat/chat_place.h"

#include <algorithm>
#include <cmath>

namespace {

// Held between lo and hi; where the range is empty the first bound wins.
double hold(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

ChatPlace::Out ChatPlace::place(const Inputs& in)
{
    Out out;
    QRectF col = in.chat;
    if (in.phone) {
        col = QRectF(in.plate.left(), col.top(), in.plate.width(), col.height());
        if (in.phone_room.width() > 0.0 && in.phone_room.height() > 0.0) {
            const double left = std::max(col.left(), in.phone_room.left());
            const double right = std::min(col.right(), in.phone_room.right());
            const double foot = std::min(col.bottom(), in.phone_room.bottom());
            col = QRectF(left, col.top(), std::max(0.0, right - left), std::max(0.0, foot - col.top()));
        }
    }
    out.column = col;
    const double room = std::max(0.0, col.height() - (in.low ? SHEET_HEAD : 0.0));
    double h = in.tall ? room : std::min(NORMAL_MAX, room);
    if (!in.tall) {
        if (in.roster > 0.0)
            h = std::min(room, std::max(h, in.chrome + in.roster + in.prompt_room + ROSTER_LINES * in.line));
        else if (in.prompt_room > 0.0)
            h = std::min(room, std::max(h, in.chrome + in.prompt_room + in.line));
    }
    h = std::max(h, in.least);
    double top = in.low ? col.bottom() - h : col.top();
    double left = col.left();
    if (!in.phone && !in.low && in.keys <= 0.0 && !in.offset.isNull()) {
        left = hold(left + in.offset.x(), in.view.left(), in.view.right() - col.width());
        const double ceiling = std::max(in.view.top(), col.top());
        top = hold(top + in.offset.y(), ceiling, in.view.bottom() - h);
    }
    double band = in.prompt_room;
    if (in.keys > 0.0) {
        const double keys_top = in.view.height() - in.keys - KEYS_ABOVE;
        if (top + h > keys_top) {
            top = col.top();
            const double least = in.least;
            h = std::min(h, std::max(keys_top - top, least));
            top = std::max(0.0, std::min(top, keys_top - h));
            band = h - least >= in.prompt_room ? in.prompt_room : 0.0;
            if (band <= 0.0 && in.prompt_room > 0.0 && top < in.view.top() + in.prompt_room) {
                const double d = std::min(in.view.top() + in.prompt_room - top, std::max(0.0, h - least));
                top += d;
                h -= d;
            }
            out.keys_least = least;
        }
    }
    out.rect = QRectF(left, top, col.width(), std::max(0.0, h));
    out.band = band;
    return out;
}

double ChatPlace::line_height(double font_height, int body_px) { return std::max(font_height + 3.0, 1.6 * body_px); }

ChatPlace::Window ChatPlace::roster_window(double room, double natural, const QList<double>& cuts)
{
    room = std::max(0.0, room);
    if (natural <= room) return {natural, false};
    double best = -1.0;
    for (double c : cuts) {
        const double edge = std::ceil(c);
        if (edge <= room && edge > best) best = edge;
    }
    if (best < 0.0) best = std::floor(room);
    return {best, natural - best > 0.5};
}

QPointF ChatPlace::placed_offset(const QRectF& dock, const QRectF& chat, const QPointF& offset)
{
    if (offset.isNull()) return {};
    return dock.topLeft() - chat.topLeft();
}
