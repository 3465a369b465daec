#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Scenario.h"

namespace app {

// Limits that keep a scenario finite: an hour of game time per step and in all, touches within
// a sane distance of the screen, and files no larger than any hand-written script.
inline constexpr int kMaxScenarioFrames = 60 * 3600;
inline constexpr double kMaxScenarioSeconds = 3600;
inline constexpr double kMaxScenarioPixels = 100000;
inline constexpr size_t kMaxScenarioBytes = 4u << 20;
inline constexpr size_t kMaxScenarioFaults = 100;

struct ScenarioFault {
    int step = 0;  // 1-based; 0 for the file as a whole
    std::string what;
};

struct ParsedScenario {
    Scenario scenario;                  // complete only when faults is empty
    std::vector<ScenarioFault> faults;  // in file order
    bool ok() const { return faults.empty(); }
};

// Reads the whole text into typed steps, checking every key, type and range before anything
// runs. Never throws.
ParsedScenario ParseScenario(std::string_view text);

// "scenario: step N: WHAT"
std::string FormatFault(const ScenarioFault& fault);

// The bytes of a scenario file. Only regular files are read (a FIFO or a device would block or
// never end), and only up to kMaxScenarioBytes. nullopt with the reason in error otherwise.
std::optional<std::string> ReadScenarioFile(const std::filesystem::path& file, std::string& error);

} // namespace app
