// The fit preview machine on a test clock: event scripts in, the asks it sends and what it
// keeps and shows out. Each row is a script of steps over one scripted ship with a full weapon
// well of two copies (w2 has the lower damage rate), a shield well of one and a free system well.

#include "engine/json.h"
#include "fitting/fit_preview.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The cycle is fixed at 1.0, so the volley alone orders two copies by damage rate: w1 at 90 and w2
// at 60 make w2 the weaker one and therefore the default target.
Var weapon(const QString& id, double volley)
{
    return Var(Dict{{"id", id}, {"slot", "weapon"}, {"name", id}, {"stats", Array{Var(Dict{{"key", "volley"}, {"value", volley}}),
                                                                                 Var(Dict{{"key", "cycle"}, {"value", 1.0}})}}});
}

// Stands in for the interface the machine talks to: its queries are answered from plain fields
// that a script step can change, and its rebuild and ticking calls are only recorded. Nothing here
// calls back into the machine, so a row sees just the effects of its own steps.
struct Sheet : FitPreview::Host {
    QString ship_id = QStringLiteral("s1");
    Dict ship;
    Array stash;
    bool visible = true;
    QString picked;
    bool fitted = false;
    // Two entries have to exist even when nothing is pinned, because the pin step reads and writes
    // indexes 0 and 1 directly. An empty string marks a free place.
    QStringList pins{QString(), QString()};
    QHash<QString, int> vs;
    int sheet = 0, side = 0, stats = 0;
    bool ticking = false;
    // Module ids whose cell no longer shows them. The hover step's check reads this when it is
    // called, so a later "free" step can end a dwell that has already begun.
    QSet<QString> freed;

    Sheet()
    {
        // The well sizes choose the cases: both weapon places and the shield place are filled, so
        // m1, m2 and m3 must replace something, while the system place is empty and m4 replaces
        // nothing.
        ship = Dict{{"id", "s1"},
                    {"slots", Dict{{"weapon", 2}, {"shield", 1}, {"system", 1}}},
                    {"fitted", Array{weapon("w1", 90), weapon("w2", 60), Var(Dict{{"id", "sh1"}, {"slot", "shield"}, {"name", "Shield"}})}},
                    {"stats", Dict{{"dps", 150}}}};
        for (const char* id : {"m1", "m2"}) stash << Var(Dict{{"id", id}, {"slot", "weapon"}, {"name", id}, {"rank", 1}, {"cell", 0}});
        stash << Var(Dict{{"id", "m3"}, {"slot", "shield"}, {"name", "m3"}, {"cell", 2}});
        stash << Var(Dict{{"id", "m4"}, {"slot", "system"}, {"name", "m4"}, {"cell", 3}});
    }
    // Built afresh from the current fields at each call, so a step has to change the stash or ship
    // first and call this afterwards for upkeep to notice the difference.
    Dict snap() const { return Dict{{"stash", stash}, {"ships", Array{Var(ship)}}}; }

    QString fp_ship_id() const override { return ship_id; }
    Dict fp_ship() const override { return ship; }
    // Only stash rows are searched. An id that is merely fitted, such as w1, gives an empty Dict.
    Dict fp_stash_row(const QString& id) const override
    {
        for (const Var& r : stash)
            if (r.get_text("id") == id) return r.dict();
        return {};
    }
    bool fp_visible() const override { return visible; }
    bool fp_has_snapshot() const override { return true; }
    QString fp_picked() const override { return picked; }
    bool fp_picked_fitted() const override { return fitted; }
    QStringList fp_pins() const override { return pins; }
    int fp_vs_pin(const QString& id) const override { return vs.value(id, -1); }
    void fp_rebuild_sheet() override { ++sheet; }
    void fp_rebuild_side() override { ++side; }
    void fp_rebuild_stats() override { ++stats; }
    void fp_ticking(bool on) override { ticking = on; }

