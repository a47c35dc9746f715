#pragma once
// What every screens program shares: the whole client against the scripted peer serving
// tests/fixtures/world.json on 127.0.0.1 (each client its own peer on a free port), the
// shoot-save-check step, the rows of a desktop and a phone, the high-contrast rerun, and the
// run's start. Each program holds one family of screens (screens_login, screens_gallery,
// screens_hud, screens_map, screens_fleets, screens_workspace); they run side by side.
//
// Each picture must show its named widgets inside the view, must have colour, and no label's
// text may be elided or cut (screen_check.h); a picture of the HUD must show no two of its
// parts over each other, but for the pairs laid so (hud_overlaps_allowed()). Every picture is saved under
// test_output/screens in the build folder, named "<screen>_<contrast>.png" (some in-game
// stills as "<screen>.png"): open them there to look the screens and the gallery over. The
// standard contrast runs first; the login and gallery programs run their slots again in high
// contrast in a second process (the contrast is fixed per run), and the two must differ.
//
// A new screen adds itself to its family's program with a row in a _data table and a
// check_screen() call.

#include "engine/var.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "tests/support/test_user.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QObject>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>

class Hud;
class Landing;
class RootWorkspace;

constexpr QSize DESKTOP{1280, 720};
constexpr QSize PHONE{800, 480};

// A file of tests/fixtures as a JSON object (empty when it does not read).
engine::Dict fixture(const QString& file);
// The faults of a check, one a line, for a failure message.
QString joined(const QStringList& faults);

// The whole client as main() builds it, against the scripted peer serving the test world. A
// phone screen forces the phone view the way "--view=" does.
struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    // script adjusts the world before the peer serves it; reachable false leaves no server there.
    Client(bool phone, const std::function<void(engine::Dict&)>& script, bool reachable, QSize size = QSize(),
           bool hud = false);
    ~Client();

    Landing* landing() const;
    bool pump(const std::function<bool()>& done, int frames = 600);
    void settle(int frames) { pump([] { return false; }, frames); }
    Hud* hud() const;
    RootWorkspace* workspace() const;
};

// Opens the login card with the world's pilot name filled in.
bool open_card(Client& c);
// Logs in to the scripted world through the login card, as a player would (as the world's
// pilot, or another of its pilots); true once the HUD shows.
bool log_in_world(Client& c, const QString& pilot = QStringLiteral("Vessa Kade"));

// Saves the picture as the named screen in the run's contrast.
bool save(const QImage& picture, const QString& name);
// Saves the picture as the named screen, with no contrast in its name (the in-game stills).
bool save_still(const QImage& picture, const QString& name);

// The window's picture once the posted events are delivered, saved under the name and, when
// saved, checked for the named parts.
struct Shot {
    QImage picture;
    bool saved = false;
    QStringList faults;
};
Shot shoot(Client& c, const QString& name, const QStringList& named);

// The HUD's parts that must not overlap where they show, and the pairs laid one over the
// other on purpose.
const QStringList& hud_parts();
const QList<QPair<QString, QString>>& hud_overlaps_allowed();
// check_screen() of the client's window; with the HUD built, also that no two of its parts
// overlap.
QStringList check_client(Client& c, const QStringList& named, const QImage& picture);

// A slot's rows: desktop and phone.
void phone_rows();
// A slot's rows: each part on a desktop and a phone ("<part>_desktop", "<part>_phone").
void part_rows(std::initializer_list<const char*> parts);

// The high_contrast slot of a program: runs the named slots of this program again in high
// contrast, in a second process, and fails when that run fails.
void run_high_contrast(const QStringList& slots);
// The contrasts_differ slot of a program: the picture of the row's "name" in the standard and
// in the high contrast both exist and differ.
void check_contrasts_differ();

// The base of each screens program: a user data folder of its own, and an empty settings
// file for each case.
class ScreensCase : public QObject {
    Q_OBJECT

public:
    // standard_only: why the program's pictures are taken in the standard contrast only; a
    // high-contrast run of it skips them all.
    explicit ScreensCase(const char* standard_only = nullptr) : standard_only_(standard_only) {}

private:
    const char* standard_only_;
    TestUser user_;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};

// Takes the client's own arguments ("--contrast=...") out of the command line and fixes the
// run's contrast; returns the rest, for Qt Test.
QList<char*> screens_args(int argc, char** argv);

template <class Test>
int screens_main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<char*> test_args = screens_args(argc, argv);
    Test t;
    return QTest::qExec(&t, int(test_args.size()), test_args.data());
}
