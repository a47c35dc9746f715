// The Drydock tab: its rules worked out without widgets (the growth line, Deploy's gate, how
// much may be contributed), and the tab in the charter sheet driven at points of the window
// (Deploy and its kept pick, the cooldown re-texted without a rebuild, the contribute field's
// top and its review, the bill's start, the trust list).

#include "charter/charter_tab_registry.h"
#include "holdings/drydock_rules.h"
#include "holdings/drydock_tab.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/charter/charter_rig.h"
#include "tests/support/json_obj.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSpinBox>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Feeds small JSON objects straight to DrydockRules for the rules, and for the tab opens the
// charter sheet on the snapshot below, changes single paths of it, pushes it back and reads
// labels, buttons and the last op sent. Both halves share this fixed clock: the deploy rule takes
// it as an argument, while the tab follows Kit::test_now, which init sets before each test.
// DrydockTab must be registered under "hangar" before a Rig opens on that tab. A push can rebuild
// the tab, so widgets are looked up by name again afterwards, unless the rebuild count has shown
// that none took place.
constexpr double NOW = 1800000000.0;

// The numbers sit on the edges the tests need. Fuel is exactly 1.0 hour, one Dreadnought stands
// under a cap of 2, and iron misses 60 - 20 = 40 while the player holds 40. Copper is full and
// lithium is missing but not held, so iron is the one thing that can be given. The target op-3 has
// no label, and bp-2 is a blueprint that must not count as a Corvan. Changing a value here shifts
// expected texts in several tests.
const char* SNAP = R"({"name":"Vessa Kade","log":["a"],
  "materials":{"iron":40,"copper":3},
  "blueprints":[{"id":"bp-1","kind":"corvan","name":"Human Corvan","faction":"humans"},{"id":"bp-2","kind":"hull","name":"Skiff"}],
  "charter":{"id":"ch-7","name":"Lantern Reach","my_role":"lead","shard_sum":420,
    "points":{"ranks_per_tier":5},
    "members":[{"name":"Vessa Kade","role":"lead"},{"name":"Orrin Vale","role":"warden","dread":true},{"name":"Sable Wren","role":"member"}],
    "hangar":{"can_dread":true,"cap":2,"fuel":12000,"fuel_hours":1.0,"cool_at":0,
      "targets":[{"id":"post-1","label":"Lantern Post"},{"id":"op-3"}],
      "dreads":[{"id":"dn-1","faction":"humans","state":"hangar","hull":0.92}],
      "build":{"state":"bill","faction":"raiders","pct":40,"need":{"iron":60,"copper":20,"lithium":5},
               "have":{"iron":20,"copper":20},"gave":{"Orrin Vale":{"iron":20,"copper":20}}}}}})";

// Returns a copy of base with the value at a dotted path replaced. Each call peels off the first
// key, recurses into that child with the rest of the path, and inserts the changed child into its
// own copy, so siblings on the way down are kept. For "charter.hangar.cool_at" that is three
// levels deep. A key that itself contains a dot cannot be reached.
Dict set(const Dict& base, const QString& path, const Var& value)
{
    const QStringList keys = path.split(u'.');
    Dict out = base;
    if (keys.size() == 1) {
        out.insert(path, value);
        return out;
    }
    out.insert(keys[0], Var(set(base.get_dict(keys[0]), keys.mid(1).join(u'.'), value)));
    return out;
}

// Same walk as set, but the last key is removed. The parents are inserted again on the way back
// up, so a parent that loses its last entry stays as an empty object.
Dict erase(const Dict& base, const QString& path)
{
    const QStringList keys = path.split(u'.');
    Dict out = base;
    if (keys.size() == 1) {
        out.erase(path);
        return out;
    }
    out.insert(keys[0], Var(erase(base.get_dict(keys[0]), keys.mid(1).join(u'.'))));
    return out;
}

