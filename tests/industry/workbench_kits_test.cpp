// The workbench's kit rules: why a kit cannot be applied, in the order of its checks; the
// Lockwire a lock spends by grade; the held kits read from either form; the request.

#include "industry/workbench_kits.h"
#include "industry/workbench_tab.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;

// Checks the kit rules by handing small JSON objects straight to static functions of WorkbenchKits
// and WorkbenchTab and comparing what comes back, with no widget involved. A kit passes through
// WorkbenchKits::mods before it is used, so why_not and apply_op get the dictionary that function
// builds and not the raw JSON. The refusal table depends on the order of the checks: several of
// its rows break two rules at once, and the expected sentence tells which rule has to speak first.
class WorkbenchKitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void why_not_data()
    {
        QTest::addColumn<QByteArray>("mod");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("away");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("why");
        const QByteArray rare = R"({"id":"m1","grade":"Rare","open_slots":2,"open_lines":[{"label":"Volley","op":"percent","value":0.04,"locked":true},{"label":"Heat","value":0.1}]})";
        QTest::newRow("away first") << QByteArray(R"({"id":"rewire_kit","count":0})") << rare << "Dock at Haven to use the workbench." << 0
                                    << "Dock at Haven to use the workbench.";
        // Count 0 and no picked line would both refuse this kit, yet ok set to true has to give an
        // empty reason. With ok absent, as in the rows further down, the local checks decide.
        QTest::newRow("server verdict wins") << QByteArray(R"({"id":"rewire_kit","count":0,"ok":true})") << rare << "" << -1 << "";
        QTest::newRow("server refusal") << QByteArray(R"({"id":"rewire_kit","count":3,"ok":false})") << rare << "" << 1 << "Not on this module.";
        // The item is empty as well, so this row also fixes that the count is checked before the
        // module.
        QTest::newRow("none held") << QByteArray(R"({"id":"rewire_kit","count":0})") << QByteArray("{}") << "" << 0 << "None held.";
        QTest::newRow("no module") << QByteArray(R"({"id":"rewire_kit","count":1})") << QByteArray("{}") << "" << 0 << "Pick a module first.";
        QTest::newRow("unique") << QByteArray(R"({"id":"rewire_kit","count":1})") << QByteArray(R"({"id":"u","unique":"u1"})") << "" << 0
                                << "Uniques are fixed.";
        QTest::newRow("grade kit on the wrong grade") << QByteArray(R"({"id":"cryocooler","count":1})") << rare << "" << -1
                                                      << "Raises a Uncommon module only.";
        // The item is Common and names no open slots, and a grade kit still passes. The next row
        // refuses a retrofit kit on the same item, so the slot check must not stop grade kits.
        QTest::newRow("grade kit without slots") << QByteArray(R"({"id":"thermal_tile","count":1})") << QByteArray(R"({"id":"c","grade":"Common"})")
                                                 << "" << -1 << "";
        QTest::newRow("no slots") << QByteArray(R"({"id":"retrofit_kit","count":1})") << QByteArray(R"({"id":"c","grade":"Common"})") << "" << -1
                                  << "No open lines. Raise the grade first.";
        QTest::newRow("no empty line") << QByteArray(R"({"id":"retrofit_kit","count":1})") << rare << "" << -1 << "No empty line.";
        QTest::newRow("no line picked") << QByteArray(R"({"id":"rewire_kit","count":1})") << rare << "" << -1 << "Pick an open line first.";
        QTest::newRow("locked line") << QByteArray(R"({"id":"rewire_kit","count":1})") << rare << "" << 0 << "That line is locked.";
        QTest::newRow("already locked") << QByteArray(R"({"id":"lockwire","count":1})") << rare << "" << 0 << "That line is already locked.";
        QTest::newRow("no type") << QByteArray(R"({"id":"impact_converter","count":1})") << rare << "" << 1 << "That line carries no type.";
        QTest::newRow("reroll all") << QByteArray(R"({"id":"recalibration_kit","count":1})") << rare << "" << -1 << "";
        QTest::newRow("rewire the free line") << QByteArray(R"({"id":"rewire_kit","count":1})") << rare << "" << 1 << "";
    }
    void why_not()
    {
        QFETCH(QByteArray, mod);
        QFETCH(QByteArray, item);
        QFETCH(QString, away);
        QFETCH(int, line);
        QFETCH(QString, why);
        // The kit as the view gives it, filled from the table.
        const Dict view{{"mods", Array{obj(mod.constData())}}};
        const Dict m = WorkbenchKits::mods(view)[0].dict();
        QCOMPARE(WorkbenchKits::why_not(m, obj(item.constData()), away, line), why);
    }
    void lockwire_by_grade()
    {
        const Dict rare = obj(R"({"id":"m","grade":"Rare","lock_wires":{"Rare":5}})");
        // The table in the second argument wins over the module's own: 3 is expected although the
        // module says 5.
        QCOMPARE(WorkbenchKits::lock_wires(rare, obj(R"({"lock_wires":{"Uncommon":1,"Rare":3}})")), 3);
        QCOMPARE(WorkbenchKits::lock_wires(rare, Dict()), 5);  // the module's own table
        QCOMPARE(WorkbenchKits::lock_wires(obj(R"({"id":"m"})"), obj(R"({"lock_wires":{"Rare":3}})")), 1);
        // A listed 0 is raised to 1 and does not fall through to the module's 5.
        QCOMPARE(WorkbenchKits::lock_wires(rare, obj(R"({"lock_wires":{"Rare":0}})")), 1);
    }
    void held_kits_and_request()
    {
        // Here the kits come as an object of id to count, where the table above used an array. An
        // id such as odd_thing still gets a readable label from its own words.
        const Array held = WorkbenchKits::mods(obj(R"({"modifiers":{"rewire_kit":2,"odd_thing":1}})"));
        QCOMPARE(held.size(), 2);
        QCOMPARE(held[0].get_text("label"), QStringLiteral("Rewire Kit"));
        QCOMPARE(held[1].get_text("label"), QStringLiteral("Odd Thing"));
        const Dict item = obj(R"({"id":"m7"})");
        QCOMPARE(WorkbenchKits::apply_op(item, held[0].dict(), 1), (Dict{{"op", "workbench_apply"}, {"item", "m7"}, {"mod", "rewire_kit"}, {"line", 1}}));
        const Dict all = WorkbenchKits::mods(obj(R"({"mods":{"recalibration_kit":1}})"))[0].dict();
        QCOMPARE(WorkbenchKits::apply_op(item, all, 1).get_int("line"), qint64(-1));
    }
    void list_taxonomy()
    {
        const Array rows = obj(R"({"r":[{"id":"1","tab":"weapons","slot":"weapon"},{"id":"2","tab":"weapons","slot":"miner"},
            {"id":"3","tab":"weapons","slot":"weapon"},{"id":"4","tab":"utility","slot":"jam"},{"id":"5","tab":"custom_2","slot":"jam"},
            {"id":"6","tab":"hull_fittings","slot":"armor"},{"id":"7","tab":"defence","slot":"shield"}]})").get_array("r");
        const Dict tabs = obj(R"({"tabs":[{"id":"custom_2","name":"Loot run"}]})");
        const Array tax = WorkbenchTab::list_taxonomy(rows, tabs);
        QStringList got;
        for (const engine::Var& c : tax) {
            QStringList subs;
            for (const engine::Var& s : c.array()[2].array()) subs << s.array()[0].to_text() + "=" + s.array()[1].to_text();
            got << c.array()[1].to_text() + ":" + subs.join(",");
        }
        // Tabs come in the order their first row appears, and the two weapon rows fold into one
        // entry. The armor and shield labels are taken from the result itself, so there just the
        // tab name and the slot id are pinned; value() gives an empty string for a missing tab,
        // which fails the comparison instead of reading past the list.
        QCOMPARE(got, (QStringList{"Weapons:weapon=Weapon,miner=Mining laser", "Utility:jam=Jammer", "Loot run:jam=Jammer",
                                   "Hull fittings:armor=" + got.value(3).section('=', 1), "Defense:shield=" + got.value(4).section('=', 1)}));
        // A unique goes to its own tab whatever its slot, a family comes before the slot, and an
        // empty row ends in other.
        QCOMPARE(WorkbenchTab::row_tab(engine::Var(obj(R"({"unique":"u1","slot":"weapon"})"))), QStringLiteral("uniques"));
        QCOMPARE(WorkbenchTab::row_tab(engine::Var(obj(R"({"family":"laser","slot":"weapon"})"))), QStringLiteral("laser"));
        QCOMPARE(WorkbenchTab::row_tab(engine::Var(Dict())), QStringLiteral("other"));
    }
};

QTEST_GUILESS_MAIN(WorkbenchKitsTest)
#include "workbench_kits_test.moc"
