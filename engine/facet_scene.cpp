/*
 * Box arithmetic, the node tree and the reading of binary glTF into both. import_glb() parses the
 * bytes with tinygltf, then converts materials, meshes and nodes in that order, since meshes refer
 * to materials and nodes to meshes by their index in the file. Vertex positions or indices that
 * cannot be read end the import with null, while a bad node index only gives a blank node. A node
 * owns its children and is pointed back to by them; meshes and materials are shared, so cloning a
 * tree copies no vertices.
 */
#include "engine/facet_scene.h"

#include <QFileInfo>
#include <QQuaternion>

#include <tiny_gltf.h>

namespace engine {

// The starting corners are inverted (lo at 1e30, hi at -1e30), so the first point becomes both
// corners without a special case.
void FacetBox::add(const QVector3D& p)
{
    lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
    hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
}

void FacetBox::add(const FacetBox& b)
{
    // An empty box's inverted corners, added as points, would stretch this box to 1e30 on both
    // sides.
    if (b.empty()) return;
    add(b.lo);
    add(b.hi);
}

std::vector<QVector3D> FacetBox::corners() const
{
    if (empty()) return {};
    std::vector<QVector3D> out;
    // Bits 0, 1 and 2 of i choose hi over lo for x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        out.emplace_back(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    return out;
}

// The result encloses the turned box, so it can be larger than the contents need: a cube of side 2
// turned 45 degrees about z comes out about 2.83 wide in x and y. An empty box has no corners and
// stays empty.
FacetBox FacetBox::mapped(const QMatrix4x4& m) const
{
    FacetBox out;
    for (const QVector3D& c : corners()) out.add(m.map(c));
    return out;
}

// child must not be null. The pointer returned outlives growth of kids_, which moves the owning
// pointers and not the nodes.
FacetNode* FacetNode::add(std::unique_ptr<FacetNode> child)
{
    child->parent_ = this;
    kids_.push_back(std::move(child));
    return kids_.back().get();
}

// Looks at direct children only. The erase invalidates the iterator, hence the return straight
// after it.
std::unique_ptr<FacetNode> FacetNode::take(FacetNode* child)
{
    for (auto it = kids_.begin(); it != kids_.end(); ++it) {
        if (it->get() != child) continue;
        std::unique_ptr<FacetNode> out = std::move(*it);
        kids_.erase(it);
        out->parent_ = nullptr;
        return out;
    }
    return nullptr;
}

void FacetNode::clear_children() { kids_.clear(); }

std::unique_ptr<FacetNode> FacetNode::clone() const
{
    auto out = std::make_unique<FacetNode>();
    out->name = name;
    out->local = local;
    out->mesh = mesh;
    out->overrides = overrides;
    out->visible = visible;
    out->meta = meta;
    // add() sets each copied child's parent to the copy; the top copy itself has no parent, even
    // when this node has one.
    for (const auto& k : kids_) out->add(k->clone());
    return out;
}

// Depth first, this node included; when names repeat, the first in walk order wins.
FacetNode* FacetNode::find(const QString& n)
{
    if (name == n) return this;
    for (const auto& k : kids_)
        if (FacetNode* f = k->find(n)) return f;
    return nullptr;
}

void FacetNode::walk(const std::function<void(FacetNode&)>& f)
{
    f(*this);
    // f has already run on this node, so it may change this node's own children, but it must not
    // add to or remove from its parent's list, which is being iterated there.
    for (const auto& k : kids_) k->walk(f);
}

void FacetNode::walk(const std::function<void(const FacetNode&)>& f) const
{
    f(*this);
    // A const unique_ptr still yields a non-const node; the cast selects this const overload.
    for (const auto& k : kids_) static_cast<const FacetNode&>(*k).walk(f);
}

// overrides may be shorter than the surface list or hold nulls; both fall through to the mesh.
// Null when neither has a material for this index.
MaterialRef FacetNode::surface_material(size_t surface) const
{
    if (surface < overrides.size() && overrides[surface]) return overrides[surface];
    if (mesh && surface < mesh->surfaces.size()) return mesh->surfaces[surface].material;
    return nullptr;
}

int FacetNode::count() const
{
    int n = 1;
    for (const auto& k : kids_) n += k->count();
    return n;
}

namespace {

// Finds an accessor's first element in its buffer and sets the distance in bytes between elements.
// Null when a reference or the extent is out of range, with stride left untouched.
template <class T>
const T* data_of(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t* stride)
{
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return nullptr;
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) return nullptr;
    const auto& buf = m.buffers[size_t(v.buffer)].data;
    const size_t begin = v.byteOffset + a.byteOffset;
    const size_t each = a.ByteStride(v) > 0 ? size_t(a.ByteStride(v)) : sizeof(T);
    // The last element needs only its own size, not a full stride: 3 vectors of 12 bytes at stride
    // 24 end at 24 * 2 + 12 = 60. Testing the count first keeps count - 1 from wrapping.
    if (a.count == 0 || begin + each * (a.count - 1) + sizeof(T) > buf.size()) return nullptr;
    *stride = each;
    return reinterpret_cast<const T*>(buf.data() + begin);
}

// Appends to out, and every refusal comes before the first append, so a false result leaves out as
// it was.
bool read_vec3(const tinygltf::Model& m, int index, std::vector<QVector3D>& out, FacetBox* stated)
{
    if (index < 0 || size_t(index) >= m.accessors.size()) return false;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
    size_t stride = 0;
    const auto* base = reinterpret_cast<const unsigned char*>(data_of<float[3]>(m, a, &stride));
    if (!base) return false;
    for (size_t i = 0; i < a.count; ++i) {
        const auto* f = reinterpret_cast<const float*>(base + i * stride);
        out.emplace_back(f[0], f[1], f[2]);
    }
    if (stated && a.minValues.size() == 3 && a.maxValues.size() == 3) {
        stated->add(QVector3D(float(a.minValues[0]), float(a.minValues[1]), float(a.minValues[2])));
        stated->add(QVector3D(float(a.maxValues[0]), float(a.maxValues[1]), float(a.maxValues[2])));
    }
    return true;
}

// base moves a primitive's own numbering into the shared vertex list: after 24 earlier vertices,
// index 0 is stored as 24. Only 16 and 32 bit unsigned indices are accepted.
bool read_indices(const tinygltf::Model& m, int index, quint32 base, std::vector<quint32>& out)
{
    if (index < 0 || size_t(index) >= m.accessors.size()) return false;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    size_t stride = 0;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        const auto* p = reinterpret_cast<const unsigned char*>(data_of<quint32>(m, a, &stride));
        if (!p) return false;
        for (size_t i = 0; i < a.count; ++i) out.push_back(base + *reinterpret_cast<const quint32*>(p + i * stride));
    } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        const auto* p = reinterpret_cast<const unsigned char*>(data_of<quint16>(m, a, &stride));
        if (!p) return false;
        for (size_t i = 0; i < a.count; ++i) out.push_back(base + *reinterpret_cast<const quint16*>(p + i * stride));
    } else {
        return false;
    }
    return true;
}

