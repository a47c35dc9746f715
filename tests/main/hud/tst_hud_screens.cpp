// The screens share on a client window: the welcome card opens the tutorial, snapshot notices
// show on the banner and open what they name, the fleet strip counts the fleet, the stash and
// wrecks openers, the wreck chip, quick wing steps and the hint ring.

#include "hud/hud_layer.h"
#include "hud/welcome_card.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/platform.h"
#include "kit/tip_label.h"
#include "tests/main/hud/hud_scene.h"
#include "tests/main/hud/noted_seams.h"

#include <QLayout>
#include <QScrollArea>
#include <QCursor>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QStringList slots_sent(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) {
        const auto v = engine::json::parse_object(l.toUtf8());
        if (v && v->get_text("op") == QLatin1String("wing_select")) out << v->get_text("slot");
    }
    return out;
}

}  // namespace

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
    void the_world_welcomes_a_newcomer() {
        HudScene s;
        s.enter_game();
        s.hud()->_refresh();  // the fan-out of the world's snapshot
        WelcomeCard* card = s.hud()->sheets().welcome;
        QVERIFY(card && card->panel()->isVisible());
        QVERIFY(card->body()->text().contains(QStringLiteral("first 7 steps")));
        // Later: gone for the rest of the run, whatever the quest line says next.
        card->later_button()->click();
        put(s, "scrip", Var(6));
        QVERIFY(!card->panel()->isVisible());
    }

    void the_phone_card_grows_to_its_words() {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        s.enter_game();
        s.hud()->_refresh();
        s.settle(6);
        WelcomeCard* card = s.hud()->sheets().welcome;
        QVERIFY(card->panel()->isVisible() && card->scrim()->isVisible());
        auto* scroll = card->panel()->findChild<QScrollArea*>(QStringLiteral("WelcomeScroll"));
        QVERIFY(scroll);
        const QRectF sheet = s.hud()->rects()["sheet"];
        // Every word shows without scrolling, or the card fills the sheet's height.
        const int words = scroll->widget()->layout()->totalHeightForWidth(scroll->viewport()->width());
        QVERIFY2(words <= scroll->viewport()->height() + 1 || card->panel()->height() >= int(sheet.height()) - 1,
                 qPrintable(QStringLiteral("words %1 in %2, card %3 of %4")
                                .arg(words).arg(scroll->viewport()->height()).arg(card->panel()->height()).arg(sheet.height())));
        QVERIFY(card->panel()->height() <= int(std::ceil(sheet.height())));
        Platform::set_user_args(QStringList{});
    }

    void welcome_opens_the_tutorial() {
        HudScene s;
        s.enter_game();
        put(s, "qline", Dict{{"cats", Var(Array{Var(Dict{{"id", "core"}, {"done", 0}, {"total", 7}})})}});
        WelcomeCard* card = s.hud()->sheets().welcome;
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
        QCOMPARE(s.hud()->sheets().alert_text->text(), QStringLiteral("Entering <b>disputed</b> space"));
        QCOMPARE(s.hud()->sheets().alert_text->textFormat(), Qt::PlainText);
        QVERIFY(s.hud()->sheets().alert_banner->toolTip().contains(QStringLiteral("Warning")));
        // No votable poll counts beside the alerts.
        put(s, "polls", Var(Dict()));
        QCOMPARE(s.hud()->sheets().journal_unread, 1);
        s.hud()->_open_notice();
        QVERIFY(!s.hud()->alert_visible());
        QVERIFY(s.screens->opened.last().startsWith(QStringLiteral("journal ")));
        // The notice goes by itself after its time.
        put(s, "alerts", alerts({Var(Dict{{"id", 3}, {"kind", "info"}, {"text", "Next"}})}, 1));
        QVERIFY(s.hud()->alert_visible());
        for (int i = 0; i < 7 * 60; ++i) s.frame();
        QVERIFY(!s.hud()->alert_visible());
    }

    // A legacy quest done shows its notice, except while the tutorial runs (a retired one does not).
    void legacy_quest_done_data() {
        QTest::addColumn<Var>("tutorial");
        QTest::addColumn<bool>("shows");
        QTest::newRow("no tutorial") << Var() << true;
        QTest::newRow("tutorial running") << Var(Dict{{"step", 3}}) << false;
        QTest::newRow("tutorial retired") << Var(Dict{{"step", 3}, {"retired", true}}) << true;
    }
    void legacy_quest_done() {
        QFETCH(Var, tutorial);
        QFETCH(bool, shows);
        HudScene s;
        s.enter_game();
        if (!tutorial.is_null()) put(s, "tutorial", tutorial);
        auto row = [](bool done) {
            return Var(Array{Var(Dict{{"faction", "humans"}, {"kind", "haul"}, {"text", "Bring ore"}, {"done", done}})});
        };
        put(s, "quests", row(false));
        s.hud()->hide_alert_banner();
        put(s, "quests", row(true));
        QCOMPARE(s.hud()->alert_visible(), shows);
    }

    void fleet_strip_counts() {
        HudScene s;
        s.enter_game();
        s.hud()->_refresh();
        QVERIFY2(s.hud()->strips().fleet_strip->text().startsWith(QStringLiteral("4 out")), qPrintable(s.hud()->strips().fleet_strip->text()));
    }

    void a_refused_stash_says_so() {
        HudScene s;
        s.enter_game();
        auto* st = new NotedStash;
        s.hud()->sheets().stash.reset(st);
        st->agree = false;
        QVERIFY(!s.hud()->_open_stash(false, "hull_fittings", "shield"));
        QCOMPARE(s.hud()->top().status_label->text(), QStringLiteral("The stash cannot open on that tab now."));
        QCOMPARE(st->asked, QStringList{"can hull_fittings shield"});
        st->agree = true;
        st->asked.clear();
        QVERIFY(s.hud()->_open_stash(true, "materials", ""));
        QCOMPARE(st->asked, (QStringList{"can materials ", "open resume=1", "refresh busy=0", "tab materials "}));
    }

    void the_wreck_chip_and_window() {
        HudScene s;
        s.enter_game();
        auto* w = new NotedWrecks;
        s.hud()->sheets().wrecks.reset(w);
        TipButton* chip = s.hud()->contacts().wreck_chip;
        s.hud()->_refresh();
        QVERIFY(chip->isHidden());
        w->here = 2;
        s.hud()->_refresh();
        s.frame();
        QVERIFY(!chip->isHidden());
        QCOMPARE(chip->text(), QStringLiteral("Wrecks 2"));
        QVERIFY2(chip->toolTip().contains(QStringLiteral("2 where your ships are; opens the list with Take.")),
                 qPrintable(chip->toolTip()));
        // Placed again from its own size, still left of the sort button.
        QCOMPARE(chip->size(), chip->sizeHint().expandedTo(chip->minimumSizeHint()));
        QVERIFY(chip->geometry().right() < s.hud()->contacts().sort_button->geometry().left());
        // The opener is a toggle; a shown window follows the snapshot, and closes once no own
        // ship is in space.
        QVERIFY(s.hud()->_open_loot());
        s.hud()->_refresh();
        QCOMPARE(w->refreshes, 1);
        w->away = true;
        s.hud()->_refresh();
        QVERIFY(!w->shown);
        QVERIFY(s.hud()->_open_loot());
        QVERIFY(!s.hud()->_open_loot());
        QVERIFY(!w->shown);
        w->here = 0;
        s.hud()->_refresh();
        QVERIFY(chip->isHidden());
    }

    void the_shard_button_draws_its_emblem() {
        HudScene s;
        // The pointer on the top bar's place area opens the capsule that holds the button.
        QCursor::setPos(s.window.mapToGlobal(QPoint(10, 10)));
        s.enter_game();
        put(s, "shard", Var(Dict{{"level", 12}, {"xp", 30}}));
        TipButton* b = s.hud()->menus().shard_button;
        QCOMPARE(b->text(), QStringLiteral("Shard 12"));
        b->show();
        b->resize(120, 34);
        const QImage face = b->grab().toImage();
        // The room left of the text holds the emblem: many colours, where a plain face has few.
        QSet<QRgb> colours;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < Hud::SHARD_ART_W * face.width() / b->width(); ++x) colours.insert(face.pixel(x, y));
        QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
    }

    void quick_wing_steps_add_up() {
        HudScene s;
        s.enter_game();
        const qsizetype before = s.fake->sent().size();
        // The world selects wing 1; two steps before the snapshot moves go on to wing 2, then
        // round to the main body.
        put(s, "fleet", Var(Dict{{"wings", Dict{{"1", Dict{{"present", 2}}}, {"2", Dict{{"present", 2}}}}},
                                 {"wing_sel", Var(Array{Var("1")})}}));
        s.hud()->_cycle_wing(1);
        s.hud()->_cycle_wing(1);
        s.frame();
        QCOMPARE(slots_sent(s.fake->sent().mid(before)), (QStringList{"2", "0"}));
    }

    void the_hint_ring_data() {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop: around the contact list") << false;
        QTest::newRow("phone: around the closed drawer's tab") << true;
    }
    void the_hint_ring() {
        QFETCH(bool, phone);
        if (phone) Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(phone ? QSize(800, 480) : QSize(1280, 720));
        s.enter_game();
        Hud* hud = s.hud();
        double t = 0.0;
        hud->shell().hint_clock = [&t] { return t; };
        QWidget* overlay = hud->shell().hud_layer->findChild<QWidget*>(QStringLiteral("HintOverlay"));
        QVERIFY(overlay);
        // No tracked step: nothing to point at.
        s.settle(2);
        QVERIFY(overlay->isHidden());
        QVERIFY(hud->shell().hint_ring_drawn.isEmpty());
        put(s, "qline", Var(Dict{{"cats", Var(Array())}}));
        hud->quests().qline_tracked = Dict{{"step", Dict{{"id", "core.basics.4"}}}};
        s.settle(2);
        QVERIFY(!overlay->isHidden());
        QWidget* target = phone ? static_cast<QWidget*>(hud->shell().drawer_tabs.value("contact_col"))
                                : static_cast<QWidget*>(hud->contacts().npc_scroll);
        QCOMPARE(hud->_hint_target(), target);
        const QRectF at(QPointF(hud->shell().hud_layer->mapFromGlobal(target->mapToGlobal(QPoint(0, 0)))), QSizeF(target->size()));
        const QRectF ring = hud->shell().hint_ring_drawn.boundingRect();
        QCOMPARE(ring, at.adjusted(-4, -4, 4, 4).intersected(QRectF(overlay->rect()).adjusted(1, 1, -1, -1)));
        // A still interface draws the ring once, fully opaque; a moving one pulses every frame.
        QCOMPARE(hud->shell().hint_opacity, 1.0);
        const int drawn = hud->hint_updates;
        t = 1.0;
        s.settle(3);
        QCOMPARE(hud->hint_updates, drawn);
        Kit::set_reduce_motion(false);
        s.frame();
        t = 1.3;
        s.frame();
        Kit::set_reduce_motion(true);
        QCOMPARE(hud->hint_updates, drawn + 2);
        QVERIFY(hud->shell().hint_opacity < 1.0 && hud->shell().hint_opacity >= 0.7);
        // The step gone: hidden again.
        hud->quests().qline_tracked = Dict();
        s.frame();
        QVERIFY(overlay->isHidden());
        if (phone) Platform::set_user_args(QStringList{});
    }
};

QTEST_MAIN(TstHudScreens)
#include "tst_hud_screens.moc"
