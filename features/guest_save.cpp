/*
 * Runs the dialog in which a guest picks a pilot name and password. save() checks the input
 * locally, locks the dialog with pending and emits save_asked; the receiver answers through
 * refuse(), which unlocks it with a message, or done(), which closes it. open() resets that state
 * and lays the dialog out for the parent's current size. On a phone with the new look, a sibling
 * backdrop is shown beneath the dialog and hidden along with it.
 */
#include "features/guest_save.h"

#include "features/palette.h"
#include "features/tip_button.h"
#include "features/tip_label.h"
#include "features/ui_guard.h"
#include "features/ui_kit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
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

GuestSave::GuestSave(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guest_save"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    title_ = Kit::title(QStringLiteral("Save your pilot"), this);
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_);
    name_caption_ = Kit::label(QStringLiteral("Pilot name"), Pal::LABEL_PX, this);
    column->addWidget(name_caption_);
    name_ = new QLineEdit(this);
    name_->setToolTip(Kit::tip(QStringLiteral("Pilot name"),
                               QStringLiteral("the name you will log in with: 3 to 16 letters, numbers, - or _.")));
    column->addWidget(name_);
    password_caption_ = Kit::label(QStringLiteral("Password"), Pal::LABEL_PX, this);
    column->addWidget(password_caption_);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    // Asks the on-screen keyboard not to predict or store what is typed here.
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    password_->setToolTip(Kit::tip(
        QStringLiteral("Password"),
        QStringLiteral("at least %1 characters; it is hidden as you type and never saved on this device.").arg(PASSWORD_MIN)));
    column->addWidget(password_);
    line_ = Kit::label(LINE, Pal::LABEL_PX, this);
    line_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::INK_300).name()));
    column->addWidget(line_);
    error_ = Kit::label(QString(), Pal::BODY_PX, this);
    // Messages passed to refuse() come from outside this class, so they are shown literally and
    // never read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::WARN).name()));
    error_->hide();
    column->addWidget(error_);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    later_ = Kit::button(
        QStringLiteral("Not now"),
        Kit::tip(QStringLiteral("Not now"), QStringLiteral("closes this; the Guest chip beside your name opens it again.")),
        QStringLiteral("quiet"), this);
    save_ = Kit::button(QStringLiteral("Save"), SAVE_TIP, QStringLiteral("primary"), this);
    row->addWidget(later_);
    row->addWidget(save_);
    row->addStretch(1);
    column->addLayout(row);
    Kit::glass(this);
    // On a phone with the new look the dialog's own backdrop dims instead of the kit's scrim.
    Kit::scrim(this, [] { return !(Kit::phone() && Pal::new_look()); });

    connect(later_, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(save_, &QAbstractButton::clicked, this, &GuestSave::save);
    // Return steps from the name to the password, and from there submits, so the form can be
    // completed without the pointer.
    connect(name_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &GuestSave::save);
    hide();
}

bool GuestSave::valid_name(const QString& pilot) {
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9_-]{3,16}$"));
    return rule.match(pilot).hasMatch();
}

