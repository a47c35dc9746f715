/*
 * Passes painting, pointer, key and leave events straight to the panel, which decides what is
 * drawn and what input does. The panel pointer is used without a null check, so it must be valid
 * whenever an event arrives.
 */
#include "tactical/trace_board.h"

#include "kit/tip_card_host.h"
#include "tactical/trace_panel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

Board::Board(TracePanel* panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    setObjectName(QStringLiteral("TraceBoard"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the panel would miss
    // plain hovering.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(TIP);
    setProperty("touch_tip", true);
    setProperty("phone_keep", true);
}

bool Board::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = panel_->_tip_at(help->pos());
        // Points without a tip of their own fall back to the general one.
        TipCardHost::show_tip(this, tip.isEmpty() ? TIP : tip, help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void Board::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    panel_->_draw_board(p);
}

void Board::mouseMoveEvent(QMouseEvent* event) { panel_->_board_input(event); }
void Board::mousePressEvent(QMouseEvent* event) { panel_->_board_input(event); }
void Board::mouseReleaseEvent(QMouseEvent* event) { panel_->_board_input(event); }

void Board::keyPressEvent(QKeyEvent* event)
{
    // Keys the panel declines go to the base class, so they can still reach a parent widget.
    if (!panel_->_board_input(event)) QWidget::keyPressEvent(event);
}

void Board::leaveEvent(QEvent* event)
{
    panel_->_board_input(event);
    QWidget::leaveEvent(event);
}

void Board::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void Board::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}
