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
#include "hud/hud_layer.h"
#include "hud/status_capsule.h"
#include "main/hud/hud.h"
#include "main/report/root_report.h"
#include "main/root.h"
#include "main/session/kit_binding.h"
#include "main/session/login_binding.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/card_login.h"
#include "tests/support/frame_pump.h"

#include <QCursor>
#include <algorithm>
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
    // The pointer rests off the window, as a player's does while a picture is taken: nothing
    // opens under it (the capsule's card under the top bar's place area at the top left).
    QCursor::setPos(window.mapToGlobal(QPoint(view.width() + 400, view.height() + 400)));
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
    if (shot.saved) shot.faults = check_client(c, named, shot.picture);
    return shot;
}

const QStringList& hud_parts()
{
    static const QStringList parts{
        "TopBar", "StatusCapsule", "CommandBar", "CapsuleDock", "PowersRow", "FleetTab", "ContactTab",
        "FleetColumn", "ContactColumn", "FriendlyColumn", "TitanPanel", "NewsTicker", "GoalChip", "WorkspaceRail", "ShipStrip",
        "DuelStrip", "TeamStrip", "ChatDock", "WorkspaceLayoutsButton", "NewWing", "HoldFigures", "Hold",
        "LayerBadge", "GuestChip", "WreckChip", "WelcomeCard", "LootPrompt", "CallRow", "HudJumpSpool", "OnboardHint"};
    return parts;
}

const QList<QPair<QString, QString>>& hud_overlaps_allowed()
{
    static const QList<QPair<QString, QString>> pairs{
        // The powers row lies in the dock bar's tray; the new-wing button at the foot of the
        // fleet list in its column.
        {"CapsuleDock", "PowersRow"},
        {"FleetColumn", "NewWing"},
        // With a screen open the columns lie dimmed under the sheet scrim, the ship strip over
        // them.
        {"ShipStrip", "FleetColumn"},
        {"ShipStrip", "NewWing"},
        {"ShipStrip", "Hold"},
        // The capsule's card, opened by the pointer, lies over the Titan panel without moving
        // it (at rest the panel stands below the capsule).
        {"StatusCapsule", "TitanPanel"},
        {"NewsTicker", "TitanPanel"},
        // The wreck chip stands in the contact column's head, beside the sort button.
        {"ContactColumn", "WreckChip"},
        // The open chat dock is up like a sheet, over the map's panels.
        {"ChatDock", "TitanPanel"},
        {"ChatDock", "CallRow"},
        // The quick-jump spool stands above the chat dock in the stack.
        {"ChatDock", "HudJumpSpool"},
        // The loot prompt seated in the open chat dock's band.
        {"ChatDock", "LootPrompt"},
        // The welcome card stands over everything, on its own scrim.
        {"WelcomeCard", "*"},
    };
    return pairs;
}

// The height of an open screen's head row, kept clear of the HUD parts above it.
constexpr int SHEET_HEAD_H = 48;

QStringList check_client(Client& c, const QStringList& named, const QImage& picture)
{
    QStringList faults = check_screen(&c.window, named, picture);
    Hud* hud = c.hud();
    // The HUD shows once the player is in and the login screen has gone.
    if (hud && c.scene->root()->logged() && hud->shell().hud_layer && hud->shell().hud_layer->isVisible() &&
        !(hud->landing() && hud->landing()->isVisible())) {
        // The capsule's open card lies over what stands below the capsule at rest, without
        // moving it: the strips, the prompt and the calls row under it.
        QList<QPair<QString, QString>> allowed = hud_overlaps_allowed();
        if (hud->caps().cap && hud->caps().cap->full && hud->caps().cap->full->isVisible())
            for (const char* under : {"DuelStrip", "TeamStrip", "LootPrompt", "CallRow", "HudJumpSpool"})
                allowed << qMakePair(QStringLiteral("StatusCapsule"), QString::fromLatin1(under))
                        << qMakePair(QStringLiteral("NewsTicker"), QString::fromLatin1(under));
        // An open screen's scrim dims what lies under it: a part above it over a part below it
        // is the sheet over the HUD.
        QWidget* layer = hud->shell().hud_layer;
        QWidget* scrim = hud->shell().sheet_scrim;
        auto above_scrim = [layer, scrim](const QWidget* w) {
            while (w && w->parentWidget() != layer) w = w->parentWidget();
            const QObjectList& kids = layer->children();
            return w && kids.indexOf(const_cast<QWidget*>(w)) > kids.indexOf(scrim);
        };
        // The loot prompt seated in the open chat dock stands as a part of the dock.
        QWidget* chat = hud->chat().dock_widget();
        auto in_chat = [chat, &c](const QWidget* w) {
            return chat && chat->isVisible() && w->objectName() == u"LootPrompt" &&
                   QRect(chat->mapTo(&c.window, QPoint(0, 0)), chat->size()).contains(QRect(w->mapTo(&c.window, QPoint(0, 0)), w->size()));
        };
        auto may_with_chat = [&allowed](const QWidget* other) {
            return std::any_of(allowed.begin(), allowed.end(), [other](const QPair<QString, QString>& p) {
                return (p.first == u"ChatDock" && p.second == other->objectName()) || (p.second == u"ChatDock" && p.first == other->objectName());
            });
        };
        auto laid_over = [&](const QWidget* a, const QWidget* b) {
            if ((in_chat(a) && may_with_chat(b)) || (in_chat(b) && may_with_chat(a))) return true;
            return scrim && scrim->isVisible() && above_scrim(a) != above_scrim(b);
        };
        faults << check_overlaps(&c.window, hud_parts(), allowed, laid_over);
        // The welcome card stands over every part it meets (none of them drawn over it).
        faults << check_on_top(&c.window, QStringLiteral("WelcomeCard"), hud_parts());
        // So does the pilot safety card, a modal card.
        faults << check_on_top(&c.window, QStringLiteral("ReportForm"), hud_parts());
        // An open screen's head (its title row and the controls in it) lies clear: no HUD part
        // stacked above the screen covers it.
        auto layer_child = [layer](const QWidget* w) {
            while (w && w->parentWidget() != layer) w = w->parentWidget();
            return w;
        };
        const QObjectList& kids = layer->children();
        for (QWidget* sheet : hud->screens().stack().panels) {
            if (!sheet || !sheet->isVisible() || sheet->width() <= 0 || layer_child(sheet) != sheet) continue;
            const QRect head(sheet->mapTo(&c.window, QPoint(0, 0)), QSize(sheet->width(), std::min(sheet->height(), SHEET_HEAD_H)));
            for (const QString& name : hud_parts())
                for (QWidget* part : layer->findChildren<QWidget*>(name)) {
                    const QWidget* top = layer_child(part);
                    if (!part->isVisible() || !top || top == sheet || kids.indexOf(const_cast<QWidget*>(top)) < kids.indexOf(sheet)) continue;
                    const QRect at(part->mapTo(&c.window, QPoint(0, 0)), part->size());
                    if (at.intersects(head))
                        faults << QStringLiteral("%1 (%2,%3 %4x%5) stands over the head of the open screen %6")
                                      .arg(name).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(sheet->objectName());
                }
        }
    }
    return faults;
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
