// The HUD following the snapshot on a whole client window: the fan-out run once per batch of
// lines that held a `snap`, the contact columns with the scripted world's crowd, the strips,
// the station and structure cards, the place texts, and the replies the HUD routes.

#include "tests/main/hud/hud_scene.h"

#include "art/balance_values.h"
#include "fleets/command_bar.h"
#include "fleets/ship_tile.h"
#include "fleets/command_chip.h"
#include "main/fleets/fleet_hud.h"
#include "hud/buy_all_route.h"
#include "hud/combat_state.h"
#include "hud/contact_column.h"
#include "hud/hud_cards.h"
#include "hud/hud_tac.h"
#include "hud/skill_polls.h"
#include "hud/hud_layer.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/map/root_clicks.h"
#include "main/map/root_map.h"
#include "main/session/connection.h"
#include "main/map/root_map_draw.h"
#include "main/fleets/fleet_hud.h"
#include "fleets/command_bar.h"
#include "fleets/command_chip.h"

#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "engine/settings.h"
#include "hud/news_ticker.h"
#include "hud/titan_panel.h"
#include "hud/top_bar.h"
#include "kit/kit_box_label.h"

#include <QScopeGuard>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double NOW = 1800000000.0;

Dict world_replies()
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    return world ? world->get_dict(QStringLiteral("replies")) : Dict();
}

// The scripted world's reply lines for an op.
QList<Dict> reply(const QString& op)
{
    QList<Dict> out;
    for (const Var& line : world_replies().get_array(op)) out << line.dict();
    return out;
}

class CountingCards : public NullCards {
public:
    int made = 0;
    std::unique_ptr<HudCard> make_card(QWidget* parent) override
    {
        ++made;
        return NullCards::make_card(parent);
    }
};

class Menu : public HudStructureMenu {
public:
    bool visible() const override { return shown; }
    QString structure_id() const override { return id; }
    void open(const Dict& row, const Var&, double) override
    {
        shown = true;
        id = row.get_text("id");
        log << "open " + id;
    }
    void refresh(const Dict& row, const Var& jump_points) override
    {
        log << QStringLiteral("refresh %1 %2").arg(row.get_text("id")).arg(jump_points.to_int());
    }
    void close() override
    {
        shown = false;
        log << "close " + id;
        id.clear();
    }
    bool shown = false;
    QString id;
    QStringList log;
};

class Trace : public HudTracePanel {
public:
    bool visible() const override { return shown; }
    QString row_id() const override { return row; }
    void open(const Dict& r) override
    {
        shown = true;
        row = r.get_text("row");
        log << "open " + row;
    }
    void apply_view(const Dict&) override { log << "view"; }
    void apply_probe(const Dict&) override { log << "probe"; }
    void refuse(const QString& text) override { log << "refuse " + text; }
    void hide_panel() override
    {
        shown = false;
        log << "hide";
    }
    bool shown = false;
    QString row;
    QStringList log;
};

class Tac : public HudTacticalMap {
public:
    bool has_data() const override { return data; }
    bool shown() const override { return open_now; }
    void open(const Dict&) override
    {
        open_now = true;
        log << "open";
    }
    void close() override
    {
        open_now = false;
        log << "close";
    }
    bool pick_region(const QString& region) override
    {
        log << "pick " + region;
        return true;
    }
    bool data = false;
    bool open_now = false;
    QStringList log;
};

// A one-map view that is on, with the region id and crossing line of the snapshot's region.
class OneMap : public Tac {
public:
    bool is_on(const Dict&) const override { return true; }
    QString region_id(const Dict& snap) const override { return snap.get_dict("region").get_text("id"); }
    QString crossing_line(const Dict& snap) const override
    {
        return "Entering " + snap.get_dict("region").get_text("name") + ".";
    }
    void sync(const Dict&, double) override { ++syncs; }
    int syncs = 0;
};

class VisibleSheet : public SkillSheet {
public:
    bool visible() const override { return true; }
};

// A skills sheet that opens and closes, and counts its polls.
class OpeningSheet : public SkillSheet {
public:
    bool visible() const override { return open; }
    bool by_doing() const override { return true; }
    QString pending() const override { return press; }
    QString sheet_hash() const override { return "h7"; }
    void poll_sent() override { ++polls; }
    void apply_snapshot(const Dict&) override { ++snaps; }
    void open_panel(bool) override { open = true; }
    void close_panel() override { open = false; }
    Dict skills_view() const override { return Dict{{"points", 3}}; }
    bool open = false;
    QString press;
    int polls = 0;
    int snaps = 0;
};

class Inspect : public HudInspect {
public:
    bool visible() const override { return !opened.isEmpty(); }
    void open(const QString& id, bool own, const Dict&) override { opened = id + (own ? " own" : " contact"); }
    void refresh(const Dict&) override { ++refreshed; }
    QString opened;
    int refreshed = 0;
};

class Tier : public HudTierCard {
public:
    bool visible() const override { return shown; }
    void apply_snapshot(const Dict&) override { ++snaps; }
    void apply_skills_view(const Dict& view) override { points = view.get_int("points"); }
    void open(const QRectF& r) override
    {
        shown = true;
        at = r;
    }
    void close() override { shown = false; }
    bool shown = false;
    int snaps = 0;
    qint64 points = 0;
    QRectF at;
};

// A panel with a buy-all ask pending (or none): a reply matches on its lines' keys.
class Asker : public BuyAllAsker {
public:
    explicit Asker(QString key, bool asked = true) : key_(std::move(key)), waiting(asked) {}
    bool buy_matches(const Dict& reply) const override
    {
        const Array lines = reply.get_array("lines");
        return waiting && lines.size() == 1 && lines[0].dict().get_text("key") == key_;
    }
    qint64 buy_asked_at() const override { return waiting ? 100 : -1; }
    void refuse_buy_all() override { waiting = false; }

private:
    QString key_;

public:
    bool waiting = true;
};

}  // namespace

