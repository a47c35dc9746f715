// The quick-jump spool bar in a window on a test clock: the line and the wound share as the
// count runs out, Cancel pressed at its place and dimmed until the spool ends or changes, and a
// band narrower than the bar's chrome.

#include "engine/json.h"
#include "kit/tip_button.h"
#include "tactical/jump_spool.h"
#include "tests/support/click_at.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// A fixed moment in whole seconds. The literal times in the rows below are written against it:
// 1800000030 is 30 s ahead.
constexpr double NOW = 1'800'000'000.0;

Dict obj(const QString& json)
{
    auto d = engine::json::parse_object(json.toUtf8());
    // A misspelt literal stops the whole run, so it can't pass for an empty snapshot.
    if (!d) qFatal("bad test JSON: %s", qPrintable(json));
    return *d;
}

// The total comes as text and goes into the JSON unquoted. The time is cast to an integer because
// QString::arg would print a double of this size as "1.8e+09" and lose the seconds.
Dict spooling(double done, const QString& total = QStringLiteral("90"))
{
    return obj(QStringLiteral(R"({"quick_jump":{"cost":1,"spool":{"to":"cinder","name":"Cinder Verge","done":%1,"total":%2}}})")
                   .arg(qint64(done))
                   .arg(total));
}

// The window owns the bar as its child. The clock captures this rig's address, so a rig must stay
// where it was made.
struct Rig {
    QWidget window;
    JumpSpool* bar = nullptr;
    double now = NOW;
    Rig()
    {
        window.resize(900, 300);
        bar = new JumpSpool(&window);
        bar->clock = [this] { return now; };
        window.show();
    }
    // Does what the bar's owner would: gives it the snapshot, fits it to the band, places it and
    // shows it while a spool runs. Handling the events at the end settles the layout before a
    // click aims at a widget's place.
    void show(const Dict& snap, int band = 600)
    {
        bar->sync(snap);
        bar->fit(band);
        bar->move(10, 10);
        bar->setVisible(bar->spooling());
        QCoreApplication::processEvents();
    }
};

}  // namespace

class JumpSpoolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The spool may be missing, of the wrong type at either level, or empty; all of these read as
    // no spool.
    void no_spool_data()
    {
        QTest::addColumn<QString>("snap");
        QTest::newRow("no block") << R"({})";
        QTest::newRow("spool not a record") << R"({"quick_jump":{"spool":[1,2]}})";
        QTest::newRow("block not a record") << R"({"quick_jump":3})";
        QTest::newRow("empty spool") << R"({"quick_jump":{"spool":{}}})";
    }
    void no_spool()
    {
        QFETCH(QString, snap);
        JumpSpool bar;
        bar.sync(obj(snap));
        QVERIFY(!bar.spooling());
    }

    void share_done_data()
    {
        QTest::addColumn<QString>("spool");
        QTest::addColumn<double>("share");
        // -1 stands for an unknown share, which keeps it apart from a spool that has just begun at
        // 0.
        QTest::newRow("no total") << R"({"done":1800000030})" << -1.0;
        QTest::newRow("zero total") << R"({"done":1800000030,"total":0})" << -1.0;
        // 30 s of 40 are left, so 1 - 30/40 = 0.25 is done.
        QTest::newRow("a quarter") << R"({"done":1800000030,"total":40})" << 0.25;
        QTest::newRow("done passed") << R"({"done":1799999990,"total":40})" << 1.0;
        // 100 s left of 40 would give -1.5; the share is held at 0.
        QTest::newRow("longer than total") << R"({"done":1800000100,"total":40})" << 0.0;
    }
    void share_done()
    {
        QFETCH(QString, spool);
        QFETCH(double, share);
        QCOMPARE(JumpSpool::share_done(obj(spool), NOW), share);
    }

    void the_count_runs_out()
    {
        Rig r;
        r.show(spooling(NOW + 54));
        Dict shown = r.bar->shown();
        QCOMPARE(shown.get_text("line"), QStringLiteral("Cinder Verge in 54 s"));
        QCOMPARE(shown.get_text("caption"), QStringLiteral("Quick jump"));
        // 54 s of 90 are left, so 36/90 = 0.4 is wound.
        QCOMPARE(shown.get_float("bar"), 0.4);
        QVERIFY(r.window.findChild<QWidget*>("SpoolProgress")->toolTip().contains(QStringLiteral("40% wound")));
        r.now = NOW + 54.5;
        // Fitting alone picks up the new time; no fresh snapshot is given.
        r.bar->fit(600);
        shown = r.bar->shown();
        QCOMPARE(shown.get_text("line"), QStringLiteral("Cinder Verge in 0 s"));
        QCOMPARE(shown.get_float("bar"), 1.0);
        // Half a second past the end the line rests at 0 s and the bar at full, but the spool goes
        // on until a snapshot comes without it.
        QVERIFY(r.bar->spooling());
        // Without a total there is no progress, but the line and Cancel show.
        r.show(spooling(NOW + 80, QStringLiteral("0")));
        QCOMPARE(r.bar->shown().get_float("bar"), -1.0);
        QVERIFY(r.bar->cancel_button()->isVisible());
    }

    void cancel_stays_dimmed_until_the_spool_changes()
    {
        Rig r;
        QSignalSpy asked(r.bar, &JumpSpool::cancel_asked);
        r.show(spooling(NOW + 30));
        QVERIFY(!r.bar->shown().get_bool("pending"));
        // The press goes through the window at the button's place, so a covered button would miss
        // it.
        click_at(&r.window, centre_in(r.bar->cancel_button(), &r.window));
        QCOMPARE(asked.count(), 1);
        QVERIFY(r.bar->shown().get_bool("pending"));
        QVERIFY(r.bar->isVisible());
        // The same spool goes on: still dimmed.
        r.now += 5;
        // The time of done tells one spool from another: the clock has moved 5 s, but done is the
        // same.
        r.show(spooling(NOW + 30));
        QVERIFY(r.bar->shown().get_bool("pending"));
        // A spool with another done: the resting look again.
        r.show(spooling(NOW + 40));
        QVERIFY(!r.bar->shown().get_bool("pending"));
        // Pressed again so that the end of the spool has a dimmed state to clear.
        click_at(&r.window, centre_in(r.bar->cancel_button(), &r.window));
        QVERIFY(r.bar->shown().get_bool("pending"));
        // The spool ends.
        r.show(obj(R"({"quick_jump":{"cost":1}})"));
        QVERIFY(!r.bar->spooling());
        QVERIFY(!r.bar->shown().get_bool("pending"));
    }

    void a_band_under_the_chrome()
    {
        Rig r;
        r.bar->sync(spooling(NOW + 30));
        const int chrome = r.bar->chrome_w();
        QVERIFY(chrome > 0);
        const QSize wide = r.bar->fit(800);
        // With room to spare the text line gets at least its minimum beside the chrome, and the
        // bar still keeps within the band.
        QVERIFY(wide.width() >= chrome + JumpSpool::LINE_MIN);
        QVERIFY(wide.width() <= 800);
        const QSize narrow = r.bar->fit(chrome - 20);
        // Under the chrome's width the bar takes the band's width all the same, and the text line
        // gives up its whole width.
        QCOMPARE(narrow.width(), chrome - 20);
        QCOMPARE(r.window.findChild<QWidget*>("SpoolLine")->width(), 0);
    }
};

// Real widgets are shown and clicked here, so the full application is needed.
QTEST_MAIN(JumpSpoolTest)
#include "jump_spool_test.moc"
