#pragma once
// What each shipped sound is made of: the sox synth line of every basic and event cue and of
// their variants, the spoken voice lines, the looping beds, the set each goes to, and the
// loudness it is levelled to.

#include <QList>
#include <QString>
#include <QStringList>

namespace sound_level {

struct Recipe {
    QString file;     // file stem: the cue, or the cue with _2 .. _4
    QString cue;      // the cue it belongs to
    QString set;      // "sfx" (basic) or "sfx_aaa" (mastered)
    QStringList sox;  // effects after `-n`, synth first (or after the spoken input)
    double target;    // LUFS
    // A voice line: the text espeak-ng speaks and its voice; the sox effects then treat it.
    QString speak = {};
    QString voice = {};
    // A looping bed: seconds of its end folded into its start, so that it wraps without a seam.
    double loop = 0.0;
};

// Every file of both sets, in a fixed order.
QList<Recipe> recipes();

}  // namespace sound_level
