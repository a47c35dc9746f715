// The hangar, Dreadnought and Corvan purchase rules: what `before` records and what proves it.

#include "engine/json.h"
#include "sound/hangar_cues.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// Turns a fixture's text into a Dict. Malformed JSON ends the whole run through qFatal instead of
// failing one row, so the dereference after it is reached only with a parsed object.
Dict J(const char* text)
{
    const std::optional<Dict> d = engine::json::parse_object(QByteArray(text));
    if (!d) qFatal("bad json in test: %s", text);
    return *d;
}

// The pilot Ann in charter c1 with Bo; a bill open for iron; hull d1 in the hangar, d2 out with Ann.
const char* BASE = R"({"name":"Ann",
 "blueprints":[{"id":"bp1","kind":"corvan","faction":"vesk"},{"id":"x","kind":"hull"}],
 "ships":[{"id":"s1","in_space":false}],
 "log":["a","b"],
 "charter":{"id":"c1","members":[{"name":"Ann"},{"name":"Bo"}],
  "hangar":{"trusted":["Ann"],
   "build":{"state":"bill","faction":"vesk","need":{"iron":10},"have":{"iron":3},"gave":{"Ann":{"iron":1}}},
   "dreads":[{"id":"d1","state":"hangar","pilot":"","faction":"vesk"}],
   "targets":[{"id":"t1"}],"cool_at":0,"cool_left":0}}})";

}  // namespace

// Each test passes an op and the state it is sent against to before, then hands the returned Dict
// with later snapshots to confirmed. An empty Dict means there is nothing to wait for; a filled
// one must be proven by what the snapshot shows, not by the op having been sent.
class HangarCuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void before_arms_nothing_data();
    void before_arms_nothing();
    void trust();
    void build();
    void contribute_data();
    void contribute();
    void deploy_and_recall();
    void corvan_buy();
};

// Ops that must leave nothing to prove. Both columns hold JSON text; QtTest stores a plain char
// literal as a QString, which is why the columns are declared with that type.
void HangarCuesTest::before_arms_nothing_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("state");
    QTest::newRow("trust oneself") << R"({"op":"hangar_trust","name":" Ann ","on":true})" << BASE;
    // Cy is not among the charter's members, who are Ann and Bo.
    QTest::newRow("trust a stranger") << R"({"op":"hangar_trust","name":"Cy","on":true})" << BASE;
    // Bo is not in the trusted list, so switching his trust off would change nothing that a later
    // snapshot could show.
    QTest::newRow("trust as is") << R"({"op":"hangar_trust","name":"Bo","on":false})" << BASE;
    QTest::newRow("trust without on") << R"({"op":"hangar_trust","name":"Bo"})" << BASE;
    // BASE holds the blueprint bp1, but its build is already in state bill.
    QTest::newRow("build while a bill is open") << R"({"op":"hangar_build","bp":"bp1"})" << BASE;
    // Here the hangar has no build key at all. That differs from an explicit null, which the build
    // test uses as the free slot that does arm.
    QTest::newRow("build without a build entry")
        << R"({"op":"hangar_build","bp":"bp1"})"
        << R"({"name":"Ann","blueprints":[{"id":"bp1","kind":"corvan","faction":"vesk"}],"charter":{"id":"c1","hangar":{"trusted":[]}}})";
    // The three quantity rows cover zero, a fraction and a negative number, all against iron,
    // which the bill still needs: 3 of 10 are in.
    QTest::newRow("contribute 0") << R"({"op":"hangar_contribute","key":"iron","qty":0})" << BASE;
    QTest::newRow("contribute 2.5") << R"({"op":"hangar_contribute","key":"iron","qty":2.5})" << BASE;
    QTest::newRow("contribute -1") << R"({"op":"hangar_contribute","key":"iron","qty":-1})" << BASE;
    // The bill's need lists iron alone, so gold has nothing to count towards.
    QTest::newRow("contribute a met need") << R"({"op":"hangar_contribute","key":"gold","qty":1})" << BASE;
    QTest::newRow("deploy to no target") << R"({"op":"dreadnought_deploy","id":"d1","to":"t9"})" << BASE;
    // Hull d1 is in the hangar and t1 is a listed target, but the pilot already has a ship flagged
    // as a Dreadnought.
    QTest::newRow("deploy with a Dreadnought ship")
        << R"({"op":"dreadnought_deploy","id":"d1","to":"t1"})"
        << R"({"name":"Ann","ships":[{"id":"s9","dreadnought":true}],"charter":{"id":"c1","hangar":{"dreads":[{"id":"d1","state":"hangar","faction":"vesk"}],"targets":[{"id":"t1"}]}}})";
    QTest::newRow("recall with no hull out") << R"({"op":"dreadnought_recall"})" << BASE;
    // The bp1 blueprint in BASE is already a corvan of the faction asked for.
    QTest::newRow("corvan_buy holding one") << R"({"op":"corvan_buy","faction":"vesk"})" << BASE;
    QTest::newRow("not a hangar op") << R"({"op":"fit"})" << BASE;
    QTest::newRow("no pilot") << R"({"op":"hangar_trust","name":"Bo","on":true})" << R"({"charter":{"id":"c1"}})";
}