// Builds the view the growth rule reads. The hangar argument overwrites a "hangar" in view_extra,
// while the default of 5 ranks per tier steps in only when view_extra brings no "points", so a row
// can test another value.
Dict view_of(const char* hangar_json, const char* view_extra = "{}")
{
    Dict v = obj(view_extra);
    v.insert("hangar", Var(obj(hangar_json)));
    if (!v.contains("points")) v.insert("points", Var(obj(R"({"ranks_per_tier":5})")));
    return v;
}

struct Rig : CharterRig {
    explicit Rig(const Dict& s, int width = 1100 + 194) : CharterRig(width, 900) { open(s, QStringLiteral("hangar")); }
    // Gives an empty string when no label has that name, so a comparison with an expected text
    // fails cleanly instead of dereferencing null. An expected empty text would therefore not tell
    // a missing label from a blank one.
    QString text(const QString& name) const
    {
        auto* l = find<QLabel>(name);
        return l ? l->text() : QString();
    }
};

}  // namespace

class DrydockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests, because each Rig opens the "hangar" tab by its registered key.
    // The cast makes the lambda return the base pointer type.
    void initTestCase() { CharterTabRegistry::set(QStringLiteral("hangar"), [] { return static_cast<CharterHostedTab*>(new DrydockTab()); }); }
    void cleanupTestCase() { CharterTabRegistry::remove(QStringLiteral("hangar")); }
    // Runs before every test function and every data row, so a test that moves the clock forward
    // cannot affect the next one.
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }

    // ---------------------------------------------------------------- rules

    void growth_line_data()
    {
        QTest::addColumn<QString>("hangar");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("line");
        // With the slot shut both conditions are named and the charter's current sum of 380.5 is
        // left out. An empty expected line in the rows below means there is nothing to announce.
        QTest::newRow("third slot shut") << R"({"need_skill":1500,"skill_sum":380.5,"third_slot":false,"cap":2})" << "{}"
                                         << "A third Dreadnought needs Hangar at Expert 5 and a charter skill sum of 1500.";
        QTest::newRow("three held") << R"({"need_skill":1500,"skill_sum":380.5,"third_slot":false,"cap":3,"dreads":[{"id":"a"},{"id":"b"},{"id":"c"}]})"
                                    << "{}" << "";
        // An open bill counts towards the three, even as an empty object: 2 held + 1 being built =
        // 3, so the line stays away although third_slot is false.
        QTest::newRow("two held and a bill") << R"({"need_skill":1500,"third_slot":false,"cap":3,"dreads":[{"id":"a"},{"id":"b"}],"build":{}})"
                                             << "{}" << "";
        QTest::newRow("third slot open, sum short") << R"({"need_skill":1500,"skill_sum":380.5,"third_slot":true,"cap":2})" << "{}"
                                                    << "A third Dreadnought needs a charter skill sum of 1500 (yours is 380.50).";
        // 379.995 is 0.005 away from 380, so it is written as a whole number, whereas 380.5 above
        // keeps two decimals as 380.50.
        QTest::newRow("sum within 0.01 of whole") << R"({"need_skill":1500,"skill_sum":379.995,"third_slot":true})" << "{}"
                                                  << "A third Dreadnought needs a charter skill sum of 1500 (yours is 380).";
        // Reaching the sum exactly is enough: 1500 against 1500 gives no line.
        QTest::newRow("third slot open, sum met") << R"({"need_skill":1500,"skill_sum":1500,"third_slot":true})" << "{}" << "";
        QTest::newRow("ranks per tier of the charter") << R"({"need_skill":900,"third_slot":false})"
                                                       << R"({"points":{"ranks_per_tier":3}})"
                                                       << "A third Dreadnought needs Hangar at Expert 3 and a charter skill sum of 900.";
        // Without need_skill the line is about the first Dreadnought's Shard sum. The hangar gives
        // no need_shard either, so the 300 in the text is the rule's own default.
        QTest::newRow("first needs Shard") << R"({})" << R"({"shard_sum":64.5})" << "A Dreadnought needs a charter Shard sum of 300 (yours is 64.50).";
        QTest::newRow("Shard met") << R"({"need_shard":300})" << R"({"shard_sum":300})" << "";
    }
    void growth_line()
    {
        QFETCH(QString, hangar);
        QFETCH(QString, view);
        QFETCH(QString, line);
        // The QByteArray temporaries behind constData() live until the end of the full expression,
        // so both pointers stay valid while view_of parses them. Splitting this line and storing
        // the pointers would leave them dangling.
        QCOMPARE(DrydockRules::growth_line(view_of(hangar.toUtf8().constData(), view.toUtf8().constData())), line);
    }

    void deploy_gate_data()
    {
        QTest::addColumn<QString>("hangar");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("effect");
        // A fragment without its braces: each row opens the object, adds its own fields and closes
        // it. The cooldown row does not use it, since it needs a different cool_at.
        const QString base = R"("targets":[{"id":"p"}],"cool_at":0)";
        // Fuel, target and cooldown would all pass here, so the permission alone turns the gate
        // off.
        QTest::newRow("no permission") << R"({"can_dread":false,"fuel_hours":5,)" + base + "}" << false << "needs the Dreadnought permission.";
        QTest::newRow("no target") << R"({"can_dread":true,"fuel_hours":5,"targets":[]})" << false
                                   << "needs your charter's online Post or an online outpost. None is online.";
        QTest::newRow("half an hour of fuel") << R"({"can_dread":true,"fuel_hours":0.5,)" + base + "}" << false
                                              << "needs an hour of Helium-3 in the fuel bay (0.5 hours now).";
        // The limit is inclusive: 1.0 hour passes where 0.5 does not.
        QTest::newRow("an hour of fuel") << R"({"can_dread":true,"fuel_hours":1.0,)" + base + "}" << true << "flies it out at that structure.";
        // 1800000012.2 - 1800000000 leaves 12.2 s, shown as 13, so the text does not promise a
        // deploy before the cooldown has ended.
        QTest::newRow("cooldown rounded up") << R"({"can_dread":true,"fuel_hours":1.0,"targets":[{"id":"p"}],"cool_at":1800000012.2})" << false
                                             << "waits 13 s on the cooldown deploy and recall share for the whole charter.";
    }
    void deploy_gate()
    {
        QFETCH(QString, hangar);
        QFETCH(bool, on);
        QFETCH(QString, effect);
        const DrydockRules::Gate g = DrydockRules::deploy(obj(hangar.toUtf8().constData()), NOW);
        QCOMPARE(g.on, on);
        // Rows pin only the start of the effect text, so wording after it may change freely. On
        // failure the full text is printed.
        QVERIFY2(g.effect.startsWith(effect), qPrintable(g.effect));
    }

    // The field's top is the smaller of what the player holds and what the bill still misses.
    void give_max_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("most");
        // Copper misses 20 - 4 = 16 and 3 are held, so 3. Iron in the next row misses 60 - 48 = 12
        // with 40 held, so 12.
        QTest::newRow("held under missing") << "copper" << 3;
        QTest::newRow("missing under held") << "iron" << 12;
        // Nothing held would give 0, but the result is raised to 1, so a result of 1 does not
        // prove that the player holds any.
        QTest::newRow("none held: at least 1") << "lithium" << 1;
    }
    void give_max()
    {
        QFETCH(QString, key);
        QFETCH(int, most);
        const Dict bill = obj(R"({"need":{"iron":60,"copper":20,"lithium":5},"have":{"iron":48,"copper":4}})");
        QCOMPARE(DrydockRules::give_max(bill, obj(R"({"iron":40,"copper":3})"), key), qint64(most));
    }
    void choices_are_open_and_held()
    {
        // Four cases in one bill: iron is open and held, copper is held but full, lithium is open
        // but not held, and scrap is held with no entry in "have", which counts as nothing
        // delivered yet.
        const Dict bill = obj(R"({"need":{"iron":60,"copper":20,"lithium":5,"scrap":2},"have":{"iron":20,"copper":20}})");
        QStringList keys;
        for (const auto& m : DrydockRules::choices(bill, obj(R"({"iron":40,"copper":3,"scrap":9})"))) keys << m.key;
        QCOMPARE(keys, (QStringList{"iron", "scrap"}));
        QCOMPARE(DrydockRules::gift_lines(obj(R"({"gave":{"Orrin Vale":{"iron":1200,"beacon_humans":1}}})")),
                 QStringList{"Orrin Vale: 1,200 Iron, 1 Human Titan Beacon"});
    }

    // ---------------------------------------------------------------- the tab

    // Deploy at 1.0 h sends the target picked now; the pick outlives a rebuild; at 0.5 h it is off.
    void deploy()
    {
        Rig r(obj(SNAP));
        // Enabled at exactly 1.0 hour of fuel with cool_at at 0, the same edge as the rule row
        // above.
        TipButton* go = r.find<TipButton>("Deploy");
        QVERIFY(go && go->isEnabled());
        r.pick(r.find<QComboBox>("DeployTo"), 1);
        r.press(go);
        QCOMPARE(r.ops.last(), obj(R"({"op":"dreadnought_deploy","id":"dn-1","to":"op-3"})"));
        // A target without a label is listed by its id.
        QCOMPARE(r.find<QComboBox>("DeployTo")->itemText(1), QStringLiteral("op-3"));
        // A rebuild keeps the pick; half an hour of fuel turns Deploy off and names it.
        r.push(set(r.snap, "charter.hangar.fuel_hours", 0.5));
        QCOMPARE(r.find<QComboBox>("DeployTo")->currentIndex(), 1);
        // Looked up again because the push may have replaced the button that go pointed to.
        go = r.find<TipButton>("Deploy");
        QVERIFY(!go->isEnabled());
        QVERIFY(go->toolTip().contains(QStringLiteral("(0.5 hours now)")));
        // The label uses the gate's effect text as a sentence, so it starts with a capital where
        // the rule returns "needs".
        QVERIFY(r.text("DeployWhy").startsWith(QStringLiteral("Needs an hour of Helium-3")));
        // A shorter target list keeps the pick inside it.
        Dict one = set(set(r.snap, "charter.hangar.fuel_hours", 1.0), "charter.hangar.targets", Var(Array{Var(obj(R"({"id":"post-1"})"))}));
        r.push(one);
        QCOMPARE(r.find<QComboBox>("DeployTo")->currentIndex(), 0);
        // The earlier deploy is still in ops, so the count proves that this press sent exactly one
        // new op before its target is read.
        const int sent = int(r.ops.size());
        r.press(r.find<TipButton>("Deploy"));
        QCOMPARE(r.ops.size(), sent + 1);
        QCOMPARE(r.ops.last().get_text("to"), QStringLiteral("post-1"));
    }

    // The cooldown line ticks on each refresh without a rebuild; its end rebuilds with Deploy on.
    void cooldown_ticks()
    {
        Dict s = set(obj(SNAP), "charter.hangar.cool_at", NOW + 30);
        Array dreads = s.get_dict("charter").get_dict("hangar").get_array("dreads");
        // Recall needs a Dreadnought that is out, so a second one is added with its pilot, layer
        // and cell for the status line.
        dreads.append(Var(obj(R"({"id":"dn-2","faction":"sentries","state":"out","pilot":"Orrin Vale","layer_name":"Tier 2","cell":[4,7],"hull":0.5})")));
        s = set(s, "charter.hangar.dreads", Var(dreads));
        Rig r(s);
        QCOMPARE(r.text("Cooldown"), QStringLiteral("Deploy and recall wait 30 s."));
        QVERIFY(!r.find<TipButton>("Deploy")->isEnabled());
        QVERIFY(!r.find<TipButton>("Recall")->isEnabled());
        QCOMPARE(r.text("DreadLine"), QStringLiteral("Hull 92 percent. In the Drydock."));
        QVERIFY(r.shows_text(QStringLiteral("Hull 50 percent. Out: Orrin Vale flies it, on Tier 2 at 4, 7.")));
        const int built = r.sheet->rebuilds();
        // This pointer is kept across the next push on purpose. The rebuild count is compared
        // first and a mismatch leaves the test, so the label is read only when it has not been
        // replaced.
        TipLabel* line = r.find<TipLabel>("Cooldown");
        // 30 - 10.5 = 19.5 s remain, shown rounded up as 20.
        Kit::test_now = NOW + 10.5;
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), built);
        QCOMPARE(line->text(), QStringLiteral("Deploy and recall wait 20 s."));
        Kit::test_now = NOW + 31;
        // The same snapshot is pushed again; only the clock has passed cool_at, and that alone
        // must cause exactly one rebuild to enable the buttons.
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        QCOMPARE(r.text("Cooldown"), QStringLiteral("Deploy and recall: ready."));
        QVERIFY(r.find<TipButton>("Deploy")->isEnabled());
        QVERIFY(r.find<TipButton>("Recall")->isEnabled());
        r.press(r.find<TipButton>("Recall"));
        // Recall carries no Dreadnought id, unlike deploy.
        QCOMPARE(r.ops.last(), obj(R"({"op":"dreadnought_recall"})"));
    }

    // The field stops at the smaller of held and missing; the review shows the stash after it
    // and confirming sends the shown quantity.
    void contribute()
    {
        Rig r(obj(SNAP));
        QCOMPARE(r.text("BillHead"), QStringLiteral("Raider Dreadnought: the bill is open  ·  40 percent filled"));
        QVERIFY(r.shows_text(QStringLiteral("20 / 60")));
        QVERIFY(r.shows_text(QStringLiteral("40 to go")));
        QVERIFY(r.shows_text(QStringLiteral("full")));
        QVERIFY(r.shows_text(QStringLiteral("Orrin Vale: 20 Iron, 20 Copper")));
        auto* pick = r.find<QComboBox>("GivePick");
        QCOMPARE(pick->count(), 1);  // copper is full, lithium is not held
        QCOMPARE(pick->itemText(0), QStringLiteral("Iron (you hold 40)"));
        auto* qty = r.find<QSpinBox>("GiveQty");
        // Held and missing are both 40 here; the rows of give_max tell the two limits apart.
        QCOMPARE(qty->maximum(), 40);
        r.press(qty);
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("999"));
        // Only the bound is checked, since what remains of the typed 999 depends on which digits
        // the spin box refuses.
        QVERIFY(qty->value() <= 40);
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("40"));
        // Stepping up at the top must stay at 40, neither passing it nor wrapping round.
        QTest::keyClick(qty, Qt::Key_Up);
        QCOMPARE(qty->value(), 40);
        r.press(qty);
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("12"));
        // Leaves the field as a player would, so the typed 12 is committed before Contribute is
        // pressed.
        QTest::keyClick(qty, Qt::Key_Tab);
        r.settle();
        // Opens the review only; the op goes out when its primary button is pressed.
        r.press(r.find<TipButton>("Contribute"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("contribute"));
        QCOMPARE(r.sheet->review_box()->title_text(), QStringLiteral("Contribute 12 Iron?"));
        QVERIFY(r.review_rows().contains(QStringLiteral("40 → 28")));
        // The stash row follows the snapshot while the review is open; the quantity outlives a rebuild.
        r.push(set(r.snap, "materials.iron", 30));
        // 30 - 12 = 18. The new top is the smaller of 30 held and 40 missing, so the quantity of
        // 12 still fits and need not be cut.
        QVERIFY(r.review_rows().contains(QStringLiteral("30 → 18")));
        QCOMPARE(r.find<QSpinBox>("GiveQty")->value(), 12);
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"hangar_contribute","key":"iron","qty":12})"));
    }

    // Without a bill: the start row with its review, and the disabled Contribute.
    void start_the_bill()
    {
        Rig r(erase(obj(SNAP), "charter.hangar.build"));
        TipButton* off = r.find<TipButton>("ContributeOff");
        QVERIFY(off && !off->isEnabled());
        QVERIFY(!off->toolTip().isEmpty());
        QCOMPARE(r.text("NoBill"), QStringLiteral("There is no open bill."));
        // Two blueprints are held but only bp-1 has the kind "corvan", so the count is 1.
        QCOMPARE(r.text("CorvanCount"), QStringLiteral("1 Corvan blueprint held. Fly a ship to your charter's online shipyard first."));
        r.press(r.find<TipButton>("StartBill"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("bill"));
        QVERIFY(r.review_rows().contains(QStringLiteral("Human Corvan")));
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"hangar_build","bp":"bp-1"})"));
        // At the cap Start is off and says why.
        Array two = r.snap.get_dict("charter").get_dict("hangar").get_array("dreads");
        // One Dreadnought from the snapshot plus this one reaches the cap of 2 with no bill open.
        two.append(Var(obj(R"({"id":"dn-9","faction":"humans"})")));
        r.push(set(r.snap, "charter.hangar.dreads", Var(two)));
        TipButton* start = r.find<TipButton>("StartBill");
        QVERIFY(!start->isEnabled());
        QVERIFY(start->toolTip().contains(QStringLiteral("the Drydock is full (2 of 2).")));
        // No Dreadnought and no bill: the empty card; no Corvan: the plain line.
        r.push(set(erase(r.snap, "blueprints"), "charter.hangar.dreads", Var(Array{})));
        // Both lists are emptied in one push, because this card depends on the Dreadnoughts and
        // the line below on the blueprints.
        QVERIFY(r.shows_text(QStringLiteral("No Dreadnought yet. Buy a Corvan blueprint at a faction merchant, then start the bill here.")));
        QCOMPARE(r.text("NoCorvan"), QStringLiteral("No Corvan blueprint."));
    }

    // The lead switches members at once; anyone else reads lines, with no switch.
    void trust()
    {
        Rig r(obj(SNAP));
        auto* orrin = r.find<TipButton>("Trust_Orrin Vale");
        QVERIFY(orrin && orrin->isChecked());
        // Searched as a plain QWidget so that a control of any type on the lead's own row would be
        // caught.
        QVERIFY(!r.find<QWidget>("Trust_Vessa Kade"));
        // Sable Wren has no "dread" flag, so the switch starts off and the press sends "on": true.
        r.press(r.find<TipButton>("Trust_Sable Wren"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"hangar_trust","name":"Sable Wren","on":true})"));
        Dict member = set(set(obj(SNAP), "charter.my_role", "member"), "charter.hangar.can_dread", false);
        Rig m(member);
        QVERIFY(!m.find<TipButton>("Trust_Orrin Vale"));
        QVERIFY(m.shows_text(QStringLiteral("not trusted")));
        QVERIFY(m.shows_text(QStringLiteral("You do not hold the Dreadnought permission. The lead grants it below.")));
        // Fuel, target and cooldown still pass in this snapshot, so the missing permission is what
        // disables Deploy. The tooltip check that follows covers visible controls inside
        // DrydockTab only, leaving out the sheet's own.
        QVERIFY(!m.find<TipButton>("Deploy")->isEnabled());
        // Every control shown carries a tooltip.
        for (QWidget* w : m.sheet->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w)) &&
                m.sheet->findChild<DrydockTab*>()->isAncestorOf(w))
                QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DrydockTest)
#include "drydock_test.moc"
