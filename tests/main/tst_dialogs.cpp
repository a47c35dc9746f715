// The guest-save dialog's rules, the account-deletion dialog and the intro player.

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "login/account_delete_dialog.h"
#include "login/guest_nudge.h"
#include "login/guest_save.h"
#include "login/intro_player.h"
#include "kit/music_player.h"
#include "kit/kit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records the calls the intro makes on its landing, in order, so a test can compare the whole
// list. That comparison catches a missing call as well as a second or unwanted one.
struct Host : IntroHost {
    QStringList calls;
    void play_entrance() override { calls.append("play"); }
    void skip_entrance() override { calls.append("skip"); }
};

// Logs launch music calls as text. The fade is part of the entry, so skip_launch(0.4) becomes
// "skip:0.4" and a wrong fade length fails the same list comparison as a missing call.
struct Music : MusicPlayer {
    QStringList calls;
    void play_launch() override { calls.append("launch"); }
    void skip_launch(double fade) override { calls.append(QStringLiteral("skip:%1").arg(fade)); }
};

// The intro with a scripted video: loads when told, plays when told.
class ScriptedIntro : public IntroPlayer {
public:
    using IntroPlayer::IntroPlayer;
    // The three knobs must be set before start(), because a clip that fails to load is settled
    // there, before the first frame.
    bool loads = true;
    bool plays = true;
    // Zero stands for a clip that reports no length.
    double length = 0.0;

protected:
    bool load_clip(const QString&) override { return loads; }
    // Playing and stopping do nothing, so no media backend is involved; the player learns the
    // video's state only through video_playing() and clip_seconds().
    void play_video() override {}
    void stop_video() override {}
    bool video_playing() const override { return plays; }
    double clip_seconds() const override { return length; }
};

}  // namespace

// QtTest runs initTestCase() first and then the other slots, calling each test once per row of the
// slot with the same name plus _data. The temporary content directory is a member so that it
// outlives all the tests that look for the clip in it.
class TstDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir content_;

private Q_SLOTS:
    void initTestCase();
    void guest_check_data();
    void guest_check();
    void guest_double_save_sends_once();
    void wrap_text();
    void delete_ready_data();
    void delete_ready();
    void delete_press_refuse_done();
    void intro_wanted();
    void intro_runs_data();
    void intro_runs();
    void intro_real_clip_ends_cleanly();
};

void TstDialogs::initTestCase() {
    // The frame loop is shared by the whole process. In manual mode the tests step time themselves
    // with run_frame(), so ages and stall limits don't depend on how fast the machine is.
    engine::FrameLoop::instance().set_manual(true);
    QDir(content_.path()).mkpath("assets/intro");
    QFile clip(content_.filePath("assets/intro/corvan_intro.ogv"));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    // The content isn't a playable video. It only has to exist for IntroPlayer::wanted(), since
    // the scripted intro replaces the loading.
    clip.write("clip");
    clip.close();
    // Later tests rely on this path. Those that point the variable elsewhere save the value first
    // and put it back at the end.
    qputenv("CORVAN_CONTENT_DIR", content_.path().toUtf8());
}

// An empty refusal means the pair is accepted. The rows sit on both sides of each limit: 16
// letters pass and 17 fail, and "Drifter-" is refused in either case only when digits follow, so
// "Drifter-x" and plain "Drifter" pass. The last row breaks both rules and fixes the order: the
// name is judged before the password.
void TstDialogs::guest_check_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    const QString bad_name = "Pick a pilot name of 3 to 16 letters, numbers, dashes or underscores.";
    const QString drifter = "Pick a name of your own; Drifter names are for guests.";
    const QString short_pw = "Use a password of at least 6 characters.";
    QTest::newRow("two characters") << "Ab" << "secret" << bad_name;
    QTest::newRow("seventeen characters") << "Abcdefghijklmnopq" << "secret" << bad_name;
    QTest::newRow("sixteen characters") << "Abcdefghijklmnop" << "secret" << "";
    QTest::newRow("a space") << "Ace One" << "secret" << bad_name;
    QTest::newRow("Ace_1") << "Ace_1" << "secret" << "";
    QTest::newRow("a-b") << "a-b" << "secret" << "";
    QTest::newRow("drifter-123") << "drifter-123" << "secret" << drifter;
    QTest::newRow("DRIFTER-7") << "DRIFTER-7" << "secret" << drifter;
    QTest::newRow("Drifter alone") << "Drifter" << "secret" << "";
    QTest::newRow("Drifter-x") << "Drifter-x" << "secret" << "";
    QTest::newRow("five-character password") << "Ace_1" << "12345" << short_pw;
    QTest::newRow("bad name before short password") << "A" << "1" << bad_name;
}

