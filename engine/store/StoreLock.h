#pragma once
#include <filesystem>
#include <string>

namespace rc {

// Keeps a second instance of the program off the same data folder: two instances would each
// write their own wins over the other's. The lock is an flock on "<store file>.lock", held for
// as long as this object lives; the kernel drops it when the process dies however it dies, so
// a lock file left by a killed run never blocks the next one. The descriptor is close-on-exec:
// a program started from the game (a browser) must not keep the lock after the game quits.
class StoreLock {
public:
    enum class State {
        Held,      // this process holds the lock
        Taken,     // another process holds it: do not start
        Unguarded, // no lock file could be made (a read-only folder, say): nothing to guard
    };

    static StoreLock Acquire(const std::filesystem::path& storeFile);

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State state() const { return state_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; } // why it is not Held

private:
    StoreLock(State state, std::filesystem::path path, int fd, std::string reason);

    State state_ = State::Unguarded;
    std::filesystem::path path_;
    int fd_ = -1;
    std::string reason_;
};

} // namespace rc
