// Synthesises every shipped sound effect with sox, levels it with libebur128 to the loudness of
// its cue (basic set: the measured loudness in the mix table; mastered set: its group's
// target), and writes 16-bit mono WAV files into assets/sfx and assets/sfx_aaa. sox runs with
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
        QStringList sox{QStringLiteral("-R"), QStringLiteral("-V1"), QStringLiteral("-n"), QStringLiteral("-r"),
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
