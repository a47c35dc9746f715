// The status capsule and its neighbours in the HUD over the scripted world: a fresh banner
// shows the capsule, a sheet sends the notice to the top bar, a phone toasts a held notice
// once, the hover lingers, the location and the scanner read the snapshot, combat brings the
// glow and the danger chip, the online popover follows new lists, and outside text is plain.

#include "tests/main/hud/hud_scene.h"

#include "hud/hud_layer.h"
#include "hud/news_ticker_strip.h"
#include "hud/online_list.h"
#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "hud/top_bar.h"
#include "kit/elide_label.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A fixed server time. The deadlines in these tests are offsets from it, so a countdown text such
// as "45 s" comes out the same however long the frames take.
constexpr double NOW = 1'800'000'000.0;

// The scripted world without the parts that keep the capsule showing on their own.
Dict quiet_world()
{
    Dict snap = HudScene::world_snap();
    for (const char* key : {"events", "incursion_warning", "titan"}) snap.erase(key);
    return snap;
}

// Starts the game with a given snapshot under controlled inputs. The clock and the pointer are
// replaced before enter_game(), so the frames it runs already read the fixed ones; the snapshot
// goes in afterwards and is settled, so a test can check the HUD as soon as this returns.
void enter(HudScene& s, const Dict& snap)
{
    Hud* hud = s.hud();
    hud->top().server_now = [] { return NOW; };
    // An empty optional stands for no pointer at all, so nothing hovers until a test supplies a
    // point of its own.
    hud->shell().pointer_at = [] { return std::optional<QPointF>(); };
    hud->top().pointer_down = [] { return false; };
    s.enter_game();
    s.root()->snap = snap;
    s.settle(3);
}

// An incursion `in` seconds after NOW at cell 4,7, which is why the expected banner texts end in
// "near 4,7".
Dict warning(const char* faction, double in)
{
    return Dict{{"faction", faction}, {"at", NOW + in}, {"cells", Var(Array{Var(Array{Var(4), Var(7)})})}};
}

}  // namespace

