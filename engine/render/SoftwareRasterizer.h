#pragma once
#include <string_view>

namespace rc {

// OpenGL drivers that draw on the CPU (as under a virtual display or in a browser without a
// GPU): every pixel shaded and every sample stored costs CPU time, so the game draws them a
// lighter frame (no multisampling, one shadow lookup a pixel, a smaller shadow map, no faint
// highlights, one mip level read for a UI picture).
class SoftwareRasterizer {
public:
    static constexpr int kShadowMapSize = 1024;  // the largest shadow map drawn on one

    // glRenderer: the driver's GL_RENDERER string.
    static bool Is(std::string_view glRenderer);
};

} // namespace rc
