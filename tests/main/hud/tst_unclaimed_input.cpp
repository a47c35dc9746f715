// Keys no control took: bound keys run their actions, Escape steps before the typing test,
// typing keeps keys in the field, Enter opens the chat, order keys hold the command bar.

#include "main/hud/unclaimed_input.h"
#include "map/keymap.h"
#include "tests/main/hud/hud_scene.h"

#include <QLineEdit>
#include <QMenu>
#include <QtTest>

// Sends key presses into a scene whose server link is a fake, then checks what each one caused.
// The first class wires its own UnclaimedInput to counting callbacks, so a key shows up either as
// a line on the fake link or as a raised counter. TstHudEscape calls the Hud's escape and back
// steps directly and looks for "cancel" among the lines sent after a remembered position. Keymap
// state is shared by the whole process, so tests that touch it must put it back. The main function
// runs both classes one after the other.
class TstUnclaimedInput : public QObject {
    Q_OBJECT

    struct Rig {
        HudScene s;
        int escapes = 0, chats = 0, holds = 0;
        // The lambda reads this at each call, so a test can switch it after the input is built.
        bool editing = false;
        UnclaimedInput* input = nullptr;
        Rig() {
            s.enter_game();
            // The callbacks capture this, so a Rig must stay where it was built; copying or moving
            // one would leave them pointing at the old object.
            input = new UnclaimedInput(*s.root(), {[this] { return editing; }, [this](bool) { ++escapes; },
                                                   [this] { ++chats; }, {}, [this] { ++holds; }});
            // Whatever entering the game sent counts as already seen, so the first sent() returns
            // only what the test itself caused.
            seen = s.fake->sent().size();
        }
        qsizetype seen = 0;
        // The lines sent since the last look.
        QStringList sent() {
            const QStringList all = s.fake->sent();
            const QStringList fresh = all.mid(seen);
            // Moving the mark to the end makes a second call with no new traffic return an empty
            // list.
            seen = all.size();
            return fresh;
        }
    };

private Q_SLOTS:
    // The tests rely on the default bindings, such as H for hold, and the keymap outlives any one
    // Rig.
    void initTestCase() { Keymap::reset_all(); }

    void bound_keys_run() {
        Rig r;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        r.s.frame();
        const QStringList sent = r.sent();
        // This comes before first() because a failed QCOMPARE leaves the test, so an empty list is
        // never read. It also catches an order sent twice for one press.
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().contains(QStringLiteral("\"op\":\"order\"")) && sent.first().contains(QStringLiteral("\"kind\":\"hold\"")),
                 qPrintable(sent.first()));
        QCOMPARE(r.holds, 1);
        // A key bound to nothing does nothing.
        QTest::keyClick(&r.s.window, Qt::Key_K);
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
    }

    void escape_before_typing_and_typing_keeps_keys() {
        Rig r;
        auto* field = new QLineEdit(r.s.root());
        field->show();
        field->setFocus();
        // The same H that sent an order from the window is text here, so the field takes it and no
        // order may follow.
        QTest::keyClick(field, Qt::Key_H);
        r.s.frame();
        QCOMPARE(field->text(), QStringLiteral("h"));
        QVERIFY(r.sent().isEmpty());
        // Escape is not a field's key: it reaches the root and takes a step.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(r.escapes, 1);
        delete field;
    }

    void enter_opens_the_chat_and_the_editor_takes_all() {
        Rig r;
        QTest::keyClick(&r.s.window, Qt::Key_Return);
        QCOMPARE(r.chats, 1);
        // An active editor is stricter than a focused text field: it holds back Escape too, so the
        // escape count stays at 0.
        r.editing = true;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        QTest::keyClick(&r.s.window, Qt::Key_Escape);
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
        QCOMPARE(r.escapes, 0);
    }

    void capture_and_repeats_run_nothing() {
        Rig r;
        Keymap::capturing = true;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        // The flag is static, so it has to be cleared at once or key presses in later tests would
        // be swallowed as well.
        Keymap::capturing = false;
        // The last argument marks the event as an auto-repeat. It is built by hand and given
        // straight to key(), whose false result means the key was not taken.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true);
        QVERIFY(!r.input->key(repeat));
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
    }
};

// The HUD's own Escape: the ladder, then the game menu, then cancel; nothing without a session.
class TstHudEscape : public QObject {
    Q_OBJECT

    static qsizetype count_of(const QStringList& lines, const QString& op) {
        // Matches the raw text of each line, so it depends on the JSON being written without a
        // space after the colon.
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return l.contains(QStringLiteral("\"op\":\"%1\"").arg(op)); });
    }

