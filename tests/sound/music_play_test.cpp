// The music node playing, rendered offline through the mixer: the login music's wrap at
// 6.5 s, the skip and stall fades from the launch to the title, a calm/drive pair kept on the
// same sample for a minute, the drive layer's level following the drive share, the Music
// slider at 0 stopping both players and the track starting again at its offset, a file that
// cannot be read silent until the next switch, and background loads with the cache per key.

#include "engine/audio/audio_buses.h"
#include "engine/audio/sound_stream.h"
#include "engine/audio/stream_player.h"
#include "engine/settings.h"
#include "sound/music.h"
#include "sound/sfx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace {

constexpr int OUT_RATE = engine::AudioMixer::RATE;

// A mono file of f(t) written by libsndfile (Ogg Vorbis or 32-bit float WAV).
void write_sound(const QString& path, double seconds, const std::function<double(double)>& f, bool ogg = true)
{
    QDir().mkpath(QFileInfo(path).path());
    SF_INFO info{};
    info.samplerate = 32000;
    info.channels = 1;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* s = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    QVERIFY(s);
    QVector<float> v(qsizetype(seconds * info.samplerate));
    for (qsizetype i = 0; i < v.size(); ++i) v[i] = float(f(double(i) / info.samplerate));
    QCOMPARE(sf_writef_float(s, v.constData(), v.size()), sf_count_t(v.size()));
    sf_close(s);
}

// The left channel of interleaved stereo frames [from, from + n).
QVector<double> left(const QVector<float>& st, qsizetype from, qsizetype n)
{
    QVector<double> out;
    for (qsizetype i = from; i < from + n && 2 * i < st.size(); ++i) out << st[2 * i];
    return out;
}

