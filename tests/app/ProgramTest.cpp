/*
 * Runs the built program as a separate process with many command lines and checks what a caller
 * can see: the exit code, the captured output and the files left on disk. Tests that play a scene
 * pass a temporary data folder, so runs share a save only when a test gives the same folder twice.
 * Refused flags and runs that cannot take a picture are tables of cases, each fed to one
 * parameterised test. Messages are matched as exact text, so rewording one in the program means
 * changing the string here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {
using Result = rc::test::ProgramResult;
using rc::test::RunProgram;
// The argument text goes through a shell (a test below relies on its $(...) substitution), so a
// path has to be quoted to stay one argument.
std::string Q(const std::filesystem::path& p) { return rc::test::Quote(p); }
} // namespace

// A plain substring search, so the help may word and order its flags freely. The list is kept by
// hand: a new flag is not covered until it is added here.
TEST(Program, HelpListsEveryFlag) {
    Result r = RunProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--content", "--dump-store", "--scenario",
                             "--autoplay", "--screenshot", "--window", "--fps", "--memory-mb", "--clock", "--check-content"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(Program, HeadlessLevelRunDumpsTheStoreSorted) {
    rc::test::TempDir data;
    Result r = RunProgram("--headless --scene Level1 --frames 30 --seed 3 --dump-store --data-dir " + Q(data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // A first run at level 0 marks first use, and the file keeps it for the next run.
    EXPECT_NE(r.out.find("firstuse=1\n"), std::string::npos) << r.out;
    // The captured output includes the log, so a run that exits 0 but logged an error still fails
    // here.
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    // The second run starts from this file, so it has to be on disk once the first process has
    // ended.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db"));
    Result again = RunProgram("--headless --scene Level1 --frames 5 --dump-store --data-dir " + Q(data.path()));
    EXPECT_NE(again.out.find("firstuse=1\n"), std::string::npos) << again.out;
}

// A count of templates past any course list: the check used to try each of two billion names.
TEST(Program, AHugeTemplateCountIsAFaultNotAnEndlessCheck) {
    rc::test::TempDir content;
    // 2147483647 is the largest signed 32-bit integer, so it still reads as an integer and it is
    // the range that refuses it. The fault gives the place by index from 0: first object, first
    // component, then the field.
    content.Write("scenes/Level1.json", R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager","fields":{"totalLevels":2147483647}}]}]})");
    Result r = RunProgram("--check-content --content " + Q(content.path()));
    // The failure messages cut the output to 2000 characters, so a check that printed a line per
    // template could not flood the test log.
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("Level1.json: /objects/0/components/0/fields/totalLevels: must be at least 1 and at most 1000\n"), std::string::npos)
        << r.out.substr(0, 2000);
    // Once the count is refused it must not be used to look for templates, so no line about one
    // may follow.
    EXPECT_EQ(r.out.find("level template "), std::string::npos) << r.out.substr(0, 2000);
}

// A text from outside with a line break in it used to split its log line, the rest reading as a
// line of its own ("error: forged" here).
TEST(Program, AnOutsideTextWithALineBreakStaysOnItsLogLine) {
    rc::test::TempDir data;
    // The C++ literal turns \\n into \n, and printf in the shell turns that into a real line
    // break. The double quotes around $(...) keep the two lines together as one argument.
    Result r = RunProgram("--headless --frames 2 --scene \"$(printf 'Nowhere\\nerror: forged')\" --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Here \\n is a backslash and an n in the log: the line break must come out as those two
    // visible characters.
    EXPECT_NE(r.out.find("error: SceneManager: scene 'Nowhere\\nerror: forged' is not in the build list\n"), std::string::npos) << r.out;
    // This search begins with a real line break, so it matches only if the forged text starts a
    // line. The escaped form accepted above does not match it.
    EXPECT_EQ(r.out.find("\nerror: forged"), std::string::npos) << r.out;
}

TEST(Program, ABrokenSceneExitsNonZeroWithTheFileAndPath) {
    rc::test::TempDir content, data;
    // The type is wrong here, not the size, so the message asks for an integer and gives no range.
    content.Write("scenes/Level1.json", R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager","fields":{"totalLevels":"two"}}]}]})");
    Result r = RunProgram("--headless --scene Level1 --frames 5 --content " + Q(content.path()) + " --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("Level1.json: /objects/0/components/0/fields/totalLevels: expected an integer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error: scene 'Level1' cannot be built"), std::string::npos) << r.out;

    // The same content folder with a scene name outside the build list: SceneManager refuses it
    // with a message of its own, and the exit code is 1 again.
    Result unknown = RunProgram("--headless --scene Nowhere --frames 5 --content " + Q(content.path()) + " --data-dir " + Q(data.path()));
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.out.find("error: SceneManager: scene 'Nowhere' is not in the build list"), std::string::npos) << unknown.out;
}

// A damaged save is logged as an error but must not fail the run, so exit code 0 and an error line
// are expected together.
TEST(Program, ACorruptSaveIsMovedAsideAndPlayGoesOn) {
    rc::test::TempDir data;
    data.Write("settings.db", "this is not a database, just some bytes that got there");
    Result r = RunProgram("--headless --scene Level1 --frames 5 --dump-store --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("error: store: "), std::string::npos) << r.out;
    bool aside = false;
    // The end of the new name is not fixed, so the folder is scanned for the prefix. With a start
    // of 0, rfind can match only at the beginning of the name, which makes the comparison a prefix
    // test.
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        aside = aside || e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_NE(r.out.find("firstuse=1\n"), std::string::npos);
}

namespace {

// A flag with a value that cannot work: a message naming it and a non-zero exit, at once.
struct BadFlagCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // googletest finds this through the argument's type; without it a failure would print the
    // struct as raw bytes.
    friend void PrintTo(const BadFlagCase& c, std::ostream* os) { *os << c.name; }
    // Pasted as it is into the shell command, so one string holds a flag with its value, and ''
    // reaches the program as an empty argument.
    std::string args;
    std::string message;
};

class BadFlag : public ::testing::TestWithParam<BadFlagCase> {};

// The case's arguments stand between the common ones, so a case may repeat --frames or --data-dir,
// and the message must still be about the case's own value. Any non-zero exit code passes.
TEST_P(BadFlag, IsRefusedWithAMessage) {
    rc::test::TempDir data;
    Result r = RunProgram("--headless --frames 2 " + GetParam().args + " --data-dir " + Q(data.path()));
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// Several rows sit just past a limit: seed 18446744073709551616 is 2^64, one more than 64 bits
// hold, and 1048577 MB is one over the allowed 1048576. The windows 0x0 and 00x00 get different
// messages, the first about the form and the second about the size, so neither row stands in for
// the other.
const BadFlagCase kBadFlags[] = {
    {"NegativeFrames", "--frames -1", "--frames: Value -1 not in range 0 to 1000000"},
    {"HugeFrames", "--frames 1e12", "--frames: Value 1e12 not in range 0 to 1000000"},
    {"SeedNotANumber", "--seed abc", "Could not convert: --seed = abc"},
    {"NegativeSeed", "--seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615"},
    {"EmptySeed", "--seed ''", "--seed: a seed is a whole number from 0 to 18446744073709551615"},
    {"EmptyScreenshot", "--screenshot ''", "--screenshot: expected a value, not an empty one"},
    {"EmptyWindowValue", "--window ''", "--window: expected a value, not an empty one"},
    {"EmptyAdProfile", "--ad-profile ''", "--ad-profile: expected a value, not an empty one"},
    {"SeedPast64Bits", "--seed 18446744073709551616", "--seed: a seed is a whole number from 0 to 18446744073709551615"},
    {"EmptyWindow", "--window 0x0", "--window: expected WxH, such as 540x960"},
    {"ZeroWindow", "--window 00x00", "--window: each side must be from 64 to 8192 pixels"},
    {"HugeWindow", "--window 99999x99999", "--window: each side must be from 64 to 8192 pixels"},
    {"UnknownScene", "--scene Nowhere", "error: SceneManager: scene 'Nowhere' is not in the build list"},
    {"DataDirIsAFile", "--data-dir /dev/null", "--data-dir: /dev/null is not a folder"},
    {"NegativeAutoplay", "--autoplay -2", "--autoplay: Value -2 not in range 0 to 100000"},
    {"NegativeFps", "--fps -1", "--fps: Value -1 not in range 0 to 1000"},
    {"HugeFps", "--fps 5000", "--fps: Value 5000 not in range 0 to 1000"},
    {"ZeroMemory", "--memory-mb 0", "--memory-mb: Value 0 not in range 1 to 1048576"},
    {"HugeMemory", "--memory-mb 1048577", "--memory-mb: Value 1048577 not in range 1 to 1048576"},
    {"MemoryNotANumber", "--memory-mb lots", "--memory-mb: Value lots not in range 1 to 1048576"},
    {"ClockNotATime", "--clock noon", "--clock: expected a local time such as 2026-12-24T21:30:00, not 'noon'"},
    {"ClockHourPast23", "--clock 2026-12-24T25:00:00", "--clock: expected a local time such as 2026-12-24T21:30:00, not '2026-12-24T25:00:00'"},
    {"MissingContent", "--content /nonexistent-content-folder", "--content: Directory does not exist: /nonexistent-content-folder"},
    {"MissingScenario", "--scenario /nonexistent.json", "--scenario: File does not exist: /nonexistent.json"},
};

// The last argument names each test after its case instead of its index, as in
// Program/BadFlag.IsRefusedWithAMessage/NegativeFrames.
INSTANTIATE_TEST_SUITE_P(Program, BadFlag, ::testing::ValuesIn(kBadFlags), [](const auto& info) { return info.param.name; });

} // namespace

// A data folder that cannot be made (under a file): every write fails, so the run says its
// values were not saved and does not exit 0.
// An empty --data-dir (a script's unset variable) used to mean the player's own save folder.
TEST(Program, AnEmptyDataFolderIsRefusedAndThePlayersFolderLeftAlone) {
    rc::test::TempDir home;
    // The variables are set in front of the command, so they hold for this one process.
    // XDG_DATA_HOME points the default save location into the temporary folder, which keeps the
    // real one out of the test even if the flag were accepted.
    Result r = rc::test::RunCommand("XDG_DATA_HOME=" + Q(home.path()) + " SDL_AUDIODRIVER=dummy " + Q(ROLLCOURSE_BINARY) +
                                    " --headless --frames 2 --data-dir ''");
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("--data-dir: expected a value, not an empty one"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "rollcourse")) << r.out;
}

// A path below a regular file cannot be created even by root, whereas a folder with its write
// permission removed would still let root write.
TEST(Program, AnUnwritableDataFolderIsAFailedRun) {
    rc::test::TempDir dir;
    dir.Write("file", "x");
    Result r = RunProgram("--headless --scene Level1 --frames 3 --data-dir " + Q(dir.path() / "file" / "data"));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("error: store: values not saved: " + (dir.path() / "file" / "data" / "settings.db").string() + " could not be written\n"),
              std::string::npos)
        << r.out;
}

namespace {

// Runs that draw nothing: each says why no picture was taken, exits 1 and leaves no file.
struct NoPictureCase {
    const char* name;
    friend void PrintTo(const NoPictureCase& c, std::ostream* os) { *os << c.name; }
    std::string args;
    bool noDisplay;  // run with DISPLAY and WAYLAND_DISPLAY unset
    // The whole rest of the line after "no screenshot taken: ", since the test puts a line break
    // right behind it.
    std::string why;
};

class NoPicture : public ::testing::TestWithParam<NoPictureCase> {};

// Sets the display variables aside for one run; they belong to this test process only (each
// case runs in a process of its own).
class NoDisplay {
public:
    // The value is copied into a string before unsetenv, because the pointer from getenv need not
    // stay valid after the environment changes.
    NoDisplay() {
        for (auto& [name, value] : saved_) {
            if (const char* v = std::getenv(name)) value = v;
            ::unsetenv(name);
        }
    }
    // A variable that was not set before stays unset; putting it back as an empty string would be
    // a different state.
    ~NoDisplay() {
        for (auto& [name, value] : saved_)
            if (value) ::setenv(name, value->c_str(), 1);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
};

TEST_P(NoPicture, SaysWhyAndExitsOne) {
    rc::test::TempDir data;
    const auto png = data.path() / "shot.png";
    const std::string args = GetParam().args + " --frames 2 --screenshot " + Q(png) + " --data-dir " + Q(data.path());
    Result r;
    if (GetParam().noDisplay) {
        // Has to live until the run is over, since the program inherits this process's
        // environment. The end of the block puts the variables back before the checks.
        NoDisplay unset;
        r = RunProgram(args);
    } else {
        r = RunProgram(args);
    }
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("error: no screenshot taken: " + GetParam().why + "\n"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(png));
}

const NoPictureCase kNoPicture[] = {
    {"Headless", "--headless", false, "--headless runs draw nothing"},
    {"NoDisplay", "", true, "there is no display to open a window on"},
    {"Scenario", "--scenario " + Q(std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios" / "failing.json"), false,
     "--scenario runs are headless and draw nothing"},
    {"Autoplay", "--autoplay 1", false, "--autoplay runs are headless and draw nothing"},
};

INSTANTIATE_TEST_SUITE_P(Program, NoPicture, ::testing::ValuesIn(kNoPicture), [](const auto& info) { return info.param.name; });

} // namespace

// Bot runs log as every run does (here the corrupt save moved aside), and dump the store
// after their summary.
TEST(Program, AutoplayLogsAndDumpsTheStore) {
    rc::test::TempDir data;
    data.Write("settings.db", "not a database at all, only some bytes");
    Result r = RunProgram("--headless --autoplay 1 --seed 1 --dump-store --data-dir " + Q(data.path()));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    size_t logged = r.out.find("error: store: " + (data.path() / "settings.db").string() + " is unreadable");
    size_t run = r.out.find("run 1: ");
    size_t summary = r.out.find("autoplay: 1 of 1 runs won\n");
    size_t dump = r.out.find("\nfirstuse=1\n");
    EXPECT_NE(logged, std::string::npos) << r.out;
    // A missing text gives npos, the largest size_t. A missing summary would let the "run before
    // summary" check pass, so it is ruled out first; a missing log line or run line fails its own
    // less-than check.
    ASSERT_NE(summary, std::string::npos) << r.out;
    EXPECT_LT(logged, run);
    EXPECT_LT(run, summary);
    // The reverse case: npos is greater than any position, so a missing dump would pass the order
    // check below without this one.
    EXPECT_NE(dump, std::string::npos) << r.out;
    EXPECT_GT(dump, summary) << r.out;
    // A won run moved the level on, and the dump shows it.
    EXPECT_NE(r.out.find("\nlevel=1\n"), std::string::npos) << r.out;
}
