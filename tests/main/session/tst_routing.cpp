// Routing of server lines, the send gate and the login requests, on the scripted backend.

#include "tests/support/session_rig.h"
#include "kit/kit.h"
#include "main/session/kit_binding.h"
#include "main/session/remember.h"

#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;
using engine::Var;

// Table tests come in pairs: Qt Test runs the `_data` slot first and then its partner once per
// row, matching columns by name through QFETCH. Nearly all state lives in a Rig built inside each
// test, so rows don't affect one another. The exception is process-wide state, such as the Kit
// clock, which a test has to put back itself.
class TstRouting : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private Q_SLOTS:
    // initTestCase runs once before the first test, so the variable is in place before a Rig
    // exists. The directory is a member because QTemporaryDir deletes it on destruction, and it
    // has to last for the whole run.
    void initTestCase() { qputenv("CORVAN_USER_DATA", data_.path().toUtf8()); }

    void routing_data();
    void routing();
    void route_table_data();
    void route_table();
    void snap_spread_once_per_batch();
    void login_in_flight_refusal_resets_counters();
    void hello_content_and_update_note();
    void hello_and_latency_set_server_clock();
    void outside_text_prints_on_one_line();
    void unreadable_remember_file_is_told_once();
    void update_note_follows_version_order_data();
    void update_note_follows_version_order();
    void send_gate_data();
    void send_gate();
    void login_requests_data();
    void login_requests();
    void server_field_parsed_before_compare_data();
    void server_field_parsed_before_compare();
    void hud_ignores_pointer_while_login_shows();
};

// Turns row text into the sheet indices that the hooks compare with, so the order of `all` carries
// meaning: "charter,industry" gives {1, 6}. An empty string gives an empty set because empty parts
// are skipped. A misspelt name would put -1 in the set, so names in the rows must match the list
// exactly.
static QSet<int> sheets(const QString& names) {
    static const QStringList all{"market", "charter", "fleets", "quests", "journal", "skills", "industry", "fitting"};
    QSet<int> out;
    for (const QString& n : names.split(',', Qt::SkipEmptyParts)) out.insert(int(all.indexOf(n)));
    return out;
}

