// The Structures tab driven at points of the window: the gate of "Build here", the patch words,
// the Build review (its rows, what closes it, the quote it sends), the storehouse cards (open
// tab, over-line, ids per card, the two-press purchase) and your structures (detail lines, the
// new row brought into view once), plus the fixed picture map.

#include "art/structure_pictures.h"
#include "charter/charter_tab_registry.h"
#include "holdings/store_card.h"
#include "holdings/structure_build_rules.h"
#include "holdings/structure_list_rules.h"
#include "holdings/structures_tab.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_twice.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "tests/charter/charter_rig.h"
#include "tests/support/json_obj.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>

using engine::Array;
using engine::Dict;
using engine::Var;
using Rules = StructureBuildRules;
using List = StructureListRules;

namespace {

// The snapshot that most of the tests start from and then alter. Its numbers are chosen to be
// traced: treasury 50,000,000 less the Bastion's 32,000,000 leaves 18,000,000, 120 iron less 100
// leaves 20, and lithium is in the Garrison's bill but not in materials, so it runs to -5. The
// Garrison also has two differing counts, 5 on the kind itself and 1 in the land's built. Kind
// order matters: garrison is index 0 and bastion is index 1, which set_kind callers rely on.
const char* SNAP = R"({"name":"Vessa Kade","log":["a"],"quanta":4,
  "materials":{"iron":120,"copper":40},
  "charter":{"id":"c1","name":"Lantern Reach","my_role":"lead","treasury":50000000,"members":[{"name":"Vessa Kade"}]},
  "ships":[{"id":7,"in_space":true,"selected":true,"layer":"surface","cell":[12,9],"name":"Kestrel"}],
  "structures":{"can_build":true,"kinds":[
    {"type":"garrison","label":"Garrison","cap":3,"built":5,"what":["Guns for the Bastion."],"hull":9000,"hours":6,"gun":40,
     "bill":{"iron":100,"copper":20,"lithium":5}},
    {"type":"bastion","label":"Bastion","cap":1,"bill":{"iron":10},"quote_id":"q-1","scrip":32000000,"daily_fee":4000000,
     "priced_regions":3,"sprawl_multiplier":1.064}],
   "land":{"region":"Ashfall Reach","held":false,"online":true,"built":{"garrison":1},"regions":3},
   "mine":[{"id":"s1","type":"outpost","state":"online","label":"<b>Watch</b>","layer":"surface","cell":[3,4],"hull":300,"hull_max":400,"level":2}]}})";

// Returns base with the value at a dotted path replaced. It recurses on the first key and inserts
// the changed child back into its parent on the way out, so "structures.land.online" rewrites
// online, then land, then structures. The last key may be new, as with "claims". It can set a key,
// even to null, but not remove one, and it steps through dicts only; list entries need set_kind or
// a whole new array.
Dict with(Dict base, const QString& path, const Var& value)
{
    const QStringList keys = path.split(u'.');
    if (keys.size() == 1) {
        base.insert(path, value);
        return base;
    }
    base.insert(keys.first(), with(base.get_dict(keys.first()), keys.mid(1).join(u'.'), value));
    return base;
}

// The leading :: is essential. Inside this namespace a plain obj() would find this overload first,
// turn the char pointer back into a QString and recurse without end. The UTF-8 bytes are a
// temporary that lives just until the call returns.
Dict obj(const QString& json) { return ::obj(json.toUtf8().constData()); }

Dict kind_at(const Dict& snap, int i) { return snap.get_dict(QStringLiteral("structures")).get_array(QStringLiteral("kinds")).value(i).dict(); }

// Covers what with() cannot reach, an entry inside the kinds array. The entry is taken out,
// changed, stored back at index i and the whole array written into the snapshot again. The index
// must already exist.
Dict set_kind(const Dict& snap, int i, const QString& key, const Var& value)
{
    Array kinds = snap.get_dict(QStringLiteral("structures")).get_array(QStringLiteral("kinds"));
    Dict k = kinds.value(i).dict();
    k.insert(key, value);
    kinds[i] = Var(k);
    return with(snap, QStringLiteral("structures.kinds"), Var(kinds));
}

// A charter rig opened straight on the Structures tab. The tests use width 500 for the narrow look
// and 900 for the wide one, and they expect different texts from the two.
struct Rig : CharterRig {
    explicit Rig(int width, const Dict& s = obj(SNAP)) : CharterRig(width, 900)
    {
        // The tab must be registered before open() names it. The cast makes the lambda return the
        // base pointer rather than StructuresTab.
        CharterTabRegistry::set(QStringLiteral("structures"), [] { return static_cast<CharterHostedTab*>(new StructuresTab()); });
        open(s, QStringLiteral("structures"));
    }
    // The registry outlives the rig, so the entry is taken out again here. It runs before the base
    // rig is torn down. Where two rigs are alive together they share this one entry, and the first
    // to go removes it for both; a rig made later registers it anew.
    ~Rig() { CharterTabRegistry::remove(QStringLiteral("structures")); }
    QWidget* card(const QString& type) const { return find<QWidget>(QStringLiteral("Kind_") + type); }
    // The buttons on all cards share the object name BuildHere, so the search has to start from
    // the card of the wanted type. A missing card gives null, which callers must expect before
    // they press or read the button.
    TipButton* build_of(const QString& type) const { return card(type) ? find<TipButton>(QStringLiteral("BuildHere"), card(type)) : nullptr; }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Tests share no rig: each builds its own, so a failed check that
// returns early leaves no widgets behind for the next.
class StructuresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even a failed one. The test
    // clock is global, so without the reset a time set by your_structures would carry over into
    // later tests.
    void cleanup() { Kit::test_now = 0.0; }

