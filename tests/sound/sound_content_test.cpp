// The shipped sound files: each decodes, sits at its loudness, and the tool makes them again
// byte for byte.

#include "engine/audio/sound_clip.h"
#include "sound/sfx_mix.h"
#include "tools/sound_gen/loudness.h"
#include "tools/sound_gen/sound_recipes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The level check walks the files on disk and asks the table about each one, while the cue check
// walks the table and asks the disk, so neither a stray file nor a cue without a sound gets
// through.
class SoundContentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_file_decodes_at_its_level();
    void every_cue_has_a_file();
    void the_tool_reproduces_them();
};

namespace {
const QString ROOT = QStringLiteral(CORVAN_SOURCE_DIR);
}

void SoundContentTest::every_file_decodes_at_its_level()
{
    int files = 0;
    for (const char* set : {"sfx", "sfx_aaa"}) {
        const QDir dir(ROOT + QStringLiteral("/assets/") + QString::fromLatin1(set));
        for (const QString& name : dir.entryList({QStringLiteral("*.wav")}, QDir::Files)) {
            const engine::SoundClip clip = engine::SoundClip::load(dir.filePath(name));
            QVERIFY2(clip.ok(), qPrintable(name));
            QCOMPARE(clip.channels, 1);
            ++files;
            // Drops ".wav", whose presence the name filter above ensures.
            QString cue = name.chopped(4);
            // An underscore and one digit at the end mark a variant, judged as the cue it varies:
            // "ui_click_2" is looked up as "ui_click". A two-digit ending such as "_12" is not
            // cut.
            if (cue.size() > 2 && cue.at(cue.size() - 2) == QLatin1Char('_') && cue.back().isDigit()) cue.chop(2);
            QVERIFY2(SfxMix::known(cue), qPrintable(name));
            const double lufs = sound_level::lufs(clip);
            // The two sets are held to different tables: sfx to a level per cue, sfx_aaa to the
            // target of the cue's group.
            const double want = QLatin1String(set) == QLatin1String("sfx") ? SfxMix::basic_lufs(cue)
                                                                           : SfxMix::target_of(SfxMix::group_of(cue));
            QVERIFY2(std::fabs(lufs - want) <= 1.0, qPrintable(QStringLiteral("%1/%2: %3 LUFS, table %4").arg(set, name).arg(lufs).arg(want)));
        }
    }
    // The floor counts both sets together. A missing or empty folder lists no names, and the loops
    // alone would then pass with nothing checked.
    QVERIFY(files >= 85);
}

void SoundContentTest::every_cue_has_a_file()
{
    for (const QString& cue : SfxMix::basic_names()) {
        QVERIFY2(QFile::exists(ROOT + QStringLiteral("/assets/sfx/%1.wav").arg(cue)), qPrintable(cue));
        QVERIFY2(QFile::exists(ROOT + QStringLiteral("/assets/sfx_aaa/%1.wav").arg(cue)), qPrintable(cue));
    }
    for (const QString& cue : SfxMix::event_names())
        QVERIFY2(QFile::exists(ROOT + QStringLiteral("/assets/sfx_aaa/%1.wav").arg(cue)), qPrintable(cue));
    // The workspace's own files.
    QVERIFY(QFile::exists(ROOT + QStringLiteral("/assets/sfx_aaa/ui_click_2.wav")));
    QVERIFY(QFile::exists(ROOT + QStringLiteral("/assets/sfx_aaa/ui_click_3.wav")));
}

void SoundContentTest::the_tool_reproduces_them()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess p;
    p.start(QStringLiteral(SOUND_GEN), {out.path()});
    // Also false when the tool could not be started, so the exit code below is read from a run
    // that ended.
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    int compared = 0;
    for (const sound_level::Recipe& r : sound_level::recipes()) {
        const QString rel = QStringLiteral("assets/%1/%2.wav").arg(r.set, r.file);
        QFile made(out.filePath(rel));
        QFile shipped(ROOT + QLatin1Char('/') + rel);
        // Both must open first, as two failed reads would give two empty arrays that compare
        // equal.
        QVERIFY2(made.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly), qPrintable(rel));
        QVERIFY2(made.readAll() == shipped.readAll(), qPrintable(rel));
        ++compared;
    }
    QVERIFY(compared >= 85);
}

QTEST_GUILESS_MAIN(SoundContentTest)
#include "sound_content_test.moc"
