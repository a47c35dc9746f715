#pragma once
// The radio's voice lines with the caption of each recording set, and the ambience beds' rules:
// which bed a situation wants, a bed's level at a gain share, and the equal-power cross-fade.

#include <QList>
#include <QString>

struct VoiceLine {
    const char* name;
    const char* basic;
    const char* mastered;
};

class VoiceLines {
public:
    VoiceLines() = delete;

    static constexpr qint64 GAP_MS = 4000;
    static constexpr double BED_FADE_S = 3.0;
    static constexpr double BED_FLOOR_DB = -80.0;
    static constexpr double BASIC_TRIM_DB = -5.0;
    static constexpr double DUCK_DB = -12.0;

    static const QList<VoiceLine>& table();
    static bool known(const QString& name);
    // The caption of the mastered recording when aaa and that set has one, else the basic one;
    // empty for an unknown name.
    static QString caption_of(const QString& name, bool aaa = false);
    // The level of a voice line: mastered or basic recording.
    static double line_db(bool mastered);

    static QString bed_for(bool docked, bool in_game = true);
    static double bed_db(const QString& sound, double share, bool duck);
    // The angle a player's fade starts from: front players rise along the sine, others fall
    // along the cosine, each from its present share.
    static double start_angle(double share, bool front);
    // The share at a fade's progress (0 to 1) from its start angle.
    static double share_at(double start, double progress, bool front);
};
