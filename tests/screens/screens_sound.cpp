// The toast stack after a login to the scripted world, desktop and phone: a refusal, an alarm, a
// reward card and a radio caption under the capsule (above the dock on a phone), and cards
// waiting for room, and in the phone hangar; the Reinforce button mid-cooldown; the logout
// question with a ship in space.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/dock_bar.h"
#include "hud/hangar_seam.h"
#include "hud/hud_goal_chip.h"
#include "hud/power_button.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "main/hud/hud.h"
#include "main/hud/hud_toast_stack.h"
#include "main/session/logout_ask.h"
#include "main/session/session.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using engine::Dict;
using engine::Var;

class ScreensSound : public ScreensCase {
    Q_OBJECT

public:
    ScreensSound() : ScreensCase("the toast pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void toast_stack_data() { phone_rows(); }
    void toast_stack()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        c.settle(10);
        Hud* hud = c.hud();
        HudToastStack* stack = HudToastStack::of(*hud);
        QVERIFY(stack);
        hud->refusal_toast(QStringLiteral("! Not enough Scrip for that order."));
        hud->alarm_toast(QStringLiteral("Low hull on Kestrel."));
        if (KitBoxLabel* t = Kit::toast(hud->quests().qline_toasts, QStringLiteral("Section done: +50 XP"), QColor(Pal::MOSS),
                                        HudToastStack::QLINE_TOAST_S))
            t->setObjectName(QStringLiteral("RewardToast"));
        stack->radio_said(QStringLiteral("heavy_fire"), QStringLiteral("I'm hit, taking fire."), 1.5);
        // More cards than the room holds on a phone: the rest wait their turn.
        for (int i = 0; i < 6; ++i) hud->alarm_toast(QStringLiteral("An incursion has started in this region."));
        c.settle(3);
        // On a phone the caption and the refusal fill the room under the quick-jump spool: the
        // alarm shows once the caption has gone.
        QStringList named{"QlineToasts", "RefusalToast", "RadioCaption"};
        if (!phone) named << "AlarmToast";
        const Shot shot = shoot(c, QStringLiteral("toast_stack_%1").arg(phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        int waiting = 0;
        for (QLabel* l : hud->quests().qline_toasts->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->property(HudToastStack::WAITING).toBool()) ++waiting;
        if (phone) QVERIFY(waiting > 0);
        // The cards stand clear of the Titan panel's text, of the calls row, of the quick-jump
        // spool and of the goal chip.
        auto on_window = [&](QWidget* w) { return QRect(w->mapTo(&c.window, QPoint(0, 0)), w->size()); };
        QList<QWidget*> keep_out;
        for (const char* name : {"TitanPanel", "CallRow", "HudJumpSpool"})
            if (auto* w = c.window.findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible()) keep_out << w;
        if (phone) QCOMPARE(keep_out.size(), 3);
        HudGoalChip* chip = hud->quests().goal_chip;
        QVERIFY(chip);
        QString over;
        auto cards_shown = [&] {
            QStringList shown;
            QList<QWidget*> out = keep_out;
            if (chip->isVisible()) out << chip;
            for (QLabel* l : hud->quests().qline_toasts->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!l->isVisible()) continue;
                shown << l->objectName();
                for (QWidget* w : out)
                    if (w->isVisible() && on_window(l).intersects(on_window(w)) && over.isEmpty())
                        over = QStringLiteral("\"%1\" over %2").arg(l->text(), w->objectName());
            }
            return shown;
        };
        QVERIFY(cards_shown().size() >= 2);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        if (phone) {
            // The alarm's turn comes, and, once the cards have gone, the chip that gave way to
            // them is back; nothing covers a card meanwhile.
            QVERIFY(c.pump([&] { return cards_shown().contains(QStringLiteral("AlarmToast")); }, 400));
            QVERIFY(c.pump(
                [&] {
                    cards_shown();
                    return chip->isVisible();
                },
                3000));
            QVERIFY2(over.isEmpty(), qPrintable(over));
        }
    }

    // The toast stack in the phone hangar (the pilot whose docking berths the hangar's ships, the
    // world without its Titan fight), docked by a press of Dock: in the cradle's width, above the
    // notice floor.
    void toast_stack_phone_hangar()
    {
        Client c(true, [](Dict& world) {
            Dict snap = world.get_dict("snap");
            snap.erase("titan");
            world.insert("snap", Var(snap));
        }, true, PHONE, true);
        QVERIFY(log_in_world(c, QStringLiteral("Wren Haldane")));
        c.settle(10);
        Hud* hud = c.hud();
        DockBar* bar = hud->dock_bar();
        QVERIFY(bar && bar->button("dock") && bar->button("dock")->isVisible());
        click_at(&c.window, centre_in(bar->button("dock"), &c.window));
        QVERIFY(c.pump([&] { return c.scene->root()->snap.get_bool("docked"); }));
        c.settle(30);
        QVERIFY(hud->dock().hangar && hud->dock().hangar->isVisible());
        // The player closes the first-visit hint and passes on the loot roll, as one would.
        for (const QString& text : {QStringLiteral("Got it"), QStringLiteral("Pass")}) {
            QAbstractButton* press = nullptr;
            for (QAbstractButton* b : c.window.findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == text) press = b;
            if (!press) continue;
            click_at(&c.window, centre_in(press, &c.window));
            c.settle(10);
        }
        hud->refusal_toast(QStringLiteral("! Not enough Scrip for that order."));
        hud->alarm_toast(QStringLiteral("Low hull on Kestrel."));
        HudToastStack::of(*hud)->radio_said(QStringLiteral("heavy_fire"), QStringLiteral("I'm hit, taking fire."), 1.5);
        c.settle(3);
        // Between the goal chip and the loot prompt's band the caption shows; the cards wait.
        const Shot shot = shoot(c, QStringLiteral("toast_stack_phone_hangar"), {"QlineToasts", "RadioCaption"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        for (const char* name : {"RefusalToast", "AlarmToast"}) {
            auto* card = hud->quests().qline_toasts->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(card);
            QVERIFY(card->isVisible() || card->property(HudToastStack::WAITING).toBool());
        }
    }

    // The Reinforce button mid-cooldown (the world's ship braced 45 s ahead): its sweep and seconds.
    void power_cooldown_data() { phone_rows(); }
    void power_cooldown()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        c.settle(10);
        auto* reinforce = c.window.findChild<PowerButton*>(QStringLiteral("Power_reinforce"));
        QVERIFY(reinforce && reinforce->isVisible());
        QVERIFY(reinforce->cool_ratio() > 0.0 && reinforce->cool_ratio() <= 1.0);
        QVERIFY(reinforce->cool_text().endsWith(QLatin1Char('s')));
        const Shot shot = shoot(c, QStringLiteral("power_cooldown_%1").arg(phone ? "phone" : "desktop"), {"Power_reinforce"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    void logout_question_data() { phone_rows(); }
    void logout_question()
    {
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        c.settle(5);
        Session* s = c.scene->root()->session();
        s->_ask_logout(1, 45);
        c.settle(5);
        LogoutAsk* ask = s->logout_ask();
        QVERIFY(ask);
        QVERIFY(ask->body()->text().startsWith(QStringLiteral("1 ship in space will stay where they are for 45 seconds")));
        // The whole body shows where the view has room for it: no scroll bar, nothing cut.
        auto* scroll = ask->body()->parentWidget() ? qobject_cast<QScrollArea*>(ask->body()->parentWidget()->parentWidget()) : nullptr;
        QVERIFY(scroll);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(scroll->viewport()->height() >= ask->body()->heightForWidth(scroll->viewport()->width()));
        const Shot shot = shoot(c, QStringLiteral("logout_question_%1").arg(phone ? "phone" : "desktop"), {"logout_ask"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensSound>(argc, argv); }
#include "screens_sound.moc"
