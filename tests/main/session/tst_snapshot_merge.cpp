// The snapshot merge: row stubs, kept ship fields, container identity, pilot changes, and the
// session's handling of a stub without a previous row.

#include "main/session/snapshot_merge.h"
#include "tests/support/session_rig.h"
#include "tests/support/json_obj.h"

#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

using engine::Array;
using engine::Dict;
using engine::Var;

// A snapshot with three full ship rows, two npcs and a blip.
static Dict fixture() {
    return obj(R"({"type":"snap","name":"Ann","credits":10,"fleet":{"wings":4},
      "ships":[{"id":1,"hp":10,"fitted":["a"],"stats":{"spd":3},"slots":4},
               {"id":2,"hp":20,"fitted":["b"],"stats":{"spd":4},"slots":5},
               {"id":"s3","hp":30,"fitted":["c"]}],
      "npcs":[{"id":7,"kind":"raider"},{"id":8,"kind":"sentry"}],
      "blips":[{"id":"b1","at":[3,4]}]})");
}

class TstSnapshotMerge : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private Q_SLOTS:
    void initTestCase() { qputenv("CORVAN_USER_DATA", data_.path().toUtf8()); }

    void stubs_data();
    void stubs();
    void kept_ship_fields();
    void ids_by_value_data();
    void ids_by_value();
    void index_kept_with_the_list();
    void stub_messages_in_a_row_data();
    void stub_messages_in_a_row();
    void rows_in_place_data();
    void rows_in_place();
    void ids_told_by_value_data();
    void ids_told_by_value();
    void identity_changes_only_for_keys_sent();
    void other_pilot_clears_first();
    void session_asks_for_full_once_a_second();
    void session_first_snap_and_relogin();
    void bye_clears_before_next_pilot();
};

void TstSnapshotMerge::stubs_data() {
    QTest::addColumn<QByteArray>("rows");      // the message's ships
    QTest::addColumn<QList<qint64>>("hp");     // hp of the resolved rows, in order
    QTest::addColumn<bool>("whole");
    QTest::newRow("stubs only, message order")
        << QByteArray(R"([{"same":1,"id":"s3"},{"same":true,"id":1},{"same":null,"id":2}])")
        << QList<qint64>{30, 10, 20} << true;
    QTest::newRow("stub's other keys ignored")
        << QByteArray(R"([{"same":1,"id":2,"hp":99}])") << QList<qint64>{20} << true;
    QTest::newRow("number id matches text id")
        << QByteArray(R"([{"same":1,"id":"2"},{"same":1,"id":1.0}])") << QList<qint64>{20, 10} << true;
    QTest::newRow("rows mixed with stubs")
        << QByteArray(R"([{"id":4,"hp":40},{"same":1,"id":1},"odd",{"id":2,"hp":21}])")
        << QList<qint64>{40, 10, 0, 21} << true;
    QTest::newRow("unknown stub dropped, list broken")
        << QByteArray(R"([{"same":1,"id":1},{"same":1,"id":99},{"same":1}])") << QList<qint64>{10} << false;
    QTest::newRow("empty list leaves none") << QByteArray("[]") << QList<qint64>{} << true;
}

void TstSnapshotMerge::stubs() {
    QFETCH(QByteArray, rows);
    QFETCH(QList<qint64>, hp);
    QFETCH(bool, whole);
    Dict snap = fixture();
    const Array before = snap.get_array("ships");
    Dict msg{{"type", "snap"}, {"ships", *engine::json::parse(rows)}};
    QCOMPARE(SnapshotMerge::merge(snap, msg), whole);
    const Array after = snap.get_array("ships");
    QCOMPARE(after.size(), hp.size());
    for (qsizetype i = 0; i < hp.size(); ++i) QCOMPARE(after[i].get_int("hp"), hp[i]);
    // A resolved stub is the previous row itself, not a copy.
    for (const Var& row : after) {
        for (const Var& old : before)
            if (old.get("id") == row.get("id") && old.get_int("hp") == row.get_int("hp")) QVERIFY(row.same(old));
    }
    QCOMPARE(snap.get_int("credits"), 10);  // keys not sent stay
}

