/*
 * Turns a tree of nodes and a material list into one binary glTF file. write_glb copies the
 * materials, then Writer walks the tree depth first, appending vertex and index bytes to one
 * shared array while views, accessors, meshes and nodes refer to each other by index. The array
 * becomes buffer 0 after the walk, so geometry has to be added before that point.
 */
#include "glb.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace model_gen {

namespace {

struct Writer {
    tinygltf::Model model;
    std::vector<unsigned char> bin;
    // Held by reference, so the list must outlive the Writer.
    const std::vector<Material>& mats;

    explicit Writer(const std::vector<Material>& m) : mats(m) {}

    int material(const std::string& name)
    {
        for (size_t i = 0; i < mats.size(); ++i)
            if (mats[i].name == name) return int(i);
        // An unknown name falls back to the first material.
        return 0;
    }

    // Pads the array with zeros to a multiple of four before appending, since glTF wants float and
    // 32-bit index data aligned: after 10 bytes the next view starts at 12.
    int view(const void* data, size_t bytes, int target)
    {
        while (bin.size() % 4) bin.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = bin.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), p, p + bytes);
        model.bufferViews.push_back(v);
        return int(model.bufferViews.size()) - 1;
    }

    int accessor(const std::vector<float>& f, bool with_bounds)
    {
        tinygltf::Accessor a;
        a.bufferView = view(f.data(), f.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.count = f.size() / 3;
        a.type = TINYGLTF_TYPE_VEC3;
        // glTF requires bounds on positions but not on normals. The values lie as x, y, z triples,
        // so i % 3 picks the axis.
        if (with_bounds) {
            a.minValues = {1e30, 1e30, 1e30};
            a.maxValues = {-1e30, -1e30, -1e30};
            for (size_t i = 0; i < f.size(); ++i) {
                a.minValues[i % 3] = std::min(a.minValues[i % 3], double(f[i]));
                a.maxValues[i % 3] = std::max(a.maxValues[i % 3], double(f[i]));
            }
        }
        model.accessors.push_back(a);
        return int(model.accessors.size()) - 1;
    }

    int indices(const std::vector<uint32_t>& idx)
    {
        tinygltf::Accessor a;
        a.bufferView = view(idx.data(), idx.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        a.count = idx.size();
        a.type = TINYGLTF_TYPE_SCALAR;
        model.accessors.push_back(a);
        return int(model.accessors.size()) - 1;
    }

    int node(const Node& n)
    {
        tinygltf::Node out;
        out.name = n.name;
        if (n.t.x != 0 || n.t.y != 0 || n.t.z != 0) out.translation = {n.t.x, n.t.y, n.t.z};
        // A turn about the Y axis as a quaternion in x, y, z, w order, with yaw in radians: half
        // pi gives (0, 0.7071, 0, 0.7071). Parts left at their defaults are omitted, which glTF
        // reads as identity.
        if (n.yaw != 0) out.rotation = {0.0, std::sin(n.yaw / 2.0), 0.0, std::cos(n.yaw / 2.0)};
        if (n.scale != 1) out.scale = {n.scale, n.scale, n.scale};
        if (!n.mesh.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = n.name;
            for (const auto& [mat, part] : n.mesh.parts) {
                tinygltf::Primitive p;
                p.attributes["POSITION"] = accessor(part.pos, true);
                p.attributes["NORMAL"] = accessor(part.nrm, false);
                p.indices = indices(part.idx);
                p.material = material(mat);
                p.mode = TINYGLTF_MODE_TRIANGLES;
                mesh.primitives.push_back(p);
            }
            model.meshes.push_back(mesh);
            out.mesh = int(model.meshes.size()) - 1;
        }
        // The node takes its slot before its children are added. The recursion can reallocate
        // model.nodes, so the slot is found again by index, not by a kept reference.
        const int at = int(model.nodes.size());
        model.nodes.push_back(out);
        std::vector<int> kids;
        for (const auto& k : n.kids) kids.push_back(node(*k));
        model.nodes[size_t(at)].children = kids;
        return at;
    }
};

// Drops float noise from the JSON: 0.3f widens to 0.3000000119 and comes back as 0.3.
double round4(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

}  // namespace

bool write_glb(const std::string& file, const Node& root, const std::vector<Material>& mats)
{
    Writer w(mats);
    w.model.asset.version = "2.0";
    w.model.asset.generator = "corvan model_gen";
    // The order must match mats, because primitives store a material's position in that list.
    for (const Material& m : mats) {
        tinygltf::Material out;
        out.name = m.name;
        out.pbrMetallicRoughness.baseColorFactor = {round4(m.r), round4(m.g), round4(m.b), 1.0};
        out.pbrMetallicRoughness.metallicFactor = round4(m.metallic);
        out.pbrMetallicRoughness.roughnessFactor = round4(m.roughness);
        if (m.er > 0 || m.eg > 0 || m.eb > 0) out.emissiveFactor = {round4(m.er), round4(m.eg), round4(m.eb)};
        w.model.materials.push_back(out);
    }
    const int top = w.node(root);
    tinygltf::Scene scene;
    scene.name = root.name;
    scene.nodes = {top};
    w.model.scenes.push_back(scene);
    w.model.defaultScene = 0;
    tinygltf::Buffer buffer;
    buffer.data = w.bin;
    w.model.buffers.push_back(buffer);

    tinygltf::TinyGLTF gltf;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and binary output on. Serialising to memory
    // first means a failure here leaves an existing file untouched.
    if (!gltf.WriteGltfSceneToStream(&w.model, out, false, true)) return false;
    std::ofstream f(file, std::ios::binary);
    const std::string bytes = out.str();
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace model_gen
