// The kit's tween: easing to the end on the frame tick, still forms, owners and replacement.

#include "engine/frame_loop.h"
#include "kit/kit_motion.h"
#include "kit/kit_tween.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QPointer>
#include <QtTest>

namespace {

// What a tween reported: every value and the done calls.
struct Seen {
    QList<double> values;
    int done = 0;
    std::function<void(double)> on_value()
    {
        // Holds a pointer to this Seen, so the Seen must stay in place for as long as the tween
        // can report.
        return [this](double v) { values << v; };
    }
    std::function<void()> on_done()
    {
        return [this] { ++done; };
    }
};

engine::FrameLoop& loop() { return engine::FrameLoop::instance(); }

}  // namespace

class TestTween : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Time moves through the advance() calls of the tests, so elapsed seconds are exact and no
    // test waits on the clock.
    void initTestCase() { loop().set_manual(true); }
    void cleanup()
    {
        // These settings are global. They are reset here and not at the end of a test, because a
        // failing check returns early and would leave them set for the next one.
        Kit::reduce_motion = false;
        Platform::set_user_args(QStringList{});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void reaches_the_end_data()
    {
        QTest::addColumn<int>("ease");
        QTest::addColumn<double>("half");  // the value at half time, from 0 to 1
        // Out is 1 - (1 - t)^4, so at t = 0.5 it gives 1 - 0.0625 = 0.9375; In is t^4 and gives
        // 0.0625.
        QTest::newRow("quartic out") << int(KitMotion::Ease::Out) << 0.9375;
        QTest::newRow("quartic in") << int(KitMotion::Ease::In) << 0.0625;
        QTest::newRow("in-out") << int(KitMotion::Ease::InOut) << 0.5;
        QTest::newRow("linear") << int(KitMotion::Ease::Linear) << 0.5;
        // The quadratic form, 1 - 0.5^2 = 0.75.
        QTest::newRow("press down") << int(KitMotion::Ease::OutQuad) << 0.75;
        // Overshoots before it settles: 1 - 2.70158 / 8 + 1.70158 / 4 = 1.0876975. On the 10 to 20
        // range below that is 20.876975, so values may leave the range between start and end.
        QTest::newRow("press back, past the end") << int(KitMotion::Ease::OutBack) << 1.0876975;
    }
    void reaches_the_end()
    {
        QFETCH(int, ease);
        QFETCH(double, half);
        QObject owner;
        Seen seen;
        KitTween* t = KitMotion::tween(&owner, 0.2, 10.0, 20.0, seen.on_value(), seen.on_done(),
                                       {.ease = KitMotion::Ease(ease)});
        // Tells later whether the tween was freed, which the raw pointer cannot.
        QPointer<KitTween> alive(t);
        QCOMPARE(seen.values, QList<double>{10.0});  // the start value at once
        // Four frames of 0.025 s make 0.1 s, half of the 0.2 s length.
        loop().advance(0.1, 0.025);
        // For the quartic out row this is 10 + 10 * 0.9375 = 19.375.
        QVERIFY(std::abs(seen.values.last() - (10.0 + 10.0 * half)) < 1e-6);
        QVERIFY(t->running());
        QCOMPARE(seen.done, 0);
        // Frame times that add up to the length end it on the exact end value, once.
        loop().advance(0.1, 1.0 / 60);
        QCOMPARE(seen.values.last(), 20.0);
        QCOMPARE(seen.done, 1);
        // Further frames must add neither a value nor a second done call.
        const qsizetype count = seen.values.size();
        loop().advance(0.2);
        QCOMPARE(seen.values.size(), count);
        QCOMPARE(seen.done, 1);
        // The finished tween is freed by a deferred delete. No event loop runs here, so the posted
        // delete has to be sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QVERIFY(!KitMotion::tween_of(&owner));
    }

    void still_forms_data()
    {
        QTest::addColumn<int>("still");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("instant");
        QTest::addColumn<bool>("jumps");
        // Still names what turns a tween into a jump: Reduced gives way to reduced motion and to
        // the instant interface, Instant to the instant interface alone, and Never to neither.
        QTest::newRow("reduced motion stills a move") << int(KitMotion::Still::Reduced) << true << false << true;
        QTest::newRow("the instant interface stills a move") << int(KitMotion::Still::Reduced) << false << true << true;
        QTest::newRow("a move runs otherwise") << int(KitMotion::Still::Reduced) << false << false << false;
        QTest::newRow("a fade runs under reduced motion") << int(KitMotion::Still::Instant) << true << false << false;
        QTest::newRow("the instant interface stills a fade") << int(KitMotion::Still::Instant) << true << true << true;
        QTest::newRow("the press runs always") << int(KitMotion::Still::Never) << true << true << false;
    }
    void still_forms()
    {
        QFETCH(int, still);
        QFETCH(bool, reduced);
        QFETCH(bool, instant);
        QFETCH(bool, jumps);
        Kit::reduce_motion = reduced;
        // This argument switches the instant interface on; cleanup() takes it away again.
        if (instant) Platform::set_user_args(QStringList{"--self-test"});
        QObject owner;
        Seen seen;
        KitTween* t = KitMotion::tween(&owner, KitMotion::STANDARD, 0.0, 1.0, seen.on_value(), seen.on_done(),
                                       {.still = KitMotion::Still(still)});
        // A still tween stands at its end before any frame runs.
        QCOMPARE(t->done(), jumps);
        // A jump has already reported its end value 1.0, while a running tween has reported just
        // its start value 0.0, both within the tween() call.
        QCOMPARE(seen.values.last(), jumps ? 1.0 : 0.0);
        QCOMPARE(seen.done, jumps ? 1 : 0);
        // One full length ends the running forms. For the jumped ones it shows that frames do not
        // repeat the done call.
        loop().advance(KitMotion::STANDARD);
        QCOMPARE(seen.values.last(), 1.0);
        QCOMPARE(seen.done, 1);
        // More than three values means that it moved frame by frame and did not jump late.
        if (!jumps) QVERIFY(seen.values.size() > 3);
    }

    void a_still_tween_keeps_its_wait()
    {
        Platform::set_user_args(QStringList{"--self-test"});
        QObject owner;
        Seen seen;
        KitTween* t = KitMotion::tween(&owner, 0.6, 1.0, 0.0, seen.on_value(), seen.on_done(), {.delay = 2.0});
        // The requested 0.6 s shrinks to nothing, but the delay of 2.0 s is kept, so stilled
        // motion still comes at its proper time.
        QCOMPARE(t->seconds(), 0.0);
        // At 1.9 s the wait is not over, and not even the start value may be reported.
        loop().advance(1.9);
        QVERIFY(seen.values.isEmpty());
        QCOMPARE(seen.done, 0);
        loop().advance(0.2);
        // At 2.1 s the end value comes alone; the start value 1.0 is skipped.
        QCOMPARE(seen.values, QList<double>{0.0});
        QCOMPARE(seen.done, 1);
    }

    void the_owner_death_ends_it()
    {
        auto* owner = new QObject();
        Seen seen;
        QPointer<KitTween> t = KitMotion::tween(owner, 0.3, 0.0, 1.0, seen.on_value(), seen.on_done());
        loop().advance(0.1);
        const qsizetype count = seen.values.size();
        // Makes sure the tween was really running, or the unchanged count further down would prove
        // nothing.
        QVERIFY(count > 1);
        delete owner;
        // The tween goes together with its owner, at once and without a deferred delete.
        QVERIFY(!t);
        loop().advance(0.5);
        QCOMPARE(seen.values.size(), count);
        QCOMPARE(seen.done, 0);
        // A dead owner must not leave a null entry behind in the hub.
        QVERIFY(!KitMotion::hub()->tweens.contains(nullptr));
    }

    void a_new_tween_replaces_the_old()
    {
        QObject owner;
        Seen first, second, other;
        KitTween* a = KitMotion::tween(&owner, 0.3, 0.0, 1.0, first.on_value(), first.on_done());
        loop().advance(0.1);
        // Neither call names a key, so both use the default one and the second takes the place of
        // the first.
        KitTween* b = KitMotion::tween(&owner, 0.3, 5.0, 6.0, second.on_value(), second.on_done());
        // Another key of the same owner runs beside it.
        KitMotion::tween(&owner, 0.3, 0.0, 1.0, other.on_value(), other.on_done(), {.key = "other"});
        // done() is also true for a tween that was replaced, so it does not mean that the end was
        // reached.
        QVERIFY(a->done());
        // Without a key the lookup finds the default tween, even though "other" was started later.
        QCOMPARE(KitMotion::tween_of(&owner), b);
        const qsizetype stopped_at = first.values.size();
        loop().advance(0.35);
        // The replaced tween stops where it stood: no end value, no done call.
        QCOMPARE(first.values.size(), stopped_at);
        QVERIFY(first.values.last() < 1.0);
        QCOMPARE(first.done, 0);
        // The new tween starts from its own 5.0 and not from where the old one stood.
        QCOMPARE(second.values.first(), 5.0);
        QCOMPARE(second.values.last(), 6.0);
        QCOMPARE(second.done, 1);
        QCOMPARE(other.done, 1);
    }

    void pause_holds_it()
    {
        QObject owner;
        Seen seen;
        KitTween* t = KitMotion::tween(&owner, 0.2, 0.0, 1.0, seen.on_value(), seen.on_done());
        loop().advance(0.1);
        t->pause();
        const double held = seen.values.last();
        // Five times the whole length, so a tween that ignored the pause would have ended.
        loop().advance(1.0);
        QCOMPARE(seen.values.last(), held);
        QCOMPARE(t->elapsed(), 0.1);
        t->play();
        // Paused time does not count: 0.1 s before and 0.1 s after the pause make up the 0.2 s
        // length.
        loop().advance(0.1);
        QCOMPARE(seen.values.last(), 1.0);
        QCOMPARE(seen.done, 1);
    }

    void a_done_call_may_free_the_owner()
    {
        auto* owner = new QObject();
        QPointer<QObject> guard(owner);
        // Deleting the owner also deletes the tween whose done call is still running, so the tween
        // must not touch itself after that call. The empty value callback has to be accepted too.
        KitMotion::tween(owner, 0.1, 0.0, 1.0, {}, [owner] { delete owner; });
        loop().advance(0.2);
        QVERIFY(!guard);
        // One more advance shows that the loop kept nothing of the freed tween.
        loop().advance(0.1);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestTween t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_tween.moc"
