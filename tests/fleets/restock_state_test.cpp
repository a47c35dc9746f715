// Restock verdicts by the class rule and the hull line rule, the one fielded rule, the deploy
// checks and the fresh lines of the game log.

#include "fleets/fleet_book.h"
#include "fleets/restock_state.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A null line leaves the key out, while an empty but non-null one would be stored. The class rule
// rows count on the key being absent.
Dict lost_ship(const QString& id, int cls, const QString& line = QString())
{
    Dict d{{"id", id}, {"name", id}, {"class_id", cls}, {"alive", false}};
    if (!line.isNull()) d.insert("line", line);
    return d;
}

// restock has three states: -1 leaves the key out, 0 stores false and 1 stores true. Whether the
// key is there matters as much as its value, since one spare without it sends the verdict back to
// the class rule. The spare's key is built from the class alone, so two spares of class 1 are both
// "s1".
Dict spare(int cls, bool stowed, const QString& line = QString(), int restock = -1)
{
    Dict d{{"key", QStringLiteral("s%1").arg(cls)}, {"class_id", cls}, {"stowed", stowed}};
    if (!line.isNull()) d.insert("line", line);
    if (restock >= 0) d.insert("restock", restock == 1);
    return d;
}

Array list(const QList<Dict>& ds)
{
    Array out;
    for (const Dict& d : ds) out << Var(d);
    return out;
}

}  // namespace

// QtTest stores column values in QVariant, so the list type has to be declared as a metatype, at
// global scope and ahead of the addColumn call that uses it.
Q_DECLARE_METATYPE(QList<engine::Dict>)

class RestockStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data()
    {
        QTest::addColumn<QList<Dict>>("spares");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("by_line");
        QTest::addColumn<QString>("note");
        // A lost Frigate (class 1); lines "A" on every row of the exact rule.
        QTest::newRow("class: plain spare") << QList<Dict>{spare(1, false)} << "spare" << true << false << "";
        // A stowed spare still leaves any true: the verdict is "fitted" and the note tells under
        // which condition it can be used.
        QTest::newRow("class: only fitted")
            << QList<Dict>{spare(1, true)} << "fitted" << true << false
            << "Only a fitted spare Frigate is in the bay; Restock takes a plain hull, and a fitted one only if it "
               "carries nothing but the starter gun.";
        // With nothing of the class in the bay the note stays empty here; the reason is carried by
        // the tip, which tips_and_mixed_notes checks.
        QTest::newRow("class: other class only") << QList<Dict>{spare(3, false)} << "none" << false << false << "";
        // The restock key on the spare brings in the line rule. Line "B" then cannot fill the slot
        // of a ship on line "A", although the class matches.
        QTest::newRow("line: other line")
            << QList<Dict>{spare(1, false, "B", 1)} << "line" << false << true
            << "The spare Frigate in the bay is on another hull line; Restock fills a slot from its own line only.";
        // Of the two obstacles, a kept hull on the ship's own line outranks a plain one on another
        // line. The next row swaps the spares to show that their order does not decide it.
        QTest::newRow("line: own line kept, either order")
            << QList<Dict>{spare(1, false, "A", 0), spare(1, false, "B", 1)} << "kept" << false << true
            << "The spare Frigate in the bay carries a fit, cargo or a policy, or is out on a Drydock; Restock takes "
               "only a plain hull.";
        QTest::newRow("line: kept, reversed")
            << QList<Dict>{spare(1, false, "B", 1), spare(1, false, "A", 0)} << "kept" << false << true
            << "The spare Frigate in the bay carries a fit, cargo or a policy, or is out on a Drydock; Restock takes "
               "only a plain hull.";
        // One spare that fits wins over the off-line and the kept one listed before it.
        QTest::newRow("line: own line restocks")
            << QList<Dict>{spare(1, false, "B", 1), spare(1, false, "A", 0), spare(1, false, "A", 1)} << "spare"
            << true << true << "";
        // One spare without a restock key sends it back to the class rule.
        QTest::newRow("line key missing: class rule")
            << QList<Dict>{spare(1, false, "B", 1), spare(1, false, "B")} << "spare" << true << false << "";
    }
    void verdicts()
    {
        QFETCH(QList<Dict>, spares);
        QFETCH(QString, verdict);
        QFETCH(bool, any);
        QFETCH(bool, by_line);
        QFETCH(QString, note);
        // The lost ship carries line "A" in the class rows as well, so it is the spares' restock
        // keys that choose between the two rules.
        const Dict row{{"ships", Var(Array{Var(lost_ship("w", 1, "A"))})}};
        const RestockState rs = RestockState::of(row, list(spares));
        QCOMPARE(rs.verdict("w"), verdict);
        QCOMPARE(rs.any, any);
        QCOMPARE(rs.by_line, by_line);
        QCOMPARE(rs.note, note);
    }

    void tips_and_mixed_notes()
    {
        // A lost Cruiser with nothing of its class: the button's tip says so.
        const Dict cruiser{{"ships", Var(Array{Var(lost_ship("c", 3))})}};
        RestockState rs = RestockState::of(cruiser, list({spare(1, false)}));
        QVERIFY(!rs.any);
        QCOMPARE(rs.tip, QStringLiteral("no spare Cruiser hull is in the bay."));
        QCOMPARE(rs.verdict("c"), QStringLiteral("none"));
        // A Frigate that can be filled beside a Cruiser that cannot: the none note shows.
        const Dict both{{"ships", Var(Array{Var(lost_ship("f", 1)), Var(lost_ship("c", 3)), Var(Dict{{"id", "x"}})})}};
        // One slot that can be filled is enough for any, even though the Cruiser's cannot.
        rs = RestockState::of(both, list({spare(1, false)}));
        QVERIFY(rs.any);
        QCOMPARE(rs.note, QStringLiteral("No spare Cruiser is in the bay."));
        QCOMPARE(rs.per.size(), 2);  // the live ship has no verdict
        // The exact rule lists off-line, kept and none names in that order in its tip.
        const Dict three{{"ships", Var(Array{Var(lost_ship("n", 4, "A")), Var(lost_ship("f", 1, "A")),
                                             Var(lost_ship("d", 2, "A"))})}};
        // Class 4 has no spare at all, class 1 finds only line "B" and class 2 finds its own line
        // with restock false. The ships stand in the row as 4, 1, 2 but the tip names 1, 2, 4, so
        // the order follows the verdicts and not the row.
        rs = RestockState::of(three, list({spare(1, false, "B", 1), spare(2, false, "A", 0)}));
        QVERIFY(!rs.any);
        QCOMPARE(rs.tip, QStringLiteral("no spare Frigate or Destroyer or Carrier hull in the bay can fill its slot."));
    }

    void one_fielded_rule()
    {
        const QList<Dict> rows{Dict{{"index", 0}, {"fielded", true}}, Dict{{"index", 1}},
                               Dict{{"index", 2}, {"fielded", true}}};
        // Rows 0 and 2 are both marked and the later one counts. The result is a position in the
        // list, and -1 when no row is marked.
        QCOMPARE(FleetBook::fielded_at(rows), 2);
        QCOMPARE(FleetBook::fielded(rows).get_int("index"), 2);
        // Only the row that counts moves forward; the other marked row keeps its place.
        const QList<Dict> order = FleetBook::fielded_first(rows);
        QCOMPARE(order[0].get_int("index"), 2);
        QCOMPARE(order[1].get_int("index"), 0);
        QCOMPARE(order[2].get_int("index"), 1);
        QCOMPARE(FleetBook::fielded_at({Dict{{"index", 0}}}), -1);
    }

    void deploy_why_data()
    {
        QTest::addColumn<bool>("stowed");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("why");
        // The ship costs 2 points, so 23 + 2 = 25 goes over the limit of 24 while one of the two
        // slots is still free.
        QTest::newRow("over points") << false << 1 << 23 << true << "over the command points: 25 of 24";
        // The points are over here as well; the full slots are reported ahead of them.
        QTest::newRow("slots win") << false << 2 << 23 << true << "deploy slots 2 of 2";
        // Slots and points both fail too, yet the docking reason comes first. Being undocked holds
        // back a stowed ship only, as the next row shows with 10 + 2 = 12 points.
        QTest::newRow("stowed undocked first")
            << true << 2 << 23 << false << "a stowed ship deploys docked at Haven, where it waits berthed.";
        QTest::newRow("plain undocked with room") << false << 1 << 10 << false << "";
    }
    void deploy_why()
    {
        QFETCH(bool, stowed);
        QFETCH(int, count);
        QFETCH(int, points);
        QFETCH(bool, docked);
        QFETCH(QString, why);
        // The fixed arguments are the ship's cost of 2, the cap of 2 slots and the cap of 24
        // points.
        QCOMPARE(FleetBook::deploy_why(stowed, 2, count, 2, points, 24, docked), why);
    }

    void dock_needs()
    {
        const Dict live{{"id", "a"}};
        const Dict field{{"fielded", true}, {"lost", 1}, {"ships", Var(Array{Var(live)})}};
        // A fielded row gets no "Switch", and its lost ship adds "Restock". The row that is not
        // fielded has the reverse, and a row without ships drops "Move" and "Stow".
        QCOMPARE(FleetBook::dock_needs(field, 2), (QStringList{"Move", "Stow", "Restock"}));
        QCOMPARE(FleetBook::dock_needs(Dict{{"ships", Var(Array{Var(live)})}}, 2), (QStringList{"Move", "Stow", "Switch"}));
        QCOMPARE(FleetBook::dock_needs(Dict(), 2), QStringList{"Switch"});
    }

    void new_log_lines_data()
    {
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QStringList>("fresh");
        // The end of seen is matched with the start of now: "b", "c" overlap, which leaves "d",
        // "e" as fresh.
        QTest::newRow("overlap") << QStringList{"a", "b", "c"} << QStringList{"b", "c", "d", "e"} << QStringList{"d", "e"};
        QTest::newRow("equal") << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("nothing seen") << QStringList{} << QStringList{"a"} << QStringList{"a"};
        // Without an overlap the whole of now counts as fresh, since nothing ties it to what was
        // seen.
        QTest::newRow("no overlap") << QStringList{"a"} << QStringList{"x", "y"} << QStringList{"x", "y"};
        QTest::newRow("empty now") << QStringList{"a"} << QStringList{} << QStringList{};
    }
    void new_log_lines()
    {
        QFETCH(QStringList, seen);
        QFETCH(QStringList, now);
        QFETCH(QStringList, fresh);
        QCOMPARE(FleetBook::new_log_lines(seen, now), fresh);
    }
};

// QTEST_MAIN supplies main() and runs each private slot, with a slot named X_data feeding its rows
// to X.
QTEST_MAIN(RestockStateTest)
#include "restock_state_test.moc"
