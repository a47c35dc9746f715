// The settings rows that the server keeps on the pilot (Reduced flash, the Privacy group's
// statistics and hiscores, the Account group's switches), and Share usage data. A change by
// the player emits its request; the snapshot sets each back quietly, sending nothing.

#include "journal/settings_panel.h"

#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCheckBox>
#include <QSignalBlocker>

using engine::Dict;
using W = SettingsSwitchState;

namespace {

// These rows open on login alone; the hiscores, statistics and usage rows have rules of their own
// in sync_switches().
const QStringList PILOT_KEYS{"reduced_flash", "auto_deposit", "fireteam_privacy", "mask_mild"};

void set_open(QWidget* w, bool open)
{
    if (w && w->isEnabled() != open) w->setEnabled(open);
}

}  // namespace

void SettingsPanel::build_switch_rows(Group& motion)
{
    add_check(motion, QStringLiteral("reduced_flash"), QStringLiteral("Reduced flash"));
}

void SettingsPanel::build_account_group()
{
    Group& privacy = add_group(QStringLiteral("Privacy"));
    add_check(privacy, QStringLiteral("share_usage"), QStringLiteral("Share usage data"));
    add_check(privacy, QStringLiteral("play_stats"), QStringLiteral("Include my play in game statistics"));
    add_check(privacy, QStringLiteral("hi_list"), QStringLiteral("List me on the public hiscores"));
    Group& account = add_group(QStringLiteral("Account"));
    build_avatar_row(account);
    add_check(account, QStringLiteral("auto_deposit"), QStringLiteral("Auto-deposit on dock"));
    Row& team = add_picker(account, QStringLiteral("fireteam_privacy"), QStringLiteral("Fireteam invites"), W::TEAM_CAPTIONS);
    team.picker->setToolTip(Kit::tip(QStringLiteral("Fireteam invites"),
                                     QStringLiteral("who can invite you to a fireteam: anyone, charter mates only, or nobody.")));
    add_check(account, QStringLiteral("mask_mild"), QStringLiteral("Mask mild swearing"));
    build_account_rows(account);
    // The defaults before any snapshot.
    const QSignalBlocker a(rows_[QStringLiteral("play_stats")].check);
    // The three blockers live until the function returns, so ticking the defaults below emits no
    // toggled signal and sends no request.
    const QSignalBlocker b(rows_[QStringLiteral("hi_list")].check);
    const QSignalBlocker c(rows_[QStringLiteral("mask_mild")].check);
    rows_[QStringLiteral("play_stats")].check->setChecked(true);
    rows_[QStringLiteral("hi_list")].check->setChecked(true);
    rows_[QStringLiteral("mask_mild")].check->setChecked(true);
}

// Returns true when the key is one of the rows handled here and false to leave it to the caller.
// While quiet_ is set the tips and segments still refresh, but no request is emitted.
bool SettingsPanel::switch_changed(const QString& key)
{
    if (key == u"share_usage") {
        // The rows are read into values_ first, because the signal below reports
        // values_.share_usage.
        read_rows();
        apply_and_save();
        if (!quiet_) Q_EMIT share_usage_changed(values_.share_usage);
        return true;
    }
    if (key == u"fireteam_privacy") {
        const int at = rows_[key].picker->currentIndex();
        refresh_switch_tips();
        sync_segments();
        // The index is -1 when nothing is chosen, and then nothing is sent. Captions and sent
        // values share their order: index 1 shows "Charter only" and sends "charter".
        if (!quiet_ && at >= 0) Q_EMIT op_asked(Dict{{"op", "fireteam_privacy"}, {"who", W::TEAM_INVITES.value(at)}});
        return true;
    }
    // The key is looked up before indexing, since indexing a Qt map with an unknown key would
    // insert an empty row.
    const Row* r = rows_.contains(key) ? &rows_[key] : nullptr;
    if (!r || !r->check) return false;
    const bool on = r->check->isChecked();
    if (key == u"reduced_flash") {
        refresh_switch_tips();
        if (!quiet_) Q_EMIT flash_asked(on);
        return true;
    }
    if (key == u"auto_deposit" || key == u"mask_mild") {
        refresh_tips();
        if (!quiet_) Q_EMIT op_asked(Dict{{"op", key}, {"on", on}});
        return true;
    }
    if (key == u"hi_list") {
        // sync_switches() sets this box itself, so a quiet change must stop here. Going on would
        // store the shown state as the wish: a guest's box shows off while wanted_hi is true, and
        // the wish would be lost.
        if (quiet_) return true;
        switches_.wanted_hi = on;
        sync_switches();
        // The request states the opposite of the box: ticking it sends off as false.
        Q_EMIT op_asked(Dict{{"op", "hi_opt"}, {"off", !on}});
        return true;
    }
    if (key == u"play_stats") {
        sync_switches();
        if (!quiet_) Q_EMIT play_stats_changed(on);
        return true;
    }
    return false;
}

