// A newcomer in the scripted world, through the whole client against the scripted peer on
// 127.0.0.1: opens the skills screen from the rail (one poll), buys a rank and queues one on the
// rank sheet, sees no poll leave while a press waits, switches test tiers on the card the
// sheet's Tiers button opens; then, as the world's by-doing pilot, unlocks a skill and
// prestiges one through their reviews, and has a refused unlock posted on the sheet, while the
// same refusal with the sheet closed becomes the HUD's toast.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "main/session/connection.h"
#include "main/session/kit_binding.h"
#include "scripted_peer.h"
#include "skills/skills_panel.h"
#include "skills/tier_card.h"
#include "tests/support/card_login.h"
#include "tests/support/click_at.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"
#include "tests/support/test_user.h"

#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    Client()
    {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Dict world = scripted_world();
        scene = start_client(peer, window, world);
    }
    ~Client()
    {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return static_cast<Hud*>(root()->hooks.hud.get()); }
    SkillsPanel* sheet() const { return dynamic_cast<SkillsPanel*>(hud()->sheets().skill_sheet); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
    // Logs in through the login card and lets the HUD settle in.
    bool log_in(const QString& pilot)
    {
        if (!log_in_by_card(*scene, hud() ? hud()->landing() : nullptr, pilot)) return false;
        pump([] { return false; }, 30);
        return true;
    }
    // A click at the centre of a control as the window shows it.
    bool press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        if (!w || !w->isVisible()) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        pump([] { return false; }, 3);
        return true;
    }
    QWidget* in_row(const QString& id, const QString& name) const
    {
        QWidget* row = sheet() ? sheet()->findChild<QWidget*>(QStringLiteral("Row_") + id) : nullptr;
        return row ? row->findChild<QWidget*>(name) : nullptr;
    }
    // Opens the skills screen from the rail as a player does and waits for its sheet.
    bool open_skills()
    {
        QWidget* rail = window.findChild<QWidget*>(QStringLiteral("WorkspaceRail"));
        QWidget* cell = rail ? rail->findChild<QWidget*>(QStringLiteral("Skills")) : nullptr;
        QWidget* button = cell ? cell->findChild<QWidget*>(QStringLiteral("Button")) : nullptr;
        if (!press(button)) return false;
        return pump([this] { return sheet() && sheet()->isVisible() && sheet()->model().has_rows(); });
    }
};

}  // namespace

