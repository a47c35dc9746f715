// The quest sheet's requests pressed at points of its window: what each sends, the pending look
// until the board's answer counter moves, the answer on the status line, and the waypoint that
// follows a held contract's goal.
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/status_line.h"
#include "skills/quest_panel.h"
#include "skills/waypoint_marker.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* SNAP = R"({"board":{"pin":"w1","answer":{"n":1},
    "rows":[{"id":"d1","src":"daily","label":"Daily","state":"held","text":"Mine ore","have":0,"need":4,"reroll":true},
            {"id":"w1","src":"warrant","label":"Warrant","state":"held","text":"Hunt the Lancer",
             "goal":{"layer":"surface","cell":[5,7],"label":"Lancer"}},
            {"id":"s1","src":"supply","label":"Supply","state":"offer","text":"Bring ore","take_here":true}]}})";

struct Sheet {
    QWidget window;
    QuestPanel* panel = nullptr;
    WaypointMarker marker;
    QStringList sent;
    int cleared = 0;
    Sheet()
    {
        window.resize(760, 900);
        panel = new QuestPanel(&window);
        panel->setGeometry(0, 0, 720, 900);
        panel->order_asked = [this](const Dict& op) { sent << QString::fromUtf8(engine::json::write(Var(op))); };
        panel->waypoint_asked = [this](const Dict& goal) { marker.set_goal(goal, "quest"); };
        panel->waypoint_cleared = [this] {
            ++cleared;
            marker.clear("quest");
        };
        window.show();
        panel->refresh(obj(SNAP));
        panel->open_at("haven", "", false);
        frames(3);
    }
    static void frames(int n = 2)
    {
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
    QAbstractButton* button(const QString& card, const QString& name) const
    {
        const QuestPanel::Card* c = panel->card_of(card);
        if (!c) return nullptr;
        return c->buttons.value(name).data();
    }
    bool press(const QString& card, const QString& name)
    {
        // The sheet shows one card at a time: its journal picks the card first.
        if (panel->focus() != card) {
            panel->open_at("haven", card, false);
            frames(3);
        }
        QAbstractButton* b = button(card, name);
        if (!b || !b->isVisible()) return false;
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(b);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(b, &window));
        frames();
        return true;
    }
    // The snapshot with the board's rows and answer changed.
    void board(const std::function<void(Dict&)>& edit)
    {
        Dict snap = obj(SNAP);
        Dict b = snap.get_dict("board");
        edit(b);
        snap.insert("board", b);
        panel->refresh(snap);
        frames();
    }
    static void set_row(Dict& b, const QString& id, const char* key, const Var& v)
    {
        Array rows = b.get_array("rows");
        for (Var& r : rows) {
            if (r.get_text("id") != id) continue;
            Dict d = r.dict();
            d.insert(QString::fromLatin1(key), v);
            r = Var(d);
        }
        b.insert("rows", rows);
    }
};

}  // namespace

class QuestRequestsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    void cleanup() { engine::FrameLoop::instance().reset(); }

    // Unpin sends a null id and its card's Unpin waits; a progress tick leaves it waiting; the
    // moved counter shows the refusal and frees it.
    void unpin_waits_for_the_counter()
    {
        Sheet s;
        QVERIFY(s.press("w1", "pin"));
        QCOMPARE(s.sent, QStringList{R"({"op":"board_pin","id":null})"});
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Pin sent; waiting for the server."));
        QVERIFY(!s.button("w1", "pin")->isEnabled());
        QCOMPARE(s.button("w1", "pin")->toolTip(), QStringLiteral("Unpin: sent; waiting for the server."));
        QVERIFY(s.button("w1", "drop")->isEnabled());
        // A progress tick: same counter, still waiting.
        s.board([](Dict& b) { Sheet::set_row(b, "d1", "have", 1); });
        QVERIFY(!s.button("w1", "pin")->isEnabled());
        s.board([](Dict& b) {
            Sheet::set_row(b, "d1", "have", 1);
            b.insert("answer", Dict{{"n", 2}, {"refused", true}, {"note", "Nothing to unpin."}});
        });
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Nothing to unpin."));
        QCOMPARE(s.panel->warn_line(), QStringLiteral("! Nothing to unpin."));
        QVERIFY(s.button("w1", "pin")->isEnabled());
    }

    // Take and Reroll send the row's id; a press on another card does not free the first; with
    // no answer the marks and the wait line end after 5 s.
    void presses_without_answer_end_after_the_wait()
    {
        Sheet s;
        QVERIFY(s.press("s1", "take"));
        QVERIFY(s.press("d1", "reroll"));
        QCOMPARE(s.sent, (QStringList{R"({"op":"board_take","id":"s1"})", R"({"op":"board_reroll","id":"d1"})"}));
        QVERIFY(!s.button("s1", "take")->isEnabled());
        QVERIFY(!s.button("d1", "reroll")->isEnabled());
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Reroll sent; waiting for the server."));
        engine::FrameLoop::instance().advance(5.2, 0.25);
        Sheet::frames();
        QVERIFY(s.button("s1", "take")->isEnabled());
        QVERIFY(s.button("d1", "reroll")->isEnabled());
        QCOMPARE(s.panel->status_line()->text(), QString());
    }

    // The Waypoint press marks the goal; the label follows; a moved goal moves it; a row handed
    // in or gone clears it.
    void the_waypoint_follows_the_row_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("handed in") << "done";
        QTest::newRow("gone") << "gone";
    }
    void the_waypoint_follows_the_row()
    {
        QFETCH(QString, end);
        Sheet s;
        QCOMPARE(s.button("w1", "waypoint")->text(), QStringLiteral("Waypoint"));
        QVERIFY(s.press("w1", "waypoint"));
        QCOMPARE(s.panel->waypoint_row(), QStringLiteral("w1"));
        QCOMPARE(s.marker.goal().cell, QPoint(5, 7));
        QCOMPARE(s.button("w1", "waypoint")->text(), QStringLiteral("Waypoint set"));
        QVERIFY(s.sent.isEmpty());
        s.board([](Dict& b) { Sheet::set_row(b, "w1", "goal", Var(obj(R"({"layer":"surface","cell":[9,2],"label":"Lancer"})"))); });
        QCOMPARE(s.marker.goal().cell, QPoint(9, 2));
        QCOMPARE(s.button("w1", "waypoint")->text(), QStringLiteral("Waypoint set"));
        s.board([&](Dict& b) {
            if (end == u"done") {
                Sheet::set_row(b, "w1", "state", "done");
            } else {
                Array rows = b.get_array("rows");
                rows.removeAt(1);
                b.insert("rows", rows);
            }
        });
        QCOMPARE(s.cleared, 1);
        QVERIFY(s.marker.goal().empty());
        QCOMPARE(s.panel->waypoint_row(), QString());
    }

    // A legacy board's cards carry no buttons, and nothing is sent.
    void the_legacy_board_has_no_buttons()
    {
        Sheet s;
        s.panel->refresh(obj(R"({"contracts":[{"text":"Mine ore","done":false,"xp":20}]})"));
        Sheet::frames(3);
        QVERIFY(s.panel->legacy());
        for (QAbstractButton* b : s.panel->findChildren<QAbstractButton*>())
            QVERIFY2(!b->objectName().startsWith("Btn_") || !b->isVisible(), qPrintable(b->objectName()));
        s.panel->_ask("board_take", "d1");
        QVERIFY(s.sent.isEmpty());
    }
};

QTEST_MAIN(QuestRequestsTest)
#include "quest_requests_test.moc"
