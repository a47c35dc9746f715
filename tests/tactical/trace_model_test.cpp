// The trace board's state without widgets: what stops a probe and what the status line says,
// the merging of views and probe answers, the one probe in flight with its time-out and a late
// answer, picking a cell at a point, the keyboard cursor, the rings and the fitted words.

#include "engine/json.h"
#include "tactical/trace_model.h"

#include <QFont>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parser must let the later of two equal keys win, since board() puts its extra keys after the
// defaults.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// A board of radius 3: open cells, debris at (0, 3), with the given extra keys.
Dict board(const QString& extra = QString())
{
    // Cells are [q, r, kind] with q and r the two hex axes. The test on q + r cuts two corners off
    // the 7 by 7 square, 12 of 49 pairs, which leaves the 37 cells of a hexagon of radius 3.
    Array cells;
    for (int r = -3; r <= 3; ++r)
        for (int q = -3; q <= 3; ++q)
            if (std::abs(q + r) <= 3) cells << Var(Array{Var(q), Var(r), Var(q == 0 && r == 3 ? "debris" : "open")});
    // Extra keys follow the defaults and replace them: "used":10 overrides 6 and leaves no probes.
    // With no extra keys the comma must go too, or the text is not valid JSON.
    Dict d = obj(QStringLiteral(R"({"row":"tr1","radius":3,"budget":10,"used":6,"fixed":1,"sources":2,
                                    "probes":[{"cell":[0,0],"reading":"n","n":2}]%1})")
                     .arg(extra.isEmpty() ? QString() : QStringLiteral(",") + extra));
    // Inserted last, so "cells" in the extra keys would have no effect. A test that needs other
    // cells takes this list, edits it and inserts it again.
    d.insert("cells", Var(cells));
    return d;
}

}  // namespace

