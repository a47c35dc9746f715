// The login screen on a running root node against the scripted peer over plain TCP on
// 127.0.0.1: the greeting reaches the capsule, and the card logs in, starts a guest and asks
// for a password reset.

#include "engine/frame_loop.h"
#include "features/age_ask.h"
#include "features/birth_picks.h"
#include "features/landing.h"
#include "features/login_capsule.h"
#include "features/login_card.h"
#include "features/tip_button.h"
#include "main/login_binding.h"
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
        if (!peer.load_world(world, &error)) qWarning("world: %s", qPrintable(error));
        peer.set_reply("reset_request", {Dict{{"type", "reset"}, {"step", "code"}, {"name", "$name"},
                                              {"note", "If that pilot has a verified email, a reset code is on its way."}}});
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

}  // namespace

class TstLoginPeer : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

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
        QVERIFY(run.pump([&] { return run.root->logged; }));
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
    }
};

QTEST_MAIN(TstLoginPeer)
#include "tst_login_peer.moc"
