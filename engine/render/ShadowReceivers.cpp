#include "engine/render/ShadowReceivers.h"

#include <algorithm>
#include <limits>

#include "engine/render/MeshFactory.h"

namespace rc {

namespace {

struct NdcBounds {
    Vec2 lo{std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest()};
    void Add(Vec2 lower, Vec2 upper) {
        lo = glm::min(lo, lower);
        hi = glm::max(hi, upper);
    }
};

// reach: none for casters, which are all in the map's box.
void AddBatch(const DrawBatch& batch, const ShadowView& view, const ShadowReceivers::Reach* reach, NdcBounds& bounds) {
    if (batch.unlit) return;  // drawn without the sun's light, so without its shadow
    // A box's or a ramp's corners bound it closely; a long plank's sphere would cover the map.
    const std::span<const Vec3> corners = batch.content ? std::span<const Vec3>() : MeshFactory::HullCorners(batch.mesh);
    for (const InstanceData& instance : batch.instances) {
        const Vec4 centre = instance.model * Vec4(batch.bounds.center, 1);
        const float radius = MeshBounds::ScaledRadius(batch.bounds.radius, instance.model);
        if (reach && glm::dot(reach->depthRow, centre) - radius >= reach->shadowEnd) continue;
        if (corners.empty()) {
            // The sun's view is orthographic: a sphere covers its radius in every direction.
            const Vec2 c(view.viewProj * centre);
            const float r = view.radius > 0 ? radius / view.radius : 2.f;
            bounds.Add(c - Vec2(r), c + Vec2(r));
            continue;
        }
        const Mat4 toMap = view.viewProj * instance.model;
        for (const Vec3& corner : corners) {
            const Vec2 p(toMap * Vec4(corner, 1));
            bounds.Add(p, p);
        }
    }
}

int StepFor(int mapSize) { return std::max(mapSize / 16, 16); }

int RoundedUp(int texels, int step, int mapSize) { return std::min((texels + step - 1) / step * step, mapSize); }

} // namespace

ShadowView::Texels ShadowReceivers::Covered(std::span<const DrawBatch> opaque, std::span<const DrawBatch> blended, std::span<const DrawBatch* const> casters,
                                            const ShadowView& view, const Reach& reach) {
    NdcBounds receivers, shadows;
    for (const DrawBatch& batch : opaque) AddBatch(batch, view, &reach, receivers);
    for (const DrawBatch& batch : blended) AddBatch(batch, view, &reach, receivers);
    for (const DrawBatch* batch : casters) AddBatch(*batch, view, nullptr, shadows);
    // The sun's view is orthographic: a shadow falls straight along it, within its caster's outline.
    const Vec2 lo = glm::max(receivers.lo, shadows.lo), hi = glm::min(receivers.hi, shadows.hi);
    // Apart, or wholly off the face on one side: nothing can be shadowed.
    if (!(lo.x <= hi.x && lo.y <= hi.y) || hi.x < -1 || hi.y < -1 || lo.x > 1 || lo.y > 1) return {};
    return view.Covering(lo, hi, kMargin);
}

ShadowView::Texels ShadowReceivers::Sized(ShadowView::Texels needed, ShadowView::Texels current, int mapSize) {
    const int step = StepFor(mapSize);
    const auto side = [&](int need, int now) {
        const bool holds = now >= need && now <= need + 2 * step && now <= mapSize;
        return holds ? now : RoundedUp(need, step, mapSize);
    };
    return {0, 0, side(needed.width, current.width), side(needed.height, current.height)};
}

ShadowView::Texels ShadowReceivers::Placed(ShadowView::Texels needed, ShadowView::Texels size, int mapSize) {
    const auto start = [&](int from, int need, int have) { return std::clamp(from - (have - need) / 2, 0, std::max(mapSize - have, 0)); };
    return {start(needed.x, needed.width, size.width), start(needed.y, needed.height, size.height), size.width, size.height};
}

} // namespace rc
