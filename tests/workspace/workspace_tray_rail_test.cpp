// The tray of parked screens (chips or the summary, its rows, the menu and restoring) and the
// rail (items toggling through their callables, key texts and tooltips, the footer).

#include "kit/tip_button.h"
#include "workspace/workspace_rail.h"
#include "workspace/workspace_tray_strip.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;

namespace {

// Runs the tray strip and the rail as real widgets inside a shown host and checks what they
// display and what they call. The tray tests hand in rows through sync_rows and then choose chips
// or the summary with set_presentation, by width and a touch flag; restoring is watched through
// the restore_asked signal. The rail test registers items with callables that write to one shared
// log, then clicks the buttons and reads the log. The helper here makes a title from the id by
// raising its first letter, so an id must not be empty.
Array rows(std::initializer_list<const char*> ids)
{
    Array out;
    for (const char* id : ids) {
        QString title = id;
        title[0] = title[0].toUpper();
        out.append(Dict{{"id", id}, {"title", title}, {"icon", ""}});
    }
    return out;
}

}  // namespace

class WorkspaceTrayRailTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tray_rows_and_presentation()
    {
        QWidget host;
        host.resize(600, 80);
        // On the stack after its parent, so it is destroyed first and leaves the host's child list
        // before the host goes.
        WorkspaceTrayStrip tray(&host);
        host.show();
        Array given = rows({"market", "quests"});
        given.append(Dict{{"id", "help"}});                                // no title
        given.append(Dict{{"id", "market"}, {"title", "Market again"}});  // repeat
        // Of the five entries two are kept: one has no title, one repeats an id and this one is no
        // Dict.
        given.append(5);
        tray.sync_rows(given);
        QCOMPARE(tray.ids(), QStringList({"market", "quests"}));
        // Wide enough: chips. Narrow: the summary with the count, or only "Parked".
        tray.set_presentation(400, false);
        QVERIFY(tray.chips_shown());
        QVERIFY(!tray.summary()->isVisible());
        // Read while the chips show; one less than this width must already switch to the summary.
        const double need = tray.chips_width();
        tray.set_presentation(need - 1, false);
        QVERIFY(!tray.chips_shown());
        QVERIFY(tray.summary()->isVisible());
        QCOMPARE(tray.summary()->text(), QString("Parked 2"));
        tray.set_presentation(20, false);
        QCOMPARE(tray.summary()->text(), QString("Parked"));
        // Fingers first: always the summary, at tap size.
        tray.set_presentation(400, true);
        QVERIFY(!tray.chips_shown());
        QVERIFY(tray.summary()->minimumWidth() >= 44 && tray.summary()->minimumHeight() >= 44);
        // While the summary shows every screen flies to it.
        QCOMPARE(tray.park_target("quests"), tray.park_target("market"));
        QVERIFY(!tray.park_target("market").isEmpty());
        tray.set_presentation(400, false);
        // No row for fleets was handed in, so it has no place to fly to, even with the chips back.
        QVERIFY(tray.park_target("fleets").isEmpty());
    }

    void tray_menu_restores()
    {
        QWidget host;
        host.resize(600, 80);
        WorkspaceTrayStrip tray(&host);
        host.show();
        tray.menu_bounds = [](const QRectF& anchor, const QSizeF& size) {
            return QRect(anchor.topLeft().toPoint(), size.toSize());
        };
        tray.sync_rows(rows({"market", "quests"}));
        tray.set_presentation(10, false);
        QSignalSpy restore(&tray, &WorkspaceTrayStrip::restore_asked);
        tray.summary()->click();
        QVERIFY(tray.menu()->isVisible());
        // The same rows again do not rebuild: the menu stays open.
        tray.sync_rows(rows({"market", "quests"}));
        QVERIFY(tray.menu()->isVisible());
        QList<TipButton*> entries;
        // Entries are picked by their spoken name, so that another button in the menu would not
        // upset the count.
        for (TipButton* b : tray.menu()->findChildren<TipButton*>())
            if (b->accessibleName().startsWith("Restore ")) entries << b;
        QCOMPARE(entries.size(), 2);
        // Starts true, so the last check fails also when the signal never arrives. The slot runs
        // inside the click and records whether the menu had closed before restore_asked was sent.
        bool menu_open_at_restore = true;
        connect(&tray, &WorkspaceTrayStrip::restore_asked, this,
                [&] { menu_open_at_restore = tray.menu()->isVisible(); });
        entries.last()->click();
        QCOMPARE(restore.size(), 1);
        QCOMPARE(restore.last().at(0).toString(), QString("quests"));
        QVERIFY(!menu_open_at_restore);
        // New rows rebuild and close the menu.
        tray.summary()->click();
        tray.sync_rows(rows({"market"}));
        QVERIFY(!tray.menu()->isVisible());
    }

    void rail_items()
    {
        QWidget layer;
        layer.resize(400, 900);
        WorkspaceRail* rail = WorkspaceRail::make(&layer);
        // Only ws_fitting has a key; the empty answer for ws_market is why the Market tooltip ends
        // without brackets.
        rail->key_of = [](const QString& action) { return action == "ws_fitting" ? QString("F") : QString(); };
        QStringList calls;
        bool fitting_open = false;
        rail->add_search([&] { calls << "search"; });
        // The three callables share fitting_open: one sets it, one reports it, one clears it. A
        // click must consult the middle one to choose between opening and closing.
        rail->add_item("fitting", "Fitting", "wrench", "fit your ships.", "ws_fitting",
                       [&] { calls << "open", fitting_open = true; }, [&] { return fitting_open; },
                       [&] { calls << "close", fitting_open = false; });
        rail->add_item("market", "Market", "storefront", "trade.", "ws_market", [&] { calls << "open market"; },
                       [] { return false; }, [] {});
        rail->add_recents([&] { calls << "recents"; });
        // The final true puts the item into the footer, which the two isAncestorOf checks tell
        // apart.
        rail->add_item("help", "Help", "question", "every system.", "help", [] {}, [] { return false; }, [] {}, true);
        rail->show();
        layer.show();
        rail->fit(QRectF(0, 40, WorkspaceRail::RAIL_W, 860));
        QCOMPARE(rail->ids(), QStringList({"fitting", "market", "help"}));
        QVERIFY(rail->keys_shown());
        QCOMPARE(rail->key_text("fitting"), QString("F"));
        QCOMPARE(rail->item_button("fitting")->toolTip(), QString("Fitting: fit your ships. (F)"));
        QCOMPARE(rail->item_button("market")->toolTip(), QString("Market: trade."));
        QVERIFY(rail->workspace_tray_host()->isAncestorOf(rail->item_button("help")));
        QVERIFY(!rail->workspace_tray_host()->isAncestorOf(rail->item_button("market")));
        // A press opens a hidden screen and closes one in front; the button follows shown.
        rail->item_button("fitting")->click();
        QVERIFY(rail->item_button("fitting")->isChecked());
        rail->item_button("fitting")->click();
        QVERIFY(!rail->item_button("fitting")->isChecked());
        QCOMPARE(calls, QStringList({"open", "close"}));
        // Too short for key texts: none show, cells shrink.
        rail->fit(QRectF(0, 40, WorkspaceRail::RAIL_W, 300));
        QVERIFY(!rail->keys_shown());
        // Hidden, not forgotten: key_text still answers F at a height of 300.
        QCOMPARE(rail->key_text("fitting"), QString("F"));
        QCOMPARE(rail->findChild<QWidget*>("Fitting")->minimumHeight(), int(WorkspaceRail::PLAIN_ROOM));
        rail->search_button()->click();
        rail->recents_button()->click();
        // Skips open and close from the earlier presses.
        QCOMPARE(calls.mid(2), QStringList({"search", "recents"}));
        // An id without an item must be accepted quietly.
        rail->set_dot("nowhere", true);
    }
};

QTEST_MAIN(WorkspaceTrayRailTest)
#include "workspace_tray_rail_test.moc"