double rms(const QVector<double>& s)
{
    double sum = 0.0;
    for (double v : s) sum += v * v;
    return s.isEmpty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// The amplitude of one frequency in a block (Goertzel).
double tone(const QVector<double>& s, double hz)
{
    const double w = 2.0 * M_PI * hz / OUT_RATE;
    double a = 0.0, b = 0.0;
    for (double v : s) {
        const double c = v + 2.0 * std::cos(w) * a - b;
        b = a;
        a = c;
    }
    const double re = a - b * std::cos(w), im = b * std::sin(w);
    return 2.0 * std::sqrt(re * re + im * im) / double(s.size());
}

// A sound node and a music node on a clock the test turns, rendering into memory.
struct Rig {
    QTemporaryDir dir;
    engine::Settings settings{dir.filePath(QStringLiteral("s.cfg"))};
    engine::Settings::Use use{settings};
    qint64 t = 1000;
    std::unique_ptr<Sfx> sfx;
    std::unique_ptr<Music> music;
    std::atomic<int> reads{0};

    explicit Rig(const QString& content, bool sync = true)
    {
        engine::AudioBuses::shared() = engine::AudioBuses::shipped();
        Sfx::Options o;
        o.clock = [this] { return t; };
        o.content = content;
        o.device = false;
        o.follow_frames = false;
        sfx = std::make_unique<Sfx>(o);
        sfx->enter();
        sfx->tick();
        sfx->output().set_recording(true);
        Music::Options mo;
        mo.file_exists = [content](const QString& rel) { return QFile::exists(content + QLatin1Char('/') + rel); };
        mo.read = [this, content](const QString& rel) {
            ++reads;
            QFile f(content + QLatin1Char('/') + rel);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        mo.sync_loads = sync;
        music = std::make_unique<Music>(mo);
    }
    // One frame of ms milliseconds: the music steps, then the sound node renders it.
    void frame(int ms = 20)
    {
        t += ms;
        music->tick(ms / 1000.0);
        sfx->tick();
    }
    void run(double seconds, int ms = 20)
    {
        for (int i = 0; i < int(std::lround(seconds * 1000.0 / ms)); ++i) frame(ms);
    }
    const QVector<float>& out() const { return sfx->output().recorded(); }
    qsizetype rendered() const { return out().size() / 2; }
};

}  // namespace

class MusicPlayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shipped_login_music_joins_its_loop_at_6_5_s()
    {
        // Decoded across its end, the login music runs on from 6.5 s with no step.
        QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/assets/intro/login_music.ogg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        engine::SoundStream s(std::make_shared<const QByteArray>(f.readAll()), true, Music::LOGIN_LOOP_S);
        QVERIFY(s.ok());
        QVERIFY(s.frames() > qint64(Music::LOGIN_LOOP_S * s.rate()) + s.rate());
        QVector<float> all(s.frames() + s.rate());
        QCOMPARE(s.read(all.data(), int(all.size())), int(all.size()));
        const qsizetype end = s.frames();
        double steps = 0.0;
        for (qsizetype i = 1; i < end; ++i) steps += std::abs(all[i] - all[i - 1]);
        QVERIFY2(std::abs(all[end] - all[end - 1]) < 6.0 * steps / double(end - 1), "a step at the wrap");
        // The sample after the end is the loop point's.
        QCOMPARE(s.loop_frame(), qint64(Music::LOGIN_LOOP_S * s.rate()));
    }

    void login_music_loops_without_a_dip()
    {
        // The intro runs to its end and the login screen asks for the title: the launch goes on
        // and wraps to 6.5 s with no fall in level.
        Rig r(QStringLiteral(CORVAN_SOURCE_DIR));
        r.music->play_launch();
        QCOMPARE(r.music->current(), QStringLiteral("launch"));
        const qsizetype start = r.rendered();
        r.run(5.0);
        r.music->play_title();
        QCOMPARE(r.music->current(), QStringLiteral("launch"));
        QVERIFY(r.music->front()->playing());
        QVERIFY(r.music->front()->track());
        const engine::SoundStream file(r.music->front()->track()->main, false);
        const double length = double(file.frames()) / file.rate();
        QVERIFY(length > Music::LOGIN_LOOP_S + 1.0);
        r.run(length + 4.0 - 5.0);
        const qsizetype wrap = start + qsizetype(length * OUT_RATE);
        const qsizetype w = OUT_RATE / 10;
        // Tenths of a second across the wrap against those of the second before it.
        double before = 0.0;
        for (int k = 1; k <= 10; ++k) before += rms(left(r.out(), wrap - k * w - w, w));
        before /= 10.0;
        QVERIFY(before > 1e-3);
        for (int k = -3; k < 3; ++k) {
            const double level = rms(left(r.out(), wrap + k * w, w));
            QVERIFY2(level > 0.5 * before, qPrintable(QStringLiteral("a dip at %1").arg(k)));
        }
    }

    void skip_and_stall_fade_to_the_title_data()
    {
        QTest::addColumn<double>("fade");
        QTest::newRow("skipped") << 0.4;
        QTest::newRow("stalled") << 2.5;
    }
    void skip_and_stall_fade_to_the_title()
    {
        QFETCH(double, fade);
        Rig r(QStringLiteral(CORVAN_SOURCE_DIR));
        r.music->play_launch();
        r.run(1.0);
        QCOMPARE(r.music->front()->level(), Music::TARGET_DB);
        r.music->skip_launch(fade);
        QCOMPARE(r.music->current(), QStringLiteral("title"));
        // The title is the login music again from 4.5 s, rising while the launch falls.
        QVERIFY(r.music->front()->playing());
        QVERIFY(r.music->back()->playing());
        const double at = double(r.music->front()->decoded_frame()) / 32000.0;
        QVERIFY2(at >= Music::THEME_START_S && at < Music::THEME_START_S + 0.5, qPrintable(QString::number(at)));
        r.run(fade / 4.0);
        QVERIFY(std::abs(r.music->front()->level() - Music::front_db(0.25)) < 0.5);
        QVERIFY(std::abs(r.music->back()->level() - Music::back_db(0.25)) < 0.5);
        r.run(fade);
        QVERIFY(!r.music->back()->playing());
        QCOMPARE(r.music->front()->level(), Music::TARGET_DB);
        QVERIFY(r.music->front()->playing());
    }

    void pair_stays_on_one_sample_after_a_minute()
    {
        // A part and its negative, one odd length, fed in frames of changing size: in step they
        // cancel; one sample apart they would not.
        QTemporaryDir dir;
        auto noise = [](double t) {
            const double x = std::sin(t * 12345.678) * 43758.5453;
            return 0.4 * (x - std::floor(x) - 0.5) * 2.0;
        };
        write_sound(dir.filePath(QStringLiteral("a.wav")), 1.37, noise, false);
        write_sound(dir.filePath(QStringLiteral("b.wav")), 1.37, [&](double t) { return -noise(t); }, false);
        auto bytes = [&](const char* n) {
            QFile f(dir.filePath(QString::fromLatin1(n)));
            return f.open(QIODevice::ReadOnly) ? std::make_shared<const QByteArray>(f.readAll()) : nullptr;
        };
        engine::AudioBuses buses = engine::AudioBuses::shipped();
        engine::AudioMixer mixer(2, &buses);
        QVERIFY(mixer.ok());
        engine::StreamPlayer p(mixer, 0, QStringLiteral("Music"));
        auto track = std::make_shared<engine::StreamTrack>();
        track->main = bytes("a.wav");
        track->second = bytes("b.wav");
        p.set_track(track);
        p.set_level(0.0);
        p.set_parts(0.0, 0.0);
        p.play(0.0);
        QVERIFY(p.playing());
        const int sizes[] = {800, 801, 799, 1600, 333, 2400, 960};
        qint64 done = 0;
        for (int i = 0; done < qint64(60) * OUT_RATE; ++i) {
            const int n = sizes[i % 7];
            mixer.render(n);
            done += n;
        }
        QVERIFY(p.playing());
        QCOMPARE(p.decoded_frame(0), p.decoded_frame(1));
        const QVector<float> in_step = mixer.render(OUT_RATE);
        QVector<double> l;
        for (qsizetype i = 0; i < in_step.size(); i += 2) l << in_step[i];
        // One part alone, for the scale.
        p.set_parts(0.0, Music::SILENT_DB - 60.0);
        const QVector<float> alone = mixer.render(OUT_RATE);
        QVector<double> a;
        for (qsizetype i = 0; i < alone.size(); i += 2) a << alone[i];
        QVERIFY(rms(a) > 0.05);
        QVERIFY2(rms(l) < rms(a) * 1e-3, qPrintable(QStringLiteral("%1 vs %2").arg(rms(l)).arg(rms(a))));
    }

    void drive_level_follows_the_share()
    {
        // Calm at 250 Hz, drive at 1000 Hz: in each frame the drive sits at sin(share x 90
        // degrees) of its full level and the calm at the cosine.
        QTemporaryDir dir;
        write_sound(dir.filePath(QStringLiteral("assets/music/t1_calm.ogg")), 2.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 250 * t); });
        write_sound(dir.filePath(QStringLiteral("assets/music/t1_drive.ogg")), 2.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 1000 * t); });
        Rig r(dir.path());
        r.music->play_layer(QStringLiteral("tier-1"), false);
        QCOMPARE(r.music->current(), QStringLiteral("t1"));
        QVERIFY(r.music->front()->pair());
        r.run(3.0);
        auto last = [&](double hz) { return tone(left(r.out(), r.rendered() - OUT_RATE / 50, OUT_RATE / 50), hz); };
        const double calm_full = last(250);
        QVERIFY(calm_full > 1e-3);
        QVERIFY(last(1000) < calm_full * 0.01);
        r.music->set_combat(true);
        QVector<double> shares, calm, drive;
        for (int i = 0; i < 100; ++i) {
            r.frame();
            shares << r.music->drive_share();
            calm << last(250);
            drive << last(1000);
        }
        QCOMPARE(r.music->drive_share(), 1.0);
        const double drive_full = drive.last();
        QVERIFY(std::abs(20 * std::log10(drive_full / calm_full)) < 1.5);
        for (int i = 10; i < shares.size(); i += 10) {
            const double want_d = std::sin(shares[i] * M_PI / 2), want_c = std::cos(shares[i] * M_PI / 2);
            QVERIFY2(std::abs(drive[i] / drive_full - want_d) < 0.06, qPrintable(QStringLiteral("drive %1 at %2").arg(drive[i] / drive_full).arg(shares[i])));
            if (want_c > 0.01) QVERIFY2(std::abs(calm[i] / calm_full - want_c) < 0.06, qPrintable(QStringLiteral("calm at %1").arg(shares[i])));
        }
        // The fight ends: the drive falls over 1.6 s.
        r.music->set_combat(false);
        r.run(1.6);
        QCOMPARE(r.music->drive_share(), 0.0);
        r.frame();
        QVERIFY2(last(1000) < calm_full * 0.01, qPrintable(QStringLiteral("%1 %2 %3").arg(last(1000)).arg(calm_full).arg(last(250))));
    }

    void muted_stops_at_once_and_resumes_at_the_offset()
    {
        Rig r(QStringLiteral(CORVAN_SOURCE_DIR));
        r.music->play_title();
        QCOMPARE(r.music->start_offset(), Music::THEME_START_S);
        r.run(3.0);
        QVERIFY(r.music->front()->playing());
        r.music->set_muted(true);
        QVERIFY(!r.music->front()->playing());
        r.run(1.0);
        QVERIFY(rms(left(r.out(), r.rendered() - OUT_RATE / 2, OUT_RATE / 2)) < 1e-6);
        // A switch while muted attaches nothing.
        r.music->play_layer(QStringLiteral("tier-2"), false);
        r.run(0.5);
        QVERIFY(!r.music->front()->playing());
        QVERIFY(r.music->waiting());
        r.music->play_title();
        r.music->set_muted(false);
        r.frame();
        QVERIFY(r.music->front()->playing());
        const double at = double(r.music->front()->decoded_frame()) / 32000.0;
        QVERIFY2(at >= Music::THEME_START_S && at < Music::THEME_START_S + 0.5, qPrintable(QString::number(at)));
    }

    void a_file_that_cannot_be_read_is_silent_until_the_next_switch()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("assets/music")));
        {
            QFile bad(dir.filePath(QStringLiteral("assets/music/t1_calm.ogg")));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a sound at all");
        }
        write_sound(dir.filePath(QStringLiteral("assets/music/drift_calm.ogg")), 1.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 500 * t); });
        Rig r(dir.path());
        r.music->play_layer(QStringLiteral("tier-1"), false);
        QCOMPARE(r.music->current(), QStringLiteral("t1"));
        r.run(1.0);
        QVERIFY(!r.music->front()->playing());
        QVERIFY(!r.music->waiting());
        QVERIFY(rms(left(r.out(), r.rendered() - OUT_RATE / 2, OUT_RATE / 2)) < 1e-6);
        // Mended on disk, it still waits for the next switch.
        write_sound(dir.filePath(QStringLiteral("assets/music/t1_calm.ogg")), 1.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 250 * t); });
        r.music->play_layer(QStringLiteral("tier-1"), false);
        r.run(0.2);
        QVERIFY(!r.music->front()->playing());
        // A calm file without its drive plays alone.
        r.music->play_layer(QStringLiteral("tier-2"), false);
        r.run(0.2);
        QVERIFY(r.music->front()->playing());
        QVERIFY(!r.music->front()->pair());
        r.music->play_layer(QStringLiteral("tier-1"), false);
        r.run(0.2);
        QVERIFY(r.music->front()->playing());
    }

    void loads_in_the_background_and_keeps_built_tracks()
    {
        Rig r(QStringLiteral(CORVAN_SOURCE_DIR), false);
        r.music->play_layer(QStringLiteral("tier-4"), false);
        QCOMPARE(r.music->current(), QStringLiteral("t4"));
        // Nothing is read on the frame that switches: the track waits for its files.
        QVERIFY(r.music->waiting());
        QVERIFY(!r.music->front()->has_track());
        QTRY_VERIFY_WITH_TIMEOUT((r.frame(), r.music->front()->playing()), 5000);
        QVERIFY(r.music->front()->pair());
        QCOMPARE(r.reads.load(), 2);
        // The old track kept playing while the new one loaded.
        r.music->play_layer(QStringLiteral("tier-2"), false);
        QVERIFY(r.music->back()->playing());
        QTRY_VERIFY_WITH_TIMEOUT((r.frame(), r.music->front()->playing()), 5000);
        // Back in tier 4, the kept track plays at once, read no more.
        r.music->play_layer(QStringLiteral("tier-4"), false);
        QVERIFY(r.music->front()->playing());
        QCOMPARE(r.reads.load(), 4);
        QCOMPARE(r.music->cached().size(), 2);
    }
};

QTEST_MAIN(MusicPlayTest)
#include "music_play_test.moc"
