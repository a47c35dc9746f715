// The soft keyboard: the close watch over readings and time, the lift of a field above the
// keys, the browser fallback share, the remembered window height, the desktop stand-in that
// has no keyboard, and the hints that wired fields (passwords above all) hand the platform.
#include "kit/platform.h"
#include "map/soft_keyboard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// A platform keyboard that records what it was asked.
class FakeKeys : public SoftKeyboard::Keys {
public:
    // Both pointers borrow variables of the test, because set_keys takes ownership of the fake and
    // the test still has to read what was recorded.
    QList<SoftKeyboard::Request>* shown;
    int* hides;
    FakeKeys(QList<SoftKeyboard::Request>* s, int* h) : shown(s), hides(h) {}
    bool available() const override { return true; }
    void show(const SoftKeyboard::Request& r) override { shown->append(r); }
    void hide() override { ++*hides; }
    int height() const override { return 0; }
};

// Sets the clock before showing, so the opening is stamped with the given time. The window and
// field are static: they outlive the call, and every show made through here targets the same
// field.
void show_at(qint64 ms)
{
    SoftKeyboard::now_ms = ms;
    static QWidget window;
    window.resize(400, 390);
    static QLineEdit* field = new QLineEdit(&window);
    SoftKeyboard::show_for(field);
}

}  // namespace

