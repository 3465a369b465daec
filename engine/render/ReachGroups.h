#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/DrawBatch.h"

namespace rc {

// Splits a batch's instances by what their pixels can need of the frame's light. The sun's
// shadows reach only the first metres of the view and the fog starts further out, so most
// surfaces need one of the two and none needs both for long. Each group is drawn with a shader
// build that leaves out what it cannot need: a software rasteriser pays for a shadow lookup, a
// fog blend or a lamp's light on every pixel it draws, even where the result cannot show. What
// is small on the screen is drawn apart too, with fewer triangles.
class ReachGroups {
public:
    struct Reach {
        bool shadow = false;  // lies partly nearer than where shadows end
        bool fog = false;     // lies partly beyond where the fog begins
        bool coarse = false;  // small on the screen: drawn with the mesh's coarse build
        bool lamp = false;    // lies partly within the lamp's range
        bool operator==(const Reach&) const = default;
    };
    struct Limits {
        Vec4 depthRow{0};        // the view matrix's row that gives a point's depth
        bool shadows = false;    // the frame draws shadows
        float shadowEnd = 0;     // depth where they have faded out
        float fogStart = 0;      // depth where the fog begins
        // An instance whose bounding radius is below this fraction of its depth is small on
        // the screen; 0: none is (the mesh has no coarse build).
        float coarseBelow = 0;
        Vec3 lampPosition{0};
        float lampRange = 0;  // 0: the frame has no lamp
    };
    struct Group {
        Reach reach;
        size_t first = 0, count = 0;
    };

    // Groups the instances, nearest reach first, keeping their order within each group.
    void Split(std::span<const InstanceData> instances, const MeshBounds& bounds, const Limits& limits);

    std::span<const Group> groups() const { return {groups_.data(), groupCount_}; }
    // The instances in group order: the input itself when they all fall in one group.
    std::span<const InstanceData> instances() const { return instances_; }

    static Reach ReachOf(const InstanceData& instance, const MeshBounds& bounds, const Limits& limits);

private:
    static constexpr size_t kKinds = 16;
    std::array<Group, kKinds> groups_{};
    size_t groupCount_ = 0;
    std::span<const InstanceData> instances_;
    std::vector<InstanceData> grouped_;
    std::vector<unsigned char> kinds_;
};

} // namespace rc
