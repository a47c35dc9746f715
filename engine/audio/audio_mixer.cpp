/*
 * Mixes a fixed set of OpenAL sources into memory, each playing either a whole buffer or a queue
 * of decoded blocks. A voice is prepared, then started, and render() tops up the stream queues
 * before it asks the device for samples. Gains combine the voice's own level with its bus and are
 * refreshed when the bus table's epoch moves. The started flag lets take_finished() tell a voice
 * that ran out from one that was stopped or only prepared. Methods that call OpenAL first make
 * this mixer's context current.
 */
#include "engine/audio/audio_mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <QHash>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double PI = 3.14159265358979323846;

double lin(double db) { return std::pow(10.0, db / 20.0); }

// Frames of a stream decoded at a time, and the most buffers a streaming voice holds.
constexpr int BLOCK = 4096;

}  // namespace

struct AudioMixer::Impl {
    struct Voice {
        ALuint source = 0;
        double level_db = 0.0;
        QString bus = QStringLiteral("Master");
        bool started = false;
        // A streaming voice: its stream, its queued buffers' frames (oldest first) and its
        // spare buffers.
        std::shared_ptr<SoundStream> stream;
        // One frame count per queued buffer, because OpenAL reports only how many buffers are done
        // and a stream's last block may be short. queued_frames is kept as their sum.
        QList<int> queued;
        qint64 queued_frames = 0;
        QVector<ALuint> spare;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool limiter = false;
    QVector<Voice> voices;
    QVector<ALuint> buffers;
    QHash<ALuint, double> seconds;
    // Starts at a value the table's counter does not begin with, so the first render applies all
    // the gains.
    quint64 epoch = ~quint64(0);
    // Every buffer made for streaming, whether queued or spare, so the destructor can delete them
    // all.
    QVector<ALuint> stream_buffers;
    QVector<float> block;

    // Takes the first n buffers off a voice's queue and keeps them as spares.
    static void unqueue(Voice& v, ALint n)
    {
        if (n <= 0) return;
        QVector<ALuint> ids(n);
        alSourceUnqueueBuffers(v.source, n, ids.data());
        v.spare += ids;
    }

    // Detaches a voice's queue and keeps its buffers as spares.
    void drop_stream(Voice& v)
    {
        // Stopping marks the whole queue as processed, and OpenAL lets only processed buffers be
        // unqueued.
        alSourceStop(v.source);
        ALint queued = 0;
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        unqueue(v, queued);
        // Clearing the buffer returns the source to an undetermined type, so it can next take
        // either a single buffer or a queue.
        alSourcei(v.source, AL_BUFFER, 0);
        v.queued.clear();
        v.queued_frames = 0;
        v.stream.reset();
    }

    // Queues decoded blocks until the voice holds at least `need` frames not yet played.
    void feed(Voice& v, qint64 need)
    {
        // Finished buffers leave the queue before the offset is read, since OpenAL counts that
        // offset from the start of the first buffer still queued.
        ALint done = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
        unqueue(v, done);
        for (int i = 0; i < done && !v.queued.isEmpty(); ++i) v.queued_frames -= v.queued.takeFirst();
        ALint offset = 0;
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        // With two full blocks queued and 1000 frames of the first played, 8192 - 1000 = 7192
        // remain. A need of 8192 then takes one more block, which brings it to 11288.
        qint64 left = v.queued_frames - offset;
        SoundStream& s = *v.stream;
        const ALenum format = s.channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        block.resize(qsizetype(BLOCK) * s.channels());
        while (left < need) {
            const int got = s.read(block.data(), BLOCK);
            // At the end of the stream nothing more is queued; what is already there plays out and
            // the source then stops by itself.
            if (got <= 0) break;
            ALuint b = 0;
            if (!v.spare.isEmpty()) b = v.spare.takeLast();
            else {
                alGenBuffers(1, &b);
                stream_buffers.append(b);
            }
            alBufferData(b, format, block.constData(), ALsizei(qsizetype(got) * s.channels() * sizeof(float)), s.rate());
            alSourceQueueBuffers(v.source, 1, &b);
            v.queued << got;
            v.queued_frames += got;
            left += got;
        }
    }

