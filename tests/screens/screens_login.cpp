// The login screen in each of its states on a desktop and on a phone, the whole client against
// the scripted peer serving tests/fixtures/world.json on 127.0.0.1, and the card in small
// windows; then the same screens again in high contrast, which must differ from the standard.
// A new state adds itself with a row in login_cases().

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/age_ask.h"
#include "login/birth_picks.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "login/login_card.h"
#include "login/news_drawer.h"
#include "login/remember_switch.h"
#include "login/title_scene.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMap>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The login screen leaves most of its parts unnamed; the checks know them by these names.
void name_parts(Landing* l)
{
    // Run this once the state is reached and before check_client or findChild, which look the
    // parts up by these names.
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
    // A part that is null gets no name, so a later search for that name finds nothing.
    for (const auto& [w, name] : parts)
        if (w) w->setObjectName(QString::fromLatin1(name));
}

// One state of the login screen: how the world is scripted, and what the player did.
struct LoginCase {
    using Script = std::function<void(Dict& world)>;
    using Act = std::function<bool(Client&)>;
    // QMap needs a default value to hand back for a key it does not hold, so the type must be
    // default constructible.
    LoginCase() = default;
    // Lets a row of the table stop after the common names; the lists for one view are then empty.
    LoginCase(Script s, bool r, Act a, QStringList n, QStringList d = {}, QStringList p = {})
        : script(std::move(s)), reachable(r), act(std::move(a)), named(std::move(n)), named_desktop(std::move(d)),
          named_phone(std::move(p))
    {
    }
    // Edits the scripted world for this state. Left empty, the world is used as it stands.
    Script script;
    // False tells login() not to wait for a connection, which would never come. Only the offline
    // state sets it.
    bool reachable = true;
    Act act;  // false when the state could not be reached
    QStringList named;                 // on both views
    // Joined to the common names on a desktop, as named_phone is on a phone, for parts that one
    // view shows and the other does not.
    QStringList named_desktop;
    QStringList named_phone;
};

// What a state with the usual card shows. States whose card differs spell out their own list:
// reset_code, for one, expects no pilot name.
const QStringList CARD{"LoginCard", "PilotName", "PrimaryButton", "SwapButton"};

