// Police contacts: who is police, when an attack must ask first, the question's two answers,
// and every road of an attack.

#include "fleets/constabulary.h"
#include "fleets/contact_attack.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"

#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The lock_target key is added only for a non-empty argument, so the default gives a ship row
// without the key rather than with an empty text. "far_cop" stands in blips and not in npcs, which
// makes a lookup go through both lists, and the bare text "junk" puts a row that is no Dict in its
// way.
Dict world(const QString& lock_target = QString())
{
    Dict active{{"id", "s1"}, {"selected", true}};
    if (!lock_target.isEmpty()) active.insert("lock_target", lock_target);
    return Dict{{"ships", Var(Array{Var(active)})},
                {"npcs", Var(Array{Var(Dict{{"id", "cop"}, {"faction", "constabulary"}}), Var(Dict{{"id", "raider"}, {"faction", "raiders"}})})},
                {"blips", Var(Array{Var(Dict{{"id", "far_cop"}, {"faction", "constabulary"}}), Var("junk")})}};
}

// A context whose question answers as told, recording what it sends and asks.
struct Road {
    // One line per op, its keys joined as key=value in the order op.keys() gives them, so the
    // expected texts below depend on that order too.
    QStringList sent;
    QStringList errors;
    int asked = 0;
    bool answer = true;
    // The callbacks capture this, so the Road has to outlive the context and must not be moved
    // while one is in use.
    ContactAttack::Context context(const Dict& snap, const QString& view = QString())
    {
        ContactAttack::Context c;
        c.snap = snap;
        c.view_wing = view;
        c.send = [this](const Dict& op) {
            QStringList parts;
            // A list is reduced to its first element: wings given as a list holding 2 reads
            // "wings=2". Further elements would not show in the record.
            for (const QString& k : op.keys()) parts << k + "=" + (op.value(k).is_array() ? op.value(k).array().value(0).to_text() : op.value(k).is_bool() ? QString(op.value(k).to_bool() ? "true" : "false") : op.value(k).to_text());
            sent << parts.join(' ');
            return true;
        };
        c.note_error = [this](const QString& t) { errors << t; };
        // The answer comes at once, inside the call, so sent can be checked as soon as the attack
        // returns. The count goes up before the answer is looked at, which makes a cancelled
        // question count as well.
        c.ask = [this](std::function<void()> go) {
            ++asked;
            if (answer) go();
        };
        return c;
    }
};

}  // namespace

class PoliceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void who_is_police()
    {
        QVERIFY(Constabulary::is_police(Var(Dict{{"faction", "constabulary"}})));
        QVERIFY(!Constabulary::is_police(Var(Dict{{"faction", "raiders"}})));
        // The faction's name as plain text is not a row, so it must not pass for police.
        QVERIFY(!Constabulary::is_police(Var("constabulary")));
        QCOMPARE(Constabulary::row_of(world(), "far_cop").get_text("faction"), QStringLiteral("constabulary"));
        QVERIFY(Constabulary::row_of(world(), "nobody").empty());
        // The third argument is the id already locked. An empty target, a target equal to the lock
        // and a contact of another faction each go without the question.
        QVERIFY(Constabulary::needs_ask(world(), "far_cop", QString()));
        QVERIFY(!Constabulary::needs_ask(world(), "", QString()));
        QVERIFY(!Constabulary::needs_ask(world(), "cop", "cop"));
        QVERIFY(!Constabulary::needs_ask(world(), "raider", QString()));
    }

    // Each row sets the road, the target, the active ship's lock, the wing in view and the answer,
    // then states how often the question comes up and which ops leave.
    void attack_roads_data()
    {
        QTest::addColumn<QString>("road");  // "card", "solo", "focus"
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("police, Attack chosen") << "card" << "cop" << "" << "" << true << 1 << QStringList{"op=attack target=cop"};
        QTest::newRow("police, Cancel chosen") << "card" << "cop" << "" << "" << false << 1 << QStringList{};
        QTest::newRow("police, solo") << "solo" << "cop" << "" << "" << true << 1
                                      << QStringList{"op=attack target=cop solo=true"};
        QTest::newRow("the locked police ship stops without asking") << "card" << "cop" << "cop" << "" << true << 0
                                                                     << QStringList{"op=stand"};
        // The answer is set to Cancel on purpose: had the attack gone through the question,
        // nothing would have been sent.
        QTest::newRow("any other contact at once") << "card" << "raider" << "" << "" << false << 0
                                                   << QStringList{"op=attack target=raider"};
        // With a wing in view the lock spares nobody the question, and the op goes to the wing
        // instead of turning into a stand.
        QTest::newRow("wing in view asks even for the locked one")
            << "card" << "cop" << "cop" << "2" << true << 1 << QStringList{"op=wing_focus target=cop wings=2"};
        QTest::newRow("wing in view, Cancel") << "card" << "cop" << "" << "2" << false << 1 << QStringList{};
        QTest::newRow("context order on police, Attack") << "focus" << "cop" << "" << "" << true << 1
                                                         << QStringList{"op=order kind=focus target=cop"};
        QTest::newRow("context order on police, Cancel") << "focus" << "far_cop" << "" << "" << false << 1 << QStringList{};
        // Unlike the card's attack, a focus order on the locked ship is sent again as a focus and
        // does not become "op=stand". Cancel as the answer shows that no question was put.
        QTest::newRow("context order on the locked police ship") << "focus" << "cop" << "cop" << "" << false << 0
                                                                 << QStringList{"op=order kind=focus target=cop"};
    }
    void attack_roads()
    {
        QFETCH(QString, road);
        QFETCH(QString, target);
        QFETCH(QString, lock);
        QFETCH(QString, view);
        QFETCH(bool, answer);
        Road r;
        r.answer = answer;
        const ContactAttack::Context c = r.context(world(lock), view);
        if (road == "focus") ContactAttack::focus_order(c, target);
        else ContactAttack::attack_asked(c, target, road == "solo");
        QTEST(r.asked, "asked");
        QTEST(r.sent, "sent");
    }

    void a_solo_attack_away_from_the_active_ship_is_refused()
    {
        Road r;
        // The wing in view is "3" and the target is no police, so the refusal comes from solo
        // alone. It leaves one error and no op.
        ContactAttack::attack_asked(r.context(world(), "3"), "raider", true);
        QVERIFY(r.sent.isEmpty());
        QCOMPARE(r.errors, (QStringList{ContactAttack::SOLO_AWAY}));
    }

    void every_attack_asks_again()
    {
        Road r;
        // Both attacks share one snapshot without a lock, so the second meets the same state as
        // the first, and a count of 2 shows that the first consent is not remembered.
        const ContactAttack::Context c = r.context(world());
        ContactAttack::attack_asked(c, "cop", false);
        ContactAttack::attack_asked(c, "cop", false);
        QCOMPARE(r.asked, 2);
        QCOMPARE(r.sent.size(), 2);
    }

    void the_question()
    {
        QWidget view;
        view.resize(800, 600);
        view.show();
        // A fresh popup is made for each answer, since a click on either button closes it for
        // good.
        for (bool attack : {true, false}) {
            int ran = 0;
            KitPanel* popup = Constabulary::ask(&view, [&ran] { ++ran; });
            QCOMPARE(popup->objectName(), Constabulary::ASK_NAME);
            QVERIFY(popup->isVisible());
            QVERIFY(popup->findChild<QLabel*>() && popup->findChild<QLabel*>()->text() == Constabulary::ASK_TEXT);
            // QPointer turns null when the popup is destroyed, which lets the last check see the
            // deletion without touching freed memory.
            QPointer<KitPanel> alive(popup);
            auto* quiet = popup->findChild<TipButton*>("Quiet");
            auto* primary = popup->findChild<TipButton*>("Primary");
            QCOMPARE(quiet->text(), QStringLiteral("Cancel"));
            QCOMPARE(primary->text(), QStringLiteral("Attack"));
            QTest::mouseClick(attack ? primary : quiet, Qt::LeftButton);
            QCOMPARE(ran, attack ? 1 : 0);
            QVERIFY(!popup->isVisible());
            // Freed as soon as it hides.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // No event loop runs here, so the deferred delete had to be delivered by hand before
            // this check.
            QVERIFY(!alive);
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PoliceTest)
#include "police_test.moc"
