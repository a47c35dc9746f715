/*
 * Pulls blocks from the mixer once per pump and hands them to an audio sink, or discards them when
 * there is none. With a sink, its free space sets the amount; without one, the elapsed clock time
 * does. Both ways go through render_frames(), which also appends to the recording.
 */
#include "engine/audio/audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>

namespace engine {

namespace {

// At most this much is rendered in one pump, so a stalled frame does not pile up work.
constexpr int MAX_PUMP_MS = 250;

}  // namespace

AudioOutput::AudioOutput(AudioMixer& mixer, std::function<qint64()> clock, bool prefer_device, QObject* parent)
    : QObject(parent), mixer_(mixer), clock_(std::move(clock))
{
    // Each early return leaves the kind as Null, so pump() never touches a missing sink.
    if (!prefer_device) return;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (outputs.isEmpty()) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput().isNull() ? outputs.first()
                                                                              : QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(AudioMixer::RATE);
    format.setChannelCount(AudioMixer::CHANNELS);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) return;
    sink_ = new QAudioSink(device, format, this);
    // A tenth of a second: 4800 frames of 8 bytes, or 38400 bytes.
    sink_->setBufferSize(AudioMixer::RATE / 10 * AudioMixer::CHANNELS * int(sizeof(float)));
    io_ = sink_->start();
    if (!io_) {
        delete sink_;
        sink_ = nullptr;
        return;
    }
    kind_ = Kind::Device;
}

AudioOutput::~AudioOutput()
{
    if (sink_) sink_->stop();
}

void AudioOutput::render_frames(int frames, QIODevice* into)
{
    if (frames <= 0) return;
    block_.resize(qsizetype(frames) * AudioMixer::CHANNELS);
    mixer_.render(block_.data(), frames);
    if (recording_) recorded_ += block_;
    if (into) into->write(reinterpret_cast<const char*>(block_.constData()), qint64(block_.size() * sizeof(float)));
}

void AudioOutput::pump()
{
    const qint64 now = clock_ ? clock_() : 0;
    // The first pump only sets the starting time, so no frames are due on the null sink.
    if (last_ms_ < 0) last_ms_ = now;
    // A clock that steps back counts as no time. After a 2 s stall only 250 ms, or 12000 frames,
    // are rendered and the rest is skipped.
    const qint64 elapsed = std::clamp<qint64>(now - last_ms_, 0, MAX_PUMP_MS);
    last_ms_ = now;
    if (kind_ == Kind::Device) {
        const qint64 room = sink_->bytesFree() / qint64(AudioMixer::CHANNELS * sizeof(float));
        render_frames(int(std::min<qint64>(room, AudioMixer::RATE * MAX_PUMP_MS / 1000)), io_);
        return;
    }
    // The null sink: exactly the frames of the time that passed.
    carry_ += double(elapsed) * AudioMixer::RATE / 1000.0;
    const int frames = int(carry_);
    carry_ -= frames;
    render_frames(frames, nullptr);
}

}  // namespace engine
