// The structure fitting and research block driven at points of its window: the fold kept in
// the sheet's state, every line of the body, the module lists with their inactive marks and
// rights, the research buttons and countdown, and the one-request-at-a-time wait.

#include "charter/charter_cards.h"
#include "engine/frame_loop.h"
#include "holdings/structure_fitting_controls.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_theme.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/screens/screen_check.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QDir>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The clock of the whole test. Job ends are written as offsets from it, so a countdown comes out
// the same on every run.
constexpr double NOW = 1794873600.0;

// One view with an odd case for each rule: items both wrapped in "item" with a source and given
// flat, m2 without an active flag but in the inactive list, m3 with its own flag, m5 barred by its
// own can_fit, a branch without a quote, and plain strings among the entries. Changing it shifts
// the counts in many tests, so vary a copy instead.
const char* VIEW = R"({"id":"st1","name":"North Drill","type":"turret","region_name":"Cinder Reach",
  "reason":"Low Power: the Bastion's Power budget is spent.","low_power":true,
  "fit_budget":{"grid_used":12.5,"grid_max":40,"capacity":6,"module_class_label":"Large",
                "wells":{"weapon":2,"rare_earths":1}},
  "sheet":{"hull_max":5000,"shield_max":2500.5,"battery_max":800,"sustain":42.25,
           "production":{"iron":12,"rare_earths":1.5}},
  "fitted":[{"item":{"id":"m1","name":"Lance","grade":"Rare","quality":97,"rank":2,"durability":88,
                     "stats":[{"key":"damage","label":"Damage","value":12}]},"source":"charter"},
            {"id":"m2","name":"Coil","durability":50},
            {"id":"m3","name":"Sink","active":false,"inactive_reason":"Needs a grid of 5."},
            "not an entry"],
  "available":[{"item":{"id":"m4","name":"Shield Plate"},"source":"stash","reason":"fits a hull slot."},
               {"item":{"id":"m5","name":"Heavy Ram"},"source":"stash","can_fit":false}],
  "locker":[{"id":"m6","name":"Spare Coil"}],
  "inactive":[{"id":"m2"},{"id":"m1","reason":"never read: m1 carries no active but is listed"}],
  "can_unfit":true,"can_fit":true,"can_withdraw":true,"can_research":true,
  "research":{"running":{},"branches":[
    {"id":"deep_core","label":"Deep Core","level":1,"max":5,"description":"Digs deeper.",
     "quote":{"materials":{"iron":1500},"scrip":2500,"seconds":90,"points":2.5,"next_request":3,"quote_id":"q7"}},
    {"id":"hull_works","level":0,"max":3},
    "skipped"]}})";

// A window with one scroll area, the block under test inside it, and the requests it has sent, in
// order. Call make() once after construction; block is null until then. The scroll area takes the
// block over, so it goes with the window and must not be deleted by hand.
struct Block {
    QWidget window;
    QScrollArea* scroll = nullptr;
    StructureFittingControls* block = nullptr;
    QList<Dict> ops;

