/*
 * Turns the program's arguments into a RunOptions, or into an exit code when the program should
 * stop at once. Each option's validators see the raw text while CLI11 parses; folders and the
 * window size go into local strings first and are resolved after the parse. Checks that need more
 * than one value, or a fallback, come last. The folder defaults are functions of their own, built
 * from the environment and from the place of the executable.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/RunOptions.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ExecutablePath.h"

namespace app {

// A variable that is set but empty counts as unset. With neither variable the result is a relative
// path, so the save folder then depends on the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rollcourse";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/rollcourse";
    return "rollcourse-data";
}

namespace {

// Counts past these are typing slips, not runs anyone waits for.
constexpr int kMaxFrames = 1'000'000;
constexpr int kMaxAutoplayRuns = 100'000;
// Inclusive limits for each side of the window, applied after the pattern match in
// ParseCommandLine.
constexpr int kMinWindow = 64, kMaxWindow = 8192;

// CLI11 reads "-1" into an unsigned seed as a huge number, and a number past 2^64-1 as
// 2^64-1: either would play another seed than the one asked for; refuse both instead.
bool FitsASeed(const std::string& v) {
    // An empty text and a minus sign anywhere are refused before any conversion, since strtoull
    // accepts "-1" and wraps it around.
    if (v.empty() || v.find('-') != std::string::npos) return false;
    // Read as CLI11 reads it (any base strtoull takes); what is no number at all is its to refuse.
    errno = 0;
    // Only errno matters here, so the value is dropped. 18446744073709551616 sets ERANGE and is
    // refused; "abc" converts to 0 without ERANGE, passes here and is left to CLI11's own
    // conversion.
    static_cast<void>(std::strtoull(v.c_str(), nullptr, 0));
    return errno != ERANGE;
}
// By CLI11's convention a validator returns an empty string to accept a value and a message to
// refuse it; the validators below do the same.
const CLI::Validator kNotNegative(
    [](const std::string& v) { return FitsASeed(v) ? std::string{} : "a seed is a whole number from 0 to 18446744073709551615"; }, "SEED");

// CLI11 takes "" as a value; these flags would then quietly mean their default (--data-dir ""
// the player's own save folder, --screenshot "" no picture), so a script's empty variable is
// refused instead.
const CLI::Validator kNotEmpty([](const std::string& v) { return v.empty() ? "expected a value, not an empty one" : std::string{}; }, "");

// Accepts a folder that does not exist yet, so a first run can name a new one; an existing path
// that is a plain file is refused.
const CLI::Validator kFolderOrNew(
    [](const std::string& v) {
        // The overload with an error code reports a failed lookup through ec instead of throwing
        // out of the validator.
        std::error_code ec;
        auto status = std::filesystem::status(v, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return v + " is not a folder";
        return std::string{};
    },
    "DIR");

// Parses only to judge the text; the option keeps the string itself, so whoever uses it has to
// parse it again.
const CLI::Validator kLocalTime(
    [](const std::string& v) {
        return rc::LocalDateTime::Parse(v) ? std::string{} : "expected a local time such as 2026-12-24T21:30:00, not '" + v + "'";
    },
    "TIME");

} // namespace

// Tries the folder next to the executable first, then the installed layout, where a program in bin
// finds its content in ../share. An unknown executable folder gives an empty path, as relative
// candidates would search the working directory.
std::filesystem::path DefaultContentDir() {
    const std::filesystem::path exe = rc::ExecutablePath::Folder();
    if (exe.empty()) return {};
    const std::filesystem::path candidates[] = {exe / "content", exe / ".." / "share" / "rollcourse" / "content"};
    return rc::ExecutablePath::FirstContentFolder(candidates);
}

// An empty result means stop, with exitCode set on each such path; on success exitCode is left
// untouched.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
    RunOptions o;
    std::string dataDir, contentDir, window;
    CLI::App cli{"rollcourse: roll the ball through obstacle courses"};
    cli.add_flag("--headless", o.headless, "Run without a window (fixed 60 Hz frames)");
    cli.add_option("--scene", o.scene, "Scene to start in: Startup (windowed default), Main Menu or Level1 (headless default)");
    cli.add_option("--frames", o.frames, "Frames to run headless, to render before --screenshot, or to play in a window before it closes")->check(CLI::Range(0, kMaxFrames));
    cli.add_option("--seed", o.seed, "Seed of the random source (default 1 headless, the clock windowed)")->check(kNotNegative);
    cli.add_option("--data-dir", dataDir, "Folder of settings.db (default $XDG_DATA_HOME/rollcourse)")->check(kNotEmpty)->check(kFolderOrNew);
    cli.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_flag("--dump-store", o.dumpStore, "Print every stored key as key=value at exit");
    cli.add_option("--scenario", o.scenario, "Run a scripted scenario file headless")->check(CLI::ExistingFile);
    cli.add_option("--autoplay", o.autoplay, "Let the bot play N runs")->check(CLI::Range(0, kMaxAutoplayRuns));
    cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame")->check(kNotEmpty);
    cli.add_option("--window", window, "Window size WxH (default 540x960)")->check(kNotEmpty);
    cli.add_option("--fps", o.fps, "Frame cap of a window, 0 to 1000 (default 0: the display's rate)")->check(CLI::Range(0, 1000));
    cli.add_option("--ad-profile", o.adProfile,
                   "Ad network profile: a name in content/ads/ (fill-all, no-fill, consent-declined, consent-error, "
                   "init-failure, slow-network) or a .json file (default fill-all)")
        ->check(kNotEmpty);
    cli.add_option("--memory-mb", o.memoryMb,
                   "The device's memory size in MB as the game reads it, 1 to " + std::to_string(RunOptions::kMaxMemoryMb) +
                       " (default: the system's; headless " + std::to_string(RunOptions::kHeadlessMemoryMb) + ")")
        ->check(CLI::Range(1, RunOptions::kMaxMemoryMb));
    cli.add_option("--clock", o.clock, "A fixed local time for the game's clock, such as 2026-12-24T21:30:00 (default: the system's)")
        ->check(kLocalTime);
    cli.add_flag("--check-content", o.checkContent,
                 "Build every scene and template and load every resource of the content folder; "
                 "one error line per fault, exit 1 if there is any");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well as for bad input. Its exit prints the fitting text and
        // returns 0 for help, nonzero for an error.
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    // A value equal to its default looks the same as no value, so the count of uses tells them
    // apart: --fps 0 still sets fpsGiven.
    o.seedGiven = cli.count("--seed") > 0;
    o.sceneGiven = cli.count("--scene") > 0;
    o.fpsGiven = cli.count("--fps") > 0;
    o.framesGiven = cli.count("--frames") > 0;
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    // A folder given with --content wins; otherwise the one already in RunOptions stays, and only
    // when that is empty too does the start fail.
    if (!contentDir.empty()) {
        o.contentDir = contentDir;
    } else if (o.contentDir.empty()) {
        std::printf("error: no content beside the program (looked for content/ and ../share/rollcourse/content next to it); pass --content DIR\n");
        exitCode = 1;
        return std::nullopt;
    }
    if (!window.empty()) {
        std::smatch m;
        // The whole text must match, so "540x960px" fails. At most five digits a side keeps
        // std::stoi below from overflowing or throwing.
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "--window: expected WxH, such as 540x960\n");
            exitCode = 2;
            return std::nullopt;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        // The pattern alone lets 10 to 99999 through. For 50x960 the smaller side, 50, is under
        // 64, so it is refused; for 540x9000 the larger side is over 8192.
        if (std::min(o.windowWidth, o.windowHeight) < kMinWindow || std::max(o.windowWidth, o.windowHeight) > kMaxWindow) {
            std::fprintf(stderr, "--window: each side must be from %d to %d pixels\n", kMinWindow, kMaxWindow);
            exitCode = 2;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
