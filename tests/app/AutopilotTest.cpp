#include <gtest/gtest.h>

#include <map>

#include "app/Autopilot.h"
#include "tests/support/ShippedTemplates.h"
#include "tests/support/TestEngine.h"

// Every level template must be winnable: the bot plays seeded runs until each template has
// come up and fails naming any template it could not win within 3 minutes of game time.
TEST(ContentCheck, TheBotWinsEveryTemplate) {
    const size_t templates = rc::test::ShippedTemplates().size();
    rc::test::TempDir data;
    app::RunOptions options;
    options.headless = true;
    options.dataDir = data.path();
    std::map<std::string, app::AutoplayResult> seen;
    for (uint64_t seed = 1; seed <= 60 && seen.size() < templates; ++seed) {
        app::AutoplayResult r = app::PlayAutoplayRun(options, seed);
        if (!seen.count(r.level)) seen[r.level] = r;
    }
    EXPECT_EQ(seen.size(), templates) << "every template should come up within 60 seeded runs";
    for (const auto& [level, r] : seen) {
        EXPECT_TRUE(r.won) << level << " was not won (" << r.seconds << " s, " << r.falls << " falls)";
        EXPECT_LT(r.seconds, 180.0) << level;
    }
}
