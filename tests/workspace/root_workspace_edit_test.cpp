// The layout edit mode in the client: the parts chooser offers the timeline strip, the
// command bar, the goal chip and, docked, the open screen (shown scaled on a stage that maps input back); an
// edit applied in the overlay moves, scales and fades the part and comes back
// after a restart
// (a new scene over the same settings file), a stored placement that does not fit or is out of
// bounds leaves the strip in its own place, a save that fails puts it back, and while the editor shows the map's held keys
// never see the arrows that move the preview; a resize that changes the part's room ends the
// edit, as does opening the layout controls; the bound edit key opens the parts chooser.

#include "engine/settings.h"
#include "fleets/command_bar.h"
#include "fleets/command_chip.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/map/root_map.h"
#include "main/map/root_waypoint.h"
#include "main/workspace/root_workspace.h"
#include "map/keymap.h"
#include "tests/workspace/workspace_client.h"

#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using engine::Dict;
using engine::Var;

namespace {

// The scripted peer's clock marks ("$now+N") become times from now, as the peer sends them.
struct Client : WorkspaceClient {
    Client() : WorkspaceClient({.stamps_from = {}, .wall_clock = true}) {}
};

}  // namespace

class RootWorkspaceEditTest : public QObject {
    Q_OBJECT

    WorkspaceSettingsFile settings_;
    // A client in the scripted world with the timeline strip on.
    static void start(Client& c)
    {
        engine::settings().set(RootWorkspace::TIMELINE, true);
        c.enter_game();
        c.ws()->_sync_workspace_timeline();
        c.settle();
    }
    // Drags the preview so that its corner lands near a point of the open map.
    static void drag_to(WorkspaceEditOverlay* o, const QPointF& corner)
    {
        const QRectF from = o->preview_rect();
        const QPointF grab = from.center(), to = grab + (corner - from.topLeft());
        o->press_at(grab);
        o->move_to(to, true);
        o->release_at(to);
    }
    // Edits the timeline through the chooser and the overlay: dragged into the open map, 110 %,
    // 90 %.
    static void edit_timeline(Client& c)
    {
        RootWorkspace* ws = c.ws();
        ws->_workspace_edit_from_key();
        QVERIFY(ws->edit_chooser()->isVisible());
        auto* row = ws->edit_chooser()->findChild<QAbstractButton*>("Edit_timeline");
        QVERIFY(row);
        row->click();
        c.settle(2);
        QVERIFY(ws->_workspace_edit_active());
        QCOMPARE(ws->workspace_edit_target, QStringLiteral("timeline"));
        WorkspaceEditOverlay* o = ws->edit_overlay();
        drag_to(o, QPointF(603, 421));
        QCOMPARE(o->preview_rect().topLeft(), QPointF(600, 424));  // on the grid from the room's corner
        o->set_scale_percent(110);
        o->set_opacity_percent(90);
        QVERIFY(o->status().isEmpty());
        o->press_apply();
        QVERIFY(!ws->_workspace_edit_active());
        QVERIFY(ws->workspace_edit_target.isEmpty());
        c.settle(2);
    }

    // The command bar in view, as if the pointer had just used it.
    static CommandBar* show_orders(Client& c)
    {
        c.hud()->strips().command_left = 3.0;
        c.settle(3);
        auto* bar = qobject_cast<CommandBar*>(c.hud()->strips().command_bar.data());
        return bar && bar->isVisible() ? bar : nullptr;
    }

    static void dock(Client& c, bool on)
    {
        Dict snap = c.root()->snap;
        snap.insert("docked", on);
        c.root()->snap = snap;
        c.settle(3);
    }
    // Docked with the fleets screen open, alone.
    static void open_docked_sheet(Client& c)
    {
        start(c);
        dock(c, true);
        QVERIFY(c.ws()->screens.open(QStringLiteral("fleets")));
        c.settle(3);
    }

private Q_SLOTS:
    void init() { QVERIFY(settings_.open_empty()); }
    void cleanup() { settings_.close(); }

