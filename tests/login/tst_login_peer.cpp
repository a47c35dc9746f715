// The login screen on a running root node against the scripted peer over plain TCP on
// 127.0.0.1 with the play world: the greeting reaches the capsule, and the card logs in, signs
// up, starts a guest and resets a password.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "login/age_ask.h"
#include "login/age_lock.h"
#include "login/birth_picks.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "login/login_card.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/session/login_binding.h"
#include "main/root.h"
#include "scripted_peer.h"
#include "tests/support/frame_pump.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;

namespace {

struct Run {
    ScriptedPeer peer;
    std::unique_ptr<Root> root;
    LoginHud* hud = nullptr;

    Run() {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        QString error;
        const QString world = QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json");
        // The world itself answers both reset steps, as for a player running tools/play.sh.
        if (!peer.load_world(world, &error)) qWarning("world: %s", qPrintable(error));
        peer.listen(ScriptedPeer::Mode::Plain);
        root = std::make_unique<Root>();
        root->resize(1280, 720);
        root->user_args = {QStringLiteral("--server=127.0.0.1:%1").arg(peer.port()), "--plain"};
        auto h = std::make_unique<LoginHud>();
        hud = h.get();
        root->hooks.hud = std::move(h);
        root->show();
        root->start();
    }
    ~Run() { engine::FrameLoop::instance().reset(); }

    Landing* landing() const { return hud->landing(); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
};

// Presses a control where the player would: at its centre in the window, found through
// childAt, so a covered or hidden control fails.
bool press(QWidget* control) {
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget* hit = window->childAt(at);
    if (!hit || (hit != control && !control->isAncestorOf(hit))) return false;
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    return true;
}

}  // namespace

class TstLoginPeer : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    // A lock a test set ends with it, also when the test failed half-way.
    void cleanup() { engine::settings().reset(AgeLock::LOCKED_UNTIL); }

    void hello_then_login() {
        Run run;
        QVERIFY(run.peer.listening());
        Landing* landing = run.landing();
        QVERIFY(landing);
        QVERIFY(run.pump([&] { return landing->online(); }));
        QCOMPARE(landing->capsule()->link_text(), QString("Online"));
        landing->open_card(true);
        landing->name_edit->setText("Ada");
        landing->pass_edit->setText("secret pw");
        landing->card()->primary_button()->click();
        QVERIFY(run.pump([&] { return !run.peer.requests("login").isEmpty(); }));
        const Dict login = run.peer.requests("login").first();
        QCOMPARE(login.get_text("name"), QString("Ada"));
        QCOMPARE(login.get_text("password"), QString("secret pw"));
        QVERIFY(landing->pass_edit->echoMode() == QLineEdit::Password);
        // The first snapshot ends the login and the screen gives way to the HUD.
        QVERIFY(run.pump([&] { return run.root->logged(); }));
    }

    // A refused password keeps the player on the login screen with the server's words (the
    // scripted server ends the exchange there); the name then goes out without its blanks.
    void a_wrong_password_stays_on_the_login_screen() {
        Run run;
        run.peer.set_reply("login.password=wrong",
                           {Dict{{"type", "error"}, {"op", "login"}, {"error", "Wrong name or password."}, {"auth", true}}});
        Landing* landing = run.landing();
        QVERIFY(run.pump([&] { return landing->online(); }));
        landing->open_card(true);
        run.pump([] { return false; }, 30);  // the card fades in
        landing->name_edit->setText("  Space Cadet  ");
        landing->pass_edit->setText("wrong");
        QVERIFY(press(landing->card()->primary_button()));
        QVERIFY(run.pump([&] { return landing->status_text().contains(QStringLiteral("Wrong name or password")); }));
        run.pump([] { return false; }, 60);
        QVERIFY(!run.root->logged());
        QVERIFY(landing->isVisible());
        QCOMPARE(run.peer.requests("login").first().get_text("name"), QString("Space Cadet"));
        // The right password enters.
        landing->pass_edit->setText("right");
        QVERIFY(press(landing->card()->primary_button()));
        QVERIFY(run.pump([&] { return run.root->logged(); }));
    }

