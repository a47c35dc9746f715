// The fleets family after a login to the scripted world: fleet, contact and threat cards, the
// command bar and the own-ship strip, the fleets sheet with its reviews, the inspect sheet, and
// the cards in the older look. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "fleets/command_bar.h"
#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"
#include "fleets/ship_rows.h"
#include "fleets/ship_strip.h"
#include "fleets/ship_tile.h"
#include "hud/hud_layer.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/fleet_screens.h"
#include "main/hud/hud.h"
#include "main/root.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A scanned pilot beside the fleet, for the inspect sheet on a contact.
void with_scanned_pilot(Dict& world)
{
    // The edit works on local Dict and Array objects, so both have to be written back, inner
    // before outer: the list goes into snap, then snap into world. Leaving out either insert would
    // leave the world without the pilot.
    Dict snap = world.get_dict("snap");
    Array npcs = snap.get_array("npcs");
    // Id 5102 is the key the sheet tests use: they open the inspect sheet with "5102", and
    // fleet_sheets_more later filters the same id out of the contacts. A change here has to be
    // made there too.
    npcs << Var(Dict{{"id", 5102}, {"name", "Vex Harrow"}, {"pilot", true}, {"relation", "hostile"},
                     {"faction", "raiders"}, {"class_id", 2}, {"detail", 2}, {"cell", Var(Array{Var(13), Var(9)})},
                     {"hull", 420}, {"hull_max", 600}, {"shield", 100}, {"shield_max", 240},
                     {"group", "Ember Wake"}, {"damage", "plasma"}});
    snap.insert("npcs", Var(npcs));
    world.insert("snap", Var(snap));
}

}  // namespace

// Qt Test pairs each slot here with the slot of the same name ending in _data, and runs it once
// per row that slot adds. Each run builds its own Client and logs in again, so an edit to one
// world does not carry into the next row. Q_OBJECT in a .cpp file is why the .moc include stands
// at the end.
class ScreensFleets : public ScreensCase {
    Q_OBJECT

public:
    ScreensFleets() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // ---------------------------------------------------------------- fleets

