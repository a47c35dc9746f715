#pragma once
// Where the charter sheet finds the classes of its hosted tabs, by tab key. A tab without a
// maker is drawn by the null stand-in; the Claims tab without one stays shut. Families above
// the charter register here (holdings from main/); tests fill or empty it.

#include <QString>

#include <functional>

class CharterHostedTab;

class CharterTabRegistry {
public:
    CharterTabRegistry() = delete;
    using Maker = std::function<CharterHostedTab*()>;

    static void set(const QString& key, Maker maker);
    static void remove(const QString& key);
    static bool has(const QString& key);
    // A fresh tab of that key; the null stand-in when no maker is set.
    static CharterHostedTab* make(const QString& key);
};
