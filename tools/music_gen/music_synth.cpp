/*
 * Builds sound sample by sample: each instrument computes an envelope and an oscillator or noise
 * source, often through a low-pass, and adds the result to the buffer through add, which wraps the
 * index. Instruments add to what is there, so notes may overlap and a tail may cross the loop's
 * end. Oscillator and filter state is local to a call, but noise advances a seed held by the Loop,
 * so the order of snare, hat and swell calls on one Loop changes their samples. Reverb reads a
 * finished buffer and returns a new Loop, so it comes after the notes it should cover.
 */
#include "tools/music_gen/music_synth.h"

#include <algorithm>
#include <cmath>

namespace music_gen {

namespace {

constexpr double TAU = 6.283185307179586;

// Smooths the saw's jump over one sample step on each side; t is the phase and dt the phase step.
// The correction climbs to 1 just before the wrap and restarts at -1 just after it, so subtracting
// it brings both sides of the jump, 1 and -1, to 0.
double blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A band-limited saw oscillator.
struct Saw {
    double phase = 0.0;
    double next(double hz)
    {
        const double dt = hz / RATE;
        double v = 2.0 * phase - 1.0 - blep(phase, dt);
        phase += dt;
        // One subtraction is enough only while hz is below RATE.
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// A state-variable low-pass.
struct Lowpass {
    double low = 0.0, band = 0.0;
    double next(double in, double cutoff, double q)
    {
        // The cap holds f at 1 or less, which keeps the filter stable; a cutoff above RATE / 6,
        // about 5333 Hz, acts like that value. A smaller q damps less and so resonates more.
        const double f = 2.0 * std::sin(M_PI * std::min(cutoff, RATE / 6.0) / RATE);
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        return low;
    }
};

double env_ar(double t, double length, double attack, double release)
{
    if (t < 0.0) return 0.0;
    double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
    a = a * a * (3.0 - 2.0 * a);
    // The time constant is a quarter of release, so at length + release the level is down to e^-4,
    // about 2 percent, and callers can stop there without a click. The floor avoids a division by
    // zero.
    if (t > length) a *= std::exp(-(t - length) / std::max(release / 4.0, 1e-3));
    return a;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so 57 is 220 Hz. Fractions work too.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Rounding to the nearest sample lets a Loop made from another's seconds() get the same size.
Loop::Loop(double seconds) : buf_(qsizetype(std::llround(seconds * RATE)), 0.0f) {}

double Loop::noise()
{
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits map to -1 up to just under 1.
    return double(seed_ >> 8) / double(1u << 23) - 1.0;
}

void Loop::mix(const Loop& src, double gain)
{
    for (qsizetype i = 0; i < std::min(size(), src.size()); ++i) buf_[i] += float(src.buf_[i] * gain);
}

Loop Loop::reverb(double room, double damp, double wet) const
{
    // Four combs and two all-passes (lengths in samples at 32 kHz), run round the loop twice:
    // the second pass starts with the tail of the first, so the loop's end rings into its start.
    static const int COMBS[] = {1116, 1277, 1422, 1557};
    static const int PASSES[] = {556, 341};
    struct Comb {
        QVector<double> line;
        int at = 0;
        double store = 0.0;
    };
    Comb combs[4];
    for (int c = 0; c < 4; ++c) combs[c].line.fill(0.0, COMBS[c]);
    QVector<double> passes[2];
    int pass_at[2] = {0, 0};
    for (int p = 0; p < 2; ++p) passes[p].fill(0.0, PASSES[p]);
    Loop out(seconds());
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < size(); ++i) {
            const double in = buf_[i] * 0.2;
            double acc = 0.0;
            for (Comb& c : combs) {
                const double y = c.line[c.at];
                // A one-pole low-pass inside the feedback: higher damp makes the highs die sooner.
                // room is the feedback gain and must stay below 1 for the tail to fade.
                c.store = y * (1.0 - damp) + c.store * damp;
                c.line[c.at] = in + c.store * room;
                c.at = (c.at + 1) % int(c.line.size());
                acc += y;
            }
            for (int p = 0; p < 2; ++p) {
                const double b = passes[p][pass_at[p]];
                // The line must take the old acc before the next statement replaces it.
                passes[p][pass_at[p]] = acc + b * 0.5;
                acc = b - acc;
                pass_at[p] = (pass_at[p] + 1) % int(passes[p].size());
            }
            // The first round only fills the delay lines; its output is dropped.
            if (round == 1) out.buf_[i] = float(buf_[i] + acc * wet);
        }
    return out;
}

void Loop::pad(double at, double length, const QVector<double>& notes, double level, double cutoff, double attack,
               double release)
{
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype((length + release) * RATE);
    for (double note : notes) {
        const double hz = midi_hz(note);
        Saw saws[3];
        // Fixed, spread starting phases keep the three saws from peaking together and make
        // repeated renders identical.
        for (int k = 0; k < 3; ++k) saws[k].phase = std::fmod(0.31 * k + note * 0.017, 1.0);
        Lowpass lp;
        // Dividing by the root of the note count keeps three-note and four-note chords about
        // equally loud.
        const double g = level / std::sqrt(double(notes.size()));
        for (qsizetype i = 0; i < n; ++i) {
            const double t = double(i) / RATE;
            const double e = env_ar(t, length, attack, release);
            const double v = saws[0].next(hz * 0.9960) + saws[1].next(hz) + saws[2].next(hz * 1.0041);
            // The filter opens with the envelope and breathes slowly.
            const double c = cutoff * (0.55 + 0.45 * e) * (1.0 + 0.15 * std::sin(TAU * 0.23 * t));
            add(start + i, lp.next(v / 3.0, c, 0.9) * e * g);
        }
    }
}

void Loop::bass(double at, double length, double note, double level, double bright)
{
    const double hz = midi_hz(note);
    Saw saw;
    Lowpass lp;
    double ph = 0.0;
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype((length + 0.12) * RATE);
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double e = env_ar(t, length, 0.006, 0.12) * (0.75 + 0.25 * std::exp(-t * 6.0));
        ph += hz / RATE;
        const double sine = std::sin(TAU * ph);
        // bright sets both the share of saw and how far the filter opens: at 0.8 the cutoff falls
        // from 900 Hz towards 180.
        const double grit = lp.next(saw.next(hz), 180.0 + bright * 900.0 * std::exp(-t * 8.0), 1.1);
        add(start + i, (sine * 0.8 + grit * 0.5 * bright) * e * level);
    }
}

void Loop::bell(double at, double note, double level, double decay, double index)
{
    const double hz = midi_hz(note);
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype(decay * 3.0 * RATE);
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double e = std::exp(-t / (decay * 0.5)) * std::min(t / 0.003, 1.0);
        // A modulator at 3.5 times the pitch gives the inharmonic partials of a bell, and its own
        // decay turns the tone purer as it rings.
        const double m = std::sin(TAU * hz * 3.5 * t) * index * std::exp(-t * 3.0);
        add(start + i, std::sin(TAU * hz * t + m) * e * level);
    }
}

void Loop::pluck(double at, double length, double note, double level, double cutoff)
{
    const double hz = midi_hz(note);
    // Both saws start in phase, so the attack is at full strength before the slight detuning
    // spreads them.
    Saw a, b;
    Lowpass lp;
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype((length + 0.2) * RATE);
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double e = env_ar(t, length, 0.003, 0.2) * std::exp(-t * 5.0);
        const double v = lp.next(0.5 * (a.next(hz) + b.next(hz * 1.005)), cutoff * (0.3 + std::exp(-t * 14.0)), 1.0);
        add(start + i, v * e * level);
    }
}

void Loop::kick(double at, double level)
{
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype(0.45 * RATE);
    double ph = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double hz = 46.0 + 110.0 * std::exp(-t * 30.0);
        // The pitch falls from 156 Hz towards 46, so the phase is summed step by step; hz * t
        // would bend the sweep wrongly.
        ph += hz / RATE;
        const double e = std::exp(-t * 7.5) * std::min(t / 0.002, 1.0);
        add(start + i, std::tanh(1.6 * std::sin(TAU * ph)) * e * level);
    }
}

