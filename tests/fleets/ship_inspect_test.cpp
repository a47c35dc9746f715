// The inspect sheet for own ships and contacts (sections, gone notice, live tick), the inspect
// words, and the contact peek's tokens and subjects.

#include "engine/facet_renderer.h"
#include "facet/ship_hologram.h"
#include "facet/ship_view_3d.h"
#include "fleets/contact_peek.h"
#include "fleets/inspect_words.h"
#include "fleets/ship_inspect.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// It has a fitted module but neither slots nor stats, so the sections that need those keys stay
// away until a row adds them. It also has no layer, in_space or active key, and the action rows
// add these one at a time.
Dict own_ship()
{
    return Dict{{"id", 101}, {"name", "Vigil Frigate"}, {"custom_name", "Kestrel"}, {"class_id", 1},
                {"faction", "raiders"}, {"hull", 500}, {"hull_max", 800}, {"shield", 100}, {"shield_max", 200},
                {"cell", Var(Array{Var(12), Var(9)})}, {"selected", false},
                {"fitted", Var(Array{Var(Dict{{"slot", "weapon"}, {"name", "Arc Lance"}})})}};
}

// Hull keys appear from detail 1 on. The hull is 0 on purpose: a reading of zero has to be told
// apart from no reading, and no shield key is ever set.
Dict contact(int detail)
{
    Dict d{{"id", 5001}, {"name", "Raider Skiff"}, {"faction", "raiders"}, {"relation", "hostile"}, {"class_id", 0},
           {"detail", detail}, {"cell", Var(Array{Var(15), Var(8)})}, {"damage", "impact"}};
    if (detail >= 1) {
        d.insert("hull", 0);
        d.insert("hull_max", 900);
    }
    return d;
}

// An empty Dict leaves its list empty instead of adding an empty row, so passing two of them gives
// the snapshot in which a ship or contact is gone.
Dict snap_of(const Dict& ship, const Dict& npc)
{
    Array ships, npcs;
    if (!ship.empty()) ships << Var(ship);
    if (!npc.empty()) npcs << Var(npc);
    return Dict{{"ships", Var(ships)}, {"npcs", Var(npcs)}};
}

QString label(QWidget* in, const QString& name)
{
    auto* l = in->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// The value of a stat line.
QString stat(QWidget* in, const QString& label)
{
    // The line's object name contains its visible label, so the label doubles as the lookup key:
    // "Sector" is found as "Stat_Sector".
    QWidget* line = in->findChild<QWidget*>(QStringLiteral("Stat_%1").arg(label));
    QLabel* v = line ? line->findChild<QLabel*>(QStringLiteral("StatValue")) : nullptr;
    return v ? v->text() : QStringLiteral("<none>");
}

// The whole-number reading of a pool.
QString pool(QWidget* in, const QString& kind)
{
    QWidget* block = in->findChild<QWidget*>(QStringLiteral("Pool_%1").arg(kind));
    QLabel* v = block ? block->findChild<QLabel*>(QStringLiteral("Value")) : nullptr;
    return v ? v->text() : QStringLiteral("<none>");
}

}  // namespace

