#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/MeshData.h"

// The bytes as a mesh resource file: a mesh that is accepted has only in-range indices, whole
// triangles and finite coordinates; one that is refused says where.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto mesh = rc::MeshData::FromJson(doc, error);
    if (!mesh) {
        if (error.empty() || error.front() != '/') std::abort();
        return 0;
    }
    if (mesh->triangles.empty() || mesh->triangles.size() % 3 != 0) std::abort();
    for (uint32_t index : mesh->triangles)
        if (index >= mesh->vertices.size()) std::abort();
    for (const rc::Vec3& v : mesh->vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
    return 0;
}
