/*
 * Decodes a sound held in memory to interleaved floats through libsndfile, which reads the bytes
 * by way of the callbacks below. load() only reads the file and passes its bytes to decode().
 * Failures in either come back as a clip without samples.
 */
#include "engine/audio/sound_clip.h"

#include <QFile>

#include <sndfile.h>

#include <cstring>

namespace engine {

namespace {

// libsndfile's virtual file over a byte array.
struct Memory {
    // Not owned: the bytes must outlive the open sound file, as they do within decode().
    const QByteArray* data;
    sf_count_t at = 0;
};

sf_count_t mem_length(void* user) { return static_cast<Memory*>(user)->data->size(); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user)
{
    Memory* m = static_cast<Memory*>(user);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : m->data->size() + offset;
    // The position just past the last byte is allowed; a refused seek leaves the old position in
    // place.
    if (to < 0 || to > m->data->size()) return -1;
    m->at = to;
    return m->at;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* user)
{
    Memory* m = static_cast<Memory*>(user);
    const sf_count_t n = std::min<sf_count_t>(count, m->data->size() - m->at);
    if (n <= 0) return 0;
    std::memcpy(ptr, m->data->constData() + m->at, size_t(n));
    m->at += n;
    return n;
}

sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t mem_tell(void* user) { return static_cast<Memory*>(user)->at; }

}  // namespace

SoundClip SoundClip::decode(const QByteArray& data)
{
    SoundClip clip;
    if (data.isEmpty()) return clip;
    Memory m{&data};
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    // Zeroed because libsndfile expects the format field to be 0 when opening for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    if (!f) return clip;
    // The limit of 2^28 frames, about 93 minutes at 48000 Hz, bounds the allocation a file's
    // header can ask for.
    if (info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.frames > 0 &&
        info.frames < (sf_count_t(1) << 28)) {
        clip.samples.resize(qsizetype(info.frames * info.channels));
        const sf_count_t got = sf_readf_float(f, clip.samples.data(), info.frames);
        if (got > 0) {
            // The header may promise more frames than can be decoded, so the unfilled tail is cut
            // off.
            clip.samples.resize(qsizetype(got * info.channels));
            clip.channels = info.channels;
            clip.rate = info.samplerate;
        } else {
            clip.samples.clear();
        }
    }
    sf_close(f);
    return clip;
}

SoundClip SoundClip::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return decode(f.readAll());
}

}  // namespace engine
