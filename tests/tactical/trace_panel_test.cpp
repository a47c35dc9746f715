// The trace panel in a window as a player meets it: at the five view sizes with a fresh, a
// mid-game, a solved and a failed board it stays inside the view and its content fits; a click
// on a cell and Enter on the cursor send one probe, the cell reads "Sent" and a second probe
// waits; the answer shows; a refusal clears "Sent"; Quit asks once and closing says so once.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/platform.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "tactical/trace_board.h"
#include "tactical/trace_panel.h"
#include "tests/support/click_at.h"

#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Turns a JSON literal into the Dict the panel takes. qFatal ends the whole test run on a literal
// that does not parse, so a typo is reported with its text and the dereference below only meets a
// parsed value.
Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// The wire form of a cell: a two-item array with q first and r second, as in the "cell" of a probe
// answer.
Var cell(int q, int r) { return Var(Array{Var(q), Var(r)}); }

// A board of radius 3 with one cell of each kind.
Dict board(const QString& kind)
{
    Array cells;
    for (int r = -3; r <= 3; ++r)
        for (int q = -3; q <= 3; ++q) {
            // The loops walk a 7 by 7 square; this cuts it to a hexagon of 37 cells. For example q
            // 3, r 1 adds up to 4 and is left out, while q 3, r -1 adds up to 2 and stays.
            if (std::abs(q + r) > 3) continue;
            QString k = QStringLiteral("open");
            if ((q == 2 && r == 0) || (q == -3 && r == 1)) k = QStringLiteral("nebula");
            if (q == -1 && r == -1) k = QStringLiteral("ion");
            if (q == 0 && r == 3) k = QStringLiteral("debris");
            cells << Var(Array{Var(q), Var(r), Var(k)});
        }
    Dict view{{"type", "trace"}, {"op", "trace_start"}, {"row", "tr1"}, {"radius", 3}, {"cells", Var(cells)},
              {"budget", 10}, {"used", 0}, {"fixed", 0}, {"sources", 2}};
    // A fresh board leaves here with no probes. The other kinds build on the mid-game state below,
    // and solved and failed then overwrite parts of it, so a change to the probes reaches all
    // three.
    if (kind == QLatin1String("fresh")) return view;
    // One probe for each reading the panel has to show, including an exact count and a range from
    // lo to hi. The six entries agree with "used" 6 and the single "fix" with "fixed" 1; keep them
    // in step when adding one.
    view.insert("probes", Var(Array{Var(Dict{{"cell", cell(0, 0)}, {"reading", "n"}, {"n", 2}}),
                                    Var(Dict{{"cell", cell(2, -2)}, {"reading", "fix"}}),
                                    Var(Dict{{"cell", cell(-3, 3)}, {"reading", "quiet"}}),
                                    Var(Dict{{"cell", cell(-1, -1)}, {"reading", "n"}, {"lo", 1}, {"hi", 2}}),
                                    Var(Dict{{"cell", cell(2, 0)}, {"reading", "blind"}}),
                                    Var(Dict{{"cell", cell(-2, 0)}, {"reading", "echo"}})}));
    view.insert("used", 6);
    view.insert("fixed", 1);
    if (kind == QLatin1String("solved")) {
        view.insert("state", "solved");
        view.insert("fixed", 2);
    }
    if (kind == QLatin1String("failed")) {
        view.insert("state", "failed");
        view.insert("used", 10);
        view.insert("note", "The last source slipped away.");
    }
    return view;
}

