// The roads to saved layouts in the client: the layouts chooser from the game menu (its rows,
// the slot in use, choosing one), the layout rows of search and what choosing one does, the
// answers to the layout controls, saved layouts found again after a restart (a new scene over
// the same settings file), and the timeline details popup opened from the strip.

#include "engine/settings.h"
#include "industry/industry_panel.h"
#include "journal/settings_panel.h"
#include "kit/kit.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "map/keymap.h"
#include "tests/workspace/workspace_client.h"
#include "workspace/workspace_layout_state.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

namespace {

constexpr double NOW = 1'767'225'600.0;

// The scripted world's "$now+N" times read against a fixed server time, the kit's clock held there.
struct Client : WorkspaceClient {
    Client() : WorkspaceClient({.stamps_from = NOW, .test_now = NOW}) {}
    QString last_line() const
    {
        const QStringList& log = root()->connection()->game_log.history;
        return log.isEmpty() ? QString() : log.last();
    }
    // Saves slot with fitting and market paired (pair) or fitting alone.
    void save(const QString& slot, bool pair)
    {
        RootWorkspace* w = ws();
        if (pair) {
            QVERIFY(w->screens.open(QStringLiteral("fitting")));
            QVERIFY(w->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        } else {
            w->_clear_workspace_pair(QStringLiteral("fitting"));
            QVERIFY(w->screens.open(QStringLiteral("fitting")));
        }
        settle();
        QCOMPARE(w->_workspace_layout_save(slot), Result::Ok);
    }
    // The game menu's Layouts entry.
    WorkspaceLayoutChooser* open_chooser()
    {
        hud()->_on_menu(Hud::LAYOUTS_ID);
        settle(2);
        return ws()->layout_chooser();
    }
};

}  // namespace

class RootWorkspaceLayoutsTest : public QObject {
    Q_OBJECT

    WorkspaceSettingsFile settings_;

private Q_SLOTS:
    void init() { QVERIFY(settings_.open_empty()); }
    void cleanup() { settings_.close(); }

