// Every screen, built from the scripted world and checked picture by picture: the login screen
// in each of its states on a desktop and on a phone (the whole client against the scripted
// peer serving tests/fixtures/world.json on 127.0.0.1), the HUD shell after a login to that
// world (hud_desktop.png at 1920x1080, hud_phone.png at 800x480), and each page of the kit
// gallery. Each
// picture must show its named widgets inside the view, must not be one flat colour, and no
// label's text may be elided or cut (screen_check.h).
//
// Every picture is saved under test_output/screens in the build folder, named
// "<screen>_<contrast>.png": open them there to look the screens and the gallery over. The
// standard contrast runs here; the gallery and the login screen run again in high contrast in a
// second process (the contrast is fixed per run), and the two must differ.
//
// A new screen adds itself with a row in its own _data table and a check_screen() call.

#include "tests/screens/kit_gallery.h"
#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "engine/settings.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/elide_label.h"
#include "kit/kit_style.h"
#include "kit/kit_tip_route.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/age_ask.h"
#include "login/birth_picks.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "login/login_card.h"
#include "login/news_drawer.h"
#include "login/title_scene.h"
#include "login/remember_switch.h"
#include "main/fleets/fleet_screens.h"
#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"
#include "kit/review_box.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "hud/hud_layer.h"
#include "main/map/root_input.h"
#include "main/map/root_map_draw.h"
#include "map/bindings_tab.h"
#include "map/key_map.h"
#include "map/touch_strip.h"
#include "hud/top_bar.h"
#include "hud/welcome_card.h"
#include "hud/dock_bar.h"
#include "main/hud/hud.h"
#include "hud/online_list.h"
#include "hud/status_capsule.h"
#include "fleets/command_bar.h"
#include "fleets/ship_rows.h"
#include "fleets/ship_strip.h"
#include "fleets/ship_tile.h"
#include "main/fleets/fleet_hud.h"
#include "main/session/login_binding.h"
#include "hud/drawer_mode.h"
#include "main/workspace/root_workspace.h"
#include "scripted_peer.h"
#include "tests/support/card_login.h"
#include "tests/support/frame_pump.h"
#include "tests/support/test_user.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {


// The login screen leaves most of its parts unnamed; the checks know them by these names.
void name_parts(Landing* l)
{
    // Gives the parts the object names that login_cases() and login_fits() ask for, so a name
    // changed here has to change there too. It runs after lay_out() and before the checks, because
    // check_screen() looks its widgets up by object name.
    LoginCard* c = l->card();
    const QList<QPair<QWidget*, const char*>> parts{
        {c->server_edit, "ServerAddress"},     {c->name_edit, "PilotName"},
        {c->pass_edit, "Password"},            {c->email_edit, "Email"},
        {c->code_edit, "ResetCode"},           {c->new_pass_edit, "NewPassword"},
        {c->remember_check, "Remember"},       {c->birth_picks, "BirthPicks"},
        {c->title_label, "CardTitle"},         {c->status_label, "CardStatus"},
        {c->busy_line, "BusyLine"},            {c->offline_summary, "OfflineSummary"},
        {c->primary_button(), "PrimaryButton"}, {c->swap_button(), "SwapButton"},
        {c->guest_button(), "GuestButton"},    {c->forgot_button(), "ForgotButton"},
        {c->close_button(), "CloseButton"},    {c->server_toggle(), "ServerToggle"},
        {l->age_ask()->continue_button(), "AgeContinue"}, {l->age_ask()->cancel_button(), "AgeCancel"},
    };
    // A null pointer is passed over, so that part gets no name. A case that asks for it then fails
    // with the sentence that no widget has that name, and the run does not crash.
    for (const auto& [w, name] : parts)
        if (w) w->setObjectName(QString::fromLatin1(name));
}

// One state of the login screen: how the world is scripted, and what the player did.
struct LoginCase {
    using Script = std::function<void(Dict& world)>;
    using Act = std::function<bool(Client&)>;
    // QMap's const operator[] returns a default-built value for a key it does not hold, so the
    // type needs this constructor even though the rows use the other one. Such a value has an
    // empty act, which must not be called; the keys login() gets come from the table itself.
    LoginCase() = default;
    // The arguments follow the order of the fields. The two view lists default to empty, so a row
    // whose parts are the same on both views stops after the fourth argument, as title does. The
    // offline row gives six, because its desktop and phone show different parts.
    LoginCase(Script s, bool r, Act a, QStringList n, QStringList d = {}, QStringList p = {})
        : script(std::move(s)), reachable(r), act(std::move(a)), named(std::move(n)), named_desktop(std::move(d)),
          named_phone(std::move(p))
    {
    }
    // Changes the world that the peer serves, before the login screen meets it. Rows that pass {}
    // leave it empty and take the world as the client helper provides it.
    Script script;
    // Read twice by login(): it goes to Client, and it decides whether to wait for the landing to
    // be online or full before act runs. The offline row sets it to false, since that wait would
    // have nothing to end it.
    bool reachable = true;
    Act act;  // false when the state could not be reached
    QStringList named;                 // on both views
    // login() adds one of these two lists to named, by view. For offline the desktop must show
    // BusyLine and CardStatus, while the phone must show OfflineSummary in their place.
    QStringList named_desktop;
    QStringList named_phone;
};

// The parts that several card states have in common; each of those states adds its own names with
// operator+, and login_fits() starts from the same list. States that lack one of the four spell
// their names out: reset_code asks for no PilotName, for example.
const QStringList CARD{"LoginCard", "PilotName", "PrimaryButton", "SwapButton"};

// Returns true without testing anything, because LoginCase::Act wants a bool and sign_in uses this
// function as its whole act. The states that call it as a step give their own verdict after it,
// and login_fits() ignores the result.
bool open_card(Client& c)
{
    c.landing()->open_card(true);
    c.landing()->name_edit->setText(QStringLiteral("Vessa Kade"));
    return true;
}

// The key names the state everywhere: login_data() makes the rows <key>_desktop and <key>_phone
// from it, login() saves the picture as login_<key>_<view>, and contrasts_differ_data() looks for
// pictures of those names. Adding a key therefore adds rows to two slots, with no other table to
// keep in step.
const QMap<QString, LoginCase>& login_cases()
{
    // Built on the first call and kept for the rest of the run, so the references handed out stay
    // valid. QMap sorts by key, so the rows run in alphabetical order (age_ask first) and not in
    // the order written here; no state may count on an earlier one having run.
    static const QMap<QString, LoginCase> cases{
        {"title",
         {{}, true, [](Client& c) {
              // The scene past its entrance, with the Log in link and the capsule.
              c.settle(40);
              // The card must still be closed, or the picture would not be the title alone. This
              // act does its own long settle, which is why login() settles this state by just 1
              // afterwards and the others by 12.
              return !c.landing()->card_open();
          },
          {"TitleScene", "LoginLink", "LoginCapsule"}}},
        {"sign_in",
         {{}, true, open_card, CARD + QStringList{"Password", "Remember", "GuestButton", "ForgotButton", "ServerToggle",
                                                   "CardTitle"}}},
        {"sign_in_server",
         {{}, true, [](Client& c) {
              // The toggle belongs to the card, so the card is opened first. Asking server_shown()
              // afterwards separates a toggle that did nothing from an address field that is badly
              // placed: the first fails as a state not reached, the second as a fault in the
              // picture.
              open_card(c);
              c.landing()->card()->server_toggle()->click();
              return c.landing()->card()->server_shown();
          },
          CARD + QStringList{"ServerAddress", "Password"}}},
        {"sign_up",
         {{}, true, [](Client& c) {
              open_card(c);
              // The card is opened in its sign-in form and then switched, so this row also goes
              // through the change of mode. The month is picked after that, when the birth picks
              // are part of the form, and the mode is read last as the verdict.
              c.landing()->set_signup(true);
              c.landing()->card()->birth_picks->month()->setCurrentIndex(3);
              return c.landing()->card()->mode() == LoginCard::Mode::Signup;
          },
          CARD + QStringList{"Password", "Email", "BirthPicks"}}},
        {"guest_kept",
         {{}, true, [](Client& c) {
              open_card(c);
              // The kept name has to appear in the button's own text, or the state counts as not
              // reached. The age_ask row below clicks the same button with no name set by this
              // call, and gets the age question.
              c.landing()->set_guest(QStringLiteral("Guest_4411"));
              return c.landing()->card()->guest_button()->text().contains(QLatin1String("Guest_4411"));
          },
          CARD + QStringList{"GuestButton"}}},
        {"age_ask",
         {{}, true, [](Client& c) {
              open_card(c);
              // The click takes effect at once, so visibility is read with no pump. The names
              // checked for this state leave out the login card and ask for the question and its
              // two buttons.
              c.landing()->card()->guest_button()->click();
              return c.landing()->age_ask()->isVisible();
          },
          {"AgeAsk", "AgeContinue", "AgeCancel"}}},
        {"reset_name",
         {{}, true, [](Client& c) {
              open_card(c);
              // Puts the card on the first step of the reset by a direct call. Nothing is sent to
              // the peer yet, so the mode can be read straight away; reset_code goes on from this
              // same step.
              c.landing()->set_forgot(QStringLiteral("name"));
              return c.landing()->card()->mode() == LoginCard::Mode::ResetName;
          },
          CARD}},
        {"reset_code",
         {{}, true, [](Client& c) {
              // The world answers the reset request with the code step.
              open_card(c);
              // Same start as reset_name, but the step is then submitted with the pilot name that
              // open_card() filled in. The code step follows from the peer's answer, so the mode
              // has to be pumped for; read right after the click it would still be the name step.
              c.landing()->set_forgot(QStringLiteral("name"));
              c.landing()->card()->primary_button()->click();
              return c.pump([&] { return c.landing()->card()->mode() == LoginCard::Mode::ResetCode; });
          },
          {"LoginCard", "ResetCode", "NewPassword", "PrimaryButton", "CardStatus"}}},
        {"news",
         {[](Dict& world) {
              // Lays the news fixture over the greeting key by key: a key found in both takes the
              // fixture's value, and the greeting's other keys stay. The poll list is then
              // replaced once more below, with its new closing times.
              Dict hello = world.get_dict("hello");
              const Dict news = fixture(QStringLiteral("hello_news.json"));
              for (const QString& key : news.keys()) hello.insert(key, news.value(key));
              // The poll closes in five hours from now.
              Array polls = news.get_array("polls");
              // Works from the inside out: each poll is taken out, changed and stored back, then
              // the list goes into hello and hello into the world. Leaving out one of these steps
              // would leave the served world with the old times.
              for (Var& poll : polls) {
                  Dict p = poll.to_dict();
                  // The time is counted from the moment the script runs, 5 * 3600 = 18000 seconds
                  // ahead, so the open poll looks the same whenever the tests run. A fixed time in
                  // the fixture would pass one day and the poll would be pictured as closed.
                  p.insert("closes_at", double(QDateTime::currentSecsSinceEpoch() + 5 * 3600));
                  poll = Var(p);
              }
              hello.insert("polls", Var(polls));
              world.insert("hello", Var(hello));
          },
          true,
          [](Client& c) {
              // The name goes in while the card is closed, and the drawer is opened without it.
              // The checks for this state therefore ask for the drawer and the capsule and for
              // nothing on the card.
              c.landing()->name_edit->setText(QStringLiteral("Vessa Kade"));
              c.landing()->open_drawer(true);
              return c.landing()->drawer_open();
          },
          {"NewsDrawer", "NewsBody", "LoginCapsule"}}},
        {"logging_in",
         {{}, true, [](Client& c) {
              // The server takes the login and never answers.
              open_card(c);
              c.landing()->pass_edit->setText(QStringLiteral("secret pw"));
              // The stall is switched on after login() has waited for the landing to be online,
              // and before the click. Set earlier it could hold back the greeting too; set later,
              // the reply might already be on its way and end the busy state before the picture.
              c.peer.faults().stall = true;
              c.landing()->card()->primary_button()->click();
              return c.landing()->phase() == QLatin1String("Logging in");
          },
          {"LoginCard", "BusyLine", "PrimaryButton"}}},
        {"refused",
         {[](Dict& world) {
              Dict replies = world.get_dict("replies");
              // The peer's replies are kept as a list per op, so the single refusal is wrapped in
              // an Array. It takes the place of the world's normal answer to login, while the
              // replies to other ops stay as they were.
              const Dict refusal{{"type", "error"}, {"op", "login"}, {"error", "Wrong password."}, {"auth", true}};
              replies.insert("login", Var(Array{Var(refusal)}));
              world.insert("replies", Var(replies));
          },
          true,
          [](Client& c) {
              // The refusal has to travel from the peer, so the act pumps until the status text
              // holds its words. The password field is among the checked names: the player must
              // still be able to correct the entry after a refusal.
              open_card(c);
              c.landing()->pass_edit->setText(QStringLiteral("wrong pw"));
              c.landing()->card()->primary_button()->click();
              return c.pump([&] { return c.landing()->status_text().contains(QLatin1String("Wrong password")); });
          },
          CARD + QStringList{"CardStatus", "Password"}}},
        {"full",
         {[](Dict& world) { world.insert("greeting", Var(Array{Var(Dict{{"type", "full"}, {"retry", 12}})})); },
          true,
          [](Client& c) {
              // login() has already waited for the landing to be full; this waits for the capsule
              // to show the same. The card is opened after that, so the picture has both the
              // capsule's full state and a card filled in by the player.
              if (!c.pump([&] { return c.landing()->capsule()->link() == LoginCapsule::Link::Full; })) return false;
              open_card(c);
              return true;
          },
          {"LoginCard", "LoginCapsule", "PilotName"}}},
        {"offline",
         {{}, false, [](Client& c) {
              // With reachable false, login() does no waiting of its own, so the whole wait for
              // the Offline phase happens here. If it runs out, the false return makes login()
              // stop with its message that the state was not reached.
              if (!c.pump([&] { return c.landing()->phase() == QLatin1String("Offline"); })) return false;
              open_card(c);
              return true;
          },
          {"LoginCard", "PilotName", "PrimaryButton"},
          {"BusyLine", "CardStatus"},
          {"OfflineSummary"}}},
    };
    return cases;
}

// Small views that each hold one fault (or none), for the checks themselves.
struct CheckCase {
    // Becomes the row's name in the test output, so it reads as a description of the view that is
    // built.
    const char* name;
    std::function<QStringList(QWidget& view)> run;  // builds into the shown view, then checks
    // Where a text is given, checks() wants exactly one fault that contains it. A view must
    // therefore be built to go wrong in a single way; a label both too narrow and too low could
    // raise two sentences and fail the row.
    const char* fault;                               // a part of the one sentence; empty: none
};

// The order matters: setParent() hides a widget and moves it to 0,0, so the place is set after it
// and show() comes last. The view owns the label from then on and deletes it with itself. The
// label is returned so that a case can go on to wrap, hide or move it.
QLabel* label_in(QWidget& view, QLabel* label, const QString& text, QPoint at, QSize size)
{
    label->setParent(&view);
    label->setText(text);
    label->move(at);
    label->resize(size);
    label->show();
    return label;
}

