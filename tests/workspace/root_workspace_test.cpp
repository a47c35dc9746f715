// The workspace family in the client: the HUD's opens reach the registry and show the
// placeholder screens, two screens pair with the divider, a pane parks into the tray and comes
// back into its pair, a saved layout comes back after a restart (a new scene over the same
// settings file, other sections kept), a paused run posts nothing, and a session's end clears
// the history.

#include "engine/json.h"
#include "engine/settings.h"
#include "journal/help_panel.h"
#include "kit/tip_label.h"
#include "fleets/ship_strip.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/core/map_camera.h"
#include "main/workspace/root_workspace.h"
#include "map/hex_grid.h"
#include "map/keymap.h"
#include "workspace/workspace_registry.h"
#include "map/soft_keyboard.h"
#include "tests/support/click_at.h"
#include "tests/workspace/workspace_client.h"
#include "workspace/workspace_search_popup.h"
#include "workspace/workspace_tray_strip.h"
#include "workspace/workspace_rail.h"
#include "hud/hud_layer.h"
#include "tests/support/click_at.h"

#include <QFile>
#include <QMenu>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <memory>

using engine::Dict;
using engine::Var;

namespace {

using Client = WorkspaceClient;

// Lines from the server, read as the client reads its link.
void feed(Client& c, const QList<Dict>& lines)
{
    QByteArray bytes;
    for (const Dict& d : lines) bytes += engine::json::write_text(Var(d)).toUtf8() + '\n';
    c.fake->queue_text(bytes);
    c.settle(3);
}

HelpPanel* help_from_the_rail(Client& c)
{
    TipButton* help = c.ws()->rail()->item_button(QStringLiteral("help"));
    if (!help || !help->isVisible()) return nullptr;
    click_at(&c.window, centre_in(help, &c.window));
    c.settle();
    auto* panel = qobject_cast<HelpPanel*>(c.ws()->panel_of("help"));
    return panel && panel->isVisible() ? panel : nullptr;
}

}  // namespace

class RootWorkspaceTest : public QObject {
    Q_OBJECT

    WorkspaceSettingsFile settings_;

private Q_SLOTS:
    void init() { QVERIFY(settings_.open_empty()); }
    void cleanup() { settings_.close(); }

