// The item card's rules: the description without repeated stats, the Quanta raise and its buy
// offers, the priced grade step, the berths of fitted and stash modules (and the stamp that
// follows them), rank, repair, research and the faction modules, the ship word, and the
// card's width.

#include "art/balance_values.h"
#include "hangar/item_card_rules.h"
#include "hangar/item_inspector.h"
#include "kit/kit.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = ItemCardRules;

namespace {

// The snapshot stores the opposite of berthed, as in_space, so the flag is inverted here.
Dict ship(int id, bool berthed, const Array& fitted = {})
{
    return Dict{{"id", id}, {"name", QStringLiteral("Ship %1").arg(id)}, {"in_space", !berthed}, {"fitted", fitted}};
}

// A plain weapon with no durability, rank, quality or grade step. Each test inserts the fields it
// needs, and the card's matching part depends on them.
Dict module(const QString& id, const QString& grade = QStringLiteral("Common"))
{
    return Dict{{"id", id}, {"name", "Pulse Laser"}, {"grade", grade}, {"slot", "weapon"}, {"faction", "humans"}};
}

// A snapshot with the module fitted on ship 1 (berthed or not), or in the stash.
Dict snap_with(const Dict& item, bool fitted, bool berthed, qint64 quanta = 0, qint64 scrip = 0)
{
    // docked stays true even when the ship is in space: the berth is read from each ship and not
    // from this flag.
    Dict s{{"quanta", quanta}, {"scrip", scrip}, {"docked", true}};
    if (fitted) s.insert("ships", Array{ship(1, berthed, Array{item})});
    else {
        // Ship 1 is still there with nothing fitted, so a stash module has a selected ship to be
        // fitted to.
        s.insert("ships", Array{ship(1, berthed)});
        s.insert("stash", Array{item});
    }
    return s;
}

// Looks the module up and builds its card in one step. The defaults, m1 and ship 1, match what
// module and snap_with are given in most tests; a module that isn't in the snapshot reaches card
// as not found.
R::Card card_of(const Dict& snap, const QString& id = QStringLiteral("m1"), const Var& selected = Var(1))
{
    return R::card(R::find(snap, Var(id)), selected, snap);
}

// Keeps the card's order, so comparing the list also checks which offer comes first.
QStringList offer_texts(const R::Card& c)
{
    QStringList out;
    for (const R::Offer& o : c.offers) out << o.button.text;
    return out;
}

}  // namespace

