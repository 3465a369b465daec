/*
 * Collects shadow instances into groups, one a mesh, whose slots are reused after Clear. Add fills
 * the groups; Sort must follow the last Add, because it builds the pointer list that batches()
 * returns.
 */
#include "engine/render/ShadowCasters.h"

#include <algorithm>

namespace rc {

void ShadowCasters::Clear() {
    for (size_t i = 0; i < used_; ++i) {
        batches_[i].instances.clear();
        // Gives up the group's share of the mesh, so an idle slot does not keep it alive.
        batches_[i].content.reset();
    }
    used_ = 0;
    last_ = 0;
    instances_ = 0;
    sorted_.clear();
}

void ShadowCasters::Add(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const MeshBounds& bounds, const Mat4& world) {
    GroupFor(mesh, content, bounds).instances.push_back({world, Color(1)});
    ++instances_;
}

// A course has a few dozen meshes at most: a scan beats hashing them.
DrawBatch& ShadowCasters::GroupFor(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const MeshBounds& bounds) {
    // Mesh resources match by pointer alone; the primitive kind counts only when neither side has
    // one.
    auto same = [&](const DrawBatch& b) { return b.content == content && (content || b.mesh == mesh); };
    if (last_ < used_ && same(batches_[last_])) return batches_[last_];
    for (size_t i = 0; i < used_; ++i)
        if (same(batches_[i])) return batches_[last_ = i];
    // Growing may move the groups, which leaves pointers from an earlier Sort dangling.
    if (used_ == batches_.size()) batches_.emplace_back();
    DrawBatch& b = batches_[used_];
    b.mesh = mesh;
    b.content = content;
    b.material = nullptr;
    b.unlit = false;
    b.bounds = bounds;
    last_ = used_++;
    return b;
}

void ShadowCasters::Sort() {
    sorted_.clear();
    for (size_t i = 0; i < used_; ++i) sorted_.push_back(&batches_[i]);
    std::sort(sorted_.begin(), sorted_.end(), [](const DrawBatch* a, const DrawBatch* b) {
        if (static_cast<bool>(a->content) != static_cast<bool>(b->content)) return !a->content;
        if (!a->content) return a->mesh < b->mesh;
        // std::less orders unrelated pointers consistently, which a plain < does not promise.
        return std::less<const Mesh*>{}(a->content.get(), b->content.get());
    });
}

} // namespace rc
