// The dock bar, the hangar hand-off, the entrance and the corner inside the whole client on
// the scripted world: the fleet's powers show and their presses go out on the link, the hangar's
// service keys, the Beacon of a ship card, Deploy without a spare hull, docking and undocking,
// and the entrance after the login.

#include "tests/main/hud/hud_scene.h"

#include "art/avatar_picker.h"
#include "hud/dock_bar.h"
#include "hud/fleet_corner.h"
#include "hud/hangar_handoff.h"
#include "hud/hud_entrance.h"
#include "hud/visual_fade.h"
#include "kit/kit_ghost.h"
#include "kit/kit_motion.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/platform.h"
#include "hud/hud_layer.h"
#include "hud/top_bar.h"
#include "login/landing.h"
#include "main/hud/dock_bar_seam.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The requests sent on the link since `from`, as dictionaries.
QList<Dict> sent_since(const Transport::Fake* fake, qsizetype from)
{
    // `from` is the length of the sent list before the action under test, so the traffic of the
    // login is left out. Lines that do not parse as a JSON object are passed over.
    QList<Dict> out;
    const QStringList& lines = fake->sent();
    for (qsizetype i = from; i < lines.size(); ++i)
        if (const auto d = engine::json::parse_object(lines[i].trimmed().toUtf8())) out << *d;
    return out;
}

}  // namespace