// A window with the panel in it, set up for one view size. It changes process-wide state in Kit,
// Platform and the frame loop, so a test holds one Rig at a time. The panel is a child of the
// window, which deletes it.
struct Rig {
    QWidget window;
    TracePanel* panel = nullptr;
    explicit Rig(QSize size)
    {
        // In manual mode the clock moves only through run_frame, so the tests decide how much time
        // passes.
        engine::FrameLoop::instance().set_manual(true);
        // The phone views are phones, as the screens take them.
        Kit::_reset_phone();
        const bool phone = size.height() < 500;
        // The argument has to stand before Kit::apply_view_arg is called below. A height of 390
        // gives "--view=844x390"; a desktop size sets an empty list, so no view argument is found.
        Platform::set_user_args(phone ? QStringList{QStringLiteral("--view=%1x%2").arg(size.width()).arg(size.height())} : QStringList{});
        window.resize(size);
        Kit::set_tree(&window);
        Kit::apply_view_arg(&window);
        Kit::relayout(&window);
        panel = new TracePanel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~Rig()
    {
        // Takes back the phone state and the argument override, or the next test in this process
        // would start with them.
        Kit::_reset_phone();
        Platform::set_user_args(std::nullopt);
    }
    void open(const Dict& view)
    {
        panel->open(view);
        settle();
    }
    void settle()
    {
        // Several rounds, because handling one event or frame can post further layout work. The
        // three frames add up to only 0.05 s on the panel's clock.
        for (int i = 0; i < 3; ++i) {
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The centre of a cell is in the board's own coordinates; clicks go to the window, so it is
    // mapped there.
    QPoint at(QPoint c) const { return panel->board()->mapTo(&window, panel->cell_centre(c).toPoint()); }
    // The name must be the object name of a label inside the panel, since the result of findChild
    // is used unchecked.
    QString text(const char* name) const { return panel->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
};

}  // namespace

class TracePanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fits_the_view_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("kind");
        // Five sizes by four kinds make 20 rows, with names such as "844x390 mid".
        for (const QSize s : {QSize(1280, 720), QSize(1164, 655), QSize(1024, 576), QSize(844, 390), QSize(915, 412)})
            for (const char* k : {"fresh", "mid", "solved", "failed"})
                QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3").arg(s.width()).arg(s.height()).arg(k))) << s << QString::fromLatin1(k);
    }
    void fits_the_view()
    {
        QFETCH(QSize, size);
        QFETCH(QString, kind);
        Rig r(size);
        r.open(board(kind));
        const bool phone = Kit::layout().phone;
        QCOMPARE(phone, size.height() < 500);
        QCOMPARE(r.panel->built() == TracePanel::Built::Phone, phone);
        QCOMPARE(r.panel->hides_dock(), phone);
        const QRect view(QPoint(0, 0), size);
        QVERIFY2(view.contains(r.panel->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.panel->x()).arg(r.panel->y()).arg(r.panel->width()).arg(r.panel->height())));
        const QRect inner = r.panel->rect();
        const int least_px = phone ? 13 : 11;
        for (QWidget* w : r.panel->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Nested widgets have positions relative to their own parents, so the box is mapped to
            // the panel before it is compared with the panel's rectangle.
            const QRect box(w->mapTo(r.panel, QPoint(0, 0)), w->size());
            QVERIFY2(inner.contains(box), qPrintable(w->objectName()));
            // pixelSize() is -1 for a font set in points, so such a label fails here too: label
            // fonts must be set in pixels.
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
                QVERIFY2(l->font().pixelSize() >= least_px, qPrintable(l->objectName()));
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
                if (phone) QVERIFY2(b->width() >= 44 && b->height() >= 44, qPrintable(b->objectName()));
            }
        }
        QVERIFY(r.panel->flat() >= (phone ? 44.0 : 28.0));
        QVERIFY(r.panel->word_px() >= least_px);
        // On a desktop the board fills at least 60 % of its room one way, unless it is as big as it gets.
        if (!phone && r.panel->flat() < TracePanel::FLAT_MAX) {
            // The board's size follows from the cell size and the radius alone, so it cannot
            // stretch to fill both ways and one is enough. In a room of 500 by 400, a width of 300
            // or a height of 240 passes. The 3 must match the radius in board().
            const QSizeF used = TracePanel::board_size(r.panel->flat(), 3);
            const QSize room = r.panel->board()->size();
            QVERIFY(used.width() >= 0.6 * room.width() || used.height() >= 0.6 * room.height());
        }
        // Every reading fits its cell: one line on a phone.
        QFont word = Kit::body_font();
        word.setPixelSize(r.panel->word_px());
        const QFontMetricsF fm(word);
        for (const QPoint c : r.panel->model().cells()) {
            const QString t = r.panel->model().cell_text(c);
            if (t.isEmpty()) continue;
            const QStringList lines = TraceModel::fit_lines(t, fm, r.panel->flat());
            if (phone) QCOMPARE(lines.size(), 1);
            // The room for text is 94 % of the cell less 4 px, with 0.5 px of slack for rounding.
            // A cell of 44 px gives 37.36, so a line of up to 37.86 passes.
            for (const QString& line : lines) QVERIFY2(fm.horizontalAdvance(line) <= r.panel->flat() * 0.94 - 4.0 + 0.5, qPrintable(line));
        }
        if (kind == QLatin1String("mid")) {
            QCOMPARE(r.text("TraceProbes"), QStringLiteral("Probes left 4 of 10"));
            QCOMPARE(r.text("TraceFixed"), QStringLiteral("Fixed 1 of 2"));
        }
        // Quit makes sense only while the game runs, so a finished board must show it disabled.
        const bool over = kind == QLatin1String("solved") || kind == QLatin1String("failed");
        QCOMPARE(r.panel->findChild<TipButton*>("TraceQuit")->isEnabled(), !over);
    }

    void a_click_sends_one_probe_and_the_answer_shows()
    {
        Rig r(QSize(1280, 720));
        // The spy is made before the board opens, so a probe sent by opening alone would spoil the
        // counts below.
        QSignalSpy probes(r.panel, &TracePanel::probe_requested);
        r.open(board("mid"));
        click_at(&r.window, r.at({1, 0}));
        QCOMPARE(probes.count(), 1);
        QCOMPARE(probes[0][0].toString(), QStringLiteral("tr1"));
        QCOMPARE(probes[0][1].toPoint(), QPoint(1, 0));
        QCOMPARE(r.panel->model().cell_text({1, 0}), QStringLiteral("Sent"));
        QVERIFY(r.text("TraceStatus").startsWith(QStringLiteral("Waiting")));
        // A second probe while it waits goes nowhere.
        click_at(&r.window, r.at({1, 1}));
        QCOMPARE(probes.count(), 1);
        // The answer carries the new total of used probes, and the label follows it: 10 less 7
        // leaves 3.
        r.panel->apply_probe(obj(R"({"type":"trace","row":"tr1","cell":[1,0],"reading":"n","n":1,"used":7})"));
        QCOMPARE(r.panel->model().cell_text({1, 0}), QStringLiteral("1"));
        QCOMPARE(r.text("TraceProbes"), QStringLiteral("Probes left 3 of 10"));
        // A press on one cell released on another sends nothing.
        QTest::mousePress(r.panel->board(), Qt::LeftButton, {}, r.panel->cell_centre({1, 1}).toPoint());
        QTest::mouseRelease(r.panel->board(), Qt::LeftButton, {}, r.panel->cell_centre({-1, 1}).toPoint());
        QCOMPARE(probes.count(), 1);
        // Debris, a read cell: stopped with their reasons.
        click_at(&r.window, r.at({0, 3}));
        QCOMPARE(r.text("TraceStatus"), QStringLiteral("Debris cannot be probed."));
        click_at(&r.window, r.at({0, 0}));
        QCOMPARE(r.text("TraceStatus"), QStringLiteral("That cell is probed."));
        QCOMPARE(probes.count(), 1);
    }

    void enter_probes_the_cursor_and_a_refusal_clears_it()
    {
        Rig r(QSize(1280, 720));
        QSignalSpy probes(r.panel, &TracePanel::probe_requested);
        r.open(board("fresh"));
        // Opening must give the board the focus, or a player could not use the keys without
        // clicking first.
        QVERIFY(r.panel->board()->hasFocus());
        QTest::keyClick(r.panel->board(), Qt::Key_Right);
        QTest::keyClick(r.panel->board(), Qt::Key_Return);
        QCOMPARE(probes.count(), 1);
        QCOMPARE(probes[0][1].toPoint(), QPoint(1, 0));
        // Qt::Key_Enter is the keypad's key, distinct from Key_Return. Pressed while the first
        // probe waits, it must not send another.
        QTest::keyClick(r.panel->board(), Qt::Key_Enter);
        QCOMPARE(probes.count(), 1);
        // The spaces around the reason are there to be trimmed: the status shows it bare after a
        // "! " mark.
        r.panel->refuse(QStringLiteral(" Interference. "));
        QVERIFY(r.panel->model().cell_text({1, 0}).isEmpty());
        QCOMPARE(r.text("TraceStatus"), QStringLiteral("! Interference."));
        QCOMPARE(r.panel->findChild<QLabel*>("TraceStatus")->palette().color(QPalette::WindowText), Kit::ink(Pal::FLARE));
    }

    void a_probe_times_out_on_the_frame_clock()
    {
        Rig r(QSize(1280, 720));
        r.open(board("fresh"));
        click_at(&r.window, r.at({0, 0}));
        QVERIFY(r.panel->model().pending());
        // Seven seconds leave the probe waiting and 8.1 in all end it, so the limit lies between
        // them. The frames run by open() come before the click and do not count.
        for (int i = 0; i < 7; ++i) engine::FrameLoop::instance().run_frame(1.0);
        QVERIFY(r.panel->model().pending());
        engine::FrameLoop::instance().run_frame(1.1);
        QVERIFY(!r.panel->model().pending());
        QCOMPARE(r.text("TraceStatus"), QStringLiteral("! No answer from the server. Try the probe again."));
        // An answer that arrives after the timeout is still taken: the cell shows its reading and
        // the count drops to 9.
        r.panel->apply_probe(obj(R"({"row":"tr1","cell":[0,0],"reading":"quiet","used":1})"));
        QCOMPARE(r.panel->model().cell_text({0, 0}), QStringLiteral("Quiet"));
        QCOMPARE(r.text("TraceProbes"), QStringLiteral("Probes left 9 of 10"));
    }

    void quit_asks_once_and_closing_says_so_once()
    {
        Rig r(QSize(1280, 720));
        QSignalSpy quits(r.panel, &TracePanel::quit_requested);
        QSignalSpy closed(r.panel, &TracePanel::closed);
        r.open(board("mid"));
        click_at(&r.window, centre_in(r.panel->findChild<QWidget*>("TraceQuit"), &r.window));
        QCOMPARE(quits.count(), 1);
        QCOMPARE(quits[0][0].toString(), QStringLiteral("tr1"));
        // Closing is not quitting: the quit count stays at 1 through this click.
        click_at(&r.window, centre_in(r.panel->findChild<QWidget*>("TraceClose"), &r.window));
        QVERIFY(!r.panel->isVisible());
        QCOMPARE(closed.count(), 1);
        // Hiding a panel that is already hidden must not report closing again.
        r.panel->hide_panel();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(quits.count(), 1);
        // Help asks for the trace topic.
        r.open(board("solved"));
        QSignalSpy help(r.panel, &TracePanel::help_asked);
        click_at(&r.window, centre_in(r.panel->findChild<QWidget*>("TraceHelp"), &r.window));
        // value() gives an empty default when no signal came, so a missing one fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(help.value(0).value(0).toString(), QStringLiteral("trace"));
        // The board is solved and Quit disabled, so this click adds nothing to the count. The
        // earlier spies keep counting across the second opening, hence 2 for closed below.
        click_at(&r.window, centre_in(r.panel->findChild<QWidget*>("TraceQuit"), &r.window));
        QCOMPARE(quits.count(), 1);
        r.panel->hide_panel();
        QCOMPARE(closed.count(), 2);
    }

    void not_here_reads_empty_in_a_narrow_cell()
    {
        QFont f = Kit::body_font();
        f.setPixelSize(13);
        const QFontMetricsF fm(f);
        // Solves the text room for the cell size: 94 % of it less 4 px leaves "Empty" 2 px to
        // spare. If "Empty" is 36 px wide, the cell is about 44.7 px and the room 38, too narrow
        // for "Not here" on one line.
        const double flat = (fm.horizontalAdvance(QStringLiteral("Empty")) + 6.0) / 0.94;
        QCOMPARE(TraceModel::fit_lines(QStringLiteral("Not here"), fm, flat), QStringList{"Empty"});
    }
};

QTEST_MAIN(TracePanelTest)
#include "trace_panel_test.moc"
