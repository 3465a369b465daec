// A store whose file another program holds locked keeps its changes pending and retries. The
// frame loop's timed commit backs off between retries; the plain commit retries every call, as
// every frame did before. Per-frame cost of each, the lock held throughout.
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store with a pending change on a file that another connection holds exclusively.
class LockedStore {
public:
    LockedStore() {
        dir_ = fs::temp_directory_path() / ("rc-bench-retry-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const fs::path file = dir_ / "settings.db";
        rc::KeyValueStore::Open(file, log_, clock_)->SetInt("level", 50);
        // Held before the store opens, so every retry has to open the file afresh, as with a
        // read-only file.
        sqlite3_open(file.c_str(), &other_);
        sqlite3_exec(other_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        store_ = rc::KeyValueStore::Open(file, log_, clock_);
        store_->SetInt("level", 51);
        if (store_->CommitFrame()) throw std::runtime_error("the other connection does not hold the file");
    }
    ~LockedStore() {
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        store_.reset();
        fs::remove_all(dir_);
    }
    rc::KeyValueStore& store() { return *store_; }

private:
    fs::path dir_;
    rc::Log log_;
    rc::ManualClock clock_;
    std::unique_ptr<rc::KeyValueStore> store_;
    sqlite3* other_ = nullptr;
};

void BM_LockedFileRetriedEveryFrame(benchmark::State& state) {
    LockedStore locked;
    for (auto _ : state) benchmark::DoNotOptimize(locked.store().CommitFrame());
}
BENCHMARK(BM_LockedFileRetriedEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_LockedFileBackedOff(benchmark::State& state) {
    LockedStore locked;
    double now = 0;
    for (auto _ : state) benchmark::DoNotOptimize(locked.store().CommitFrame(now += 1.0 / 60));
}
BENCHMARK(BM_LockedFileBackedOff)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
