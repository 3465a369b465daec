// A damaged font file is refused before the rasteriser reads it: it trusts the file's offsets,
// so a cut-off or scrambled file made it read past its buffer (and a window run crash).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFileCheck.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

std::vector<uint8_t> ShippedFont() {
    std::ifstream in(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "resources" / "Fonts" / "DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
};

const Damage kDamage[] = {
    {"Empty", [](std::vector<uint8_t>& f) { f.clear(); }},
    {"CutInTheDirectory", [](std::vector<uint8_t>& f) { f.resize(40); }},
    {"CutAfterFiveThousandBytes", [](std::vector<uint8_t>& f) { f.resize(5000); }},
    {"AHugeTableCount", [](std::vector<uint8_t>& f) { f[4] = 0xff, f[5] = 0xff; }},
    {"TablesPointingPastTheEnd", [](std::vector<uint8_t>& f) {
         const size_t tables = size_t{f[4]} << 8 | f[5];
         for (size_t record = 12; record < 12 + 16 * tables; record += 16) f[record + 8] = 0x7f;
     }},
    {"GlyphsPlacedPastTheirTable", [](std::vector<uint8_t>& f) {
         // Every byte of "loca" (the glyphs' places) set high.
         const size_t tables = size_t{f[4]} << 8 | f[5];
         for (size_t record = 12; record < 12 + 16 * tables; record += 16)
             if (std::string(f.begin() + static_cast<long>(record), f.begin() + static_cast<long>(record) + 4) == "loca") {
                 const size_t at = size_t{f[record + 8]} << 24 | size_t{f[record + 9]} << 16 | size_t{f[record + 10]} << 8 | f[record + 11];
                 const size_t length = size_t{f[record + 12]} << 24 | size_t{f[record + 13]} << 16 | size_t{f[record + 14]} << 8 | f[record + 15];
                 for (size_t i = at; i < at + length; ++i) f[i] = 0xf0;
             }
     }},
};

class DamagedFont : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFont, IsRefusedWithAReasonAndNothingRead) {
    std::vector<uint8_t> font = ShippedFont();
    ASSERT_GT(font.size(), 10000u);
    GetParam().apply(font);
    EXPECT_FALSE(FontFileCheck::Problem(font).empty());
    test::TempDir dir;
    const auto file = dir.path() / "Damaged.ttf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load(file, error));
    EXPECT_NE(error.find("Damaged.ttf"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Fonts, DamagedFont, ::testing::ValuesIn(kDamage), [](const auto& info) { return std::string(info.param.name); });

// Cut anywhere, a font is refused or, where the cut spares every table the rasteriser reads,
// loads: never read past its end (which the sanitizers of the debug build would report).
TEST(FontFileCheck, AFontCutAnywhereIsRefusedOrLoadsWithinItsBytes) {
    const std::vector<uint8_t> whole = ShippedFont();
    test::TempDir dir;
    for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 37 + 1) {
        const auto file = dir.path() / "Cut.ttf";
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(cut));
        FontAtlas atlas;
        std::string error;
        if (!atlas.Load(file, error)) {
            EXPECT_FALSE(error.empty()) << cut;
        }
    }
}

TEST(FontFileCheck, TheShippedFacesPass) {
    EXPECT_EQ(FontFileCheck::Problem(ShippedFont()), "");
}

} // namespace
} // namespace rc