void TstDialogs::guest_check() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QCOMPARE(GuestSave::check(name, password), refusal);
}

void TstDialogs::guest_double_save_sends_once() {
    QWidget view;
    view.resize(800, 600);
    GuestSave dialog(&view);
    // A child widget reports isVisible() only while its parents are shown, so the view has to be
    // up before the visibility checks.
    view.show();
    QSignalSpy asked(&dialog, &GuestSave::save_asked);
    dialog.open();
    QVERIFY(dialog.isVisible());
    dialog.name_field()->setText("Ace_1");
    dialog.password_field()->setText("12345");
    // Five characters is one short of the minimum, so save() must stop at the check, show its text
    // and emit nothing.
    dialog.save();
    QCOMPARE(asked.count(), 0);
    QCOMPARE(dialog.error_text(), QString("Use a password of at least 6 characters."));
    dialog.password_field()->setText("123456");
    dialog.save_button()->click();
    // The first click has disabled the button, so this one is swallowed by Qt. The direct save()
    // after it bypasses the button and shows that the dialog itself refuses a second request while
    // one is pending.
    dialog.save_button()->click();
    dialog.save();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first(), (QVariantList{"Ace_1", "123456"}));
    QCOMPARE(dialog.save_button()->text(), QString("Saving..."));
    QVERIFY(!dialog.save_button()->isEnabled());
    dialog.hide();
    dialog.refuse("Taken.");
    QVERIFY(dialog.isVisible());  // a closed dialog opens again with the text
    QVERIFY(!dialog.pending);
    QCOMPARE(dialog.save_button()->text(), QString("Save"));
    dialog.done();
    QVERIFY(!dialog.isVisible());
    // The password must not stay in the field once the save has gone through.
    QVERIFY(dialog.password_field()->text().isEmpty());
    QVERIFY(dialog.width() <= GuestSave::WIDTH);
}

void TstDialogs::wrap_text() {
    QLabel label;
    const QFontMetricsF fm(label.font());
    // Wide enough for "aaa bbb" with one unit to spare, so adding " ccc" overflows and forces the
    // break.
    const double w = fm.horizontalAdvance("aaa bbb") + 1;
    // The double space collapses to one because the text is rebuilt word by word, and continuation
    // lines start with a tab.
    QCOMPARE(GuestNudge::wrap_text(&label, "aaa  bbb ccc", w), QString("aaa bbb\n\tccc"));
    // A word wider than the limit is kept whole on its own line, with no empty line before it.
    QCOMPARE(GuestNudge::wrap_text(&label, "averyveryverylongword x", 5), QString("averyveryverylongword\n\tx"));
    // Without a usable width or a label there is nothing to measure against, so the text comes
    // back unchanged.
    QCOMPARE(GuestNudge::wrap_text(&label, "as is", 0), QString("as is"));
    QCOMPARE(GuestNudge::wrap_text(nullptr, "as is", 50), QString("as is"));
}

// The typed name is compared trimmed and without regard to case, so " ANN" matches "Ann" but
// "Anna" doesn't. The tooltip names the first thing missing, name before password, and a guest is
// never asked for a password.
void TstDialogs::delete_ready_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("effect");
    QTest::newRow("opens closed") << false << "" << "" << false << "type your pilot name first.";
    QTest::newRow("other case, no password") << false << "" << " ann " << false << "type your password first.";
    QTest::newRow("other case with password") << false << "pw" << " ANN" << true
                                              << "deletes this account for good; reports you filed stay, without your name.";
    QTest::newRow("another name") << false << "pw" << "Anna" << false << "type your pilot name first.";
    QTest::newRow("guest needs no password") << true << "" << "Ann" << true
                                             << "deletes this account for good; reports you filed stay, without your name.";
}

void TstDialogs::delete_ready() {
    QFETCH(bool, guest);
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, ready);
    QFETCH(QString, effect);
    QWidget view;
    view.resize(800, 600);
    AccountDeleteDialog dialog(&view);
    view.show();
    dialog.open("Ann", guest);
    QCOMPARE(dialog.password_field()->isVisible(), !guest);
    dialog.password_field()->setText(password);
    dialog.name_field()->setText(typed);
    QCOMPARE(dialog.ready_to_send(), ready);
    QCOMPARE(dialog.delete_button()->isEnabled(), ready);
    // Only the end of the tooltip is compared, which leaves the wording before it free to change.
    QVERIFY2(dialog.delete_button()->toolTip().endsWith(effect), qPrintable(dialog.delete_button()->toolTip()));
}