// Each test makes its own TraceModel, so no pending probe, warning or cursor carries over from one
// test to the next.
class TraceModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows also fix which reason wins. A failed board with all 10 probes used says "Out of
    // probes.", while the same state with 6 used says the trace is over. An empty reason means the
    // probe went out.
    void try_probe_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("reason");
        QTest::newRow("off the board") << "" << QPoint(4, 0) << false << "Pick a cell on the board.";
        QTest::newRow("solved") << R"("state":"solved")" << QPoint(1, 0) << false << "The trace is solved.";
        QTest::newRow("failed, none left") << R"("state":"failed","used":10)" << QPoint(1, 0) << false << "Out of probes.";
        QTest::newRow("failed, some left") << R"("state":"failed")" << QPoint(1, 0) << false << "The trace is over.";
        QTest::newRow("pending") << "" << QPoint(1, 0) << true << "Waiting for the reading.";
        QTest::newRow("read") << "" << QPoint(0, 0) << false << "That cell is probed.";
        QTest::newRow("debris") << "" << QPoint(0, 3) << false << "Debris cannot be probed.";
        QTest::newRow("out of probes") << R"("used":10)" << QPoint(1, 0) << false << "Out of probes.";
        QTest::newRow("goes out") << "" << QPoint(1, 0) << false << "";
    }
    void try_probe()
    {
        QFETCH(QString, extra);
        QFETCH(QPoint, cell);
        QFETCH(bool, pending);
        QFETCH(QString, reason);
        TraceModel m;
        m.open(board(extra));
        // The first probe goes to another cell, so the one under test is still open and unread,
        // and only the probe in flight can stop it.
        if (pending) QVERIFY(m.try_probe({-1, 0}).isEmpty());
        QCOMPARE(m.try_probe(cell), reason);
        // The hint repeats the returned reason, and is empty after a probe that goes out.
        QCOMPARE(m.hint(), reason);
        if (reason.isEmpty()) {
            QCOMPARE(m.pending(), std::optional<QPoint>(cell));
            // The cell shows the probe at once, before any answer has arrived.
            QCOMPARE(m.cell_text(cell), QStringLiteral("Sent"));
        } else if (!pending) {
            // A stopped probe must not count as in flight, or the board would wait for an answer
            // to a probe that was not sent. The pending row is left out because its first probe is
            // still waiting.
            QVERIFY(!m.pending());
        }
    }

    // Several rows set two candidates to show which one wins: the solved text over the note "x",
    // and the hint over the note "n". A failed board with no probes left adds its note to the
    // reason. Notes are trimmed, so " Gone. " ends as "Out of probes. Gone."
    void status_text_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("status");
        QTest::newRow("warn first") << "" << "refuse" << false << "! Jammed.";
        QTest::newRow("pending") << "" << "probe" << false << "Waiting for the reading.";
        QTest::newRow("solved") << R"("state":"solved","note":"x")" << "" << false << "Traced. Every source is fixed.";
        QTest::newRow("failed, none left, note") << R"("state":"failed","used":10,"note":" Gone. ")" << "" << false << "Out of probes. Gone.";
        QTest::newRow("failed, some left, no note") << R"("state":"failed")" << "" << false << "Start again from the Sector card.";
        QTest::newRow("hint") << R"("note":"n")" << "stopped" << false << "That cell is probed.";
        QTest::newRow("note") << R"("note":"  Faint.  ")" << "" << false << "Faint.";
        QTest::newRow("nothing read, desktop") << R"("probes":[])" << "" << false
                                               << "Click a cell, or pick one with the arrow keys and press Enter.";
        QTest::newRow("nothing read, phone") << R"("probes":[])" << "" << true << "Tap a cell to probe it.";
        QTest::newRow("else") << "" << "" << false << "Fix every source before the probes run out.";
    }
    void status_text()
    {
        QFETCH(QString, extra);
        QFETCH(QString, step);
        QFETCH(bool, phone);
        QFETCH(QString, status);
        TraceModel m;
        m.open(board(extra));
        // A refusal needs a probe in flight to end. Its text is trimmed and gets "! " in front, so
        // "  Jammed.\n" shows as "! Jammed."
        if (step == QLatin1String("refuse")) {
            m.try_probe({1, 0});
            m.refuse(QStringLiteral("  Jammed.\n"));
            QVERIFY(!m.pending());
        }
        if (step == QLatin1String("probe")) m.try_probe({1, 0});
        // Cell (0, 0) already has a reading on the default board, so this probe is stopped and
        // leaves a hint.
        if (step == QLatin1String("stopped")) m.try_probe({0, 0});
        QCOMPARE(m.status_text(phone), status);
    }

    // The answer of the mid-game board: the reading shows, `used` comes from the server.
    void a_probe_answer_merges()
    {
        TraceModel m;
        m.open(board());
        // Probes left are budget less used: 10 - 6 = 4. The answer's "used" of 7 then makes it 3.
        QCOMPARE(m.probes_left(), 4);
        QVERIFY(m.try_probe({1, 0}).isEmpty());
        m.apply_probe(obj(R"({"cell":[1,0],"reading":"n","n":1,"used":7})"), true);
        QVERIFY(!m.pending());
        QCOMPARE(m.cell_text({1, 0}), QStringLiteral("1"));
        QCOMPARE(m.probes_left(), 3);
        QCOMPARE(m.cell_tip({1, 0}), QStringLiteral("Open cell, 1: the nearest source is 1 cells away."));
        // An answer with cells is a full view.
        m.apply_probe(board(R"("used":9,"probes":[])"), true);
        // A full view replaces the readings instead of adding to them: its empty probe list drops
        // the one just merged at (1, 0). Its "used" of 9 leaves 1 probe.
        QVERIFY(!m.read({1, 0}));
        QCOMPARE(m.probes_left(), 1);
    }

    void the_time_out_and_a_late_answer()
    {
        TraceModel m;
        m.open(board());
        m.try_probe({1, 0});
        // Ticks add up: 7.9 s is still within the limit, and 8.1 s is past it. The call that
        // passes the limit returns true and drops the pending probe.
        QVERIFY(!m.tick(7.9));
        QVERIFY(m.pending());
        QVERIFY(m.tick(0.2));
        QVERIFY(!m.pending());
        QCOMPARE(m.status_text(false), QStringLiteral("! No answer from the server. Try the probe again."));
        // The late answer is applied; the warning stays until the next probe goes out.
        m.apply_probe(obj(R"({"cell":[1,0],"reading":"quiet","used":7})"), true);
        // The reading is stored by the cell in the answer, so it needs no probe in flight.
        QCOMPARE(m.cell_text({1, 0}), QStringLiteral("Quiet"));
        QVERIFY(m.status_text(false).startsWith(QStringLiteral("! No answer")));
        // Another cell has to be used here, as (1, 0) now has a reading and would be stopped.
        QVERIFY(m.try_probe({2, 0}).isEmpty());
        QCOMPARE(m.status_text(false), QStringLiteral("Waiting for the reading."));
    }

    void a_new_fix_fades_in_once()
    {
        TraceModel m;
        // This probe list replaces the default one, so the board opens with a single fix at (1,
        // 1).
        m.open(board(R"("probes":[{"cell":[1,1],"reading":"fix"}])"));
        QCOMPARE(m.fade({1, 1}), 1.0);  // a fix already on the board does not animate
        m.apply_probe(obj(R"({"cell":[2,0],"reading":"fix","fixed":2})"), true);
        // A fix that comes in an answer starts below full strength, unlike one in the opening
        // view.
        QVERIFY(m.fade({2, 0}) < 1.0);
        // The fade is still running after 0.09 s and over after 0.19 s, so its length may change
        // only between those two.
        m.tick(0.09);
        QVERIFY(m.fading());
        m.tick(0.1);
        QVERIFY(!m.fading());
        QCOMPARE(m.fade({2, 0}), 1.0);
    }

    // A huge radius or cells far out do not size the board.
    void the_board_is_bounded()
    {
        TraceModel m;
        Dict view = board(R"("radius":100000)");
        Array cells = view.get_array("cells");
        // The first extra cell is far outside; the second has no kind and repeats a place already
        // on the board.
        cells << Var(Array{Var(50), Var(0), Var("open")}) << Var(Array{Var(1), Var(0)});
        view.insert("cells", Var(cells));
        m.open(view);
        QCOMPARE(m.radius(), TraceModel::RADIUS_MAX);
        QVERIFY(!m.on_board({50, 0}));
        // Still the 37 cells of the plain board: neither extra entry adds one.
        QCOMPARE(m.cells().size(), 37);
        // A radius of 0 is raised to 1, and the cells outside it are dropped even though the view
        // lists them. The centre and its 6 neighbours remain.
        m.open(board(R"("radius":0)"));
        QCOMPARE(m.radius(), 1);
        QCOMPARE(m.cells().size(), 7);
    }

    // Picking must undo cell_pos for the same cell size. If one of the two changes its geometry,
    // change the other with it.
    void every_cell_centre_picks_its_cell()
    {
        TraceModel m;
        m.open(board());
        for (const double r : {10.0, 25.4, 55.4}) {
            for (const QPoint c : m.cells()) QCOMPARE(m.pick(TraceModel::cell_pos(c, r), r), std::optional<QPoint>(c));
            // Just inside a corner still picks the cell; far outside picks none.
            QCOMPARE(m.pick(TraceModel::cell_pos({1, 0}, r) + QPointF(0, -0.9 * r), r), std::optional<QPoint>(QPoint(1, 0)));
            QVERIFY(!m.pick(QPointF(8 * r, 0), r));
        }
        // A size of 0 must give no cell, even for the point at the centre of the board.
        QVERIFY(!m.pick({0, 0}, 0.0));
    }

    void the_cursor_keeps_its_column()
    {
        TraceModel m;
        m.open(board());
        QCOMPARE(m.cursor(), QPoint(0, 0));
        m.move_cursor(TraceModel::Step::Right);
        QCOMPARE(m.cursor(), QPoint(1, 0));
        // Rows of hexagons are shifted against each other, so Up can't land exactly above. Down
        // must still return to the starting cell and not to its neighbour.
        m.move_cursor(TraceModel::Step::Up);
        m.move_cursor(TraceModel::Step::Down);
        QCOMPARE(m.cursor(), QPoint(1, 0));
        // A run of Up keeps to one column line and stops at the edge.
        for (int i = 0; i < 6; ++i) m.move_cursor(TraceModel::Step::Up);
        // Six steps are asked for, but only three rows lie above row 0, so the last three must
        // leave the cursor where it is.
        QCOMPARE(m.cursor().y(), -3);
        // At size 1 a row is shifted by half a cell, about 0.87. The limit of 0.9 allows that one
        // shift but not a drift that grows with each row.
        QVERIFY(std::abs(TraceModel::cell_pos(m.cursor(), 1.0).x() - TraceModel::cell_pos({1, 0}, 1.0).x()) < 0.9);
        // This is the left end of the middle row: a step off the board is ignored and does not
        // wrap round.
        m.set_cursor({-3, 0});
        m.move_cursor(TraceModel::Step::Left);
        QCOMPARE(m.cursor(), QPoint(-3, 0));
    }

    // Solid rings count up to the low end of a range, and dashed ones fill the gap to the high
    // end: 1 to 2 gives 1 and 1. A distance of 9 draws no more than 4 rings, and a high end below
    // the low one gives 0 dashed, not -2. The text keeps the numbers as they came.
    void rings_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("solid");
        QTest::addColumn<int>("dashed");
        QTest::addColumn<QString>("text");
        QTest::newRow("distance 2") << R"({"reading":"n","n":2})" << 2 << 0 << "2";
        QTest::newRow("range 1 to 2") << R"({"reading":"n","n":1,"lo":1,"hi":2})" << 1 << 1 << "1 to 2";
        QTest::newRow("above four") << R"({"reading":"n","n":9})" << 4 << 0 << "9";
        QTest::newRow("hi below lo") << R"({"reading":"n","lo":3,"hi":1})" << 3 << 0 << "3 to 1";
        QTest::newRow("fix") << R"({"reading":"fix"})" << 0 << 0 << "Fix";
        QTest::newRow("blind") << R"({"reading":"blind"})" << 0 << 0 << "Not here";
        QTest::newRow("unknown") << R"({"reading":"glow"})" << 0 << 0 << "";
    }
    void rings()
    {
        QFETCH(QString, reading);
        QFETCH(int, solid);
        QFETCH(int, dashed);
        QFETCH(QString, text);
        QCOMPARE(TraceModel::reading_rings(obj(reading)), qMakePair(solid, dashed));
        QCOMPARE(TraceModel::reading_text(obj(reading)), text);
    }

    void words_fit_their_cell()
    {
        QFont font;
        font.setPixelSize(13);
        const QFontMetricsF fm(font);
        // Widths are measured in the font at hand, so the checks do not depend on which font the
        // machine supplies.
        const double wide = fm.horizontalAdvance(QStringLiteral("Not here")) + 10.0;
        const double narrow = fm.horizontalAdvance(QStringLiteral("Empty")) + 5.0;
        QCOMPARE(TraceModel::fit_word(QStringLiteral("Not here"), fm, wide / 0.94), QStringLiteral("Not here"));
        // A word that is too wide gives way to a shorter one, here "Empty" for "Not here".
        QCOMPARE(TraceModel::fit_word(QStringLiteral("Not here"), fm, narrow / 0.94), QStringLiteral("Empty"));
        // "Quiet" comes back whole even where it can't fit, so a caller can't take the result as
        // proof that it fits.
        QCOMPARE(TraceModel::fit_word(QStringLiteral("Quiet"), fm, 4.0), QStringLiteral("Quiet"));
        // Only the first space breaks the line; "to 2" stays together.
        QCOMPARE(TraceModel::fit_lines(QStringLiteral("1 to 2"), fm, 10.0), (QStringList{"1", "to 2"}));
    }

    void tooltips_name_the_kind()
    {
        TraceModel m;
        Dict view = board(R"("read_radius":3,"probes":[{"cell":[0,0],"reading":"n","n":2},{"cell":[1,0],"reading":"quiet"}])");
        Array cells = view.get_array("cells");
        // Places 1 and 2 held (1, -3) and (2, -3), which leave the list. The plain open entries
        // for (-3, 1) and (-3, 2) still follow further down, and the tips must name the special
        // kind all the same.
        cells[1] = Var(Array{Var(-3), Var(1), Var("nebula")});
        cells[2] = Var(Array{Var(-3), Var(2), Var("ion")});
        view.insert("cells", Var(cells));
        m.open(view);
        QVERIFY(m.cell_tip({0, 3}).startsWith(QStringLiteral("Debris cell")));
        QVERIFY(m.cell_tip({-3, 1}).startsWith(QStringLiteral("Nebula cell")));
        QVERIFY(m.cell_tip({-3, 2}).startsWith(QStringLiteral("Ion cell")));
        QVERIFY(m.cell_tip({2, 0}).startsWith(QStringLiteral("Open cell")));
        QVERIFY(m.cell_tip({0, 0}).contains(QStringLiteral("the nearest source is 2 cells away.")));
        QCOMPARE(m.cell_tip({1, 0}), QStringLiteral("Open cell, Quiet: nothing within 3 cells."));
        // A cell off the board gives an empty tip, so a caller can ask for any cell without
        // checking first.
        QVERIFY(m.cell_tip({9, 9}).isEmpty());
    }
};

// The font metrics need a QGuiApplication, which this macro provides when the GUI module is in
// use; the guiless one would not do here.
QTEST_MAIN(TraceModelTest)
#include "trace_model_test.moc"