void TstRouting::routing_data() {
    QTest::addColumn<QString>("state");   // "login" (a login in flight), "session", "relogin"
    QTest::addColumn<QString>("visible");  // visible sheets
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("log_error");

    // Builds the reply by plain concatenation with no JSON escaping, so `op` and `text` must not
    // contain quotes or backslashes.
    auto err = [](const char* op, const char* text) {
        return QByteArray(R"({"type":"error","op":")") + op + R"(","error":")" + text + R"("})";
    };
    // With no session yet, the refusal goes only to the status line: the row expects no play:error
    // and nothing in the game log.
    QTest::newRow("before login: login screen, no sound")
        << "login" << "" << false << err("login", "Wrong password.")
        << QStringList{"status:Wrong password.|bad"} << "";
    // Differs from the row above by the earlier session: the workspace is torn down before the
    // status is written, and the status carries the extra open mark. The order of the two calls is
    // part of the check.
    QTest::newRow("re-login refused: workspace ends, card opens")
        << "relogin" << "" << false << err("login", "Banned.")
        << QStringList{"workspace_end", "status:Banned.|bad|open"} << "";
    // The charter sheet is visible and would match the op's prefix, so this row proves that a
    // pending picker is asked before the sheets.
    QTest::newRow("picker pending takes it")
        << "session" << "charter" << true << err("charter_kick", "Too soon.")
        << QStringList{"picker:Too soon.", "play:error"} << "Too soon.";
    QTest::newRow("sheet by prefix")
        << "session" << "charter,industry" << false << err("charter_kick", "No right.")
        << QStringList{"sheet:charter:No right.", "play:error"} << "No right.";
    // Two sheets can take charter_fuel. This row shows both and expects charter; the next one
    // hides charter and expects industry, so together they fix the order of preference.
    QTest::newRow("charter first for charter_fuel")
        << "session" << "charter,industry" << false << err("charter_fuel", "Empty.")
        << QStringList{"sheet:charter:Empty.", "play:error"} << "Empty.";
    QTest::newRow("industry when charter hidden")
        << "session" << "industry" << false << err("charter_fuel", "Empty.")
        << QStringList{"sheet:industry:Empty.", "play:error"} << "Empty.";
    QTest::newRow("hidden sheet: toast")
        << "session" << "fleets" << false << err("charter_kick", "No right.")
        << QStringList{"toast:! No right.", "play:error"} << "No right.";
    // The skills sheet is visible, yet the text goes to a toast. Visibility alone is not enough
    // here, since the row does nothing to select the by-doing model.
    QTest::newRow("skills sheet only in by-doing model")
        << "session" << "skills" << false << err("skill_train", "Locked.")
        << QStringList{"toast:! Locked.", "play:error"} << "Locked.";
    // The op "list" shares no prefix with "market", so this match can't come from the prefix rule
    // that the charter rows use.
    QTest::newRow("market window takes list")
        << "session" << "market,charter" << false << err("list", "Too cheap.")
        << QStringList{"sheet:market:Too cheap.", "play:error"} << "Too cheap.";
    QTest::newRow("market hidden: toast")
        << "session" << "charter" << false << err("market_buy", "No Scrip.")
        << QStringList{"toast:! No Scrip.", "play:error"} << "No Scrip.";
    // Only the visible text is dropped while the fitting sheet shows; the sound and the game log
    // entry still have to happen.
    QTest::newRow("fit refusal silent while fitting shows")
        << "session" << "fitting" << false << err("fit_module", "No slot.")
        << QStringList{"play:error"} << "No slot.";
    QTest::newRow("no op: toast")
        << "session" << "charter" << false << QByteArray(R"({"type":"error","error":"Nope."})")
        << QStringList{"toast:! Nope.", "play:error"} << "Nope.";
    // The drop comes first and does not consume the error, which then goes on to the toast and the
    // sound like other refusals.
    QTest::newRow("buy-all error: presses drop, then the ordinary road")
        << "session" << "" << false << err("market_buy_all", "Short.")
        << QStringList{"buy_all_drop", "toast:! Short.", "play:error"} << "Short.";
    // A "refused" reply carries its text in "note" instead of "error". It finds its sheet by the
    // same prefix rule and is logged as an error, but plays no sound.
    QTest::newRow("refused: sheet by prefix")
        << "session" << "fleets" << false
        << QByteArray(R"({"type":"refused","op":"fleets_store","note":"Hold full."})")
        << QStringList{"sheet:fleets:Hold full."} << "Hold full.";
    QTest::newRow("refused: toast")
        << "session" << "" << false << QByteArray(R"({"type":"refused","op":"tier_set","note":"Later."})")
        << QStringList{"toast:! Later."} << "Later.";
    // Feeds an array, a number, a cut-off object, a bare string and an empty line before one good
    // snap. The single refresh proves that bad lines neither stop the batch nor leave a trace in
    // the log.
    QTest::newRow("not objects skipped silently")
        << "session" << "" << false << QByteArray("[1,2]\n42\n{\"type\":\"snap\"\n\"x\"\n\n{\"type\":\"snap\",\"c\":1}")
        << QStringList{"refresh"} << "";
    QTest::newRow("report known by op")
        << "session" << "" << false << QByteArray(R"({"op":"report","id":7})") << QStringList{"report:7"} << "";
    // The reply has no id, so the recorded value is 0. No toast, sound or log entry may follow,
    // which sets this op apart from the ordinary error road.
    QTest::newRow("report error: report box only")
        << "session" << "" << false << err("report", "Too big.") << QStringList{"report:0"} << "";
    QTest::newRow("saved_pilot known by op")
        << "session" << "" << false << QByteArray(R"({"op":"saved_pilot","name":"Ann"})")
        << QStringList{} << "";
    // Counterpart to the report and saved_pilot rows: a line without "type" is recognised by "op"
    // only for certain kinds. If snap were among them, a refresh would show up here.
    QTest::newRow("op alone names no other kind")
        << "session" << "" << false << QByteArray(R"({"op":"snap","c":1})") << QStringList{} << "";
    // The snap after the stop would record a refresh if it were handled, so the missing call is
    // what shows that the batch ended. The test body also checks that its value was not merged.
    QTest::newRow("full stops the batch")
        << "session" << "" << false << QByteArray("{\"type\":\"full\",\"retry\":15}\n{\"type\":\"snap\",\"c\":1}")
        << QStringList{"status:Server full, retrying in 15 s.|bad"} << "";
    QTest::newRow("bye stops the batch")
        << "session" << "" << false << QByteArray("{\"type\":\"bye\"}\n{\"type\":\"snap\",\"c\":1}")
        << QStringList{"workspace_end", "status:Signed out."} << "";
    QTest::newRow("bye with a reason opens the card")
        << "session" << "" << false << QByteArray(R"({"type":"bye","reason":"Kicked."})")
        << QStringList{"workspace_end", "status:Kicked.|bad|open"} << "";
}

void TstRouting::routing() {
    QFETCH(QString, state);
    QFETCH(QString, visible);
    QFETCH(bool, picker);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, calls);
    QFETCH(QString, log_error);

    Rig rig;
    // Starts `c` at 0 so that the stopped-batch check below can tell a merged snap, which would
    // make it 1, from one that was never applied.
    rig.root.snap = Dict{{"name", "Ann"}, {"c", 0}};
    // The three states differ in few flags. "session" is a full login with the login screen
    // hidden, "relogin" is the same login with session_ok cleared afterwards, and the remaining
    // one has only a login request out.
    if (state == "session") {
        rig.logged_in();
        rig.landing->shown = false;
    } else if (state == "relogin") {
        rig.logged_in();
        rig.session_state().session_ok = false;
    } else {
        rig.session_state().login_sent = true;
    }
    rig.hooks->visible = sheets(visible);
    rig.hooks->picker = picker;
    rig.feed(lines);

    // Compares the whole list, so an extra call or a changed order fails the row just as a missing
    // call does.
    QCOMPARE(rig.rec.calls, calls);
    if (!log_error.isEmpty())
        QVERIFY2(rig.game_log().errors.contains(log_error), qPrintable(log_error));
    else
        QVERIFY(rig.game_log().errors.isEmpty());
    // A stopped batch merges nothing after the stop.
    const bool stopped = lines.contains("\"full\"") || lines.contains("\"bye\"");
    // `stopped` is found by searching the raw bytes for the quoted words, so a new row that
    // contains "full" or "bye" in quotes for another reason would also fall under this check.
    if (stopped) QCOMPARE(rig.root.snap.get_int("c"), 0);
    // A refusal must clear both flags; one left standing would make the client look as if a login
    // were still under way.
    if (state == "login") QVERIFY(!rig.session_state().login_sent && !rig.session_state().login_pending);
}

