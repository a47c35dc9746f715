#pragma once
// A decoded sound: interleaved float samples, one or two channels, at its own rate. Decoded
// from a WAV file (or any file libsndfile reads) on disk or in memory (a packed resource).

#include <QByteArray>
#include <QString>
#include <QVector>

namespace engine {

struct SoundClip {
    int channels = 0;
    int rate = 0;
    QVector<float> samples;   // frames x channels, interleaved

    bool ok() const { return channels > 0 && rate > 0 && !samples.isEmpty(); }
    qsizetype frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }

    // An empty clip when the data cannot be read or has more than two channels.
    static SoundClip decode(const QByteArray& data);
    // Reads a Qt resource (":/...") or a file on disk.
    static SoundClip load(const QString& path);
};

}  // namespace engine