    // The row is edited as a copy and put back with replace. A key the row lacks is added, which
    // is how the move step gives it a "tab"; an unknown id changes nothing.
    void set_row(const QString& id, const QString& key, const Var& value)
    {
        for (int i = 0; i < stash.size(); ++i)
            if (stash[i].get_text("id") == id) {
                Dict d = stash[i].dict();
                d.insert(key, value);
                stash.replace(i, Var(d));
            }
    }
};

// Ties one machine to its host, its clock and the list of sent asks. The callbacks capture this,
// so a Run has to stay where it was built; a copy's callbacks would still use the first object's
// clock and list.
struct Run {
    Sheet sheet;
    // Time in milliseconds, moved only by an "at" step. The other steps take no time, so a pick
    // after "at 150" happens at exactly 150.
    qint64 now = 0;
    QStringList asks;
    // Declared after sheet, now and asks, because members are built in declaration order and this
    // one takes a reference to the first and callbacks over the others. An ask is only written
    // down as ship|item|target; its answer comes when the script has a reply step. With no target
    // the text ends in a bar, as in "s1|m4|", and a removal has an empty middle, as in "s1||w1".
    FitPreview fp{sheet, [this] { return now; }, [this](const QString& s, const QString& i, const QString& w) {
                      asks << s + QLatin1Char('|') + i + QLatin1Char('|') + w;
                  }};
    // Only its address matters: it serves as the identity of the hovered cell. Hover and peek pass
    // the same address, which is what lets the peek cancel the dwell.
    int cell = 0;

