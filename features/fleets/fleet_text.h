#pragma once
// Names from other players and the server, made safe to show: plain text without control,
// line-separator or bidirectional formatting characters, blanks trimmed.

#include "engine/var.h"

#include <QString>

class FleetText {
public:
    FleetText() = delete;
    // The text with every control (C0, DEL, C1), line and paragraph separator and
    // bidirectional mark, embedding, override and isolate removed, then trimmed.
    static QString plain(const QString& text);
    static bool unsafe(char32_t c);
    // A row id as text: a text as sent, a whole number written in digits; "" otherwise.
    static QString id_of(const engine::Var& id);
};
