// The mix tables and rules of the sound effects: levels, placement, variants, voice choice.

#include "sound/sfx_mix.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// Checks the pure arithmetic and lookups of the mix: level per cue, routing, distance and pan
// placement, variant picks and the choice of a voice. SfxMix is called without an instance, and
// rolls and voice slots are passed in, so no clock, device or sound file takes part. Qt Test pairs
// a slot with the one of the same name ending in _data and runs it once for each row, so a new
// case is usually just a new row. No state passes between the tests, so their order does not
// matter.
class SfxMixTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void basic_levels_data();
    void basic_levels();
    void mastered_levels_data();
    void mastered_levels();
    void tables();
    void routes_data();
    void routes();
    void zoom_trim();
    void pan_steps_data();
    void pan_steps();
    void variants_never_repeat_and_stay_even_data();
    void variants_never_repeat_and_stay_even();
    void voice_choice_data();
    void voice_choice();
    void jitter_only_jitter_names();
};

void SfxMixTest::basic_levels_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<double>("level");
    // Levels in dB for the basic recordings with no trim. They differ cue by cue, unlike the
    // mastered levels, where several cues share -9.
    const QList<QPair<const char*, double>> rows{
        {"ui_click", -12.90},    {"ui_open", -16.40},     {"ui_close", -11.40},    {"error", -15.25},
        {"deny", -8.60},         {"fit", -14.20},         {"unfit", -13.20},       {"lock_done", -16.10},
        {"hit_shield", -13.90},  {"hit_hull", -19.00},    {"jam", -11.20},         {"brace", -14.40},
        {"ping", -8.90},         {"market_order", -11.30}, {"market_fill", -13.90}, {"chat", -17.20},
        {"charter", -14.60},     {"wormhole", -14.50},    {"dock", -20.40},        {"undock", -11.20},
        {"incursion", -18.10},   {"refill", -16.10},      {"success", -24.40},     {"fire_impact", -20.60},
        {"fire_phase", -20.08},  {"fire_plasma", -23.80}, {"fire_mixed", -18.50},  {"kill", -10.60},
        {"destroyed", -20.30},   {"alarm", -15.00},
    };
    // Guards against a row lost in an edit. tables() expects the same count from basic_names(), so
    // a cue added to the basic table needs a row here and both counts raised.
    QCOMPARE(rows.size(), 30);
    for (const auto& r : rows) QTest::newRow(r.first) << QString::fromLatin1(r.first) << r.second;
}

void SfxMixTest::basic_levels()
{
    QFETCH(QString, cue);
    QFETCH(double, level);
    QVERIFY(SfxMix::is_basic(cue));
    // The margin allows for floating-point rounding only; a change of 0.01 dB in a level fails,
    // and the message shows the level that came back.
    QVERIFY2(std::fabs(SfxMix::mix_db(cue, false) - level) < 1e-9, qPrintable(QString::number(SfxMix::mix_db(cue, false))));
    // A trim adds to it; the heard loudness is the file's loudness plus the level.
    QCOMPARE(SfxMix::mix_db(cue, false, -6.0), SfxMix::mix_db(cue, false) - 6.0);
}

void SfxMixTest::mastered_levels_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<double>("level");
    QTest::newRow("ui_click") << "ui_click" << -9.0;
    QTest::newRow("fit") << "fit" << -9.0;
    // scan is not among the basic rows, so this one covers a cue that comes from the event table.
    QTest::newRow("scan (event)") << "scan" << -9.0;
    QTest::newRow("alarm") << "alarm" << -1.0;
    QTest::newRow("incursion") << "incursion" << -2.0;
    QTest::newRow("storm_onset") << "storm_onset" << 4.0;
}

void SfxMixTest::mastered_levels()
{
    QFETCH(QString, cue);
    QFETCH(double, level);
    QCOMPARE(SfxMix::mix_db(cue, true), level);
}

void SfxMixTest::tables()
{
    // The event table holds 25 cues, in its order; a name outside both tables is unknown.
    QCOMPARE(SfxMix::event_names().size(), 25);
    QCOMPARE(SfxMix::event_names().first(), QStringLiteral("skill_up"));
    QCOMPARE(SfxMix::event_names().last(), QStringLiteral("ambience_space"));
    QCOMPARE(SfxMix::basic_names().size(), 30);
    // Path-like text must be unknown, since cue names lead to file names. The next check shows
    // that a ui_ prefix alone does not make a name known either, though routing still accepts such
    // a name.
    QVERIFY(!SfxMix::known(QStringLiteral("../../etc/passwd")));
    QVERIFY(!SfxMix::known(QStringLiteral("ui_whatever")));
    QVERIFY(SfxMix::known(QStringLiteral("lock_start")));
    // A basic file outside the table is assumed at -16.3 LUFS.
    QCOMPARE(SfxMix::basic_lufs(QStringLiteral("nothing")), -16.3);
}

