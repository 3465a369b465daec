#pragma once
#include <filesystem>
#include <span>

namespace rc {

// Where the running program lives, so it can find the files installed or copied beside it.
class ExecutablePath {
public:
    // The folder of the running executable; empty when the system cannot say.
    static std::filesystem::path Folder();
    // The first of the candidates that is a folder holding a "scenes" folder; empty if none is.
    static std::filesystem::path FirstContentFolder(std::span<const std::filesystem::path> candidates);
};

} // namespace rc