void TstSnapshotMerge::kept_ship_fields() {
    Dict snap = fixture();
    Dict msg = obj(R"({"type":"snap",
      "ships":[{"id":1,"hp":9},
               {"id":2,"hp":19,"fitted":["new"]},
               {"id":"s3","hp":29},
               {"id":5,"hp":50}],
      "npcs":[{"id":7,"kind":"raider2"},{"same":1,"id":8}]})");
    QVERIFY(SnapshotMerge::merge(snap, msg));
    const Array ships = snap.get_array("ships");
    QCOMPARE(ships[0].get_int("hp"), 9);
    QCOMPARE(ships[0].get("fitted"), Var(Array{"a"}));
    QCOMPARE(ships[0].get_dict("stats").get_int("spd"), 3);
    QCOMPARE(ships[0].get_int("slots"), 4);
    QCOMPARE(ships[1].get("fitted"), Var(Array{"new"}));  // sent again: the message's own
    QCOMPARE(ships[1].get_int("slots"), 5);
    QCOMPARE(ships[2].get("fitted"), Var(Array{"c"}));
    QVERIFY(!ships[2].has("stats"));  // the previous row had none to give
    QVERIFY(!ships[3].has("fitted"));  // new to the snapshot: nothing until the server sends it
    // Only ship rows keep fields; npc stubs resolve.
    const Array npcs = snap.get_array("npcs");
    QCOMPARE(npcs.size(), 2);
    QCOMPARE(npcs[1].get_text("kind"), QString("sentry"));
    // A non-list under a stub key is merged unchanged.
    QVERIFY(SnapshotMerge::merge(snap, obj(R"({"type":"snap","blips":{"same":1,"id":"b1"}})")));
    QVERIFY(snap.value("blips").is_dict());
    // The message itself is not changed by the merge.
    QVERIFY(!msg.get_array("ships")[0].has("fitted"));
}

void TstSnapshotMerge::ids_by_value_data() {
    QTest::addColumn<QByteArray>("row_id");   // the previous row's id
    QTest::addColumn<QByteArray>("stub_id");  // the stub's
    QTest::addColumn<QString>("text");        // id_text of the row's id
    QTest::addColumn<bool>("found");
    QTest::newRow("int and digits") << QByteArray("7") << QByteArray(R"("7")") << "7" << true;
    QTest::newRow("int and whole float") << QByteArray("7") << QByteArray("7.0") << "7" << true;
    QTest::newRow("largest int as text") << QByteArray("9223372036854775807") << QByteArray(R"("9223372036854775807")")
                                         << "9223372036854775807" << true;
    QTest::newRow("smallest int as float") << QByteArray("-9223372036854775808") << QByteArray("-9223372036854775808.0")
                                           << "-9223372036854775808" << true;
    QTest::newRow("2^63 is no int") << QByteArray("9223372036854775808.0") << QByteArray("9223372036854775807")
                                    << "9.2233720368547758e+18" << false;
    QTest::newRow("1e21") << QByteArray("1e21") << QByteArray(R"("1e+21")") << "1e+21" << true;
    QTest::newRow("-1e300") << QByteArray("-1e300") << QByteArray("-1e300") << "-1.0000000000000001e+300" << true;
    QTest::newRow("1e21 is not its truncation") << QByteArray("1e21") << QByteArray("-9223372036854775808")
                                                << "1e+21" << false;
    QTest::newRow("fraction") << QByteArray("2.5") << QByteArray(R"("2.5")") << "2.5" << true;
    QTest::newRow("negative zero") << QByteArray("-0.0") << QByteArray("0") << "0" << true;
    QTest::newRow("text -0 is not 0") << QByteArray("0") << QByteArray(R"("-0")") << "0" << false;
    QTest::newRow("leading zero is text") << QByteArray("7") << QByteArray(R"("007")") << "7" << false;
    QTest::newRow("text") << QByteArray(R"("c12")") << QByteArray(R"("c12")") << "c12" << true;
    QTest::newRow("bool and text") << QByteArray("true") << QByteArray(R"("true")") << "true" << true;
    QTest::newRow("empty text names none") << QByteArray(R"("")") << QByteArray(R"("")") << "" << false;
    QTest::newRow("null names none") << QByteArray("null") << QByteArray("null") << "" << false;
}

// Ids match by value exactly when their texts match; floats beyond the int range are
// range-checked before any integer conversion.
void TstSnapshotMerge::ids_by_value() {
    QFETCH(QByteArray, row_id);
    QFETCH(QByteArray, stub_id);
    QFETCH(QString, text);
    QFETCH(bool, found);
    const Dict old = obj(QByteArray("{\"ships\":[{\"id\":0.5},{\"id\":" + row_id + ",\"hp\":3},{\"id\":\"x\"}]}").constData());
    QCOMPARE(SnapshotMerge::id_text(old.get_array("ships")[1].get("id")), text);
    const Dict msg = obj(QByteArray("{\"ships\":[{\"same\":1,\"id\":" + stub_id + "}]}").constData());
    for (int helper = 0; helper < 2; ++helper) {  // the static helper and a merge's index
        Dict snap = old;
        bool whole = true;
        if (helper) {
            bool broken = false;
            snap.insert("ships", SnapshotMerge::merge_stubs(msg.get_array("ships"), snap.value("ships"), &broken));
            whole = !broken;
        } else {
            SnapshotMerge merge;
            whole = merge.apply(snap, msg);
        }
        QCOMPARE(whole, found);
        QCOMPARE(snap.get_array("ships").size(), found ? 1 : 0);
        if (found) QVERIFY(snap.get_array("ships")[0].same(old.get_array("ships")[1]));
    }
}