namespace {

// Records the hand-offs of every kind in the routing table.
class TableHooks : public RecHooks {
public:
    // Keeps a reference to the rig's Record, so the object must not be used after that rig is
    // gone. Overrides that write nothing to it only answer a question from the router.
    explicit TableHooks(Record& r) : RecHooks(r), r_(r) {}
    void report_shot_reply(const engine::Dict& m) override {
        r_.add(QStringLiteral("report_shot:%1").arg(m.get_int("id")));
    }
    void route_buy_all(const engine::Dict&) override { r_.add("buy_all"); }
    bool settings_exists() const override { return true; }
    void apply_iron(const engine::Dict&) override { r_.add("iron"); }
    void iron_refused(const QString& text) override { r_.add("iron_refused:" + text); }
    void apply_email(const engine::Dict&) override { r_.add("email"); }
    void email_refused(const QString& text) override { r_.add("email_refused:" + text); }
    bool market_exists() const override { return true; }
    void market_apply(const engine::Dict&) override { r_.add("market"); }
    void industry_apply(const engine::Dict&) override { r_.add("industry"); }
    // Several kinds share this hook, so the type is written into the record; otherwise a row could
    // not tell workbench from workbench_quote. journal_apply includes its kind for the same
    // reason.
    void apply_workbench(const engine::Dict& m) override { r_.add("workbench:" + m.get_text("type")); }
    void journal_apply(const QString& kind, const engine::Dict&) override { r_.add("journal:" + kind); }
    void tier_apply_view(const engine::Dict&) override { r_.add("tier"); }
    void skills_apply_reply(const engine::Dict&) override { r_.add("skills"); }
    void on_qline_tick(const engine::Dict&) override { r_.add("qline_tick"); }
    void on_trace_reply(const engine::Dict&) override { r_.add("trace"); }
    void show_preview(const engine::Dict&) override { r_.add("fit_preview"); }
    // The bool is formatted as a number, so switching off is recorded as "play_stats:0". The
    // second argument is left out of the record and therefore goes unchecked.
    void set_play_stats(bool on, bool) override { r_.add(QStringLiteral("play_stats:%1").arg(on)); }
    void apply_blocks(const engine::Dict&) override { r_.add("blocks"); }
    void apply_link(const engine::Dict&) override { r_.add("link"); }
    void sync_online() override { r_.add("sync_online"); }
    // Kind and hash both go into the record, so a row notices content filed under the wrong
    // version, and the position in the list shows that storing came before any reload.
    void content_store(const QString& kind, const QString& hash, const engine::Dict&) override {
        r_.add("content:" + kind + ":" + hash);
    }
    void help_reload() override { r_.add("help_reload"); }

private:
    Record& r_;
};

// Records the replies that belong to the login screen. The "landing." prefix keeps them apart from
// calls made on the hooks, since both write to one Record.
class TableLanding : public RecLanding {
public:
    explicit TableLanding(Record& r) : RecLanding(r), r_(r) {}
    void apply_reset(const engine::Dict&) override { r_.add("landing.reset"); }
    void reload_notes() override { r_.add("landing.notes"); }

private:
    Record& r_;
};

}  // namespace

