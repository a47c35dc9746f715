// The remembered sign-in file, the `remember` message, logout, the end of a deleted account,
// the guest's save and reminders, and telemetry as the root node feeds it.

#include "tests/support/session_rig.h"
#include "engine/config_file.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "login/guest_nudge.h"
#include "login/guest_save.h"
#include "main/session/logout_ask.h"
#include "main/session/remember.h"
#include "main/scene_host.h"

#include <QMainWindow>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::ConfigFile;
using engine::Dict;
using engine::Var;

namespace {

// The run's settings over a fresh file in the test's user data folder, installed before the
// rig's root node is made.
QString fresh_settings_file() {
    // The path is asked for only when a rig is built, which is after initTestCase has pointed
    // CORVAN_USER_DATA at the temporary folder.
    const QString path = engine::user_path("settings.cfg");
    QFile::remove(path);
    return path;
}
// Has to be the first base of FileRig: bases are built left to right and destroyed in reverse, so
// the settings exist before the rig's root asks for them and outlive it. Each new rig removes the
// same settings.cfg and installs its own object, so the newest rig's settings are the installed
// ones.
struct FreshSettings {
    engine::Settings settings{fresh_settings_file()};
    FreshSettings() { engine::Settings::install(&settings); }
};

// A rig whose sign-in store is the real file in the test's user data folder.
struct FileRig : FreshSettings, Rig {
    // Not owned: the session owns the store after set_sign_in, so this pointer is good only while
    // the session keeps that store.
    RememberFile* file = nullptr;
    // Counts the calls to reload_scene. The callback only counts and rebuilds nothing, so the root
    // and its session can still be inspected after a logout.
    int reloads = 0;
    FileRig() {
        // Every rig uses the same file name, so tokens from an earlier rig would show up in the
        // next one, for example in the second pass of logout_forget.
        QFile::remove(engine::user_path(RememberFile::FILE_NAME));
        auto f = std::make_unique<RememberFile>();
        file = f.get();
        file->guest_changed = [this](const QString& name) { landing->set_guest(name); };
        session().set_sign_in(std::move(f));
        session().reload_scene = [this] { ++reloads; };
    }
};

QFile::Permissions owner_only() { return QFile::ReadOwner | QFile::WriteOwner; }

// True when group and others have neither read nor write and the owner has both. Mode 0600 passes,
// 0640 fails on ReadGroup, and 0400 fails on the owner's missing write. A file that does not exist
// has no permissions at all and fails the second half. Execute bits are not looked at.
bool private_mode(const QString& path) {
    const QFile::Permissions p = QFile(path).permissions();
    return (p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) == 0 &&
           (p & owner_only()) == owner_only();
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. Each test builds its
// own rigs or its own file in the shared folder, so none depends on what another left behind.
class TstSessionExit : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private Q_SLOTS:
    void initTestCase() { qputenv("CORVAN_USER_DATA", data_.path().toUtf8()); }
    void remembered_names_data();
    void remembered_names();
    void guest_slot_and_mode();
    void unreadable_file_left_intact();
    void remember_message_data();
    void remember_message();
    void logout_forget_data();
    void logout_forget();
    void logout_asks_with_ships_in_space();
    void account_deleted_without_dialog_restarts();
    void guest_saved_and_nudges();
    void telemetry_from_the_root();
    void scene_reload_builds_a_fresh_root();
};

void TstSessionExit::remembered_names_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("lower case") << "bo" << true;
    QTest::newRow("upper case with spaces") << " BO " << true;
    // Guards against matching by prefix: the stored name is Bo, and Bob must not get its token.
    QTest::newRow("longer name") << "Bob" << false;
    QTest::newRow("empty") << "" << false;
}

void TstSessionExit::remembered_names() {
    QFETCH(QString, typed);
    QFETCH(bool, found);
    RememberFile f(data_.filePath("names.cfg"));
    // Stored with spaces and mixed case on purpose: the name is trimmed and compared without case
    // on both sides, so " Bo ", "bo" and " BO " all meet in one entry.
    f._store_token(" Bo ", "tok-bo");
    QCOMPARE(f._account_token(typed), found ? QString("tok-bo") : QString());
    // This lookup also covers the guest slot, as the next test shows. With no guest stored it must
    // agree with the account lookup.
    QCOMPARE(f._remembered_token(typed), found ? QString("tok-bo") : QString());
    QVERIFY(private_mode(f.path()));
}

