/*
 * Walks an account deletion from the question to the answer. open resets everything, each edit of
 * a field runs update_button, and send goes ahead only when ready_to_send allows it, then emits
 * delete_asked and waits. The owner answers with refuse or done; when neither comes, tick calls
 * refuse. done leaves only the way back to the login page, and leave emits finished at most once
 * per opening. pending, deleted and left_ carry the state between these calls.
 */
#include "login/account_delete_dialog.h"

#include "engine/frame_loop.h"
#include "login/guest_nudge.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QLineEdit>
#include <QVBoxLayout>

AccountDeleteDialog::AccountDeleteDialog(QWidget* parent) : FormDialog(WIDTH, parent) {
    setObjectName(QStringLiteral("account_delete_dialog"));
    clock = [] { return engine::now_msec(); };
    auto* column = begin_column(QStringLiteral("Delete account"), heading_);
    warning_ = Kit::label(WARNING, Pal::BODY_PX, this);
    // done puts the server's note into this same label, and plain text keeps any tags in it from
    // being read as markup.
    warning_->setTextFormat(Qt::PlainText);
    // Qt wraps the warning to the column; a hand-made break measured apart from the label's
    // margins could leave a line a few pixels too wide.
    warning_->setWordWrap(true);
    column->addWidget(warning_);
    password_caption_ = Kit::label(QStringLiteral("Password"), Pal::LABEL_PX, this);
    column->addWidget(password_caption_);
    password_ = new_password_field(
        QStringLiteral("your account's password; it proves the account is yours and is never saved."));
    column->addWidget(password_);
    name_caption_ = Kit::label(QStringLiteral("Type your pilot name"), Pal::LABEL_PX, this);
    column->addWidget(name_caption_);
    name_ = new QLineEdit(this);
    name_->setToolTip(Kit::tip(QStringLiteral("Pilot name"),
                               QStringLiteral("type your pilot name to confirm; Delete forever opens when it matches.")));
    column->addWidget(name_);
    add_error_line(column);
    keep_ = Kit::button(QStringLiteral("Keep account"),
                        Kit::tip(QStringLiteral("Keep account"), QStringLiteral("closes this; nothing is deleted.")),
                        QStringLiteral("quiet"), this);
    delete_ = Kit::button(QStringLiteral("Delete forever"), QString(), QStringLiteral("danger"), this);
    back_ = Kit::button(QStringLiteral("Back to login"),
                        Kit::tip(QStringLiteral("Back to login"), QStringLiteral("returns to the login page.")),
                        QStringLiteral("primary"), this);
    back_->hide();
    add_button_row(column, {keep_, delete_, back_});
    Kit::glass(this);
    Kit::scrim(this);
    // A plain widget draws no glass: the dialog stands on a solid card of its own.
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, Pal::INK_900);
    setPalette(card);

    // The frame tick keeps coming while the dialog is hidden, so the wait for an answer also runs
    // out when the player has closed it.
    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double) { tick(); });
    connect(keep_, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(delete_, &QAbstractButton::clicked, this, &AccountDeleteDialog::send);
    connect(back_, &QAbstractButton::clicked, this, &AccountDeleteDialog::leave);
    connect(password_, &QLineEdit::textChanged, this, &AccountDeleteDialog::update_button);
    connect(name_, &QLineEdit::textChanged, this, &AccountDeleteDialog::update_button);
    connect(password_, &QLineEdit::returnPressed, name_, [this] { name_->setFocus(); });
    // Enter gets here even while the button is disabled, which is why send tests ready_to_send
    // itself.
    connect(name_, &QLineEdit::returnPressed, this, &AccountDeleteDialog::send);
    hide();
}

// The flags are set before the fields are cleared, because clearing a field that held text runs
// update_button at once, and that reads pilot, guest and pending.
void AccountDeleteDialog::open(const QString& pilot_name, bool is_guest) {
    pilot = pilot_name;
    guest = is_guest;
    pending = false;
    deleted = false;
    left_ = false;
    sent_at_ = -1;
    password_->clear();
    name_->clear();
    password_caption_->setVisible(!guest);
    password_->setVisible(!guest);
    show_error(QString());
    // The asking state.
    name_caption_->show();
    name_->show();
    keep_->show();
    delete_->show();
    back_->hide();
    fit_width(WIDTH);
    Kit::phone_fit(this, Kit::phone());
    warning_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::WARN).name()));
    warning_->setText(WARNING);
    password_->setMinimumHeight(36);
    name_->setMinimumHeight(36);
    for (QAbstractButton* b : {keep_, delete_, back_}) b->setMinimumWidth(120);
    update_button();
    place();
    reveal(guest ? name_ : password_);
}

