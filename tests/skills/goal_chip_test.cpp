// The goal chip in a window, pressed at points of the window: what a new goal, a new step and
// an unchanged snapshot do to it (the flash, the closing of an open tracker, no writes at all),
// reduced motion, the phone's chip dropping its count and marks before its text, the tracker
// panel and its Locate button, and what a press asks for.
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_chip.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* WARRANT = R"({"rows":[{"id":"w1","src":"warrant","state":"held","text":"Hunt the Lancer","have":0,"need":1}]})";
const char* SUPPLY = R"({"rows":[{"id":"s1","src":"supply","state":"held","text":"Bring plates","have":2,"need":5}]})";

// A quest line whose tracked section "t" is at its step "a" (or "b" once "a" is done).
Dict line(bool first_done)
{
    Dict q = obj(R"({"core_done":true,"track":"t","cats":[{"id":"x","title":"Trade","sections":[{"id":"t","title":"Trading","done":0,"total":2,
        "steps":[{"id":"a","title":"Sell ore","done":false,"hint":"At the Market.","goal":{"layer":"surface","cell":[3,4]}},
                 {"id":"b","title":"Buy a module","done":false}]}]}]})");
    if (!first_done) return q;
    Array cats = q.get_array("cats");
    Dict cat = cats[0].dict();
    Array sections = cat.get_array("sections");
    Dict sec = sections[0].dict();
    Array steps = sec.get_array("steps");
    Dict a = steps[0].dict();
    a.insert("done", true);
    steps[0] = a;
    sec.insert("steps", steps);
    sec.insert("done", 1);
    sections[0] = sec;
    cat.insert("sections", sections);
    cats[0] = cat;
    q.insert("cats", cats);
    return q;
}

struct Chip {
    QWidget window;
    GoalChip* chip = nullptr;
    QList<QPair<QString, QString>> opened;
    QList<Dict> located;
    int toggles = 0;
    explicit Chip(bool phone = false)
    {
        window.resize(900, 400);
        chip = new GoalChip(&window);
        chip->opened = [this](const QString& id, const QString& tab) { opened << qMakePair(id, tab); };
        chip->locate_asked = [this](const Dict& goal) { located << goal; };
        chip->expand_changed = [this] { ++toggles; };
        fit(phone);
        window.show();
        frames(1);
    }
    void fit(bool phone, double max_w = 600)
    {
        chip->fit(max_w, phone, 300);
        chip->move(20, 20);
        chip->show();
        QCoreApplication::sendPostedEvents();
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
    void press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        frames(1);
    }
};

}  // namespace

class GoalChipTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        engine::FrameLoop::instance().set_manual(true);
    }
    void cleanup()
    {
        Kit::set_reduce_motion(false);
        engine::FrameLoop::instance().reset();
    }

    // Built, the chip shows the Haven board without a flash.
    void starts_at_the_haven_board()
    {
        Chip c;
        QCOMPARE(c.chip->objectName(), QStringLiteral("GoalChip"));
        QCOMPARE(c.chip->line()->text(), QStringLiteral("Visit the Haven board"));
        QVERIFY(c.chip->count_label()->isHidden());
        QVERIFY(c.chip->toolTip().endsWith(QStringLiteral("Opens Quests.")));
        QVERIFY(!c.chip->lit());
        c.press(c.chip);
        QCOMPARE(c.opened, (QList<QPair<QString, QString>>{{"haven", "haven"}}));
    }

    // What a changed pick does: a new id flashes and closes an open tracker, a new step flashes
    // and keeps it open, an unchanged pick writes nothing; reduced motion never flashes.
    void changes_data()
    {
        QTest::addColumn<int>("change");  // 0 new id, 1 new step, 2 unchanged
        QTest::addColumn<bool>("still");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<bool>("stays_open");
        QTest::newRow("new id") << 0 << false << true << false;
        QTest::newRow("new step") << 1 << false << true << true;
        QTest::newRow("unchanged") << 2 << false << false << true;
        QTest::newRow("new id, reduced motion") << 0 << true << false << false;
        QTest::newRow("new step, reduced motion") << 1 << true << false << true;
    }
    void changes()
    {
        QFETCH(int, change);
        QFETCH(bool, still);
        QFETCH(bool, lit);
        QFETCH(bool, stays_open);
        Kit::set_reduce_motion(still);
        Chip c(true);
        c.chip->set_board({}, line(false));
        Chip::frames(60);
        QVERIFY(!c.chip->lit());
        c.chip->set_expanded(true);
        const int writes = c.chip->writes();
        if (change == 0) c.chip->set_board(obj(WARRANT), {});
        else if (change == 1) c.chip->set_board({}, line(true));
        else c.chip->set_board({}, line(false));
        QCOMPARE(c.chip->lit(), lit);
        QCOMPARE(c.chip->expanded(), stays_open && change != 0);
        if (change == 2) QCOMPARE(c.chip->writes(), writes);
        else QVERIFY(c.chip->writes() > writes);
        // The flash ends after 0.6 s.
        Chip::frames(30);
        QCOMPARE(c.chip->lit(), lit);
        Chip::frames(10);
        QVERIFY(!c.chip->lit());
        if (change == 1) QCOMPARE(c.chip->item().get_dict("step").get_text("id"), QStringLiteral("b"));
    }

    // On a phone a long goal keeps its text: the count goes first, then the marks; a desktop
    // shows both.
    void phone_drops_count_and_marks_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("max_w");
        QTest::addColumn<bool>("count");
        QTest::addColumn<bool>("marks");
        QTest::newRow("desktop") << false << 200.0 << true << true;
        QTest::newRow("phone, room for all") << true << 900.0 << true << true;
        QTest::newRow("phone, room for the count") << true << 0.0 << true << false;
        QTest::newRow("phone, no room") << true << 150.0 << false << false;
    }
    void phone_drops_count_and_marks()
    {
        QFETCH(bool, phone);
        QFETCH(double, max_w);
        QFETCH(bool, count);
        QFETCH(bool, marks);
        Chip c(phone);
        const Dict board = obj(R"({"pin":"w1","rows":[{"id":"w1","src":"warrant","state":"held","text":"Hunt the Lancer across the Underdeep",
            "have":0,"need":1,"goal":{"layer":"deep","cell":[2,3]}}]})");
        c.chip->set_board(board, {});
        double w = max_w;
        if (w == 0.0) {
            // Just room for the text and the count.
            const QFontMetricsF fm(c.chip->line()->font());
            w = std::ceil(fm.horizontalAdvance(c.chip->line()->text())) + 2 + 2 * GoalChip::PAD + GoalChip::ROW_GAP +
                c.chip->count_label()->sizeHint().width() + 2;
        }
        c.fit(phone, w);
        QCOMPARE(!c.chip->count_label()->isHidden(), count);
        QCOMPARE(!c.chip->marks_label()->isHidden(), marks);
        QCOMPARE(c.chip->marks_label()->text(), QStringLiteral("· Pinned · Waypoint off"));
        QCOMPARE(c.chip->height(), phone ? 44 : 26);
        if (phone && count) QCOMPARE(c.chip->line()->shown_text(), c.chip->line()->text());
    }

    // The tracker: a desktop shows the panel and a press opens the section; Locate marks the
    // step's place; on a phone a tap opens the panel, whose Quests button opens the section.
    void tracker()
    {
        Chip c;
        c.chip->set_board({}, line(false));
        c.fit(false);
        QVERIFY(c.chip->panel_mode());
        QCOMPARE(c.chip->width(), int(GoalChip::PANEL_W));
        TipButton* locate = c.chip->locate_button();
        QVERIFY(locate->isVisible());
        c.press(locate);
        QCOMPARE(c.located, (QList<Dict>{obj(R"({"layer":"surface","cell":[3,4]})")}));
        QVERIFY(c.opened.isEmpty());
        c.press(c.chip->panel()->findChild<QWidget*>(QStringLiteral("TrackerStep")));
        QCOMPARE(c.opened, (QList<QPair<QString, QString>>{{"ql:t", "tutorial"}}));
        // The next step has no place: no Locate.
        c.chip->set_board({}, line(true));
        c.fit(false);
        QVERIFY(locate->isHidden());

        Chip p(true);
        p.chip->set_board({}, line(false));
        p.fit(true);
        QVERIFY(!p.chip->panel_mode());
        p.press(p.chip);
        QCOMPARE(p.toggles, 1);
        QVERIFY(p.chip->expanded());
        p.fit(true, 400);
        QVERIFY(p.chip->panel_mode());
        QVERIFY(p.chip->quests_button()->isVisible());
        p.press(p.chip->quests_button());
        QCOMPARE(p.opened, (QList<QPair<QString, QString>>{{"ql:t", "tutorial"}}));
        // A tap outside the buttons closes it again.
        p.press(p.chip->panel()->findChild<QWidget*>(QStringLiteral("TrackerStep")));
        QCOMPARE(p.toggles, 2);
        QVERIFY(!p.chip->expanded());
    }
};

QTEST_MAIN(GoalChipTest)
#include "goal_chip_test.moc"
