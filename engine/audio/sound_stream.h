#pragma once
// A sound decoded as it plays: a file libsndfile reads (Ogg Vorbis, WAV) kept compressed in
// memory and decoded block by block, never whole. At its end it goes back to its loop point
// (seconds from the start) and runs on; with no loop it ends. The bytes are shared, so many
// streams can play one cached file.

#include <QByteArray>

#include <memory>

namespace engine {

class SoundStream {
public:
    // Empty (ok() false) when the data cannot be read or has more than two channels.
    SoundStream(std::shared_ptr<const QByteArray> data, bool loop, double loop_from = 0.0);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    bool ok() const { return file_ != nullptr; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    qint64 frames() const { return frames_; }
    qint64 loop_frame() const { return loop_at_; }
    // The frame the next read starts at.
    qint64 position() const { return at_; }

    // Moves to a time (wrapped into the loop when past the end).
    void seek(double seconds);
    // Fills up to count frames (interleaved); fewer only when a stream without a loop ends.
    int read(float* out, int count);

    // Whether libsndfile can open the data (cheap: the header only).
    static bool readable(const QByteArray& data);

private:
    struct Io;
    std::shared_ptr<const QByteArray> data_;
    std::unique_ptr<Io> io_;
    void* file_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    qint64 frames_ = 0;
    qint64 loop_at_ = 0;
    qint64 at_ = 0;
    bool loop_ = false;
};

}  // namespace engine
