/*
 * Prepares text for two uses. For the log, printable() writes troublesome characters as escapes,
 * so its result can grow; for labels, bounded() cuts the text and one_line() also turns control
 * characters into spaces, one for one, so the length stays within the limit.
 */
#include "engine/printable.h"

namespace engine {

namespace {

bool needs_escape(char16_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f ||
           c == 0x061c;
}

}  // namespace

QString printable(const QString& text) {
    bool plain = true;
    for (const QChar c : text) {
        if (c == u'\\' || needs_escape(c.unicode())) {
            plain = false;
            break;
        }
    }
    if (plain) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // Doubled so that a typed backslash and "n" stays distinct from an escaped line feed.
        if (c == u'\\') {
            out += QLatin1String("\\\\");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (needs_escape(c)) {
            out += c <= 0xff ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            out += qc;
        }
    }
    return out;
}

QString bounded(const QString& text, qsizetype max) {
    if (max <= 0) return QString();
    if (text.size() <= max) return text;
    qsizetype keep = max - 1;  // room for the ellipsis
    // With max 4, keep is 3; if the unit at index 2 is a high surrogate, its partner would be cut
    // off, so keep drops to 2.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QChar(0x2026);
}

QString one_line(const QString& text, qsizetype max) {
    // Bounded first (with room for the separators): a huge text is never walked whole.
    QString out = bounded(text, max);
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f) || u == 0x2028 || u == 0x2029) c = u' ';
    }
    return out;
}

}  // namespace engine
