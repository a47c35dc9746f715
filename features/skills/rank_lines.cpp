/*
 * Turns a skill's effect data into the text lines that tell what its ranks give, what locked tiers
 * cost and what the next rank adds. Ranks count from 1 across three tiers of equal length, with 0
 * for untrained, and tiers count from 0. The row is checked once up front, and the later steps
 * read its effects without checking their types again. Numbers and their unit signs are made
 * apart, so a list of values can carry the sign once at its end.
 */
#include "skills/rank_lines.h"

#include "skills/skill_model.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Differences up to this size count as no change, so floating-point noise isn't shown as a gain.
constexpr double TINY = 1e-9;

QString label_of(const Dict& effect) { return effect.get_text(QStringLiteral("label")); }

// Only tiers 1 and 2 have a price; the first tier gives 0. Callers show a price only when it is
// above 0.
qint64 price_of(const Dict& prices, int tier)
{
    if (tier < 1 || tier > 2) return 0;
    return SkillModel::whole(prices.value(SkillModel::TIER_KEYS[tier]), 0, -1000000000000LL, 1000000000000LL);
}

}  // namespace

// Percent values are used as they are, while chance, rise and cut are fractions: 0.05 becomes 5. A
// cut is stored positive and gets its minus here.
QString RankLines::unit_number(const QString& unit, double value)
{
    if (unit == QLatin1String("percent")) return u'+' + SkillModel::_num(value, 2);
    if (unit == QLatin1String("chance") || unit == QLatin1String("rise")) return u'+' + SkillModel::_num(100.0 * value, 2);
    if (unit == QLatin1String("cut")) return u'-' + SkillModel::_num(100.0 * value, 2);
    if (unit == QLatin1String("times")) return u'+' + SkillModel::_num(value, 4);
    if (unit == QLatin1String("hexes") || unit == QLatin1String("steps")) {
        // Hexes and steps are whole: 2.6 gives +3, while 0.4, negative and non-finite values give
        // a plain 0. The ceiling keeps the conversion to qint64 in range.
        const double r = std::isfinite(value) ? std::round(value) : 0.0;
        return r > 0.0 ? QStringLiteral("+%1").arg(qint64(std::min(r, 1.0e15))) : QStringLiteral("0");
    }
    return SkillModel::_num(value, 2);
}

QString RankLines::unit_sign(const QString& unit)
{
    if (unit == QLatin1String("percent") || unit == QLatin1String("chance") || unit == QLatin1String("rise") ||
        unit == QLatin1String("cut"))
        return QStringLiteral("%");
    if (unit == QLatin1String("times")) return QStringLiteral("×");
    if (unit == QLatin1String("hexes")) return QStringLiteral(" hex");
    return QString();
}

QString RankLines::effect_text(const Dict& effect, double value)
{
    QString label = label_of(effect);
    if (label.isEmpty()) label = effect.get_text(QStringLiteral("stat"));
    const QString unit = effect.get_text(QStringLiteral("unit"));
    return label + u' ' + unit_number(unit, value) + unit_sign(unit);
}

// Each effect needs a value for every rank of the three tiers, so 5 ranks per tier need at least
// 15; extra values are allowed. One bad effect rejects the whole row.
bool RankLines::has_ranks(const Dict& row, int per_tier)
{
    const Var& effects = row.value(QStringLiteral("effects"));
    if (!effects.is_array() || effects.array().isEmpty()) return false;
    const qsizetype need = 3 * qsizetype(std::max(1, per_tier));
    for (const Var& e : effects.array()) {
        if (!e.is_dict()) return false;
        const Var& ranks = e.dict().value(QStringLiteral("ranks"));
        if (!ranks.is_array() || ranks.array().size() < need) return false;
    }
    return true;
}

// Rank 1 is element 0. Untrained gives 0, so the gain of the first rank is its full value.
double RankLines::_at(const Dict& effect, int rank)
{
    if (rank <= 0) return 0.0;
    const Array ranks = effect.get_array(QStringLiteral("ranks"));
    return rank - 1 < ranks.size() ? SkillModel::number(ranks[rank - 1]) : 0.0;
}

// With 5 ranks per tier, rank 7 is number 2 of the second tier: 6 / 5 = 1 and 6 % 5 + 1 = 2. Rank
// 0 would be named like rank 1, so callers handle untrained themselves.
QString RankLines::_rank_name(int rank, int per_tier)
{
    const int r = std::max(1, per_tier);
    const int t = std::clamp((rank - 1) / r, 0, 2);
    return QStringLiteral("%1 %2").arg(SkillModel::TIER_NAMES[t]).arg((std::max(1, rank) - 1) % r + 1);
}

