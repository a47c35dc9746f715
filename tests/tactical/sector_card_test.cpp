// The sector card in a window on a test clock, with its rebuild counter: which view a snapshot
// asks for, when the card builds its rows again and when it only rewrites its live labels (node
// units, the port's hull, the criminal countdown), the full hold said once, the Trace button's
// refusal tooltip, the crossings, and the region rows' free port and attack target rules.

#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_value_bar.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "tactical/region_rows.h"
#include "tactical/sector_card.h"
#include "tests/support/click_at.h"

#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Fixture times are written as absolute seconds around this value: 1800000040 is 40 s ahead and
// 1799999999 is 1 s past. Moving it means moving those literals too.
constexpr double NOW = 1'800'000'000.0;

// Parses a JSON object and aborts the whole run on a typo. Carrying on with an empty snapshot
// could let a test that expects a hidden card pass for the wrong reason.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// A ship in space at (5, 5) in a disputed region, beside a belt node.
Dict base()
{
    // Ship 2 shares the cell but has nothing fitted, so a test can give it a laser later. The
    // second edge has no to_cell, which is what leaves its crossing button disabled. The law entry
    // ends 95 s after NOW, and the port stands at 5000 of 6000 hull.
    return obj(R"({"ships":[{"id":1,"active":true,"in_space":true,"cell":[5,5],"fitted":[{"slot":"miner"}],
                             "mining":{"resource":"ferrite","per_hour":36,"next_at":1800000040}},
                            {"id":2,"active":false,"in_space":true,"cell":[5,5],"fitted":[]}],
                   "nodes":[{"id":"n1","cell":[5,5],"kind":"belt","label":"Ash ferrite","resource":"ferrite","units":120}],
                   "region":{"id":"r","name":"Ashfall Reach","tier":2,"band":"disputed","owner":"humans",
                             "edges":[{"cell":[5,5],"to":"deep","to_cell":[2,9],"name":"Underdeep","band":"nml"},
                                      {"cell":[5,5],"to":"cinder","name":"Cinder Verge"}],
                             "free_port":["Berth"],"free_port_hull":5000,"free_port_hull_max":6000,"free_port_target":"port_1"},
                   "law":{"pirate":0.5,"criminal_until":1800000095},
                   "tac":{"map":"main","regions":[{"id":"r"}]}})");
}

// Returns the snapshot with one value replaced. The path is a single top-level key or two keys
// joined by a dot, and further keys would be ignored. Each level is taken out, changed and
// inserted again, so the change reaches the returned snapshot.
Dict with(Dict snap, const QString& path, const Var& value)
{
    const QStringList keys = path.split('.');
    if (keys.size() == 1) {
        snap.insert(keys[0], value);
        return snap;
    }
    // "ship" is shorthand for the first entry of "ships", not a key of the snapshot: "ship.cell"
    // sets ships[0].cell. The array must already hold a ship.
    if (keys[0] == QLatin1String("ship")) {
        Array ships = snap.get_array("ships");
        Dict ship = ships[0].dict();
        ship.insert(keys[1], value);
        ships[0] = Var(ship);
        snap.insert("ships", Var(ships));
        return snap;
    }
    Dict inner = snap.get_dict(keys[0]);
    inner.insert(keys[1], value);
    snap.insert(keys[0], Var(inner));
    return snap;
}

