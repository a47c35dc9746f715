#include "tests/screens/screens_client.h"

#include "tests/screens/screen_check.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/kit_tip_route.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "login/landing.h"
#include "main/hud/hud.h"
#include "main/report/root_report.h"
#include "main/root.h"
#include "main/session/kit_binding.h"
#include "main/session/login_binding.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/card_login.h"
#include "tests/support/frame_pump.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using engine::Dict;
using engine::Var;

namespace {

QString out_dir()
{
    const QString dir = QStringLiteral(CORVAN_TEST_OUT);
    QDir().mkpath(dir);
    return dir;
}

QString contrast() { return Pal::high_contrast() ? QStringLiteral("high") : QStringLiteral("standard"); }

QString picture_path(const QString& name, const QString& which = contrast())
{
    return QStringLiteral("%1/%2_%3.png").arg(out_dir(), name, which);
}

// The run's own arguments (the contrast), kept when a screen sets its view.
QStringList& run_args()
{
    static QStringList args;
    return args;
}

bool save_as(const QImage& picture, const QString& path)
{
    const bool ok = picture.save(path);
    if (ok) qInfo("screen %s", qPrintable(path));
    return ok;
}

}  // namespace

Dict fixture(const QString& file)
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/") + file);
    if (!f.open(QIODevice::ReadOnly)) return Dict();
    auto d = engine::json::parse_object(f.readAll());
    return d ? *d : Dict();
}

QString joined(const QStringList& faults) { return QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  ")); }

Client::Client(bool phone, const std::function<void(Dict&)>& script, bool reachable, QSize size, bool hud)
{
    // The phone view of an earlier case lives in the kit until the scene resets it.
    Kit::_reset_phone();
    auto& loop = engine::FrameLoop::instance();
    loop.reset();
    loop.set_manual(true);
    Dict world = fixture(QStringLiteral("world.json"));
    // Pictures are stills: the world's timed fight would change them between frames.
    world.erase(QStringLiteral("loops"));
    // The newcomer's welcome card would stand over every in-game picture: the world's
    // quest line stays out unless a script puts it back.
    Dict snap = world.get_dict(QStringLiteral("snap"));
    snap.erase(QStringLiteral("qline"));
    world.insert(QStringLiteral("snap"), Var(snap));
    if (script) script(world);
    QString error;
    if (!peer.apply_world(world, &error)) qWarning("world: %s", qPrintable(error));
    peer.listen(ScriptedPeer::Mode::Plain);
    const quint16 port = peer.port();
    if (!reachable) peer.close();
    QStringList args = run_args();
    const QSize view = size.isValid() ? size : (phone ? PHONE : DESKTOP);
    if (phone) args << QStringLiteral("--view=%1x%2").arg(view.width()).arg(view.height());
    Platform::set_user_args(args);
    args << QStringLiteral("--server=127.0.0.1:%1").arg(port) << QStringLiteral("--plain");
    window.resize(view);
    scene = std::make_unique<SceneHost>(&window, args, [hud](Root& root) {
        bind_root(root);
        if (hud) {
            auto made = std::make_unique<Hud>(root);
            bind_root_report(root, *made);
            root.hooks.hud = std::move(made);
        } else {
            root.hooks.hud = std::make_unique<LoginHud>();
        }
    });
    window.show();
    scene->build();
}

Client::~Client()
{
    scene.reset();
    engine::FrameLoop::instance().reset();
    Platform::set_user_args(run_args());
}

Landing* Client::landing() const
{
    auto* hud = scene->root() ? dynamic_cast<LoginHud*>(scene->root()->hooks.hud.get()) : nullptr;
    return hud ? hud->landing() : nullptr;
}

bool Client::pump(const std::function<bool()>& done, int frames) { return pump_frames(done, frames); }

Hud* Client::hud() const { return scene->root() ? dynamic_cast<Hud*>(scene->root()->hooks.hud.get()) : nullptr; }

RootWorkspace* Client::workspace() const { return hud() ? hud()->workspace() : nullptr; }

bool open_card(Client& c)
{
    c.landing()->open_card(true);
    c.landing()->name_edit->setText(QStringLiteral("Vessa Kade"));
    return true;
}

bool log_in_world(Client& c, const QString& pilot)
{
    if (!log_in_by_card(*c.scene, c.landing(), pilot)) return false;
    Root* root = c.scene->root();
    // The login fields left with the screen: keys reach the game.
    if (root->hooks.input->typing()) {
        qWarning("a login field kept the keys after login");
        return false;
    }
    return true;
}

bool save(const QImage& picture, const QString& name) { return save_as(picture, picture_path(name)); }

bool save_still(const QImage& picture, const QString& name)
{
    return save_as(picture, QStringLiteral("%1/%2.png").arg(out_dir(), name));
}

Shot shoot(Client& c, const QString& name, const QStringList& named)
{
    QCoreApplication::sendPostedEvents();
    Shot shot;
    shot.picture = c.window.grab().toImage();
    shot.saved = save(shot.picture, name);
    if (shot.saved) shot.faults = check_screen(&c.window, named, shot.picture);
    return shot;
}

void phone_rows()
{
    QTest::addColumn<bool>("phone");
    QTest::newRow("desktop") << false;
    QTest::newRow("phone") << true;
}

void part_rows(std::initializer_list<const char*> parts)
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("phone");
    for (const char* part : parts)
        for (bool phone : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
}

void run_high_contrast(const QStringList& slots)
{
    if (Pal::high_contrast()) QSKIP("this run is the high-contrast one");
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(),
              QStringList{QStringLiteral("--contrast=high"), QStringLiteral("-silent")} + slots);
    QVERIFY(run.waitForFinished(240000));
    const QByteArray said = run.readAllStandardOutput();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
}

void check_contrasts_differ()
{
    if (Pal::high_contrast()) QSKIP("this run is the high-contrast one");
    QFETCH(QString, name);
    const QImage standard(picture_path(name, "standard"));
    const QImage high(picture_path(name, "high"));
    QVERIFY(!standard.isNull() && !high.isNull());
    QVERIFY(standard != high);
}

void ScreensCase::initTestCase()
{
    if (standard_only_ && Pal::high_contrast()) QSKIP(standard_only_);
    QVERIFY(user_.point_client_here());
    Platform::set_user_args(run_args());
    // As the client's start-up does.
    KitStyle::install();
    KitTipRoute::install();
}

void ScreensCase::init() { user_.open_settings(QStringLiteral("screens_settings.cfg"), true); }

void ScreensCase::cleanup() { user_.close_settings(); }

QList<char*> screens_args(int argc, char** argv)
{
    // "--contrast=..." is the client's own argument; the rest go to Qt Test.
    QList<char*> test_args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && QByteArray(argv[i]).startsWith("--contrast=")) run_args() << QString::fromLocal8Bit(argv[i]);
        else test_args << argv[i];
    }
    if (run_args().isEmpty()) run_args() << QStringLiteral("--contrast=standard");
    Platform::set_user_args(run_args());
    Pal::high_contrast();  // decided now, for the whole run
    return test_args;
}
