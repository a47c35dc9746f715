// The 3D views on Qt Quick 3D under Mesa's software OpenGL: a ship view draws the hull in Sea
// tones at its focus and leaves its corners clear; a hidden view gives its surface back; a
// widget over the view stays over it.

#include "engine/frame_loop.h"
#include "facet/ship_view_3d.h"
#include "kit/facet_quick.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Dict;

namespace {

void frames(int n)
{
    for (int i = 0; i < n; ++i) {
        engine::FrameLoop::instance().run_frame(1.0 / 30.0);
        QCoreApplication::processEvents();
        QTest::qWait(15);
    }
}

// Whether a pixel is lit and leans to the Sea colour (green and blue over red).
bool sea_like(QRgb c) { return qAlpha(c) > 40 && qGreen(c) + qBlue(c) > 2 * qRed(c) + 30; }

}  // namespace

class ShipViewGlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        engine::FrameLoop::instance().set_manual(true);
        if (FacetQuick::renderer_kind() == QLatin1String("none")) QSKIP("needs a display");
    }

    void a_ship_shows_at_its_focus()
    {
        QWidget top;
        top.resize(480, 320);
        top.setStyleSheet("background: black");
        auto* view = ShipView3D::make(&top);
        QVERIFY(view);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QVERIFY(view->show_ship(Dict{{"class_id", 1}}));
        view->place(QPointF(0, 0), QSizeF(480, 320), QPointF(240, 170));
        view->show();
        frames(40);
        QVERIFY(view->findChild<QWidget*>("FacetSurface"));
        const QImage pic = view->renderer()->picture().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!pic.isNull());
        const double sx = double(pic.width()) / 480, sy = double(pic.height()) / 320;
        int sea = 0;
        for (int dy = -20; dy <= 20; dy += 4)
            for (int dx = -60; dx <= 60; dx += 6)
                sea += sea_like(pic.pixel(int((240 + dx) * sx), int((170 + dy) * sy))) ? 1 : 0;
        QVERIFY2(sea > 8, qPrintable(QString::number(sea)));
        for (QPoint c : {QPoint(2, 2), QPoint(pic.width() - 3, 2), QPoint(2, pic.height() - 3),
                         QPoint(pic.width() - 3, pic.height() - 3)})
            QVERIFY2(qAlpha(pic.pixel(c)) < 20, qPrintable(QString::number(qAlpha(pic.pixel(c)), 16)));
        pic.save(QDir::temp().filePath("corvan_ship_view_gl.png"));
        // A panel over the view stays over it in the window's picture.
        auto* over = new QWidget(&top);
        over->setAttribute(Qt::WA_StyledBackground);
        over->setStyleSheet("background: red");
        over->setGeometry(200, 150, 80, 40);
        over->show();
        over->raise();
        frames(3);
        const QImage shot = top.grab().toImage();
        QCOMPARE(QColor(shot.pixel(240, 170)), QColor(Qt::red));
        delete over;
        // Hidden, the view gives its surface back.
        view->hide();
        QVERIFY(!view->findChild<QWidget*>("FacetSurface"));
        QVERIFY(view->renderer()->picture().isNull());
        view->show();
        QVERIFY(view->findChild<QWidget*>("FacetSurface"));
    }
};

QTEST_MAIN(ShipViewGlTest)
#include "ship_view_gl_test.moc"
