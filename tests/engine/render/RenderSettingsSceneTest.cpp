// A scene's settings set the fog and the shadows' reach; a bad value is named in an error line
// and the default stays.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

// Runs one scene load per row of kCases. The row's settings text is spliced into a scene file in a
// temporary directory, an engine that reads that directory loads it, and the three distances and
// the captured log are compared with the row. InstallRenderSettings must come before LoadNow,
// because the test fetches the service and spoils a value in it first. Lines joins the captured
// log into one text, which the assertions print when they fail.
std::string Lines(const Log& log) {
    std::string text;
    for (const LogLine& line : log.Captured()) text.append(Log::Format(line)).append("\n");
    return text;
}

struct SettingsCase {
    const char* name;
    const char* settings;  // the scene's "settings" object
    float fogStart, fogEnd, shadowDistance;
    const char* error;  // the one error line expected, or "" for none
};

std::ostream& operator<<(std::ostream& os, const SettingsCase& c) { return os << c.name; }

class RenderSettingsScene : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RenderSettingsScene, ReadsDistancesAndKeepsDefaultsForBadOnes) {
    const SettingsCase& c = GetParam();
    test::TempDir dir;
    // The text goes in unquoted and unchecked, so it needs its own braces: "{}" gives {"settings":
    // {}, "objects": [{"name": "A"}]}.
    dir.Write("scenes/Level1.json", std::string(R"({"settings": )") + c.settings + R"(, "objects": [{"name": "A"}]})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    InstallRenderSettings(engine);
    auto* settings = engine.Service<RenderSettings>();
    settings->fogStart = 1;  // left from the scene before: a load starts from the defaults
    // The load must succeed in the rows with bad values too.
    ASSERT_TRUE(engine.scenes().LoadNow("Level1")) << Lines(log);
    // No row expects 1 here, so a value kept from before the load fails in each of them.
    EXPECT_FLOAT_EQ(settings->fogStart, c.fogStart);
    EXPECT_FLOAT_EQ(settings->fogEnd, c.fogEnd);
    EXPECT_FLOAT_EQ(settings->shadowDistance, c.shadowDistance);
    if (*c.error) {
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << Lines(log);
        EXPECT_TRUE(log.Contains(c.error)) << Lines(log);
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
    }
}

// In the last row 100 and 60 are both in range and only their order is wrong, so the end becomes
// 100 + 1 = 101 and not the default 180.
const SettingsCase kCases[] = {
    {"NoneGiven", "{}", 45, 180, 40, ""},
    {"AllGiven", R"({"fogStart": 20, "fogEnd": 90.5, "shadowDistance": 35})", 20, 90.5f, 35, ""},
    {"FogStartNotANumber", R"({"fogStart": "near"})", 45, 180, 40,
     "scene 'Level1': settings/fogStart: expected a number of metres from 0 to 100000; using 45"},
    {"NegativeFog", R"({"fogEnd": -3})", 45, 180, 40, "scene 'Level1': settings/fogEnd: expected a number of metres from 0 to 100000; using 180"},
    {"ShadowsReachNothing", R"({"shadowDistance": 0})", 45, 180, 40,
     "scene 'Level1': settings/shadowDistance: expected a number of metres from 1 to 1000; using 40"},
    {"FogEndsBeforeItStarts", R"({"fogStart": 100, "fogEnd": 60})", 100, 101, 40,
     "scene 'Level1': settings/fogEnd: must lie beyond fogStart (100); using 101"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RenderSettingsScene, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
