// The fitting sheet in the whole client against the scripted world, as a newcomer meets it:
// logged in through the login card, docked at Haven, Fitting opened from the rail; a module
// fitted and one unfitted by dropping them, the ship renamed, Marrow insured, a fitting saved
// and one applied, each answered by the world's scripted snapshots; then previews read on hover,
// a swap committed, two pins compared, the compare target changed, a stat's sources opened and
// a lost preview retried, each against the world's scripted fit_preview answers. The pictures:
// the sheet wide (with the fit-reset notice, then closed), narrow, on a phone, with an empty
// stash, and its previews (the Preview card, the over-grid hatch, a hard refusal, the loading
// and failure lines, the pair, the chip's menu, the details popup, the phone's blocked commit).
// Each shows its named parts inside the view, none overlapping another, no label cut.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "fitting/fit_drag.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/compare_target.h"
#include "fitting/fitting_panel.h"
#include "fitting/stat_sheet.h"
#include "fitting/thumb_bar.h"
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
#include <QMenu>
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


StashCell* cell_of(FittingPanel* p, const QString& id)
{
    for (StashCell* c : p->cells())
        if (c->item_id() == id) return c;
    return nullptr;
}

bool freed(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property("being_freed").toBool()) return true;
    return false;
}

// A part of the stat column as it stands (the cards of an earlier fill wait to be freed).
template <class T = QWidget>
T* column_part(FittingPanel* p, const QString& name)
{
    QWidget* col = p->stats_scroll()->widget();
    if (!col) return nullptr;
    for (T* w : col->findChildren<T*>(name))
        if (!freed(w)) return w;
    return nullptr;
}

// Brings a part of the sheet into view: the page, the stash list and the stat column scroll.
void show_part(Client& c, FittingPanel* p, QWidget* part)
{
    if (!part) return;
    for (QScrollArea* area : {p->page_scroll(), p->stash_scroll(), p->stats_scroll()})
        if (area->widget() && area->widget()->isAncestorOf(part)) area->ensureWidgetVisible(part, 0, 40);
    c.settle(2);
    // A part the sheet's foot still covers (a phone's page runs under it): the page scrolls on.
    QScrollBar* bar = p->page_scroll()->verticalScrollBar();
    for (int i = 0; i < 8 && p->page_scroll()->widget()->isAncestorOf(part); ++i) {
        QWidget* hit = widget_at(&c.window, centre_in(part, &c.window));
        if (hit == part || part->isAncestorOf(hit) || bar->value() >= bar->maximum()) break;
        bar->setValue(bar->value() + 60);
        c.settle(2);
    }
}

// Points at a part and rests there; a press when asked.
void point_at(Client& c, FittingPanel* p, QWidget* part)
{
    show_part(c, p, part);
    if (part) QTest::mouseMove(&c.window, centre_in(part, &c.window));
    c.settle(2);
}

// Presses a part where it stands once it is in view; the part is found again after scrolling,
// since a scroll can move a cell under the pointer and the column then rebuilds.
QWidget* press_found(Client& c, FittingPanel* p, const std::function<QWidget*()>& find, Qt::MouseButton button = Qt::LeftButton)
{
    show_part(c, p, find());
    QWidget* part = find();
    if (!part) return nullptr;
    QWidget* hit = click_at(&c.window, centre_in(part, &c.window), button);
    c.settle(4);
    return hit;
}

QWidget* press_part(Client& c, FittingPanel* p, QWidget* part, Qt::MouseButton button = Qt::LeftButton)
{
    QPointer<QWidget> guard(part);
    return press_found(c, p, [guard] { return guard.data(); }, button);
}

// A point of the sheet's head, over no stash cell and no HUD part.
QPoint away(Client& c, FittingPanel* p)
{
    QWidget* title = p->findChild<QWidget*>("FittingHead");
    return title ? centre_in(title, &c.window) : centre_in(p, &c.window);
}