void TstRouting::route_table_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("calls");  // hand-offs, then "sent:<op>" for each request written
    QTest::addColumn<QString>("log");        // a line the game log gains ("" for none)

    // Taken before anything else, error replies among them.
    QTest::newRow("report_shot") << QByteArray(R"({"type":"report_shot","id":3,"ok":true})")
                                 << QStringList{"report_shot:3"} << "";
    QTest::newRow("report_shot by op") << QByteArray(R"({"op":"report_shot","id":4})")
                                       << QStringList{"report_shot:4"} << "";
    QTest::newRow("report_shot error: its box only")
        << QByteArray(R"({"type":"error","op":"report_shot","error":"Gone."})") << QStringList{"report_shot:0"} << "";
    // Here the type itself is buy_all, so the reply goes to the card even though it has an error.
    // When the type is "error" and only the op names the purchase, the presses are dropped and the
    // ordinary error road follows, as the routing table checks.
    QTest::newRow("buy_all with an error keeps the card's road")
        << QByteArray(R"({"type":"buy_all","op":"market_buy_all","error":"Short."})") << QStringList{"buy_all"} << "";
    // Kinds that also take their error replies.
    QTest::newRow("iron") << QByteArray(R"({"type":"iron","n":1})") << QStringList{"iron"} << "";
    // The op iron_make leads to the refusal hook rather than to a toast. The sound still plays,
    // but nothing reaches the game log.
    QTest::newRow("iron_make error")
        << QByteArray(R"({"type":"error","op":"iron_make","error":"No ore."})")
        << QStringList{"iron_refused:No ore.", "play:error"} << "";
    QTest::newRow("reset") << QByteArray(R"({"type":"reset","step":2})") << QStringList{"landing.reset"} << "";
    // A refused e-mail change can arrive as an ordinary reply with ok set to false. It still goes
    // to apply_email, and its note must also reach the log because the settings are not showing.
    QTest::newRow("email refused note is logged while settings hide")
        << QByteArray(R"({"type":"email","ok":false,"note":"Taken."})") << QStringList{"email"} << "Taken.";
    QTest::newRow("email_ error") << QByteArray(R"({"type":"error","op":"email_set","error":"Bad."})")
                                  << QStringList{"email_refused:Bad."} << "";
    QTest::newRow("reset_request error")
        << QByteArray(R"({"type":"error","op":"reset_request","error":"Unknown."})")
        << QStringList{"reset_refused:Unknown."} << "";
    // The other kinds; with an error they take the error road.
    QTest::newRow("market") << QByteArray(R"({"type":"market","note":"Listed."})") << QStringList{"market"} << "";
    // An "error" field outranks the type for these kinds: market_apply must not be called, and the
    // text goes to the toast, the sound and the log instead.
    QTest::newRow("market with an error: error road")
        << QByteArray(R"({"type":"market","op":"market_buy","error":"Closed."})")
        << QStringList{"toast:! Closed.", "play:error"} << "Closed.";
    QTest::newRow("snap with an error: error road")
        << QByteArray(R"({"type":"snap","error":"Odd."})") << QStringList{"toast:! Odd.", "play:error"} << "Odd.";
    QTest::newRow("industry note is logged while the sheet hides")
        << QByteArray(R"({"type":"industry","note":"Queued."})") << QStringList{"industry"} << "Queued.";
    // One row per type that shares the hook. The type serves as row name, as part of the line and
    // in the expected record, so adding a kind takes one more word in the list.
    for (const char* type : {"workbench", "workbench_quote", "workbench_candidate"})
        QTest::newRow(type) << QByteArray(R"({"type":")") + type + R"("})"
                            << QStringList{QString("workbench:") + type} << "";
    for (const char* type : {"combat_log", "craft_history", "leaders", "collection", "hiscores"})
        QTest::newRow(type) << QByteArray(R"({"type":")") + type + R"("})" << QStringList{QString("journal:") + type}
                            << "";
    QTest::newRow("tier") << QByteArray(R"({"type":"tier"})") << QStringList{"tier"} << "";
    QTest::newRow("skills") << QByteArray(R"({"type":"skills"})") << QStringList{"skills"} << "";
    QTest::newRow("qline_tick") << QByteArray(R"({"type":"qline_tick"})") << QStringList{"qline_tick"} << "";
    QTest::newRow("trace") << QByteArray(R"({"type":"trace","row":1})") << QStringList{"trace"} << "";
    QTest::newRow("fit_preview") << QByteArray(R"({"type":"fit_preview"})") << QStringList{"fit_preview"} << "";
    // The reply states what is off while the hook takes what is on, so true turns into 0. The next
    // row leaves the field out and expects no call at all, so a missing field is not read as
    // false.
    QTest::newRow("tel_opt off") << QByteArray(R"({"type":"tel_opt","off":true})") << QStringList{"play_stats:0"} << "";
    QTest::newRow("tel_opt without off") << QByteArray(R"({"type":"tel_opt"})") << QStringList{} << "";
    QTest::newRow("blocks") << QByteArray(R"({"type":"blocks","names":[]})") << QStringList{"blocks"} << "";
    QTest::newRow("discord_link") << QByteArray(R"({"type":"discord_link"})") << QStringList{"link"} << "";
    QTest::newRow("latency") << QByteArray(R"({"type":"latency","t":0})") << QStringList{"sync_online"} << "";
    QTest::newRow("content_versions asks, no hello")
        << QByteArray(R"({"type":"content_versions","content":{"gear":"g2"}})") << QStringList{"sent:content"} << "";
    // The content must be stored before the notes are reloaded, or the reload would still find the
    // old ones. The order of the two expected calls keeps that rule.
    QTest::newRow("content notes")
        << QByteArray(R"({"type":"content","kind":"notes","hash":"n1","data":{}})")
        << QStringList{"content:notes:n1", "landing.notes"} << "";
    QTest::newRow("content help")
        << QByteArray(R"({"type":"content","kind":"help","hash":"h3","data":{}})")
        << QStringList{"content:help:h3", "help_reload"} << "";
    // Data that is an array is dropped before it is stored, so neither content_store nor
    // help_reload may appear.
    QTest::newRow("content without a dictionary dropped")
        << QByteArray(R"({"type":"content","kind":"help","hash":"h3","data":[1]})") << QStringList{} << "";
    // The op names a known kind on purpose: once a type is present, an unknown one is ignored and
    // the op is not used to rescue the line.
    QTest::newRow("unknown kind") << QByteArray(R"({"type":"weather","op":"market"})") << QStringList{} << "";
}

void TstRouting::route_table() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, calls);
    QFETCH(QString, log);

    Rig rig;
    // The raw pointer must be taken before the move, because the unique_ptr is null afterwards.
    // rig.hooks is set to the new object so that the rig's shortcut and the session refer to the
    // same hooks; the landing below follows the same steps.
    auto h = std::make_unique<TableHooks>(rig.rec);
    rig.hooks = h.get();
    rig.session().set_hooks(std::move(h));
    auto l = std::make_unique<TableLanding>(rig.rec);
    rig.landing = l.get();
    rig.session().set_landing(std::move(l));
    rig.logged_in();
    rig.landing->shown = false;
    rig.feed(line);

    // Requests are appended after all the recorded calls, so a row can state which requests went
    // out but not how they interleaved with the hooks.
    QStringList seen = rig.rec.calls;
    for (const QString& op : rig.sent_ops()) seen.append("sent:" + op);
    QCOMPARE(seen, calls);
    // Compares the full history, so a row with an empty `log` also proves that nothing was logged,
    // whatever its kind.
    QCOMPARE(rig.game_log().history, log.isEmpty() ? QStringList{} : QStringList{log});
}

void TstRouting::snap_spread_once_per_batch() {
    Rig rig;
    rig.logged_in();
    rig.landing->shown = false;
    // Two snaps with another reply between them must give one refresh, after both are merged. The
    // second snap has no ships, so a size of 1 afterwards shows that it updated `c` to 2 without
    // replacing the whole state.
    rig.feed("{\"type\":\"snap\",\"c\":1,\"ships\":[{\"id\":1,\"hp\":5}]}\n"
             "{\"type\":\"market\",\"note\":\"Listed.\"}\n"
             "{\"type\":\"snap\",\"c\":2}");
    QCOMPARE(rig.rec.calls, QStringList{"refresh"});
    QCOMPARE(rig.root.snap.get_int("c"), 2);
    QCOMPARE(rig.root.snap.get_array("ships").size(), 1);
    rig.rec.clear();
    rig.feed("{\"type\":\"market\",\"note\":\"Listed.\"}");
    QVERIFY(rig.rec.calls.isEmpty());  // no snap, no spread

    // A broken stream handles nothing of that read and reconnects.
    rig.fake->queue_binary(QByteArray("{\"type\":\"deflate\"}\n"));
    // The first read handles the line that switches the stream to compressed data; the bytes
    // queued after it are then taken as deflate input. Queuing both before one read would test a
    // different case.
    rig.session()._read();
    // The first two bytes form a valid zlib header, so decoding starts and fails only in the data
    // behind it. The length of 32 is those two bytes plus the 30 characters of text; the space
    // after \x9c also ends the hex escape.
    rig.fake->queue_binary(QByteArray("\x78\x9c garbage that does not inflate", 32));
    rig.session()._read();
    QVERIFY(rig.link()->broke());
    QVERIFY(rig.session().printed.contains("NET drop: data stream broke"));
    QVERIFY(rig.game_log().errors.contains("The server's data stream broke. Reconnecting."));
    QVERIFY(!rig.root.session_ok());
}