void Loop::snare(double at, double level)
{
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype(0.3 * RATE);
    Lowpass lp;
    double ph = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double raw = noise();
        const double low = lp.next(raw, 5200.0, 0.7);
        const double body = std::sin(TAU * ph) * std::exp(-t * 30.0);
        ph += (185.0 + 40.0 * std::exp(-t * 40.0)) / RATE;
        // Taking away 60 percent of the lows leaves mostly hiss, over a short tone falling from
        // 225 Hz towards 185.
        add(start + i, ((raw - low * 0.6) * std::exp(-t * 17.0) * 0.55 + body * 0.6) * level);
    }
}

void Loop::hat(double at, double level, bool open)
{
    const qsizetype start = qsizetype(at * RATE);
    const double decay = open ? 9.0 : 45.0;
    const qsizetype n = qsizetype((open ? 0.35 : 0.09) * RATE);
    Lowpass lp;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double raw = noise();
        // Raw noise minus its low-pass leaves the highs, so both terms must use the same draw.
        const double high = raw - lp.next(raw, 7000.0, 0.8);
        add(start + i, high * std::exp(-t * decay) * level);
    }
}

void Loop::swell(double at, double length, const QVector<double>& notes, double level)
{
    const qsizetype start = qsizetype(at * RATE);
    const qsizetype n = qsizetype((length + 1.5) * RATE);
    Lowpass lp;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // length must be above zero. The noise grows with the square of up, then fades within the
        // extra 1.5 s.
        const double up = std::clamp(t / length, 0.0, 1.0);
        const double e = (t <= length ? up * up : std::exp(-(t - length) * 4.0));
        add(start + i, lp.next(noise(), 300.0 + 4200.0 * up * up, 0.6) * e * level * 0.5);
    }
    pad(at, length, notes, level, 2400.0, length * 0.8, 1.4);
}

}  // namespace music_gen
