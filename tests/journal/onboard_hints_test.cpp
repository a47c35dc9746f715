// The onboarding hints: which hint fits a snapshot (fight, tutorial, the safe layer and safe_down,
// dead ships, blips, pilots and the police, docked materials by group) and its words on a
// desktop, with touch and on a phone; the box writes its file when a hint shows and a fresh box
// finds it; the hold runs 14 s, a fight folds the hint, and "Got it" at its point folds it.

#include "engine/config_file.h"
#include "journal/onboard_hints.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"

#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;

namespace {

// Builds a ship row for the snapshots. The id is 1 on each call, so a test puts one such ship in a
// snapshot, and safe_down is added only when it has text, so a row without it lacks the key
// altogether.
Dict ship(double hull, bool alive = true, const QString& safe_down = QString())
{
    Dict s{{"id", 1}, {"hull", hull}, {"alive", alive}};
    if (!safe_down.isEmpty()) s.insert("safe_down", safe_down);
    return s;
}

Dict npc(const QString& faction, bool blip = false, bool pilot = false, const Array& cell = {})
{
    // The counter lives across calls, so the first contact gets id 5001 and no two contacts made
    // here share an id, even within one list.
    static int next = 5000;
    Dict d{{"id", ++next}, {"faction", faction}, {"blip", blip}, {"pilot", pilot}};
    if (!cell.isEmpty()) d.insert("cell", cell);
    return d;
}

// No fleet is set here. Without wings the contacts column is not narrowed to one sector, so
// snapshots from this helper offer every contact whatever its cell.
Dict snap(const QString& layer, const Array& ships, const Array& npcs = {}, bool docked = false)
{
    return Dict{{"layer", layer}, {"ships", ships}, {"npcs", npcs}, {"docked", docked}};
}

// In space at [3,3] with a fleet of wings: the contacts column lists that sector only (wing "2"
// stands at [6,6]).
Dict in_sectors(const Array& npcs)
{
    // The ship has hull 1, so the "disabled" hint cannot fit and the result depends on the
    // contacts alone.
    Dict s = snap("surface", Array{Dict{{"id", 1}, {"hull", 1}, {"cell", Array{3, 3}}, {"in_space", true}}}, npcs);
    const Dict wings{{"1", Dict{{"present", 1}, {"cell", Array{3, 3}}}}, {"2", Dict{{"present", 2}, {"cell", Array{6, 6}}}}};
    s.insert("fleet", Dict{{"wings", wings}});
    return s;
}

// The count and the group sit under the same material key in two dictionaries. Only the group
// differs between callers, so it alone decides whether "sell" fits.
Dict docked_with(const QString& group)
{
    Dict s = snap("surface", Array{ship(1)}, {}, true);
    s.insert("materials", Dict{{"ore_a", 3}});
    s.insert("material_info", Dict{{"ore_a", Dict{{"group", group}}}});
    return s;
}

}  // namespace

