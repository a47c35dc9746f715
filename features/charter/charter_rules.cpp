/*
 * Turns numbers, keys, times and log lists into the sheet's text, and typed text and loose values
 * back into whole numbers. The functions are static and share no state; signed_money builds on
 * money, and amount reads money's grouped form back, so "-1,234" gives -1234.
 */
#include "charter/charter_rules.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <vector>

using engine::Dict;
using engine::Var;

QString CharterRules::short_number(double value)
{
    // Infinity and NaN must stop here, since casting them to qint64 is undefined.
    if (!std::isfinite(value)) return QStringLiteral("0");
    const double r = std::round(value);
    if (std::abs(value - r) <= 0.01) return QString::number(qint64(r));
    return QString::number(value, 'f', 2);
}

QString CharterRules::money(qint64 value)
{
    // Negated as unsigned, because the lowest qint64 has no positive counterpart to negate into.
    const quint64 mag = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(mag);
    QString out;
    // The size of the short first group. 1234567 has 7 digits, so lead is 1 and commas go before
    // digits 1 and 4: 1,234,567. With 6 digits lead is 0, and the i > 0 test keeps a comma off the
    // front.
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0) out += u',';
        out += digits.at(i);
    }
    return value < 0 ? u'-' + out : out;
}

QString CharterRules::signed_money(qint64 value)
{
    if (value == 0) return QString();
    const QString size = money(value < 0 ? -value : value);
    return (value < 0 ? MINUS : QStringLiteral("+")) + size.mid(size.startsWith(u'-') ? 1 : 0);
}

std::optional<qint64> CharterRules::amount(const QString& typed)
{
    QString t;
    t.reserve(typed.size());
    for (const QChar c : typed)
        if (c != u',' && !c.isSpace()) t += c;
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    // Takes the plain hyphen, not the MINUS sign that signed_money writes.
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        i = 1;
    }
    if (i >= t.size()) return std::nullopt;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Checked before it can overflow: a size past the cap is no amount.
        v = v * 10 + qint64(c - u'0');
        // v was at most 2^53 before this digit, so ten times that plus 9 is about 9e16, far inside
        // qint64.
        if (v > AMOUNT_MAX) return std::nullopt;
    }
    return negative ? -v : v;
}

QString CharterRules::book_time(qint64 unix_seconds, bool full)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unix_seconds, QTimeZone::utc());
    return at.toString(full ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("MM-dd HH:mm"));
}

QString CharterRules::words(const QString& key)
{
    // Skipping empty parts guarantees a first letter to capitalise: daily__pay gives Daily Pay.
    QStringList parts = QString(key).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString& p : parts) p[0] = p.at(0).toUpper();
    return parts.join(u' ');
}

QStringList CharterRules::new_lines(const QStringList& mark, const QStringList& lines)
{
    // The first n for which lines[0, size-n) equals the mark's tail of that length. Equivalent:
    // the longest prefix of lines that is a suffix of the mark. A prefix-function (KMP) over
    // lines + separator + mark finds it in linear time.
    const qsizetype a = lines.size();
    const qsizetype b = mark.size();
    if (a == 0) return {};
    std::vector<const QString*> s;
    s.reserve(size_t(a + 1 + b));
    for (const QString& l : lines) s.push_back(&l);
    s.push_back(nullptr);  // matches nothing
    for (const QString& m : mark) s.push_back(&m);
    const auto eq = [](const QString* x, const QString* y) { return x && y && *x == *y; };
    std::vector<qsizetype> pi(s.size(), 0);
    for (size_t k = 1; k < s.size(); ++k) {
        qsizetype j = pi[k - 1];
        while (j > 0 && !eq(s[k], s[size_t(j)])) j = pi[size_t(j - 1)];
        if (eq(s[k], s[size_t(j)])) ++j;
        pi[k] = j;
    }
    // The last value is the longest run that both starts lines and ends mark. Mark a, b, c against
    // lines b, c, d gives 2, so d alone is new.
    const qsizetype overlap = b > 0 ? pi.back() : 0;
    return lines.mid(overlap);
}

QStringList CharterRules::log_of(const Dict& snap)
{
    QStringList out;
    const Var& log = snap.value(QStringLiteral("log"));
    if (!log.is_array()) return out;
    for (const Var& l : log.array()) out << l.to_text();
    return out;
}

qint64 CharterRules::whole(const Var& v, qint64 fallback)
{
    if (!v.is_number()) return fallback;
    const double d = v.to_float();
    if (!std::isfinite(d)) return fallback;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return qint64(std::llround(d));
}
