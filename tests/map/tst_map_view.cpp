// The map's widget on a plain parent: it fills the parent under its other children, clears
// with the drawer's colour under the drawer's picture, and stops drawing while opaque
// widgets above cover it.

#include "map/map_view.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QtTest>

namespace {

// Tests MapView on a bare parent, with Marker as the drawer that supplies a clear colour and one
// red square. A grab of the window therefore shows both the cleared background and the drawn
// picture. Each test creates the marker before the view, so the view is destroyed first and never
// outlasts its drawer. After a resize or an update() the tests call frame() to let events and
// repaints happen, then read the geometry, covered() or the frame count.
struct Marker : MapView::Drawer {
    QColor clear{12, 34, 56};
    int draws = 0;
    QColor clear_colour() const override { return clear; }
    void draw(QPainter& p) override {
        ++draws;
        p.fillRect(QRect(10, 10, 20, 20), Qt::red);
    }
};

// A widget that paints all of its rectangle.
QWidget* opaque_panel(QWidget* parent, const QRect& at) {
    auto* w = new QWidget(parent);
    // This attribute is what sets the panel apart from the plain QWidget used for the translucent
    // row.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setGeometry(at);
    w->show();
    return w;
}

void frame() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class TstMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fills_the_parent_under_its_children() {
        QWidget top;
        // Children are made on both sides of the view's construction, to show that the view goes
        // beneath an older sibling as well as a newer one.
        auto* before = new QWidget(&top);
        Marker marker;
        MapView view(&top, marker);
        auto* after = new QWidget(&top);
        top.resize(400, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QCOMPARE(view.widget()->geometry(), top.rect());
        top.resize(640, 200);
        frame();
        QCOMPARE(view.widget()->geometry(), top.rect());
        QWidgetList stack;
        // Qt keeps the child list in stacking order, lowest first, so the view has to come first.
        for (QObject* o : top.children())
            if (auto* w = qobject_cast<QWidget*>(o)) stack.append(w);
        QCOMPARE(stack, (QWidgetList{view.widget(), before, after}));
        QVERIFY(view.widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

        const QImage img = top.grab().toImage();
        // (15, 15) lies inside the square that starts at 10 and is 20 wide; (300, 150) lies
        // outside it and shows the clear colour.
        QCOMPARE(img.pixelColor(QPoint(15, 15)), QColor(Qt::red));
        QCOMPARE(img.pixelColor(QPoint(300, 150)), marker.clear);
        QVERIFY(marker.draws > 0);
    }

    void cover_data() {
        QTest::addColumn<QString>("above");
        QTest::addColumn<bool>("covered");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("translucent full panel") << "translucent" << false;
        QTest::newRow("opaque full panel") << "opaque" << true;
        QTest::newRow("opaque half panel") << "half" << false;
        // Neither half covers the view alone, so the covered area has to be added up over several
        // widgets.
        QTest::newRow("two opaque halves") << "halves" << true;
        QTest::newRow("opaque child of a translucent layer") << "nested" << true;
        // The child is 400 wide but its layer only 200, so clipping leaves the right half of the
        // view visible.
        QTest::newRow("opaque child outside its clipping layer") << "clipped" << false;
        QTest::newRow("opaque panel fading") << "fading" << false;
        QTest::newRow("opaque panel hidden") << "hidden" << false;
        QTest::newRow("opaque panel under the view") << "below" << false;
    }
    // Covered, the view asks for no frame and draws nothing; uncovered, each update() draws.
    void cover() {
        QFETCH(QString, above);
        QFETCH(bool, covered);
        QWidget top;
        top.resize(400, 300);
        const QRect all(0, 0, 400, 300);
        Marker marker;
        MapView view(&top, marker);
        if (above == "below") {
            // The panel is created after the view and would lie above it, so it is lowered
            // explicitly.
            opaque_panel(&top, all)->lower();
        } else if (above == "translucent") {
            (new QWidget(&top))->setGeometry(all);
        } else if (above == "opaque") {
            opaque_panel(&top, all);
        } else if (above == "half") {
            opaque_panel(&top, QRect(0, 0, 200, 300));
        } else if (above == "halves") {
            opaque_panel(&top, QRect(0, 0, 200, 300));
            opaque_panel(&top, QRect(200, 0, 200, 300));
        } else if (above == "nested" || above == "clipped") {
            auto* layer = new QWidget(&top);
            layer->setGeometry(above == "nested" ? all : QRect(0, 0, 200, 300));
            opaque_panel(layer, all);
        } else if (above == "fading") {
            QWidget* w = opaque_panel(&top, all);
            auto* fx = new QGraphicsOpacityEffect(w);
            fx->setOpacity(0.5);
            // The panel keeps its opaque attribute, but at half opacity the map shows through, so
            // it must not count as cover.
            w->setGraphicsEffect(fx);
        } else if (above == "hidden") {
            opaque_panel(&top, all)->hide();
        }
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        frame();
        QCOMPARE(view.covered(), covered);
        // Frames drawn while the window first appeared are left out by counting from here.
        const int drawn = view.frames();
        for (int i = 0; i < 3; ++i) {
            view.update();
            // Events are processed after each update() because Qt merges pending updates into one
            // paint; three updates before a single frame() would not give three frames.
            frame();
        }
        QCOMPARE(view.frames() - drawn, covered ? 0 : 3);
    }
};

QTEST_MAIN(TstMapView)
#include "tst_map_view.moc"
