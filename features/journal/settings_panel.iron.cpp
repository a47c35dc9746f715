// The Ironman rows of the Account group: the row's value and Make, the form (name, password and
// its confirmation, the rules, Make Ironman and Cancel) and the Ironman note under it. One
// `iron_make` waits at a time; its answer, a refusal or a 20 second lapse ends it.

#include "journal/settings_panel.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/soft_keyboard.h"

#include <QBoxLayout>
#include <QLineEdit>

using engine::Dict;
using I = SettingsIron;

namespace {

// Touches the widget only when its state differs, so sync_iron can run on each keystroke without
// repeated enable events. A null widget is ignored, as in the two helpers below.
void set_open(QWidget* w, bool open)
{
    if (w && w->isEnabled() != open) w->setEnabled(open);
}

void tip_on(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

// Compares with isVisibleTo the parent rather than isVisible, which is false for everything inside
// a hidden panel. A row's own shown or hidden state is therefore judged correctly while the
// Settings screen is closed.
void shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Builds one form field without a parent; the layout it is added to gives it one. The hidden flag
// picks both the masked echo and the password type of the soft keyboard, so the two cannot
// disagree.
QLineEdit* iron_field(const QString& name, const QString& placeholder, const QString& tip, bool hidden)
{
    auto* f = new QLineEdit;
    f->setObjectName(name);
    f->setPlaceholderText(placeholder);
    f->setToolTip(tip);
    f->setMinimumWidth(90);
    if (hidden) f->setEchoMode(QLineEdit::Password);
    SoftKeyboard::wire(f, hidden ? SoftKeyboard::Type::Password : SoftKeyboard::Type::Default);
    return f;
}

}  // namespace

// Builds the widgets once and leaves the changing parts to sync_iron: Make and Make Ironman start
// with empty tips, which it fills in. The other methods reach these widgets through account_part
// by key, not through members.
void SettingsPanel::build_iron_rows(Group& account)
{
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* value = Kit::label(iron_.value());
    value->setObjectName(QStringLiteral("IronValue"));
    value->setTextFormat(Qt::PlainText);
    auto* make = Kit::button(QStringLiteral("Make"), QString());
    make->setObjectName(QStringLiteral("IronMake"));
    h->addWidget(value);
    h->addWidget(make);
    Row& r = add_row(account, QStringLiteral("iron"), QStringLiteral("Ironman"), Kind::Plain, holder);
    const QString row_tip = Kit::tip(QStringLiteral("Ironman"),
                                     QStringLiteral("a second pilot of yours, linked to this one, with its own name and password."));
    r.caption->setToolTip(row_tip);
    holder->setToolTip(row_tip);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("IronForm"));
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 4, 0, 8);
    col->setSpacing(6);
    auto* fields = new QBoxLayout(QBoxLayout::LeftToRight);
    fields->setSpacing(6);
    auto* name = iron_field(QStringLiteral("IronName"), QStringLiteral("Ironman name"),
                            Kit::tip(QStringLiteral("Ironman name"),
                                     QStringLiteral("the new pilot's name: 3 to 16 letters, numbers, dashes or underscores.")),
                            false);
    auto* password = iron_field(QStringLiteral("IronPassword"), QStringLiteral("Password"),
                                Kit::tip(QStringLiteral("Ironman password"),
                                         QStringLiteral("the new pilot's own password; you log in to the Ironman with its name and this.")),
                                true);
    auto* confirm = iron_field(QStringLiteral("IronConfirm"), QStringLiteral("Confirm password"),
                               Kit::tip(QStringLiteral("Confirm password"),
                                        QStringLiteral("the Ironman's password again, so a typo cannot lock you out of it.")),
                               true);
    for (QLineEdit* f : {name, password, confirm}) fields->addWidget(f, 1);
    col->addLayout(fields);
    auto* rules = Kit::label(I::RULES, Pal::LABEL_PX);
    rules->setObjectName(QStringLiteral("IronRules"));
    rules->setWordWrap(true);
    rules->setTextFormat(Qt::PlainText);
    col->addWidget(rules);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    auto* submit = Kit::button(QStringLiteral("Make Ironman"), QString(), QStringLiteral("danger"));
    submit->setObjectName(QStringLiteral("IronSubmit"));
    auto* cancel = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("closes the form; nothing is made.")));
    cancel->setObjectName(QStringLiteral("IronCancel"));
    buttons->addWidget(submit);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    col->addLayout(buttons);
    // An explicit hide keeps the form closed when the panel around it is shown; after this only
    // sync_iron opens it.
    form->hide();
    account.card->addWidget(form);

    // The note is a sibling of the form, not a child, so the text of a successful answer stays
    // readable after the form closes.
    auto* note = Kit::label(QString(), Pal::LABEL_PX);
    note->setObjectName(QStringLiteral("IronNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    account.card->addWidget(note);

    connect(make, &QAbstractButton::clicked, this, [this] {
        // Relies on the enabled state sync_iron last gave the button, so the reasons against
        // making an Ironman are not tested a second time here.
        if (!account_part("iron_make")->isEnabled()) return;
        iron_.form_open = true;
        set_iron_note(QString(), false);
        sync_iron();
    });
    connect(cancel, &QAbstractButton::clicked, this, [this, name, password, confirm] {
        // Must come before the clearing: each clear of a filled field fires textChanged and so
        // runs sync_iron, which then already sees the form as closed. The wait for an answer is
        // not touched here.
        iron_.form_open = false;
        for (QLineEdit* f : {name, password, confirm}) f->clear();
        sync_iron();
    });
    connect(submit, &QAbstractButton::clicked, this, [this] { iron_ask(); });
    connect(password, &QLineEdit::returnPressed, this, [this] { iron_ask(); });
    connect(confirm, &QLineEdit::returnPressed, this, [this] { iron_ask(); });
    // Each edit runs sync_iron, so the submit button's state and tip follow the text as it is
    // typed.
    for (QLineEdit* f : {name, password, confirm}) connect(f, &QLineEdit::textChanged, this, [this] { sync_iron(); });

    // These keys are the contract with the methods below, which look the widgets up by the same
    // strings; a key changed here must change there too.
    const QList<QPair<QString, QWidget*>> parts{{"iron_value", value},       {"iron_make", make},     {"iron_form", form},
                                                 {"iron_name", name},         {"iron_password", password},
                                                 {"iron_confirm", confirm},   {"iron_rules", rules},   {"iron_submit", submit},
                                                 {"iron_cancel", cancel},     {"iron_note", note}};
    for (const auto& [key, w] : parts) account_parts_.insert(key, w);
}

void SettingsPanel::set_iron(const engine::Var& view)
{
    // Snapshots arrive often, so the three syncs run only when set_view reports a change. The
    // e-mail and account rows are redrawn along with the Ironman rows.
    if (!iron_.set_view(view)) return;
    sync_iron();
    sync_email();
    sync_account();
}

void SettingsPanel::apply_iron(const Dict& reply)
{
    // Ends the wait before anything else, because clearing a field below runs sync_iron, which
    // tests for a lapse and could otherwise turn a late answer into a refusal.
    iron_.answered();
    const engine::Var view = reply.value(QStringLiteral("iron"));
    const bool changed = iron_.set_view(view);
    const bool ok = reply.get_bool(QStringLiteral("ok"));
    // Success closes the form and empties all three fields. Otherwise the form and its text stay
    // for another try, and the note is shown as a warning.
    if (ok) {
        iron_.form_open = false;
        for (const char* f : {"iron_name", "iron_password", "iron_confirm"})
            if (auto* e = qobject_cast<QLineEdit*>(account_part(QString::fromLatin1(f)))) e->clear();
    }
    set_iron_note(reply.get_text(QStringLiteral("note")), !ok);
    sync_iron();
    if (changed) {
        sync_email();
        sync_account();
    }
}

// Also the path for a lapsed wait, called from sync_iron. The form stays open and the name is
// kept; only the two passwords must be typed again.
void SettingsPanel::iron_refused(const QString& text)
{
    iron_.answered();
    for (const char* f : {"iron_password", "iron_confirm"})
        if (auto* e = qobject_cast<QLineEdit*>(account_part(QString::fromLatin1(f)))) e->clear();
    set_iron_note(text, true);
    sync_iron();
}

void SettingsPanel::iron_ask()
{
    const auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(account_part(QString::fromLatin1(f)));
        return e ? e->text() : QString();
    };
    // The ask has three outcomes: a warning to show, an empty op with nothing to send, or an op to
    // send. Only the last gets past the two checks below.
    const I::Ask a = iron_.ask(text("iron_name"), text("iron_password"), text("iron_confirm"), clock());
    if (!a.warning.isEmpty()) {
        set_iron_note(a.warning, true);
        return;
    }
    if (a.op.empty()) return;
    // The old note is cleared and the rows redrawn before the signal goes out. A directly
    // connected receiver may answer during the emit, and its note would be wiped if this came
    // afterwards.
    set_iron_note(QString(), false);
    sync_iron();
    Q_EMIT op_asked(a.op);
}

