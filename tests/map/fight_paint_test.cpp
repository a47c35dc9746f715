// Fight effect painting: the curves with motion on and off, the number budget, lifting numbers
// clear of wreck markers, and whole frames through the map drawer: a formation with a damage
// number that keeps its screen size and gap at two zooms, drawn from one cached picture.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/fight_paint.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using engine::Dict;
using Fx = FightFx;
using P = FightPaint;

namespace {
Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }
Fx::Cue cue(double at, double hull, double heal = 0) {
    Fx::Cue c;
    c.at = at;
    c.hull = hull;
    c.heal = heal;
    return c;
}
Dict fight(double shield, const QString& wrecks = "[]") {
    return dict(QStringLiteral(R"({"layer":"tier-1","ships":[
        {"id":"a","cell":[5,5],"class_id":1,"shield":%1,"hull":100,"shield_max":100,"hull_max":100,"active":true,"lock_target":"h1","firing":true,"cycle":2,"cycle_left":1.9},
        {"id":"b","cell":[5,5],"class_id":0,"shield":50,"hull":100,"shield_max":100,"hull_max":100}],
        "blips":[{"id":"h1","cell":[5,5],"relation":"hostile","detail":1,"class_id":2,"shield":10,"hull":40},
                 {"id":"h2","cell":[5,5],"relation":"hostile","detail":1,"class_id":1},
                 {"id":"n1","cell":[6,5],"relation":"npc"}],
        "wrecks":%2})").arg(shield).arg(wrecks));
}
}  // namespace

class FightPaintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Pal::test_new_look(true); }

    void curves_data() {
        QTest::addColumn<bool>("calm");
        QTest::addColumn<double>("age");
        QTest::addColumn<double>("flare");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("rise");
        QTest::addColumn<double>("ring");  // radius of a ring of radius 10
        QTest::newRow("moving, fresh") << false << 0.0 << 1.0 << 1.0 << 0.0 << 10.0;
        QTest::newRow("moving, mid") << false << 0.3 << 1.0 - 0.3 / 0.35 << 1.0 << 2.4 << 16.0;
        QTest::newRow("moving, fading") << false << 0.75 << 0.0 << 0.5 << 6.0 << 22.0;
        QTest::newRow("still, held") << true << 0.9 << 0.75 << 1.0 << 0.0 << 16.0;
        QTest::newRow("still, over") << true << 1.0 << 0.0 << 0.0 << 0.0 << 16.0;
    }
    void curves() {
        QFETCH(bool, calm);
        QFETCH(double, age);
        QFETCH(double, flare);
        QFETCH(double, number);
        QFETCH(double, rise);
        QFETCH(double, ring);
        QVERIFY(std::abs(P::flare_alpha(age, calm) - flare) < 1e-9);
        QVERIFY(std::abs(P::number_alpha(age, calm) - number) < 1e-9);
        QVERIFY(std::abs(P::rise(age, calm) - rise) < 1e-9);
        QVERIFY(std::abs(P::ring_radius(10, std::min(age, 0.5), calm) - (calm ? ring : 10 * (1 + 1.2 * std::min(age, 0.5) / 0.6))) < 1e-9);
        QCOMPARE(P::ring_alpha(0.3, true), 0.75);
    }

    void budget_and_rounding() {
        QVector<Fx::Cue> cues;
        for (int i = 0; i < 30; ++i) cues << cue(i * 0.01, 5);
        for (int i = 0; i < 10; ++i) cues << cue(0.5 + i * 0.01, 0, 7);
        cues << cue(0.9, 0.4);  // rounds to 0, drawn never and counts nothing
        const QVector<int> b = P::budget(cues);
        QCOMPARE(int(b.size()), P::NUMBER_BUDGET);
        for (const int i : b) QVERIFY(cues[i].heal == 0 && cues[i].hull >= 1);
        QCOMPARE(b.first(), 29);  // newest damage first
        QVERIFY(P::number_text(cues.last()).isEmpty());
        QCOMPARE(P::number_text(cue(0, 0, 6.6)), QStringLiteral("+7"));
        // With few damage cues the heals follow them.
        const QVector<int> mixed = P::budget({cue(0, 3), cue(0.1, 0, 2), cue(0.2, 4)});
        QCOMPARE(mixed, (QVector<int>{2, 0, 1}));
    }

    void wreck_lift() {
        const QRectF box(-10, -20, 20, 12);  // bottom at -8
        QCOMPARE(P::wreck_lift(box, {}, 4), 0.0);
        QCOMPARE(P::wreck_lift(box, {QPointF(40, 0)}, 4), 0.0);
        // A marker square (top at -9) under the box lifts it to clear by the gap.
        QCOMPARE(P::wreck_lift(box, {QPointF(0, 0)}, 4), -8.0 - -9.0 + 4.0);
        // Lifted onto a second marker, it clears that one too.
        const double two = P::wreck_lift(box, {QPointF(0, 0), QPointF(0, -22)}, 4);
        QVERIFY(box.translated(0, -two).bottom() <= -22 - 9 - 4 + 1e-9);
    }

    // Whole frames: the number of a hit on a formation ship at zoom 4 and the same hit drawn by
    // the ordinary painter at zoom 0.5 have one size on screen and a gap of 4 px past the mark.
    void numbers_keep_screen_size_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("formation at 4") << 4.0;
        QTest::newRow("map at 0.5") << 0.5;
    }
    void numbers_keep_screen_size() {
        QFETCH(double, zoom);
        Fx::clear();
        MapDrawer md;
        P fights;
        md.fights = &fights;
        MapDrawer::Scene s;
        s.view = QSizeF(640, 400);
        s.zoom = zoom;
        s.ui_still = true;
        s.camera_pos = md.grid().center({5, 5});
        s.snap = fight(100);
        QImage img(640, 400, QImage::Format_ARGB32_Premultiplied);
        Fx::freeze(50.0);
        {
            QPainter p(&img);
            md.paint(p, s);
        }
        QVERIFY(fights.numbers().isEmpty());
        QCOMPARE(int(fights.formation().ships.size()), zoom >= 2 ? 2 : 0);
        s.snap = fight(60);
        for (int frame = 0; frame < 5; ++frame) {
            Fx::freeze(50.1 + frame * 0.016);
            QPainter p(&img);
            md.paint(p, s);
        }
        QCOMPARE(fights.numbers().size(), 1);
        QCOMPARE(fights.numbers()[0].text, QStringLiteral("40"));
        QCOMPARE(fights.number_pictures(), 1);
        const Fx::Spot at = Fx::own_spot("s:a", Fx::frame());
        QVERIFY(at.ok());
        const QPointF screen = MapDrawer::to_screen(s).map(at.point());
        QVERIFY(std::abs(screen.y() - fights.numbers()[0].base.y() - (at.r * zoom + P::GAP_PX)) < 1e-6);
        // Stacks took the resting contacts: two hostile classes in the fight cell, one NPC beside it.
        int hostile = 0, npc = 0;
        for (const auto& [cell, m] : fights.marks()) (m.side == Fx::HOSTILE ? hostile : npc) += 1;
        QCOMPARE(npc, 1);
        QCOMPARE(hostile, zoom >= 2 ? 2 : 1);
    }

    void older_look_draws_nothing() {
        Pal::test_new_look(false);
        Fx::clear();
        MapDrawer md;
        P fights;
        md.fights = &fights;
        MapDrawer::Scene s;
        s.view = QSizeF(320, 200);
        s.zoom = 3.0;
        s.camera_pos = md.grid().center({5, 5});
        s.snap = fight(100);
        QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&img);
            md.paint(p, s);
        }
        QVERIFY(!fights.pass().on);
        QVERIFY(fights.marks().isEmpty());
        QVERIFY(!Fx::memo().valid);
        Pal::test_new_look(true);
    }
};

QTEST_MAIN(FightPaintTest)
#include "fight_paint_test.moc"