    void an_edit_survives_a_restart()
    {
        QRect placed;
        {
            Client c;
            start(c);
            RootWorkspace* ws = c.ws();
            QVERIFY(ws->timeline()->isVisible());
            // The goal chip shows under the capsule: the editor offers it too.
            QCOMPARE(ws->_workspace_edit_offered(), (QStringList{"goal", "timeline"}));
            const QRect before = ws->timeline()->geometry();
            edit_timeline(c);
            WorkspaceTimeline* strip = ws->timeline();
            QCOMPARE(strip->edit_scale(), 1.1);
            QCOMPARE(strip->edit_opacity(), 0.9);
            QCOMPARE(strip->geometry().topLeft(), QPoint(600, 424));
            QVERIFY(strip->geometry().top() > before.top());
            QVERIFY(strip->property("workspace_edit_active").toBool());
            placed = strip->geometry();
            // Every later frame keeps it there: the strip never goes back to its own corner.
            c.settle(5);
            QCOMPARE(strip->geometry(), placed);
        }
        settings_.reload();
        const Dict stored = settings_->value("layout", "state").dict();
        QCOMPARE(stored.get_dict("desktop").get_dict("current").get_dict("parts").get_dict("timeline").get_float("scale"),
                 1.1);
        Client c;
        start(c);
        WorkspaceTimeline* strip = c.ws()->timeline();
        QCOMPARE(strip->edit_scale(), 1.1);
        QCOMPARE(strip->edit_opacity(), 0.9);
        QCOMPARE(strip->geometry(), placed);
    }

    void the_command_bar_scales_and_comes_back()
    {
        QRect placed;
        QSize unscaled;
        {
            Client c;
            start(c);
            RootWorkspace* ws = c.ws();
            CommandBar* bar = show_orders(c);
            QVERIFY(bar);
            QCOMPARE(ws->_workspace_edit_offered(), (QStringList{"orders", "goal", "timeline"}));
            const QRect pinned = bar->geometry();
            unscaled = pinned.size();
            ws->_workspace_edit_from_key();
            auto* row = ws->edit_chooser()->findChild<QAbstractButton*>("Edit_orders");
            QVERIFY(row);
            row->click();
            c.settle(2);
            QCOMPARE(ws->workspace_edit_target, QStringLiteral("orders"));
            WorkspaceEditOverlay* o = ws->edit_overlay();
            // Up from the dock into the open map, at 90 % and 85 % opacity. The bar stays in view
            // for the whole edit, wherever the pointer is.
            drag_to(o, QPointF(pinned.left() + 1, 400));
            o->set_scale_percent(90);
            o->set_opacity_percent(85);
            c.hud()->strips().command_left = 0.0;
            c.settle(3);
            QVERIFY(bar->isVisible());
            QVERIFY2(o->status().isEmpty(), qPrintable(o->status()));
            const QRectF preview = o->preview_rect();
            o->press_apply();
            QVERIFY(!ws->_workspace_edit_active());
            QCOMPARE(bar->edit_scale(), 0.9);
            QCOMPARE(bar->edit_opacity(), 0.85);
            QCOMPARE(bar->unscaled_size(), QSizeF(unscaled));
            QCOMPARE(QRectF(bar->geometry()).topLeft(), preview.topLeft());
            QCOMPARE(bar->size(), QSize(int(std::ceil(unscaled.width() * 0.9)), int(std::ceil(unscaled.height() * 0.9))));
            // Its chips line up as at full size and stand at 90 % of their places.
            CommandChip* follow = bar->order_chip("follow");
            QVERIFY(follow->isVisible());
            QCOMPARE(follow->look_scale(), 0.9);
            QVERIFY(std::abs(follow->width() - follow->sizeHint().width() * 0.9) <= 1.0);
            placed = bar->geometry();
            // A HUD layout pins the bar to the dock again; the placement follows at once.
            c.hud()->_layout_hud();
            QCOMPARE(bar->geometry(), placed);
            c.settle(3);
            QCOMPARE(bar->geometry(), placed);
        }
        Client c;
        start(c);
        CommandBar* bar = show_orders(c);
        QVERIFY(bar);
        QCOMPARE(bar->geometry(), placed);
        QCOMPARE(bar->edit_scale(), 0.9);
        // A layout without the placement puts the bar back on the dock at full size.
        c.ws()->workspace_layout_current.insert("parts", Dict());
        c.settle(2);
        QVERIFY(!bar->property("workspace_edit_active").toBool());
        QCOMPARE(bar->edit_scale(), 1.0);
        QCOMPARE(bar->size(), unscaled);
        QVERIFY(bar->geometry().bottom() > placed.bottom());
    }

