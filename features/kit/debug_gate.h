#pragma once
// The gate to development hooks under the debug folder and to the plain-connection flag.

#include "kit/dev_only.h"

#include <QString>
#include <QStringList>

class DebugGate {
public:
    DebugGate() = delete;

    static constexpr const char* FOLDER = "debug/";
    static constexpr const char* ENTRY = "debug/debug_entry";
    static constexpr const char* PLAIN_FLAG = "--plain";

    // A development build with the entry hook registered.
    static bool available();
    static bool available(bool dev);

    // The hook at path: nothing when the path is outside the debug folder, contains "..",
    // the build is not a development build, or no hook is registered there.
    static DevHookRef load_script(const QString& path = QString::fromLatin1(ENTRY));
    static DevHookRef load_script(const QString& path, bool dev);

    // dev and the arguments contain exactly "--plain".
    static bool plain_arg(const QStringList& args, bool dev);
    // Whether to connect without TLS; says so when "--plain" is given but not honoured.
    static bool honour_plain(const QStringList& args);
    static bool honour_plain(const QStringList& args, bool dev);

    // The entry hook's own gate checks; one failure sentence when the entry cannot be loaded.
    static QStringList checks();
    static QStringList checks(bool dev);
};
