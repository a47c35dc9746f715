// The fleet order cue and the owned power cues (jam, brace, lock) on a test clock.

#include "engine/json.h"
#include "main/cues/cue_system.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict J(const QString& text)
{
    const std::optional<Dict> d = engine::json::parse_object(text.toUtf8());
    if (!d) qFatal("bad json in test: %s", qPrintable(text));
    return *d;
}

// Sounds are recorded in two lists: played for the play hook and said for the say hook. The order
// cue is checked in said, and jam, brace and lock in played.
struct Rig {
    qint64 t = 10000;
    // Server time in seconds, while t counts milliseconds. Cooldown, brace and lock stamps in the
    // states below are set relative to this 1000.
    double server = 1000.0;
    QStringList played;
    QStringList said;
    CueSystem cues{CueEnv{}};
    Rig()
    {
        cues.env.now = [this] { return t; };
        cues.env.has_sound = [] { return true; };
        cues.env.session_open = [] { return true; };
        cues.env.play = [this](const QString& name, SfxMix::Place p) {
            played << (p.given() ? QStringLiteral("%1@%2").arg(name).arg(p.x) : name);
        };
        cues.env.say = [this](const QString& name) { said << name; };
        cues.env.server_now = [this] { return server; };
        // Maps the column of a cell to a tenth of its value, so cell [5,5] gives x = 0.5.
        cues.env.place = [](const Var& cell) { return SfxMix::Place{cell.array().at(0).to_float() / 10.0, 1.0}; };
    }
    // A snapshot message arrives (merged into the state), then the frame ends.
    void frame(const Dict& msg, const Dict& state)
    {
        // The message and the merged state go in separately, since some proofs must stand in the
        // message itself. The cue pass comes last, after the frame has been closed.
        cues.observe(msg, state);
        cues.finish();
        cues.cue_snapshot(state);
    }
};

// Wings 1 and 2 present with one ship each, on order "follow"; wings 3 and 4 empty.
QString fleet(const char* o1 = "follow", const char* o2 = "follow", int present2 = 1, const char* sel = "[]")
{
    // Wing 2 lists two members but counts one as present, which is allowed. The reverse, more
    // present than members, is the case a row of order_notes_data tries.
    return QStringLiteral(R"({"wings":{"1":{"order":"%1","present":1,"members":[1]},"2":{"order":"%2","present":%3,"members":[2,5]},
        "3":{"order":"follow","present":0,"members":[]},"4":{"order":"follow","present":0,"members":[]}},"wing_sel":%4})")
        .arg(QLatin1String(o1), QLatin1String(o2)).arg(present2).arg(QLatin1String(sel));
}

Dict state(const QString& fleet_block, const char* log = R"(["x"])")
{
    // Both texts are filled in by one arg call, so a percent sign inside the fleet block would not
    // be taken for a placeholder.
    return J(QStringLiteral(R"({"name":"Ann","docked":false,"log":%1,"fleet":%2})").arg(QLatin1String(log), fleet_block));
}

}  // namespace

class FleetCuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_slots_data();
    void order_slots();
    void order_notes_data();
    void order_notes();
    void order_proven_and_silenced();
    void lock_notes_data();
    void lock_notes();
    void jam();
    void brace_two_steps();
    void lock_placed_and_already_locked();
};

void FleetCuesTest::order_slots_data()
{
    QTest::addColumn<QString>("value");
    // An empty text here means a valid list without wings, which is why invalid input needs a mark
    // of its own.
    QTest::addColumn<QString>("slots");   // "?" invalid
    QTest::newRow("text") << R"("2")" << "2";
    QTest::newRow("number") << "3" << "3";
    // Numbers and texts may be mixed. [4,"1",4] becomes 1 and 4: brought to text, sorted, with the
    // second 4 removed.
    QTest::newRow("list sorted, no repeats") << R"([4,"1",4])" << "1,4";
    QTest::newRow("empty list") << "[]" << "";
    // Wings run from 1 to 4, and one value outside that range makes the whole list invalid.
    QTest::newRow("out of range") << "[5]" << "?";
    QTest::newRow("fraction") << "[1.5]" << "?";
    QTest::newRow("dictionary") << "{}" << "?";
}

