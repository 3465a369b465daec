/*
 * Runs the program on a scratch data folder and checks who may use the folder's settings.db. In
 * the first test the test process plays the running instance by holding the StoreLock itself, so
 * the started program meets a lock that is really held. The second test shows that a lock file
 * without a holder blocks nobody.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/store/StoreLock.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

using rc::test::Quote;
using rc::test::RunProgram;

std::string LevelRun(const std::filesystem::path& data) {
    return "--headless --scene Level1 --frames 5 --dump-store --data-dir " + Quote(data);
}

// Two instances on one folder each wrote their own wins over the other's; the second now stops.
TEST(DataFolderLock, ASecondInstanceRefusesToStartAndTouchesNothing) {
    rc::test::TempDir data;
    ASSERT_EQ(RunProgram(LevelRun(data.path())).exitCode, 0);
    // The run above has created settings.db, so there is a write time to compare with after the
    // refused start.
    const auto before = std::filesystem::last_write_time(data.path() / "settings.db");

    // Kept in a named variable so that the lock object outlives the program run below; a temporary
    // would be gone before that run starts.
    rc::StoreLock running = rc::StoreLock::Acquire(data.path() / "settings.db");
    ASSERT_EQ(running.state(), rc::StoreLock::State::Held);
    auto r = RunProgram(LevelRun(data.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(r.out, "error: store: another instance of the game is using " + data.path().string() + " (" +
                         data.path().string() + "/settings.db.lock is locked); quit it first\n");
    EXPECT_EQ(std::filesystem::last_write_time(data.path() / "settings.db"), before);
}

TEST(DataFolderLock, ALockFileLeftByAnEarlierRunDoesNotBlock) {
    rc::test::TempDir data;
    data.Write("settings.db.lock", "");
    auto first = RunProgram(LevelRun(data.path()));
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out.find("error:"), std::string::npos) << first.out;
    auto second = RunProgram(LevelRun(data.path()));
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(rc::StoreLock::Acquire(data.path() / "settings.db").state(), rc::StoreLock::State::Held)
        << "the program's lock ends with the program";
}

} // namespace
