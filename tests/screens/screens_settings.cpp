// The settings panel after a login to the scripted world: the General tab on a desktop and a
// phone, and the Keybinds tab with a key waiting. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "journal/settings_panel.h"
#include "login/account_delete_dialog.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "main/hud/hud.h"
#include "map/bindings_tab.h"
#include "map/keymap.h"
#include "kit/tip_button.h"
#include "kit/status_line.h"
#include "kit/tip_tabs.h"
#include "tests/support/click_at.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>

using engine::Dict;

namespace {

// Opens the settings panel in a running client, works it with window clicks and typed keys, and
// saves a checked picture of the states it reaches. The slots that need an account log in and come
// through open_settings, which gives null if the panel is not found or does not show;
// login_sheet_phone reaches the panel from the landing page instead. Clicks are aimed at window
// coordinates, so a control has to be scrolled into view before its centre is measured. Key
// bindings are static in Keymap and outlive a client, so slots that depend on them reset them
// first.
SettingsPanel* open_settings(Client& c)
{
    c.hud()->screens().open(QStringLiteral("settings"), Dict(), nullptr);
    auto* p = c.window.findChild<SettingsPanel*>(QStringLiteral("SettingsPanel"));
    if (!p || !c.pump([&] { return p->isVisible(); })) return nullptr;
    c.settle(10);
    return p;
}

}  // namespace

