#pragma once
// The music node (group "music"): the track a situation wants by its region key (the tier
// track when its calm and drive pair ships, else the basic track of the table), two streamed
// players on bus Music cross-faded at every switch, the login music looping back to 6.5 s,
// a calm/drive pair in step with the drive share moving over 1.6 s in a fight, the mute of the
// Music slider (players stop; they start again at the track's start offset), and the ambience
// bed handed to the sound effects node (none on the title screen, once stopped and while
// muted). Track files load in the background and are polled once a frame; built tracks stay
// cached per key. A file that cannot be read is silence until the next switch.

#include "engine/audio/stream_player.h"
#include "kit/music_player.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <future>
#include <memory>

class Sfx;

class Music : public MusicPlayer {
    Q_OBJECT
public:
    static constexpr double DRIVE_FADE_S = 1.6;
    static constexpr double SKIP_FADE_S = 0.4;
    static constexpr double THEME_START_S = 4.5;
    static constexpr double LOGIN_LOOP_S = 6.5;
    static inline const QString LOGIN_FILE = QStringLiteral("assets/intro/login_music.ogg");

    struct Options {
        // Whether a file (a path under the content folder) ships; the packed resources and the
        // raw files of the content folder when unset.
        std::function<bool(const QString& rel)> file_exists;
        // The bytes of a file; read from the same places when unset. Called on a worker thread.
        std::function<QByteArray(const QString& rel)> read;
        // Background loads finish at the first check (tests).
        bool sync_loads = false;
        // The mixer and the first of its four voices; the sound node's when unset.
        engine::AudioMixer* mixer = nullptr;
        int voice = -1;
    };

    explicit Music(Options options, QObject* parent = nullptr);
    explicit Music(std::function<bool(const QString& rel)> file_exists = {}, QObject* parent = nullptr);
    ~Music() override;

    void stop() override;
    void play_title() override;
    void play_layer(const QString& key, bool docked) override;
    void set_combat(bool on) override;
    void play_launch() override;
    void skip_launch(double fade = SKIP_FADE_S) override;

    void set_muted(bool on);
    bool muted() const { return muted_; }
    QString current() const { return current_; }
    bool combat() const { return combat_; }
    double drive_share() const { return drive_; }
    // Once per frame: attaches a loaded track, restarts a stopped one, steps the fade and the
    // drive share.
    void tick(double delta);

    // What plays: the front player (null without a mixer), the other one, and whether the
    // current key still waits for its files.
    const engine::StreamPlayer* front() const;
    const engine::StreamPlayer* back() const;
    bool waiting() const { return waiting_; }
    double start_offset() const { return offset_; }
    // Keys whose track is built and kept.
    QStringList cached() const { return streams_.keys(); }

    // The rules.
    static QString track_for(const QString& layer_key, bool mixed, const std::function<bool(const QString&)>& pair_built);
    static QString file_key(const QString& key, bool mixed, const std::function<bool(const QString&)>& pair_built);
    bool has_pair(const QString& key) const;
    // The track files a key needs loaded before it plays.
    QStringList files_of(const QString& key) const;
    // The levels of a cross-fade at progress p: the front rises by the square root of p, the
    // back falls by p squared, in decibels between the target and silence.
    static double front_db(double p);
    static double back_db(double p);
    // The calm and drive parts' levels at a drive share.
    static double calm_db(double share);
    static double drive_db(double share);
    static constexpr double TARGET_DB = -15.0;
    static constexpr double SILENT_DB = -60.0;

private:
    void _switch(const QString& key, double fade = FADE);
    void _attach();
    bool _ready(const QString& rel);
    std::shared_ptr<const engine::StreamTrack> _build(const QString& key, bool& whole);
    std::shared_ptr<const QByteArray> _bytes(const QString& rel);
    void _players();
    void _parts();
    void _bed(const QString& bed);
    Sfx* _sfx();
    engine::StreamPlayer* _front() { return players_[front_].get(); }
    engine::StreamPlayer* _back() { return players_[1 - front_].get(); }

    Options o_;
    QPointer<Sfx> sfx_;
    std::unique_ptr<engine::StreamPlayer> players_[2];
    int front_ = 0;
    QString current_;
    QString bed_;
    bool muted_ = false;
    bool combat_ = false;
    double drive_ = 0.0;
    bool waiting_ = false;
    double fade_s_ = 0.0;
    double fade_left_ = 0.0;
    double offset_ = 0.0;
    QHash<QString, std::shared_ptr<const engine::StreamTrack>> streams_;
    QHash<QString, std::shared_ptr<const QByteArray>> files_;
    QHash<QString, std::shared_future<QByteArray>> loading_;
    QSet<QString> failed_;
};
