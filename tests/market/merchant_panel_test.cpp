// The merchant panel in a window, driven at points of the window: the head and strip, the
// notice, faction picks, repaints on what changed, the phone column; the Quests tab's cards and
// requests; the Shop's cards and purchases; the Standing tab and the rumour card.
#include "art/standing_bar.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "market/merchant_panel.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"
#include "tests/support/test_user.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Each faction stands for one situation. Raiders: docked, two open offers, the pinned goal and all
// the merchant rows. Sentries: locked, hostile and undocked, with a single restitution offer.
// Breakers: docked, with a haul under way that has 70 + 40 pieces for a need of 100. Some texts
// carry tags such as <b> on purpose, so the tests can tell whether they are shown as typed. Many
// expected figures are worked out from these numbers, so changing one means checking the tests
// that use it.
const char* SNAP = R"({"scrip":30000,"log":["Docked."],
  "materials":{"impact_coil":2},
  "blueprints":[],
  "crafting_test":{"on":true,"scale":0.5},
  "factions":{"goal":{"faction":"raiders","standing":8.0,"id":"jam"},
    "kinds":{"hunt":"Hunt","haul":"Haul"},
    "log":[{"at":1767225600,"delta":0.3,"reason":"Hunt handed in","faction":"raiders"},
           {"at":1767225600,"delta":-0.2,"reason":"Rival <b>hunt</b>","faction":"sentries"},
           {"at":1767225600,"delta":0,"reason":"Nothing","faction":"breakers"}],
    "factions":{
      "raiders":{"standing":2.0,"level":"Neutral","docked":true,
        "offers":[{"id":"o1","kind":"hunt","text":"Hunt three Sentry patrols","reward":0.3,"rival":"sentries","rival_cost":0.2,"xp":10,"odds":"Rare drop","why":"They <i>raid</i> us."},
                  {"id":"o2","kind":"survey","text":"Survey the field","reward":1.5,"xp":20}]},
      "sentries":{"standing":-3.0,"level":"Hostile","docked":false,"locked":true,"hint":"The door is by the <b>Shoals</b>.",
        "offers":[{"id":"o3","kind":"hunt","restitution":true,"text":"Hunt 4 Breaker ships","reward":1.5,"rival":"breakers","xp":30,"need":4,"layer":"tier-2"}]},
      "breakers":{"standing":1.0,"level":"Neutral","docked":true,
        "active":{"id":"q1","kind":"haul","text":"Bring plates","reward":1.0,"xp":5,"need":100},
        "haul":{"hold":70,"stash":40,"label":"Hull Plate"}}}},
  "merchant":{"raiders":[
    {"id":"jam","kind":"module","label":"Raider Jammer copy","standing":0.5,"fee":1000,"piece":"jam","class_id":0},
    {"id":"hull","kind":"hull","label":"Raider Frigate copy","standing":1.0,"fee":4000,"piece":"hull","class_id":1},
    {"id":"a:raiders:tungsten_alloy","kind":"alloy","label":"Tungsten Alloy","standing":0.2,"fee":2500,"lot":10,"material":"tungsten_alloy"},
    {"id":"coil","kind":"part","label":"Impact Coil","standing":0.1,"fee":900,"material":"impact_coil"},
    {"id":"corvan","kind":"corvan","standing":10.0,"fee":10000,"faction":"raiders"},
    {"id":"beacon","kind":"beacon","standing":1.0,"fee":1000,"titan":"sentries"}]},
  "rumour":{"price":25000,"held":1,"cap":3,"why":""}})";

// Must be called before a Rig is built for a phone. Switching off again can also be done with a
// panel alive, as phone_column does to see it return to the wide arrangement.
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

// Runs the manual frame loop and delivers what was posted. The second call names DeferredDelete
// because, outside a running event loop, the plain call leaves widgets given to deleteLater
// waiting. Without it old widgets would linger, and tests that watch a QPointer go null could not
// see a repaint.
void frames(int n = 2)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Sets the value at a dotted path of a dictionary.
Dict with(const Dict& d, const QString& path, const Var& value)
{
    const QStringList keys = path.split(u'.');
    // Goes down one key per call and puts the changed child back in on the way up. For
    // "rumour.why" it opens the top, then "rumour", reaches the end of the path and returns the
    // value, which is then inserted under "why" and the result under "rumour". It is a
    // std::function because a lambda needs a name to call itself by.
    std::function<Var(const Var&, int)> put = [&](const Var& at, int i) -> Var {
        // The end of the path: the old value is replaced whole, whatever its type, so a list can
        // become a number. A last key that did not exist, such as "layer", is simply added. Steps
        // inside a list are not possible, as each level is read as a dictionary.
        if (i == keys.size()) return value;
        Dict x = at.to_dict();
        x.insert(keys[i], put(x.value(keys[i]), i + 1));
        return Var(x);
    };
    return put(Var(d), 0).to_dict();
}

