// The item card as a player uses it: its buttons pressed at their place become the requests
// the wiring table sends, a confirm button asks twice on the test clock, it rebuilds only on a
// new stamp and hides when the module leaves; and where it stands: inside its room, down to the
// room's bottom with its body scrolling under the fade, dragged within the sheet and home again
// when closed, refitted when its room moves or the dock bar lifts.

#include "art/module_card.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "hangar/item_inspector.h"
#include "hud/panel_wiring.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict ship(int id, bool berthed, const Array& fitted = {})
{
    return Dict{{"id", id}, {"name", QStringLiteral("Ship %1").arg(id)}, {"in_space", !berthed}, {"fitted", fitted}};
}

Dict weapon(const QString& id, const QString& grade = QStringLiteral("Common"))
{
    return Dict{{"id", id},       {"name", "Pulse Laser"}, {"grade", grade},       {"slot", "weapon"},
                {"faction", "humans"}, {"quality", 80},  {"durability", 60},      {"rank", 3},
                {"rank_step", Dict{{"iron", 2}}},        {"research", 30},        {"research_key", "weapon"},
                {"lines", Array{"DPS 14. Range 3. Fires at the locked target."}}};
}

// Docked, m1 fitted on ship 1, m2 in the stash, with Quanta, Scrip and iron to spend.
Dict world()
{
    return Dict{{"docked", true},
                {"quanta", 2},
                {"scrip", 1000000},
                {"materials", Dict{{"iron", 10}}},
                {"ships", Array{ship(1, true, Array{weapon("m1")}), ship(2, true)}},
                {"stash", Array{weapon("m2")}}};
}

// The card in a window standing in for the HUD layer, with the requests its signals make.
struct Rig : PanelWiring::Sink {
    QWidget window;
    ItemInspector* card = nullptr;
    QList<Dict> sent;
    Rig()
    {
        window.resize(1280, 720);
        card = new ItemInspector(&window);
        auto route = [this](const char* signal, const Dict& args) {
            PanelWiring::route(QStringLiteral("inspector"), QString::fromLatin1(signal), args, *this);
        };
        QObject::connect(card, &ItemInspector::fit_asked, card, [route](const Var& i, const Var& s) {
            route("fit_asked", Dict{{"item_id", i}, {"ship_id", s}});
        });
        QObject::connect(card, &ItemInspector::remove_asked, card, [route](const Var& i, const Var& s) {
            route("remove_asked", Dict{{"item_id", i}, {"ship_id", s}});
        });
        QObject::connect(card, &ItemInspector::upgrade_asked, card, [route](const Var& i) { route("upgrade_asked", Dict{{"item_id", i}}); });
        QObject::connect(card, &ItemInspector::quanta_buy_asked, card, [route](qint64 q) { route("quanta_buy_asked", Dict{{"qty", q}}); });
        QObject::connect(card, &ItemInspector::rank_asked, card, [route](const Var& i, const Var& s, const QString& d) {
            route("rank_asked", Dict{{"item_id", i}, {"ship_id", s}, {"direction", d}});
        });
        QObject::connect(card, &ItemInspector::repair_asked, card, [route](const Var& i, const Var& s) {
            route("repair_asked", Dict{{"item_id", i}, {"ship_id", s}});
        });
        QObject::connect(card, &ItemInspector::break_down_asked, card, [route](const Var& i) { route("break_down_asked", Dict{{"item_id", i}}); });
        QObject::connect(card, &ItemInspector::research_asked, card, [route](const Var& i) { route("research_asked", Dict{{"item_id", i}}); });
        window.show();
        QCoreApplication::processEvents();
    }
    bool send(const Dict& op) override
    {
        sent << op;
        return true;
    }
    bool send_cued(const Dict& op, const QString&, const QString&) override { return send(op); }
    void open(const QString&, const Dict&) override {}
    bool call(const QString&, const Dict&) override { return true; }