void SettingsPanel::set_iron_note(const QString& text, bool warning)
{
    auto* note = qobject_cast<TipLabel*>(account_part("iron_note"));
    if (!note) return;
    // Marks a warning once: "Name taken" becomes "! Name taken", while a text already starting
    // with "!" is left alone. Empty text stays empty, which hides the note below.
    const QString t = warning && !text.isEmpty() && !text.startsWith(u'!') ? QStringLiteral("! ") + text : text;
    note->setText(t);
    note->setStyleSheet(QStringLiteral("color: %1").arg(QColor(warning ? Pal::WARN : Pal::INK_300).name()));
    shown(note, !t.isEmpty());
}

// Redraws the rows from iron_, the login state, the guest switch and the typed text. It may be
// called at any time, but clock must hold a function.
void SettingsPanel::sync_iron()
{
    // iron_refused ends the wait first and then calls back here, so the nested call draws the rows
    // and this one has nothing left to do.
    if (iron_.lapse(clock())) {
        iron_refused(SettingsEmail::NO_ANSWER);
        return;
    }
    auto* value = qobject_cast<TipLabel*>(account_part("iron_value"));
    auto* make = account_part("iron_make");
    auto* form = account_part("iron_form");
    auto* submit = qobject_cast<QAbstractButton*>(account_part("iron_submit"));
    if (!value || !make || !form || !submit) return;
    const QString v = iron_.value();
    if (value->text() != v) {
        value->setText(v);
        const QString effect = iron_.value_effect();
        value->setToolTip(effect.isEmpty() ? QString() : Kit::tip(QStringLiteral("Ironman"), effect));
    }
    const bool logged = logged_in();
    const QString reason = iron_.make_reason(logged, switches_.guest);
    // Runs before form_open is read below, so a form that is no longer allowed, for example after
    // a change of login, closes in this same pass.
    if (!iron_.form_allowed(logged, switches_.guest)) iron_.form_open = false;
    shown(make, iron_.make_shown());
    // Make is enabled only with no reason against it and the form closed, so it cannot be pressed
    // again while the form is open.
    set_open(make, reason.isEmpty() && !iron_.form_open);
    tip_on(make, Kit::tip(QStringLiteral("Make an Ironman"),
                          reason.isEmpty() ? QStringLiteral("opens the form for a second pilot of yours with its own name and password.")
                                           : reason));
    shown(form, iron_.form_open);
    const auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(account_part(QString::fromLatin1(f)));
        return e ? e->text() : QString();
    };
    const QString n = text("iron_name"), p = text("iron_password"), c = text("iron_confirm");
    set_open(submit, iron_.submit_open(n, p, c));
    tip_on(submit, Kit::tip(QStringLiteral("Make Ironman"), iron_.submit_effect(n, p, c)));
    // The caption follows the pending state, so it returns to "Make Ironman" on the first sync
    // after an answer, a refusal or a lapse.
    const QString caption = iron_.pending ? QStringLiteral("Making...") : QStringLiteral("Make Ironman");
    if (submit->text() != caption) submit->setText(caption);
}