    Block()
    {
        window.resize(420, 900);
        Kit::theme()->use(&window);
        auto* lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea();
        // Lets the block take the viewport's width, so text wraps as in a real panel instead of
        // keeping the block's own preferred width.
        scroll->setWidgetResizable(true);
        lay->addWidget(scroll);
        window.show();
    }
    // The block alone in the scroll, or (carded) in a charter card as the Claims tab holds it.
    void make(const Dict& view, Dict* state, bool carded = false)
    {
        // The state pointer is kept in use by later presses, so the caller's Dict must live longer
        // than this Block; the tests declare it first for that reason.
        block = new StructureFittingControls();
        block->setup(view, state);
        // The card needs a parent widget with its own margins, and then that holder, not the
        // block, becomes the scrolled widget.
        if (carded) {
            auto* holder = new QWidget();
            holder->setObjectName("Holder");
            auto* col = new QVBoxLayout(holder);
            col->setContentsMargins(8, 8, 8, 8);
            CharterCards::card(holder, true)->addWidget(block);
            scroll->setWidget(holder);
        } else {
            scroll->setWidget(block);
        }
        // Connected with the block as context, so the link ends with the block. It stands before
        // settle() so that a request sent while the block first lays itself out would be recorded
        // too.
        QObject::connect(block, &StructureFittingControls::order_asked, block, [this](const Dict& op) { ops << op; });
        settle();
    }
    // Brings the block to rest without a running event loop: one frame of 1/60 s, then the events
    // it posted, then deletions, then whatever is left. Call it after any change that is followed
    // by a look at positions or visible children.
    void settle()
    {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        // Deletions asked for by deleteLater() can stay queued in a plain flush unless their type
        // is named. Without this line, replaced rows could still be found by findChildren.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Clicks at w's centre in the window, scrolled into view; what stands there gets the click.
    QWidget* press(QWidget* w)
    {
        // Scrolling moves the target, so it comes first and is settled; the centre taken
        // afterwards is then the true point in the window.
        scroll->ensureWidgetVisible(w, 4, 4);
        settle();
        QWidget* hit = click_at(&window, centre_in(w, &window));
        settle();
        // Use the result only to compare addresses. A press may rebuild the rows, and the settle
        // above then frees the old button, so neither this pointer nor w may be followed without
        // finding the button again.
        return hit;
    }
    // Collects the buttons a player could see, told apart from the fold by object name. A folded
    // body hides its children, so the list is then empty. Disabled buttons are included.
    QList<TipButton*> buttons() const
    {
        QList<TipButton*> out;
        for (TipButton* b : block->findChildren<TipButton*>())
            if (b->isVisible() && (b->objectName() == "Action" || b->objectName() == "Research")) out << b;
        return out;
    }
    // Finds a module's action button through its row, for example "Entry_m4". It gives null for an
    // unknown row and does not ask whether the button is visible.
    TipButton* button_in(const QString& holder) const
    {
        QWidget* h = block->findChild<QWidget*>(holder);
        return h ? h->findChild<TipButton*>("Action") : nullptr;
    }
    // Research buttons share one object name, so the text picks the branch. Hidden ones are passed
    // over, since a replaced button may still exist until it is freed.
    TipButton* research(const QString& text) const
    {
        for (TipButton* b : block->findChildren<TipButton*>("Research"))
            if (b->isVisible() && b->text() == text) return b;
        return nullptr;
    }
    // Reads visible labels only, so a line that is hidden and a line that was never made both give
    // an empty list. Where a name occurs more than once, the texts come in the order of the child
    // widgets, which lets a test check the order of the lines.
    QStringList texts(const QString& name) const
    {
        QStringList out;
        for (TipLabel* l : block->findChildren<TipLabel*>(name))
            if (l->isVisible()) out << l->text();
        return out;
    }
};

// Takes the view by value, so the caller's own dictionary keeps its old entry.
Dict with(Dict view, const QString& key, const Var& value)
{
    view.insert(key, value);
    return view;
}

// The same shape the block writes when it is unfolded, keyed by structure id. Tests that are not
// about the fold use it to start with an open body and save a click.
Dict open_state(const QString& id) { return Dict{{id, Dict{{"open", true}}}}; }

}  // namespace

