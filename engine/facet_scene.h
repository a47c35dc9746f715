#pragma once
// The 3D scene on the CPU: named nodes with local transforms, meshes with their bounds and
// surfaces, PBR or shader materials, and per-node metadata (a hardpoint's `fit` and `twin`).
// A loaded model is a FacetScene; views make instances of it (shared meshes, own nodes and
// own material overrides) and hand them to a renderer backend.

#include <QColor>
#include <QMatrix4x4>
#include <QString>
#include <QVariantMap>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An axis-aligned box; empty until something is added.
struct FacetBox {
    QVector3D lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool empty() const { return lo.x() > hi.x(); }
    QVector3D size() const { return empty() ? QVector3D() : hi - lo; }
    QVector3D centre() const { return empty() ? QVector3D() : (lo + hi) * 0.5f; }
    void add(const QVector3D& p);
    void add(const FacetBox& b);
    // The box of this box's corners taken through m.
    FacetBox mapped(const QMatrix4x4& m) const;
    std::vector<QVector3D> corners() const;
};

struct FacetMaterial {
    QString name;
    // A standard material: linear-space factors exactly as the file gives them (base colour in sRGB
    // terms, as glTF stores colours in files that were authored that way).
    QVector4D albedo{1, 1, 1, 1};
    float metallic = 1, roughness = 1;
    QVector3D emission;
    float emission_energy = 1;
    bool transparent = false;  // any kind of transparency (blend or mask)
    bool unshaded = false;
    bool clearcoat = false;
    float clearcoat_amount = 0, clearcoat_roughness = 0;
    // A shader material: the shader's name and its named parameters; empty for a standard one.
    QString shader;
    QVariantMap params;
    // The standard material a shader material was made from.
    std::shared_ptr<const FacetMaterial> source;
};
using MaterialRef = std::shared_ptr<const FacetMaterial>;

struct FacetMesh {
    struct Surface {
        int first = 0, count = 0;  // index range
        MaterialRef material;      // the mesh's own material
    };
    std::vector<QVector3D> pos, nrm;
    std::vector<quint32> idx;
    std::vector<Surface> surfaces;
    FacetBox bounds;  // of pos
    // The bounds the file's accessors state (their min and max), merged over the surfaces.
    FacetBox stated;
};
using MeshRef = std::shared_ptr<const FacetMesh>;

class FacetNode {
public:
    QString name;
    QMatrix4x4 local;
    MeshRef mesh;
    // One per surface of the mesh: the material drawn; null draws the mesh's own.
    std::vector<MaterialRef> overrides;
    bool visible = true;
    QVariantMap meta;

    FacetNode* parent() const { return parent_; }
    const std::vector<std::unique_ptr<FacetNode>>& children() const { return kids_; }
    FacetNode* add(std::unique_ptr<FacetNode> child);
    // Takes a child out of this node (null when it is not one).
    std::unique_ptr<FacetNode> take(FacetNode* child);
    void clear_children();

    // A deep copy of the subtree; meshes and materials are shared.
    std::unique_ptr<FacetNode> clone() const;
    FacetNode* find(const QString& name);
    // Every node of the subtree, this one first, parents before children.
    void walk(const std::function<void(FacetNode&)>& f);
    void walk(const std::function<void(const FacetNode&)>& f) const;
    // The material a surface draws with.
    MaterialRef surface_material(size_t surface) const;
    int count() const;

private:
    FacetNode* parent_ = nullptr;
    std::vector<std::unique_ptr<FacetNode>> kids_;
};

// A loaded model: its root node (named after the file) and every material it uses.
class FacetScene {
public:
    QString path;
    std::unique_ptr<FacetNode> root;
    std::vector<MaterialRef> materials;
};
using FacetSceneRef = std::shared_ptr<const FacetScene>;

// Reads a binary glTF (.glb) file's bytes into a scene; null when the bytes are not one.
FacetSceneRef import_glb(const QByteArray& bytes, const QString& path, QString* error = nullptr);

}  // namespace engine
