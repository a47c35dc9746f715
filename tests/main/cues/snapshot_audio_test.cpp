// The snapshot audio watchers as snapshot sequences on a test clock: the first snapshot is
// silent, low hull alarms once, pings sound only for new pilots, weapon cycles fire on a half
// cycle, docking tells a respawn from a dock by the loss receipts and their timing, receipts
// confirm only a single fitting ship, chat lines name the pilot only at word edges, mining and
// jamming keep their gaps and an incursion during a layer change stays silent.

#include "engine/json.h"
#include "kit/kit.h"
#include "main/cues/cue_system.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Parses a JSON object for a test. Bad JSON ends the whole test program through qFatal, so a typo
// in a snapshot can't pass as an empty one and make a silence check succeed.
Dict J(const QString& text)
{
    const std::optional<Dict> d = engine::json::parse_object(text.toUtf8());
    if (!d) qFatal("bad json in test: %s", qPrintable(text));
    return *d;
}

// A CueSystem with recorders in place of its outputs. It has two clocks that move independently:
// t, in milliseconds, answers env.now, while Kit::test_now, in seconds, answers env.server_now.
// The hooks capture this, so a Rig must stay where it was built and not be copied.
struct Rig {
    qint64 t = 100000;
    QStringList played;
    QStringList said;
    QStringList toasts;
    CueSystem cues{CueEnv{}};
    // Cleared by the first frame() and not set again, not even when a test calls cues.reset().
    bool first = true;

    Rig()
    {
        // Kit::test_now is global, so the destructor puts it back to 0.0. That also happens when a
        // QVERIFY fails, because a failed check returns from the test function and the Rig goes
        // out of scope.
        Kit::test_now = 5000.0;
        cues.env.now = [this] { return t; };
        cues.env.has_sound = [] { return true; };
        cues.env.session_open = [] { return true; };
        // Only the name is kept; the place a sound is played at is not checked by these tests.
        cues.env.play = [this](const QString& name, SfxMix::Place) { played << name; };
        cues.env.say = [this](const QString& name) { said << name; };
        cues.env.server_now = [] { return Kit::test_now; };
        cues.watch.alarm = [this](const QString& text) { toasts << text; };
    }
    ~Rig() { Kit::test_now = 0.0; }
    // One frame with one snapshot (the whole snapshot, as merged).
    void frame(const QString& json)
    {
        const Dict snap = J(json);
        Dict lost;
        bool receipt = false;
        const Var& ships = snap.value("ships");
        const Var& losses = snap.value("losses");
        // The losses are observed before listen(), which takes the result. A snapshot with neither
        // list skips this and passes an empty Dict.
        if (ships.is_array() || losses.is_array()) {
            lost = cues.watch.observe_own_losses(ships.to_array(), losses, !first);
            // True for an empty list too, so "losses":[] differs from a snapshot without the key.
            receipt = losses.is_array();
        }
        cues.watch.listen(snap, lost, receipt);
        first = false;
    }
    // Sounds first, then voice lines, whatever order they came in; good for checking silence, not
    // sequence.
    QStringList heard() const { return played + said; }
};

// extra is spliced in straight after hull_max, so it must be empty or start with a comma:
// ",\"mining\":true" gives "hull_max":100,"mining":true}.
QString ship(const QString& extra) { return QStringLiteral(R"({"id":"a","name":"Kite","hull":100,"hull_max":100%1})").arg(extra); }

}  // namespace

