// A picture's next mip level made on the CPU: each texel the rounded mean of the 2x2 block
// above it, any size down to 1x1, and a short buffer gives a blank level instead of a read
// past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/MipChain.h"

namespace rc {
namespace {

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<uint8_t> rgba;
    int halfWidth, halfHeight;
    std::vector<uint8_t> expected;
    int channels = 4;
};

std::ostream& operator<<(std::ostream& os, const HalveCase& c) { return os << c.name; }

std::vector<uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255});
    return out;
}

const HalveCase kCases[] = {
    {"TwoByTwoIsTheirMean", 2, 2, Grey({0, 100, 200, 100}), 1, 1, Grey({100})},
    {"TheMeanIsRounded", 2, 2, Grey({0, 0, 0, 2}), 1, 1, Grey({1})},
    {"AlphaIsAveragedAsTheColours", 2, 1, {255, 0, 0, 255, 255, 0, 0, 0}, 1, 1, {255, 0, 0, 128}},
    {"FourByTwoKeepsColumnsApart", 4, 2, Grey({0, 0, 200, 200, 0, 0, 200, 200}), 2, 1, Grey({0, 200})},
    {"OneColumnHalvesItsHeight", 1, 4, Grey({10, 30, 50, 70}), 1, 2, Grey({20, 60})},
    {"AnOddEdgeIsLeftForTheNextLevel", 3, 1, Grey({0, 100, 250}), 1, 1, Grey({50})},
    {"OneTexelStaysOne", 1, 1, Grey({77}), 1, 1, Grey({77})},
    {"AShortBufferGivesABlankLevel", 4, 4, Grey({1, 2, 3}), 2, 2, std::vector<uint8_t>(16, 0)},
    // A font's coverage: one byte a texel.
    {"OneChannelPerTexel", 4, 2, {0, 40, 200, 0, 0, 40, 0, 200}, 2, 1, {20, 100}, 1},
    {"AShortOneChannelBufferGivesABlankLevel", 4, 2, {1, 2, 3}, 2, 1, {0, 0}, 1},
};

class MipChainHalve : public ::testing::TestWithParam<HalveCase> {};

TEST_P(MipChainHalve, MakesTheNextLevel) {
    const HalveCase& c = GetParam();
    int w = 0, h = 0;
    const std::vector<uint8_t> out = MipChain::Halve(c.rgba, c.width, c.height, w, h, c.channels);
    EXPECT_EQ(w, c.halfWidth);
    EXPECT_EQ(h, c.halfHeight);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, MipChainHalve, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
