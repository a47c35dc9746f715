// Makes every shipped 3D model of the client and the two point files beside them:
//   model_gen [content root]     (default: the source tree's assets folder)
// Hulls and Titans go to assets/facet/models/ships/, modules to modules/, stations, the berth
// and the rock to structures/. The same bytes come out on every run.
//
// Conventions the views rely on: nose toward +Z, y up, mid-plane x = 0; hardpoints are nodes
// "hp_<well>_<index>"; a module's placeholder is a plain group (a sibling of its hardpoint)
// whose origin is the hardpoint's, or its mirror across the mid-plane for a second pod;
// "muzzle_0" lies at the nose and "engine_0" at the stern.

#include "glb.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace model_gen;
namespace fs = std::filesystem;

namespace {

// The order here sets the order of the files written and of the hull entries in the point file.
// Each name must have a row in palette's table, because the at call there throws on an unknown
// key.
const std::vector<std::string> FACTIONS = {"humans", "raiders", "sentries", "breakers"};
// Scales hull lengths and placeholder pods together. The module models, the stations and the small
// offsets of muzzle_0 and engine_0 are plain numbers and don't follow it.
constexpr float UNIT = 4.0f;

// Returns four materials in the fixed order light, dark, trim, glow. Meshes refer to them by name,
// while station_palette overwrites the one at index 1, so both the names and the order have to
// stay.
std::vector<Material> palette(const std::string& f)
{
    struct P {
        float l[3], d[3], t[3], g[3];
        float metal, rough;
    };
    static const std::map<std::string, P> table = {
        {"humans", {{0.80f, 0.82f, 0.86f}, {0.26f, 0.31f, 0.40f}, {0.86f, 0.63f, 0.27f}, {0.45f, 0.82f, 1.0f}, 0.35f, 0.45f}},
        {"raiders", {{0.64f, 0.57f, 0.50f}, {0.32f, 0.16f, 0.14f}, {0.86f, 0.32f, 0.18f}, {1.0f, 0.48f, 0.22f}, 0.45f, 0.62f}},
        {"sentries", {{0.88f, 0.89f, 0.83f}, {0.20f, 0.35f, 0.34f}, {0.55f, 0.76f, 0.72f}, {0.52f, 1.0f, 0.86f}, 0.25f, 0.35f}},
        {"breakers", {{0.72f, 0.65f, 0.42f}, {0.25f, 0.25f, 0.23f}, {0.92f, 0.72f, 0.22f}, {1.0f, 0.76f, 0.36f}, 0.55f, 0.7f}},
    };
    const P& p = table.at(f);
    std::vector<Material> out;
    out.push_back({"light", p.l[0], p.l[1], p.l[2], p.metal, p.rough});
    // For breakers this gives metallic 0.55 + 0.15 = 0.70 and roughness 0.7 + 0.1 = 0.8. A new row
    // needs metal of at most 0.85 and rough of at most 0.9 to stay within glTF's range of 0 to 1.
    out.push_back({"dark", p.d[0], p.d[1], p.d[2], p.metal + 0.15f, p.rough + 0.1f});
    out.push_back({"trim", p.t[0], p.t[1], p.t[2], 0.7f, 0.3f});
    Material glow{"glow", p.g[0] * 0.5f, p.g[1] * 0.5f, p.g[2] * 0.5f, 0.0f, 0.4f};
    glow.er = p.g[0];
    glow.eg = p.g[1];
    glow.eb = p.g[2];
    out.push_back(glow);
    return out;
}

// ---- hulls ----

struct Shape {
    // In body, x is multiplied by Hull::side and y by Hull::top. The turning direction matters:
    // loft builds its panels in this order, and reversed points would turn the hull inside out.
    std::vector<std::array<float, 2>> section;  // unit cross-section, counter-clockwise from +Z
    // Each list needs at least two entries for sample. With six, entry i stands at u = 0.2 i, so
    // the raiders hull is widest at u = 0.2.
    std::vector<float> width, height;           // along the length, stern (0) to nose (1)
    float aspect_w, aspect_h;                   // half width and half height per unit length
};

// A name without a branch of its own gets the last shape, which is how humans get theirs.
Shape shape_of(const std::string& f)
{
    if (f == "raiders")
        return {{{1, 0}, {0.45f, 0.42f}, {0, 0.9f}, {-0.45f, 0.42f}, {-1, 0}, {-0.55f, -0.45f}, {0.55f, -0.45f}},
                {0.85f, 1.0f, 0.9f, 0.62f, 0.32f, 0.06f},
                {0.75f, 1.0f, 0.82f, 0.55f, 0.32f, 0.1f},
                0.2f, 0.1f};
    if (f == "sentries")
        return {{{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}},
                {0.45f, 0.85f, 1.0f, 1.0f, 0.72f, 0.28f},
                {0.45f, 0.85f, 1.0f, 1.0f, 0.72f, 0.28f},
                0.13f, 0.13f};
    if (f == "breakers")
        return {{{1, 0.6f}, {0.8f, 1}, {-0.8f, 1}, {-1, 0.6f}, {-1, -0.6f}, {-0.8f, -1}, {0.8f, -1}, {1, -0.6f}},
                {0.92f, 1.0f, 1.0f, 1.0f, 0.94f, 0.66f},
                {0.9f, 1.0f, 1.0f, 1.0f, 0.9f, 0.6f},
                0.17f, 0.12f};
    return {{{1, 0.12f}, {0.72f, 0.62f}, {0.26f, 1}, {-0.26f, 1}, {-0.72f, 0.62f}, {-1, 0.12f}, {-0.8f, -0.5f},
             {-0.3f, -0.8f}, {0.3f, -0.8f}, {0.8f, -0.5f}},
            {0.72f, 1.0f, 1.0f, 0.86f, 0.56f, 0.12f},
            {0.7f, 1.0f, 0.95f, 0.8f, 0.5f, 0.14f},
            0.15f, 0.1f};
}

// Linear interpolation over evenly spaced entries, with u clamped to 0..1. For the humans widths
// at u = 0.5, x = 0.5 * 5 = 2.5, so i = 2 and k = 0.5, and the result is halfway between 1.0 and
// 0.86, which is 0.93.
float sample(const std::vector<float>& v, float u)
{
    const float x = std::clamp(u, 0.0f, 1.0f) * float(v.size() - 1);
    // At u = 1 x is 5 for six entries; holding i at 4 makes k = 1 and yields the last entry
    // without reading v[6]. With fewer than two entries the unsigned subtraction would wrap.
    const size_t i = std::min(size_t(x), v.size() - 2);
    const float k = x - float(i);
    return v[i] * (1 - k) + v[i + 1] * k;
}

struct Hull {
    std::string faction, line;
    int cls = 1;
    bool titan = false;
    float L = 3, W = 0.4f, H = 0.3f;
    Shape s;
    // Not clamped, unlike top and side: values such as -0.02 or 1.02 put fin and wing tips a
    // little past the stern or the nose.
    float z(float u) const { return -L / 2 + u * L; }
    // The height at section y = 1. The raiders section peaks at 0.9 and the sentries one at 0.87,
    // so their surface lies below this value, and parts set on the hull use factors under 1 to
    // sink into it.
    float top(float u) const { return H * sample(s.height, u); }
    float side(float u) const { return W * sample(s.width, u); }
};

// A placeholder group standing for a module: a box of half sizes h resting on its origin.
void placeholder(Node& root, const std::string& name, V3 at, V3 h)
{
    // The mesh goes into a child so that the named group stays a plain node. g remains valid while
    // root gains more children, because each node is held by its own unique_ptr.
    Node* g = root.add(name, at);
    Node* m = g->add(name + "_mesh");
    box(m->mesh, "dark", {0, h.y, 0}, h);
}

// Adds the hardpoint node and, if pod has a size, its placeholder. Shield 0 with twin set yields
// hp_shield_0, pod_shield_0 and pod_shield_0_twin: two pods that share one hardpoint.
void hardpoint(Node& root, const std::string& well, int index, V3 at, V3 pod = {}, bool twin = false)
{
    const std::string name = "hp_" + well + "_" + std::to_string(index);
    root.add(name, at);
    if (pod.x <= 0) return;  // an inside well
    placeholder(root, "pod_" + well + "_" + std::to_string(index), at, pod);
    if (twin) placeholder(root, "pod_" + well + "_" + std::to_string(index) + "_twin", {-at.x, at.y, at.z}, pod);
}

void body(Node& root, const Hull& h)
{
    Node* hull = root.add("hull_body");
    // This counts the strips between rings; the loop below runs to rings inclusive and so builds
    // 15 rings for 14 strips.
    const int rings = 14;
    std::vector<std::vector<V3>> loft_rings;
    for (int r = 0; r <= rings; ++r) {
        const float u = float(r) / float(rings);
        std::vector<V3> ring;
        // Lowers only the nose of humans hulls: nothing up to u = 0.7, then linearly down to a
        // quarter of H at the tip. At u = 0.85 the drop is 0.15 / 0.3 * 0.25 = 0.125 H.
        const float droop = (h.faction == "humans" ? -0.25f : 0.0f) * h.H * std::max(0.0f, u - 0.7f) / 0.3f;
        for (const auto& p : h.s.section) ring.push_back({p[0] * h.side(u), p[1] * h.top(u) + droop, h.z(u)});
        loft_rings.push_back(ring);
    }
    const size_t n = h.s.section.size();
    loft(hull->mesh, loft_rings,
         [&](size_t ring, size_t i) -> std::string {
             // Panel i runs from section point i to the next one, and only its first point decides
             // whether it counts as upper.
             const bool upper = h.s.section[i][1] > 0.3f;
             // Tested first, so strips 2, 6 and 10 become dark bands around the whole hull, above
             // and below.
             if (ring % 4 == 2) return "dark";
             if (!upper) return (i % 2) ? "dark" : "light";
             // On the last strip, panel n / 4 gets the trim colour. For the ten-point humans
             // section that is panel 2, from x = 0.26 to -0.26 at full height, the flat top of the
             // nose.
             return (ring == rings - 1 && i == n / 4) ? "trim" : "light";
         },
         "dark", "trim");
}

void engines(Node& root, const Hull& h, int count, float r)
{
    Node* e = root.add("hull_engines");
    const float z0 = h.z(0);
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0 with a step of 1.4 W / count. Three engines stand at about
        // -0.47 W, 0 and 0.47 W, four at 0.175 W and 0.525 W to either side. A single engine needs
        // no step.
        const float x = count == 1 ? 0 : (float(i) - float(count - 1) / 2) * (h.W * 1.4f / float(count - 1 + 1));
        // Reaches from 1.5 r behind the stern to 0.1 r inside the hull, so no gap shows at the
        // joint. The full radius is at the aft end and the narrower 0.85 r at the hull.
        cylinder(e->mesh, "dark", "dark", {x, 0, z0 - r * 0.7f}, 'z', r, r * 1.6f, 8, r * 0.85f);
        // This disc spans 1.49 r to 1.61 r behind the stern, so it overlaps the nozzle's end
        // slightly and stands out from its dark cap.
        cylinder(e->mesh, "glow", "glow", {x, 0, z0 - r * 1.55f}, 'z', r * 0.72f, r * 0.12f, 8);
    }
}

