// The welcome card: when it shows, its one fill, Later for the rest of the run, the phone's
// scrim and its tap.

#include "hud/welcome_card.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Core sits second, behind a combat category at 0 of 4, so code that read the first category
// instead of looking for the id "core" would call a pilot with a finished core step brand new.
Dict line(qint64 done, qint64 total, bool core_done = false) {
    return Dict{{"core_done", core_done},
                {"cats", Var(Array{Var(Dict{{"id", "combat"}, {"done", 0}, {"total", 4}}),
                                   Var(Dict{{"id", "core"}, {"done", done}, {"total", total}})})}};
}

}  // namespace

class WelcomeCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first row is the plain case for showing the card. The others change the progress, the
    // stamp or the screenshot flag: a "core" stamp still shows it, while one finished step, a
    // "later" stamp or a total of 0 hides it.
    void wanted_data() {
        QTest::addColumn<Dict>("line");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("screenshot");
        QTest::addColumn<bool>("show");
        QTest::newRow("new pilot") << line(0, 7) << "" << false << true;
        QTest::newRow("filled stays") << line(0, 7) << "core" << false << true;
        QTest::newRow("one step done") << line(1, 7) << "core" << false << false;
        QTest::newRow("core finished") << line(0, 7, true) << "" << false << false;
        QTest::newRow("no core steps") << line(0, 0) << "" << false << false;
        QTest::newRow("no core category") << Dict{{"cats", Var(Array{})}} << "" << false << false;
        QTest::newRow("dismissed") << line(0, 7) << "later" << false << false;
        QTest::newRow("screenshots") << line(0, 7) << "" << true << false;
    }
    void wanted() {
        QFETCH(Dict, line);
        QFETCH(QString, stamp);
        QFETCH(bool, screenshot);
        QFETCH(bool, show);
        QCOMPARE(WelcomeCard::wanted(line, stamp, screenshot), show);
    }

    void fills_once_and_later_holds() {
        QWidget layer;
        layer.resize(1280, 720);
        WelcomeCard card(&layer);
        layer.show();
        // sync() returns true when it changed whether the card shows, so the calls below test both
        // the return value and the panel.
        QVERIFY(card.sync(line(0, 7), false));
        QVERIFY(card.panel()->isVisible());
        QCOMPARE(card.title()->text(), QStringLiteral("Start with Core"));
        QVERIFY(card.body()->text().contains(QStringLiteral("first 7 steps")));
        QVERIFY(card.start_button());
        // A changed total does not fill again; nothing changed, nothing to say.
        QVERIFY(!card.sync(line(0, 9), false));
        QVERIFY(card.body()->text().contains(QStringLiteral("first 7 steps")));
        // A done step hides it; the quest line saying otherwise shows it unchanged.
        QVERIFY(card.sync(line(1, 7), false));
        QVERIFY(!card.panel()->isVisible());
        QVERIFY(card.sync(line(0, 7), false));
        // Open Tutorial dismisses for the run and asks for Quests.
        QSignalSpy start(&card, &WelcomeCard::start_asked);
        // The spy has to be connected before this click, since it counts only signals sent after
        // it was made.
        card.start_button()->click();
        QCOMPARE(start.count(), 1);
        QCOMPARE(card.stamp(), QStringLiteral("later"));
        QVERIFY(!card.panel()->isVisible());
        // The quest line alone would show the card again, but the "later" stamp set by the click
        // outranks it.
        QVERIFY(!card.sync(line(0, 7), false));
    }

    void places() {
        const QRectF centre(300, 60, 1000, 800), bar(0, 1000, 1920, 80);
        // Across, the card is centred: 300 + (1000 - 420) / 2 = 590. Down, it spans 230 to 430,
        // ending 30 above the centre's middle at 460.
        QCOMPARE(WelcomeCard::desktop_rect(centre, bar, 420, 200), QRectF(590, 230, 420, 200));
        // With the bar's top up at 480, a card of the same height starts at 180 instead of 230 and
        // ends at 380, which is 100 clear of the bar.
        QCOMPARE(WelcomeCard::desktop_rect(centre, QRectF(0, 480, 800, 60), 500, 200).top(), 180.0);
        // A card that wants 500 in an area 300 high is cut to the area, and one narrower than 420
        // is filled from side to side.
        QCOMPARE(WelcomeCard::phone_rect(QRectF(10, 40, 380, 300), 500), QRectF(10, 40, 380, 300));
        // With room to spare the width stops at 420 and is centred, (800 - 420) / 2 = 190, and the
        // wanted height of 200 is kept.
        QCOMPARE(WelcomeCard::phone_rect(QRectF(0, 40, 800, 300), 200), QRectF(190, 40, 420, 200));
    }

    void phone_scrim() {
        QWidget layer;
        layer.resize(800, 480);
        WelcomeCard card(&layer);
        layer.show();
        // The card must be showing before place() is called, because the scrim goes with a visible
        // card.
        card.sync(line(0, 7), false);
        card.place(false, QRectF(0, 0, 800, 400), QRectF(0, 420, 800, 60), QRectF(0, 40, 800, 380));
        QVERIFY(!card.scrim()->isVisible());  // never on a desktop
        QSignalSpy shown(&card, &WelcomeCard::scrim_shown);
        // The spy was made after the desktop placement, so its single count belongs to this switch
        // to the phone layout.
        card.place(true, QRectF(0, 0, 800, 400), QRectF(0, 420, 800, 60), QRectF(0, 40, 800, 380));
        QVERIFY(card.scrim()->isVisible());
        QCOMPARE(shown.count(), 1);
        QVERIFY(card.panel()->geometry().height() <= 380);
        QCOMPARE(card.panel()->geometry().top(), 40);
        // A tap on the dimmed map dismisses it for the run.
        QTest::mouseClick(card.scrim(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(card.stamp(), QStringLiteral("later"));
        QVERIFY(!card.panel()->isVisible());
        QVERIFY(!card.scrim()->isVisible());
    }
};

QTEST_MAIN(WelcomeCardTest)
#include "welcome_card_test.moc"
