/*
 * Renders a FacetNode tree with Qt Quick 3D into an off-screen OpenGL framebuffer and shows the
 * result as an image on an ordinary widget. surface() creates the context, window and QML scene,
 * then build() mirrors the tree into QML objects and applies the stored camera, lights and
 * environment. Setters keep their values, so they may be called before surface() exists.
 * render_later() gathers changes into one render(), which reads the frame back into picture_ for
 * the widget to paint.
 */
#include "kit/facet_quick.h"

#include "engine/paths.h"
#include "kit/platform.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuaternion>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QQmlProperty>
#include <QQuickGraphicsDevice>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QTimer>
#include <QWidget>
#include <QUrl>

#include <cmath>

using engine::FacetNode;

namespace {

// find() looks these objects up by objectName: "view", "env", "camera" and "world" must keep their
// names, or the matching build or apply step returns without doing anything.
const char* SCENE_QML = R"(
import QtQuick
import QtQuick3D
Item {
    View3D {
        objectName: "view"
        anchors.fill: parent
        renderMode: View3D.Inline
        environment: SceneEnvironment {
            objectName: "env"
            backgroundMode: SceneEnvironment.Transparent
            clearColor: "transparent"
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
            tonemapMode: SceneEnvironment.TonemapModeFilmic
        }
        camera: cam
        PerspectiveCamera {
            id: cam
            objectName: "camera"
            fieldOfViewOrientation: PerspectiveCamera.Vertical
        }
        Node { objectName: "world" }
    }
}
)";

// The declared properties are what the fragment shader reads and what apply_transforms() writes,
// so a new material parameter needs a property here with the same name. The glass variant adds
// alpha blending.
QString holo_qml(const QString& shader, bool glass)
{
    // Both texts go into one arg() call, which replaces the two places in a single pass, so a
    // percent sign in the shader's URL is not taken for a placeholder.
    return QStringLiteral(
               "import QtQuick\nimport QtQuick3D\nCustomMaterial {\n"
               "  shadingMode: CustomMaterial.Shaded\n"
               "  %1\n"
               "  fragmentShader: \"%2\"\n"
               "  property vector4d albedo: Qt.vector4d(1, 1, 1, 1)\n"
               "  property real metallic: 0\n  property real roughness: 0.5\n"
               "  property real clearcoat: 0\n  property real clearcoat_roughness: 0\n"
               "  property vector3d emission: Qt.vector3d(0, 0, 0)\n  property real emission_energy: 0\n"
               "  property bool flat_lit: false\n  property color rim: \"#6bd6b5\"\n  property color lines: \"#6bd6b5\"\n"
               "  property real scan: 1\n  property real scan_low: -1\n  property real scan_high: 1\n"
               "  property int line_px: 3\n}\n")
        .arg(glass ? QStringLiteral("sourceBlend: CustomMaterial.SrcAlpha; destinationBlend: CustomMaterial.OneMinusSrcAlpha")
                   : QString(),
             QUrl::fromLocalFile(shader).toString());
}

// Holds one surface of a mesh as a Quick 3D geometry. It copies the mesh's whole vertex list,
// because the indices of a surface count from the start of that list. The surface number must be
// in range and the mesh must have a normal for each position.
class FacetGeometry : public QQuick3DGeometry {
public:
    FacetGeometry(const engine::FacetMesh& mesh, int surface)
    {
        const auto& s = mesh.surfaces[size_t(surface)];
        QByteArray v;
        v.resize(qsizetype(mesh.pos.size() * 6 * sizeof(float)));
        auto* f = reinterpret_cast<float*>(v.data());
        for (size_t i = 0; i < mesh.pos.size(); ++i) {
            const QVector3D& p = mesh.pos[i];
            const QVector3D& n = mesh.nrm[i];
            f[i * 6 + 0] = p.x(), f[i * 6 + 1] = p.y(), f[i * 6 + 2] = p.z();
            f[i * 6 + 3] = n.x(), f[i * 6 + 4] = n.y(), f[i * 6 + 5] = n.z();
        }
        // s.first and s.count are in indices, not bytes: 36 indices make a copy of 144 bytes.
        QByteArray ix(reinterpret_cast<const char*>(mesh.idx.data() + s.first), qsizetype(s.count * sizeof(quint32)));
        setVertexData(v);
        setIndexData(ix);
        // Six floats make a vertex of 24 bytes, with the position at byte 0 and the normal at byte
        // 12, as the attributes below state.
        setStride(6 * sizeof(float));
        setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
        addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, 0, QQuick3DGeometry::Attribute::F32Type);
        addAttribute(QQuick3DGeometry::Attribute::NormalSemantic, 12, QQuick3DGeometry::Attribute::F32Type);
        addAttribute(QQuick3DGeometry::Attribute::IndexSemantic, 0, QQuick3DGeometry::Attribute::U32Type);
        setBounds(mesh.bounds.lo, mesh.bounds.hi);
    }
};