void TstSessionExit::guest_slot_and_mode() {
    RememberFile f(data_.filePath("guest.cfg"));
    // A start value that no callback sends, so the later check for an empty name proves that the
    // callback ran and did not just find an untouched string.
    QString told = "?";
    f.guest_changed = [&told](const QString& name) { told = name; };
    f._store_token("Ann", "tok-a");
    f._store_guest(" Drifter-12 ", "g-1");
    QVERIFY(private_mode(f.path()));
    QCOMPARE(f._guest_slot(), (Dict{{"name", "Drifter-12"}, {"token", "g-1"}}));
    QVERIFY(f._is_guest_name("drifter-12"));
    QCOMPARE(f._remembered_token("DRIFTER-12"), QString("g-1"));
    QCOMPARE(f._remembered_token("Ann"), QString("tok-a"));
    f.set_nudged("hour");
    QVERIFY(f._guest_nudged("hour"));
    // Marking a reminder writes the file again, so the owner-only mode is checked after this write
    // as well as after the first.
    QVERIFY(private_mode(f.path()));
    // A new guest replaces the section, reminder flags and all.
    f._store_guest("Drifter-13", "g-2");
    // The flags belong to one guest: Drifter-13 has not been reminded yet, though Drifter-12 had
    // been. The account token for Ann is outside that section and survives the change.
    QVERIFY(!f._guest_nudged("hour"));
    QCOMPARE(f._remembered_token("Drifter-12"), QString());
    QCOMPARE(f._account_token("ann"), QString("tok-a"));
    f._forget_guest();
    QCOMPARE(told, QString(""));
    QVERIFY(f._guest_slot().empty());
    QVERIFY(!f.has_guest_section());
    f.set_nudged("find");  // no guest: nothing to mark
    QVERIFY(!f.has_guest_section());
    f._forget_token();
    QCOMPARE(f._account_token("Ann"), QString());
    QVERIFY(private_mode(f.path()));
    // The file never holds a token in a readable place for others, and is one section per kind.
    ConfigFile read(f.path());
    QVERIFY(read.load());
    QVERIFY(read.sections().isEmpty());
}

void TstSessionExit::unreadable_file_left_intact() {
    const QString path = data_.filePath("broken.cfg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Starts with a well-formed guest section, so a store that kept whatever it could read before
    // the bad line would report Drifter-5 and fail the empty-slot check below.
    const QByteArray broken = "[guest]\nname=\"Drifter-5\"\ntoken=\"g-5\"\nthis is not a line of the format\n[[[\n";
    out.write(broken);
    out.close();
    ConfigFile probe(path);
    if (probe.load()) QSKIP("the config reader accepts this text; the fixture needs another broken form");
    RememberFile f(path);
    QVERIFY(f._guest_slot().empty());
    // Each of these four calls would normally rewrite the file. After a failed load they must
    // leave it alone, since a rewrite would wipe out the tokens that are still in it; the refusal
    // is reported through last_write_ok.
    f._store_token("Ann", "tok");
    f._store_guest("Drifter-6", "g-6");
    f._forget_guest();
    f._forget_token();
    QVERIFY(!f.last_write_ok());
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), broken);
}

