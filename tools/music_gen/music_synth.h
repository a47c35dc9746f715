#pragma once
// A small synthesiser for looping music: notes are written into a circular buffer (a tail that
// runs past the end comes back in at the start), so every rendered loop joins itself. Pads of
// detuned band-limited saws through a resonant low-pass, a bass, FM bells, drums, and a
// reverb run round the loop twice so its tail wraps too. Noise comes from a seeded generator:
// the same score always renders the same samples.

#include <QVector>

#include <cstdint>

namespace music_gen {

constexpr int RATE = 32000;

double midi_hz(double note);

class Loop {
public:
    explicit Loop(double seconds);
    qsizetype size() const { return qsizetype(buf_.size()); }
    double seconds() const { return double(buf_.size()) / RATE; }
    QVector<float>& samples() { return buf_; }
    const QVector<float>& samples() const { return buf_; }

    // Adds src x gain at every sample (same length).
    void mix(const Loop& src, double gain);
    // The loop through a reverb with its tail wrapped (wet x mix added to the dry signal).
    Loop reverb(double room, double damp, double wet) const;

    // Instruments. at and length in seconds; notes as MIDI numbers; level linear.
    void pad(double at, double length, const QVector<double>& notes, double level, double cutoff, double attack = 0.9,
             double release = 1.6);
    void bass(double at, double length, double note, double level, double bright);
    void bell(double at, double note, double level, double decay = 1.4, double index = 2.2);
    void pluck(double at, double length, double note, double level, double cutoff);
    void kick(double at, double level);
    void snare(double at, double level);
    void hat(double at, double level, bool open = false);
    // A rising swell of filtered noise and pad, from at over length (for the login music's intro).
    void swell(double at, double length, const QVector<double>& notes, double level);

private:
    void add(qsizetype i, double v) { buf_[qsizetype(((i % size()) + size()) % size())] += float(v); }
    double noise();

    QVector<float> buf_;
    uint32_t seed_ = 0x2027u;
};

}  // namespace music_gen
