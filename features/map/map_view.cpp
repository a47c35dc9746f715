#include "map/map_view.h"

#include "kit/platform.h"

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

// Keeps the view over the whole of its parent.
class FillParent : public QObject {
public:
    explicit FillParent(QWidget* view) : QObject(view), view_(view) {
        QWidget* parent = view->parentWidget();
        Q_ASSERT(parent);
        parent->installEventFilter(this);
        view->setGeometry(parent->rect());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == view_->parentWidget())
            view_->setGeometry(view_->parentWidget()->rect());
        return false;
    }

private:
    QWidget* view_;
};

// Whether a widget paints every pixel of its rectangle, as Qt's paint pass counts it.
bool opaque(const QWidget* w) {
    if (w->testAttribute(Qt::WA_OpaquePaintEvent)) return true;
    return w->autoFillBackground() && w->palette().brush(w->backgroundRole()).isOpaque();
}

// How deep add_opaque looks under a translucent widget: a screen's backdrop or a layer's
// panels, without walking a whole HUD tree every frame.
constexpr int COVER_DEPTH = 3;

// Adds to `region` the parts of w (at `offset` in the region's coordinates, clipped to
// `clip`) that opaque widgets paint: w itself when opaque, else its opaque descendants.
void add_opaque(const QWidget* w, QPoint offset, const QRect& clip, QRegion& region, int depth = 0) {
    if (depth >= COVER_DEPTH || !w->isVisible() || w->isWindow() || w->graphicsEffect()) return;
    const QRect own = QRect(offset, w->size()) & clip;
    if (own.isEmpty()) return;
    if (!w->mask().isEmpty()) return;
    if (opaque(w)) {
        region += own;
        return;
    }
    for (const QObject* o : w->children()) {
        if (const auto* c = qobject_cast<const QWidget*>(o)) add_opaque(c, offset + c->pos(), own, region, depth + 1);
    }
}

// The two surfaces: what to paint, and whether a cover makes painting needless.
struct SurfaceCalls {
    std::function<void(QPainter&)> paint;
    std::function<bool()> covered;
};

class RasterSurface : public QWidget {
public:
    RasterSurface(QWidget* parent, SurfaceCalls calls) : QWidget(parent), calls_(std::move(calls)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Under a cover the pass paints the cover over this area anyway.
        if (calls_.covered()) return;
        QPainter p(this);
        calls_.paint(p);
    }

private:
    SurfaceCalls calls_;
};

class GlSurface : public QOpenGLWidget {
public:
    GlSurface(QWidget* parent, SurfaceCalls calls) : QOpenGLWidget(parent), calls_(std::move(calls)) {}

protected:
    void paintGL() override {
        QPainter p(this);
        calls_.paint(p);
    }

private:
    SurfaceCalls calls_;
};

bool probe_opengl() {
    if (Platform::headless()) return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

}  // namespace

MapView::MapView(QWidget* parent, Drawer& drawer, Surface surface) : drawer_(drawer) {
    Q_ASSERT(parent);
    opengl_ = surface == Surface::OPENGL || (surface == Surface::AUTO && opengl_available());
    SurfaceCalls calls{[this](QPainter& p) { paint(p); }, [this] { return covered(); }};
    QWidget* w = opengl_ ? static_cast<QWidget*>(new GlSurface(parent, std::move(calls)))
                         : new RasterSurface(parent, std::move(calls));
    w->setObjectName(QStringLiteral("map_view"));
    // Every pixel is painted: nothing under the view is drawn, and the parent never needs
    // to paint where the view covers it.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setAttribute(Qt::WA_NoSystemBackground);
    // Pointer input goes to the parent, which owns the map's pointer.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    new FillParent(w);
    w->lower();
    w->show();
    widget_ = w;
}

MapView::~MapView() { delete widget_.data(); }

void MapView::update() {
    if (widget_ && !covered()) widget_->update();
}

bool MapView::covered() const {
    if (!widget_ || !widget_->isVisible()) return false;
    const QWidget* parent = widget_->parentWidget();
    const QObjectList& siblings = parent->children();
    const QRect area = widget_->geometry();
    QRegion cover;
    for (qsizetype i = siblings.indexOf(widget_.data()) + 1; i < siblings.size(); ++i) {
        if (const auto* w = qobject_cast<const QWidget*>(siblings.at(i))) {
            add_opaque(w, w->pos(), area, cover);
            if ((QRegion(area) - cover).isEmpty()) return true;
        }
    }
    return false;
}

bool MapView::opengl_available() {
    static std::optional<bool> available;
    if (!available) available = probe_opengl();
    return *available;
}

void MapView::paint(QPainter& painter) {
    ++frames_;
    painter.fillRect(widget_->rect(), drawer_.clear_colour());
    drawer_.draw(painter);
}
