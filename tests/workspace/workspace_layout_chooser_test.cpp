// The layouts chooser alone: its rows for labels, saved slots and the slot in use (player
// labels shown as typed), and where the phone "Layouts" button may stand.

#include "kit/tip_button.h"
#include "workspace/workspace_layout_chooser.h"

#include <QSignalSpy>
#include <QtTest>

using engine::Dict;

// Tests a popup list of three layout slots and a static function that places the button for it.
// The table test fills the list, reads back its texts and states, then opens it and clicks a saved
// row to see the choice signalled and the list closed. The fill must come before the opening, as
// the rows are made there. The spot test gives rectangles for the tab and the tray with the dock's
// top, and expects either a fixed-size button or a null rectangle.
class WorkspaceLayoutChooserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<Dict>("labels");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("first");
        QTest::newRow("nothing saved") << Dict() << QStringList() << ""
                                       << QStringList{"Trade · Empty", "Build · Empty", "Fight · Empty"} << "";
        // The saved list names fight first, but rows and first_saved keep the fixed order trade,
        // build, fight, so build comes out first.
        QTest::newRow("saved out of order, the order holds")
            << Dict() << QStringList{"fight", "build"} << "fight" << QStringList{"Trade · Empty", "Build", "Fight"}
            << "build";
        // The markup has to come back character for character, neither stripped nor escaped.
        QTest::newRow("labels as typed") << Dict{{"trade", "<b>Ore</b> & co"}} << QStringList{"trade"} << "trade"
                                         << QStringList{"<b>Ore</b> & co", "Build · Empty", "Fight · Empty"} << "trade";
        QTest::newRow("a current slot that is not saved is not checked")
            << Dict() << QStringList{"trade"} << "build" << QStringList{"Trade", "Build · Empty", "Fight · Empty"}
            << "trade";
    }
    void rows()
    {
        QFETCH(Dict, labels);
        QFETCH(QStringList, saved);
        QFETCH(QString, current);
        QFETCH(QStringList, texts);
        QFETCH(QString, first);
        QWidget host;
        host.resize(800, 600);
        // Owned by the host, which deletes it when the test function ends.
        auto* chooser = new WorkspaceLayoutChooser(&host);
        chooser->fill(labels, saved, current, false);
        // Filled twice, the rows are made afresh, not added.
        chooser->fill(labels, saved, current, false);
        QCOMPARE(chooser->row_texts(), texts);
        QCOMPARE(chooser->first_saved(), first);
        for (const QString slot : {"trade", "build", "fight"}) {
            QCOMPARE(chooser->row(slot)->isEnabled(), saved.contains(slot));
            // A slot is checked only if it is both saved and current, so an unsaved current slot
            // leaves the list without a check.
            QCOMPARE(chooser->row(slot)->isChecked(), saved.contains(slot) && slot == current);
        }
        host.show();
        // Opened after the host is shown, so the rows can take a real click.
        chooser->open_at(QRect(QPoint(10, 10), chooser->wanted()));
        QSignalSpy chosen(chooser, &WorkspaceLayoutChooser::chosen);
        // With nothing saved every row is disabled, and there is nothing to click.
        if (!first.isEmpty()) {
            QTest::mouseClick(chooser->row(first), Qt::LeftButton);
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen[0][0].toString(), first);
            QVERIFY(!chooser->isVisible());
        }
    }

    void phone_button_spot_data()
    {
        QTest::addColumn<QRectF>("tab");
        QTest::addColumn<QRectF>("tray");
        QTest::addColumn<double>("dock_top");
        QTest::addColumn<QRect>("spot");
        const QRectF tab(300, 60, 52, 44);
        // The tab ends at 104 and an 8 px gap follows, so the button starts at 112.
        QTest::newRow("under the tab") << tab << QRectF() << 400.0 << QRect(300, 112, 104, 44);
        // The tray holds that spot and ends at x 400, so the button moves to 408 on the same line.
        QTest::newRow("beside the tray") << tab << QRectF(300, 112, 100, 44) << 400.0 << QRect(408, 112, 104, 44);
        // The button would end at 156, only 4 px above the dock. The next row leaves exactly 8 px,
        // which is enough.
        QTest::newRow("too near the dock") << tab << QRectF() << 160.0 << QRect();
        QTest::newRow("just clear of the dock") << tab << QRectF() << 164.0 << QRect(300, 112, 104, 44);
        // 700 + 104 = 804 passes the view's 800 px. The button is dropped, not shifted left.
        QTest::newRow("past the view's right edge") << QRectF(700, 60, 52, 44) << QRectF() << 400.0 << QRect();
        QTest::newRow("no tab") << QRectF() << QRectF() << 400.0 << QRect();
    }
    void phone_button_spot()
    {
        QFETCH(QRectF, tab);
        QFETCH(QRectF, tray);
        QFETCH(double, dock_top);
        QFETCH(QRect, spot);
        QCOMPARE(WorkspaceLayoutChooser::phone_button_spot(QRectF(0, 0, 800, 480), tab, tray, dock_top), spot);
    }
};

QTEST_MAIN(WorkspaceLayoutChooserTest)
#include "workspace_layout_chooser_test.moc"
