#pragma once
// What each shipped sound is made of: the sox synth line of every basic and event cue and of
// their variants, the set it goes to, and the loudness it is levelled to.

#include <QList>
#include <QString>
#include <QStringList>

namespace sound_level {

struct Recipe {
    QString file;     // file stem: the cue, or the cue with _2 .. _4
    QString cue;      // the cue it belongs to
    QString set;      // "sfx" (basic) or "sfx_aaa" (mastered)
    QStringList sox;  // effects after `-n`, synth first
    double target;    // LUFS
};

// Every file of both sets, in a fixed order.
QList<Recipe> recipes();

}  // namespace sound_level