// Most tests build a small snapshot, take the card from it and compare button states and tooltips.
// Where several reasons shut a button, the tooltip shows which one is reported first.
class ItemCardRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Balance values are shared by the whole process. Without this, the price of 1,000 set in the
    // buy offer test would reach later tests, which count on the card's own 10,000.
    void cleanup() { BalanceValues::clear(); }

    void card_words_data()
    {
        QTest::addColumn<Dict>("item");
        QTest::addColumn<QString>("words");
        // The first two sentences repeat the stats' texts 4.06 and 11.85 and must go. The 8 in the
        // last one belongs to no stat, so it stays. The points inside the numbers must not end a
        // sentence.
        const Dict stats{{"stats", Array{Dict{{"key", "weapon_damage"}, {"value", 4.06}, {"text", "4.06"}},
                                         Dict{{"key", "fire_rate"}, {"value", 11.85}, {"text", "11.85"}}}},
                         {"lines", Array{"Weapon damage 4.06 points per shot. Weapon cycle 11.85 points. Fires at the "
                                         "locked target. Lasts 8 s after a hit."}}};
        QTest::newRow("the four sentences") << stats << "Fires at the locked target. Lasts 8 s after a hit.";
        Dict plain = stats;
        // With no stats to show the numbers elsewhere, the description must keep all four
        // sentences.
        plain.erase("stats");
        QTest::newRow("without structured stats")
            << plain << "Weapon damage 4.06 points per shot. Weapon cycle 11.85 points. Fires at the locked target. Lasts 8 s after a hit.";
        // "DPS 4" goes too, although 4 is the text of neither stat, and nothing is left to show.
        QTest::newRow("no words") << Dict{{"stats", stats.value("stats")}, {"lines", Array{"DPS 4"}}} << "";
    }
    void card_words()
    {
        QFETCH(Dict, item);
        QFETCH(QString, words);
        QCOMPARE(ItemInspector::card_words(Var(item)), words);
    }

    void quanta_offers_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<qint64>("quanta");
        QTest::addColumn<QString>("raise");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("offers");
        // 5 - 3 = 2 are missing, so the exact shortfall is offered first and the packs of 5 and 25
        // follow.
        QTest::newRow("Common, 3 held") << "Common" << qint64(3) << "Raise to Uncommon · 5 Quanta" << false
                                        << Kit::tip("Raise to Uncommon", "needs 5 Quanta, you have 3")
                                        << QStringList{"Buy 2", "Buy 5", "Buy 25"};
        // The shortfall of 5 equals a pack, which must be listed once and not twice.
        QTest::newRow("Common, none held") << "Common" << qint64(0) << "Raise to Uncommon · 5 Quanta" << false
                                           << Kit::tip("Raise to Uncommon", "needs 5 Quanta, you have 0")
                                           << QStringList{"Buy 5", "Buy 25"};
        // 625 - 600 = 25, so the shortfall takes first place and the remaining pack of 5 comes
        // after it, although it is smaller.
        QTest::newRow("Legendary at 600") << "Legendary" << qint64(600) << "Raise to Ultimate · 625 Quanta" << false
                                          << Kit::tip("Raise to Ultimate", "needs 625 Quanta, you have 600")
                                          << QStringList{"Buy 25", "Buy 5"};
        // 200 covers the 125, so there is nothing to buy and the tooltip explains the raise
        // instead of a lack.
        QTest::newRow("enough") << "Rare" << qint64(200) << "Raise to Legendary · 125 Quanta" << true
                                << Kit::tip("Raise to Legendary", "spends 125 Quanta to raise a fitted module one grade; it "
                                                                  "never skips a grade; you have 200")
                                << QStringList();
    }
    void quanta_offers()
    {
        QFETCH(QString, grade);
        QFETCH(qint64, quanta);
        QFETCH(QString, raise);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        QFETCH(QStringList, offers);
        // The module is fitted and has no grade step, which leads to the Quanta raise. A million
        // Scrip pays for the largest pack, 25 × 10,000 = 250,000, so money shuts no offer here.
        const R::Card c = card_of(snap_with(module("m1", grade), true, true, quanta, 1000000));
        QCOMPARE(c.upgrade, R::Upgrade::Quanta);
        QCOMPARE(c.raise.text, raise);
        QCOMPARE(c.raise.enabled, enabled);
        QCOMPARE(c.raise.tip, tip);
        // The raise stays the primary button even in the rows where it is shut.
        QVERIFY(c.raise.primary);
        QCOMPARE(offer_texts(c), offers);
    }

    // With 240,000 Scrip at 10,000 a Quantum, 25 are too dear and 5 are not.
    void buy_offers_ask_their_scrip()
    {
        // None are held, so the shortfall is 5 and merges with that pack. It costs 50,000, which
        // 240,000 covers.
        const R::Card c = card_of(snap_with(module("m1"), true, true, 0, 240000));
        QCOMPARE(c.offers.size(), 2);
        QCOMPARE(c.offers[0].qty, 5);
        QVERIFY(c.offers[0].button.enabled);
        QCOMPARE(c.offers[1].qty, 25);
        QVERIFY(!c.offers[1].button.enabled);
        // The tooltip writes its amounts without thousands separators.
        QCOMPARE(c.offers[1].button.tip,
                 Kit::tip("Buy 25 Quanta", "10000 Scrip each: costs 250000 Scrip, you have 240000"));
        // The balance block's price wins over the card's own.
        BalanceValues::update(Var(Dict{{"gen", 2}, {"values", Dict{{"rules.QUANTUM_SCRIP", 1000}}}}));
        // One key in the block is enough to replace the default price; cleanup takes it away
        // again.
        QCOMPARE(R::quantum_scrip(), 1000);
    }

    // A fitted module whose ship is in space: the Quanta raise asks no berth; the priced step,
    // rank, repair and remove do.
    void a_ship_in_space()
    {
        // Rank 3 is at neither end and durability 60 leaves something to repair, so these limits
        // don't shut the buttons.
        Dict item = module("m1");
        item.insert("durability", 60);
        item.insert("rank_step", Dict{{"iron", 2}});
        item.insert("rank", 3);
        const R::Card c = card_of(snap_with(item, true, false, 10));
        // Ten Quanta cover the five a Common module needs, and the ship being in space doesn't
        // matter.
        QVERIFY(c.raise.enabled);
        QVERIFY(!c.rank_down.enabled && !c.rank_up.enabled);
        // The snapshot holds no iron either, yet the berth is the reason given: it is checked
        // before the materials.
        QCOMPARE(c.rank_up.tip, Kit::tip("Rank up", "needs the ship berthed at Haven"));
        QVERIFY(!c.repair.enabled);
        QCOMPARE(c.repair.tip,
                 Kit::tip("Repair", "needs the ship berthed at Haven; restores durability to 100 for 10 quality"));
        QVERIFY(!c.remove.enabled);
        QCOMPARE(c.remove.tip, Kit::tip("Remove", "needs the ship berthed at Haven"));
        // A grade step moves the same module from the Quanta raise to the priced one, which does
        // need a berth. The berth is again named before the unpaid bill.
        item.insert("grade_step", Dict{{"to", "Uncommon"}, {"bill", Dict{{"iron", 4}}}});
        const R::Card priced = card_of(snap_with(item, true, false));
        QCOMPARE(priced.upgrade, R::Upgrade::Priced);
        QVERIFY(!priced.raise.enabled);
        QCOMPARE(priced.raise.tip, Kit::tip("Raise to Uncommon", "dock its ship at Haven first: the bill comes from your stash"));
    }

    void the_priced_grade_step()
    {
        Dict item = module("m1", "Rare");
        // Only rare_earths has a label; iron has none and still appears as "Iron" in the tooltip.
        // The step's own Quanta are part of the bill.
        item.insert("grade_step", Dict{{"to", "Legendary"},
                                       {"bill", Dict{{"iron", 40}, {"rare_earths", 6}}},
                                       {"labels", Dict{{"rare_earths", "Rare earths"}}},
                                       {"quanta", 50}});
        // 60 Quanta cover the step's 50, so only the materials can hold the raise back.
        Dict s = snap_with(item, true, true, 60);
        // Rare earths are 4 short. The tooltip still lists the whole bill with what is held,
        // including the parts already covered.
        s.insert("materials", Dict{{"iron", 40}, {"rare_earths", 2}});
        R::Card c = card_of(s);
        QVERIFY(!c.raise.enabled);
        QCOMPARE(c.raise.tip, Kit::tip("Raise to Legendary", "needs 40 Iron (have 40), 6 Rare earths (have 2), 50 Quanta (have 60)"));
        // Holding exactly the amounts asked, 40 and 6, is enough.
        s.insert("materials", Dict{{"iron", 40}, {"rare_earths", 6}});
        c = card_of(s);
        QVERIFY(c.raise.enabled);
        QCOMPARE(c.raise.tip, Kit::tip("Raise to Legendary", "raises a fitted module to Legendary for 40 Iron (have 40), 6 Rare "
                                                              "earths (have 6), 50 Quanta (have 60); it never skips a grade"));
        // In the stash it is never raised.
        c = card_of(snap_with(item, false, true, 60));
        // In the stash the raise also loses its primary look, which goes to fitting the module
        // first.
        QVERIFY(!c.raise.enabled && !c.raise.primary);
        QCOMPARE(c.raise.tip, Kit::tip("Raise to Legendary", "needs the item fitted first; only equipped items can be raised"));
        // An empty grade step gives no upgrade section at all.
        item.insert("grade_step", Dict());
        // An empty grade step is not the same as a missing one: without the field the module would
        // get the Quanta raise. The 999 Quanta rule out a shortage as the cause.
        QCOMPARE(card_of(snap_with(item, true, true, 999)).upgrade, R::Upgrade::None);
        // The top grade, and a grade the card does not know, have none either.
        QCOMPARE(card_of(snap_with(module("m1", "Ultimate"), true, true, 999)).upgrade, R::Upgrade::None);
        // An unknown grade has no next grade to name, so no raise is offered.
        QCOMPARE(card_of(snap_with(module("m1", "Mythic"), true, true, 999)).upgrade, R::Upgrade::None);
    }

    // A stash module counts as berthed when the selected ship is, or any ship is.
    void the_stash_berth_rule()
    {
        // Worn to 50 so that the card has a repair to judge.
        Dict item = module("m1");
        item.insert("durability", 50);
        // The selected ship 1 is in space, but ship 2 is berthed and that is enough for a stash
        // module.
        Dict s{{"docked", true}, {"stash", Array{item}}, {"ships", Array{ship(1, false), ship(2, true)}}};
        R::Card c = card_of(s);
        QVERIFY(c.fit.enabled && c.repair.enabled);
        // Now no ship is berthed while docked is still true, which shows that docked alone doesn't
        // open Fit.
        s.insert("ships", Array{ship(1, false), ship(2, false)});
        c = card_of(s);
        QVERIFY(!c.fit.enabled);
        QCOMPARE(c.fit.tip, Kit::tip("Fit", "needs a ship berthed at Haven"));
        QCOMPARE(c.fit.text, QStringLiteral("Fit to the selected ship"));
        // Fit stays the primary button while it is shut.
        QVERIFY(c.fit.primary);
        // An unknown selected ship is not berthed.
        QVERIFY(!R::berthed(s, Var(9)));
    }

    // A ship docking changes the berths without touching `docked`: the stamp changes, so the
    // card's Rank, Repair, Remove and Fit follow.
    void the_stamp_follows_the_berths()
    {
        Dict item = module("m1");
        item.insert("durability", 50);
        Dict fitted = snap_with(item, true, false);
        // The last argument is 0 in every call here, so a changed stamp can only come from the
        // snapshot.
        const QString before = R::stamp(R::find(fitted, Var("m1")), Var(1), fitted, 0);
        fitted.insert("ships", Array{ship(1, true, Array{item})});
        QVERIFY(R::stamp(R::find(fitted, Var("m1")), Var(1), fitted, 0) != before);
        // A stash module: another ship docking.
        Dict stash{{"docked", true}, {"stash", Array{item}}, {"ships", Array{ship(1, false), ship(2, false)}}};
        // The selected ship stays in space throughout. Only ship 2 docks, so the stamp has to
        // cover the rule that any berthed ship will do.
        const QString s1 = R::stamp(R::find(stash, Var("m1")), Var(1), stash, 0);
        stash.insert("ships", Array{ship(1, false), ship(2, true)});
        QVERIFY(R::stamp(R::find(stash, Var("m1")), Var(1), stash, 0) != s1);
        // Another ship's name changes nothing.
        Dict renamed = stash;
        // Ship 2 is neither selected nor the module's holder, and it stays berthed. Its name
        // doesn't appear on this card, so the stamp must stay equal.
        Dict two = ship(2, true);
        two.insert("name", "Renamed");
        renamed.insert("ships", Array{ship(1, false), two});
        QCOMPARE(R::stamp(R::find(renamed, Var("m1")), Var(1), renamed, 0), R::stamp(R::find(stash, Var("m1")), Var(1), stash, 0));
    }

    void rank_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("afforded");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("up");
        // Rank 1 is the lowest, so stepping down is shut and says why, while the step up names its
        // cost.
        QTest::newRow("rank 1") << 1 << true << Kit::tip("Rank down", "already at rank 1") << Kit::tip("Rank up", "spends 2 Iron");
        QTest::newRow("rank 10") << 10 << true << Kit::tip("Rank down", "refunds 2 Iron")
                                 << Kit::tip("Rank up", "already at rank 10");
        // One iron doesn't pay for a step of two. Rank down stays open because it gives iron back.
        QTest::newRow("short") << 4 << false << Kit::tip("Rank down", "refunds 2 Iron")
                               << Kit::tip("Rank up", "needs 2 Iron in the stash");
    }
    void rank()
    {
        QFETCH(int, rank);
        QFETCH(bool, afforded);
        QFETCH(QString, down);
        QFETCH(QString, up);
        Dict item = module("m1");
        item.insert("rank", rank);
        item.insert("rank_step", Dict{{"iron", 2}});
        Dict s = snap_with(item, true, true);
        // 5 and 1 lie on either side of the step's cost of 2.
        s.insert("materials", Dict{{"iron", afforded ? 5 : 1}});
        // The rank texts take the material's label from the snapshot here; a priced grade step can
        // bring its own labels.
        s.insert("material_info", Dict{{"iron", Dict{{"label", "Iron"}}}});
        const R::Card c = card_of(s);
        QVERIFY(c.rank_shown);
        QCOMPARE(c.rank_line, QStringLiteral("Rank step: 2 Iron."));
        QCOMPARE(c.rank_down.tip, down);
        QCOMPARE(c.rank_up.tip, up);
        QCOMPARE(c.rank_down.enabled, rank > 1);
        // Both conditions are needed: at rank 10 the iron is there and the button is still shut.
        QCOMPARE(c.rank_up.enabled, rank < 10 && afforded);
    }

    void repair_needs_quality()
    {
        Dict item = module("m1");
        // A module without a durability value shows no repair at all, not even a shut button.
        QVERIFY(!card_of(snap_with(item, true, true)).repair.shown);
        item.insert("durability", 60);
        // One below the 10 quality that a repair costs.
        item.insert("quality", 9);
        // The tooltip is the same berthed or not, so too little quality is reported before a
        // missing berth.
        for (bool berthed : {true, false}) {
            const R::Card c = card_of(snap_with(item, true, berthed));
            QVERIFY(c.repair.shown && !c.repair.enabled);
            QCOMPARE(c.repair.tip, Kit::tip("Repair", "quality under 10 cannot be repaired"));
        }
        // Exactly 10 is enough, although the repair uses all of it.
        item.insert("quality", 10);
        QVERIFY(card_of(snap_with(item, true, true)).repair.enabled);
    }

    void research_texts_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<QString>("text");
        // 80 + 30 = 110 reaches the 100 a copy needs, so the text promises it now. In the next row
        // 50 + 30 = 80 falls short, and the text only speaks of progress.
        QTest::newRow("80 held") << qint64(80) << "+30: that makes a 1-run copy of its blueprint now (80 of 100).";
        QTest::newRow("50 held") << qint64(50) << "+30 toward a 1-run copy of its blueprint: 50 of 100 now.";
    }
    void research_texts()
    {
        QFETCH(qint64, held);
        QFETCH(QString, text);
        Dict item = module("m1");
        item.insert("research", 30);
        // Names the entry in the snapshot's research table that holds the points so far; here both
        // use "weapon".
        item.insert("research_key", "weapon");
        Dict s = snap_with(item, false, true);
        s.insert("research", Dict{{"weapon", held}});
        const R::Card c = card_of(s);
        QCOMPARE(c.research_text, text);
        QVERIFY(c.research.enabled);
        // The tooltip is the card's research text with a fixed ending, so the two can't show
        // different numbers.
        QCOMPARE(c.research.tip, Kit::tip("Research", text + " Quality, durability, and grade raise the points. Uses the module "
                                                             "up; press twice to confirm."));
        // The module has no bill, so there is nothing to take 80 percent of, and the note says so.
        QCOMPARE(c.break_note, QStringLiteral("Returns nothing (80 percent of its bill)."));
    }

    // A Sentry module is researched at its merchant; undocked, both buttons shut and Break
    // down says why.
    void a_sentry_module()
    {
        Dict item = module("m1");
        // Replaces the faction that module() sets, which is all it takes to shut Research.
        item.insert("faction", "sentries");
        Dict s = snap_with(item, false, true);
        R::Card c = card_of(s);
        const QString sentry = Kit::tip("Research", "Sentry blueprints: Sentry merchant. Break it down instead.");
        QVERIFY(!c.research.enabled);
        QCOMPARE(c.research.tip, sentry);
        QVERIFY(c.break_down.enabled);
        // Now the dock shuts both buttons, but Research keeps its Sentry reason, since docking
        // wouldn't open it.
        s.insert("docked", false);
        c = card_of(s);
        QVERIFY(c.dock_note);
        QCOMPARE(c.research.tip, sentry);
        QVERIFY(!c.break_down.enabled);
        QCOMPARE(c.break_down.tip, Kit::tip("Break down", "needs the ship docked at Haven"));
    }

    void the_ship_word()
    {
        Array ships;
        for (int i = 1; i <= 10; ++i) ships << Var(Dict{{"id", i}, {"name", QStringLiteral("S%1").arg(i)}});
        // The row is taken out as a copy, changed and put back, because the array holds its rows
        // wrapped as Var.
        Dict custom = ships[1].dict();
        custom.insert("custom_name", "Lucky");
        ships[1] = Var(custom);
        const Dict s{{"ships", ships}};
        // The tenth ship shows 0 in the brackets and not 10, so the number stays a single digit
        // for all ten.
        QCOMPARE(R::ship_word(s, Var(10)), QStringLiteral("S10 (0)"));
        // A custom name wins over the plain one.
        QCOMPARE(R::ship_word(s, Var(2)), QStringLiteral("Lucky (2)"));
        // An id given as text still finds the row whose id is a number.
        QCOMPARE(R::ship_word(s, Var("1")), QStringLiteral("S1 (1)"));
        // An id that no ship has gives a general word instead of an empty one.
        QCOMPARE(R::ship_word(s, Var(11)), QStringLiteral("a ship"));
    }

    void card_w_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("frame_w");
        QTest::addColumn<double>("width");
        // On the desktop the card is 340 wide and not stretched to the 900 of the frame.
        QTest::newRow("desktop") << false << 900.0 << 340.0;
        // On a phone the width follows the frame, here 16 less than 400. The next row shows the
        // upper limit: a 500 frame gives 420 and no more.
        QTest::newRow("phone, 400 wide") << true << 400.0 << 384.0;
        QTest::newRow("phone, 500 wide") << true << 500.0 << 420.0;
    }
    void card_w()
    {
        QFETCH(bool, phone);
        QFETCH(double, frame_w);
        QFETCH(double, width);
        Kit::Rects r;
        r.phone = phone;
        // The card's width is worked out from the rectangle named "frame", so it is the only one
        // the test has to supply.
        r.rects.insert("frame", QRectF(0, 0, frame_w, 300));
        QCOMPARE(ItemInspector::card_w(r), width);
    }

    void finding_the_module()
    {
        const Dict item = module("m7");
        // m7 lies both on ship 2 and in the stash, to show which place is preferred.
        const Dict s{{"ships", Array{ship(1, true, Array{module("m1")}), ship(2, true, Array{item})}},
                     {"stash", Array{module("m7"), module("m9")}}};
        R::Found f = R::find(s, Var("m7"));
        // The fitted copy is found ahead of the one in the stash, and the result also names the
        // ship that carries it.
        QVERIFY(f.found && f.fitted());
        QCOMPARE(f.ship.to_int(), 2);
        f = R::find(s, Var("m9"));
        QVERIFY(f.found && !f.fitted());
        QVERIFY(!R::find(s, Var("m0")).found);
        // An empty id must match nothing, like an id that doesn't exist, so callers can test found
        // in both cases.
        QVERIFY(!R::find(s, Var()).found);
    }
};

QTEST_MAIN(ItemCardRulesTest)
#include "item_card_rules_test.moc"
