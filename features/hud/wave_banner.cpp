/*
 * Turns the current layer's raid row into one warning with a key, a text and a chip, or into
 * nothing when the row is absent, the wave is outside the warning time or its key was dismissed.
 * It keeps no state, so the caller holds the dismissed keys.
 */
#include "hud/wave_banner.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <cmath>

using engine::Dict;
using engine::Var;

QString WaveBanner::faction_word(const QString& faction)
{
    const QString name = Pal::faction_name(faction);
    if (!name.isEmpty()) return name;
    return faction.left(1).toUpper() + faction.mid(1);
}

std::optional<WaveBanner::Part> WaveBanner::part(const Dict& snap, const QSet<QString>& dismissed, double warn,
                                                 const QString& chip)
{
    const QString layer = snap.get_text(QStringLiteral("layer"));
    const Var& raids = snap.value(QStringLiteral("raids"));
    if (!raids.is_dict()) return std::nullopt;
    const Var& row = raids.dict().value(layer);
    if (!row.is_dict() || !row.dict().contains(QStringLiteral("wave_at"))) return std::nullopt;
    const double left = Kit::left_in(row, QStringLiteral("wave_at"));
    if (left <= 0.0 || left > warn) return std::nullopt;
    const qint64 wave = row.get_int(QStringLiteral("next_wave"));
    Part p;
    // The key carries layer and wave number, so dismissing wave 3 still lets wave 4 be announced.
    p.key = QStringLiteral("warn:wave:%1:%2").arg(layer).arg(wave);
    if (dismissed.contains(p.key)) return std::nullopt;
    // Rounding up shows 4.2 seconds as 5, and never 0, since left is above zero here.
    const qint64 secs = qint64(std::ceil(left));
    p.text = QStringLiteral("%1 incursion: wave %2 in %3 s")
                 .arg(faction_word(row.get_text(QStringLiteral("faction"))))
                 .arg(wave)
                 .arg(secs);
    p.chip = chip.isEmpty() ? QStringLiteral("Wave %1 in %2 s").arg(wave).arg(secs) : chip;
    return p;
}
