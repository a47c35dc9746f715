// The Escape ladder: which step one press takes in each situation, what is left to cancel on
// the server, and the one step that sends a request.

#include "hud/escape_ladder.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using Step = EscapeLadder::Step;
using Situation = EscapeLadder::Situation;

// Both types travel through the data table as QVariants, so Qt's meta-type system must know them
// before addColumn and QFETCH use them. The macro has to stand at global scope, which is why it
// comes before the unnamed namespace.
Q_DECLARE_METATYPE(EscapeLadder::Situation)
Q_DECLARE_METATYPE(std::vector<EscapeLadder::Step>)

namespace {

// Builds a ship row that is in space at cell [3, 4], then lays extra over it. Keys in extra win:
// the docked case passes in_space false and relies on insert replacing the true set here.
Dict ship(Dict extra) {
    Dict row{{"id", 1}, {"in_space", true}, {"cell", Var(Array{Var(3), Var(4)})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it->first, it->second);
    return row;
}

// With the default null transit the transit_dest key is left out altogether, so a plain call
// describes a wing selection that is not in transit.
Dict with_wings(const Array& sel, const Var& transit = Var()) {
    Dict snap{{"fleet", Dict{{"wing_sel", Var(sel)}}}};
    if (!transit.is_null()) snap.insert("transit_dest", transit);
    return snap;
}

}  // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row, so a new
// ladder or cancel case needs a new row and no new code. Each row gives the whole expected list,
// so a step too many fails as surely as a missing one.
class EscapeLadderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ladder_data() {
        QTest::addColumn<Situation>("now");
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<bool>("history");
        QTest::addColumn<std::vector<Step>>("want");

        // All flags stay at their defaults. The selection rows further down reuse it, so there the
        // snapshot alone decides the result.
        Situation s;
        QTest::newRow("nothing") << s << Dict() << false << std::vector<Step>{};

        Situation map_and_centre;
        map_and_centre.tactical_map = true;
        map_and_centre.centre_open = true;
        QTest::newRow("map before the centre panel")
            << map_and_centre << Dict() << false << std::vector<Step>{Step::CloseTacticalMap, Step::CloseCentrePanel};

        // Typing in the chat gives one step, not two: closing the chat takes the place of a
        // separate ReleaseFocus.
        Situation chat_field;
        chat_field.typing = true;
        chat_field.typing_in_chat = true;
        chat_field.chat_open = true;
        QTest::newRow("typing in the chat closes the chat")
            << chat_field << Dict() << false << std::vector<Step>{Step::CloseChat};

        // Copied from the chat case, so the chat is still open and typing is still set. Only the
        // place of the focus differs, and that alone adds ReleaseFocus in front.
        Situation other_field = chat_field;
        other_field.typing_in_chat = false;
        QTest::newRow("typing elsewhere drops the focus first")
            << other_field << Dict() << false << std::vector<Step>{Step::ReleaseFocus, Step::CloseChat};

        // The tier card is up too, yet adds no step while the centre panel is open; its turn comes
        // at a later press.
        Situation tier_under_centre;
        tier_under_centre.tier_card = true;
        tier_under_centre.centre_open = true;
        QTest::newRow("the tier card waits for the centre panel")
            << tier_under_centre << Dict() << false << std::vector<Step>{Step::CloseCentrePanel};

        // history_moves is true in both rows below. Only the history argument differs, so it
        // decides whether WalkHistoryBack may appear.
        Situation walk;
        walk.history_moves = true;
        walk.centre_open = true;
        QTest::newRow("Escape keeps out of history")
            << walk << Dict() << false << std::vector<Step>{Step::CloseCentrePanel};
        QTest::newRow("Back walks history first")
            << walk << Dict() << true << std::vector<Step>{Step::WalkHistoryBack, Step::CloseCentrePanel};

        Situation armed;
        armed.attack_armed = true;
        armed.call_armed = true;
        armed.command_armed = true;
        armed.viewing_wing = true;
        QTest::newRow("armed things, then the wing view, then the selection")
            << armed << with_wings(Array{Var("1")}) << false
            << std::vector<Step>{Step::DisarmAttack, Step::DropCall, Step::DisarmCommandBar, Step::ReturnView,
                                 Step::ClearWingSelection};

