// Map clicks and the action runner on the scripted world's surface layer: each click kind
// and each request action gives the exact request line through the root's send, armed calls
// and attacks are used once, and refusals are logged.

#include "main/session/session_binding.h"
#include "map/layer_layout.h"
#include "tests/map/map_rig.h"

#include <QLineEdit>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The ghost that stands for the crossing at (22, 5) in the scripted world.
constexpr QPoint GHOST(0, 0);

}  // namespace

// The tests change the rig's snapshot or armed state, run a click, an action or pointer events,
// then compare two records: the request lines, read with take_sent, and m.orders, the calls that
// reached the recording orders object. Both are compared as whole lists, so an extra request or
// call fails as surely as a missing one.
class MapClicksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { engine::FrameLoop::instance().set_manual(true); }
    void clicks_data();
    void clicks();
    void actions_data();
    void actions();
    void queue_toggle_queues_orders();
    void preview_route();
    void pointer_to_request();
    void typing_holds_keys_off();
};

// The setup column is a list of words that clicks() looks for, so one row can combine several
// states, as in "docked call attack". An empty error column means that nothing may be logged.
void MapClicksTest::clicks_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("after");  // armed state afterwards: "call", "attack" or ""

    const QString none;
    QTest::newRow("move on open space") << none << "move" << QPoint(12, 12)
                                        << QStringList{R"({"op":"move","goal":[12,12]})"} << QStringList{} << none
                                        << none;
    QTest::newRow("move on debris is refused") << none << "move" << QPoint(9, 8) << QStringList{} << QStringList{}
                                               << "That hex is debris, an impassable wall. No order sent." << none;
    QTest::newRow("move off the grid is dropped") << none << "move" << QPoint(0, 5) << QStringList{}
                                                  << QStringList{} << none << none;
    // GHOST is only a marker that clicks() replaces with the real ghost cell. The request names
    // the cell on the far side, (2, 9), and its layer, not the ghost that was clicked.
    QTest::newRow("move on a border ghost crosses") << none << "move" << GHOST
                                                    << QStringList{R"({"op":"move","goal":[2,9],"layer":"deep"})"}
                                                    << QStringList{} << none << none;
    QTest::newRow("context order on a ghost does nothing") << none << "context_order" << GHOST << QStringList{}
                                                           << QStringList{} << none << none;
    // A click that cannot use the armed call must not use it up, so the call is still armed
    // afterwards.
    QTest::newRow("armed call on a ghost does nothing") << "call" << "move" << GHOST << QStringList{}
                                                        << QStringList{} << none << "call";
    QTest::newRow("context order moves without a contact")
        << none << "context_order" << QPoint(14, 12) << QStringList{R"({"op":"move","goal":[14,12]})"}
        << QStringList{} << none << none;
    QTest::newRow("armed call is sent and cleared")
        << "call" << "move" << QPoint(13, 13) << QStringList{R"({"op":"call","kind":"focus","cell":[13,13]})"}
        << QStringList{} << none << none;
    QTest::newRow("right click keeps the armed call")
        << "call" << "context_order" << QPoint(13, 13) << QStringList{R"({"op":"move","goal":[13,13]})"}
        << QStringList{} << none << "call";
    // Using up an armed attack also tells the orders object that nothing is armed, recorded as
    // "armed ''". The armed call above has no such notice.
    QTest::newRow("armed attack-move is sent and cleared")
        << "attack" << "move" << QPoint(15, 10)
        << QStringList{R"({"op":"order","kind":"attack_move","cell":[15,10]})"} << QStringList{"armed ''"} << none
        << none;
    QTest::newRow("right click keeps the armed attack")
        << "attack" << "context_order" << QPoint(15, 10) << QStringList{R"({"op":"move","goal":[15,10]})"}
        << QStringList{} << none << "attack";
    // The setup gives the first ship the phase "cancel" and a path that ends at (15, 12). A click
    // on that last cell cancels; the next row clicks one cell away and gets an ordinary move.
    QTest::newRow("tap again on the path's end cancels") << "cancel_path" << "move" << QPoint(15, 12)
                                                         << QStringList{R"({"op":"cancel"})"} << QStringList{}
                                                         << none << none;
    QTest::newRow("elsewhere while cancellable moves") << "cancel_path" << "move" << QPoint(15, 11)
                                                       << QStringList{R"({"op":"move","goal":[15,11]})"}
                                                       << QStringList{} << none << none;
    // Both the call and the attack are armed here, and both must be gone afterwards although no
    // request was sent. The notice to the orders object comes once.
    QTest::newRow("docked: armed orders dropped, told to undock")
        << "docked call attack" << "move" << QPoint(12, 12) << QStringList{} << QStringList{"armed ''"}
        << "Undock before you move." << none;
    // Touch differs from the row above only in the message: the armed state is still cleared.
    QTest::newRow("docked on touch: dropped silently") << "docked touch" << "move" << QPoint(12, 12)
                                                       << QStringList{} << QStringList{"armed ''"} << none << none;
}