// Holds the window and the settings the card reads through its callbacks. The lambdas capture
// this, so a test changes the time, the binding or the phone mode by assigning the field, and the
// card sees it at its next sync. The window is the card's parent and deletes it.
struct Rig {
    QWidget window;
    SectorCard* card = nullptr;
    double now = NOW;
    QString binding = QStringLiteral("B");
    bool phone = false;
    Rig()
    {
        window.resize(1280, 720);
        Kit::set_tree(&window);
        card = new SectorCard(&window);
        // The rectangle ends at x 1260 and y 700, inside the 1280 by 720 window, so clicks given
        // in window coordinates can reach the card's buttons.
        card->area = [] { return QRectF(900, 100, 360, 600); };
        card->clock = [this] { return now; };
        card->tac_binding = [this] { return binding; };
        card->tac_key = [this] { return binding; };
        card->phone = [this] { return phone; };
        // Without a shown window, isVisible() would be false for the card whatever the snapshot
        // says.
        window.show();
    }
    // Passes the snapshot on, then lets Qt handle posted events such as layout requests, so that
    // positions are settled before a test clicks on a part.
    void sync(const Dict& snap)
    {
        card->sync(snap);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The shown part of that name (a rebuild hides the old parts before they go).
    template <typename T = QWidget> T* part(const char* name) const
    {
        // isHidden() looks at the widget's own state and not at its parents', so a part inside a
        // hidden card can still be found here. Tests of the card itself use isVisible() instead.
        for (T* w : card->findChildren<T*>(QString::fromLatin1(name)))
            if (!w->isHidden()) return w;
        return nullptr;
    }
    // A missing label gives an empty string, so a comparison with expected words fails cleanly
    // instead of following a null pointer. An empty label and a missing one look alike here.
    QString text(const char* name) const
    {
        auto* l = part<QLabel>(name);
        return l ? l->text() : QString();
    }
    // Counts the shown parts of a name, skipping those that a rebuild has hidden. Zero is how the
    // tests say that a row is absent.
    int count(const char* name) const
    {
        int n = 0;
        for (QWidget* w : card->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (!w->isHidden()) ++n;
        return n;
    }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests that need the card make their own Rig, so the rebuild counter
// starts afresh and reads 1 after a first sync that shows rows. The others call the static
// functions with no window.
class SectorCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the precedence. An enclave station beats a region, and "selected" counts where
    // "active" is absent but not where it is false. A ship without "in_space" is taken to be in
    // space, since the selected ship gives the Sector view.
    void views_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::addColumn<int>("view");
        QTest::newRow("enclave despite a region")
            << R"({"docked":true,"station":{"enclave":"sentries"},"region":{"id":"r"}})" << int(SectorCard::View::Station);
        QTest::newRow("docked in a region") << R"({"docked":true,"region":{"id":"r"}})" << int(SectorCard::View::DockedRegion);
        QTest::newRow("docked elsewhere") << R"({"docked":true})" << int(SectorCard::View::Hidden);
        QTest::newRow("in transit") << R"({"ships":[{"active":true,"in_space":false,"cell":[1,1]}]})" << int(SectorCard::View::Hidden);
        QTest::newRow("selected stands in for active") << R"({"ships":[{"selected":true,"cell":[1,1]}]})" << int(SectorCard::View::Sector);
        QTest::newRow("active false wins over selected") << R"({"ships":[{"active":false,"selected":true,"cell":[1,1]}]})"
                                                         << int(SectorCard::View::Hidden);
    }
    void views()
    {
        // The view travels as an int, so the test table needs no metatype for the enum.
        QFETCH(QString, snap);
        QFETCH(int, view);
        QCOMPARE(int(SectorCard::view_of(obj(snap))), view);
    }

    void the_station_view()
    {
        Rig r;
        r.sync(obj(R"({"docked":true,"station":{"enclave":"sentries"},"region":{"id":"r","name":"Ash"},
                       "factions":{"factions":{"sentries":{"standing":3.44,"label":"Trusted"}}}})"));
        QVERIFY(r.card->isVisible());
        QCOMPARE(r.text("SectorTitle"), QStringLiteral("Sentry Enclave station"));
        // The snapshot does name a region, "Ash", so this shows that the station view leaves the
        // region rows out.
        QVERIFY(!r.part("RegionName"));
        // The spy must exist before the click, as it records from its construction on. value(0)
        // gives an empty result if nothing was emitted, so the comparison fails without an index
        // out of range.
        QSignalSpy merchant(r.card, &SectorCard::merchant_asked);
        click_at(&r.window, centre_in(r.part("SectorMerchant"), &r.window));
        QCOMPARE(merchant.value(0).value(0).toString(), QStringLiteral("sentries"));
    }

    // The same snapshot before and after the transit still costs a second build: hiding makes the
    // card forget that its rows were current. Across the hide and the return the counter rises by
    // one, from 1 to 2.
    void transit_hides_and_return_rebuilds()
    {
        Rig r;
        r.sync(base());
        QVERIFY(r.card->isVisible());
        QCOMPARE(r.card->rebuilds(), 1);
        r.sync(with(base(), "ship.in_space", false));
        QVERIFY(!r.card->isVisible());
        r.sync(base());
        QVERIFY(r.card->isVisible());
        QCOMPARE(r.card->rebuilds(), 2);
    }

    // Being hidden and having the Hidden view are different things. A ship in a cell with no node,
    // region or other content still asks for the Sector view, but the card has nothing to show.
    void open_space_hides()
    {
        Rig r;
        r.sync(obj(R"({"ships":[{"active":true,"cell":[3,3]}]})"));
        QVERIFY(!r.card->isVisible());
        QCOMPARE(r.card->view(), SectorCard::View::Sector);
    }

    // Changed units and a moved clock must rewrite the labels in place, while a change in the
    // number of lasers must build the rows again.
    void node_units_rewrite_and_lasers_rebuild()
    {
        Rig r;
        r.sync(base());
        QCOMPARE(r.text("SectorNode"), QStringLiteral("Ash ferrite belt, 120 units left"));
        QCOMPARE(r.text("SectorMining"), QStringLiteral("Mining Ash ferrite with 1 mining laser: next unit in 40 s, about 36 an hour."));
        Dict snap = base();
        Array nodes = snap.get_array("nodes");
        Dict node = nodes[0].dict();
        node.insert("units", 119);
        nodes[0] = Var(node);
        snap.insert("nodes", Var(nodes));
        // The next unit is due at NOW + 40, so 29.5 s are left, and the line must read 30 s.
        r.now = NOW + 10.5;
        r.sync(snap);
        QCOMPARE(r.card->rebuilds(), 1);
        QCOMPARE(r.text("SectorNode"), QStringLiteral("Ash ferrite belt, 119 units left"));
        QVERIFY(r.text("SectorMining").contains(QStringLiteral("next unit in 30 s")));
        // A second laser in the sector rebuilds, and the plural follows.
        Array ships = snap.get_array("ships");
        // Ship 2 is neither active nor mining, yet its one fitted miner lifts the count from 1 to
        // 2.
        Dict other = ships[1].dict();
        other.insert("fitted", Var(Array{Var(Dict{{"slot", "miner"}})}));
        ships[1] = Var(other);
        snap.insert("ships", Var(ships));
        r.sync(snap);
        QCOMPARE(r.card->rebuilds(), 2);
        QVERIFY(r.text("SectorMining").contains(QStringLiteral("with 2 mining lasers")));
    }

    // The two rows cover the two places that can say it: the mining line while the ship mines at a
    // node, and a separate HoldFull label when the snapshot has no nodes.
    void a_full_hold_is_said_once_data()
    {
        QTest::addColumn<bool>("mining_full");
        QTest::newRow("as the mining line") << true;
        QTest::newRow("on its own") << false;
    }
    void a_full_hold_is_said_once()
    {
        QFETCH(bool, mining_full);
        Rig r;
        Dict snap = with(base(), "hold", obj(R"({"items":[1,2],"ore":8})"));
        snap.insert("hold_room", 10);
        if (mining_full) snap = with(snap, "ship.mining", obj(R"({"resource":"ferrite","per_hour":36,"full":true})"));
        else snap.erase("nodes");
        r.sync(snap);
        // Labels are matched by their text and not by name, so a repeat under some other name
        // would be counted too. The HoldFull count afterwards tells which of the two places spoke.
        int said = 0;
        for (QLabel* l : r.card->findChildren<QLabel*>())
            if (!l->isHidden() && l->text() == Kit::HOLD_FULL) ++said;
        QCOMPARE(said, 1);
        QCOMPARE(r.count("HoldFull"), mining_full ? 0 : 1);
    }

    // The refusal text comes from the snapshot's "why", with a stock phrase when that is absent.
    // The bold tags in the second row are expected back unchanged, neither stripped nor escaped.
    void the_trace_button_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");
        QTest::newRow("ready") << R"({"row":"tr1","text":"a beacon","ready":true})" << true << "Trace: opens this contract's Signal board.";
        QTest::newRow("why") << R"({"row":"tr1","ready":false,"why":"Fly <b>closer</b>."})" << false << "Trace: Fly <b>closer</b>.";
        QTest::newRow("no why") << R"({"row":"tr1","ready":false})" << false << "the trace cannot start yet.";
    }
    void the_trace_button()
    {
        QFETCH(QString, signal);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        Rig r;
        r.sync(with(base(), "trace_here", obj(signal)));
        TipButton* trace = r.card->trace_button();
        // The check macros return from the test when they fail, so the lines below are not reached
        // with a null button.
        QVERIFY(trace);
        QCOMPARE(trace->isEnabled(), enabled);
        QVERIFY2(trace->toolTip().contains(tip), qPrintable(trace->toolTip()));
        QSignalSpy asked(r.card, &SectorCard::trace_asked);
        // The click is made on the disabled button as well, to prove that a refused trace emits
        // nothing.
        click_at(&r.window, centre_in(trace, &r.window));
        QCOMPARE(asked.count(), enabled ? 1 : 0);
        // The else below can follow this macro because QCOMPARE expands to a single statement. The
        // signal carries the contract's row, here "tr1".
        if (enabled) QCOMPARE(asked[0][0].toString(), QStringLiteral("tr1"));
        else if (tip.contains(u'<')) QCOMPARE(r.text("SectorWhy"), QStringLiteral("! Fly <b>closer</b>."));
    }