void FleetCuesTest::order_slots()
{
    QFETCH(QString, value);
    QFETCH(QString, slots);
    // The parser takes objects only, so the value is wrapped under the key v and read back from
    // there.
    const std::optional<QStringList> got = OrderCue::order_slots(J(QStringLiteral(R"({"v":%1})").arg(value)).value(QStringLiteral("v")));
    if (slots == QLatin1String("?")) QVERIFY(!got);
    else QCOMPARE(got->join(QLatin1Char(',')), slots);
}

void FleetCuesTest::order_notes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("fleet_block");
    QTest::addColumn<QString>("note");   // "" no witness
    // The request names no wing and none is picked, so all four are in scope. The note speaks of
    // the scope and not of the ships present, hence "All wings." with wing 2 alone manned.
    QTest::newRow("all four in scope, only wing 2 present")
        << R"({"op":"order","kind":"hold"})"
        << QStringLiteral(R"({"wings":{"1":{"order":"follow","present":0,"members":[]},"2":{"order":"follow","present":1,"members":[2]},
            "3":{"order":"follow","present":0,"members":[]},"4":{"order":"follow","present":0,"members":[]}},"wing_sel":[]})")
        << "Hold position: All wings.";
    // With two wings in scope the note gives their number, while a single wing is given by name,
    // as the next row shows.
    QTest::newRow("wings 2 and 3 named, both present")
        << R"({"op":"order","kind":"hold","wing":["3","2"]})"
        << QStringLiteral(R"({"wings":{"1":{"order":"follow","present":1,"members":[1]},"2":{"order":"follow","present":1,"members":[2]},
            "3":{"order":"follow","present":1,"members":[3]},"4":{"order":"follow","present":0,"members":[]}},"wing_sel":[]})")
        << "Hold position: 2 wings.";
    // The request names no wing, so the picked wings in wing_sel set the scope.
    QTest::newRow("picked wing") << R"({"op":"order","kind":"retreat"})" << fleet("follow", "follow", 1, R"(["2"])") << "Retreat: Wing 2.";
    // Both manned wings are already on follow, so the order would change nothing that a snapshot
    // could prove.
    QTest::newRow("already following") << R"({"op":"order","kind":"follow"})" << fleet() << "";
    QTest::newRow("not a cued kind") << R"({"op":"order","kind":"gather"})" << fleet() << "";
    // Wing 2 claims 3 present with 2 members. A block that contradicts itself is no basis for a
    // proof.
    QTest::newRow("present above members") << R"({"op":"order","kind":"hold"})" << fleet("follow", "follow", 3) << "";
}

void FleetCuesTest::order_notes()
{
    QFETCH(QString, op);
    QFETCH(QString, fleet_block);
    QFETCH(QString, note);
    // Without a witness the note reads as empty text, so one comparison covers both kinds of row.
    const Dict w = OrderCue::witness(J(op), state(fleet_block));
    QCOMPARE(w.get_text(QStringLiteral("note")), note);
}

