#pragma once
// The tracks' scores: for each stem a key, a tempo and a chord progression, rendered as a calm
// layer (pads, a slow bass, bells) and a drive layer of the same length (the same harmony with
// a running bass, an arpeggio and drums). The title track is the login music's loop.

#include "tools/music_gen/music_synth.h"

#include <QString>
#include <QVector>

namespace music_gen {

struct Chord {
    int root;        // semitones above the key
    bool minor;
    int colour;      // 7: a seventh, 9: an added ninth, 2: a suspended second, 0: a triad
};

struct Score {
    QString stem;
    int key;         // MIDI number of the key's root (octave of the bass: 28 to 40)
    double bpm;
    QVector<Chord> chords;   // one a bar, repeated over the loop's bars
    int bars = 8;
    uint32_t seed = 1;
    double brightness = 1.0; // the pads' filter
};

const QVector<Score>& scores();
const Score& title_score();

double bar_seconds(const Score& s);
Loop render_calm(const Score& s);
Loop render_drive(const Score& s);
// The title loop (pads, bass, a bell melody).
Loop render_title(const Score& s);
// The login music: an intro of intro_s seconds swelling into the title loop, which then runs
// once; the file loops back to intro_s at its end.
QVector<float> render_login(const Score& s, double intro_s);

}  // namespace music_gen
