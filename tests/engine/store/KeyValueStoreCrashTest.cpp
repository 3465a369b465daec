// The app can be killed at any instant. A child process writes, commits every frame and saves
// every few frames. It tells the parent just before each frame's commit and after each flush
// that returned success; the parent kills it with SIGKILL after a seeded random number of
// notes, so the kill lands inside commits, inside Saves and between them. The reopened store
// must open cleanly and hold one whole frame, at least as new as the last reported flush: a
// frame commit survives the process dying, only a Save also survives the power going.
//
// The normal run does a few dozen kills; scripts/store-faults sets ROLLCOURSE_STORE_KILLS for
// the long form.
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace rc {
namespace {

namespace fs = std::filesystem;

// A big frame keeps the writer inside its commit for a while, so kills often land mid-commit.
constexpr int kKeysPerFrame = 200;
constexpr int kFramesPerSave = 4;

std::string FrameKey(int i) { return "Key" + std::to_string(i); }

// One frame's writes; every key is derived from the counter so a torn frame shows.
void WriteFrame(KeyValueStore& store, int32_t n) {
    store.SetInt("counter", n);
    store.SetFloat("half", static_cast<float>(n) * 0.5f);
    for (int i = 0; i < kKeysPerFrame; ++i) store.SetInt(FrameKey(i), n + i);
    if (n % 2) store.SetInt("odd", 1);
    else store.DeleteKey("odd");
}

// Notes from the writer: -n as frame n's commit starts, +n once a flush holding frame n returned.
void Note(int fd, int32_t note) {
    if (write(fd, &note, sizeof note) != sizeof note) _exit(5);
}

[[noreturn]] void RunWriter(const fs::path& file, int noteFd) {
    Log log;
    ManualClock clock;
    auto store = KeyValueStore::Open(file, log, clock);
    if (log.Count(LogLevel::Error) != 0) _exit(2);
    for (int32_t n = store->GetInt("counter") + 1;; ++n) {
        WriteFrame(*store, n);
        Note(noteFd, -n);
        if (!store->CommitFrame()) _exit(3);
        Note(noteFd, n);
        if (n % kFramesPerSave == 0) {
            if (!store->Save()) _exit(4);
            Note(noteFd, n);
        }
    }
}

struct Killed {
    int32_t lastAck = 0; // the newest frame a flush reported written
    std::string failure; // empty when the child ran until killed
};

Killed RunAndKillAfter(const fs::path& file, int notes) {
    int fds[2];
    if (pipe(fds) != 0) return {0, "pipe failed"};
    pid_t pid = fork();
    if (pid < 0) return {0, "fork failed"};
    if (pid == 0) {
        close(fds[0]);
        RunWriter(file, fds[1]);
    }
    close(fds[1]);
    Killed result;
    for (; notes > 0; --notes) {
        int32_t note = 0;
        if (read(fds[0], &note, sizeof note) != sizeof note) {
            result.failure = "writer stopped early";
            break;
        }
        if (note > 0) result.lastAck = note;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    if (result.failure.empty() && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        result.failure = "writer exited with " + std::to_string(WEXITSTATUS(status));
    else if (!result.failure.empty() && WIFEXITED(status))
        result.failure += " with exit code " + std::to_string(WEXITSTATUS(status));
    return result;
}

int Rounds() {
    const char* text = std::getenv("ROLLCOURSE_STORE_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

TEST(KeyValueStoreCrash, KilledWriterNeverLosesAFlushOrLeavesATornFrame) {
    TempFolder dir;
    const fs::path file = dir.Path() / "settings.db";
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> notes(1, 4 * kFramesPerSave * 3);
    int32_t previous = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        Killed killed = RunAndKillAfter(file, notes(random));
        ASSERT_TRUE(killed.failure.empty()) << "round " << round << ": " << killed.failure;

        Log log;
        log.SetCapture(true);
        ManualClock clock;
        auto store = KeyValueStore::Open(file, log, clock);
        ASSERT_TRUE(log.Captured().empty()) << "round " << round << ": " << log.Captured()[0].text;
        const int32_t n = store->GetInt("counter");
        EXPECT_GE(n, killed.lastAck) << "round " << round << " lost a completed flush";
        EXPECT_GE(n, previous) << "round " << round;
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(n) * 0.5f) << "round " << round;
        int torn = 0;
        while (torn < kKeysPerFrame && store->GetInt(FrameKey(torn)) == n + torn) ++torn;
        EXPECT_EQ(torn, kKeysPerFrame) << "round " << round << ": " << FrameKey(torn) << " is from another frame";
        EXPECT_EQ(store->HasKey("odd"), n % 2 == 1) << "round " << round;
        previous = n;
    }
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

} // namespace
} // namespace rc
