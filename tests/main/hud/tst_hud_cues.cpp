// Confirmation cues in the whole client on the scripted world, on a recording sound sink: a
// fit from the item card and a deposit from the hangar sound once when the next snapshot shows
// them; unproven, late or refused ones stay silent (a refused deposit plays deny); a market
// order sounds once on its reply, a fill or a refusal does not.

#include "tests/main/hud/hud_scene.h"

#include "hangar/hangar_dock.h"
#include "hangar/hangar_view.h"
#include "hangar/item_inspector.h"
#include "kit/tip_button.h"
#include "hud/power_button.h"
#include "main/hud/hud_item_card.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct RecordingSound : SoundHooks {
    QStringList* played;
    explicit RecordingSound(QStringList* p) : played(p) {}
    bool has_sfx() const override { return true; }
    void play(const QString& name, double, double, QPointF) override { *played << name; }
};

Dict docked_world()
{
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto world = engine::json::parse_object(f.readAll());
    if (!world) return {};
    Dict snap = world->get_dict("snap");
    for (const Var& line : world->get_dict("pilots").get_dict("Wren Haldane").get_dict("replies").get_array("dock")) {
        if (line.get_text("type") != QLatin1String("snap")) continue;
        for (const auto& [key, value] : line.dict())
            if (key != QLatin1String("type")) snap.insert(key, value);
    }
    return snap;
}

struct Rig {
    HudScene s;
    QStringList played;
    Rig()
    {
        s.enter_game(docked_world());
        s.root()->hooks.sound = std::make_unique<RecordingSound>(&played);
    }
    void press(QWidget* w)
    {
        QVERIFY(w && w->isVisible());
        QCOMPARE(click_at(&s.window, centre_in(w, &s.window)), w);
        s.settle(2);
    }
    // A line from the server, read in the next frames.
    void server(const QString& json)
    {
        s.fake->queue_text(json.toUtf8() + '\n');
        s.settle(3);
    }
    QString sent_last() const { return s.fake->sent().isEmpty() ? QString() : s.fake->sent().last(); }
    TipButton* fit_button()
    {
        ItemInspector* card = HudItemCard::card(*s.hud());
        HudItemCard::call(*s.hud(), QStringLiteral("inspector_open_item"), Dict{{"item_id", "m201"}, {"ship_id", 101}});
        s.settle(3);
        for (TipButton* b : card->findChildren<TipButton*>(QStringLiteral("Fit")))
            if (b->isVisible()) return b;
        return nullptr;
    }
    PowerButton* deposit_button()
    {
        auto* hangar = dynamic_cast<HangarView*>(s.hud()->dock().hangar.data());
        return hangar ? hangar->dock()->deposit_button() : nullptr;
    }
};

}  // namespace

class TstHudCues : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init() { user_.open_settings(QStringLiteral("corvan_settings.cfg"), true); }
    void cleanup() { user_.close_settings(); }

    void a_confirmed_fit_sounds_once()
    {
        Rig r;
        r.press(r.fit_button());
        QVERIFY(r.sent_last().contains(QLatin1String("\"op\":\"fit\"")));
        // A snapshot that leaves the ship's fitting as it was proves nothing.
        r.server(QStringLiteral(R"({"type":"snap","tick":41})"));
        QVERIFY(r.played.isEmpty());
        r.server(QStringLiteral(R"({"type":"snap","ships":[{"id":101,"fitted":[{"id":"m201","slot":"weapon"}]}]})"));
        QCOMPARE(r.played, QStringList{QStringLiteral("fit")});
        r.server(QStringLiteral(R"({"type":"snap","ships":[{"id":101,"fitted":[]}]})"));
        QCOMPARE(r.played, QStringList{QStringLiteral("fit")});
    }

    void a_late_fit_stays_silent()
    {
        Rig r;
        r.press(r.fit_button());
        r.s.frame(4.1);
        r.server(QStringLiteral(R"({"type":"snap","ships":[{"id":101,"fitted":[{"id":"m201","slot":"weapon"}]}]})"));
        QVERIFY(r.played.isEmpty());
    }

    void a_deposit_plays_deposit_and_a_refused_one_deny()
    {
        Rig r;
        r.press(r.deposit_button());
        QVERIFY(r.sent_last().contains(QLatin1String("\"op\":\"deposit\"")));
        r.server(QStringLiteral(R"({"type":"snap","hold":[{"id":"ore_x","qty":3}]})"));
        QCOMPARE(r.played, QStringList{QStringLiteral("deposit")});
        r.played.clear();
        r.press(r.deposit_button());
        r.server(QStringLiteral(R"({"type":"refused","op":"deposit","note":"The hold is empty."})"));
        // The refusal drops the wait: a later change plays no deposit.
        r.server(QStringLiteral(R"({"type":"snap","hold":[]})"));
        QCOMPARE(r.played, QStringList{QStringLiteral("deny")});
        // An error reply for it drops the wait and plays the error sound, not deny.
        r.played.clear();
        r.press(r.deposit_button());
        r.server(QStringLiteral(R"({"type":"error","op":"deposit","error":"Not docked."})"));
        r.server(QStringLiteral(R"({"type":"snap","hold":[{"id":"ore_y","qty":1}]})"));
        QVERIFY(!r.played.contains(QStringLiteral("deposit")));
        QVERIFY(!r.played.contains(QStringLiteral("deny")));
    }

    void market_replies()
    {
        Rig r;
        // The market window's requests go through the cued send on the market channel.
        auto order = [&r] {
            QVERIFY(r.s.hud()->send_cued(Dict{{"op", "market_sell"}, {"type", "ore_ferrite"}, {"price", 12}},
                                          QStringLiteral("market_order"), QStringLiteral("market")));
        };
        order();
        r.server(QStringLiteral(R"({"type":"market","note":"Sell order placed."})"));
        QCOMPARE(r.played, QStringList{QStringLiteral("market_order")});
        r.played.clear();
        order();
        r.server(QStringLiteral(R"({"type":"market","note":"Bought 3 Iron."})"));
        order();
        r.server(QStringLiteral(R"({"type":"market","note":"No such order.","refused":true})"));
        QVERIFY(!r.played.contains(QStringLiteral("market_order")));
    }
};

QTEST_MAIN(TstHudCues)
#include "tst_hud_cues.moc"