// general, keybinds and ironman run once per row of their _data slots; account, email_phone and
// login_sheet_phone run once at a fixed size. Each slot builds its own client.
class ScreensSettings : public ScreensCase {
    Q_OBJECT

public:
    ScreensSettings() : ScreensCase("the settings pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The phone row asks for fewer names: the Display group, the contrast segments and the logout
    // button are left to the desktop picture.
    void general_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("desktop") << false
                                 << QStringList{"SettingsPanel", "SettingsTitle", "SettingsTabs", "SettingsGroup_Audio",
                                                "SettingsGroup_Display", "SettingsSlider_master", "SettingsSegments_contrast",
                                                "SettingsLogout", "SettingsClose"};
        QTest::newRow("phone") << true
                               << QStringList{"SettingsPanel", "SettingsTitle", "SettingsTabs", "SettingsGroup_Audio",
                                              "SettingsSlider_master", "SettingsClose"};
    }
    void general()
    {
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        SettingsPanel* p = open_settings(c);
        QVERIFY(p);
        // Nothing was passed to choose a tab, so General must be the default; logged_in() is the
        // counterpart of the check in login_sheet_phone, where it must be false.
        QCOMPARE(p->tab(), QStringLiteral("general"));
        QVERIFY(p->logged_in());
        const Shot shot = shoot(c, QStringLiteral("settings_general_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The Keybinds tab, chosen at its tab, with a conflict waiting under Hold position's row.
    void keybinds_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("desktop") << false
                                 << QStringList{"SettingsPanel", "SettingsTabs", "BindingsTab", "KeysIntro", "KeyList", "KeyBox",
                                                "WheelSection", "ZoomSpeed", "ResetAll", "KeyNote", "KeyChoices"};
        QTest::newRow("phone") << true << QStringList{"SettingsPanel", "BindingsTab", "KeyList", "KeyBox", "KeyNote"};
    }
    void keybinds()
    {
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        // The conflict below needs R to be bound to another action, which holds for the reset
        // bindings but not for whatever an earlier slot may have left.
        Keymap::reset_all();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        SettingsPanel* p = open_settings(c);
        QVERIFY(p);
        QTabBar* tabs = p->tab_bar();
        // The tab's rectangle is in the strip's coordinates and is mapped to the window before the
        // click; index 1 is Keybinds, index 0 General.
        click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(1).center()));
        QVERIFY(c.pump([&] { return p->keys_tab()->isVisible(); }));
        c.settle(20);
        BindingsTab* tab = p->keys_tab();
        // The list must hold one row for each action in Keymap, so an action added without a row
        // fails here.
        QCOMPARE(tab->row_count(), Keymap::ACTION_COUNT);
        // The tab's clock is set by hand: capture starts at 0 and the key arrives at 1000, so the
        // outcome does not hang on how fast the test machine runs.
        tab->now_ms = 0;
        tab->begin_capture(QStringLiteral("stand"));
        tab->now_ms = 1000;
        // The event is built here and fed straight to the tab, so neither focus nor the window's
        // own key handling plays a part.
        const QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
        QCOMPARE(tab->feed(&r), QStringLiteral("conflict"));
        c.settle(4);
        // Delivers pending layout requests first, so that the note has its place in the list
        // before the scroll is worked out from it.
        QCoreApplication::sendPostedEvents();
        tab->key_list()->ensureWidgetVisible(tab->note_box());
        const Shot shot = shoot(c, QStringLiteral("settings_keybinds_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        // Drops the waiting conflict and restores the bindings for the next slot. A failed check
        // above returns before this point, which is why the slot also resets at its start.
        tab->resolve(QStringLiteral("cancel"));
        Keymap::reset_all();
    }

    // The Account group with a Discord code asked and two blocked pilots, then the deletion dialog.
    void account()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        SettingsPanel* p = open_settings(c);
        QVERIFY(p);
        // Hands the block list straight to the panel rather than waiting for a server message: two
        // names out of a limit of 50.
        p->apply_blocks(Dict{{"names", engine::Array{"Skarn", "Orrin Vale"}}, {"max", 50}});
        QWidget* link = p->account_part(QStringLiteral("link"));
        QVERIFY(link && link->isEnabled());
        auto* general = p->findChild<QScrollArea*>(QStringLiteral("SettingsGeneral"));
        // This scroll has to leave the link button in view as well, since the click below is aimed
        // at it without another scroll.
        general->ensureWidgetVisible(p->account_part(QStringLiteral("list")), 0, 0);
        c.settle(4);
        click_at(&c.window, centre_in(link, &c.window));
        // Pressing the button only asks for a code; the code part shows later, so the test waits
        // for it instead of checking at once.
        QVERIFY(c.pump([&] { return p->account_part(QStringLiteral("code"))->isVisible(); }));
        c.settle(6);
        // The margins are 0 across and 8 pixels down, which keeps the note clear of the edge of
        // the view in the picture.
        general->ensureWidgetVisible(p->account_part(QStringLiteral("note")), 0, 8);
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("settings_account"),
                                {"SettingsPanel", "SettingsGroup_Account", "LinkDiscord", "LinkCode", "LinkNote", "BlockedList"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));

        // An address sent: the code waits, and the lock line stands under the rows.
        auto* field = qobject_cast<QLineEdit*>(p->account_part(QStringLiteral("email_field")));
        // The cast gives null if the part is not a line edit, so this check guards the scroll and
        // typing that follow.
        QVERIFY(field && field->isVisible());
        general->ensureWidgetVisible(field, 0, 0);
        c.settle(4);
        click_at(&c.window, centre_in(field, &c.window));
        QTest::keyClicks(field, QStringLiteral("vessa@example.com"));
        click_at(&c.window, centre_in(p->account_part(QStringLiteral("send_code")), &c.window));
        // The code row is the sign that the address was taken and is now waiting; only then are
        // its controls there to be photographed.
        QVERIFY(c.pump([&] { return p->row(QStringLiteral("email_code"))->isVisible(); }));
        c.settle(6);
        general->ensureWidgetVisible(p->account_part(QStringLiteral("lock")), 0, 8);
        c.settle(6);
        const Shot pending = shoot(c, QStringLiteral("settings_email_pending"),
                                   {"SettingsPanel", "EmailState", "EmailAddress", "CodeField", "VerifyEmail", "EmailLock"});
        QVERIFY(pending.saved);
        QVERIFY2(pending.faults.isEmpty(), qPrintable(joined(pending.faults)));

        QWidget* del = p->account_part(QStringLiteral("delete"));
        general->ensureWidgetVisible(del, 0, 0);
        c.settle(4);
        click_at(&c.window, centre_in(del, &c.window));
        // Found by type alone, and only once, right after the click; the wait below then watches
        // this same pointer for visibility.
        auto* dialog = c.window.findChild<AccountDeleteDialog*>();
        QVERIFY(c.pump([&] { return dialog && dialog->isVisible(); }));
        // Fills in the name and stops there: the dialog is photographed but the deletion is not
        // submitted.
        QTest::keyClicks(dialog->name_field(), QStringLiteral("Vessa Kade"));
        c.settle(6);
        const Shot asked = shoot(c, QStringLiteral("settings_delete_dialog"), {"account_delete_dialog"});
        QVERIFY(asked.saved);
        QVERIFY2(asked.faults.isEmpty(), qPrintable(joined(asked.faults)));
    }

