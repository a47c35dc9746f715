// The confirmation cue passes on a test clock: proof within the window, one sound per name and
// pass, answers of market and industry replies, drops on errors and refusals, the job cancel
// cue, job completion and the sweep's scan cue.

#include "engine/json.h"
#include "main/cues/cue_system.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A literal that does not parse ends the run through qFatal, so the dereference on the last line
// is reached with a value in place. Tests can therefore use the result without checking it.
Dict J(const QString& text)
{
    const std::optional<Dict> d = engine::json::parse_object(text.toUtf8());
    if (!d) qFatal("bad json in test: %s", qPrintable(text));
    return *d;
}

// The hooks set in the constructor capture this, so a Rig has to stay where it was built. A copy
// or move would leave the hooks reading the clocks and the played list of the old object.
struct Rig {
    // Local clock in milliseconds, the one the 4000 ms window runs on. It stands still until a
    // test adds to it, so requests sent without a step between them share one send time.
    qint64 t = 10000;
    // Server clock, separate from t. Job end times and ping stamps are compared with it, so adding
    // to t does not make a job finish.
    double server = 5000.0;
    QStringList played;
    int sent = 0;
    bool sends = true;
    CueSystem cues{CueEnv{}};

    Rig()
    {
        // The hook reads t at call time, so a later change such as r.t += after takes effect
        // without setting the hook again.
        cues.env.now = [this] { return t; };
        cues.env.has_sound = [] { return true; };
        cues.env.session_open = [] { return true; };
        cues.env.play = [this](const QString& name, SfxMix::Place) { played << name; };
        cues.env.server_now = [this] { return server; };
    }
    // The callback stands in for the network send. It counts attempts in sent, even those it
    // reports as failed, and its result comes back to the caller through send_cued.
    bool send(const Dict& op, const QString& cue, const QString& by, const Dict& state)
    {
        return cues.send_cued(op, cue, by, state, [this] {
            ++sent;
            return sends;
        });
    }
};

// The two ship states differ in one place, the fitted list of ship 7. Hold, stash and log are
// equal, so a cue that plays on going from A to B was proven by that list.
const char* SHIP_A = R"({"name":"Ann","ships":[{"id":7,"fitted":[]}],"stash":[],"hold":[{"k":"ore"}],"log":[]})";
const char* SHIP_B = R"({"name":"Ann","ships":[{"id":7,"fitted":[{"id":"m1"}]}],"stash":[],"hold":[{"k":"ore"}],"log":[]})";

}  // namespace

// QtTest runs each private slot as a test and feeds a test from the slot with the same name plus
// _data. Every test builds its own Rig, so no wait or clock carries over from one to the next.
class CueSystemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_edge_data();
    void window_edge();
    void one_sound_per_name_in_a_pass();
    void missing_ship_row_fingerprints_as_null();
    void deposit_plays_its_own_sound();
    void unsent_or_silent_arms_nothing();
    void never_confirmed_requests();
    void errors_and_refusals();
    void market_answers_data();
    void market_answers();
    void industry_waits_for_goods();
    void industry_reply_confirms_a_changed_view();
    void charter_role_evidence();
    void job_cancel();
    void job_completion();
    void scan_cue();
};

void CueSystemTest::window_edge_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("plays");
    QTest::newRow("3999 ms") << 3999 << true;
    // The window includes its last millisecond. A fit sent at 10000 still plays on a snapshot at
    // 14000, while one at 14001 comes too late.
    QTest::newRow("4000 ms") << 4000 << true;
    QTest::newRow("4001 ms") << 4001 << false;
}

void CueSystemTest::window_edge()
{
    QFETCH(int, after);
    QFETCH(bool, plays);
    Rig r;
    QVERIFY(r.send(J(R"({"op":"fit","item":"m1","ship":7})"), QStringLiteral("fit"), QStringLiteral("goods"), J(SHIP_A)));
    r.t += after;
    r.cues.cue_snapshot(J(SHIP_B));
    QCOMPARE(r.played, plays ? QStringList{QStringLiteral("fit")} : QStringList{});
    // Holds for all rows: a proven wait is used up by playing, and a late one is removed by the
    // same pass without a sound.
    QVERIFY(r.cues.waits().isEmpty());
}

