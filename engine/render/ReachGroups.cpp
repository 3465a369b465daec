/*
 * Orders instances with a stable counting sort over 16 kinds: ReachOf measures an instance against
 * the limits, KindOf packs its four flags into a number, and a table built at compile time turns
 * the number back into flags. After Split the result views either the caller's array or this
 * object's own buffer, so it must not be used past the next Split or the end of that array.
 */
#include "engine/render/ReachGroups.h"

namespace rc {

namespace {

// Nearest reach first: shadow only, neither, both, fog only; in each, full detail before
// coarse. Those in a lamp's light come before all the others, in the same order.
size_t KindOf(ReachGroups::Reach r) {
    // Outside the lamp (8), with fog and shadow (4), coarse (1): kind 13.
    return (r.lamp ? 0 : 8) + (r.fog ? (r.shadow ? 4 : 6) : (r.shadow ? 0 : 2)) + (r.coarse ? 1 : 0);
}

// The inverse of KindOf, so the two must change together. Kind 13 has place 5: shadow, fog and
// coarse, without the lamp.
constexpr std::array<ReachGroups::Reach, 16> KindReaches() {
    std::array<ReachGroups::Reach, 16> reaches{};
    for (size_t kind = 0; kind < reaches.size(); ++kind) {
        const size_t place = kind % 8;
        reaches[kind] = {place == 0 || place == 1 || place == 4 || place == 5, place >= 4, place % 2 == 1, kind < 8};
    }
    return reaches;
}
constexpr std::array<ReachGroups::Reach, 16> kKindReach = KindReaches();

} // namespace

ReachGroups::Reach ReachGroups::ReachOf(const InstanceData& instance, const MeshBounds& bounds, const Limits& limits) {
    const Vec4 center = instance.model * Vec4(bounds.center, 1);
    const float depth = glm::dot(limits.depthRow, center);
    const float radius = MeshBounds::ScaledRadius(bounds.radius, instance.model);
    const bool small = radius < depth * limits.coarseBelow;  // never so behind the camera or around it
    const bool lit = limits.lampRange > 0 && glm::distance(Vec3(center), limits.lampPosition) < limits.lampRange + radius;
    // The sphere counts by its nearest and farthest depth: at depth 50 with radius 3 it spans 47
    // to 53, so a shadowEnd of 48 and a fogStart of 52 give it both.
    return {limits.shadows && depth - radius < limits.shadowEnd, depth + radius > limits.fogStart, small, lit};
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
        // Each kind starts where the previous ones end: counts of 3, 0 and 2 give starts 0, 3 and
        // 3, and the empty kind gets no group.
        next[kind] = first;
        if (counts[kind] > 0) groups_[groupCount_++] = {kKindReach[kind], first, counts[kind]};
        first += counts[kind];
    }
    // The order is already right, so nothing is copied and the view stays on the caller's memory.
    if (groupCount_ <= 1) {
        instances_ = instances;
        return;
    }
    grouped_.resize(instances.size());
    // Walking the input in order while moving each kind's cursor forward keeps the order within a
    // group.
    for (size_t i = 0; i < instances.size(); ++i) grouped_[next[kinds_[i]]++] = instances[i];
    instances_ = grouped_;
}

} // namespace rc