// The id index lives beside the list the merge built: later stub messages use it, rows sent
// in full join it, and a list the merge did not build is indexed again once.
void TstSnapshotMerge::index_kept_with_the_list() {
    SnapshotMerge merge;
    Dict snap = fixture();
    QVERIFY(merge.apply(snap, obj(R"({"ships":[{"same":1,"id":2},{"id":9,"hp":90},{"same":1,"id":1}]})")));
    QCOMPARE(merge.index_rebuilds(), 1);  // the fixture's list
    QVERIFY(merge.apply(snap, obj(R"({"ships":[{"same":1,"id":9},{"same":1,"id":2},{"id":1,"hp":11}]})")));
    QVERIFY(merge.apply(snap, obj(R"({"ships":[{"same":1,"id":1},{"same":1,"id":"9"},{"same":1,"id":"s3"}]})")) == false);
    QCOMPARE(merge.index_rebuilds(), 1);  // each built list carried its own index
    Array ships = snap.get_array("ships");
    QCOMPARE(ships.size(), 2);
    QCOMPARE(ships[0].get_int("hp"), 11);
    QCOMPARE(ships[0].get("fitted"), Var(Array{"a"}));  // kept from the row two messages back
    QCOMPARE(ships[1].get_int("hp"), 90);

    // Repeated ids: the later row stands for the id.
    QVERIFY(merge.apply(snap, obj(R"({"npcs":[{"id":7,"k":1},{"id":7,"k":2}]})")));
    QVERIFY(merge.apply(snap, obj(R"({"npcs":[{"same":1,"id":7}]})")));
    QCOMPARE(snap.get_array("npcs")[0].get_int("k"), 2);
    QCOMPARE(merge.index_rebuilds(), 2);  // a list sent whole is indexed when a stub comes

    // The snapshot's list changed behind the merge: indexed again, never a stale row.
    snap.insert("npcs", obj(R"({"l":[{"id":7,"k":3}]})").get_array("l"));
    QVERIFY(merge.apply(snap, obj(R"({"npcs":[{"same":1,"id":7}]})")));
    QCOMPARE(snap.get_array("npcs")[0].get_int("k"), 3);
    QCOMPARE(merge.index_rebuilds(), 3);
    Dict other = fixture();  // another snapshot through the same merge
    QVERIFY(merge.apply(other, obj(R"({"npcs":[{"same":1,"id":8}]})")));
    QCOMPARE(other.get_array("npcs")[0].get_text("kind"), QString("sentry"));
}

void TstSnapshotMerge::stub_messages_in_a_row_data() {
    QTest::addColumn<bool>("held");      // whether a panel keeps each list it was shown
    QTest::addColumn<bool>("parsed");    // whether each message comes as a line read (shared texts)
    QTest::addColumn<bool>("in_order");  // whether a message names the rows in the list's order
    QTest::newRow("the snapshot alone holds its lists") << false << false << false;
    QTest::newRow("a panel keeps the list it saw") << true << false << false;
    QTest::newRow("messages read from lines") << false << true << false;
    QTest::newRow("lines read, a panel keeps the list") << true << true << false;
    QTest::newRow("lines read, rows in place") << false << true << true;
    QTest::newRow("lines read, rows in place, a panel keeps the list") << true << true << true;
    QTest::newRow("rows in place") << false << false << true;
}

