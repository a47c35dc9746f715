// The intro's media player, video sink and last frame go when the intro ends, however it ends,
// nothing makes them again for the run, and the login screen under it goes on working.

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "login/intro_player.h"
#include "login/landing.h"

#include <QLineEdit>
#include <QMediaPlayer>
#include <QPointer>
#include <QSignalSpy>
#include <QVideoSink>
#include <QtTest>

namespace {

// The shipped clip on a real player, also without a display (where the intro would not try).
class MediaIntro : public IntroPlayer {
public:
    using IntroPlayer::IntroPlayer;
    int loads = 0;

protected:
    bool load_clip(const QString& path) override {
        ++loads;
        make_media(path);
        return true;
    }
};

// The login screen's side, as the root node wires it.
class Entrance : public IntroHost {
public:
    QPointer<Landing> landing;
    QStringList calls;
    void play_entrance() override {
        calls << "play";
        if (landing) landing->play_entrance();
    }
    void skip_entrance() override {
        calls << "skip";
        if (landing) landing->skip_entrance();
    }
};

}  // namespace

class TstIntroRelease : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        qputenv("CORVAN_CONTENT_DIR", QByteArray(CORVAN_SOURCE_DIR));
        Kit::reduce_motion = false;
    }

    void media_goes_with_the_intro_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("entrance");
        QTest::newRow("key skips") << "key" << "skip";
        QTest::newRow("back step skips") << "back" << "skip";
        QTest::newRow("clip reports its end") << "clip end" << "play";
        QTest::newRow("stall gives up") << "stall" << "play";
    }

    void media_goes_with_the_intro() {
        QFETCH(QString, end);
        QFETCH(QString, entrance);
        IntroPlayer::played = false;
        QWidget window;
        window.resize(1280, 720);
        auto* landing = new Landing(&window);
        landing->setGeometry(window.rect());
        Entrance host;
        host.landing = landing;
        QPointer<MediaIntro> intro = new MediaIntro(landing);
        landing->intro.wanted = [] { return IntroPlayer::wanted(); };
        landing->intro.start = [intro, &host] {
            if (intro) intro->start(&host);
        };
        landing->intro.running = [intro] { return intro && intro->isVisible() && !intro->over(); };
        landing->intro.skip = [intro] {
            if (intro) intro->skip();
        };
        window.show();
        landing->build("0.9.3-alpha", 10, "127.0.0.1:9770", "", "");

        QVERIFY(intro);
        QCOMPARE(intro->loads, 1);
        QPointer<QMediaPlayer> player = intro->media_player();
        QPointer<QVideoSink> sink = intro->video_sink();
        QVERIFY(player);
        QVERIFY(sink);
        QCOMPARE(player->videoSink(), sink.data());
        QVERIFY(landing->intro.running());

        if (end == "key") QTest::keyClick(&window, Qt::Key_Space);
        if (end == "back") QVERIFY(landing->back_step());
        if (end == "clip end") Q_EMIT player->mediaStatusChanged(QMediaPlayer::EndOfMedia);
        if (end == "stall") engine::FrameLoop::instance().run_frame(10.0);
        // The player reports its end from inside its own signal: that end comes a turn later.
        if (end == "clip end") QVERIFY(host.calls.isEmpty());
        QTRY_COMPARE(host.calls, QStringList{entrance});
        QVERIFY(!landing->intro.running());
        // The media objects are gone as the intro ends, before the intro itself goes.
        QVERIFY(!player);
        QVERIFY(!sink);
        if (end != "clip end") QVERIFY(intro);
        QTRY_VERIFY(!intro);

        // Nothing brings them back: the run has had its intro.
        QVERIFY(!IntroPlayer::wanted());
        landing->build("0.9.3-alpha", 10, "127.0.0.1:9770", "", "");
        QCOMPARE(window.findChildren<QMediaPlayer*>().size(), 0);
        QCOMPARE(window.findChildren<QVideoSink*>().size(), 0);
        QCOMPARE(window.findChildren<IntroPlayer*>().size(), 0);

        // The login screen under it answers: past its entrance, the card signs in.
        for (int i = 0; i < 60; ++i) engine::FrameLoop::instance().run_frame(0.05);
        QVERIFY(!landing->back_step());
        landing->open_card(true);
        QVERIFY(landing->card_open());
        QSignalSpy login(landing, &Landing::login_asked);
        landing->name_edit->setText("Ada");
        landing->pass_edit->setText("secret");
        QTest::keyClick(landing->pass_edit, Qt::Key_Return);
        QCOMPARE(login.count(), 1);
    }
};

QTEST_MAIN(TstIntroRelease)
#include "tst_intro_release.moc"
