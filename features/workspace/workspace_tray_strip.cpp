/*
 * Shows the parked screens either as chips or as one summary button with a popup list, and reports
 * which one was pressed. sync_rows() stores the cleaned rows and rebuilds both sets of buttons,
 * while set_presentation() stores width and touch mode; both end in _fit(), which alone decides
 * between chips and summary. A press on a chip or a menu entry goes through _restore(), which
 * finds the rectangle it came from, closes the menu and emits restore_asked. The menu opens only
 * once the owner has set menu_bounds.
 */
#include "workspace/workspace_tray_strip.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Var;

namespace {

TipButton* entry_button(const QString& title, const QString& icon, QWidget* parent)
{
    TipButton* b = Kit::button(title, Kit::tip(title, "restores this parked screen."), QStringLiteral("quiet"), parent,
                               icon);
    b->setAccessibleName(QStringLiteral("Restore ") + title);
    return b;
}

}  // namespace

WorkspaceTrayStrip::WorkspaceTrayStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceTray"));
    auto* row = KitBoxes::row(this, 4);
    chip_row_ = new QWidget(this);
    chip_row_->setObjectName(QStringLiteral("ParkedChips"));
    chips_ = KitBoxes::row(chip_row_, 4);
    row->addWidget(chip_row_);
    summary_ = Kit::button(QStringLiteral("Parked"), QString(), QStringLiteral("quiet"), this);
    summary_->setObjectName(QStringLiteral("ParkedSummary"));
    Kit::slim(summary_, Pal::LABEL_PX, Pal::INK_600, 6, 6);
    row->addWidget(summary_);
    row->addStretch(1);
    QObject::connect(summary_, &QAbstractButton::clicked, this, [this] { _open_menu(); });

    // The popup has no parent widget, so it is not deleted with the strip's children; the
    // destroyed connection at the end of the constructor does that.
    menu_ = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    menu_->setObjectName(QStringLiteral("ParkedMenu"));
    // Closing the popup must not delete it, because the same widget is shown again on the next
    // open.
    menu_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* frame = new KitPanel(menu_);
    frame->set_box(Kit::frame_box(true));
    KitBoxes::column(menu_)->addWidget(frame);
    auto* column = KitBoxes::column(frame, 6, QMargins(8, 8, 8, 8));
    auto* head = new QWidget(frame);
    auto* head_row = KitBoxes::row(head, 6);
    head_row->addWidget(Kit::caps(QStringLiteral("Parked screens"), head), 1);
    menu_close_ = Kit::button(QStringLiteral("Close"), Kit::tip("Close", "closes the parked screens list."),
                              QStringLiteral("quiet"), head);
    head_row->addWidget(menu_close_);
    column->addWidget(head);
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    entries_ = KitBoxes::column(list, 2);
    // The stretch stays the last item and keeps the entries at the top; _rebuild() inserts in
    // front of it.
    entries_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    QObject::connect(menu_close_, &QAbstractButton::clicked, this, [this] { close_menu(); });
    connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
    _fit();
}

