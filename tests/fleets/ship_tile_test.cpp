// The ship card: sizes per kind, wing heads and folds, the live tick's repaints, hit flashes,
// the wing badge, presses, drops and the Attack button.

#include "fleets/ship_tile.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "tests/fleets/own_ship_row.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using own_ship_row::NOW;
using own_ship_row::own;

// Builds the payload that drops() feeds to take_drop: a JSON dictionary with the single key
// wing_ship, stored under ShipTile::DRAG_FORMAT. The caller owns the result and must keep it alive
// while the raw pointer is in use.
std::unique_ptr<QMimeData> drag_of(const QString& id)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(ShipTile::DRAG_FORMAT, engine::json::write(Var(Dict{{"wing_ship", id}})));
    return data;
}

// A column of fleet cards as the HUD keeps them, with the arrangement run.
struct Column {
    // Declared before layout, because the layout's initializer takes the address of box. The box
    // also owns the layout and the cards as Qt children, so the pointers below are never deleted
    // by hand.
    QWidget box;
    QVBoxLayout* layout = new QVBoxLayout(&box);
    QList<ShipTile*> cards;
    Column() { box.resize(260, 600); }
    // Makes a friendly card and feeds it its row. The cards list keeps the order of the add calls,
    // while arrange() may reorder the layout, so a test that checks positions must ask the layout.
    ShipTile* add(const Dict& row, bool active = false)
    {
        auto* t = new ShipTile(&box);
        layout->addWidget(t);
        t->set_tile(row, true, active);
        cards << t;
        return t;
    }
    // Heads, order and folds are checked only after this call, so a test repeats it whenever it
    // has changed a row, the active ship or a fold.
    void arrange() { ShipTile::arrange(&box); }
};

}  // namespace

