// The merchant's pure rules: purchase status, counts held, the repaint stamp, abandon and reroll
// costs, the reroll answer in the log, chips, the shop taxonomy and card filters, the rumour's
// state and the Standing log's times.
#include "kit/palette.h"
#include "market/merchant_rules.h"
#include "tests/support/json_obj.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = MerchantRules;

namespace {

// Fixture shared by the taxonomy and card tests, so changing a row's standing, fee, piece or
// class_id moves expected results there. Three entries are odd on purpose: "nocls" has no
// class_id, "blank" has no kind, and the last element is the number 7 rather than an object. No
// expected card holds the last two. The order matters as well: jam stands before gun and corvan
// before beacon, while the expected cards list them the other way round.
const char* ROWS = R"({"rows":[
  {"id":"jam","kind":"module","label":"Raider Jammer copy","standing":0.5,"fee":1000,"piece":"jam","class_id":0},
  {"id":"gun","kind":"module","label":"Raider Gun copy","standing":0.1,"fee":900000,"piece":"weapon","class_id":1},
  {"id":"nocls","kind":"module","label":"Odd copy","standing":0.2,"fee":10,"piece":"weapon"},
  {"id":"hull","kind":"hull","label":"Raider Frigate copy","standing":2.0,"fee":40000,"piece":"hull","class_id":1},
  {"id":"coil","kind":"part","label":"Impact Coil","standing":0.1,"fee":900,"material":"impact_coil"},
  {"id":"alloy","kind":"alloy","label":"Tungsten Alloy","standing":0.2,"fee":2500,"lot":10,"material":"tungsten_alloy"},
  {"id":"corvan","kind":"corvan","standing":10.0,"fee":500000,"faction":"raiders"},
  {"id":"beacon","kind":"beacon","standing":4.0,"fee":120000,"titan":"sentries"},
  {"id":"blank","label":"No kind","standing":0.0,"fee":0},
  7]})";

// Parses the text again on each call, so no test can pass a changed array on to the next.
Array rows() { return obj(ROWS).get_array("rows"); }

