#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rc {

class Resources;

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};  // texture coordinates; a texture repeats past 0..1
};

// A triangle list kept on the CPU, so GPU buffers can be rebuilt whenever the context is lost.
// Triangles wind counter-clockwise around their outward normal (cross(b - a, c - a) along it).
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool curved = false;  // its faces are not flat: the renderer works its light out at every pixel

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // Three vertices per triangle, each with the triangle's own normal: content meshes are
    // faceted shapes (arches, rails), and shared smoothed normals would round their edges.
    // Each triangle's UVs are its positions seen along the axis its normal is closest to, one
    // repeat per unit, so a texture keeps its size over faces of every length.
    static Mesh FlatShaded(std::span<const Vec3> positions, std::span<const uint32_t> triangles);
    // The vertices as given, each with the mean of its triangles' normals weighted by their
    // areas: a rounded surface shades round. UVs as FlatShaded's, along each vertex's normal.
    static Mesh SmoothShaded(std::span<const Vec3> positions, std::span<const uint32_t> triangles);
    // p on the plane facing the axis nearest to n: (z, y) facing x, (x, z) facing y, (x, y) facing z.
    static Vec2 BoxProjection(Vec3 p, Vec3 n);
    // Content meshes by resource path, in the same files MeshCollider reads:
    // {"kind": "mesh", "vertices": [[x,y,z], ...], "triangles": [i, j, k, ...]}
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
