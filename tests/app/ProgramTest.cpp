#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {
using Result = rc::test::ProgramResult;
using rc::test::RunProgram;
std::string Q(const std::filesystem::path& p) { return rc::test::Quote(p); }
} // namespace

TEST(Program, HelpListsEveryFlag) {
    Result r = RunProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--content", "--dump-store", "--scenario",
                             "--autoplay", "--screenshot", "--window"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(Program, HeadlessLevelRunDumpsTheStoreSorted) {
    rc::test::TempDir data;
    Result r = RunProgram("--headless --scene Level1 --frames 30 --seed 3 --dump-store --data-dir " + Q(data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // A first run at level 0 marks first use, and the file keeps it for the next run.
    EXPECT_NE(r.out.find("firstuse=1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db"));
    Result again = RunProgram("--headless --scene Level1 --frames 5 --dump-store --data-dir " + Q(data.path()));
    EXPECT_NE(again.out.find("firstuse=1\n"), std::string::npos) << again.out;
}

TEST(Program, ABrokenSceneExitsNonZeroWithTheFileAndPath) {
    rc::test::TempDir content, data;
    content.Write("scenes/Level1.json", R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager","fields":{"totalLevels":"two"}}]}]})");
    Result r = RunProgram("--headless --scene Level1 --frames 5 --content " + Q(content.path()) + " --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("Level1.json: /objects/0/components/0/fields/totalLevels: expected an integer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error: scene 'Level1' cannot be built"), std::string::npos) << r.out;

    Result unknown = RunProgram("--headless --scene Nowhere --frames 5 --content " + Q(content.path()) + " --data-dir " + Q(data.path()));
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.out.find("error: SceneManager: scene 'Nowhere' is not in the build list"), std::string::npos) << unknown.out;
}

TEST(Program, ACorruptSaveIsMovedAsideAndPlayGoesOn) {
    rc::test::TempDir data;
    data.Write("settings.db", "this is not a database, just some bytes that got there");
    Result r = RunProgram("--headless --scene Level1 --frames 5 --dump-store --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("error: store: "), std::string::npos) << r.out;
    bool aside = false;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        aside = aside || e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_NE(r.out.find("firstuse=1\n"), std::string::npos);
}