void TstSessionExit::remember_message_data() {
    QTest::addColumn<QString>("flight");   // "guest": a new-guest request out; "remember": a login with Remember; "none"
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("guest");    // the guest slot's token after
    QTest::addColumn<QString>("token");    // the remembered token for Ann after
    QTest::newRow("new guest keeps its token")
        << "guest" << QByteArray(R"({"type":"remember","guest":true,"name":"Drifter-9","token":"g-9"})") << "g-9" << "";
    // A guest token counts only as the answer to a new-guest request. Otherwise a stray message
    // would overwrite g-old, the only key to the guest already kept on this device.
    QTest::newRow("stray guest token keeps the kept guest")
        << "none" << QByteArray(R"({"type":"remember","guest":true,"name":"Drifter-9","token":"g-9"})") << "g-old" << "";
    QTest::newRow("empty guest token keeps nothing")
        << "guest" << QByteArray(R"({"type":"remember","guest":true,"name":"Drifter-9","token":""})") << "g-old" << "";
    QTest::newRow("guest token during a remembered login keeps nothing")
        << "remember" << QByteArray(R"({"type":"remember","guest":true,"name":"Drifter-9","token":"g-9"})") << "g-old" << "";
    // The message names no pilot, so the token ends up under Ann, the name on the landing screen
    // when the login was pressed.
    QTest::newRow("remember asked") << "remember" << QByteArray(R"({"type":"remember","token":"t-1"})") << "g-old" << "t-1";
    QTest::newRow("remember not asked") << "none" << QByteArray(R"({"type":"remember","token":"t-1"})") << "g-old" << "";
}

void TstSessionExit::remember_message() {
    QFETCH(QString, flight);
    QFETCH(QByteArray, message);
    QFETCH(QString, guest);
    QFETCH(QString, token);
    FileRig rig;
    rig.file->_store_guest("Drifter-1", "g-old");
    rig.landing->name = "Ann";
    rig.landing->password = "pw";
    rig.landing->remember = flight == "remember";
    if (flight == "guest") {
        rig.file->_forget_guest();
        rig.file->_store_guest("Drifter-1", "g-old");
        // Asks for a new guest although one is already kept; the check below confirms that the
        // request written is "guest" and not a login.
        rig.session().guest_new = true;
        rig.session()._on_login(false);
        QCOMPARE(rig.sent_ops(), QStringList{"guest"});
    } else if (flight == "remember") {
        rig.session()._on_login(false);
    } else {
        rig.logged_in();
    }
    rig.feed(message);
    QCOMPARE(rig.file->_guest_slot().get_text("token"), guest);
    QCOMPARE(rig.file->_account_token("Ann"), token);
    // Holds for every row: the message uses up the request it could belong to, kept or refused, so
    // a second one finds nothing in flight to match.
    QVERIFY(!rig.session().remember_sent);
    QVERIFY(rig.session().last_login_op.empty());
    // Tokens are sign-in secrets, so neither the printed lines nor the game log may repeat one,
    // even when the message is refused.
    QVERIFY(!rig.session().printed.join('\n').contains("g-9"));
    QVERIFY(!rig.game_log().history.join('\n').contains("g-9"));
}

void TstSessionExit::logout_forget_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("wire");      // the request written, "" for none
    QTest::addColumn<bool>("token_after");
    // "forget" goes out only when Remember is unticked and a token is stored. With nothing stored,
    // as in the fifth row, a plain logout is enough.
    QTest::newRow("unticked, token, up") << false << true << true << R"({"op":"logout","forget":true})" << false;
    // Without a link the server cannot be told, but the token must still go from this device.
    QTest::newRow("unticked, token, down") << false << true << false << "" << false;
    QTest::newRow("ticked, token, up") << true << true << true << R"({"op":"logout"})" << true;
    QTest::newRow("ticked, token, down") << true << true << false << "" << true;
    QTest::newRow("unticked, no token, up") << false << false << true << R"({"op":"logout"})" << false;
    QTest::newRow("unticked, no token, down") << false << false << false << "" << false;
}

void TstSessionExit::logout_forget() {
    QFETCH(bool, remember);
    QFETCH(bool, token);
    QFETCH(bool, online);
    QFETCH(QString, wire);
    QFETCH(bool, token_after);
    for (bool in_session : {true, false}) {  // a logout while the session is being restored is not lost
        FileRig rig;
        rig.logged_in();
        if (!in_session) rig.session_state().session_ok = false;
        // Typed in lower case while the token is stored under "Ann", so the logout has to find it
        // with the same case-blind match as the sign-in.
        rig.landing->name = "ann";
        rig.landing->remember = remember;
        if (token) rig.file->_store_token("Ann", "tok-a");
        if (!online) rig.fake->set_state(Transport::STATUS_ERROR);
        rig.session()._log_out_asked();
        QCOMPARE(rig.sent(), wire.isEmpty() ? QStringList{} : QStringList{wire});
        QCOMPARE(!rig.file->_account_token("Ann").isEmpty(), token_after);
        QCOMPARE(rig.reloads, 1);
        QVERIFY(!rig.link()->online());  // hung up
        rig.session()._log_out();
        QCOMPARE(rig.reloads, 1);  // the scene reloads once
    }
}

