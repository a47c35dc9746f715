// The storm watch over a run of snapshots: the near-storm alarm once per layout tag, the
// reshape message once when the layer's tag changes under the player (never on travel or
// for fixed, one-off and enclave shapes), and the local clock text.

#include "kit/kit.h"
#include "main/map/storm_watch.h"
#include "tests/map/map_rig.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

constexpr double NOW = 1800000000.0;
// Has to match the watch's own wording, since log lines are found by searching for this text.
const QString RESHAPED = QStringLiteral("The storm has passed. This region has changed, and your map of it is dark again.");

}  // namespace

// Every snapshot test drives the real watch inside a MapRig: it writes layer, layout and events
// into the state, calls _sync_storm and collects what comes out. The storm_left and clock tests
// call static helpers and need no rig.
class StormWatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins the clock to NOW, so "storm=30" is exactly 30 seconds ahead however long the test
    // takes.
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }
    void snapshots_data();
    void snapshots();
    void storm_left_data();
    void storm_left();
    void clock_data();
    void clock();
};

// Each step is "layer/tag" with an optional " storm=<seconds ahead>" (or "storm=none" for a
// storm without a time); the calls are the sounds and toasts each step raised, then its
// log lines.
void StormWatchTest::snapshots_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");
    const QString alarm = QStringLiteral("play:alarm");
    const QString toast = QStringLiteral("toast:! The Squall is about to reshape Ashfall Reach.");
    const QString log = QStringLiteral("log:") + RESHAPED;
    QTest::newRow("same tag: quiet") << QStringList{"surface/a", "surface/a", "surface/a"} << QStringList{};
    QTest::newRow("reshaped once") << QStringList{"surface/a", "surface/b", "surface/b"}
                                   << QStringList{alarm, log};
    // Each tag is compared with the snapshot just before, and only within one layer. Coming back
    // to surface under c is therefore quiet, although surface was last seen with a.
    QTest::newRow("travel is no reshape") << QStringList{"surface/a", "deep/b", "surface/c"} << QStringList{};
    // An empty tag means no layout was known yet, so there is nothing that could have changed.
    QTest::newRow("first tag after none is no reshape") << QStringList{"surface/", "surface/a"} << QStringList{};
    QTest::newRow("one-off shape") << QStringList{"surface/a", "surface/b:once"} << QStringList{};
    QTest::newRow("fixed shape") << QStringList{"surface/a", "surface/fixed"} << QStringList{};
    QTest::newRow("enclave") << QStringList{"enclave-3/a", "enclave-3/b"} << QStringList{};
    QTest::newRow("storm near: warned once over many snapshots")
        << QStringList{"surface/a storm=30", "surface/a storm=29", "surface/a storm=20"}
        << QStringList{alarm, toast};
    // 600 seconds is too far to warn and 60 is near enough, and the quiet first step does not use
    // up the tag's one warning.
    QTest::newRow("storm far, then near") << QStringList{"surface/a storm=600", "surface/a storm=60"}
                                          << QStringList{alarm, toast};
    // The second step raises three calls: the reshape's alarm first, then the near-storm alarm and
    // toast for the new tag. The log line comes last because the log is read after the sync
    // returns.
    QTest::newRow("warned again under a new tag")
        << QStringList{"surface/a storm=30", "surface/b storm=30"} << QStringList{alarm, toast, alarm, alarm, toast, log};
    QTest::newRow("storm without a time is never near") << QStringList{"surface/a storm=none"} << QStringList{};
    // Time left stops at zero, so an overdue storm still warns.
    QTest::newRow("storm already due counts as near") << QStringList{"surface/a storm=-30"}
                                                      << QStringList{alarm, toast};
}