void MapClicksTest::clicks() {
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QPoint, cell);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, orders);
    QFETCH(QString, error);
    QFETCH(QString, after);
    MapRig m;
    RootClicks& c = m.map().clicks;
    // The words are matched as substrings, so no setup word may contain another one.
    if (setup.contains("call")) c.call_armed = QStringLiteral("focus");
    if (setup.contains("attack")) c.arm_attack = true;
    if (setup.contains("touch")) m.root().touch_built = true;
    if (setup.contains("docked")) m.set("docked", true);
    if (setup.contains("cancel_path")) {
        // The ship is edited as a local value and put back level by level: into the array, then
        // into the snapshot through m.set.
        Array ships = m.root().snap.get_array("ships");
        Dict first = ships[0].dict();
        first.insert("phase", "cancel");
        first.insert("path", Var(Array{Var(Array{13, 11}), Var(Array{Var(15), Var(12)})}));
        ships[0] = Var(first);
        m.set("ships", Var(ships));
    }
    // The ghost's cell comes from the layout, so it is looked up by the crossing's own cell, the
    // "from" of its edge.
    if (cell == GHOST) {
        for (const LayerLayout::Ghost& g : m.map().state.layout.border_ghosts())
            if (LayerLayout::cell_of(g.edge.value("from"), {}) == QPoint(22, 5)) cell = g.cell;
        // Without a match the click would land on (0, 0), and the rows that expect nothing to be
        // sent could pass for the wrong reason.
        QVERIFY(cell != GHOST);
    }
    c._map_click(action, m.screen_of(cell));
    QCOMPARE(m.take_sent(), sent);
    QCOMPARE(m.orders, orders);
    QCOMPARE(m.errors(), error.isEmpty() ? QStringList{} : QStringList{error});
    // Both armed flags are checked in every row, so an empty "after" requires that neither is
    // left.
    QCOMPARE(c.call_armed.isEmpty(), after != "call");
    QCOMPARE(c.arm_attack, after == "attack");
    // The aim is checked only for a left click that sent a plain move. A crossing carries a layer
    // and its goal is a cell over there, so it cannot be compared with the clicked cell.
    if (action == "move" && sent.size() == 1 && sent[0].contains("\"goal\"") && !sent[0].contains("layer"))
        QCOMPARE(c.aim, cell);
}

