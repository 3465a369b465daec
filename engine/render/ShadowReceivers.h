#pragma once
#include <span>

#include "engine/core/MathTypes.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/ShadowView.h"

namespace rc {

// The part of the sun's shadow map where a surface can find a shadow. The map's box is fitted
// to the camera's view as a whole, but a course is a narrow strip through it: most of the
// box's face lies over the void. The map is cleared and drawn only where the lit surfaces in
// the shadows' reach and the casters overlap, in the same texels; a lookup anywhere else would
// find no caster, and finds none at the part's cleared edge.
class ShadowReceivers {
public:
    struct Reach {
        Vec4 depthRow{0};     // the view matrix's row that gives a point's depth
        float shadowEnd = 0;  // depth where shadows have faded out
    };
    // Texels a lookup may stray from its surface: the normal offset, the filter, rounding.
    static constexpr int kMargin = 3;

    // The texels that both the casters and the lit instances partly nearer than shadowEnd
    // cover in view's map (empty: no surface can show a shadow).
    static ShadowView::Texels Covered(std::span<const DrawBatch> opaque, std::span<const DrawBatch> blended, std::span<const DrawBatch* const> casters,
                                      const ShadowView& view, const Reach& reach);

    // The size of the texture that holds `needed`: `current` while it holds it without being
    // more than two steps larger, so a map does not take a new size every frame as the view
    // moves; else needed rounded up to whole steps. Never beyond the face's mapSize.
    static ShadowView::Texels Sized(ShadowView::Texels needed, ShadowView::Texels current, int mapSize);
    // `needed` widened to `size`'s width and height about its middle, kept on the face.
    static ShadowView::Texels Placed(ShadowView::Texels needed, ShadowView::Texels size, int mapSize);
};

} // namespace rc
