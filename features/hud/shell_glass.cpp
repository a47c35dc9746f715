/*
 * Works out the panes behind a column as plain geometry, then writes them to widgets only where
 * something differs.
 */
#include "hud/shell_glass.h"

#include "kit/kit.h"

#include <algorithm>

ShellGlass::Panes ShellGlass::place(const QRectF& col, double shell_head, double content_end, double foot_top,
                                    const QRectF& foot_col)
{
    Panes out;
    const double lower = std::clamp(std::max(shell_head, content_end + Kit::GLASS_PAD), col.top(), col.bottom());
    const bool own_foot = foot_col.width() > 0 && foot_col.height() > 0;
    // A foot with its own column never joins the head, however near it starts.
    if (!own_foot && foot_top - lower <= Kit::GLASS_JOIN) {
        out.joined = true;
        out.head = col;
        return out;
    }
    out.head = QRectF(col.x(), col.y(), col.width(), lower - col.y());
    const QRectF fc = own_foot ? foot_col : col;
    out.foot = QRectF(fc.x(), foot_top, col.width(), std::max(0.0, fc.bottom() - foot_top));
    return out;
}

double ShellGlass::list_end(double top, double visible_h, double content_h, double scrolled)
{
    // With top 100, visible height 300, content 500 and 350 scrolled, 150 remain and the end is
    // 250.
    return top + std::clamp(content_h - scrolled, 0.0, std::max(0.0, visible_h));
}

void ShellGlass::apply(QWidget* pane, const QRectF& rect, bool shown)
{
    if (!pane) return;
    if (shown) {
        const QRect r = rect.toRect();
        if (pane->geometry() != r) pane->setGeometry(r);
    }
    // Asks relative to the parent, so a hidden parent does not make a shown pane look hidden.
    if (pane->isVisibleTo(pane->parentWidget()) != shown) pane->setVisible(shown);
}
