// The market's state on a test clock: the pending order request against the view requests out,
// Iron then Tin, the roles of notes, refusals (also while hidden), the 10 s lapse, the book link's
// texts, an unknown key, the paint stamp, and the answers to the workspace: open-order entries,
// commands, authority, cache mode, labels; and the holdings of modules and blueprints.

#include "engine/json.h"
#include "engine/settings.h"
#include "market/market_holdings.h"
#include "market/market_state.h"
#include "tests/market/market_host_rig.h"

#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Dereferences the parse result unchecked, so a malformed literal breaks the test itself.
Var js(const char* json) { return *engine::json::parse(QByteArray(json)); }
Dict jd(const char* json) { return js(json).to_dict(); }

// Builds the server's answer for one book with a single offer, s1, of 2 at 100. The label is the
// key without its first four characters, so mat:iron becomes iron. Without a note the reply has no
// note entry at all, which is what makes it a plain reply that could equally answer a view.
Dict book_reply(const QString& key, const QString& note = QString())
{
    Dict book{{"type", key}, {"label", key.mid(4)}, {"sells", Array{Var(Dict{{"id", "s1"}, {"price", 100}, {"left", 2}})}}};
    Dict r{{"type", "market"}, {"book", book}};
    if (!note.isEmpty()) r.insert(QStringLiteral("note"), Var(note));
    return r;
}

// The order names s1 and asks for 2, matching the one offer in book_reply.
const Dict BUY{{"op", "market_buy"}, {"type", "mat:iron"}, {"qty", 2}, {"order", "s1"}};

}  // namespace

// Each test drives a MarketState through a StateRig: it opens the panel, feeds replies by hand
// with apply, moves time with run, and then reads the state's texts and the requests recorded by
// the host. Replies come only when a test applies them, so views pile up as unanswered during a
// run.
class MarketStateTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before use_, so that at destruction the Use, which was built on this object, goes
    // first.
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::Settings::Use> use_;

