// The journal in a window, driven at points of the window: the repaint rule (one stamp, no
// repaint while typing, drafts and scroll kept on the same tab), the unread marks on heads,
// tabs and the side navigation, what each opening sends, the bounty review and its result, the
// trade form and offer, fold rows across repaints and a release, the log's rows and the
// leaders' own lines, and the phone's heads.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/settings.h"
#include "journal/journal_bounties_tab.h"
#include "journal/journal_combat_tab.h"
#include "journal/journal_fold_row.h"
#include "journal/journal_leaders_tab.h"
#include "journal/journal_loot_tab.h"
#include "journal/journal_losses_tab.h"
#include "journal/journal_panel.h"
#include "journal/journal_tabs.h"
#include "kit/kit.h"
#include "kit/kit_side_nav.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "kit/side_nav_row.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Turns a literal into the snapshot type the panel takes. The parse result is used without a
// check, so the text must be valid JSON with an object at the top.
Dict jd(const QByteArray& json) { return engine::json::parse(json)->to_dict(); }

// Switches the whole process between desktop and phone. The arguments are set first and the
// remembered state is dropped next, so that the view argument is read afresh. A throwaway widget
// is enough for the sync. Call it before building a panel that should start out as a phone's.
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

// Moves the program on by hand: one engine frame of a sixtieth of a second, then the posted
// events, then the rest of the queue. The frame loop is in manual mode here, so work that waits
// for a frame needs this call before it can be checked.
void frames(int n = 2)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Builds a JSON array of n losses that differ in one digit of the time. That digit repeats after
// ten rows, so row 10 equals row 0, and the tests can count on the number of rows but not on their
// being distinct.
QByteArray losses(int n)
{
    QByteArray rows;
    // The comma goes before every row but the first, so the array stays valid, and n = 0 gives an
    // empty array.
    for (int i = 0; i < n; ++i)
        rows += (i ? "," : "") + QByteArray(R"({"at":"2026-12-3)") + QByteArray::number(i % 10) +
                R"( 18:05","hull":"Lance","by":"Rook","layer":"t1","cell":[4,11],"insurance":15000,"taken":{"plasma":12.5,"mixed":1234.4},"kept":["Guard"],"broke":["Sting"],"wear":7})";
    return "[" + rows + "]";
}

// Stands in for the game around the journal: it feeds snapshots in through snap, records what the
// panel asks for in sent and quests, and supplies the time. The lambdas hold this object's
// address, so a Win must stay where it was built.
struct Win {
    QWidget window;
    JournalPanel* p = nullptr;
    QList<Dict> sent;
    QStringList quests;
    qint64 ms = 1000;

    explicit Win(QSize size = QSize(1280, 800))
    {
        window.resize(size);
        p = new JournalPanel(&window);
        p->setGeometry(QRect(QPoint(0, 0), size));
        // The panel reads its time from ms, so a test moves time on by adding to it and does not
        // have to wait.
        p->clock = [this] { return ms; };
        // Connected before the window is shown, so a request made while the panel first appears
        // would be recorded too.
        QObject::connect(p, &JournalPanel::order_asked, p, [this](const Dict& op) { sent << op; });
        QObject::connect(p, &JournalPanel::quests_asked, p, [this](const QString& tab) { quests << tab; });
        window.show();
        frames(3);
    }
    void open(const QString& tab, bool resume = false)
    {
        p->open_tab(tab, resume);
        frames(3);
    }
    void snap(const Dict& s)
    {
        // The two frames after the refresh give a repaint that waits for a frame the chance to
        // happen before the caller looks.
        p->refresh(s);
        frames(2);
    }
    QStringList ops() const
    {
        QStringList out;
        for (const Dict& d : sent) out << d.get_text(QStringLiteral("op"));
        return out;
    }
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        // Returns the first child by that name, hidden or not, or null. A repaint can replace the
        // widgets, so the tests look a control up again after one.
        return p->findChild<T*>(name);
    }
    // Presses a control as the player does; false when something else stands there.
    bool press(QWidget* c)
    {
        if (!c || !c->isVisible()) return false;
        // Delivers pending layout requests first, so the centre is measured where the control will
        // really stand.
        QCoreApplication::sendPostedEvents();
        const QPoint at = centre_in(c, &window);
        QWidget* hit = widget_at(&window, at);
        // The widget under the point may be the control or something inside it, such as a label in
        // a row. Anything else means that the control is covered, and the press is refused.
        if (hit != c && !c->isAncestorOf(hit)) return false;
        click_at(&window, at);
        frames(2);
        return true;
    }
    bool press_tab(TipTabs* strip, int index)
    {
        if (!strip || !strip->isVisible()) return false;
        // A tab is not a widget of its own, so its point comes from the strip's tab rectangle.
        const QPoint at = strip->mapTo(&window, strip->tabRect(index).center());
        // The strip itself must be on top here; a scroll button or a box lying over the tab would
        // take the click instead.
        if (widget_at(&window, at) != strip) return false;
        click_at(&window, at);
        frames(2);
        return true;
    }
    // Focuses the field with a click and replaces its content by real key presses. An empty text
    // sends no keys and leaves the old content selected, so a caller who wants a blank field must
    // clear it.
    void type(QLineEdit* f, const QString& text)
    {
        press(f);
        f->selectAll();
        QTest::keyClicks(f, text);
        frames(1);
    }
    // An unread mark is drawn as the tab's icon, so a tab without an icon has no mark.
    bool dot(TipTabs* strip, int index) const { return !strip->tabIcon(index).isNull(); }
};

}  // namespace