    // The fleet cards in the fleet column, contact and threat cards (police among them), the
    // command bar and the own-ship strip, on the scripted world's HUD after a login.
    void fleets_data()
    {
        // The column names and types have to match the QFETCH lines in fleets(), which look the
        // values up by name.
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        // Four parts in two sizes, less the phone strip, give seven rows, named like
        // fleet_cards_desktop and command_bar_phone.
        for (const char* part : {"fleet_cards", "contact_cards", "command_bar", "ship_strip"})
            for (bool phone : {false, true}) {
                // The part is a plain char pointer here; wrapping it in QByteArray compares the
                // text, where == on two pointers would compare addresses.
                if (phone && QByteArray(part) == "ship_strip") continue;  // the strip is a desktop part
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
            }
    }
    void fleets()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        // More contact data than the world's three NPCs: a police ship, a pilot and the threat.
        auto script = [](Dict& world) {
            Dict snap = world.get_dict("snap");
            Array npcs = snap.get_array("npcs");
            // This entry carries no relation key, unlike the pilot below, so its card has only the
            // faction to mark it as police.
            npcs << Var(Dict{{"id", 5101}, {"name", "Constabulary Cutter"}, {"faction", "constabulary"}, {"class_id", 1},
                             {"detail", 1}, {"cell", Var(Array{Var(12), Var(10)})}, {"hull", 700}, {"hull_max", 900},
                             {"shield", 200}, {"shield_max", 300}});
            // The name holds U+202E, the right-to-left override. Text drawn with it in force would
            // show the last three letters as "our", so the picture also covers a name with a
            // direction control in it. The escape takes exactly four hex digits, so the r that
            // follows is already a letter of the name.
            npcs << Var(Dict{{"id", 5102}, {"name", "Vex\u202Eruo"}, {"pilot", true}, {"relation", "hostile"},
                             {"faction", "raiders"}, {"detail", 1}, {"cell", Var(Array{Var(13), Var(9)})}, {"hull", 220},
                             {"hull_max", 600}, {"group", "Ember Wake"}, {"damage", "plasma"}, {"snare_ready", true}});
            snap.insert("npcs", Var(npcs));
            // The tracked id repeats the pilot's id above; the contact cards below pass this snap
            // to tracked_id and hand the result to derive_contact.
            snap.insert("track", Var(Dict{{"id", 5102}}));
            world.insert("snap", Var(snap));
        };
        Client c(phone, script, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        // A failed QVERIFY returns from the slot, so the pointers can be used freely from here on.
        QVERIFY(hud && hud->fleets);
        c.settle(20);
        QStringList named;
        if (part == "fleet_cards") {
            if (phone) {
                // On a phone the fleet column sits in a drawer, which has to be open, and given
                // time to settle, before its cards can be in the picture.
                hud->_open_drawer(QStringLiteral("fleet_col"), true);
                c.settle(40);
            }
            // The count is tied to the scripted world's fleet; a ship added to or taken from that
            // world changes it.
            QVERIFY(hud->fleets->cards().size() == 4);
            named << "FleetCard" << "NewWing";
        } else if (part == "contact_cards") {
            // The contact cards of the world's contacts, stacked as the contact columns stack them.
            auto* column = new QWidget(static_cast<QWidget*>(hud->shell().hud_layer));
            column->setObjectName("ContactCards");
            // The desktop column borrows its corner and height from the HUD's own contact box,
            // while the phone gets a fixed box at 8,8 that is 440 high. The width is one card in
            // both cases, whatever the contact box measures.
            const QRectF box = phone ? QRectF(8, 8, ShipTile::W, 440) : hud->rects()["contact_box"];
            column->setGeometry(QRectF(box.topLeft(), QSizeF(ShipTile::W, box.height())).toRect());
            const Dict& snap = root->snap;
            const Dict active = ShipRows::active_ship(snap);
            const QString tracked = ShipRows::tracked_id(snap, QString());
            int top = 0;
            for (const Var& v : snap.get_array("npcs")) {
                const Dict row = ShipRows::derive_contact(v.to_dict(), active, tracked);
                ShipTile* card = ShipTile::make_contact(column);
                // Only a desktop row can show the larger threat form; on a phone a marked contact
                // keeps the compact card.
                const bool threat = !phone && row.get_bool("marked");
                card->set_threat(threat);
                card->set_compact(phone);
                card->set_tile(row, false, false);
                card->move(0, top);
                card->show();
                // The step has to be asked with the same threat flag the card was given, since
                // cards are placed by hand and each one starts where the step of the last one
                // ends.
                top += ShipTile::step_for(threat);
            }
            // The column was created under a layer that is already on screen, so Qt keeps it
            // hidden until it is shown explicitly; raising it puts it above its sibling widgets.
            column->show();
            column->raise();
            named << "ContactCards" << "ContactCard" << "Attack";
        } else if (part == "command_bar") {
            // The value is set before the settle, so the bar has had its frames to appear by the
            // time its visibility is checked.
            hud->strips().command_left = 30.0;
            c.settle(30);
            QVERIFY(hud->strips().command_bar && hud->strips().command_bar->isVisible());
            named << "CommandBar" << "OrdersRow" << "Order_follow" << "TargetLine";
            if (!phone) named << "Wing1" << "Fire_engage" << "OneWing";
        } else {
            // The strip shows while a centre screen covers the map.
            hud->fleets->strip_wanted = [] { return true; };
            c.settle(4);
            named << "ShipStrip" << "Ship1" << "Ship4";
        }
        // The names gathered above go to the shot along with the picture name, for example
        // fleets_command_bar_phone, so each branch must list only widgets that its own state
        // really shows.
        const Shot shot = shoot(c, QStringLiteral("fleets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- fleets sheet and inspect

    // The stored fleets sheet of the scripted world, the same sheet with the restock review open
    // after docking, and the inspect sheet on an own ship and on a scanned contact.
    void fleet_sheets_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        // No part is skipped here, so four parts in two sizes give eight rows.
        for (const char* part : {"fleets", "review", "inspect_own", "inspect_contact"})
            for (bool phone : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, phone ? "phone" : "desktop"))) << part << phone;
    }
    void fleet_sheets()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        // The desktop rows use a fixed 1600 by 900 window instead of DESKTOP, which gives the
        // sheet its wide layout.
        Client c(phone, with_scanned_pilot, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud && hud->fleets && hud->fleets->screens());
        FleetScreens* screens = hud->fleets->screens();
        c.settle(30);
        QStringList named;
        if (part == "fleets" || part == "review") {
            if (part == "review") {
                // The counter is read before the order is sent, so a refresh that comes quickly
                // still counts. With 7 before, the wait ends once the counter reaches 8, and the
                // sheet then opens on the docked state.
                const int before = hud->refreshes;
                QVERIFY(root->_send(Dict{{"op", "dock"}}));
                QVERIFY(c.pump([&] { return hud->refreshes > before; }));
            }
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            FleetsPanel* panel = screens->panel();
            QVERIFY(panel && panel->isVisible());
            named << "FleetsPanel" << "Fleet_0";
            if (part == "review") {
                auto* restock = panel->findChild<QAbstractButton*>("Restock");
                // The enabled check matters because click() on a disabled button does nothing, and
                // the failure would then only show up later as a review that did not open.
                QVERIFY(restock && restock->isEnabled());
                restock->click();
                c.settle(20);
                QVERIFY(panel->review_box()->is_open());
                named << "Review";
                // Restock through the scripted world; the picture keeps the review open.
                if (phone) {
                    // Only the phone row confirms the review and carries the restock through; the
                    // desktop row stops with the review open and takes its picture there.
                    panel->review_box()->primary_button()->click();
                    // The button is looked up afresh on every poll. The earlier restock pointer
                    // must not be used after this point, as the wait is for that very button to
                    // go.
                    QVERIFY(c.pump([&] { return !panel->findChild<QAbstractButton*>("Restock"); }));
                    QVERIFY(c.pump([&] {
                        return panel->status_line()->text() == QStringLiteral("Restocked 1 lost slot of Vanguard.");
                    }));
                    // The list is replaced, not extended: the review has been confirmed and is no
                    // longer expected in the picture.
                    named = QStringList{"FleetsPanel"};
                    // The result was read above; the toast would cover the picture's foot.
                    panel->status_line()->clear();
                    c.settle(10);
                }
            } else {
                // Rename the reserve fleet through the scripted world.
                if (phone) {
                    // The same call does two jobs: the first press puts up the edit field for the
                    // fleet at index 1, and the second, once the text is in, sends the new name.
                    // The field therefore has to be looked up between the two.
                    panel->press_rename(1);
                    auto* field = panel->findChild<QLineEdit*>("RenameField");
                    QVERIFY(field);
                    field->setText(QStringLiteral("Outriders"));
                    panel->press_rename(1);
                    // The wait reads the client's snapshot, so it ends when the new name has come
                    // back from the world and not merely when the panel shows it. The type and
                    // size tests come first, so a snapshot with fewer than two fleets keeps
                    // waiting instead of indexing past the end. Row 1 is the index given to
                    // press_rename.
                    QVERIFY(c.pump([&] {
                        const Var& rows = root->snap.get_dict("fleets").value("rows");
                        return rows.is_array() && rows.array().size() > 1 &&
                               rows.array()[1].get_text("name") == QStringLiteral("Outriders");
                    }));
                    c.settle(10);
                    QVERIFY(c.pump([&] { return panel->status_line()->text() == QStringLiteral("Fleet renamed."); }));
                    panel->status_line()->clear();
                    c.settle(10);
                }
            }
        } else {
            // Both ids are passed as text, though the contact's is stored as a number in the
            // world; the own flag tells the sheet which kind of ship is meant.
            const bool own = part == "inspect_own";
            hud->screens().open(QStringLiteral("inspect"), Dict{{"ship", own ? "101" : "5102"}, {"own", own}});
            c.settle(20);
            ShipInspect* sheet = screens->inspect();
            QVERIFY(sheet && sheet->isVisible());
            named << "ShipInspect" << "InspectName" << "InspectStage" << "InspectActions";
        }
        const Shot shot = shoot(c, QStringLiteral("fleet_sheets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // ---------------------------------------------------------------- classic card look

    // The world's fleet and contacts drawn in the older look: wing heads (one folded), the
    // active ship, the station and a structure strip, contact cards (police, a leader, an
    // unscanned blip) and a locked threat card.
    void classic_cards_data()
    {
        // The test fetches nothing but the phone flag, so these rows have to supply a bool column
        // of that name.
        phone_rows();
    }
    void classic_cards()
    {
        QFETCH(bool, phone);
        // No script is given: the extra contacts are appended to a local list further down, and
        // the client's snapshot stays as the world sent it.
        Client c(phone, nullptr, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud);
        c.settle(20);
        const Dict& snap = root->snap;
        // The cards take the kit's phone sizes on a phone (the Attack button's place and text).
        Kit::_phone_on = phone;
        // The look, the phone flag and the folded wing are static state shared by the whole
        // process. All three are put back right after the grab, and no QVERIFY may stand in
        // between, since a failure would return early and leave the older look on for later tests.
        const bool before = Pal::test_new_look(false);
        auto* view = new QWidget(static_cast<QWidget*>(hud->shell().hud_layer));
        view->setObjectName("ClassicCards");
        // A plain child widget paints no background of its own; with this on, Qt fills it with the
        // palette's Window colour set below, and the grab gets a solid backdrop.
        view->setAutoFillBackground(true);
        QPalette pal = view->palette();
        pal.setColor(QPalette::Window, Pal::VOID);
        view->setPalette(pal);
        // Two card columns with 8 pixels at each side and 12 between them make the width twice a
        // card plus 28. The columns inside are 16 lower than the view: 454 on a phone and 464 on a
        // desktop.
        view->setGeometry(0, 0, 8 + ShipTile::W + 12 + ShipTile::W + 8, phone ? 470 : 480);
        auto* fleet = new QWidget(view);
        fleet->setObjectName("ClassicFleet");
        fleet->setGeometry(8, 8, ShipTile::W, view->height() - 16);
        auto* column = new QVBoxLayout(fleet);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        // The fold is set before any card exists, so the cards are built and arranged with wing 2
        // already closed.
        ShipTile::set_wing_folded(2, true);
        const Array ships = ShipRows::derive_ships(snap);
        const Dict active = ShipRows::active_ship(snap);
        for (const Var& v : ships) {
            auto* card = new ShipTile(fleet);
            card->setObjectName("FleetCard");
            QObject::connect(card, &ShipTile::wing_menu_asked, card, [] {});
            Dict row = v.to_dict();
            // The changed charge goes into the local row before set_tile, so one card of the fleet
            // shows a low battery while the snapshot keeps its own value.
            if (row.get_text("name") == QLatin1String("Marrow")) row.insert("battery", 14.0);
            column->addWidget(card);
            card->set_tile(row, true, row.value("id") == active.value("id"));
        }
        // Arranging comes after all the ship cards are in the column and before the station and
        // structure cards join it, so it deals with ships alone.
        ShipTile::arrange(fleet);
        // The station borrows its name from the snapshot, while the structure is made up here in
        // full, with hull 620 of 800, a bar at 77.5 percent.
        const QList<Dict> strips{
            Dict{{"station", true}, {"name", snap.get_dict("station").get_text("name")}, {"cell", Var(Array{Var(12), Var(9)})}},
            Dict{{"structure", true}, {"id", "st1"}, {"label", "Bastion"}, {"charter", "Ash"}, {"relation", "own"},
                 {"type", "bastion"}, {"hull", 620.0}, {"hull_max", 800.0}, {"cell", Var(Array{Var(12), Var(10)})}}};
        for (const Dict& row : strips) {
            auto* card = new ShipTile(fleet);
            // The structure row has no station key and so takes the second name; the check at the
            // end looks for both names.
            card->setObjectName(row.get_bool("station") ? "StationCard" : "StructureCard");
            column->addWidget(card);
            card->set_tile(row, true, false);
        }
        // The stretch takes up the spare height, so the cards stay packed at the top and are not
        // spread over the column.
        column->addStretch(1);
        auto* contacts = new QWidget(view);
        contacts->setObjectName("ClassicContacts");
        contacts->setGeometry(8 + ShipTile::W + 12, 8, ShipTile::W, view->height() - 16);
        Array npcs = snap.get_array("npcs");
        npcs << Var(Dict{{"id", 5101}, {"name", "Constabulary Cutter"}, {"faction", "constabulary"}, {"class_id", 1},
                         {"detail", 1}, {"cell", Var(Array{Var(12), Var(10)})}, {"hull", 700}, {"hull_max", 900},
                         {"shield", 200}, {"shield_max", 300}});
        npcs << Var(Dict{{"id", 5103}, {"name", "Ember Warden"}, {"faction", "raiders"}, {"relation", "npc"}, {"lead", true},
                         {"detail", 1}, {"group", "Ember Wake"}, {"cell", Var(Array{Var(14), Var(9)})}, {"hull", 180},
                         {"hull_max", 500}});
        // Just an id and a cell: with no name, hull or detail, this is the blip nothing is known
        // about.
        npcs << Var(Dict{{"id", 5104}, {"cell", Var(Array{Var(16), Var(12)})}});
        npcs << Var(Dict{{"id", 5102}, {"name", "Vex Harrow"}, {"pilot", true}, {"relation", "hostile"}, {"faction", "raiders"},
                         {"class_id", 2}, {"detail", 2}, {"cell", Var(Array{Var(13), Var(9)})}, {"hull", 420}, {"hull_max", 600},
                         {"shield", 100}, {"shield_max", 240}, {"group", "Ember Wake"}, {"damage", "plasma"}, {"locking", true},
                         {"threat", true}});
        int top = 0;
        for (const Var& v : npcs) {
            // No tracked id is passed, so the threat card follows from the contact's own threat
            // flag, not from the marked flag that the contact_cards part uses.
            Dict row = ShipRows::derive_contact(v.to_dict(), active, QString());
            const bool threat = row.get_bool("threat");
            // The lock is written onto the derived row, so the threat card draws as locked
            // whatever the derivation passed on.
            if (threat) row.insert("locking", true);
            ShipTile* card = ShipTile::make_contact(contacts);
            card->set_threat(threat);
            card->set_compact(phone);
            card->set_tile(row, false, false);
            card->move(0, top);
            top += ShipTile::step_for(threat);
        }
        // Showing the view also shows the cards made under it, so they need no show() of their
        // own.
        view->show();
        view->raise();
        // Layout work is normally posted for a later pass of the event loop. Activating the layout
        // and delivering the posted events now gives the cards their final places before the grab.
        fleet->layout()->activate();
        QCoreApplication::sendPostedEvents();
        // The grab renders just this view and its children, so the HUD around it stays out of the
        // picture.
        const QImage picture = view->grab().toImage();
        Pal::test_new_look(before);
        Kit::_phone_on = false;
        ShipTile::set_wing_folded(2, false);
        QVERIFY(save(picture, QStringLiteral("classic_cards_%1").arg(phone ? "phone" : "desktop")));
        // The check takes the live widgets as well as the picture, so the view must outlast it.
        // The faults are kept as text, which lets the view be deleted before they are reported,
        // and it is gone even when the test fails.
        const QStringList faults = check_screen(view, {"ClassicFleet", "FleetCard", "StationCard", "StructureCard",
                                                      "ClassicContacts", "ContactCard", "Attack"},
                                                picture);
        delete view;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- fleets sheet, more states

    // The deploy review open under the spare bay after docking (the side column on a wide
    // desktop sheet), and the inspect sheet on a contact that left the scanner.
    void fleet_sheets_more_data()
    {
        part_rows({"deploy_review", "inspect_gone"});
    }
    void fleet_sheets_more()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, with_scanned_pilot, true, phone ? PHONE : QSize(1600, 900), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        Hud* hud = c.hud();
        QVERIFY(hud && hud->fleets && hud->fleets->screens());
        FleetScreens* screens = hud->fleets->screens();
        c.settle(30);
        QStringList named;
        if (part == "deploy_review") {
            // As for the restock review, the counter is read before docking, so the sheet opens
            // only after a refresh that follows the order.
            const int before = hud->refreshes;
            QVERIFY(root->_send(Dict{{"op", "dock"}}));
            QVERIFY(c.pump([&] { return hud->refreshes > before; }));
            hud->screens().open(QStringLiteral("fleets"), {});
            c.settle(20);
            FleetsPanel* panel = screens->panel();
            QVERIFY(panel && panel->isVisible());
            QWidget* bay = panel->findChild<QWidget*>("SpareBay");
            QVERIFY(bay);
            // The search starts from the bay, not the panel, so the button found is the one inside
            // the spare bay.
            auto* deploy = bay->findChild<QAbstractButton*>("Deploy");
            QVERIFY(deploy && deploy->isEnabled());
            deploy->click();
            c.settle(20);
            QVERIFY(panel->review_box()->is_open());
            // Sharing a parent with the bay shows that the review was placed next to it and not
            // elsewhere in the sheet.
            QCOMPARE(panel->review_box()->parentWidget(), bay->parentWidget());
            // Brought into view the way the review scrolls itself there.
            if (auto* scroll = panel->findChild<QScrollArea*>("FleetScroll")) scroll->ensureWidgetVisible(panel->review_box());
            c.settle(10);
            named << "FleetsPanel" << "Review";
            // The phone's short sheet scrolls the bay above the review it opened.
            if (!phone) named << "SpareBay";
        } else {
            hud->screens().open(QStringLiteral("inspect"), Dict{{"ship", "5102"}});
            c.settle(20);
            ShipInspect* sheet = screens->inspect();
            QVERIFY(sheet && sheet->isVisible());
            // The contact leaves the scanner.
            Array npcs;
            // The list is rebuilt without id 5102, keeping the order of the rest. The sheet was
            // opened on that contact first, because the state wanted is a ship that was there and
            // then went.
            for (const Var& v : root->snap.get_array("npcs"))
                if (v.get_int("id") != 5102) npcs << v;
            root->snap.insert("npcs", Var(npcs));
            // The snapshot is changed on the client and handed to the sheet directly, so no
            // message from the world is needed for it to notice the loss.
            sheet->refresh(root->snap);
            c.settle(10);
            QVERIFY(sheet->gone());
            named << "ShipInspect" << "GoneNotice" << "InspectActions";
        }
        // The prefix is the same as in fleet_sheets(); the pictures stay apart only because the
        // part names differ, so a new part must not reuse one from there.
        const Shot shot = shoot(c, QStringLiteral("fleet_sheets_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        const QStringList& faults = shot.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensFleets>(argc, argv); }

#include "screens_fleets.moc"
