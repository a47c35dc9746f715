#pragma once
// The music node (group "music"): the track a situation wants by its region key (the tier
// track when its calm and drive pair ships, else the basic track of the table), the key that
// plays, combat with the drive share moving over 1.6 s, the mute of the Music slider, and the
// ambience bed handed to the sound effects node (none on the title screen, once stopped and
// while muted).

#include "kit/music_player.h"

#include <QPointer>
#include <QString>

#include <functional>

class Sfx;

class Music : public MusicPlayer {
    Q_OBJECT
public:
    static constexpr double DRIVE_FADE_S = 1.6;
    static constexpr double SKIP_FADE_S = 0.4;
    static constexpr double THEME_START_S = 4.5;

    // file_exists: whether a music file (a path under the content folder) ships; the raw files
    // of the content folder when unset.
    explicit Music(std::function<bool(const QString& rel)> file_exists = {}, QObject* parent = nullptr);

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
    // Once per frame: the drive share moves towards combat.
    void tick(double delta);

    // The rules.
    static QString track_for(const QString& layer_key, bool mixed, const std::function<bool(const QString&)>& pair_built);
    static QString file_key(const QString& key, bool mixed, const std::function<bool(const QString&)>& pair_built);
    bool has_pair(const QString& key) const;
    // The levels of a cross-fade at progress p: the front rises by the square root of p, the
    // back falls by p squared, in decibels between the target and silence.
    static double front_db(double p);
    static double back_db(double p);
    static constexpr double TARGET_DB = -15.0;
    static constexpr double SILENT_DB = -60.0;

private:
    void _switch(const QString& key);
    void _bed(const QString& bed);
    Sfx* _sfx();

    std::function<bool(const QString&)> exists_;
    QPointer<Sfx> sfx_;
    QString current_;
    QString bed_;
    bool muted_ = false;
    bool combat_ = false;
    double drive_ = 0.0;
};