// The rows are addressed by their place in this list, so the order can change freely as long as
// nothing outside checks_data() keeps an index. Each entry builds its view inside the widget that
// checks() hands it and returns what the check said.
const QList<CheckCase>& check_cases()
{
    // Forty characters: in the 80 px rooms below that is 2 px a character, too little for readable
    // text, while 160 by 120 px leaves space for several wrapped lines. Being static, it can be
    // used in the lambdas without a capture.
    static const QString LONG = QStringLiteral("A line of text far too long for its room");
    static const QList<CheckCase> cases{
        {"a label that fits", [](QWidget& v) {
             // The matching good case: the same check as the row after it, with room to spare.
             // Without it, a check that complained about every label would pass the faulty rows
             // unnoticed.
             label_in(v, new QLabel, "Short", {10, 10}, {200, 24});
             return check_labels(&v);
         }, ""},
        {"a label too narrow", [](QWidget& v) {
             label_in(v, new QLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "px of width"},
        {"a kit label too narrow", [](QWidget& v) {
             // The label is given no object name, and the expected text is its class name. The row
             // thus holds two things at once: that the kit's label is measured like a plain one,
             // and that a nameless label can still be found from the sentence.
             label_in(v, new TipLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "TipLabel"},
        {"a label too short", [](QWidget& v) {
             // One short word in 80 px of width leaves the width in order, so the 6 px of height
             // are the single thing to report.
             label_in(v, new QLabel, "Tall", {10, 10}, {80, 6});
             return check_labels(&v);
         }, "px of height"},
        {"a wrapped label too short", [](QWidget& v) {
             // Twice the long line, 81 characters, wrapped at 120 px needs several lines, and 24
             // px of height do not hold them. With wrapping on, the fault must be told as missing
             // height and not as missing width.
             label_in(v, new QLabel, LONG + " " + LONG, {10, 10}, {120, 24})->setWordWrap(true);
             return check_labels(&v);
         }, "px of height"},
        {"a wrapped label with room", [](QWidget& v) {
             label_in(v, new QLabel, LONG, {10, 10}, {160, 120})->setWordWrap(true);
             return check_labels(&v);
         }, ""},
        {"an elided label", [](QWidget& v) {
             // The elided label gets the same room as the plain one above, but the sentence must
             // say what its text was elided to, instead of giving the pixels it lacks.
             label_in(v, new ElideLabel, LONG, {10, 10}, {80, 24});
             return check_labels(&v);
         }, "is elided to"},
        {"an elided label meant to elide", [](QWidget& v) {
             // The same label in the same room as the row before; the property alone turns the
             // fault off. A label on a real screen whose text may be shortened has to carry it, or
             // its screen fails.
             label_in(v, new ElideLabel, LONG, {10, 10}, {80, 24})->setProperty(MAY_ELIDE, true);
             return check_labels(&v);
         }, ""},
        {"a label cut by its parent", [](QWidget& v) {
             // The box is 120 px wide and the label starts at 60 and is 200 wide, so it ends at
             // 260, 140 px past the box's edge. The label itself has enough room for its words,
             // which leaves the clipping parent as the one fault, named by its class.
             auto* box = new QWidget(&v);
             box->setGeometry(10, 10, 120, 30);
             box->show();
             QLabel* l = label_in(v, new QLabel, "Sits past the edge", {0, 0}, {200, 24});
             // Changing the parent hides the label again and puts it at 0,0, so it has to be moved
             // and shown a second time.
             l->setParent(box);
             l->move(60, 2);
             l->show();
             return check_labels(&v);
         }, "is cut by QWidget"},
        {"a hidden label", [](QWidget& v) {
             // This label is as narrow as the one that fails above. Hidden, it must raise nothing,
             // because screens keep parts built that do not show in the state being pictured.
             label_in(v, new QLabel, LONG, {10, 10}, {80, 24})->hide();
             return check_labels(&v);
         }, ""},
        {"a label scrolled away", [](QWidget& v) {
             // The content is 400 px tall behind a 60 px window and the label stands at 300, so
             // none of it shows. That must not count as being cut by a parent: a player can scroll
             // to it.
             auto* area = new QScrollArea(&v);
             area->setGeometry(10, 10, 200, 60);
             auto* content = new QWidget;
             content->resize(200, 400);
             // label_in() first seats the label in the view; it is then handed to the content and
             // looked up there, because setParent() returns nothing to chain on.
             label_in(v, new QLabel, "Further down", {0, 0}, {150, 24})->setParent(content);
             content->findChild<QLabel*>()->move(10, 300);
             area->setWidget(content);
             area->show();
             return check_labels(&v);
         }, ""},
        {"a named widget in the view", [](QWidget& v) {
             // The good case for the name check: 10 + 80 = 90 px across, well within the 400 px
             // view that checks() builds.
             label_in(v, new QLabel, "Here", {10, 10}, {80, 24})->setObjectName("Here");
             return check_named(&v, {"Here"});
         }, ""},
        {"a named widget past the edge", [](QWidget& v) {
             // Starting at 360 and 80 wide, the label ends at 440, which is 40 px past the 400 px
             // view. Part of it still shows, so the row holds that a widget must lie wholly inside
             // and not merely touch the view.
             label_in(v, new QLabel, "Far", {360, 10}, {80, 24})->setObjectName("Far");
             return check_named(&v, {"Far"});
         }, "Far lies outside the view"},
        {"a named widget hidden", [](QWidget& v) {
             label_in(v, new QLabel, "Gone", {10, 10}, {80, 24})->setObjectName("Gone");
             // Looked up again by its new name, since setObjectName() ends the chain above. The
             // fault must say that the widget does not show, which is a different sentence from
             // the one for a name that no widget has.
             v.findChild<QLabel*>("Gone")->hide();
             return check_named(&v, {"Gone"});
         }, "Gone does not show"},
        {"a named widget missing", [](QWidget& v) { return check_named(&v, {"Nowhere"}); }, "no widget is named Nowhere"},
        {"a flat picture", [](QWidget& v) { return check_not_flat(screen_picture(&v, Qt::black)); }, "flat colour"},
        {"a picture with one dot", [](QWidget& v) {
             // A single white pixel on the black picture is enough to pass. The flatness check
             // therefore tells a blank picture from a drawn one and says nothing of how much was
             // drawn; the named widgets and label checks cover that.
             QImage img = screen_picture(&v, Qt::black);
             img.setPixel(7, 7, qRgb(255, 255, 255));
             return check_not_flat(img);
         }, ""},
    };
    return cases;
}


// A slot's rows: desktop and phone.
void phone_rows()
{
    // Called from the _data function of slots that vary by view alone. Such a slot must fetch a
    // bool named phone; one that needs further columns, as hud_data() does, adds them all itself.
    QTest::addColumn<bool>("phone");
    QTest::newRow("desktop") << false;
    QTest::newRow("phone") << true;
}

// A slot's rows: each part on a desktop and a phone ("<part>_desktop", "<part>_phone").
void part_rows(std::initializer_list<const char*> parts)
{
    // The values in the loop are streamed in the order in which the two columns are added here. A
    // const char* is stored by Qt Test as a QString, which is why it fits the part column without
    // a conversion.
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("phone");
    for (const char* part : parts)
        for (bool phone : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
}

// A scanned pilot beside the fleet, for the inspect sheet on a contact.
void with_scanned_pilot(Dict& world)
{
    // The snapshot is taken out, given one more contact and stored back. The id 5102 is the one
    // that fleet_sheets() and fleet_sheets_more() open the inspect sheet on, and the second also
    // takes it out of the snapshot again, so the three places must keep the same number.
    Dict snap = world.get_dict("snap");
    Array npcs = snap.get_array("npcs");
    npcs << Var(Dict{{"id", 5102}, {"name", "Vex Harrow"}, {"pilot", true}, {"relation", "hostile"},
                     {"faction", "raiders"}, {"class_id", 2}, {"detail", 2}, {"cell", Var(Array{Var(13), Var(9)})},
                     {"hull", 420}, {"hull_max", 600}, {"shield", 100}, {"shield_max", 240},
                     {"group", "Ember Wake"}, {"damage", "plasma"}});
    snap.insert("npcs", Var(npcs));
    world.insert("snap", Var(snap));
}

// The workspace's timeline strip turned on and seated.
void show_timeline(Client& c, RootWorkspace& ws)
{
    // The setting is left on for the rest of the case; workspace_edit() and workspace_popups()
    // turn it off once their picture is taken. The strip is then synced by a direct call, so that
    // it has its events when the caller asks for them.
    engine::settings().set(RootWorkspace::TIMELINE, true);
    c.settle(30);
    ws._sync_workspace_timeline();
    c.settle(4);
}

}  // namespace

// Qt Test runs a slot once for each row its _data function adds, with init() and cleanup() around
// each run. The client slots share one path: script the world, log in, bring the screen to a
// state, deliver posted events, grab and save the picture, then report the faults joined in one
// failure. Slots run in the order declared, and contrasts_differ() depends on that: it reads
// pictures that login(), gallery() and the second process started by high_contrast() have saved
// before it.
class ScreensTest : public QObject {
    Q_OBJECT

    // Each case starts from an empty settings file of its own.
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here keeps the test functions from running at all, since Qt Test stops when
        // initTestCase() fails. No client is built before the test's own user folder is in place.
        QVERIFY(user_.point_client_here());
        Platform::set_user_args(run_args());
        // As the client's start-up does.
        KitStyle::install();
        KitTipRoute::install();
    }
    // Runs before each data row and not once for a slot, so a setting that one row switches on
    // does not reach the next. cleanup() runs after a failed row too, so the file is closed even
    // when a QVERIFY left the slot early.
    void init() { user_.open_settings(QStringLiteral("screens_settings.cfg"), true); }
    void cleanup() { user_.close_settings(); }

    // ---------------------------------------------------------------- the checks

    void checks_data()
    {
        // The rows carry a place in check_cases() and not the case itself, because a column's type
        // must be known to Qt's meta types and a struct with a std::function is not declared as
        // one here.
        QTest::addColumn<int>("index");
        for (int i = 0; i < check_cases().size(); ++i) QTest::newRow(check_cases()[i].name) << i;
    }
    void checks()
    {
        QFETCH(int, index);
        const CheckCase& c = check_cases()[index];
        QWidget view;
        // The view counts as shown for Qt, so visibility and geometry behave as on a real screen,
        // but no window appears. The checks need this, as they pass over widgets that are hidden.
        view.setAttribute(Qt::WA_DontShowOnScreen, true);
        // The numbers in check_cases() rest on this size: a label that starts at 360 and is 80
        // wide runs past a width of 400. A larger view would make that row pass its check and fail
        // here.
        view.resize(400, 200);
        view.show();
        const QStringList faults = c.run(view);
        // Without an expected text the view must raise no fault at all, and the sentences are
        // printed if it does. Otherwise the count is compared first, which also guards first()
        // below against an empty list.
        if (QByteArray(c.fault).isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        } else {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().contains(QLatin1String(c.fault)), qPrintable(faults.first()));
        }
    }

    // ---------------------------------------------------------------- the login screen

    void login_data()
    {
        // One table gives both views, so a state in login_cases() is tested on desktop and phone
        // without more work. Names that hold for one view alone go in that case's own view list.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        for (const QString& state : login_cases().keys()) {
            QTest::newRow(qPrintable(state + "_desktop")) << state << false;
            QTest::newRow(qPrintable(state + "_phone")) << state << true;
        }
    }
    void login()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        const LoginCase& screen = login_cases()[state];
        Client c(phone, screen.script, screen.reachable);
        Landing* landing = c.landing();
        QVERIFY(landing);
        // Either answer ends the wait, since the peer of the full state greets with full in place
        // of its normal greeting. The offline state has no server to wait for and waits inside its
        // own act.
        if (screen.reachable) QVERIFY(c.pump([&] { return landing->online() || landing->full(); }));
        // The entrance is cut short before act runs, so that the picture does not catch the parts
        // on their way in and two runs show the same thing.
        landing->skip_entrance();
        c.settle(4);
        QVERIFY2(screen.act(c), "the screen did not reach its state");
        // The title act has settled for long enough itself and needs one more step. For the other
        // states the 12 let the card, drawer or question that act has just opened come to rest.
        c.settle(state == QLatin1String("title") ? 1 : 12);
        // The layout is run once more on the final state, the posted layout and paint events are
        // delivered, and then the names are given. Grabbing before this could picture places that
        // are about to change.
        landing->lay_out();
        QCoreApplication::sendPostedEvents();
        name_parts(landing);
        // Holds that the card really took the form of the row's view; otherwise a phone row could
        // pass with the desktop card squeezed into a small window.
        QCOMPARE(landing->card()->phone(), phone);

        const QImage picture = c.window.grab().toImage();
        // Saved before anything is compared, so that a failing screen leaves its picture on disk
        // to look at. The name has to match the one contrasts_differ_data() builds for the same
        // state and view.
        QVERIFY(save(picture, QStringLiteral("login_%1_%2").arg(state, phone ? "phone" : "desktop")));
        // grab() gives device pixels, so this holds the window's size and also that one window
        // pixel is one picture pixel. The pixel checks depend on the same.
        QCOMPARE(picture.size(), phone ? PHONE : DESKTOP);
        const QStringList named = screen.named + (phone ? screen.named_phone : screen.named_desktop);
        const QStringList faults = check_screen(&c.window, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the HUD

    // The HUD shell after a login to the scripted world, on a large desktop and on a phone.
    void hud_data()
    {
        // The two lists show how the views differ: the desktop has the top bar and both columns
        // standing, while the phone has tabs, the open fleet drawer and its scrim. hud() opens
        // that drawer before the picture.
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("desktop") << false << QSize(1920, 1080)
                                 << QStringList{"TopBar", "TopPlace", "TopCell", "TierChip", "StateChip", "TopScrip",
                                                "TopQuanta", "TopRenown", "TopShard", "TopPing", "TopSearch",
                                                "TopReport", "TopChat", "FleetColumn", "ContactColumn", "FleetHead",
                                                "FleetStrip", "FleetsButton", "ContactsHead", "SortButton", "Nav",
                                                "Fitting", "Industry", "Market", "Charter"};
        QTest::newRow("phone") << true << PHONE
                               << QStringList{"FleetTab", "ContactTab", "FleetDrawer", "FleetColumn", "FleetHead",
                                              "FleetStrip", "FleetsButton", "DrawerScrim"};
    }
    void hud()
    {
        // A run started with --contrast=high skips here. The second process that high_contrast()
        // starts does not ask for this slot at all.
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        QFETCH(QStringList, named);
        // The phone view of an earlier case lives in the kit until the scene resets it.
        Kit::_reset_phone();
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        // The hook holds the HUD through a base type, and dynamic_cast gives null if something
        // else stands there. The check stops the slot before the pointer is used below.
        QVERIFY(hud);
        // A latency reply has come back.
        QVERIFY(c.pump([&] { return root->latency_ms() >= 0; }, 900));
        c.settle(30);
        if (phone) {
            // The phone shows its columns as drawers: the picture has the fleet drawer open.
            hud->_open_drawer(QStringLiteral("fleet_col"), true);
            // Gives the drawer time to come to rest after it was told to open; the named parts
            // inside it are checked for lying in the view, which they would fail halfway in.
            c.settle(40);
        }
        // The top bar is brought up to date by a direct call after the last settle, so the picture
        // does not depend on when the HUD refreshed it by itself.
        hud->_sync_top_bar(true);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(hud->rects().phone, phone);
        // The two views must exclude each other here: a desktop shows the bar and a phone does
        // not. On the phone no name of the bar is in the list, so a bar left standing would go
        // unnoticed without this line.
        QCOMPARE(hud->top().top_bar->isVisible(), !phone);

        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(phone ? "phone" : "desktop");
        // Written straight to hud_<view>.png and not through save(), so the name carries no
        // contrast. That fits a slot that is skipped in high contrast and whose pictures
        // contrasts_differ() does not compare.
        QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(out_dir(), name)));
        qInfo("screen %s/%s.png", qPrintable(out_dir()), qPrintable(name));
        QCOMPARE(picture.size(), size);
        const QStringList faults = check_screen(&c.window, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // Small desktop windows and phone sign-up: the card's controls stand inside its corner
    // brackets and clear of the bottom bar, and the wordmark is never cut by the card's edge.
    void login_fits_data()
    {
        // The row's name also becomes part of the picture's file name in login_fits(), so it must
        // be unique and fit for a file name.
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("signup");
        QTest::newRow("small_window_sign_in") << false << QSize(854, 480) << false;
        QTest::newRow("small_window_sign_up") << false << QSize(800, 450) << true;
        QTest::newRow("phone_sign_up") << true << PHONE << true;
    }
    void login_fits()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        QFETCH(bool, signup);
        Client c(phone, {}, true);
        // The client is built in its usual size for the view and resized afterwards, so the row
        // also goes through the landing's response to a changed window, before it comes online.
        c.window.resize(size);
        Landing* landing = c.landing();
        QVERIFY(landing);
        QVERIFY(c.pump([&] { return landing->online(); }));
        landing->skip_entrance();
        open_card(c);
        // The card opens in its sign-in form; switching comes second, as in the sign_up state. The
        // list of names below follows the same flag, because the sign-up form asks for an e-mail
        // and a birth date where sign-in offers the forgot and guest buttons.
        if (signup) landing->set_signup(true);
        c.settle(12);
        landing->lay_out();
        QCoreApplication::sendPostedEvents();
        name_parts(landing);
        QCOMPARE(landing->card()->phone(), phone);
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("login_fits_%1").arg(QString::fromLatin1(QTest::currentDataTag()))));
        QCOMPARE(picture.size(), size);
        const QStringList named = CARD + (signup ? QStringList{"Password", "Email", "BirthPicks"}
                                                 : QStringList{"Password", "ForgotButton", "GuestButton"});
        QStringList faults = check_screen(&c.window, named, picture);
        LoginCard* card = landing->card();
        // The card's own rectangle, 16 px smaller on each side. A card 400 px wide leaves x from
        // 16 to 383 for its controls. Because this is in the card's coordinates, the controls are
        // mapped into the card before they are compared.
        const QRect brackets = card->rect().adjusted(16, 16, -16, -16);
        // geometry() is given in the parent's coordinates, and the value is compared below with
        // points mapped to the landing. The comparison holds while the capsule stands directly in
        // the landing; moved into another container it would need mapping as well.
        const int bar_top = landing->capsule()->geometry().top();
        for (const QString& name : named) {
            auto* w = card->findChild<QWidget*>(name);
            // LoginCard is in the list of names but is not its own child, so the lookup gives null
            // for it and it is passed over. A name that truly has no widget has already been
            // reported by check_screen() above.
            if (!w || w == card) continue;
            const QRect at(w->mapTo(card, QPoint(0, 0)), w->size());
            if (!brackets.contains(at)) faults << name + " runs past the card's corner brackets";
            // bottomLeft() is the last pixel row of the control, not the one after it. A control
            // from 400 with a height of 40 ends on row 439: with the bar at 440 it passes, with
            // the bar at 439 it is reported.
            if (card->mapTo(landing, at.bottomLeft()).y() >= bar_top) faults << name + " runs under the bottom bar";
        }
        const QRectF title = landing->scene()->title_rect();
        const QRectF card_at = QRectF(card->geometry());
        // The card may stand clear of the wordmark or cover it whole; an edge running through it
        // is the fault. Once the wordmark has faded to an opacity of 0 there is nothing to cut, so
        // its place does not matter then.
        if (card_at.intersects(title) && !card_at.contains(title) && landing->scene()->title_opacity() > 0.0)
            faults << "the card's edge cuts the wordmark";
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- stock controls

    // Stock controls wear the kit's look: the text field's edge is the theme's (and its hover
    // light paints), a scroll bar is a dark groove with a line-coloured handle, and an open
    // combo list is the theme's popup fill with its hover row, dropping at most ten rows.
    void stock_controls()
    {
        // Compares by the sum of the three channel differences. A colour that is off by 8 in each
        // channel gives 24 and just passes the default; the callers pass 40 for the scroll handle
        // and 12 where they ask if a colour has moved at all.
        auto near = [](QColor got, QColor want, int tolerance = 24) {
            return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                       std::abs(got.blue() - want.blue()) <=
                   tolerance;
        };
        auto name = [](QColor c) { return c.name(); };
        QWidget host;
        host.resize(320, 320);
        // The theme is put on the host, and the field, the scroll area and the combo box are
        // created as its children with no styling of their own. What the slot measures is
        // therefore what a stock control gets inside a themed window.
        Kit::theme()->use(&host);
        host.setAutoFillBackground(true);
        auto* edit = new QLineEdit(&host);
        edit->setGeometry(20, 20, 200, 36);
        auto* scroll = new QScrollArea(&host);
        scroll->setGeometry(20, 70, 200, 120);
        // The bar is forced to show and the content is 900 px tall behind 120, so the handle is
        // short and rests at the top. That leaves bare groove at the bottom end, where the groove
        // colour is read.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* tall = new QWidget;
        tall->resize(180, 900);
        scroll->setWidget(tall);
        auto* combo = new QComboBox(&host);
        combo->setGeometry(20, 200, 160, 36);
        // Counts from 2026 down to 1927, which makes 100 entries, far more than the list may show
        // at once. Index 3 is 2023, and it is the row whose highlight is read in the open list.
        for (int year = 2026; year > 1926; --year) combo->addItem(QString::number(year));
        combo->setCurrentIndex(3);
        host.show();
        // The field, the popup and the focus need a window that is really on show, so this slot
        // waits for it, where checks() makes do with a view kept off the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The field without focus: its own edge, not the focus ring.
        scroll->setFocus();
        QStringList faults;

        QImage picture = host.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("stock_controls")));
        // Read on the field's leftmost column at half height, away from the corners. The fill is
        // read 6 px further in, past the edge, and the field holds no text that could be hit
        // there.
        const QColor edge = picture.pixelColor(edit->x(), edit->y() + edit->height() / 2);
        if (!near(edge, Pal::NEW_LINE_2)) faults << "field edge " + name(edge) + ", not the theme's " + name(Pal::NEW_LINE_2);
        const QColor well = picture.pixelColor(edit->x() + 6, edit->y() + edit->height() / 2);
        if (!near(well, Pal::NEW_WELL)) faults << "field fill " + name(well);
        QScrollBar* bar = scroll->verticalScrollBar();
        const QPoint bar_at = bar->mapTo(&host, QPoint(0, 0));
        // The view has not been scrolled, so the handle begins at the top and 8 px down lies on
        // it. The wider tolerance of 40 allows for shading on the handle.
        const QColor handle = picture.pixelColor(bar_at + QPoint(bar->width() / 2, 8));
        if (!near(handle, Pal::NEW_LINE, 40)) faults << "scroll handle " + name(handle);
        const QColor groove = picture.pixelColor(bar_at + QPoint(bar->width() / 2, bar->height() - 4));
        if (groove.lightness() > 40) faults << "scroll groove " + name(groove);

        // The hover light.
        Kit::field_lit(edit, true);
        picture = host.grab().toImage();
        const QColor lit = picture.pixelColor(edit->x(), edit->y() + edit->height() / 2);
        // The test is turned round here: being near the old edge is the fault. A change of 12 or
        // less, summed over the channels, counts as no light at all.
        if (near(lit, edge, 12)) faults << "the hover light does not paint";

        combo->showPopup();
        // The open list is a top-level window of its own, so a grab of the host would not contain
        // it. It is waited for and pictured separately.
        QWidget* popup = combo->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        const QImage list = popup->grab().toImage();
        QVERIFY(save(list, QStringLiteral("stock_combo_list")));
        const QColor fill = list.pixelColor(list.width() / 2, list.height() - 4);
        if (!near(fill, Pal::NEW_800)) faults << "combo list fill " + name(fill);
        const QRect current = combo->view()->visualRect(combo->view()->currentIndex());
        // visualRect() is in the coordinates of the list's viewport, while the picture is of the
        // popup, so the corner is mapped across first. The colour is taken 3 px in from the row's
        // left and at half its height.
        const QPoint row_at = combo->view()->viewport()->mapTo(popup, current.topLeft());
        const QColor row = list.pixelColor(row_at + QPoint(3, current.height() / 2));
        if (!near(row, Pal::NEW_700)) faults << "combo list row " + name(row);
        // Ten rows plus one row and 12 px of slack for the frame. With rows of 24 px the limit is
        // 11 * 24 + 12 = 276, while ten rows take 240 and the 100 entries would take 2400.
        if (popup->height() > 11 * current.height() + 12) faults << QStringLiteral("the combo list runs %1 px").arg(popup->height());
        // Closed before the faults are verified, because a failing QVERIFY2 returns at once and
        // would leave the popup open.
        combo->hidePopup();
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the gallery

    void gallery_data()
    {
        // The rows come from the gallery's own list, and contrasts_differ_data() reads the same
        // one, so a new page is tested in both places as soon as the gallery knows it.
        QTest::addColumn<QString>("page");
        for (const QString& page : KitGallery::pages()) QTest::newRow(qPrintable(page)) << page;
    }
    void gallery()
    {
        QFETCH(QString, page);
        KitGallery gallery;
        QWidget* view = gallery.open(page);
        QVERIFY(view);
        const QImage picture = gallery.picture();
        // The name starts with kit_ and the page, which is what contrasts_differ_data() expects.
        // The second process saves the same page under the same name with the other contrast.
        QVERIFY(save(picture, "kit_" + page));
        // Catches a page that came out empty or collapsed before the other checks run; a tiny
        // picture could still pass as not flat.
        QVERIFY(picture.width() > 60 && picture.height() > 30);
        const QStringList faults = check_screen(view, gallery.named(), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // Follows one opening and one closing of a panel as a row of pictures. The comparisons are
    // exact, pixel by pixel, so the frames must not contain anything else that moves.
    void gallery_motion()
    {
        KitGallery gallery;
        const QList<QImage> frames = gallery.motion();
        QCOMPARE(frames.size(), KitGallery::MOTION_FRAMES);
        for (int i = 0; i < frames.size(); ++i) {
            // Numbered from 1 with two digits, as kit_motion_01, so that the files sort in the
            // order of the motion.
            QVERIFY(save(frames[i], QStringLiteral("kit_motion_%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
            QVERIFY2(check_not_flat(frames[i]).isEmpty(), qPrintable(QString::number(i + 1)));
        }
        // The first half of the frames is the opening, numbers 0 to half - 1, and the rest is the
        // closing. The checks below lean on this split, so MOTION_FRAMES has to be even and shared
        // equally between the two.
        const int half = KitGallery::MOTION_FRAMES / 2;
        // Each frame of the opening and of the closing moves on from the one before.
        for (int i = 1; i < frames.size(); ++i) {
            // Frame half is the first of the closing and follows the panel at rest. It may look
            // the same as the last frame of the opening, so that one pair is not compared.
            if (i == half) continue;
            QVERIFY2(frames[i] != frames[i - 1], qPrintable(QString::number(i + 1)));
        }
        // The panel shows at rest between the two, and the closing leaves the view as it was
        // before the opening.
        QVERIFY(frames[0] != frames[half - 1]);
        // The closing must end on exactly the picture the opening began with. A panel that left a
        // shadow or a shifted part behind would differ here, though it passes every comparison of
        // neighbours.
        QCOMPARE(frames[frames.size() - 1], frames[0]);
    }

    // ---------------------------------------------------------------- high contrast

    void high_contrast()
    {
        // Keeps a run started by hand with --contrast=high from starting yet another process. The
        // process started below is not asked for this slot.
        if (Pal::high_contrast()) QSKIP("this run is the high-contrast one");
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same program again with the other contrast. The names are test functions for
        // Qt Test, and login and gallery have to stay among them, since contrasts_differ() reads
        // their high-contrast pictures. Errors go straight to this run's error output, while the
        // normal output is kept and shown on failure.
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--contrast=high"), QStringLiteral("-silent"), QStringLiteral("login"),
                   QStringLiteral("gallery"), QStringLiteral("gallery_motion"), QStringLiteral("login_fits"),
                   QStringLiteral("stock_controls")});
        // Waits up to 240000 ms, which is four minutes, for the whole second run. On a timeout the
        // check fails and the QProcess object ends the process as it is destroyed.
        QVERIFY(run.waitForFinished(240000));
        const QByteArray said = run.readAllStandardOutput();
        // Qt Test exits with the number of failed tests, so 0 means that the second run passed. A
        // crash is seen through exitStatus(), as the exit code says nothing reliable then.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
    }

    void contrasts_differ_data()
    {
        // Builds the same picture names as gallery() and login() do. gallery_motion, login_fits
        // and stock_controls run in both contrasts as well, but their pictures are not compared
        // here.
        QTest::addColumn<QString>("name");
        for (const QString& page : KitGallery::pages()) QTest::newRow(qPrintable(page)) << "kit_" + page;
        for (const QString& state : login_cases().keys())
            for (const char* view : {"desktop", "phone"})
                QTest::newRow(qPrintable(state + "_" + view)) << QStringLiteral("login_%1_%2").arg(state, view);
    }
    void contrasts_differ()
    {
        if (Pal::high_contrast()) QSKIP("this run is the high-contrast one");
        QFETCH(QString, name);
        // Both files must already lie on disk, from this run's slots and from the second process.
        // Run by itself, this slot compares whatever an earlier run has left there.
        const QImage standard(picture_path(name, "standard"));
        const QImage high(picture_path(name, "high"));
        // A file that cannot be read gives a null image, and a null image differs from a loaded
        // one. Without this line a picture that was not taken would pass as a difference in
        // contrast.
        QVERIFY(!standard.isNull() && !high.isNull());
        QVERIFY(standard != high);
    }

    // ---------------------------------------------------------------- the map

    // The map of the scripted world after a login, one picture per kind of layer (map_*.png):
    // the faces must fill the view around the camera, the sector glass, the active ship's rim
    // and the station must show in their colours.
    void map_data()
    {
        // The layer column decides what the world script changes; the row's name becomes the end
        // of the file name, map_<row>.png.
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layer");
        QTest::newRow("tier_desktop") << false << QSize(1920, 1080) << "";
        QTest::newRow("tier_phone") << true << PHONE << "";
        QTest::newRow("rift") << false << QSize(1920, 1080) << "rift-3";
        QTest::newRow("belt") << false << QSize(1920, 1080) << "belt-surface-1";
        QTest::newRow("tutorial") << true << PHONE << "tutorial";
    }
    void map()
    {
        if (Pal::high_contrast()) QSKIP("the map pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        QFETCH(QString, layer);
        Kit::_reset_phone();
        // Runs for each row: the marks go into the snapshot whichever layer is shown, and the move
        // to another layer is made further down. parse() is dereferenced on the spot, so the JSON
        // written here has to be well formed.
        auto script = [layer](Dict& world) {
            Dict snap = world.get_dict(QStringLiteral("snap"));
            // Marks of every kind on the map: a contact crowd, an incursion, a wreck, a warrant.
            snap.insert(QStringLiteral("incursions"), *engine::json::parse(R"([{"faction":"raiders","cells":[[16,12],[17,12]]}])"));
            snap.insert(QStringLiteral("wrecks"), *engine::json::parse(R"([{"cell":[11,11],"layer":"surface"}])"));
            snap.insert(QStringLiteral("warrant_marks"), *engine::json::parse(R"([{"id":"w1","cell":[9,7],"faction":"raiders"}])"));
            // Two structures share the cell 15,10, a hostile one with a label and one of the
            // player's own, so the map has to draw more than one in the same place.
            snap.insert(QStringLiteral("structures"), *engine::json::parse(
                R"({"here":[{"cell":[15,10],"type":"bastion","relation":"hostile","label":"<b>Keep</b>"},{"cell":[15,10],"type":"post","mine":true}]})"));
            // For a row with a layer, both the snapshot and its ships are set to it. Changing the
            // snapshot alone would leave the active ship on another layer, and its rim is looked
            // for in the picture below.
            if (!layer.isEmpty()) {
                snap.insert(QStringLiteral("layer"), Var(layer));
                Array ships = snap.get_array(QStringLiteral("ships"));
                // The loop works on references, so dict_ref() changes the ships inside the list;
                // the list then goes back into the snapshot. Entries that are not dictionaries are
                // left as they are.
                for (Var& s : ships)
                    if (s.is_dict()) s.dict_ref().insert(QStringLiteral("layer"), Var(layer));
                snap.insert(QStringLiteral("ships"), Var(ships));
                if (layer.startsWith(QLatin1String("belt-")))
                    snap.insert(QStringLiteral("wormholes"), *engine::json::parse(R"([{"cell":[4,20],"belt":"surface"}])"));
            }
            world.insert(QStringLiteral("snap"), Var(snap));
        };
        Client c(phone, script, true, size, true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(30);
        QCoreApplication::sendPostedEvents();
        // Converted to a format without alpha, so that the colours compared below are plain red,
        // green and blue.
        const QImage picture = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QStringLiteral("map_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(out_dir(), name)));
        qInfo("screen %s/%s.png", qPrintable(out_dir()), qPrintable(name));
        QCOMPARE(picture.size(), size);
        QVERIFY2(check_not_flat(picture).isEmpty(), qPrintable(joined(check_not_flat(picture))));

        // World to the picture: the window shows the root node at its origin.
        const QPoint origin = root->mapTo(&c.window, QPoint(0, 0));
        const double zoom = root->camera->zoom.x();
        // The camera's position falls on the middle of the root node. With a zoom of 2, a point 10
        // to the right of the camera lands at 960 + 20 = 980 on a root 1920 wide, to which the
        // root's place in the window is added. Change this together with the like formula in
        // fights().
        auto screen = [&](QPointF world) {
            return ((world - root->camera->position) * zoom + QPointF(root->width(), root->height()) / 2.0 + QPointF(origin)).toPoint();
        };
        // Drawn bounds: sector glass (a teal tint) reaches across most of the view.
        int left = size.width(), right = 0, top = size.height(), bottom = 0;
        // Looks at every third pixel in both directions. The bounds start turned inside out, left
        // at the full width and right at 0, so the first hit sets them; with no hit the span is
        // negative and the check below fails.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3) {
                const QColor px = picture.pixelColor(x, y);
                // A teal tint shows as green and blue both standing more than 6 above red. A pixel
                // of 20,30,32 counts, while the grey 30,30,30 does not, so plain background leaves
                // the bounds alone.
                if (px.green() > px.red() + 6 && px.blue() > px.red() + 6) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        // The tint must span more than half the picture both ways: over 960 by 540 px at
        // 1920x1080. Just the outermost hits are measured, so gaps between them do not matter.
        QVERIFY2(right - left > size.width() / 2 && bottom - top > size.height() / 2,
                 qPrintable(QStringLiteral("faces span %1..%2 x %3..%4").arg(left).arg(right).arg(top).arg(bottom)));
        // The active ship's cell has the sea-coloured rim.
        const QPoint ship_at = screen(root->hex->center({12, 9}));
        // Searches a square of 81 by 81 px around the centre of cell 12,9, where the world's
        // active ship must stand, and stops at the first pixel whose channels differ from the
        // wanted colour by less than 90 in sum. Points outside the picture are passed over, which
        // matters for a ship close to the edge.
        bool sea = false;
        const QColor want = Pal::SEA;
        for (int dy = -40; dy <= 40 && !sea; ++dy)
            for (int dx = -40; dx <= 40 && !sea; ++dx) {
                const QPoint p = ship_at + QPoint(dx, dy);
                if (!picture.rect().contains(p)) continue;
                const QColor px = picture.pixelColor(p);
                sea = std::abs(px.red() - want.red()) + std::abs(px.green() - want.green()) + std::abs(px.blue() - want.blue()) < 90;
            }
        QVERIFY2(sea, "no sea-coloured rim at the active ship's cell");
        // The station at the haven cell differs from the plain face beside it.
        if (layer.isEmpty()) {
            // The station's pixel is compared with one 22 world units lower, a distance that grows
            // with the zoom on screen. On a small view either point may lie outside the picture,
            // and the comparison is then left out.
            const QPoint haven = screen(root->hex->center({14, 14}));
            const QPoint plain = screen(root->hex->center({14, 14}) + QPointF(0, 22));
            if (picture.rect().contains(haven) && picture.rect().contains(plain))
                QVERIFY(picture.pixel(haven) != picture.pixel(plain));
        }
    }

    // ---------------------------------------------------------------- the dock bar

    // The dock bar after a login to the scripted world: in space, docked with a screen over the
    // station, in combat with its tray opened (the split) and in space with the tray opened.
    void dock_bar_data()
    {
        // Four states by two views; the state decides in dock_bar() which buttons are asked for
        // and whether the test docks, starts combat or opens the tray.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        for (const char* state : {"space", "docked", "combat_split", "tray_open"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(state, phone ? "phone" : "desktop")))
                    << QString::fromLatin1(state) << phone;
    }
    void dock_bar()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, state);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        // Held in a bool of its own so that the script can capture it by value; the script changes
        // the world for the docked rows and returns at once for the others.
        const bool docked = state == QLatin1String("docked");
        Client c(phone, [docked](Dict& world) {
            if (!docked) return;
            // Cargo aboard, so that Deposit hold stands at rest once docked.
            Dict snap = world.get_dict("snap");
            snap.insert("hold", Dict{{"ore_ferrite", 24}, {"scrap_alloy", 14}});
            world.insert("snap", snap);
        }, true, QSize(), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud);
        c.settle(30);
        DockBar* bar = hud->dock_bar();
        QVERIFY(bar && bar->built());
        QStringList named{"CapsuleDock", "PowersRow"};
        if (docked) {
            // The picked ship sits on Haven's cell: Dock goes to the peer, whose answer docks.
            QVERIFY(bar->button("dock")->isEnabled());
            // A real click goes through the button's own handling, and the docked flag comes back
            // in the snapshot after the peer has answered. The pump waits for that flag and not
            // for the click.
            QTest::mouseClick(bar->button("dock"), Qt::LeftButton);
            QVERIFY(c.pump([&] { return root->snap.get_bool("docked"); }));
            // Exactly one request must have reached the peer. A button wired up twice would still
            // dock the ship and would be noticed here alone.
            QCOMPARE(c.peer.requests(QStringLiteral("dock")).size(), 1);
            c.settle(30);
            QVERIFY(!hud->dock().hangar->isHidden());
            // With a screen over the station the docked buttons stand where the hangar was.
            bar->tray()->show();
            // Tray and row are shown by hand in place of opening a screen over the station. The
            // three service buttons asked for next stand in that row.
            bar->row()->show();
            named << "Service_undock" << "Service_deposit" << "Service_market";
        } else {
            named << "Power_reinforce" << "Power_harden";
        }
        if (state == QLatin1String("combat_split")) {
            // The signal is sent by hand, with no fight in the world. Combat comes first and the
            // pin second, since the split state checked next is the tray opened during combat.
            Q_EMIT root->combat_changed(true);
            bar->toggle_pinned();
            QVERIFY(bar->split());
        }
        if (state == QLatin1String("tray_open")) {
            // Opening the tray outside combat must bring up more than the resting buttons, so burn
            // and jam are asked for on top of reinforce and harden.
            bar->toggle_pinned();
            named << "Power_burn" << "Power_jam";
        }
        c.settle(10);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("dock_bar_%1_%2").arg(state, phone ? "phone" : "desktop")));
        QStringList faults = check_screen(&c.window, named, picture);
        // Every shown button lies inside the tray, and on a phone is a whole tap target.
        const QRect tray = bar->tray()->geometry();
        // Goes through the buttons that exist and not a list of names, so a newly added one is
        // covered too. The place is mapped to the tray's parent because the tray's geometry() is
        // in that parent's coordinates.
        for (PowerButton* b : bar->row()->findChildren<PowerButton*>()) {
            if (b->isHidden()) continue;
            const QRect at(b->mapTo(bar->tray()->parentWidget(), QPoint(0, 0)), b->size());
            if (!tray.contains(at)) faults << b->objectName() + " lies outside the tray";
            // A phone button must measure at least 44 px both ways. The sentence also gives the
            // minimum size and whether the kit's phone sizes were on, which tells a wrong size
            // rule from a layout that squeezed the button.
            if (phone && (b->width() < 44 || b->height() < 44)) faults << b->objectName() + QStringLiteral(" is under 44 px %1x%2 min %3x%4 sizes %5").arg(b->width()).arg(b->height()).arg(b->minimumWidth()).arg(b->minimumHeight()).arg(Kit::phone_sizes());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The HUD's entrance after a login, frame by frame: the login screen fades as a picture and
    // the HUD's elements slide in by region.
    void hud_entrance()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        Kit::_reset_phone();
        // Logs in by hand below and does not use log_in_world(), because the test has to catch the
        // very first frames after the login screen gives way.
        Client c(false, {}, true, QSize(), true);
        Landing* landing = c.landing();
        QVERIFY(landing);
        QVERIFY(c.pump([&] { return landing->online(); }));
        landing->skip_entrance();
        open_card(c);
        c.landing()->pass_edit->setText(QStringLiteral("secret pw"));
        // Motion is allowed and the headless state overridden after the landing has settled and
        // right before the click, so that the entrance plays although the test runs without a
        // player.
        Kit::set_reduce_motion(false);
        Platform::set_headless_override(false);
        c.landing()->card()->primary_button()->click();
        Root* root = c.scene->root();
        // The result is kept in a variable and not verified here, because the override set above
        // has to be taken back first. A QVERIFY at this place would return early and leave it on
        // for the slots that follow.
        const bool entered = c.pump([&] { return root->logged() && !landing->isVisible(); });
        QList<QImage> frames;
        // Takes eight pictures with a settle of 4 between them. When the login did not go through,
        // the loop does not run and the check after it reports the failure.
        for (int i = 0; entered && i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            frames << c.window.grab().toImage();
            c.settle(4);
        }
        // Clears the override before the first check that can return early.
        Platform::set_headless_override(std::nullopt);
        QVERIFY(entered);
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(save(frames[i], QStringLiteral("hud_entrance_%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
            QVERIFY2(check_not_flat(frames[i]).isEmpty(), qPrintable(QString::number(i + 1)));
        }
        // The first frames move on from each other; by the last no picture stands in for the HUD.
        QVERIFY(frames[0] != frames[1]);
        // Comparing the first three pictures is enough to show that something moves. The later
        // ones may be alike, since the entrance can be over by then.
        QVERIFY(frames[1] != frames[2]);
        // Widgets given to deleteLater() stay in the tree until their deferred delete event is
        // delivered, and a plain sendPostedEvents() outside an event loop does not deliver it.
        // With this call the two searches below find real leftovers and not widgets already on
        // their way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c.window.findChildren<QWidget*>(QStringLiteral("LoginGhost")).isEmpty());
        QVERIFY(c.window.findChildren<QWidget*>(QStringLiteral("VisualFade")).isEmpty());
    }

    // ---------------------------------------------------------------- the HUD's capsule, Titan and online list

    // The HUD over the scripted world with the status capsule open in full (the alert notice,
    // the banner row, the combat alert row and the news ticker), with the Titan fight panel,
    // and with the online popover open; on a desktop and on a phone.
    void hud_capsule_data()
    {
        // The names differ by what is open and not by view, so each list is written once and used
        // for a desktop and a phone row. The row's name ends up in the picture's file name.
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        const QStringList full{"StatusCapsule", "NoticeRow", "BannerRow", "EventBanner", "NewsTicker", "Full", "AlertRow",
                               "OnlineButton", "JournalButton"};
        const QStringList titan{"TitanPanel", "TitanTitle", "RingMeter", "HullMeter"};
        const QStringList online{"OnlinePopover", "Caption", "OnlineRow", "OnlineButton"};
        QTest::newRow("capsule_full_desktop") << "full" << false << full;
        QTest::newRow("capsule_full_phone") << "full" << true << full;
        QTest::newRow("titan_desktop") << "titan" << false << titan;
        QTest::newRow("titan_phone") << "titan" << true << titan;
        QTest::newRow("online_desktop") << "online" << false << online;
        QTest::newRow("online_phone") << "online" << true << online;
    }
    void hud_capsule()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, view);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud && hud->caps().cap);
        QVERIFY(c.pump([&] { return root->latency_ms() >= 0; }, 900));
        // The pointer rests over the capsule for the open card, away from it otherwise.
        const bool over = view != QLatin1String("titan");
        // Replaces the question of where the pointer is. The centre is worked out anew on each
        // call, so the pointer stays over the capsule while it grows; the other answer, -100,-100,
        // lies outside the window. Real pointer movement on the testing machine thus has no
        // effect.
        hud->shell().pointer_at = [hud, over]() -> std::optional<QPointF> {
            if (!over) return QPointF(-100, -100);
            return QRectF(hud->caps().cap->geometry()).center();
        };
        // No button counts as held, so that the resting pointer is taken as hovering and not as a
        // press.
        hud->top().pointer_down = [] { return false; };
        if (view == QLatin1String("full")) {
            // The alert is written straight into its label and shown, since no message from the
            // peer brings one in this slot. Combat is likewise announced by the signal alone.
            hud->sheets().alert_text->setText(QStringLiteral("Hold moved to stash: 3 items"));
            hud->sheets().alert_banner->show();
            Q_EMIT root->combat_changed(true);
        }
        c.settle(40);
        if (view == QLatin1String("online")) {
            // The button is used after the settle above, once the hovered capsule has opened, and
            // must be visible before it is clicked.
            QVERIFY(hud->caps().online_button->isVisible());
            hud->caps().online_button->click();
            c.settle(10);
            QVERIFY(hud->caps().online_popup->isVisible());
            const QRect spot = hud->caps().online_popup->geometry();
            // The popover must be at least 150 px wide and keep 8 px from the window's edges: in
            // the 1600x900 window its x lies between 8 and 1591. Its geometry is compared without
            // mapping, so its parent has to start at the window's corner.
            QVERIFY(spot.width() >= 150);
            QVERIFY(QRect(QPoint(0, 0), c.window.size()).adjusted(8, 8, -8, -8).contains(spot));
        }
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(out_dir(), name)));
        qInfo("screen %s/%s.png", qPrintable(out_dir()), qPrintable(name));
        const QStringList faults = check_screen(&c.window, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the workspace

    // The workspace after a login to the scripted world: the rail, the search popup with results,
    // and two screens paired with the divider between them and a third parked in the tray.
    void workspace_data()
    {
        // The phone's pair row asks for neither the market nor the divider, because workspace()
        // pins a second screen beside fitting on the desktop alone.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("rail_desktop") << "rail" << false
                                      << QStringList{"WorkspaceRail", "Search", "Fitting", "Fleets", "Market",
                                                     "Industry", "Help", "Settings", "PlaceholderIndustry"};
        QTest::newRow("search_desktop") << "search" << false << QStringList{"WorkspaceSearch", "Results", "Close"};
        QTest::newRow("search_phone") << "search" << true << QStringList{"WorkspaceSearch", "Results", "Close"};
        QTest::newRow("pair_desktop") << "pair" << false
                                      << QStringList{"FittingPanel", "PlaceholderMarket", "WorkspaceDivider",
                                                     "WorkspaceBar", "WorkspaceTray", "ParkedSummary"};
        QTest::newRow("pair_phone") << "pair" << true
                                    << QStringList{"FittingPanel", "WorkspaceBar", "WorkspaceTray",
                                                   "ParkedSummary"};
    }
    void workspace()
    {
        if (Pal::high_contrast()) QSKIP("the workspace pictures are taken in the standard contrast");
        QFETCH(QString, state);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud);
        auto* ws = hud->workspace();
        QVERIFY(ws);
        c.settle(30);
        if (state == QLatin1String("rail")) {
            // Opened with a tab in its arguments, as a link from another screen would do; open()
            // reports whether the screen could be shown.
            QVERIFY(ws->screens.open(QStringLiteral("industry"), Dict{{"tab", "blueprints"}}));
        } else if (state == QLatin1String("search")) {
            ws->_open_workspace_search();
            // The text is set without key presses; the popup must react to the change and list
            // results, which the settle further down gives it time for.
            ws->search_popup()->field()->setText(QStringLiteral("ma"));
        } else {
            // Journal is parked in the tray; fitting stands with market beside it (alone on a phone).
            QVERIFY(ws->screens.open(QStringLiteral("journal")));
            // Lets the journal come up before it is parked, so that a screen which has really been
            // shown goes into the tray.
            c.settle(2);
            QVERIFY(ws->_park_workspace(QStringLiteral("journal")));
            QVERIFY(ws->screens.open(QStringLiteral("fitting")));
            if (!phone) QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
            // A parked screen is out of sight but not closed: it is still retained after fitting
            // has been opened over it, and it is the one entry in the tray's order. The tray's
            // summary in the picture rests on both.
            QVERIFY(ws->screens.retains(QStringLiteral("journal")));
            QCOMPARE(ws->workspace_parked_order, QStringList{QStringLiteral("journal")});
        }
        c.settle(40);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(hud->rects().phone, phone);
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("workspace_%1_%2").arg(state, phone ? "phone" : "desktop")));
        const QStringList faults = check_screen(&c.window, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- fleets

    // The fleet cards in the fleet column, contact and threat cards (police among them), the
    // command bar and the own-ship strip, on the scripted world's HUD after a login.
    void fleets_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"fleet_cards", "contact_cards", "command_bar", "ship_strip"})
            for (bool phone : {false, true}) {
                // Leaves the row out altogether, so no skipped test appears for a part that a
                // phone does not have.
                if (phone && QByteArray(part) == "ship_strip") continue;  // the strip is a desktop part
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
            }
    }
    void fleets()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        // More contact data than the world's three NPCs: a police ship, a pilot and the threat.
        auto script = [](Dict& world) {
            Dict snap = world.get_dict("snap");
            Array npcs = snap.get_array("npcs");
            // The police ship and the pilot differ in what the card must show: the first has a
            // faction of its own and no relation, the second is hostile with a group, a damage
            // type and a snare that is ready.
            npcs << Var(Dict{{"id", 5101}, {"name", "Constabulary Cutter"}, {"faction", "constabulary"}, {"class_id", 1},
                             {"detail", 1}, {"cell", Var(Array{Var(12), Var(10)})}, {"hull", 700}, {"hull_max", 900},
                             {"shield", 200}, {"shield_max", 300}});
            // The name contains U+202E, the right-to-left override, which turns the text after it
            // around when drawn as it stands. It puts a hostile pilot's name through the same path
            // as any other contact name.
            npcs << Var(Dict{{"id", 5102}, {"name", "Vex\u202Eruo"}, {"pilot", true}, {"relation", "hostile"},
                             {"faction", "raiders"}, {"detail", 1}, {"cell", Var(Array{Var(13), Var(9)})}, {"hull", 220},
                             {"hull_max", 600}, {"group", "Ember Wake"}, {"damage", "plasma"}, {"snare_ready", true}});
            snap.insert("npcs", Var(npcs));
            // Tracks the pilot 5102. tracked_id() reads this below, and derive_contact() is given
            // the result, so this entry decides which card is drawn as the threat.
            snap.insert("track", Var(Dict{{"id", 5102}}));
            world.insert("snap", Var(snap));
        };
        Client c(phone, script, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud && hud->fleets);
        c.settle(20);
        QStringList named;
        if (part == "fleet_cards") {
            if (phone) {
                hud->_open_drawer(QStringLiteral("fleet_col"), true);
                c.settle(40);
            }
            // The world has four own ships, and each must have its card before the picture is
            // taken.
            QVERIFY(hud->fleets->cards().size() == 4);
            named << "FleetCard" << "NewWing";
        } else if (part == "contact_cards") {
            // The contact cards of the world's contacts, stacked as the contact columns stack them.
            auto* column = new QWidget(static_cast<QWidget*>(hud->shell().hud_layer));
            // A column made for this test on the HUD's own layer, so that the cards stand in the
            // surroundings they are used in. The HUD deletes it with the layer.
            column->setObjectName("ContactCards");
            // On a phone the place is a set rectangle, 8 px from the corner and 440 px tall. A
            // desktop takes the corner and height of the HUD's contact box, but the width of a
            // card.
            const QRectF box = phone ? QRectF(8, 8, ShipTile::W, 440) : hud->rects()["contact_box"];
            column->setGeometry(QRectF(box.topLeft(), QSizeF(ShipTile::W, box.height())).toRect());
            const Dict& snap = root->snap;
            const Dict active = ShipRows::active_ship(snap);
            const QString tracked = ShipRows::tracked_id(snap, QString());
            int top = 0;
            for (const Var& v : snap.get_array("npcs")) {
                // Each contact goes through the same derivation as in the HUD, with the active
                // ship to measure against and the tracked id to mark. The marked row becomes the
                // large threat card on a desktop; a phone keeps it in the compact form.
                const Dict row = ShipRows::derive_contact(v.to_dict(), active, tracked);
                ShipTile* card = ShipTile::make_contact(column);
                const bool threat = !phone && row.get_bool("marked");
                // The kind of card is settled before set_tile() hands it the data, in the same
                // order as in classic_cards().
                card->set_threat(threat);
                card->set_compact(phone);
                card->set_tile(row, false, false);
                card->move(0, top);
                card->show();
                // The step depends on the kind of card just placed, so the next one starts clear
                // of it whether that was a threat card or an ordinary one.
                top += ShipTile::step_for(threat);
            }
            column->show();
            // Raised above what the HUD has already put on this layer; otherwise the standing
            // contact column could cover the cards.
            column->raise();
            named << "ContactCards" << "ContactCard" << "Attack";
        } else if (part == "command_bar") {
            // Setting command_left is what brings the bar up here, with no order given. The value
            // is ten times the one in workspace_edit_parts(), and the check after the settle
            // confirms that the bar still shows.
            hud->strips().command_left = 30.0;
            c.settle(30);
            QVERIFY(hud->strips().command_bar && hud->strips().command_bar->isVisible());
            named << "CommandBar" << "OrdersRow" << "Order_follow" << "TargetLine";
            // The wing, fire and one-wing controls are asked for on the desktop alone; the phone
            // must show the orders and the target line.
            if (!phone) named << "Wing1" << "Fire_engage" << "OneWing";
        } else {
            // The strip shows while a centre screen covers the map.
            hud->fleets->strip_wanted = [] { return true; };
            // The function set above answers yes in place of an open centre screen. The strip asks
            // it while the client runs, so a short settle comes before the picture.
            c.settle(4);
            named << "ShipStrip" << "Ship1" << "Ship4";
        }
        // shoot() returns the saving and the faults separately. The saving is verified first, so
        // that a folder that cannot be written is not mistaken for a fault on the screen.
        const Shot shot = shoot(c, QStringLiteral("fleets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- the bindings tab

    // The Keys tab as the development flag opens it (a sheet over the login screen), with a
    // conflict waiting under Hold position's row.
    void bindings_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("desktop") << false
                                 << QStringList{"KeysSheet", "BindingsTab", "KeysIntro", "KeyList", "KeyBox",
                                                "WheelSection", "ZoomSpeed", "ResetAll", "KeyNote", "KeyChoices"};
        QTest::newRow("phone") << true << QStringList{"KeysSheet", "BindingsTab", "KeyList", "KeyBox", "KeyNote"};
    }
    void bindings()
    {
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        // The key bindings are shared by the whole program and outlive the client, so they are
        // reset before the case and again at its end. The reset here also covers a case before it
        // that failed and returned early.
        KeyMap::reset_all();
        // Built with no reachable server: the sheet opens over the login screen and needs no
        // login.
        Client c(phone, {}, false);
        Root* root = c.scene->root();
        QVERIFY(root);
        c.settle(4);
        open_bindings_sheet(*root);
        c.settle(40);
        auto* tab = root->findChild<BindingsTab*>();
        QVERIFY(tab);
        // One row for each action the key map knows. An action added there without a row in the
        // tab fails here.
        QCOMPARE(tab->row_count(), KeyMap::ACTION_COUNT);
        // The tab's clock is set by hand: the capture begins at 0 and the key arrives at 1000 ms.
        // However slow the machine is, the key therefore falls at the same point of the capture.
        tab->now_ms = 0;
        tab->begin_capture(QStringLiteral("stand"));
        tab->now_ms = 1000;
        // R belongs to another action in the default bindings, so the capture for stand must
        // answer with a conflict and keep it open for the player to settle. The reset at the start
        // is what makes R's owner certain.
        const QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
        QCOMPARE(tab->feed(&r), QStringLiteral("conflict"));
        c.settle(4);
        QCoreApplication::sendPostedEvents();
        // Comes after the posted events, when the note has been laid out and has its place in the
        // list. Scrolled to earlier, the list would aim at where the note was not yet standing.
        tab->key_list()->ensureWidgetVisible(tab->note_box());
        const Shot shot = shoot(c, QStringLiteral("bindings_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        // Settles the waiting conflict without changing a key, and then the bindings go back to
        // their defaults for the cases that follow.
        tab->resolve(QStringLiteral("cancel"));
        KeyMap::reset_all();
    }

    // ---------------------------------------------------------------- the touch strip

    // The strip over the map's colour, as a desktop and a phone seat it.
    void touch_strip()
    {
        // The strip's buttons depend on the key map, which is shared by the program, so it starts
        // from the defaults here too.
        KeyMap::reset_all();
        QWidget view;
        view.setAttribute(Qt::WA_DontShowOnScreen, true);
        Kit::theme()->use(&view);
        view.resize(360, 260);
        // Both forms stand in one view: the desktop strip as it is built, and the phone strip
        // after fit_strip(true). The second starts at x = 120, to the right of the first.
        auto* desk = new TouchStrip({}, &view);
        desk->setObjectName(QStringLiteral("DesktopStrip"));
        desk->move(12, 12);
        auto* phone = new TouchStrip({}, &view);
        phone->setObjectName(QStringLiteral("PhoneStrip"));
        phone->fit_strip(true);
        phone->move(120, 12);
        // One button is switched on, so that the picture holds the checked look beside the resting
        // one.
        phone->button(QStringLiteral("queue"))->setChecked(true);
        view.show();
        QCoreApplication::sendPostedEvents();
        // Each strip must have exactly the size that strip_size() promises for its form, since
        // code that places a strip reads that size before the strip exists.
        QCOMPARE(desk->size(), TouchStrip::strip_size(false));
        QCOMPARE(phone->size(), TouchStrip::strip_size(true));
        // The view is painted over the map's own dark colour, so the see-through parts of the
        // strip look as they do in the game.
        const QImage picture = screen_picture(&view, Pal::NEW_VOID);
        QVERIFY(save(picture, QStringLiteral("touch_strip")));
        const QStringList faults = check_screen(&view, {"DesktopStrip", "PhoneStrip", "Strip_regroup", "Strip_queue"},
                                                picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- the HUD following the world

    // The HUD after the scripted world's replies to the named ops arrived: a long contact
    // column, a tracked threat grown into the threat card, a duel offer with a fireteam invite,
    // and the station card with the structures in the active ship's cell.
    void hud_follow_data()
    {
        // The ops are sent in the order written. The threat card needs the crowd first, as the
        // track op picks a contact out of it.
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("contact_column") << QStringList{"crowd"}
                                        << QStringList{"ContactList", "ThreatHead", "PoliceColumn", "FriendlyColumn",
                                                       "ContactCard"};
        QTest::newRow("threat_card") << QStringList{"crowd", "track"} << QStringList{"ContactList", "ThreatHead", "ContactCard"};
        QTest::newRow("duel_offer") << QStringList{"duel_offer"} << QStringList{"DuelStrip", "TeamStrip", "TeamLabel"};
        QTest::newRow("station_card") << QStringList{"at_station"} << QStringList{"FleetList", "StationCard"};
    }
    void hud_follow()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QStringList, ops);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        const QSize size(1920, 1080);
        Client c(false, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud);
        for (const QString& op : ops) {
            // The count is read before the op is sent, so a refresh caused by the reply is noticed
            // however soon it arrives. With several ops in a row, each is awaited before the next
            // goes out.
            const int before = hud->refreshes;
            QVERIFY(root->_send(Dict{{"op", op}}));
            QVERIFY2(c.pump([&] { return hud->refreshes > before; }), qPrintable(op));
        }
        c.settle(30);
        hud->_sync_top_bar(true);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        const QString name = QStringLiteral("hud_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(out_dir(), name)));
        qInfo("screen %s/%s.png", qPrintable(out_dir()), qPrintable(name));
        const QStringList faults = check_screen(&c.window, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
    // ---------------------------------------------------------------- fights on the map

    // A small and a large fight in the cell of the own ships (fights_*.png), zoomed in (the
    // formation with its beams and class stacks) and zoomed out (region marks, the lit fight
    // cell and its strength bar), after a second snapshot has cut shields and hulls.
    void fights_data()
    {
        // Two sizes of fight by two zooms. The checks in fights() divide at a zoom of 2.0, so 3
        // falls on the side of single ships and stacks and 1 on the side of region marks.
        QTest::addColumn<int>("contacts");
        QTest::addColumn<double>("zoom");
        QTest::newRow("small_zoom3") << 8 << 3.0;
        QTest::newRow("small_zoom1") << 8 << 1.0;
        QTest::newRow("large_zoom3") << 300 << 3.0;
        QTest::newRow("large_zoom1") << 300 << 1.0;
    }
    void fights()
    {
        if (Pal::high_contrast()) QSKIP("the fight pictures are taken in the standard contrast");
        QFETCH(int, contacts);
        QFETCH(double, zoom);
        Kit::_reset_phone();
        const QPoint cell(13, 10);
        // Six entries for five relations, as hostile stands twice. The upper bound of marks for
        // the zoomed-in case counts on these five, so a new relation here changes that sum too.
        static const char* RELS[] = {"hostile", "npc", "hostile", "kos", "neutral", "friendly"};
        // Makes the same contacts twice: with cut 0 for the world at login and with cut 1 for the
        // second snapshot. The ids stay equal between the two, so the client can tell what each
        // contact has lost.
        auto contacts_of = [&](int cut) {
            engine::Array blips;
            const QList<QPoint> around = HexGrid::neighbors(cell);
            for (int i = 0; i < contacts; ++i) {
                // Every third contact stands in a neighbouring cell, going round the ring: number
                // 2 in the first neighbour, number 5 in the second. Of 8 contacts 6 stay in the
                // fight's cell, of 300 it is 200.
                const QPoint at = i % 3 == 2 ? around[(i / 3) % around.size()] : cell;
                Dict b;
                b.insert("id", Var(QStringLiteral("f%1").arg(i)));
                b.insert("cell", Var(engine::Array{Var(at.x()), Var(at.y())}));
                b.insert("relation", Var(QString::fromLatin1(RELS[i % 6])));
                b.insert("faction", Var(QStringLiteral("raiders")));
                b.insert("detail", Var(1));
                b.insert("class_id", Var(i % 5));
                // Every fourth contact is hit. With cut 1 its shield goes from 100 to 70 and its
                // hull from 200 to 175; the others keep their values and must show no number. Of 8
                // contacts these are numbers 0 and 4.
                b.insert("shield", Var(100 - cut * (i % 4 == 0 ? 30 : 0)));
                b.insert("hull", Var(200 - cut * (i % 4 == 0 ? 25 : 0)));
                b.insert("shield_max", Var(100));
                b.insert("hull_max", Var(200));
                blips << Var(b);
            }
            return blips;
        };
        // Moves the world's own ships into the fight. It is called with the same untouched list
        // both times, so the loss in the second snapshot is counted from the ships' first values.
        auto ships_of = [&](const engine::Array& ships, int cut) {
            engine::Array out;
            int k = 0;
            for (Var s : ships) {
                if (!s.is_dict()) continue;
                Dict& d = s.dict_ref();
                d.insert("cell", Var(engine::Array{Var(cell.x()), Var(cell.y())}));
                d.insert("class_id", Var(k % 4));
                d.insert("firing", Var(true));
                // Each ship locks another contact, and the remainder keeps the id within those
                // that exist. With 8 contacts the four ships aim at f0, f3, f6 and, from 9 % 8,
                // f1.
                d.insert("lock_target", Var(QStringLiteral("f%1").arg((k * 3) % contacts)));
                d.insert("cycle", Var(1.5));
                // With 1.45 left of a cycle of 1.5, just 0.05 has passed, so the ships have only
                // now fired and their beams are there to be drawn.
                d.insert("cycle_left", Var(1.45));
                // One own ship loses 60 of its shield in the second snapshot, so numbers are due
                // on the player's side as well as on the contacts.
                if (k == 0) d.insert("shield", Var(d.get_float("shield") - 60.0 * cut));
                ++k;
                out << s;
            }
            return out;
        };
        // Filled inside the script and read again for the second snapshot, so it has to be
        // declared outside. It is declared before the client, too, and so outlives a client that
        // still holds the script.
        engine::Array base_ships;
        auto script = [&](Dict& world) {
            // The world's loops are emptied for this slot, so that nothing they would add comes
            // between the two snapshots which the damage numbers are read from.
            world.insert("loops", Var(engine::Array{}));
            Dict snap = world.get_dict("snap");
            base_ships = snap.get_array("ships");
            snap.insert("ships", Var(ships_of(base_ships, 0)));
            snap.insert("blips", Var(contacts_of(0)));
            world.insert("snap", Var(snap));
        };
        Client c(false, script, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(6);
        // Sends the second state of the fight to the client that has already drawn the first. The
        // damage numbers come from the difference between the two, which is why the contacts
        // cannot simply start out damaged.
        c.peer.send_all(Dict{{"type", "snap"}, {"ships", Var(ships_of(base_ships, 1))}, {"blips", Var(contacts_of(1))}});
        // Kept short, as are the waits after it: the beams and numbers belong to the moment after
        // the hit, and a long settle would let them run out before the picture.
        c.settle(3);
        // The camera is set after the login and the second snapshot, both of which may move it.
        root->camera->position = root->hex->center(cell);
        root->camera->zoom = QPointF(zoom, zoom);
        // Easing and gliding are switched off, or the rig would go on towards its former aim and
        // undo the place and zoom just set. The comparison of shown with zoom further down would
        // catch that.
        root->map()->camera_rig.zoom_easing = false;
        root->map()->camera_rig.cam_glide = false;
        c.settle(3);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QStringLiteral("fights_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(out_dir(), name)));
        qInfo("screen %s/%s.png", qPrintable(out_dir()), qPrintable(name));
        QVERIFY2(check_not_flat(picture).isEmpty(), qPrintable(joined(check_not_flat(picture))));

        auto* draw = dynamic_cast<RootMapDraw*>(root->hooks.map_draw.get());
        QVERIFY(draw);
        const FightPaint& f = draw->fights;
        QVERIFY(!f.marks().isEmpty());
        int in_cell = 0;
        // Counts the marks in the fight's own cell, leaving out those of the contacts spread over
        // the neighbours.
        for (const auto& [at, m] : f.marks()) in_cell += at == cell ? 1 : 0;
        if (zoom >= 2.0) {
            // Four own ships in formation, class stacks beside them (at most six per side).
            QCOMPARE(int(f.formation().ships.size()), 4);
            // At least three stacks must show, even in the small fight. The top is the budget of
            // stacks for each of the five relations in use, and it holds for 300 contacts as it
            // does for 8.
            QVERIFY(in_cell >= 3 && in_cell <= 5 * FightStacks::STACK_BUDGET);
        } else {
            QVERIFY(f.formation().ships.isEmpty());
            // Zoomed out, the contacts in the cell are gathered into groups with a smaller job to
            // do, so the bound is a budget for the whole cell and not one for each relation. No
            // single ship is drawn, as the line above holds.
            QVERIFY(in_cell >= 1 && in_cell <= FightStacks::GROUP_BUDGET);
        }
        // The hit contacts and the hit own ship show damage numbers.
        QVERIFY(!f.numbers().isEmpty());
        // In the large fight 75 contacts are hit, numbers 0, 4, 8 and so on, besides one own ship.
        // The budget must hold there as well, so that a big battle does not cover the map in
        // numbers.
        QVERIFY(f.numbers().size() <= FightPaint::NUMBER_BUDGET);
        // Flare-coloured pixels (numbers, the lit fight cell) near the cell on screen.
        const QPoint origin = root->mapTo(&c.window, QPoint(0, 0));
        const double shown = root->camera->zoom.x();
        QCOMPARE(shown, zoom);
        // The camera stands on this cell, so the difference is zero and the point is the middle of
        // the root node. The full formula still holds if the camera is ever set elsewhere.
        const QPoint centre = ((root->hex->center(cell) - root->camera->position) * shown +
                               QPointF(root->width(), root->height()) / 2.0 + QPointF(origin)).toPoint();
        const QColor flare = Pal::FLARE;
        bool seen = false;
        // The search grows with the zoom, as the cell does: 180 px each way at a zoom of 3 and 60
        // px at 1. Every second pixel is enough, because digits and a lit cell are more than one
        // pixel wide.
        const int reach = int(60 * std::max(zoom, 1.0));
        for (int dy = -reach; dy <= reach && !seen; dy += 2)
            for (int dx = -reach; dx <= reach && !seen; dx += 2) {
                const QPoint p = centre + QPoint(dx, dy);
                if (!picture.rect().contains(p)) continue;
                const QColor px = picture.pixelColor(p);
                seen = std::abs(px.red() - flare.red()) + std::abs(px.green() - flare.green()) + std::abs(px.blue() - flare.blue()) < 70;
            }
        QVERIFY2(seen, "no flare colour near the fight cell");
    }


    // ---------------------------------------------------------------- the HUD's screens share

    // After a login on the scripted world: the welcome card of a new pilot, a notice on the
    // banner, the game menu and a ship card's menu (popups are pictured on their own).
    void hud_screens_data()
    {
        // The same part and phone columns as part_rows() would add, for four parts. The first two
        // parts are pictured with the window, the two menus on their own.
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"welcome", "notice", "game_menu", "card_menu"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
    }
    void hud_screens()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        const QSize size = phone ? QSize(800, 480) : QSize(1920, 1080);
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud);
        c.settle(30);
        // Stands in for a message from the server: it changes one key of the client's snapshot,
        // has the HUD refresh from it, and waits. Called twice in a row it plays two arrivals,
        // which the notice needs.
        auto put = [&](const QString& key, const Var& value) {
            Dict snap = root->snap;
            snap.insert(key, value);
            root->snap = snap;
            hud->_refresh();
            c.settle(20);
        };
        const QString name = QStringLiteral("hud_%1_%2").arg(part, phone ? "phone" : "desktop");
        if (part == QLatin1String("welcome") || part == QLatin1String("notice")) {
            QStringList named;
            if (part == QLatin1String("welcome")) {
                // Seven steps of Core and none played is what a new pilot looks like; that is the
                // state the welcome card greets.
                put("qline", Dict{{"cats", Var(Array{Var(Dict{{"id", "core"}, {"done", 0}, {"total", 7}})})}});
                named = {"WelcomeCard", "WelcomeTitle", "WelcomeBody", "WelcomeLater", "WelcomeStart"};
                if (phone) named << "WelcomeScrim";
            } else {
                auto alerts = [](Array rows) { return Var(Dict{{"rows", Var(rows)}, {"seen", 1}}); };
                // Puts in the first alert alone, with seen at 1, so the HUD has a list to compare
                // with. The second call then adds the alert with id 2, which is new to it, and
                // that is the one the notice shows. Both at once would not play an arrival.
                put("alerts", alerts({Var(Dict{{"id", 1}, {"kind", "info"}, {"text", "Welcome back."}})}));
                put("alerts", alerts({Var(Dict{{"id", 1}, {"kind", "info"}, {"text", "Welcome back."}}),
                                      Var(Dict{{"id", 2}, {"kind", "band"}, {"text", "Raiders were seen two sectors out."}})}));
                QVERIFY(hud->alert_visible());
                named = {"Notice"};
            }
            QCoreApplication::sendPostedEvents();
            const QImage picture = c.window.grab().toImage();
            QVERIFY(save(picture, name));
            const QStringList faults = check_screen(&c.window, named, picture);
            QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
            // The welcome card and the notice end here; what follows is for the two popup menus,
            // which need another picture.
            return;
        }
        QMenu* menu = nullptr;
        if (part == QLatin1String("game_menu")) {
            hud->_open_game_menu();
            menu = hud->menus().menu_node;
        } else {
            // Asks for the menu of ship 101, one of the world's own ships and the same one that
            // fleet_sheets() inspects. Each menu is kept by a different part of the HUD, hence the
            // two places it is read from.
            hud->_on_card_menu(QStringLiteral("101"));
            menu = hud->sheets().card_menu;
        }
        QVERIFY(menu);
        // A popup may take a few turns of the event loop to appear, so this keeps trying for a
        // while and does not look just once.
        QTRY_VERIFY(menu->isVisible());
        c.settle(10);
        // Inside the view, and every row readable.
        const QRect in_view(c.window.mapToGlobal(QPoint(0, 0)), c.window.size());
        QVERIFY2(in_view.contains(menu->geometry()), "the popup leaves the view");
        QVERIFY(menu->actions().size() >= 4);
        // A grab of the client's window would not contain the popup, so the menu is grabbed
        // itself. check_screen() below is given no names and looks at the picture and the labels
        // alone.
        const QImage picture = menu->grab().toImage();
        QVERIFY(save(picture, name));
        const QStringList faults = check_screen(menu, {}, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        // A popup left open would keep taking the input of the next case.
        menu->hide();
    }
    // ---------------------------------------------------------------- workspace parts

    // Trackers, the timeline strip, a peeked contact and the layout editor over the scripted
    // world, desktop and phone.
    void workspace_parts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        // The tracker's name is made from the token job:job_plates that workspace_parts() switches
        // on. On a phone the trackers are folded into one pill, so that row asks for the pill
        // instead.
        QTest::newRow("hud_desktop") << "hud" << false << QStringList{"WorkspaceTimeline", "Tracker_job_job_plates"};
        QTest::newRow("hud_phone") << "hud" << true << QStringList{"WorkspaceTimeline", "TrackerPill"};
        QTest::newRow("peek_desktop") << "peek" << false << QStringList{"WorkspacePeekCard", "PeekIdentity"};
        QTest::newRow("peek_phone") << "peek" << true << QStringList{"WorkspacePeekCard", "PeekIdentity"};
        QTest::newRow("edit_desktop") << "edit" << false << QStringList{"WorkspaceEditOverlay", "EditLayoutTools"};
        QTest::newRow("layouts_phone") << "layouts" << true << QStringList{"WorkspaceLayoutsPanel", "PhoneLayoutEditor"};
    }
    void workspace_parts()
    {
        if (Pal::high_contrast()) QSKIP("the workspace pictures are taken in the standard contrast");
        QFETCH(QString, state);
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud);
        auto* ws = hud->workspace();
        QVERIFY(ws);
        // The strip is turned on first and synced after the trackers are in, so that it has
        // something to seat. The setting is switched off again once the picture is taken.
        engine::settings().set(RootWorkspace::TIMELINE, true);
        c.settle(30);
        // Two trackers of different kinds, a job and a market order. The peek rows below use the
        // job's card as their source on a desktop.
        ws->_toggle_workspace_tracker(QStringLiteral("job:job_plates"));
        ws->_toggle_workspace_tracker(QStringLiteral("market:ord_ore"));
        c.settle(10);
        ws->_sync_workspace_timeline();
        c.settle(4);
        QVERIFY(ws->timeline()->isVisible());
        // An empty strip would still be visible and pass its name check, so the test also asks
        // that events have been placed on it.
        QVERIFY(!ws->timeline()->seated().isEmpty());
        if (state == QLatin1String("peek")) {
            // The peek opens from a tracker: on a phone from the one face they share, on a desktop
            // from the job's card. It must be visible, since the card is placed beside its source.
            QWidget* source = ws->trackers()->phone_face();
            if (!phone) source = ws->trackers()->card(QStringLiteral("job:job_plates"));
            QVERIFY(source && source->isVisible());
            // Puts the token and a reader on the source widget. The reader answers with a set
            // contact and not one from the world, so the picture does not change with the fixture;
            // shield and hull are pairs of the present value and the maximum.
            WorkspacePeekCard::offer(source, QStringLiteral("contact:1"), [](QWidget*, const QString& token) {
                return Dict{{"token", token}, {"kind", "contact"}, {"name", "Raider Skiff"}, {"relation", "Hostile"},
                            {"where", "Cinder Verge"}, {"shield", Array{120, 300}}, {"hull", Array{640, 900}}};
            });
            // Token and reader are read back from the source and not passed in directly, so the
            // row also holds that offer() has stored both of them where the card will look.
            QVERIFY(ws->peek_card()->show_for(source, WorkspacePeekCard::offered_token(source),
                                              WorkspacePeekCard::offered_reader(source)));
        } else if (state == QLatin1String("edit")) {
            // Editing may be refused, so the result is checked. The nudge then moves the strip by
            // one step, and the tools are pictured with a change that is not yet applied.
            QVERIFY(ws->_begin_workspace_edit(QStringLiteral("timeline")));
            ws->edit_overlay()->nudge(0, 1);
        } else if (state == QLatin1String("layouts")) {
            ws->_open_workspace_layout_settings();
        }
        c.settle(20);
        const Shot shot =
            shoot(c, QStringLiteral("workspace_parts_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        // Switched off before the faults are verified, as a failing check returns at once.
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- fleets sheet and inspect

    // The stored fleets sheet of the scripted world, the same sheet with the restock review open
    // after docking, and the inspect sheet on an own ship and on a scanned contact.
    void fleet_sheets_data()
    {
        // Four parts by two views. For the sheet parts the phone rows do more than the desktop
        // ones: they also carry the change through the scripted world before the picture.
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"fleets", "review", "inspect_own", "inspect_contact"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
    }
    void fleet_sheets()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, with_scanned_pilot, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Landing* landing = c.landing();
        Q_UNUSED(landing);
        Root* root = c.scene->root();
        auto* hud = dynamic_cast<Hud*>(root->hooks.hud.get());
        QVERIFY(hud && hud->fleets && hud->fleets->screens());
        FleetScreens* screens = hud->fleets->screens();
        c.settle(30);
        QStringList named;
        if (part == "fleets" || part == "review") {
            if (part == "review") {
                // Docking comes before the sheet is opened, since Restock has to be enabled for
                // the click below. The count is read before the send, so the refresh that the
                // reply brings is not missed.
                const int before = hud->refreshes;
                QVERIFY(root->_send(Dict{{"op", "dock"}}));
                QVERIFY(c.pump([&] { return hud->refreshes > before; }));
            }
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            FleetsPanel* panel = screens->panel();
            QVERIFY(panel && panel->isVisible());
            named << "FleetsPanel" << "Fleet_0";
            if (part == "review") {
                auto* restock = panel->findChild<QAbstractButton*>("Restock");
                // A disabled button would swallow the click without a word, and the failure would
                // then look like a box that does not open.
                QVERIFY(restock && restock->isEnabled());
                restock->click();
                c.settle(20);
                QVERIFY(panel->review_box()->is_open());
                named << "Review";
                // Restock through the scripted world; the picture keeps the review open.
                if (phone) {
                    // Carries the restock out on the phone row, while the desktop row keeps the
                    // box open for its picture. The button going away shows that the new state has
                    // arrived, and the status line shows what the peer answered.
                    panel->review_box()->primary_button()->click();
                    QVERIFY(c.pump([&] { return !panel->findChild<QAbstractButton*>("Restock"); }));
                    QVERIFY(c.pump([&] {
                        return panel->status_line()->text() == QStringLiteral("Restocked 1 lost slot of Vanguard.");
                    }));
                    // The box has closed, so the names are replaced and not added to: the picture
                    // is now of the plain sheet after the restock.
                    named = QStringList{"FleetsPanel"};
                    // The result was read above; the toast would cover the picture's foot.
                    panel->status_line()->clear();
                    c.settle(10);
                }
            } else {
                // Rename the reserve fleet through the scripted world.
                if (phone) {
                    // The first press on row 1 opens the name field and the second one, with the
                    // text changed, confirms it. Row 1 is the reserve fleet in the world's list,
                    // and the pump below reads the same index.
                    panel->press_rename(1);
                    auto* field = panel->findChild<QLineEdit*>("RenameField");
                    QVERIFY(field);
                    field->setText(QStringLiteral("Outriders"));
                    panel->press_rename(1);
                    QVERIFY(c.pump([&] {
                        // The type and the length are tested before the second row is read,
                        // because this runs on each turn of the pump and the list may be in any
                        // state until the reply is in.
                        const Var& rows = root->snap.get_dict("fleets").value("rows");
                        return rows.is_array() && rows.array().size() > 1 &&
                               rows.array()[1].get_text("name") == QStringLiteral("Outriders");
                    }));
                    c.settle(10);
                    QVERIFY(c.pump([&] { return panel->status_line()->text() == QStringLiteral("Fleet renamed."); }));
                    panel->status_line()->clear();
                    c.settle(10);
                }
            }
        } else {
            const bool own = part == "inspect_own";
            // Ids are passed as text for both kinds. The contact 5102 is the one that
            // with_scanned_pilot() adds to the world.
            hud->screens().open(QStringLiteral("inspect"), Dict{{"ship", own ? "101" : "5102"}, {"own", own}});
            c.settle(20);
            ShipInspect* sheet = screens->inspect();
            QVERIFY(sheet && sheet->isVisible());
            named << "ShipInspect" << "InspectName" << "InspectStage" << "InspectActions";
        }
        const Shot shot = shoot(c, QStringLiteral("fleet_sheets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- classic card look

    // The world's fleet and contacts drawn in the older look: wing heads (one folded), the
    // active ship, the station and a structure strip, contact cards (police, a leader, an
    // unscanned blip) and a locked threat card.
    void classic_cards_data()
    {
        phone_rows();
    }
    void classic_cards()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, nullptr, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        c.settle(20);
        const Dict& snap = root->snap;
        // The cards take the kit's phone sizes on a phone (the Attack button's place and text).
        Kit::_phone_on = phone;
        // Switches the whole palette to the older look and keeps what was set before. From here to
        // the line that restores it there is no QVERIFY, and none may be added: an early return
        // would leave the older look on for every later slot.
        const bool before = Pal::test_new_look(false);
        // The cards get a panel of their own on the HUD's layer, painted opaque, so that the HUD
        // behind them, which was built in the new look, does not show through.
        auto* view = new QWidget(static_cast<QWidget*>(hud->shell().hud_layer));
        view->setObjectName("ClassicCards");
        view->setAutoFillBackground(true);
        QPalette pal = view->palette();
        pal.setColor(QPalette::Window, Pal::VOID);
        view->setPalette(pal);
        // Two columns of cards with 8 px outside and 12 px between them. The contacts column below
        // starts at 8 + W + 12 by the same sum, so the numbers have to change together.
        view->setGeometry(0, 0, 8 + ShipTile::W + 12 + ShipTile::W + 8, phone ? 470 : 480);
        auto* fleet = new QWidget(view);
        fleet->setObjectName("ClassicFleet");
        fleet->setGeometry(8, 8, ShipTile::W, view->height() - 16);
        auto* column = new QVBoxLayout(fleet);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        // The fold is kept for the class and not for a card, so it is set before the cards are
        // made and taken back after the picture.
        ShipTile::set_wing_folded(2, true);
        const Array ships = ShipRows::derive_ships(snap);
        const Dict active = ShipRows::active_ship(snap);
        for (const Var& v : ships) {
            auto* card = new ShipTile(fleet);
            card->setObjectName("FleetCard");
            QObject::connect(card, &ShipTile::wing_menu_asked, card, [] {});
            Dict row = v.to_dict();
            // One ship is given a low battery, so the picture has a card in that state beside the
            // full ones.
            if (row.get_text("name") == QLatin1String("Marrow")) row.insert("battery", 14.0);
            column->addWidget(card);
            card->set_tile(row, true, row.value("id") == active.value("id"));
        }
        // Called when the ships' cards are all in and before the station and the structure are
        // added, since it is the ships that are arranged by wing and folded.
        ShipTile::arrange(fleet);
        // Neither strip is a ship: the first is marked as a station and takes its name from the
        // world, the second is one of the player's structures with a damaged hull. The loop below
        // names its cards by the same station mark.
        const QList<Dict> strips{
            Dict{{"station", true}, {"name", snap.get_dict("station").get_text("name")}, {"cell", Var(Array{Var(12), Var(9)})}},
            Dict{{"structure", true}, {"id", "st1"}, {"label", "Bastion"}, {"charter", "Ash"}, {"relation", "own"},
                 {"type", "bastion"}, {"hull", 620.0}, {"hull_max", 800.0}, {"cell", Var(Array{Var(12), Var(10)})}}};
        for (const Dict& row : strips) {
            auto* card = new ShipTile(fleet);
            card->setObjectName(row.get_bool("station") ? "StationCard" : "StructureCard");
            column->addWidget(card);
            card->set_tile(row, true, false);
        }
        // Takes up the rest of the height, so the cards stay together at the top and keep their
        // own sizes.
        column->addStretch(1);
        auto* contacts = new QWidget(view);
        contacts->setObjectName("ClassicContacts");
        contacts->setGeometry(8 + ShipTile::W + 12, 8, ShipTile::W, view->height() - 16);
        Array npcs = snap.get_array("npcs");
        npcs << Var(Dict{{"id", 5101}, {"name", "Constabulary Cutter"}, {"faction", "constabulary"}, {"class_id", 1},
                         {"detail", 1}, {"cell", Var(Array{Var(12), Var(10)})}, {"hull", 700}, {"hull_max", 900},
                         {"shield", 200}, {"shield_max", 300}});
        npcs << Var(Dict{{"id", 5103}, {"name", "Ember Warden"}, {"faction", "raiders"}, {"relation", "npc"}, {"lead", true},
                         {"detail", 1}, {"group", "Ember Wake"}, {"cell", Var(Array{Var(14), Var(9)})}, {"hull", 180},
                         {"hull_max", 500}});
        // An unscanned blip has no more than an id and a cell. The card has to draw itself without
        // a name, a hull or a faction.
        npcs << Var(Dict{{"id", 5104}, {"cell", Var(Array{Var(16), Var(12)})}});
        npcs << Var(Dict{{"id", 5102}, {"name", "Vex Harrow"}, {"pilot", true}, {"relation", "hostile"}, {"faction", "raiders"},
                         {"class_id", 2}, {"detail", 2}, {"cell", Var(Array{Var(13), Var(9)})}, {"hull", 420}, {"hull_max", 600},
                         {"shield", 100}, {"shield_max", 240}, {"group", "Ember Wake"}, {"damage", "plasma"}, {"locking", true},
                         {"threat", true}});
        int top = 0;
        for (const Var& v : npcs) {
            Dict row = ShipRows::derive_contact(v.to_dict(), active, QString());
            // The threat is read from the contact's own flag here, where fleets() goes by the
            // tracked id. It is shown in the large form on a phone as well.
            const bool threat = row.get_bool("threat");
            // Set on the derived row, so that the card gets the locking state whatever
            // derive_contact() carries over.
            if (threat) row.insert("locking", true);
            ShipTile* card = ShipTile::make_contact(contacts);
            card->set_threat(threat);
            card->set_compact(phone);
            card->set_tile(row, false, false);
            card->move(0, top);
            top += ShipTile::step_for(threat);
        }
        view->show();
        view->raise();
        // The fleet's layout is run at once and the posted events delivered, so the cards have
        // their final places in the grab that follows. The contacts need no such step, as they
        // were placed by hand.
        fleet->layout()->activate();
        QCoreApplication::sendPostedEvents();
        const QImage picture = view->grab().toImage();
        // The look, the phone sizes and the folded wing are shared by the program, so all three
        // are put back before the first check that can return early.
        Pal::test_new_look(before);
        Kit::_phone_on = false;
        ShipTile::set_wing_folded(2, false);
        QVERIFY(save(picture, QStringLiteral("classic_cards_%1").arg(phone ? "phone" : "desktop")));
        const QStringList faults = check_screen(view, {"ClassicFleet", "FleetCard", "StationCard", "StructureCard",
                                                      "ClassicContacts", "ContactCard", "Attack"},
                                                picture);
        // Deleted before the faults are verified; the sentences and the picture are copies and do
        // not need the panel any more.
        delete view;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- HUD counters

    // The wreck chip with two wrecks where the fleet is, and the hint ring around the contact
    // list that the tracked tutorial step needs (the phone's contact drawer open).
    void hud_counters_data()
    {
        phone_rows();
    }
    void hud_counters()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? QSize(800, 480) : QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        // The wrecks window's count, as the loot family will give it.
        struct TwoWrecks : HudWrecks {
            // Answers two for whatever snapshot it is given, so the chip's text can be compared
            // word for word with Wrecks 2.
            qint64 wrecks_here(const Dict&) const override { return 2; }
        };
        hud->sheets().wrecks = std::make_unique<TwoWrecks>();
        Dict snap = root->snap;
        // Leaves no step category in the snapshot, so there is no unplayed Core for the welcome
        // card to greet; that card would stand over the contact list this slot measures.
        snap.insert("qline", Dict{{"cats", Var(Array())}});
        root->snap = snap;
        hud->_refresh();
        // The tracked step is put in directly after the refresh, without a quest from the world.
        // The settle below gives the hint time to find the widget that belongs to this step.
        hud->quests().qline_tracked = Dict{{"step", Dict{{"id", "core.basics.4"}}}};
        if (phone) hud->_open_drawer(QStringLiteral("contact_col"), true);
        c.settle(20);
        QVERIFY(hud->contacts().wreck_chip->isVisible());
        QCOMPARE(hud->contacts().wreck_chip->text(), QStringLiteral("Wrecks 2"));
        // The target must be the contact list itself. The check on hint_ring_drawn then holds that
        // the ring has been painted and not just aimed.
        QCOMPARE(hud->_hint_target(), static_cast<QWidget*>(hud->contacts().npc_scroll));
        QVERIFY(!hud->shell().hint_ring_drawn.isEmpty());
        const Shot shot = shoot(c, QStringLiteral("hud_counters_%1").arg(phone ? "phone" : "desktop"), {"WreckChip", "HintOverlay"});
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        const QImage& picture = shot.picture;
        // The ring is drawn: pearl pixels just outside the contact list's top edge.
        const QRectF list(QPointF(hud->shell().hud_layer->mapTo(&c.window, hud->contacts().npc_scroll->mapTo(hud->shell().hud_layer, QPoint(0, 0)))),
                          QSizeF(hud->contacts().npc_scroll->size()));
        // Picture pixels for one window pixel. On a screen with a factor of 2, a list that starts
        // at y = 100 is found at row 200.
        const double scale = picture.width() / double(c.window.width());
        // Takes the lightest of the seven rows right above the list, at half its width. The ring
        // needs to be in one of them, so its exact distance and thickness may change a little.
        int lightest = 0;
        for (int dy = -7; dy <= -1; ++dy)
            lightest = std::max(lightest, picture.pixelColor(QPointF(list.center().x() * scale, (list.top() + dy) * scale).toPoint()).lightness());
        QVERIFY2(lightest > 140, qPrintable(QString::number(lightest)));  // the pulse dims it to 0.7 at least
    }

    // The scripted world's pilot has played no step of Core: the welcome card greets them right
    // after the login, with no help from the test.
    void world_welcome_data()
    {
        phone_rows();
    }
    void world_welcome()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        Kit::_reset_phone();
        // Reads qline straight from the fixture file and puts it into the snapshot, so that the
        // client meets the file's own value, whatever the world handed to the script held there.
        auto script = [](Dict& world) {
            Dict snap = world.get_dict(QStringLiteral("snap"));
            snap.insert(QStringLiteral("qline"), fixture(QStringLiteral("world.json")).get_dict(QStringLiteral("snap")).value(QStringLiteral("qline")));
            world.insert(QStringLiteral("snap"), Var(snap));
        };
        Client c(phone, script, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud && hud->sheets().welcome);
        c.settle(30);
        QVERIFY(hud->sheets().welcome->panel()->isVisible());
        // The number comes from the world's data, so the card must have read the total and not
        // have it written into its text. hud_screens() shows the same card from a value set by the
        // test.
        QVERIFY(hud->sheets().welcome->body()->text().contains(QStringLiteral("first 7 steps")));
        QStringList named{"WelcomeCard", "WelcomeTitle", "WelcomeBody", "WelcomeLater", "WelcomeStart"};
        if (phone) named << "WelcomeScrim";
        const Shot shot = shoot(c, QStringLiteral("hud_world_welcome_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- fleets sheet, more states

    // The deploy review open under the spare bay after docking (the side column on a wide
    // desktop sheet), and the inspect sheet on a contact that left the scanner.
    void fleet_sheets_more_data()
    {
        part_rows({"deploy_review", "inspect_gone"});
    }
    void fleet_sheets_more()
    {
        if (Pal::high_contrast()) QSKIP("the HUD pictures are taken in the standard contrast");
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, with_scanned_pilot, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud && hud->fleets && hud->fleets->screens());
        FleetScreens* screens = hud->fleets->screens();
        c.settle(30);
        QStringList named;
        if (part == "deploy_review") {
            // Docks and waits for the refresh first, as fleet_sheets() does, because Deploy must
            // be enabled by the time it is clicked.
            const int before = hud->refreshes;
            QVERIFY(root->_send(Dict{{"op", "dock"}}));
            QVERIFY(c.pump([&] { return hud->refreshes > before; }));
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            FleetsPanel* panel = screens->panel();
            QVERIFY(panel && panel->isVisible());
            QWidget* bay = panel->findChild<QWidget*>("SpareBay");
            QVERIFY(bay);
            // Searched inside the bay and not in the whole panel, so that the button is certain to
            // be the one of this bay.
            auto* deploy = bay->findChild<QAbstractButton*>("Deploy");
            QVERIFY(deploy && deploy->isEnabled());
            deploy->click();
            c.settle(20);
            QVERIFY(panel->review_box()->is_open());
            // The box must have been seated in the same container as the bay, which is what places
            // it under the bay that asked for it and not at some shared spot in the sheet.
            QCOMPARE(panel->review_box()->parentWidget(), bay->parentWidget());
            // Brought into view the way the review scrolls itself there.
            if (auto* scroll = panel->findChild<QScrollArea*>("FleetScroll")) scroll->ensureWidgetVisible(panel->review_box());
            c.settle(10);
            named << "FleetsPanel" << "Review";
            // The phone's short sheet scrolls the bay above the review it opened.
            if (!phone) named << "SpareBay";
        } else {
            // Opened while the contact is still there; the sheet has to notice its leaving
            // afterwards. Opened on an id that was already gone, it would take another path.
            hud->screens().open(QStringLiteral("inspect"), Dict{{"ship", "5102"}});
            c.settle(20);
            ShipInspect* sheet = screens->inspect();
            QVERIFY(sheet && sheet->isVisible());
            // The contact leaves the scanner.
            Array npcs;
            // Builds the contact list anew without 5102 and puts it into the snapshot. The sheet
            // is then refreshed by hand with that snapshot, as no message from the peer tells of
            // the change.
            for (const Var& v : root->snap.get_array("npcs"))
                if (v.get_int("id") != 5102) npcs << v;
            root->snap.insert("npcs", Var(npcs));
            sheet->refresh(root->snap);
            c.settle(10);
            QVERIFY(sheet->gone());
            named << "ShipInspect" << "GoneNotice" << "InspectActions";
        }
        // Shares the prefix fleet_sheets_ with the pictures of fleet_sheets(), so a part here must
        // not have the name of a part there, or one picture would replace the other.
        const Shot shot = shoot(c, QStringLiteral("fleet_sheets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- layout edit mode

    // An applied edit of the timeline strip (moved, 110 %, 90 % opacity) with the parts chooser
    // open over it on a desktop; on a phone the same stored placement is not applied and the
    // strip keeps its own place.
    void workspace_edit_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("chooser_desktop") << false << QStringList{"WorkspaceEditParts", "Edit_timeline", "WorkspaceTimeline"};
        QTest::newRow("placed_phone") << true << QStringList{"WorkspaceTimeline"};
    }
    void workspace_edit()
    {
        if (Pal::high_contrast()) QSKIP("the workspace pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        RootWorkspace* ws = c.workspace();
        QVERIFY(ws);
        show_timeline(c, *ws);
        WorkspaceTimeline* strip = ws->timeline();
        QVERIFY(strip->isVisible());
        if (!phone) {
            QVERIFY(ws->_begin_workspace_edit(QStringLiteral("timeline")));
            WorkspaceEditOverlay* o = ws->edit_overlay();
            // Dragged from its corner into the open map on the right, clear of the chooser.
            const QRectF from = o->preview_rect();
            // The strip is held by its middle but aimed by its corner: the middle is moved by as
            // much as the corner has to go. From a corner at 400,20 and a middle at 700,60, the
            // pointer goes to 1540,600, and the corner arrives at 1240,560.
            const QPointF to = from.center() + (QPointF(1240, 560) - from.topLeft());
            o->press_at(from.center());
            o->move_to(to, true);
            o->release_at(to);
            o->set_scale_percent(110);
            o->set_opacity_percent(90);
            // An applied edit closes the overlay. If it stays open, its status line says why the
            // place was refused, and that text is printed with the failure.
            o->press_apply();
            QVERIFY2(!o->isVisible(), qPrintable(o->status()));
            c.settle(4);
            // The strip itself must have taken the 110 % as a factor of 1.1; the overlay closing
            // shows merely that the edit was accepted.
            QCOMPARE(strip->edit_scale(), 1.1);
            ws->_workspace_edit_from_key();
            QVERIFY(ws->edit_chooser()->isVisible());
        } else {
            // A phone must refuse the editor. The placement is then written straight into the
            // current layout, as if it had been stored from a desktop, and the strip's scale must
            // stay at 1.0.
            QVERIFY(!ws->_begin_workspace_edit(QStringLiteral("timeline")));
            ws->workspace_layout_current.insert(
                "parts", Dict{{"timeline", Dict{{"x", 0.5}, {"y", 0.5}, {"scale", 1.1}, {"opacity", 0.9}}}});
            c.settle(4);
            QCOMPARE(strip->edit_scale(), 1.0);
        }
        c.settle(10);
        const Shot shot = shoot(c, QStringLiteral("workspace_edit_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // The command bar and, docked, the open fleets screen in the layout editor: the bar being
    // edited (moved up, 90 %), and the screen applied at 90 % and 90 % opacity on its stage, on a
    // desktop; on a phone the stored placement of the bar is not applied.
    void workspace_edit_parts_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("orders_desktop") << false << "orders" << QStringList{"EditLayoutTools", "WorkspaceEditOverlay", "CommandBar"};
        QTest::newRow("sheet_desktop") << false << "docked_sheet" << QStringList{"WorkspaceSheetStage"};
        QTest::newRow("orders_phone") << true << "orders" << QStringList{"CommandBar"};
    }
    void workspace_edit_parts()
    {
        if (Pal::high_contrast()) QSKIP("the workspace pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        QFETCH(QString, part);
        QFETCH(QStringList, named);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        RootWorkspace* ws = c.workspace();
        QVERIFY(hud && ws);
        c.settle(20);
        if (part == u"orders") {
            // Brings up the command bar as in fleets(), but with 3.0. The check after the settle
            // makes sure that it is still there to be edited.
            hud->strips().command_left = 3.0;
            c.settle(4);
            QVERIFY(hud->strips().command_bar && hud->strips().command_bar->isVisible());
            if (phone) {
                ws->workspace_layout_current.insert(
                    "parts", Dict{{"orders", Dict{{"x", 0.5}, {"y", 0.3}, {"scale", 0.9}, {"opacity", 0.9}}}});
                c.settle(4);
                // The placement has been stored under the bar's key, yet the bar must keep its own
                // scale. The pointer is held as a general widget, hence the cast before the scale
                // is read.
                QCOMPARE(qobject_cast<CommandBar*>(hud->strips().command_bar.data())->edit_scale(), 1.0);
            } else {
                QVERIFY(ws->_begin_workspace_edit(QStringLiteral("orders")));
                WorkspaceEditOverlay* o = ws->edit_overlay();
                const QRectF from = o->preview_rect();
                // Keeps the left edge and moves the top to 520, so the bar goes straight up or
                // down. The drag is by the middle, as in workspace_edit().
                const QPointF to = from.center() + (QPointF(from.left(), 520) - from.topLeft());
                o->press_at(from.center());
                o->move_to(to, true);
                o->release_at(to);
                o->set_scale_percent(90);
                // This edit is not applied, because the picture is to show the bar with the tools
                // around it. An empty status means that the overlay has no objection to the place.
                QVERIFY2(o->status().isEmpty(), qPrintable(o->status()));
            }
        } else {
            const int before = hud->refreshes;
            QVERIFY(c.scene->root()->_send(Dict{{"op", "dock"}}));
            // Waits for the docked flag as well as a refresh, since a refresh for another reason
            // could come first and the docked sheet is offered for editing when docked.
            QVERIFY(c.pump([&] { return hud->refreshes > before && c.scene->root()->snap.get_bool("docked"); }));
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            QVERIFY(ws->_workspace_edit_offered().contains(part));
            QVERIFY(ws->_begin_workspace_edit(part));
            WorkspaceEditOverlay* o = ws->edit_overlay();
            // The size is set before the preview's place is read, so the middle that is grabbed
            // belongs to the sheet at 90 %. The drag is a short one, 64 right and 48 down.
            o->set_scale_percent(90);
            const QRectF from = o->preview_rect();
            const QPointF to = from.center() + QPointF(64, 48);
            o->press_at(from.center());
            o->move_to(to, true);
            o->release_at(to);
            o->set_opacity_percent(90);
            o->press_apply();
            QVERIFY2(!o->isVisible(), qPrintable(o->status()));
            // A sheet that has been moved is shown on a stage of its own. The picture asks for
            // that stage by name, and this line holds that the sheet is really on it.
            QVERIFY(ws->sheet_stage() && ws->sheet_stage()->staged());
        }
        c.settle(10);
        const Shot shot =
            shoot(c, QStringLiteral("workspace_edit_parts_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- timeline details and layouts

    // The timeline details popup opened from the strip, and the layouts chooser from the game
    // menu with one saved slot, desktop and phone.
    void workspace_popups_data()
    {
        part_rows({"details", "chooser"});
    }
    void workspace_popups()
    {
        if (Pal::high_contrast()) QSKIP("the workspace pictures are taken in the standard contrast");
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Hud* hud = c.hud();
        QVERIFY(hud);
        RootWorkspace* ws = c.workspace();
        QVERIFY(ws);
        QStringList named;
        if (part == QLatin1String("details")) {
            show_timeline(c, *ws);
            QVERIFY(ws->timeline()->isVisible());
            QVERIFY(!ws->timeline()->seated().isEmpty());
            // Opened from an event that is really seated on the strip, so the popup has something
            // to list; the check before it guards first() against an empty strip.
            ws->_open_timeline_details(ws->timeline()->seated().first());
            c.settle(10);
            QVERIFY(ws->timeline_details() && ws->timeline_details()->isVisible());
            named << "TimelineDetails" << "TimelineEvents";
        } else {
            c.settle(20);
            // One slot is saved and the other two are not, so the chooser is pictured with both
            // kinds. The three layouts are asked for by name below, saved or not.
            ws->_workspace_layout_save(QStringLiteral("build"));
            if (phone) {
                // On a phone the chooser opens from the button beside the open fleet drawer.
                hud->_open_drawer(DrawerMode::FLEET, true);
                c.settle(20);
                QVERIFY(ws->layout_phone_button() && ws->layout_phone_button()->isVisible());
                ws->layout_phone_button()->click();
            } else {
                // The desktop takes the way through the game menu's entry, given by its id, while
                // the phone uses its button. Both must end at the same chooser.
                hud->_on_menu(Hud::LAYOUTS_ID);
            }
            c.settle(10);
            QVERIFY(ws->layout_chooser() && ws->layout_chooser()->isVisible());
            named << "WorkspaceLayouts" << "Layout_trade" << "Layout_build" << "Layout_fight";
        }
        const Shot shot = shoot(c, QStringLiteral("workspace_popups_%1").arg(QString::fromLatin1(QTest::currentDataTag())), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        // Needed for the details part, which turned the strip on through show_timeline(); for the
        // chooser part it changes nothing.
        engine::settings().set(RootWorkspace::TIMELINE, false);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

};

// Splits the command line between the client and Qt Test and settles the contrast before the test
// object exists. high_contrast() starts the program again through this same way, with
// --contrast=high.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // "--contrast=..." is the client's own argument; the rest go to Qt Test.
    QList<char*> test_args;
    // The program's name at place 0 stays with Qt Test, which expects it there. The contrast
    // argument is held back because Qt Test would stop at an option it does not know.
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && QByteArray(argv[i]).startsWith("--contrast=")) run_args() << QString::fromLocal8Bit(argv[i]);
        else test_args << argv[i];
    }
    // A plain run gets the standard contrast by name, so that no setting of the machine decides
    // which pictures are taken.
    if (run_args().isEmpty()) run_args() << QStringLiteral("--contrast=standard");
    // Has to come before the next line: the first question about the contrast fixes the answer,
    // and it is read from these arguments.
    Platform::set_user_args(run_args());
    Pal::high_contrast();  // decided now, for the whole run
    ScreensTest t;
    // The result is the number of failed tests and becomes the exit code, which high_contrast() in
    // the first process compares with 0. The pointers in the list belong to argv, which lasts as
    // long as main().
    return QTest::qExec(&t, int(test_args.size()), test_args.data());
}

#include "screens_test.moc"