void CueSystemTest::one_sound_per_name_in_a_pass()
{
    Rig r;
    const Dict a = J(SHIP_A);
    r.send(J(R"({"op":"fit","item":"m1","ship":7})"), QStringLiteral("fit"), QString(), a);
    r.send(J(R"({"op":"fit","item":"m2","ship":7})"), QStringLiteral("fit"), QString(), a);
    // Removing m3 is proven by the same snapshot as the fits, though m3 appears in neither state.
    // What counts is that the fitted list of ship 7 changed, not which item moved.
    r.send(J(R"({"op":"remove","item":"m3","ship":7})"), QStringLiteral("unfit"), QString(), a);
    // An unchanged snapshot keeps them waiting.
    r.cues.cue_snapshot(a);
    QCOMPARE(r.cues.waits().size(), 3);
    r.cues.cue_snapshot(J(SHIP_B));
    // Three waits end in two sounds. The two fit waits share one name and play once, and unfit is
    // a different name, so it plays as well.
    QCOMPARE(r.played, (QStringList{QStringLiteral("fit"), QStringLiteral("unfit")}));
}

void CueSystemTest::missing_ship_row_fingerprints_as_null()
{
    Rig r;
    // Ship 9 is not in the state at send time, so the wait starts from "no such row". That is a
    // valid starting point, and the row turning up later counts as a change.
    r.send(J(R"({"op":"fit","item":"m1","ship":9})"), QStringLiteral("fit"), QString(), J(R"({"ships":[]})"));
    // Ship 8 arriving leaves ship 9 just as absent as before, so the wait sees no change and stays
    // silent.
    r.cues.cue_snapshot(J(R"({"ships":[{"id":"8","fitted":[1]}]})"));
    QVERIFY(r.played.isEmpty());
    // The request gave the ship id as the number 9 and the snapshot gives it as text. The two have
    // to match for the cue to play here.
    r.cues.cue_snapshot(J(R"({"ships":[{"id":"9","fitted":[1]}]})"));
    QCOMPARE(r.played, QStringList{QStringLiteral("fit")});
}

void CueSystemTest::deposit_plays_its_own_sound()
{
    Rig r;
    // The caller asks for the fit sound on the hangar channel. For a deposit both are replaced:
    // the wait listens for goods, and the sound is deposit.
    r.send(J(R"({"op":"deposit"})"), QStringLiteral("fit"), QStringLiteral("hangar"), J(SHIP_A));
    // The channel is already changed when the wait is armed, before any snapshot comes in.
    QCOMPARE(r.cues.waits().first().by, QStringLiteral("goods"));
    // The hold went from one ore entry to none, which is the proof the goods pass looks for.
    r.cues.cue_snapshot(J(R"({"hold":[]})"));
    QCOMPARE(r.played, QStringList{QStringLiteral("deposit")});
}

void CueSystemTest::unsent_or_silent_arms_nothing()
{
    Rig r;
    r.sends = false;
    // A failed send is reported to the caller and must leave no wait, or a later unrelated
    // snapshot could play a sound for a request that did not go out.
    QVERIFY(!r.send(J(R"({"op":"fit","ship":7})"), QStringLiteral("fit"), QString(), J(SHIP_A)));
    r.sends = true;
    QVERIFY(r.send(J(R"({"op":"fit","ship":7})"), QString(), QString(), J(SHIP_A)));
    // From here on there is no sound. The request must still be sent and reported as sent, because
    // the cue is an extra and not a condition.
    r.cues.env.has_sound = [] { return false; };
    QVERIFY(r.send(J(R"({"op":"fit","ship":7})"), QStringLiteral("fit"), QString(), J(SHIP_A)));
    QVERIFY(r.cues.waits().isEmpty());
    // Three calls, three runs of the callback: the failed send, the one with no cue name and the
    // one without sound all reached it.
    QCOMPARE(r.sent, 3);
}

void CueSystemTest::never_confirmed_requests()
{
    Rig r;
    // These requests do arm waits, as the count of 3 shows, but no snapshot may confirm them.
    for (const char* op : {"recruit_view", "recruit_browse", "report_player"})
        r.send(J(QStringLiteral(R"({"op":"%1"})").arg(QLatin1String(op))), QStringLiteral("charter"), QStringLiteral("charter"),
               J(SHIP_A));
    QCOMPARE(r.cues.waits().size(), 3);
    // This snapshot has a charter and a recruit block that the state at send time lacked, so the
    // silence does not come from a lack of change.
    r.cues.cue_snapshot(J(R"({"charter":{"id":"c9"},"recruit":{"page":2},"ships":[]})"));
    QVERIFY(r.played.isEmpty());
    // A hangar op that would change nothing arms no wait.
    r.send(J(R"({"op":"hangar_trust","name":"Ann","on":true})"), QStringLiteral("charter"), QStringLiteral("charter"), J(SHIP_A));
    // Still the three waits from the loop, so the hangar request added none.
    QCOMPARE(r.cues.waits().size(), 3);
}