void TstDialogs::delete_press_refuse_done() {
    QWidget view;
    view.resize(800, 600);
    AccountDeleteDialog dialog(&view);
    qint64 now = 1000;
    // The dialog reads time through this hook, so the test can move the clock to the exact
    // millisecond without waiting. The lambda holds a reference, so later changes to now are seen
    // at once.
    dialog.clock = [&now] { return now; };
    view.show();
    QSignalSpy asked(&dialog, &AccountDeleteDialog::delete_asked);
    QSignalSpy finished(&dialog, &AccountDeleteDialog::finished);
    dialog.open("Ann", false);
    dialog.password_field()->setText("pw");
    dialog.name_field()->setText(" Ann ");
    dialog.delete_button()->click();
    dialog.delete_button()->click();
    dialog.send();
    QCOMPARE(asked.count(), 1);
    // The name goes out trimmed: " Ann " was typed and "Ann" is sent.
    QCOMPARE(asked.first(), (QVariantList{"pw", "Ann"}));
    QCOMPARE(dialog.delete_button()->text(), QString("Deleting..."));
    dialog.refuse("Wrong password.");
    QVERIFY(dialog.isVisible());
    // A refusal clears the password, which is why it is typed again before the next send; the name
    // stays.
    QVERIFY(dialog.password_field()->text().isEmpty());
    QCOMPARE(dialog.error_text(), QString("Wrong password."));
    // No answer in time.
    dialog.password_field()->setText("pw2");
    dialog.send();
    // The limit is exclusive: with the request sent at 1000, a tick at 1000 + LAPSE_MS still
    // waits, and one millisecond later the dialog gives up and can be used again.
    now += AccountDeleteDialog::LAPSE_MS;
    dialog.tick();
    QVERIFY(dialog.pending);
    now += 1;
    dialog.tick();
    QVERIFY(!dialog.pending);
    QCOMPARE(dialog.error_text(), QString("No answer from the server. Check that you are online, then try again."));
    // Done: only Back to login; closing leaves once.
    dialog.done(QString());
    QVERIFY(dialog.deleted);
    QVERIFY(dialog.back_button()->isVisible());
    QVERIFY(!dialog.delete_button()->isVisible());
    QCOMPARE(dialog.warning_text(), QString("Your account is deleted."));
    // Hiding after a completed deletion emits finished, and the leave() that follows must not emit
    // it again.
    dialog.hide();
    QCOMPARE(finished.count(), 1);
    dialog.leave();
    QCOMPARE(finished.count(), 1);
    // A deletion answered while the dialog is closed leaves at once.
    dialog.open("Ann", true);
    // Opening again starts afresh after the earlier deletion. Hiding and the late answer together
    // may add only one finished signal, taking the count from 1 to 2.
    dialog.hide();
    dialog.done("Bye.");
    QCOMPARE(finished.count(), 2);
}

// Starts from a state where the intro is wanted, then switches off one condition at a time: not
// played yet, motion allowed, clip present. The final check shows that restoring the path is
// enough, so the clip is looked up on each call.
void TstDialogs::intro_wanted() {
    IntroPlayer::played = false;
    Kit::reduce_motion = false;
    QVERIFY(IntroPlayer::wanted());
    Kit::reduce_motion = true;
    QVERIFY(!IntroPlayer::wanted());
    Kit::reduce_motion = false;
    IntroPlayer::played = true;
    QVERIFY(!IntroPlayer::wanted());
    IntroPlayer::played = false;
    const QByteArray content = qgetenv("CORVAN_CONTENT_DIR");
    QTemporaryDir empty;
    qputenv("CORVAN_CONTENT_DIR", empty.path().toUtf8());
    QVERIFY(!IntroPlayer::wanted());  // no clip
    qputenv("CORVAN_CONTENT_DIR", content);
    QVERIFY(IntroPlayer::wanted());
}

