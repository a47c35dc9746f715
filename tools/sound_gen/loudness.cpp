/*
 * Measures a clip's integrated loudness and its highest absolute sample; lufs answers minus
 * infinity when it can't measure, and level in music_gen.cpp then leaves the samples unscaled.
 */
#include "tools/sound_gen/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace sound_level {

double lufs(const engine::SoundClip& clip)
{
    if (!clip.ok()) return -HUGE_VAL;
    ebur128_state* st = ebur128_init(unsigned(clip.channels), unsigned(clip.rate), EBUR128_MODE_I);
    if (!st) return -HUGE_VAL;
    QVector<float> samples = clip.samples;
    // Loudness is measured in 400 ms blocks, so a shorter clip is filled up with silence, to 12800
    // frames at 32 kHz.
    const qsizetype min_frames = qsizetype(std::ceil(clip.rate * 0.4));
    if (clip.frames() < min_frames) samples.resize(min_frames * clip.channels, 0.0f);
    ebur128_add_frames_float(st, samples.constData(), size_t(samples.size() / clip.channels));
    double out = -HUGE_VAL;
    if (ebur128_loudness_global(st, &out) != EBUR128_SUCCESS) out = -HUGE_VAL;
    ebur128_destroy(&st);
    return out;
}

double peak(const engine::SoundClip& clip)
{
    double p = 0.0;
    for (float s : clip.samples) p = std::max(p, double(std::fabs(s)));
    return p;
}

}  // namespace sound_level
