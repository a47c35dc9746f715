#pragma once
// A player of streamed tracks on two voices of the mixer: a track is one file, or a pair of
// files of one length (a main and a second part) started on the same sample and kept in step.
// The player's level applies to both parts; each part has a level of its own on top. Stopping
// keeps the track, so it can start again at any offset.

#include "engine/audio/audio_mixer.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace engine {

struct StreamTrack {
    std::shared_ptr<const QByteArray> main;
    std::shared_ptr<const QByteArray> second;   // null: no second part
    bool loop = true;
    double loop_from = 0.0;                     // seconds

    bool pair() const { return main && second; }
};

class StreamPlayer {
public:
    // voice: the first of the two mixer voices it uses (voice and voice + 1).
    StreamPlayer(AudioMixer& mixer, int voice, QString bus);

    // Stops and takes the track (null drops it).
    void set_track(std::shared_ptr<const StreamTrack> track);
    const std::shared_ptr<const StreamTrack>& track() const { return track_; }
    bool has_track() const { return track_ != nullptr; }
    bool pair() const;

    // Starts the track at an offset in seconds (both parts on the same sample).
    void play(double offset);
    void stop();
    bool playing() const;

    void set_level(double db);
    double level() const { return level_db_; }
    // The parts' own levels.
    void set_parts(double main_db, double second_db);
    double part_db(int part) const { return part ? second_db_ : main_db_; }
    // The frame the main part's decoder reads next (the second part reads the same one).
    qint64 decoded_frame(int part = 0) const;

private:
    void apply();

    AudioMixer& mixer_;
    int voice_;
    QString bus_;
    std::shared_ptr<const StreamTrack> track_;
    double level_db_ = -60.0;
    double main_db_ = 0.0;
    double second_db_ = 0.0;
};

}  // namespace engine
