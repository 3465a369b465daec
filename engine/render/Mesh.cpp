#include "engine/render/Mesh.h"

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

} // namespace rc
