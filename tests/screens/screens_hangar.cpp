// The hangar after a login to the scripted world and a press of Dock: the docked hangar on a
// large desktop, on a narrow one and on a phone (the floor ring under the turned hull
// picture); and the item card standing in a room a stand-in panel gives it, on a desktop and
// on a phone, tall enough that its body scrolls under the foot's fade. Taken in the standard
// contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "art/art.h"
#include "engine/node.h"
#include "hangar/hangar_dock.h"
#include "hangar/hangar_stage.h"
#include "hangar/hangar_status.h"
#include "hangar/hangar_view.h"
#include "hangar/item_inspector.h"
#include "hangar/service_card.h"
#include "hud/dock_bar.h"
#include "hud/hud_layer.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "main/hud/hud.h"
#include "main/hud/hud_item_card.h"
#include "main/root.h"
#include "tests/support/click_at.h"
#include "tests/support/menu_at.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>

using engine::Array;
using engine::Dict;
using engine::Var;

// A panel that gives the item card its room, as the fitting panel does.
class RoomGiver : public QWidget {
    Q_OBJECT
public:
    explicit RoomGiver(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("RoomGiver"));
        engine::Groups::add(this, QString::fromLatin1(ItemInspector::ROOM_GROUP));
    }
    QRectF room;  // in this panel's coordinates
    Q_INVOKABLE QRectF inspector_room() const
    {
        if (!isVisible()) return {};
        return room.translated(QPointF(mapTo(window(), QPoint(0, 0))));
    }
};

namespace {

// The scripted world's pilot whose docking berths the hangar's four ships.
const QString HANGAR_PILOT = QStringLiteral("Wren Haldane");

// The world without its Titan fight, whose panel would stand over the station.
void no_titan(Dict& world)
{
    Dict snap = world.get_dict("snap");
    snap.erase("titan");
    world.insert("snap", Var(snap));
}

// Presses the dock bar's Dock as a player does and waits for the hangar.
bool dock(Client& c)
{
    Hud* hud = c.hud();
    DockBar* bar = hud ? hud->dock_bar() : nullptr;
    if (!bar || !bar->button("dock") || !bar->button("dock")->isEnabled()) return false;
    // The Dock button may wait in the tray on a small view; the press is what matters here.
    QTest::mouseClick(bar->button("dock"), Qt::LeftButton);
    if (!c.pump([&] { return c.scene->root()->snap.get_bool("docked"); })) return false;
    c.settle(30);
    return hud->dock().hangar && hud->dock().hangar->isVisible();
}

// The named parts that overlap one another, and those that stand outside the hangar.
QStringList overlaps(HangarView* hangar)
{
    QStringList names{"HangarDock"};
    for (const char* key : {"fitting", "repair", "insurance", "market", "industry", "stash", "board"})
        names << QStringLiteral("Service_%1").arg(key);
    if (!hangar->dock()->filter_in_row()) names << QStringLiteral("ShipFilter");
    QList<QPair<QString, QRect>> rects;
    QStringList faults;
    for (const QString& n : names) {
        QWidget* w = hangar->findChild<QWidget*>(n);
        if (!w || !w->isVisible()) continue;
        const QRect r(w->mapTo(hangar, QPoint(0, 0)), w->size());
        if (!hangar->rect().contains(r)) faults << n + " reaches outside the hangar";
        rects << qMakePair(n, r);
    }
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (rects[i].second.intersects(rects[j].second)) faults << rects[i].first + " overlaps " + rects[j].first;
    const QRectF cradle = hangar->placed().cradle;
    for (const auto& [n, r] : rects)
        if (QRectF(r).intersects(cradle)) faults << n + " overlaps the cradle";
    return faults;
}

}  // namespace

