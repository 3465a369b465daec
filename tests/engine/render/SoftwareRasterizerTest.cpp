// Drivers that draw on the CPU are told from their GL_RENDERER string.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SoftwareRasterizer.h"

namespace rc {
namespace {

// A driver string and the answer expected for it. The name labels the case in the test list and in
// failure output.
struct DriverCase {
    const char* name;
    const char* renderer;
    bool software;
};

// gtest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const DriverCase& c) { return os << c.name; }

// The Radeon string contains "LLVM" yet is a GPU, so a match on that word alone would fail here.
const DriverCase kDrivers[] = {
    {"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"Softpipe", "softpipe", true},
    {"SwiftShaderInABrowser", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
    {"UpperCase", "LLVMPIPE", true},
    {"Gpu", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    {"AnotherGpu", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
    {"Empty", "", false},
};

class SoftwareRasterizerDriver : public ::testing::TestWithParam<DriverCase> {};

TEST_P(SoftwareRasterizerDriver, IsToldFromItsName) { EXPECT_EQ(SoftwareRasterizer::Is(GetParam().renderer), GetParam().software); }

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Render, SoftwareRasterizerDriver, ::testing::ValuesIn(kDrivers), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