// An action shows up either as a request line or as a call on the orders object. The list left
// empty checks that the other way was not used as well; rows with both empty must do nothing.
void MapClicksTest::actions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("dreadnought");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("orders");
    QTest::newRow("reinforce") << "reinforce" << false << false << QStringList{R"({"op":"reinforce"})"}
                               << QStringList{};
    QTest::newRow("grapple snares") << "grapple" << false << false << QStringList{R"({"op":"snare"})"}
                                    << QStringList{};
    QTest::newRow("cut free") << "cut_free" << false << false << QStringList{R"({"op":"cut_free"})"}
                              << QStringList{};
    QTest::newRow("jam") << "jam" << false << false << QStringList{R"({"op":"jam"})"} << QStringList{};
    // Siege depends on the "dreadnought" flag that actions() sets on the first ship. Without it
    // the key is ignored and no request goes out.
    QTest::newRow("siege without a Dreadnought") << "siege" << false << false << QStringList{} << QStringList{};
    QTest::newRow("siege with a Dreadnought") << "siege" << false << true << QStringList{R"({"op":"siege"})"}
                                              << QStringList{};
    QTest::newRow("follow") << "follow" << false << false << QStringList{R"({"op":"order","kind":"follow"})"}
                            << QStringList{};
    QTest::newRow("stand holds") << "stand" << false << false << QStringList{R"({"op":"order","kind":"hold"})"}
                                 << QStringList{};
    QTest::newRow("retreat") << "retreat" << false << false << QStringList{R"({"op":"order","kind":"retreat"})"}
                             << QStringList{};
    // Ship keys count from 1 and the selection from 0, so "ship_3" selects index 2.
    QTest::newRow("ship key picks by index") << "ship_3" << false << false << QStringList{}
                                             << QStringList{"select 2"};
    QTest::newRow("next wing, back with shift") << "ship_next" << true << false << QStringList{}
                                                << QStringList{"cycle back"};
    // The main wing goes through the same call as the numbered wings, as number 5, and shift is
    // passed on.
    QTest::newRow("main wing is wing 5") << "wing_main" << true << false << QStringList{}
                                         << QStringList{"wing 5 shift"};
    QTest::newRow("wing 2") << "wing_2" << false << false << QStringList{} << QStringList{"wing 2"};
    QTest::newRow("dock power") << "burn" << false << false << QStringList{} << QStringList{"power burn"};
    QTest::newRow("canopy") << "canopy" << false << false << QStringList{} << QStringList{"canopy"};
    QTest::newRow("regroup arms gather") << "regroup" << false << false << QStringList{} << QStringList{"gather"};
    QTest::newRow("help opens with a fallback") << "help" << false << false << QStringList{}
                                                << QStringList{R"(open help {"fallback":""})"};
    QTest::newRow("passives toggle skills") << "passives" << false << false << QStringList{}
                                            << QStringList{R"(open skills {"toggle":true})"};
    QTest::newRow("tactical map") << "tac_map" << false << false << QStringList{} << QStringList{"tac"};
    // Panning is continuous: the camera reads the held direction through pan_push in _pan_keys, so
    // the action runner has nothing to do for these keys.
    QTest::newRow("pan keys are not run here") << "pan_left" << false << false << QStringList{} << QStringList{};
}

void MapClicksTest::actions() {
    QFETCH(QString, action);
    QFETCH(bool, shift);
    QFETCH(bool, dreadnought);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, orders);
    MapRig m;
    // The flag has to be in the snapshot before the action runs, since the siege action depends on
    // it.
    if (dreadnought) {
        Array ships = m.root().snap.get_array("ships");
        Dict first = ships[0].dict();
        first.insert("dreadnought", true);
        ships[0] = Var(first);
        m.set("ships", Var(ships));
    }
    m.map().clicks._run_action(action, shift);
    QCOMPARE(m.take_sent(), sent);
    QCOMPARE(m.orders, orders);
}

void MapClicksTest::queue_toggle_queues_orders() {
    MapRig m;
    bind_root_session(m.root());
    // The cast is unchecked and relies on the rig having installed a RecOrders as the map's
    // orders.
    auto* orders = static_cast<RecOrders*>(m.map().orders.get());
    m.map().clicks._run_action("follow");
    // Switched on between two orders, so the first line has no queue field and the second has
    // "queue":true. The move that follows is sent unchanged although the toggle is still on.
    orders->queue = true;
    m.map().clicks._run_action("retreat");
    m.map().clicks._map_click("move", m.screen_of({12, 12}));
    QCOMPARE(m.take_sent(), (QStringList{R"({"op":"order","kind":"follow"})",
                                         R"({"op":"order","kind":"retreat","queue":true})",
                                         R"({"op":"move","goal":[12,12]})"}));
}

