#pragma once
// The licences page of the help panel: one rich text (the help panel's bracket markup) built from
// the notices shipped under assets/licenses/ (credits.json names the engine, the credited works,
// the outside components and the licence texts), with every outside text escaped.

#include "engine/var.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

class LicensesView {
public:
    LicensesView() = delete;

    static constexpr const char* DIR = "assets/licenses/";
    static constexpr const char* CREDITS = "credits.json";
    // Longest licence file read, in bytes.
    static constexpr qint64 MAX_FILE = 1024 * 1024;
    static inline const QString SEARCH = QStringLiteral(
        "licenses qt engine fonts icons chakra petch inter barlow condensed noto symbols symbols2 copyright "
        "lgpl gpl mit ofl apache zlib simdjson ordered-map third-party");

    static QString bbcode();
    static bool matches(const QString& needle);
    // The files of the credited works that are missing or empty, in page order.
    static QStringList missing();
    static QColor rule_tone();

    static QString _escape(const QString& text);
    static QString _head(const QString& text);
    static QString _dim(const QString& text);
    static QString _plain(const QString& text);
    // A line that credits font files one after another ("A.ttf: Copyright …") is broken before
    // each file name, so the view shows one credit a line instead of one long block.
    static QString _font_lines(const QString& text);
    // A licence file's text trimmed; "" when missing, unreadable, too long or not a plain name.
    static QString _file(const QString& name);
    static QString _build();
    // The engine's version text.
    static QString engine_version();
    // Forgets the built pages (tests).
    static void _reset() { _cache.clear(); }

private:
    static engine::Dict _credits();
    // The built pages live for the run.
    static inline QHash<bool, QString> _cache;
};

using Licenses = LicensesView;
