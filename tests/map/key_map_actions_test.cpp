// The map's input questions follow the player's bindings: buttons, notches, the drag button,
// held pan keys and capture.

#include "main/map/key_map_actions.h"
#include "map/keymap.h"

#include <QKeyEvent>
#include <QtTest>

// The bindings, held keys and capture flag are static in Keymap, so each test starts from the
// defaults and clears up after itself.
class KeyMapActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Keymap::reset_all(); }
    // Keys noted as held and the capture flag are undone here, even after a failed check, so they
    // can't leak into the next test.
    void cleanup() {
        Keymap::release_keys();
        Keymap::capturing = false;
        Keymap::reset_all();
    }

    void defaults() {
        KeyMapActions a;
        QCOMPARE(a.action_of_button(Qt::LeftButton, Qt::NoModifier), QStringLiteral("move"));
        QCOMPARE(a.action_of_button(Qt::RightButton, Qt::NoModifier), QStringLiteral("context_order"));
        QCOMPARE(a.action_of_wheel(true), QStringLiteral("zoom_in"));
        QCOMPARE(a.action_of_wheel(false), QStringLiteral("zoom_out"));
        QCOMPARE(a.drag_button(), int(Qt::MiddleButton));
    }

    void rebound() {
        KeyMapActions a;
        // The two notches trade places, so an answer with fixed wheel directions would fail.
        Keymap::set_binding(QStringLiteral("zoom_in"), QStringLiteral("Mouse:WheelDown"));
        Keymap::set_binding(QStringLiteral("zoom_out"), QStringLiteral("Mouse:WheelUp"));
        QCOMPARE(a.action_of_wheel(true), QStringLiteral("zoom_out"));
        QCOMPARE(a.action_of_wheel(false), QStringLiteral("zoom_in"));
        Keymap::set_binding(QStringLiteral("pan_drag"), QStringLiteral("Mouse:Right"));
        QCOMPARE(a.drag_button(), int(Qt::RightButton));
    }

    void pan_keys_and_capture() {
        KeyMapActions a;
        QCOMPARE(a.pan_push(), QPointF());
        const QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        Keymap::note_key(&left);
        Keymap::note_key(&down);
        // Held keys add up on separate axes, with y pointing down: Left gives -1 in x and Down
        // gives +1 in y. Releasing Left must clear x alone.
        QCOMPARE(a.pan_push(), QPointF(-1, 1));
        const QKeyEvent left_up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        Keymap::note_key(&left_up);
        QCOMPARE(a.pan_push(), QPointF(0, 1));
        QVERIFY(!a.capturing());
        // The same object is asked before and after the change, so it must read the flag anew.
        Keymap::capturing = true;
        QVERIFY(a.capturing());
    }
};

QTEST_MAIN(KeyMapActionsTest)
#include "key_map_actions_test.moc"
