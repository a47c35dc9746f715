#pragma once
// Keys without a display word of their own, title-cased by one rule: underscores and blanks
// read as spaces, a capital after a lower-case letter starts a new word, each word starts with
// a capital and the rest of it is lower case; hyphens stay. Place names also split between
// letters and digits.

#include <QString>

class TitleWords {
public:
    TitleWords() = delete;
    static QString of(const QString& key, bool split_digits = false);
};
