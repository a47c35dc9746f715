// The radio and the ambience beds on the null sink with a test clock: lines keep the 4 s gap
// and never cut a playing line, the caption follows the set that plays; the beds cross-fade
// along the equal-power curve from where they stand, a repeat changes nothing, an empty bed
// fades both out; the shipped beds wrap without a step or a level dip.

#include "engine/audio/audio_buses.h"
#include "engine/audio/sound_clip.h"
#include "engine/settings.h"
#include "sound/sfx.h"
#include "sound/voice_lines.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A 16-bit mono WAV of a quiet tone.
void write_tone(const QString& path, double seconds)
{
    const int rate = 48000;
    const qint32 n = qint32(seconds * rate);
    QByteArray data;
    data.resize(n * 2);
    for (qint32 i = 0; i < n; ++i) {
        const qint16 v = qint16(3000 * std::sin(2 * M_PI * 440.0 * i / rate));
        data[2 * i] = char(v & 0xff);
        data[2 * i + 1] = char((v >> 8) & 0xff);
    }
    auto u32 = [](QByteArray& b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
    QByteArray h("RIFF");
    u32(h, 36 + quint32(data.size()));
    h.append("WAVEfmt ");
    u32(h, 16); u16(h, 1); u16(h, 1); u32(h, rate); u32(h, rate * 2); u16(h, 2); u16(h, 16);
    h.append("data");
    u32(h, quint32(data.size()));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(h + data);
}

struct Rig {
    qint64 t = 100000;
    QTemporaryDir dir;
    engine::Settings settings{dir.filePath(QStringLiteral("s.cfg"))};
    engine::Settings::Use use{settings};
    std::unique_ptr<Sfx> sfx;

    explicit Rig(const QString& content = QStringLiteral(CORVAN_SOURCE_DIR))
    {
        engine::AudioBuses::shared() = engine::AudioBuses::shipped();
        Sfx::Options o;
        o.clock = [this] { return t; };
        o.random = [] { return 0.5; };
        o.content = content;
        o.device = false;
        o.follow_frames = false;
        sfx = std::make_unique<Sfx>(o);
        sfx->enter();
        sfx->load_mastered();
        sfx->tick();
    }
    void run(int ms)
    {
        for (int i = 0; i < ms; i += 10) {
            t += 10;
            sfx->tick();
        }
    }
    int player_of(const QString& bed) const
    {
        for (int i = 0; i < 2; ++i)
            if (sfx->bed_of(i) == bed) return i;
        return -1;
    }
};

}  // namespace

class RadioBedsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_keep_their_gap_and_are_never_cut()
    {
        QTemporaryDir content;
        write_tone(content.filePath("assets/voice/hold.wav"), 5.0);
        write_tone(content.filePath("assets/voice/follow.wav"), 0.5);
        Rig r(content.path());
        QSignalSpy said(r.sfx.get(), &Sfx::said);
        r.sfx->say(QStringLiteral("follow"));
        QCOMPARE(said.size(), 1);
        // Three seconds later: dropped, though the first line is long over.
        r.run(3000);
        QVERIFY(!r.sfx->radio_playing());
        r.sfx->say(QStringLiteral("hold"));
        QCOMPARE(said.size(), 1);
        r.run(1000);
        r.sfx->say(QStringLiteral("hold"));
        QCOMPARE(said.size(), 2);
        // Basic recordings only: the basic caption, and the recording's length.
        QCOMPARE(said.last().at(1).toString(), QStringLiteral("Hold the line."));
        QVERIFY(std::abs(said.last().at(2).toDouble() - 5.0) < 0.01);
        // Four seconds on, the five-second line still plays: the next one is dropped.
        r.run(4000);
        QVERIFY(r.sfx->radio_playing());
        r.sfx->say(QStringLiteral("follow"));
        QCOMPARE(said.size(), 2);
        r.run(1500);
        r.sfx->say(QStringLiteral("follow"));
        QCOMPARE(said.size(), 3);
        // No recording, no line and no caption; unknown names build no path.
        r.run(5000);
        r.sfx->say(QStringLiteral("clear"));
        r.sfx->say(QStringLiteral("../voice/hold"));
        QCOMPARE(said.size(), 3);
    }

    void the_caption_follows_the_set_that_plays()
    {
        Rig r;
        QSignalSpy said(r.sfx.get(), &Sfx::said);
        r.sfx->say(QStringLiteral("hold"));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.first().at(1).toString(), QStringLiteral("Hold position."));
        QVERIFY(said.first().at(2).toDouble() > 0.3);
    }

    void beds_turn_from_where_they_stand()
    {
        Rig r;
        const QString space = VoiceLines::bed_for(false), station = VoiceLines::bed_for(true);
        r.sfx->ambience(space);
        r.run(3000);
        const int sp = r.player_of(space);
        QCOMPARE(r.sfx->bed_share(sp), 1.0);
        // Docked, then undocked one second later.
        r.sfx->ambience(station);
        r.run(1000);
        const int st = r.player_of(station);
        QVERIFY(st >= 0 && st != sp);
        const double space_was = r.sfx->bed_share(sp), station_was = r.sfx->bed_share(st);
        QVERIFY(std::abs(space_was - std::cos(M_PI / 6)) < 0.02);
        QVERIFY(std::abs(station_was - std::sin(M_PI / 6)) < 0.02);
        r.sfx->ambience(space);
        QCOMPARE(r.player_of(space), sp);
        QCOMPARE(r.sfx->bed_front(), sp);
        QVERIFY(std::abs(r.sfx->bed_share(sp) - space_was) < 0.02);
        QVERIFY(r.sfx->mixer().playing(Sfx::BED + sp));
        r.run(100);
        QVERIFY(r.sfx->bed_share(sp) > space_was);
        QVERIFY(r.sfx->bed_share(st) < station_was);
        // The same bed again restarts nothing.
        const double mid = r.sfx->bed_share(sp);
        r.sfx->ambience(space);
        QCOMPARE(r.sfx->bed_share(sp), mid);
        r.run(3000);
        QCOMPARE(r.sfx->bed_share(sp), 1.0);
        QVERIFY(!r.sfx->mixer().playing(Sfx::BED + st));
        // Muted music passes no bed: both fade out over 3 s and stop.
        r.sfx->ambience(QString());
        r.run(1500);
        QVERIFY(r.sfx->bed_share(sp) > 0.0 && r.sfx->bed_share(sp) < 1.0);
        r.run(1600);
        QCOMPARE(r.sfx->bed_front(), -1);
        QVERIFY(!r.sfx->mixer().playing(Sfx::BED) && !r.sfx->mixer().playing(Sfx::BED + 1));
        // A bed that is not a bed is silence.
        r.sfx->ambience(QStringLiteral("ui_click"));
        QCOMPARE(r.sfx->bed_now(), QString());
    }

    void shipped_beds_wrap_without_a_seam_data()
    {
        QTest::addColumn<QString>("bed");
        QTest::newRow("station") << "ambience_station";
        QTest::newRow("space") << "ambience_space";
    }
    void shipped_beds_wrap_without_a_seam()
    {
        QFETCH(QString, bed);
        const engine::SoundClip c = engine::SoundClip::load(QStringLiteral(CORVAN_SOURCE_DIR "/assets/sfx_aaa/%1.wav").arg(bed));
        QVERIFY(c.ok() && c.channels == 1);
        const QVector<float>& s = c.samples;
        // The step across the wrap is no larger than the steps inside the sound.
        double steps = 0.0;
        for (qsizetype i = 1; i < s.size(); ++i) steps += std::abs(s[i] - s[i - 1]);
        const double mean_step = steps / double(s.size() - 1);
        QVERIFY2(std::abs(s.last() - s.first()) < 6.0 * mean_step, "a step at the wrap");
        // The level just before and just after the wrap matches (no dip into silence).
        auto rms = [&](qsizetype from, qsizetype n) {
            double sum = 0.0;
            for (qsizetype i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
            return std::sqrt(sum / double(n));
        };
        // The change of level over tenths of a second on either side of the wrap is within
        // the changes inside the sound (no dip): the wrap runs on as the sound itself does.
        const qsizetype q = c.rate / 10;
        auto change = [&](double a, double b) { return std::abs(20 * std::log10(a / b)); };
        double inside = 0.0;
        for (qsizetype p = q; p + q <= s.size(); p += q / 2) inside = std::max(inside, change(rms(p, q), rms(p - q, q)));
        const double wrap = change(rms(0, q), rms(s.size() - q, q));
        QVERIFY2(wrap < inside + 1.0, qPrintable(QStringLiteral("%1 dB at the wrap, at most %2 dB inside").arg(wrap).arg(inside)));
    }
};

QTEST_MAIN(RadioBedsTest)
#include "radio_beds_test.moc"
