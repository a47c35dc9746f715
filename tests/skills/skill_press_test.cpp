// The one press and the poll count as scripts on a test clock: requests made, replies that
// changed or did not change the signature, the server's reason read from the log, polls in
// flight and refused, the time-outs, the two-press reset, and the mends: a trimmed log holds
// nothing new, a refusal of the press's own request ends it, a press ages while the sheet is
// hidden, and the by-doing result wait ends a while after its press.

#include "engine/json.h"
#include "kit/kit.h"
#include "skills/skill_model.h"
#include "skills/skill_press.h"
#include "tests/skills/skill_sheets.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QStringList OLD_LOG{"Undocked from Haven.", "Trained Shield Harmonics to Basic 2.", "Kestrel arrived."};

struct Rig {
    SkillModel m;
    SkillPress p{m};
    explicit Rig(const Dict& reply = sheets::rank_reply(Dict{{"shield_harmonics", 2}}))
    {
        m.take_reply(reply);
        m.take_snapshot(Dict{{"scrip", 600000}, {"log", lines(OLD_LOG)}});
    }
    static Array lines(const QStringList& l)
    {
        Array out;
        for (const QString& s : l) out << Var(s);
        return out;
    }
    // A reply as the sheet takes it: counted, entered, then settled when it may be.
    SkillPress::Out reply(const Dict& r)
    {
        const bool poll = p.count_reply();
        m.take_reply(r);
        return p.after_reply(poll);
    }
    SkillPress::Out log(const QStringList& l)
    {
        m.take_snapshot(Dict{{"scrip", m.scrip}, {"log", lines(l)}});
        SkillPress::Out o = p.read_log();
        o.add(p.read_result());
        return o;
    }
    // Seconds of frames of 1/60 s.
    SkillPress::Out run(double seconds, bool shown = true)
    {
        SkillPress::Out all;
        for (double t = 0; t < seconds; t += 1.0 / 60) all.add(p.tick(1.0 / 60, shown));
        return all;
    }
};

Dict bought() { return sheets::rank_reply(Dict{{"shield_harmonics", 3}}, {}, {}, false); }

}  // namespace

class SkillPressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The requests of each kind; a second press while one waits makes none.
    void requests()
    {
        Rig r(sheets::rank_reply(Dict{{"shield_harmonics", 2}}, {}, Array{Var("hull_plating")}));
        QCOMPARE(engine::json::write_text(Var(r.p.ask("buy", "shield_harmonics"))),
                 QStringLiteral(R"({"op":"skill_buy","id":"shield_harmonics"})"));
        QVERIFY(r.p.ask("queue", "job_fees").empty());
        QCOMPARE(r.p.kind(), QStringLiteral("buy"));
        Rig q(sheets::rank_reply({}, Dict{{"job_fees", 1}}, Array{Var("hull_plating")}));
        QCOMPARE(engine::json::write_text(Var(q.p.ask("queue", "job_fees"))),
                 QStringLiteral(R"({"op":"skill_queue","ids":["hull_plating","job_fees"]})"));
        Rig u(sheets::rank_reply({}, Dict{{"job_fees", 1}}));
        QCOMPARE(engine::json::write_text(Var(u.p.ask("unlock", "job_fees"))),
                 QStringLiteral(R"({"op":"skill_unlock","id":"job_fees","tier":"expert"})"));
        Rig s;
        QCOMPARE(engine::json::write_text(Var(s.p.ask("queue_set", QString(), {"a"}))), QStringLiteral(R"({"op":"skill_queue","ids":["a"]})"));
        QCOMPARE(s.p.pending_id(), QString());
        // By doing, only unlocks and prestiges are presses.
        Rig d(sheets::doing_reply());
        QVERIFY(d.p.ask("buy", "job_fees").empty());
        QVERIFY(d.p.ask("reset", QString()).empty());
        SkillPress::Out out;
        QCOMPARE(d.p.ask("prestige", "shield_harmonics", {}, &out).get_text("op"), QStringLiteral("skill_prestige"));
        QCOMPARE(out.posts.value(0).first, QStringLiteral("Prestiging Shield Harmonics."));
    }

    // With no poll in flight: a changed reply ends the press with no warning; an unchanged one
    // is a refusal whose reason comes from the log, passing lines of neither kind.
    void reply_then_reason()
    {
        Rig r;
        r.p.ask("buy", "shield_harmonics");
        QVERIFY(r.reply(bought()).ended);
        QVERIFY(!r.p.waiting());
        QVERIFY(r.p.warning.isEmpty());

        r.p.ask("queue", "shield_harmonics");
        r.reply(sheets::rank_reply(Dict{{"shield_harmonics", 3}}, {}, {}, false));
        QCOMPARE(r.p.warning, SkillPress::REFUSED_TEXT);
        r.log(OLD_LOG + QStringList{"NPC down. Reward is in the inbox."});
        QCOMPARE(r.p.warning, SkillPress::REFUSED_TEXT);
        r.log(OLD_LOG + QStringList{"NPC down. Reward is in the inbox.", "The queue holds at most 50 ranks.", "Kestrel docked."});
        QCOMPARE(r.p.warning, QStringLiteral("! The queue holds at most 50 ranks."));
        QVERIFY(!r.p.warn_wait);
    }

    // A poll in flight at the press: its reply and the next are taken as poll answers even
    // when they show the change; the log settles the press. An unlock that the reply proves
    // settles it however the polls stand.
    void poll_in_flight()
    {
        Rig r;
        r.p.poll_sent();
        r.p.ask("buy", "shield_harmonics");
        QVERIFY(r.p.uncertain);
        r.reply(bought());
        QVERIFY(r.p.waiting());
        r.reply(bought());
        QVERIFY(r.p.waiting());
        // A done line for another skill is passed over; the press's own ends it.
        r.log(OLD_LOG + QStringList{"Trained Hull Plating to Basic 1."});
        QVERIFY(r.p.waiting());
        QVERIFY(r.log(OLD_LOG + QStringList{"Trained Hull Plating to Basic 1.", "Trained Shield Harmonics to Basic 3."}).ended);
        QVERIFY(!r.p.waiting() && r.p.warning.isEmpty());
        QCOMPARE(r.p.polls, 0);
        QVERIFY(!r.p.uncertain);

        Rig u;
        u.p.poll_sent();
        u.p.ask("unlock", "shield_harmonics");
        QVERIFY(u.reply(sheets::rank_reply(Dict{{"shield_harmonics", 2}}, Dict{{"shield_harmonics", 1}}, {}, false)).ended);
        QVERIFY(u.p.warning.isEmpty());

        // With uncertain results a refusal line ends the press too, whichever skill it names.
        Rig f;
        f.p.poll_sent();
        f.p.ask("buy", "shield_harmonics");
        f.log(OLD_LOG + QStringList{"Not enough XP: 98 needed."});
        QVERIFY(!f.p.waiting());
        QCOMPARE(f.p.warning, QStringLiteral("! Not enough XP: 98 needed."));
    }

    // Two polls and one refused with no op: one left, results uncertain; another op's error
    // leaves the count; past 8 s the count drops, shown or hidden; a new link resets it.
    void poll_count()
    {
        Rig r;
        r.p.poll_sent();
        r.run(1.0);
        r.p.poll_sent();
        r.p.poll_refused("market_buy");
        QCOMPARE(r.p.polls, 2);
        QVERIFY(!r.p.uncertain);
        r.p.poll_refused("");
        QCOMPARE(r.p.polls, 1);
        QVERIFY(r.p.uncertain);
        // The age counts from the first poll: 8 s after it, not after the second.
        r.run(6.8, false);
        QCOMPARE(r.p.polls, 1);
        r.run(0.4, false);
        QCOMPARE(r.p.polls, 0);
        r.p.reset_polls();
        QVERIFY(!r.p.uncertain);
        r.p.poll_sent();
        QVERIFY(r.p.count_reply());
        QVERIFY(!r.p.count_reply());
        QCOMPARE(r.p.polls, 0);
    }

    // No reply: the time-out after 8 s with its warning; a late reply clears the warning.
    void time_out()
    {
        Rig r;
        r.p.ask("buy", "shield_harmonics");
        QVERIFY(!r.run(7.9).timed_out);
        QVERIFY(r.run(0.2).timed_out);
        QVERIFY(!r.p.waiting());
        QCOMPARE(r.p.warning, SkillPress::NO_ANSWER);
        r.reply(bought());
        QVERIFY(r.p.warning.isEmpty());
        QVERIFY(!r.p.timed_out);
    }

    // Reset: the first press arms and sends nothing; the second within 5 s makes one reset;
    // a single press is back at rest after 5 s; the spent reset or no ranks shut it.
    void reset_presses()
    {
        Rig r;
        QVERIFY(r.p.reset_why().isEmpty());
        QVERIFY(r.p.press_reset().empty());
        QVERIFY(r.p.armed());
        r.run(4.0);
        QCOMPARE(r.p.press_reset().get_text("op"), QStringLiteral("skill_reset"));
        QVERIFY(r.p.press_reset().empty());
        Rig once;
        once.p.press_reset();
        QVERIFY(once.run(5.1).arm_out);
        QVERIFY(!once.p.armed());
        Rig spent(sheets::rank_reply({}, {}, {}, true));
        QCOMPARE(spent.p.reset_why(), QStringLiteral("no ranks to reset."));
        Dict closed = sheets::rank_reply(Dict{{"a", 1}});
        closed.insert("reset_open", false);
        Rig shut(closed);
        QCOMPARE(shut.p.reset_why(), QStringLiteral("the one free reset is spent, or its window after the switch has closed."));
        QVERIFY(shut.p.press_reset().empty() && !shut.p.armed());
        SkillModel none;
        SkillPress p(none);
        QCOMPARE(p.reset_why(), QStringLiteral("waiting for the skill sheet."));
    }

    // A log whose window moved on since the press yields only the lines after it; one that
    // only lost its first lines holds nothing new, so an old "Trained" line settles nothing.
    void trimmed_log()
    {
        Rig r;
        r.p.poll_sent();
        r.p.ask("buy", "shield_harmonics");
        r.log(QStringList{"Trained Shield Harmonics to Basic 2.", "Kestrel arrived."});
        QVERIFY(r.p.waiting());
        QVERIFY(r.p._new_lines().isEmpty());
        r.log(QStringList{"Kestrel arrived.", "Trained Shield Harmonics to Basic 3."});
        QCOMPARE(r.p._new_lines(), QStringList{"Trained Shield Harmonics to Basic 3."});
        QVERIFY(!r.p.waiting());
    }

    // An error reply or a refusal of the waiting press's own op ends it: no "No answer" later.
    void refusal_ends_the_press()
    {
        Rig r;
        r.p.ask("buy", "shield_harmonics");
        QVERIFY(!r.p.poll_refused("skill_queue").ended);
        QVERIFY(r.p.poll_refused("skill_buy").ended);
        QVERIFY(!r.p.waiting());
        QVERIFY(!r.run(9.0).timed_out);
        QVERIFY(r.p.warning.isEmpty());
    }

    // A press ages while the sheet is hidden too, so a lost reply never keeps the polls shut.
    void hidden_press_ages()
    {
        Rig r;
        r.p.ask("unlock", "shield_harmonics");
        QVERIFY(r.run(8.2, false).timed_out);
        QVERIFY(!r.p.waiting());
    }

    // By doing: the press's result is the first done or refusal line after it, while the
    // result wait holds; the wait ends 8 s after the press ended, so a later line is not
    // taken for its result.
    void result_wait()
    {
        Rig r(sheets::doing_reply(100));
        r.p.ask("unlock", "job_fees");
        Dict next = sheets::doing_reply(100, false);
        next.insert("unlocked", Dict{{"shield_harmonics", 1}, {"job_fees", 1}});
        const SkillPress::Out settled = r.reply(next);
        QCOMPARE(settled.posts.value(0).first, QStringLiteral("Advanced unlocked on Job Fees."));
        QVERIFY(r.p.result_wait);
        const SkillPress::Out line = r.log(OLD_LOG + QStringList{"Unlocked Advanced on Job Fees."});
        QCOMPARE(line.posts.value(0), qMakePair(QStringLiteral("Unlocked Advanced on Job Fees."), QStringLiteral("ok")));
        QVERIFY(!r.p.result_wait);

        Rig late(sheets::doing_reply(100));
        late.p.ask("prestige", "shield_harmonics");
        late.reply(sheets::doing_reply(100, false));  // unchanged: refused
        QCOMPARE(late.p.warning, SkillPress::REFUSED_TEXT);
        late.run(8.5, false);
        QVERIFY(!late.p.result_wait);
        QVERIFY(late.log(OLD_LOG + QStringList{"Unknown order."}).posts.isEmpty());
        QCOMPARE(late.p.warning, QStringLiteral("! Unknown order."));
    }
};

QTEST_MAIN(SkillPressTest)
#include "skill_press_test.moc"
