// Synthesises every shipped sound effect with sox, levels it with libebur128 to the loudness of
// its cue (basic set: the measured loudness in the mix table; mastered set: its group's
// target), speaks the radio's voice lines with espeak-ng, and writes 16-bit mono WAV files into
// assets/sfx, assets/sfx_aaa, assets/voice and assets/voice_aaa. sox runs with
// its repeatable random source, so every run writes the same files.
//   sound_gen [content root] [--only <set>/<file>]

#include "engine/audio/sound_clip.h"
#include "tools/sound_gen/loudness.h"
#include "tools/sound_gen/sound_recipes.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sndfile.h>

#include <cmath>

namespace {

constexpr int RATE = 48000;

bool write_wav(const QString& path, const engine::SoundClip& clip)
{
    SF_INFO info{};
    info.samplerate = clip.rate;
    info.channels = clip.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t n = sf_writef_float(f, clip.samples.constData(), clip.frames());
    sf_close(f);
    return n == clip.frames();
}

// Folds the last seconds of a mono clip into its start with an equal-power blend and drops
// them: the clip's last sample then leads into its first as the sound itself runs on.
void fold_loop(engine::SoundClip& clip, double seconds)
{
    const qsizetype fold = qsizetype(seconds * clip.rate);
    const qsizetype keep = clip.frames() - fold;
    if (clip.channels != 1 || fold <= 0 || keep <= fold) return;
    for (qsizetype i = 0; i < fold; ++i) {
        const double u = (double(i) + 0.5) / double(fold);
        const double in = std::sin(u * M_PI / 2.0);
        const double out = std::cos(u * M_PI / 2.0);
        clip.samples[i] = float(clip.samples[i] * in + clip.samples[keep + i] * out);
    }
    clip.samples.resize(keep);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString only;
    const int at = int(args.indexOf(QStringLiteral("--only")));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    const QString root = args.isEmpty() ? QStringLiteral(CORVAN_SOURCE_DIR) : args.first();
    QTextStream err(stderr);
    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    int failures = 0;
    for (const sound_level::Recipe& r : sound_level::recipes()) {
        if (!only.isEmpty() && only != r.set + QLatin1Char('/') + r.file) continue;
        const QString raw = tmp.filePath(r.set + QLatin1Char('_') + r.file + QStringLiteral(".wav"));
        QString input = QStringLiteral("-n");
        if (!r.speak.isEmpty()) {
            // The line as espeak-ng speaks it, then treated by sox like any other input.
            input = tmp.filePath(r.set + QLatin1Char('_') + r.file + QStringLiteral("_said.wav"));
            QProcess say;
            say.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), r.voice, QStringLiteral("-s"), QStringLiteral("165"),
                                                   QStringLiteral("-w"), input, r.speak});
            if (!say.waitForFinished(30000) || say.exitCode() != 0) {
                err << "sound_gen: espeak-ng failed for " << r.set << '/' << r.file << ": " << say.readAllStandardError() << '\n';
                ++failures;
                continue;
            }
        }
        QStringList sox{QStringLiteral("-R"), QStringLiteral("-V1"), input, QStringLiteral("-r"),
                        QString::number(RATE), QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("-e"),
                        QStringLiteral("floating-point"), QStringLiteral("-t"), QStringLiteral("wav"), raw};
        sox << r.sox << QStringLiteral("remix") << QStringLiteral("-");
        QProcess p;
        p.start(QStringLiteral("sox"), sox);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            err << "sound_gen: sox failed for " << r.set << '/' << r.file << ": " << p.readAllStandardError() << '\n';
            ++failures;
            continue;
        }
        engine::SoundClip clip = engine::SoundClip::load(raw);
        if (r.loop > 0.0) fold_loop(clip, r.loop);
        const double measured = sound_level::lufs(clip);
        if (!clip.ok() || !std::isfinite(measured)) {
            err << "sound_gen: no loudness for " << r.set << '/' << r.file << '\n';
            ++failures;
            continue;
        }
        const float gain = float(std::pow(10.0, (r.target - measured) / 20.0));
        for (float& s : clip.samples) s *= gain;
        if (sound_level::peak(clip) > 0.98)
            err << "sound_gen: " << r.set << '/' << r.file << " clips at its level (peak " << sound_level::peak(clip) << ")\n";
        const QString dir = root + QStringLiteral("/assets/") + r.set;
        QDir().mkpath(dir);
        if (!write_wav(dir + QLatin1Char('/') + r.file + QStringLiteral(".wav"), clip)) {
            err << "sound_gen: cannot write " << r.set << '/' << r.file << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
