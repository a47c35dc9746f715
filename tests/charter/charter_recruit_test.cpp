// The Recruit tab driven at points of the window: the list asks and closes with their gap,
// filters and paging in both layouts, the Hours note, a charter page with Join, Apply and the
// note limit, the pilot's applications, and the member's own page editor with its kept draft,
// tag limits, summary and applications queue.

#include "charter/charter_recruit_rules.h"
#include "charter/charter_recruit_tab.h"
#include "tests/charter/charter_rig.h"
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/json_obj.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using R = CharterRecruitRules;

namespace {

// The choice lists a recruit block carries. Each pair is a key and its label: the key goes out in
// requests ("style":"pve"), the label is what the tab shows ("PvE"). The paging and note tests
// rest on rows 20 and note_max 300, so changing either number moves their expected words and
// offsets.
const char* LISTS = R"({"style":[["pve","PvE"],["pvp","PvP"],["trade","Trade"]],"lang":[["en","English"],["de","German"]],
  "hours":[["eu","18-23"],["us","01-05"]],"bands":[["t1","Tier 1"]],"modes":[["open","Open"],["apply","Apply"],["closed","Invite only"]],
  "rows":20,"note_max":300})";

// Wraps a recruit block in the snapshot of a pilot in no charter, which the empty charter id says.
// A block that brings its own "lists" keeps them, any other gets LISTS. The insert goes into a
// copy, so a test can go on using and extending its own block.
Dict outside(const Dict& recruit)
{
    Dict s = obj(R"({"name":"Corin Ashe","log":["a"],"charter":{"id":""}})");
    Dict r = recruit;
    if (!r.contains("lists")) r.insert("lists", obj(LISTS));
    s.insert("recruit", r);
    return s;
}

// The same wrapping for a lead of charter c1. page_draft relies on the "lists" check: it passes
// its own lists with tags_max added, and LISTS must not overwrite them.
Dict member(const Dict& recruit)
{
    Dict s = obj(R"({"name":"Vessa Kade","log":["a"],"charter":{"id":"c1","name":"Lantern Reach","my_role":"lead",
      "members":[{"name":"Vessa Kade","online":true,"role":"lead"}]}})");
    Dict r = recruit;
    if (!r.contains("lists")) r.insert("lists", obj(LISTS));
    s.insert("recruit", r);
    return s;
}

// Builds one page of the charter list. Ids and names count from the offset, so a row tells its
// place in the whole list: browse(45, 40, 5) holds c40 to c44. The total is not checked against
// the rows, the caller keeps them in step.
Dict browse(int total, int offset, int rows)
{
    Array list;
    for (int i = 0; i < rows; ++i)
        list.append(Var(Dict{{"id", QStringLiteral("c%1").arg(offset + i)}, {"name", QStringLiteral("Charter %1").arg(offset + i)}, {"mode", "apply"},
                             {"members", 4}, {"cap", 20}, {"shard_sum", 40.5}, {"style", Array{"pve"}}, {"active_days", 1}}));
    return Dict{{"total", total}, {"offset", offset}, {"rows", list}};
}

// Opens the sheet in its constructor, so whatever opening sends is already in ops when a test's
// first line after it runs. Tests that look at a later press clear ops first.
struct Rig : CharterRig {
    Rig(int width, const Dict& s, const QString& tab = QString()) : CharterRig(width, 900) { open(s, tab); }
    // Moves the frame loop on instead of waiting in real time. The gap between two asks follows
    // this clock, as asks_through_the_sheet shows with 1.5 s and then 0.6 s.
    void later(double seconds)
    {
        engine::FrameLoop::instance().advance(seconds, 0.25);
        settle();
    }
    // The sent requests of one kind, in the order they went out. Comparing the whole list also
    // catches a request sent twice.
    QList<Dict> sent(const QString& op) const
    {
        QList<Dict> out;
        for (const Dict& d : ops)
            if (d.get_text("op") == op) out << d;
        return out;
    }
    CharterRecruitTab* tab() const { return find<CharterRecruitTab>(QStringLiteral("RecruitTab")); }
    QString text_of(const QString& name) const
    {
        auto* l = find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
};

// The full browse request with no filter set, with the keys in extra laid over it:
// ask(R"({"offset":20})") differs from ask() in the offset alone. Requests are compared as whole
// Dicts, so a key added to the real request has to be added here too.
Dict ask(const char* extra = "{}")
{
    Dict op = obj(R"({"op":"recruit_browse","q":"","recruiting":true,"fits":false,"sort":"active","offset":0,
                      "style":"","lang":"","hours":"","bands":""})");
    for (const auto& [k, v] : obj(extra)) op.insert(k, v);
    return op;
}

}  // namespace

