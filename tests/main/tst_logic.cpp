// Telemetry's queue, batches and measurements; the music situation and nearby hostiles.

#include "engine/json.h"
#include "kit/kit.h"
#include "main/cues/music_situation.h"
#include "main/session/telemetry.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Each slot builds its own Telemetry through make(), feeds it events or frame times, and reads the
// result back from take_batch() or tick(). Time is a plain number, now_, which a slot moves
// forward by hand. QtTest runs the slots on one object, so now_ carries over between them and a
// check may rely on differences in time but not on its absolute value.
class TstLogic : public QObject {
    Q_OBJECT

    qint64 now_ = 100000;
    // The clock lambda holds this fixture and not the local t, so returning t by value leaves it
    // valid, and a later change to now_ is seen by a Telemetry that already exists.
    Telemetry make() {
        Telemetry t;
        t.clock = [this] { return now_; };
        // Three times 1048576 bytes, so that the perf event must report mem_mb as exactly 3.0.
        t.memory_bytes = [] { return 3.0 * 1048576.0; };
        t.enabled = true;
        return t;
    }

private Q_SLOTS:
    void queue_bounds();
    void old_events_dropped();
    void properties_kept_and_rounded();
    void frame_bins_and_perf();
    void batches_only_when_live();
    void guest_and_switches_silence();
    void panels_and_redial();
    void music_data();
    void music();
    void hostiles();
};

void TstLogic::queue_bounds() {
    Telemetry t = make();
    // Fifty is the queue's limit: every one of these must be accepted for the next call to be the
    // first refusal.
    for (int i = 0; i < 50; ++i) QVERIFY(t.record("panel_opened", Dict{{"panel", "market"}}));
    QVERIFY(!t.record("panel_opened", Dict{{"panel", "market"}}));  // the 51st
    QCOMPARE(t.queued(), 50);
    // A refused name is not counted as a loss. The batch below reports drop 1, which is the 51st
    // event alone.
    QVERIFY(!t.record("screen_time", Dict{}));  // not an event of the table
    const Dict batch = t.take_batch();
    QCOMPARE(batch.get_text("op"), QString("tel"));
    QCOMPARE(batch.get_array("ev").size(), 50);
    QCOMPARE(batch.get_int("drop"), 1);
    QVERIFY(t.take_batch().empty());  // nothing queued, nothing dropped: no request
}

void TstLogic::old_events_dropped() {
    Telemetry t = make();
    t.record("panel_opened", Dict{{"panel", "old"}});
    // One hour and 100 ms pass before the second event is recorded, which puts the first one past
    // the age limit by the time the batch is taken.
    now_ += 3600 * 1000 + 100;
    t.record("panel_opened", Dict{{"panel", "new"}});
    now_ += 1249;
    const Dict batch = t.take_batch();
    const Array ev = batch.get_array("ev");
    QCOMPARE(ev.size(), 1);
    QCOMPARE(ev[0].get_dict("p").get_text("panel"), QString("new"));
    // The new event is 1249 ms old, that is 1.249 s, and goes out rounded to one decimal as 1.2.
    QCOMPARE(ev[0].get_float("ago"), 1.2);
    // An event that aged out counts in drop, just as one refused by a full queue does.
    QCOMPARE(batch.get_int("drop"), 1);
    // The exact bytes pin the order of the keys and the short form of the number, which the field
    // checks above would not notice.
    QCOMPARE(engine::json::write(ev[0]), QByteArray(R"({"n":"panel_opened","ago":1.2,"p":{"panel":"new"}})"));
}

void TstLogic::properties_kept_and_rounded() {
    Telemetry t = make();
    // One event carries a good, an overlong, a mistyped, an unknown and a non-finite property
    // together. A bad property is left out by itself and the event still goes, with the text cut
    // from 40 to 32 characters and 1.23456 rounded to 1.23.
    t.record("client_perf", Dict{{"renderer", QString(40, 'r')},
                                 {"scale", 1.23456},
                                 {"fps_p50", 60},
                                 {"phone", "yes"},
                                 {"touch", false},
                                 {"extra", 1},
                                 {"mem_mb", std::nan("")}});
    const Dict p = t.take_batch().get_array("ev")[0].get_dict("p");
    QCOMPARE(p.get_text("renderer").size(), 32);
    QCOMPARE(p.get_float("scale"), 1.23);
    QCOMPARE(p.get_float("fps_p50"), 60.0);
    QVERIFY(!p.contains("phone"));  // wrong type
    QCOMPARE(p.value("touch"), Var(false));
    QVERIFY(!p.contains("extra"));
    QVERIFY(!p.contains("mem_mb"));  // not finite
}

