// The toast stack on the scripted world: a refusal no visible sheet owns becomes one plain-text
// card "! " and the reason, repeated ones show once and a new one replaces it; alarms stack;
// the stack sits under the capsule on a desktop and above the dock on a phone; radio captions
// hold for the line plus 0.8 s, then fade, and show nothing when turned off.

#include "tests/main/hud/hud_scene.h"

#include "kit/platform.h"
#include "engine/settings.h"
#include "hud/toast_column.h"
#include "hud/status_capsule.h"
#include "journal/settings_section.h"
#include "kit/kit_box_label.h"
#include "main/hud/hud_toast_stack.h"
#include "engine/node.h"
#include "sound/sfx.h"
#include "tests/support/test_user.h"

#include <QLabel>
#include <QtTest>

using engine::Dict;

namespace {

struct Rig {
    HudScene s;
    explicit Rig(QSize size = QSize(1280, 720)) : s(view_for(size))
    {
        Dict snap = HudScene::world_snap();
        snap.insert("docked", false);
        s.enter_game(snap);
    }
    static QSize view_for(QSize size)
    {
        if (size.width() < Kit::PHONE_VIEW.width())
            Platform::set_user_args(QStringList{QStringLiteral("--view=%1x%2").arg(size.width()).arg(size.height())});
        return size;
    }
    void server(const QString& json)
    {
        s.fake->queue_text(json.toUtf8() + '\n');
        s.settle(3);
    }
    QWidget* column() const { return s.hud()->quests().qline_toasts; }
    QStringList shown() const
    {
        QList<QLabel*> seen;
        for (QLabel* l : column()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->isVisible()) seen << l;
        std::stable_sort(seen.begin(), seen.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        QStringList out;
        for (QLabel* l : seen) out << l->text();
        return out;
    }
    void wait(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) s.frame(0.05);
    }
};

using V = ToastColumn::Verdict;

}  // namespace

