// The hangar's stage: the used rectangle of a picture, the phone's turned hull picture made
// once per source, where the art stands on the phone ring and over the pad, Titans, the ship
// name, hiding the art, and the 3D view's place and focus (with a recording view).

#include "art/art.h"
#include "hangar/hangar_room.h"
#include "hangar/hangar_stage.h"
#include "hangar/hangar_stage_shape.h"
#include "facet/ship_view_3d.h"
#include "hangar/hangar_view.h"
#include "kit/kit.h"

#include <QPainter>
#include <QtTest>

using engine::Dict;
using engine::Var;
using S = HangarStageShape;

namespace {

// A transparent picture with an opaque block.
QImage with_block(const QSize& size, const QRect& block)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(block, Qt::white);
    return img;
}

// A 3D view that records what the hangar asks of it.
class RecordingView : public ShipView3D {
public:
    using ShipView3D::ShipView3D;
    bool answer = true;
    QList<Dict> shown;
    QPointF at, focus;
    QSizeF area;
    int places = 0;
    bool show_ship(const Dict& ship) override
    {
        shown << ship;
        return answer;
    }
    void place(const QPointF& a, const QSizeF& s, const QPointF& f) override
    {
        at = a;
        area = s;
        focus = f;
        ++places;
    }
};

Dict ship(int class_id, const QString& faction = QStringLiteral("humans"))
{
    return Dict{{"id", 1}, {"name", "Kestrel"}, {"class_id", class_id}, {"faction", faction}};
}

}  // namespace

class HangarStageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ShipView3D::uninstall();
    }

    void art_bounds_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("a block") << with_block(QSize(64, 48), QRect(10, 5, 20, 30)) << QRect(10, 5, 20, 30);
        QTest::newRow("a 4 px span counts whole") << with_block(QSize(64, 48), QRect(10, 5, 4, 30)) << QRect(0, 0, 64, 48);
        QTest::newRow("a 4 px height counts whole") << with_block(QSize(64, 48), QRect(10, 5, 30, 4)) << QRect(0, 0, 64, 48);
        QTest::newRow("nothing visible") << with_block(QSize(32, 32), QRect()) << QRect(0, 0, 32, 32);
        QImage opaque(40, 20, QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QTest::newRow("no alpha") << opaque << QRect(0, 0, 40, 20);
    }
    void art_bounds()
    {
        QFETCH(QImage, picture);
        QFETCH(QRect, bounds);
        QCOMPARE(HangarStage::art_bounds(picture), bounds);
        // Kept for the picture: the same answer again.
        QCOMPARE(HangarView::art_bounds(picture), bounds);
    }

    // On a phone the hull's map picture stands turned a quarter turn clockwise, made once per
    // source picture; a Titan's picture stands unturned on either stage.
    void the_phone_picture_turns_once_per_source()
    {
        HangarStage stage;
        stage.resize(400, 300);
        stage.set_frame(QRectF(100, 40, 200, 200), QRectF(100, 20, 200, 7), true, false);
        const int before = HangarStage::turns_made();
        stage.set_ship(ship(1));
        const QImage source = Art::ship(QStringLiteral("humans"), 1);
        QCOMPARE(stage.art(), source.transformed(QTransform().rotate(90.0)));
        stage.set_ship(ship(1));
        stage.set_ship(ship(1));
        QCOMPARE(HangarStage::turns_made(), before + 1);
        stage.set_ship(ship(3));
        QCOMPARE(HangarStage::turns_made(), before + 2);
        // A line that is not [a-z0-9_]+ never reaches the catalogue.
        Dict odd = ship(3);
        odd.insert("line", "../../etc");
        QCOMPARE(HangarStage::art_line(odd), QString());
        odd.insert("line", "line_2");
        QCOMPARE(HangarStage::art_line(odd), QStringLiteral("line_2"));
        Dict titan = ship(5, QStringLiteral("raiders"));
        titan.insert("titan", Dict{{"kind", "maw"}});
        stage.set_ship(titan);
        QCOMPARE(stage.art(), Art::titan_hero(QStringLiteral("raiders")));
        QCOMPARE(HangarStage::turns_made(), before + 2);
        stage.set_frame(QRectF(100, 40, 200, 200), QRectF(100, 20, 200, 7), false, true);
        QCOMPARE(stage.art(), Art::titan_hero(QStringLiteral("raiders")));
        // An unknown faction shows as humans.
        QCOMPARE(HangarStage::art_faction(ship(1, QStringLiteral("pirates"))), QStringLiteral("humans"));
    }

    void the_phone_hero_stands_in_the_cradle_data()
    {
        QTest::addColumn<QRectF>("cradle");
        QTest::newRow("short") << QRectF(200, 100, 300, 50);
        QTest::newRow("square") << QRectF(200, 100, 240, 240);
        QTest::newRow("tall") << QRectF(200, 100, 180, 400);
        QTest::newRow("wide") << QRectF(200, 100, 500, 120);
    }
    void the_phone_hero_stands_in_the_cradle()
    {
        QFETCH(QRectF, cradle);
        for (const QSizeF bounds : {QSizeF(120, 80), QSizeF(60, 160), QSizeF(200, 200)}) {
            const QRectF r = S::hero_on_ring(cradle, bounds);
            const S::Ellipse ring = S::ring(cradle, true);
            QVERIFY(r.width() > 0 && r.height() > 0);
            QVERIFY(r.bottom() <= ring.centre.y() + ring.ry / 2.0 + 1e-9);
            QVERIFY(r.top() >= cradle.top() - 1e-9);
            QVERIFY(r.left() >= cradle.left() && r.right() <= cradle.right());
            QVERIFY(ring.centre.y() + ring.ry <= cradle.bottom() + 1e-9);
        }
        QVERIFY(S::hero_on_ring(QRectF(0, 0, 4, 100), QSizeF(10, 10)).isEmpty());
    }

    // The pad's art never covers the ruler, however tall the cradle.
    void the_pad_art_stays_below_the_ruler()
    {
        const QRectF ruler(200, 100, 200, 7);
        const QRectF cradle(100, 123, 400, 500);
        const S::Ellipse pad = S::pad(cradle, ruler.bottom() + S::SHIP_DROP);
        const QRectF r = S::hero_on_pad(cradle, QSizeF(100, 100), pad.centre, ruler.bottom());
        QVERIFY(r.top() >= ruler.bottom() - 1e-9);
        QCOMPARE(r.center().x(), cradle.center().x());
    }

    void the_ship_name()
    {
        QCOMPARE(HangarRoom::caption(Dict()), QStringLiteral("NO SHIP"));
        QCOMPARE(HangarRoom::caption(Dict{{"name", "Kestrel"}}), QStringLiteral("KESTREL"));
        QCOMPARE(HangarRoom::caption(Dict{{"name", "Kestrel"}, {"label", "Kes <b>"}}), QStringLiteral("KES <B>"));
    }

    // With hide_hero set the stage draws no art while hero_rect still answers.
    void hide_hero_hides_the_art()
    {
        Kit::set_reduce_motion(true);
        HangarView hangar;
        hangar.resize(1280, 720);
        hangar.show();
        hangar.sync(Dict{{"docked", true}}, ship(1));
        HangarStage* stage = hangar.stage();
        const QRectF art = stage->hero_rect();
        QVERIFY(!art.isEmpty());
        auto picture = [stage] {
            QImage img(stage->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::black);
            stage->render(&img);
            return img;
        };
        const QImage with = picture();
        hangar.set_hide_hero(true);
        const QImage without = picture();
        QVERIFY(with != without);
        QVERIFY(!hangar.hero_rect().isEmpty());
        QCOMPARE(stage->hero_rect(), art);
        hangar.set_hide_hero(false);
        QCOMPARE(picture(), with);
        Kit::set_reduce_motion(false);
    }

    // A 3D view stands over the pad while a model is available, placed from the ruler's bottom
    // to the floor with its focus over the pad; it goes when no model is.
    void the_3d_view_with_a_recording_view()
    {
        QPointer<RecordingView> made;
        ShipView3D::install({[](const Dict& s) { return s.get_int("class_id") != 4; }, {}, [&made](QWidget* parent) {
                                 auto* v = new RecordingView(parent);
                                 made = v;
                                 return static_cast<ShipView3D*>(v);
                             }});
        HangarView hangar;
        hangar.resize(1600, 900);
        hangar.show();
        hangar.sync(Dict{{"docked", true}}, ship(1));
        if (!hangar.pad_on()) QSKIP("the pad needs the new look on a desktop");
        QVERIFY(made);
        QCOMPARE(hangar.view_3d(), made.data());
        QCOMPARE(made->objectName(), QStringLiteral("Hologram"));
        QCOMPARE(made->shown.last().get_text("name"), QStringLiteral("Kestrel"));
        const HangarLayout::Out& o = hangar.placed();
        const QRectF view = S::view_rect(o.cradle, o.ruler, o.floor);
        QCOMPARE(made->at, view.topLeft());
        QCOMPARE(made->area, view.size());
        QCOMPARE(view.left(), o.cradle.left() - 7.0);
        QCOMPARE(view.top(), o.ruler.bottom());
        QCOMPARE(view.bottom(), o.floor);
        const S::Ellipse pad = hangar.stage()->pad();
        QCOMPARE(made->focus.x(), pad.centre.x() - view.left());
        QVERIFY(made->focus.y() >= 8.0 && made->focus.y() <= view.height() - 8.0);
        // The view floats and hides with the art.
        hangar.set_hide_hero(true);
        QVERIFY(made->isHidden());
        hangar.set_hide_hero(false);
        QVERIFY(!made->isHidden());
        // No model for this ship: the view goes and the portrait stands on the pad.
        hangar.sync(Dict{{"docked", true}}, ship(4));
        QCOMPARE(hangar.view_3d(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!made);
        // A view that cannot show the ship counts as none.
        hangar.sync(Dict{{"docked", true}}, ship(1));
        QVERIFY(made);
        made->answer = false;
        hangar.sync(Dict{{"docked", true}}, ship(2));
        QCOMPARE(hangar.view_3d(), nullptr);
    }

    void the_focus_clamps_inside_the_view_data()
    {
        QTest::addColumn<double>("pad_y");
        QTest::addColumn<double>("focus_y");
        QTest::newRow("inside") << 200.0 << 200.0 - 1.1 * 30.0 - 100.0;
        QTest::newRow("above the top") << 90.0 << 8.0;
        QTest::newRow("below the bottom") << 900.0 << 300.0 - 8.0;
    }
    void the_focus_clamps_inside_the_view()
    {
        QFETCH(double, pad_y);
        QFETCH(double, focus_y);
        S::Ellipse pad;
        pad.centre = QPointF(500, pad_y);
        pad.rx = 100;
        pad.ry = 30;
        QCOMPARE(S::view_focus(QRectF(300, 100, 400, 300), pad), QPointF(200, focus_y));
    }
};

QTEST_MAIN(HangarStageTest)
#include "hangar_stage_test.moc"
