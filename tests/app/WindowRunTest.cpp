// A played window (no screenshot) under Xvfb: --frames closes it after that many frames.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(WindowRun, FramesGivenCloseThePlayedWindowAfterThem) {
    rc::test::TempDir data;
    // Paced like play (no --screenshot); a window that ignored --frames would never end.
    std::string args = "--scene Level1 --frames 4 --window 200x300 --data-dir ";
    args.append(rc::test::Quote(data.path()));
    rc::test::WindowResult r = rc::test::RunProgramInWindow(args);
    if (!r.skipReason.empty()) GTEST_SKIP() << r.skipReason;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("info: frames 4, p50 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

} // namespace
