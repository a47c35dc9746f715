// The fitting sheet's frame: its mode rules and the item card's room, the fit-reset notice with
// its memory in the settings service, the stage (phone arrangement, a fake 3D view's place
// and focus, the 3D switch's epoch, the hero picture), and the thumb bar.

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/fitting_modes.h"
#include "fitting/fitting_stage.h"
#include "facet/ship_view_3d.h"
#include "fitting/stage_art.h"
#include "fitting/thumb_bar.h"
#include "kit/kit.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "tests/support/test_user.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// A 3D view that records what the stage asks of it.
class FakeView : public ShipView3D {
public:
    using ShipView3D::ShipView3D;
    bool show_ship(const Dict& row) override
    {
        ++shows;
        return row.get_text("faction") != QLatin1String("broken");
    }
    void place(const QPointF& at, const QSizeF& size, const QPointF& focus) override
    {
        placed = QRectF(at, size);
        this->focus = focus;
        ++places;
    }
    int shows = 0;
    int places = 0;
    QRectF placed;
    QPointF focus;
};

int epoch_now = 0;
bool three_d = false;

void install_fake()
{
    ShipView3D::install({[](const Dict&) { return three_d; }, [] { return epoch_now; },
                         [](QWidget* parent) -> ShipView3D* { return new FakeView(parent); }});
}

void settle(int frames = 4)
{
    for (int i = 0; i < frames; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 60.0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=800x480")} : QStringList{});
    Kit::_reset_phone();
    if (on) Kit::apply_view_arg(nullptr);
}

}  // namespace

