#pragma once
// Outside text (from the server or other players) made safe for the client's printed log.

#include <QString>

namespace engine {

// The text on one line: control characters (C0, DEL, C1), the Unicode line and paragraph
// separators and the bidirectional overrides and isolates are written as escapes ("\n", "\r",
// "\t", "\x1b", "\u2028"), and a backslash as two, so no text can start or fake a line.
QString printable(const QString& text);

}  // namespace engine