// Adds what sets the factions apart beyond the section itself. Sizes are fractions of W, H and L,
// so the parts grow with the hull; the last branch serves every name not tested before it.
void faction_parts(Node& root, const Hull& h)
{
    Node* p = root.add("hull_frame");
    Mesh& m = p->mesh;
    const float c = float(h.cls);
    if (h.faction == "humans") {
        // The span is measured from the mid-plane to the tip. A class-2 assault hull gets W * (1.6
        // + 0.24) * 1.25 = 2.3 W.
        const float span = h.W * (1.6f + 0.12f * c) * (h.line == "assault" ? 1.25f : 1.0f);
        // The roots sit at 0.8 of the local half width, inside the hull, so that the curved side
        // covers the wing's open joint. The mirror flag adds the wing on the other side.
        wing(m, "light", "trim", {h.side(0.3f) * 0.8f, 0, h.z(0.48f)}, {h.side(0.15f) * 0.8f, 0, h.z(0.1f)},
             {span, -h.H * 0.15f, h.z(0.22f)}, {span, -h.H * 0.15f, h.z(0.02f)}, h.H * 0.16f, true);
        wing(m, "dark", "trim", {0, h.top(0.15f) * 0.8f, h.z(0.3f)}, {0, h.top(0.05f) * 0.8f, h.z(0.02f)},
             {0, h.top(0.1f) + h.H * 1.4f, h.z(0.08f)}, {0, h.top(0.1f) + h.H * 1.4f, h.z(-0.02f)}, h.W * 0.12f, false);
        if (h.cls >= 3) box(m, "dark", {0, h.top(0.42f) + h.H * 0.18f, h.z(0.42f)}, {h.W * 0.35f, h.H * 0.2f, h.L * 0.07f});
        if (h.line == "assault")
            box(m, "trim", {0, -h.top(0.6f) * 0.85f, h.z(0.6f)}, {h.W * 0.25f, h.H * 0.18f, h.L * 0.16f});
        box(m, "glow", {0, h.top(0.8f) * 0.9f, h.z(0.8f)}, {h.W * 0.18f, h.H * 0.06f, h.L * 0.04f});
    } else if (h.faction == "raiders") {
        for (float s : {1.0f, -1.0f}) {
            wing(m, "dark", "trim", {s * h.side(0.5f) * 0.7f, 0, h.z(0.92f)}, {s * h.side(0.5f) * 0.7f, 0, h.z(0.55f)},
                 {s * h.W * 1.25f, 0, h.z(1.02f)}, {s * h.W * 1.35f, 0, h.z(0.8f)}, h.H * 0.2f, false);
            wing(m, "light", "trim", {s * h.side(0.2f) * 0.8f, 0, h.z(0.3f)}, {s * h.side(0.1f) * 0.8f, 0, h.z(0.02f)},
                 {s * h.W * (1.9f + 0.1f * c), h.H * 0.9f, h.z(0.05f)}, {s * h.W * (1.9f + 0.1f * c), h.H * 0.9f, h.z(-0.08f)},
                 h.H * 0.14f, false);
        }
        box(m, "trim", {0, h.top(0.35f) * 0.95f, h.z(0.35f)}, {h.W * 0.12f, h.H * 0.12f, h.L * 0.18f});
    } else if (h.faction == "sentries") {
        // The ring stands around the hull at 1.55 times its half width, in a plane across the
        // length at u = 0.42.
        const float rr = h.W * 1.55f;
        const int segs = 18;
        for (int i = 0; i < segs; ++i) {
            const float a0 = 6.2831853f * float(i) / segs, a1 = 6.2831853f * float(i + 1) / segs;
            V3 p0{rr * std::cos(a0), rr * std::sin(a0), h.z(0.42f)}, p1{rr * std::cos(a1), rr * std::sin(a1), h.z(0.42f)};
            V3 dz{0, 0, h.L * 0.05f};
            // Scaling by 0.86 makes the inner radius but also pulls z toward 0, and the ring's
            // plane is at -0.08 L. The next line puts z back, or the inner wall would shift along
            // the hull.
            V3 in0 = p0 * 0.86f, in1 = p1 * 0.86f;
            in0.z = in1.z = h.z(0.42f);
            // Every third outer panel glows, which makes 6 of the 18.
            m.quad(i % 3 ? "light" : "glow", p0 - dz, p1 - dz, p1 + dz, p0 + dz);
            m.quad("dark", in0 + dz, in1 + dz, in1 - dz, in0 - dz);
            m.quad("trim", p0 + dz, p1 + dz, in1 + dz, in0 + dz);
            m.quad("trim", in0 - dz, in1 - dz, p1 - dz, p0 - dz);
        }
        for (int i = 0; i < 3; ++i) {
            // The struts stand at 90, 210 and 330 degrees, so the set is symmetric about the
            // mid-plane.
            const float a = 6.2831853f * float(i) / 3 + 1.5708f;
            V3 d{std::cos(a), std::sin(a), 0};
            wing(m, "dark", "trim", d * (h.W * 0.5f) + V3{0, 0, h.z(0.5f)}, d * (h.W * 0.5f) + V3{0, 0, h.z(0.35f)},
                 d * rr + V3{0, 0, h.z(0.46f)}, d * rr + V3{0, 0, h.z(0.38f)}, h.W * 0.05f, false);
        }
    } else {
        const float bw = h.W * (h.line == "hauler" ? 0.75f : 0.55f);
        for (float s : {1.0f, -1.0f}) {
            // The centre lies 0.9 bw outside the hull's half width, so each side box reaches 0.1
            // bw into the widest part of the hull and stays joined to it.
            box(m, "dark", {s * (h.W + bw * 0.9f), -h.H * 0.1f, h.z(0.45f)}, {bw, h.H * 0.7f, h.L * 0.28f});
            // Slightly wider than the dark box, by 0.03 bw on each side, so the band shows on its
            // flanks instead of sharing their plane.
            box(m, "trim", {s * (h.W + bw * 0.9f), -h.H * 0.1f, h.z(0.45f)}, {bw * 1.03f, h.H * 0.12f, h.L * 0.05f});
            box(m, "light", {s * h.W * 0.6f, h.top(0.2f) * 0.9f, h.z(0.2f)}, {h.W * 0.2f, h.H * 0.25f, h.L * 0.1f});
        }
        box(m, "dark", {0, h.top(0.15f) + h.H * 0.25f, h.z(0.15f)}, {h.W * 0.45f, h.H * 0.3f, h.L * 0.09f});
        box(m, "glow", {0, h.top(0.15f) + h.H * 0.3f, h.z(0.15f) + h.L * 0.092f}, {h.W * 0.35f, h.H * 0.06f, 0.01f});
    }
}

