/*
 * Builds the solids that the models are put together from, by adding quads and triangles to a Mesh
 * under a material name. Each function only appends, so one mesh can collect many overlapping
 * solids. Corners are listed counter-clockwise as seen from outside, and this order is what turns
 * a face outward. The functions share no state, and rock draws its variation from a fixed hash of
 * its seed, so equal arguments give equal shapes.
 */
#include "mesh.h"

#include <algorithm>
#include <utility>

namespace model_gen {

void box(Mesh& m, const std::string& mat, V3 c, V3 h)
{
    const V3 p[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
                     {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
                     {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
                     {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
    m.quad(mat, p[0], p[3], p[2], p[1]);  // back
    m.quad(mat, p[4], p[5], p[6], p[7]);  // front
    m.quad(mat, p[0], p[4], p[7], p[3]);  // left
    m.quad(mat, p[1], p[2], p[6], p[5]);  // right
    m.quad(mat, p[3], p[7], p[6], p[2]);  // top
    m.quad(mat, p[0], p[1], p[5], p[4]);  // bottom
}

// Extrudes the outline o from z0 to z1. It must run counter-clockwise seen from +Z, with z0 below
// z1, or the faces point inward.
void prism_z(Mesh& m, const std::string& mat, const std::vector<std::array<float, 2>>& o, float z0, float z1, V3 at)
{
    const size_t n = o.size();
    // Both caps are fans around at itself, not around the outline's middle, so every edge must be
    // visible from that point. A convex outline that has it inside or on an edge will do.
    V3 cb{at.x, at.y, at.z + z0}, cf{at.x, at.y, at.z + z1};
    for (size_t i = 0; i < n; ++i) {
        const auto& a = o[i];
        const auto& b = o[(i + 1) % n];
        V3 a0{at.x + a[0], at.y + a[1], at.z + z0}, b0{at.x + b[0], at.y + b[1], at.z + z0};
        V3 a1{at.x + a[0], at.y + a[1], at.z + z1}, b1{at.x + b[0], at.y + b[1], at.z + z1};
        m.quad(mat, a0, b0, b1, a1);
        m.tri(mat, cf, a1, b1);
        m.tri(mat, cb, b0, a0);
    }
}

void cylinder(Mesh& m, const std::string& side, const std::string& cap, V3 c, char axis, float r, float len, int sides,
              float r_end)
{
    // A negative end radius asks for a straight cylinder; otherwise r holds at the low end of the
    // axis and r_end at the high end.
    if (r_end < 0) r_end = r;
    // The axes are swapped in cyclic order, u and v going to y, z or z, x or x, y. That keeps the
    // system right-handed, so one corner order below faces outward for every axis. Any other
    // letter counts as z.
    auto at = [&](float u, float v, float w) -> V3 {
        // u, v across the axis, w along it
        if (axis == 'x') return {c.x + w, c.y + u, c.z + v};
        if (axis == 'y') return {c.x + v, c.y + w, c.z + u};
        return {c.x + u, c.y + v, c.z + w};
    };
    const float h = len / 2;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        V3 p0 = at(r * std::cos(a0), r * std::sin(a0), -h), p1 = at(r * std::cos(a1), r * std::sin(a1), -h);
        V3 q0 = at(r_end * std::cos(a0), r_end * std::sin(a0), h), q1 = at(r_end * std::cos(a1), r_end * std::sin(a1), h);
        m.quad(side, p0, p1, q1, q0);
        m.tri(cap, at(0, 0, h), q0, q1);
        m.tri(cap, at(0, 0, -h), p1, p0);
    }
}

// Joins rings given from back to front and closes both ends. All rings need as many points as the
// first, since its size n indexes them all. Fifteen rings of ten points give 140 panels and 20 cap
// triangles.
void loft(Mesh& m, const std::vector<std::vector<V3>>& rings,
          const std::function<std::string(size_t ring, size_t side)>& panel, const std::string& cap_back,
          const std::string& cap_front)
{
    if (rings.size() < 2) return;
    const size_t n = rings[0].size();
    for (size_t s = 0; s + 1 < rings.size(); ++s) {
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            // Asked once per panel: s is the strip between rings s and s + 1, i the side starting
            // at point i.
            const std::string mat = panel(s, i);
            m.quad(mat, rings[s][i], rings[s][j], rings[s + 1][j], rings[s + 1][i]);
        }
    }
    auto centre = [&](const std::vector<V3>& r) {
        V3 c;
        for (V3 v : r) c = c + v;
        return c * (1.0f / float(r.size()));
    };
    const auto& b = rings.front();
    const auto& f = rings.back();
    const V3 cb = centre(b), cf = centre(f);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        m.tri(cap_back, cb, b[j], b[i]);
        m.tri(cap_front, cf, f[i], f[j]);
    }
}

void wing(Mesh& m, const std::string& top, const std::string& edge, V3 rf, V3 rb, V3 tf, V3 tb, float t, bool mirror)
{
    for (int side = 0; side < (mirror ? 2 : 1); ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        auto mx = [&](V3 v) { return V3{v.x * s, v.y, v.z}; };
        V3 up{0, t / 2, 0};
        // The tip corners swap places here, so that a, b, c, d run around the outline without
        // crossing.
        V3 a = mx(rf), b = mx(rb), c = mx(tb), d = mx(tf);
        V3 a1 = a + up, b1 = b + up, c1 = c + up, d1 = d + up;
        V3 a0 = a - up, b0 = b - up, c0 = c - up, d0 = d - up;
        // Negating x reverses the turning direction of every face, so the mirrored half lists its
        // corners the other way round to keep facing outward.
        if (s > 0) {
            m.quad(top, a1, d1, c1, b1);
            m.quad(top, a0, b0, c0, d0);
            m.quad(edge, d0, c0, c1, d1);
            m.quad(edge, a0, d0, d1, a1);
            m.quad(edge, b0, a0, a1, b1);
            m.quad(edge, c0, b0, b1, c1);
        } else {
            m.quad(top, a1, b1, c1, d1);
            m.quad(top, a0, d0, c0, b0);
            m.quad(edge, d0, d1, c1, c0);
            m.quad(edge, a0, a1, d1, d0);
            m.quad(edge, b0, b1, a1, a0);
            m.quad(edge, c0, c1, b1, b0);
        }
    }
}

namespace {
// A fixed integer hash to a real in [0, 1).
float hash01(unsigned x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216. With more bits,
    // rounding could reach 1.
    return float(x & 0xffffff) / float(0x1000000);
}
}  // namespace

// Starts from an icosahedron on the unit sphere, splits each triangle into four per pass, then
// pushes the vertices in or out. Two passes turn 20 faces into 80 and then 320, and 12 vertices
// into 42 and then 162.
void rock(Mesh& m, const std::string& mat, float radius, int subdiv, unsigned seed)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<V3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (V3& p : v) p = norm(p);
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < subdiv; ++s) {
        // Remembers the midpoint of each edge so that the two triangles sharing it use one vertex.
        // Separate copies would have different indices, so different lumps, and the surface would
        // tear open.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(norm((v[size_t(a)] + v[size_t(b)]) * 0.5f));
            mid[key] = int(v.size()) - 1;
            return int(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> g;
        for (auto& tri : f) {
            const int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
            // Three corner triangles and the middle one, all turning the same way as the parent.
            g.push_back({tri[0], a, c});
            g.push_back({tri[1], b, a});
            g.push_back({tri[2], c, b});
            g.push_back({a, b, c});
        }
        f = std::move(g);
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const V3 d = v[i];
        // Lies between 0.54 and 1.28, so no vertex reaches the centre. The hash takes the vertex
        // index, so a change in the order of subdivision changes the rock.
        const float lump = 0.72f + 0.38f * hash01(seed * 977u + unsigned(i) * 131u) +
                           0.18f * std::sin(d.x * 3.1f + float(seed)) * std::cos(d.z * 2.3f);
        // Stretched along X and flattened along Y, so radius is only nominal: x can reach up to
        // 1.25 * 1.28 = 1.6 times it.
        v[i] = V3{d.x * 1.25f, d.y * 0.8f, d.z} * (radius * lump);
    }
    for (auto& tri : f) m.tri(mat, v[size_t(tri[0])], v[size_t(tri[1])], v[size_t(tri[2])]);
}

}  // namespace model_gen
