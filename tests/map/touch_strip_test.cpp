// The touch strip and long-press tooltips: the strip's faces on a desktop and a phone, the
// phone metrics per preset, its place, its tooltips after a rebinding and the Queue toggle;
// tooltip durations, which controls show one, the owner walk, the placement beside the
// finger, a read that never clicks, and the press ring's life.
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "map/keymap.h"
#include "map/touch_input.h"
#include "map/touch_strip.h"
#include "map/touch_tips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTreeWidget>
#include "kit/tip_card_host.h"
#include <QPointer>
#include <QtTest>

// Runs the touch strip and the long-press tooltips as live widgets and reads back their sizes,
// texts and rectangles. Strip tests build a TouchStrip around a callback that receives button ids,
// then change its layout through fit_strip. Tooltip tests drive TouchTips by hand: long_tip takes
// a point in the root widget, and the clock is set by writing now_ms before poll. Key bindings,
// the current TouchInput, the card maker and the frame loop's manual mode outlive a test, so each
// is put back at the test's end or by init.
class TouchStripTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and data row, so the K binding set in
    // tips_follow_the_key_map does not reach another test.
    void init() { Keymap::reset_all(); }

    void faces()
    {
        // Declared before the strip because the callback captures it by reference.
        QStringList ran;
        TouchStrip strip([&](const QString& id) { ran << id; });
        // One column: five buttons of 40 and four gaps of 4 give 5 * 40 + 4 * 4 = 216.
        QCOMPARE(strip.grid_size(), QSize(84, 216));
        QCOMPARE(strip.button("center")->size(), QSize(84, 40));
        strip.fit_strip(true);
        QCOMPARE(strip.columns(), 2);
        QCOMPARE(strip.grid_size(), QSize(156, 140));
        QCOMPARE(strip.grid_size(), TouchStrip::strip_size(true));
        strip.fit_strip(false);
        QCOMPARE(strip.grid_size(), TouchStrip::strip_size(false));

        strip.button("center")->click();
        strip.button("cancel")->click();
        QCOMPARE(ran, (QStringList{"center", "cancel"}));
        TouchInput touch;
        TouchInput::set_current(&touch);
        // Queue flips queue_on on the current TouchInput and does not go through the callback, so
        // the list still holds two ids.
        strip.button("queue")->click();
        QVERIFY(touch.queue_on);
        QCOMPARE(ran.size(), 2);
        strip.button("queue")->click();
        QVERIFY(!touch.queue_on);
        // The static pointer must not outlive the local touch object it refers to.
        TouchInput::set_current(nullptr);
    }

    // A default QSize is invalid, and an invalid face marks the rows where no metrics may come
    // back: an unknown preset, a scale of 1.2, and one or six columns.
    void phone_metrics_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("face");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QSize>("size");
        // Five buttons in two columns need three rows: 2 * 76 + 4 = 156 wide, 3 * 44 + 2 * 4 = 140
        // high.
        QTest::newRow("standard") << "standard" << 1.0 << 2 << QSize(76, 44) << 4 << QSize(156, 140);
        // Three columns need two rows: 3 * 60 + 2 * 2 = 184 wide, 2 * 44 + 2 = 90 high. The face
        // stays 44 high although the scale is 0.9.
        QTest::newRow("compact, 0.9, three columns") << "compact" << 0.9 << 3 << QSize(60, 44) << 2 << QSize(184, 90);
        QTest::newRow("left handed, 0.9") << "left_handed" << 0.9 << 2 << QSize(69, 44) << 4 << QSize(142, 140);
        QTest::newRow("unknown preset") << "tilted" << 1.0 << 2 << QSize() << 0 << QSize();
        QTest::newRow("scale 1.2") << "standard" << 1.2 << 2 << QSize() << 0 << QSize();
        QTest::newRow("one column") << "standard" << 1.0 << 1 << QSize() << 0 << QSize();
        QTest::newRow("six columns") << "standard" << 1.0 << 6 << QSize() << 0 << QSize();
    }
    void phone_metrics()
    {
        QFETCH(QString, preset);
        QFETCH(double, scale);
        QFETCH(int, columns);
        QFETCH(QSize, face);
        QFETCH(int, gap);
        QFETCH(QSize, size);
        TouchStrip strip({});
        // Buttons no larger than the faces.
        for (const char* id : {"regroup", "cancel", "center", "ship_next", "queue"}) strip.button(id)->setText("x");
        const auto m = strip.phone_strip_metrics(preset, scale, columns);
        // The result is optional, and the validity of the expected face says whether it should
        // hold a value.
        QCOMPARE(m.has_value(), face.isValid());
        if (!m) return;
        QCOMPARE(m->face, face);
        QCOMPARE(m->gap, gap);
        QCOMPARE(m->size, size);
        // Laying the strip out with these metrics must give the size they announced, so the
        // calculation and the real grid cannot drift apart.
        strip.fit_strip(true, m);
        QCOMPARE(strip.grid_size(), size);
    }

    // Centred between the capsule and the command bar, never above the capsule.
    void place()
    {
        const QRectF centre(292, 0, 696, 720), capsule(300, 0, 660, 48), command(300, 600, 660, 60);
        // The middle between the capsule's bottom at 48 and the command bar's top at 600 is 324;
        // less half of 216 that gives 216, which is 56 + 160.
        QCOMPARE(TouchStrip::strip_rect(centre, capsule, command, false), QRectF(300, 56 + 160, 84, 216));
        const QRectF tight(300, 100, 660, 60);
        // With the command bar at 100 the centred top would be 74 - 108 = -34, so the limit of 8
        // below the capsule applies instead, even though the strip then reaches past the bar's
        // top.
        QCOMPARE(TouchStrip::strip_rect(centre, capsule, tight, false).top(), 56.0);
        // A grid 90 high still gets a rectangle 140 high, the height of the default phone grid;
        // only the width follows the given size.
        QCOMPARE(TouchStrip::strip_rect(centre, capsule, command, true, QSize(184, 90)).size(), QSizeF(184, 140));
    }

    void tips_follow_the_key_map()
    {
        TouchStrip strip({});
        QVERIFY(strip.button("regroup")->toolTip().contains("(G)"));
        QVERIFY(strip.button("queue")->toolTip().contains("(Shift)"));
        // The strip already exists when the binding changes, so refresh_tips is called before its
        // text is read again.
        Keymap::set_binding("regroup", "Key:K");
        strip.refresh_tips();
        QVERIFY(strip.button("regroup")->toolTip().contains("(K)"));
    }

    // The expected times follow 3000 + 40 per character, held at 20000. 20 characters give 3800,
    // 425 reach the limit exactly, and 1000 would give 43000 without it.
    void tip_ms_data()
    {
        QTest::addColumn<int>("chars");
        // The column type has to match the type in QFETCH, hence the explicit qint64 in each row.
        QTest::addColumn<qint64>("ms");
        QTest::newRow("none") << 0 << qint64(3000);
        QTest::newRow("20") << 20 << qint64(3800);
        QTest::newRow("100") << 100 << qint64(7000);
        QTest::newRow("425") << 425 << qint64(20000);
        QTest::newRow("1000") << 1000 << qint64(20000);
    }
    void tip_ms()
    {
        QFETCH(int, chars);
        QFETCH(qint64, ms);
        QCOMPARE(TouchTips::tip_ms(QString(chars, QLatin1Char('a'))), ms);
    }

    void allowed()
    {
        QSlider slider;
        QLineEdit field;
        QListWidget list;
        QTreeWidget tree;
        QPushButton button;
        QLabel label;
        QWidget marked_on, marked_off, history;
        marked_on.setProperty("touch_tip", true);
        marked_off.setProperty("touch_tip", false);
        // The history mark wins over touch_tip: this widget sets both to true and is still
        // refused.
        history.setProperty("workspace_history_hold", true);
        history.setProperty("touch_tip", true);
        for (QWidget* w : QList<QWidget*>{&slider, &field, &list, &tree, &marked_off, &history})
            QVERIFY2(!TouchTips::tip_allowed(w), w->metaObject()->className());
        for (QWidget* w : QList<QWidget*>{&button, &label, &marked_on})
            QVERIFY2(TouchTips::tip_allowed(w), w->metaObject()->className());
    }

    // The walk: a control without a tooltip shows its ancestor's; a pointer-stopping parent
    // ends the walk; a read never clicks; the tooltip stays off small controls and in view.
    void long_tip()
    {
        QWidget root;
        root.resize(400, 300);
        auto* card = new QWidget(&root);
        card->setGeometry(0, 0, 400, 300);
        card->setToolTip("Card: the whole card");
        auto* plain = new QLabel("no tip", card);
        plain->setGeometry(20, 200, 100, 30);
        auto* button = new QPushButton("Go", card);
        button->setGeometry(150, 20, 80, 30);
        button->setToolTip("Go: goes");
        auto* field = new QLineEdit(card);
        field->setGeometry(250, 200, 100, 30);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        TouchTips tips(&root);
        tips.now_ms = 0;

        // The point lies on the label, which has no tooltip, so the walk goes up and returns the
        // card as the owner.
        QCOMPARE(tips.long_tip({30, 210}), card);
        QCOMPARE(tips.tip_text(), QStringLiteral("Card: the whole card"));
        QCOMPARE(tips.long_tip({260, 210}), nullptr);  // a text field shows none

        // The tooltip is read while the button is held down. The release that follows must not
        // count as a click, so the spy stays empty.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(tips.long_tip({160, 30}), button);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
        // Too near the top to go above: it shows below the finger, clear of the button.
        const QRectF at = tips.tip_rect();
        // The button spans 20 to 50 vertically, so the box starts at least 4 below its lower edge.
        QVERIFY(at.top() >= 50 + 4);
        QVERIFY(QRectF(root.rect()).adjusted(8, 8, -8, -8).contains(at));
        // The tooltip was shown at time 0 and has 8 characters, so it lasts 3320: poll keeps it at
        // 3319 and hides it at 3320.
        tips.now_ms = TouchTips::tip_ms("Go: goes") - 1;
        tips.poll();
        QVERIFY(!tips.tip_text().isEmpty());
        tips.now_ms += 1;
        tips.poll();
        QVERIFY(tips.tip_text().isEmpty());

        // With the card's text gone, no widget on the way up has a tooltip, and the walk ends with
        // null.
        card->setToolTip(QString());
        QCOMPARE(tips.long_tip({30, 210}), nullptr);
    }

    // A kit control, whose class makes custom tooltips, shows its card in the box; a plain
    // text does not; hiding frees the card.
    void a_kit_control_shows_its_card()
    {
        // The maker returns null for text without a line break; both tooltips below contain one,
        // so only the control's class decides which of them gets a card.
        TipCardHost::set_card_maker([](const QString& text) -> QWidget* {
            if (!text.contains(QLatin1Char('\n'))) return nullptr;
            auto* card = new QLabel(QStringLiteral("card"));
            card->setObjectName(QStringLiteral("Card"));
            card->setMinimumSize(150, 80);
            return card;
        });
        QWidget root;
        root.resize(400, 300);
        auto* kit = Kit::button(QStringLiteral("Go"), QStringLiteral("Go\nmany lines"), QStringLiteral("quiet"), &root);
        kit->setGeometry(150, 150, 80, 30);
        auto* plain = new QPushButton(QStringLiteral("Plain"), &root);
        plain->setGeometry(20, 150, 80, 30);
        plain->setToolTip(QStringLiteral("Plain\nmany lines"));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        TouchTips tips(&root);
        tips.now_ms = 0;
        QCOMPARE(tips.long_tip({160, 160}), kit);
        // A QPointer turns null when its widget is destroyed, which lets the end of the test see
        // that the card was freed.
        QPointer<QWidget> card = tips.tip_custom();
        QVERIFY(card && card->objectName() == QStringLiteral("Card") && card->isVisible());
        QVERIFY(tips.tip_rect().width() >= 150 + 20 && tips.tip_rect().height() >= 80 + 12);
        QVERIFY(tips.tip_text().isEmpty());
        // A second long press replaces the first tooltip, so the card goes and the plain text
        // takes its place.
        QCOMPARE(tips.long_tip({30, 160}), plain);
        QVERIFY(!tips.tip_custom());
        QCOMPARE(tips.tip_text(), QStringLiteral("Plain\nmany lines"));
        // Deferred deletes are not run without an event loop, so they are delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!card);
        TipCardHost::set_card_maker({});
    }

    void ring_expires()
    {
        auto& loop = engine::FrameLoop::instance();
        // In manual mode the test moves the loop's time itself through advance, so no real waiting
        // is involved.
        loop.set_manual(true);
        QWidget parent;
        QPointer<QWidget> ring = TouchTips::ring(&parent, {100, 100});
        // Converted to QRectF because the centre of an integer QRect is rounded when a side is
        // even.
        QCOMPARE(QRectF(ring->geometry()).center(), QPointF(100, 100));
        loop.advance(0.35);
        // Flushing before the check matters: a ring already queued for deletion at 0.35 would
        // otherwise still look alive. The ring must be gone by 0.45 in total.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ring);
        loop.advance(0.1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ring);
        loop.set_manual(false);
    }
};

QTEST_MAIN(TouchStripTest)
#include "touch_strip_test.moc"