// Many stub messages through one merge, each against the same message resolved from scratch
// and against the rows of the list before by id: every stub is the previous row itself (`same`;
// the last one with that id), rows sent in full are the message's own, a stub for a row that
// left the list is lost, and a list a panel keeps is never changed.
void TstSnapshotMerge::stub_messages_in_a_row() {
    QFETCH(bool, held);
    QFETCH(bool, parsed);
    QFETCH(bool, in_order);
    quint64 state = 0x9e3779b97f4a7c15ull;
    auto below = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return int((state >> 33) % quint64(n));
    };
    auto id_of = [](int n) { return n % 3 ? Var(n) : Var(QString("n%1").arg(n)); };
    Array first;
    for (int n = 0; n < 60; ++n) first.append(Dict{{"id", id_of(n)}, {"hp", n}});
    SnapshotMerge merge;
    Dict snap{{"type", "snap"}, {"npcs", parsed ? engine::json::parse(engine::json::write(Var(first)))->array() : first}};
    int next_id = 60;
    int whole_lists = 0;  // messages without a stub: their list is indexed again when one comes
    for (int round = 0; round < 300; ++round) {
        const Array before = snap.get_array("npcs");
        Array rows;
        const int count = in_order ? 0 : below(80);
        if (in_order) {  // the list's rows where they were, now and then one changed, gone or added
            for (const Var& old : before) {
                const int pick = below(20);
                if (pick < 16) rows.append(Dict{{"same", 1}, {"id", old.get("id")}});
                else if (pick < 17) rows.append(Dict{{"id", old.get("id")}, {"hp", 1000 + round}});
                else if (pick < 18) rows.append(Dict{{"same", 1}, {"id", id_of(next_id + 5 + below(50))}});
                else if (pick < 19) rows.append(Dict{{"id", id_of(next_id++)}, {"hp", round}});
            }
            if (before.size() < 20) rows.append(Dict{{"id", id_of(next_id++)}, {"hp", round}});
        }
        for (int i = 0; i < count; ++i) {
            const int pick = below(10);
            if (pick < 7 && !before.isEmpty()) {  // a stub for a row there (now and then twice)
                rows.append(Dict{{"same", 1}, {"id", before[below(int(before.size()))].get("id")}});
            } else if (pick < 8) {  // a row sent again in full, or a new one
                const Var id = pick == 7 && below(2) ? id_of(next_id++) : id_of(below(next_id));
                rows.append(Dict{{"id", id}, {"hp", 1000 + round}});
            } else if (pick < 9) {  // a stub for a row that is not there
                rows.append(Dict{{"same", 1}, {"id", id_of(next_id + 5 + below(50))}});
            } else {
                rows.append(Dict{{"same", 1}, {"id", id_of(below(next_id))}});
            }
        }
        if (parsed) rows = engine::json::parse(engine::json::write(Var(rows)))->array();
        bool broken = false;
        const Array expected = SnapshotMerge::merge_stubs(rows, snap.value("npcs"), &broken);
        QHash<QString, Var> last_by_id;
        for (const Var& old : before) last_by_id.insert(SnapshotMerge::id_text(old.get("id")), old);
        Array by_id;  // the same list made from the rows by id
        for (const Var& row : rows) {
            if (!row.has("same")) {
                by_id.append(row);
                continue;
            }
            const auto it = last_by_id.constFind(SnapshotMerge::id_text(row.get("id")));
            if (it != last_by_id.constEnd()) by_id.append(*it);
        }
        QCOMPARE(broken, by_id.size() != rows.size());
        if (std::none_of(rows.begin(), rows.end(), [](const Var& r) { return r.has("same"); })) ++whole_lists;
        Array kept = held ? before : Array();
        const Dict msg{{"type", "snap"}, {"npcs", rows}};
        QCOMPARE(merge.apply(snap, msg), !broken);
        const Array after = snap.get_array("npcs");
        QCOMPARE(after.size(), expected.size());
        QCOMPARE(after.size(), by_id.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            QVERIFY2(after[i].same(expected[i]), qPrintable(QString("round %1 row %2").arg(round).arg(i)));
            QVERIFY2(after[i].same(by_id[i]), qPrintable(QString("round %1 row %2 by id").arg(round).arg(i)));
        }
        QVERIFY(!snap.value("npcs").same(Var(before)));
        if (held) {
            QCOMPARE(kept.size(), before.size());
            for (qsizetype i = 0; i < kept.size(); ++i) QVERIFY(kept[i].same(before[i]));
        }
    }
    QVERIFY(merge.index_rebuilds() <= 1 + whole_lists);
}

