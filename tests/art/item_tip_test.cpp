// Item tooltip cards: stat rows from description lines, chips, wells, sizes and the cards.
#include "engine/json.h"
#include "art/item_tip.h"
#include "art/item_tip_controls.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Var parsed(const char* json) { return *engine::json::parse(QByteArray(json)); }

// An item with one description line per string and no stats list, so its rows have to be read out
// of the text.
Var with_lines(const QStringList& lines)
{
    Array a;
    for (const QString& l : lines) a.append(Var(l));
    return Var(Dict{{"name", Var("Test")}, {"slot", Var("weapon")}, {"lines", Var(a)}});
}

QStringList labels_of(const QList<ItemTip::Row>& rows)
{
    QStringList out;
    for (const auto& r : rows) out.append(r.label);
    return out;
}

// Collects the labels with this object name. The accessible name wins over the shown text where
// one is set, so expectations must be written against it.
QStringList texts(QWidget* card, const QString& name)
{
    QStringList out;
    for (QLabel* l : card->findChildren<QLabel*>(name)) out.append(l->accessibleName().isEmpty() ? l->text() : l->accessibleName());
    return out;
}

}  // namespace

class ItemTipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cards draw with the kit's fonts, so the folder is set once before any test builds one.
    void initTestCase() { Kit::set_font_dir(QString(CORVAN_SOURCE_DIR) + "/assets/fonts"); }

    void stat_rows_and_words()
    {
        // The point inside 1.2 must not end a sentence. The first two sentences become rows, with
        // the unit kept in the shown text but not in the number; the third has no value and is
        // left for words().
        const Var it = with_lines({"Volley 40. Cycle 1.2 s. Fires at the lock."});
        const auto rows = ItemTip::stats(it);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].label, QString("Volley"));
        QCOMPARE(rows[0].number, 40.0);
        QCOMPARE(rows[0].shown, QString("40"));
        QCOMPARE(rows[1].shown, QString("1.2 s"));
        QCOMPARE(rows[1].number, 1.2);
        QCOMPARE(ItemTip::words(it), QString("Fires at the lock."));
    }

    void stat_sentences_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("words");
        // Grid is written first but listed last, and Size gives neither a row nor words.
        QTest::newRow("size dropped, grid last")
            << QStringList{"Grid 3. Size 2. Range 4"} << QStringList{"Range", "Grid"} << QString();
        // Two qualities make one row, placed after Volley although the first of them was written
        // before it.
        QTest::newRow("later quality wins")
            << QStringList{"Quality 50. Volley 3", "Quality 70"} << QStringList{"Volley", "Quality"} << QString();
        // A digit within the label, or an s glued to the number, keeps a sentence out of the rows.
        // It then goes to words(), which adds the missing full stop.
        QTest::newRow("digit in label and glued unit stay words")
            << QStringList{"Tier 2 bonus 5. Cycle 1.2s"} << QStringList{} << QString("Tier 2 bonus 5. Cycle 1.2s.");
        // A sign, a percent mark and a glued x are accepted, unlike the glued s above.
        QTest::newRow("hyphen label and percent")
            << QStringList{"Jump wind-up 2.5 s. Shield +15%. Spin 2x"} << QStringList{"Jump wind-up", "Shield", "Spin"} << QString();
        // Worn plating shares its line with quality and durability and vanishes with it; Tough
        // stands on a line of its own and stays.
        QTest::newRow("quality and durability line left out of words")
            << QStringList{"Quality 80. Durability 60. Worn plating", "Tough"} << QStringList{"Quality", "Durability"}
            << QString("Tough.");
    }
    void stat_sentences()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, labels);
        QFETCH(QString, words);
        const Var it = with_lines(lines);
        // Rows and words come from the same item, so a sentence that lands in both or in neither
        // shows up here.
        QCOMPARE(labels_of(ItemTip::stats(it)), labels);
        QCOMPARE(ItemTip::words(it), words);
    }

    void quality_row_value_is_the_later_one()
    {
        // The table above compares labels only; this checks that the surviving row carries 70 and
        // not 50.
        const auto rows = ItemTip::stats(with_lines({"Quality 50", "Quality 70"}));
        QCOMPARE(rows.last().number, 70.0);
    }

    void change_chips_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("mine");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("other");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("good");
        // 1.2 - 1.5 gives -0.3, and for a cycle less is better.
        QTest::newRow("shorter cycle is good") << "Cycle" << 1.2 << "1.2 s" << 1.5 << "-0.3 s" << true;
        QTest::newRow("less range is bad") << "Range" << 2.0 << "2" << 3.0 << "-1" << false;
        QTest::newRow("percent") << "Shield" << 15.0 << "+15%" << 10.0 << "+5%" << true;
        QTest::newRow("equal") << "Range" << 3.0 << "3" << 3.0 << "" << false;
        // The difference of 0.2 vanishes at the precision of the shown 40, so there is no chip
        // rather than a zero.
        QTest::newRow("rounds to zero") << "Volley" << 40.2 << "40" << 40.0 << "" << false;
        // Grid counts as a cost: 4 - 3 gives +1, which is marked bad.
        QTest::newRow("more grid is bad") << "Grid" << 4.0 << "4" << 3.0 << "+1" << false;
    }
    void change_chips()
    {
        QFETCH(QString, label);
        QFETCH(double, mine);
        QFETCH(QString, shown);
        QFETCH(double, other);
        QFETCH(QString, chip);
        QFETCH(bool, good);
        // The row to compare with stands second, so the match must go by label and not by
        // position. Its shown text is only x, so the chip's unit has to come from the item's own
        // row.
        const ItemTip::Change c = ItemTip::change({label, mine, shown}, {{"Other", 1.0, "1"}, {label, other, "x"}});
        QCOMPARE(c.text, chip);
        // Without a chip text the good flag carries no meaning and is not compared.
        if (!chip.isEmpty()) QCOMPARE(c.good, good);
        // A stat that the other item lacks gets no chip.
        QVERIFY(ItemTip::change({"Lock", 1.0, "1"}, {{"Range", 3.0, "3"}}).text.isEmpty());
    }

    void fitted_like_wells()
    {
        const Var gun = parsed(R"({"name":"New Gun","slot":"weapon"})");
        // One gun in two weapon slots leaves a slot free, so there is nothing to compare with. The
        // stray 7 must not count as a second fitted module.
        const Var one = parsed(R"({"slots":{"weapon":2},"fitted":[{"name":"A","slot":"weapon"},7]})");
        QVERIFY(ItemTip::fitted_like(one, gun).empty());
        // The miner and the weapon together fill the two weapon slots. A gun is matched with G,
        // which has its own slot name, although M stands first in the list.
        const Var two = parsed(R"({"slots":{"weapon":2},"fitted":[{"name":"M","slot":"miner"},{"name":"G","slot":"weapon"}]})");
        QCOMPARE(ItemTip::fitted_like(two, gun).get_text("name"), QString("G"));
        // No fitted module has the slot harvester, yet it belongs to the same well and is compared
        // with M.
        const Var laser = parsed(R"({"slot":"harvester"})");
        QCOMPARE(ItemTip::fitted_like(two, laser).get_text("name"), QString("M"));
        // No slots dictionary: the older wells, one each.
        const Var old = parsed(R"({"slots":[1],"fitted":[{"name":"J","slot":"jam"}]})");
        // The slot names differ, but sensor and jam share a well here.
        QCOMPARE(ItemTip::fitted_like(old, parsed(R"({"slot":"sensor"})")).get_text("name"), QString("J"));
        // Typed layouts use families; a scanner keeps its own well.
        const Var typed = parsed(R"({"slots":{"defence":1,"utility":1,"scanner":1},"fitted":[{"name":"H","slot":"hardener"},{"name":"T","slot":"thruster"}]})");
        // A rib and a hardener both fall under defence, so H is the match.
        QCOMPARE(ItemTip::fitted_like(typed, parsed(R"({"slot":"rib"})")).get_text("name"), QString("H"));
        // The layout has a scanner well with nothing in it; the thruster in the utility well must
        // not be offered instead.
        QVERIFY(ItemTip::fitted_like(typed, parsed(R"({"slot":"scanner"})")).empty());
        // An unknown slot name falls back on the item's family, and the answer is weapon even
        // though this layout has no such well.
        QCOMPARE(ItemTip::well_in(parsed(R"({"slot":"odd","family":"lance"})"), typed.get("slots").dict()), QString("weapon"));
    }

    void size_tags_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tag");
        // The quest kind outweighs a valid slot and class.
        QTest::newRow("quest") << R"({"slot":"weapon","kind":"quest","class_id":2})" << "";
        QTest::newRow("no slot") << R"({"class_id":2})" << "";
        // Class ids beyond the ends take the nearest tag: 7 gives XX and -1 gives S.
        QTest::newRow("class 7") << R"({"slot":"armor","class_id":7})" << "XX";
        QTest::newRow("class -1") << R"({"slot":"armor","class_id":-1})" << "S";
        QTest::newRow("class 2.0") << R"({"slot":"armor","class_id":2.0})" << "L";
        // Far outside any integer type, so it has to be limited without an overflowing conversion.
        QTest::newRow("huge real") << R"({"slot":"armor","class_id":1e300})" << "XX";
    }
    void size_tags()
    {
        QFETCH(QString, json);
        QFETCH(QString, tag);
        QCOMPARE(ItemTip::size_tag(*engine::json::parse(json.toUtf8())), tag);
    }

    void wants_card_rule()
    {
        // Blank text and a short single line get no card. A line break is enough to ask for one,
        // and so is sheer length, as the 80 letters show.
        QVERIFY(!ItemTip::wants_card("   "));
        QVERIFY(!ItemTip::wants_card("Back: returns."));
        QVERIFY(ItemTip::wants_card("Back\nreturns."));
        QVERIFY(ItemTip::wants_card(QString(80, u'w')));
        // custom_tip() follows the same rule and returns null where no card is wanted.
        QVERIFY(ItemTip::custom_tip("Back: returns.") == nullptr);
    }

    void text_card_head_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("first");
        // The text before the colon becomes the head, and the rest of the line then starts with a
        // capital: a resist burst turns into A resist burst.
        QTest::newRow("head") << "Harden: a resist burst.\nSecond line" << "Harden" << "A resist burst.";
        // After 41 letters the colon is too far in to mark a head, so the line stays whole and
        // keeps its small first letter.
        QTest::newRow("colon too late") << QString(41, u'a') + ": rest\nx" << "" << QString(41, u'a') + ": rest";
        QTest::newRow("colon at start") << ": rest\nx" << "" << ": rest";
    }
    void text_card_head()
    {
        QFETCH(QString, text);
        QFETCH(QString, head);
        QFETCH(QString, first);
        // The returned card has no parent, so the test owns and deletes it.
        std::unique_ptr<QWidget> card(ItemTip::text_card(text));
        QCOMPARE(card->objectName(), QString("TextTip"));
        QCOMPARE(card->width(), 252);
        QCOMPARE(texts(card.get(), "TipHead"), head.isEmpty() ? QStringList() : QStringList{head});
        QCOMPARE(texts(card.get(), "Line").first(), first);
    }

    void item_card_offscreen()
    {
        QStringList many;
        // Twelve sentences, from Stat a 0 to Stat l 11, are two more than the ten rows the card is
        // expected to show.
        for (int i = 0; i < 12; ++i) many.append(QStringLiteral("Stat %1 %2").arg(QChar(u'a' + i)).arg(i));
        // The raw strings end and begin inside the JSON quotes, so the joined sentences form one
        // single description line.
        const Var it = parsed((R"({"name":"Ember","grade":"Rare","faction":"sentries","slot":"shield_mender","class_id":2,"lines":[")"
                               + many.join(". ") + R"("]})").toUtf8().constData());
        // An empty dictionary stands for an empty slot: the card says so and has no chips. Leaving
        // the argument out, as further down, drops the comparison line altogether.
        std::unique_ptr<QWidget> card(ItemTip::build(it, Var(Dict())));
        QCOMPARE(card->objectName(), QString("ItemTip"));
        QCOMPARE(card->findChildren<QWidget*>("Row").size(), 10);
        QCOMPARE(texts(card.get(), "Name"), QStringList{"EMBER"});
        QCOMPARE(texts(card.get(), "Tags"), QStringList{"Rare · Sentry · Shield Mender · L"});
        QCOMPARE(texts(card.get(), "Against"), QStringList{"Slot empty"});
        QVERIFY(card->findChildren<QLabel*>("Chip").isEmpty());
        card->show();
        // Grabbing makes the card lay out and paint itself, which building alone does not.
        QVERIFY(!card->grab().isNull());

        std::unique_ptr<QWidget> none(ItemTip::build(it));
        QVERIFY(texts(none.get(), "Against").isEmpty());

        const Var mine = with_lines({"Cycle 1.2 s. Range 2"});
        const Var fitted = parsed(R"({"name":"Old","lines":["Cycle 1.5 s. Range 3"]})");
        std::unique_ptr<QWidget> vs(ItemTip::build(mine, fitted, "a note"));
        // 1.2 - 1.5 gives -0.3 s and 2 - 3 gives -1.
        QCOMPARE(texts(vs.get(), "Chip"), (QStringList{"-0.3 s", "-1"}));
        QCOMPARE(texts(vs.get(), "Against"), QStringList{"vs fitted Old"});
        QCOMPARE(texts(vs.get(), "Note"), QStringList{"a note"});
    }

    void tip_for_hands_stat_rows_to_the_module_card()
    {
        // A stats list selects the module card, while an item with description lines alone gets
        // the item card.
        std::unique_ptr<QWidget> a(ItemTip::tip_for(parsed(R"({"stats":[{"key":"volley","text":"4"}]})"), Var(Dict())));
        QCOMPARE(a->objectName(), QString("ModuleCard"));
        // A fitted value that is no dictionary counts as no comparison, not as an empty slot.
        std::unique_ptr<QWidget> b(ItemTip::tip_for(with_lines({"Volley 4"}), Var(5)));
        QCOMPARE(b->objectName(), QString("ItemTip"));
        QVERIFY(texts(b.get(), "Against").isEmpty());
    }

    void peek_silences_the_cell_not_the_tag()
    {
        // Cell and tag carry the same item, text and property, so any difference in the results
        // comes from their types.
        ItemTip::Cell cell;
        cell.setToolTip("Ember");
        cell.fields.item = with_lines({"Volley 4"});
        ItemTip::Tag tag("Ember");
        tag.setToolTip("Ember");
        tag.fields.item = cell.fields.item;
        // Shows that the cell does offer a card before the property is set; without this the null
        // below would prove little.
        std::unique_ptr<QWidget> before(cell.custom_tooltip());
        QVERIFY(before);
        cell.setProperty(ItemTip::WORKSPACE_PEEK_ACTIVE, true);
        tag.setProperty(ItemTip::WORKSPACE_PEEK_ACTIVE, true);
        QVERIFY(cell.tip_text().isEmpty());
        QVERIFY(cell.custom_tooltip() == nullptr);
        std::unique_ptr<QWidget> card(tag.custom_tooltip());
        QVERIFY(card);
        QCOMPARE(card->objectName(), QString("ItemTip"));
        // An invalid QVariant removes the dynamic property. The text comes back, so the peek only
        // masked the tooltip and did not erase it.
        cell.setProperty(ItemTip::WORKSPACE_PEEK_ACTIVE, QVariant());
        QCOMPARE(cell.tip_text(), QString("Ember"));
    }

    void peek_closes_a_shown_tooltip_data()
    {
        QTest::addColumn<bool>("cell");
        QTest::newRow("stash cell") << true;
        QTest::newRow("peek button") << false;
    }
    void peek_closes_a_shown_tooltip()
    {
        QFETCH(bool, cell);
        std::unique_ptr<ItemTip::PeekButton> button;
        if (cell) {
            // The fields belong to Cell, so the item is set through the typed pointer before the
            // base-class pointer takes ownership.
            auto* c = new ItemTip::Cell();
            c->fields.item = with_lines({"Volley 4"});
            button.reset(c);
        } else {
            button = std::make_unique<ItemTip::PeekButton>();
        }
        button->setToolTip("Ember: a short line");
        button->show();
        // Sending the help event directly stands in for the hover, so the test needs no mouse and
        // no waiting.
        QHelpEvent ev(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button.get(), &ev);
        QVERIFY(TipCardHost::shown_window());
        button->setProperty(ItemTip::WORKSPACE_PEEK_ACTIVE, true);
        // The tooltip is checked only after a second event, which must close the open window
        // instead of showing it again.
        QApplication::sendEvent(button.get(), &ev);
        QVERIFY(!TipCardHost::shown_window());
    }

    void tag_shows_its_card_through_the_host()
    {
        ItemTip::Tag tag("Ember");
        tag.setToolTip("Ember");
        tag.fields.item = with_lines({"Volley 4"});
        tag.show();
        QHelpEvent ev(QEvent::ToolTip, QPoint(2, 2), tag.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&tag, &ev);
        // The card is read from the host, which shows that the event went through it and not
        // through Qt's own tooltip.
        QWidget* shown = TipCardHost::shown_card();
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), QString("ItemTip"));
        // The host's card is shared, so it is closed here to keep it out of later checks.
        TipCardHost::hide_card();
        // A plain kit label with a long text gets a text card from the same host.
        QVERIFY(TipCardHost::custom_tip("Harden: one\ntwo") != nullptr);
    }

    void size_label_and_badge()
    {
        QWidget tile;
        tile.resize(64, 64);
        // A quest item has no size tag, so no badge is made and the result is null.
        QVERIFY(ItemTip::size_badge(&tile, parsed(R"({"slot":"quest_thing","kind":"quest"})")) == nullptr);
        QLabel* badge = ItemTip::size_badge(&tile, parsed(R"({"slot":"armor","class_id":3})"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), QString("H"));
        // QRect::right() is the left edge plus the width less 1, so a 3 px margin in a 64 px tile
        // puts it at 60.
        QCOMPARE(badge->geometry().right(), 64 - 3 - 1);
        // The badge lies on top of the tile and must let clicks and hover through to it.
        QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Qt delivers resize events at once only to a visible widget, so the tile is shown before
        // it grows. The badge must follow to 76 and 66.
        tile.show();
        tile.resize(80, 70);
        QCOMPARE(badge->geometry().right(), 80 - 3 - 1);
        QCOMPARE(badge->geometry().bottom(), 70 - 3 - 1);
        QWidget host;
        QLabel* plain = ItemTip::size_label(Var(4), &host);
        QCOMPARE(plain->toolTip(), QString("Massive: the module's size: it fits a Carrier or larger hull."));
        QCOMPARE(plain->objectName(), QString("SizeBadge"));
    }
};

// These tests create real widgets, which need a QApplication.
QTEST_MAIN(ItemTipTest)
#include "item_tip_test.moc"
