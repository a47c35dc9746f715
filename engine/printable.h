#pragma once
// Outside text (from the server or other players) made safe for the client's printed log, and
// bounded for the labels that show it.

#include <QString>

namespace engine {

// The text on one line: control characters (C0, DEL, C1), the Unicode line and paragraph
// separators and the bidirectional overrides and isolates are written as escapes ("\n", "\r",
// "\t", "\x1b", "\u2028"), and a backslash as two, so no text can start or fake a line.
QString printable(const QString& text);

// The text cut to at most max characters (UTF-16 units), never inside a surrogate pair; a text
// that was cut ends in an ellipsis. A label takes outside text through this once per change,
// so a huge text is never laid out nor copied again at every pass.
QString bounded(const QString& text, qsizetype max);

// Outside text for a label of one paragraph: line breaks (also the Unicode line and paragraph
// separators), tabs and the other control characters become spaces, then the text is bounded.
QString one_line(const QString& text, qsizetype max);

}  // namespace engine
