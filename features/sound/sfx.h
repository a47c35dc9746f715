#pragma once
// The one node that plays every short sound of the client, asked for by cue name. It joins the
// node group "sfx" (the kit reaches it there through SoundSink). Eight voices on the mixer; the
// mix of SfxMix (levels to the group targets, lanes with caps, ducking under alarms, variants,
// jitter, stereo placement of map cues); the bus levels with the fade on window focus; the radio
// that speaks voice lines (assets/voice, assets/voice_aaa) and the two cross-faded ambience beds.
// Files: assets/sfx/<cue>.wav (basic set) and assets/sfx_aaa/<cue>.wav (mastered set), with
// variants _2 to _4, as a packed resource or from the content folder. Sound never reports
// failure: what cannot play is dropped.

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "kit/sound_sink.h"
#include "sound/sfx_mix.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>

class Sfx : public QObject, public SoundSink {
    Q_OBJECT
public:
    static inline const QString GROUP = QStringLiteral("sfx");

    struct Options {
        // Milliseconds since start-up (the frame clock when unset).
        std::function<qint64()> clock;
        // Uniform rolls from 0 to 1 for jitter and variants (a seeded generator when unset).
        std::function<double()> random;
        // The content folder holding assets/ (engine::content_dir() when empty).
        QString content;
        // Try the platform's audio output; false always uses the null sink.
        bool device = true;
        bool browser = false;
        // Join the frame loop's tick (off for tests that tick by hand).
        bool follow_frames = true;
    };

    explicit Sfx(Options options, QObject* parent = nullptr);
    Sfx() : Sfx(Options{}) {}
    ~Sfx() override;

    // Loads the basic set, applies the stored levels and joins the group; the mastered set
    // loads once the current frame ends.
    void enter();
    bool in_scene() const { return in_scene_; }
    void load_mastered();

    void play(const QString& name, double pitch = 1.0, double trim_db = 0.0, SfxMix::Place place = SfxMix::NO_PLACE);
    void ui(const QString& kind) override;
    bool workspace_ui(const QString& action) override;

    // Remembers the slider value of a bus and applies it.
    void set_level(const QString& bus, double value);
    // The last value given for a bus (Master counts as 1 until set); -1 when never given.
    double level(const QString& bus) const;
    // Applies a value to a bus of the run's table without any node.
    static void apply_level(const QString& bus, double value, double focus = 1.0);

    void focus_changed(bool focused);
    double focus_level() const { return focus_; }
    void set_focus_mute(bool on);
    bool focus_mute() const { return focus_mute_; }

    // Once per frame: renders what is due, clears finished voices (re-ducking), steps the fade.
    void tick();

    engine::AudioMixer& mixer() { return mixer_; }
    engine::AudioOutput& output() { return *output_; }
    const QList<SfxMix::Slot>& slots() const { return slots_; }
    bool duck_on() const;
    bool has_file(const QString& name) const;

    // ---- the radio and the ambience beds ----
    // The mixer's voices past the pool of eight: the radio, then the two bed players.
    static constexpr int RADIO = SfxMix::VOICES;
    static constexpr int BED = SfxMix::VOICES + 1;
    // The music node's two players, two voices each, after the beds.
    static constexpr int MUSIC = SfxMix::VOICES + 3;
    static constexpr int MUSIC_VOICES = 4;
    // Speaks a voice line when the radio is free: never over a playing line, never within 4 s
    // of the last start. A refused line is dropped.
    void say(const QString& name);
    bool radio_playing() const;
    // Makes the bed (or silence, for an empty name) the one that plays, with the 3 s cross-fade.
    void ambience(const QString& bed);
    QString bed_now() const { return bed_; }
    // A bed player's bed and gain share (0 to 1).
    QString bed_of(int player) const { return beds_[player].name; }
    double bed_share(int player) const { return beds_[player].share; }
    int bed_front() const { return front_; }

Q_SIGNALS:
    // A voice line started: its caption (of the set that plays) and its length in seconds.
    void said(const QString& name, const QString& caption, double seconds);

private:
    struct Files {
        QVector<unsigned> variants;   // main file first
        bool mastered = false;
    };

    qint64 now() const;
    double roll() const;
    QVector<unsigned> load_set(const QString& folder, const QString& name);
    const Files* files_of(const QString& name);
    void start_voice(int voice, unsigned buffer, const QString& lane, double heard, double base, const QString& cue,
                     const QString& bus, double pitch);
    void reduck();
    void refresh_slots();
    void apply_master();
    unsigned load_voice(const QString& folder, const QString& name);
    void apply_beds();
    void step_beds();

    Options options_;
    engine::AudioMixer mixer_;
    std::unique_ptr<engine::AudioOutput> output_;
    QMetaObject::Connection tick_link_;
    bool in_scene_ = false;
    bool mastered_loaded_ = false;
    QHash<QString, QVector<unsigned>> basic_;
    QHash<QString, QVector<unsigned>> mastered_;
    QHash<QString, unsigned> workspace_files_;
    QHash<QString, int> last_variant_;
    QHash<QString, qint64> asked_at_;
    QList<SfxMix::Slot> slots_;
    QHash<QString, double> levels_;
    double focus_ = 1.0;
    bool focus_mute_ = true;
    QHash<QString, unsigned> voice_basic_;
    QHash<QString, unsigned> voice_aaa_;
    qint64 radio_at_ = std::numeric_limits<qint64>::min() / 2;
    struct BedPlayer {
        QString name;
        double share = 0.0;
        double start = 0.0;
    };
    BedPlayer beds_[2];
    QString bed_;
    int front_ = -1;
    bool bed_fading_ = false;
    qint64 bed_fade_at_ = 0;
    struct Fade {
        bool running = false;
        double from = 1.0;
        double goal = 1.0;
        qint64 start = 0;
        double seconds = 0.0;
    } fade_;
};
