#pragma once
// The mix of the sound effects: the cue tables (30 basic cues with their group and measured
// loudness, 25 event cues of the mastered set), groups, lanes and their voice caps, buses,
// levels, voice choice, variants, jitter, stereo placement and ducking. Pure: no engine, no
// clock, no random source (the caller passes its rolls).

#include <QList>
#include <QString>
#include <QStringList>

class SfxMix {
public:
    static constexpr double MASTER_OFFSET_DB = -9.0;
    static constexpr double UNKNOWN_LUFS = -16.3;
    static constexpr double DUCK_DB = -12.0;
    static constexpr double PITCH_JITTER = 0.03;
    static constexpr double GAIN_JITTER_DB = 1.0;
    static constexpr double PAN_WIDTH = 0.6;
    static constexpr int PAN_STEPS = 5;
    static constexpr double ZOOM_FLOOR_DB = -9.0;
    static constexpr int REPEAT_GUARD_MS = 60;
    static constexpr int VOICES = 8;

    // The screen place of a cue: share of the view's width, zoom relative to the fitting zoom.
    struct Place {
        double x = -1.0;
        double zoom = -1.0;
        bool given() const { return x >= 0.0; }
        bool operator==(const Place&) const = default;
    };
    static constexpr Place NO_PLACE{-1.0, -1.0};

    // One playback voice as the mix sees it.
    struct Slot {
        bool busy = false;
        QString lane;
        qint64 at = 0;
        double heard = 0.0;
        double base = 0.0;
        QString cue;
    };

    static const QStringList& basic_names();
    // The event cues in the order of their table.
    static const QStringList& event_names();
    static bool is_basic(const QString& name);
    static bool is_event(const QString& name);
    // A cue of either table: the only names a sound file is looked up for.
    static bool known(const QString& name);

    // Measured loudness of a basic file (LUFS); UNKNOWN_LUFS for a name not in the table.
    static double basic_lufs(const QString& name);
    static QString group_of(const QString& sound, bool voice_line = false);
    static QString lane_of(const QString& sound, bool voice_line = false);
    // The loudness target of a group (LUFS); 0 for an unknown group.
    static double target_of(const QString& group);
    // Voices a lane may hold at most (8 for a lane not in the table).
    static int lane_cap(const QString& lane);
    static QString bus_of(const QString& sound, bool voice_line = false);
    static QString pan_bus(int step);
    // Extra trim of a mastered file (dB).
    static double mastered_trim(const QString& name);

    // The base level in dB of a file of the set (mastered or basic), trim included.
    static double mix_db(const QString& name, bool mastered, double trim_db = 0.0);
    // The heard loudness estimate of a file playing at base_db.
    static double heard_db(const QString& name, bool mastered, double base_db, bool voice_line = false);

    // The voice a new sound of lane takes, or -1 to drop it.
    static int pick_voice(const QList<Slot>& slots, const QString& lane, double heard);
    // The variant index among count files; last is the previous pick (-1 when none).
    static int pick_variant(int count, int last, double roll);
    struct Jittered {
        double pitch;
        double trim_db;
    };
    static bool jittered(const QString& name);
    static Jittered jitter(const QString& name, double pitch, double trim_db, double r, double s);

    static bool map_cue(const QString& name);
    static double pan_of(double x);
    static int pan_step(double pan);
    static double zoom_db(double ratio);
    static bool ducks(const QString& sound);
    static double duck_db(const QString& lane, bool duck_on);
};