    // Both edges lie on the ship's cell, so two buttons appear in the order of the edges. The
    // first knows its far cell and is enabled; the second has none, so it is disabled and says
    // why.
    void crossings_and_the_pocket()
    {
        Rig r;
        r.sync(base());
        QList<TipButton*> cross;
        for (TipButton* b : r.card->findChildren<TipButton*>("CrossTo"))
            if (!b->isHidden()) cross << b;
        QCOMPARE(cross.size(), 2);
        QVERIFY(cross[0]->isEnabled());
        QVERIFY(!cross[1]->isEnabled());
        QVERIFY(cross[1]->toolTip().endsWith(QStringLiteral("waits for the server to name the far sector.")));
        QSignalSpy asked(r.card, &SectorCard::cross_asked);
        click_at(&r.window, centre_in(cross[0], &r.window));
        // The signal hands over the far region's id and the cell to arrive in, taken from the
        // edge's "to" and "to_cell".
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("deep"));
        QCOMPARE(asked[0][1].toPoint(), QPoint(2, 9));
        // The count stays at 1, so the disabled crossing emitted nothing.
        click_at(&r.window, centre_in(cross[1], &r.window));
        QCOMPARE(asked.count(), 1);
        // In a pocket of the region: no crossings, no Attack port.
        r.sync(with(base(), "layer", "belt-r-1"));
        QCOMPARE(r.count("CrossTo"), 0);
        QCOMPARE(r.count("AttackPort"), 0);
        // Docked: titled Docked, neither.
        r.sync(with(base(), "docked", true));
        QCOMPARE(r.text("SectorTitle"), QStringLiteral("Docked"));
        QCOMPARE(r.count("CrossTo"), 0);
        QCOMPARE(r.count("AttackPort"), 0);
    }

    // The hull falls from 5000 of 6000, about 83 percent, to 1700, about 28 percent. The bar must
    // change colour and number while staying the same widget.
    void the_hull_bar_turns_without_a_rebuild()
    {
        Rig r;
        r.sync(base());
        auto* meter = r.part("FreePortHull")->findChild<KitValueBar*>("Meter");
        QVERIFY(meter);
        QCOMPARE(meter->tone, QColor(Pal::MOSS));
        r.sync(with(base(), "region.free_port_hull", 1700));
        // This check comes before the meter is read again, because the pointer was taken before
        // the second sync and would belong to the discarded rows if there had been a rebuild.
        QCOMPARE(r.card->rebuilds(), 1);
        QCOMPARE(meter->tone, QColor(Pal::FLARE));
        QCOMPARE(r.part("FreePortHull")->findChild<QLabel*>("Number")->text(), QStringLiteral("1700 / 6000"));
    }

    // With the end at NOW + 95 the line first reads 1:35, and 60 s later 0:35 in the same label.
    // When the time left reaches exactly zero the criminal part goes, the rows are rebuilt and the
    // line returns to plain ink.
    void the_criminal_countdown_rewrites_and_its_end_rebuilds()
    {
        Rig r;
        r.sync(base());
        QCOMPARE(r.text("RegionLaw"), QStringLiteral("! Criminal 1:35 · Pirate standing +0.50"));
        r.now = NOW + 60;
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 1);
        QCOMPARE(r.text("RegionLaw"), QStringLiteral("! Criminal 0:35 · Pirate standing +0.50"));
        r.now = NOW + 95;
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 2);
        QCOMPARE(r.text("RegionLaw"), QStringLiteral("Pirate standing +0.50"));
        QCOMPARE(r.part("RegionLaw")->palette().color(QPalette::WindowText), Kit::ink(Pal::INK_200));
    }

    // The snapshot stays the same throughout, so the changed binding alone causes each rebuild. An
    // empty binding must leave no bracketed key at the end of the tooltip. The button is looked up
    // afresh after each change, since a rebuild replaces it.
    void rebinding_the_tac_map_rebuilds()
    {
        Rig r;
        r.sync(base());
        auto* tac = r.part<TipButton>("TacMapButton");
        QVERIFY(tac->toolTip().endsWith(QStringLiteral("(B)")));
        QSignalSpy asked(r.card, &SectorCard::tac_asked);
        click_at(&r.window, centre_in(tac, &r.window));
        QCOMPARE(asked.count(), 1);
        r.binding = QStringLiteral("M");
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 2);
        QVERIFY(r.part<TipButton>("TacMapButton")->toolTip().endsWith(QStringLiteral("(M)")));
        r.binding.clear();
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 3);
        QVERIFY(!r.part<TipButton>("TacMapButton")->toolTip().endsWith(QStringLiteral(")")));
    }

    // One glyph pointer is used across both rebuilds, so the glyph has to live outside the rows
    // that are replaced. Switching the phone mode hides it and shows it again.
    void phone_rebuilds_and_hides_the_glyph()
    {
        Rig r;
        r.sync(base());
        QWidget* glyph = r.card->findChild<QWidget*>("SectorGlyph");
        QVERIFY(glyph && glyph->isVisible());
        r.phone = true;
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 2);
        QVERIFY(!glyph->isVisible());
        r.phone = false;
        r.sync(base());
        QCOMPARE(r.card->rebuilds(), 3);
        QVERIFY(glyph->isVisible());
    }

    // An empty "free_port" list still means there is a port. Times are measured from NOW: 125 s
    // gives 2m 05s, and 7260 s gives 2h 01m, where the seconds are dropped. A return time already
    // past reads as "back soon".
    void free_port_text_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << R"({"free_port":[]})" << "Free port: docks and repairs only";
        QTest::newRow("down, no time") << R"({"free_port":[],"free_port_state":"down"})" << "! Free port destroyed";
        QTest::newRow("down, time passed") << R"({"free_port":[],"free_port_state":"down","free_port_back_at":1799999999})"
                                           << "! Free port destroyed, back soon";
        QTest::newRow("down, minutes") << R"({"free_port":[],"free_port_state":"down","free_port_back_at":1800000125})"
                                       << "! Free port destroyed, back in 2m 05s";
        QTest::newRow("down, hours") << R"({"free_port":[],"free_port_state":"down","free_port_back_at":1800007260})"
                                     << "! Free port destroyed, back in 2h 01m";
    }
    void free_port_text()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QCOMPARE(RegionRows::free_port_text(obj(region), NOW), text);
    }

    // The first row takes the base snapshot as it is and gets port_1. Each later row breaks one
    // condition and must get an empty target. The values are JSON fragments, so strings carry
    // their own quotes.
    void port_attack_target_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("target");
        QTest::newRow("in space") << "" << "" << "port_1";
        QTest::newRow("docked") << "docked" << "true" << "";
        QTest::newRow("pocket") << "layer" << R"("belt-r-1")" << "";
        QTest::newRow("port down") << "region.free_port_state" << R"("down")" << "";
        QTest::newRow("no target") << "region.free_port_target" << R"("")" << "";
        QTest::newRow("in transit") << "ship.in_space" << "false" << "";
        QTest::newRow("no free port") << "region.free_port" << "null" << "";
    }
    void port_attack_target()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(QString, target);
        Dict snap = base();
        // The fragment is wrapped in an object because the parser accepts nothing else at the top
        // level. The row without a path must skip this: its empty value would make invalid JSON
        // and abort the run.
        if (!path.isEmpty()) snap = with(snap, path, obj(QStringLiteral(R"({"v":%1})").arg(value)).value("v"));
        QCOMPARE(RegionRows::port_attack_target(snap), target);
    }

    // What the region stamp leaves to the live rewrite, and what builds the rows again.
    void region_stamp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("same");
        QTest::newRow("port hull") << "region.free_port_hull" << "10" << true;
        QTest::newRow("influence") << "region.influence" << "[1,2]" << true;
        QTest::newRow("wave countdown") << "region.rift_encounter" << R"({"id":"e","status":"warning","warning_at":1800000500})" << true;
        QTest::newRow("region name") << "region.name" << R"("Ash")" << false;
        QTest::newRow("flags") << "flags" << R"({"Ann":["war"]})" << false;
        QTest::newRow("sector") << "ship.cell" << "[6,5]" << false;
        QTest::newRow("pocket") << "layer" << R"("belt-r-1")" << false;
        QTest::newRow("outlaw") << "law.outlaw" << "true" << false;
    }
    void region_stamp()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(bool, same);
        // The encounter goes into the earlier snapshot too, with the same id and status, so the
        // wave countdown row differs from it in "warning_at" alone, 100 s against 500 s ahead.
        Dict before = base();
        Dict region = before.get_dict("region");
        region.insert("rift_encounter", obj(R"({"id":"e","status":"warning","warning_at":1800000100})"));
        before.insert("region", Var(region));
        const Dict after = with(before, path, obj(QStringLiteral(R"({"v":%1})").arg(value)).value("v"));
        QCOMPARE(RegionRows::stamp(after, NOW, "B") == RegionRows::stamp(before, NOW, "B"), same);
        // The criminal countdown moves the clock only; its end changes the stamp.
        QCOMPARE(RegionRows::stamp(before, NOW + 30, "B"), RegionRows::stamp(before, NOW, "B"));
        QVERIFY(RegionRows::stamp(before, NOW + 95, "B") != RegionRows::stamp(before, NOW, "B"));
        QVERIFY(RegionRows::stamp(before, NOW, "M") != RegionRows::stamp(before, NOW, "B"));
    }

    void station_and_rift_words()
    {
        QCOMPARE(RegionRows::station_name("humans"), QStringLiteral("Haven station"));
        QCOMPARE(RegionRows::station_name("raiders"), QStringLiteral("Raider station"));
        // An owner alone does not make a controller. The "outpost" key has to be present, though
        // its list may be empty.
        QCOMPARE(RegionRows::station_controller(obj(R"({"owner":"raiders"})")), QString());
        QCOMPARE(RegionRows::station_controller(obj(R"({"owner":"raiders","outpost":[]})")), QStringLiteral("raiders"));
        // Odd counts are tidied: wave 3 of a stated 1 shows as 3/3, and -2 ships remaining shows
        // as 0. The recommended number of players falls back to 1 when absent.
        QCOMPARE(RegionRows::rift_encounter_text(obj(R"({"e":{"status":"fighting","wave":3,"waves":1,"remaining":-2}})").value("e"), NOW),
                 QStringLiteral("Rift encounter · 1 recommended players\nWave 3/3 · 0 ships remaining"));
        QCOMPARE(RegionRows::rift_encounter_text(obj(R"({"e":{"status":"cleared","waves":2,"recommended_players":4}})").value("e"), NOW),
                 QStringLiteral("Rift encounter · 4 recommended players\nCleared · 2/2 waves"));
        // 44.5 s are left and must read as 45 s. Missing wave numbers show as 1/1.
        QCOMPARE(RegionRows::rift_encounter_text(obj(R"({"e":{"status":"warning","warning_at":1800000044.5}})").value("e"), NOW),
                 QStringLiteral("Rift encounter · 1 recommended players\nWave 1/1 in 45 s"));
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(SectorCardTest)
#include "sector_card_test.moc"