void CueSystemTest::errors_and_refusals()
{
    Rig r;
    const Dict a = J(SHIP_A);
    r.send(J(R"({"op":"deploy"})"), QStringLiteral("fit"), QStringLiteral("dock_bar"), a);
    // The step of 10 ms gives the two deploy waits different send times, so it is clear which one
    // is the oldest.
    r.t += 10;
    r.send(J(R"({"op":"deploy"})"), QStringLiteral("undock"), QStringLiteral("dock_bar"), a);
    // A wait of another request, there to show that dropping deploy leaves it alone.
    r.send(J(R"({"op":"fit","ship":7})"), QStringLiteral("fit"), QString(), a);
    // An error of deploy drops the oldest deploy wait and plays no deny.
    r.cues.drop(QStringLiteral("deploy"));
    QCOMPARE(r.cues.waits().size(), 2);
    // The first deploy asked for fit and the second for undock. Finding undock in front shows that
    // the earlier one was removed.
    QCOMPARE(r.cues.waits().first().cue, QStringLiteral("undock"));
    QVERIFY(r.played.isEmpty());
    // A refusal of deploy drops and plays deny; a refusal of fit plays nothing.
    r.cues.drop(QStringLiteral("deploy"));
    // The deny comes from this call and not from drop, since the first drop left played empty.
    // Calling both for fit's refusal would not help either: fit is not a request that gets a deny.
    r.cues.refused(QStringLiteral("deploy"));
    r.cues.refused(QStringLiteral("fit"));
    QCOMPARE(r.played, QStringList{QStringLiteral("deny")});
    // An error naming no request drops every wait.
    r.cues.drop(QString());
    QVERIFY(r.cues.waits().isEmpty());
}

void CueSystemTest::market_answers_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("played");
    // The ok flag decides between sound and silence. In both rows the answer uses up one wait.
    QTest::newRow("an order note confirms") << true << QStringList{QStringLiteral("market_order")};
    QTest::newRow("a fill or a refusal drops silently") << false << QStringList{};
}

void CueSystemTest::market_answers()
{
    QFETCH(bool, ok);
    QFETCH(QStringList, played);
    Rig r;
    // Sell goes first and buy second, with the same cue and channel, so the op is what tells the
    // two waits apart below.
    r.send(J(R"({"op":"market_sell"})"), QStringLiteral("market_order"), QStringLiteral("market"), J(SHIP_A));
    r.send(J(R"({"op":"market_buy"})"), QStringLiteral("market_order"), QStringLiteral("market"), J(SHIP_A));
    // A snapshot pass never answers the market channel.
    r.cues.cue_snapshot(J(SHIP_B));
    // SHIP_B differs from the state at send time, yet both waits stay open, because the market
    // channel listens to replies and not to snapshots.
    QCOMPARE(r.cues.waits().size(), 2);
    r.cues.answer(QStringLiteral("market"), ok);
    QCOMPARE(r.played, played);
    QCOMPARE(r.cues.waits().size(), 1);
    // Answers are matched in send order: one reply takes the sell, and the buy goes on waiting for
    // its own.
    QCOMPARE(r.cues.waits().first().op, QStringLiteral("market_buy"));
}

void CueSystemTest::industry_waits_for_goods()
{
    Rig r;
    const Dict before = J(R"({"stash":[{"id":"m1"}],"materials":{}})");
    // Reprocessing needs two proofs, first the industry reply and then a change in the goods, so
    // the sound does not run ahead of the materials.
    r.send(J(R"({"op":"reprocess","item":"m1"})"), QStringLiteral("fit"), QStringLiteral("industry"), before);
    // The reply alone does not confirm: it hands the wait to the goods pass.
    r.cues.answer(QStringLiteral("industry"), true, r.cues.industry_reply(J(R"({"note":"Broken down.","jobs":[]})")));
    QVERIFY(r.played.isEmpty());
    QCOMPARE(r.cues.waits().size(), 1);
    QCOMPARE(r.cues.waits().first().by, QStringLiteral("goods"));
    // The same goods as at send time, so the wait that was just handed over has nothing to prove
    // it yet.
    r.cues.cue_snapshot(before);
    QVERIFY(r.played.isEmpty());
    // 3000 ms after the send is still inside the 4000 ms window.
    r.t += 3000;
    r.cues.cue_snapshot(J(R"({"stash":[],"materials":{"iron":3}})"));
    QCOMPARE(r.played, QStringList{QStringLiteral("fit")});
}

