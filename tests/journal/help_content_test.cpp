// The help content without widgets: opening, Back and the topics that hide (skills, streaks,
// point mode), the bodies of the runtime modes, the article markup and what it lets through,
// and the index with its folding, Best match, counts and first hit.

#include "art/live_content.h"
#include "engine/json.h"
#include "journal/help_codex.h"
#include "journal/help_content.h"

#include <QRegularExpression>
#include <QtTest>

using engine::Dict;

namespace {

// Tests HelpContent and HelpCodex as plain objects over a small set of topics built here, and at
// the end checks the shipped topics for missing ids and unknown tags. The navigation and index
// tables send a script of steps through run on a loaded HelpContent, then compare the current
// topic and history or the index. rows_of flattens an index to one short string a row, so a whole
// index reads as a list. Hiding runs through these cases: a topic hidden by skills, streaks or
// point mode has to drop out of opening, Back, counts and hits alike.
Dict fixture()
{
    // The raw string needs its own delimiter because the text holds a closing bracket followed by
    // a quote, as in the gear guide's title, which would end a plain one. The topics are picked
    // for their edge cases: login stands in two categories, secret is listed while searching,
    // scanner is hidden in point mode, and skills has a body for each of the three modes.
    const auto parsed = engine::json::parse_object(QByteArray(R"json({
      "home": "welcome",
      "categories": [
        {"title": "Getting started", "topics": ["welcome", "login", "guest"]},
        {"title": "Skills", "topics": ["skills", "tiers", "warrant_streaks", "login"]},
        {"title": "Gear", "topics": ["gear_guide", "scanner"]},
        {"title": "Deep", "topics": ["secret"], "search_only": true}
      ],
      "topics": {
        "welcome": {"title": "Welcome", "body": "[b]Start[/b]\nSee [url=login]Logging in[/url]."},
        "login": {"title": "Logging in", "body": "Type your [b]Pilot name[/b]."},
        "guest": {"title": "Guest pilots", "body": "A guest keeps no password. Ask the [color=#ff0000]dock[/color]."},
        "skills": {"title": "Skills", "body": "Skills grow.", "by_doing_body": "Skills grow by doing.",
                   "point_body": "Skills take points."},
        "tiers": {"title": "Tiers", "body": "Tier text."},
        "warrant_streaks": {"title": "Warrant streaks", "body": "Streak text."},
        "gear_guide": {"title": "Gear guide (interactive)", "body": "Pick a module.", "point_body": "Gear in points."},
        "scanner": {"title": "Scanners", "body": "Scan a login beacon.", "point_hidden": true},
        "secret": {"title": "Deep space", "body": "Far out."}
      }
    })json"));
    return parsed ? *parsed : Dict();
}

// Streaks are left as they start, which is off: this is why Skills counts three topics in the
// index rows although the fixture lists four.
HelpContent loaded(bool skills = true)
{
    HelpContent c;
    c.load(fixture());
    c.set_skills_on(skills);
    return c;
}

// Runs a script of steps: "open X", "back", "skills on|off", "streaks on|off", "modes BD PM".
void run(HelpContent& c, const QStringList& steps)
{
    for (const QString& step : steps) {
        const QStringList w = step.split(u' ');
        if (w[0] == u"open") c.open(w.value(1));
        else if (w[0] == u"back") c.back();
        else if (w[0] == u"skills") c.set_skills_on(w[1] == u"on");
        else if (w[0] == u"streaks") c.set_streaks_on(w[1] == u"on");
        else if (w[0] == u"modes") c.set_runtime_modes(w[1] == u"1", w[2] == u"1");
        // Called after each step, because a mode step may have hidden the current topic; the rows
        // below expect the script to end on home in that case.
        c.settle_current();
    }
}

// The index as one line a row: "#N text" a count, "H:title" a heading ("H+" with room above),
// "C:title:count:+|-" a category open or folded, "T:id" a topic (">" indented, "*" picked),
// "L" the Licenses row, "0" the no match line.
QStringList rows_of(const HelpContent::Index& index)
{
    QStringList out;
    for (const HelpContent::Row& r : index.rows) {
        switch (r.kind) {
        case HelpContent::Row::Count: out << QStringLiteral("#%1 %2").arg(r.count).arg(r.text); break;
        case HelpContent::Row::Heading: out << QStringLiteral("H%1:%2").arg(r.gap ? "+" : "", r.text); break;
        case HelpContent::Row::Category:
            out << QStringLiteral("C:%1:%2:%3").arg(r.text).arg(r.count).arg(r.folded ? "-" : "+");
            break;
        case HelpContent::Row::Topic:
            out << QStringLiteral("T:%1%2%3").arg(r.indented ? ">" : "", r.id, r.picked ? "*" : "");
            break;
        case HelpContent::Row::Licenses: out << QStringLiteral("L%1").arg(r.picked ? "*" : ""); break;
        case HelpContent::Row::NoMatch: out << QStringLiteral("0"); break;
        }
    }
    return out;
}

// In the order the markup rows expect them: heading, bold words, link, rule.
const HelpCodex::Tones TONES{QColor("#a0a0a0"), QColor("#fefefe"), QColor("#3399ff"), QColor("#404040")};

}  // namespace

class HelpContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigation_data()
    {
        QTest::addColumn<bool>("skills");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("history");
        // The first open of a script leaves no entry, as nothing was open before it, so the
        // history holds login alone. A hidden topic opens home instead, and that move does count
        // as an entry.
        QTest::newRow("hidden tiers opens home with an entry")
            << false << QStringList{"open login", "open tiers"} << "welcome" << QStringList{"login"};
        QTest::newRow("then Back returns")
            << false << QStringList{"open login", "open tiers", "back"} << "login" << QStringList{};
        // When a mode hides the topic being read, home takes its place without an entry, so Back
        // cannot lead to the hidden topic.
        QTest::newRow("skills off on tiers: home, no entry")
            << true << QStringList{"open tiers", "skills off"} << "welcome" << QStringList{};
        QTest::newRow("streaks off on their topic")
            << true << QStringList{"streaks on", "open login", "open warrant_streaks", "streaks off"} << "welcome"
            << QStringList{"login"};
        QTest::newRow("the current topic again adds nothing")
            << true << QStringList{"open login", "open login"} << "login" << QStringList{};
        // Four opens leave welcome, login and guest behind, and three Backs use them up in
        // reverse, which ends on welcome.
        QTest::newRow("three opens, three Backs")
            << true << QStringList{"open welcome", "open login", "open guest", "open tiers", "back", "back", "back"}
            << "welcome" << QStringList{};
        QTest::newRow("Back with no history")
            << true << QStringList{"open login", "back", "back"} << "login" << QStringList{};
        QTest::newRow("an unknown id opens home")
            << true << QStringList{"open login", "open nowhere"} << "welcome" << QStringList{"login"};
        QTest::newRow("point_hidden in point mode")
            << true << QStringList{"modes 0 1", "open scanner"} << "welcome" << QStringList{};
        QTest::newRow("point mode hides the current topic")
            << true << QStringList{"open scanner", "modes 0 1"} << "welcome" << QStringList{};
        QTest::newRow("licenses is always allowed")
            << false << QStringList{"open login", "open licenses"} << "licenses" << QStringList{"login"};
        // The entry for tiers was made while skills were on. Back takes it off the history, finds
        // it hidden and ends on home.
        QTest::newRow("Back onto a topic hidden since")
            << true << QStringList{"open tiers", "open login", "skills off", "back"} << "welcome" << QStringList{};
    }
    void navigation()
    {
        QFETCH(bool, skills);
        QFETCH(QStringList, steps);
        QFETCH(QString, current);
        QFETCH(QStringList, history);
        HelpContent c = loaded(skills);
        run(c, steps);
        QCOMPARE(c.current(), current);
        QCOMPARE(c.history(), history);
    }

    void pages_of_their_own()
    {
        HelpContent c = loaded(false);
        // The fixture has no topic named licenses, so its title and category come from the class.
        // It can be opened and yet is not listed.
        QCOMPARE(c.title("licenses"), QString("Licenses"));
        QCOMPARE(c.category_of("licenses"), QString("About"));
        QVERIFY(!c.listed("licenses"));
        QVERIFY(c.listed("login"));
        QVERIFY(!c.listed("tiers"));  // skills are off
        QVERIFY(!c.listed("nowhere"));
        QCOMPARE(c.category_of("login"), QString("Getting started"));
        // Empty content: the one missing-content article.
        HelpContent empty;
        empty.load(Dict());
        empty.open("login");
        QCOMPARE(empty.current(), QString("welcome"));
        QCOMPARE(empty.title("welcome"), QString("Help"));
        QCOMPARE(empty.body("welcome"), QString("Help content is missing from this build."));
    }

    void bodies_follow_the_modes_data()
    {
        QTest::addColumn<bool>("by_doing");
        QTest::addColumn<bool>("point");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("gear_title");
        QTest::newRow("neither") << false << false << "Skills grow." << "Gear guide (interactive)";
        QTest::newRow("by doing") << true << false << "Skills grow by doing." << "Gear guide (interactive)";
        // With both flags set the point body wins over the by doing body. In point mode the gear
        // guide's title also loses the word in brackets, as its text body stands in for the
        // interactive page.
        QTest::newRow("points win") << true << true << "Skills take points." << "Gear guide";
        QTest::newRow("points") << false << true << "Skills take points." << "Gear guide";
    }
    void bodies_follow_the_modes()
    {
        QFETCH(bool, by_doing);
        QFETCH(bool, point);
        QFETCH(QString, body);
        QFETCH(QString, gear_title);
        HelpContent c = loaded();
        // The call reports whether the modes changed, and both start off, so the answer is true
        // exactly when one of the two is turned on.
        QCOMPARE(c.set_runtime_modes(by_doing, point), by_doing || point);
        QCOMPARE(c.body("skills"), body);
        QCOMPARE(c.title("gear_guide"), gear_title);
        // Turning the modes off again gives the bodies back.
        c.set_runtime_modes(false, false);
        QCOMPARE(c.body("skills"), QString("Skills grow."));
    }

    void text_size_stops()
    {
        HelpContent c;
        QCOMPARE(c.text_px(), 14);
        // Twenty steps are more than the range holds, so the size must stop at 11 on its own;
        // step_text then returns false to tell that nothing moved.
        for (int i = 0; i < 20; ++i) c.step_text(-1);
        QCOMPARE(c.text_px(), 11);
        QVERIFY(!c.step_text(-1));
        for (int i = 0; i < 20; ++i) c.step_text(1);
        QCOMPARE(c.text_px(), 22);
    }

    void markup_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("heading_px");
        QTest::addColumn<QStringList>("holds");
        QTest::addColumn<QStringList>("lacks");
        // A line that is one bold run, with or without a colon after it, becomes a heading: upper
        // case, the colon dropped, and the heading tone in place of the bold one.
        QTest::newRow("a lone bold run and colon is a heading")
            << "[b]Where to start[/b]:" << 13
            << QStringList{"<b><span style=\"color:#a0a0a0; font-size:13px\">WHERE TO START</span></b>"}
            << QStringList{"START:", "START</span></b>:", "#fefefe"};
        QTest::newRow("a later heading has a spacer")
            << "Intro.\n[b]Next[/b]" << 11 << QStringList{"Intro.<br><span style=\"font-size:6px\">&nbsp;</span><br><b>", "NEXT"}
            << QStringList{};
        QTest::newRow("bold mid-line in pearl")
            << "Type your [b]Pilot name[/b] here" << 13
            << QStringList{"Type your <b><span style=\"color:#fefefe\">Pilot name</span></b> here"} << QStringList{"PILOT"};
        // The rule takes the place of both line breaks, so no break tag may remain beside it.
        QTest::newRow("an empty line is a rule")
            << "One.\n\nTwo." << 13 << QStringList{"One.<table", "bgcolor=\"#404040\"", "</table>Two."}
            << QStringList{"<br>"};
        QTest::newRow("a topic link")
            << "See [url=tiers]Tiers[/url]." << 13
            << QStringList{"See <a href=\"topic:tiers\" style=\"color:#3399ff; text-decoration:none\">Tiers</a>."}
            << QStringList{};
        // Colours are written back with their opacity in front, so #ff0000 comes out as #ffff0000.
        QTest::newRow("colour and size")
            << "[color=#ff0000]red[/color] [size=18]big[/size]" << 13
            << QStringList{"<span style=\"color:#ffff0000\">red</span>", "<span style=\"font-size:18px\">big</span>"}
            << QStringList{};
        // The text is escaped in full: an ampersand that already starts an entity is escaped too,
        // so the reader sees the text exactly as it was typed.
        QTest::newRow("html shows as text")
            << "<img src=\"file:///etc/passwd\"> <a href=\"http://x\">x</a> &amp;" << 13
            << QStringList{"&lt;img src=&quot;file:///etc/passwd&quot;&gt;", "&lt;a href=&quot;http://x&quot;&gt;", "&amp;amp;"}
            << QStringList{"<img", "<a href=\"http"};
        QTest::newRow("a link outside the topics shows as text")
            << "[url=file:///etc/passwd]x[/url] [url=https://x.org]y[/url]" << 13
            << QStringList{"[url=file:///etc/passwd]x[/url]", "[url=https://x.org]y[/url]"} << QStringList{"<a"};
        // A size of 18 is read and 99 is refused, so a value outside the range leaves the whole
        // tag as text. A closing tag with no opening one is treated the same way.
        QTest::newRow("other tags and bad values show as text")
            << "[img]a.png[/img] [color=url(x)]c[/color] [size=99]s[/size] [/b]" << 13
            << QStringList{"[img]a.png[/img]", "[color=url(x)]c[/color]", "[size=99]s[/size]", "[/b]"}
            << QStringList{"<span"};
        // The escapes must become brackets after the tags are read; done earlier, the result would
        // be taken for a bold run.
        QTest::newRow("bracket escapes")
            << "[lb]b[rb]plain[lb]/b[rb]" << 13 << QStringList{"[b]plain[/b]"} << QStringList{"<b>"};
        // The run is closed at the line end and opened again on the next, so the html stays
        // balanced in each line. The first line is bold to its end but is no heading, since its
        // run does not close there.
        QTest::newRow("bold across a line stays closed per line")
            << "[b]one\ntwo[/b] three" << 13
            << QStringList{"<b><span style=\"color:#fefefe\">one</span></b><br><b><span style=\"color:#fefefe\">two</span></b> three"}
            << QStringList{"ONE"};
    }
    void markup()
    {
        QFETCH(QString, body);
        QFETCH(int, heading_px);
        QFETCH(QStringList, holds);
        QFETCH(QStringList, lacks);
        const QString html = HelpCodex::article(body, heading_px, TONES);
        for (const QString& h : holds) QVERIFY2(html.contains(h), qPrintable(html));
        for (const QString& l : lacks) QVERIFY2(!html.contains(l), qPrintable(html));
    }

    void links_and_plain_text()
    {
        // topic_of undoes the href that article writes; an address without the topic prefix gives
        // an empty id.
        QCOMPARE(HelpCodex::topic_of("topic:tiers"), QString("tiers"));
        QCOMPARE(HelpCodex::topic_of("file:///etc/passwd"), QString());
        QCOMPARE(HelpCodex::topic_of("https://x.org"), QString());
        // The result is the text as a reader sees it: a link keeps its words and loses its target,
        // and the escapes turn into brackets.
        QCOMPARE(HelpCodex::plain("[b]Bold[/b] and [url=x]link[/url] [color=red]c[/color] [lb]b[rb]"),
                 QString("Bold and link c [b]"));
    }

    void index_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("hits");
        // hits holds topics of folded categories too, and login once although two categories list
        // it. Deep is left out because it is listed while searching and not otherwise.
        QTest::newRow("desktop: only the current topic's category opens")
            << "" << true << QStringList{"open guest"}
            << QStringList{"C:Getting started:3:+", "T:>welcome", "T:>login", "T:>guest*", "C:Skills:3:-",
                           "C:Gear:2:-", "H+:About", "L"}
            << QStringList{"welcome", "login", "guest", "skills", "tiers", "gear_guide", "scanner", "licenses"};
        QTest::newRow("phone never folds")
            << "" << false << QStringList{"open guest"}
            << QStringList{"H:Getting started", "T:welcome", "T:login", "T:guest*", "H+:Skills", "T:skills", "T:tiers",
                           "T:login", "H+:Gear", "T:gear_guide", "T:scanner", "H+:About", "L"}
            << QStringList{"welcome", "login", "guest", "skills", "tiers", "gear_guide", "scanner", "licenses"};
        // login matches at the start of its title and moves up to Best match, so neither of its
        // categories lists it again. welcome matches through the label of its link and scanner
        // through its body, which makes three.
        QTest::newRow("best match once, a body match in its category")
            << "log" << true << QStringList{"open welcome"}
            << QStringList{"#3 3 results for \"log\"", "H:Best match", "T:login", "H+:Getting started", "T:welcome*",
                           "H+:Gear", "T:scanner"}
            << QStringList{"login", "welcome", "scanner"};
        // login shows in two categories but counts as one result. The title Guest pilots holds the
        // word further in and gets no Best match, unlike Logging in for log, which begins with it.
        QTest::newRow("two categories count once")
            << "pilot" << true << QStringList{}
            << QStringList{"#2 2 results for \"pilot\"", "H:Getting started", "T:login", "T:guest", "H+:Skills",
                           "T:login"}
            << QStringList{"login", "guest"};
        QTest::newRow("search_only lists while searching, singular count")
            << "  Far " << true << QStringList{}
            << QStringList{"#1 1 result for \"Far\"", "H:Deep", "T:secret"} << QStringList{"secret"};
        QTest::newRow("white space is no search")
            << "   " << true << QStringList{}
            << QStringList{"C:Getting started:3:-", "C:Skills:3:-", "C:Gear:2:-", "H+:About", "L"}
            << QStringList{"welcome", "login", "guest", "skills", "tiers", "gear_guide", "scanner", "licenses"};
        // No topic of the fixture holds this word; the Licenses row has search words of its own.
        QTest::newRow("licences words give one")
            << "fonts" << true << QStringList{} << QStringList{"#1 1 result for \"fonts\"", "H:About", "L"}
            << QStringList{"licenses"};
        QTest::newRow("a hidden topic is not counted")
            << "tier" << true << QStringList{"skills off"}
            << QStringList{"#0 0 results for \"tier\"", "0"} << QStringList{};
        // The word stands in the guest body as a tag name; a match here would mean the raw body
        // was searched instead of its plain text.
        QTest::newRow("a tag word finds nothing")
            << "color" << true << QStringList{} << QStringList{"#0 0 results for \"color\"", "0"} << QStringList{};
        QTest::newRow("a link word finds nothing")
            << "url" << true << QStringList{} << QStringList{"#0 0 results for \"url\"", "0"} << QStringList{};
        QTest::newRow("point mode hides")
            << "scan" << true << QStringList{"modes 0 1"} << QStringList{"#0 0 results for \"scan\"", "0"}
            << QStringList{};
    }
    void index()
    {
        QFETCH(QString, search);
        QFETCH(bool, desktop);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, hits);
        HelpContent c = loaded();
        run(c, steps);
        const HelpContent::Index i = c.index(search, desktop);
        QCOMPARE(rows_of(i), rows);
        QCOMPARE(i.hits, hits);
    }

    void folding_by_the_player()
    {
        HelpContent c = loaded();
        c.open("guest");
        // Folding the current topic's category keeps it folded through refills.
        c.toggle_category("Getting started", true);
        // In toggle_category true folds and false opens. The index is read twice on purpose: the
        // first reading must not unfold the category of the current topic for the second.
        QCOMPARE(rows_of(c.index("", true)).first(), QString("C:Getting started:3:-"));
        QCOMPARE(rows_of(c.index("", true)).first(), QString("C:Getting started:3:-"));
        // Opening Gear by its row keeps it open; opening a topic of Skills unfolds Skills and
        // folds nothing the player opened.
        c.toggle_category("Gear", false);
        c.open("tiers");
        const QStringList rows = rows_of(c.index("", true));
        QVERIFY(rows.contains("C:Skills:3:+"));
        QVERIFY(rows.contains("C:Gear:2:+"));
        QVERIFY(rows.contains("T:>tiers*"));
        // A topic of the folded category, opened, unfolds it.
        c.open("login");
        QVERIFY(rows_of(c.index("", true)).contains("C:Getting started:3:+"));
    }

    void enter_opens_the_first_hit()
    {
        HelpContent c = loaded();
        QCOMPARE(c.first_hit("log"), QString("login"));
        QCOMPARE(c.first_hit("pass"), QString("guest"));  // a body match in category order
        QCOMPARE(c.first_hit("fonts"), QString("licenses"));
        // White space must not open the first topic of the list, so first_hit gives an empty id,
        // as it does when nothing matches.
        QCOMPARE(c.first_hit("   "), QString());
        QCOMPARE(c.first_hit("zzz"), QString());
        const HelpContent::Index i = c.index("log", true);
        // first is a position among the rows, not among the hits, where login is number 0.
        QCOMPARE(i.first, 2);  // the count and the Best match heading come first
    }

    // The shipped topics: every id the client opens exists, every category entry resolves, and
    // the bodies use only the tags the article reads.
    void shipped_content()
    {
        const Dict shipped = LiveContent::bundled_data(QStringLiteral("help")).to_dict();
        QVERIFY(!shipped.empty());
        const Dict topics = shipped.get_dict("topics");
        QStringList wanted{"fitting", "manufacturing", "market", "charter", "skills", "controls", "trade",
                           "contracts", "stash", "skills_by_doing", "warrant_streaks", "tasks", "journal", "gear_guide",
                           "welcome"};
        wanted << HelpContent::SKILL_TOPICS;
        for (const QString& id : wanted) QVERIFY2(topics.contains(id), qPrintable(id));
        QVERIFY(topics.get_dict("gear_guide").contains("point_body"));
        for (const engine::Var& c : shipped.get_array("categories"))
            for (const engine::Var& id : c.get_array("topics"))
                QVERIFY2(topics.contains(id.to_text()), qPrintable(id.to_text()));
        // Catches opening and closing tags, with or without a value, by their name in lower case;
        // brackets around other text, such as a number, pass unseen.
        static const QRegularExpression tag(QStringLiteral("\\[/?([a-z_]+)[=\\]]"));
        for (const QString& id : topics.keys()) {
            const Dict row = topics.get_dict(id);
            for (const char* key : {"body", "by_doing_body", "point_body"})
                for (auto it = tag.globalMatch(row.get_text(QLatin1String(key))); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    // These six are the names the article reads; another one would show up as
                    // source text on the page.
                    QVERIFY2(QStringList({"b", "url", "color", "size", "lb", "rb"}).contains(name),
                             qPrintable(id + ": " + name));
                }
            // Every link names a topic that exists.
            static const QRegularExpression link(QStringLiteral("\\[url=([a-z0-9_]+)\\]"));
            for (auto it = link.globalMatch(row.get_text("body")); it.hasNext();) {
                const QString to = it.next().captured(1);
                QVERIFY2(topics.contains(to), qPrintable(id + " -> " + to));
            }
        }
    }
};

QTEST_MAIN(HelpContentTest)
#include "help_content_test.moc"
