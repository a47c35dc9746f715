// HUD rectangles: the worked columns, edge widths, the shell state and placement.

#include "engine/frame_loop.h"
#include "kit/kit_panel.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// One value for each shell global that the tests vary. The defaults are the plain desktop: no top
// bar, rail or strip, no sheet workspace, and the dock not lifted.
struct Shell {
    double top = 0, rail = 0, strip = 0;
    bool sheet = false, lifted = false;
};

// Writes the Kit globals directly instead of going through set_shell, so it works from whatever
// state the last test left. docked_workspace has no field in Shell and is cleared on each call; a
// test that needs it sets it afterwards.
void set(const Shell& s)
{
    Kit::shell_top = s.top;
    Kit::rail_w = s.rail;
    Kit::strip_w = s.strip;
    Kit::sheet_workspace = s.sheet;
    Kit::dock_lifted = s.lifted;
    Kit::docked_workspace = false;
}

}  // namespace

// Layout reads its shell state from Kit globals, so the tests share that state and rely on init to
// put it back. The data-driven tests compare Kit::layout with rectangles worked out by hand, while
// the later ones check the setters and how widgets follow the named rectangles.
class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so a row may change
    // arguments, shell or tree without undoing it.
    void init()
    {
        Platform::set_user_args(QStringList{});
        Kit::set_window_scale(0.0);
        // Three tests hand the tree a window that lives on their stack. It is gone once the test
        // returns, so the tree is emptied before the next layout is asked for.
        Kit::set_tree(nullptr);
        Kit::_reset_phone();
        set(Shell{});
    }
    void cleanup() { init(); }

    void worked_columns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("want");
        struct Row {
            const char* name;
            QRectF desk, lifted, phone, shell;
        };
        // Rectangles are x, y, width, height. On the 1280 desktop the centre is 1280 - 2 * 292 =
        // 696, and the bar's top is 720 - 62 - 4 = 654. Lifting moves dock_top from 644 to 634
        // while its bottom stays at 706, so command, sheet, chat and popup each end 10 higher. In
        // the shell, the sheet begins at rail plus strip, 76 + 58 = 134, and is 1422 - 134 = 1288
        // wide.
        const Row rows[] = {
            {"centre", {292, 0, 696, 720}, {292, 0, 696, 720}, {0, 0, 960, 540}, {76, 0, 1346, 800}},
            {"plate", {300, 8, 680, 40}, {300, 8, 680, 40}, {60, 8, 840, 44}, {84, 0, 1330, 40}},
            {"bar", {292, 654, 696, 62}, {292, 654, 696, 62}, {0, 480, 960, 56}, {76, 734, 1346, 62}},
            {"dock_top", {292, 644, 696, 62}, {292, 634, 696, 72}, {0, 480, 960, 56}, {76, 724, 1346, 62}},
            {"command", {300, 576, 680, 60}, {300, 566, 680, 60}, {8, 412, 944, 60}, {84, 656, 1330, 60}},
            {"sheet", {294, 60, 692, 576}, {294, 60, 692, 566}, {8, 56, 944, 420}, {134, 40, 1288, 676}},
            {"fleet_col", {8, 8, 278, 704}, {8, 8, 278, 704}, {8, 8, 278, 524}, {84, 48, 278, 744}},
            {"contact_side", {994, 8, 278, 704}, {994, 8, 278, 704}, {390, 8, 278, 524}, {1136, 48, 278, 744}},
            {"fleet_box", {16, 106, 268, 518}, {16, 106, 268, 518}, {16, 106, 268, 338}, {92, 146, 268, 558}},
            {"contact_box", {1002, 106, 268, 428}, {1002, 106, 268, 428}, {682, 106, 268, 414}, {1144, 146, 268, 468}},
            {"sector", {1002, 106, 262, 578}, {1002, 106, 262, 578}, {398, 16, 262, 488}, {1144, 146, 262, 618}},
            {"hold", {20, 632, 254, 52}, {20, 632, 254, 52}, {20, 452, 254, 52}, {96, 712, 254, 52}},
            {"chat", {410, 56, 460, 580}, {410, 56, 460, 570}, {250, 56, 460, 416}, {519, 48, 460, 668}},
            {"popup", {292, 56, 696, 584}, {292, 56, 696, 574}, {0, 56, 960, 420}, {76, 48, 1346, 672}},
            {"dock_room", {294, 654, 692, 62}, {294, 654, 692, 62}, {8, 480, 944, 56}, {84, 734, 1330, 62}},
        };
        // The 15 rows become 60 tests, named by column and rectangle, so a failure says which
        // layout broke.
        for (const Row& r : rows) {
            QTest::addRow("desktop %s", r.name) << "desktop" << r.name << r.desk;
            QTest::addRow("lifted %s", r.name) << "lifted" << r.name << r.lifted;
            QTest::addRow("phone %s", r.name) << "phone" << r.name << r.phone;
            QTest::addRow("shell %s", r.name) << "shell" << r.name << r.shell;
        }
    }

    // The desktop column takes none of the branches below: it is the state init leaves, with the
    // 1280 by 720 view.
    void worked_columns()
    {
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(QRectF, want);
        QRectF view(0, 0, 1280, 720);
        if (column == "lifted") set(Shell{0, 0, 0, false, true});
        if (column == "phone") {
            // The phone layout needs the argument as well as the smaller view; the two sizes must
            // agree. The next init clears the argument again.
            Platform::set_user_args(QStringList{"--view=960x540"});
            view = QRectF(0, 0, 960, 540);
        }
        if (column == "shell") {
            // Top 40, rail 76, strip 58 and a sheet workspace. The setter returns true because
            // init left all of these at zero or false.
            QVERIFY(Kit::set_shell(40, 76, 58, true));
            view = QRectF(0, 0, 1422, 800);
        }
        const Kit::Rects r = Kit::layout(view);
        QCOMPARE(r[name], want);
        QCOMPARE(r.phone, column == "phone");
        // Some names are second names for one rectangle. These checks run in all four columns, so
        // plate and capsule, bar and dock, and the sheet with its three frame kinds must stay
        // equal in each layout.
        if (name == "plate") QCOMPARE(r["capsule"], want);
        if (name == "bar") QCOMPARE(r["dock"], want);
        if (name == "sheet") {
            for (const char* k : {"frame", "frame_short", "fitting"}) QCOMPARE(r[k], want);
        }
    }

    // The same view and shell state give the same rectangles, whatever ran between.
    void layout_is_pure()
    {
        // The phone-sized call in between has its result dropped; it is there to disturb any state
        // that layout might keep from one call to the next.
        const Kit::Rects a = Kit::layout(QRectF(0, 0, 1280, 720));
        Kit::layout(QRectF(0, 0, 960, 540));
        const Kit::Rects b = Kit::layout(QRectF(0, 0, 1280, 720));
        QCOMPARE(a.rects, b.rects);
        // Scale is the design height over the view height, here 720 / 720. The root window test
        // has the uneven case, 720 / 700.
        QCOMPARE(a.scale, 1.0);
        QCOMPARE(b.view, QRectF(0, 0, 1280, 720));
        // The view's own position is ignored.
        const Kit::Rects moved = Kit::layout(QRectF(50, 70, 1280, 720));
        QCOMPARE(moved["centre"], a["centre"]);
    }

    // One zero side is enough to make a view count as empty: for 0 by 500 the height of 500 is
    // dropped too, and the whole root size is used.
    void zero_view_uses_the_root_window()
    {
        // Without a tree the root view is the design size.
        const Kit::Rects none = Kit::layout(QRectF(0, 0, 0, 500));
        QCOMPARE(none.view, QRectF(0, 0, 1280, 720));
        QCOMPARE(none["centre"], QRectF(292, 0, 696, 720));
        QWidget window;
        window.resize(1100, 700);
        // From here an empty view means this window's size, 1100 by 700, rather than the design
        // size.
        Kit::set_tree(&window);
        const Kit::Rects r = Kit::layout(QRectF());
        QCOMPARE(r.view, QRectF(0, 0, 1100, 700));
        QCOMPARE(r["fleet"].width(), 280.0);
        QCOMPARE(r.scale, 720.0 / 700.0);
    }

    // The centre is what two equal columns leave: 1272 - 2 * 288 = 696 and 1100 - 2 * 280 = 540.
    // The columns stay at 280 in both narrow rows and at 292 in the wide one, so extra width goes
    // to the centre. A narrow view also has the taller bar, 114 instead of 62.
    void widths_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("col");
        QTest::addColumn<double>("centre");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<double>("bar_h");
        QTest::newRow("1272") << 1272.0 << 288.0 << 696.0 << false << 62.0;
        QTest::newRow("1100") << 1100.0 << 280.0 << 540.0 << true << 114.0;
        QTest::newRow("1000") << 1000.0 << 280.0 << 440.0 << true << 114.0;
        QTest::newRow("1920") << 1920.0 << 292.0 << 1336.0 << false << 62.0;
    }

    void widths()
    {
        QFETCH(double, w);
        QFETCH(double, col);
        QFETCH(double, centre);
        QFETCH(bool, narrow);
        QFETCH(double, bar_h);
        const Kit::Rects r = Kit::layout(QRectF(0, 0, w, 720));
        QCOMPARE(r["fleet"].width(), col);
        QCOMPARE(r["centre"].width(), centre);
        QCOMPARE(r.narrow, narrow);
        QCOMPARE(r["bar"].height(), bar_h);
    }

    // A desktop view too narrow for both columns beside a usable centre takes the columns as
    // drawers: the centre spans the view (less the rail in the shell layout).
    void a_cramped_view_takes_the_columns_as_drawers_data()
    {
        // The limit is a centre of 300 beside two columns of 280. Without a rail 860 - 560 = 300
        // still fits and 859 does not; a rail of 76 moves the same limit to 936.
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("rail");
        QTest::addColumn<bool>("cramped");
        QTest::newRow("860, no rail") << 860.0 << 0.0 << false;
        QTest::newRow("859, no rail") << 859.0 << 0.0 << true;
        QTest::newRow("936 in the shell") << 936.0 << 76.0 << false;
        QTest::newRow("935 in the shell") << 935.0 << 76.0 << true;
        QTest::newRow("800 in the shell") << 800.0 << 76.0 << true;
    }
    void a_cramped_view_takes_the_columns_as_drawers()
    {
        QFETCH(double, w);
        QFETCH(double, rail);
        QFETCH(bool, cramped);
        // With a rail of 0 the setter would report no change and fail the check, so it is called
        // for the shell rows alone.
        if (rail > 0) QVERIFY(Kit::set_shell(Kit::TOP_BAR_H, rail, 0, false));
        const Kit::Rects r = Kit::layout(QRectF(0, 0, w, 600));
        QCOMPARE(r.cramped, cramped);
        QVERIFY(!r.phone);
        const QRectF centre = r["centre"];
        // The cramped centre starts at y 0 and keeps the full height of 600, even in the rows
        // where a top bar is set.
        if (cramped) QCOMPARE(centre, QRectF(rail, 0, w - rail, 600));
        else QCOMPARE(centre.width(), w - rail - 2 * r["fleet"].width());
    }

    // The docked workspace sheet leaves 8 at each side, 1280 - 16 = 1264, and ends 8 above
    // dock_top, which stands at 644 on this view: 644 - 8 - 60 = 576.
    void desktop_workspace()
    {
        Kit::docked_workspace = true;
        const Kit::Rects r = Kit::layout(QRectF(0, 0, 1280, 720));
        QCOMPARE(r["plate"], QRectF(60, 8, 1160, 44));
        QCOMPARE(r["sheet"].y(), 60.0);
        QCOMPARE(r["sheet"], QRectF(8, 60, 1264, 644 - 8 - 60));
        // The docked rail without the top bar narrows the sheet.
        Kit::rail_w = 76;
        const Kit::Rects railed = Kit::layout(QRectF(0, 0, 1280, 720));
        // The sheet's left edge moves to 92 and its right edge stays at 1272, hence a width of
        // 1180. The centre below does not give way to the rail.
        QCOMPARE(railed["sheet"], QRectF(92, 60, 1180, 576));
        QCOMPARE(railed["centre"], QRectF(0, 0, 1280, 720));
    }

    // The setters return whether anything changed. The calls build on one another, so their order
    // matters: the first repeats the zero state from init, and each later one is judged against
    // the state the one before it left.
    void shell_setters()
    {
        QVERIFY(!Kit::set_shell(0, 0, 0, false));
        QVERIFY(Kit::set_shell(40, 76, 0, false));
        // A difference of 0.00001 counts as the same size, so rounding noise is not reported as a
        // change.
        QVERIFY(!Kit::set_shell(40.00001, 76, 0, false));
        QVERIFY(Kit::set_shell(40, 76, 58, true));
        // The rail is already 76 from the call above. Switching it off is a change once, and
        // rail_w then reads 0 although 76 is still passed as the width.
        QVERIFY(!Kit::set_rail(true, 76));
        QVERIFY(Kit::set_rail(false, 76));
        QVERIFY(!Kit::set_rail(false, 76));
        QCOMPARE(Kit::rail_w, 0.0);
    }

    // Follows one card through a named rectangle, an assigned one and back. The card and the odd
    // widget belong to the window, which deletes them when it goes out of scope.
    void placement()
    {
        QWidget window;
        window.resize(1280, 720);
        Kit::set_tree(&window);
        auto* card = new QWidget(&window);
        Kit::place(card, "sector");
        QCOMPARE(card->geometry(), QRect(1002, 106, 262, 578));
        // Placing sets the minimum size as well as the geometry, so both must match the rectangle.
        QCOMPARE(card->minimumSize(), QSize(262, 578));

        auto* odd = new QWidget(&window);
        // An unknown name falls back to the sheet's rectangle instead of leaving the widget
        // unplaced.
        Kit::place(odd, "no_such_rect");
        QCOMPARE(odd->geometry(), QRect(294, 60, 692, 576));

        // An assigned workspace rectangle wins until it is cleared with an empty one.
        Kit::assign_workspace_rect(card, QRectF(10, 20, 300, 200), Kit::layout());
        QCOMPARE(card->geometry(), QRect(10, 20, 300, 200));
        // The new size would move the sector rectangle; the assigned one must not follow it.
        window.resize(1100, 700);
        Kit::relayout(&window);
        QCOMPARE(card->geometry(), QRect(10, 20, 300, 200));
        // The card still knows its name after the assignment: once cleared, it goes to the sector
        // rectangle of the window's present size, 1100 by 700.
        Kit::assign_workspace_rect(card, QRectF(), Kit::layout());
        QCOMPARE(card->geometry(), Kit::layout()["sector"].toRect());
        QVERIFY(!card->property("kit_workspace_rect").isValid());
        // An infinite width is refused like an empty rectangle, so nothing is stored on the card.
        Kit::assign_workspace_rect(card, QRectF(0, 0, qInf(), 10), Kit::layout());
        QVERIFY(!card->property("kit_workspace_rect").isValid());
    }

    void frame_follows_its_rect()
    {
        // In manual mode frames pass when run_frame is called, which lets the test choose the
        // moment the frame is checked. The last line hands the loop back.
        engine::FrameLoop::instance().set_manual(true);
        QWidget window;
        window.resize(1280, 720);
        Kit::set_tree(&window);
        // A zero size and a point of -1, -1 stand for no placement of its own, so the panel takes
        // the named rectangle "frame" and keeps following it.
        KitPanel* f = Kit::frame("Market", QSize(0, 0), QPoint(-1, -1), &window);
        window.show();
        QCOMPARE(f->property("kit_rect").toString(), QString("frame"));
        QCOMPARE(f->geometry(), QRect(294, 60, 692, 576));
        window.resize(1000, 700);
        Kit::relayout();
        QCOMPARE(f->geometry(), Kit::layout()["frame"].toRect());

        // With a size and point of its own a frame is tied to no named rectangle, so the property
        // is absent.
        KitPanel* sized = Kit::frame("Loot", QSize(300, 200), QPoint(5, 6), &window);
        QCOMPARE(sized->geometry(), QRect(5, 6, 300, 200));
        QVERIFY(!sized->property("kit_rect").isValid());

        // A frame that grew past its rectangle returns to it at the end of the frame.
        const QSize rect = f->minimumSize();
        // The minimum size is that of the frame's rectangle at 1000 by 700. The panel is made 120
        // wider and 40 taller, and one frame of the loop must bring it back.
        f->resize(rect + QSize(120, 40));
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCOMPARE(f->size(), rect);
        engine::FrameLoop::instance().set_manual(false);
    }
};

// The tests build widgets, so they need the main that creates a QApplication.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