// Most tests here act on a widget or a HUD handler, settle, and compare what was sent on the fake
// link or recorded by the scripted screens. Each builds its own scene, so those lists start
// afresh.
class HudDockTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    // The variable must be set before the first scene is built, and the directory lasts as long as
    // the test object.
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    // The entrance test overrides the headless state; dropping the override after each test keeps
    // it from reaching the next one, even after a failed check.
    void cleanup() { Platform::set_headless_override(std::nullopt); }

    void the_scripted_world_shows_the_fleets_powers_and_presses_go_out()
    {
        HudScene s;
        s.enter_game();
        DockBar* bar = s.hud()->dock_bar();
        QVERIFY(bar && bar->built());
        QVERIFY(!bar->tray()->isHidden());
        for (const char* id : {"reinforce", "snare", "sweep", "relay", "harden", "dock", "deploy"})
            QVERIFY2(!bar->button(id)->isHidden(), id);
        // The type button and Burn apply too; the dock room of this view is too narrow for them,
        // so they wait behind More until the tray opens.
        for (const char* id : {"harden_type", "burn"}) QVERIFY2(bar->eligible(id) && bar->button(id)->isHidden(), id);
        QVERIFY(!bar->button("more")->isHidden());
        // Opening the tray makes room, and the same two buttons must then show without any new
        // snapshot.
        QTest::mouseClick(bar->button("more"), Qt::LeftButton);
        for (const char* id : {"harden_type", "burn"}) QVERIFY2(!bar->button(id)->isHidden(), id);
        // Two routes found: the travel button reads Enclaves. The picked ship sits on Haven's cell.
        QCOMPARE(bar->button("enclaves")->text(), QStringLiteral("Enclaves"));
        QVERIFY(bar->button("dock")->isEnabled());
        QCOMPARE(bar->button("dock")->look(), PowerButton::Look::Primary);
        QCOMPARE(bar->button("dock")->toolTip(), QStringLiteral("Berth at Haven. Fills hull, shield, and battery."));
        const qsizetype from = s.fake->sent().size();
        // A press without a release is enough to send. The right button on Reinforce sends the
        // same request with `solo` set.
        QTest::mousePress(bar->button("harden"), Qt::LeftButton);
        QTest::mousePress(bar->button("reinforce"), Qt::RightButton);
        QTest::mouseClick(bar->button("harden_type"), Qt::LeftButton);
        QTest::mouseClick(bar->button("deploy"), Qt::LeftButton);
        QTest::mouseClick(bar->button("dock"), Qt::LeftButton);
        s.settle(2);
        const QList<Dict> sent = sent_since(s.fake, from);
        // Five buttons, five requests: the full clicks among them must not send once for the press
        // and again for the release. The list keeps the order of the presses, so Dock, pressed
        // last, is at index 4.
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent[4], (Dict{{"op", "dock"}}));
        QCOMPARE(sent[0], (Dict{{"op", "harden"}}));
        QCOMPARE(sent[1], (Dict{{"op", "reinforce"}, {"solo", true}}));
        // This request needs more than its name: the hardening type and the picked ship, 101.
        QCOMPARE(sent[2], (Dict{{"op", "harden_type"}, {"type", "impact"}, {"ship", 101}}));
        QCOMPARE(sent[3], (Dict{{"op", "deploy"}}));
    }

    // A key either opens a screen or sends a request, and the row leaves the other column empty.
    // The merchant takes the faction of the enclave the fleet is at, and raiders at Haven. The
    // last row checks that an unknown key does neither.
    void hangar_service_keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Dict>("station");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("sent");
        const Dict haven{{"name", "Haven"}};
        QTest::newRow("fitting") << "fitting" << haven << "fitting {}" << "";
        QTest::newRow("repair") << "repair" << haven << "fitting {}" << "";
        QTest::newRow("insurance") << "insurance" << haven << "fitting {}" << "";
        QTest::newRow("market") << "market" << haven << "market {}" << "";
        QTest::newRow("industry") << "industry" << haven << "industry {}" << "";
        QTest::newRow("stash") << "stash" << haven << "stash {}" << "";
        QTest::newRow("merchant at haven") << "merchant" << haven << R"(merchant {"faction":"raiders"})" << "";
        QTest::newRow("merchant at an enclave") << "merchant" << Dict{{"enclave", "breakers"}}
                                                << R"(merchant {"faction":"breakers"})" << "";
        QTest::newRow("board") << "board" << haven << R"(quests {"tab":"haven","via":"hangar_board"})" << "";
        QTest::newRow("deposit") << "deposit" << haven << "" << R"({"op":"deposit"})";
        QTest::newRow("home") << "enclave:home" << haven << "" << R"({"op":"enclave_return"})";
        QTest::newRow("route") << "enclave:sentries" << haven << "" << R"({"op":"enclave_travel","faction":"sentries"})";
        QTest::newRow("unknown") << "spa" << haven << "" << "";
    }
    void hangar_service_keys()
    {
        QFETCH(QString, key);
        QFETCH(Dict, station);
        QFETCH(QString, opened);
        QFETCH(QString, sent);
        HudScene s;
        s.enter_game();
        // Changed after the login, so each row is tried at its own station.
        s.root()->snap.insert("station", station);
        const qsizetype from = s.fake->sent().size();
        // Cleared so that only what the service key opens is compared.
        s.screens->opened.clear();
        s.hud()->_on_hangar_service(key);
        s.settle(2);
        QCOMPARE(s.screens->opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
        const QList<Dict> out = sent_since(s.fake, from);
        // An empty expectation also means that nothing at all may go out, not merely that the
        // request is not checked.
        QCOMPARE(out.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) QCOMPARE(engine::json::write_text(Var(out[0])), sent);
    }

    // A Beacon on another ship's card takes two requests, and their order matters: the ship is
    // taken first and the Beacon is used second, both naming ship 104.
    void a_card_beacon_names_its_ship()
    {
        HudScene s;
        s.enter_game();
        qsizetype from = s.fake->sent().size();
        s.hud()->_on_beacon_card(Var(104));
        s.settle(2);
        QList<Dict> out = sent_since(s.fake, from);
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0], (Dict{{"op", "take"}, {"ship", 104}}));
        QCOMPARE(out[1], (Dict{{"op", "beacon_use"}, {"ship", 104}}));
        // The picked ship itself needs no take.
        from = s.fake->sent().size();
        s.hud()->_on_beacon_card(Var(101));
        s.settle(2);
        out = sent_since(s.fake, from);
        QCOMPARE(out, QList<Dict>{(Dict{{"op", "beacon_use"}, {"ship", 101}})});
    }

    // With the count of spare hulls at zero, Deploy sends nothing and leads to the place where
    // hulls are built, the blueprints filtered to hulls.
    void deploy_without_a_spare_hull_opens_the_hulls()
    {
        HudScene s;
        s.enter_game();
        s.root()->snap.insert("hangar", 0);
        const qsizetype from = s.fake->sent().size();
        s.hud()->_on_deploy();
        s.settle(2);
        QVERIFY(sent_since(s.fake, from).isEmpty());
        QCOMPARE(s.screens->opened.last(), QStringLiteral(R"(industry {"tab":"blueprints","filter":"hulls"})"));
    }

    // Goes through three states in one scene: docked with the hangar in view, docked with a screen
    // over it, and back in space. The hangar and the bar's tray take turns, so each state checks
    // both of them.
    void docking_swaps_the_powers_for_the_hangar()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        DockBar* bar = hud->dock_bar();
        // The hangar exists before the first docking and is only hidden.
        QVERIFY(hud->dock().hangar && hud->dock().hangar->isHidden());
        Dict snap = s.root()->snap;
        snap.insert("docked", true);
        s.root()->snap = snap;
        s.settle(3);
        // Reduced motion: the hangar and the docked workspace switch at once. The hangar brings
        // its own dock row, so the bar's powers step aside and the hangar's Undock is in reach.
        QVERIFY(!hud->dock().hangar->isHidden());
        QVERIFY(hud->dock().hangar->has_dock_row());
        QVERIFY(bar->tray()->isHidden() && bar->row()->isHidden());
        QVERIFY(Kit::docked_workspace);
        {
            auto* undock = hud->dock().hangar->findChild<QAbstractButton*>(QStringLiteral("HangarUndock"));
            QVERIFY(undock && undock->isVisible() && undock->isEnabled());
            const qsizetype from = s.fake->sent().size();
            // The click is aimed at a point in the window, and the widget it lands on must be the
            // button itself; something lying over Undock would fail this even with the button
            // visible and enabled.
            QCOMPARE(click_at(&s.window, centre_in(undock, &s.window)), undock);
            s.settle(2);
            const QList<Dict> sent = sent_since(s.fake, from);
            QVERIFY(!sent.isEmpty());
            // The request alone does not undock here: the scripted snapshot stays docked until the
            // test changes it below.
            QCOMPARE(sent.last().get_text("op"), QStringLiteral("undock"));
        }
        // A screen over the station: the docked buttons show instead.
        s.screens->front = QStringLiteral("market");
        snap.insert("docked", true);
        s.root()->snap = Dict(snap);
        // Apart from this the snapshot is equal to the one before, so the new key gives it
        // different content.
        s.root()->snap.insert("tick", 1);
        s.settle(3);
        QVERIFY(hud->dock().hangar->isHidden());
        QVERIFY(!bar->tray()->isHidden());
        QVERIFY(!bar->button("undock")->isHidden());
        QCOMPARE(bar->button("undock")->look(), PowerButton::Look::Primary);
        s.screens->front.clear();
        snap.insert("docked", false);
        s.root()->snap = snap;
        s.settle(3);
        QVERIFY(hud->dock().hangar->isHidden());
        // The flag lives in Kit and not in the HUD, so it has to be taken back on undocking as
        // well as set on docking.
        QVERIFY(!Kit::docked_workspace);
        QVERIFY(!bar->tray()->isHidden());
    }

    // The layout counter shows that each change of combat costs exactly one new layout, although
    // two frames run after it. A taller tray needs that layout; repeating it every frame would
    // show up here as a higher count.
    void the_tray_lifts_once_in_combat()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        DockBar* bar = hud->dock_bar();
        const int layouts = hud->layouts();
        const int rest = bar->tray()->height();
        Q_EMIT s.root()->combat_changed(true);
        s.settle(2);
        QCOMPARE(hud->layouts(), layouts + 1);
        QVERIFY(bar->tray()->height() > rest);
        QCOMPARE(bar->button("harden")->look(), PowerButton::Look::Lifted);
        Q_EMIT s.root()->combat_changed(false);
        s.settle(2);
        QCOMPARE(hud->layouts(), layouts + 2);
        // The tray must come back to its exact height at rest, so that repeated fights do not make
        // it grow.
        QCOMPARE(bar->tray()->height(), rest);
    }

    void the_corner_shows_the_pilot_and_the_hold()
    {
        HudScene s;
        s.enter_game();
        FleetCorner* corner = s.hud()->dock().corner.get();
        QCOMPARE(corner->pilot_name->text(), QStringLiteral("Vessa Kade"));
        QCOMPARE(corner->hold_label->text(), QStringLiteral("38 / 60"));
        QCOMPARE(corner->shell_sector, QStringLiteral("12·09"));
        s.hud()->sync_clock();
        // Only the start is compared, since the rest of the text depends on the time of the run.
        QVERIFY(corner->clock_utc->text().startsWith(QStringLiteral("Sector 12·09 · ")));
        // The badge and the name open the avatar picker; a second press closes it.
        QVERIFY(!corner->pilot_initials->isHidden());
        // The initials are the first two letters of the name, not one from each word.
        QCOMPARE(corner->pilot_initials->text(), QStringLiteral("VE"));
        QTest::mousePress(corner->pilot_badge, Qt::LeftButton);
        QVERIFY(corner->avatar_picker->isVisible());
        // The picker was opened from the badge and is closed from the name, so both must work the
        // same toggle.
        QTest::mousePress(corner->pilot_name, Qt::LeftButton);
        s.settle(1);
        QVERIFY(!corner->avatar_picker->isVisible());
        // The guest chip shows while the pilot is a guest.
        QVERIFY(corner->guest_chip->isHidden());
        // The presence of the `guest` block is what brings up the chip.
        s.root()->snap.insert("guest", Dict{{"name", "Guest 12"}});
        s.settle(2);
        QVERIFY(!corner->guest_chip->isHidden());
    }

    // A panel normally lives in the HUD layer. While the login screen is up it is moved into that
    // screen, so it can show above it, and the first snapshot moves it back.
    void help_and_settings_lift_over_the_login_and_drop_back()
    {
        HudScene s;
        Hud* hud = s.hud();
        Landing* landing = hud->landing();
        QVERIFY(landing && !landing->isHidden());
        QWidget* help = new QWidget(hud->landing()->parentWidget());
        help->setParent(hud->shell().hud_layer);
        help->setObjectName(QStringLiteral("HelpPanel"));
        help->hide();
        // Only "help" resolves to a widget here. Any other id gives null, so the settings request
        // below has no panel to move and is still passed on to the screens.
        hud->shell().panel_of = [help](const QString& id) -> QWidget* { return id == QLatin1String("help") ? help : nullptr; };
        Q_EMIT landing->help_asked();
        // Moving and opening are separate steps: the scripted screens only record the request, so
        // the test shows the panel itself afterwards.
        QCOMPARE(help->parentWidget(), landing);
        QCOMPARE(s.screens->opened.last(), QStringLiteral(R"(help {"topic":"welcome"})"));
        // Pressed again while it shows, it closes like its own close button.
        help->show();
        Q_EMIT landing->help_asked();
        QVERIFY(help->isHidden());
        help->show();
        Q_EMIT landing->settings_asked();
        QCOMPARE(s.screens->opened.last(), QStringLiteral(R"(settings {"via":"menu"})"));
        // The first snapshot of the login puts it back in the HUD, hidden.
        s.enter_game();
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(help->parentWidget(), static_cast<QWidget*>(hud->shell().hud_layer));
        QVERIFY(help->isHidden());
        // The list of moved panels must be empty again, or the HUD would still hold a panel as
        // lifted after the login has gone.
        QVERIFY(hud->shell().lifted.isEmpty());
    }

    // Qt draws the children of a widget in the order of its child list, the last one on top. The
    // scrim therefore has to come directly before the box: then it covers everything else and
    // leaves the box in reach.
    void the_modal_scrim_stays_beneath_the_safety_box()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* box = new QWidget(hud->shell().hud_layer);
        box->setObjectName(QStringLiteral("PilotSafety"));
        box->hide();
        hud->shell().pilot_safety = box;
        s.frame();
        QVERIFY(!hud->shell().modal_scrim);  // made the first time the box shows
        box->show();
        s.frame();
        QVERIFY(hud->shell().modal_scrim && hud->shell().modal_scrim->isVisible());
        QCOMPARE(hud->shell().modal_scrim->geometry(), hud->rects().view.toRect());
        // A reference to the layer's own list, so the later lookups see the order as it is after
        // each raise().
        const QObjectList& kids = hud->shell().hud_layer->children();
        QCOMPARE(kids.indexOf(hud->shell().modal_scrim), kids.indexOf(box) - 1);
        // Another panel brought to the front does not come between them.
        hud->top().top_bar->raise();
        // After these two calls the top bar lies between the scrim and the box. The next frame has
        // to move the scrim up again.
        box->raise();
        s.frame();
        QCOMPARE(kids.indexOf(hud->shell().modal_scrim), kids.indexOf(box) - 1);
        box->hide();
        s.frame();
        QVERIFY(hud->shell().modal_scrim->isHidden());
    }

    // The side columns are decided first, whatever the height: the low rectangle at the left is
    // still Fleet and the high one at the right still Contact. Only what lies between the columns
    // is split into upper and lower.
    void entrance_groups_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("group");
        QTest::newRow("left of the fleet column's edge") << QRectF(100, 600, 40, 40) << int(HudEntrance::Group::Fleet);
        QTest::newRow("right of the contact column") << QRectF(1200, 100, 40, 40) << int(HudEntrance::Group::Contact);
        QTest::newRow("upper middle") << QRectF(600, 40, 40, 40) << int(HudEntrance::Group::Capsule);
        QTest::newRow("lower middle") << QRectF(600, 640, 40, 40) << int(HudEntrance::Group::Dock);
    }
    void entrance_groups()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, group);
        const Kit::Rects r = Kit::layout(QRectF(0, 0, 1280, 720));
        // The columns come from the real layout of a 1280 by 720 view, so the rows follow any
        // change to it. The enum travels as an int because the data column holds plain numbers.
        QCOMPARE(int(HudEntrance::classify(rect, r["fleet_col"], r["contact_col"], r.view)), group);
    }

    void the_entrance_fades_the_login_and_slides_the_hud_in()
    {
        HudScene s;
        // Both settings are made before enter_game(), because the entrance starts within the
        // frames which that call runs.
        Kit::set_reduce_motion(false);
        Platform::set_headless_override(false);
        Hud* hud = s.hud();
        QWidget* fleet = hud->strips().fleets_button;
        s.enter_game();
        // Noted while the slide is running. The geometry must be the same at the end, which shows
        // that the slide never touched the layout.
        const QRect fleet_at = fleet->geometry();
        // Frames run in enter_game: the entrance started in the frame after the login screen left.
        QPointer<KitGhost> ghost = KitMotion::overlay()->findChild<KitGhost*>(QStringLiteral("LoginGhost"));
        // The guarded pointer turns null when the ghost is deleted, which is how the end of the
        // test can tell that it has gone.
        QVERIFY(ghost);
        QVERIFY(ghost->alpha() < 1.0);
        // The elements keep their place and only their pictures move.
        QVERIFY(VisualFade::running(fleet));
        QVERIFY(VisualFade::pose(fleet).offset.x() < 0);  // from the left
        QCOMPARE(fleet->geometry(), fleet_at);
        DockBar* bar = hud->dock_bar();
        QVERIFY(VisualFade::running(bar->tray()));
        QVERIFY(VisualFade::pose(bar->tray()).offset.y() > 0);  // from below
        s.settle(30);
        // Objects released with deleteLater() stay alive until their delete event is handled.
        // Handling it here, and not at some later return to the event loop, makes the next check
        // dependable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ghost);
        QVERIFY(!VisualFade::running(fleet) && !VisualFade::running(bar->tray()));
        QCOMPARE(fleet->geometry(), fleet_at);
        // No effect may stay on the button after the entrance, so it is drawn directly again.
        QVERIFY(!fleet->graphicsEffect());
    }
};

QTEST_MAIN(HudDockTest)
#include "hud_dock_test.moc"