// Builds one QML object from source text and hands it to parent. Bad source gives a warning and
// null, so callers check the result.
QObject* create(QQmlEngine* engine, const QString& qml, QObject* parent)
{
    QQmlComponent c(engine);
    c.setData(qml.toUtf8(), QUrl());
    QObject* o = c.create();
    if (!o) {
        qWarning("facet: %s", qPrintable(c.errorString()));
        return nullptr;
    }
    // This sets only QObject ownership. Quick 3D draws by its own parent item, which is why 3D
    // objects get that link as well.
    o->setParent(parent);
    if (auto* n = qobject_cast<QQuick3DObject*>(o))
        if (auto* p = qobject_cast<QQuick3DObject*>(parent)) n->setParentItem(p);
    return o;
}

// Splits a matrix into the position, rotation and scale that a Quick 3D node takes. The scale is
// the length of each of the first three columns, and dividing it out leaves the pure rotation: a
// column (0, 2, 0) gives scale 2 and the axis (0, 1, 0).
void set_transform(QObject* o, const QMatrix4x4& m)
{
    const QVector3D t = m.column(3).toVector3D();
    QVector3D sx = m.column(0).toVector3D(), sy = m.column(1).toVector3D(), sz = m.column(2).toVector3D();
    const QVector3D s(sx.length(), sy.length(), sz.length());
    QMatrix3x3 r;
    for (int i = 0; i < 3; ++i) {
        // The floor keeps a zero scale from dividing by zero.
        r(i, 0) = m(i, 0) / std::max(1e-9f, s.x());
        r(i, 1) = m(i, 1) / std::max(1e-9f, s.y());
        r(i, 2) = m(i, 2) / std::max(1e-9f, s.z());
    }
    o->setProperty("position", t);
    o->setProperty("rotation", QQuaternion::fromRotationMatrix(r));
    o->setProperty("scale", s);
}

QQuaternion facing(const QVector3D& dir, const QVector3D& up_hint = QVector3D(0, 1, 0))
{
    // Quick 3D nodes look along their -Z.
    QVector3D up = std::abs(QVector3D::dotProduct(dir.normalized(), up_hint)) > 0.99f ? QVector3D(0, 0, 1) : up_hint;
    // fromDirection() turns +Z towards its argument, so the direction is negated to aim -Z. The up
    // vector was swapped for Z when direction and hint were nearly parallel, as for a light
    // pointing straight down, since they would not fix the roll.
    return QQuaternion::fromDirection(-dir.normalized(), up);
}

}  // namespace

// Draws the backend's latest picture stretched over the view's rectangle; takes no input.
class FacetPicture : public QWidget {
public:
    FacetPicture(QWidget* parent, FacetQuick* owner) : QWidget(parent), owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background fill, transparent parts of the picture show what lies behind the
        // widget.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage& pic = owner_->latest();
        // No picture exists until the first render() has finished, so the widget paints nothing
        // before then.
        if (pic.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), pic);
    }

private:
    // Not owned. The backend deletes this widget in release_surface(), which its destructor also
    // runs, so the pointer does not outlive its target.
    FacetQuick* owner_;
};