// Most tests follow one path: a recruit block is wrapped by outside() or member(), a Rig opens the
// sheet on it, a control is pressed, and the requests in ops or the named widgets are compared.
// Answers are played by pushing a further snapshot, since nothing here replies to a request.
class CharterRecruitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Both are statics that outlive a test. QtTest runs cleanup after every data row, also
        // after a failed one, so a fixed clock or UTC offset set in one test does not reach the
        // next.
        Kit::test_now = 0.0;
        R::local_offset = nullptr;
    }

    // The build's own ask or close: one at most per 2000 ms, none while the list is there.
    void throttle_data()
    {
        QTest::addColumn<bool>("browsing");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("sent");
        // With no asked_ms in the state there is nothing to wait for and the ask goes out at once.
        QTest::newRow("no list: ask") << true << false << "{}" << qint64(5000) << "ask";
        // 5000 - 3001 = 1999 ms, one short of the gap, so nothing goes out. The next row, 5000 -
        // 3000 = 2000, sends: the limit itself counts as waited.
        QTest::newRow("asked 1999 ms ago") << true << false << R"({"asked_ms":3001})" << qint64(5000) << "";
        QTest::newRow("asked 2000 ms ago") << true << false << R"({"asked_ms":3000})" << qint64(5000) << "ask";
        QTest::newRow("list there") << true << true << "{}" << qint64(5000) << "";
        QTest::newRow("managing with a list: close") << false << true << "{}" << qint64(5000) << "close";
        // Closing has its own stamp, closed_ms, with the same gap: 5000 - 4000 = 1000 ms is too
        // soon, while the 2500 ms of the next row is enough.
        QTest::newRow("closed 1000 ms ago") << false << true << R"({"closed_ms":4000})" << qint64(5000) << "";
        QTest::newRow("closed 2500 ms ago") << false << true << R"({"closed_ms":2500})" << qint64(5000) << "close";
        QTest::newRow("managing, no list") << false << false << "{}" << qint64(5000) << "";
    }
    void throttle()
    {
        QFETCH(bool, browsing);
        QFETCH(bool, listed);
        QFETCH(QString, state);
        QFETCH(qint64, now);
        QFETCH(QString, sent);
        Dict st = obj(state.toUtf8().constData());
        Dict block;
        // An empty Dict is enough: the list counts as there when the key "browse" is present,
        // whatever it holds.
        if (listed) block.insert("browse", Dict());
        // auto_op takes the state by reference and writes the time of what it sends into it, which
        // the checks below read back from st. That stamp is what the next call measures its gap
        // from.
        const Dict op = R::auto_op(st, block, browsing, now);
        if (sent == QLatin1String("ask")) {
            QCOMPARE(op, ask());
            QCOMPARE(st.get_int("asked_ms"), now);
        } else if (sent == QLatin1String("close")) {
            QCOMPARE(op, R::list_close());
            QCOMPARE(st.get_int("closed_ms"), now);
        } else {
            // An empty Dict is the answer for "send nothing".
            QVERIFY(op.empty());
        }
    }

    // The same through the sheet: no list asks once, again only after 2000 ms; a list there
    // sends nothing and shows the applications.
    void asks_through_the_sheet()
    {
        // Opening without a list is already one build, so one ask is in ops before the test does
        // anything.
        Rig r(1100, outside(obj("{}")));
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask()});
        QVERIFY(r.shows_text(QStringLiteral("Loading charters\u2026")));
        r.ops.clear();
        // One repaint straight after the ask and one 1.5 s later both still lack a list, yet fall
        // inside the 2000 ms gap.
        r.sheet->repaint_now();
        r.later(1.5);
        r.sheet->repaint_now();
        QVERIFY(r.ops.isEmpty());
        // 1.5 + 0.6 = 2.1 s since the first ask, so the next repaint may ask again.
        r.later(0.6);
        r.sheet->repaint_now();
        r.settle();
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask()});
        r.ops.clear();
        Dict rec = obj(R"({"mine":[{"app":"a1","id":"c9","name":"Ashfall","state":"accepted"}]})");
        rec.insert("browse", browse(2, 0, 2));
        r.push(outside(rec));
        // The list has arrived, so this build has nothing to ask for, however long ago the last
        // ask was.
        QVERIFY(r.ops.isEmpty());
        QVERIFY(r.find<QWidget>("Applications"));
        QCOMPARE(r.all<QWidget>("Listing").size(), 2);
    }

    // A member: Browse charters asks at once, Back to your page closes the list once.
    void member_browse_and_back()
    {
        Dict rec = obj(R"({"page":{"mode":"apply","listed":true,"edited_at":5,"edited_by":"Vessa Kade"},"can_page":true})");
        // A member has to name the recruit tab to land on it. The outside pilots in this file open
        // without a tab name and get the same RecruitTab.
        Rig r(1100, member(rec), "recruit");
        // A member starts at their own page, not browsing, so opening the tab sends no ask.
        QVERIFY(r.ops.isEmpty());
        QVERIFY(r.find<QWidget>("PageEditor"));
        r.press(r.find<TipButton>("BrowseCharters"));
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask()});
        // Which of the two views a member sees is kept in the sheet's recruit state, so it lasts
        // through the snapshots pushed below.
        QCOMPARE(r.sheet->recruit_state().get_text("mode"), QStringLiteral("browse"));
        r.ops.clear();
        // The next snapshot (still without the list) shows it loading and asks nothing more.
        r.later(0.5);
        // Browsing with no list is the very case in which auto_op asks. The ask made by the press
        // is half a second old, and its stamp has to hold this build back.
        r.push(member(rec));
        QVERIFY2(r.ops.isEmpty(), "the repaint before the list comes asks again");
        QVERIFY(r.shows_text(QStringLiteral("Loading charters\u2026")));
        Dict listed = rec;
        listed.insert("browse", browse(1, 0, 1));
        r.push(member(listed));
        QVERIFY(r.shows_text(QStringLiteral("You are in Lantern Reach, so these pages are view-only for you. Pilots without a charter join or apply here.")));
        r.press(r.find<TipButton>("BackToPage"));
        r.settle();
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{R::list_close()});
        r.ops.clear();
        // The last snapshot pushed still carries the list, and managing with a list is the case in
        // which auto_op closes. The close just sent must keep this repaint from sending a second
        // one.
        r.sheet->repaint_now();
        r.settle();
        QVERIFY(r.ops.isEmpty());
        QVERIFY(r.find<QWidget>("PageEditor"));
    }

    // Paging words and buttons in both layouts.
    void paging_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QStringList>("notes");
        // Offset 40 is counted from 0 and the words from 1: the rows left are 45 - 40 = 5, so they
        // read 41-45.
        QTest::newRow("narrow, last page") << 600 << 45 << 40 << "41-45 of 45" << true << false << QStringList{};
        QTest::newRow("narrow, first page") << 600 << 45 << 0 << "1-20 of 45" << false << true << QStringList{};
        // Exactly 20 rows fill one page. The narrow layout then has no range words and no buttons
        // at all, which the empty words stand for in the test.
        QTest::newRow("narrow, one page") << 600 << 20 << 0 << "" << false << false << QStringList{};
        // 40 / 20 + 1 is page 3, and 45 charters need 3 pages of 20. The wide layout also puts a
        // note at the end that has been reached.
        QTest::newRow("wide, last page") << 1100 << 45 << 40 << QString::fromUtf8("Page 3 of 3 · 45 charters") << true << false
                                         << QStringList{"LastPage"};
        // A single page is first and last at once, so both notes show, and both buttons stay but
        // are off. The narrow layout drops them instead.
        QTest::newRow("wide, one page") << 1100 << 20 << 0 << QString::fromUtf8("Page 1 of 1 · 20 charters") << false << false
                                        << QStringList{"FirstPage", "LastPage"};
    }
    void paging()
    {
        QFETCH(int, width);
        QFETCH(int, total);
        QFETCH(int, offset);
        QFETCH(QString, words);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        QFETCH(QStringList, notes);
        Dict rec;
        // The last page is short: min(20, 45 - 40) gives 5 rows.
        rec.insert("browse", browse(total, offset, std::min(20, total - offset)));
        Rig r(width, outside(rec));
        // 700 just tells the two widths of the data rows, 600 and 1100, apart. It is not taken
        // from the tab's own rule.
        const bool wide = width > 700;
        QCOMPARE(r.tab()->wide(), wide);
        auto* p = r.find<TipButton>("Previous");
        auto* n = r.find<TipButton>("Next");
        if (words.isEmpty()) {
            QVERIFY(!p && !n && !r.find<QLabel>("Range"));
            return;
        }
        QCOMPARE(r.text_of(wide ? "PageCount" : "Range"), words);
        QVERIFY(p && n);
        QCOMPARE(p->isEnabled(), prev);
        QCOMPARE(n->isEnabled(), next);
        // Each note is checked both ways: it must be there when the row lists it and missing when
        // it does not, so the narrow rows also prove that no note shows.
        for (const QString& note : {QStringLiteral("FirstPage"), QStringLiteral("LastPage")})
            QCOMPARE(r.find<QLabel>(note) != nullptr, notes.contains(note));
        if (prev) {
            r.ops.clear();
            r.press(p);
            // Previous steps back by one page of 20, from 40 to 20, and leaves every other part of
            // the request at its default.
            QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask(QStringLiteral(R"({"offset":%1})").arg(offset - 20).toUtf8().constData())});
        }
    }

    // Filters: the first real style, a chip and the search field each ask from offset 0.
    void filters_ask()
    {
        Dict rec;
        // The list stands at offset 40 on purpose. ask() has offset 0, so the comparisons in
        // r_filters fail if a changed filter keeps the old offset.
        rec.insert("browse", browse(45, 40, 5));
        r_filters(rec);
    }

    void empty_lists_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("line");
        // "recruiting" by itself does not count as a filter the pilot could clear, so its empty
        // list gets the words about founding. In the other rows a single other key is enough for
        // the "Clear a filter" line.
        QTest::newRow("recruiting only") << R"({"recruiting":true})" << "No charter is recruiting yet. Found your own and publish its page.";
        QTest::newRow("fits me") << R"({"fits":true})" << "No charter matches. Clear a filter, or found your own.";
        QTest::newRow("search text") << R"({"q":"ash"})" << "No charter matches. Clear a filter, or found your own.";
        QTest::newRow("a filter") << R"({"lang":"de"})" << "No charter matches. Clear a filter, or found your own.";
    }
    void empty_lists()
    {
        QFETCH(QString, query);
        QFETCH(QString, line);
        Rig r(600, outside(obj(R"({"browse":{"total":0,"rows":[]}})")));
        // The query is written straight into the sheet's own state, with no control pressed, so
        // the repaint after it is needed to draw the line that goes with it.
        r.sheet->recruit_state().insert("q", obj(query.toUtf8().constData()));
        r.sheet->repaint_now();
        r.settle();
        QCOMPARE(r.text_of("NoCharters"), line);
    }

    void hours_note_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("note");
        // Offsets are minutes from UTC. Whole hours are written without minutes: 60 gives UTC+1.
        QTest::newRow("+60") << 60 << "Hours are UTC. Your clock is UTC+1.";
        // The sign is split off before hours and minutes: 330 = 5 * 60 + 30 gives 5:30, written
        // behind the minus.
        QTest::newRow("-330") << -330 << "Hours are UTC. Your clock is UTC-5:30.";
        QTest::newRow("0") << 0 << "Hours are UTC. Your clock is UTC+0.";
        QTest::newRow("+345") << 345 << "Hours are UTC. Your clock is UTC+5:45.";
    }
    void hours_note()
    {
        QFETCH(int, offset);
        QFETCH(QString, note);
        QCOMPARE(R::hours_note(offset), note);
        // The pickers and chips read the one clock source.
        R::local_offset = [offset] { return offset; };
        Rig r(1100, outside(obj(R"({"browse":{"total":0,"rows":[]}})")));
        // The space in front makes sure the note follows other words in the tooltip and is not run
        // together with them.
        QVERIFY(r.find<QComboBox>("Filter_hours")->toolTip().endsWith(u' ' + note));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("text");
        // Equal tiers are written once, T2 and not T2-2, and a single region takes the singular.
        QTest::newRow("one region, one tier") << R"({"regions":1,"tiers":[2,2]})" << QString::fromUtf8("1 region · T2");
        QTest::newRow("two regions, two tiers") << R"({"regions":2,"tiers":[3,4]})" << QString::fromUtf8("2 regions · T3-4");
        // Without regions the tiers are not looked at: [3,4] is given and still only "No land"
        // comes out.
        QTest::newRow("no regions") << R"({"regions":0,"tiers":[3,4]})" << "No land";
        // Tiers that are not two numbers are left out, and the region count stands alone.
        QTest::newRow("tiers not a pair") << R"({"regions":3,"tiers":[1]})" << "3 regions";
    }
    void texts()
    {
        QFETCH(QString, land);
        QFETCH(QString, text);
        QCOMPARE(R::land_text(Var(obj(land.toUtf8().constData()))), text);
        QCOMPARE(R::active_text(0), QStringLiteral("Active today"));
        QCOMPARE(R::active_text(1), QStringLiteral("Active yesterday"));
        QCOMPARE(R::active_text(6), QStringLiteral("Active 6 days ago"));
    }

    // A charter page: the facts, tags and the apply editor with its limit.
    void apply_note()
    {
        // "odd" is not among the styles in LISTS, so the page shows the key itself where a label
        // would stand. The blurb has markup in it for the plain text check.
        Dict rec = obj(R"({"view":{"id":"c4","name":"Ashfall","mode":"apply","members":7,"cap":20,"shard_sum":340.5,
            "land":{"regions":1,"tiers":[2,2]},"active_days":0,"blurb":"We mine <b>deep</b>.","style":["pve","odd"],"hours":["eu"],
            "min_shard":10,"edited_by":"Hask Morrow","can_apply":true}})");
        Rig r(1100, outside(rec));
        QVERIFY(r.find<QWidget>("CharterPage"));
        QVERIFY(!r.find<QWidget>("CharterList"));
        QCOMPARE(r.text_of("Fact_Shardsum"), QStringLiteral("Shard sum 340.5"));
        QCOMPARE(r.text_of("Fact_Land"), QString::fromUtf8("Land 1 region · T2"));
        QCOMPARE(r.text_of("PageBlurb"), QStringLiteral("We mine <b>deep</b>."));
        // QLabel::text() gives back the markup whether or not it is drawn as rich text, so the
        // line above would pass either way. The text format is what proves the tags are shown as
        // typed.
        QCOMPARE(r.find<QLabel>("PageBlurb")->textFormat(), Qt::PlainText);
        QCOMPARE(r.text_of("Tags_style"), QStringLiteral("Play style: PvE, odd"));
        QCOMPARE(r.text_of("MinShard"), QStringLiteral("Asks for Shard 10 or more."));
        auto* apply = r.find<TipButton>("Apply");
        QVERIFY(!apply->isEnabled());
        QCOMPARE(apply->toolTip(), QStringLiteral("Apply: write a short note first."));
        auto* note = r.find<QPlainTextEdit>("Note");
        r.press(note);
        QTest::keyClicks(note, QStringLiteral("Lancer, evenings"));
        // Return makes a new line in the note and does not send it.
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral(" EU "));
        QVERIFY(apply->isEnabled());
        r.press(apply);
        // The note goes out exactly as typed, with the line break and the outer spaces. The search
        // field, by contrast, trims its text.
        QCOMPARE(r.sent("recruit_apply"), (QList<Dict>{Dict{{"op", "recruit_apply"}, {"id", "c4"}, {"note", "Lancer, evenings\n EU "}}}));
        // The button goes off with the press, so a second press cannot send the note twice.
        QVERIFY(!apply->isEnabled());
        // The draft outlives a repaint.
        r.sheet->repaint_now();
        r.settle();
        // The editor is looked up again, since a repaint may have put a new one in place. Its text
        // comes back from the draft kept in the recruit state.
        QCOMPARE(r.find<QPlainTextEdit>("Note")->toPlainText(), QStringLiteral("Lancer, evenings\n EU "));
        // Report sends the page's editor and the first 200 characters.
        r.ops.clear();
        r.press(r.find<TipButton>("ReportPage"));
        QCOMPARE(r.ops, (QList<Dict>{Dict{{"op", "report_player"}, {"name", "Hask Morrow"}, {"reason", "other"},
                                          {"text", "Charter recruitment page of Ashfall."}, {"quote", "We mine <b>deep</b>."}}}));
        // An open application to it drops the draft.
        Dict rec2 = rec;
        rec2.insert("mine", Array{Var(obj(R"({"app":"a1","id":"c4","name":"Ashfall","state":"open","until":100})"))});
        // (a press outside the note ends the typing that holds repaints)
        r.press(r.find<QWidget>("PageName"));
        // Focus must be gone before the push: typing holds rebuilds, and the checks below would
        // then read the old page.
        QVERIFY(!r.find<QPlainTextEdit>("Note")->hasFocus());
        r.push(outside(rec2));
        // Drafts are kept by page id, "note_" and then c4. A key that was removed reads as empty
        // text.
        QCOMPARE(r.sheet->recruit_state().get_text("note_c4"), QString());
        QCOMPARE(r.find<QPlainTextEdit>("Note")->toPlainText(), QString());
    }

    // 301 of 300: the counter warns and Apply is off with the shorten tip; one less turns it on.
    void note_limit()
    {
        Rig r(1100, outside(obj(R"({"view":{"id":"c4","name":"Ashfall","mode":"apply","can_apply":true}})")));
        // Puts in a draft of exactly 300 characters through the state, under the id of the page
        // that is open, so the test need not type them.
        r.sheet->recruit_state().insert("note_c4", QString(300, u'a'));
        r.sheet->repaint_now();
        r.settle();
        auto* note = r.find<QPlainTextEdit>("Note");
        QCOMPARE(r.text_of("NoteCount"), QStringLiteral("300/300"));
        r.press(note);
        // The press sets the caret where it lands, so it is moved to the end before the extra
        // letter is typed.
        note->moveCursor(QTextCursor::End);
        QTest::keyClicks(note, QStringLiteral("b"));
        auto* apply = r.find<TipButton>("Apply");
        // The editor does not cut the note at the limit: 300 + 1 stays as 301, and the counter and
        // the button tell the pilot. The queue's reason field does cut what is typed.
        QCOMPARE(r.text_of("NoteCount"), QStringLiteral("301/300"));
        QVERIFY(!apply->isEnabled());
        QCOMPARE(apply->toolTip(), QStringLiteral("Apply: shorten the note to 300 characters."));
        QCOMPARE(r.find<QLabel>("NoteCount")->palette().color(QPalette::WindowText), Kit::ink(Pal::WARN));
        // Back at 300 the button is on again, so the limit itself is allowed.
        QTest::keyClick(note, Qt::Key_Backspace);
        QVERIFY(apply->isEnabled());
        QCOMPARE(apply->toolTip(), QStringLiteral("Apply: sends your note to Ashfall's recruiters. You hear back in Journal > Alerts."));
    }

    void page_kinds_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("open") << R"({"id":"c1","name":"Tide","mode":"open","can_apply":true,"edited_by":"Ola"})" << QStringList{"Join", "ReportPage"}
                              << QStringList{"Note", "Apply", "MinShard"};
        // A pilot who may not apply sees the reason from "why" in place of a way in. This view
        // names no editor, and no ReportPage is expected.
        QTest::newRow("closed, may not") << R"({"id":"c1","name":"Tide","mode":"closed","can_apply":false,"why":"Joining is by invite."})"
                                         << QStringList{"Why"} << QStringList{"Join", "Note", "Apply", "ReportPage"};
        // "own" outranks the rest: the view also has can_apply and an editor, yet neither the ways
        // in nor the report may show.
        QTest::newRow("own") << R"({"id":"c1","name":"Tide","mode":"apply","own":true,"can_apply":true,"edited_by":"Ola"})" << QStringList{}
                             << QStringList{"Join", "Note", "Apply", "ReportPage", "Why"};
        // "hidden" outranks mode, can_apply and blurb, which are all set here to show that none of
        // them gets through.
        QTest::newRow("hidden") << R"({"id":"c1","name":"Tide","hidden":true,"mode":"open","can_apply":true,"blurb":"x"})"
                                << QStringList{"PageBack", "PageName", "PageHidden"} << QStringList{"Join", "PageBlurb", "ModePill", "PageFacts"};
    }
    void page_kinds()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        Dict rec;
        rec.insert("view", obj(view.toUtf8().constData()));
        Rig r(600, outside(rec));
        for (const QString& n : shown) QVERIFY2(r.find<QWidget>(n), qPrintable(n));
        for (const QString& n : absent) QVERIFY2(!r.find<QWidget>(n), qPrintable(n));
        // Of these rows only "open" has a Join. It sends the same request as Apply, with an empty
        // note.
        if (auto* join = r.find<TipButton>("Join")) {
            r.press(join);
            QCOMPARE(r.sent("recruit_apply"), (QList<Dict>{Dict{{"op", "recruit_apply"}, {"id", "c1"}, {"note", ""}}}));
        }
        r.ops.clear();
        r.press(r.find<TipButton>("PageBack"));
        // Every kind of page needs its way back. Leaving is a view request with an empty id.
        QCOMPARE(r.ops, (QList<Dict>{Dict{{"op", "recruit_view"}, {"id", ""}}}));
    }

    // The pilot's applications: the open one with its clock and Withdraw, a declined reason quoted.
    void applications()
    {
        Kit::test_now = 1000.0;
        // The open application runs out at 1124200, which is 1123200 s after the fixed clock of
        // 1000, or 13 * 86400: exactly 13 days, written 13d 00h.
        Dict rec = obj(R"({"open":1,"mine":[{"app":"a1","id":"c4","name":"Ashfall","state":"open","until":1124200},
            {"app":"a2","id":"c5","name":"<i>Gloam</i>","state":"declined","reason":"Too new."}]})");
        // With the list there the build has nothing to ask, and the applications are shown beside
        // it.
        rec.insert("browse", browse(1, 0, 1));
        Rig r(600, outside(rec));
        QVERIFY(r.shows_text(QStringLiteral("1 of 3 open")));
        const QList<QLabel*> states = r.all<QLabel>("AppState");
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0)->text(), QStringLiteral("Waiting, 13d 00h left"));
        QCOMPARE(states.at(1)->text(), QStringLiteral("Declined"));
        QCOMPARE(r.text_of("AppReason"), QStringLiteral("\"Too new.\""));
        // Two applications, one button: the declined one has nothing to withdraw.
        QCOMPARE(r.all<TipButton>("Withdraw").size(), 1);
        QCOMPARE(r.all<ElideLabel>("AppName").at(1)->text(), QStringLiteral("<i>Gloam</i>"));
        r.ops.clear();
        r.press(r.find<TipButton>("Withdraw"));
        QCOMPARE(r.ops, (QList<Dict>{Dict{{"op", "recruit_withdraw"}, {"app", "a1"}}}));
        // Withdraw stays in place but off until a snapshot changes the list, so it cannot be sent
        // twice.
        QVERIFY(!r.find<TipButton>("Withdraw")->isEnabled());
    }

    // Editor and queue by right; a member with neither sees the summary.
    void rights_data()
    {
        QTest::addColumn<bool>("can_page");
        QTest::addColumn<bool>("can_review");
        QTest::newRow("both") << true << true;
        QTest::newRow("neither") << false << false;
        QTest::newRow("review only") << false << true;
    }
    void rights()
    {
        QFETCH(bool, can_page);
        QFETCH(bool, can_review);
        // The page has been saved (edited_at 9) but is not listed, which is what makes the summary
        // say "Not published".
        Dict rec = obj(R"({"page":{"mode":"apply","listed":false,"edited_at":9}})");
        rec.insert("can_page", can_page);
        rec.insert("can_review", can_review);
        Rig r(1100, member(rec), "recruit");
        QVERIFY(r.find<TipButton>("BrowseCharters") && r.find<TipButton>("RecruitHelp"));
        QCOMPARE(r.find<QWidget>("PageEditor") != nullptr, can_page);
        // Editor and summary exclude each other and hang on can_page alone. The queue hangs on
        // can_review alone, so "review only" shows summary and queue together.
        QCOMPARE(r.find<QWidget>("PageSummary") != nullptr, !can_page);
        QCOMPARE(r.find<QWidget>("Queue") != nullptr, can_review);
        if (!can_page) QCOMPARE(r.text_of("NotPublished"), QStringLiteral("Not published. A lead or quartermaster publishes it."));
        if (can_review) QCOMPARE(r.text_of("NoApps"), QStringLiteral("No applications. Set the join mode to Apply and list the page to receive them."));
    }

    // The draft lives while edited_at stays; a new save replaces it. Listed starts on for a
    // page never saved; with tags_max 2 a third style turns itself off.
    void page_draft()
    {
        Dict rec = obj(R"({"can_page":true,"page":{"mode":"closed","listed":false,"edited_at":0,"blurb":""}})");
        Dict lists = obj(LISTS);
        // LISTS has no tags_max, so this test adds one to a copy. Three styles exist against a
        // limit of 2, which leaves one to be refused.
        lists.insert("tags_max", 2);
        rec.insert("lists", lists);
        Rig r(1100, member(rec), "recruit");
        QCOMPARE(r.text_of("Count"), QStringLiteral("Not saved yet"));
        auto* listed = r.find<QCheckBox>("Listed");
        // The block says listed false, but with edited_at 0 the draft starts with the box on. The
        // press below therefore turns it off, an edit the later checks can recognise.
        QVERIFY(listed->isChecked());
        QCOMPARE(r.text_of("TagCaption_style"), QStringLiteral("Play style, up to 2"));
        QCOMPARE(r.text_of("TagCaption_lang"), QStringLiteral("Languages"));
        QCOMPARE(r.find<KitButton>("Tag_lang_en")->toolTip(), QStringLiteral("English: adds it to your page."));
        r.press(listed);
        r.press(r.find<KitButton>("Tag_style_trade"));
        r.press(r.find<KitButton>("Tag_style_pve"));
        r.press(r.find<KitButton>("Tag_style_pvp"));
        // Trade and PvE already fill the two places. The third press turns itself off again and
        // does not push out an earlier choice.
        QVERIFY(!r.find<KitButton>("Tag_style_pvp")->isChecked());
        QVERIFY(r.find<KitButton>("Tag_style_pve")->isChecked());
        // Another change of the block with the same edited_at keeps every edit.
        Dict same = rec;
        // An application and a new right change the block and bring in the queue, so the tab is
        // built again. edited_at stays 0, and that is what keeps the draft.
        same.insert("apps", Array{Var(obj(R"({"app":"q1","pilot":"Nell Ashby","shard":12,"until":0,"note":"Hi"})"))});
        same.insert("can_review", true);
        r.push(member(same));
        QVERIFY(r.find<QWidget>("Queue"));
        QVERIFY(!r.find<QCheckBox>("Listed")->isChecked());
        QVERIFY(r.find<KitButton>("Tag_style_trade")->isChecked());
        r.ops.clear();
        r.press(r.find<TipButton>("SavePage"));
        // Styles go out in the order they were pressed, trade before pve, not in the order of the
        // lists. Parts never touched are sent too, as 0 or empty, so the request holds the whole
        // page.
        QCOMPARE(r.sent("recruit_page"), (QList<Dict>{Dict{{"op", "recruit_page"}, {"mode", "closed"}, {"listed", false}, {"blurb", ""},
                                                           {"min_shard", 0}, {"style", Array{"trade", "pve"}}, {"lang", Array{}},
                                                           {"hours", Array{}}, {"bands", Array{}}}}));
        // A save by anyone replaces the draft with the saved page.
        Dict saved = same;
        // edited_at goes from 0 to 77, so the saved page takes the draft's place. The unsaved
        // trade tag has to go with it, which the check on Tag_style_trade proves.
        saved.insert("page", obj(R"({"mode":"apply","listed":true,"edited_at":77,"edited_by":"Orrin Vale","style":["pvp"]})"));
        r.push(member(saved));
        QCOMPARE(r.text_of("Count"), QStringLiteral("Saved by Orrin Vale"));
        QVERIFY(r.find<QCheckBox>("Listed")->isChecked());
        QVERIFY(r.find<KitButton>("Tag_style_pvp")->isChecked());
        QVERIFY(!r.find<KitButton>("Tag_style_trade")->isChecked());
        QCOMPARE(r.find<QComboBox>("JoinMode")->currentData().toString(), QStringLiteral("apply"));
    }

    // Page text over its limit turns Save off; empty text may be saved.
    void page_text_limit()
    {
        Dict rec = obj(R"({"can_page":true,"page":{"mode":"open","listed":true,"edited_at":3}})");
        Rig r(1100, member(rec), "recruit");
        auto* save = r.find<TipButton>("SavePage");
        // The page has no blurb, so this is the check that empty text may be saved.
        QVERIFY(save->isEnabled());
        auto* text = r.find<QPlainTextEdit>("PageText");
        // Set in one go and not typed. The text is kept at 601 and only Save goes off. LISTS holds
        // no limit for page text, so the 600 is the tab's own.
        text->setPlainText(QString(601, u'x'));
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->toolTip(), QStringLiteral("Save page: shorten the text to 600 characters."));
        QCOMPARE(r.text_of("PageCount"), QStringLiteral("601/600"));
    }

    // The queue: Accept, Decline with the typed reason (at most 140), Report the note.
    void queue()
    {
        Kit::test_now = 100.0;
        // 3761 - 100 = 3661 s, or 1 h, 1 min and 1 s. The odd second is dropped and the minutes
        // take two digits: 1h 01m.
        Dict rec = obj(R"({"can_review":true,"apps":[{"app":"q1","pilot":"<b>Nell</b>","shard":12,"until":3761,"note":"I fly a Lancer."}]})");
        Rig r(1100, member(rec), "recruit");
        QCOMPARE(r.text_of("AppShard"), QStringLiteral("Shard 12"));
        QCOMPARE(r.text_of("AppLeft"), QStringLiteral("1h 01m left"));
        QCOMPARE(r.text_of("AppNote"), QStringLiteral("I fly a Lancer."));
        QCOMPARE(r.find<ElideLabel>("AppPilot")->text(), QStringLiteral("<b>Nell</b>"));
        auto* reason = r.find<QLineEdit>("Reason");
        r.type(reason, QString(150, u'r'));
        // The field itself stops at 140 of the 150 letters typed, so the request needs no check of
        // its length.
        QCOMPARE(reason->text().size(), 140);
        reason->clear();
        r.type(reason, QStringLiteral("Full for now."));
        r.press(r.find<TipButton>("Decline"));
        r.press(r.find<TipButton>("ReportNote"));
        r.press(r.find<TipButton>("Accept"));
        // All three presses fall on the same row, and ops keeps their order. A decline carries the
        // reason, an accept has no such key, and the report names the pilot with the markup as it
        // came.
        QCOMPARE(r.ops, (QList<Dict>{Dict{{"op", "recruit_answer"}, {"app", "q1"}, {"accept", false}, {"reason", "Full for now."}},
                                     Dict{{"op", "report_player"}, {"name", "<b>Nell</b>"}, {"reason", "harassment"},
                                          {"text", "Charter application note."}, {"quote", "I fly a Lancer."}},
                                     Dict{{"op", "recruit_answer"}, {"app", "q1"}, {"accept", true}}}));
        // The pressed Accept, disabled, hands no focus to the reason field: the answer repaints.
        QVERIFY(!reason->hasFocus());
        // If the reason field had taken the focus, this push would be held as typing and the empty
        // queue would not show.
        r.push(member(obj(R"({"can_review":true,"apps":[]})")));
        QVERIFY(r.find<QWidget>("NoApps"));
    }

    // Every control carries a tooltip and nothing reaches past the pane, in each layout.
    void tooltips_and_fit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("recruit");
        // The long charter name, three styles and two languages make the row as wide as it is
        // likely to get, to strain the narrow layout.
        const QString list = R"({"browse":{"total":45,"offset":20,"rows":[{"id":"c1","name":"A very long charter name that goes on and on and on",
            "mode":"open","members":3,"cap":9,"style":["pve","pvp","trade"],"lang":["en","de"],"land":{"regions":2,"tiers":[1,2]}}]},
            "mine":[{"app":"a","id":"c1","name":"Tide","state":"open","until":50}]})";
        const QString page = R"({"view":{"id":"c1","name":"Tide","mode":"apply","can_apply":true,"edited_by":"Ola","blurb":"x","style":["pve"],"hours":["eu"]}})";
        const QString own = R"({"can_page":true,"can_review":true,"page":{"edited_at":2,"edited_by":"Vessa Kade"},
            "apps":[{"app":"q","pilot":"Nell","shard":3,"until":60,"note":"Hello there."}]})";
        QTest::newRow("list, narrow") << 560 << false << list;
        QTest::newRow("list, wide") << 1100 << false << list;
        QTest::newRow("page, narrow") << 560 << false << page;
        QTest::newRow("own, narrow") << 560 << true << own;
        QTest::newRow("own, wide") << 1100 << true << own;
    }
    void tooltips_and_fit()
    {
        QFETCH(int, width);
        QFETCH(bool, member);
        QFETCH(QString, recruit);
        const Dict rec = obj(recruit.toUtf8().constData());
        // The bool named member hides the function member() in here, which is why the snapshot is
        // made through member_snap.
        Rig r(width, member ? this->member_snap(rec) : outside(rec), member ? QStringLiteral("recruit") : QString());
        CharterRecruitTab* tab = r.tab();
        QVERIFY(tab);
        int controls = 0;
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            // Hidden widgets may have no real place or size yet, so they are left out of both
            // checks.
            if (!w->isVisible()) continue;
            // Positions are relative to each widget's own parent, so they are mapped to the tab
            // first. QRect::right() is x + width - 1: a widget flush with a pane 500 wide ends at
            // 499.
            const QRect at(w->mapTo(tab, QPoint(0, 0)), w->size());
            QVERIFY2(at.right() <= tab->width(), qPrintable(w->objectName() + QStringLiteral(" reaches past the pane")));
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
            // (a spinner's own line edit shows the spinner's tooltip)
            if (!control || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
            // Counted so that a tab that came up empty fails below and does not pass for want of
            // anything to check.
            ++controls;
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName() + QStringLiteral(" has no tooltip")));
        }
        QVERIFY(controls >= 4);
    }

