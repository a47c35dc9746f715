// The fitting sheet in the whole client against the scripted world, as a newcomer meets it:
// logged in through the login card, docked at Haven, Fitting opened from the rail; a module
// fitted and one unfitted by dropping them, the ship renamed, Marrow insured, a fitting saved
// and one applied, each answered by the world's scripted snapshots. The pictures: the sheet
// wide (with the fit-reset notice, then closed), narrow, on a phone, and with an empty stash.
// Each shows its named parts inside the view, none overlapping another, no label cut.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "fitting/fit_drag.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/fitting_panel.h"
#include "fitting/slot_well.h"
#include "fitting/stash_cell.h"
#include "hud/hud_layer.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "main/workspace/root_workspace.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "tests/support/click_at.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QStringList SHEET{"FittingPanel", "ShipTabStrip", "FittingStage", "StageTray", "ShipTitle", "Insure", "StatColumn",
                        "FitTools", "OpenStash"};
const QStringList APART{"FittingStage", "StatColumn", "FittingFoot", "FittingHead", "StashBar", "StashList"};

FittingPanel* sheet_of(Client& c)
{
    Hud* hud = c.hud();
    return hud ? hud->shell().hud_layer->findChild<FittingPanel*>(QStringLiteral("FittingPanel")) : nullptr;
}

// Docks at Haven (the world berths the ships) and opens Fitting from the rail or the nav row.
FittingPanel* open_fitting(Client& c)
{
    Root* root = c.scene->root();
    const int before = c.hud()->refreshes;
    if (!root->_send(Dict{{"op", "dock"}})) return nullptr;
    if (!c.pump([&] { return c.hud()->refreshes > before && root->snap.get_bool("docked"); })) return nullptr;
    c.settle(10);
    TipButton* opener = nullptr;
    for (TipButton* b : c.hud()->shell().hud_layer->findChildren<TipButton*>(QStringLiteral("Fitting")))
        if (b->isVisible()) opener = b;
    if (opener) click_at(&c.window, centre_in(opener, &c.window));
    else c.workspace()->screens.open(QStringLiteral("fitting"), {});
    c.settle(20);
    FittingPanel* p = sheet_of(c);
    return p && p->isVisible() ? p : nullptr;
}

SlotWell* well(FittingPanel* p, const QString& key, bool filled)
{
    for (SlotWell* w : p->wells())
        if (w->key() == key && w->empty() != filled) return w;
    return nullptr;
}

// A drop at the target's centre, on whatever stands there, as the end of a drag.
bool drop_at(Client& c, QWidget* target, QMimeData* data)
{
    if (!target) return false;
    const QPoint at = centre_in(target, &c.window);
    QWidget* hit = widget_at(&c.window, at);
    const QPoint local = hit->mapFrom(&c.window, at);
    QDragEnterEvent enter(local, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hit, &enter);
    QDropEvent drop(local, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hit, &drop);
    delete data;
    return drop.isAccepted();
}

// The ops the world has received, in order.
QStringList ops_of(Client& c)
{
    QStringList out;
    for (const Var& line : c.peer.received()) out << line.get_text("op");
    return out;
}

Dict ship_row(Client& c, int id)
{
    for (const Var& s : c.scene->root()->snap.get_array("ships"))
        if (s.get_int("id") == id) return s.dict();
    return Dict();
}

bool fitted_has(const Dict& ship, const QString& id)
{
    for (const Var& f : ship.get_array("fitted"))
        if (f.get_text("id") == id) return true;
    return false;
}

// Scrolls the page so that a part shows (the phone's page scrolls as one).
void bring(FittingPanel* p, QWidget* part)
{
    QScrollArea* page = p->page_scroll();
    if (part && page->widget() && page->widget()->isAncestorOf(part)) page->ensureWidgetVisible(part, 0, 40);
}

QStringList faults_of(Client& c, const QString& name, const QStringList& named)
{
    Shot shot = shoot(c, name, named);
    if (!shot.saved) return {QStringLiteral("not saved")};
    return shot.faults + check_apart(&c.window, APART);
}

}  // namespace

