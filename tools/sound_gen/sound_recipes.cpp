/*
 * Turns tables of sox synth text into the flat list of recipes that the generator's main loop runs
 * one by one. Each row is split into sox arguments, given the treatment of its set, and paired
 * with the loudness that SfxMix holds for its cue or group. Plain cues come out twice, dry and
 * mastered, event cues only mastered, and radio lines twice from two texts. Nothing is synthesised
 * here: the caller runs the arguments, folds the beds, measures the result and applies the gain.
 */
#include "tools/sound_gen/sound_recipes.h"

#include "sound/sfx_mix.h"
#include "sound/voice_lines.h"

namespace sound_level {

namespace {

// One row of the synth tables. The text is cut at spaces only, so an argument can't hold a space
// and quotes would reach sox as they stand.
struct Line {
    const char* file;
    // Starts with synth because these rows run on sox's null input, which has no sound or length
    // of its own. The length stands twice in a row with a fade: ui_click has synth 0.03 and a fade
    // that stops at 0.03, so change both together or the fade-out lands in the wrong place.
    const char* synth;
};

// Basic cues and their variants (both sets).
const Line BASIC[] = {
    {"ui_click", "synth 0.03 sine 2400 fade q 0.001 0.03 0.025"},
    {"ui_click_2", "synth 0.03 sine 2000 fade q 0.001 0.03 0.025"},
    {"ui_click_3", "synth 0.03 sine 2800 fade q 0.001 0.03 0.025"},
    {"ui_open", "synth 0.16 sine 520-1040 fade q 0.005 0.16 0.1"},
    {"ui_close", "synth 0.14 sine 1040-520 fade q 0.005 0.14 0.1"},
    {"error", "synth 0.3 square 180 lowpass 1500 tremolo 16 60 fade q 0.005 0.3 0.05"},
    {"deny", "synth 0.22 sawtooth 150-110 lowpass 1200 fade q 0.005 0.22 0.08"},
    {"fit", "synth 0.12 square 330 square 495 lowpass 3000 fade q 0.002 0.12 0.09"},
    {"unfit", "synth 0.12 square 400-250 lowpass 2500 fade q 0.002 0.12 0.09"},
    {"lock_done", "synth 0.15 sine 1500 sine 2250 fade q 0.002 0.15 0.1"},
    {"hit_shield", "synth 0.3 sine 700 pinknoise highpass 400 fade q 0.001 0.3 0.27"},
    {"hit_shield_2", "synth 0.28 sine 760 pinknoise highpass 450 fade q 0.001 0.28 0.25"},
    {"hit_hull", "synth 0.45 pinknoise lowpass 1800 overdrive 20 fade q 0.001 0.45 0.3"},
    {"hit_hull_2", "synth 0.42 pinknoise lowpass 1600 overdrive 20 fade q 0.001 0.42 0.28"},
    {"jam", "synth 0.4 whitenoise lowpass 3000 tremolo 30 80 fade q 0.01 0.4 0.2"},
    {"brace", "synth 0.5 sine 110-220 sine 220-440 fade q 0.02 0.5 0.2"},
    {"ping", "synth 0.4 sine 1800 fade q 0.001 0.4 0.38"},
    {"market_order", "synth 0.18 sine 784 sine 1175 fade q 0.003 0.18 0.12"},
    {"market_fill", "synth 0.3 sine 1046 sine 1568 fade q 0.003 0.3 0.25"},
    {"chat", "synth 0.2 sine 880 sine 1320 fade q 0.005 0.2 0.15"},
    {"charter", "synth 0.4 triangle 392 triangle 587 fade q 0.01 0.4 0.3"},
    {"wormhole", "synth 1.0 sine 80-600 pinknoise lowpass 1500 fade q 0.1 1.0 0.4"},
    {"dock", "synth 0.6 sine 90 sine 135 fade q 0.02 0.6 0.4"},
    {"undock", "synth 0.5 sine 135-270 fade q 0.02 0.5 0.3"},
    {"incursion", "synth 1.2 sawtooth 300-500 lowpass 2000 tremolo 4 50 fade q 0.05 1.2 0.3"},
    {"refill", "synth 0.5 sine 300-900 fade q 0.02 0.5 0.2"},
    {"success", "synth 0.8 sine 523-784 fade q 0.01 0.8 0.3"},
    {"fire_impact", "synth 0.35 pinknoise lowpass 2500 overdrive 15 fade q 0.001 0.35 0.25"},
    {"fire_impact_2", "synth 0.33 pinknoise lowpass 2200 overdrive 15 fade q 0.001 0.33 0.24"},
    {"fire_phase", "synth 0.3 sine 1200-300 fade q 0.001 0.3 0.25"},
    {"fire_phase_2", "synth 0.3 sine 1100-280 fade q 0.001 0.3 0.25"},
    {"fire_plasma", "synth 0.35 sawtooth 400-120 lowpass 1800 fade q 0.002 0.35 0.3"},
    {"fire_plasma_2", "synth 0.33 sawtooth 380-110 lowpass 1700 fade q 0.002 0.33 0.28"},
    {"fire_mixed", "synth 0.4 pinknoise lowpass 3000 overdrive 10 fade q 0.001 0.4 0.3"},
    {"kill", "synth 0.6 brownnoise lowpass 400 fade q 0.001 0.6 0.5"},
    {"destroyed", "synth 1.4 pinknoise lowpass 1200 overdrive 20 fade q 0.001 1.4 1.0"},
    {"alarm", "synth 0.8 square 660 square 880 lowpass 2500 tremolo 6 90 fade q 0.01 0.8 0.1"},
};

// Event cues (mastered set only).
const Line EVENT[] = {
    {"skill_up", "synth 0.6 sine 523-1046 sine 784-1568 fade q 0.01 0.6 0.4"},
    {"quest_accept", "synth 0.3 triangle 659 triangle 988 fade q 0.005 0.3 0.2"},
    {"quest_step", "synth 0.25 triangle 784 fade q 0.005 0.25 0.18"},
    {"chat_mention", "synth 0.25 sine 1175 sine 1760 fade q 0.005 0.25 0.18"},
    {"trade_done", "synth 0.35 sine 880-1320 fade q 0.005 0.35 0.25"},
    {"craft_done", "synth 0.4 square 440 lowpass 2000 fade q 0.005 0.4 0.3"},
    {"research_done", "synth 0.5 sine 660 sine 990 sine 1320 fade q 0.01 0.5 0.35"},
    {"notice_info", "synth 0.25 sine 988 fade q 0.005 0.25 0.18"},
    {"notice_warn", "synth 0.3 square 494 lowpass 2000 fade q 0.005 0.3 0.2"},
    {"link_back", "synth 0.4 sine 440-880 fade q 0.01 0.4 0.25"},
    {"duel_offer", "synth 0.5 sawtooth 330 lowpass 1500 tremolo 8 50 fade q 0.01 0.5 0.3"},
    {"lock_start", "synth 0.2 sine 1000-1500 fade q 0.005 0.2 0.12"},
    {"lock_lost", "synth 0.25 sine 1500-800 fade q 0.005 0.25 0.18"},
    {"shield_break", "synth 0.5 pinknoise highpass 600 fade q 0.001 0.5 0.45"},
    {"storm_onset", "synth 1.5 brownnoise lowpass 400 tremolo 2 60 fade q 0.1 1.5 0.6"},
    {"link_lost", "synth 0.6 square 440-220 lowpass 1500 fade q 0.01 0.6 0.3"},
    {"arrive", "synth 0.8 sine 600-80 pinknoise lowpass 1500 fade q 0.02 0.8 0.5"},
    {"jump_spool", "synth 1.0 sawtooth 100-400 lowpass 1200 fade q 0.1 1.0 0.3"},
    {"scan", "synth 0.6 sine 2000-1000 fade q 0.005 0.6 0.4"},
    {"respawn", "synth 0.8 sine 262 sine 392 sine 523 fade q 0.02 0.8 0.5"},
    {"deposit", "synth 0.3 square 220 square 330 lowpass 1500 fade q 0.005 0.3 0.2"},
    {"mining", "synth 0.5 brownnoise lowpass 1000 tremolo 12 70 fade q 0.02 0.5 0.3"},
    {"engine", "synth 2.0 brownnoise lowpass 200 fade q 0.2 2.0 0.5"},
    // The beds run one second longer than their loop: that second is folded into their start.
    {"ambience_station", "synth 9.0 brownnoise sine 55 sine 110 lowpass 320 tremolo 0.5 30"},
    {"ambience_space", "synth 9.0 pinknoise sine 41 lowpass 520 tremolo 0.25 40"},
};

// The mastered set's finish: a short room after the dry sound.
const char* const MASTERING = "pad 0 0.15 reverb 20";
// A handset: the voice band, a little grit, levelled peaks, a breath of air around the words.
const char* const RADIO = "highpass 320 lowpass 3300 overdrive 8 12 compand 0.01,0.15 -60,-60,-30,-14,0,-6 0 -90 0.05 pad 0.06 0.12";
// Compared with RADIO the band is wider and the compressor quicker and stronger: a level of -30 dB
// comes out at -12 instead of -14. That shapes the dynamics only, since the finished clip is
// levelled to its target afterwards.
const char* const RADIO_AAA = "highpass 280 lowpass 3600 overdrive 5 10 compand 0.005,0.12 -60,-60,-30,-12,0,-5 0 -90 0.04 reverb 12 50 40 pad 0.05 0.1";
// The beds fold this much of their end into their start.
constexpr double BED_FOLD_S = 1.0;

// Strips a variant's suffix so that it shares its cue's loudness. The base must be a cue SfxMix
// knows, or a name that merely ends in a digit would be cut too.
QString cue_of(const QString& file)
{
    // With no underscore this is -1 and the name is kept. In hit_hull_2 it is 8 of 10 characters,
    // so exactly one digit follows and the cue is hit_hull; in ui_click five letters follow and
    // nothing is cut. A suffix of two digits would not count as a variant.
    const int us = file.lastIndexOf(QLatin1Char('_'));
    if (us > 0 && file.size() - us == 2 && file.at(us + 1).isDigit() && SfxMix::known(file.left(us))) return file.left(us);
    return file;
}

// Each piece becomes one argument of the sox process, with no shell in between. Doubled spaces add
// no empty arguments.
QStringList split(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

// The pair of set and file must stay unique, because the caller builds its temporary and output
// paths from it and matches --only against it.
QList<Recipe> recipes()
{
    QList<Recipe> out;
    for (const Line& l : BASIC) {
        const QString file = QString::fromLatin1(l.file);
        const QString cue = cue_of(file);
        // The target is looked up by cue, not by file, so ui_click, ui_click_2 and ui_click_3 end
        // up equally loud.
        out << Recipe{file, cue, QStringLiteral("sfx"), split(QString::fromLatin1(l.synth)), SfxMix::basic_lufs(cue)};
    }
    // The finish follows the row's own effects, so its pad comes after the fade and gives the
    // reverb time to ring out: hit_hull_2 grows from 0.42 to 0.57 seconds.
    auto mastered = [&](const Line& l) {
        const QString file = QString::fromLatin1(l.file);
        const QString cue = cue_of(file);
        out << Recipe{file, cue, QStringLiteral("sfx_aaa"),
                      split(QString::fromLatin1(l.synth)) + split(QString::fromLatin1(MASTERING)),
                      SfxMix::target_of(SfxMix::group_of(cue))};
    };
    for (const Line& l : BASIC) mastered(l);
    // The group decides, not the name: an event placed in the ambience group loses its last second
    // to the fold, so its synth line must be a second longer than the loop.
    for (const Line& l : EVENT) {
        // The beds loop: no room tail, and their end folded into their start.
        if (SfxMix::group_of(QString::fromLatin1(l.file)) == QLatin1String("ambience")) {
            const QString file = QString::fromLatin1(l.file);
            // The two empty fields are speak and voice, passed only to reach loop. A 9 second bed
            // becomes an 8 second loop, which holds whole cycles of its tremolo (4 at 0.5 Hz, 2 at
            // 0.25 Hz) and of its sines, so these meet in phase at the wrap.
            out << Recipe{file, file, QStringLiteral("sfx_aaa"), split(QString::fromLatin1(l.synth)),
                          SfxMix::target_of(QStringLiteral("ambience")), {}, {}, BED_FOLD_S};
            continue;
        }
        mastered(l);
    }
    // The radio: each line spoken by espeak-ng and passed through a handset's band and grit;
    // the mastered set in another voice, with a firmer squeeze and a short room.
    for (const VoiceLine& v : VoiceLines::table()) {
        const QString name = QString::fromLatin1(v.name);
        // A text in speak makes the caller run espeak-ng first and feed its WAV to sox, which is
        // why this chain has no synth. The text must not be empty, or sox would get the null input
        // instead.
        out << Recipe{name, name, QStringLiteral("voice"), split(QString::fromLatin1(RADIO)), SfxMix::target_of(QStringLiteral("voice")),
                      QString::fromLatin1(v.basic), QStringLiteral("en-us+m3")};
        out << Recipe{name, name, QStringLiteral("voice_aaa"), split(QString::fromLatin1(RADIO_AAA)),
                      SfxMix::target_of(QStringLiteral("voice")), QString::fromLatin1(v.mastered), QStringLiteral("en-gb+m4")};
    }
    return out;
}

}  // namespace sound_level