QString FacetQuick::renderer_kind() { return Platform::renderer_kind(); }

QString FacetQuick::shader_file(const QString& name) { return engine::content_path(name); }

namespace {
// Counts the surfaces whose scene loaded; releasing one does not lower it.
int made_count = 0;
}

int FacetQuick::surfaces_made() { return made_count; }

FacetQuick::FacetQuick() = default;

FacetQuick::~FacetQuick() { release_surface(); }

// The tree is not owned. nodes_ keeps raw pointers into it which apply_transforms() reads, so
// nodes must stay alive while mirrored, and added or removed nodes call for structure_changed(). A
// null root empties the mirror.
void FacetQuick::set_world(FacetNode* root)
{
    world_ = root;
    structure_changed();
}

QWidget* FacetQuick::surface(QWidget* parent)
{
    // Later calls return the existing widget and ignore their parent argument.
    if (widget_) return widget_;
    context_ = std::make_unique<QOpenGLContext>();
    if (!context_->create()) {
        context_.reset();
        return nullptr;
    }
    offscreen_ = std::make_unique<QOffscreenSurface>();
    offscreen_->setFormat(context_->format());
    offscreen_->create();
    // Qt wants the graphics API chosen before the first Quick window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    control_ = std::make_unique<QQuickRenderControl>();
    window_ = std::make_unique<QQuickWindow>(control_.get());
    // Quick adopts this context, so render() can give it a framebuffer texture created in the same
    // context.
    window_->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(context_.get()));
    window_->setColor(Qt::transparent);
    // initialize() needs the context current, and the order of the two tests ensures that.
    if (!context_->makeCurrent(offscreen_.get()) || !control_->initialize()) {
        release_surface();
        return nullptr;
    }
    engine_ = std::make_unique<QQmlEngine>();
    QQmlComponent c(engine_.get());
    c.setData(SCENE_QML, QUrl());
    QObject* top = c.create();
    auto* item = qobject_cast<QQuickItem*>(top);
    if (!item) {
        qWarning("facet: %s", qPrintable(c.errorString()));
        delete top;
        release_surface();
        return nullptr;
    }
    item->setParentItem(window_->contentItem());
    root_ = item;
    ++made_count;
    widget_ = new FacetPicture(parent, this);
    widget_->setObjectName(QStringLiteral("FacetSurface"));
    // Comes last because rendering needs widget_, and because it applies whatever the setters
    // stored before the surface existed.
    build();
    return widget_;
}

// Tears everything down and leaves the object ready for a new surface(). World, camera, lights and
// environment stay stored, while the target size is forgotten.
void FacetQuick::release_surface()
{
    nodes_.clear();
    materials_.clear();
    geometries_.clear();
    held_.clear();
    held_meshes_.clear();
    light_objects_.clear();
    // OpenGL resources must be freed with their context current, so this precedes the deletions
    // and doneCurrent() follows them.
    if (context_ && offscreen_) context_->makeCurrent(offscreen_.get());
    delete widget_.data();
    widget_ = nullptr;
    // The scene objects go before the QML engine that created them.
    delete root_;
    root_ = nullptr;
    fbo_.reset();
    window_.reset();
    control_.reset();
    engine_.reset();
    if (context_) context_->doneCurrent();
    offscreen_.reset();
    context_.reset();
    picture_ = QImage();
    size_ = QSize();
    // Deleting the widget cancels a waiting timer, so the flag must be cleared here; left set, it
    // would make render_later() return early from then on.
    render_due_ = false;
}

