// A module's open lines as every screen reads them: one line's wording, the count and summary,
// the wear text, the row tooltip, and the line block's rows.

#include "art/module_lines.h"
#include "kit/kit.h"

#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using L = ModuleLines;

namespace {

// The Rare module of two open slots with one locked line.
Dict volley()
{
    // Values of percent lines are fractions, so 0.04 stands for 4%. One line in two slots leaves
    // one slot empty, which the count, the summary and the block must each show.
    return Dict{{"name", "Pulse Laser"},
                {"grade", "Rare"},
                {"open_slots", 2},
                {"quality", 72},
                {"durability", 64},
                {"open_lines", Array{Dict{{"label", "Volley"}, {"op", "percent"}, {"value", 0.04}, {"type", "impact"},
                                          {"locked", true}}}}};
}

// Gathers the labels at any depth, in the order of the widget tree, and skips those without text.
// The tests compare whole lists, so the order in which a block creates its labels matters.
QStringList texts(QWidget* block)
{
    QStringList out;
    for (QLabel* l : block->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

}  // namespace

class ModuleLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void line_text_data()
    {
        QTest::addColumn<Dict>("line");
        QTest::addColumn<QString>("text");
        // The label is followed by the signed amount and then by the type after a dot.
        QTest::newRow("percent with a type") << Dict{{"label", "Volley"}, {"op", "percent"}, {"value", 0.04}, {"type", "impact"}}
                                             << "Volley +4% · Impact";
        // Without a label the stat's key is used, with the underscore as a space and only the
        // first letter large. The decimal is kept: -0.025 gives "-2.5%".
        QTest::newRow("a fraction of a percent") << Dict{{"stat", "lock_time"}, {"op", "percent"}, {"value", -0.025}}
                                                 << "Lock time -2.5%";
        // Points are always written with four decimals here, and the value is not multiplied by
        // 100.
        QTest::newRow("points") << Dict{{"stat", "weapon_damage"}, {"op", "points"}, {"value", 1.5}}
                                << "Weapon damage +1.5000 points";
        // A flat whole number has no decimals, while 2.5 in the next row gets two.
        QTest::newRow("flat whole") << Dict{{"label", "Range"}, {"op", "flat"}, {"value", 3}} << "Range +3";
        QTest::newRow("flat part") << Dict{{"label", "Range"}, {"op", "flat"}, {"value", 2.5}} << "Range +2.50";
        QTest::newRow("mult") << Dict{{"label", "Yield"}, {"op", "mult"}, {"value", 1.1}} << "Yield x1.10";
        // An op that is not known is read as percent, and so is a missing one in the next row.
        // Zero gets a plus sign.
        QTest::newRow("zero has its sign") << Dict{{"label", "Heat"}, {"op", "other"}, {"value", 0}} << "Heat +0%";
        QTest::newRow("no stat") << Dict{{"value", 0.1}} << "Line +10%";
        QTest::newRow("split and unknown types") << Dict{{"label", "Burn"}, {"value", 0.1}, {"type", "mixed"}} << "Burn +10% · Split";
        // A type without a wording of its own is shown as its key with each word capitalised,
        // unlike "mixed", which reads "Split".
        QTest::newRow("unknown type") << Dict{{"label", "Burn"}, {"value", 0.1}, {"type", "cold_fire"}} << "Burn +10% · Cold Fire";
        QTest::newRow("empty type") << Dict{{"label", "Burn"}, {"value", 0.1}, {"type", ""}} << "Burn +10%";
        // A ready text wins over everything else, and the type is not added to it.
        QTest::newRow("ready wording") << Dict{{"text", "Ready made"}, {"type", "impact"}} << "Ready made";
    }
    void line_text()
    {
        QFETCH(Dict, line);
        QFETCH(QString, text);
        QCOMPARE(L::line_text(Var(line)), text);
    }

    void the_volley_module()
    {
        const Var item(volley());
        QCOMPARE(L::count_text(item), QStringLiteral("1 of 2 lines used"));
        QCOMPARE(L::lines_summary(item), QStringLiteral("Volley +4% · Impact (Locked); Empty line"));
        // The second argument asks for the short form; without it the words are written out, as in
        // "Quality 50 · Durability 100".
        QCOMPARE(L::wear_text(item, true), QStringLiteral("Q72 · D64"));
        const QString tip = L::row_tip(item, QStringLiteral("sells it"));
        QVERIFY(tip.contains(QStringLiteral("quality 72 · durability 64")));
        QVERIFY(tip.endsWith(QStringLiteral("\nLines: Volley +4% · Impact (Locked); Empty line")));
        // The tip begins with the name, then the grade, wear and count, and the caller's own words
        // after a semicolon. The lines follow on a new row at the end.
        QVERIFY(tip.startsWith(Kit::tip("Pulse Laser", "Rare, quality 72 · durability 64, 1 of 2 lines used; sells it")));
        // open_lines wins over text lines in `lines`.
        Dict both = volley();
        // Mixes a plain text with a dictionary, so the summary would change if `lines` were read
        // at all while open_lines is there.
        both.insert("lines", Array{"DPS 4", Dict{{"label", "Other"}, {"value", 1}}});
        QCOMPARE(L::lines_summary(Var(both)), L::lines_summary(item));
        // The parent owns the blocks built under it and deletes them at the end of the test.
        std::unique_ptr<QWidget> parent(new QWidget);
        QWidget* block = L::lines_block(parent.get(), item);
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("OpenLines"));
        QVERIFY(block->findChild<QWidget*>(QStringLiteral("LockTag")));
        const QStringList shown = texts(block);
        // The lock is a widget of its own here, so the label lacks the "(Locked)" that the summary
        // adds.
        QVERIFY(shown.contains(QStringLiteral("Volley +4% · Impact")));
        QCOMPARE(shown.count(QStringLiteral("Empty line")), 1);
    }

