// The rules of the switches saved on the pilot, without widgets.

#include "journal/settings_switch_state.h"

#include <QTest>

// Sets plain fields on a fresh state object and reads back which settings rows show and open, and
// what the statistics row says. QtTest runs the row test once for each row of the function with
// the same name plus _data. No widget is built, so the guiless main is enough.
class SettingsSwitchStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_follow_login_guest_and_server_data()
    {
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("hi_shown");
        QTest::addColumn<bool>("hi_open");
        QTest::addColumn<bool>("stats_open");
        QTest::addColumn<QString>("stats_says");
        QTest::newRow("before login") << false << false << true << true << false << false << "log in first";
        QTest::newRow("pilot") << true << false << true << true << true << true << "never your name; ";
        // A guest loses the hi row altogether, while the statistics row stays open with a wording
        // of its own.
        QTest::newRow("guest") << true << true << true << false << false << true << "guest pilot's play";
        QTest::newRow("no statistics") << true << false << false << true << true << false << "keeps no game statistics";
    }
    void rows_follow_login_guest_and_server()
    {
        QFETCH(bool, logged);
        QFETCH(bool, guest);
        QFETCH(bool, taken);
        SettingsSwitchState s;
        s.logged_in = logged;
        s.guest = guest;
        s.stats_taken = taken;
        QTEST(s.hi_shown(), "hi_shown");
        QTEST(s.hi_open(), "hi_open");
        QTEST(s.stats_open(), "stats_open");
        QFETCH(QString, stats_says);
        // The expected text is only a fragment of the sentence, so a failure prints the whole
        // sentence.
        QVERIFY2(s.stats_effect(true).contains(stats_says), qPrintable(s.stats_effect(true)));
    }

    void team_values()
    {
        QCOMPARE(SettingsSwitchState::team_index("charter"), 1);
        // An unknown name and an empty one both give -1, not a default team.
        QCOMPARE(SettingsSwitchState::team_index("everyone"), -1);
        QCOMPARE(SettingsSwitchState::team_index(""), -1);
    }
};

QTEST_GUILESS_MAIN(SettingsSwitchStateTest)
#include "settings_switch_state_test.moc"
