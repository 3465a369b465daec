#include "engine/render/Mesh.h"

#include "engine/core/Resources.h"
#include "engine/core/MeshData.h"

namespace rc {

Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return Vec3(0);
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3(0);
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

Vec2 Mesh::BoxProjection(Vec3 p, Vec3 n) {
    const Vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z) return Vec2(p.z, p.y);
    if (a.y >= a.z) return Vec2(p.x, p.z);
    return Vec2(p.x, p.y);
}

Mesh Mesh::FlatShaded(std::span<const Vec3> positions, std::span<const uint32_t> triangles) {
    Mesh m;
    m.vertices.reserve(triangles.size());
    m.indices.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 a = positions[triangles[t]], b = positions[triangles[t + 1]], c = positions[triangles[t + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        const float length = glm::length(face);
        // A degenerate triangle covers no pixels; any unit normal keeps the shader free of NaNs.
        const Vec3 n = length > 0 ? face / length : Vec3(0, 1, 0);
        for (const Vec3& p : {a, b, c}) {
            m.indices.push_back(static_cast<uint32_t>(m.vertices.size()));
            m.vertices.push_back({p, n, BoxProjection(p, n)});
        }
    }
    return m;
}

Mesh Mesh::SmoothShaded(std::span<const Vec3> positions, std::span<const uint32_t> triangles) {
    Mesh m;
    m.curved = true;
    std::vector<Vec3> normals(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 a = positions[triangles[t]], b = positions[triangles[t + 1]], c = positions[triangles[t + 2]];
        // The cross product's length is twice the area: the weight comes with it.
        const Vec3 face = glm::cross(b - a, c - a);
        for (size_t k = 0; k < 3; ++k) normals[triangles[t + k]] += face;
    }
    m.vertices.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const float length = glm::length(normals[i]);
        // A vertex of degenerate triangles only, or none: any unit normal keeps the shader free of NaNs.
        const Vec3 n = length > 0 ? normals[i] / length : Vec3(0, 1, 0);
        m.vertices.push_back({positions[i], n, BoxProjection(positions[i], n)});
    }
    m.indices.assign(triangles.begin(), triangles.end());
    return m;
}

// The format has one parser, the resource layer's; drawing only re-arranges its result.
void Mesh::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<Mesh>({".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Mesh> {
        auto shape = MeshData::FromFile(file, error);
        if (!shape) return nullptr;
        return std::make_shared<const Mesh>(shape->smooth ? SmoothShaded(shape->vertices, shape->triangles) : FlatShaded(shape->vertices, shape->triangles));
    });
}

} // namespace rc
