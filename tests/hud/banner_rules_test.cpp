// The event banner's rules on snapshot tables: every item kind with its key and text, the
// server rows that never show, dismissal until a key changes, the storm's return in its last
// minute, the chip, the storming flag, the faction words and the fit of the next storm's line.

#include "engine/json.h"
#include "hud/banner_rules.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// A fixed time in seconds since the epoch, so every countdown is exact. The "at" values in the
// tables are this plus an offset: 1800000125.5 is 125.5 s ahead.
constexpr double NOW = 1'800'000'000.0;

// The text must parse as a JSON object. In a debug build a mistyped literal stops at the assert
// instead of passing for an empty snapshot.
Dict obj(const char* json)
{
    auto d = engine::json::parse_object(QByteArray(json));
    Q_ASSERT(d);
    return *d;
}

// Picks the banner's inputs out of a snapshot. The warning and the raids go in as raw values
// because each may be a dictionary or a list, and the rules have to sort that out. Map banners are
// not filled in, so a test that needs them builds its own Inputs.
BannerRules::Result collect(const Dict& snap, const QSet<QString>& dismissed = {}, bool news_on = false, double now = NOW)
{
    BannerRules::Inputs in;
    in.events = snap.get_dict(QStringLiteral("events"));
    in.incursion_warning = snap.value(QStringLiteral("incursion_warning"));
    in.raids = snap.value(QStringLiteral("raids"));
    in.layer = snap.get_text(QStringLiteral("layer"));
    in.dismissed = dismissed;
    in.now = now;
    in.news_on = news_on;
    return BannerRules::collect(in);
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// Qt Test then runs once per row.
class BannerRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void every_item_kind_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("storming");
        QTest::addColumn<QString>("icon");
        QTest::newRow("nothing") << "{}" << QStringList{} << "" << "" << false << "flag";
        // Values of the wrong type count as absent: a list for the events and a string for the
        // warning give the same result as an empty snapshot.
        QTest::newRow("events not a dictionary") << R"({"events": [1, 2], "incursion_warning": "soon"})" << QStringList{}
                                                 << "" << "" << false << "flag";
        // The key holds the name and the plain prize, while the text groups the digits. Layer and
        // cell are left out of the key, so a hunt that moves does not come back after it was
        // dismissed.
        QTest::newRow("dev hunt") << R"({"events": {"hunt": {"dev": "Ash", "layer": "Cinder Verge", "cell": [4, 7], "prize": 1250000}}})"
                                  << QStringList{"hunt:Ash:1250000"}
                                  << "HUNT THE DEV: Ash on Cinder Verge near 4,7, prize 1,250,000 Scrip" << "" << false << "flag";
        QTest::newRow("dev hunt without a cell") << R"({"events": {"hunt": {"dev": "Ash", "layer": "Rim", "prize": 5}}})"
                                                 << QStringList{"hunt:Ash:5"} << "HUNT THE DEV: Ash on Rim near 0,0, prize 5 Scrip"
                                                 << "" << false << "flag";
        // Seconds round up: 125.5 becomes 126, shown as 2:06. The key uses the layer's id and the
        // text its display name. The time is not in the key, or each second would make a new item.
        QTest::newRow("storm") << R"({"events": {"storm": {"name": "The Squall", "layer": "Cinder Verge", "layer_id": "cinder", "at": 1800000125.5}}})"
                               << QStringList{"storm:cinder:The Squall"} << "The Squall is building on Cinder Verge: it reshapes in 2:06"
                               << "Storm 2:06" << true << "hexagon";
        // A storm without a time counts as 999 s away, which reads 16:39. The missing name leaves
        // the key's last part empty and turns into "A storm" in the text.
        QTest::newRow("storm without a time or name") << R"({"events": {"storm": {"layer": "Rim", "layer_id": "rim"}}})"
                                                      << QStringList{"storm:rim:"} << "A storm is building on Rim: it reshapes in 16:39"
                                                      << "Storm 16:39" << true << "hexagon";
        // Minutes round up too: 601 s gives 11 min, while exactly 600 s in the next row gives 10.
        QTest::newRow("boost 1.5") << R"({"events": {"boost": {"mult": 1.5, "at": 1800000601}}})" << QStringList{"boost:1.5"}
                                   << "PAY BOOST x1.5, 11 min left" << "" << false << "flag";
        // A whole multiplier loses its decimals in both key and text, so 2.0 and 2 are the same
        // item to a dismissal.
        QTest::newRow("boost 2.0") << R"({"events": {"boost": {"mult": 2.0, "at": 1800000600}}})" << QStringList{"boost:2"}
                                   << "PAY BOOST x2, 10 min left" << "" << false << "flag";
        // A row of kind "band" gets the "om!" prefix in its key, and it sets the storming flag and
        // the crosshair even though it brings no chip.
        QTest::newRow("server rows") << R"({"events": {"banners": [{"id": 7, "text": "Maintenance at noon."}, {"id": 8, "kind": "band", "text": "Rim is lawless now."}]}})"
                                     << QStringList{"b7", "om!b8"} << "Maintenance at noon.   \u00b7   Rim is lawless now." << ""
                                     << true << "crosshair";
        // Rows that open like the banner's own hunt and boost lines are dropped, as those lines
        // are built from the events themselves. An entry that is not a dictionary is skipped.
        QTest::newRow("server rows that never show")
            << R"({"events": {"banners": [{"id": 1, "text": "HUNT THE DEV: again"}, {"id": 2, "text": "PAY BOOST x3"}, "junk"]}})"
            << QStringList{} << "" << "" << false << "flag";
        // The rules do not escape markup, so whatever draws the text has to decide how to treat
        // it.
        QTest::newRow("server text stays as sent") << R"({"events": {"banners": [{"id": 3, "text": "<b>Bold</b> & more"}]}})"
                                                   << QStringList{"b3"} << "<b>Bold</b> & more" << "" << false << "flag";
        // Only the first cell goes into the key and the text. The 44.2 s left round up to 45.
        QTest::newRow("warning with list cells") << R"({"incursion_warning": {"faction": "sentries", "at": 1800000044.2, "cells": [[3, 14], [4, 14]]}})"
                                                 << QStringList{"warn:sentries:3,14"} << "Sentry incursion in 45 s near 3,14"
                                                 << "Incursion 45 s" << true << "crosshair";
        // The warning may also be a list, and its place may come as "sectors" with x and y. The
        // junk entry is skipped without losing the good one beside it.
        QTest::newRow("warning with dictionary sectors") << R"({"incursion_warning": [{"faction": "breakers", "at": 1800000010, "sectors": [{"x": 9, "y": 2}]}, "junk"]})"
                                                         << QStringList{"warn:breakers:9,2"} << "Breaker incursion in 10 s near 9,2"
                                                         << "Incursion 10 s" << true << "crosshair";
        // A cell that is not a pair of numbers counts as no cell, so the text has no "near" part
        // and the key ends empty. A missing time means 0 s here, unlike the storm's 999.
        QTest::newRow("warning without cells") << R"({"incursion_warning": {"faction": "humans", "cells": [["a", 1]]}})"
                                               << QStringList{"warn:humans:"} << "Human incursion in 0 s" << "Incursion 0 s" << true
                                               << "crosshair";
        // The key keeps the raw faction, so two unknown factions would still be separate items
        // although both read "Unknown".
        QTest::newRow("warning of an unknown faction") << R"({"incursion_warning": {"faction": "gnomes", "at": 1800000001}})"
                                                       << QStringList{"warn:gnomes:"} << "Unknown incursion in 1 s" << "Incursion 1 s"
                                                       << true << "crosshair";
        // The raids are looked up by the snapshot's own layer. The wave number is in the key, so
        // dismissing wave 3 does not hide wave 4.
        QTest::newRow("next wave") << R"({"layer": "rim", "raids": {"rim": {"faction": "raiders", "wave_at": 1800000030, "next_wave": 3}}})"
                                   << QStringList{"warn:wave:rim:3"} << "Raider incursion: wave 3 in 30 s" << "Wave 3 in 30 s" << true
                                   << "crosshair";
        // Here the raids are a list whose rows name their layer. A wave 30 s away is shown in the
        // row above; at 61 s it is still too early.
        QTest::newRow("a wave too far off") << R"({"layer": "rim", "raids": [{"layer": "rim", "wave_at": 1800000061, "next_wave": 3}]})"
                                            << QStringList{} << "" << "" << false << "flag";
        QTest::newRow("a wave of another region") << R"({"layer": "rim", "raids": {"core": {"wave_at": 1800000030, "next_wave": 1}}})"
                                                  << QStringList{} << "" << "" << false << "flag";
        // Both items have a chip, but there is room for one: the storm's wins and brings its icon
        // along. The texts are joined in the order of the keys.
        QTest::newRow("the storm's chip comes first")
            << R"({"events": {"storm": {"name": "S", "layer": "L", "layer_id": "l", "at": 1800000090}}, "incursion_warning": {"faction": "raiders", "at": 1800000020}})"
            << QStringList{"storm:l:S", "warn:raiders:"} << "S is building on L: it reshapes in 1:30   \u00b7   Raider incursion in 20 s"
            << "Storm 1:30" << true << "hexagon";
    }
    void every_item_kind()
    {
        QFETCH(QString, snap);
        const BannerRules::Result r = collect(obj(snap.toUtf8().constData()));
        // QTEST compares with the column of that name in the current row, so the names here must
        // match those added in the data slot.
        QTEST(r.keys, "keys");
        QTEST(r.short_text, "text");
        QTEST(r.chip, "chip");
        QTEST(r.storming, "storming");
        QTEST(r.icon, "icon");
        // There is one key per item, which lets the keys of a result serve directly as the
        // dismissed set.
        QCOMPARE(r.items.size(), r.keys.size());
    }

    void the_news_ticker_takes_the_news_out_of_the_banner()
    {
        const Dict snap = obj(R"({"events": {"storm": {"name": "S", "layer": "L", "layer_id": "l", "at": 1800000030},
                                              "banners": [{"id": 1, "text": "News row", "news": true}, {"id": 2, "text": "Kept"}]}})");
        // Built by hand because the collect() helper does not pass map banners on. The first
        // comparison also fixes the order: events, then server rows, then map banners.
        BannerRules::Inputs in;
        in.events = snap.get_dict(QStringLiteral("events"));
        in.now = NOW;
        in.map_banners = {{QStringLiteral("om:flip:rim"), QStringLiteral("Rim changed hands")},
                          {QStringLiteral("om!front:core"), QStringLiteral("A front nears Core")},
                          {QStringLiteral("om:rift"), QStringLiteral("A rift opened")}};
        QCOMPARE(BannerRules::collect(in).keys, (QStringList{"storm:l:S", "b1", "b2", "om:flip:rim", "om!front:core", "om:rift"}));
        in.news_on = true;
        // With the ticker on, the storm, the row marked as news, and the flip and front banners
        // leave. The plain row and the rift banner stay, so not every map banner counts as news.
        QCOMPARE(BannerRules::collect(in).keys, (QStringList{"b2", "om:rift"}));
    }

    void a_dismissed_item_stays_away_until_its_key_changes()
    {
        Dict snap = obj(R"({"events": {"boost": {"mult": 2, "at": 1800000600}, "hunt": {"dev": "Ash", "layer": "Rim", "prize": 100}}})");
        BannerRules::Result r = collect(snap);
        QCOMPARE(r.keys.size(), 2);
        // Holds "boost:2" and "hunt:Ash:100". The second snapshot yields "hunt:Ash:200", which is
        // not in the set, so only the hunt gets through.
        const QSet<QString> dismissed(r.keys.begin(), r.keys.end());
        r = collect(snap, dismissed);
        QVERIFY(r.items.isEmpty());
        QVERIFY(r.chip.isEmpty());
        // A new prize is a new key: the hunt is back, the boost stays away.
        snap = obj(R"({"events": {"boost": {"mult": 2, "at": 1800000600}, "hunt": {"dev": "Ash", "layer": "Rim", "prize": 200}}})");
        QCOMPARE(collect(snap, dismissed).keys, QStringList{"hunt:Ash:200"});
    }

    void a_dismissed_storm_returns_in_its_last_minute_as_new()
    {
        const Dict snap = obj(R"({"events": {"storm": {"name": "S", "layer": "L", "layer_id": "l", "at": 1800000300}}})");
        BannerRules::Timers timers;
        BannerRules::Result r = collect(snap);
        // note() returns true when the banner differs from the one it saw last, and it restarts
        // both timers for a new storm. It has to be given each result in turn for that comparison
        // to work.
        QVERIFY(timers.note(r));
        QCOMPARE(timers.notice_left, BannerRules::BANNER_LINGER);
        QCOMPARE(timers.storm_left, BannerRules::STORM_OPEN);
        const QSet<QString> dismissed{r.keys.first()};
        r = collect(snap, dismissed, false, NOW + 10);
        QVERIFY(r.items.isEmpty());
        // Going empty counts as a change as well, and it ends the notice at once instead of
        // letting it linger.
        QVERIFY(timers.note(r));
        QCOMPARE(timers.notice_left, 0.0);
        // Four minutes on it is still away; at 60 s left it is back and counts as new.
        QVERIFY(collect(snap, dismissed, false, NOW + 239).items.isEmpty());
        // At NOW + 239 there are 61 s left and the dismissal still holds; at NOW + 240 there are
        // exactly 60 and it no longer does. The key is unchanged, so the return comes from the
        // time left and not from a new key.
        r = collect(snap, dismissed, false, NOW + 240);
        QCOMPARE(r.keys, QStringList{"storm:l:S"});
        QVERIFY(timers.note(r));
        QCOMPARE(timers.notice_left, BannerRules::BANNER_LINGER);
        QCOMPARE(timers.storm_left, BannerRules::STORM_OPEN);
        // The same banner a second later is not new again; the timers run down.
        QVERIFY(!timers.note(collect(snap, dismissed, false, NOW + 241)));
        // The storm timer stops at zero instead of going negative. This step must be at least
        // STORM_OPEN and shorter than BANNER_LINGER, so a change to either constant may need a new
        // value here.
        timers.run(4.5);
        QCOMPARE(timers.storm_left, 0.0);
        QVERIFY(timers.notice_left > 0.0);
    }

    void the_faction_words_data()
    {
        QTest::addColumn<QString>("faction");
        QTest::addColumn<QString>("word");
        QTest::newRow("raiders") << "raiders" << "Raider";
        // This plural does not become its singular by dropping the last letter, as the other three
        // do.
        QTest::newRow("sentries") << "sentries" << "Sentry";
        QTest::newRow("breakers") << "breakers" << "Breaker";
        QTest::newRow("humans") << "humans" << "Human";
        QTest::newRow("other") << "pirates" << "Unknown";
        QTest::newRow("empty") << "" << "Unknown";
    }
    void the_faction_words()
    {
        QFETCH(QString, faction);
        QTEST(BannerRules::faction_word(faction), "word");
    }

    void the_tooltip_and_the_next_storms()
    {
        const Dict snap = obj(R"({"events": {"storm": {"name": "S", "layer": "L", "layer_id": "l", "at": 1800000030},
                                              "next_storm": {"layer": "Glass", "at": 1800003600},
                                              "next_rift_storm": {"layer": "Rift", "at": 1800007200}}})");
        const BannerRules::Result r = collect(snap);
        // The expected time goes through clock_local as well, so the check holds in whatever time
        // zone the test runs.
        const QString next = QStringLiteral("Next storm: Glass at ") + BannerRules::clock_local(NOW + 3600);
        // Only the ordinary next storm joins the full text; the Rift storm appears in the tooltip
        // alone.
        QCOMPARE(r.full_text, r.short_text + BannerRules::SEP + next);
        const QStringList tip = r.tooltip.split(QLatin1Char('\n'));
        // The five lines are the short text, the two coming storms, a blank line and the hint on
        // dismissing.
        QCOMPARE(tip.size(), 5);
        QCOMPARE(tip[0], r.short_text);
        QCOMPARE(tip[1], next);
        QVERIFY(tip[2].startsWith(QLatin1String("Next Rift storm: Rift at ")));
        QCOMPARE(tip[3], QString());
        QCOMPARE(tip[4], QStringLiteral("Click to dismiss. The full text stays in Global chat."));
        // The signature marks a storm in its warning time.
        QVERIFY(r.signature.endsWith(QLatin1String(":soon")));
    }

    void the_local_clock_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        // On the full hour the minutes are left out, and hour 0 reads as 12.
        QTest::newRow("midnight") << 0 << 0 << "12 AM";
        QTest::newRow("morning") << 9 << 5 << "9:05 AM";
        QTest::newRow("noon") << 12 << 0 << "12 PM";
        QTest::newRow("evening") << 23 << 30 << "11:30 PM";
    }
    void the_local_clock()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        // Made in local time, which is how clock_local reads it back, so the rows hold in any
        // zone. The extra 20 s must not show: midnight still reads "12 AM".
        const QDateTime t(QDate(2026, 6, 1), QTime(hour, minute, 20));
        QTEST(BannerRules::clock_local(double(t.toSecsSinceEpoch())), "text");
    }

    void the_next_storm_line_moves_down_or_goes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        // Each character measures 10 px: the short text is 50, the extra part 60, all 180;
        // a text fits in the width less 1 px.
        QTest::newRow("all fits") << 181.0 << "short   \u00b7   extra1";
        // 180 less 1 leaves 179, one short of the whole text, so a line break takes the
        // separator's place.
        QTest::newRow("all but a pixel") << 180.0 << "short\nextra1";
        QTest::newRow("second line") << 100.0 << "short\nextra1";
        QTest::newRow("extra fits alone") << 61.0 << "short\nextra1";
        // 60 less 1 leaves 59, too little for the extra part's 60, so it is dropped and the short
        // text stays.
        QTest::newRow("left out") << 60.0 << "short";
    }
    void the_next_storm_line_moves_down_or_goes()
    {
        QFETCH(double, width);
        // Counting characters instead of using a font keeps the widths the same on every machine.
        auto measure = [](const QString& t) { return 10.0 * t.size(); };
        const QString short_text = QStringLiteral("short");
        QTEST(BannerRules::fit(short_text, short_text + BannerRules::SEP + QStringLiteral("extra1"), width, measure), "text");
    }
};

QTEST_GUILESS_MAIN(BannerRulesTest)
#include "banner_rules_test.moc"