void TstRouting::login_in_flight_refusal_resets_counters() {
    // A refused remembered-token login with auth drops the token and asks for the password;
    // without auth the token stays and the server's text shows.
    for (bool auth : {true, false}) {
        Rig rig;
        // The token is stored under "Bo" while the field holds "bo", so the login below works only
        // if the name is matched without regard to case.
        rig.store->_store_token("Bo", "tok-1");
        rig.landing->name = "bo";
        rig.session()._on_login(false);
        QVERIFY(rig.sent().last().contains("\"token\":\"tok-1\""));
        // The token has to be in the request but must never appear in the printed log, where
        // others could read it.
        QVERIFY(!rig.session().printed.join('\n').contains("tok-1"));
        // Starts from a nonzero count so that the reset to 0 is visible. The record is cleared
        // next because the login press has already written its own status.
        rig.connection_state().login_timeouts = 3;
        rig.rec.clear();
        rig.feed(QByteArray(R"({"type":"error","op":"login","error":"Token refused.","auth":)") +
                 (auth ? "true" : "false") + "}");
        QCOMPARE(rig.connection_state().login_timeouts, 0);
        if (auth) {
            QCOMPARE(rig.rec.calls, QStringList{"status:Your saved sign-in ran out. Type your password to log in again.|bad|open"});
            QVERIFY(rig.store->remember_token.isEmpty());
            QVERIFY(!rig.landing->remember);
        } else {
            QCOMPARE(rig.rec.calls, QStringList{"status:Token refused.|bad"});
            QCOMPARE(rig.store->remember_token, QString("tok-1"));
        }
    }
}

void TstRouting::hello_content_and_update_note() {
    Rig rig;
    // The rig holds help at h1 while the hello offers h2, so help is asked for. The empty hash for
    // notes asks for nothing, and gear, which was not inserted here, accounts for the second
    // request.
    rig.hooks->held.insert("help", "h1");
    rig.feed(R"({"type":"hello","content":{"help":"h2","notes":"","gear":"g1"},"latest":"0.9.10"})");
    // Content requests go out before the hello itself is handled.
    QCOMPARE(rig.sent_ops(), (QStringList{"content", "content"}));
    QCOMPARE(rig.sent().first(), QString(R"({"op":"content","kind":"help"})"));
    QCOMPARE(rig.rec.calls, QStringList{"landing.server"});
    const QString note = "Corvan 0.9.10 is out; you have 0.9.3-alpha. Get the newest build from " + rig.session().website + ".";
    QCOMPARE(rig.game_log().history.count(note), 1);
    // An even newer version arrives in a second hello, yet the count stays at 1: the note is
    // limited per session object, not per version.
    rig.feed(R"({"type":"hello","latest":"0.9.11"})");
    QCOMPARE(rig.game_log().history.filter("is out").size(), 1);  // once per run
}

// The kit's clock follows the server: a hello sets it outright, a good latency reply corrects it.
void TstRouting::hello_and_latency_set_server_clock() {
    Rig rig;
    bind_root_kit(rig.root.hooks);
    // These are static and outlive the Rig, so they are set to a known start here and put back at
    // the end; otherwise the shifted clock would leak into later tests.
    Kit::server_offset = 0.0;
    Kit::trip_avg = -1.0;
    // The fixed format with three decimals matters: the default format keeps six significant
    // digits, which would round a large clock value by far more than the one second allowed below.
    const auto hello_at = [](double t) {
        return QByteArray(R"({"type":"hello","now":)") + QByteArray::number(t, 'f', 3) + "}";
    };
    rig.feed(hello_at(Kit::_local_now() + 3600.0));
    QVERIFY2(std::abs(Kit::server_time() - Kit::_local_now() - 3600.0) < 1.0, qPrintable(QString::number(Kit::server_offset)));
    // A latency reply with a good trip moves it again; one with a trip beyond the cap does not.
    rig.logged_in();
    // The "t" field is the client's own send time, so subtracting `trip` from the present makes
    // the reply look as if it had been under way for that many milliseconds.
    const auto latency_at = [](double now, qint64 trip) {
        return QByteArray(R"({"type":"latency","t":)") + QByteArray::number(engine::now_msec() - trip) + R"(,"now":)" +
               QByteArray::number(now, 'f', 3) + "}";
    };
    rig.feed(latency_at(Kit::_local_now() + 7200.0, 100));
    QVERIFY2(std::abs(Kit::server_offset - 7200.0) < 1.0, qPrintable(QString::number(Kit::server_offset)));
    // A trip of 6000 ms is over the cap, so its clock reading must be ignored. Had it been used,
    // the offset would have moved from about 7200 towards -7200.
    rig.feed(latency_at(Kit::_local_now() - 7200.0, 6000));
    QVERIFY2(std::abs(Kit::server_offset - 7200.0) < 1.0, qPrintable(QString::number(Kit::server_offset)));
    Kit::server_offset = 0.0;
    Kit::trip_avg = -1.0;
}

