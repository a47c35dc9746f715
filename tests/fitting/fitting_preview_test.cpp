// Fit previews on the sheet as a player meets them on the scripted world: a hover's ask after
// its dwell and its answer in the Preview card (the stash cells left as they are), a pick and
// its commit, a removal, pins and the pair, the pin key, a lost preview and Retry, the stat
// details popup, and the phone's thumb bar with a blocked commit. The server's answers are
// the scripted world's own fit_preview replies.

#include "tests/fitting/fitting_rig.h"
#include "tests/support/click_at.h"

#include "fitting/compare_target.h"
#include "fitting/pad_input.h"
#include "fitting/slot_well.h"
#include "fitting/stash_cell.h"
#include "fitting/stat_ledger.h"
#include "fitting/stat_sheet.h"
#include "fitting/thumb_bar.h"
#include "kit/tip_button.h"
#include "tests/support/test_user.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The scripted world's reply to a fit_preview ask, filled as the peer fills it.
Dict world_reply(const QString& key, const QString& item = QString())
{
    // The fixture is opened and parsed anew for each call, so a test may change the Dict it gets
    // without touching later replies. An unreadable file or a key with no replies gives an empty
    // Dict.
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    const Array lines = world->get_dict("replies").get_array(key);
    if (lines.isEmpty()) return {};
    // Works on a copy of the first recorded reply. The ship is set to 101, the ship these tests
    // open, and a "$item" placeholder gives way to the caller's item; a reply that names its own
    // item keeps it.
    Dict r = lines.first().dict();
    r.insert("ship", "101");
    if (r.get_text("item") == "$item") r.insert("item", item);
    return r;
}

// Searches the panel's present cells by item id and gives null when none matches. Tests that
// answer or refresh in between look the cell up again, because a rebuild may have replaced it.
StashCell* cell(FittingPanel* p, const QString& id)
{
    for (StashCell* c : p->cells())
        if (c->item_id() == id) return c;
    return nullptr;
}

// Matches on the module the well holds, not on the well's own kind, so an empty well is not found
// by a module id.
SlotWell* fitted_well(FittingPanel* p, const QString& id)
{
    for (SlotWell* w : p->wells())
        if (w->module_id() == id) return w;
    return nullptr;
}

// Walks from the widget itself up to its topmost parent, since the property may sit on an
// enclosing card and not on the label or button that was asked for.
bool freed(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property("being_freed").toBool()) return true;
    return false;
}

// A part of the stat column as it stands (the cards of an earlier fill wait to be freed).
template <class T = QWidget>
T* in_column(FittingPanel* p, const QString& name)
{
    // The name search covers old cards too, so the first match that is not being freed wins.
    // Widgets outside the stat column are not found, which is what lets a test claim that the
    // column has no such part.
    for (T* w : p->stats_scroll()->widget()->findChildren<T*>(name))
        if (!freed(w)) return w;
    return nullptr;
}

QString text_of(QWidget* root, const QString& name)
{
    auto* l = root ? root->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
}

// Member order matters: the spy is built on rig.panel, so rig has to come first, and it is
// destroyed last, after the spy has gone. The spy already listens when the constructor opens the
// sheet.
struct Road {
    FittingRig rig{QSize(1600, 900)};
    QSignalSpy asks{rig.panel, &FittingPanel::preview_asked};