void TstSessionExit::logout_asks_with_ships_in_space() {
    QVERIFY(Session::logout_warning(1, 30).startsWith("1 ship in space will stay where they are for 30 seconds after"));
    QVERIFY(Session::logout_warning(3, 45).startsWith("3 ships in space will stay where they are for 45 seconds"));
    QVERIFY(Session::logout_warning(3, 45).contains("drops.\n\nIt is safest to log out away from a fight."));

    // Declared before the rig so that it is destroyed after it: a widget deletes its children, and
    // the root that becomes its child belongs to the rig.
    QWidget window;
    window.resize(400, 300);
    FileRig rig;
    rig.root.setParent(&window);
    rig.root.setGeometry(0, 0, 400, 300);
    window.show();
    rig.logged_in();
    // Only ship 1 counts. Ship 2 is in space but destroyed, and ship 3 is not in space; a ship
    // without an "alive" key counts as alive. Hence "1 ship" in the question below.
    rig.root.snap = *engine::json::parse_object(
        R"({"ships":[{"id":1,"in_space":true},{"id":2,"in_space":true,"alive":false},{"id":3,"in_space":false}]})");
    rig.session()._log_out_asked();
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(rig.reloads, 0);
    LogoutAsk* ask = rig.session().logout_ask();
    QVERIFY(ask && ask->visible());
    QVERIFY(ask->body()->text().startsWith("1 ship in space will stay where they are for 30 seconds"));
    // The edge is 8 on each side, so the panel is 384 wide in a view of 400.
    QCOMPARE(ask->panel()->width(), 400 - 16);  // a narrow view: its width less twice the edge
    QVERIFY(ask->panel()->geometry().bottom() <= 300);
    rig.root.setParent(nullptr);

    // Docked: no question.
    FileRig docked;
    docked.logged_in();
    // The pilot's own docked flag decides here, even though the ship list still shows a ship in
    // space.
    docked.root.snap = *engine::json::parse_object(R"({"docked":true,"ships":[{"id":1,"in_space":true}]})");
    docked.session()._log_out_asked();
    QCOMPARE(docked.sent_ops(), QStringList{"logout"});
    QCOMPARE(docked.reloads, 1);

    // Offline with a ship out, or every ship docked or destroyed: no question either.
    for (const char* snap : {R"({"ships":[{"id":1,"in_space":true}]})",
                             R"({"ships":[{"id":1,"in_space":false},{"id":2,"in_space":true,"alive":false}]})"}) {
        FileRig other;
        other.logged_in();
        other.root.snap = *engine::json::parse_object(snap);
        // Tells the two snapshots apart by text: only in the first does "in_space":true close the
        // ship list. That one runs offline with a live ship out; the second stays online, with one
        // ship docked and one destroyed.
        const bool offline = QByteArray(snap).contains("\"in_space\":true}]");
        if (offline) other.fake->set_state(Transport::STATUS_ERROR);
        other.session()._log_out_asked();
        QVERIFY(!other.session().logout_ask() || !other.session().logout_ask()->visible());
        QCOMPARE(other.reloads, 1);
    }
}

