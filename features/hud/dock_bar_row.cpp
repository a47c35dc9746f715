/*
 * Lays out child widgets in centred, wrapping lines. The static flow works out rectangles from
 * sizes alone, and sort applies them to the children that are not hidden, using their minimum
 * sizes. A new order, a resize of the row and a layout request all lead to sort, which runs
 * on_sorted last. The order holds guarded pointers, so a child deleted elsewhere reads as null and
 * is passed over.
 */
#include "hud/dock_bar_row.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int SEP = 4;
}

DockBarRow::DockBarRow(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PowersRow")); }

void DockBarRow::set_order(const QList<QWidget*>& order)
{
    order_.clear();
    for (QWidget* w : order) order_ << w;
    sort();
}

QList<QWidget*> DockBarRow::order() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : order_)
        if (w) out << w;
    return out;
}

// With width 100, sep 4 and three children 40 wide, two fit (84) and the third would reach 128, so
// it wraps. The first line starts at (100 - 84) / 2 = 8, its second child at 52, and the lone
// third child at 30. Results keep the index order of sizes.
QList<QRect> DockBarRow::flow(const QList<QSize>& sizes, int width, int sep)
{
    // Lines first, then each line centred in the width.
    QList<QRect> out;
    QList<QList<int>> lines;
    QList<int> line;
    int x = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const int w = sizes[i].width();
        // The empty-line test lets a child wider than the row take a line of its own instead of
        // leaving an empty line before it.
        if (!line.isEmpty() && x + sep + w > width) {
            lines << line;
            line.clear();
            x = 0;
        }
        x += (line.isEmpty() ? 0 : sep) + w;
        line << i;
    }
    if (!line.isEmpty()) lines << line;
    out.resize(sizes.size());
    int y = 0;
    for (const QList<int>& l : lines) {
        int lw = 0, lh = 0;
        for (int i : l) {
            lw += sizes[i].width() + (i == l.first() ? 0 : sep);
            lh = std::max(lh, sizes[i].height());
        }
        int cx = (width - lw) / 2;
        for (int i : l) {
            // Each child is centred vertically in its line at its own height.
            out[i] = QRect(cx, y + (lh - sizes[i].height()) / 2, sizes[i].width(), sizes[i].height());
            cx += sizes[i].width() + sep;
        }
        y += lh + sep;
    }
    return out;
}

int DockBarRow::height_for(const QList<QSize>& sizes, int width, int sep)
{
    int bottom = 0;
    // QRect::bottom is top + height - 1, hence the + 1. No sizes give height 0.
    for (const QRect& r : flow(sizes, width, sep)) bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

QList<QSize> DockBarRow::shown_sizes() const
{
    QList<QSize> out;
    for (const QPointer<QWidget>& w : order_)
        if (w && !w->isHidden()) out << w->minimumSize().expandedTo(QSize(0, 0));
    return out;
}

int DockBarRow::one_line_width() const
{
    int w = 0;
    const QList<QSize> sizes = shown_sizes();
    for (int i = 0; i < sizes.size(); ++i) w += sizes[i].width() + (i > 0 ? SEP : 0);
    return w;
}

void DockBarRow::sort()
{
    ++sorts_;
    QList<QWidget*> shown;
    QList<QSize> sizes;
    for (const QPointer<QWidget>& w : order_)
        if (w && !w->isHidden()) {
            shown << w;
            sizes << w->minimumSize();
        }
    const QList<QRect> at = flow(sizes, width(), SEP);
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i]->geometry() != at[i]) shown[i]->setGeometry(at[i]);
    // A callback that changes the row's size comes back here through resizeEvent, so it must
    // settle on a size.
    if (on_sorted) on_sorted();
}

void DockBarRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sort();
}

bool DockBarRow::event(QEvent* event)
{
    // A child shown, hidden or resized sorts the row again.
    if (event->type() == QEvent::LayoutRequest) sort();
    return QWidget::event(event);
}

void DockBarRow::mousePressEvent(QMouseEvent* event) { event->accept(); }