    void what_carries_lines()
    {
        // Text lines alone do not make an item carry open lines, even with a quality given. Its
        // tip is then empty and lines_block returns null, so a caller must be ready for no block.
        const Dict plain{{"grade", "Common"}, {"lines", Array{"DPS 4"}}, {"quality", 90}};
        QVERIFY(!L::carries_lines(Var(plain)));
        QCOMPARE(L::lines_tip(Var(plain)), QString());
        QCOMPARE(L::lines_block(nullptr, Var(plain)), nullptr);
        QCOMPARE(L::wear_text(Var(Dict{{"grade", "Rare"}})), QString());
        // A missing durability counts as 100 once a quality is given. With neither of the two, as
        // in the check before, there is no wear text at all.
        QCOMPARE(L::wear_text(Var(Dict{{"quality", 50}})), QStringLiteral("Quality 50 · Durability 100"));
        // More lines than slots: as many slots as lines, no empty line.
        const Dict more{{"open_slots", 1}, {"open_lines", Array{Dict{{"label", "A"}}, Dict{{"label", "B"}}}}};
        // The count is the larger of the two: one slot given and two lines present make 2.
        QCOMPARE(L::open_slots(Var(more)), 2);
        QVERIFY(!L::lines_summary(Var(more)).contains(QStringLiteral("Empty line")));
        // A unique: no slots, its own rule.
        const Dict unique{{"unique", "sunspear"}, {"unique_line", "Burns what it hits."}};
        QCOMPARE(L::open_slots(Var(unique)), 0);
        QCOMPARE(L::count_text(Var(unique)), QStringLiteral("Unique"));
        // The tip stays empty for a unique item, though its block does show the rule under the
        // head "Unique".
        QCOMPARE(L::lines_tip(Var(unique)), QString());
        std::unique_ptr<QWidget> parent(new QWidget);
        QCOMPARE(texts(L::lines_block(parent.get(), Var(unique))), (QStringList{"Unique", "Burns what it hits."}));
        // open_slots 0 carries lines: the head and the dim label both read "No open lines".
        QWidget* none = L::lines_block(parent.get(), Var(Dict{{"open_slots", 0}}));
        QCOMPARE(texts(none), (QStringList{"Open lines", "No open lines", "No open lines"}));
        // Grades give their slots when the item gives none; a huge number is bounded.
        QCOMPARE(L::open_slots(Var(Dict{{"grade", "Legendary"}, {"open_lines", Array()}})), 3);
        // The bound also keeps lines_block and the summary from making a row for each of a
        // trillion empty slots.
        QCOMPARE(L::open_slots(Var(Dict{{"open_slots", 1e12}})), L::SLOTS_MAX);
    }
};

QTEST_MAIN(ModuleLinesTest)
#include "module_lines_test.moc"
