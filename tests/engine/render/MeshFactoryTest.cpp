#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace rc {
namespace {

struct PrimitiveCase {
    const char* name;
    size_t vertices;
    size_t indices;
    Vec3 boundsMin;
    Vec3 boundsMax;
    bool convex;      // every face looks away from `inside`
    Vec3 inside{0};
};

std::ostream& operator<<(std::ostream& os, const PrimitiveCase& c) { return os << c.name; }

// Default tessellations: sphere 24x16, cylinder 24, capsule 24 with 8 stacks a cap, pipe 24,
// torus 32x12.
const PrimitiveCase kPrimitives[] = {
    {"box", 24, 36, Vec3(-0.5f), Vec3(0.5f), true},
    {"sphere", 17 * 25, 16 * 24 * 6, Vec3(-0.5f), Vec3(0.5f), true},
    {"cylinder", 2 * 25 + 2 * 26, 24 * 6 + 2 * 24 * 3, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
    {"capsule", 18 * 25, 17 * 24 * 6, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
    {"ramp", 18, 24, Vec3(-0.5f), Vec3(0.5f), true, Vec3(0, -0.2f, 0.2f)},
    {"pipe", 8 * 25, 4 * 24 * 6, Vec3(-0.5f), Vec3(0.5f), false},
    {"torus", 33 * 13, 32 * 12 * 6, Vec3(-0.5f, -0.5f, -0.1f), Vec3(0.5f, 0.5f, 0.1f), false},
    {"quad", 4, 6, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), false},
};

class MeshFactoryTest : public ::testing::TestWithParam<PrimitiveCase> {
protected:
    Mesh mesh = MeshFactory::Create(*MeshFactory::Parse(GetParam().name));
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_P(MeshFactoryTest, CountsAndBounds) {
    EXPECT_EQ(mesh.vertices.size(), GetParam().vertices);
    EXPECT_EQ(mesh.indices.size(), GetParam().indices);
    ExpectNear(mesh.boundsMin(), GetParam().boundsMin);
    ExpectNear(mesh.boundsMax(), GetParam().boundsMax);
}

TEST_P(MeshFactoryTest, IndicesInRangeAndNormalsUnitLength) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
}

// The renderer culls back faces, so a triangle wound against its normals would vanish.
void ExpectWoundAroundNormals(const Mesh& mesh) {
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // the collapsed triangles at a pole
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
    }
}

TEST_P(MeshFactoryTest, TrianglesWindAroundTheirNormals) { ExpectWoundAroundNormals(mesh); }

// What is small on the screen and what casts shadows is drawn with the coarse build: it must
// keep the shape's extent (the same bounds, so culling and shadow fitting hold), face the same
// way, and cost clearly fewer triangles where it differs at all.
TEST_P(MeshFactoryTest, CoarseBuildKeepsTheShapeWithFewerTriangles) {
    const PrimitiveMesh kind = *MeshFactory::Parse(GetParam().name);
    const Mesh coarse = MeshFactory::Create(kind, MeshDetail::Coarse);
    ExpectNear(coarse.boundsMin(), GetParam().boundsMin);
    ExpectNear(coarse.boundsMax(), GetParam().boundsMax);
    if (!MeshFactory::HasCoarse(kind)) {
        EXPECT_EQ(coarse.indices, mesh.indices);
        return;
    }
    EXPECT_LE(coarse.indices.size() * 2, mesh.indices.size());
    ExpectWoundAroundNormals(coarse);
}

// A texture covers each primitive once: UVs run over the whole unit square and stay inside it.
TEST_P(MeshFactoryTest, UvsSpanTheUnitSquare) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.uv);
        hi = glm::max(hi, v.uv);
    }
    EXPECT_NEAR(lo.x, 0, 1e-5f);
    EXPECT_NEAR(lo.y, 0, 1e-5f);
    EXPECT_NEAR(hi.x, 1, 1e-5f);
    EXPECT_NEAR(hi.y, 1, 1e-5f);
}