void TstDialogs::intro_runs_data() {
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("act");  // "click", "key", "none"
    QTest::addColumn<double>("after");  // seconds of frames before the act
    QTest::addColumn<QStringList>("landing");
    QTest::addColumn<QStringList>("music");
    // This is an upper bound, so ending earlier passes too. The frames are 0.1 s long, and the
    // bounds leave one frame beyond the limit: a 2.0 s clip stalls at 3.5 and may end by 3.6.
    QTest::addColumn<double>("ended_by");  // the age by which it is over (0: at once)
    // With no clip the launch music never starts, so there is nothing to fade and the music list
    // stays empty.
    QTest::newRow("missing clip: entrance at once") << false << true << 0.0 << "none" << 0.0 << QStringList{"play"} << QStringList{} << 0.0;
    QTest::newRow("never starts: stall after 1.5 s")
        << true << false << 0.0 << "none" << 3.0 << QStringList{"play"} << QStringList{"launch", "skip:2.5"} << 1.6;
    QTest::newRow("plays on: stall after length + 1.5 s")
        << true << true << 0.0 << "none" << 8.0 << QStringList{"play"} << QStringList{"launch", "skip:2.5"} << 6.1;
    QTest::newRow("reported length counts")
        << true << true << 2.0 << "none" << 8.0 << QStringList{"play"} << QStringList{"launch", "skip:2.5"} << 3.6;
    // Skipping by hand calls skip_entrance() in place of play_entrance() and fades the music in
    // 0.4 s, where a stall takes 2.5 s.
    QTest::newRow("click skips") << true << true << 0.0 << "click" << 0.5 << QStringList{"skip"} << QStringList{"launch", "skip:0.4"} << 0.6;
    QTest::newRow("key skips") << true << true << 0.0 << "key" << 0.5 << QStringList{"skip"} << QStringList{"launch", "skip:0.4"} << 0.6;
}

void TstDialogs::intro_runs() {
    QFETCH(bool, loads);
    QFETCH(bool, plays);
    QFETCH(double, length);
    QFETCH(QString, act);
    QFETCH(double, after);
    QFETCH(QStringList, landing);
    QFETCH(QStringList, music);
    QFETCH(double, ended_by);
    IntroPlayer::played = false;
    Music player;
    // The intro is handed only the host, so it reaches the music player through this group.
    engine::Groups::add(&player, MusicPlayer::GROUP);
    QWidget view;
    view.resize(640, 360);
    view.show();
    Host host;
    // The intro deletes itself after finishing, so it is held by a QPointer, which turns null
    // then, and each later use checks it first.
    QPointer<ScriptedIntro> intro = new ScriptedIntro(&view);
    intro->loads = loads;
    intro->plays = plays;
    intro->length = length;
    intro->start(&host);
    QVERIFY(IntroPlayer::played);
    double age = 0.0;
    // Stops at "after" even if the intro never ends, so a broken stall rule fails the checks below
    // and doesn't hang the test.
    while (intro && !intro->over() && age < after) {
        engine::FrameLoop::instance().run_frame(0.1);
        age += 0.1;
    }
    if (intro && !intro->over()) {
        // Input goes to the parent view, not to the intro, which has to notice it there.
        if (act == "click") QTest::mouseClick(&view, Qt::LeftButton);
        if (act == "key") QTest::keyClick(&view, Qt::Key_Space);
    }
    QVERIFY(!intro || intro->over());
    // The small margin absorbs the rounding error from adding 0.1 repeatedly.
    QVERIFY2(age <= ended_by + 1e-6, qPrintable(QString::number(age)));
    QCOMPARE(host.calls, landing);
    QCOMPARE(player.calls, music);
    if (intro) QVERIFY(!intro->skip());  // already over
    QTRY_VERIFY(!intro);                 // removed after finishing
    // The player lives on this function's stack, so it must leave the group before the function
    // returns.
    engine::Groups::remove(&player, MusicPlayer::GROUP);
}

void TstDialogs::intro_real_clip_ends_cleanly() {
    // The shipped clip on this machine's media backend: it plays to its end, or, without a
    // video output, is given up by the stall rule; either way the entrance plays, no error.
    const QByteArray content = qgetenv("CORVAN_CONTENT_DIR");
    qputenv("CORVAN_CONTENT_DIR", QByteArray(CORVAN_SOURCE_DIR));
    IntroPlayer::played = false;
    Kit::reduce_motion = false;
    QVERIFY(IntroPlayer::wanted());
    QWidget view;
    view.resize(640, 360);
    view.show();
    Host host;
    QPointer<IntroPlayer> intro = new IntroPlayer(&view);
    intro->start(&host);
    // Allows up to 200 frames of 0.05 s, which is 10 s of intro time. The real wait in each round
    // lets the event loop run, which the media backend and the deferred deletion need.
    for (int i = 0; i < 200 && intro && !intro->over(); ++i) {
        engine::FrameLoop::instance().run_frame(0.05);
        QTest::qWait(10);
    }
    QVERIFY(!intro || intro->over());
    QCOMPARE(host.calls, QStringList{"play"});
    qputenv("CORVAN_CONTENT_DIR", content);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