// Builds one ship: body, faction parts and engines first, then the hardpoints with their
// placeholders and the two marker nodes. The caller supplies a Hull from make_hull, since every
// position is read from its L, W, H and shape.
Node hull_model(const Hull& h, const std::string& name)
{
    Node root;
    root.name = name;
    body(root, h);
    faction_parts(root, h);
    const int eng = h.faction == "breakers" ? 4 : h.faction == "sentries" ? 1 : h.faction == "raiders" ? 2 : (h.cls >= 3 ? 3 : 1);
    engines(root, h, eng, std::min(h.W, h.H) * (h.faction == "sentries" ? 0.9f : 0.55f));

    // Pods grow more slowly than hulls: from 0.74 at class 1 to 1.24 at class 6, while the length
    // goes from 10.4 to 28.4. Modules therefore look smaller on bigger ships.
    const float pod = UNIT * (0.16f + 0.025f * float(h.cls));
    const V3 gun{pod, pod * 0.55f, pod * 1.2f};
    const V3 sys{pod * 0.8f, pod * 0.45f, pod * 0.8f};
    // A hauler carries two weapons side by side and none on the mid-plane. Other hulls have one at
    // class 1, three from class 2 or on an assault hull, and four from class 5.
    if (h.line == "hauler") {
        hardpoint(root, "weapon", 0, {h.side(0.62f) * 0.55f, h.top(0.62f) * 0.8f, h.z(0.62f)}, gun);
        hardpoint(root, "weapon", 1, {-h.side(0.62f) * 0.55f, h.top(0.62f) * 0.8f, h.z(0.62f)}, gun);
    } else {
        hardpoint(root, "weapon", 0, {0, h.top(0.7f) * 0.92f, h.z(0.7f)}, gun);
        // Counts on through the optional weapons so that their indices have no gaps; the class-5
        // belly weapon comes out as index 3.
        int next = 1;
        if (h.cls >= 2 || h.line == "assault") {
            const float x = h.side(0.52f) * 0.62f;
            hardpoint(root, "weapon", next++, {x, h.top(0.52f) * 0.72f, h.z(0.52f)}, gun);
            hardpoint(root, "weapon", next++, {-x, h.top(0.52f) * 0.72f, h.z(0.52f)}, gun);
        }
        if (h.cls >= 5) hardpoint(root, "weapon", next++, {0, -h.top(0.6f) * 0.9f, h.z(0.6f)}, gun);
    }
    hardpoint(root, "system", 0, {0, h.top(0.48f) * 0.96f, h.z(0.48f)}, sys);
    hardpoint(root, "system", 1, {0, h.top(0.33f) * 0.96f, h.z(0.33f)}, sys);
    if (h.cls >= 4) hardpoint(root, "system", 2, {0, -h.top(0.4f) * 0.9f, h.z(0.4f)}, sys);
    hardpoint(root, "scanner", 0, {0, h.top(0.2f) * 0.96f, h.z(0.2f)}, {pod * 0.7f, pod * 0.7f, pod * 0.7f});
    // The hardpoint is on the +X side only; the twin flag adds the matching pod at -X.
    hardpoint(root, "shield", 0, {h.side(0.28f) * 0.92f, 0, h.z(0.28f)}, {pod * 0.6f, pod * 0.5f, pod * 1.3f}, true);
    // These three wells pass no pod size, so they get a hardpoint node but no placeholder.
    hardpoint(root, "drive", 0, {0, 0, h.z(0.05f)});
    hardpoint(root, "armor", 0, {0, 0, h.z(0.5f)});
    hardpoint(root, "hold", 0, {0, -h.top(0.4f) * 0.3f, h.z(0.4f)});
    root.add("muzzle_0", {0, 0, h.z(1.0f) + 0.1f});
    root.add("engine_0", {0, 0, h.z(0.0f) - 0.2f});
    return root;
}

// Works out the dimensions that hull_model uses. The shape and L must be set before W and H, which
// multiply them.
Hull make_hull(const std::string& f, int cls, const std::string& line, bool titan)
{
    Hull h;
    h.faction = f;
    h.cls = cls;
    h.line = line;
    h.titan = titan;
    h.s = shape_of(f);
    // Model units: a class-1 hull is about ten long, so the view's one-unit room for modules stays modest.
    h.L = UNIT * (2.6f + 0.9f * float(cls - 1)) * (titan ? 1.5f : 1.0f);
    // Thickens the hull without lengthening it. A class-1 hauler gets 1.35, a class-6 titan 1 +
    // 0.25 + 0.2 = 1.45. The titan's length is 28.4 * 1.5 = 42.6.
    const float bulk = 1.0f + 0.05f * float(cls - 1) + (line == "hauler" ? 0.35f : 0.0f) + (titan ? 0.2f : 0.0f);
    h.W = h.L * h.s.aspect_w * bulk;
    h.H = h.L * h.s.aspect_h * bulk;
    return h;
}

// ---- modules ----

// The shape family of a module model name.
std::string module_shape(const std::string& name)
{
    // Names are compared whole, and no name stands in two of these lists, so the order of the
    // loops doesn't matter.
    for (const char* g : {"weapon", "driver", "lance", "miner", "harvester", "salvager"})
        if (name == g) return "gun";
    for (const char* g : {"shield", "shield_recharger", "hardener", "mender", "shield_mender"})
        if (name == g) return "pod";
    for (const char* g : {"scanner", "sensor", "designator", "spoofer", "jam", "painter", "sapper", "targeting_computer"})
        if (name == g) return "dish";
    for (const char* g : {"reactor", "battery_cell", "damage_amplifier", "thruster", "drive"})
        if (name == g) return "core";
    // Kinds such as armor, hold and grapple end here, so a new name still gets a model without an
    // entry above.
    return "block";
}

