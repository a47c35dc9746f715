/*
 * Answers questions about the machine from a Device built afresh on request, with the operating
 * system fixed at compile time and the touchscreen looked up at run time. The functions ending in
 * _on, and wire_name_for, work only from what they are passed, so any platform can be tried on any
 * machine; their plain counterparts feed them the real values. Two process-wide overrides, for the
 * arguments and the headless answer, take precedence over what Qt reports.
 */
#include "kit/platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QSysInfo>

namespace {
// The run's arguments and display; tests override them.
std::optional<QStringList> g_user_args;
std::optional<bool> g_headless;

// Android must be tested before Linux, because Qt defines Q_OS_LINUX on Android too.
QString os_name_of_build()
{
#if defined(Q_OS_WASM)
    return QStringLiteral("Web");
#elif defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::productType();
#endif
}

bool display_has_touchscreen()
{
    // A plain QCoreApplication, or none at all, has no display to ask, so the answer is no
    // touchscreen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    for (const QInputDevice* dev : QInputDevice::devices()) {
        if (dev && dev->type() == QInputDevice::DeviceType::TouchScreen) return true;
    }
    return false;
}
}  // namespace

Platform::Device Platform::device()
{
    Device d;
    d.os_name = os_name_of_build();
#if defined(Q_OS_WASM)
    d.web = true;
    // The browser's system as Qt reports it on the web.
    const QString product = QSysInfo::productType().toLower();
    d.browser_mobile = product.contains(QLatin1String("android")) || product.contains(QLatin1String("ios"));
#endif
    d.touchscreen = display_has_touchscreen();
    return d;
}

bool Platform::is_web() { return device().web; }

QString Platform::wire_name() { return wire_name_for(device().os_name); }

QString Platform::wire_name_for(const QString& os_name)
{
    if (os_name == QLatin1String("Android")) return QStringLiteral("android");
    if (os_name == QLatin1String("Web")) return QStringLiteral("web");
    return QStringLiteral("desktop");
}

bool Platform::is_phone_on(const Device& d)
{
    // On the web os_name is "Web" even on a phone, so the browser's own system decides.
    if (d.web) return d.browser_mobile;
    return d.os_name == QLatin1String("Android") || d.os_name == QLatin1String("iOS");
}

bool Platform::is_phone() { return is_phone_on(device()); }

bool Platform::touch_available_on(const Device& d)
{
    // The touchscreen flag counts only on the web: a Windows laptop with a touchscreen still
    // answers false here.
    if (d.web) return d.touchscreen;
    return d.os_name == QLatin1String("Android") || d.os_name == QLatin1String("iOS");
}

bool Platform::touch_available() { return touch_available_on(device()); }

bool Platform::fingers_first_on(const Device& d, const QStringList& args)
{
    return is_phone_on(d) || args.contains(QStringLiteral("--touch"));
}

bool Platform::fingers_first() { return fingers_first_on(device(), user_args()); }

bool Platform::headless()
{
    if (g_headless) return *g_headless;
    // This test precedes platformName, which means something only once a GUI application exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

void Platform::set_headless_override(std::optional<bool> headless) { g_headless = headless; }

QStringList Platform::user_args()
{
    if (g_user_args) return *g_user_args;
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::arguments().mid(1);
}

void Platform::set_user_args(std::optional<QStringList> args) { g_user_args = std::move(args); }

QString Platform::renderer_kind()
{
    // Headless is asked first, so a phone build without a display gives "none", not "mobile".
    if (headless()) return QStringLiteral("none");
    if (is_phone() || is_web()) return QStringLiteral("mobile");
    return QStringLiteral("full");
}
