/*
 * Builds the primitive shapes, centred on the origin, as vertex and index lists, and maps their
 * kinds to and from names. Create picks a generator and its segment counts. The generator appends
 * vertices in a fixed order, then joins them by index arithmetic that relies on that order.
 * AddTriangle settles the winding from the normals, so a generator must supply normals that point
 * out of the surface. Round shapes repeat their first column at the end, so the texture coordinate
 * can reach 1 at the seam.
 */
#include "engine/render/MeshFactory.h"

#include <array>
#include <cmath>
#include <utility>

namespace rc {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Named {
    PrimitiveMesh kind;
    std::string_view name;
};
// Parse and Name both search this table, so a new primitive needs a row. Too few rows still
// compile: the rest are filled with a zero kind and an empty name.
constexpr std::array<Named, kPrimitiveMeshCount> kNames{{
    {PrimitiveMesh::Box, "box"},
    {PrimitiveMesh::Sphere, "sphere"},
    {PrimitiveMesh::Cylinder, "cylinder"},
    {PrimitiveMesh::Capsule, "capsule"},
    {PrimitiveMesh::Ramp, "ramp"},
    {PrimitiveMesh::Pipe, "pipe"},
    {PrimitiveMesh::Torus, "torus"},
    {PrimitiveMesh::Quad, "quad"},
}};

// Normals may come in at any length but zero, which would normalize to NaNs. The returned index
// serves callers as the base for the vertices they add next.
uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Winds each triangle to agree with its vertex normals, so no generator has to get the
// order right by hand.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // Swapping two corners reverses the face. For (0,0,0), (1,0,0), (0,0,1) with normals along +y
    // the cross product is (0,-1,0), the dot product is -3, and b and c change places.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// a, b, c, d go round the quad.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The halves share the diagonal from a to c. Corners listed in zigzag order would make them
    // overlap and leave part of the quad open.
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// Quads between rows of a (rows x cols) grid of vertices starting at first.
void AddGrid(Mesh& m, uint32_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            // Rows must lie one after another without gaps. With first 0 and 4 columns, r 1 and c
            // 2 give i 6 and below 10, so the quad is 6, 7, 11, 10.
            uint32_t i = first + static_cast<uint32_t>(r * cols + c);
            uint32_t below = i + static_cast<uint32_t>(cols);
            AddQuad(m, i, i + 1, below + 1, below);
        }
}

// A point on a circle around the y axis, starting at +x and turning towards +z. With y 0 and
// radius 1 it doubles as a horizontal unit normal.
Vec3 Ring(float angle, float radius, float y) { return Vec3(std::cos(angle) * radius, y, std::sin(angle) * radius); }

// A closed disc of radius r in the plane y, facing along normal; its UVs are the plane's x and z
// across the unit square.
void AddDisc(Mesh& m, int slices, float r, float y, Vec3 normal) {
    uint32_t centre = AddVertex(m, Vec3(0, y, 0), normal, Vec2(0.5f));
    for (int j = 0; j <= slices; ++j) {
        Vec3 p = Ring(2 * kPi * j / slices, r, y);
        // The shift by 0.5 brings -0.5..0.5 to 0..1, which fits as long as r is at most 0.5.
        AddVertex(m, p, normal, Vec2(p.x, p.z) + 0.5f);
    }
    // Rim point j sits at centre + 1 + j. The rim's extra last point repeats the first, so the
    // closing triangle needs no wrap-around: with 12 slices it uses centre + 12 and centre + 13.
    for (int j = 0; j < slices; ++j) AddTriangle(m, centre, centre + 1 + j, centre + 2 + j);
}

} // namespace

// The match is exact and case-sensitive; an unknown name gives nullopt, leaving the fallback to
// the caller.
std::optional<PrimitiveMesh> MeshFactory::Parse(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

std::string_view MeshFactory::Name(PrimitiveMesh kind) {
    for (const auto& n : kNames)
        if (n.kind == kind) return n.name;
    return "box";
}

Mesh MeshFactory::Create(PrimitiveMesh kind, MeshDetail detail) {
    // Half the segments each way: at the size the coarse build is drawn, a 12-sided outline
    // strays from the circle by under a pixel.
    const bool coarse = detail == MeshDetail::Coarse;
    // The kinds that look at coarse here have to be the ones HasCoarse reports; the flat-sided
    // shapes come out the same at either detail.
    switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return coarse ? Sphere(12, 8) : Sphere();
    case PrimitiveMesh::Cylinder: return coarse ? Cylinder(12) : Cylinder();
    case PrimitiveMesh::Capsule: return coarse ? Capsule(12, 4) : Capsule();
    case PrimitiveMesh::Ramp: return Ramp();
    case PrimitiveMesh::Pipe: return coarse ? Pipe(12) : Pipe();
    case PrimitiveMesh::Torus: return coarse ? Torus(16, 8) : Torus();
    case PrimitiveMesh::Quad: return Quad();
    }
    // Reached only by a value outside the enum, which becomes a box, in line with Name's fallback.
    return Box();
}

