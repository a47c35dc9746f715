// A part plugs into the HUD from outside through its registration points: a fan-out step, a
// screen row, a game-menu entry, an Escape step, a top-bar chip and a dock bar button; and the
// one screen table binds every built screen to its real panel and refuses a second row.

#include "hud_scene.h"

#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"
#include "fleets/ship_rows.h"
#include "hud/dock_bar.h"
#include "hud/power_button.h"
#include "hud/top_bar.h"
#include "kit/kit_box_label.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"
#include "workspace/workspace_placeholder.h"

#include <QMenu>
#include <QTest>

using engine::Dict;
using engine::Var;

namespace {

// What the recording part saw, in order.
struct Record {
    QStringList ran;
    bool escape_open = false;
    QPointer<QWidget> panel;
    bool screen_taken = false;
};

// Registers one of each point, every callback writing into the record.
void plug_recorder(Hud& hud, Record& rec)
{
    HudSlots& s = hud.slots();
    s.add_step({QStringLiteral("probe_after_docked"), QStringLiteral("docked"), [&rec] { rec.ran << "step docked"; }});
    s.add_step({QStringLiteral("probe_last"), QString(), [&rec] { rec.ran << "step last"; }});
    // Every screen of the registry has its row by now: a second row for one is refused.
    rec.screen_taken = s.add_screen({QStringLiteral("merchant"),
                  [&rec](QWidget* layer) -> ScreenPanel {
                      auto* w = new QWidget(layer);
                      w->setObjectName(QStringLiteral("ProbeMerchant"));
                      w->hide();
                      rec.panel = w;
                      return {w, nullptr};
                  },
                  [&rec, &hud](const Dict& route, QWidget*) {
                      rec.ran << "open merchant " + route.get_text(QStringLiteral("tab"));
                      hud.workspace()->_show_centre(QStringLiteral("merchant"), route);
                  }});
    s.add_menu_entry({QStringLiteral("probe_entry"), QStringLiteral("Probe"), QString(), [&rec] { rec.ran << "menu"; },
                      {}});
    s.add_escape_step({QStringLiteral("probe_escape"), std::nullopt, [&rec] { return rec.escape_open; },
                       [&rec] {
                           rec.escape_open = false;
                           rec.ran << "escape";
                       }});
    s.add_chip({QStringLiteral("ProbeChip"), [] { return QStringLiteral("Probe 3"); },
                [] { return QStringLiteral("Probe: three probes out."); }, [&rec] { rec.ran << "chip"; }});
    s.add_button({QStringLiteral("probe"), QStringLiteral("Probe"), QStringLiteral("anchor"),
                  QStringLiteral("Probe: launch a probe."), [] { return true; }, [&rec] { rec.ran << "button"; }});
}

}  // namespace

