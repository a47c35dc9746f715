// The Account group's own rows: the Discord link, account deletion and the blocked pilots. Each
// request goes out through op_asked; each answer comes back through a method the root node calls.

#include "journal/settings_panel.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/account_delete_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using engine::Dict;

namespace {

// Null is accepted because account_part returns null for a name that was never registered. Only a
// real change reaches the widget, so sync_account can be run again at no cost.
void set_open(QWidget* w, bool open)
{
    if (w && w->isEnabled() != open) w->setEnabled(open);
}

void tip_on(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

}  // namespace

// Cuts after the first full stop that a space follows and keeps the stop: "Saved. Try it." gives
// "Saved.", while "Version 1.2 is out" comes back whole. The search starts at index 1, so a text
// that begins with ". " is not cut down to a lone stop.
QString SettingsPanel::first_sentence(const QString& text)
{
    const qsizetype at = text.indexOf(QStringLiteral(". "), 1);
    return at < 0 ? text : text.left(at + 1);
}

void SettingsPanel::build_avatar_row(Group& account)
{
    auto* change = Kit::button(QStringLiteral("Change"), QString());
    change->setObjectName(QStringLiteral("AvatarChange"));
    // Pressed down, the picker the root node opens in answer is placed beside this button.
    connect(change, &QAbstractButton::pressed, this, [this] { avatar_mark_ = true; });
    // Qt emits pressed before clicked, so avatar_mark_ is already set when avatar_asked goes out
    // and its receiver asks for the anchor.
    connect(change, &QAbstractButton::clicked, this, &SettingsPanel::avatar_asked);
    add_row(account, QStringLiteral("avatar"), QStringLiteral("Avatar"), Kind::Plain, change);
    account_parts_.insert(QStringLiteral("avatar"), change);
}

// Gives the Change button's rectangle in screen coordinates, once for each mark. The mark is
// cleared before the other checks, so a call that finds the button hidden uses it up too. An empty
// rectangle tells the caller that there is no button to place the picker beside.
QRect SettingsPanel::avatar_anchor()
{
    QWidget* change = account_part("avatar");
    const bool mark = avatar_mark_;
    avatar_mark_ = false;
    if (!mark || !change || !change->isVisible()) return {};
    return QRect(change->mapToGlobal(QPoint(0, 0)), change->size());
}

// Builds the rows in the order they appear on the card, with the e-mail and Ironman rows between
// Discord and deletion. Widgets that change later are registered in account_parts_ by a short
// name; sync_account and the apply methods find them by that name, so a renamed key has to change
// there too.
void SettingsPanel::build_account_rows(Group& account)
{
    // Discord: the state word, Link Discord, Unlink and the code.
    auto* discord = new QWidget;
    auto* dh = new QHBoxLayout(discord);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->setSpacing(6);
    auto* state = Kit::label(QString());
    state->setObjectName(QStringLiteral("DiscordState"));
    state->hide();
    auto* link = Kit::button(QStringLiteral("Link Discord"), Kit::tip(QStringLiteral("Link Discord"), LINK_EFFECT));
    link->setObjectName(QStringLiteral("LinkDiscord"));
    auto* unlink = Kit::button(QStringLiteral("Unlink"), QString());
    unlink->setObjectName(QStringLiteral("UnlinkDiscord"));
    auto* code = Kit::head(QString());
    code->setObjectName(QStringLiteral("LinkCode"));
    // Plain text keeps Qt from reading markup into a code that comes from the server.
    code->setTextFormat(Qt::PlainText);
    code->hide();
    // The casts give the braced list one element type; labels and buttons mixed would not let the
    // loop deduce one.
    for (QWidget* w : {static_cast<QWidget*>(state), static_cast<QWidget*>(link), static_cast<QWidget*>(unlink),
                       static_cast<QWidget*>(code)})
        dh->addWidget(w);
    // The answer to either request comes back through apply_link: a code for Link Discord, or a
    // reply without one, whose note is shown instead.
    connect(link, &QAbstractButton::clicked, this, [this] { Q_EMIT op_asked(Dict{{"op", "link_code"}}); });
    connect(unlink, &QAbstractButton::clicked, this, [this] { Q_EMIT op_asked(Dict{{"op", "link_unlink"}}); });
    Row& d = add_row(account, QStringLiteral("discord"), QStringLiteral("Discord"), Kind::Plain, discord);
    const QString discord_tip = Kit::tip(QStringLiteral("Discord"),
                                         QStringLiteral("links this pilot to your Discord account: it unlocks trading and "
                                                        "charters, and reports you file there count for this pilot."));
    d.caption->setToolTip(discord_tip);
    discord->setToolTip(discord_tip);

    build_email_rows(account);
    build_iron_rows(account);

    // Delete account.
    auto* del = Kit::button(QStringLiteral("Delete"), QString(), QStringLiteral("danger"));
    del->setObjectName(QStringLiteral("DeleteAccount"));
    // Starts shut; sync_account opens it once a pilot is logged in.
    del->setEnabled(false);
    connect(del, &QAbstractButton::clicked, this, [this] { open_delete(); });
    add_row(account, QStringLiteral("delete_account"), QStringLiteral("Delete account"), Kind::Plain, del);

    // Blocked pilots: the count, and the list under the row.
    auto* count = Kit::label(QStringLiteral("None"));
    count->setObjectName(QStringLiteral("BlockedCount"));
    count->setToolTip(Kit::tip(QStringLiteral("Blocked pilots"),
                               QStringLiteral("right-click a pilot's chat line or online row, or hold it on touch, to block "
                                              "them; they are not told.")));
    Row& b = add_row(account, QStringLiteral("blocked"), QStringLiteral("Blocked pilots"), Kind::Plain, count);
    b.caption->setToolTip(count->toolTip());
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("BlockedList"));
    // Only the layout is kept as a member. It stays empty until apply_blocks fills it with one
    // line for each blocked pilot.
    block_list_ = new QVBoxLayout(list);
    block_list_->setContentsMargins(0, 0, 0, 0);
    block_list_->setSpacing(0);
    account.card->addWidget(list);