bool MeshFactory::HasCoarse(PrimitiveMesh kind) {
    return kind == PrimitiveMesh::Sphere || kind == PrimitiveMesh::Cylinder || kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Pipe ||
           kind == PrimitiveMesh::Torus;
}

// The spans point into function-local statics, so they stay valid after the return. Kinds other
// than box and ramp get an empty span, which callers have to expect.
std::span<const Vec3> MeshFactory::HullCorners(PrimitiveMesh kind) {
    constexpr float h = 0.5f;
    static const std::array<Vec3, 8> box{Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(h, h, -h), Vec3(-h, h, -h),
                                         Vec3(-h, -h, h),  Vec3(h, -h, h),  Vec3(h, h, h),  Vec3(-h, h, h)};
    // The wedge has no top front edge: it rises from the bottom front to the top back.
    static const std::array<Vec3, 6> ramp{Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(-h, -h, h), Vec3(h, -h, h), Vec3(-h, h, h), Vec3(h, h, h)};
    if (kind == PrimitiveMesh::Box) return box;
    if (kind == PrimitiveMesh::Ramp) return ramp;
    return {};
}

Mesh MeshFactory::Box() {
    Mesh m;
    const std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            // The other two axes follow cyclically and span the face: for axis 1, u runs along z
            // and v along x. Each face gets four vertices of its own, 24 in all, because a shared
            // corner could hold only one normal and the edges would shade round.
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            Vec3 v = axes[(axis + 2) % 3] * 0.5f;
            Vec3 c = n * 0.5f;
            // Each face spans the whole texture once; the renderer scales box UVs by the
            // object's size (so a long plank repeats its texture instead of stretching it).
            uint32_t a = AddVertex(m, c - u - v, n, Vec2(0, 0));
            AddVertex(m, c + u - v, n, Vec2(1, 0));
            AddVertex(m, c + u + v, n, Vec2(1, 1));
            AddVertex(m, c - u + v, n, Vec2(0, 1));
            AddQuad(m, a, a + 1, a + 2, a + 3);
        }
    return m;
}

Mesh MeshFactory::Sphere(int slices, int stacks) {
    Mesh m;
    for (int i = 0; i <= stacks; ++i) {
        // phi runs from 0 at the top pole to pi at the bottom one. Sphere(12, 8) therefore has 9
        // rows of 13 vertices, 117 in all.
        float phi = kPi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            Vec3 dir = Ring(2 * kPi * j / slices, std::sin(phi), std::cos(phi));
            AddVertex(m, dir * 0.5f, dir, Vec2(static_cast<float>(j) / slices, static_cast<float>(i) / stacks));
        }
    }
    // The first and last rows shrink to the poles, so one triangle of each quad there has
    // practically no area.
    AddGrid(m, 0, stacks + 1, slices + 1);
    return m;
}

Mesh MeshFactory::Cylinder(int slices) {
    Mesh m;
    for (float y : {1.f, -1.f})
        for (int j = 0; j <= slices; ++j) {
            float a = 2 * kPi * j / slices;
            // The wall is 2 high and 1 across, with v running from 0 at the bottom to 1 at the
            // top.
            AddVertex(m, Ring(a, 0.5f, y), Ring(a, 1, 0), Vec2(static_cast<float>(j) / slices, (y + 1) * 0.5f));
        }
    AddGrid(m, 0, 2, slices + 1);
    // The caps bring their own rim vertices, since the wall's normals point sideways and sharing
    // them would blur the edge.
    AddDisc(m, slices, 0.5f, 1, Vec3(0, 1, 0));
    AddDisc(m, slices, 0.5f, -1, Vec3(0, -1, 0));
    return m;
}

Mesh MeshFactory::Capsule(int slices, int stacksPerCap) {
    Mesh m;
    // Two hemispheres; the band between their equators is the straight middle.
    for (int cap = 0; cap < 2; ++cap) {
        float offset = cap == 0 ? 0.5f : -0.5f;
        for (int i = 0; i <= stacksPerCap; ++i) {
            // The first cap covers 0 to pi/2 and the second pi/2 to pi, so both end or begin on an
            // equator.
            float phi = kPi * 0.5f * (cap + static_cast<float>(i) / stacksPerCap);
            for (int j = 0; j <= slices; ++j) {
                Vec3 dir = Ring(2 * kPi * j / slices, std::sin(phi), std::cos(phi));
                Vec3 p = dir * 0.5f + Vec3(0, offset, 0);
                // v follows the height, not the angle: 0 at y 1 and 1 at y -1, which keeps the
                // texture even along the straight part.
                AddVertex(m, p, dir, Vec2(static_cast<float>(j) / slices, (1 - p.y) * 0.5f));
            }
        }
    }
    // The equator appears twice, at y 0.5 and -0.5, hence the extra row per cap. With 4 stacks per
    // cap there are 10 rows, and the quads between rows 4 and 5 form the straight middle.
    AddGrid(m, 0, 2 * (stacksPerCap + 1), slices + 1);
    return m;
}

