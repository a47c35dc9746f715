// The buttons a quest card gets: which, their labels, whether they can be pressed and why not,
// what each asks, and the pending look over them.
#include "skills/quest_buttons.h"
#include "skills/quest_entries.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// Checks the buttons built for a quest card. QuestEntries::row_entry turns a JSON row into an
// entry, QuestButtons::table turns that entry and its board into an ordered list, and lay_pending
// then changes the list in place for requests still waiting. One helper flattens a list into a
// single string, so that order, labels and the enabled state are compared at once; the other picks
// out one button for its tip, id or key.
QString names(const QList<QuestButtons::Button>& bs)
{
    QStringList out;
    for (const auto& b : bs) out << b.label + (b.enabled ? "" : "(off)");
    return out.join(' ');
}

// The result points into the caller's list, so it is valid only until that list is reassigned or
// destroyed. It is null when no button has the name. The search uses name, not label, because a
// label can change, as from Pin to Unpin.
const QuestButtons::Button* find(const QList<QuestButtons::Button>& bs, const QString& name)
{
    for (const auto& b : bs)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace

class QuestButtonsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void table_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("buttons");
        // An empty tip_of marks a case that expects no buttons, so the check ends after the list
        // is compared.
        QTest::addColumn<QString>("tip_of");
        QTest::addColumn<QString>("tip");
        QTest::newRow("warrant offered nowhere near") << "{}" << R"({"id":"w1","src":"warrant","state":"offer"})" << "Take(off) Pin"
                                                      << "take" << "Take: Take Warrants docked at a Haven.";
        // Without take_here the Take button stays visible but off. The row's own where text
        // replaces the general Haven hint of the case above.
        QTest::newRow("supply offered, where given") << "{}" << R"({"id":"s1","src":"supply","state":"offer","where":"At Bramble Outpost."})"
                                                     << "Take(off) Pin" << "take" << "Take: At Bramble Outpost.";
        QTest::newRow("warrant here") << "{}" << R"({"id":"w1","src":"warrant","state":"offer","take_here":true})" << "Take Pin"
                                      << "take" << "Take: starts counting this Warrant.";
        // Being held swaps Take for Drop, and a goal given as an area around a cell is enough for
        // a Waypoint.
        QTest::newRow("held supply with a goal") << "{}" << R"({"id":"s1","src":"supply","state":"held","goal":{"area":{"cell":[3,3],"r":2}}})"
                                                 << "Drop Waypoint Pin" << "drop" << "Drop: puts it back on the board; its progress is kept.";
        // The row itself says reroll is allowed, yet having progress of 2 turns the button off.
        QTest::newRow("reroll off with progress") << "{}" << R"({"id":"d1","src":"daily","state":"held","have":2,"reroll":true})"
                                                  << "Pin Reroll(off)" << "reroll" << "Reroll: a row with progress cannot be rerolled.";
        QTest::newRow("reroll used") << R"({"rolls":{"daily":"New dailies at 00:00 UTC."}})"
                                     << R"({"id":"d1","src":"daily","state":"offer","reroll":false,"rerolled":true})" << "Pin Reroll(off)"
                                     << "reroll" << "Reroll: this row's free reroll is used; the next comes with a new day. New dailies at 00:00 UTC.";
        // Here and in the case above reroll is false; rerolled decides which reason is given, a
        // used reroll or no other contract to swap to.
        QTest::newRow("no other of its kind") << "{}" << R"({"id":"k1","src":"weekly","state":"offer","reroll":false,"rerolled":false})"
                                              << "Pin Reroll(off)" << "reroll" << "Reroll: no other contract of its kind is open on this board.";
        QTest::newRow("reroll free") << "{}" << R"({"id":"k1","src":"weekly","state":"offer","reroll":true})" << "Pin Reroll" << "reroll"
                                     << "Reroll: swaps it for another of the same kind and tier; one free a week. New contracts Monday 00:00 UTC.";
        // A held daily gets no Drop, unlike a held supply or warrant, and the signal flag puts
        // Trace first.
        QTest::newRow("a signal row") << "{}" << R"({"id":"d3","src":"daily","state":"held","signal":true,"reroll":true})"
                                      << "Trace Pin Reroll" << "trace" << "Trace: opens this contract's Signal board; fly into its sector first.";
        // A goal that names only a layer has no cell to mark, so Waypoint is left out instead of
        // being shown off.
        QTest::newRow("held without a markable goal") << "{}" << R"({"id":"w2","src":"warrant","state":"held","goal":{"layer":"x"}})"
                                                      << "Drop Pin" << "pin" << "Pin: the goal chip shows this until it is done or unpinned.";
        QTest::newRow("legacy board") << R"({"legacy":true})" << R"({"id":"d1","src":"daily","state":"offer","reroll":true})" << "" << "" << "";
        // The row still allows a reroll, but a done state overrides that and leaves the list
        // empty.
        QTest::newRow("done row") << "{}" << R"({"id":"d1","src":"daily","state":"done","reroll":true})" << "" << "" << "";
    }
    void table()
    {
        QFETCH(QString, board);
        QFETCH(QString, row);
        QFETCH(QString, buttons);
        QFETCH(QString, tip_of);
        QFETCH(QString, tip);
        const Dict b = obj(board.toUtf8().constData());
        const Dict e = QuestEntries::row_entry(obj(row.toUtf8().constData()));
        const auto bs = QuestButtons::table(e, b, false);
        QCOMPARE(names(bs), buttons);
        if (tip_of.isEmpty()) return;
        // QVERIFY leaves the function on failure, so a missing button is reported here and never
        // dereferenced on the next line.
        QVERIFY(find(bs, tip_of));
        QCOMPARE(find(bs, tip_of)->tip, tip);
        // A disabled Take or a used Reroll carries its reason for the wide layout's note.
        if (tip_of == u"take" && !find(bs, "take")->enabled) QVERIFY(!find(bs, "take")->reason.isEmpty());
    }

    // The charter goal's card gets no buttons; Unpin sends a null id keyed by the pin; the
    // Waypoint label and tip follow the waypoint shown and the goal key.
    void pin_charter_and_waypoint()
    {
        QVERIFY(QuestButtons::table(QuestEntries::charter_entry(obj(R"({"text":"Build a hall","need":5})")), {}, false).isEmpty());
        const Dict board = obj(R"({"pin":"w1"})");
        const Dict e = QuestEntries::row_entry(obj(R"({"id":"w1","src":"warrant","state":"held","goal":{"cell":[5,7]}})"));
        // The third argument says the waypoint is already shown, which changes the label to
        // "Waypoint set"; the fourth is the key name put in brackets after the tip.
        auto bs = QuestButtons::table(e, board, true, "N");
        const auto* pin = find(bs, "pin");
        QCOMPARE(pin->label, QStringLiteral("Unpin"));
        QVERIFY(pin->id.is_null());
        // A null id cannot be matched to a pending mark, so the key carries "w1", the name under
        // which the mark is looked up further down.
        QCOMPARE(pin->key, QStringLiteral("w1"));
        const auto* way = find(bs, "waypoint");
        QCOMPARE(way->label, QStringLiteral("Waypoint set"));
        QCOMPARE(way->tip, QStringLiteral("Waypoint: this contract's goal is on the map; the key centers the camera on it. (N)"));
        // This assignment ends the life of the buttons behind pin and way, so the checks from here
        // on call find again.
        bs = QuestButtons::table(e, board, false);
        QCOMPARE(find(bs, "waypoint")->tip, QStringLiteral("Waypoint: marks this contract's goal on the map; the edge arrow points to it."));
        // Pending: only the button whose request waits on the key.
        QuestButtons::lay_pending(bs, obj(R"({"w1":"board_pin"})"));
        QVERIFY(find(bs, "pin")->pending && !find(bs, "pin")->enabled);
        // Pin and Unpin both wait on board_pin; the tip starts with the label currently shown.
        QCOMPARE(find(bs, "pin")->tip, QStringLiteral("Unpin: sent; waiting for the server."));
        // Drop belongs to the same row w1 but sends another request, so the mark does not touch
        // it.
        QVERIFY(find(bs, "drop")->enabled && !find(bs, "drop")->pending);
    }
};

QTEST_MAIN(QuestButtonsTest)
#include "quest_buttons_test.moc"
