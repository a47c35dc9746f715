#pragma once
// The Qt Quick 3D backend of FacetRenderer: a View3D inside a QQuickWidget, made when the view
// is shown and freed when it is hidden, so a hidden view leaves the window's composition alone.
// The FacetNode tree is mirrored as Quick 3D nodes and models; standard materials become
// principled materials, shader materials the shipped custom materials (holo, holo_glass).

#include "engine/facet_renderer.h"

#include <QHash>
#include <QPointer>

class QQuickWidget;
class QObject;

class FacetQuick : public engine::FacetRenderer {
public:
    // "full" where a desktop OpenGL renderer runs, "mobile" on phones and the web, "none" with no
    // display (offscreen tests).
    static QString renderer_kind();
    // The file of a shipped custom shader (features/facet/holo.frag and the like).
    static QString shader_file(const QString& name);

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
    QPointer<QQuickWidget> widget_;
    QPointer<QObject> root_node_;
    QList<QPointer<QObject>> light_objects_;
    QHash<const engine::FacetNode*, QObject*> nodes_;
    QHash<const engine::FacetMaterial*, QObject*> materials_;
    QHash<QString, QObject*> geometries_;
    std::vector<engine::MaterialRef> held_;  // keeps keyed materials alive while mirrored
    std::vector<engine::MeshRef> held_meshes_;
    Mode mode_ = Always;
};
