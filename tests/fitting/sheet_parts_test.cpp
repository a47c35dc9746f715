// The power grid meter (number writing, overrun, spoken text, the drawn cells and spans), the
// bar meter, the change chip, and the ship sheet: its change marks, Offense for no, one and two
// weapons and a stuck battery, points against percentages, resist chips, the power card and
// the resist tags' contrast.

#include "engine/json.h"
#include "fitting/change_chip.h"
#include "fitting/fitting_meter.h"
#include "fitting/grid_meter.h"
#include "fitting/sheet_rows.h"
#include "fitting/ship_sheet.h"
#include "fitting/stat_ledger.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QLabel>
#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// JSON text keeps the nested fixtures short. Text that does not parse gives an empty Dict, so a
// typo in a literal shows up as a failed compare further on and not as a parse error.
Dict obj(const char* json)
{
    auto d = engine::json::parse_object(QByteArray(json));
    return d ? *d : Dict();
}

// free is passed on as given, not worked out, so a caller keeps it equal to pool minus used (36 -
// 16 = 20). A negative after_pool leaves the key out, which stands for a capacity that does not
// change; 0 would still be inserted as a real capacity.
Dict grid(double used, double pool, double free, double after_used, double after_pool = -1)
{
    Dict g{{"used", used}, {"pool", pool}, {"free", free}, {"after_used", after_used}};
    if (after_pool >= 0) g.insert("after_pool", after_pool);
    return g;
}