// Style, motion and frame loop are set once for the run, while the settings and the phone state
// are renewed around every test. A test that needs a phone turns it on itself.
class JournalPanelTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Declared after settings_ so that it is destroyed before the settings it refers to, the same
    // order that cleanup keeps.
    std::unique_ptr<engine::Settings::Use> use_;

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        // With motion reduced, a test does not have to run frames until an animation ends.
        Kit::set_reduce_motion(true);
        // From here on engine frames come from frames(), so the number of paints in a test does
        // not depend on the machine's speed.
        engine::FrameLoop::instance().set_manual(true);
    }
    void init()
    {
        set_phone(false);
        // The settings live in a temporary directory, so a run neither reads nor changes those of
        // the person running it.
        settings_ = std::make_unique<engine::Settings>(dir_.filePath(QStringLiteral("corvan_settings.cfg")));
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    void cleanup()
    {
        // The use is given up before its settings are destroyed; the other order would leave it
        // referring to a dead object.
        use_.reset();
        settings_.reset();
        // Runs after a failed test as well, so a phone test that stops halfway does not leave the
        // next one in phone layout.
        set_phone(false);
    }

    // One stamp: an equal snapshot paints nothing; typing holds every repaint, and the first
    // snapshot after the field lost the focus repaints with the drafts kept.
    void repaint_rule()
    {
        Win w;
        const Dict s = jd(R"({"scrip":800,"bounties":{"min":100,"top":[{"name":"Rook","pool":1000}]}})");
        w.snap(s);
        w.open(QStringLiteral("bounties"));
        // Taken after the tab is open, so the paints of the opening itself do not count.
        const int painted = w.p->paints();
        // Parsed anew from the same text, so the panel must compare snapshots by their content and
        // not by identity.
        w.snap(jd(R"({"scrip":800,"bounties":{"min":100,"top":[{"name":"Rook","pool":1000}]}})"));
        QCOMPARE(w.p->paints(), painted);
        auto* name = w.find<QLineEdit>(QStringLiteral("BountyName"));
        QVERIFY(name);
        w.type(name, QStringLiteral("Ro"));
        QVERIFY(name->hasFocus());
        // The pool really changes here, from 1000 to 2000, so it is the focus alone that holds the
        // repaint back.
        w.snap(jd(R"({"scrip":800,"bounties":{"min":100,"top":[{"name":"Rook","pool":2000}]}})"));
        QCOMPARE(w.p->paints(), painted);
        // A press outside the field lets it go; the next snapshot repaints, drafts kept.
        click_at(&w.window, centre_in(w.find(QStringLiteral("Title")), &w.window));
        frames(2);
        QVERIFY(!name->hasFocus());
        w.snap(jd(R"({"scrip":800,"bounties":{"min":100,"top":[{"name":"Rook","pool":3000}]}})"));
        // One paint more, not two: the snapshot held back during typing is not painted later on
        // its own.
        QCOMPARE(w.p->paints(), painted + 1);
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("BountyName"))->text(), QStringLiteral("Ro"));
        // A fresh opening of another tab and back starts with empty drafts.
        w.open(QStringLiteral("log"));
        w.open(QStringLiteral("bounties"));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("BountyName"))->text(), QString());
    }

    // The same tab keeps its scroll on a repaint and on a resumed opening; without resume it
    // starts at the top.
    void scroll_kept()
    {
        // The window is low and the list long, so there is something to scroll.
        Win w(QSize(1280, 500));
        w.snap(jd("{\"losses\":" + losses(40) + "}"));
        w.open(QStringLiteral("losses"));
        QScrollBar* bar = w.p->scroll()->verticalScrollBar();
        // Without this range setValue(200) would be cut short, and the later comparisons would
        // fail for the wrong reason.
        QVERIFY(bar->maximum() > 200);
        bar->setValue(200);
        // One more loss makes the snapshot differ, which forces a real repaint; an equal one would
        // keep the scroll without proving anything.
        w.snap(jd("{\"losses\":" + losses(41) + "}"));
        frames(2);
        QCOMPARE(bar->value(), 200);
        w.open(QStringLiteral("losses"), true);
        QCOMPARE(bar->value(), 200);
        w.open(QStringLiteral("losses"));
        QCOMPARE(bar->value(), 0);
    }

    void marks()
    {
        Win w;
        // Alerts past seen 5 mark the tab until a snapshot's seen reaches 6.
        w.snap(jd(R"({"alerts":{"seen":5,"rows":[{"id":4,"t":3600,"text":"a"},{"id":5,"t":0,"text":"b"},{"id":6,"text":"c"}]},
                    "losses":[{"at":"x","hull":"Lance"}]})"));
        // Opens a tab that shows neither alerts nor losses, so nothing is taken as seen by being
        // painted. Of the ids 4, 5 and 6, the last is past 5 and sets the mark.
        w.open(QStringLiteral("log"));
        QVERIFY(w.p->unread().contains(QStringLiteral("alerts")));
        QVERIFY(w.dot(w.p->head_strip(), 0));
        QCOMPARE(w.p->side_nav()->items().at(0).get_text(QStringLiteral("count")), QStringLiteral("new"));
        // The first snapshot never marks Losses; a later change does, on the tab and its head.
        QVERIFY(!w.p->unread().contains(QStringLiteral("losses")));
        // Two changes at once: seen reaches 6, which clears Alerts, and a new loss stands in front
        // of the old one, which marks Losses. The first head therefore keeps its dot, now for
        // another tab.
        w.snap(jd(R"({"alerts":{"seen":6,"rows":[{"id":4,"t":3600,"text":"a"},{"id":5,"text":"b"},{"id":6,"text":"c"}]},
                    "losses":[{"at":"y","hull":"Pike"},{"at":"x","hull":"Lance"}]})"));
        QVERIFY(!w.p->unread().contains(QStringLiteral("alerts")));
        QVERIFY(w.p->unread().contains(QStringLiteral("losses")));
        QVERIFY(w.dot(w.p->head_strip(), 0));
        const Array items = w.p->side_nav()->items();
        QStringList lit;
        for (const Var& i : items)
            if (!i.get_text(QStringLiteral("count")).isEmpty()) lit << i.get_text(QStringLiteral("id"));
        // Compares the whole list, so a mark left on some other entry fails as well.
        QCOMPARE(lit, QStringList{QStringLiteral("losses")});
        QVERIFY(w.p->side_nav()->row(QStringLiteral("losses"))->toolTip().endsWith(QStringLiteral(" Something here is new.")));
        // Painting Losses takes it as seen.
        QVERIFY(w.press(w.p->side_nav()->row(QStringLiteral("losses"))));
        QCOMPARE(w.p->current_tab(), QStringLiteral("losses"));
        QVERIFY(!w.p->unread().contains(QStringLiteral("losses")));
        QVERIFY(!w.dot(w.p->head_strip(), 0));
        // A votable poll marks Polls under Galaxy.
        w.snap(jd(R"({"polls":{"open":[{"id":7,"may_vote":true,"mine":""}]}})"));
        QVERIFY(w.p->unread().contains(QStringLiteral("polls")));
        QVERIFY(w.dot(w.p->head_strip(), 1));
        // The same poll with an answer filled in: may_vote is still true, so it is the player's
        // own vote that ends the mark.
        w.snap(jd(R"({"polls":{"open":[{"id":7,"may_vote":true,"mine":"yes"}]}})"));
        QVERIFY(!w.p->unread().contains(QStringLiteral("polls")));
    }

    // An error seen on the Log tab is new again when it comes again.
    void log_errors_again()
    {
        Win w;
        // The fields of a row are its text, how often it came, and whether it is an error.
        w.p->set_log({{"Not enough Scrip.", 1, true}, {"Docked.", 1, false}});
        QVERIFY(w.p->log_errors_unseen());
        w.open(QStringLiteral("log"));
        QVERIFY(!w.p->log_errors_unseen());
        // Leaves the Log tab before the error returns; on that tab it would be painted and taken
        // as seen at once.
        w.open(QStringLiteral("alerts"));
        // The text is the same and the count goes from 1 to 2, so the count is what tells a
        // repeated error from one already seen.
        w.p->set_log({{"Not enough Scrip.", 2, true}, {"Docked.", 1, false}});
        QVERIFY(w.p->log_errors_unseen());
        QVERIFY(w.p->unread().contains(QStringLiteral("log")));
        QVERIFY(w.dot(w.p->head_strip(), 0));
    }

    void open_sends_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("op");
        QTest::newRow("alerts") << "alerts" << "alerts_read";
        // An empty op marks a tab that is expected to send nothing on opening.
        QTest::newRow("log") << "log" << "";
        QTest::newRow("leaders") << "leaders" << "leaders";
        QTest::newRow("combat") << "combat" << "combat_log";
        QTest::newRow("crafts") << "crafts" << "craft_history";
        QTest::newRow("losses") << "losses" << "";
        QTest::newRow("bounties") << "bounties" << "";
    }
    // Every opening sends its tab's request, also on the tab already current.
    void open_sends()
    {
        QFETCH(QString, tab);
        QFETCH(QString, op);
        Win w;
        w.open(tab);
        w.open(tab);
        const QStringList twice{op, op};
        // Two openings must give two requests, so the second is neither dropped nor merged with
        // the first.
        QCOMPARE(w.ops(), op.isEmpty() ? QStringList() : twice);
    }

    void picks()
    {
        Win w;
        w.open(QStringLiteral("leaders"));
        // Forgets the request that opening Leaders sent, so the lists below hold what the presses
        // cause.
        w.sent.clear();
        // The Timeline head opens Alerts and sends alerts_read; the head holding it sends nothing.
        QVERIFY(w.press_tab(w.p->head_strip(), 0));
        QCOMPARE(w.p->current_tab(), QStringLiteral("alerts"));
        QCOMPARE(w.ops(), QStringList{QStringLiteral("alerts_read")});
        QVERIFY(w.press_tab(w.p->head_strip(), 0));
        QCOMPARE(w.ops(), QStringList{QStringLiteral("alerts_read")});
        // Contracts with a board asks for the quests screen and leaves the journal as it was.
        w.snap(jd(R"({"board":{"daily":[]}})"));
        QVERIFY(w.press(w.p->side_nav()->row(QStringLiteral("contracts"))));
        QCOMPARE(w.quests, QStringList{QStringLiteral("haven")});
        // Asking for the quests screen is a request to the outside, so the tab shown before the
        // press stays current.
        QCOMPARE(w.p->current_tab(), QStringLiteral("alerts"));
        // Without a board it opens on the day's contracts (none here).
        w.snap(jd(R"({})"));
        QVERIFY(w.press(w.p->side_nav()->row(QStringLiteral("contracts"))));
        QCOMPARE(w.p->current_tab(), QStringLiteral("contracts"));
        bool empty = false;
        // Every label is gone through because the line is recognised by its text and not by an
        // object name.
        for (QLabel* l : w.p->body()->findChildren<QLabel*>()) empty = empty || l->text() == QLatin1String("No contracts today.");
        QVERIFY(empty);
        // Destinations and the saved group.
        QCOMPARE(w.p->workspace_tab(QStringLiteral("hiscores"), QStringLiteral("world")), QStringLiteral("hiscores"));
        // With no tab named, the group decides. It is given here with a capital and in the next
        // line without one, and both are understood.
        QCOMPARE(w.p->workspace_tab(QString(), QStringLiteral("World")), QStringLiteral("contracts"));
        QCOMPARE(w.p->workspace_tab(QString(), QStringLiteral("galaxy")), QStringLiteral("leaders"));
        QCOMPARE(w.p->workspace_group(), QStringLiteral("timeline"));
    }

    void bounty_review_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("note");
        // The columns tell whether the press opens a review, whether its main button can be
        // pressed, and which note it shows. An amount that is not a whole number never gets as far
        // as a review.
        QTest::newRow("fraction") << "12.5" << false << false << "";
        QTest::newRow("text") << "abc" << false << false << "";
        // Twenty nines are more than a signed 64 bit number holds (about 9.2 times 10 to the
        // 18th), so the amount counts as unreadable and is not cut down to the largest value.
        QTest::newRow("past 64 bits") << "99999999999999999999" << false << false << "";
        QTest::newRow("negative") << "-5" << true << false << "! A bounty must be more than 0 Scrip.";
        QTest::newRow("zero") << "0" << true << false << "! A bounty must be more than 0 Scrip.";
        // The snapshot gives 300 Scrip, so 500 is short by 200.
        QTest::newRow("short") << "500" << true << false << "! Short by 200 Scrip.";
        // The minimum in the snapshot is 100, yet 50 passes: the review does not enforce the
        // minimum.
        QTest::newRow("below min is fine") << "50" << true << true << "";
    }
    void bounty_review()
    {
        QFETCH(QString, amount);
        QFETCH(bool, opens);
        QFETCH(bool, enabled);
        QFETCH(QString, note);
        Win w;
        w.snap(jd(R"({"scrip":300,"bounties":{"min":100,"top":[]}})"));
        w.open(QStringLiteral("bounties"));
        w.type(w.find<QLineEdit>(QStringLiteral("BountyName")), QStringLiteral("Rook"));
        w.type(w.find<QLineEdit>(QStringLiteral("BountyAmount")), amount);
        QVERIFY(w.press(w.find(QStringLiteral("PlaceBounty"))));
        ReviewBox* r = w.p->review();
        // The box may not exist before a first review, so a null pointer counts as closed.
        QCOMPARE(r && r->is_open(), opens);
        if (!opens) return;
        QCOMPARE(r->primary_button()->isEnabled(), enabled);
        // A row without a note does not check the note at all, so an empty column does not promise
        // an empty text.
        if (!note.isEmpty()) QCOMPARE(r->note_text(), note);
        // While the review is open the form's own button is off, so a second review cannot be
        // started over the first.
        QVERIFY(!w.find(QStringLiteral("PlaceBounty"))->isEnabled());
    }

    // The review follows the player's Scrip; without Scrip it only checks the amount.
    void bounty_review_follows_scrip()
    {
        Win w;
        w.snap(jd(R"({"scrip":300,"bounties":{"top":[]}})"));
        w.open(QStringLiteral("bounties"));
        w.type(w.find<QLineEdit>(QStringLiteral("BountyName")), QStringLiteral("Rook"));
        w.type(w.find<QLineEdit>(QStringLiteral("BountyAmount")), QStringLiteral("500"));
        QVERIFY(w.press(w.find(QStringLiteral("PlaceBounty"))));
        QVERIFY(!w.p->review()->primary_button()->isEnabled());
        // Exactly the amount asked, 500 against 500, is enough, and the open review picks it up
        // without being opened again.
        w.snap(jd(R"({"scrip":500,"bounties":{"top":[]}})"));
        QVERIFY(w.p->review()->is_open());
        QVERIFY(w.p->review()->primary_button()->isEnabled());
        // A snapshot without the scrip key means that the amount held is unknown, not that it is
        // 0, so the button stays usable.
        w.snap(jd(R"({"bounties":{"top":[]}})"));
        QVERIFY(w.p->review()->primary_button()->isEnabled());
        QCOMPARE(JournalBountiesTab::bounty_rows(jd(R"({})"), QStringLiteral("Rook"), 500).size(), 3);
        // Typing closes it with a reason; another tab closes it with another.
        w.type(w.find<QLineEdit>(QStringLiteral("BountyAmount")), QStringLiteral("600"));
        QVERIFY(!w.p->review()->is_open());
        QCOMPARE(w.p->status_line()->text(), QStringLiteral("The bounty changed, so the review closed."));
        // The button works again once the review has closed, so the changed bounty can be reviewed
        // at once.
        QVERIFY(w.press(w.find(QStringLiteral("PlaceBounty"))));
        QVERIFY(w.p->review()->is_open());
        QVERIFY(w.press(w.p->side_nav()->row(QStringLiteral("log"))));
        QVERIFY(!w.p->review()->is_open());
        QCOMPARE(w.p->status_line()->text(), QStringLiteral("You left Bounties, so the review closed."));
    }

    // Confirming sends the bounty and waits; the pool growing ends the wait and clears the form.
    void bounty_placed()
    {
        Win w;
        w.snap(jd(R"({"scrip":2000,"bounties":{"top":[{"name":"Rook","pool":1000}]}})"));
        w.open(QStringLiteral("bounties"));
        // The spaces are trimmed before sending but the capitals are kept. The board spells the
        // name Rook, so the result below has to be matched without regard to case.
        w.type(w.find<QLineEdit>(QStringLiteral("BountyName")), QStringLiteral(" ROOK "));
        w.type(w.find<QLineEdit>(QStringLiteral("BountyAmount")), QStringLiteral("500"));
        QVERIFY(w.press(w.find(QStringLiteral("PlaceBounty"))));
        QVERIFY(w.press(w.p->review()->primary_button()));
        QCOMPARE(w.sent.last(), jd(R"({"op":"bounty_place","name":"ROOK","amount":500})"));
        QCOMPARE(w.p->status_line()->text(), QStringLiteral("Placing a bounty of 500 Scrip on ROOK."));
        // Moves the panel's clock on by two seconds, so the answer arrives later than the request,
        // as it would in play.
        w.ms += 2000;
        // The pool grows from 1000 to 1500 while the Scrip stays at 2000, so the success is read
        // from the pool and not from money leaving the player.
        w.snap(jd(R"({"scrip":2000,"bounties":{"top":[{"name":"Rook","pool":1500}]}})"));
        QCOMPARE(w.p->status_line()->kind(), QStringLiteral("ok"));
        QCOMPARE(w.p->status_line()->text(), QStringLiteral("Bounty placed: 500 Scrip on ROOK."));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("BountyName"))->text(), QString());
        // A refusal line that begins like the success is only posted; the draft stays.
        w.type(w.find<QLineEdit>(QStringLiteral("BountyName")), QStringLiteral("Rook"));
        // Both fields were cleared by the success, so the form is filled in again for the refusal.
        w.type(w.find<QLineEdit>(QStringLiteral("BountyAmount")), QStringLiteral("700"));
        QVERIFY(w.press(w.find(QStringLiteral("PlaceBounty"))));
        QVERIFY(w.press(w.p->review()->primary_button()));
        // The row is flagged as an error although it opens with the word Bounty. Taking it for a
        // success would clear the form and lose what was typed.
        w.p->set_log({{"Bounty of 700 is more than you hold.", 1, true}});
        frames(2);
        QCOMPARE(w.p->status_line()->kind(), QStringLiteral("info"));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("BountyAmount"))->text(), QStringLiteral("700"));
        w.p->refuse(QStringLiteral("! x"));
        QCOMPARE(w.p->status_line()->kind(), QStringLiteral("warn"));
        // The leading mark is taken off the text, because the line's kind already says that it is
        // a warning.
        QCOMPARE(w.p->status_line()->text(), QStringLiteral("x"));
    }

    void trade_form()
    {
        Win w;
        w.snap(jd(R"({"trade":{}})"));
        w.open(QStringLiteral("trade"));
        auto* name = w.find<QLineEdit>(QStringLiteral("PartnerField"));
        QVERIFY(name);
        w.type(name, QStringLiteral("   "));
        QVERIFY(w.press(w.find(QStringLiteral("OpenTrade"))));
        // Spaces alone trim to an empty name and send nothing. The list has been empty since the
        // start, so opening the Trade tab sent nothing either.
        QVERIFY(w.sent.isEmpty());
        w.type(name, QStringLiteral(" Rook "));
        QVERIFY(w.press(w.find(QStringLiteral("OpenTrade"))));
        QCOMPARE(w.sent.last(), jd(R"({"op":"trade_open","name":"Rook"})"));
        // The name is trimmed for the order alone; the field keeps what the player typed.
        QCOMPARE(name->text(), QStringLiteral(" Rook "));
    }

    void trade_scrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("scrip");
        QTest::newRow("blank") << "" << qint64(0);
        // The thousands comma is accepted, so an amount can be typed the way it is displayed.
        QTest::newRow("money form") << "1,000" << qint64(1000);
        QTest::newRow("negative") << "-500" << qint64(0);
        // This number is about 1.2 times 10 to the 19th, beyond a signed 64 bit value, and is sent
        // as 0 and not as a wrapped or capped amount.
        QTest::newRow("20 digits") << "12345678901234567890" << qint64(0);
    }
    void trade_scrip()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, scrip);
        Win w;
        w.snap(jd(R"({"trade":{"with":"Rook","mine":{"goods":[{"label":"5 Iron","type":"mat","item":"iron","qty":5}],"scrip":10},
                    "theirs":{"goods":[],"scrip":0},"goods":[{"label":"Iron","type":"mat","item":"iron","max":12}]}})"));
        w.open(QStringLiteral("trade"));
        auto* field = w.find<QLineEdit>(QStringLiteral("ScripField"));
        QVERIFY(field);
        // The field starts from the offer's 10, so a 0 sent later can come only from what was
        // typed and not from an untouched field.
        QCOMPARE(field->text(), QStringLiteral("10"));
        w.type(field, typed);
        // Typing an empty text presses no keys and would leave the 10 standing, so the blank case
        // empties the field directly.
        if (typed.isEmpty()) field->clear();
        QVERIFY(w.press(w.find(QStringLiteral("SetScrip"))));
        // Each order carries the complete offer: the 5 Iron already on the table go along with the
        // new Scrip. The label is for display and is left out.
        const Dict want{{"op", "trade_offer"}, {"goods", Var(Array{Var(Dict{{"type", "mat"}, {"qty", 5}, {"item", "iron"}})})}, {"scrip", scrip}};
        QCOMPARE(w.sent.last(), want);
    }

    // Add caps at what the player holds; a stale remove still sends the whole offer.
    void trade_lines()
    {
        Win w;
        w.snap(jd(R"({"trade":{"with":"Rook","mine":{"goods":[{"label":"A","type":"mod","item":"m1"},{"label":"B","type":"mod","item":"m2"}],"scrip":0},
                    "goods":[{"label":"Iron","type":"mat","item":"iron","max":12}]}})"));
        w.open(QStringLiteral("trade"));
        auto* qty = w.find<QSpinBox>(QStringLiteral("Quantity"));
        // Asks for 50 of a material of which 12 are held. Whether the box or the button does the
        // capping does not matter here, since the order is what is checked.
        qty->setValue(50);
        QVERIFY(w.press(w.find(QStringLiteral("Add"))));
        const Array added = w.sent.last().get_array(QStringLiteral("goods"));
        // The two lines already offered and the new one make 3, so adding extends the offer and
        // does not replace it.
        QCOMPARE(added.size(), 3);
        QCOMPARE(added.last().get_int(QStringLiteral("qty")), qint64(12));
        QList<QWidget*> removes = w.p->findChildren<QWidget*>(QStringLiteral("Remove"));
        // No snapshot has answered the Add, so the screen still shows the two old lines while the
        // offer the panel keeps has three.
        QCOMPARE(removes.size(), 2);
        // The same old button is pressed three times against the kept offer of A, B and Iron.
        // Index 1 takes out B, then Iron; the third time just A is left, index 1 does not exist,
        // and the offer goes out unchanged.
        QVERIFY(w.press(removes.at(1)));
        QCOMPARE(w.sent.last().get_array(QStringLiteral("goods")).size(), 2);
        QVERIFY(w.press(removes.at(1)));
        QCOMPARE(w.sent.last().get_array(QStringLiteral("goods")).size(), 1);
        QVERIFY(w.press(removes.at(1)));  // out of range now: the offer still goes
        // One order for the Add and three for the removes, so the press that removed nothing was
        // sent as well.
        QCOMPARE(w.sent.size(), 4);
        QCOMPARE(w.sent.last().get_array(QStringLiteral("goods")).size(), 1);
        // Confirmed: the button says so and waits.
        w.snap(jd(R"({"trade":{"with":"Rook","ok_mine":true,"mine":{"goods":[],"scrip":0},"goods":[]}})"));
        auto* confirm = w.find<QAbstractButton>(QStringLiteral("Confirm"));
        QCOMPARE(confirm->text(), QStringLiteral("Confirmed"));
        QVERIFY(!confirm->isEnabled());
        // Adding is off as well, so a confirmed offer cannot be changed from here.
        QVERIFY(!w.find(QStringLiteral("Add"))->isEnabled());
    }

    // Plain rows for one lot, fold rows for more; an open fold outlives repaints and tab
    // changes, not a release.
    void folds()
    {
        Win w;
        w.snap(jd(R"({"trade":{"log":[{"at":"2026-12-30 10:00","with":"Rook","gave":["5 Iron"],"got":[]},
                                    {"at":"2026-12-30 11:00","with":"Vale","gave":["1200 Scrip","Guard"],"got":["Sting"]}]}})"));
        w.open(QStringLiteral("trade"));
        // Of the two trades, the one with 5 Iron is a single lot and gets the plain row; the other
        // has two lots given and one received and gets the fold.
        QCOMPARE(w.p->findChildren<QWidget*>(QStringLiteral("TradeRow")).size(), 1);
        auto* fold = w.find<JournalFoldRow>(QStringLiteral("TradeFold"));
        QVERIFY(fold);
        QVERIFY(!fold->detail()->isVisible());
        QVERIFY(w.press(fold->line()));
        QVERIFY(fold->detail()->isVisible());
        QStringList names;
        for (QLabel* l : fold->detail()->findChildren<QLabel*>(QStringLiteral("Name"))) names << l->text();
        // The text 1200 Scrip is split, so the name label holds Scrip without its amount.
        QVERIFY2(names.contains(QStringLiteral("Scrip")), qPrintable(names.join(u',')));
        w.snap(jd(R"({"trade":{"log":[{"at":"2026-12-30 10:00","with":"Rook","gave":["5 Iron"],"got":[]},
                                    {"at":"2026-12-30 11:00","with":"Vale","gave":["1200 Scrip","Guard"],"got":["Sting"]},
                                    {"at":"2026-12-30 09:00","with":"Ash","gave":[],"got":[]}]}})"));
        // Looked up again because the repaint may have built a new row. The added trade changes
        // the list, so the open state has to belong to that trade and not to the old widget.
        QVERIFY(w.find<JournalFoldRow>(QStringLiteral("TradeFold"))->detail()->isVisible());
        w.open(QStringLiteral("log"));
        w.open(QStringLiteral("trade"));
        QVERIFY(w.find<JournalFoldRow>(QStringLiteral("TradeFold"))->detail()->isVisible());
        w.p->workspace_release();
        w.open(QStringLiteral("trade"));
        // After a release the same trade comes back folded, although its snapshot has not changed.
        QVERIFY(!w.find<JournalFoldRow>(QStringLiteral("TradeFold"))->detail()->isVisible());
    }

    // The Log tab: 30 rows at most, errors counted over all, the tag column only with errors.
    void log_rows()
    {
        Win w;
        QList<JournalLogRow> rows;
        // Of 34 rows the first came three times, and the error is row 32, beyond the 30 that are
        // shown.
        for (int i = 0; i < 34; ++i) rows << JournalLogRow{QStringLiteral("Line %1").arg(i), i == 0 ? 3 : 1, i == 32};
        w.p->set_log(rows);
        w.open(QStringLiteral("log"));
        QCOMPARE(w.p->findChildren<QWidget*>(QStringLiteral("LogRow")).size(), 30);
        // The one error is among the rows cut off, so the rows on show need no tag column.
        QVERIFY(w.p->findChildren<QWidget*>(QStringLiteral("Tag")).isEmpty());
        auto* head = w.p->body()->findChild<QLabel*>(QStringLiteral("Count"));
        // 30 counts the rows on show, while the error comes from the whole list; this is how the
        // player learns of an error that has no row.
        QCOMPARE(head->text(), QStringLiteral("30  ! 1 error"));
        QVERIFY(w.p->body()->findChild<QLabel*>(QStringLiteral("Text"))->text().endsWith(QStringLiteral("  (x3)")));
        // Row 3 is among the 30 on show, so now the column appears. All 30 rows get a tag cell to
        // stay aligned, and one of them is the error's.
        rows[3].error = true;
        w.p->set_log(rows);
        frames(2);
        QCOMPARE(w.p->findChildren<QWidget*>(QStringLiteral("Tag")).size(), 30);
        QCOMPARE(w.p->findChildren<QWidget*>(QStringLiteral("ErrorTag")).size(), 1);
    }

    // clear_crafts forgets the craft rows, the shots and the leaders' own rows.
    void next_pilot_sees_nothing()
    {
        Win w;
        // The three replies arrive before their tabs are opened, so the panel has to keep them
        // until then.
        w.p->apply_combat(jd(R"({"rows":[{"t":10,"what":"Pike"}]})"));
        w.p->apply_crafts(jd(R"({"rows":[{"id":"m1","name":"Guard","at":0}],"keep":50})"));
        w.p->apply_leaders(jd(R"({"boards":{"npc_kills":[{"name":"Ash","value":9}]},"mine":{"npc_kills":{"rank":14,"value":3}},"me":"Rook"})"));
        w.open(QStringLiteral("leaders"));
        QVERIFY(w.find(QStringLiteral("OwnLine")));
        w.p->clear_crafts();
        // Opened afresh after the clearing, so the check looks at a new painting and not at what
        // was left on the screen.
        w.open(QStringLiteral("leaders"));
        QVERIFY(!w.find(QStringLiteral("OwnLine")));
        w.open(QStringLiteral("combat"));
        QVERIFY(w.p->findChildren<QWidget*>(QStringLiteral("Shot")).isEmpty());
        w.open(QStringLiteral("crafts"));
        // With the craft rows gone the tab shows an explaining label in their place.
        QVERIFY(w.p->body()->findChild<QLabel*>(QStringLiteral("Why")));
    }

    void own_line_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("me");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("name");
        // marked is the index of the player's own row in the list, or -1. Rook stands third, so
        // index 2 is marked and no separate line is needed.
        QTest::newRow("third on scrip") << "scrip" << R"([{"name":"A"},{"name":"B"},{"name":"Rook"}])"
                                        << R"({"scrip":{"rank":3,"value":9}})" << "Rook" << false << 2 << "";
        // Rank 14 is not among the listed rows, so the own line appears under the board with the
        // name and You.
        QTest::newRow("14th of 230") << "npc_kills" << R"([{"name":"A"}])" << R"({"npc_kills":{"rank":14,"value":9}})" << "Rook" << true
                                     << -1 << "Rook · You";
        QTest::newRow("no name") << "npc_kills" << R"([])" << R"({"npc_kills":{"rank":14,"value":9}})" << "" << true << -1 << "You";
        // On the charters board the row belongs to a charter, so the player's name is of no use.
        // Without a charter name there is nothing to show, even at rank 4.
        QTest::newRow("charter without a name") << "charters" << R"([{"name":"Wolves"}])" << R"({"charters":{"rank":4,"value":9}})"
                                                << "Rook" << false << -1 << "";
        QTest::newRow("own charter listed") << "charters" << R"([{"name":"Wolves"}])"
                                            << R"({"charters":{"rank":1,"value":9,"name":"Wolves"}})" << "Rook" << false << 0 << "";
        // Rank 0 means not ranked, so there is neither a line nor a mark.
        QTest::newRow("unranked") << "scrip" << R"([{"name":"A"}])" << R"({"scrip":{"rank":0}})" << "Rook" << false << -1 << "";
    }
    void own_line()
    {
        QFETCH(QString, key);
        QFETCH(QString, rows);
        QFETCH(QString, mine);
        QFETCH(QString, me);
        QFETCH(bool, shown);
        QFETCH(int, marked);
        QFETCH(QString, name);
        // Asked directly, without a window, because the result depends on the four arguments
        // alone.
        const auto o = JournalLeadersTab::own_line(key, engine::json::parse(rows.toUtf8())->to_array(), jd(mine.toUtf8()), me);
        QCOMPARE(o.shown, shown);
        QCOMPARE(o.marked, marked);
        // The name matters just when the line is shown; for the other rows the column is left
        // empty and not compared.
        if (shown) QCOMPARE(o.name, name);
    }

    // The own line's rank tooltip names the count ranked only when there is one.
    void rank_tip()
    {
        Win w;
        w.p->apply_leaders(jd(R"({"boards":{"npc_kills":[{"name":"Ash","value":9}]},"mine":{"npc_kills":{"rank":14,"value":3}},
                                 "me":"Rook","ranked":{"npc_kills":230}})"));
        w.open(QStringLiteral("leaders"));
        QWidget* own = w.find(QStringLiteral("OwnLine"));
        QVERIFY(own);
        // Compares the end, so the tooltip may begin with other text.
        QVERIFY(own->findChild<QLabel*>(QStringLiteral("Rank"))->toolTip().endsWith(QStringLiteral("#14 of 230 ranked on this board")));
        QVERIFY(w.find(QStringLiteral("YourRank")));
        // The same reply without the ranked counts: the tooltip must drop its "of 230" part and
        // not keep the old number or show a 0.
        w.p->apply_leaders(jd(R"({"boards":{"npc_kills":[{"name":"Ash","value":9}]},"mine":{"npc_kills":{"rank":14,"value":3}},"me":"Rook"})"));
        frames(2);
        QVERIFY(w.find(QStringLiteral("OwnLine"))->findChild<QLabel*>(QStringLiteral("Rank"))->toolTip().endsWith(QStringLiteral("#14 on this board")));
    }

    void fights()
    {
        // The times run from old to new, and the gaps are 10, 16 and 15 seconds. Only the gap of
        // 16 splits, which gives two fights of two shots.
        const Array rows = engine::json::parse(R"([{"t":43200},{"t":43210},{"t":43226},{"t":43241}])")->to_array();
        const auto f = JournalCombatTab::fights(rows);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f.at(0).size(), 2);  // 43241 and 43226: 15 s apart stay together
        QCOMPARE(f.at(1).size(), 2);
        // The fights come newest first and so do the shots inside them, so the older fight begins
        // with 43210 and not with 43200.
        QCOMPARE(f.at(1).first().get_int(QStringLiteral("t")), qint64(43210));
    }

    void texts()
    {
        // The ids become readable names, with the underscore turned into a space and capitals
        // added, and one item stays in the singular.
        QCOMPARE(JournalLootTab::got_text(jd(R"({"got":{"iron":12,"rare_earths":3},"items":1})")), QStringLiteral("12 Iron, 3 Rare Earths, 1 item"));
        QCOMPARE(JournalLootTab::got_text(jd(R"({"items":2})")), QStringLiteral("2 items"));
        QCOMPARE(JournalLootTab::got_text(jd(R"({})")), QString());
        // With an unknown layer and a cell of one number there is no second part to join, so the
        // separating dot must be missing too.
        QCOMPARE(JournalLossesTab::place(jd(R"({"layer":"zz","cell":[4]})")).contains(u'·'), false);
    }

    // On a phone: four heads, the head's sub-tab strip, and the status line only on Bounties
    // and Polls.
    void phone_heads()
    {
        // Set before the window is built, so the panel is created in the phone's layout; cleanup
        // turns it off again.
        set_phone(true);
        Win w(QSize(900, 500));
        w.open(QStringLiteral("losses"));
        QCOMPARE(w.p->head_strip()->count(), 4);
        QVERIFY(!w.p->side_nav()->isVisible());
        TipTabs* sub = w.p->sub_strip(0);
        QVERIFY(sub->isVisible());
        // Losses is the third tab under the first head, so index 2 is current, and index 3 beside
        // it is Loot.
        QCOMPARE(sub->currentIndex(), 2);
        QVERIFY(w.press_tab(sub, 3));
        QCOMPARE(w.p->current_tab(), QStringLiteral("loot"));
        QVERIFY(!w.p->status_line()->isVisible());
        QVERIFY(w.press_tab(w.p->head_strip(), 1));
        QCOMPARE(w.p->current_tab(), QStringLiteral("trade"));
        // The same question gives Contracts in the desktop test above; on a phone the World group
        // starts at Factions.
        QCOMPARE(w.p->workspace_tab(QString(), QStringLiteral("World")), QStringLiteral("factions"));
        w.open(QStringLiteral("bounties"));
        // Asked relative to the panel, so the answer is about the line itself and not about
        // whether the window is on the screen.
        QVERIFY(w.p->status_line()->isVisibleTo(w.p));
    }
};

QTEST_MAIN(JournalPanelTest)
#include "journal_panel_test.moc"
