#pragma once
// The glass behind a HUD column: a head pane that reaches as far down as the column's content
// (never less than the shell head), and a foot pane behind the column's foot. The two join into
// one pane when the foot starts at most GLASS_JOIN below the head.

#include <QRectF>
#include <QWidget>

class ShellGlass {
public:
    struct Panes {
        QRectF head;
        QRectF foot;      // empty when joined
        bool joined = false;
    };

    // col: the column; shell_head: the least lower edge of the head; content_end: the lower
    // edge of what the column shows; foot_top: where the foot starts; foot_col: the foot's own
    // column (phone), or an empty rectangle.
    static Panes place(const QRectF& col, double shell_head, double content_end, double foot_top,
                       const QRectF& foot_col = QRectF());
    // The lower edge of what a scrolling list shows: its top plus the content height less the
    // scrolled amount, held inside the list's visible height.
    static double list_end(double top, double visible_h, double content_h, double scrolled);
    // Writes a pane's place and showing, each only when it differs.
    static void apply(QWidget* pane, const QRectF& rect, bool shown);
};
