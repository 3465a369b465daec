// The rendering set-up and the follow camera's view distance chosen by the device's memory size
// in the shipped gameplay scene.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/Cameras.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

struct MemoryCase {
    const char* name;
    int megabytes;
    const char* configuration;
    float farClip;
    int shadowMapSize;  // 0: no shadows
};

// PrintToStringParamName names each test by what this prints, so the names must stay valid
// GoogleTest names: letters, digits and underscores.
std::ostream& operator<<(std::ostream& os, const MemoryCase& c) { return os << c.name; }

class RenderByMemory : public ::testing::TestWithParam<MemoryCase> {};

// Loads the shipped Level1 on an engine told it has the row's memory, then follows the choice to
// each place it must reach: the active configuration, the follow camera, the main camera, the
// shadow settings and the log.
TEST_P(RenderByMemory, PicksTheConfigurationAndTheViewDistance) {
    const MemoryCase& c = GetParam();
    test::GameEngine g(ROLLCOURSE_CONTENT_DIR, 1, c.megabytes);
    Engine& e = *g.engine;
    ASSERT_TRUE(e.scenes().LoadNow("Level1"));
    test::Frames(e, 2);
    const RenderConfiguration* configuration = e.Service<RenderConfiguration>();
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(configuration->active(), nullptr);
    // Both slots must hold the same configuration, so the choice does not depend on which of them
    // is consulted.
    EXPECT_EQ(configuration->defaultPipeline, configuration->qualityPipeline);
    EXPECT_EQ(configuration->active()->name, c.configuration);
    EXPECT_EQ(e.FindPath("FollowCam")->GetComponent<FollowCamera>()->farClip, c.farClip);
    EXPECT_EQ(Camera::main(e)->farClip, c.farClip) << "the live rig's lens reaches the camera";
    EXPECT_EQ(e.Service<RenderSettings>()->shadowMapSize, c.shadowMapSize);
    // The far clip is cast to int because std::to_string on a float writes six decimals:
    // 1000.000000 would not match the logged line.
    const std::string line = "RenderPipelineSettings: " + std::to_string(c.megabytes) + " MB of memory: rendering configuration '" +
                             c.configuration + "', far clip " + std::to_string(static_cast<int>(c.farClip));
    EXPECT_TRUE(g.log.Contains(line)) << line;
}

// The limit lies between 2500 and 2501 MB: exactly 2500 still gets the short view without shadows,
// and one more megabyte gets the long view with a 2048 shadow map.
const MemoryCase kMemory[] = {
    {"SmallPhone", 1024, "RenderDefault", 1000, 0},
    {"Exactly2500", 2500, "RenderDefault", 1000, 0},
    {"Just2501", 2501, "RenderOverride", 2500, 2048},
    {"Desktop", 16384, "RenderOverride", 2500, 2048},
};

INSTANTIATE_TEST_SUITE_P(RenderPipelineSettings, RenderByMemory, ::testing::ValuesIn(kMemory), ::testing::PrintToStringParamName());

// Loads a second scene on the same engine: the configuration picked for 1024 MB in Level1 must
// still be active in the menu, not go away with the scene that set it.
TEST(RenderPipelineSettings, TheConfigurationOutlivesASceneLoad) {
    test::GameEngine g(ROLLCOURSE_CONTENT_DIR, 1, 1024);
    Engine& e = *g.engine;
    ASSERT_TRUE(e.scenes().LoadNow("Level1"));
    test::Frames(e, 1);
    ASSERT_TRUE(e.scenes().LoadNow("Main Menu"));
    test::Frames(e, 1);
    ASSERT_NE(e.Service<RenderConfiguration>()->active(), nullptr);
    EXPECT_EQ(e.Service<RenderConfiguration>()->active()->name, "RenderDefault");
}

struct AssetCase {
    const char* name;
    const char* json;
    const char* error;  // the tail of the load's error; none: it loads
};

std::ostream& operator<<(std::ostream& os, const AssetCase& c) { return os << c.name; }

class RenderPipelineFile : public ::testing::TestWithParam<AssetCase> {};

// Writes one settings file to a temporary content folder and loads it by its resource path, which
// leaves out the resources folder and the .json ending. dir and log are declared before the engine
// that uses them, so they are destroyed after it.
TEST_P(RenderPipelineFile, LoadsOrNamesTheFault) {
    const AssetCase& c = GetParam();
    test::TempDir dir;
    dir.Write("resources/Settings/Render.json", c.json);
    Log log;
    Engine e(test::CapturingConfig(log, dir.path()));
    // The loader must be registered before TryLoad, which looks the asset up by its type.
    RenderPipelineAsset::RegisterLoader(e.resources());
    std::string error;
    auto asset = e.resources().TryLoad(typeid(RenderPipelineAsset), "Settings/Render", error);
    if (!c.error) {
        ASSERT_NE(asset, nullptr) << error;
        // Leaves here for rows that should load: their error is null, and ends_with must not be
        // given a null pointer.
        return;
    }
    EXPECT_EQ(asset, nullptr);
    // Only the tail is compared, so rows need not repeat what the message says before the field's
    // path.
    EXPECT_TRUE(error.ends_with(c.error)) << error;
}

// The first two rows load; each other row breaks one rule. MapHuge is 2^64 - 1, which would turn
// into -1 if narrowed to a 32-bit int, and 1e39 is above the largest float, about 3.4e38. Both
// must be refused by range, so the check has to come before the value is narrowed. ShadowsNotABool
// shows that 1 is not taken for true.
const AssetCase kAssets[] = {
    {"AllDefaults", R"({"kind":"renderPipeline"})", nullptr},
    {"Full", R"({"kind":"renderPipeline","shadows":false,"shadowMapSize":1024,"shadowDistance":30,"msaaSamples":0,"renderScale":0.75})", nullptr},
    {"WrongKind", R"({"kind":"material"})", "/kind: not a rendering configuration"},
    {"ShadowsNotABool", R"({"kind":"renderPipeline","shadows":1})", "/shadows: expected true or false"},
    {"MapTooSmall", R"({"kind":"renderPipeline","shadowMapSize":16})", "/shadowMapSize: expected 256 to 8192"},
    {"MapHuge", R"({"kind":"renderPipeline","shadowMapSize":18446744073709551615})", "/shadowMapSize: expected 256 to 8192"},
    {"MapNotWhole", R"({"kind":"renderPipeline","shadowMapSize":1024.5})", "/shadowMapSize: expected an integer"},
    {"OddSamples", R"({"kind":"renderPipeline","msaaSamples":3})", "/msaaSamples: expected 0, 2, 4 or 8"},
    {"ScaleTooSmall", R"({"kind":"renderPipeline","renderScale":0.1})", "/renderScale: expected 0.25 to 2"},
    {"DistanceBeyondFloat", R"({"kind":"renderPipeline","shadowDistance":1e39})", "/shadowDistance: expected 1 to 10000"},
};

INSTANTIATE_TEST_SUITE_P(RenderPipelineSettings, RenderPipelineFile, ::testing::ValuesIn(kAssets), ::testing::PrintToStringParamName());

} // namespace
