#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rc {

class Resources;

// The printable ASCII glyphs of one TrueType font baked into a single-channel bitmap. The
// bitmap stays on the CPU so the texture can be rebuilt after a lost context.
class FontAtlas {
public:
    static constexpr float kBakedPixels = 64;  // glyph height the bitmap holds
    // Empty texels around every glyph and the solid block: the texture's smaller levels, down
    // to kMipLevels below the full one, never blend a neighbour into a glyph.
    static constexpr int kPadding = 8;
    static constexpr int kMipLevels = 3;
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 95;
    static constexpr size_t kMaxFileBytes = 32u << 20;  // a font past this is not a UI face

    struct Glyph {
        Vec2 offset{0};    // from the pen position to the top left, in baked pixels (y down)
        Vec2 size{0};      // baked pixels
        Vec2 uvMin{0}, uvMax{0};
        float advance = 0; // baked pixels
    };

    // Fonts are content: "Fonts/DejaVuSans" names content/resources/Fonts/DejaVuSans.ttf.
    static constexpr const char* kDefaultResource = "Fonts/DejaVuSans";
    // The face that bold runs (<b>) of default-face labels draw with.
    static constexpr const char* kBoldResource = "Fonts/DejaVuSans-Bold";

    // False, with the reason in error, when the file cannot be read or baked.
    bool Load(const std::filesystem::path& file, std::string& error);
    static void RegisterLoader(Resources& resources);
    bool loaded() const { return !bitmap_.empty(); }

    // Characters outside the baked range draw as '?'.
    const Glyph& glyph(char c) const;
    float ascent() const { return ascent_; }  // baked pixels above the baseline
    // The centre of a block of opaque texels, for solid rectangles drawn with the glyphs.
    Vec2 solidUv() const { return solidUv_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& bitmap() const { return bitmap_; }

private:
    std::array<Glyph, kCharCount> glyphs_{};
    std::vector<uint8_t> bitmap_;
    int width_ = 1024, height_ = 512;
    float ascent_ = 0;
    Vec2 solidUv_{0};
};

static_assert(1 << FontAtlas::kMipLevels <= FontAtlas::kPadding, "a glyph's padding must cover its smallest level's texels");

} // namespace rc
