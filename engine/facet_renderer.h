#pragma once
// The one interface through which the 3D views draw: a world (a FacetNode tree the view owns),
// a camera, lights and an environment, a render target size and a render mode. Backends: the
// Qt Quick 3D one (kit/facet_quick.h) and RecordingRenderer, which draws nothing and keeps
// what it was asked, for tests without a GPU.

#include "engine/facet_scene.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QVector3D>

#include <vector>

class QWidget;

namespace engine {

struct FacetCamera {
    QVector3D position, target, up{0, 1, 0};
    float fov_deg = 30;  // vertical
    float near_plane = 0.05f, far_plane = 100;
    // Image-centre shift in world units at the target's distance (x right, y up).
    QPointF shift;
};

struct FacetLight {
    enum Kind { Directional, Spot };
    QString name;
    Kind kind = Directional;
    QColor colour = Qt::white;
    float energy = 1;
    QVector3D direction{0, 0, -1};  // where it shines, in world space
    QVector3D position;             // spot lights
    float cone_deg = 60, range = 10;
    bool shadows = false;
    QVariantMap extra;  // backend hints (shadow bias, splits, ...)
};

struct FacetEnvironment {
    bool transparent = true;  // clear colour background with alpha 0
    QColor background = Qt::black;
    QColor ambient = Qt::black;
    float ambient_energy = 0;
    QString tone = QStringLiteral("filmic");
    int msaa = 4;
    QString sky_shader;  // empty: no sky
    QVariantMap sky_params;
    QVariantMap extra;
};

class FacetRenderer {
public:
    enum Mode { Never, Once, Always };
    virtual ~FacetRenderer() = default;

    // The tree to draw; the renderer holds no ownership. structure_changed() after nodes, meshes or
    // materials change; transforms_changed() after transforms or shader parameters only.
    virtual void set_world(FacetNode* root) = 0;
    virtual void structure_changed() = 0;
    virtual void transforms_changed() = 0;
    virtual void set_camera(const FacetCamera& camera) = 0;
    virtual void set_lights(const std::vector<FacetLight>& lights) = 0;
    virtual void set_environment(const FacetEnvironment& environment) = 0;
    virtual void set_target_size(const QSize& size) = 0;
    virtual void set_mode(Mode mode) = 0;
    // One more picture while the mode is Once.
    virtual void request_picture() = 0;
    // The surface that shows the picture, made under parent on first call; null when it draws nothing.
    virtual QWidget* surface(QWidget* parent) = 0;
    // Gives the surface back (the window then stops composing through it).
    virtual void release_surface() = 0;
    // The latest picture, when the backend can read one.
    virtual QImage picture() { return QImage(); }
};

// Keeps what it was asked; draws nothing.
class RecordingRenderer : public FacetRenderer {
public:
    void set_world(FacetNode* root) override { world = root; }
    void structure_changed() override { ++structures; }
    void transforms_changed() override { ++transforms; }
    void set_camera(const FacetCamera& c) override
    {
        camera = c;
        ++cameras;
    }
    void set_lights(const std::vector<FacetLight>& l) override { lights = l; }
    void set_environment(const FacetEnvironment& e) override { environment = e; }
    void set_target_size(const QSize& s) override { target = s; }
    void set_mode(Mode m) override
    {
        if (m == Once && mode != Once) ++pictures;
        mode = m;
    }
    void request_picture() override
    {
        if (mode == Once) ++pictures;
    }
    QWidget* surface(QWidget*) override
    {
        surface_held = true;
        return nullptr;
    }
    void release_surface() override { surface_held = false; }

    FacetNode* world = nullptr;
    int structures = 0, transforms = 0, cameras = 0;
    // Pictures asked for in Once mode (Always renders every frame and is not counted).
    int pictures = 0;
    FacetCamera camera;
    std::vector<FacetLight> lights;
    FacetEnvironment environment;
    QSize target;
    Mode mode = Never;
    bool surface_held = false;
};

}  // namespace engine