// QtTest runs a slot once for each row of the slot with the same name plus _data. Tests that play
// frames build their Rig inside the slot, so each row starts with new watchers and clocks.
class SnapshotAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void first_snapshot_is_silent()
    {
        Rig r;
        r.frame(R"({"name":"Ann","docked":true,"ships":[]})");
        QVERIFY(r.heard().isEmpty());
        r.frame(R"({"name":"Ann","docked":false,"ships":[]})");
        QCOMPARE(r.played, QStringList{"undock"});
        // Another pilot's snapshot is a new baseline.
        r.played.clear();
        // Docked goes from false to true here, but the name changes as well, so the difference
        // must not be heard as Ann docking.
        r.frame(R"({"name":"Bea","docked":true,"ships":[]})");
        QVERIFY(r.played.isEmpty());
        // After a reset the next snapshot is silent again.
        r.cues.reset();
        r.frame(R"({"name":"Bea","docked":false,"ships":[]})");
        QVERIFY(r.played.isEmpty());
    }

    void low_hull_alarms_once()
    {
        // Ship a falls from 40 to 25 of 100 while selected and raises the alarm. Ship b is at 20
        // from the first frame on and must stay quiet, both unselected and once it is selected.
        Rig r;
        auto snap = [](int a, int b, const char* selected) {
            return QStringLiteral(R"({"name":"Ann","ships":[{"id":"a","name":"Kite","custom_name":"<b>Gull</b>","hull":%1,"hull_max":100,"selected":%3},{"id":"b","name":"Wasp","hull":%2,"hull_max":100,"selected":%4}]})")
                .arg(a).arg(b).arg(QLatin1String(selected) == QLatin1String("a") ? "true" : "false")
                .arg(QLatin1String(selected) == QLatin1String("b") ? "true" : "false");
        };
        r.frame(snap(40, 20, "a"));
        r.frame(snap(25, 20, "a"));
        // Uses contains and not an exact list, so another sound caused by the falling hull does
        // not fail the check.
        QVERIFY(r.played.contains("alarm"));
        QCOMPARE(r.said, QStringList{"heavy_fire"});
        // The text takes custom_name before name, and its markup reaches the alarm hook unchanged.
        QCOMPARE(r.toasts, QStringList{"Low hull on <b>Gull</b>."});
        r.frame(snap(22, 20, "a"));
        // Switching to another low ship raises nothing.
        r.frame(snap(22, 20, "b"));
        QCOMPARE(r.played.count("alarm"), 1);
        QCOMPARE(r.toasts.size(), 1);
    }

    void ping_sounds_for_new_pilots_only()
    {
        Rig r;
        r.frame(R"({"name":"Ann","ping_at":5001,"blips":[{"id":"p1","pilot":true,"cell":[1,1]}]})");
        // ping_at moves on, but p1 was already known and n1 is not marked as a pilot, so neither
        // counts.
        r.frame(R"({"name":"Ann","ping_at":5010,"blips":[{"id":"p1","pilot":true,"cell":[1,1]},{"id":"n1","cell":[2,2]}]})");
        QVERIFY(r.played.isEmpty());
        // Two new pilots in one ping, p2 and p3, make one sound.
        r.frame(R"({"name":"Ann","ping_at":5020,"blips":[{"id":"p1","pilot":true},{"id":"p2","pilot":true},{"id":"p3","pilot":true}]})");
        QCOMPARE(r.played, QStringList{"ping"});
        // Docked, a new ping stays quiet.
        r.frame(R"({"name":"Ann","docked":true,"ping_at":5030,"blips":[{"id":"p4","pilot":true}]})");
        QCOMPARE(r.played.count("ping"), 1);
    }

    void fire_on_a_restarted_cycle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("want");
        // With a total of 3, half a cycle is 1.5. A cycle_at moving from 100 to 103 or to exactly
        // 101.5 is a shot; moving to 101 is not.
        QTest::newRow("a full cycle later") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":103,"cycle_total":3)" << QStringList{"fire_impact"};
        QTest::newRow("half a cycle") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":101.5,"cycle_total":3)" << QStringList{"fire_impact"};
        QTest::newRow("under half a cycle") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":101,"cycle_total":3)" << QStringList{};
        // cycle_at moves by only 0.2, far under half a cycle, so here the changed total is what
        // makes it a shot.
        QTest::newRow("a new total") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":100.2,"cycle_total":2)" << QStringList{"fire_impact"};
        QTest::newRow("unchanged") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":100,"cycle_total":3)" << QStringList{};
        QTest::newRow("plasma") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":103,"cycle_total":3,"stats":{"damage_type":"plasma"})" << QStringList{"fire_plasma"};
        // A damage type without its own sound falls back to fire_impact, as do the rows with no
        // stats at all.
        QTest::newRow("unknown type") << R"("cycle_at":100,"cycle_total":3)" << R"("cycle_at":103,"cycle_total":3,"stats":{"damage_type":"x"})" << QStringList{"fire_impact"};
    }
    void fire_on_a_restarted_cycle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, want);
        Rig r;
        // The ship is already firing in this baseline frame, so whatever is played comes from the
        // step to the second frame.
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1]})").arg(ship(",\"firing\":true," + before)));
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1]})").arg(ship(",\"firing\":true," + after)));
        QCOMPARE(r.played, want);
    }

    void dock_respawn_and_losses_data()
    {
        QTest::addColumn<QStringList>("frames");
        // waits[i] is added to the clock before frames[i] is shown, so each row needs at least as
        // many waits as frames.
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<QStringList>("want");
        // Both ships are in space, in different cells. receipt_a has the layer and cell of ship a,
        // receipt_b those of ship b.
        const QString flying = R"({"name":"Ann","layer":"L1","ships":[{"id":"a","class_id":1,"in_space":true,"layer":"L1","cell":[3,4],"hull":50,"hull_max":100},{"id":"b","class_id":1,"in_space":true,"layer":"L1","cell":[5,5],"hull":50,"hull_max":100}],"losses":[]})";
        const QString receipt_a = R"({"at":"t1","layer":"L1","cell":[3,4],"hull":"Frigate","wear":{},"kept":[],"broke":[]})";
        const QString receipt_b = R"({"at":"t2","layer":"L1","cell":[5,5],"hull":"Frigate","wear":{}})";
        const QString only_b = R"({"name":"Ann","layer":"L1","ships":[{"id":"b","class_id":1,"in_space":true,"layer":"L1","cell":[5,5],"hull":50,"hull_max":100}]})";
        // The receipts come in the opposite order to the ships, so matching can't rely on
        // position. Both losses are confirmed in the docking frame, and only respawn is heard,
        // with no dock or destroyed beside it.
        QTest::newRow("all lost, docked with receipts: respawn")
            << QStringList{flying, QStringLiteral(R"({"name":"Ann","docked":true,"ships":[],"losses":[%1,%2]})").arg(receipt_b, receipt_a)}
            << QList<int>{0, 0} << QStringList{"respawn"};
        // The same docked snapshot is shown again because time alone triggers nothing here: the
        // watcher is run only by a frame. With the next row this fixes the limit, 1200 giving the
        // dock sound and 1199 not yet.
        QTest::newRow("docked, no receipts within 1200 ms: dock")
            << QStringList{flying, R"({"name":"Ann","docked":true,"ships":[]})", R"({"name":"Ann","docked":true,"ships":[]})"}
            << QList<int>{0, 0, 1200} << QStringList{"dock"};
        QTest::newRow("not yet 1200 ms: still waiting")
            << QStringList{flying, R"({"name":"Ann","docked":true,"ships":[]})", R"({"name":"Ann","docked":true,"ships":[]})"}
            << QList<int>{0, 0, 1199} << QStringList{};
        // only_b has no losses key, so ship a is first merely missing; the receipt 2000 ms later
        // turns that into a loss.
        QTest::newRow("one lost, receipt 2 s later: destroyed")
            << QStringList{flying, only_b, QStringLiteral(R"({"name":"Ann","layer":"L1","losses":[%1],"ships":[{"id":"b","class_id":1,"in_space":true,"layer":"L1","cell":[5,5],"hull":50,"hull_max":100}]})").arg(receipt_a)}
            << QList<int>{0, 0, 2000} << QStringList{"destroyed"};
        QTest::newRow("receipt past 4000 ms confirms nothing")
            << QStringList{flying, only_b, QStringLiteral(R"({"name":"Ann","layer":"L1","losses":[%1],"ships":[{"id":"b","class_id":1,"in_space":true,"layer":"L1","cell":[5,5],"hull":50,"hull_max":100}]})").arg(receipt_a)}
            << QList<int>{0, 0, 4001} << QStringList{};
        // Ships a and c share class, layer and cell, so receipt_a can't tell them apart. Ship b
        // stays in both frames, which keeps this from being a loss of the whole fleet.
        const QString twins = R"({"name":"Ann","layer":"L1","ships":[{"id":"a","class_id":1,"in_space":true,"layer":"L1","cell":[3,4]},{"id":"c","class_id":1,"in_space":true,"layer":"L1","cell":[3,4]},{"id":"b","in_space":true}],"losses":[]})";
        QTest::newRow("a receipt fitting two ships confirms none")
            << QStringList{twins, QStringLiteral(R"({"name":"Ann","layer":"L1","ships":[{"id":"b","in_space":true}],"losses":[%1]})").arg(receipt_a)}
            << QList<int>{0, 0} << QStringList{};
        // The receipt that confirms ship a's loss when it comes alone confirms nothing when the
        // list holds it eleven times.
        QStringList eleven;
        for (int i = 0; i < 11; ++i) eleven << receipt_a;
        QTest::newRow("eleven receipts confirm nothing")
            << QStringList{flying, QStringLiteral(R"({"name":"Ann","layer":"L1","losses":[%1],"ships":[{"id":"b","class_id":1,"in_space":true,"layer":"L1","cell":[5,5]}]})").arg(eleven.join(','))}
            << QList<int>{0, 0} << QStringList{};
    }
    void dock_respawn_and_losses()
    {
        QFETCH(QStringList, frames);
        QFETCH(QList<int>, waits);
        QFETCH(QStringList, want);
        Rig r;
        for (int i = 0; i < frames.size(); ++i) {
            r.t += waits[i];
            r.frame(frames[i]);
        }
        QStringList got = r.played;
        // Hull hits may sound in these frames too; the rows are only about dock, respawn and
        // destroyed.
        got.removeAll("hit_hull");
        QCOMPARE(got, want);
    }

    void chat_names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("named");
        QTest::newRow("between blanks") << "hello kite there" << "Bo" << true;
        QTest::newRow("any case, punctuation") << "KITE, come in!" << "Bo" << true;
        QTest::newRow("at the end") << "thanks kite" << "Bo" << true;
        QTest::newRow("letter after") << "kites everywhere" << "Bo" << false;
        QTest::newRow("digit before") << "2kite" << "Bo" << false;
        QTest::newRow("underscore after") << "kite_b" << "Bo" << false;
        // A hyphen counts as part of a name, like a letter, digit or underscore, so "kite-b" is
        // someone else.
        QTest::newRow("hyphen after") << "kite-b is here" << "Bo" << false;
        QTest::newRow("a later match counts") << "kites and kite" << "Bo" << true;
        QTest::newRow("own line") << "kite here" << "Kite" << false;
    }
    void chat_names()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(bool, named);
        Dict line{{"id", 5}, {"from", from}, {"text", text}};
        const Dict chat{{"local", Var(Array{Var(line)})}};
        QCOMPARE(SnapshotWatch::chat_names(chat, QStringLiteral("Kite"), 4), named);
        QVERIFY(!SnapshotWatch::chat_names(chat, QStringLiteral("Kite"), 5));
        QVERIFY(!SnapshotWatch::chat_names(chat, QString(), 4));
        // The cue: the first line heard only sets the mark.
        ChatCue cue;
        // Even a line naming the pilot gives the plain chat cue on the first pick.
        QCOMPARE(cue.pick(Dict{{"name", "Kite"}, {"chat", Var(chat)}}), QStringLiteral("chat"));
        // A higher id makes the same text a new line for the second pick. The empty trade channel
        // added beside it must not change the result.
        line.insert("id", 6);
        const Dict more{{"local", Var(Array{Var(line)})}, {"trade", Var(Array{})}};
        QCOMPARE(cue.pick(Dict{{"name", "Kite"}, {"chat", Var(more)}}), named ? QStringLiteral("chat_mention") : QStringLiteral("chat"));
    }

    void mining_and_jamming_keep_their_gaps()
    {
        Rig r;
        // The hold grows by one in each frame, from 5000 to 5008. After the sound at 5005 the next
        // would be due at 5009, one frame past the loop. Rig::t stands still, so the gap runs on
        // Kit::test_now.
        for (int i = 0; i < 9; ++i) {
            r.frame(QStringLiteral(R"({"name":"Ann","quests":[],"hold_used":%1,"ships":[%2]})").arg(i).arg(ship(",\"mining\":true")));
            Kit::test_now += 1.0;
        }
        // Mining every second: at 5001, 5005 (the first frame is the baseline).
        QCOMPARE(r.played.count("mining"), 2);
        // Kit::test_now no longer moves, so jam_at is the same 5039 each time. The jam(false)
        // between calls is what makes the next one a new jam.
        auto jam = [&r](bool on) {
            r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1]})").arg(ship(on ? QStringLiteral(",\"jam_at\":%1").arg(Kit::test_now + 30) : QString())));
        };
        jam(false);
        jam(true);
        QCOMPARE(r.said, QStringList{"jammed"});
        jam(false);
        // Exactly 60000 ms after the spoken line is still too soon.
        r.t += 60000;
        jam(true);
        QCOMPARE(r.said.count("jammed"), 1);
        jam(false);
        // Now 60001 ms after the silent jam and 120001 after the spoken one, so this passes
        // whichever of them the gap is counted from.
        r.t += 60001;
        jam(true);
        QCOMPARE(r.said.count("jammed"), 2);
    }

    void incursions_and_contacts()
    {
        Rig r;
        r.frame(R"({"name":"Ann","layer":"L1","incursions":[{"id":"i1"}]})");
        // A layer change with a new incursion: silent.
        r.frame(R"({"name":"Ann","layer":"L2","incursions":[{"id":"i1"},{"id":"i2"}]})");
        QVERIFY(r.heard().isEmpty());
        QVERIFY(r.toasts.isEmpty());
        // The layer is unchanged now, so i3 is announced. i2, which arrived with the layer change,
        // was taken as known and adds nothing.
        r.frame(R"({"name":"Ann","layer":"L2","incursions":[{"id":"i1"},{"id":"i2"},{"id":"i3"}]})");
        QCOMPARE(r.played, QStringList{"incursion"});
        QCOMPARE(r.said, QStringList{"reinforcements"});
        QCOMPARE(r.toasts, QStringList{"An incursion has started in this region."});
        r.said.clear();
        const QString own = ship(",\"in_space\":true,\"cell\":[2,2]");
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1],"npcs":[{"id":"n1","cell":[2,2]}]})").arg(own));
        // One more NPC and a pilot join a cell where n1 already was: no voice line.
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1],"npcs":[{"id":"n1","cell":[2,2]},{"id":"n2","cell":[2,2]},{"id":"p","pilot":true,"cell":[2,2]}]})").arg(own));
        QVERIFY(r.said.isEmpty());
        // Emptying the cell first makes the two NPCs in the next frame an arrival, which is
        // announced; n3 joining them afterwards is not.
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1],"npcs":[]})").arg(own));
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1],"npcs":[{"id":"n1","cell":[2,2]},{"id":"n2","cell":[2,2]}]})").arg(own));
        QCOMPARE(r.said, QStringList{"contacts"});
        r.frame(QStringLiteral(R"({"name":"Ann","ships":[%1],"npcs":[{"id":"n1","cell":[2,2]},{"id":"n2","cell":[2,2]},{"id":"n3","cell":[2,2]}]})").arg(own));
        QCOMPARE(r.said, QStringList{"contacts"});
    }

    void a_full_trade_log_pushing_out_its_oldest_row_is_a_trade()
    {
        // Builds n rows stamped from t(from) upwards, newest first: log(1, 10) is t1 to t10.
        auto log = [](int from, int n) {
            QStringList rows;
            for (int i = from; i < from + n; ++i) rows << QStringLiteral(R"({"at":"t%1","with":"Bo","gave":[],"got":[]})").arg(i);
            return rows.join(',');
        };
        Rig r;
        r.frame(QStringLiteral(R"({"name":"Ann","trade":{"log":[%1]}})").arg(log(1, 10)));
        // t0 enters at the front and t10 drops off the end. Both lists have ten rows, so the trade
        // shows only in the rows themselves, not in their number.
        r.frame(QStringLiteral(R"({"name":"Ann","trade":{"log":[%1]}})").arg(log(0, 10)));
        QCOMPARE(r.played, QStringList{"trade_done"});
        // The same list again, or one with a row that is no trade receipt, is no new trade.
        r.frame(QStringLiteral(R"({"name":"Ann","trade":{"log":[%1]}})").arg(log(0, 10)));
        // Again ten rows with a new one in front, but its "with" is empty, so it does not count as
        // a trade.
        r.frame(QStringLiteral(R"({"name":"Ann","trade":{"log":[{"at":"x","with":""},%1]}})").arg(log(0, 9)));
        QCOMPARE(r.played, QStringList{"trade_done"});
    }
};

QTEST_MAIN(SnapshotAudioTest)
#include "snapshot_audio_test.moc"
