/*
 * Asks a guest for a pilot name and a password, checks both here, and hands them on through
 * save_asked. The owner then answers with refuse, which shows a reason and lets the player try
 * again, or with done, which closes the dialog. pending is true from the signal until that answer
 * and blocks a second request. On a phone with the new look, a backdrop behind the dialog is
 * created on first need and then follows the dialog's showing and hiding.
 */
#include "login/guest_save.h"

#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString SAVE_TIP =
    Kit::tip(QStringLiteral("Save"),
             QStringLiteral("makes this guest a named pilot with this password; everything you have earned stays."));
const QString BUSY_TIP = Kit::tip(QStringLiteral("Saving..."), QStringLiteral("waiting for the server's answer."));

// The phone backdrop: dims everything below and takes every pointer event.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c(Pal::VOID);
        c.setAlphaF(0.82);
        p.fillRect(rect(), c);
    }
};

}  // namespace

GuestSave::GuestSave(QWidget* parent) : FormDialog(WIDTH, parent) {
    setObjectName(QStringLiteral("guest_save"));
    auto* column = begin_column(QStringLiteral("Save your pilot"), title_);
    name_caption_ = Kit::label(QStringLiteral("Pilot name"), Pal::LABEL_PX, this);
    column->addWidget(name_caption_);
    name_ = new QLineEdit(this);
    name_->setToolTip(Kit::tip(QStringLiteral("Pilot name"),
                               QStringLiteral("the name you will log in with: 3 to 16 letters, numbers, - or _.")));
    column->addWidget(name_);
    password_caption_ = Kit::label(QStringLiteral("Password"), Pal::LABEL_PX, this);
    column->addWidget(password_caption_);
    password_ = new_password_field(
        QStringLiteral("at least %1 characters; it is hidden as you type and never saved on this device.").arg(PASSWORD_MIN));
    column->addWidget(password_);
    line_ = Kit::label(LINE, Pal::LABEL_PX, this);
    line_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::INK_300).name()));
    column->addWidget(line_);
    add_error_line(column);
    later_ = Kit::button(
        QStringLiteral("Not now"),
        Kit::tip(QStringLiteral("Not now"), QStringLiteral("closes this; the Guest chip beside your name opens it again.")),
        QStringLiteral("quiet"), this);
    save_ = Kit::button(QStringLiteral("Save"), SAVE_TIP, QStringLiteral("primary"), this);
    add_button_row(column, {later_, save_});
    Kit::glass(this);
    // On a phone with the new look the dialog's own backdrop dims instead of the kit's scrim.
    Kit::scrim(this, [] { return !(Kit::phone() && Pal::new_look()); });

    connect(later_, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(save_, &QAbstractButton::clicked, this, &GuestSave::save);
    // Enter in the name field only moves on to the password; Enter there is what submits.
    connect(name_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &GuestSave::save);
    hide();
}

bool GuestSave::valid_name(const QString& pilot) {
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9_-]{3,16}$"));
    return rule.match(pilot).hasMatch();
}

bool GuestSave::is_guest_name(const QString& pilot) {
    // The match ignores case and needs digits to the end: "Drifter-42" is a guest name,
    // "drifter-x" is not.
    static const QRegularExpression rule(QStringLiteral("^drifter-[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return rule.match(pilot).hasMatch();
}

QString GuestSave::check(const QString& pilot, const QString& password) {
    if (!valid_name(pilot)) return QStringLiteral("Pick a pilot name of 3 to 16 letters, numbers, dashes or underscores.");
    // A guest name such as "drifter-42" also satisfies valid_name, being 10 allowed characters, so
    // it needs this refusal of its own.
    if (is_guest_name(pilot)) return QStringLiteral("Pick a name of your own; Drifter names are for guests.");
    if (password.size() < PASSWORD_MIN)
        return QStringLiteral("Use a password of at least %1 characters.").arg(PASSWORD_MIN);
    return QString();
}

void GuestSave::open() {
    // Opening starts from an idle state: no request pending, no error, Save enabled. The name and
    // password fields are left as they were, so a reopened dialog still holds what was typed.
    pending = false;
    show_error(QString());
    set_busy(false);
    fit_width(WIDTH);
    const bool phone = Kit::phone();
    Kit::phone_fit(this, phone);
    for (QLabel* caption : {name_caption_, password_caption_})
        caption->setFont(Kit::sized(caption->font(), phone ? Kit::text_px(Pal::BODY_PX) : Pal::LABEL_PX));
    line_->setText(GuestNudge::wrap_text(line_, LINE, column()));
    name_->setMinimumHeight(36);
    password_->setMinimumHeight(36);
    later_->setMinimumWidth(110);
    save_->setMinimumWidth(110);
    place();
    // The backdrop raises itself above its siblings, so it has its turn before reveal; raised
    // last, it would cover the dialog.
    sync_backdrop();
    reveal(name_);
}

void GuestSave::sync_backdrop() {
    // Checked at each opening, because the phone mode or the look may have changed since the last
    // one. A backdrop that is no longer wanted is kept and hidden, not deleted; its parent owns
    // it.
    const bool wanted = Kit::phone() && Pal::new_look() && parentWidget();
    if (wanted && !backdrop_) {
        backdrop_ = new Backdrop(parentWidget());
        backdrop_->setObjectName(QStringLiteral("guest_save_backdrop"));
        backdrop_->setProperty("draw_level", 2);
    }
    if (backdrop_) {
        backdrop_->setGeometry(parentWidget()->rect());
        backdrop_->setVisible(wanted);
        backdrop_->raise();
    }
}

void GuestSave::save() {
    if (pending) return;
    const QString pilot = name_->text().trimmed();
    const QString password = password_->text();
    const QString refusal = check(pilot, password);
    if (!refusal.isEmpty()) {
        show_error(refusal);
        return;
    }
    show_error(QString());
    // Set before the signal: a receiver may call refuse or done directly from inside it, and
    // setting pending afterwards would leave the dialog busy with no answer to come.
    pending = true;
    set_busy(true);
    Q_EMIT save_asked(pilot, password);
}

void GuestSave::refuse(const QString& text) {
    pending = false;
    set_busy(false);
    // Not now can hide the dialog while a save is still waiting, so a refusal brings it back. The
    // text is set after open, which clears the error line.
    if (!isVisible()) open();
    show_error(text);
}

void GuestSave::done() {
    pending = false;
    set_busy(false);
    // The password does not stay in the field once the save has succeeded.
    password_->clear();
    show_error(QString());
    hide();
}

void GuestSave::set_busy(bool busy) {
    save_->setEnabled(!busy);
    save_->setText(busy ? QStringLiteral("Saving...") : QStringLiteral("Save"));
    save_->setToolTip(busy ? BUSY_TIP : SAVE_TIP);
}

void GuestSave::show_error(const QString& text) { set_error(text); }

void GuestSave::hideEvent(QHideEvent* event) {
    // Doing this in the hide event covers the Not now button, done and any other hide alike.
    if (backdrop_) backdrop_->hide();
    FormDialog::hideEvent(event);
}