void TstSnapshotMerge::rows_in_place_data() {
    // Each word a row of the message: sN a stub for ship N, SN the same with its number id
    // spelled as text, fN ship N sent again without its heavy fields, nN a new ship N, m a stub
    // for a ship that is not there, x a value that is no row, - a row without an id.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("panel");  // whether a panel holds the snapshot it was shown
    const std::pair<const char*, const char*> messages[] = {
        {"every row a stub", "s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11"},
        {"rows sent among stubs", "f0 s1 s2 f3 s4 s5 s6 f7 s8 s9 s10 f11"},
        {"a row added at the end", "s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 n50"},
        {"the last row gone", "s0 s1 s2 s3 s4 f5 s6 s7 s8 s9 s10"},
        {"a row put in the middle", "s0 s1 s2 f3 s4 s5 n50 s6 s7 s8 s9 s10 s11"},
        {"a row named twice", "s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s3"},
        {"rows swapped", "s0 s1 s2 s3 s5 s4 s6 s7 s8 s9 s10 s11"},
        {"a value that is no row", "s0 s1 s2 s3 s4 s5 x s6 s7 s8 s9 s10 s11"},
        {"a row without an id", "s0 s1 f2 s3 s4 s5 - s6 s7 s8 s9 s10 s11"},
        {"a stub for a row not there", "s0 s1 s2 s3 s4 s5 m s6 s7 s8 s9 s10 s11"},
        {"an id spelled as text", "s0 s1 S2 s3 s4 S6 s5 s7 s8 s9 s10 s11"},
    };
    for (const bool panel : {true, false})
        for (const auto& [name, message] : messages)
            QTest::addRow("%s, %s", name, panel ? "a panel holds the list" : "the snapshot alone")
                << QString(message) << panel;
}

// A stub message while a panel holds the ship list (the client's case), or while nothing but
// the snapshot does: stubs are the rows of the list before (`same`), rows sent are the
// message's own with the kept fields of theirs, a panel's list and its rows stay as they were,
// and the index still serves the next messages.
void TstSnapshotMerge::rows_in_place() {
    QFETCH(QString, message);
    QFETCH(bool, panel);
    auto id_of = [](int n) { return n % 2 ? Var(QString("r%1").arg(n)) : Var(n); };
    Array ships;
    for (int n = 0; n < 12; ++n)
        ships.append(Dict{{"id", id_of(n)}, {"hp", n}, {"fitted", Array{QString("m%1").arg(n)}},
                          {"stats", Dict{{"spd", n}}}, {"slots", n % 4}});
    // Parsed, as the session's lines are; the first merge indexes the list.
    Dict snap = *engine::json::parse_object(engine::json::write(Var(Dict{{"type", "snap"}, {"ships", ships}})));
    ships = Array();
    SnapshotMerge merge;
    Array all;
    for (const Var& row : snap.get_array("ships")) all.append(Dict{{"same", 1}, {"id", row.get("id")}});
    const QByteArray all_stubs = engine::json::write(Var(Dict{{"type", "snap"}, {"ships", all}}));
    QVERIFY(merge.apply(snap, *engine::json::parse_object(all_stubs)));
    QCOMPARE(merge.index_rebuilds(), 1);

    std::optional<Dict> shown;  // the panel's snapshot
    if (panel) shown = snap;
    QList<Var> rows_before;  // the rows of the list before, not the list itself
    for (const Var& row : snap.get_array("ships")) rows_before.append(row);
    const QByteArray text_before = engine::json::write(snap.value("ships"));
    QHash<QString, Var> by_id;  // the last row of the list before with each id
    for (const Var& row : rows_before) by_id.insert(SnapshotMerge::id_text(row.get("id")), row);
    Array rows;
    for (const QString& word : message.split(' ')) {
        const int n = word.mid(1).toInt();
        if (word[0] == 's') rows.append(Dict{{"same", 1}, {"id", id_of(n)}});
        else if (word[0] == 'S') rows.append(Dict{{"same", 1}, {"id", QString::number(n)}});
        else if (word[0] == 'f' || word[0] == 'n') rows.append(Dict{{"id", id_of(n)}, {"hp", 100 + n}});
        else if (word == "m") rows.append(Dict{{"same", 1}, {"id", 999}});
        else if (word == "x") rows.append(Var(5));
        else rows.append(Dict{{"hp", 1}});
    }
    const Dict msg = *engine::json::parse_object(engine::json::write(Var(Dict{{"type", "snap"}, {"ships", rows}})));
    const bool whole = merge.apply(snap, msg);

    const Array after = snap.get_array("ships");
    const Array sent = msg.get_array("ships");
    qsizetype at = 0;
    bool lost = false;
    for (const Var& row : sent) {
        const Var old = by_id.value(SnapshotMerge::id_text(row.get("id")));
        if (row.has("same")) {
            if (old.is_null()) {
                lost = true;
                continue;
            }
            QVERIFY2(at < after.size() && after[at].same(old), qPrintable(QString("row %1").arg(at)));
        } else if (!row.is_dict()) {
            QVERIFY(at < after.size());
            QCOMPARE(after[at], row);
        } else if (old.is_null()) {
            QVERIFY2(at < after.size() && after[at].same(row), qPrintable(QString("row %1").arg(at)));
        } else {  // sent again: the message's fields, the heavy ones kept from the row before
            QVERIFY(at < after.size());
            QCOMPARE(after[at].get_int("hp"), row.get_int("hp"));
            for (const char* kept : {"fitted", "stats"}) QVERIFY(after[at].get(kept).same(old.get(kept)));
            QCOMPARE(after[at].get("slots"), old.get("slots"));
        }
        ++at;
    }
    QCOMPARE(after.size(), at);
    QCOMPARE(whole, !lost);
    if (panel) {
        // The panel's list is untouched: the same rows, the same contents.
        const Array before = shown->get_array("ships");
        QVERIFY(!snap.value("ships").same(shown->value("ships")));
        QCOMPARE(before.size(), qsizetype(rows_before.size()));
        for (qsizetype i = 0; i < before.size(); ++i) QVERIFY(before[i].same(rows_before[i]));
        QCOMPARE(engine::json::write(Var(before)), text_before);
    }
    // The rows that were replaced kept their contents.
    Array old_rows;
    for (const Var& row : rows_before) old_rows.append(row);
    QCOMPARE(engine::json::write(Var(old_rows)), text_before);

    // The index serves the next messages: every row again in place, then in reverse.
    for (const bool reverse : {false, true}) {
        Array again;
        QHash<QString, Var> last;
        for (const Var& row : snap.get_array("ships")) {
            last.insert(SnapshotMerge::id_text(row.get("id")), row);
            if (row.is_dict() && row.has("id")) again.append(Dict{{"same", 1}, {"id", row.get("id")}});
        }
        if (reverse) std::reverse(again.begin(), again.end());
        std::optional<Dict> held;
        if (panel) held = snap;
        QVERIFY(merge.apply(snap, *engine::json::parse_object(engine::json::write(Var(Dict{{"ships", again}})))));
        const Array next = snap.get_array("ships");
        QCOMPARE(next.size(), again.size());
        for (qsizetype i = 0; i < next.size(); ++i)
            QVERIFY(next[i].same(last.value(SnapshotMerge::id_text(again[i].get("id")))));
    }
    QCOMPARE(merge.index_rebuilds(), 1);
}