void SfxMixTest::routes_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("lane");
    QTest::addColumn<QString>("bus");
    QTest::newRow("ui_click") << "ui_click" << "interface" << "interface" << "Interface";
    // Group and bus are separate answers: fit shares group and lane with ui_click but plays on
    // Effects, so the bus cannot be derived from the group.
    QTest::newRow("fit") << "fit" << "interface" << "interface" << "Effects";
    // Refusals sit in the alarms group and on the Alarms bus but keep a lane of their own. That
    // lane matters for ducking: refusals are lowered under an alarm while the alarms lane is not.
    QTest::newRow("error") << "error" << "alarms" << "refusals" << "Alarms";
    QTest::newRow("deny") << "deny" << "alarms" << "refusals" << "Alarms";
    QTest::newRow("alarm") << "alarm" << "alarms" << "alarms" << "Alarms";
    QTest::newRow("link_lost") << "link_lost" << "alarms" << "alarms" << "Alarms";
    QTest::newRow("other ui_") << "ui_other" << "interface" << "interface" << "Interface";
    QTest::newRow("unknown") << "whatever" << "world" << "world" << "Effects";
    QTest::newRow("engine") << "engine" << "engines" << "engines" << "Effects";
}

void SfxMixTest::routes()
{
    QFETCH(QString, cue);
    QFETCH(QString, group);
    QFETCH(QString, lane);
    QFETCH(QString, bus);
    QCOMPARE(SfxMix::group_of(cue), group);
    QCOMPARE(SfxMix::lane_of(cue), lane);
    QCOMPARE(SfxMix::bus_of(cue), bus);
    // The second argument overrides the cue's own bus, whatever the row.
    QCOMPARE(SfxMix::bus_of(cue, true), QStringLiteral("Voice"));
}

void SfxMixTest::zoom_trim()
{
    // The trim follows 10 x log10(zoom), held between -9 and 0 dB: 0.5 gives -3.01, 0.125 would
    // give -9.03 and stops at -9, and 3.0 would give +4.77 and stops at 0. Zoom 0 has no finite
    // logarithm and must land on the floor too.
    QVERIFY(std::fabs(SfxMix::zoom_db(0.5) + 3.0103) < 1e-3);
    QCOMPARE(SfxMix::zoom_db(0.1), -9.0);
    QCOMPARE(SfxMix::zoom_db(0.125), -9.0);
    QCOMPARE(SfxMix::zoom_db(1.0), 0.0);
    QCOMPARE(SfxMix::zoom_db(3.0), 0.0);
    QCOMPARE(SfxMix::zoom_db(0.0), -9.0);
}

void SfxMixTest::pan_steps_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("step");
    QTest::newRow("left edge") << 0.0 << 0;
    QTest::newRow("beyond left") << -2.0 << 0;
    QTest::newRow("left quarter") << 0.25 << 1;
    QTest::newRow("centre") << 0.5 << 2;
    // 0.625 lies midway between the centre (step 2) and the right quarter (step 3); the tie goes
    // to the higher step.
    QTest::newRow("half way up rounds up") << 0.625 << 3;
    QTest::newRow("right quarter") << 0.75 << 3;
    QTest::newRow("right edge") << 1.0 << 4;
    QTest::newRow("beyond right") << 7.0 << 4;
}

void SfxMixTest::pan_steps()
{
    QFETCH(double, x);
    QFETCH(int, step);
    QCOMPARE(SfxMix::pan_step(SfxMix::pan_of(x)), step);
    // Even far off screen the pan stays within 0.6 to either side, so a sound is never wholly in
    // one ear. The tiny slack is for rounding.
    QVERIFY(std::fabs(SfxMix::pan_of(x)) <= 0.6 + 1e-12);
}

void SfxMixTest::variants_never_repeat_and_stay_even_data()
{
    // A cue with its main file and variants _2 and _4 (no _3) picks among three files.
    QTest::addColumn<int>("count");
    QTest::newRow("main, _2, _4") << 3;
    QTest::newRow("main, _2, _3, _4") << 4;
    QTest::newRow("main and _2") << 2;
}

void SfxMixTest::variants_never_repeat_and_stay_even()
{
    QFETCH(int, count);
    QVector<int> seen(count, 0);
    // -1 means nothing has played yet, so the first pick may be any file.
    int last = -1;
    const int rounds = 9000;
    // A fixed seed gives the same rolls on each run, so the evenness check below cannot fail by
    // chance.
    QRandomGenerator rng(7);
    for (int i = 0; i < rounds; ++i) {
        const double roll = rng.generateDouble();
        const int pick = SfxMix::pick_variant(count, last, roll);
        QVERIFY(pick >= 0 && pick < count);
        QVERIFY(pick != last);
        ++seen[pick];
        last = pick;
    }
    // Each file must come within a fifth of its even share: with 3 files that is 3000 picks, give
    // or take less than 600. With 2 files the no-repeat rule forces strict alternation, 4500 each.
    for (int n : seen) QVERIFY2(std::abs(n - rounds / count) < rounds / count / 5, qPrintable(QString::number(n)));
    // The first pick and a roll of exactly 1 stay in range; one file always plays the main.
    QCOMPARE(SfxMix::pick_variant(count, -1, 1.0), count - 1);
    // With a single file the pick equals the last one, the exception to the no-repeat rule.
    QCOMPARE(SfxMix::pick_variant(1, 0, 0.7), 0);
}

