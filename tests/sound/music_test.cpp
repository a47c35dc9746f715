// The music node's rules and hand-offs: the track for a region key (the tier pair when it
// ships), the mastered Rift stem, the cross-fade curves, the drive share over 1.6 s and a new
// track on its calm layer, and the ambience bed it hands to the sound node (none while muted).

#include "engine/audio/audio_buses.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "sound/music.h"
#include "sound/sfx.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class MusicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void track_for_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("track");
        QTest::newRow("t4 pair ships") << "tier-4" << "t4" << "t4";
        QTest::newRow("t4 pair missing") << "tier-4" << "" << "patrol";
        QTest::newRow("tutorial") << "tutorial" << "t1" << "t1";
        QTest::newRow("tier-6 basic") << "tier-6" << "t5" << "pursuit";
        QTest::newRow("rift") << "rift-2" << "t1" << "rift";
        QTest::newRow("titan") << "titan-x" << "" << "pursuit";
        QTest::newRow("anything else") << "enclave" << "t1,t2" << "drift";
    }
    void track_for()
    {
        QFETCH(QString, key);
        QFETCH(QString, pairs);
        QFETCH(QString, track);
        const QStringList p = pairs.split(',', Qt::SkipEmptyParts);
        const QSet<QString> shipped(p.begin(), p.end());
        auto built = [&](const QString& k) { return shipped.contains(k); };
        QCOMPARE(Music::track_for(key, true, built), track);
        QCOMPARE(Music::file_key(QStringLiteral("rift"), true, [](const QString& k) { return k == "rift_aaa"; }), QStringLiteral("rift_aaa"));
        QCOMPARE(Music::file_key(QStringLiteral("rift"), true, built), QStringLiteral("rift"));
    }

    void cross_fade_curves()
    {
        // The front rises by the square root of the progress, the back falls by its square.
        QCOMPARE(Music::front_db(0.0), Music::SILENT_DB);
        QCOMPARE(Music::front_db(1.0), Music::TARGET_DB);
        QVERIFY(std::abs(Music::front_db(0.25) - (-60.0 + 45.0 * 0.5)) < 1e-9);
        QVERIFY(std::abs(Music::back_db(0.5) - (-15.0 - 45.0 * 0.25)) < 1e-9);
        QCOMPARE(Music::back_db(1.0), Music::SILENT_DB);
    }

    void drive_and_beds()
    {
        QTemporaryDir dir;
        engine::Settings settings{dir.filePath(QStringLiteral("s.cfg"))};
        engine::Settings::Use use{settings};
        engine::AudioBuses::shared() = engine::AudioBuses::shipped();
        Sfx::Options o;
        qint64 t = 1000;
        o.clock = [&t] { return t; };
        o.content = QStringLiteral(CORVAN_SOURCE_DIR);
        o.device = false;
        o.follow_frames = false;
        Sfx sfx(o);
        sfx.enter();
        Music m([](const QString& rel) { return rel.contains(QLatin1String("t4_calm")); });
        QCOMPARE(engine::Groups::first(QString::fromLatin1(MusicPlayer::GROUP)), &m);
        m.play_layer(QStringLiteral("tier-4"), false);
        QCOMPARE(m.current(), QStringLiteral("t4"));
        QCOMPARE(sfx.bed_now(), QStringLiteral("ambience_space"));
        m.set_combat(true);
        m.tick(0.8);
        QVERIFY(std::abs(m.drive_share() - 0.5) < 1e-9);
        // A region change in a fight starts the new track on its calm layer; the drive returns.
        m.play_layer(QStringLiteral("tier-2"), false);
        QCOMPARE(m.current(), QStringLiteral("drift"));
        QCOMPARE(m.drive_share(), 0.0);
        m.tick(1.6);
        QCOMPARE(m.drive_share(), 1.0);
        // The same key again changes nothing.
        m.play_layer(QStringLiteral("tier-2"), false);
        QCOMPARE(m.drive_share(), 1.0);
        // Docking turns the bed and ends the fight's drive.
        m.play_layer(QStringLiteral("tier-2"), true);
        QCOMPARE(sfx.bed_now(), QStringLiteral("ambience_station"));
        QVERIFY(!m.combat());
        m.tick(1.6);
        QCOMPARE(m.drive_share(), 0.0);
        // Muted, the beds go silent; unmuted they come back.
        m.set_muted(true);
        QCOMPARE(sfx.bed_now(), QString());
        m.play_layer(QStringLiteral("tier-2"), true);
        QCOMPARE(sfx.bed_now(), QString());
        m.set_muted(false);
        QCOMPARE(sfx.bed_now(), QStringLiteral("ambience_station"));
        // The title screen and a stop pass no bed.
        m.play_title();
        QCOMPARE(sfx.bed_now(), QString());
        QCOMPARE(m.current(), QStringLiteral("title"));
        m.stop();
        QCOMPARE(m.current(), QString());
    }
};

QTEST_MAIN(MusicTest)
#include "music_test.moc"
