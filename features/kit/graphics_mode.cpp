/*
 * Keeps the desktop renderer choice in a small config file and applies it at start-up. launch
 * reads the file once and stores the answer for the run, so a later save_choice changes the file
 * but not what startup_choice returns. The map's surface is a separate setting, looked up and
 * checked on each call.
 */
#include "kit/graphics_mode.h"

#include "engine/config_file.h"
#include "engine/paths.h"
#include "kit/platform.h"

#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>

QString GraphicsMode::PATH() { return engine::user_path(QString::fromLatin1(FILE_NAME)); }

bool GraphicsMode::available() { return !Platform::is_web() && !Platform::is_phone(); }

QString GraphicsMode::saved_choice(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) return MODES[0];
    engine::ConfigFile cfg(path);
    if (!cfg.load()) return MODES[0];
    const QString value = cfg.get(QString::fromLatin1(SECTION), QString::fromLatin1(KEY)).to_text();
    return value == QLatin1String(COMPATIBILITY_VALUE) ? MODES[1] : MODES[0];
}

QString GraphicsMode::startup_choice()
{
    if (_launch_choice.isEmpty()) _launch_choice = saved_choice();
    return _launch_choice;
}

GraphicsMode::Error GraphicsMode::save_choice(const QString& choice, const QString& path)
{
    if (!MODES.contains(choice)) return INVALID_PARAMETER;
    if (!available()) return UNAVAILABLE;
    if (path.isEmpty()) return CANT_WRITE;
    startup_choice();  // this run's choice stays the one it started with
    // A fresh file: nothing of an earlier one is kept.
    engine::ConfigFile cfg(path);
    const bool compat = choice == MODES[1];
    cfg.set(QString::fromLatin1(SECTION), QString::fromLatin1(KEY),
            engine::Var(QString::fromLatin1(compat ? COMPATIBILITY_VALUE : MODERN_VALUE)));
    return cfg.save() ? OK : CANT_WRITE;
}

QString GraphicsMode::current_caption()
{
    // Quick may be using OpenGL without launch having asked for it; the caption then stays Modern,
    // which is why _forced is tested as well.
    const bool compat = _forced && QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
    return compat ? QStringLiteral("Compatibility") : QStringLiteral("Modern");
}

void GraphicsMode::launch(const QString& path)
{
    // An empty string means not read yet. startup_choice fills the same field without selecting a
    // renderer, so launch has to come before it, or it returns here and the saved choice is not
    // applied.
    if (!_launch_choice.isEmpty()) return;
    _launch_choice = saved_choice(path);
    if (available() && _launch_choice == MODES[1]) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        _forced = true;
    }
}

QString GraphicsMode::map_surface()
{
    const QString v = engine::settings().get(MAP_SURFACE);
    return MAP_SURFACES.contains(v) ? v : MAP_SURFACES[0];
}

void GraphicsMode::_reset()
{
    _launch_choice.clear();
    _forced = false;
}