// The sheet is driven by hand through open(), refresh() and advance(), and most slots never show
// it. Checks therefore look for children by object name, or ask what would be visible if the sheet
// were shown.
class ShipInspectTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column's sections for own ships and for contacts at each scan depth.
    void sections_for_own_ships_and_contacts_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("present");  // object names that must show
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("stats");  // "label=value" lines
        QTest::addColumn<QStringList>("chips");
        Dict armed = own_ship();
        // The values are picked to show the rounding: 12.34 reads "12.3", 40.4 reads "40" and 1.5
        // reads "1.50 s". Plasma resists 0.25 on shield and hull and collapses to "25%", while
        // impact with 0.25 and 0.10 is written "25/10%".
        armed.insert("stats", Var(Dict{{"sustain", 12.34}, {"damage_type", "plasma"}, {"volley", 40.4}, {"cycle", 1.5},
                                       {"hit_chance", 0.9}, {"crit_chance", 0.1}, {"crit_damage", 1.5},
                                       {"resist", Var(Dict{{"shield", Var(Dict{{"plasma", 0.25}, {"impact", 0.25}})},
                                                           {"hull", Var(Dict{{"plasma", 0.25}, {"impact", 0.10}})}})}}));
        // Three wells in total, two for weapons and one for a shield, against the four modules
        // below. One weapon is left over and brings up the NoSlot entry.
        armed.insert("slots", Var(Dict{{"weapon", 2}, {"shield", 1}}));
        Array fitted;
        for (const char* n : {"Arc Lance", "Bolt Gun", "Third Gun"})
            fitted << Var(Dict{{"slot", "weapon"}, {"name", n}});
        fitted << Var(Dict{{"slot", "shield"}, {"name", "Ward"}});
        armed.insert("fitted", Var(fitted));
        QTest::newRow("own ship") << armed << true
                                  << QStringList{"Head_Fights with", "Head_Resists", "Head_Fitted", "NoSlot", "Pools", "Take"}
                                  << QStringList{"NotScanned", "ScannerLine", "Attack"}
                                  << QStringList{"DPS=12.3", "Damage=Plasma", "Volley=40", "Cycle=1.50 s",
                                                 "Hit / crit=90% / 10% ×1.5", "PLS=25%", "IMP=25/10%", "Sector=12·09"}
                                  << QStringList{"Frigate", "Vigil", "Raider hull"};
        // A fitted list alone does not bring up the Fitted section, because this row has no slots.
        QTest::newRow("own ship without stats") << own_ship() << true << QStringList{"Pools", "Head_Where"}
                                                << QStringList{"Head_Fights with", "Head_Resists", "Head_Fitted"}
                                                << QStringList{} << QStringList{"Frigate", "Vigil", "Raider hull"};
        // The group is given at detail 0, where it must stay hidden. The class word is missing
        // from the chips too, leaving just the relation.
        Dict shallow = contact(0);
        shallow.insert("group", "Ash Wake");
        QTest::newRow("contact at detail 0") << shallow << false << QStringList{"NotScanned", "ScannerLine", "Attack"}
                                             << QStringList{"Head_Fights with", "Pools"} << QStringList{"Sector=15·08"}
                                             << QStringList{"Hostile"};
        // The damage key is present at detail 0 as well, but it takes detail 1 for it to show as
        // "Damage=Impact". The combat faction needs more than that.
        QTest::newRow("contact at detail 1") << contact(1) << false << QStringList{"Head_Fights with", "Pools"}
                                             << QStringList{"NotScanned", "Stat_Combat faction"}
                                             << QStringList{"Damage=Impact"} << QStringList{"Patrol", "Hostile"};
        // The combat keys come with detail 2. The faction key "sentries" is shown as the singular
        // "Sentry".
        Dict deep = contact(2);
        deep.insert("combat_faction", "sentries");
        deep.insert("combat_modifiers", Var(Dict{{"offense", 1.25}, {"defense", 1.0}}));
        deep.insert("training_level", 7);
        QTest::newRow("contact at detail 2") << deep << false << QStringList{"Modifiers", "Head_Encounter modifiers"}
                                             << QStringList{"NotScanned"}
                                             << QStringList{"Combat faction=Sentry", "Training level=7"}
                                             << QStringList{"Patrol", "Hostile"};
        // The pilot mark adds a chip in front and removes the "Fights with" section, although the
        // row's damage key would otherwise bring it up.
        Dict pilot = contact(1);
        pilot.insert("pilot", true);
        QTest::newRow("pilot") << pilot << false << QStringList{"Pools"} << QStringList{"Head_Fights with"}
                               << QStringList{} << QStringList{"Pilot", "Patrol", "Hostile"};
    }
    void sections_for_own_ships_and_contacts()
    {
        QFETCH(Dict, row);
        QFETCH(bool, own);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, stats);
        QFETCH(QStringList, chips);
        ShipInspect sheet;
        sheet.resize(900, 700);
        const Dict snap = own ? snap_of(row, Dict()) : snap_of(Dict(), row);
        // open() takes the id as text while the row holds a number, so a match depends on both
        // being compared in the same form.
        QVERIFY(sheet.open(QString::number(row.get_int("id")), own, snap));
        // The object name is passed as the failure message, since the bare check would not tell
        // which entry of the list failed.
        for (const QString& n : present) QVERIFY2(sheet.findChild<QWidget*>(n), qPrintable(n));
        for (const QString& n : absent) QVERIFY2(!sheet.findChild<QWidget*>(n), qPrintable(n));
        for (const QString& line : stats) {
            // The line is cut at its first '=' and the rest is kept whole, so a value could hold
            // another '=' without being cut short.
            const QString name = line.section('=', 0, 0);
            QCOMPARE(stat(&sheet, name), line.section('=', 1));
        }
        QStringList shown;
        for (QAbstractButton* b : sheet.findChild<QWidget*>("InspectChips")->findChildren<QAbstractButton*>()) shown << b->text();
        QCOMPARE(shown, chips);
        if (own) QCOMPARE(label(&sheet, "InspectSecond"), QStringLiteral("Vigil Frigate"));
        // The sheet is never shown here, so isVisible() would be false whatever the group's own
        // state. isVisibleTo() asks whether it would show along with the sheet.
        QCOMPARE(sheet.findChild<QWidget*>("InspectGroup")->isVisibleTo(&sheet),
                 !own && row.get_int("detail") >= 1 && row.contains("group"));
        if (row.contains("slots")) {
            // Three weapons in two weapon wells: two lines, the third has no slot.
            QCOMPARE(label(&sheet, "FittedCount"), QStringLiteral("3 of 3 slots"));
            // The module without a slot comes last, after the shield's, although the row lists it
            // third. The count above reads 3 of 3 because it leaves that module out.
            QStringList modules;
            for (QWidget* m : sheet.findChildren<QWidget*>("Module")) modules << m->findChild<QLabel*>("StatValue")->text();
            QCOMPARE(modules, (QStringList{"Arc Lance", "Bolt Gun", "Ward", "Third Gun"}));
        }
    }

    // The actions' states and reasons, and the sector text.
    void actions_and_reasons_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("view_wing");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("map_effect");
        QTest::addColumn<QString>("sector");
        // The text has to start with "closes", because actions_and_reasons() takes that word as
        // the sign that the map button is enabled.
        const QString glide = "closes this sheet and glides the camera to its sector.";
        Dict active = own_ship();
        active.insert("active", true);
        QTest::newRow("own") << own_ship() << true << false << false << "Take" << "Take control" << true
                             << "picks this ship for its powers and picks its wing." << glide << "12·09";
        QTest::newRow("active own") << active << true << false << false << "Take" << "Take control" << false
                                    << "this is already the ship your powers fire from." << glide << "12·09";
        // A berthed ship can still be taken under control. What it loses is its place on the map,
        // so the sector reads "Berthed" in spite of the cell in its row.
        Dict berthed = own_ship();
        berthed.insert("in_space", false);
        QTest::newRow("berthed") << berthed << true << false << false << "Take" << "Take control" << true
                                 << "picks this ship for its powers and picks its wing."
                                 << "the ship is at its berth, not on the map." << "Berthed";
        // The layer differs from the snapshot's "surface", which shuts the map button but leaves
        // the sector text as it is.
        Dict deep = own_ship();
        deep.insert("layer", "deep");
        QTest::newRow("other region") << deep << true << false << false << "Take" << "Take control" << true
                                      << "picks this ship for its powers and picks its wing."
                                      << "the ship is in another region." << "12·09";
        // Once the ship is gone both buttons give the same reason, and the sector still shows the
        // last known cell.
        QTest::newRow("own gone") << own_ship() << true << false << true << "Take" << "Take control" << false
                                  << "this ship is no longer in your fleet." << "this ship is no longer in your fleet."
                                  << "12·09";
        QTest::newRow("contact") << contact(1) << false << false << false << "Attack" << "Attack" << true
                                 << "the active ship locks it and escorts in its sector focus it; press again to stop."
                                 << glide << "15·08";
        // The lock turns the same button into "Stop", and it stays enabled.
        Dict locking = contact(1);
        locking.insert("locking", true);
        QTest::newRow("locking") << locking << false << false << false << "Attack" << "Stop" << true
                                 << "stop firing on it." << glide << "15·08";
        // With a wing in view the button falls back to "Attack" in spite of the lock, and its tip
        // changes to the remote wording.
        QTest::newRow("locking, wing in view") << locking << false << true << false << "Attack" << "Attack" << true
                                               << ShipInspect::REMOTE_ATTACK << glide << "15·08";
        // The row's own safe text is used as the reason in the tip, and the button is disabled.
        Dict safe = contact(1);
        safe.insert("safe", "a guarded lane.");
        QTest::newRow("safe") << safe << false << false << false << "Attack" << "Safe" << false << "a guarded lane."
                              << glide << "15·08";
        Dict lost = contact(1);
        lost.erase("cell");
        QTest::newRow("no cell") << lost << false << false << false << "Attack" << "Attack" << true
                                 << "the active ship locks it and escorts in its sector focus it; press again to stop."
                                 << "its sector is not known." << "";
        QTest::newRow("contact gone") << contact(1) << false << false << true << "Attack" << "Attack" << false
                                      << "this contact is no longer on the scanner."
                                      << "this contact is no longer on the scanner." << "15·08";
    }
    void actions_and_reasons()
    {
        QFETCH(Dict, row);
        QFETCH(bool, own);
        QFETCH(bool, view_wing);
        QFETCH(bool, gone);
        QFETCH(QString, button);
        QFETCH(QString, word);
        QFETCH(bool, enabled);
        QFETCH(QString, effect);
        QFETCH(QString, map_effect);
        QFETCH(QString, sector);
        ShipInspect sheet;
        sheet.resize(900, 700);
        // The scene is set ahead of open() because the rows that are not gone never refresh the
        // sheet afterwards, so the opening build is the one they check.
        sheet.scene = [view_wing] {
            InspectWords::Scene s;
            s.view_wing = view_wing;
            return s;
        };
        Dict snap = own ? snap_of(row, Dict()) : snap_of(Dict(), row);
        // Rows without a layer key are treated as being in this region; the row with "deep" is the
        // one that differs.
        snap.insert("layer", "surface");
        QVERIFY(sheet.open(QString::number(row.get_int("id")), own, snap));
        if (gone) {
            Dict empty = snap_of(Dict(), Dict());
            // The layer is kept the same in the empty snapshot, so the reason given can come only
            // from the missing row and not from a change of region.
            empty.insert("layer", "surface");
            sheet.refresh(empty);
            QCOMPARE(label(&sheet, "Head_Where"), QStringLiteral("Last seen"));
            QVERIFY(sheet.findChild<QWidget*>("InspectStates")->isHidden());
        }
        auto* b = sheet.findChild<QAbstractButton*>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), word);
        QCOMPARE(b->isEnabled(), enabled);
        // The tip is composed with the word the button shows, so "Stop" and "Safe" have to reach
        // the tooltip as well as the face of the button.
        QCOMPARE(b->toolTip(), Kit::tip(word, effect));
        auto* map = sheet.findChild<QAbstractButton*>("ShowOnMap");
        // The expected state is derived from the text: a map effect that does not start with
        // "closes" is a reason for being disabled.
        QCOMPARE(map->isEnabled(), map_effect.startsWith("closes"));
        QCOMPARE(map->toolTip(), Kit::tip("Show on map", map_effect));
        QCOMPARE(stat(&sheet, "Sector"), sector);
    }

    // Side by side from 560 px; one pool column under 340 px of column; pool colours at their edges.
    void layout_and_pool_colours_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("split");
        QTest::addColumn<int>("pool_cols");
        // Stacked, the column has nearly the full 559 px and holds two pool columns. One pixel
        // more splits the sheet, and the narrower column falls back to one until the sheet is wide
        // enough again, as at 740.
        QTest::newRow("559 stacks") << 559 << false << 2;
        QTest::newRow("560 splits") << 560 << true << 1;
        QTest::newRow("740 splits, two pool columns") << 740 << true << 2;
        QTest::newRow("360 stacks, one pool column") << 360 << false << 1;
    }
    void layout_and_pool_colours()
    {
        QFETCH(int, width);
        QFETCH(bool, split);
        QFETCH(int, pool_cols);
        ShipInspect sheet;
        sheet.resize(width, 700);
        QVERIFY(sheet.open("5001", false, snap_of(Dict(), contact(1))));
        QCOMPARE(sheet.split(), split);
        QCOMPARE(sheet.findChild<QWidget*>("InspectSplit") != nullptr, split);
        // The cast is unchecked, so the Pools widget has to keep a QGridLayout for this slot to be
        // valid.
        auto* grid = static_cast<QGridLayout*>(sheet.findChild<QWidget*>("Pools")->layout());
        int r = 0, c = 0, rs = 0, cs = 0;
        // The hull block's column tells how many columns there are: it is expected at column 1
        // when there are two and at column 0 when there is one. Changing the order of the pool
        // blocks would break this reading.
        grid->getItemPosition(grid->indexOf(sheet.findChild<QWidget*>("Pool_hull")), &r, &c, &rs, &cs);
        QCOMPARE(c + 1, pool_cols);
        // A resize across the edge relays the sheet out on the next idle step.
        sheet.resize(split ? 400 : 800, 700);
        // The new layout is queued and not made inside resize(), so split() has its new value only
        // after the events have run.
        QCoreApplication::processEvents();
        QCOMPARE(sheet.split(), !split);
    }
    void pool_colours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("alarm");
        // Against a hull_max of 1000, 290 is 29% and raises the alarm while 300 is exactly 30% and
        // does not, so the edge itself is still calm.
        QTest::newRow("hull 29%") << "hull" << 290.0 << true;
        QTest::newRow("hull 30%") << "hull" << 300.0 << false;
        // The shield's edge is no share of its maximum: 1 of 200 is half a percent and stays calm,
        // while 0.4 raises the alarm.
        QTest::newRow("shield 0.4") << "shield" << 0.4 << true;
        QTest::newRow("shield 1") << "shield" << 1.0 << false;
        // For the battery the edge belongs to the alarm: 20 of 100 raises it, 21 does not.
        QTest::newRow("battery 20") << "battery" << 20.0 << true;
        QTest::newRow("battery 21") << "battery" << 21.0 << false;
    }
    void pool_colours()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(bool, alarm);
        Dict row = own_ship();
        row.insert("hull_max", 1000);
        row.insert("battery", 80);
        row.insert("battery_max", 100);
        // The tested value goes in last and replaces the one set before it, so the other pools
        // keep their ordinary readings.
        row.insert(kind, value);
        ShipInspect sheet;
        sheet.resize(900, 700);
        QVERIFY(sheet.open("101", true, snap_of(row, Dict())));
        // The battery is a stat line and not a pool block, so its label is found under another
        // name.
        QLabel* l = kind == "battery" ? sheet.findChild<QWidget*>("Stat_Battery")->findChild<QLabel*>("StatValue")
                                      : sheet.findChild<QWidget*>("Pool_" + kind)->findChild<QLabel*>("Value");
        QVERIFY(l);
        // The tone is stored as a colour name after Kit::ink(), so the expected colour has to go
        // through the same step. The battery warns in WARN, the pools in FLARE.
        const QString alarm_tone = Kit::ink(kind == "battery" ? QColor(Pal::WARN) : QColor(Pal::FLARE)).name();
        // Comparing the match with the flag covers both directions: a calm row fails if it wears
        // the alarm tone.
        QCOMPARE(l->property("tone").toString() == alarm_tone, alarm);
    }

    void refuses_missing_rows_and_reads_unscanned_contacts()
    {
        ShipInspect sheet;
        const Dict snap = snap_of(own_ship(), contact(0));
        QVERIFY(!sheet.open("", false, snap));
        // The own flag chooses the list that is searched, so an id present in the snapshot is
        // still refused when it is looked up on the wrong side.
        QVERIFY(!sheet.open("101", false, snap));  // an own id looked up among contacts
        QVERIFY(!sheet.open("9999", true, snap));
        QVERIFY(sheet.open("5001", false, snap));
        // At detail 0 the row's name "Raider Skiff" is held back and the general word stands in
        // its place.
        QCOMPARE(label(&sheet, "InspectName"), QStringLiteral("Contact"));
        QCOMPARE(qobject_cast<QAbstractButton*>(sheet.findChild<QWidget*>("NotScanned"))->text(), ShipInspect::NOT_SCANNED);
    }

    void gone_keeps_the_last_reading()
    {
        ShipInspect sheet;
        QVERIFY(sheet.open("5001", false, snap_of(Dict(), contact(1))));
        // The build count separates a mere update from a rebuild of the content, which the texts
        // alone could not show.
        const int builds = sheet.builds();
        sheet.refresh(snap_of(Dict(), contact(1)));
        QCOMPARE(sheet.builds(), builds);  // nothing changed: no rebuild
        // The row disappears from the snapshot while the sheet stays open. It has to answer from
        // the row it kept, which is why the hull still reads 0 and the name remains.
        sheet.refresh(snap_of(Dict(), Dict()));
        QVERIFY(sheet.gone());
        QCOMPARE(label(&sheet, "GoneNotice"), ShipInspect::GONE_CONTACT);
        QCOMPARE(pool(&sheet, "hull"), QStringLiteral("0"));  // the last reading stays
        QCOMPARE(label(&sheet, "InspectName"), QStringLiteral("Raider Skiff"));
        // The same contact coming back clears the gone state. findChild() would also find a hidden
        // label, so the notice has to leave the sheet and not just be hidden.
        sheet.refresh(snap_of(Dict(), contact(1)));
        QVERIFY(!sheet.gone());
        QVERIFY(!sheet.findChild<QLabel*>("GoneNotice"));
        // The sheet is reused for an own ship, and the notice then follows the new subject with
        // its own wording.
        QVERIFY(sheet.open("101", true, snap_of(own_ship(), Dict())));
        sheet.refresh(snap_of(Dict(), Dict()));
        QCOMPARE(label(&sheet, "GoneNotice"), ShipInspect::GONE_OWN);
    }

    void live_tick_every_quarter_second()
    {
        ShipInspect sheet;
        QVERIFY(sheet.open("5001", false, snap_of(Dict(), contact(1))));
        const int start = sheet.live_ticks();
        // Two steps make 0.2 s, still short of a quarter second. The 0.06 that follows brings the
        // sum to 0.26 and runs the first tick.
        sheet.advance(0.1);
        sheet.advance(0.1);
        QCOMPARE(sheet.live_ticks(), start);
        sheet.advance(0.06);
        QCOMPARE(sheet.live_ticks(), start + 1);
        sheet.advance(1.0);  // a long frame runs one tick, not four
        QCOMPARE(sheet.live_ticks(), start + 2);
        // Pool keys change the reading, not the build.
        Dict hurt = contact(1);
        // The hull goes from 0 to 450, and the label must follow without the build count moving,
        // so a fight does not rebuild the sheet with each hit.
        hurt.insert("hull", 450);
        const int builds = sheet.builds();
        sheet.refresh(snap_of(Dict(), hurt));
        QCOMPARE(sheet.builds(), builds);
        QCOMPARE(pool(&sheet, "hull"), QStringLiteral("450"));
    }

    void inspect_words()
    {
        // An own ship: the hull word, the sea tone, no attack and no distance.
        const InspectWords own = InspectWords::of(own_ship(), true);
        QCOMPARE(own.relation, QStringLiteral("Raider hull"));
        QCOMPARE(own.tone, QColor(Pal::SEA));
        QVERIFY(!own.attack);
        QVERIFY(own.away.isEmpty());
        // A contact the active ship locks: Stop without a wing in view, Attack with one.
        Dict locked = contact(1);
        locked.insert("locking", true);
        InspectWords::Scene scene;
        // The active ship's cell is the same as the contact's (15, 8), hence "here". Moved to (12,
        // 8) below, it is three columns off and reads "3 away".
        scene.has_active = true;
        scene.active_cell = QPoint(15, 8);
        InspectWords w = InspectWords::of(locked, false, &scene);
        QCOMPARE(w.attack_word, QStringLiteral("Stop"));
        QCOMPARE(w.away, QStringLiteral("here"));
        QVERIFY(w.attack);
        // The wing in view takes precedence over the lock, just as on the sheet's button.
        scene.view_wing = true;
        scene.active_cell = QPoint(12, 8);
        w = InspectWords::of(locked, false, &scene);
        QCOMPARE(w.attack_word, QStringLiteral("Attack"));
        QCOMPARE(w.away, QStringLiteral("3 away"));
        QVERIFY(InspectWords::of(locked, false).away.isEmpty());  // no scene, no distance
        Dict safe = contact(1);
        safe.insert("safe", "Inside the Haven ring.");
        w = InspectWords::of(safe, false);
        // The words carry the state twice: "Safe" as the button's word and attack_off as the flag
        // for a button that cannot be pressed.
        QCOMPARE(w.attack_word, QStringLiteral("Safe"));
        QVERIFY(w.attack_off);
        // A leading NPC adds the leader word in its relation tone.
        Dict lead = contact(1);
        lead.insert("lead", true);
        w = InspectWords::of(lead, false);
        QVERIFY(!w.states.isEmpty());
        // The leader word is appended after the other states, and it takes the contact's relation
        // tone instead of one of its own.
        QCOMPARE(w.states.last().first, QStringLiteral("LEADER"));
        QCOMPARE(w.states.last().second, w.tone);
        // The contact's damage type is impact, and its short form must not turn up among the
        // states.
        for (const auto& s : w.states) QVERIFY(s.first != QStringLiteral("IMP"));
    }

    // The stage's picture stands over the floor rings: no backdrop around the hull, which
    // shows whole in the middle.
    void the_picture_has_no_backdrop()
    {
        const QImage pic = InspectWords::of(own_ship(), true).picture;
        QVERIFY(!pic.isNull());
        const int w = pic.width(), h = pic.height();
        // Points just inside the middle of each edge and one near a corner have to be fully
        // transparent. A backdrop would reach at least one of them.
        for (const QPoint at : {QPoint(2, h / 2), QPoint(w - 3, h / 2), QPoint(w / 2, 2), QPoint(w / 2, h - 3), QPoint(6, 6)})
            QVERIFY2(pic.pixelColor(at).alpha() == 0, qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        // Nearly opaque pixels are counted in the middle third both ways, a ninth of the picture.
        // The limit of w * h / 40 is 22.5% of that part: in a picture of 300 by 300 it means more
        // than 2250 of 10000 pixels.
        int solid = 0;
        for (int y = h / 3; y < 2 * h / 3; ++y)
            for (int x = w / 3; x < 2 * w / 3; ++x) solid += pic.pixelColor(x, y).alpha() > 200 ? 1 : 0;
        QVERIFY2(solid > w * h / 40, qPrintable(QString::number(solid)));
    }

    // The 3D projection of an own ship lives through rebuilds of the same identity without a
    // second scan; another ship or a flip of the 3D switch (its epoch) makes a fresh one.
    void the_projection_is_kept_for_its_identity()
    {
        // The installed callback holds a reference to this local, so uninstall() has to run before
        // the slot returns.
        int epoch = 0;
        ShipView3D::set_renderer_maker([] { return std::make_unique<engine::RecordingRenderer>(); });
        ShipView3D::install({[](const Dict&) { return true; }, [&epoch] { return epoch; },
                             [](QWidget* parent) { return new ShipView3D(parent); }});
        auto two = [](const Dict& a, const Dict& b) { return Dict{{"ships", Var(Array{Var(a), Var(b)})}}; };
        // The scan is stepped by hand: 120 steps of 1/30 s make four seconds, enough for it to
        // finish. A null view is passed over, and the events run first so that queued work is done
        // before the steps.
        auto settle = [](ShipView3D* v) {
            QCoreApplication::processEvents();
            for (int i = 0; v && i < 120; ++i) v->advance(1.0 / 30);
        };
        {
            Dict second = own_ship();
            second.insert("id", 102);
            ShipInspect sheet;
            sheet.resize(900, 700);
            // The sheet is really shown here, because the kept view's isVisible() is checked after
            // the rebuild and would be false in a hidden window.
            sheet.show();
            QVERIFY(sheet.open("101", true, two(own_ship(), second)));
            // A QPointer follows the view, so its destruction can be seen later without reading
            // freed memory.
            QPointer<ShipView3D> first = sheet.stage()->view_3d();
            QVERIFY(first);
            settle(first);
            // The scan has to end at exactly 1, and a kept view must hold that value later, while
            // a new one starts below it.
            QCOMPARE(first->hologram()->scan(), 1.0f);

            // The new custom name changes the row but not the ship's id. That forces a rebuild of
            // the content, and the view has to be carried over into it.
            Dict renamed = own_ship();
            renamed.insert("custom_name", "Osprey");
            int builds = sheet.builds();
            sheet.refresh(two(renamed, second));
            QVERIFY(sheet.builds() > builds);
            QCOMPARE(sheet.stage()->view_3d(), first.data());
            QCoreApplication::processEvents();
            QVERIFY(first->isVisible());
            QCOMPARE(first->hologram()->scan(), 1.0f);  // no second scan

            // The same row is passed again, so the epoch alone causes the rebuild and the new
            // view.
            ++epoch;
            builds = sheet.builds();
            sheet.refresh(two(renamed, second));
            QVERIFY(sheet.builds() > builds);
            QPointer<ShipView3D> fresh = sheet.stage()->view_3d();
            QVERIFY(fresh && fresh != first.data());
            QCoreApplication::processEvents();
            // Nothing has advanced the new view yet, so its scan is still on the way. A value of 1
            // would mean that the old progress had been taken over.
            QVERIFY(fresh->hologram()->scan() < 1.0f);
            // processEvents() leaves deferred deletes pending when no event loop runs, so they are
            // delivered here before the old view is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!first);  // the old one went with the old content

            settle(fresh);
            // The rename and the epoch are unchanged, so the ship's id is what makes this view a
            // new one.
            QVERIFY(sheet.open("102", true, two(renamed, second)));
            QVERIFY(sheet.stage()->view_3d() && sheet.stage()->view_3d() != fresh.data());
        }
        // The inner block has ended by now, so the sheet and its views are destroyed before the
        // callbacks they came from are taken away.
        ShipView3D::uninstall();
    }

    void peek_tokens_per_generation()
    {
        QWidget card;
        ContactPeek peek(&card);
        // The reader is replaced by one that returns an empty Dict, so the tokens can be followed
        // without a real card.
        peek.set_reader([](QWidget*, const QString&) { return Dict(); });
        QVERIFY(peek.token().isEmpty());
        QVERIFY(peek.sync("5001"));
        QCOMPARE(peek.token(), QStringLiteral("contact:1"));
        QCOMPARE(WorkspacePeekCard::offered_token(&card), QStringLiteral("contact:1"));
        QVERIFY(!peek.sync("5001"));  // the same contact keeps its token
        QCOMPARE(peek.token(), QStringLiteral("contact:1"));
        QVERIFY(peek.sync("5002"));
        QCOMPARE(peek.token(), QStringLiteral("contact:2"));
        // Hiding takes up a generation of its own without offering a token. That is why the same
        // contact comes back as "contact:4": 5001 had 1, 5002 had 2 and the hidden state 3.
        QVERIFY(peek.sync(QString()));  // hidden: the mark goes
        // The property has to be removed, not emptied: isValid() would still be true for an empty
        // text.
        QVERIFY(!card.property(ContactPeek::MARK).isValid());
        QVERIFY(WorkspacePeekCard::offered_token(&card).isEmpty());
        QVERIFY(peek.sync("5001"));
        QCOMPARE(peek.token(), QStringLiteral("contact:4"));
    }

    void peek_subject_data()
    {
        QTest::addColumn<Dict>("current");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("hull");
        QTest::addColumn<bool>("shield");
        Dict shown = contact(1);
        QTest::newRow("scanned") << shown << "contact:1" << true << true << false;
        // The first sync hands out "contact:1", so 0 belongs to no generation in use and the peek
        // must not answer, although the row itself matches.
        QTest::newRow("stale token") << shown << "contact:0" << false << false << false;
        Dict other = shown;
        // The hull of 10 differs from the 0 that the card shows, so the token is right and the
        // subject is still refused.
        other.insert("hull", 10);
        QTest::newRow("row differs") << other << "contact:1" << false << false << false;
        Dict no_cell = shown;
        no_cell.erase("cell");
        QTest::newRow("no cell") << no_cell << "contact:1" << false << false << false;
    }
    void peek_subject()
    {
        QFETCH(Dict, current);
        QFETCH(QString, asked);
        QFETCH(bool, answers);
        QFETCH(bool, hull);
        QFETCH(bool, shield);
        QWidget card;
        ContactPeek peek(&card);
        peek.set_reader([](QWidget*, const QString&) { return Dict(); });
        peek.sync("5001");
        // A row with its cell and a hull of 0 is passed as the shown row too, so the two agree.
        // The other two rows are set against the plain contact(1) and therefore differ from what
        // is shown.
        const Dict shown = current.contains("cell") && current.get_int("hull") == 0 ? current : contact(1);
        const Dict out = peek.subject(asked, current, shown, true, true);
        QCOMPARE(!out.empty(), answers);
        QCOMPARE(out.contains("hull"), hull);
        QCOMPARE(out.contains("shield"), shield);
        // The hull is given as a pair, the reading first and its maximum of 900 second. The shield
        // stays out because the contact has no shield keys.
        if (hull) QCOMPARE(out.get_array("hull")[1].to_float(), 900.0);
        if (answers) QCOMPARE(out.get_text("kind"), QStringLiteral("contact"));
    }

    void inspectable()
    {
        const Dict c = contact(1);
        // This case meets every condition at once, and each check below changes one thing, so a
        // failure points to the condition that no longer holds.
        QVERIFY(ContactPeek::inspectable(c, false, false, true));
        QVERIFY(!ContactPeek::inspectable(c, false, false, false));  // the today look
        QVERIFY(!ContactPeek::inspectable(c, true, false, true));    // an own ship
        QVERIFY(!ContactPeek::inspectable(c, false, true, true));    // a strip
        QVERIFY(!ContactPeek::inspectable(contact(0), false, false, true));
        Dict blip = c;
        // The row keeps its detail of 1 and its hull, so the blip mark by itself is what rules it
        // out.
        blip.insert("blip", true);
        QVERIFY(!ContactPeek::inspectable(blip, false, false, true));
    }
};


QTEST_MAIN(ShipInspectTest)
#include "ship_inspect_test.moc"
