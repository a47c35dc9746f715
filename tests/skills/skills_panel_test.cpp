// The skills sheet in a window, driven by clicks at points of the window: presses and the
// waiting look, rank rows and the hull grid, the queue column, the queue tab of a paired pane,
// the head poll, the live refresh that rewrites no row in an idle second; by doing the shared
// compare level, the reviews and their closing sentences, and the wide page at 900 pixels
// keeping an open review.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "skills/skills_panel.h"
#include "tests/skills/skill_sheets.h"
#include "tests/support/click_at.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double NOW = 1.7e9;

void set_phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=900x500")} : QStringList{});
    Kit::_reset_phone();
    if (on) {
        Kit::apply_view_arg(nullptr);
        // Phone sizes on, as the client's tree takes them.
        QWidget tree;
        Kit::sync_phone(&tree);
    }
}

struct Sheet {
    QWidget window;
    SkillsPanel* panel = nullptr;
    QList<Dict> sent;

    explicit Sheet(const Dict& reply, qint64 scrip = 600000, QSize size = QSize(1100, 760))
    {
        window.resize(size);
        panel = new SkillsPanel(&window);
        panel->setGeometry(QRect(QPoint(0, 0), size));
        QObject::connect(panel, &SkillsPanel::order_asked, panel, [this](const Dict& op) { sent << op; });
        window.show();
        panel->apply_snapshot(Dict{{"scrip", scrip}, {"log", Array{Var("Undocked from Haven.")}},
                                   {"skills", Dict{{"xp", 1200}, {"rate", 0}, {"week_cap", 2508}}}});
        panel->open_panel();
        panel->apply_reply(reply);
        frames(2);
    }
    static void frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
    template <class T = QWidget> T* find(const QString& name) const { return panel->findChild<T*>(name); }
    QWidget* in_row(const QString& id, const QString& name) const
    {
        QWidget* row = find(QStringLiteral("Row_") + id);
        return row ? row->findChild<QWidget*>(name) : nullptr;
    }
    // A click at the centre of the control as the window shows it; false when it does not show.
    bool press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        if (!w || !w->isVisible()) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        frames(1);
        return true;
    }
    QString ops() const
    {
        QStringList out;
        for (const Dict& d : sent) out << engine::json::write_text(Var(d));
        return out.join(u'\n');
    }
};

QString text_of(QWidget* w)
{
    auto* l = qobject_cast<QLabel*>(w);
    return l ? l->text() : QStringLiteral("<none>");
}

}  // namespace

class SkillsPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    void init()
    {
        set_phone(false);
        Kit::test_now = NOW;
    }
    void cleanup()
    {
        Kit::test_now = 0.0;
        engine::FrameLoop::instance().reset();
    }

    // Buy sends one request; the pressed button waits in Ink 300, every other action says it
    // waits, a second press sends nothing; the changed reply ends the wait without a warning.
    void buy_waits_and_ends()
    {
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 2}, {"hull_plating", 1}}));
        QVERIFY(s.press(s.find("Fam_defence")));
        QCOMPARE(s.panel->current_family(), QStringLiteral("defence"));
        auto* buy = qobject_cast<TipButton*>(s.in_row("shield_harmonics", "Buy"));
        QVERIFY(s.press(buy));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_buy","id":"shield_harmonics"})"));
        QVERIFY(!buy->isEnabled());
        QVERIFY(buy->property("waiting_tint").toBool());
        QCOMPARE(buy->text_colour("disabled"), QColor(Pal::INK_300));
        auto* other = qobject_cast<TipButton*>(s.in_row("hull_plating", "Buy"));
        QVERIFY(!other->isEnabled());
        QVERIFY(!other->property("waiting_tint").toBool());
        QVERIFY(other->toolTip().endsWith(QStringLiteral("waiting for the server.")));
        QVERIFY(s.find<TipButton>("Clear")->toolTip().endsWith(QStringLiteral("waiting for the server.")));
        s.press(other);
        QCOMPARE(s.sent.size(), 1);
        s.panel->apply_reply(sheets::rank_reply(Dict{{"shield_harmonics", 3}, {"hull_plating", 1}}, {}, {}, false));
        QVERIFY(s.panel->pending().isEmpty());
        QVERIFY(s.panel->warn_line().isEmpty());
        QVERIFY(s.in_row("shield_harmonics", "Buy")->isEnabled());
        QCOMPARE(text_of(s.in_row("shield_harmonics", "Cost")), QStringLiteral("Basic 3 · next 98 XP"));
    }

    // An unchanged reply: the warning line reads the refusal, then the server's reason; opening
    // the sheet afresh clears it; a press without answer times out with its line.
    void warnings()
    {
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 2}}));
        s.press(s.find("Fam_defence"));
        s.press(s.in_row("shield_harmonics", "Buy"));
        s.panel->apply_reply(sheets::rank_reply(Dict{{"shield_harmonics", 2}}, {}, {}, false));
        QCOMPARE(s.panel->warn_line(), QStringLiteral("! The server refused it."));
        s.panel->apply_snapshot(Dict{{"scrip", 600000}, {"log", Array{Var("Undocked from Haven."), Var("Not enough XP: 98.")}}});
        QCOMPARE(s.panel->warn_line(), QStringLiteral("! Not enough XP: 98."));
        s.panel->close_panel();
        s.panel->open_panel();
        QVERIFY(s.panel->warn_line().isEmpty());
        QVERIFY(s.press(s.in_row("shield_harmonics", "Buy")));
        QCOMPARE(s.panel->pending(), QStringLiteral("buy"));
        for (int i = 0; i < 8 * 60 + 10; ++i) s.panel->tick(1.0 / 60);
        QCOMPARE(s.panel->warn_line(), QStringLiteral("! No answer from the server. Check the connection and try again."));
        QVERIFY(s.panel->pending().isEmpty());
        s.panel->apply_reply(sheets::rank_reply(Dict{{"shield_harmonics", 2}}, {}, {}, false));
        QVERIFY(s.panel->warn_line().isEmpty());
    }

    // Rank rows: a locked next tier leads with Unlock (disabled with the shortfall, not dimmed),
    // a fully trained skill has no button and reads "Fully trained"; the hull grid holds one
    // row, the pressed cell's.
    void rank_rows_and_hulls()
    {
        Sheet s(sheets::rank_reply(Dict{{"hull_raider_frigate", 5}, {"hull_raider_cruiser", 15}, {"hull_sentry_patrol", 0}},
                                   Dict{{"hull_raider_cruiser", 2}}),
                25225);
        QCOMPARE(s.panel->current_family(), QStringLiteral("hulls"));
        auto* chip = s.find<KitButton>("Fam_hulls");
        QCOMPARE(chip->text(), QStringLiteral("Hulls 20/60"));
        QVERIFY(s.find("HullGrid"));
        QVERIFY(s.press(s.find("Cell_hull_raider_frigate")));
        QCOMPARE(s.panel->rows().size(), 1);
        QCOMPARE(text_of(s.in_row("hull_raider_frigate", "Cost")), QStringLiteral("Basic 5 · unlock 500,000 Scrip"));
        QWidget* unlock = s.in_row("hull_raider_frigate", "Unlock");
        QVERIFY(unlock->isVisible() && !unlock->isEnabled());
        QVERIFY(unlock->toolTip().contains(QStringLiteral("you hold 25,225, 474,775 short.")));
        QVERIFY(!s.in_row("hull_raider_frigate", "Buy")->isVisible());
        QVERIFY(!s.in_row("hull_raider_frigate", "Info")->graphicsEffect());
        // Every button carries its tooltip, shown or not.
        for (const char* b : {"Buy", "QueueRank", "Unlock"}) QVERIFY(!s.in_row("hull_raider_frigate", b)->toolTip().isEmpty());
        QVERIFY(s.press(s.find("Cell_hull_raider_cruiser")));
        QCOMPARE(s.panel->rows().keys(), QStringList{"hull_raider_cruiser"});
        QCOMPARE(text_of(s.in_row("hull_raider_cruiser", "Cost")), QStringLiteral("Expert 5 · fully trained"));
        QCOMPARE(text_of(s.in_row("hull_raider_cruiser", "NextValue")), QStringLiteral("Fully trained"));
        for (const char* b : {"Buy", "QueueRank", "Unlock", "More"}) QVERIFY(!s.in_row("hull_raider_cruiser", b)->isVisible());
        QVERIFY(s.in_row("hull_raider_cruiser", "Buy")->toolTip().endsWith(QStringLiteral("Raider Cruiser is fully trained.")));
        QVERIFY(!s.in_row("hull_raider_cruiser", "Info")->graphicsEffect());
        // The other faction's grid shows its own classes only.
        auto* faction = s.find<QComboBox>("HullFaction");
        QCOMPARE(faction->count(), 2);
        QVERIFY(!s.find("Cell_hull_sentry_patrol"));
        // Effects without per-rank values read "Bonus details unavailable".
        s.panel->show_tab("systems");
        QCOMPARE(s.panel->current_family(), QStringLiteral("fleet"));
        QCOMPARE(text_of(s.in_row("wing_command", "Current")), QStringLiteral("Bonus details unavailable"));
    }

    // The queue column: entries with the rank each trains, Remove sends the queue less that
    // entry, Clear an empty list; the More menu queues the next rank.
    void queue_column()
    {
        const Array q{Var("shield_harmonics"), Var("hull_plating"), Var("shield_harmonics")};
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 3}, {"hull_plating", 1}}, {}, q));
        QCOMPARE(text_of(s.find("Queued_0")->findChild<QLabel*>("QueuedText")), QStringLiteral("1. Shield Harmonics Basic 4"));
        QCOMPARE(text_of(s.find("Queued_2")->findChild<QLabel*>("QueuedText")), QStringLiteral("3. Shield Harmonics Basic 5"));
        QCOMPARE(text_of(s.find("QueueCount")), QStringLiteral("3"));
        QVERIFY(s.press(s.find("Queued_1")->findChild<QWidget*>("Remove")));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_queue","ids":["shield_harmonics","shield_harmonics"]})"));
        s.panel->apply_reply(sheets::rank_reply(Dict{{"shield_harmonics", 3}}, {}, Array{Var("shield_harmonics"), Var("shield_harmonics")}, false));
        s.sent.clear();
        QVERIFY(s.press(s.find("Clear")));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_queue","ids":[]})"));
        s.panel->apply_reply(sheets::rank_reply(Dict{{"shield_harmonics", 3}}, {}, {}, false));
        QVERIFY(s.find("QueueEmpty"));
        QVERIFY(!s.find("Clear")->isEnabled());
        s.sent.clear();
        s.press(s.find("Fam_defence"));
        auto* menu = s.in_row("shield_harmonics", "More")->parentWidget()->findChild<QMenu*>("MoreMenu");
        QVERIFY(menu);
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("Queue next rank"));
        menu->actions().value(0)->trigger();
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_queue","ids":["shield_harmonics"]})"));
    }

    // The queue becomes a tab in a paired pane under 640 and an unpaired sheet under 620.
    void queue_tab_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("tab");
        QTest::newRow("paired 630") << 630 << true << true;
        QTest::newRow("unpaired 630") << 630 << false << false;
        QTest::newRow("unpaired 610") << 610 << false << true;
        QTest::newRow("paired 700") << 700 << true << false;
    }
    void queue_tab()
    {
        QFETCH(int, width);
        QFETCH(bool, paired);
        Sheet s(sheets::rank_reply(), 0, QSize(width, 700));
        if (paired) s.panel->set_workspace_width(width);
        Sheet::frames(2);
        QTEST(s.panel->queue_on_tab(), "tab");
        QCOMPARE(s.panel->tab_strip()->count(), s.panel->queue_on_tab() ? 4 : 3);
        if (!s.panel->queue_on_tab()) return;
        // Choosing it shows the queue at full width in place of the rows.
        click_at(&s.window, s.panel->tab_strip()->mapTo(&s.window, s.panel->tab_strip()->tabRect(3).center()));
        Sheet::frames(1);
        QVERIFY(s.panel->queue_current());
        QVERIFY(!s.find("SkillScroll")->isVisible());
        QVERIFY(s.find("QueueColumn")->isVisible());
        QVERIFY(s.find("QueueColumn")->width() > SkillsPanel::QUEUE_W);
        // Leaving the narrow pane returns to the role's tab.
        s.panel->set_workspace_width(0);
        s.panel->setGeometry(0, 0, 900, 700);
        Sheet::frames(2);
        QVERIFY(!s.panel->queue_on_tab());
        QCOMPARE(s.panel->tab_strip()->currentIndex(), 0);
        QVERIFY(s.find("SkillScroll")->isVisible());
    }

    // A new queue head in the snapshot asks once for the whole state with the held hash; a
    // hidden, cached or waiting sheet asks nothing.
    void head_poll()
    {
        Sheet s(sheets::rank_reply({}, {}, Array{Var("job_fees")}));
        auto snap = [](const char* head) {
            return Dict{{"scrip", 0}, {"skills", Dict{{"xp", 1}, {"queue", Array{Var(head)}}}}};
        };
        s.panel->apply_snapshot(snap("job_fees"));
        QVERIFY(s.sent.isEmpty());
        s.panel->apply_snapshot(snap("hull_plating"));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skills","hash":"h1"})"));
        s.panel->apply_snapshot(Dict{{"scrip", 1}, {"skills", Dict{{"xp", 2}, {"queue", Array{Var("hull_plating")}}}}});
        QCOMPARE(s.sent.size(), 1);
        s.panel->workspace_cache_only();
        s.panel->apply_snapshot(snap("shield_harmonics"));
        QCOMPARE(s.sent.size(), 1);
    }

    // The live refresh rewrites rows only when the revision or the whole pool moved.
    void idle_second()
    {
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 2}}));
        s.press(s.find("Fam_defence"));
        const int before = s.panel->row_updates();
        for (int i = 0; i < 70; ++i) s.panel->tick(1.0 / 60);
        QCOMPARE(s.panel->row_updates(), before);
        // A pool that fills at 3,600 XP an hour passes a whole XP every second.
        s.panel->apply_snapshot(Dict{{"scrip", 600000}, {"skills", Dict{{"xp", 1200}, {"rate", 3600}, {"xp_t", NOW}}}});
        const int moved = s.panel->row_updates();
        QVERIFY(moved > before);
        Kit::test_now = NOW + 1.5;
        for (int i = 0; i < 70; ++i) s.panel->tick(1.0 / 60);
        QVERIFY(s.panel->row_updates() > moved);
        QCOMPARE(text_of(s.find("Spend")), QStringLiteral("XP to spend: 1,201"));
    }

    // Reset: a first click arms it ("Confirm"), the second sends one reset.
    void reset_two_presses()
    {
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 2}}));
        auto* reset = s.find<TipButton>("Reset");
        QVERIFY(s.press(reset));
        QCOMPARE(reset->text(), QStringLiteral("Confirm"));
        QVERIFY(reset->toolTip().contains(QStringLiteral("spends the one free reset")));
        QVERIFY(s.sent.isEmpty());
        QVERIFY(s.press(reset));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_reset"})"));
        Dict spent = sheets::rank_reply({}, {}, {}, false);
        spent.insert("reset_open", false);
        s.panel->apply_reply(spent);
        QVERIFY(!reset->isEnabled());
        QVERIFY(reset->toolTip().endsWith(QStringLiteral("the one free reset is spent, or its window after the switch has closed.")));
        QVERIFY(s.panel->warn_line().isEmpty());
    }

    // By doing: one compare level for every row; the slider of one row moves all.
    void one_slider_moves_all()
    {
        Sheet s(sheets::doing_reply(), 600000, QSize(820, 900));
        s.press(s.find("Fam_defence"));
        QList<QSlider*> sliders = s.panel->findChildren<QSlider*>("CompareSlider");
        QCOMPARE(sliders.size(), 2);
        sliders[0]->setFocus();
        QTest::keyClick(sliders[0], Qt::Key_Home);
        Sheet::frames(1);
        for (QSlider* sl : sliders) QCOMPARE(sl->value(), 1);
        QCOMPARE(text_of(s.in_row("hull_plating", "CompareCaption")), QStringLiteral("Compare: Level 1"));
        QCOMPARE(text_of(s.in_row("hull_plating", "CompareLines")), QStringLiteral("Hull  +2 stat points"));
    }

    // The reviews: opening asks nothing; Scrip below the price shuts the confirm with its
    // reason; the price, the tier, a second unlock and leaving the top close them with their
    // sentence; a confirm after a move sends nothing.
    void reviews()
    {
        Sheet s(sheets::doing_reply(), 6000000, QSize(820, 900));
        s.panel->show_tab("economy");
        QCOMPARE(s.panel->current_family(), QStringLiteral("industry"));
        QVERIFY(s.press(s.in_row("job_fees", "Unlock")));
        ReviewBox* box = s.panel->review();
        QVERIFY(box && box->is_open());
        QCOMPARE(box->objectName(), QStringLiteral("Review_unlock"));
        QCOMPARE(box->title_text(), QStringLiteral("Unlock Advanced on Job Fees?"));
        QCOMPARE(box->primary_button()->text(), QStringLiteral("Unlock for 500,000"));
        QVERIFY(s.sent.isEmpty());
        s.panel->apply_snapshot(Dict{{"scrip", 25225}});
        QVERIFY(box->is_open());
        QVERIFY(!box->primary_button()->isEnabled());
        QCOMPARE(box->note_text(), QStringLiteral("! Needs 500,000 Scrip; you hold 25,225."));
        QVERIFY(box->findChildren<QLabel*>().size() > 0);
        bool negative = false;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("25,225 to -474,775")) negative = true;
        QVERIFY(negative);
        s.panel->apply_snapshot(Dict{{"scrip", 6000000}});
        QVERIFY(box->primary_button()->isEnabled());
        // The price moves: the review closes with its sentence.
        s.panel->apply_reply(sheets::doing_reply(510000, false));
        QVERIFY(!s.panel->review());
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("The price changed, so the review closed."));
        // The tier moves.
        QVERIFY(s.press(s.in_row("job_fees", "Unlock")));
        Dict one = sheets::doing_reply(510000, false);
        one.insert("unlocked", Dict{{"shield_harmonics", 1}, {"job_fees", 1}});
        s.panel->apply_reply(one);
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("The tier to unlock changed, so the review closed."));
        // A second unlock elsewhere.
        QVERIFY(s.press(s.in_row("job_fees", "Unlock")));
        Dict two = one;
        two.insert("unlocked", Dict{{"shield_harmonics", 1}, {"job_fees", 2}});
        s.panel->apply_reply(two);
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Advanced and Expert are unlocked on Job Fees, so the review closed."));
        // A confirm after a move the review has not heard of yet sends nothing and says why.
        s.panel->apply_reply(one);
        QVERIFY(s.press(s.in_row("job_fees", "Unlock")));
        s.panel->model().view.insert("prices", Dict{{"advanced", 510000}, {"expert", 4000000}});
        QVERIFY(s.press(s.panel->review()->primary_button()));
        QVERIFY(s.sent.isEmpty());
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("The price changed, so the review closed."));
        // Prestige: cancel sends nothing; leaving the top closes it.
        s.panel->show_tab("combat");
        s.press(s.find("Fam_defence"));
        QVERIFY(s.press(s.in_row("shield_harmonics", "Prestige")));
        QCOMPARE(s.panel->review()->cancel_button()->text(), QStringLiteral("Keep Level 100"));
        QVERIFY(s.press(s.panel->review()->cancel_button()));
        QVERIFY(s.sent.isEmpty());
        QVERIFY(s.press(s.in_row("shield_harmonics", "Prestige")));
        Dict down = sheets::doing_reply(500000, false);
        Dict bd = down.get_dict("by_doing");
        Dict rows = bd.get_dict("skills");
        rows.insert("shield_harmonics", sheets::use_row(99, 480000, 15000));
        bd.insert("skills", rows);
        down.insert("by_doing", bd);
        s.panel->apply_reply(down);
        QVERIFY(!s.panel->review());
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Shield Harmonics is no longer at Level 100, so the review closed."));
    }

    // A confirmed prestige: one request, "Prestiging", then the settled change on the status
    // line; a refusal of a skill request while shown is posted as a warning.
    void prestige_and_refusal()
    {
        Sheet s(sheets::doing_reply(), 600000, QSize(820, 900));
        s.press(s.find("Fam_defence"));
        QVERIFY(s.press(s.in_row("shield_harmonics", "Prestige")));
        QVERIFY(s.press(s.panel->review()->primary_button()));
        QCOMPARE(s.ops(), QStringLiteral(R"({"op":"skill_prestige","id":"shield_harmonics"})"));
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Prestiging Shield Harmonics."));
        QVERIFY(!s.in_row("hull_plating", "Unlock")->isEnabled());
        s.panel->refuse(QStringLiteral("! Skill training is closed tonight."));
        QCOMPARE(s.panel->status_line()->kind(), QStringLiteral("warn"));
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Skill training is closed tonight."));
        Dict after = sheets::doing_reply(500000, false);
        Dict bd = after.get_dict("by_doing");
        Dict rows = bd.get_dict("skills");
        rows.insert("shield_harmonics", sheets::use_row(1, 0, 100, Dict{{"prestige", 1}, {"past", 500000}}));
        bd.insert("skills", rows);
        after.insert("by_doing", bd);
        s.panel->apply_reply(after);
        QCOMPARE(s.panel->status_line()->text(), QStringLiteral("Shield Harmonics is at Level 1, Prestige 1."));
        QCOMPARE(s.panel->status_line()->kind(), QStringLiteral("ok"));
    }

    // The wide page: at 899 the cards and role tabs, at 900 the side list and the detail pane;
    // an unlock review open across the switch moves into the detail pane and stays open.
    void wide_keeps_review()
    {
        Sheet s(sheets::doing_reply(), 600000, QSize(899, 800));
        QVERIFY(!s.panel->wide_set());
        QVERIFY(s.panel->tab_strip()->isVisible());
        s.panel->show_tab("economy");
        QVERIFY(s.press(s.in_row("job_fees", "Unlock")));
        ReviewBox* box = s.panel->review();
        QVERIFY(box && box->is_open());
        s.window.resize(900, 800);
        s.panel->setGeometry(0, 0, 900, 800);
        Sheet::frames(3);
        QVERIFY(s.panel->wide_set());
        QVERIFY(!s.panel->tab_strip()->isVisible());
        QVERIFY(s.find("WideNav")->isVisible());
        QCOMPARE(s.panel->review(), box);
        QVERIFY(box->is_open() && box->isVisible());
        QWidget* detail = s.find("Detail_job_fees");
        QVERIFY(detail && detail->isAncestorOf(box));
        QVERIFY(s.find("Gate")->isVisible());
        QCOMPARE(text_of(s.find("NavTotal")), QStringLiteral("140 / 800"));
        // Back under 900 the card holds it again.
        s.panel->setGeometry(0, 0, 899, 800);
        Sheet::frames(3);
        QVERIFY(!s.panel->wide_set());
        QCOMPARE(s.panel->review(), box);
        QVERIFY(s.find("Row_job_fees")->isAncestorOf(box));
    }

    // On a phone the families are chips at the head of the list, at least a tap tall, and the
    // queue is a fourth tab.
    void phone_layout()
    {
        set_phone(true);
        Sheet s(sheets::rank_reply(Dict{{"shield_harmonics", 2}}), 0, QSize(900, 500));
        QVERIFY(!s.find("Families")->isVisible());
        auto* chip = s.find<KitButton>("Fam_defence");
        QVERIFY(chip && chip->isVisible());
        QVERIFY2(chip->height() >= 44, qPrintable(QString::number(chip->height())));
        QVERIFY(s.find("SkillList")->isAncestorOf(chip));
        QVERIFY(s.panel->queue_on_tab());
        QVERIFY(s.find("HullClass"));
        set_phone(false);
    }
};

QTEST_MAIN(SkillsPanelTest)
#include "skills_panel_test.moc"
