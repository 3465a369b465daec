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
// {"kind": "mesh", "vertices": [[x,y,z], ...], "triangles": [i, j, k, ...]}
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle

    size_t triangleCount() const { return triangles.size() / 3; }

    // Null with the reason ("/triangles/4: index 9 out of range") when the document is not a mesh.
    static std::shared_ptr<const MeshData> FromJson(const nlohmann::json& doc, std::string& error);
    // Null with "<file>: <JSON path>: <what>" when the file is not a mesh.
    static std::shared_ptr<const MeshData> FromFile(const std::filesystem::path& file, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
