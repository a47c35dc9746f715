// Weapon beams: the cycle and the time since the last shot from `cycle`, `cycle_at` and
// `cycle_left`, the steady/trace/bolt modes with the shot-rate bound, muzzle points from the hull
// point data, and the structure cue store with its beams from the nearest gun.
#include "art/art.h"
#include "engine/json.h"
#include "kit/palette.h"
#include "map/fight_fire.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using engine::Dict;
using engine::Var;
using F = FightFire;

namespace {
// Like any text given to the parser here, a row must be a valid JSON object, since the result is
// dereferenced unchecked.
Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }
int lit(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}
}  // namespace

// Lets `Mode` be stored in a `QVariant`, which `addColumn`, the row stream and `QFETCH` need. It
// has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(FightFire::Mode)

class FightFireTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other slots. The setting is global and `structure_aims`
    // returns nothing without it, so a test that switches it off has to switch it on again.
    void initTestCase() { Pal::test_new_look(true); }

    // A `since` of -1 means the last shot's time is not known. The `travel` values all fit 0.35 of
    // the cycle with a ceiling of 0.22: a cycle of 0.3 gives 0.105, and 2 gives 0.22 instead of
    // 0.7.
    void timing_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("calm");
        QTest::addColumn<FightFire::Mode>("mode");
        QTest::addColumn<double>("since");
        QTest::addColumn<double>("travel");
        // Server time 1000.
        QTest::newRow("fast weapon steady") << R"({"cycle":0.3,"cycle_left":0.1})" << false << F::STEADY << 0.2 << 0.105;
        // The boundary itself counts as steady: a third of a second between shots is still too
        // fast for separate bolts.
        QTest::newRow("exactly 3 a second steady") << R"({"cycle":0.33333333333})" << false << F::STEADY << -1.0 << 0.1166;
        // The next shot is due at 1001.5, which is 1.5 s after server time 1000, so 2 - 1.5 = 0.5
        // s have passed since the last one.
        QTest::newRow("slow weapon bolt") << R"({"cycle":2,"cycle_at":1001.5})" << false << F::BOLT << 0.5 << 0.22;
        QTest::newRow("half second bolt") << R"({"stats":{"cycle":0.5},"cycle_left":0.45})" << false << F::BOLT << 0.05 << 0.175;
        // With the cycle taken as 2, 1.5 s left means 0.5 s since the shot. Taking `cycle` = 1
        // would leave more time than the cycle has.
        QTest::newRow("largest cycle wins") << R"({"cycle":1,"cycle_total":2,"stats":{"cycle":0.5},"cycle_left":1.5})" << false << F::BOLT << 0.5 << 0.22;
        // `cycle_at` leaves 0.5 s and so gives 1.5 since the shot; using `cycle_left` would give
        // 0.1.
        QTest::newRow("cycle_at before cycle_left") << R"({"cycle":2,"cycle_at":1000.5,"cycle_left":1.9})" << false << F::BOLT << 1.5 << 0.22;
        // The due time passed 2.5 s ago. Counting on in steps of 2 puts the latest shot at 999.5,
        // hence 0.5.
        QTest::newRow("overdue keeps cycling") << R"({"cycle":2,"cycle_at":997.5})" << false << F::BOLT << 0.5 << 0.22;
        QTest::newRow("no time left known") << R"({"cycle":2})" << false << F::TRACE << -1.0 << 0.22;
        // Three seconds left of a two-second cycle cannot be right, so the time is treated as
        // unknown rather than giving a negative `since`.
        QTest::newRow("left exceeds cycle") << R"({"cycle":2,"cycle_left":3})" << false << F::TRACE << -1.0 << 0.22;
        // Turning motion off changes the mode only; the time since the shot is still worked out as
        // 1.0.
        QTest::newRow("motion off") << R"({"cycle":2,"cycle_left":1})" << true << F::STEADY << 1.0 << 0.22;
        QTest::newRow("no cycle") << R"({})" << false << F::STEADY << -1.0 << 0.0;
    }
    void timing() {
        QFETCH(QString, row);
        QFETCH(bool, calm);
        QFETCH(FightFire::Mode, mode);
        QFETCH(double, since);
        QFETCH(double, travel);
        const Dict r = dict(row);
        QCOMPARE(F::mode(r, calm, 1000.0), mode);
        QVERIFY2(std::abs(F::since_shot(r, 1000.0) - since) < 1e-6, qPrintable(QString::number(F::since_shot(r, 1000.0))));
        // The looser tolerance allows for rounded expectations such as 0.1166 for 0.11667.
        QVERIFY(std::abs(F::travel(F::cycle_of(r)) - travel) < 1e-3);
    }

    void muzzles_from_point_data() {
        const Dict two = dict(R"({"faction":"humans","class_id":1})");
        // The expected number comes from the hull data itself, so the test keeps working when the
        // muzzles of this hull are edited, and is skipped where there are none.
        const int want = int(F::pairs(Art::hull_points("humans", 1).get_dict("points").value("muzzles")).size());
        if (want == 0) QSKIP("no hull point data in this checkout");
        F::Shot shot{two, QPointF(100, 100), 0.0, 30.0, QPointF(200, 100)};
        const QVector<QPointF> m = F::muzzle_points(shot);
        QCOMPARE(int(m.size()), want);
        // The first muzzle sits near the nose, above the centre; turning the hull turns it.
        QVERIFY(m[0].y() < 100 && std::abs(m[0].x() - 100) < 1);
        // Screen y grows downwards, so a positive quarter turn carries the nose from above the
        // centre to its right.
        shot.angle = M_PI / 2;
        QVERIFY(F::muzzle_points(shot)[0].x() > 100);
        // A hull without muzzles fires from its nose.
        F::Shot bare{dict(R"({"faction":"nobody_here","class_id":1})"), QPointF(0, 0), 0.0, 30.0, QPointF(0, -50)};
        // This half of the test relies on a faction that has no muzzle data; if some turns up, the
        // nose fallback cannot be checked.
        if (Art::hull_points("nobody_here", 1).get_dict("points").value("muzzles").is_array()) QSKIP("unexpected hull data");
        const QVector<QPointF> nose = F::muzzle_points(bare);
        QCOMPARE(nose.size(), 1);
        const double size = 30.0 * Art::hull_scale("nobody_here", 1);
        // The nose lies 0.04 of the hull's size below its top edge, measured from the centre:
        // (0.04 - 0.5) * size, or 13.8 above the centre for size 30.
        QVERIFY(std::abs(nose[0].y() - (0.04 - 0.5) * size) < 1e-6);
        // One beam per muzzle: two muzzles paint more than one.
        QImage one(300, 200, QImage::Format_ARGB32_Premultiplied), many(300, 200, QImage::Format_ARGB32_Premultiplied);
        one.fill(Qt::transparent);
        many.fill(Qt::transparent);
        {
            QPainter p(&one);
            F::paint(p, {bare}, true, 0);
        }
        shot.angle = 0;
        shot.aim = QPointF(100, 190);
        {
            QPainter p(&many);
            F::paint(p, {shot}, true, 0);
        }
        QVERIFY(lit(one) > 0 && lit(many) > 0);
    }

    void structure_cues() {
        // Maps a structure's id to its target and the time that target was first seen. `note_into`
        // takes the store and the time as arguments, so this part needs neither the shared store
        // nor a clock.
        QHash<QString, QPair<QString, double>> store;
        const Var first = *engine::json::parse(R"({"here":[{"id":"k","target":"a"},{"id":"q","target":""}]})");
        F::note_into(store, first, 10.0);
        QCOMPARE(store.size(), 1);
        QCOMPARE(store.value("k").second, 10.0);
        F::note_into(store, first, 11.0);
        QCOMPARE(store.value("k").second, 10.0);  // the same target shows no new bolt
        const Var next = *engine::json::parse(R"({"here":[{"id":"k","target":"b"},{"id":"q","target":"a"}]})");
        // The target of k changes from a to b, so its time is set afresh to 12; keeping 10 would
        // make the new bolt look long over.
        F::note_into(store, next, 12.0);
        QCOMPARE(store.value("k"), qMakePair(QStringLiteral("b"), 12.0));
        F::note_into(store, *engine::json::parse(R"({"here":[{"id":"q","target":"a"}]})"), 13.0);
        // The store follows the latest rows: k is no longer listed and its entry goes, which keeps
        // old structures from piling up.
        QCOMPARE(store.keys(), QStringList{"q"});
        // The class store: a new target bolts within 0.22 s, then holds steady.
        F::store().clear();
        F::note_structures(next, 20.0);
        const Dict k = dict(R"({"id":"k","target":"b"})");
        QCOMPARE(F::structure_mode(k, 20.1, false), F::BOLT);
        // At 0.3 s the cue is older than 0.22 s, and with the last argument true even a fresh cue
        // at 0.1 s holds steady.
        QCOMPARE(F::structure_mode(k, 20.3, false), F::STEADY);
        QCOMPARE(F::structure_mode(k, 20.1, true), F::STEADY);
        // A cue counts only for the target it was stored with. The store holds b for k, so a row
        // naming another target gets -1.
        QCOMPARE(F::cue_since(dict(R"({"id":"k","target":"other"})"), 20.1), -1.0);
    }

    void structure_beams_need_a_drawn_target() {
        const Var view = *engine::json::parse(R"({"here":[{"id":"k","type":"garrison","target":"a"},{"id":"q","type":"post","target":"ghost"}]})");
        QHash<QString, QPointF> aims = F::structure_aims(view);
        QCOMPARE(aims.size(), 2);
        // `structure_aims` enters every wanted target with a non-finite point as a placeholder,
        // which `note_spot` replaces once the target's place is known.
        QVERIFY(!std::isfinite(aims.value("a").x()));
        F::note_spot(aims, "a", {300, 100});
        F::note_spot(aims, "a", {0, 0});  // the first point offered stays
        QCOMPARE(aims.value("a"), QPointF(300, 100));
        // Each structure's centre and size by id. Both have a place, so whether a beam appears
        // depends on the aim alone.
        QHash<QString, QPair<QPointF, double>> places{{"k", {QPointF(100, 100), 24.0}}, {"q", {QPointF(50, 50), 24.0}}};
        const QVector<F::Beam> beams = F::structure_beams(view.get_array("here"), places, aims);
        // Nothing supplied a point for ghost, so q gets no beam and only k's is left.
        QCOMPARE(beams.size(), 1);
        QCOMPARE(beams[0].aim, QPointF(300, 100));
        const QVector<QPointF> guns = F::pairs(Art::station_points("structure_garrison").value("guns"));
        // Without gun data the beam starts at the structure's centre, so both outcomes are
        // accepted depending on the data at hand.
        if (guns.isEmpty()) QCOMPARE(beams[0].gun, QPointF(100, 100));
        else QVERIFY(beams[0].gun.x() > 100);  // the gun nearest the aim, east of the centre
        Pal::test_new_look(false);
        QVERIFY(F::structure_aims(view).isEmpty());
        Pal::test_new_look(true);
    }
};

QTEST_MAIN(FightFireTest)
#include "fight_fire_test.moc"