void FleetCuesTest::order_proven_and_silenced()
{
    const Dict before = state(fleet());
    const Dict hold = J(R"({"op":"order","kind":"hold","wing":"1"})");
    auto receipt = [](const char* log, const QString& fleet_block) {
        return J(QStringLiteral(R"({"log":%1,"fleet":%2})").arg(QLatin1String(log), fleet_block));
    };
    {   // Proven: the note and wing 1 on hold, in one message.
        Rig r;
        // A cue is armed only while snapshots are coming in, so each case feeds one in before it
        // sends.
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        QVERIFY(r.cues.order.open());
        const Dict msg = receipt(R"(["x","Hold position: Wing 1."])", fleet("hold"));
        // The note and the changed order arrive together. The expected text was worked out at send
        // time from the request and the state.
        r.frame(msg, state(fleet("hold"), R"(["x","Hold position: Wing 1."])"));
        QCOMPARE(r.said, QStringList{QStringLiteral("hold")});
    }
    {   // The note with another order line: silent.
        Rig r;
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        // Wing 1 is on hold and its note is there, but a second order line in the same receipt
        // leaves open which request caused what.
        r.frame(receipt(R"(["x","Hold position: Wing 1.","Follow: Wing 2."])", fleet("hold")), before);
        QVERIFY(r.said.isEmpty());
        QVERIFY(!r.cues.order.open());
    }
    {   // The note without the fleet block silences it.
        Rig r;
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        // The log line alone does not show that the wing took the order, and the cue does not wait
        // for a later message to supply it.
        r.frame(J(R"({"log":["x","Hold position: Wing 1."]})"), before);
        QVERIFY(!r.cues.order.open());
    }
    {   // A wing that gains a member during the wait silences it.
        Rig r;
        r.frame(J("{}"), before);
        // No wing is named or picked, so wing 2 is in scope and its members are watched as well.
        r.cues.sent(J(R"({"op":"order","kind":"hold"})"), before);
        QString grown = fleet();
        // Ship 6 joins wing 2 while the count of present ships stays 1, so the member list alone
        // ends the wait.
        grown.replace(QLatin1String("[2,5]"), QLatin1String("[2,5,6]"));
        r.frame(J(QStringLiteral(R"({"fleet":%1})").arg(grown)), before);
        QVERIFY(!r.cues.order.open());
    }
    {   // A second hold one second later silences both, and quiet lasts 4000 ms.
        Rig r;
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        r.t += 1000;
        r.cues.sent(hold, before);
        QVERIFY(!r.cues.order.open());
        // The clock stands at 14500, which is 3500 ms after the second order at 11000, so the
        // quiet runs on until 15000.
        r.t += 3500;
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        QVERIFY(!r.cues.order.open());
    }
    {   // An order that changes nothing arms nothing and blocks order cues for 4000 ms.
        Rig r;
        r.frame(J("{}"), before);
        r.cues.sent(J(R"({"op":"order","kind":"follow"})"), before);
        QVERIFY(!r.cues.order.open());
        // One millisecond past the block that began at 10000. The new frame is needed too, because
        // the last snapshot is by now just as old.
        r.t += 4001;
        r.frame(J("{}"), before);
        r.cues.sent(hold, before);
        QVERIFY(r.cues.order.open());
        // An error of the order silences it.
        r.cues.drop(QStringLiteral("order"));
        QVERIFY(!r.cues.order.open());
    }
}

void FleetCuesTest::lock_notes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("note");
    // The number of ships is an optional last part, and the structure name has to fit the target
    // id.
    QTest::newRow("structure with ships") << "Locking the Bastion. 1.50 s. 3 ships lock it." << "s:b7" << true;
    QTest::newRow("plain") << "Locking. 2.00 s." << "n:5" << true;
    // The seconds must have two decimals, so 2.0 is refused where 2.00 is accepted in the row
    // above.
    QTest::newRow("one decimal") << "Locking. 2.0 s." << "n:5" << false;
    // A count of 1 is refused, while the 3 in the first row is accepted.
    QTest::newRow("one ship") << "Locking. 2.00 s. 1 ships lock it." << "n:5" << false;
    QTest::newRow("free port") << "Locking the free port. 0.75 s." << "s:fp:3" << true;
    // The line from the first row without the ship count, but for a target that starts with n: and
    // not s:, so the name contradicts the target.
    QTest::newRow("structure name for a ship") << "Locking the Bastion. 1.50 s." << "n:5" << false;
    QTest::newRow("unknown structure") << "Locking the Palace. 1.50 s." << "s:x" << false;
}

void FleetCuesTest::lock_notes()
{
    QFETCH(QString, line);
    QFETCH(QString, target);
    QFETCH(bool, note);
    QCOMPARE(OwnedCues::lock_note(line, target), note);
}

