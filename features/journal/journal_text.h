#pragma once
// The journal's text makers: whole numbers in the money form, waits, UTC times, damage
// amounts, words from keys, craft fates, poll time left, the Scrip and bounty readers and the
// board grid's columns. Pure: no widgets.

#include "engine/var.h"

#include <QColor>
#include <QString>

#include <optional>

class JournalText {
public:
    JournalText() = delete;

    // Digits in groups of three with commas, a leading minus for negatives.
    static QString grouped(qint64 value);
    // Below a day the codex wait ("now", "under 1 min", minutes, hours); from a day on "%d d"
    // or "%d d %d h"; no-break spaces.
    static QString wait(qint64 seconds);
    // Unix seconds as "2026-01-31 18:05 UTC".
    static QString utc(qint64 seconds);
    // The UTC time of day with seconds, "18:05:09".
    static QString time_of_day(double seconds);
    // A damage amount rounded to the nearest whole number, halves away from zero.
    static qint64 rounded(double amount);
    // A key as words: underscores become blanks, each word capitalised.
    static QString words(const QString& key);
    // The damage kind's name: the palette's name, else the key as words.
    static QString damage_name(const QString& kind);

    // Craft fates.
    struct Fate {
        QString word, why;
        QColor tone;
    };
    static Fate fate(const QString& key);
    static QString craft_fate_text(const engine::Dict& row);

    // A poll's time left as "%d d %d h left", "%d h %d min left" or "%d min left" (at least 1).
    static QString poll_left(qint64 seconds);

    // A whole number as typed: digits with an optional sign; none past 64 bits.
    static std::optional<qint64> whole(const QString& text);
    // The Scrip of a trade offer: the money form ("1,000" is 1000) or plain digits; a negative,
    // a fraction, text or a number past 64 bits is not valid.
    static std::optional<qint64> scrip(const QString& text);

    // The Leaders grid's columns for a room in px (phone: always 2).
    static int board_columns(double room, bool phone);
};
