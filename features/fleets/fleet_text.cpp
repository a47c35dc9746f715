/*
 * Strips characters that could disturb a shown line, and turns row ids of differing types into one
 * comparable text.
 */
#include "fleets/fleet_text.h"

#include <cmath>

bool FleetText::unsafe(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f ||
           c == 0x061c;
}

QString FleetText::plain(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Works on whole code points, so a surrogate pair is not split.
    for (char32_t c : text.toUcs4())
        if (!unsafe(c)) out += QString::fromUcs4(&c, 1);
    return out.trimmed();
}

QString FleetText::id_of(const engine::Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_int()) return QString::number(id.to_int());
    if (id.is_float()) {
        const double v = id.to_float();
        // Below 9e15 a double holds whole numbers exactly: 42.0 becomes "42", 4.5 becomes "".
        if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15) return QString::number(qint64(v));
    }
    return QString();
}