class TstHudSlots : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init() { user_.open_settings(QStringLiteral("corvan_settings.cfg"), true); }
    void cleanup() { user_.close_settings(); }

    void a_part_plugs_in_from_outside()
    {
        Record rec;
        HudScene s(QSize(1920, 1080), true, false, [&rec](Hud& hud) { plug_recorder(hud, rec); });
        s.enter_game();
        Hud* hud = s.hud();

        // The fan-out: the step after its built-in step, the other after the last one.
        QStringList seen;
        hud->step_seen = [&seen](const QString& name) { seen << name; };
        rec.ran.clear();
        hud->_refresh();
        QCOMPARE(seen.at(seen.indexOf("docked") + 1), QStringLiteral("probe_after_docked"));
        QCOMPARE(seen.last(), QStringLiteral("probe_last"));
        QCOMPARE(rec.ran, (QStringList{"step docked", "step last"}));

        // The screen row: the first row of an id holds, a second one and an unknown id are
        // refused, and the screen opens through the row that holds.
        QVERIFY(!rec.screen_taken);
        QVERIFY(hud->slots().screens().refused().contains(QStringLiteral("duplicate merchant")));
        QVERIFY(!hud->slots().add_screen({QStringLiteral("tradeposts"), {}, {}}));
        QVERIFY(hud->slots().screens().refused().contains(QStringLiteral("unknown tradeposts")));
        rec.ran.clear();
        hud->screens().open(QStringLiteral("merchant"), Dict{{"tab", "shop"}});
        s.settle();
        QVERIFY(rec.ran.isEmpty());
        QVERIFY(!rec.panel);
        QWidget* merchant = hud->workspace()->panel_of(QStringLiteral("merchant"));
        QVERIFY(merchant && merchant->inherits("MerchantPanel"));
        QVERIFY(hud->workspace()->screens.in_front(QStringLiteral("merchant")));
        hud->screens().close_centre();
        s.settle();

        // The Escape step acts first while its part is open, and swallows that press.
        rec.escape_open = true;
        rec.ran.clear();
        const qsizetype before = s.fake->sent().size();
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.frame();
        QCOMPARE(rec.ran, QStringList{"escape"});
        QCOMPARE(s.fake->sent().size(), before);

        // The menu entry, chosen with a click in the game menu.
        QMenu* menu = hud->menus().menu_node;
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Probe")) entry = a;
        QVERIFY(entry);
        hud->_open_game_menu();
        QTRY_VERIFY(menu->isVisible());
        rec.ran.clear();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_COMPARE(rec.ran, QStringList{"menu"});

        // The chip stands in the top bar with its words; a click reaches its part.
        hud->_sync_top_bar(true);
        KitBoxLabel* chip = hud->top().top_bar->chip(QStringLiteral("ProbeChip"));
        QVERIFY(chip && chip->isVisible());
        QCOMPARE(chip->text(), QStringLiteral("Probe 3"));
        rec.ran.clear();
        click_at(&s.window, centre_in(chip, &s.window));
        QCOMPARE(rec.ran, QStringList{"chip"});

        // The dock bar button, pressed where it stands.
        DockBar* bar = hud->dock_bar();
        QVERIFY(bar && bar->button(QStringLiteral("probe")));
        PowerButton* button = bar->button(QStringLiteral("probe"));
        QTRY_VERIFY(button->isVisible());
        rec.ran.clear();
        click_at(&s.window, centre_in(button, &s.window));
        QCOMPARE(rec.ran, QStringList{"button"});
    }

    // The client's own table: built screens open their real panels, the others the placeholder.
    void built_screens_open_their_panels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("panel");
        QTest::newRow("fleets") << "fleets" << "FleetsPanel";
        QTest::newRow("inspect") << "inspect" << "ShipInspect";
        QTest::newRow("market") << "market" << "MarketWindow";
        QTest::newRow("charter") << "charter" << "CharterPanel";
        QTest::newRow("merchant") << "merchant" << "MerchantPanel";
    }
    void built_screens_open_their_panels()
    {
        QFETCH(QString, id);
        QFETCH(QString, panel);
        HudScene s(QSize(1280, 720), true, true);
        s.enter_game();
        Hud* hud = s.hud();
        Dict params;
        if (id == u"inspect")
            params = Dict{{"ship", QString::number(ShipRows::active_ship(s.root()->snap).get_int(QStringLiteral("id")))},
                          {"own", true}};
        hud->screens().open(id, params);
        s.settle();
        RootWorkspace* ws = hud->workspace();
        QVERIFY(ws->screens.in_front(id));
        QWidget* shown = ws->panel_of(id);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(QString::fromLatin1(shown->metaObject()->className()), panel);
    }

    void the_table_refuses_a_second_row_and_an_unknown_id()
    {
        ScreenTable t;
        QVERIFY(t.add({QStringLiteral("fleets"), {}, {}}));
        QVERIFY(!t.add({QStringLiteral("fleets"), {}, {}}));
        QVERIFY(!t.add({QStringLiteral("tradeposts"), {}, {}}));
        QCOMPARE(t.rows().size(), 1);
        QCOMPARE(t.refused(), (QStringList{"duplicate fleets", "unknown tradeposts"}));
        QVERIFY(t.placeholder(QStringLiteral("fleets")));  // a row without a maker
        QVERIFY(t.placeholder(QStringLiteral("market")));  // no row
    }
};

QTEST_MAIN(TstHudSlots)
#include "tst_hud_slots.moc"
