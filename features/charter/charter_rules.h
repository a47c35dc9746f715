#pragma once
// The charter sheet's pure text and number rules: short numbers, the money form, signed book
// amounts, typed amounts, book times in UTC, key words, plural endings and the result line's
// log diff. No widgets.

#include "engine/var.h"

#include <QString>

#include <optional>

class CharterRules {
public:
    CharterRules() = delete;

    // The largest amount a typed field may carry: every whole number up to it is exact in a double.
    static constexpr qint64 AMOUNT_MAX = qint64(1) << 53;
    static inline const QString MINUS = QStringLiteral("\u2212");
    static inline const QString ARROW = QStringLiteral(" \u2192 ");

    // A whole number when within 0.01 of one, else two decimals (340.5 -> "340.50").
    static QString short_number(double value);
    // Groups of three with commas, a leading hyphen-minus for negatives.
    static QString money(qint64 value);
    // "+" or the minus sign U+2212, then the grouped size; empty for 0.
    static QString signed_money(qint64 value);
    // A typed amount: commas and blanks dropped, then a whole number with an optional sign. None
    // for an empty rest, anything not whole, or a size above AMOUNT_MAX.
    static std::optional<qint64> amount(const QString& typed);
    // A book time in UTC: "MM-dd HH:mm", or "yyyy-MM-dd HH:mm" when full.
    static QString book_time(qint64 unix_seconds, bool full);
    // A key as words: underscores become blanks, each word capitalised.
    static QString words(const QString& key);
    // "" for a count of 1, "s" otherwise.
    static QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }
    // The lines a log gained at its tail since the mark: the shortest tail n such that the lines
    // before it are empty, or are the mark's last lines of the same count. A log with no overlap
    // is wholly new; an unchanged one gains nothing. Linear in the two lengths.
    static QStringList new_lines(const QStringList& mark, const QStringList& lines);
    // The snapshot's log as texts (none when missing or not a list).
    static QStringList log_of(const engine::Dict& snap);
    // A number read as a whole number, rounded; fallback when not a number.
    static qint64 whole(const engine::Var& v, qint64 fallback = 0);
};
