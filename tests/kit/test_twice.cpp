// The two-press button: only a second press within four seconds acts, once; an action whose
// send did not go out, or a refusal, gives the plain button back.

#include "kit/kit_twice.h"
#include "tests/support/click_at.h"

#include <QHBoxLayout>
#include <QtTest>

class TwiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presses_data()
    {
        QTest::addColumn<int>("presses");
        // Waited after the first press only, so it is the gap between the first and second press.
        QTest::addColumn<int>("wait_ms");
        QTest::addColumn<int>("runs");
        QTest::newRow("one press arms") << 1 << 0 << 0;
        QTest::newRow("two presses act once") << 2 << 0 << 1;
        // The third press lands on a button that the second one has disabled.
        QTest::newRow("three presses act once") << 3 << 0 << 1;
        // 4500 ms is past the four second limit, so the second press counts as a new first press:
        // nothing runs and the button is armed again.
        QTest::newRow("second press too late") << 2 << 4500 << 0;
    }
    void presses()
    {
        QFETCH(int, presses);
        QFETCH(int, wait_ms);
        QFETCH(int, runs);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        int ran = 0;
        // Returning true tells the button that the request went out, which leaves it waiting for
        // an answer.
        auto* b = new KitTwice("Buy row · 3 Quanta", "Buy row", "adds a row.", "Sure? 3 Quanta", [&ran] {
            ++ran;
            return true;
        });
        row->addWidget(b);
        window.resize(300, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The tip passed in has no such ending; the button adds it.
        QVERIFY(b->toolTip().endsWith(" Press twice."));
        QVERIFY(b->width() >= KitTwice::MIN_W);
        for (int i = 0; i < presses; ++i) {
            click_at(&window, centre_in(b, &window));
            if (i == 0) {
                QCOMPARE(b->text(), QStringLiteral("Sure? 3 Quanta"));
                if (wait_ms) {
                    QTest::qWait(wait_ms);
                    // The label has to fall back by itself, before another press comes.
                    QCOMPARE(b->text(), QStringLiteral("Buy row · 3 Quanta"));
                }
            }
        }
        QCOMPARE(ran, runs);
        // After a sent action the button stays disabled and its tip says why, which is what blocks
        // a repeat.
        if (runs) {
            QVERIFY(!b->isEnabled());
            QVERIFY(b->toolTip().contains("sent; waiting for the server."));
        } else if (wait_ms) {
            QVERIFY(b->armed());
        }
    }

    void not_sent_or_refused_is_plain_again()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        bool goes = false;
        // Captured by reference, so the same button can fail to send first and succeed later. The
        // tip already ends with "Press twice." and must not get it a second time.
        auto* b = new KitTwice("Sell", "Sell", "sells it. Press twice.", "Sure?", [&goes] { return goes; });
        row->addWidget(b);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!b->toolTip().endsWith("Press twice. Press twice."));
        click_at(&window, centre_in(b, &window));
        click_at(&window, centre_in(b, &window));
        // The action ran and returned false, so the button must be usable at once and not wait for
        // an answer that will not come.
        QVERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("Sell"));
        QVERIFY(!b->waiting());
        goes = true;
        click_at(&window, centre_in(b, &window));
        click_at(&window, centre_in(b, &window));
        QVERIFY(b->waiting());
        // Ends the wait from outside: the button is enabled again and the waiting text leaves its
        // tip.
        b->refused();
        QVERIFY(b->isEnabled());
        QCOMPARE(b->toolTip(), b->plain_tip());
        // A button that is not allowed must not even arm.
        b->set_allowed(false);
        click_at(&window, centre_in(b, &window));
        QVERIFY(!b->armed());
    }
};

QTEST_MAIN(TwiceTest)
#include "test_twice.moc"