// Built on the first call and shared afterwards. Its keys feed both login_data() and
// contrasts_differ_data(), so a new entry gets its pictures and its contrast check without further
// work. QMap sorts by key, so rows run in alphabetical order, age_ask first, and not in the order
// written here.
const QMap<QString, LoginCase>& login_cases()
{
    static const QMap<QString, LoginCase> cases{
        {"title",
         {{}, true, [](Client& c) {
              // The scene past its entrance, with the Log in link and the capsule.
              c.settle(40);
              return !c.landing()->card_open();
          },
          {"TitleScene", "LoginLink", "LoginCapsule"}}},
        {"sign_in",
         {{}, true, open_card, CARD + QStringList{"Password", "Remember", "GuestButton", "ForgotButton", "ServerToggle",
                                                   "CardTitle"}}},
        {"sign_in_server",
         {{}, true, [](Client& c) {
              open_card(c);
              // The address field is reached through its toggle, and the state counts only if the
              // card then reports the field as shown.
              c.landing()->card()->server_toggle()->click();
              return c.landing()->card()->server_shown();
          },
          CARD + QStringList{"ServerAddress", "Password"}}},
        {"sign_up",
         {{}, true, [](Client& c) {
              open_card(c);
              c.landing()->set_signup(true);
              // Picks the fourth entry, as the index counts from 0, so that the picture shows a
              // choice made.
              c.landing()->card()->birth_picks->month()->setCurrentIndex(3);
              return c.landing()->card()->mode() == LoginCard::Mode::Signup;
          },
          CARD + QStringList{"Password", "Email", "BirthPicks"}}},
        {"guest_kept",
         {{}, true, [](Client& c) {
              open_card(c);
              c.landing()->set_guest(QStringLiteral("Guest_4411"));
              // The kept guest is proved by the button's label, which must carry the name.
              return c.landing()->card()->guest_button()->text().contains(QLatin1String("Guest_4411"));
          },
          CARD + QStringList{"GuestButton"}}},
        {"age_ask",
         {{}, true, [](Client& c) {
              open_card(c);
              // No guest is kept in this state, and the click must bring up the question of age.
              c.landing()->card()->guest_button()->click();
              return c.landing()->age_ask()->isVisible();
          },
          {"AgeAsk", "AgeContinue", "AgeCancel"}}},
        {"reset_name",
         {{}, true, [](Client& c) {
              open_card(c);
              c.landing()->set_forgot(QStringLiteral("name"));
              return c.landing()->card()->mode() == LoginCard::Mode::ResetName;
          },
          CARD}},
        {"reset_code",
         {{}, true, [](Client& c) {
              // The world answers the reset request with the code step.
              open_card(c);
              c.landing()->set_forgot(QStringLiteral("name"));
              c.landing()->card()->primary_button()->click();
              // The mode changes only when the peer's answer arrives, hence the wait. The
              // reset_name state stops one step earlier and needs none.
              return c.pump([&] { return c.landing()->card()->mode() == LoginCard::Mode::ResetCode; });
          },
          {"LoginCard", "ResetCode", "NewPassword", "PrimaryButton", "CardStatus"}}},
        {"news",
         {[](Dict& world) {
              // The greeting is taken out, altered and put back at the end; without that last
              // insert the world would not be sure to carry the news.
              Dict hello = world.get_dict("hello");
              const Dict news = fixture(QStringLiteral("hello_news.json"));
              for (const QString& key : news.keys()) hello.insert(key, news.value(key));
              // The poll closes in five hours from now.
              Array polls = news.get_array("polls");
              // The loop takes each element by reference, so assigning the new Var changes the
              // array itself.
              for (Var& poll : polls) {
                  Dict p = poll.to_dict();
                  // The time is in seconds since the epoch, 5 * 3600 = 18000 ahead of the moment
                  // the test runs. A fixed time in the fixture would pass one day and the poll
                  // would show as closed.
                  p.insert("closes_at", double(QDateTime::currentSecsSinceEpoch() + 5 * 3600));
                  poll = Var(p);
              }
              hello.insert("polls", Var(polls));
              world.insert("hello", Var(hello));
          },
          true,
          [](Client& c) {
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
              // Set before the click. Otherwise the peer might answer the login and the screen
              // would leave the phase that is to be pictured.
              c.peer.faults().stall = true;
              c.landing()->card()->primary_button()->click();
              // Read without a wait, so the click itself has to put the screen into this phase.
              return c.landing()->phase() == QLatin1String("Logging in");
          },
          {"LoginCard", "BusyLine", "PrimaryButton"}}},
        {"refused",
         {[](Dict& world) {
              // Only the reply to login is exchanged, for a list holding the one refusal; the
              // other scripted replies are put back as they were.
              Dict replies = world.get_dict("replies");
              const Dict refusal{{"type", "error"}, {"op", "login"}, {"error", "Wrong password."}, {"auth", true}};
              replies.insert("login", Var(Array{Var(refusal)}));
              world.insert("replies", Var(replies));
          },
          true,
          [](Client& c) {
              open_card(c);
              c.landing()->pass_edit->setText(QStringLiteral("wrong pw"));
              c.landing()->card()->primary_button()->click();
              // The refusal has to travel back from the peer before the card can show it.
              return c.pump([&] { return c.landing()->status_text().contains(QLatin1String("Wrong password")); });
          },
          CARD + QStringList{"CardStatus", "Password"}}},
        {"full",
         {[](Dict& world) { world.insert("greeting", Var(Array{Var(Dict{{"type", "full"}, {"retry", 12}})})); },
          true,
          [](Client& c) {
              // The card is opened only once the capsule shows the full server, so the picture
              // cannot catch the state before it.
              if (!c.pump([&] { return c.landing()->capsule()->link() == LoginCapsule::Link::Full; })) return false;
              open_card(c);
              return true;
          },
          {"LoginCard", "LoginCapsule", "PilotName"}}},
        {"offline",
         {{}, false, [](Client& c) {
              // As login() skips its own wait here, this is the one place that waits for the
              // connection to be given up.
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

}  // namespace

// login() and login_fits() both save their pictures under a name built from the row, and the
// contrast tests at the end rely on those names.
class ScreensLogin : public ScreensCase {
    Q_OBJECT

private Q_SLOTS:
    // ---------------------------------------------------------------- the login screen

    void login_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("phone");
        // Two rows for each state, such as refused_desktop and refused_phone.
        for (const QString& state : login_cases().keys()) {
            QTest::newRow(qPrintable(state + "_desktop")) << state << false;
            QTest::newRow(qPrintable(state + "_phone")) << state << true;
        }
    }
    void login()
    {
        QFETCH(QString, state);
        QFETCH(bool, phone);
        // The map is const, so the operator returns a value and not a reference into the map.
        // Binding it to a const reference keeps that copy alive to the end of the test.
        const LoginCase& screen = login_cases()[state];
        Client c(phone, screen.script, screen.reachable);
        Landing* landing = c.landing();
        QVERIFY(landing);
        // A full server never lets the client online, so either answer will do. Acting earlier
        // would press buttons before the link is settled.
        if (screen.reachable) QVERIFY(c.pump([&] { return landing->online() || landing->full(); }));
        landing->skip_entrance();
        c.settle(4);
        QVERIFY2(screen.act(c), "the screen did not reach its state");
        // The title state has already run 40 passes in its own act; the others need these for the
        // card or drawer to come to rest.
        c.settle(state == QLatin1String("title") ? 1 : 12);
        // Lays the screen out in its final state, then delivers the events this has posted, so
        // that picture and geometry agree.
        landing->lay_out();
        QCoreApplication::sendPostedEvents();
        name_parts(landing);
        QCOMPARE(landing->card()->phone(), phone);

        // One grab serves both the saved file and check_client, so faults refer to exactly the
        // picture kept. It is saved before the checks, which leaves it at hand when they fail.
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("login_%1_%2").arg(state, phone ? "phone" : "desktop")));
        // grab() gives device pixels, so this holds only at a scale of 1.
        QCOMPARE(picture.size(), phone ? PHONE : DESKTOP);
        const QStringList named = screen.named + (phone ? screen.named_phone : screen.named_desktop);
        const QStringList faults = check_client(c, named, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // Small desktop windows and phone sign-up: the card's controls stand inside its corner
    // brackets and clear of the bottom bar, and the wordmark is never cut by the card's edge.
    void login_fits_data()
    {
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
        // The window takes its small size before the card is opened, so the card is laid out for
        // it from the start.
        c.window.resize(size);
        Landing* landing = c.landing();
        QVERIFY(landing);
        QVERIFY(c.pump([&] { return landing->online(); }));
        landing->skip_entrance();
        open_card(c);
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
        QStringList faults = check_client(c, named, picture);
        LoginCard* card = landing->card();
        // Brings each side in by 16 pixels: a card of 400 by 500 leaves 368 by 468 for its
        // controls.
        const QRect brackets = card->rect().adjusted(16, 16, -16, -16);
        const int bar_top = landing->capsule()->geometry().top();
        for (const QString& name : named) {
            auto* w = card->findChild<QWidget*>(name);
            // findChild searches only below the card, so names found elsewhere, the card's own
            // among them, are passed over.
            if (!w || w == card) continue;
            // A control may sit in a nested container, where its geometry would be relative to
            // that; mapping gives its place on the card.
            const QRect at(w->mapTo(card, QPoint(0, 0)), w->size());
            if (!brackets.contains(at)) faults << name + " runs past the card's corner brackets";
            // The bottom of a QRect is its last row of pixels. A control at y 400 with height 40
            // ends at 439, so a bar starting at 440 is clear and one starting at 439 is a fault.
            if (card->mapTo(landing, at.bottomLeft()).y() >= bar_top) faults << name + " runs under the bottom bar";
        }
        const QRectF title = landing->scene()->title_rect();
        const QRectF card_at = QRectF(card->geometry());
        // Only a partial overlap is a fault. A wordmark wholly behind the card, clear of it or
        // faded out entirely is accepted.
        if (card_at.intersects(title) && !card_at.contains(title) && landing->scene()->title_opacity() > 0.0)
            faults << "the card's edge cuts the wordmark";
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- high contrast

    void high_contrast() { run_high_contrast({QStringLiteral("login"), QStringLiteral("login_fits")}); }

    void contrasts_differ_data()
    {
        QTest::addColumn<QString>("name");
        // The names must match those login() saves, such as login_news_phone; change the pattern
        // in both places. The login_fits pictures are not compared.
        for (const QString& state : login_cases().keys())
            for (const char* view : {"desktop", "phone"})
                QTest::newRow(qPrintable(state + "_" + view)) << QStringLiteral("login_%1_%2").arg(state, view);
    }
    // Qt Test runs slots in the order they are declared, so this one stays last, after the
    // pictures of both contrasts have been taken.
    void contrasts_differ() { check_contrasts_differ(); }
};

int main(int argc, char** argv) { return screens_main<ScreensLogin>(argc, argv); }

#include "screens_login.moc"
