#include "engine/render/ReachGroups.h"

namespace rc {

namespace {

// Nearest reach first: shadow only, neither, both, fog only.
constexpr std::array<ReachGroups::Reach, 4> kKindReach{{{true, false}, {false, false}, {true, true}, {false, true}}};

size_t KindOf(ReachGroups::Reach r) { return r.fog ? (r.shadow ? 2 : 3) : (r.shadow ? 0 : 1); }

} // namespace

ReachGroups::Reach ReachGroups::ReachOf(const InstanceData& instance, const MeshBounds& bounds, const Limits& limits) {
    const Vec4 center = instance.model * Vec4(bounds.center, 1);
    const float depth = glm::dot(limits.depthRow, center);
    const float radius = MeshBounds::ScaledRadius(bounds.radius, instance.model);
    return {limits.shadows && depth - radius < limits.shadowEnd, depth + radius > limits.fogStart};
}

void ReachGroups::Split(std::span<const InstanceData> instances, const MeshBounds& bounds, const Limits& limits) {
    kinds_.resize(instances.size());
    std::array<size_t, kKinds> counts{};
    for (size_t i = 0; i < instances.size(); ++i) {
        kinds_[i] = static_cast<unsigned char>(KindOf(ReachOf(instances[i], bounds, limits)));
        ++counts[kinds_[i]];
    }
    groupCount_ = 0;
    std::array<size_t, kKinds> next{};
    size_t first = 0;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        next[kind] = first;
        if (counts[kind] > 0) groups_[groupCount_++] = {kKindReach[kind], first, counts[kind]};
        first += counts[kind];
    }
    if (groupCount_ <= 1) {
        instances_ = instances;
        return;
    }
    grouped_.resize(instances.size());
    for (size_t i = 0; i < instances.size(); ++i) grouped_[next[kinds_[i]]++] = instances[i];
    instances_ = grouped_;
}

} // namespace rc