void MapClicksTest::preview_route() {
    MapRig m;
    RootMap& map = m.map();
    // No move yet: nothing drawn.
    QVERIFY(map._route().isEmpty());
    // A move shows the preview around the wall at once.
    map.clicks._map_click("move", m.screen_of({6, 9}));
    // No server path has arrived yet, so this route is worked out from the aim that the click
    // stored.
    const QList<QPoint> preview = map._route();
    QVERIFY(!preview.isEmpty());
    QCOMPARE(preview.last(), QPoint(6, 9));
    // Straight lines could cut through the wall, so each cell of the preview is checked, not only
    // its end.
    for (const QPoint& c : preview) QVERIFY(map.state.layout.cell_kind(c) != LayerLayout::DEBRIS);
    // The server's path replaces it and clears the aim.
    Array ships = m.root().snap.get_array("ships");
    Dict first = ships[0].dict();
    // This path ends at (11, 8), not at the clicked (6, 9), so the comparison below tells the
    // server's path from the preview.
    first.insert("path", Var(Array{Var(Array{12, 8}), Var(Array{11, 8})}));
    ships[0] = Var(first);
    m.set("ships", Var(ships));
    QCOMPARE(map._route(), (QList<QPoint>{{12, 8}, {11, 8}}));
    // (-1, -1) stands for no aim.
    QCOMPARE(map.clicks.aim, QPoint(-1, -1));
    // Docked: no route without a path.
    first.erase("path");
    ships[0] = Var(first);
    m.set("ships", Var(ships));
    // The server's path cleared the aim, so it is set again by hand. Otherwise the route would be
    // empty for want of an aim, and the docked check would prove nothing.
    map.clicks.aim = QPoint(6, 9);
    m.set("docked", true);
    QVERIFY(map._route().isEmpty());
}

void MapClicksTest::pointer_to_request() {
    // A press and release through the pointer reach the peer's line as one move; a drag
    // past DRAG_PIXELS pans and sends nothing.
    MapRig m;
    RootMap& map = m.map();
    map._build_pointer();
    // The left button both clicks and drags here, so only the distance moved decides which of the
    // two a press becomes.
    map.pointer.drag_button = Qt::LeftButton;
    const QPointF at = m.screen_of({14, 12});
    map.pointer.press(Qt::LeftButton, at, "move");
    // A small wobble between press and release, short enough to remain a click.
    map.pointer.motion({2, 1});
    map.pointer.release(Qt::LeftButton);
    QCOMPARE(m.take_sent(), QStringList{R"({"op":"move","goal":[14,12]})"});
    const QPointF before = m.root().camera->position;
    map.pointer.press(Qt::LeftButton, at, "move");
    map.pointer.motion({30, 0});
    map.pointer.release(Qt::LeftButton);
    // take_sent also empties the record, so the move from the first press does not show up here.
    QCOMPARE(m.take_sent(), QStringList{});
    // Dragging to the right pulls the map along, which moves the camera to the left.
    QVERIFY(m.root().camera->position.x() < before.x());
}

void MapClicksTest::typing_holds_keys_off() {
    // A focused text field over the map takes the typing: pan keys hold off.
    struct Keys : MapActions {
        // The push is constant, so when the camera holds still it is the typing check that stopped
        // it, not a released key.
        QPointF pan_push() override { return {1, 0}; }
    };
    MapRig m;
    m.map().actions = std::make_unique<Keys>();
    QWidget window;
    window.resize(400, 300);
    // A field can only take the keyboard focus inside a window that is shown, so the rig's root is
    // placed in one for this test.
    m.root().setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPointF start = m.root().camera->position;
    m.map().camera_rig._pan_keys(0.1);
    // First shows that the push does move the camera while no field has the focus.
    QVERIFY(m.root().camera->position.x() > start.x());
    auto* field = new QLineEdit(&m.root());
    field->show();
    field->setFocus();
    // Focus arrives through the event loop, so the check is retried until it holds.
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(m.map()._typing());
    const QPointF held = m.root().camera->position;
    m.map().camera_rig._pan_keys(0.1);
    QCOMPARE(m.root().camera->position, held);
    field->clearFocus();
    // With the focus gone, a recent typing time alone must still count as typing, so that keys do
    // not pan right after the last letter.
    m.map().typed_at_ms = engine::now_msec();
    QVERIFY(m.map()._typing());
    // Half a second on the frame loop, advanced by hand, is longer than that hold lasts.
    engine::FrameLoop::instance().advance(0.5);
    QVERIFY(!m.map()._typing());
    // A QWidget deletes its children when destroyed, and window goes before the rig because it was
    // declared later. The root must be detached first, or it would be deleted while the rig still
    // uses it.
    m.root().setParent(nullptr);
}

QTEST_MAIN(MapClicksTest)
#include "map_clicks_test.moc"