QStringList RankLines::rank_lines(const Dict& row, int rank, int held, const Dict& prices, int per_tier, bool full)
{
    // The clamp comes before has_ranks so that the check covers the same number of ranks the loops
    // below read.
    const int per = std::clamp(per_tier, 1, int(SkillModel::PER_TIER_MOST));
    QStringList out;
    if (!has_ranks(row, per)) return out;
    const int top = 3 * per;
    rank = std::clamp(rank, 0, top);
    held = std::clamp(held, 0, 2);
    const Array effects = row.get_array(QStringLiteral("effects"));
    for (const Var& v : effects) {
        const Dict& e = v.dict();
        const QString unit = e.get_text(QStringLiteral("unit"));
        const QString now = rank > 0 ? _rank_name(rank, per) + u' ' + unit_number(unit, _at(e, rank)) + unit_sign(unit)
                                     : QStringLiteral("untrained");
        out << QStringLiteral("%1, now %2:").arg(label_of(e), now);
        if (!full) {
            QString gate;
            // The short form names the price of the next locked tier, even when the top rank lies
            // two tiers up.
            if (held < 2 && price_of(prices, held + 1) > 0)
                gate = QStringLiteral(" (%1 unlocks for %2 Scrip)")
                           .arg(SkillModel::TIER_NAMES[held + 1], SkillModel::grouped(price_of(prices, held + 1)));
            out << QStringLiteral("  Top, %1: %2%3").arg(_rank_name(top, per), effect_text(e, _at(e, top)), gate);
        } else {
            for (int t = 0; t < 3; ++t) {
                QStringList numbers;
                for (int k = 0; k < per; ++k) {
                    // With 5 ranks per tier, t = 1 and k = 2 give rank 8. Brackets mark the
                    // current rank; untrained marks none.
                    const int r = t * per + k + 1;
                    const QString n = unit_number(unit, _at(e, r));
                    numbers << (r == rank ? u'[' + n + u']' : n);
                }
                QString gate;
                // Tiers above the held one show their price, or only that they are locked when
                // there is none. The last tier adds that Advanced comes first while that is still
                // locked too.
                if (t > held) {
                    const qint64 p = price_of(prices, t);
                    if (p > 0)
                        gate = QStringLiteral(" (unlock %1 Scrip%2)")
                                   .arg(SkillModel::grouped(p), t == 2 && held < 1 ? QStringLiteral(", after Advanced") : QString());
                    else gate = QStringLiteral(" (locked)");
                }
                out << QStringLiteral("  %1: %2%3%4")
                           .arg(SkillModel::TIER_NAMES[t], numbers.join(QStringLiteral(" / ")), unit_sign(unit), gate);
            }
        }
        if (e.value(QStringLiteral("cap")).is_number())
            out << QStringLiteral("  Every skill on one ship adds at most %1.")
                       .arg(effect_text(e, SkillModel::number(e.value(QStringLiteral("cap")))));
        if (e.value(QStringLiteral("floor")).is_number())
            out << QStringLiteral("  A job fee never drops under %1 Scrip after the cut.")
                       .arg(SkillModel::grouped_whole(SkillModel::number(e.value(QStringLiteral("floor")))));
    }
    // Leaving here matters: past the last rank _at can give 0, which would read as a loss.
    if (rank >= top) {
        out << QStringLiteral("Fully trained.");
        return out;
    }
    QStringList parts;
    for (const Var& v : effects) {
        const Dict& e = v.dict();
        const QString unit = e.get_text(QStringLiteral("unit"));
        const double now = _at(e, rank);
        const double next = _at(e, rank + 1);
        const double gain = next - now;
        // The new total comes first, then the gain in brackets: going from 4 to 6 percent shows
        // the value 6 with a gain of 2.
        if (std::abs(gain) > TINY) {
            parts << QStringLiteral("%1 (%2%3)").arg(effect_text(e, next), unit_number(unit, gain), unit_sign(unit));
            continue;
        }
        QString later;
        // The next rank changes nothing, so the search starts one further and stops at the first
        // rank that differs. With values 1, 1, 2 at rank 1 it names rank 3.
        for (int r = rank + 2; r <= top; ++r)
            if (std::abs(_at(e, r) - now) > TINY) {
                later = QStringLiteral("%1: nothing new; %2 brings %3").arg(label_of(e), _rank_name(r, per), effect_text(e, _at(e, r)));
                break;
            }
        parts << (later.isEmpty() ? QStringLiteral("%1: nothing new").arg(label_of(e)) : later);
    }
    out << QStringLiteral("Next rank (%1): %2.").arg(_rank_name(rank + 1, per), parts.join(QStringLiteral(", ")));
    return out;
}