// SoftKeyboard keeps its state in statics, so the tests share it and rely on init() for a clean
// start. The usual order is to show a field at a chosen time, then set the overrides or move the
// clock, then ask for the result.
class SoftKeyboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so an override set by one row cannot leak into
    // the next.
    void init()
    {
        SoftKeyboard::reset();
        SoftKeyboard::set_keys(nullptr);
        SoftKeyboard::test_share = -2.0;
        SoftKeyboard::test_top = 0.0;
        SoftKeyboard::test_shrunk = false;
        SoftKeyboard::test_window_h = -1;
        SoftKeyboard::test_touchscreen = -1;
        // Makes the desktop count as a touch client; without it show_for would do nothing.
        Platform::set_user_args(QStringList{"--touch"});
    }

    void close_watch_data()
    {
        QTest::addColumn<QList<QPointF>>("readings");  // (share, ms)
        QTest::addColumn<bool>("up");
        // Zero before any positive share means the keys are still on their way, so even five
        // seconds of it does not close.
        QTest::newRow("zeros while opening") << QList<QPointF>{{0, 0}, {0, 5000}} << true;
        // Once the keys were seen, zero has to last 300 ms to close: here from 100 to 400.
        QTest::newRow("seen, then put away") << QList<QPointF>{{0.4, 0}, {0, 100}, {0, 400}} << false;
        // The 0.4 at 200 restarts the wait, so the zeros run from 250 to 549, which is 299 ms and
        // one short of closing.
        QTest::newRow("seen again inside the wait") << QList<QPointF>{{0.4, 0}, {0, 100}, {0.4, 200}, {0, 250}, {0, 549}}
                                                 << true;
        QTest::newRow("never reached a text input") << QList<QPointF>{{-1, 0}, {-1, 300}, {-1, 600}} << false;
        QTest::newRow("probe found the input") << QList<QPointF>{{-1, 0}, {-1, 299}, {0, 350}, {0, 5000}} << true;
        // Losing the input at 350 does not close at once, although more than 300 ms have passed
        // since the opening; the reading at 100 broke the first run.
        QTest::newRow("lost input, still waiting") << QList<QPointF>{{-1, 0}, {0, 100}, {-1, 350}} << true;
    }
    void close_watch()
    {
        QFETCH(QList<QPointF>, readings);
        QFETCH(bool, up);
        show_at(0);
        QVERIFY(SoftKeyboard::up);
        bool still = true;
        // Only the last answer is kept, so a watch that closed early must go on answering false
        // for later readings.
        for (const QPointF& r : readings) still = SoftKeyboard::_watch(r.x(), qint64(r.y()));
        QCOMPARE(still, up);
        QCOMPARE(SoftKeyboard::up, up);
    }

    void lift_data()
    {
        QTest::addColumn<double>("view_h");
        QTest::addColumn<double>("keys_h");
        QTest::addColumn<double>("band_top");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<double>("field_top");
        QTest::addColumn<double>("lift");
        // The keys leave 390 - 180 = 210. The field ends at 344 and must end 8 above the keys, at
        // 202, so it lifts by 142.
        QTest::newRow("field under the keys") << 390.0 << 180.0 << 0.0 << false << 300.0 << 142.0;
        QTest::newRow("field over the keys") << 390.0 << 180.0 << 0.0 << false << 20.0 << 0.0;
        // A negative lift pushes the field down: from 30 to 64, which is 4 below the band's top at
        // 60.
        QTest::newRow("band under a panned top") << 390.0 << 180.0 << 60.0 << false << 30.0 << -34.0;
        // Only 30 is left for a field 44 high, so its top wins: 200 - 196 = 4, and its lower part
        // stays covered.
        QTest::newRow("band shorter than the field") << 390.0 << 360.0 << 0.0 << false << 200.0 << 196.0;
        // The window itself has shrunk, so no keys are subtracted: 114 - (78 - 8) = 44.
        QTest::newRow("shrunk window") << 78.0 << 0.0 << 0.0 << true << 70.0 << 44.0;
    }
    void lift()
    {
        QFETCH(double, view_h);
        QFETCH(double, keys_h);
        QFETCH(double, band_top);
        QFETCH(bool, shrunk);
        QFETCH(double, field_top);
        QFETCH(double, lift);
        const QRectF field(100, field_top, 200, 44);
        QCOMPARE(SoftKeyboard::lift(field, view_h), 0.0);  // keyboard down
        show_at(0);
        // The overrides are shares of the view height, so the pixel values of the row are divided
        // by it.
        SoftKeyboard::test_share = keys_h / view_h;
        SoftKeyboard::test_top = band_top / view_h;
        SoftKeyboard::test_shrunk = shrunk;
        SoftKeyboard::now_ms = 50;
        QCOMPARE(SoftKeyboard::lift(field, view_h), lift);
        // Holds for the zero lift row too: active means the keyboard is up, not that the field had
        // to move.
        QVERIFY(SoftKeyboard::active(view_h));
    }

    void fallback()
    {
        // Landscape: covers at least 75 % plus the room above; portrait: half.
        QVERIFY(SoftKeyboard::fallback_share({2400, 1080}) >= 0.75 + SoftKeyboard::ABOVE / 1080.0);
        QCOMPARE(SoftKeyboard::fallback_share({1080, 2400}), 0.5);
    }

    // The window height from before the keyboard survives moving from one field to the next.
    void remembered_window()
    {
        SoftKeyboard::test_window_h = 390;
        show_at(0);
        QCOMPARE(SoftKeyboard::remembered_window_h(), 390);
        SoftKeyboard::now_ms = 1000;
        SoftKeyboard::hide();
        SoftKeyboard::test_window_h = 200;
        // Only 299 ms after the hide, the 200 is taken for a window still squeezed by the
        // keyboard, and 390 stays.
        show_at(1299);
        QCOMPARE(SoftKeyboard::remembered_window_h(), 390);
        SoftKeyboard::now_ms = 2000;
        SoftKeyboard::hide();
        SoftKeyboard::test_window_h = 300;
        // 5100 ms after the hide the window has had time to settle, so its present height is
        // taken.
        show_at(7100);
        QCOMPARE(SoftKeyboard::remembered_window_h(), 300);
    }

    // The desktop stand-in answers "no keyboard": nothing is covered and nothing lifts.
    void desktop_stand_in()
    {
        QVERIFY(!SoftKeyboard::keys().available());
        show_at(0);
        SoftKeyboard::now_ms = 10;
        QCOMPARE(SoftKeyboard::height(390), 0);
        QCOMPARE(SoftKeyboard::lift(QRectF(100, 300, 200, 44), 390), 0.0);
        // Not a touch client: no show at all.
        SoftKeyboard::reset();
        Platform::set_user_args(QStringList());
        // Both signs of touch have to go, the argument and the touchscreen, before show_for
        // refuses.
        SoftKeyboard::test_touchscreen = 0;
        show_at(0);
        QVERIFY(!SoftKeyboard::up);
        QCOMPARE(SoftKeyboard::asks, 0);
    }

    // Wired fields hand the platform their hints; a password is hidden and never predicted.
    void wired_fields()
    {
        QList<SoftKeyboard::Request> shown;
        int hides = 0;
        SoftKeyboard::set_keys(std::make_unique<FakeKeys>(&shown, &hides));
        QWidget window;
        window.resize(400, 300);
        auto* name = new QLineEdit(&window);
        auto* pass = new QLineEdit(&window);
        auto* note = new QPlainTextEdit(&window);
        name->setMaxLength(24);
        SoftKeyboard::wire(name);
        SoftKeyboard::wire(pass, SoftKeyboard::Type::Password);
        SoftKeyboard::wire(note);
        QCOMPARE(pass->property(SoftKeyboard::META).toBool(), true);

        name->setText("Vela");
        SoftKeyboard::show_for(name);
        SoftKeyboard::show_for(pass);
        SoftKeyboard::show_for(note);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].max_length, 24);
        // setText leaves the cursor behind the last letter, so the caret of "Vela" is 4.
        QCOMPARE(shown[0].caret, 4);
        QCOMPARE(shown[0].text, QStringLiteral("Vela"));
        const Qt::InputMethodHints hints = shown[1].hints;
        QVERIFY(hints.testFlag(Qt::ImhHiddenText));
        QVERIFY(hints.testFlag(Qt::ImhNoPredictiveText));
        QVERIFY(hints.testFlag(Qt::ImhSensitiveData));
        QVERIFY(pass->inputMethodHints().testFlag(Qt::ImhHiddenText));
        QCOMPARE(shown[1].type, SoftKeyboard::Type::Password);
        QVERIFY(!shown[0].hints.testFlag(Qt::ImhHiddenText));
        QVERIFY(shown[2].multi_line);

        // Submitting a one-line field puts the keyboard away.
        SoftKeyboard::show_for(name);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!SoftKeyboard::up);
        // Exactly one hide also proves that moving from field to field above did not put the
        // keyboard away in between.
        QCOMPARE(hides, 1);
    }
};

QTEST_MAIN(SoftKeyboardTest)
#include "soft_keyboard_test.moc"
