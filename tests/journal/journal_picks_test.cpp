// The journal's reading tabs in a window, driven at points of the window: Collection and
// Hiscores ask on opening and say when the answer is late or unreadable, keep the rows of the
// last reply under a stale line, and keep their picks in the settings (a missing pick shows
// the first kind, an unknown board shows Skill total, a new login keeps both, a file that did
// not load is never replaced); Mapping's storm sections and fronts tooltip; the Library's
// count; Contracts' rows.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "art/standing_bar.h"
#include "journal/journal_collection_tab.h"
#include "journal/journal_factions_tab.h"
#include "journal/journal_hiscores_tab.h"
#include "journal/journal_mapping_tab.h"
#include "journal/journal_panel.h"
#include "journal/journal_tabs.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/tip_tabs.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Drives a JournalPanel placed in a plain top-level widget and checks what it displays. A test
// builds a Win, feeds it JSON literals as snapshots or as server replies, lets a few frames run,
// then reads labels and finds widgets by object name. Orders and signals the panel emits are
// collected in lists and compared. Time comes from a number the test sets, and frames are run by
// hand, so deadlines are met without waiting. Phone mode and settings are process-wide state: they
// have to be in place before the Win that is meant to see them is built.
Dict jd(const QByteArray& json) { return engine::json::parse(json)->to_dict(); }

// Switches the process between phone and desktop. The view argument is set before the phone state
// is reset, and for a phone it is then applied and synced again through a throwaway widget. Call
// it before building a Win, whose size should match: 900x500 for the phone here.
void set_phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=900x500")} : QStringList{});
    Kit::_reset_phone();
    if (on) {
        Kit::apply_view_arg(nullptr);
        QWidget tree;
        Kit::sync_phone(&tree);
    }
}

// Runs n frames of a sixtieth of a second and delivers queued Qt events after each, so that a
// change made in one frame can be laid out and painted before the next. Expectations about widgets
// belong after a call to this.
void frames(int n = 2)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Three rows with different gaps: u1 has a count and a time, u2 a count of zero, u3 no count at
// all. The kill kind is present with an empty list, which is what brings up its empty-state text,
// and no kind is called `rift`.
const QByteArray KINDS = R"({"type":"collection","kinds":[
  {"kind":"unique","label":"Uniques","total":40,"rows":[{"key":"u1","name":"Ember","n":2,"h":0,"t":1741910400},{"key":"u2","name":"Vow","n":0,"h":1},{"key":"u3","name":"Tide"}]},
  {"kind":"kill","label":"Kills","rows":[]}]})";

// Vessa is the player. The skill board ranks her second with 1700, while the memorial row carries
// another name and points to her through `main`. There is no `mine` entry and no `log` board, and
// own_rows() needs both to be absent.
const QByteArray BOARDS = R"({"type":"hiscores","me":"Vessa",
  "boards":{"skill":[{"rank":1,"name":"Orrin","value":1840},{"rank":2,"name":"Vessa","value":1700}],
            "memorial":[{"rank":1,"name":"Iron V","main":"Vessa","since":1741478400,"died":1741910400,"skill":900}]},
  "ranked":{"skill":230}})";

// One window with a panel and a record of what the panel asked for. The lambdas given to the panel
// capture `this`, so a Win has to stay where it was built. The panel is a child of the window and
// is destroyed with it.
struct Win {
    QWidget window;
    JournalPanel* p = nullptr;
    QList<Dict> sent;
    // The panel's clock in milliseconds. Changing it shows nothing by itself; a following snap()
    // makes the panel look at it again.
    qint64 ms = 0;

