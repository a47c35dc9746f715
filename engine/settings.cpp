#include "engine/settings.h"

#include "engine/frame_loop.h"
#include "engine/printable.h"
#include "engine/paths.h"

#include <QCoreApplication>
#include <QList>

namespace engine {

namespace {

Settings* g_installed = nullptr;
Settings* g_fallback = nullptr;
// Every live instance, so that no second copy is made over a file one already holds.
QList<Settings*>& live()
{
    static QList<Settings*> all;
    return all;
}

Settings* holder_of(const QString& path, const Settings* other_than = nullptr)
{
    for (Settings* s : live())
        if (s != other_than && s->path() == path) return s;
    return nullptr;
}

void flush_fallback()
{
    if (g_fallback)
        g_fallback->flush();
}

}  // namespace

QString Settings::default_path() { return user_path(QStringLiteral("corvan_settings.cfg")); }

Settings::Settings(const QString& path, ConfigFile::Mode mode, QObject* parent) : QObject(parent), file_(path, mode)
{
    save_timer_.setSingleShot(true);
    save_timer_.setInterval(0);
    connect(&save_timer_, &QTimer::timeout, this, &Settings::save_due);
    QString why;
    if (!file_.load(&why))
        qWarning("Settings: %s; nothing will be saved this session", qUtf8Printable(printable(why)));
    // Two copies over one file would overwrite each other's changes.
    if (holder_of(path, this))
        qCritical("Settings: a second copy of %s was made while another holds it", qUtf8Printable(printable(path)));
    live().append(this);
}

Settings::~Settings()
{
    live().removeAll(this);
    flush();
    if (g_installed == this)
        g_installed = nullptr;
    if (g_fallback == this)
        g_fallback = nullptr;
}

Settings* Settings::install(Settings* s)
{
    Settings* previous = g_installed;
    g_installed = s;
    return previous;
}

Settings* Settings::installed() { return g_installed; }

QString Settings::take_warning()
{
    if (!load_failed() || warned_)
        return QString();
    warned_ = true;
    return LOAD_WARNING;
}

void Settings::set_value(const QString& section, const QString& key, const Var& v)
{
    if (file_.has(section, key) && file_.get(section, key) == v && file_.get(section, key).kind() == v.kind())
        return;
    file_.set(section, key, v);
    touch(section, key);
}

bool Settings::erase(const QString& section, const QString& key)
{
    if (!file_.erase(section, key))
        return false;
    touch(section, key);
    return true;
}

Dict Settings::section(const QString& section) const
{
    Dict out;
    for (const QString& key : file_.keys(section))
        out.insert(key, file_.get(section, key));
    return out;
}

bool Settings::erase_section(const QString& section)
{
    if (!file_.erase_section(section))
        return false;
    touch(section, QString());
    return true;
}

void Settings::touch(const QString& section, const QString& key)
{
    // A file that did not load keeps what it holds: this session's changes stay in memory.
    if (!load_failed()) {
        if (key.isEmpty())
            changes_.sections.insert(section);
        else
            changes_.keys.insert({section, key});
        dirty_ = true;
        if (!QCoreApplication::instance())
            flush();
        else if (!save_timer_.isActive())
            save_timer_.start(0);
    } else if (!dropped_told_) {
        dropped_told_ = true;
        Q_EMIT change_dropped();
    }
    Q_EMIT changed(section, key);
}

void Settings::save_due()
{
    // While frames run, a frame that already wrote hands the next write to a later frame.
    const FrameLoop& loop = FrameLoop::instance();
    if (loop.running() && written_frame_ == loop.frame()) {
        save_timer_.start(RECHECK_MS);
        return;
    }
    flush();
}

bool Settings::flush()
{
    save_timer_.stop();
    if (!dirty_)
        return true;
    dirty_ = false;
    QString why;
    // The changes stay until a save writes them, so a failed one is written by the next.
    if (!file_.save_changes(changes_, &why)) {
        // Warned once; the next change tries again.
        if (!write_failed_)
            qWarning("Settings: %s", qUtf8Printable(printable(why)));
        write_failed_ = true;
        return false;
    }
    changes_.clear();
    write_failed_ = false;
    ++writes_;
    if (QCoreApplication::instance())
        written_frame_ = FrameLoop::instance().frame();
    return true;
}

Settings& settings()
{
    if (g_installed)
        return *g_installed;
    if (!g_fallback) {
        // A copy over the run's file that was made but never installed is the run's: asking
        // for the settings before installing it is a fault, and no second copy is made.
        if (Settings* held = holder_of(Settings::default_path())) {
            qCritical("Settings: asked for before the instance over %s was installed",
                      qUtf8Printable(printable(held->path())));
            return *held;
        }
        g_fallback = new Settings(Settings::default_path());
        if (QCoreApplication::instance())
            qAddPostRoutine(flush_fallback);
    }
    return *g_fallback;
}

}  // namespace engine
