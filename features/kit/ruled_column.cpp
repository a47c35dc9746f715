/*
 * Stacks children in a vertical layout and paints a thin line above the shown ones that follow the
 * first. No line position is stored: painting asks rule_rows(), which reads the children's present
 * geometry. So the event handlers need only schedule a repaint when a child or the layout changes.
 */
#include "kit/ruled_column.h"

#include "kit/kit_boxes.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

RuledColumn::RuledColumn(std::function<QColor()> tone, bool honour_no_rule, int gap, QWidget* parent)
    : QWidget(parent), tone_(std::move(tone)), honour_no_rule_(honour_no_rule), column_(KitBoxes::column(this, gap))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QList<int> RuledColumn::rule_rows() const
{
    QList<int> out;
    bool first = true;
    for (int i = 0; i < column_->count(); ++i) {
        QWidget* w = column_->itemAt(i)->widget();
        if (!w || w->isHidden()) continue;
        if (first) {
            first = false;
            continue;
        }
        // Tested after the first-child check, so a marked first child still uses up the first
        // place and the second one gets its line.
        if (honour_no_rule_ && w->property("no_rule").toBool()) continue;
        out.append(w->geometry().top());
    }
    return out;
}

void RuledColumn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(tone_(), 1));
    // The half pixel centres the pen on one pixel row: y = 40 draws at 40.5 and fills 40 to 41.
    for (int y : rule_rows()) p.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
}

bool RuledColumn::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
        update();
        break;
    case QEvent::ChildAdded:
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) w->installEventFilter(this);
        update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool RuledColumn::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::ShowToParent
        || e->type() == QEvent::HideToParent || e->type() == QEvent::DynamicPropertyChange)
        update();
    return QWidget::eventFilter(watched, e);
}
