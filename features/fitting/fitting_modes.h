#pragma once
// The fitting sheet's layout rules, without widgets: the inner width, the wide, narrow and
// paired modes with their breakpoints, the stat grid's columns, when the stash bar stacks its
// parts, the stage's least heights, the item card's room and the page scroll that brings the
// stash list into view.

#include <QRectF>

class FittingModes {
public:
    FittingModes() = delete;

    static constexpr double STATS_W = 256.0;
    static constexpr double WIDE_MIN = 560.0;
    static constexpr double TWO_UP_MIN = 520.0;
    static constexpr double FOOT_ONE_ROW = 600.0;
    static constexpr double STACK_GAP = 12.0;
    static constexpr double CELL = 48.0;
    static constexpr double LIST_GAP = 6.0;
    static constexpr double INSET = 8.0;
    static constexpr double ROOM_MIN = 120.0;
    static constexpr double STAGE_WIDE_MIN = 300.0;
    static constexpr double STAGE_WIDE_MAX = 440.0;
    static constexpr double STAGE_NARROW_MAX = 320.0;

    // The inner width: the workspace's width less 32 while one is set, else the sheet's (or,
    // before it has one, its placed rectangle's) less 32; never more than its least width less 32.
    static double inner_w(double workspace_w, double sheet_w, double placed_w, double least_w);
    static bool wide(double inner, bool phone, bool paired);
    static int stat_columns(double inner, bool wide, bool paired);
    static double page_w(double inner, bool column_beside);
    // Whether the stash bar stands its filters above its tools.
    static bool bar_stacks(double page_w, double one_row_w, bool phone_stack);
    // What stands under the stage in the wide mode.
    static double below_stage(double bar_or_hint_h, bool list_has_cells, bool notice_shows, double notice_h);
    static double wide_stage_min(double page_h, double below);
    // The narrow mode's stage height: room left for the first stat card's head reading.
    static double narrow_stage_min(double page_h, double stage_least, double key);

    struct RoomIn {
        QRectF sheet;          // the sheet on screen
        QRectF bar;            // the stash bar's part inside the page's view
        QRectF list;           // the stash list
        bool list_shows = false;
        QRectF column;         // the stat column
        bool column_beside = false;
        double card_w = 384.0;
        QRectF slots;          // the tray's shown wells, cut to the page
        bool phone = false;
    };
    static QRectF inspector_room(const RoomIn& in);

    // The page scroll that shows the first row of stash cells below the card's room; the
    // current scroll when nothing needs to move.
    static int bring_list_scroll(double list_top, double list_h, double sheet_top, double view_top, double view_bottom,
                                 int current, bool phone);
};