void CueSystemTest::industry_reply_confirms_a_changed_view()
{
    Rig r;
    // This reply gives the view that later replies are compared with. It is fed in before the
    // send, so the list as it stood does not count as a change.
    r.cues.industry_reply(J(R"({"jobs":[{"id":"j1","left":5}],"queue":[]})"));
    r.send(J(R"({"op":"industry_start"})"), QStringLiteral("market_order"), QStringLiteral("industry"), J("{}"));
    // Only `left` changed: the same view.
    r.cues.answer(QStringLiteral("industry"), true, r.cues.industry_reply(J(R"({"jobs":[{"id":"j1","left":4}],"queue":[]})")));
    QVERIFY(r.played.isEmpty());
    r.send(J(R"({"op":"industry_start"})"), QStringLiteral("market_order"), QStringLiteral("industry"), J("{}"));
    // Job j2 is new in the list, so this reply shows a changed view. The single entry in played
    // also shows that the first start stayed silent.
    r.cues.answer(QStringLiteral("industry"), true,
                  r.cues.industry_reply(J(R"({"jobs":[{"id":"j1","left":4},{"id":"j2"}],"queue":[]})")));
    QCOMPARE(r.played, QStringList{QStringLiteral("market_order")});
}

void CueSystemTest::charter_role_evidence()
{
    Rig r;
    // The first placeholder is Bo's role key and the second the label shown for it. They are
    // filled separately because a custom role shows up in the label alone.
    const QString state = QStringLiteral(R"({"name":"Ann","charter":{"id":"c1",
        "members":[{"name":"Bo","role":"%1","role_label":"%2"}],
        "roles":[{"key":"officer","label":"Officer"},{"key":"member","label":"Member"},
                 {"key":"cx","label":"Scout","custom":true,"active":true}]}})");
    const Dict before = J(state.arg(QStringLiteral("member"), QStringLiteral("Member")));
    // Asking for the role Bo holds arms a wait that never confirms.
    r.send(J(R"({"op":"charter_role","name":"Bo","role":"member"})"), QStringLiteral("charter"), QStringLiteral("charter"), before);
    r.cues.cue_snapshot(J(state.arg(QStringLiteral("officer"), QStringLiteral("Officer"))));
    QVERIFY(r.played.isEmpty());
    // Clears the wait that cannot confirm, so the next part starts with its own wait and nothing
    // else.
    r.cues.drop(QString());
    r.send(J(R"({"op":"charter_role","name":"Bo","role":"cx"})"), QStringLiteral("charter"), QStringLiteral("charter"), before);
    r.cues.cue_snapshot(before);
    QVERIFY(r.played.isEmpty());
    // Bo's role key is still member. The proof is the label Scout, which the roles list gives to
    // the custom role cx.
    r.cues.cue_snapshot(J(state.arg(QStringLiteral("member"), QStringLiteral("Scout"))));
    QCOMPARE(r.played, QStringList{QStringLiteral("charter")});
}