    void the_open_screen_scales_on_a_stage()
    {
        QRect placed;
        QSize unscaled;
        {
            Client c;
            open_docked_sheet(c);
            RootWorkspace* ws = c.ws();
            QWidget* sheet = ws->panel_of(QStringLiteral("fleets"));
            QVERIFY(sheet && sheet->isVisible());
            QVERIFY(ws->_workspace_edit_offered().contains("docked_sheet"));
            unscaled = sheet->size();
            QWidget* home = sheet->parentWidget();
            QCOMPARE(home, ws->edit_overlay()->parentWidget());
            ws->_workspace_edit_from_key();
            auto* row = ws->edit_chooser()->findChild<QAbstractButton*>("Edit_docked_sheet");
            QVERIFY(row);
            QCOMPARE(row->text(), QStringLiteral("Open screen"));
            row->click();
            c.settle(2);
            QCOMPARE(ws->workspace_edit_target, QStringLiteral("docked_sheet"));
            WorkspaceEditOverlay* o = ws->edit_overlay();
            // Smaller, then down and to the right: at full size its parts would reach past the room.
            o->set_scale_percent(90);
            drag_to(o, o->preview_rect().topLeft() + QPointF(64, 48));
            o->set_opacity_percent(90);
            QVERIFY2(o->status().isEmpty(), qPrintable(o->status()));
            const QRectF preview = o->preview_rect();
            o->press_apply();
            QVERIFY2(!ws->_workspace_edit_active(), qPrintable(o->status()));
            // The screen stands on its stage, at 90 % and its preview's place.
            WorkspaceSheetStage* stage = ws->sheet_stage();
            QVERIFY(stage && stage->staged());
            QCOMPARE(stage->panel(), sheet);
            QCOMPARE(stage->edit_scale(), 0.9);
            QGraphicsView* view = stage->view();
            QCOMPARE(view->parentWidget(), home);
            QVERIFY(view->isVisible() && sheet->isVisible());
            QCOMPARE(QRectF(view->geometry()).topLeft(), preview.topLeft());
            QCOMPARE(view->size(), QSize(int(std::ceil(unscaled.width() * 0.9)), int(std::ceil(unscaled.height() * 0.9))));
            QCOMPARE(sheet->size(), unscaled);
            placed = view->geometry();
            // Its room's own placement leaves it be.
            c.settle(3);
            QCOMPARE(view->geometry(), placed);
            // A click where a button is drawn reaches that button.
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
                if (!button && b->isVisible() && b->isEnabled() && b->text() == QLatin1String("Rename")) button = b;
            QVERIFY(button);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            const QPoint drawn = (QPointF(button->mapTo(sheet, button->rect().center())) * 0.9).toPoint();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, drawn);
            QCOMPARE(clicked.count(), 1);
            // Rename opened the name field. Typing in a field of the staged screen counts as
            // typing, so bound keys wait.
            c.settle(2);
            QLineEdit* field = nullptr;
            for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
                if (!field && e->isVisible() && e->isEnabled()) field = e;
            QVERIFY(field);
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            field->clearFocus();
            c.settle(30);  // past the typing grace
            QVERIFY(!c.root()->map()->_typing());
            c.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&c.window));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              (QPointF(field->mapTo(sheet, field->rect().center())) * 0.9).toPoint());
            QVERIFY(field->hasFocus());
            QVERIFY(c.root()->map()->_typing());
            field->clearFocus();
            // Hidden and shown again, the stage follows the screen.
            sheet->hide();
            QVERIFY(!view->isVisible());
            sheet->show();
            QVERIFY(view->isVisible());
            // Closed from its own button, the screen leaves its stage; opened again, it stands
            // on a new one at the same place.
            auto* close = sheet->findChild<QAbstractButton*>("Close");
            QVERIFY(close);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              (QPointF(close->mapTo(sheet, close->rect().center())) * 0.9).toPoint());
            c.settle(10);
            QVERIFY(!sheet->isVisible());
            QVERIFY(!ws->sheet_stage()->staged());
            QVERIFY(ws->screens.open(QStringLiteral("fleets")));
            c.settle(10);
            QVERIFY(ws->sheet_stage()->staged());
            QCOMPARE(ws->sheet_stage()->view()->geometry(), placed);
        }
        Client c;
        open_docked_sheet(c);
        WorkspaceSheetStage* stage = c.ws()->sheet_stage();
        QVERIFY(stage && stage->staged());
        QCOMPARE(stage->view()->geometry(), placed);
        // Undocked, the screen is back in its own parent at full size.
        QWidget* sheet = stage->panel();
        dock(c, false);
        QVERIFY(!stage->staged());
        QCOMPARE(stage->edit_scale(), 1.0);
        QCOMPARE(sheet->parentWidget(), c.ws()->edit_overlay()->parentWidget());
        QCOMPARE(sheet->size(), unscaled);
        QVERIFY(!c.window.findChild<QGraphicsView*>("WorkspaceSheetStage"));
    }

    void a_pair_takes_the_screen_off_its_stage()
    {
        Client c;
        start(c);
        dock(c, true);
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->screens.open(QStringLiteral("fitting")));
        c.settle(3);
        QWidget* sheet = ws->panel_of(QStringLiteral("fitting"));
        QVERIFY(sheet && sheet->isVisible());
        ws->workspace_layout_current.insert(
            "parts", Dict{{"docked_sheet", Dict{{"x", 0.5}, {"y", 0.5}, {"scale", 0.9}, {"opacity", 0.9}}}});
        c.settle(3);
        QVERIFY(ws->sheet_stage()->staged());
        // Paired with a second screen, the sheet is no longer the captured one: back in its
        // parent at full size, placed as a pane.
        QVERIFY(ws->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
        c.settle(4);
        QVERIFY(!ws->sheet_stage() || !ws->sheet_stage()->staged());
        QCOMPARE(sheet->parentWidget(), ws->edit_overlay()->parentWidget());
        QVERIFY(sheet->isVisible());
        QVERIFY(ws->_pane_room().contains(QRectF(sheet->geometry())));
        QVERIFY(!c.window.findChild<QGraphicsView*>("WorkspaceSheetStage"));
    }

    void stored_placements_are_checked_data()
    {
        QTest::addColumn<Dict>("placement");
        QTest::addColumn<bool>("placed");
        QTest::newRow("in the room") << Dict{{"x", 0.5}, {"y", 0.6}, {"scale", 0.9}, {"opacity", 0.85}} << true;
        QTest::newRow("x out of range") << Dict{{"x", 1.5}, {"y", 0.6}, {"scale", 1.0}} << false;
        QTest::newRow("too small") << Dict{{"x", 0.5}, {"y", 0.6}, {"scale", 0.8}} << false;
        // Top centre: on the status capsule.
        QTest::newRow("over the capsule") << Dict{{"x", 0.5}, {"y", 0.0}, {"scale", 1.0}} << false;
    }
    void stored_placements_are_checked()
    {
        QFETCH(Dict, placement);
        QFETCH(bool, placed);
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        WorkspaceTimeline* strip = ws->timeline();
        const QRect own = strip->geometry();
        // First an applied edit, so that a reset has a mark to clear.
        edit_timeline(c);
        QVERIFY(strip->property("workspace_edit_active").toBool());
        Dict parts;
        parts.insert("timeline", placement);
        ws->workspace_layout_current.insert("parts", parts);
        c.settle(2);
        QCOMPARE(strip->property("workspace_edit_active").toBool(), placed);
        if (placed) {
            QCOMPARE(strip->edit_scale(), 0.9);
            QCOMPARE(strip->edit_opacity(), 0.85);
            const QRectF room = ws->_workspace_edit_room("timeline");
            QCOMPARE(double(strip->x()), std::round(room.left() + (room.width() - strip->width()) * 0.5));
        } else {
            // Reset: full size and opacity, back in the strip's own place.
            QCOMPARE(strip->edit_scale(), 1.0);
            QCOMPARE(strip->edit_opacity(), 1.0);
            QCOMPARE(strip->geometry(), own);
        }
    }

    void refused_apply_keeps_the_editor_open()
    {
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        WorkspaceEditOverlay* o = ws->edit_overlay();
        // An apply for a part that is not the one edited is refused with the root's reason.
        drag_to(o, QPointF(600, 424));
        ws->workspace_edit_target = "orders";
        o->press_apply();
        QVERIFY(o->isVisible());
        QCOMPARE(o->status(), QStringLiteral("That part is unavailable."));
        ws->workspace_edit_target = "timeline";
        o->press_apply();
        QVERIFY(!o->isVisible());
        QVERIFY(ws->workspace_edit_target.isEmpty());
        // A new edit cancelled through the root: the target goes, the strip keeps its applied look.
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        o->set_opacity_percent(85);
        ws->_cancel_workspace_edit();
        QVERIFY(!o->isVisible());
        QVERIFY(ws->workspace_edit_target.isEmpty());
        QCOMPARE(ws->timeline()->edit_opacity(), 1.0);
    }

    void a_failed_save_puts_the_part_back()
    {
        // A settings file that did not load is never written: the apply is refused.
        {
            QFile f(settings_.path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[layout\nstate={\"version\":1\n\x01\x02 not a settings file");
        }
        settings_.reload();
        QVERIFY(settings_->load_failed());
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        WorkspaceTimeline* strip = ws->timeline();
        const QRect own = strip->geometry();
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        WorkspaceEditOverlay* o = ws->edit_overlay();
        drag_to(o, QPointF(600, 424));
        o->set_scale_percent(110);
        o->press_apply();
        QVERIFY(o->isVisible());
        QCOMPARE(o->status(), QStringLiteral("This layout could not be saved safely."));
        QCOMPARE(strip->geometry(), own);
        QCOMPARE(strip->edit_scale(), 1.0);
        QVERIFY(!strip->property("workspace_edit_active").toBool());
        c.settle(2);
        QCOMPARE(strip->geometry(), own);
    }

    void the_editor_holds_the_keys()
    {
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        QWindow* window = c.window.windowHandle();
        QVERIFY(window);
        // Not editing: an arrow reaches the map's held keys (the camera pans).
        QTest::keyPress(window, Qt::Key_Right);
        QVERIFY(Keymap::key_down(Qt::Key_Right));
        QTest::keyRelease(window, Qt::Key_Right);
        QVERIFY(!Keymap::key_down(Qt::Key_Right));
        // Editing: the arrow moves the preview and the map never hears it.
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        drag_to(ws->edit_overlay(), QPointF(600, 424));
        const QRectF start_rect = ws->edit_overlay()->preview_rect();
        QTest::keyPress(window, Qt::Key_Right);
        QVERIFY(!Keymap::key_down(Qt::Key_Right));
        QTest::keyRelease(window, Qt::Key_Right);
        QCOMPARE(ws->edit_overlay()->preview_rect().left(), start_rect.left() + 16);
        // Escape ends the edit, and the gate lets go.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!ws->_workspace_edit_active());
        c.settle(2);
        QVERIFY(!ws->edit_gate()->armed());
        QTest::keyPress(window, Qt::Key_Right);
        QVERIFY(Keymap::key_down(Qt::Key_Right));
        QTest::keyRelease(window, Qt::Key_Right);
    }

    void a_resize_that_moves_the_room_cancels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("same room") << QSize(1600, 900) << false;
        QTest::newRow("narrower") << QSize(1500, 900) << true;
    }
    void a_resize_that_moves_the_room_cancels()
    {
        QFETCH(QSize, size);
        QFETCH(bool, cancelled);
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        c.window.resize(size);
        c.settle(3);
        QCOMPARE(ws->_workspace_edit_active(), !cancelled);
        QCOMPARE(ws->workspace_edit_target.isEmpty(), cancelled);
    }

    void opening_the_layout_controls_ends_the_edit()
    {
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        QVERIFY(ws->_begin_workspace_edit("timeline"));
        ws->_open_workspace_layout_settings();
        c.settle(2);
        QVERIFY(!ws->_workspace_edit_active());
        // While they show no edit starts; their own Edit layout button hides them and offers the parts.
        QVERIFY(!ws->_begin_workspace_edit("timeline"));
        ws->_workspace_edit_from_settings(nullptr);
        c.settle(2);
        QVERIFY(!ws->layout_settings_panel()->isVisible());
        QVERIFY(ws->edit_chooser()->isVisible());
    }

    void the_key_opens_the_chooser()
    {
        Client c;
        start(c);
        RootWorkspace* ws = c.ws();
        Keymap::set_binding("layout_edit", "Key:K");
        // A key nothing else takes reaches the root: the bound edit key opens the parts chooser.
        QTest::keyClick(c.window.windowHandle(), Qt::Key_K);
        QVERIFY(ws->edit_chooser()->isVisible());
        QVERIFY(ws->edit_chooser()->findChild<QAbstractButton*>("Edit_timeline"));
        ws->edit_chooser()->hide();
        // With the strip and the goal chip off there is nothing to offer: no chooser.
        engine::settings().set(RootWorkspace::TIMELINE, false);
        engine::settings().set(RootWaypoint::GOAL_CHIP, false);
        ws->_sync_workspace_timeline();
        c.hud()->_place_goal_chip();
        c.settle(2);
        QTest::keyClick(c.window.windowHandle(), Qt::Key_K);
        QVERIFY(!ws->edit_chooser()->isVisible());
        Keymap::reset_all();
    }
};

QTEST_MAIN(RootWorkspaceEditTest)
#include "root_workspace_edit_test.moc"
