// The panel wiring table: what each (panel, signal) does, with a recording root node.

#include "engine/json.h"
#include "hud/panel_wiring.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// Sends panel signals through PanelWiring::route and checks the actions that come out, using a
// sink that writes each action as one line of text. The log keeps the order of the calls, so a
// test compares both what was done and in which sequence. The accept, mix and known fields are the
// answers the sink gives back, which lets a test play a refused send, the old mix or an unknown
// handler. The large data table covers the routes one by one, and the smaller tests after it cover
// refusal, the done flag, unknown signals and duplicate rows.
struct Recorder : PanelWiring::Sink {
    // Answer of both send methods. The line is logged before the answer is given, so a refused
    // send still shows in the log.
    bool accept = true;
    bool mix = true;
    QStringList log;  // one line per action, in order
    bool send(const Dict& op) override
    {
        log << "plain " + describe(op);
        return accept;
    }
    bool send_cued(const Dict& op, const QString& cue, const QString& by) override
    {
        // The three-argument form of arg fills all places in one pass, so a percent sign inside
        // the op text is not taken for a placeholder.
        log << QStringLiteral("cued %1 cue=%2 by=%3").arg(describe(op), cue, by);
        return accept;
    }
    void open(const QString& screen, const Dict& params) override { log << "open " + screen + " " + describe(params); }
    // Answer of call(): false plays a root node that does not have the handler.
    bool known = true;
    // The arguments are not logged, so the table pins down which handlers run and when, but not
    // what they are given.
    bool call(const QString& handler, const Dict&) override
    {
        log << "call " + handler;
        return known;
    }
    bool new_mix() const override { return mix; }
    // Writes a dict as key=value pairs in the order of its keys. The expected texts such as
    // "op=rank,item=m7,ship=101" are not sorted, so they also fix the order in which the wiring
    // inserts the keys. An empty dict gives an empty string.
    static QString describe(const Dict& d)
    {
        QStringList parts;
        for (const QString& k : d.keys()) {
            const Var& v = d.value(k);
            // Text is written bare, since JSON would put quotes round it. Other kinds go through
            // JSON, so 101 gives ship=101 and true gives accept=true.
            parts << k + "=" + (v.kind() == Var::Kind::Text ? v.to_text() : engine::json::write_text(v));
        }
        return parts.join(',');
    }
};

// Builds the arguments of an order_asked signal: an outer dict whose "op" is the whole order, and
// inside it an "op" with the order's name. With more = {accept: true} the result is {op: {op:
// workbench_decide, accept: true}}.
Dict order(const QString& op, const Dict& more = {})
{
    Dict d{{"op", op}};
    for (const QString& k : more.keys()) d.insert(k, more.value(k));
    return Dict{{"op", Var(d)}};
}

}  // namespace

class PanelWiringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void every_row_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<Dict>("args");
        QTest::addColumn<bool>("mix");
        QTest::addColumn<QStringList>("expected");
        // Shortens the table. The new mix is the default, so a row names the flag only when it
        // wants the old one.
        auto row = [](const char* name, const char* panel, const char* signal, const Dict& args, QStringList expected,
                      bool mix = true) {
            QTest::newRow(name) << QString(panel) << QString(signal) << args << mix << expected;
        };
        row("fleets order", "fleets_panel", "order_asked", order("fleet_switch"), {"plain op=fleet_switch"});
        // Both handlers run before the order goes out, and the order itself is sent without a cue.
        row("command order", "command_bar", "order_asked", order("order"),
            {"call press_sound", "call _touch_keep_bar", "plain op=order"});
        row("command wing", "command_bar", "wing_asked", Dict{{"slot", "2"}}, {"call _on_wing", "call _touch_keep_bar"});
        // The wiring renames the arguments on the way: item_id and ship_id of the signal become
        // item and ship in the op.
        row("fit", "fitting_panel", "fit_asked", Dict{{"item_id", "m7"}, {"ship_id", 101}},
            {"cued op=fit,item=m7,ship=101 cue=fit by=goods", "call inspector_follow"});
        row("remove", "fitting_panel", "remove_asked", Dict{{"item_id", "m7"}, {"ship_id", 101}},
            {"cued op=remove,item=m7,ship=101 cue=unfit by=goods", "call inspector_follow"});
        // The same signal is plain from this panel and cued from the inspector, so a route depends
        // on the panel and the signal together.
        row("fitting rank is plain", "fitting_panel", "rank_asked",
            Dict{{"item_id", "m7"}, {"ship_id", 101}, {"direction", 1}},
            {"plain op=rank,item=m7,ship=101,direction=1", "call _repreview"});
        row("inspector rank is cued", "inspector", "rank_asked",
            Dict{{"item_id", "m7"}, {"ship_id", 101}, {"direction", -1}},
            {"cued op=rank,item=m7,ship=101,direction=-1 cue=fit by=goods", "call _repreview"});
        // An empty cue still goes through send_cued, with its "by" set. This op is the exception
        // among the fitting orders; fit_save below gets the fit cue.
        row("fit reset seen", "fitting_panel", "order_asked", order("fit_reset_seen"),
            {"cued op=fit_reset_seen cue= by=goods"});
        row("fitting order", "fitting_panel", "order_asked", order("fit_save"), {"cued op=fit_save cue=fit by=goods"});
        // The inspector is opened and the list brought up before the op is sent, so this order is
        // part of what the row checks.
        row("inspect opens first", "fitting_panel", "inspect_asked", Dict{{"item_id", "m7"}, {"ship_id", 101}},
            {"call inspector_open_item", "call fitting_bring_list_soon", "plain op=inspect"});
        row("fitting closed", "fitting_panel", "closed", Dict{}, {"call inspector_hide"});
        // The expected text ends in a space because open() logs the screen name, a space and then
        // the empty parameters.
        row("fitting market", "fitting_panel", "market_asked", Dict{}, {"open market "});
        row("select ship", "fitting_panel", "ship_asked", Dict{{"ship_id", 102}}, {"plain op=select,ship=102"});
        row("upgrade", "inspector", "upgrade_asked", Dict{{"item_id", "m7"}},
            {"cued op=quanta_upgrade,item=m7 cue=market_fill by=industry"});
        row("quanta buy", "inspector", "quanta_buy_asked", Dict{{"qty", 50}}, {"plain op=quanta_buy,qty=50"});
        // Looking at the market has an empty cue, while buying in the next row has market_order.
        row("market view", "market_window", "order_asked", order("market_view"), {"cued op=market_view cue= by=market"});
        row("market buy", "market_window", "order_asked", order("market_buy"),
            {"cued op=market_buy cue=market_order by=market"});
        row("merchant buy", "merchant_panel", "order_asked", order("merchant_buy"),
            {"cued op=merchant_buy cue=market_order by=goods"});
        row("corvan buy, new mix", "merchant_panel", "order_asked", order("corvan_buy"),
            {"cued op=corvan_buy cue=market_order by=goods"});
        // The args are those of the row before. With mix set to false the cue becomes empty, but
        // the op is still sent as cued.
        row("corvan buy, old mix", "merchant_panel", "order_asked", order("corvan_buy"),
            {"cued op=corvan_buy cue= by=goods"}, false);
        row("merchant other", "merchant_panel", "order_asked", order("merchant_view"),
            {"cued op=merchant_view cue= by=goods"});
        row("merchant help", "merchant_panel", "help_asked", Dict{{"topic", "standing"}}, {"open help topic=standing"});
        row("deposit", "account_menu", "deposit_asked", Dict{}, {"plain op=deposit"});
        row("stash move", "account_menu", "stash_move_asked", Dict{{"item_id", "m9"}, {"cell", 4}},
            {"plain op=stash_move,item=m9,cell=4"});
        // The op has another name than the signal: break_down_asked is sent as reprocess.
        row("stash break down", "account_menu", "break_down_asked", Dict{{"item_id", "m9"}},
            {"cued op=reprocess,item=m9 cue=fit by=industry"});
        row("workbench view", "industry_panel", "order_asked", order("workbench_view"),
            {"cued op=workbench_view cue= by=goods"});
        // Without accept in the order the cue stays empty. The next row adds accept=true and gets
        // market_order.
        row("workbench decide, no accept", "industry_panel", "order_asked", order("workbench_decide"),
            {"cued op=workbench_decide cue= by=goods"});
        row("workbench decide, accept", "industry_panel", "order_asked",
            order("workbench_decide", Dict{{"accept", true}}),
            {"cued op=workbench_decide,accept=true cue=market_order by=goods"});
        // Industry orders outside the workbench come by industry, whereas the workbench ones above
        // come by goods, although panel and signal are the same.
        row("industry view", "industry_panel", "order_asked", order("industry_view"),
            {"cued op=industry_view cue= by=industry"});
        row("industry job", "industry_panel", "order_asked", order("industry_start"),
            {"cued op=industry_start cue=market_order by=industry"});
        row("charter order", "charter_panel", "order_asked", order("charter_rank"),
            {"cued op=charter_rank cue=charter by=charter"});
        // The journal opens after the send and on top of it. Both lines are expected here because
        // the recorder accepts by default.
        row("charter trade", "charter_panel", "order_asked", order("trade_open"),
            {"cued op=trade_open cue=charter by=charter", "open journal tab=trade"});
        row("structure", "structure_menu", "order_asked", order("structure_fit"), {"plain op=structure_fit"});
        row("skills tiers", "skills_panel", "tiers_asked", Dict{}, {"call _open_tier_card"});
        // The "via" entry is added by the wiring; the signal carries only the tab.
        row("journal quests", "journal_panel", "quests_asked", Dict{{"tab", "daily"}},
            {"open quests tab=daily,via=journal"});
        row("journal merchant", "journal_panel", "merchant_asked", Dict{{"faction", "raiders"}},
            {"open merchant faction=raiders"});
        row("tutorial", "help_panel", "tutorial_asked", Dict{}, {"open quests tab=tutorial,via=help"});
        row("flash", "settings_panel", "flash_asked", Dict{{"on", true}}, {"plain op=flash,on=true"});
        row("logout", "settings_panel", "logout_asked", Dict{}, {"call _log_out_asked"});
        row("chat", "chat_dock", "send_asked", Dict{{"channel", "region"}, {"text", "o7"}},
            {"plain op=chat,channel=region,text=o7"});
        row("chat unread", "chat_dock", "unread_changed", Dict{{"count", 3}}, {"call _on_chat_unread"});
        // Here both names change: take_asked becomes harvest, and wreck_id becomes wreck.
        row("loot", "loot_window", "take_asked", Dict{{"wreck_id", 88}}, {"plain op=harvest,wreck=88"});
        row("wormhole", "sector_card", "wormhole_asked", Dict{}, {"plain op=wormhole"});
        row("port attack", "sector_card", "port_attack_asked", Dict{{"target", 9}}, {"plain op=attack,target=9"});
        row("sector merchant", "sector_card", "merchant_asked", Dict{{"faction", "sentries"}},
            {"open merchant faction=sentries"});
        row("guest save", "guest_nudge", "save_pressed", Dict{}, {"call _open_guest_save"});
    }
    void every_row()
    {
        QFETCH(QString, panel);
        QFETCH(QString, signal);
        QFETCH(Dict, args);
        QFETCH(bool, mix);
        QFETCH(QStringList, expected);
        // A new recorder for each row keeps the log free of lines from the row before.
        Recorder rec;
        rec.mix = mix;
        QVERIFY(PanelWiring::route(panel, signal, args, rec));
        // Comparing whole lists means that an extra, missing or swapped action fails the row as
        // well as a wrong one.
        QCOMPARE(rec.log, expected);
    }

    void a_refused_trade_opens_no_journal()
    {
        Recorder rec;
        rec.accept = false;
        // The route still counts as found when the send is refused. What changes is that the
        // journal step after it is left out.
        QVERIFY(PanelWiring::route("charter_panel", "order_asked", order("trade_open"), rec));
        QCOMPARE(rec.log, QStringList{"cued op=trade_open cue=charter by=charter"});
        // Other charter orders never open it.
        rec.accept = true;
        // The same recorder is used again, so its log must be emptied or the refused line would
        // still be in it.
        rec.log.clear();
        PanelWiring::route("charter_panel", "order_asked", order("charter_leave"), rec);
        QCOMPARE(rec.log, QStringList{"cued op=charter_leave cue=charter by=charter"});
    }

    // done tells whether the sends went out and the handlers were known.
    void done_tells_what_happened()
    {
        Recorder rec;
        bool done = false;
        QVERIFY(PanelWiring::route("fleets_panel", "order_asked", order("fleets_new"), rec, &done));
        QVERIFY(done);
        rec.accept = false;
        // The return value and done answer different questions: the row exists, so route gives
        // true, but the send was refused, so done turns false.
        QVERIFY(PanelWiring::route("fleets_panel", "order_asked", order("fleets_new"), rec, &done));
        QVERIFY(!done);
        rec.accept = true;
        rec.known = false;
        // The order is accepted this time, yet done is false because the handlers called alongside
        // it are unknown. One failed step is enough.
        QVERIFY(PanelWiring::route("command_bar", "order_asked", order("order"), rec, &done));
        QVERIFY(!done);
        QVERIFY(!PanelWiring::route("fitting_panel", "no_such_signal", Dict{}, rec, &done));
        QVERIFY(!done);
    }

    void an_unknown_signal_does_nothing()
    {
        Recorder rec;
        QVERIFY(!PanelWiring::route("fitting_panel", "no_such_signal", Dict{}, rec));
        // With no matching row, neither a send, an open nor a handler call may reach the sink.
        QVERIFY(rec.log.isEmpty());
    }

    void each_panel_signal_pair_has_one_row()
    {
        // order_asked of the industry panel is split by op; everything else is one row each.
        QSet<QString> seen;
        // Works on the table itself rather than on route(), so it finds a doubled pair even if
        // routing would simply use one of the two.
        for (const PanelWiring::Row& r : PanelWiring::rows()) {
            const QString key = r.panel + "/" + r.signal;
            if (key == QLatin1String("industry_panel/order_asked")) continue;
            // The key is printed on failure, so the message names the doubled pair.
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
    }
};

// The .moc include after the macro is needed because the Q_OBJECT class is defined in a .cpp file;
// it brings in the meta-object code through which the test slots are found.
QTEST_MAIN(PanelWiringTest)
#include "panel_wiring_test.moc"