        // The same selection gives ClearWingSelection in the row above; a transit destination in
        // the snapshot is enough to hold it back.
        QTest::newRow("a selection in transit stays")
            << s << with_wings(Array{Var("1")}, Var("tier-2")) << false << std::vector<Step>{};
        QTest::newRow("an empty selection is none") << s << with_wings(Array{}) << false << std::vector<Step>{};

        Situation overlays;
        overlays.history_menu = true;
        overlays.drawer_open = true;
        overlays.report_sheet = true;
        overlays.pair_restorable = true;
        QTest::newRow("overlays in their order")
            << overlays << Dict() << false
            << std::vector<Step>{Step::HideHistoryMenu, Step::CloseDrawers, Step::HideReportSheet, Step::RestorePair};
    }
    void ladder() {
        QFETCH(Situation, now);
        QFETCH(Dict, snap);
        QFETCH(bool, history);
        QFETCH(std::vector<Step>, want);
        const std::vector<Step> got = EscapeLadder::steps(now, snap, history);
        QCOMPARE(got, want);
        // The value of step counts only when first returns true, so it is compared only for rows
        // that expect a step, and then with the front of the full list.
        Step step{};
        QCOMPARE(EscapeLadder::first(now, snap, history, &step), !want.empty());
        if (!want.empty()) QCOMPARE(step, want.front());
    }

    void cancel_data() {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("empty") << Dict() << false;
        QTest::newRow("undock goal") << Dict{{"undock_goal", Var(Array{Var(4), Var(5)})}} << true;
        QTest::newRow("empty undock goal") << Dict{{"undock_goal", Var(Array{})}} << false;
        QTest::newRow("transit") << Dict{{"transit_dest", "tier-3"}} << true;
        QTest::newRow("empty transit") << Dict{{"transit_dest", ""}} << false;
        // A path is a list of cells, here the one cell [1, 2]. Any cell left to fly makes a ship
        // in space cancellable.
        QTest::newRow("route in space")
            << Dict{{"ships", Var(Array{Var(ship({{"path", Var(Array{Var(Array{Var(1), Var(2)})})}}))})}} << true;
        // The same path on a ship with in_space false leaves nothing to cancel.
        QTest::newRow("route while docked")
            << Dict{{"ships", Var(Array{Var(ship({{"in_space", false}, {"path", Var(Array{Var(Array{Var(1), Var(2)})})}}))})}}
            << false;
        QTest::newRow("travel phase") << Dict{{"ships", Var(Array{Var(ship({{"phase", "travel"}}))})}} << true;
        QTest::newRow("cancel phase") << Dict{{"ships", Var(Array{Var(ship({{"phase", "cancel"}}))})}} << true;
        QTest::newRow("idle phase") << Dict{{"ships", Var(Array{Var(ship({{"phase", "idle"}}))})}} << false;
        QTest::newRow("wing retreating")
            << Dict{{"fleet", Dict{{"wings", Dict{{"2", Dict{{"order", "retreat"}, {"present", 2}}}}}}}} << true;
        // An order counts only with ships present: gather with present 0 is nothing to cancel,
        // while retreat with 2 present is.
        QTest::newRow("wing gathering, nobody present")
            << Dict{{"fleet", Dict{{"wings", Dict{{"2", Dict{{"order", "gather"}, {"present", 0}}}}}}}} << false;
        QTest::newRow("wing following")
            << Dict{{"fleet", Dict{{"wings", Dict{{"2", Dict{{"order", "follow"}, {"present", 3}}}}}}}} << false;
    }
    void cancel() {
        QFETCH(Dict, snap);
        QFETCH(bool, cancel);
        QCOMPARE(EscapeLadder::has_cancel(snap), cancel);
    }

    // The request has to carry slots as an array even though it is empty, since the empty list is
    // what clears the selection. Steps handled in the client give an empty Dict, which means
    // nothing to send.
    void only_the_selection_sends() {
        const Dict sent = EscapeLadder::request(Step::ClearWingSelection);
        QCOMPARE(sent.get_text("op"), QStringLiteral("wing_select"));
        QVERIFY(sent.value("slots").is_array());
        QCOMPARE(sent.value("slots").size(), 0);
        QVERIFY(EscapeLadder::request(Step::CloseChat).empty());
        QVERIFY(EscapeLadder::request(Step::DisarmAttack).empty());
    }
};

// The ladder is static functions over plain data, so no application object is created. A case that
// built a widget here would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(EscapeLadderTest)
#include "escape_ladder_test.moc"