private Q_SLOTS:
    // Runs before each test and each data row, so every one starts with its own settings object on
    // the same path.
    void init()
    {
        settings_ = std::make_unique<engine::Settings>(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    // Tears down in the reverse order of init, since use_ was built on *settings_. The file is
    // deleted last, so a sort key saved by one test is not found by the next.
    void cleanup()
    {
        use_.reset();
        settings_.reset();
        QFile::remove(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
    }

    // An order stays pending through one plain reply per view request out at its send.
    void pending_through_views_data()
    {
        QTest::addColumn<int>("views");
        QTest::newRow("none out") << 0;
        QTest::newRow("one out") << 1;
        QTest::newRow("two out") << 2;
    }
    void pending_through_views()
    {
        // Opening sends one view and the first reply answers it, so the count of views out starts
        // at zero. Each run(3.0) is 181 frames, about 3.02 s of ticks, just enough to send one
        // more refresh. With two runs the views are about six seconds old at most, still young
        // enough to hold the order back.
        QFETCH(int, views);
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));  // answers the open's view
        for (int i = 0; i < views; ++i) r.run(3.0);         // periodic refreshes still out
        QCOMPARE(r.s.views_out(), views);
        QVERIFY(r.s.start_pending(BUY));
        QCOMPARE(r.host.sent.last(), BUY);
        QCOMPARE(r.s.pending_kind(), QStringLiteral("buy"));
        QCOMPARE(r.s.pending_order(), QStringLiteral("s1"));
        QCOMPARE(r.s.status_text(), MarketState::SENT);
        // A plain reply does not say what it answers, so the first replies are credited to the
        // views sent before the order. With two views out, two replies leave the buy pending and
        // the third ends it.
        for (int i = 0; i < views; ++i) {
            r.s.apply(book_reply(QStringLiteral("mat:iron")));
            QCOMPARE(r.s.pending_kind(), QStringLiteral("buy"));
        }
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QVERIFY(r.s.pending_kind().isEmpty());
        // The lapse never speaks after the answer.
        r.run(11.0);
        QVERIFY(r.s.status_text() != MarketState::LAPSE);
    }

    // A note answers the order whatever is out; a stale refresh is not counted for ever.
    void note_answers_at_once()
    {
        StateRig r;
        r.s.open_panel();
        r.run(3.0);
        QVERIFY(r.s.start_pending(BUY));
        // The open's view was not answered and the 3 s run sent a refresh, so two replies would
        // have to be skipped. The note in the next reply ends the order without waiting for them.
        QCOMPARE(r.s.pending_skip(), 2);
        r.s.apply(book_reply(QStringLiteral("mat:iron"), QStringLiteral("Order canceled. 11200 Scrip of escrow returned.")));
        QVERIFY(r.s.pending_kind().isEmpty());
        QCOMPARE(r.s.status_kind(), QStringLiteral("ok"));
        QCOMPARE(r.s.status_text(), QStringLiteral("Order canceled. 11200 Scrip of escrow returned."));
        // Views sent more than ten seconds ago no longer hold a new order back.
        r.now += 20000;
        // The clock jumps 20 s without a tick, so no refresh and no lapse runs in between. Only
        // the age of the old views has changed when the new order counts what is out.
        QVERIFY(r.s.start_pending(BUY));
        QCOMPARE(r.s.pending_skip(), 0);
    }

    void lapse_once()
    {
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QVERIFY(r.s.start_pending(BUY));
        // run(9.5) makes 571 frames, which is 9.7 s on the clock and 9.5 s of ticks, short of the
        // 10 s limit by either measure. The next run adds 61 frames and takes both past 10 s.
        r.run(9.5);
        QCOMPARE(r.s.pending_kind(), QStringLiteral("buy"));
        r.run(1.0);
        QVERIFY(r.s.pending_kind().isEmpty());
        QCOMPARE(r.s.status_text(), MarketState::LAPSE);
        QCOMPARE(r.s.status_kind(), QStringLiteral("warn"));
        // Once the text is cleared, a further 12 s must leave it empty. The lapse ended the
        // request, so it has nothing left to report.
        r.s.clear_status();
        r.run(12.0);
        QVERIFY(r.s.status_text().isEmpty());
    }

    void refusals()
    {
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QVERIFY(r.s.start_pending(BUY));
        // A refusal ends the request at once and shows its text as a warning, with no reply
        // needed.
        r.s.refuse(QStringLiteral("Test refusal: nothing changed."));
        QVERIFY(r.s.pending_kind().isEmpty());
        QCOMPARE(r.s.status_text(), QStringLiteral("Test refusal: nothing changed."));
        QCOMPARE(r.s.status_kind(), QStringLiteral("warn"));
        // Hidden: the toast speaks, the request ends, and no lapse follows once it shows again.
        QVERIFY(r.s.start_pending(BUY));
        r.host.visible = false;
        r.s.refused_hidden();
        QVERIFY(r.s.pending_kind().isEmpty());
        r.host.visible = true;
        r.s.clear_status();
        // Twelve seconds exceeds the 10 s limit, so a request left pending while hidden would show
        // the lapse text here.
        r.run(12.0);
        QVERIFY(r.s.status_text() != MarketState::LAPSE);
    }

    // The kind comes first from the refused flag and then from the wording of the note. Whether an
    // order was pending changes nothing in the kind.
    void note_roles_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("kind");
        // The same opening word gives ok in the next row; here the refused flag overrides it.
        QTest::newRow("refused whatever its words") << "Bought 2 Iron." << true << true << "warn";
        // This note also contains the word needs, yet it is a success because it opens with
        // Bought. The row named needs below has no such opening and is a warning.
        QTest::newRow("bought, answering a buy") << "Bought 5 Test ore; the order needs 5 more." << false << true << "ok";
        QTest::newRow("bought, no press waiting") << "Bought 5 Test ore; the order needs 5 more." << false << false << "ok";
        QTest::newRow("you need") << "You need 400 more Scrip." << false << true << "warn";
        QTest::newRow("nobody") << "Nobody sells that yet." << false << false << "warn";
        QTest::newRow("pick") << "Pick an item to sell." << false << false << "warn";
        QTest::newRow("set") << "Set a price first." << false << false << "warn";
        QTest::newRow("needs") << "The order needs a price." << false << false << "warn";
        QTest::newRow("gone") << "That listing is gone." << false << false << "warn";
        QTest::newRow("listed") << "Listed 3 Iron at 120." << false << true << "ok";
    }
    void note_roles()
    {
        QFETCH(QString, note);
        QFETCH(bool, refused);
        QFETCH(bool, pending);
        QFETCH(QString, kind);
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        // The open's view has been answered by now, so no reply has to be skipped.
        if (pending) r.s.start_pending(BUY);
        Dict reply = book_reply(QStringLiteral("mat:iron"), note);
        if (refused) reply.insert(QStringLiteral("refused"), Var(true));
        r.s.apply(reply);
        QCOMPARE(r.s.status_kind(), kind);
        QCOMPARE(r.s.status_text(), note);
        // Holds for every row: the note ended the order, or none was started.
        QVERIFY(r.s.pending_kind().isEmpty());
    }

    // Picking Tin while Iron shows: a late Iron reply leaves Tin and paints nothing; Tin's opens.
    void iron_then_tin()
    {
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QCOMPARE(r.s.type(), QStringLiteral("mat:iron"));
        // type() changes as soon as the book is picked, while book() keeps the Iron data until
        // Tin's reply arrives. The two differ in between, so code that reads both must allow for
        // that.
        r.s.pick_book(QStringLiteral("mat:tin"));
        QCOMPARE(r.host.sent.last(), (Dict{{"op", "market_view"}, {"type", "mat:tin"}}));
        QCOMPARE(r.s.type(), QStringLiteral("mat:tin"));
        // Counted after the pick, so a paint caused by the pick itself is not taken for one caused
        // by the late reply.
        const int paints = r.host.paints;
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QCOMPARE(r.s.type(), QStringLiteral("mat:tin"));
        QCOMPARE(r.s.book().get_text(QStringLiteral("type")), QStringLiteral("mat:iron"));
        QCOMPARE(r.host.paints, paints);
        // The reply that matches the picked type replaces the book, ends the listing state and
        // paints exactly once.
        r.s.apply(book_reply(QStringLiteral("mat:tin")));
        QCOMPARE(r.s.book().get_text(QStringLiteral("type")), QStringLiteral("mat:tin"));
        QVERIFY(!r.s.listing());
        QCOMPARE(r.host.paints, paints + 1);
    }

    // Opening from outside: the wait's texts, a reply of another book, the confirm, the slow line.
    void book_link()
    {
        StateRig r;
        // The tree has to arrive before the link, because it is what makes mat:iron a known book.
        // Without it the link could be turned down as in unknown_key.
        r.s.apply(jd(R"({"type":"market","tree":[{"label":"Materials","types":[{"type":"mat:iron","label":"Iron"}]}]})"));
        r.s.open_panel(false, QStringLiteral("mat:iron"));
        QCOMPARE(r.s.linked_book(), QStringLiteral("mat:iron"));
        QCOMPARE(r.s.status_text(), MarketState::LOADING_BOOK);
        QCOMPARE(r.host.sent.last().get_text(QStringLiteral("type")), QStringLiteral("mat:iron"));
        r.s.apply(book_reply(QStringLiteral("mat:tin")));
        // The reply for Tin is not shown in place of the linked book, so the page stays empty and
        // the loading text stays up.
        QVERIFY(r.s.book().empty());
        QCOMPARE(r.s.status_text(), MarketState::LOADING_BOOK);
        // That is 631 frames, a little over 10.5 s, enough for the waiting text to change to the
        // slow one. The wait itself goes on: the right reply still confirms the link afterwards
        // and clears the text.
        r.run(10.5);
        QCOMPARE(r.s.status_text(), MarketState::SLOW_BOOK);
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QVERIFY(r.s.linked_confirmed());
        QVERIFY(r.s.status_text().isEmpty());
        QCOMPARE(r.s.book().get_text(QStringLiteral("type")), QStringLiteral("mat:iron"));
        // A later reply of another book keeps the linked one on the page.
        r.s.apply(book_reply(QStringLiteral("mat:tin")));
        QCOMPARE(r.s.book().get_text(QStringLiteral("type")), QStringLiteral("mat:iron"));
    }

    void unknown_key()
    {
        StateRig r;
        // No tree, listing or owned module has made this key known, so the link fails at once. The
        // panel still opens in the ordinary way, with a single view request that asks for the
        // tree.
        r.s.open_panel(false, QStringLiteral("mod:shield:nobody:Common:c-1"));
        QCOMPARE(r.s.status_text(), QStringLiteral("That order book is unavailable."));
        QCOMPARE(r.host.ops(), QStringList{"market_view"});
        QCOMPARE(r.host.sent.last().get_bool(QStringLiteral("tree")), true);
    }

    // A note paints; a plain equal reply does not; a changed one defers while the player types.
    void paints()
    {
        StateRig r;
        r.s.open_panel();
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        // The baseline is taken after the first reply, so each check below counts only the paints
        // of its own step.
        const int p = r.host.paints;
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QCOMPARE(r.host.paints, p);
        r.host.typing = true;
        Dict changed = book_reply(QStringLiteral("mat:iron"));
        changed.insert(QStringLiteral("scrip"), Var(500));
        // The added scrip makes this reply differ from what was painted. Painting now would
        // disturb the typing, so it is only marked as deferred.
        r.s.apply(changed);
        QCOMPARE(r.host.paints, p);
        QVERIFY(r.s.repaint_deferred());
        // A note is painted even while the player types, since it answers something they did.
        r.s.apply(book_reply(QStringLiteral("mat:iron"), QStringLiteral("Listed 1 Iron.")));
        QCOMPARE(r.host.paints, p + 1);
        // The note's reply had no scrip, so this one is a change again and is deferred again. The
        // short run that follows shows that ticks alone do not release it while typing goes on.
        r.s.apply(changed);
        QCOMPARE(r.host.paints, p + 1);
        r.run(0.1);
        QCOMPARE(r.host.paints, p + 1);
        r.host.typing = false;
        // With typing over, the next ticks carry out the deferred paint, once.
        r.run(0.1);
        QCOMPARE(r.host.paints, p + 2);
        // A resize whose decisions are unchanged paints nothing; a flipped fold does.
        r.s.queue_resize();
        r.run(0.1);
        QCOMPARE(r.host.paints, p + 2);
        // queue_resize only asks for a check, made on a later tick. It paints if the layout read
        // from the host differs from before, as the folded flag now does.
        r.host.layout.folded = true;
        r.s.queue_resize();
        r.run(0.1);
        QCOMPARE(r.host.paints, p + 3);
    }

    // The refresh: every 3 s while shown, none in cache mode, back 3 s after Load Market.
    void refresh_and_cache()
    {
        StateRig r;
        r.s.open_panel();
        // Drops the open's own requests, so that the list holds only what the refresh sends.
        r.host.sent.clear();
        // That is 184 frames, about 3.07 s: one refresh falls due but not a second. The refresh
        // leaves out the tree, which is asked for on opening and by load_market.
        r.run(3.05);
        QCOMPARE(r.host.ops(), QStringList{"market_view"});
        QVERIFY(!r.host.sent.last().contains(QStringLiteral("tree")));
        r.s.workspace_cache_only();
        r.host.sent.clear();
        // Seven seconds would hold two refreshes if cache mode did not stop them.
        r.run(7.0);
        QVERIFY(r.host.sent.isEmpty());
        // Leaves cache mode with a full request including the tree. The refresh then counts a
        // fresh 3 s from here, and the loading text stays until a reply is applied.
        r.s.load_market();
        QCOMPARE(r.s.status_text(), MarketState::LOADING_MARKET);
        QCOMPARE(r.host.sent.last().get_bool(QStringLiteral("tree")), true);
        r.host.sent.clear();
        r.run(3.05);
        QCOMPARE(r.host.ops(), QStringList{"market_view"});
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        QVERIFY(r.s.status_text().isEmpty());
    }

    // The id must be the letter o followed by a plain positive number: no leading zero, no sign
    // and not zero. The order must also be the player's own and have something left.
    void open_orders_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("kept");
        QTest::newRow("o9") << R"({"id":"o9","mine":true,"left":3,"side":"sell","type":"mat:iron","expires_in":60})" << true;
        QTest::newRow("o09") << R"({"id":"o09","mine":true,"left":3,"side":"sell"})" << false;
        QTest::newRow("o+9") << R"({"id":"o+9","mine":true,"left":3,"side":"sell"})" << false;
        QTest::newRow("o0") << R"({"id":"o0","mine":true,"left":3,"side":"sell"})" << false;
        QTest::newRow("x9") << R"({"id":"x9","mine":true,"left":3,"side":"sell"})" << false;
        QTest::newRow("left 0") << R"({"id":"o9","mine":true,"left":0,"side":"sell"})" << false;
        QTest::newRow("mine false") << R"({"id":"o9","mine":false,"left":3,"side":"sell"})" << false;
    }
    void open_orders()
    {
        QFETCH(QString, row);
        QFETCH(bool, kept);
        StateRig r;
        r.s.apply(Dict{{"type", "market"}, {"mine", Array{js(row.toUtf8().constData())}}});
        const Array e = r.s.workspace_open_orders();
        QCOMPARE(e.size(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(e.first().get_text(QStringLiteral("id")), QStringLiteral("o9"));
            // The deadline is absolute server time: server_now is 5000 and the order expires in
            // 60, giving 5060. It does not use the local clock, which starts at 1000.
            QCOMPARE(e.first().get_float(QStringLiteral("at")), 5060.0);
            QVERIFY(r.s.can_workspace(Dict{{"kind", "open_order"}, {"order", "o9"}}));
        }
        // A reply without `mine` leaves none; an order without expiry has no deadline.
        r.s.apply(Dict{{"type", "market"}});
        // Each market reply replaces the list of own orders, so a missing list counts as empty and
        // does not keep the old one.
        QVERIFY(r.s.workspace_open_orders().isEmpty());
        r.s.apply(Dict{{"type", "market"}, {"mine", Array{js(R"({"id":"o3","mine":true,"left":1,"expires_in":0})")}}});
        QVERIFY(!r.s.workspace_open_orders().first().dict().contains(QStringLiteral("at")));
    }

    // A sell command needs a material, a book the market knows, and a whole quantity from 1 up to
    // what is held. The open_order kind needs an order that is in the current list.
    void can_workspace_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ok");
        QTest::newRow("sell 5 of 8") << R"({"kind":"sell","item":"mat:iron","qty":5})" << true;
        QTest::newRow("sell all 8") << R"({"kind":"sell","item":"mat:iron","qty":8})" << true;
        QTest::newRow("more than held") << R"({"kind":"sell","item":"mat:iron","qty":9})" << false;
        QTest::newRow("quantity 0") << R"({"kind":"sell","item":"mat:iron","qty":0})" << false;
        // Text is not accepted as a quantity here, although module classes may be written as text.
        QTest::newRow("quantity as text") << R"({"kind":"sell","item":"mat:iron","qty":"5"})" << false;
        // The player owns this shield and its key is in listed_types, so the book is known. The
        // command still fails because a sell command takes only materials.
        QTest::newRow("a module book") << R"({"kind":"sell","item":"mod:shield:raiders:Common","qty":1})" << false;
        // The snapshot holds 3 gold, but gold is in neither the tree nor the listed types.
        QTest::newRow("unknown book") << R"({"kind":"sell","item":"mat:gold","qty":1})" << false;
        QTest::newRow("order not open") << R"({"kind":"open_order","order":"o4"})" << false;
        QTest::newRow("other kind") << R"({"kind":"peek"})" << false;
    }
    void can_workspace()
    {
        QFETCH(QString, command);
        QFETCH(bool, ok);
        StateRig r;
        r.s.set_snap(jd(R"({"materials":{"iron":8,"gold":3},"stash":[{"id":"a","slot":"shield","faction":"raiders","grade":"Common","class_id":0,"name":"Shield"}]})"));
        r.s.apply(jd(R"({"type":"market","tree":[{"label":"Materials","types":[{"type":"mat:iron","label":"Iron"}]}],
                        "listed_types":["mod:shield:raiders:Common"]})"));
        QCOMPARE(r.s.can_workspace(js(command.toUtf8().constData()).to_dict()), ok);
    }

    // After the session ends nothing answers until a snapshot comes.
    void authority()
    {
        StateRig r;
        r.s.set_snap(jd(R"({"materials":{"iron":8}})"));
        r.s.apply(jd(R"({"type":"market","tree":[{"label":"M","types":[{"type":"mat:iron","label":"Iron"}]}],
                        "mine":[{"id":"o9","mine":true,"left":3}]})"));
        QVERIFY(r.s.can_open_book(QStringLiteral("mat:iron")));
        // Ending the session takes away authority, so the books, items and orders already received
        // no longer answer.
        r.s.workspace_end_session();
        QVERIFY(!r.s.can_open_book(QStringLiteral("mat:iron")));
        QVERIFY(r.s.workspace_items().isEmpty());
        QVERIFY(r.s.workspace_open_orders().isEmpty());
        // A market reply alone does not restore authority, so its orders stay hidden.
        r.s.apply(jd(R"({"type":"market","mine":[{"id":"o9","mine":true,"left":3}]})"));
        QVERIFY(r.s.workspace_open_orders().isEmpty());
        // An empty snapshot does not count as one. Authority returns only with the filled snapshot
        // below, after which the orders are sent again.
        r.s.set_snap(Dict());
        QVERIFY(!r.s.authority());
        r.s.set_snap(jd(R"({"materials":{"iron":8}})"));
        r.s.apply(jd(R"({"type":"market","mine":[{"id":"o9","mine":true,"left":3}]})"));
        QCOMPARE(r.s.workspace_open_orders().size(), 1);
    }

    // Labels: tables first, then owned modules by name and size; a table's label is never overridden.
    void workspace_items()
    {
        StateRig r;
        // Covers both places modules are collected from: the stash and the modules fitted to
        // ships. The spaces around Guard are there to show that names are trimmed.
        r.s.set_snap(jd(R"({"materials":{"iron":8},
            "stash":[{"id":"a","slot":"shield","faction":"raiders","grade":"Common","class_id":1,"name":" Guard "},
                     {"id":"b","slot":"shield","faction":"sentries","grade":"Common","class_id":0,"name":"Wall"}],
            "ships":[{"fitted":[{"id":"c","slot":"drive","faction":"raiders","grade":"Rare","class_id":2,"name":"Sprint"}]}]})"));
        r.s.apply(jd(R"({"type":"market","tree":[{"label":"M","types":[{"type":"mat:iron","label":"Iron"},
                        {"type":"mod:shield:sentries:Common","label":"Sentry Shield"}]}]})"));
        const Array items = r.s.workspace_items();
        QStringList got;
        // Flattens each entry to key=label=available so that one comparison checks content and
        // order together.
        for (const Var& v : items) got << v.get_text(QStringLiteral("key")) + u'=' + v.get_text(QStringLiteral("label")) + u'=' + QString::number(v.get_int(QStringLiteral("available")));
        // Wall keeps the table's label Sentry Shield because its key is in the tree. Guard and
        // Sprint are not, so they follow with their name and size word, Medium for 1 and Large for
        // 2. Only the material shows an amount available; the modules show 0 although they are
        // owned.
        QCOMPARE(got, (QStringList{"mat:iron=Iron=8", "mod:shield:sentries:Common=Sentry Shield=0",
                                   "mod:shield:raiders:Common:c-1=Guard, Medium=0", "mod:drive:raiders:Rare:c-2=Sprint, Large=0"}));
        // An owned module's exact key opens; another size does not.
        QVERIFY(r.s.can_open_book(QStringLiteral("mod:drive:raiders:Rare:c-2")));
        QVERIFY(!r.s.can_open_book(QStringLiteral("mod:drive:raiders:Rare:c-1")));
    }

    // A sell command: the preset waits for its confirmed book, then sets the quantity.
    void sell_preset()
    {
        StateRig r;
        r.s.set_snap(jd(R"({"materials":{"iron":8}})"));
        r.s.apply(jd(R"({"type":"market","tree":[{"label":"M","types":[{"type":"mat:iron","label":"Iron"}]}]})"));
        // The link key is empty, so the linked book is taken from the command's item.
        r.s.open_panel(false, QString(), jd(R"({"kind":"sell","item":"mat:iron","qty":5})"));
        QCOMPARE(r.s.linked_book(), QStringLiteral("mat:iron"));
        r.s.apply(book_reply(QStringLiteral("mat:iron")));
        // The quantity is stored under the book's key plus |sell_qty, and only once the reply has
        // confirmed the book. The preset is then emptied, so later replies do not set the quantity
        // again.
        QCOMPARE(r.s.remembered.get_int(QStringLiteral("mat:iron|sell_qty")), 5);
        QCOMPARE(r.s.jump(), QStringLiteral("mat:iron"));
        QVERIFY(r.s.sell_preset().empty());
        // A command the window cannot carry out says so.
        r.s.open_panel(false, QString(), jd(R"({"kind":"sell","item":"mat:iron","qty":50})"));
        QCOMPARE(r.s.status_text(), QStringLiteral("That Market destination is unavailable."));
    }

    // Sort keys live in the settings file and survive a new state.
    void sort_keys()
    {
        {
            // The inner block ends the first state before the file is read again.
            StateRig r;
            QVERIFY(r.s.sort_key(QStringLiteral("browse")).isEmpty());
            r.s.set_sort_key(QStringLiteral("browse"), QStringLiteral("qty:desc"));
        }
        // A second Settings object on the same path sees only what was written to the file, not
        // what the first one holds in memory.
        engine::Settings again(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
        // Declared between the settings and the new state, so it is destroyed after the state and
        // before the settings it was built on.
        engine::Settings::Use use(again);
        StateRig r;
        QCOMPARE(r.s.sort_key(QStringLiteral("browse")), QStringLiteral("qty:desc"));
    }

    // Stash modules a to d and weapons: each module is filed under its own book.
    void holdings()
    {
        // The stash mixes good and odd input: a has no class_id, c has one past the largest size,
        // d has text that is no number, and ore is not a module. The spares likewise hold a hull
        // without a market key and an entry that is not a dictionary.
        const Dict snap = jd(R"({"materials":{"iron":2,"tin":0},"material_info":{"iron":{"label":"Iron ingot"}},
            "stash":[{"id":"a","name":"A","slot":"shield","faction":"raiders","grade":"Common","quality":50,"durability":90},
                     {"id":"b","name":"B","slot":"shield","faction":"raiders","grade":"Common","class_id":1,"quality":60,"durability":80},
                     {"id":"c","name":"C","slot":"shield","faction":"raiders","grade":"Common","class_id":7,"quality":70,"durability":70},
                     {"id":"d","name":"D","slot":"shield","faction":"raiders","grade":"Common","class_id":"huge","quality":80,"durability":60},
                     {"id":"w","name":"Phase Lance","slot":"weapon","faction":"raiders","grade":"Rare","class_id":0,"family":"lance"},
                     {"id":"ore","name":"Ferrite lot","slot":"material"}],
            "blueprints":[{"id":"p1","name":"Copy","kind":"copy","faction":"humans","piece":"weapon","class_id":0,"runs":5},
                          {"id":"p2","name":"Copy","kind":"copy","faction":"humans","piece":"weapon","class_id":0,"runs":1}],
            "fleets":{"spares":[{"name":"Hull","market":"hull:2:raiders:line_a"},{"name":"Odd"},"junk"]}})");
        const MarketHoldings h(snap);
        // Collects the ids in the order sellables returns them, so the comparisons below check
        // order too.
        const auto ids = [&](const QString& key) {
            QStringList out;
            for (const MarketHoldings::Sellable& s : h.sellables(key)) out << s.id;
            return out;
        };
        QCOMPARE(ids(QStringLiteral("mod:shield:raiders:Common:c-1")), QStringList{"b"});
        // module_book_key gives no key for a missing class, yet a and d are still offered here,
        // under size 0. They do not count as exact matches, so asking for exact keys only, as a
        // linked book does, leaves this book empty.
        QCOMPARE(ids(QStringLiteral("mod:shield:raiders:Common")), (QStringList{"a", "d"}));
        // Class 7 is held to 4, the largest size, so c is filed under c-4.
        QCOMPARE(ids(QStringLiteral("mod:shield:raiders:Common:c-4")), QStringList{"c"});
        // The lance sells on its own book, not on a bare weapon book.
        QCOMPARE(ids(QStringLiteral("mod:weapon:raiders:Rare:phase:f-lance")), QStringList{"w"});
        QVERIFY(ids(QStringLiteral("mod:weapon:raiders:Rare")).isEmpty());
        // A linked book offers only exact keys.
        QVERIFY(h.sellables(QStringLiteral("mod:shield:raiders:Common"), true).isEmpty());
        // The label adds the size letter, M for class 1, then quality and durability.
        QCOMPARE(h.sellables(QStringLiteral("mod:shield:raiders:Common:c-1")).first().label, QStringLiteral("B [M], Q60 D80"));
        // Both blueprints share this key and stay separate entries, told apart by their runs. The
        // key ends in the bare class number, 0 included, where a module key would leave it out.
        QCOMPARE(h.sellables(QStringLiteral("bp:copy:humans:weapon:0")).first().label, QStringLiteral("Copy, 5 runs"));
        QCOMPARE(h.sellables(QStringLiteral("bp:copy:humans:weapon:0")).last().runs, 1);
        const Dict owned = h.owned_types();
        // Materials come first, then modules, blueprints and hulls, each key once even if several
        // things share it. Tin is absent because its amount is 0; ore, the hull without a market
        // key and the junk entry add nothing.
        QCOMPARE(owned.keys(), (QStringList{"mat:iron", "mod:shield:raiders:Common", "mod:shield:raiders:Common:c-1",
                                            "mod:shield:raiders:Common:c-4", "mod:weapon:raiders:Rare:phase:f-lance",
                                            "bp:copy:humans:weapon:0", "hull:2:raiders:line_a"}));
        // The label comes from material_info, not from the key.
        QCOMPARE(owned.get_text(QStringLiteral("mat:iron")), QStringLiteral("Iron ingot"));
        QCOMPARE(h.spare_hulls(QStringLiteral("hull:2:raiders:line_a")), 1);
        QCOMPARE(h.held(QStringLiteral("mat:iron")), 2);
    }
};

// Creates a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(MarketStateTest)
#include "market_state_test.moc"
