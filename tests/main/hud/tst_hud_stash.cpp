// The stash in the HUD: the screen's row makes the panel and opens it on a tab; its requests go
// out through the wiring; a refusal of an op it sent frees the waiting button and is not a line
// on the charter sheet, while the same op from another sheet still is the charter's.

#include "industry/account_menu.h"
#include "industry/stash_room_rows.h"
#include "kit/kit_twice.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "tests/main/hud/hud_scene.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

class TstHudStash : public QObject {
    Q_OBJECT

    static void feed(HudScene& s, const Dict& line)
    {
        s.fake->queue_text(engine::json::write_text(Var(line)).toUtf8() + '\n');
        s.frame();
    }
    static void press(HudScene& s, QWidget* w)
    {
        QVERIFY(w && w->isVisible());
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        s.frame();
        click_at(&s.window, centre_in(w, &s.window));
        s.frame();
    }

private Q_SLOTS:
    void refusals_of_its_own_ops_free_its_buttons()
    {
        QStringList charter;
        HudScene s(QSize(1600, 900), true, false, [&charter](Hud& hud) {
            hud.slots().add_refusal_sheet({Sheet::Charter, [] { return true; },
                                           [&charter](const QString& reason) { charter << reason; }});
        });
        Dict snap = HudScene::world_snap();
        snap.insert("docked", true);
        snap.insert("quanta", 50);
        for (const auto& [k, v] : obj(R"({"stash":[{"id":"a1","slot":"weapon","name":"Laser","cell":0}],
                "stash_tabs":{"tabs":[{"id":"weapons","kind":"grid","used":1,"size":72,"cols":12,"rows":6,"rows_max":20,"row_price":3}],
                              "tab_price":10}})"))
            snap.insert(k, v);
        s.enter_game(snap);
        s.hud()->workspace()->open("stash", Dict{{"tab", "weapons"}});
        s.settle();
        auto* menu = s.window.findChild<AccountMenu*>("AccountMenu");
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->current_tab(), QStringLiteral("weapons"));
        auto* buy = qobject_cast<KitTwice*>(menu->rooms().buy_row());
        QVERIFY(buy);
        const qsizetype before = s.fake->sent().size();
        press(s, buy);
        press(s, buy);
        QCOMPARE(s.fake->sent().mid(before).filter("\"op\":\"stash_row_buy\"").size(), 1);
        QVERIFY(buy->waiting());
        feed(s, Dict{{"type", "refused"}, {"op", "stash_row_buy"}, {"note", "Not enough Quanta."}});
        QVERIFY(!buy->waiting());
        QVERIFY(buy->isEnabled());
        QVERIFY(charter.isEmpty());
        // The same op sent by another sheet (the storehouse) is still the charter's refusal.
        feed(s, Dict{{"type", "refused"}, {"op", "stash_row_buy"}, {"note", "The storehouse is full."}});
        QCOMPARE(charter, QStringList{"The storehouse is full."});
        // The workspace search offers the stash's tabs, Shields with its group only while one is held.
        auto labels = [&s](const QString& query) {
            QStringList out;
            for (const Var& row : s.hud()->workspace()->_workspace_search_candidates(query))
                if (row.get_text("route") == QLatin1String("stash")) out << row.get_text("label");
            return out;
        };
        QVERIFY(labels("weap").contains("Weapons"));
        QVERIFY(!labels("shiel").contains("Shields"));
        // Deposit goes out as its own request.
        press(s, menu->deposit_button());
        QCOMPARE(s.fake->sent().last().contains("\"op\":\"deposit\""), true);
    }
};

QTEST_MAIN(TstHudStash)
#include "tst_hud_stash.moc"