namespace {

// The cd argument is the cooldown stamp, read against server time 1000: 1500 is still cooling
// down, 900 is ready, and 1010 can only have been set after the send.
QString jam_state(double cd, const char* log = R"(["x"])")
{
    return QStringLiteral(R"({"name":"Ann","docked":false,"log":%1,"fleet":{"active":"s1"},
        "ships":[{"id":"s1","in_space":true,"selected":true,"cell":[4,5],"layer":"deep","wing":"1","jam_cd_at":%2,
                  "fitted":[{"id":"jm","slot":"jam"}]}]})").arg(QLatin1String(log)).arg(cd);
}

}  // namespace

void FleetCuesTest::jam()
{
    const Dict jam = J(R"({"op":"jam"})");
    {   // Cooling down: arms nothing.
        Rig r;
        r.frame(J("{}"), J(jam_state(1500)));
        r.cues.sent(jam, J(jam_state(1500)));
        QVERIFY(!r.cues.owned.open(QStringLiteral("jam")));
    }
    {   // The note and a fresh cooldown stamp in one message: jam plays.
        Rig r;
        r.frame(J("{}"), J(jam_state(900)));
        r.cues.sent(jam, J(jam_state(900)));
        QVERIFY(r.cues.owned.open(QStringLiteral("jam")));
        // The stamp rises from 900 to 1010 and the log gains one "Jam fired." line. Both are in
        // the same message, as the proof requires.
        const Dict after = J(jam_state(1010, R"(["x","Jam fired."])"));
        r.frame(after, after);
        QCOMPARE(r.played, QStringList{QStringLiteral("jam")});
    }
    {   // "Jam fired." twice in one receipt: silent.
        Rig r;
        r.frame(J("{}"), J(jam_state(900)));
        r.cues.sent(jam, J(jam_state(900)));
        // The stamp is as good as in the case before. The repeated line makes it unclear which one
        // answers this request, so the lane is closed without a sound.
        const Dict after = J(jam_state(1010, R"(["x","Jam fired.","Jam fired."])"));
        r.frame(after, after);
        QVERIFY(r.played.isEmpty());
        QVERIFY(!r.cues.owned.open(QStringLiteral("jam")));
    }
    {   // An error naming no request silences the owned lanes and the order cue alike.
        Rig r;
        // The jam state has no wings block, so the order needs a state of its own to arm on.
        const Dict orders = state(fleet());
        r.frame(J("{}"), J(jam_state(900)));
        r.cues.sent(jam, J(jam_state(900)));
        r.cues.sent(J(R"({"op":"order","kind":"hold","wing":"1"})"), orders);
        QVERIFY(r.cues.owned.open(QStringLiteral("jam")) && r.cues.order.open());
        r.cues.drop(QString());
        QVERIFY(!r.cues.owned.open(QStringLiteral("jam")) && !r.cues.order.open());
    }
    {   // No snapshot in the last 4000 ms: arms nothing.
        Rig r;
        r.frame(J("{}"), J(jam_state(900)));
        r.t += 4001;
        r.cues.sent(jam, J(jam_state(900)));
        QVERIFY(!r.cues.owned.open(QStringLiteral("jam")));
    }
}

namespace {

// The on argument is put into the JSON as it stands, so it has to be the word true or false.
QString brace_state(const char* on, double at, const char* log = R"(["x"])")
{
    return QStringLiteral(R"({"name":"Ann","docked":false,"log":%1,"fleet":{"active":"s1"},
        "ships":[{"id":"s1","in_space":true,"selected":true,"cell":[4,5],"layer":"deep","wing":"1","brace_at":%2,
                  "reinforce_on":%3,"fitted":[{"id":"hb","slot":"hull_brace"}]}]})").arg(QLatin1String(log)).arg(at).arg(QLatin1String(on));
}

}  // namespace

