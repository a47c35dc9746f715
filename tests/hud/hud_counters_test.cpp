// The Journal tooltip, the fleet strip and its narrowing, the docked place text, the hint ring.

#include "hud/hud_counters.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using Part = HudCounters::Part;

namespace {

// A ship row at full hull, 900 of 900. It leaves out `in_space` and `alive`, and such a ship
// counts as out and living; `extra` is applied last, so its values replace the defaults.
Var ship(Dict extra) {
    Dict row{{"id", 1}, {"hull", 900}, {"hull_max", 900}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it->first, it->second);
    return Var(row);
}

// Drops the colours, so a whole strip can be compared as a list of words.
QStringList texts(const QList<Part>& parts) {
    QStringList out;
    for (const Part& p : parts) out << p.text;
    return out;
}

}  // namespace

class HudCountersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fixed list of contents starts with a small letter when it stands alone and with a
    // capital when a sentence comes before it. The error sentence goes ahead of the unread count,
    // and a count of one takes the singular.
    void journal() {
        const QString effect = HudCounters::journal_effect(0, false);
        QVERIFY(effect.startsWith(QStringLiteral("alerts, the game log")));
        QCOMPARE(HudCounters::journal_effect(1, false),
                 QStringLiteral("1 unread alert or poll. Alerts, the game log, polls, factions, contracts, mapping, "
                                "losses, trade, bounties, leaders, and the combat log."));
        QVERIFY(HudCounters::journal_effect(3, false).startsWith(QStringLiteral("3 unread alerts or polls. Alerts")));
        QVERIFY(HudCounters::journal_effect(1, true).startsWith(QStringLiteral("a new error in the Log. 1 unread alert or poll. ")));
        QVERIFY(HudCounters::journal_effect(0, true).startsWith(QStringLiteral("a new error in the Log. Alerts, ")));
    }

    void strip_at_rest() {
        // Three ships are out and two berthed. Only the one at 100 of 900 hull is low. The queues
        // hold 2 and 1, yet the strip says 2, so it does not show their sum. With no `max` given,
        // the command limit falls back to 24.
        const Dict snap{{"command", Dict{{"used", 9}}},
                        {"ships", Var(Array{ship({}), ship({{"firing", true}}), ship({{"hull", 100}, {"queue", 2}}),
                                            ship({{"in_space", false}}), ship({{"in_space", false}, {"queue", 1}})})}};
        const auto parts = HudCounters::fleet_parts(snap, false, false);
        QCOMPARE(texts(parts), (QStringList{"3 out", "CP 9/24", "2 berthed", "1 fighting", "! 1 low hull", "2 queued"}));
        QCOMPARE(parts[4].colour, QColor(Pal::WARN));
        // An invalid colour means the part has none of its own.
        QVERIFY(!parts[0].colour.isValid());
    }

    // With nobody firing, the ships that are out count as engaged, here 2; once one fires, only
    // the firing ship counts, here 1. "Taking fire" appears for a recently hurt ship or when the
    // last argument is true, even if no ship is hurt.
    void strip_in_a_fight() {
        const Dict none_firing{{"ships", Var(Array{ship({}), ship({})})}};
        QCOMPARE(texts(HudCounters::fleet_parts(none_firing, true, false)), QStringList{"2 engaged"});
        const Dict hurt{{"ships", Var(Array{ship({{"firing", true}}), ship({{"recent_hurt", true}, {"hull", 10}})})}};
        const auto parts = HudCounters::fleet_parts(hurt, true, false);
        QCOMPARE(texts(parts), (QStringList{"1 engaged", "Taking fire", "! 1 low hull"}));
        QCOMPARE(parts[1].colour, QColor(Pal::FLARE));
        QCOMPARE(texts(HudCounters::fleet_parts(none_firing, true, true)), (QStringList{"2 engaged", "Taking fire"}));
    }

    void strip_narrows_in_order() {
        const Dict snap{{"command", Dict{{"used", 9}, {"max", 30}}},
                        {"ships", Var(Array{ship({{"queue", 1}}), ship({}), ship({}), ship({}), ship({{"in_space", false}}),
                                            ship({{"in_space", false}})})}};
        const auto all = HudCounters::fleet_parts(snap, false, false);
        QCOMPARE(texts(all), (QStringList{"4 out", "CP 9/30", "2 berthed", "1 queued"}));
        // Each character counts as one unit of width, so the result does not depend on a font.
        auto chars = [](const QString& s) { return double(s.size()); };
        const double full = chars(HudCounters::plain(all));
        QCOMPARE(texts(HudCounters::fit_parts(all, chars, full)), texts(all));
        QCOMPARE(texts(HudCounters::fit_parts(all, chars, full - 1)), (QStringList{"4 out", "CP 9/30", "2 berthed"}));
        // "4 out" and "CP 9/30" take 12 characters and fit in 16 with their separator; "2 berthed"
        // would add 9 more. Parts go from the end, and a width of 5 still holds "4 out" exactly.
        QCOMPARE(texts(HudCounters::fit_parts(all, chars, 16)), (QStringList{"4 out", "CP 9/30"}));
        QCOMPARE(texts(HudCounters::fit_parts(all, chars, 5)), QStringList{"4 out"});
    }

    // A part's text is escaped before the markup is built around it, so the colour span is real
    // markup while the tags in the text stay visible.
    void rich_text_is_escaped() {
        const QList<Part> parts{{"<b>3</b> out", QColor()}, {"! 1 low hull", QColor(Pal::WARN)}};
        const QString html = HudCounters::rich(parts);
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;3&lt;/b&gt; out")));
        QVERIFY(html.contains(QStringLiteral("<span style=\"color:")));
    }

    // A single ship out is called by its custom name, then its name, then just "1 ship"; from two
    // on only the number is given. Dead ships are left out of the count.
    void docked_data() {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("word");
        const Var haven = Var(Dict{{"name", "Haven"}});
        QTest::newRow("none in space") << Dict{{"station", haven}, {"ships", Var(Array{ship({{"in_space", false}})})}}
                                       << "Docked at Haven";
        QTest::newRow("no station") << Dict{} << "Docked";
        QTest::newRow("one named") << Dict{{"station", haven}, {"ships", Var(Array{ship({{"name", "Kestrel"}})})}}
                                   << "Docked at Haven · Kestrel in space";
        QTest::newRow("custom name first")
            << Dict{{"station", haven}, {"ships", Var(Array{ship({{"name", "Kestrel"}, {"custom_name", "Wren"}})})}}
            << "Docked at Haven · Wren in space";
        QTest::newRow("one unnamed") << Dict{{"station", haven}, {"ships", Var(Array{ship({})})}}
                                     << "Docked at Haven · 1 ship in space";
        QTest::newRow("two, one dead")
            << Dict{{"station", haven},
                    {"ships", Var(Array{ship({{"name", "A"}}), ship({{"name", "B"}}), ship({{"alive", false}})})}}
            << "Docked at Haven · 2 ships in space";
    }
    void docked() {
        QFETCH(Dict, snap);
        QFETCH(QString, word);
        QCOMPARE(HudCounters::docked_word(snap), word);
    }

    // The ring stands 4 px outside the target, so 40 by 20 at 100,100 becomes 48 by 28 at 96,96.
    // The cut form takes 8 px off a corner: 144 - 8 = 136 along the top and 96 + 8 = 104 down the
    // side. At the view's corner the grown ring would run from -4 to 44 and 24; clipped at 1 it is
    // 43 by 23.
    void hint_ring() {
        const QRectF view(0, 0, 800, 480);
        const QPolygonF square = HudCounters::hint_ring(QRectF(100, 100, 40, 20), view, false);
        QCOMPARE(square.boundingRect(), QRectF(96, 96, 48, 28));
        const QPolygonF cut = HudCounters::hint_ring(QRectF(100, 100, 40, 20), view, true);
        QCOMPARE(cut.size(), 6);
        QCOMPARE(cut[1], QPointF(136, 96));
        QCOMPARE(cut[2], QPointF(144, 104));
        // A target at the view's edge: cut to the view less 1 px.
        QCOMPARE(HudCounters::hint_ring(QRectF(0, 0, 40, 20), view, false).boundingRect(), QRectF(1, 1, 43, 23));
        // With true the ring stays fully opaque at any time; with false its opacity moves between
        // 0.7 and 1.
        QCOMPARE(HudCounters::hint_opacity(123.0, true), 1.0);
        const double o = HudCounters::hint_opacity(0.4, false);
        QVERIFY(o >= 0.7 && o <= 1.0);
    }
};

QTEST_MAIN(HudCountersTest)
#include "hud_counters_test.moc"
