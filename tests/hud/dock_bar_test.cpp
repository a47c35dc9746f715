// The dock bar against a recording host: which buttons stand at rest in space, docked and in
// combat, More and the overflow, the combat split and its fold, the lift's one re-layout, the
// hover opening, and what the presses and keys send.

#include "hud/dock_bar.h"
#include "hud/dock_bar_row.h"
#include "hud/dock_bar_tray.h"
#include "kit/kit.h"

#include <QMenu>
#include <QPainter>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Stands in for the HUD: it answers the bar's questions from plain fields that a test sets, and
// records what the bar does. sent gets plain and cued ops, cues the cue of a cued one, and pressed
// the powers that go through press(), so a test can tell which way an action left the bar.
class Host : public DockBar::Host {
public:
    Dict world;
    bool combat = false;
    bool blocked = false;
    double room_w = 0.0;  // when above 0, the dock room's width
    std::optional<QPointF> at;
    QList<Dict> sent;
    QStringList cues;
    QStringList pressed;
    int lifts = 0;
    DockBar* bar = nullptr;

    const Dict& snap() const override { return world; }
    Dict active_ship() const override
    {
        const Array ships = world.get_array("ships");
        return ships.isEmpty() ? Dict() : ships.first().to_dict();
    }
    bool in_combat() const override { return combat; }
    Kit::Rects rects() const override
    {
        Kit::Rects r = Kit::layout(QRectF(0, 0, 1280, 720));
        // Narrows the room around its own centre, so the dock stays centred: a width of 330 puts
        // the edges 165 to either side. Top and height stay as the layout gave them.
        if (room_w > 0) {
            const QRectF room = r["dock_room"];
            r.rects["dock_room"] = QRectF(room.center().x() - room_w / 2, room.y(), room_w, room.height());
        }
        return r;
    }
    void set_dock_lifted(bool on) override
    {
        if (Kit::dock_lifted == on) return;
        // The global is set first, as fit() below has to lay out for the new state. The early
        // return above keeps a repeated call from refitting, and makes lifts a count of changes,
        // not of calls.
        Kit::dock_lifted = on;
        ++lifts;
        if (bar) bar->fit();
    }
    bool send(const Dict& op) override
    {
        sent << op;
        return true;
    }
    bool send_cued(const Dict& op, const QString& cue) override
    {
        // Goes on through send(), so sent holds cued ops too and cues tells which way was taken.
        cues << cue;
        return send(op);
    }
    void press(const QString& id, bool solo) override { pressed << id + (solo ? " solo" : ""); }
    PowerRules::Keys keys() const override
    {
        // Each action answers with its first letter, so harden gives H and a test can tell the
        // expected key from the name alone.
        PowerRules::Keys k;
        k.short_of = [](const QString& a) { return a.left(1).toUpper(); };
        k.label_of = [](const QString& a) { return a.left(1).toUpper(); };
        return k;
    }
    bool keys_blocked() const override { return blocked; }
    std::optional<QPointF> pointer() const override { return at; }
};

Dict module(const QString& slot, const QString& kind = QString())
{
    Dict m{{"slot", slot}};
    if (!kind.isEmpty()) m.insert("kind", kind);
    return m;
}

// One ship in space with the fixed powers' modules; held, so that Cut Free is usable.
Dict armed_ship(const Array& more = {})
{
    Array fitted{Var(module("hull_brace")), Var(module("grapple")), Var(module("jam")), Var(module("sensor"))};
    fitted.append(more);
    return Dict{{"id", 11}, {"name", "Kestrel"}, {"in_space", true}, {"held", true}, {"cell", Array{Var(4), Var(4)}},
                {"fitted", fitted}};
}

// These modules all sit in the utility slot and differ by kind alone. Together they add enough
// buttons to overflow a narrow row.
Array gear_modules()
{
    Array out;
    for (const char* kind : {"hardener", "shield_recharger", "thruster", "designator", "spoofer", "painter", "sapper",
                             "spool_damper"})
        out.append(module("utility", kind));
    return out;
}

