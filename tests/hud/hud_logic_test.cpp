// The HUD's pure rules: pins, shell glass, the shell fades and the drawer mode.

#include "hud/drawer_mode.h"
#include "hud/hud_pins.h"
#include "hud/shell_fade.h"
#include "hud/shell_glass.h"
#include "kit/kit.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// Checks HUD rules with plain numbers: where pinned widgets land, how a glass column splits, how
// fades advance and when drawers open. The pin tests build real widgets; the others pass
// rectangles, times and flags to static functions and compare the answer. Qt Test runs the private
// slots in the order declared, and a slot ending in _data fills the table for the slot of the same
// name, which runs once per row. The tests share no state, so each can run alone.
class HudLogicTest : public QObject {
    Q_OBJECT

    static Kit::Rects rects_with(const QRectF& box)
    {
        // Builds a small layout for a pin to read: a fixed 1280 x 720 view and one rectangle under
        // the key "box". Passing another box stands for a layout change.
        Kit::Rects r;
        r.view = QRectF(0, 0, 1280, 720);
        r.rects["box"] = box;
        return r;
    }

private Q_SLOTS:
    // ---------------------------------------------------------------- pins

    void a_pin_places_at_once_and_an_empty_rectangle_only_moves()
    {
        QWidget parent;
        auto* sized = new QLabel(&parent);
        auto* moved = new QLabel(&parent);
        moved->resize(70, 20);
        HudPins pins;
        pins.pin(sized, [](const Kit::Rects& r) { return r["box"]; }, true, rects_with(QRectF(10, 20, 200, 50)));
        // A rectangle of zero size means move only. The box's bottom left is (10, 20 + 50) = (10,
        // 70), and the label keeps its own 70 x 20.
        pins.pin(moved, [](const Kit::Rects& r) { return QRectF(r["box"].bottomLeft(), QSizeF(0, 0)); }, false,
                 rects_with(QRectF(10, 20, 200, 50)));
        // In place from the moment it is pinned.
        QCOMPARE(sized->geometry(), QRect(10, 20, 200, 50));
        QCOMPARE(sized->minimumSize(), QSize(200, 50));
        QCOMPARE(moved->geometry(), QRect(10, 70, 70, 20));
        // A new layout re-applies both in one pass; the moved one keeps its size.
        QCOMPARE(pins.apply_all(rects_with(QRectF(400, 30, 120, 40))), 2);
        QCOMPARE(sized->geometry(), QRect(400, 30, 120, 40));
        // The minimum has to shrink as well: a leftover minimum of 200 x 50 would stop the label
        // from going down to 120 x 40.
        QCOMPARE(sized->minimumSize(), QSize(120, 40));
        QCOMPARE(moved->geometry(), QRect(400, 70, 70, 20));
    }

    void a_freed_widgets_pin_is_skipped()
    {
        QWidget parent;
        auto* gone = new QLabel(&parent);
        auto* kept = new QLabel(&parent);
        HudPins pins;
        int calls = 0;
        pins.pin(gone, [&](const Kit::Rects& r) { ++calls; return r["box"]; }, false, rects_with(QRectF(0, 0, 10, 10)));
        pins.pin(kept, [](const Kit::Rects& r) { return r["box"]; }, false, rects_with(QRectF(0, 0, 10, 10)));
        delete gone;
        // Pinning already ran the function once for the first placement, so the count starts again
        // here.
        calls = 0;
        QCOMPARE(pins.apply_all(rects_with(QRectF(5, 5, 30, 30))), 1);
        QCOMPARE(calls, 0);
        QCOMPARE(kept->geometry(), QRect(5, 5, 30, 30));
        QCOMPARE(pins.size(), 2);  // never removed
    }

