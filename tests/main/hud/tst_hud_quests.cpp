// The quest glue on a client window, with a recording quest sheet and goal chip: when the
// chip shows, where it sits on a desktop and on a phone, how an expanded tracker without room
// collapses, the quest done notice and what the sheet's requests reach.

#include "engine/settings.h"
#include "hud/fleet_corner.h"
#include "hud/hud_goal_chip.h"
#include "hud/hangar_seam.h"
#include "hud/hud_layer.h"
#include "hud/online_list.h"
#include "hud/quest_side.h"
#include "hud/titan_panel.h"
#include "kit/kit_box_label.h"
#include "kit/kit_tween.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "art/avatar_picker.h"
#include "main/map/root_waypoint.h"
#include "skills/waypoint_marker.h"
#include "map/hex_grid.h"
#include "tests/main/hud/hud_scene.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QCursor>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A chip of a fixed compact and expanded size that records what it was asked.
class RecordingChip : public HudGoalChip {
public:
    using HudGoalChip::HudGoalChip;
    bool open = false;
    bool panel = false;
    Dict shown_item{{"id", "q7"}, {"tab", "active"}};
    Dict next_pick{{"id", "q8"}, {"label", "Next one"}};
    QSizeF compact{150, 40};
    QSizeF full{300, 220};
    double last_max_w = -1.0;
    double last_max_h = -1.0;
    QList<Dict> boards;

    bool expanded() const override { return open; }
    void set_expanded(bool on) override { open = on; }
    Dict item() const override { return shown_item; }
    bool panel_mode() const override { return panel; }
    QSizeF fit(double max_w, bool, double max_h) override
    {
        last_max_w = max_w;
        last_max_h = max_h;
        QSizeF s = open ? full : compact;
        if (!open) s.setWidth(std::min(s.width(), max_w));
        resize(s.toSize());
        return s;
    }
    void set_board(const Dict& board, const Dict&) override { boards << board; }
    Dict pick(const Dict&, const Dict&) const override { return next_pick; }
};

// A sheet whose board the test sets and whose completions it scripts.
class RecordingSheet : public QuestSheet {
public:
    Dict now;
    Array done;  // what completions() answers
    QList<Dict> asked_before;
    QList<Dict> lines_for;  // the (done, next) pairs banner_line was asked for
    void refresh(const Dict&) override {}
    Dict board() const override { return now; }
    Dict qline() const override { return {}; }
    Array completions(const Dict& before, const Dict&) const override
    {
        const_cast<RecordingSheet*>(this)->asked_before << before;
        return done;
    }
    QString banner_line(const Dict& d, const Dict& next) const override
    {
        const_cast<RecordingSheet*>(this)->lines_for << d << next;
        return d.get_text("label") + QStringLiteral(" done. Next: ") + next.get_text("label");
    }
};

class RecordingQuests : public QuestSide {
public:
    RecordingSheet* sheet = nullptr;
    RecordingChip* chip = nullptr;
    std::unique_ptr<QuestSheet> make_sheet(QWidget*) override
    {
        auto s = std::make_unique<RecordingSheet>();
        sheet = s.get();
        return s;
    }
    HudGoalChip* make_chip(QWidget* layer) override { return chip = new RecordingChip(layer); }
};

}  // namespace

