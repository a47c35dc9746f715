/*
 * Wraps a widget's layout items onto left-to-right rows and works out the height those rows need
 * at a given width. The height query and the placement both go through arrange, which lists the
 * non-empty items and has the static flow compute their rectangles, so measuring and placing
 * follow the same arithmetic. A placement may also raise the owner's minimum height, remembered in
 * the owner's property flow_min.
 */
#include "kit/flow_box.h"

#include <QWidget>

#include <algorithm>

FlowBox::FlowBox(QWidget* parent, int h_gap, int v_gap) : QLayout(parent), h_gap_(h_gap), v_gap_(v_gap)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items but not the widgets they wrap. takeAt(0) gives null once the list is
// empty, which ends the loop.
FlowBox::~FlowBox()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowBox::addItem(QLayoutItem* item) { items_.append(item); }

void FlowBox::set_align_end(bool on)
{
    if (align_end_ == on) return;
    align_end_ = on;
    invalidate();
}

void FlowBox::insert_widget(int index, QWidget* widget)
{
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    if (index < 0 || index > items_.size()) index = int(items_.size());
    items_.insert(index, item);
    invalidate();
}

QLayoutItem* FlowBox::takeAt(int index)
{
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

int FlowBox::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowBox::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowBox::sizeHint() const
{
    // One row of every visible item.
    int w = 0, h = 0, n = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        w += s.width() + (n++ ? h_gap_ : 0);
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom()).expandedTo(minimumSize());
}

void FlowBox::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int used = arrange(rect, true);
    // The owner is at least as tall as the lines at the width it got: a width narrower than
    // the one its height was asked for (a scroll bar that came) wraps onto one more line.
    QWidget* owner = parentWidget();
    if (!owner || owner->layout() != this) return;
    // flow_min holds the minimum height this layout last set. A nonzero minimum that differs from
    // it was set elsewhere and is left alone.
    const QVariant ours = owner->property("flow_min");
    if (owner->minimumHeight() != 0 && !(ours.isValid() && ours.toInt() == owner->minimumHeight())) return;
    // Lines needing 66 in a rectangle 40 high set a minimum of 66. Once the rectangle is high
    // enough, an earlier minimum only shrinks: if the lines then need 40, 66 falls to 40.
    const int want = used > rect.height() ? used : (ours.isValid() ? std::min(ours.toInt(), used) : 0);
    if (want == owner->minimumHeight()) return;
    owner->setProperty("flow_min", want > 0 ? QVariant(want) : QVariant());
    owner->setMinimumHeight(want);
}

int FlowBox::flow(const QList<Cell>& cells, int width, int h_gap, int v_gap, QList<QRect>* placed)
{
    if (placed) placed->clear();
    int first = 0, x = 0, y = 0, row_h = 0;
    auto close_line = [&](int end) {
        if (!placed) return;
        for (int i = first; i < end; ++i) {
            if (cells[i].max_h < 0) continue;
            QRect& at = (*placed)[i];
            const int h = std::max(at.height(), std::min(row_h, cells[i].max_h));
            at.setTop(at.top() + (row_h - h) / 2);
            at.setHeight(h);
        }
    };
    for (int i = 0; i < cells.size(); ++i) {
        const QSize s = cells[i].size;
        // The test x > 0 lets an item wider than the whole width stand first on a line instead of
        // leaving an empty line above it. With width 100, gap 8 and items 40, 40 and 30 wide, the
        // third would run from 96 to 126, so it wraps.
        if (x > 0 && x + s.width() > width) {
            close_line(i);
            first = i;
            x = 0;
            y += row_h + v_gap;
            row_h = 0;
        }
        if (placed) placed->append(QRect(QPoint(x, y), s));
        x += s.width() + h_gap;
        row_h = std::max(row_h, s.height());
    }
    close_line(int(cells.size()));
    return y + row_h;
}

int FlowBox::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    QList<Cell> cells;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        shown << item;
        QWidget* w = item->widget();
        cells << Cell{item->sizeHint(), w ? w->maximumHeight() : -1};
    }
    QList<QRect> placed;
    // When only measuring, placed stays empty and the loops below do nothing.
    const int h = flow(cells, area.width(), h_gap_, v_gap_, apply ? &placed : nullptr);
    if (align_end_) {
        // Each line moves right by the room left at its end.
        for (int i = 0; i < placed.size();) {
            // A line ends where the next rectangle does not start further right than the one
            // before.
            int j = i, right = 0;
            while (j < placed.size() && (j == i || placed[j].left() > placed[j - 1].left())) right = placed[j++].right();
            const int shift = std::max(0, area.width() - 1 - right);
            for (int k = i; k < j; ++k) placed[k].translate(shift, 0);
            i = j;
        }
    }
    for (int i = 0; i < placed.size(); ++i) {
        const QRect at = placed[i].translated(area.topLeft());
        if (QWidget* w = shown[i]->widget()) w->setGeometry(at);
        else shown[i]->setGeometry(at);
    }
    const QMargins m = contentsMargins();
    return area.y() - rect.y() + h + m.bottom();
}