class TstHudSkills : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.point_client_here());
        Platform::set_user_args(QStringList());
        KitStyle::install();
        Kit::set_reduce_motion(true);
        user_.open_settings(QStringLiteral("skills_settings.cfg"));
    }

    // The rank sheet: buy, queue, no poll while a press waits, then the test tiers.
    void rank_road()
    {
        Client c;
        QVERIFY(c.log_in(QStringLiteral("Vessa Kade")));
        QVERIFY(c.open_skills());
        SkillsPanel* sheet = c.sheet();
        QCOMPARE(c.peer.requests("skills").size(), 1);
        QCOMPARE(sheet->model().hash, QStringLiteral("rank-1"));
        QVERIFY(!sheet->by_doing());

        // Buy a rank of Shield Harmonics: the server's reply shows it, the log says so.
        QVERIFY(c.press(sheet->findChild<QWidget*>(QStringLiteral("Fam_defence"))));
        QVERIFY(c.press(c.in_row("shield_harmonics", "Buy")));
        QCOMPARE(c.peer.requests("skill_buy").size(), 1);
        QVERIFY(c.pump([&] { return sheet->model().rank("shield_harmonics") == 3 && sheet->pending().isEmpty(); }));
        QVERIFY(sheet->warn_line().isEmpty());
        QVERIFY(c.pump([&] { return sheet->model().log.contains(QStringLiteral("Trained Shield Harmonics to Basic 3.")); }));

        // Queue the next rank of Hull Plating from its More menu.
        auto* more = c.in_row("hull_plating", "More");
        QVERIFY(c.press(more));
        auto* menu = more->parentWidget()->findChild<QMenu*>(QStringLiteral("MoreMenu"));
        QVERIFY(menu && menu->isVisible());
        QAction* queue = menu->actions().value(0);
        QCOMPARE(queue->text(), QStringLiteral("Queue next rank"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(queue).center());
        QVERIFY(c.pump([&] { return sheet->model().queue.size() == 4; }));
        QCOMPARE(sheet->model().queue.last(), QStringLiteral("hull_plating"));
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("Queued_3")));

        // An error reply to the press's own request ends it at once: no "No answer" follows.
        c.peer.set_reply(QStringLiteral("skill_buy"), {Dict{{"type", "error"}, {"op", "skill_buy"}, {"error", "Skill training is closed."}}});
        QVERIFY(c.press(c.in_row("hull_plating", "Buy")));
        QVERIFY(c.pump([&] { return sheet->pending().isEmpty(); }));
        c.pump([] { return false; }, 60 * 9);
        QVERIFY(sheet->warn_line().isEmpty());

        // While a press waits no `skills` request leaves, and none is counted.
        c.peer.faults().stall = true;
        QVERIFY(c.press(c.in_row("shield_harmonics", "Buy")));
        QCOMPARE(sheet->pending(), QStringLiteral("buy"));
        QVERIFY(!c.root()->_send(Dict{{"op", "skills"}, {"hash", "rank-1"}}));
        QCOMPARE(sheet->press().polls, 0);
        c.peer.faults().stall = false;
        QVERIFY(c.pump([&] { return sheet->pending().isEmpty(); }, 60 * 10));
        QCOMPARE(sheet->warn_line(), QStringLiteral("! No answer from the server. Check the connection and try again."));

        // The Tiers button opens the tier card over the closed sheet; a pick switches tiers.
        QVERIFY(c.press(sheet->findChild<QWidget*>(QStringLiteral("Tiers"))));
        auto* card = c.window.findChild<TierCard*>(QStringLiteral("TierCard"));
        QVERIFY(card);
        QVERIFY(c.pump([&] { return card->isVisible() && card->current() == QLatin1String("basic"); }));
        QVERIFY(!sheet->isVisible());
        QCOMPARE(c.peer.requests("tier").size(), 1);
        QVERIFY(c.press(card->findChild<QWidget*>(QStringLiteral("Pick_premium"))));
        QCOMPARE(c.peer.requests("tier_set").size(), 1);
        QVERIFY(c.pump([&] { return card->current() == QLatin1String("premium"); }));
        QCOMPARE(card->findChild<QAbstractButton*>(QStringLiteral("Pick_premium"))->text(), QStringLiteral("Current"));
        // Opening another centre screen closes the card.
        c.hud()->screens().open(QStringLiteral("fleets"), {}, nullptr);
        QVERIFY(c.pump([&] { return !card->isVisible(); }));
    }

    // Skills by doing: a refused unlock posted on the sheet, the unlock and a prestige through
    // their reviews, and a refusal that the closed sheet leaves to the game log.
    void doing_road()
    {
        const QString PILOT = QStringLiteral("Ilse Marrow");
        const QString UNLOCK = QStringLiteral("skill_unlock.id=gather_mining");
        const QList<Dict> refused{Dict{{"type", "error"}, {"op", "skill_unlock"}, {"error", "Skill unlocks are closed tonight."}}};
        Client c;
        const QList<Dict> granted = c.peer.pilot_reply(PILOT, UNLOCK);
        QVERIFY(!granted.isEmpty());
        QVERIFY(c.log_in(PILOT));
        QVERIFY(c.open_skills());
        SkillsPanel* sheet = c.sheet();
        QVERIFY(sheet->by_doing());
        QVERIFY(sheet->wide_set());
        StatusLine* status = sheet->status_line();
        auto gate_unlock = [&] {
            QWidget* gate = sheet->findChild<QWidget*>(QStringLiteral("Gate"));
            return gate ? gate->findChild<QWidget*>(QStringLiteral("Unlock")) : nullptr;
        };

        // Mining waits at its gate. The server refuses the first unlock: the reason is posted on
        // the sheet without its "! ", and the refusal ends the press.
        QVERIFY(c.press(sheet->findChild<QWidget*>(QStringLiteral("Item_gathering"))));
        c.peer.set_pilot_reply(PILOT, UNLOCK, refused);
        QVERIFY(c.press(gate_unlock()));
        QVERIFY(sheet->review() && sheet->review()->is_open());
        QVERIFY(c.peer.requests("skill_unlock").isEmpty());
        QVERIFY(c.press(sheet->review()->primary_button()));
        QVERIFY(c.pump([&] { return status->text() == QLatin1String("Skill unlocks are closed tonight."); }));
        QCOMPARE(status->kind(), QStringLiteral("warn"));
        QVERIFY(sheet->pending().isEmpty());

        // Granted the second time: the review, its confirm, then the server's line.
        c.peer.set_pilot_reply(PILOT, UNLOCK, granted);
        QVERIFY(c.press(gate_unlock()));
        QVERIFY(c.press(sheet->review()->primary_button()));
        QCOMPARE(c.peer.requests("skill_unlock").size(), 2);
        QCOMPARE(c.peer.requests("skill_unlock").last().get_text("tier"), QStringLiteral("advanced"));
        QVERIFY(c.pump([&] { return status->text() == QLatin1String("Unlocked Advanced on Mining."); }));
        QCOMPARE(sheet->model().held("gather_mining"), 1);
        // The reply without the sheet kept the levels it left out.
        QCOMPARE(sheet->model().use_view().get_array("levels").size(), 101);

        // Prestige Shield Harmonics at the top.
        QVERIFY(c.press(sheet->findChild<QWidget*>(QStringLiteral("Item_defence"))));
        QWidget* box = sheet->findChild<QWidget*>(QStringLiteral("PrestigeBox"));
        QVERIFY(box);
        QVERIFY(c.press(box->findChild<QWidget*>(QStringLiteral("Prestige"))));
        QVERIFY(sheet->review() && sheet->review()->is_open());
        QCOMPARE(sheet->review()->cancel_button()->text(), QStringLiteral("Keep Level 100"));
        QVERIFY(c.press(sheet->review()->primary_button()));
        QVERIFY(c.pump([&] { return status->text() == QLatin1String("Prestiged Shield Harmonics: Level 1, Prestige 1."); }));
        QCOMPARE(sheet->model().use_prestige("shield_harmonics"), 1);

        // With the sheet closed the refusal is not the sheet's: the game log keeps it.
        c.peer.set_pilot_reply(PILOT, UNLOCK, refused);
        QVERIFY(c.press(sheet->findChild<QWidget*>(QStringLiteral("Close"))));
        QVERIFY(c.pump([&] { return !sheet->isVisible(); }));
        status->clear();
        QVERIFY(c.root()->_send(Dict{{"op", "skill_unlock"}, {"id", "gather_mining"}, {"tier", "expert"}}));
        QVERIFY(c.pump([&] { return c.root()->connection()->game_log.history.count(QStringLiteral("Skill unlocks are closed tonight.")) == 2; }));
        QVERIFY(c.root()->connection()->game_log.errors.contains(QStringLiteral("Skill unlocks are closed tonight.")));
        QVERIFY(status->text().isEmpty());
    }
};

QTEST_MAIN(TstHudSkills)
#include "tst_hud_skills.moc"
