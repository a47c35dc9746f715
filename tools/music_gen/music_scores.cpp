/*
 * Turns chord tables into mono music: voicing and tones make MIDI notes from a key and a chord,
 * and the render functions place them bar by bar on Loop buffers, then mix the buffers and add
 * reverb. Instrument groups sit on separate Loops of equal length, so that a group can get its own
 * reverb or none. Since note tails wrap round a Loop, its end runs on into its start, and
 * render_login relies on this when it takes the end of the title loop as its lead-in. Chance
 * choices are drawn from the score's seed, so the order of the draws is part of the music.
 */
#include "tools/music_gen/music_scores.h"

#include <algorithm>
#include <cmath>

namespace music_gen {

namespace {

// Returns three or four notes. Key 33, root 0 and octave_up 2 start at 57, so a minor seventh
// chord gives 57, 60, 64 and 67.
QVector<double> voicing(const Score& s, const Chord& c, int octave_up)
{
    const double r = s.key + c.root + 12 * octave_up;
    QVector<double> n;
    // Colour 2 puts the second in place of the third, so minor has no effect there.
    const int third = c.colour == 2 ? 2 : (c.minor ? 3 : 4);
    n << r << r + third << r + 7;
    if (c.colour == 7) n << r + (c.minor ? 10 : 11);
    if (c.colour == 9) n << r + 14;
    return n;
}

// Chord tones over two octaves, for arpeggios and bells.
QVector<double> tones(const Score& s, const Chord& c, int octave_up)
{
    QVector<double> v = voicing(s, c, octave_up);
    // The count is fixed first because v grows in the loop. Three-note chords end with six tones,
    // enough for the highest index, 5, in ARP and TUNE.
    const int base = int(v.size());
    for (int i = 0; i < base; ++i) v << v[i] + 12;
    return v;
}

uint32_t step(uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat in short cycles, so the result comes from higher
    // ones: 0 to 32767.
    return (seed >> 16) & 0x7fff;
}

// With four chords, bar 5 takes chord 1 again. The chord list must not be empty.
const Chord& chord_at(const Score& s, int bar) { return s.chords[bar % s.chords.size()]; }

}  // namespace

double bar_seconds(const Score& s) { return 4.0 * 60.0 / s.bpm; }

const QVector<Score>& scores()
{
    // Keys as bass roots; chords by degree.
    static const QVector<Score> all = {
        {"calm", 33, 92, {{0, true, 7}, {8, false, 9}, {3, false, 9}, {10, false, 2}}, 8, 11, 0.9},
        {"drift", 38, 96, {{0, true, 7}, {5, false, 9}, {3, false, 7}, {10, false, 2}}, 8, 12, 1.0},
        {"patrol", 28, 104, {{0, true, 0}, {8, false, 9}, {10, false, 0}, {7, true, 7}}, 8, 13, 1.1},
        {"rift", 37, 88, {{0, true, 0}, {1, false, 7}, {0, true, 2}, {11, false, 0}}, 8, 14, 0.8},
        {"pursuit", 29, 124, {{0, true, 0}, {8, false, 0}, {3, false, 9}, {7, false, 7}}, 8, 15, 1.2},
        {"t1", 31, 90, {{0, false, 9}, {9, true, 7}, {5, false, 9}, {7, false, 2}}, 8, 21, 1.0},
        {"t2", 34, 94, {{0, false, 9}, {2, false, 0}, {9, true, 7}, {7, false, 2}}, 8, 22, 1.0},
        {"t3", 38, 100, {{0, true, 7}, {10, false, 9}, {8, false, 9}, {7, false, 0}}, 8, 23, 1.0},
        {"t4", 28, 108, {{0, true, 7}, {5, true, 7}, {8, false, 9}, {7, false, 2}}, 8, 24, 1.1},
        {"t5", 30, 116, {{0, true, 0}, {10, false, 0}, {8, false, 9}, {10, false, 2}}, 8, 25, 1.15},
        {"t6", 36, 126, {{0, true, 0}, {3, false, 9}, {8, false, 0}, {7, false, 7}}, 8, 26, 1.25},
        {"rift_aaa", 34, 84, {{0, true, 7}, {1, false, 9}, {5, true, 0}, {11, false, 2}}, 8, 31, 0.85},
    };
    return all;
}

const Score& title_score()
{
    static const Score s{"title", 33, 80, {{0, true, 9}, {5, false, 9}, {8, false, 9}, {7, false, 2}}, 4, 41, 1.0};
    return s;
}

Loop render_calm(const Score& s)
{
    const double bar = bar_seconds(s);
    const double beat = bar / 4.0;
    // The other buffers take their length from the rounded size of pads, so the sample counts
    // match when they are mixed.
    Loop pads(bar * s.bars), low(pads.seconds()), bells(pads.seconds());
    uint32_t seed = s.seed;
    for (int b = 0; b < s.bars; ++b) {
        const Chord& c = chord_at(s, b);
        const double at = b * bar;
        pads.pad(at, bar * 0.92, voicing(s, c, 2), 0.30, 900.0 * s.brightness);
        low.bass(at, bar * 0.48, s.key + c.root, 0.32, 0.2);
        low.bass(at + bar * 0.5, bar * 0.44, s.key + c.root + (b % 2 ? 7 : 0), 0.26, 0.2);
        // Bells on a few off-beats, chord tones chosen from the seed.
        const QVector<double> t = tones(s, c, 2);
        for (int q = 0; q < 8; ++q) {
            // A draw of 0 to 3 out of 8 passes on the beat, only 0 or 1 between beats: about three
            // bells a bar on average. The note is drawn only after a pass, so a changed threshold
            // shifts the later choices too.
            if (step(seed) % 8 > (q % 2 ? 1 : 3)) continue;
            bells.bell(at + q * beat / 2.0, t[step(seed) % t.size()], 0.11, 1.6, 1.6);
        }
    }
    Loop mix(pads.seconds());
    mix.mix(pads, 1.0);
    mix.mix(low, 1.0);
    mix.mix(bells, 1.0);
    return mix.reverb(0.86, 0.35, 0.9);
}

Loop render_drive(const Score& s)
{
    const double bar = bar_seconds(s);
    const double six = bar / 16.0;
    Loop pads(bar * s.bars), low(pads.seconds()), arp(pads.seconds()), drums(pads.seconds());
    // Starts from another state than render_calm: seed 11 becomes 80.
    uint32_t seed = s.seed * 7u + 3u;
    static const int ARP[] = {0, 2, 1, 3, 2, 4, 3, 5};
    for (int b = 0; b < s.bars; ++b) {
        const Chord& c = chord_at(s, b);
        const double at = b * bar;
        pads.pad(at, bar * 0.9, voicing(s, c, 2), 0.20, 1500.0 * s.brightness, 0.3, 0.8);
        // A running bass: eighths on the root with an octave lift at the end of the bar.
        for (int e = 0; e < 8; ++e) {
            const double note = s.key + c.root + ((e == 3 || e == 7) ? 12 : 0);
            low.bass(at + e * 2 * six, six * 1.6, note, e % 2 ? 0.26 : 0.34, 0.8);
        }
        const QVector<double> t = tones(s, c, 3);
        for (int k = 0; k < 16; ++k) {
            // In bars 3 and 7 of eight the arpeggio leaves the last beat to the snare fill.
            if ((b % 4 == 3) && k >= 12) break;
            // Adding b starts the pattern one step further on in each bar.
            arp.pluck(at + k * six, six * 0.8, t[ARP[(k + b) % 8] % t.size()], k % 4 == 0 ? 0.16 : 0.11,
                      2600.0 * s.brightness);
        }
        // Drums: kick on one and three (and a push before the next bar), snare on two and
        // four, closed hats on eighths with an open one at the bar's end; a fill every fourth bar.
        drums.kick(at, 0.75);
        drums.kick(at + 8 * six, 0.7);
        if (b % 2) drums.kick(at + 14 * six, 0.5);
        drums.snare(at + 4 * six, 0.42);
        drums.snare(at + 12 * six, 0.45);
        for (int h = 0; h < 8; ++h) drums.hat(at + h * 2 * six + (h % 2 ? 0.004 : 0.0), h % 2 ? 0.10 : 0.14, h == 7 && b % 2);
        // The fill rises through 0.18, 0.24 and 0.30, each with up to 0.04 added from the seed.
        if (b % 4 == 3)
            for (int f = 13; f < 16; ++f) drums.snare(at + f * six, 0.18 + 0.06 * (f - 13) + 0.02 * (step(seed) % 3));
    }
    Loop wet(pads.seconds());
    wet.mix(pads, 1.0);
    wet.mix(arp, 1.0);
    // The result holds the dry signal as well as the wet one. The bass joins afterwards and so
    // stays dry, while the drums get a shorter, fainter reverb.
    Loop mix = wet.reverb(0.8, 0.4, 0.6);
    mix.mix(low, 1.0);
    mix.mix(drums.reverb(0.5, 0.5, 0.25), 1.0);
    return mix;
}

Loop render_title(const Score& s)
{
    const double bar = bar_seconds(s);
    const double beat = bar / 4.0;
    Loop pads(bar * s.bars), low(pads.seconds()), bells(pads.seconds());
    // A slow melody over the four chords, one phrase a bar.
    static const int TUNE[4][4] = {{4, 3, 2, -1}, {3, 2, 0, 1}, {2, 3, 4, 5}, {4, -1, 2, -1}};
    for (int b = 0; b < s.bars; ++b) {
        const Chord& c = chord_at(s, b);
        const double at = b * bar;
        pads.pad(at, bar * 0.95, voicing(s, c, 2), 0.30, 1000.0 * s.brightness, 1.2, 2.0);
        pads.pad(at, bar * 0.95, {double(s.key + c.root + 12)}, 0.14, 500.0, 1.0, 2.0);
        low.bass(at, bar * 0.9, s.key + c.root, 0.30, 0.1);
        const QVector<double> t = tones(s, c, 2);
        // An entry is an index into the chord tones and -1 is a rest. In the title's first bar,
        // entry 4 is note 69, an octave above the root at 57.
        for (int q = 0; q < 4; ++q)
            if (TUNE[b % 4][q] >= 0) bells.bell(at + q * beat, t[TUNE[b % 4][q] % t.size()], 0.14, 2.0, 1.4);
    }
    Loop mix(pads.seconds());
    mix.mix(pads, 1.0);
    mix.mix(low, 1.0);
    mix.mix(bells, 1.0);
    return mix.reverb(0.88, 0.3, 1.0);
}

QVector<float> render_login(const Score& s, double intro_s)
{
    const Loop body = render_title(s);
    const qsizetype n = body.size();
    const qsizetype intro = qsizetype(intro_s * RATE);
    // The intro is the loop's last intro_s seconds (so it runs on into the loop's start) under
    // a rising envelope that is whole by the theme's start, with a swell over it.
    Loop swell(intro_s);
    swell.swell(0.0, intro_s * 0.62, voicing(s, s.chords.first(), 2), 0.30);
    // Four title bars at 80 bpm last 12 s, or 384000 samples; an intro of 6.5 s puts 208000 in
    // front.
    QVector<float> out(intro + n);
    const double full = intro_s * 0.62;
    for (qsizetype i = 0; i < intro; ++i) {
        const double t = double(i) / RATE;
        double e = std::clamp(t / full, 0.0, 1.0);
        e = e * e * (3.0 - 2.0 * e);
        // The last intro sample reads n - 1, so the copy of the loop follows without a jump. The
        // double modulo keeps the index in range even if the intro is longer than the loop.
        const qsizetype from = ((n - intro + i) % n + n) % n;
        // The swell dies out before the loop begins.
        const double fade = std::clamp((intro_s - 0.3 - t) / 1.2, 0.0, 1.0);
        out[i] = float(body.samples()[from] * e + swell.samples()[i] * fade);
    }
    for (qsizetype i = 0; i < n; ++i) out[intro + i] = body.samples()[i];
    return out;
}

}  // namespace music_gen
