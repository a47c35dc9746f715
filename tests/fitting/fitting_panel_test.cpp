// The fitting sheet as a player drives it, on the scripted world's snapshot: when refresh
// rebuilds and when it does not, opening again and being released, the ship tabs and the head's
// requests, drops on the wells and the stash strip (and what a drop refuses), the stash strip's
// controls and the empty stash, the filter from a well, the modes, and the ship switch slide.

#include "tests/fitting/fitting_rig.h"
#include "tests/support/click_at.h"

#include "fitting/fit_drag.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/fitting_stage.h"
#include "fitting/slot_well.h"
#include "fitting/stash_cell.h"
#include "fitting/thumb_bar.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"
#include "tests/support/test_user.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict with_ship(Dict snap, int id, const std::function<void(Dict&)>& change)
{
    Array ships = snap.get_array("ships");
    for (Var& s : ships) {
        Dict d = s.dict();
        if (d.get_int("id") == id) change(d);
        s = Var(d);
    }
    snap.insert("ships", Var(ships));
    return snap;
}

SlotWell* well(FittingPanel* p, const QString& key, bool filled, int nth = 0)
{
    for (SlotWell* w : p->wells())
        if (w->key() == key && w->empty() != filled && nth-- == 0) return w;
    qWarning("no %s %s well", filled ? "filled" : "empty", qPrintable(key));
    return nullptr;
}

// Clicks a control at its centre and lets the sheet settle (rebuilds lay out on the next pass).
void press(FittingRig& rig, QWidget* w)
{
    QVERIFY(w);
    QVERIFY(w->isVisible());
    click_at(&rig.window, centre_in(w, &rig.window));
    rig.settle(2);
}

StashCell* cell(FittingPanel* p, const QString& id)
{
    for (StashCell* c : p->cells())
        if (c->item_id() == id) return c;
    return nullptr;
}

// Drops the payload at the widget's centre, on whatever stands there.
bool drop_on(QWidget* window, QWidget* target, QMimeData* data)
{
    const QPoint at = centre_in(target, window);
    QWidget* hit = widget_at(window, at);
    const QPointF local = hit->mapFrom(window, at);
    QDragEnterEvent enter(local.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hit, &enter);
    QDropEvent drop(local, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hit, &drop);
    delete data;
    return drop.isAccepted();
}

QMimeData* stash_payload(const QString& id) { return FitDrag::mime(FitDrag::STASH, id); }
QMimeData* fitted_payload(const QString& id) { return FitDrag::mime(FitDrag::FITTED, id); }

}  // namespace

class FittingPanelTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(user_.point_client_here()); }
    void init()
    {
        set_phone(false);
        user_.open_settings("panel.cfg", true);
    }

    // ---- refresh ----
    void refresh_rebuilds_on_change_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* f : {"fitted", "stats", "stash", "in_space", "insured", "insure_cost", "reinsure_gain", "fittings",
                              "scrip", "custom_name", "tempo", "slots", "fit_reset", "stash_tabs", "berth_here",
                              "free_port", "insure_minutes", "insure_pays", "reinsure_pays", "stat_meta"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void refresh_rebuilds_on_change()
    {
        QFETCH(QString, field);
        FittingRig rig(QSize(1600, 900));
        const Dict snap = berthed_snap();
        rig.open(snap);
        const int built = rig.panel->rebuilds();
        QVERIFY(built >= 1);
        // The same inputs build nothing.
        Dict same = snap;
        same.insert("log", Var(Array{Var("another line")}));
        rig.panel->refresh(same);
        QCOMPARE(rig.panel->rebuilds(), built);
        Dict changed = snap;
        const QStringList ship_keys{"fitted", "stats", "in_space", "insured", "insure_cost", "reinsure_gain", "custom_name",
                                    "tempo", "slots", "insure_minutes", "insure_pays", "reinsure_pays"};
        if (ship_keys.contains(field)) {
            changed = with_ship(snap, 101, [&](Dict& s) {
                if (field == "fitted") s.insert(field, Var(Array()));
                else if (field == "stats" || field == "slots") s.insert(field, Var(Dict{{"weapon", 1}}));
                else if (field == "custom_name") s.insert(field, "Wasp");
                else if (field == "in_space" || field == "insured" || field == "reinsure_gain" || field == "tempo")
                    s.insert(field, !s.get_bool(field));
                else s.insert(field, s.get_int(field) + 7);
            });
        } else if (field == "free_port") {
            Dict region = snap.get_dict("region");
            region.insert("free_port", Var(Array()));
            changed.insert("region", Var(region));
        } else if (field == "stash") {
            Array stash = snap.get_array("stash");
            stash.removeLast();
            changed.insert(field, Var(stash));
        } else if (field == "berth_here") {
            changed.insert(field, false);
        } else if (field == "scrip") {
            changed.insert(field, 1);
        } else {
            changed.insert(field, Var(Dict{{"changed", true}}));
        }
        rig.panel->refresh(changed);
        QCOMPARE(rig.panel->rebuilds(), built + 1);
    }

    void no_rebuild_while_typing()
    {
        FittingRig rig(QSize(1600, 900));
        const Dict snap = berthed_snap();
        rig.open(snap);
        auto* name = rig.panel->findChild<QLineEdit*>("ShipName");
        QVERIFY(name);
        QApplication::setActiveWindow(&rig.window);
        press(rig, name);
        QTest::keyClicks(name, "Wasp");
        QVERIFY(name->hasFocus());
        const int built = rig.panel->rebuilds();
        const Dict changed = with_ship(snap, 101, [](Dict& s) { s.insert("custom_name", "Other"); });
        rig.panel->refresh(changed);
        QCOMPARE(rig.panel->rebuilds(), built);
        QCOMPARE(name->text(), QStringLiteral("Wasp"));
        // A click elsewhere in the sheet lets the field go; the next snapshot rebuilds and the
        // typed name survives for the same ship.
        QWidget* stage = rig.panel->stage();
        QTest::mouseClick(stage, Qt::LeftButton, {}, QPoint(stage->width() / 2, 4));
        QVERIFY(!name->hasFocus());
        rig.panel->refresh(changed);
        QCOMPARE(rig.panel->rebuilds(), built + 1);
        QCOMPARE(rig.panel->findChild<QLineEdit*>("ShipName")->text(), QStringLiteral("Wasp"));
    }

    void resume_and_release()
    {
        FittingRig rig(QSize(1600, 900));
        const Dict snap = berthed_snap();
        rig.open(snap, "102");
        QCOMPARE(rig.panel->current_ship(), QStringLiteral("102"));
        // Pick a fitted module by pressing its well.
        SlotWell* w = well(rig.panel, "utility", true);
        QVERIFY(w);
        QSignalSpy inspect(rig.panel, &FittingPanel::inspect_asked);
        press(rig, w);
        QCOMPARE(inspect.count(), 1);
        QCOMPARE(inspect.first().at(1).toString(), QStringLiteral("102"));
        QCOMPARE(rig.panel->picked(), QStringLiteral("m_cr1"));
        QSignalSpy closed(rig.panel, &FittingPanel::closed);
        rig.panel->hide_panel();
        QCOMPARE(closed.count(), 1);
        QVERIFY(rig.panel->suspended());
        // A resume with no ship asked keeps the ship and the pick while the active ship stays.
        rig.open(snap, QString(), true);
        QCOMPARE(rig.panel->current_ship(), QStringLiteral("102"));
        QCOMPARE(rig.panel->picked(), QStringLiteral("m_cr1"));
        QVERIFY(!rig.panel->suspended());
        // The active ship changed meanwhile: the new one shows, nothing picked, the page at the top.
        rig.panel->page_scroll()->verticalScrollBar()->setValue(40);
        rig.panel->hide_panel();
        Dict moved = with_ship(snap, 101, [](Dict& s) {
            s.insert("active", false);
            s.insert("selected", false);
        });
        moved = with_ship(moved, 103, [](Dict& s) {
            s.insert("active", true);
            s.insert("selected", true);
        });
        rig.open(moved, QString(), true);
        QCOMPARE(rig.panel->current_ship(), QStringLiteral("103"));
        QVERIFY(rig.panel->picked().isEmpty());
        QCOMPARE(rig.panel->page_scroll()->verticalScrollBar()->value(), 0);
        // Release forgets the ship, the pick, the tab and the search; the list filter stays.
        auto* search = rig.panel->findChild<QLineEdit*>("StashSearch");
        search->setText("laser");
        rig.settle();
        QCOMPARE(rig.panel->search_text(), QStringLiteral("laser"));
        rig.panel->hide_panel();
        rig.panel->workspace_release();
        QVERIFY(rig.panel->current_ship().isEmpty());
        QVERIFY(rig.panel->search_text().isEmpty() && search->text().isEmpty());
        QCOMPARE(rig.panel->tab_filter(), QStringLiteral("all"));
        rig.open(snap);
        QCOMPARE(rig.panel->current_ship(), QStringLiteral("101"));
    }

    // ---- the head and its requests ----
    void tabs_and_head()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        QSignalSpy asked(rig.panel, &FittingPanel::ship_asked);
        QSignalSpy orders(rig.panel, &FittingPanel::order_asked);
        auto* fit_name = rig.panel->findChild<QLineEdit*>("FitName");
        fit_name->setText("  Raider bait  ");
        // Save fit sends the name without its blanks.
        press(rig, rig.panel->findChild<TipButton*>("SaveFit"));
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "fitting_save"}, {"ship", "101"}, {"name", "Raider bait"}}));
        // Apply and Delete send the picked saved fitting.
        press(rig, rig.panel->findChild<TipButton*>("ApplyFit"));
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "fitting_apply"}, {"ship", "101"}, {"fit", "f1"}}));
        press(rig, rig.panel->findChild<TipButton*>("DeleteFit"));
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "fitting_delete"}, {"fit", "f1"}}));
        // Name sends the field's text as typed.
        auto* name = rig.panel->findChild<QLineEdit*>("ShipName");
        name->setText(" Wasp");
        press(rig, rig.panel->findChild<TipButton*>("NameShip"));
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "ship_name"}, {"ship", "101"}, {"name", " Wasp"}}));
        // Kestrel is insured with a better policy offered: Re-insure.
        auto* insure = rig.panel->findChild<TipButton*>("Insure");
        QCOMPARE(insure->text(), QStringLiteral("Re-insure 1,500"));
        press(rig, insure);
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "insure"}, {"ship", "101"}}));
        // The Marrow tab: the Carrier's Tempo and the fit name emptied.
        auto* tab = rig.panel->findChild<TipButton*>("ShipTab_102");
        QCOMPARE(tab->text(), QStringLiteral("2  Marrow"));
        press(rig, tab);
        rig.settle();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("102"));
        QCOMPARE(rig.panel->current_ship(), QStringLiteral("102"));
        QVERIFY(rig.panel->findChild<QLineEdit*>("FitName")->text().isEmpty());
        auto* tempo = rig.panel->findChild<TipButton*>("Tempo");
        QVERIFY(tempo && tempo->isEnabled() && tempo->text() == "Broadcast Tempo");
        press(rig, tempo);
        QCOMPARE(orders.last().first().value<Dict>(), (Dict{{"op", "tempo"}, {"ship", "102"}}));
        // Cinder is in space: the warning shows, Insure, Apply and Unfit all wait for a berth.
        press(rig, rig.panel->findChild<TipButton*>("ShipTab_104"));
        rig.settle();
        QVERIFY(rig.panel->findChild<QLabel*>("InSpace"));
        QVERIFY(!rig.panel->findChild<TipButton*>("Insure")->isEnabled());
        QVERIFY(!rig.panel->findChild<TipButton*>("ApplyFit")->isEnabled());
        QVERIFY(!rig.panel->findChild<TipButton*>("UnfitAll")->isEnabled());
        QVERIFY(rig.panel->findChild<TipButton*>("SaveFit")->isEnabled());
        QVERIFY(!rig.panel->findChild<TipButton*>("Tempo"));
    }

    void outside_text_is_plain()
    {
        // Names from the server and other players show as written, markup and all.
        FittingRig rig(QSize(1600, 900));
        Dict snap = with_ship(berthed_snap(), 101, [](Dict& s) {
            s.insert("custom_name", "<b>Wasp</b>");
            Array fitted = s.get_array("fitted");
            Dict first = fitted[5].dict();
            first.insert("name", "<i>Hard</i>ener");
            fitted[5] = Var(first);
            s.insert("fitted", Var(fitted));
            Dict stats = s.get_dict("stats");
            stats.insert("traits", Var(Array{Var("<u>Keel</u>: &amp; sturdy.")}));
            s.insert("stats", Var(stats));
        });
        snap.insert("fittings", Var(Array{Var(Dict{{"id", "f9"}, {"name", "<a href='x'>Fit</a>"}, {"count", 2}})}));
        rig.open(snap);
        auto* title = rig.panel->findChild<QLabel*>("ShipTitle");
        QCOMPARE(title->text(), QStringLiteral("<B>WASP</B>"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(rig.panel->findChild<TipButton*>("ShipTab_101")->text(), QStringLiteral("1  <b>Wasp</b>"));
        QCOMPARE(rig.panel->findChild<KitPicker*>("FitPick")->itemText(0), QStringLiteral("<a href='x'>Fit</a> (2)"));
        bool orphan = false, trait = false;
        for (QLabel* l : rig.panel->findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("<i>Hard</i>ener")) orphan = l->textFormat() == Qt::PlainText;
            if (l->text() == QStringLiteral("&amp; sturdy")) trait = l->textFormat() == Qt::PlainText;
        }
        QVERIFY(orphan && trait);
    }

    // ---- drops ----
    void drops()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        QSignalSpy fits(rig.panel, &FittingPanel::fit_swap_asked);
        QSignalSpy removes(rig.panel, &FittingPanel::remove_asked);
        // A stash weapon on the empty Weapon well: no swap; on the filled one: it swaps w1 out.
        QVERIFY(drop_on(&rig.window, well(rig.panel, "weapon", false), stash_payload("m01")));
        QCOMPARE(fits.last(), (QList<QVariant>{"m01", "101", ""}));
        rig.panel->refresh(berthed_snap());
        rig.settle();
        QVERIFY(drop_on(&rig.window, well(rig.panel, "weapon", true), stash_payload("m02")));
        QCOMPARE(fits.last(), (QList<QVariant>{"m02", "101", "k_w1"}));
        rig.panel->refresh(berthed_snap());
        rig.settle();
        // Refused: the wrong well, a module not in the stash, a fitted module on a well, text.
        QVERIFY(!drop_on(&rig.window, well(rig.panel, "weapon", false), stash_payload("m04")));
        QVERIFY(!drop_on(&rig.window, well(rig.panel, "weapon", false), stash_payload("nope")));
        QVERIFY(!drop_on(&rig.window, well(rig.panel, "shield", true), fitted_payload("k_sh1")));
        auto* text = new QMimeData();
        text->setText("m01");
        QVERIFY(!drop_on(&rig.window, well(rig.panel, "weapon", false), text));
        QCOMPARE(fits.count(), 2);
        // A fitted module dropped on the stash list or a cell comes off; one not on the ship does not.
        QVERIFY(drop_on(&rig.window, rig.panel->stash_scroll()->viewport(), fitted_payload("k_th1")));
        QCOMPARE(removes.last(), (QList<QVariant>{"k_th1", "101"}));
        rig.panel->refresh(berthed_snap());
        rig.settle();
        QVERIFY(drop_on(&rig.window, rig.panel->cells().first(), fitted_payload("k_hd1")));
        QCOMPARE(removes.last(), (QList<QVariant>{"k_hd1", "101"}));
        rig.panel->refresh(berthed_snap());
        rig.settle();
        QVERIFY(!drop_on(&rig.window, rig.panel->stash_scroll()->viewport(), fitted_payload("m_cr1")));
        QVERIFY(!drop_on(&rig.window, rig.panel->cells().first(), stash_payload("m01")));
        QCOMPARE(removes.count(), 2);
    }

    void orphans_remove()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        auto* row = rig.panel->findChild<QWidget*>("NoSlotRow");
        QVERIFY(row && row->isVisible());
        QCOMPARE(row->findChildren<QWidget*>("NoSlotLine").size(), 2);
        QSignalSpy removes(rig.panel, &FittingPanel::remove_asked);
        press(rig, row->findChild<TipButton*>("NoSlotRemove"));
        QCOMPARE(removes.last(), (QList<QVariant>{"k_hd1", "101"}));
    }

    // ---- the stash strip ----
    void stash_controls()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        QCOMPARE(rig.panel->findChild<QLabel*>("StashCount")->text(), QStringLiteral("MODULES 20"));
        QCOMPARE(rig.panel->cells().size(), 20);
        // The newest module first, with its token.
        QCOMPARE(rig.panel->cells().first()->token(), QStringLiteral("m20|painter"));
        auto* tabs = rig.panel->findChild<KitPicker*>("StashTabPick");
        QVERIFY(tabs->isVisible());
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->itemText(2), QStringLiteral("Hangar B 9"));
        tabs->activated(2);
        QCOMPARE(rig.panel->cells().size(), 8);
        QCOMPARE(rig.panel->findChild<QLabel*>("StashCount")->text(), QStringLiteral("MODULES 8/20"));
        tabs->activated(0);
        // Fits: only what Kestrel's class takes.
        auto* fits = rig.panel->findChild<QCheckBox*>("FitsCheck");
        press(rig, fits);
        QCOMPARE(rig.panel->cells().size(), 14);
        press(rig, fits);
        // A search for rare in any case, with blanks.
        auto* search = rig.panel->findChild<QLineEdit*>("StashSearch");
        search->setText("  RARE ");
        rig.settle();
        QCOMPARE(rig.panel->cells().size(), 5);
        search->setText("no such module");
        rig.settle();
        QVERIFY(rig.panel->cells().isEmpty());
        QCOMPARE(rig.panel->findChild<QLabel*>("StashNone")->text(), QStringLiteral("No match"));
        QVERIFY(rig.panel->findChild<QLabel*>("StashNone")->isVisible());
        search->clear();
        rig.settle();
        // Reverse: the oldest first; its tooltip says it runs the other way.
        auto* reverse = rig.panel->findChild<TipButton*>("SortReverse");
        press(rig, reverse);
        QCOMPARE(rig.panel->cells().first()->item_id(), QStringLiteral("m01"));
        QVERIFY(reverse->toolTip().contains("runs the other way"));
        // A cell offers the peek its module while it shows it; a filtered one offers nothing.
        StashCell* first = rig.panel->cells().first();
        const Dict subject = rig.panel->peek_candidate(first, first->token());
        QCOMPARE(subject.get_text("kind"), QStringLiteral("item"));
        QCOMPARE(subject.get_dict("item").get_text("id"), first->item_id());
        QVERIFY(rig.panel->peek_candidate(first, first->item_id() + "|weapon").empty() || first->token().endsWith("|weapon"));
        QVERIFY(rig.panel->peek_candidate(nullptr, first->token()).empty());
        // A picked cell is edged pearl; the wells it goes in glow.
        StashCell* c = cell(rig.panel, "m04");
        QSignalSpy inspect(rig.panel, &FittingPanel::inspect_asked);
        press(rig, c);
        QCOMPARE(inspect.count(), 1);
        QVERIFY(cell(rig.panel, "m04")->picked());
        QVERIFY(well(rig.panel, "shield", true)->glows());
        QVERIFY(!well(rig.panel, "weapon", false)->glows());
    }

    void empty_stash()
    {
        FittingRig rig(QSize(1600, 900));
        Dict snap = berthed_snap();
        snap.insert("stash", Var(Array{Var(Dict{{"id", "ore"}, {"slot", "material"}})}));
        rig.open(snap);
        auto* hint = rig.panel->findChild<QWidget*>("StashEmpty");
        QVERIFY(hint->isVisible());
        QVERIFY(hint->height() <= 52);
        QVERIFY(!rig.panel->stash_scroll()->isVisible());
        QVERIFY(!rig.panel->findChild<QLabel*>("StashNone")->isVisible());
        QSignalSpy market(rig.panel, &FittingPanel::market_asked);
        press(rig, hint->findChild<TipButton*>("OpenMarket"));
        QCOMPARE(market.count(), 1);
        // A spare module hides the card again.
        rig.panel->refresh(berthed_snap());
        rig.settle();
        QVERIFY(!hint->isVisible());
        QVERIFY(rig.panel->stash_scroll()->isVisible());
    }

    void filter_from_wells()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        auto* filter = rig.panel->findChild<KitListFilter*>();
        // The empty Armor well shows Hull fittings > Armor, without storing the pick.
        press(rig, well(rig.panel, "armor", false));
        QCOMPARE(rig.panel->slot_filter(), QStringLiteral("armor"));
        QVERIFY(rig.panel->well_open());
        QCOMPARE(filter->cat_pick->currentText(), QStringLiteral("Hull fittings"));
        QCOMPARE(filter->sub_pick->currentText(), QStringLiteral("Armor"));
        QVERIFY(!engine::settings().has("ui", filter->store_key()));
        for (StashCell* c : rig.panel->cells()) QCOMPARE(c->item().get_text("slot"), QStringLiteral("armor"));
        // A filled System well picks its module and leaves the filter.
        press(rig, well(rig.panel, "system", true));
        QCOMPARE(rig.panel->slot_filter(), QStringLiteral("armor"));
        QCOMPARE(rig.panel->picked(), QStringLiteral("k_hb1"));
        QVERIFY(rig.panel->picked_fitted());
        QVERIFY(well(rig.panel, "system", true)->picked());
        // An empty System well (Cinder's) has no filter of its own: everything shows.
        press(rig, rig.panel->findChild<TipButton*>("ShipTab_104"));
        rig.settle();
        press(rig, well(rig.panel, "system", false));
        QCOMPARE(rig.panel->slot_filter(), QStringLiteral("all"));
        QVERIFY(!rig.panel->well_open());
        QCOMPARE(rig.panel->cells().size(), 20);
    }

    // ---- the notice on the sheet ----
    void notice_on_the_sheet()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        FitResetNotice* n = rig.panel->notice();
        QVERIFY(n->isVisible());
        QVERIFY(n->width() <= rig.panel->width() - 32);
        QSignalSpy orders(rig.panel, &FittingPanel::order_asked);
        press(rig, n->findChild<TipButton*>("NoticeGot"));
        QCOMPARE(orders.count(), 1);
        QCOMPARE(orders.first().first().value<Dict>(), (Dict{{"op", "fit_reset_seen"}}));
        // The same snapshot afterwards, still carrying fit_reset, leaves it closed.
        rig.panel->refresh(with_ship(berthed_snap(), 101, [](Dict& s) { s.insert("tempo", true); }));
        rig.settle();
        QVERIFY(!n->isVisible());
    }

    // ---- modes ----
    void modes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("workspace");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("home");
        QTest::newRow("wide") << QSize(1600, 900) << 0.0 << true << "Panes";
        QTest::newRow("paired") << QSize(1600, 900) << 520.0 << false << "FittingBody";
        QTest::newRow("narrow") << QSize(900, 800) << 0.0 << false << "FittingBody";
    }
    void modes()
    {
        QFETCH(QSize, size);
        QFETCH(double, workspace);
        QFETCH(bool, wide);
        QFETCH(QString, home);
        FittingRig rig(size);
        rig.open(berthed_snap());
        if (workspace > 0) {
            rig.panel->set_workspace_width(workspace);
            rig.panel->set_workspace_width(workspace + 1);
            rig.panel->set_workspace_width(workspace);
            rig.settle();
        }
        QCOMPARE(rig.panel->wide(), wide);
        QCOMPARE(rig.panel->stats_scroll()->parentWidget()->objectName(), home);
        if (wide) QCOMPARE(rig.panel->stats_scroll()->width(), 256);
        QVERIFY(!rig.panel->thumb_bar()->isVisible());
        // However many resizes come in one frame, one mode pass runs.
        const int before = rig.panel->mode_passes();
        for (int i = 0; i < 5; ++i) rig.panel->resize(rig.panel->width() + 1, rig.panel->height());
        rig.frame();
        QCOMPARE(rig.panel->mode_passes(), before + 1);
    }

    void phone_stack()
    {
        set_phone(true);
        FittingRig rig(QSize(800, 480));
        rig.open(berthed_snap());
        QVERIFY(rig.panel->phone_panes());
        QCOMPARE(rig.panel->stats_scroll()->parentWidget()->objectName(), QStringLiteral("PageBody"));
        QVERIFY(rig.panel->thumb_bar()->isVisible());
        QCOMPARE(rig.panel->thumb_bar()->parentWidget()->objectName(), QStringLiteral("FittingHead"));
        QVERIFY(rig.panel->thumb_bar()->height() >= 44);
        QVERIFY(rig.panel->findChild<TipButton*>("FittingFilters")->isVisible());
        QVERIFY(rig.panel->bar_stacked());
        QCOMPARE(rig.panel->stat_columns(), 1);
        QVERIFY(rig.panel->findChild<QLineEdit*>("FitName")->minimumWidth() >= 160);
        // The fit name and Save fit lead the tools.
        auto* tools = rig.panel->findChild<QWidget*>("FitTools");
        QCOMPARE(tools->layout()->itemAt(0)->widget()->objectName(), QStringLiteral("FitName"));
        QCOMPARE(tools->layout()->itemAt(1)->widget()->objectName(), QStringLiteral("SaveFit"));
        // Back with nothing picked closes Fitting.
        QSignalSpy closed(rig.panel, &FittingPanel::closed);
        press(rig, rig.panel->thumb_bar()->back);
        QCOMPARE(closed.count(), 1);
        set_phone(false);
    }

    void slide()
    {
        FittingRig rig(QSize(1600, 900));
        rig.open(berthed_snap());
        // Reduced motion: the switch snaps.
        press(rig, rig.panel->findChild<TipButton*>("ShipTab_103"));
        QVERIFY(!rig.panel->stage()->shifted());
        Kit::set_reduce_motion(false);
        press(rig, rig.panel->findChild<TipButton*>("ShipTab_104"));
        QVERIFY(rig.panel->stage()->shifted());
        engine::FrameLoop::instance().advance(0.5);
        QCoreApplication::processEvents();
        QVERIFY(!rig.panel->stage()->shifted());
        Kit::set_reduce_motion(true);
    }
};

QTEST_MAIN(FittingPanelTest)
#include "fitting_panel_test.moc"