class TstHudFollow : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

    // Lines arriving together in one frame, read by the session.
    static void feed(HudScene& s, const QList<Dict>& lines)
    {
        QByteArray bytes;
        for (const Dict& d : lines) bytes += engine::json::write_text(Var(d)).toUtf8() + '\n';
        s.fake->queue_text(bytes);
        s.frame();
    }
    static Dict snap_line(const Dict& keys)
    {
        Dict d{{"type", "snap"}};
        for (const auto& [k, v] : keys) d.insert(k, v);
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    void init() { Kit::test_now = NOW; }
    void cleanup()
    {
        Kit::test_now = 0.0;
        Balance::clear();
    }

    void a_snap_batch_runs_each_step_once_in_order()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        QStringList steps;
        hud->step_seen = [&steps](const QString& step) { steps << step; };
        const int before = hud->refreshes;
        feed(s, {snap_line({{"scrip", 5}})});
        QCOMPARE(hud->refreshes, before + 1);
        QCOMPARE(steps, (QStringList{"one_map", "shield_chip", "place", "corner", "duel", "team_invite", "station", "structures",
                                     "tier_entry", "reduced_flash", "contacts", "log", "trade_watch", "inspect", "fitting", "stash",
                                     "shard", "power_cools",
                                     "danger", "docked", "back", "layer_badge", "notices", "quests", "sector_card", "welcome", "wrecks",
                                     "fleet_strip", "item_card", "industry", "charter", "market", "merchant", "journal", "graphics_warmup", "help", "hints"}));
        // Two snap lines in one frame: one pass over the merged snapshot.
        steps.clear();
        feed(s, {snap_line({{"scrip", 6}}), Dict{{"type", "latency"}, {"t", 1}}, snap_line({{"scrip", 7}})});
        QCOMPARE(hud->refreshes, before + 2);
        QCOMPARE(steps.count("place"), 1);
        QCOMPARE(s.root()->snap.get_int("scrip"), qint64(7));
        // A frame without a snap line runs none.
        feed(s, {Dict{{"type", "latency"}, {"t", 2}}});
        QCOMPARE(hud->refreshes, before + 2);
        // Idle frames run none either.
        s.settle(5);
        QCOMPARE(hud->refreshes, before + 2);
    }

    void the_scripted_crowd_fills_the_columns()
    {
        HudScene s(QSize(1600, 1000));
        s.enter_game();
        Hud* hud = s.hud();
        QSignalSpy combat(s.root(), &Root::combat_changed);
        feed(s, reply("crowd"));
        // Contacts in the active ship's cell: combat starts once.
        QCOMPARE(combat.size(), 1);
        QVERIFY(hud->top().in_combat);
        QVERIFY(hud->contacts().threat_head->isVisible());
        QVERIFY(!hud->contacts().contacts_head->isVisible());
        // 12 npcs, 6 hostile and 4 kill-on-sight pilots are threats; 6 neutral pilots are not.
        QCOMPARE(hud->top().threat_count, qint64(22));
        QCOMPARE(hud->contacts().threat_count_label->text(), QStringLiteral("22 engaging"));
        QVERIFY(hud->contacts().others_head->isVisible());
        QCOMPARE(hud->contacts().others_head->text(), QStringLiteral("Others  6"));
        QCOMPARE(hud->contacts().contact_column->rows().size(), 28);
        // Friendly and fireteam pilots stand in their own column, the Constabulary in theirs.
        QVERIFY(hud->contacts().friendly_col->isVisible());
        QCOMPARE(hud->contacts().friendly_head->text(), QStringLiteral("Friendly  5"));
        QCOMPARE(hud->contacts().friendly_scroll->minimumHeight(), 5 * 46);
        QVERIFY(hud->contacts().police_col->isVisible());
        QCOMPARE(hud->contacts().police_head->text(), QStringLiteral("Haven Constabulary  3"));
        QVERIFY(hud->contacts().friendly_col->x() < hud->contacts().police_col->x());
        QVERIFY(hud->contacts().police_col->x() < hud->contacts().npc_scroll->x());
        // Only a window of cards exists.
        const int window = ContactColumn::pool_size(hud->contacts().npc_scroll->viewport()->height());
        QVERIFY(hud->contacts().contact_column->cards_made() <= window);
        // Attacking the Constabulary asks first; nothing else does.
        QVERIFY(!hud->contacts().police_ask);
        hud->_on_attack_asked(false, "6034");
        QVERIFY(hud->contacts().police_ask && hud->contacts().police_ask->isVisible());
        hud->contacts().police_ask->hide();
        hud->contacts().police_ask->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hud->_on_attack_asked(false, "6001");
        QVERIFY(!hud->contacts().police_ask);
        // A snapshot that leaves the contacts alone gives no card a new row.
        auto* card0 = dynamic_cast<NullCard*>(hud->contacts().contact_column->card(0));
        const int tiles = card0->tiles;
        feed(s, {snap_line({{"scrip", 9}})});
        QCOMPARE(card0->tiles, tiles);
        // Tracking a threat grows it into the threat card at the top.
        feed(s, reply("track"));
        QVERIFY(card0->tiles > tiles);
        QCOMPARE(hud->contacts().big_threat_id, QStringLiteral("6003"));
        auto* top = dynamic_cast<NullCard*>(hud->contacts().contact_column->card(0));
        QVERIFY(top);
        QCOMPARE(top->row.get_int("id"), qint64(6003));
        QVERIFY(top->threat);
        QCOMPARE(hud->contacts().contact_column->row_tops().at(1), 103.0);
        // Connecting another card maker replaces the cards it did not make.
        auto* maker = new CountingCards;
        hud->contacts().cards.reset(maker);
        feed(s, {snap_line({{"scrip", 10}})});
        QVERIFY(maker->made > 0);
        QCOMPARE(hud->contacts().contact_column->cards_made() + int(hud->contacts().friendly_cards.size()) + int(hud->contacts().police_cards.size()) +
                     int(hud->contacts().structure_cards.size()),
                 maker->made);
        // The crowd leaves: combat ends (no ship was hurt), the empty text shows.
        feed(s, {snap_line({{"npcs", Array{}}, {"track", Dict{}}})});
        QCOMPARE(combat.size(), 2);
        QVERIFY(!hud->top().in_combat);
        QVERIFY(hud->contacts().contacts_empty->isVisible());
        QCOMPARE(hud->contacts().contacts_empty->text(), QStringLiteral("No contacts in your sectors."));
        QCOMPARE(hud->contacts().contacts_head->text(), QStringLiteral("Contacts  none"));
        QVERIFY(!hud->contacts().police_col->isVisible());
        QVERIFY(!hud->contacts().friendly_col->isVisible());
    }

    // The sector card stands under the contact list; on a small view it is taller than the room
    // the list leaves it, and the list ends above it on a whole row, whether the crowd came
    // before the card or after it.
    void the_contact_list_ends_above_the_sector_card_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("crowd_first");
        for (int h : {600, 720, 900}) {
            QTest::newRow(qPrintable(QStringLiteral("%1").arg(h))) << h << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 crowd first").arg(h))) << h << true;
        }
    }
    void the_contact_list_ends_above_the_sector_card()
    {
        QFETCH(int, height);
        QFETCH(bool, crowd_first);
        HudScene s(QSize(1600, height));
        s.enter_game();
        Hud* hud = s.hud();
        QWidget* card = s.window.findChild<QWidget*>(QStringLiteral("SectorCard"));
        QVERIFY(card);
        if (crowd_first) {
            // The card away first: the list is laid out without it, then the card comes.
            card->hide();
            feed(s, reply("crowd"));
            s.settle(3);
            card->show();
        } else {
            feed(s, reply("crowd"));
        }
        s.settle(3);
        QVERIFY(card->isVisible());
        QScrollArea* list = hud->contacts().npc_scroll;
        const QList<double> tops = hud->contacts().contact_column->row_tops();
        QVERIFY(tops.last() > list->height());  // the crowd is longer than the window
        QVERIFY2(list->geometry().bottom() < card->geometry().top(),
                 qPrintable(QStringLiteral("the list ends at %1, the card starts at %2").arg(list->geometry().bottom()).arg(card->geometry().top())));
        const int window = list->viewport()->height();
        for (qsizetype i = 0; i + 1 < tops.size(); ++i) {
            const double top = tops[i], bottom = tops[i + 1] - 3;
            QVERIFY2(bottom <= window || top >= window,
                     qPrintable(QStringLiteral("row %1 (%2 to %3) cut at %4").arg(i).arg(top).arg(bottom).arg(window)));
        }
    }

    void the_empty_text_follows_the_contacts_in_view()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        // The world's npcs stand away from the active ship: none in view.
        feed(s, {snap_line({{"scrip", 1}})});
        QVERIFY(hud->contacts().contacts_empty->isVisible());
        QCOMPARE(hud->contacts().contacts_head->text(), QStringLiteral("Contacts  none"));
        feed(s, {snap_line({{"scrip", 2}})});  // nothing about contacts changed
        QVERIFY(hud->contacts().contacts_empty->isVisible());
        feed(s, {snap_line({{"docked", true}})});
        QCOMPARE(hud->contacts().contacts_empty->text(), QStringLiteral("Docked: no contacts."));
    }

    void two_thousand_contacts_cost_a_window_of_cards()
    {
        HudScene s(QSize(1600, 1000));
        s.enter_game();
        Hud* hud = s.hud();
        Array npcs;
        for (int i = 0; i < 2000; ++i)
            npcs.append(Dict{{"id", 90000 + i}, {"name", QStringLiteral("Drone %1").arg(i, 4, 10, QLatin1Char('0'))},
                             {"pilot", true}, {"relation", "neutral"}, {"cell", Array{12, 9}}});
        feed(s, {snap_line({{"npcs", npcs}})});
        s.frame();
        QScrollBar* bar = hud->contacts().npc_scroll->verticalScrollBar();
        const int window = ContactColumn::pool_size(hud->contacts().npc_scroll->viewport()->height());
        const int made = hud->contacts().contact_column->cards_made();
        QVERIFY(made > 1);
        QVERIFY2(made <= window, qPrintable(QStringLiteral("%1 cards for a window of %2").arg(made).arg(window)));
        QVERIFY(bar->maximum() > 2000 * 40);
        bar->setValue(bar->maximum());
        QCOMPARE(hud->contacts().contact_column->cards_made(), made);
        QVERIFY(hud->contacts().contact_column->bound().contains("91999"));
        bar->setValue(bar->maximum() / 2);
        QCOMPARE(hud->contacts().contact_column->cards_made(), made);
        QVERIFY(!hud->contacts().contact_column->bound().contains("91999"));
        // A new snapshot with the same crowd makes no more cards either.
        feed(s, {snap_line({{"scrip", 1}})});
        QCOMPARE(hud->contacts().contact_column->cards_made(), made);
    }

    void the_place_and_status_line_data()
    {
        QTest::addColumn<Dict>("change");
        QTest::addColumn<QString>("status");
        const Dict muster{{"muster", Dict{{"waiting", 2}, {"at", NOW + 12}}}};
        QTest::newRow("in space") << Dict{} << "Surface  12,9  In space";
        QTest::newRow("gathering beats transit")
            << Dict{{"fleet", muster}, {"transit_dest", "tier-3"}, {"transit_at", NOW + 30}}
            << "Surface  12,9  Gathering fleet, 2 to come, 12 s";
        QTest::newRow("transit") << Dict{{"transit_dest", "tier-3"}, {"transit_at", NOW + 30}}
                                 << "Surface  12,9  To Tier 3 30 s";
        QTest::newRow("berthing while docked") << Dict{{"docked", true}, {"dock_at", NOW + 4}}
                                               << "Surface  12,9  Berthing 4 s";
        QTest::newRow("docked") << Dict{{"docked", true}, {"ships", Array{Dict{{"name", "Kestrel"}, {"cell", Array{3, 3}}}}}}
                                << "Surface  3,3  Docked at Haven · Kestrel in space";
        QTest::newRow("no ships, haven") << Dict{{"ships", Array{}}, {"haven", Array{5, 6}}} << "Surface  5,6  In space";
        QTest::newRow("no ships, no haven") << Dict{{"ships", Array{}}, {"haven", Var()}} << "Surface  8,8  In space";
    }
    void the_place_and_status_line()
    {
        QFETCH(Dict, change);
        HudScene s;
        s.enter_game();
        Dict snap = s.root()->snap;
        snap.erase("layer_name");
        for (const auto& [k, v] : change) snap.insert(k, v);
        s.root()->snap = snap;
        s.hud()->_refresh();
        QTEST(s.hud()->status(), "status");
        QTEST(s.hud()->top().status_label->text(), "status");
    }

    // A server that sends one snapshot: the countdowns the HUD shows still run on the server
    // clock, second by second.
    void countdowns_run_between_snapshots()
    {
        HudScene s;
        Dict snap = HudScene::world_snap();
        snap.insert("incursion_warning", Dict{{"faction", "raiders"}, {"at", NOW + 70}, {"cells", Array{Array{14, 10}}}});
        Dict titan = snap.get_dict("titan");
        for (const auto& [key, in] : {std::pair{"charge_at", 65}, {"doom_at", 300}, {"wave_at", 42}, {"closes_at", 1500}})
            titan.insert(key, NOW + in);
        snap.insert("titan", titan);
        snap.insert("transit_dest", "tier-3");
        snap.insert("transit_at", NOW + 30);
        s.enter_game(snap);
        Hud* hud = s.hud();
        // The top bar's sync gate opens on every frame here: its clock runs a second a call, so
        // the test does not hang on the wall clock's pace.
        hud->top().now_ms = [ms = qint64(1) << 50]() mutable { return ms += 1000; };
        hud->_refresh();
        s.frame();
        auto storm_chip = [hud] { return hud->top().top_bar->chip("StormChip")->text(); };
        QCOMPARE(storm_chip(), QStringLiteral("Incursion 70 s"));
        QVERIFY(hud->caps().titan_hud->lines_now().join(u'|').contains(QStringLiteral("fires in 1:05")));
        QVERIFY2(hud->status().endsWith(QStringLiteral("To Tier 3 30 s")), qPrintable(hud->status()));
        Kit::test_now = NOW + 10;
        s.settle(75);  // a little over a second of frames, no snapshot
        QCOMPARE(storm_chip(), QStringLiteral("Incursion 60 s"));
        QVERIFY2(hud->caps().titan_hud->lines_now().join(u'|').contains(QStringLiteral("fires in 0:55")),
                 qPrintable(hud->caps().titan_hud->lines_now().join(u'|')));
        QVERIFY2(hud->caps().titan_hud->lines_now().join(u'|').contains(QStringLiteral("hangar wave in 0:32")),
                 qPrintable(hud->caps().titan_hud->lines_now().join(u'|')));
        QVERIFY2(hud->status().endsWith(QStringLiteral("To Tier 3 20 s")), qPrintable(hud->status()));
    }

    void the_chart_and_drill_labels_data()
    {
        QTest::addColumn<Dict>("change");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("drill");
        auto row = [](int seen, int total, bool done = false) {
            return Array{Dict{{"layer", "other"}, {"seen", 50}, {"total", 100}},
                         Dict{{"layer", "tier-1"}, {"seen", seen}, {"total", total}, {"done", done}}};
        };
        const Dict notes{{"drill_text", "Drill: fly to the beacon."}, {"field_note", "Field: ore here."}};
        auto with = [&notes](Dict d) {
            for (const auto& [k, v] : notes) d.insert(k, v);
            return d;
        };
        QTest::newRow("one in 300 shows 1") << with({{"mapping", row(1, 300)}}) << "Charted 1%" << "Drill: fly to the beacon.";
        QTest::newRow("none seen") << with({{"mapping", row(0, 300)}}) << "Charted 0%" << "Drill: fly to the beacon.";
        QTest::newRow("done row") << with({{"mapping", row(2, 300, true)}}) << "Charted 100%" << "Drill: fly to the beacon.";
        QTest::newRow("drill done") << with({{"drill_done", true}}) << "" << "Field: ore here.";
        Dict away = with({{"mapping", row(1, 3)}});
        away.insert("layer", "tier-2");
        QTest::newRow("other layer") << away << "" << "Field: ore here.";
    }
    void the_chart_and_drill_labels()
    {
        QFETCH(Dict, change);
        HudScene s;
        s.enter_game();
        Dict snap = s.root()->snap;
        snap.insert("layer", "tier-1");
        for (const auto& [k, v] : change) snap.insert(k, v);
        s.root()->snap = snap;
        s.hud()->_refresh();
        QTEST(s.hud()->top().chart_label->text(), "chart");
        QTEST(s.hud()->top().drill_label->text(), "drill");
    }

    void a_trade_partner_opens_the_trade_tab_once_per_trade()
    {
        HudScene s;
        s.enter_game();
        auto opens = [&s] { return s.screens->opened.filter(QStringLiteral("journal {\"tab\":\"trade\"}")).size(); };
        for (const auto& [partner, want] : QList<QPair<QString, int>>{{"Orrin", 1}, {"Orrin", 1}, {"", 1}, {"Orrin", 2}, {"Bex", 3}}) {
            feed(s, {snap_line({{"trade", Dict{{"with", partner}}}})});
            QCOMPARE(opens(), want);
        }
        // Nothing else in a snapshot opens a screen.
        QCOMPARE(s.screens->opened.size(), 3);
    }

    void the_duel_and_invite_strips_follow_the_world()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        feed(s, reply("duel_offer"));
        QVERIFY(hud->strips().duel_strip->isVisible());
        QCOMPARE(hud->strips().duel_label->text(), QStringLiteral("Hask Morrow offered a duel."));
        QVERIFY(hud->strips().duel_accept->isVisible() && hud->strips().duel_decline->isVisible());
        QVERIFY(hud->strips().team_strip->isVisible());
        QCOMPARE(hud->strips().team_label->text(), QStringLiteral("Tamsin Lark invites you to a fireteam (42 s)."));
        QCOMPARE(hud->strips().team_label->textFormat(), Qt::PlainText);
        hud->strips().team_strip->findChild<TipButton*>()->click();
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"fireteam_join\"")));
        feed(s, {snap_line({{"duel", Dict{{"state", "waiting"}, {"other", "<i>Grel</i>"}}}, {"fireteam", Dict{}}})});
        QCOMPARE(hud->strips().duel_label->text(), QStringLiteral("Waiting for <i>Grel</i>."));
        QCOMPARE(hud->strips().duel_label->textFormat(), Qt::PlainText);
        QVERIFY(!hud->strips().duel_accept->isVisibleTo(hud->strips().duel_strip));
        QVERIFY(hud->strips().duel_decline->isVisibleTo(hud->strips().duel_strip));
        QVERIFY(!hud->strips().team_strip->isVisible());
        feed(s, {snap_line({{"duel", Dict{}}})});
        QVERIFY(!hud->strips().duel_strip->isVisible());
    }

    void station_and_structure_cards()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* menu = new Menu;
        hud->contacts().structure_menu.reset(menu);
        QVERIFY(!hud->contacts().station_card);
        feed(s, reply("at_station"));
        QVERIFY(hud->contacts().station_card && hud->contacts().station_card->widget()->isVisibleTo(hud->strips().ship_box));
        QCOMPARE(dynamic_cast<NullCard*>(hud->contacts().station_card.get())->row.get_text("name"), QStringLiteral("Haven"));
        // The structures in the active ship's cell, in row order after the station card.
        QCOMPARE(hud->contacts().structure_cards.size(), 2);
        QCOMPARE(hud->contacts().structure_cards[0].first, QStringLiteral("st1"));
        QLayout* layout = hud->strips().ship_box->layout();
        QCOMPARE(layout->indexOf(hud->contacts().station_card->widget()), 0);
        QCOMPARE(layout->indexOf(hud->contacts().structure_cards[1].second->widget()), 2);
        // Choosing the station card opens the fitting screen afresh.
        hud->contacts().station_card->on_chosen();
        QCOMPARE(s.screens->opened.last(), QStringLiteral("fitting {\"fresh\":true}"));
        // A card opens its menu, marks itself active, and closes the menu when chosen again.
        hud->contacts().structure_cards[1].second->on_chosen();
        QCOMPARE(menu->log, (QStringList{"open st2", "refresh st2 3"}));
        QVERIFY(dynamic_cast<NullCard*>(hud->contacts().structure_cards[1].second.get())->active);
        hud->contacts().structure_cards[1].second->on_chosen();
        QCOMPARE(menu->log.last(), QStringLiteral("close st2"));
        // Moving the ship away removes the cards and closes their open menu.
        hud->contacts().structure_cards[0].second->on_chosen();
        QVERIFY(menu->shown);
        Array ships = s.root()->snap.get_array("ships");
        Dict lead = ships[0].dict();
        lead.insert("cell", Array{4, 4});
        ships[0] = Var(lead);
        feed(s, {snap_line({{"ships", ships}})});
        QVERIFY(!menu->shown);
        QCOMPARE(menu->log.last(), QStringLiteral("close st1"));
        QCOMPARE(hud->contacts().structure_cards.size(), 1);
        QCOMPARE(hud->contacts().structure_cards[0].first, QStringLiteral("st3"));
        // Leaving the station hides its card.
        feed(s, {snap_line({{"station", Dict{{"name", "Haven"}}}})});
        QVERIFY(!hud->contacts().station_card->widget()->isVisibleTo(hud->strips().ship_box));
    }

    void the_tier_entry_follows_skills()
    {
        HudScene s;
        // The world's pilot has skills: this pilot starts without them.
        Dict snap = HudScene::world_snap();
        snap.erase("skills");
        s.enter_game(snap);
        Hud* hud = s.hud();
        auto entries = [hud] {
            int n = 0;
            for (QAction* a : hud->menus().menu_node->actions())
                if (a->data().toInt() == Hud::TIER_MENU_ID && a->text() == QStringLiteral("Test tiers")) ++n;
            return n;
        };
        feed(s, {snap_line({{"scrip", 1}})});
        QCOMPARE(entries(), 0);
        feed(s, {snap_line({{"skills", Dict{}}})});
        QCOMPARE(entries(), 1);
        feed(s, {snap_line({{"scrip", 2}})});
        QCOMPARE(entries(), 1);
        s.root()->snap.erase("skills");
        hud->_refresh();
        QCOMPARE(entries(), 0);
    }

    void trace_replies_reach_the_panel_or_the_log()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* trace = new Trace;
        hud->sheets().trace_panel.reset(trace);
        feed(s, reply("trace_start"));
        QCOMPARE(trace->log, QStringList{"open tr1"});
        feed(s, reply("trace_probe"));
        QCOMPARE(trace->log.last(), QStringLiteral("refuse That cell was probed already."));
        feed(s, {Dict{{"type", "trace"}, {"row", "tr7"}, {"refused", "Not your trace."}}});
        QVERIFY(s.root()->connection()->game_log.history.contains(QStringLiteral("Not your trace.")));
        feed(s, {Dict{{"type", "trace"}, {"row", "tr1"}, {"refused", "Trace paused for the storm."}, {"code", "paused"}}});
        QCOMPARE(trace->log.last(), QStringLiteral("hide"));
        QVERIFY(s.root()->connection()->game_log.history.contains(QStringLiteral("Trace paused for the storm.")));
    }

    // The server's refusal of a buy-all carries its op and error only: the panel that asked
    // stops waiting in the same frame, one that did not ask is left alone, and the refusal still
    // takes the ordinary error road.
    void a_buy_all_refusal_ends_the_ask_at_once()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        Asker industry("ore", false), charter("gas");
        hud->sheets().industry_buy = &industry;
        hud->sheets().charter_buy = &charter;
        feed(s, {Dict{{"type", "error"}, {"op", "market_buy_all"}, {"error", "Market closed."}}});
        QVERIFY(!charter.waiting);
        QVERIFY(!industry.waiting);
        QVERIFY(s.root()->connection()->game_log.history.contains(QStringLiteral("Market closed.")));
        hud->sheets().industry_buy = hud->sheets().charter_buy = nullptr;
    }

    void cooldowns_and_short_counts()
    {
        QCOMPARE(Hud::cool_text(Dict{{"brace_at", NOW + 2.46}}, "brace_at"), QStringLiteral("2.5s"));
        QCOMPARE(Hud::cool_text(Dict{{"brace_at", NOW - 1}}, "brace_at"), QString());
        QCOMPARE(Hud::cool_text(Dict{}, "brace_at"), QString());
        const QList<QPair<qint64, QString>> counts{{9999, "9999"},     {10000, "10.0k"},  {12500, "12.5k"},
                                                   {1000000, "1.0M"}, {1250000, "1.3M"}, {1249999, "1.2M"},
                                                   {10050, "10.1k"}};
        for (const auto& [value, text] : counts) QCOMPARE(Hud::short_count(value), text);
    }

    void requests_for_other_parts()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        const QStringList& sent = s.fake->sent();
        // A preview without item sends item null and no swaps_id.
        QVERIFY(hud->_send_fit_preview("101", QString(), QString()));
        QCOMPARE(sent.last().trimmed(), QStringLiteral("{\"op\":\"fit_preview\",\"ship\":\"101\",\"item\":null}"));
        QVERIFY(hud->_send_fit_swap("laser", "101", "s9"));
        QVERIFY(sent.last().contains(QStringLiteral("\"swaps_id\":\"s9\"")));
        const qsizetype before = sent.size();
        QVERIFY(!hud->_trace_start(QString()));
        QCOMPARE(sent.size(), before);
        QVERIFY(hud->_trace_start("tr1"));
        QVERIFY(sent.last().contains(QStringLiteral("\"row\":\"tr1\"")));
        // An armed call says so in the log; the next snapshot without calls drops it.
        hud->_arm_call("spool");
        QCOMPARE(s.root()->connection()->game_log.history.last(), QStringLiteral("Click a sector to call Spool to. Esc drops it."));
        feed(s, {snap_line({{"calls", Array{Dict{{"kind", "fire"}}}}})});
        QCOMPARE(s.root()->map()->clicks.call_armed, QStringLiteral("spool"));
        feed(s, {snap_line({{"calls", Array{}}})});
        QVERIFY(s.root()->map()->clicks.call_armed.isEmpty());
    }

    void the_shard_button_and_fight_busy()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        feed(s, {snap_line({{"shard", Dict{{"level", 4}, {"xp", 1}}}})});
        QCOMPARE(hud->menus().shard_button->text(), QStringLiteral("Shard 4"));
        QVERIFY(hud->menus().shard_button->toolTip().contains(QStringLiteral("Shard 4; opens the skill sheet.")));
        QVERIFY(!hud->fight_busy());
        Array ships = s.root()->snap.get_array("ships");
        Dict lead = ships[1].dict();
        lead.insert("phase", "travel");
        ships[1] = Var(lead);
        feed(s, {snap_line({{"ships", ships}})});
        QVERIFY(hud->fight_busy());
        QVERIFY(!hud->top().in_combat);  // travel alone is no combat
    }

    void solid_drawers_and_the_card_menu_on_a_phone()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        // The client's style, which sizes the rows.
        KitStyle style;
        QMenu menu(hud->shell().hud_layer);
        menu.setStyle(&style);
        menu.addAction(QStringLiteral("Inspect"));
        QAction* toggle = menu.addAction(QStringLiteral("Auto Jam"));
        toggle->setCheckable(true);
        hud->_nl_card_menu_fit(&menu);
        QVERIFY(menu.styleSheet().isEmpty());
        QVERIFY(menu.sizeHint().height() < 2 * 44);
        QCOMPARE(menu.minimumWidth(), 240);
        for (QWidget* d : hud->shell().drawers) QVERIFY(static_cast<HudLayer*>(d)->solid().isEmpty());
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        s.window.resize(800, 480);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(hud->rects().phone);
        const Kit::Rects r = hud->rects();
        QCOMPARE(static_cast<HudLayer*>(hud->shell().drawers.value("fleet_col"))->solid(), r["fleet_col"]);
        QCOMPARE(static_cast<HudLayer*>(hud->shell().drawers.value("contact_col"))->solid(),
                 r["contact_col"].united(r["contact_side"]));
        // The phone sizes follow the phone view once the kit switches the tree.
        Kit::sync_phone(hud->shell().hud_layer);
        QVERIFY(Kit::phone_sizes());
        hud->_nl_card_menu_fit(&menu);
        // Tap-sized rows that keep the style's own drawing (a style sheet drops the toggles' boxes).
        QVERIFY(menu.styleSheet().isEmpty());
        QVERIFY(menu.sizeHint().height() >= 2 * 44);
        // Back on a desktop the backs go and the menu loses its tap-sized rows.
        Platform::set_user_args(QStringList{});
        s.window.resize(1280, 720);
        QCoreApplication::sendPostedEvents();
        s.frame();
        QVERIFY(!hud->rects().phone);
        Kit::sync_phone(hud->shell().hud_layer);
        for (QWidget* d : hud->shell().drawers) QVERIFY(static_cast<HudLayer*>(d)->solid().isEmpty());
        hud->_nl_card_menu_fit(&menu);
        QVERIFY(menu.styleSheet().isEmpty());
        QVERIFY(menu.sizeHint().height() < 2 * 44);
        QCOMPARE(menu.minimumWidth(), 240);
    }

    void the_tactical_map_and_news_rows()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* tac = new Tac;
        hud->sheets().tac_map.reset(tac);
        // Without tactical data the map does not open; a region row then opens the journal.
        hud->_toggle_tac_map();
        QVERIFY(tac->log.isEmpty());
        hud->_open_news(Dict{{"region", "ashfall"}});
        QCOMPARE(s.screens->opened.last(), QStringLiteral("journal {\"tab\":\"alerts\"}"));
        tac->data = true;
        hud->_open_news(Dict{{"region", "ashfall"}});
        QCOMPARE(tac->log, (QStringList{"open", "pick ashfall"}));
        hud->_toggle_tac_map();
        QCOMPARE(tac->log.last(), QStringLiteral("close"));
        hud->_open_news(Dict{{"kind", "skill_xp"}, {"region", "ashfall"}});
        QCOMPARE(s.screens->opened.last(), QStringLiteral("skills {\"toggle\":true}"));
        hud->_open_news(Dict{{"kind", "market"}});
        QCOMPARE(s.screens->opened.last(), QStringLiteral("journal {\"tab\":\"alerts\"}"));
        QVERIFY(hud->_focus_on("6001"));
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("{\"op\":\"order\",\"kind\":\"focus\",\"target\":\"6001\"}")));
    }

    void crossing_regions_gives_a_notice()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto* map = new OneMap;
        hud->sheets().tac_map.reset(map);
        auto region = [](const QString& id, const QString& name) {
            return Dict{{"region", Dict{{"id", id}, {"name", name}, {"tier", 2}}}};
        };
        feed(s, {snap_line(region("r1", "Ashfall Reach"))});  // the first region after login
        QVERIFY(hud->top().region_notice.isEmpty());
        QCOMPARE(map->syncs, 1);
        feed(s, {snap_line(region("r1", "Ashfall Reach"))});
        QVERIFY(hud->top().region_notice.isEmpty());
        feed(s, {snap_line(region("r2", "Cinder Deep"))});
        QCOMPARE(hud->top().region_notice, QStringLiteral("Entering Cinder Deep."));
        hud->top().region_notice.clear();
        feed(s, {snap_line(region("", "Open space"))});  // out of all regions: nothing
        QVERIFY(hud->top().region_notice.isEmpty());
        feed(s, {snap_line(region("r3", "Glass Shoals"))});  // back into one from none: nothing
        QVERIFY(hud->top().region_notice.isEmpty());
    }

    void opening_skills_inspect_and_the_tier_card()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        OpeningSheet sheet;
        hud->sheets().skill_sheet = &sheet;
        s.root()->snap.insert("skills", Dict{});
        auto polls = [&s] { return s.fake->sent().filter(QStringLiteral("{\"op\":\"skills\",\"hash\":\"h7\"}")).size(); };
        // Opening polls once; the next fan-out with the same progress sends nothing.
        hud->_open_skills(false);
        QVERIFY(sheet.open);
        QCOMPARE(sheet.snaps, 1);
        QCOMPARE(polls(), 1);
        QCOMPARE(sheet.polls, 1);
        hud->_refresh();
        QCOMPARE(polls(), 1);
        // New progress while it shows polls again.
        s.root()->snap.insert("shard", Dict{{"level", 3}, {"xp", 999}});
        hud->_refresh();
        QCOMPARE(polls(), 2);
        hud->_open_skills(false);  // shown: it closes
        QVERIFY(!sheet.open);
        sheet.press = "train";
        hud->_open_skills(false);  // a press waits: it opens without a poll
        QVERIFY(sheet.open);
        QCOMPARE(polls(), 2);
        // The tier card from the game menu's entry: the snapshot, a `tier` request, the skills
        // view, and the sheet rectangle.
        auto* card = new Tier;
        hud->sheets().make_tier_card = [card] { return std::unique_ptr<HudTierCard>(card); };
        hud->_on_menu(Hud::TIER_MENU_ID);
        QVERIFY(card->shown);
        QCOMPARE(card->snaps, 1);
        QCOMPARE(card->points, qint64(3));
        QCOMPARE(card->at, hud->rects()["sheet"]);
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("{\"op\":\"tier\"}")));
        hud->_refresh();
        QCOMPARE(card->snaps, 2);
        s.screens->front = QStringLiteral("market");
        QVERIFY(!hud->_close_tier_card());  // a centre sheet is open
        s.screens->front.clear();
        QVERIFY(hud->_close_tier_card());
        QVERIFY(!hud->_close_tier_card());
        hud->_open_tier_card();
        s.root()->snap.erase("skills");
        hud->_refresh();
        QVERIFY(!card->shown);  // no skills: the card closes with the entry
        hud->sheets().skill_sheet = nullptr;
        // Inspect opens only for a row that is still there.
        auto* sheet_i = new Inspect;
        hud->sheets().inspect.reset(sheet_i);
        hud->_open_inspect("5001", false);
        QCOMPARE(sheet_i->opened, QStringLiteral("5001 contact"));
        sheet_i->opened.clear();
        hud->_open_inspect("9999", false);
        hud->_open_inspect("5001", true);
        hud->_open_inspect(QString(), false);
        QVERIFY(sheet_i->opened.isEmpty());
        hud->_open_inspect("101", true);
        QCOMPARE(sheet_i->opened, QStringLiteral("101 own"));
        feed(s, {snap_line({{"scrip", 3}})});
        QCOMPARE(sheet_i->refreshed, 1);
    }

    void a_new_balance_generation_asks_the_skills_sheet_again()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        VisibleSheet sheet;
        hud->sheets().skill_sheet = &sheet;
        auto skills_asks = [&s] { return s.fake->sent().filter(QStringLiteral("{\"op\":\"skills\",\"hash\":\"\"}")).size(); };
        const Dict block{{"gen", 7}, {"values", Dict{{"gear_powers.COMBAT_WINDOW", 3}}}};
        feed(s, {snap_line({{"balance", block}})});
        QCOMPARE(skills_asks(), 1);
        QCOMPARE(CombatState::linger_ms(), qint64(3000));
        feed(s, {snap_line({{"balance", block}})});  // the same generation asks nothing
        QCOMPARE(skills_asks(), 1);
        hud->sheets().skill_sheet = nullptr;
    }

    void skill_xp_lines_become_a_notice()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        auto& log = s.root()->connection()->game_log;
        // With the news ticker off, a gain is a toast of its own.
        const bool ticker = engine::settings().get(NEWS_TICKER);
        engine::settings().set(NEWS_TICKER, false);
        auto restore = qScopeGuard([ticker] { engine::settings().set(NEWS_TICKER, ticker); });
        log.skill_notice_ready = false;
        hud->_skill_xp_notice("Skill XP: +40 Gunnery");
        QVERIFY(!hud->sheets().skill_xp_toast);
        log.skill_notice_ready = true;
        hud->_skill_xp_notice("Docked at Haven.");
        QVERIFY(!hud->sheets().skill_xp_toast);
        hud->_skill_xp_notice("Skill XP: +40 Gunnery");
        QVERIFY(hud->sheets().skill_xp_toast);
        QCOMPARE(static_cast<QLabel*>(hud->sheets().skill_xp_toast.data())->text(), QStringLiteral("Skill XP: +40 Gunnery"));
        // One notice at a time.
        QPointer<QWidget> first = hud->sheets().skill_xp_toast;
        hud->_skill_xp_notice("Skill XP: +5 Mining");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(hud->sheets().skill_xp_toast);
    }

    // A server that leaves the wing selection as it was: the command bar shows the selection
    // each key sent at once, and Escape clears it once and then opens the game menu.
    void the_wing_selection_shown_follows_the_one_sent()
    {
        HudScene s(QSize(1280, 720), true, true);
        Dict snap = HudScene::world_snap();
        Dict fleet = snap.get_dict("fleet");
        fleet.insert("wing_sel", Var(engine::Array{Var("1")}));
        snap.insert("fleet", Var(fleet));
        s.enter_game(snap);
        CommandBar* bar = s.hud()->fleets->bar();
        QVERIFY(bar);
        QVERIFY(bar->wing_chip("1")->isChecked());
        QVERIFY(!bar->all_chip()->isChecked());
        auto sent_since = [&s](qsizetype from) { return QStringList(s.fake->sent().mid(from)).join(u' '); };

        qsizetype before = s.fake->sent().size();
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.frame();
        QVERIFY2(sent_since(before).contains(QStringLiteral("\"op\":\"wing_select\",\"slots\":[]")), qPrintable(sent_since(before)));
        QVERIFY(!bar->wing_chip("1")->isChecked());
        QVERIFY(bar->all_chip()->isChecked());
        QMenu* menu = s.hud()->menus().menu_node;
        QVERIFY(!menu->isVisible());
        // The next press finds nothing selected any more: the game menu.
        before = s.fake->sent().size();
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.frame();
        QVERIFY2(!sent_since(before).contains(QStringLiteral("wing_select")), qPrintable(sent_since(before)));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        s.frame();

        // F2 picks wing 2, F5 every wing; the chips show it before any answer.
        QTest::keyClick(&s.window, Qt::Key_F2);
        s.frame();
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"slot\":\"2\"")));
        QVERIFY(bar->wing_chip("2")->isChecked());
        QVERIFY(!bar->all_chip()->isChecked());
        QTest::keyClick(&s.window, Qt::Key_F5);
        s.frame();
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"slot\":\"0\"")));
        QVERIFY(!bar->wing_chip("2")->isChecked());
        QVERIFY(bar->all_chip()->isChecked());
        // The snapshot that shows another selection takes over.
        fleet.insert("wing_sel", Var(engine::Array{Var("1"), Var("2")}));
        snap.insert("fleet", Var(fleet));
        s.root()->snap = snap;
        s.hud()->_refresh();
        s.frame();
        QVERIFY(bar->wing_chip("1")->isChecked() && bar->wing_chip("2")->isChecked());
    }

    void ship_next_cycles_the_manned_wings()
    {
        HudScene s;
        s.enter_game();
        Hud* hud = s.hud();
        // The world's wings 1 and 2 are manned and none is picked as a list: on from the empty stop.
        hud->_cycle_wing(1);
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"wing_select\"")));
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"slot\":\"1\"")));
        hud->_cycle_wing(-1);
        QVERIFY(s.fake->sent().last().contains(QStringLiteral("\"slot\":\"2\"")));
    }

    // The map draws the HUD's danger cells, worked out once by one rule: a hostile pilot two
    // cells out is no danger, one cell out is; the back layer takes them in the fan-out's step.
    void the_map_draws_the_huds_danger_cells()
    {
        HudScene s;
        s.enter_game();
        Root* root = s.root();
        Hud* hud = s.hud();
        hud->_refresh();
        auto& draw = static_cast<RootMapDraw&>(*root->hooks.map_draw);
        draw.sync_back();
        // The world's hostile and kill-on-sight pilots stand two and more cells out.
        QVERIFY(root->map_state.danger_cells.isEmpty());
        QVERIFY(draw.scene().danger.isEmpty());
        const QString quiet_key = root->map_state.back_key;
        QVERIFY(!quiet_key.isEmpty());
        Dict snap = root->snap;
        Array blips = snap.get_array("blips");
        blips << Var(Dict{{"id", 7101}, {"name", "Vant"}, {"relation", "hostile"}, {"pilot", true}, {"blip", true},
                          {"cell", Var(Array{Var(14), Var(9)})}});
        snap.insert("blips", Var(blips));
        root->snap = snap;
        hud->_refresh();
        QCOMPARE(root->map_state.danger_cells, (QVector<QPoint>{QPoint(14, 9)}));
        QCOMPARE(draw.scene().danger, (QVector<QPoint>{QPoint(14, 9)}));
        // The cells are live cells over the back layer, not part of its key.
        QCOMPARE(root->map_state.back_key, quiet_key);
        QCOMPARE(draw.drawer.back().current_key(), root->map_state.back_key);
    }

    // A double wing key views that wing's sector: the contacts column and the camera follow it;
    // Escape returns both to the active ship, even with the unassigned ships standing elsewhere.
    void a_viewed_wing_moves_the_contacts_and_the_camera()
    {
        HudScene s(QSize(1280, 720), false, true);
        Dict snap = HudScene::world_snap();
        Array npcs = snap.get_array("npcs");
        npcs << Var(Dict{{"id", 5201}, {"name", "Raider Lance"}, {"relation", "npc"}, {"faction", "raiders"},
                         {"class_id", 1}, {"cell", Var(Array{Var(13), Var(10)})}, {"hull", 300}, {"hull_max", 300}});
        snap.insert("npcs", Var(npcs));
        Dict fleet = snap.get_dict("fleet");
        Dict wings = fleet.get_dict("wings");
        wings.insert("0", Var(Dict{{"present", 1}, {"cell", Var(Array{Var(20), Var(20)})}, {"members", Var(Array{Var(105)})}}));
        fleet.insert("wings", Var(wings));
        snap.insert("fleet", Var(fleet));
        s.enter_game(snap);
        Root* root = s.root();
        Hud* hud = s.hud();
        hud->_refresh();
        QVERIFY(root->camera && root->hex);
        const QString head = hud->contacts().contacts_head->text();
        QCOMPARE(head, QStringLiteral("Contacts  none"));
        root->camera->position = root->hex->center(QPoint(12, 9));
        QTest::keyClick(&s.window, Qt::Key_F2);
        QTest::keyClick(&s.window, Qt::Key_F2);
        s.settle(3);
        QCOMPARE(root->view_wing, QStringLiteral("2"));
        QCOMPARE(hud->contacts().contacts_head->text(), QStringLiteral("Contacts  1  ·  Wing 2"));
        QCOMPARE(root->camera->position, root->hex->center(QPoint(13, 10)));
        QVERIFY(hud->fleets->bar()->wing_chip("2")->text().startsWith(QStringLiteral("Viewing ")));
        // Escape steps back until the view is the active ship's again.
        for (int i = 0; i < 4 && !root->view_wing.isEmpty(); ++i) {
            QTest::keyClick(&s.window, Qt::Key_Escape);
            s.settle(2);
        }
        QVERIFY(root->view_wing.isEmpty());
        QCOMPARE(root->camera->position, root->hex->center(QPoint(12, 9)));
        QCOMPARE(hud->contacts().contacts_head->text(), QStringLiteral("Contacts  none"));
        QVERIFY(!hud->fleets->bar()->wing_chip("2")->text().startsWith(QStringLiteral("Viewing ")));
    }
};

QTEST_MAIN(TstHudFollow)
#include "tst_hud_follow.moc"
