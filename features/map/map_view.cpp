#include "map/map_view.h"

#include "kit/platform.h"

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <cmath>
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

// What a surface calls back: prepare on this thread, paint (anywhere), and whether a cover
// makes painting needless.
struct SurfaceCalls {
    std::function<void()> prepare;
    std::function<void(QPainter&)> paint;
    std::function<bool()> covered;
};

// The raster surface, and the stable widget of the view: it keeps its place among the
// parent's children and takes the pointer's events; an OpenGL surface, once chosen, fills it.
class RasterSurface : public QWidget {
public:
    RasterSurface(QWidget* parent, SurfaceCalls calls) : QWidget(parent), calls_(std::move(calls)) {}
    bool gl = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Under a cover the pass paints the cover over this area anyway.
        if (gl || calls_.covered()) return;
        calls_.prepare();
        const qreal dpr = devicePixelRatioF();
        const QSize px(qMax(1, int(std::ceil(width() * dpr))), qMax(1, int(std::ceil(height() * dpr))));
        if (frame_.size() != px) frame_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
        frame_.setDevicePixelRatio(dpr);
        const QRegion region = event->region();
        MapView::paint_aside(frame_, [&](QPainter& q) {
            q.setClipRegion(region);
            calls_.paint(q);
        });
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), frame_);
    }

private:
    SurfaceCalls calls_;
    // The frame as last drawn; a paint draws again only its region.
    QImage frame_;
};

class GlSurface : public QOpenGLWidget {
public:
    GlSurface(QWidget* parent, SurfaceCalls calls) : QOpenGLWidget(parent), calls_(std::move(calls)) {}

protected:
    void paintGL() override {
        calls_.prepare();
        QPainter p(this);
        calls_.paint(p);
    }

private:
    SurfaceCalls calls_;
};

}  // namespace

QString MapView::Choice::line() const {
    return QStringLiteral("Map drawing: %1 (%2).").arg(opengl ? QStringLiteral("OpenGL") : QStringLiteral("raster"), reason);
}

bool MapView::software_renderer(const QString& renderer) {
    static const char* const SOFT[] = {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "gdi generic", "basic render"};
    const QString r = renderer.toLower();
    for (const char* word : SOFT)
        if (r.contains(QLatin1String(word))) return true;
    return false;
}

MapView::Surface MapView::surface_of(const QString& name) {
    if (name == QLatin1String("raster")) return Surface::RASTER;
    if (name == QLatin1String("opengl")) return Surface::OPENGL;
    return Surface::AUTO;
}

MapView::Choice MapView::decide(Surface wanted, bool display, const std::optional<QString>& renderer) {
    if (wanted == Surface::RASTER) return {false, QStringLiteral("set in the graphics settings")};
    if (wanted == Surface::OPENGL) {
        if (!display) return {false, QStringLiteral("OpenGL was set, but there is no display")};
        if (!renderer) return {false, QStringLiteral("OpenGL was set, but no OpenGL context could be made")};
        return {true, QStringLiteral("set in the graphics settings; renderer %1").arg(*renderer)};
    }
    if (!display) return {false, QStringLiteral("no display")};
    if (!renderer) return {false, QStringLiteral("no OpenGL context")};
    if (software_renderer(*renderer)) return {false, QStringLiteral("software OpenGL renderer %1").arg(*renderer)};
    return {true, QStringLiteral("hardware renderer %1").arg(*renderer)};
}

std::optional<QString> MapView::renderer() {
    static std::optional<std::optional<QString>> asked;
    if (asked) return *asked;
    asked = std::optional<QString>();
    if (Platform::headless()) return *asked;
    QOpenGLContext context;
    if (!context.create()) return *asked;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return *asked;
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    asked = std::optional<QString>(text ? QString::fromLatin1(text) : QStringLiteral("unnamed"));
    context.doneCurrent();
    return *asked;
}