void TstSnapshotMerge::ids_told_by_value_data() {
    // Ids whose texts are not boxes the reader shares: made in code, of eight units or more
    // with one head, past the reader's short-text length, or not ASCII.
    QTest::addColumn<QString>("pattern");  // %1: the row's number
    QTest::addColumn<bool>("parsed");      // the messages come as lines read, not built in code
    QTest::addColumn<bool>("held");        // a panel keeps each list it was shown
    QTest::addColumn<bool>("churn");       // the reader's shared texts full, and given up between messages
    for (const bool held : {false, true})
        QTest::addRow("short, lines read, shared texts coming and going%s", held ? ", a panel keeps the list" : "")
            << "c%1" << true << held << true;
    for (const bool parsed : {false, true}) {
        for (const bool held : {false, true}) {
            const QString how = QString(parsed ? ", lines read" : ", built in code") + (held ? ", a panel keeps the list" : "");
            QTest::addRow("short%s", qPrintable(how)) << "c%1" << parsed << held << false;
            QTest::addRow("one head of eight units%s", qPrintable(how)) << "npc-0000-%1" << parsed << held << false;
            QTest::addRow("longer than a shared text%s", qPrintable(how)) << "ship-of-the-line-number-%1" << parsed << held << false;
            QTest::addRow("not ASCII%s", qPrintable(how)) << QString::fromUtf8("caf\xc3\xa9-%1") << parsed << held << false;
        }
    }
}