void TstLogic::frame_bins_and_perf() {
    Telemetry t = make();
    // A 300 ms frame is longer than the bins reach and lands in the last one, 255. With a single
    // frame recorded, even a tiny share finds that bin.
    t.tick(0.300, false);
    QCOMPARE(t.percentile_bin(0.0001), 255);
    // The long frame has to go before the next part, or it would be an eleventh sample and shift
    // the percentiles.
    t.clear();
    // Bins are whole milliseconds rounded down, so nine frames of 16.9 ms fall in bin 16 and the
    // tenth in bin 40. The median is then in bin 16, while 95 percent of ten frames is reached
    // only with the slow one.
    for (int i = 0; i < 9; ++i) t.tick(0.0169, false);
    t.tick(0.040, false);
    QCOMPARE(t.percentile_bin(0.5), 16);
    QCOMPARE(t.percentile_bin(0.95), 40);
    // The samples come unsorted on purpose, since a percentile taken in order of arrival would
    // give other values than the 30 and 40 expected below.
    for (double ms : {50.0, 10.0, 30.0, 20.0, 40.0}) t.note_rtt(ms);
    // A negative or NaN round trip is ignored, which keeps the sample count at 5.
    t.note_rtt(-1.0);
    t.note_rtt(std::nan(""));
    QCOMPARE(t.rtt_samples(), 5);
    // Recording the perf event uses up the measurements: frames and round trips start again from
    // zero and the countdown is full. The caller's own properties, here the view, are merged into
    // the event.
    t.record_perf(Dict{{"view", "1280x720"}});
    QCOMPARE(t.frames(), 0);
    QCOMPARE(t.rtt_samples(), 0);
    QCOMPARE(t.perf_left(), Telemetry::PERF_EVERY);
    const Dict p = t.take_batch().get_array("ev")[0].get_dict("p");
    // A bin stands for its middle when it is turned back into a time: bin 16 gives 16.5 ms, and
    // 1000 / 16.5 is 60.61 after rounding to two decimals. In the same way bin 40 reads as 40.5 ms
    // below.
    QCOMPARE(p.get_float("fps_p50"), std::round(1000.0 / 16.5 * 100.0) / 100.0);
    QCOMPARE(p.get_float("frame_p95_ms"), 40.5);
    QCOMPARE(p.get_float("rtt_p50_ms"), 30.0);
    // Sorted, the samples are 10, 20, 30, 40, 50. The result is the fourth one, neither the
    // largest nor a value between two samples.
    QCOMPARE(p.get_float("rtt_p95_ms"), 40.0);
    QCOMPARE(p.get_float("mem_mb"), 3.0);
    QCOMPARE(p.get_text("view"), QString("1280x720"));
    // With no frames there is no percentile, and -1 cannot be mistaken for a bin.
    QCOMPARE(Telemetry().percentile_bin(0.5), -1);
}

void TstLogic::batches_only_when_live() {
    Telemetry t = make();
    t.record("panel_opened", Dict{{"panel", "help"}});
    for (int i = 0; i < 40; ++i) QVERIFY(t.tick(1.0, false).empty());  // the countdown runs, nothing leaves
    QCOMPARE(t.perf_left(), Telemetry::PERF_EVERY);  // only while live
    // The batch countdown ran out during the 40 seconds without a link, so the first live tick
    // sends at once instead of waiting a full period.
    const Dict batch = t.tick(0.016, true);
    QCOMPARE(batch.get_array("ev").size(), 1);
    // Sending restarts the countdown in full, and the next live tick brings nothing.
    QCOMPARE(t.batch_left(), Telemetry::FLUSH_EVERY);
    QVERIFY(t.tick(0.016, true).empty());
}

// Guest, account and local switch are tried in turn. Each test of a switch first queues an event,
// so that the empty queue afterwards shows the switch cleared it.
void TstLogic::guest_and_switches_silence() {
    Telemetry t = make();
    t.record("panel_opened", Dict{{"panel", "help"}});
    t.set_guest(true);
    QCOMPARE(t.queued(), 0);  // becoming a guest clears
    QVERIFY(!t.active());
    QVERIFY(!t.record("panel_opened", Dict{{"panel", "help"}}));
    // A guest stays silent even on live ticks that run well past the batch countdown.
    for (int i = 0; i < 40; ++i) QVERIFY(t.tick(1.0, true).empty());
    t.set_guest(false);
    t.record("panel_opened", Dict{{"panel", "help"}});
    t.set_account_off(true);
    QCOMPARE(t.queued(), 0);
    QVERIFY(!t.record("panel_opened", Dict{{"panel", "help"}}));
    t.set_account_off(false);
    t.record("panel_opened", Dict{{"panel", "help"}});
    t.set_enabled(false);
    QCOMPARE(t.queued(), 0);
}

