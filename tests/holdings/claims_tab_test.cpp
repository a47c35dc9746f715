// The Claims tab driven as a player does, hosted by the charter sheet and alone: the state
// table's words and window controls, the sample that sends nothing, the Bastion build with its
// daily quote, the Protected words, rebuilds only on a new record, the wide layout from 700 px,
// the install and deconstruct requests through the sheet's reviews, the tab's own box when no
// sheet listens, and Make Provisions with the answer read from the log across rebuilds.

#include "charter/charter_tab_registry.h"
#include "engine/json.h"
#include "holdings/claims_sample.h"
#include "holdings/claims_tab.h"
#include "holdings/structure_fitting_controls.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "tests/charter/charter_rig.h"

#include <QComboBox>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSpinBox>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Midnight UTC at the start of 2026-11-17, the same moment that the due line in card_words_data
// spells out. As the test clock it keeps countdowns independent of the day the tests run.
const double NOW = 1794873600.0;

// A small row with just the fields these cards need. Window 20 is the hour that shows as "20:00
// UTC", and the id st-1 is what the piece and fitting tests match against.
Dict bastion(const QString& state)
{
    return Dict{{"id", "st-1"}, {"region", "r-1"}, {"name", "Kessel Rim"}, {"tier", 5}, {"state", state},
                {"hull", 100}, {"hull_max", 100}, {"window", 20}, {"cell", Array{4, 5}}, {"return_peak", 0.8}};
}

// A member's snapshot in the one-map game with a record, its ship in the Bastion's sector.
Dict world(const Var& claims)
{
    // The ship's layer and cell are what sample_world lines its first Bastion up with.
    // deconstruct_without_ship replaces the ships list to take that match away.
    Dict snap{{"charter", Dict{{"id", "c1"}, {"name", "Lantern Reach"}, {"my_role", "lead"}}},
              {"region", "r-1"},
              {"log", Array{"Docked."}},
              {"materials", Dict{{"provisions", 7}}},
              {"ships", Array{Dict{{"id", "s1"}, {"alive", true}, {"in_space", true}, {"layer", "r-071"}, {"cell", Array{4, 5}}}}}};
    // Inserted as it comes, null included, so world(Var()) gives a snapshot with the key present
    // and no record behind it. sample_sends_nothing needs that case as well as the absent key.
    snap.insert(QStringLiteral("claims"), claims);
    return snap;
}

Dict sample_world()
{
    // A record equal to the sample, its first Bastion in a sector a ship sits in.
    Dict claims = *engine::json::parse_object(engine::json::write(ClaimsSample::record()));
    // The cell is set to the ship's 4, 5, and each changed value is put back into the one that
    // holds it. Without this step the deconstruct review would not find a ship in the Bastion's
    // sector.
    Array rows = claims.get_array(QStringLiteral("bastions"));
    Dict first = rows.value(0).to_dict();
    first.insert(QStringLiteral("cell"), Array{4, 5});
    rows.replace(0, first);
    claims.insert(QStringLiteral("bastions"), rows);
    return world(claims);
}

// Two calls differ in the quote id alone, so whatever changes on a refresh from one to the other
// comes from the quote. The treasury's 12,000,000 is less than the 32,000,000 price, yet Build
// opens its review: the button follows the quote's "available" and makes no sum of its own.
Dict daily(const char* quote)
{
    Dict snap = world(Dict{{"bastions", Array()}, {"upkeep", Dict{{"mode", "daily_scrip"}, {"treasury", 12000000}, {"daily_total", 0}}}});
    snap.insert(QStringLiteral("structures"),
                Dict{{"kinds", Array{Dict{{"type", "bastion"}, {"quote_id", quote}, {"scrip", 32000000}, {"daily_fee", 4000000}, {"available", true}}}}});
    return snap;
}

// Goes through text and back, which gives an equal value that was built separately. The tab must
// then find it unchanged by comparing contents.
Dict copy(const Dict& d) { return *engine::json::parse_object(engine::json::write(d)); }

