#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MathTypes.h"

namespace rc {

class Resources;

// Triangle geometry by resource path, read once for both drawing and collision. Resource files:
// {"kind": "mesh", "vertices": [[x,y,z], ...], "triangles": [i, j, k, ...], "smooth": false}
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle
    // A rounded surface cut into facets (a ball's shell): drawn with the normals shared at its
    // vertices, so it shades round. Otherwise each triangle is a flat face of its own.
    bool smooth = false;

    size_t triangleCount() const { return triangles.size() / 3; }

    // Null with the reason ("/triangles/4: index 9 out of range") when the document is not a mesh.
    static std::shared_ptr<const MeshData> FromJson(const nlohmann::json& doc, std::string& error);
    // Null with "<file>: <JSON path>: <what>" when the file is not a mesh.
    static std::shared_ptr<const MeshData> FromFile(const std::filesystem::path& file, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
