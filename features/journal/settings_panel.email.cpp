// The e-mail rows of the Account group: the Email row (state word, address field and Send code,
// or the address and Remove), the Code row (code field, Verify, Resend), the lock line and the
// e-mail note. One ask waits at a time; its answer, a refusal or a 20 second lapse ends it.

#include "journal/settings_panel.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/soft_keyboard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

using engine::Dict;
using E = SettingsEmail;

namespace {

// Accepts null and leaves a widget alone when nothing changes, as sync_email may run often with
// the same state.
void set_open(QWidget* w, bool open)
{
    if (w && w->isEnabled() != open) w->setEnabled(open);
}

void tip_on(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

// Compares against the parent, so it also works while the panel is closed. The null test matters
// because row and account_part are looked up by name.
void shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

void text_on(QAbstractButton* b, const QString& text)
{
    if (b && b->text() != text) b->setText(text);
}

// The address: one line cut with an ellipsis, or wrapped whole on a phone.
class AddressLabel : public TipLabel {
public:
    // The address is text from outside, so it is shown letter by letter and not read as markup.
    AddressLabel() { setTextFormat(Qt::PlainText); }
    bool wrap = false;
    void set_wrap(bool on)
    {
        if (wrap == on) return;
        wrap = on;
        setWordWrap(on);
        setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The minimum size depends on wrap, so the layout has to ask for it again.
        updateGeometry();
        update();
    }
    // One line may shrink to nothing; its ellipsis tells that the text goes on.
    QSize minimumSizeHint() const override
    {
        if (wrap) return QLabel::minimumSizeHint();
        const QMargins m = contentsMargins();
        // The width is just the margins, so a long address cannot push Remove out of the row; the
        // height still fits one line.
        return QSize(m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (wrap) {
            QLabel::paintEvent(event);
            return;
        }
        // QLabel would cut the line without an ellipsis, so the single line is drawn here. text()
        // keeps the whole address, and only the drawn copy is shortened to the current width.
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

}  // namespace

void SettingsPanel::fit_email(bool phone)
{
    // The wrapped address needs both a phone and the new look, while the larger tap size of the
    // buttons below depends on the phone alone.
    const bool touch = phone && new_look_;
    // The static cast relies on build_email_rows storing an AddressLabel under this name. Any
    // other type put there would make the call undefined.
    if (auto* addr = static_cast<AddressLabel*>(account_part("email_address"))) addr->set_wrap(touch);
    // On a wide layout the 0 by 0 minimum takes the tap size back off.
    for (const char* b : {"send_code", "email_remove", "verify", "resend"})
        if (QWidget* w = account_part(QString::fromLatin1(b))) w->setMinimumSize(phone ? QSize(int(Kit::TAP_PX), int(Kit::TAP_PX)) : QSize(0, 0));
    // On a phone the address takes the row's width; its caption gives way.
    if (QWidget* holder = control(QStringLiteral("email")))
        holder->setSizePolicy(touch ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SettingsPanel::build_email_rows(Group& account)
{
    auto* email = new QWidget;
    auto* eh = new QHBoxLayout(email);
    eh->setContentsMargins(0, 0, 0, 0);
    eh->setSpacing(6);
    auto* word = Kit::label(E::word(E::State::Empty));
    word->setObjectName(QStringLiteral("EmailState"));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("EmailField"));
    field->setPlaceholderText(QStringLiteral("pilot@example.com"));
    field->setMinimumWidth(160);
    SoftKeyboard::wire(field, SoftKeyboard::Type::Email);
    field->setToolTip(Kit::tip(QStringLiteral("Email address"), QStringLiteral("the address the code goes to; only this pilot can verify it.")));
    auto* send = Kit::button(QStringLiteral("Send code"), QString());
    send->setObjectName(QStringLiteral("SendCode"));
    auto* addr = new AddressLabel;
    {
        // Kit::label makes a plain TipLabel and cannot make an AddressLabel, so a throwaway label
        // lends its font, palette and size property. It is deleted at the end of this block.
        const std::unique_ptr<TipLabel> look(Kit::label(QString()));
        addr->setProperty("kit_px", look->property("kit_px"));
        addr->setFont(look->font());
        addr->setPalette(look->palette());
    }
    addr->setObjectName(QStringLiteral("EmailAddress"));
    // The address and Remove belong to the pending and verified states; sync_email swaps them with
    // the field and Send code.
    addr->hide();
    auto* remove = Kit::button(QStringLiteral("Remove"), QString(), QStringLiteral("danger"));
    remove->setObjectName(QStringLiteral("RemoveEmail"));
    remove->hide();
    for (QWidget* w : {static_cast<QWidget*>(word), static_cast<QWidget*>(field), static_cast<QWidget*>(send),
                       static_cast<QWidget*>(addr), static_cast<QWidget*>(remove)})
        eh->addWidget(w);
    // Finished with before the next add_row, which may move the stored rows.
    Row& er = add_row(account, QStringLiteral("email"), QStringLiteral("Email"), Kind::Plain, email);
    const QString email_tip = Kit::tip(QStringLiteral("Email"), QStringLiteral("a verified email unlocks trading and charters, and can reset a lost password."));
    er.caption->setToolTip(email_tip);
    email->setToolTip(email_tip);

    auto* code_row = new QWidget;
    auto* ch = new QHBoxLayout(code_row);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(6);
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("CodeField"));
    code->setPlaceholderText(QStringLiteral("Code"));
    code->setMinimumWidth(100);
    SoftKeyboard::wire(code, SoftKeyboard::Type::Number);
    code->setToolTip(Kit::tip(QStringLiteral("Code"), QStringLiteral("the code in the email sent to the address above.")));
    auto* verify = Kit::button(QStringLiteral("Verify"), QString());
    verify->setObjectName(QStringLiteral("VerifyEmail"));
    auto* resend = Kit::button(QStringLiteral("Resend"), QString());
    resend->setObjectName(QStringLiteral("ResendEmail"));
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(verify), static_cast<QWidget*>(resend)}) ch->addWidget(w);
    Row& cr = add_row(account, QStringLiteral("email_code"), QStringLiteral("Code"), Kind::Plain, code_row);
    cr.caption->setToolTip(Kit::tip(QStringLiteral("Code"), QStringLiteral("the code in the email; Verify finishes verifying the address.")));
    // Shown by sync_email while an address waits for its code, and hidden otherwise.
    cr.line->hide();

    auto* lock = Kit::label(QStringLiteral("! Unverified: trading and charters locked"), Pal::LABEL_PX);
    lock->setObjectName(QStringLiteral("EmailLock"));
    lock->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::WARN).name()));
    lock->setToolTip(Kit::tip(QStringLiteral("Unverified"),
                              QStringLiteral("verify an email or link Discord above to trade with pilots and join charters.")));
    lock->hide();
    // Sits in the card below the Code row, without a row entry of its own, so it is reached
    // through account_parts_.
    account.card->addWidget(lock);

    auto* note = Kit::label(QString(), Pal::LABEL_PX);
    note->setObjectName(QStringLiteral("EmailNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    // The note goes below the card, not in it. The cast holds because add_group gives each box a
    // QVBoxLayout.
    if (auto* col = qobject_cast<QVBoxLayout*>(account.box->layout())) col->addWidget(note);

    connect(send, &QAbstractButton::clicked, this, [this] { email_ask(QStringLiteral("email_set")); });
    // Enter takes the same path as the button, but a disabled button does not stop it. email_.ask
    // must therefore make its own checks and not count on the buttons.
    connect(field, &QLineEdit::returnPressed, this, [this] { email_ask(QStringLiteral("email_set")); });
    connect(remove, &QAbstractButton::clicked, this, [this] { email_ask(QStringLiteral("email_remove")); });
    connect(verify, &QAbstractButton::clicked, this, [this] { email_ask(QStringLiteral("email_verify")); });
    connect(code, &QLineEdit::returnPressed, this, [this] { email_ask(QStringLiteral("email_verify")); });
    connect(resend, &QAbstractButton::clicked, this, [this] { email_ask(QStringLiteral("email_resend")); });

    // These names are what account_part looks up in the functions below. If one of the seven that
    // sync_email needs is renamed here alone, that function returns early and the rows stop
    // updating.
    const QList<QPair<QString, QWidget*>> parts{{"email_state", word},  {"email_field", field},   {"send_code", send},
                                                 {"email_address", addr}, {"email_remove", remove}, {"code_field", code},
                                                 {"verify", verify},      {"resend", resend},        {"lock", lock},
                                                 {"email_note", note}};
    for (const auto& [name, w] : parts) account_parts_.insert(name, w);
}

// Every button and Enter key of these rows ends here, told apart by kind. email_.ask settles the
// outcome: a warning to show, nothing at all, or an op to send.
void SettingsPanel::email_ask(const QString& kind)
{
    auto* field = qobject_cast<QLineEdit*>(account_part("email_field"));
    auto* code = qobject_cast<QLineEdit*>(account_part("code_field"));
    const E::Ask a = email_.ask(kind, field ? field->text() : QString(), code ? code->text() : QString(), identity_,
                                switches_.guest, logged_in(), clock());
    // A warning ends the attempt here, so nothing is sent and the typed text stays for the player
    // to correct.
    if (!a.warning.isEmpty()) {
        set_email_note(a.warning, true);
        return;
    }
    if (a.op.empty()) return;
    // Brings the buttons up to date before the op goes out. A listener that answers at once then
    // has its own sync as the last word.
    sync_email();
    Q_EMIT op_asked(a.op);
}

void SettingsPanel::apply_email(const Dict& reply)
{
    // Ends the wait first, so the sync below no longer draws a button as busy.
    email_.answered();
    // A reply that carries no identity leaves the known one in place.
    if (const auto view = E::identity_of(reply)) identity_ = *view;
    const bool ok = reply.get_bool(QStringLiteral("ok"));
    // Success clears the code whatever the op was, but the address only after email_set. After a
    // failure both stay, so a mistyped code can be corrected and sent again.
    if (ok) {
        if (auto* code = qobject_cast<QLineEdit*>(account_part("code_field"))) code->clear();
        if (reply.get_text(QStringLiteral("op")) == u"email_set")
            if (auto* field = qobject_cast<QLineEdit*>(account_part("email_field"))) field->clear();
    }
    set_email_note(reply.get_text(QStringLiteral("note")), !ok);
    sync_email();
    // A new identity can matter to the rest of the Account group, so it is refreshed along with
    // the e-mail rows.
    sync_account();
}

// For an ask that was turned down without a reply: the wait ends and the reason shows, while the
// identity and the typed text stay as they were.
void SettingsPanel::email_refused(const QString& text)
{
    email_.answered();
    set_email_note(text, true);
    sync_email();
}

void SettingsPanel::email_tick()
{
    // Called on every frame, with the panel open or closed; until the wait runs out, it ends here.
    // Drawing the rows again then frees the buttons for another try.
    if (!email_.lapse(clock())) return;
    set_email_note(E::NO_ANSWER, true);
    sync_email();
}

// Puts one message in two places, the note under the card and the status line, each with its own
// wording from SettingsEmail. An empty text posts an empty status, which keeps an old message from
// standing beside a new result.
void SettingsPanel::set_email_note(const QString& text, bool warning)
{
    auto* note = qobject_cast<TipLabel*>(account_part("email_note"));
    if (!note) return;
    const QString shown_text = E::note_text(text, warning);
    note->setText(shown_text);
    // An empty style sheet takes off the warning color left by an earlier note.
    note->setStyleSheet(warning ? QStringLiteral("color: %1").arg(QColor(Pal::WARN).name()) : QString());
    shown(note, !shown_text.isEmpty());
    account_post(text.isEmpty() ? QString() : E::status_text(text, warning), warning ? QStringLiteral("warn") : QStringLiteral("info"));
}

// Draws the rows from identity_, the login state and the waiting ask, and stores no view state but
// the login state it drew. It can be called after any change, in any order.
void SettingsPanel::sync_email()
{
    const bool logged = logged_in();
    email_synced_logged_ = logged;
    const E::State st = E::state_of(identity_);
    const QString addr = identity_.get_text(QStringLiteral("email"));
    auto* word = qobject_cast<TipLabel*>(account_part("email_state"));
    auto* field = qobject_cast<QLineEdit*>(account_part("email_field"));
    auto* send = qobject_cast<QAbstractButton*>(account_part("send_code"));
    auto* address = qobject_cast<TipLabel*>(account_part("email_address"));
    auto* remove = qobject_cast<QAbstractButton*>(account_part("email_remove"));
    auto* verify = qobject_cast<QAbstractButton*>(account_part("verify"));
    auto* resend = qobject_cast<QAbstractButton*>(account_part("resend"));
    // All or nothing: with one part missing, none of the rows is touched.
    if (!word || !field || !send || !address || !remove || !verify || !resend) return;
    if (word->text() != E::word(st)) word->setText(E::word(st));
    word->setStyleSheet(st == E::State::Verified ? QStringLiteral("color: %1").arg(QColor(Pal::MOSS).name()) : QString());
    shown(word, logged);
    tip_on(word, Kit::tip(QStringLiteral("Email"),
                          st == E::State::Empty     ? QStringLiteral("no verified address yet; type one and press Send code.")
                          : st == E::State::Pending ? QStringLiteral("a code went to %1; type it in the Code row and press Verify, or Resend.").arg(addr)
                                                    : QStringLiteral("%1 is verified.").arg(addr)));
    // The state picks the parts. Empty shows the field and Send code; pending shows the address,
    // Remove and the Code row; verified shows the address and Remove alone.
    shown(field, st == E::State::Empty);
    shown(send, st == E::State::Empty);
    shown(address, st != E::State::Empty);
    shown(remove, st != E::State::Empty);
    if (address->text() != addr) address->setText(addr);
    address->setAccessibleDescription(addr);
    tip_on(address, addr.isEmpty() ? QString()
                                   : Kit::tip(QStringLiteral("Email"), st == E::State::Verified ? QStringLiteral("%1, verified.").arg(addr)
                                                                                               : QStringLiteral("%1, waiting for its code.").arg(addr)));
    shown(row(QStringLiteral("email_code")), st == E::State::Pending);
    // The lock line needs a verified entry that says false. An identity without that entry, as
    // before the first reply, shows no lock.
    shown(account_part("lock"), identity_.contains(QStringLiteral("verified")) && !identity_.get_bool(QStringLiteral("verified")));
    const QString bind = iron_.bind_why();
    const QString reason = email_.reason(logged, bind);
    // A reason against binding makes the field read-only and becomes its tooltip, so the player
    // learns why typing does nothing.
    field->setReadOnly(!bind.isEmpty());
    tip_on(field, Kit::tip(QStringLiteral("Email address"),
                           bind.isEmpty() ? QStringLiteral("the address the code goes to; only this pilot can verify it.") : bind));
    // While a reason closes the buttons, their tooltips give that reason in place of what each
    // button does.
    const auto effect = [&reason](const QString& own) { return reason.isEmpty() ? own : reason; };
    for (QAbstractButton* b : {send, remove, verify, resend}) set_open(b, reason.isEmpty());
    tip_on(send, Kit::tip(QStringLiteral("Send code"), effect(QStringLiteral("mails a code to this address; type it in the Code row to verify."))));
    tip_on(remove, Kit::tip(QStringLiteral("Remove"),
                            effect(st == E::State::Verified ? QStringLiteral("removes the address; without it or Discord, new trades and charter actions lock.")
                                                            : QStringLiteral("drops the address that waits for its code."))));
    tip_on(verify, Kit::tip(QStringLiteral("Verify"), effect(QStringLiteral("verifies the address with the code from the email."))));
    tip_on(resend, Kit::tip(QStringLiteral("Resend"), effect(QStringLiteral("mails a new code to %1; the old one stops working.").arg(addr))));
    // Holds one kind at a time, so at most one of the four buttons shows its busy text; the others
    // return to their usual words.
    const QString& p = email_.pending;
    text_on(send, p == u"email_set" ? QStringLiteral("Sending...") : QStringLiteral("Send code"));
    text_on(remove, p == u"email_remove" ? QStringLiteral("Removing...") : QStringLiteral("Remove"));
    text_on(verify, p == u"email_verify" ? QStringLiteral("Verifying...") : QStringLiteral("Verify"));
    text_on(resend, p == u"email_resend" ? QStringLiteral("Sending...") : QStringLiteral("Resend"));
}
