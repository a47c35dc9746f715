// The inspect sheet for own ships and contacts (sections, gone notice, live tick), the inspect
// words, and the contact peek's tokens and subjects.

#include "fleets/contact_peek.h"
#include "fleets/inspect_words.h"
#include "fleets/ship_inspect.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict own_ship()
{
    return Dict{{"id", 101}, {"name", "Vigil Frigate"}, {"custom_name", "Kestrel"}, {"class_id", 1},
                {"faction", "raiders"}, {"hull", 500}, {"hull_max", 800}, {"shield", 100}, {"shield_max", 200},
                {"cell", Var(Array{Var(12), Var(9)})}, {"selected", false},
                {"fitted", Var(Array{Var(Dict{{"slot", "weapon"}, {"name", "Arc Lance"}})})}};
}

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

}  // namespace

class ShipInspectTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sections_for_own_ships_and_contacts_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("action");
        QTest::newRow("own") << true << "Kestrel" << QStringList{"Pools", "Combat", "Resists", "Modules", "Where"} << "Take";
        QTest::newRow("contact") << false << "Raider Skiff" << QStringList{"Pools", "Scanner", "Where"} << "Attack";
    }
    void sections_for_own_ships_and_contacts()
    {
        QFETCH(bool, own);
        QFETCH(QString, name);
        QFETCH(QStringList, sections);
        QFETCH(QString, action);
        ShipInspect sheet;
        sheet.resize(900, 700);
        const Dict snap = snap_of(own_ship(), contact(1));
        QVERIFY(sheet.open(own ? "101" : "5001", own, snap));
        QCOMPARE(label(&sheet, "InspectName"), name);
        for (const QString& s : sections) QVERIFY2(sheet.findChild<QWidget*>("Section_" + s), qPrintable(s));
        QVERIFY(sheet.findChild<QWidget*>(action));
        QVERIFY(!sheet.findChild<QWidget*>(own ? "Attack" : "Take"));
        QCOMPARE(label(&sheet, "Pool_hull"), own ? QStringLiteral("500 / 800") : QStringLiteral("0 / 900"));
    }

    void refuses_missing_rows_and_reads_unscanned_contacts()
    {
        ShipInspect sheet;
        const Dict snap = snap_of(own_ship(), contact(0));
        QVERIFY(!sheet.open("", false, snap));
        QVERIFY(!sheet.open("101", false, snap));  // an own id looked up among contacts
        QVERIFY(!sheet.open("9999", true, snap));
        QVERIFY(sheet.open("5001", false, snap));
        QCOMPARE(label(&sheet, "InspectName"), QStringLiteral("Contact"));
        QCOMPARE(label(&sheet, "NotScanned"), ShipInspect::NOT_SCANNED);
    }

    void gone_keeps_the_last_reading()
    {
        ShipInspect sheet;
        QVERIFY(sheet.open("5001", false, snap_of(Dict(), contact(1))));
        const int builds = sheet.builds();
        sheet.refresh(snap_of(Dict(), contact(1)));
        QCOMPARE(sheet.builds(), builds);  // nothing changed: no rebuild
        sheet.refresh(snap_of(Dict(), Dict()));
        QVERIFY(sheet.gone());
        QCOMPARE(label(&sheet, "GoneNotice"), ShipInspect::GONE_CONTACT);
        QCOMPARE(label(&sheet, "InspectName"), QStringLiteral("Raider Skiff"));
        sheet.refresh(snap_of(Dict(), contact(1)));
        QVERIFY(!sheet.gone());
        QVERIFY(!sheet.findChild<QLabel*>("GoneNotice"));
        QVERIFY(sheet.open("101", true, snap_of(own_ship(), Dict())));
        sheet.refresh(snap_of(Dict(), Dict()));
        QCOMPARE(label(&sheet, "GoneNotice"), ShipInspect::GONE_OWN);
    }

    void live_tick_every_quarter_second()
    {
        ShipInspect sheet;
        QVERIFY(sheet.open("5001", false, snap_of(Dict(), contact(1))));
        const int start = sheet.live_ticks();
        sheet.advance(0.1);
        sheet.advance(0.1);
        QCOMPARE(sheet.live_ticks(), start);
        sheet.advance(0.06);
        QCOMPARE(sheet.live_ticks(), start + 1);
        sheet.advance(1.0);  // a long frame runs one tick, not four
        QCOMPARE(sheet.live_ticks(), start + 2);
        // Pool keys change the reading, not the build.
        Dict hurt = contact(1);
        hurt.insert("hull", 450);
        const int builds = sheet.builds();
        sheet.refresh(snap_of(Dict(), hurt));
        QCOMPARE(sheet.builds(), builds);
        QCOMPARE(label(&sheet, "Pool_hull"), QStringLiteral("450 / 900"));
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
        scene.has_active = true;
        scene.active_cell = QPoint(15, 8);
        InspectWords w = InspectWords::of(locked, false, &scene);
        QCOMPARE(w.attack_word, QStringLiteral("Stop"));
        QCOMPARE(w.away, QStringLiteral("here"));
        QVERIFY(w.attack);
        scene.view_wing = true;
        scene.active_cell = QPoint(12, 8);
        w = InspectWords::of(locked, false, &scene);
        QCOMPARE(w.attack_word, QStringLiteral("Attack"));
        QCOMPARE(w.away, QStringLiteral("3 away"));
        QVERIFY(InspectWords::of(locked, false).away.isEmpty());  // no scene, no distance
        Dict safe = contact(1);
        safe.insert("safe", "Inside the Haven ring.");
        w = InspectWords::of(safe, false);
        QCOMPARE(w.attack_word, QStringLiteral("Safe"));
        QVERIFY(w.attack_off);
        // A leading NPC adds the leader word in its relation tone.
        Dict lead = contact(1);
        lead.insert("lead", true);
        w = InspectWords::of(lead, false);
        QVERIFY(!w.states.isEmpty());
        QCOMPARE(w.states.last().first, QStringLiteral("LEADER"));
        QCOMPARE(w.states.last().second, w.tone);
        for (const auto& s : w.states) QVERIFY(s.first != QStringLiteral("IMP"));
    }

    void peek_tokens_per_generation()
    {
        QWidget card;
        ContactPeek peek(&card);
        QVERIFY(peek.token().isEmpty());
        QVERIFY(peek.sync("5001"));
        QCOMPARE(peek.token(), QStringLiteral("contact:1"));
        QCOMPARE(card.property(ContactPeek::MARK).toString(), QStringLiteral("contact:1"));
        QVERIFY(!peek.sync("5001"));  // the same contact keeps its token
        QCOMPARE(peek.token(), QStringLiteral("contact:1"));
        QVERIFY(peek.sync("5002"));
        QCOMPARE(peek.token(), QStringLiteral("contact:2"));
        QVERIFY(peek.sync(QString()));  // hidden: the mark goes
        QVERIFY(!card.property(ContactPeek::MARK).isValid());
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
        QTest::newRow("stale token") << shown << "contact:0" << false << false << false;
        Dict other = shown;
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
        peek.sync("5001");
        const Dict shown = current.contains("cell") && current.get_int("hull") == 0 ? current : contact(1);
        const Dict out = peek.subject(asked, current, shown, true, true);
        QCOMPARE(!out.empty(), answers);
        QCOMPARE(out.contains("hull"), hull);
        QCOMPARE(out.contains("shield"), shield);
        if (hull) QCOMPARE(out.get_array("hull")[1].to_float(), 900.0);
        if (answers) QCOMPARE(out.get_text("kind"), QStringLiteral("contact"));
    }

    void inspectable()
    {
        const Dict c = contact(1);
        QVERIFY(ContactPeek::inspectable(c, false, false, true));
        QVERIFY(!ContactPeek::inspectable(c, false, false, false));  // the today look
        QVERIFY(!ContactPeek::inspectable(c, true, false, true));    // an own ship
        QVERIFY(!ContactPeek::inspectable(c, false, true, true));    // a strip
        QVERIFY(!ContactPeek::inspectable(contact(0), false, false, true));
        Dict blip = c;
        blip.insert("blip", true);
        QVERIFY(!ContactPeek::inspectable(blip, false, false, true));
    }
};


QTEST_MAIN(ShipInspectTest)
#include "ship_inspect_test.moc"