QStringList ids(const QList<Dict>& list)
{
    QStringList out;
    for (const Dict& d : list) out << d.get_text("id");
    return out;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot with the _data suffix runs before its namesake
// and fills the table, and the namesake then runs once per row, reading the columns with QFETCH.
// Column names and types must agree on both sides, which is why whole numbers are wrapped in
// qint64(...): a plain int would not fit a qint64 column.
class MerchantRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void status_data()
    {
        QTest::addColumn<double>("standing");
        QTest::addColumn<qint64>("scrip");
        QTest::addColumn<double>("need");
        QTest::addColumn<qint64>("fee");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.0 against 1.0") << 1.0 << qint64(5000) << 1.0 << qint64(1000) << "Buy";
        // In doubles 0.1 * 3 is slightly more than 0.3, so a bare standing >= need would refuse
        // this purchase. The row holds the comparison to a small tolerance.
        QTest::newRow("0.1 x 3 against 0.3") << 0.3 << qint64(5000) << 0.1 * 3 << qint64(1000) << "Buy";
        QTest::newRow("0.5 short") << 0.5 << qint64(5000) << 1.0 << qint64(1000) << "Need +0.5 standing";
        QTest::newRow("a fee of 25,000") << 3.0 << qint64(10) << 1.0 << qint64(25000) << "Need 25,000 Scrip";
        // Both standing and Scrip fall short here, and only the standing shortfall is reported.
        QTest::newRow("standing first") << 0.0 << qint64(10) << 1.5 << qint64(25000) << "Need +1.5 standing";
    }
    void status()
    {
        QFETCH(double, standing);
        QFETCH(qint64, scrip);
        QFETCH(double, need);
        QFETCH(qint64, fee);
        QFETCH(QString, text);
        // The Dict has just the two fields that decide a purchase, in the shape of a shop row.
        const R::Status s = R::status(standing, scrip, Dict{{"standing", need}, {"fee", fee}});
        QCOMPARE(s.text, text);
        // The flag and the colour must agree with the text: "Buy" goes with buy set and MOSS, and
        // a "Need ..." text goes with buy unset and INK_300.
        QCOMPARE(s.buy, text == QLatin1String("Buy"));
        QCOMPARE(s.colour, s.buy ? QColor(Pal::MOSS) : Pal::INK_300);
    }

    void owned_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("count");
        // Hulls match on line as well as piece and class: the snapshot has a class 1 hull of line
        // "b", so "b" counts 1 and "c" counts 0. A row without a line matches the copy that has
        // none.
        QTest::newRow("hull, line matches") << R"({"kind":"hull","piece":"hull","class_id":1,"line":"b"})" << 1;
        QTest::newRow("hull, other line") << R"({"kind":"hull","piece":"hull","class_id":1,"line":"c"})" << 0;
        QTest::newRow("hull, no line on either side") << R"({"kind":"hull","piece":"hull","class_id":2})" << 1;
        // Modules ignore line, so the Raider jam copies with line "x" and with no line both count,
        // giving 2. The Sentry jam copy is left out because the merchant on show is "raiders".
        QTest::newRow("module, any line") << R"({"kind":"module","piece":"jam","class_id":0})" << 2;
        // A missing class_id is not read as class 0 here; otherwise the two jam copies of class 0
        // would be counted.
        QTest::newRow("module without class") << R"({"kind":"module","piece":"jam"})" << 0;
        QTest::newRow("goods") << R"({"kind":"part","material":"impact_coil"})" << 2;
        // The material can be named by "key" in place of "material". The count is the 30 units
        // held, not a number of lots.
        QTest::newRow("goods by key") << R"({"kind":"alloy","key":"tungsten_alloy"})" << 30;
        // Beacons are counted among the materials, under "beacon_" followed by the titan's name.
        QTest::newRow("beacon") << R"({"kind":"beacon","titan":"sentries"})" << 1;
        // Without a faction of its own the row takes the faction passed to owned(), here
        // "raiders", which matches the one corvan blueprint. Naming "sentries" finds none.
        QTest::newRow("corvan of the faction on show") << R"({"kind":"corvan"})" << 1;
        QTest::newRow("corvan of another faction") << R"({"kind":"corvan","faction":"sentries"})" << 0;
    }
    void owned()
    {
        QFETCH(QString, row);
        QFETCH(int, count);
        const Dict snap = obj(R"({"materials":{"impact_coil":2,"tungsten_alloy":30,"beacon_sentries":1},
          "blueprints":[{"kind":"copy","faction":"raiders","piece":"hull","class_id":1,"line":"b"},
                        {"kind":"copy","faction":"raiders","piece":"hull","class_id":2},
                        {"kind":"copy","faction":"raiders","piece":"jam","class_id":0,"line":"x"},
                        {"kind":"copy","faction":"raiders","piece":"jam","class_id":0},
                        {"kind":"copy","faction":"sentries","piece":"jam","class_id":0},
                        {"kind":"corvan","faction":"raiders"}]})");
        QCOMPARE(R::owned(snap, "raiders", obj(row.toUtf8().constData())), count);
    }

    // Everything a repaint shows is in the stamp; what it does not show is not.
    void stamp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("changes");
        QTest::newRow("another faction's standing") << "factions.factions.sentries.standing" << true;
        QTest::newRow("the standing log") << "factions.log" << true;
        QTest::newRow("the kinds") << "factions.kinds" << true;
        QTest::newRow("a merchant row") << "merchant.raiders" << true;
        QTest::newRow("a goods count") << "materials.impact_coil" << true;
        QTest::newRow("a blueprint") << "blueprints" << true;
        QTest::newRow("the rumour") << "rumour.price" << true;
        QTest::newRow("another merchant's rows") << "merchant.sentries" << false;
        QTest::newRow("the map") << "layer" << false;
    }
    void stamp()
    {
        QFETCH(QString, path);
        QFETCH(bool, changes);
        const char* base = R"({"factions":{"factions":{"raiders":{"standing":1.0},"sentries":{"standing":2.0}},"log":[],"kinds":{}},
          "merchant":{"raiders":[{"id":"a"}],"sentries":[{"id":"b"}]},"materials":{"impact_coil":1},"blueprints":[],
          "rumour":{"price":5},"layer":"surface"})";
        Dict snap = obj(base);
        // Changes the value at the path, whatever it is.
        const QStringList keys = path.split(u'.');
        // Walks down the path by recursion, changes the last value and puts each changed level
        // back into its parent on the way up. Wrapping the old value as [old, 1] makes it differ
        // whether it was a number, text, list or object. The lambda has to be a std::function with
        // a spelled-out type so that it can call itself.
        std::function<Var(const Var&, int)> bump = [&](const Var& at, int i) -> Var {
            if (i == keys.size()) return Var(Array{at, Var(1)});
            Dict d = at.to_dict();
            d.insert(keys[i], bump(d.value(keys[i]), i + 1));
            return Var(d);
        };
        const Dict changed = bump(Var(snap), 0).to_dict();
        // Both stamps use the same inputs, with everything but the faction left at its default, so
        // a difference can come only from the snapshot.
        R::StampInputs in;
        in.faction = "raiders";
        QCOMPARE(R::stamp(snap, in) != R::stamp(changed, in), changes);
    }

    // The expected costs fit a tenth of the reward, taken up to the next 0.1. A reward of 1.5
    // gives 0.15 and so 0.2, 2.5 gives 0.25 and so 0.3, and 0.3 gives 0.03 and so the smallest
    // cost, 0.1.
    void abandon_cost_data()
    {
        QTest::addColumn<double>("reward");
        QTest::addColumn<double>("cost");
        QTest::newRow("0.3") << 0.3 << 0.1;
        QTest::newRow("0.5") << 0.5 << 0.1;
        QTest::newRow("1.0") << 1.0 << 0.1;
        QTest::newRow("1.5") << 1.5 << 0.2;
        QTest::newRow("2.0") << 2.0 << 0.2;
        QTest::newRow("2.5") << 2.5 << 0.3;
    }
    void abandon_cost()
    {
        QFETCH(double, reward);
        QFETCH(double, cost);
        QCOMPARE(QString::asprintf("%.1f", R::abandon_cost(reward)), QString::asprintf("%.1f", cost));
        // The text comparison alone would accept an unrounded value such as 0.24 for 0.2. This
        // check makes sure the number itself is rounded, since it is also used in sums and not
        // just shown.
        QVERIFY(std::abs(R::abandon_cost(reward) - cost) < 1e-9);
    }

    void reroll_price_data()
    {
        QTest::addColumn<double>("standing");
        QTest::addColumn<QString>("text");
        // The reward is 1.5 in all rows, so the full price is its abandon cost, 0.2. With a
        // standing of 2.0 all of it is charged, with 0.1 only the 0.1 that is left, and at 0 or
        // below nothing.
        QTest::newRow("2.0") << 2.0 << "for -0.2 Raider standing (what abandoning it costs; never below 0)";
        QTest::newRow("0.1") << 0.1 << "for -0.1 Raider standing (what abandoning it costs; never below 0)";
        QTest::newRow("0") << 0.0 << "for no standing while yours is at 0 or below";
        QTest::newRow("-3") << -3.0 << "for no standing while yours is at 0 or below";
    }
    void reroll_price()
    {
        QFETCH(double, standing);
        QFETCH(QString, text);
        QCOMPARE(R::reroll_price_text(R::reroll_price(1.5, standing), "raiders"), text);
    }

    // The log runs from oldest to newest. take_reply() has to work out which lines of "now" came
    // after "saved" was taken, and then look for an answer among those alone.
    void take_reply_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QString>("reply");  // empty: the wait goes on
        QTest::newRow("nothing new") << QStringList{"a", "Offer rerolled."} << QStringList{"a", "Offer rerolled."} << "";
        QTest::newRow("an old line is ignored") << QStringList{"Offer rerolled: old", "b"} << QStringList{"Offer rerolled: old", "b", "c"} << "";
        // The search runs from the newest line back: "d" is no answer and is passed over, then
        // "Offer rerolled: fresh" is taken before the older "That offer is gone." is reached.
        QTest::newRow("the newest new line wins")
            << QStringList{"a"} << QStringList{"a", "That offer is gone.", "Offer rerolled: fresh", "d"} << "Offer rerolled: fresh";
        // The log has dropped "a" from its front, so positions no longer line up. The shared "b"
        // marks where the old part ends, and the line after it is new. The answer is recognised
        // with REROLL in capitals too.
        QTest::newRow("shifted log") << QStringList{"a", "b"} << QStringList{"b", "Could not REROLL now"} << "Could not REROLL now";
        // The two lists share no line, so nothing marks an old part and both lines count as new.
        QTest::newRow("a rolled-over log counts every line") << QStringList{"x", "y"} << QStringList{"Pick a faction.", "z"} << "Pick a faction.";
        QTest::newRow("quests closed") << QStringList{} << QStringList{"Quests are closed for now"} << "Quests are closed for now";
    }
    void take_reply()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, now);
        QFETCH(QString, reply);
        const auto got = R::take_reply(saved, now);
        QCOMPARE(got.value_or(QString()), reply);
        // Tells "no answer yet" from an answer that is empty text, which value_or() above would
        // show as the same thing.
        QCOMPARE(got.has_value(), !reply.isEmpty());
    }

    // The Raider hunt's four chips and their colours.
    void chips()
    {
        const Dict hunt = obj(R"({"kind":"hunt","reward":0.3,"rival":"sentries","rival_cost":0.2,"xp":10,"odds":"Rare drop"})");
        const QStringList chips = R::chip_parts(hunt, "raiders", true);
        QCOMPARE(chips, (QStringList{"+0.3 Raiders", "-0.2 Sentries", "+10 XP", "Rare drop"}));
        QCOMPARE(R::chip_colour(chips[0]), QColor(Pal::MOSS));
        QCOMPARE(R::chip_colour(chips[1]), QColor(Pal::FLARE));
        QCOMPARE(R::chip_colour(chips[2]), QColor(Pal::MOSS));
        // The odds chip has no plus or minus sign in front and gets the neutral colour.
        QCOMPARE(R::chip_colour(chips[3]), QColor(Pal::INK_200));
        const Dict rest = obj(R"({"kind":"hunt","restitution":true,"reward":1.5,"rival":"breakers","xp":30,"need":4,"layer":"tier-2"})");
        const QStringList hunt_chips = R::chip_parts(rest, "sentries", true);
        // The size is checked first because a failed QCOMPARE leaves the function, so the indexing
        // below cannot run past the end of a shorter list.
        QCOMPARE(hunt_chips.size(), 4);
        QVERIFY(hunt_chips[0].startsWith("Hunt 4 Breaker ships in "));
        QCOMPARE(hunt_chips.mid(1), (QStringList{"+1.5 Sentry standing", "+30 XP", "No docking needed"}));
        // On the active card a restitution hunt shows its plain chips.
        QCOMPARE(R::chip_parts(rest, "sentries", false), (QStringList{"+1.5 Sentries", "+30 XP"}));
    }

    void taxonomy()
    {
        // Sections and slots come out in a fixed order, not in row order: Hulls precede Modules
        // and weapon precedes jam although the rows say otherwise. An unfamiliar piece, "zz_new",
        // is kept and placed last, and the text entry "junk" is skipped.
        const Array rows = obj(R"({"r":[{"kind":"module","piece":"jam","class_id":0},{"kind":"hull","class_id":0},
                                        {"kind":"module","piece":"weapon"},{"kind":"module","piece":"zz_new"},"junk"]})").get_array("r");
        // The text stops right after "zz_new", so the label given to an unfamiliar piece is left
        // open.
        const QByteArray want = R"([["hull","Hulls",[]],["module","Modules",[["weapon","Weapon"],["jam","Jammer"],["zz_new",)";
        QVERIFY2(engine::json::write(Var(R::shop_taxonomy(rows))).startsWith(want), engine::json::write(Var(R::shop_taxonomy(rows))).constData());
        // The local variable hides the fixture function of the same name, so the leading :: is
        // needed to reach it.
        const QByteArray all = engine::json::write(Var(R::shop_taxonomy(::rows())));
        QVERIFY2(all.startsWith(R"([["titan","Dreadnought and Titan",[]],["goods","Goods",[]],["hull","Hulls",[]],["module","Modules",)"), all.constData());
    }

    // Which cards show, and which rows each keeps, by section, slot, class and "I can buy".
    void cards_data()
    {
        QTest::addColumn<bool>("can_only");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("cls");
        QTest::addColumn<QStringList>("cards");  // "key:id,id"
        // A class of -1 means no class filter.
        QTest::newRow("everything") << false << "all" << "" << -1
                                    << QStringList{"titan:beacon,corvan", "goods:coil,alloy", "hull:hull", "module:gun,nocls,jam"};
        QTest::newRow("modules") << false << "module" << "" << -1 << QStringList{"module:gun,nocls,jam"};
        // A slot narrows "all" to the card that has that slot; the other cards vanish instead of
        // staying empty.
        QTest::newRow("a slot under all") << false << "all" << "weapon" << -1 << QStringList{"module:gun,nocls"};
        QTest::newRow("class 2") << false << "module" << "" << 1 << QStringList{"module:gun"};
        // The filter counts classes from 0, so "class 1" is 0 here. A row without class_id passes
        // as class 0, unlike in owned(). The class 1 hull drops out but its card stays, and the
        // titan and goods cards ignore the class.
        QTest::newRow("class 1 counts a row without class") << false << "all" << "" << 0
                                                          << QStringList{"titan:beacon,corvan", "goods:coil,alloy", "hull:", "module:nocls,jam"};
        // With 1.0 standing and 5000 Scrip, jam (0.5, 1000), nocls (0.2, 10), coil (0.1, 900) and
        // alloy (0.2, 2500) are within reach. The gun fails on its fee of 900000, and the hull
        // (2.0), beacon (4.0) and corvan (10.0) fail on standing. Cards left without rows still
        // show.
        QTest::newRow("I can buy") << true << "all" << "" << -1 << QStringList{"titan:", "goods:coil,alloy", "hull:", "module:nocls,jam"};
        QTest::newRow("goods") << false << "goods" << "" << -1 << QStringList{"goods:coil,alloy"};
    }
    void cards()
    {
        QFETCH(bool, can_only);
        QFETCH(QString, section);
        QFETCH(QString, slot);
        QFETCH(int, cls);
        QFETCH(QStringList, cards);
        QStringList got;
        for (const R::Card& c : R::shop_cards(rows(), R::Filter{can_only, section, slot, cls}, 1.0, 5000))
            got << c.key + u':' + ids(c.rows).join(u',');
        QCOMPARE(got, cards);
    }

    // A merchant selling nothing still paints the Hulls and Modules cards.
    void empty_merchant()
    {
        QStringList got;
        for (const R::Card& c : R::shop_cards(Array(), R::Filter{}, 0.0, 0)) got << c.key;
        QCOMPARE(got, (QStringList{"hull", "module"}));
        // The taxonomy, unlike the cards, lists only what the rows contain, so it has no entries
        // here.
        QVERIFY(R::shop_taxonomy(Array()).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        // The faction word in front and "copy" at the end are cut from the label, as the merchant
        // already implies them.
        QTest::newRow("module") << R"({"kind":"module","label":"Raider Jammer copy"})" << "Jammer";
        QTest::newRow("hull") << R"({"kind":"hull","label":"Raider Frigate copy"})" << "Frigate";
        QTest::newRow("goods lot") << R"({"kind":"alloy","label":"Tungsten Alloy","lot":10})" << "Tungsten Alloy x10";
        QTest::newRow("goods one") << R"({"kind":"part","label":"Impact Coil"})" << "Impact Coil";
        // This row has no label, so the name is built from the titan's faction in its singular
        // form. The corvan row below has a label, "x", that is ignored.
        QTest::newRow("beacon") << R"({"kind":"beacon","titan":"sentries"})" << "Sentry Titan Beacon";
        QTest::newRow("corvan") << R"({"kind":"corvan","label":"x"})" << "Dreadnought Corvan";
    }
    void names()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QCOMPARE(R::shop_name(obj(row.toUtf8().constData()), "raiders"), name);
    }

    void card_tip()
    {
        // The three checks cover what may follow the price: the missing Scrip when none is owned,
        // the count owned, which takes the place of the shortfall even though 10 Scrip is still
        // too little, and nothing when the purchase can go ahead.
        const Dict gun{{"standing", 0.1}, {"fee", 900000}};
        QCOMPARE(R::card_tip(gun, 0, R::status(5.0, 10, gun)), QStringLiteral("costs 0.1 standing and 900,000 Scrip. Need 900,000 Scrip."));
        QCOMPARE(R::card_tip(gun, 2, R::status(5.0, 10, gun)), QStringLiteral("costs 0.1 standing and 900,000 Scrip. You own 2."));
        QCOMPARE(R::card_tip(gun, 0, R::status(5.0, 1000000, gun)), QStringLiteral("costs 0.1 standing and 900,000 Scrip."));
    }

    void rumour_state_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<qint64>("scrip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("30,000 Scrip") << "" << true << qint64(30000) << "Buy" << "";
        QTest::newRow("10 Scrip") << "" << true << qint64(10) << "Need 25,000 Scrip" << "You need 25,000 Scrip.";
        QTest::newRow("why") << "No rumours for you." << true << qint64(30000) << "Buy" << "No rumours for you.";
        // Being undocked comes before the other obstacles: the row also has a "why" and too little
        // Scrip, yet the reason speaks only of docking and the text stays "Buy".
        QTest::newRow("undocked") << "No rumours for you." << false << qint64(10) << "Buy" << "Dock at a Raider station or outpost to buy.";
    }
    void rumour_state()
    {
        QFETCH(QString, why);
        QFETCH(bool, docked);
        QFETCH(qint64, scrip);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        // The first part is the button's text and the second the reason against buying, empty if
        // there is none. With 1 held of a cap of 3, the cap is not reached in these rows.
        const auto [t, r] = R::rumour_state(Dict{{"price", 25000}, {"held", 1}, {"cap", 3}, {"why", why}}, docked, scrip, "raiders");
        QCOMPARE(t, text);
        QCOMPARE(r, reason);
    }

    void log_time_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("shown");
        const qint64 new_year = 1767225600;  // 2026-01-01 00:00 UTC
        const qint64 july = 1783080000;      // 2026-07-03 12:00 UTC
        QTest::newRow("UTC") << new_year << "UTC" << "01-01 00:00";
        QTest::newRow("UTC+60") << new_year << "+3600" << "01-01 01:00";
        // The two Berlin rows show that the offset must be looked up for the moment logged: one
        // hour ahead of UTC in January, two in July, so 12:00 becomes 14:00.
        QTest::newRow("winter in Berlin") << new_year << "Europe/Berlin" << "01-01 01:00";
        QTest::newRow("summer in Berlin") << july << "Europe/Berlin" << "07-03 14:00";
    }
    void log_time()
    {
        QFETCH(qint64, at);
        QFETCH(QString, zone);
        QFETCH(QString, shown);
        // A leading plus marks a fixed offset in seconds, so "+3600" is one hour; other text is
        // taken as a time zone name.
        const QTimeZone z = zone.startsWith(u'+') ? QTimeZone(zone.mid(1).toInt())
                                                  : QTimeZone(zone.toUtf8());
        // Named zones depend on the time zone data of the machine. A missing zone fails here, not
        // as a puzzling wrong time below.
        QVERIFY(z.isValid());
        QCOMPARE(R::log_time(at, z), shown);
    }

    void money_and_words()
    {
        QCOMPARE(R::thousands(900000), QStringLiteral("900,000"));
        QCOMPARE(R::thousands(25000), QStringLiteral("25,000"));
        QCOMPARE(R::thousands(999), QStringLiteral("999"));
        // Grouping counts digits from the right and leaves the minus sign out of the count.
        QCOMPARE(R::thousands(-1234567), QStringLiteral("-1,234,567"));
        // The last two words are joined by a no-break space so that the last one cannot wrap onto
        // a line alone. A text of just two words is left as it is.
        QCOMPARE(R::no_widow("Hunt three patrols"), QStringLiteral("Hunt three\u00A0patrols"));
        QCOMPARE(R::no_widow("Two words"), QStringLiteral("Two words"));
        QCOMPARE(R::plural("raiders"), QStringLiteral("Raiders"));
        QCOMPARE(R::plural("sentries"), QStringLiteral("Sentries"));
        // With no kinds to look in, the word is made from the key itself: underscores become
        // spaces and each word gets a capital.
        QCOMPARE(R::kind_word(Dict(), "deep_survey"), QStringLiteral("Deep Survey"));
    }
};

// The class is declared in a .cpp file, so the code that moc generates for it has to be included
// below, after the class definition.
QTEST_MAIN(MerchantRulesTest)
#include "merchant_rules_test.moc"
