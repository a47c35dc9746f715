// The pure workspace models: tracker rows from the snapshot, the open orders and the goal pick;
// the timeline's events, their order and time left; the phone preset metrics and strip places;
// the layout editor's snapped previews and stored placements.

#include "engine/json.h"
#include "workspace/workspace_edit_geometry.h"
#include "workspace/workspace_phone_preset_geometry.h"
#include "workspace/workspace_timeline_model.h"
#include "workspace/workspace_tracker_model.h"

#include <QtTest>
#include <QWidget>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A fixed clock, so times in the test data read as offsets: 1000090 is 90 seconds ahead. No result
// depends on when the tests run.
constexpr double NOW = 1000000.0;

// Text that fails to parse gives an empty Var, so a typing slip in test data shows up as missing
// rows; timeline_events checks for a dictionary to catch it earlier.
Var json(const char* text)
{
    auto v = engine::json::parse(QByteArrayView(text));
    return v ? *v : Var();
}

// Comparing the id lists checks which rows exist and their order in one step.
QStringList ids(const QList<Dict>& rows)
{
    QStringList out;
    for (const Dict& r : rows)
        out << r.get_text(QStringLiteral("id"));
    return out;
}

}  // namespace

// The models get their snapshot, orders and clock as arguments, so tests share no state through
// this class and may run in any order. The last two tests build real widgets and need the
// application object that QTEST_MAIN creates.
class WorkspaceModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An order gives a row only with a non-blank id, the side "sell" or "buy", and a whole number
    // above zero left. A real 3.0 is refused even though its value is whole.
    void tracker_orders_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("detail");  // "" = no row
        QTest::newRow("sell") << R"({"id":"o1","side":"sell","left":5,"label":"Ore"})" << "Sell · 5 left";
        QTest::newRow("buy, blank label") << R"({"id":"o1","side":"buy","left":2,"label":"  "})" << "Buy · 2 left";
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit integer can hold,
        // so a narrower type on the way to the text would show.
        QTest::newRow("ten digits stay whole") << R"({"id":"o1","side":"buy","left":4294967296})"
                                               << "Buy · 4294967296 left";
        QTest::newRow("left as a real") << R"({"id":"o1","side":"buy","left":3.0})" << "";
        QTest::newRow("none left") << R"({"id":"o1","side":"buy","left":0})" << "";
        QTest::newRow("other side") << R"({"id":"o1","side":"swap","left":3})" << "";
        QTest::newRow("blank id") << R"({"id":" ","side":"buy","left":3})" << "";
    }
    void tracker_orders()
    {
        QFETCH(QString, order);
        QFETCH(QString, detail);
        // The snapshot cannot be left empty: an empty one gives no rows even for valid orders, and
        // the rows expecting none would then pass for the wrong reason.
        const Dict snap{{QStringLiteral("layer"), QStringLiteral("core")}};
        const auto rows =
            WorkspaceTrackerModel::rows(true, snap, Array{json(order.toUtf8().constData())}, {}, NOW);
        if (detail.isEmpty()) {
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].get_text("id"), QStringLiteral("market:o1"));
        QCOMPARE(rows[0].get_text("detail"), detail);
        // Covers the blank label case, where some replacement text must be shown.
        QVERIFY(!rows[0].get_text("label").isEmpty());
    }

    void tracker_rows_from_snapshot()
    {
        // Covers a repeated id, a job already finished and one with no id. The repeated j1 takes
        // the values of its second entry but keeps the place of its first.
        const Var snap = json(R"({"layer":"core","jobs":[{"id":"j1","output":"Plates","end":1000090},
            {"id":"j2","end":999000},{"id":"j1","output":"Rods","end":1003600},{"output":"no id"}]})");
        const Array orders{json(R"({"id":"o7","side":"sell","left":3,"label":"Ore","at":1000090})")};
        const Dict goal = json(R"({"id":"q4","tab":"active","text":"Reach Vell","count":"1/3"})").dict();
        const auto rows = WorkspaceTrackerModel::rows(true, snap.dict(), orders, goal, NOW);
        // Orders, then jobs (the later j1 replaces the earlier in its place), then the quest.
        QCOMPARE(ids(rows), (QStringList{"market:o7", "job:j1", "job:j2", "quest:q4"}));
        QCOMPARE(rows[1].get_text("label"), QStringLiteral("Rods"));
        QCOMPARE(rows[2].get_text("label"), QStringLiteral("Industry job"));
        QVERIFY(!rows[2].contains("at"));  // past end: no countdown
        QCOMPARE(rows[3].get_text("label"), QStringLiteral("Next goal"));
        const QChar nb(0x00A0);
        // 90 seconds are left, which is shown as 1 minute and not rounded up to 2. The
        // non-breaking space keeps the number and its unit on one line.
        QCOMPARE(WorkspaceTrackerModel::facts(rows[0], NOW),
                 QStringLiteral("Sell · 3 left · About 1") + nb + QStringLiteral("min"));
        // The job has no detail text, so only the time appears, with no separator in front:
        // 1003600 - 1000000 is 3600 seconds, one hour.
        QCOMPARE(WorkspaceTrackerModel::facts(rows[1], NOW), QStringLiteral("1") + nb + QStringLiteral("h"));
        QCOMPARE(WorkspaceTrackerModel::facts(rows[3], NOW), QStringLiteral("Reach Vell · 1/3"));

        // The default "haven" pick, an unknown tab and an inactive session give nothing.
        QVERIFY(WorkspaceTrackerModel::rows(true, snap.dict(), {}, json(R"({"id":"haven","tab":"haven","text":"x"})").dict(), NOW)
                    .size() == 2);
        QVERIFY(WorkspaceTrackerModel::rows(true, snap.dict(), {}, json(R"({"id":"q","tab":"misc","text":"x"})").dict(), NOW)
                    .size() == 2);
        QVERIFY(WorkspaceTrackerModel::rows(false, snap.dict(), orders, goal, NOW).isEmpty());
        QVERIFY(WorkspaceTrackerModel::rows(true, {}, orders, goal, NOW).isEmpty());
        QVERIFY(WorkspaceTrackerModel::known_id("job:j1"));
        // A known prefix is not enough; something must follow the colon.
        QVERIFY(!WorkspaceTrackerModel::known_id("job:"));
        QVERIFY(!WorkspaceTrackerModel::known_id("fleet:x"));
    }

    // Rows are ordered by time. Each case lists the ids expected from one snapshot, while
    // timeline_events adds the same market order at 500 seconds and the cell [1,2] to them all.
    void timeline_events_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<QStringList>("expected");
        // Only s1 can give rows: s2 is in another layer and s3 is not in space, though both have a
        // cycle time ahead. Burn has a time both in "powers" and in "burn_at", yet a single burn
        // row is expected.
        const char* ship = R"("ships":[{"id":"s1","name":"Kite","in_space":true,"layer":"core","lock_target":"n1",
            "lock_at":1000005,"cycle_at":1000002,"brace_at":1000050,"jam_cd_at":1000030,
            "powers":{"recharge":{"on":true,"at":1000004,"cd_at":1000040},"burn":{"at":1000008}},"burn_at":1000009},
            {"id":"s2","in_space":true,"layer":"rim","cycle_at":1000001},{"id":"s3","layer":"core","cycle_at":1000001}])";
        // job:a ends 2 seconds from now, the same moment as the ship's cycle. The first case
        // expects the job ahead of the ship row, which fixes the order of a tie.
        const QString rest = QStringLiteral(R"("quick_jump":{"spool":{"to":"vell","done":1000020}},
            "events":{"storm":{"layer_id":"core","layer":"Core","at":1000600}},
            "jobs":[{"id":"a","output":"Plates","end":1000002}],"board":{"week_ends":1200000})");
        // The offsets in seconds run 2 and 2 for the tie, 4 for the recharge cycle, 5 for the
        // lock, then burn, 20 for the jump, 30, 40 and 50 for the cooldowns, 500 for the market
        // order, 600 for the storm and the weekly board last.
        QTest::newRow("in space")
            << QStringLiteral("{\"layer\":\"core\",%1,%2}").arg(ship, rest) << false
            << QStringList{"job:a", "ship:s1:primary", "ship:s1:recharge:cycle", "ship:s1:lock", "ship:s1:burn:effect",
                           "quick_jump:vell", "ship:s1:jam:cooldown", "ship:s1:recharge:cooldown",
                           "ship:s1:reinforce:cooldown", "market:m1", "storm:core", "board:weekly"};
        // The same data with combat on: jobs, the jump, the market order, the storm and the board
        // go, and the ship rows keep their order.
        QTest::newRow("combat keeps ship events")
            << QStringLiteral("{\"layer\":\"core\",%1,%2}").arg(ship, rest) << true
            << QStringList{"ship:s1:primary", "ship:s1:recharge:cycle", "ship:s1:lock", "ship:s1:burn:effect",
                           "ship:s1:jam:cooldown", "ship:s1:recharge:cooldown", "ship:s1:reinforce:cooldown"};
        // The wormhole lies in the cell passed to rows(), so being docked is what removes it. The
        // same wormhole is listed in the next case, where the player is not docked.
        QTest::newRow("docked drops ships and wormholes")
            << QStringLiteral("{\"layer\":\"core\",\"docked\":true,%1,%2,"
                              "\"wormholes\":[{\"cell\":[1,2],\"titan\":\"T\",\"pocket\":\"p9\",\"pocket_at\":1000070}]}")
                   .arg(ship, rest)
            << false
            << QStringList{"job:a", "quick_jump:vell", "market:m1", "storm:core", "board:weekly"};
        // Both wormholes have times ahead; only the cell differs. The one at [3,3] is left out
        // because the test passes [1,2].
        QTest::newRow("titan wormhole in the cell")
            << QStringLiteral("{\"layer\":\"core\",\"wormholes\":[{\"cell\":[1,2],\"titan\":\"T\",\"pocket\":\"p9\","
                              "\"pocket_at\":1000070},{\"cell\":[3,3],\"titan\":\"T\",\"pocket\":\"p8\",\"pocket_at\":1000071}]}")
            << false << QStringList{"titan:p9", "market:m1"};
        // The closing time of the pocket the player is in stays listed during combat, unlike the
        // market order.
        QTest::newRow("inside a titan pocket, in combat")
            << QStringLiteral("{\"layer\":\"p9\",\"titan\":{\"pocket\":\"p9\",\"closes_at\":1000300}}") << true
            << QStringList{"titan:p9"};
        // The limit is strict: an end equal to now is out and a quarter of a second later is in.
        // The third job has its time as text and is ignored, though the number in it lies ahead.
        QTest::newRow("a time equal to now is not listed")
            << QStringLiteral("{\"layer\":\"core\",\"jobs\":[{\"id\":\"a\",\"end\":1000000},{\"id\":\"b\",\"end\":1000000.25},"
                              "{\"id\":\"c\",\"end\":\"1000100\"}]}")
            << false << QStringList{"job:b", "market:m1"};
    }
    void timeline_events()
    {
        QFETCH(QString, snap);
        QFETCH(bool, combat);
        QFETCH(QStringList, expected);
        const Var s = json(snap.toUtf8().constData());
        // Stops on a badly assembled snapshot here, where the cause is clear, and not at the id
        // comparison.
        QVERIFY(s.is_dict());
        const Array orders{json(R"({"id":"m1","label":"Ore","at":1000500})")};
        const auto rows = WorkspaceTimelineModel::rows(s.dict(), combat, json("[1,2]"), orders, NOW);
        QCOMPARE(ids(rows), expected);
    }

    void timeline_fields()
    {
        // The ship is already locked, so lock_at gives no row even though it is ahead. The storm
        // has no layer name, and the jump has a destination but no name, to bring out the fallback
        // texts.
        const Var s = json(R"({"layer":"core","ships":[{"id":"s1","custom_name":" Dart ","name":"Kite","in_space":true,
            "layer":"core","locked":true,"lock_target":"n","lock_at":1000005,"drain_on":false,"drain_cd_at":1000010}],
            "quick_jump":{"spool":{"to":"vell","done":1000020}},"events":{"storm":{"layer_id":"core","at":1000600}}})");
        const auto rows = WorkspaceTimelineModel::rows(s.dict(), false, Var(), {}, NOW);
        QCOMPARE(ids(rows), (QStringList{"ship:s1:drain:cooldown", "quick_jump:vell", "storm:core"}));
        QCOMPARE(rows[0].get_text("label"), QStringLiteral("Drain cooldown ends"));
        // The custom name wins over "Kite" and is trimmed.
        QCOMPARE(rows[0].get_text("detail"), QStringLiteral("Dart"));
        QCOMPARE(rows[0].get_text("phone_label"), QStringLiteral("Drain"));
        QCOMPARE(rows[1].get_text("detail"), QStringLiteral("vell"));  // no name: the destination
        QCOMPARE(rows[2].get_text("label"), QStringLiteral("Storm"));
        QCOMPARE(rows[2].get_bool("combat"), false);
        QCOMPARE(WorkspaceTimelineModel::left(rows[1], NOW), 20.0);
        // A passed time gives 0, not a negative number, and so does a row with no time at all.
        // Callers cannot tell the two apart by this value.
        QCOMPARE(WorkspaceTimelineModel::left(rows[1], NOW + 50), 0.0);
        QCOMPARE(WorkspaceTimelineModel::left(Dict{}, NOW), 0.0);
    }

    // A gap of -1 marks rows where no metrics may come back. The accepted scales run from 0.9 to
    // 1.1; values just outside are refused, not clamped.
    void phone_metrics_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("face");
        QTest::addColumn<double>("gap");
        // Sizes round up: 76 x 0.9 = 68.4 gives 69 and 76 x 1.1 = 83.6 gives 84. The height stays
        // at 44 when 44 x 0.9 = 39.6 would be less, but grows to 49 from 48.4. The gap goes from
        // 3.6 to 4 and from 4.4 to 5.
        for (const char* p : {"standard", "left_handed"}) {
            QTest::addRow("%s 0.9", p) << p << 0.9 << QSizeF(69, 44) << 4.0;
            QTest::addRow("%s 1.0", p) << p << 1.0 << QSizeF(76, 44) << 4.0;
            QTest::addRow("%s 1.1", p) << p << 1.1 << QSizeF(84, 49) << 5.0;
        }
        // Compact narrows the face and halves the gap, and keeps the height floor of 44. Half of 4
        // is 2; at 1.1 that makes 2.2, rounded up to 3.
        QTest::newRow("compact 0.9") << "compact" << 0.9 << QSizeF(60, 44) << 2.0;
        QTest::newRow("compact 1.0") << "compact" << 1.0 << QSizeF(67, 44) << 2.0;
        QTest::newRow("compact 1.1") << "compact" << 1.1 << QSizeF(74, 49) << 3.0;
        QTest::newRow("scale 0.89") << "standard" << 0.89 << QSizeF() << -1.0;
        QTest::newRow("scale 1.11") << "standard" << 1.11 << QSizeF() << -1.0;
        QTest::newRow("unknown preset") << "wide" << 1.0 << QSizeF() << -1.0;
    }
    void phone_metrics()
    {
        QFETCH(QString, preset);
        QFETCH(double, scale);
        QFETCH(QSizeF, face);
        QFETCH(double, gap);
        const auto m = WorkspacePhonePresetGeometry::strip_metrics(preset, scale, QSizeF(76, 44), 4, QSizeF(30, 20));
        QCOMPARE(m.has_value(), gap >= 0);
        // A refused request has no metrics to read, and the check above has already confirmed that
        // this was expected.
        if (!m)
            return;
        QCOMPARE(m->face, face);
        QCOMPARE(m->gap, gap);
    }

    void phone_strip_places()
    {
        using G = WorkspacePhonePresetGeometry;
        QVERIFY(!G::strip_metrics("standard", 1.0, QSizeF(76, 44), -1, QSizeF()));
        // A button that needs more than the preferred face keeps its own size.
        QCOMPARE(G::strip_metrics("compact", 0.9, QSizeF(76, 44), 4, QSizeF(90, 50))->face, QSizeF(90, 50));

        // The band is inset by 8 on every side: x starts at 100 + 8, the width is 600 - 16, and
        // the height runs from 60 + 8 = 68 to 340 - 8 = 332, which is 264.
        const QRectF band = G::strip_band(QRectF(0, 0, 800, 400), QRectF(100, 0, 600, 400), 60, 340, 8);
        QCOMPARE(band, QRectF(108, 68, 584, 264));
        // Between 200 and 210 the two insets of 8 cross, so no band is left.
        QVERIFY(G::strip_band(QRectF(0, 0, 800, 400), QRectF(100, 0, 600, 400), 200, 210, 8).isNull());

        const QSizeF size(120, 100);
        // The strip is centred on the given rectangle's middle: 150 + 30 = 180, less half of 100,
        // is 130. The left-handed preset mirrors it within the band, whose right edge is 692, so x
        // is 692 - 120 = 572.
        QCOMPARE(G::strip_rect("standard", QRectF(108, 150, 80, 60), size, band, {}), QRectF(108, 130, 120, 100));
        QCOMPARE(G::strip_rect("left_handed", QRectF(108, 150, 80, 60), size, band, {}), QRectF(572, 130, 120, 100));
        // Mirroring keeps the distance from the edge: 120 is 12 inside the band's left side, so
        // the strip ends 12 inside its right side.
        QCOMPARE(G::strip_rect("left_handed", QRectF(120, 150, 80, 60), size, band, {}).right(), band.right() - 12);
        // A strip 40 wide is narrower than the 80 wide rectangle it belongs to, and one 600 wide
        // does not fit the 584 wide band. Both are refused, not resized.
        QVERIFY(G::strip_rect("standard", QRectF(108, 150, 80, 60), QSizeF(40, 100), band, {}).isNull());
        QVERIFY(G::strip_rect("standard", QRectF(108, 150, 80, 60), QSizeF(600, 100), band, {}).isNull());
        // The strip would cover x 108 to 228 and y 130 to 230, which the keep-out cuts into. No
        // other place is tried.
        QVERIFY(G::strip_rect("standard", QRectF(108, 150, 80, 60), size, band, {QRectF(200, 200, 40, 40)}).isNull());
        // A keep-out that only touches the strip's edge does not count.
        QVERIFY(!G::strip_rect("standard", QRectF(108, 150, 80, 60), size, band, {QRectF(228, 130, 20, 20)}).isNull());

        const QRectF base(0, 0, 400, 300);
        // The obstacle splits the base into a left and a right part, and the wider one is kept.
        // Here that is the left, 300 - 8 = 292 wide; in the next line it is the right, starting at
        // 20 + 60 + 8 = 88.
        QCOMPARE(G::waypoint_room(base, QRectF(300, 100, 60, 60), 8), QRectF(0, 0, 292, 300));
        QCOMPARE(G::waypoint_room(base, QRectF(20, 100, 60, 60), 8), QRectF(88, 0, 312, 300));
        // An obstacle outside the base or an empty one changes nothing, while a negative gap gives
        // a null rectangle.
        QCOMPARE(G::waypoint_room(base, QRectF(500, 100, 60, 60), 8), base);
        QCOMPARE(G::waypoint_room(base, QRectF(), 8), base);
        QVERIFY(G::waypoint_room(base, QRectF(20, 100, 60, 60), -1).isNull());
    }

    void edit_preview_data()
    {
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<QRectF>>("keepouts");
        QTest::addColumn<QRectF>("rect");  // null = nothing fits
        QTest::addColumn<bool>("snapped");
        // Room (100, 100, 800 x 600); the part is 200 x 100 at scale 1.
        QTest::newRow("near the right edge lands flush") << QPointF(695, 300) << 1.0 << QList<QRectF>{} << QRectF(700, 300, 200, 100) << true;
        // The grid has steps of 8 counted from the room's corner: 113 is 13 in and goes to 16, 313
        // is 213 in and goes to 216.
        QTest::newRow("grid from the room's edge") << QPointF(113, 313) << 1.0 << QList<QRectF>{} << QRectF(116, 316, 200, 100) << true;
        QTest::newRow("on the grid already") << QPointF(164, 300) << 1.0 << QList<QRectF>{} << QRectF(164, 300, 200, 100) << false;
        QTest::newRow("outside the room is clamped") << QPointF(-50, 900) << 1.0 << QList<QRectF>{} << QRectF(100, 600, 200, 100) << false;
        // With both axes snapped the part would end at y 416, inside the keep-out that begins at
        // 413. Snapping x alone leaves the bottom at 413, which only touches it.
        QTest::newRow("snap into a keep-out falls back to one axis")
            << QPointF(113, 313) << 1.0 << QList<QRectF>{QRectF(200, 413, 50, 10)} << QRectF(116, 313, 200, 100) << true;
        // The raw rectangle ends exactly at 313 and 413, where the keep-outs begin, so a snap on
        // either axis would overlap one of them.
        QTest::newRow("fits only raw") << QPointF(113, 313) << 1.0 << QList<QRectF>{QRectF(313, 100, 10, 600), QRectF(100, 413, 800, 10)} << QRectF(113, 313, 200, 100) << false;
        // 0.5 is raised to the smallest scale, 0.85, which makes 200 x 100 into 170 x 85.
        QTest::newRow("scale clamped up") << QPointF(164, 300) << 0.5 << QList<QRectF>{} << QRectF(164, 300, 170, 85) << false;
        QTest::newRow("covered") << QPointF(300, 300) << 1.0 << QList<QRectF>{QRectF(0, 0, 2000, 2000)} << QRectF() << false;
        // A wanted point that is not a number gives an empty result, the same as when nothing
        // fits.
        QTest::newRow("not finite") << QPointF(NAN, 300) << 1.0 << QList<QRectF>{} << QRectF() << false;
    }
    void edit_preview()
    {
        QFETCH(QPointF, wanted);
        QFETCH(double, scale);
        QFETCH(QList<QRectF>, keepouts);
        QFETCH(QRectF, rect);
        QFETCH(bool, snapped);
        const QRectF room(100, 100, 800, 600);
        const QList<QRectF>& keep = keepouts;
        const Dict p = WorkspaceEditGeometry::preview(room, QSizeF(200, 100), wanted, scale, keep);
        if (rect.isNull()) {
            QVERIFY(p.empty());
            return;
        }
        const Dict r = p.get_dict("rect");
        QCOMPARE(QRectF(r.get_float("x"), r.get_float("y"), r.get_float("w"), r.get_float("h")), rect);
        QCOMPARE(p.get_bool("snapped"), snapped);
        // The stored placement gives back the same rectangle.
        QCOMPARE(WorkspaceEditGeometry::place(room, QSizeF(200, 100), p.value("slot"), keep), rect);
    }

    void edit_place()
    {
        const QRectF room(0, 0, 400, 300);
        const auto slot = [](double x, double y, double s) {
            return Var(Dict{{"x", x}, {"y", y}, {"scale", s}});
        };
        // x and y are shares of the free travel, not of the room: 1 x (400 - 100) = 300 and 0.5 x
        // (300 - 100) = 100.
        QCOMPARE(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot(1, 0.5, 1), {}), QRectF(300, 100, 100, 100));
        // Stored values are not repaired: a position above 1, a scale of 0.8, a scale below the
        // minimum given as the last argument and an overlap with a keep-out each give a null
        // rectangle.
        QVERIFY(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot(1.5, 0, 1), {}).isNull());
        QVERIFY(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot(0, 0, 0.8), {}).isNull());
        QVERIFY(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot(0, 0, 0.9), {}, 1.0).isNull());
        QVERIFY(WorkspaceEditGeometry::place(room, QSizeF(100, 100), slot(0, 0, 1), {QRectF(50, 50, 10, 10)}).isNull());
        // No free travel on an axis stores 0 there.
        const Dict p = WorkspaceEditGeometry::preview(QRectF(0, 0, 400, 100), QSizeF(100, 100), QPointF(150, 40), 1.0, {});
        // The part is as tall as the room, so the share would be 0 divided by 0. The default of -1
        // tells a stored 0 from a missing key.
        QCOMPARE(p.get_dict("slot").get_float("y", -1), 0.0);
        // A part flush with the right edge that shrinks by a few pixels stays flush.
        const Dict shrunk = WorkspaceEditGeometry::preview(room, QSizeF(100, 100), QPointF(300, 100), 0.95, {});
        QCOMPARE(shrunk.get_dict("rect").get_float("x") + shrunk.get_dict("rect").get_float("w"), 400.0);
        QCOMPARE(WorkspaceEditGeometry::allowed_scale(2.0, 0.5), 1.15);
        // No scale can be at least 1.2 when the largest is 1.15, and 0 says so.
        QCOMPARE(WorkspaceEditGeometry::allowed_scale(1.0, 1.2), 0.0);
    }

    // The room is 260 wide, so a child from 250 to 300 sticks out by 40. The hidden child has the
    // same horizontal span but is skipped because nobody sees it.
    void edit_outside_view()
    {
        QWidget part;
        part.setGeometry(0, 0, 300, 200);
        auto* inside = new QWidget(&part);
        inside->setGeometry(10, 10, 50, 50);
        auto* out = new QWidget(&part);
        out->setGeometry(250, 10, 50, 50);
        auto* hidden = new QWidget(&part);
        hidden->setGeometry(250, 100, 50, 50);
        hidden->hide();
        part.show();
        // The room is given in global coordinates. The corner is mapped after show(), since
        // showing a window may move it.
        const QPoint o = part.mapToGlobal(QPoint(0, 0));
        const auto list = WorkspaceEditGeometry::outside_view(&part, QRectF(o, QSizeF(260, 200)));
        QCOMPARE(list, QList<QWidget*>{out});
    }

    // An ancestor above the part clips too: what it hides is not outside the room.
    void edit_outside_view_cut_by_the_parts_ancestors()
    {
        QWidget window;
        window.setGeometry(0, 0, 400, 300);
        auto* holder = new QWidget(&window);
        holder->setGeometry(0, 0, 120, 120);
        auto* part = new QWidget(holder);
        part->setGeometry(50, 50, 200, 200);
        auto* cut = new QWidget(part);
        // In window coordinates this child covers 150 to 200, beyond the holder's edge at 120.
        cut->setGeometry(100, 100, 50, 50);  // wholly outside the holder: never seen
        auto* seen = new QWidget(part);
        // This one covers 90 to 140 and is clipped at 120, so the strip from 100 to 120 is visible
        // beyond the room's edge at 100.
        seen->setGeometry(40, 40, 50, 50);  // the holder shows its corner, outside the room
        window.show();
        const QPoint o = window.mapToGlobal(QPoint(0, 0));
        const auto list = WorkspaceEditGeometry::outside_view(part, QRectF(o, QSizeF(100, 100)));
        QCOMPARE(list, QList<QWidget*>{seen});
    }
};

// With Qt Widgets linked this creates a QApplication, which must exist before the tests above
// construct a QWidget.
QTEST_MAIN(WorkspaceModelsTest)
#include "workspace_models_test.moc"
