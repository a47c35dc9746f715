#pragma once
// Reading matter that ships with the game and that the server may replace with newer versions:
// help topics, patch notes and the gear guide. Keeps what the server sends in a cache in the
// user data folder (live_content/<kind>.json), valid only for the build that wrote it.

#include "engine/var.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class LiveContent {
public:
    LiveContent() = delete;

    // Kinds with their shipped files, in this order.
    static inline const QStringList KINDS{"help", "notes", "gear"};
    static constexpr const char* CACHE_DIR = "live_content";
    // Largest content accepted from the server or read back from the cache, as compact JSON.
    static constexpr qsizetype MAX_BYTES = 4 * 1024 * 1024;

    // The current content of a kind (empty when there is none), loaded on first use.
    static engine::Dict data(const QString& kind);
    static QString current_hash(const QString& kind);
    // The known kinds, in order, for which versions names a non-empty hash other than the
    // current one. The kinds returned are the only ones a later store accepts.
    static QStringList wanted(const engine::Var& versions);
    // Makes a server version current and writes it to the cache. Ignored for an unknown kind,
    // for a kind that wanted did not ask for, and for content over MAX_BYTES. True when taken.
    static bool store(const QString& kind, const QString& code, const engine::Dict& content);
    // The shipped file of a kind, parsed; null when the kind is unknown or its file is missing.
    static engine::Var bundled_data(const QString& kind);

    static void _load(const QString& kind);
    // First 16 hex digits of the SHA-256 of the shipped file; "" when it is missing.
    static QString _bundled_hash(const QString& kind);
    static QString _cache_path(const QString& kind);
    static QString _bundled_path(const QString& kind);
    // Forgets memory and pending asks (tests, a scene reload). Content in memory and the asks
    // live with the scene: the next session asks again.
    static void _reset();

private:
    static inline QHash<QString, engine::Dict> _data;
    static inline QHash<QString, QString> _hash;
    static inline QSet<QString> _loaded;
    static inline QSet<QString> _asked;
};
