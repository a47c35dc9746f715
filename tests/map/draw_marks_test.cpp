// The shared mark pieces: count text and badges, dashed lines, wormhole colours, labels and
// danger marks, belt entrances, the track bracket's lock share, order badges and hull shares.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/draw_marks.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Dict;

namespace {

// Calls the DrawMarks functions directly with small snapshots parsed from JSON text. Functions
// that return text, colours, boxes or numbers are compared by value; those that draw are run on a
// small black image in memory, whose pixels are then searched or sampled. Many tests are tables:
// Qt Test calls the slot ending in _data first and then runs its partner once for each row, which
// QFETCH reads by column name. The parse result is used unchecked, so the JSON in a test must be a
// valid object.
Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }

// Starts from a fresh black image on each call, so a pixel that is not dark was put there by fn
// and two results can be compared as a whole.
QImage paint(const std::function<void(QPainter&)>& fn) {
    QImage img(200, 120, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    fn(p);
    // The returned image is made before p is destroyed, so the painter has to let go of it here.
    p.end();
    return img;
}

// Whether some pixel is close to the colour (antialiased edges are skipped).
bool shows(const QImage& img, const QColor& c, int tolerance = 24) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // The three channel differences are added up: a tolerance of 24 allows 8 on each
            // channel or 24 on a single one. Alpha is ignored.
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <= tolerance)
                return true;
        }
    return false;
}

}  // namespace

class DrawMarksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pill");
        // A value must have the exact type of its column, hence the qint64 casts; a plain 7 would
        // be an int.
        QTest::newRow("one digit is a circle") << qint64(7) << "" << "7" << false;
        QTest::newRow("9") << qint64(9) << "" << "9" << false;
        QTest::newRow("99") << qint64(99) << "" << "99" << true;
        QTest::newRow("100 reads 99+") << qint64(100) << "" << "99+" << true;
        QTest::newRow("crowd of own ships") << qint64(5) << "×" << "×5" << true;
        // The cap applies to the number alone and the prefix is put in front of it: 4000 becomes
        // "99+", then "×99+".
        QTest::newRow("large crowd") << qint64(4000) << "×" << "×99+" << true;
    }
    void counts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        QFETCH(bool, pill);
        QCOMPARE(DrawMarks::count_text(count, prefix), text);
        const QRectF box = DrawMarks::badge_box(QPointF(50, 50), text);
        QCOMPARE(box.height(), 14.0);
        QCOMPARE(box.center(), QPointF(50, 50));
        // The height is fixed at 14 px. One character keeps the width at 14 too, which makes a
        // circle; longer text widens the box into a pill around the same centre.
        QCOMPARE(box.width() > 14.0, pill);
    }

    void dashes()
    {
        const QPolygonF line{QPointF(0, 0), QPointF(30, 0)};
        const auto still = DrawMarks::dash_pieces(line, 0.0);
        // Dashes are 7 px long and start 12 px apart: 0 to 7, 12 to 19, and 24 to 31, the last cut
        // at the line's end at 30.
        QCOMPARE(still.size(), 3);
        QCOMPARE(still[0], QLineF(0, 0, 7, 0));
        QCOMPARE(still[2], QLineF(24, 0, 30, 0));
        // Half a second marches 12 px: a whole period, the same dashes.
        QCOMPARE(DrawMarks::dash_pieces(line, 0.5), still);
        // A quarter second shifts them by 6 px; the first dash is clipped to the segment.
        const auto moved = DrawMarks::dash_pieces(line, 0.25);
        // The dash across the start now covers -6 to 1, of which 0 to 1 lies on the line.
        QCOMPARE(moved[0], QLineF(0, 0, 1, 0));
        // Each segment starts its own pattern; tiny segments are skipped.
        const QPolygonF bent{QPointF(0, 0), QPointF(10, 0), QPointF(10, 0.005), QPointF(10, 10)};
        const auto pieces = DrawMarks::dash_pieces(bent, 0.0);
        // The first segment is 10 px long and has room for one dash, as the next would start at
        // 12. The 0.005 px segment gives none, and the last one starts again with a full dash at
        // its own beginning.
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces[1], QLineF(10, 0.005, 10, 7.005));
    }

    void holes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("fresh") << R"({"code":"K-12"})" << "K-12" << QColor(Pal::PEARL);
        QTest::newRow("aging") << R"({"code":"K-12","age":"aging"})" << "K-12" << QColor(Pal::INK_300);
        QTest::newRow("end of life") << R"({"code":"K-12","age":"end of life"})" << "! K-12" << Pal::alpha(Pal::FLARE, 0.75);
        // An enclave or titan owner decides the colour over the age. The age still shows in the
        // label, where "TITAN " comes before the "! " of a hole near its end.
        QTest::newRow("aging enclave takes the enclave colour")
            << R"({"code":"E","age":"aging","enclave":"sentries"})" << "E" << Pal::faction("sentries");
        QTest::newRow("titan at the end of its life")
            << R"({"code":"T9","age":"end of life","titan":"raiders"})" << "TITAN ! T9" << Pal::faction("raiders");
        QTest::newRow("no code shows only prefixes") << R"({"age":"end of life"})" << "! " << Pal::alpha(Pal::FLARE, 0.75);
        // The code is passed on as it is, neither escaped nor stripped.
        QTest::newRow("markup in a code stays text") << R"({"code":"<b>X</b>"})" << "<b>X</b>" << QColor(Pal::PEARL);
    }
    void holes()
    {
        QFETCH(QString, json);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        const Dict hole = dict(json);
        QCOMPARE(DrawMarks::hole_label(hole), label);
        // rgba() compares the 8-bit channels including alpha, which tells the 0.75 flare from the
        // full one.
        QCOMPARE(DrawMarks::hole_colour(hole).rgba(), colour.rgba());
    }

    void danger_marks_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0") << 0 << QColor(Pal::MOSS);
        QTest::newRow("1") << 1 << QColor(Pal::MOSS);
        QTest::newRow("3") << 3 << QColor(Pal::PEARL);
        QTest::newRow("4") << 4 << QColor(Pal::WARN);
    }
    void danger_marks()
    {
        QFETCH(int, level);
        QFETCH(QColor, colour);
        QCOMPARE(DrawMarks::danger_colour(level), colour);
        // The danger text is drawn under the hole in that colour.
        const Dict hole = dict(QStringLiteral(R"({"code":"A","danger_short":"HHHH","danger_level":%1})").arg(level));
        const QImage img = paint([&](QPainter& p) { DrawMarks::wormhole(p, QPointF(100, 40), hole, 0.0); });
        // Cuts out x 60 to 139 and y 70 to 81, a strip that starts 30 px below the hole's centre,
        // so the colour has to come from the text there and not from the hole.
        const QImage below = img.copy(60, 70, 80, 12);
        // The tolerance is wider than the default because thin antialiased letters may have few
        // pixels in the full colour.
        QVERIFY(shows(below, colour, 60));
    }

    // Inside a belt the entrance reads "Belt exit" and shows no danger text.
    void belt()
    {
        // Level 4 is drawn in the WARN colour, so finding or missing that colour under the mark
        // tells whether the danger text is there.
        const Dict hole = dict(R"({"belt":"belt-1","danger_short":"HHHH","danger_level":4})");
        const QImage outside = paint([&](QPainter& p) { DrawMarks::belt_entrance(p, QPointF(100, 40), hole, false, 0.0); });
        const QImage inside = paint([&](QPainter& p) { DrawMarks::belt_entrance(p, QPointF(100, 40), hole, true, 0.0); });
        QVERIFY(shows(outside.copy(60, 70, 80, 12), Pal::WARN, 60));
        QVERIFY(!shows(inside.copy(60, 70, 80, 12), Pal::WARN, 60));
        // The two pictures must differ as a whole.
        QVERIFY(inside != outside);
    }

    void lock_shares_data()
    {
        QTest::addColumn<QString>("ships");
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("share");
        QTest::newRow("no ship locks it") << R"([{"lock_target":"9"}])" << "7" << 0.0;
        // The test's clock reads 1000. The lock ends at 1005, so 5 of 10 seconds are left and the
        // share is 1 - 5/10 = 0.5.
        QTest::newRow("half way") << R"([{"lock_target":"7","lock_at":1005,"lock_total":10}])" << "7" << 0.5;
        // The first ship has 8 of 10 seconds left, a share of 0.2; the second has 2 left, a share
        // of 0.8. The higher one counts, whatever the order of the ships.
        QTest::newRow("largest share wins") << R"([{"lock_target":"7","lock_at":1008,"lock_total":10},{"lock_target":"7","lock_at":1002,"lock_total":10}])"
                                            << "7" << 0.8;
        QTest::newRow("locked is full") << R"([{"lock_target":"7","locked":true}])" << "7" << 1.0;
        QTest::newRow("no time left is skipped") << R"([{"lock_target":"7","lock_at":900,"lock_total":10}])" << "7" << 0.0;
        // Without a total the 4 seconds left stand in for it, so the share is 1 - 4/4 = 0.
        QTest::newRow("no total: the time left") << R"([{"lock_target":"7","lock_at":1004}])" << "7" << 0.0;
        // An empty id matches no ship, even one that is marked as locked and has an empty target
        // itself.
        QTest::newRow("empty id") << R"([{"lock_target":"","locked":true}])" << "" << 0.0;
    }
    void lock_shares()
    {
        QFETCH(QString, ships);
        QFETCH(QString, id);
        QFETCH(double, share);
        const Dict snap = dict(QStringLiteral(R"({"ships":%1})").arg(ships));
        // An absolute margin, because several rows expect 0, where a relative comparison is of no
        // use.
        QVERIFY(qAbs(DrawMarks::lock_share(snap, id, 1000.0) - share) < 1e-9);
    }

    // The bracket closes from 42 px to 30 px as the lock runs.
    void track_bracket()
    {
        // Finds the leftmost lit pixel and returns its distance from the centre at x = 100. If
        // nothing were drawn, left would stay at 200 and the result would be -100, which fails
        // both checks.
        auto extent = [](double lock) {
            const QImage img = paint([&](QPainter& p) { DrawMarks::track(p, QPointF(100, 60), lock); });
            int left = 200;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) > 40) left = std::min(left, x);
            return 100 - left;
        };
        // Measured to the outermost lit pixel, so the expected values are one more than the 42 and
        // 30 px of the bracket, with one pixel of slack for antialiasing.
        QVERIFY(qAbs(extent(0.0) - 43) <= 1);
        QVERIFY(qAbs(extent(1.0) - 31) <= 1);
    }

    void orders_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("letter");
        // H is the fallback as well as the letter for hold: a missing order, an order of the wrong
        // type and an unknown kind all give it, and so does attack_move.
        QTest::newRow("no order holds") << "{}" << "H";
        QTest::newRow("order not a dictionary") << R"({"order":"follow"})" << "H";
        QTest::newRow("follow") << R"({"order":{"kind":"follow"}})" << "F";
        QTest::newRow("retreat") << R"({"order":{"kind":"retreat"}})" << "R";
        QTest::newRow("attack_move") << R"({"order":{"kind":"attack_move"}})" << "H";
        QTest::newRow("regroup") << R"({"order":{"kind":"regroup"}})" << "↺";
        QTest::newRow("unknown") << R"({"order":{"kind":"dance"}})" << "H";
    }
    void orders()
    {
        QFETCH(QString, json);
        QFETCH(QString, letter);
        QCOMPARE(DrawMarks::order_letter(dict(json)), letter);
    }

    void shared_badges()
    {
        // Two ships on hold in wing 2: one badge with the wing letter.
        QCOMPARE(DrawMarks::shared_badges({{"H", "2"}}), QVector<double>{6.5});
        // Two unassigned ships on follow and retreat: two badges 17 px apart.
        const QVector<double> xs = DrawMarks::shared_badges({{"F", "0"}, {"R", "0"}});
        QCOMPARE(xs.size(), 2);
        QCOMPARE(xs[1] - xs[0], 17.0);
        // The sum is -8.5, so the badges sit at -8.5 and 8.5, evenly around the ship's centre.
        QCOMPARE(xs[0], -17.0 + 17.0 - 8.5);
    }

    void hull_shares()
    {
        QCOMPARE(DrawMarks::small_hull_share(40), 1.0);
        QCOMPARE(DrawMarks::small_hull_share(64), 0.0);
        // The share falls in a straight line from 1 at 40 to 0 at 64: (64 - 52) / 24 = 0.5.
        QCOMPARE(DrawMarks::small_hull_share(52), 0.5);
        // The same line would give (64 - 10) / 24 = 2.25, so the result is capped at 1.
        QCOMPARE(DrawMarks::small_hull_share(10), 1.0);
    }

    // Unknown class: a ring; class 5: a hexagon of radius 11 with a dark centre dot.
    void contact_markers()
    {
        const QColor hue = Pal::relation("hostile");
        // A class of -1 stands for unknown. Both calls share the other arguments, so the class
        // alone makes the pictures differ.
        const QImage unknown = paint([&](QPainter& p) { DrawMarks::blip_marker(p, QPointF(100, 60), hue, -1, 0.42); });
        const QImage big = paint([&](QPainter& p) { DrawMarks::blip_marker(p, QPointF(100, 60), hue, 5, 0.42); });
        QVERIFY(qGray(unknown.pixel(100 + 8, 60)) < 20);   // outside the 6 px ring
        // 8 px from the centre tells the shapes apart: it is beyond the ring's 6 px, yet inside
        // the hexagon, whose sides come no closer than 11 × 0.866 = 9.5 px.
        QVERIFY(qGray(big.pixel(100 + 8, 60)) > 60);       // inside the hexagon
        QVERIFY(qGray(big.pixel(100, 60)) < 40);           // the centre dot
    }
};

// Drawing text needs a running GUI application object for the fonts, which this macro sets up.
QTEST_MAIN(DrawMarksTest)
#include "draw_marks_test.moc"