    // The Ironman form opened at Make, with a name and both passwords typed.
    void ironman_data() { phone_rows(); }
    void ironman()
    {
        // Reads the row's tag instead of fetching a column, so the comparison depends on the phone
        // row being tagged exactly "phone".
        const bool phone = QString::fromLatin1(QTest::currentDataTag()) == u"phone";
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        SettingsPanel* p = open_settings(c);
        QVERIFY(p);
        auto* general = p->findChild<QScrollArea*>(QStringLiteral("SettingsGeneral"));
        QWidget* make = p->account_part(QStringLiteral("iron_make"));
        // Being visible is not enough: a click on a disabled button would do nothing, and the wait
        // for the form would then fail with a less clear cause.
        QVERIFY(c.pump([&] { return make->isVisible() && make->isEnabled(); }));
        QCoreApplication::sendPostedEvents();
        general->ensureWidgetVisible(make, 0, 8);
        c.settle(4);
        click_at(&c.window, centre_in(make, &c.window));
        QWidget* form = p->account_part(QStringLiteral("iron_form"));
        QVERIFY(c.pump([&] { return form->isVisible(); }, 30));
        const QList<QPair<const char*, QString>> typed{
            {"iron_name", QStringLiteral("Vessa-Iron")}, {"iron_password", QStringLiteral("s3cret")}, {"iron_confirm", QStringLiteral("s3cret")}};
        // Each field is scrolled to and clicked in turn, because the form can be taller than the
        // view and the earlier scroll may have moved the next field.
        for (const auto& [part, text] : typed) {
            auto* f = qobject_cast<QLineEdit*>(p->account_part(QString::fromLatin1(part)));
            QCoreApplication::sendPostedEvents();
            general->ensureWidgetVisible(f, 0, 8);
            click_at(&c.window, centre_in(f, &c.window));
            QTest::keyClicks(f, text);
        }
        // Checked only after the name and two equal passwords are in. The button is not pressed,
        // so no account is made here.
        QVERIFY(p->account_part(QStringLiteral("iron_submit"))->isEnabled());
        c.settle(6);
        QCoreApplication::sendPostedEvents();
        // Cancel is brought into view with 12 pixels to spare, as the typing left the view
        // wherever the last field needed it.
        general->ensureWidgetVisible(p->account_part(QStringLiteral("iron_cancel")), 0, 12);
        c.settle(6);
        const Shot shot = shoot(c, QStringLiteral("settings_ironman_%1").arg(phone ? "phone" : "desktop"),
                                {"SettingsPanel", "IronValue", "IronForm", "IronName", "IronPassword", "IronConfirm", "IronRules",
                                 "IronSubmit", "IronCancel"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // A long address waiting for its code on a phone: shown whole over two lines, Remove and the
    // Code row's buttons keep the tap size.
    void email_phone()
    {
        Client c(true, {}, true, PHONE, true);
        QVERIFY(log_in_world(c));
        SettingsPanel* p = open_settings(c);
        QVERIFY(p);
        auto* general = p->findChild<QScrollArea*>(QStringLiteral("SettingsGeneral"));
        auto* field = qobject_cast<QLineEdit*>(p->account_part(QStringLiteral("email_field")));
        QVERIFY(c.pump([&] { return field->isVisible(); }));
        QCoreApplication::sendPostedEvents();
        general->ensureWidgetVisible(field, 0, 8);
        c.settle(4);
        click_at(&c.window, centre_in(field, &c.window));
        const QString addr = QStringLiteral("vessa.kade.haven.approach.wing.two@long-mail-provider.example.com");
        QTest::keyClicks(field, addr);
        QWidget* send = p->account_part(QStringLiteral("send_code"));
        // 44 pixels each way is the least tap size this slot accepts; the same limit is applied to
        // three more buttons below.
        QVERIFY(send->width() >= 44 && send->height() >= 44);
        click_at(&c.window, centre_in(send, &c.window));
        auto* shown = qobject_cast<QLabel*>(p->account_part(QStringLiteral("email_address")));
        // Compares the label's text with the full address, so a version shortened with an ellipsis
        // in the text would not pass.
        QVERIFY(c.pump([&] { return shown->isVisible() && shown->text() == addr; }));
        c.settle(6);
        QCoreApplication::sendPostedEvents();
        general->ensureWidgetVisible(p->account_part(QStringLiteral("resend")), 0, 8);
        c.settle(6);
        // Half a line more than one line's height tells one line from two: with a 16 pixel font
        // height the limit is 24, so a single line at 16 fails and two at 32 pass.
        QVERIFY2(shown->height() > 1.5 * shown->fontMetrics().height(), "the address wraps");
        // The part's key doubles as the failure message, so a failed run names the button that is
        // too small.
        for (const char* b : {"email_remove", "verify", "resend"}) {
            QWidget* w = p->account_part(QString::fromLatin1(b));
            QVERIFY2(w->width() >= 44 && w->height() >= 44, b);
        }
        const Shot shot = shoot(c, QStringLiteral("settings_email_phone"),
                                {"SettingsPanel", "EmailState", "EmailAddress", "RemoveEmail", "CodeField", "VerifyEmail", "ResendEmail"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // Settings pressed on the login page of a phone: the panel is the page's sheet, its tabs and
    // Reset all in the head row; Reset all shows only on Keybinds.
    void login_sheet_phone()
    {
        Keymap::reset_all();
        Client c(true, {}, true, PHONE, true);
        Landing* landing = c.landing();
        // landing is tested before the wait because the lambda uses it without a check of its own.
        QVERIFY(landing && c.pump([&] { return landing->isVisible(); }));
        TipButton* open = landing->capsule()->settings_button();
        QVERIFY(c.pump([&] { return open->isVisible(); }));
        c.settle(10);
        click_at(&c.window, centre_in(open, &c.window));
        SettingsPanel* p = nullptr;
        // The panel may not exist until the button has been pressed, so it is looked up on every
        // turn and kept in p for the checks that follow.
        QVERIFY(c.pump([&] {
            p = c.window.findChild<SettingsPanel*>(QStringLiteral("SettingsPanel"));
            return p && p->isVisible() && p->login_sheet_on();
        }));
        QWidget* head = p->findChild<QWidget*>(QStringLiteral("SettingsHead"));
        // In this sheet the tab strip and the reset button are children of the head row, even
        // though the button is reached through the Keybinds tab. Hiding that tab's page therefore
        // does not hide the button, and its visibility is checked separately on both tabs.
        QCOMPARE(p->tab_bar()->parentWidget(), head);
        TipButton* reset = p->keys_tab()->_reset_all_button;
        QCOMPARE(reset->parentWidget(), head);
        QVERIFY(!reset->isVisible());
        QVERIFY(!p->logged_in());
        QTabBar* tabs = p->tab_bar();
        click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(1).center()));
        QVERIFY(c.pump([&] { return p->keys_tab()->isVisible() && reset->isVisible(); }));
        // The status line gives way while Keybinds is shown and must be back once General is
        // chosen again at the end.
        QVERIFY(!p->status()->isVisible());
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("settings_login_sheet_phone"),
                                {"SettingsPanel", "SettingsTitle", "SettingsTabs", "ResetAll", "SettingsClose", "KeyList"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        // Back on General, Reset all goes from the head row's sight.
        click_at(&c.window, tabs->mapTo(&c.window, tabs->tabRect(0).center()));
        // Waits for the Keybinds page to go first; the reset button and the status line are then
        // expected to have switched along with it, with no wait of their own.
        QVERIFY(c.pump([&] { return !p->keys_tab()->isVisible(); }));
        QVERIFY(!reset->isVisible());
        QVERIFY(p->status()->isVisible());
    }
};

int main(int argc, char** argv) { return screens_main<ScreensSettings>(argc, argv); }

#include "screens_settings.moc"
