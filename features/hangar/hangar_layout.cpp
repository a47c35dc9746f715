/*
 * Computes the hangar's rectangles from sizes alone, working from the bottom up and then from the
 * top down. layout places the capsule and perhaps a filter line, which fixes the floor; desktop or
 * phone then fills the space between top and floor. Later rectangles are derived from earlier
 * ones, window to name to ruler to stage, so the order of the steps matters.
 */
#include "hangar/hangar_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// If lo exceeds hi, lo wins.
double clampd(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

HangarLayout::Out HangarLayout::layout(const In& in)
{
    Out out;
    const double w = in.size.width(), h = in.size.height();
    out.phone = in.phone;
    out.narrow = w < NARROW_W;
    out.top = in.plate_bottom + 10.0;
    // The filter stands in the capsule's row when the row with it fits.
    const double with_filter = in.row_w + in.filter.width() + 4.0;
    // The 20 is the capsule's side padding and the 24 its margin to the edges. A row of 400 with a
    // filter of 150 needs 554, so it fits from a width of 598.
    out.filter_in_row = with_filter + 20.0 <= w - 24.0;
    const double row_w = out.filter_in_row ? with_filter : in.row_w;
    const double cap_h = in.phone ? PHONE_CAPSULE_H : CAPSULE_H;
    const double cap_w = row_w + 20.0;
    out.capsule = QRectF(std::floor((w - cap_w) / 2.0), h - (in.phone ? PHONE_FLOAT : FLOAT) - cap_h, cap_w, cap_h);
    out.floor = out.capsule.top() - 10.0;
    if (!out.filter_in_row) {
        const QSizeF f = in.filter;
        out.filter = QRectF(std::floor((w - f.width()) / 2.0), out.capsule.top() - 6.0 - f.height(), f.width(), f.height());
        // A separate filter line lowers the usable height. On a desktop 800 high the capsule's top
        // is 724 and the floor 714; a filter 30 high starts at 688 and moves the floor to 678.
        out.floor = out.filter.top() - 10.0;
    }
    if (in.phone) phone(in, out);
    else desktop(in, out);
    return out;
}

// Appends the seven cards in a fixed order, which readers of the list depend on by index. With the
// desktop sizes both columns are 156 high: 72 + 8 + 2 * 36 + 4 on the left, 4 * 36 + 3 * 4 on the
// right.
void HangarLayout::columns(Out& out, double w, double block_top, double card_w, double card_h, double row_h, double gap)
{
    out.cards.clear();
    // Left: Fitting, then Repair and Insurance; right: Market, Industry, Stash, Haven board.
    const double lx = 12.0, rx = w - 12.0 - card_w;
    out.cards << QRectF(lx, block_top, card_w, card_h);
    for (int i = 0; i < 2; ++i) out.cards << QRectF(lx, block_top + card_h + 8.0 + i * (row_h + gap), card_w, row_h);
    for (int i = 0; i < 4; ++i) out.cards << QRectF(rx, block_top + i * (row_h + gap), card_w, row_h);
}

void HangarLayout::desktop(const In& in, Out& out)
{
    const double w = in.size.width(), h = in.size.height();
    const bool narrow = out.narrow;
    const double card_h = narrow ? CARD_H_NARROW : CARD_H;
    const double card_w = clampd(std::floor(w * 0.26), 160.0, 214.0);
    const double win_w = std::min(w * (narrow ? 0.7 : 0.82), 1360.0);
    double win_h = clampd(h * (narrow ? 0.13 : 0.42), 56.0, 430.0);
    const double col_h = card_h + 8.0 + 2.0 * ROW_H + ROW_GAP;
    double col_top = out.floor - col_h - 22.0;
    double win_top = out.top + 12.0;
    if (!narrow) {
        // The window keeps 70 above the columns but never rises past top + 12; what is missing
        // comes off its height. With height 600, top 70 and floor 514, col_top is 336, the window
        // starts at 82 and shrinks from 252 to 184.
        win_top = std::max(out.top + 12.0, col_top - 70.0 - win_h);
        win_h = std::min(win_h, col_top - 70.0 - win_top);
    }
    win_h = std::max(win_h, 40.0);
    out.window = QRectF(std::floor((w - win_w) / 2.0), win_top, win_w, win_h);
    out.backdrop_shown = true;
    out.backdrop = QRectF(out.window.left() + 1.0, out.window.top() + 1.0, std::max(1.0, win_w - 2.0),
                          std::max(1.0, win_h - 2.0));
    out.name = QRectF(0.0, out.window.bottom() + 8.0, w, 46.0);
    out.ruler = QRectF(std::floor((w - RULER_W) / 2.0), out.name.bottom() + 4.0, RULER_W, RULER_H);
    out.ruler_shown = true;
    out.stage_top = out.ruler.top() + 16.0;
    const double wall_top = std::max(out.top, out.window.top() - 28.0);
    out.wall = QRectF(w * 0.06, wall_top, w * 0.88, out.ruler.top() + (narrow ? 22.0 : 30.0) - wall_top);
    out.cards_narrow = narrow;
    out.cards.clear();
    if (narrow) {
        // The 40 is two margins of 12 and two gaps of 8. The first card takes the whole block, 112
        // high, and the other six fill two columns of three, each 34 high.
        const double cw = std::floor((w - 40.0) / 3.0);
        const double block_h = 2.0 * card_h + 8.0;
        const double block_top = out.floor - block_h;
        const double small_h = std::floor((block_h - 8.0) / 3.0);
        out.cards << QRectF(12.0, block_top, cw, block_h);
        for (int c = 1; c <= 2; ++c)
            for (int i = 0; i < 3; ++i)
                out.cards << QRectF(12.0 + c * (cw + 8.0), block_top + i * (small_h + 4.0), cw, small_h);
        const double bottom = block_top - 22.0;
        out.cradle = QRectF(w * 0.18, out.stage_top, w * 0.64, std::max(40.0, bottom - out.stage_top));
    } else {
        // From the window's foot to the stage is 8 + 46 + 4 + 16 = 74, more than the 70 kept
        // above, so the columns may move down. In the example with height 600 they go from 336 to
        // 340.
        col_top = std::max(out.stage_top, col_top);
        columns(out, w, col_top, card_w, card_h, ROW_H, ROW_GAP);
        const double gap_l = 12.0 + card_w + CARD_GAP;
        out.cradle = QRectF(gap_l, col_top, w - 2.0 * gap_l, std::max(60.0, col_h));
    }
    out.cradle_room = out.cradle;
    // A desktop keeps no room for a tracker, whatever the input holds.
    out.tracker = QRectF();
    out.tracker_fits = true;
    Q_UNUSED(h);
}

void HangarLayout::phone(const In& in, Out& out)
{
    const double w = in.size.width();
    const double card_w = clampd(std::floor(w * 0.26), 160.0, 214.0);
    // The taller column decides: 154 on the left against 194 on the right.
    const double block_h = std::max(PHONE_CARD_H + 8.0 + 2.0 * TAP + PHONE_CARD_GAP, 4.0 * TAP + 3.0 * PHONE_CARD_GAP);
    const double block_top = std::max(out.top, out.floor - block_h);
    out.cards_narrow = false;
    columns(out, w, block_top, card_w, PHONE_CARD_H, TAP, PHONE_CARD_GAP);
    const double gap_l = 12.0 + card_w + CARD_GAP;
    double mid_w = w - 2.0 * gap_l;
    double mid_x = gap_l;
    // Side cards can use up a small width, so the middle column has a least width of 80 and is
    // then centred.
    if (mid_w < 80.0) {
        mid_w = 80.0;
        mid_x = std::floor((w - mid_w) / 2.0);
    }
    out.middle_w = mid_w;
    const double room = std::max(0.0, out.floor - out.top);
    // The window takes about a third of the room but leaves 108 for what stands below. A room of
    // 160 gives 52; a room of 140 gives 32, which is under 40, so the window is dropped and the
    // name moves up to the top.
    double win_h = std::min(clampd(std::floor(room * 0.32), PHONE_WINDOW_MIN_H, 110.0), room - PHONE_WINDOW_RESERVE);
    if (win_h < PHONE_WINDOW_SHORT_H) win_h = 0.0;
    out.window = QRectF(mid_x + 8.0, out.top + 8.0, std::max(0.0, mid_w - 16.0), win_h);
    out.backdrop_shown = win_h > 0.0;
    out.backdrop = out.backdrop_shown ? QRectF(out.window.left() + 1.0, out.window.top() + 1.0,
                                               std::max(1.0, out.window.width() - 2.0), std::max(1.0, win_h - 2.0))
                                      : QRectF();
    const double name_top = std::min(out.floor, win_h > 0.0 ? out.window.bottom() + 8.0 : out.top + 2.0);
    out.name = QRectF(mid_x, name_top, mid_w, std::max(0.0, std::min(PHONE_NAME_H, out.floor - name_top)));
    const double ruler_w = std::min(RULER_W, mid_w);
    out.ruler = QRectF(mid_x + std::floor((mid_w - ruler_w) / 2.0), out.name.bottom() + 4.0, ruler_w, RULER_H);
    // The name is cut at the floor, but the ruler is not, so it is hidden when it would pass it.
    out.ruler_shown = out.ruler.bottom() <= out.floor;
    out.stage_top = std::min(out.floor, out.ruler.top() + 12.0);
    const double wall_top = std::max(out.top - 10.0, out.window.top() - 20.0);
    out.wall = QRectF(w * 0.06, wall_top, w * 0.88, out.ruler.top() + 22.0 - wall_top);
    out.cradle_room = QRectF(mid_x, out.stage_top, mid_w, std::max(0.0, out.floor - out.stage_top));
    fit_cradle(out, in.tracker);
}

// Starts from cradle_room each time, not from the last cradle, so it can be called again with
// another tracker once the layout is made.
bool HangarLayout::fit_cradle(Out& out, const QRectF& tracker)
{
    const QRectF room = out.cradle_room;
    out.cradle = room;
    out.tracker = tracker;
    bool fits = tracker.isEmpty() ||
                (tracker.left() >= room.left() - 1.0 && tracker.right() <= room.right() + 1.0 && tracker.bottom() <= room.bottom());
    if (fits && !tracker.isEmpty() && tracker.intersects(room)) {
        const double start = tracker.bottom() + EDGE;
        // The cradle begins 8 below the tracker. In a room ending at 300, a tracker ending at 240
        // leaves 52 and fits; one ending at 255 leaves 37, under the least 40, and is refused. A
        // tracker wholly above the room fits without taking anything.
        if (room.bottom() - start >= PHONE_CRADLE_MIN_H) out.cradle = QRectF(room.left(), start, room.width(), room.bottom() - start);
        else fits = false;
    }
    if (!fits) {
        out.cradle = room;
        out.tracker = QRectF();
    }
    out.tracker_fits = fits;
    return fits;
}