// Rows named by ids that come in a new text every message: each stub still takes the row whose
// id has the same text (rows swapped among ids of one length and head too), rows sent are the
// message's own, untouched rows stay `same`, and a panel's list is left as it was.
void TstSnapshotMerge::ids_told_by_value() {
    QFETCH(QString, pattern);
    QFETCH(bool, parsed);
    QFETCH(bool, held);
    QFETCH(bool, churn);
    auto id_of = [&](int n) { return Var(pattern.arg(n, 4, 10, QChar('0'))); };
    // Lines of distinct texts, each met twice: they take the reader's shared slots.
    auto crowd = [](int round, int count) {
        QByteArray line = "[";
        for (int i = 0; i < count; ++i)
            for (int t = 0; t < 2; ++t) line += "\"crowd-" + QByteArray::number(round) + "-" + QByteArray::number(i) + "\",";
        line += "0]";
        QVERIFY(engine::json::parse(line));
    };
    if (churn)
        for (int round = 0; round < 4; ++round) crowd(round, 40000);
    Array first;
    for (int n = 0; n < 12; ++n) first.append(Dict{{"id", id_of(n)}, {"hp", n}});
    Dict snap{{"type", "snap"}, {"npcs", first}};
    SnapshotMerge merge;
    for (int round = 0; round < (churn ? 8 : 4); ++round) {
        if (churn) crowd(100 + round, 9000);  // the ids' boxes given up, and new ones made
        const Array before = snap.get_array("npcs");
        QHash<QString, Var> by_id;
        for (const Var& row : before) by_id.insert(row.get_text("id"), row);
        // Every row in place but two swapped (round 0: none), one sent again, one stub twice.
        QList<int> order;
        for (int n = 0; n < 12; ++n) order << n;
        if (round > 0) std::swap(order[round % 4 + 2], order[round % 4 + 3]);
        if (round % 4 == 3) order << 5;
        Array rows;
        for (const int n : order) {
            if (n == 6 && round > 0) rows.append(Dict{{"id", id_of(n)}, {"hp", 100 + round}});
            else rows.append(Dict{{"same", 1}, {"id", id_of(n)}});
        }
        const Dict msg = parsed ? *engine::json::parse_object(engine::json::write(Var(Dict{{"npcs", rows}})))
                                : Dict{{"npcs", rows}};
        const Dict panel = held ? snap : Dict();
        QVERIFY(merge.apply(snap, msg));
        const Array after = snap.get_array("npcs");
        const Array sent = msg.get_array("npcs");
        QCOMPARE(after.size(), sent.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            const QString id = sent[i].get_text("id");
            QCOMPARE(after[i].get_text("id"), id);
            if (sent[i].has("same"))
                QVERIFY2(after[i].same(by_id.value(id)), qPrintable(QString("round %1 row %2").arg(round).arg(i)));
            else
                QVERIFY(after[i].same(sent[i]));
        }
        if (held) {
            const Array kept = panel.get_array("npcs");
            QCOMPARE(kept.size(), before.size());
            for (qsizetype i = 0; i < kept.size(); ++i) QVERIFY(kept[i].same(before[i]));
        }
    }
    QCOMPARE(merge.index_rebuilds(), 1);
}

void TstSnapshotMerge::identity_changes_only_for_keys_sent() {
    Dict snap = fixture();
    const Dict old = snap;  // shares every container
    Dict msg = obj(R"({"type":"snap","fleet":{"wings":4},"ships":[{"same":1,"id":1},{"same":1,"id":2},{"same":1,"id":"s3"}]})");
    QVERIFY(SnapshotMerge::merge(snap, msg));
    // Sent again: a new container, even with equal contents.
    QVERIFY(!snap.value("fleet").same(old.value("fleet")));
    QCOMPARE(snap.value("fleet"), old.value("fleet"));
    QVERIFY(!snap.value("ships").same(old.value("ships")));
    QCOMPARE(snap.value("ships"), old.value("ships"));
    // Not sent: the very same container.
    QVERIFY(snap.value("npcs").same(old.value("npcs")));
    QVERIFY(snap.value("blips").same(old.value("blips")));
    QCOMPARE(snap.keys(), old.keys());
}

void TstSnapshotMerge::other_pilot_clears_first() {
    // A login's first snapshot for another pilot: Ann's keys and rows never stand for Bo's.
    Rig rig;
    rig.root.snap = fixture();
    rig.session_state().was_logged = rig.session_state().login_sent = true;
    rig.feed(R"({"type":"snap","name":"Bo","ships":[{"same":1,"id":1},{"id":3,"hp":1}]})");
    QCOMPARE(rig.root.snap.get_text("name"), QString("Bo"));
    QVERIFY(!rig.root.snap.contains("credits"));
    QVERIFY(!rig.root.snap.contains("npcs"));
    QCOMPARE(rig.root.snap.get_array("ships").size(), 1);
    QVERIFY(rig.sent_ops().contains("full"));

    // Inside a session a new name (a guest saved as a named pilot) merges into what is there.
    rig.feed(R"({"type":"snap","name":"Ann2","credits":4})");
    rig.feed(R"({"type":"snap","c":2})");
    QCOMPARE(rig.root.snap.get_text("name"), QString("Ann2"));
    QCOMPARE(rig.root.snap.get_int("credits"), 4);
    QCOMPARE(rig.root.snap.get_array("ships").size(), 1);

    // The merge itself never clears: the same pilot or no name keeps every key.
    Dict same = fixture();
    QVERIFY(SnapshotMerge::merge(same, obj(R"({"type":"snap","name":"Bo","c":1})")));
    QVERIFY(same.contains("credits"));
    QVERIFY(SnapshotMerge::other_pilot(fixture(), obj(R"({"name":"Bo"})")));
    QVERIFY(!SnapshotMerge::other_pilot(fixture(), obj(R"({"name":"Ann"})")));
    QVERIFY(!SnapshotMerge::other_pilot(fixture(), obj(R"({"c":1})")));
}

