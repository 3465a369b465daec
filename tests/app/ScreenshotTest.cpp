// The window's screenshot onto a device that takes no bytes, in a real window under Xvfb.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(Screenshot, AFullDiskIsAnErrorNotSaved) {
    rc::test::TempDir data;
    std::string args = "--scene Level1 --frames 2 --window 540x960 --screenshot /dev/full --data-dir ";
    args.append(rc::test::Quote(data.path()));
    rc::test::WindowResult r = rc::test::RunProgramInWindow(args);
    if (!r.skipReason.empty()) GTEST_SKIP() << r.skipReason;
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("error: cannot write /dev/full: No space left on device\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("saved"), std::string::npos) << r.out;
}

} // namespace