void StormWatchTest::snapshots() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    MapRig m;
    m.rig.rec.clear();
    StormWatch& w = m.map().storm;
    // Start from a watch that has seen nothing.
    w.storm_tag.clear();
    w.storm_layer.clear();
    w.storm_minute_warned.clear();
    QStringList got;
    // Sounds and toasts go into one list, so the order between them is checked as well.
    w.play = [&](const QString& name, double) { got << "play:" + name; };
    w.alarm_toast = [&](const QString& text) { got << "toast:! " + text; };
    for (const QString& step : steps) {
        const QStringList parts = step.split(u' ');
        // Everything behind the first slash is the tag, so "surface/" gives an empty one and
        // "b:once" stays whole.
        const QString layer = parts[0].section(u'/', 0, 0), tag = parts[0].section(u'/', 1);
        m.set("layer", layer);
        m.set("layout", Var(Dict{{"tag", tag}}));
        Dict events;
        if (parts.size() > 1) {
            // Skips the six characters of "storm=", leaving the seconds or "none".
            const QString ahead = parts[1].mid(6);
            Dict storm{{"name", "The Squall"}, {"layer", "Ashfall Reach"}};
            if (ahead != "none") storm.insert("at", NOW + ahead.toDouble());
            events.insert("storm", Var(storm));
        }
        // Written even when empty, so a storm from the step before does not linger.
        m.set("events", Var(events));
        // Remembers the log's length, so only lines added by this step are looked at.
        const int before = int(m.root().connection()->game_log.history.size());
        w._sync_storm();
        for (const QString& line : m.root().connection()->game_log.history.mid(before))
            if (line.contains(RESHAPED)) got << "log:" + RESHAPED;
    }
    QCOMPARE(got, calls);
    if (calls.contains("log:" + RESHAPED)) QCOMPARE(m.root().storm_flash, 1.0);
}

void StormWatchTest::storm_left_data() {
    QTest::addColumn<Var>("at");
    QTest::addColumn<int>("left");
    QTest::newRow("whole seconds") << Var(NOW + 30.0) << 30;
    // 29.2 seconds count as 30: a started second is a whole one.
    QTest::newRow("rounded up") << Var(NOW + 29.2) << 30;
    QTest::newRow("past is zero") << Var(NOW - 10.0) << 0;
    // Without a usable time the answer is 999, far beyond the warning range, so such a storm never
    // raises the alarm.
    QTest::newRow("no time") << Var() << 999;
    QTest::newRow("time as text") << Var("soon") << 999;
}

void StormWatchTest::storm_left() {
    QFETCH(Var, at);
    QFETCH(int, left);
    Dict storm;
    // A null leaves the key out altogether, which is how a storm without a time looks.
    if (!at.is_null()) storm.insert("at", at);
    QCOMPARE(StormWatch::_storm_left(Var(storm)), left);
}

void StormWatchTest::clock_data() {
    QTest::addColumn<qint64>("unix");
    QTest::addColumn<int>("bias");
    QTest::addColumn<QString>("text");
    // Cuts off the 28800 seconds that NOW lies past midnight, so the rows can add plain hours.
    const qint64 day = 1800000000 - 1800000000 % 86400;  // a midnight, UTC
    // On the full hour the minutes are dropped, and hour 0 reads as 12.
    QTest::newRow("midnight") << day << 0 << "12 AM";
    QTest::newRow("noon") << day + 12 * 3600 << 0 << "12 PM";
    QTest::newRow("15:05") << day + 15 * 3600 + 5 * 60 << 0 << "3:05 PM";
    QTest::newRow("morning") << day + 9 * 3600 + 30 * 60 << 0 << "9:30 AM";
    // The bias is in minutes and is added: 23:00 plus 120 is 1:00 the next day, and below 1:00
    // minus 180 is 22:00 the day before.
    QTest::newRow("zone ahead") << day + 23 * 3600 << 120 << "1 AM";
    QTest::newRow("zone behind") << day + 1 * 3600 << -180 << "10 PM";
}

void StormWatchTest::clock() {
    QFETCH(qint64, unix);
    QFETCH(int, bias);
    QFETCH(QString, text);
    QCOMPARE(StormWatch::_clock_local(unix, bias), text);
}

QTEST_MAIN(StormWatchTest)
#include "storm_watch_test.moc"