void TstSessionExit::account_deleted_without_dialog_restarts() {
    FileRig rig;
    rig.logged_in();
    rig.landing->shown = false;
    rig.root.snap = Dict{{"name", "Ann"}};
    rig.file->_store_token("Ann", "tok-a");
    rig.settings.set_value("login", "name", "ann");
    // Puts the name on disk first, so that the empty name read back later shows a real removal.
    QVERIFY(rig.settings.flush());
    // Both lines come in one batch, so the snapshot is already waiting when the deletion is
    // handled. Its "c" key would appear in the root's snapshot if reading went on.
    rig.feed("{\"op\":\"account_deleted\",\"note\":\"Gone.\"}\n{\"type\":\"snap\",\"c\":1}");
    QVERIFY(!rig.root.session_ok() && !rig.session_state().was_logged && !rig.session_state().login_sent);
    QVERIFY(!rig.link()->online());
    QVERIFY(!rig.connection_state().was_connected);
    QCOMPARE(rig.reloads, 1);
    QVERIFY(rig.file->_account_token("Ann").isEmpty());
    QVERIFY(rig.settings.flush());
    ConfigFile settings(rig.settings.path());
    QVERIFY(settings.load());
    QCOMPARE(settings.get("login", "name").to_text(), QString(""));
    QVERIFY(!rig.root.snap.contains("c"));  // the rest of the batch is dropped
}

void TstSessionExit::guest_saved_and_nudges() {
    FileRig rig;
    rig.logged_in();
    rig.landing->shown = false;
    rig.file->_store_guest("Drifter-4", "g-4");
    rig.root.resize(800, 600);
    rig.root.show();
    GuestNudge nudge;
    rig.session().set_nudge(&nudge);
    auto snap = [&](const char* json) {
        // Messages are split at line ends, so simplified() folds the multi-line literals below
        // into one line. Later snapshots carry only the keys that change; the rest stays from
        // earlier ones.
        rig.feed(QByteArray(R"({"type":"snap",)") + QByteArray(json).simplified() + "}");
    };
    // The first guest snapshot only counts, however rich the stash.
    snap(R"("name":"Drifter-4","guest":{"played":10},"qline":{"core_done":false},
            "stash":[{"grade":"Rare"},{"grade":"Legendary"}],"ships":[{"id":1,"class":2}])");
    QVERIFY(rig.session().guest_chip);
    QVERIFY(!nudge.isVisible() && rig.session().guest_due.isEmpty());
    // Core done after it was seen open: the tutorial reminder, once.
    snap(R"("qline":{"core_done":true})");
    QCOMPARE(nudge.kind, QString("tutorial"));
    QVERIFY(rig.file->_guest_nudged("tutorial"));
    nudge.hide();
    // One more rare item: a good find.
    snap(R"("stash":[{"grade":"Rare"},{"grade":"Legendary"},{"grade":"Ultimate"}])");
    QCOMPARE(nudge.kind, QString("find"));
    nudge.hide();
    // Played time goes from 10 to exactly 3600 seconds, so reaching the hour is enough; it need
    // not be passed.
    snap(R"("guest":{"played":3600})");
    QCOMPARE(nudge.kind, QString("hour"));
    nudge.hide();
    // Sets up both triggers again: played time is still past the hour, and the core goes from open
    // to done once more. Only the flags kept in the file hold the reminders back.
    snap(R"("guest":{"played":3700},"qline":{"core_done":false})");
    snap(R"("qline":{"core_done":true})");
    QVERIFY(!nudge.isVisible());  // each reminder once per guest

    // Saving: the guest's token logs the new pilot in next time; a double press sends once.
    rig.session()._open_guest_save();
    GuestSave* dialog = rig.session().guest_save();
    QVERIFY(dialog && dialog->isVisible());
    dialog->name_field()->setText(" Ace_1 ");
    dialog->password_field()->setText("secret1");
    dialog->save();
    dialog->save();
    QCOMPARE(rig.sent_ops().count("save_pilot"), 1);
    QCOMPARE(rig.sent().last(), QString(R"({"op":"save_pilot","name":"Ace_1","password":"secret1"})"));
    rig.feed(R"({"type":"error","op":"save_pilot","error":"Taken."})");
    QCOMPARE(dialog->error_text(), QString("Taken."));
    // The refusal must clear the pending mark, or the next save would be swallowed as a double
    // press.
    QVERIFY(!dialog->pending);
    dialog->save();
    rig.feed(R"({"op":"saved_pilot","name":"Ace_1"})");
    // The guest's token g-4 moves from the guest slot to the account entry for the new name, so
    // this device can still sign in without the password.
    QCOMPARE(rig.file->_account_token("ace_1"), QString("g-4"));
    QVERIFY(rig.file->_guest_slot().empty());
    QCOMPARE(rig.landing->name, QString("Ace_1"));
    QVERIFY(rig.landing->remember);
    QVERIFY(!rig.root.snap.contains("guest"));
    QVERIFY(!rig.session().guest_chip);
    QVERIFY(!dialog->isVisible());
    QVERIFY(rig.game_log().history.contains("Pilot saved as Ace_1."));
    QVERIFY(rig.rec.calls.contains("landing.guest:"));

    // Offline: the dialog says so.
    rig.fake->set_state(Transport::STATUS_ERROR);
    // The dialog pointer from the first opening is used again below, so the test relies on a
    // second opening showing the same dialog.
    rig.session()._open_guest_save();
    dialog->name_field()->setText("Ace_2");
    dialog->password_field()->setText("secret1");
    dialog->save();
    QCOMPARE(dialog->error_text(), QString("Not connected right now. Wait for the reconnect, then try again."));
}

