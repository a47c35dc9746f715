// The Ironman rows' rules without widgets: the value, why Make is shut, the binding reason, the
// one ask that may wait and its lapse.

#include "journal/settings_iron.h"

#include <QTest>

using engine::Dict;
using I = SettingsIron;

// Each test makes its own SettingsIron, feeds it server views through set_view and form input
// through ask, then reads the texts back. Time is passed in as a plain number, so the lapse is
// tested without sleeping.
class SettingsIronTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standing_data()
    {
        QTest::addColumn<Dict>("view");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("bind");
        // A missing "why" means that the server has not answered yet, so Make stays shut with a
        // waiting reason. The next row has an empty "why", which means allowed.
        QTest::newRow("not said yet") << Dict{} << true << false << "None" << "waiting for the server." << "";
        QTest::newRow("allowed") << Dict{{"role", ""}, {"why", ""}} << true << false << "None" << "" << "";
        QTest::newRow("logged out") << Dict{{"why", ""}} << false << false << "None"
                                    << "log in first; an Ironman is made from its main pilot." << "";
        // The guest's own reason stands before the server's.
        QTest::newRow("guest") << Dict{{"why", "Save your pilot first, then make an Ironman."}} << true << true << "None"
                               << "save your pilot first; only a saved pilot can make an Ironman." << "";
        // When the pilot is logged in and no guest, the server's sentence is handed on word for
        // word.
        QTest::newRow("unverified main")
            << Dict{{"why", "Verify an email or link Discord in Settings first, then make an Ironman."}} << true << false << "None"
            << "Verify an email or link Discord in Settings first, then make an Ironman." << "";
        QTest::newRow("a main") << Dict{{"role", "main"}, {"iron", "Selftest-Iron"}, {"why", ""}} << true << false << "Selftest-Iron"
                                << "" << "";
        // With no "why" in the view the Make reason is still the waiting one, while the binding
        // reason already names the main.
        QTest::newRow("an Ironman") << Dict{{"role", "iron"}, {"main", "Selftest"}} << true << false << "Ironman of Selftest"
                                    << "waiting for the server." << "verified through its main, Selftest.";
        QTest::newRow("an Ironman, main unnamed") << Dict{{"role", "iron"}, {"why", ""}} << true << false << "Ironman" << ""
                                                  << "verified through its main.";
    }
    void standing()
    {
        QFETCH(Dict, view);
        QFETCH(bool, logged);
        QFETCH(bool, guest);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QFETCH(QString, bind);
        I iron;
        // set_view tells whether the view changed. The empty view equals the starting state, so
        // false is accepted for that row.
        QVERIFY(iron.set_view(view) || view.empty());
        QCOMPARE(iron.value(), value);
        QCOMPARE(iron.make_reason(logged, guest), reason);
        QCOMPARE(iron.bind_why(), bind);
        QCOMPARE(iron.make_shown(), !view.contains("role") || view.get_text("role").isEmpty());
    }

    void views_that_change_nothing()
    {
        I iron;
        QVERIFY(iron.set_view(Dict{{"why", ""}}));
        QVERIFY(!iron.set_view(Dict{{"why", ""}}));
        // A value that is not a dictionary is turned down, and the view held before stays in
        // place.
        QVERIFY(!iron.set_view(engine::Var(QStringLiteral("main"))));
        QCOMPARE(iron.view, (Dict{{"why", ""}}));
    }

    void one_ask_and_its_lapse()
    {
        I iron;
        // A closed form, or a field left empty, asks nothing.
        QVERIFY(iron.ask("Iron", "pw", "pw", 0).op.empty());
        // The same kind of input was refused above only because the form was closed; from here on
        // the fields decide.
        iron.form_open = true;
        // A name of blanks counts as empty, since it is trimmed before the check.
        QVERIFY(!iron.submit_open("  ", "pw", "pw"));
        QVERIFY(iron.ask("  ", "pw", "pw", 0).op.empty());
        // Passwords that differ: a warning, nothing waits.
        const I::Ask mismatch = iron.ask("Iron", "pw", "pW", 0);
        QCOMPARE(mismatch.warning, I::MISMATCH);
        QVERIFY(mismatch.op.empty() && !iron.pending);
        // The name goes out trimmed, the password as typed; a second press waits.
        const I::Ask a = iron.ask("  Selftest-Iron ", " pw ", " pw ", 1000);
        QCOMPARE(a.op, (Dict{{"op", "iron_make"}, {"name", "Selftest-Iron"}, {"password", " pw "}}));
        QVERIFY(iron.pending);
        QVERIFY(iron.ask("Selftest-Iron", " pw ", " pw ", 1001).op.empty());
        QCOMPARE(iron.make_reason(true, false), QStringLiteral("waiting for the server's answer."));
        // The ask went out at 1000. At exactly LAPSE_MS later it still waits; one millisecond more
        // ends it, and lapse returns true and clears pending.
        QVERIFY(!iron.lapse(1000 + I::LAPSE_MS));
        QVERIFY(iron.lapse(1001 + I::LAPSE_MS));
        QVERIFY(!iron.pending);
    }
};

QTEST_GUILESS_MAIN(SettingsIronTest)
#include "settings_iron_test.moc"
