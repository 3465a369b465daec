// Reads of the stored settings happen every frame in several behaviours, so a stored integer
// read is measured against a plain std::unordered_map<std::string, int> lookup of the same keys.
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A key table shaped like the game's: fixed names plus prefix + index keys.
std::vector<std::string> GameKeys() {
    // Twelve fixed names, twelve Ball keys and twenty Level keys make 44 entries, with no
    // duplicates.
    std::vector<std::string> keys = {"Coins",       "level",        "firstuse",  "ballSelected",   "Not First Run",
                                     "SelectedLevel", "_levelCompleted", "NaturalMode", "NightMode", "musicList",
                                     "mDisable",    "sfxDisable"};
    for (int i = 0; i < 12; ++i) keys.push_back("Ball" + std::to_string(i));
    for (int i = 0; i < 20; ++i) keys.push_back("Level" + std::to_string(i));
    return keys;
}

// The keys a frame reads, as string_views of literals the way game code passes them.
constexpr std::string_view kReads[] = {"Coins", "level", "_levelCompleted", "Ball7", "Level12", "absent"};

void BM_StoreGetInt(benchmark::State& state) {
    rc::Log log;
    auto store = rc::KeyValueStore::InMemory(log);
    int v = 0;
    // Values follow the table's order from 1, so Coins holds 1, level 2, Ball7 20 and Level12 37,
    // the same numbers as in the map below.
    for (const auto& key : GameKeys()) store->SetInt(key, ++v);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(kReads[i]));
        // Wraps by comparison, so no division is timed along with the read: with six keys the
        // index runs 0 to 5 and then returns to 0.
        i = i + 1 == std::size(kReads) ? 0 : i + 1;
    }
}
BENCHMARK(BM_StoreGetInt);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    int v = 0;
    for (const auto& key : GameKeys()) map[key] = ++v;
    // Built once outside the loop: the baseline pays no string construction per read.
    std::vector<std::string> reads(std::begin(kReads), std::end(kReads));
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(reads[i]);
        // A miss yields 0 without adding the key, which operator[] would do; "absent" therefore
        // stays a miss on each pass.
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
        i = i + 1 == reads.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_UnorderedMapLookup);

class TempStoreFile {
public:
    // The process id keeps concurrent runs apart, but two instances alive in one process would
    // share the directory. A leftover from an earlier process with the same id is cleared, and the
    // directory is not created here.
    TempStoreFile()
        : dir_(std::filesystem::temp_directory_path() / ("rc-bench-store-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
    }
    ~TempStoreFile() { std::filesystem::remove_all(dir_); }
    std::filesystem::path File() const { return dir_ / "settings.db"; }

private:
    std::filesystem::path dir_;
};

template <bool kSave>
void FlushDirtyKeys(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the store is gone by the time
    // the directory is removed.
    TempStoreFile tmp;
    rc::Log log;
    rc::SystemClock clock;
    auto store = rc::KeyValueStore::Open(tmp.File(), log, clock);
    std::vector<std::string> keys;
    for (int i = 0; i < state.range(0); ++i) keys.push_back("Key" + std::to_string(i));
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        // The round number changes with each iteration, so each key gets a value different from
        // its last one: round 3 writes 3 over 2. The cost of these SetInt calls is part of the
        // measured time.
        for (const auto& key : keys) store->SetInt(key, round);
        bool ok = kSave ? store->Save() : store->CommitFrame();
        if (!ok) state.SkipWithError("flush failed");
    }
    // Counts keys, not flushes: 50 iterations over 100 keys report 5000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Save100DirtyKeys(benchmark::State& state) { FlushDirtyKeys<true>(state); }
BENCHMARK(BM_Save100DirtyKeys)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CommitFrameDirtyKeys(benchmark::State& state) { FlushDirtyKeys<false>(state); }
BENCHMARK(BM_CommitFrameDirtyKeys)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CommitFrameClean(benchmark::State& state) {
    TempStoreFile tmp;
    rc::Log log;
    rc::SystemClock clock;
    auto store = rc::KeyValueStore::Open(tmp.File(), log, clock);
    for (const auto& key : GameKeys()) store->SetInt(key, 1);
    // Flushes the keys before timing starts, so the loop measures a commit with no new change to
    // write.
    store->Save();
    for (auto _ : state) benchmark::DoNotOptimize(store->CommitFrame());
}
BENCHMARK(BM_CommitFrameClean);

} // namespace

BENCHMARK_MAIN();