// The faction shows only in file_name; its colours come from the palette that the caller writes
// with the model. Of the variant only its presence counts, not its text.
Node module_model(const std::string& name, const std::string& file_name, const std::string& variant)
{
    Node root;
    root.name = file_name;
    Node* n = root.add(name + "_mesh");
    Mesh& m = n->mesh;
    const std::string shape = module_shape(name);
    // Applied to barrel and dish radii only, so a variant of a pod, core or block would have the
    // same geometry as the plain model. A lance barrel goes from 0.1 to 0.125.
    const float heavy = variant.empty() ? 1.0f : 1.25f;
    if (shape == "gun") {
        box(m, "dark", {0, 0.12f, 0}, {0.42f, 0.12f, 0.42f});
        box(m, "light", {0, 0.33f, -0.05f}, {0.3f, 0.12f, 0.34f});
        const int barrels = name == "driver" ? 2 : 1;
        for (int i = 0; i < barrels; ++i) {
            const float x = barrels == 1 ? 0 : (i ? 0.12f : -0.12f);
            const float r = (name == "lance" ? 0.1f : 0.07f) * heavy;
            // The barrel runs from z = 0.125, inside the light housing, to 0.875, and narrows to
            // 0.8 r at the muzzle.
            cylinder(m, "trim", "dark", {x, 0.34f, 0.5f}, 'z', r, 0.75f, 8, r * 0.8f);
        }
        if (name == "lance") cylinder(m, "glow", "glow", {0, 0.34f, 0.9f}, 'z', 0.06f, 0.06f, 8);
    } else if (shape == "pod") {
        // Counter-clockwise, as prism_z needs for outward faces, with the lowest points at y = 0
        // so that the pod rests on its origin.
        const std::vector<std::array<float, 2>> o = {{0.3f, 0.25f}, {0.15f, 0.5f}, {-0.15f, 0.5f}, {-0.3f, 0.25f},
                                                     {-0.15f, 0.0f}, {0.15f, 0.0f}};
        prism_z(m, "light", o, -0.55f, 0.55f);
        box(m, "glow", {0, 0.51f, 0}, {0.06f, 0.02f, 0.4f});
        box(m, "dark", {0, 0.25f, 0.58f}, {0.2f, 0.15f, 0.05f});
    } else if (shape == "dish") {
        cylinder(m, "dark", "dark", {0, 0.1f, 0}, 'y', 0.12f, 0.2f, 8);
        cylinder(m, "light", "trim", {0, 0.32f, 0}, 'y', 0.42f * heavy, 0.08f, 12, 0.18f);
        cylinder(m, "glow", "glow", {0, 0.5f, 0}, 'y', 0.04f, 0.28f, 6);
    } else if (shape == "core") {
        cylinder(m, "light", "dark", {0, 0.3f, 0}, 'z', 0.28f, 0.8f, 10);
        // Three collars that stand 0.06 proud of the core's 0.28 radius.
        for (float z : {-0.25f, 0.0f, 0.25f}) cylinder(m, "dark", "dark", {0, 0.3f, z}, 'z', 0.34f, 0.06f, 10);
        box(m, "glow", {0, 0.3f, 0.42f}, {0.12f, 0.12f, 0.02f});
    } else {
        box(m, "light", {0, 0.2f, 0}, {0.35f, 0.2f, 0.4f});
        box(m, "dark", {0, 0.45f, -0.1f}, {0.22f, 0.06f, 0.22f});
        box(m, "glow", {0.36f, 0.2f, 0}, {0.01f, 0.05f, 0.3f});
    }
    return root;
}

