#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

struct Mesh;

// A sphere around a mesh, in its own space: enough to tell whether an instance can reach into a
// view, a shadow map or the fog.
struct MeshBounds {
    Vec3 center{0};
    float radius = 0;

    static MeshBounds Of(const Mesh& mesh);
    // The sphere's radius once the model matrix has scaled it (by its longest axis).
    static float ScaledRadius(float radius, const Mat4& model);
};

} // namespace rc