QObject* FacetQuick::find(const char* name) const
{
    return root_ ? root_->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

void FacetQuick::render_later()
{
    // Several changes before control returns to the event loop lead to a single render.
    if (!ready() || render_due_) return;
    render_due_ = true;
    // The widget is the timer's context object, so a render still waiting is dropped when the
    // widget is deleted.
    QTimer::singleShot(0, widget_.data(), [this] { render(); });
}

void FacetQuick::render()
{
    // Cleared before the early returns, so a render that could not run does not block the next
    // request.
    render_due_ = false;
    if (!ready() || !widget_) return;
    // An explicit target size wins over the widget's own. The floor of 2 by 2 keeps the
    // framebuffer from being empty: a widget of 0 by 300 renders at 2 by 300.
    const QSize want = (size_.isValid() ? size_ : widget_->size()).expandedTo(QSize(2, 2));
    if (!context_->makeCurrent(offscreen_.get())) return;
    if (!fbo_ || fbo_->size() != want) {
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(want, QOpenGLFramebufferObject::CombinedDepthStencil);
        // A new framebuffer has a new texture, so the window must be pointed at it, and window and
        // root item take the same size.
        window_->setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(fbo_->texture(), want));
        window_->resize(want);
        if (auto* item = qobject_cast<QQuickItem*>(root_)) item->setSize(want);
    }
    // Quick needs this order: polish the items, then sync and render between beginFrame() and
    // endFrame().
    control_->polishItems();
    control_->beginFrame();
    control_->sync();
    control_->render();
    control_->endFrame();
    // Passing true flips the rows, since OpenGL counts from the bottom and QImage from the top.
    // The readback must happen before the context is released.
    picture_ = fbo_->toImage(true);
    context_->doneCurrent();
    widget_->update();
}

// Drops the whole mirror and makes it anew, so it suits changes of structure; transforms_changed()
// is the lighter path for moving nodes.
void FacetQuick::build()
{
    if (!ready()) return;
    QObject* world = find("world");
    if (!world) return;
    // The mirror's top node owns every node and model below it.
    delete root_node_.data();
    root_node_ = nullptr;
    nodes_.clear();
    // Geometries and materials belong to root_ and not to the mirror, so they are deleted by hand,
    // after the models that used them.
    for (QObject* g : geometries_) delete g;
    geometries_.clear();
    for (QObject* m : materials_) delete m;
    materials_.clear();
    held_.clear();
    held_meshes_.clear();
    if (world_) {
        QQmlEngine* eng = engine_.get();
        std::function<void(const FacetNode&, QObject*)> mirror = [&](const FacetNode& n, QObject* parent) {
            QObject* node = create(eng, QStringLiteral("import QtQuick3D\nNode {}"), parent);
            // A node that cannot be created leaves out its whole subtree.
            if (!node) return;
            nodes_.insert(&n, node);
            // The walk visits a parent before its children, so the first node made is the top one.
            if (!root_node_) root_node_ = node;
            if (n.mesh) {
                // One model per surface lets each surface carry its own material.
                for (size_t s = 0; s < n.mesh->surfaces.size(); ++s) {
                    QObject* model = create(eng, QStringLiteral("import QtQuick3D\nModel {}"), node);
                    if (!model) continue;
                    QQmlProperty(model, QStringLiteral("geometry")).write(QVariant::fromValue(geometry(n.mesh, int(s))));
                    QQmlListReference mats(model, "materials");
                    if (QObject* m = material(n.surface_material(s))) mats.append(m);
                }
            }
            for (const auto& k : n.children()) mirror(*k, node);
        };
        mirror(*world_, world);
    }
    // New objects start with QML defaults, so the stored state is applied again after each
    // rebuild.
    apply_transforms();
    apply_camera();
    apply_lights();
    apply_environment();
    render_later();
}

QObject* FacetQuick::geometry(const engine::MeshRef& mesh, int surface)
{
    // The key joins the mesh's address and the surface number, so nodes sharing a mesh share its
    // geometry. held_meshes_ keeps the mesh alive, so its address cannot pass to another mesh
    // while the entry exists.
    const QString key = QString::number(quintptr(mesh.get())) + QLatin1Char(':') + QString::number(surface);
    if (QObject* g = geometries_.value(key)) return g;
    auto* g = new FacetGeometry(*mesh, surface);
    g->setParent(root_);
    geometries_.insert(key, g);
    held_meshes_.push_back(mesh);
    return g;
}