// Each face of the box has its own corners of the square, so no face is a smeared edge row.
TEST(MeshFactoryBox, EveryFaceHasTheFourCorners) {
    Mesh box = MeshFactory::Box();
    ASSERT_EQ(box.vertices.size(), 24u);
    for (size_t face = 0; face < 6; ++face) {
        Vec2 sum(0);
        float area = 0;
        for (size_t k = 0; k < 4; ++k) {
            const Vec2 p = box.vertices[face * 4 + k].uv, q = box.vertices[face * 4 + (k + 1) % 4].uv;
            sum += p;
            area += p.x * q.y - q.x * p.y;
        }
        EXPECT_EQ(sum, Vec2(2, 2)) << "face " << face;
        EXPECT_FLOAT_EQ(std::abs(area) / 2, 1) << "face " << face;
    }
}

// Content meshes get UVs too: each triangle's positions seen along its nearest axis.
TEST(MeshFlatShaded, ProjectsUvsAlongTheNearestAxis) {
    const Vec3 positions[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 1, 5}, {0, 2, 5}, {0, 2, 7}};
    const uint32_t triangles[] = {0, 2, 1, 3, 4, 5};
    Mesh m = Mesh::FlatShaded(positions, triangles);
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.vertices[1].uv, Vec2(2, 3));  // floor (facing y): x, z
    EXPECT_EQ(m.vertices[5].uv, Vec2(7, 2));  // wall (facing x): z, y
}

// A rounded surface cut into facets shades round: an octahedron's shared corners take the
// mean of their faces' normals, which point straight out from its middle, and the corners
// stay shared. Its flat-shaded build keeps one normal per face.
TEST(MeshSmoothShaded, SharedCornersTakeTheirFacesMeanNormal) {
    const Vec3 positions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<uint32_t> triangles;
    for (uint32_t x : {0u, 1u})
        for (uint32_t y : {2u, 3u})
            for (uint32_t z : {4u, 5u}) {
                // Wound counter-clockwise around the outward normal.
                const Vec3 n = glm::cross(positions[y] - positions[x], positions[z] - positions[x]);
                const bool outward = glm::dot(n, positions[x] + positions[y] + positions[z]) > 0;
                triangles.insert(triangles.end(), {x, outward ? y : z, outward ? z : y});
            }
    const Mesh smooth = Mesh::SmoothShaded(positions, triangles);
    ASSERT_EQ(smooth.vertices.size(), 6u);
    EXPECT_EQ(smooth.indices, triangles);
    EXPECT_TRUE(smooth.curved);
    for (const MeshVertex& v : smooth.vertices) {
        EXPECT_NEAR(glm::dot(v.normal, v.position), 1.f, 1e-5f) << v.position.x << "," << v.position.y << "," << v.position.z;
        EXPECT_FALSE(std::isnan(v.uv.x) || std::isnan(v.uv.y));
    }
    const Mesh flat = Mesh::FlatShaded(positions, triangles);
    EXPECT_FALSE(flat.curved);
    EXPECT_NEAR(glm::dot(flat.vertices[0].normal, flat.vertices[0].position), 1 / std::sqrt(3.f), 1e-5f);
    // A corner no triangle uses still gets a unit normal.
    const Vec3 lone[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}};
    const uint32_t one[] = {0, 2, 1};
    EXPECT_FLOAT_EQ(glm::length(Mesh::SmoothShaded(lone, one).vertices[3].normal), 1.f);
}

class ConvexMeshTest : public MeshFactoryTest {};

TEST_P(ConvexMeshTest, FacesLookOutwards) {
    for (const MeshVertex& v : mesh.vertices)
        ASSERT_GT(glm::dot(v.normal, v.position - GetParam().inside), 0) << v.position.x << "," << v.position.y << "," << v.position.z;
}

std::vector<PrimitiveCase> ConvexPrimitives() {
    std::vector<PrimitiveCase> out;
    for (const auto& c : kPrimitives)
        if (c.convex) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshFactoryTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Primitives, ConvexMeshTest, ::testing::ValuesIn(ConvexPrimitives()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFactoryNames, EveryPrimitiveRoundTripsAndUnknownNamesAreRefused) {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        auto kind = static_cast<PrimitiveMesh>(i);
        EXPECT_EQ(MeshFactory::Parse(MeshFactory::Name(kind)), kind);
    }
    EXPECT_FALSE(MeshFactory::Parse("Box"));  // names are lower case, as content writes them
    EXPECT_FALSE(MeshFactory::Parse(""));
    EXPECT_FALSE(MeshFactory::Parse("teapot"));
}

} // namespace
} // namespace rc
