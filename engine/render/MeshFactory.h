#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/Mesh.h"

namespace rc {

// The primitives content can name in MeshRenderer::mesh.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Ramp, Pipe, Torus, Quad };
inline constexpr int kPrimitiveMeshCount = 8;

// Curved primitives come in a coarse build too, with a quarter to a half of the triangles: for
// what is small on the screen, and for the shadow map, where the outline moves by less than a
// texel. Flat ones are the same in both.
enum class MeshDetail { Full, Coarse };

// Generates the primitive meshes, each sized to fit a unit object that content scales:
//   box       1 x 1 x 1, centred
//   sphere    radius 0.5
//   cylinder  radius 0.5, height 2 along y, capped
//   capsule   radius 0.5, height 2 along y
//   ramp      a wedge in the unit cube, rising from the bottom front edge (z -0.5) to the top back edge
//   pipe      an open tube along z (the ball rolls through it): outer radius 0.5, inner 0.4, length 1
//   torus     a ring in the xy plane facing along z (coins): outer radius 0.5, tube radius 0.1
//   quad      1 x 1 in the xy plane, facing -z (towards a camera that looks along +z)
class MeshFactory {
public:
    static Mesh Create(PrimitiveMesh kind, MeshDetail detail = MeshDetail::Full);
    // Whether the coarse build differs from the full one.
    static bool HasCoarse(PrimitiveMesh kind);
    // The corners of a closed convex primitive (box, ramp), whose outline on the screen is that
    // of their hull; none for the others.
    static std::span<const Vec3> HullCorners(PrimitiveMesh kind);
    static std::optional<PrimitiveMesh> Parse(std::string_view name);
    static std::string_view Name(PrimitiveMesh kind);

    static Mesh Box();
    static Mesh Sphere(int slices = 24, int stacks = 16);
    static Mesh Cylinder(int slices = 24);
    static Mesh Capsule(int slices = 24, int stacksPerCap = 8);
    static Mesh Ramp();
    static Mesh Pipe(int slices = 24);
    static Mesh Torus(int ringSegments = 32, int tubeSegments = 12);
    static Mesh Quad();
};

} // namespace rc
