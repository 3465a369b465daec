/*
 * Checks who may hold the lock on a store file, through the state that each StoreLock::Acquire
 * call returns. Each test gets its own temporary folder and takes locks on one path inside it,
 * from this process or a forked child. Acquiring again shows whether an earlier holder still
 * counts: Taken while it lives, Held once it is gone. Where no lock file can be made, the state is
 * Unguarded and the reason carries the system's error text.
 */
#include "engine/store/StoreLock.h"

#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace rc {
namespace {

namespace fs = std::filesystem;
using State = StoreLock::State;

class StoreLockTest : public ::testing::Test {
public:
    TempFolder dir;
    // Initialised from dir, so it must stay declared after it. The "data" folder is not created
    // here; tests that need it beforehand make it themselves.
    fs::path file = dir.Path() / "data" / "settings.db";
};

TEST_F(StoreLockTest, OneHolderAtATimeAndFreeOnceItIsGone) {
    {
        StoreLock first = StoreLock::Acquire(file);
        ASSERT_EQ(first.state(), State::Held) << first.reason();
        EXPECT_EQ(first.path(), fs::path(file.string() + ".lock"));
        EXPECT_EQ(StoreLock::Acquire(file).state(), State::Taken);

        StoreLock moved = std::move(first);
        EXPECT_EQ(StoreLock::Acquire(file).state(), State::Taken) << "moving the lock keeps it held";
    }
    // Both lock objects went out of scope above, so their destruction must have released it.
    EXPECT_EQ(StoreLock::Acquire(file).state(), State::Held);
}

TEST_F(StoreLockTest, ALockFileLeftBehindDoesNotBlock) {
    fs::create_directories(file.parent_path());
    std::ofstream(file.string() + ".lock") << "12345\n";
    EXPECT_EQ(StoreLock::Acquire(file).state(), State::Held);
}

// A run killed outright never unlocks by itself; the kernel must do it.
TEST_F(StoreLockTest, AKilledHolderReleasesIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        StoreLock lock = StoreLock::Acquire(file);
        const char state = lock.state() == State::Held ? 'H' : 'x';
        // The byte tells the parent that the attempt is over. _exit skips destructors, so the
        // child cannot remove the folder the parent still uses.
        if (write(ready[1], &state, 1) != 1) _exit(2);
        for (;;) pause();
    }
    // With this write end closed, read returns 0 if the child dies early instead of blocking
    // forever.
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    EXPECT_EQ(state, 'H');
    EXPECT_EQ(StoreLock::Acquire(file).state(), State::Taken);
    kill(pid, SIGKILL);
    // kill only sends the signal; waiting ensures the child has ended before the lock is tried
    // again.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(StoreLock::Acquire(file).state(), State::Held);
}

// A read-only data folder still plays (its values load); only a lock file already there can lock.
TEST_F(StoreLockTest, AReadOnlyFolderLocksOnlyWithALockFileAlreadyThere) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which ignores folder permissions";
    fs::create_directories(file.parent_path());
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    StoreLock none = StoreLock::Acquire(file);
    EXPECT_EQ(none.state(), State::Unguarded);
    EXPECT_EQ(none.reason(), "Permission denied");

    fs::permissions(file.parent_path(), fs::perms::owner_all);
    std::ofstream(file.string() + ".lock").flush();
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    StoreLock held = StoreLock::Acquire(file);
    EXPECT_EQ(held.state(), State::Held) << held.reason();
    EXPECT_EQ(StoreLock::Acquire(file).state(), State::Taken);
    // TempFolder restores permissions on its top folder only, so this one must be writable again
    // for its lock file to be removed.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
}

TEST_F(StoreLockTest, AFolderThatCannotBeMadeLeavesTheRunUnguarded) {
    std::ofstream(dir.Path() / "data") << "a file where the folder should be";
    StoreLock lock = StoreLock::Acquire(file);
    EXPECT_EQ(lock.state(), State::Unguarded);
    EXPECT_EQ(lock.reason(), "Not a directory");
}

} // namespace
} // namespace rc
