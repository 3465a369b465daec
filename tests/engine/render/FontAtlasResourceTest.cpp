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
                      FontFolderCase{"NotAFont", "plain text", "not a TrueType font: <font>"}),
    [](const ::testing::TestParamInfo<FontFolderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
