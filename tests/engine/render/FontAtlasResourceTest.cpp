#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

// The font is content: it loads by resource path from the content folder, never from the system.
TEST(FontAtlasResource, TheShippedContentCarriesTheFontTheRendererDraws) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    InstallRenderSettings(engine);
    auto font = engine.resources().Load<FontAtlas>(FontAtlas::kDefaultResource);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->loaded());
    EXPECT_GT(font->glyph('A').advance, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The shipped faces are cut down to what the atlas bakes: every printable character must
// still be in each, or it would draw as the empty box of a missing glyph.
TEST(FontAtlasResource, EveryShippedFaceHoldsEveryPrintableCharacter) {
    for (const char* face : {FontAtlas::kDefaultResource, FontAtlas::kBoldResource}) {
        const auto file = std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "resources" / (std::string(face) + ".ttf");
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        ASSERT_TRUE(!data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) << file;
        for (int c = FontAtlas::kFirstChar; c < FontAtlas::kFirstChar + FontAtlas::kCharCount; ++c)
            EXPECT_NE(stbtt_FindGlyphIndex(&info, c), 0) << face << " has no '" << static_cast<char>(c) << "'";
    }
}

// Small labels are drawn from the atlas's smaller levels, each texel the mean of a block of
// 2^kMipLevels texels a side: a glyph's box grown by half its padding must touch no other box
// nor the solid block, or a neighbour would bleed into it as a smudge at the glyph's edge.
TEST(FontAtlasResource, GlyphsLieFarEnoughApartForTheSmallerLevels) {
    for (const char* face : {FontAtlas::kDefaultResource, FontAtlas::kBoldResource}) {
        Log log;
        Engine engine(test::CapturingConfig(log));
        InstallRenderSettings(engine);
        auto font = engine.resources().Load<FontAtlas>(face);
        ASSERT_TRUE(font && font->loaded()) << face;
        struct Box {
            float x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        const Vec2 size(static_cast<float>(font->width()), static_cast<float>(font->height()));
        const float grow = FontAtlas::kPadding * 0.5f;
        for (int c = FontAtlas::kFirstChar; c < FontAtlas::kFirstChar + FontAtlas::kCharCount; ++c) {
            const FontAtlas::Glyph& g = font->glyph(static_cast<char>(c));
            if (g.size.x <= 0 || g.size.y <= 0) continue;  // the space
            boxes.push_back({g.uvMin.x * size.x - grow, g.uvMin.y * size.y - grow, g.uvMax.x * size.x + grow, g.uvMax.y * size.y + grow});
        }
        const Vec2 solid = font->solidUv() * size;
        boxes.push_back({solid.x - 2 - grow, solid.y - 2 - grow, solid.x + 2 + grow, solid.y + 2 + grow});
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                EXPECT_TRUE(apart) << face << ": boxes " << i << " and " << j << " (the last is the solid block) lie too close";
            }
        // Every glyph's texels are where its box says: the dot of an i is inside its box.
        const FontAtlas::Glyph& i = font->glyph('i');
        const int x0 = static_cast<int>(i.uvMin.x * size.x), y0 = static_cast<int>(i.uvMin.y * size.y);
        int covered = 0;
        for (int y = y0; y < y0 + static_cast<int>(i.size.y / 4); ++y)
            for (int x = x0; x < x0 + static_cast<int>(i.size.x); ++x) covered += font->bitmap()[static_cast<size_t>(y) * font->width() + x] > 128;
        EXPECT_GT(covered, 10) << face << ": no dot at the top of the i";
    }
}

struct FontFolderCase {
    const char* name;
    const char* fontText;  // null: no font file in the content
    const char* error;     // after "error: Resources: "; <font> stands for the font file's path
};

class FontAtlasResourceFault : public ::testing::TestWithParam<FontFolderCase> {};

TEST_P(FontAtlasResourceFault, AMissingOrBrokenFontIsOneErrorLineAndNoFont) {
    const FontFolderCase& c = GetParam();
    test::TempDir content;
    content.Write("scenes/Empty.json", "{}");
    const std::string relative = std::string("resources/") + FontAtlas::kDefaultResource + ".ttf";
    if (c.fontText) content.Write(relative, c.fontText);
    Log log;
    Engine engine(test::CapturingConfig(log, content.path()));
    InstallRenderSettings(engine);
    EXPECT_FALSE(engine.resources().Load<FontAtlas>(FontAtlas::kDefaultResource));
    std::string expected = c.error;
    if (auto at = expected.find("<font>"); at != std::string::npos) expected.replace(at, 6, (content.path() / relative).string());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Captured().back().text, "Resources: " + expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FontAtlasResourceFault,
    ::testing::Values(FontFolderCase{"Missing", nullptr, "no resource at 'Fonts/DejaVuSans'"},
                      FontFolderCase{"NotAFont", "plain text", "not a TrueType font: <font> (too short for a font's table directory)"}),
    [](const ::testing::TestParamInfo<FontFolderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