class TstHudQuests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    engine::Settings* was_ = nullptr;

    // The recording quest parts on the scene's HUD.
    static RecordingQuests* connect_quests(HudScene& s)
    {
        auto side = std::make_unique<RecordingQuests>();
        RecordingQuests* q = side.get();
        Hud* hud = s.hud();
        hud->quests().quest_side = std::move(side);
        hud->_build_quests(hud->shell().hud_layer);
        return q;
    }
    // Out of the tutorial and any fight, and (unless kept) without the Titan panel.
    static void calm(HudScene& s, bool keep_titan = false)
    {
        Dict snap = s.root()->snap;
        snap.insert("tutorial", Dict());
        if (!keep_titan) snap.erase("titan");
        s.root()->snap = snap;
        s.hud()->top().in_combat = false;
        s.hud()->contacts().danger_cells.clear();
        s.hud()->contacts().contact_cells.clear();
        s.settle(3);
    }
    // The scene in the game with the recording quest parts, calm.
    static RecordingQuests* enter_calm(HudScene& s, bool keep_titan = false)
    {
        s.enter_game();
        RecordingQuests* q = connect_quests(s);
        calm(s, keep_titan);
        return q;
    }
    // The view of a phone (800 x 480, also given to the platform) or of a desktop.
    static QSize view_for(bool phone)
    {
        if (phone) Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        return phone ? QSize(800, 480) : QSize(1280, 720);
    }
    // Moves the camera so that the active ship's cell is centred at a screen point.
    static void own_hex_at(HudScene& s, const QPointF& screen)
    {
        Root* r = s.root();
        const QRectF now = s.hud()->_own_hex_screen();
        QVERIFY(!now.isEmpty());
        r->camera->position += (now.center() - screen) / r->map()->camera_rig.zoom();
    }
    static QPoint cell_at_screen(HudScene& s, const QPointF& screen)
    {
        return s.root()->hex->cell_at(s.root()->map()->camera_rig._world_at(screen));
    }

