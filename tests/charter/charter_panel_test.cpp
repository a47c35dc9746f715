// The charter sheet driven as a player does, at points of the window: the tabs a pilot sees
// and the rail, rebuilds only when the stamp moves (typing and open lists hold them, drafts
// and scroll are kept), the no-charter view's requests, the Leave review, the result line and
// refusals, the recruit closes on hiding, and hosting through the tab registry.

#include "charter/charter_hosted_tab.h"
#include "tests/charter/charter_rig.h"
#include "charter/charter_panel.h"
#include "charter/charter_tab_registry.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* MEMBER = R"({"name":"Vessa Kade","log":["a","b"],
  "charter":{"id":"c1","name":"Lantern Reach","my_role":"lead","treasury":2450000,"hangar":{"cool_at":0},
             "members":[{"name":"Vessa Kade","online":true},{"name":"Orrin Vale"}]}})";
const char* OUTSIDE = R"({"name":"Corin Ashe","log":["a"],
  "charter":{"id":"","invites":[{"id":"i1","name":"Cinder Vow","from":"Hask"},{"id":"i2","name":"Gale","from":"Rook"}]}})";

// A hosted tab that records what the sheet does with it.
class RecordingTab : public CharterHostedTab {
public:
    // Asks the sheet for a Bastion build review, as the Claims tab does.
    void ask_bastion()
    {
        CharterReviewAsk a;
        a.kind = QStringLiteral("bastion_build");
        a.title = QStringLiteral("Build a Bastion?");
        a.rows = [](const Dict&) { return Array{QStringLiteral("Cost 5 Scrip")}; };
        a.primary = QStringLiteral("Build");
        a.op = Dict{{"op", "structure_build"}, {"kind", "bastion"}};
        a.place = [](const Dict& snap) { return snap.get_dict("ships").get_text("cell"); };
        a.patch_words = [](const Dict&) { return QStringLiteral("A new patch."); };
        Q_EMIT review_asked(a);
    }
    static inline int builds = 0;
    static inline int ticks = 0;
    static inline QString stamp_text;
    void build(const Build&) override { ++builds; }
    void tick() override { ++ticks; }
    QString stamp(const Dict&) const override { return stamp_text; }
};

struct Rig : CharterRig {
    explicit Rig(int width = 1100) : CharterRig(width, 800) {}
    void frames(double seconds) { engine::FrameLoop::instance().advance(seconds, 0.25); settle(); }
    void open(const char* snap, const QString& tab = QString())
    {
        sheet->open_panel(obj(snap), false, tab);
        settle();
    }
    TipButton* button(const QString& text) const
    {
        for (TipButton* b : sheet->findChildren<TipButton*>())
            if (b->isVisible() && b->text() == text) return b;
        return nullptr;
    }
    QStringList shown_tabs() const
    {
        QStringList out;
        for (const char* k : {"overview", "members", "structures", "passives", "hangar", "standings", "treasury", "wars",
                              "claims", "recruit"}) {
            TipButton* b = sheet->rail_on() ? sheet->section_button(k) : sheet->tab_button(k);
            if (b->isVisibleTo(sheet)) out << k;
        }
        return out;
    }
};

Dict with(Dict d, const QString& key, const Var& v)
{
    d.insert(key, v);
    return d;
}

}  // namespace

class CharterPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (const char* k : {"claims", "wars", "overview"}) CharterTabRegistry::remove(k);
    }

    // Gates, the rail at 900 px and up, the Danger zone, a gated-off tab falling back.
    void tabs_and_rail_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("rail");
        QTest::newRow("member, wide") << 1100 << true << true;
        QTest::newRow("member, 899") << 899 << true << false;
        QTest::newRow("outside, wide") << 1100 << false << true;
    }
    void tabs_and_rail()
    {
        QFETCH(int, width);
        QFETCH(bool, member);
        QFETCH(bool, rail);
        Rig r(width);
        r.open(member ? MEMBER : OUTSIDE, QStringLiteral("wars"));
        QCOMPARE(r.sheet->current_tab(), QStringLiteral("overview"));
        QCOMPARE(r.sheet->rail()->isVisible(), rail);
        QCOMPARE(r.sheet->strip()->isVisible(), !rail);
        QCOMPARE(r.sheet->danger_zone()->isVisible(), member && rail);
        const QStringList always{"overview", "members", "structures", "passives", "standings"};
        const QStringList in{"overview", "members", "structures", "passives", "hangar", "standings", "treasury"};
        QCOMPARE(r.shown_tabs(), member ? in : always);
        if (!member) return;
        r.press(rail ? r.sheet->section_button("hangar") : r.sheet->tab_button("hangar"));
        QCOMPARE(r.sheet->current_tab(), QStringLiteral("hangar"));
        QVERIFY(r.sheet->section_button("hangar")->isChecked());
        // The hangar goes: the sheet falls back to Overview.
        Dict snap = obj(MEMBER);
        Dict v = snap.get_dict("charter");
        v.erase("hangar");
        r.sheet->refresh(with(snap, "charter", v));
        QCOMPARE(r.sheet->current_tab(), QStringLiteral("overview"));
    }

    // Identical snapshots only tick; a clock ahead moving does not rebuild; typing and an open
    // list hold rebuilds but not the result line; the found draft survives a same-tab rebuild.
    void rebuilds()
    {
        Rig r;
        r.open(OUTSIDE);
        const int built = r.sheet->rebuilds();
        r.sheet->refresh(obj(OUTSIDE));
        r.sheet->refresh(obj(OUTSIDE));
        QCOMPARE(r.sheet->rebuilds(), built);
        QVERIFY(r.sheet->ticks() >= 2);
        QLineEdit* found = r.find<QLineEdit>("FoundName");
        QVERIFY(found);
        r.press(found);
        QTest::keyClicks(found, "Iron Wake");
        r.press(r.button("Decline"));
        QCOMPARE(r.ops.last().get_text("op"), QStringLiteral("charter_decline"));
        // A new invite while typing: no rebuild, but the result line still reads the log.
        r.press(found);
        Dict snap = obj(OUTSIDE);
        snap.insert("log", Array{"a", "Declined the invite from Rook."});
        r.sheet->refresh(snap);
        QCOMPARE(r.sheet->rebuilds(), built);
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("Declined the invite from Rook."));
        QVERIFY(found->hasFocus());
        Dict fewer = snap;
        Dict v = fewer.get_dict("charter");
        v.insert("invites", Array{});
        fewer.insert("charter", v);
        r.sheet->refresh(fewer);
        QCOMPARE(r.sheet->rebuilds(), built);
        found->clearFocus();
        r.sheet->refresh(fewer);
        r.settle();
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        QCOMPARE(r.find<QLineEdit>("FoundName")->text(), QStringLiteral("Iron Wake"));
        QVERIFY(!r.find<QWidget>("InvitesCard"));
        // Joining a charter starts afresh: no draft carried over.
        r.sheet->refresh(obj(MEMBER));
        QCOMPARE(r.sheet->rebuilds(), built + 2);
    }

    // Clocks steady in the stamp: a cool-down moving while still ahead does not rebuild.
    void clocks_do_not_rebuild()
    {
        Rig r;
        Dict snap = obj(MEMBER);
        r.sheet->open_panel(snap);
        r.settle();
        const double now = Kit::server_time();
        const auto with_cool = [&](double at) {
            Dict s = snap;
            Dict v = s.get_dict("charter");
            v.insert("hangar", Dict{{"cool_at", at}});
            s.insert("charter", v);
            return s;
        };
        const int built = r.sheet->rebuilds();
        r.sheet->refresh(with_cool(now + 100));
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        r.sheet->refresh(with_cool(now + 200));
        r.sheet->refresh(with_cool(now + 150));
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        r.sheet->refresh(with_cool(now - 1));
        QCOMPARE(r.sheet->rebuilds(), built + 2);
    }

    void rescue_entry()
    {
        const Dict target{{"layer", "tier-2"}, {"delay", 4}};
        const Array ready = CharterPanel::rescue_act(obj(R"({"rescue":{"ready_at":100}})"), "Orrin", target, 200.0);
        QCOMPARE(ready.value(0).to_text(), QStringLiteral("Rescue"));
        QVERIFY(ready.value(1).to_text().endsWith(QStringLiteral("to Orrin's sector. They cannot fire or be locked for 4 s.")));
        QCOMPARE(ready.value(2).to_bool(), false);
        QCOMPARE(ready.value(3).to_dict(), obj(R"({"op":"rescue","name":"Orrin"})"));
        const Array waiting = CharterPanel::rescue_act(obj(R"({"rescue":{"ready_at":100}})"), "Orrin", target, 90.5);
        QCOMPARE(waiting.value(0).to_text(), QStringLiteral("Rescue 10s"));
        QCOMPARE(waiting.value(2).to_bool(), true);
    }

    void founding_and_invites()
    {
        Rig r;
        r.open(OUTSIDE);
        QLineEdit* found = r.find<QLineEdit>("FoundName");
        r.press(found);
        QTest::keyClicks(found, "   ");
        QTest::keyClick(found, Qt::Key_Return);
        QVERIFY(r.ops.isEmpty());
        r.press(r.button("Found charter"));
        QCOMPARE(r.ops.size(), 1);
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_create","name":"   "})"));
        found->setText(" Iron Wake");
        r.press(found);
        QTest::keyClick(found, Qt::Key_Return);
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_create","name":" Iron Wake"})"));
        QList<TipButton*> accepts;
        for (TipButton* b : r.sheet->findChildren<TipButton*>("Accept"))
            if (b->isVisible()) accepts << b;
        QCOMPARE(accepts.size(), 2);
        r.press(accepts.last());
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_accept","id":"i2"})"));
        QVERIFY(r.find<QWidget>("GivesCard"));
        QVERIFY(r.button("Charter help"));
    }

    // The Leave review: asks first, confirms once, words the last member's treasury, and closes
    // itself when the pilot is no longer in a charter.
    void leave_review()
    {
        Rig r;
        Dict snap = obj(MEMBER);
        Dict v = snap.get_dict("charter");
        v.insert("members", Array{Dict{{"name", "Vessa Kade"}}});
        snap.insert("charter", v);
        r.sheet->open_panel(snap);
        r.settle();
        r.press(r.sheet->findChild<TipButton*>("LeaveCharter"));
        QVERIFY(r.ops.isEmpty());
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("leave"));
        QCOMPARE(r.sheet->review_box()->title_text(), QStringLiteral("Leave Lantern Reach?"));
        bool last = false;
        for (QLabel* l : r.sheet->review_box()->findChildren<QLabel*>())
            last |= l->text() == QStringLiteral("You are its last member: the charter closes and its treasury of 2,450,000 Scrip is lost.");
        QVERIFY(last);
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops, QList<Dict>{obj(R"({"op":"charter_leave"})")});
        QVERIFY(r.sheet->waiting_result());
        Dict gone = obj(OUTSIDE);
        gone.insert("log", Array{"a", "b", "You left the charter."});
        r.sheet->refresh(gone);
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("You left the charter."));
        // Open again, then leave by another road: the review closes by itself.
        r.sheet->refresh(snap);
        r.press(r.sheet->findChild<TipButton*>("LeaveCharter"));
        QVERIFY(r.sheet->review_box()->is_open());
        r.sheet->refresh(obj(OUTSIDE));
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("You are no longer in a charter, so the review closed."));
        QCOMPARE(r.ops.size(), 1);
    }

    // A refusal ends the wait: a later log line is not posted.
    void refusal_ends_the_wait()
    {
        Rig r;
        r.open(OUTSIDE);
        r.press(r.button("Found charter"));
        QVERIFY(r.sheet->waiting_result());
        r.sheet->refuse(QStringLiteral("That name is taken."));
        QCOMPARE(r.sheet->status_line()->kind(), QStringLiteral("warn"));
        Dict snap = obj(OUTSIDE);
        snap.insert("log", Array{"a", "Something else."});
        r.sheet->refresh(snap);
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("That name is taken."));
    }

    // Hiding closes the recruit list and page once each, quietly.
    void recruit_closes_on_hide()
    {
        Rig r;
        Dict snap = obj(OUTSIDE);
        snap.insert("recruit", obj(R"({"browse":{"rows":[]},"view":{"id":"x"}})"));
        r.sheet->open_panel(snap);
        r.settle();
        r.ops.clear();
        r.sheet->hide();
        r.settle();
        QCOMPARE(r.ops, (QList<Dict>{obj(R"({"op":"recruit_browse","close":true})"), obj(R"({"op":"recruit_view","id":""})")}));
        QVERIFY(!r.sheet->waiting_result());
    }

    // The registry: a hosted tab is built at each rebuild and ticked between; the Claims tab
    // shows only while its class is registered.
    void hosting()
    {
        RecordingTab::builds = RecordingTab::ticks = 0;
        RecordingTab::stamp_text = QStringLiteral("one");
        CharterTabRegistry::set("wars", [] { return new RecordingTab(); });
        Rig r;
        Dict snap = with(obj(MEMBER), "wars", Array{});
        r.sheet->open_panel(snap, false, QStringLiteral("wars"));
        r.settle();
        QCOMPARE(r.sheet->current_tab(), QStringLiteral("wars"));
        QCOMPARE(RecordingTab::builds, 1);
        QVERIFY(!r.shown_tabs().contains("claims"));
        r.sheet->refresh(snap);
        QCOMPARE(RecordingTab::builds, 1);
        QCOMPARE(RecordingTab::ticks, 1);
        RecordingTab::stamp_text = QStringLiteral("two");
        r.sheet->refresh(snap);
        QCOMPARE(RecordingTab::builds, 2);
        CharterTabRegistry::set("claims", [] { return new RecordingTab(); });
        r.sheet->repaint_now();
        QVERIFY(r.shown_tabs().contains("claims"));
        QCOMPARE(r.sheet->workspace_destinations(snap).size(), r.shown_tabs().size());
        // A Bastion review from the hosted tab: a new patch adds its words; the ship moving closes it.
        r.press(r.sheet->section_button("claims"));
        auto* claims = r.sheet->findChild<RecordingTab*>("ClaimsTab");
        QVERIFY(claims);
        snap.insert("ships", Dict{{"cell", "3,4"}});
        snap.insert("structures", obj(R"({"land":{"bastion_preview":{"new_patch":true}}})"));
        r.sheet->refresh(snap);
        claims->ask_bastion();
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("bastion_build"));
        QStringList rows;
        for (QLabel* l : r.sheet->review_box()->findChildren<QLabel*>()) rows << l->text();
        QVERIFY(rows.contains(QStringLiteral("A new patch.")));
        r.ops.clear();
        snap.insert("ships", Dict{{"cell", "3,5"}});
        r.sheet->refresh(snap);
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(),
                 QStringLiteral("The ship moved or the Bastion's quote changed, so the Build review closed. Review it again."));
        QVERIFY(r.ops.isEmpty());
    }
};

QTEST_MAIN(CharterPanelTest)
#include "charter_panel_test.moc"