    // The server's bye reason shows on the status line as one paragraph, its line breaks as
    // spaces, and a huge one within the line's room.
    void bye_reason_on_one_line() {
        Run run;
        Landing* landing = run.landing();
        QVERIFY(run.pump([&] { return landing->online(); }));
        landing->open_card(true);
        landing->name_edit->setText("Ada");
        landing->pass_edit->setText("secret pw");
        landing->card()->primary_button()->click();
        QVERIFY(run.pump([&] { return run.root->logged(); }));
        const QString reason = QString("Server restarts.\nBack at 18:00.\r\n") + QChar(0x2028) + "Bye.";
        run.peer.send_all(Dict{{"type", "bye"}, {"reason", reason}});
        QVERIFY(run.pump([&] { return !run.root->logged() && landing->isVisible(); }));
        QCOMPARE(landing->status->text(), QString("! Server restarts. Back at 18:00.   Bye."));
        QCOMPARE(landing->status_text(), landing->status->text());

        landing->card()->primary_button()->click();
        QVERIFY(run.pump([&] { return run.root->logged(); }));
        run.peer.send_all(Dict{{"type", "bye"}, {"reason", QString(1 << 20, u'w')}});
        QVERIFY(run.pump([&] { return !run.root->logged(); }));
        QVERIFY(landing->status->text().size() <= Landing::STATUS_MAX);
        QVERIFY(landing->status->text().startsWith("! www"));
    }

    void guest_with_birth() {
        Run run;
        Landing* landing = run.landing();
        QVERIFY(run.pump([&] { return landing->online(); }));
        landing->open_card(true);
        landing->card()->guest_button()->click();
        AgeAsk* ask = landing->age_ask();
        QVERIFY(ask->isVisible());
        ask->picks()->month()->setCurrentIndex(3);
        ask->picks()->year()->setCurrentIndex(25);
        ask->continue_button()->click();
        QVERIFY(run.pump([&] { return !run.peer.requests("guest").isEmpty(); }));
        const Dict guest = run.peer.requests("guest").first();
        QCOMPARE(guest.get_int("birth_month"), 3);
        QVERIFY(guest.get_int("birth_year") > 1900);
        QVERIFY(run.pump([&] { return run.root->logged(); }));
    }

    void reset_code_step() {
        Run run;
        Landing* landing = run.landing();
        QVERIFY(run.pump([&] { return landing->online(); }));
        landing->open_card(true);
        landing->card()->set_forgot("name");
        landing->name_edit->setText(" Ada ");
        landing->card()->primary_button()->click();
        QVERIFY(run.pump([&] { return !run.peer.requests("reset_request").isEmpty(); }));
        QCOMPARE(run.peer.requests("reset_request").first().get_text("name"), QString("Ada"));
        QVERIFY(run.pump([&] { return landing->card()->mode() == LoginCard::Mode::ResetCode; }));
        QCOMPARE(landing->status_text(), QString("If that pilot has a verified email, a reset code is on its way."));

        // The code step: the confirm carries the trimmed code and the new password as typed.
        LoginCard* card = landing->card();
        QVERIFY(card->primary_button()->isEnabled());
        card->code_edit->setText(" 424242 ");
        card->new_pass_edit->setText(" new pw ");
        card->primary_button()->click();
        QVERIFY(run.pump([&] { return !run.peer.requests("reset_confirm").isEmpty(); }));
        const Dict confirm = run.peer.requests("reset_confirm").first();
        QCOMPARE(confirm.get_text("name"), QString("Ada"));
        QCOMPARE(confirm.get_text("code"), QString("424242"));
        QCOMPARE(confirm.get_text("password"), QString(" new pw "));
        QVERIFY(run.pump([&] { return card->mode() == LoginCard::Mode::Login; }));
        QCOMPARE(landing->status_text(), QString("Password changed. Log in with the new one."));
        QVERIFY(card->code_edit->text().isEmpty() && card->new_pass_edit->text().isEmpty());
        QCOMPARE(landing->name_edit->text(), QString("Ada"));
        QCOMPARE(run.peer.requests("reset_request").size(), 1);
        QCOMPARE(run.peer.requests("reset_confirm").size(), 1);

        // Then the new password logs in.
        landing->pass_edit->setText("new pw");
        card->primary_button()->click();
        QVERIFY(run.pump([&] { return run.root->logged(); }));
        QCOMPARE(run.peer.requests("login").first().get_text("password"), QString("new pw"));
    }

