// The stash screen driven as a player does: clicks and keys at points of the window. The
// rebuild stamp (counted in made cells), per-tab searches, the old slot filter's move, the
// settings file that failed to load, the grid with its picks, carry and drop, use-up by the
// bulk request or one signal per module, the match row with its Auto hold and adopted rule,
// selling to the Broker, the room rows and purchases, and compact tabs in narrow panes.

#include "art/stash_sort.h"
#include "engine/settings.h"
#include "industry/account_menu.h"
#include "industry/stash_goods.h"
#include "industry/stash_grid.h"
#include "industry/stash_grid_cell.h"
#include "industry/stash_match_row.h"
#include "industry/stash_room_rows.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_twice.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"
#include "workspace/workspace_peek_card.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The id doubles as the name, so a search for "w1" finds that module. The "tab" key is left out
// unless asked for; such a module is placed by its slot, and only modules in custom tabs name one.
Dict module(const QString& id, const QString& slot, int cell, const QString& grade = "Common", const QString& tab = QString())
{
    Dict m{{"id", id}, {"slot", slot}, {"name", id}, {"grade", grade}, {"cell", cell}, {"quality", 50}, {"durability", 50},
           {"break_down", Dict{{"iron", 2}}}, {"research", 5}};
    if (!tab.isEmpty()) m.insert("tab", tab);
    return m;
}

// The prices are chosen around the 4 Quanta held: a weapons row at 3 can be bought, a new tab at
// 10 cannot, and the custom tab's row price of 0 means no more rows are sold. The "used" counts
// are fixed and do not follow the stash passed in.
Dict haven_snap(const Array& stash)
{
    Dict snap = obj(R"({"docked":true,"station":{"here":true},"quanta":4,
        "stash_tabs":{"tabs":[{"id":"weapons","kind":"grid","used":2,"size":72,"cols":12,"rows":6,"rows_max":20,"row_price":3},
                              {"id":"custom_1","head":"custom","kind":"grid","name":"Spares","used":0,"size":16,"cols":8,"rows":2,"rows_max":10,"row_price":0}],
                      "tab_price":10,"tabs_max":6}})");
    snap.insert("stash", stash);
    return snap;
}

// Member order matters here. Members are destroyed from the last to the first, so the window takes
// its child menu down while the settings are still in use, and the temporary folder goes after all
// of them.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    QWidget window;
    AccountMenu* menu = nullptr;
    QList<Dict> ops;

    explicit Rig(const QByteArray& settings_bytes = QByteArray(), int width = 1100)
    {
        const QString path = dir.filePath("corvan_settings.cfg");
        // Null and empty differ: the default argument writes no file at all, so the settings start
        // without one, while any other bytes are written before Settings opens the path.
        if (!settings_bytes.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(settings_bytes);
        }
        settings = std::make_unique<engine::Settings>(path);
        // While this object lives, engine::settings() gives the rig's own settings, so the tests
        // neither read nor change a player's file.
        use = std::make_unique<engine::Settings::Use>(*settings);
        window.resize(width, 820);
        menu = new AccountMenu(&window);
        menu->setGeometry(0, 0, width, 820);
        // Every order the menu sends is kept in sequence, so a test can check both what was asked
        // and that nothing was asked too early.
        QObject::connect(menu, &AccountMenu::order_asked, menu, [this](const Dict& op) { ops << op; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The tab is chosen after refresh(), because custom tabs are known only from the snapshot.
    void open(const Dict& snap, const QString& tab = QString())
    {
        menu->open_stash(false);
        menu->refresh(snap, false);
        if (!tab.isEmpty()) menu->show_workspace_tab(tab, QString());
        settle();
    }
    // Posted events are delivered first and then the rest of the queue is run, so layouts and
    // queued updates have taken effect before a test reads positions or looks for widgets.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The click goes to whatever widget lies at the centre point of w, not straight to w, so
    // something covering the button makes the test fail as it would stop a player. The scroll
    // areas around w are moved first, and the point is worked out only after they settle.
    void press(QWidget* w, Qt::KeyboardModifiers mods = {})
    {
        QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing");
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 4, 4);
        settle();
        const QPoint at = centre_in(w, &window);
        QWidget* hit = widget_at(&window, at);
        QTest::mouseClick(hit, Qt::LeftButton, mods, hit->mapFrom(&window, at));
        settle();
    }
    // A tab is not a widget of its own, so the click is aimed at the middle of its rectangle,
    // mapped to the window.
    void press_tab(QTabBar* bar, int index)
    {
        settle();
        const QPoint at = bar->mapTo(&window, bar->tabRect(index).center());
        click_at(&window, at);
        settle();
    }
    // Cells are looked up by object name on each call, not kept, because a rebuild makes new ones.
    StashGridCell* cell(const QString& id) const { return menu->findChild<StashGridCell*>("StashModule_" + id); }
    StashGridCell* empty_cell(int n) const { return menu->findChild<StashGridCell*>(QStringLiteral("StashCell_%1").arg(n)); }
    template <class T>
    T* find(const char* name) const
    {
        return menu->findChild<T*>(QString::fromLatin1(name));
    }
};

// Module w0 goes in cell 0, w1 in cell 1 and so on, leaving no gaps, so the first empty cell is
// number n.
Array weapons(int n, const QString& grade = "Common")
{
    Array out;
    for (int i = 0; i < n; ++i) out << Var(module(QStringLiteral("w%1").arg(i), "weapon", i, grade));
    return out;
}

}  // namespace

class AccountMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the frame ----
    void stamp_rebuilds_only_on_covered_changes()
    {
        Rig rig;
        const Dict snap = haven_snap(weapons(2));
        rig.open(snap, "weapons");
        const int built = rig.menu->rebuilds();
        // The made counter is shared by all cells in the program and grows from test to test, so
        // only the difference from this reading means anything.
        const int made = StashGridCell::made;
        Dict ships = snap;
        ships.insert("ships", Var(Array{Var(Dict{{"id", 1}, {"hull", 5}})}));
        rig.menu->refresh(ships, false);
        // Ships are not part of the stamp: neither the rebuild count nor the number of cells made
        // may move. Each later snapshot is built on the one before, so every refresh tests one
        // change.
        QCOMPARE(rig.menu->rebuilds(), built);
        QCOMPARE(StashGridCell::made, made);
        Dict moved = ships;
        Array stash = weapons(2);
        stash[1] = Var(module("w1", "weapon", 7));
        moved.insert("stash", stash);
        rig.menu->refresh(moved, false);
        // Moving w1 from cell 1 to cell 7 counts as a change although the same modules are held.
        // The change of Quanta below costs one more rebuild, since prices are judged against it.
        QCOMPARE(rig.menu->rebuilds(), built + 1);
        Dict richer = moved;
        richer.insert("quanta", 50);
        rig.menu->refresh(richer, false);
        QCOMPARE(rig.menu->rebuilds(), built + 2);
        // The deposit count and the Haven line follow without a rebuild.
        Dict hold = richer;
        hold.insert("hold", Dict{{"iron", 3}});
        rig.menu->refresh(hold, true);
        QCOMPARE(rig.menu->deposit_button()->text(), QStringLiteral("Deposit hold (3)"));
        QVERIFY(rig.menu->haven_line()->isVisible());
    }

    void searches_are_per_tab()
    {
        Rig rig;
        rig.open(haven_snap(weapons(2)), "weapons");
        QLineEdit* search = rig.menu->search_field();
        rig.press(search);
        QTest::keyClicks(search, "w1");
        // A search dims the cells that do not match and keeps the grid whole, so all 72 stay in
        // place.
        QCOMPARE(rig.menu->grid().cells().size(), 72);
        QVERIFY(rig.cell("w0")->dim());
        rig.press_tab(rig.menu->module_tabs(), 1);
        QCOMPARE(rig.menu->current_tab(), QStringLiteral("defence"));
        // The one search field serves every tab: switching swaps in the text kept for that tab,
        // empty for defence, and going back restores "w1".
        QCOMPARE(search->text(), QString());
        rig.press_tab(rig.menu->module_tabs(), 0);
        QCOMPARE(search->text(), QStringLiteral("w1"));
    }

    void old_slot_filter_moves_once()
    {
        // The file starts with the old single key. Opening the tab that holds scanners turns it
        // into that tab's own filter, the pair scanner and all, and removes the old key so it
        // cannot be applied a second time.
        Rig rig("[ui]\nstash_modules_slot=\"scanner\"\n");
        Dict snap = haven_snap(Array{Var(module("s1", "scanner", 0))});
        rig.open(snap, "utility");
        engine::Settings& s = engine::settings();
        QVERIFY(!s.has("ui", "stash_modules_slot"));
        QCOMPARE(s.value("ui", "list_filter_stash_utility").to_array(), (Array{Var("scanner"), Var("all")}));
        // Only the tab the old slot belongs to receives the value.
        QVERIFY(!s.has("ui", "list_filter_stash_materials"));
        QCOMPARE(rig.menu->list_filter()->category, QStringLiteral("scanner"));
    }

    void unreadable_settings_stay_whole()
    {
        // The third line cannot be read as a setting, which puts the whole file in the failed
        // state. Writing it back from memory would lose that line, so a flush must leave the bytes
        // exactly as they were.
        const QByteArray bytes("[other]\nkeep=1\nthis is not a setting\n");
        Rig rig(bytes);
        rig.open(haven_snap(weapons(2)), "weapons");
        KitPicker* sort = rig.menu->sort_pick();
        sort->setCurrentIndex(1);
        // Setting the index from code is not a player's choice, so the signal is sent by hand to
        // make the menu act on it.
        Q_EMIT sort->activated(1);
        engine::settings().flush();
        QFile f(rig.dir.filePath("corvan_settings.cfg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // The choice still works for this session even though it is not stored.
        QCOMPARE(rig.menu->sort(), QStringLiteral("newest"));
    }

    void compact_below_560()
    {
        Rig rig;
        rig.open(haven_snap(weapons(1)), "weapons");
        QVERIFY(rig.menu->head_tabs()->isVisible());
        // 559 is the widest compact pane and 560 the first full one. A width of 0 means that no
        // pane width is set, not a very narrow one, so the full tabs come back.
        rig.menu->set_workspace_width(559);
        QVERIFY(rig.menu->compact());
        QVERIFY(rig.menu->compact_pick()->isVisibleTo(rig.menu));
        QVERIFY(!rig.menu->head_tabs()->isVisibleTo(rig.menu));
        rig.menu->set_workspace_width(560);
        QVERIFY(!rig.menu->compact());
        rig.menu->set_workspace_width(0);
        QVERIFY(rig.menu->head_tabs()->isVisibleTo(rig.menu));
        QVERIFY(!rig.menu->compact_pick()->isVisibleTo(rig.menu));
    }

    // ---- the grid ----
    void grid_cells()
    {
        Rig rig;
        Array stash = weapons(2);
        stash << Var(module("far", "weapon", 80));
        rig.open(haven_snap(stash), "weapons");
        const QList<StashGridCell*> cells = rig.menu->grid().cells();
        // The tab has 72 cells, 0 to 71, and "far" claims cell 80. It gets one extra cell at the
        // end, 73 in all, instead of being dropped, and cells 72 to 79 are not made.
        QCOMPARE(cells.size(), 73);
        QCOMPARE(cells.at(71)->cell(), 71);
        QCOMPARE(cells.last()->module_id(), QStringLiteral("far"));
        QVERIFY(cells.last()->toolTip().startsWith("! Past the tab's end"));
        QCOMPARE(rig.empty_cell(5)->toolTip(), QStringLiteral("Empty cell."));
    }

    void peek_offers_the_module_while_it_stands()
    {
        Rig rig;
        rig.open(haven_snap(weapons(2)), "weapons");
        StashGridCell* cell = rig.cell("w1");
        const QString token = WorkspacePeekCard::offered_token(cell);
        // The token joins the tab, the module id and the cell, so it names the module at one place
        // and not just the module.
        QCOMPARE(token, QStringLiteral("weapons|w1|1"));
        const WorkspacePeekReader read = WorkspacePeekCard::offered_reader(cell);
        QCOMPARE(read(cell, token).get_dict("item").get_text("id"), QStringLiteral("w1"));
        QVERIFY(!WorkspacePeekCard::offered_reader(rig.empty_cell(5)));
        // Moved away: the offer is stale.
        Array moved = weapons(2);
        moved[1] = Var(module("w1", "weapon", 9));
        Dict snap = haven_snap(moved);
        rig.menu->refresh(snap, false);
        // The module still exists, but it is now in cell 9 while the token says cell 1, so the
        // reader gives an empty result.
        QVERIFY(read(cell, token).empty());
    }

    void fitting_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pane");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("side");
        // On a desktop the 12 columns are kept at any width: 900 leaves room to spare yet the side
        // stops at 60, and at 300 it stops at 32, making the grid wider (384) than its space.
        QTest::newRow("wide desktop") << 900 << false << false << 12 << 60;
        QTest::newRow("narrow desktop") << 300 << false << false << 12 << 32;
        // A pane gives up columns instead: 8 cells of 34 take 272 of 300, which leaves 28 for
        // seven gaps of 4. Touch wants bigger cells, so 6 of 46 take 276. At least one column
        // remains, even when its 44 is wider than the pane.
        QTest::newRow("pane") << 300 << true << false << 8 << 34;
        QTest::newRow("pane touch") << 300 << true << true << 6 << 46;
        QTest::newRow("tiny pane") << 30 << true << true << 1 << 44;
    }
    void fitting()
    {
        QFETCH(int, width);
        QFETCH(bool, pane);
        QFETCH(bool, touch);
        QFETCH(int, columns);
        QFETCH(int, side);
        const StashGrid::Fit f = StashGrid::fit_cells(width, 12, pane, touch);
        QCOMPARE(f.columns, columns);
        QCOMPARE(f.side, side);
        QVERIFY(f.gap >= 0 && f.gap <= 4);
    }

    void picks_stop_at_forty()
    {
        Rig rig;
        rig.open(haven_snap(weapons(45)), "weapons");
        // Shift adds to the picks. The 41st press, on w40, is past the limit and is ignored
        // without disturbing the 40 already held.
        for (int i = 0; i < 41; ++i) rig.press(rig.cell(QStringLiteral("w%1").arg(i)), Qt::ShiftModifier);
        QCOMPARE(rig.menu->picks().size(), 40);
        QVERIFY(!rig.menu->picks().contains("w40"));
        QCOMPARE(rig.find<QLabel>("StashPickedDetail")->text(), QStringLiteral("40 picked (the most at once)"));
        // A plain click picks one; again unpicks it.
        rig.press(rig.cell("w3"));
        // A click without Shift replaces the whole set, even though w3 was already one of the 40
        // picked.
        QCOMPARE(rig.menu->picks(), QStringList{"w3"});
        rig.press(rig.cell("w3"));
        QVERIFY(rig.menu->picks().isEmpty());
        QVERIFY(!rig.find<QLabel>("StashPickedDetail"));
    }

    void carry_and_drop()
    {
        Rig rig;
        rig.open(haven_snap(weapons(2)), "weapons");
        rig.press(rig.cell("w1"));
        // Leaving the tab with one module picked turns the pick into a carried module, and the
        // empty cells of the new tab then offer to take it.
        rig.press_tab(rig.menu->head_tabs(), 2);
        QCOMPARE(rig.menu->current_tab(), QStringLiteral("custom_1"));
        QCOMPARE(rig.menu->carried(), QStringLiteral("w1"));
        QCOMPARE(rig.empty_cell(0)->toolTip(), QStringLiteral("Move the picked module here."));
        rig.press(rig.empty_cell(0));
        QCOMPARE(rig.ops.size(), 1);
        QCOMPARE(rig.ops.first(), (Dict{{"op", "stash_move"}, {"item", "w1"}, {"cell", 0}, {"tab", "custom_1"}}));
        // The carry ends as soon as the order is sent, without waiting for a new snapshot, so the
        // next press on an empty cell must not send a second move.
        QVERIFY(rig.menu->carried().isEmpty());
        rig.press(rig.empty_cell(1));
        QCOMPARE(rig.ops.size(), 1);
    }

    void use_up_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bulk");
        QTest::addColumn<int>("signals");
        // Matching may pick more than the 40 allowed by hand. 45 modules go out as a single
        // stash_bulk order holding all the ids, while 40 still go out as one signal each, so the
        // data rows expect one way or the other and never both.
        QTest::newRow("45 matched") << 45 << 1 << 0;
        QTest::newRow("40 matched") << 40 << 0 << 40;
    }
    void use_up()
    {
        QFETCH(int, count);
        QFETCH(int, bulk);
        QFETCH(int, signals);
        Rig rig;
        rig.open(haven_snap(weapons(count)), "weapons");
        QSignalSpy breaks(rig.menu, &AccountMenu::break_down_asked);
        StashMatchRow* row = rig.menu->match_row();
        // Index 1 is the bound that takes Common modules, the grade of all those in this stash, so
        // the button's number equals the full count.
        row->grade_pick()->setCurrentIndex(1);
        Q_EMIT row->grade_pick()->activated(1);
        QCOMPARE(row->pick_button()->text(), QStringLiteral("Pick matching (%1)").arg(count));
        rig.press(row->pick_button());
        QCOMPARE(rig.menu->picks().size(), count);
        QCOMPARE(rig.find<QLabel>("StashPickedDetail")->text(), QStringLiteral("%1 picked").arg(count));
        KitTwice* b = rig.menu->grid().break_button();
        rig.press(b);
        // The first press only arms the button and changes its text; nothing may be sent until the
        // second press on the same button.
        QCOMPARE(b->text(), QStringLiteral("Sure? Break down %1").arg(count));
        QVERIFY(rig.ops.isEmpty() && breaks.isEmpty());
        rig.press(b);
        QCOMPARE(int(rig.ops.size()), bulk);
        QCOMPARE(int(breaks.size()), signals);
        if (bulk) {
            QCOMPARE(rig.ops.first().get_text("op"), QStringLiteral("stash_bulk"));
            QCOMPARE(rig.ops.first().get_array("items").size(), count);
        }
        // The picks are cleared at once, though the modules are still in the last snapshot.
        QVERIFY(rig.menu->picks().isEmpty());
    }

    void research_classifies()
    {
        const Dict snap = obj(R"({"research":{"weapon":30},"research_goal":100})");
        Array mods;
        // Six modules in three groups: two from factions, one reactor with no research value and
        // three worth 10 each. Only the last group is taken, giving 30, and the tip has to account
        // for the other three.
        for (const char* f : {"raiders", "sentries"}) mods << Var(Dict{{"id", f}, {"slot", "weapon"}, {"faction", f}});
        mods << Var(Dict{{"id", "p"}, {"slot", "reactor"}});
        for (int i = 0; i < 3; ++i) mods << Var(Dict{{"id", QString::number(i)}, {"slot", "weapon"}, {"research", 10}});
        QStringList taken;
        QCOMPARE(StashGrid::research_tip(snap, mods, &taken),
                 QStringLiteral("+30 research from 3 modules toward copies of their blueprints. Uses them up. Skips 2 alien "
                                "(their blueprints come from the faction merchants) and 1 with no blueprint to research."));
        QCOMPARE(taken.size(), 3);
        // The same list is passed in again while it still holds three ids, which shows that
        // research_tip() empties it before filling it.
        QCOMPARE(StashGrid::research_tip(snap, Array{mods.at(0)}, &taken),
                 QStringLiteral("Raider blueprints come from the Raider merchant. Break it down instead."));
        QVERIFY(taken.isEmpty());
        // "30 of 100 now" is the progress before this module's 10 is added, read from the
        // snapshot's research entry for the weapon key.
        QCOMPARE(StashGrid::research_tip(snap, Array{Var(Dict{{"slot", "weapon"}, {"research", 10}, {"research_key", "weapon"}})}, &taken),
                 QStringLiteral("+10 toward a 1-run copy of its blueprint: 30 of 100 now. Uses the module up."));
    }

    // ---- the match row ----
    void matches_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("match");
        QTest::newRow("rare bound, rare") << R"({"slot":"weapon","grade":"Rare"})" << "Rare" << -1 << true;
        QTest::newRow("rare bound, legendary") << R"({"slot":"weapon","grade":"Legendary"})" << "Rare" << -1 << false;
        QTest::newRow("no grade is common") << R"({"slot":"weapon"})" << "Common" << -1 << true;
        QTest::newRow("uncommon over common") << R"({"slot":"weapon","grade":"Uncommon"})" << "Common" << -1 << false;
        QTest::newRow("missing quality is 100") << R"({"slot":"weapon"})" << "" << 90 << false;
        QTest::newRow("50 at 50") << R"({"slot":"weapon","quality":50})" << "" << 50 << true;
        QTest::newRow("51 at 50") << R"({"slot":"weapon","quality":51})" << "" << 50 << false;
        // Ultimate is left out before the bounds are looked at, so even quality 1 under a bound of
        // 50 does not match. With no bound set at all, nothing matches, so an untouched row cannot
        // pick the whole stash.
        QTest::newRow("ultimate never") << R"({"slot":"weapon","grade":"Ultimate","quality":1})" << "" << 50 << false;
        QTest::newRow("no bound") << R"({"slot":"weapon"})" << "" << -1 << false;
    }
    void matches()
    {
        QFETCH(QString, item);
        QFETCH(QString, grade);
        QFETCH(int, quality);
        QFETCH(bool, match);
        QCOMPARE(StashSort::matches(Var(obj(item.toUtf8().constData())), grade, quality, -1), match);
    }

    void auto_rule_holds_then_follows()
    {
        Rig rig;
        Dict snap = haven_snap(weapons(3));
        rig.open(snap, "weapons");
        StashMatchRow* row = rig.menu->match_row();
        // No bound has been chosen yet, so there is nothing to pick.
        QVERIFY(!row->pick_button()->isEnabled());
        row->quality_pick()->setCurrentIndex(6);
        Q_EMIT row->quality_pick()->activated(6);
        row->auto_pick()->setCurrentIndex(2);
        Q_EMIT row->auto_pick()->activated(2);
        QCOMPARE(rig.ops.size(), 1);
        // The rule carries the bounds of the whole row, not just the action: quality 50 from index
        // 6, and the empty grade and -1 for the bounds left alone.
        QCOMPARE(rig.ops.first(), (Dict{{"op", "stash_rule"}, {"action", "research"}, {"grade", ""}, {"quality", 50}, {"durability", -1}}));
        snap.insert("stash_rule", Dict{{"action", "off"}});
        rig.menu->refresh(snap, false);
        // The snapshot says "off", but it may be older than the order just sent, so the player's
        // choice is held for a short time instead of jumping back.
        QCOMPARE(row->auto_pick()->currentIndex(), 2);
        // Moving the row's clock on by 2 ends the hold without a real wait; the same snapshot is
        // then followed. The shift is static and is added to, so it carries over into later tests.
        StashMatchRow::clock_shift += 2.0;
        rig.menu->refresh(snap, false);
        QCOMPARE(row->auto_pick()->currentIndex(), 0);
    }

    void first_rule_adopted_once()
    {
        Rig rig;
        Dict snap = haven_snap(weapons(3));
        // The rule comes from the snapshot while the settings hold no bounds of their own, which
        // is the case where the row takes its grade from the rule.
        snap.insert("stash_rule", Dict{{"action", "break"}, {"grade", "Uncommon"}, {"quality", -1}, {"durability", -1}});
        rig.open(snap, "weapons");
        StashMatchRow* row = rig.menu->match_row();
        StashMatchRow::clock_shift += 2.0;
        rig.menu->refresh(snap, false);
        QCOMPARE(row->grade_pick()->currentText(), QStringLiteral("Grade ≤ Uncommon"));
        QCOMPARE(row->auto_pick()->currentText(), QStringLiteral("Auto: break down"));
        // Adopting is not a choice by the player, so it must not be written to the settings.
        QVERIFY(!engine::settings().has(StashMatchRow::GRADE));
        snap.insert("stash_rule", Dict{{"action", "research"}, {"grade", "Rare"}});
        rig.menu->refresh(snap, false);
        // Only the first rule sets the grade. The later one says Rare, yet the picker stays at
        // Uncommon, while Auto follows each new rule.
        QCOMPARE(row->grade_pick()->currentText(), QStringLiteral("Grade ≤ Uncommon"));
        QCOMPARE(row->auto_pick()->currentText(), QStringLiteral("Auto: research"));
    }

    // ---- goods ----
    void sell_all()
    {
        Rig rig;
        Dict snap = obj(R"({"docked":true,"material_slots":["copper","bulkhead"],
            "materials":{"copper":138,"bulkhead":2},
            "material_info":{"copper":{"label":"Copper","kind":"element","bid":1000},"bulkhead":{"label":"Bulkhead","kind":"spool"}}})");
        rig.open(snap, "materials");
        QVERIFY(rig.menu->sell_all_button()->isVisible());
        QVERIFY(rig.find<QWidget>("StashSell_copper"));
        // Bulkhead has no bid, which means no NPC buys it, so its row has no sell button and the
        // confirm box lists it as kept.
        QVERIFY(!rig.find<QWidget>("StashSell_bulkhead"));
        rig.press(rig.menu->sell_all_button());
        // 138 copper at a bid of 1000 makes 138,000. Opening the confirm box sends nothing; the
        // order goes out only from its own button.
        QCOMPARE(rig.find<QLabel>("SellAllTotal")->text(), QStringLiteral("138,000 Scrip"));
        QCOMPARE(rig.find<QLabel>("SellAllKept")->text(), QStringLiteral("Kept, no NPC buyer: 2 Bulkhead"));
        QVERIFY(rig.ops.isEmpty());
        rig.press(rig.find<QWidget>("SellAllGo"));
        QCOMPARE(rig.ops.size(), 1);
        QCOMPARE(rig.ops.first(), (Dict{{"op", "stash_sell_all"}}));
        // The box is not gone in the same turn as the press, so the check is repeated until it is.
        QTRY_VERIFY(!rig.find<QWidget>("SellAllConfirm"));
        // The rebuilt list shows its rows on a later turn of the loop (the layout's queued show).
        QTRY_VERIFY(rig.find<QWidget>("StashSell_copper") && rig.find<QWidget>("StashSell_copper")->isVisible());
        // One stack, by two presses.
        rig.press(rig.find<QWidget>("StashSell_copper"));
        // The count is still the one from selling everything: the first press on a stack only arms
        // its button.
        QCOMPARE(rig.ops.size(), 1);
        rig.press(rig.find<QWidget>("StashSell_copper"));
        QCOMPARE(rig.ops.last(), (Dict{{"op", "stash_sell"}, {"mat", "copper"}}));
    }

    // The Industry table's own kinds show and sell (scrap in Salvage, refined in Refined).
    void industry_kinds_sell()
    {
        Rig rig;
        const Dict snap = obj(R"({"docked":true,"material_slots":["scrap","plate"],"materials":{"scrap":5,"plate":3},
            "material_info":{"scrap":{"label":"Scrap","kind":"scrap","bid":1},"plate":{"label":"Plate","kind":"refined","bid":2}}})");
        rig.open(snap, "materials");
        QVERIFY(rig.find<QWidget>("StashGroup_Salvage"));
        QVERIFY(rig.find<QWidget>("StashSell_scrap"));
        QVERIFY(rig.find<QWidget>("StashSell_plate"));
    }

    void no_selling_data()
    {
        // Each row lays one key over a snapshot in which copper could be sold, so that key alone
        // must stop the selling.
        QTest::addColumn<QString>("extra");
        QTest::newRow("away") << R"({"docked":false})";
        QTest::newRow("sandbox") << R"({"sandbox":true})";
        QTest::newRow("tutorial") << R"({"tutorial":{"step":"dock"}})";
    }
    void no_selling()
    {
        QFETCH(QString, extra);
        Rig rig;
        Dict snap = obj(R"({"docked":true,"material_slots":["copper"],"materials":{"copper":138},
            "material_info":{"copper":{"label":"Copper","bid":1000}}})");
        // insert() replaces a key that is already there, which is how the "away" row turns docked
        // from true to false.
        for (const auto& [k, v] : obj(extra.toUtf8().constData())) snap.insert(k, v);
        rig.open(snap, "materials");
        QVERIFY(!rig.menu->sell_all_button()->isVisible());
        QVERIFY(!rig.find<QWidget>("StashSell_copper"));
        // The goods themselves stay listed; only the means to sell them go.
        QVERIFY(rig.find<QWidget>("StashStack_copper"));
    }

    // ---- room rows ----
    void room_rows()
    {
        Rig rig;
        rig.open(haven_snap(weapons(2)), "weapons");
        QCOMPARE(rig.menu->rooms().room_count()->text(), QStringLiteral("Weapons 2/72 slots used · 6/20 rows unlocked"));
        auto* buy_row = qobject_cast<KitTwice*>(rig.menu->rooms().buy_row());
        QVERIFY(buy_row);
        QCOMPARE(buy_row->text(), QStringLiteral("Buy row · 3 Quanta"));
        QVERIFY(buy_row->isEnabled());
        // Going over the limit changes the wording to a warning with the excess: 75 held against
        // 72 is over by 3.
        QCOMPARE(StashRoomRows::room_text(obj(R"({"over":3,"used":75,"size":72})"), "Weapons", true),
                 QStringLiteral("! 75 / 72 · over by 3"));
        // A refused purchase frees its button.
        rig.press(buy_row);
        rig.press(buy_row);
        QCOMPARE(rig.ops.last(), (Dict{{"op", "stash_row_buy"}, {"tab", "weapons"}}));
        // The button is locked from the order until an answer comes, so quick presses cannot buy
        // twice. refused() with the order's name unlocks it and brings back the priced text.
        QVERIFY(!buy_row->isEnabled());
        rig.menu->refused("stash_row_buy");
        QVERIFY(buy_row->isEnabled());
        QCOMPARE(buy_row->text(), QStringLiteral("Buy row · 3 Quanta"));
        // The custom head: Buy tab short of Quanta, Most rows on a full tab.
        rig.press_tab(rig.menu->head_tabs(), 2);
        QWidget* buy_tab = rig.menu->rooms().buy_tab();
        QVERIFY(!buy_tab->isEnabled());
        QVERIFY(buy_tab->toolTip().contains("the next custom tab costs 10 Quanta; you hold 4."));
        auto* most = qobject_cast<QAbstractButton*>(rig.menu->rooms().buy_row());
        // The price of 0 decides this, not the row count: the custom tab has 2 of 10 rows and is
        // still shown as full. The tab button below follows the same rule.
        QCOMPARE(most->text(), QStringLiteral("Most rows"));
        QVERIFY(!most->isEnabled());
        Dict full = haven_snap(weapons(2));
        Dict block = full.get_dict("stash_tabs");
        block.insert("tab_price", 0);
        full.insert("stash_tabs", block);
        rig.menu->refresh(full, false);
        // The button is asked for again after the refresh, since the rebuilt rows may hold a new
        // one.
        QCOMPARE(qobject_cast<QAbstractButton*>(rig.menu->rooms().buy_tab())->text(), QStringLiteral("Most tabs"));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("trimmed") << "  Loot  " << "Loot";
        // A name of nothing but spaces is empty once trimmed, and no order is sent for it. The
        // long one is cut to its first 16 letters instead of being turned down.
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("too long") << "abcdefghijklmnopqrstuvwxyz" << "abcdefghijklmnop";
    }
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Rig rig;
        rig.open(haven_snap(weapons(1)), "weapons");
        rig.press_tab(rig.menu->head_tabs(), 2);
        QLineEdit* name = rig.menu->rooms().name_field();
        rig.press(name);
        // The field already holds "Spares"; without selecting it the typed letters would be added
        // to the old name.
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        if (sent.isEmpty()) {
            QVERIFY(rig.ops.isEmpty());
        } else {
            QCOMPARE(rig.ops.size(), 1);
            QCOMPARE(rig.ops.first(), (Dict{{"op", "stash_tab_name"}, {"tab", "custom_1"}, {"name", sent}}));
        }
    }

    // These characters have a meaning in the settings file: "=" ends a key, "]" closes a section
    // name, and a newline followed by "[ui]" would begin a section of its own.
    void custom_ids_make_safe_keys_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("equals") << "custom_a=b";
        QTest::newRow("bracket") << "custom_]";
        QTest::newRow("newline") << "custom_\n[ui]";
    }
    void custom_ids_make_safe_keys()
    {
        QFETCH(QString, id);
        Rig rig;
        // The module names the odd id as its tab, so finding its cell shows that the id is still
        // matched exactly as it was given.
        Dict snap = haven_snap(Array{Var(module("c1", "jam", 0, "Common", id))});
        Dict block = snap.get_dict("stash_tabs");
        block.insert("tabs", Array{Var(Dict{{"id", id}, {"head", "custom"}, {"kind", "grid"}, {"name", "Odd"}})});
        snap.insert("stash_tabs", block);
        rig.open(snap, "weapons");
        rig.press_tab(rig.menu->head_tabs(), 2);
        QCOMPARE(rig.menu->current_tab(), id);
        QVERIFY(rig.cell("c1"));
        // Only the key used for storing the filter is reduced to letters, digits and underscores.
        // The anchors make the pattern cover the whole key.
        QVERIFY(QRegularExpression("^list_filter_stash_[A-Za-z0-9_]+$").match(rig.menu->list_filter()->store_key()).hasMatch());
    }
};

QTEST_MAIN(AccountMenuTest)
#include "account_menu_test.moc"
