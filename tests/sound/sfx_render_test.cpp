// The sound node rendered offline on the null sink with a test clock: ducking, the ceiling,
// placement, the master bus, the focus fade, pitch, the repeat guard and the workspace files.

#include "engine/audio/audio_buses.h"
#include "engine/settings.h"
#include "sound/sfx.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

struct Rig {
    qint64 t = 1000;
    double roll = 0.5;   // no jitter: (2 x 0.5 - 1) = 0
    QTemporaryDir dir;
    engine::Settings settings{dir.filePath(QStringLiteral("s.cfg"))};
    engine::Settings::Use use{settings};
    std::unique_ptr<Sfx> sfx;

    explicit Rig(bool mastered = true)
    {
        engine::AudioBuses::shared() = engine::AudioBuses::shipped();
        Sfx::Options o;
        o.clock = [this] { return t; };
        o.random = [this] { return roll; };
        o.content = QStringLiteral(CORVAN_SOURCE_DIR);
        o.device = false;
        o.follow_frames = false;
        sfx = std::make_unique<Sfx>(o);
        sfx->enter();
        if (mastered) sfx->load_mastered();
        // Every bus at full level, so levels read as the mix gives them.
        for (const QString& bus : engine::AudioBuses::shared().names()) sfx->set_level(bus, 1.0);
        sfx->output().set_recording(true);
        sfx->tick();
    }
    // Advances the clock in 10 ms frames, rendering each.
    void run(int ms)
    {
        for (int i = 0; i < ms; i += 10) {
            t += 10;
            sfx->tick();
        }
    }
    QVector<float> take()
    {
        QVector<float> out = sfx->output().recorded();
        sfx->output().set_recording(true);
        return out;
    }
};

double rms(const QVector<float>& s, int channel = -1)
{
    double sum = 0.0;
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (channel >= 0 && i % 2 != channel) continue;
        sum += double(s[i]) * s[i];
        ++n;
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

double db(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

double peak(const QVector<float>& s)
{
    double p = 0.0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Milliseconds from the first to the last sample above the threshold.
double sounding_ms(const QVector<float>& s, float threshold = 1e-4f)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > threshold) {
            if (first < 0) first = i;
            last = i;
        }
    return first < 0 ? 0.0 : double(last - first) / 2.0 / 48.0;
}

}  // namespace

class SfxRenderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ducked_under_an_alarm_and_back_when_it_ends();
    void eight_loud_voices_stay_under_the_ceiling();
    void placed_at_the_left_edge_sounds_left();
    void master_at_zero_is_silence();
    void focus_fade();
    void pitch_shortens();
    void repeat_guard_and_unknown_names();
    void workspace_files();
    void basic_files_give_way_to_the_mastered_set();
};

void SfxRenderTest::ducked_under_an_alarm_and_back_when_it_ends()
{
    // The wormhole (1.15 s) outlasts the alarm (0.95 s): ducked 12 dB while the alarm sounds,
    // at its own level again once the alarm ended. The Alarms bus is muted, so only the
    // wormhole is heard; the alarm still plays and ducks.
    Rig alone;
    alone.sfx->play(QStringLiteral("wormhole"));
    alone.run(600);
    const QVector<float> alone_early = alone.take();
    alone.run(400);
    alone.take();
    alone.run(100);
    const QVector<float> alone_late = alone.take();

    Rig ducked;
    engine::AudioBuses::shared().set_mute(QStringLiteral("Alarms"), true);
    ducked.sfx->play(QStringLiteral("alarm"));
    ducked.sfx->play(QStringLiteral("wormhole"));
    QVERIFY(ducked.sfx->duck_on());
    ducked.run(600);
    const QVector<float> ducked_early = ducked.take();
    ducked.run(400);
    ducked.take();
    ducked.run(100);
    const QVector<float> ducked_late = ducked.take();
    QVERIFY(!ducked.sfx->duck_on());

    const double drop = db(rms(ducked_early)) - db(rms(alone_early));
    QVERIFY2(std::fabs(drop + 12.0) < 0.5, qPrintable(QString::number(drop)));
    // From 1.0 s to 1.1 s, after the alarm (0.95 s): back at its own level.
    QVERIFY(rms(alone_late) > 0.0);
    const double back = db(rms(ducked_late)) - db(rms(alone_late));
    QVERIFY2(std::fabs(back) < 0.5, qPrintable(QString::number(back)));
}