void TstLogic::panels_and_redial() {
    Telemetry t = make();
    // watch() compares the open panels with those of the call before and records an opening, not a
    // state. The four calls give 1, 0, 0 and 2 events: market on first sight, no change, a close,
    // then market again together with help.
    t.watch({{"market", true}, {"help", false}});
    t.watch({{"market", true}, {"help", false}});
    t.watch({{"market", false}, {"help", false}});
    t.watch({{"market", true}, {"help", true}});
    QCOMPARE(t.queued(), 3);
    t.note_drop("stall");
    // The wait is measured from the drop to the login, so 7500 ms must come out as 7.5 seconds.
    now_ += 7500;
    t.note_login();
    const Array ev = t.take_batch().get_array("ev");
    QCOMPARE(ev.size(), 1);  // the only event of the fresh queue
    QCOMPARE(ev[0].get_text("n"), QString("client_redialed"));
    QCOMPARE(ev[0].get_dict("p").get_text("why"), QString("stall"));
    QCOMPARE(ev[0].get_dict("p").get_float("waited"), 7.5);
    // A reason outside the known ones is sent as the general "drop".
    t.note_drop("weird");
    t.note_login();
    QCOMPARE(t.take_batch().get_array("ev")[0].get_dict("p").get_text("why"), QString("drop"));
    t.note_login();
    QVERIFY(t.take_batch().empty());  // the mark is forgotten after one login
}

void TstLogic::music_data() {
    QTest::addColumn<QByteArray>("snap");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("title");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<bool>("combat");
    // The login page wins over whatever snapshot is still held: title music, with no layer taken
    // from it.
    QTest::newRow("login page over an old snapshot") << QByteArray(R"({"layer":"tier-3","docked":false})") << true << true << "" << false << false;
    QTest::newRow("no snapshot yet") << QByteArray("{}") << false << true << "" << false << false;
    QTest::newRow("layer missing, quiet") << QByteArray(R"({"name":"Ann","ships":[{"id":1}]})") << false << false << "tier-1" << false << false;
    // Tier 4 of the region overrides the snapshot's own tier-1, and a firing ship alone is enough
    // for combat.
    QTest::newRow("region tier replaces the layer")
        << QByteArray(R"({"layer":"tier-1","region":{"tier":4},"ships":[{"id":1,"firing":true}]})") << false << false << "tier-4" << false << true;
    // A rift layer is not replaced by the region's tier 2. Recent damage counts as combat just as
    // firing does.
    QTest::newRow("rift layer kept")
        << QByteArray(R"({"layer":"rift-7","region":{"tier":2},"ships":[{"id":1,"recent_hurt":true}]})") << false << false << "rift-7" << false << true;
    QTest::newRow("tier out of range ignored") << QByteArray(R"({"layer":"belt-2","region":{"tier":9}})") << false << false << "belt-2" << false << false;
    QTest::newRow("docked never fights")
        << QByteArray(R"({"layer":"tier-2","docked":true,"ships":[{"id":1,"firing":true}]})") << false << false << "tier-2" << true << false;
    // The clock is set to 1000000 in music(), so this lock ends 30 ahead and counts as a fight,
    // while the one in the next row ended 10 earlier and does not.
    QTest::newRow("lock running") << QByteArray(R"({"layer":"tier-2","ships":[{"id":1,"lock_at":1000030}]})") << false << false << "tier-2" << false << true;
    QTest::newRow("lock over") << QByteArray(R"({"layer":"tier-2","ships":[{"id":1,"lock_at":999990}]})") << false << false << "tier-2" << false << false;
}

void TstLogic::music() {
    QFETCH(QByteArray, snap);
    QFETCH(bool, login);
    QFETCH(bool, title);
    QFETCH(QString, layer);
    QFETCH(bool, docked);
    QFETCH(bool, combat);
    // The server clock is shared state and is set again for each row, because the lock rows are
    // judged against it. The snapshot is then dereferenced unchecked, so a row must hold a valid
    // JSON object.
    Kit::note_server_now(Var(1000000), 0.0, false);
    const MusicSituation::Want want = MusicSituation::decide(*engine::json::parse_object(snap), login);
    QCOMPARE(want.title, title);
    QCOMPARE(want.layer, layer);
    QCOMPARE(want.docked, docked);
    QCOMPARE(want.combat, combat);
}

void TstLogic::hostiles() {
    const Dict snap = obj(R"({
      "ships":[{"id":1,"cell":[3,4],"in_space":true},{"id":2,"cell":[9,9],"in_space":false},{"id":3}],
      "npcs":[{"id":"a","cell":[3,4],"hull":30,"hull_max":120},
              {"id":"b","cell":[3,4],"pilot":true},
              {"id":"c","cell":[9,9],"hull":5},
              {"id":7,"cell":[8,8],"hull":3,"hull_max":0},
              {"id":"d"},
              {"id":"e","cell":[3,4]}]})");
    const Dict h = MusicSituation::_hostiles_here(snap);
    // The keys come in the order of the npcs list, and the numeric id 7 becomes text. Left out are
    // b, a pilot, c, whose cell holds only a ship that is not in space, and d, which has no cell.
    QCOMPARE(h.keys(), (QStringList{"a", "7", "e"}));
    // The value is the share of hull left, 30 / 120.
    QCOMPARE(h.get_float("a"), 0.25);
    QCOMPARE(h.get_float("7"), 3.0);  // hull over max(0, 1)
    // An entry with no hull figures counts as undamaged.
    QCOMPARE(h.get_float("e"), 1.0);
    QVERIFY(MusicSituation::_hostiles_here(obj(R"({"npcs":[{"id":"x"}]})")).empty());
}

QTEST_MAIN(TstLogic)
#include "tst_logic.moc"
