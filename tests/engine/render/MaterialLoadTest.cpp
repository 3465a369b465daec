#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct MaterialCase {
    const char* name;
    const char* json;
    const char* error;  // after "Resources: <file>: "; null when it loads
};
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class MaterialLoading : public ::testing::TestWithParam<MaterialCase> {};

} // namespace

TEST_P(MaterialLoading, LoadsOrLogsOneLine) {
    test::TempDir dir;
    dir.Write("resources/Skies/M.json", GetParam().json);
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    Material::RegisterLoader(engine.resources());
    auto m = engine.resources().Load<Material>("Skies/M");
    if (!GetParam().error) {
        EXPECT_NE(m, nullptr);
        EXPECT_TRUE(log.Captured().empty()) << log.Captured()[0].text;
        return;
    }
    EXPECT_EQ(m, nullptr);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "Resources: " + (dir.path() / "resources/Skies/M.json").string() + ": " + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Render, MaterialLoading,
    ::testing::Values(MaterialCase{"Plain", R"({"kind":"material","color":[1,0,0],"floats":{"_Exposure":1.5}})", nullptr},
                      MaterialCase{"KindNotAString", R"({"kind":3})", "/kind: not a material"},
                      MaterialCase{"ColourBeyondFloat", R"({"kind":"material","color":[1,1e39,0]})", "/color: expected an array of 3 or 4 numbers"},
                      MaterialCase{"FloatBeyondFloat", R"({"kind":"material","floats":{"_Exposure":-1e300}})",
                                   "/floats/_Exposure: number out of range"},
                      MaterialCase{"NumberBeyondDouble", R"({"kind":"material","floats":{"_Exposure":1e400}})",
                                   "/floats/_Exposure: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });
