#include "engine/render/FontAtlas.h"

#include <fstream>
#include <iterator>

#include "engine/core/Resources.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace rc {

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font " + file.string();
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_);
    std::array<stbtt_bakedchar, kCharCount> baked{};
    int rows = stbtt_BakeFontBitmap(data.data(), 0, kBakedPixels, pixels.data(), width_, height_, kFirstChar, kCharCount, baked.data());
    // The baker fills rows from the top; the last rows stay free for the solid block.
    if (rows <= 0 || rows > height_ - 4) {
        error = "font " + file.string() + " does not fit its atlas";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    for (int i = 0; i < kCharCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
        Glyph& g = glyphs_[static_cast<size_t>(i)];
        g.offset = Vec2(b.xoff, b.yoff);
        g.size = Vec2(b.x1 - b.x0, b.y1 - b.y0);
        g.uvMin = Vec2(static_cast<float>(b.x0) / width_, static_cast<float>(b.y0) / height_);
        g.uvMax = Vec2(static_cast<float>(b.x1) / width_, static_cast<float>(b.y1) / height_);
        g.advance = b.xadvance;
    }
    for (int y = height_ - 3; y < height_; ++y)
        for (int x = width_ - 3; x < width_; ++x) pixels[static_cast<size_t>(y) * width_ + x] = 255;
    solidUv_ = Vec2((width_ - 1.5f) / width_, (height_ - 1.5f) / height_);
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