    Road()
    {
        // The pointer starts over no stash cell.
        QTest::mouseMove(&rig.window, QPoint(2, 2));
        rig.open(berthed_snap(), "101");
    }
    FittingPanel* p() { return rig.panel; }
    // Joins ship, item and replaced module with bars and keeps empty parts visible: "101||k_w1"
    // asks for a removal, "101|m02|" for a fit that replaces nothing. "none" means no ask was sent
    // yet.
    QString last_ask() const
    {
        if (asks.isEmpty()) return "none";
        const QList<QVariant> a = asks.last();
        return a[0].toString() + "|" + a[1].toString() + "|" + a[2].toString();
    }
    void hover(QWidget* w)
    {
        QVERIFY(w && w->isVisible());
        QTest::mouseMove(&rig.window, centre_in(w, &rig.window));
        // One frame moves the manual clock by about 17 ms, which counts towards the hover's dwell.
        rig.settle(1);
    }
    // Moves the manual clock with no real waiting; advance takes seconds, hence the division. The
    // extra frame delivers the events that the elapsed time caused to be posted.
    void wait_ms(int ms) { engine::FrameLoop::instance().advance(ms / 1000.0); rig.settle(1); }
    void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(w && w->isVisible());
        click_at(&rig.window, centre_in(w, &rig.window), button);
        rig.settle(2);
    }
    // The checks are separate rather than else branches, because one scroll area may sit inside
    // another and each one that holds the widget has to scroll. A null widget passes through, to
    // be caught by the press or hover that follows.
    void bring(QWidget* w)
    {
        if (w && p()->stats_scroll()->widget()->isAncestorOf(w)) p()->stats_scroll()->ensureWidgetVisible(w);
        if (w && p()->stash_scroll()->widget()->isAncestorOf(w)) p()->stash_scroll()->ensureWidgetVisible(w);
        if (w && p()->page_scroll()->widget()->isAncestorOf(w)) p()->page_scroll()->ensureWidgetVisible(w);
        rig.settle(1);
    }
    // Hands the reply straight to the panel in place of a server, so a test decides when an answer
    // arrives, or leaves it out to play a lost one.
    void answer(const QString& key, const QString& item = QString())
    {
        p()->show_preview(world_reply(key, item));
        rig.settle(2);
    }
};

}  // namespace

class FittingPreviewTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    // Runs once, ahead of the first init. If this check fails, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(user_.point_client_here()); }
    void init()
    {
        // Phone mode outlives a test's own objects. The phone test turns it off on its last line,
        // which a failed check would skip, so each test starts by clearing it.
        set_phone(false);
        user_.open_settings("preview.cfg", true);
    }

    void hover_asks_after_dwell_and_shows_in_place()
    {
        Road road;
        StashCell* c = cell(road.p(), "m04");
        road.bring(c);
        road.hover(c);
        QVERIFY(c->underMouse());
        road.wait_ms(100);
        // The hover's frame, the 100 ms and one more frame make about 133 ms, still inside the
        // dwell.
        QCOMPARE(road.asks.count(), 0);
        road.wait_ms(80);
        // Another 80 ms and a frame bring the clock to about 230 ms, so the dwell must end between
        // these two checks. The ask names k_sh1, the fitted module that m04 would replace.
        QCOMPARE(road.last_ask(), QString("101|m04|k_sh1"));
        const int rebuilds = road.p()->rebuilds();
        road.answer("fit_preview.item=m04");
        // The hover's answer rebuilt the column only: the cell under the pointer is the same one.
        QCOMPARE(road.p()->rebuilds(), rebuilds);
        QCOMPARE(cell(road.p(), "m04"), c);
        auto* card = in_column(road.p(), "PreviewCard");
        QVERIFY(card && card->isVisible());
        QCOMPARE(text_of(card, "Verdict"), QString("Mixed"));
        // The label is searched for inside its own row, because other rows may hold a label of the
        // same name.
        QCOMPARE(text_of(card->findChild<QWidget*>("Row_set_bonus"), "Cause"), QString("Faction set lost"));
        QCOMPARE(card->findChild<CompareTarget*>()->label_text(), QString("vs Fitted: Shield"));
        // Leaving the cell brings the ship sheet back; coming back shows the kept answer at once.
        QTest::mouseMove(&road.rig.window, QPoint(2, 2));
        road.rig.settle(1);
        QVERIFY(!in_column(road.p(), "PreviewCard"));
        road.hover(c);
        QVERIFY(in_column(road.p(), "PreviewCard"));
        // The count is still 1: the card came back one frame after the pointer returned, from the
        // kept answer and without a second ask.
        QCOMPARE(road.asks.count(), 1);
    }

    void pick_and_commit_the_swap()
    {
        Road road;
        StashCell* c = cell(road.p(), "m04");
        road.bring(c);
        road.press(c);
        // A click does not wait for the dwell: press lets only two frames pass, about 33 ms.
        QCOMPARE(road.last_ask(), QString("101|m04|k_sh1"));
        road.answer("fit_preview.item=m04");
        auto* commit = in_column(road.p(), "Commit");
        QVERIFY(commit);
        // in_column gives a plain QWidget unless it is told a type, so reading the text needs the
        // cast.
        QCOMPARE(static_cast<QAbstractButton*>(commit)->text(), QString("Swap"));
        // The item strip shows no Fit while the commit is there.
        QVERIFY(!road.p()->findChild<QWidget*>("ItemStrip")->findChild<QWidget*>("Fit"));
        QSignalSpy fits(road.p(), &FittingPanel::fit_swap_asked);
        road.bring(commit);
        road.press(commit);
        QCOMPARE(fits.count(), 1);
        // This signal carries item, ship and replaced module in that order, whereas preview_asked
        // puts the ship first.
        QCOMPARE(fits.first(), (QList<QVariant>{"m04", "101", "k_sh1"}));
        // The pick is dropped once the commit is sent; no reply to the commit has been given at
        // this point.
        QVERIFY(road.p()->picked().isEmpty());
    }

    void hard_refusal_and_over_grid_data()
    {
        // The column names have to match the QFETCH names in the test. "present" lists object
        // names that must exist inside the preview card, and "commit" is the button's full text.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("over grid: rows hatched, blocked") << "m05" << "! 0.5 grid over" << QStringList{"Row_hull_max", "Refusal"};
        QTest::newRow("class lock: the face, no rows")
            << "m03" << "! That is a class 3 module; this hull takes class 1." << QStringList{"Face", "Refusal"};
        QTest::newRow("one of a kind: Show fitted") << "m08" << "! A ship fits one Hardener." << QStringList{"ShowFitted"};
    }
    void hard_refusal_and_over_grid()
    {
        QFETCH(QString, id);
        QFETCH(QString, commit);
        QFETCH(QStringList, present);
        Road road;
        StashCell* c = cell(road.p(), id);
        road.bring(c);
        road.press(c);
        road.answer("fit_preview.item=" + id);
        auto* card = in_column(road.p(), "PreviewCard");
        QVERIFY(card);
        for (const QString& n : present) QVERIFY2(card->findChild<QWidget*>(n), qPrintable(n));
        auto* b = card->findChild<QAbstractButton*>("Commit");
        QCOMPARE(b ? b->text() : QString("<none>"), commit);
        if (b) QVERIFY(!b->isEnabled());
        // The item strip never says the ledger's refusal twice.
        QWidget* refused = road.p()->findChild<QWidget*>("ItemStrip")->findChild<QWidget*>("Refused");
        // Applies where the card shows rows. A card without them, such as the class lock's, leaves
        // the strip's refusal unchecked.
        if (refused && card->findChild<QWidget*>("Rows")) QVERIFY(refused->isHidden());
    }

    void removal_of_a_fitted_module()
    {
        Road road;
        SlotWell* w = fitted_well(road.p(), "k_w1");
        road.bring(w);
        road.press(w);
        // Picking a fitted module asks with an empty item, as nothing goes in. That is why the
        // reply's key below uses swaps_id instead of item.
        QCOMPARE(road.last_ask(), QString("101||k_w1"));
        road.answer("fit_preview.swaps_id=k_w1");
        auto* commit = in_column<QAbstractButton>(road.p(), "Commit");
        QVERIFY(commit);
        QCOMPARE(commit->text(), QString("! Remove"));
        // The "! " mark alone does not mean blocked: a removal carries it and can still be
        // pressed, unlike the refusals above, whose button is disabled.
        QVERIFY(commit->isEnabled());
        QSignalSpy removes(road.p(), &FittingPanel::remove_asked);
        road.bring(commit);
        road.press(commit);
        QCOMPARE(removes.count(), 1);
    }

    void pin_key_data()
    {
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("pins");
        QTest::newRow("P") << int(Qt::NoModifier) << false << true;
        QTest::newRow("Shift+P") << int(Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+P") << int(Qt::ControlModifier) << false << false;
        QTest::newRow("Alt+P") << int(Qt::AltModifier) << false << false;
        // A held key sends repeats, and these must not pin, or holding P would go on changing the
        // pins.
        QTest::newRow("a repeat") << int(Qt::NoModifier) << true << false;
    }
    void pin_key()
    {
        QFETCH(int, mods);
        QFETCH(bool, repeat);
        // The event is built by hand, with no window or focus involved, because pin_key is static
        // and judges the event alone. The last argument is the auto-repeat flag.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_P, Qt::KeyboardModifiers(mods), QString(), repeat);
        QTEST(FittingPanel::pin_key(&e), "pins");
    }

    void pins_and_the_pair()
    {
        Road road;
        StashCell* a = cell(road.p(), "m02");
        road.bring(a);
        road.hover(a);
        // The key goes to the window, not to the cell, so the pinned module has to come from what
        // the pointer is over.
        QTest::keyClick(&road.rig.window, Qt::Key_P);
        road.rig.settle(2);
        // pins() has two places, A then B, with an empty string for a free one.
        QCOMPARE(road.p()->pins(), (QStringList{"m02", ""}));
        // The third part is empty because the fit replaces nothing here. When a later test adds a
        // second weapon and the well is full, the same item's ask names w9.
        QCOMPARE(road.last_ask(), QString("101|m02|"));
        road.answer("fit_preview.item=m02");
        QVERIFY(in_column(road.p(), "PinA"));
        QVERIFY(in_column(road.p(), "PinHint"));
        // A middle click pins B; a third pin replaces B; unpinning A moves B up.
        StashCell* b = cell(road.p(), "m04");
        road.bring(b);
        road.press(b, Qt::MiddleButton);
        QCOMPARE(road.p()->pins(), (QStringList{"m02", "m04"}));
        road.answer("fit_preview.item=m04");
        // The pointer leaves the stash so that no hovered module stands in the way of the pair
        // card.
        QTest::mouseMove(&road.rig.window, QPoint(2, 2));
        road.rig.settle(2);
        auto* pair = in_column(road.p(), "PairCard");
        QVERIFY(pair);
        QCOMPARE(text_of(pair, "Verdict"), QString("B vs A"));
        // The pad's Y button pins the module pointed at: a third pin replaces B.
        StashCell* c = cell(road.p(), "m05");
        road.bring(c);
        road.hover(c);
        PadInput::port().post("y");
        road.rig.settle(2);
        QCOMPARE(road.p()->pins(), (QStringList{"m02", "m05"}));
        // Fetched again because the pins have changed since the earlier look, and the old tag may
        // belong to a card waiting to be freed.
        auto* tag = in_column(road.p(), "PinA");
        road.bring(tag);
        road.press(tag);
        road.rig.settle(2);
        // m05 was B; with m02 gone from A it moves up and B becomes free.
        QCOMPARE(road.p()->pins(), (QStringList{"m05", ""}));
    }

    void a_lost_preview_offers_retry()
    {
        Road road;
        StashCell* c = cell(road.p(), "m04");
        road.bring(c);
        road.press(c);
        // This first answer matters later: its rows are what the card still shows once the second
        // ask is lost.
        road.answer("fit_preview.item=m04");
        // Asked again (a new click), the answer is lost: loading at 150 ms, failure at 4000 ms.
        road.bring(cell(road.p(), "m04"));
        road.press(cell(road.p(), "m04"));
        QCOMPARE(road.asks.count(), 2);
        road.wait_ms(200);
        // Two frames from the press, 200 ms and one more frame make about 250 ms: past the 150 ms
        // for loading, far short of the 4000 ms for failure.
        QVERIFY(in_column(road.p(), "Loading"));
        road.wait_ms(4000);
        auto* retry = in_column(road.p(), "Retry");
        QVERIFY(retry);
        // Failure keeps the rows of the earlier answer beside Retry instead of emptying the card.
        QVERIFY(in_column(road.p(), "Row_shield_max"));
        // Counted just before the press, so the check holds whatever was asked up to then.
        const int asked = road.asks.count();
        road.bring(retry);
        road.press(retry);
        QCOMPARE(road.asks.count(), asked + 1);
    }

    void stat_details_open_keep_and_close()
    {
        Road road;
        StashCell* c = cell(road.p(), "m04");
        road.bring(c);
        road.press(c);
        road.answer("fit_preview.item=m04");
        auto* trigger = in_column(road.p(), "Stat_shield_max");
        QVERIFY(trigger);
        road.bring(trigger);
        road.press(trigger);
        // The same sheet object is followed through to the end of the test: closing hides it and
        // does not delete it.
        StatSheet* sheet = road.p()->stat_details();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(text_of(sheet, "Current"), QString("Current  400"));
        QCOMPARE(text_of(sheet, "Preview"), QString("Preview  440"));
        // Placed right of the trigger, inside the room.
        QVERIFY(sheet->geometry().left() >= trigger->mapTo(trigger->window(), QPoint(trigger->width(), 0)).x()
                || sheet->geometry().right() <= trigger->mapTo(trigger->window(), QPoint(0, 0)).x());
        // The same answer again keeps it open; a changed row closes it.
        road.answer("fit_preview.item=m04");
        QVERIFY(sheet->isVisible());
        // A fresh copy of the reply is changed. rows and first are copies as well, so each has to
        // be put back into its holder, or the panel would see the old text.
        Dict changed = world_reply("fit_preview.item=m04");
        Array rows = changed.get_array("rows");
        Dict first = rows[0].dict();
        first.insert("after_text", "450");
        rows.replace(0, Var(first));
        changed.insert("rows", rows);
        road.p()->show_preview(changed);
        road.rig.settle(2);
        QVERIFY(!sheet->isVisible());
        // Open again and Close: focus comes back to the trigger.
        trigger = in_column(road.p(), "Stat_shield_max");
        // The trigger is looked up again above because the changed answer refilled the column, and
        // the earlier one may be waiting to be freed.
        road.bring(trigger);
        road.press(trigger);
        QVERIFY(sheet->isVisible());
        road.press(sheet->close_button());
        road.rig.settle(2);
        QVERIFY(!sheet->isVisible());
        // This compares pointers, so closing the popup must not rebuild the column, or focus would
        // land on a different widget.
        QCOMPARE(QApplication::focusWidget(), trigger);
        QVERIFY(road.p()->has_stat_focus());
        // With focus on the trigger, the sheet opens without a click.
        QVERIFY(road.p()->activate_focused_stat());
        QVERIFY(sheet->isVisible());
    }

    // A full weapon well of two copies: the commit waits (state 12) while the chip's new target
    // has no answer yet, and then sends that target.
    void commit_waits_for_the_chosen_target()
    {
        Road road;
        Dict snap = berthed_snap();
        Array ships = snap.get_array("ships");
        // ships[0] has to be ship 101, the one Road opened, because the asks below carry 101
        // together with the module added here.
        Dict kestrel = ships[0].dict();
        Array fitted = kestrel.get_array("fitted");
        // Appended after the fitted k_w1, which makes it the second weapon. Its volley of 10 has
        // to stay the lower one for it to be the default target.
        fitted << Var(Dict{{"id", "w9"}, {"slot", "weapon"}, {"name", "Old Laser"}, {"stats", Array{Var(Dict{{"key", "volley"}, {"value", 10}})}}});
        // The copies are written back from the inside out: modules into the ship, ship into the
        // list, list into the snapshot. Leaving one out would lose the added weapon.
        kestrel.insert("fitted", fitted);
        ships.replace(0, Var(kestrel));
        snap.insert("ships", ships);
        road.p()->refresh(snap);
        road.rig.settle(2);
        StashCell* c = cell(road.p(), "m02");
        road.bring(c);
        road.press(c);
        // The default target is the weaker copy.
        QCOMPARE(road.last_ask(), QString("101|m02|w9"));
        auto reply = [&](const QString& out) {
            Dict r = world_reply("fit_preview.item=m02");
            // The reply has to name the target it answers for. With another one in "replaces", the
            // panel would have no answer for the chosen target and the commit would stay waiting.
            r.insert("replaces", Dict{{"item", out}, {"well", "weapon"}});
            road.p()->show_preview(r);
            road.rig.settle(2);
        };
        reply("w9");
        auto* commit = in_column<QAbstractButton>(road.p(), "Commit");
        QVERIFY(commit && commit->isEnabled());
        QCOMPARE(commit->property("state").toInt(), 9);
        auto* chip = in_column<CompareTarget>(road.p(), "CompareTarget");
        QCOMPARE(chip->label_text(), QString("vs Fitted: Weapon 2"));
        // Index 0 is the first weapon, k_w1; w9 was added behind it and is shown as "Weapon 2".
        chip->pick_index(0);
        road.rig.settle(2);
        QCOMPARE(road.last_ask(), QString("101|m02|k_w1"));
        commit = in_column<QAbstractButton>(road.p(), "Commit");
        // The answer for w9 is still held, but it does not count for k_w1: the button keeps its
        // word and is disabled until the matching reply comes.
        QCOMPARE(commit->property("state").toInt(), 12);
        QCOMPARE(commit->text(), QString("Swap"));
        QVERIFY(!commit->isEnabled());
        reply("k_w1");
        commit = in_column<QAbstractButton>(road.p(), "Commit");
        QVERIFY(commit->isEnabled());
        QSignalSpy fits(road.p(), &FittingPanel::fit_swap_asked);
        road.bring(commit);
        road.press(commit);
        QCOMPARE(fits.count(), 1);
        QCOMPARE(fits.first().value(2).toString(), QString("k_w1"));
    }

    // A source row opens the fitted module's item card and closes the popup.
    void a_source_opens_its_module()
    {
        Road road;
        Dict snap = berthed_snap();
        Array ships = snap.get_array("ships");
        Dict kestrel = ships[0].dict();
        Array fitted = kestrel.get_array("fitted");
        // The module is found by id, not by position, so the fixture may list the ship's modules
        // in another order.
        for (int i = 0; i < fitted.size(); ++i)
            if (fitted[i].get_text("id") == "k_sh1") {
                Dict f = fitted[i].dict();
                // Its stats are replaced by one entry for shield, which gives the Stat_shield_max
                // popup a row that leads back to this module.
                f.insert("stats", Array{Var(Dict{{"tag", "module"}, {"stat", "shield"}, {"text", "+120"}, {"label", "Shield"}})});
                fitted.replace(i, Var(f));
            }
        kestrel.insert("fitted", fitted);
        ships.replace(0, Var(kestrel));
        snap.insert("ships", ships);
        road.p()->refresh(snap);
        road.rig.settle(2);
        road.bring(cell(road.p(), "m04"));
        road.press(cell(road.p(), "m04"));
        road.answer("fit_preview.item=m04");
        auto* trigger = in_column(road.p(), "Stat_shield_max");
        road.bring(trigger);
        road.press(trigger);
        StatSheet* sheet = road.p()->stat_details();
        QVERIFY(sheet->isVisible());
        auto* source = sheet->findChild<QAbstractButton*>("Source");
        QVERIFY(source);
        QVERIFY(source->text().startsWith("Shield Booster  ·  "));
        QSignalSpy inspect(road.p(), &FittingPanel::inspect_asked);
        road.press(source);
        QCOMPARE(inspect.count(), 1);
        // The id is that of the fitted module behind the row, not of the picked stash item m04.
        QCOMPARE(inspect.first().first().toString(), QString("k_sh1"));
        QVERIFY(!sheet->isVisible());
    }

    void phone_thumb_bar_blocked_commit()
    {
        // Set before the rig is built, so the panel is made and laid out in phone mode from the
        // start. Road is not used because it fixes a 1600 by 900 window.
        set_phone(true);
        FittingRig rig(QSize(800, 480));
        rig.open(berthed_snap(), "101");
        FittingPanel* p = rig.panel;
        QVERIFY(p->phone_panes());
        StashCell* c = cell(p, "m05");
        QVERIFY(c);
        p->page_scroll()->ensureWidgetVisible(c);
        p->stash_scroll()->ensureWidgetVisible(c);
        rig.settle(2);
        click_at(&rig.window, centre_in(c, &rig.window));
        rig.settle(2);
        p->show_preview(world_reply("fit_preview.item=m05"));
        rig.settle(3);
        ThumbBar* bar = p->thumb_bar();
        QVERIFY(bar->commit);
        QVERIFY(bar->blocked);
        // The same refusal reads "! 0.5 grid over" in the column's button; the thumb bar shows it
        // without the mark and tells of the block through its own flag.
        QCOMPARE(bar->commit->text(), QString("0.5 grid over"));
        QVERIFY(bar->pin->isEnabled());
        // The commit lives in one place at a time: on the phone the bar has it and the column does
        // not.
        QVERIFY(!in_column(p, "Commit"));
        QSignalSpy fits(p, &FittingPanel::fit_swap_asked);
        if (bar->isVisible()) click_at(&rig.window, centre_in(bar->pin, &rig.window));
        rig.settle(2);
        // Pinning still works while the commit is blocked, and it sends no fit.
        QCOMPARE(p->pins(), (QStringList{"m05", ""}));
        QCOMPARE(fits.count(), 0);
        set_phone(false);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(FittingPreviewTest)
#include "fitting_preview_test.moc"
