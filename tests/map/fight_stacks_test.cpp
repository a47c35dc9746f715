// Contact stacks: taking contacts by side and class, the kill-on-sight colour, folding past the
// stack budget, the side budget, anchors and region spots, waiting arrivals, the strength bar's
// share, chip rows and the track point; a fight cell with its neighbours.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/fight_fx.h"
#include "map/fight_stacks.h"

#include <QtTest>

#include <cmath>

using engine::Dict;
using S = FightStacks;

namespace {
// Follows contacts from single snapshot rows to the marks and chips drawn for them. S::start opens
// a pass, S::take files each resting contact under its cell, side and class, and S::add_waiting
// then adds arrivals to cells already in use. S::plan turns the sides of one cell into marks,
// folding surplus classes when zoomed in and merging each side into one mark when zoomed out. The
// remaining tests call the placement and strength functions directly with made-up stacks.
Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }
// The cell goes into the JSON here and is also passed to take on its own, so a test using another
// cell must give it in both places. The extra text must begin with a comma.
Dict blip(const QString& id, const QString& rel, int cls, QPoint cell = {5, 5}, const QString& extra = QString()) {
    return dict(QStringLiteral(R"({"id":"%1","relation":"%2","detail":1,"class_id":%3,"cell":[%4,%5]%6})")
                    .arg(id, rel).arg(cls).arg(cell.x()).arg(cell.y()).arg(extra));
}
bool near(QPointF a, QPointF b, double eps = 0.011) { return std::abs(a.x() - b.x()) <= eps && std::abs(a.y() - b.y()) <= eps; }
// Of count contacts, known have a worth, and sum is the total over those alone. Waiting ones are
// part of count, not added to it.
S::Stack stack(int count, int known, double sum, int waiting = 0) {
    S::Stack s;
    s.count = count;
    s.known = known;
    s.sum = sum;
    s.waiting = waiting;
    return s;
}
}  // namespace

class FightStacksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Pal::test_new_look(true); }

    // A fight cell and its neighbours: contacts at rest stack per cell, side and class; a
    // moving one is left to the blip painter; kill-on-sight colours its whole side.
    void take_by_cell_side_and_class() {
        // h2 is the lock target and h3 the tracked contact. The last argument selects the
        // zoomed-in view.
        S::Pass pass;
        S::start(pass, "h2", "h3", true);
        // The same point is passed as drawn and resting position, which is what makes a contact
        // count as resting.
        const QPointF c(100, 100);
        QVERIFY(S::take(pass, blip("h1", "hostile", 2), {5, 5}, c, c));
        // The kos relation files under the hostile side, so h2 joins h1 in the class 2 stack. That
        // gives the stack its count of 2 and its lock.
        QVERIFY(S::take(pass, blip("h2", "kos", 2), {5, 5}, c, c));
        QVERIFY(S::take(pass, blip("h3", "hostile", 1), {5, 5}, c, c));
        QVERIFY(S::take(pass, blip("n1", "npc", -1, {6, 5}), {6, 5}, c, c));
        QVERIFY(S::take(pass, blip("f1", "ally", 0, {4, 5}), {4, 5}, c, c));
        // Three units off its resting point counts as moving. The contact is refused, and its id
        // goes into gliding.
        QVERIFY(!S::take(pass, blip("m1", "hostile", 0), {5, 5}, c + QPointF(3, 0), c));
        // Used counts cells, not contacts: five were taken, in cells 5,5 and 6,5 and 4,5.
        QCOMPARE(pass.used, 3);
        QVERIFY(pass.gliding.contains("m1"));
        const S::CellGroups* fight = pass.find({5, 5});
        QVERIFY(fight);
        const S::Group& hostile = fight->sides[FightFx::HOSTILE];
        QVERIFY(hostile.kos);
        // Stacks keep the order in which their classes were first taken: class 2, then class 1.
        QCOMPARE(hostile.stacks.size(), 2);
        QCOMPARE(hostile.stacks[0].count, 2);
        QVERIFY(hostile.stacks[0].lock);
        QVERIFY(!hostile.stacks[1].lock);
        QVERIFY(pass.has_track_row);
        QVERIFY(pass.find({4, 5})->sides[FightFx::NEUTRAL].present);  // an unknown relation is neutral
        QVector<S::Mark> marks;
        S::plan(fight->sides, 46, true, true, marks);
        // Every mark of the side is recoloured, including the class 1 mark, whose only contact is
        // plain hostile.
        for (const S::Mark& m : marks) QCOMPARE(m.rel, QStringLiteral("kos"));
        // Zoomed in, the tracked lock target gets no bracket; else its stack point or the centre.
        S::start(pass, "h3", "h3", true);
        QVERIFY(S::take(pass, blip("h3", "hostile", 1), {5, 5}, c, c));
        // A non-finite point is the signal to draw no bracket.
        QVERIFY(!std::isfinite(S::track_at(pass, c).x()));
        S::start(pass, "x", "h3", true);
        QCOMPARE(S::track_at(pass, c), c);
        QVERIFY(S::take(pass, blip("h3", "hostile", 1), {5, 5}, c, c));
        QCOMPARE(S::track_at(pass, c), c);  // nothing registered yet
        // A pass that was never started takes nothing, and its track point falls back to the
        // centre.
        S::Pass off;
        QVERIFY(!S::take(off, blip("h1", "hostile", 2), {5, 5}, c, c));
        QCOMPARE(S::track_at(off, c), c);
    }

    // Seven stacks are made, one over the budget of six. Classes 0 to 5 have counts 1 to 6, and
    // the unknown class -1 has count 7 and sum 70.
    void fold_past_budget() {
        QVector<S::Stack> stacks;
        for (int cls = 0; cls < 7; ++cls) {
            S::Stack s = stack(cls + 1, 1, 10.0 * (cls + 1));
            s.class_id = cls == 6 ? -1 : cls;
            s.lock = cls == 0;
            stacks << s;
        }
        const QVector<S::Stack> f = S::fold(stacks);
        // Stacks are ordered by class from the largest down, so the unknown class comes last and
        // is the one folded away.
        QCOMPARE(f.size(), 6);
        QCOMPARE(f[0].class_id, 5);
        // The sixth (the smallest class kept, 0) carries the unknown class folded into it.
        QCOMPARE(f[5].class_id, 0);
        QCOMPARE(f[5].members, (QVector<int>{0, -1}));
        // Counts, known counts and sums all add up in the fold: 1 + 7 = 8 contacts, 1 + 1 = 2
        // known, 10 + 70 = 80.
        QCOMPARE(f[5].count, 1 + 7);
        QCOMPARE(f[5].known, 2);
        QCOMPARE(f[5].sum, 80.0);
        QVERIFY(f[5].lock);
        // Stacks within the budget are not merged.
        QCOMPARE(S::fold(stacks.mid(0, 3)).size(), 3);
    }

    void plan_budgets_and_places() {
        S::Sides sides;
        for (int s = 0; s < 5; ++s) {
            sides[s].present = true;
            // The first side gets eight classes, two over the stack budget, and the other four get
            // one each.
            for (int cls = 0; cls < (s == 0 ? 8 : 1); ++cls) sides[s].stack(cls).count = 1;
        }
        QVector<S::Mark> marks;
        S::plan(sides, 46, true, false, marks);
        int hostile = 0;
        for (const S::Mark& m : marks) hostile += m.side == FightFx::HOSTILE ? 1 : 0;
        QCOMPARE(hostile, 6);
        // The eight hostile stacks fold to six and the four other sides add one each, so ten marks
        // come out.
        QCOMPARE(int(marks.size()), 6 + 4);
        QCOMPARE(marks[0].scale, 0.1);  // four or five sides, six stacks
        // Anchors at the standard radius.
        const QPointF want[5] = {{17.48, 0}, {12.24, -19.23}, {12.24, 19.23}, {1.75, -27.97}, {1.75, 27.97}};
        for (int i = 0; i < 5; ++i) QVERIFY(near(S::anchor(i, 46), want[i]));
        // An index past the last anchor reuses the last one.
        QVERIFY(near(S::anchor(9, 46), want[4]));
        // Zoomed out: one region mark per side with the side's total.
        S::plan(sides, 46, false, false, marks);
        QCOMPARE(marks.size(), 5);
        // No folding happens here: all eight classes are members of the one mark, which takes the
        // largest class, 7, as its own.
        QCOMPARE(marks[0].count, 8);
        QCOMPARE(marks[0].class_id, 7);
        QCOMPARE(marks[0].members.size(), 8);
        QCOMPARE(marks[0].scale, 0.36);
        QVERIFY(!marks[0].lock);
    }

    // A single row holds up to three sides when they have the cell to themselves, but only one
    // when it is shared.
    void region_rows_data() {
        QTest::addColumn<int>("sides");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("rows");
        QTest::newRow("two alone, one row") << 2 << false << 1;
        QTest::newRow("three alone, one row") << 3 << false << 1;
        QTest::newRow("four alone, two rows") << 4 << false << 2;
        QTest::newRow("two shared, two rows") << 2 << true << 2;
        QTest::newRow("one shared, one row") << 1 << true << 1;
    }
    void region_rows() {
        QFETCH(int, sides);
        QFETCH(bool, shared);
        QFETCH(int, rows);
        QSet<int> ys;
        double lo = 1e9, hi = -1e9;
        for (int i = 0; i < sides; ++i) {
            const QPointF p = S::region_spot(i, sides, 46, shared);
            // Rounding to hundredths keeps tiny floating-point differences from counting as extra
            // rows.
            ys.insert(int(std::lround(p.y() * 100)));
            lo = std::min(lo, p.x());
            hi = std::max(hi, p.x());
        }
        QCOMPARE(int(ys.size()), rows);
        const double r = 46 * 0.76;
        // With r at 34.96, a shared cell keeps its marks between x 15.73 and 26.22, further out
        // than the 5.24 to 20.98 allowed otherwise.
        QVERIFY(lo >= (shared ? 0.45 : 0.15) * r - 1e-9 && hi <= (shared ? 0.75 : 0.6) * r + 1e-9);
    }

    void zoomed_offsets() {
        // Five stacks facing east: three in the outer row, two inside, one lane apart.
        const QVector<QPointF> off = S::offsets(5, 0.0, 0.4);
        QCOMPARE(off.size(), 5);
        // 40.79 is the size of the largest ship class, here scaled by 0.4 to a lane of about 16.3.
        // The two rows lie 0.4 of a lane either side of the centre, so they are 0.8 of a lane
        // apart.
        const double lane = 40.79 * 0.4;
        QVERIFY(off[0].x() > 0 && std::abs(off[0].x() - lane * 0.4) < 0.01);
        QVERIFY(std::abs(off[3].x() + lane * 0.4) < 0.01);
        QVERIFY(std::abs(off[1].y()) < 1e-9 && std::abs(off[0].y() - lane) < 0.01);
        // A lone stack stays exactly on its anchor.
        QCOMPARE(S::offsets(1, 0.0, 0.4)[0], QPointF(0, 0));
    }

    // A negative own value means the worth is unknown. The share is own worth over the total of
    // both sides.
    void own_share_data() {
        QTest::addColumn<QVector<double>>("own");
        QTest::addColumn<QVector<S::Stack>>("foes");
        QTest::addColumn<double>("share");
        // 200 / (200 + 600) = 0.25.
        QTest::newRow("known both") << QVector<double>{100, 100} << QVector<S::Stack>{stack(2, 2, 600)} << 0.25;
        // The unknown ship counts as 100 like the known one, so the share is 200 / 300.
        QTest::newRow("unknown own at the mean") << QVector<double>{100, -1} << QVector<S::Stack>{stack(1, 1, 100)} << 2.0 / 3.0;
        // One foe of three is known at 100, so all three count as 300 against 300.
        QTest::newRow("unknown foes at their mean") << QVector<double>{300} << QVector<S::Stack>{stack(3, 1, 100)} << 0.5;
        // With no worth known on either side, heads are compared: 3 / (3 + 1).
        QTest::newRow("heads when nothing known") << QVector<double>{-1, -1, -1} << QVector<S::Stack>{stack(1, 0, 0)} << 0.75;
        // Three of the four foes are still waiting, which leaves one head against one.
        QTest::newRow("waiting adds nothing") << QVector<double>{-1} << QVector<S::Stack>{stack(4, 0, 0, 3)} << 0.5;
        // Both sides come to zero, and one half is returned in place of a division by zero.
        QTest::newRow("nothing at all halves") << QVector<double>{} << QVector<S::Stack>{stack(2, 0, 0, 2)} << 0.5;
    }
    void own_share() {
        QFETCH(QVector<double>, own);
        QFETCH(QVector<S::Stack>, foes);
        QFETCH(double, share);
        QVERIFY2(std::abs(S::own_share(own, foes) - share) < 1e-9, qPrintable(QString::number(S::own_share(own, foes))));
    }

    void waiting_only_where_stacks_show() {
        S::Pass pass;
        S::start(pass, "", "", false);
        QVERIFY(S::take(pass, blip("h1", "hostile", 1), {5, 5}, {}, {}));
        // Each triple is a cell and a count. Cell 9,9 holds no contact and is skipped, and the
        // zero count adds nothing. Contacts must be taken first, since waiting arrivals do not
        // open a cell.
        S::add_waiting(pass, dict(R"({"incursions":[{"waiting":[[5,5,3],[9,9,4],[5,5,0]]}]})"));
        QCOMPARE(pass.used, 1);
        const S::Group& npc = pass.find({5, 5})->sides[FightFx::NPC];
        QVERIFY(npc.present);
        QCOMPARE(npc.stacks.size(), 1);
        // Arrivals have no known class, so they form a stack of class -1 on the NPC side.
        QCOMPARE(npc.stacks[0].class_id, -1);
        QCOMPARE(npc.stacks[0].count, 3);
        QCOMPARE(npc.stacks[0].waiting, 3);
        // Zoomed out, worths count for hostile sides only.
        QVERIFY(S::take(pass, blip("h2", "hostile", 1, {5, 5}, R"(,"shield":10,"hull":30)"), {5, 5}, {}, {}));
        QVERIFY(S::take(pass, blip("f2", "friendly", 1, {5, 5}, R"(,"shield":10,"hull":30)"), {5, 5}, {}, {}));
        // h1 has no worth and h2 has shield 10 plus hull 30, so the stack holds 40 from one known
        // contact.
        QCOMPARE(pass.find({5, 5})->sides[FightFx::HOSTILE].stacks[0].sum, 40.0);
        QCOMPARE(pass.find({5, 5})->sides[FightFx::FRIENDLY].stacks[0].known, 0);
        QVERIFY(S::is_fight(1, true, false, pass.find({5, 5})->sides));
        QVERIFY(!S::is_fight(1, false, false, pass.find({5, 5})->sides));
        // With zero as the first argument there is no fight, even with both flags set.
        QVERIFY(!S::is_fight(0, true, true, pass.find({5, 5})->sides));
    }

    void chip_rows() {
        // Results are negative because y grows downward and the chips sit above the cell.
        QVERIFY(std::abs(S::chip_top(2, 1.0) + 36.46) < 0.01);
        QVERIFY(std::abs(S::chip_top(5, 1.3) + 46.95) < 0.01);
        // Only marks standing for more than one contact get a chip, so the mark with count 1 is
        // left out and two spots come back.
        QVector<S::Mark> marks(3);
        marks[0].count = 4;
        marks[1].count = 1;
        marks[2].count = 12;
        for (auto& m : marks) m.px = 10;
        // With own ships the chips form one row centred over the cell.
        const QVector<QPointF> row = S::chip_spots(marks, 2, 1.0, 1.0, {20, 20, 28});
        QCOMPARE(row.size(), 2);
        QCOMPARE(row[0].y(), row[1].y());
        // The chips are 20 and 28 wide with a gap of 2, so the row spans 50. Centres at -15 and 11
        // put its ends at -25 and 25.
        QVERIFY(std::abs((row[0].x() - 10) + (row[1].x() + 14)) < 1e-9);
        QCOMPARE(row[1].x() - row[0].x(), 10 + 2 + 14.0);
        // Alone, each chip sits over its mark.
        marks[0].at = QPointF(5, 0);
        // Half the mark's 10 px lifts the chip by 5, and another 14 clears it, giving y = -19.
        QCOMPARE(S::chip_spots(marks, 0, 1.0, 2.0, {})[0], QPointF(5, -5 - 14));
    }
};

QTEST_MAIN(FightStacksTest)
#include "fight_stacks_test.moc"
