#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBounds.h"
#include "engine/render/MeshFactory.h"

namespace rc {

// One instance of a batch: what the instance buffer holds per draw.
struct InstanceData {
    Mat4 model{1};
    Color color{1, 1, 1, 1};
    // Added to a box's own coordinates (scaled) before they become its texture's: where it
    // first stood, along its own axes. Boxes laid end to end continue one pattern across
    // their joints, and a box that moves takes its pattern with it.
    Vec4 uvAnchor{0};
};

// Every instance of one mesh with one material: one instanced draw call.
struct DrawBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::shared_ptr<const Mesh> content;  // a mesh resource, drawn instead of `mesh`
    const Material* material = nullptr;  // none: plain colours
    bool unlit = false;
    MeshBounds bounds;  // of the mesh
    std::vector<InstanceData> instances;
};

} // namespace rc