Mesh MeshFactory::Ramp() {
    Mesh m;
    // Planar UVs per face, as on a box.
    auto at = [&m](Vec3 p, Vec3 n) { return AddVertex(m, p, n, Mesh::BoxProjection(p, n) + 0.5f); };
    // Every face adds fresh vertices with one shared normal, which keeps it flat and its edges
    // sharp.
    auto quad = [&m, &at](Vec3 n, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        uint32_t i = at(a, n);
        at(b, n);
        at(c, n);
        at(d, n);
        AddQuad(m, i, i + 1, i + 2, i + 3);
    };
    auto tri = [&m, &at](Vec3 n, Vec3 a, Vec3 b, Vec3 c) {
        uint32_t i = at(a, n);
        at(b, n);
        at(c, n);
        AddTriangle(m, i, i + 1, i + 2);
    };
    const float h = 0.5f;
    quad(Vec3(0, -1, 0), Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(h, -h, h), Vec3(-h, -h, h));
    quad(Vec3(0, 0, 1), Vec3(-h, -h, h), Vec3(h, -h, h), Vec3(h, h, h), Vec3(-h, h, h));
    // The normal's y and z are equal in size, and BoxProjection settles that tie for y. The
    // slope's texture is thus laid on from above by x and z, covering it once and stretched along
    // the incline. AddVertex brings the normal to unit length.
    quad(Vec3(0, 1, -1), Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(h, h, h), Vec3(-h, h, h));
    tri(Vec3(-1, 0, 0), Vec3(-h, -h, -h), Vec3(-h, -h, h), Vec3(-h, h, h));
    tri(Vec3(1, 0, 0), Vec3(h, -h, -h), Vec3(h, -h, h), Vec3(h, h, h));
    return m;
}

Mesh MeshFactory::Pipe(int slices) {
    Mesh m;
    const float outer = 0.5f, inner = 0.4f;
    // The pipe's axis is z, unlike the cylinder's y, so Ring does not serve here.
    auto ringPoint = [](float a, float r, float z) { return Vec3(std::cos(a) * r, std::sin(a) * r, z); };
    // Walls: outer facing out, inner facing the axis.
    for (float r : {outer, inner}) {
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        // r is copied from the same constant, so the exact comparison holds. A radius of -1 turns
        // the inner wall's normals towards the axis, and AddTriangle winds that wall to match.
        float facing = r == outer ? 1.f : -1.f;
        for (float z : {-0.5f, 0.5f})
            for (int j = 0; j <= slices; ++j) {
                float a = 2 * kPi * j / slices;
                AddVertex(m, ringPoint(a, r, z), ringPoint(a, facing, 0), Vec2(static_cast<float>(j) / slices, z + 0.5f));
            }
        AddGrid(m, first, 2, slices + 1);
    }
    // The two rims.
    for (float z : {-0.5f, 0.5f}) {
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (float r : {outer, inner})
            for (int j = 0; j <= slices; ++j)
                AddVertex(m, ringPoint(2 * kPi * j / slices, r, z), Vec3(0, 0, z * 2), Vec2(static_cast<float>(j) / slices, r == outer ? 0.f : 1.f));
        AddGrid(m, first, 2, slices + 1);
    }
    return m;
}

Mesh MeshFactory::Torus(int ringSegments, int tubeSegments) {
    Mesh m;
    const float major = 0.4f, minor = 0.1f;
    for (int i = 0; i <= ringSegments; ++i) {
        float theta = 2 * kPi * i / ringSegments;
        Vec3 centre(std::cos(theta) * major, std::sin(theta) * major, 0);
        for (int j = 0; j <= tubeSegments; ++j) {
            float phi = 2 * kPi * j / tubeSegments;
            // The tube's circle is spanned by the direction away from the ring's centre and by z.
            // At theta 0, phi 0 gives x = 0.4 + 0.1 = 0.5, the outer edge, and phi pi gives 0.3,
            // the edge of the hole.
            Vec3 dir(std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi), std::sin(phi));
            AddVertex(m, centre + dir * minor, dir, Vec2(static_cast<float>(i) / ringSegments, static_cast<float>(j) / tubeSegments));
        }
    }
    AddGrid(m, 0, ringSegments + 1, tubeSegments + 1);
    return m;
}

Mesh MeshFactory::Quad() {
    Mesh m;
    // The quad has a single side, facing -z. Its corners go counter-clockwise as seen from +z, so
    // AddTriangle reverses both triangles.
    Vec3 n(0, 0, -1);
    uint32_t a = AddVertex(m, Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0));
    AddVertex(m, Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0));
    AddVertex(m, Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1));
    AddVertex(m, Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1));
    AddQuad(m, a, a + 1, a + 2, a + 3);
    return m;
}

} // namespace rc
