#include "kit/flow_box.h"

#include <QWidget>

#include <algorithm>

FlowBox::FlowBox(QWidget* parent, int h_gap, int v_gap) : QLayout(parent), h_gap_(h_gap), v_gap_(v_gap)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowBox::~FlowBox()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowBox::addItem(QLayoutItem* item) { items_.append(item); }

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
    arrange(rect, true);
}

int FlowBox::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed {
        QLayoutItem* item;
        QRect at;
    };
    QList<Placed> line;
    // Every item of a line takes the line's height (up to its own greatest height), centred in it.
    auto close_line = [&line, apply](int row_h) {
        if (apply) {
            for (const Placed& p : line) {
                QRect at = p.at;
                if (QWidget* w = p.item->widget()) {
                    const int h = std::max(at.height(), std::min(row_h, w->maximumHeight()));
                    at.setTop(at.top() + (row_h - h) / 2);
                    at.setHeight(h);
                    w->setGeometry(at);
                } else {
                    p.item->setGeometry(at);
                }
            }
        }
        line.clear();
    };
    int x = area.x(), y = area.y(), row_h = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        if (x > area.x() && x + s.width() > area.right() + 1) {
            close_line(row_h);
            x = area.x();
            y += row_h + v_gap_;
            row_h = 0;
        }
        line.append({item, QRect(QPoint(x, y), s)});
        x += s.width() + h_gap_;
        row_h = std::max(row_h, s.height());
    }
    close_line(row_h);
    const QMargins m = contentsMargins();
    return y + row_h - rect.y() + m.bottom();
}