// The host for one merchant panel, with the test in the server's place. Presses go in through the
// window, the orders they cause collect in sent, and the test answers with feed, which hands the
// panel a new snapshot. The panel changes what it knows about standing, Scrip or goods through
// these snapshots, so a purchase alone moves no figure here.
struct Rig {
    QWidget window;
    MerchantPanel* panel = nullptr;
    QList<Dict> sent;
    // Holds the last snapshot fed. Tests build the next one from it, so changes pile up from feed
    // to feed unless a test sets them back.
    Dict snap = obj(SNAP);
    explicit Rig(int width = 900, int height = 1400)
    {
        window.resize(width + 20, height);
        panel = new MerchantPanel(&window);
        panel->setGeometry(0, 0, width, height);
        QObject::connect(panel, &MerchantPanel::order_asked, panel, [this](const Dict& op) { sent << op; });
        window.show();
        // The panel gets its snapshot here but is not opened. Nothing is painted until open is
        // called, which hidden_and_typing depends on.
        panel->refresh(snap);
        frames();
    }
    // Leaving the tab out keeps the one the panel is on, as picks_keep_the_tab shows by opening
    // the same faction twice.
    void open(const QString& faction, const QString& tab = QString())
    {
        panel->open_for(faction, tab);
        frames();
    }
    void feed(const Dict& s)
    {
        snap = s;
        panel->refresh(s);
        frames();
    }
    // Skips children that are hidden within the panel, so null can mean either absent or hidden.
    // Tests that need a hidden widget go to findChild directly. isVisibleTo leaves the panel's own
    // visibility out of the question.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        for (T* w : panel->findChildren<T*>(name))
            if (w->isVisibleTo(panel)) return w;
        return nullptr;
    }
    // Keeps the order in which findChildren meets the widgets. Several tests count on it when they
    // take the first or second Accept, Reroll, Delta or Reason.
    QList<QWidget*> all(const QString& name) const
    {
        QList<QWidget*> out;
        for (QWidget* w : panel->findChildren<QWidget*>(name))
            if (w->isVisibleTo(panel)) out << w;
        return out;
    }
    QString text(const QString& name) const
    {
        if (auto* l = find<QLabel>(name)) return l->text();
        if (auto* b = find<QAbstractButton>(name)) return b->text();
        return QStringLiteral("<none>");
    }
    bool press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        if (!w || !w->isVisible()) return false;
        // Scrolls every enclosing scroll area just far enough, with no margin, so that the
        // widget's centre can be clicked in a low window such as the phone's.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(w, 0, 0);
        // The click point is computed from the widget's place, so the scrolling has to be carried
        // out first.
        QCoreApplication::sendPostedEvents();
        QWidget* hit = click_at(&window, centre_in(w, &window));
        frames();
        return hit == w || w->isAncestorOf(hit);
    }
    // Goes through find, so a hidden control of that name is not pressed and a missing one gives
    // false.
    bool press(const QString& name) { return press(find(name)); }
    // Clicks the tab itself at its centre; 0 is Quests and 1 is Shop. The result says nothing
    // about the click, so the test has to check what the panel shows afterwards.
    bool tab(int i)
    {
        auto* bar = panel->findChild<QTabBar*>(QStringLiteral("MerchantTabs"));
        click_at(&window, bar->mapTo(&window, bar->tabRect(i).center()));
        frames();
        return true;
    }
    // All rows share the object name ShopRow and are told apart by the id in their merchant_row
    // property. Null when a filter hides the row, which the filter tests use as their check.
    QWidget* shop_row(const QString& id) const
    {
        for (QWidget* w : all(QStringLiteral("ShopRow")))
            if (w->property("merchant_row").toString() == id) return w;
        return nullptr;
    }
    QColor ink(const QString& name) const
    {
        QWidget* w = find(name);
        return w ? w->palette().color(QPalette::WindowText) : QColor();
    }
};

// Orders are compared as written text, which is stricter than looking up single keys: an extra
// field, a missing one or another order of the fields fails the test.
QByteArray json(const Dict& d) { return engine::json::write(Var(d)); }

}  // namespace