// The name matches without regard to case or outer spaces: for the pilot "Vega", " vega " passes
// and "Veg" does not. An empty pilot name never passes, so an empty field cannot confirm anything.
bool AccountDeleteDialog::ready_to_send() const {
    if (pending || pilot.isEmpty()) return false;
    if (name_->text().trimmed().compare(pilot, Qt::CaseInsensitive) != 0) return false;
    return guest || !password_->text().isEmpty();
}

void AccountDeleteDialog::send() {
    if (!ready_to_send()) return;
    show_error(QString());
    // Set before the signal, so an owner that answers inside its handler ends the wait instead of
    // having it start again afterwards.
    pending = true;
    sent_at_ = clock();
    update_button();
    Q_EMIT delete_asked(guest ? QString() : password_->text(), name_->text().trimmed());
}

void AccountDeleteDialog::refuse(const QString& text) {
    pending = false;
    password_->clear();
    show_error(text);
    // Clearing an already empty password, as a guest's is, sends no textChanged, so the button has
    // to be updated here. The typed name stays for another try.
    update_button();
}

void AccountDeleteDialog::done(const QString& note) {
    pending = false;
    deleted = true;
    password_->clear();
    for (QWidget* w : {static_cast<QWidget*>(name_caption_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(keep_), static_cast<QWidget*>(delete_), static_cast<QWidget*>(error_),
                       static_cast<QWidget*>(password_caption_), static_cast<QWidget*>(password_)})
        w->hide();
    back_->show();
    warning_->setStyleSheet(QString());
    const QString text = note.isEmpty() ? QStringLiteral("Your account is deleted.") : note;
    warning_->setText(text);
    // When the dialog was closed during the wait, no hide event is left to come that could end it,
    // so it leaves at once.
    if (!isVisible()) {
        leave();
        return;
    }
    adjustSize();
}

QString AccountDeleteDialog::warning_text() const { return QString(warning_->text()).replace(QStringLiteral("\n\t"), QStringLiteral(" ")); }

void AccountDeleteDialog::leave() {
    if (left_) return;
    // Set before hide, whose hide event would otherwise call leave again after a deletion and emit
    // finished twice.
    left_ = true;
    hide();
    Q_EMIT finished();
}

void AccountDeleteDialog::tick() {
    // The wait ends only past 20000 ms: sent at 1000, it still holds at 21000 and ends at 21001.
    if (pending && sent_at_ >= 0 && clock() - sent_at_ > LAPSE_MS)
        refuse(QStringLiteral("No answer from the server. Check that you are online, then try again."));
}

void AccountDeleteDialog::update_button() {
    const bool ready = ready_to_send();
    delete_->setEnabled(ready);
    delete_->setText(pending ? QStringLiteral("Deleting...") : QStringLiteral("Delete forever"));
    QString effect;
    if (pending)
        effect = QStringLiteral("waiting for the server's answer.");
    else if (name_->text().trimmed().compare(pilot, Qt::CaseInsensitive) != 0 || pilot.isEmpty())
        effect = QStringLiteral("type your pilot name first.");
    else if (!guest && password_->text().isEmpty())
        effect = QStringLiteral("type your password first.");
    else
        effect = QStringLiteral("deletes this account for good; reports you filed stay, without your name.");
    delete_->setToolTip(Kit::tip(delete_->text(), effect));
}

// After a deletion the text is kept but the line stays hidden.
void AccountDeleteDialog::show_error(const QString& text) { set_error(text, !deleted); }

void AccountDeleteDialog::hideEvent(QHideEvent* event) {
    FormDialog::hideEvent(event);
    // After a deletion, closing in any way leaves.
    if (deleted && !left_) leave();
}
