#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rc {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
};

// A triangle list kept on the CPU, so GPU buffers can be rebuilt whenever the context is lost.
// Triangles wind counter-clockwise around their outward normal (cross(b - a, c - a) along it).
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

} // namespace rc