    void hud_opens_reach_the_registry()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws && ws->built());
        c.hud()->open(QStringLiteral("industry"), Dict{{"tab", "blueprints"}});
        c.settle();
        QVERIFY(c.shown("industry"));
        QVERIFY(c.hud()->centre_open());
        QVERIFY(ws->rail()->isVisible());
        QVERIFY(ws->rail()->item_button("industry")->isChecked());
        QCOMPARE(ws->screens.history().last().get_dict("params"), (Dict{{"tab", "blueprints"}}));
        // The own-ship strip stands beside the rail, and the screen's room starts after it.
        auto* strip = c.window.findChild<ShipStrip*>();
        QVERIFY(strip && strip->isVisible());
        QCOMPARE(Kit::strip_w, ShipStrip::STRIP_W);
        QVERIFY(Kit::layout()["sheet"].left() >= strip->geometry().right());
        // Another screen takes its place; the first stays retained.
        ws->open(QStringLiteral("quests"), {});
        c.settle();
        QVERIFY(c.shown("quests") && !c.shown("industry"));
        QVERIFY(ws->screens.retains("industry"));
        QVERIFY(c.hud()->screens().close_centre());
        c.settle();
        QVERIFY(!c.hud()->centre_open());
        QCOMPARE(Kit::strip_w, 0.0);
        // trace is never opened through the registry.
        QVERIFY(!ws->screens.open(QStringLiteral("trace")));
    }

    // Every bound screen key, pressed at the window after the login, brings its screen to the
    // front and closes it again on a second press; the search key opens the search; P (Skills)
    // stays an ordinary action.
    void every_screen_key_opens_its_screen()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        auto press = [&](const QString& action) {
            const std::unique_ptr<QEvent> e = Keymap::event_of(Keymap::binding(action));
            QVERIFY2(e && e->type() == QEvent::KeyPress, qPrintable(action));
            QTest::keyClick(&c.window, Qt::Key(static_cast<QKeyEvent*>(e.get())->key()));
            c.settle();
        };
        int pressed = 0;
        for (const QString& action : Keymap::ids()) {
            if (!action.startsWith(QLatin1String("ws_")) || Keymap::binding(action) == QLatin1String("none")) continue;
            const QString id = WorkspaceRegistry::id_of_key(action);
            QVERIFY2(!id.isEmpty(), qPrintable(action));
            press(action);
            QVERIFY2(c.shown(id), qPrintable(action + " did not open " + id));
            press(action);
            QVERIFY2(!c.shown(id), qPrintable(action + " did not close " + id));
            ++pressed;
        }
        QCOMPARE(pressed, 8);
        press(QStringLiteral("palette"));
        QVERIFY(ws->search_popup() && ws->search_popup()->isVisible());
        QTest::keyClick(ws->search_popup(), Qt::Key_Escape);
        // A key typed into a field holds the keys for 400 ms.
        c.settle(30);
        press(QStringLiteral("passives"));
        QVERIFY(c.shown(QStringLiteral("skills")));
    }

    // On a touch tablet two fingers swiping right across the front sheet step back to the
    // screen before it; a swipe that moves too little does nothing.
    void a_two_finger_swipe_steps_back()
    {
        Client c;
        c.enter_game();
        c.root()->hooks.input->build_touch(*c.root());
        RootWorkspace* ws = c.ws();
        ws->open(QStringLiteral("market"), {});
        c.settle();
        ws->open(QStringLiteral("quests"), {});
        c.settle();
        QVERIFY(c.shown("quests"));
        const QRectF sheet = c.hud()->screens().front_sheet();
        QVERIFY(!sheet.isEmpty());
        QPointingDevice* device = QTest::createTouchDevice();
        auto swipe = [&](double by) {
            const QPoint a = sheet.center().toPoint() - QPoint(120, 30), b = a + QPoint(0, 60);
            QTest::touchEvent(&c.window, device).press(0, a).press(1, b);
            QTest::touchEvent(&c.window, device).move(0, a + QPoint(int(by / 2), 0)).move(1, b + QPoint(int(by / 2), 0));
            QTest::touchEvent(&c.window, device).move(0, a + QPoint(int(by), 0)).move(1, b + QPoint(int(by), 0));
            QTest::touchEvent(&c.window, device).release(0, a + QPoint(int(by), 0)).release(1, b + QPoint(int(by), 0));
            c.settle();
        };
        swipe(20);
        QVERIFY(c.shown("quests"));
        swipe(120);
        QVERIFY(c.shown("market"));
    }

    // The workspace's menus open by the HUD's one popup rule: the rail's Recent list and the
    // Pair menu under their buttons and inside the view, the tray's list from its anchor kept
    // inside the view too (not a bare rectangle beside it).
    void the_workspace_menus_open_by_the_popup_rule()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        ws->open(QStringLiteral("market"), {});
        c.settle();
        ws->open(QStringLiteral("quests"), {});
        c.settle();
        QWidget* layer = c.hud()->shell().hud_layer;
        const QRect view = layer->rect().adjusted(8, 8, -8, -8);
        auto on_layer = [layer](QWidget* w) { return QRect(layer->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size()); };
        TipButton* recent = ws->rail()->recents_button();
        QVERIFY(recent && recent->isVisible());
        QCOMPARE(click_at(&c.window, centre_in(recent, &c.window)), recent);
        auto* list = c.window.findChild<QMenu*>(QStringLiteral("WorkspaceHistoryMenu"));
        QVERIFY(list && list->isVisible());
        // The list takes the rule's size and place (the test screen may push a tall window's
        // popup up, so its top is read from the rule).
        const QRect rule = c.hud()->_place_popup(list, QRectF(on_layer(recent)));
        QVERIFY(view.contains(rule));
        QVERIFY(rule.top() >= on_layer(recent).bottom());
        QCOMPARE(list->size(), rule.size());
        QCOMPARE(layer->mapFromGlobal(list->geometry().topLeft()).x(), rule.x());
        list->hide();
        // The tray's list, asked for a spot right of the view's edge, stays inside it.
        const QRectF anchor(QPointF(layer->mapToGlobal(QPoint(layer->width() - 30, 100))), QSizeF(20, 20));
        const QRect tray_at = ws->tray()->menu_bounds(anchor, QSizeF(240, 160)).translated(-layer->mapToGlobal(QPoint(0, 0)));
        QVERIFY2(view.contains(tray_at), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(tray_at.x()).arg(tray_at.y()).arg(tray_at.width()).arg(tray_at.height())));
        QCOMPARE(tray_at.top(), 100 + 20 + 4);
    }

    void back_drops_the_soft_keyboard_before_the_search()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        ws->_open_workspace_search();
        c.settle();
        WorkspaceSearchPopup* search = ws->search_popup();
        QVERIFY(search && search->isVisible());
        search->field()->setFocus();
        QTRY_VERIFY(search->field()->hasFocus());
        SoftKeyboard::up = true;
        c.hud()->_go_back();
        QVERIFY(!SoftKeyboard::up);
        QVERIFY(search->isVisible());
        SoftKeyboard::reset();
    }

    void help_picks_a_topic_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<Dict>("params");
        QTest::addColumn<QString>("topic");
        QTest::newRow("asked topic") << "fitting" << Dict{{"topic", "reviews"}} << "reviews";
        QTest::newRow("fitting in front") << "fitting" << Dict{{"fallback", ""}} << "fitting";
        QTest::newRow("industry in front") << "industry" << Dict() << "manufacturing";
        QTest::newRow("nothing in front, a fallback") << "" << Dict{{"fallback", "market"}} << "market";
        QTest::newRow("nothing in front") << "" << Dict{{"fallback", ""}} << "controls";
    }
    void help_picks_a_topic()
    {
        QFETCH(QString, front);
        QFETCH(Dict, params);
        QFETCH(QString, topic);
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        if (!front.isEmpty()) QVERIFY(ws->screens.open(front));
        QVERIFY(ws->screens.open(QStringLiteral("help"), params));
        QCOMPARE(ws->screens.mount_context("help").get_text("topic"), topic);
    }

    // Help from the rail at its point: the help panel (no placeholder) opens on the topic of the
    // screen in front, its Tutorial (a quest line stands in the scripted world) opens the quests
    // screen, and Help again resumes on the topic it was left on.
    void help_opens_from_the_rail()
    {
        Client c;
        c.enter_game();
        c.hud()->_refresh();  // the snapshot's spread
        RootWorkspace* ws = c.ws();
        QVERIFY(!c.window.findChild<QWidget*>("PlaceholderHelp"));
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle();
        TipButton* help = ws->rail()->item_button(QStringLiteral("help"));
        QVERIFY(help && help->isVisible());
        click_at(&c.window, centre_in(help, &c.window));
        c.settle();
        auto* panel = qobject_cast<HelpPanel*>(ws->panel_of("help"));
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->current_topic(), QString("fitting"));
        QCOMPARE(panel->header()->text(), QString("Fitting"));
        TipButton* tutorial = panel->tool_row()->isVisible() ? panel->tutorial_button(false) : panel->tutorial_button(true);
        QVERIFY(tutorial->isEnabled());
        click_at(&c.window, centre_in(tutorial, &c.window));
        c.settle();
        QVERIFY(c.shown("quests"));
        QVERIFY(!panel->isVisible());
        click_at(&c.window, centre_in(help, &c.window));
        c.settle();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->current_topic(), QString("fitting"));
    }

    // A saved layout's help topic is used only while the panel lists it: a topic hidden now (the
    // streaks topic while the board has none) or unknown opens help as without a saved one.
    void help_restores_a_listed_topic_only_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("topic");
        QTest::newRow("listed") << "market" << "market";
        QTest::newRow("hidden now") << "warrant_streaks" << "controls";
        QTest::newRow("unknown") << "no_such_topic" << "controls";
    }
    void help_restores_a_listed_topic_only()
    {
        QFETCH(QString, saved);
        QFETCH(QString, topic);
        Client c;
        c.enter_game();
        c.hud()->_refresh();
        c.ws()->workspace_layout_current = Dict{{"screens", Dict{{"help", Dict{{"topic", saved}}}}}};
        HelpPanel* panel = help_from_the_rail(c);
        QVERIFY(panel);
        QCOMPARE(panel->current_topic(), topic);
    }

    // When the link drops or the server says bye, the streaks topic and Tutorial go at once, not
    // at a later snapshot.
    void help_forgets_the_run_at_the_drop_data()
    {
        QTest::addColumn<bool>("bye");
        QTest::newRow("link drop") << false;
        QTest::newRow("bye") << true;
    }
    void help_forgets_the_run_at_the_drop()
    {
        QFETCH(bool, bye);
        Client c;
        c.enter_game();
        feed(c, {Dict{{"type", "snap"}, {"board", Dict{{"streaks", Dict{{"warrants", 2}}}}}}});
        HelpPanel* panel = help_from_the_rail(c);
        QVERIFY(panel);
        QVERIFY(panel->listed(QStringLiteral("warrant_streaks")));
        panel->open_topic(QStringLiteral("warrant_streaks"));
        QCOMPARE(panel->current_topic(), QStringLiteral("warrant_streaks"));
        QVERIFY(panel->tutorial_button(false)->isEnabled());
        if (bye) {
            feed(c, {Dict{{"type", "bye"}}});
        } else {
            c.fake->set_state(Transport::STATUS_ERROR);
            c.settle(3);
        }
        QVERIFY(!panel->listed(QStringLiteral("warrant_streaks")));
        QVERIFY(panel->current_topic() != QStringLiteral("warrant_streaks"));
        QVERIFY(!panel->tutorial_button(false)->isEnabled());
        QVERIFY(!panel->tutorial_button(true)->isEnabled());
    }

    // A rail item is lit only while its screen is in front: after the screen closes by its close
    // button, Escape, the same item again or another screen's item, the item looks as it did
    // before it was pressed (the pointer gone off it, as a player's would).
    void a_rail_item_goes_dark_when_its_screen_closes_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("close button") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the same item") << "item";
        QTest::newRow("another screen") << "other";
    }
    void a_rail_item_goes_dark_when_its_screen_closes()
    {
        QFETCH(QString, by);
        Client c;
        c.enter_game();
        c.settle();
        RootWorkspace* ws = c.ws();
        TipButton* item = ws->rail()->item_button(QStringLiteral("market"));
        TipButton* other = ws->rail()->item_button(QStringLiteral("fitting"));
        QVERIFY(item && item->isVisible() && other && other->isVisible());
        const QPoint away = centre_in(c.hud()->shell().hud_layer, &c.window);
        QTest::mouseMove(&c.window, away);
        c.settle();
        // The item's row of the rail, with its lit bar beside it.
        WorkspaceRail* rail = ws->rail();
        const QRect row(0, item->mapTo(rail, QPoint()).y() - 4, rail->width(), item->height() + 8);
        const QImage dark = rail->grab(row).toImage();
        click_at(&c.window, centre_in(item, &c.window));
        c.settle();
        QVERIFY(c.shown("market"));
        QVERIFY(item->isChecked());
        QTest::mouseMove(&c.window, away);
        c.settle();
        QVERIFY(rail->grab(row).toImage() != dark);
        if (by == u"close") {
            QWidget* panel = ws->panel_of("market");
            QVERIFY(panel);
            QWidget* close = nullptr;
            for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->toolTip().startsWith(QStringLiteral("Close")) && (!close || b->mapTo(panel, QPoint()).y() < close->mapTo(panel, QPoint()).y()))
                    close = b;
            QVERIFY(close);
            click_at(&c.window, centre_in(close, &c.window));
        } else if (by == u"escape") {
            QTest::keyClick(&c.window, Qt::Key_Escape);
        } else if (by == u"item") {
            click_at(&c.window, centre_in(item, &c.window));
        } else {
            click_at(&c.window, centre_in(other, &c.window));
        }
        c.settle();
        QVERIFY(!c.shown("market"));
        QTest::mouseMove(&c.window, away);
        c.settle();
        QVERIFY(!item->isChecked());
        QVERIFY(rail->grab(row).toImage() == dark);
        if (by == u"other") QVERIFY(other->isChecked());
    }

    void pair_park_and_restore()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        QVERIFY(!ws->_pin_workspace(QStringLiteral("market"), QStringLiteral("fitting"), false));
        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        c.settle();
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(ws->divider()->isVisible());
        const QRect left = ws->panel_of("fitting")->geometry();
        const QRect right = ws->panel_of("market")->geometry();
        QVERIFY(left.right() < ws->divider()->geometry().left() + 1);
        QVERIFY(right.left() >= ws->divider()->geometry().right());
        // Dragging the divider to the left edge leaves fitting its least width.
        ws->_resize_workspace_pair(0, true);
        c.settle();
        QCOMPARE(ws->panel_of("fitting")->width(), 530);
        // A press on the market pane gives it the focus; it parks, fitting stands alone, and
        // restoring brings the pair back.
        QTest::mouseClick(ws->panel_of("market"), Qt::LeftButton, {}, QPoint(200, 300));
        QCOMPARE(ws->workspace_pair.focused_id, QString("market"));
        QCOMPARE(c.window.findChild<QWidget*>("WorkspacePaneFocus")->geometry(), ws->panel_of("market")->geometry());
        QVERIFY(ws->_park_workspace());
        c.settle();
        QVERIFY(c.shown("fitting") && !c.shown("market"));
        QVERIFY(!ws->workspace_pair.has_pair());
        QCOMPARE(ws->tray()->ids(), QStringList({"market"}));
        QVERIFY(ws->_restore_parked_workspace(QStringLiteral("market")));
        c.settle();
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(ws->tray()->ids().isEmpty());
        // Escape first brings a maximized pane back beside its partner, then closes the focused
        // pane and leaves the other.
        ws->workspace_pair.toggle_maximize(QStringLiteral("market"));
        ws->_reflow_workspace_pair(true);
        QVERIFY(!c.shown("fitting"));
        QVERIFY(ws->close_centre());
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(ws->close_centre());
        c.settle();
        QVERIFY(c.shown("fitting") && !c.shown("market"));
        QVERIFY(!ws->workspace_pair.has_pair());
        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        // Opening a screen that cannot pair dissolves the pair.
        QVERIFY(ws->screens.open(QStringLiteral("settings")));
        c.settle();
        QVERIFY(!ws->workspace_pair.has_pair());
        QVERIFY(c.shown("settings") && !c.shown("fitting") && !c.shown("market"));
    }

    // A pair pinned from the pair menu on a sheet too narrow for both least widths shows one
    // pane with two tabs in the history bar; the tabs switch the pane, and the pair splits
    // again (tabs gone, the divider and focus ring back) once the window widens.
    void a_narrow_pair_falls_back_to_tabs()
    {
        Client c;
        c.enter_game();
        c.window.resize(1024, 720);
        c.settle();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle();
        QVERIFY(Kit::layout()["sheet"].width() < 994);
        QVERIFY(ws->pair_button()->isVisible());
        click_at(&c.window, centre_in(ws->pair_button(), &c.window));
        QMenu* menu = ws->pair_menu();
        QTRY_VERIFY(menu->isVisible());
        QAction* pin = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Pin Market on the right")) pin = a;
        QVERIFY(pin);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pin).center());
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("market") && !c.shown("fitting"));
        QVERIFY(!ws->divider()->isVisible());
        QVERIFY(!c.window.findChild<QWidget*>("WorkspacePaneFocus")->isVisible());
        TipButton* main_tab = ws->pair_tab(false);
        TipButton* side_tab = ws->pair_tab(true);
        QVERIFY(ws->pair_tabs()->isVisible() && main_tab->isVisible() && side_tab->isVisible());
        QCOMPARE(main_tab->text(), QString("Fitting"));
        QCOMPARE(side_tab->text(), QString("Market"));
        QVERIFY(side_tab->isChecked() && !main_tab->isChecked());
        // The market takes the whole sheet while it is the pane shown.
        QCOMPARE(QRectF(ws->panel_of("market")->geometry()), Kit::layout()["sheet"]);

        // Its own tab pressed again keeps the market in front and its tab pressed.
        click_at(&c.window, centre_in(side_tab, &c.window));
        c.settle();
        QVERIFY(c.shown("market") && side_tab->isChecked());
        click_at(&c.window, centre_in(main_tab, &c.window));
        c.settle();
        QCOMPARE(ws->workspace_pair.focused_id, QString("fitting"));
        QVERIFY(c.shown("fitting") && !c.shown("market"));
        QVERIFY(main_tab->isVisible() && main_tab->isChecked() && !side_tab->isChecked());
        QVERIFY(ws->panel_of("fitting")->isAncestorOf(ws->pair_tabs()));

        c.window.resize(1600, 900);
        c.settle();
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(!ws->pair_tabs()->isVisible());
        QVERIFY(ws->divider()->isVisible());
        QCOMPARE(c.window.findChild<QWidget*>("WorkspacePaneFocus")->geometry(), ws->panel_of("fitting")->geometry());

        c.window.resize(1024, 720);
        c.settle();
        QVERIFY(c.shown("fitting") && !c.shown("market"));
        QVERIFY(main_tab->isVisible() && main_tab->isChecked());
        QVERIFY(!ws->divider()->isVisible());
    }

    void layouts_survive_a_restart()
    {
        settings_->set_value("ui", "list_filter_fleets", "pinned");
        settings_->flush();
        {
            Client c;
            c.enter_game();
            RootWorkspace* ws = c.ws();
            QVERIFY(ws->screens.open(QStringLiteral("fitting")));
            QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), true));
            ws->workspace_pair.main_share = 0.6;
            QCOMPARE(ws->_workspace_layout_save(QStringLiteral("trade")), WorkspaceLayoutStore::Result::Ok);
            c.settle();
        }
        settings_.reload();
        QCOMPARE(settings_->value("ui", "list_filter_fleets"), Var("pinned"));
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QCOMPARE(ws->workspace_layout_pending_pair.get_text("side"), QString("market"));
        // Fitting was never opened this session: the pair waits for it, then stands.
        QVERIFY(!ws->workspace_pair.has_pair());
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle();
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting") && c.shown("market"));
        QVERIFY(ws->workspace_pair.side_left);
        QCOMPARE(ws->workspace_pair.main_share, 0.6);
        QVERIFY(ws->panel_of("market")->geometry().right() < ws->panel_of("fitting")->geometry().left());
        QVERIFY(ws->workspace_layout_profile.get_dict("slots").contains("trade"));
    }

    void situations_switch_layouts()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        QCOMPARE(ws->_workspace_layout_save(QStringLiteral("trade")), WorkspaceLayoutStore::Result::Ok);
        // The player's own arrangement: fitting alone.
        ws->_clear_workspace_pair(QStringLiteral("fitting"));
        ws->_workspace_layout_save_settled();
        QVERIFY(ws->workspace_layout_profile.get_dict("current").get_dict("pair").empty());
        QCOMPARE(ws->_workspace_layout_configure_situation("space", "trade"), WorkspaceLayoutStore::Result::Ok);
        QCOMPARE(ws->_workspace_layout_configure_situation("docked", "fight"), WorkspaceLayoutStore::Result::Failed);
        auto docked = [&](bool on) {
            Dict snap = c.root()->snap;
            snap.insert("docked", on);
            c.root()->snap = snap;
            c.settle();
        };
        docked(true);
        // Switching on while docked does not switch.
        QCOMPARE(ws->_workspace_layout_automatic(true), WorkspaceLayoutStore::Result::Ok);
        docked(true);
        QVERIFY(!ws->workspace_pair.has_pair());
        // Undocking switches to the slot bound to space.
        docked(false);
        QVERIFY(ws->workspace_layout_automatic_applied);
        QVERIFY(ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting") && c.shown("market"));
        // Switched off: the own arrangement comes back at the next snapshot.
        QCOMPARE(ws->_workspace_layout_automatic(false), WorkspaceLayoutStore::Result::Ok);
        docked(false);
        QVERIFY(!ws->workspace_layout_automatic_applied);
        QVERIFY(!ws->workspace_pair.has_pair());
        QVERIFY(c.shown("fitting"));
    }

    void a_paused_run_posts_nothing()
    {
        Client c;
        c.enter_game();
        c.root()->shot = true;
        c.hud()->set_status(QStringLiteral("before"));
        const WorkspaceLayoutStore::Result r = c.ws()->_workspace_layout_save(QStringLiteral("build"));
        QCOMPARE(r, WorkspaceLayoutStore::Result::Skipped);
        c.ws()->_post_layout_result(r, QStringLiteral("Layout saved."));
        QCOMPARE(c.hud()->status(), QString("before"));
        QVERIFY(!settings_->has("layout", "state"));
        c.root()->shot = false;
        const WorkspaceLayoutStore::Result ok = c.ws()->_workspace_layout_save(QStringLiteral("build"));
        c.ws()->_post_layout_result(ok, QStringLiteral("Layout saved."));
        QCOMPARE(c.hud()->status(), QString("Layout saved."));
        QVERIFY(settings_->has("layout", "state"));
    }

    void search_runs_destinations()
    {
        Client c;
        Dict snap = Client::world_snap();
        snap.insert("stash", engine::Array{Dict{{"key", "mat:iron"}, {"name", "Iron Ore"}, {"count", 8}}});
        snap.insert("materials", Dict{{"iron", 8}});
        c.enter_game();
        c.root()->snap = snap;
        c.settle();
        // The market knows the iron book from its catalogue.
        c.hud()->market_apply(Dict{{"type", "market"},
                                   {"tree", engine::Array{Dict{{"label", "Materials"},
                                                               {"types", engine::Array{Dict{{"type", "mat:iron"}, {"label", "Iron Ore"}}}}}}}});
        RootWorkspace* ws = c.ws();
        ws->_open_workspace_search();
        WorkspaceSearchPopup* popup = ws->search_popup();
        QVERIFY(popup->isVisible());
        // Enter runs the first result: the Fleets screen.
        popup->field()->setText(QStringLiteral("fleets"));
        Q_EMIT popup->search_submitted(QStringLiteral("fleets"));
        c.settle();
        QVERIFY(c.shown("fleets"));
        QVERIFY(!popup->isVisible());
        // A sell command fills the market's sell form and sends nothing.
        const qsizetype sent = c.fake->sent().size();
        ws->_open_workspace_search();
        popup->field()->setText(QStringLiteral("sell 5 iron ore"));
        Q_EMIT popup->search_submitted(popup->current_query());
        c.settle();
        QVERIFY(c.shown("market"));
        QCOMPARE(ws->screens.mount_context("market"), (Dict{{"item", "mat:iron"}}));
        for (const QString& line : c.fake->sent().mid(sent)) QVERIFY2(!line.contains("sell"), qPrintable(line));
        // More than is held finds nothing, so nothing runs.
        ws->_open_workspace_search();
        popup->field()->setText(QStringLiteral("sell 9 iron ore"));
        QVERIFY(ws->workspace_search.find(popup->current_query(), ws->_workspace_search_candidates(popup->current_query()))
                    .isEmpty());
        // Go to Haven closes the screens and moves the camera to Haven's cell.
        popup->field()->setText(QStringLiteral("go to haven"));
        Q_EMIT popup->search_submitted(popup->current_query());
        c.settle(40);
        QVERIFY(!c.hud()->centre_open());
        const engine::Array cell = c.root()->snap.get_array(QStringLiteral("haven"));
        QCOMPARE(cell.size(), 2);
        const QPointF haven = c.root()->hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int())));
        QVERIFY2(QLineF(c.root()->camera->position, haven).length() < 1.0, "the camera is not at Haven");
    }

    // The rail's Recent list and the bar's Pair and Layouts menus open where the pointer pressed
    // them and stand inside the view, clear of its edges.
    void drop_down_menus_stay_inside_the_view_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("menu");
        QTest::newRow("recent") << "RecentScreens" << "WorkspaceHistoryMenu";
        QTest::newRow("pair") << "WorkspacePairButton" << "WorkspacePairMenu";
        QTest::newRow("layouts") << "WorkspaceLayouts" << "LayoutMenu";
    }
    void drop_down_menus_stay_inside_the_view()
    {
        QFETCH(QString, opener);
        QFETCH(QString, menu);
        Client c;
        c.enter_game();
        // A window as large as the test screen, so that the toolkit's own keeping of a popup
        // on the screen plays no part.
        c.window.resize(800, 600);
        c.settle();
        RootWorkspace* ws = c.ws();
        for (const char* id : {"journal", "quests", "fitting"}) {
            QVERIFY(ws->screens.open(QString::fromLatin1(id)));
            c.settle();
        }
        c.settle(20);
        QWidget* button = nullptr;
        for (QWidget* w : c.window.findChildren<QWidget*>(opener))
            if (w->isVisible()) button = w;
        QVERIFY(button);
        auto* list = c.window.findChild<QMenu*>(menu);
        QVERIFY(list);
        click_at(&c.window, centre_in(button, &c.window));
        QTRY_VERIFY(list->isVisible());
        const QRect at(c.window.mapFromGlobal(list->pos()), list->size());
        const QRect room = c.window.rect().adjusted(8, 8, -8, -8);
        QVERIFY2(room.contains(at), qPrintable(QStringLiteral("%1 stands at %2,%3 %4x%5 in %6x%7")
                                                   .arg(menu).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                   .arg(c.window.width()).arg(c.window.height())));
        list->close();
    }

    void session_end_clears_the_workspace()
    {
        Client c;
        c.enter_game();
        RootWorkspace* ws = c.ws();
        ws->screens.open(QStringLiteral("journal"));
        ws->screens.open(QStringLiteral("quests"));
        c.settle();
        QCOMPARE(ws->screens.history().size(), 2);
        c.root()->session()->state.logged = false;
        c.settle();
        QVERIFY(ws->screens.history().isEmpty());
        QVERIFY(ws->screens.retained().isEmpty());
    }
};

QTEST_MAIN(RootWorkspaceTest)
#include "root_workspace_test.moc"