    // One step of a script; false with a message on a broken step.
    void step(const QString& line)
    {
        // Words a step leaves out read as empty strings through value(), so "leave" needs no
        // arguments and "reply m1" means a reply that replaces nothing.
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString op = w.value(0), a = w.value(1), b = w.value(2);
        if (op == "hover") {
            const QString token = a + "|weapon";
            // The check is kept and called at a later tick, after this step has returned, so it
            // captures the id by value. It holds while the cell has not been freed and the token
            // is still the one given at the start.
            fp._start_dwell(a, &cell, [this, a](const QString& t) { return !sheet.freed.contains(a) && t == a + "|weapon"; }, token);
        } else if (op == "focus") {
            fp._start_dwell(a);
        } else if (op == "leave") {
            // An empty id ends the dwell or hover. An ask already sent stays in flight, as the row
            // that leaves at 150 and still expects flight=m1 shows.
            fp._start_dwell(QString());
        } else if (op == "free") {
            sheet.freed.insert(a);
        } else if (op == "peek") {
            fp.suppress_workspace_pointer_preview(&cell);
        } else if (op == "at") {
            // The time is absolute, not a delay: "at 150", "hover m2", "at 300" gives the second
            // dwell its full 150 ms. The clock is set before the tick so that the callback and the
            // argument agree.
            now = a.toLongLong();
            fp._tick(now);
        } else if (op == "pick") {
            // The host's pick changes before the ask, so a query the machine makes during the
            // request already sees the new module.
            sheet.picked = a;
            sheet.fitted = false;
            fp._request(a);
        } else if (op == "pickfit") {
            sheet.picked = a;
            sheet.fitted = true;
            fp._preview = Dict();
            // The empty item makes this a removal. The fitted module goes out as the target
            // instead, so "pickfit w1" must record "s1||w1".
            fp._request(QString());
        } else if (op == "drop") {  // the pick put down
            sheet.picked.clear();
            sheet.fitted = false;
            fp._preview = Dict();
        } else if (op == "badflag") {  // the flag left over from a fitted pick
            sheet.picked.clear();
            sheet.fitted = true;
            // Both ways of sending are tried with nothing picked and the fitted flag still set;
            // either one sending "s1||" would break the row's empty list of asks.
            fp._request(QString());
            fp._ask_missing();
        } else if (op == "reply" || op == "replyship") {
            // The figures are the same for each reply, since the rows tell replies apart by item,
            // target and ship.
            Dict r{{"type", "fit_preview"}, {"rows", Array{Var(Dict{{"key", "dps"}, {"now_text", "150"}, {"after_text", "170"}})}}};
            if (a != "-") r.insert("item", a);
            else r.insert("item", Var());
            // The target is wrapped in a Dict under "item", or null when the word is missing or
            // "-".
            r.insert("replaces", b.isEmpty() || b == "-" ? Var() : Var(Dict{{"item", b}}));
            // A plain reply names the ship shown now, not the one shown when the ask went out. Use
            // replyship, with the ship as its fourth word, for an answer from another ship.
            r.insert("ship", op == "replyship" ? w.value(3) : sheet.ship_id);
            fp.show_preview(r);
        } else if (op == "pin") {
            // Pinning works as a toggle over two places. Removing the first moves the second up,
            // so there is never a second pin without a first; with m1 and m2 pinned, pinning m3
            // gives m1 and m3.
            if (sheet.pins[0] == a) sheet.pins = {sheet.pins[1], QString()};
            else if (sheet.pins[1] == a) sheet.pins[1].clear();
            else if (sheet.pins[0].isEmpty()) sheet.pins[0] = a;
            else sheet.pins[1] = a;
            // The missing pass leaves failed modules alone, so the mark has to go first for a pin
            // to bring a new ask.
            fp._failed.remove(a);
            if (!fp._in_flight.on) fp._ask_missing();
        } else if (op == "choose") {  // a target chosen in the chip
            // Unlike settarget below, this also sends the ask. Settarget changes only the map,
            // which lets a row alter the target of an ask that is already queued and see which
            // target is used when it is released.
            fp._targets.insert(a, b == "-" ? QString() : b);
            fp._request(a);
        } else if (op == "settarget") {
            fp._targets.insert(a, b);
        } else if (op == "refit") {  // w1 weakens: the fit changes and w1 becomes the default
            Dict ship = sheet.ship;
            // w1 falls from 90 to 30, below w2 at 60, so the default target moves from w2 to w1.
            // The ask expected after this step is therefore "s1|m1|w1".
            ship.insert("fitted", Array{weapon("w1", 30), weapon("w2", 60), Var(Dict{{"id", "sh1"}, {"slot", "shield"}})});
            sheet.ship = ship;
            fp.upkeep(sheet.snap(), sheet.ship);
        } else if (op == "rank") {
            // The rows of m1 and m2 start at rank 1, so the first use is a real change. A second
            // use on the same row would write the same value and alter nothing.
            sheet.set_row(a, "rank", 2);
            fp.upkeep(sheet.snap(), sheet.ship);
        } else if (op == "move") {
            // Cell and tab say only where the row lies, so upkeep must keep its answers, unlike
            // after the rank step.
            sheet.set_row(a, "cell", 7);
            sheet.set_row(a, "tab", "t2");
            fp.upkeep(sheet.snap(), sheet.ship);
        } else if (op == "ship") {  // another ship shown, with the same wells
            sheet.ship_id = a;
            Dict ship = sheet.ship;
            // Only the id differs; wells and fitted modules stay as they were. An answer for the
            // old ship would thus match in item and target, and the ship's id alone tells them
            // apart. The pins are left in place so that upkeep can ask them again.
            ship.insert("id", a);
            sheet.ship = ship;
            sheet.picked.clear();
            fp._preview = Dict();
            fp.upkeep(sheet.snap(), sheet.ship);
        } else if (op == "cached") {
            fp._workspace_cached = true;
        } else if (op == "upkeep") {
            fp.upkeep(sheet.snap(), sheet.ship);
        } else {
            // QFAIL returns from this function only, so the loop in scripts() has to look for the
            // failure itself.
            QFAIL(qPrintable("unknown step " + line));
        }
    }

