#pragma once
// Faceted low-poly meshes for the shipped 3D models: every triangle carries its own flat normal,
// and a mesh is split into parts by material.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace model_gen {

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 norm(V3 a)
{
    const float l = std::sqrt(dot(a, a));
    return l > 1e-9f ? a * (1.0f / l) : V3{0, 1, 0};
}

// Triangles grouped by material name.
struct Mesh {
    struct Part {
        std::vector<float> pos, nrm;
        std::vector<uint32_t> idx;
    };
    std::map<std::string, Part> parts;

    void tri(const std::string& mat, V3 a, V3 b, V3 c)
    {
        V3 n = cross(b - a, c - a);
        if (dot(n, n) < 1e-14f) return;
        n = norm(n);
        Part& p = parts[mat];
        for (V3 v : {a, b, c}) {
            p.idx.push_back(uint32_t(p.pos.size() / 3));
            p.pos.insert(p.pos.end(), {v.x, v.y, v.z});
            p.nrm.insert(p.nrm.end(), {n.x, n.y, n.z});
        }
    }
    void quad(const std::string& mat, V3 a, V3 b, V3 c, V3 d)
    {
        tri(mat, a, b, c);
        tri(mat, a, c, d);
    }
    bool empty() const { return parts.empty(); }
};

// A box from its centre and half sizes.
void box(Mesh& m, const std::string& mat, V3 c, V3 h);
// A prism along +Z from a closed outline (counter-clockwise seen from +Z) between two depths.
void prism_z(Mesh& m, const std::string& mat, const std::vector<std::array<float, 2>>& outline, float z0, float z1,
             V3 at = {});
// A cylinder along an axis ('x', 'y' or 'z') with its caps, sides facets.
void cylinder(Mesh& m, const std::string& side, const std::string& cap, V3 c, char axis, float r, float len,
              int sides, float r_end = -1);
// A loft along +Z through rings of the same point count; alternating panels take the materials.
void loft(Mesh& m, const std::vector<std::vector<V3>>& rings,
          const std::function<std::string(size_t ring, size_t side)>& panel, const std::string& cap_back,
          const std::string& cap_front);
// A flat wing: a thick quadrilateral plate between root and tip chords, mirrored when asked.
void wing(Mesh& m, const std::string& top, const std::string& edge, V3 root_front, V3 root_back, V3 tip_front,
          V3 tip_back, float thick, bool mirror);
// A lumpy sphere (icosphere with a fixed bumpiness field).
void rock(Mesh& m, const std::string& mat, float radius, int subdiv, unsigned seed);

}  // namespace model_gen
