/*
 * Reads a file whole through POSIX calls, checking its type and size on the open descriptor before
 * reading. The limit is tested again with each block, and every failure fills error and returns
 * nothing.
 */
#include "engine/platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace rc {

namespace {

// Whole mebibytes are shortened: 2097152 gives "2 MiB", 1500000 gives "1500000 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every return path of ReadAll.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

} // namespace

std::optional<std::string> FileReader::ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& error) {
    const std::string name = file.string();
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    FdCloser closer{fd};
    struct stat st {};
    // Asks the descriptor rather than the path, so the file checked is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = name + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = name + ": not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] { return name + ": larger than " + SizeText(maxBytes); };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = tooLarge();
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    std::array<char, 65536> buf;
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = name + ": cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // The size from fstat may be outdated by now. A file of exactly maxBytes still passes.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            error = tooLarge();
            return std::nullopt;
        }
        text.append(buf.data(), static_cast<size_t>(n));
    }
    return text;
}

} // namespace rc
