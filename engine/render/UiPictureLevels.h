#pragma once
#include <span>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/UiPainter.h"

namespace rc {

// A software rasteriser works out the mip level of every pixel it reads from a mipmapped
// texture. A UI quad is flat on the screen, so one level serves all its pixels: there each
// level of a UI picture is a texture of its own, and each quad is drawn from the level GL's
// nearest-level filter would pick for it. The same look, chosen once per quad.
class UiPictureLevels {
public:
    // The last level of a width x height picture's chain (1x1).
    static int LastLevel(int width, int height);
    // The level a picture of width x height texels drawn over this quad (six vertices, window
    // pixels) is read from: 0 when drawn at its size or larger, one up each time it halves,
    // switching half way as GL's nearest-level filter does; never past lastLevel. A bias of -1
    // reads a level sharper.
    static int LevelOf(std::span<const TextVertex> quad, int width, int height, int lastLevel, float bias = 0);
    // The ranges again, split where their quads need different levels, each with its level.
    // Text is read a level sharper than its size asks for (thin strokes keep their contrast),
    // from its font's atlas, or defaultFont's for a range without one.
    static void Split(std::span<const TextVertex> vertices, std::span<const UiDrawRange> ranges, const FontAtlas& defaultFont,
                      std::vector<UiDrawRange>& out);
};

} // namespace rc