// Each test builds its own Rig and reaches the panel through it. The phone mode and the settings
// are shared by the process, so init sets both up anew before each test and each data row.
class MerchantPanelTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
        // A failure here stops the whole class: Qt Test runs no test function when initTestCase
        // has failed.
        QVERIFY(user_.point_client_here());
    }
    void init()
    {
        set_phone(false);
        user_.open_settings(QStringLiteral("corvan_settings.cfg"), true);
    }
    // Switches the phone mode off even when a phone test stopped at a failed check before its own
    // call.
    void cleanup() { set_phone(false); }

    // ---------------------------------------------------------------- the panel

    void title_data()
    {
        // The switch lies between 539 and 540 px of panel width; the two rows stand on either side
        // of it.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::newRow("539") << 539 << "MERCHANT";
        QTest::newRow("540") << 540 << "RAIDER MERCHANT";
    }
    void title()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        Rig r(width, 900);
        r.open(QStringLiteral("raiders"));
        QCOMPARE(r.text(QStringLiteral("Title")), title);
        // Asked with 0, the rule gives the long form, so 0 does not act as a very narrow panel.
        // The rule returns normal case, while the head shows capitals.
        QCOMPARE(MerchantRules::title(QStringLiteral("raiders"), 0), QStringLiteral("Raider merchant"));
    }

    // Docked: no greeting; undocked and hostile: the dock line and the restitution note.
    void greeting_and_strip()
    {
        Rig r;
        r.open(QStringLiteral("raiders"));
        // Raiders are docked, so there is nothing to tell the player about docking.
        QVERIFY(!r.find(QStringLiteral("Greeting")));
        QCOMPARE(r.text(QStringLiteral("StandingFigure")), QStringLiteral("+2.0"));
        QCOMPARE(r.text(QStringLiteral("Scrip")), QStringLiteral("30,000"));
        // The bar's tick marks the standing of the pinned goal, 8.0, and the goal belongs to the
        // Raiders. For the Sentries below there is no tick, as the goal is not theirs.
        QCOMPARE(r.panel->standing_bar()->tick(), 8.0);
        // The faction is changed by pressing its button, so this also checks that the head and
        // strip follow a pick and not just open_for.
        QVERIFY(r.press(QStringLiteral("Pick_sentries")));
        QCOMPARE(r.text(QStringLiteral("Greeting")),
                 QStringLiteral("Dock at a Sentry station or outpost to accept, hand in or buy. A Restitution hunt needs no dock."));
        QCOMPARE(r.panel->standing_bar()->tick(), StandingBar::NONE);
        QCOMPARE(r.text(QStringLiteral("StandingFigure")), QStringLiteral("-3.0"));
        QCOMPARE(r.text(QStringLiteral("Level")), QStringLiteral("HOSTILE"));
    }

    // The crafting notice on the Shop tab only.
    void notice_on_shop_only()
    {
        Rig r;
        r.open(QStringLiteral("raiders"));
        // The second half is reached only if find returned a widget, so the findChild in it is not
        // null.
        QVERIFY(!r.find(QStringLiteral("KitNotice")) || !r.panel->findChild<QWidget*>(QStringLiteral("KitNotice"))->isVisible());
        QWidget* notice = nullptr;
        QVERIFY(r.tab(1));
        // The notice is searched for by class name, whatever its object name may be, and only
        // after the Shop tab has been shown once.
        for (QWidget* w : r.panel->findChildren<QWidget*>())
            if (w->inherits("KitNotice")) notice = w;
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(r.tab(2));
        // The same pointer is used across the tabs: the notice is expected to be hidden and shown,
        // not destroyed and made again.
        QVERIFY(!notice->isVisible());
        QVERIFY(r.tab(0));
        QVERIFY(!notice->isVisible());
    }

    // A faction pick keeps the tab; another faction drops the Shop's pick, the same keeps it.
    void picks_keep_the_tab()
    {
        Rig r;
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("jam"))));
        QCOMPARE(r.panel->pick(), QStringLiteral("jam"));
        // Opening the faction that is already shown counts as no change, so the picked row stays.
        r.open(QStringLiteral("raiders"));
        QCOMPARE(r.panel->pick(), QStringLiteral("jam"));
        QVERIFY(r.press(QStringLiteral("Pick_breakers")));
        QCOMPARE(r.panel->faction(), QStringLiteral("breakers"));
        QCOMPARE(r.panel->tab(), QStringLiteral("shop"));
        // The pick is a row of the Raiders' shop and would mean nothing among the Breakers' rows.
        QVERIFY(r.panel->pick().isEmpty());
        QVERIFY(r.find<QAbstractButton>(QStringLiteral("Pick_breakers"))->isChecked());
        QVERIFY(!r.find<QAbstractButton>(QStringLiteral("Pick_raiders"))->isChecked());
    }

    // What the panel shows changed: it repaints; what it does not show: it keeps its body.
    void repaints_on_change_data()
    {
        // Each path has its value replaced by the number 7, even where a list stood. The row
        // "something else" changes a key the panel does not show and is the one that must not
        // repaint.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("another faction's standing") << "standing" << "factions.factions.breakers.standing" << true;
        QTest::newRow("the standing log") << "standing" << "factions.log" << true;
        QTest::newRow("a merchant row") << "shop" << "merchant.raiders" << true;
        QTest::newRow("a goods count") << "shop" << "materials.impact_coil" << true;
        QTest::newRow("something else") << "shop" << "layer" << false;
    }
    void repaints_on_change()
    {
        QFETCH(QString, tab);
        QFETCH(QString, path);
        QFETCH(bool, repaints);
        Rig r;
        r.open(QStringLiteral("raiders"), tab);
        // The QPointer goes null when the widget is destroyed. A repaint rebuilds the body, so
        // whether its first child survives tells whether the panel repainted.
        QPointer<QWidget> first = r.panel->body()->findChildren<QWidget*>().value(0);
        QVERIFY(first);
        r.feed(with(r.snap, path, Var(7)));
        // Works because feed runs frames, which also carries out the pending deletions; otherwise
        // the old child would still be alive here.
        QCOMPARE(first.isNull(), repaints);
    }

    // A hidden panel stores the snapshot and paints nothing; a field with the focus holds repaints.
    void hidden_and_typing()
    {
        Rig r;
        // The Rig has already passed on a snapshot, yet the body is empty, since the panel has not
        // been opened.
        QVERIFY(r.panel->body()->findChildren<QWidget*>().isEmpty());
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("jam"))));
        auto* qty = r.find<QSpinBox>(QStringLiteral("Quantity"));
        QVERIFY(qty);
        QVERIFY(r.press(qty));
        // The focus may lie on the spin box or on the line edit inside it; either one counts as
        // typing.
        QVERIFY(qty->isAncestorOf(r.window.focusWidget()) || r.window.focusWidget() == qty);
        // The stamp stands for what is painted, so an unchanged stamp after the next feed shows
        // that the repaint was held back.
        const QByteArray stamp = r.panel->stamp();
        // Scrip drops from 30,000 to 1, which the Buy button would show. Repainting now would take
        // the field away under the player's hands.
        r.feed(with(r.snap, QStringLiteral("scrip"), Var(1)));
        QCOMPARE(r.panel->stamp(), stamp);
        // More frames are run to make sure that the repaint is held for as long as the focus
        // stays, and not merely put off by a frame.
        QPointer<QSpinBox> kept(qty);
        frames();
        QVERIFY(kept && kept->isVisible());
        // Pressing elsewhere lets the field go, and the held repaint runs.
        QVERIFY(r.press(QStringLiteral("PickedTitle")));
        QVERIFY(r.panel->stamp() != stamp);
        // The Jammer costs 1,000 and the snapshot now has 1 Scrip. The text proves that the held
        // repaint used the newest snapshot.
        QCOMPARE(r.text(QStringLiteral("Buy")), QStringLiteral("Need 1,000 Scrip"));
    }

    void phone_column()
    {
        set_phone(true);
        Rig r(880, 480);
        // The Sentries are undocked, so there is a greeting whose place can be checked.
        r.open(QStringLiteral("sentries"));
        frames(3);
        QVERIFY(r.panel->phone_arranged());
        auto* pad = r.panel->findChild<QWidget*>(QStringLiteral("MerchantPhonePad"));
        QVERIFY(pad);
        QCOMPARE(pad->layout()->contentsMargins().right(), 12);
        auto* col = r.panel->findChild<QWidget*>(QStringLiteral("MerchantPhoneColumn"));
        // On a phone the greeting, the strip and the body all move into one column, so they scroll
        // together.
        QVERIFY(col->isAncestorOf(r.panel->findChild<QWidget*>(QStringLiteral("Greeting"))));
        QVERIFY(col->isAncestorOf(r.panel->findChild<QWidget*>(QStringLiteral("StandingStrip"))));
        QVERIFY(col->isAncestorOf(r.panel->body()));
        set_phone(false);
        // The resize after the mode is switched off gives the panel its occasion to arrange itself
        // again.
        r.panel->resize(900, 1200);
        frames(3);
        QVERIFY(!r.panel->phone_arranged());
        // Back between the head row and the tab strip, in order.
        auto* root = qobject_cast<QVBoxLayout*>(r.panel->findChild<QWidget*>(QStringLiteral("MerchantColumn"))->layout());
        // The widgets return to an existing layout, so their places matter: added at the end
        // instead of inserted, they would come after the tabs. Expected are the greeting at 1, the
        // strip at 2 and the tabs at 4.
        const int g = root->indexOf(r.panel->findChild<QWidget*>(QStringLiteral("Greeting")));
        const int s = root->indexOf(r.panel->findChild<QWidget*>(QStringLiteral("StandingStrip")));
        const int t = root->indexOf(r.panel->findChild<QWidget*>(QStringLiteral("MerchantTabs")));
        QVERIFY2(g == 1 && s == 2 && t == 4, qPrintable(QStringLiteral("%1 %2 %3").arg(g).arg(s).arg(t)));
        // The body must be the scroll area's own widget again, not merely somewhere inside the
        // panel.
        QCOMPARE(r.panel->findChild<QScrollArea*>(QStringLiteral("MerchantScroll"))->widget(), r.panel->body());
        QVERIFY(r.find(QStringLiteral("Greeting")));
    }

    // ---------------------------------------------------------------- Quests

    void quests_board()
    {
        Rig r;
        r.open(QStringLiteral("raiders"));
        QCOMPARE(r.text(QStringLiteral("NoActiveQuest")), QStringLiteral("No active quest."));
        QStringList chips;
        // The first four chips belong to the first offer, o1: its reward of 0.3, the rival's cost
        // of 0.2, 10 XP and the odds.
        for (QWidget* w : r.all(QStringLiteral("Chip")).mid(0, 4)) chips << static_cast<QLabel*>(w)->text();
        QCOMPARE(chips, (QStringList{"+0.3 Raiders", "-0.2 Sentries", "+10 XP", "Rare drop"}));
        QCOMPARE(r.text(QStringLiteral("Why")), QStringLiteral("They <i>raid</i> us."));
        // Plain text keeps the label from reading tags in the server's words as formatting, so the
        // <i> is shown as typed.
        QCOMPARE(r.find<QLabel>(QStringLiteral("Why"))->textFormat(), Qt::PlainText);
        // Only the first enabled Accept has the primary look.
        QList<QWidget*> accepts = r.all(QStringLiteral("Accept"));
        QCOMPARE(accepts.size(), 2);
        QVERIFY(accepts[0]->property("merchant_primary").toBool());
        QVERIFY(!accepts[1]->property("merchant_primary").toBool());
        // The second Accept lacks the primary look but works just the same. The Breakers' quest
        // under way does not block the Raiders' offers.
        QVERIFY(r.press(accepts[1]));
        QCOMPARE(json(r.sent.value(0)), QByteArray(R"({"op":"quest_accept","faction":"raiders","offer":"o2"})"));
        // The reroll of a 1.5 reward at a standing of 2.0.
        QList<QWidget*> rerolls = r.all(QStringLiteral("Reroll"));
        // The price is shown with one decimal and names the faction whose standing pays for it.
        QVERIFY(rerolls[1]->toolTip().contains(QStringLiteral("for -0.2 Raider standing")));
        QVERIFY(r.press(rerolls[0]));
        QCOMPARE(json(r.sent.value(1)), QByteArray(R"({"op":"quest_reroll","faction":"raiders","offer":"o1"})"));
        // After a reroll the panel waits for an answer, which arrives as a new line in the
        // snapshot's log.
        QVERIFY(r.panel->awaiting());
        // The old line "Docked." stays in front, so the panel has to pick out the new line as the
        // reply.
        r.feed(with(r.snap, QStringLiteral("log"), Var(Array{Var("Docked."), Var("That offer is gone.")})));
        QCOMPARE(r.text(QStringLiteral("RerollReply")), QStringLiteral("! That offer is gone."));
        QVERIFY(!r.panel->awaiting());
    }

    // Locked, hostile and undocked with one restitution offer: one enabled Accept, the hint as sent.
    void locked_and_hostile()
    {
        Rig r;
        r.open(QStringLiteral("sentries"));
        // The faction is hostile and locked at once, so both cards appear, each with its own
        // words.
        QVERIFY(r.find(QStringLiteral("WayBack")));
        QVERIFY(r.find(QStringLiteral("Locked")));
        QCOMPARE(r.text(QStringLiteral("LockedHint")), QStringLiteral("The door is by the <b>Shoals</b>."));
        // Neither the list of offers nor the line for an empty list is shown: the one offer there
        // is belongs to the way back.
        QVERIFY(!r.find(QStringLiteral("Offers")));
        QVERIFY(!r.find(QStringLiteral("NoOffers")));
        QList<QWidget*> accepts = r.all(QStringLiteral("Accept"));
        QCOMPARE(accepts.size(), 1);
        // Enabled although the Sentries are undocked, because a restitution hunt needs no dock.
        QVERIFY(accepts[0]->isEnabled());
        QVERIFY(accepts[0]->toolTip().endsWith(QStringLiteral("take this restitution hunt; no docking needed.")));
        QVERIFY(!r.find(QStringLiteral("Reroll")));
    }

    // A haul of 70 + 40 of 100 is ready; the confirmed Abandon sends once, with the faction only.
    void active_haul_and_abandon()
    {
        Rig r;
        r.open(QStringLiteral("breakers"));
        // 70 in the hold and 40 in the stash make 110, and the count stops at the need of 100.
        QCOMPARE(r.text(QStringLiteral("Progress")), QStringLiteral("100/100"));
        // The button names what lies in each place, 70 and 40, and not how the 100 will be taken
        // from them.
        QCOMPARE(r.text(QStringLiteral("HandIn")), QStringLiteral("Hand in: 70 Hull Plate from your hold, 40 from the stash"));
        QVERIFY(r.find(QStringLiteral("HandIn"))->isEnabled());
        QVERIFY(r.press(QStringLiteral("HandIn")));
        QCOMPARE(json(r.sent.value(0)), QByteArray(R"({"op":"quest_hand_in","faction":"breakers"})"));
        QCOMPARE(r.text(QStringLiteral("Abandon")), QStringLiteral("Abandon (-0.1)"));
        QVERIFY(r.press(QStringLiteral("Abandon")));
        // The first press only asks; nothing has been sent for it, as the next order in the list
        // is the confirmed one.
        QCOMPARE(r.text(QStringLiteral("AbandonAsk")), QStringLiteral("Abandon for -0.1 Breaker standing?"));
        QWidget* confirm = r.find(QStringLiteral("AbandonConfirm"));
        // The point is kept from before the press, since the confirm button goes away with it and
        // could not be asked afterwards.
        const QPoint at = centre_in(confirm, &r.window);
        QVERIFY(r.press(confirm));
        QCOMPARE(json(r.sent.value(1)), QByteArray(R"({"op":"quest_abandon","faction":"breakers"})"));
        // A second press at the same place meets the plain card and sends nothing more.
        click_at(&r.window, at);
        frames();
        // Still two orders, the hand-in and the abandon. A fast second click must not abandon
        // twice.
        QCOMPARE(r.sent.size(), 2);
        QVERIFY(r.find(QStringLiteral("Abandon")) || r.find(QStringLiteral("KeepIt")));
        // With an active quest every Accept is disabled.
        r.feed(with(r.snap, QStringLiteral("factions.factions.breakers.offers"), Var(Array{Var(Dict{{"id", "x"}, {"kind", "hunt"}, {"reward", 0.5}})})));
        // The new offer is placed with the Breakers, who hold the active quest, and the panel
        // still shows them.
        QWidget* accept = r.find(QStringLiteral("Accept"));
        QVERIFY(accept && !accept->isEnabled());
        QVERIFY(accept->toolTip().endsWith(QStringLiteral("hand in or abandon your current quest first.")));
    }

    // ---------------------------------------------------------------- Shop and purchases

    void shop_rows()
    {
        Rig r;
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QLabel* name = r.shop_row(QStringLiteral("jam"))->findChild<QLabel*>(QStringLiteral("Name"));
        // The snapshot says "Raider Jammer copy"; the row drops the faction and the word "copy",
        // which all copies here would share.
        QCOMPARE(name->text(), QStringLiteral("Jammer"));
        // The 2 comes from the snapshot's materials, found through the row's "material" key
        // impact_coil.
        QCOMPARE(r.shop_row(QStringLiteral("coil"))->findChild<QLabel*>(QStringLiteral("Mark"))->text(), QStringLiteral("OWN 2"));
        QCOMPARE(r.shop_row(QStringLiteral("a:raiders:tungsten_alloy"))->findChild<QLabel*>(QStringLiteral("Name"))->text(),
                 QStringLiteral("Tungsten Alloy x10"));
        QLabel* beacon = r.shop_row(QStringLiteral("beacon"))->findChild<QLabel*>(QStringLiteral("Name"));
        // This row has no label in the snapshot. Its name is made from the Titan's faction,
        // sentries, and not from the faction that sells it.
        QCOMPARE(beacon->text(), QStringLiteral("Sentry Titan Beacon"));
        QCOMPARE(beacon->palette().color(QPalette::ButtonText), Kit::ink(Pal::faction(QStringLiteral("sentries"))));
        // The class pick hides a module of class 1 and stays picked.
        auto* cls = r.find<QComboBox>(QStringLiteral("ClassFilter"));
        QVERIFY(cls);
        // Changing the index in code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand on the next line.
        cls->setCurrentIndex(2);
        Q_EMIT cls->activated(2);
        frames();
        // The entries count classes from 1 while the data counts from 0: entry 2 reads "Class 2"
        // and filters for class_id 1.
        QCOMPARE(r.panel->class_filter(), 1);
        // The Jammer has class_id 0, so the filter takes it out.
        QVERIFY(!r.shop_row(QStringLiteral("jam")));
        QCOMPARE(r.find<QComboBox>(QStringLiteral("ClassFilter"))->currentText(), QStringLiteral("Class 2"));
    }

    // Two lots of Tungsten Alloy send exactly the Part's merchant_buy; a second Confirm sends nothing.
    void buy_lots()
    {
        Rig r;
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("a:raiders:tungsten_alloy"))));
        QVERIFY(r.find(QStringLiteral("PickedCard")));
        // The ghost on the bar shows the standing left after the purchase. One lot costs 0.2, so
        // 2.0 becomes 1.8.
        QCOMPARE(r.panel->standing_bar()->ghost(), 2.0 - 0.2);
        auto* qty = r.find<QSpinBox>(QStringLiteral("Quantity"));
        // The press gives the field the focus; the Up key then raises the quantity from 1 to 2.
        QVERIFY(r.press(qty));
        QTest::keyClick(qty, Qt::Key_Up);
        QCOMPARE(r.panel->qty(), 2);
        QVERIFY(r.press(QStringLiteral("Buy")));
        // Buy only opens the question. The order leaves with Confirm.
        QCOMPARE(r.panel->confirm(), QStringLiteral("buy"));
        // Both prices are per lot: 2 x 0.2 = 0.4 standing, so 2.0 goes to 1.6, and 2 x 2,500 =
        // 5,000 Scrip. The ten pieces in a lot do not enter into it.
        QVERIFY(r.text(QStringLiteral("BuyAsk")).startsWith(QStringLiteral("Spend 0.4 Raider standing (2.0 \u2192 1.6) and 5,000 Scrip?")));
        QWidget* ok = r.find(QStringLiteral("Confirm"));
        const QPoint at = centre_in(ok, &r.window);
        QVERIFY(r.press(ok));
        QCOMPARE(r.sent.size(), 1);
        // The quantity in the order counts lots, so two lots send 2 and not 20.
        QCOMPARE(json(r.sent[0]), QByteArray(R"({"op":"merchant_buy","faction":"raiders","row":"a:raiders:tungsten_alloy","qty":2})"));
        // Clicks the spot where Confirm was, as a player clicking twice would. The purchase must
        // not be sent a second time.
        click_at(&r.window, at);
        frames();
        QCOMPARE(r.sent.size(), 1);
        // The pick and the quantity are kept after the order, so the same purchase can be repeated
        // without choosing again.
        QCOMPARE(r.panel->pick(), QStringLiteral("a:raiders:tungsten_alloy"));
        QCOMPARE(r.panel->qty(), 2);
    }

    // Three copies at 0.5 need 1.5 standing: Buy is disabled though the row says Can buy.
    void quantity_turns_buy_off()
    {
        Rig r;
        // 1.0 standing pays for two copies at 0.5. The third raises the need to 1.5, which leaves
        // the 0.5 the button asks for.
        r.feed(with(r.snap, QStringLiteral("factions.factions.raiders.standing"), Var(1.0)));
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("jam"))));
        auto* qty = r.find<QSpinBox>(QStringLiteral("Quantity"));
        QVERIFY(r.press(qty));
        QTest::keyClick(qty, Qt::Key_Up);
        QTest::keyClick(qty, Qt::Key_Up);
        // While the field has the focus, repaints are held. Pressing the title lets it go, so that
        // the button's text is up to date.
        QVERIFY(r.press(QStringLiteral("PickedTitle")));
        QCOMPARE(r.panel->qty(), 3);
        QWidget* buy = r.find(QStringLiteral("Buy"));
        QCOMPARE(static_cast<QAbstractButton*>(buy)->text(), QStringLiteral("Need +0.5 standing"));
        QVERIFY(!buy->isEnabled());
        // The mark on the row judges a single copy, for which 1.0 is enough, and takes no notice
        // of the quantity in the card.
        QCOMPARE(r.shop_row(QStringLiteral("jam"))->findChild<QLabel*>(QStringLiteral("Mark"))->text(), QStringLiteral("Can buy"));
    }

    void hull_pin_and_pinnacles()
    {
        Rig r;
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("hull"))));
        // A hull is bought one at a time, so there is no quantity field, yet the order still
        // carries a "qty" of 1.
        QVERIFY(!r.find(QStringLiteral("Quantity")));
        QVERIFY(r.press(QStringLiteral("Buy")));
        QVERIFY(r.press(QStringLiteral("Confirm")));
        QCOMPARE(json(r.sent.value(0)), QByteArray(R"({"op":"merchant_buy","faction":"raiders","row":"hull","qty":1})"));
        // Pin, then Unpin once the goal names the row.
        QCOMPARE(r.text(QStringLiteral("Pin")), QStringLiteral("Pin as goal"));
        QVERIFY(r.press(QStringLiteral("Pin")));
        QCOMPARE(json(r.sent.value(1)), QByteArray(R"({"op":"merchant_goal","faction":"raiders","row":"hull"})"));
        // The panel does not switch to Unpin by itself. It follows the goal in the snapshot, which
        // the test now moves from the Jammer to the hull.
        r.feed(with(r.snap, QStringLiteral("factions.goal.id"), Var("hull")));
        QCOMPARE(r.text(QStringLiteral("Pin")), QStringLiteral("Unpin goal"));
        QVERIFY(r.press(QStringLiteral("Pin")));
        // Unpinning is the same order with an empty row.
        QCOMPARE(json(r.sent.value(2)), QByteArray(R"({"op":"merchant_goal","faction":"raiders","row":""})"));
        // The Sentry Titan's Beacon carries the Titan's faction.
        QVERIFY(r.press(r.shop_row(QStringLiteral("beacon"))));
        QVERIFY(r.press(QStringLiteral("Buy")));
        QVERIFY(r.press(QStringLiteral("Confirm")));
        // A beacon has an order of its own, without row or quantity. The faction in it is the
        // Titan's, sentries, though the shop is the Raiders'.
        QCOMPARE(json(r.sent.value(3)), QByteArray(R"({"op":"beacon_buy","faction":"sentries"})"));
        // The Corvan at 8.5 of 10.0, then at 10.0: to 0.0 at the floor.
        r.feed(with(r.snap, QStringLiteral("factions.factions.raiders.standing"), Var(8.5)));
        QVERIFY(r.press(r.shop_row(QStringLiteral("corvan"))));
        // 10.0 are needed and 8.5 are there, so 1.5 is missing.
        QCOMPARE(r.text(QStringLiteral("Buy")), QStringLiteral("Need +1.5 standing"));
        QVERIFY(!r.find(QStringLiteral("Buy"))->isEnabled());
        QVERIFY(r.find(QStringLiteral("Buy"))->toolTip().endsWith(QStringLiteral("need +1.5 standing first.")));
        // The row picked before stays picked through the new snapshot, so Buy can be pressed
        // without choosing it again.
        r.feed(with(r.snap, QStringLiteral("factions.factions.raiders.standing"), Var(10.0)));
        QVERIFY(r.press(QStringLiteral("Buy")));
        // The price takes the whole standing, 10.0 - 10.0 = 0.0, and the question adds that this
        // is the floor.
        QVERIFY(r.text(QStringLiteral("BuyAsk")).contains(QStringLiteral("10.0 Raider standing (10.0 \u2192 0.0 at the floor)")));
        QVERIFY(r.press(QStringLiteral("Confirm")));
        QCOMPARE(json(r.sent.value(4)), QByteArray(R"({"op":"corvan_buy","faction":"raiders"})"));
        // The five are the hull, the pin, the unpin, the beacon and the Corvan. Picking rows and
        // receiving snapshots sent nothing.
        QCOMPARE(r.sent.size(), 5);
    }

    // Undocked, Buy says where to dock; Pin stays enabled.
    void undocked_buy()
    {
        Rig r;
        // Only the docked flag changes. Standing and Scrip would still pay for the Jammer, so the
        // dock is the one reason left for the button to be off.
        r.feed(with(r.snap, QStringLiteral("factions.factions.raiders.docked"), Var(false)));
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("jam"))));
        QWidget* buy = r.find(QStringLiteral("Buy"));
        QVERIFY(!buy->isEnabled());
        QCOMPARE(buy->toolTip(), QStringLiteral("Buy: dock at a Raider station or outpost to buy."));
        // Pinning a goal spends nothing and needs no dock.
        QVERIFY(r.find(QStringLiteral("Pin"))->isEnabled());
    }

    // On a phone the filter row folds under the sheet's Filters toggle, which counts a section and a
    // class pick: "Filters · 2".
    void phone_filters()
    {
        set_phone(true);
        Rig r(880, 480);
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        frames(3);
        auto* pair = r.panel->findChild<KitListFilter*>(QStringLiteral("ShopPair"));
        QVERIFY(pair && pair->cat_pick);
        const int modules = pair->cat_pick->findText(QStringLiteral("Modules"));
        // findText gives -1 for a missing entry, and 0 would be the first entry, so the check
        // requires a real section further down.
        QVERIFY(modules > 0);
        pair->cat_pick->setCurrentIndex(modules);
        // Sent by hand, because setting the index in code does not emit activated.
        Q_EMIT pair->cat_pick->activated(modules);
        frames(2);
        QCOMPARE(r.panel->section(), QStringLiteral("module"));
        auto* cls = r.panel->findChild<QComboBox*>(QStringLiteral("ClassFilter"));
        QVERIFY(cls);
        // The panel takes the class from the signal's argument, here entry 1 for class_id 0,
        // although the box's own index was not moved.
        Q_EMIT cls->activated(1);
        frames(3);
        QCOMPARE(r.panel->class_filter(), 0);
        // The section and the class count as one filter each.
        QCOMPARE(Kit::filters_active(r.panel), 2);
        QAbstractButton* toggle = Kit::filters_toggle(r.panel);
        QVERIFY(toggle);
        // The count may stand in the button's text or, where there is no room for it, in the tip;
        // either is accepted.
        QVERIFY2(toggle->text().contains(QStringLiteral("Filters \u00b7 2")) || toggle->toolTip().contains(QStringLiteral("2")),
                 qPrintable(toggle->text() + " / " + toggle->toolTip()));
        // No Goods card under the section Modules; Quests leaves no Filters toggle in the head.
        QVERIFY(!r.find(QStringLiteral("Goods")));
        QVERIFY(r.tab(0));
        frames(3);
        QAbstractButton* after = Kit::filters_toggle(r.panel);
        // Both having no toggle and having a hidden one are fine, as long as the player does not
        // see it on Quests.
        QVERIFY(!after || !after->isVisible());
        // The section pick is kept through the settings service: a new panel starts on it.
        set_phone(false);
        // A second panel with its own window, built after the phone mode is off. It shares nothing
        // with the first but the settings, so the section it starts on must have been saved there.
        Rig again;
        again.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QCOMPARE(again.panel->section(), QStringLiteral("module"));
        QVERIFY(!again.find(QStringLiteral("Goods")));
    }

    // ---------------------------------------------------------------- Standing and rumour

    void rumour()
    {
        Rig r;
        r.open(QStringLiteral("raiders"), QStringLiteral("shop"));
        QVERIFY(r.press(r.shop_row(QStringLiteral("jam"))));
        QVERIFY(r.press(QStringLiteral("RumourBuy")));
        // Asking for a rumour drops the picked row, so its card and the ghost on the bar go too
        // and two purchases are never open side by side.
        QVERIFY(r.panel->pick().isEmpty());
        QVERIFY(!r.find(QStringLiteral("PickedCard")));
        QCOMPARE(r.panel->standing_bar()->ghost(), StandingBar::NONE);
        QCOMPARE(r.text(QStringLiteral("RumourAsk")), QStringLiteral("Spend 25,000 Scrip on a rumour?"));
        QWidget* ok = r.find(QStringLiteral("RumourConfirm"));
        // Kept for the second click below, as the confirm button is gone once it has been pressed.
        const QPoint at = centre_in(ok, &r.window);
        QVERIFY(r.press(ok));
        QCOMPARE(json(r.sent.value(0)), QByteArray(R"({"op":"rumour_buy","faction":"raiders"})"));
        QVERIFY(!r.find(QStringLiteral("RumourConfirm")));
        // After the order the card is back at its first step, so the second click at the same
        // place meets no Confirm.
        QVERIFY(r.find(QStringLiteral("RumourBuy")));
        click_at(&r.window, at);
        frames();
        QCOMPARE(r.sent.size(), 1);
        // Short of Scrip; then a reason from the server; then no rumour at all.
        r.feed(with(r.snap, QStringLiteral("scrip"), Var(10)));
        // 10 Scrip against a price of 25,000. The button names the whole price and not the part
        // that is missing.
        QCOMPARE(r.text(QStringLiteral("RumourBuy")), QStringLiteral("Need 25,000 Scrip"));
        QVERIFY(!r.find(QStringLiteral("RumourBuy"))->isEnabled());
        // Scrip is still 10 from the feed before, and the server's reason is shown all the same,
        // tags as typed.
        r.feed(with(r.snap, QStringLiteral("rumour.why"), Var("No rumours for <b>you</b>.")));
        QCOMPARE(r.text(QStringLiteral("RumourWhy")), QStringLiteral("No rumours for <b>you</b>."));
        Dict none = r.snap;
        // The key is taken out altogether. Without it the whole card goes, not just its button.
        none.erase(QStringLiteral("rumour"));
        r.feed(none);
        QVERIFY(!r.find(QStringLiteral("Rumours")));
    }

    void standing_tab()
    {
        Rig r;
        // A fixed zone one hour ahead of UTC, so the times in the log do not depend on the
        // machine's own zone.
        r.panel->set_log_zone(QTimeZone(3600));
        r.open(QStringLiteral("raiders"), QStringLiteral("standing"));
        // This tab shows the standing of each faction in full, so the strip above the tabs would
        // only repeat it.
        QVERIFY(!r.find(QStringLiteral("StandingStrip")));
        QList<QWidget*> deltas = r.all(QStringLiteral("Delta"));
        // The entry with a change of 0 is listed as well and reads "+0.0".
        QCOMPARE(deltas.size(), 3);
        QCOMPARE(static_cast<QLabel*>(deltas[0])->text(), QStringLiteral("+0.3"));
        QCOMPARE(deltas[0]->palette().color(QPalette::WindowText), Kit::ink(Pal::MOSS));
        QCOMPARE(static_cast<QLabel*>(deltas[1])->text(), QStringLiteral("-0.2"));
        // Only a gain gets its own colour. A loss and a change of nothing share the quieter ink.
        QCOMPARE(deltas[1]->palette().color(QPalette::WindowText), Kit::ink(Pal::INK_300));
        QCOMPARE(static_cast<QLabel*>(deltas[2])->text(), QStringLiteral("+0.0"));
        QCOMPARE(deltas[2]->palette().color(QPalette::WindowText), Kit::ink(Pal::INK_300));
        // The entry's time is midnight UTC on 1 January, which is 01:00 in the zone set above.
        QCOMPARE(r.text(QStringLiteral("At")), QStringLiteral("01-01 01:00"));
        // The second entry is about the Sentries, so their name follows the reason. The <b> in it
        // is shown as typed.
        QCOMPARE(static_cast<QLabel*>(r.all(QStringLiteral("Reason"))[1])->text(), QStringLiteral("Rival <b>hunt</b>: Sentries"));
        // An empty log, and a faction the snapshot lacks.
        Dict s = with(r.snap, QStringLiteral("factions.log"), Var(Array()));
        // The second change is made on top of the first, so one snapshot carries both the empty
        // log and the emptied faction.
        s = with(s, QStringLiteral("factions.factions.breakers"), Var(Dict()));
        r.feed(s);
        QCOMPARE(r.text(QStringLiteral("NoChanges")), QStringLiteral("No standing changes yet."));
        // The card stays although its faction has no data left, and the missing standing reads as
        // 0.0 in both the figure and the bar's tip.
        QWidget* breakers = r.find(QStringLiteral("Standing_breakers"));
        QCOMPARE(breakers->findChild<QLabel*>(QStringLiteral("Level"))->text(), QStringLiteral("Accepted"));
        QCOMPARE(breakers->findChild<QLabel*>(QStringLiteral("Figure"))->text(), QStringLiteral("+0.0"));
        QCOMPARE(breakers->findChild<StandingBar*>()->toolTip(), QStringLiteral("Standing: +0.0 (Neutral)"));
    }
};

QTEST_MAIN(MerchantPanelTest)
#include "merchant_panel_test.moc"
