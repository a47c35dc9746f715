// The HUD's openers through the workspace's own registry: the journal asks the server first, a
// refused stash leaves the screen in front and says why on the status line, the wrecks opener
// is a toggle.

#include "engine/settings.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/landing.h"
#include "login/login_capsule.h"
#include "tests/support/click_at.h"
#include "main/workspace/root_workspace.h"
#include "tests/main/hud/hud_scene.h"
#include "tests/main/hud/noted_seams.h"
#include "tests/support/test_user.h"

#include <QtTest>

using engine::Dict;

class TstHudOpeners : public QObject {
    Q_OBJECT

    TestUser user_;

private Q_SLOTS:
    void init()
    {
        QVERIFY(user_.valid());
        user_.open_settings(QStringLiteral("corvan_settings.cfg"));
    }
    void cleanup() { user_.close_settings(); }

    // The login capsule's Help and Settings lift their screen above the login screen, where the
    // player sees it; logging in closes it, and the HUD opens no page by itself.
    void the_login_screen_opens_help_and_settings_over_itself_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("help") << "help";
        QTest::newRow("settings") << "settings";
    }
    void the_login_screen_opens_help_and_settings_over_itself()
    {
        QFETCH(QString, id);
        HudScene s(QSize(1280, 720), true, true);
        Landing* landing = s.hud()->landing();
        QVERIFY(landing && landing->isVisible());
        LoginCapsule* capsule = landing->capsule();
        TipButton* button = id == u"help" ? capsule->help_button() : capsule->settings_button();
        QVERIFY(button && button->isVisible());
        QCOMPARE(click_at(&s.window, centre_in(button, &s.window)), static_cast<QWidget*>(button));
        s.settle(10);
        RootWorkspace* ws = s.hud()->workspace();
        QWidget* panel = ws->panel_of(id);
        QVERIFY2(panel && panel->isVisible(), "the screen's panel shows");
        QWidget* seen = widget_at(&s.window, centre_in(panel, &s.window));
        QVERIFY2(seen == panel || panel->isAncestorOf(seen), qPrintable(seen->objectName()));
        // The first snapshot of the login: the screen closes, nothing stands in the centre.
        s.enter_game();
        s.settle(10);
        QVERIFY(!landing->isVisible());
        QVERIFY(!panel->isVisible());
        QVERIFY(!ws->screens.in_front(id));
        QVERIFY(!s.hud()->screens().centre_open());
    }

    void openers_through_the_registry() {
        HudScene s(QSize(1600, 900), true);
        s.enter_game();
        auto* ws = s.hud()->workspace();
        QVERIFY(ws);
        auto* st = new NotedStash;
        s.hud()->sheets().stash.reset(st);
        auto* w = new NotedWrecks;
        s.hud()->sheets().wrecks.reset(w);
        const qsizetype before = s.fake->sent().size();
        // The journal asks the server first.
        ws->open("journal", {});
        s.frame();
        QVERIFY(ws->in_front("journal"));
        QCOMPARE(s.fake->sent().mid(before).filter(QStringLiteral("\"op\":\"journal_open\"")).size(), 1);
        // A refused stash leaves the journal in front and says why.
        st->agree = false;
        ws->open("stash", Dict{{"tab", "hull_fittings"}, {"group", "shield"}});
        s.frame();
        QVERIFY(ws->in_front("journal"));
        QVERIFY(ws->panel_of("stash")->isHidden());
        QCOMPARE(s.hud()->top().status_label->text(), QStringLiteral("The stash cannot open on that tab now."));
        st->agree = true;
        st->asked.clear();
        ws->open("stash", Dict{{"tab", "materials"}});
        s.frame();
        QVERIFY(ws->in_front("stash"));
        QVERIFY(ws->panel_of("journal")->isHidden());
        QVERIFY2(st->asked.contains("open resume=0") && st->asked.last() == QStringLiteral("tab materials "),
                 qPrintable(st->asked.join(" | ")));
        // Wrecks: a shown window hides and nothing else opens.
        w->shown = true;
        ws->open("loot", {});
        s.frame();
        QVERIFY(!w->shown);
        QVERIFY(ws->in_front("stash"));
        ws->open("loot", {});
        s.frame();
        QVERIFY(w->shown);
        QVERIFY(ws->in_front("loot"));
    }

};

QTEST_MAIN(TstHudOpeners)
#include "tst_hud_openers.moc"
