#include "tests/screens/screens_client.h"

#include "tests/screens/screen_check.h"
#include "tests/support/card_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using engine::Dict;


QString out_dir()
{
    const QString dir = QStringLiteral(CORVAN_TEST_OUT);
    QDir().mkpath(dir);
    return dir;
}

QString contrast() { return Pal::high_contrast() ? QStringLiteral("high") : QStringLiteral("standard"); }

QString picture_path(const QString& name, const QString& which)
{
    return QStringLiteral("%1/%2_%3.png").arg(out_dir(), name, which);
}

Dict fixture(const QString& file)
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/") + file);
    if (!f.open(QIODevice::ReadOnly)) return Dict();
    auto d = engine::json::parse_object(f.readAll());
    return d ? *d : Dict();
}

// The run's own arguments (the contrast), kept when a screen sets its view.
QStringList& run_args()
{
    static QStringList args;
    return args;
}


QString joined(const QStringList& faults) { return QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  ")); }

bool log_in_world(Client& c)
{
    if (!log_in_by_card(*c.scene, c.landing())) return false;
    Root* root = c.scene->root();
    // The login fields left with the screen: keys reach the game.
    if (root->hooks.input->typing()) {
        qWarning("a login field kept the keys after login");
        return false;
    }
    return true;
}

bool save(const QImage& picture, const QString& name)
{
    const QString path = picture_path(name);
    const bool ok = picture.save(path);
    if (ok) qInfo("screen %s", qPrintable(path));
    return ok;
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
