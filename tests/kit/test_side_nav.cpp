// The side navigation: rows from items, picks, focus, counts, phone rows, title and footer.
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit_side_nav.h"
#include "kit/side_nav_row.h"
#include "kit/kit.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
// Leaves an empty label or count out of the entry, so the nav meets a missing key and not a blank
// one: item("log") gives just {"id": "log"}.
Var item(const QString& id, const QString& label = QString(), const QString& count = QString())
{
    Dict d{{"id", id}};
    if (!label.isEmpty()) d.insert("label", label);
    if (!count.isEmpty()) d.insert("count", count);
    return Var(d);
}
// The space the row keeps free at its right end; counts_make_room watches it grow and shrink with
// the count.
double right_margin(SideNavRow* row) { return row->box("normal")->content_margins().right(); }
}  // namespace

// The tests build navs with KitSideNav::make, then reach the rows by id through row() and replace
// them with set_items. A nav put in a window's layout is freed with that window; one made without
// a parent is deleted by its own test. Scale and tree belong to Kit, not to a nav, so cleanup
// resets them between tests.
class SideNavTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }
    void cleanup()
    {
        // Runs after a failed test too, since a failing check only returns from the test function.
        // The phone scale and the tree set on a local window are thus undone either way.
        Kit::set_window_scale(1.0);
        Kit::set_tree(nullptr);
        engine::FrameLoop::instance().run_frame(0.016);
    }

    void rows_from_items()
    {
        // Six entries give three rows. The string is no Dict and the third entry has no id, so
        // both are dropped; the second "alerts" is dropped as well and the first keeps its label.
        const Array items{item("alerts", "Alerts"), Var("not a row"), Var(Dict{{"label", "No id"}}), item("alerts", "Again"),
                          item("log"), Var(Dict{{"id", "loss"}, {"disabled", true}, {"tip", "Losses: your losses."}})};
        KitSideNav* nav = KitSideNav::make("Desk", items, {});
        QCOMPARE(nav->ids(), (QStringList{"alerts", "log", "loss"}));
        QCOMPARE(nav->row("alerts")->text(), QString("Alerts"));
        QCOMPARE(nav->row("alerts")->objectName(), QString("Item_alerts"));
        // Without a label the id serves as the text, and the default tip is built from it. An
        // entry's own tip replaces that sentence whole, as "loss" shows.
        QCOMPARE(nav->row("log")->text(), QString("log"));
        QCOMPARE(nav->row("log")->toolTip(), QString("log: shows this section."));
        QCOMPARE(nav->row("loss")->toolTip(), QString("Losses: your losses."));
        QVERIFY(!nav->row("loss")->isEnabled());
        QCOMPARE(nav->minimumWidth(), 180);
        delete nav;
    }

    // Rows that are not picked, and the list under them, sit on the sheet's own surface.
    void list_draws_no_fill()
    {
        KitSideNav* nav = KitSideNav::make("Desk", Array{item("alerts", "Alerts", "3"), item("log", "Log")}, {});
        Kit::theme()->use(nav);
        nav->select("log");
        nav->resize(220, 240);
        nav->show();
        // Delivers the pending show and layout events, so the rows have their places before mapTo
        // is asked for them.
        QCoreApplication::processEvents();
        QImage clear(nav->size(), QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        // DrawChildren alone leaves out the nav's own window background, so any alpha in the image
        // was painted by a child widget.
        nav->render(&clear, QPoint(), QRegion(), QWidget::DrawChildren);
        SideNavRow* row = nav->row("alerts");
        QCOMPARE(qAlpha(clear.pixel(row->mapTo(nav, QPoint(row->width() / 2, row->height() / 2)))), 0);
        // Six pixels above the bottom, in the empty part of the list under the two rows.
        QCOMPARE(qAlpha(clear.pixel(nav->width() / 2, nav->height() - 6)), 0);
        SideNavRow* picked = nav->row("log");
        // Also proves that the render caught the rows at all; on a blank image the two zero checks
        // above would pass for nothing.
        QVERIFY(qAlpha(clear.pixel(picked->mapTo(nav, QPoint(picked->width() / 2, picked->height() / 2)))) > 200);
        delete nav;
    }

    void picks_follow_the_items()
    {
        QStringList picked;
        // The callback holds a reference to the local list, so the nav must not outlive it.
        KitSideNav* nav = KitSideNav::make("Desk", Array{item("a"), item("b")}, [&](const QString& id) { picked << id; });
        nav->row("b")->click();
        QCOMPARE(picked, QStringList{"b"});
        QCOMPARE(nav->selected(), QString("b"));
        // The cast relies on the "normal" box being a SurfaceBox. If there is no box, the invalid
        // colour fails the comparison below instead of crashing here.
        const QColor lit = nav->row("b")->box("normal").get() ? static_cast<SurfaceBox*>(nav->row("b")->box("normal").get())->fill() : QColor();
        QCOMPARE(lit, QColor(Pal::NEW_700));
        // The pick is kept by id, not by position: b moves from second to first and stays picked.
        // The next list has no b, which empties the pick.
        nav->set_items(Array{item("b"), item("c")});
        QCOMPARE(nav->selected(), QString("b"));
        nav->set_items(Array{item("c")});
        QCOMPARE(nav->selected(), QString());
        QCOMPARE(static_cast<SurfaceBox*>(nav->row("c")->box("normal").get())->fill().alpha(), 0);
        nav->select("c");
        QCOMPARE(nav->selected(), QString("c"));
        // An unknown id clears the pick; it does not leave "c" in place.
        nav->select("zzz");
        QCOMPARE(nav->selected(), QString());
        // select never calls back.
        QCOMPARE(picked, QStringList{"b"});
        delete nav;
    }

    void focus_survives_set_items()
    {
        QWidget window;
        auto* col = new QVBoxLayout(&window);
        KitSideNav* nav = KitSideNav::make("Desk", Array{item("a"), item("b")}, {});
        col->addWidget(nav);
        window.show();
        QApplication::setActiveWindow(&window);
        // hasFocus() is true only in the active window, so the test waits for activation before it
        // sets the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        nav->row("b")->setFocus();
        QVERIFY(nav->row("b")->hasFocus());
        nav->set_items(Array{item("a"), item("b"), item("c")});
        // The row is looked up again, as a pointer taken before set_items may not be the widget
        // that now stands for b.
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(nav->row("b")));
    }

    void counts_make_room()
    {
        QWidget window;
        auto* col = new QVBoxLayout(&window);
        KitSideNav* nav = KitSideNav::make("Skills", Array{item("gun", "A very long family name that cannot fit", "9")}, {});
        col->addWidget(nav);
        window.resize(180, 400);
        window.show();
        SideNavRow* row = nav->row("gun");
        QLabel* count = row->findChild<QLabel*>("Count");
        QVERIFY(count);
        const double nine = right_margin(row);
        // The count's place is taken out of the text's room: side padding, then the gap, then the
        // count's own width. "10" is wider than "9", so the margin grows, and with no count only
        // the padding is left.
        QCOMPARE(nine, KitSideNav::ROW_PAD_H + KitSideNav::COUNT_GAP + count->minimumSizeHint().width());
        QVERIFY(row->shown_text().endsWith(QChar(0x2026)));
        row->set_count("10");
        QVERIFY(right_margin(row) > nine);
        QCOMPARE(right_margin(row), KitSideNav::ROW_PAD_H + KitSideNav::COUNT_GAP + count->minimumSizeHint().width());
        row->set_count(QString());
        QCOMPARE(right_margin(row), KitSideNav::ROW_PAD_H);
    }

    void phone_rows_are_tap_sized()
    {
        QWidget window;
        window.resize(960, 540);
        Kit::set_tree(&window);
        Kit::set_window_scale(Kit::PHONE_SCALE);
        QVERIFY(Kit::phone());
        // Made once phone mode is on, so this covers rows built for the phone, not a live nav that
        // changes size.
        KitSideNav* nav = KitSideNav::make("Desk", Array{item("a"), item("b")}, {});
        for (const QString& id : nav->ids()) QVERIFY(nav->row(id)->minimumHeight() >= 44);
        delete nav;
    }

    void title_and_footer()
    {
        KitSideNav* nav = KitSideNav::make("", Array{item("a")}, {});
        // isHidden() and not isVisible(): the nav is never shown, so every child would count as
        // invisible. isHidden() tells a child that was hidden from one that only waits for its
        // parent.
        QVERIFY(nav->title_label()->isHidden());
        QCOMPARE(nav->title_label()->objectName(), QString("NavTitle"));
        KitSideNav* titled = KitSideNav::make("Journal", Array{}, {});
        QVERIFY(!titled->title_label()->isHidden());
        QCOMPARE(titled->title_label()->toolTip(), QString("Journal"));

        auto* footer = nav->findChild<QWidget*>("NavFooter");
        QVERIFY(footer->isHidden());
        auto* extra = new QLabel("Mark all read");
        nav->set_footer(extra);
        QVERIFY(!footer->isHidden());
        // The footer becomes the parent of the widget, so deleting the nav frees it too.
        QCOMPARE(extra->parentWidget(), footer);
        QCOMPARE(footer->layout()->count(), 2);
        nav->set_footer(extra);
        // Setting the same widget again must not add it twice: the layout stays at two items, not
        // three.
        QCOMPARE(footer->layout()->count(), 2);
        nav->set_footer(nullptr);
        QVERIFY(footer->isHidden());
        delete nav;
        delete titled;
    }
};

QTEST_MAIN(SideNavTest)
#include "test_side_nav.moc"