private Q_SLOTS:
    // The report box is closed by Escape only while it stands as a sheet of the shell.
    void escape_hides_the_report_sheet_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("a shell sheet") << true;
        QTest::newRow("a plain box") << false;
    }
    void escape_hides_the_report_sheet() {
        QFETCH(bool, sheet);
        HudScene s;
        s.enter_game();
        auto* box = new QWidget(s.root());
        // This property is the only difference between the two rows. With true the step must hide
        // the box, with false the box must stay visible.
        box->setProperty("workspace_shell", sheet);
        box->show();
        s.hud()->sheets().report_box = box;
        s.hud()->_escape_step(true);
        QCOMPARE(box->isVisible(), !sheet);
        delete box;
    }

    void no_session_sends_nothing() {
        HudScene s;  // the login screen shows
        const qsizetype before = s.fake->sent().size();
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.frame();
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 0);
    }

    void nothing_open_opens_the_menu() {
        HudScene s;
        s.enter_game();
        const qsizetype before = s.fake->sent().size();
        QVERIFY(!s.hud()->menus().menu_node->isVisible());
        s.hud()->_escape_step(true);
        QTRY_VERIFY(s.hud()->menus().menu_node->isVisible());
        // Hidden by hand so that the next step again starts with nothing open.
        s.hud()->menus().menu_node->hide();
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 0);
        // The touch strip's Cancel never opens the menu: it sends cancel.
        s.hud()->_escape_step(false);
        // The count runs from the same mark and was 0 just above, so this one cancel can only come
        // from the step with false.
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 1);
    }

    void escape_in_a_field_data() {
        QTest::addColumn<bool>("chat_field");
        QTest::addColumn<QStringList>("after");  // what each press leaves: focus, chat
        QTest::newRow("the chat's own field") << true << QStringList{"focus chat-shut"};
        // Outside the chat, the first press only takes the focus from the field and the second
        // shuts the chat. In the chat's own field one press shuts it and the focus stays.
        QTest::newRow("another field") << false << QStringList{"no-focus chat-open", "no-focus chat-shut"};
    }
    void escape_in_a_field() {
        QFETCH(bool, chat_field);
        QFETCH(QStringList, after);
        HudScene s;
        s.enter_game();
        auto* field = new QLineEdit(s.root());
        field->show();
        // A widget reports focus only in an active window, and activation can arrive late, hence
        // the waiting check below.
        field->activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        s.chat->open = true;
        // Both rows use the same plain QLineEdit; this flag alone tells the HUD whether the typing
        // belongs to the chat.
        s.chat->typing_on = chat_field;
        const qsizetype before = s.fake->sent().size();
        QStringList seen;
        // The row's list sets the number of presses: one for the chat's field, two for another
        // field.
        for (qsizetype i = 0; i < after.size(); ++i) {
            s.hud()->_escape_step(true);
            seen << QStringLiteral("%1 %2").arg(field->hasFocus() ? "focus" : "no-focus", s.chat->open ? "chat-open" : "chat-shut");
        }
        QCOMPARE(seen, after);
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 0);
        QVERIFY(!s.hud()->menus().menu_node->isVisible());
        delete field;
    }

    void back_closes_the_top_popup_then_asks_to_quit() {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        hud->_open_game_menu();
        QTRY_VERIFY(hud->menus().menu_node->isVisible());
        const qsizetype before = s.fake->sent().size();
        QWidget* ask = s.root()->map()->focus.quit_ask();
        // The menu goes first; nothing else moves.
        hud->_go_back();
        QVERIFY(!hud->menus().menu_node->isVisible());
        // The question may not exist before it is first asked, so null passes here and the pointer
        // is fetched again after the next step.
        QVERIFY(!ask || !ask->isVisible());
        // Nothing left: the quit question; Back again answers Stay. Back never sends cancel.
        hud->_go_back();
        ask = s.root()->map()->focus.quit_ask();
        QVERIFY(ask && ask->isVisible());
        hud->_go_back();
        QVERIFY(!ask->isVisible());
        QVERIFY(!hud->menus().menu_node->isVisible());
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 0);
    }

    void a_route_is_cancelled_and_one_press_closes_one_thing() {
        HudScene s;
        s.enter_game();
        engine::Dict snap = s.root()->snap;
        engine::Array ships = snap.get_array("ships");
        engine::Dict first = ships[0].dict();
        // A path of one cell, [3, 4], gives the first ship a route to cancel. The edited local
        // copies are put back level by level, ship, list, then snapshot, before the root gets
        // them.
        first.insert("path", engine::Var(engine::Array{engine::Var(engine::Array{engine::Var(3), engine::Var(4)})}));
        ships[0] = engine::Var(first);
        snap.insert("ships", engine::Var(ships));
        s.root()->snap = snap;
        s.screens->front = QStringLiteral("journal");
        s.chat->open = true;
        const qsizetype before = s.fake->sent().size();
        // First the chat, then the centre screen, then the route goes to the server.
        s.hud()->_escape_step(true);
        QVERIFY(!s.chat->open);
        QCOMPARE(s.screens->closed, 0);
        s.hud()->_escape_step(true);
        QCOMPARE(s.screens->closed, 1);
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 0);
        s.hud()->_escape_step(true);
        // With a route set, the third press sends cancel and leaves the game menu shut; without
        // one, the same step opens the menu.
        QCOMPARE(count_of(s.fake->sent().mid(before), "cancel"), 1);
        QVERIFY(!s.hud()->menus().menu_node->isVisible());
    }
};

// QTEST_MAIN runs a single class, so two classes need a main of their own.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TstUnclaimedInput keys;
        // qExec returns non-zero when a test fails, and OR keeps that result even if the second
        // class passes.
        status |= QTest::qExec(&keys, argc, argv);
    }
    {
        TstHudEscape escape;
        status |= QTest::qExec(&escape, argc, argv);
    }
    return status;
}
#include "tst_unclaimed_input.moc"