class SheetFrameTest : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.point_client_here());
        engine::FrameLoop::instance().set_manual(true);
    }
    void init() { phone(false); }
    void cleanup()
    {
        ShipView3D::uninstall();
        three_d = false;
        epoch_now = 0;
    }

    // ---- modes ----
    void modes_data()
    {
        QTest::addColumn<double>("inner");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << 900.0 << false << false << true << 1;
        QTest::newRow("wide edge") << 560.0 << false << false << true << 1;
        QTest::newRow("narrow two up") << 540.0 << false << false << false << 2;
        QTest::newRow("narrow one") << 500.0 << false << false << false << 1;
        QTest::newRow("paired") << 900.0 << false << true << false << 1;
        QTest::newRow("phone") << 900.0 << true << false << false << 2;
    }
    void modes()
    {
        QFETCH(double, inner);
        QFETCH(bool, phone);
        QFETCH(bool, paired);
        QFETCH(bool, wide);
        QFETCH(int, columns);
        QCOMPARE(FittingModes::wide(inner, phone, paired), wide);
        QCOMPARE(FittingModes::stat_columns(inner, wide, paired), columns);
    }

    void widths_and_heights()
    {
        QCOMPARE(FittingModes::inner_w(700, 1200, 0, 0), 668.0);
        QCOMPARE(FittingModes::inner_w(0, 1200, 0, 0), 1168.0);
        QCOMPARE(FittingModes::inner_w(0, 0, 900, 0), 868.0);
        QCOMPARE(FittingModes::inner_w(0, 1200, 0, 800), 768.0);
        QCOMPARE(FittingModes::page_w(900, true), 900 - 12 - 256.0);
        QVERIFY(FittingModes::bar_stacks(590, 400, false));
        QVERIFY(!FittingModes::bar_stacks(700, 650, false));
        QVERIFY(FittingModes::bar_stacks(700, 720, false));
        QVERIFY(FittingModes::bar_stacks(900, 100, true));
        QCOMPARE(FittingModes::wide_stage_min(1000, 100), 440.0);
        QCOMPARE(FittingModes::wide_stage_min(400, 200), 300.0);
        QCOMPARE(FittingModes::below_stage(40, true, true, 60), 40 + 8 + 60 + 2 + 68.0);
        QCOMPARE(FittingModes::narrow_stage_min(600, 200, 50), 320.0);
        QCOMPARE(FittingModes::narrow_stage_min(300, 200, 50), 238.0);
        QCOMPARE(FittingModes::narrow_stage_min(220, 200, 50), 220.0);
        QCOMPARE(FittingModes::narrow_stage_min(150, 200, 0), 200.0);
    }

    void inspector_room()
    {
        FittingModes::RoomIn in;
        in.sheet = QRectF(100, 50, 1000, 700);
        in.card_w = 384;
        // The bar cuts the room when room for the card stays above it.
        in.bar = QRectF(120, 500, 600, 40);
        QRectF r = FittingModes::inspector_room(in);
        QCOMPARE(r, QRectF(108, 58, 984, 500 - 6 - 58));
        // A stat column beside the page ends the room left of it.
        in.column_beside = true;
        in.column = QRectF(830, 60, 256, 600);
        r = FittingModes::inspector_room(in);
        QCOMPARE(r.right(), 830 - 12.0);
        // A column too close to the left keeps the whole width.
        in.column = QRectF(300, 60, 256, 600);
        QCOMPARE(FittingModes::inspector_room(in).right(), 1092.0);
        // Slots a card at the room's right end would cover end the room above the tray.
        in.column = QRectF(830, 60, 256, 600);
        in.slots = QRectF(150, 320, 500, 100);
        r = FittingModes::inspector_room(in);
        QCOMPARE(r.bottom(), 320 - 6.0);
        // Not on a phone; there the room keeps the least height instead.
        in.phone = true;
        in.bar = QRectF(120, 100, 600, 40);
        in.list_shows = true;
        in.list = QRectF(120, 90, 600, 60);
        r = FittingModes::inspector_room(in);
        QCOMPARE(r.height(), 120.0);
        // A bar too high gives way to the list's top; the room is never of negative height.
        in.phone = false;
        in.slots = QRectF();
        in.list = QRectF(120, 40, 600, 60);
        QVERIFY(FittingModes::inspector_room(in).height() >= 0);
    }

    void bring_list()
    {
        // In view with room above: nothing moves.
        QCOMPARE(FittingModes::bring_list_scroll(400, 100, 50, 100, 700, 30, false), 30);
        // The first row below the view: scroll by its overhang, rounded up.
        QCOMPARE(FittingModes::bring_list_scroll(680, 100, 50, 100, 700, 30, false), 30 + 32);
        // On a phone never so far that the list comes closer than 120 below the inset top.
        QCOMPARE(FittingModes::bring_list_scroll(680, 100, 50, 100, 700, 30, true), 30 + 32);
        QCOMPARE(FittingModes::bring_list_scroll(200, 100, 50, 100, 150, 30, true), 30 + 22);
    }

    // ---- the fit-reset notice ----
    void notice_close_once()
    {
        user_.open_settings("notice.cfg", true);
        FitResetNotice n;
        const Dict snap{{"name", "Vessa Kade"}, {"fit_reset", Dict{{"ships", 2}, {"modules", 7}}}};
        n.build(snap, false);
        QVERIFY(!n.isHidden());
        QCOMPARE(n.findChild<QLabel*>("NoticeBody")->text(),
                 QStringLiteral("7 modules from 2 ships are in the stash. The wells now take Defense, Offense and Utility modules; nothing was lost."));
        QSignalSpy seen(&n, &FitResetNotice::seen_now);
        auto* got = n.findChild<TipButton*>("NoticeGot");
        got->click();
        got->click();
        QCOMPARE(seen.count(), 1);
        QVERIFY(n.isHidden());
        n.build(snap, false);
        QVERIFY(n.isHidden());
        // A second pilot on this device still sees it; one key per pilot.
        n.build(Dict{{"name", "Orrin Vale"}, {"fit_reset", true}}, false);
        QVERIFY(!n.isHidden());
        QCOMPARE(n.findChild<QLabel*>("NoticeBody")->text(),
                 QStringLiteral("The wells now take Defense, Offense and Utility modules; nothing was lost."));
        n.findChild<TipButton*>("NoticeGot")->click();
        const Var stored = engine::settings().value("ui", "fit_reset_seen");
        QCOMPARE(stored.dict().keys(), (QStringList{"Vessa Kade", "Orrin Vale"}));
        // A phone build: one line, the whole text in the head's tooltip.
        n.build(Dict{{"name", "Third"}, {"fit_reset", Dict{{"modules", 0}}}}, true);
        QVERIFY(n.findChild<QLabel*>("NoticeBody")->isHidden());
        QVERIFY(n.findChild<QLabel*>("NoticeHead")->toolTip().contains("nothing was lost"));
        // Anything but a dictionary or true waits for nothing.
        for (const Var& v : {Var(), Var(false), Var(3), Var(QStringLiteral("yes"))}) {
            n.build(Dict{{"name", "Fourth"}, {"fit_reset", v}}, false);
            QVERIFY(n.isHidden());
        }
    }

    void notice_memory()
    {
        // A name with a newline, "=" and "[" stays one key inside the one value, and the
        // file's other sections stay as they were.
        const QString path = user_.file("memory.cfg");
        QFile::remove(path);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[keys]\nmove=\"Key:M\"\n\n[ui]\nlist_filter_fitting_stash=[\"weapon\", \"all\"]\n");
        }
        const QString odd = QStringLiteral("Ash\n[ui]\nfit_reset_seen = x");
        {
            engine::Settings s(path);
            engine::Settings::Use use(s);
            FitResetNotice::mark(odd);
            QVERIFY(s.flush());
        }
        {
            engine::Settings s(path);
            engine::Settings::Use use(s);
            QVERIFY(FitResetNotice::seen(odd));
            QVERIFY(!FitResetNotice::seen(QStringLiteral("Ash")));
            QCOMPARE(s.value("keys", "move").to_text(), QStringLiteral("Key:M"));
            QCOMPARE(s.value("ui", "list_filter_fitting_stash").to_array().size(), 2);
            QCOMPARE(s.keys("ui").size(), 2);
        }
        // A file that does not load is never written over: the mark lives for the run only.
        const QString broken = user_.file("broken.cfg");
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ui\n\x01\x02 not a settings file = = [\n");
        }
        const QByteArray before = [&] {
            QFile f(broken);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        {
            engine::Settings s(broken);
            engine::Settings::Use use(s);
            QVERIFY(s.load_failed());
            FitResetNotice::mark(QStringLiteral("Vessa Kade"));
            s.flush();
            QVERIFY(FitResetNotice::seen(QStringLiteral("Vessa Kade")));
        }
        QFile f(broken);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // A value that is not a dictionary counts as empty; only an entry of true remembers.
        user_.open_settings("values.cfg", true);
        engine::settings().set_value("ui", "fit_reset_seen", Var(QStringLiteral("Vessa Kade")));
        QVERIFY(!FitResetNotice::seen("Vessa Kade"));
        engine::settings().set_value("ui", "fit_reset_seen", Var(Dict{{"Vessa Kade", 1}}));
        QVERIFY(!FitResetNotice::seen("Vessa Kade"));
        FitResetNotice::mark("Vessa Kade");
        QVERIFY(FitResetNotice::seen("Vessa Kade"));
    }

    // ---- the stage ----
    void phone_layout()
    {
        FittingStage stage;
        stage.resize(700, 400);
        // Off a phone: the tray never moves.
        QVERIFY(!stage.phone_layout(false, 900));
        // A narrow phone: the preview stands above the head; the tray stays.
        phone(true);
        QVERIFY(!stage.phone_layout(true, 600));
        QVERIFY(!stage.tray_beside() && !stage.floor_beside());
        // A wide phone: side by side, the tray beside only while the dock bar is lifted.
        QVERIFY(!stage.phone_layout(true, 800));
        QVERIFY(stage.floor_beside() && !stage.tray_beside());
        Kit::dock_lifted = true;
        QVERIFY(stage.phone_layout(true, 800));
        QVERIFY(stage.tray_beside());
        QCOMPARE(stage.tray_side_inset(), 172.0 + 202.0 + 16.0);
        QVERIFY(!stage.phone_layout(true, 800));
        Kit::dock_lifted = false;
        QVERIFY(stage.phone_layout(true, 800));
        // Back to a desktop: top row, floor, tray, the insurance box in the top row.
        phone(false);
        QVERIFY(!stage.phone_layout(false, 900));
        auto* column = stage.layout();
        QCOMPARE(column->itemAt(0)->widget(), stage.top_row());
        QCOMPARE(column->itemAt(1)->widget(), stage.floor());
        QCOMPARE(column->itemAt(2)->widget(), static_cast<QWidget*>(stage.tray));
        QCOMPARE(stage.insure_box->parentWidget(), stage.top_row());
        QCOMPARE(stage.tray_side_inset(), 0.0);
    }

    void view_and_epoch()
    {
        install_fake();
        QWidget window;
        window.resize(800, 600);
        auto* stage = new FittingStage(&window);
        stage->setGeometry(0, 0, 700, 420);
        window.show();
        const Dict ship{{"id", "s1"}, {"faction", "humans"}, {"class_id", 1}};
        // Off: the hero picture stands on the pad.
        stage->show_ship(ship);
        settle();
        stage->grab();
        QVERIFY(!stage->uses_3d());
        QVERIFY(!stage->hero_drawn().isEmpty());
        // Switched on: the next frame swaps in the view, placed inside the floor, focused above the pad.
        three_d = true;
        ++epoch_now;
        settle();
        QVERIFY(stage->uses_3d());
        stage->grab();
        settle();
        auto* view = static_cast<FakeView*>(stage->view_3d());
        QVERIFY(view && view->places > 0);
        const StageGeometry::Input in = stage->paint_input();
        const StageGeometry::Pad pad = StageGeometry::pad(in);
        QVERIFY(view->placed.width() <= pad.rx * 2.5 + 0.5);
        QVERIFY(view->focus.y() >= 0 && view->focus.y() <= view->placed.height());
        QCOMPARE(view->focus.x() + view->placed.x() + in.floor.x(), pad.centre.x());
        QVERIFY(stage->hero_drawn().isEmpty());
        // An unchanged paint places nothing again.
        const int places = view->places;
        stage->grab();
        settle();
        QCOMPARE(view->places, places);
        // A hull that does not instance falls back to the picture; off again swaps back.
        stage->show_ship(Dict{{"id", "s2"}, {"faction", "broken"}});
        settle();
        QVERIFY(!stage->uses_3d());
        stage->show_ship(ship);
        QVERIFY(stage->uses_3d());
        three_d = false;
        ++epoch_now;
        settle();
        QVERIFY(!stage->uses_3d());
        // A hidden stage checks nothing per frame; shown again, the next frame catches up.
        stage->hide();
        three_d = true;
        ++epoch_now;
        settle();
        QVERIFY(!stage->uses_3d());
        QVERIFY(stage->view_epoch() != epoch_now);
        stage->show();
        settle();
        QVERIFY(stage->uses_3d());
        QCOMPARE(stage->view_epoch(), epoch_now);
        // Released and resumed: a resume rebuilds at once, only after a release.
        three_d = true;
        stage->show_ship(ship);
        QVERIFY(stage->uses_3d());
        stage->resume_view();
        QCOMPARE(stage->view_epoch(), epoch_now);
        stage->release_view();
        QVERIFY(!stage->uses_3d());
        QCOMPARE(stage->view_epoch(), -1);
        stage->resume_view();
        QVERIFY(stage->uses_3d());
    }

    void hero_picture()
    {
        StageGeometry::Pad pad;
        pad.centre = QPointF(200, 300);
        pad.rx = 100;
        pad.ry = 30;
        pad.area = QRectF(20, 100, 360, 220);
        QVERIFY(StageGeometry::hero_rect(pad, QRectF()).isEmpty());
        QVERIFY(StageGeometry::hero_rect(pad, QRectF(0, 0, 0, 0)).isEmpty());
        const QRectF r = StageGeometry::hero_rect(pad, QRectF(0, 0, 160, 160));
        QCOMPARE(r.bottom(), std::floor(300 + 0.75 * 30 - r.height()) + r.height());
        QVERIFY(r.width() <= 175.0);
        QVERIFY(std::abs(r.center().x() - 200) <= 1.0);
        // A 0 by 0 picture paints nothing; a titan shows its faction's titan picture.
        QWidget window;
        auto* stage = new FittingStage(&window);
        stage->setGeometry(0, 0, 600, 400);
        window.show();
        StageArt::install({}, [](const QImage&) { return QRectF(); });
        stage->show_ship(Dict{{"faction", "raiders"}});
        stage->grab();
        QVERIFY(stage->hero_drawn().isEmpty());
        StageArt::uninstall();
        QVERIFY(StageGeometry::titan(Dict{{"titan", Dict{{"hp", 1}}}}));
        QVERIFY(StageGeometry::titan(Dict{{"titan", "aegis"}}));
        QVERIFY(!StageGeometry::titan(Dict{{"titan", false}}));
        QVERIFY(!StageGeometry::titan(Dict{{"titan", ""}}));
        QVERIFY(!StageGeometry::titan(Dict{{"titan", Dict()}}));
        QCOMPARE(StageGeometry::faction_of(Dict{{"faction", "pirates"}}), QStringLiteral("humans"));
        QCOMPARE(StageGeometry::faction_of(Dict{{"stats", Dict{{"faction", "sentries"}}}}), QStringLiteral("sentries"));
    }

    // ---- the thumb bar ----
    void thumb_bar()
    {
        ThumbBar bar;
        QCOMPARE(bar.minimumHeight(), ThumbBar::BAR_H);
        QVERIFY(bar.commit && bar.commit->isHidden());
        QSignalSpy back(&bar, &ThumbBar::back_pressed), pin(&bar, &ThumbBar::pin_pressed), commit(&bar, &ThumbBar::commit_pressed);
        bar.set_commit(Dict{{"state", 11}, {"text", "Swap"}, {"enabled", true}, {"kind", "primary"}, {"tip", "Swap: swaps it"}});
        QVERIFY(!bar.blocked && bar.commit->isEnabled() && bar.commit->text() == "Swap");
        QCOMPARE(bar.layout()->itemAt(bar.layout()->count() - 1)->widget(), static_cast<QWidget*>(bar.commit));
        bar.back->click();
        bar.set_pin("Pin", true, "Pin: holds it");
        bar.pin->click();
        bar.commit->click();
        QCOMPARE(back.count(), 1);
        QCOMPARE(pin.count(), 1);
        QCOMPARE(commit.count(), 1);
        bar.set_commit(Dict{{"state", 3}, {"text", "! 1 grid over"}, {"enabled", false}, {"tip", "Fit: 1 grid over"}});
        QVERIFY(bar.blocked);
        QCOMPARE(bar.commit->text(), QStringLiteral("1 grid over"));
        QVERIFY(!bar.commit->isEnabled() && !bar.commit->toolTip().isEmpty());
        QVERIFY(bar.commit->findChild<QWidget*>("Lock"));
        QCOMPARE(bar.commit->accessibleName(), QStringLiteral("1 grid over, blocked"));
        auto box = ThumbBar::blocked_box();
        QCOMPARE(box->fill(), QColor(Pal::NEW_900));
        QCOMPARE(box->edge().alpha(), 0);
        bar.set_pin("Pin", false, "Pin: pick a module in the list first, then pin it to compare it with another");
        QCOMPARE(bar.pin->accessibleName(), QStringLiteral("Pin, nothing picked"));
    }
};

QTEST_MAIN(SheetFrameTest)
#include "sheet_frame_test.moc"
