/*
 * Fits a sphere around a mesh, centred on its bounding box, and scales its radius by a model
 * matrix.
 */
#include "engine/render/MeshBounds.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace rc {

MeshBounds MeshBounds::Of(const Mesh& mesh) {
    MeshBounds b;
    b.center = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    // An empty mesh keeps radius 0, centred on the origin.
    for (const MeshVertex& v : mesh.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.center));
    return b;
}

float MeshBounds::ScaledRadius(float radius, const Mat4& model) {
    // The first three columns' lengths are the axis scales: 1, 3 and 2 turn radius 0.5 into 1.5.
    return radius * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

} // namespace rc