    void frames(int n = 3)
    {
        for (int i = 0; i < n; ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            QCoreApplication::processEvents();
        }
    }
    void open(const QString& id, int selected = 1, ItemInspector::RoomOf room = {}, const Dict& snap = world())
    {
        card->open_item(Var(id), Var(selected), snap, std::move(room));
        frames();
    }
    TipButton* button(const char* name) const
    {
        for (TipButton* b : card->findChildren<TipButton*>(QString::fromLatin1(name)))
            if (b->isVisible()) return b;
        return nullptr;
    }
    TipButton* button_text(const QString& text) const
    {
        for (TipButton* b : card->findChildren<TipButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }
    void press(QAbstractButton* b)
    {
        QVERIFY(b && b->isVisible());
        if (ItemInspector* c = card; c->body_scroll()->isAncestorOf(b)) c->body_scroll()->ensureWidgetVisible(b);
        QCoreApplication::processEvents();
        click_at(&window, centre_in(b, &window));
        frames(1);
    }
    // A room in the window's coordinates, given as the card's room giver gives it.
    ItemInspector::RoomOf room_of(QRectF* room)
    {
        return [room] { return *room; };
    }
};

}  // namespace

// A panel of the room group, as the fitting panel is.
class GroupRoom : public QWidget {
    Q_OBJECT
public:
    explicit GroupRoom(QWidget* parent) : QWidget(parent)
    {
        engine::Groups::add(this, QString::fromLatin1(ItemInspector::ROOM_GROUP));
    }
    QRectF room;  // in this panel's coordinates
    Q_INVOKABLE QRectF inspector_room() const
    {
        if (!isVisible()) return {};
        return room.translated(QPointF(mapTo(window(), QPoint(0, 0))));
    }
};

class ItemInspectorTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init()
    {
        user_.open_settings(QStringLiteral("corvan_settings.cfg"), true);
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Kit::set_reduce_motion(true);
        Kit::dock_lifted = false;
    }
    void cleanup()
    {
        Kit::set_reduce_motion(false);
        Kit::dock_lifted = false;
        user_.close_settings();
    }

    // Every press becomes the request the wiring table sends for it.
    void presses_become_requests()
    {
        Rig rig;
        rig.open("m1");
        QVERIFY(rig.card->isVisible());
        // 2 Quanta of the 5 a raise costs: Raise waits, and 3 more are offered.
        QVERIFY(!rig.button("Raise")->isEnabled());
        rig.press(rig.button("Raise"));
        rig.press(rig.button_text("Buy 3"));
        Dict rich = world();
        rich.insert("quanta", 10);
        rig.card->refresh(rich);
        rig.press(rig.button("Raise"));
        rig.press(rig.button("RankDown"));
        rig.press(rig.button("RankUp"));
        rig.press(rig.button("Repair"));
        QCOMPARE(rig.sent, (QList<Dict>{Dict{{"op", "quanta_buy"}, {"qty", 3}}, Dict{{"op", "quanta_upgrade"}, {"item", "m1"}},
                                        Dict{{"op", "rank"}, {"item", "m1"}, {"ship", 1}, {"direction", "down"}},
                                        Dict{{"op", "rank"}, {"item", "m1"}, {"ship", 1}, {"direction", "up"}},
                                        Dict{{"op", "repair"}, {"item", "m1"}, {"ship", 1}}}));
        rig.sent.clear();
        rig.press(rig.button("Remove"));
        QCOMPARE(rig.sent, (QList<Dict>{Dict{{"op", "remove"}, {"item", "m1"}, {"ship", 1}}}));
        QVERIFY(rig.card->isHidden());
        // A stash module: Fit keeps the card; Break down and Research each ask twice.
        rig.sent.clear();
        rig.open("m2", 2);
        rig.press(rig.button("Fit"));
        QVERIFY(rig.card->isVisible());
        rig.press(rig.button("Research"));
        rig.press(rig.button("Research"));
        QVERIFY(rig.card->isHidden());
        rig.open("m2", 2);
        rig.press(rig.button("BreakDown"));
        rig.press(rig.button("BreakDown"));
        QCOMPARE(rig.sent, (QList<Dict>{Dict{{"op", "fit"}, {"item", "m2"}, {"ship", 2}},
                                        Dict{{"op", "research_module"}, {"item", "m2"}},
                                        Dict{{"op", "reprocess"}, {"item", "m2"}}}));
    }

    // The first press asks again for 4 seconds of the test clock; a snapshot that changes
    // nothing of the stamp keeps the question.
    void a_confirm_asks_twice()
    {
        Rig rig;
        rig.open("m2", 2);
        TipButton* bd = rig.button("BreakDown");
        rig.press(bd);
        QCOMPARE(bd->text(), QStringLiteral("Sure? Press again"));
        QVERIFY(rig.sent.isEmpty());
        engine::FrameLoop::instance().advance(3.9);
        QCOMPARE(bd->text(), QStringLiteral("Sure? Press again"));
        engine::FrameLoop::instance().advance(0.2);
        QCOMPARE(bd->text(), QStringLiteral("Break down"));
        rig.press(bd);
        Dict renamed = world();
        Array ships = renamed.get_array("ships");
        Dict two = ships[1].dict();
        two.insert("name", "Renamed");
        ships[1] = Var(two);
        renamed.insert("ships", Var(ships));
        const int builds = rig.card->builds();
        rig.card->refresh(renamed);
        QCOMPARE(rig.card->builds(), builds);
        QCOMPARE(bd->text(), QStringLiteral("Sure? Press again"));
        rig.press(bd);
        QVERIFY(rig.card->isHidden());
        QCOMPARE(rig.sent, (QList<Dict>{Dict{{"op", "reprocess"}, {"item", "m2"}}}));
    }

    // A ship docking rebuilds the card though `docked` stays the same.
    void a_ship_docking_rebuilds()
    {
        Rig rig;
        Dict s = world();
        s.insert("ships", Array{ship(1, false, Array{weapon("m1")})});
        rig.open("m1", 1, {}, s);
        QVERIFY(!rig.button("Remove")->isEnabled());
        s.insert("ships", Array{ship(1, true, Array{weapon("m1")})});
        rig.card->refresh(s);
        QVERIFY(rig.button("Remove")->isEnabled());
    }

    void the_module_leaving_hides_the_card()
    {
        Rig rig;
        rig.open("m2", 2);
        Dict s = world();
        s.insert("stash", Array());
        rig.card->refresh(s);
        QVERIFY(rig.card->isHidden());
        rig.card->refresh(world());
        QVERIFY(rig.card->isHidden());
        // A hidden card follows nothing, but hands the stat labels on.
        rig.card->follow(Var("m2"), Var(2));
        QVERIFY(rig.card->isHidden());
        Dict meta = world();
        meta.insert("stat_meta", Dict{{"shield", Dict{{"label", "Shield"}}}});
        rig.card->refresh(meta);
        QCOMPARE(ModuleCard::stat_meta().get_dict("shield").get_text("label"), QStringLiteral("Shield"));
        // Shown, an empty id is not followed.
        rig.open("m2", 2);
        rig.card->follow(Var(QString()), Var(2));
        QCOMPARE(rig.card->item_id().to_text(), QStringLiteral("m2"));
        rig.card->follow(Var("m1"), Var(1));
        QCOMPARE(rig.card->shown_item().get_text("id"), QStringLiteral("m1"));
    }

    void notches()
    {
        QWidget* rare = ItemInspector::notch_glyph(QStringLiteral("Rare"));
        QCOMPARE(rare->property("notch_tier").toInt(), 3);
        QCOMPARE(rare->width(), 33);
        QWidget* odd = ItemInspector::notch_glyph(QStringLiteral("Mythic"));
        QCOMPARE(odd->property("notch_tier").toInt(), 1);
        delete rare;
        delete odd;
    }

    // ---------------------------------------------------------------- placement

    void the_room_keeps_the_card_data()
    {
        QTest::addColumn<QRectF>("room");
        QTest::addColumn<int>("x");
        // The home x is the frame's right edge less the card and 8 (a stat column to its right).
        const double home = Kit::layout()["frame"].right() - 340 - 8;
        QTest::newRow("beside a stat column") << QRectF(200, 60, 700, 500) << 900 - 340;
        QTest::newRow("a narrow room") << QRectF(600, 60, 200, 500) << 600;
        QTest::newRow("a room holding the home") << QRectF(0, 60, 1280, 500) << int(home);
    }
    void the_room_keeps_the_card()
    {
        QFETCH(QRectF, room);
        QFETCH(int, x);
        Rig rig;
        QRectF r = room;
        rig.open("m1", 1, rig.room_of(&r));
        QCOMPARE(rig.card->x(), x);
        // Pinned again from outside, it stays in its room.
        rig.card->move(rig.card->home().x() + 40, rig.card->y());
        rig.frames();
        QCOMPARE(rig.card->x(), std::max(int(room.left()), std::min(rig.card->home().x(), int(room.right() - 340))));
        QVERIFY(rig.card->x() >= room.left());
    }

    // Opened without a room, the card finds the room of the group's panel.
    void the_group_gives_the_room()
    {
        Rig rig;
        auto* giver = new GroupRoom(&rig.window);
        giver->setGeometry(0, 0, 1280, 720);
        giver->room = QRectF(600, 60, 200, 500);
        giver->show();
        giver->lower();
        rig.open("m1");
        QCOMPARE(rig.card->x(), 600);
        // A hidden panel gives no room: the card stands at its home.
        giver->hide();
        rig.card->hide();
        rig.open("m1");
        QCOMPARE(rig.card->x(), rig.card->home().x());
    }

    // Content taller than the room: the card ends at the room's bottom, the body scrolls and
    // the fade shows until the body is at its end.
    void tall_content_ends_at_the_room()
    {
        Rig rig;
        QRectF r(300, 60, 900, 260);
        rig.open("m2", 2, rig.room_of(&r));
        QCOMPARE(rig.card->geometry().bottom() + 1, int(r.bottom()));
        QScrollBar* bar = rig.card->body_scroll()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(rig.card->fade_shows());
        bar->setValue(bar->maximum());
        QVERIFY(!rig.card->fade_shows());
        QWidget* shade = rig.card->findChild<QWidget*>(QStringLiteral("FootShade"));
        QVERIFY(shade && shade->isVisible());
        // Without a room and with little sheet below, it is still ROOM_MIN tall.
        Rig low;
        low.card->move(low.card->x(), 620);
        low.open("m2", 2);
        QCOMPARE(low.card->height(), int(ItemInspector::ROOM_MIN));
    }

    void dragging_clamps_to_the_sheet()
    {
        Rig rig;
        rig.open("m1");
        const QPoint home = rig.card->home();
        QWidget* grip = rig.card->findChild<QWidget*>(QStringLiteral("Grip"));
        QVERIFY(grip);
        const QPoint at = grip->mapTo(&rig.window, grip->rect().center());
        QWidget* hit = widget_at(&rig.window, at);
        QCOMPARE(hit, grip);
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        QMouseEvent far(QEvent::MouseMove, QPointF(grip->rect().center()), QPointF(rig.window.mapToGlobal(QPoint(5000, 5000))),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &far);
        const QRectF sheet = Kit::layout()["sheet"];
        QVERIFY(rig.card->dragged());
        QCOMPARE(rig.card->x(), int(sheet.right() - 8 - rig.card->width()));
        QCOMPARE(rig.card->y(), int(sheet.bottom() - 8 - ItemInspector::ROOM_MIN));
        QMouseEvent up_left(QEvent::MouseMove, QPointF(grip->rect().center()), QPointF(rig.window.mapToGlobal(QPoint(-5000, -5000))),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &up_left);
        QCOMPARE(rig.card->pos(), QPoint(int(sheet.left() + 8), int(sheet.top() + 8)));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->rect().center());
        // A pin while dragged moves the home only; closed, the card goes home.
        rig.card->move(home + QPoint(0, 10));
        rig.frames();
        QCOMPARE(rig.card->pos(), QPoint(int(sheet.left() + 8), int(sheet.top() + 8)));
        rig.press(rig.button("Close"));
        QVERIFY(rig.card->isHidden());
        QVERIFY(!rig.card->dragged());
        QCOMPARE(rig.card->pos(), home + QPoint(0, 10));
    }

    // A room edge that moves by half a pixel or less does not refit; a move of more does; the
    // dock bar lifting refits at the next frame.
    void room_moves_and_the_dock_lift()
    {
        Rig rig;
        QRectF r(200, 60, 900, 500);
        rig.open("m1", 1, rig.room_of(&r));
        const int fits = rig.card->height_fits();
        r.setBottom(r.bottom() + 0.5);
        rig.frames();
        QCOMPARE(rig.card->height_fits(), fits);
        r.setBottom(r.bottom() + 1.0);
        rig.frames();
        QCOMPARE(rig.card->height_fits(), fits + 1);
        Kit::dock_lifted = true;
        rig.frames(1);
        QCOMPARE(rig.card->height_fits(), fits + 2);
        rig.frames();
        QCOMPARE(rig.card->height_fits(), fits + 2);
    }
};

QTEST_MAIN(ItemInspectorTest)
#include "item_inspector_test.moc"
