#pragma once
// The Qt Quick 3D backend of FacetRenderer: a View3D rendered off screen (a render control on
// an OpenGL context of its own), whose picture a plain child widget draws in the view's place,
// so the window is never composed through OpenGL and the view keeps its place in the stacking
// order. All of it is made when the view is shown and freed when it is hidden. The FacetNode
// tree is mirrored as Quick 3D nodes and models; standard materials become principled
// materials, shader materials the shipped custom materials (holo, holo_glass).

#include "engine/facet_renderer.h"

#include <QHash>
#include <QPointer>

class QObject;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QQmlEngine;
class QQuickRenderControl;
class QQuickWindow;
class FacetPicture;

class FacetQuick : public engine::FacetRenderer {
public:
    // "full" where a desktop OpenGL renderer runs, "mobile" on phones and the web, "none" with no
    // display (offscreen tests).
    static QString renderer_kind();
    // The file of a shipped custom shader (features/facet/holo.frag and the like).
    static QString shader_file(const QString& name);

    // How many surfaces this run has made (a first show has been paid once this is above 0).
    static int surfaces_made();

    FacetQuick();
    ~FacetQuick() override;

    void set_world(engine::FacetNode* root) override;
    void structure_changed() override;
    void transforms_changed() override;
    void set_camera(const engine::FacetCamera& camera) override;
    void set_lights(const std::vector<engine::FacetLight>& lights) override;
    void set_environment(const engine::FacetEnvironment& environment) override;
    void set_target_size(const QSize& size) override;
    void set_mode(Mode mode) override;
    void request_picture() override;
    QWidget* surface(QWidget* parent) override;
    void release_surface() override;
    QImage picture() override;
    // The latest picture (what the surface draws).
    const QImage& latest() const;

private:
    void build();
    void apply_camera();
    void apply_lights();
    void apply_environment();
    void apply_transforms();
    QObject* material(const engine::MaterialRef& m);
    QObject* geometry(const engine::MeshRef& mesh, int surface);

    engine::FacetNode* world_ = nullptr;
    engine::FacetCamera camera_;
    std::vector<engine::FacetLight> lights_;
    engine::FacetEnvironment env_;
    bool ready() const { return root_ != nullptr; }
    void render();
    void render_later();
    QObject* find(const char* name) const;

    QPointer<FacetPicture> widget_;
    QSize size_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> offscreen_;
    std::unique_ptr<QQuickRenderControl> control_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QObject* root_ = nullptr;
    bool render_due_ = false;
    QImage picture_;
    QPointer<QObject> root_node_;
    QList<QPointer<QObject>> light_objects_;
    QHash<const engine::FacetNode*, QObject*> nodes_;
    QHash<const engine::FacetMaterial*, QObject*> materials_;
    QHash<QString, QObject*> geometries_;
    std::vector<engine::MaterialRef> held_;  // keeps keyed materials alive while mirrored
    std::vector<engine::MeshRef> held_meshes_;
    Mode mode_ = Always;
};
