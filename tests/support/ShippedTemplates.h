#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rc::test {

// The names of the shipped level templates ("Level1" ...), sorted.
inline std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "resources" / "Levels"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace rc::test
