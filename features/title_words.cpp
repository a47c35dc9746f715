/*
 * Cuts a key into words and recases each, so "fooBar__baz" becomes "Foo Bar Baz".
 */
#include "features/title_words.h"

#include <QStringList>

QString TitleWords::of(const QString& key)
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
        // A run of capitals splits at each one: "HPMax" gives "H P Max".
        if (c.isUpper() && !word.isEmpty()) flush();
        word.append(c);
    }
    flush();
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(u' ');
}
