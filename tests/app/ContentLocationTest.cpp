#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Where a copy of the program sits in a scratch tree, and where its content is linked in.
struct LayoutCase {
    const char* name;
    const char* program;     // relative to the tree
    const char* content;     // relative to the tree; empty: no content in the tree
    bool contentFlag;        // pass --content with the source tree's content
    int exitCode;
    const char* expected;    // a line part the output must hold (a dumped key shows the game ran)
};

class ContentLocation : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ContentLocation, TheProgramFindsContentBesideItselfOrSaysWhereItLooked) {
    const LayoutCase& c = GetParam();
    rc::test::TempDir tree, data;
    const fs::path program = tree.path() / c.program;
    fs::create_directories(program.parent_path());
    std::error_code ec;
    fs::create_hard_link(ROLLCOURSE_BINARY, program, ec);
    if (ec) fs::copy_file(ROLLCOURSE_BINARY, program);
    if (*c.content) {
        const fs::path link = tree.path() / c.content;
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(ROLLCOURSE_CONTENT_DIR, link);
    }
    std::string args = "--headless --frames 3 --dump-store --data-dir " + rc::test::Quote(data.path());
    if (c.contentFlag) args += " --content " + rc::test::Quote(ROLLCOURSE_CONTENT_DIR);
    rc::test::ProgramResult r = rc::test::RunProgramAt(program, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    if (c.exitCode == 0) {
        EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ContentLocation,
    ::testing::Values(
        LayoutCase{"Installed", "usr/bin/rollcourse", "usr/share/rollcourse/content", false, 0, "firstuse=1\n"},
        LayoutCase{"CopiedWithItsContent", "game/rollcourse", "game/content", false, 0, "firstuse=1\n"},
        LayoutCase{"AloneWithTheFlag", "game/rollcourse", "", true, 0, "firstuse=1\n"},
        LayoutCase{"Alone", "game/rollcourse", "", false, 1,
                   "error: no content beside the program (looked for content/ and ../share/rollcourse/content next to it); "
                   "pass --content DIR\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
