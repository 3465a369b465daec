/*
 * Locates the running program through Linux's /proc and picks the content folder from a list of
 * candidates.
 */
#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace rc {

namespace fs = std::filesystem;

fs::path ExecutablePath::Folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path ExecutablePath::FirstContentFolder(std::span<const fs::path> candidates) {
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        // The error code keeps an unreadable candidate from throwing; it is just skipped.
        if (dir.empty() || !fs::is_directory(dir / "scenes", ec)) continue;
        fs::path resolved = fs::weakly_canonical(dir, ec);
        // If the path cannot be resolved, the candidate is still good as given.
        return ec ? dir : resolved;
    }
    return {};
}

} // namespace rc
