#pragma once
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"

namespace rc {

// One corner of a glyph quad: window pixels from the top left, atlas coordinates, colour.
struct TextVertex {
    Vec2 position{0};
    Vec2 uv{0};
    Color color{1, 1, 1, 1};
};

// Places the frame's labels on the screen and turns them into glyph quads (six vertices each).
// Until the UI layout layer places labels, they stack from the top left in the order they
// were found, each at its font size scaled from the 1080x1920 reference screen.
class UiPainter {
public:
    static constexpr Vec2 kReferenceScreen{1080, 1920};
    static constexpr float kMargin = 24;       // reference pixels from the top left
    static constexpr float kLineSpacing = 1.2f; // times the font size

    // Appends to out (cleared first).
    static void Paint(std::span<const LabelItem> labels, const FontAtlas& font, Vec2 screenPixels, std::vector<TextVertex>& out);
    static float Scale(Vec2 screenPixels);  // window pixels per reference pixel
};

} // namespace rc