void SfxMixTest::voice_choice_data()
{
    using Slots = QList<SfxMix::Slot>;
    QTest::addColumn<Slots>("slots");
    QTest::addColumn<QString>("lane");
    QTest::addColumn<double>("heard");
    QTest::addColumn<int>("voice");
    // Builds an occupied slot from its lane, start time, heard level in dB and cue. A smaller time
    // means an older sound.
    auto busy = [](const char* lane, qint64 at, double heard, const char* cue) {
        return SfxMix::Slot{true, QString::fromLatin1(lane), at, heard, 0.0, QString::fromLatin1(cue)};
    };
    Slots free8(8);
    QTest::newRow("first free voice") << free8 << "weapons" << -40.0 << 0;
    // A copy, so free8 stays empty. The three weapons sounds fill that lane's cap while five
    // voices are still free.
    Slots three = free8;
    three[1] = busy("weapons", 10, -30.0, "fire_plasma");
    three[3] = busy("weapons", 5, -31.0, "fire_plasma");
    three[5] = busy("weapons", 20, -30.0, "fire_plasma");
    // Voice 3 is the oldest (time 5) and is heard at -31; an equal level is enough to cut it. The
    // next row is 0.5 dB quieter and is dropped, although free voices remain.
    QTest::newRow("lane at its cap cuts its oldest when as loud") << three << "weapons" << -31.0 << 3;
    QTest::newRow("lane at its cap drops a quieter sound") << three << "weapons" << -31.5 << -1;
    QTest::newRow("another lane takes a free voice") << three << "hits" << -60.0 << 0;
    Slots full;
    full << busy("alarms", 1, -20.0, "incursion");
    for (int i = 1; i < 8; ++i) full << busy("world", 10 + i, -30.0, "dock");
    // Voice 0 is the oldest but protected, so the hit takes voice 1, the oldest of the world
    // sounds (time 11).
    QTest::newRow("a hit never takes the incursion's voice") << full << "hits" << 0.0 << 1;
    Slots alarms_only;
    for (int i = 0; i < 8; ++i) alarms_only << busy("alarms", i, -20.0, "alarm");
    // Loudness does not break the protection: the hit is 30 dB above the alarms and still gets -1.
    QTest::newRow("every voice protected: dropped") << alarms_only << "hits" << 10.0 << -1;
    Slots own_lane = alarms_only;
    QTest::newRow("an alarm may cut its own lane") << own_lane << "alarms" << -20.0 << 0;
}

void SfxMixTest::voice_choice()
{
    using Slots = QList<SfxMix::Slot>;
    // The type must match the one given to addColumn, or the fetch fails at run time.
    QFETCH(Slots, slots);
    QFETCH(QString, lane);
    QFETCH(double, heard);
    QFETCH(int, voice);
    QCOMPARE(SfxMix::pick_voice(slots, lane, heard), voice);
}

void SfxMixTest::jitter_only_jitter_names()
{
    // The rolls 1.0 and 0.0 are the two extremes. As 2 x roll - 1 they become +1 and -1, giving
    // pitch 1 + 0.03 and trim 0 - 1 dB. chat takes the same rolls and keeps the pitch and trim it
    // was given.
    const SfxMix::Jittered j = SfxMix::jitter(QStringLiteral("ui_click"), 1.0, 0.0, 1.0, 0.0);
    QVERIFY(std::fabs(j.pitch - 1.03) < 1e-12);
    QCOMPARE(j.trim_db, -1.0);
    const SfxMix::Jittered c = SfxMix::jitter(QStringLiteral("chat"), 1.0, -2.0, 1.0, 0.0);
    QCOMPARE(c.pitch, 1.0);
    QCOMPARE(c.trim_db, -2.0);
    QVERIFY(SfxMix::ducks(QStringLiteral("storm_onset")));
    // The flag says whether a ducking sound is active: refusals then drop 12 dB, alarms keep their
    // level, and without it the interface lane is untouched.
    QCOMPARE(SfxMix::duck_db(QStringLiteral("refusals"), true), -12.0);
    QCOMPARE(SfxMix::duck_db(QStringLiteral("alarms"), true), 0.0);
    QCOMPARE(SfxMix::duck_db(QStringLiteral("interface"), false), 0.0);
}

QTEST_GUILESS_MAIN(SfxMixTest)
#include "sfx_mix_test.moc"