// Hosts the tab in the charter sheet, so reviews open in the sheet's box and confirmed requests
// land in ops. The sheet may replace its tab on a refresh, so ask for tabs and widgets again
// afterwards instead of keeping the old pointers.
struct Rig : CharterRig {
    explicit Rig(int width = 1100) : CharterRig(width, 800) {}
    ClaimsTab* tab() const
    {
        // Takes the visible tab, as the sheet can hold others that are not shown. Gives null when
        // none is visible.
        for (ClaimsTab* t : sheet->findChildren<ClaimsTab*>())
            if (t->isVisible()) return t;
        return nullptr;
    }
    void open(const Dict& snap)
    {
        sheet->open_panel(snap, false, QStringLiteral("claims"));
        settle();
    }
    // Several buttons share one name, such as the Install of each upgrade row. nth picks among
    // them, and an index past the end gives null.
    TipButton* button(const QString& name, int nth = 0) const
    {
        const QList<TipButton*> list = all<TipButton>(name);
        return list.value(nth);
    }
    // Needs a review to be open already: the press goes to the main button of the sheet's own box.
    void confirm() { press(sheet->review_box()->primary_button()); }
};

// A tab alone in a window: nothing listens to its reviews.
struct Alone {
    // The window owns the tab through its layout, so the raw pointer stays valid as long as this
    // object does and needs no delete.
    QWidget window;
    ClaimsTab* tab = nullptr;
    QList<Dict> ops;
    // pane is handed to the tab as a number and does not resize the window, which stays 1000 px
    // wide. That lets a test ask for the narrow or the wide layout, 600 or 900, in the same
    // window.
    explicit Alone(const Dict& snap, double pane = 1000)
    {
        engine::FrameLoop::instance().set_manual(true);
        window.resize(1000, 1400);
        auto* box = new QVBoxLayout(&window);
        tab = new ClaimsTab();
        box->addWidget(tab);
        // The stretch takes the spare height of the tall window, so the cards stay together at the
        // top.
        box->addStretch(1);
        // Connected before the first build, so no request can go unrecorded. An empty ops list
        // then shows that the tab sent nothing.
        QObject::connect(tab, &CharterHostedTab::order_asked, tab, [this](const Dict& op) { ops << op; });
        CharterHostedTab::Build b;
        b.snap = snap;
        b.pane_width = pane;
        tab->build(b);
        window.show();
        // Clicks need a window that is on screen and laid out, because press works from real
        // positions and visibility.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    template <class T>
    T* find(const QString& name, int nth = 0) const
    {
        // Skips hidden widgets, so null means that nothing of this name is shown. layout_width
        // relies on that for the hull note.
        QList<T*> out;
        for (T* w : tab->findChildren<T*>(name))
            if (w->isVisible()) out << w;
        return out.value(nth);
    }
    void press(QWidget* w)
    {
        // Clicks as a mouse would, on whatever lies on top at the widget's centre. The hit must be
        // the widget or a child of it; if something else covers the spot, the test fails and names
        // the widget.
        QVERIFY2(w && w->isVisible(), "missing");
        // Lets waiting layout work finish first, or the centre could be measured at an old
        // position.
        QCoreApplication::processEvents();
        const QPoint at = centre_in(w, &window);
        QWidget* hit = widget_at(&window, at);
        QVERIFY2(hit == w || w->isAncestorOf(hit), qPrintable(QStringLiteral("covered: ") + w->objectName()));
        // The event goes to the widget that was hit, so the point has to be translated from the
        // window into that widget's own coordinates.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, at));
        QCoreApplication::processEvents();
    }
};

// Returns the text of the first visible pill of this name. An empty result means that none is
// shown, or one without words, which is how protected_words checks that the pill is gone.
QString pill_text(QWidget* in, const QString& name)
{
    for (KitBoxLabel* p : in->findChildren<KitBoxLabel*>(name))
        if (p->isVisible()) return p->text();
    return {};
}

// The whole text must match, not a part of it. So a piece line that ends in "Low Power" does not
// count as showing "Low Power", and card_words depends on that difference.
bool shows(QWidget* in, const QString& text)
{
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text) return true;
    return false;
}

}  // namespace