// Most tests here call the static pick, text_for and clear_place on hand-built snapshots and
// rectangles, so they need no box on screen. Only the last test builds a real OnboardHints in a
// window and drives it through check, tick and show_hint, where the remembered ids feed back into
// the next pick.
class OnboardHintsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty expected id means that no hint fits. Many rows reuse one snapshot and change a
    // single input, so a failure points at that input.
    void pick_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<bool>("fight");
        QTest::addColumn<bool>("tutorial");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("id");
        const Array raiders{npc("raiders")};
        // Both the ship at 0 hull and the raiders qualify here; "disabled" comes first, and the
        // contact gets its turn only when "disabled" is among the seen ids, as in the next row.
        QTest::newRow("tier-1, a ship at 0 hull") << snap("tier-1", Array{ship(0)}, raiders) << false << false
                                                  << QStringList{} << "disabled";
        QTest::newRow("then the contact") << snap("tier-1", Array{ship(0)}, raiders) << false << false
                                          << QStringList{"disabled"} << "contact";
        // The snapshot is the one that gives "disabled" above, so the empty result comes from the
        // fight flag alone.
        QTest::newRow("a fight") << snap("tier-1", Array{ship(0)}, raiders) << true << false << QStringList{} << "";
        QTest::newRow("a tutorial step") << snap("tier-1", Array{ship(0)}, raiders) << false << true << QStringList{}
                                         << "";
        QTest::newRow("the tutorial layer") << snap("tutorial", Array{ship(0)}, raiders) << false << false
                                            << QStringList{} << "";
        QTest::newRow("no layer") << snap("", Array{ship(0)}, raiders) << false << false << QStringList{} << "";
        // On the surface a hull of 0 is not enough; the ship must also carry a safe_down text. The
        // next row is the same ship without it and gets nothing.
        QTest::newRow("a region with safe_down")
            << snap("surface", Array{ship(0, true, "Disabled · safe in the Human core")}) << false << false
            << QStringList{} << "disabled";
        QTest::newRow("a region without it") << snap("surface", Array{ship(0)}) << false << false << QStringList{} << "";
        // A living ship at 0 hull gets "disabled" on tier-1, so here alive being false is what
        // rules the hint out.
        QTest::newRow("a dead ship") << snap("tier-1", Array{ship(0, false)}) << false << false << QStringList{} << "";
        // Both rows are raiders, a faction that otherwise gives "contact"; the first is dropped
        // for its blip flag and the second for its pilot flag.
        QTest::newRow("blips and pilots only")
            << snap("surface", Array{ship(1)}, Array{npc("raiders", true), npc("raiders", false, true)}) << false
            << false << QStringList{} << "";
        QTest::newRow("the police are no contact to attack")
            << snap("surface", Array{ship(1)}, Array{npc("constabulary")}) << false << false << QStringList{} << "";
        // Docking shuts out "contact", and "sell" does not fit either because the snapshot holds
        // no materials.
        QTest::newRow("docked: no contact") << snap("surface", Array{ship(1)}, raiders, true) << false << false
                                            << QStringList{} << "";
        QTest::newRow("refined to sell") << docked_with("Refined") << false << false << QStringList{} << "sell";
        QTest::newRow("rare only") << docked_with("Rare") << false << false << QStringList{} << "";
        QTest::newRow("all seen") << snap("tier-1", Array{ship(0)}, raiders) << false << false
                                  << QStringList{"disabled", "contact", "sell"} << "";
    }
    void pick()
    {
        QFETCH(Dict, snap);
        QFETCH(bool, fight);
        QFETCH(bool, tutorial);
        QFETCH(QStringList, seen);
        QFETCH(QString, id);
        const QSet<QString> set(seen.begin(), seen.end());
        QCOMPARE(OnboardHints::pick(snap, OnboardHints::Context{fight, tutorial}, set), id);
    }

    // "Press Attack on its card": only while such a card shows in the contacts column.
    void the_contact_is_a_card_of_the_column_data()
    {
        // An empty wing means that no wing is being viewed, so the pilot's own sector counts. The
        // word is the noun the text must open with and is compared only when a hint is expected.
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("wing");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("word");
        QTest::newRow("raiders outside the pilot's sector")
            << in_sectors(Array{npc("raiders", false, false, Array{9, 9})}) << "" << "" << "";
        // The sentry comes first in the list but is outside [3,3]. Expecting "Raider" shows that
        // text_for has to apply the same sector filter as pick instead of naming the first
        // contact.
        QTest::newRow("raiders in it, a sentry outside")
            << in_sectors(Array{npc("sentries", false, false, Array{9, 9}), npc("raiders", false, false, Array{3, 3})})
            << "" << "contact" << "Raider";
        // Each of the three contacts drops out for its own reason: the first is a blip, the second
        // is police, and the third is at [4,4] while the sector is [3,3].
        QTest::newRow("only a blip and the police in it")
            << in_sectors(Array{npc("raiders", true, false, Array{3, 3}), npc("constabulary", false, false, Array{3, 3}),
                                npc("breakers", false, false, Array{4, 4})})
            << "" << "" << "";
        // Written out by hand because npc() gives each contact an id.
        QTest::newRow("a row without id shows no card")
            << in_sectors(Array{Dict{{"faction", "raiders"}, {"cell", Array{3, 3}}}}) << "" << "" << "";
        // Viewing wing "2" moves the sector to [6,6], so the breaker counts and the raider in the
        // pilot's own sector does not.
        QTest::newRow("the viewed wing's sector")
            << in_sectors(Array{npc("breakers", false, false, Array{6, 6}), npc("raiders", false, false, Array{3, 3})})
            << "2" << "contact" << "Breaker";
        QTest::newRow("a fleet without wings lists every contact")
            << snap("surface", Array{ship(1)}, Array{npc("sentries", false, false, Array{9, 9})}) << "" << "contact"
            << "Sentry";
    }
    void the_contact_is_a_card_of_the_column()
    {
        QFETCH(Dict, snap);
        QFETCH(QString, wing);
        QFETCH(QString, id);
        QFETCH(QString, word);
        // With "disabled" already seen, only the contact hint is in question. The same wing goes
        // to pick and to text_for, since both must look at the same sector.
        QCOMPARE(OnboardHints::pick(snap, OnboardHints::Context{false, false, wing}, {"disabled"}), id);
        if (!id.isEmpty())
            QCOMPARE(OnboardHints::text_for(id, snap, false, false, wing),
                     word + " ahead. Press Attack on its card at the right.");
    }

    // Placed clear of the HUD parts in the way, nearest to its own place; there when none fits.
    void the_box_keeps_clear_data()
    {
        QTest::addColumn<QRectF>("want");
        QTest::addColumn<QList<QRectF>>("parts");
        QTest::addColumn<QPointF>("at");
        // The wanted box covers x 370 to 670 and y 146 to 240. The expected places keep a gap of 8
        // to the part they avoid.
        const QRectF want(370, 146, 300, 94);
        QTest::newRow("nothing in the way") << want << QList<QRectF>{QRectF(0, 0, 100, 40)} << QPointF(370, 146);
        // The prompt ends at y 132 + 59 = 191, and 8 more gives 199, a move of 53.
        QTest::newRow("below a prompt over its top")
            << want << QList<QRectF>{QRectF(370, 132, 560, 59)} << QPointF(370, 199);
        // At 199 the box would now hit the panel, which covers y 195 to 398. Above the prompt it
        // fits at 132 - 8 - 94 = 30, a move of 116, nearer than 406 below the panel.
        QTest::newRow("above the prompt with a panel under it")
            << want << QList<QRectF>{QRectF(370, 132, 560, 59), QRectF(370, 195, 340, 203)} << QPointF(370, 30);
        // The bar down to y 120 blocks the place at 30, so the box goes under the panel: 195 + 203
        // + 8 = 406.
        QTest::newRow("below both with a bar above")
            << want << QList<QRectF>{QRectF(0, 0, 1600, 120), QRectF(370, 132, 560, 59), QRectF(370, 195, 340, 203)}
            << QPointF(370, 406);
        // The column fills the full height, so only a sideways move helps. Right of it is 300 +
        // 200 + 8 = 508; left of it would be 300 - 8 - 300 = -8, outside the area.
        QTest::newRow("beside a tall column") << want << QList<QRectF>{QRectF(300, 0, 200, 900)} << QPointF(508, 146);
        QTest::newRow("no room at all: its own place")
            << want << QList<QRectF>{QRectF(0, 0, 1600, 900)} << QPointF(370, 146);
    }
    void the_box_keeps_clear()
    {
        QFETCH(QRectF, want);
        QFETCH(QList<QRectF>, parts);
        QFETCH(QPointF, at);
        QCOMPARE(OnboardHints::clear_place(want, parts, QRectF(0, 0, 1600, 900)), at);
    }

    void words_data()
    {
        QTest::addColumn<Array>("npcs");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QString>("words");
        QTest::newRow("desktop") << Array{npc("raiders")} << false << false
                                 << "Raider ahead. Press Attack on its card at the right.";
        QTest::newRow("touch") << Array{npc("sentries")} << false << true
                               << "Sentry ahead. Tap Attack on its card at the right.";
        // The phone has its own sentence, since the contacts must be opened with a tab first; it
        // applies here with touch off.
        QTest::newRow("phone") << Array{npc("breakers")} << true << false
                               << "Breaker ahead. Open Contacts with the tab at the top right, then press Attack on its card.";
        // The blip is first in the list but gives no word, so the text is about the second
        // contact. That faction has no noun of its own and falls back to "Hostile".
        QTest::newRow("another faction, after a blip")
            << Array{npc("raiders", true), npc("voidborn")} << false << false
            << "Hostile ahead. Press Attack on its card at the right.";
    }
    void words()
    {
        QFETCH(Array, npcs);
        QFETCH(bool, phone);
        QFETCH(bool, touch);
        QFETCH(QString, words);
        QCOMPARE(OnboardHints::text_for("contact", snap("surface", Array{ship(1)}, npcs), phone, touch), words);
        // These two texts do not depend on the snapshot, so an empty one will do, and only their
        // opening words are compared.
        QVERIFY(OnboardHints::text_for("disabled", {}, phone, touch).startsWith("Disabled, not lost"));
        QVERIFY(OnboardHints::text_for("sell", {}, phone, touch).startsWith("The Broker buys"));
    }

    void the_box_remembers_and_folds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("corvan_hints.cfg");
        QWidget window;
        window.resize(1280, 720);
        window.show();
        auto* hints = new OnboardHints(&window, path);
        // An age of -1 means that no hint has been shown yet; from the first hint on it is 0 or
        // more.
        QCOMPARE(hints->last_age(), -1);
        const Dict down = snap("tier-1", Array{ship(0)}, Array{npc("raiders")});
        hints->check(down, false, false);
        QCOMPARE(hints->current(), QString("disabled"));
        QVERIFY(hints->isVisible());
        QCOMPARE(hints->last_id(), QString("disabled"));
        QVERIFY(hints->last_age() >= 0);
        // Written at show time, found by a fresh box.
        engine::ConfigFile file(path);
        // Read while the hint is still up, so the id has to be on disk before the box folds; a
        // player who quits at this point will not get the hint again.
        QVERIFY(file.load());
        QVERIFY(file.get("shown", "disabled").to_bool());
        OnboardHints fresh(nullptr, path);
        QVERIFY(fresh.shown_ids().contains("disabled"));
        // One at a time: a hint that is up is never replaced.
        hints->check(down, false, false);
        // "disabled" is already remembered, so pick alone would now answer "contact". The hint
        // that is up has to hold its place against that.
        QCOMPARE(hints->current(), QString("disabled"));
        // The hold: 14 s of frames.
        hints->tick(13.9);
        QVERIFY(hints->isVisible());
        hints->tick(0.2);
        QVERIFY(!hints->isVisible());
        QVERIFY(hints->current().isEmpty());
        // The next check shows the next hint that fits; a fight folds it.
        hints->check(down, false, false);
        QCOMPARE(hints->current(), QString("contact"));
        // The second argument is the fight flag. It folds a hint that is already up, besides
        // keeping new ones from being picked.
        hints->check(down, true, false);
        QVERIFY(!hints->isVisible());
        // Got it at its point.
        hints->show_hint("sell", OnboardHints::text_for("sell", {}, false, false));
        // Pending layout and show events have to run first, or the button might not yet be at the
        // point that the click is aimed at.
        QCoreApplication::processEvents();
        QVERIFY(hints->got_it()->isVisible());
        click_at(&window, centre_in(hints->got_it(), &window));
        QVERIFY(!hints->isVisible());
        QVERIFY(hints->shown_ids().contains("sell"));
    }
};

QTEST_MAIN(OnboardHintsTest)
#include "onboard_hints_test.moc"