QString label(QWidget* in, const char* name)
{
    auto* l = in->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Asks for the widget's own hidden flag. These widgets are never shown in a window, so isVisible()
// would be false for all of them. A child of a hidden parent is not itself hidden by this test.
bool shows(QWidget* in, const char* name)
{
    auto* w = in->findChild<QWidget*>(name);
    return w && !w->isHidden();
}

// The first row with this label, or a default row when there is none, so a missing row fails the
// compare on its value or tooltip and does not crash.
SheetRows::Row row_of(const QList<SheetRows::Row>& rows, const QString& label)
{
    for (const auto& r : rows)
        if (r.label == label) return r;
    return {};
}

// Keeps the rows' order, so comparing the result checks order and number as well as the names.
QStringList labels(const QList<SheetRows::Row>& rows)
{
    QStringList out;
    for (const auto& r : rows) out << r.label;
    return out;
}

// Relative luminance as WCAG contrast uses it: each sRGB channel is made linear first, then
// weighted. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// A failed QCOMPARE or QVERIFY returns from the slot at once, so later lines can rely on what
// earlier ones checked.
class SheetPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each slot and each data row and puts the desktop arrangement back, since the
    // phone switch is global state that desktop_and_phone_sheet() turns on.
    void init()
    {
        Platform::set_user_args(QStringList{});
        Kit::_reset_phone();
    }

    // ---- the grid meter ----
    void numbers_data()
    {
        // Column names and types must match the QFETCH lines exactly. A plain string literal
        // streamed into a row is stored as a QString, which is why the text column takes one.
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 20.0 << false << "20";
        QTest::newRow("half") << 8.5 << false << "8.5";
        QTest::newRow("hundredths") << 0.12 << false << "0.12";
        // Two decimals at most, with trailing zeros dropped: 0.004 rounds to 0.00 and reads "0".
        // The negative twin must lose its sign too, or it would read "-0".
        QTest::newRow("tiny") << 0.004 << false << "0";
        QTest::newRow("tiny negative") << -0.004 << false << "0";
        QTest::newRow("signed rise") << 1.0 << true << "+1";
        QTest::newRow("signed fall") << -2.0 << true << "-2";
        // 7.915 has no exact binary form, so the stored double lies slightly to one side of the
        // tie; the written number must still round up.
        QTest::newRow("rounding") << 7.915 << false << "7.92";
        QTest::newRow("not a number") << std::nan("") << false << "0";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(bool, sign);
        QFETCH(QString, text);
        QCOMPARE(GridMeter::number(value, sign), text);
    }

    void meter_words()
    {
        // The overrun is what is used after the change minus the capacity, never below 0: 6 - 8
        // gives 0. No "free" key is needed for it.
        QCOMPARE(GridMeter::over_by(Dict{{"used", 4}, {"pool", 8}, {"after_used", 6}}), 0.0);
        QCOMPARE(GridMeter::free_text(Dict{{"free", 5}, {"pool", 8}}), QStringLiteral("5 free of 8"));
        // The last part compares free after with free now: 20 against 16 is 4 more, and in the
        // next case 12 against 16 is 4 less.
        QCOMPARE(GridMeter::spoken(grid(16, 36, 20, 20)), QStringLiteral("Power grid, 20 free of 36, 4 more after"));
        QCOMPARE(GridMeter::spoken(grid(16, 36, 20, 12)), QStringLiteral("Power grid, 20 free of 36, 4 less after"));
        // 7.91 of 8.03 with 8.06 after: 0.03 over; a capacity of 8.5 after clears it.
        const Dict tight = grid(7.91, 8.03, 0.12, 8.06);
        // 8.06 - 8.03 is not exactly 0.03 in binary. QCOMPARE allows doubles a tiny relative
        // error, but none against 0, so the cases without an overrun must give an exact 0.0.
        QCOMPARE(GridMeter::over_by(tight), 0.03);
        QCOMPARE(GridMeter::spoken(tight), QStringLiteral("Power grid, 0.12 free of 8.03, 0.03 over after"));
        QVERIFY(GridMeter::tip(tight).contains("8.06") && GridMeter::tip(tight).contains("0.03 over"));
        // With a fifth argument the overrun is measured against the new capacity: 8.06 is below
        // 8.5, although it is above the present 8.03.
        const Dict gain = grid(7.91, 8.03, 0.12, 8.06, 8.5);
        QCOMPARE(GridMeter::over_by(gain), 0.0);
        QVERIFY(GridMeter::spoken(gain).contains("capacity 8.5 after"));
        QVERIFY(GridMeter::tip(gain).contains("capacity 8.5 after"));

        // One meter is set up four times in a row, so each setup() must fully replace what the one
        // before left behind.
        GridMeter m;
        m.setup(tight, {3.27, 4.64});
        QCOMPARE(label(&m, "Free"), QStringLiteral("0.12"));
        QCOMPARE(label(&m, "Over"), QStringLiteral("! 0.03 over"));
        QVERIFY(!GridMeter::bar(tight, {3.27, 4.64}, 200).whole);
        m.setup(grid(16, 36, 20, 20), {4, 6, 6});
        QCOMPARE(label(&m, "Of"), QStringLiteral("free of 36"));
        // The Over label of the tight case must be gone at once. No events run here, so a label
        // still parented and merely waiting in deleteLater() would be found.
        QVERIFY(!m.findChild<QLabel*>("Over"));
        QCOMPARE(m.accessibleName(), QStringLiteral("Power grid, 20 free of 36, 4 more after"));
        // Without its own headline: the head row only for an overrun, and then Over alone.
        m.setup(grid(6, 8, 2, 6), {}, false);
        QVERIFY(!shows(&m, "Head") && !shows(&m, "Free"));
        QVERIFY(m.accessibleName().contains("2 free of 8"));
        // 9 used after against a capacity of 8 is 1 over, so the head row that the call before
        // kept hidden must come back.
        m.setup(grid(7, 8, 1, 9), {}, false);
        QVERIFY(shows(&m, "Head") && shows(&m, "Over") && !shows(&m, "Of"));
    }

    void cells()
    {
        // Whole values: one cell per unit, module ends widen the gap after their last cell.
        const GridMeter::Bar b = GridMeter::bar(grid(4, 8, 4, 6), {1, 3}, 160);
        QVERIFY(b.whole);
        QCOMPARE(b.cells, 8);
        QCOMPARE(b.pieces.size(), 8);
        // Compared as ints so that a failure prints both values.
        QCOMPARE(int(b.pieces[0].look), int(GridMeter::Look::Used));
        QCOMPARE(int(b.pieces[4].look), int(GridMeter::Look::Added));
        QCOMPARE(int(b.pieces[7].look), int(GridMeter::Look::Free));
        QVERIFY(b.pieces[0].rect.width() < b.pieces[1].rect.width());  // a module ends after cell 0
        QVERIFY(b.capacity.isEmpty());
        // Going over the capacity: hatched cells beyond it and the capacity mark.
        const GridMeter::Bar over = GridMeter::bar(grid(4, 5, 1, 7), {}, 140);
        QCOMPARE(over.cells, 7);
        QCOMPARE(int(over.pieces[5].look), int(GridMeter::Look::Over));
        QVERIFY(!over.capacity.isEmpty());
        QCOMPARE(over.capacity.right(), 5 * 20.0);
        QVERIFY(!GridMeter::hatch(over.pieces[5].rect).isEmpty());
        // Back within the capacity: no mark with whole values, a mark with fractions.
        QVERIFY(GridMeter::bar(grid(7, 5, -2, 4), {}, 140).capacity.isEmpty());
        QVERIFY(!GridMeter::bar(grid(7.5, 5, -2.5, 4), {}, 140).capacity.isEmpty());
        // A capacity of 0 with nothing used draws one hatched cell.
        const GridMeter::Bar zero = GridMeter::bar(grid(0, 0, 0, 0), {}, 100);
        QCOMPARE(zero.pieces.size(), 1);
        QCOMPARE(int(zero.pieces[0].look), int(GridMeter::Look::Over));
        // Cells too narrow for gaps draw as spans, however large the server's numbers.
        const GridMeter::Bar huge = GridMeter::bar(grid(2e9, 4e9, 2e9, 2e9), {1e9}, 200);
        QVERIFY(huge.pieces.size() <= 5);
        QCOMPARE(huge.marks.size(), 1);
        // Fractions: spans from the sorted points, module ends as lines.
        const GridMeter::Bar frac = GridMeter::bar(grid(7.91, 8.03, 0.12, 8.06), {3.27, 4.64}, 200);
        QCOMPARE(frac.marks.size(), 1);
        // The spans must fill the bar. At 200 / 8.06 pixels per unit they come to about 196.28
        // used, 2.98 up to the capacity and 0.74 over, 200 together; the tolerance takes up
        // rounding.
        double covered = 0;
        for (const auto& p : frac.pieces) covered += p.rect.width();
        QVERIFY(std::abs(covered - 200) < 0.01);
    }

    void bar_meter()
    {
        // An after value of -1 stands for no change. 300.3 reads as 300 like the present value, so
        // it adds no "with this module" part either; 360 does.
        QCOMPARE(FittingMeter::tip_for(300, -1, 400, "Hull"), QStringLiteral("Hull: 300 of 400"));
        QCOMPARE(FittingMeter::tip_for(300, 300.3, 400, "Hull"), QStringLiteral("Hull: 300 of 400"));
        QCOMPARE(FittingMeter::tip_for(300, 360, 400, "Hull"), QStringLiteral("Hull: 300 of 400, 360 with this module"));
        // The last block must end exactly on the width asked for, so that no strip is left at the
        // right.
        const QList<FittingMeter::Span> b = FittingMeter::blocks(118);
        QCOMPARE(b.size(), 10);
        QCOMPARE(b.last().x + b.last().w, 118.0);
    }

    // ---- the change chip ----
    void chips_data()
    {
        QTest::addColumn<QString>("delta");
        QTest::addColumn<int>("judged");  // -1 none, 0 worse, 1 better
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("ink");
        // The arrow follows the delta's sign and the ink follows the judgement, so a fall can be
        // moss. The third row uses the typographic minus, which must count as a fall just like the
        // hyphen. A word without a sign gets no arrow.
        QTest::newRow("rise better") << "+12" << 1 << "+12 ↑" << QColor(Pal::MOSS);
        QTest::newRow("fall worse") << "-166" << 0 << "-166 ↓" << QColor(Pal::FLARE);
        QTest::newRow("minus sign better") << "−0.17 s" << 1 << "−0.17 s ↓" << QColor(Pal::MOSS);
        QTest::newRow("word unjudged") << "Phase" << -1 << "Phase" << QColor(Pal::INK_300);
    }
    void chips()
    {
        QFETCH(QString, delta);
        QFETCH(int, judged);
        QFETCH(QString, text);
        QFETCH(QColor, ink);
        // The int column carries three states that become an optional bool: -1 is no judgement, 0
        // is false, 1 is true. The chip comes back without a parent, so the test owns and deletes
        // it.
        std::unique_ptr<ChangeChip> c(StatLedger::chip(delta, judged < 0 ? std::nullopt : std::optional<bool>(judged == 1)));
        QCOMPARE(c->objectName(), QStringLiteral("Delta"));
        QCOMPARE(c->text(), text);
        QCOMPARE(c->ink(), ink);
        QCOMPARE(c->edge().isValid(), judged != 0);  // a worse chip draws dashes instead
        // A delta of blanks alone still gives a chip, hidden, and not a null pointer.
        std::unique_ptr<ChangeChip> blank(StatLedger::chip("  "));
        QVERIFY(blank->isHidden());
        // The minus sign stays outside the groups of three, and a number below 1000 gets no comma.
        QCOMPARE(StatLedger::grouped(-1234567), QStringLiteral("-1,234,567"));
        QCOMPARE(StatLedger::grouped(999), QStringLiteral("999"));
    }

    // ---- the ship sheet ----
    void change_marks_data()
    {
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("higher");
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        // The mark is after minus now, written with the row's format: 112 - 100 gives "+12".
        QTest::newRow("rise") << 100.0 << R"({"v": 112})" << true << "%+.0f" << "+12" << true;
        // 2.3 - 2.5 is negative, but with higher set to false a fall counts as good.
        QTest::newRow("fall lower better") << 2.5 << R"({"v": 2.3})" << false << "%+.2f s" << "-0.20 s" << true;
        // A difference that its format would write as zero gives no mark: 0.4 with "%+.0f" reads
        // "+0", and 0.001 with "%+.2f" reads "+0.00".
        QTest::newRow("reads zero") << 10.0 << R"({"v": 10.4})" << true << "%+.0f" << "" << true;
        QTest::newRow("tiny") << 10.0 << R"({"v": 10.001})" << true << "%+.2f" << "" << true;
        QTest::newRow("no key") << 10.0 << R"({"w": 1})" << true << "%+.0f" << "" << true;
        // A negative now stands for a missing key. The change then counts from 0, so 5 gives "+5";
        // a key missing from the after side gives no mark instead.
        QTest::newRow("from nothing") << -1.0 << R"({"v": 5})" << true << "%+.0f" << "+5" << true;
    }
    void change_marks()
    {
        QFETCH(double, now);
        QFETCH(QString, after);
        QFETCH(bool, higher);
        QFETCH(QString, fmt);
        QFETCH(QString, text);
        QFETCH(bool, good);
        const Dict n = now < 0 ? Dict() : Dict{{"v", now}};
        const SheetRows::Delta d = SheetRows::delta("v", n, obj(after.toUtf8().constData()), higher, fmt, "%.0f");
        QCOMPARE(d.text, text);
        // Rows that expect no text have nothing to judge, so their last column is not compared.
        if (!text.isEmpty()) QCOMPARE(d.good, good);
    }

    void offense_data()
    {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("battery");
        // No weapon reads as a dash, while the stuck row, which has a sustain of 45 and a
        // battery_dps of 0, reads "Cannot fire". A missing figure and a zero one must not be mixed
        // up.
        QTest::newRow("no weapon") << R"({})" << QStringList{"On battery", "Battery lasts", "Volley", "Cycle", "Hit / crit"} << "—";
        QTest::newRow("one weapon") << R"({"sustain": 45, "battery_dps": 30.5, "battery": 120, "battery_empty": 8.2, "damage_type": "plasma", "volley": 45, "cycle": 1.0})"
                                    << QStringList{"On battery", "Battery lasts", "Damage", "Volley", "Cycle", "Hit / crit"} << "30.5";
        // From two weapons on, the shared volley, cycle and hit rows give way to one row per
        // weapon, and the first two labels change to estimates.
        QTest::newRow("two weapons") << R"({"sustain": 90, "battery_dps": 50, "weapons": [{"id": "a", "volley": 40, "cycle": 1.5}, {"id": "b", "volley": 20, "cycle": 0.8}]})"
                                     << QStringList{"Energy estimate", "Full-rate estimate", "Weapon 1", "Weapon 2"} << "50.0";
        QTest::newRow("stuck") << R"({"sustain": 45, "battery_dps": 0, "battery": 10})"
                               << QStringList{"On battery", "Battery lasts", "Volley", "Cycle", "Hit / crit"} << "Cannot fire";
    }
    void offense()
    {
        QFETCH(QString, stats);
        QFETCH(QStringList, rows);
        QFETCH(QString, battery);
        const Dict s = obj(stats.toUtf8().constData());
        // The same change is offered in every case. For the stuck battery it would be a rise from
        // 0 to 60, which makes the missing marks below a real check.
        const Dict after = obj(R"({"sustain": 50, "battery_dps": 60, "battery_empty": 9})");
        const QList<SheetRows::Row> got = SheetRows::offense(s, after);
        QCOMPARE(labels(got), rows);
        QCOMPARE(got.first().value, battery);
        // A stuck battery carries no marks in either battery row.
        if (battery == "Cannot fire") {
            QVERIFY(!got[0].change.shown() && !got[1].change.shown());
            QVERIFY(got[0].tip.contains("never fire"));
        }
        // The headline figure comes from sustain, not from battery_dps: the stuck ship still reads
        // "45.0".
        QCOMPARE(SheetRows::dps(s, Dict()).value, QString::asprintf("%.1f", s.get_float("sustain")));
    }

    void weapon_tips()
    {
        // Two weapons are needed, since one alone gets no "Weapon 1" row. The point metadata sits
        // on the ship but decides how each weapon's figures read: 0.9 becomes a base hit of 90%,
        // while 28.5 stays in points.
        const Dict s = obj(R"({"sustain": 90, "battery_dps": 50, "point_metadata": {"hit_chance": "neutral_reference_probability", "tracking": "points"},
                               "weapons": [{"id": "a", "name": "Rail", "damage_type": "impact", "family": "driver", "hit_chance": 0.9, "tracking": 28.5, "volley": 40, "cycle": 1.5},
                                           {"id": "b", "volley": 20, "cycle": 0.8}]})");
        const QString tip = row_of(SheetRows::offense(s, Dict()), "Weapon 1").tip;
        QVERIFY2(tip.contains("Base hit 90%"), qPrintable(tip));
        QVERIFY(tip.contains("Tracking 28.5 points"));
        QVERIFY(tip.contains("actual hit chance depends on the target"));
        QVERIFY(tip.startsWith("Rail: Impact · Driver"));
        // With a single weapon the same metadata renames the shared row from "Hit / crit".
        const Dict one = obj(R"({"point_metadata": {"hit_chance": "neutral_reference_probability"}, "hit_chance": 0.9})");
        QVERIFY(labels(SheetRows::offense(one, Dict())).contains("Base hit / crit"));
    }

    void points_and_percent()
    {
        // Marked as points, a value is written as it is, sign and fraction included. Without the
        // mark it is a fraction: 0.12 reads "12%" further down.
        const Dict pts = obj(R"({"evasion": -9.25, "tracking": 28.5, "point_metadata": {"evasion": "points", "tracking": "points"}})");
        QCOMPARE(row_of(SheetRows::defense(pts, Dict()), "Evasion").value, QStringLiteral("-9.25 points"));
        QCOMPARE(row_of(SheetRows::defense_tail(pts, Dict()), "Tracking").value, QStringLiteral("28.5 points"));
        const QList<SheetRows::Pool> pools = SheetRows::pools(pts, Dict());
        // A pool block moves the unit into its caption, so the value stands alone.
        QCOMPARE(pools[2].value, QStringLiteral("-9.25"));
        QCOMPARE(pools[2].caption, QStringLiteral("Evasion points"));
        const Dict pct = obj(R"({"evasion": 0.12, "tracking": 0.3})");
        QCOMPARE(row_of(SheetRows::defense(pct, Dict()), "Evasion").value, QStringLiteral("12%"));
        // A faction set of 0 has no row; 0.2 has one whose tooltip names +20%.
        QCOMPARE(labels(SheetRows::defense_tail(obj(R"({"set_bonus": 0})"), Dict())), QStringList{QStringLiteral("Tracking")});
        QVERIFY(row_of(SheetRows::defense_tail(obj(R"({"set_bonus": 0.2})"), Dict()), "Faction set").tip.contains("+20%"));
    }

    void resists()
    {
        // Shield and hull share one number when they agree (plasma 0.1 and 0.1 give "10%") and
        // show as a pair when they differ (impact 0 and 0.2 give "0/20%").
        const Dict s = obj(R"({"resist": {"shield": {"plasma": 0.1, "impact": 0, "phase": 0.05}, "hull": {"plasma": 0.1, "impact": 0.2, "phase": 0.05}}})");
        const QList<SheetRows::Resist> r = SheetRows::resists(s, Dict());
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].text, QStringLiteral("10%"));
        QCOMPARE(r[1].text, QStringLiteral("0/20%"));
        QCOMPARE(r[2].text, QStringLiteral("5%"));
        QCOMPARE(r[0].tag, QStringLiteral("PLS"));
        // A change shows the after pair, up in moss, an even trade as not up.
        const Dict after = obj(R"({"resist": {"shield": {"impact": 0.1}, "hull": {"plasma": 0.05, "phase": 0.1}}})");
        const QList<SheetRows::Resist> c = SheetRows::resists(s, after);
        QVERIFY(c[0].changed && !c[0].up);
        QCOMPARE(c[0].tone, QColor(Pal::FLARE));
        QCOMPARE(c[1].text, QStringLiteral("10/20%"));
        QCOMPARE(c[1].tone, QColor(Pal::MOSS));
        QVERIFY(c[1].tip.contains("shield 0% to 10%"));
        // Each type's tag reads at 4.5:1 or more on the chips' ground.
        const double ground = luminance(SheetRows::resist_ground());
        for (const SheetRows::Resist& x : r) {
            const double tag = luminance(x.tag_tone);
            // Taking the larger luminance on top keeps the ratio at 1 or more, whichever of tag
            // and ground is lighter. Black on white would give 1.05 / 0.05 = 21.
            const double ratio = (std::max(tag, ground) + 0.05) / (std::min(tag, ground) + 0.05);
            QVERIFY2(ratio >= 4.5, qPrintable(x.type + QString::number(ratio)));
        }
    }

    void power_card()
    {
        // 7.91 of 8.03, 8.06 after: over, the warning shows.
        const Var ship(obj(R"({"stats": {"grid": 7.91, "grid_max": 8.03}, "fitted": [{"stats": [{"key": "grid", "value": 3.27}]}, {"stats": [{"key": "power", "value": 4.64}]}, {"stats": [{"key": "grid", "value": 0}]}]})"));
        // The after side names no capacity, so the present 8.03 still holds and 8.06 is 0.03 over.
        const SheetRows::Power over = SheetRows::power(ship, obj(R"({"grid": 8.06})"));
        QVERIFY(over.over);
        QCOMPARE(over.caption, QStringLiteral("! Power grid"));
        QCOMPARE(GridMeter::over_by(over.grid), 0.03);
        // A module's cost may stand under "grid" or "power", and a cost of 0 is left out. The two
        // that remain add up to the 7.91 in use.
        QCOMPARE(SheetRows::grid_costs(ship), (QList<double>{3.27, 4.64}));
        // A capacity gain after, even without point metadata, is no false overrun.
        const SheetRows::Power gain = SheetRows::power(ship, obj(R"({"grid": 8.06, "grid_max": 8.5})"));
        QVERIFY(!gain.over);
        QCOMPARE(GridMeter::over_by(gain.grid), 0.0);
        QVERIFY(GridMeter::spoken(gain.grid).contains("capacity 8.5 after"));
        // The row's own grid stands in when stats lack it.
        const SheetRows::Power row = SheetRows::power(Var(obj(R"({"grid": 6, "grid_max": 8})")), Dict());
        QCOMPARE(row.value, QStringLiteral("6 / 8"));
        QVERIFY(row.tip.startsWith("Power grid: 6 of 8 in use"));
    }

    void desktop_and_phone_sheet()
    {
        const Var ship(obj(R"({"stats": {"sustain": 45, "grid": 6, "grid_max": 8, "hull_max": 900, "shield_max": 400, "evasion": 0.1, "traits": ["Fleet frame: +10% shield recharge."]}})"));
        // The cards come back without a parent and belong to the caller, hence the qDeleteAll
        // before each rebuild and at the end.
        QList<QWidget*> cards = ShipSheet::build(ship);
        QStringList names;
        for (QWidget* c : cards) names << c->objectName();
        QCOMPARE(names, (QStringList{"SheetOffense", "SheetDefense", "PowerGrid", "SheetNavigation", "SheetCapacitor", "SheetTraits"}));
        // One display numeral, the DPS; the power card's head reads the grid once.
        int heroes = 0;
        for (QWidget* c : cards)
            for (QLabel* l : c->findChildren<QLabel*>())
                if (l->property("kit_variation").toString() == "HeroNumeral") ++heroes;
        QCOMPARE(heroes, 1);
        QCOMPARE(label(cards[0], "Value"), QStringLiteral("45.0"));
        // Looked up through GridHead, because several labels within the cards share the name
        // "Value".
        QCOMPARE(cards[2]->findChild<QWidget*>("GridHead")->findChild<QLabel*>("Value")->text(), QStringLiteral("6 / 8"));
        // The card's head already gives the grid figures, so the meter must keep its own headline
        // hidden here.
        QVERIFY(cards[2]->findChild<QWidget*>("GridMeter")->findChild<QWidget*>("Free")->isHidden());
        QVERIFY(!cards[1]->findChild<QWidget*>("Pools"));
        // The trait text is split at its colon, and the part before it becomes the label.
        QCOMPARE(label(cards[5], "Label"), QStringLiteral("Fleet frame"));
        qDeleteAll(cards);
        // On a phone: pool blocks, the grid meter with its own headline, no head.
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        Kit::_reset_phone();
        Kit::apply_view_arg(nullptr);
        // Without this check, a failed switch would let the phone checks below run against desktop
        // cards.
        QVERIFY(Kit::phone());
        cards = ShipSheet::build(ship);
        QVERIFY(cards[1]->findChild<QWidget*>("Pools"));
        // The hull stands in the pool blocks on a phone, so a row of its own would show it twice.
        QVERIFY(!cards[1]->findChild<QWidget*>("Row_Hull"));
        QVERIFY(!cards[2]->findChild<QWidget*>("GridHead"));
        QVERIFY(!cards[2]->findChild<QWidget*>("GridMeter")->findChild<QWidget*>("Free")->isHidden());
        qDeleteAll(cards);
        // A ship without stats builds every group but the traits.
        cards = ShipSheet::build(Var(Dict()));
        QCOMPARE(cards.size(), 5);
        qDeleteAll(cards);
    }
};

// Creates the QApplication that widgets need before any of them is built, then runs the slots.
QTEST_MAIN(SheetPartsTest)
#include "sheet_parts_test.moc"