class ScreensFitting : public ScreensCase {
    Q_OBJECT

public:
    ScreensFitting() : ScreensCase("the fitting pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The newcomer's road through the sheet, each step answered by the scripted world, on a
    // desktop and on a phone (where the page scrolls as one and each control is brought up).
    void newcomer_road_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << false << QSize(1920, 1080);
        QTest::newRow("phone") << true << PHONE;
    }
    void newcomer_road()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        Kit::_reset_phone();
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        FittingPanel* p = open_fitting(c);
        QVERIFY(p);
        QCOMPARE(p->phone_panes(), phone);
        QCOMPARE(p->current_ship(), QStringLiteral("101"));
        QVERIFY(p->findChild<QLabel*>("InSpace") == nullptr);
        const QStringList sent_before = ops_of(c);
        QVERIFY(sent_before.contains("card"));
        // Presses a control where it stands, brought into the page's view first.
        auto press = [&](QWidget* w) {
            if (!w) return static_cast<QWidget*>(nullptr);
            bring(p, w);
            c.settle(2);
            return click_at(&c.window, centre_in(w, &c.window));
        };
        // Types into a field as a player does: a click on it, then the keys.
        auto type_into = [&](const char* field, const QString& text) {
            auto* edit = p->findChild<QLineEdit*>(field);
            QWidget* hit = press(edit);
            if (hit != edit) return false;
            QTest::keyClicks(hit, text);
            return edit->text() == text;
        };
        // Fit: the Rail Driver onto Kestrel's empty weapon well.
        bring(p, well(p, "weapon", false));
        c.settle(2);
        QVERIFY(drop_at(c, well(p, "weapon", false), FitDrag::mime(FitDrag::STASH, "m01")));
        QVERIFY(c.pump([&] { return fitted_has(ship_row(c, 101), "m01"); }));
        c.settle(6);
        QVERIFY(well(p, "weapon", true) && !well(p, "weapon", false));
        // Unfit: the Sensor Array dragged from its well onto the stash list.
        SlotWell* sensor = nullptr;
        for (SlotWell* w : p->wells())
            if (w->module_id() == "k_se1") sensor = w;
        QVERIFY(sensor);
        bring(p, phone ? static_cast<QWidget*>(p->cells().first()) : p->stash_scroll());
        c.settle(2);
        QVERIFY(drop_at(c, phone ? static_cast<QWidget*>(p->cells().first()) : p->stash_scroll()->viewport(),
                        FitDrag::mime(FitDrag::FITTED, "k_se1")));
        QVERIFY(c.pump([&] { return !fitted_has(ship_row(c, 101), "k_se1"); }));
        c.settle(6);
        // Rename.
        p->page_scroll()->verticalScrollBar()->setValue(0);
        c.settle(2);
        QVERIFY(type_into("ShipName", QStringLiteral("Wasp")));
        press(p->findChild<TipButton*>("NameShip"));
        QVERIFY(c.pump([&] { return ship_row(c, 101).get_text("custom_name") == QLatin1String("Wasp"); }));
        c.settle(6);
        QCOMPARE(p->findChild<QLabel*>("ShipTitle")->text(), QStringLiteral("WASP"));
        // Save a fitting under a name.
        QVERIFY(type_into("FitName", QStringLiteral("Raider bait")));
        press(p->findChild<TipButton*>("SaveFit"));
        QVERIFY(c.pump([&] { return c.scene->root()->snap.get_array("fittings").size() == 3; }));
        c.settle(6);
        QCOMPARE(p->findChild<KitPicker*>("FitPick")->itemText(2), QStringLiteral("Raider bait (7)"));
        // Apply the first saved fitting.
        auto* pick = p->findChild<KitPicker*>("FitPick");
        pick->setCurrentIndex(0);
        press(p->findChild<TipButton*>("ApplyFit"));
        QVERIFY(c.pump([&] { return fitted_has(ship_row(c, 101), "m01") && !fitted_has(ship_row(c, 101), "k_hd1"); }));
        c.settle(6);
        QVERIFY(!p->findChild<QWidget*>("NoSlotRow"));
        // Insure Marrow from its tab.
        press(p->findChild<TipButton*>("ShipTab_102"));
        c.settle(10);
        QCOMPARE(p->current_ship(), QStringLiteral("102"));
        auto* insure = p->findChild<TipButton*>("Insure");
        QVERIFY(insure && insure->isEnabled());
        press(insure);
        QVERIFY(c.pump([&] { return ship_row(c, 102).get_bool("insured"); }));
        c.settle(6);
        QCOMPARE(p->findChild<TipButton*>("Insure")->text(), QStringLiteral("Insured 4h 00m"));
        const QStringList ops = ops_of(c);
        for (const char* op : {"fit", "remove", "ship_name", "fitting_save", "fitting_apply", "select", "insure"})
            QVERIFY2(ops.contains(op), op);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::newRow("notice") << "notice" << QSize(1920, 1080) << false;
        QTest::newRow("wide") << "wide" << QSize(1920, 1080) << false;
        QTest::newRow("narrow") << "narrow" << QSize(1600, 900) << false;
        QTest::newRow("phone") << "phone" << PHONE << true;
        QTest::newRow("phone_stash") << "phone_stash" << PHONE << true;
        QTest::newRow("empty_stash") << "empty_stash" << QSize(1920, 1080) << false;
    }
    void pictures()
    {
        QFETCH(QString, part);
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        auto script = [part](Dict& world) {
            if (part != QLatin1String("empty_stash")) return;
            Dict snap = world.get_dict("snap");
            snap.insert("stash", Var(Array{Var(Dict{{"id", "ore_ferrite"}, {"slot", "material"}, {"name", "Ferrite ore"}})}));
            snap.erase("fit_reset");
            world.insert("snap", Var(snap));
        };
        Client c(phone, script, true, size, true);
        QVERIFY(log_in_world(c));
        FittingPanel* p = open_fitting(c);
        QVERIFY(p);
        QStringList named = SHEET;
        if (part == "notice") {
            named << "FitResetNotice" << "NoticeHead" << "NoticeBody" << "NoticeGot";
        } else {
            FitResetNotice* n = p->notice();
            if (n->isVisible()) click_at(&c.window, centre_in(n->findChild<TipButton*>("NoticeGot"), &c.window));
            c.settle(10);
            QVERIFY(!n->isVisible());
        }
        if (part == "wide" || part == "notice") {
            QVERIFY(p->wide());
            named << "StashBar" << "NoSlotRow";
            if (part == "wide") named << "StashList" << "StashCell" << "PowerGrid";
        } else if (part == "narrow") {
            // Paired with the market, the sheet stands narrow: the stats under the stage.
            QVERIFY(c.workspace()->_pin_workspace(QStringLiteral("fitting"), QStringLiteral("market"), false));
            c.settle(20);
            QVERIFY(!p->wide());
            QCOMPARE(p->stats_scroll()->parentWidget()->objectName(), QStringLiteral("FittingBody"));
            named << "SheetOffense";
        } else if (part == "phone" || part == "phone_stash") {
            QVERIFY(p->phone_panes());
            named = QStringList{"FittingPanel", "ShipTabStrip", "ThumbBar", "FitTools"};
            if (part == "phone") {
                named << "FittingStage" << "ShipTitle";
            } else {
                bring(p, p->findChild<QWidget*>("StashBar"));
                c.settle(4);
                named << "StashBar" << "StashCell";
            }
        } else if (part == "empty_stash") {
            named << "StashEmpty" << "OpenMarket";
            QVERIFY(p->findChild<QWidget*>("StashEmpty")->isVisible());
        }
        c.settle(10);
        const QStringList faults = faults_of(c, QStringLiteral("fitting_%1").arg(part), named);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensFitting>(argc, argv); }

#include "screens_fitting.moc"
