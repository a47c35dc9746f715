// The screens share on a client window: the welcome card opens the tutorial, snapshot notices
// show on the banner and open what they name, the fleet strip counts the fleet.

#include "hud/welcome_card.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/main/hud/hud_scene.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

class TstHudScreens : public QObject {
    Q_OBJECT

    static void put(HudScene& s, const QString& key, const Var& value) {
        Dict snap = s.root()->snap;
        snap.insert(key, value);
        s.root()->snap = snap;
        s.hud()->_refresh();
        s.frame();
    }

private Q_SLOTS:
    void welcome_opens_the_tutorial() {
        HudScene s;
        s.enter_game();
        put(s, "qline", Dict{{"cats", Var(Array{Var(Dict{{"id", "core"}, {"done", 0}, {"total", 7}})})}});
        WelcomeCard* card = s.hud()->welcome;
        QVERIFY(card && card->panel()->isVisible());
        QVERIFY(card->body()->text().contains(QStringLiteral("first 7 steps")));
        card->start_button()->click();
        QVERIFY(!card->panel()->isVisible());
        QVERIFY2(s.screens->opened.last().startsWith(QStringLiteral("quests ")), qPrintable(s.screens->opened.last()));
        QVERIFY(s.screens->opened.last().contains(QStringLiteral("\"tab\":\"tutorial\"")));
    }

    void alerts_show_and_open() {
        HudScene s;
        s.enter_game();
        auto alerts = [](Array rows, int seen) { return Var(Dict{{"rows", Var(rows)}, {"seen", seen}}); };
        put(s, "alerts", alerts({Var(Dict{{"id", 1}, {"kind", "info"}, {"text", "old"}})}, 1));
        QVERIFY(!s.hud()->alert_visible());
        put(s, "alerts", alerts({Var(Dict{{"id", 1}, {"kind", "info"}, {"text", "old"}}),
                                 Var(Dict{{"id", 2}, {"kind", "band"}, {"text", "Entering <b>disputed</b> space"}})},
                                1));
        QVERIFY(s.hud()->alert_visible());
        QCOMPARE(s.hud()->alert_text->text(), QStringLiteral("Entering <b>disputed</b> space"));
        QCOMPARE(s.hud()->alert_text->textFormat(), Qt::PlainText);
        QVERIFY(s.hud()->alert_banner->toolTip().contains(QStringLiteral("Warning")));
        QCOMPARE(s.hud()->journal_unread, 1);
        s.hud()->_open_notice();
        QVERIFY(!s.hud()->alert_visible());
        QVERIFY(s.screens->opened.last().startsWith(QStringLiteral("journal ")));
        // The notice goes by itself after its time.
        put(s, "alerts", alerts({Var(Dict{{"id", 3}, {"kind", "info"}, {"text", "Next"}})}, 1));
        QVERIFY(s.hud()->alert_visible());
        for (int i = 0; i < 7 * 60; ++i) s.frame();
        QVERIFY(!s.hud()->alert_visible());
    }

    void fleet_strip_counts() {
        HudScene s;
        s.enter_game();
        s.hud()->_refresh();
        QVERIFY2(s.hud()->fleet_strip->text().startsWith(QStringLiteral("4 out")), qPrintable(s.hud()->fleet_strip->text()));
    }
};

QTEST_MAIN(TstHudScreens)
#include "tst_hud_screens.moc"
