// Phone mode: the decision table, the view arguments and the switch of a live tree.

#include "engine/frame_loop.h"
#include "kit/kit_button.h"
#include "kit/platform.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

// Checks when the kit counts as a phone, how its command-line arguments are read, and how a live
// widget tree changes size when the mode flips and returns. Arguments, window scale and the
// current tree are static state in Platform and Kit, so init() resets them before each test
// function and each data row. A slot ending in _data fills the table for the slot of the same
// name. The live tests need a fixed order: set the arguments, call apply_view_arg, then
// sync_phone. Work the kit puts off to the end of a frame runs when a test calls run_frame.
class TestPhone : public QObject {
    Q_OBJECT

private:
    // Shared by the tests as the root of the tree. It outlives each of them, so a test that adds a
    // child must delete it, or later tests would find it there.
    QWidget window_;

    // Puts the shared state back to no arguments, scale 0.0, no phone memory and a 1280x720
    // window. The window size matters because forced_view_headless compares against it.
    void reset()
    {
        Platform::set_user_args(QStringList{});
        Kit::set_window_scale(0.0);
        Kit::_reset_phone();
        Kit::set_tree(&window_);
        window_.resize(1280, 720);
    }

private Q_SLOTS:
    // With the loop in manual mode no frame can pass between two lines of a test.
    // switch_round_trip depends on this: it reads a late label at 13 px first and at 16 px after
    // run_frame.
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }
    void init() { reset(); }
    // The kit is given window_ as its tree, and window_ dies with this object, so the tree is
    // cleared here.
    void cleanupTestCase()
    {
        reset();
        Kit::set_tree(nullptr);
    }

    // At a scale of 1.8 a low landscape view is a phone, while a tall or portrait one is not. At
    // 0.9 the same 800x480 view stays desktop, so size in pixels alone does not decide.
    void decision_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("phone");
        const QStringList none;
        QTest::newRow("phone size, landscape low") << 1.8 << none << QSize(1200, 500) << true;
        QTest::newRow("phone size, 900x700") << 1.8 << none << QSize(900, 700) << false;
        QTest::newRow("phone size, portrait") << 1.8 << none << QSize(500, 900) << false;
        QTest::newRow("phone size, small") << 1.8 << none << QSize(800, 480) << true;
        QTest::newRow("desktop size") << 0.9 << none << QSize(800, 480) << false;
        QTest::newRow("desktop size, low") << 0.9 << none << QSize(1200, 500) << false;
        QTest::newRow("view 800x480") << 1.0 << QStringList{"--view=800x480"} << QSize(800, 480) << true;
        // The forced view wins over the size passed in: 800x480 would be a phone, but the argument
        // says 1280x720.
        QTest::newRow("view 1280x720") << 1.0 << QStringList{"--view=1280x720"} << QSize(800, 480) << false;
        // This row and the next differ in height alone, so at this width the limit for a forced
        // view lies from 560 up to, but not including, 600.
        QTest::newRow("view 1280x560") << 1.0 << QStringList{"--view=1280x560"} << QSize(1280, 560) << true;
        QTest::newRow("view 1280x600") << 1.0 << QStringList{"--view=1280x600"} << QSize(1280, 600) << false;
        // A scale given by hand does not make a phone. Scale 1.8 with 800x480 is true in the row
        // without arguments and false here.
        QTest::newRow("scale arg 1.8 alone") << 1.8 << QStringList{"--scale=1.8"} << QSize(800, 480) << false;
        // 100 is under the smallest side parse_view accepts, so the argument counts as absent and
        // scale 1.0 gives desktop.
        QTest::newRow("bad view ignored") << 1.0 << QStringList{"--view=100x100"} << QSize(800, 480) << false;
        // A value that cannot be parsed is skipped and the search goes on, so 900x500 decides.
        QTest::newRow("later view counts") << 1.0 << QStringList{"--view=nope", "--view=900x500"} << QSize(900, 500)
                                            << true;
        // An ignored --scale=0 must leave the same answer as no argument, which is true, and not
        // the false that a valid --scale gives.
        QTest::newRow("zero scale ignored") << 1.8 << QStringList{"--scale=0"} << QSize(800, 480) << true;
    }

    void decision()
    {
        QFETCH(double, scale);
        QFETCH(QStringList, args);
        QFETCH(QSize, view);
        QFETCH(bool, phone);
        Kit::set_window_scale(scale);
        Platform::set_user_args(args);
        QCOMPARE(Kit::phone_mode(QSizeF(view)), phone);
    }

    // Scale 1.8 and 800x480 make a phone when a tree is set, so the missing tree alone turns the
    // answer to desktop. The canvas falls back to 1280x720. The next init() sets the tree again.
    void no_tree_is_desktop()
    {
        Kit::set_tree(nullptr);
        Kit::set_window_scale(1.8);
        QVERIFY(!Kit::phone_scale_on());
        QVERIFY(!Kit::phone_mode(QSizeF(800, 480)));
        QCOMPARE(Kit::view_rect(), QRectF(0, 0, 1280, 720));
    }

    // A size of 0x0 is the answer for refused text. The rows show both ends: 240 and 4096 pass,
    // 239 and 4097 do not.
    void parse_view_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("want");
        QTest::newRow("plain") << "800x480" << QSize(800, 480);
        QTest::newRow("blanks and capital") << " 800X480 " << QSize(800, 480);
        QTest::newRow("three parts") << "800x480x2" << QSize(0, 0);
        QTest::newRow("too narrow") << "239x500" << QSize(0, 0);
        QTest::newRow("edges") << "240x4096" << QSize(240, 4096);
        QTest::newRow("too large") << "4097x500" << QSize(0, 0);
        QTest::newRow("not a number") << "80ax480" << QSize(0, 0);
        // Both parts must be whole numbers; 800.5 is refused, not rounded.
        QTest::newRow("fraction") << "800.5x480" << QSize(0, 0);
        QTest::newRow("empty") << "" << QSize(0, 0);
    }

    void parse_view()
    {
        QFETCH(QString, text);
        QFETCH(QSize, want);
        QCOMPARE(Kit::parse_view(text), want);
    }

    // A result of 0.0 means that no argument sets the scale. Valid values are clamped to the range
    // 0.5 to 2.0.
    void scale_arg_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("want");
        QTest::newRow("none") << QStringList{} << 0.0;
        QTest::newRow("3 clamps") << QStringList{"--scale=3"} << 2.0;
        QTest::newRow("0.2 clamps") << QStringList{"--scale=0.2"} << 0.5;
        // Zero is dropped before clamping; otherwise it would come out as 0.5.
        QTest::newRow("0 ignored") << QStringList{"--scale=0"} << 0.0;
        QTest::newRow("negative then valid") << QStringList{"--scale=-1", "--scale=1.2"} << 1.2;
        // A view without a scale brings its own: 0.9 for this desktop size and 1.0 for the small
        // one below.
        QTest::newRow("desktop view") << QStringList{"--view=1280x720"} << 0.9;
        QTest::newRow("small view") << QStringList{"--view=800x480"} << 1.0;
        // An explicit scale wins even when it comes after the view.
        QTest::newRow("scale beats view") << QStringList{"--view=800x480", "--scale=1.5"} << 1.5;
    }

    void scale_arg()
    {
        QFETCH(QStringList, args);
        QFETCH(double, want);
        QCOMPARE(Kit::scale_arg_of(args), want);
    }

    // The steps are a table, not a factor: 11 gives 13, while 24 stays 24. Both 15 and 18 give 20,
    // so a phone size does not tell which base size it came from.
    void metrics()
    {
        QCOMPARE(Kit::phone_px(11), 13);
        QCOMPARE(Kit::phone_px(13), 16);
        QCOMPARE(Kit::phone_px(14), 17);
        QCOMPARE(Kit::phone_px(15), 20);
        QCOMPARE(Kit::phone_px(18), 20);
        QCOMPARE(Kit::phone_px(24), 24);
        QCOMPARE(Kit::dock_rest_h(true), 56.0);
        QCOMPARE(Kit::dock_rest_h(false), 62.0);
        QCOMPARE(Kit::dock_lift_h(true), 94.0);
        QCOMPARE(Kit::dock_lift_h(false), 72.0);
        QCOMPARE(Kit::dock_float(false), 10.0);
    }

    void forced_view_headless()
    {
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window_);
        // Headless: the window keeps its size, the canvas takes the view.
        QCOMPARE(window_.size(), QSize(1280, 720));
        QCOMPARE(Kit::view_rect(), QRectF(0, 0, 800, 480));
        // The window is still 1280x720 here, so the forced canvas and not the window makes this a
        // phone.
        QVERIFY(Kit::phone());
    }

    // Follows one tree through phone on, an unchanged second sync, controls added late, and phone
    // off. The widgets differ in one trait each, so every check below isolates a rule.
    void switch_round_trip()
    {
        auto* root = new QWidget(&window_);
        auto* box = new QVBoxLayout(root);
        TipLabel* kit_label = Kit::label("Kit", Pal::BODY_PX);
        box->addWidget(kit_label);
        auto* own13 = new QLabel("13");
        own13->setFont(Kit::sized(QFont(), 13));
        box->addWidget(own13);
        auto* own14 = new QLabel("14");
        own14->setFont(Kit::sized(QFont(), 14));
        box->addWidget(own14);
        // Has no font of its own. The switch must leave it that way, or it would stop following
        // the theme; the WA_SetFont check below proves it.
        auto* plain = new QLabel("theme sized");
        box->addWidget(plain);
        auto* button = new KitButton();
        button->setMinimumSize(30, 20);
        box->addWidget(button);
        auto* kept = new KitButton();
        kept->setMinimumSize(30, 20);
        // Opts this button out: it stays 30x20 while its twin above grows to 44x44.
        kept->setProperty("phone_keep", true);
        box->addWidget(kept);
        auto* spin = new QSpinBox();
        box->addWidget(spin);
        auto* help = new QLabel("help");
        help->setProperty("kit_help_line", true);
        box->addWidget(help);
        auto* owner_set = new QLabel("owner");
        owner_set->setFont(Kit::sized(QFont(), 13));
        box->addWidget(owner_set);
        QCOMPARE(kit_label->font().pixelSize(), 12);

        QVERIFY(Kit::tap_target(button));
        QVERIFY(Kit::tap_target(spin));
        // The spin box is the target as a whole; its inner line edit must not be given a minimum
        // of its own.
        QVERIFY(!Kit::tap_target(spin->findChild<QLineEdit*>()));
        QVERIFY(!Kit::tap_target(plain));

        // Phone on.
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window_);
        QVERIFY(Kit::sync_phone(&window_));
        QVERIFY(Kit::phone_sizes());
        QCOMPARE(own13->font().pixelSize(), 16);
        QCOMPARE(own14->font().pixelSize(), 17);
        QCOMPARE(kit_label->font().pixelSize(), 16);
        QVERIFY(!plain->testAttribute(Qt::WA_SetFont));
        QCOMPARE(button->minimumSize(), QSize(44, 44));
        QCOMPARE(kept->minimumSize(), QSize(30, 20));
        QVERIFY(spin->minimumSize().height() >= 44);
        QVERIFY(help->isHidden());

        // An unchanged mode touches nothing.
        own13->setFont(Kit::sized(QFont(), 16));
        button->setMinimumSize(50, 50);
        // The return value says whether phone mode is on, not whether it changed, so it is true
        // again here.
        QVERIFY(Kit::sync_phone(&window_));
        QCOMPARE(button->minimumSize(), QSize(50, 50));
        // Back to the size the switch gave, so that the phone-off check below sees a button whose
        // size its owner left alone.
        button->setMinimumSize(44, 44);

        // A size the owner set on the phone stays.
        owner_set->setFont(Kit::sized(QFont(), 15));

        // A control added now gets phone sizes after the end of the frame.
        auto* late = new QLabel("late");
        late->setFont(Kit::sized(QFont(), 13));
        auto* late_button = new KitButton();
        late_button->setMinimumSize(30, 20);
        auto* late_help = new QLabel("late help");
        late_help->setProperty("kit_help_line", true);
        box->addWidget(late);
        box->addWidget(late_button);
        box->addWidget(late_help);
        // Still the base size: new controls are handled once the frame ends, which gives the owner
        // time to finish setting them up.
        QCOMPARE(late->font().pixelSize(), 13);
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCOMPARE(late->font().pixelSize(), 16);
        QCOMPARE(late_button->minimumSize(), QSize(44, 44));
        QVERIFY(late_help->isHidden());

        // tap_min while phone sizes are on.
        auto* sized = new KitButton(root);
        // The wanted 20x10 is raised to 44x44 and remembered in phone_min, from which phone off
        // restores it.
        QCOMPARE(Kit::tap_min(sized, QSize(20, 10)), QSize(44, 44));
        QCOMPARE(sized->property("phone_min").toSize(), QSize(20, 10));

        // Phone off.
        Platform::set_user_args(QStringList{});
        QVERIFY(!Kit::sync_phone(&window_));
        QCOMPARE(own13->font().pixelSize(), 13);
        QCOMPARE(own14->font().pixelSize(), 14);
        QCOMPARE(kit_label->font().pixelSize(), 13);
        QCOMPARE(owner_set->font().pixelSize(), 15);
        QCOMPARE(button->minimumSize(), QSize(30, 20));
        QCOMPARE(late_button->minimumSize(), QSize(30, 20));
        QCOMPARE(sized->minimumSize(), QSize(20, 10));
        QCOMPARE(kept->minimumSize(), QSize(30, 20));
        QVERIFY(!help->isHidden());
        // The remembered base must go as well; a stale one could bring back an old size at a later
        // switch.
        QVERIFY(!button->property("phone_min").isValid());
        // No control may still be waiting for phone sizes once the mode is off.
        QVERIFY(Kit::_phone_due.isEmpty());

        // Off again: tap_min gives the base itself.
        QCOMPARE(Kit::tap_min(sized, QSize(20, 10)), QSize(20, 10));
        delete root;
    }

    // Small text has a higher floor in dense rows and in capitals: 11 gives 13 for a plain label
    // but 14 for a marked one. At 13 the mark changes nothing, as both ways give 16.
    void phone_text_exceptions()
    {
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window_);
        auto* root = new QWidget(&window_);
        auto* box = new QVBoxLayout(root);
        // Adding the label to the box gives it root as its parent, so deleting root frees it.
        auto make = [box](int px) {
            auto* l = new QLabel("x");
            l->setFont(Kit::sized(QFont(), px));
            box->addWidget(l);
            return l;
        };
        QLabel* small = make(11);
        QLabel* dense = make(11);
        dense->setProperty(Kit::PHONE_ROW, true);
        QLabel* upper = make(11);
        upper->setProperty("kit_upper", true);
        QLabel* dense13 = make(13);
        dense13->setProperty(Kit::PHONE_ROW, true);
        QLabel* late_dense = make(11);
        QVERIFY(Kit::sync_phone(&window_));
        QCOMPARE(small->font().pixelSize(), 13);
        QCOMPARE(dense->font().pixelSize(), 14);
        QCOMPARE(upper->font().pixelSize(), 14);
        QCOMPARE(dense13->font().pixelSize(), 16);
        QCOMPARE(late_dense->font().pixelSize(), 13);
        // Marking a row dense after the switch takes effect at once.
        QCOMPARE(Kit::phone_row({late_dense}), static_cast<QWidget*>(late_dense));
        QCOMPARE(late_dense->font().pixelSize(), 14);
        QCOMPARE(Kit::phone_row({}), nullptr);
        // A condensed face counts as capital-letter text.
        QFont condensed("Barlow Condensed");
        QVERIFY(Kit::condensed_font(condensed));
        QVERIFY(!Kit::condensed_font(QFont("DejaVu Sans")));
        delete root;
    }
};

// Creates the QApplication before the test object. That order is needed because window_ is a
// member and a QWidget cannot exist without the application.
QTEST_MAIN(TestPhone)
#include "test_phone.moc"
