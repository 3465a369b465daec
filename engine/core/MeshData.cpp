/*
 * Builds a triangle mesh from a JSON document, refusing bad content with the JSON path of the
 * first value that does not fit. FromFile reads and parses the file, passes the document to
 * FromJson and puts the file name before its reason; RegisterLoader hooks FromFile up for ".json"
 * resources. Vertices are read before triangles because each index is checked against the vertex
 * count.
 */
#include "engine/core/MeshData.h"

#include <cmath>

#include "engine/core/Resources.h"

namespace rc {

namespace {

bool ReadVertex(const nlohmann::json& v, Vec3& out) {
    // The shape is settled before any element is read: indexing a const JSON array past its end is
    // undefined, not an exception.
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& c : v)
        if (!c.is_number()) return false;
    out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    // Checked as floats: a coordinate beyond float range would be infinite on the GPU and in Bullet.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

} // namespace

std::shared_ptr<const MeshData> MeshData::FromJson(const nlohmann::json& doc, std::string& error) {
    auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<const MeshData> {
        error = where + ": " + what;
        return nullptr;
    };
    // contains() has to come before each lookup, since operator[] on a const document requires the
    // key to exist.
    if (!doc.is_object() || !doc.contains("kind") || doc["kind"] != "mesh") return fail("/kind", "not a mesh");
    if (!doc.contains("vertices") || !doc["vertices"].is_array()) return fail("/vertices", "expected an array");
    if (!doc.contains("triangles") || !doc["triangles"].is_array()) return fail("/triangles", "expected an array");
    const auto& vertices = doc["vertices"];
    const auto& triangles = doc["triangles"];

    auto mesh = std::make_shared<MeshData>();
    // Sized up front so that each vertex is written in place; a failure further down drops the
    // half-filled mesh with its pointer.
    mesh->vertices.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!ReadVertex(vertices[i], mesh->vertices[i]))
            return fail("/vertices/" + std::to_string(i), "expected an array of 3 numbers");

    // Seven indices leave a remainder of 1 and are refused here; an empty list passes this test
    // and is caught by the next.
    if (triangles.size() % 3 != 0) return fail("/triangles", "expected a multiple of 3 indices");
    if (triangles.empty()) return fail("/triangles", "no triangles");
    mesh->triangles.reserve(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto& t = triangles[i];
        const std::string where = "/triangles/" + std::to_string(i);
        if (!t.is_number_integer()) return fail(where, "expected an integer");
        // Unsigned values above the int64 maximum also count as integers and wrap here:
        // 18446744073709551615 becomes -1, which the negative test refuses.
        int64_t index = t.get<int64_t>();
        if (index < 0 || static_cast<uint64_t>(index) >= mesh->vertices.size())
            return fail(where, "index " + std::to_string(index) + " out of range");
        mesh->triangles.push_back(static_cast<uint32_t>(index));
    }
    if (doc.contains("smooth")) {
        if (!doc["smooth"].is_boolean()) return fail("/smooth", "expected true or false");
        mesh->smooth = doc["smooth"].get<bool>();
    }
    return mesh;
}

std::shared_ptr<const MeshData> MeshData::FromFile(const std::filesystem::path& file, std::string& error) {
    auto doc = Resources::ReadJson(file, error);
    if (!doc) return nullptr;
    std::string why;
    auto mesh = FromJson(*doc, why);
    // Only FromJson's reason needs the file name added; a ReadJson failure returned above with its
    // own error.
    if (!mesh) error = file.string() + ": " + why;
    return mesh;
}

void MeshData::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<MeshData>({".json"}, &MeshData::FromFile);
}

} // namespace rc
