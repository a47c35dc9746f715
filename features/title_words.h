#pragma once
// Keys without a display word of their own, title-cased by one rule: underscores read as
// spaces, a capital inside a word starts a new word, each word starts with a capital and the
// rest of it is lower case; hyphens stay.

#include <QString>

class TitleWords {
public:
    TitleWords() = delete;
    static QString of(const QString& key);
};