class ScreensHangar : public ScreensCase {
    Q_OBJECT

public:
    ScreensHangar() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void hangar_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << false << QSize(1920, 1080);
        QTest::newRow("narrow") << false << QSize(600, 900);
        QTest::newRow("phone") << true << PHONE;
    }
    void hangar()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        Client c(phone, no_titan, true, size, true);
        QVERIFY(log_in_world(c, HANGAR_PILOT));
        QVERIFY(dock(c));
        auto* hangar = dynamic_cast<HangarView*>(c.hud()->dock().hangar.data());
        QVERIFY(hangar);
        QCOMPARE(hangar->size(), c.hud()->rects()["centre"].size().toSize());
        // The stage shows the flown ship: on a phone its picture is turned a quarter turn.
        QVERIFY(!hangar->stage()->art().isNull());
        QCOMPARE(hangar->stage()->phone(), phone);
        QVERIFY(!hangar->hero_rect().isEmpty());
        if (phone) QCOMPARE(hangar->stage()->art(), Art::ship(QStringLiteral("humans"), 1).transformed(QTransform().rotate(90.0)));
        QStringList named{"HangarDock", "HangarUndock", "ShipFilter", "PrevShip", "NextShip", "HangarFleet",
                          "DepositHold", "HangarMore"};
        for (const char* key : {"fitting", "repair", "insurance", "market", "industry", "stash", "board"})
            named << QStringLiteral("Service_%1").arg(key);
        const QString name = phone ? QStringLiteral("hangar_phone") : QStringLiteral("hangar_%1x%2").arg(size.width()).arg(size.height());
        // The checks run on the hangar: the HUD's own bars are not this picture's business.
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, name));
        QStringList faults = check_screen(hangar, named, picture);
        faults << overlaps(hangar);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // A newcomer on the scripted world: docks, steps ships with the arrows and Tab, deposits the
    // hold, uses the More menu and undocks; each press reaches the peer as its request and the
    // peer's scripted answer shows.
    void a_newcomer_plays_the_hangar()
    {
        Client c(false, no_titan, true, DESKTOP, true);
        QVERIFY(log_in_world(c, HANGAR_PILOT));
        QVERIFY(dock(c));
        Root* root = c.scene->root();
        auto* hangar = dynamic_cast<HangarView*>(c.hud()->dock().hangar.data());
        QVERIFY(hangar);
        HangarDock* dock = hangar->dock();
        QCOMPARE(hangar->room()->caption_text(), QStringLiteral("KESTREL"));
        auto flown = [root] { return HangarStatus::flown_ship(root->snap).get_int("id"); };
        click_at(&c.window, centre_in(dock->next_button(), &c.window));
        QVERIFY(c.pump([&] { return flown() == 102; }));
        QCOMPARE(c.peer.requests(QStringLiteral("take")).last(), (Dict{{"op", "take"}, {"ship", 102}}));
        c.settle(5);
        QCOMPARE(hangar->room()->caption_text(), QStringLiteral("MARROW"));
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        QTest::keyClick(c.window.windowHandle(), Qt::Key_Tab);
        QVERIFY(c.pump([&] { return flown() == 103; }));
        // Deposit hold empties the holds into the stash.
        QVERIFY(dock->deposit_button()->isEnabled());
        click_at(&c.window, centre_in(dock->deposit_button(), &c.window));
        QVERIFY(c.pump([&] { return !dock->deposit_button()->isEnabled(); }));
        QCOMPARE(c.peer.requests(QStringLiteral("deposit")).size(), 1);
        QCOMPARE(root->snap.get_dict("materials").get_int("ferrite"), 24);
        // The More menu travels to a found Enclave.
        QVERIFY(choose_in_menu(&c.window, dock->more_button(), dock->menu(), QStringLiteral("Travel to Glasswater Enclave")));
        QVERIFY(c.pump([&] { return !c.peer.requests(QStringLiteral("enclave_travel")).isEmpty(); }));
        QCOMPARE(c.peer.requests(QStringLiteral("enclave_travel")).last().get_text("faction"), QStringLiteral("sentries"));
        // Undock: the hangar leaves for the map, the ships in space again.
        click_at(&c.window, centre_in(dock->undock_button(), &c.window));
        QVERIFY(c.pump([&] { return !root->snap.get_bool("docked"); }));
        c.settle(20);
        QVERIFY(hangar->isHidden());
        QVERIFY(root->snap.get_array("ships").first().get_bool("in_space"));
    }

    // The item card in a stand-in room, on a module whose content outgrows it: the body
    // scrolls and the fade shows over the foot.
    void item_card_data() { phone_rows(); }
    void item_card()
    {
        QFETCH(bool, phone);
        Client c(phone, no_titan, true, phone ? PHONE : QSize(1280, 800), true);
        QVERIFY(log_in_world(c, HANGAR_PILOT));
        QVERIFY(dock(c));
        Hud* hud = c.hud();
        ItemInspector* card = HudItemCard::card(*hud);
        QVERIFY(card);
        // The room giver covers the centre, its room short of the card's content.
        auto* giver = new RoomGiver(hud->shell().hud_layer);
        const QRectF sheet = hud->rects()["sheet"];
        giver->setGeometry(sheet.toRect());
        giver->room = QRectF(8, 8, sheet.width() - 16, phone ? sheet.height() - 16 : 420);
        giver->show();
        giver->stackUnder(card);
        // Opened on a stash module with the stand-in's room, as the fitting sheet opens it with its own.
        QPointer<RoomGiver> given(giver);
        card->open_item(Var("m201"), Var(101), c.scene->root()->snap, [given] { return given ? given->inspector_room() : QRectF(); }, true);
        c.settle(10);
        QVERIFY(card->isVisible());
        QVERIFY(card->body_scroll()->verticalScrollBar()->maximum() > 0);
        QVERIFY(card->fade_shows());
        const QRect in_layer(card->mapTo(hud->shell().hud_layer, QPoint(0, 0)), card->size());
        const QRectF room = giver->room.translated(giver->pos());
        QVERIFY2(in_layer.bottom() <= room.bottom() + 1, qPrintable(QStringLiteral("%1 > %2").arg(in_layer.bottom()).arg(room.bottom())));
        QStringList named{"ItemCard", "Head", "Grip", "Title", "Close", "Tags", "Well", "Foot", "FootShade", "Fit"};
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("item_card_%1").arg(phone ? "phone" : "desktop")));
        QStringList faults = check_screen(card, named.mid(1), picture);
        // The open card stands over the HUD's parts it meets; on a desktop the top bar, the
        // capsule, the strips and a hint keep their place over it.
        QStringList under = hud_parts();
        if (!phone)
            for (const char* keeps : {"TopBar", "StatusCapsule", "DuelStrip", "TeamStrip", "OnboardHint"})
                under.removeAll(QLatin1String(keeps));
        faults << check_on_top(&c.window, QStringLiteral("ItemCard"), under) << check_opaque(card, 16);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHangar>(argc, argv); }

#include "screens_hangar.moc"