void FleetCuesTest::brace_two_steps()
{
    const Dict reinforce = J(R"({"op":"reinforce"})");
    {   // The on line, then "Reinforce.", then a fresh brace_at in a later message.
        Rig r;
        r.frame(J("{}"), J(brace_state("false", 0)));
        r.cues.sent(reinforce, J(brace_state("false", 0)));
        QVERIFY(r.cues.owned.open(QStringLiteral("brace")));
        // First step: both log lines in the right order and reinforce_on set, but brace_at still
        // 0. The lane remembers this and stays open without a sound.
        const Dict on = J(brace_state("true", 0, R"(["x","Reinforce on. The hull is restored every cycle while it is below full and battery lasts.","Reinforce."])"));
        r.frame(on, on);
        QVERIFY(r.played.isEmpty());
        QVERIFY(r.cues.owned.open(QStringLiteral("brace")));
        r.t += 1000;
        // Second step: the log is back to its old line, so the stamp of 1005 is the one new proof.
        // It counts because the first step was already seen.
        const Dict stamp = J(brace_state("true", 1005));
        r.frame(J(brace_state("true", 1005)), stamp);
        QCOMPARE(r.played, QStringList{QStringLiteral("brace")});
    }
    {   // "Reinforce." before the on line: silent.
        Rig r;
        r.frame(J("{}"), J(brace_state("false", 0)));
        r.cues.sent(reinforce, J(brace_state("false", 0)));
        // Switch and stamp are both good here and the two log lines are both present. Their order
        // alone spoils the proof.
        const Dict on = J(brace_state("true", 1005, R"(["x","Reinforce.","Reinforce on. The hull is restored every cycle while it is below full and battery lasts."])"));
        r.frame(on, on);
        QVERIFY(r.played.isEmpty());
        QVERIFY(!r.cues.owned.open(QStringLiteral("brace")));
    }
}

namespace {

// Wing 1 is picked, so ship a is in scope and ship b in wing 2 is not. The arguments change ship a
// alone.
QString lock_state(const char* target, double at, bool firing = false, const char* log = R"(["x"])")
{
    return QStringLiteral(R"({"name":"Ann","docked":false,"log":%1,"fleet":{"wing_sel":["1"]},
        "ships":[{"id":"a","in_space":true,"selected":true,"cell":[5,5],"layer":"deep","wing":"1","lock_target":"%2",
                  "lock_at":%3,"lock_total":1.5,"firing":%4,"locked":false},
                 {"id":"b","in_space":true,"selected":false,"cell":[6,5],"layer":"deep","wing":"2","lock_target":"","lock_at":0}]})")
        .arg(QLatin1String(log), QLatin1String(target)).arg(at).arg(firing ? "true" : "false");
}

}  // namespace

void FleetCuesTest::lock_placed_and_already_locked()
{
    const Dict attack = J(R"({"op":"attack","target":"n:9"})");
    {
        Rig r;
        r.frame(J("{}"), J(lock_state("", 0)));
        r.cues.sent(attack, J(lock_state("", 0)));
        QVERIFY(r.cues.owned.open(QStringLiteral("lock")));
        // The note's 1.50 s agrees with lock_total. The lock_at of 1001.6 is close to 1000 + 1.5 =
        // 1001.5 but not equal, so the check must allow some slack.
        const Dict after = J(lock_state("n:9", 1001.6, true, R"(["x","Locking. 1.50 s."])"));
        r.frame(after, after);
        // Ship a stands in column 5, which the place hook turns into 0.5.
        QCOMPARE(r.played, QStringList{QStringLiteral("lock_start@0.5")});
    }
    {   // Every scoped ship already locks the target: nothing armed.
        Rig r;
        // Ship b has no lock target, but it is out of scope, so it does not make the attack count
        // as a change.
        r.frame(J("{}"), J(lock_state("n:9", 0)));
        r.cues.sent(attack, J(lock_state("n:9", 0)));
        QVERIFY(!r.cues.owned.open(QStringLiteral("lock")));
    }
    {   // A hold order silences an open lock.
        Rig r;
        r.frame(J("{}"), J(lock_state("", 0)));
        r.cues.sent(attack, J(lock_state("", 0)));
        // A different request ends the lock: an order to hold the same wing means that a later
        // lock line could no longer be credited to the attack.
        r.cues.sent(J(R"({"op":"order","kind":"hold"})"), J(lock_state("", 0)));
        QVERIFY(!r.cues.owned.open(QStringLiteral("lock")));
    }
}

QTEST_GUILESS_MAIN(FleetCuesTest)
#include "fleet_cues_test.moc"