void MapView::paint_aside(QImage& target, const std::function<void(QPainter&)>& draw) {
    QSemaphore done;
    auto job = [&] {
        {
            QPainter p(&target);
            draw(p);
        }
        done.release();
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    bool started = pool->tryStart(job);
    // The worker of the last frame may still be on its way back to the pool.
    for (int i = 0; i < 16 && !started; ++i) {
        QThread::yieldCurrentThread();
        started = pool->tryStart(job);
    }
    if (started) {
        done.acquire();
        return;
    }
    QPainter p(&target);
    draw(p);
}

MapView::MapView(QWidget* parent, Drawer& drawer, Surface surface, std::function<void(const QString&)> noted)
    : drawer_(drawer), wanted_(surface), noted_(std::move(noted)) {
    Q_ASSERT(parent);
    SurfaceCalls calls{[this] { drawer_.prepare(); }, [this](QPainter& p) { paint(p); }, [this] { return covered(); }};
    QWidget* w = new RasterSurface(parent, std::move(calls));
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

void MapView::choose() {
    const bool display = !Platform::headless();
    // Only a surface that may take OpenGL asks for a context.
    const std::optional<QString> found = wanted_ == Surface::RASTER || !display ? std::nullopt : renderer();
    choice_ = decide(wanted_, display, found);
    if (choice_->opengl) {
        SurfaceCalls calls{[this] { drawer_.prepare(); }, [this](QPainter& p) { paint(p); }, [this] { return covered(); }};
        auto* gl = new GlSurface(widget_, std::move(calls));
        gl->setObjectName(QStringLiteral("map_view_gl"));
        gl->setAttribute(Qt::WA_TransparentForMouseEvents);
        gl->setFocusPolicy(Qt::NoFocus);
        new FillParent(gl);
        gl->show();
        static_cast<RasterSurface*>(widget_.data())->gl = true;
        gl_ = gl;
    }
    if (noted_) noted_(choice_->line());
}

void MapView::update() {
    if (!widget_ || covered()) return;
    if (!choice_ && may_choose_) choose();
    asked_ += QRect(QPoint(0, 0), widget_->size());
    if (gl_) gl_->update();
    else widget_->update();
}

void MapView::update(const QRegion& region) {
    if (!widget_ || covered()) return;
    // The surface is chosen the first time the map shows, whatever it has to draw.
    if (!choice_ && may_choose_) choose();
    if (region.isEmpty()) return;
    asked_ += region;
    // An OpenGL frame is drawn whole.
    if (gl_) gl_->update();
    else widget_->update(region);
}

QRegion MapView::overlaid() const {
    QRegion out;
    if (!widget_ || !widget_->isVisible()) return out;
    const QRect area = widget_->geometry();
    const double whole = double(area.width()) * area.height();
    std::function<void(const QWidget*, QPoint, int)> add = [&](const QWidget* w, QPoint offset, int depth) {
        if (!w->isVisible() || w->isWindow()) return;
        const QRect own = QRect(offset, w->size()) & area;
        if (own.isEmpty()) return;
        // A layer over (nearly) the whole view is a container: its parts count.
        if (double(own.width()) * own.height() >= 0.9 * whole && depth < COVER_DEPTH) {
            for (const QObject* o : w->children())
                if (const auto* c = qobject_cast<const QWidget*>(o)) add(c, offset + c->pos(), depth + 1);
            return;
        }
        out += own;
    };
    const QObjectList& siblings = widget_->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(widget_.data()) + 1; i < siblings.size(); ++i)
        if (const auto* w = qobject_cast<const QWidget*>(siblings.at(i))) add(w, w->pos(), 0);
    return out.translated(-area.topLeft());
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

void MapView::paint(QPainter& painter) {
    ++frames_;
    painter.fillRect(QRect(QPoint(0, 0), widget_->size()), drawer_.clear_colour());
    drawer_.draw(painter);
}
