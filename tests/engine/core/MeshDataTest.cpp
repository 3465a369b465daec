/*
 * Parses small mesh documents with MeshData::FromJson and checks either the mesh that comes out or
 * the exact text naming the place where reading stopped. Each row of the table gives a document
 * and its expected error, and an empty error means the mesh must load. No files or engine are
 * involved, so the errors begin with the path inside the document.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MeshData.h"

using namespace rc;

namespace {

// The last member has a default, so rows that expect a flat mesh or an error can leave it out. It
// is compared only for meshes that load.
struct MeshCase {
    const char* name;
    const char* json;
    const char* error;  // empty: loads
    bool smooth = false;
};

class MeshDataParseTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshDataParseTest, ReadsOrNamesWhereItStopped) {
    const MeshCase& c = GetParam();
    std::string error;
    // The library's parse throws on malformed text, so each row must be valid JSON; the faults
    // under test lie in its content.
    auto mesh = MeshData::FromJson(nlohmann::json::parse(c.json), error);
    if (std::string(c.error).empty()) {
        // Fatal, because the checks after it dereference the mesh.
        ASSERT_TRUE(mesh) << error;
        // Rows that load share one triangle with three vertices. A new row with other counts would
        // need these numbers moved into the table.
        EXPECT_EQ(mesh->vertices.size(), 3u);
        EXPECT_EQ(mesh->triangleCount(), 1u);
        EXPECT_EQ(mesh->smooth, c.smooth);
    } else {
        EXPECT_FALSE(mesh);
        EXPECT_EQ(error, c.error);
    }
}

// The kind is judged first: an array has none and gets the same error as a material, whose empty
// lists go unmentioned. A bad coordinate is reported by its vertex, not its own position, and 1e39
// counts as bad because a float ends near 3.4e38. Index faults give the place in the flat list:
// with three vertices the valid indices are 0 to 2, so the 3 in [0,1,3] fails at /triangles/2.
INSTANTIATE_TEST_SUITE_P(
    Files, MeshDataParseTest,
    ::testing::Values(
        MeshCase{"Triangle", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,2]})", ""},
        MeshCase{"WrongKind", R"({"kind":"material","vertices":[],"triangles":[]})", "/kind: not a mesh"},
        MeshCase{"NotAnObject", R"([1,2,3])", "/kind: not a mesh"},
        MeshCase{"NoVertices", R"({"kind":"mesh","triangles":[0,1,2]})", "/vertices: expected an array"},
        MeshCase{"ShortVertex", R"({"kind":"mesh","vertices":[[0,0,0],[1,0],[0,0,1]],"triangles":[0,1,2]})",
                 "/vertices/1: expected an array of 3 numbers"},
        MeshCase{"TextInVertex", R"({"kind":"mesh","vertices":[[0,0,0],[1,"a",0],[0,0,1]],"triangles":[0,1,2]})",
                 "/vertices/1: expected an array of 3 numbers"},
        MeshCase{"CoordinateBeyondFloat", R"({"kind":"mesh","vertices":[[0,0,0],[1e39,0,0],[0,0,1]],"triangles":[0,1,2]})",
                 "/vertices/1: expected an array of 3 numbers"},
        MeshCase{"NoTriangles", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[]})", "/triangles: no triangles"},
        MeshCase{"LooseIndex", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1]})",
                 "/triangles: expected a multiple of 3 indices"},
        MeshCase{"IndexOutOfRange", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,3]})",
                 "/triangles/2: index 3 out of range"},
        MeshCase{"NegativeIndex", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,-1,2]})",
                 "/triangles/1: index -1 out of range"},
        MeshCase{"FractionalIndex", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1.5,2]})",
                 "/triangles/1: expected an integer"},
        MeshCase{"Smooth", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,2],"smooth":true})", "", true},
        MeshCase{"SaidFlat", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,2],"smooth":false})", ""},
        MeshCase{"SmoothNotABoolean", R"({"kind":"mesh","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,2],"smooth":"yes"})",
                 "/smooth: expected true or false"}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

} // namespace
