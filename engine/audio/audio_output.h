#pragma once
// Where the mixer's blocks go. When the platform lists an audio output, a Qt audio sink takes
// them as fast as it drains; otherwise (no sound card, headless runs) a null sink renders and
// drops them at the pace of the frame clock, so voices still finish on time. Either can also
// record what it rendered (tests). pump() is called once per frame.

#include "engine/audio/audio_mixer.h"

#include <QObject>
#include <QVector>

#include <functional>

class QAudioSink;
class QIODevice;

namespace engine {

class AudioOutput : public QObject {
    Q_OBJECT
public:
    enum class Kind { Device, Null };

    // clock: milliseconds of the frame clock; prefer_device false forces the null sink.
    AudioOutput(AudioMixer& mixer, std::function<qint64()> clock, bool prefer_device = true,
                QObject* parent = nullptr);
    ~AudioOutput() override;

    Kind kind() const { return kind_; }
    // Renders what is due now.
    void pump();

    void set_recording(bool on) { recording_ = on; recorded_.clear(); }
    // Interleaved stereo frames rendered since recording began.
    const QVector<float>& recorded() const { return recorded_; }

private:
    void render_frames(int frames, QIODevice* into);

    AudioMixer& mixer_;
    std::function<qint64()> clock_;
    Kind kind_ = Kind::Null;
    QAudioSink* sink_ = nullptr;
    QIODevice* io_ = nullptr;
    qint64 last_ms_ = -1;
    double carry_ = 0.0;
    bool recording_ = false;
    QVector<float> recorded_;
    QVector<float> block_;
};

}  // namespace engine
