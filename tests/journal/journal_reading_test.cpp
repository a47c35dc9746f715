// The reading tabs' text makers, without widgets: contract counts, front days and the Rift
// grid, charted shares and pay, storm lines, collection chips and rows, hiscores captions and
// the You line, memorial runs, library tips and the ask's lateness.

#include "engine/json.h"
#include "journal/journal_ask.h"
#include "journal/journal_collection_tab.h"
#include "journal/journal_contracts_tab.h"
#include "journal/journal_factions_tab.h"
#include "journal/journal_hiscores_tab.h"
#include "journal/journal_library_tab.h"
#include "journal/journal_mapping_tab.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parse result is dereferenced without a check, so a literal passed here must be valid JSON.
Var jv(const QByteArray& json) { return *engine::json::parse(json); }
// Goes through to_dict(), so this one is for literals whose outermost value is an object; list
// literals go through jv and .array() instead.
Dict jd(const QByteArray& json) { return jv(json).to_dict(); }

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data only fills the table
// for the slot with the same stem, which then runs once per row. The slots share no members, so
// each builds its own fixtures and can be run alone.
class JournalReadingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contracts()
    {
        // Six entries, but the 7 is not an object and is dropped, which leaves 5 rows. Two of
        // those carry done true; a missing done counts the same as false, hence 2/5.
        const Dict snap = jd(R"({"contracts":[{"done":true,"faction":"raiders"},{"done":true},{},{"done":false},{},7]})");
        const Array rows = JournalContractsTab::rows(snap);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(JournalContractsTab::reading(rows), QStringLiteral("2/5"));
        // Only the end of the tip is pinned, so its opening words can change without breaking this
        // test.
        QVERIFY(JournalContractsTab::reading_tip(rows).endsWith(QStringLiteral("2 of today's 5 done.")));
        // An object where the list should be gives no rows rather than one row per key.
        QCOMPARE(JournalContractsTab::rows(jd(R"({"contracts":{"a":1}})")).size(), 0);
    }

    void fronts()
    {
        // Sorted by time, days 13, 14, 1, 2: only the third starts the next cycle.
        const Array sorted = JournalMappingTab::by_time(
            jv(R"([{"front":0,"regions":["a"],"at":300},{"front":12,"regions":["b"],"at":100},"x",{"front":1,"regions":[],"at":400},{"front":13,"regions":["c"],"at":200}])").array());
        // The label is the front number plus one, so front 12 reads Day 13. The mark belongs where
        // the number falls, here from 13 to 0; front 1 follows 0 and gets none. The "x" entry has
        // no label, so five inputs give four.
        QCOMPARE(JournalMappingTab::day_labels(sorted),
                 (QStringList{"Day 13", "Day 14", QStringLiteral("Day 1 · next cycle"), "Day 2"}));
        // A row with empty regions is still enough for fronts() to say yes.
        QVERIFY(JournalMappingTab::fronts(jd(R"({"rift_storms":[{"front":0,"regions":[]}]})")));
        // Storm rows under another key do not count, and neither does a rift_storms that is text
        // instead of a list.
        QVERIFY(!JournalMappingTab::fronts(jd(R"({"storms":[{"layer":"Rift 1","layer_id":"rift-1"}],"rift_storms":"x"})")));
    }

    void rift_grid()
    {
        // Five rows in two columns fill down: 0 1 2 | 3 4, the last cell empty.
        QCOMPARE(JournalMappingTab::grid_order(5, 2), (QList<int>{0, 3, 1, 4, 2, -1}));
        // Three columns of height two hold 0 1, then 2 3, then 4 and a gap. Read across for
        // placing in a grid, that is 0 2 4 and then 1 3 -1, where -1 stands for the empty cell.
        QCOMPARE(JournalMappingTab::grid_order(5, 3), (QList<int>{0, 2, 4, 1, 3, -1}));
        // 620 is the first width with three columns, so both sides of the limit are checked.
        QCOMPARE(JournalMappingTab::rift_columns(620), 3);
        QCOMPARE(JournalMappingTab::rift_columns(619), 2);
    }

    void charted_data()
    {
        // The column types must match the QFETCH types in charted() exactly, which is why the
        // percentages below are wrapped in qint64.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<QString>("pay");
        // Taking a total of 0 as 1 keeps the division defined: 0 of 1 is 0 percent.
        QTest::newRow("total 0 counts as 1") << QByteArray(R"({"seen":0,"total":0,"xp":10,"quanta":2})") << qint64(0)
                                             << QStringLiteral("Pays 10 XP and 2 Quanta when charted");
        // 100 / 3 is shown as the whole number 33, and a single one takes the singular Quantum.
        QTest::newRow("1 of 3") << QByteArray(R"({"seen":1,"total":3,"xp":5,"quanta":1})") << qint64(33)
                                << QStringLiteral("Pays 5 XP and 1 Quantum when charted");
        // The row has both quanta 3 and renown 40, and the line names only the Renown. The done
        // flag switches the wording from what it pays to what was paid.
        QTest::newRow("renown, never Quanta") << QByteArray(R"({"seen":4,"total":4,"done":true,"xp":7,"quanta":3,"renown":40})") << qint64(100)
                                              << QStringLiteral("Charted: 7 XP and 40 Renown paid");
        // A missing total also becomes 1, so 1 of 1 gives 100 percent. The wording still says
        // "when charted" because it follows done, which is absent here, and not the percentage.
        // Missing pay values read as 0.
        QTest::newRow("missing total") << QByteArray(R"({"seen":1})") << qint64(100) << QStringLiteral("Pays 0 XP and 0 Quanta when charted");
    }
    void charted()
    {
        QFETCH(QByteArray, row);
        QFETCH(qint64, percent);
        QFETCH(QString, pay);
        // Both makers read the same row independently, so a row can be full by percentage and
        // still be worded as unpaid.
        QCOMPARE(JournalMappingTab::percent(jd(row)), percent);
        QCOMPARE(JournalMappingTab::pay_line(jd(row)), pay);
    }

    void storm_lines()
    {
        // The region glass is in both rows, at 1000 and at 5000, while rim is only in the first.
        const Array main = jv(R"([{"front":2,"regions":["glass","rim"],"at":1000},{"front":3,"regions":["glass"],"at":5000}])").array();
        // Rift rows have no regions list; their time is filed under layer_id, not under the
        // display name in layer.
        const Array rift = jv(R"([{"layer":"Rift 1","layer_id":"rift-1","at":1600}])").array();
        // Both lists end in one hash from region or layer id to storm time, which storm_line then
        // looks up by the row's layer.
        const QHash<QString, double> next = JournalMappingTab::next_storms(main, rift);
        QCOMPARE(next.value(QStringLiteral("glass")), 5000.0);  // a later row overwrites
        const Dict snap = jd(R"({"tac":{"regions":[{"id":"rim","storm_held":true}]}})");
        // The hash does hold a storm for rim at 1000, but storm_held for that region wins over the
        // countdown.
        QCOMPARE(JournalMappingTab::storm_line(snap, jd(R"({"layer":"rim"})"), next, 0), QStringLiteral("Storm Shield holds"));
        // 1600 - 1000 leaves 600 seconds, so 10 minutes. The space before the unit is U+00A0,
        // which keeps number and unit on one line; an ordinary space here would fail the
        // comparison.
        QCOMPARE(JournalMappingTab::storm_line(snap, jd(R"({"layer":"rift-1"})"), next, 1000),
                 QStringLiteral("Storm in 10") + QChar(0xA0) + QStringLiteral("min"));
        QCOMPARE(JournalMappingTab::storm_line(snap, jd(R"({"layer":"rift-1"})"), next, 9000), QStringLiteral("Storm in now"));
        // A layer without an entry in the hash gives an empty string, not a wait counted from time
        // 0.
        QCOMPARE(JournalMappingTab::storm_line(snap, jd(R"({"layer":"cinder"})"), next, 0), QString());
        // No `tac` at all: no shield.
        QVERIFY(JournalMappingTab::storm_line(Dict(), jd(R"({"layer":"rim"})"), next, 0).startsWith(QStringLiteral("Storm in")));
    }

    void chips_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("text");
        // Three of these five rows count, those with n above 0. The row with n 0 and h 4 is held
        // but not found, so it stays out of the number; the last row has neither.
        const QByteArray rows = R"("rows":[{"n":1},{"n":2},{"n":3,"h":1},{"n":0,"h":4},{"n":0}])";
        QTest::newRow("total") << (R"({"label":"Uniques","total":40,)" + rows + "}") << QStringLiteral("Uniques 3/40");
        // A null total drops the slash part altogether instead of showing 3/0.
        QTest::newRow("no total") << (R"({"label":"Uniques","total":null,)" + rows + "}") << QStringLiteral("Uniques 3");
        QTest::newRow("no label") << (R"({"total":40,)" + rows + "}") << QStringLiteral("Entries 3/40");
        // With rows of the wrong kind the count is 0, and as there is no total either, no slash
        // follows.
        QTest::newRow("rows not a list") << QByteArray(R"({"label":"Kills","rows":{"a":1}})") << QStringLiteral("Kills 0");
    }
    void chips()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, text);
        QCOMPARE(JournalCollectionTab::chip_text(jd(kind)), text);
    }

    void collection_rows()
    {
        // The found count is asked first and the held count only decides when n is 0, so the order
        // of these checks matters for rows that have both.
        QCOMPARE(JournalCollectionTab::word(jd(R"({"n":2,"h":0})")), QStringLiteral("Found"));
        QCOMPARE(JournalCollectionTab::word(jd(R"({"n":0,"h":1})")), QStringLiteral("Held"));
        QCOMPARE(JournalCollectionTab::word(jd(R"({"n":0,"h":0})")), QStringLiteral("Not found"));
        // The stamp is midnight UTC exactly, so a conversion to local time would show the 13th in
        // zones west of Greenwich.
        QCOMPARE(JournalCollectionTab::row_tip(jd(R"({"name":"Ember","n":2,"h":1,"t":1741910400})")),
                 QStringLiteral("Ember: found 2, held 1; first logged 2025-03-14 UTC."));
        // With n 0 the found part is left out, so the held part must follow the name directly.
        QVERIFY(JournalCollectionTab::row_tip(jd(R"({"name":"Ember","n":0,"h":3,"t":1741910400})")).contains(QStringLiteral(": held 3;")));
        QCOMPARE(JournalCollectionTab::row_tip(jd(R"({"name":"Ember"})")), QStringLiteral("Ember: not found yet."));
        // Without h and t both the held part and the date part disappear, and the sentence still
        // ends in a full stop.
        QCOMPARE(JournalCollectionTab::row_tip(jd(R"({"name":"Ember","n":1})")), QStringLiteral("Ember: found 1."));
        QCOMPARE(JournalCollectionTab::earn(QStringLiteral("titan")), QStringLiteral("Nothing is logged here yet."));
    }

    // Each row gives the board's ranked counts, the number of rows on show and the caption
    // expected from the two.
    void captions_data()
    {
        QTest::addColumn<QByteArray>("ranked");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::newRow("230") << QByteArray(R"({"skill":230})") << 25 << QStringLiteral("Top 25 of 230 pilots");
        QTest::newRow("1234 grouped") << QByteArray(R"({"skill":1234})") << 25 << QStringLiteral("Top 25 of 1,234 pilots");
        // When the ranked count is no larger than the 25 rows on show, the "Top 25 of" form gives
        // way to a plain count.
        QTest::newRow("25") << QByteArray(R"({"skill":25})") << 25 << QStringLiteral("25 pilots");
        QTest::newRow("1") << QByteArray(R"({"skill":1})") << 1 << QStringLiteral("1 pilot");
        // Without a count for the board, the number of rows on show stands in for it.
        QTest::newRow("missing") << QByteArray(R"({})") << 7 << QStringLiteral("7 pilots");
        // A count of 3 cannot be right with 5 rows on show, so the larger number is used.
        QTest::newRow("below the rows") << QByteArray(R"({"skill":3})") << 5 << QStringLiteral("5 pilots");
        QTest::newRow("not a number") << QByteArray(R"({"skill":"many"})") << 4 << QStringLiteral("4 pilots");
    }
    void captions()
    {
        QFETCH(QByteArray, ranked);
        QFETCH(int, rows);
        QFETCH(QString, caption);
        // The fallbacks for missing, low or non-numeric counts sit in ranked(); caption() only
        // words the number it is handed.
        QCOMPARE(JournalHiscoresTab::caption(JournalHiscoresTab::ranked(jd(ranked), QStringLiteral("skill"), rows)), caption);
    }

    void memorials()
    {
        // The count is not grouped here, unlike the pilots caption, which writes 1,234.
        QCOMPARE(JournalHiscoresTab::memorial_caption(1234), QStringLiteral("Top 25 of 1234 memorials"));
        QCOMPARE(JournalHiscoresTab::memorial_caption(1), QStringLiteral("1 memorial"));
        // The two stamps are 432000 seconds apart, five days, from 9 to 14 March. Pilot kills and
        // the collection log are left out on purpose, to show up as 0 in the tip.
        const Dict ran = jd(R"({"name":"Iron V","main":"Vessa","since":1741478400,"died":1741910400,"skill":1210,"npc_kills":3400})");
        // The text starts with a comma because memorial_tip sets it straight after the owner's
        // name.
        QCOMPARE(JournalHiscoresTab::memorial_run(ran), QStringLiteral(", ran 2025-03-09 to 2025-03-14 UTC"));
        QCOMPARE(JournalHiscoresTab::memorial_tip(ran),
                 QStringLiteral("Iron V: Ironman of Vessa, ran 2025-03-09 to 2025-03-14 UTC; skill total 1,210, NPC kills 3,400, pilot kills 0, "
                                "collection log 0."));
        // An unreadable start still leaves a usable end date, so only the end is told.
        QCOMPARE(JournalHiscoresTab::memorial_run(jd(R"({"since":"soon","died":1741910400})")), QStringLiteral(", ended 2025-03-14 UTC"));
        // Without a death time there is no run to tell, even though the start is valid.
        QCOMPARE(JournalHiscoresTab::memorial_run(jd(R"({"since":1741478400,"died":0})")), QString());
    }

    void you_line()
    {
        const Array rows = jv(R"([{"rank":1,"name":"Orrin","value":9},{"rank":14,"name":"Vessa","value":1250}])").array();
        // From `mine`, else from the player's own row.
        JournalHiscoresTab::Entry e = JournalHiscoresTab::entry(jd(R"({"npc_kills":{"rank":14,"value":1250}})"), QStringLiteral("npc_kills"), {}, QString());
        QCOMPARE(JournalHiscoresTab::you_text(e, 230, QStringLiteral("NPC kills"), true),
                 QStringLiteral("You: #14 of 230 on NPC kills  ·  1,250"));
        // With an empty first argument the entry comes from the row whose name matches the
        // player's, here the second one, with rank 14 and value 1250.
        e = JournalHiscoresTab::entry(Dict(), QStringLiteral("npc_kills"), rows, QStringLiteral("Vessa"));
        QVERIFY(e.ranked);
        QCOMPARE(e.rank, qint64(14));
        QCOMPARE(e.value, qint64(1250));
        // A name that is in no row gives an unranked entry, and the next checks reuse it.
        e = JournalHiscoresTab::entry(Dict(), QStringLiteral("skill"), rows, QStringLiteral("Nobody"));
        QVERIFY(!e.ranked);
        // The 2 passed as the board's count does not appear, since an unranked line has no place
        // to set against it. The last argument adds the sentence on who is ranked.
        QCOMPARE(JournalHiscoresTab::you_text(e, 2, QStringLiteral("Skill total"), true),
                 QStringLiteral("You: not ranked on Skill total. This board ranks every pilot with at least 1."));
        QCOMPARE(JournalHiscoresTab::you_text(e, 2, QStringLiteral("Skill total"), false), QStringLiteral("You: not ranked on Skill total."));
        // The flag works the other way round from you_text: true adds the sentence to the line but
        // leaves it out of the tip.
        QVERIFY(JournalHiscoresTab::you_tip(e, false).endsWith(QStringLiteral(" This board ranks every pilot with at least 1.")));
        QVERIFY(!JournalHiscoresTab::you_tip(e, true).endsWith(QStringLiteral("at least 1.")));
        QVERIFY(JournalHiscoresTab::notes(QStringLiteral("npc_kills")).endsWith(QStringLiteral(" The same ranking feeds the Leaders boards.")));
        QVERIFY(!JournalHiscoresTab::notes(QStringLiteral("skill")).contains(QStringLiteral("Leaders")));
    }

    void library()
    {
        // A count of 1 takes the singular "time"; the next check covers the plural.
        QCOMPARE(JournalLibraryTab::tip(jd(R"({"title":"Keeper","n":1,"t":1741910400})")), QStringLiteral("Keeper: recovered 1 time; first on 2025-03-14 UTC."));
        QVERIFY(JournalLibraryTab::tip(jd(R"({"title":"Keeper","n":3,"t":1741910400})")).contains(QStringLiteral("recovered 3 times; ")));
        QCOMPARE(JournalLibraryTab::rows(jd(R"({"library":"none"})")).size(), 0);
        // Entries that are not objects are skipped, so only the one with an id is left of three.
        QCOMPARE(JournalLibraryTab::rows(jd(R"({"library":[{"id":"a"},4,"b"]})")).size(), 1);
    }

    // Restitution only at Hostile or KOS with a restitution offer; the quest line and summary.
    void factions()
    {
        // One offer with restitution true is enough, wherever it stands in the list; the text
        // entry between must be passed over without ending the search.
        const QByteArray offers = R"("offers":[{"restitution":false},"x",{"restitution":true}])";
        QVERIFY(JournalFactionsTab::_faction_restitution(jd("{\"level\":\"Hostile\"," + offers + "}")));
        QVERIFY(JournalFactionsTab::_faction_restitution(jd("{\"level\":\"KOS\"," + offers + "}")));
        QVERIFY(!JournalFactionsTab::_faction_restitution(jd("{\"level\":\"Neutral\"," + offers + "}")));
        // The decision rests on level alone, so a label that says Hostile does not open
        // restitution.
        QVERIFY(!JournalFactionsTab::_faction_restitution(jd("{\"level\":\"Neutral\",\"label\":\"Hostile\"," + offers + "}")));
        QVERIFY(!JournalFactionsTab::_faction_restitution(jd(R"({"level":"KOS","offers":{"restitution":true}})")));

        // Once done is true, the counts 3 and 3 no longer appear in the line. A restitution quest
        // can be handed in from anywhere, while the ordinary one below names the station.
        const Dict done = jd(R"({"text":"Hunt 3 Wardens","done":true,"restitution":true,"progress":3,"need":3})");
        QCOMPARE(JournalFactionsTab::_faction_quest_line(done), QStringLiteral("Restitution: Hunt 3 Wardens (done, hand it in from anywhere)"));
        QCOMPARE(JournalFactionsTab::_faction_quest_summary(done, false), QStringLiteral("Ready to hand in"));
        // A missing need reads as 1, giving 1 of 1, yet the quest stays open: done decides that,
        // not the counts.
        const Dict open = jd(R"({"text":"Haul cores","progress":1})");
        QCOMPARE(JournalFactionsTab::_faction_quest_line(open), QStringLiteral("Quest: Haul cores (1 of 1)"));
        QCOMPARE(JournalFactionsTab::_faction_quest_line(jd(R"({"text":"Haul","done":true})")), QStringLiteral("Quest: Haul (done, hand it in at the station)"));
        QCOMPARE(JournalFactionsTab::_faction_quest_summary(jd(R"({"text":"x","restitution":true,"progress":2,"need":5})"), false),
                 QStringLiteral("Restitution 2 of 5"));
        // The flag matters when there is no quest: it chooses between an offer of restitution and
        // the plain empty text.
        QCOMPARE(JournalFactionsTab::_faction_quest_summary(Dict(), true), QStringLiteral("Restitution available"));
        QCOMPARE(JournalFactionsTab::_faction_quest_summary(Dict(), false), QStringLiteral("No active quest."));
        // " copy" is trimmed from the goal's label.
        QCOMPARE(JournalFactionsTab::_faction_goal_line(jd(R"({"faction":"sentries","standing":7.5,"label":"Warden hull copy"})"), 5.64),
                 QStringLiteral("Goal: Warden hull: 5.6 of 7.5"));
        QCOMPARE(JournalFactionsTab::door_line(jd(R"({"found":true,"cell":[9,7],"layer_name":"Ashfall","code":"RD-41"})")),
                 QStringLiteral("Door: found, Ashfall, sector 9, 7 (RD-41)"));
        // The cell is known here but the door is not found, so nothing of its position is shown.
        QCOMPARE(JournalFactionsTab::door_line(jd(R"({"found":false,"cell":[9,7]})")), QString());
        // One pixel less than 750 drops the layout from three columns straight to one.
        QCOMPARE(JournalFactionsTab::columns(750), 3);
        QCOMPARE(JournalFactionsTab::columns(749), 1);
        // Values of the wrong kind read as empty.
        const Dict odd = jd(R"({"factions":{"factions":{"raiders":"x","sentries":{"standing":"high","label":""}},"goal":[1]}})");
        QCOMPARE(JournalFactionsTab::standing(JournalFactionsTab::row(odd, QStringLiteral("sentries"))), 0.0);
        // The raiders row is text, not an object, so the word passed as fallback comes back.
        QCOMPARE(JournalFactionsTab::level_word(JournalFactionsTab::row(odd, QStringLiteral("raiders")), QStringLiteral("Accepted")), QStringLiteral("Accepted"));
        QVERIFY(JournalFactionsTab::goal(odd).empty());
    }

    // An ask sent at clock 0 is late like any other: not at 6000 ms, at 6001 ms.
    void lateness()
    {
        JournalAsk ask(JournalCollectionTab::PICK);
        // Nothing has been asked yet, so no clock value, however large, counts as late.
        QVERIFY(!ask.overdue(100000));
        ask.ask(0);
        QVERIFY(!ask.overdue(6000));
        QVERIFY(ask.overdue(6001));
        // An answer ends the wait, so the time since the ask stops mattering.
        ask.answer(true);
        QVERIFY(!ask.overdue(60000));
        // By 60000 this second ask would be 59000 ms old and well past the limit, so only clear()
        // can make it not late. It also leaves received() false, although an answer came in
        // before.
        ask.ask(1000);
        ask.clear();
        QVERIFY(!ask.overdue(60000));
        QVERIFY(!ask.received());
    }
};

// This main sets up a core application without a GUI, which is enough because only static text
// makers and the ask's clock logic run. The .moc include has to follow, since the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(JournalReadingTest)
#include "journal_reading_test.moc"