    // On a locked device no sign-up leaves, whatever the server field says: a field that does
    // not parse (the current server stays), the current server written otherwise, or an alias
    // of it (a move: the session redials, and the sign-up must not follow on the new link).
    void age_lock_holds_whatever_the_field_says_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("not an address") << "!!";
        QTest::newRow("trailing slash") << "127.0.0.1/";
        QTest::newRow("blank before the port") << "127.0.0.1 :%1";
        QTest::newRow("an alias of the server") << "localhost:%1";
        QTest::newRow("no birth either") << "localhost:%1";
    }
    void age_lock_holds_whatever_the_field_says() {
        QFETCH(QString, field);
        engine::settings().set(AgeLock::LOCKED_UNTIL, AgeLock::now() + 3600.0);
        {
            Run run;
            Landing* landing = run.landing();
            QVERIFY(run.pump([&] { return landing->online(); }));
            landing->skip_entrance();
            landing->open_card(true);
            run.pump([] { return false; }, 20);
            LoginCard* card = landing->card();
            QVERIFY(press(card->swap_button()));
            QVERIFY(card->signup());
            landing->name_edit->setText("Nova_7");
            landing->pass_edit->setText("fresh pw");
            if (QString(QTest::currentDataTag()) != "no birth either") {
                card->birth_picks->month()->setCurrentIndex(2);
                card->birth_picks->year()->setCurrentIndex(30);
            }
            QVERIFY(press(card->server_toggle()));
            run.pump([] { return false; }, 20);
            QVERIFY(card->server_edit->isVisible());
            card->server_edit->setText(field.contains("%1") ? field.arg(run.peer.port()) : field);
            QVERIFY(press(card->primary_button()));
            QCOMPARE(landing->status_text(), "! " + AgeLock::AGE_UNDER);
            // Long enough for a redial and the first frames of a new link.
            run.pump([] { return false; }, 60);
            QVERIFY(run.peer.requests("signup").isEmpty());
            QVERIFY(run.peer.requests("guest").isEmpty());
            QVERIFY(!run.root->logged());
        }
    }

    void sign_up() {
        Run run;
        Landing* landing = run.landing();
        QVERIFY(run.pump([&] { return landing->online(); }));
        landing->open_card(true);
        LoginCard* card = landing->card();
        card->set_signup(true);
        QVERIFY(!landing->email_edit->isHidden());
        landing->name_edit->setText("Nova_7");
        landing->pass_edit->setText("fresh pw");
        landing->email_edit->setText(" nova@example.org ");
        card->birth_picks->month()->setCurrentIndex(2);
        card->birth_picks->year()->setCurrentIndex(30);
        card->primary_button()->click();
        QVERIFY(run.pump([&] { return !run.peer.requests("signup").isEmpty(); }));
        const Dict signup = run.peer.requests("signup").first();
        QCOMPARE(signup.get_text("name"), QString("Nova_7"));
        QCOMPARE(signup.get_text("password"), QString("fresh pw"));
        QCOMPARE(signup.get_text("email"), QString("nova@example.org"));
        QCOMPARE(signup.get_int("birth_month"), 2);
        QVERIFY(signup.get_int("birth_year") > 1900);
        QVERIFY(run.peer.requests("login").isEmpty());
        // The world's snapshot answers with the new pilot's name and ends the sign-up.
        QVERIFY(run.pump([&] { return run.root->logged(); }));
        QCOMPARE(run.root->snap.get_text("name"), QString("Nova_7"));
        QVERIFY(!card->signup());
    }
};

QTEST_MAIN(TstLoginPeer)
#include "tst_login_peer.moc"