// Each test builds a Dict view, puts it in a Block with a state, and reads labels, buttons and
// recorded requests back from the widgets. Fold and wait live in the state and not in the widget,
// so several tests make a second Block from the same state to see what carries over. Rows that
// change the view work on copies of the fixture.
class StructureFittingControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Frames are stepped by hand in settle(), so no frame depends on real time.
        engine::FrameLoop::instance().set_manual(true);
        Kit::test_now = NOW;
    }

    // Folded shows the fold alone; opening fills the body and keeps the fold in the sheet's
    // state, so that a new block from the same state starts open, and folding it keeps that too.
    void fold_lives_in_the_sheet_state()
    {
        Dict state;
        Block b;
        b.make(obj(VIEW), &state);
        QAbstractButton* fold = b.block->fold_button();
        QVERIFY(fold->isVisible());
        QVERIFY(!b.block->body()->isVisible());
        // With the body folded no action can be reached, even though the view grants the rights.
        QVERIFY(b.buttons().isEmpty());
        QCOMPARE(fold->text(), QString("Fitting & research \u00b7 North Drill \u00b7 Low Power"));

        // The returned widget proves that the click landed on the fold and on nothing lying over
        // it.
        QCOMPARE(b.press(fold), static_cast<QWidget*>(fold));
        QVERIFY(b.block->body()->isVisible());
        QVERIFY(state.get_dict("st1").get_bool("open"));
        QCOMPARE(b.texts("Region"), QStringList{"Cinder Reach"});

        Block again;
        again.make(obj(VIEW), &state);
        QVERIFY(again.block->fold_button()->isChecked());
        QVERIFY(again.block->body()->isVisible());
        // Three installed modules, two available, one in the locker and one quoted branch: 3 + 2 +
        // 1 + 1 = 7.
        QCOMPARE(again.buttons().size(), 7);
        again.press(again.block->fold_button());
        QVERIFY(!again.block->body()->isVisible());
        QVERIFY(!state.get_dict("st1").get_bool("open"));
        // Another structure's block has a state of its own.
        Block other;
        other.make(with(obj(VIEW), "id", "st2"), &state);
        QVERIFY(!other.block->body()->isVisible());
    }

    // The body's lines in order, plain text, with the budget, sheet and production figures.
    void body_lines()
    {
        Dict state = open_state("st1");
        Dict view = obj(VIEW);
        // Markup in a name must be shown as typed. The check of the text format below matters
        // because the label's text would read the same even if it were drawn as bold.
        view.insert("region_name", "<b>Cinder</b> Reach");
        Block b;
        b.make(view, &state);
        auto* region = b.block->findChild<TipLabel*>("Region");
        QCOMPARE(region->text(), QString("<b>Cinder</b> Reach"));
        QCOMPARE(region->textFormat(), Qt::PlainText);
        QCOMPARE(b.texts("Reason"), QStringList{"Low Power: the Bastion's Power budget is spent."});
        QVERIFY(b.texts("Waiting").isEmpty());
        // Grid figures carry two decimals, so 12.5 reads 12.50 and 40 reads 40.00, while the
        // capacity is a whole count.
        QCOMPARE(b.texts("Budget"), QStringList{"Grid 12.50 / 40.00 \u00b7 6 fitting positions"});
        QCOMPARE(b.texts("Largest"), QStringList{"Largest module: Large"});
        // Kinds keep the view's order, weapon before rare_earths, which sorting by name would turn
        // round. The key "rare_earths" becomes "Rare Earths".
        QCOMPARE(b.texts("Allowed"), QStringList{"Allowed: Weapon \u00d72, Rare Earths \u00d71"});
        QCOMPARE(b.texts("Sheet"), QStringList{"Hull 5000.00 \u00b7 shield 2500.50 \u00b7 battery 800.00"});
        QCOMPARE(b.texts("Dps"), QStringList{"Nominal gun DPS 42.25"});
        QCOMPARE(b.texts("Production"), (QStringList{"Iron 12.00 per hour", "Rare Earths 1.50 per hour"}));
        QCOMPARE(b.texts("ListHead"), (QStringList{"Installed modules", "Available to install", "This structure's locker"}));
        QCOMPARE(b.texts("ResearchHead"), QStringList{"Charter structure research"});
        QCOMPARE(b.texts("Branch"), (QStringList{"Deep Core \u00b7 level 1 / 5", "Hull Works \u00b7 level 0 / 3"}));
        QCOMPARE(b.texts("Description"), QStringList{"Digs deeper."});
        // A branch without a quote shows no cost and no button.
        QCOMPARE(b.texts("Cost").size(), 1);
        QCOMPARE(b.block->findChildren<TipButton*>("Research").size(), 1);

        // Module notes and sources; the entry that is no dictionary is skipped.
        auto note = [&](const QString& holder) {
            return b.block->findChild<QWidget*>(holder)->findChild<TipLabel*>("Note")->text();
        };
        // m1 has every field, so its note shows them as sent, and the source "charter" reads
        // "charter locker".
        QCOMPARE(note("Entry_m1"), QString("Q97 \u00b7 rank 2 \u00b7 durability 88 \u00b7 charter locker"));
        // Absent fields take defaults: quality 100, rank 0, and for m4 below durability 100 as
        // well. m2 is given flat, without a source, so its note has no last part.
        QCOMPARE(note("Entry_m2"), QString("Q100 \u00b7 rank 0 \u00b7 durability 50"));
        QCOMPARE(note("Entry_m4"), QString("Q100 \u00b7 rank 0 \u00b7 durability 100 \u00b7 your stash"));
        // The tip of an installable module takes the view's reason as its effect, while the tip
        // for the locker below has fixed words.
        QCOMPARE(b.button_in("Entry_m4")->toolTip(), Kit::tip("Install", "fits a hull slot."));
        QCOMPARE(b.button_in("Entry_m6")->toolTip(), Kit::tip("Take to stash", "withdraws this real module into your stash."));

        // Empty lists say so.
        view.insert("locker", Array{});
        // A value of the wrong kind is treated like an empty list. Together with the emptied
        // locker that makes two "None." lines; the installed list still has its rows.
        view.insert("available", "not a list");
        Block empty;
        empty.make(view, &state);
        QCOMPARE(empty.texts("None"), (QStringList{"None.", "None."}));
    }

    // Installed modules are inactive by their own flag, else by the view's inactive list.
    void inactive_marks()
    {
        Dict state = open_state("st1");
        Block b;
        b.make(obj(VIEW), &state);
        // Reduces a row to one string: "active" when the pill is missing or hidden, else the pill
        // and its reason. The holder must exist, since it is followed without a check.
        auto mark = [&](const QString& holder) -> QString {
            QWidget* h = b.block->findChild<QWidget*>(holder);
            auto* pill = h->findChild<KitBoxLabel*>("Inactive");
            if (!pill || !pill->isVisible()) return "active";
            return pill->text() + " / " + h->findChild<TipLabel*>("InactiveReason")->text();
        };
        // m2 has no active flag and its entry in the inactive list gives no reason, so the
        // standard words stand in.
        QCOMPARE(mark("Entry_m2"), QString("Inactive / ") + StructureFittingControls::NO_STATS);
        // m3 is not in the inactive list at all; its own active flag of false is enough, and its
        // reason comes from the module itself.
        QCOMPARE(mark("Entry_m3"), QString("Inactive / Needs a grid of 5."));
        // m1 carries no active and is listed with a reason: inactive.
        QCOMPARE(mark("Entry_m1"), QString("Inactive / never read: m1 carries no active but is listed"));
        // Only the installed list marks.
        Dict view = obj(VIEW);
        // m4 stands in the available list and m6 in the locker. Naming them here must make no
        // pill, not even a hidden one, which is why the checks below ask for a null child.
        view.insert("inactive", Array{Dict{{"id", "m4"}}, Dict{{"id", "m6"}}});
        Block other;
        other.make(view, &state);
        QVERIFY(!other.block->findChild<QWidget*>("Entry_m4")->findChild<KitBoxLabel*>("Inactive"));
        QVERIFY(!other.block->findChild<QWidget*>("Entry_m6")->findChild<KitBoxLabel*>("Inactive"));
    }

    void dps_line_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Var>("sustain");
        QTest::addColumn<QString>("line");
        // Zero is left out for a drill but shown for a turret. With no sustain figure even the
        // turret has no line, so zero and absent must be kept apart.
        QTest::newRow("drill at 0") << "drill" << Var(0) << "";
        QTest::newRow("drill firing") << "drill" << Var(3.5) << "Nominal gun DPS 3.50";
        QTest::newRow("turret at 0") << "turret" << Var(0) << "Nominal gun DPS 0.00";
        QTest::newRow("no sustain") << "turret" << Var() << "";
    }
    void dps_line()
    {
        QFETCH(QString, type);
        QFETCH(Var, sustain);
        QFETCH(QString, line);
        Dict view = with(obj(VIEW), "type", type);
        Dict sheet = view.get_dict("sheet");
        // The key is taken out, not set to null, so the row tests a sheet that never had the
        // figure.
        if (sustain.is_null()) sheet.erase("sustain");
        else sheet.insert("sustain", sustain);
        view.insert("sheet", sheet);
        Dict state = open_state("st1");
        Block b;
        b.make(view, &state);
        // An empty expectation means that no visible label exists; a visible but blank label would
        // fail.
        QCOMPARE(b.texts("Dps"), line.isEmpty() ? QStringList() : QStringList{line});
    }

    void cost_line_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("line");
        // Amounts are grouped by thousands, 1500 to 1,500, and the scrip follows the materials in
        // the same list.
        QTest::newRow("materials and scrip") << R"({"materials":{"iron":1500},"scrip":2500,"seconds":90,"points":2.5})"
                                             << "Cost: 1,500 Iron, 2,500 Scrip \u00b7 90 s \u00b7 +2.5 points";
        // Scrip of 0 is left out rather than shown as a price of nothing. The 90.4 s read 90, and
        // 3.0 points lose their decimals.
        QTest::newRow("no scrip") << R"({"materials":{"iron":1500,"rare_earths":20},"scrip":0,"seconds":90.4,"points":3.0})"
                                  << "Cost: 1,500 Iron, 20 Rare Earths \u00b7 90 s \u00b7 +3 points";
        // Without materials the list starts with the scrip. Seconds stay ungrouped, 3600 and not
        // 3,600, and 0.375 points round to two decimals as 0.38.
        QTest::newRow("scrip only") << R"({"scrip":1250000,"seconds":3600,"points":0.375})"
                                    << "Cost: 1,250,000 Scrip \u00b7 3600 s \u00b7 +0.38 points";
    }
    void cost_line()
    {
        QFETCH(QString, quote);
        QFETCH(QString, line);
        QCOMPARE(StructureFittingControls::cost_line(obj(quote.toUtf8().constData())), line);
    }

    // Which Research buttons may be pressed; an enabled one sends the quote's fields.
    void research_disabled_data()
    {
        QTest::addColumn<Dict>("view");
        QTest::addColumn<bool>("enabled");
        const Dict base = obj(VIEW);
        // Gives the fixture with one field of the first branch's quote changed, or removed when
        // the value is null. Every level is taken out, changed and put back in turn, quote,
        // branch, list, research, view; leave one insert out and the row would quietly test the
        // unchanged view.
        auto quote = [&](const char* key, const Var& value) {
            Dict v = base;
            Dict research = v.get_dict("research");
            Array branches = research.get_array("branches");
            Dict branch = branches.first().dict();
            Dict q = branch.get_dict("quote");
            if (value.is_null()) q.erase(key);
            else q.insert(key, value);
            branch.insert("quote", q);
            branches.replace(0, branch);
            research.insert("branches", branches);
            v.insert("research", research);
            return v;
        };
        // The same one level higher, for a field of the branch itself. Here a null value would be
        // stored, not removed.
        auto branch = [&](const char* key, const Var& value) {
            Dict v = base;
            Dict research = v.get_dict("research");
            Array branches = research.get_array("branches");
            Dict b = branches.first().dict();
            b.insert(key, value);
            branches.replace(0, b);
            research.insert("branches", branches);
            v.insert("research", research);
            return v;
        };
        // The fixture has no can_build, so removing can_research leaves no right to fall back on.
        Dict no_right = base;
        no_right.erase("can_research");
        Dict build_right = no_right;
        build_right.insert("can_build", true);
        // A right that is present and false is an answer and ends the search, so can_build is not
        // asked. Only an absent right falls back.
        Dict refused = with(base, "can_research", false);
        refused.insert("can_build", true);
        Dict running = base;
        Dict research = running.get_dict("research");
        // The job belongs to hull_works, yet it must disable Deep Core too: one job at a time for
        // the charter's branches, not one for each.
        research.insert("running", Dict{{"branch", "hull_works"}, {"completes", NOW + 90}});
        running.insert("research", research);
        QTest::newRow("open") << base << true;
        // A request number of 0 counts as none, like a missing one in the next row; the fixture's
        // 3 is good.
        QTest::newRow("request 0") << quote("next_request", 0) << false;
        QTest::newRow("no request number") << quote("next_request", Var()) << false;
        QTest::newRow("no quote id") << quote("quote_id", Var()) << false;
        QTest::newRow("empty quote id") << quote("quote_id", "") << false;
        QTest::newRow("no research right") << no_right << false;
        QTest::newRow("build right stands in") << build_right << true;
        QTest::newRow("research right refused over build") << refused << false;
        // The fixture has no can_start and its button is enabled, so an absent flag permits and
        // only false forbids.
        QTest::newRow("branch cannot start") << branch("can_start", false) << false;
        QTest::newRow("branch can start") << branch("can_start", true) << true;
        QTest::newRow("a job runs") << running << false;
    }
    void research_disabled()
    {
        QFETCH(Dict, view);
        QFETCH(bool, enabled);
        Dict state = open_state("st1");
        Block b;
        b.make(view, &state);
        // A button that may not be pressed is still there, so a missing one is a failure and not a
        // disabled case.
        TipButton* go = b.research("Research Deep Core");
        QVERIFY(go);
        QCOMPARE(go->isEnabled(), enabled);
        QCOMPARE(go->toolTip(), Kit::tip("Research", "pays the displayed quote and starts charter research."));
        // Clicked in both cases. A disabled button must swallow a real click at its place, which
        // checking isEnabled() alone would not show. Its state and tip are read before this, as
        // the press may replace it.
        b.press(go);
        if (!enabled) {
            QVERIFY(b.ops.isEmpty());
            return;
        }
        // The quote's next_request goes out as "request", together with quote_id, so the order
        // names exactly the quote that was on show.
        QCOMPARE(b.ops, QList<Dict>{obj(R"({"op":"structure_research_start","id":"st1","branch":"deep_core","request":3,"quote_id":"q7"})")});
    }

    // A running job shows its countdown, moved by tick alone; a branch without an id sends the
    // quote's branch.
    void running_countdown()
    {
        Dict view = obj(VIEW);
        Dict research = view.get_dict("research");
        // 89.2 s left read 90: seconds are rounded up. At NOW + 30 the 59.2 s left read 60, and at
        // NOW + 200 the remainder is below zero and reads 0.
        research.insert("running", Dict{{"branch", "hull_works"}, {"completes", NOW + 89.2}});
        view.insert("research", research);
        Dict state = open_state("st1");
        Block b;
        b.make(view, &state);
        QCOMPARE(b.texts("Running"), QStringList{"Hull Works \u00b7 completes in 90 s"});
        Kit::test_now = NOW + 30;
        // The view is not set again; tick() must work the text out from the clock and the end time
        // the block already has.
        b.block->tick();
        QCOMPARE(b.texts("Running"), QStringList{"Hull Works \u00b7 completes in 60 s"});
        Kit::test_now = NOW + 200;
        b.block->tick();
        QCOMPARE(b.texts("Running"), QStringList{"Hull Works \u00b7 completes in 0 s"});
        // The clock is shared by the whole program and set only once, in initTestCase, so it has
        // to be put back for the tests that follow.
        Kit::test_now = NOW;

        Dict quoted = obj(VIEW);
        research = quoted.get_dict("research");
        // This branch has no id of its own, only a label and a quote. The button's text comes from
        // the label, while the request must take "lights" from the quote.
        research.insert("branches", Array{Dict{{"label", "Lights"}, {"quote", Dict{{"next_request", 1}, {"quote_id", "q1"}, {"branch", "lights"}}}}});
        quoted.insert("research", research);
        Block other;
        other.make(quoted, &state);
        other.press(other.research("Research Lights"));
        QCOMPARE(other.ops.size(), 1);
        QCOMPARE(other.ops.first().get_text("branch"), QString("lights"));
    }

    // Every action button's request; the press starts the wait, which shows, disables every
    // button of the block, swallows a second press and outlives the block until the next
    // snapshot ends it.
    void press_disables_every_button_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("research");
        QTest::addColumn<Dict>("op");
        // Each kind of list has its own operation, but all three carry the structure as "id" and
        // the module as "item".
        QTest::newRow("return to locker") << "Entry_m1" << "" << obj(R"({"op":"structure_unfit","id":"st1","item":"m1"})");
        QTest::newRow("install") << "Entry_m4" << "" << obj(R"({"op":"structure_fit","id":"st1","item":"m4"})");
        QTest::newRow("take to stash") << "Entry_m6" << "" << obj(R"({"op":"structure_fit_take","id":"st1","item":"m6"})");
        QTest::newRow("research") << "" << "Research Deep Core"
                                  << obj(R"({"op":"structure_research_start","id":"st1","branch":"deep_core","request":3,"quote_id":"q7"})");
    }
    void press_disables_every_button()
    {
        QFETCH(QString, holder);
        QFETCH(QString, research);
        QFETCH(Dict, op);
        Dict state = open_state("st1");
        Block b;
        b.make(obj(VIEW), &state);
        // The Heavy Ram cannot be fitted; the rest start enabled.
        QVERIFY(!b.button_in("Entry_m5")->isEnabled());
        QCOMPARE(b.buttons().size(), 7);
        // A row names either a module's holder or a research button's text; the empty one tells
        // which finder to use.
        TipButton* go = holder.isEmpty() ? b.research(research) : b.button_in(holder);
        QVERIFY(go && go->isEnabled());
        QCOMPARE(b.press(go), static_cast<QWidget*>(go));
        QCOMPARE(b.ops, QList<Dict>{op});
        QVERIFY(b.block->pending());
        QCOMPARE(b.texts("Waiting"), QStringList{StructureFittingControls::WAITING});
        // The buttons stay in place and are only disabled, so the count is still 7 while the wait
        // lasts.
        QCOMPARE(b.buttons().size(), 7);
        for (TipButton* each : b.buttons()) QVERIFY2(!each->isEnabled(), qPrintable(each->text()));
        // A second press of the same button (it was made anew) sends nothing.
        TipButton* again = holder.isEmpty() ? b.research(research) : b.button_in(holder);
        // The button had to be looked up afresh for this press, since the first one may have been
        // freed when the rows were rebuilt.
        b.press(again);
        QCOMPARE(b.ops.size(), 1);
        // The wait survives a new block until the next snapshot ends it.
        Block rebuilt;
        rebuilt.make(obj(VIEW), &state);
        QCOMPARE(rebuilt.texts("Waiting"), QStringList{StructureFittingControls::WAITING});
        // Answers whether a wait was ended, so the second call on the same state gives false. It
        // takes away the wait alone: the fold kept in the same entry stays open.
        QVERIFY(StructureFittingControls::end_waits(state));
        QVERIFY(!StructureFittingControls::end_waits(state));
        QVERIFY(state.get_dict("st1").get_bool("open"));
        Block next;
        next.make(obj(VIEW), &state);
        QVERIFY(next.texts("Waiting").isEmpty());
        QCOMPARE(next.buttons().size(), 7);
        // Six of seven: the Heavy Ram's own can_fit of false keeps it disabled whether or not a
        // request is waiting.
        int enabled = 0;
        for (TipButton* each : next.buttons()) enabled += each->isEnabled() ? 1 : 0;
        QCOMPARE(enabled, 6);
    }

    // Rights fall back along their chains; a view without rights disables every action.
    void rights_data()
    {
        QTest::addColumn<Dict>("rights");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("none") << Dict() << "";
        // With can_unfit absent, can_fit decides for the installed modules too. m5 stays out by
        // its own flag, and m6 needs can_withdraw.
        QTest::newRow("fit covers unfit") << Dict{{"can_fit", true}} << "m1 m2 m3 m4";
        // An explicit false stops the chain for unfitting, so m1 to m3 go dark while m4 can still
        // be fitted.
        QTest::newRow("unfit refused over fit") << Dict{{"can_unfit", false}, {"can_fit", true}} << "m4";
        // can_build stands in for fitting and unfitting, but not for withdrawing: m6 is absent
        // here.
        QTest::newRow("build covers both") << Dict{{"can_build", true}} << "m1 m2 m3 m4";
        // can_unfit is absent, so can_fit is asked next; its false ends the chain before can_build
        // is reached. Withdrawing has a right of its own, so m6 alone is left.
        QTest::newRow("withdraw alone") << Dict{{"can_withdraw", true}, {"can_build", true}, {"can_fit", false}} << "m6";
    }
    void rights()
    {
        QFETCH(Dict, rights);
        QFETCH(QString, enabled);
        Dict view = obj(VIEW);
        // The fixture grants all four, so they are removed first; a right the row does not name is
        // then absent and not false, which the chains treat differently.
        for (const char* k : {"can_unfit", "can_fit", "can_withdraw", "can_research"}) view.erase(k);
        for (const auto& [k, v] : rights) view.insert(k, v);
        Dict state = open_state("st1");
        Block b;
        b.make(view, &state);
        QStringList on;
        for (const char* id : {"m1", "m2", "m3", "m4", "m5", "m6"})
            if (b.button_in(QStringLiteral("Entry_") + id)->isEnabled()) on << id;
        QCOMPARE(on.join(' '), enabled);
    }

    // The unfolded block as a picture: its parts show, apart, with colour and uncut text.
    void picture()
    {
        Dict state = open_state("st1");
        Block b;
        b.make(obj(VIEW), &state, true);
        QWidget* holder = b.scroll->widget();
        // The window is made as tall as the whole card, with 4 pixels to spare, so that no part is
        // scrolled out of the picture. The size hint is known only after make() has settled, and
        // the new size needs a settle of its own.
        b.window.resize(420, holder->sizeHint().height() + 4);
        b.settle();
        const QImage shot = screen_picture(holder, QColor(12, 12, 20));
        // Saving an image does not create its folder.
        QDir().mkpath(CORVAN_TEST_OUT);
        shot.save(QStringLiteral(CORVAN_TEST_OUT "/holdings_fitting_block.png"));
        const QStringList parts{"FittingFold", "Region", "Reason", "Budget", "Sheet", "Dps", "Entry_m1", "Entry_m4", "Entry_m6", "Cost", "Research"};
        // Faults of both checks are gathered before the verdict, so one run reports them all. The
        // picture is saved ahead of this and is there to look at when the test fails.
        QStringList faults = check_screen(holder, parts, shot);
        faults << check_apart(holder, parts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

// The block is made of widgets, so this needs the full application, unlike the guiless mains of
// the tests for plain values.
QTEST_MAIN(StructureFittingControlsTest)
#include "structure_fitting_controls_test.moc"
