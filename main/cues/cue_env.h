#pragma once
// What the confirmation cues reach outside themselves: the clock, the sound node, the session,
// the server clock and the cue placement. Injected, so the cues run on a test clock.

#include "engine/var.h"
#include "sound/sfx_mix.h"

#include <QString>

#include <functional>

struct CueEnv {
    static constexpr int CUE_WAIT_MS = 4000;
    // Milliseconds of the monotonic clock.
    std::function<qint64()> now = [] { return qint64(0); };
    // Whether the sound node exists.
    std::function<bool()> has_sound = [] { return false; };
    // Whether the session is open (logged in, confirmed).
    std::function<bool()> session_open = [] { return false; };
    // Plays a cue (at a place, or NO_PLACE).
    std::function<void(const QString&, SfxMix::Place)> play = [](const QString&, SfxMix::Place) {};
    // The radio says a voice line (silent until the radio exists).
    std::function<void(const QString&)> say = [](const QString&) {};
    // The server's clock in seconds (0 when unknown).
    std::function<double()> server_now = [] { return 0.0; };
    // The screen place of a map cell.
    std::function<SfxMix::Place(const engine::Var&)> place = [](const engine::Var&) { return SfxMix::NO_PLACE; };
};