// Each test builds its own HudScene, so HUD state does not carry from one to the next. What
// outlives a scene is set outside it: the user arguments, which cleanup() resets, and reduced
// motion, which the test that changes it puts back.
class HudCapsuleTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    // Runs once before the first test, so the variable is in place when the first scene is built.
    // The directory is a member and is deleted with the test object, after the last scene has
    // gone.
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    // Qt Test calls this after each test, also when a failed check has returned from it early, so
    // the phone tests' --view argument does not reach the next scene.
    void cleanup() { Platform::set_user_args(QStringList{}); }

    // Follows a notice between its two homes, the capsule and the top bar's slot. The local `snap`
    // gathers the changes and is assigned to the root as a whole before the frame that should
    // react to it.
    void a_fresh_banner_shows_the_capsule_and_a_sheet_sends_the_notice_to_the_top_bar()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, quiet_world());
        QVERIFY(hud->top().top_bar->isVisible());
        // Nothing to carry: the capsule hides under the top bar.
        QVERIFY(!hud->caps().cap->isVisible());
        Dict snap = s.root()->snap;
        snap.insert("incursion_warning", warning("raiders", 45));
        s.root()->snap = snap;
        s.frame();
        QVERIFY(hud->caps().cap->isVisible());
        QVERIFY(hud->caps().cap->banner_row->isVisible());
        QVERIFY(!hud->caps().cap->full->isVisible());
        QCOMPARE(hud->caps().banner_label->text(), QStringLiteral("Raider incursion in 45 s near 4,7"));
        // The banner and the storm chip take their number from the same deadline, so both must
        // read 45 s.
        QCOMPARE(hud->top().storm_chip.value(0).to_text(), QStringLiteral("Incursion 45 s"));
        // Five seconds on the banner is no longer new and the capsule hides again.
        for (int i = 0; i < 5 * 60 + 2; ++i) s.frame();
        // At 60 frames a second the loop runs 302 frames, two more than five seconds. The server
        // clock stands still meanwhile and the warning is still 45 s ahead, so it is the banner's
        // age on screen that hides the capsule, not the end of the countdown.
        QVERIFY(!hud->caps().cap->isVisible());
        // With a screen open a new banner goes to the top bar's notice slot instead.
        s.screens->front = QStringLiteral("market");
        // The same key again: the sentry warning takes the place of the raider one and counts as a
        // fresh banner.
        snap.insert("incursion_warning", warning("sentries", 30));
        s.root()->snap = snap;
        s.frame();
        QVERIFY(!hud->caps().cap->isVisible());
        QCOMPARE(hud->top().top_bar->notice_text(), QStringLiteral("Sentry incursion in 30 s near 4,7"));
        // An alert notice takes the slot before the banner.
        hud->sheets().alert_text->setText(QStringLiteral("Hold moved to stash: 3 items"));
        hud->sheets().alert_banner->show();
        s.frame();
        QCOMPARE(hud->top().top_bar->notice_text(), QStringLiteral("Hold moved to stash: 3 items"));
        // While a screen is open the alert has one place only, the top bar, so the capsule's own
        // row must not repeat it.
        QVERIFY(!hud->caps().cap->notice_row->isVisible());
        // The screen closes: the notice row shows in the capsule and the slot empties.
        s.screens->front.clear();
        // One frame is enough to move the notice back. The alert box was never hidden in between;
        // only the screen changed.
        s.frame();
        QVERIFY(hud->caps().cap->isVisible());
        QVERIFY(hud->caps().cap->notice_row->isVisible());
        QCOMPARE(hud->top().top_bar->notice_text(), QString());
    }

    // Brackets the linger from both sides, with the card still open 18 frames after the pointer
    // leaves and gone after 24.
    void the_hover_opens_the_card_and_lingers()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, quiet_world());
        std::optional<QPointF> at;
        // The lambda holds `at` by reference, so assigning or resetting the variable moves the
        // pointer for the next frame without installing a new callback.
        hud->shell().pointer_at = [&at] { return at; };
        // Over the top bar's place area, the capsule opens below it.
        at = QRectF(hud->top().top_bar->place_rect()).center();
        s.frame();
        s.frame();
        QVERIFY(hud->caps().cap->isVisible());
        QVERIFY(hud->caps().cap->full->isVisible());
        at.reset();
        for (int i = 0; i < 18; ++i) s.frame();  // 0.3 s
        QVERIFY(hud->caps().cap->full->isVisible());
        // Six more frames make 24, or 0.4 s, so the linger must end somewhere between 0.3 s and
        // 0.4 s.
        for (int i = 0; i < 6; ++i) s.frame();
        QVERIFY(!hud->caps().cap->full->isVisible());
        // The quiet world gives the capsule nothing else to carry, so closing the card hides the
        // whole capsule and not just its lower part.
        QVERIFY(!hud->caps().cap->isVisible());
    }

    // enter() leaves the pointer absent, so here it is the menu call alone that sets the hover and
    // opens the card. The menu button has to be visible first, as the menu is placed beneath it.
    void escape_opens_the_capsule_for_the_game_menu()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, quiet_world());
        QVERIFY(!hud->menus().menu_button->isVisible());
        hud->_open_game_menu();
        QVERIFY(hud->caps().cap_hover);
        QVERIFY(hud->menus().menu_button->isVisible());
        QVERIFY(hud->menus().menu_node->isVisible());
        // The returned rectangle is in the HUD layer's coordinates. It must keep 8 px from each
        // edge of the 1280 by 720 view and start no higher than the lower edge of the button,
        // which is mapped into the same layer for the comparison.
        const QRect at = hud->_place_game_menu();
        QVERIFY(QRect(0, 0, 1280, 720).adjusted(8, 8, -8, -8).contains(at));
        QVERIFY(at.top() >= hud->menus().menu_button->mapTo(hud->shell().hud_layer, QPoint(0, hud->menus().menu_button->height())).y());
        // While the menu is open the capsule stays open; closed, it lingers and then closes.
        s.settle(30);
        // Thirty frames are half a second, longer than the 0.4 s within which a hover card closes,
        // so it is the open menu that holds the card.
        QVERIFY(hud->caps().cap->full->isVisible());
        hud->menus().menu_node->hide();
        // With the menu hidden and no pointer, the same thirty frames are now enough for the
        // linger to run out.
        s.settle(30);
        QVERIFY(!hud->caps().cap->full->isVisible());
    }

    // Looks at the animation while it is under way, so the frame counts matter: two frames after
    // the pointer arrives the card is partly open, after 40 more it is at rest, and 23 frames
    // after the pointer leaves it is partly closed.
    void opening_grows_at_once_and_eases_the_width()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, quiet_world());
        // Turned off only after enter(), so the capsule starts from a settled state and the
        // opening is what gets animated.
        Kit::set_reduce_motion(false);
        std::optional<QPointF> at = QRectF(hud->top().top_bar->place_rect()).center();
        hud->shell().pointer_at = [&at] { return at; };
        s.frame();
        s.frame();
        // The card's height is there at once; the width is still on its way; the card fades in.
        QVERIFY(hud->caps().cap->full->isVisible());
        const int open_h = hud->caps().cap->height();
        // The layout's minimum is the height its visible rows need. Matching it from the start
        // means the card's content is not squeezed while the width is still growing.
        QCOMPARE(open_h, hud->caps().cap->layout()->totalMinimumSize().height());
        QVERIFY(hud->caps().cap->width() < int(Kit::CAPSULE_W));
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(hud->caps().cap->full->graphicsEffect());
        // The pointer is tested first because a missing or different effect makes the cast give
        // null.
        QVERIFY(fade && fade->opacity() < 1.0);
        for (int i = 0; i < 40; ++i) s.frame();
        QCOMPARE(hud->caps().cap->width(), int(Kit::CAPSULE_W));
        // The effect is taken off once the fade ends, rather than left in place at full opacity.
        QVERIFY(!hud->caps().cap->full->graphicsEffect());
        // Closing: past the linger the height eases down rather than jumping.
        at.reset();
        // 23 frames are about 0.38 s, past the linger but early enough to catch the height on its
        // way. With the card hidden, the layout's minimum has dropped to the closed height, so the
        // capsule must stand strictly between that and `open_h`.
        for (int i = 0; i < 23; ++i) s.frame();
        QVERIFY(!hud->caps().cap->full->isVisible());
        QVERIFY(hud->caps().cap->height() > hud->caps().cap->layout()->totalMinimumSize().height());
        QVERIFY(hud->caps().cap->height() < open_h);
        // The setting belongs to Kit and not to the scene, so it is put back for the tests that
        // follow.
        Kit::set_reduce_motion(true);
    }

    void a_phone_alert_under_a_screen_is_one_toast()
    {
        // The argument has to be set before the scene is constructed, and the scene gets the same
        // 800 by 480 size.
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        Hud* hud = s.hud();
        enter(s, quiet_world());
        QVERIFY(hud->rects().phone);
        // The capsule stands at the top of a phone and always shows its top row.
        QVERIFY(hud->caps().cap->isVisible());
        QVERIFY(hud->caps().cap->top_row->isVisible());
        s.screens->front = QStringLiteral("market");
        hud->sheets().alert_text->setText(QStringLiteral("Hold moved to stash: 3 items"));
        hud->sheets().alert_banner->show();
        s.settle(20);
        // Twenty frames with the alert up leave one entry: the toast is tied to the alert
        // appearing, not to each frame that finds it there.
        QCOMPARE(hud->caps().held_toasts, QStringList{"Hold moved to stash: 3 items"});
        QVERIFY(!hud->caps().cap->notice_row->isVisible());
        // A tap-free hover does not open the card over a screen.
        hud->shell().pointer_at = [hud] { return std::optional<QPointF>(QRectF(hud->caps().cap->geometry()).center()); };
        // The pointer callback works out its point from the capsule's present geometry on each
        // call, so it stays over the capsule even if that moves or changes size.
        s.settle(3);
        QVERIFY(!hud->caps().cap->full->isVisible());
        // Gone and back: a new toast.
        hud->sheets().alert_banner->hide();
        // This frame lets the HUD see the alert gone. The text is the same before and after, so
        // the second toast comes from the reappearance and not from a new message.
        s.frame();
        hud->sheets().alert_banner->show();
        s.frame();
        QCOMPARE(hud->caps().held_toasts.size(), 2);
    }

    // There is one alert box, and it changes parents: the top row while the fitting screen is in
    // front and the alert is meant for it, the notice row otherwise. The test walks through both
    // conditions, first changing the alert's target and then the screen.
    void in_fitting_a_phone_alert_takes_the_place_of_the_location()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        Hud* hud = s.hud();
        enter(s, quiet_world());
        s.screens->front = QStringLiteral("fitting");
        hud->sheets().alert_text->setText(QStringLiteral("Hold moved to stash: 3 items"));
        hud->sheets().alert_banner->show();
        s.settle(3);
        QCOMPARE(hud->sheets().alert_banner->parentWidget(), hud->caps().cap->top_row);
        // Qt hides a widget when its parent changes, so a box that was only moved and not shown
        // again would fail here.
        QVERIFY(hud->sheets().alert_banner->isVisible());
        QVERIFY(!hud->caps().cap->cap_layer->isVisible());
        QVERIFY(!hud->caps().cap->cap_cell->isVisible());
        // While seated, the alert offers its whole message as a tooltip; the last check of this
        // test makes sure the tooltip is cleared once the box is back in its row.
        QCOMPARE(hud->sheets().alert_text->toolTip(), QStringLiteral("Hold moved to stash: 3 items"));
        QCOMPARE(hud->caps().cap->width(), int(hud->_drawer_band(hud->rects()["capsule"]).width()));
        // Seated, it is not toasted.
        QVERIFY(hud->caps().held_toasts.isEmpty());
        // Another screen, or an alert for something else, puts it back.
        hud->sheets().alert_target = QStringLiteral("stash");
        s.settle(2);
        QCOMPARE(hud->sheets().alert_banner->parentWidget(), hud->caps().cap->notice_row);
        // The market-style toast appears as soon as the alert loses its seat, since a screen is
        // still open and would otherwise leave it unseen.
        QCOMPARE(hud->caps().held_toasts.size(), 1);
        hud->sheets().alert_target = QStringLiteral("alerts");
        s.settle(2);
        QCOMPARE(hud->sheets().alert_banner->parentWidget(), hud->caps().cap->top_row);
        // With no screen in front the target no longer matters: it still says "alerts", yet the
        // box returns to the notice row and the location labels come back.
        s.screens->front.clear();
        s.settle(2);
        QCOMPARE(hud->sheets().alert_banner->parentWidget(), hud->caps().cap->notice_row);
        QVERIFY(hud->caps().cap->cap_layer->isVisible());
        QVERIFY(hud->caps().cap->cap_cell->isVisible());
        QVERIFY(hud->caps().cap->notice_row->isVisible());
        QVERIFY(hud->sheets().alert_text->toolTip().isEmpty());
    }

    // The picker ends at y 164 (120 + 44), which leaves 316 px down to the bottom of the view,
    // part of it taken by the dock. Twelve entries put that space under pressure.
    void a_picker_opened_on_a_phone_stays_above_the_dock()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480));
        Hud* hud = s.hud();
        enter(s, quiet_world());
        // The HUD layer is its parent and deletes it along with the scene.
        auto* picker = new QComboBox(hud->shell().hud_layer);
        for (int i = 0; i < 12; ++i) picker->addItem(QStringLiteral("Quest journal %1").arg(i));
        picker->setGeometry(300, 120, 200, 44);
        picker->show();
        // Fitted before the popup is shown, so the list opens at its adjusted size and font.
        hud->_fit_haven_picker(picker);
        picker->showPopup();
        s.frame();
        QWidget* popup = picker->view()->window();
        QVERIFY(popup->isVisible());
        // The popup is a window of its own and reports its place on the screen, so its corner is
        // mapped into the HUD layer before it is compared with the dock.
        const QRect at(hud->shell().hud_layer->mapFromGlobal(popup->geometry().topLeft()), popup->size());
        // The lowest row allowed, Kit::EDGE above the dock. QRect::bottom() is the last row inside
        // the rectangle, so being equal to this still passes.
        const double floor = hud->rects()["dock_top"].top() - Kit::EDGE;
        QVERIFY2(at.bottom() <= floor, qPrintable(QStringLiteral("%1 > %2").arg(at.bottom()).arg(floor)));
        QVERIFY(at.width() >= 200);
        QCOMPARE(picker->view()->font().pixelSize(), Kit::PHONE_BODY_PX);
        picker->hidePopup();
    }

    void the_location_and_the_scanner_read_the_snapshot()
    {
        HudScene s;
        Hud* hud = s.hud();
        Dict snap = quiet_world();
        // The change is written back level by level, the cell into the ship, the ship into the
        // list and the list into the snapshot.
        Array ships = snap.get_array("ships");
        Dict first = ships[0].to_dict();
        first.insert("cell", Var(Array{Var(3), Var(14)}));
        ships[0] = Var(first);
        snap.insert("ships", Var(ships));
        // "gnomes" is there to reach the fallback: a faction the HUD has no word for reads
        // "Unknown", and its ship count is still given.
        snap.insert("incursions", Var(Array{Var(Dict{{"faction", "humans"}, {"left", 6}}), Var(Dict{{"faction", "gnomes"}, {"left", 2}})}));
        enter(s, snap);
        // Both coordinates are padded to two digits, so cell 3,14 reads 03·14.
        QCOMPARE(hud->caps().cap->cap_cell->text(), QStringLiteral("03\u00b714"));
        QCOMPARE(hud->caps().shell_sector, QStringLiteral("03\u00b714"));
        QVERIFY2(hud->top().risk_tip.contains(QLatin1String("Human incursion, 6 ships.")), qPrintable(hud->top().risk_tip));
        QVERIFY(hud->top().risk_tip.contains(QLatin1String("Unknown incursion, 2 ships.")));
        // Counts the incursions, 2, and not their 6 + 2 ships.
        QCOMPARE(hud->caps().cap->scanner->text(), QStringLiteral("2 inc"));
    }

    // The combat mix rises and falls over many frames. It is between 0.5 and 1 after 13 frames and
    // exactly 1 after 28; the way down is slower, still above zero after 30 frames and exactly 0
    // after 60.
    void combat_brings_the_glow_and_the_danger_chip()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, quiet_world());
        QVERIFY(!hud->shell().edge_glow->isVisible());
        Q_EMIT s.root()->combat_changed(true);
        // Checked with no frame in between: the flag changes as the signal is emitted, and only
        // the glow is eased.
        QVERIFY(hud->top().in_combat);
        for (int i = 0; i < 13; ++i) s.frame();
        QVERIFY(hud->combat_mix() > 0.5 && hud->combat_mix() < 1.0);
        QVERIFY(hud->shell().edge_glow->isVisible());
        for (int i = 0; i < 15; ++i) s.frame();
        QCOMPARE(hud->combat_mix(), 1.0);
        QCOMPARE(hud->caps().cap->danger_chip->text(), QStringLiteral("!"));
        // isHidden() reads the widget's own flag, so this does not depend on whether the capsule
        // around it is showing.
        QVERIFY(!hud->caps().cap->danger_chip->isHidden());
        QVERIFY(!hud->caps().cap->alert_row->isHidden());
        // The scripted world's most hurt ship has its shield down.
        QCOMPARE(hud->caps().cap->alert_line->text(), QStringLiteral("Hostiles near \u00b7 Tallow shield down \u00b7 hull 64%"));
        Q_EMIT s.root()->combat_changed(false);
        for (int i = 0; i < 30; ++i) s.frame();
        QVERIFY(hud->combat_mix() > 0.0);
        for (int i = 0; i < 30; ++i) s.frame();
        QCOMPARE(hud->combat_mix(), 0.0);
        QVERIFY(!hud->shell().edge_glow->isVisible());
        QVERIFY(hud->caps().cap->danger_chip->isHidden());
    }

    void the_online_popover_follows_new_lists_only()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, HudScene::world_snap());
        QCOMPARE(hud->caps().online_button->text(), QStringLiteral("4 online"));
        hud->_open_online();
        QVERIFY(hud->caps().online_popup->isVisible());
        QCOMPARE(hud->caps().online_popup->row_count(), 4);
        const QRect spot = hud->caps().online_popup->geometry();
        // The popover has a minimum width and must also keep 8 px clear of each edge of the view.
        QVERIFY(spot.width() >= OnlineList::MIN_W);
        QVERIFY(QRect(0, 0, 1280, 720).adjusted(8, 8, -8, -8).contains(spot));
        // A snapshot without the list leaves the popover as it is; a new list refills it.
        Dict snap = s.root()->snap;
        snap.erase("online");
        s.root()->snap = snap;
        s.frame();
        // The button and the popover treat a missing list differently: the button falls to zero
        // while the open popover keeps its four rows.
        QCOMPARE(hud->caps().online_popup->row_count(), 4);
        QCOMPARE(hud->caps().online_button->text(), QStringLiteral("0 online"));
        snap.insert("online", Var(Array{Var(Dict{{"name", "Vessa Kade"}})}));
        s.root()->snap = snap;
        s.frame();
        QCOMPARE(hud->caps().online_popup->row_count(), 1);
        // The caption is found by its object name, and one pilot takes the singular.
        QCOMPARE(hud->caps().online_popup->findChild<TipLabel*>("Caption")->text(), QStringLiteral("1 pilot online"));
    }

    void skill_gains_go_to_the_ticker()
    {
        HudScene s;
        Hud* hud = s.hud();
        enter(s, HudScene::world_snap());
        s.root()->connection()->game_log.skill_notice_ready = true;  // the session's first log is in
        hud->_skill_xp_notice(QStringLiteral("Skill XP: +20 Gunnery"));
        // Only the first notice becomes a ticker row, with its "Skill XP: " prefix cut off. The
        // one about the new level adds none, which the count of one local row checks.
        hud->_skill_xp_notice(QStringLiteral("Gunnery rose to 3"));
        QCOMPARE(hud->caps().news_ticker->ticker().locals(), qsizetype(1));
        QCOMPARE(hud->caps().news_ticker->ticker().current().get_text("text"), QStringLiteral("+20 Gunnery"));
        QVERIFY(!hud->caps().news_ticker->isHidden());
        // A click on it opens the skills as a toggle; a news row opens the Journal's alerts.
        hud->_open_news(hud->caps().news_ticker->ticker().current());
        hud->_open_news(Dict{{"kind", "war"}, {"text", "War."}});
        // The recorded screens keep their order, so this also checks that each row led to its own
        // screen.
        QCOMPARE(s.screens->opened, (QStringList{R"(skills {"toggle":true})", R"(journal {"tab":"alerts"})"}));
    }

    // Markup in server text must appear letter by letter: the tags stay visible and `&amp;` is not
    // turned into an ampersand.
    void outside_text_stays_plain()
    {
        HudScene s;
        Hud* hud = s.hud();
        Dict snap = quiet_world();
        snap.insert("events", Var(Dict{{"banners", Var(Array{Var(Dict{{"id", 1}, {"text", "<b>Free</b> &amp; loud"}})})},
                                      {"news", Var(Array{Var(Dict{{"id", 1}, {"kind", "war"}, {"text", "<i>War</i>"}})})}}));
        enter(s, snap);
        QCOMPARE(hud->caps().banner_label->text(), QStringLiteral("<b>Free</b> &amp; loud"));
        QCOMPARE(hud->caps().news_ticker->line_label()->text(), QStringLiteral("<i>War</i>"));
        // A QLabel left on its default format guesses from the text and would render tags, so
        // labels that can show outside text need the plain format set explicitly.
        for (QLabel* l : {static_cast<QLabel*>(hud->caps().news_ticker->tag_label()), static_cast<QLabel*>(hud->caps().cap->cap_layer),
                          static_cast<QLabel*>(hud->caps().cap->cap_place), static_cast<QLabel*>(hud->caps().cap->danger_chip)})
            QCOMPARE(l->textFormat(), Qt::PlainText);
        // A click on the banner dismisses what it shows.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the box, without going through the window. The dismissal is kept under
        // "b1", made from the banner's id 1, and the box hides without waiting for a frame.
        QApplication::sendEvent(hud->caps().banner_box, &press);
        QVERIFY(hud->caps().banner_dismissed.contains("b1"));
        QVERIFY(hud->caps().banner_box->isHidden());
    }

    void the_titan_panel_shows_with_its_block()
    {
        HudScene s;
        Hud* hud = s.hud();
        Dict snap = quiet_world();
        enter(s, snap);
        QVERIFY(hud->caps().titan_hud->isHidden());
        // 65.2 s are left, and the panel rounds up to 66 s, which reads 1:06.
        snap.insert("titan", Var(Dict{{"faction", "raiders"}, {"charge_at", NOW + 65.2}}));
        s.root()->snap = snap;
        s.frame();
        QVERIFY(hud->caps().titan_hud->isVisible());
        // value(4) gives an empty string if there are fewer than five lines, so a short panel
        // fails the comparison instead of stopping the run.
        QCOMPARE(hud->caps().titan_hud->lines_now().value(4), QStringLiteral("DOOMSDAY fires in 1:06. Jam the Titan to break the charge."));
        const QRectF frame = hud->rects()["frame"];
        QCOMPARE(hud->caps().titan_hud->x(), int(frame.x()));
        // The panel lines up with the frame's left edge and sits at least 2 px below its top.
        QVERIFY(hud->caps().titan_hud->y() >= int(frame.y()) + 2);
    }
};

QTEST_MAIN(HudCapsuleTest)
#include "hud_capsule_test.moc"
