/*
 * Cuts a key into words in one pass and joins them, capitalised, with single blanks.
 */
#include "art/title_words.h"

#include <QStringList>

// Runs of separators add no empty words, since flush skips an empty one. The key ringWorld7 gives
// Ring World7, or Ring World 7 with split_digits.
QString TitleWords::of(const QString& key, bool split_digits)
{
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) words.append(word);
        word.clear();
    };
    for (const QChar c : key) {
        if (c == u'_' || c.isSpace()) {
            flush();
            continue;
        }
        if (!word.isEmpty()) {
            const QChar prev = word.back();
            const bool camel = prev.isLower() && c.isUpper();
            const bool digits = split_digits && ((prev.isLetter() && c.isDigit()) || (prev.isDigit() && c.isLetter()));
            if (camel || digits) flush();
        }
        word.append(c);
    }
    flush();
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(u' ');
}
