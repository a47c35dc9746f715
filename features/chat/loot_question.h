#pragma once
// Which open question the loot prompt asks: the first live fireteam roll or the first live
// server prompt, whichever has fewer seconds (the roll on a tie), with its line, its tail and
// its answers; and the words of the answer buttons the roster shares. Pure.

#include "engine/var.h"

#include <QList>
#include <QString>

class LootQuestion {
public:
    LootQuestion() = delete;

    static constexpr int MAX_CHOICES = 3;

    // The first dictionary of rows whose `left` is 0 or more; empty when none.
    static engine::Dict first_shown(const engine::Array& rows);

    enum class Kind { None, Roll, Prompt };
    struct Answer {
        QString key;
        QString text;
        QString tip;
        bool primary = false;
    };
    struct Shown {
        Kind kind = Kind::None;
        QString id;    // the roll's or the prompt's id
        QString text;  // "%s · %s (%d s)" and the tail
        QString tip;
        QList<Answer> answers;
    };
    static Shown choose(const engine::Array& rolls, const engine::Array& prompts);
    // " · %d more after this" and " · %d waiting in Fireteam chat" for everything but the shown.
    static QString tail(const engine::Array& rolls, const engine::Array& prompts, const engine::Dict& shown);
    static QString mode_prefix(const QString& mode);

    // A roll's answer button.
    static Answer pick(const QString& key);
    // A prompt's answer button.
    static Answer choice(const engine::Dict& choice, const QString& default_key, bool first);
    // A key with underscores as spaces and each word capitalised.
    static QString words(const QString& key);
    // An id as text (a number or a text on the wire).
    static QString id_text(const engine::Var& id);
};
