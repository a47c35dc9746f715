/*
 * Plain arithmetic that turns widths, heights and rectangles into layout choices, with nothing
 * kept between calls. All lengths must share one unit, and the rectangles given to
 * inspector_room() one coordinate system.
 */
#include "fitting/fitting_modes.h"

#include <algorithm>
#include <cmath>

double FittingModes::inner_w(double workspace_w, double sheet_w, double placed_w, double least_w)
{
    // A workspace of 900 with a least width of 700 gives the smaller of 868 and 668, so 668.
    double inner = workspace_w > 0 ? workspace_w - 32 : (sheet_w > 0 ? sheet_w - 32 : placed_w - 32);
    if (least_w > 0) inner = std::min(inner, least_w - 32);
    return std::max(0.0, inner);
}

bool FittingModes::wide(double inner, bool phone, bool paired) { return inner >= WIDE_MIN && !phone && !paired; }

int FittingModes::stat_columns(double inner, bool is_wide, bool paired)
{
    return (is_wide || paired || inner < TWO_UP_MIN) ? 1 : 2;
}

double FittingModes::page_w(double inner, bool column_beside)
{
    return column_beside ? inner - STACK_GAP - STATS_W : inner;
}

bool FittingModes::bar_stacks(double page, double one_row_w, bool phone_stack)
{
    return phone_stack || page < std::max(FOOT_ONE_ROW, one_row_w);
}

double FittingModes::below_stage(double bar_or_hint_h, bool list_has_cells, bool notice_shows, double notice_h)
{
    // A list with cells adds 60: one row of 48, 4 more for the row and a gap of 8.
    return bar_or_hint_h + 8 + (list_has_cells ? CELL + 4 + 8 : 0) + 2 + (notice_shows ? notice_h + 8 : 0);
}

double FittingModes::wide_stage_min(double page_h, double below)
{
    return std::clamp(page_h - below, STAGE_WIDE_MIN, STAGE_WIDE_MAX);
}

double FittingModes::narrow_stage_min(double page_h, double stage_least, double key)
{
    // With a page of 500, a least stage of 200 and a key of 150, 338 is left and the cap makes it
    // 320. Without a key, or with too little left, the stage takes the whole page height.
    if (key > 0 && page_h - STACK_GAP - key >= stage_least) return std::min(page_h - STACK_GAP - key, STAGE_NARROW_MAX);
    return std::max(stage_least, page_h);
}

QRectF FittingModes::inspector_room(const RoomIn& in)
{
    const double top = in.sheet.top() + INSET;
    double bottom = in.sheet.bottom() - INSET;
    // The bar limits the card only if at least ROOM_MIN stays above it; otherwise the list's top
    // does, if it shows.
    if (in.bar.width() > 0 && in.bar.height() > 0 && in.bar.top() - LIST_GAP - top >= ROOM_MIN)
        bottom = in.bar.top() - LIST_GAP;
    else if (in.list_shows)
        bottom = in.list.top() - LIST_GAP;
    double right = in.sheet.right() - INSET;
    if (in.column_beside && in.column.width() > 0 && in.column.left() - STACK_GAP - in.sheet.left() - INSET >= in.card_w)
        right = in.column.left() - STACK_GAP;
    // A card at the right edge would cover the wells here, so the room ends above them, again only
    // if ROOM_MIN remains.
    if (!in.phone && in.slots.width() > 0 && in.slots.height() > 0 && right - in.card_w < in.slots.right() &&
        in.slots.top() < bottom && in.slots.top() - LIST_GAP - top >= ROOM_MIN)
        bottom = in.slots.top() - LIST_GAP;
    double h = std::max(0.0, bottom - top);
    if (in.phone) h = std::max(h, std::min(ROOM_MIN, in.sheet.bottom() - INSET - top));
    const double left = in.sheet.left() + INSET;
    return QRectF(left, top, std::max(0.0, right - left), std::max(0.0, h));
}

int FittingModes::bring_list_scroll(double list_top, double list_h, double sheet_top, double view_top, double view_bottom,
                                    int current, bool phone)
{
    const double row_end = list_top + std::min(list_h, CELL + 4);
    const double top = sheet_top + 8;
    const bool row_in_view = row_end <= view_bottom && row_end >= view_top;
    if (row_in_view && list_top - LIST_GAP - top >= ROOM_MIN) return current;
    int want = current + int(std::ceil(std::max(0.0, row_end - view_bottom)));
    want = std::max(0, want);
    // On a phone the scroll stops while the list's top is still ROOM_MIN below the sheet's top,
    // which can also mean scrolling back.
    if (phone) want = std::max(0, std::min(want, current + int(std::floor(list_top - top - ROOM_MIN))));
    return want;
}