    void current() const
    {
        // The current OpenAL context is shared by the whole process, so another mixer may have put
        // its own in place since the last call.
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
};

AudioMixer::AudioMixer(int voices, AudioBuses* buses) : d(std::make_unique<Impl>()), buses_(buses ? buses : &AudioBuses::shared())
{
    // Each early return leaves the context null, which is what ok() tests.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return;
    d->device = open(nullptr);
    if (!d->device) return;
    d->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(d->device, "alcRenderSamplesSOFT"));
    const bool limiter = alcIsExtensionPresent(d->device, "ALC_SOFT_output_limiter");
    // No effect sends: the mix uses none, and each of the context's voices would carry them.
    QVector<ALCint> attrs{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, RATE, ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0};
    if (limiter) attrs << ALC_OUTPUT_LIMITER_SOFT << ALC_TRUE;
    // OpenAL reads the attribute list up to a terminating zero.
    attrs << 0;
    d->context = alcCreateContext(d->device, attrs.constData());
    if (!d->context || !d->render) {
        if (d->context) alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        d->context = nullptr;
        d->device = nullptr;
        return;
    }
    // The attribute is only a request, so the device is asked whether the limiter really runs.
    if (limiter) {
        ALCint on = 0;
        alcGetIntegerv(d->device, ALC_OUTPUT_LIMITER_SOFT, 1, &on);
        d->limiter = on == ALC_TRUE;
    }
    d->current();
    // Levels and pans come from the buses alone: no distance model.
    alDistanceModel(AL_NONE);
    d->voices.resize(voices);
    for (Impl::Voice& v : d->voices) {
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        // The default maximum gain of 1 would cut levels above 0 dB; 64 leaves room up to about
        // +36 dB.
        alSourcef(v.source, AL_MAX_GAIN, 64.0f);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

AudioMixer::~AudioMixer()
{
    if (!d->context) return;
    d->current();
    // Sources let go of their buffers before the buffers are deleted, as OpenAL refuses to delete
    // one still in use. The context goes after everything made in it, and the device last.
    for (Impl::Voice& v : d->voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    if (!d->stream_buffers.isEmpty()) alDeleteBuffers(ALsizei(d->stream_buffers.size()), d->stream_buffers.constData());
    if (!d->buffers.isEmpty()) alDeleteBuffers(ALsizei(d->buffers.size()), d->buffers.constData());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d->context);
    alcCloseDevice(d->device);
}

bool AudioMixer::ok() const { return d->context != nullptr; }
bool AudioMixer::limited() const { return d->limiter; }
int AudioMixer::voices() const { return int(d->voices.size()); }

unsigned AudioMixer::buffer(const SoundClip& clip)
{
    if (!ok() || !clip.ok()) return 0;
    d->current();
    // The sound files are 16-bit: scaled back, each sample is the file's own.
    QVector<ALshort> pcm(clip.samples.size());
    // A sample of 0.5 becomes 16384. Full scale, 1.0, would be 32768, one more than 16 bits can
    // hold, so it is clamped to 32767.
    for (qsizetype i = 0; i < pcm.size(); ++i)
        pcm[i] = ALshort(std::lrint(std::clamp(clip.samples[i] * 32768.0f, -32768.0f, 32767.0f)));
    ALuint b = 0;
    alGenBuffers(1, &b);
    const ALenum format = clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // Clears any older error, so the check after the upload speaks for this buffer alone.
    alGetError();
    alBufferData(b, format, pcm.constData(), ALsizei(pcm.size() * sizeof(ALshort)), clip.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    d->buffers.append(b);
    d->seconds.insert(b, clip.seconds());
    return b;
}

bool AudioMixer::release(unsigned buffer)
{
    if (!ok() || !buffer || !d->buffers.contains(buffer)) return false;
    d->current();
    // Voices are collected first and detached only after the whole pool has been checked, so a
    // refusal changes none of them. A paused voice counts as using the buffer.
    QList<ALuint> holding;
    for (const Impl::Voice& v : d->voices) {
        // Streaming voices play buffers from stream_buffers, which are never released here.
        if (v.stream) continue;
        ALint on = 0;
        alGetSourcei(v.source, AL_BUFFER, &on);
        if (ALuint(on) != buffer) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        holding << v.source;
    }
    for (ALuint source : holding) alSourcei(source, AL_BUFFER, 0);
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
    d->buffers.removeOne(b);
    d->seconds.remove(b);
    return true;
}

int AudioMixer::buffers() const { return int(d->buffers.size()); }

// Must come before the buffer is given to a voice: OpenAL refuses to change loop points while a
// source holds it. An end past the buffer's length is refused too.
bool AudioMixer::set_loop_points(unsigned buffer, int start, int end)
{
    if (!ok() || !buffer || start < 0 || end <= start) return false;
    d->current();
    alGetError();
    const ALint points[2] = {start, end};
    alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
    return alGetError() == AL_NO_ERROR;
}

double AudioMixer::buffer_seconds(unsigned buffer) const { return d->seconds.value(buffer, 0.0); }

void AudioMixer::prepare(int voice, unsigned buffer, const Start& how)
{
    if (!ok() || voice < 0 || voice >= voices() || !buffer) return;
    d->current();
    Impl::Voice& v = d->voices[voice];
    // Also stops a voice that was playing a plain buffer, as a source's buffer cannot be changed
    // while it plays.
    d->drop_stream(v);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    alSourcef(v.source, AL_PITCH, float(std::clamp(how.pitch, 0.05, 8.0)));
    alSourcei(v.source, AL_LOOPING, how.loop ? AL_TRUE : AL_FALSE);
    v.level_db = how.level_db;
    v.bus = how.bus;
    // A pan of p sits at an angle of p x 90 degrees from the front.
    const double a = buses_->pan(v.bus) * PI / 2.0;
    alSource3f(v.source, AL_POSITION, float(std::sin(a)), 0.0f, float(-std::cos(a)));
    alSourcef(v.source, AL_GAIN, float(lin(v.level_db) * buses_->gain(v.bus)));
    v.started = false;
}

void AudioMixer::prepare_stream(int voice, std::shared_ptr<SoundStream> stream, const Start& how)
{
    if (!ok() || voice < 0 || voice >= voices() || !stream || !stream->ok()) return;
    d->current();
    Impl::Voice& v = d->voices[voice];
    d->drop_stream(v);
    // Streams loop themselves.
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    alSourcef(v.source, AL_PITCH, float(std::clamp(how.pitch, 0.05, 8.0)));
    v.level_db = how.level_db;
    v.bus = how.bus;
    const double a = buses_->pan(v.bus) * PI / 2.0;
    alSource3f(v.source, AL_POSITION, float(std::sin(a)), 0.0f, float(-std::cos(a)));
    alSourcef(v.source, AL_GAIN, float(lin(v.level_db) * buses_->gain(v.bus)));
    v.stream = std::move(stream);
    v.started = false;
    // Two blocks, 8192 frames, are queued before the start so that the source has something to
    // play. The stream must already be set on the voice, since feed() reads from it.
    d->feed(v, 2 * BLOCK);
}

std::shared_ptr<SoundStream> AudioMixer::stream(int voice) const
{
    return voice >= 0 && voice < voices() ? d->voices[voice].stream : nullptr;
}

void AudioMixer::start(int voice, unsigned buffer, const Start& how)
{
    prepare(voice, buffer, how);
    start_together({voice});
}

void AudioMixer::start_together(const QList<int>& list)
{
    if (!ok()) return;
    d->current();
    QVector<ALuint> sources;
    for (int voice : list) {
        if (voice < 0 || voice >= voices()) continue;
        sources << d->voices[voice].source;
        d->voices[voice].started = true;
    }
    // One call for all the sources is what makes them begin on the same sample; separate calls
    // would not promise that.
    if (!sources.isEmpty()) alSourcePlayv(ALsizei(sources.size()), sources.constData());
}

void AudioMixer::stop(int voice)
{
    if (!ok() || voice < 0 || voice >= voices()) return;
    d->current();
    Impl::Voice& v = d->voices[voice];
    // A streaming voice loses its stream here and needs prepare_stream() before it can play again;
    // a plain voice keeps its buffer.
    if (v.stream) d->drop_stream(v);
    else alSourceStop(v.source);
    // Keeps take_finished() from reporting a voice that was stopped on purpose.
    v.started = false;
}

bool AudioMixer::playing(int voice) const
{
    if (!ok() || voice < 0 || voice >= voices()) return false;
    d->current();
    ALint state = AL_STOPPED;
    alGetSourcei(d->voices[voice].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioMixer::set_level(int voice, double level_db)
{
    if (!ok() || voice < 0 || voice >= voices()) return;
    d->current();
    Impl::Voice& v = d->voices[voice];
    v.level_db = level_db;
    alSourcef(v.source, AL_GAIN, float(lin(v.level_db) * buses_->gain(v.bus)));
}

double AudioMixer::level(int voice) const
{
    return voice >= 0 && voice < voices() ? d->voices[voice].level_db : 0.0;
}

QString AudioMixer::bus(int voice) const
{
    return voice >= 0 && voice < voices() ? d->voices[voice].bus : QString();
}

void AudioMixer::render(float* out, int frames)
{
    if (frames <= 0) return;
    if (!ok()) {
        std::fill(out, out + qsizetype(frames) * CHANNELS, 0.0f);
        return;
    }
    d->current();
    if (d->epoch != buses_->epoch()) {
        d->epoch = buses_->epoch();
        for (Impl::Voice& v : d->voices) alSourcef(v.source, AL_GAIN, float(lin(v.level_db) * buses_->gain(v.bus)));
    }
    // Streaming voices get what this render plays, and a block more.
    for (Impl::Voice& v : d->voices) {
        if (!v.stream || !v.started) continue;
        ALfloat pitch = 1.0f;
        alGetSourcef(v.source, AL_PITCH, &pitch);
        // Converts output frames to stream frames. For 800 frames of a 44100 Hz stream at pitch 1
        // that is 735, plus the spare block of 4096, so 4831. A higher pitch uses up the stream
        // faster and needs more.
        d->feed(v, qint64(std::ceil(double(frames) * v.stream->rate() / RATE * pitch)) + BLOCK);
    }
    d->render(d->device, out, frames);
    // The limiter holds the mix under full scale; the ceiling sits below it.
    const float ceiling = float(lin(buses_->ceiling_db));
    const qsizetype n = qsizetype(frames) * CHANNELS;
    for (qsizetype i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f) * ceiling;
}

QVector<float> AudioMixer::render(int frames)
{
    QVector<float> out(qsizetype(std::max(frames, 0)) * CHANNELS);
    render(out.data(), frames);
    return out;
}

QList<int> AudioMixer::take_finished()
{
    QList<int> out;
    if (!ok()) return out;
    for (int i = 0; i < voices(); ++i) {
        // Clearing the flag reports each ending once. A looping buffer keeps playing and so does
        // not show up here.
        if (d->voices[i].started && !playing(i)) {
            d->voices[i].started = false;
            out << i;
        }
    }
    return out;
}

}  // namespace engine
