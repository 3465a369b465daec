#include "engine/render/FontAtlas.h"

#include <optional>
#include <span>

#include "engine/core/Resources.h"
#include "engine/platform/FileReader.h"
#include "engine/render/FontFileCheck.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace rc {

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    const std::optional<std::string> text = FileReader::ReadAll(file, kMaxFileBytes, why);
    if (!text) {
        // The reader's reason starts with the file's name: "cannot read font F: not a regular file".
        error = "cannot read font " + (why.empty() ? file.string() : why);
        return false;
    }
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text->data()), text->size());
    if (const std::string problem = FontFileCheck::Problem(bytes); !problem.empty()) {
        error = "not a TrueType font: " + file.string() + " (" + problem + ")";
        return false;
    }
    const unsigned char* data = bytes.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_);
    // Glyphs are packed above a strip kept for the solid block, each kPadding texels clear of
    // the next (the packer leaves its padding on the right and below, so the strip starts a
    // padding further down).
    constexpr int kBlock = 4;
    const int packedHeight = height_ - kBlock - kPadding;
    stbtt_pack_context pack;
    std::array<stbtt_packedchar, kCharCount> packed{};
    bool fits = stbtt_PackBegin(&pack, pixels.data() + static_cast<size_t>(kPadding) * width_ + kPadding, width_ - kPadding, packedHeight - kPadding,
                                width_, kPadding, nullptr) != 0;
    if (fits) {
        fits = stbtt_PackFontRange(&pack, data, 0, kBakedPixels, kFirstChar, kCharCount, packed.data()) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!fits) {
        error = "font " + file.string() + " does not fit its atlas";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    for (int i = 0; i < kCharCount; ++i) {
        const stbtt_packedchar& b = packed[static_cast<size_t>(i)];
        Glyph& g = glyphs_[static_cast<size_t>(i)];
        // The pack was made kPadding texels in from the atlas's top left.
        const float x0 = static_cast<float>(b.x0 + kPadding), y0 = static_cast<float>(b.y0 + kPadding);
        const float x1 = static_cast<float>(b.x1 + kPadding), y1 = static_cast<float>(b.y1 + kPadding);
        g.offset = Vec2(b.xoff, b.yoff);
        g.size = Vec2(x1 - x0, y1 - y0);
        g.uvMin = Vec2(x0 / static_cast<float>(width_), y0 / static_cast<float>(height_));
        g.uvMax = Vec2(x1 / static_cast<float>(width_), y1 / static_cast<float>(height_));
        g.advance = b.xadvance;
    }
    // The solid block: kBlock texels square in the bottom right corner, its middle sampled.
    for (int y = height_ - kBlock; y < height_; ++y)
        for (int x = width_ - kBlock; x < width_; ++x) pixels[static_cast<size_t>(y) * width_ + x] = 255;
    solidUv_ = Vec2((static_cast<float>(width_) - kBlock * 0.5f) / static_cast<float>(width_), (static_cast<float>(height_) - kBlock * 0.5f) / static_cast<float>(height_));
    bitmap_ = std::move(pixels);
    return true;
}

void FontAtlas::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<FontAtlas>({".ttf"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const FontAtlas> {
        auto font = std::make_shared<FontAtlas>();
        if (!font->Load(file, error)) return nullptr;
        return font;
    });
}

const FontAtlas::Glyph& FontAtlas::glyph(char c) const {
    int i = static_cast<unsigned char>(c) - kFirstChar;
    if (i < 0 || i >= kCharCount) i = '?' - kFirstChar;
    return glyphs_[static_cast<size_t>(i)];
}

} // namespace rc