    void gate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("land");
        QTest::addColumn<bool>("ship");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("classic at cap") << R"({"type":"post","built":1,"cap":1})" << "" << true << false << "the charter already has 1 of 1.";
        QTest::newRow("classic under cap") << R"({"type":"post","built":0,"cap":1})" << "" << true << true << "";
        QTest::newRow("held region") << R"({"type":"bastion","built":0})" << R"({"region":"Vey","held":true})" << true << false
                                     << "your charter already holds Vey.";
        // The region's count decides here, not the kind's own: built is 0 on the kind but 3 in the
        // land, and 3 against a cap of 3 closes the gate.
        QTest::newRow("add-on at regional cap, own built ignored")
            << R"({"type":"garrison","cap":3,"built":0})" << R"({"region":"Vey","held":true,"built":{"garrison":3}})" << true << false
            << "Vey already has 3 of up to 3.";
        // The kind claims 5 built against a cap of 1, yet the expected reason is the offline
        // Bastion, so the cap must not be what the player is told.
        QTest::newRow("land offline") << R"({"type":"drill","cap":1,"built":5})" << R"({"region":"Vey","held":true,"online":false})" << true
                                      << false << "The region's Bastion must be online.";
        // With no built given the count stands below the cap of 1, which leaves the docked ship as
        // the sole reason to refuse.
        QTest::newRow("no ship") << R"({"type":"post","cap":1})" << "" << false << false << "Undock a ship first.";
        // A reason that comes with the quote is shown word for word; the next row drops it and
        // expects the stock sentence instead.
        QTest::newRow("quote unavailable") << R"({"type":"post","quote_id":"q","available":false,"reason":"No room here."})" << "" << true
                                           << false << "No room here.";
        QTest::newRow("quote unavailable, no reason") << R"({"type":"post","quote_id":"q","available":false})" << "" << true << false
                                                      << "Construction is unavailable here.";
        QTest::newRow("quote without id") << R"({"type":"post","quote_id":""})" << "" << true << false << "";
        // A quote_id key that is present but null still marks the kind as quoted. It must not fall
        // back to the unquoted path, where the same kind with a ship in space would be allowed.
        QTest::newRow("quote with a null id") << R"({"type":"post","quote_id":null})" << "" << true << false << "";
    }
    void gate()
    {
        QFETCH(QString, kind);
        QFETCH(QString, land);
        QFETCH(bool, ship);
        QFETCH(bool, enabled);
        QFETCH(QString, reason);
        // The one ship carries no selected flag, so the gate has to accept it on in_space alone
        // for the enabled row to pass.
        const Dict snap{{"ships", Array{Var(Dict{{"in_space", ship}, {"cell", Array{1, 1}}})}}};
        // The third argument is true just for rows that give a land. It switches the gate from the
        // kind's own count to the rules about the region.
        const Rules::Gate g = Rules::gate(obj(kind), land.isEmpty() ? Dict() : obj(land), !land.isEmpty(), snap);
        QCOMPARE(g.enabled, enabled);
        QCOMPARE(g.reason, reason);
    }

    void patch_words_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("both");
        QTest::addColumn<QString>("words");
        // The surcharge is a fraction, so 0.5 reads as +50%. The map's name is put in front when
        // the second column is true.
        QTest::newRow("main map") << R"({"map":"main","patches":2,"surcharge":0.5})" << true << "Main map: 2 patches: upkeep +50%";
        QTest::newRow("rift") << R"({"map":"rift","patches":3,"surcharge":1.0})" << true << "Rift: 3 patches: upkeep +100%";
        // An empty line falls back to one patch and no surcharge, and then the upkeep part is left
        // out altogether.
        QTest::newRow("one line") << R"({})" << false << "1 patch";
        // 0.125 is 12.5%, which must round up to 13 and not be cut to 12.
        QTest::newRow("rounded") << R"({"patches":2,"surcharge":0.125})" << false << "2 patches: upkeep +13%";
    }
    void patch_words()
    {
        QFETCH(QString, line);
        QFETCH(bool, both);
        QFETCH(QString, words);
        QCOMPARE(Rules::patch_words(obj(line), both), words);
    }

    void new_patch_warning()
    {
        // The preview names no map, which is why the words must not mention the Rift.
        const Dict preview = obj(R"({"new_patch":true,"patches_after":2,"surcharge_after":0.5,"bill_now":812252,"bill_after":1827567})");
        const QString w = Rules::new_patch_words(preview);
        QVERIFY(w.contains(QStringLiteral("makes 2 patches: upkeep +50%")));
        QVERIFY(w.contains(QStringLiteral("from 812,252 to 1,827,567 Scrip a day")));
        QVERIFY(!w.contains(QStringLiteral("Rift")));
        // The unquoted one-map Bastion card warns and hands the warning to its review.
        Dict snap = with(obj(SNAP), QStringLiteral("structures.land.bastion_preview"), Var(preview));
        // The fixture's Bastion carries a quote, so it is replaced by one without. The land stays
        // unheld, which keeps its button open.
        snap = with(snap, QStringLiteral("structures.kinds"), Var(Array{Var(obj(R"({"type":"bastion","label":"Bastion","bill":{"iron":10}})"))}));
        Rig r(500, snap);
        QVERIFY(r.find<QLabel>(QStringLiteral("Warning"), r.card(QStringLiteral("bastion"))));
        r.press(r.build_of(QStringLiteral("bastion")));
        QVERIFY(r.sheet->review_box()->is_open());
        // The review repeats the warning as its last row, character for character, so the card and
        // the review cannot tell the player different things.
        QCOMPARE(r.review_rows().last(), w);
    }

    // One-map look, region held, three kinds: the buttons, the caps lines and the pill.
    void one_map_cards()
    {
        // The region already has its Bastion and 3 garrisons but no drill, so of the three kinds
        // below just the drill may still be built.
        Dict snap = with(obj(SNAP), QStringLiteral("structures.land"),
                         Var(obj(R"({"region":"Vey","held":true,"online":true,"built":{"bastion":1,"garrison":3}})")));
        // The garrison's own count of 5 is a decoy. The texts expected further down, "3 here" and
        // "3 of 3 built", come from the region's 3.
        snap = with(snap, QStringLiteral("structures.kinds"),
                    Var(Array{Var(obj(R"({"type":"bastion","cap":1})")), Var(obj(R"({"type":"garrison","cap":3,"built":5})")),
                              Var(obj(R"({"type":"drill","cap":1,"gun":0})"))}));
        {
            Rig r(500, snap);
            QCOMPARE(r.build_of(QStringLiteral("bastion"))->isEnabled(), false);
            QCOMPARE(r.build_of(QStringLiteral("garrison"))->isEnabled(), false);
            QCOMPARE(r.build_of(QStringLiteral("drill"))->isEnabled(), true);
            QVERIFY(r.shows_text(QStringLiteral("One per region")));
            QVERIFY(r.shows_text(QStringLiteral("Up to 3 per Bastion")));
            QVERIFY(r.shows_text(QStringLiteral("3 here")));
            // A gun value of 0 means the line is dropped, not printed with a zero.
            QVERIFY(!r.shows_text(QStringLiteral("Gun 0 every 2 s")));
            // The narrow cards must not use the wide look's "3 of 3 built" wording. Hidden labels
            // are let through because findChildren returns them as well.
            for (QLabel* l : r.sheet->findChildren<QLabel*>()) QVERIFY(!(l->isVisible() && l->text().endsWith(QStringLiteral(" built"))));
            // Every button of a card has a tooltip, disabled or not.
            for (TipButton* b : r.all<TipButton>(QStringLiteral("BuildHere"))) QVERIFY(!b->toolTip().isEmpty());
        }
        {
            Rig r(900, snap);
            QVERIFY(r.shows_text(QStringLiteral("Region held")));
            QVERIFY(r.shows_text(QStringLiteral("3 of 3 built")));
        }
        // The drill was enabled with the same data a moment ago, so the offline land is the one
        // thing that can disable it here.
        Rig off(500, with(snap, QStringLiteral("structures.land.online"), false));
        QVERIFY(!off.build_of(QStringLiteral("drill"))->isEnabled());
        QVERIFY(off.build_of(QStringLiteral("drill"))->toolTip().contains(QStringLiteral("Bastion must be online")));
    }

    // A player whose role may not build, and a pilot outside a charter, see no "Build here".
    void no_right()
    {
        Rig r(500, with(obj(SNAP), QStringLiteral("structures.can_build"), false));
        QVERIFY(r.all<TipButton>(QStringLiteral("BuildHere")).isEmpty());
        QVERIFY(r.shows_text(QStringLiteral("Only the lead and quartermasters build.")));
        // An empty charter dict stands for a pilot without a charter. The snapshot still has a
        // structure in mine, so the check on YourStructures shows that the section depends on the
        // charter and not on an empty list.
        Rig out(500, with(obj(SNAP), QStringLiteral("charter"), Var(Dict())));
        QVERIFY(out.all<TipButton>(QStringLiteral("BuildHere")).isEmpty());
        QVERIFY(out.shows_text(QStringLiteral("Join or found a charter to build these.")));
        QVERIFY(!out.find<QWidget>(QStringLiteral("YourStructures")));
    }

    void quoted_card()
    {
        // In daily_scrip mode upkeep is an object with one total, where land_summary also uses a
        // list with an entry per map.
        Dict snap = with(obj(SNAP), QStringLiteral("claims"), Var(obj(R"({"upkeep":{"mode":"daily_scrip","daily_total":4000000}})")));
        Rig r(500, snap);
        QWidget* card = r.card(QStringLiteral("bastion"));
        QVERIFY(card);
        const QString quote = r.find<QLabel>(QStringLiteral("Quote"), card)->text();
        QVERIFY(quote.contains(QStringLiteral("Charter treasury: 32,000,000 Scrip")));
        QVERIFY(quote.contains(QStringLiteral("upkeep 4,000,000 Scrip/day")));
        // Built from the quote's own fields: priced_regions 3 and sprawl_multiplier 1.064.
        QCOMPARE(r.find<QLabel>(QStringLiteral("Basis"), card)->text(), QStringLiteral("Construction basis: 3 regions \u00b7 \u00d71.064"));
        QCOMPARE(r.find<QLabel>(QStringLiteral("Summary"), card)->text(),
                 QStringLiteral("Claims one eligible region; daily upkeep is a flat Scrip fee."));
        // The fee is flat under daily billing, so no label on the card, hidden ones included, may
        // show a percentage.
        for (QLabel* l : card->findChildren<QLabel*>()) QVERIFY(!l->text().contains(u'%'));
    }

    // The review: its rows, the quote it sends, and what closes it.
    void review()
    {
        Rig r(500);
        r.press(r.build_of(QStringLiteral("bastion")));
        QVERIFY(r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->review_box()->title_text(), QStringLiteral("Build a Bastion here?"));
        QStringList rows = r.review_rows();
        QVERIFY(rows.contains(QStringLiteral("the active ship's sector in Ashfall Reach")));
        QVERIFY(rows.contains(QStringLiteral("Treasury: 32,000,000 Scrip")));
        // The treasury before and after: 50,000,000 less the quoted 32,000,000.
        QVERIFY(rows.contains(QStringLiteral("50,000,000 \u2192 18,000,000")));
        // An identical snapshot keeps it; confirming sends the quote shown.
        r.push(obj(SNAP));
        QVERIFY(r.sheet->review_box()->is_open());
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.size(), 1);
        QCOMPARE(r.ops.last(), (Dict{{"op", "structure_build"}, {"type", "bastion"}, {"quote_id", "q-1"}}));

        // A bill against the stash: 120 → 20 iron, 0 → -5 lithium; an unquoted kind sends no quote.
        r.press(r.build_of(QStringLiteral("garrison")));
        rows = r.review_rows();
        QVERIFY(rows.contains(QStringLiteral("Stash: 100 Iron")));
        QVERIFY(rows.contains(QStringLiteral("120 \u2192 20")));
        QVERIFY(rows.contains(QStringLiteral("0 \u2192 -5")));
        // Being 5 lithium short is shown in the review but does not block confirming; the order
        // still goes out.
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), (Dict{{"op", "structure_build"}, {"type", "garrison"}}));
    }

    // The change column is a keyword that review_closes turns into one altered snapshot. The says
    // column is just a part of the status text, so the rest of the sentence may be reworded
    // freely.
    void review_closes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("says");
        QTest::newRow("one-cell move") << "ships" << "ship moved";
        QTest::newRow("new quote") << "quote" << "ship moved or the Bastion's place or count changed";
        QTest::newRow("quote unavailable") << "available" << "Build review closed";
        QTest::newRow("no right") << "right" << "Your role can no longer build, so the Build review closed.";
    }
    void review_closes()
    {
        QFETCH(QString, change);
        QFETCH(QString, says);
        Rig r(500);
        r.press(r.build_of(QStringLiteral("bastion")));
        QVERIFY(r.sheet->review_box()->is_open());
        Dict next = obj(SNAP);
        // The ship's cell goes from [12,9] to [12,10]. One cell is enough to close the review,
        // since the build would land in another sector than the one shown.
        if (change == QLatin1String("ships"))
            next = with(next, QStringLiteral("ships"), Var(Array{Var(obj(R"({"id":7,"in_space":true,"selected":true,"layer":"surface","cell":[12,10]})"))}));
        // Index 1 is the Bastion. Its price is unchanged, so the new id by itself must close the
        // review; otherwise confirming would send a quote that no longer stands.
        if (change == QLatin1String("quote")) next = set_kind(next, 1, QStringLiteral("quote_id"), QStringLiteral("q-2"));
        if (change == QLatin1String("available")) next = set_kind(next, 1, QStringLiteral("available"), false);
        if (change == QLatin1String("right")) next = with(next, QStringLiteral("structures.can_build"), false);
        r.push(next);
        QVERIFY(!r.sheet->review_box()->is_open());
        QVERIFY2(r.sheet->status_line()->text().contains(says), qPrintable(r.sheet->status_line()->text()));
        // Closing must not send anything: the player has not confirmed.
        QVERIFY(r.ops.isEmpty());
        if (change == QLatin1String("quote")) {
            // The new quote is on the rebuilt card, and a new review sends it.
            r.press(r.build_of(QStringLiteral("bastion")));
            r.press(r.sheet->review_box()->primary_button());
            QCOMPARE(r.ops.last().get_text(QStringLiteral("quote_id")), QStringLiteral("q-2"));
        }
    }

    // The land summary: the narrow head's pills, the wide tiles, the patch pills only outside
    // daily billing, and the treasury tile without a treasury.
    void land_summary()
    {
        // Patch billing: a day's bill plus one upkeep entry per map. The Rift entry has one patch
        // and surcharge 0, so its pill reads "1 patch" with no percentage.
        Dict snap = with(obj(SNAP), QStringLiteral("claims"),
                         Var(obj(R"({"bill_day":830000,"upkeep":[{"map":"main","patches":2,"surcharge":0.5},{"map":"rift","patches":1,"surcharge":0}]})")));
        snap = with(snap, QStringLiteral("structures.land.held"), true);
        {
            Rig r(500, snap);
            QVERIFY(r.shows_text(QStringLiteral("Holds 3 regions")));
            QVERIFY(r.shows_text(QStringLiteral("Upkeep 830,000 Scrip a day")));
            QVERIFY(r.shows_text(QStringLiteral("Main map: 2 patches: upkeep +50%")));
            QVERIFY(r.shows_text(QStringLiteral("Rift: 1 patch")));
        }
        {
            Rig r(900, with(snap, QStringLiteral("charter.treasury"), Var()));
            QVERIFY(r.shows_text(QStringLiteral("830,000")));
            QVERIFY(r.shows_text(QStringLiteral("3 regions")));
            QVERIFY(r.shows_text(QStringLiteral("Main map: 2 patches: upkeep +50%")));
            QVERIFY(r.find<QLabel>(QStringLiteral("BuildNote"))->text().contains(QStringLiteral("sector: Kestrel is at ")));
        }
        Dict bare = snap;
        // The treasury key has to be erased by hand because with() can set it to null but not take
        // it out.
        Dict charter = bare.get_dict(QStringLiteral("charter"));
        charter.erase(QStringLiteral("treasury"));
        bare.insert(QStringLiteral("charter"), charter);
        bare = with(bare, QStringLiteral("claims"), Var(obj(R"({"upkeep":{"mode":"daily_scrip","daily_total":830000}})")));
        // With no ships the note must say that the player is docked instead of naming the Kestrel.
        bare = with(bare, QStringLiteral("ships"), Var(Array{}));
        Rig r(900, bare);
        QVERIFY(r.shows_text(QStringLiteral("Not shown")));
        QVERIFY(r.shows_text(QStringLiteral("830,000")));
        // Under daily billing the summary must not speak of patches. Only visible labels count.
        for (QLabel* l : r.sheet->findChildren<QLabel*>()) QVERIFY(!(l->isVisible() && l->text().contains(QStringLiteral("patch"))));
        QVERIFY(r.find<QLabel>(QStringLiteral("BuildNote"))->text().startsWith(
            QStringLiteral("\"Build here\" deploys at the active ship's sector; you are docked, so there is no ship in space. Materials")));
    }

    void open_tab_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("open");
        // The remembered tab wins even though it is empty and c holds something.
        QTest::newRow("remembered grid tab") << "b" << "b";
        // Tab s still exists and has the highest use, 4, but it is now of kind stacks. It is
        // passed over, and the first grid tab in use is c with 2.
        QTest::newRow("remembered tab no longer grid") << "s" << "c";
        QTest::newRow("nothing remembered: first used") << "" << "c";
    }
    void open_tab()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, open);
        const Dict store = obj(R"({"tabs":{"tabs":[{"id":"s","kind":"stacks","used":4},{"id":"a","kind":"grid","used":0},
                                                    {"id":"b","kind":"grid","used":0},{"id":"c","kind":"grid","used":2}]}})");
        QCOMPARE(StoreCard::open_tab(store, remembered).get_text(QStringLiteral("id")), open);
        // With nothing remembered and no tab in use, the last resort is the first grid tab.
        QCOMPARE(StoreCard::open_tab(obj(R"({"tabs":{"tabs":[{"id":"a","kind":"grid"},{"id":"b","kind":"grid"}]}})"), QString())
                     .get_text(QStringLiteral("id")),
                 QStringLiteral("a"));
    }

    void storehouses()
    {
        // The player has 4 Quanta, so the row at 3 can be bought and the tab at 10 cannot. The
        // size of 72 is 6 rows of 12 columns, well below the 20 rows allowed.
        const char* store = R"({"materials":{"iron":3},"items":[{"id":"m1","name":"Pulse laser","tab":"weapons","cell":4}],
          "tabs":{"tab_price":10,"tabs":[{"id":"weapons","name":"Weapons","kind":"grid","used":1,"size":72,"rows":6,"rows_max":20,"cols":12,"row_price":3},
                                          {"id":"hull","name":"Hull fittings","kind":"grid","used":0,"size":36},
                                          {"id":"custom_1","name":"Fleet","kind":"grid","used":0,"size":12},
                                          {"id":"goods","kind":"stacks"}]}})";
        Array mine;
        mine.append(Var(with(obj(R"({"id":"h1","type":"storehouse","state":"online","layer":"surface","cell":[1,2]})"), QStringLiteral("store"), Var(obj(store)))));
        mine.append(Var(with(obj(R"({"id":"h2","type":"storehouse","state":"online","layer":"surface","cell":[5,6]})"), QStringLiteral("store"), Var(obj(store)))));
        // Still being built and without a store, so it must get no storehouse card.
        mine.append(Var(obj(R"({"id":"h3","type":"storehouse","state":"building","layer":"surface","cell":[7,7],"ready_at":100})")));
        Dict snap = with(obj(SNAP), QStringLiteral("structures.mine"), Var(mine));
        snap = with(snap, QStringLiteral("stash"), Var(Array{Var(obj(R"({"id":"x1","name":"Drive coil"})"))}));
        Rig r(500, snap);
        QVERIFY(!r.find<QWidget>(QStringLiteral("Store_h3")));
        QWidget* h1 = r.find<QWidget>(QStringLiteral("Store_h1"));
        QWidget* h2 = r.find<QWidget>(QStringLiteral("Store_h2"));
        QVERIFY(h1 && h2);
        // One chip for each of the three grid tabs. The goods tab is of kind stacks and gets none.
        QCOMPARE(r.all<QWidget>(QStringLiteral("StoreTab_weapons"), h1).size() + r.all<QWidget>(QStringLiteral("StoreTab_hull"), h1).size() +
                     r.all<QWidget>(QStringLiteral("StoreTab_custom_1"), h1).size(),
                 3);
        QVERIFY(!r.find<QWidget>(QStringLiteral("StoreTab_goods"), h1));
        QVERIFY(r.find<QLabel>(QStringLiteral("StoreCount"), h1)->text().startsWith(QStringLiteral("Weapons 1 / 72")));
        QVERIFY(r.find<TipButton>(QStringLiteral("BuyRow"), h1)->isEnabled());
        QVERIFY(!r.find<TipButton>(QStringLiteral("BuyTab"), h1)->isEnabled());
        QVERIFY(r.find<TipButton>(QStringLiteral("StoreModule"), h1)->isEnabled());

        // Each card's Store sends its own id with what was picked on that card.
        auto* qty = r.find<QSpinBox>(QStringLiteral("StoreQty"), h2);
        qty->setValue(2);
        r.press(r.find<TipButton>(QStringLiteral("Store"), h2));
        QCOMPARE(r.ops.last(), (Dict{{"op", "store_in"}, {"id", "h2"}, {"type", "mat:iron"}, {"qty", 2}}));
        r.press(r.find<TipButton>(QStringLiteral("Store"), h1));
        QCOMPARE(r.ops.last(), (Dict{{"op", "store_in"}, {"id", "h1"}, {"type", "mat:iron"}, {"qty", 1}}));
        // Takes out the whole stock of the picked material, the 3 iron in the store, whatever the
        // amount box says; that box was set to 2.
        r.press(r.find<TipButton>(QStringLiteral("TakeAll"), h2));
        QCOMPARE(r.ops.last(), (Dict{{"op", "store_out"}, {"id", "h2"}, {"type", "mat:iron"}, {"qty", 3}}));

        // Pressing the Fleet chip shows its name field; a name of blanks sends nothing.
        r.press(r.find<QWidget>(QStringLiteral("StoreTab_custom_1"), h1));
        // The card is looked up afresh after the chip is pressed, so that the checks below do not
        // lean on the earlier pointer if the press rebuilt it.
        h1 = r.find<QWidget>(QStringLiteral("Store_h1"));
        auto* name = r.find<QLineEdit>(QStringLiteral("TabName"), h1);
        QVERIFY(name && r.find<TipButton>(QStringLiteral("Rename"), h1));
        const int sent = r.ops.size();
        r.type(name, QStringLiteral("   "));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(r.ops.size(), sent);
        // The blanks around the name are trimmed before it is sent, and the store id goes along
        // because both storehouses have a custom_1 tab.
        r.type(name, QStringLiteral(" Spare "));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(r.ops.last(), (Dict{{"op", "stash_tab_name"}, {"tab", "custom_1"}, {"name", "Spare"}, {"store", "h1"}}));
    }

    void over_line()
    {
        // 75 used of 72 is 3 too many. The count line must open with the mark and end this part
        // with the excess.
        const char* store = R"({"tabs":{"tabs":[{"id":"weapons","name":"Weapons","kind":"grid","used":75,"size":72,"over":3,"row_price":3}]}})";
        Array mine{Var(with(obj(R"({"id":"h1","type":"storehouse","state":"online","layer":"surface","cell":[1,2]})"), QStringLiteral("store"), Var(obj(store))))};
        Rig r(500, with(obj(SNAP), QStringLiteral("structures.mine"), Var(mine)));
        QLabel* count = r.find<QLabel>(QStringLiteral("StoreCount"));
        QVERIFY(count->text().startsWith(QStringLiteral("! Weapons 75 / 72 \u00b7 over by 3")));
    }

    // The press-twice purchase: a first press arms it, a second within 4 s sends once, an
    // unanswered arm returns after 4 s, and a refusal puts a waiting one back.
    void two_press()
    {
        const char* store = R"({"tabs":{"tabs":[{"id":"weapons","name":"Weapons","kind":"grid","used":1,"size":72,"rows":6,"rows_max":20,"cols":12,"row_price":3}]}})";
        Array mine{Var(with(obj(R"({"id":"h1","type":"storehouse","state":"online","layer":"surface","cell":[1,2]})"), QStringLiteral("store"), Var(obj(store))))};
        Rig r(500, with(obj(SNAP), QStringLiteral("structures.mine"), Var(mine)));
        auto* buy = qobject_cast<KitTwice*>(r.find<TipButton>(QStringLiteral("BuyRow")));
        QVERIFY(buy);
        QCOMPARE(buy->text(), QStringLiteral("Buy row \u00b7 3 Quanta"));
        r.press(buy);
        QVERIFY(r.ops.isEmpty());
        QCOMPARE(buy->text(), QStringLiteral("Sure? 3 Quanta"));
        // A real wait with the event loop running, since the arm has to lapse by itself. The extra
        // 200 ms keep a slightly late timer from failing the test.
        QTest::qWait(KitTwice::ARM_MS + 200);
        QCOMPARE(buy->text(), QStringLiteral("Buy row \u00b7 3 Quanta"));
        // The lapsed arm counts for nothing, so two fresh presses are needed: the first arms the
        // button, the second sends.
        r.press(buy);
        r.press(buy);
        QCOMPARE(r.ops.size(), 1);
        QCOMPARE(r.ops.last(), (Dict{{"op", "stash_row_buy"}, {"tab", "weapons"}, {"store", "h1"}}));
        // Between sending and the answer the button is disabled, which keeps an impatient third
        // press from buying another row.
        QVERIFY(!buy->isEnabled());
        r.sheet->refuse(QStringLiteral("No ship of yours is in the storehouse's sector."));
        r.settle();
        QVERIFY(buy->isEnabled());
        QCOMPARE(buy->text(), QStringLiteral("Buy row \u00b7 3 Quanta"));
        // A request that did not go out leaves it plain too.
        QObject::connect(r.sheet, &CharterPanel::order_asked, r.sheet, [&r] { r.sheet->note_went(false); });
        r.press(buy);
        r.press(buy);
        QVERIFY(buy->isEnabled());
        QVERIFY(!buy->waiting());
    }

    void detail_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("online") << R"({"state":"online","hull":300,"hull_max":400})" << "Online, hull 75%";
        // The level appears as vision for an outpost; the row above has neither type nor level and
        // ends at the hull.
        QTest::newRow("outpost") << R"({"type":"outpost","state":"online","hull":300,"hull_max":400,"level":2})" << "Online, hull 75%, vision 2";
        // detail() passes 1000 as the current time, so 5420 s remain: 1 h 30 min 20 s. Once hours
        // are shown the seconds are dropped.
        QTest::newRow("hours left") << R"({"state":"building","ready_at":6420})" << "Building, 1h 30m left";
        QTest::newRow("seconds left") << R"({"state":"building","ready_at":1059})" << "Building, 0m 59s left";
        // 58.2 s remain and are rounded up to 59, so the countdown does not run ahead of the real
        // finish.
        QTest::newRow("rounded up") << R"({"state":"building","ready_at":1058.2})" << "Building, 0m 59s left";
        // Without hull_max there is nothing to divide by, and the share must come out as 0%.
        QTest::newRow("no hull max") << R"({"state":"offline","hull":0})" << "Offline, hull 0%";
    }
    void detail()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        QCOMPARE(List::detail(obj(row), 1000.0).text, text);
    }

    // Your structures: plain names, the detail tone, and the clock ticking without a rebuild.
    void your_structures()
    {
        // Set before the rig is built, because the first drawing of the rows already reads the
        // clock: 1059 less 1000 gives 59 s.
        Kit::test_now = 1000.0;
        Array mine = obj(SNAP).get_dict(QStringLiteral("structures")).get_array(QStringLiteral("mine"));
        mine.append(Var(obj(R"({"id":"s2","type":"garrison","state":"building","label":"Gate","layer":"surface","cell":[4,4],"ready_at":1059})")));
        Rig r(500, with(obj(SNAP), QStringLiteral("structures.mine"), Var(mine)));
        QVERIFY(r.shows_text(QStringLiteral("YOUR STRUCTURES  (2)")));
        auto* name = qobject_cast<ElideLabel*>(r.find<QWidget>(QStringLiteral("MineName"), r.find<QWidget>(QStringLiteral("Mine_s1"))));
        // A label is text from a player, so its tags have to appear as typed and not turn the name
        // bold.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QVERIFY(name->text().startsWith(QStringLiteral("<b>Watch</b>  \u00b7  ")));
        QLabel* clock = r.find<QLabel>(QStringLiteral("Detail"), r.find<QWidget>(QStringLiteral("Mine_s2")));
        QCOMPARE(clock->text(), QStringLiteral("Building, 0m 59s left"));
        const int rebuilds = r.sheet->rebuilds();
        Kit::test_now = 1010.0;
        // The same snapshot is pushed again 10 s later. The rebuild count must stand still while
        // the text moves from 59 s to 49 s. The clock pointer is still usable just because the row
        // was not rebuilt.
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), rebuilds);
        QCOMPARE(clock->text(), QStringLiteral("Building, 0m 49s left"));
    }

    // After a confirmed build the new row is scrolled into view once, within 15 s.
    void new_row_in_view_data()
    {
        QTest::addColumn<int>("after_ms");
        QTest::addColumn<bool>("shown");
        QTest::newRow("within 15 s") << 5000 << true;
        QTest::newRow("later") << 16000 << false;
    }
    void new_row_in_view()
    {
        QFETCH(int, after_ms);
        QFETCH(bool, shown);
        Array kinds;
        // Eight cards make the page long enough for a new row to start out of sight. The "later"
        // row proves it: at scroll 0 that row is not in view.
        for (int i = 0; i < 8; ++i) kinds.append(Var(obj(QStringLiteral(R"({"type":"k%1","label":"Kind %1","cap":9})").arg(i))));
        Dict snap = with(obj(SNAP), QStringLiteral("structures.kinds"), Var(kinds));
        Rig r(500, snap);
        QScrollBar* bar = r.sheet->body_scroll()->verticalScrollBar();
        r.press(r.build_of(QStringLiteral("k0")));
        r.press(r.sheet->review_box()->primary_button());
        bar->setValue(0);
        // Moves the frame loop's time on without a real wait, to 5 s or 16 s after the confirmed
        // build, on either side of the 15 s limit.
        engine::FrameLoop::instance().advance(after_ms / 1000.0, 0.5);
        Array mine = snap.get_dict(QStringLiteral("structures")).get_array(QStringLiteral("mine"));
        // Its type, k0, is the kind just confirmed, and its cell is that of the active ship.
        mine.append(Var(obj(R"({"id":"s9","type":"k0","state":"building","label":"New","layer":"surface","cell":[12,9],"ready_at":0})")));
        r.push(with(snap, QStringLiteral("structures.mine"), Var(mine)));
        // Several rounds, so that the layout and any scrolling have come to rest before positions
        // are read.
        for (int i = 0; i < 4; ++i) r.settle();
        QWidget* row = r.find<QWidget>(QStringLiteral("Mine_s9"));
        QVERIFY(row);
        const QRect in_view(QPoint(0, 0), r.sheet->body_scroll()->viewport()->size());
        const QRect at(row->mapTo(r.sheet->body_scroll()->viewport(), QPoint(0, 0)), row->size());
        // The whole row has to lie inside the viewport; one cut off at the edge does not count as
        // shown.
        QCOMPARE(in_view.contains(at), shown);
        // Once: the next rebuild leaves the scroll where the player put it.
        bar->setValue(0);
        // Changing quanta from 4 to 5 makes the snapshot differ while the list of structures stays
        // the same, so the row is no longer new and must not be scrolled to again.
        r.push(with(r.snap, QStringLiteral("quanta"), 5));
        for (int i = 0; i < 4; ++i) r.settle();
        QCOMPARE(bar->value(), 0);
    }

    void pictures()
    {
        QVERIFY(!StructurePictures::of(QStringLiteral("bastion")).isNull());
        QVERIFY(!StructurePictures::of(QStringLiteral("haven")).isNull());
        // Names from outside the fixed map, including ones shaped like paths to a real picture,
        // must give a null picture. The name is looked up as a whole and must not be read as a
        // path.
        for (const char* odd : {"castle", "../bastion", "bastion/../post", "", "assets/facet/card/structures/post"})
            QVERIFY2(StructurePictures::of(QString::fromLatin1(odd)).isNull(), odd);
        // Guards the map against an entry whose picture cannot be loaded; a failure prints the
        // kind concerned.
        for (const QString& k : StructurePictures::kinds()) QVERIFY2(!StructurePictures::of(k).isNull(), qPrintable(k));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StructuresTest)
#include "structures_test.moc"