    // The three slots in their fixed order: saved ones by their label, unsaved ones empty and
    // disabled, the slot in use checked; the first saved row takes the focus.
    void chooser_rows_data()
    {
        QTest::addColumn<QStringList>("saves");  // "slot" paired, "slot/alone" alone, in order
        QTest::addColumn<Dict>("labels");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("current");
        QTest::newRow("nothing saved") << QStringList() << Dict()
                                       << QStringList{"Trade · Empty", "Build · Empty", "Fight · Empty"} << QStringList()
                                       << "";
        QTest::newRow("one saved and renamed")
            << QStringList{"build"} << Dict{{"build", "Mining run"}}
            << QStringList{"Trade · Empty", "Mining run", "Fight · Empty"} << QStringList{"build"} << "build";
        QTest::newRow("two saved, the later in use")
            << QStringList{"fight", "trade/alone"} << Dict()
            << QStringList{"Trade", "Build · Empty", "Fight"} << QStringList{"trade", "fight"} << "trade";
        QTest::newRow("a renamed empty slot keeps its name")
            << QStringList{"fight"} << Dict{{"trade", "Hauling"}}
            << QStringList{"Hauling · Empty", "Build · Empty", "Fight"} << QStringList{"fight"} << "fight";
    }
    void chooser_rows()
    {
        QFETCH(QStringList, saves);
        QFETCH(Dict, labels);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, enabled);
        QFETCH(QString, current);
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        for (const QString& s : saves) {
            c.save(s.section('/', 0, 0), !s.endsWith("/alone"));
            if (QTest::currentTestFailed()) return;
        }
        for (const auto& [slot, label] : labels) QCOMPARE(ws->_workspace_layout_rename(slot, label.text()), Result::Ok);
        WorkspaceLayoutChooser* chooser = c.open_chooser();
        QVERIFY(chooser && chooser->isVisible());
        QVERIFY(!c.hud()->menus().menu_node->isVisible());
        QCOMPARE(chooser->row_texts(), texts);
        for (const QString& slot : WorkspaceLayoutState::SLOTS) {
            TipButton* row = chooser->row(slot);
            QVERIFY(row);
            QCOMPARE(row->objectName(), "Layout_" + slot);
            QCOMPARE(row->isEnabled(), enabled.contains(slot));
            QCOMPARE(row->isChecked(), slot == current);
            QVERIFY(row->minimumHeight() >= 44 && row->minimumWidth() >= 44);
        }
        // Inside the view, and the first saved row takes the focus.
        QVERIFY(QRectF(c.window.rect()).contains(QRectF(chooser->geometry())));
        QString first;
        for (const QString& slot : WorkspaceLayoutState::SLOTS)
            if (first.isEmpty() && enabled.contains(slot)) first = slot;
        QCOMPARE(chooser->first_saved(), first);
        if (!first.isEmpty()) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(chooser->row(first)));
    }

    void choosing_a_row_applies_it()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.save("trade", true);
        c.save("build", false);
        QVERIFY(!ws->workspace_pair.has_pair());
        WorkspaceLayoutChooser* chooser = c.open_chooser();
        QVERIFY(chooser->row("build")->isChecked());
        // An empty slot cannot be chosen.
        QTest::mouseClick(chooser->row("fight"), Qt::LeftButton);
        QVERIFY(chooser->isVisible());
        QTest::mouseClick(chooser->row("trade"), Qt::LeftButton);
        c.settle();
        QVERIFY(!chooser->isVisible());
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QCOMPARE(ws->_workspace_layout_current_slot(), QString("trade"));
        // In combat the chooser does not open.
        chooser = c.open_chooser();
        QVERIFY(chooser->row("trade")->isChecked());
        chooser->hide();
        c.hud()->top().in_combat = true;
        c.open_chooser();
        QVERIFY(!chooser->isVisible());
        c.hud()->top().in_combat = false;
        // Its last button leads to the layout controls.
        c.open_chooser();
        QTest::mouseClick(chooser->settings_button(), Qt::LeftButton);
        QVERIFY(!chooser->isVisible());
        QVERIFY(ws->layout_settings_panel()->isVisible());
    }

    void search_offers_saved_layouts()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.save("build", true);
        c.save("trade", false);
        QCOMPARE(ws->_workspace_layout_rename("build", "Ore run"), Result::Ok);
        // Saved slots only, first among the candidates, in the key order.
        const Array rows = ws->_workspace_search_candidates(QString());
        QVERIFY(rows.size() > 2);
        const Dict trade = rows[0].dict();
        const Dict build = rows[1].dict();
        QCOMPARE(trade.get_text("key"), QString("layout:trade"));
        QCOMPARE(build, (Dict{{"key", "layout:build"}, {"rank_key", "layout:build"}, {"label", "Ore run"},
                              {"detail", "Saved layout"}, {"icon", "list"}, {"shortcut", ""}, {"route", "layout"},
                              {"params", Dict{{"slot", "build"}}}, {"terms", Array{"layout", "apply Ore run"}}}));
        QVERIFY(rows[2].get_text("route") != u"layout");
        // Typed, the renamed slot is found by its name; choosing it applies it.
        ws->_open_workspace_search();
        const Array found = ws->workspace_search.find("apply ore", ws->_workspace_search_candidates("apply ore"));
        QVERIFY(!found.isEmpty());
        QCOMPARE(found[0].get_text("key"), QString("layout:build"));
        QVERIFY(ws->_run_workspace_search_result(found[0].dict(), nullptr));
        c.settle();
        QVERIFY(!ws->search_popup()->isVisible());
        QVERIFY(ws->workspace_pair.has_pair());
        // A slot that cannot apply is not marked used and says so.
        ws->_open_workspace_search();
        const Dict stale{{"key", "layout:fight"}, {"route", "layout"}, {"params", Dict{{"slot", "fight"}}}};
        QVERIFY(!ws->_run_workspace_search_result(stale, nullptr));
        QCOMPARE(c.last_line(), QString("That layout is unavailable."));
        // In combat no layout rows are offered.
        c.hud()->top().in_combat = true;
        for (const Var& r : ws->_workspace_search_candidates(QString())) QVERIFY(r.get_text("route") != u"layout");
    }

    // A bound layout key applies its slot and names itself on the search row; while a text
    // field has the focus the key types instead.
    void layout_keys_apply_slots()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.save("trade", true);
        c.save("build", false);
        Keymap::set_binding("layout_trade", "Key:F11");
        QCOMPARE(ws->_workspace_search_candidates(QString())[0].get_text("shortcut"), Keymap::label("layout_trade"));
        QVERIFY(!Keymap::label("layout_trade").isEmpty());
        ws->_open_workspace_search();
        ws->search_popup()->field()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ws->search_popup()->field()));
        QTest::keyClick(&c.window, Qt::Key_F11);
        c.settle();
        QVERIFY(!ws->workspace_pair.has_pair());
        ws->search_popup()->hide();
        // Still within 400 ms of the key typed into the field: the key waits.
        QTest::keyClick(&c.window, Qt::Key_F11);
        c.settle();
        QVERIFY(!ws->workspace_pair.has_pair());
        c.settle(30);
        QTest::keyClick(&c.window, Qt::Key_F11);
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QCOMPARE(ws->_workspace_layout_current_slot(), QString("trade"));
        Keymap::set_binding("layout_trade", Keymap::NONE);
    }

    // Each request of the layout controls answers with its line, or the save warning.
    void controls_answer_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<QString>("line");
        QTest::newRow("save") << "save" << false << "Layout saved.";
        QTest::newRow("rename") << "rename" << false << "Layout renamed.";
        QTest::newRow("automatic") << "automatic" << false << "Layout switching updated.";
        QTest::newRow("situation") << "situation" << false << "Layout assignment saved.";
        QTest::newRow("situation to an empty slot") << "situation_empty" << false << "! The layout could not be saved.";
        QTest::newRow("reset") << "reset" << false << "The current layout is reset.";
        QTest::newRow("save in combat") << "save" << true << "! The layout could not be saved.";
        QTest::newRow("a phone preset on a desktop") << "preset" << false << "! The layout could not be saved.";
    }
    void controls_answer()
    {
        QFETCH(QString, request);
        QFETCH(bool, combat);
        QFETCH(QString, line);
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        c.save("trade", true);
        ws->_open_workspace_layout_settings();
        c.settle(2);
        c.hud()->set_status(QStringLiteral("before"));
        c.hud()->top().in_combat = combat;
        WorkspaceLayoutSettings* controls = ws->layout_settings();
        if (request == u"save") Q_EMIT controls->save_requested("build");
        else if (request == u"rename") Q_EMIT controls->rename_requested("trade", "Hauling");
        else if (request == u"automatic") Q_EMIT controls->automatic_requested(true);
        else if (request == u"situation") Q_EMIT controls->situation_requested("docked", "trade");
        else if (request == u"situation_empty") Q_EMIT controls->situation_requested("docked", "fight");
        else if (request == u"reset") Q_EMIT controls->reset_requested();
        else if (request == u"preset") Q_EMIT controls->phone_preset_requested("compact", 1.0);
        // The result stands on the settings panel's status line, a refusal as a warning.
        auto* panel = c.window.findChild<SettingsPanel*>(QStringLiteral("SettingsPanel"));
        QVERIFY(panel && panel->isVisible());
        const QString posted = (panel->status()->kind() == u"warn" ? QStringLiteral("! ") : QString()) + panel->status()->text();
        QCOMPARE(posted, line);
        QCOMPARE(c.hud()->status(), QStringLiteral("before"));
        c.hud()->top().in_combat = false;
    }

    // A newcomer saves and renames a layout, moves a part, binds a situation; after a restart
    // the chooser, search and the controls find all of it again.
    void saved_layouts_survive_a_restart()
    {
        {
            Client c;
            c.enter_game();
            RootWorkspace* ws = c.ws();
            c.save("build", true);
            QCOMPARE(ws->_workspace_layout_rename("build", "Refinery"), Result::Ok);
            QCOMPARE(ws->_workspace_layout_configure_situation("docked", "build"), Result::Ok);
            Dict profile = ws->workspace_layout_profile;
            Dict current = profile.get_dict("current");
            current.insert("parts", Dict{{"timeline", Dict{{"x", 0.25}, {"y", 0.5}, {"scale", 1.1}, {"opacity", 0.9}}}});
            profile.insert("current", current);
            QCOMPARE(ws->_workspace_layout_write(profile), Result::Ok);
            c.settle();
        }
        settings_.reload();
        QVERIFY(settings_->has("layout", "state"));
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        WorkspaceLayoutChooser* chooser = c.open_chooser();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->row_texts(), QStringList({"Trade · Empty", "Refinery", "Fight · Empty"}));
        QVERIFY(chooser->row("build")->isEnabled());
        const Array rows = ws->_workspace_search_candidates(QString());
        QCOMPARE(rows[0].get_text("label"), QString("Refinery"));
        QCOMPARE(ws->workspace_layout_profile.get_dict("situations").get_text("docked"), QString("build"));
        const Dict part = ws->workspace_layout_current.get_dict("parts").get_dict("timeline");
        QCOMPARE(part.get_float("scale"), 1.1);
        QCOMPARE(part.get_float("x"), 0.25);
        // Fitting was never opened this run: the pair waits for it, and the log says so.
        QTest::mouseClick(chooser->row("build"), Qt::LeftButton);
        c.settle();
        QCOMPARE(c.last_line(), QString("Open the saved screens once to finish arranging this layout."));
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting") && c.shown("market"));
    }

    // A saved pair with Industry as the main pane comes back on the saved tab, from what the
    // sheet holds, without asking the server.
    void a_restored_pair_shows_industry_on_its_saved_tab()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("industry"), Dict{{"tab", "blueprints"}}));
        c.settle();
        QVERIFY(ws->_pin_workspace(QStringLiteral("industry"), QStringLiteral("market"), false));
        c.settle();
        QCOMPARE(ws->_workspace_layout_save(QStringLiteral("build")), Result::Ok);
        auto* sheet = qobject_cast<IndustryPanel*>(ws->panel_of(QStringLiteral("industry")));
        QVERIFY(sheet);
        // Elsewhere now: Industry alone on Refine, then behind Fitting.
        ws->_clear_workspace_pair(QStringLiteral("industry"));
        QVERIFY(ws->screens.open(QStringLiteral("industry"), Dict{{"tab", "refine"}}));
        c.settle();
        QCOMPARE(sheet->current_tab(), QString("refine"));
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle();
        QVERIFY(!c.shown("industry"));
        WorkspaceLayoutChooser* chooser = c.open_chooser();
        QVERIFY(chooser && chooser->row("build"));
        QTest::mouseClick(chooser->row("build"), Qt::LeftButton);
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("industry") && c.shown("market"));
        QCOMPARE(sheet->current_tab(), QString("blueprints"));
        QVERIFY(sheet->cache_only());
    }

    // The strip's press opens the details on its event; Show cause routes a job to Industry and
    // closes the popup; a centre screen over the strip's room dismisses it.
    void timeline_details_from_the_strip()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        engine::settings().set(RootWorkspace::TIMELINE, true);
        ws->_sync_workspace_timeline();
        c.settle();
        QVERIFY(ws->timeline()->isVisible());
        QString job;
        for (const Dict& e : ws->timeline()->rows())
            if (e.get_text("source") == u"job") job = e.get_text("id");
        QVERIFY2(!job.isEmpty(), "the world has no job on the timeline");
        ws->_open_timeline_details(job);
        c.settle(2);
        WorkspaceTimelineDetails* details = ws->timeline_details();
        QVERIFY(details && details->isVisible());
        QCOMPARE(details->selected(), job);
        QVERIFY(QRectF(c.window.rect()).contains(QRectF(details->geometry())));
        QCOMPARE(details->listed().size(), ws->timeline()->rows().size());
        QVERIFY(details->cause_button()->isVisible());
        QTest::mouseClick(details->cause_button(), Qt::LeftButton);
        c.settle();
        QVERIFY(!details->isVisible());
        QVERIFY(c.shown("industry"));
        QCOMPARE(ws->screens.mount_context("industry").get_text("tab"), QString("overview"));
        // With a screen open the details do not open; closed, they do, and combat dismisses them.
        ws->_open_timeline_details(job);
        QVERIFY(!details->isVisible());
        QVERIFY(ws->close_centre());
        c.settle();
        ws->_open_timeline_details(job);
        c.settle(2);
        QVERIFY(details->isVisible());
        // Closed by the player, the focus goes back to the strip button that opened it
        QTest::mouseClick(details->close_button(), Qt::LeftButton);
        c.settle(2);
        QVERIFY(!details->isVisible());
        // (else to the first seated one, when the job has no seat in the strip's room).
        const QStringList seated = ws->timeline()->seated();
        QCOMPARE(ws->timeline()->focused(), seated.contains(job) ? job : seated.first());
        ws->_open_timeline_details(job);
        c.settle(2);
        QVERIFY(details->isVisible());
        c.hud()->top().in_combat = true;
        ws->_sync_workspace_timeline();
        QVERIFY(!details->isVisible());
        c.hud()->top().in_combat = false;
        engine::settings().set(RootWorkspace::TIMELINE, false);
    }
};

QTEST_MAIN(RootWorkspaceLayoutsTest)
#include "root_workspace_layouts_test.moc"
