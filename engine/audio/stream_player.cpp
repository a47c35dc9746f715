/*
 * Plays a track by giving each of its parts a decoder of its own on one of two neighbouring mixer
 * voices. Levels are kept here in decibels, so they outlast a stop and apply to the next play().
 */
#include "engine/audio/stream_player.h"

namespace engine {

StreamPlayer::StreamPlayer(AudioMixer& mixer, int voice, QString bus) : mixer_(mixer), voice_(voice), bus_(std::move(bus)) {}

void StreamPlayer::set_track(std::shared_ptr<const StreamTrack> track)
{
    stop();
    track_ = std::move(track);
}

bool StreamPlayer::pair() const { return track_ && track_->pair(); }

void StreamPlayer::play(double offset)
{
    stop();
    if (!track_ || !track_->main) return;
    QList<int> voices;
    auto part = [&](const std::shared_ptr<const QByteArray>& bytes, int voice, double part_db) {
        // A part that is missing or does not open is skipped, and the other still plays.
        if (!bytes) return;
        auto s = std::make_shared<SoundStream>(bytes, track_->loop, track_->loop_from);
        if (!s->ok()) return;
        s->seek(offset);
        AudioMixer::Start how;
        how.level_db = level_db_ + part_db;
        how.bus = bus_;
        mixer_.prepare_stream(voice, s, how);
        voices << voice;
    };
    part(track_->main, voice_, main_db_);
    part(track_->second, voice_ + 1, second_db_);
    // Both voices are prepared and sought first, then started in one call, so neither part runs
    // ahead.
    mixer_.start_together(voices);
}

void StreamPlayer::stop()
{
    mixer_.stop(voice_);
    mixer_.stop(voice_ + 1);
}

bool StreamPlayer::playing() const { return mixer_.playing(voice_) || mixer_.playing(voice_ + 1); }

void StreamPlayer::set_level(double db)
{
    level_db_ = db;
    apply();
}

void StreamPlayer::set_parts(double main_db, double second_db)
{
    main_db_ = main_db;
    second_db_ = second_db;
    apply();
}

void StreamPlayer::apply()
{
    // Decibels add: a level of -6 with a part at -3 gives -9. A voice without a stream is passed
    // over.
    if (mixer_.stream(voice_)) mixer_.set_level(voice_, level_db_ + main_db_);
    if (mixer_.stream(voice_ + 1)) mixer_.set_level(voice_ + 1, level_db_ + second_db_);
}

qint64 StreamPlayer::decoded_frame(int part) const
{
    const auto s = mixer_.stream(voice_ + (part ? 1 : 0));
    // -1 means the voice has no stream, since 0 is a real frame.
    return s ? s->position() : -1;
}

}  // namespace engine