// Each test makes its own Rig or Alone and so starts with fresh widgets. The look, the clock and
// the tab registry are global and are set once for the whole run.
class ClaimsTabTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this slot once before the first test. The sheet makes its tab through the
    // registered factory, so Rig::open needs this entry to reach a ClaimsTab.
    void initTestCase()
    {
        Pal::test_new_look(true);
        Kit::test_now = NOW;
        CharterTabRegistry::set(QStringLiteral("claims"), [] { return new ClaimsTab(); });
    }

    // The controls go off in two states, "reinforced" and "window". A state the table does not
    // know leaves them on and shows its id as words.
    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("controls");
        QTest::newRow("building") << "building" << "Building" << true;
        QTest::newRow("online") << "online" << "Online" << true;
        QTest::newRow("sealed") << "reinforced" << "Sealed" << false;
        QTest::newRow("flags window") << "window" << "Flags" << false;
        QTest::newRow("offline") << "offline" << "Offline" << true;
        QTest::newRow("unknown") << "under_repair" << "Under Repair" << true;
    }
    // Each state's word, and the hour list, Set and Deconstruct on only while not sealed.
    void states()
    {
        QFETCH(QString, state);
        QFETCH(QString, word);
        QFETCH(bool, controls);
        Rig r;
        // The state is the only thing that differs between runs, so a control that turns off does
        // so because of it.
        r.open(world(Dict{{"bastions", Array{bastion(state)}}}));
        QVERIFY(r.tab());
        QCOMPARE(pill_text(r.tab(), "State"), word);
        QCOMPARE(r.find<QComboBox>("WindowHour")->isEnabled(), controls);
        QCOMPARE(r.button("SetWindow")->isEnabled(), controls);
        QCOMPARE(r.button("DeconstructBastion")->isEnabled(), controls);
        // The hour stays readable in every state, including those in which the list cannot be
        // changed.
        QCOMPARE(r.find<QComboBox>("WindowHour")->currentText(), "20:00 UTC");
    }

    // Set sends the picked hour at once, with no review.
    void set_window_hour()
    {
        Rig r(800);
        r.open(world(Dict{{"bastions", Array{bastion("online")}}}));
        QComboBox* hours = r.find<QComboBox>("WindowHour");
        // One entry for each hour from 0 to 23, so the index is the hour: entry 7 goes out as hour
        // 7.
        QCOMPARE(hours->count(), 24);
        hours->setCurrentIndex(7);
        // Emptied just before the press, so the first entry read below can only be the answer to
        // this press.
        r.ops.clear();
        r.press(r.button("SetWindow"));
        QCOMPARE(r.ops.value(0), (Dict{{"op", "bastion_window"}, {"region", "r-1"}, {"hour", 7}}));
    }

    // No record (or null) shows the sample under its pill, every control off: nothing is sent.
    void sample_sends_nothing_data()
    {
        QTest::addColumn<bool>("null_record");
        QTest::newRow("missing") << false;
        QTest::newRow("null") << true;
    }
    void sample_sends_nothing()
    {
        QFETCH(bool, null_record);
        Rig r;
        // The key is there with a null value. The "missing" run then erases the key itself, and
        // both must lead to the sample.
        Dict snap = world(Var());
        if (!null_record) snap.erase(QStringLiteral("claims"));
        r.open(snap);
        ClaimsTab* t = r.tab();
        // The sample is told from a real record by whether a record came at all, not by its
        // contents: sample_world carries nearly the same data and its controls work.
        QVERIFY(t && !t->live());
        QCOMPARE(pill_text(t, "SamplePill"), "Sample");
        QVERIFY(shows(t, "2 regions"));
        QVERIFY(shows(t, "830,000 Scrip a day"));
        QVERIFY(shows(t, "2 patches: upkeep +50%"));
        r.ops.clear();
        // Each button must exist and be off, and is pressed all the same. Looking disabled is not
        // enough: no request may go out and no review may open.
        for (const QString& name : {"SetWindow", "DeconstructBastion", "Install", "DeconstructLevel", "MakeProvisions", "ToProvisions"}) {
            TipButton* b = r.button(name);
            QVERIFY2(b, qPrintable(name));
            QVERIFY(!b->isEnabled());
            r.press(b);
        }
        QVERIFY(r.ops.isEmpty());
        QVERIFY(!r.sheet->review_box()->is_open());
    }

    // Daily billing without Bastions: Build carries the shown quote; a new quote rebuilds the
    // tab and closes an open review, and the next press carries the new id.
    void build_bastion_daily()
    {
        Rig r;
        r.open(daily("accepted-server-price"));
        QVERIFY(shows(r.tab(), "No claimed land yet."));
        QVERIFY(shows(r.tab(), "Build: 32,000,000 treasury Scrip plus builder materials. Upkeep: 4,000,000 Scrip/day."));
        r.press(r.button("BuildBastion"));
        // The kind names which review the sheet has open. Nothing has been sent at this point,
        // since the request leaves on the confirm.
        QCOMPARE(r.sheet->review_kind(), "bastion_build");
        r.ops.clear();
        r.confirm();
        QCOMPARE(r.ops.value(0), (Dict{{"op", "bastion_build"}, {"quote_id", "accepted-server-price"}}));

        // Opens a second review and leaves it open, so that the refresh below arrives while the
        // player is looking at the old quote.
        r.press(r.button("BuildBastion"));
        QVERIFY(r.sheet->review_box()->is_open());
        // Both the count and the tab are remembered, because the sheet may either rebuild the tab
        // it has or make a new one, whose count is its own.
        const int before = r.tab()->rebuilds();
        ClaimsTab* same_tab = r.tab();
        r.sheet->refresh(daily("refreshed-server-price"));
        r.settle();
        // The open review holds the old quote id. If it stayed open, a confirm would order the
        // build under a quote that has been replaced.
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(),
                 "The ship moved or the Bastion's quote changed, so the Build review closed. Review it again.");
        QVERIFY(r.tab() != same_tab || r.tab()->rebuilds() > before);
        r.ops.clear();
        // The button is looked up again, as the earlier one may have gone with the rebuild. The
        // new press has to carry the new id.
        r.press(r.button("BuildBastion"));
        r.confirm();
        QCOMPARE(r.ops.value(0), (Dict{{"op", "bastion_build"}, {"quote_id", "refreshed-server-price"}}));
    }

    // Build needs an id to send, so a quote without one keeps the button off even when it says it
    // is available. An absent "available" does not block.
    void build_gate_data()
    {
        QTest::addColumn<Dict>("quote");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no id") << Dict{{"type", "bastion"}, {"available", true}} << false;
        QTest::newRow("not available") << Dict{{"type", "bastion"}, {"quote_id", "q"}, {"available", false}, {"reason", "Held land."}} << false;
        QTest::newRow("availability absent counts as true") << Dict{{"type", "bastion"}, {"quote_id", "q"}} << true;
    }
    void build_gate()
    {
        QFETCH(Dict, quote);
        QFETCH(bool, enabled);
        // Starts from the daily snapshot for its billing mode and swaps the whole structures
        // entry, so the quote under test is the only one the tab can find.
        Dict snap = daily("x");
        snap.insert(QStringLiteral("structures"), Dict{{"kinds", Array{quote}}});
        Alone a(snap);
        QCOMPARE(a.find<TipButton>("BuildBastion")->isEnabled(), enabled);
        // A reason given with the quote must reach the player in the button's tooltip.
        if (quote.contains("reason")) QVERIFY(a.find<TipButton>("BuildBastion")->toolTip().contains("Held land."));
    }

    // Words the cards show for the record's parts, narrow (pane 600) and wide (pane 900).
    void card_words_data()
    {
        QTest::addColumn<Dict>("claims");
        QTest::addColumn<double>("pane");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("shown");
        // 0.375 is shown to two decimals as 0.38, while the sample's whole number appears as "3 an
        // hour", with no decimals added.
        Dict fob = ClaimsSample::record();
        fob.insert(QStringLiteral("fob"), Dict{{"name", "Far Reach"}, {"per_hour", 0.375}, {"description", "A small store."}});
        QTest::newRow("FOB draw with a description") << fob << 600.0 << "0.38 an hour" << true;
        QTest::newRow("FOB draw without one") << ClaimsSample::record() << 600.0 << "3 an hour" << true;
        QTest::newRow("dry days") << ClaimsSample::record() << 600.0 << "dry 1 d" << true;
        QTest::newRow("flag held by the owners") << ClaimsSample::record() << 600.0 << "3,4 yours" << true;
        QTest::newRow("flag taken") << ClaimsSample::record() << 900.0 << "6,2 taken" << true;
        QTest::newRow("open flag") << ClaimsSample::record() << 600.0 << "5,6 open" << true;
        Dict row = bastion("online");
        // Its id differs from the Bastion's st-1, which is how the card knows that this Low Power
        // belongs to another piece.
        const Dict drill{{"id", "st-d"}, {"type", "drill"}, {"fee", 880000}, {"low_power", true}};
        // The 3 in the pieces list is not a piece at all. The rows below expect the drill's line
        // to appear regardless, so such an entry must not upset the card.
        Dict daily{{"bastions", Array{row}},
                   {"upkeep", Dict{{"mode", "daily_scrip"}, {"treasury", 12000000}, {"daily_total", 4880000}, {"next_due", 1794873600},
                                   {"pieces", Array{drill, 3}}}}};
        QTest::newRow("due line") << daily << 600.0 << QStringLiteral("Due 00:00 UTC daily \u00b7 next 2026-11-17 00:00 UTC") << true;
        QTest::newRow("treasury grouped") << daily << 900.0 << "12,000,000 Scrip" << true;
        // The narrow card puts everything on one line, Low Power included. The wide card's line
        // stops after the fee, so the same record gives two different texts.
        QTest::newRow("piece line, narrow") << daily << 600.0 << QStringLiteral("Drill \u00b7 880,000 Scrip/day \u00b7 Low Power") << true;
        QTest::newRow("piece line, wide") << daily << 900.0 << QStringLiteral("Drill \u00b7 880,000 Scrip/day") << true;
        QTest::newRow("no Days left in daily billing") << daily << 600.0 << "Days left" << false;
        // The drill's line does contain these words, but a label must equal them in full to count.
        // A label with just "Low Power" would be the Bastion's own mark, and that must not appear
        // here.
        QTest::newRow("another piece's Low Power is not the Bastion's") << daily << 600.0 << "Low Power" << false;
        Dict own = daily;
        Dict upkeep = own.get_dict("upkeep");
        // Now the piece carries the Bastion's id, st-1, so its Low Power is the Bastion's and gets
        // a label of its own.
        upkeep.insert(QStringLiteral("pieces"), Array{Dict{{"id", "st-1"}, {"type", "bastion"}, {"fee", 1}, {"low_power", true}}});
        own.insert(QStringLiteral("upkeep"), upkeep);
        QTest::newRow("the Bastion's own piece in Low Power") << own << 600.0 << "Low Power" << true;
        Dict two = ClaimsSample::record();
        // "upkeep" comes in two shapes: a Dict with a mode for daily billing, and a list with one
        // entry per map. With two entries each line needs its map's name, and a missing patch
        // count reads as one.
        two.insert(QStringLiteral("upkeep"), Array{Dict{{"map", "main"}, {"patches", 2}, {"surcharge", 0.5}}, Dict{{"map", "rift"}}});
        QTest::newRow("two upkeep lines") << two << 600.0 << "Rift: 1 patch" << true;
    }
    void card_words()
    {
        QFETCH(Dict, claims);
        QFETCH(double, pane);
        QFETCH(QString, words);
        QFETCH(bool, shown);
        Alone a(world(claims), pane);
        QCOMPARE(a.tab->wide(), pane >= 700);
        bool found = shows(a.tab, words);
        // Some of the words sit in pills and not in plain labels, so both kinds are searched
        // before the result is compared with what the row expects. That matters most for the rows
        // that expect nothing to be shown.
        for (KitBoxLabel* p : a.tab->findChildren<KitBoxLabel*>()) found = found || (p->isVisible() && p->text() == words);
        QVERIFY2(found == shown, qPrintable(words));
    }

    void protected_words()
    {
        Dict row = bastion("online");
        // 2 h and 125 s from the fixed clock: 125 s is 2 whole minutes and 5 s, and the seconds
        // are dropped, which gives "2h 02m".
        row.insert(QStringLiteral("protected_until"), NOW + 2 * 3600 + 125);
        Alone a(world(Dict{{"bastions", Array{row}}}));
        QCOMPARE(pill_text(a.tab, "Protected"), "Protected: 2h 02m");
        // The end now lies one second in the past. The same tab is refreshed, so the pill that was
        // there has to go away and not stay with its old words.
        row.insert(QStringLiteral("protected_until"), NOW - 1);
        a.tab->refresh(world(Dict{{"bastions", Array{row}}}));
        QCOMPARE(pill_text(a.tab, "Protected"), "");
    }

    // An equal record in a new snapshot rebuilds nothing and makes no widget; only a changed
    // record rebuilds. A new log or stash alone does not touch the Bastion cards.
    void identical_snapshot()
    {
        const Dict snap = sample_world();
        Alone a(snap);
        const int built = a.tab->rebuilds();
        // The widget count backs up the rebuild counter: it would show widgets being added even if
        // the counter stood still.
        const qsizetype widgets = a.tab->findChildren<QWidget*>().size();
        // First an equal record built separately, then the very same one. Neither may count as a
        // change.
        a.tab->refresh(copy(snap));
        a.tab->refresh(snap);
        QCOMPARE(a.tab->rebuilds(), built);
        QCOMPARE(a.tab->findChildren<QWidget*>().size(), widgets);
        Dict changed = copy(snap);
        Dict claims = changed.get_dict("claims");
        // A single field inside the record is enough to make it different, and the counter must
        // rise by exactly one.
        claims.insert(QStringLiteral("bill_day"), 1);
        changed.insert(QStringLiteral("claims"), claims);
        a.tab->refresh(changed);
        QCOMPARE(a.tab->rebuilds(), built + 1);
    }

    // A waiting structure block stops waiting at the next new snapshot, not a layout-only one.
    void pending_cleared()
    {
        const Dict snap = sample_world();
        Alone a(snap);
        // The state is kept by structure id. It is set here by hand, as if the block of st-9 had
        // been opened and had sent a request that is still waiting for its answer.
        a.tab->state->insert(QStringLiteral("st-9"), Dict{{"open", true}, {"pending", true}});
        // The second argument marks a call that comes from a layout change and brings no news, so
        // the wait has to survive it.
        a.tab->set_snapshot(copy(snap), true);
        QVERIFY(a.tab->state->get_dict("st-9").get_bool("pending"));
        const int built = a.tab->rebuilds();
        a.tab->set_snapshot(copy(snap), false);
        QVERIFY(!a.tab->state->get_dict("st-9").get_bool("pending"));
        QVERIFY(a.tab->state->get_dict("st-9").get_bool("open"));
        // The claims are equal, so it is the end of the wait that causes this one rebuild. Without
        // it the block would go on showing that it waits.
        QCOMPARE(a.tab->rebuilds(), built + 1);
    }

    // One block per structure view (others skipped); its fold outlives the tab's rebuilds.
    void fitting_blocks()
    {
        // The 5 is not a structure view and must be passed over, which leaves one block.
        Dict claims{{"bastions", Array{bastion("online")}},
                    {"fittings", Array{Dict{{"id", "st-1"}, {"name", "Kessel Bastion"}}, 5}}};
        Alone a(world(claims));
        QList<StructureFittingControls*> blocks = a.tab->findChildren<StructureFittingControls*>();
        QCOMPARE(blocks.size(), 1);
        a.press(blocks[0]->fold_button());
        QVERIFY(blocks[0]->is_open());
        // The fold is written to the tab's state under the structure's id, not just kept in the
        // block. The next block made for st-1 reads it from there.
        QVERIFY(a.tab->state->get_dict("st-1").get_bool("open"));
        claims.insert(QStringLiteral("bill_day"), 5);
        a.tab->refresh(world(claims));
        // Widgets due for deletion stay children until this event is delivered. findChildren has
        // no visibility check here, so without this line the old block could be counted along with
        // the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        blocks = a.tab->findChildren<StructureFittingControls*>();
        QCOMPARE(blocks.size(), 1);
        QVERIFY(blocks[0]->is_open());
    }

    // The two widths lie on either side of the limit: 700 is the first wide one.
    void layout_width_data()
    {
        QTest::addColumn<double>("pane");
        QTest::addColumn<bool>("wide");
        QTest::newRow("699") << 699.0 << false;
        QTest::newRow("700") << 700.0 << true;
    }
    void layout_width()
    {
        QFETCH(double, pane);
        QFETCH(bool, wide);
        QCOMPARE(ClaimsTab::wide_sheet(pane), wide);
        Alone a(sample_world(), pane);
        QCOMPARE(a.tab->wide(), wide);
        // The wide card shows the hour alone with its unit; the narrow one the whole words.
        QVERIFY(shows(a.tab, wide ? "20:00" : "20:00 UTC"));
        // The hull note belongs to the wide card alone, and find gives null when it is not shown.
        QCOMPARE(a.find<QWidget>("HullNote") != nullptr, wide);
        // A pane width of 0 means it is not known yet, and the second width decides in its place:
        // 699 is narrow, 900 is wide.
        QVERIFY(!ClaimsTab::wide_sheet(0.0, 699.0));
        QVERIFY(ClaimsTab::wide_sheet(0.0, 900.0));
    }

    // The sample-equal record: the Ore "+" asks the sheet's install review and sends the level.
    void install_request()
    {
        Rig r;
        r.open(sample_world());
        // Every upgrade row has a button called "Install", so the row is recognised by its
        // parent's name. The first match is kept, which is the Ore row of the first Bastion.
        TipButton* plus = nullptr;
        for (TipButton* b : r.all<TipButton>("Install"))
            if (b->parentWidget()->objectName() == QLatin1String("Upgrade_ore") && !plus) plus = b;
        QVERIFY(plus);
        QVERIFY(plus->toolTip().contains("needs 30 Power and 15 Workforce, paid in Provisions crates."));
        r.press(plus);
        QCOMPARE(r.sheet->review_kind(), "install");
        QCOMPARE(r.sheet->review_box()->title_text(), "Install Ore prospecting III?");
        r.ops.clear();
        r.confirm();
        // The request names the level to reach, not the number of levels to add. Ore stands at II,
        // so it sends 3.
        QCOMPARE(r.ops.value(0), (Dict{{"op", "upgrade_set"}, {"region", "r-071"}, {"upgrade", "ore"}, {"level", 3}}));
    }

    // The Bastion's deconstruct through the sheet: its rows, then the request with its id; a
    // Bastion sealed while open closes the review with its sentence and sends nothing.
    void deconstruct_bastion()
    {
        Rig r;
        r.open(sample_world());
        r.press(r.button("DeconstructBastion"));
        QCOMPARE(r.sheet->review_kind(), "deconstruct");
        QCOMPARE(r.sheet->review_box()->title_text(), "Deconstruct the Bastion in Kessel Rim?");
        const QStringList rows = r.review_rows();
        QVERIFY(rows.contains("The region's claim, the Bastion, Drydock, Ore prospecting II, Defense grid I"));
        QVERIFY(rows.contains("64% of its bill (80% at full hull; this one is at 80% hull)"));
        QVERIFY(rows.contains("120 Provisions"));
        r.ops.clear();
        r.confirm();
        // The whole Bastion is named by its id alone. A single level goes by region and upgrade
        // instead, as deconstruct_level shows.
        QCOMPARE(r.ops.value(0), (Dict{{"op", "deconstruct"}, {"id", "st-sample"}}));

        r.press(r.button("DeconstructBastion"));
        QVERIFY(r.sheet->review_box()->is_open());
        // The same record with just the state changed to sealed, so the review can close for no
        // other reason.
        Dict sealed = sample_world();
        Dict claims = sealed.get_dict("claims");
        Array rows_now = claims.get_array("bastions");
        Dict first = rows_now.value(0).to_dict();
        first.insert(QStringLiteral("state"), "reinforced");
        rows_now.replace(0, first);
        claims.insert(QStringLiteral("bastions"), rows_now);
        sealed.insert(QStringLiteral("claims"), claims);
        // Emptied before the refresh, so the check at the end also covers anything that might be
        // sent while the review closes.
        r.ops.clear();
        r.sheet->refresh(sealed);
        r.settle();
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), "Not while the Bastion is sealed or its window runs.");
        QVERIFY(r.ops.isEmpty());
    }

    // Every ship away from the sector: no review, the sentence on the status line.
    void deconstruct_without_ship()
    {
        Rig r;
        Dict snap = sample_world();
        // The one ship left is not in space and has no cell, so no ship matches the Bastion's
        // sector.
        snap.insert(QStringLiteral("ships"), Array{Dict{{"in_space", false}}});
        r.open(snap);
        // The button can still be pressed. The ship is looked for at the press, and the sentence
        // tells the player what to do.
        r.press(r.button("DeconstructBastion"));
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), "Fly a ship to the Bastion's sector to deconstruct it.");
    }

    // One level's deconstruct: its title and return, the request by region and upgrade.
    void deconstruct_level()
    {
        Rig r;
        r.open(sample_world());
        // Found by the parent's name, like the plus in install_request, because each upgrade row
        // has a minus of the same name.
        TipButton* minus = nullptr;
        for (TipButton* b : r.all<TipButton>("DeconstructLevel"))
            if (b->parentWidget()->objectName() == QLatin1String("Upgrade_ore") && !minus) minus = b;
        QVERIFY(minus);
        r.press(minus);
        QCOMPARE(r.sheet->review_box()->title_text(), "Deconstruct Ore prospecting II in Kessel Rim?");
        QVERIFY(r.review_rows().contains("40 Provisions to the Bastion's store"));
        r.ops.clear();
        r.confirm();
        // No level is sent: the region and the upgrade are enough to say which one comes down.
        QCOMPARE(r.ops.value(0), (Dict{{"op", "deconstruct"}, {"region", "r-071"}, {"upgrade", "ore"}}));
    }

    // Without a sheet the tab reviews in its own box: nothing leaves before the confirm.
    void own_review_box()
    {
        Alone a(sample_world());
        a.press(a.find<TipButton>("DeconstructBastion"));
        QVERIFY(a.ops.isEmpty());
        QVERIFY(a.tab->own_review()->is_open());
        // The text joins the title and the rows in one string, label before value, so its start
        // checks both the question and the first loss.
        QVERIFY(a.tab->confirm_text().startsWith("Deconstruct the Bastion in Kessel Rim? Lost The region's claim"));
        a.press(a.tab->own_review()->primary_button());
        QCOMPARE(a.ops.value(0), (Dict{{"op", "deconstruct"}, {"id", "st-sample"}}));
        // The text is cleared once the order is out, so it does not go on describing a review that
        // is over.
        QCOMPARE(a.tab->confirm_text(), "");
    }

    // Make Provisions: the review, the request, the dim asked note; the answer from the log
    // reaches a tab the sheet made afresh; a refusal shows in the warning colour.
    void make_provisions()
    {
        Rig r;
        Dict snap = sample_world();
        r.open(snap);
        // The card's entry button scrolls the sheet to the Provisions card.
        r.sheet->body_scroll()->verticalScrollBar()->setValue(0);
        r.settle();
        // An empty visible region means the card is scrolled wholly out of view. Checking this
        // first proves that the press below is what brings it into view.
        QWidget* card = r.find<QWidget>("ProvisionsCard");
        QVERIFY(card->visibleRegion().isEmpty());
        r.press(r.button("ToProvisions"));
        QVERIFY(!card->visibleRegion().isEmpty());
        QSpinBox* count = r.find<QSpinBox>("ProvisionsCount");
        QCOMPARE(count->value(), 83);
        count->setValue(25);
        r.press(r.button("MakeProvisions"));
        QCOMPARE(r.sheet->review_kind(), "make");
        QCOMPARE(r.sheet->review_box()->title_text(), "Make 25 Provisions?");
        r.ops.clear();
        r.confirm();
        QCOMPARE(r.ops.value(0), (Dict{{"op", "provisions_make"}, {"count", 25}}));
        QCOMPARE(r.find<QLabel>("ProvisionsNote")->text(), "Asked for 25 Provisions.");

        // The stash changes: the sheet makes a new tab; the wait lives on.
        ClaimsTab* first = r.tab();
        // The stash goes from 7 to 9 and the answer arrives in the same snapshot. The new tab
        // starts without the old one's widgets, so the wait has to be kept outside the tab for the
        // answer to be picked up.
        snap.insert(QStringLiteral("materials"), Dict{{"provisions", 9}});
        snap.insert(QStringLiteral("log"), Array{"Docked.", "Making 30 Provisions at Haven. Ready in 15 s, in your stash."});
        r.sheet->refresh(snap);
        r.settle();
        QVERIFY(r.tab() != first);
        // The player asked for 25 and the log speaks of 30, yet this line is taken as the answer:
        // it is recognised by its being new and by its wording, not by the count.
        QCOMPARE(r.find<QLabel>("ProvisionsNote")->text(), "Making 30 Provisions at Haven. Ready in 15 s, in your stash.");
        QCOMPARE(r.find<QLabel>("ProvisionsNote")->palette().color(QPalette::WindowText), QColor(Pal::INK_200));

        r.press(r.button("MakeProvisions"));
        r.confirm();
        // The earlier acceptance is still in the log when the refusal comes. The note must show
        // the line added since the second request, or it would repeat the old success.
        snap.insert(QStringLiteral("log"), Array{"Docked.", "Making 30 Provisions at Haven. Ready in 15 s, in your stash.",
                                                 "30 Provisions need 60 Iron in the stash."});
        r.sheet->refresh(snap);
        r.settle();
        // A refusal differs from an acceptance in two ways, the leading "!" and the colour, so it
        // can be told apart without seeing the colour.
        QCOMPARE(r.find<QLabel>("ProvisionsNote")->text(), "! 30 Provisions need 60 Iron in the stash.");
        QCOMPARE(r.find<QLabel>("ProvisionsNote")->palette().color(QPalette::WindowText), QColor(Pal::FLARE));
    }
};

// Needs the full widget application, unlike the rules test, because the tests show windows and
// click in them.
QTEST_MAIN(ClaimsTabTest)
#include "claims_tab_test.moc"