    // What the machine holds, as words the table compares.
    QString check(const QString& what) const
    {
        const QStringList w = what.split(QLatin1Char(' '));
        const QString op = w.value(0), a = w.value(1);
        if (op == "loading") return fp._loading ? "on" : "off";
        // "-" stands for the empty id, the key a removal would have.
        if (op == "failed") return fp._failed.contains(a == "-" ? QString() : a) ? "yes" : "no";
        // "kept" looks the module up in _seen, while "cached" asks _has_cached. They are separate
        // checks: a row can expect an answer to be kept although the target has since changed.
        if (op == "kept") return fp._seen.contains(a) ? "yes" : "no";
        if (op == "cached") return fp._has_cached(a) ? "yes" : "no";
        // "none" means there is no item entry at all, while "-" stands for an entry without a
        // text, as in a removal's reply.
        if (op == "shown") return fp._shown().contains("item") ? fp._shown().get_text("item", "-") : "none";
        if (op == "preview") return fp._preview.empty() ? "none" : fp._preview.get_text("item", "-");
        if (op == "hover") return fp._hover.isEmpty() ? "none" : fp._hover;
        if (op == "want") return fp._want.isEmpty() ? "none" : fp._want;
        if (op == "flight") return fp._in_flight.on ? fp._in_flight.item : "none";
        if (op == "queued") return fp._queued.on ? fp._queued.item + "|" + fp._queued.swaps : "none";
        if (op == "ticking") return sheet.ticking ? "on" : "off";
        // Sheet count first, then side count: "0 1" is one side rebuild and no sheet rebuild.
        if (op == "rebuilds") return QString("%1 %2").arg(sheet.sheet).arg(sheet.side);
        if (op == "target") return fp._target_of(a);
        // No row expects this text, so a misspelt check name fails instead of passing unnoticed.
        return "?";
    }
};

}  // namespace

class FitPreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row gives the steps, the complete list of asks in order, and name=value checks made after
    // the last step. Since the asks are compared as a whole, one ask too many fails a row just as
    // a missing one does.
    void scripts_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("asks");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("a hover asks once at 150 ms against the lower-DPS copy")
            << QStringList{"hover m1", "at 149"} + QStringList{"at 150", "at 300"}
            << QStringList{"s1|m1|w2"} << QStringList{"flight=m1", "ticking=on", "target m1=w2"};
        QTest::newRow("a keyboard dwell asks without a cell")
            << QStringList{"focus m3", "at 150"} << QStringList{"s1|m3|sh1"} << QStringList{};
        QTest::newRow("a free well asks against nothing") << QStringList{"hover m4", "at 150"} << QStringList{"s1|m4|"}
                                                          << QStringList{};
        // m1 is in flight from 150, m2 waits from 300 and m3 takes its place at 450. The reply
        // frees the line for m3, so m2 is never sent, and m1's answer is dropped because nothing
        // shows or wants m1 any more.
        QTest::newRow("the last queued ask wins and an unwanted reply is not kept")
            << QStringList{"hover m1", "at 150", "hover m2", "at 300", "hover m3", "at 450", "reply m1 w2"}
            << QStringList{"s1|m1|w2", "s1|m3|sh1"} << QStringList{"kept m1=no", "flight=m3", "queued=none"};
        // m2 is queued at 150 while its target is w2. The target becomes w1 before the reply frees
        // the line, so w1 is what must go out.
        QTest::newRow("the queued ask goes against the target current at release")
            << QStringList{"pick m1", "hover m2", "at 150", "settarget m2 w1", "reply m1 w2"}
            << QStringList{"s1|m1|w2", "s1|m2|w1"} << QStringList{"preview=m1", "flight=m2"};
        QTest::newRow("the same ask in flight empties the queue")
            << QStringList{"pick m1", "hover m2", "at 150", "pick m1"} << QStringList{"s1|m1|w2"} << QStringList{"queued=none"};
        QTest::newRow("a hover's reply is kept and shown, the sheet not rebuilt")
            << QStringList{"hover m1", "at 150", "reply m1 w2"} << QStringList{"s1|m1|w2"}
            << QStringList{"kept m1=yes", "hover=m1", "shown=m1", "rebuilds=0 1", "ticking=off"};
        QTest::newRow("a pick's reply rebuilds the sheet")
            << QStringList{"pick m1", "reply m1 w2"} << QStringList{"s1|m1|w2"} << QStringList{"preview=m1", "rebuilds=1 0"};
        // The second hover starts at 150 and the clock reaches 400, well past a dwell, yet the
        // list still holds one ask. The pin finds the kept answer too.
        QTest::newRow("a kept reply shows at once and no hover asks again")
            << QStringList{"hover m1", "at 150", "reply m1 w2", "leave", "hover m1", "at 400", "pin m1"}
            << QStringList{"s1|m1|w2"} << QStringList{"hover=m1", "shown=m1"};
        QTest::newRow("a click asks again even when kept")
            << QStringList{"hover m1", "at 150", "reply m1 w2", "pick m1"} << QStringList{"s1|m1|w2", "s1|m1|w2"}
            << QStringList{"shown=m1"};
        QTest::newRow("loading shows for the module on display after 150 ms")
            << QStringList{"pick m1", "at 149"} << QStringList{"s1|m1|w2"} << QStringList{"loading=off"};
        QTest::newRow("loading on at 150 ms, off with the reply")
            << QStringList{"pick m1", "at 150"} << QStringList{"s1|m1|w2"} << QStringList{"loading=on"};
        QTest::newRow("no loading for a module no longer on display")
            << QStringList{"hover m1", "at 150", "leave", "at 300"} << QStringList{"s1|m1|w2"} << QStringList{"loading=off", "flight=m1"};
        QTest::newRow("an ask fails at 4000 ms and frees the line")
            << QStringList{"pick m1", "at 150", "at 3999"} << QStringList{"s1|m1|w2"}
            << QStringList{"failed m1=no", "loading=on"};
        // The ask left at 0 and is over its 4000 ms by 4150. Upkeep and a change to another
        // module's row must both leave the failed m1 alone.
        QTest::newRow("failed at 4000 ms, not asked again by the missing pass")
            << QStringList{"pick m1", "at 150", "at 4150", "upkeep", "rank m2"} << QStringList{"s1|m1|w2"}
            << QStringList{"failed m1=yes", "loading=off", "flight=none", "ticking=off"};
        QTest::newRow("a pin of a failed module asks it again")
            << QStringList{"pick m1", "at 4000", "pin m1"} << QStringList{"s1|m1|w2", "s1|m1|w2"} << QStringList{"failed m1=no"};
        QTest::newRow("a fit change marks the ask stale; its reply is dropped and the pick asked anew")
            << QStringList{"pick m1", "refit", "reply m1 w2"} << QStringList{"s1|m1|w2", "s1|m1|w1"}
            << QStringList{"preview=none", "flight=m1", "kept m1=no", "target m1=w1"};
        QTest::newRow("after a fit change the new reply shows")
            << QStringList{"pick m1", "refit", "reply m1 w2", "reply m1 w1"} << QStringList{"s1|m1|w2", "s1|m1|w1"}
            << QStringList{"preview=m1", "kept m1=yes"};
        QTest::newRow("a row change drops kept answers and asks again")
            << QStringList{"hover m1", "at 150", "reply m1 w2", "rank m1"} << QStringList{"s1|m1|w2", "s1|m1|w2"}
            << QStringList{"cached m1=no", "hover=none"};
        QTest::newRow("a reply asked before a row change is dropped")
            << QStringList{"pick m1", "rank m1", "reply m1 w2"} << QStringList{"s1|m1|w2", "s1|m1|w2"}
            << QStringList{"preview=none", "kept m1=no"};
        QTest::newRow("a move to another cell or tab keeps answers")
            << QStringList{"hover m1", "at 150", "reply m1 w2", "move m1"} << QStringList{"s1|m1|w2"}
            << QStringList{"cached m1=yes", "hover=m1"};
        QTest::newRow("cache-only sends nothing until an explicit ask")
            << QStringList{"cached", "hover m1", "at 150", "upkeep"} << QStringList{} << QStringList{"flight=none"};
        QTest::newRow("a click ends cache-only mode")
            << QStringList{"cached", "hover m1", "at 150", "pick m2"} << QStringList{"s1|m2|w2"} << QStringList{};
        QTest::newRow("a freed dwell cell asks nothing")
            << QStringList{"hover m1", "free m1", "at 150"} << QStringList{} << QStringList{"want=none", "ticking=off"};
        QTest::newRow("the peek over the cell cancels the dwell")
            << QStringList{"hover m1", "peek", "at 150"} << QStringList{} << QStringList{"want=none"};
        // The foreign reply must not free the line either: m1 stays in flight, waiting for its own
        // answer.
        QTest::newRow("a reply naming another ship is dropped")
            << QStringList{"pick m1", "replyship m1 w2 s9"} << QStringList{"s1|m1|w2"}
            << QStringList{"preview=none", "kept m1=no", "flight=m1"};
        // The time-out has freed the line, so the pick on s2 sends at once. The old reply then
        // matches the new ask in item and target and differs only in its ship.
        QTest::newRow("a late reply after a time-out never shows on another ship")
            << QStringList{"pick m1", "at 4000", "ship s2", "pick m1", "replyship m1 w2 s1"}
            << QStringList{"s1|m1|w2", "s2|m1|w2"} << QStringList{"preview=none", "flight=m1"};
        QTest::newRow("a removal asks with no item and the module as target")
            << QStringList{"pickfit w1", "reply - w1"} << QStringList{"s1||w1"} << QStringList{"preview=-", "rebuilds=1 0"};
        QTest::newRow("no removal ask leaves without a module")
            << QStringList{"badflag"} << QStringList{} << QStringList{"flight=none"};
        QTest::newRow("a chosen target is asked at once")
            << QStringList{"choose m1 w1"} << QStringList{"s1|m1|w1"} << QStringList{"target m1=w1"};
        QTest::newRow("a late reply for the copy the chip left is kept, not shown")
            << QStringList{"pick m1", "choose m1 w1", "reply m1 w2"} << QStringList{"s1|m1|w2", "s1|m1|w1"}
            << QStringList{"preview=none", "kept m1=yes", "flight=m1"};
        // m1 takes the first place and m2 the second. m2's own target w1 gives way to w2, the
        // target of the first pin, so both pins are compared against the same copy.
        QTest::newRow("pin A is asked, B against A's target")
            << QStringList{"pin m1", "reply m1 w2", "settarget m2 w1", "pin m2"} << QStringList{"s1|m1|w2", "s1|m2|w2"}
            << QStringList{"target m2=w2", "cached m1=yes"};
        QTest::newRow("a ship change asks the pins against the new ship")
            << QStringList{"pin m1", "reply m1 w2", "ship s2"} << QStringList{"s1|m1|w2", "s2|m1|w2"} << QStringList{"cached m1=no"};
    }

    void scripts()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, asks);
        QFETCH(QStringList, checks);
        Run run;
        // Gives the machine its starting ship and stash before the first step, so that later
        // upkeep calls compare against a known state. It runs on the same counters and list as the
        // script, so an ask or rebuild made here would show in the results.
        run.fp.upkeep(run.sheet.snap(), run.sheet.ship);
        for (const QString& line : script) {
            run.step(line);
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(run.asks, asks);
        for (const QString& c : checks) {
            // The split is at the first "=", and the left part keeps its argument: "target m1=w2"
            // becomes the check "target m1" and the wanted text "w2".
            const QString what = c.section(QLatin1Char('='), 0, 0), want = c.section(QLatin1Char('='), 1);
            QVERIFY2(run.check(what) == want, qPrintable(c + " but got " + run.check(what)));
        }
    }
};

// No GUI application is needed: the host draws nothing and time comes from the script, so the rows
// run without a display or real waiting.
QTEST_GUILESS_MAIN(FitPreviewTest)
#include "fit_preview_test.moc"
