/*
 * Decodes sound from bytes in memory through libsndfile's virtual I/O. The constructor opens the
 * bytes and fixes the format, length and loop frame; seek() and read() then move at_ along with
 * the decoder's own position. When the open or the format check fails, file_ stays null and both
 * do nothing.
 */
#include "engine/audio/sound_stream.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// libsndfile's virtual file over shared bytes.
struct SoundStream::Io {
    const QByteArray* data = nullptr;
    sf_count_t at = 0;

    static sf_count_t length(void* u) { return static_cast<Io*>(u)->data->size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* u)
    {
        Io* m = static_cast<Io*>(u);
        const sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : m->data->size() + offset;
        // The size itself is a valid position: it is the end, where read() gives 0. A refused seek
        // leaves the position alone.
        if (to < 0 || to > m->data->size()) return -1;
        m->at = to;
        return m->at;
    }
    static sf_count_t read(void* ptr, sf_count_t count, void* u)
    {
        Io* m = static_cast<Io*>(u);
        const sf_count_t n = std::min<sf_count_t>(count, m->data->size() - m->at);
        if (n <= 0) return 0;
        std::memcpy(ptr, m->data->constData() + m->at, size_t(n));
        m->at += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* u) { return static_cast<Io*>(u)->at; }
};

SoundStream::SoundStream(std::shared_ptr<const QByteArray> data, bool loop, double loop_from)
    : data_(std::move(data)), io_(std::make_unique<Io>()), loop_(loop)
{
    if (!data_ || data_->isEmpty()) return;
    // libsndfile calls back with this Io until the file is closed, so it sits at a fixed heap
    // address and data_ keeps the bytes alive.
    io_->data = data_.get();
    SF_INFO info{};
    static SF_VIRTUAL_IO calls{Io::length, Io::seek, Io::read, Io::write, Io::tell};
    SNDFILE* f = sf_open_virtual(&calls, SFM_READ, &info, io_.get());
    if (!f) return;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(f);
        return;
    }
    file_ = f;
    channels_ = info.channels;
    rate_ = info.samplerate;
    frames_ = info.frames;
    // Capped at the last frame, so the loop holds at least one frame.
    loop_at_ = std::clamp<qint64>(qint64(std::llround(std::max(loop_from, 0.0) * rate_)), 0, frames_ - 1);
}

SoundStream::~SoundStream()
{
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

void SoundStream::seek(double seconds)
{
    if (!file_) return;
    qint64 to = qint64(std::llround(std::max(seconds, 0.0) * rate_));
    // With 100 frames and a loop from 40, frame 230 becomes 40 + 190 % 60 = 50. Without a loop the
    // position stops at the end.
    if (to >= frames_) {
        if (!loop_) to = frames_;
        else to = loop_at_ + (to - loop_at_) % std::max<qint64>(frames_ - loop_at_, 1);
    }
    const sf_count_t got = sf_seek(static_cast<SNDFILE*>(file_), to, SEEK_SET);
    at_ = got < 0 ? at_ : qint64(got);
}

int SoundStream::read(float* out, int count)
{
    if (!file_ || count <= 0) return 0;
    SNDFILE* f = static_cast<SNDFILE*>(file_);
    int done = 0;
    // Two empty reads in a row end the stream (a file shorter than its header says).
    int empty = 0;
    while (done < count) {
        const qint64 left = frames_ - at_;
        if (left <= 0) {
            if (!loop_ || empty > 1) break;
            ++empty;
            sf_seek(f, loop_at_, SEEK_SET);
            at_ = loop_at_;
            continue;
        }
        const sf_count_t want = std::min<qint64>(count - done, left);
        // Counts are in frames, so the offset into out is scaled by the channels.
        const sf_count_t got = sf_readf_float(f, out + qsizetype(done) * channels_, want);
        if (got <= 0) {
            // The data ended early: count the stream as this long from now on.
            frames_ = at_;
            // A real end at or before the loop point leaves nothing to repeat; otherwise the next
            // pass wraps or ends there.
            if (frames_ <= loop_at_) break;
            continue;
        }
        empty = 0;
        done += int(got);
        at_ += got;
    }
    return done;
}

bool SoundStream::readable(const QByteArray& data)
{
    SoundStream s(std::make_shared<const QByteArray>(data), false);
    return s.ok();
}

}  // namespace engine