class TstHudToasts : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init() { user_.open_settings(QStringLiteral("corvan_settings.cfg"), true); }
    void cleanup()
    {
        Platform::set_user_args({});
        user_.close_settings();
    }

    void a_refusal_shows_once_and_a_new_one_replaces_it()
    {
        Rig r;
        r.server(QStringLiteral(R"({"type":"error","op":"market_buy","error":"<b>No</b> Scrip."})"));
        QCOMPARE(r.shown(), QStringList{QStringLiteral("! <b>No</b> Scrip.")});
        auto* card = qobject_cast<QLabel*>(r.s.hud()->quests().qline_toasts->findChild<QLabel*>(QStringLiteral("RefusalToast")));
        QVERIFY(card);
        QCOMPARE(card->textFormat(), Qt::PlainText);
        QVERIFY(card->testAttribute(Qt::WA_TransparentForMouseEvents));
        r.wait(1.0);
        r.server(QStringLiteral(R"({"type":"refused","op":"tier_set","note":"<b>No</b> Scrip."})"));
        QCOMPARE(r.shown(), QStringList{QStringLiteral("! <b>No</b> Scrip.")});
        r.server(QStringLiteral(R"({"type":"refused","op":"tier_set","note":"Later."})"));
        QCOMPARE(r.shown(), QStringList{QStringLiteral("! Later.")});
        // Three seconds of showing, the fade, then gone.
        r.wait(3.0 + 0.6 + 0.2);
        QVERIFY(r.shown().isEmpty());
        // An empty reason shows nothing.
        r.server(QStringLiteral(R"({"type":"refused","op":"tier_set","note":""})"));
        QVERIFY(r.shown().isEmpty());
    }

    void alarms_are_not_merged()
    {
        Rig r;
        r.s.hud()->alarm_toast(QStringLiteral("Low hull on <i>Kite</i>."));
        r.s.hud()->alarm_toast(QStringLiteral("Low hull on <i>Kite</i>."));
        r.s.settle(2);
        QCOMPARE(r.shown(), (QStringList{QStringLiteral("! Low hull on <i>Kite</i>."), QStringLiteral("! Low hull on <i>Kite</i>.")}));
    }

    void placed_under_the_capsule_or_above_the_dock_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 720);
        QTest::newRow("phone") << QSize(800, 480);
    }
    void placed_under_the_capsule_or_above_the_dock()
    {
        QFETCH(QSize, size);
        Rig r(size);
        r.s.hud()->alarm_toast(QStringLiteral("An incursion has started in this region."));
        r.s.settle(3);
        const QRect box = r.column()->geometry();
        QVERIFY(!box.isEmpty());
        Hud* hud = r.s.hud();
        const bool phone = hud->rects().phone;
        QCOMPARE(phone, size.width() < 1000);
        const double cap_foot = hud->_cap_foot();
        QVERIFY(box.top() >= cap_foot + HudToastStack::GAP - 1);
        QVERIFY(box.bottom() <= hud->_dock_foot() - HudToastStack::GAP + 1);
        if (phone) QVERIFY(std::abs(box.bottom() + 1 - (hud->_dock_foot() - HudToastStack::GAP)) <= 1.0);
        else if (!(hud->quests().goal_chip && hud->quests().goal_chip->isVisible()))
            QVERIFY(std::abs(box.top() - (cap_foot + HudToastStack::GAP)) <= 1.0);
        // The cards take no clicks: the map under them does.
        QVERIFY(r.column()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void caption_holds_for_the_line_then_fades_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("hold");
        QTest::newRow("1.2 s line") << 1.2 << 2.0;
        QTest::newRow("0.2 s line") << 0.2 << 1.3;
    }
    void caption_holds_for_the_line_then_fades()
    {
        QFETCH(double, seconds);
        QFETCH(double, hold);
        Rig r;
        Kit::set_reduce_motion(false);
        r.s.hud()->alarm_toast(QStringLiteral("Low hull on Kite."));
        HudToastStack* stack = HudToastStack::of(*r.s.hud());
        stack->radio_said(QStringLiteral("contact"), QStringLiteral("Contact, <b>bearing</b> two."), seconds);
        r.s.settle(1);
        // The caption comes first in the stack, as plain text.
        QCOMPARE(r.shown().value(0), QStringLiteral("Radio: Contact, <b>bearing</b> two."));
        QCOMPARE(stack->caption()->textFormat(), Qt::PlainText);
        r.wait(hold - 0.1);
        QVERIFY(stack->caption()->isVisible());
        QCOMPARE(stack->caption()->alpha(), 1.0);
        r.wait(0.2);
        QVERIFY(stack->caption()->isVisible());
        QVERIFY(stack->caption()->alpha() < 1.0);
        r.wait(HudToastStack::CAPTION_FADE);
        QVERIFY(!stack->caption()->isVisible());
        // A new line reuses the one label.
        stack->radio_said(QStringLiteral("contact"), QStringLiteral("Again."), seconds);
        r.s.settle(1);
        QCOMPARE(r.column()->findChildren<KitBoxLabel*>(QStringLiteral("RadioCaption")).size(), 1);
        QVERIFY(stack->caption()->isVisible());
    }

    void no_caption_when_captions_are_off()
    {
        Rig r;
        engine::settings().set(SettingsSection::RADIO_CAPTIONS, false);
        HudToastStack::of(*r.s.hud())->radio_said(QStringLiteral("contact"), QStringLiteral("Contact."), 1.0);
        r.s.settle(1);
        QVERIFY(r.shown().isEmpty());
    }

    // The whole client's sound: a voice line's caption reaches the stack through the radio's
    // signal, and the music node turns the ambience bed with the docked flag.
    void the_radio_and_the_beds_in_the_client()
    {
        Rig r;
        Sfx* sfx = qobject_cast<Sfx*>(engine::Groups::first(Sfx::GROUP));
        QVERIFY(sfx);
        r.s.settle(2);
        QCOMPARE(sfx->bed_now(), QStringLiteral("ambience_space"));
        r.s.root()->hooks.sound->say(QStringLiteral("hold"));
        r.s.settle(1);
        QCOMPARE(r.shown().value(0), QStringLiteral("Radio: Hold position."));
        Dict snap = r.s.root()->snap;
        snap.insert("docked", true);
        r.s.root()->snap = snap;
        r.s.settle(2);
        QCOMPARE(sfx->bed_now(), QStringLiteral("ambience_station"));
    }

    // A quest-line tick: a reward shows "Section done: +50 XP" in MOSS; none without a reward.
    void a_reward_tick_shows_its_card()
    {
        Rig r;
        r.server(QStringLiteral(R"({"type":"qline_tick","step":"s1"})"));
        QVERIFY(r.shown().isEmpty());
        r.server(QStringLiteral(R"({"type":"qline_tick","step":"s1","done":true,"reward":{"kind":"section","xp":50}})"));
        QCOMPARE(r.shown(), QStringList{QStringLiteral("Section done: +50 XP")});
    }

    // The column's rule, with room for three cards of 20 px.
    void cards_wait_in_order_and_drop_past_twelve()
    {
        QList<ToastColumn::Card> cards;
        for (int i = 0; i < 16; ++i) cards << ToastColumn::Card{.visible = true, .w = 100, .h = 20};
        ToastColumn::Walk w = ToastColumn::walk(cards, 200, 3 * 20 + 2 * 4);
        QCOMPARE(w.height, 68.0);
        QList<V> want{V::Show, V::Show, V::Show};
        for (int i = 0; i < 12; ++i) want << V::Wait;
        want << V::Remove;
        QCOMPARE(w.verdicts, want);
        // A narrow card that fits waits behind a waiting one; the first three gone, the next show.
        cards = cards.mid(3, 12);
        for (auto& c : cards) c.visible = false, c.waiting = true;
        cards[2].w = 10;
        w = ToastColumn::walk(cards, 200, 3 * 20 + 2 * 4);
        QCOMPARE(w.verdicts.mid(0, 4), (QList<V>{V::Show, V::Show, V::Show, V::Wait}));
        // A wide card first holds every later one back; the caption never waits.
        QList<ToastColumn::Card> wide{{.visible = true, .w = 300, .h = 20}, {.visible = true, .w = 50, .h = 20},
                                      {.caption = true, .running = true, .w = 50, .h = 20},
                                      {.caption = true, .running = false, .w = 50, .h = 20}};
        QCOMPARE(ToastColumn::walk(wide, 200, 500).verdicts, (QList<V>{V::Wait, V::Wait, V::Hide, V::Hide}));
        // Under a tap's width nothing shows.
        QCOMPARE(ToastColumn::walk({{.visible = true, .w = 30, .h = 20}}, 40, 500).verdicts, QList<V>{V::Wait});
    }
};

QTEST_MAIN(TstHudToasts)
#include "tst_hud_toasts.moc"