QObject* FacetQuick::material(const engine::MaterialRef& m)
{
    if (!m || !ready()) return nullptr;
    if (QObject* o = materials_.value(m.get())) return o;
    QObject* o = nullptr;
    QQmlEngine* eng = engine_.get();
    if (!m->shader.isEmpty()) {
        const QString file = shader_file(QStringLiteral("features/facet/%1.frag").arg(m->shader));
        // A shader file that is absent or fails to load leaves o null, and the plain material
        // below is used.
        if (QFileInfo(file).isFile()) o = create(eng, holo_qml(file, m->shader == QLatin1String("holo_glass")), root_);
    }
    if (!o) {
        // The fallback takes its values from source where there is one, otherwise from the
        // material itself.
        const engine::FacetMaterial& src = m->source ? *m->source : *m;
        o = create(eng, QStringLiteral("import QtQuick3D\nPrincipledMaterial {}"), root_);
        if (!o) return nullptr;
        const QVector4D a = src.albedo;
        o->setProperty("baseColor", QColor::fromRgbF(a.x(), a.y(), a.z(), a.w()));
        o->setProperty("metalness", src.metallic);
        o->setProperty("roughness", src.roughness);
        o->setProperty("emissiveFactor", src.emission);
        if (src.unshaded) o->setProperty("lighting", 0);
    }
    materials_.insert(m.get(), o);
    // Keeps the address used as the key valid, and gives apply_transforms() its list of materials
    // to update.
    held_.push_back(m);
    return o;
}

// Copies transforms, visibility and shader parameters onto the existing objects without creating
// any.
void FacetQuick::apply_transforms()
{
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        set_transform(it.value(), it.key()->local);
        it.value()->setProperty("visible", it.key()->visible);
    }
    for (const engine::MaterialRef& m : held_) {
        if (m->shader.isEmpty()) continue;
        QObject* o = materials_.value(m.get());
        if (!o) continue;
        // Parameters without a matching property are skipped, because setProperty() would only
        // attach a dynamic property that the material does not use.
        for (auto p = m->params.begin(); p != m->params.end(); ++p)
            if (o->property(p.key().toUtf8().constData()).isValid()) o->setProperty(p.key().toUtf8().constData(), p.value());
    }
    render_later();
}

void FacetQuick::structure_changed() { build(); }

void FacetQuick::transforms_changed() { apply_transforms(); }

void FacetQuick::set_camera(const engine::FacetCamera& c)
{
    camera_ = c;
    apply_camera();
}

void FacetQuick::apply_camera()
{
    if (!ready()) return;
    QObject* cam = find("camera");
    if (!cam) return;
    cam->setProperty("position", camera_.position);
    cam->setProperty("rotation", facing(camera_.target - camera_.position, camera_.up));
    // The angle is vertical, as the scene's fieldOfViewOrientation says.
    cam->setProperty("fieldOfView", camera_.fov_deg);
    cam->setProperty("clipNear", camera_.near_plane);
    cam->setProperty("clipFar", camera_.far_plane);
    render_later();
}

void FacetQuick::set_lights(const std::vector<engine::FacetLight>& lights)
{
    const bool same_count = lights.size() == lights_.size();
    lights_ = lights;
    // With an unchanged count the light objects are kept and only direction, position and
    // brightness are written, which suits moving lights. Kind, colour, cone, shadows and extras
    // are applied when apply_lights() makes the objects anew.
    if (same_count && light_objects_.size() == int(lights.size())) {
        for (size_t i = 0; i < lights.size(); ++i) {
            QObject* o = light_objects_[int(i)];
            if (!o) continue;
            o->setProperty("rotation", facing(lights[i].direction));
            o->setProperty("position", lights[i].position);
            o->setProperty("brightness", lights[i].energy);
        }
        render_later();
        return;
    }
    apply_lights();
}

