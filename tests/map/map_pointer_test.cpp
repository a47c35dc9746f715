// The map pointer: presses, motion and releases on each drag setting, as scripts of events
// against the clicks and pans they give.

#include "map/map_pointer.h"

#include <QtTest>

namespace {

// Turns a script letter into a Qt button. Any other word gives 0, which "drag none" relies on: 0
// equals none of the buttons the scripts press, so no press counts as the drag button.
int button_of(const QString& b) {
    if (b == QLatin1String("L")) return Qt::LeftButton;
    if (b == QLatin1String("R")) return Qt::RightButton;
    if (b == QLatin1String("M")) return Qt::MiddleButton;
    if (b == QLatin1String("X")) return Qt::BackButton;
    return 0;
}

// Runs a script of events separated by ";":
//   drag L|R|M|X|none   the drag button
//   key on|off          the drag key
//   press B x,y [action]
//   move dx,dy
//   release B
//   poll up|down
// and gives what the pointer emitted: "click action@x,y" and "pan dx,dy", joined by "; ".
QString run(const QString& script) {
    // A new pointer for each script, so no held button or setting carries over between rows. A
    // script without a drag step runs on the pointer's own default button.
    MapPointer p;
    QStringList out;
    p.clicked = [&](const QString& action, QPointF at) {
        out << QStringLiteral("click %1@%2,%3").arg(action).arg(at.x()).arg(at.y());
    };
    p.panned = [&](QPointF d) { out << QStringLiteral("pan %1,%2").arg(d.x()).arg(d.y()); };
    auto point = [](const QString& t) {
        const QStringList xy = t.split(u',');
        return QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
    };
    for (const QString& step : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(u' ', Qt::SkipEmptyParts);
        const QString verb = w.value(0);
        // Settings are written straight to the fields, while events go through the pointer's
        // methods. A verb that matches no branch is passed over without an error.
        if (verb == QLatin1String("drag"))
            p.drag_button = button_of(w.value(1));
        else if (verb == QLatin1String("key"))
            p.key_down = w.value(1) == QLatin1String("on");
        else if (verb == QLatin1String("press"))
            p.press(button_of(w.value(1)), point(w.value(2)), w.value(3));
        else if (verb == QLatin1String("move"))
            p.motion(point(w.value(1)));
        else if (verb == QLatin1String("release"))
            p.release(button_of(w.value(1)));
        else if (verb == QLatin1String("poll"))
            p.poll(w.value(1) == QLatin1String("down"));
    }
    return out.join(QStringLiteral("; "));
}

}  // namespace

class MapPointerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scripts_data();
    void scripts();
    void dragging_state();
};

void MapPointerTest::scripts_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("emitted");
    // The last move comes after the release and must add nothing.
    QTest::newRow("middle drag pans at once, 1 px is 1 px")
        << "press M 50,50; move 1,0; move 0,2; release M; move 5,5" << "pan 1,0; pan 0,2";
    QTest::newRow("left move clicks on press at the press point")
        << "press L 30,40 move; move 9,9; release L" << "click move@30,40";
    QTest::newRow("unbound button does nothing") << "press R 5,5; move 10,0; release R" << "";
    // The moves add up to 3 px, under the limit, so the release still counts as a click, given at
    // the press point and not 3 px to its right.
    QTest::newRow("drag on left: under DRAG_PIXELS clicks on release at the press point")
        << "drag L; press L 100,100 move; move 2,0; move 1,0; release L" << "click move@100,100";
    // 4 px stays silent, then 16 more makes 20. The held-back part is paid out in one pan, so the
    // map doesn't lag behind the mouse, and later moves pass through unchanged.
    QTest::newRow("drag on left: over DRAG_PIXELS pans the whole sum, no click")
        << "drag L; press L 100,100 move; move 4,0; move 16,0; move 3,0; release L" << "pan 20,0; pan 3,0";
    // The limit itself counts as a drag: 6 px pans.
    QTest::newRow("drag on left: exactly DRAG_PIXELS pans")
        << "drag L; press L 0,0 move; move 6,0; release L" << "pan 6,0";
    QTest::newRow("drag on left: right press clicks at once")
        << "drag L; press R 7,8 context_order" << "click context_order@7,8";
    // The poll finds the button up and drops the press, so neither the 10 px move nor the late
    // release gives anything.
    QTest::newRow("drag on left: a lost release ends at poll without a click")
        << "drag L; press L 1,1 move; move 2,0; poll up; move 10,0; release L" << "";
    QTest::newRow("poll while held keeps the press")
        << "drag L; press L 1,1 move; poll down; release L" << "click move@1,1";
    // The press carries no action, so there is no click to wait for: a 5 px move pans although it
    // is under the limit.
    QTest::newRow("drag on a side button pans at once")
        << "drag X; press X 0,0; move 3,4" << "pan 3,4";
    QTest::newRow("drag on right: a bound right press waits and clicks on release")
        << "drag R; press R 9,9 context_order; move 1,1; release R" << "click context_order@9,9";
    QTest::newRow("release of another button does not end the held press")
        << "drag L; press L 0,0 move; release R; move 7,0" << "pan 7,0";
    // With the drag button at 0, L clicks on press even while the key pans.
    QTest::newRow("drag on a key: motion pans while held, left still clicks")
        << "drag none; key on; move 2,3; press L 4,4 move; key off; move 5,5" << "pan 2,3; click move@4,4";
}

void MapPointerTest::scripts() {
    QFETCH(QString, script);
    QFETCH(QString, emitted);
    QCOMPARE(run(script), emitted);
}

// Checks the state queries that the scripts' output can't show: a bound press on the drag button
// waits first, and becomes a drag once the motion passes the limit.
void MapPointerTest::dragging_state() {
    MapPointer p;
    p.drag_button = Qt::LeftButton;
    p.press(Qt::LeftButton, {0, 0}, QStringLiteral("move"));
    QVERIFY(p.waiting());
    QVERIFY(!p.dragging());
    p.motion({10, 0});
    QVERIFY(p.dragging());
    p.release(Qt::LeftButton);
    QVERIFY(!p.dragging());
    QCOMPARE(p.held(), 0);
    // The key alone makes a drag, with no button held.
    p.key_down = true;
    QVERIFY(p.dragging());
}

QTEST_APPLESS_MAIN(MapPointerTest)
#include "map_pointer_test.moc"
