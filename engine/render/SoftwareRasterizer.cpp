/*
 * Detects a CPU-drawing OpenGL driver by searching its lowercased renderer string for known names,
 * so a match counts in any letter case and at any position.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rc {

bool SoftwareRasterizer::Is(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

} // namespace rc
