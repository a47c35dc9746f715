// Dreadnought words, marker forms and drawing; Shard emblem stages and drawing.

#include "engine/json.h"
#include "art/dread_view.h"
#include "map/hex_grid.h"
#include "kit/palette.h"
#include "art/shard_art.h"
#include "kit/kit.h"
#include "tests/support/recording_device.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

// Checks the words, sizes and stages as plain values, and the drawing through a recording device
// that counts fills, lines and ellipses instead of comparing pixels. Tests that depend on time set
// Kit::test_now to 1000, so a field such as siege_at reads as an offset from that moment. Only the
// last test paints real images.
class TestDreadShard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // test_now is shared state, so a test that fixes the time must not leave it to the next one.
    void cleanup() { Kit::test_now = 0.0; }

    // The text shows the two largest units and drops the rest: 86399 s is 23 h 59 m 59 s and reads
    // "23h 59m", while 90000 s is one day and one hour.
    void clock_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // The cast is needed because Qt Test wants the streamed value to have exactly the column's
        // type.
        QTest::newRow("0") << qint64(0) << "0m 00s";
        QTest::newRow("59") << qint64(59) << "0m 59s";
        QTest::newRow("3600") << qint64(3600) << "1h 00m";
        QTest::newRow("86399") << qint64(86399) << "23h 59m";
        QTest::newRow("90000") << qint64(90000) << "1d 01h";
        // A time already past counts as zero instead of showing a minus sign.
        QTest::newRow("-5") << qint64(-5) << "0m 00s";
    }
    void clock()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(DreadView::clock(seconds), text);
    }

    void words()
    {
        QCOMPARE(DreadView::faction_word("sentries"), QString("Sentry"));
        // A faction without its own word has its underscores turned to spaces and each word
        // capitalised.
        QCOMPARE(DreadView::faction_word("void_walkers"), QString("Void Walkers"));
        // The prefix picks the pattern and the rest names the faction, in the singular. A material
        // with neither prefix, such as rare_earths, is only title-cased.
        QCOMPARE(DreadView::material_label("beacon_breakers"), QString("Breaker Titan Beacon"));
        QCOMPARE(DreadView::material_label("remnant_humans"), QString("Human Remnant"));
        QCOMPARE(DreadView::material_label("remnant_raiders"), QString("Raider Remnant"));
        QCOMPARE(DreadView::material_label("rare_earths"), QString("Rare Earths"));
        QCOMPARE(DreadView::FACTIONS, (QStringList{"raiders", "sentries", "breakers"}));
    }

    void forms()
    {
        Kit::test_now = 1000.0;
        const Dict plain{{"cell", Array{3, 4}}, {"faction", "raiders"}};
        QCOMPARE(DreadView::marker_label(plain), QString("DREAD"));
        QCOMPARE(DreadView::marker_forms(plain).first(), QStringList{"DREAD"});
        QCOMPARE(DreadView::marker_forms(plain).last(), QStringList{"DREAD"});
        // The siege is 12.2 s away and reads 13 s, since part seconds round up.
        const Dict tide{{"cell", Array{3, 4}}, {"charter", "Tide"}, {"siege_at", 1012.2}};
        const QList<QStringList> f = DreadView::marker_forms(tide);
        // The forms run from widest to narrowest: all on one line, then the siege on a second
        // line, then the charter name dropped.
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0], QStringList{"DREAD Tide  SIEGE 13 s"});
        QCOMPARE(f[1], (QStringList{"DREAD Tide", "SIEGE 13 s"}));
        QCOMPARE(f[2], (QStringList{"DREAD", "SIEGE 13 s"}));
        // A siege that ended reads as no siege.
        QCOMPARE(DreadView::marker_label(Dict{{"charter", "Tide"}, {"siege_at", 900}}), QString("DREAD Tide"));
    }

    void markers()
    {
        auto snap = [](const char* text) { return engine::json::parse_object(text).value(); };
        // Only the first entry counts. A cell with one number, a bare 7 and a cell holding text
        // are skipped without losing the good entry.
        QCOMPARE(DreadView::markers(snap(R"({"dreads":[{"cell":[1,2]},{"cell":[1]},7,{"cell":"x"}]})")).size(), 1);
        // A dictionary in place of the list gives no markers, even though it looks like a valid
        // entry itself.
        QVERIFY(DreadView::markers(snap(R"({"dreads":{"cell":[1,2]}})")).isEmpty());
        QVERIFY(DreadView::markers(snap("{}")).isEmpty());
    }

    void pockets()
    {
        Kit::test_now = 1000.0;
        // 61 s left rounds up to 2 minutes, and a single pilot takes the singular.
        QCOMPARE(DreadView::pocket_line(Dict{{"leads", "Raider Titan"}, {"inside", 1}, {"pocket_at", 1061}}),
                 QString("Raider Titan, 1 pilot inside, closes in 2 min"));
        // Without "leads" the line falls back to "Titan pocket", and a closing time in the past
        // stops at 0.
        QCOMPARE(DreadView::pocket_line(Dict{{"inside", 3}, {"pocket_at", 900}}),
                 QString("Titan pocket, 3 pilots inside, closes in 0 min"));
        QVERIFY(DreadView::is_pocket(Dict{{"titan", "raiders"}}));
        QVERIFY(DreadView::is_pocket(Dict{{"pocket", true}}));
        // A leader's name does not make a pocket; one of the two keys above does.
        QVERIFY(!DreadView::is_pocket(Dict{{"leads", "x"}}));
    }

    void label_sizes()
    {
        // The values fit 11 divided by the scale, with the scale held between 0.1 and 1: 11 / 0.5
        // = 22, 11 / 1 = 11 at scale 2, and 11 / 0.1 = 110 at scale 0.
        QCOMPARE(DreadView::label_px(0.5, false), 22);
        QCOMPARE(DreadView::label_px(2.0, false), 11);
        QCOMPARE(DreadView::label_px(3.0, true), 13);
        QCOMPARE(DreadView::label_px(0.0, false), 110);  // the scale counts as 0.1 at least
    }

    void paint()
    {
        Kit::test_now = 1000.0;
        HexGrid grid;
        const DreadHex hex = DreadHex::of(grid);
        QFont font;
        auto draw = [&](const char* snap_text) {
            RecordingDevice device;
            {
                // The inner block ends the painter before the counts are read and before the
                // device goes away.
                QPainter p(&device);
                DreadView::paint(p, hex, font, engine::json::parse_object(snap_text).value(), 0.5);
            }
            // Fills and lines are added up, so a shape may move from one list to the other without
            // failing the test.
            return device.engine.fills.size() + device.engine.lines.size();
        };
        QCOMPARE(draw(R"({"dreads":[{"cell":[3]}]})"), 0);
        QCOMPARE(draw(R"({"dreads":"many"})"), 0);
        QCOMPARE(draw(R"({"dreads":[{"cell":[40,2],"faction":"raiders"}]})"), 0);  // off the grid
        // On the grid: inner fill, two rings and the plate; a siege adds its circle.
        const qsizetype plain = draw(R"({"dreads":[{"cell":[3,4],"faction":"raiders"}]})");
        // A lower bound only; the exact count then serves as the base for the siege case.
        QVERIFY(plain >= 3);
        QCOMPARE(draw(R"({"dreads":[{"cell":[3,4],"faction":"raiders","siege_at":1010}]})"), plain + 1);
        // The ring corners: 0.97 of a cell's radius around the centre, the first 30 degrees below +x.
        const QList<QPointF> ring = hex.corners_inset(QPoint(3, 4), 0.97);
        QCOMPARE(ring.size(), 6);
        const QPointF d = ring[0] - grid.center(QPoint(3, 4));
        // The expected radius of a full cell is 46, so the ring lies at 46 * 0.97 = 44.62.
        QVERIFY(std::abs(std::hypot(d.x(), d.y()) - 46.0 * 0.97) < 1e-9);
        QVERIFY(d.y() > 0 && d.x() > 0);
    }

    // The rows sit on both sides of the steps. Arcs are a third of the level rounded down, at most
    // 9; sparks equal the level, at most 40. Forks start at 18 and the corona at 50. Reach is 0.95
    // + 0.27 * level / 100.
    void stages_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("orbits");
        QTest::addColumn<int>("arcs");
        QTest::addColumn<bool>("forks");
        QTest::addColumn<int>("sparks");
        QTest::addColumn<bool>("corona");
        QTest::addColumn<double>("reach");
        QTest::newRow("0") << 0 << 1 << 0 << false << 0 << false << 0.95;
        // A negative level gives the same stages as level 0.
        QTest::newRow("-3") << -3 << 1 << 0 << false << 0 << false << 0.95;
        QTest::newRow("4") << 4 << 1 << 1 << false << 4 << false << 0.95 + 0.27 * 0.04;
        QTest::newRow("5") << 5 << 2 << 1 << false << 5 << false << 0.95 + 0.27 * 0.05;
        QTest::newRow("12") << 12 << 3 << 4 << false << 12 << false << 0.95 + 0.27 * 0.12;
        QTest::newRow("17") << 17 << 3 << 5 << false << 17 << false << 0.95 + 0.27 * 0.17;
        QTest::newRow("18") << 18 << 3 << 6 << true << 18 << false << 0.95 + 0.27 * 0.18;
        QTest::newRow("25") << 25 << 4 << 8 << true << 25 << false << 0.95 + 0.27 * 0.25;
        QTest::newRow("27") << 27 << 4 << 9 << true << 27 << false << 0.95 + 0.27 * 0.27;
        QTest::newRow("40") << 40 << 5 << 9 << true << 40 << false << 0.95 + 0.27 * 0.4;
        QTest::newRow("49") << 49 << 5 << 9 << true << 40 << false << 0.95 + 0.27 * 0.49;
        QTest::newRow("50") << 50 << 5 << 9 << true << 40 << true << 0.95 + 0.27 * 0.5;
        QTest::newRow("90") << 90 << 5 << 9 << true << 40 << true << 0.95 + 0.27 * 0.9;
        // Reach stops growing at level 100, so 150 gives 0.95 + 0.27 = 1.22.
        QTest::newRow("150") << 150 << 5 << 9 << true << 40 << true << 1.22;
    }
    void stages()
    {
        QFETCH(int, level);
        QFETCH(int, orbits);
        QFETCH(int, arcs);
        QFETCH(bool, forks);
        QFETCH(int, sparks);
        QFETCH(bool, corona);
        QFETCH(double, reach);
        const Dict st = ShardArt::stages(level);
        QCOMPARE(st.get_int("orbits"), orbits);
        QCOMPARE(st.get_int("arcs"), arcs);
        QCOMPARE(st.get_bool("forks"), forks);
        QCOMPARE(st.get_int("sparks"), sparks);
        QCOMPARE(st.get_bool("corona"), corona);
        QVERIFY(std::abs(st.get_float("reach") - reach) < 1e-9);
    }

    // The sums are added before they are streamed, giving 34 lines for the small form and 88 for
    // the full one. The level is 50 in both, so only the radius decides which details are left
    // out.
    void pilot_forms_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("dots");
        // Radius 8: corona 24, back halves 2, front halves 2 (no glow), 2 bolts twice; halo 3, glow 4, core 2.
        QTest::newRow("small") << 8.0 << 24 + 2 + 4 + 4 << 9;
        // Radius 14: corona 24, back 5, front 15, filaments 8, bolts 18, forks 18; dots add 40 sparks.
        QTest::newRow("full") << 14.0 << 24 + 5 + 15 + 8 + 18 + 18 << 49;
    }
    void pilot_forms()
    {
        QFETCH(double, radius);
        QFETCH(int, lines);
        QFETCH(int, dots);
        RecordingDevice device;
        {
            QPainter p(&device);
            // Level 50 has 5 orbits, 9 arcs and 40 sparks. The full form therefore has 5 back
            // halves, 9 bolts drawn twice and 40 extra dots.
            ShardArt::draw_pilot(p, QPointF(100, 100), radius, 50);
        }
        // The cast matches the int column, because QCOMPARE needs both sides to have the same
        // type.
        QCOMPARE(int(device.engine.lines.size()), lines);
        QCOMPARE(int(device.engine.ellipses.size()), dots);
    }

    void charter_forms()
    {
        RecordingDevice device;
        {
            QPainter p(&device);
            // Level 27 gives 9 arcs, which accounts for the 9 traces, 9 spurs and 9 tips counted
            // below.
            ShardArt::draw_charter(p, QPointF(100, 100), 28.8, 27);
        }
        // Rings 4 outlines, core lines 3, traces 9 twice, spurs 9; fills: back, two core hexes, 9 tips.
        QCOMPARE(int(device.engine.lines.size()), 4 + 3 + 18 + 9);
        QCOMPARE(int(device.engine.fills.size()), 3 + 9);
        QCOMPARE(int(device.engine.ellipses.size()), 24);  // min(27 sparks, 24 corners)
    }

    void same_picture_twice()
    {
        auto shot = [](bool charter) {
            QImage img(120, 120, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, so without the fill two equal drawings could
            // still compare as different.
            img.fill(Qt::black);
            QPainter p(&img);
            if (charter)
                ShardArt::draw_charter(p, QPointF(60, 60), 40, 63, 0.5);
            else
                ShardArt::draw_pilot(p, QPointF(60, 60), 40, 63, 0.5);
            return img;
        };
        // Two separate draws with the same inputs must match pixel for pixel, so the emblem cannot
        // take fresh random numbers at each paint.
        QCOMPARE(shot(false), shot(false));
        QCOMPARE(shot(true), shot(true));
        // Also rules out that both comparisons above passed on empty pictures.
        QVERIFY(shot(false) != shot(true));
    }
};

QTEST_MAIN(TestDreadShard)
#include "test_dread_shard.moc"