// A layer, a host and a bar wired together. The order of the members matters: bar takes host in
// its initializer and builds into layer, so both must be made before it and are destroyed after
// it.
struct Rig {
    QWidget layer;
    Host host;
    DockBar bar{host};
    Rig()
    {
        // The lift is global state in Kit, so it is reset here and in the destructor; otherwise a
        // test that ends in combat would start the next one lifted.
        Kit::dock_lifted = false;
        host.bar = &bar;
        layer.resize(1280, 720);
        bar.build(&layer);
        bar.build_powers();
        layer.show();
    }
    ~Rig() { Kit::dock_lifted = false; }
    void sync(const Dict& world)
    {
        // world is set first because active_ship() reads the ship from it. The posted events are
        // then delivered, so that pending layout work is done before a test reads positions.
        host.world = world;
        bar.sync(host.active_ship());
        QCoreApplication::sendPostedEvents();
    }
    QStringList shown() const
    {
        QStringList out;
        // Collected in the order of PowerRules::ORDER, not by position in the row. isHidden()
        // tells whether the button itself was hidden, without regard to its parents.
        for (const QString& id : PowerRules::ORDER)
            if (PowerButton* b = bar.button(id); b && !b->isHidden()) out << id;
        return out;
    }
};

}  // namespace

// After a sync or a press the tests read which buttons show, where they lie and what the host
// recorded. Each test makes its own Rig, so no bar or record is carried over.
class DockBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttons_at_rest_by_situation_data()
    {
        QTest::addColumn<Dict>("world");
        QTest::addColumn<bool>("combat");
        QTest::addColumn<QStringList>("shown");
        const Dict space{{"docked", false}, {"ships", Array{Var(armed_ship())}}};
        QTest::newRow("space, nothing waits")
            << space << false << QStringList{"dock", "deploy", "reinforce", "snare", "jam", "cut_free", "relay", "sweep"};
        // The buttons outside the lifted group give way to More here; in the row before, nothing
        // waits and More is missing.
        QTest::newRow("combat: only the lifted group")
            << space << true << QStringList{"reinforce", "snare", "jam", "cut_free", "more"};
        const Dict docked{{"docked", true},
                          {"station", Dict{{"name", "Haven"}}},
                          {"hold", Dict{{"iron", 3}}},
                          {"ships", Array{Var(armed_ship())}}};
        QTest::newRow("docked with cargo")
            << docked << false
            << QStringList{"undock", "deposit", "fitting", "stash", "industry", "market", "more"};
        Dict empty_hold = docked;
        // Replaces the hold with an empty one, and Deposit is the one button that goes.
        empty_hold.insert("hold", Dict());
        QTest::newRow("docked, empty hold")
            << empty_hold << false << QStringList{"undock", "fitting", "stash", "industry", "market", "more"};
    }
    void buttons_at_rest_by_situation()
    {
        QFETCH(Dict, world);
        QFETCH(bool, combat);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.host.combat = combat;
        rig.sync(world);
        QCOMPARE(rig.shown(), shown);
        // More shows exactly when something waits behind it.
        QCOMPARE(!rig.bar.button("more")->isHidden(), rig.bar.waiting());
        const PowerButton::Look lifted = rig.bar.button("reinforce")->look();
        QCOMPARE(lifted, combat ? PowerButton::Look::Lifted : PowerButton::Look::Item);
        if (world.get_bool("docked")) QCOMPARE(rig.bar.button("undock")->look(), PowerButton::Look::Primary);
    }

    // Every button of the row draws a picture: an icon of the set, a gear glyph or one the
    // widget draws itself; an icon name the set lacks draws nothing.
    void every_button_draws_its_icon()
    {
        Rig rig;
        for (const QString& id : PowerRules::ORDER) {
            PowerButton* b = rig.bar.button(id);
            QVERIFY2(b, qPrintable(id));
            QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            // The canvas starts transparent, so a pixel with any alpha comes from the glyph. More
            // than 20 of the 1024 pixels are asked for, so a stray dot doesn't pass as an icon.
            PowerButton::draw_glyph(p, b->glyph(), QRectF(4, 4, 24, 24), Qt::white);
            p.end();
            int inked = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) inked += qAlpha(canvas.pixel(x, y)) > 0;
            QVERIFY2(inked > 20, qPrintable(id + QStringLiteral(" draws no icon: ") + b->glyph()));
        }
    }

    void the_overflow_hides_from_the_end_but_never_dock_or_undock()
    {
        Rig rig;
        rig.host.room_w = 330;
        Dict ship = armed_ship(gear_modules());
        // One ship is in space and one isn't, with a berth here, so Dock and Undock both have a
        // use and the rule can be tested on both at once.
        rig.sync(Dict{{"docked", false}, {"berth_here", true}, {"ships", Array{Var(ship), Var(Dict{{"id", 12}, {"in_space", false}})}}});
        const QStringList shown = rig.shown();
        QVERIFY(shown.contains("undock") && shown.contains("dock") && shown.contains("more"));
        QVERIFY(!shown.contains("drag"));  // the end goes first
        QVERIFY(rig.bar.row()->one_line_width() <= 330 - 2 * DockBar::PAD.x() - 1);
        // An opened tray never overflows: everything shows, on more lines, the lower edge kept.
        const int bottom = rig.bar.tray()->geometry().bottom();
        rig.bar.toggle_pinned();
        QVERIFY(rig.shown().contains("drag"));
        QVERIFY(rig.bar.row()->height() > 2 * PowerButton::ITEM.height());
        // The same bottom edge with a taller row means that the tray has grown upwards.
        QCOMPARE(rig.bar.tray()->geometry().bottom(), bottom);
    }

    void combat_splits_the_opened_tray_and_folding_restores_the_order()
    {
        Rig rig;
        rig.host.combat = true;
        const Array two_gear{Var(module("utility", "hardener")), Var(module("utility", "thruster"))};
        rig.sync(Dict{{"docked", false}, {"ships", Array{Var(armed_ship(two_gear))}}});
        // Combat alone doesn't split the row; it takes an opened tray as well.
        QVERIFY(!rig.bar.split());
        rig.bar.toggle_pinned();
        QVERIFY(rig.bar.split());
        QCOMPARE(rig.bar.row()->order().first(), rig.bar.spacer_a());
        // The lifted group stands alone on the first line, centred between the spacers.
        const int first = rig.bar.button("reinforce")->y();
        // Tops no more than 20 pixels below Reinforce's count as the first line, and the buttons
        // checked next must lie further down than that. Exact equality isn't asked for.
        for (const QString& id : PowerRules::LIFTED)
            if (PowerButton* b = rig.bar.button(id); b && !b->isHidden()) QVERIFY2(b->y() <= first + 20, qPrintable(id));
        for (const char* id : {"relay", "sweep", "dock", "deploy"})
            QVERIFY2(rig.bar.button(id)->y() > first + 20, id);
        QCOMPARE(rig.bar.spacer_b()->minimumWidth(), rig.bar.spacer_a()->minimumWidth());
        int left = rig.bar.row()->width(), right = 0;
        for (const QString& id : PowerRules::LIFTED)
            if (PowerButton* b = rig.bar.button(id); b && !b->isHidden()) {
                left = std::min(left, b->x());
                // QRect::right() is x + width - 1, so one is added to get the outer edge: x 100
                // and width 50 give 149, and the edge is 150.
                right = std::max(right, b->geometry().right() + 1);
            }
        QVERIFY(std::abs(left - (rig.bar.row()->width() - right)) <= 2);
        rig.bar.toggle_pinned();
        QVERIFY(!rig.bar.split());
        QCOMPARE(rig.bar.row()->order().first(), rig.bar.button("undock"));
        QVERIFY(rig.bar.spacer_a()->isHidden());
    }

    void the_lift_relays_the_hud_once_each_way()
    {
        Rig rig;
        const Dict space{{"docked", false}, {"ships", Array{Var(armed_ship())}}};
        rig.sync(space);
        QCOMPARE(rig.bar.tray()->height(), 62);
        rig.host.combat = true;
        // apply_view() and sync() both run with the new combat state, and together they may change
        // the lift just once. A lift that went up, down and up again would count 3.
        rig.bar.apply_view();
        rig.sync(space);
        QCOMPARE(rig.host.lifts, 1);
        QCOMPARE(rig.bar.tray()->height(), 72);
        rig.host.combat = false;
        rig.bar.apply_view();
        rig.sync(space);
        QCOMPARE(rig.host.lifts, 2);
        QCOMPARE(rig.bar.tray()->height(), 62);
    }

    void fit_comes_to_rest()
    {
        Rig rig;
        rig.sync(Dict{{"docked", false}, {"ships", Array{Var(armed_ship(gear_modules()))}}});
        const QRect row = rig.bar.row()->geometry();
        const QRect tray = rig.bar.tray()->geometry();
        // sorts() must stand still too: equal geometry alone would also come out if fit() sorted
        // the row anew and got the same result.
        const int sorts = rig.bar.row()->sorts();
        rig.bar.fit();
        rig.bar.fit();
        QCOMPARE(rig.bar.row()->geometry(), row);
        QCOMPARE(rig.bar.tray()->geometry(), tray);
        QCOMPARE(rig.bar.row()->sorts(), sorts);
    }

    void hovering_more_opens_the_tray_until_the_pointer_stays_away()
    {
        Rig rig;
        rig.sync(Dict{{"docked", false}, {"ships", Array{Var(Dict{{"id", 1}, {"in_space", true}})}}});
        PowerButton* more = rig.bar.button("more");
        QVERIFY(!more->isHidden());
        rig.host.at = QPointF(more->mapTo(&rig.layer, more->rect().center()));
        rig.bar.tick(0.016);
        QVERIFY(rig.bar.opened());
        QVERIFY(more->lit());
        rig.host.at = QPointF(5, 5);
        // The tray outlasts the pointer for a while: after 0.2 s away it is still open, and the
        // second tick brings the time to 0.4 s and closes it.
        rig.bar.tick(0.2);
        QVERIFY(rig.bar.opened());
        rig.bar.tick(0.2);
        QVERIFY(!rig.bar.opened());
    }

    void presses_send_through_the_host()
    {
        Rig rig;
        Dict ship = armed_ship(gear_modules());
        ship.insert("harden_type", "impact");
        rig.sync(Dict{{"docked", false},
                      {"ships", Array{Var(ship)}},
                      {"enclave_routes", Dict{{"ready", true}, {"found", Array{Var(Dict{{"faction", "breakers"}})}}}}});
        rig.bar.toggle_pinned();
        // Mark and Spoof act on the press itself, so mousePress is enough; the type and enclave
        // buttons get a full click. The right button asks for solo.
        QTest::mousePress(rig.bar.button("mark"), Qt::LeftButton);
        QTest::mousePress(rig.bar.button("spoof"), Qt::RightButton);
        QTest::mousePress(rig.bar.button("reinforce"), Qt::RightButton);
        QTest::mouseClick(rig.bar.button("harden_type"), Qt::LeftButton);
        // One route travels at once.
        QTest::mouseClick(rig.bar.button("enclaves"), Qt::LeftButton);
        // Five presses but four ops: Reinforce goes through the host's press() instead and is
        // found in pressed.
        QCOMPARE(rig.host.sent.size(), 4);
        QCOMPARE(rig.host.sent[0], (Dict{{"op", "mark"}}));
        QCOMPARE(rig.host.sent[1], (Dict{{"op", "spoof"}, {"solo", true}}));
        QCOMPARE(rig.host.sent[2], (Dict{{"op", "harden_type"}, {"type", "phase"}, {"ship", 11}}));
        QCOMPARE(rig.host.sent[3], (Dict{{"op", "enclave_travel"}, {"faction", "breakers"}}));
        QCOMPARE(rig.host.pressed, QStringList{"reinforce solo"});
        // A disabled type button sends nothing while Harden runs.
        ship.insert("harden_at", Kit::server_time() + 30);
        rig.sync(Dict{{"docked", false}, {"ships", Array{Var(ship)}}});
        QVERIFY(rig.bar.button("harden_type")->toolTip().contains("Harden is running"));
        // The direct call goes round the disabled button, so the function itself must refuse while
        // harden_at is still 30 s ahead; the count stays at 4.
        rig.bar.cycle_harden_type();
        QCOMPARE(rig.host.sent.size(), 4);
    }

    void two_routes_open_the_menu_and_deposit_is_cued()
    {
        Rig rig;
        rig.sync(Dict{{"docked", true},
                      {"hold", Dict{{"iron", 2}}},
                      {"ships", Array{Var(armed_ship())}},
                      {"enclave_routes",
                       Dict{{"ready", true},
                            {"found", Array{Var(Dict{{"faction", "raiders"}}), Var(Dict{{"faction", "sentries"}})}}}}});
        QCOMPARE(rig.bar.button("enclaves")->text(), QStringLiteral("Enclaves"));
        QTest::mouseClick(rig.bar.button("enclaves"), Qt::LeftButton);
        // With two routes the click has to leave the choice to the player, so nothing may go out
        // yet.
        QVERIFY(rig.host.sent.isEmpty());
        QMenu* menu = rig.bar.enclave_menu();
        QVERIFY(menu->isVisible());
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 3);  // the section and two routes
        QCOMPARE(items[2]->text(), QStringLiteral("Travel to Sentry Enclave"));
        // trigger() runs the action without a click in the menu, so the popup is still open and is
        // hidden by hand before the next button is clicked.
        items[2]->trigger();
        menu->hide();
        QCOMPARE(rig.host.sent.last(), (Dict{{"op", "enclave_travel"}, {"faction", "sentries"}}));
        QTest::mouseClick(rig.bar.button("deposit"), Qt::LeftButton);
        QCOMPARE(rig.host.sent.last(), (Dict{{"op", "deposit"}}));
        // One cue after two ops: the travel was sent plainly, the deposit with the cue.
        QCOMPARE(rig.host.cues, QStringList{"fit"});
    }

    void keys_run_powers_unless_the_key_map_captures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<Dict>("sent");
        // Each row fills one of the two columns: a power either sends its op itself or goes to
        // press(), and the empty column is not compared.
        QTest::newRow("harden") << "harden" << "" << Dict{{"op", "harden"}};
        QTest::newRow("canopy") << "canopy" << "" << Dict{{"op", "canopy"}};
        QTest::newRow("grapple is snare") << "grapple" << "snare" << Dict{};
        QTest::newRow("reinforce") << "reinforce" << "reinforce" << Dict{};
    }
    void keys_run_powers_unless_the_key_map_captures()
    {
        QFETCH(QString, action);
        QFETCH(QString, pressed);
        QFETCH(Dict, sent);
        Rig rig;
        rig.sync(Dict{{"docked", false}, {"ships", Array{Var(armed_ship())}}});
        rig.host.blocked = true;
        QVERIFY(!rig.bar.run_key(action));
        QVERIFY(rig.host.sent.isEmpty() && rig.host.pressed.isEmpty());
        rig.host.blocked = false;
        // A key sends whether or not its button shows.
        QVERIFY(rig.bar.run_key(action));
        if (!sent.empty()) QCOMPARE(rig.host.sent, QList<Dict>{sent});
        if (!pressed.isEmpty()) QCOMPARE(rig.host.pressed, QStringList{pressed});
        QVERIFY(!rig.bar.run_key(QStringLiteral("zoom_in")));
    }

    void a_rebinding_shows_at_the_next_sync()
    {
        Rig rig;
        const Dict world{{"docked", false}, {"ships", Array{Var(armed_ship(gear_modules()))}}};
        rig.sync(world);
        QCOMPARE(rig.bar.button("harden")->hotkey(), QStringLiteral("H"));
        // The host's key map now answers K for every action.
        struct Rebound : Host {
            // Fills in short_of and leaves label_of unset, which is enough because the hotkey on a
            // button is the short form.
            PowerRules::Keys keys() const override
            {
                PowerRules::Keys k;
                k.short_of = [](const QString&) { return QStringLiteral("K"); };
                return k;
            }
        };
        Rebound other;
        other.world = world;
        DockBar bar(other);
        QWidget layer;
        bar.build(&layer);
        bar.build_powers();
        bar.sync(other.active_ship());
        QCOMPARE(bar.button("harden")->hotkey(), QStringLiteral("K"));
        QCOMPARE(bar.button("reinforce")->hotkey(), QStringLiteral("K"));
    }

    void offline_disables_the_buttons_that_need_the_link()
    {
        Rig rig;
        rig.sync(Dict{{"docked", false}, {"berth_here", true}, {"ships", Array{Var(armed_ship())}}});
        QVERIFY(rig.bar.button("dock")->isEnabled());
        rig.bar.set_offline();
        for (const char* id : {"reinforce", "snare", "jam", "relay", "sweep", "dock", "undock", "deploy"})
            QVERIFY2(!rig.bar.button(id)->isEnabled(), id);
        // Cut Free stays usable without the link, unlike the eight buttons above.
        QVERIFY(rig.bar.button("cut_free")->isEnabled());
        // The same world again: a sync alone brings the buttons back, with no separate call to
        // undo set_offline().
        rig.sync(rig.host.world);
        QVERIFY(rig.bar.button("dock")->isEnabled());
    }
};

QTEST_MAIN(DockBarTest)
#include "dock_bar_test.moc"