int asked(Client& c, const QString& item)
{
    int n = 0;
    for (const Var& line : c.peer.received())
        if (line.get_text("op") == QLatin1String("fit_preview") && line.get_text("item") == item) ++n;
    return n;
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


    // Previews as a newcomer meets them, every answer the world's scripted fit_preview reply.
    void previews_road_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << false << QSize(1920, 1080);
        QTest::newRow("phone") << true << PHONE;
    }
    void previews_road()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        Kit::_reset_phone();
        Client c(phone, {}, true, size, true);
        QVERIFY(log_in_world(c));
        FittingPanel* p = open_fitting(c);
        QVERIFY(p);
        if (FitResetNotice* n = p->notice(); n->isVisible()) press_part(c, p, n->findChild<TipButton*>("NoticeGot"));
        // Read a preview on hover: asked once after the dwell, answered, shown in the Preview card.
        if (!phone) {
            point_at(c, p, cell_of(p, "m04"));
            QVERIFY(c.pump([&] { return column_part(p, "PreviewCard") != nullptr; }));
            QCOMPARE(asked(c, "m04"), 1);
        }
        // Pick and commit the swap (on a phone from the thumb bar).
        press_found(c, p, [&] { return cell_of(p, "m04"); });
        auto commit_of = [&]() -> QWidget* {
            if (phone) return p->thumb_bar()->commit;
            return column_part(p, "Commit");
        };
        QVERIFY(c.pump([&] { return commit_of() && commit_of()->isEnabled(); }));
        // A pick opens the module's item card; on a phone it stands over the sheet: closed first.
        auto close_card = [&] {
            if (!phone) return;
            for (QWidget* card : c.window.findChildren<QWidget*>("ItemCard"))
                if (card->isVisible()) press_found(c, p, [card] { return card->findChild<QWidget*>("Close"); });
        };
        close_card();
        press_found(c, p, commit_of);
        QVERIFY(c.pump([&] { return ops_of(c).contains("fit"); }));
        QVERIFY(p->picked().isEmpty());
        // Pin two modules and compare them (a middle click on a desktop; the thumb bar's Pin on a phone).
        for (const char* id : {"m02", "m05"}) {
            if (phone) {
                press_found(c, p, [&] { return cell_of(p, id); });
                close_card();
                QVERIFY(p->thumb_bar()->pin->isEnabled());
                press_found(c, p, [&] { return p->thumb_bar()->pin; });
            } else {
                press_found(c, p, [&] { return cell_of(p, id); }, Qt::MiddleButton);
            }
        }
        QCOMPARE(p->pins(), (QStringList{"m02", "m05"}));
        if (phone) press_found(c, p, [&] { return p->thumb_bar()->back; });
        QTest::mouseMove(&c.window, away(c, p));
        QVERIFY(c.pump([&] { return column_part(p, "PairCard") != nullptr; }));
        // Change the compare target: the chip of a picked module offers the pins.
        press_found(c, p, [&] { return cell_of(p, "m07"); });
        close_card();
        QVERIFY(c.pump([&] { return column_part<CompareTarget>(p, "CompareTarget") != nullptr; }));
        press_found(c, p, [&] { return column_part<CompareTarget>(p, "CompareTarget")->button(); });
        auto* chip = column_part<CompareTarget>(p, "CompareTarget");
        QVERIFY(c.pump([&] { return chip->menu()->isVisible(); }));
        QMenu* menu = chip->menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(1)).center());
        QVERIFY(c.pump([&] { return column_part(p, "PairCard") != nullptr; }));
        QCOMPARE(column_part<CompareTarget>(p, "CompareTarget")->label_text(), QStringLiteral("vs Pinned A"));
        // Open a stat's sources from the compare, and close them.
        {
            QVERIFY(c.pump([&] { return column_part(p, "Stat_dps") != nullptr; }));
            QTest::mouseMove(&c.window, away(c, p));
            press_found(c, p, [&] { return column_part(p, "Stat_dps"); });
            QVERIFY(c.pump([&] { return p->stat_details() && p->stat_details()->isVisible(); }));
            press_found(c, p, [&] { return p->stat_details()->close_button(); });
            QVERIFY(!p->stat_details()->isVisible());
        }
        // A lost preview: the Sprint Drive is never answered; pinned, its Retry asks again.
        press_found(c, p, [&] { return cell_of(p, "m02"); }, phone ? Qt::LeftButton : Qt::MiddleButton);
        if (phone) {
            close_card();
            press_found(c, p, [&] { return p->thumb_bar()->pin; });
            press_found(c, p, [&] { return cell_of(p, "m06"); });
            close_card();
            press_found(c, p, [&] { return p->thumb_bar()->pin; });
        }
        if (!phone) press_found(c, p, [&] { return cell_of(p, "m06"); }, Qt::MiddleButton);
        QVERIFY(p->pins().contains("m06"));
        QVERIFY(c.pump([&] { return column_part(p, "PinRetry") != nullptr; }, 200));
        const int before = asked(c, "m06");
        press_found(c, p, [&] { return column_part(p, "PinRetry"); });
        QVERIFY(c.pump([&] { return asked(c, "m06") > before; }));
    }

    void preview_pictures_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"preview", "over_grid", "hard_refusal", "loading", "failure", "pair", "chip_menu", "details"})
            QTest::newRow(part) << QString::fromLatin1(part) << false;
        QTest::newRow("phone_commit") << "phone_commit" << true;
    }
    void preview_pictures()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Kit::_reset_phone();
        Client c(phone, {}, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        FittingPanel* p = open_fitting(c);
        QVERIFY(p);
        if (FitResetNotice* n = p->notice(); n->isVisible()) press_part(c, p, n->findChild<TipButton*>("NoticeGot"));
        QStringList named{"FittingPanel", "StatColumn"};
        auto pick = [&](const char* id) {
            press_found(c, p, [&] { return cell_of(p, id); });
            return c.pump([&] { return !p->previews()._preview.empty(); });
        };
        if (part == "preview") {
            QVERIFY(pick("m04"));
            named << "PreviewCard" << "StatLedger" << "Verdict" << "Groups" << "Rows" << "Commit" << "CompareTarget" << "ItemStrip";
        } else if (part == "over_grid") {
            QVERIFY(pick("m05"));
            named << "PreviewCard" << "Verdict" << "Refusal" << "Rows" << "Commit";
        } else if (part == "hard_refusal") {
            QVERIFY(pick("m03"));
            named << "PreviewCard" << "Face" << "Refusal";
        } else if (part == "loading" || part == "failure") {
            QVERIFY(pick("m04"));
            point_at(c, p, cell_of(p, "m06"));
            if (part == "loading") {
                QVERIFY(c.pump([&] { return column_part(p, "Loading") != nullptr; }));
                named << "Loading" << "Rows";
            } else {
                QVERIFY(c.pump([&] { return column_part(p, "Failed") != nullptr; }, 200));
                named << "Failed" << "Retry" << "Rows";
            }
        } else if (part == "pair") {
            for (const char* id : {"m02", "m04"}) press_found(c, p, [&] { return cell_of(p, id); }, Qt::MiddleButton);
            QTest::mouseMove(&c.window, away(c, p));
            QVERIFY(c.pump([&] { return column_part(p, "PairCard") != nullptr; }));
            named << "PairCard" << "Pins" << "PinA" << "PinB" << "Columns" << "Rows";
        } else if (part == "chip_menu") {
            press_found(c, p, [&] { return cell_of(p, "m02"); }, Qt::MiddleButton);
            QVERIFY(pick("m04"));
            auto* chip = column_part<CompareTarget>(p, "CompareTarget");
            QVERIFY(chip && chip->button()->isEnabled());
            press_found(c, p, [&] { return column_part<CompareTarget>(p, "CompareTarget")->button(); });
            chip = column_part<CompareTarget>(p, "CompareTarget");
            QVERIFY(c.pump([&] { return chip->menu()->isVisible(); }));
            named << "CompareTarget";
        } else if (part == "details") {
            QVERIFY(pick("m04"));
            QVERIFY(column_part(p, "Stat_shield_max"));
            press_found(c, p, [&] { return column_part(p, "Stat_shield_max"); });
            QVERIFY(p->stat_details()->isVisible());
            named << "WorkspaceStatDetails" << "Current" << "Preview";
        } else if (part == "phone_commit") {
            QVERIFY(pick("m05"));
            QVERIFY(c.pump([&] { return p->thumb_bar()->commit && p->thumb_bar()->blocked; }));
            named = QStringList{"FittingPanel", "ThumbBar", "Commit"};
        }
        c.settle(10);
        Shot shot = shoot(c, QStringLiteral("fitting_%1").arg(part), named);
        QVERIFY(shot.saved);
        // The details popup is opaque: the item card it meets does not show through its lines.
        if (part == "details") shot.faults << check_solid(p->stat_details(), 16) << check_opaque(p->stat_details(), 16);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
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
        QStringList faults = faults_of(c, QStringLiteral("fitting_%1").arg(part), named);
        // Each ship tab in the strip shows whole or not at all: along its middle, either every
        // point of it takes the press for it or none does; at rest and scrolled along the strip
        // (half way and to its end), as a player flicks it.
        if (auto* strip = p->findChild<QScrollArea*>(QStringLiteral("ShipTabStrip")); strip && strip->isVisible()) {
            auto cut_tabs = [&](const QString& when) {
                for (QWidget* tab : strip->findChildren<QWidget*>()) {
                    if (!tab->objectName().startsWith(u"ShipTab_") || !tab->isVisibleTo(&c.window)) continue;
                    const QRect at = QRect(tab->mapTo(&c.window, QPoint(0, 0)), tab->size()) & c.window.rect();
                    int hits = 0, points = 0;
                    for (int x = at.left() + 1; x < at.right(); x += 2, ++points)
                        if (QWidget* hit = c.window.childAt(QPoint(x, at.center().y())); hit == tab || tab->isAncestorOf(hit)) ++hits;
                    if (hits > 0 && hits < points)
                        faults << QStringLiteral("%1 the ship tab %2 shows cut (%3 of %4 points)").arg(when, tab->objectName()).arg(hits).arg(points);
                }
            };
            cut_tabs(QStringLiteral("at rest"));
            QScrollBar* along = strip->horizontalScrollBar();
            for (const int at : {along->maximum() / 2, along->maximum()}) {
                along->setValue(at);
                c.settle(4);
                cut_tabs(QStringLiteral("scrolled to %1").arg(at));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensFitting>(argc, argv); }

#include "screens_fitting.moc"