void TstSnapshotMerge::session_asks_for_full_once_a_second() {
    Rig rig;
    rig.logged_in();
    rig.landing->shown = false;
    rig.root.snap = fixture();
    const QByteArray miss = R"({"type":"snap","ships":[{"same":1,"id":1},{"same":1,"id":42}]})";
    rig.feed(miss);
    QCOMPARE(rig.sent_ops(), QStringList{"full"});
    QCOMPARE(rig.sent().first(), QString(R"({"op":"full"})"));
    QCOMPARE(rig.root.snap.get_array("ships").size(), 1);
    rig.root.snap = fixture();
    engine::FrameLoop::instance().advance(0.5);
    rig.feed(miss);
    QCOMPARE(rig.sent().size(), 1);  // within a second: nothing
    rig.root.snap = fixture();
    engine::FrameLoop::instance().advance(0.6);
    rig.feed(miss);
    QCOMPARE(rig.sent_ops(), (QStringList{"full", "full"}));
    const QString line = "Protocol 9: a row stub with no previous row; asking for a full snapshot.";
    QCOMPARE(rig.session().printed.count(line), 1);  // once per run
}

void TstSnapshotMerge::session_first_snap_and_relogin() {
    Rig rig;
    rig.session_state().login_sent = true;
    rig.connection_state().login_timeouts = 2;
    rig.feed(R"({"type":"snap","name":"Ann","credits":1})");
    QVERIFY(rig.root.session_ok() && rig.root.logged() && rig.session_state().was_logged);
    QCOMPARE(rig.connection_state().login_timeouts, 0);
    QCOMPARE(rig.sent_ops(), QStringList{"block_list"});
    QCOMPARE(rig.rec.calls, (QStringList{"landing.hide", "refresh"}));
    rig.rec.clear();
    rig.feed(R"({"type":"snap","credits":2})");
    QCOMPARE(rig.sent().size(), 1);  // a later snap sends nothing
    QCOMPARE(rig.rec.calls, QStringList{"refresh"});

    // A re-login of the same pilot after a drop: link_back with the new mix, no block_list.
    struct MixHooks : RecHooks {
        using RecHooks::RecHooks;
        bool new_mix() const override { return true; }
    };
    auto h = std::make_unique<MixHooks>(rig.rec);
    rig.session().set_hooks(std::move(h));
    rig.session_state().session_ok = false;
    rig.rec.clear();
    rig.feed(R"({"type":"snap","name":"Ann","ships":[]})");
    QCOMPARE(rig.rec.calls, (QStringList{"play:link_back", "refresh"}));
    QCOMPARE(rig.sent().size(), 1);
    QCOMPARE(rig.root.snap.get_int("credits"), 2);  // merged into the old snapshot
    // A different pilot: no link_back, the old snapshot gone.
    rig.session_state().session_ok = false;
    rig.rec.clear();
    rig.feed(R"({"type":"snap","name":"Bo"})");
    QCOMPARE(rig.rec.calls, QStringList{"refresh"});
    QVERIFY(!rig.root.snap.contains("credits"));
}

void TstSnapshotMerge::bye_clears_before_next_pilot() {
    Rig rig;
    rig.logged_in();
    rig.landing->shown = false;
    rig.root.snap = fixture();
    rig.feed(R"({"type":"bye"})");
    QVERIFY(!rig.root.logged() && !rig.session_state().was_logged);
    QCOMPARE(rig.root.snap.get_int("credits"), 10);  // kept until the next pilot's snapshot
    rig.session_state().login_sent = true;
    rig.feed(R"({"type":"snap","name":"Ann","ships":[{"same":1,"id":1}]})");
    QVERIFY(!rig.root.snap.contains("credits"));
    QVERIFY(rig.root.snap.get_array("ships").isEmpty());
    QVERIFY(rig.sent_ops().contains("full"));
}

QTEST_MAIN(TstSnapshotMerge)
#include "tst_snapshot_merge.moc"
