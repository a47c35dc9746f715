/*
 * Adds two pieces to a column the caller passes in, and hands back what the caller still has to
 * work with: a close button with no click handler yet, and the column that takes the list's rows.
 */
#include "workspace/workspace_popup_parts.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QScrollArea>
#include <QVBoxLayout>

TipButton* WorkspacePopupParts::head(QWidget* panel, QVBoxLayout* column, const QString& title,
                                     const QString& close_text, const QString& close_tip, const QString& close_icon)
{
    auto* head = new QWidget(panel);
    auto* row = KitBoxes::row(head, 6);
    TipLabel* label = Kit::caps_title(title, head);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    TipButton* close = Kit::button(close_text, Kit::tip(QStringLiteral("Close"), close_tip), QStringLiteral("quiet"),
                                   head, close_icon);
    close->setObjectName(QStringLiteral("Close"));
    close->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    row->addWidget(close);
    column->addWidget(head);
    return close;
}

QVBoxLayout* WorkspacePopupParts::list(QWidget* panel, QVBoxLayout* column, QScrollArea*& scroll, const QString& name,
                                       int spacing, bool fade)
{
    scroll = new QScrollArea(panel);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body is stretched to the viewport, so rows get its full width and the closing stretch
    // takes up spare height.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    QVBoxLayout* box = KitBoxes::column(body, spacing, QMargins());
    // Rows have to go in before this stretch, at index count() - 1, to stay packed at the top:
    // with three rows in place the next goes in at 3.
    box->addStretch(1);
    scroll->setWidget(body);
    if (fade) Kit::edge_fade(scroll);
    column->addWidget(scroll, 1);
    return box;
}
