#include <cstdlib>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/RunOptions.h"

namespace app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rollcourse";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/rollcourse";
    return "rollcourse-data";
}

std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
    RunOptions o;
    std::string dataDir, contentDir, window;
    CLI::App cli{"rollcourse: roll the ball through obstacle courses"};
    cli.add_flag("--headless", o.headless, "Run without a window (fixed 60 Hz frames)");
    cli.add_option("--scene", o.scene, "Scene to start in: Startup, Main Menu or Level1 (default)");
    cli.add_option("--frames", o.frames, "Frames to run headless, or to render before --screenshot")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random source (default 1 headless, the clock windowed)");
    cli.add_option("--data-dir", dataDir, "Folder of settings.db (default $XDG_DATA_HOME/rollcourse)");
    cli.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_flag("--dump-store", o.dumpStore, "Print every stored key as key=value at exit");
    cli.add_option("--scenario", o.scenario, "Run a scripted scenario file headless")->check(CLI::ExistingFile);
    cli.add_option("--autoplay", o.autoplay, "Let the bot play N runs")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    o.seedGiven = cli.count("--seed") > 0;
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (!contentDir.empty()) o.contentDir = contentDir;
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "--window: expected WxH, such as 540x960\n");
            exitCode = 2;
            return std::nullopt;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
    }
    return o;
}

} // namespace app
