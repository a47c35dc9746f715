// The Titan panel's clock and texts, the combat glow's blend, rings and combat line, the
// online list's texts and popover spot, and the HUD's small placement rules.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "hud/combat_glow.h"
#include "hud/history_entries.h"
#include "hud/hud_menus.h"
#include "hud/online_list.h"
#include "hud/titan_panel.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Checks the words, colours and positions that the HUD's parts produce, from static functions up
// to real widgets and clicks. Test data is written as JSON text and turned into dictionaries by
// obj(), and tone_of() reads a label's colour back from its style sheet. The Titan texts depend on
// the time handed in, so their tests pass NOW, a fixed count of seconds, and set deadlines
// relative to it. Slots ending in _data fill the table for the slot they are named after. The glow
// test drives the shared frame loop by hand and resets it before and after.
constexpr double NOW = 1'800'000'000.0;

// The text must parse as a JSON object; a bad literal is a mistake in the test itself and stops a
// debug build at the assertion.
Dict obj(const char* json)
{
    auto d = engine::json::parse_object(QByteArray(json));
    Q_ASSERT(d);
    return *d;
}

QColor tone_of(const QWidget* w)
{
    // Takes everything from the first # to the end of the sheet as the colour. This works only
    // while the sheet ends with a hex colour: a trailing semicolon would give an invalid QColor.
    const QString sheet = w->styleSheet();
    return QColor(sheet.mid(sheet.indexOf(QLatin1Char('#'))));
}

}  // namespace

class HudPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---------------------------------------------------------------- Titan panel

    void the_titan_clock_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // Seconds round up, so 65.2 becomes 66 and reads 1:06, and 0.01 still shows 0:01. Minutes
        // do not turn into hours: 4500 / 60 = 75.
        QTest::newRow("65.2 s") << 65.2 << "1:06";
        QTest::newRow("a whole minute") << 60.0 << "1:00";
        QTest::newRow("75 min") << 4500.0 << "75:00";
        QTest::newRow("under a second") << 0.01 << "0:01";
        QTest::newRow("past") << -12.0 << "0:00";
        // NaN needs its own row because every ordered comparison with it is false, so a plain
        // check for below zero would let it through.
        QTest::newRow("not a number") << qQNaN() << "0:00";
    }
    void the_titan_clock()
    {
        QFETCH(double, seconds);
        QTEST(TitanPanel::clock(seconds), "text");
    }

    void the_titan_texts_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("lines");
        // The deadlines are NOW plus 65.2, 42 and 4500 seconds. As the charge is still ahead, the
        // fifth line counts down to charge_at and doom_at is not shown.
        QTest::newRow("raider, aegis up, charging")
            << R"({"faction": "raiders", "aegis": true, "ring": 3, "ring_max": 5, "hull": 1000, "hull_max": 1000,
                  "charge_at": 1800000065.2, "doom_at": 1800000500, "wave_at": 1800000042, "closes_at": 1800004500})"
            << QStringList{"RAIDER TITAN", "AEGIS UP: the hull is immune. Break the ring first.", "Ring 3 / 5", "Hull 1000 / 1000",
                           "DOOMSDAY fires in 1:06. Jam the Titan to break the charge.", "Next hangar wave in 0:42",
                           "Pocket closes in 75:00"};
        QTest::newRow("no faction, nothing set")
            << R"({"pocket": "p1"})"
            << QStringList{"TITAN", "AEGIS DOWN", "Ring 0 / 0", "Hull 0 / 0", "Next Doomsday charge in 0:00", "Next hangar wave in 0:00",
                           "Pocket closes in 0:00"};
        // charge_at is 10 s before NOW, so the fifth line switches to doom_at, 90 s ahead: 1:30.
        QTest::newRow("humans, charge passed")
            << R"({"faction": "humans", "charge_at": 1799999990, "doom_at": 1800000090})"
            << QStringList{"HUMAN TITAN", "AEGIS DOWN", "Ring 0 / 0", "Hull 0 / 0", "Next Doomsday charge in 1:30",
                           "Next hangar wave in 0:00", "Pocket closes in 0:00"};
        QTest::newRow("a key without a name") << R"({"faction": "wardens"})"
                                              << QStringList{"WARDENS TITAN", "AEGIS DOWN", "Ring 0 / 0", "Hull 0 / 0",
                                                             "Next Doomsday charge in 0:00", "Next hangar wave in 0:00",
                                                             "Pocket closes in 0:00"};
    }
    void the_titan_texts()
    {
        QFETCH(QString, block);
        QTEST(TitanPanel::lines(obj(block.toUtf8().constData()), NOW), "lines");
    }

    void the_titan_panel_follows_the_snapshot()
    {
        TitanPanel panel;
        panel.sync(Dict{}, NOW);
        QVERIFY(panel.isHidden());
        // An empty titan block counts as no Titan, the same as a missing one.
        panel.sync(obj(R"({"titan": {}})"), NOW);
        QVERIFY(panel.isHidden());
        const Dict snap = obj(R"({"titan": {"faction": "raiders", "aegis": true, "ring": 3, "ring_max": 5, "hull": 1000,
                                           "hull_max": 1000, "charge_at": 1800000065.2, "closes_at": 1800000059}})");
        panel.sync(snap, NOW);
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.lines_now(), TitanPanel::lines(snap.get_dict("titan"), NOW));
        QCOMPARE(panel.text().count(QLatin1Char('\n')), 6);
        // Rows are numbered as the lines are: 0 the heading, 1 the aegis, 4 the charge and 6 the
        // closing time.
        QCOMPARE(tone_of(panel.row(0)), Pal::faction("raiders"));
        QCOMPARE(tone_of(panel.row(1)), QColor(Pal::SHIELD));
        QCOMPARE(tone_of(panel.row(4)), QColor(Pal::WARN));
        QCOMPARE(tone_of(panel.row(6)), QColor(Pal::WARN));  // 59 s left
        QCOMPARE(panel.ring_meter()->findChild<QWidget*>("Meter")->toolTip(), Kit::bar_tip("Ring", 3, 5));
        // Sixty seconds or more, and no faction: dim and pearl; the ring's maximum is at least 1.
        panel.sync(obj(R"({"titan": {"ring": 2, "closes_at": 1800000060}})"), NOW);
        QCOMPARE(tone_of(panel.row(0)), QColor(Pal::PEARL));
        QCOMPARE(tone_of(panel.row(1)), QColor(Pal::WARN));
        QCOMPARE(tone_of(panel.row(6)), QColor(Pal::NEW_DIM));
        // The text keeps the missing maximum as 0, while the meter's tip takes 1 instead.
        QCOMPARE(panel.row(2)->text(), QStringLiteral("Ring 2 / 0"));
        QCOMPARE(panel.ring_meter()->findChild<QWidget*>("Meter")->toolTip(), Kit::bar_tip("Ring", 2, 1));
        // The clocks stand still between snapshots and move with the next one.
        panel.sync(obj(R"({"titan": {"closes_at": 1800000060}})"), NOW + 30);
        QCOMPARE(panel.row(6)->text(), QStringLiteral("Pocket closes in 0:30"));
        // A snapshot with other keys but no titan has to hide a panel that is already showing.
        panel.sync(obj(R"({"name": "x"})"), NOW);
        QVERIFY(panel.isHidden());
    }

    // ---------------------------------------------------------------- combat glow

    void the_glow_blends_in_and_out_on_the_frame_clock()
    {
        auto& loop = engine::FrameLoop::instance();
        // The frame loop is one instance shared by the program, so it is reset before use. From
        // here the test moves time itself with run_frame().
        loop.reset();
        loop.set_manual(true);
        QObject owner;
        CombatGlow glow;
        QList<double> seen;
        glow.on_mix = [&](double v) { seen << v; };
        auto run = [&](double seconds) {
            // The 1e-9 keeps rounding in the sum of 0.05 steps from adding a frame: run(0.40) must
            // give eight frames, not nine.
            for (double t = 0.0; t < seconds - 1e-9; t += 0.05) loop.run_frame(0.05);
        };
        glow.start(&owner, true, false);
        run(0.40);
        // The rise takes 0.45 s. After 0.40 s a sine ease-out stands at the sine of 80 degrees,
        // about 0.985: nearly full, but not there.
        QVERIFY(glow.mix() > 0.9 && glow.mix() < 1.0);
        run(0.05);
        QCOMPARE(glow.mix(), 1.0);
        // Rising all the way, and faster at first (a sine ease-out).
        for (qsizetype i = 1; i < seen.size(); ++i) QVERIFY(seen[i] >= seen[i - 1]);
        // The first step between frames has to be larger than the last one; equal steps would mean
        // a linear blend.
        QVERIFY(seen.value(1) - seen.value(0) > seen.last() - seen.value(seen.size() - 2));
        glow.start(&owner, false, false);
        run(0.45);
        QVERIFY(glow.mix() > 0.2);  // half way through 0.9 s the blend is still up
        // A flip in the middle continues from the blend reached.
        const double reached = glow.mix();
        seen.clear();
        glow.start(&owner, true, false);
        run(0.05);
        // Starting again from 0 would give the sine of 10 degrees, about 0.17, after one frame,
        // which is below the value reached.
        QVERIFY(seen.first() >= reached);
        run(0.45);
        QCOMPARE(glow.mix(), 1.0);
        glow.start(&owner, false, false);
        run(0.9);
        QCOMPARE(glow.mix(), 0.0);
        // Instant: at once, both ways.
        glow.start(&owner, true, true);
        QCOMPARE(glow.mix(), 1.0);
        glow.start(&owner, false, true);
        QCOMPARE(glow.mix(), 0.0);
        loop.reset();
    }

    void the_rings_fade_inward_and_nothing_draws_when_calm()
    {
        const QRectF full(0, 0, 800, 600);
        QVERIFY(CombatGlow::rings(full, 0.0).isEmpty());
        QVERIFY(CombatGlow::rings(full, 0.01).isEmpty());
        const QList<CombatGlow::Ring> rings = CombatGlow::rings(full, 1.0);
        QCOMPARE(rings.size(), CombatGlow::RINGS);
        // The outer ring lies 1 px inside the full area on each side: 800 - 2 = 798 and 600 - 2 =
        // 598.
        QCOMPARE(rings.first().rect, QRectF(1, 1, 798, 598));
        QCOMPARE(rings.first().alpha, 0.2);
        for (qsizetype i = 1; i < rings.size(); ++i) {
            QVERIFY(rings[i].alpha < rings[i - 1].alpha);
            QVERIFY(rings[i - 1].rect.contains(rings[i].rect));
        }
        // Alpha scales with the mix: half of 0.2 is 0.1.
        QCOMPARE(CombatGlow::rings(full, 0.5).first().alpha, 0.1);
    }

    void the_combat_line_data()
    {
        QTest::addColumn<QString>("ships");
        QTest::addColumn<int>("threats");
        QTest::addColumn<int>("near");
        QTest::addColumn<bool>("reinforce");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("chip");
        // The line names the ship with the lowest share of hull: Kestrel has 450 / 900 = 50% and
        // Wren 100%. Its shield is reported down because it has a maximum of 400 and stands at 0.
        QTest::newRow("one engaging, shield down")
            << R"([{"name": "Kestrel", "hull": 450, "hull_max": 900, "shield": 0, "shield_max": 400},
                   {"name": "Wren", "hull": 500, "hull_max": 500}])"
            << 1 << 0 << false << "1 hostile engaging \u00b7 Kestrel shield down \u00b7 hull 50%" << "! 1";
        // Two hostiles are near as well, but once some engage only the engaging ones are counted.
        // Wren has no shield values, so the line leaves the shield out.
        QTest::newRow("three engaging, no shield, reinforce")
            << R"([{"name": "Wren", "hull": 333, "hull_max": 1000}])" << 3 << 2 << true
            << "3 hostiles engaging \u00b7 Wren hull 33% \u00b7 Reinforce is ready" << "! 3";
        // Dock would be lowest at 1 / 900, but in_space false leaves it out. The text entry is
        // skipped, and a ship without a name is called Ship.
        QTest::newRow("near only, berthed ships left out")
            << R"([{"name": "Dock", "hull": 1, "hull_max": 900, "in_space": false}, {"hull": 90, "hull_max": 100}, "junk"])"
            << 0 << 1 << false << "1 hostile near \u00b7 Ship hull 90%" << "!";
        // Shares are compared, not points: 5 / 10 equals 50 / 100, although B has far less hull.
        QTest::newRow("a tie goes to the earlier ship")
            << R"([{"name": "A", "hull": 50, "hull_max": 100}, {"name": "B", "hull": 5, "hull_max": 10}])" << 0 << 2 << false
            << "2 hostiles near \u00b7 A hull 50%" << "!";
        QTest::newRow("nobody near") << "[]" << 0 << 0 << false << "Hostiles near" << "!";
    }
    void the_combat_line()
    {
        QFETCH(QString, ships);
        QFETCH(int, threats);
        QFETCH(int, near);
        QFETCH(bool, reinforce);
        // The rows are a bare array and the parser takes an object, so the text is wrapped under
        // the key s and taken out again.
        const Var rows = engine::json::parse_object(QByteArray("{\"s\": ") + ships.toUtf8() + "}")->value("s");
        QTEST(CombatGlow::line(rows.array(), threats, near, reinforce), "line");
        QTEST(CombatGlow::chip_text(threats), "chip");
    }

    // ---------------------------------------------------------------- online list

    void the_online_texts()
    {
        QCOMPARE(OnlineList::caption(1), QStringLiteral("1 pilot online"));
        QCOMPARE(OnlineList::caption(2), QStringLiteral("2 pilots online"));
        QCOMPARE(OnlineList::caption(0), QStringLiteral("0 pilots online"));
        const Dict dev{{"name", "Sable"}, {"dev", true}};
        QCOMPARE(OnlineList::name_text(dev), QStringLiteral("Sable   DEV"));
        // The dev colour comes before the own-name colour: Sable is both here and gets PEARL. The
        // second argument is the viewer's own name.
        QCOMPARE(OnlineList::name_tone(dev, "Sable"), QColor(Pal::PEARL));
        QCOMPARE(OnlineList::name_tone(Dict{{"name", "Vessa"}}, "Vessa"), QColor(Pal::SEA));
        QCOMPARE(OnlineList::name_tone(Dict{{"name", "Orrin"}}, "Vessa"), QColor(Pal::NEW_DIM));
    }

    void the_latency_texts_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("lag");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QColor>("tone");
        // A negative time means no measurement: the lag text is empty and the caption shows a
        // dash.
        QTest::newRow("none") << -1.0 << "" << "\u2014 ms" << QColor(Pal::NEW_DIM);
        QTest::newRow("99 ms") << 99.4 << "99 ms" << "99 ms" << QColor(Pal::MOSS);
        // The bands include their lower bound: 100 is already in the middle one and 250 in the
        // slow one, which also puts an exclamation mark before the lag text but not the caption.
        QTest::newRow("100 ms") << 100.0 << "100 ms" << "100 ms" << QColor(Pal::NEW_MID);
        QTest::newRow("250 ms") << 250.0 << "! 250 ms" << "250 ms" << QColor(Pal::FLARE);
    }
    void the_latency_texts()
    {
        QFETCH(double, ms);
        QTEST(OnlineList::lag_text(ms), "lag");
        QTEST(OnlineList::cap_ms_text(ms), "cap");
        QTEST(OnlineList::lag_tone(ms), "tone");
    }

    void a_menu_press_on_another_pilot_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("asks");
        QTest::newRow("right click") << int(Qt::RightButton) << 0 << 0.0 << true;
        // A left press asks for the menu once held for 450 and moved by less than 12; the rows
        // test both limits from each side. A right press needs neither.
        QTest::newRow("long press") << int(Qt::LeftButton) << 450 << 11.9 << true;
        QTest::newRow("short press") << int(Qt::LeftButton) << 449 << 0.0 << false;
        QTest::newRow("long press that moved") << int(Qt::LeftButton) << 900 << 12.0 << false;
    }
    void a_menu_press_on_another_pilot()
    {
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(double, moved);
        QTEST(OnlineList::asks_menu(Qt::MouseButton(button), held, moved), "asks");
    }

    void the_popover_lists_every_pilot_in_order()
    {
        OnlineList list;
        const Var rows = engine::json::parse_object(
                             R"({"o": [{"name": "Vessa"}, {"name": "<i>Orrin</i>", "dev": true}, {"name": "Tamsin"}]})")
                             ->value("o");
        list.fill(rows, QStringLiteral("Vessa"));
        QCOMPARE(list.row_count(), 3);
        QStringList names;
        for (TipLabel* l : list.findChildren<TipLabel*>()) {
            if (!l->parentWidget() || l->parentWidget()->objectName() != QLatin1String("OnlineRow")) continue;
            names << l->text();
            // Plain text is required because a name may contain markup, as the second one does,
            // and must be shown as typed.
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
        QCOMPARE(names, (QStringList{"Vessa", "<i>Orrin</i>   DEV", "Tamsin"}));
        QCOMPARE(list.findChild<TipLabel*>("Caption")->text(), QStringLiteral("3 pilots online"));
        QVERIFY(list.shown_list().same(rows));
        QVERIFY(list.wanted().width() >= OnlineList::MIN_W);
    }

    // ---------------------------------------------------------------- placements

    void the_anchored_popup_stays_in_the_view_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("want");
        QTest::addColumn<double>("lower");
        QTest::addColumn<QRect>("at");
        const QRectF desk(0, 0, 1280, 720);
        // The popup stands 4 px below the anchor, 100 + 30 + 4 = 134, with the right edges in
        // line: 680 - 150 = 530.
        QTest::newRow("below, right-aligned") << desk << QRectF(600, 100, 80, 30) << QSizeF(150, 200) << 0.0 << QRect(530, 134, 150, 200);
        QTest::newRow("below the floor line") << desk << QRectF(600, 100, 80, 30) << QSizeF(150, 200) << 160.0
                                              << QRect(530, 164, 150, 200);
        // Right alignment would start at 100 - 150 = -50, outside the view, so the left edges are
        // lined up at 20.
        QTest::newRow("left-aligned at the left edge") << desk << QRectF(20, 100, 80, 30) << QSizeF(150, 200) << 0.0
                                                       << QRect(20, 134, 150, 200);
        // Below would end at 634 + 200 = 834, past the view, so the popup goes above: 600 - 4 -
        // 200 = 396.
        QTest::newRow("above when below is short") << desk << QRectF(600, 600, 80, 30) << QSizeF(150, 200) << 0.0
                                                   << QRect(530, 396, 150, 200);
        // Below would end at 344 and above would start at -104. The popup moves to the right of
        // the anchor, 180 + 4 = 184, and up to 300 - 8 - 200 = 92 to stay in the view.
        QTest::newRow("beside when neither fits") << QRectF(0, 0, 800, 300) << QRectF(100, 100, 80, 40) << QSizeF(150, 200) << 0.0
                                                  << QRect(184, 92, 150, 200);
        QTest::newRow("never larger than the view less 8 px") << QRectF(0, 0, 200, 160) << QRectF(100, 4, 60, 20)
                                                              << QSizeF(400, 400) << 0.0 << QRect(8, 8, 184, 144);
    }
    void the_anchored_popup_stays_in_the_view()
    {
        QFETCH(QRectF, view);
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, want);
        QFETCH(double, lower);
        const QRect at = HudMenus::anchor_popup(view, anchor, want, lower, false);
        QTEST(at, "at");
        QVERIFY(view.adjusted(8, 8, -8, -8).contains(QRectF(at)));
    }

    void a_phone_list_scrolls_in_the_larger_space_above_the_dock()
    {
        // Neither below nor above holds 200 px; below (to the dock's floor) holds three rows.
        const QRect at = HudMenus::anchor_popup(QRectF(0, 0, 800, 480), QRectF(300, 150, 120, 40), QSizeF(200, 400), 0.0, true, 420);
        // The list starts at 150 + 40 + 4 = 194. That leaves 226 px down to 420, against fewer
        // than 150 above the anchor, so it stays below and is cut short of the 400 wanted.
        QCOMPARE(at.top(), 194);
        QVERIFY(at.bottom() <= 420);
        QVERIFY(at.height() >= 3 * HudMenus::ROW_H);
    }

    void a_menu_fitted_for_a_phone_loses_it_on_a_desktop()
    {
        QMenu menu;
        for (int i = 0; i < 4; ++i) menu.addAction(QStringLiteral("Journal %1").arg(i));
        const QRect on_phone = HudMenus::phone_menu(&menu, QRectF(0, 0, 800, 480), QRectF(300, 60, 120, 40), true, 424, 200);
        QVERIFY(!on_phone.isEmpty());
        QVERIFY(on_phone.width() >= 200);
        QVERIFY(on_phone.bottom() <= 424 - 8);
        QCOMPARE(menu.maximumSize(), on_phone.size());
        QCOMPARE(menu.font().pixelSize(), Kit::PHONE_BODY_PX);
        // The same menu object serves both layouts, so the desktop call must undo the size limit,
        // style and font set for the phone. The empty rectangle says there is no phone placement.
        QVERIFY(HudMenus::phone_menu(&menu, QRectF(0, 0, 1280, 720), QRectF(300, 60, 120, 40), false, 600).isEmpty());
        QCOMPARE(menu.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(menu.styleSheet().isEmpty());
        QVERIFY(menu.font().pixelSize() != Kit::PHONE_BODY_PX);
    }

    void a_pickers_list_takes_tap_rows_on_a_phone()
    {
        QComboBox picker;
        for (int i = 0; i < 12; ++i) picker.addItem(QStringLiteral("Quest journal %1").arg(i));
        // The list belongs to the combo box and stays the same between openings, so phone styling
        // left on it would show up again on a desktop.
        QAbstractItemView* list = picker.view();
        const QRect at = HudMenus::phone_menu(list, QRectF(0, 0, 800, 480), QRectF(300, 60, 180, 40), true, 424, 180);
        QVERIFY(at.width() >= 180);
        // Twelve tap rows do not fit below the anchor: the list scrolls in the room above the dock.
        QCOMPARE(at.top(), 104);
        QVERIFY(at.bottom() <= 424 - 8);
        QCOMPARE(list->font().pixelSize(), Kit::PHONE_BODY_PX);
        QVERIFY(list->styleSheet().contains(QLatin1String("QAbstractItemView::item")));
        QVERIFY(HudMenus::phone_menu(list, QRectF(0, 0, 1280, 720), QRectF(300, 60, 180, 40), false, 600).isEmpty());
        QVERIFY(list->styleSheet().isEmpty());
        QCOMPARE(list->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void the_goal_top_and_the_streaks_topic()
    {
        const QRectF caption(300, 40, 200, 30);
        // The goal must clear the caption: 40 + 30 + 6 = 76. A goal already lower, at 90, stays,
        // and either flag being false leaves the given 50.
        QCOMPARE(HudMenus::goal_top(50, true, true, caption), 76.0);
        QCOMPARE(HudMenus::goal_top(90, true, true, caption), 90.0);
        QCOMPARE(HudMenus::goal_top(50, false, true, caption), 50.0);
        QCOMPARE(HudMenus::goal_top(50, true, false, caption), 50.0);
        // An empty streaks list still counts; what matters is that the key is there.
        QVERIFY(HudMenus::streaks_on(true, obj(R"({"board": {"streaks": []}})")));
        QVERIFY(!HudMenus::streaks_on(false, obj(R"({"board": {"streaks": []}})")));
        QVERIFY(!HudMenus::streaks_on(true, obj(R"({"board": {"quests": []}})")));
        QVERIFY(!HudMenus::streaks_on(true, obj(R"({"board": [1]})")));
        QVERIFY(!HudMenus::streaks_on(true, Dict{}));
    }

    // ---------------------------------------------------------------- workspace history entries

    void a_history_entry_names_its_tab_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("label");
        QTest::newRow("journal alerts") << "journal" << "Journal" << "alerts" << "Journal \u00b7 Alerts";
        QTest::newRow("industry overview") << "industry" << "Industry" << "overview" << "Industry \u00b7 Jobs";
        QTest::newRow("a tab key no row has") << "quests" << "Quests" << "nowhere" << "Quests";
        QTest::newRow("no tab") << "charter" << "Charter" << "" << "Charter";
        // The alerts key is in the table of tabs, yet market ignores it and keeps its bare title.
        QTest::newRow("market with a tab") << "market" << "Market" << "alerts" << "Market";
    }
    void a_history_entry_names_its_tab()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, tab);
        Dict params;
        // An empty column stands for params without a tab key, not for a tab with an empty name.
        if (!tab.isEmpty()) params.insert("tab", tab);
        const HistoryEntries::Tabs tabs{{"overview", "Jobs"}, {"alerts", "Alerts"}, {"log", "Log"}};
        QTEST(HistoryEntries::label(Dict{{"id", id}, {"params", params}, {"position", 2}}, title, tabs), "label");
    }

    void pressing_an_entry_acts_then_closes_the_menu()
    {
        QWidget list;
        new QVBoxLayout(&list);
        QStringList order;
        // Starts non-empty so that the check below proves the action was handed an empty
        // rectangle.
        QRectF source(1, 1, 1, 1);
        TipButton* plain = HistoryEntries::add_choice(
            &list, QStringLiteral("Journal \u00b7 Alerts"), [&](const QRectF& r) { order << "action"; source = r; },
            QStringLiteral("book-open"), false, [&] { order << "close"; });
        QCOMPARE(plain->toolTip(), Kit::tip(QStringLiteral("Journal \u00b7 Alerts"), QStringLiteral("opens this workspace.")));
        QCOMPARE(plain->icon_image(), Kit::icon(QStringLiteral("book-open")));
        plain->click();
        QCOMPARE(order, (QStringList{"action", "close"}));
        // Not inside a popup: no source rectangle.
        QVERIFY(source.isEmpty());
        // An action that does nothing still closes the menu.
        TipButton* idle = HistoryEntries::add_choice(&list, QStringLiteral("Market"), {}, QString(), false, [&] { order << "close"; });
        idle->click();
        QCOMPARE(order.last(), QStringLiteral("close"));
        QCOMPARE(order.size(), 3);
    }

    void a_miniature_carries_the_icon_and_a_screen_without_one_gets_the_list()
    {
        QWidget list;
        new QVBoxLayout(&list);
        TipButton* b = HistoryEntries::add_choice(&list, QStringLiteral("Stash"), {}, QString(), true, {});
        // With a miniature the icon moves into the picture, so the button has none of its own.
        QVERIFY(b->icon_image().isNull());
        QCOMPARE(b->accessibleName(), QStringLiteral("Stash"));
        QVERIFY(b->minimumWidth() >= HistoryEntries::MIN_W);
        QVERIFY(b->minimumHeight() >= int(Kit::TAP_PX));
        auto* mini = b->findChild<QWidget*>("Miniature");
        QVERIFY(mini);
        QCOMPARE(mini->size(), QSize(HistoryEntries::THUMB_W, HistoryEntries::THUMB_H));
        // The miniature lies over the button, so it has to let mouse events through for a press to
        // reach the button.
        QVERIFY(mini->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(mini->x() + mini->width() <= HistoryEntries::THUMB_MARGIN);
        QCOMPARE(b->findChild<QLabel*>("MiniatureIcon")->property("icon").toString(), QStringLiteral("list"));
        TipButton* fitting = HistoryEntries::add_choice(&list, QStringLiteral("Fitting"), {}, QStringLiteral("wrench"), true, {});
        QCOMPARE(fitting->findChild<QLabel*>("MiniatureIcon")->property("icon").toString(), QStringLiteral("wrench"));
    }

    void a_popup_control_gives_its_rectangle_in_the_main_window()
    {
        QWidget main;
        main.setGeometry(100, 100, 800, 600);
        main.show();
        // Qt::Popup makes this a top-level window although main is its parent and frees it, so its
        // geometry is in screen coordinates.
        auto* popup = new QWidget(&main, Qt::Popup);
        popup->setGeometry(300, 250, 200, 100);
        auto* row = new QWidget(popup);
        row->setGeometry(10, 20, 150, 30);
        popup->show();
        const QRectF r = HistoryEntries::popup_source(row, &main);
        QCOMPARE(r.size(), QSizeF(150, 30));
        // The expected corner is mapped through the screen, since a window system may place
        // windows elsewhere than asked. Placed as asked, it is 300 + 10 - 100 = 210 across and 250
        // + 20 - 100 = 170 down.
        QCOMPARE(r.topLeft(), QPointF(main.mapFromGlobal(row->mapToGlobal(QPoint(0, 0)))));
        // A control of the main window itself, or of another top-level window: empty.
        auto* own = new QWidget(&main);
        QVERIFY(HistoryEntries::popup_source(own, &main).isEmpty());
        QWidget other;
        QVERIFY(HistoryEntries::popup_source(&other, &main).isEmpty());
        popup->hide();
    }
};

// Each QTEST_MAIN defines a main(), so this test class and HudLogicTest must be built as separate
// programs.
QTEST_MAIN(HudPartsTest)
#include "hud_parts_test.moc"