void SfxRenderTest::eight_loud_voices_stay_under_the_ceiling()
{
    Rig r;
    // Eight lanes' worth of loud sounds, each 24 dB over its level.
    for (const char* cue : {"hit_hull", "destroyed", "kill", "fire_plasma", "fire_impact", "fire_mixed", "dock", "wormhole"})
        r.sfx->play(QString::fromLatin1(cue), 1.0, 24.0);
    int busy = 0;
    for (const SfxMix::Slot& s : r.sfx->slots()) busy += s.busy ? 1 : 0;
    QCOMPARE(busy, 8);
    r.run(500);
    const QVector<float> out = r.take();
    QVERIFY(db(peak(out)) > -6.0);
    QVERIFY2(peak(out) <= std::pow(10.0, -1.0 / 20.0) + 1e-6, qPrintable(QString::number(db(peak(out)))));
}

void SfxRenderTest::placed_at_the_left_edge_sounds_left()
{
    Rig r;
    r.sfx->play(QStringLiteral("fire_impact"), 1.0, 0.0, SfxMix::Place{0.0, 1.0});
    QCOMPARE(r.sfx->mixer().bus(0), QStringLiteral("Effects Pan 0"));
    r.run(300);
    const QVector<float> out = r.take();
    QVERIFY(db(rms(out, 0)) > db(rms(out, 1)) + 3.0);
    // A placed chat is not panned; an unplaced ping goes to Effects.
    r.sfx->play(QStringLiteral("chat"), 1.0, 0.0, SfxMix::Place{0.0, 1.0});
    r.sfx->play(QStringLiteral("ping"));
    for (const char* cue : {"chat", "ping"}) {
        int voice = -1;
        for (int v = 0; v < 8; ++v)
            if (r.sfx->slots()[v].busy && r.sfx->slots()[v].cue == QLatin1String(cue)) voice = v;
        QVERIFY(voice >= 0);
        QCOMPARE(r.sfx->mixer().bus(voice), QStringLiteral("Effects"));
    }
}

void SfxRenderTest::master_at_zero_is_silence()
{
    Rig r;
    r.sfx->set_level(QStringLiteral("Master"), 0.0);
    QVERIFY(engine::AudioBuses::shared().bus(QStringLiteral("Master"))->mute);
    r.sfx->play(QStringLiteral("dock"));
    r.run(300);
    QCOMPARE(peak(r.take()), 0.0);
    r.sfx->set_level(QStringLiteral("Master"), 1.0);
    r.sfx->play(QStringLiteral("undock"));
    r.run(300);
    QVERIFY(peak(r.take()) > 0.0);
}

void SfxRenderTest::focus_fade()
{
    Rig r;
    r.sfx->focus_changed(false);
    r.run(200);
    QVERIFY(std::fabs(r.sfx->focus_level() - 0.5) < 0.03);
    r.run(200);
    QCOMPARE(r.sfx->focus_level(), 0.0);
    QVERIFY(engine::AudioBuses::shared().bus(QStringLiteral("Master"))->mute);
    r.sfx->play(QStringLiteral("dock"));
    r.run(100);
    QCOMPARE(peak(r.take()), 0.0);
    r.sfx->focus_changed(true);
    r.run(130);
    QVERIFY(r.sfx->focus_level() > 0.45 && r.sfx->focus_level() < 0.6);
    r.run(130);
    QCOMPARE(r.sfx->focus_level(), 1.0);
    QVERIFY(!engine::AudioBuses::shared().bus(QStringLiteral("Master"))->mute);
    // With focus_mute off, losing focus keeps the sound.
    r.sfx->set_focus_mute(false);
    r.sfx->focus_changed(false);
    r.run(500);
    QCOMPARE(r.sfx->focus_level(), 1.0);
}

