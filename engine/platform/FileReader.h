#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rc {

// Reads a whole file that came from outside (content, a scenario, an ad profile). Only a regular
// file is read: a FIFO would block the program at open, and a device such as /dev/zero would be
// read for ever. A file past maxBytes is refused, also one that grows while it is read.
// nullopt with "<file>: <why>" in error otherwise.
class FileReader {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& error);
};

} // namespace rc
