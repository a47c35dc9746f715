/*
 * Holds the radio lines with their two captions and computes the levels and cross-fade shares of
 * the ambience beds. For a fade, the caller takes an angle from start_angle once, then feeds it to
 * share_at with growing progress, and passes the share to bed_db for a level.
 */
#include "sound/voice_lines.h"

#include "sound/sfx_mix.h"

#include <algorithm>
#include <cmath>

const QList<VoiceLine>& VoiceLines::table()
{
    static const QList<VoiceLine> lines{
        {"reinforcements", "Be advised: hostile reinforcements incoming.", "Enemy flanking us."},
        {"jammed", "They're jamming our signals.", "We've lost contact."},
        {"retreat", "Retreat now.", "Fall back to base."},
        {"hold", "Hold the line.", "Hold position."},
        {"defend", "Defend the perimeter.", "Cover me."},
        {"follow", "Copy that. Moving out.", "Move."},
        {"focus", "I see the target.", "Target acquired."},
        {"attack_move", "Pushing forward.", "Clear the sector."},
        {"contacts", "Multiple contacts.", "The enemy has been spotted."},
        {"clear", "Area clear.", "Hostile down."},
        {"heavy_fire", "Taking heavy fire.", "I'm hit, taking fire."},
        {"accomplished", "Mission accomplished.", "Command, we have secured the objective."},
    };
    return lines;
}

bool VoiceLines::known(const QString& name)
{
    for (const VoiceLine& l : table())
        if (name == QLatin1String(l.name)) return true;
    return false;
}

QString VoiceLines::caption_of(const QString& name, bool aaa)
{
    for (const VoiceLine& l : table())
        if (name == QLatin1String(l.name)) return QString::fromLatin1(aaa ? l.mastered : l.basic);
    return {};
}

double VoiceLines::line_db(bool mastered) { return SfxMix::MASTER_OFFSET_DB + (mastered ? 0.0 : BASIC_TRIM_DB); }

QString VoiceLines::bed_for(bool docked, bool in_game)
{
    if (!in_game) return {};
    return docked ? QStringLiteral("ambience_station") : QStringLiteral("ambience_space");
}

double VoiceLines::bed_db(const QString&, double share, bool duck)
{
    if (share <= 0.0) return BED_FLOOR_DB;
    // The share is an amplitude, hence 20 * log10. Half share while ducked gives -9 - 12 - 6 =
    // about -27 dB; the check above keeps zero out of the logarithm.
    const double db = SfxMix::MASTER_OFFSET_DB + (duck ? DUCK_DB : 0.0) + 20.0 * std::log10(std::min(share, 1.0));
    return std::max(db, BED_FLOOR_DB);
}

double VoiceLines::start_angle(double share, bool front)
{
    const double s = std::clamp(share, 0.0, 1.0);
    // Inverts the curve share_at follows, so a fade begun midway starts at the present share
    // without a jump. A front share of 0.6 and a back share of 0.8 give the same angle, and their
    // squares sum to 1.
    return front ? std::asin(s) : std::acos(s);
}

double VoiceLines::share_at(double start, double progress, bool front)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    // The rest of the way to a quarter turn is covered linearly, so the front ends at 1 and the
    // other at 0 from any start.
    const double angle = start + (M_PI / 2.0 - start) * p;
    return front ? std::sin(angle) : std::cos(angle);
}
