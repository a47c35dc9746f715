/*
 * Decides whether debug hooks and the plain-connection flag take effect. The overloads without a
 * dev argument pass in DevOnly::on(), while those with one hold the logic, so both answers can be
 * tried in any build.
 */
#include "kit/debug_gate.h"

#include <QDebug>

bool DebugGate::available() { return available(DevOnly::on()); }

bool DebugGate::available(bool dev) { return dev && DevOnly::has_hook(QString::fromLatin1(ENTRY)); }

DevHookRef DebugGate::load_script(const QString& path) { return load_script(path, DevOnly::on()); }

DevHookRef DebugGate::load_script(const QString& path, bool dev)
{
    // The prefix includes the slash, so "debugger/x" fails here; "debug/../x" passes this test and
    // is stopped by the next one.
    if (!path.startsWith(QLatin1String(FOLDER))) return nullptr;
    if (path.contains(QLatin1String(".."))) return nullptr;
    if (!dev) return nullptr;
    return DevOnly::script(path, dev);
}

bool DebugGate::plain_arg(const QStringList& args, bool dev)
{
    return dev && args.contains(QString::fromLatin1(PLAIN_FLAG));
}

bool DebugGate::honour_plain(const QStringList& args) { return honour_plain(args, DevOnly::on()); }

bool DebugGate::honour_plain(const QStringList& args, bool dev)
{
    const bool honoured = plain_arg(args, dev) && dev;
    // The notice appears only when the flag was given and refused; a run without the flag stays
    // silent.
    if (!honoured && args.contains(QString::fromLatin1(PLAIN_FLAG)))
        qInfo().noquote() << "--plain is ignored in a release build: it connects with TLS";
    return honoured;
}

QStringList DebugGate::checks() { return checks(DevOnly::on()); }

QStringList DebugGate::checks(bool dev)
{
    const DevHookRef entry = load_script(QString::fromLatin1(ENTRY), dev);
    if (!entry)
        return {QStringLiteral("The debug entry %1 could not be loaded.").arg(QString::fromLatin1(ENTRY))};
    // Keep the answer alive: array() refers into it.
    const engine::Var answer = entry->call(QStringLiteral("checks"));
    QStringList out;
    for (const engine::Var& v : answer.array()) {
        // Entries that are not text are dropped, so the result can be shorter than the hook's
        // answer.
        if (v.is_text()) out << v.to_text();
    }
    return out;
}
