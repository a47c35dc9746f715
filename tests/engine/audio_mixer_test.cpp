// The mixer on OpenAL Soft's loopback device: bus gains along the send chain, loop points,
// voices started on the same sample, finished voices, and clips that do not decode.

#include "engine/audio/audio_buses.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_clip.h"

#include <QtTest>

#include <cmath>

using engine::AudioBuses;
using engine::AudioMixer;
using engine::SoundClip;

namespace {

// A mono tone of the given length at 48 kHz.
SoundClip tone(double seconds, double hz = 440.0, float amp = 0.5f)
{
    // A sine wave whose peak is amp. A length of 0.05 s gives 2400 samples, and a long tone at the
    // default amp has an RMS of about 0.354 before any gain, which the loudness limits below rest
    // on.
    SoundClip c;
    c.channels = 1;
    c.rate = 48000;
    const int n = int(seconds * 48000);
    c.samples.resize(n);
    for (int i = 0; i < n; ++i) c.samples[i] = amp * float(std::sin(2.0 * M_PI * hz * i / 48000.0));
    return c;
}

// A negative n means up to the end of s. An empty range gives 0.0 instead of dividing by zero; the
// caller must keep from + n within s.
double rms(const QVector<float>& s, qsizetype from = 0, qsizetype n = -1)
{
    if (n < 0) n = s.size() - from;
    double sum = 0.0;
    for (qsizetype i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// The first interleaved frame louder than the threshold on either channel; -1 when none.
qsizetype onset(const QVector<float>& s, float threshold = 1e-3f)
{
    // Samples alternate left and right, so halving the index gives the frame: samples 6 and 7 both
    // belong to frame 3.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > threshold) return i / 2;
    return -1;
}

}  // namespace

// Where a test uses a mixer, its buses are declared first. The mixer keeps the pointer it is
// given, and locals are destroyed in reverse order, so the buses outlive it.
class AudioMixerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buses();
    void the_device_opens();
    void bus_levels_reach_the_voice();
    void loop_points_keep_a_voice_going();
    void voices_start_together();
    void finished_voices_are_reported();
    void undecodable_clips_are_empty();
    void buffers_are_released_once_no_voice_plays_them();
};

void AudioMixerTest::buses()
{
    AudioBuses b = AudioBuses::shipped();
    QCOMPARE(b.names(), (QStringList{"Master", "Music", "Effects", "Alarms", "Interface", "Voice"}));
    b.set_volume_db(QStringLiteral("Master"), -6.0);
    b.set_volume_db(QStringLiteral("Effects"), -6.0);
    // Levels add up in dB along the chain. Alarms feeds Effects, which feeds Master, so -6 and -6
    // make -12 dB, a gain of about 0.251; Music passes only the lowered Master, about 0.501.
    QVERIFY(std::fabs(b.gain(QStringLiteral("Alarms")) - std::pow(10.0, -12.0 / 20.0)) < 1e-9);
    QVERIFY(std::fabs(b.gain(QStringLiteral("Music")) - std::pow(10.0, -6.0 / 20.0)) < 1e-9);
    b.set_mute(QStringLiteral("Effects"), true);
    // A mute gives exactly zero to whatever feeds the muted bus, while Voice, which does not pass
    // through Effects, stays audible.
    QCOMPARE(b.gain(QStringLiteral("Alarms")), 0.0);
    QVERIFY(b.gain(QStringLiteral("Voice")) > 0.0);
    // A missing bus is ignored; a panned bus passes its pan to what feeds it.
    const quint64 epoch = b.epoch();
    b.set_volume_db(QStringLiteral("Nope"), -3.0);
    QCOMPARE(b.epoch(), epoch);
    b.add(QStringLiteral("Effects Pan 0"), QStringLiteral("Effects"), true, -0.6);
    QCOMPARE(b.pan(QStringLiteral("Effects Pan 0")), -0.6);
    QCOMPARE(b.pan(QStringLiteral("Effects")), 0.0);
}

void AudioMixerTest::the_device_opens()
{
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(8, &b);
    QVERIFY(m.ok());
    QVERIFY(m.limited());
    QCOMPARE(m.voices(), 8);
}

void AudioMixerTest::bus_levels_reach_the_voice()
{
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(2, &b);
    // The clip has 48000 frames and the six renders below take 28800, so the silence at the end
    // comes from the mute and not from the clip running out.
    const unsigned buf = m.buffer(tone(1.0));
    QVERIFY(buf);
    AudioMixer::Start how;
    how.bus = QStringLiteral("Alarms");
    m.start(0, buf, how);
    m.render(4800);
    const double full = rms(m.render(4800));
    b.set_volume_db(QStringLiteral("Effects"), -20.0);
    // A change of gain glides over the first frames of the next block.
    m.render(4800);
    const double low = rms(m.render(4800));
    // Only the ratio of the two blocks counts, not their loudness: low / full should be 0.1, which
    // is -20 dB, and adding 20 leaves about 0 with half a dB to spare.
    QVERIFY2(std::fabs(20.0 * std::log10(low / full) + 20.0) < 0.5, qPrintable(QString::number(20.0 * std::log10(low / full))));
    b.set_mute(QStringLiteral("Master"), true);
    m.render(4800);
    QCOMPARE(rms(m.render(4800)), 0.0);
}

void AudioMixerTest::loop_points_keep_a_voice_going()
{
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(2, &b);
    const unsigned buf = m.buffer(tone(0.1));
    // The loop runs from frame 1200 to frame 3600 of the clip's 4800. A start behind the end is
    // refused.
    QVERIFY(m.set_loop_points(buf, 1200, 3600));
    QVERIFY(!m.set_loop_points(buf, 3600, 1200));
    AudioMixer::Start how;
    how.loop = true;
    m.start(0, buf, how);
    // Five times the clip's length later it still sounds.
    m.render(48000 / 2);
    QVERIFY(m.playing(0));
    QVERIFY(rms(m.render(4800)) > 0.1);
    m.stop(0);
    QVERIFY(!m.playing(0));
}

void AudioMixerTest::voices_start_together()
{
    AudioBuses b = AudioBuses::shipped();
    // With the two buses panned hard left and hard right, each voice has a channel to itself and
    // its onset can be found separately.
    b.add(QStringLiteral("L"), QStringLiteral("Master"), true, -1.0);
    b.add(QStringLiteral("R"), QStringLiteral("Master"), true, 1.0);
    AudioMixer m(2, &b);
    const unsigned buf = m.buffer(tone(0.2));
    AudioMixer::Start left;
    left.bus = QStringLiteral("L");
    AudioMixer::Start right;
    right.bus = QStringLiteral("R");
    m.prepare(0, buf, left);
    m.render(480);   // time passes between preparing the two
    m.prepare(1, buf, right);
    m.start_together({0, 1});
    const QVector<float> out = m.render(4800);
    QVector<float> l, r;
    // Each channel is copied out with the other one set to zero, which keeps the interleaved
    // layout that onset() expects.
    for (qsizetype i = 0; i + 1 < out.size(); i += 2) {
        l << out[i] << 0.0f;
        r << 0.0f << out[i + 1];
    }
    // Two silent channels would both give -1 and compare equal, so a sound must be found first.
    QVERIFY(onset(l) >= 0);
    QCOMPARE(onset(l), onset(r));
}

void AudioMixerTest::finished_voices_are_reported()
{
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(3, &b);
    const unsigned buf = m.buffer(tone(0.05));
    m.start(1, buf, {});
    QVERIFY(m.take_finished().isEmpty());
    // The clip is 2400 frames long and ends within this block. Taking the list also empties it, so
    // voice 1 is reported once.
    m.render(4800);
    QCOMPARE(m.take_finished(), QList<int>{1});
    QVERIFY(m.take_finished().isEmpty());
}

void AudioMixerTest::undecodable_clips_are_empty()
{
    QVERIFY(!SoundClip::decode(QByteArray("RIFF not really a wave file")).ok());
    QVERIFY(!SoundClip::decode(QByteArray()).ok());
    QVERIFY(!SoundClip::load(QStringLiteral("/nonexistent/x.wav")).ok());
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(1, &b);
    // An empty clip gets no buffer, and 0 is the value that says so.
    QCOMPARE(m.buffer(SoundClip{}), 0u);
    const SoundClip ui = SoundClip::load(QStringLiteral(CORVAN_SOURCE_DIR "/assets/sfx/ui_click.wav"));
    QVERIFY(ui.ok());
    QVERIFY(std::fabs(ui.seconds() - 0.03) < 0.002);
}

void AudioMixerTest::buffers_are_released_once_no_voice_plays_them()
{
    AudioBuses b = AudioBuses::shipped();
    AudioMixer m(2, &b);
    // The lengths matter: one block of 4800 frames outlasts the second tone's 2400, while the
    // first tone has 24000 and still sounds after both blocks rendered before voice 0 is stopped.
    const unsigned kept = m.buffer(tone(0.5));
    const unsigned gone = m.buffer(tone(0.05, 880.0));
    QCOMPARE(m.buffers(), 2);
    m.start(0, kept, {});
    m.start(1, gone, {});
    // A voice still playing it holds a buffer.
    QVERIFY(!m.release(kept));
    QVERIFY(!m.release(gone));
    m.render(4800);
    QCOMPARE(m.take_finished(), QList<int>{1});
    // Stopped on it, voice 1 lets it go; voice 0 plays on untouched.
    QVERIFY(m.release(gone));
    QCOMPARE(m.buffers(), 1);
    // Neither a buffer already released nor 0 counts as a release.
    QVERIFY(!m.release(gone));
    QVERIFY(!m.release(0));
    QVERIFY(m.playing(0));
    QVERIFY(rms(m.render(4800)) > 0.05);
    // A released buffer plays nothing.
    m.stop(0);
    // This block is dropped so that the silence is measured well after the stop.
    m.render(4800);
    m.start(1, gone, {});
    QVERIFY(!m.playing(1));
    QCOMPARE(rms(m.render(4800)), 0.0);
    QVERIFY(m.release(kept));
    QCOMPARE(m.buffers(), 0);
}

QTEST_GUILESS_MAIN(AudioMixerTest)
#include "audio_mixer_test.moc"