// A bye reason or a login refusal cannot start a line of its own in the printed log.
void TstRouting::outside_text_prints_on_one_line() {
    // Static because a Qt message handler is a plain function pointer: the lambda can't capture,
    // but it may use a static local. Since the list then survives the call, it is cleared before
    // use.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        messages.append(m);
    });
    Rig rig;
    rig.session_state().login_sent = true;
    // Inside the raw string \r\n is a JSON escape, so the parser turns it into real line-break
    // characters. The text after it imitates a log line, which must not end up on a line of its
    // own.
    rig.feed(R"({"type":"error","op":"login","error":"Wrong.\r\nNET login reply: snap"})");
    rig.logged_in();
    rig.feed(R"({"type":"bye","reason":"Maintenance.\nNET connected 203.0.113.9:9770\u001b[2K"})");
    // The earlier handler goes back before the checks, because a failing QVERIFY returns at once
    // and would otherwise leave this one installed and swallow the failure's output.
    qInstallMessageHandler(before);
    // In this raw string the backslashes are literal: the printed log must show the breaks as
    // visible characters. The escape character in the bye reason is likewise expected as \x1b.
    QVERIFY(rig.session().printed.contains(R"(NET login reply: err Wrong.\r\nNET login reply: snap)"));
    QVERIFY(rig.session().printed.contains(R"(NET bye: Maintenance.\nNET connected 203.0.113.9:9770\x1b[2K)"));
    for (const QString& m : messages) {
        QVERIFY2(!m.contains(u'\n') && !m.contains(u'\r') && !m.contains(QChar(0x1b)), qPrintable(m));
    }
    // Without this check the loop above would also pass on an empty list, for instance if the
    // handler had caught nothing.
    QVERIFY(!messages.filter("NET bye").isEmpty());
}

