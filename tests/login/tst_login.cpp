// The login screen: status phases and link state, card modes and the password reset, guest
// play and the age lock, the news drawer's rules, the title scene's star tiles and the layout
// numbers. The screens test takes and checks the pictures of the screen.

#include "engine/config_file.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "login/age_ask.h"
#include "login/age_lock.h"
#include "login/birth_picks.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "login/login_card.h"
#include "login/login_layout.h"
#include "login/login_link.h"
#include "login/news_drawer.h"
#include "kit/kit.h"
#include "kit/platform.h"
#include "login/remember_switch.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/title_scene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Kept without the "! " mark, because a plain wait is not a warning. The address in it matches the
// default address of Screen, and busy_phase still reads the line as Offline.
const QString WAITING = QStringLiteral("Waiting for the server on 127.0.0.1:9770.");
// The hashes of the star tiles that the seed 7031 gives on every run.
constexpr const char* STAR_TILE_1 = "052881aa645514de4f26cba62cd2496090852039";
// Lower-case hex of a SHA-1, the form image_hash returns, so the two compare as plain bytes. Any
// change to a single pixel of a tile changes its hash.
constexpr const char* STAR_TILE_2 = "b5ff55fdffa01fc86f8eac6929183582444fc74f";
// Held without the warning mark, since set_status with true as its second argument puts "! " in
// front. The tests that expect the marked line therefore write "! " + NO_SERVER.
const QString NO_SERVER = QStringLiteral("No server answers on 127.0.0.1:9770. Check the address, and that the server is running.");

// A login screen in a window of the given size, built and past its entrance.
struct Screen {
    // Owns the landing as its Qt parent, so the raw pointer below needs no delete and is valid
    // only as long as the Screen lives.
    QWidget window;
    Landing* landing;
    // The size is both the window's and the landing's. The version passed to build, 0.9.3-alpha,
    // is the one the update line later names as the player's own, so changing it here changes what
    // polls_and_motd expects.
    explicit Screen(QSize size = QSize(1280, 720), const QString& address = "127.0.0.1:9770") {
        window.resize(size);
        landing = new Landing(&window);
        landing->setGeometry(window.rect());
        landing->build("0.9.3-alpha", 10, address, "", "");
        // Without this the entrance would still be running and Return would not open the card, as
        // enter_waits_for_the_link shows. Most tests need the screen ready at once.
        landing->skip_entrance();
        window.show();
        // Laid out once more after the show, so a test can read geometry and visibility straight
        // away without turning the event loop.
        landing->lay_out();
    }
    LoginCard* card() const { return landing->card(); }
    // Runs whole frames of dt seconds on the shared loop. The count is rounded, not cut: 0.3 /
    // 0.05 comes out just under 6 in doubles and still gives 6 frames. Qt events are not processed
    // here, so a test that counts paints must do that itself.
    void frames(double seconds, double dt = 0.05) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) engine::FrameLoop::instance().run_frame(dt);
    }
};

// Reads the widget's own hidden flag and not isVisible(), which also needs every ancestor on
// screen. A control of a card that is closed or still fading therefore counts by its own state.
bool shown(QWidget* w) { return !w->isHidden(); }

// Feeds the rows to the hash one by one, each with its full bytesPerLine, so the row length in
// memory counts too. Width, height and format are not hashed, which is why the star tile test
// compares the sizes as well.
QByteArray image_hash(const QImage& img) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < img.height(); ++y) h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), img.bytesPerLine()));
    return h.result().toHex();
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists, with
// init and cleanup around every run. The frame loop, the platform arguments, the kit's reduced
// motion and AgeLock::clock are shared by the whole process. Only the loop and the settings are
// renewed between tests, so a test that changes one of the others, or clock_, puts it back itself.
class TstLogin : public QObject {
    Q_OBJECT

    QTemporaryDir user_;
    // The time in seconds that the age lock sees. A test moves it to let a day pass without
    // waiting, and sets it back to 1.9e9 at its end.
    double clock_ = 1.9e9;
    // Owns the settings object; Settings::install is handed only the raw pointer, so the object
    // has to outlive every screen that uses it.
    std::unique_ptr<engine::Settings> settings_;