// QtTest runs every private slot as a test, except init, cleanup and the slots ending in _data,
// which supply the table rows for the slot of the same name. init and cleanup run around every
// table row, not just once per slot.
class ShipTileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resets what tests share through statics: the clock, the frame loop and the fold flags.
    // wing_heads_and_folds, for example, ends with Wing 2 folded, which would otherwise reach
    // later tests.
    void init()
    {
        Kit::test_now = NOW;
        // Frames are stepped by hand through run_frame, so paint counts and flash times don't
        // depend on how fast the machine runs.
        engine::FrameLoop::instance().set_manual(true);
        for (int r = 0; r <= 4; ++r) ShipTile::set_wing_folded(r, false);
    }
    // QtTest calls this after a failed test too, so a pinned clock doesn't outlive the test that
    // used it.
    void cleanup() { Kit::test_now = 0.0; }

    // The friendly and threat columns are the flags handed to the card. The expected height
    // depends on them together with what the row itself says.
    void heights_per_kind_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("friendly");
        QTest::addColumn<bool>("threat");
        QTest::addColumn<int>("height");
        QTest::newRow("fleet card") << own("a", "0", 1) << true << false << 43;
        QTest::newRow("station strip") << Dict{{"station", true}, {"name", "Haven"}} << true << false << 24;
        QTest::newRow("structure strip") << Dict{{"structure", true}, {"id", "s"}} << true << false << 24;
        QTest::newRow("contact card") << Dict{{"id", "n"}} << false << false << 43;
        QTest::newRow("threat card") << Dict{{"id", "n"}} << false << true << 100;
        // The threat flag is set here, yet the card keeps 43 and not 100, because the row's pilot
        // and relation entries outrank it.
        QTest::newRow("an allied pilot is never a threat card")
            << Dict{{"id", "p"}, {"pilot", true}, {"relation", "friendly"}} << false << true << 43;
    }
    // Checks the height three ways: on the widget, through the static height_of, and through the
    // choice of face. These must agree, since height_of gives the height without needing a card.
    void heights_per_kind()
    {
        QFETCH(Dict, row);
        QFETCH(bool, friendly);
        QFETCH(bool, threat);
        QFETCH(int, height);
        // Both passes expect the same height, so compact mode must not change a card's size.
        for (bool compact : {false, true}) {
            ShipTile t;
            t.set_compact(compact);
            t.set_threat(threat);
            t.set_tile(row, friendly, false);
            QCOMPARE(t.height(), height);
            QCOMPARE(t.width(), ShipTile::W);
            QCOMPARE(ShipTile::height_of(row, friendly, threat), height);
            // The threat face is chosen by the same height.
            QCOMPARE(t.threat_face(), height == 100);
        }
    }

    // Covers when a wing gets a head, which card carries it, and how a fold shrinks that card and
    // hides the others.
    void wing_heads_and_folds()
    {
        {
            // Unassigned ships only: no heads.
            Column c;
            c.add(own("a", "0", 1));
            c.add(own("b", "0", 2));
            c.arrange();
            for (ShipTile* t : c.cards) QVERIFY(!t->head());
        }
        // Only Wing 2: one head over both, with the count; the cards sort by ship number.
        Column c;
        // Added in the wrong order on purpose: ship 2 goes in before ship 1, so finding ship 1 at
        // layout index 0 proves that arrange() sorted them.
        ShipTile* second = c.add(own("b", "2", 2));
        ShipTile* first = c.add(own("a", "2", 1));
        c.arrange();
        QCOMPARE(c.layout->itemAt(0)->widget(), first);
        QVERIFY(first->head() && !second->head());
        // 61 is the plain 43 px card plus the 18 px head band that remains alone once the wing is
        // folded.
        QCOMPARE(first->height_for(), 61);
        QCOMPARE(first->height(), 61);
        // The point at y = 5 lies inside the 18 px head band, so the tooltip is the wing's and not
        // the ship's.
        QVERIFY(first->tip_at(QPointF(100, 5)).startsWith("Wing 2: 2 ships. Click to fold away its cards."));
        // A left press on the head folds the wing for every card: only the head band shows.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(100, 5));
        // The fold flag is kept per wing in static state and is already set after the click; the
        // cards are checked against it only after the next arrange().
        QVERIFY(ShipTile::wing_folded(2));
        c.arrange();
        QVERIFY(first->folded());
        QCOMPARE(first->height(), 18);
        QVERIFY(second->isHidden());
    }

    // The fold flag is a wish that the active ship overrides. It stays set throughout this test,
    // so moving the active ship elsewhere is enough to close the wing.
    void a_folded_wing_with_the_active_ship_stays_open()
    {
        Column c;
        Dict held = own("a", "1", 1);
        held.insert("held", true);
        // Gives the wing a second risk beside the held ship, so the check at the end shows which
        // one the folded head picks.
        Dict lowhull = own("b", "1", 2);
        lowhull.insert("hull", 10.0);
        ShipTile* a = c.add(held, true);
        ShipTile* b = c.add(lowhull);
        c.add(own("c", "0", 3));
        ShipTile::set_wing_folded(1, true);
        c.arrange();
        QVERIFY(a->head() && !a->folded() && !b->isHidden());
        QVERIFY(a->tip_at(QPointF(100, 5)).contains("Stays open while it holds the active ship"));
        // Once the active ship is elsewhere the wing folds, showing its worst risk.
        a->set_tile(held, true, false);
        c.arrange();
        QVERIFY(a->folded());
        QVERIFY(b->isHidden());
        // The held state wins over the other ship's hull of 10, so the head reads GRAPPLED.
        QCOMPARE(a->risk().text, QStringLiteral("GRAPPLED"));
    }

    // Feeding equal rows must cause no repaint, which matters because rows are handed over again
    // and again.
    void an_unchanged_row_costs_nothing()
    {
        QWidget host;
        // The host counts as shown and its children get paint events, but no window appears on the
        // screen.
        host.setAttribute(Qt::WA_DontShowOnScreen);
        auto* t = new ShipTile(&host);
        host.show();
        t->set_tile(own("a", "0", 1), true, false);
        QCoreApplication::processEvents();
        const int paints = t->paints();
        // Without a first paint the final comparison would be 0 against 0 and prove nothing.
        QVERIFY(paints > 0);
        QVERIFY(!t->ticking());
        for (int i = 0; i < 5; ++i) {
            // A fresh dictionary is built on each pass, so the card has to compare contents;
            // recognising the same object would not be enough.
            t->set_tile(own("a", "0", 1), true, false);
            engine::FrameLoop::instance().run_frame(0.05);
            QCoreApplication::processEvents();
        }
        QCOMPARE(t->paints(), paints);
    }

    // The live tick repaints only when what the card shows changes.
    void the_live_tick_repaints_only_on_change()
    {
        QWidget host;
        host.setAttribute(Qt::WA_DontShowOnScreen);
        auto* t = new ShipTile(&host);
        host.show();
        // A shield that regenerates too slowly to move its shown figure: the tick runs, but
        // never repaints.
        Dict slow = own("a", "0", 1);
        // The 20 steps of 0.05 s below add up to 1 s, far too little at this rate to change the
        // rounded figure.
        slow.insert("shield_rate", 0.0001);
        // Dates the pools at the pinned clock, so regeneration starts from the beginning of the
        // test.
        slow.insert("pool_t", NOW);
        t->set_tile(slow, true, false);
        QCoreApplication::processEvents();
        QVERIFY(t->ticking());
        int before = t->paints();
        for (int i = 0; i < 20; ++i) {
            // The clock and the frame must both move: the clock supplies the time the card works
            // with, and run_frame makes the tick run.
            Kit::test_now += 0.05;
            engine::FrameLoop::instance().run_frame(0.05);
            QCoreApplication::processEvents();
        }
        QCOMPARE(t->paints(), before);
        // A contact jammed for a little longer than 0.3 s: one repaint per 0.1 s step while its
        // state word counts down, none once it ended and the tick stops within a step.
        auto* c = new ShipTile(&host);
        // Needed because the host is already visible: Qt keeps a child hidden when it is added to
        // a shown parent until it is shown itself.
        c->show();
        c->set_tile(Dict{{"id", "n"}, {"jam_at", Kit::test_now + 0.32}}, false, false);
        QCoreApplication::processEvents();
        before = c->paints();
        // Eight steps of 0.1 s reach 0.8 s, well past the 0.32 s jam, so the loop covers the
        // countdown, its end and some idle frames.
        for (int i = 0; i < 8; ++i) {
            Kit::test_now += 0.1;
            engine::FrameLoop::instance().run_frame(0.1);
            QCoreApplication::processEvents();
        }
        const int during = c->paints() - before;
        // After the steps 0.22, 0.12 and 0.02 s remain, and the fourth step finds the jam over.
        // That makes about four repaints, and the range allows one either way.
        QVERIFY2(during >= 3 && during <= 5, qPrintable(QString::number(during)));
        QVERIFY(!c->ticking());
        before = c->paints();
        // The clock stands still here; frames alone must not repaint a card whose tick has
        // stopped.
        for (int i = 0; i < 5; ++i) {
            engine::FrameLoop::instance().run_frame(0.1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(c->paints(), before);
    }

    // A flash needs a lower hull on the same ship with the same capacity. The steps below change
    // one of these conditions at a time, each starting from the row set before it.
    void hit_flashes()
    {
        ShipTile t;
        Dict row = own("a", "0", 1);
        t.set_tile(row, true, false);
        // A drop with a changed capacity does not flash.
        Dict bigger = row;
        bigger.insert("hull", 60.0);
        bigger.insert("hull_max", 120.0);
        t.set_tile(bigger, true, false);
        // The hull falls from 80 of 100 to 60 of 120, but the changed maximum makes it a refit and
        // not a hit.
        QCOMPARE(t.hull_flash(), 0.0);
        // A hit flashes from the ratio before it.
        Dict hit = bigger;
        hit.insert("hull", 30.0);
        t.set_tile(hit, true, false);
        QCOMPARE(t.hull_flash(), ShipTile::FLASH_S);
        // The ratio before the hit is 60 / 120 = 0.5; the hit itself leaves 30 / 120 = 0.25.
        QCOMPARE(t.hull_from(), 0.5);
        // A second hit while it runs restarts it and keeps the higher "from".
        engine::FrameLoop::instance().run_frame(0.2);
        Dict again = hit;
        again.insert("hull", 24.0);
        t.set_tile(again, true, false);
        QCOMPARE(t.hull_flash(), ShipTile::FLASH_S);
        // The ratio just before this second hit was 0.25, but the running flash keeps its higher
        // start of 0.5, so the bar shows the whole loss.
        QCOMPARE(t.hull_from(), 0.5);
        // A pooled card handed another contact never flashes.
        ShipTile pooled;
        pooled.set_tile(Dict{{"id", "x"}, {"hull", 100.0}, {"hull_max", 100.0}}, false, false);
        // The hull drops from 100 to 10 with an equal maximum, so only the changed id holds the
        // flash back.
        pooled.set_tile(Dict{{"id", "y"}, {"hull", 10.0}, {"hull_max", 100.0}}, false, false);
        QCOMPARE(pooled.hull_flash(), 0.0);
    }

    void the_badge_needs_a_listener()
    {
        ShipTile t;
        t.set_tile(own("a", "1", 1), true, false);
        QVERIFY(!t.has_badge());
        QVERIFY(t.badge_rect().isEmpty());
        // The spy is itself a connection to wing_menu_asked, so this line both records the signal
        // and makes the badge appear.
        QSignalSpy menu(&t, &ShipTile::wing_menu_asked);
        QSignalSpy chosen(&t, &ShipTile::chosen);
        QCOMPARE(t.badge_text(), QStringLiteral("W1"));
        QVERIFY(t.has_badge());
        QCOMPARE(t.badge_rect(), QRectF(208, 3, 32, 14));
        // A right press on the badge opens the wing menu and takes no ship.
        QTest::mouseClick(&t, Qt::RightButton, {}, t.badge_rect().center().toPoint());
        // On the rest of the card a right press also emits chosen, as presses() shows; the badge
        // must take the press before that happens.
        QCOMPARE(menu.size(), 1);
        QCOMPARE(chosen.size(), 0);
    }

    void presses_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QStringList>("signals");
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << QStringList{"chosen"};
        QTest::newRow("shift left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << QStringList{"picked"};
        // The order counts: the ship is chosen first, so the menu opens for a ship that is already
        // taken.
        QTest::newRow("right") << int(Qt::RightButton) << 0 << QStringList{"chosen", "menu_asked"};
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << QStringList{};
    }
    void presses()
    {
        QFETCH(int, button);
        QFETCH(int, mods);
        ShipTile t;
        t.set_tile(own("a", "0", 1), true, false);
        QStringList got;
        // The three signals write to one list because separate spies would count them but lose
        // their order.
        connect(&t, &ShipTile::chosen, this, [&] { got << "chosen"; });
        connect(&t, &ShipTile::picked, this, [&] { got << "picked"; });
        connect(&t, &ShipTile::menu_asked, this, [&] { got << "menu_asked"; });
        QTest::mouseClick(&t, Qt::MouseButton(button), Qt::KeyboardModifiers(mods), QPoint(100, 30));
        QTEST(got, "signals");
    }

    // Drops are taken only from this client's own fleet cards, for the card's own ship id.
    void drops_data()
    {
        QTest::addColumn<QString>("source");  // "card", "none", "contact", "forged"
        QTest::addColumn<QString>("target_wing");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("slot");  // "" when refused
        QTest::newRow("another ship's card onto Wing 1") << "card" << "1" << "b" << "1";
        QTest::newRow("its own card") << "self" << "1" << "a" << "";
        QTest::newRow("onto an unassigned card") << "card" << "0" << "b" << "";
        QTest::newRow("from outside the client") << "none" << "1" << "b" << "";
        QTest::newRow("from a contact card") << "contact" << "1" << "b" << "";
        // The source is the card of ship b while the data says zz; the id in the data must match
        // the card that the drag came from.
        QTest::newRow("data naming another ship than its source") << "card" << "1" << "zz" << "";
    }
    void drops()
    {
        QFETCH(QString, source);
        QFETCH(QString, target_wing);
        QFETCH(QString, dragged);
        QFETCH(QString, slot);
        ShipTile target, from, contact;
        target.set_tile(own("a", target_wing, 1), true, false);
        from.set_tile(own("b", "2", 2), true, false);
        // This contact has the same id as the dragged ship, so the refusal has to come from the
        // kind of card and not from an id mismatch.
        contact.set_tile(Dict{{"id", "b"}}, false, false);
        connect(&target, &ShipTile::wing_menu_asked, this, [] {});
        QSignalSpy asked(&target, &ShipTile::wing_drop_asked);
        // A null source stands for a drag that began outside this process, for which Qt reports no
        // source object.
        const QObject* src = source == "card" ? static_cast<QObject*>(&from)
                             : source == "self" ? static_cast<QObject*>(&target)
                             : source == "contact" ? static_cast<QObject*>(&contact)
                                                   : nullptr;
        const auto data = drag_of(dragged);
        // Calls the drop logic directly, without a real drag. The return value must agree with the
        // signal: true with exactly one wing_drop_asked, false with none.
        QCOMPARE(target.take_drop(src, data.get()), !slot.isEmpty());
        if (slot.isEmpty()) QCOMPARE(asked.size(), 0);
        else {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0][0].toString(), dragged);
            QCOMPARE(asked[0][1].toString(), slot);
        }
    }

    void the_attack_button_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("text");  // "" when hidden
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain contact") << Dict{{"id", "n"}} << "" << "Attack" << true;
        QTest::newRow("safe: disabled, says why") << Dict{{"id", "n"}, {"safe", "Layer 1 is safe."}} << "" << "Safe" << false;
        QTest::newRow("the locked contact") << Dict{{"id", "n"}, {"locking", true}} << "" << "Stop" << true;
        // Same row as the one above; the wing in view alone turns Stop back into Attack, since the
        // lock does not speak for that wing.
        QTest::newRow("the locked contact with a wing in view") << Dict{{"id", "n"}, {"locking", true}} << "2" << "Attack" << true;
        QTest::newRow("allied pilot") << Dict{{"id", "p"}, {"pilot", true}, {"relation", "fireteam"}} << "" << "" << false;
    }
    void the_attack_button()
    {
        QFETCH(Dict, row);
        QFETCH(QString, view);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        // The hook is static and shared by all cards. It is needed only while set_tile runs and is
        // cleared right after, before any check can return early and leave it set for later tests.
        ShipTile::view_wing_of = [view] { return view; };
        ShipTile t;
        t.set_tile(row, false, false);
        ShipTile::view_wing_of = {};
        // isHidden is used because the card has not been shown yet: isVisible would be false even
        // for a button that is meant to appear.
        QCOMPARE(!t.attack_button()->isHidden(), !text.isEmpty());
        if (text.isEmpty()) return;
        QCOMPARE(t.attack_button()->text(), text);
        QCOMPARE(t.attack_button()->isEnabled(), enabled);
        if (!enabled) QCOMPARE(t.attack_button()->toolTip(), QStringLiteral("Layer 1 is safe."));
        if (enabled) {
            QSignalSpy asked(&t, &ShipTile::attack_asked);
            t.show();
            QTest::mouseClick(t.attack_button(), Qt::RightButton);
            QCOMPARE(asked.size(), 1);
            // The signal's argument is true for a right press on the button.
            QCOMPARE(asked[0][0].toBool(), true);
        }
    }

    void the_beacon_shows_for_a_ready_dreadnought_in_space()
    {
        ShipTile t;
        Dict row = own("a", "0", 1);
        row.insert("beacon_ready", true);
        t.set_tile(row, true, false);
        QVERIFY(!t.beacon_button()->isHidden());
        // Readiness alone is not enough: beacon_ready is still true here, and leaving space must
        // hide the button.
        row.insert("in_space", false);
        t.set_tile(row, true, false);
        QVERIFY(t.beacon_button()->isHidden());
    }

    // The Beacon stands clear of the state word ("CONTACT" ends before it) and of the wing badge.
    void the_beacon_covers_neither_the_state_nor_the_badge_data()
    {
        QTest::addColumn<bool>("badge");
        QTest::newRow("alone") << false;
        QTest::newRow("in a wing") << true;
    }
    void the_beacon_covers_neither_the_state_nor_the_badge()
    {
        QFETCH(bool, badge);
        ShipTile t;
        // A wing badge needs a listener on wing_menu_asked, so an empty slot is enough to make it
        // appear.
        if (badge) QObject::connect(&t, &ShipTile::wing_menu_asked, &t, [] {});
        Dict row = own("a", badge ? "1" : "0", 1);
        row.insert("beacon_ready", true);
        row.insert("contact", true);
        t.set_tile(row, true, false);
        if (badge) t.set_wing(true, false, 2, false, {}, false);
        // Renders the card off screen, so that state_rect below reflects a painted face.
        t.grab();
        const QRect beacon = t.beacon_button()->geometry();
        QVERIFY(!t.beacon_button()->isHidden());
        QVERIFY(!t.state_rect().isEmpty());
        QVERIFY2(t.state_rect().right() <= beacon.left(),
                 qPrintable(QStringLiteral("state ends %1, beacon starts %2").arg(t.state_rect().right()).arg(beacon.left())));
        QCOMPARE(t.has_badge(), badge);
        if (badge) QVERIFY(!QRectF(beacon).intersects(t.badge_rect()));
    }

    void own_ship_tooltip()
    {
        ShipTile t;
        Dict row = own("a", "0", 1);
        row.insert("label", QStringLiteral("Kite"));
        row.insert("faction", "raiders");
        row.insert("insured", false);
        row.insert("contact", true);
        t.set_tile(row, true, true);
        // value() yields an empty string for a missing line, so a tooltip that is too short fails
        // the comparison instead of crashing the test.
        const QStringList lines = t.tip_text().split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("Kite"));
        QCOMPARE(lines.value(1), QStringLiteral("Powers   3,4  Move 0.75 s"));
        QCOMPARE(lines.value(2), QStringLiteral("Shield 40 / 50   Hull 80 / 100   Battery 0"));
        QCOMPARE(lines.value(3), QStringLiteral("Raider hull, uninsured (Fitting > Insure), contact"));
        QCOMPARE(lines.value(4), QStringLiteral("Click: take control. Shift+click: pick for orders."));
    }

    void names_fit_their_room()
    {
        QFont f = Kit::body_font();
        f.setPixelSize(13);
        const QFontMetricsF m(f);
        // With 4 px too little, the first word is cut with an ellipsis and the last word, the
        // ship's class, stays whole.
        const QString fitted = ShipTile::row_name(f, "Raider Dreadnought", m.horizontalAdvance("Raider Dreadnought") - 4);
        QVERIFY2(fitted.endsWith(" Dreadnought") && fitted.contains(QChar(0x2026)), qPrintable(fitted));
        // With room for little more than the last word, the first word goes entirely and leaves no
        // ellipsis behind.
        QCOMPARE(ShipTile::row_name(f, "Raider Dreadnought", m.horizontalAdvance("Dreadnought") + 2),
                 QStringLiteral("Dreadnought"));
        QCOMPARE(ShipTile::fit(f, "Kite", 200), QStringLiteral("Kite"));
        // Even 1 px of room yields the first letter and an ellipsis, so the result is never empty
        // but can be wider than the room given.
        QCOMPARE(ShipTile::fit(f, "Kestrel", 1), QStringLiteral("K") + QChar(0x2026));
    }

    // A fleet card with its wing badge shows a long name whole: the quiet role word gives way
    // to it, and comes back beside a short name.
    void a_long_name_takes_the_quiet_words_room()
    {
        // Takes the card by reference because widgets can't be copied and the caller reads
        // shown_name after the grab.
        auto card = [](const QString& name, ShipTile& t) {
            Dict row = own("101", "1", 1);
            row.insert("name", name);
            QObject::connect(&t, &ShipTile::wing_menu_asked, &t, [] {});
            t.set_tile(row, true, false);
            t.set_wing(true, false, 2, false, {}, false);
            t.grab();
        };
        ShipTile a;
        card(QStringLiteral("Vagrant Starling"), a);
        QVERIFY(a.has_badge());
        QCOMPARE(a.shown_name(), QStringLiteral("Vagrant Starling"));
        ShipTile b;
        card(QStringLiteral("Kite"), b);
        QCOMPARE(b.shown_name(), QStringLiteral("Kite"));
    }

    // The leader tag shrinks from LEADER to LDR to L as the state word takes the name's room,
    // and is left out once even L would leave the name less than 8 px.
    void the_leader_tag_shrinks_with_the_room()
    {
        QList<double> widths;
        // The order matters: the later check expects the tag never to widen from one state to the
        // next, so a new state belongs where its word fits by width.
        const QList<Dict> states{Dict{}, Dict{{"captain", true}}, Dict{{"boss", true}},
                                 Dict{{"spool", true}, {"spool_at", NOW + 5}, {"spool_edge", 1}},
                                 Dict{{"painted_at", NOW + 5}, {"spool", true}, {"spool_at", NOW + 5}, {"spool_edge", 3}}};
        for (const Dict& state : states) {
            Dict row = state;
            row.insert("id", "n");
            row.insert("name", "Skiff");
            row.insert("detail", 1);
            row.insert("lead", true);
            ShipTile t;
            t.set_tile(row, false, false);
            t.grab();  // paints the face
            widths << t.lead_rect().width();
            // Once the tag is left out its rectangle is empty, and there is no spot left to ask
            // for the tooltip.
            if (!t.lead_rect().isEmpty())
                QCOMPARE(t.tip_at(t.lead_rect().center()), QStringLiteral("Leader: this NPC leads its squad or fireteam."));
        }
        QVERIFY(widths[0] > 0);
        // Neighbouring states may share a tag width, so equality passes here; the check after the
        // loop then demands a real shrink between the first and last state.
        for (int i = 1; i < widths.size(); ++i) QVERIFY(widths[i] <= widths[i - 1]);
        QVERIFY(widths.last() < widths.first());
        // A pilot never carries the tag.
        ShipTile pilot;
        pilot.set_tile(Dict{{"id", "p"}, {"name", "Ash"}, {"pilot", true}, {"lead", true}}, false, false);
        pilot.grab();
        QVERIFY(pilot.lead_rect().isEmpty());
    }
};

// Supplies main with the application object that widgets need before they can be created.
QTEST_MAIN(ShipTileTest)
#include "ship_tile_test.moc"