// ---- structures ----

Node station(const std::string& key)
{
    Node root;
    root.name = key;
    Node* n = root.add(key + "_mesh");
    Mesh& m = n->mesh;
    // Adds a flat ring around the Y axis with outer radius r and inner radius r - 2 * half_w.
    // Every fourth outer panel takes material b, the others a; the inner wall and the underside
    // are dark.
    auto ring = [&](float r, float y, float half_w, float half_h, int segs, const std::string& a, const std::string& b) {
        for (int i = 0; i < segs; ++i) {
            const float a0 = 6.2831853f * float(i) / float(segs), a1 = 6.2831853f * float(i + 1) / float(segs);
            V3 o0{r * std::cos(a0), y, r * std::sin(a0)}, o1{r * std::cos(a1), y, r * std::sin(a1)};
            // For r = 6 and half_w = 0.5 the factor is 5 / 6, which puts the inner wall at radius
            // 5. It scales y as well, so the next line restores the ring's height.
            V3 i0 = o0 * ((r - half_w * 2) / r), i1 = o1 * ((r - half_w * 2) / r);
            i0.y = i1.y = y;
            V3 up{0, half_h, 0};
            m.quad(i % 4 == 0 ? b : a, o0 - up, o0 + up, o1 + up, o1 - up);
            m.quad("dark", i0 + up, i0 - up, i1 - up, i1 + up);
            m.quad(a, o0 + up, i0 + up, i1 + up, o1 + up);
            m.quad("dark", i0 - up, o0 - up, o1 - up, i1 - up);
        }
    };
    V3 dock{7, 0, 0};
    if (key == "station_haven" || key == "station_freeport") {
        cylinder(m, "light", "trim", {0, 0, 0}, 'y', 1.6f, 3.0f, 12);
        cylinder(m, "dark", "dark", {0, 2.4f, 0}, 'y', 0.6f, 1.8f, 8, 0.2f);
        cylinder(m, "glow", "glow", {0, 3.4f, 0}, 'y', 0.08f, 0.4f, 6);
        cylinder(m, "dark", "light", {0, -2.2f, 0}, 'y', 1.0f, 1.4f, 10, 0.5f);
        ring(6.0f, 0, 0.5f, 0.45f, 32, "light", "glow");
        for (int i = 0; i < 4; ++i) {
            // Starting at 45 degrees keeps the four arms clear of the X axis, where the docking
            // arm is added below.
            const float a = 1.5708f * float(i) + 0.785f;
            box(m, "dark", {std::cos(a) * 3.4f, 0, std::sin(a) * 3.4f}, {0.25f + 1.6f * std::abs(std::cos(a)) * 0.0f, 0.2f, 0.25f});
            // The blocks stand at distances 2.3, 3.2, 4.1 and 5.0, from just outside the 1.6 hub
            // to the inner wall of the ring at 5.
            for (int k = 1; k <= 4; ++k)
                box(m, "dark", {std::cos(a) * (1.4f + k * 0.9f), 0, std::sin(a) * (1.4f + k * 0.9f)}, {0.28f, 0.18f, 0.28f});
        }
        box(m, "trim", {6.4f, 0, 0}, {1.0f, 0.25f, 0.35f});
        if (key == "station_freeport") {
            for (int i = 0; i < 6; ++i)
                box(m, i % 2 ? "trim" : "dark", {-2.0f + float(i) * 0.8f, -1.2f, 2.2f}, {0.35f, 0.3f, 0.6f});
            box(m, "light", {0, 0, -4.0f}, {0.3f, 0.3f, 3.0f});
        }
    } else if (key == "station_raiders") {
        rock(m, "dark", 3.0f, 2, 7);
        for (int i = 0; i < 6; ++i) {
            const float a = 1.047f * float(i);
            cylinder(m, "trim", "trim", {std::cos(a) * 3.2f, 0.4f, std::sin(a) * 3.2f}, 'y', 0.25f, 2.8f, 5, 0.02f);
        }
        box(m, "light", {4.5f, 0, 0}, {2.0f, 0.35f, 0.5f});
        box(m, "glow", {6.3f, 0, 0}, {0.2f, 0.4f, 0.6f});
    } else if (key == "station_sentries") {
        const std::vector<std::array<float, 2>> hex = {{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
        // Three tiers with outline scales 2.4, 1.8 and 1.2, each centred 1.3 above the one before.
        for (int k = 0; k < 3; ++k) {
            std::vector<std::array<float, 2>> o;
            const float s = 2.4f - 0.6f * float(k);
            for (auto p : hex) o.push_back({p[0] * s, p[1] * s});
            Node* tier = &root;
            (void)tier;
            // Each tier is built in a mesh of its own, so the turn below can't move geometry
            // already in m.
            Mesh part;
            prism_z(part, k % 2 ? "dark" : "light", o, -0.6f, 0.6f);
            // Stand the prism on the vertical axis.
            for (auto& [mat, p] : part.parts) {
                // A quarter turn about X: the new y is the old z plus the tier's height, the new z
                // the old -y. Being a turn and not a reflection, it keeps the faces outward. Both
                // old values are read before either is overwritten.
                for (size_t i = 0; i + 2 < p.pos.size(); i += 3) {
                    const float y = p.pos[i + 1], z = p.pos[i + 2];
                    p.pos[i + 1] = z + float(k) * 1.3f - 1.2f;
                    p.pos[i + 2] = -y;
                    // Normals turn the same way but take no height offset, since they are
                    // directions.
                    const float ny = p.nrm[i + 1], nz = p.nrm[i + 2];
                    p.nrm[i + 1] = nz;
                    p.nrm[i + 2] = -ny;
                }
                auto& dst = m.parts[mat];
                // Tiers 0 and 2 are both light and share one part, so a later tier's indices must
                // be shifted by the vertices already there. With 300 floats in pos the shift is
                // 100. It has to be taken before the inserts below.
                const uint32_t base = uint32_t(dst.pos.size() / 3);
                dst.pos.insert(dst.pos.end(), p.pos.begin(), p.pos.end());
                dst.nrm.insert(dst.nrm.end(), p.nrm.begin(), p.nrm.end());
                for (uint32_t i : p.idx) dst.idx.push_back(base + i);
            }
        }
        ring(5.5f, 0.2f, 0.3f, 0.2f, 36, "trim", "glow");
        box(m, "light", {4.0f, 0.2f, 0}, {1.6f, 0.2f, 0.3f});
    } else if (key == "station_breakers") {
        box(m, "dark", {0, 0, 0}, {3.0f, 1.6f, 2.0f});
        box(m, "light", {0, 1.9f, 0}, {2.2f, 0.3f, 1.6f});
        // The tanks reach from y = -3.2 to -1.4 and so run 0.2 into the bottom of the main box at
        // -1.6.
        for (int i = 0; i < 4; ++i)
            cylinder(m, i % 2 ? "trim" : "light", "dark", {-2.2f + 1.45f * float(i), -2.3f, 0}, 'y', 0.6f, 1.8f, 10);
        box(m, "trim", {4.4f, 0, 0}, {1.6f, 0.3f, 0.3f});
        box(m, "glow", {0, 1.62f, 2.02f}, {2.6f, 0.08f, 0.02f});
    } else if (key == "structure_berth") {
        box(m, "dark", {0, -1.2f, 0}, {3.0f, 0.3f, 1.0f});
        for (float x : {-2.8f, 2.8f}) box(m, "light", {x, 0.2f, 0}, {0.25f, 1.4f, 0.9f});
        for (float x : {-2.8f, 2.8f}) box(m, "glow", {x, 1.62f, 0}, {0.2f, 0.04f, 0.8f});
        box(m, "trim", {0, -0.85f, 0}, {2.4f, 0.06f, 0.2f});
        // The two side walls stand at x = -2.8 and 2.8, so the approach is along Z, in front of
        // the opening.
        dock = {0, 0, 2.5f};
    } else {  // site_rock_1
        // Any key not matched above ends here. The early return leaves the rock without a dock_0
        // node.
        rock(m, "dark", 2.0f, 2, 3);
        return root;
    }
    Node* d = root.add("dock_0", dock);
    // Handles docks on the +X axis or straight ahead on +Z: a quarter turn about +Y carries +Z to
    // +X.
    d->yaw = dock.x != 0 ? 1.5707963f : 0.0f;  // its +Z points away from the station
    return root;
}

std::vector<Material> station_palette(const std::string& key)
{
    if (key == "station_raiders") return palette("raiders");
    if (key == "station_sentries") return palette("sentries");
    if (key == "station_breakers") return palette("breakers");
    if (key == "site_rock_1") {
        std::vector<Material> p = palette("breakers");
        // Index 1 is the dark entry of palette. It keeps that name because station builds the rock
        // with the material "dark".
        p[1] = {"dark", 0.36f, 0.33f, 0.30f, 0.05f, 0.92f};
        return p;
    }
    return palette("humans");
}

// Bounds across x and z of a node tree's meshes (translation only: the generator never turns meshes).
float across(const Node& n, V3 at = {})
{
    // Starting from reversed extremes lets the first vertex set both ends. The tree must hold at
    // least one vertex, or the result is meaningless.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    // A std::function, because the walk calls itself for the children. Each level passes its
    // summed offset down.
    std::function<void(const Node&, V3)> walk = [&](const Node& k, V3 o) {
        const V3 p = o + k.t;
        for (const auto& [mat, part] : k.mesh.parts)
            for (size_t i = 0; i < part.pos.size(); ++i) {
                // pos is a flat run of x, y, z, so i % 3 tells the axis and which part of the
                // offset to add.
                const float v = part.pos[i] + (i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z);
                lo[i % 3] = std::min(lo[i % 3], v);
                hi[i % 3] = std::max(hi[i % 3], v);
            }
        for (const auto& c : k.kids) walk(*c, p);
    };
    walk(n, at);
    // Height is left out. For station_haven x runs from -6 at the ring to 7.4 at the docking arm
    // and z from -6 to 6, so the result is 13.4.
    return std::max(hi[0] - lo[0], hi[2] - lo[2]);
}

std::string fixed(double v)
{
    char buf[32];
    // Three fixed decimals keep the point files free of float noise: 45 becomes 45.000.
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(CORVAN_SOURCE_ASSETS);
    const fs::path models = root / "facet" / "models";
    // Folders that already exist are no error here; one that can't be made throws and ends the run
    // before any model is written.
    for (const char* d : {"ships", "modules", "structures"}) fs::create_directories(models / d);
    int written = 0;
    // Stops the whole run with status 1 at the first file that fails. Models written before it
    // stay on disk, and the point files aren't reached.
    auto write = [&](const fs::path& file, const Node& n, const std::vector<Material>& mats) {
        if (!write_glb(file.string(), n, mats)) {
            std::fprintf(stderr, "model_gen: cannot write %s\n", file.string().c_str());
            std::exit(1);
        }
        ++written;
    };

    // The JSON is put together by hand, which works because the names need no escaping. A length
    // of 1 means only the brace is there, so the first entry gets no comma.
    std::string hull_points = "{";
    for (const std::string& f : FACTIONS) {
        for (int c = 1; c <= 6; ++c) {
            const std::string name = "hull_" + f + "_" + std::to_string(c) + "_line";
            write(models / "ships" / (name + ".glb"), hull_model(make_hull(f, c, "line", false), name), palette(f));
            // One length per class, indexed by c - 1, so the table must grow with the loop's upper
            // limit. These are real lengths, independent of the model's L; the assault, hauler and
            // titan hulls below get no entry.
            static const double LENGTH_M[] = {45, 90, 160, 280, 450, 700};
            hull_points += std::string(hull_points.size() > 1 ? "," : "") + "\"" + name + "\":{\"length_m\":" +
                           fixed(LENGTH_M[c - 1]) + "}";
        }
    }
    hull_points += "}\n";
    for (auto [f, c, line] : {std::tuple<std::string, int, std::string>{"humans", 2, "assault"},
                              std::tuple<std::string, int, std::string>{"breakers", 1, "hauler"}}) {
        const std::string name = "hull_" + f + "_" + std::to_string(c) + "_" + line;
        write(models / "ships" / (name + ".glb"), hull_model(make_hull(f, c, line, false), name), palette(f));
    }
    for (const char* f : {"raiders", "sentries", "breakers"}) {
        const std::string name = std::string("titan_") + f;
        write(models / "ships" / (name + ".glb"), hull_model(make_hull(f, 6, "line", true), name), palette(f));
    }

    // Every model name of the module kinds, the kind table and the fleet kinds.
    const std::vector<std::string> kinds = {
        "weapon", "miner", "harvester", "salvager", "hull_brace", "hardener", "shield_recharger", "mender",
        "shield_mender", "rib", "reactor", "damage_amplifier", "battery_cell", "targeting_computer", "grapple", "jam",
        "sensor", "designator", "spoofer", "painter", "sapper", "spool_damper", "thruster", "scanner", "mobility",
        "suppression", "interception", "spine", "drive", "armor", "shield", "hold", "driver", "lance"};
    // The four faction files of a kind share their geometry and differ in colours and node names.
    for (const std::string& k : kinds)
        for (const std::string& f : FACTIONS) {
            const std::string name = "mod_" + k + "_" + f;
            write(models / "modules" / (name + ".glb"), module_model(k, name, ""), palette(f));
        }
    for (auto [k, f, v] : {std::tuple<std::string, std::string, std::string>{"jam", "sentries", "echo"},
                           std::tuple<std::string, std::string, std::string>{"lance", "raiders", "heavy"}}) {
        const std::string name = "mod_" + k + "_" + f + "_" + v;
        write(models / "modules" / (name + ".glb"), module_model(k, name, v), palette(f));
    }

    std::string station_points = "{";
    for (const char* key : {"station_haven", "station_freeport", "station_raiders", "station_sentries", "station_breakers",
                            "structure_berth", "site_rock_1"}) {
        const Node n = station(key);
        write(models / "structures" / (std::string(key) + ".glb"), n, station_palette(key));
        static const std::map<std::string, double> METRES = {{"station_haven", 1600}, {"station_freeport", 1300},
                                                             {"station_raiders", 1400}, {"station_sentries", 1500},
                                                             {"station_breakers", 1700}, {"structure_berth", 900}};
        // The rock is written like the others but has no row in the table, so it is left out of
        // the point file.
        auto it = METRES.find(key);
        if (it == METRES.end()) continue;
        // The two numbers together give the scale of a model: 1600 metres over 13.4 units is about
        // 119 metres per unit for station_haven.
        station_points += std::string(station_points.size() > 1 ? "," : "") + "\"" + key + "\":{\"metres_across\":" +
                          fixed(it->second) + ",\"units_across\":" + fixed(across(n)) + "}";
    }
    station_points += "}\n";
    std::ofstream(models / "hull_points.json") << hull_points;
    std::ofstream(models / "station_points.json") << station_points;
    // Reached only if every write succeeded, so the count is 174: 29 ships, 138 modules and 7
    // structures.
    std::printf("model_gen: %d models and two point files in %s\n", written, models.string().c_str());
    return 0;
}
