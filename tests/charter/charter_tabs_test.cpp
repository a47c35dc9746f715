// The charter sheet's own tabs driven at points of the window: the overview's figures and notes
// in both layouts, the weekly goal's pick and its wait, the skills rows with their reasons, the
// Unlock and Reset reviews and the pips, the treasury's Deposit and Pay reviews with the kept
// Pay draft, the tax, the books, and the role editor with its kept edits.

#include "art/pip_strip.h"
#include "tests/charter/charter_rig.h"
#include "charter/charter_goal_card.h"
#include "charter/charter_panel.h"
#include "charter/charter_skill_rules.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The snapshot most slots start from, and many expected texts are worked out from it. The ranks
// add up to 5 + 15 + 10 + 10 + 1 = 41 out of five skills at 15 each, 75. The viewer's own scrip
// sits outside the charter block, while the treasury sits inside it. Changing a figure here means
// recalculating the review rows, notes and totals below.
const char* VIEW = R"({"name":"Vessa Kade","scrip":48250,"log":["a"],"charter":{
  "id":"c1","name":"Lantern Reach","my_role":"lead","my_shard":12,"shard_sum":340.5,
  "members":[{"name":"Vessa Kade","online":true,"role":"member","role_label":"Scout"},{"name":"Orrin Vale"},{"name":"Sable"}],
  "services":[{"name":"Chat","open":true,"need":0},{"name":"Bastions","open":false,"need":900},{"name":"Berths","open":false,"need":600}],
  "fuel":12500,"trophies":[{"faction":"raiders","kills":3,"by":"Tern"}],
  "points":{"points":1,"spent":0,"unspent":3,"sum":64.5,"ranks_per_tier":5,"can_reset":true,"unlock":{"advanced":2000000,"expert":6000000},
            "expert_sum":1500,"expert_members":2},
  "treasury":2450000,"tax":8,"tax_max":100,"can_pay":true,"can_tax":true,
  "books":[{"kind":"goal","at":0,"text":"Goal paid.","scrip":300000,"treasury":2450000},
           {"kind":"odd","at":60,"text":"Something.","scrip":-5,"treasury":2150000}],"books_total":57,
  "goal":{"state":"offer","can_pick":true,"offers":[
     {"offer":0,"text":"Clear 30 Raider pockets in Tier 2","layer_name":"Tier 2","pay":330000},
     {"offer":1,"text":"Refine ore"},{"offer":2,"text":"Fell a Titan","pay":5}]},
  "skills":[{"id":"works","label":"Works","rank":5,"unlocked":0,"next_cost":1},
            {"id":"storehouse","label":"Storehouse","rank":15,"unlocked":2,"next_cost":1,"active":15},
            {"id":"reach","label":"Reach","rank":10,"unlocked":1,"next_cost":9,"active":6,"value":2,"unit":"sectors",
             "doctrine":"quick_jump","doctrine_label":"Quick Jump","doctrine_text":"Lands closer."},
            {"id":"slips","label":"Slips","rank":10,"unlocked":1,"next_cost":1,"active":10,
             "doctrine":"twin_slips","doctrine_label":"Twin Slips","doctrine_text":"Two at once.","doctrine_set":true,"doctrine_on":true},
            {"id":"upkeep","label":"Upkeep","rank":1,"unlocked":0,"next_cost":1,"value":15,"sign":-1,"unit":"% upkeep"}],
  "roles":[{"key":"warden","label":"Warden","rights":["build"]},{"key":"custom-1","label":"Hauler","rights":[],"custom":true,"pay_day":0}],
  "role_rules":{"can_set":true,"warden_rights":["build","withdraw"],"warden_open":true,"rights":["withdraw","pay","skills"],
                "custom_open":1,"custom_top":3,"pay_day_max":500000}}})";

// Opens the sheet on VIEW at a given width and tab. Tests take a block from view(), change their
// own Dict and hand it back through set_view(), which shows the sheet a new snapshot.
struct Rig : CharterRig {
    explicit Rig(int width = 1100, const QString& tab = QStringLiteral("overview")) : CharterRig(width, 900) { open(obj(VIEW), tab); }
    Dict view() const { return snap.get_dict("charter"); }
};

