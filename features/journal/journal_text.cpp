/*
 * Turns amounts, times and keys into display text, reads typed amounts back into numbers and works
 * out how many columns the boards get. The functions keep no state beyond one constant table, so
 * they can be called in any order. Keys without a name of their own fall back to a capitalised
 * form of the key, and typed text that is not a proper number comes back as no value, so it can't
 * be mistaken for 0.
 */
#include "journal/journal_text.h"

#include "art/sheet_codex_parts.h"
#include "kit/palette.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

QString JournalText::grouped(qint64 value)
{
    // The magnitude as unsigned, so the 64-bit minimum has one too.
    const quint64 mag = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(mag);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The first group takes the digits left over from threes. 1234567 has 7 digits, so one
        // leads and commas go before positions 1 and 4: 1,234,567. With six digits nothing is left
        // over, and the test for i > 0 prevents a comma at the front.
        if (i > 0 && (i - lead) % 3 == 0) out += u',';
        out += digits.at(i);
    }
    return value < 0 ? u'-' + out : out;
}

// From one day up, minutes are dropped and an hour count of 0 is left out: 90000 seconds gives "1
// d 1 h", 172800 gives "2 d".
QString JournalText::wait(qint64 seconds)
{
    if (seconds < 86400) return Codex::wait(seconds);
    const qint64 days = seconds / 86400;
    const qint64 hours = (seconds % 86400) / 3600;
    QString out = hours == 0 ? QStringLiteral("%1 d").arg(days) : QStringLiteral("%1 d %2 h").arg(days).arg(hours);
    // Non-breaking spaces keep the text from being split over two lines.
    out.replace(u' ', Codex::NBSP);
    return out;
}

QString JournalText::utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral(" UTC");
}

QString JournalText::time_of_day(double seconds)
{
    // Converting NaN or an infinity to an integer is undefined, so those count as 0.
    const qint64 s = std::isfinite(seconds) ? qint64(std::floor(seconds)) : 0;
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -1 gives 86399, shown as 23:59:59.
    const qint64 day = ((s % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(day / 3600, 2, 10, QChar(u'0'))
        .arg((day % 3600) / 60, 2, 10, QChar(u'0'))
        .arg(day % 60, 2, 10, QChar(u'0'));
}

qint64 JournalText::rounded(double amount)
{
    if (!std::isfinite(amount)) return 0;
    const double r = std::round(amount);  // halves away from zero
    // The limits lie just below the 64-bit range, so the cast at the end can't overflow; amounts
    // from 9.2e18 up become the largest value.
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(r);
}

QString JournalText::words(const QString& key)
{
    // Skipping empty parts means doubled underscores leave no gap: "heavy__hull" gives "Heavy
    // Hull".
    QStringList parts = QString(key).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString& p : parts) p = p.left(1).toUpper() + p.mid(1);
    return parts.join(u' ');
}

QString JournalText::damage_name(const QString& kind)
{
    const QString named = Pal::damage_name(kind);
    return named.isEmpty() ? words(kind) : named;
}

JournalText::Fate JournalText::fate(const QString& key)
{
    static const QHash<QString, Fate> table{
        {"fitted", {"Fitted", "on a ship of yours", Pal::SEA}},
        {"stash", {"In stash", "in your stash now", Pal::SEA}},
        {"scrapped", {"Scrapped", "reprocessed, or used up by module research", Pal::INK_400}},
        {"lost", {"Lost", "destroyed with its hull", Pal::FLARE}},
        {"traded", {"Traded", "given in a direct trade", Pal::AZURE}},
        {"sold", {"Sold", "sold on the market", Pal::AZURE}},
        {"elsewhere", {"Elsewhere", "not fitted and not in your stash: in a hold, a structure or a trade window", Pal::INK_400}},
    };
    const auto it = table.constFind(key);
    if (it != table.constEnd()) return *it;
    // An unknown fate still gets a readable word, with the raw key as its description.
    return Fate{words(key), key, Pal::INK_400};
}

QString JournalText::craft_fate_text(const engine::Dict& row)
{
    // A row without an id is settled here, before its fate is looked at.
    if (row.get_text(QStringLiteral("id")).isEmpty()) return QStringLiteral("Built");
    const QString key = row.get_text(QStringLiteral("fate"));
    const QString word = fate(key).word;
    const QString to = row.get_text(QStringLiteral("to"));
    if (to.isEmpty()) return word;
    // Only fitted, traded and sold name a target; for other fates it is dropped. Both texts go in
    // with one arg call, so a percent marker in a name stays as it is.
    if (key == QLatin1String("fitted")) return QStringLiteral("%1 on %2").arg(word, to);
    if (key == QLatin1String("traded") || key == QLatin1String("sold")) return QStringLiteral("%1 to %2").arg(word, to);
    return word;
}

QString JournalText::poll_left(qint64 seconds)
{
    const qint64 l = std::max<qint64>(0, seconds);
    if (l >= 86400) return QStringLiteral("%1 d %2 h left").arg(l / 86400).arg((l % 86400) / 3600);
    if (l >= 3600) return QStringLiteral("%1 h %2 min left").arg(l / 3600).arg((l % 3600) / 60);
    // The last minute and a poll already at 0 both read "1 min left", never 0.
    return QStringLiteral("%1 min left").arg(std::max<qint64>(1, l / 60));
}

std::optional<qint64> JournalText::whole(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') i = 1;
    if (i >= t.size()) return std::nullopt;
    // isDigit also accepts digits of other scripts, so the code point test limits the input to
    // ASCII. A second sign or an inner space is refused here too.
    for (qsizetype k = i; k < t.size(); ++k)
        if (!t.at(k).isDigit() || t.at(k).unicode() > 127) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);  // fails past 64 bits
    if (!ok) return std::nullopt;
    return v;
}

std::optional<qint64> JournalText::scrip(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.contains(u',')) {
        // The money form: groups of three after the first.
        const QStringList groups = t.split(u',');
        // "12,345" passes and becomes 12345, while "1,23" and ",123" are refused.
        if (groups.first().isEmpty() || groups.first().size() > 3) return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3) return std::nullopt;
        t = groups.join(QString());
    }
    // Refuses "-0" as well, which would parse to 0 and pass the sign test below.
    if (t.startsWith(u'-')) return std::nullopt;
    const std::optional<qint64> v = whole(t);
    if (!v || *v < 0) return std::nullopt;
    return v;
}

int JournalText::board_columns(double room, bool phone)
{
    if (phone) return 2;
    // Adding 10 to the room allows for one gap fewer than there are columns. A room of 700 gives
    // 710 / 230, so 3 columns, which need 680; a room of 100 gives 0, raised to 1 by the clamp.
    const int n = int(std::floor((room + 10.0) / (220.0 + 10.0)));
    return std::clamp(n, 1, 4);
}