    void a_pin_that_changes_nothing_writes_nothing()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* w = new QLabel(&parent);
        HudPins pins;
        pins.pin(w, [](const Kit::Rects& r) { return r["box"]; }, true, rects_with(QRectF(10, 10, 100, 40)));
        int moves = 0;
        struct Count : QObject {
            int* n;
            Count(int* c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Move || e->type() == QEvent::Resize) ++*n;
                return false;
            }
        } count(&moves);
        // Installed after the pin call, so the first placement is not counted and any event seen
        // comes from apply_all().
        w->installEventFilter(&count);
        pins.apply_all(rects_with(QRectF(10, 10, 100, 40)));
        QCOMPARE(moves, 0);
    }

    // ---------------------------------------------------------------- shell glass

    void glass_joins_within_16_px_data()
    {
        QTest::addColumn<double>("content_end");
        QTest::addColumn<double>("foot_top");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<double>("head_bottom");
        // Head ends at content + 10, but never above the shell head (114).
        QTest::newRow("16 apart joins") << 400.0 << 426.0 << true << 700.0;
        QTest::newRow("17 apart separates") << 400.0 << 427.0 << false << 410.0;
        QTest::newRow("short list keeps the shell head") << 30.0 << 600.0 << false << 114.0;
        QTest::newRow("content past the foot joins") << 650.0 << 600.0 << true << 700.0;
    }
    void glass_joins_within_16_px()
    {
        QFETCH(double, content_end);
        QFETCH(double, foot_top);
        QFETCH(bool, joined);
        QFETCH(double, head_bottom);
        const QRectF col(8, 8, 278, 692);
        const ShellGlass::Panes p = ShellGlass::place(col, 114, content_end, foot_top);
        QCOMPARE(p.joined, joined);
        QCOMPARE(p.head.top(), col.top());
        QCOMPARE(p.head.bottom(), head_bottom);
        if (joined) {
            QVERIFY(p.foot.isEmpty());
        } else {
            QCOMPARE(p.foot.top(), foot_top);
            QCOMPARE(p.foot.bottom(), col.bottom());
        }
    }

    void a_foot_in_its_own_column_never_joins()
    {
        const QRectF col(500, 8, 278, 464);
        const QRectF side(216, 8, 278, 464);
        // In one column these numbers would join, since the gap is 410 - (400 + 10) = 0. The
        // optional last rectangle puts the foot in another column, and that alone keeps the panes
        // apart.
        const ShellGlass::Panes p = ShellGlass::place(col, 114, 400, 410, side);
        QVERIFY(!p.joined);
        QCOMPARE(p.foot.left(), side.left());
        QCOMPARE(p.foot.top(), 410.0);
    }

    void the_list_end_follows_what_shows_data()
    {
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("scrolled");
        QTest::addColumn<double>("end");
        // The list starts at 100 in a view 400 high. Its end is 100 + content - scrolled, held to
        // 500 at most: 100 + 120 = 220, 100 + 900 is cut to 500, and 100 + 900 - 700 = 300.
        QTest::newRow("short") << 120.0 << 0.0 << 220.0;
        QTest::newRow("longer than the view") << 900.0 << 0.0 << 500.0;
        QTest::newRow("scrolled to its end") << 900.0 << 700.0 << 300.0;
        QTest::newRow("empty") << 0.0 << 0.0 << 100.0;
    }
    void the_list_end_follows_what_shows()
    {
        QFETCH(double, content);
        QFETCH(double, scrolled);
        QFETCH(double, end);
        QCOMPARE(ShellGlass::list_end(100, 400, content, scrolled), end);
    }

    // ---------------------------------------------------------------- fades

    void the_sheet_scrim_fades_over_the_quick_duration()
    {
        double o = 0.0;
        // Seventeen steps of 0.01 s cover 0.17 of the 0.18 s fade, about 0.94.
        for (int i = 0; i < 17; ++i) o = ShellFade::scrim_step(o, true, 0.01, false);
        QVERIFY(o > 0.9 && o < 1.0);
        // This step is a little over 0.01 so that the sum, 0.181 s, passes the end in spite of
        // rounding; the result is held at 1.
        o = ShellFade::scrim_step(o, true, 0.011, false);
        QCOMPARE(o, 1.0);
        // Closing takes as long; a still interface jumps both ways.
        o = ShellFade::scrim_step(1.0, false, 0.09, false);
        QVERIFY(qAbs(o - 0.5) < 1e-9);
        QCOMPARE(ShellFade::scrim_step(0.0, true, 0.0, true), 1.0);
        QCOMPARE(ShellFade::scrim_step(0.7, false, 0.0, true), 0.0);
    }

    void the_command_bar_fades_in_a_sixth_of_a_second()
    {
        // The rate is 6 per second: 1/12 s adds 0.5 and 1/60 s takes off 0.1. A long step of 1 s
        // stops at 1.
        QCOMPARE(ShellFade::command_step(0.0, true, 1.0 / 12.0, false), 0.5);
        QCOMPARE(ShellFade::command_step(0.5, true, 1.0, false), 1.0);
        QCOMPARE(ShellFade::command_step(0.3, false, 1.0 / 60.0, false), 0.2);
        QCOMPARE(ShellFade::command_step(0.3, false, 0.0, true), 0.0);
    }

    void the_command_bar_rules_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("pointer far above") << "" << false;
        QTest::newRow("pointer 24 px above the bar") << "near" << true;
        QTest::newRow("pointer 25 px above the bar") << "just_out" << false;
        QTest::newRow("pointer near, but outside the centre") << "side" << false;
        QTest::newRow("pointer within 8 px of the shown bar") << "around" << true;
        QTest::newRow("pointer 9 px beside the shown bar") << "around_out" << false;
        QTest::newRow("after an order key") << "order" << true;
        QTest::newRow("the tutorial points at it") << "hint" << true;
        QTest::newRow("touch with a ship") << "touch" << true;
        QTest::newRow("touch without a ship") << "touch_empty" << false;
        QTest::newRow("docked, even after an order") << "docked" << false;
        QTest::newRow("a centre screen open, pointer on it") << "centre" << false;
    }
    void the_command_bar_rules()
    {
        QFETCH(QString, change);
        QFETCH(bool, wanted);
        ShellFade::CommandInputs in;
        in.pointer_known = true;
        in.centre = QRectF(292, 0, 696, 720);
        in.command = QRectF(300, 560, 680, 60);
        in.bar = QRectF(300, 570, 680, 50);
        in.pointer = QPointF(640, 300);
        // The command area starts at y = 560, so 536 is 24 px above it and still counts, while 535
        // is 25 px above and does not.
        if (change == "near") in.pointer = QPointF(640, 536);
        if (change == "just_out") in.pointer = QPointF(640, 535);
        if (change == "side") in.pointer = QPointF(200, 600);
        if (change == "around" || change == "around_out") {
            in.bar_visible = true;
            // The centre is narrowed to 400..800 so that the pointer falls outside it and only the
            // rule about the shown bar can answer. The bar's left edge is 300, so 292 is 8 px away
            // and 291 is 9.
            in.centre = QRectF(400, 0, 400, 720);
            in.pointer = QPointF(change == "around" ? 292 : 291, 600);
        }
        if (change == "order" || change == "docked") in.command_left = 2.5;
        if (change == "hint") in.hint_key = "command_bar";
        if (change == "touch" || change == "touch_empty") {
            in.touch = true;
            in.has_ship = change == "touch";
        }
        if (change == "docked") in.docked = true;
        if (change == "centre") {
            // The pointer is on the bar itself, so it is the open centre screen that keeps the bar
            // away.
            in.centre_open = true;
            in.pointer = QPointF(640, 590);
        }
        QCOMPARE(ShellFade::command_wanted(in), wanted);
    }

    // ---------------------------------------------------------------- drawers

    void drawer_mode_follows_the_shell_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<QString>("opened");  // after asking for the fleet drawer
        // Phone, sheet or docked each turn drawer mode on, but only phone and docked show tabs. On
        // the sheet fold the request for the fleet drawer therefore comes back empty. The top
        // value alone changes nothing, as the first two rows show.
        QTest::newRow("desktop") << false << 0.0 << false << false << false << false << QString();
        QTest::newRow("desktop shell") << false << 40.0 << false << false << false << false << QString();
        QTest::newRow("sheet fold") << false << 40.0 << true << false << true << false << QString();
        QTest::newRow("docked") << false << 40.0 << false << true << true << true << "fleet_col";
        QTest::newRow("phone") << true << 0.0 << false << false << true << true << "fleet_col";
    }
    void drawer_mode_follows_the_shell()
    {
        QFETCH(bool, phone);
        QFETCH(double, top);
        QFETCH(bool, sheet);
        QFETCH(bool, docked);
        QFETCH(bool, mode);
        QFETCH(bool, tabs);
        QFETCH(QString, opened);
        const DrawerMode::Shell s{phone, top, sheet, docked};
        QCOMPARE(DrawerMode::drawer_mode(s), mode);
        QCOMPARE(DrawerMode::tabs_shown(s), tabs);
        const QString open = DrawerMode::allowed(s, DrawerMode::ask(s, DrawerMode::FLEET));
        QCOMPARE(open, opened);
        // Outside drawer mode both columns show; in it only the open one.
        QCOMPARE(DrawerMode::column_shown(s, DrawerMode::CONTACT, open), !mode);
        // On the sheet fold open is empty, so both columns are hidden; docked or on a phone the
        // fleet column shows and the contact column does not.
        QCOMPARE(DrawerMode::column_shown(s, DrawerMode::FLEET, open), !mode || open == DrawerMode::FLEET);
    }
};

// QTEST_MAIN supplies main() and the QApplication that the labels need. The moc include is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(HudLogicTest)
#include "hud_logic_test.moc"