// Gives empty text for a missing widget, so a failed lookup shows up as a failed check instead of
// a crash.
QString tip_of(const QWidget* w) { return w ? w->toolTip() : QString(); }

}  // namespace

// Drives the sheet as a player would: widgets are found by object name and pressed, and the
// requests that result are read from ops. Each slot or table row builds its own Rig, so no state
// passes between them. A new snapshot can rebuild the tab and replace its widgets, which is why
// the slots look widgets up again after a push, set_view() or repaint instead of keeping old
// pointers.
class CharterTabsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overview_two_column()
    {
        Rig r(1100);
        QCOMPARE(r.find<TipLabel>("ShardSum")->text(), QStringLiteral("340.50"));
        // The wide layout names the role_label of the member row that carries the viewer's name,
        // Scout. The narrow layout below shows my_role, Lead, from the same data.
        QCOMPARE(r.find<KitBoxLabel>("RolePill")->text(), QStringLiteral("You: Scout \u00b7 your Shard 12"));
        // Bastions at 900 must be named even though Berths, also closed, needs only 600.
        QVERIFY(r.find<TipLabel>("ServicesNote")->text().contains(QStringLiteral("The Bastions opens at 900; the charter counts 340.50.")));
        // One point has to read as "1 point", in the singular.
        QVERIFY(tip_of(r.find<QWidget>("ShardMark")).endsWith(QStringLiteral("with the charter skills' 1 point.")));
        QVERIFY(r.shows_text(QStringLiteral("Raider Titan x3")));
        QVERIFY(r.shows_text(QStringLiteral("Last by Tern.")));
        // The fixture has one trophy but three labels are expected, so rows without a kill are
        // drawn too.
        QCOMPARE(r.all<QLabel>("TrophyBy").size(), 3);
        QVERIFY(r.shows_text(QStringLiteral("12,500")));
        QCOMPARE(r.find<QWidget>("Offer_0")->findChild<QLabel*>("Meta")->text(), QStringLiteral("Tier 2 \u00b7 330,000 Scrip to the treasury"));
        // No member cap: the count alone; without services, no services card or tile.
        Dict c = r.view();
        c.erase("services");
        // An empty value in place of the list must take the whole card away.
        r.set_view("services", Var());
        QVERIFY(!r.find<QWidget>("ServicesCard"));
        // Names from the server show as plain text.
        r.set_view("name", "<b>Reach</b>");
        auto* name = r.find<QLabel>("CharterName");
        QCOMPARE(name->text(), QStringLiteral("<b>Reach</b>"));
        // text() returns the same characters in any format, so this is the check that matters:
        // QLabel's default format would guess rich text and render the tags.
        QCOMPARE(name->textFormat(), Qt::PlainText);
    }
    void overview_one_column()
    {
        // 559 px is narrow enough for the one-column layout, where the figures wrap into a grid of
        // two columns.
        Rig r(559);
        QCOMPARE(r.find<KitBoxLabel>("RolePill")->text(), QStringLiteral("Lead  \u00b7  Shard 12"));
        auto* grid = qobject_cast<QGridLayout*>(r.find<QWidget>("OverviewFigures")->layout());
        QCOMPARE(grid->columnCount(), 2);
        QVERIFY(tip_of(r.find<QWidget>("Stat")).contains(QStringLiteral("3 in the charter.")));
    }

    void goal_meta_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("meta");
        QTest::newRow("both") << R"({"layer_name":"Tier 2","pay":330000})" << "Tier 2 \u00b7 330,000 Scrip to the treasury";
        // A pay of 0 counts as no pay, so neither part nor the dot between them appears.
        QTest::newRow("neither") << R"({"pay":0})" << "";
        QTest::newRow("pay only") << R"({"pay":5})" << "5 Scrip to the treasury";
    }
    void goal_meta()
    {
        QFETCH(QString, row);
        QFETCH(QString, meta);
        QCOMPARE(CharterGoalCard::goal_meta(obj(row.toUtf8().constData())), meta);
    }

    // Pick disables every Pick until the goal changes or 3000 ms pass.
    void goal_pick()
    {
        Rig r(1100);
        QCOMPARE(r.all<TipButton>("Pick").size(), 3);
        // Takes the second offer so that the number sent, 1, can be told apart from a default of
        // 0.
        r.press(r.find<QWidget>("Offer_1")->findChild<TipButton*>("Pick"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_goal_pick","offer":1})"));
        for (TipButton* b : r.all<TipButton>("Pick")) {
            QVERIFY(!b->isEnabled());
            QVERIFY(b->toolTip().endsWith(QStringLiteral("sent; waiting for the server.")));
        }
        // The same goal arrives again. That is no answer to the pick, so the wait must go on.
        r.push(r.snap);
        QVERIFY(!r.all<TipButton>("Pick").first()->isEnabled());
        // Moves the frame clock just past the 3000 ms limit without really waiting; the push then
        // redraws the buttons.
        engine::FrameLoop::instance().advance(3.1, 0.25);
        r.push(r.snap);
        for (TipButton* b : r.all<TipButton>("Pick")) QVERIFY(b->isEnabled());
        // A changed goal block ends the wait at once; a plain member reads the server's note.
        r.press(r.all<TipButton>("Pick").first());
        Dict g = r.view().get_dict("goal");
        g.insert("can_pick", false);
        g.insert("pick_note", "Only the lead or a quartermaster picks.");
        r.set_view("goal", g);
        for (TipButton* b : r.all<TipButton>("Pick")) {
            QVERIFY(!b->isEnabled());
            QVERIFY(b->toolTip().endsWith(QStringLiteral("Only the lead or a quartermaster picks.")));
        }
        // The count may pass the target: 40 of 30 is shown as it is, not cut to 30.
        r.set_view("goal", obj(R"({"state":"done","text":"Done it","have":40,"need":30,"mine":7,"pay":330000,"trophy":{"n":2,"text":"x"}})"));
        QVERIFY(r.find<TipLabel>("GoalNote")->text().startsWith(QStringLiteral("40 of 30 \u00b7 7 yours \u00b7 330,000 Scrip to the treasury")));
        QVERIFY(r.find<TipLabel>("GoalTrophy")->text().startsWith(QStringLiteral("Goals won 2")));
        QVERIFY(r.all<TipButton>("Pick").isEmpty());
    }

    void train_reasons_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason");
        // Rank 3 lies inside the first tier of five and costs 1 of the 5 unspent points, so
        // nothing about the row itself blocks training and only the view decides.
        const char* row = R"({"id":"w","label":"Works","rank":3,"unlocked":0,"next_cost":1})";
        // When my_rights is present it decides alone: a lead without "skills" is refused, and a
        // plain member with it may train. The role counts only when the list is absent.
        QTest::newRow("rights without skills") << R"({"my_role":"lead","my_rights":["pay"],"points":{"unspent":5}})" << row
                                               << "Only the lead or a quartermaster can train charter skills.";
        QTest::newRow("rights with skills") << R"({"my_role":"member","my_rights":["skills"],"points":{"unspent":5}})" << row << "";
        QTest::newRow("quartermaster, no rights list") << R"({"my_role":"quartermaster","points":{"unspent":5}})" << row << "";
        QTest::newRow("warden, no rights list") << R"({"my_role":"warden","points":{"unspent":5}})" << row
                                                << "Only the lead or a quartermaster can train charter skills.";
        // Rank 15 is the top of three tiers of five. With ranks_per_tier 1, as in the last row,
        // the top is already rank 3.
        QTest::newRow("top rank") << R"({"my_role":"lead","points":{"unspent":5}})" << R"({"label":"Storehouse","rank":15,"unlocked":2})"
                                  << "Storehouse is fully trained.";
        // Rank 5 fills the first tier and unlocked 0 opens no further one, so points alone do not
        // help.
        QTest::newRow("tier shut") << R"({"my_role":"lead","points":{"unspent":5}})" << R"({"label":"Works","rank":5,"unlocked":0})"
                                   << "Unlock Advanced on Works first.";
        // A paused rank blocks spending even though 5 points are unspent.
        QTest::newRow("paused") << R"({"my_role":"lead","points":{"unspent":5,"paused":1}})" << row << "No charter points to spend.";
        QTest::newRow("short") << R"({"my_role":"lead","points":{"unspent":0}})" << row << "No charter points to spend.";
        QTest::newRow("one per tier, top") << R"({"my_role":"lead","points":{"unspent":5,"ranks_per_tier":1}})"
                                           << R"({"label":"W","rank":3,"unlocked":2})" << "W is fully trained.";
    }
    void train_reasons()
    {
        QFETCH(QString, view);
        QFETCH(QString, row);
        QFETCH(QString, reason);
        QCOMPARE(CharterSkillRules::train_reason(obj(view.toUtf8().constData()), obj(row.toUtf8().constData())), reason);
    }
    void unlock_reasons_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("reason");
        // The arg() calls fill the lowest placeholder first, so their order is treasury, skill
        // sum, members needed, active ranks.
        const QString base = R"({"my_role":"lead","treasury":%1,"members":[{},{}],
          "points":{"sum":%2,"expert_sum":1500,"expert_members":%3,"unlock":{"advanced":2000000,"expert":10}},
          "skills":[{"id":"a","rank":10,"unlocked":1,"active":%4}]})";
        // The treasury is also short here (9 of 10), as it is in the next two rows, yet another
        // reason is given: the treasury is checked last.
        QTest::newRow("sum short") << base.arg(9).arg(64.5).arg(2).arg(10) << "Expert needs a skill sum of 1,500; the charter has 64.50.";
        QTest::newRow("members short") << base.arg(9).arg(1500).arg(3).arg(10) << "Expert needs 3 members; the charter has 2.";
        // The rank is 10 but only 9 are active, so active ranks decide whether Advanced is
        // complete.
        QTest::newRow("not all advanced") << base.arg(9).arg(1500).arg(2).arg(9) << "Expert needs every charter skill at Advanced 5 first.";
        QTest::newRow("treasury short") << base.arg(9).arg(1500).arg(2).arg(10) << "The treasury holds 9 of 10 Scrip.";
        // Meeting a limit exactly is enough: 10 Scrip for a price of 10, a sum of 1,500 and 2
        // members.
        QTest::newRow("open") << base.arg(10).arg(1500).arg(2).arg(10) << "";
    }
    void unlock_reasons()
    {
        QFETCH(QString, view);
        QFETCH(QString, reason);
        const Dict v = obj(view.toUtf8().constData());
        QCOMPARE(CharterSkillRules::unlock_reason(v, v.get_array("skills").first().dict()), reason);
    }
    void skill_words()
    {
        const Dict row = obj(R"({"rank":7,"active":6,"unlocked":1,"value":15,"sign":-1,"unit":"% upkeep"})");
        // Rank 7 at five a tier fills Basic and leaves 2 in Advanced. Expert is locked because
        // unlocked is 1, and 7 - 6 active gives 1 paused.
        QCOMPARE(CharterSkillRules::pips_sentence(row, 5),
                 QStringLiteral("Basic 5 of 5, Advanced 2 of 5, Expert 0 of 5 (locked), 1 paused."));
        // A full tier reads as its own last rank, Advanced 5, and not as the start of Expert.
        // Without an active count no bracket is added.
        QCOMPARE(CharterSkillRules::where(obj(R"({"rank":10})"), 5), QStringLiteral("Advanced 5"));
        QCOMPARE(CharterSkillRules::where(row, 5), QStringLiteral("Advanced 2 (6 active)"));
        QCOMPARE(CharterSkillRules::effect(row, 5), QStringLiteral("\u221215 % upkeep at Expert 5."));
        // This row has no value to show, so the sentence comes from the skill's id.
        QCOMPARE(CharterSkillRules::effect(obj(R"({"id":"berths"})"), 5), QStringLiteral("more berths at Advanced and Expert."));
        const Dict later = obj(R"({"points":{"reset_at":5400,"can_reset":true}})");
        // 5400 s is an hour and a half, and it reads as 2 h.
        QCOMPARE(CharterSkillRules::reset_text(later, 0.0), QStringLiteral("Reset in 2 h"));
        // can_reset is true here, so it is the running cooldown that keeps Reset off.
        QVERIFY(!CharterSkillRules::reset_enabled(later, 0.0));
    }

    // 126 px at 5 a tier, 30 at 1; paused ranks draw lighter than active ones.
    void pips_paint()
    {
        PipStrip strip;
        strip.set_pips(5, 6, 7, 1);
        // The last of five pips in the third tier starts at 2 * 44 + 4 * 8 = 120, and 6 px for the
        // pip itself gives 126.
        QCOMPARE(strip.sizeHint(), QSize(126, 12));
        QImage img(strip.sizeHint(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Clearing it, and rendering without the window
        // background, leaves alpha that comes from the pips alone.
        img.fill(Qt::transparent);
        // render() draws the widget at its current size, so it must have its final size first.
        strip.resize(strip.sizeHint());
        strip.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        const int y = 6;
        // Tier t, place k starts at t * 44 + k * 8: rank 5 is active, rank 6 paused.
        const QColor active = img.pixelColor(44 + 3, y);
        const QColor paused = img.pixelColor(44 + 8 + 3, y);
        QVERIFY2(active.alpha() > paused.alpha(), qPrintable(QStringLiteral("%1 %2 %3").arg(active.name(QColor::HexArgb), paused.name(QColor::HexArgb), img.pixelColor(1, y).name(QColor::HexArgb))));
        // At one pip a tier the step shrinks from 44 to 12 px (8 + 4), so the width is 2 * 12 + 6
        // = 30.
        strip.set_pips(1, 0, 0, 0);
        QCOMPARE(strip.sizeHint().width(), 30);
    }

    void skills_tab()
    {
        Rig r(1100, QStringLiteral("passives"));
        QCOMPARE(r.sheet->current_tab(), QStringLiteral("passives"));
        QVERIFY(r.shows_text(QStringLiteral("41 of 75 ranks")));
        QWidget* works = r.find<QWidget>("Skill_works");
        TipButton* train = works->findChild<TipButton*>("Train");
        // Three points are unspent, so it is the closed Advanced tier that stops Works at rank 5,
        // not the cost.
        QVERIFY(!train->isEnabled());
        QVERIFY(train->toolTip().endsWith(QStringLiteral("Unlock Advanced on Works first.")));
        TipButton* unlock = works->findChild<TipButton*>("Unlock");
        QVERIFY(unlock->isEnabled());
        QVERIFY(unlock->toolTip().contains(QStringLiteral("2,000,000 Scrip")));
        // Unlock only opens the review; the request goes out from the review's primary button
        // further down.
        r.press(unlock);
        QVERIFY(r.ops.isEmpty());
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("unlock"));
        // The treasury before and after the price: 2,450,000 - 2,000,000.
        QVERIFY(r.review_rows().contains(QStringLiteral("2,450,000 \u2192 450,000")));
        // The treasury moves: the open review's rows follow.
        r.set_view("treasury", 2400000);
        QVERIFY(r.review_rows().contains(QStringLiteral("2,400,000 \u2192 400,000")));
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_skill_unlock","id":"works","tier":"advanced"})"));
        // Training asks nothing first: the request goes out on the press itself.
        r.press(r.find<QWidget>("Skill_upkeep")->findChild<TipButton*>("Train"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_skill_buy","id":"upkeep"})"));
        // Doctrines: set one switches off; an unset one below Advanced 5 is disabled.
        r.press(r.find<TipButton>("Doctrine_twin_slips"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_doctrine","id":"twin_slips","on":false})"));
        // Reach has rank 10, which would be Advanced 5, but only 6 ranks are active, and the
        // doctrine goes by the active ones.
        TipButton* quick = r.find<TipButton>("Doctrine_quick_jump");
        QVERIFY(!quick->isEnabled());
        QVERIFY(quick->toolTip().endsWith(QStringLiteral("Quick Jump needs Reach at Advanced 5.")));
        // Reset asks first; a cooldown arriving closes the review without a request.
        const int sent = r.ops.size();
        r.press(r.find<TipButton>("ResetSkills"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("skills_reset"));
        QVERIFY(r.review_rows().contains(QStringLiteral("41 ranks and every doctrine switch")));
        Dict p = r.view().get_dict("points");
        // Built on the server clock, so the cooldown lies an hour ahead whatever the time is when
        // the test runs.
        p.insert("reset_at", qint64(Kit::server_time()) + 3600);
        r.set_view("points", p);
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.ops.size(), sent);
    }

    void treasury()
    {
        Rig r(1100, QStringLiteral("treasury"));
        QVERIFY(r.shows_text(QStringLiteral("2,450,000")));
        // books_total is 57 but the snapshot carries two lines; only those are drawn, and the text
        // below reads 2 of 57.
        QCOMPARE(r.all<QWidget>("Book_0").size() + r.all<QWidget>("Book_1").size(), 2);
        QVERIFY(r.shows_text(QStringLiteral("2 of 57")));
        QVERIFY(r.shows_text(QStringLiteral("01-01 00:00 UTC")));
        QVERIFY(r.shows_text(QStringLiteral("\u22125 Scrip")));
        // The kind "odd" has no title of its own and falls back to "Books"; the goal line gets
        // "Charter goal".
        QVERIFY(r.find<QWidget>("Book_1")->toolTip().startsWith(QStringLiteral("Books: ")));
        QVERIFY(r.find<QWidget>("Book_0")->toolTip().startsWith(QStringLiteral("Charter goal: 1970-01-01 00:00 UTC")));
        // Deposit: a bad amount warns, a good one asks first and sends the whole number.
        QLineEdit* dep = r.find<QLineEdit>("DepositAmount");
        // A fraction is not an amount, so the press ends in a warning and no review opens.
        r.type(dep, "12.5");
        r.press(r.find<TipButton>("Deposit"));
        QCOMPARE(r.sheet->status_line()->kind(), QStringLiteral("warn"));
        QVERIFY(!r.sheet->review_box()->is_open());
        r.type(dep, "1,000");
        r.press(r.find<TipButton>("Deposit"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("deposit"));
        QVERIFY(r.review_rows().contains(QStringLiteral("48,250 \u2192 47,250")));
        // An equal snapshot leaves the rows as drawn; a moved figure redraws them once.
        r.push(obj(VIEW));
        QCOMPARE(r.sheet->review().redraws(), 0);
        Dict richer = r.snap;
        richer.insert("scrip", 50000);
        r.push(richer);
        QCOMPARE(r.sheet->review().redraws(), 1);
        QVERIFY(r.review_rows().contains(QStringLiteral("50,000 \u2192 49,000")));
        // Editing the field while its review is open closes the review, so an amount other than
        // the one shown cannot be confirmed.
        r.type(dep, "1,0001");
        QVERIFY(!r.sheet->review_box()->is_open());
        QVERIFY(r.sheet->status_line()->text().contains(QStringLiteral("amount changed")));
        r.type(dep, "1,000");
        r.press(r.find<TipButton>("Deposit"));
        r.press(r.sheet->review_box()->primary_button());
        // Compares the whole list, not just the last entry: the refused amount and the review that
        // closed must have sent nothing.
        QCOMPARE(r.ops, QList<Dict>{obj(R"({"op":"charter_deposit","scrip":1000})")});
        // Pay: every member, the review's rows, a new balance keeps the draft and the review.
        QComboBox* to = r.find<QComboBox>("PayTo");
        // The viewer is in the list as well, which makes three; index 1 below is Orrin Vale.
        QCOMPARE(to->count(), 3);
        to->setCurrentIndex(1);
        r.type(r.find<QLineEdit>("PayAmount"), "500");
        r.press(r.find<TipButton>("Pay"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("pay"));
        QVERIFY(r.review_rows().contains(QStringLiteral("2,450,000 \u2192 2,449,500 Scrip")));
        // A field with focus holds back rebuilds, so focus has to go before the new balance can
        // rebuild the tab.
        r.find<QLineEdit>("PayAmount")->clearFocus();
        const int built = r.sheet->rebuilds();
        r.set_view("treasury", 2400000);
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        // Both widgets are looked up again because the rebuild may have replaced them; the draft
        // must have been carried over into the new ones.
        QCOMPARE(r.find<QComboBox>("PayTo")->currentText(), QStringLiteral("Orrin Vale"));
        QCOMPARE(r.find<QLineEdit>("PayAmount")->text(), QStringLiteral("500"));
        QVERIFY(r.review_rows().contains(QStringLiteral("2,400,000 \u2192 2,399,500 Scrip")));
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_pay","name":"Orrin Vale","scrip":500})"));
        // The recipient leaves while the review is open.
        r.press(r.find<TipButton>("Pay"));
        Array two = r.view().get_array("members");
        // Index 1 is Orrin Vale, the recipient named in the open review.
        two.removeAt(1);
        r.set_view("members", two);
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("Orrin Vale is no longer a member, so the Pay review closed."));
        // An open drop-down holds rebuilds as typing does; closing it lets the next one through.
        QComboBox* pick = r.find<QComboBox>("PayTo");
        pick->showPopup();
        r.settle();
        // Counted after the popup has settled, so the check below sees only what the new treasury
        // figure causes.
        const int held = r.sheet->rebuilds();
        r.set_view("treasury", 2300000);
        QCOMPARE(r.sheet->rebuilds(), held);
        pick->hidePopup();
        r.settle();
        // Delivers the current snapshot once more now that the list is shut. The count may rise by
        // exactly one: the held change is drawn, and not twice.
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), held + 1);
        // Tax at once.
        QSpinBox* rate = r.find<QSpinBox>("TaxRate");
        // Comes from tax_max. A QSpinBox left at its default would stop at 99.
        QCOMPARE(rate->maximum(), 100);
        rate->setValue(9);
        r.press(r.find<TipButton>("SetTax"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_tax","rate":9})"));
        // Unlike Deposit and Pay, the tax is sent on the press without a review.
        QVERIFY(!r.sheet->review_box()->is_open());
    }

    // Every visible button, field, list and number field of each tab carries a tooltip, and no
    // card is wider than the pane less 32 px.
    void tooltips_and_widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tab");
        // Two widths, one for each layout, by four tabs gives eight rows.
        for (int w : {1100, 559})
            for (const char* t : {"overview", "members", "passives", "treasury"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(t).arg(w))) << w << t;
    }
    void tooltips_and_widths()
    {
        QFETCH(int, width);
        QFETCH(QString, tab);
        Rig r(width, tab);
        QCOMPARE(r.sheet->current_tab(), tab);
        const QList<QWidget*> all = r.sheet->body()->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* w : all) {
            // Hidden widgets are left out: the player cannot point at them.
            if (!w->isVisible()) continue;
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
            // Spin boxes and combo boxes hold controls of their own, such as an inner line edit.
            // Those are skipped, because the tooltip belongs to the outer widget.
            if (control && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget())) {
                ++checked;
                QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
            }
            // Only direct children of the body, the cards, are measured; the extra 1 allows for a
            // pixel of rounding.
            if (w->parentWidget() == r.sheet->body())
                QVERIFY2(w->width() <= r.sheet->pane_width() - 32 + 1, qPrintable(w->objectName()));
        }
        // Without this an empty tab would pass, since the loop would have had nothing to check.
        QVERIFY(checked > 0);
    }

    // A rebuild of the same tab keeps the scroll place; another tab starts at the top.
    void scroll_kept()
    {
        Rig r(1100, QStringLiteral("treasury"));
        Array books;
        // Eighty lines make the tab taller than the window. If the range were under 300,
        // setValue() would clamp and the comparison below would mean nothing.
        for (int i = 0; i < 80; ++i)
            books.append(Dict{{"kind", "deposit"}, {"at", i * 60}, {"text", QStringLiteral("Line %1").arg(i)}, {"scrip", 1}, {"treasury", i}});
        r.set_view("books", books);
        QScrollBar* bar = r.sheet->body_scroll()->verticalScrollBar();
        QVERIFY(bar->maximum() > 300);
        bar->setValue(300);
        // Changes a figure on the same tab to force a rebuild, then lets the layout settle before
        // the bar is read.
        r.set_view("treasury", 2000000);
        r.settle();
        QCOMPARE(bar->value(), 300);
        r.press(r.sheet->section_button("overview"));
        r.settle();
        QCOMPARE(bar->value(), 0);
    }

    void roles()
    {
        Rig r(1100, QStringLiteral("members"));
        QVERIFY(r.find<QWidget>("Role_warden"));
        QVERIFY(r.find<QWidget>("Role_custom-1"));
        QVERIFY(!r.find<QWidget>("Role_custom-2"));
        // custom_top 3 less custom_open 1 leaves 2 shut. Closed slots are told by this line alone
        // and get no card, hence no Role_custom-2.
        QCOMPARE(r.find<TipLabel>("ShutSlots")->text(), QStringLiteral("2 more custom roles open with Roles ranks."));
        // Tick withdraw, rebuild: still ticked; Save sends the offered order.
        QWidget* warden = r.find<QWidget>("Role_warden");
        r.press(warden->findChild<QCheckBox*>("Right_withdraw"));
        r.sheet->repaint_now();
        r.settle();
        // The rebuild may have replaced the card, so the old pointer must not be used again.
        warden = r.find<QWidget>("Role_warden");
        QVERIFY(warden->findChild<QCheckBox*>("Right_withdraw")->isChecked());
        // Saving sends the whole list of ticked rights, not only the one that changed: build was
        // set before, withdraw is new.
        r.press(warden->findChild<TipButton*>("SaveRole"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_role_set","role":"warden","rights":["build","withdraw"]})"));
        // Refused: the edit stays through the next rebuild.
        r.sheet->refuse(QStringLiteral("Not now."));
        r.sheet->repaint_now();
        r.settle();
        QVERIFY(r.find<QWidget>("Role_warden")->findChild<QCheckBox*>("Right_withdraw")->isChecked());
        // The snapshot shows it saved: the server's values from then on.
        Array roles = r.view().get_array("roles");
        Dict w = roles.first().dict();
        // The snapshot now holds the same rights as the draft, so the draft has done its work and
        // is dropped. Kept, it would go on hiding later changes from the server.
        w.insert("rights", Array{"build", "withdraw"});
        roles.replace(0, w);
        r.set_view("roles", roles);
        QVERIFY(r.sheet->role_drafts().get_dict("warden").empty());
        // The custom role: a trimmed name and the pay.
        QWidget* hauler = r.find<QWidget>("Role_custom-1");
        QLineEdit* name = hauler->findChild<QLineEdit*>("RoleName");
        r.type(name, "  Hauler  ");
        name->clearFocus();
        // Ticked in the order pay, withdraw, but sent as withdraw, pay: the request follows the
        // order of role_rules' rights, not the order of the clicks.
        r.press(hauler->findChild<QCheckBox*>("Right_pay"));
        r.press(hauler->findChild<QCheckBox*>("Right_withdraw"));
        hauler->findChild<QSpinBox*>("RolePay")->setValue(250000);
        r.press(hauler->findChild<TipButton*>("SaveRole"));
        QCOMPARE(r.ops.last(),
                 obj(R"({"op":"charter_role_set","role":"custom-1","rights":["withdraw","pay"],"label":"Hauler","pay":250000})"));
        r.press(r.find<QWidget>("Role_custom-1")->findChild<TipButton*>("RemoveRole"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_role_set","role":"custom-1","remove":true})"));
        // Removing a role also drops its draft, so the old edits cannot turn up in a later role
        // with the same key.
        QVERIFY(!r.sheet->role_drafts().contains("custom-1"));
        // A kept edit goes with a charter change.
        r.press(r.find<QWidget>("Role_warden")->findChild<QCheckBox*>("Right_build"));
        QVERIFY(r.sheet->role_drafts().contains("warden"));
        // Drafts are keyed by role only, and another charter can have a warden too, so a new
        // charter id clears them.
        r.set_view("id", "c2");
        QVERIFY(r.sheet->role_drafts().empty());
    }
};

// The sheet is made of real widgets, so this test needs a QApplication, which QTEST_MAIN sets up.
QTEST_MAIN(CharterTabsTest)
#include "charter_tabs_test.moc"
