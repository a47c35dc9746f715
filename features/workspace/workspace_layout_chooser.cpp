/*
 * Builds the pop-up's frame once and rebuilds its slot rows on each fill. A click on a row or on
 * the settings button hides the panel before the signal goes out, so the receiver runs with the
 * pop-up already closed. rows_ finds a button by its slot while order_ keeps the display order,
 * and both are refilled together. Call fill before open_at, since the focus goes to a row that
 * fill has made.
 */
#include "workspace/workspace_layout_chooser.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_popup_parts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Dict;

WorkspaceLayoutChooser::WorkspaceLayoutChooser(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("WorkspaceLayouts"));
    set_box(Kit::fitted_frame_box(8, 8, 8, 8, true));
    auto* column = KitBoxes::column(this, 6, QMargins(8, 8, 8, 8));
    close_ = WorkspacePopupParts::head(this, column, QStringLiteral("Layouts"), QString(),
                                       QStringLiteral("closes layouts."), QStringLiteral("x"));
    close_->setAccessibleName(QStringLiteral("Close layouts"));
    list_ = WorkspacePopupParts::list(this, column, scroll_, QStringLiteral("LayoutRows"), 4, false);
    settings_ = Kit::button(QStringLiteral("Layout settings"),
                            Kit::tip(QStringLiteral("Layout settings"), QStringLiteral("saves, renames and edits layouts.")),
                            QStringLiteral("quiet"), this);
    settings_->setObjectName(QStringLiteral("LayoutSettings"));
    settings_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    column->addWidget(settings_);
    connect(close_, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        hide();
        Q_EMIT settings_asked();
    });
    // Focus is watched across the whole application, but only a widget inside the scrolled body
    // moves the list. Moving through the rows by keyboard thus keeps the focused one in sight,
    // with 4 px to spare above and below.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isVisible() && scroll_->widget()->isAncestorOf(now)) scroll_->ensureWidgetVisible(now, 0, 4);
    });
    hide();
}

void WorkspaceLayoutChooser::fill(const Dict& labels, const QStringList& saved, const QString& current, bool phone)
{
    // The old rows leave the layout and the screen at once but are destroyed later, so a fill that
    // is reached from a row's own click does not delete the button still delivering its signal.
    for (const QPointer<TipButton>& b : rows_) {
        if (!b) continue;
        list_->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    rows_.clear();
    order_.clear();
    QWidget* body = scroll_->widget();
    for (const QString& slot : WorkspaceLayoutState::SLOTS) {
        const QString label = WorkspaceLayoutState::slot_label(slot, labels.value(slot));
        const bool is_saved = saved.contains(slot);
        TipButton* b = Kit::button(is_saved ? label : label + QStringLiteral(" · Empty"),
                                   Kit::tip(label, is_saved ? QStringLiteral("applies this saved layout.")
                                                            : QStringLiteral("save this slot in Settings.")),
                                   QStringLiteral("quiet"), nullptr);
        b->setParent(body);
        b->setObjectName(QStringLiteral("Layout_") + slot);
        b->text_left = true;
        b->elide = true;
        b->setEnabled(is_saved);
        b->setCheckable(true);
        b->setChecked(is_saved && slot == current);
        b->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, [this, slot] {
            hide();
            Q_EMIT chosen(slot);
        });
        // order_.size() counts the rows made so far, so they land at 0, 1, 2 and ahead of anything
        // else the list layout holds.
        list_->insertWidget(order_.size(), b);
        rows_.insert(slot, b);
        order_ << slot;
    }
    if (phone) Kit::phone_fit(this, true);
    // A refill on the phone returns the list to its first row; elsewhere the scroll position is
    // left alone.
    if (phone) scroll_->verticalScrollBar()->setValue(0);
}

QStringList WorkspaceLayoutChooser::row_texts() const
{
    QStringList out;
    for (const QString& slot : order_)
        if (TipButton* b = rows_.value(slot)) out << b->text();
    return out;
}

QString WorkspaceLayoutChooser::first_saved() const
{
    for (const QString& slot : order_)
        if (TipButton* b = rows_.value(slot); b && b->isEnabled()) return slot;
    return {};
}

QSize WorkspaceLayoutChooser::wanted() const
{
    // The list counts with all its rows, not the scroll area's own guess.
    const QSize all = sizeHint();
    // The rows' height replaces the scroll area's share: a panel hint of 200 with 80 for the
    // scroll area and rows needing 150 gives 200 - 80 + 150 = 270.
    const QSize rows = scroll_->widget()->sizeHint();
    const QMargins m = layout()->contentsMargins();
    return QSize(std::max(all.width(), rows.width() + m.left() + m.right()),
                 all.height() - scroll_->sizeHint().height() + rows.height());
}

void WorkspaceLayoutChooser::open_at(const QRect& at)
{
    if (geometry() != at) setGeometry(at);
    show();
    raise();
    // By the next step the chooser may be destroyed or hidden again, so both are checked. With no
    // saved slot the lookup gives null and the focus stays where it was.
    engine::defer([guard = QPointer<WorkspaceLayoutChooser>(this)] {
        if (!guard || !guard->isVisible()) return;
        if (TipButton* b = guard->rows_.value(guard->first_saved())) b->setFocus(Qt::OtherFocusReason);
    });
}

QRect WorkspaceLayoutChooser::phone_button_spot(const QRectF& view, const QRectF& tab, const QRectF& tray,
                                                double dock_top)
{
    if (tab.isEmpty()) return {};
    // A tab at left 10 with its bottom at 100 gives a button from (10, 108) to (114, 152), so the
    // dock's top must be at 160 or lower on the screen.
    QPointF at(tab.left(), tab.bottom() + PHONE_BUTTON_GAP);
    if (!tray.isEmpty()) at.setX(tray.right() + PHONE_BUTTON_GAP);
    const QRectF spot(at, QSizeF(PHONE_BUTTON_W, PHONE_BUTTON_H));
    const QRectF room = view.adjusted(PHONE_BUTTON_GAP, PHONE_BUTTON_GAP, -PHONE_BUTTON_GAP, -PHONE_BUTTON_GAP);
    if (!room.contains(spot) || spot.bottom() > dock_top - PHONE_BUTTON_GAP) return {};
    return spot.toRect();
}

TipButton* WorkspaceLayoutChooser::make_phone_button(QWidget* parent)
{
    TipButton* b = Kit::button(QStringLiteral("Layouts"),
                               Kit::tip(QStringLiteral("Layouts"), QStringLiteral("applies one of your saved layouts.")),
                               QStringLiteral("quiet"), parent);
    b->setObjectName(QStringLiteral("WorkspaceLayoutsButton"));
    b->setMinimumSize(PHONE_BUTTON_W, PHONE_BUTTON_H);
    b->hide();
    return b;
}

void WorkspaceLayoutChooser::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without a signal and does not reach the base class.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    KitPanel::keyPressEvent(event);
}