void WorkspaceTrayStrip::sync_rows(const Array& rows)
{
    QList<Row> next;
    QSet<QString> seen;
    for (const Var& v : rows) {
        if (!v.is_dict()) continue;
        const QString id = v.get_text("id");
        const QString title = v.get_text("title");
        // The first row with an id wins here, and rows without an id or a title are dropped.
        if (id.isEmpty() || title.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        next.append({id, title, v.get_text("icon")});
    }
    // Unchanged rows leave the buttons alone, so a repeated sync does not close an open menu.
    if (next == rows_) return;
    rows_ = next;
    _rebuild();
}

void WorkspaceTrayStrip::set_presentation(double width, bool touch)
{
    width = std::max(0.0, width);
    // Changes under half a pixel are skipped. The comparison is with the last accepted width, so
    // slow drift still gets through: from 100, 100.3 is ignored and 100.6 is taken.
    if (std::abs(width - width_) < 0.5 && touch == touch_) return;
    // Touch mode changes the entries' minimum size, while the popup's geometry is set only on
    // opening.
    if (touch != touch_) close_menu();
    width_ = width;
    touch_ = touch;
    _fit();
}

bool WorkspaceTrayStrip::close_menu()
{
    const bool was = menu_->isVisible();
    menu_->hide();
    return was;
}

QRectF WorkspaceTrayStrip::_on_screen(const QWidget* w)
{
    if (!w || w->isHidden() || !w->isVisible()) return {};
    // The rectangle reported by KitMotion comes first; the widget's own global rectangle is the
    // fallback when that is empty.
    const QRectF drawn = KitMotion::visual_source(const_cast<QWidget*>(w));
    if (!drawn.isEmpty()) return drawn;
    return QRectF(QPointF(w->mapToGlobal(QPoint(0, 0))), QSizeF(w->size()));
}

QRectF WorkspaceTrayStrip::park_target(const QString& id) const
{
    if (chips_shown()) {
        // Rows and chips share one order, so the index pairs them. An unknown id gives an empty
        // rectangle here, while in summary mode the button answers for any id.
        for (qsizetype i = 0; i < rows_.size() && i < chip_buttons_.size(); ++i)
            if (rows_[i].id == id) return _on_screen(chip_buttons_[i]);
        return {};
    }
    return _on_screen(summary_);
}

QStringList WorkspaceTrayStrip::ids() const
{
    QStringList out;
    for (const Row& r : rows_) out << r.id;
    return out;
}

// Asks for the row's own hidden flag, not isVisible(), so the answer holds while a parent of the
// strip is not shown.
bool WorkspaceTrayStrip::chips_shown() const { return !chip_row_->isHidden(); }

void WorkspaceTrayStrip::_rebuild()
{
    close_menu();
    for (auto& b : chip_buttons_) delete b.data();
    for (auto& b : menu_buttons_) delete b.data();
    chip_buttons_.clear();
    menu_buttons_.clear();
    for (const Row& r : rows_) {
        TipButton* chip = entry_button(r.title, r.icon, chip_row_);
        Kit::slim(chip, Pal::LABEL_PX);
        chips_->addWidget(chip);
        chip_buttons_.append(chip);
        const QString id = r.id;
        // The captured chip pointer cannot outlive its button, as the connection ends when the
        // button is deleted.
        QObject::connect(chip, &QAbstractButton::clicked, this, [this, id, chip] { _restore(id, chip, false); });
        TipButton* entry = entry_button(r.title, r.icon, entries_->parentWidget());
        entry->text_left = true;
        entry->elide = true;
        entries_->insertWidget(entries_->count() - 1, entry);
        menu_buttons_.append(entry);
        QObject::connect(entry, &QAbstractButton::clicked, this, [this, id, entry] { _restore(id, entry, true); });
    }
    _fit();
}

double WorkspaceTrayStrip::chips_width() const
{
    double w = 0.0;
    for (const auto& b : chip_buttons_)
        if (b) w += b->minimumSizeHint().width();
    // The 4 is the spacing given to the chip row in the constructor: chips of 50, 60 and 70 need
    // 180 + 8 = 188.
    if (chip_buttons_.size() > 1) w += 4.0 * double(chip_buttons_.size() - 1);
    return w;
}

void WorkspaceTrayStrip::_fit()
{
    // The zero size matters too: it lifts the finger-sized minimum when touch mode ends.
    const QSize tap = touch_ ? QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)) : QSize(0, 0);
    summary_->setMinimumSize(tap);
    menu_close_->setMinimumSize(tap);
    for (auto& b : menu_buttons_)
        if (b) b->setMinimumSize(tap);
    const bool any = !rows_.isEmpty();
    // A width of 0, as before the first set_presentation(), selects the summary.
    const bool chips = any && !touch_ && width_ > 0 && chips_width() <= width_;
    chip_row_->setVisible(chips);
    const bool sum = any && !chips;
    summary_->setVisible(sum);
    if (!chips && !sum) close_menu();
    const QString name = QStringLiteral("Parked screens (%1)").arg(rows_.size());
    summary_->setAccessibleName(name);
    summary_->setToolTip(Kit::tip(name, "choose a screen to restore."));
    const QString full = QStringLiteral("Parked %1").arg(rows_.size());
    summary_->setText(full);
    // The full text has to be set first, because the size hint measures the current text. The
    // count stays in the accessible name and tooltip either way.
    if (width_ <= 0 || summary_->minimumSizeHint().width() > width_) summary_->setText(QStringLiteral("Parked"));
    adjustSize();
}

void WorkspaceTrayStrip::_open_menu()
{
    if (summary_->isHidden() || rows_.isEmpty() || !menu_bounds) return;
    QWidget* head = menu_close_->parentWidget();
    double entries_h = 0.0;
    for (auto& b : menu_buttons_)
        if (b) entries_h += b->minimumSizeHint().height() + 2;
    // The 16 covers the frame's side margins of 8 each. With a head 40 high and three entries of
    // 24, the height asked for is 40 + 3 × 26 + 20 = 138. Entry widths are not counted, as their
    // titles may be elided.
    const QSizeF desired(std::max(MENU_WIDTH, head->minimumSizeHint().width() + 16.0),
                         head->minimumSizeHint().height() + entries_h + 20.0);
    const QRectF anchor(QPointF(summary_->mapToGlobal(QPoint(0, 0))), QSizeF(summary_->size()));
    const QRect at = menu_bounds(anchor, desired);
    // An empty answer from menu_bounds leaves the menu closed.
    if (at.isEmpty()) return;
    menu_->setGeometry(at);
    menu_->show();
}

void WorkspaceTrayStrip::_restore(const QString& id, TipButton* entry, bool from_menu)
{
    if (!isVisible() || !entry || !entry->isVisible()) return;
    if (from_menu && !menu_->isVisible()) return;
    // The source must be found before close_menu(), which hides the pressed entry. park_target()
    // is the fallback when menu_source is unset or gives an empty rectangle.
    QRectF source = park_target(id);
    if (from_menu && menu_source) {
        const QRectF own = menu_source(entry);
        if (own.width() > 0 && own.height() > 0) source = own;
    }
    close_menu();
    Q_EMIT restore_asked(id, source);
}
