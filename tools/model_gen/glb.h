#pragma once
// A small node tree with meshes and PBR materials, written as one binary glTF file.

#include "mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace model_gen {

struct Material {
    std::string name;
    float r = 1, g = 1, b = 1;  // base colour, sRGB
    float metallic = 0.2f, roughness = 0.6f;
    float er = 0, eg = 0, eb = 0;  // emission, sRGB
};

struct Node {
    std::string name;
    V3 t;              // translation
    float yaw = 0;     // turn about +Y, radians
    float scale = 1;
    Mesh mesh;         // empty: a plain node
    std::vector<std::unique_ptr<Node>> kids;

    Node* add(const std::string& n, V3 at = {})
    {
        kids.push_back(std::make_unique<Node>());
        kids.back()->name = n;
        kids.back()->t = at;
        return kids.back().get();
    }
};

// Writes root (as the scene's one root node) with the materials into a .glb file; false on failure.
bool write_glb(const std::string& file, const Node& root, const std::vector<Material>& mats);

}  // namespace model_gen
