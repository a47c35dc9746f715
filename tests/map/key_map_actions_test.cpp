// The map's input questions follow the player's bindings: buttons, notches, the drag button,
// held pan keys and capture.

#include "main/map/key_map_actions.h"
#include "map/key_map.h"

#include <QKeyEvent>
#include <QtTest>

class KeyMapActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { KeyMap::reset_all(); }
    void cleanup() {
        KeyMap::release_keys();
        KeyMap::capturing = false;
        KeyMap::reset_all();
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
        KeyMap::set_binding(QStringLiteral("zoom_in"), QStringLiteral("Mouse:WheelDown"));
        KeyMap::set_binding(QStringLiteral("zoom_out"), QStringLiteral("Mouse:WheelUp"));
        QCOMPARE(a.action_of_wheel(true), QStringLiteral("zoom_out"));
        QCOMPARE(a.action_of_wheel(false), QStringLiteral("zoom_in"));
        KeyMap::set_binding(QStringLiteral("pan_drag"), QStringLiteral("Mouse:Right"));
        QCOMPARE(a.drag_button(), int(Qt::RightButton));
    }

    void pan_keys_and_capture() {
        KeyMapActions a;
        QCOMPARE(a.pan_push(), QPointF());
        const QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        KeyMap::note_key(&left);
        KeyMap::note_key(&down);
        QCOMPARE(a.pan_push(), QPointF(-1, 1));
        const QKeyEvent left_up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        KeyMap::note_key(&left_up);
        QCOMPARE(a.pan_push(), QPointF(0, 1));
        QVERIFY(!a.capturing());
        KeyMap::capturing = true;
        QVERIFY(a.capturing());
    }
};

QTEST_MAIN(KeyMapActionsTest)
#include "key_map_actions_test.moc"