void HangarCuesTest::before_arms_nothing()
{
    QFETCH(QString, op);
    QFETCH(QString, state);
    QVERIFY(HangarCues::before(J(op.toUtf8().constData()), J(state.toUtf8().constData())).empty());
}

void HangarCuesTest::trust()
{
    const Dict state = J(BASE);
    const Dict w = HangarCues::before(J(R"({"op":"hangar_trust","name":"Bo","on":true})"), state);
    QVERIFY(!w.empty());
    // The state the op was sent against is no proof: Bo is not trusted in it yet.
    QVERIFY(!HangarCues::confirmed(w, state));
    Dict after = state;
    Dict charter = after.get_dict(QStringLiteral("charter"));
    Dict hangar = charter.get_dict(QStringLiteral("hangar"));
    // The edited hangar is a separate Dict, so it has to be put back into the charter, and the
    // charter into the snapshot, before the change shows there.
    hangar.insert(QStringLiteral("trusted"), Var(engine::Array{Var(QStringLiteral("Ann")), Var(QStringLiteral("Bo"))}));
    charter.insert(QStringLiteral("hangar"), Var(hangar));
    after.insert(QStringLiteral("charter"), Var(charter));
    QVERIFY(HangarCues::confirmed(w, after));
    // Bo left the charter before the snapshot: never proven.
    charter.insert(QStringLiteral("members"), Var(engine::Array{Var(Dict{{"name", "Ann"}})}));
    after.insert(QStringLiteral("charter"), Var(charter));
    QVERIFY(!HangarCues::confirmed(w, after));
    // Another pilot's snapshot proves nothing.
    Dict other = after;
    other.insert(QStringLiteral("name"), QStringLiteral("Bo"));
    QVERIFY(!HangarCues::confirmed(w, other));
}

void HangarCuesTest::build()
{
    const Dict before = J(R"({"name":"Ann","blueprints":[{"id":"bp1","kind":"corvan","faction":"vesk"}],
        "charter":{"id":"c1","hangar":{"build":null}}})");
    const Dict w = HangarCues::before(J(R"({"op":"hangar_build","bp":"bp1"})"), before);
    QVERIFY(!w.empty());
    // The bill is open, but bp1 is still among the blueprints. Proof needs both the open bill and
    // the blueprint gone, as in the next snapshot.
    const Dict still_listed = J(R"({"name":"Ann","blueprints":[{"id":"bp1","kind":"corvan","faction":"vesk"}],
        "charter":{"id":"c1","hangar":{"build":{"state":"bill","faction":"vesk","need":{"iron":10}}}}})");
    QVERIFY(!HangarCues::confirmed(w, still_listed));
    const Dict opened = J(R"({"name":"Ann","blueprints":[],
        "charter":{"id":"c1","hangar":{"build":{"state":"bill","faction":"vesk","need":{"iron":10}}}}})");
    QVERIFY(HangarCues::confirmed(w, opened));
}

// Bills as they might look after Ann offers 2 iron. The baseline is BASE: need 10, have 3, Ann's
// own gift 1.
void HangarCuesTest::contribute_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<bool>("proven");
    // Ann's gift goes from 1 to 3 and the stock from 3 to 5, the full 2 in both.
    QTest::newRow("own gift grew by 2, have by 2")
        << R"({"state":"bill","faction":"vesk","need":{"iron":10},"have":{"iron":5},"gave":{"Ann":{"iron":3}}})" << true;
    // A part of the offer is enough: gift 1 to 2, stock 3 to 4. The move from bill to building
    // does not spoil the proof.
    QTest::newRow("own gift grew by 1 of 2") << R"({"state":"building","faction":"vesk","need":{"iron":10},"have":{"iron":4},"gave":{"Ann":{"iron":2}}})" << true;
    // The stock rises by 3, but Ann's own entry stays at 1.
    QTest::newRow("another member's gift alone")
        << R"({"state":"bill","faction":"vesk","need":{"iron":10},"have":{"iron":6},"gave":{"Ann":{"iron":1},"Bo":{"iron":3}}})" << false;
    // Ann's gift rises by 3, from 1 to 4, when only 2 were offered.
    QTest::newRow("gift grew more than asked")
        << R"({"state":"bill","faction":"vesk","need":{"iron":10},"have":{"iron":6},"gave":{"Ann":{"iron":4}}})" << false;
    // Gift and stock match the first row; the need of 12 instead of 10 is what rules it out.
    QTest::newRow("need changed")
        << R"({"state":"bill","faction":"vesk","need":{"iron":12},"have":{"iron":5},"gave":{"Ann":{"iron":3}}})" << false;
    // The gift rises by 2 but the stock only from 3 to 4, so the two do not agree.
    QTest::newRow("have grew less than the gift")
        << R"({"state":"bill","faction":"vesk","need":{"iron":10},"have":{"iron":4},"gave":{"Ann":{"iron":3}}})" << false;
}

