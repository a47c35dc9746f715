// Effect cues from snapshot pairs: damage sums per group and their spacing, heals against the
// expected regeneration, sources of damage to own ships, deaths matched with wrecks and losses,
// the caps under a flood of rows, and clearing at the start of a session.
#include "engine/json.h"
#include "kit/palette.h"
#include "map/fight_fx.h"

#include <QtTest>

using engine::Dict;
using Fx = FightFx;

namespace {
Dict dict(const QString& json) { return *engine::json::parse_object(json.toUtf8()); }
// A snapshot with one own ship and the given blips (JSON rows).
Dict snap(const QString& ship, const QString& blips = QString(), const QString& extra = QString()) {
    // `extra` goes straight after the blips array, so it must begin with its own comma. The
    // three-string `arg` fills all places in one pass, so a percent sign inside a row is not taken
    // for another place.
    return dict(QStringLiteral(R"({"layer":"tier-1","ships":[%1],"blips":[%2]%3})").arg(ship, blips, extra));
}
// `more` also starts with a comma and may repeat a key already written, as the refit row does with
// `hull_max`; that row relies on the later value winning.
QString own(double shield, double hull, const QString& more = QString()) {
    return QStringLiteral(R"({"id":"a","cell":[5,5],"shield":%1,"hull":%2,"shield_max":100,"hull_max":200%3})")
        .arg(shield).arg(hull).arg(more);
}
// A blip with the fields needed for grouping: the cell and relation choose the group, and
// `class_id` varies without splitting it.
QString foe(const QString& id, double shield, double hull, int cls = 1, QPoint cell = {5, 5}, const QString& rel = "hostile",
            const QString& more = QString()) {
    return QStringLiteral(R"({"id":"%1","relation":"%2","detail":1,"class_id":%3,"cell":[%4,%5],"shield":%6,"hull":%7,"shield_max":100,"hull_max":100%8})")
        .arg(id, rel).arg(cls).arg(cell.x()).arg(cell.y()).arg(shield).arg(hull).arg(more);
}
// Adds up either the heals or the shield and hull damage, never both, so one kind cannot hide the
// lack of the other.
double total(const QVector<Fx::Cue>& cues, bool heal) {
    double t = 0;
    for (const Fx::Cue& c : cues) t += heal ? c.heal : c.shield + c.hull;
    return t;
}
}  // namespace

class FightFxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Pal::test_new_look(true); }

    // Times are passed in by hand, which makes the 0.4 s spacing between a group's cues exact and
    // independent of the real clock.
    void damage_sums_and_spacing() {
        Fx::Memory m;
        // The first snapshot has nothing to be compared with and only sets the starting values.
        Fx::note_into(m, snap(own(100, 200)), 0.0);
        QVERIFY(m.cues.isEmpty());
        Fx::note_into(m, snap(own(90, 200)), 0.1);
        QCOMPARE(m.cues.size(), 1);
        QCOMPARE(m.cues[0].shield, 10.0);
        // The same snapshot again makes nothing new.
        Fx::note_into(m, snap(own(90, 200)), 0.15);
        QCOMPARE(m.cues.size(), 1);
        // Three hits inside the spacing give one number with their sum at its end.
        Fx::note_into(m, snap(own(80, 200)), 0.2);
        // After the cue at 0.1 the waiting sum grows: shield 90 to 80 to 70 is 20, and hull 200 to
        // 190 to 180 is 20. At 0.45 only 0.35 s have passed, so nothing is shown yet.
        Fx::note_into(m, snap(own(70, 190)), 0.3);
        Fx::note_into(m, snap(own(70, 180)), 0.45);
        QCOMPARE(m.cues.size(), 1);
        // This snapshot brings no new damage. The call is needed because waiting sums are let out
        // only when a snapshot is noted, and 0.55 is past 0.1 + 0.4.
        Fx::note_into(m, snap(own(70, 180)), 0.55);
        QCOMPARE(m.cues.size(), 2);
        QCOMPARE(m.cues[1].shield, 20.0);
        QCOMPARE(m.cues[1].hull, 20.0);
        QVERIFY(m.cues[1].own);
        // Keys carry a prefix, `s:` for own ships and `b:` for blips, so equal ids in the two
        // lists cannot clash.
        QCOMPARE(m.cues[1].key, QStringLiteral("s:a"));
    }

    // Contacts of one side in one cell share a group; the own ship's damage lists its sources.
    void groups_and_sources() {
        Fx::Memory m;
        QStringList foes;
        // Eight hostiles of two classes share the own ship's cell, more than a cue may list as
        // sources. The two added next must be left out: one is in another cell, the other is
        // friendly.
        for (int i = 0; i < 8; ++i) foes << foe(QStringLiteral("h%1").arg(i), 50, 100, i % 2);
        foes << foe("far", 50, 100, 1, {9, 9}) << foe("pal", 50, 100, 1, {5, 5}, "friendly");
        Fx::note_into(m, snap(own(100, 200), foes.join(',')), 0.0);
        foes[0] = foe("h0", 40, 100, 0);
        foes[1] = foe("h1", 30, 100, 1);
        // In one step h0 loses 10, h1 loses 20 and the own ship loses 5, which makes two cues: one
        // for the hostile group and one for the ship.
        Fx::note_into(m, snap(own(95, 200), foes.join(',')), 0.1);
        QCOMPARE(m.cues.size(), 2);
        const Fx::Cue* group = nullptr;
        const Fx::Cue* mine = nullptr;
        // The pointers refer to elements of `m.cues`, so the memory must not be given another
        // snapshot while they are in use.
        for (const Fx::Cue& c : m.cues) (c.own ? mine : group) = &c;
        QVERIFY(group && mine);
        QCOMPARE(group->group, QStringLiteral("c:5,5:hostile"));
        QCOMPARE(group->shield, 30.0);
        // The group's cue holds the sum, 10 + 20, but is tied to a single member, here h1 with the
        // larger loss.
        QCOMPARE(group->key, QStringLiteral("b:h1"));
        QCOMPARE(mine->from.size(), Fx::SOURCE_CAP);
        QVERIFY(!mine->from.contains("b:far") && !mine->from.contains("b:pal"));
        QCOMPARE(mine->from.first(), QStringLiteral("b:h0"));
    }

    void rises_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("dt");
        QTest::addColumn<double>("heal");
        // Own shield 100 max, 5 a second.
        QTest::newRow("regen at rate") << own(50, 200, R"(,"pool_t":10,"shield_rate":5)") << own(60, 200, R"(,"pool_t":12,"shield_rate":5)") << 2.0 << 0.0;
        // Expected regeneration is 2 s between the `pool_t` values times 5, so 10. A rise of 12 is
        // below 10 * 1.25 = 12.5 and is put down to timing.
        QTest::newRow("within a quarter more") << own(50, 200, R"(,"pool_t":10,"shield_rate":5)") << own(62, 200, R"(,"pool_t":12,"shield_rate":5)") << 2.0 << 0.0;
        // Past the tolerance the whole excess over regeneration counts: a rise of 30 less 10 gives
        // 20, not 30 - 12.5.
        QTest::newRow("excess over regen") << own(50, 200, R"(,"pool_t":10,"shield_rate":5)") << own(80, 200, R"(,"pool_t":12,"shield_rate":5)") << 2.0 << 20.0;
        // With `mending` set the quarter's tolerance is dropped, so the same rise of 12 now shows
        // 12 - 10 = 2.
        QTest::newRow("mending shows above regen") << own(50, 200, R"(,"pool_t":10,"shield_rate":5)") << own(62, 200, R"(,"pool_t":12,"shield_rate":5,"mending":true)") << 2.0 << 2.0;
        // A changed `brace_at`, from 1 to 3, lifts the tolerance in the same way.
        QTest::newRow("brace shows above regen") << own(50, 200, R"(,"pool_t":10,"shield_rate":5,"brace_at":1)") << own(62, 200, R"(,"pool_t":12,"shield_rate":5,"brace_at":3)") << 2.0 << 2.0;
        // A refill of 20 s for a shield of 100 gives 5 a second. There is no `pool_t`, so the 1 s
        // from `dt` is used: 25 - 5 = 20.
        QTest::newRow("refill stat gives the rate, gap from dt") << own(50, 200, R"(,"stats":{"shield_refill":20})") << own(75, 200, R"(,"stats":{"shield_refill":20})") << 1.0 << 20.0;
        // Without a rate, regeneration cannot be told from healing, so even a rise of 40 is left
        // out.
        QTest::newRow("unknown rate shows nothing") << own(50, 200) << own(90, 200) << 1.0 << 0.0;
        // No regeneration is taken off a hull's rise; all 30 count as repair.
        QTest::newRow("hull repair") << own(50, 100) << own(50, 130) << 1.0 << 30.0;
        // `hull_max` goes from 200 to 300 in the same step, so the rise of 30 is taken as part of
        // the refit.
        QTest::newRow("refit shows nothing") << own(50, 100) << own(50, 130, R"(,"hull_max":300)") << 1.0 << 0.0;
        QTest::newRow("from zero hull nothing") << own(50, 0) << own(50, 130) << 1.0 << 0.0;
        // A contact's row has no shield rate, so its shield rise shows only while `mending` is
        // set, and then in full, as the next row has it.
        QTest::newRow("contact shield idle") << foe("c", 10, 50) << foe("c", 40, 50) << 1.0 << 0.0;
        QTest::newRow("contact shield mending") << foe("c", 10, 50) << foe("c", 40, 50, 1, {5, 5}, "hostile", R"(,"mending":true)") << 1.0 << 30.0;
        QTest::newRow("contact hull") << foe("c", 10, 50) << foe("c", 10, 60) << 1.0 << 10.0;
    }
    void rises() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(double, dt);
        QFETCH(double, heal);
        // Only `foe` writes a relation, so the word tells which of the two lists the row belongs
        // in.
        const bool contact = before.contains("relation");
        QVector<QPair<QString, Fx::Row>> a, b;
        Fx::rows_of(contact ? snap(QString(), before) : snap(before), a);
        Fx::rows_of(contact ? snap(QString(), after) : snap(after), b);
        // The index 0 used below needs a row in each list; a snapshot that gave none would
        // otherwise be read out of bounds.
        QCOMPARE(a.size(), 1);
        QVERIFY2(std::abs(Fx::rises(a[0].second, b[0].second, dt) - heal) < 1e-9,
                 qPrintable(QString::number(Fx::rises(a[0].second, b[0].second, dt))));
    }

    // Hit and repaired in one group: damage first, the heal 0.4 s later, before newer damage.
    void heal_takes_its_turn() {
        Fx::Memory m;
        Fx::note_into(m, snap(own(100, 100)), 0.0);
        Fx::note_into(m, snap(own(90, 120)), 0.1);  // 10 shield lost, 20 hull repaired
        QCOMPARE(m.cues.size(), 1);
        QCOMPARE(m.cues[0].shield, 10.0);
        Fx::note_into(m, snap(own(80, 120)), 0.3);
        // 0.5 is exactly 0.4 s after the first cue, so one waiting item may go. The heal of 20 has
        // waited since 0.1 and goes ahead of the 10 damage from 0.3, which has to wait for 0.9.
        Fx::note_into(m, snap(own(80, 120)), 0.5);
        QCOMPARE(m.cues.size(), 2);
        QCOMPARE(m.cues[1].heal, 20.0);
        Fx::note_into(m, snap(own(80, 120)), 0.9);
        QCOMPARE(m.cues.size(), 3);
        QCOMPARE(m.cues[2].shield, 10.0);
    }

    void deaths_need_wreck_or_loss() {
        Fx::Memory m;
        // The two contacts are in different cells, so a wreck in one cell can account for only one
        // of them.
        const QString two = foe("h1", 0, 10) + "," + foe("h2", 0, 10, 1, {6, 5});
        // The first snapshot lists a wreck and a loss but makes no ring.
        Fx::note_into(m, snap(own(10, 10), two, R"(,"wrecks":[{"id":"w0","cell":[5,5]}],"losses":[{"id":"l0","cell":[5,5]}])"), 0.0);
        QVERIFY(m.rings.isEmpty());
        // h1 dies (a new wreck in its cell), h2 simply leaves.
        Fx::note_into(m, snap(own(10, 10), QString(), R"(,"wrecks":[{"id":"w0","cell":[5,5]},{"id":"w1","cell":[5,5]}],"losses":[{"id":"l0","cell":[5,5]}])"), 0.2);
        // w0 was already known from the first snapshot, so only w1 counts as new. It matches h1's
        // cell; nothing new lies in h2's cell (6, 5), so its leaving makes no ring.
        QCOMPARE(m.rings.size(), 1);
        QCOMPARE(m.rings[0].cell, QPoint(5, 5));
        QCOMPARE(m.rings[0].relation, QStringLiteral("hostile"));
        // The own ship vanishing with a wreck is not enough; a new loss record is.
        Fx::note_into(m, snap(QString(), QString(), R"(,"wrecks":[{"id":"w2","cell":[5,5]}],"losses":[{"id":"l0","cell":[5,5]}])"), 0.3);
        QCOMPARE(m.rings.size(), 1);
        // The ship has been gone since 0.3, yet the loss listed at 0.5 still finds it: vanished
        // rows are kept waiting for a while because the record may come in a later snapshot.
        Fx::note_into(m, snap(QString(), QString(), R"(,"losses":[{"id":"l1","cell":[5,5]},{"id":"l0","cell":[5,5]}])"), 0.5);
        QCOMPARE(m.rings.size(), 2);
        QCOMPARE(m.rings[1].relation, QStringLiteral("own"));
        // Rings last 0.6 s.
        Fx::note_into(m, snap(QString()), 1.05);
        // The ring from 0.2 ended at 0.8, while the one from 0.5 lasts until 1.1 and is the one
        // left at 1.05.
        QCOMPARE(m.rings.size(), 1);
        // A layer change forgets everything; its first note only primes.
        Fx::note_into(m, dict(R"({"layer":"tier-2","ships":[],"blips":[{"id":"z","cell":[5,5]}]})"), 1.1);
        QVERIFY(m.rings.isEmpty() && m.cues.isEmpty() && m.layer == QLatin1String("tier-2"));
        // The blip z, noted on the new layer at 1.1, is gone at 1.2 with a new wreck in its cell,
        // so matching works again from the second snapshot of a layer.
        Fx::note_into(m, dict(R"({"layer":"tier-2","ships":[],"wrecks":[{"id":"wz","cell":[5,5]}]})"), 1.2);
        QCOMPARE(m.rings.size(), 1);
    }

    void losses_read_at_most_32() {
        Fx::Memory m;
        QStringList old{R"({"id":"l0","cell":[5,5]})"};
        Fx::note_into(m, snap(QString(), QString(), QStringLiteral(R"(,"losses":[%1])").arg(old.join(','))), 0.0);
        QStringList many;
        // The list runs from the newest to the oldest, l40 down to l1 with the known l0 last. That
        // is 40 new losses, more than the waiting list may take.
        for (int i = 40; i >= 1; --i) many << QStringLiteral(R"({"id":"l%1","cell":[5,5]})").arg(i);
        many << old;
        Fx::note_into(m, snap(QString(), QString(), QStringLiteral(R"(,"losses":[%1])").arg(many.join(','))), 0.1);
        QCOMPARE(int(m.fresh.size()), Fx::WAIT_CAP);
        Fx::note_into(m, snap(QString(), QString(), QStringLiteral(R"(,"losses":[%1])").arg(many.join(','))), 0.2);
        QCOMPARE(int(m.fresh.size()), Fx::WAIT_CAP);  // the unchanged newest loss reads none
    }

    // A flood of 1,000 rows per snapshot stays within every cap; heals go before damage.
    void flood_stays_within_caps() {
        Fx::Memory m;
        // Builds one round. Shields fall by 10 a round, and hulls rise by 20 for odd ships and
        // fall by 20 for even ones. Each ship has a cell to itself, so the groups are not merged
        // and the caps are really reached.
        auto flood = [](int round) {
            QStringList ships, blips, wrecks;
            for (int i = 0; i < 500; ++i)
                ships << QStringLiteral(R"({"id":"o%1","cell":[%2,%3],"shield":%4,"hull":%5,"shield_max":1000,"hull_max":1000})")
                             .arg(i).arg(1 + i % 28).arg(1 + i / 28).arg(900 - 10 * round).arg(500 + (i % 2 ? 20 * round : -20 * round));
            // The ids switch between two endings with `round % 2`, so every blip of one round is
            // gone in the next and the list of vanished rows is flooded as well.
            for (int i = 0; i < 500; ++i)
                blips << QStringLiteral(R"({"id":"b%1_%2","cell":[%3,%4],"relation":"hostile","hull":%5})")
                             .arg(i).arg(round % 2).arg(1 + i % 28).arg(1 + i / 28).arg(100 - round);
            // Wreck ids contain the round number, so all 500 are new each time.
            for (int i = 0; i < 500; ++i) wrecks << QStringLiteral(R"({"id":"w%1_%2","cell":[%3,%4]})").arg(round).arg(i).arg(1 + i % 28).arg(1);
            return dict(QStringLiteral(R"({"layer":"tier-1","ships":[%1],"blips":[%2],"wrecks":[%3]})")
                            .arg(ships.join(','), blips.join(','), wrecks.join(',')));
        };
        for (int round = 0; round < 6; ++round) {
            // Rounds are 0.5 s apart, more than the 0.4 s spacing, so a group can give a cue in
            // every round.
            Fx::note_into(m, flood(round), round * 0.5);
            QVERIFY(m.list.size() <= Fx::ROW_CAP);
            QVERIFY(m.cues.size() <= Fx::CUE_CAP);
            QVERIFY(m.gone.size() <= Fx::WAIT_CAP);
            QVERIFY(m.fresh.size() <= Fx::WAIT_CAP);
            QVERIFY(m.rings.size() <= Fx::WAIT_CAP);
            QVERIFY(m.wrecks.size() <= Fx::ROW_CAP);
            for (const Fx::Cue& c : m.cues) QVERIFY(c.from.size() <= Fx::SOURCE_CAP);
        }
        // Half the ships heal, half are hurt: with more than 64 cues the heals went first.
        QCOMPARE(int(m.cues.size()), Fx::CUE_CAP);
        QVERIFY(total(m.cues, false) > 0.0);
        int heals = 0;
        for (const Fx::Cue& c : m.cues) heals += c.heal > 0 ? 1 : 0;
        QVERIFY(heals < Fx::CUE_CAP / 2);
    }

    void session_start_and_clear() {
        // From here the tests use the class's own memory, which all slots share, so anything left
        // from before is cleared first.
        Fx::clear();
        // Pins the clock that `note` reads, since `note` takes no time argument, unlike
        // `note_into`.
        Fx::freeze(10.0);
        Fx::note(snap(own(100, 100)));
        Fx::freeze(10.1);
        Fx::note(snap(own(50, 100)));
        QCOMPARE(Fx::memo().cues.size(), 1);
        Fx::place("a", {10, 10}, 5);
        // `place` takes the bare id, while `own_spot` looks it up by the prefixed key that cues
        // carry.
        QVERIFY(Fx::own_spot("s:a", Fx::frame()).ok());
        // With false the session goes on and the cues stay; only true empties the memory, the
        // placed spots and the pinned clock.
        Fx::session_start(false);
        QCOMPARE(Fx::memo().cues.size(), 1);
        Fx::session_start(true);
        QVERIFY(!Fx::memo().valid && Fx::memo().cues.isEmpty());
        // Asking with frame 0 accepts a spot of any age, so a miss shows that the spot was removed
        // and not just too old.
        QVERIFY(!Fx::own_spot("s:a", 0).ok());
        // The pinned clock is let go.
        QVERIFY(Fx::now() != 10.1);
    }

    void registries_live_two_frames() {
        Fx::clear();
        Fx::stacks_begin();
        Fx::place_stack({5, 5}, Fx::HOSTILE, 2, {1, 2, 3});
        // The relation `kos` finds the stack placed as `HOSTILE`, while `npc` does not. The 3 is
        // the radius, the last of the three values placed.
        QCOMPARE(Fx::stack_spot({5, 5}, "kos", 2).r, 3.0);
        QVERIFY(!Fx::stack_spot({5, 5}, "npc", 2).ok());
        const Dict resting = dict(R"({"id":"h","relation":"hostile","detail":1,"class_id":2,"cell":[5,5]})");
        // The stack's mark is given to a blip when the two points passed are the same; with the
        // points 4 apart it is refused.
        QVERIFY(Fx::stack_mark(resting, {0, 0}, {0, 0}).ok());
        QVERIFY(!Fx::stack_mark(resting, {4, 0}, {0, 0}).ok());
        Fx::next_frame();
        Fx::next_frame();
        // Two frames on, the stack can still be found; the third `next_frame` drops it. Drawing
        // code thus has to place its stacks again regularly.
        QVERIFY(Fx::stack_spot({5, 5}, "hostile", 2).ok());
        Fx::next_frame();
        QVERIFY(!Fx::stack_spot({5, 5}, "hostile", 2).ok());
        Fx::place("a", {1, 1}, 2);
        // The second argument is the oldest frame accepted. The spot was placed in the current
        // frame, so asking for the next one misses and asking for this one finds it.
        QVERIFY(!Fx::own_spot("s:a", Fx::frame() + 1).ok());
        QVERIFY(Fx::own_spot("s:a", Fx::frame()).ok());
    }
};

QTEST_MAIN(FightFxTest)
#include "fight_fx_test.moc"