void CueSystemTest::job_cancel()
{
    Rig r;
    const Dict jobs = J(R"({"jobs":[{"id":"j1","kind":"manufacture"},{"id":"j2","kind":"refine"}]})");
    // The reply to cancelling j1: the note of a cancelled job, with j1 missing from the list and
    // j2 still there.
    const Dict gone = J(R"({"note":"Job canceled. Materials back in the stash.","jobs":[{"id":"j2"}]})");
    // Cancelling a job that is not listed arms nothing.
    r.send(J(R"({"op":"job_cancel","job":"j9"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    QVERIFY(r.cues.jobs.cancels().isEmpty());
    r.send(J(R"({"op":"job_cancel","job":"j1"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    // Cancels are kept by jobs and not among the ordinary waits, so an industry answer or a goods
    // pass cannot confirm them.
    QVERIFY(r.cues.waits().isEmpty());
    // The same reply that still lists the job is silent.
    QVERIFY(r.cues.jobs.cancel_reply(J(R"({"note":"Job canceled. x","jobs":[{"id":"j1"}]})")));
    QVERIFY(r.played.isEmpty());
    // The clock has not moved, so without this reset the next cancel would be a second one inside
    // the window and would be silenced.
    r.cues.reset();
    r.send(J(R"({"op":"job_cancel","job":"j1"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    QVERIFY(r.cues.jobs.cancel_reply(gone));
    QCOMPARE(r.played, QStringList{QStringLiteral("market_order")});
    // Two cancels within the window: silent for either; a refine answered as alloy: silent.
    r.played.clear();
    r.cues.reset();
    r.send(J(R"({"op":"job_cancel","job":"j1"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    r.send(J(R"({"op":"job_cancel","job":"j2"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    // This same reply played the cue when j1 was the one open cancel. With two open it could
    // belong to either, so it stays silent.
    r.cues.jobs.cancel_reply(gone);
    r.cues.reset();
    r.send(J(R"({"op":"job_cancel","job":"j2"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    // Job j2 was listed as refine, while the note speaks of an alloy job. The list is empty, so
    // the mismatch of kind is what keeps it silent.
    r.cues.jobs.cancel_reply(J(R"({"note":"Alloy job canceled. ","jobs":[]})"));
    QVERIFY(r.played.isEmpty());
    // "No such job." drops the wait; other notes are no cancel reply.
    r.cues.reset();
    r.send(J(R"({"op":"job_cancel","job":"j2"})"), QStringLiteral("market_order"), QStringLiteral("industry"), jobs);
    QVERIFY(r.cues.jobs.cancel_reply(J(R"({"note":"No such job."})")));
    QVERIFY(r.cues.jobs.cancels().isEmpty());
    // False tells the caller that this note has nothing to do with a cancel.
    QVERIFY(!r.cues.jobs.cancel_reply(J(R"({"note":"Started."})")));
}

void CueSystemTest::job_completion()
{
    Rig r;
    // J takes objects only, so each list is wrapped under the key j and taken out again here.
    auto rows = [](const char* text) { return J(QString::fromLatin1(text)).get_array(QStringLiteral("j")); };
    // The server clock stands at 5000, so job a with end 4000 is already over and job b with end
    // 6000 is still running.
    const Array two = rows(R"({"j":[{"id":"a","kind":"refine","output":"Iron","end":4000},{"id":"b","kind":"alloy","output":"Steel from Iron","end":6000}]})");
    const Array log0 = rows(R"({"j":["x"]})");
    // The first list only sets the baseline.
    QVERIFY(!r.cues.jobs.observe(two, log0, true));
    // a leaves with its note after its end: proven.
    QVERIFY(r.cues.jobs.observe(rows(R"({"j":[{"id":"b","kind":"alloy","output":"Steel from Iron","end":6000}]})"),
                                rows(R"({"j":["x","Refining done: Iron."]})"), true));
    // b leaves with its note before its end: not proven.
    QVERIFY(!r.cues.jobs.observe(Array(), rows(R"({"j":["x","Refining done: Iron.","Alloy done: Steel."]})"), true));
    // Two vanished jobs with the same output and one note: no completion.
    const Array same = rows(R"({"j":[{"id":"c","kind":"refine","output":"Tin","end":1},{"id":"d","kind":"refine","output":"Tin","end":1}]})");
    // Sets a new baseline of jobs and log, and each later case does the same. The result is of no
    // interest here.
    r.cues.jobs.observe(same, log0, true);
    QVERIFY(!r.cues.jobs.observe(Array(), rows(R"({"j":["x","Refining done: Tin."]})"), true));
    // An alloy completes on the part of its output before " from ".
    const Array alloy = rows(R"({"j":[{"id":"e","kind":"alloy","output":"Bronze from Tin","end":2}]})");
    r.cues.jobs.observe(alloy, log0, true);
    QVERIFY(r.cues.jobs.observe(Array(), rows(R"({"j":["x","Alloy done: Bronze."]})"), true));
    QVERIFY(JobCues::done_note(J(R"({"kind":"copy","output":"Hull"})"), QStringLiteral("Job done: Hull. It is in your stash.")));
    QVERIFY(JobCues::done_note(J(R"({"kind":"manufacture","output":"Hull"})"), QStringLiteral("Job done: Hull. Deploy it from Fleets at Haven.")));
    // An alloy output needs the " from " part. Without it the line is refused, although it reads
    // like a proper note.
    QVERIFY(!JobCues::done_note(J(R"({"kind":"alloy","output":"Bronze"})"), QStringLiteral("Alloy done: Bronze.")));
    // An empty output is refused even where the text would match letter for letter.
    QVERIFY(!JobCues::done_note(J(R"({"kind":"refine","output":""})"), QStringLiteral("Refining done: .")));
    // A job with an open cancel wait that leaves plays no completion.
    r.cues.jobs.observe(alloy, log0, true);
    r.send(J(R"({"op":"job_cancel","job":"e"})"), QStringLiteral("market_order"), QStringLiteral("industry"),
           J(R"({"jobs":[{"id":"e","kind":"alloy"}]})"));
    // The same jobs and note counted as a completion a few lines up. The open cancel for e is the
    // one difference, and it takes precedence.
    QVERIFY(!r.cues.jobs.observe(Array(), rows(R"({"j":["x","Alloy done: Bronze."]})"), true));
}

void CueSystemTest::scan_cue()
{
    // State at the time of the sweep: last ping at 100 and a selected ship in space with a scanner
    // fitted. The tests pass it on unchanged as the merged state, so the proof has to come from
    // the message.
    const QString sent = QStringLiteral(R"({"name":"Ann","ping_since":100,"log":["a"],
        "ships":[{"id":"s1","in_space":true,"selected":true,"fitted":[{"id":"sc","slot":"scanner","mode":""}]}]})");
    auto receipt = [](const char* log, double ping) {
        return J(QStringLiteral(R"({"log":%1,"ping_since":%2})").arg(QLatin1String(log)).arg(ping));
    };
    auto merged = [&sent] { return J(sent); };
    struct Case {
        const char* name;
        const char* log;
        double ping;
        bool plays;
    };
    const Case cases[] = {
        {"scan line then Sweep.", R"(["a","Scan. 2 cloaked ships visible in range.","Sweep."])", 5000, true},
        {"fresh ping", R"(["a","Scan. The ping is fresh.","Sweep."])", 5000, true},
        {"Sweep. first", R"(["a","Sweep.","Scan. The ping is fresh."])", 5000, false},
        {"ping did not grow", R"(["a","Scan. The ping is fresh.","Sweep."])", 100, false},
        {"ping older than the send", R"(["a","Scan. The ping is fresh.","Sweep."])", 4000, false},
        {"two scan lines", R"(["a","Scan. The ping is fresh.","Scan. The ping is fresh.","Sweep."])", 5000, false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.cues.observe(J("{}"), merged());   // a live snapshot stream
        r.cues.sent(J(R"({"op":"sweep"})"), merged());
        QVERIFY2(r.cues.scan.open(), c.name);
        r.cues.observe(receipt(c.log, c.ping), merged());
        r.cues.cue_snapshot(merged());
        QVERIFY2(r.played == (c.plays ? QStringList{QStringLiteral("scan")} : QStringList{}), c.name);
    }
    // Two sweeps within 4000 ms: neither plays, and the quiet lasts 4000 ms after the second.
    Rig r;
    r.cues.observe(J("{}"), merged());
    r.cues.sent(J(R"({"op":"sweep"})"), merged());
    r.t += 1000;
    r.cues.sent(J(R"({"op":"sweep"})"), merged());
    QVERIFY(!r.cues.scan.open());
    // The clock is now at 14500. That is more than 4000 ms after the first sweep at 10000 but only
    // 3500 after the second at 11000, so the quiet still holds.
    r.t += 3500;
    // A fresh snapshot, so that the third sweep is held back by the quiet and not by a stale
    // stream.
    r.cues.observe(J("{}"), merged());
    r.cues.sent(J(R"({"op":"sweep"})"), merged());
    QVERIFY(!r.cues.scan.open());
    // A sweep sent more than 4000 ms after the last snapshot arms nothing.
    Rig late;
    late.cues.observe(J("{}"), merged());
    late.t += 4001;
    late.cues.sent(J(R"({"op":"sweep"})"), merged());
    QVERIFY(!late.cues.scan.open());
    // An error of the sweep silences it.
    Rig err;
    err.cues.observe(J("{}"), merged());
    err.cues.sent(J(R"({"op":"sweep"})"), merged());
    err.cues.drop(QStringLiteral("sweep"));
    QVERIFY(!err.cues.scan.open());
}

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CueSystemTest)
#include "cue_system_test.moc"
