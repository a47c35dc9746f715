#pragma once
// Loudness of a mono or stereo clip in LUFS (EBU R 128 integrated loudness, libebur128). A clip
// shorter than one 400 ms gating block is measured padded with silence to 400 ms.

#include "engine/audio/sound_clip.h"

#include <QVector>

namespace sound_level {

double lufs(const engine::SoundClip& clip);
// The highest absolute sample.
double peak(const engine::SoundClip& clip);

}  // namespace sound_level