// Sets a box without sending a request. The toggled signal is not blocked; quiet_ is what holds
// the request back, so work tied to the change can still run.
void SettingsPanel::set_quiet_check(const QString& key, bool on)
{
    QCheckBox* box = rows_.value(key).check;
    if (!box || box->isChecked() == on) return;
    // The earlier value is put back rather than false, so a call made inside a quiet stretch does
    // not end that stretch early.
    const bool was = quiet_;
    quiet_ = true;
    box->setChecked(on);
    quiet_ = was;
}

void SettingsPanel::set_flash(bool on) { set_quiet_check(QStringLiteral("reduced_flash"), on); }
void SettingsPanel::set_auto_deposit(bool on) { set_quiet_check(QStringLiteral("auto_deposit"), on); }
void SettingsPanel::set_mask_mild(bool on) { set_quiet_check(QStringLiteral("mask_mild"), on); }

void SettingsPanel::set_team_invites(const QString& who)
{
    const int at = W::team_index(who);
    KitPicker* p = picker(QStringLiteral("fireteam_privacy"));
    // An unknown value gives index -1 and leaves the picker as it was.
    if (at < 0 || !p || p->currentIndex() == at) return;
    // With the picker's signals blocked, switch_changed() is not reached from here, so the
    // segments are brought in line by hand.
    const QSignalBlocker block(p);
    p->setCurrentIndex(at);
    sync_segments();
}

void SettingsPanel::set_play_stats(bool on, bool open)
{
    // Stored before the sync, which opens or closes the statistics row from it.
    switches_.stats_taken = open;
    set_quiet_check(QStringLiteral("play_stats"), on);
    sync_switches();
}

void SettingsPanel::set_hi_list(bool on)
{
    // Only the wish is stored; the sync works out what the box shows. For a guest it stays off,
    // and set_guest(false) later brings the kept wish back into view.
    switches_.wanted_hi = on;
    sync_switches();
}

void SettingsPanel::set_guest(bool on)
{
    if (switches_.guest == on) return;
    switches_.guest = on;
    sync_switches();
}

// Brings every switch row in line with the login, guest and server state. It can be called again
// at no cost to the player's choices, since boxes change quietly and widgets are touched only
// where they differ.
void SettingsPanel::sync_switches()
{
    // Refreshed first, because hi_open(), stats_open() and the tips below read it.
    switches_.logged_in = logged_in();
    set_quiet_check(QStringLiteral("hi_list"), switches_.hi_shown());
    set_open(rows_.value(QStringLiteral("hi_list")).check, switches_.hi_open());
    set_open(rows_.value(QStringLiteral("play_stats")).check, switches_.stats_open());
    // This row depends on the guest state and not on login, so it stays open to a player who is
    // logged out.
    set_open(rows_.value(QStringLiteral("share_usage")).check, !switches_.guest);
    for (const QString& key : PILOT_KEYS) {
        const Row r = rows_.value(key);
        // A row without a box falls back to its picker, as fireteam_privacy does; the cast gives
        // both branches one pointer type.
        set_open(r.check ? static_cast<QWidget*>(r.check) : r.picker, switches_.logged_in);
    }
    if (QWidget* account = group(QStringLiteral("Account"))) {
        if (account->isVisibleTo(account->parentWidget()) != switches_.logged_in) account->setVisible(switches_.logged_in);
    }
    // Comes after the boxes are set, since the tips quote their current ticks.
    refresh_switch_tips();
    sync_account();
}

void SettingsPanel::refresh_switch_tips()
{
    const auto on = [this](const char* key) {
        QCheckBox* box = rows_.value(QString::fromLatin1(key)).check;
        return box && box->isChecked();
    };
    // Joins an effect and a state into one sentence ending, such as "...; now on."
    const auto now = [](const QString& effect, bool state) { return effect + QStringLiteral("; now ") + W::on_off(state) + u'.'; };
    set_tip(QStringLiteral("reduced_flash"),
            Kit::tip(QStringLiteral("Reduced flash"), now(QStringLiteral("a still outline on a hit instead of a soft pulse"), on("reduced_flash"))));
    set_tip(QStringLiteral("auto_deposit"),
            Kit::tip(QStringLiteral("Auto-deposit on dock"),
                     now(QStringLiteral("docking at Haven moves every hold into the stash, as Deposit hold does"), on("auto_deposit"))));
    set_tip(QStringLiteral("mask_mild"),
            Kit::tip(QStringLiteral("Mask mild swearing"),
                     now(QStringLiteral("mild swear words in chat show as asterisks, as slurs always do"), on("mask_mild"))));
    set_tip(QStringLiteral("hi_list"), Kit::tip(QStringLiteral("List me on the public hiscores"), switches_.hi_effect(on("hi_list"))));
    set_tip(QStringLiteral("play_stats"),
            Kit::tip(QStringLiteral("Include my play in game statistics"), switches_.stats_effect(on("play_stats"))));
    set_tip(QStringLiteral("share_usage"), Kit::tip(QStringLiteral("Share usage data"), switches_.share_effect(on("share_usage"))));
    if (KitPicker* p = picker(QStringLiteral("fireteam_privacy"))) set_tip(QStringLiteral("fireteam_privacy"), p->toolTip());
}
