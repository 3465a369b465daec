#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The content beside the program: <exe>/content (a build tree or a copied folder), then
// <exe>/../share/rollcourse/content (installed). Empty when neither holds content.
std::filesystem::path DefaultContentDir();

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    // Headless runs start in the gameplay scene by default (tests rely on it); a window with no
    // --scene starts where a player starts: the splash, consent and the hand-over to the menu.
    std::string scene = "Level1";
    bool sceneGiven = false;
    static constexpr const char* kWindowedStartScene = "Startup";
    int frames = 600;
    bool framesGiven = false;  // a window runs until closed unless --frames is given
    uint64_t seed = 1;
    bool seedGiven = false;
    std::filesystem::path dataDir;      // where settings.db lives
    std::filesystem::path contentDir = DefaultContentDir();
    bool dumpStore = false;
    std::string scenario;
    int autoplay = 0;
    std::string screenshot;
    int windowWidth = 540, windowHeight = 960;
    // Frame cap of a window; 0 paces to the display. Screenshot runs go unpaced unless given.
    int fps = 0;
    bool fpsGiven = false;
    bool checkContent = false;  // build and load everything under the content folder, then exit
    std::string adProfile = "fill-all";  // the simulated ad network's profile: a name in content/ads/ or a file
    // The device's memory size in MB as the game reads it; 0: the system's (headless: kHeadlessMemoryMb).
    int memoryMb = 0;
    static constexpr int kHeadlessMemoryMb = 4096;
    static constexpr int kMaxMemoryMb = 1'048'576;
    std::string clock;  // a fixed local time "2026-12-24T12:00:00" for the game's clock; empty: the system's (headless: fixed)
};

// $XDG_DATA_HOME/rollcourse, else ~/.local/share/rollcourse, else ./rollcourse-data.
std::filesystem::path DefaultDataDir();

// Parses argv; on --help or an error prints and returns the exit code in exitCode.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

} // namespace app