void SfxRenderTest::pitch_shortens()
{
    Rig plain;
    plain.sfx->play(QStringLiteral("ui_open"));
    plain.run(600);
    const double at1 = sounding_ms(plain.take());
    Rig high;
    high.sfx->play(QStringLiteral("ui_open"), 1.3);
    high.run(600);
    const double at13 = sounding_ms(high.take());
    QVERIFY(at1 > 100.0);
    QVERIFY2(std::fabs(at13 - at1 / 1.3) < 8.0, qPrintable(QStringLiteral("%1 %2").arg(at1).arg(at13)));
}

void SfxRenderTest::repeat_guard_and_unknown_names()
{
    Rig r;
    auto busy = [&r] {
        int n = 0;
        for (const SfxMix::Slot& s : r.sfx->slots()) n += s.busy ? 1 : 0;
        return n;
    };
    r.sfx->play(QStringLiteral("market_order"));
    r.t += 59;
    r.sfx->play(QStringLiteral("market_order"));
    QCOMPARE(busy(), 1);
    r.t += 1;
    r.sfx->play(QStringLiteral("market_order"));
    QCOMPARE(busy(), 2);
    // A name outside the tables builds no path and plays nothing.
    r.sfx->play(QStringLiteral("../sfx/fit"));
    r.sfx->play(QStringLiteral("nothing"));
    QCOMPARE(busy(), 2);
    // lock_start has its own mastered file here.
    r.sfx->play(QStringLiteral("lock_start"));
    QCOMPARE(busy(), 3);
}

void SfxRenderTest::workspace_files()
{
    Rig r;
    QVERIFY(r.sfx->workspace_ui(QStringLiteral("back")));
    QCOMPARE(r.sfx->mixer().level(0), -15.0);
    QCOMPARE(r.sfx->mixer().bus(0), QStringLiteral("Interface"));
    // Within 60 ms the same action is handled without sound.
    QVERIFY(r.sfx->workspace_ui(QStringLiteral("back")));
    QVERIFY(!r.sfx->slots()[1].busy);
    QVERIFY(r.sfx->workspace_ui(QStringLiteral("snap")));
    QVERIFY(!r.sfx->workspace_ui(QStringLiteral("open")));
    // The kit's kinds.
    r.run(400);
    r.sfx->ui(QStringLiteral("toggle"));
    bool toggled = false;
    for (int v = 0; v < 8; ++v)
        if (r.sfx->slots()[v].busy && r.sfx->slots()[v].cue == QLatin1String("ui_click") &&
            std::fabs(r.sfx->slots()[v].base - SfxMix::mix_db(QStringLiteral("ui_click"), true, -10.0)) < 1e-9)
            toggled = true;
    QVERIFY(toggled);
}

void SfxRenderTest::basic_files_give_way_to_the_mastered_set()
{
    Rig r(false);
    QVERIFY(r.sfx->mixer().buffers() > 0);
    r.take();
    // A basic file plays; then the mastered set comes in.
    r.sfx->play(QStringLiteral("ui_open"));
    r.sfx->load_mastered();
    // Only the mastered files are held, and the basic one still playing.
    int mastered = 0;
    for (const char* folder : {"sfx_aaa", "voice_aaa"})
        mastered += int(QDir(QStringLiteral(CORVAN_SOURCE_DIR "/assets/") + QLatin1String(folder))
                            .entryList({QStringLiteral("*.wav")}, QDir::Files)
                            .size());
    QVERIFY(mastered > 0);
    QCOMPARE(r.sfx->mixer().buffers(), mastered + 1);
    r.run(20);
    QVERIFY(rms(r.take()) > 1e-3);
    // Asked again, the cue plays the mastered file.
    r.run(200);
    r.sfx->play(QStringLiteral("ui_open"));
    r.run(20);
    QVERIFY(rms(r.take()) > 1e-3);
    QCOMPARE(r.sfx->mixer().buffers(), mastered + 1);
}

QTEST_GUILESS_MAIN(SfxRenderTest)
#include "sfx_render_test.moc"
