// Gear kinds and power icons: kind and family words, power state on ship rows, card rows,
// and the glyphs with their stroke rule.

#include "art/gear_icons.h"
#include "kit/palette.h"
#include "kit/kit.h"
#include "tests/support/recording_device.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using engine::Dict;
using engine::Var;

// Checks the lookups from loose item words to kinds, families and powers, then the rows and glyphs
// built on them. Ship and item data are plain dictionaries written out in each test, and the time
// is fixed at 1000 where seconds left matter. Stroke widths and colours are read from a recording
// device, so they are compared as numbers, not as pixels.
class TestGearIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Kit::test_now = 0.0; }

    void kinds_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("kind");
        // "painter" is a kind of its own, while "target_painter" is an alias for another kind. A
        // lookup by part of a word would mix them up.
        QTest::newRow("painter") << "painter" << "painter";
        QTest::newRow("target painter") << "target_painter" << "designator";
        // Blanks are trimmed and case is folded before the alias is looked up.
        QTest::newRow("case and blanks") << "  Kind_2 " << "shield_recharger";
        // "dampener" and "damper" differ by a few letters but lead to different kinds, so the
        // alias must match the whole word.
        QTest::newRow("dampener") << "dampener" << "spoofer";
        QTest::newRow("damper") << "damper" << "spool_damper";
        // An unknown word gives an empty kind and is not passed through.
        QTest::newRow("unknown") << "laser" << "";
        QTest::newRow("empty") << "" << "";
    }
    void kinds()
    {
        QFETCH(QString, word);
        QFETCH(QString, kind);
        QCOMPARE(GearIcons::kind_of(word), kind);
    }

    void tables()
    {
        // The counts are fixed, so a new kind, alias or power has to be entered here too.
        QCOMPARE(GearIcons::KINDS.size(), 11);
        QCOMPARE(GearIcons::KIND_ALIAS.size(), 16);
        QCOMPARE(GearIcons::POWERS.size(), 8);
        for (const auto& row : GearIcons::POWERS) {
            // The two tables must point at each other: a power names its kind, and that kind names
            // the power's op. value() gives a default entry for a missing kind, which then fails
            // the comparison.
            QCOMPARE(GearIcons::KINDS.value(row.kind).power, row.op);
            QVERIFY(GearIcons::has_icon(row.kind));
        }
    }

    void items()
    {
        // The item's own kind wins over its slot. The slot is read, through the aliases, when
        // there is no kind.
        QCOMPARE(GearIcons::item_kind(Dict{{"kind", "thruster"}, {"slot", "utility"}}), QString("thruster"));
        QCOMPARE(GearIcons::item_kind(Dict{{"slot", "kind_2"}}), QString("shield_recharger"));
        // A weapon without a family counts as a gun; other slots without one have no family.
        QCOMPARE(GearIcons::family_of(Dict{{"slot", "weapon"}}), QString("gun"));
        QCOMPARE(GearIcons::family_of(Dict{{"slot", "shield"}}), QString());
        QCOMPARE(GearIcons::family_of(Dict{{"family", " Fam_1 "}}), QString("driver"));
        // Unlike kind_of(), an unknown family word is kept, so a new family still shows by name.
        QCOMPARE(GearIcons::family_of(Dict{{"family", "railgun"}}), QString("railgun"));
    }

    void power_rows()
    {
        const Dict burn = GearIcons::power_row("burn");
        QCOMPARE(burn.get_text("word"), QString("Burn"));
        QCOMPARE(GearIcons::tone(burn), QColor(Pal::SEA));
        QCOMPARE(GearIcons::tone(GearIcons::power_row("recharge")), QColor(Pal::SHIELD));
        // A tone name that is not known falls back to the plain ink colour.
        QCOMPARE(GearIcons::tone(Dict{{"tone", "mauve"}}), QColor(Pal::INK_300));
        QVERIFY(GearIcons::power_row("jump").empty());
        QCOMPARE(GearIcons::power_for_key("drag").get_text("op"), QString("drag"));
        QVERIFY(GearIcons::power_for_key("").empty());
    }

    void power_state()
    {
        Kit::test_now = 1000.0;
        // The ship carries both layouts: flat fields named after the op, such as harden_cd_at, and
        // a dictionary for each op under "powers".
        const Dict ship{{"harden_cd_at", 1012.0}, {"harden_type", "impact"}, {"burn_at", 1003},
                        {"powers", Dict{{"recharge", Dict{{"on", true}}}}}};
        QCOMPARE(GearIcons::power_cd_left(ship, "harden"), 12.0);
        QCOMPARE(GearIcons::power_value(ship, "harden", "type").to_text(), QString("impact"));
        // burn_at lies 3 s ahead of the fixed time, which is enough to count as on without any
        // flag.
        QVERIFY(GearIcons::power_on(ship, "burn"));
        QCOMPARE(GearIcons::power_left(ship, "burn"), 3.0);
        QVERIFY(GearIcons::power_on(ship, "recharge"));
        // On by its flag but with no end time, so zero seconds left does not mean the power is
        // off.
        QCOMPARE(GearIcons::power_left(ship, "recharge"), 0.0);
        // harden has a cooldown and a type here, yet neither makes it count as on.
        for (const QString op : {"harden", "mark", "spoof", "paint", "drain", "drag"})
            QVERIFY2(!GearIcons::power_on(ship, op), qPrintable(op));
        // Any op word reads the same way; the fallback stands for a missing field.
        QCOMPARE(GearIcons::power_value(Dict{{"jam_at", 5}}, "jam", "at").to_int(), 5);
        QCOMPARE(GearIcons::power_value(Dict(), "jam", "at", Var(-1)).to_int(), -1);
    }

    void grouped_wins_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped has it") << "cd_at" << 2000.0;
        QTest::newRow("flat fallback") << "at" << 1500.0;
    }
    void grouped_wins()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        // The choice is made field by field. cd_at is in both layouts and the grouped 2000 beats
        // the flat 1800; "at" is missing from the group, so the flat 1500 is used.
        const Dict ship{{"mark_cd_at", 1800.0}, {"mark_at", 1500.0}, {"powers", Dict{{"mark", Dict{{"cd_at", 2000.0}}}}}};
        QCOMPARE(GearIcons::power_value(ship, "mark", field).to_float(), value);
    }

    // Past, zero, negative, text and missing values must all read as not running.
    void times_left_data()
    {
        QTest::addColumn<Var>("at");
        QTest::newRow("past") << Var(900.0);
        QTest::newRow("zero") << Var(0);
        QTest::newRow("negative") << Var(-5);
        QTest::newRow("text") << Var("soon");
        QTest::newRow("missing") << Var();
    }
    void times_left()
    {
        QFETCH(Var, at);
        Kit::test_now = 1000.0;
        Dict ship;
        // The "missing" row leaves the field out of the ship altogether, instead of storing a null
        // under its name.
        if (!at.is_null())
            ship.insert("spoof_at", at);
        // The result stops at zero: an end at 900 gives 0, not -100.
        QCOMPARE(GearIcons::power_left(ship, "spoof"), 0.0);
        QVERIFY(!GearIcons::power_on(ship, "spoof"));
    }

    void card_rows()
    {
        // The weapon slot adds no row of its own when a family is given, and the alias fam_2 is
        // shown by its family name.
        auto rows = GearIcons::card_rows(Dict{{"slot", "weapon"}, {"family", "fam_2"}, {"variant", "heavy"}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].label, QString("Family"));
        QCOMPARE(rows[0].value, QString("Lance"));
        QCOMPARE(rows[1].label, QString("Variant"));
        QCOMPARE(rows[1].value, QString("Heavy"));
        QVERIFY(rows[1].tip.startsWith("Heavy: "));
        QVERIFY(rows[1].tip.contains(" Fixed for the item's life."));

        // The rule comes without a full stop and the tip adds one before the next sentence.
        rows = GearIcons::card_rows(Dict{{"slot", "shield"}, {"unique", "aegis"}, {"unique_rule", "No refill pause after hits"}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value, QString("Aegis"));
        QVERIFY(rows[0].tip.contains("No refill pause after hits. A fixed rule line"));

        // The default family still gets its row and its tip, though the item names none.
        rows = GearIcons::card_rows(Dict{{"slot", "weapon"}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value, QString("Gun"));
        QCOMPARE(rows[0].tip, Kit::tip("Gun", GearIcons::FAMILY_TIP.value("gun")));

        // The "plain" variant is the ordinary case and gets no row, and armor has no family, so
        // nothing is left to show.
        QVERIFY(GearIcons::card_rows(Dict{{"slot", "armor"}, {"variant", "plain"}}).isEmpty());

        // Words without a table entry are title-cased; a rule's full stop is not doubled.
        rows = GearIcons::card_rows(Dict{{"family", "rail_gun"}, {"variant", "Deep_Cut"}, {"unique", "odd_one"},
                                         {"unique_rule", "Hits twice."}});
        QCOMPARE(rows[0].value, QString("Rail Gun"));
        QCOMPARE(rows[0].tip, Kit::tip("Rail Gun", "a weapon family."));
        // The underscore becomes a space and the value is title-cased, although the variant was
        // written in mixed case.
        QCOMPARE(rows[1].value, QString("Deep Cut"));
        QVERIFY(rows[1].tip.contains("a variant with its own trade-off."));
        QCOMPARE(rows[2].value, QString("Odd One"));
        QVERIFY(rows[2].tip.contains("Hits twice. A fixed rule line"));
    }

    void textures()
    {
        QStringList keys = GearIcons::KINDS.keys();
        // Families and aliases must find a picture just as the kind names do.
        keys << "lance" << "driver" << "fam_1" << "kind_7";
        for (const QString& key : keys) {
            auto t = GearIcons::texture(key);
            QVERIFY2(t && t->width() > 0 && t->height() == t->width(), qPrintable(key));
        }
        // "gun" is a valid family without a glyph, so callers have to handle a null texture here
        // and a false result from draw().
        QVERIFY(!GearIcons::texture("gun"));
        QVERIFY(!GearIcons::has_icon("gun"));
        // kind_7 draws the Designator, fam_1 the Driver.
        QCOMPARE(GearIcons::glyph("kind_7").size(), GearIcons::glyph("designator").size());
        // Only the number of parts is compared, not their shapes.
        QCOMPARE(GearIcons::glyph("fam_1").size(), GearIcons::glyph("driver").size());
        QImage img(16, 16, QImage::Format_ARGB32);
        QPainter p(&img);
        QVERIFY(!GearIcons::draw(p, "gun", QRectF(0, 0, 16, 16), Qt::white));
    }

    void strokes_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("dot");
        // The stroke is a twelfth of the side but at least 1.25: 12 / 12 = 1 is raised to 1.25,
        // while 36 / 12 = 3 stands. The dot radius is 0.05 of the side, so 36 gives 1.8.
        QTest::newRow("12 px") << 12.0 << 1.25 << 1.0;   // a 0.05 dot would be 0.6: at least 1
        QTest::newRow("36 px") << 36.0 << 3.0 << 1.8;
    }
    void strokes()
    {
        QFETCH(double, side);
        QFETCH(double, width);
        QFETCH(double, dot);
        RecordingDevice device;
        {
            QPainter p(&device);
            QVERIFY(GearIcons::draw(p, "spool_damper", QRectF(0, 0, side, side), Qt::red));
        }
        // This glyph has three lines and one dot, so it covers both rules in a single draw.
        QCOMPARE(device.engine.lines.size(), 3);
        for (const auto& line : device.engine.lines)
            QCOMPARE(line.pen.widthF(), width);
        QCOMPARE(device.engine.ellipses.size(), 1);
        // The device records the ellipse's bounding box, so half its width is the radius.
        QCOMPARE(device.engine.ellipses[0].rect.width() / 2.0, dot);
    }

    void texture_tone()
    {
        auto t = GearIcons::texture("hardener", QColor(200, 100, 50), 24);
        RecordingDevice device;
        {
            QPainter p(&device);
            // The tint is multiplied into the texture's own colour: red 200 * 0.5 = 100, while
            // green 100 * 1.0 stays 100.
            t->draw(p, QPointF(0, 0), QColor::fromRgbF(0.5, 1.0, 1.0));
        }
        QVERIFY(!device.engine.lines.isEmpty());
        QCOMPARE(device.engine.lines[0].pen.color().red(), 100);
        QCOMPARE(device.engine.lines[0].pen.color().green(), 100);
        QCOMPARE(device.engine.lines[0].pen.widthF(), 2.0);  // 24 / 12
    }
};

QTEST_MAIN(TestGearIcons)
#include "test_gear_icons.moc"
