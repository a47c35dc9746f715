/*
 * Turns the server's tier view into the short strings of the test tier card. Each text method
 * looks the tier's row up again with row() and reads the figures through num_of and whole_of, so a
 * missing or mistyped field gives a default instead of a broken line. With play set, the numbers
 * line and the tooltip take the multiplier from mults, and the row then only proves that the view
 * has arrived. Nothing is kept between calls.
 */
#include "skills/tier_text.h"

#include "art/market_parts.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

double num_of(const Var& v, double fallback)
{
    if (!v.is_number()) return fallback;
    const double d = v.to_float();
    return std::isfinite(d) ? d : fallback;
}

qint64 whole_of(const Var& v)
{
    // Integers skip the route through double, which would lose digits above 2^53.
    if (v.is_int()) return v.to_int();
    const double d = num_of(v, 0.0);
    // The clamp keeps the cast inside qint64's range, since casting a larger double is undefined.
    // Fractions are cut toward zero: 1999.9 gives 1999.
    return qint64(std::clamp(std::trunc(d), -9.0e15, 9.0e15));
}

}  // namespace

QString TierText::_grouped(qint64 value) { return MarketParts::money(value); }

QString TierText::_num(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    const double nearest = std::round(value);
    // The tolerance grows with the value: 2.000001 is within 0.00002 of 2 and prints as "2", while
    // 1.5 keeps its decimal.
    const double room = std::abs(value) < 1.0 ? 0.00001 : 0.00001 * std::abs(value);
    if (std::abs(value - nearest) <= room && std::abs(nearest) < 9.0e15) return QString::number(qint64(nearest));
    return QString::number(value, 'f', 1);
}

Dict TierText::row(const Dict& view, const QString& tier)
{
    for (const Var& v : view.get_array(QStringLiteral("tiers")))
        if (v.is_dict() && v.dict().get_text(QStringLiteral("id")) == tier) return v.dict();
    return {};
}

QString TierText::name(const Dict& view, const QString& tier)
{
    const QString n = row(view, tier).get_text(QStringLiteral("name"));
    if (!n.isEmpty()) return n;
    // The position in TIERS picks the entry of NAMES, so both lists must keep the same order and
    // length. An unknown tier shows its raw id.
    const int i = int(TIERS.indexOf(tier));
    return i >= 0 ? NAMES[i] : tier;
}

QString TierText::numbers_text(const Dict& view, const QString& tier, bool play, const Dict& mults)
{
    const Dict r = row(view, tier);
    if (r.empty()) return QStringLiteral("…");
    if (play) {
        if (!mults.value(tier).is_number()) return QStringLiteral("…");
        return QStringLiteral("%1x play XP").arg(_num(num_of(mults.value(tier), 1.0)));
    }
    return QStringLiteral("%1 XP/h · week %2")
        .arg(_num(num_of(r.value(QStringLiteral("trickle")), 0.0)), _grouped(whole_of(r.value(QStringLiteral("week_cap")))));
}

QString TierText::pace_text(const Dict& view, const QString& tier)
{
    const Dict r = row(view, tier);
    if (r.empty()) return QString();
    const double mult = num_of(r.value(QStringLiteral("mult")), 1.0);
    const QString pace = mult <= 1.0 ? QStringLiteral("base") : QStringLiteral("%1x XP").arg(_num(mult));
    return QStringLiteral("full rate to %1 · %2").arg(_grouped(whole_of(r.value(QStringLiteral("week_cap")))), pace);
}

QString TierText::values_tip(const Dict& view, const QString& tier, bool play, const Dict& mults)
{
    const Dict r = row(view, tier);
    if (r.empty()) return QStringLiteral("loading.");
    if (play) {
        if (!mults.value(tier).is_number()) return QStringLiteral("loading.");
        return QStringLiteral("play trains skills at %1x XP; every tier can reach level 100, with no weekly limit.")
            .arg(_num(num_of(mults.value(tier), 1.0)));
    }
    QString share;
    // over_share is a fraction: 0.25 reads ", then 25%". Without it share stays empty and the
    // sentence runs straight on.
    if (view.value(QStringLiteral("over_share")).is_number())
        share = QStringLiteral(", then %1%").arg(_num(100.0 * num_of(view.value(QStringLiteral("over_share")), 0.0)));
    return QStringLiteral("trickle %1 XP an hour; trickle and play XP come in at the full rate to %2 a week%3 until the "
                          "Monday reset; unspent XP has no limit; every tier trains to Expert 5.")
        .arg(_num(num_of(r.value(QStringLiteral("trickle")), 0.0)), _grouped(whole_of(r.value(QStringLiteral("week_cap")))),
             share);
}

QStringList TierText::banner_lines(const QString& text)
{
    QStringList out;
    for (QString part : text.split(QStringLiteral(". "))) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        // The split eats the point of every part but the last, so it is put back here.
        if (!part.endsWith(u'.')) part += u'.';
        out << part;
    }
    return out;
}
