// The hangar's service cards: each card's status line, tone and short form from the snapshot
// and the flown ship, its tooltip, the cards at an Enclave, and the grouping of amounts.

#include "hangar/hangar_status.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Makes n rows with the ids m0 to m(n-1), and an empty array for zero. The rows name no slot, so
// the fitting cases rest on the count alone.
Array modules(int n)
{
    Array out;
    for (int i = 0; i < n; ++i) out << Var(Dict{{"id", QStringLiteral("m%1").arg(i)}});
    return out;
}

// Slots per type. The fitting rows count against their sum, 4 + 2 = 6.
const Dict SIX_SLOTS{{"weapon", 4}, {"shield", 2}};

}  // namespace

// Qt Test runs each slot once, or once per row where a slot of the same name ending in _data
// exists. The tests call HangarStatus directly with literal rows, so no window is needed.
class HangarStatusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row streams its seven values in the order the columns are added. Inputs a card doesn't
    // need stay empty, which shows whether its key reads the snapshot, the ship or the board
    // strings.
    void status_table_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<Dict>("ship");
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QString>("shown");
        // Held as a QColor because a streamed value must have its column's type; the other tones
        // are wrapped for the same reason.
        const QColor dim = Pal::INK_300;
        QTest::newRow("6 of 6 slots") << "fitting" << Dict() << Dict{{"slots", SIX_SLOTS}, {"fitted", modules(6)}}
                                      << QStringList() << "Every slot fitted" << dim << "Full";
        QTest::newRow("5 of 6 slots") << "fitting" << Dict() << Dict{{"slots", SIX_SLOTS}, {"fitted", modules(5)}}
                                      << QStringList() << "1 slot free" << dim << "1 free";
        // Eight modules on six slots would leave -2 free; the card must say full and not print a
        // negative count.
        QTest::newRow("more fitted than slots") << "fitting" << Dict() << Dict{{"slots", SIX_SLOTS}, {"fitted", modules(8)}}
                                                << QStringList() << "Every slot fitted" << dim << "Full";
        // With no slot table there is no total to subtract from, so the card counts the modules
        // instead.
        QTest::newRow("no slot table") << "fitting" << Dict() << Dict{{"fitted", modules(1)}} << QStringList()
                                       << "1 module fitted" << dim << "1 fitted";
        // 29 and 30 sit on either side of the alarm limit. At 29 the tone changes and the short
        // form gains a "! ", while the line itself stays unmarked.
        QTest::newRow("hull 29 of 100") << "repair" << Dict() << Dict{{"hull", 29}, {"hull_max", 100}} << QStringList()
                                        << "Hull 29%" << QColor(Pal::FLARE) << "! 29%";
        QTest::newRow("hull 30 of 100") << "repair" << Dict() << Dict{{"hull", 30}, {"hull_max", 100}} << QStringList()
                                        << "Hull 30%" << dim << "30%";
        // A maximum of 0 allows no percentage, so the card stays blank.
        QTest::newRow("hull without a maximum") << "repair" << Dict() << Dict{{"hull", 30}, {"hull_max", 0}} << QStringList()
                                                << "" << dim << "";
        // 125 minutes is 2 × 60 + 5, and the minutes are padded to two digits.
        QTest::newRow("insured 125 min") << "insurance" << Dict()
                                         << Dict{{"insured", true}, {"insure_minutes", 125}} << QStringList()
                                         << "Insured · 2h 05m" << QColor(Pal::MOSS) << "2h 05m";
        QTest::newRow("insured, no term") << "insurance" << Dict() << Dict{{"insured", true}} << QStringList()
                                          << "Insured" << QColor(Pal::MOSS) << "Insured";
        // Unlike the low hull, the missing insurance carries its mark in the line as well as in
        // the short form.
        QTest::newRow("uninsured at 1500") << "insurance" << Dict()
                                           << Dict{{"insured", false}, {"insure_cost", 1500}} << QStringList()
                                           << "! Uninsured · 1,500" << QColor(Pal::WARN) << "! 1,500";
        // Only a real boolean counts: text must read neither as insured nor as uninsured.
        QTest::newRow("insured as text counts as absent") << "insurance" << Dict() << Dict{{"insured", "yes"}}
                                                          << QStringList() << "" << dim << "";
        QTest::newRow("scrip") << "market" << Dict{{"scrip", 1234567}} << Dict() << QStringList() << "1,234,567 Scrip"
                               << dim << "1,234,567";
        // Of the five entries, the one with an empty slot, the empty row and the bare number are
        // skipped, which leaves weapon and shield.
        QTest::newRow("stash modules") << "stash"
                                       << Dict{{"stash", Array{Dict{{"slot", "weapon"}}, Dict{{"slot", ""}}, Dict(), Var(5),
                                                               Dict{{"slot", "shield"}}}}}
                                       << Dict() << QStringList() << "2 spare modules" << dim << "2 spare";
        QTest::newRow("stash of the wrong type") << "stash" << Dict{{"stash", Dict{{"a", 1}}}} << Dict() << QStringList()
                                                 << "" << dim << "";
        // The first board string is the line and the second the short form; both pass through
        // unchanged.
        QTest::newRow("board with news") << "board" << Dict() << Dict()
                                         << QStringList{"3 new on the Haven board, 5 open in all.", "3 new"}
                                         << "3 new on the Haven board, 5 open in all." << dim << "3 new";
        // An empty second string silences the card even though the first still has words.
        QTest::newRow("empty board") << "board" << Dict() << Dict() << QStringList{"No contracts open.", ""} << "" << dim
                                     << "";
        QTest::newRow("industry never") << "industry" << Dict{{"scrip", 5}} << Dict() << QStringList() << "" << dim << "";
        // A ship row with nothing but an id must give blank cards, not zeros or warnings.
        for (const char* key : {"fitting", "repair", "insurance"})
            QTest::newRow(qPrintable(QStringLiteral("bare ship row: %1").arg(key)))
                << key << Dict() << Dict{{"id", 7}} << QStringList() << "" << dim << "";
    }
    void status_table()
    {
        QFETCH(QString, key);
        QFETCH(Dict, snap);
        QFETCH(Dict, ship);
        QFETCH(QStringList, board);
        QFETCH(QString, line);
        QFETCH(QColor, tone);
        QFETCH(QString, shown);
        const HangarStatus::Status s = HangarStatus::status(key, snap, ship, board);
        QCOMPARE(s.line, line);
        // Rows with an empty line carry dim only to fill the column, so their tone isn't compared.
        if (!line.isEmpty()) QCOMPARE(s.tone, tone);
        QCOMPARE(s.shown(), shown);
    }

    // The tooltip: the title and its effect, then the status line on its own line.
    void card_tips()
    {
        const HangarStatus::Status empty_board = HangarStatus::status("board", Dict(), Dict(), {"No contracts open.", ""});
        const QString board = HangarStatus::card_tip("Haven board", "board", empty_board);
        // With no status line, the tooltip must not end in a line break or an empty second line.
        QVERIFY(!board.contains(QLatin1Char('\n')));
        QCOMPARE(board, Kit::tip("Haven board", "this week's contracts, Warrants and Supply orders; opens Quests."));
        // 29 of 100 gives a line to append. The last part of the split is that line, without the
        // short form's mark.
        const HangarStatus::Status hull = HangarStatus::status("repair", Dict(), Dict{{"hull", 29}, {"hull_max", 100}}, {});
        QCOMPARE(HangarStatus::card_tip("Repair", "repair", hull).split(QLatin1Char('\n')).last(), QStringLiteral("Hull 29%"));
    }

    // At an Enclave the Industry card is the Merchant: its title, icon, key and tooltip.
    void the_industry_card_at_an_enclave()
    {
        const Dict enclave{{"station", Dict{{"enclave", "raiders"}}}};
        const bool at = HangarStatus::at_enclave(enclave);
        QVERIFY(at);
        // An empty name, or a station that is text instead of a row, doesn't count as an Enclave.
        QVERIFY(!HangarStatus::at_enclave(Dict{{"station", Dict{{"enclave", ""}}}}));
        QVERIFY(!HangarStatus::at_enclave(Dict{{"station", "raiders"}}));
        QCOMPARE(HangarStatus::title_at("industry", at), QStringLiteral("Merchant"));
        QCOMPARE(HangarStatus::icon_at("industry", at), QStringLiteral("storefront"));
        QCOMPARE(HangarStatus::key_at("industry", at), QStringLiteral("merchant"));
        QCOMPARE(HangarStatus::card_tip("Merchant", "merchant", {}),
                 Kit::tip("Merchant", "the faction's own merchant at this station."));
        // The swap needs both conditions: industry keeps its own title elsewhere, and at an
        // Enclave the other keys stay as they are.
        QCOMPARE(HangarStatus::title_at("industry", false), QStringLiteral("Industry"));
        QCOMPARE(HangarStatus::key_at("market", at), QStringLiteral("market"));
    }

    void grouped_data()
    {
        // The column is qint64, so plain literals are wrapped to match its type.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("negative") << qint64(-1234567) << "-1,234,567";
        // The lowest value has no positive counterpart in 64 bits, so code that negates first and
        // groups afterwards would overflow here.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void grouped()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(HangarStatus::grouped(value), text);
    }

    // The flown ship: the first selected row, else the first row.
    void the_flown_ship()
    {
        // Two rows are selected, so the result also proves that the earlier one wins.
        const Array ships{Dict{{"id", 1}}, Dict{{"id", 2}, {"selected", true}}, Dict{{"id", 3}, {"selected", true}}};
        QCOMPARE(HangarStatus::flown_ship(Dict{{"ships", ships}}).get_int("id"), 2);
        // With none selected, position decides and not the id: 9 comes before 4.
        QCOMPARE(HangarStatus::flown_ship(Dict{{"ships", Array{Dict{{"id", 9}}, Dict{{"id", 4}}}}}).get_int("id"), 9);
        QVERIFY(HangarStatus::flown_ship(Dict{{"ships", "none"}}).empty());
        QCOMPARE(HangarStatus::class_name(1), QStringLiteral("Frigate"));
        // An id without a name of its own falls back to a number one higher, so 6 gives "Class 7".
        QCOMPARE(HangarStatus::class_name(6), QStringLiteral("Class 7"));
    }
};

QTEST_MAIN(HangarStatusTest)
#include "hangar_status_test.moc"