    // The link note, a wrapped line under the Account card, hidden while empty.
    auto* note = Kit::label(QString(), Pal::LABEL_PX);
    note->setObjectName(QStringLiteral("LinkNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    // The note joins the column of the group's box and not the card, which puts it below the
    // card's rows.
    if (auto* col = qobject_cast<QVBoxLayout*>(account.box->layout())) col->addWidget(note);

    const QList<QPair<QString, QWidget*>> parts{{"state", state}, {"link", link},   {"unlink", unlink}, {"code", code},
                                                 {"delete", del},  {"count", count}, {"list", list},     {"note", note}};
    for (const auto& [name, w] : parts) account_parts_.insert(name, w);
}

QWidget* SettingsPanel::account_part(const QString& name) const { return account_parts_.value(name); }

// Posts to the shared status line and remembers that it did. An empty text clears the line only
// when an account message was posted since the last clear, so a logout or an empty reply does not
// wipe a message when this group has posted none.
void SettingsPanel::account_post(const QString& text, const QString& kind)
{
    if (!status_) return;
    if (text.isEmpty()) {
        if (account_posted_) status_->clear();
        account_posted_ = false;
        return;
    }
    status_->post(text, kind);
    account_posted_ = true;
}

QString SettingsPanel::status_text() const { return status_ ? status_->text() : QString(); }
QString SettingsPanel::status_kind() const { return status_ ? status_->kind() : QString(); }

void SettingsPanel::set_identity(const Dict& view)
{
    // An equal view stops here, so repeated identity messages cost no refresh. A new one is stored
    // before the syncs because sync_account reads identity_.
    if (view == identity_) return;
    identity_ = view;
    sync_email();
    sync_account();
}

// Brings the Discord, avatar and delete controls in line with the login state, identity_ and the
// Ironman binding. It can be called at any time after any of these changes, as it works everything
// out afresh and writes mainly the differences.
void SettingsPanel::sync_account()
{
    const bool logged = logged_in();
    auto* state = qobject_cast<TipLabel*>(account_part("state"));
    // Covers a login or logout that came without a new identity; set_identity has already run
    // sync_email in the other case.
    if (email_synced_logged_ != logged) sync_email();
    if (state) {
        // Three cases are kept apart: no discord key hides the word, false reads "Not linked" and
        // true reads "Linked". Without the key nothing is claimed about the link.
        const bool known = identity_.contains(QStringLiteral("discord"));
        const bool linked = identity_.get_bool(QStringLiteral("discord"));
        const QString text = !known ? QString() : linked ? QStringLiteral("Linked") : QStringLiteral("Not linked");
        if (state->text() != text) state->setText(text);
        // Visibility is asked relative to the parent, since isVisible is false for every child of
        // a closed panel and would not show whether the word itself is hidden.
        if (state->isVisibleTo(state->parentWidget()) != known) state->setVisible(known);
        tip_on(state, !known ? QString()
                              : Kit::tip(QStringLiteral("Discord"), linked ? QStringLiteral("this pilot is linked to a Discord account.")
                                                                           : QStringLiteral("no Discord account is linked to this pilot.")));
    }
    // True only when the view says there is no link. With the key absent it is false, so Unlink
    // stays open to a logged-in pilot whose link state is unknown.
    const bool not_linked = identity_.contains(QStringLiteral("discord")) && !identity_.get_bool(QStringLiteral("discord"));
    QWidget* link = account_part("link");
    QWidget* unlink = account_part("unlink");
    const QString bind = iron_.bind_why();
    // An Ironman is verified through its main, so a non-empty binding shuts Link. Being linked
    // already does not: asking for a new code is how a link is moved, as apply_link tells the
    // pilot.
    set_open(link, logged && bind.isEmpty());
    set_open(unlink, logged && !not_linked);
    // The reasons follow the order of the tests: a missing login is named before the binding, and
    // the normal effect shows only when the button is open.
    tip_on(link, Kit::tip(QStringLiteral("Link Discord"),
                           !logged          ? QStringLiteral("log in first; only a logged-in pilot can ask for a code.")
                           : bind.isEmpty() ? LINK_EFFECT
                                            : bind));
    QWidget* change = account_part("avatar");
    set_open(change, logged);
    tip_on(change, Kit::tip(QStringLiteral("Avatar"), logged ? QStringLiteral("opens the picker for the emblem other pilots see beside your name.")
                                                             : QStringLiteral("log in first; the avatar belongs to a pilot.")));
    // The caption repeats the button's tip. The contains test comes first because indexing rows_
    // with a missing key would insert an empty row.
    if (Row* r = rows_.contains(QStringLiteral("avatar")) ? &rows_[QStringLiteral("avatar")] : nullptr) tip_on(r->caption, change ? change->toolTip() : QString());
    tip_on(unlink, Kit::tip(QStringLiteral("Unlink"),
                             !logged       ? QStringLiteral("log in first; only a logged-in pilot can unlink.")
                             : not_linked ? QStringLiteral("no Discord account is linked to this pilot.")
                                          : QStringLiteral("removes the link between this pilot and your Discord account.")));
    QWidget* del = account_part("delete");
    set_open(del, logged);
    tip_on(del, Kit::tip(QStringLiteral("Delete account"),
                          logged ? QStringLiteral("deletes this pilot and everything it owns for good, after your password and its name.")
                                 : QStringLiteral("log in first; only a logged-in pilot can delete its account.")));
    // After a logout the messages belong to a pilot who is gone, so the group's status post is
    // cleared and both notes are hidden. isHidden looks at the note's own flag, which also works
    // while the panel is closed.
    if (!logged) {
        account_post(QString(), QString());
        for (const char* n : {"note", "email_note"})
            if (QWidget* note = account_part(QString::fromLatin1(n)); note && !note->isHidden()) note->hide();
    }
}

// Shows the answer to a link or unlink request. A reply with a code fills the code label, the full
// instructions and a short status post; one without hides the code and shows the reply's note.
// With neither, the note is hidden and the group's status post is cleared.
void SettingsPanel::apply_link(const Dict& reply)
{
    auto* code = qobject_cast<TipLabel*>(account_part("code"));
    auto* note = qobject_cast<TipLabel*>(account_part("note"));
    if (!code || !note) return;
    const QString c = reply.get_text(QStringLiteral("code"));
    code->setText(c);
    code->setVisible(!c.isEmpty());
    QString text;
    if (!c.isEmpty()) {
        // The lifetime falls back to 10 minutes when the reply does not give one.
        text = QStringLiteral("Type /link %1 in Corvan's Discord. The code works once, for %2 minutes.")
                   .arg(c)
                   .arg(reply.get_int(QStringLiteral("minutes"), 10));
        if (reply.get_bool(QStringLiteral("linked"))) text += QStringLiteral(" This pilot is already linked; a new link moves it.");
        account_post(QStringLiteral("Discord link code %1 is ready.").arg(c), QStringLiteral("info"));
    } else {
        text = reply.get_text(QStringLiteral("note"));
        // The status line gets the first sentence only, while the note below the card keeps the
        // whole text.
        account_post(text.isEmpty() ? QString() : first_sentence(text), QStringLiteral("info"));
    }
    note->setText(text);
    note->setVisible(!text.isEmpty());
}

// Takes the complete list of blocked names, not a change to it: the old lines are removed and new
// ones built each time. A reply without names therefore empties the list and the count reads
// "None".
void SettingsPanel::apply_blocks(const Dict& reply)
{
    if (!block_list_) return;
    // takeAt hands the layout item over to this loop, and deleting an item does not delete its
    // widget, so the two are freed separately.
    while (QLayoutItem* item = block_list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the list at once; gone once its own press (if any) has returned.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    QStringList names;
    for (const engine::Var& v : reply.get_array(QStringLiteral("names"))) names << v.to_text();
    auto* count = qobject_cast<TipLabel*>(account_part("count"));
    // Three names and no max in the reply read "3 of 200".
    if (count)
        count->setText(names.isEmpty() ? QStringLiteral("None")
                                       : QStringLiteral("%1 of %2").arg(names.size()).arg(reply.get_int(QStringLiteral("max"), 200)));
    // A successful unblock is recognised by absence: after a press on Nova's button, a list
    // without Nova posts "Nova is unblocked.", and one that still holds the name posts nothing.
    if (!unblocking_.isEmpty() && !names.contains(unblocking_))
        account_post(QStringLiteral("%1 is unblocked.").arg(unblocking_), QStringLiteral("ok"));
    // Cleared in both cases, so a later list cannot announce the same press again.
    unblocking_.clear();
    for (const QString& name : names) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("Blocked_") + name);
        line->setMinimumHeight(ROW_H);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        auto* label = Kit::label(name);
        label->setTextFormat(Qt::PlainText);
        label->setToolTip(name);
        // The Ignored policy drops the name's width from the row's size, so a long name cannot
        // widen the panel. The label takes the space the button leaves, and its tooltip holds the
        // full name.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        h->addWidget(label, 1);
        auto* unblock = Kit::button(QStringLiteral("Unblock"),
                                    Kit::tip(QStringLiteral("Unblock"),
                                             QStringLiteral("shows %1's chat again and lets them trade with you, invite you and offer you a duel.")
                                                 .arg(name)));
        unblock->setObjectName(QStringLiteral("Unblock"));
        // The name is captured by value because the loop variable is gone by the time of the
        // press. unblocking_ is set before the signal, so an answer handled during the emit
        // already finds it.
        connect(unblock, &QAbstractButton::clicked, this, [this, name] {
            unblocking_ = name;
            Q_EMIT op_asked(Dict{{"op", "unblock"}, {"name", name}});
        });
        h->addWidget(unblock);
        block_list_->addWidget(line);
    }
}

// The dialog is made on the first press and reused afterwards. Its signals are connected inside
// that branch, because connecting on each opening would send one request several times.
void SettingsPanel::open_delete()
{
    if (!delete_dialog_) {
        // Over the layer that holds the panel, so that its glass and scrim cover the screen.
        auto* d = new AccountDeleteDialog(parentWidget() ? parentWidget() : this);
        delete_dialog_ = d;
        connect(d, &AccountDeleteDialog::delete_asked, this, [this](const QString& password, const QString& confirm) {
            Q_EMIT op_asked(Dict{{"op", "account_delete"}, {"password", password}, {"confirm", confirm}});
        });
        // The pilot is read from the dialog when it finishes, so the signal names the account the
        // dialog was dealing with and not the panel's current pilot_name.
        connect(d, &AccountDeleteDialog::finished, this, [this, d] { Q_EMIT account_deleted(d->pilot); });
    }
    // Passed on each opening, since the pilot or its guest state may have changed since the dialog
    // was made.
    delete_dialog_->open(pilot_name, switches_.guest);
}

// Both questions answer false before the dialog has been made.
bool SettingsPanel::delete_pending() const { return delete_dialog_ && delete_dialog_->pending; }
bool SettingsPanel::delete_open() const { return delete_dialog_ && delete_dialog_->isVisible(); }

// Hands the server's answer to the dialog as a refusal or a success. With no dialog there is
// nothing to show it in, and the answer is dropped.
void SettingsPanel::apply_delete(const QString& note, bool refused)
{
    if (!delete_dialog_) return;
    if (refused) delete_dialog_->refuse(note);
    else delete_dialog_->done(note);
}
