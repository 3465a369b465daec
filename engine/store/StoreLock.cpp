/*
 * Takes a non-blocking exclusive flock on a file beside the store and reports the outcome as a
 * state with a reason. Acquire opens the file, creating it if need be, then tries the lock. The
 * Held state alone carries an open descriptor, which moves hand over and the destructor closes.
 */
#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace rc {

namespace fs = std::filesystem;

StoreLock StoreLock::Acquire(const fs::path& storeFile) {
    fs::path path = storeFile;
    path += ".lock";
    std::error_code ec;
    // The error code goes unread: a folder that could not be made shows up as a failing open
    // below.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // Saved before the second open can overwrite errno, so the reason tells why creating
        // failed.
        const int createError = errno;
        // A lock file that exists in a folder we cannot write still locks when opened for reading.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return StoreLock(State::Unguarded, std::move(path), -1, std::strerror(createError));
    }

    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return StoreLock(State::Held, std::move(path), fd, {});
    // Copied first because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return StoreLock(State::Taken, std::move(path), -1, "another instance holds it");
    return StoreLock(State::Unguarded, std::move(path), -1, std::strerror(error));
}

StoreLock::StoreLock(State state, fs::path path, int fd, std::string reason)
    : state_(state), path_(std::move(path)), fd_(fd), reason_(std::move(reason)) {}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
StoreLock::StoreLock(StoreLock&& other) noexcept
    : state_(other.state_), path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)),
      reason_(std::move(other.reason_)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        // Assigning over a held lock gives up the old one first.
        if (fd_ >= 0) ::close(fd_);
        state_ = other.state_;
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the flock
}

} // namespace rc