    explicit Win(QSize size = QSize(1280, 800))
    {
        window.resize(size);
        p = new JournalPanel(&window);
        p->setGeometry(QRect(QPoint(0, 0), size));
        // Set before the window is shown and before a tab is opened, so that the time of the first
        // ask is already taken from `ms`.
        p->clock = [this] { return ms; };
        QObject::connect(p, &JournalPanel::order_asked, p, [this](const Dict& op) { sent << op; });
        window.show();
        frames(3);
    }
    void open(const QString& tab)
    {
        p->open_tab(tab);
        frames(3);
    }
    void snap(const Dict& s)
    {
        p->refresh(s);
        frames(2);
    }
    // Counts orders by their `op` over the whole life of the Win. The list is not cleared by a new
    // login, so expected counts keep rising within a test.
    int asked(const QString& op) const
    {
        int n = 0;
        for (const Dict& d : sent) n += d.get_text(QStringLiteral("op")) == op ? 1 : 0;
        return n;
    }
    // Every shown text of the body.
    QStringList texts() const
    {
        QStringList out;
        // Visibility is judged relative to the panel: a label scrolled out of view still counts,
        // while one that is hidden, or sits in a hidden parent below the panel, does not.
        for (QLabel* l : p->body()->findChildren<QLabel*>())
            if (l->isVisibleTo(p) && !l->text().isEmpty()) out << l->text();
        return out;
    }
    // Compares whole label texts, so a fragment of a longer label does not match.
    bool shows(const QString& text) const { return texts().contains(text); }
    // Clicks the middle of a named widget through the window, as a pointer would. It returns false
    // without clicking when the widget is missing, hidden, or covered at that point by something
    // that is not its own child. With several widgets of one name, the first one found is taken.
    bool press(const QString& name)
    {
        auto* c = p->body()->findChild<QWidget*>(name);
        if (!c || !c->isVisible()) return false;
        // Pending layout and move events are delivered first; otherwise the centre could be worked
        // out from old geometry.
        QCoreApplication::sendPostedEvents();
        const QPoint at = centre_in(c, &window);
        QWidget* hit = widget_at(&window, at);
        if (hit != c && !c->isAncestorOf(hit)) return false;
        click_at(&window, at);
        frames(2);
        return true;
    }
    // A chip that does not exist gives false just as an unchecked one does, so a false result
    // alone does not tell the two apart.
    bool chip_down(const QString& key) const
    {
        auto* b = p->body()->findChild<QAbstractButton*>(QStringLiteral("Chip_") + key);
        return b && b->isChecked();
    }
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row
// starts on a desktop with no settings file. The temporary directory lives as long as the test
// object and is shared by all tests.
class JournalPicksTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Refers to the object in settings_, so it is declared after it and destroyed before it.
    std::unique_ptr<engine::Settings::Use> use_;