void HangarCuesTest::contribute()
{
    QFETCH(QString, bill);
    QFETCH(bool, proven);
    const Dict w = HangarCues::before(J(R"({"op":"hangar_contribute","key":"iron","qty":2})"), J(BASE));
    QVERIFY(!w.empty());
    // The pilot and charter id repeat those of BASE, so the build entry put in for %1 decides the
    // result.
    const QString state = QStringLiteral(R"({"name":"Ann","charter":{"id":"c1","hangar":{"build":%1}}})").arg(bill);
    QCOMPARE(HangarCues::confirmed(w, J(state.toUtf8().constData())), proven);
}

void HangarCuesTest::deploy_and_recall()
{
    const Dict w = HangarCues::before(J(R"({"op":"dreadnought_deploy","id":"d1","to":"t1"})"), J(BASE));
    QVERIFY(!w.empty());
    const char* out_docked = R"({"name":"Ann","ships":[{"id":"d1s","dreadnought":true,"in_space":false,"faction":"vesk"}],
        "charter":{"id":"c1","hangar":{"dreads":[{"id":"d1","state":"out","pilot":"Ann","faction":"vesk"}]}}})";
    QVERIFY(!HangarCues::confirmed(w, J(out_docked)));
    // Serves twice: as proof of the deploy, with the ship in space and d1 out under Ann, and as
    // the starting state of the recall, whose cooldown baseline is therefore cool_at 5.
    const char* out = R"({"name":"Ann","ships":[{"id":"d1s","dreadnought":true,"in_space":true,"faction":"vesk"}],
        "log":["a","b"],
        "charter":{"id":"c1","hangar":{"dreads":[{"id":"d1","state":"out","pilot":"Ann","faction":"vesk"}],"cool_at":5,"cool_left":0}}})";
    QVERIFY(HangarCues::confirmed(w, J(out)));

    const Dict r = HangarCues::before(J(R"({"op":"dreadnought_recall"})"), J(out));
    QVERIFY(!r.empty());
    const char* back = R"({"name":"Ann","ships":[],
        "charter":{"id":"c1","hangar":{"dreads":[{"id":"d1","state":"hangar","pilot":"","faction":"vesk"}],"cool_at":9,"cool_left":0}}})";
    // The optional third argument carries log lines; the recall needs the note in them exactly
    // once.
    const Var note = Var(engine::Array{Var(HangarCues::RECALL_NOTE)});
    QVERIFY(HangarCues::confirmed(r, J(back), note));
    // Unknown log lines, the note twice, or no new cooldown: not proof.
    QVERIFY(!HangarCues::confirmed(r, J(back), Var()));
    QVERIFY(!HangarCues::confirmed(r, J(back), Var(engine::Array{Var(HangarCues::RECALL_NOTE), Var(HangarCues::RECALL_NOTE)})));
    // Same as the proven snapshot except that cool_at is still 5, the value before the recall,
    // instead of 9.
    const char* no_cool = R"({"name":"Ann","ships":[],
        "charter":{"id":"c1","hangar":{"dreads":[{"id":"d1","state":"hangar","pilot":"","faction":"vesk"}],"cool_at":5,"cool_left":0}}})";
    QVERIFY(!HangarCues::confirmed(r, J(no_cool), note));
}

void HangarCuesTest::corvan_buy()
{
    const Dict none = J(R"({"name":"Ann","blueprints":[]})");
    const Dict w = HangarCues::before(J(R"({"op":"corvan_buy","faction":"vesk"})"), none);
    QVERIFY(!w.empty());
    QVERIFY(!HangarCues::confirmed(w, none));
    // A new corvan blueprint of another faction does not prove the purchase; the faction must be
    // the one in the op.
    QVERIFY(!HangarCues::confirmed(w, J(R"({"name":"Ann","blueprints":[{"id":"b","kind":"corvan","faction":"rim"}]})")));
    QVERIFY(HangarCues::confirmed(w, J(R"({"name":"Ann","blueprints":[{"id":"b","kind":"corvan","faction":"vesk"}]})")));
}

// Runs on a QCoreApplication, so tests added here cannot use windows or other GUI classes.
QTEST_GUILESS_MAIN(HangarCuesTest)
#include "hangar_cues_test.moc"