private Q_SLOTS:
    void init()
    {
        settings_ = std::make_unique<engine::Settings>(dir_.filePath("corvan_settings.cfg"));
        was_ = engine::Settings::install(settings_.get());
    }
    void cleanup()
    {
        engine::Settings::install(was_);
        settings_.reset();
        Platform::set_user_args(QStringList{});
        // A phone view's canvas outlives its scene.
        Kit::_reset_phone();
    }

    // The null maker has no chip, so nothing shows and nothing is placed.
    void the_null_maker_shows_nothing()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        hud->quests().quest_side = std::make_unique<QuestSide>();
        hud->_build_quests(hud->shell().hud_layer);
        QVERIFY(hud->quests().quest_panel);
        QVERIFY(!hud->quests().goal_chip);
        QVERIFY(!hud->_goal_chip_wanted());
        QVERIFY(hud->quests().qline_toasts);
        QCOMPARE(hud->quests().qline_toasts->objectName(), QStringLiteral("QlineToasts"));
        QVERIFY(hud->quests().qline_toasts->property(Kit::TOAST_STACK_TIMING).toBool());
        QStringList steps;
        hud->step_seen = [&](const QString& step) { steps << step; };
        hud->_refresh();
        QVERIFY(steps.indexOf("quests") > steps.indexOf("notices"));
        QVERIFY(steps.indexOf("quests") < steps.indexOf("welcome"));
    }

    // A reward toast in the column waits for the cue system to dress it; without one it plays.
    void reward_toasts_are_played()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto life_of = [](QWidget* t) { return qobject_cast<KitTween*>(t->property(Kit::TOAST_TWEEN).value<QObject*>()); };
        QPointer<QWidget> plain(Kit::toast(hud->quests().qline_toasts, QStringLiteral("+40 scrip"), Pal::MOSS, 30.0));
        QVERIFY(plain && life_of(plain));
        if (life_of(plain)->done()) QSKIP("toasts end at once in this mix");
        QVERIFY(life_of(plain)->paused());
        s.frame();
        QVERIFY(plain && !life_of(plain)->paused());
        QList<QWidget*> dressed;
        hud->quests().dress_qline_toast = [&](QWidget* t) { dressed << t; };
        // The stack's placement plays what it shows: held off here, the dresser alone decides.
        hud->quests().place_qline_toasts = nullptr;
        QPointer<QWidget> cued(Kit::toast(hud->quests().qline_toasts, QStringLiteral("+1 renown"), Pal::MOSS, 30.0));
        s.frame();
        QCOMPARE(dressed, QList<QWidget*>{cued.data()});
        QVERIFY(life_of(cued)->paused());
    }

    void hidden_when_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing in the way") << false << "" << true;
        QTest::newRow("goal chip switch off") << false << "switch_off" << false;
        QTest::newRow("tutorial") << false << "tutorial" << false;
        QTest::newRow("retired tutorial") << false << "retired" << true;
        QTest::newRow("centre screen") << false << "centre" << false;
        QTest::newRow("chat open") << false << "chat" << false;
        QTest::newRow("pilot safety card") << false << "modal" << false;
        QTest::newRow("avatar picker") << false << "avatars" << false;
        QTest::newRow("report box") << false << "report" << false;
        QTest::newRow("desktop fight") << false << "fight" << true;
        QTest::newRow("phone: nothing in the way") << true << "" << true;
        QTest::newRow("phone fight") << true << "fight" << false;
        QTest::newRow("phone drawer") << true << "drawer" << false;
    }
    void hidden_when()
    {
        QFETCH(bool, phone);
        QFETCH(QString, situation);
        QFETCH(bool, shown);
        HudScene s(view_for(phone));
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        Dict snap = s.root()->snap;
        // Docked, a phone's chip stands under the capsule.
        if (phone) snap.insert("docked", true);
        s.root()->snap = snap;
        hud->_place_goal_chip();
        QVERIFY(q->chip->isVisible());
        if (situation == "switch_off") settings_->set(RootWaypoint::GOAL_CHIP, false);
        if (situation == "tutorial") snap.insert("tutorial", Dict{{"step", "move"}});
        if (situation == "retired") snap.insert("tutorial", Dict{{"step", "move"}, {"retired", true}});
        s.root()->snap = snap;
        if (situation == "centre") s.screens->front = "journal";
        if (situation == "chat") s.chat->open = true;
        QWidget card(hud->shell().hud_layer);
        if (situation == "modal") hud->shell().pilot_safety = &card;
        if (situation == "report") hud->sheets().report_box = &card;
        if (situation == "modal" || situation == "report") card.show();
        if (situation == "avatars") {
            QVERIFY(hud->dock().corner && hud->dock().corner->avatar_picker);
            hud->dock().corner->avatar_picker->show();
        }
        if (situation == "fight") hud->top().in_combat = true;
        if (situation == "drawer") hud->_open_drawer("fleet_col");
        hud->_place_goal_chip();
        QCOMPARE(q->chip->isVisible(), shown);
        QCOMPARE(hud->_in_tutorial(), situation == "tutorial");
        // Back when the situation passes.
        settings_->set(RootWaypoint::GOAL_CHIP, true);
        snap.insert("tutorial", Dict());
        s.root()->snap = snap;
        hud->top().in_combat = false;
        s.screens->front.clear();
        s.chat->open = false;
        card.hide();
        if (hud->dock().corner && hud->dock().corner->avatar_picker) hud->dock().corner->avatar_picker->hide();
        hud->_open_drawer(QString(), true);
        hud->_place_goal_chip();
        QVERIFY(q->chip->isVisible());
    }

    // On a desktop: under the capsule, clear of the Titan panel, else centred on the band;
    // the one-line and the panel width limits.
    void desktop_place()
    {
        HudScene s;
        RecordingQuests* q = enter_calm(s, true);
        Hud* hud = s.hud();
        const QRectF band = hud->rects()["capsule"];
        QVERIFY(hud->caps().titan_hud->isVisible());
        QRect g = q->chip->geometry();
        QCOMPARE(g.top(), int(hud->_cap_foot() + 6));
        QCOMPARE(g.left(), hud->caps().titan_hud->geometry().right() + 1 + 8);
        calm(s);
        QVERIFY(!hud->caps().titan_hud->isVisible());
        g = q->chip->geometry();
        QCOMPARE(g.top(), int(hud->_cap_foot() + 6));
        QCOMPARE(g.left(), int(std::floor(band.x() + (band.width() - g.width()) / 2.0)));
        QCOMPARE(q->chip->last_max_w, std::min(band.width(), std::max(hud->caps().goal_rest_w, 240.0)));
        QVERIFY(std::isinf(q->chip->last_max_h));
        q->chip->panel = true;
        hud->_place_goal_chip();
        QCOMPARE(q->chip->last_max_w, std::min(band.width(), 300.0));
        // Under the quick-jump spool while it shows.
        QWidget spool(hud->shell().hud_layer);
        spool.setGeometry(int(band.x()), g.top() + 20, 200, 30);
        spool.show();
        hud->sheets().jump_spool = &spool;
        hud->_place_goal_chip();
        QCOMPARE(q->chip->geometry().top(), spool.geometry().bottom() + 1 + 6);
    }

    // Clear of an open list: left of it, right of it, under it on a phone, never under it on
    // a desktop.
    void clear_of_the_menu_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("where");  // the list's place against the chip
        QTest::addColumn<QString>("want");
        QTest::newRow("desktop: list over its right half") << false << "right_half" << "left";
        QTest::newRow("desktop: list at the band's left") << false << "band_left" << "right";
        QTest::newRow("desktop: list over the whole band") << false << "whole" << "hidden";
        QTest::newRow("phone: list over the whole band") << true << "whole" << "under";
    }
    void clear_of_the_menu()
    {
        QFETCH(bool, phone);
        QFETCH(QString, where);
        QFETCH(QString, want);
        HudScene s(view_for(phone));
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        QCOMPARE(hud->rects().phone, phone);
        // Docked keeps the phone chip under the capsule.
        if (phone) {
            Dict snap = s.root()->snap;
            snap.insert("docked", true);
            s.root()->snap = snap;
            hud->_place_goal_chip();
        }
        QVERIFY(q->chip->isVisible());
        const QRect home = q->chip->geometry();
        const QRectF band = hud->rects()["capsule"];
        QWidget list(hud->shell().hud_layer);
        if (where == "right_half") list.setGeometry(home.center().x(), home.top() - 10, 200, 200);
        if (where == "band_left") list.setGeometry(int(band.left()) + 2, home.top() - 10, home.right() - int(band.left()), 200);
        if (where == "whole") list.setGeometry(int(band.left()) - 4, home.top() - 10, int(band.width()) + 8, 60);
        list.show();
        hud->menus().command_palette = &list;
        hud->_place_goal_chip();
        const QRect g = q->chip->geometry();
        if (want == "hidden") {
            QVERIFY(!q->chip->isVisible());
        } else {
            QVERIFY(q->chip->isVisible());
            QVERIFY2(!g.intersects(list.geometry()), qPrintable(QStringLiteral("%1,%2").arg(g.x()).arg(g.y())));
            if (want == "left") QCOMPARE(g.right() + 1, list.geometry().left() - 8);
            if (want == "right") QCOMPARE(g.left(), list.geometry().right() + 1 + 8);
            if (want == "under") QCOMPARE(g.top(), list.geometry().bottom() + 1 + 6);
            if (want != "under") QCOMPARE(g.top(), home.top());
        }
        // The list closed: back home.
        list.hide();
        hud->_place_goal_chip();
        QCOMPARE(q->chip->geometry(), home);
    }

    // The game menu itself: the chip moves aside while it is open and comes back after it
    // closed, each time after the frame's work.
    void the_game_menu_moves_the_chip()
    {
        HudScene s;
        // The pointer rests on the top bar's place area: the capsule stays open throughout.
        QCursor::setPos(s.window.mapToGlobal(QPoint(10, 10)));
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        const QRect home = q->chip->geometry();
        QMenu* menu = hud->menus().menu_node;
        menu->popup(hud->shell().hud_layer->mapToGlobal(QPoint(home.center().x(), home.top() - 4)));
        QVERIFY(menu->isVisible());
        const QRect over(hud->shell().hud_layer->mapFromGlobal(menu->geometry().topLeft()), menu->size());
        QVERIFY(over.intersects(home));
        s.frame();
        QVERIFY(q->chip->isVisible());
        QVERIFY(!q->chip->geometry().intersects(over));
        menu->hide();
        s.frame();
        QCOMPARE(q->chip->geometry(), home);
    }

    // On a phone in space: the top right corner of the free room, then the top left, then none.
    void phone_corner_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("want");
        QTest::newRow("free") << "" << "right";
        QTest::newRow("own hex on the right") << "own" << "left";
        QTest::newRow("threat hex on the right") << "threat" << "left";
        QTest::newRow("touch strip on the right") << "strip" << "left";
        QTest::newRow("sector face on the right") << "face" << "left";
        QTest::newRow("both corners taken") << "both" << "none";
    }
    void phone_corner()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, want);
        HudScene s(view_for(true));
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        QVERIFY(hud->rects().phone);
        QVERIFY(!s.root()->snap.get_bool("docked"));
        // The own hex out of the way, in the room's lower middle.
        const QRectF view = hud->rects().view;
        own_hex_at(s, QPointF(view.center().x(), view.bottom() - 120));
        hud->_place_goal_chip();
        QVERIFY(q->chip->isVisible());
        const QRect right = q->chip->geometry();
        QVERIFY(right.center().x() > view.center().x());
        QWidget strip(hud->shell().hud_layer);
        auto block = [&](const QRect& at) {
            if (blocked == "own") own_hex_at(s, at.center());
            if (blocked == "threat") hud->contacts().danger_cells.insert(cell_at_screen(s, at.center()));
            if (blocked == "strip") {
                strip.setGeometry(at.adjusted(10, 10, -10, -10));
                strip.show();
                hud->shell().touch_strip = &strip;
            }
        };
        if (blocked == "face") hud->sheets().sector_face_under = [right](const QRectF& r) { return r.intersects(QRectF(right)); };
        if (blocked == "both") {
            hud->sheets().sector_face_under = [](const QRectF&) { return true; };
        } else {
            block(right);
        }
        hud->_place_goal_chip();
        const QRect g = q->chip->geometry();
        if (want == "none") {
            QVERIFY(!q->chip->isVisible());
            return;
        }
        QVERIFY(q->chip->isVisible());
        if (want == "right") QCOMPARE(g, right);
        if (want == "left") {
            // The left edge of the free room (which the strip's seat may narrow).
            QVERIFY2(g.x() < right.x(), qPrintable(QString::number(g.x())));
            QCOMPARE(g.x(), int(std::max(hud->rects()["capsule"].left(), s.root()->map()->waypoint._waypoint_open_rect().left())));
            QCOMPARE(g.top(), right.top());
        }
    }

    // An expanded tracker too wide for a phone in space collapses; after the player's toggle
    // Quests opens at its item instead.
    void expanded_tracker_collapses_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QSizeF>("full");
        // 28 % of 800 is 224 px; the room ends above the dock.
        QTest::newRow("too wide, placement") << false << QSizeF(300, 220);
        QTest::newRow("too wide, the player's toggle") << true << QSizeF(300, 220);
        QTest::newRow("too tall, placement") << false << QSizeF(140, 460);
        QTest::newRow("too tall, the player's toggle") << true << QSizeF(140, 460);
    }
    void expanded_tracker_collapses()
    {
        QFETCH(bool, toggle);
        QFETCH(QSizeF, full);
        HudScene s(view_for(true));
        RecordingQuests* q = enter_calm(s);
        const QRectF view = s.hud()->rects().view;
        own_hex_at(s, QPointF(view.center().x(), view.bottom() - 120));
        s.hud()->_place_goal_chip();
        QVERIFY(q->chip->isVisible());
        const int opened = s.screens->opened.size();
        q->chip->full = full;
        q->chip->open = true;
        if (toggle) q->chip->expand_changed();
        else s.hud()->_place_goal_chip();
        QVERIFY(!q->chip->open);
        if (toggle) {
            QVERIFY(!q->chip->isVisible());
            QCOMPARE(s.screens->opened.size(), opened + 1);
            QCOMPARE(s.screens->opened.last(), QStringLiteral("quests {\"tab\":\"active\",\"item\":\"q7\",\"via\":\"goal_chip\"}"));
            // With no tab the tutorial's.
            q->chip->shown_item = Dict{{"id", "t1"}};
            q->chip->open = true;
            q->chip->expand_changed();
            QCOMPARE(s.screens->opened.last(), QStringLiteral("quests {\"tab\":\"tutorial\",\"item\":\"t1\",\"via\":\"goal_chip\"}"));
        } else {
            QVERIFY(q->chip->isVisible());
            QCOMPARE(q->chip->size(), q->chip->compact.toSize());
            QCOMPARE(s.screens->opened.size(), opened);
        }
    }

    // Docked on a phone with the hangar showing: the chip keeps its room with the hangar, and
    // goes (an expanded one collapses) when the hangar refuses; the room kept is given back.
    void phone_hangar_keeps_room_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("compact") << false;
        QTest::newRow("expanded") << true;
    }
    void phone_hangar_keeps_room()
    {
        QFETCH(bool, expanded);
        struct Hangar : HangarSeam {
            using HangarSeam::HangarSeam;
            bool agree = true;
            QList<QRectF> asked;
            double phone_tracker_width() const override { return 200.0; }
            bool reserve_phone_tracker(const QRectF& global) override
            {
                asked << global;
                return agree || global.isEmpty();
            }
        };
        HudScene s(view_for(true));
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        Dict snap = s.root()->snap;
        snap.insert("docked", true);
        s.root()->snap = snap;
        Hangar hangar(hud->shell().hud_layer);
        hangar.show();
        QPointer<HangarSeam> was = hud->dock().hangar;
        hud->dock().hangar = &hangar;
        // Agreed: the chip's rectangle in global coordinates.
        hud->_place_goal_chip();
        QVERIFY(q->chip->isVisible());
        QCOMPARE(q->chip->last_max_w, 200.0);
        QCOMPARE(hangar.asked.last(), QRectF(QRect(hud->shell().hud_layer->mapToGlobal(q->chip->pos()), q->chip->size())));
        // Refused: the room goes back, the chip hides.
        hangar.agree = false;
        q->chip->open = expanded;
        hud->_place_goal_chip(expanded);
        QVERIFY(!q->chip->isVisible());
        QVERIFY(hangar.asked.last().isEmpty());
        QVERIFY(!q->chip->open);
        if (expanded)
            QCOMPARE(s.screens->opened.last(), QStringLiteral("quests {\"tab\":\"active\",\"item\":\"q7\",\"via\":\"goal_chip\"}"));
        // Nothing kept: not given back again.
        const qsizetype asked = hangar.asked.size();
        s.screens->front = "journal";
        hud->_place_goal_chip();
        QCOMPARE(hangar.asked.size(), asked);
        hud->dock().hangar = was;
    }

    // A completion during a fight waits for its end; a legacy board never raises one; the
    // previous board handed to the sheet is the one it had.
    void quest_done_notice()
    {
        HudScene s;
        RecordingQuests* q = enter_calm(s);
        Hud* hud = s.hud();
        hud->hide_alert_banner();
        const Dict first{{"quests", Var(Array{Var(Dict{{"id", "q7"}, {"state", "open"}})})}};
        q->sheet->now = first;
        hud->_sync_quests();
        QCOMPARE(q->sheet->asked_before.last(), Dict());
        QCOMPARE(q->chip->boards.last(), first);
        // Done while fighting: nothing yet.
        q->sheet->now = Dict{{"quests", Var(Array{Var(Dict{{"id", "q7"}, {"state", "done"}})})}};
        q->sheet->done = Array{Var(Dict{{"id", "q6"}, {"label", "Old"}}), Var(Dict{{"id", "q7"}, {"label", "Salvage run"}})};
        hud->top().in_combat = true;
        hud->_sync_quests();
        QCOMPARE(q->sheet->asked_before.last(), first);
        QVERIFY(!hud->alert_visible());
        QCOMPARE(hud->quests().quest_notice, QStringLiteral("Salvage run done. Next: Next one"));
        // The fight over: the notice shows once, with the quests look.
        q->sheet->done = Array{};
        hud->top().in_combat = false;
        hud->_sync_quests();
        QVERIFY(hud->alert_visible());
        QCOMPARE(hud->sheets().alert_text->text(), QStringLiteral("Salvage run done. Next: Next one"));
        QCOMPARE(hud->sheets().alert_target, QStringLiteral("quests"));
        QCOMPARE(hud->sheets().alert_quest_tab, QStringLiteral("active"));
        QCOMPARE(hud->sheets().alert_quest_item, QString());
        QCOMPARE(hud->caps().alert_sound_cue, QStringLiteral("notice_info"));
        QCOMPARE(s.root()->alert_left, 6.0);
        QVERIFY(hud->quests().quest_notice.isEmpty());
        hud->hide_alert_banner();
        hud->_sync_quests();
        QVERIFY(!hud->alert_visible());
        // A legacy board: no completions asked, no notice, no board kept.
        q->sheet->now = Dict{{"legacy", true}};
        q->sheet->done = Array{Var(Dict{{"id", "q9"}, {"label", "Legacy"}})};
        const qsizetype asked = q->sheet->asked_before.size();
        hud->_sync_quests();
        hud->_sync_quests();
        QCOMPARE(q->sheet->asked_before.size(), asked);
        QVERIFY(!hud->alert_visible());
        QVERIFY(hud->quests().quest_board_was.empty());
        // Nor during the tutorial.
        Dict snap = s.root()->snap;
        snap.insert("tutorial", Dict{{"step", "move"}});
        s.root()->snap = snap;
        q->sheet->now = first;
        hud->_sync_quests();
        QCOMPARE(q->sheet->asked_before.size(), asked);
        QVERIFY(!hud->alert_visible());
    }

    // What the sheet asks reaches the registry and the report box.
    void sheet_requests_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("want");
        QTest::newRow("a loaded topic") << "combat" << "combat";
        QTest::newRow("an unknown topic") << "warp" << "tasks";
    }
    void sheet_requests()
    {
        QFETCH(QString, topic);
        QFETCH(QString, want);
        HudScene s;
        s.enter_game();
        RecordingQuests* q = connect_quests(s);
        s.hud()->sheets().help_topics = [] { return QStringList{"controls", "combat"}; };
        q->sheet->help_asked(topic);
        QCOMPARE(s.screens->opened.last(), QStringLiteral("help {\"topic\":\"%1\"}").arg(want));
        QStringList confused;
        s.hud()->sheets().send_confused = [&](const QString& text, const QString& source) { confused << text + "|" + source; };
        q->sheet->confused_asked();
        QCOMPARE(confused, QStringList{"|qline"});
        // The sheet's and the chip's goals set the waypoint of the source "quest"; the sheet clears it.
        WaypointMarker* marker = s.root()->map()->waypoint.goal_marker.get();
        QVERIFY(marker);
        const Dict goal{{"layer", "haven"}, {"cell", Var(Array{Var(4), Var(9)})}, {"label", "Ore drop"}, {"quest", "q7"}};
        q->sheet->waypoint_asked(goal);
        QCOMPARE(marker->source(), QStringLiteral("quest"));
        QCOMPARE(marker->goal().label, QStringLiteral("Ore drop"));
        QCOMPARE(marker->raw().get_text("quest"), QStringLiteral("q7"));
        QCOMPARE(marker->spot(), QPoint(4, 9));
        q->sheet->waypoint_cleared();
        QVERIFY(marker->goal().empty());
        q->chip->locate_asked(goal);
        QCOMPARE(marker->spot(), QPoint(4, 9));
        QCOMPARE(marker->source(), QStringLiteral("quest"));
    }
};

QTEST_MAIN(TstHudQuests)
#include "tst_hud_quests.moc"