MaterialRef material_of(const tinygltf::Material& g)
{
    auto m = std::make_shared<FacetMaterial>();
    m->name = QString::fromStdString(g.name);
    const auto& c = g.pbrMetallicRoughness.baseColorFactor;
    if (c.size() == 4) m->albedo = QVector4D(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    m->metallic = float(g.pbrMetallicRoughness.metallicFactor);
    m->roughness = float(g.pbrMetallicRoughness.roughnessFactor);
    if (g.emissiveFactor.size() == 3)
        m->emission = QVector3D(float(g.emissiveFactor[0]), float(g.emissiveFactor[1]), float(g.emissiveFactor[2]));
    // An alpha factor below 1 counts as transparent whatever alpha mode the file states.
    m->transparent = g.alphaMode == "BLEND" || g.alphaMode == "MASK" || m->albedo.w() < 1.0f;
    m->unshaded = g.extensions.count("KHR_materials_unlit") > 0;
    return m;
}

QMatrix4x4 local_of(const tinygltf::Node& n)
{
    QMatrix4x4 out;
    // A full matrix takes precedence over separate parts. QMatrix4x4 reads its floats row by row,
    // hence the transpose.
    if (n.matrix.size() == 16) {
        float f[16];
        for (int i = 0; i < 16; ++i) f[i] = float(n.matrix[size_t(i)]);
        return QMatrix4x4(f).transposed();  // glTF stores columns first
    }
    // Each call multiplies on the right, so a point is scaled first, then turned, then moved:
    // scale 2 and translation (1, 0, 0) take (1, 0, 0) to (3, 0, 0).
    if (n.translation.size() == 3) out.translate(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
    // glTF stores x, y, z, w, while QQuaternion takes the scalar w first.
    if (n.rotation.size() == 4)
        out.rotate(QQuaternion(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) out.scale(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    return out;
}

}  // namespace

FacetSceneRef import_glb(const QByteArray& bytes, const QString& path, QString* error)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    // Empty input never reaches the loader, so err has no text then; the null result is what tells
    // of failure.
    if (bytes.isEmpty() ||
        !loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     unsigned(bytes.size()))) {
        if (error) *error = QString::fromStdString(err);
        return nullptr;
    }
    auto scene = std::make_shared<FacetScene>();
    scene->path = path;
    for (const auto& g : m.materials) scene->materials.push_back(material_of(g));
    // Stands in for surfaces with no valid material index; it is not listed in scene->materials.
    auto fallback = std::make_shared<FacetMaterial>();
    fallback->name = QStringLiteral("default");

    std::vector<MeshRef> meshes;
    for (const auto& gm : m.meshes) {
        auto mesh = std::make_shared<FacetMesh>();
        for (const auto& p : gm.primitives) {
            if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
            auto pos_at = p.attributes.find("POSITION");
            if (pos_at == p.attributes.end()) continue;
            // Taken before the positions are appended, as it is the offset of this primitive's
            // first vertex.
            const quint32 base = quint32(mesh->pos.size());
            if (!read_vec3(m, pos_at->second, mesh->pos, &mesh->stated)) {
                if (error) *error = QStringLiteral("bad positions");
                return nullptr;
            }
            auto nrm_at = p.attributes.find("NORMAL");
            // Missing or unreadable normals are filled with +Y up to the length of pos; those
            // already read stay.
            if (nrm_at == p.attributes.end() || !read_vec3(m, nrm_at->second, mesh->nrm, nullptr))
                mesh->nrm.resize(mesh->pos.size(), QVector3D(0, 1, 0));
            FacetMesh::Surface s;
            s.first = int(mesh->idx.size());
            if (p.indices >= 0) {
                if (!read_indices(m, p.indices, base, mesh->idx)) {
                    if (error) *error = QStringLiteral("bad indices");
                    return nullptr;
                }
            } else {
                for (quint32 i = base; i < quint32(mesh->pos.size()); ++i) mesh->idx.push_back(i);
            }
            s.count = int(mesh->idx.size()) - s.first;
            s.material = p.material >= 0 && size_t(p.material) < scene->materials.size()
                             ? scene->materials[size_t(p.material)]
                             : MaterialRef(fallback);
            mesh->surfaces.push_back(s);
        }
        // Runs once all primitives are in, so it compares with the mesh's final vertex count.
        for (quint32 i : mesh->idx)
            if (i >= mesh->pos.size()) {
                if (error) *error = QStringLiteral("index out of range");
                return nullptr;
            }
        for (const QVector3D& v : mesh->pos) mesh->bounds.add(v);
        // Meshes without surfaces are kept too, so that positions in this list match the file's
        // mesh indices.
        meshes.push_back(mesh);
    }

    // A node list that repeats nodes may not blow up: depth and count are bounded.
    int made = 0;
    std::function<std::unique_ptr<FacetNode>(int, int)> build = [&](int index, int depth) -> std::unique_ptr<FacetNode> {
        auto node = std::make_unique<FacetNode>();
        // A refused node comes back blank, not null, because add() dereferences it. A node that
        // lists itself as its child is filled at depths 0 to 64 and ends in a blank one at 65.
        if (index < 0 || size_t(index) >= m.nodes.size() || depth > 64 || ++made > 20000) return node;
        const tinygltf::Node& g = m.nodes[size_t(index)];
        node->name = QString::fromStdString(g.name);
        node->local = local_of(g);
        if (g.mesh >= 0 && size_t(g.mesh) < meshes.size() && !meshes[size_t(g.mesh)]->surfaces.empty())
            node->mesh = meshes[size_t(g.mesh)];
        for (int c : g.children) node->add(build(c, depth + 1));
        return node;
    };
    scene->root = std::make_unique<FacetNode>();
    scene->root->name = QFileInfo(path).completeBaseName();
    // Without a stated default the first scene is used; a file with no scenes still gives a valid
    // result, its root having no children.
    const int which = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (size_t(which) < m.scenes.size())
        for (int n : m.scenes[size_t(which)].nodes) scene->root->add(build(n, 0));
    return scene;
}

}  // namespace engine
