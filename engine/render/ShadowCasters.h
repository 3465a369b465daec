#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/DrawBatch.h"

namespace rc {

// The shadow pass's draws: every instance that casts a shadow, grouped by mesh alone (a depth
// map needs no material), so two materials on one mesh are one instanced draw, and sorted by
// mesh so the pass walks the meshes in one order every frame. Kept between frames so the
// vectors keep their memory.
class ShadowCasters {
public:
    void Clear();
    // bounds: the mesh's, which its group keeps.
    void Add(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const MeshBounds& bounds, const Mat4& world);
    // Orders the frame's groups: primitives first, by kind, then mesh resources.
    void Sort();

    // The frame's groups in order; valid until the next Clear or Add.
    std::span<const DrawBatch* const> batches() const { return sorted_; }
    int instances() const { return instances_; }

private:
    DrawBatch& GroupFor(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const MeshBounds& bounds);

    // The first used_ are this frame's, in the order the scene met them: a group keeps its
    // slot, and so its vector's memory, from frame to frame; only pointers are sorted.
    std::vector<DrawBatch> batches_;
    std::vector<const DrawBatch*> sorted_;
    size_t used_ = 0;
    size_t last_ = 0;  // the group the previous Add went to: neighbours in a scene often share a mesh
    int instances_ = 0;
};

} // namespace rc