private:
    // Gives member() a second name for tooltips_and_fit, where a fetched variable covers the first
    // one.
    static Dict member_snap(const Dict& rec) { return member(rec); }
    // One Rig serves all the steps, so the filters add up: each request has to carry the choices
    // made before it. ops is cleared between steps so that each comparison sees one request.
    void r_filters(const Dict& rec)
    {
        Rig r(1100, outside(rec));
        r.ops.clear();
        // Entry 0 of the picker is not a style of the lists, so index 1 is the first pair, pve.
        r.pick(r.find<QComboBox>("Filter_style"), 1);
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask(R"({"style":"pve"})")});
        r.ops.clear();
        r.press(r.find<KitButton>("Chip_fits"));
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask(R"({"style":"pve","fits":true})")});
        r.ops.clear();
        // The spaces around the word must be gone from the request. Only one ask may follow, so
        // typing by itself sends nothing and Return does.
        r.type(r.find<QLineEdit>("RecruitSearch"), QStringLiteral("  ash  "));
        QTest::keyClick(r.find<QLineEdit>("RecruitSearch"), Qt::Key_Return);
        QCOMPARE(r.sent("recruit_browse"), QList<Dict>{ask(R"({"q":"ash","style":"pve","fits":true})")});
        r.ops.clear();
        r.press(r.find<TipButton>("ListingView"));
        // The first row of a list at offset 40 is c40, so the button takes its id from the row and
        // not from a position on the page.
        QCOMPARE(r.ops, (QList<Dict>{Dict{{"op", "recruit_view"}, {"id", "c40"}}}));
    }
};

// Supplies main() with the Qt application the widgets need. The moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(CharterRecruitTest)
#include "charter_recruit_test.moc"
