/*
 * Holds the shared parts of a form dialog. A derived dialog calls begin_column first and adds its
 * parts to the column it returns; to open, it calls fit_width, then place, then reveal. width_
 * ties these together: place fixes the dialog to it, and the error text is wrapped to it less 40
 * px.
 */
#include "login/form_dialog.h"

#include "login/guest_nudge.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "kit/ui_guard.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

FormDialog::FormDialog(int width, QWidget* parent) : QWidget(parent), width_(width) {}

bool FormDialog::typing() const { return isVisible() && UiGuard::editing(this); }

void FormDialog::hideEvent(QHideEvent* event) {
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->hide();
    QWidget::hideEvent(event);
}

QVBoxLayout* FormDialog::begin_column(const QString& heading, QLabel*& title) {
    auto* column = KitBoxes::column(this, KitBoxes::STYLE_SPACING, {20, 18, 20, 18});
    title = Kit::title(heading, this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    return column;
}

QLineEdit* FormDialog::new_password_field(const QString& effect) {
    auto* field = new QLineEdit(this);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field->setToolTip(Kit::tip(QStringLiteral("Password"), effect));
    return field;
}

void FormDialog::add_error_line(QVBoxLayout* column) {
    error_ = Kit::label(QString(), Pal::BODY_PX, this);
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::WARN).name()));
    error_->hide();
    column->addWidget(error_);
}

void FormDialog::add_button_row(QVBoxLayout* column, std::initializer_list<QAbstractButton*> buttons) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    for (QAbstractButton* b : buttons) row->addWidget(b);
    row->addStretch(1);
    column->addLayout(row);
}

// Needs add_error_line to have run. The text is remembered without the "! " in front, even when
// shown is false and the line stays hidden.
void FormDialog::set_error(const QString& text, bool shown) {
    error_text_ = text;
    error_->setText(text.isEmpty() ? QString() : GuestNudge::wrap_text(error_, QStringLiteral("! ") + text, column()));
    error_->setVisible(!text.isEmpty() && shown);
    if (isVisible()) adjustSize();
}

void FormDialog::fit_width(int widest) {
    QWidget* view = parentWidget();
    const int view_w = view ? view->width() : widest + 40;
    // A view 400 px wide gives min(420, 360) = 360; without a parent the result is widest itself.
    width_ = std::min(widest, view_w - 40);
}

void FormDialog::place() {
    setFixedWidth(width_);
    // Comes after the width is fixed, since the height of wrapped text depends on it.
    adjustSize();
    if (QWidget* view = parentWidget()) move((view->width() - width()) / 2, (view->height() - height()) / 2);
}

void FormDialog::reveal(QLineEdit* focus) {
    show();
    raise();
    if (!Kit::input_touch()) {
        QPointer<QLineEdit> field = focus;
        // The zero timer sets the focus once control is back in the event loop, with the dialog
        // already shown; the QPointer covers a field deleted in between.
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus();
        });
    }
}
