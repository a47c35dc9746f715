// Module cards: stat meta, labels, values, tooltips, the face and the detail.
#include "engine/json.h"
#include "art/module_card.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QLabel>
#include <QLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// For literals that parse: the result is dereferenced straight away.
Var parsed(const char* json) { return *engine::json::parse(QByteArray(json)); }

// An Uncommon Sentry weapon of class 2 with six stat rows.
Var sentry_gun()
{
    // Four rows are in the offense group and two in fitting. All but durability carry the tag
    // "module". The counts in the tests below, 4 on the face, 6 in the detail and 5 tags, follow
    // from this.
    return parsed(R"({"name":"Tern Lance","grade":"Uncommon","faction":"sentries","slot":"weapon","class_id":2,
      "stats":[
        {"key":"volley","value":41.3,"text":"41.3","unit":"","group":"offense","tag":"module"},
        {"key":"cycle","value":1.2,"text":"1.20 s","unit":"s","group":"offense","tag":"module"},
        {"key":"range","value":3,"text":"3","unit":"","group":"offense","tag":"module"},
        {"key":"shot_cost","value":6,"text":"6","unit":"","group":"offense","tag":"module"},
        {"key":"durability","value":90,"text":"90","unit":"%","group":"fitting"},
        {"key":"grid","value":3,"text":"3","unit":"","group":"fitting","tag":"module"}]})");
}

// Returns the rows of the Stats box in child order. Only direct children are looked at, and the
// cast drops those that are no widgets, such as a layout.
QStringList stat_names(QWidget* card)
{
    QStringList out;
    QWidget* box = card->findChild<QWidget*>("Stats");
    for (QObject* o : box->children()) {
        if (auto* w = qobject_cast<QWidget*>(o)) out.append(w->objectName());
    }
    return out;
}

}  // namespace

class ModuleCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts");
        // Set once and shared by the tests after it. "cycle" is a text where a dictionary belongs,
        // so that the label and tip tests can show that such an entry is treated like a missing
        // one.
        ModuleCard::set_stat_meta(parsed(R"({"volley":{"label":"Volley","def":"damage of one shot"},"cycle":"bad entry"})"));
    }

    void stat_meta_keeps_the_last_block()
    {
        // Neither an empty dictionary nor a null value may wipe the block set in initTestCase();
        // the later tests still need the Volley entry.
        ModuleCard::set_stat_meta(Var(Dict()));
        ModuleCard::set_stat_meta(Var());
        QCOMPARE(ModuleCard::stat_meta().get_dict("volley").get_text("label"), QString("Volley"));
    }

    // Only a list with at least one entry counts. Text lines, an empty list and a dictionary under
    // "stats" do not.
    void has_stats_only_for_structured_rows()
    {
        QVERIFY(ModuleCard::has_stats(sentry_gun()));
        QVERIFY(!ModuleCard::has_stats(parsed(R"({"lines":["Volley 40."]})")));
        QVERIFY(!ModuleCard::has_stats(parsed(R"({"stats":[]})")));
        QVERIFY(!ModuleCard::has_stats(parsed(R"({"stats":{"a":1}})")));
    }

    void face_shows_four_own_values()
    {
        // The card is built without a parent, so the test owns it and the pointer deletes it with
        // its children.
        std::unique_ptr<QWidget> card(ModuleCard::build(sentry_gun()));
        QCOMPARE(card->objectName(), QString("ModuleCard"));
        QCOMPARE(card->width(), 252);
        QCOMPARE(stat_names(card.get()), (QStringList{"Stat_volley", "Stat_cycle", "Stat_range", "Stat_shot_cost"}));
        // All four values on the face are the module's own, so one caption speaks for them and the
        // rows carry no tag each.
        QList<QLabel*> tags = card->findChildren<QLabel*>("ModuleTag");
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first()->text(), QString("This module's own values"));
        QWidget* first = card->findChild<QWidget*>("Stat_volley");
        QCOMPARE(first->findChild<QLabel*>("Label")->accessibleName(), QString("Volley"));
        QCOMPARE(first->findChild<QLabel*>("Value")->text(), QString("41.3"));
        // The text already ends in its unit "s", and the unit is not added a second time. Where
        // the text is a bare "1.2", value_of gives "1.2 s".
        QCOMPARE(card->findChild<QWidget*>("Stat_cycle")->findChild<QLabel*>("Value")->text(), QString("1.20 s"));
        QVERIFY(first->toolTip().contains("damage of one shot"));
        QCOMPARE(first->accessibleName(), QString("Volley, 41.3"));
        QVERIFY(card->findChild<QWidget*>("Notches"));
        // The "L" comes from class_id 2 and the "3 grid" from the grid row, which is not among the
        // four rows of the face.
        QVERIFY(card->findChild<QLabel*>("Tags")->accessibleName().endsWith("L · 3 grid"));
        QCOMPARE(card->findChild<QLabel*>("Tags")->accessibleName(), QString("Uncommon · Sentry · Weapon · L · 3 grid"));
        QVERIFY(card->findChildren<QLabel*>("Chip").isEmpty());
        // The caption stands directly above the Stats box.
        auto* lay = card->layout();
        // Finds the place of the box in the card's layout, so that the item just before it can be
        // compared with the caption.
        const int at = lay->indexOf(card->findChild<QWidget*>("Stats"));
        QCOMPARE(lay->itemAt(at - 1)->widget(), static_cast<QWidget*>(tags.first()));
        card->show();
        // Grabbing makes the card paint itself, so the drawing code runs too.
        QVERIFY(!card->grab().isNull());
    }

    void detail_lists_every_stat()
    {
        // The last argument asks for the detail, which lists the fitting rows too and takes the
        // tag into the rows.
        std::unique_ptr<QWidget> card(ModuleCard::build(sentry_gun(), "kept in the stash", Pal::INK_300, true));
        const QStringList names = stat_names(card.get());
        QCOMPARE(names.size(), 6);
        int module_tags = 0;
        for (const QString& n : names) {
            QWidget* line = card->findChild<QWidget*>(n);
            // Each row can be reached by keyboard, and the focus_ring property has to be present
            // beside it.
            QCOMPARE(line->focusPolicy(), Qt::StrongFocus);
            QVERIFY(line->property("focus_ring").isValid());
            module_tags += int(line->findChildren<QLabel*>("ModuleTag").size());
        }
        // Five of the six rows are tagged; durability is not a value marked as the module's own.
        QCOMPARE(module_tags, 5);
        // Looks at the card's direct children only, because the tags inside the rows would be
        // found otherwise. The caption for the whole card must be gone when the rows are tagged
        // one by one.
        QVERIFY(!card->findChild<QLabel*>("ModuleTag", Qt::FindDirectChildrenOnly));
        QCOMPARE(card->findChild<QLabel*>("Note")->text(), QString("kept in the stash"));
    }

    // A detail of a module with a huge stat list stops at its cap.
    void detail_is_bounded()
    {
        engine::Array stats;
        for (int i = 0; i < 5000; ++i) stats.append(engine::Dict{{"key", QString("s%1").arg(i)}, {"text", "1"}});
        std::unique_ptr<QWidget> card(ModuleCard::build(engine::Dict{{"name", "Wide"}, {"stats", stats}}, "", Pal::INK_300, true));
        QCOMPARE(stat_names(card.get()).size(), ModuleCard::DETAIL_MAX);
        // Keys count from s0, so a last row of DETAIL_MAX - 1 shows that the first rows are kept
        // in order and the tail is cut off.
        QCOMPARE(stat_names(card.get()).last(), QString("Stat_s%1").arg(ModuleCard::DETAIL_MAX - 1));
    }

    void labels_values_and_tips_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tip");
        // Without a usable meta entry the label is made from the key: "shot_cost" becomes "Shot
        // Cost".
        QTest::newRow("no meta entry") << R"({"key":"shot_cost","text":"6"})" << "Shot Cost" << "6" << "Shot Cost: 6";
        QTest::newRow("meta entry not a dictionary") << R"({"key":"cycle","text":"1.2","unit":"s"})" << "Cycle" << "1.2 s"
                                                     << "Cycle: 1.2 s";
        // The percent sign joins the number directly, while units such as "s" and "km" follow a
        // space.
        QTest::newRow("percent joins") << R"({"key":"hit","text":"50","unit":"%"})" << "Hit" << "50%" << "Hit: 50%";
        // A point stat is named by "stat" and not by its key, with the condition's label in front.
        // The condition is put in lower case to fit into the sentence.
        QTest::newRow("point stat")
            << R"({"key":"p1","stat":"evasion","op":"points","value":12.5,"condition_label":"Burning","condition":"The Burn Runs"})"
            << "Burning: Evasion" << "12.5 points"
            << "Burning: Evasion: raw stat points; the effect depends on the stat and its target; applies only while the burn runs";
        // The tip takes its wording from the meta entry, and the tag "module" adds the part about
        // the module's own value.
        QTest::newRow("own value") << R"({"key":"volley","text":"4","tag":"module"})" << "Volley" << "4"
                                   << "Volley: damage of one shot; this module's own value, not the ship's";
        QTest::newRow("missing text") << R"({"key":"range","unit":"km"})" << "Range" << " km" << "Range:  km";
    }
    void labels_values_and_tips()
    {
        QFETCH(QString, stat);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, tip);
        const Var s = *engine::json::parse(stat.toUtf8());
        QCOMPARE(ModuleCard::label_of(s), label);
        QCOMPARE(ModuleCard::value_of(s), value);
        QCOMPARE(ModuleCard::tip_of(s), tip);
    }

    // Zeros at the end of the fraction are dropped, and the point with them, but zeros of the
    // whole number stay: 3.10 gives "3.1", 3.00 gives "3" and 10 stays "10".
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("3.10") << 3.10 << "3.1";
        QTest::newRow("3.00") << 3.00 << "3";
        QTest::newRow("41.25") << 41.25 << "41.25";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("10") << 10.0 << "10";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ModuleCard::point_number(value), text);
    }

    void application_values()
    {
        // Without metadata the value is read as a fraction, so 0.42 shows as 42%. Once
        // point_metadata marks the same key as points, the number is shown as it stands with the
        // word "points".
        const Var plain = parsed(R"({"hit_chance":0.42})");
        QCOMPARE(ModuleCard::application_value(plain, "hit_chance"), QString("42%"));
        QVERIFY(!ModuleCard::base_hit(plain));
        const Var points = parsed(R"({"hit_chance":0.42,"point_metadata":{"hit_chance":"points"}})");
        QCOMPARE(ModuleCard::application_value(points, "hit_chance"), QString("0.42 points"));
        QVERIFY(ModuleCard::base_hit(parsed(R"({"point_metadata":{"hit_chance":"neutral_reference_probability"}})")));
        // Metadata that is a list and not a dictionary gives no unit.
        QVERIFY(!ModuleCard::point_unit(parsed(R"({"point_metadata":["points"]})"), "x"));
        // A number far out of range must still give a short text, and it reads as 0%.
        QCOMPARE(ModuleCard::application_value(parsed(R"({"x":1e300})"), "x"), QString("0%"));
    }

    // In phone mode the card is wider and its head has no picture.
    void phone_card_has_no_picture()
    {
        QWidget window;
        window.resize(800, 480);
        // The tree must be known before apply_view_arg() reads the size from the arguments and
        // switches the layout.
        Kit::set_tree(&window);
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window);
        QVERIFY(Kit::layout().phone);
        std::unique_ptr<QWidget> phone_card(ModuleCard::build(sentry_gun()));
        // Phone mode is undone before the card is checked. A failed check returns from the test at
        // once and would otherwise leave the arguments and the tree, which points to a local
        // window, to the tests that follow.
        Platform::set_user_args(QStringList{});
        Kit::set_tree(nullptr);
        Kit::_reset_phone();
        QCOMPARE(phone_card->width(), 300);
        QVERIFY(!phone_card->findChild<QLabel*>("Picture"));
        QVERIFY(phone_card->findChild<QWidget*>("Notches"));
        // A card built after the reset has its old width and its picture again, so the mode is
        // read when a card is built.
        std::unique_ptr<QWidget> desk_card(ModuleCard::build(sentry_gun()));
        QCOMPARE(desk_card->width(), 252);
        QVERIFY(desk_card->findChild<QLabel*>("Picture"));
    }

    void grid_headline_and_point_items()
    {
        QCOMPARE(ModuleCard::grid_stat(sentry_gun()).get_text("key"), QString("grid"));
        // The headline is limited to four rows and is the same set that the face shows.
        QCOMPARE(ModuleCard::headline(sentry_gun()).size(), 4);
        // An item counts as a point item either through a stat with the unit "points" or through
        // its own point_mode flag; the sentry gun has neither.
        QVERIFY(!ModuleCard::point_item(sentry_gun()));
        QVERIFY(ModuleCard::point_item(parsed(R"({"stats":[{"key":"a","unit":"points"}]})")));
        QVERIFY(ModuleCard::point_item(parsed(R"({"point_mode":true})")));
        // An entry that is no dictionary cannot carry the tag, so the list is not all the module's
        // own.
        QVERIFY(!ModuleCard::all_own(Array{Var(3)}));
    }
};

QTEST_MAIN(ModuleCardTest)
#include "module_card_test.moc"
