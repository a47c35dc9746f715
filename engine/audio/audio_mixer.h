#pragma once
// The mixer: OpenAL Soft on its loopback device, so it mixes into memory with no sound card.
// A fixed pool of voices (sources), each with its own level, pitch and bus; buffers made from
// decoded clips, with loop points; synchronous starts; an output limiter with the bus table's
// ceiling after it. Voices on a panned bus are placed left or right by that bus's pan.
// A voice can also play a stream (SoundStream), decoded in blocks just before each render.
// The caller renders blocks (AudioOutput does it per frame) and collects finished voices.

#include "engine/audio/audio_buses.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_stream.h"

#include <QList>
#include <QString>
#include <QVector>

#include <memory>

namespace engine {

class AudioMixer {
public:
    static constexpr int RATE = 48000;
    static constexpr int CHANNELS = 2;

    struct Start {
        double level_db = 0.0;
        double pitch = 1.0;
        QString bus = QStringLiteral("Master");
        bool loop = false;
    };

    // buses: the table the voices' gains come from (the shared one when null).
    explicit AudioMixer(int voices = 8, AudioBuses* buses = nullptr);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False when OpenAL Soft's loopback device could not be opened; every call then does nothing.
    bool ok() const;
    // Whether the device runs its output limiter.
    bool limited() const;
    AudioBuses& buses() { return *buses_; }

    // A buffer of a clip; 0 when it cannot be made. The mixer keeps it as 16-bit samples, the
    // depth of the sound files. Buffers live until released or the mixer goes.
    unsigned buffer(const SoundClip& clip);
    // Frees a buffer; voices stopped on it let go of it. False when a voice still plays it (or
    // it is not one of this mixer's).
    bool release(unsigned buffer);
    // Buffers held.
    int buffers() const;
    // Loop points of a buffer in frames (end > start); false when refused.
    bool set_loop_points(unsigned buffer, int start, int end);
    double buffer_seconds(unsigned buffer) const;

    int voices() const;
    // Stops the voice and starts the buffer on it.
    void start(int voice, unsigned buffer, const Start& how);
    // Several voices (each prepared with prepare()) start on the same sample.
    void prepare(int voice, unsigned buffer, const Start& how);
    void start_together(const QList<int>& voices);
    // A voice fed from a stream; started with start_together. Voices started together on
    // streams of one rate and length stay on the same sample: each is fed the same blocks.
    void prepare_stream(int voice, std::shared_ptr<SoundStream> stream, const Start& how);
    // The stream a voice plays (null for a buffer or none).
    std::shared_ptr<SoundStream> stream(int voice) const;
    void stop(int voice);
    bool playing(int voice) const;
    void set_level(int voice, double level_db);
    double level(int voice) const;
    QString bus(int voice) const;

    // Renders frames of interleaved stereo floats into out (frames x 2). Re-applies the gains
    // when the bus table changed.
    void render(float* out, int frames);
    QVector<float> render(int frames);
    // Voices that were started and have stopped by themselves since the last call.
    QList<int> take_finished();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    AudioBuses* buses_;
};

}  // namespace engine
