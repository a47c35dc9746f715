// The tactical map's snapshot model: when it takes the region rows again (a new version, row
// count, charted cells, owners or war set, not an owner change alone), the other map and the
// way back when it goes, the reports of a sync, and the claim and colour rules of a row.

#include "engine/json.h"
#include "kit/palette.h"
#include "tactical/tac_model.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Fixed clock for the tests, in seconds. The JSON texts can't use the constant, so they spell out
// its offsets: 1800000010 is NOW + 10 and 1800000500 is NOW + 500. Change them together.
constexpr double NOW = 1'800'000'000.0;

// Stops the whole run on a text that does not parse, so a typo in a literal can't reach a test as
// an empty Dict.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// The version and the owner of region a are separate arguments, so a test can change one and hold
// the other. Owner c9 stands only in the other map's own table, k only in the shared one.
Dict world(int v, const QString& owner_a)
{
    return obj(QStringLiteral(R"({"tac":{"v":%1,"map":"main","me":"a","regions":[{"id":"a","owner":"%2","band":"disputed"},
                                          {"id":"b","band":"governed","tier":1}],"links":[["a","b"],["a","zz"]]},
                                   "tac_alt":{"v":1,"map":"rift","regions":[{"id":"r1"}],"owners":{"c9":{"kind":"charter","name":"Nine","colour_key":9}}},
                                   "tac_owners":{"k":{"kind":"charter","name":"Kin","colour_key":4}}})")
                   .arg(v)
                   .arg(owner_a));
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. Rename such a pair together, or QFETCH finds no data.
class TacModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_region_changes_only_with_a_new_stamp()
    {
        TacModel m;
        TacModel::Synced s = m.sync(world(4, "raiders"), NOW);
        QVERIFY(s.rebuilt && s.new_map && s.layout_due);
        QCOMPARE(m.order(), (QStringList{"a", "b"}));
        QCOMPARE(m.links().size(), 1);  // the link to an unknown region is dropped
        // Collected before the next sync, which must then report no layout due.
        QVERIFY(m.take_layout_due());
        // The owner changes, v stays: the kept row stays in use.
        s = m.sync(world(4, "sentries"), NOW + 1);
        QVERIFY(!s.rebuilt && !s.layout_due);
        QCOMPARE(m.rows().value("a").get_text("owner"), QStringLiteral("raiders"));
        // A v bump takes the rows again, on the same map.
        s = m.sync(world(5, "sentries"), NOW + 2);
        QVERIFY(s.rebuilt && !s.new_map && s.layout_due);
        QCOMPARE(m.rows().value("a").get_text("owner"), QStringLiteral("sentries"));
    }

    void charted_cells_owners_and_wars_rebuild()
    {
        TacModel m;
        Dict snap = world(1, "raiders");
        m.sync(snap, NOW);
        // The cells stand beside "tac", not in it, so v stays 1 and only the cells can cause this
        // rebuild.
        snap.insert("tac_cells", obj(R"({"a":{"cells":[0,0],"box":4}})"));
        QVERIFY(m.sync(snap, NOW).rebuilt);
        // An unchanged snapshot must not rebuild; without this check, a model that rebuilt on
        // every sync would pass the others.
        QVERIFY(!m.sync(snap, NOW).rebuilt);
        // The list keeps its length and box; only one value goes from 0 to 1. The stamp must
        // therefore follow the contents, not the count.
        snap.insert("tac_cells", obj(R"({"a":{"cells":[0,1],"box":4}})"));
        QVERIFY(m.sync(snap, NOW).rebuilt);
        // A war with Kin turns live at NOW + 10: the war set changes the stamp then.
        snap.insert("wars", Var(Array{Var(obj(R"({"with":"Kin","live_at":1800000010})"))}));
        // The snapshot already holds the war here, yet nothing is rebuilt before its time. The
        // bound is inclusive: 9.5 is too early, 10 equals live_at and counts.
        QVERIFY(!m.sync(snap, NOW + 9.5).rebuilt);
        QVERIFY(m.sync(snap, NOW + 10).rebuilt);
        // The war names its enemy by display name, "Kin", and the result is the key of the owner
        // entry with that name, "k".
        QCOMPARE(TacModel::war_keys(snap, snap, NOW + 10), QStringList{"k"});
        // Only the colour goes from 4 to 5. Version and war set stay as they were, so the owner
        // table itself must be part of the stamp.
        snap.insert("tac_owners", obj(R"({"k":{"kind":"charter","name":"Kin","colour_key":5}})"));
        QVERIFY(m.sync(snap, NOW + 11).rebuilt);
    }

    void the_other_map_and_back()
    {
        TacModel m;
        Dict snap = world(1, "raiders");
        m.sync(snap, NOW);
        // The wish takes effect at the next sync, even though the snapshot is the same.
        m.want_map("rift");
        TacModel::Synced s = m.sync(snap, NOW);
        QVERIFY(s.new_map);
        QCOMPARE(m.shown_map(), QStringLiteral("rift"));
        QCOMPARE(m.order(), QStringList{"r1"});
        QVERIFY(m._owner_entry("c9").contains("name"));
        // The pick is a region that the main map lacks, so it can't survive the way back.
        m.pick("r1");
        snap.erase("tac_alt");
        s = m.sync(snap, NOW);
        // Losing the other map clears both the wish and the pick. Were the wish kept, the model
        // would still ask for a map that is gone.
        QVERIFY(s.new_map && s.unpicked);
        QCOMPARE(m.shown_map(), QStringLiteral("main"));
        QVERIFY(m.wanted_map().isEmpty());
        QVERIFY(m.picked().isEmpty());
    }

    // A null colour means no claim, even with an owner given. Otherwise the owner wins over the
    // colour. By colour alone, 4 gives the charter k and not the faction f, 7 also matches the
    // text "7", and 11, which no entry has, becomes "charter:11".
    void claim_keys_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("key");
        QTest::newRow("unclaimed") << R"({"claim_colour":null,"claim_owner":"x"})" << "";
        QTest::newRow("claim owner") << R"({"claim_colour":4,"claim_owner":"iron"})" << "iron";
        QTest::newRow("by number colour") << R"({"claim_colour":4})" << "k";
        QTest::newRow("by text colour") << R"({"claim_colour":7})" << "t";
        QTest::newRow("no entry") << R"({"claim_colour":11})" << "charter:11";
    }
    void claim_keys()
    {
        QFETCH(QString, row);
        QFETCH(QString, key);
        TacModel m;
        m.sync(obj(R"({"tac":{"map":"main"},"tac_owners":{"f":{"kind":"faction","colour_key":4},"k":{"kind":"charter","colour_key":4},
                        "t":{"kind":"charter","colour_key":"7"}}})"),
               NOW);
        QCOMPARE(m._claim_key(obj(row)), key);
    }

    // When the claim names an owner, the ids decide and the colours are ignored both ways. Colours
    // are compared only when ids are absent, as in the last three rows.
    void claim_mine_data()
    {
        QTest::addColumn<QString>("charter");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("mine");
        QTest::newRow("owner equals id, colours differ") << R"({"id":"iron","colour":1})" << R"({"claim_colour":4,"claim_owner":"iron"})" << true;
        QTest::newRow("owner differs, colours equal") << R"({"id":"iron","colour":4})" << R"({"claim_colour":4,"claim_owner":"kin"})" << false;
        QTest::newRow("by colour") << R"({"colour":4})" << R"({"claim_colour":4})" << true;
        QTest::newRow("other colour") << R"({"colour":3})" << R"({"claim_colour":4})" << false;
        QTest::newRow("no claim") << R"({"colour":4})" << R"({"claim_colour":null})" << false;
    }
    void claim_mine()
    {
        QFETCH(QString, charter);
        QFETCH(QString, row);
        QFETCH(bool, mine);
        TacModel m;
        m.sync(Dict{{"tac", obj(R"({"map":"main"})")}, {"charter", obj(charter)}}, NOW);
        QCOMPARE(m._claim_mine(obj(row)), mine);
    }

    // A number, or text that is a whole number, selects a charter colour; a known faction name
    // selects that faction's. The fallback serves only other text, such as "blue", and a missing
    // key. Expected colours come from the palette, so changing a shade there does not break the
    // rows.
    void hues_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QColor>("hue");
        QTest::newRow("charter number") << R"({"colour_key":2})" << "raiders" << Pal::charter(Var(2));
        QTest::newRow("faction text") << R"({"colour_key":"sentries"})" << "raiders" << Pal::faction("sentries");
        QTest::newRow("whole number text") << R"({"colour_key":"5"})" << "raiders" << Pal::charter(Var(5));
        QTest::newRow("other text") << R"({"colour_key":"blue"})" << "humans" << Pal::faction("humans");
        QTest::newRow("no key") << R"({})" << "breakers" << Pal::faction("breakers");
    }
    void hues()
    {
        QFETCH(QString, entry);
        QFETCH(QString, fallback);
        QFETCH(QColor, hue);
        QCOMPARE(TacModel::_entry_hue(obj(entry), fallback), hue);
    }

    void claim_hue_and_row_rules()
    {
        TacModel m;
        m.sync(obj(R"({"tac":{"map":"main","fronts":[{"front":2,"at":1800000500}]},"tac_owners":{"k":{"kind":"charter","colour_key":6}}})"), NOW);
        // The owner entry's colour 6 beats the row's own 1, which is used only when the claim
        // names no owner.
        QCOMPARE(m._claim_hue(obj(R"({"claim_colour":1,"claim_owner":"k"})")), Pal::charter(Var(6)));
        QCOMPARE(m._claim_hue(obj(R"({"claim_colour":1})")), Pal::charter(Var(1)));
        QCOMPARE(TacModel::_holder(obj(R"({"band":"governed","tier":1})")), QStringLiteral("humans"));
        // A front, or core set to false, leaves a governed region without a holder. QString()
        // equals any empty string, so this does not tell null from empty.
        QCOMPARE(TacModel::_holder(obj(R"({"band":"governed","tier":1,"front":2})")), QString());
        QCOMPARE(TacModel::_holder(obj(R"({"core":false,"band":"governed","tier":1})")), QString());
        // The time comes from the entry in "fronts" with the same number. The row's own storm_at
        // goes first, and a front without an entry, such as 3, gives 0.
        QCOMPARE(m._storm_of(obj(R"({"front":2})")), 1800000500.0);
        QCOMPARE(m._storm_of(obj(R"({"front":2,"storm_at":7})")), 7.0);
        QCOMPARE(m._storm_of(obj(R"({"front":3})")), 0.0);
    }
};

QTEST_GUILESS_MAIN(TacModelTest)
#include "tac_model_test.moc"
