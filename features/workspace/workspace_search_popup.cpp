/*
 * Shows the query field and the result buttons, and leaves the searching to whoever listens.
 * Opening the popup or editing the text emits the query; the listener answers by passing rows back
 * together with the query they belong to. Clicking a row emits its key and its button. Closing
 * only hides the popup, and the next opening starts with an empty field.
 */
#include "workspace/workspace_search_popup.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Var;

WorkspaceSearchPopup::WorkspaceSearchPopup(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("WorkspaceSearch"));
    set_box(Kit::frame_box(true));
    auto* column = KitBoxes::column(this, 6, QMargins(8, 8, 8, 8));
    auto* header = new QWidget(this);
    auto* row = KitBoxes::row(header, 6);
    field_ = new QLineEdit(header);
    field_->setObjectName(QStringLiteral("Search"));
    field_->setAccessibleName(QStringLiteral("Search"));
    field_->setPlaceholderText(QStringLiteral("Search"));
    field_->setMaxLength(96);
    field_->setMinimumHeight(int(Kit::TAP_PX));
    field_->setFont(Kit::sized(Kit::body_font(), Pal::BODY_PX));
    row->addWidget(field_, 1);
    close_ = Kit::button(QStringLiteral("Close"), Kit::tip("Close", "closes the search."), QStringLiteral("quiet"),
                         header);
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    row->addWidget(close_);
    column->addWidget(header);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    results_ = new QWidget(scroll_);
    results_box_ = KitBoxes::column(results_, 2, QMargins(), QStringLiteral("Results"));
    // The stretch stays the last layout item and pushes the rows to the top; show_rows relies on
    // it being there.
    results_box_->addStretch(1);
    scroll_->setWidget(results_);
    column->addWidget(scroll_, 1);
    QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { Q_EMIT search_changed(t); });
    QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { Q_EMIT search_submitted(field_->text()); });
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] { hide(); });
    hide();
}

// Desktop: an area of 1280 by 800 at the origin leaves a room of 1264 by 784 at (8, 8), so the
// popup lands at x = 8 + 388 = 396, y = 8 + 96 = 104. The 96 px drop shrinks to the spare height
// in a low area, which keeps the bottom edge inside.
QRectF WorkspaceSearchPopup::fitted(const QRectF& area, bool phone)
{
    const QRectF room = area.adjusted(INSET, INSET, -INSET, -INSET);
    if (phone) return room.toAlignedRect();
    const double w = std::min(DESKTOP_WIDTH, room.width());
    const double h = std::min(DESKTOP_HEIGHT, room.height());
    const double x = room.x() + (room.width() - w) / 2;
    const double y = room.y() + std::min(96.0, std::max(0.0, room.height() - h));
    return QRectF(std::round(x), std::round(y), std::round(w), std::round(h));
}

void WorkspaceSearchPopup::show_search(bool phone, const QRectF& area)
{
    phone_ = phone;
    touch_ = phone;
    area_ = area;
    {
        // Clearing would emit search_changed only if the field held text; silenced here, the emit
        // at the end gives exactly one empty query per opening.
        QSignalBlocker quiet(field_);
        field_->clear();
    }
    setGeometry(fitted(area, phone).toRect());
    show();
    raise();
    if (touch_) {
        // On a phone the focus goes to Close, so the field does not start text input until it is
        // tapped. Its focus policy must be restored afterwards, or a tap could not focus it.
        field_->setFocusPolicy(Qt::NoFocus);
        close_->setFocus();
        field_->setFocusPolicy(Qt::StrongFocus);
    } else {
        field_->setFocus();
    }
    Q_EMIT search_changed(QString());
}

void WorkspaceSearchPopup::fit_search(const QRectF& area)
{
    // A hidden popup needs no fitting, since show_search sets the geometry from its own area.
    if (!isVisible()) return;
    area_ = area;
    const QRect at = fitted(area, phone_).toRect();
    if (geometry() != at) setGeometry(at);
}

QString WorkspaceSearchPopup::current_query() const { return field_->text(); }

// Gives the first row's button only if the rows were painted for this very query, the key agrees
// and the button's centre is scrolled into view; otherwise null.
TipButton* WorkspaceSearchPopup::first_source(const QString& query, const QString& key) const
{
    if (!first_ || painted_ != query || first_key_ != key) return nullptr;
    const QPoint centre = first_->mapTo(scroll_->viewport(), first_->rect().center());
    return scroll_->viewport()->rect().contains(centre) ? first_.data() : nullptr;
}

void WorkspaceSearchPopup::show_rows(const Array& rows, const QString& empty_message, const QString& query)
{
    while (results_box_->count() > 1) {
        QLayoutItem* item = results_box_->takeAt(0);
        // Deferred, because a listener may repaint the rows while handling a click from one of
        // these buttons.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // The old button still exists until its deferred deletion, so the QPointer would not be null
    // by itself.
    first_.clear();
    first_key_.clear();
    painted_ = query;
    if (rows.isEmpty()) {
        TipLabel* none = Kit::label(empty_message, Pal::BODY_PX, results_);
        none->setWordWrap(true);
        results_box_->insertWidget(0, none);
    }
    int at = 0;
    for (const Var& v : rows) {
        const QString label = v.get_text("label");
        const QString detail = v.get_text("detail");
        const QString shortcut = v.get_text("shortcut");
        QString text = label;
        if (!detail.isEmpty()) text += QStringLiteral("  ·  ") + detail;
        if (!shortcut.isEmpty()) text += QStringLiteral("    ") + shortcut;
        TipButton* b = Kit::button(text, Kit::tip(label, detail, shortcut), QStringLiteral("quiet"), results_,
                                   v.get_text("icon"));
        b->setAccessibleName(text);
        b->text_left = true;
        b->elide = true;
        b->setMinimumHeight(touch_ ? int(Kit::TAP_PX) : 36);
        // With touch, tapping a row does not take the focus from the field.
        b->setFocusPolicy(touch_ ? Qt::NoFocus : Qt::StrongFocus);
        const QString key = v.get_text("key");
        QObject::connect(b, &QAbstractButton::clicked, this, [this, key, b] { Q_EMIT destination_chosen(key, b); });
        // Inserting at a rising index keeps the given order and leaves the stretch behind the
        // rows.
        results_box_->insertWidget(at++, b);
        if (!first_) {
            first_ = b;
            first_key_ = key;
        }
    }
    scroll_->verticalScrollBar();
    results_->adjustSize();
}

void WorkspaceSearchPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        // Accepting stops Escape from travelling on to the parent widget, which could act on it as
        // well.
        event->accept();
        return;
    }
    KitPanel::keyPressEvent(event);
}