// Matches in any letter case, so "Drifter-12" counts as a guest name while "drifter-x" does not.
bool GuestSave::is_guest_name(const QString& pilot) {
    static const QRegularExpression rule(QStringLiteral("^drifter-[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return rule.match(pilot).hasMatch();
}

// Returns the message for the first rule broken, or an empty string when both values pass. The
// guest test is needed on its own because "drifter-12" also satisfies valid_name().
QString GuestSave::check(const QString& pilot, const QString& password) {
    if (!valid_name(pilot)) return QStringLiteral("Pick a pilot name of 3 to 16 letters, numbers, dashes or underscores.");
    if (is_guest_name(pilot)) return QStringLiteral("Pick a name of your own; Drifter names are for guests.");
    if (password.size() < PASSWORD_MIN)
        return QStringLiteral("Use a password of at least %1 characters.").arg(PASSWORD_MIN);
    return QString();
}

// Text width inside the left and right margins of 20 px each; it follows width_, so wrap text only
// after open() has set that.
int GuestSave::column() const { return width_ - 40; }

// Also serves to reopen the dialog: it drops the old error and busy state but keeps what was typed
// in the fields.
void GuestSave::open() {
    pending = false;
    show_error(QString());
    set_busy(false);
    QWidget* view = parentWidget();
    const int view_w = view ? view->width() : WIDTH + 40;
    // Leaves 20 px free on each side of a narrow parent: a 320 px view allows at most 280, which
    // makes column() 240. Without a parent the result is WIDTH itself.
    width_ = std::min(WIDTH, view_w - 40);
    const bool phone = Kit::phone();
    Kit::phone_fit(this, phone);
    for (QLabel* caption : {name_caption_, password_caption_})
        caption->setFont(Kit::sized(caption->font(), phone ? Kit::text_px(Pal::BODY_PX) : Pal::LABEL_PX));
    line_->setText(GuestNudge::wrap_text(line_, LINE, column()));
    name_->setMinimumHeight(36);
    password_->setMinimumHeight(36);
    later_->setMinimumWidth(110);
    save_->setMinimumWidth(110);
    setFixedWidth(width_);
    // The height depends on the fonts, the wrapped line and the fixed width set above, so it is
    // computed after them and before centring.
    adjustSize();
    if (view) move((view->width() - width()) / 2, (view->height() - height()) / 2);
    // The backdrop raises itself, so this has to come before the dialog's own raise(), or it would
    // cover the dialog.
    sync_backdrop();
    show();
    raise();
    // With touch input the focus is left alone, since focusing a field can bring up the on-screen
    // keyboard. Otherwise it waits for the next event loop pass, after the dialog is shown; the
    // QPointer covers a field deleted in between.
    if (!Kit::input_touch()) {
        QPointer<QLineEdit> field = name_;
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus();
        });
    }
}

// Creates the backdrop on first need and then reuses it. It is a child of the parent, not of the
// dialog, so that it can cover the whole view; its geometry is taken anew on each open().
void GuestSave::sync_backdrop() {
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
    // Disabling the button doesn't stop Return in the password field, so this test is what
    // prevents a second request while one is waiting.
    if (pending) return;
    // Only the name is trimmed; spaces around a password are part of it.
    const QString pilot = name_->text().trimmed();
    const QString password = password_->text();
    const QString refusal = check(pilot, password);
    if (!refusal.isEmpty()) {
        show_error(refusal);
        return;
    }
    show_error(QString());
    // Set before the emit, because a directly connected receiver may call refuse() or done()
    // before it returns, and their reset must come last.
    pending = true;
    set_busy(true);
    Q_EMIT save_asked(pilot, password);
}

void GuestSave::refuse(const QString& text) {
    pending = false;
    set_busy(false);
    // The answer may arrive after the player has closed the dialog. open() clears the error, so
    // the text is set after it.
    if (!isVisible()) open();
    show_error(text);
}

void GuestSave::done() {
    pending = false;
    set_busy(false);
    // The password is wiped only on success; after a refusal it stays, so the player can correct
    // the name alone.
    password_->clear();
    show_error(QString());
    hide();
}

bool GuestSave::typing() const { return isVisible() && UiGuard::editing(this); }

void GuestSave::set_busy(bool busy) {
    save_->setEnabled(!busy);
    save_->setText(busy ? QStringLiteral("Saving...") : QStringLiteral("Save"));
    save_->setToolTip(busy ? BUSY_TIP : SAVE_TIP);
}

void GuestSave::show_error(const QString& text) {
    error_text_ = text;
    error_->setText(text.isEmpty() ? QString() : GuestNudge::wrap_text(error_, QStringLiteral("! ") + text, column()));
    error_->setVisible(!text.isEmpty());
    // Refits a visible dialog as the error line appears or goes; a hidden one is sized by open().
    if (isVisible()) adjustSize();
}

// Not now and done() both close through hide(), so the keyboard and the backdrop are put away here
// for either route.
void GuestSave::hideEvent(QHideEvent* event) {
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->hide();
    if (backdrop_) backdrop_->hide();
    QWidget::hideEvent(event);
}