    // Lies in the temporary folder, which lasts as long as the test object. The path is therefore
    // the same for every test, and init has to remove the file itself.
    QString settings_file() const { return user_.filePath("settings.cfg"); }
    // The run's settings read afresh from the file, as at a start.
    void restart_settings() {
        // The old object goes first. With the assignment alone, the new object would be built, and
        // would read the file, while the old one was still alive.
        settings_.reset();
        settings_ = std::make_unique<engine::Settings>(settings_file());
        // Needed after each rebuild, since the pointer installed before belongs to the object just
        // destroyed.
        engine::Settings::install(settings_.get());
    }

private Q_SLOTS:
    // Runs once, before the first init, so the folder, the hand-driven loop and the clock are in
    // place before any settings or screen exist.
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
        // From here on time in the tests comes from run_frame and advance, which makes fades,
        // lapses and the entrance land on the same frame whatever the speed of the machine.
        engine::FrameLoop::instance().set_manual(true);
        // Captures the test object and reads clock_ at each call, so a change of clock_ takes
        // effect at once for a screen that already exists.
        AgeLock::clock = [this] { return clock_; };
        Platform::set_user_args(QStringList());
    }
    // Called before each data row as well. The file is removed before the settings are rebuilt, so
    // an age lock or a read news message from one test is not there in the next.
    void init() {
        QFile::remove(settings_file());
        restart_settings();
    }
    // Runs after a failed test too. Screens are locals of the test functions, so they are already
    // destroyed when the loop is reset and the settings they used go away.
    void cleanup() {
        engine::FrameLoop::instance().reset();
        settings_.reset();
    }

    // ---------------------------------------------------------------- status

    void busy_phase_data() {
        // The lines are given as they stand on screen, with or without the "! " mark, and the mark
        // must not change the phase. An empty phase means that there is neither work going on nor
        // a lost server to report.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("phase");
        QTest::newRow("logging in") << "Logging in..." << "Logging in";
        QTest::newRow("connecting") << "Connecting to h:1. You are logged in as soon as it answers." << "Connecting";
        // This line also speaks of logging back in, yet it has to read as Reconnecting and not as
        // Logging in. A looser match on the words would mix up the two.
        QTest::newRow("lost") << "Connection lost. Logging back in as soon as the server answers." << "Reconnecting";
        QTest::newRow("reconnecting to") << "Reconnecting to h:1." << "Reconnecting";
        QTest::newRow("stalled") << "! The connection stalled. Reconnecting." << "Reconnecting";
        QTest::newRow("waiting") << WAITING << "Offline";
        QTest::newRow("no server") << "! " + NO_SERVER << "Offline";
        QTest::newRow("login timeout") << "! The server did not answer. Tap LOG IN to try again." << "Offline";
        QTest::newRow("secure") << "! The secure connection failed. This client may not match the server's build. Reload the page."
                                << "Offline";
        // A full server did answer, so the line is neither Offline nor Reconnecting although it
        // promises a retry. The link state for it is Full, which link_states checks.
        QTest::newRow("full") << "! Server full, retrying in 12 s." << "";
        QTest::newRow("address full") << "! Too many connections from this address, retrying in 4 s." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("refusal") << "! Wrong password." << "";
        QTest::newRow("signed out") << "Signed out." << "";
    }
    void busy_phase() {
        QFETCH(QString, line);
        QFETCH(QString, phase);
        QCOMPARE(Landing::busy_phase(line), phase);
    }

    void offline_summary_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("summary");
        QTest::newRow("waiting") << WAITING << "Server unavailable. Tap Log in to retry.";
        // The two secure-connection lines share their opening sentences and differ only in the
        // advice at the end, so the summary has to look at that last sentence to pick the right
        // remedy.
        QTest::newRow("web secure") << "! The secure connection failed. This client may not match the server's build. Reload the page."
                                    << "! Secure connection failed. Reload the page.";
        QTest::newRow("native secure") << "! The secure connection failed. This client may not match the server's build. Get the newest build where you got this one."
                                       << "! Secure connection failed. Get the newest build.";
        // A marked status keeps its mark in the short form, while the plain waiting line above
        // gets none.
        QTest::newRow("no server") << "! " + NO_SERVER << "! Can't reach server. Check its address.";
    }
    void offline_summary() {
        QFETCH(QString, status);
        QFETCH(QString, summary);
        QCOMPARE(Landing::offline_summary(status), summary);
    }

    void phone_offline_line_replaces_status() {
        // The view argument is what makes the card a phone card. The window size alone does not:
        // card_fits_the_view runs 960x540 both as a desktop window and as a phone.
        Platform::set_user_args(QStringList{"--view=800x480"});
        {
            // The inner block destroys the screen before the platform arguments are put back, so
            // no landing lives through the change.
            Screen s(QSize(800, 480));
            s.landing->open_card(true);
            s.landing->set_status(WAITING);
            s.landing->lay_out();
            // The short line takes the place of both the long status and the busy line, so just
            // one of the three shows. The full text stays reachable as the tooltip.
            QVERIFY(shown(s.card()->offline_summary));
            QVERIFY(!shown(s.landing->status));
            QVERIFY(!shown(s.card()->busy_line));
            QCOMPARE(s.card()->offline_summary->text(), QString("Server unavailable. Tap Log in to retry."));
            QCOMPARE(s.card()->offline_summary->toolTip(), WAITING);
        }
        Platform::set_user_args(QStringList());
    }

    // The card's fields ask for their on-screen keyboards: a web address, an e-mail, a number.
    void fields_ask_for_their_keyboards()
    {
        Screen s;
        QVERIFY(s.card()->server_edit->inputMethodHints().testFlag(Qt::ImhUrlCharactersOnly));
        QVERIFY(s.card()->email_edit->inputMethodHints().testFlag(Qt::ImhEmailCharactersOnly));
        QVERIFY(s.card()->code_edit->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
        // Compares the whole set of hints, so any hint on the pilot name would fail. The three
        // fields above test one flag each and may carry others.
        QCOMPARE(s.card()->name_edit->inputMethodHints(), Qt::InputMethodHints(Qt::ImhNone));
    }

    // The capsule's Quit is the set's sign-out icon alone, with its tooltip.
    void quit_shows_the_sign_out_icon()
    {
        Screen s;
        TipButton* quit = s.landing->capsule()->quit_button();
        // Ends the test here if there is no button, before the pointer is used below.
        QVERIFY(quit);
        QVERIFY(!quit->icon_image().isNull());
        QVERIFY(quit->text().isEmpty());
        QVERIFY(quit->toolTip().startsWith(QStringLiteral("Quit")));
    }

    void warning_waits_until_asked() {
        Screen s;
        // Nobody has asked to log in yet, so the warning is stored and shown only through the
        // capsule: the card stays closed. The tooltip drops the warning mark and turns the closing
        // full stop into "; press Log in for details."
        s.landing->set_status(NO_SERVER, true);
        QVERIFY(!s.landing->card_open());
        QCOMPARE(s.landing->status_text(), "! " + NO_SERVER);
        QCOMPARE(s.landing->capsule()->link_tooltip(),
                 QString("Server: No server answers on 127.0.0.1:9770. Check the address, and that the server is running; press Log in for details."));
        QCOMPARE(s.landing->capsule()->link_text(), QString("Offline"));

        // Asked: the same warning opens the server field and the card, and closes the drawer.
        Screen t(QSize(1280, 720), "127.0.0.1:9770");
        // The card opens first and the drawer after it, so that both are open when the warning
        // arrives and the test can see that the drawer alone is closed by it.
        t.landing->open_card(true);
        t.landing->open_drawer(true);
        QVERIFY(!t.card()->server_shown());
        t.landing->set_status(NO_SERVER, true);
        QVERIFY(t.card()->server_shown());
        QVERIFY(!t.landing->drawer_open());
        QVERIFY(t.landing->card_shown());
        // A mark is never doubled.
        t.landing->set_status("! Wrong password.", true);
        // The text came in with its mark and the warning flag was set as well; the result still
        // starts with a single "! ".
        QCOMPARE(t.landing->status_text(), QString("! Wrong password."));
    }

    void link_states() {
        Screen s;
        // The state Full is read from the status text alone, with no hello needed. The tooltip
        // repeats the line without the mark that the warning flag adds.
        s.landing->set_status("Server full, retrying in 12 s.", true);
        QCOMPARE(s.landing->capsule()->link(), LoginCapsule::Link::Full);
        QCOMPARE(s.landing->capsule()->link_tooltip(), QString("Server: Server full, retrying in 12 s."));
        // A hello overrides the Full state. With one pilot the count beside the link stays hidden
        // and only the tooltip tells it, in the singular; with 5 both the label and its plural
        // appear.
        s.landing->set_server(engine::Dict{{"online", 1}});
        QCOMPARE(s.landing->capsule()->link(), LoginCapsule::Link::Online);
        QVERIFY(!s.landing->capsule()->pilots_shown());
        QCOMPARE(s.landing->capsule()->link_tooltip(), QString("Server: online; 1 pilot."));
        s.landing->set_server(engine::Dict{{"online", 5}});
        QVERIFY(s.landing->capsule()->pilots_shown());
        QCOMPARE(s.landing->capsule()->pilots_text(), QString("5 pilots"));
        // A hello without a count still means online. The missing number is told as unknown and
        // not as 0 pilots.
        s.landing->set_server(engine::Dict{});
        QCOMPARE(s.landing->capsule()->link_tooltip(), QString("Server: online; pilots unknown."));
        // Editing the server field away from the hello's address turns the capsule offline.
        QTest::keyClicks(s.landing->server_edit, "x");
        QCOMPARE(s.landing->capsule()->link_text(), QString("Offline"));
        // Offline by an edited address is a different state from a lost link: the capsule reads
        // Offline, but link_lost stays false until a status says so.
        QVERIFY(!s.landing->link_lost());
        // Backspace restores the very address of the hello, yet the capsule stays Offline. Going
        // online again takes a new hello, not a matching text.
        QTest::keyClick(s.landing->server_edit, Qt::Key_Backspace);
        QCOMPARE(s.landing->capsule()->link_text(), QString("Offline"));
        // A link-lost status drops the sync label until the next hello.
        s.landing->set_status(WAITING);
        QVERIFY(s.landing->link_lost());
        s.landing->set_server(engine::Dict{});
        QVERIFY(!s.landing->link_lost());
    }

    void busy_line_and_look() {
        Screen s;
        s.landing->open_card(true);
        s.landing->set_status("Logging in...");
        // One frame is run before the busy line is read. The label is the phase from busy_phase in
        // capitals, so "Logging in..." gives LOGGING IN.
        s.frames(0.05);
        QVERIFY(shown(s.card()->busy_line));
        QCOMPARE(s.card()->busy_label->text(), QString("LOGGING IN"));
        QVERIFY(shown(s.card()->busy_bar));
        QVERIFY(s.card()->busy_look());
        // The waiting line has the phase Offline, which is no work in progress, so the bar and the
        // busy look go at once, without another frame.
        s.landing->set_status(WAITING);
        QVERIFY(!shown(s.card()->busy_bar));
        QVERIFY(!s.card()->busy_look());
        // No busy line during a forgot step.
        s.card()->set_forgot("name");
        s.landing->set_status("Logging in...");
        s.frames(0.05);
        QVERIFY(!shown(s.card()->busy_line));
    }

    void phone_sheet_covers_the_card() {
        Platform::set_user_args(QStringList{"--view=800x480"});
        {
            Screen s(QSize(800, 480));
            s.landing->open_card(true);
            s.landing->name_edit->setText("Ada");
            // A child of the landing and deleted with it. It is hidden before it is handed over,
            // so that covering starts at its show() and not before.
            auto* help = new QWidget(s.landing);
            help->hide();
            s.landing->cover_with_sheet(help);
            help->show();
            // covered() follows the sheet's own visibility: showing it hides the card, and hiding
            // it brings the card back without a call to the landing. The card counts as open all
            // the while, so what was typed is kept.
            QVERIFY(s.landing->covered());
            QVERIFY(!s.card()->isVisible());
            QVERIFY(s.landing->card_open());
            QVERIFY(!s.landing->back_step());  // a lifted sheet takes Escape
            help->hide();
            QVERIFY(!s.landing->covered());
            QVERIFY(s.card()->isVisible());
            QCOMPARE(s.landing->name_edit->text(), QString("Ada"));
            // Phone sign-up rows: name and password side by side, and back.
            s.card()->set_signup(true);
            s.landing->lay_out();
            QVERIFY(s.card()->signup_rows());
            // An equal y means that the two fields share a row. The check after it wants the
            // password strictly below the name, so leaving sign-up has to undo the pairing.
            QCOMPARE(s.card()->name_edit->y(), s.card()->pass_edit->y());
            s.card()->set_signup(false);
            s.landing->lay_out();
            QVERIFY(!s.card()->signup_rows());
            QVERIFY(s.card()->pass_edit->y() > s.card()->name_edit->y());
        }
        Platform::set_user_args(QStringList());
    }

    // One call undoes one layer, the topmost first: the drawer, then the card. False at the end
    // means that nothing was left to close, so the key is free for others.
    void escape_steps() {
        Screen s;
        s.landing->open_card(true);
        s.landing->open_drawer(true);
        QVERIFY(s.landing->back_step());
        QVERIFY(!s.landing->drawer_open());
        QVERIFY(s.landing->card_open());
        QVERIFY(s.landing->back_step());
        QVERIFY(!s.landing->card_open());
        QVERIFY(!s.landing->back_step());
    }

    void keys_in_the_card() {
        Screen s;
        s.window.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.landing->open_card(true);
        QSignalSpy login(s.landing, &Landing::login_asked);
        s.landing->name_edit->setText("Ada");
        // Return in the password field goes the same way as the primary button, and login_asked is
        // sent once. A field that passed the key on as well would count twice.
        QTest::keyClick(s.landing->pass_edit, Qt::Key_Return);
        QCOMPARE(login.count(), 1);
        // From the server toggle, Tab goes to the pilot name and Shift+Tab to the mode's last field.
        s.card()->server_toggle()->setFocus();
        QTest::keyClick(s.card()->server_toggle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.landing->name_edit));
        s.card()->server_toggle()->setFocus();
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. A plain Key_Tab with Shift
        // would not be the event a real keyboard sends.
        QTest::keyClick(s.card()->server_toggle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.landing->pass_edit));
        s.card()->set_signup(true);
        s.card()->server_toggle()->setFocus();
        QTest::keyClick(s.card()->server_toggle(), Qt::Key_Backtab, Qt::ShiftModifier);
        // In sign-up the way back ends at the e-mail field, although the birth picks are shown in
        // that mode too.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.landing->email_edit));
        // The server toggle shows the row and takes the field's text into its tooltip when hidden.
        s.card()->server_toggle()->click();
        QVERIFY(s.card()->server_shown());
        QCOMPARE(s.card()->server_toggle()->text(), QString("Server \u2039"));
        // The second click hides the row again. The address in the tooltip is then the only sign
        // of the server in use, so it is taken from the field as it stands.
        s.card()->server_toggle()->click();
        QCOMPARE(s.card()->server_toggle()->toolTip(), QString("Server: shows the server address field (127.0.0.1:9770)."));
    }

    // Built by hand and not through Screen, because Screen skips the entrance that is under test
    // here.
    void enter_waits_for_the_link() {
        QWidget window;
        window.resize(1280, 720);
        auto* landing = new Landing(&window);
        landing->build("0.9.3-alpha", 10, "127.0.0.1:9770", "", "");
        window.show();
        engine::FrameLoop::instance().advance(0.5, 0.05);
        // Sent to the window and not to the landing, so the landing has to catch the key wherever
        // the focus stands. After 0.5 s the link is not ready: it lets the mouse through, and
        // Return must not open the card either.
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!landing->card_open());
        QVERIFY(landing->login_link()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Brings the total to 0.8 s, by which the link takes input. The key that was pressed too
        // early is dropped, not kept for later, so it has to be pressed again.
        engine::FrameLoop::instance().advance(0.3, 0.05);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(landing->card_open());
        QVERIFY(landing->asked());
    }

    // ---------------------------------------------------------------- card modes

    void card_modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("visible");  // p password, e email, c code, n new password, r remember, g guest, f forgot, b birth
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("swap");
        QTest::addColumn<QString>("title");
        QTest::newRow("login") << 0 << "prgf" << "LOG IN" << "Create account" << LoginCard::TAGLINE;
        QTest::newRow("sign-up") << 1 << "peb" << "CREATE ACCOUNT" << "Back to login" << "Create an account";
        // The name step has no letters, since only the name field is left, and card_modes checks
        // that field in every mode.
        QTest::newRow("name step") << 2 << "" << "SEND CODE" << "Back to login" << "Reset your password";
        QTest::newRow("code step") << 3 << "cn" << "SET PASSWORD" << "Back to login" << "Reset your password";
    }
    void card_modes() {
        QFETCH(int, mode);
        QFETCH(QString, visible);
        QFETCH(QString, primary);
        QFETCH(QString, swap);
        QFETCH(QString, title);
        Screen s;
        s.landing->open_card(true);
        LoginCard* c = s.card();
        if (mode == 1) c->set_signup(true);
        if (mode == 2) c->set_forgot("name");
        // The code step is entered by a reply and not by a setter, and here it arrives straight
        // from the login mode, without a request before it.
        if (mode == 3) c->apply_reset(engine::Dict{{"step", "code"}, {"note", "On its way."}});
        // Each check compares in both directions, so a field that should be hidden but shows fails
        // just like one that is missing.
        QCOMPARE(shown(c->pass_edit), visible.contains('p'));
        QCOMPARE(shown(c->email_edit), visible.contains('e'));
        QCOMPARE(shown(c->code_edit), visible.contains('c'));
        QCOMPARE(shown(c->new_pass_edit), visible.contains('n'));
        QCOMPARE(shown(c->remember_check), visible.contains('r'));
        QCOMPARE(shown(c->guest_button()), visible.contains('g'));
        QCOMPARE(shown(c->forgot_button()), visible.contains('f'));
        QCOMPARE(shown(c->birth_picks), visible.contains('b'));
        QVERIFY(shown(c->name_edit));
        QCOMPARE(c->primary_button()->text(), primary);
        QCOMPARE(c->swap_button()->text(), swap);
        QCOMPARE(c->title_label->text(), title);
        QCOMPARE(c->pass_edit->echoMode(), QLineEdit::Password);
        QCOMPARE(c->new_pass_edit->echoMode(), QLineEdit::Password);
        // The swap always comes back to the login card with sign-up off.
        if (mode != 0) {
            // The sign-up tick box is checked apart from the mode, because a tick left behind
            // would disagree with the card that is shown.
            c->swap_button()->click();
            QCOMPARE(c->mode(), LoginCard::Mode::Login);
            QVERIFY(!c->signup_check->isChecked());
        }
    }

    void send_code_once() {
        Screen s;
        s.landing->open_card(true);
        LoginCard* c = s.card();
        c->set_forgot("name");
        c->name_edit->setText("  ace  ");
        QSignalSpy asked(s.landing, &Landing::reset_asked);
        c->primary_button()->click();
        // The first click disables the button, and a disabled button ignores click(). The direct
        // submit() after it goes round the button, so there only the card's own pending state
        // holds the second request back.
        c->primary_button()->click();
        c->submit();
        QCOMPARE(asked.count(), 1);
        const engine::Dict op = asked.at(0).at(0).value<engine::Dict>();
        // The list compare also fixes the order of the keys and that there are no others, so
        // adding a field to the request fails here.
        QCOMPARE(op.keys(), (QStringList{"op", "name"}));
        QCOMPARE(op.get_text("op"), QString("reset_request"));
        QCOMPARE(op.get_text("name"), QString("ace"));
        QVERIFY(!c->primary_button()->isEnabled());
        QCOMPARE(c->primary_button()->text(), QString("SENDING..."));
    }

    void reset_road() {
        Screen s;
        s.landing->open_card(true);
        LoginCard* c = s.card();
        c->set_forgot("name");
        c->name_edit->setText("ace");
        QSignalSpy asked(s.landing, &Landing::reset_asked);
        // Sends the first request and leaves the card pending. The reply with step "code" ends
        // that: it moves the card to the code step, frees the button and puts the note in the
        // status.
        c->submit();
        s.landing->apply_reset(engine::Dict{{"step", "code"}, {"note", "If that pilot has a verified email, a reset code is on its way."}});
        QCOMPARE(c->mode(), LoginCard::Mode::ResetCode);
        QVERIFY(c->primary_button()->isEnabled());
        QCOMPARE(c->primary_button()->text(), QString("SET PASSWORD"));
        QCOMPARE(s.landing->status_text(), QString("If that pilot has a verified email, a reset code is on its way."));
        // An empty code is refused by the card itself.
        c->submit();
        QCOMPARE(s.landing->status_text(), "! " + LoginCard::NO_CODE);
        c->code_edit->setText(" 123456 ");
        c->new_pass_edit->setText(" new pass ");
        c->submit();
        QCOMPARE(asked.count(), 2);
        const engine::Dict confirm = asked.at(1).at(0).value<engine::Dict>();
        QCOMPARE(confirm.get_text("op"), QString("reset_confirm"));
        QCOMPARE(confirm.get_text("code"), QString("123456"));
        // The code is trimmed but the password is passed on with its spaces, since a space can be
        // a real part of a password. Trimming it would set a password other than the one typed.
        QCOMPARE(confirm.get_text("password"), QString(" new pass "));
        // A refusal ends the pending state and stays in the code step, so the player can try again
        // without asking for a new code.
        s.landing->reset_refused("That code is wrong or has expired.");
        QCOMPARE(c->mode(), LoginCard::Mode::ResetCode);
        QVERIFY(!c->reset_pending());
        QCOMPARE(s.landing->status_text(), QString("! That code is wrong or has expired."));
        c->submit();
        // The last reply clears both secret fields and takes the name as the server spells it:
        // "ace" was typed, "Ace" stands in the field afterwards.
        s.landing->apply_reset(engine::Dict{{"step", "done"}, {"name", "Ace"}, {"note", "Password changed. Log in with the new one."}});
        QCOMPARE(c->mode(), LoginCard::Mode::Login);
        QVERIFY(c->code_edit->text().isEmpty() && c->new_pass_edit->text().isEmpty());
        QCOMPARE(c->name_edit->text(), QString("Ace"));
        QCOMPARE(c->primary_button()->text(), QString("LOG IN"));
        QCOMPARE(s.landing->status_text(), QString("Password changed. Log in with the new one."));
    }

    void reset_lapses_after_twenty_seconds() {
        Screen s;
        s.landing->open_card(true);
        s.card()->set_forgot("name");
        s.card()->name_edit->setText("ace");
        s.card()->submit();
        s.landing->hide();  // the lapse runs while the screen is hidden too
        // The checks stand one step either side of the limit: 19.95 s is still pending, and 0.1 s
        // more makes 20.05 s and has lapsed. Both survive a small rounding error in the summed
        // steps.
        engine::FrameLoop::instance().advance(19.95, 0.05);
        QVERIFY(s.card()->reset_pending());
        engine::FrameLoop::instance().advance(0.1, 0.05);
        QVERIFY(!s.card()->reset_pending());
        QCOMPARE(s.landing->status_text(), "! " + LoginCard::NO_ANSWER);
    }

    // ---------------------------------------------------------------- guests and the age lock

    void age_lock_holds_for_a_day_across_restarts() {
        clock_ = 1.9e9;
        {
            // The block ends the first screen before the settings are rebuilt, so the second can
            // know of the lock only from what was stored.
            Screen s;
            s.landing->age_refused();
            QVERIFY(s.landing->age_locked());
        }
        restart_settings();
        Screen again;  // a new run reads the lock from the settings file
        QVERIFY(again.landing->age_locked());
        // The lock lasts 86400 s and its end does not belong to it: at 86399 s it holds, and at
        // exactly 86400 s it is gone.
        clock_ = 1.9e9 + 24 * 3600 - 1;
        QVERIFY(again.landing->age_locked());
        clock_ = 1.9e9 + 24 * 3600;
        QVERIFY(!again.landing->age_locked());
        clock_ = 1.9e9;
    }

    void locked_device_refuses_new_pilots() {
        clock_ = 1.9e9;
        Screen s;
        s.landing->age_refused();
        s.landing->open_card(true);
        QSignalSpy login(s.landing, &Landing::login_asked);
        QSignalSpy guest(s.landing, &Landing::guest_asked);
        // Before any hello the online address is empty: the server field does not count as a
        // move, so the lock holds.
        s.card()->set_signup(true);
        // A full birth is picked so that the refusal below can only come from the lock. Left
        // empty, the card would have a reason of its own to refuse, NO_BIRTH.
        s.card()->birth_picks->month()->setCurrentIndex(1);
        s.card()->birth_picks->year()->setCurrentIndex(20);
        s.card()->submit();
        QCOMPARE(login.count(), 0);
        QCOMPARE(s.landing->status_text(), "! " + AgeLock::AGE_UNDER);
        // Logging in to an account is never blocked.
        s.card()->set_signup(false);
        s.card()->submit();
        QCOMPARE(login.count(), 1);
        // A new guest is refused; a kept guest goes on.
        s.card()->guest_button()->click();
        // Neither the signal nor the birth question appears: a locked device is turned away before
        // it is asked for a birth.
        QCOMPARE(guest.count(), 0);
        QVERIFY(!s.landing->age_ask()->isVisible());
        // A name set here marks a guest that already exists, so the button changes its text and
        // passes the lock. Only making a new pilot is refused.
        s.landing->set_guest("Guest_4411");
        QCOMPARE(s.card()->guest_button()->text(), QString("Continue as Guest_4411"));
        s.card()->guest_button()->click();
        QCOMPARE(guest.count(), 1);
        // After a hello from 127.0.0.1:9770 the same server written another way is no move:
        // the lock still holds.
        s.landing->server_edit->setText("127.0.0.1:9770");
        s.landing->set_server(engine::Dict{});
        s.card()->set_signup(true);
        // The three spellings differ in a missing port and in outer spaces and have to count as
        // the server that said hello. The count stays at 1, left over from the plain login above.
        for (const char* same : {"127.0.0.1", " 127.0.0.1:9770 ", "127.0.0.1:9770"}) {
            s.landing->server_edit->setText(same);
            s.card()->submit();
            QVERIFY2(login.count() == 1, same);
            QCOMPARE(s.landing->status_text(), "! " + AgeLock::AGE_UNDER);
        }
        // The lock is the device's: a sign-up that moves to another server meets it too, and
        // a field that names no server moves nowhere.
        for (const char* other : {"10.0.0.5:9770", "localhost:9770", "!!", "127.0.0.1/"}) {
            s.landing->server_edit->setText(other);
            s.card()->submit();
            QVERIFY2(login.count() == 1, other);
            QCOMPARE(s.landing->status_text(), "! " + AgeLock::AGE_UNDER);
        }
        // Unlocked, a move skips the birth check (the new server asks for it); a field that
        // does not parse is no move, so the check holds.
        clock_ = 1.9e9 + 24 * 3600;
        s.card()->birth_picks->reset();
        s.landing->server_edit->setText("!!");
        s.card()->submit();
        QCOMPARE(login.count(), 1);
        QCOMPARE(s.landing->status_text(), "! " + LoginCard::NO_BIRTH);
        s.landing->server_edit->setText("10.0.0.5:9770");
        s.card()->submit();
        QCOMPARE(login.count(), 2);
        clock_ = 1.9e9;
    }

    void sign_up_needs_a_birth() {
        Screen s;
        s.landing->open_card(true);
        s.card()->set_signup(true);
        QSignalSpy login(s.landing, &Landing::login_asked);
        s.card()->submit();
        QCOMPARE(login.count(), 0);
        QCOMPARE(s.landing->status_text(), "! " + LoginCard::NO_BIRTH);
        // Index 0 is the prompt, so 12 is December and year index 1 is the current year. The card
        // asks only that both are picked and does not judge the age; a refusal comes back through
        // age_refused.
        s.card()->birth_picks->month()->setCurrentIndex(12);
        s.card()->birth_picks->year()->setCurrentIndex(1);
        s.card()->submit();
        QCOMPARE(login.count(), 1);
        const engine::Dict birth = s.landing->birth(false);
        QCOMPARE(birth.get_int("birth_month"), 12);
        // The year is taken in UTC, and the cast makes both sides the 64-bit type that get_int is
        // compared in, as QCOMPARE needs equal types.
        QCOMPARE(birth.get_int("birth_year"), qint64(QDateTime::currentDateTimeUtc().date().year()));
        // A refusal puts both picks back on their prompts, so the next try has to choose afresh.
        s.landing->age_refused();
        QCOMPARE(s.card()->birth_picks->month()->currentText(), QString("Birth month"));
        QCOMPARE(s.card()->birth_picks->year()->currentText(), QString("Birth year"));
    }

    void age_ask_road() {
        Screen s;
        s.landing->open_card(true);
        QSignalSpy guest(s.landing, &Landing::guest_asked);
        s.card()->guest_button()->click();
        AgeAsk* ask = s.landing->age_ask();
        QVERIFY(ask->isVisible());
        QVERIFY(!ask->continue_button()->isEnabled());
        BirthPicks* picks = ask->picks();
        // One prompt and twelve months. The years follow the same pattern: item i is the current
        // year minus i - 1, so item 1 is this year and item 30 is 29 years back.
        QCOMPARE(picks->month()->count(), 13);
        QCOMPARE(picks->year()->count(), BirthPicks::YEARS + 1);
        const int year = QDateTime::currentDateTimeUtc().date().year();
        QCOMPARE(picks->year()->itemText(1), QString::number(year));
        // The last item is 120 years back, which with this year as item 1 makes YEARS 121.
        QCOMPARE(picks->year()->itemText(BirthPicks::YEARS), QString::number(year - 120));
        picks->month()->setCurrentIndex(1);
        // Continue needs both picks. A month alone leaves it disabled, and it turns on with the
        // year without any other step.
        QVERIFY(!ask->continue_button()->isEnabled());
        picks->year()->setCurrentIndex(30);
        QVERIFY(ask->continue_button()->isEnabled());
        ask->continue_button()->click();
        QCOMPARE(guest.count(), 1);
        // With true, birth reads what was picked in the guest question; sign_up_needs_a_birth
        // passes false for the picks on the card. The two must not be mixed up.
        QCOMPARE(s.landing->birth(true).get_int("birth_month"), 1);
        QCOMPARE(s.landing->birth(true).get_int("birth_year"), qint64(year - 29));
        // A second opening starts from nothing picked; Cancel emits nothing.
        s.card()->guest_button()->click();
        // The question is the same object at each opening, so its old answer has to be cleared
        // when it opens, or Continue would be enabled from the start.
        QCOMPARE(picks->month()->currentIndex(), 0);
        QVERIFY(!ask->continue_button()->isEnabled());
        ask->cancel_button()->click();
        QVERIFY(!ask->isVisible());
        QCOMPARE(guest.count(), 1);
    }

    // ---------------------------------------------------------------- news

    void is_older_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("older");
        // Parts compare as numbers: 3 is less than 10, while as text "3" would sort after "10".
        // The "-alpha" ending must not spoil the compare.
        QTest::newRow("alpha against 0.9.10") << "0.9.3-alpha" << "0.9.10" << true;
        // A missing part counts as 0, so these two are equal and neither is older. The last row
        // shows the other side: 0.9.3 is older than 0.9.3.1.
        QTest::newRow("equal with a zero") << "0.9.3" << "0.9.3.0" << false;
        QTest::newRow("newer major") << "1.0" << "0.9.9" << false;
        QTest::newRow("empty") << "0.9.3" << "" << false;
        // A text that is not a version gives false, as does an empty one, so a bad value from a
        // server offers no update.
        QTest::newRow("not a version") << "0.9.3" << "0.9.x" << false;
        QTest::newRow("equal") << "0.9.3" << "0.9.3" << false;
        QTest::newRow("longer newer") << "0.9.3" << "0.9.3.1" << true;
    }
    void is_older() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, older);
        QCOMPARE(Landing::is_older(a, b), older);
    }

    void ordinals_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // The teens are the trap: 11, 12 and 13 take "th", as do 111 and 112, while 21 and 22 go
        // by their last digit again. The ending must look at the last two digits before the last
        // one.
        const QList<QPair<int, QString>> rows{{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                              {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                              {22, "22nd"}, {111, "111th"}, {112, "112th"}};
        for (const auto& r : rows) QTest::newRow(qPrintable(r.second)) << r.first << r.second;
    }
    void ordinals() {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(NewsDrawer::ordinal(n), text);
    }

    void board_texts() {
        QCOMPARE(NewsDrawer::points_text(3.0), QString("3"));
        QCOMPARE(NewsDrawer::points_text(2.5), QString("2.5"));
        // Each count has its own singular, and a count of 0 is left out together with its comma,
        // as the next line shows.
        QCOMPARE(NewsDrawer::what_text(1, 2, 1), QString("1 idea, 2 bugs, 1 partial"));
        QCOMPARE(NewsDrawer::what_text(2, 1, 0), QString("2 ideas, 1 bug"));
        // Wraps each row as a Var, which is what the board array holds. The points are doubles
        // here, so the texts below also prove that whole numbers lose their decimals.
        auto row = [](int place, const char* name, double points) {
            return engine::Var(engine::Dict{{"place", place}, {"name", name}, {"points", points}});
        };
        // Bo and Cy both have 8 points but keep places 2 and 3. The dev stands outside the board,
        // with a score set against the testers' sum.
        const engine::Dict reporters{
            {"board", engine::Array{row(1, "Ada", 10), row(2, "Bo", 8), row(3, "Cy", 8), row(4, "Di", 5)}},
            {"dev", engine::Dict{{"name", "Dev"}, {"points", 40}}},
            {"testers", 31}};
        // The gap is to the neighbour in the list: Di has 5 and 3rd has 8, so 3 behind; Ada has 10
        // and 2nd has 8, so 2 ahead. Names match without regard to case.
        QCOMPARE(NewsDrawer::player_line(reporters, "di"), QString("You: 4th with 5 points, 3 behind 3rd."));
        QCOMPARE(NewsDrawer::player_line(reporters, "ada"), QString("You: 1st with 10 points, 2 ahead of 2nd."));
        // 40 points of the dev less 31 of the testers gives 9.
        QCOMPARE(NewsDrawer::player_line(reporters, "dev"), QString("You are the dev: 9 ahead of the testers."));
        QCOMPARE(NewsDrawer::player_line(reporters, "nobody"), QString());
        // With one row there is no neighbour to measure against, so the gap is left out, and 1
        // point stays in the singular.
        const engine::Dict single{{"board", engine::Array{row(1, "Ada", 1)}}};
        QCOMPARE(NewsDrawer::player_line(single, "Ada"), QString("You: 1st with 1 point."));
    }

    void polls_and_motd() {
        Screen s;
        const double now = double(QDateTime::currentSecsSinceEpoch());
        // Hours are rounded down: 5400 s is an hour and a half and reads as 1 h. 3540 s is 59
        // minutes and reads as < 1 h, and so does a poll whose closing time has passed; a negative
        // time is never shown.
        QCOMPARE(NewsDrawer::poll_line(engine::Dict{{"id", 4}, {"question", "Q"}, {"closes_at", now + 5400}}, now),
                 QString("Poll #4 \u00B7 Q \u00B7 1 h left"));
        QCOMPARE(NewsDrawer::poll_line(engine::Dict{{"id", 4}, {"question", "Q"}, {"closes_at", now + 3540}}, now),
                 QString("Poll #4 \u00B7 Q \u00B7 < 1 h left"));
        QCOMPARE(NewsDrawer::poll_line(engine::Dict{{"id", 4}, {"question", "Q"}, {"closes_at", now - 10}}, now),
                 QString("Poll #4 \u00B7 Q \u00B7 < 1 h left"));
        // A long poll list shows its first polls only.
        engine::Array polls;
        for (int i = 1; i <= 500; ++i) polls.append(engine::Dict{{"id", i}, {"question", "Q"}, {"closes_at", now + 7200}});
        s.landing->set_server(engine::Dict{{"polls", polls}});
        // The drawer holds one line per poll, so the number of lines is the number of polls shown.
        // The cap keeps the first ones and drops the rest of the 500.
        const QStringList shown = s.landing->drawer()->polls_text().split(u'\n');
        QCOMPARE(shown.size(), NewsDrawer::POLLS_MAX);
        QVERIFY(shown.first().startsWith("Poll #1 \u00B7 Q"));
        // The space after the number matters: without it, a cap of 5 would also accept a line for
        // poll #50.
        QVERIFY(shown.last().startsWith(QString("Poll #%1 ").arg(NewsDrawer::POLLS_MAX)));
        // A new message sets the dot until the drawer is opened while online.
        const engine::Dict hello{{"motd", "  <b>Hi</b> pilots  "}, {"latest", "0.9.10"}, {"update_url", "javascript:alert(1)"}};
        s.landing->set_server(hello);
        NewsDrawer* d = s.landing->drawer();
        QVERIFY(d->unread());
        QVERIFY(d->update_shown());
        QCOMPARE(d->update_text(), QString("Corvan 0.9.10 is out; you have 0.9.3-alpha."));
        QVERIFY(d->update_button()->isHidden());  // never an address that is not https
        // Opening the drawer while online is what marks the message as read; the key stored for it
        // lets a later run know the same message again.
        s.landing->open_drawer(true);
        QVERIFY(!d->unread());
        s.landing->open_drawer(false);
        // The same hello again: a message that has been read is still shown in the drawer, since
        // reading it clears only the dot.
        s.landing->set_server(hello);
        QVERIFY(d->motd_shown());
        // The value is read back through a second ConfigFile, so it needs to be on disk first; the
        // check covers the file and not the settings in memory.
        QVERIFY(settings_->flush());
        engine::ConfigFile cfg(settings_file());
        QVERIFY(cfg.load());
        QCOMPARE(cfg.get("ui", "news_motd").to_text(), NewsDrawer::motd_key("<b>Hi</b> pilots"));
        QVERIFY(NewsDrawer::secure_url("https://corvan.space/download"));
        QVERIFY(!NewsDrawer::secure_url("http://corvan.space/"));
        QVERIFY(!NewsDrawer::secure_url("file:///etc/passwd"));
    }

    // ---------------------------------------------------------------- title scene and layout

    void star_tiles_are_the_same_every_run() {
        const QImage& a = TitleScene::star_tile(0);
        const QImage& b = TitleScene::star_tile(1);
        // Each layer has a tile of its own size. The sizes are checked before the hashes, so a
        // change of size is told as such and not as an unreadable hash mismatch.
        QCOMPARE(a.size(), QSize(1288, 1288));
        QCOMPARE(b.size(), QSize(824, 824));
        // The hashes of the tiles every run makes (seed 7031).
        QCOMPARE(image_hash(a), QByteArray(STAR_TILE_1));
        QCOMPARE(image_hash(b), QByteArray(STAR_TILE_2));
    }

    void scene_clocks() {
        QCOMPARE(TitleScene::drift_read(1.0), 0.25);
        QCOMPARE(TitleScene::drift_read(3.0), 2.0);
        // NaN stands for no sweep on screen. It is tested with isnan because NaN equals nothing,
        // not even itself, so anyone who uses sweep_centre has to test for it in the same way.
        QVERIFY(std::isnan(TitleScene::sweep_centre(3.0)));
        // At 7.9 s the centre has come 0.95 from its start at -0.3 and stands at 0.65.
        QCOMPARE(TitleScene::sweep_centre(7.0 + 0.9), -0.3 + 0.95);
        // Full brightness in the middle of a 1920x1080 picture, and less than 0.8 in its corner.
        QCOMPARE(TitleScene::vignette(QPointF(960, 540)), 1.0);
        QVERIFY(TitleScene::vignette(QPointF(0, 0)) < 0.8);
        QCOMPARE(TitleScene::star_strength("off"), 0.0);
        QCOMPARE(TitleScene::breathing_depth("full"), 0.05);
        // A setting that is not known falls back to 0.55 and not to 0, so a bad value in the file
        // does not put out the stars.
        QCOMPARE(TitleScene::star_strength("anything"), 0.55);
    }

    // Once the entrance and the fades are over and the light sweep is out of sight, the
    // drifting scene repaints only when a star steps a pixel or the mark moves half a pixel,
    // and a mark move repaints the mark's area alone. Under reduced motion it never repaints.
    void drifting_scene_repaints_only_what_moves() {
        // Counts the scene's paint events in two kinds by the bounding box of the region to paint:
        // as large as the whole scene, or smaller. It returns false so that the scene still gets
        // the event and paints.
        struct Paints : QObject {
            int full = 0, part = 0;
            QSize size;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    const QRect r = static_cast<QPaintEvent*>(e)->region().boundingRect();
                    ++(r.size() == size ? full : part);
                }
                return false;
            }
        };
        Kit::set_reduce_motion(false);
        Screen screen(QSize(1920, 1080));
        TitleScene* scene = screen.landing->scene();
        QVERIFY(scene->drifting());
        auto frames = [&](double seconds) {
            for (int i = 0, n = int(std::lround(seconds * 60.0)); i < n; ++i) {
                engine::FrameLoop::instance().run_frame(1.0 / 60.0);
                // A repaint asked for during a frame is only posted, and Qt may merge several into
                // one. Turning the event loop after each frame lets each frame's repaint be
                // counted apart.
                QCoreApplication::processEvents();
            }
        };
        // Drift clock 3.2 to 6.5: no sweep, no fade.
        frames(4.2);
        Paints paints;
        paints.size = scene->size();
        scene->installEventFilter(&paints);
        frames(3.3);
        // 198 frames. Fewer than 49 may be full repaints and fewer than 99 repaints of either
        // kind, while at least one has to be partial, or the mark would be repainting the whole
        // scene.
        const int n = int(std::lround(3.3 * 60.0));
        QVERIFY2(paints.full + paints.part > 0, "the scene stood still");
        QVERIFY2(paints.full < n / 4, qPrintable(QString("%1 full repaints in %2 frames").arg(paints.full).arg(n)));
        QVERIFY2(paints.full + paints.part < n / 2, qPrintable(QString("%1 repaints").arg(paints.full + paints.part)));
        QVERIFY(paints.part > 0);

        Kit::set_reduce_motion(true);
        // A few frames for repaints still due from the switch itself. The counters are cleared
        // only after them, so the 2 s that follow must bring no paint at all.
        frames(0.2);
        paints.full = paints.part = 0;
        frames(2.0);
        QCOMPARE(paints.full + paints.part, 0);
        Kit::set_reduce_motion(false);
    }

    // The card fades in linearly over FADE_SECONDS on the kit's tween, and out the same way
    // from wherever the fade stands.
    void card_fade_timing() {
        Kit::set_reduce_motion(false);
        Screen screen;
        Landing* l = screen.landing;
        // The effect exists only while a fade runs. Without one the card is either fully there or
        // hidden, so the answer comes from its visibility.
        auto opacity = [&] {
            auto* fx = qobject_cast<QGraphicsOpacityEffect*>(l->card()->graphicsEffect());
            return fx ? fx->opacity() : (l->card()->isVisible() ? 1.0 : 0.0);
        };
        l->open_card(true);
        // Four frames of an eighth each: half the fade, and with a linear fade an opacity of 0.5.
        screen.frames(Landing::FADE_SECONDS / 2.0, Landing::FADE_SECONDS / 8.0);
        QVERIFY(std::abs(opacity() - 0.5) < 0.01);
        QVERIFY(l->card()->isVisible());
        screen.frames(Landing::FADE_SECONDS / 2.0, Landing::FADE_SECONDS / 8.0);
        QCOMPARE(opacity(), 1.0);
        // The effect is taken off at the end, so a card at rest is drawn directly and not through
        // an off-screen picture on every paint.
        QVERIFY(!l->card()->graphicsEffect());
        l->close_card();
        screen.frames(Landing::FADE_SECONDS / 4.0, Landing::FADE_SECONDS / 8.0);
        QVERIFY(std::abs(opacity() - 0.75) < 0.01);
        // Turned round at 0.75. A quarter of the time brings it back to 1.0, so the fade goes on
        // from where it stands at the same speed and does not start again from 0.
        l->open_card(true);
        screen.frames(Landing::FADE_SECONDS / 4.0, Landing::FADE_SECONDS / 8.0);
        QCOMPARE(opacity(), 1.0);
        l->close_card();
        // Rounds to 8 frames of an eighth (8.08 to the nearest whole number), which is the
        // complete fade out.
        screen.frames(Landing::FADE_SECONDS * 1.01, Landing::FADE_SECONDS / 8.0);
        QVERIFY(!l->card()->isVisible());
    }

    // The card's glass blur scales with the fade's ease and is the glass's own at rest.
    void the_card_blur_follows_the_fade() {
        Kit::set_reduce_motion(false);
        Screen screen;
        Landing* l = screen.landing;
        l->open_card(true);
        screen.frames(Landing::FADE_SECONDS / 2.0, Landing::FADE_SECONDS / 8.0);
        // Half way through, the ease gives 1 - 0.5^3 = 0.875. The blur is thus already at 87.5 per
        // cent while the opacity, which is linear, stands at 0.5.
        const double e = 1.0 - std::pow(1.0 - 0.5, 3.0);
        QVERIFY(std::abs(l->card()->blur_level() - LoginCard::BLUR_LEVEL * e) < 0.05);
        QVERIFY(std::abs(l->card()->blur_spread() - LoginCard::BLUR_SPREAD * e) < 0.1);
        screen.frames(Landing::FADE_SECONDS / 2.0, Landing::FADE_SECONDS / 8.0);
        // Compared without a tolerance of the test's own: the last frame has to land on the
        // glass's own values and not merely near them.
        QCOMPARE(l->card()->blur_level(), LoginCard::BLUR_LEVEL);
        QCOMPARE(l->card()->blur_spread(), LoginCard::BLUR_SPREAD);
    }

    // In every view and card mode each control stands inside the card's corner brackets (16 px
    // in from its edges), the card stays clear of the bottom bar, and the wordmark is never
    // cut by the card's edge: it is either clear of the card or not drawn.
    void card_fits_the_view_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("mode");
        // Three card modes over six windows and three phone views make 27 rows. 960x540 is in both
        // lists, so the same size is checked under both layouts.
        for (const QString& mode : {QStringLiteral("login"), QStringLiteral("signup"), QStringLiteral("server")}) {
            for (const QSize& v : {QSize(1280, 720), QSize(1024, 576), QSize(960, 540), QSize(854, 480), QSize(800, 450),
                                   QSize(720, 405)})
                QTest::addRow("%s %dx%d", qPrintable(mode), v.width(), v.height()) << v << false << mode;
            for (const QSize& v : {QSize(800, 480), QSize(640, 360), QSize(960, 540)})
                QTest::addRow("%s phone %dx%d", qPrintable(mode), v.width(), v.height()) << v << true << mode;
        }
    }
    void card_fits_the_view() {
        QFETCH(QSize, view);
        QFETCH(bool, phone);
        QFETCH(QString, mode);
        Platform::set_user_args(phone ? QStringList{QStringLiteral("--view=%1x%2").arg(view.width()).arg(view.height())}
                                      : QStringList());
        {
            Screen s(view);
            Landing* l = s.landing;
            l->open_card(true);
            if (mode == QLatin1String("signup")) l->set_signup(true);
            if (mode == QLatin1String("server")) s.card()->server_toggle()->click();
            // Laid out for the mode, run for half a second so that fades and moves settle, then
            // laid out again, so the geometry read below is that of the card at rest.
            l->lay_out();
            s.frames(0.5);
            l->lay_out();
            QCOMPARE(s.card()->phone(), phone);
            const QRect card = s.card()->geometry();
            QVERIFY2(QRect(QPoint(0, 0), view).contains(card), qPrintable(QString("card %1,%2 %3x%4").arg(card.x()).arg(card.y()).arg(card.width()).arg(card.height())));
            const QRect bar = l->capsule()->geometry();
            // Only a view too short for even the squeezed card (the server field open in the
            // smallest windows) lets the card reach the bar, and then the card stands over it.
            const bool too_short = mode == QLatin1String("server") && view.height() < 420;
            // Qt draws siblings in the order of the child list, so a later index means on top. The
            // card has to come after the capsule to cover it where they meet.
            if (too_short)
                QVERIFY(l->children().indexOf(s.card()) > l->children().indexOf(l->capsule()));
            else
                QVERIFY2(card.bottom() < bar.top(), qPrintable(QString("card bottom %1, bar top %2").arg(card.bottom()).arg(bar.top())));
            // In the card's own coordinates, starting at 0,0. The controls are mapped to the card
            // below, since their own positions count from whatever widget holds them.
            const QRect brackets = QRect(QPoint(0, 0), card.size()).adjusted(16, 16, -16, -16);
            const QList<QWidget*> controls{s.card()->server_edit, s.card()->name_edit, s.card()->pass_edit,
                                           s.card()->email_edit, s.card()->remember_check, s.card()->birth_picks,
                                           s.card()->primary_button(), s.card()->swap_button(),
                                           s.card()->guest_button(), s.card()->forgot_button(), s.card()->server_toggle()};
            for (QWidget* w : controls) {
                // Controls that the mode hides are passed over, because their old geometry means
                // nothing.
                if (!w || w->isHidden()) continue;
                const QRect at(w->mapTo(s.card(), QPoint(0, 0)), w->size());
                QVERIFY2(brackets.contains(at), qPrintable(QString("%1 at %2,%3 %4x%5 outside %6x%7 brackets")
                                                               .arg(w->metaObject()->className()).arg(at.x()).arg(at.y())
                                                               .arg(at.width()).arg(at.height()).arg(brackets.width())
                                                               .arg(brackets.height())));
            }
            const QRectF title = l->scene()->title_rect();
            // Cut means that the two overlap without the wordmark lying wholly inside the card. In
            // that case its opacity has to be exactly 0, not just faint.
            const bool cut = QRectF(card).intersects(title) && !QRectF(card).contains(title);
            QVERIFY2(!cut || l->scene()->title_opacity() == 0.0, "the card's edge cuts the wordmark");
        }
        Platform::set_user_args(QStringList());
    }

    void layout_numbers() {
        // 0 is roomy and 1 is tight. 648 lies half way between 720 and 576, which fits its 0.5,
        // and 800 gives 0 and no negative number.
        QCOMPARE(LoginLayout::tightness(800), 0.0);
        QCOMPARE(LoginLayout::tightness(576), 1.0);
        QCOMPARE(LoginLayout::tightness(648), 0.5);
        QCOMPARE(LoginLayout::height("field", 0.5, false), 43);
        QCOMPARE(LoginLayout::height("primary", 1.0, false), 42);
        QCOMPARE(LoginLayout::height("field", 0.0, true), 44);
        QCOMPARE(LoginLayout::gap("enter", 0.0, false), 24);
        QCOMPARE(LoginLayout::gap("enter", 1.0, false), 14);
        QCOMPARE(LoginLayout::gap("top", 0.0, true, true), 4);
        QCOMPARE(LoginLayout::gap("indent", 0.0, true), 9);
        QCOMPARE(LoginLayout::card_width(1920, false, false), 384.0);
        // A narrow phone view leaves 24 px beside the card (400 - 376). At 800 the width stops at
        // 560, and the last flag widens the same view to 752.
        QCOMPARE(LoginLayout::card_width(400, true, false), 376.0);
        QCOMPARE(LoginLayout::card_width(800, true, false), 560.0);
        QCOMPARE(LoginLayout::card_width(800, true, true), 752.0);
        QCOMPARE(LoginLayout::card_rest_top(400, 600, 360, false), 12.0);
        QCOMPARE(LoginLayout::card_rest_top(400, 600, 360, true), 8.0);
        QCOMPARE(LoginLayout::drawer_rect(QSizeF(1280, 300), 240).height(), 200.0);
        QCOMPARE(LoginLayout::drawer_rect(QSizeF(1280, 720), 650).width(), 400.0);
    }
};

// Makes the QApplication that the widgets need and runs the slots. The class with Q_OBJECT stands
// in a source file and not in a header, so its moc output has to be included below.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