void TstSessionExit::telemetry_from_the_root() {
    FileRig rig;
    Session& s = rig.session();
    s.tel.enabled = true;
    rig.feed(R"({"type":"hello","tel":1})");
    QVERIFY(s.tel.server_takes);
    QVERIFY(s._play_stats_open());
    rig.session_state().login_sent = true;
    rig.feed(R"({"type":"snap","name":"Ann"})");
    s.tel.record("panel_opened", Dict{{"panel", "help"}});
    // One event and 31 seconds in steps of one second must give exactly one "tel" message: the
    // event is sent within that time and not repeated.
    for (int i = 0; i < 31; ++i) s._tel_tick(1.0);
    QCOMPARE(rig.sent_ops().count("tel"), 1);
    s._on_share_usage(false);
    // The two switches are written with opposite sense: sharing switched off is "client":false,
    // while play stats switched off is "off":true.
    QCOMPARE(rig.sent().last(), QString(R"({"op":"tel_opt","client":false})"));
    s._on_play_stats(false);
    QCOMPARE(rig.sent().last(), QString(R"({"op":"tel_opt","off":true})"));

    // A guest pilot never sends.
    FileRig g;
    g.session().tel.enabled = true;
    g.session().guest_new = true;
    g.session()._on_login(false);
    QVERIFY(!g.sent().last().contains("tel_in"));
    g.feed(R"({"type":"hello","tel":1})");
    g.feed(R"({"type":"snap","name":"Drifter-3","guest":{"played":1}})");
    g.session().tel.record("panel_opened", Dict{{"panel", "help"}});
    // Far longer than the 31 seconds that were enough above, so the silence comes from the pilot
    // being a guest and not from too short a wait.
    for (int i = 0; i < 400; ++i) g.session()._tel_tick(1.0);
    QCOMPARE(g.sent_ops().count("tel"), 0);
}

void TstSessionExit::scene_reload_builds_a_fresh_root() {
    engine::FrameLoop::instance().set_manual(true);
    QMainWindow window;
    int setups = 0;
    SceneHost scene(&window, {}, [&setups](Root&) { ++setups; });
    // A QPointer turns null when its object is destroyed, which lets the test see when the old
    // root really goes.
    QPointer<Root> first = scene.build();
    QCOMPARE(window.centralWidget(), first.data());
    first->snap.insert("name", "Ann");
    first->session()->ask_reload();
    // Two requests before the event loop runs must fold into one reload. The setup callback then
    // has run twice in all: once for build() and once for the new root.
    first->session()->ask_reload();
    QVERIFY(first);  // never destroyed inside its own call
    QTRY_VERIFY(!first);
    QCOMPARE(scene.reloads(), 1);
    QCOMPARE(setups, 2);
    QVERIFY(scene.root() && window.centralWidget() == scene.root());
    QVERIFY(scene.root()->snap.empty());
}

QTEST_MAIN(TstSessionExit)
#include "tst_session_exit.moc"