void FacetQuick::apply_lights()
{
    if (!ready()) return;
    QObject* view = find("view");
    // Lights hang from the view's scene root rather than from "world", so rebuilding the mirror
    // does not delete them.
    QObject* scene = view ? view->property("scene").value<QObject*>() : nullptr;
    if (!scene) return;
    for (const auto& o : light_objects_) delete o.data();
    light_objects_.clear();
    for (const engine::FacetLight& l : lights_) {
        const QString type = l.kind == engine::FacetLight::Spot ? QStringLiteral("SpotLight") : QStringLiteral("DirectionalLight");
        QObject* o = create(engine_.get(), QStringLiteral("import QtQuick3D\n%1 {}").arg(type), scene);
        if (!o) continue;
        o->setObjectName(l.name);
        o->setProperty("color", l.colour);
        o->setProperty("brightness", l.energy);
        o->setProperty("rotation", facing(l.direction));
        o->setProperty("castsShadow", l.shadows);
        if (l.kind == engine::FacetLight::Spot) {
            o->setProperty("position", l.position);
            o->setProperty("coneAngle", l.cone_deg);
            // Full strength covers the inner 60 percent of the cone: 40 degrees gives an inner
            // angle of 24.
            o->setProperty("innerConeAngle", l.cone_deg * 0.6f);
            // Fades to a tenth at the range.
            o->setProperty("quadraticFade", 9.0f / std::max(0.01f, l.range * l.range));
            // With the linear term at zero, the falloff rests on the quadratic factor: a range of
            // 3 gives 9 / 9 = 1. The floor of 0.01 turns a range of zero into 900 instead of a
            // division by zero.
            o->setProperty("constantFade", 1.0f);
            o->setProperty("linearFade", 0.0f);
        }
        // Extras are written after the values above and so override them.
        for (auto e = l.extra.begin(); e != l.extra.end(); ++e) o->setProperty(e.key().toUtf8().constData(), e.value());
        // Quick 3D carries ambient light on lights: the first one holds the environment's.
        if (light_objects_.isEmpty()) {
            // Each channel is capped at 1: 0.5 at energy 3 would be 1.5 and becomes 1. Without a
            // light there is no ambient light either.
            const float k = env_.ambient_energy;
            o->setProperty("ambientColor", QColor::fromRgbF(std::min(1.0f, float(env_.ambient.redF()) * k),
                                                            std::min(1.0f, float(env_.ambient.greenF()) * k),
                                                            std::min(1.0f, float(env_.ambient.blueF()) * k)));
        }
        light_objects_ << o;
    }
}

void FacetQuick::set_environment(const engine::FacetEnvironment& e)
{
    env_ = e;
    apply_environment();
}

// Writes background, tone mapping and antialiasing to the scene. Ambient light is not among them,
// since apply_lights() puts it on the first light.
void FacetQuick::apply_environment()
{
    if (!ready()) return;
    QObject* env = find("env");
    if (!env) return;
    env->setProperty("backgroundMode", env_.transparent ? 0 : 1);  // Transparent, Color
    env->setProperty("clearColor", env_.transparent ? QColor(Qt::transparent) : env_.background);
    env->setProperty("tonemapMode", env_.tone == QLatin1String("aces") ? 2 : 4);
    env->setProperty("antialiasingQuality", env_.msaa >= 8 ? 2 : 1);
    for (auto x = env_.extra.begin(); x != env_.extra.end(); ++x) env->setProperty(x.key().toUtf8().constData(), x.value());
    // The window clears the framebuffer beneath the view, so it must be transparent too for the
    // picture to keep its alpha.
    window_->setColor(env_.transparent ? QColor(Qt::transparent) : env_.background);
    render_later();
}

void FacetQuick::set_target_size(const QSize& size)
{
    if (size == size_) return;
    // An invalid size makes render() follow the widget's size again.
    size_ = size;
    render_later();
}

void FacetQuick::set_mode(Mode m) { mode_ = m; }

// The picture arrives later, from the event loop; until then picture() and latest() give the
// previous one, or a null image.
void FacetQuick::request_picture() { render_later(); }

QImage FacetQuick::picture() { return picture_; }

const QImage& FacetQuick::latest() const { return picture_; }
