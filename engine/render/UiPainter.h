#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/TextRun.h"

namespace rc {

class Image;
struct UiElement;

// One corner of a UI quad: window pixels from the top left, atlas coordinates, colour.
struct TextVertex {
    Vec2 position{0};
    Vec2 uv{0};
    Color color{1, 1, 1, 1};
};

// A run of UI vertices drawn with one texture: a sprite's, else a font's (none: the default font).
struct UiDrawRange {
    size_t first = 0;
    size_t count = 0;
    const Sprite* sprite = nullptr;
    const FontAtlas* font = nullptr;
    int level = 0;  // the picture's or atlas's mip level, where each level is a texture of its own (UiPictureLevels)
};

// Turns the frame's UI into quads (six vertices each) drawn in one call: images as filled
// rectangles, labels as glyphs. Elements the UI layer laid out are drawn in its order at its
// rectangles (layout pixels of layoutScreen, scaled to the window), labels aligned in them.
// Labels with no layout (not under a canvas) stack from the top left, each at its font size
// scaled from the 1080x1920 reference screen. An element under a RectMask is cut to the mask
// here, quad by quad with its atlas coordinates (a scissor without a change of GL state, so
// masked and unmasked quads still share one draw call).
class UiPainter {
public:
    static constexpr Vec2 kReferenceScreen{1080, 1920};
    static constexpr float kMargin = 24;        // reference pixels from the top left
    static constexpr float kLineSpacing = 1.2f; // times the font size

    struct Scratch;

    // Appends to out (cleared first). With a draw list, images show their sprites (tinted,
    // cropped with the fill) and ranges (cleared first) say which texture each run of out uses.
    // A renderer passes scratch it keeps, so steady frames reuse its storage.
    static void Paint(std::span<const UiElement> elements, Vec2 layoutScreen, std::span<const LabelItem> unplaced,
                      const FontAtlas& font, Vec2 window, std::vector<TextVertex>& out,
                      const DrawList* sprites = nullptr, std::vector<UiDrawRange>* ranges = nullptr, Scratch* scratch = nullptr);
    static void Paint(std::span<const LabelItem> unplaced, const FontAtlas& font, Vec2 window, std::vector<TextVertex>& out) {
        Paint({}, kReferenceScreen, unplaced, font, window, out);
    }
    static float Scale(Vec2 window);  // window pixels per reference pixel
    // The border an image is sliced by, in sprite pixels: its own, else its sprite's; zero: stretched.
    static Vec4 SliceBorder(const Image& image, const Sprite& sprite);

private:
    // Rectangle in window pixels, top-left origin.
    struct Box {
        float left, top, width, height;
    };
    struct Span {
        std::string_view text;
        Color color;
        float px;  // window pixels
        bool bold, italic;
        const FontAtlas* font;
        bool embolden;  // bold without a bold face: drawn twice, a little apart
    };
    // The faces a label draws with: its own, and the bold one for bold runs (none: its own,
    // drawn twice).
    struct Faces {
        const FontAtlas* regular;
        const FontAtlas* bold;
    };
    struct Line {
        std::vector<Span> spans;
        float width = 0, height = 0, ascent = 0;
        // Up to the end of its last glyph that is not a space: what centring and right
        // alignment place, so spaces at a line's end do not push it off its middle.
        float alignedWidth = 0;
    };

    // Fills the front of lines (growing it when needed, never shrinking it) and returns how many.
    static size_t BreakLines(std::span<const TextRun> runs, float pxPerReference, Faces faces, Color tint, std::vector<Line>& lines);
    // clip: none, or the box (an element's masks) that the quads are cut to.
    template <class Use>
    static void Lay(std::span<const Line> lines, Box box, Vec2 align, Use& use, std::vector<TextVertex>& out, const Box* clip = nullptr);
    static void Glyphs(const Span& span, Vec2& pen, std::vector<TextVertex>& out, const Box* clip);
    static void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, float shear, std::vector<TextVertex>& out, const Box* clip = nullptr);
    static void VisibleQuad(const Sprite& sprite, Box box, float shown, Color color, std::vector<TextVertex>& out, const Box* clip);

public:
    // What one Paint works in; kept by the caller between frames.
    struct Scratch {
        std::vector<Line> lines;  // only the front is in use; the rest keep their storage
        TextRun label;
    };
};

} // namespace rc
