/*
 * Builds file paths under two base folders, one for user data and one for shipped content. Each
 * call chooses its base again, an environment variable first and then the fallbacks; only the
 * folder found by shipped_dir() is remembered. Both path functions end in inside(), which judges
 * the text of the name alone and does not check that the file exists.
 */
#include "engine/paths.h"

#include "engine/printable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace engine {

namespace {

QString env_dir(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // Empty must stay empty, since callers take it as no override, while QDir of an empty string
    // means the current directory.
    return value.isEmpty() ? QString() : QDir::cleanPath(QDir(value).absolutePath());
}

bool holds_content(const QString& dir)
{
    return QFileInfo(dir + QStringLiteral("/assets")).isDir()
        || QFileInfo(dir + QStringLiteral("/help")).isDir();
}

// The content folder found beside the program, once there is an application to ask.
QString shipped_dir()
{
    static QString found;
    static bool looked = false;
    // applicationDirPath() needs an application object, so an earlier call returns empty and
    // leaves the search for later. Once made, the search is not repeated, even if it found
    // nothing.
    if (!looked && QCoreApplication::instance()) {
        looked = true;
        const QString app_dir = QCoreApplication::applicationDirPath();
        for (const QString& dir : {app_dir, QDir::cleanPath(app_dir + QStringLiteral("/.."))}) {
            if (holds_content(dir)) {
                found = dir;
                break;
            }
        }
    }
    return found;
}

// name as a path inside base; empty when it would lead outside it.
QString inside(const QString& base, const QString& name)
{
    // Cleaning first folds inner steps: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and is refused.
    const QString clean = QDir::cleanPath(name);
    if (clean.isEmpty() || clean == u'.' || QDir::isAbsolutePath(clean) || clean == QStringLiteral("..")
        || clean.startsWith(QStringLiteral("../"))) {
        qWarning("paths: refusing %s", qUtf8Printable(printable(name)));
        return QString();
    }
    return base + u'/' + clean;
}

}  // namespace

QString user_data_dir()
{
    QString dir = env_dir("CORVAN_USER_DATA");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/corvan");
    dir = QDir::cleanPath(dir);
    // A failure only warns; the path is still returned.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        qWarning("paths: cannot create %s", qUtf8Printable(printable(dir)));
    return dir;
}

QString user_path(const QString& name)
{
    return inside(user_data_dir(), name);
}

QString content_dir()
{
    QString dir = env_dir("CORVAN_CONTENT_DIR");
    if (dir.isEmpty())
        dir = shipped_dir();
    if (dir.isEmpty())
        dir = QStringLiteral(CORVAN_SOURCE_DIR);
    return dir;
}

QString content_path(const QString& relative)
{
    return inside(content_dir(), relative);
}

}  // namespace engine