// A new token that the unread remember.cfg cannot take is told once on the status line; the
// file stays as it was.
void TstRouting::unreadable_remember_file_is_told_once() {
    // Keeps the status lines in a list owned by the test, through a plain pointer that the hook
    // does not own.
    struct Hud : HudHooks {
        QStringList* out;
        explicit Hud(QStringList* o) : out(o) {}
        void set_status(const QString& text) override { out->append(text); }
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("remember.cfg");
    // The last line has no key and value, which makes the file unreadable as settings although the
    // guest entry above it looks complete. That entry is what a careless rewrite would lose.
    const QByteArray broken = "[guest]\nname=\"Guest_1\"\ntoken=\"g-1\"\nnot a setting\n";
    {
        // The inner block closes the file, which flushes it, before RememberFile is built on the
        // same path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(broken);
    }
    Rig rig;
    QStringList hud;
    rig.root.hooks.hud = std::make_unique<Hud>(&hud);
    rig.session().set_sign_in(std::make_unique<RememberFile>(path));
    rig.logged_in();
    for (int i = 0; i < 3; ++i) {
        // Set again in each round so that every reply counts as the answer to a remember request.
        // Three tokens then fail to be saved, and still only one status line and one log entry are
        // allowed.
        rig.session().remember_sent = true;
        rig.feed(R"({"type":"remember","token":"t-new","name":"Ann"})");
    }
    QCOMPARE(hud, QStringList{RememberFile::UNSAVED_WARNING});
    QCOMPARE(rig.game_log().history.count(RememberFile::UNSAVED_WARNING), 1);
    QVERIFY(rig.game_log().errors.contains(RememberFile::UNSAVED_WARNING));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares the bytes exactly, so even a rewrite that kept the guest's values but changed the
    // layout would fail.
    QCOMPARE(f.readAll(), broken);
}

// The note and the news drawer's notice answer to the same comparison of the client's 0.9.3-alpha.
void TstRouting::update_note_follows_version_order_data() {
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("noted");
    // Compares numbers and not text: 10 is greater than 3, while as strings "0.9.10" would sort
    // before "0.9.3".
    QTest::newRow("newer patch, numeric") << "0.9.10" << true;
    QTest::newRow("newer major") << "1.0" << true;
    QTest::newRow("same release") << "0.9.3" << false;
    // The part after the dash is left out of the comparison, so a different suffix on 0.9.3 does
    // not count as newer.
    QTest::newRow("same, other suffix") << "0.9.3-beta" << false;
    QTest::newRow("older") << "0.9.2" << false;
    // 1.0.0 would be newer, but the suffix is not set off by a dash, so the whole text is rejected
    // as a version and no note appears.
    QTest::newRow("suffix without dash is no version") << "1.0.0beta" << false;
    QTest::newRow("garbage") << "0.9.x" << false;
}

void TstRouting::update_note_follows_version_order() {
    QFETCH(QString, latest);
    QFETCH(bool, noted);
    // Each row needs a fresh Rig because a session prints the note only once; a shared one would
    // hide the result of later rows.
    Rig rig;
    rig.feed(QByteArray(R"({"type":"hello","latest":")") + latest.toUtf8() + R"("})");
    QCOMPARE(rig.game_log().history.filter("is out").size(), noted ? 1 : 0);
}

void TstRouting::send_gate_data() {
    QTest::addColumn<QString>("request");  // JSON of the request as the caller built it
    QTest::addColumn<QString>("state");    // "none": before any login, "drop": session lost, "open"
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("wire");     // the line written, "" when refused
    QTest::addColumn<QString>("log_error");

    const QString mv = R"({"op":"market_view","group":"ore"})";
    // A refusal before the first login stays silent, while the next row, after a lost session,
    // must tell the player. The request is the same in both, so only the session's past decides.
    QTest::newRow("view before login: silent") << mv << "none" << true << false << false << "" << "";
    QTest::newRow("view after a drop: told")
        << mv << "drop" << true << false << false << ""
        << "Not connected right now. Wait for the reconnect, then try again.";
    QTest::newRow("view in session") << mv << "open" << true << false << false << mv << "";
    // These ops have to pass without a session because they are what leads to one. Each is
    // expected on the wire exactly as it was built.
    for (const char* op : {"hello", "login", "signup", "guest", "content", "reset_request", "reset_confirm"}) {
        const QString r = QStringLiteral(R"({"op":"%1","name":"x"})").arg(op);
        QTest::newRow(qPrintable(QString("before session: ") + op)) << r << "none" << true << false << false << r << "";
    }
    QTest::newRow("hello offline") << R"({"op":"hello"})" << "none" << false << false << false << "" << "";
    // A report gets its own message, since its text is still in the box and can be sent again; the
    // hello in the row above is refused offline without a word.
    QTest::newRow("report offline: told")
        << R"({"op":"report","text":"bug"})" << "open" << false << false << false << ""
        << "Not connected, so the report was not sent. It is still in the box; send it again once you are back.";
    // Shift is held as well, but docking decides first: the order is refused and not queued.
    QTest::newRow("order docked")
        << R"({"op":"order","wing":"1"})" << "open" << true << true << true << ""
        << "Fleet orders wait until you undock.";
    // The added key goes at the end and the others keep their places. The next row has its own
    // "queue" set to false, which shift must not overwrite.
    QTest::newRow("order with shift gains queue")
        << R"({"op":"order","wing":"1","to":[3,4]})" << "open" << true << false << true
        << R"({"op":"order","wing":"1","to":[3,4],"queue":true})" << "";
    QTest::newRow("order keeps its own queue")
        << R"({"op":"order","queue":false,"wing":"1"})" << "open" << true << false << true
        << R"({"op":"order","queue":false,"wing":"1"})" << "";
    QTest::newRow("order without shift")
        << R"({"op":"order","wing":"2"})" << "open" << true << false << false << R"({"op":"order","wing":"2"})" << "";
    // The keys are out of alphabetical order on purpose, so the row also shows that the writer
    // keeps the caller's order.
    QTest::newRow("other op with shift untouched")
        << R"({"op":"stance","b":1,"a":2})" << "open" << true << false << true << R"({"op":"stance","b":1,"a":2})" << "";
}

void TstRouting::send_gate() {
    QFETCH(QString, request);
    QFETCH(QString, state);
    QFETCH(bool, online);
    QFETCH(bool, docked);
    QFETCH(bool, shift);
    QFETCH(QString, wire);
    QFETCH(QString, log_error);

    Rig rig;
    // "drop" and "open" both have a login behind them, and only "open" also has a valid session.
    // "none" leaves both flags as the Rig made them.
    if (state != "none") rig.session_state().was_logged = true;
    if (state == "open") rig.session_state().session_ok = true;
    if (!online) rig.fake->set_state(Transport::STATUS_ERROR);
    rig.root.snap.insert("docked", docked);
    rig.hooks->shift = shift;
    // The parse result is dereferenced unchecked, so the request in each row must be a valid JSON
    // object.
    Dict op = *engine::json::parse_object(request.toUtf8());
    const bool written = rig.root._send(op);
    // The return value has to agree with the wire: true exactly when a line was written, so
    // callers can rely on it to learn of a refusal.
    QCOMPARE(written, !wire.isEmpty());
    QCOMPARE(rig.sent(), wire.isEmpty() ? QStringList{} : QStringList{wire});
    if (log_error.isEmpty())
        QVERIFY(rig.game_log().errors.isEmpty());
    else
        QVERIFY(rig.game_log().errors.contains(log_error));
}

void TstRouting::login_requests_data() {
    QTest::addColumn<QString>("press");  // "login" or "guest"
    QTest::addColumn<QString>("setup");  // "", "signup", "remember", "guest_kept", "token", "tel"
    QTest::addColumn<QString>("wire");
    // The part shared by the login and sign-up rows. The lines are compared as text, so the order
    // of the fields counts as well as their values.
    const QString head = R"("protocol":10,"ship_cache":true,"deflate":true,"platform":"desktop")";
    QTest::newRow("password") << "login" << "" << QString(R"({"op":"login","name":"Ann",)" + head + R"(,"password":"pw"})");
    QTest::newRow("password remembered")
        << "login" << "remember" << QString(R"({"op":"login","name":"Ann",)" + head + R"(,"password":"pw","remember":true})");
    QTest::newRow("telemetry active")
        << "login" << "tel" << QString(R"({"op":"login","name":"Ann",)" + head + R"(,"password":"pw","tel_in":true})");
    // With an empty password the stored token takes its place. It was saved under "ann" while the
    // field says "Ann", and telemetry is on in this setup, hence the tel_in at the end.
    QTest::newRow("remembered token, empty password")
        << "login" << "token" << QString(R"({"op":"login","name":"Ann",)" + head + R"(,"token":"t-9","tel_in":true})");
    QTest::newRow("sign-up")
        << "login" << "signup" << QString(R"({"op":"signup","name":"Ann",)" + head + R"(,"password":"pw","email":"a@b.c"})");
    // A new guest's request differs from a login: it carries the version and the birth fields and
    // has no tel_in, although telemetry is switched on for this row.
    QTest::newRow("new guest")
        << "guest" << "tel"
        << QString(R"({"op":"guest","protocol":10,"version":"0.9.3-alpha","platform":"desktop","ship_cache":true,"deflate":true,"birth_month":4,"birth_year":1990})");
    // A guest who is already known signs in through the login op with the kept name and token.
    // Telemetry is enabled here too, so the absence of tel_in is a real check.
    QTest::newRow("kept guest: its token, no tel_in")
        << "guest" << "guest_kept" << QString(R"({"op":"login","name":"Guest-77",)" + head + R"(,"token":"g-1"})");
}

void TstRouting::login_requests() {
    QFETCH(QString, press);
    QFETCH(QString, setup);
    QFETCH(QString, wire);
    Rig rig;
    rig.landing->name = "Ann";
    rig.landing->password = "pw";
    rig.landing->guest_birth = Dict{{"birth_month", 4}, {"birth_year", 1990}};
    rig.session().tel.enabled = setup == "tel" || setup == "token" || setup == "guest_kept";
    if (setup == "remember") rig.landing->remember = true;
    if (setup == "token") {
        rig.store->_store_token("ann", "t-9");
        rig.landing->password.clear();
    }
    if (setup == "guest_kept") rig.store->_store_guest("Guest-77", "g-1");
    if (setup == "signup") {
        // The sign-up form's e-mail field, trimmed.
        class EmailLanding : public RecLanding {
        public:
            using RecLanding::RecLanding;
            QString email_text() const override { return "  a@b.c "; }
        };
        auto l = std::make_unique<EmailLanding>(rig.rec);
        // This landing replaces the one filled in above, so name and password have to be set again
        // or the sign-up would go out without them.
        l->name = "Ann", l->password = "pw", l->signup = true;
        rig.landing = l.get();
        rig.session().set_landing(std::move(l));
    }
    if (press == "guest")
        rig.session()._on_guest();
    else
        rig.session()._on_login(false);
    QCOMPARE(rig.sent(), QStringList{wire});
    QVERIFY(rig.session_state().login_sent);
    QCOMPARE(rig.landing->status, QString("Logging in..."));
    QVERIFY(!rig.landing->signup || setup == "signup");
    // The birth details are wiped once a new guest request has used them. With a kept guest they
    // are not needed for the request, so the check leaves that case open.
    if (press == "guest") QVERIFY(rig.landing->guest_birth.empty() || setup == "guest_kept");
    // A second press while the login is out sends nothing more.
    rig.session()._on_login(false);
    // Both buttons are tried after the first press, so a login in flight has to block the guest
    // road as well as a repeat of its own.
    rig.session()._on_guest();
    QCOMPARE(rig.sent().size(), 1);
}

void TstRouting::server_field_parsed_before_compare_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("reconnects");
    QTest::addColumn<QString>("address");
    // The field is completed with port 9770 before it is compared with the present address.
    // Comparing the raw text would cause a needless reconnect here and in the next row, where only
    // spaces differ.
    QTest::newRow("host without port is the default port") << "127.0.0.1" << false << "127.0.0.1:9770";
    QTest::newRow("spaces and explicit default port") << "  127.0.0.1:9770 " << false << "127.0.0.1:9770";
    QTest::newRow("empty field keeps the address") << "" << false << "127.0.0.1:9770";
    QTest::newRow("other port") << "127.0.0.1:9771" << true << "127.0.0.1:9771";
    QTest::newRow("other host") << "localhost" << true << "localhost:9770";
}

void TstRouting::server_field_parsed_before_compare() {
    QFETCH(QString, field);
    QFETCH(bool, reconnects);
    QFETCH(QString, address);
    // Runs each field through both the login and the password reset, since both read the server
    // field and must reach the same decision about reconnecting.
    for (bool reset : {false, true}) {
        Rig rig;
        rig.landing->server = field;
        rig.landing->name = "Ann";
        rig.landing->password = "pw";
        if (reset)
            rig.session()._on_reset_asked(Dict{{"op", "reset_request"}, {"name", "Ann"}});
        else
            rig.session()._on_login(false);
        QCOMPARE(rig.session().current_address(), address);
        QCOMPARE(rig.link()->online(), !reconnects);  // a reconnect drops the link
        // On a reconnect nothing may be written yet, because the request would go to the server
        // being left. Otherwise the one request goes out at once.
        QCOMPARE(rig.sent().size(), reconnects ? 0 : 1);
        if (reconnects) {
            QCOMPARE(rig.rec.calls.last(),
                     reset ? "reset_refused:Connecting to " + address + ". Press the button again once it answers."
                           : "status:Connecting to " + address + ". You are logged in as soon as it answers.");
            // A login is kept pending and follows by itself once the new server answers. A reset
            // is not kept, which is why its message asks the player to press the button again.
            QCOMPARE(rig.session_state().login_pending, !reset);
        } else {
            QCOMPARE(rig.sent_ops(), QStringList{reset ? "reset_request" : "login"});
        }
    }
}

void TstRouting::hud_ignores_pointer_while_login_shows() {
    // Gives the session a real widget to watch. `screen` is only borrowed from the test and must
    // be set before visible() is called, because that dereferences it without a check.
    class WidgetLanding : public RecLanding {
    public:
        using RecLanding::RecLanding;
        QWidget* widget() const override { return screen; }
        bool visible() const override { return screen->isVisible(); }
        QWidget* screen = nullptr;
    };
    Rig rig;
    // The order of declaration matters: `hud` and `screen` are stack objects with `window` as
    // parent, so they must be declared after it to be destroyed first. Otherwise the window would
    // try to delete them itself.
    QWidget window;
    QWidget hud(&window);
    auto* button = new QWidget(&hud);
    QWidget screen(&window);
    auto l = std::make_unique<WidgetLanding>(rig.rec);
    l->screen = &screen;
    rig.session().set_landing(std::move(l));
    // A child widget counts as visible only when its window is shown, so this has to come before
    // the binding for the login screen to be seen as open.
    window.show();
    rig.session()._bind_login_hud_hover(&hud);
    QVERIFY(hud.testAttribute(Qt::WA_TransparentForMouseEvents));
    // No event loop runs between hiding the screen and the check, so the HUD must react directly
    // to the hide, not on a later timer or queued call.
    screen.hide();
    QVERIFY(!hud.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Qt applies this attribute to a widget's children without setting it on them, so the button's
    // own flag must stay clear; setting it there could leave the button dead after the login
    // closes.
    QVERIFY(!button->testAttribute(Qt::WA_TransparentForMouseEvents));
    screen.show();
    // Showing the screen again must block the HUD again, which proves that the binding keeps
    // following the screen and does not end after the first change.
    QVERIFY(hud.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Supplies main() with an application object, which the QWidget test needs. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstRouting)
#include "tst_routing.moc"