    QString path() const { return dir_.filePath(QStringLiteral("corvan_settings.cfg")); }
    // Stands for a new run of the program on the same file. The Use is dropped first because it
    // refers to the Settings about to be replaced. The new Settings is built before the old one is
    // destroyed, so anything that should be read back has to be flushed beforehand.
    void start_settings()
    {
        use_.reset();
        settings_ = std::make_unique<engine::Settings>(path());
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    // Replaces the whole file. It is closed when `f` goes out of scope, so the bytes are on disk
    // once this returns; call start_settings() afterwards to have them read.
    void write_file(const QByteArray& text)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private Q_SLOTS:
    // Set once for all tests: motion is reduced and the frame loop is put in manual mode, which
    // leaves frames() to advance it.
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    void init()
    {
        set_phone(false);
        QFile::remove(path());
        start_settings();
    }
    // Runs after a failed test too. A failing check returns from the test at once, so phone mode
    // has to be undone here and not at the end of the test.
    void cleanup()
    {
        use_.reset();
        settings_.reset();
        set_phone(false);
    }

    // Both tabs: an ask at clock 0 still loads at 6000 ms and is late at 6001 ms; a reply
    // shows rows; a later ask left unanswered puts the stale line over them; unreadable
    // replies say so; every opening and every Refresh asks again.
    void asks_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("unreadable");
        QTest::addColumn<QString>("loading");
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("broken");
        // The unreadable replies are valid JSON of the wrong shape: `kinds` is an object where a
        // list is expected, and in the next row `boards` is a list where an object is expected.
        QTest::newRow("collection") << QStringLiteral("collection") << KINDS << QByteArray(R"({"type":"collection","kinds":{"a":1}})")
                                    << QStringLiteral("Loading your collection log.")
                                    << QStringLiteral("The server did not send your collection log. Press Refresh to ask again.")
                                    << QStringLiteral("Your collection log could not be read. Press Refresh to ask again.");
        QTest::newRow("hiscores") << QStringLiteral("hiscores") << BOARDS << QByteArray(R"({"type":"hiscores","boards":[1]})")
                                  << QStringLiteral("Loading the hiscores.")
                                  << QStringLiteral("The server did not send the hiscores. Press Refresh to ask again.")
                                  << QStringLiteral("The hiscores could not be read. Press Refresh to ask again.");
    }
    // Walks one tab through its states in order on a single Win: loading, late, rows, stale rows,
    // unreadable, rows again, new login. Each step starts from the state the one before it left,
    // so the steps cannot be reordered freely.
    void asks()
    {
        QFETCH(QString, tab);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, unreadable);
        QFETCH(QString, loading);
        QFETCH(QString, late);
        QFETCH(QString, broken);
        Win w;
        const QString stale = QStringLiteral("Could not refresh. These rows are from the last reply; press Refresh to ask again.");
        // Hands the reply to the entry point of the tab under test and lets the frames run.
        auto apply = [&](const QByteArray& r) {
            if (tab == QLatin1String("collection"))
                w.p->apply_collection(jd(r));
            else
                w.p->apply_hiscores(jd(r));
            frames(2);
        };
        w.ms = 0;
        w.open(tab);
        QCOMPARE(w.asked(tab), 1);
        w.ms = 6000;
        // An empty snapshot carries no news for the tab; it is there to make the panel read the
        // clock again.
        w.snap(Dict());
        QVERIFY(w.shows(loading));
        w.ms = 6001;
        w.snap(Dict());
        QVERIFY(w.shows(late));
        // The reply comes after the deadline has passed and is still accepted.
        apply(reply);
        QVERIFY(!w.shows(late));
        QVERIFY(w.p->body()->findChild<QWidget*>(tab == QLatin1String("collection") ? QStringLiteral("Entry") : QStringLiteral("BoardRow")));
        QVERIFY(w.press(QStringLiteral("Refresh")));
        QCOMPARE(w.asked(tab), 2);
        QVERIFY(!w.shows(stale));
        // Refresh was pressed with the clock at 6001, so the second ask dates from then. Adding
        // 6001 gives 12002, one millisecond past that ask's own limit of 12001.
        w.ms += 6001;
        w.snap(Dict());
        QVERIFY(w.shows(stale));
        QVERIFY(w.p->body()->findChild<QWidget*>(tab == QLatin1String("collection") ? QStringLiteral("Entry") : QStringLiteral("BoardRow")));
        apply(unreadable);
        QVERIFY(w.shows(broken));
        apply(reply);
        QVERIFY(!w.shows(broken));
        // A new login forgets the reply; the next opening asks and loads again.
        w.p->clear_crafts();
        // Going to another tab and back makes this a fresh opening, which sends the third ask.
        // Loading is expected here, not the stale line, because no reply is left to show rows
        // from.
        w.open(QStringLiteral("alerts"));
        w.open(tab);
        QCOMPARE(w.asked(tab), 3);
        QVERIFY(w.shows(loading));
    }

    // The picks: a saved `rift` the reply lacks shows the first kind while the file keeps
    // `rift`; a saved `titan` shows Skill total; a chip pressed is saved and outlives a login.
    void picks()
    {
        write_file("[ui]\njournal_collection_kind=\"rift\"\njournal_hiscores_board=\"titan\"\n");
        // init() has already built a Settings without this file, so it is built again to take in
        // the picks just written.
        start_settings();
        Win w;
        w.open(QStringLiteral("collection"));
        w.p->apply_collection(jd(KINDS));
        frames(2);
        QVERIFY(w.chip_down(QStringLiteral("unique")));
        QVERIFY(w.shows(QStringLiteral("Ember")));
        // The fallback to `unique` is for display and is not written back, so `rift` would be used
        // again if a later reply held it.
        QCOMPARE(settings_->value(QStringLiteral("ui"), QStringLiteral("journal_collection_kind")).to_text(), QStringLiteral("rift"));
        QVERIFY(w.press(QStringLiteral("Chip_kill")));
        QVERIFY(w.chip_down(QStringLiteral("kill")));
        QVERIFY(w.shows(QStringLiteral("Destroy an NPC ship to log its faction and hull class here.")));
        // Flushed now so that the next start_settings() in this test finds the pick in the file.
        QVERIFY(settings_->flush());
        w.open(QStringLiteral("hiscores"));
        w.p->apply_hiscores(jd(BOARDS));
        frames(2);
        QVERIFY(w.chip_down(QStringLiteral("skill")));
        QVERIFY(w.press(QStringLiteral("Chip_memorial")));
        // The row is named Iron V, and it is matched to the player because its `main` equals `me`.
        QVERIFY(w.p->body()->findChild<QWidget*>(QStringLiteral("MyGrave")));
        QVERIFY(settings_->flush());
        // A new login keeps both picks.
        w.p->clear_crafts();
        // The login dropped the earlier reply, so the boards are given again before the chips are
        // looked at.
        w.p->apply_hiscores(jd(BOARDS));
        frames(2);
        QVERIFY(w.chip_down(QStringLiteral("memorial")));
        // And so does the next run.
        start_settings();
        QCOMPARE(settings_->value(QStringLiteral("ui"), QStringLiteral("journal_collection_kind")).to_text(), QStringLiteral("kill"));
        QCOMPARE(settings_->value(QStringLiteral("ui"), QStringLiteral("journal_hiscores_board")).to_text(), QStringLiteral("memorial"));
        // A second window, built after the settings were reloaded, so its pick comes from the file
        // and not from the first panel's memory.
        Win next;
        next.open(QStringLiteral("collection"));
        next.p->apply_collection(jd(KINDS));
        frames(2);
        QVERIFY(next.chip_down(QStringLiteral("kill")));
    }

    // A settings file that did not load: the pick holds for the run, the file stays as it was.
    void failed_file_untouched()
    {
        // The first line is no key and value, and the section header is never closed.
        const QByteArray broken = "this is not a settings file\n[sound\nmaster=0.2\n";
        write_file(broken);
        start_settings();
        QVERIFY(settings_->load_failed());
        Win w;
        w.open(QStringLiteral("collection"));
        w.p->apply_collection(jd(KINDS));
        frames(2);
        QVERIFY(w.press(QStringLiteral("Chip_kill")));
        QVERIFY(w.chip_down(QStringLiteral("kill")));
        // The result is not checked, as it is in picks(); what matters here is the comparison of
        // the file's bytes at the end.
        settings_->flush();
        frames(3);
        // A full repaint after the flush shows that the pick is held in memory and is not lost
        // when the tab is drawn again.
        w.p->repaint_now();
        frames(2);
        QVERIFY(w.chip_down(QStringLiteral("kill")));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), broken);
    }

    // The hiscores rows: the player's row green and the You line from it when `mine` is empty.
    void own_rows()
    {
        Win w;
        w.open(QStringLiteral("hiscores"));
        w.p->apply_hiscores(jd(BOARDS));
        frames(2);
        QVERIFY(w.p->body()->findChild<QWidget*>(QStringLiteral("MyRow")));
        // Put together from two places: rank 2 and value 1700 come from Vessa's row, and 230 comes
        // from `ranked.skill`, since the board itself lists just two rows.
        QVERIFY(w.shows(QStringLiteral("You: #2 of 230 on Skill total  ·  1,700")));
        QVERIFY(w.shows(QStringLiteral("Top 25 of 230 pilots")));
        // A board with no rows.
        QVERIFY(w.press(QStringLiteral("Chip_log")));
        QVERIFY(w.shows(QStringLiteral("Nobody is ranked on this board yet.")));
        QVERIFY(!w.p->body()->findChild<QWidget*>(QStringLiteral("You")));
    }

    // Storm sections stand above an empty Mapping; fronts switch the phone tooltip and count
    // the cards in regions, layer rows in layers.
    void mapping()
    {
        set_phone(true);
        Win w(QSize(900, 500));
        const Dict layers = jd(R"({"rift_storms":[{"layer":"Rift 1","layer_id":"rift-1","at":0}],"mapping":[]})");
        // Given before the tab is opened, so opening has to draw from a snapshot the panel already
        // holds.
        w.snap(layers);
        w.open(QStringLiteral("mapping"));
        QVERIFY(w.p->body()->findChild<QWidget*>(QStringLiteral("RiftGrid")));
        QVERIFY(w.shows(QStringLiteral("No sectors visited yet.")));
        // Storms listed by layer do not count as fronts, so the tooltip keeps its usual text at
        // this point.
        QVERIFY(!w.p->mapping_tip_fronts());
        // Seeing 1 of 3 gives 33.3 percent, shown as 33%. The single card also checks the
        // singular, "1 region".
        w.snap(jd(R"({"storms":[{"front":0,"regions":["glass"],"at":0}],"mapping":[{"layer":"glass","seen":1,"total":3}]})"));
        QVERIFY(w.p->body()->findChild<QWidget*>(QStringLiteral("Fronts")));
        QVERIFY(w.shows(QStringLiteral("1 region")));
        QVERIFY(w.shows(QStringLiteral("33%")));
        QVERIFY(w.p->mapping_tip_fronts());
        // Index of the phone head whose strip holds Mapping. The tab's place within that strip is
        // looked up by key, so moving it inside the head does not break the test.
        const int world = 2;
        const int at = JournalTabs::phone_heads().at(world).tabs.indexOf(QStringLiteral("mapping"));
        QVERIFY(w.p->sub_strip(world)->tabToolTip(at).endsWith(JournalMappingTab::TIP_FRONTS));
        // Going back from fronts to layers in the same window checks that both the tooltip and the
        // counting word are switched back.
        w.snap(jd(R"({"rift_storms":[{"layer":"Rift 1","layer_id":"rift-1","at":0}],"mapping":[{"layer":"rift-1","seen":1}]})"));
        QVERIFY(w.shows(QStringLiteral("1 layer")));
        QVERIFY(!w.p->mapping_tip_fronts());
        QVERIFY(w.p->sub_strip(world)->tabToolTip(at).endsWith(JournalTabs::effect(QStringLiteral("mapping"))));
    }

    // The Library's count stands on a desktop only; a value that is not a list is no logs.
    void library()
    {
        // The `n` values are 1 and 3, so the expected "2 recovered" can come neither from their
        // sum nor from the last of them: it is the number of entries.
        const Dict two = jd(R"({"library":[{"id":"a","title":"One","n":1,"text":"x"},{"id":"b","title":"Two","n":3,"text":"y"}]})");
        {
            // The inner scope destroys the desktop window before phone mode is turned on for the
            // second one.
            Win w;
            w.snap(two);
            w.open(QStringLiteral("library"));
            QVERIFY(w.shows(QStringLiteral("2 recovered")));
            w.snap(jd(R"({"library":"none"})"));
            QVERIFY(w.shows(QStringLiteral("No logs yet. Logs lie in derelict rooms; each one you recover is kept here with its full text.")));
        }
        set_phone(true);
        Win w(QSize(900, 500));
        w.snap(two);
        w.open(QStringLiteral("library"));
        QVERIFY(w.shows(QStringLiteral("One")));
        QVERIFY(!w.shows(QStringLiteral("2 recovered")));
    }

    // No `factions`: three cards at +0.0 "Accepted", no quest, no door, each with its
    // Merchant; the desktop bar names the level of 0.0, the phone's reads "Accepted".
    void factions_default()
    {
        // Collects the faction keys from the Merchant buttons. It is declared outside the scope of
        // the window whose signal fills it, so it outlives that connection.
        QStringList asked;
        {
            Win w;
            QObject::connect(w.p, &JournalPanel::merchant_asked, w.p, [&](const QString& f) { asked << f; });
            w.open(QStringLiteral("factions"));
            // Each pass finds its card again instead of keeping it across the press at the end of
            // the pass, which runs frames.
            for (const QString& key : JournalFactionsTab::KEYS) {
                auto* card = w.p->body()->findChild<QWidget*>(QStringLiteral("Faction_") + key);
                QVERIFY(card);
                QCOMPARE(card->findChild<QLabel*>(QStringLiteral("Standing"))->text(), QStringLiteral("+0.0"));
                QCOMPARE(card->findChild<QLabel*>(QStringLiteral("Level"))->text(), QStringLiteral("Accepted"));
                QCOMPARE(card->findChild<QLabel*>(QStringLiteral("Quest"))->text(), QStringLiteral("No active quest."));
                QVERIFY(card->findChild<QLabel*>(QStringLiteral("NoDoor")));
                QCOMPARE(card->findChild<StandingBar*>()->toolTip(), QStringLiteral("Standing: +0.0 (Neutral)"));
                QVERIFY(w.press(QStringLiteral("Merchant_") + key));
            }
            // Equality with the key list checks three things at once: each button sends its own
            // key, sends it once, and sends it in the order pressed.
            QCOMPARE(asked, JournalFactionsTab::KEYS);
        }
        set_phone(true);
        Win w(QSize(900, 500));
        w.open(QStringLiteral("factions"));
        auto* card = w.p->body()->findChild<QWidget*>(QStringLiteral("Faction_raiders"));
        QVERIFY(card);
        QCOMPARE(card->findChild<StandingBar*>()->toolTip(), QStringLiteral("Standing: +0.0 (Accepted)"));
        // With no data there is nothing to put in a detail card, so none is built and the summary
        // line carries the quest text.
        QVERIFY(!w.p->body()->findChild<QWidget*>(QStringLiteral("Detail_raiders")));
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("Summary"))->text(), QStringLiteral("No active quest."));
    }

    // A restitution offer at Hostile, the goal on its own faction only, a door here that shows
    // on the map and a door elsewhere that cannot; the phone's detail cards hold the same.
    void factions_rows_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    // Runs the same snapshot through both layouts. The rows are looked up in the faction card on a
    // desktop and in a separate detail card on the phone, and most checks are then shared.
    void factions_rows()
    {
        QFETCH(bool, phone);
        set_phone(phone);
        Win w(phone ? QSize(900, 500) : QSize(1280, 800));
        QList<Var> cells;
        QObject::connect(w.p, &JournalPanel::show_cell, w.p, [&](const Var& c) { cells << c; });
        // The player is on `surface`. The raiders' door is on that layer and the sentries' door is
        // on `deep`, which decides which button is enabled. Breakers hold the same restitution
        // offer as raiders but stand at Neutral, so theirs must not appear.
        w.snap(jd(R"({"layer":"surface","factions":{"goal":{"faction":"sentries","standing":7.5,"label":"Warden hull copy"},"factions":{
            "raiders":{"standing":-3.2,"level":"Hostile","offers":[{"restitution":true}],"door":{"found":true,"cell":[9,7],"layer":"surface","layer_name":"Ashfall","code":"RD-41"}},
            "sentries":{"standing":5.6,"level":"Friendly","active":{"text":"Escort","progress":1,"need":2},"door":{"found":true,"cell":[4,3],"layer":"deep","layer_name":"The Underdeep","code":"SN-07"}},
            "breakers":{"standing":0.4,"level":"Neutral","offers":[{"restitution":true}]}}}})"));
        w.open(QStringLiteral("factions"));
        auto* raiders = w.p->body()->findChild<QWidget*>(phone ? QStringLiteral("Detail_raiders") : QStringLiteral("Faction_raiders"));
        auto* sentries = w.p->body()->findChild<QWidget*>(phone ? QStringLiteral("Detail_sentries") : QStringLiteral("Faction_sentries"));
        QVERIFY(raiders && sentries);
        QVERIFY(raiders->findChild<QLabel*>(QStringLiteral("Restitution")));
        QVERIFY(!raiders->findChild<QLabel*>(QStringLiteral("Goal")));
        // The label "Warden hull copy" is shown without its last word, followed by the faction's
        // standing of 5.6 and the goal's 7.5.
        QCOMPARE(sentries->findChild<QLabel*>(QStringLiteral("Goal"))->text(), QStringLiteral("Goal: Warden hull: 5.6 of 7.5"));
        auto* elsewhere = sentries->findChild<QAbstractButton*>(QStringLiteral("ShowOnMap"));
        QVERIFY(elsewhere && !elsewhere->isEnabled());
        QVERIFY(elsewhere->toolTip().endsWith(QStringLiteral("needs you on The Underdeep to see the door on your map.")));
        if (phone) {
            // Breakers have no door or active quest, and their offer does not count at Neutral, so
            // nothing is left for a detail card.
            QVERIFY(!w.p->body()->findChild<QWidget*>(QStringLiteral("Detail_breakers")));
            QCOMPARE(w.p->body()->findChild<QWidget*>(QStringLiteral("Faction_raiders"))->findChild<QLabel*>(QStringLiteral("Summary"))->text(),
                     QStringLiteral("Restitution available"));
        } else {
            QVERIFY(!w.p->body()->findChild<QWidget*>(QStringLiteral("Faction_breakers"))->findChild<QLabel*>(QStringLiteral("Restitution")));
        }
        // The door here pans the map: a press at its place.
        auto* here = raiders->findChild<QAbstractButton*>(QStringLiteral("ShowOnMap"));
        QVERIFY(here && here->isEnabled());
        // The button may lie below the visible part of the scroll area. It is scrolled into view
        // and frames are run before its centre is taken, or the click could land elsewhere.
        w.p->scroll()->ensureWidgetVisible(here);
        frames(2);
        const QPoint at = centre_in(here, &w.window);
        // Win::press() would not do here: two buttons are named ShowOnMap and it takes the first
        // it finds. The hit test is repeated by hand for this particular button.
        QCOMPARE(widget_at(&w.window, at), static_cast<QWidget*>(here));
        click_at(&w.window, at);
        frames(2);
        QCOMPARE(cells.size(), 1);
        // The cell arrives in the order it had in the snapshot, [9,7].
        QCOMPARE(engine::json::write_text(cells.first()), QStringLiteral("[9,7]"));
    }

    // The desktop grid: three columns at a room of 750, one at 749, refitted as the journal
    // is resized.
    void factions_columns()
    {
        Win w(QSize(1280, 800));
        w.open(QStringLiteral("factions"));
        // Reads the column count from the grid's property. A missing grid gives -1, which cannot
        // be mistaken for a real count.
        auto columns = [&] {
            auto* g = w.p->body()->findChild<QWidget*>(QStringLiteral("FactionCards"));
            return g ? g->property("columns").toInt() : -1;
        };
        // What the panel's width has beyond the room for its content. Adding it back aims at an
        // exact room: were it 40, a width of 790 would leave 750. The checks on room() below
        // confirm that it stayed the same after each resize.
        const int extra = w.p->width() - int(w.p->room());
        w.p->resize(750 + extra, 800);
        frames(4);
        QCOMPARE(w.p->room(), 750.0);
        QCOMPARE(columns(), 3);
        w.p->resize(749 + extra, 800);
        frames(4);
        QCOMPARE(w.p->room(), 749.0);
        QCOMPARE(columns(), 1);
    }

    // One contract is done and the other has no `done` field, which reads as open, hence "1/2".
    // The empty snapshot arrives with the tab still open and has to replace the rows with the
    // empty text.
    void contracts()
    {
        Win w;
        w.snap(jd(R"({"contracts":[{"text":"Kill 5","done":true,"faction":"raiders","xp":120},{"text":"Haul 3","xp":60}]})"));
        w.open(QStringLiteral("contracts"));
        QVERIFY(w.shows(QStringLiteral("1/2")));
        QVERIFY(w.shows(QStringLiteral("Done")));
        QVERIFY(w.shows(QStringLiteral("Open")));
        QVERIFY(w.shows(QStringLiteral("60 XP")));
        w.snap(Dict());
        QVERIFY(w.shows(QStringLiteral("No contracts today.")));
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a .cpp file, so its generated moc code is included below.
QTEST_MAIN(JournalPicksTest)
#include "journal_picks_test.moc"
